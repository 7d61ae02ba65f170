/*
 * Turns named data fields into a vertical bar chart in vector markup and carries the chart's
 * options in that same markup. LoadOptions restores the options from such markup. OnGraphCreate
 * then pulls the bars through GetDataFromSource, which also sets the axis ends and ticks, and
 * arranges the layout regions. Bars, reference lines and tick labels all take their height from
 * GetYPercentile, so OnGraphCreate has to run before the methods that draw them. In design mode no
 * data is fetched, and the data and additional parts consist of their markers alone.
 */
#include <algorithm>
#include <limits>
#include <map>

#include "core/charts/FormChartDataSource.h"
#include "core/charts/GraphCtrl.h"
#include "core/charts/GraphScale.h"
#include "core/charts/NudgeYTickLabelPos.h"
#include "groundwork/DebugHelper.h"
#include "groundwork/MathUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

namespace {

// A marker or option attribute without its trailing blank, for a start tag's last one.
std::string LastAttribute(const char* name, const std::string& value) {
  std::string out = CGraphProxy::OptionAttribute(name, value);
  // OptionAttribute has to return at least the blank, as pop_back on an empty string is undefined.
  out.pop_back();
  return out;
}

}  // namespace

void CBarChartProxy::GetRefLine(int index, CRefLineData& out) const {
  if (index >= 0 && index < GetNumberOfRefLines()) out = m_vRefLines[static_cast<std::size_t>(index)];
}

// Either pointer may be null when only the other end is wanted; without a fixed range both targets
// keep their values.
bool CBarChartProxy::GetYScaleRange(double* min, double* max) const {
  if (!m_bYScaleRange) return false;
  if (min) *min = m_dYScaleMin;
  if (max) *max = m_dYScaleMax;
  return true;
}

void CBarChartProxy::SetYScaleRange(double min, double max) {
  // The negated test turns away equal and reversed ends and also NaN, for which the comparison is
  // false; an earlier range then stays in force.
  if (!(min < max)) return;
  m_dYScaleMin = min, m_dYScaleMax = max, m_bYScaleRange = true;
}

// "12.5 kg" gives 12.5 and "abc" gives 0, so a line without a readable value is drawn at zero
// instead of being dropped.
double CBarChartProxy::RefLineValue(const CRefLineData& line) {
  // Out of a double's range reads as no number at all.
  return ReadLeadingNumber(line.m_sValue.c_str()).value_or(0.0);
}

void CBarChartProxy::LoadOptions(const char* xml) {
  groundwork::XmlDocHandle doc = ParseOptions(xml, kParseAssertLine);
  if (!doc) return;
  CDoXPath xpath(doc.get(), nullptr);
  if (_xmlNode* group = xpath.DoXPath("/*/v:group")) {
    ReadSharedOptions(group);
    // This spelling is part of the stored format and has to match the one in CreateMainOptions;
    // any other value, a missing one included, selects alphanumeric order.
    m_eXLabelOrder = GetNodeAttrib(group, "sort-order") == "as-appearred" ? xloAsAppeared : xloAlphanumeric;
  }
  ReadSeriesMarkers(xpath);

  std::vector<_xmlNode*> nodes;
  xpath.DoXPath("/*/v:group/v:group[@clv:component='y-ref-line']/v:line", nodes);
  for (_xmlNode* node : nodes)
    AddRefLine({GetNodeAttrib(node, "value"), GetNodeAttrib(node, "label"), GetNodeAttrib(node, "color")});
}

std::string CBarChartProxy::CreateMainOptions() {
  std::string out = SharedLeadingOptions();
  out += OptionAttribute("clv:sort-order", m_eXLabelOrder != xloAlphanumeric ? "as-appearred" : "alphanumeric");
  return out + BarColorsOption();
}

