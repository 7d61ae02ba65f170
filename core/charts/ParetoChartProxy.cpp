/*
 * Draws a Pareto chart: categories sorted by falling count, with an optional cumulative percent
 * line and a table of counts and percentages. OnGraphCreate has to run first, because it loads the
 * data through GetDataFromSource and gives the layout the texts it must make room for.
 * CreateDataRegionData then draws the bars and the line, and CreateAdditionalData the scales,
 * labels and table. Both work from the same prepared bars, series totals and axis maximum, and
 * GetYPercentile turns counts into heights for both. LoadOptions and CreateMainOptions carry the
 * settings in and out of the chart's XML.
 */
#include <algorithm>
#include <numeric>

#include "core/CoreStrings.h"
#include "core/charts/GraphCtrl.h"
#include "core/charts/GraphScale.h"
#include "core/charts/NudgeYTickLabelPos.h"
#include "groundwork/DebugHelper.h"
#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

namespace {

// Marks the Pareto chart in the mode given to the data source; the sources read only bit 1.
constexpr int kParetoMode = 2;

// The percent ticks are drawn with this format, which is also the one FormatTickLabelsW uses when
// the layout measures them.
std::string UserNumber(double value) {
  return groundwork::ToUtf8(groundwork::DoubleToStr(value, groundwork::eUserFormat));
}

}  // namespace

void CParetoChartProxy::LoadOptions(const char* xml) {
  // Options that cannot be parsed leave the current settings untouched.
  groundwork::XmlDocHandle doc = ParseOptions(xml, kParseAssertLine);
  if (!doc) return;
  CDoXPath xpath(doc.get(), nullptr);
  if (_xmlNode* group = xpath.DoXPath("/*/v:group")) {
    ReadSharedOptions(group);
    m_iShowCategoriesUpTo = ReadOptionInt(GetNodeAttrib(group, "show-categories-up-to"));
    // Just the exact text "true" switches a flag on; CreateMainOptions writes "true" or "false" to
    // match.
    m_bShowOtherCate = GetNodeAttrib(group, "display-other-category") == "true";
    m_bShowCumuPercent = GetNodeAttrib(group, "display-cumulative-percent") == "true";
  }
  ReadSeriesMarkers(xpath);
}

std::string CParetoChartProxy::CreatePreMainData() { return CVMLHelper::CreateShapeTypeList(); }

std::string CParetoChartProxy::CreateMainOptions() {
  std::string out = SharedLeadingOptions();
  // The names after the prefix must stay the same as those LoadOptions looks up, or the setting is
  // lost when the chart is read back.
  out += OptionAttribute("clv:show-categories-up-to", std::to_string(m_iShowCategoriesUpTo));
  out += OptionAttribute("clv:display-other-category", m_bShowOtherCate ? "true" : "false");
  out += OptionAttribute("clv:display-cumulative-percent", m_bShowCumuPercent ? "true" : "false");
  return out + BarColorsOption();
}

// Loads the bars, evens out their values, sorts them, cuts the tail and scales the count axis. The
// order matters: the totals are summed before the cut, and the axis is scaled to the bars that
// remain.
void CParetoChartProxy::GetDataFromSource() {
  // A second drawing starts afresh instead of listing every category twice.
  m_vBars.clear();
  m_vdYTicks.clear();
  m_vdSeriesTotals.clear();
  if (!m_dataSrc.Get()) return;

  m_dataSrc.Get()->GetBarData(m_sDataSource.c_str(), m_vsSeries, m_sXLabel.c_str(),
                              kParetoMode | (m_bUseCateVariable ? IBarDataSrc::kCountMode : 0), m_vBars);

  // Every category gets exactly the first one's number of values; a missing value is 0, and
  // so is a negative or NaN one.
  const std::size_t n = DrawnSeriesCount();
  for (IBarDataSrc::CBarData& bar : m_vBars) {
    bar.m_vValues.resize(n, 0.0);
    // The negated test also catches NaN, for which each comparison is false. A NaN left in would
    // spoil the totals and give the sort below an inconsistent order.
    for (double& v : bar.m_vValues)
      if (!(v >= 0)) v = 0;
  }

  // The sort and the cut read value 0 of each category, so they need at least one series.
  if (n > 0) {
    // These totals include the categories cut later, so percentages keep referring to the full
    // data. If the tail is dropped without an "others" bar, the cumulative percentage ends below
    // 100.
    m_vdSeriesTotals.assign(n, 0.0);
    for (const IBarDataSrc::CBarData& bar : m_vBars)
      for (std::size_t s = 0; s < n; ++s) m_vdSeriesTotals[s] += bar.m_vValues[s];

    // Descending count, then ascending label; each label is read once, and ties keep the
    // data order.
    std::vector<groundwork::CompareStringKey> labels;
    labels.reserve(m_vBars.size());
    for (const IBarDataSrc::CBarData& bar : m_vBars) labels.emplace_back(groundwork::FromUtf8(bar.m_sCategory));
    // Positions are sorted instead of the bars, so that labels[i] keeps belonging to m_vBars[i]
    // during the comparisons. The bars are moved into place once, afterwards.
    std::vector<std::size_t> order(m_vBars.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      // The first series alone decides the rank; the values of the other series travel with their
      // category.
      const double ca = m_vBars[a].m_vValues[0], cb = m_vBars[b].m_vValues[0];
      if (ca != cb) return ca > cb;
      return groundwork::CompareStringKeys(labels[a], labels[b]) < 0;
    });
    std::vector<IBarDataSrc::CBarData> ordered;
    ordered.reserve(m_vBars.size());
    for (std::size_t i : order) ordered.push_back(std::move(m_vBars[i]));
    m_vBars = std::move(ordered);

    // The cut: before the first category at which the cumulative count has reached the limit.
    // A total of 0 never cuts.
    const double total = m_vdSeriesTotals[0];
    const double limit = static_cast<double>(m_iShowCategoriesUpTo);
    // 0 means no cut. A limit of 0 is met at the very first category and therefore keeps
    // everything as well.
    std::size_t cut = 0;
    if (total > 0) {
      double c = 0;
      for (std::size_t r = 0; r < m_vBars.size(); ++r) {
        // With counts 50, 30, 15 and 5 and a limit of 80, the shares before each category are 0,
        // 50, 80 and 95. The test first holds at the third, so two categories stay and the rest
        // comes to 20.
        if (!(limit > 100 * c / total)) {
          cut = r;
          break;
        }
        c += m_vBars[r].m_vValues[0];
      }
    }
    // At a limit of 100 the cut falls where the first series has already reached its total, so the
    // tail adds nothing to that series. Those categories stay as they are unless they are to be
    // gathered into the "others" bar.
    if (cut > 0 && (m_iShowCategoriesUpTo != 100 || m_bShowOtherCate)) {
      // The tail has to be summed, series by series, before it is erased.
      std::vector<double> rest(n, 0.0);
      for (std::size_t r = cut; r < m_vBars.size(); ++r)
        for (std::size_t s = 0; s < n; ++s) rest[s] += m_vBars[r].m_vValues[s];
      m_vBars.erase(m_vBars.begin() + static_cast<std::ptrdiff_t>(cut), m_vBars.end());
      if (m_bShowOtherCate) {
        IBarDataSrc::CBarData others;
        others.m_sCategory = groundwork::ToUtf8(CoreString(IDS_CHART_OTHERS));
        others.m_vValues = std::move(rest);
        // Appended after the sort, so this bar stays last even when it is higher than the ones
        // before it.
        m_vBars.push_back(std::move(others));
      }
    }
  }

  // The count axis starts at 0; with the cumulative line it reaches the first series' total.
  double top = 0;
  if (m_bShowCumuPercent) {
    top = m_vdSeriesTotals.empty() ? 0 : m_vdSeriesTotals[0];
  } else {
    for (const IBarDataSrc::CBarData& bar : m_vBars)
      for (double v : bar.m_vValues) top = std::max(top, v);
  }
  // Without a positive count there is no count axis: no ticks and a maximum of 0.
  m_dYScaleMax = 0;
  if (top > 0) {
    // Not read again: GetYPercentile divides by the maximum alone, which relies on an axis
    // starting at 0.
    double axisMin = 0;
    CalcAxisScale(0, top, axisMin, m_dYScaleMax, m_vdYTicks, 0.15, 0.15, 0.06, 0.06);
  }
}