// Bars and ticks are emptied before the source is looked at, so a chart without a source has
// neither.
void CBarChartProxy::GetDataFromSource() {
  m_vBars.clear();
  m_vdYTicks.clear();

  constexpr double kMax = std::numeric_limits<double>::max();
  // These start at the opposite extremes so that the first value replaces both; with no reference
  // lines they stay there and drop out when low and high are taken against 0.
  double refMin = kMax, refMax = -kMax;
  for (const CRefLineData& line : m_vRefLines) {
    const double value = RefLineValue(line);
    refMin = std::min(refMin, value);
    refMax = std::max(refMax, value);
  }
  if (!m_dataSrc.Get()) return;

  m_dataSrc.Get()->GetBarData(m_sDataSource.c_str(), m_vsSeries, m_sXLabel.c_str(),
                              m_bUseCateVariable ? IBarDataSrc::kCountMode : 0, m_vBars);

  // A fixed range is only a starting point that the data can widen: with 0 to 50 set and a bar of
  // 70, dataMax ends as 70.
  double dataMin = m_bYScaleRange ? m_dYScaleMin : kMax;
  double dataMax = m_bYScaleRange ? m_dYScaleMax : -kMax;
  for (const IBarDataSrc::CBarData& bar : m_vBars)
    for (double value : bar.m_vValues) {
      dataMin = std::min(dataMin, value);
      dataMax = std::max(dataMax, value);
    }
  // Zero is always within the span, because each bar starts there: values 3 and 8 give low 0 and
  // high 8, values -5 and -2 give low -5 and high 0.
  const double low = std::min(std::min(refMin, dataMin), 0.0);
  const double high = std::max(std::max(dataMax, refMax), 0.0);
  // With nothing but zeros there is no span to scale, so the ticks stay empty and both axis ends
  // become 0, the case GetYPercentile guards against.
  if (high > 0 || low < 0) CalcAxisScale(low, high, m_dAxisMin, m_dAxisMax, m_vdYTicks, 0.15, 0.15, 0.06, 0.06);
  // Data on one side of zero gets an axis that ends exactly at zero, whatever end CalcAxisScale
  // chose, so the bars stand on the edge of the plot.
  if (!(low < 0)) m_dAxisMin = 0;
  if (!(high > 0)) m_dAxisMax = 0;

  if (m_eXLabelOrder == xloAsAppeared) return;
  // Names that compare equal keep their data order; unnamed categories go last.
  std::multimap<groundwork::CompareStringKey, std::size_t, groundwork::CompareStringKeyLess> named;
  std::vector<std::size_t> unnamed;
  for (std::size_t i = 0; i < m_vBars.size(); ++i) {
    if (m_vBars[i].m_sCategory.empty())
      unnamed.push_back(i);
    else
      named.emplace(groundwork::CompareStringKey(groundwork::FromUtf8(m_vBars[i].m_sCategory)), i);
  }
  std::vector<IBarDataSrc::CBarData> ordered;
  ordered.reserve(m_vBars.size());
  // Each position occurs in exactly one of the two lists, so every bar is moved once and none is
  // lost.
  for (const auto& entry : named) ordered.push_back(std::move(m_vBars[entry.second]));
  for (std::size_t i : unnamed) ordered.push_back(std::move(m_vBars[i]));
  m_vBars = std::move(ordered);
}

void CBarChartProxy::OnGraphCreate(bool design) {
  if (design) return;
  // Comes first because the legend test, the tick labels and the category labels below depend on
  // the fetched bars and ticks.
  GetDataFromSource();

  // The first bar stands for all of them, as a source gives one value per series in each bar.
  const bool several = !m_vBars.empty() && m_vBars.front().m_vValues.size() >= 2;
  const bool below = GetShowLegendBelowGraph();
  const bool side = several && !below;
  m_pLayout->SetRegionVisible(u"LEGEND", side);
  m_pLayout->SetRegionVisible(u"MARGIN1", side);
  m_pLayout->SetRegionVisible(u"MARGIN2", !side && m_vRefLines.empty());
  m_pLayout->SetRegionVisible(u"WIDELEGEND", several && below);
  m_pLayout->SetRegionVisible(u"XSECSCALE", /*visible=*/false);
  m_pLayout->SetRegionVisible(u"YSECSCALE", !m_vRefLines.empty());
  m_pLayout->SetRegionVisible(u"BAREXTRALABEL", /*visible=*/false);

  std::vector<std::u16string> yLabels, xLabels, refLabels, legend;
  FormatTickLabelsW(m_vdYTicks, yLabels, /*dates=*/false);
  for (const IBarDataSrc::CBarData& bar : m_vBars) xLabels.push_back(groundwork::FromUtf8(bar.m_sCategory));
  for (const CRefLineData& line : m_vRefLines) refLabels.push_back(groundwork::FromUtf8(line.m_sLabel));
  // The title takes entry 0, so series k is entry k + 1.
  legend.push_back(groundwork::FromUtf8(m_sLegendTitle));
  for (const std::string& series : m_vsSeries) legend.push_back(groundwork::FromUtf8(series));

  const std::u16string font = groundwork::FromUtf8(m_sFontName);
  m_pLayout->SetYScale(/*primary=*/true, font.c_str(), yLabels, /*ticks=*/true);
  m_pLayout->SetXScale(/*primary=*/true, font.c_str(), xLabels, GetXScaleTickLabelAngle(true), /*ticks=*/true);
  m_pLayout->SetYScale(/*primary=*/false, font.c_str(), refLabels, /*ticks=*/false);
  m_pLayout->SetLegend(below, font.c_str(), legend);
}

// Height of a value as a percentage of the axis, not clamped: on an axis from -20 to 80, the value
// 0 lies at 20 and the value 30 at 50. Equal ends give 0, as there is no length to divide by.
double CBarChartProxy::GetYPercentile(double value) const {
  if (IsDoubleEqual(m_dAxisMin, m_dAxisMax)) return 0;
  return (value - m_dAxisMin) * 100 / (m_dAxisMax - m_dAxisMin);
}