void CParetoChartProxy::OnGraphCreate(bool design) {
  if (design) return;
  // The data must be in place before the layout is set up, since the series count decides which
  // regions show and the labels decide how much room they get.
  GetDataFromSource();

  const bool several = DrawnSeriesCount() > 1;
  const bool below = GetShowLegendBelowGraph();
  // A legend appears for two or more series, either beside the chart or below it. A single series
  // gets neither.
  const bool side = several && !below;
  m_pLayout->SetRegionVisible(u"YAXISLABEL", /*visible=*/true);
  m_pLayout->SetRegionVisible(u"LEGEND", side);
  m_pLayout->SetRegionVisible(u"MARGIN1", side);
  // This margin takes part only when neither the side legend nor the percent scale is shown.
  m_pLayout->SetRegionVisible(u"MARGIN2", !side && !m_bShowCumuPercent);
  m_pLayout->SetRegionVisible(u"WIDELEGEND", several && below);
  m_pLayout->SetRegionVisible(u"XSECSCALE", /*visible=*/false);
  m_pLayout->SetRegionVisible(u"YSECSCALE", m_bShowCumuPercent);
  m_pLayout->SetRegionVisible(u"YSECAXISLABEL", m_bShowCumuPercent);
  m_pLayout->SetRegionVisible(u"BAREXTRALABEL", /*visible=*/true);
  m_pLayout->SetRegionVisible(u"XAXISLABEL", !m_sXAxisLabel.empty());

  std::vector<std::u16string> yLabels, percentLabels, xLabels, legend;
  FormatTickLabelsW(m_vdYTicks, yLabels, /*dates=*/false);
  FormatTickLabelsW(m_vdPercentTicks, percentLabels, /*dates=*/false);
  for (const IBarDataSrc::CBarData& bar : m_vBars) xLabels.push_back(groundwork::FromUtf8(bar.m_sCategory));
  // The title goes in first even when it is empty, because SetLegend takes the first text as the
  // title and would otherwise use up a series name.
  legend.push_back(groundwork::FromUtf8(m_sLegendTitle));
  for (const std::string& series : m_vsSeries) legend.push_back(groundwork::FromUtf8(series));

  if (m_bShowCumuPercent) m_pLayout->SetYSecAxisLabel(u"Percent");
  const std::u16string font = groundwork::FromUtf8(m_sFontName);
  m_pLayout->SetYScale(/*primary=*/true, font.c_str(), yLabels, /*ticks=*/true);
  m_pLayout->SetXScale(/*primary=*/true, font.c_str(), xLabels, GetXScaleTickLabelAngle(true), /*ticks=*/true);
  m_pLayout->SetYScale(/*primary=*/false, font.c_str(), percentLabels, /*ticks=*/false);
  m_pLayout->SetLegend(below, font.c_str(), legend);
}

// Converts a count to a height in percent of the count axis: with a maximum of 250, a count of 100
// lies at 40. Without a count axis the result is 0, which avoids a division by zero.
double CParetoChartProxy::GetYPercentile(double value) const {
  if (!(m_dYScaleMax > 0)) return 0;
  return value * 100 / m_dYScaleMax;
}