std::string CBarChartProxy::CreateDataRegionData() {
  // The series markers, which LoadOptions reads back; written in design mode too.
  std::string out = SeriesMarkers(m_vsSeries);
  if (designMode) return out;

  for (const CRefLineData& line : m_vRefLines) {
    Corvanta::Rect<int> rect;
    m_pLayout->GetDataHorizontalLine(GetYPercentile(RefLineValue(line)), rect);
    out += CVMLHelper::CreateLine(rect, 1, CVMLHelper::EscapeAttribute(line.m_sColor.c_str()).c_str(),
                                  CVMLHelper::lsLongDash, 80);
  }

  const std::size_t seriesCount = DrawnSeriesCount();
  const int categories = static_cast<int>(m_vBars.size());
  std::vector<std::string> fills;
  for (std::size_t k = 0; k < seriesCount; ++k) fills.push_back(CVMLHelper::EscapeAttribute(SeriesColor(k).c_str()));
  for (int j = 0; j < categories; ++j) {
    const std::vector<double>& values = m_vBars[static_cast<std::size_t>(j)].m_vValues;
    for (std::size_t k = 0; k < seriesCount; ++k) {
      // A bar group with fewer values than series counts as 0 for the rest, which the test below
      // drops.
      const double v = k < values.size() ? values[k] : 0.0;
      // A bar spans zero and its value, so -5 runs from -5 up to 0. A value of 0 has no height and
      // is left out, and NaN fails the same test.
      const double low = std::min(v, 0.0), high = std::max(v, 0.0);
      if (!(low < high)) continue;
      Corvanta::Rect<int> bar;
      m_pLayout->GetBarRect(GetYPercentile(low), GetYPercentile(high), j, categories, static_cast<int>(k),
                            static_cast<int>(seriesCount), 0.2, /*vertical=*/true, bar);
      out += CVMLHelper::CreateRect(bar, 1, "black", fills[k].c_str(), nullptr);
    }
  }
  return out;
}

std::string CBarChartProxy::CreateAdditionalData() {
  // The reference-line markers, which LoadOptions reads back; written in design mode too.
  std::string out = "<v:group " + LastAttribute("clv:component", "y-ref-line") + ">";
  for (const CRefLineData& line : m_vRefLines) {
    out += "<v:line ";
    out += OptionAttribute("clv:label", line.m_sLabel);
    // The value is written as the text it was given, not as the parsed number, so that loading and
    // saving again keeps its form.
    out += OptionAttribute("clv:value", line.m_sValue);
    out += OptionAttribute("clv:color", line.m_sColor);
    out += "></v:line>";
  }
  out += "</v:group>";
  if (designMode) return out;

  std::vector<std::string> labels;
  FormatTickLabels(m_vdYTicks, labels, /*dates=*/false);
  // labels[j] counts on FormatTickLabels giving one label per tick in the same order.
  for (std::size_t j = 0; j < m_vdYTicks.size(); ++j) {
    const double p = GetYPercentile(m_vdYTicks[j]);
    Corvanta::Rect<int> tick, label;
    m_pLayout->GetYTickRect(p, tick, /*primary=*/true);
    out += CVMLHelper::CreateLine(tick, 1, "black", CVMLHelper::lsSolid, 100);
    m_pLayout->GetYTickLabelRect(p, label, /*primary=*/true);
    out += CreateUserText(labels[j], u"YPRIMESCALE", label, CVMLHelper::taRight);
  }

  const int angle = GetXScaleTickLabelAngle(true);
  const int categories = static_cast<int>(m_vBars.size());
  for (int i = 0; i < categories; ++i) {
    Corvanta::Rect<int> line;
    m_pLayout->GetCategoryLabelRect(i, categories, 0, 1, 0.2, angle, /*xAxis=*/true, line);
    out += CreateUserText(m_vBars[static_cast<std::size_t>(i)].m_sCategory, u"BAREXTRALABEL", line,
                          angle == 0 ? CVMLHelper::taCenter : CVMLHelper::taRight);
  }

  if (!m_vRefLines.empty()) {
    std::vector<double> values;
    // Runs parallel to m_vRefLines. All rectangles are gathered before Nudge works on the whole
    // set, and the texts are written afterwards from the positions it leaves.
    std::vector<Corvanta::Rect<int>> baselines(m_vRefLines.size());
    for (std::size_t i = 0; i < m_vRefLines.size(); ++i) {
      values.push_back(RefLineValue(m_vRefLines[i]));
      m_pLayout->GetYTickLabelRect(GetYPercentile(values.back()), baselines[i], /*primary=*/false);
    }
    Corvanta::Rect<int> data;
    m_pLayout->GetDataRect(data);
    CNudgeYTickLabelPos nudge(data.bottom, m_pLayout->GetFontSize(u"YPRIMESCALE"),
                              groundwork::FromUtf8(m_sFontName).c_str());
    nudge.Nudge(values, baselines);
    for (std::size_t i = 0; i < m_vRefLines.size(); ++i)
      out += CreateUserText(m_vRefLines[i].m_sLabel, u"YPRIMESCALE", baselines[i], CVMLHelper::taLeft);
  }

  out += CreateDrawnSeriesLegend();
  return out;
}