std::string CParetoChartProxy::CreateDataRegionData() {
  // The series markers, which LoadOptions reads back; written in design mode too.
  std::string out = SeriesMarkers(m_vsSeries);
  if (designMode) return out;

  const std::size_t n = DrawnSeriesCount();
  const int categories = static_cast<int>(m_vBars.size());
  const double total = m_vdSeriesTotals.empty() ? 0 : m_vdSeriesTotals[0];
  // A single series fills its category slots, so neighbouring bars touch; several series leave a
  // fifth of each slot empty. CreateAdditionalData must use the same values to keep its table
  // cells in line with the bars.
  const double gap = n < 2 ? 0 : 0.2;

  if (m_bShowCumuPercent && !m_vdYTicks.empty()) {
    for (double p : m_vdPercentTicks) {
      Corvanta::Rect<int> line;
      // Percentages are placed on the count axis as shares of the first series' total. With a
      // total of 200 and an axis maximum of 250, the 50 % line stands for a count of 100 and lies
      // at height 40.
      m_pLayout->GetDataHorizontalLine(GetYPercentile(total * p * 0.01), line);
      out += CVMLHelper::CreateLine(line, 1, "#808080", CVMLHelper::lsDash, 50);
    }
  }

  std::vector<std::string> fills;
  // Escaped once per series here, not again for each bar.
  for (std::size_t s = 0; s < n; ++s) fills.push_back(CVMLHelper::EscapeAttribute(SeriesColor(s).c_str()));
  for (int k = 0; k < categories; ++k)
    for (std::size_t s = 0; s < n; ++s) {
      const double v = ValueAt(m_vBars[static_cast<std::size_t>(k)], s);
      if (!(v > 0)) continue;
      Corvanta::Rect<int> bar;
      m_pLayout->GetBarRect(0, GetYPercentile(v), k, categories, static_cast<int>(s), static_cast<int>(n), gap,
                            /*vertical=*/true, bar);
      out += CVMLHelper::CreateRect(bar, 1, "black", fills[s].c_str(), nullptr);
    }

  // The cumulative line is drawn for a single series; with several, the percent scale and its
  // dashed lines appear without it.
  if (m_bShowCumuPercent && n == 1) {
    std::vector<std::pair<int, int>> points;
    double c = 0;
    for (int k = 0; k < categories; ++k) {
      c += ValueAt(m_vBars[static_cast<std::size_t>(k)], 0);
      if (!(c > 0)) continue;
      Corvanta::Rect<int> slot;
      // One bar with no gap covers the whole category slot, so the middle of its top edge is the
      // point wanted: centred on the category, at the height of the running count. Counts of 50,
      // 30 and 20 give points at 50, 80 and 100.
      m_pLayout->GetBarRect(0, GetYPercentile(c), k, categories, 0, 1, 0, /*vertical=*/true, slot);
      const int x = slot.left + (slot.right - slot.left) / 2, y = slot.top;
      out += CVMLHelper::CreateShape(x, y, "Circle", "red", m_pLayout->ScaleLength(markerSize), nullptr);
      points.emplace_back(x, y);
    }
    out += CVMLHelper::CreatePolyline(points, 1, "black", CVMLHelper::lsSolid, 80);
  }
  return out;
}

// Writes the texts around the data area: scale labels, category names, the three-row table and the
// legend. Design mode has no loaded data and gets an empty string.
std::string CParetoChartProxy::CreateAdditionalData() {
  if (designMode) return std::string();
  std::string out;
  const std::size_t n = DrawnSeriesCount();
  const double total = m_vdSeriesTotals.empty() ? 0 : m_vdSeriesTotals[0];
  const double gap = n < 2 ? 0 : 0.2;

  if (m_bShowCumuPercent) {
    Corvanta::Rect<int> title;
    m_pLayout->GetYSecAxisLabelRect(title);
    out += CreateUserText(groundwork::ToUtf8(CoreString(IDS_CHART_PERCENT)), u"YSECSCALE", title, CVMLHelper::taCenter);
  }

  std::vector<std::string> labels;
  FormatTickLabels(m_vdYTicks, labels, /*dates=*/false);
  for (std::size_t i = 0; i < m_vdYTicks.size(); ++i) {
    const double h = GetYPercentile(m_vdYTicks[i]);
    Corvanta::Rect<int> tick, label;
    m_pLayout->GetYTickRect(h, tick, /*primary=*/true);
    out += CVMLHelper::CreateLine(tick, 1, "black", CVMLHelper::lsSolid, 100);
    m_pLayout->GetYTickLabelRect(h, label, /*primary=*/true);
    out += CreateUserText(labels[i], u"YSECSCALE", label, CVMLHelper::taRight);
  }

  if (m_bShowCumuPercent && !m_vdYTicks.empty()) {
    for (double p : m_vdPercentTicks) {
      Corvanta::Rect<int> label;
      // The same formula as for the dashed lines in CreateDataRegionData, so each label stands
      // level with its line.
      m_pLayout->GetYTickLabelRect(GetYPercentile(total * p * 0.01), label, /*primary=*/false);
      out += CreateUserText(UserNumber(p), u"YSECSCALE", label, CVMLHelper::taLeft);
    }
  }

  // The order must match the rows filled by cell below: 0 the count, 1 the percentage, 2 the
  // cumulative percentage.
  const unsigned headings[] = {IDS_CHART_DATA_VALUES, IDS_CHART_PERCENT, IDS_CHART_CUM_PERCENT};
  for (int r = 0; r < 3; ++r) {
    Corvanta::Rect<int> caption;
    m_pLayout->GetExtraLabelCaptionRect(r, caption);
    out += CreateUserText(groundwork::ToUtf8(CoreString(headings[r])), u"BAREXTRALABEL", caption, CVMLHelper::taLeft);
  }

  // Several series share the width of one category, so their figures are set smaller. The cast
  // cuts off the fraction: a size of 9 becomes 7.
  const int cellFont = static_cast<int>(m_pLayout->GetFontSize(u"BAREXTRALABEL") * (n > 1 ? 0.8 : 1.0));
  const std::string color = CVMLHelper::EscapeAttribute(m_sTextColor.c_str());
  // The sums stay unrounded and just the printed text is rounded. Three equal counts then show
  // 33.3, 66.7 and 100, where adding the rounded shares would end at 99.9.
  std::vector<double> running(n, 0.0);
  const int angle = GetXScaleTickLabelAngle(true);
  const int categories = static_cast<int>(m_vBars.size());
  for (int k = 0; k < categories; ++k) {
    const IBarDataSrc::CBarData& bar = m_vBars[static_cast<std::size_t>(k)];
    Corvanta::Rect<int> line;
    // Asking for bar 0 of 1 gives one label for the whole category, however many series it holds.
    m_pLayout->GetCategoryLabelRect(k, categories, 0, 1, gap, angle, /*xAxis=*/true, line);
    out +=
        CreateUserText(bar.m_sCategory, u"XPRIMESCALE", line, angle != 0 ? CVMLHelper::taRight : CVMLHelper::taCenter);
    for (std::size_t s = 0; s < n; ++s) {
      const double v = ValueAt(bar, s);
      const auto cell = [&](int row, const std::string& text) {
        Corvanta::Rect<int> rect;
        m_pLayout->GetExtraLabelRect(k, categories, static_cast<int>(s), static_cast<int>(n), gap, row, rect);
        out += CVMLHelper::CreateText(text.c_str(), cellFont, "tahoma", color.c_str(), rect, CVMLHelper::taCenter,
                                      nullptr);
      };
      cell(0, UserNumber(v));
      const double seriesTotal = s < m_vdSeriesTotals.size() ? m_vdSeriesTotals[s] : 0.0;
      // A series with a total of 0 shows its count but no percentages, which would need a division
      // by zero.
      if (!(seriesTotal > 0)) continue;
      const double p = v * 100 / seriesTotal;
      running[s] += p;
      cell(1, UserNumber(Round(p, -1)));
      cell(2, UserNumber(Round(running[s], -1)));
    }
  }

  out += CreateDrawnSeriesLegend();
  return out;
}
