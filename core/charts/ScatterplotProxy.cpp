/*
 * Turns XY series, calculated lines and reference lines into a VML scatter chart, and keeps the
 * chart's options as attributes and child groups of the same markup so that they can be read back.
 * A drawing starts in OnGraphCreate, which gathers the values, derives axis limits and ticks from
 * them and tells the layout what to make room for. The drawing methods come after it, since they
 * place values as percentages of those limits through the layout. In design mode the options are
 * still written, but no data is gathered or drawn.
 */
#include "core/charts/ScatterplotProxy.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "core/charts/GraphScale.h"
#include "core/charts/NudgeYTickLabelPos.h"
#include "groundwork/DateUtil.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/TextExtent.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

namespace {

const char* BoolText(bool value) { return value ? "true" : "false"; }

// Any text other than exactly "true" counts as off, so BoolText has to keep writing that word for
// stored flags to survive a reload.
bool ReadFlag(_xmlNode* node, const char* name) { return GetNodeAttrib(node, name) == "true"; }

// Uses the same raw format with which ReadRange parses; a change to one needs the same change in
// the other.
std::string RawNumber(double value) {
  return groundwork::ToUtf8(groundwork::DoubleToStr(value, groundwork::eRawFormat));
}

// A stored range: set when both bounds are present and not empty, in whatever order they
// come; a bound that does not read as a number keeps its value.
void ReadRange(_xmlNode* group, const char* minName, const char* maxName, bool& set, double& min, double& max) {
  const std::string minText = GetNodeAttrib(group, minName);
  const std::string maxText = GetNodeAttrib(group, maxName);
  // Returning before set is touched leaves an earlier range in force, so a lone bound changes
  // nothing.
  if (minText.empty() || maxText.empty()) return;
  set = true;
  groundwork::StrToDouble(groundwork::FromUtf8(minText).c_str(), &min, groundwork::eRawFormat);
  groundwork::StrToDouble(groundwork::FromUtf8(maxText).c_str(), &max, groundwork::eRawFormat);
}

// In long double, so that wide ranges of large values keep their digits.
double Percentile(double value, double low, double high) {
  // Places value between low and high in percent: 15 between 10 and 20 gives 50. Nothing is
  // clamped, so 25 on the same axis gives 150.
  const long double width = static_cast<long double>(high) - low;
  // An axis without width would divide by zero; its values are all put at the low end instead.
  if (!std::isfinite(width) || width == 0) return 0;
  const long double result = (static_cast<long double>(value) - low) * 100 / width;
  return std::isfinite(result) ? static_cast<double>(result) : 0;
}

// Reads text as a date or as a raw-format number. Null counts as empty text, and ok may be null.
// Text that does not read gives 0, so a caller that passes no ok cannot tell it from a real zero.
double ConvertValue(const char* text, bool dates, bool* ok) {
  const std::u16string wide = groundwork::FromUtf8(text ? text : "");
  double value = 0;
  bool read = false;
  if (dates) {
    // The format test runs first, and the && keeps text that fails it from reaching the
    // conversion.
    read = groundwork::IsDateFormat(wide.c_str(), LOCALE_USER_DEFAULT) &&
           groundwork::ConvertStrToDate(wide.c_str(), &value, LOCALE_USER_DEFAULT);
  } else {
    read = groundwork::IsNumber(wide.c_str(), groundwork::eRawFormat) &&
           groundwork::StrToDouble(wide.c_str(), &value, groundwork::eRawFormat);
  }
  if (ok) *ok = read;
  return read ? value : 0;
}

// Callers may start with low at the largest double and high at its negative; the first value then
// sets both. A NaN compares false both ways and leaves the pair unchanged.
void Widen(double value, double& low, double& high) {
  low = std::min(low, value);
  high = std::max(high, value);
}

void ScaleAxis(double low, double high, bool dates, double& axisMin, double& axisMax, std::vector<double>& ticks) {
  constexpr double kMax = std::numeric_limits<double>::max();
  // Limits still at their starting values mean that nothing was collected for this axis. Its
  // minimum, maximum and ticks then stay as the caller left them.
  if (low == kMax || high == -kMax) return;
  if (dates) {
    CalcDateAxisScale(low, high, axisMin, axisMax, ticks);
  } else {
    CalcAxisScale(low, high, axisMin, axisMax, ticks, 0.15, 0.15, 0.06, 0.06);
  }
}

// An index out of range leaves out untouched, so callers see whatever they put there beforehand.
template <class T>
void CopyAt(const std::vector<T>& list, int index, T& out) {
  if (index >= 0 && index < static_cast<int>(list.size())) out = list[static_cast<std::size_t>(index)];
}

// The box a data label's text covers beside its point, measured in its font as the page
// draws it: from the base line's start (left aligned) or to its end (right aligned), the
// line through the text's middle; a little room around it keeps neighbours from touching.
struct LabelBox {
  int left, right, top, bottom;
  bool Overlaps(const LabelBox& other) const {
    // The comparisons are strict: boxes that merely share an edge do not overlap.
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

constexpr int kLabelClearance = 2;  // pixels kept free around a data label

// Here right means that the label stands to the right of its point. For a point at (100, 200) the
// baseline then starts at 110, and a text of 40 by 15 gives a box from 108 to 152 across and from
// 191 to 210 down, clearance included.
LabelBox MeasuredLabelBox(const Corvanta::Rect<int>& baseline, bool right, const std::string& label, int fontPoints,
                          const std::string& fontName) {
  // The measure reads "&" as a mnemonic marker; the page draws it as a letter.
  std::u16string text = groundwork::FromUtf8(label);
  groundwork::StringReplace(text, u"&", u"&&");
  SIZE extent{};
  groundwork::GetTextExtent(text.c_str(), fontPoints, groundwork::FromUtf8(fontName).c_str(), &extent);
  const int width = static_cast<int>(extent.cx), height = static_cast<int>(extent.cy);
  // A left-aligned text grows from the baseline's left end, a right-aligned one back from its
  // right end, so a text longer than the baseline is still measured where it is drawn.
  const int start = right ? baseline.left : baseline.right - width;
  // The two halves of the height round in opposite directions, so together they make up the full
  // height: 15 splits into 7 above and 8 below.
  return {start - kLabelClearance, start + width + kLabelClearance, baseline.top - height / 2 - kLabelClearance,
          baseline.top + (height + 1) / 2 + kLabelClearance};
}

}  // namespace

CScatterplotProxy::~CScatterplotProxy() = default;

void CScatterplotProxy::SetDataSrc(IXYDataSrc* source) { m_dataSrc.Borrow(source); }

// Adds one series for each entry and hands the data to a source that this object owns. The entry's
// name also serves as xvariable, which GetDataFromSource passes on when it asks for the points.
void CScatterplotProxy::SetData(const std::vector<CXYDataSrc::CSeriesData>& series) {
  for (const CXYDataSrc::CSeriesData& entry : series) {
    CSeriesData added;
    added.name = entry.m_sName;
    added.xvariable = entry.m_sName;
    AddSeries(added);
  }
  auto source = std::make_unique<CXYDataSrc>();
  source->SetData(series);
  m_dataSrc.Own(std::move(source));
}

void CScatterplotProxy::SetDataSource(const char* name) {
  if (name) m_sDataSource = name;
}

void CScatterplotProxy::GetSeries(int index, CSeriesData& out) const { CopyAt(m_vSeries, index, out); }
void CScatterplotProxy::GetCalcLine(int index, CCalcLineData& out) const { CopyAt(m_vCalcLines, index, out); }

int CScatterplotProxy::GetNumberOfRefLines(ERefLineDirection direction) const {
  return static_cast<int>(RefLines(direction).size());
}

void CScatterplotProxy::GetRefLine(ERefLineDirection direction, int index, CRefLineData& out) const {
  CopyAt(RefLines(direction), index, out);
}

void CScatterplotProxy::AddRefLine(ERefLineDirection direction, const CRefLineData& line) {
  RefLines(direction).push_back(line);
}

// The negated comparison turns away equal and reversed bounds and also NaN, which a plain min >=
// max test would let through. A refused call keeps the earlier range.
void CScatterplotProxy::SetXScaleRange(double min, double max) {
  if (!(min < max)) return;
  m_dFixedXMin = min, m_dFixedXMax = max, m_bFixedXRange = true;
}

void CScatterplotProxy::SetYScaleRange(double min, double max) {
  if (!(min < max)) return;
  m_dFixedYMin = min, m_dFixedYMax = max, m_bFixedYRange = true;
}

// False means that no fixed range is set, and the outputs are not written. Either pointer may be
// null when only one bound is wanted.
bool CScatterplotProxy::GetXScaleRange(double* min, double* max) const {
  if (!m_bFixedXRange) return false;
  if (min) *min = m_dFixedXMin;
  if (max) *max = m_dFixedXMax;
  return true;
}

bool CScatterplotProxy::GetYScaleRange(double* min, double* max) const {
  if (!m_bFixedYRange) return false;
  if (min) *min = m_dFixedYMin;
  if (max) *max = m_dFixedYMax;
  return true;
}

double CScatterplotProxy::GetXPercentile(double value) const { return Percentile(value, m_dXMin, m_dXMax); }
double CScatterplotProxy::GetYPercentile(double value) const { return Percentile(value, m_dYMin, m_dYMax); }

// The axis's date flag decides how the text is read, so the flag has to be set before any stored
// text is converted.
double CScatterplotProxy::ConvertXValue(const char* text, bool* ok) const {
  return ConvertValue(text, m_bPlotDateOnX, ok);
}

double CScatterplotProxy::ConvertYValue(const char* text, bool* ok) const {
  return ConvertValue(text, m_bPlotDateOnY, ok);
}

// Reads back what CreateMainOptions, CreateOptionComponents and CreateRefLineComponent write. A
// new option needs its attribute on both sides, or it is lost when the chart is stored and loaded.
void CScatterplotProxy::LoadOptions(const char* xml) {
  groundwork::XmlDocHandle doc(xml ? ParseXML(xml, -1) : nullptr);
  if (!doc) return;  // a stored chart that does not parse keeps the options it has
  LoadOptionsBase(doc.get());

  CDoXPath xpath(doc.get(), nullptr);
  if (_xmlNode* group = xpath.DoXPath("/*/v:group")) {
    m_sDataSource = GetNodeAttrib(group, "data-source");
    m_bConnectPoints = ReadFlag(group, "connect-points");
    m_bPlotDateOnX = ReadFlag(group, "plot-date-on-x");
    m_bPlotDateOnY = ReadFlag(group, "plot-date-on-y");
    m_bShowDataLabelOnGraph = ReadFlag(group, "show-datalabel-on-graph");
    m_bShowDataLabelWithTooltip = ReadFlag(group, "show-datalabel-with-tooltip");
    // The range attributes are written only for a fixed range. When they are missing, the flag and
    // bounds keep their present values rather than being reset.
    ReadRange(group, "xscale-min", "xscale-max", m_bFixedXRange, m_dFixedXMin, m_dFixedXMax);
    ReadRange(group, "yscale-min", "yscale-max", m_bFixedYRange, m_dFixedYMin, m_dFixedYMax);
  }

  std::vector<_xmlNode*> nodes;
  // Series and calculated lines sit one group deeper than the reference-line groups, because they
  // are written inside the data region. The paths here must follow that nesting.
  xpath.DoXPath("/*/v:group/v:group/v:group[@clv:component='series']", nodes);
  for (_xmlNode* node : nodes) {
    CSeriesData series;
    series.name = GetNodeAttrib(node, "name");
    series.yvariable = GetNodeAttrib(node, "yvariable");
    series.xvariable = GetNodeAttrib(node, "xvariable");
    series.label = GetNodeAttrib(node, "label");
    series.symbol = GetNodeAttrib(node, "symbol");
    series.color = GetNodeAttrib(node, "color");
    AddSeries(series);
  }

  nodes.clear();
  xpath.DoXPath("/*/v:group/v:group/v:group[@clv:component='calc-line']", nodes);
  for (_xmlNode* node : nodes) {
    CCalcLineData line;
    line.label = GetNodeAttrib(node, "label");
    line.bShowName = ReadFlag(node, "show-calcline-name");
    line.bLabelPosSpecified = ReadFlag(node, "label-pos-specified");
    line.color = GetNodeAttrib(node, "color");
    line.labelPosX = GetNodeAttrib(node, "label-pos-x");
    line.labelPosY = GetNodeAttrib(node, "label-pos-y");
    std::vector<_xmlNode*> shapes;
    // This path is relative and is evaluated from node, so each calculated line picks up only its
    // own points.
    xpath.DoXPath("v:shape", shapes, node);
    for (_xmlNode* shape : shapes)
      line.points.emplace_back(GetNodeAttrib(shape, "x-coordinate"), GetNodeAttrib(shape, "y-coordinate"));
    AddCalcLine(line);
  }

  // Both directions are stored alike, so one loop serves them; only the component name and the
  // target list differ.
  for (const auto& [component, direction] : {std::pair{"x-ref-line", rldX}, std::pair{"y-ref-line", rldY}}) {
    nodes.clear();
    xpath.DoXPath((std::string("/*/v:group/v:group[@clv:component='") + component + "']/v:line").c_str(), nodes);
    for (_xmlNode* node : nodes) {
      CRefLineData line;
      line.label = GetNodeAttrib(node, "label");
      line.value = GetNodeAttrib(node, "value");
      line.color = GetNodeAttrib(node, "color");
      const std::string sType = GetNodeAttrib(node, "type");
      // Type 0 is a line at a fixed value; any other stored text makes it a line over a
      // data-source field. CreateRefLineComponent writes the matching two words.
      line.type = sType == "value" ? 0 : 1;
      // Stored charts carry no line style: a loaded line takes the style of its place in
      // its list, as the metrics graph gives its lines.
      line.lineStyle = CVMLHelper::GetLineStyle(GetNumberOfRefLines(direction));
      AddRefLine(direction, line);
    }
  }
}

// The shape types serve the markers, and design mode draws none.
std::string CScatterplotProxy::CreatePreMainData() {
  return designMode ? std::string() : CVMLHelper::CreateShapeTypeList();
}

std::string CScatterplotProxy::CreateMainOptions() {
  std::string out = OptionAttribute("clv:data-source", m_sDataSource);
  out += OptionAttribute("clv:connect-points", BoolText(m_bConnectPoints));
  out += OptionAttribute("clv:plot-date-on-x", BoolText(m_bPlotDateOnX));
  out += OptionAttribute("clv:plot-date-on-y", BoolText(m_bPlotDateOnY));
  out += OptionAttribute("clv:show-datalabel-on-graph", BoolText(m_bShowDataLabelOnGraph));
  out += OptionAttribute("clv:show-datalabel-with-tooltip", BoolText(m_bShowDataLabelWithTooltip));
  // The bounds are left out when the range is not fixed, because ReadRange takes their presence as
  // the sign that it is.
  if (m_bFixedXRange) {
    out += OptionAttribute("clv:xscale-min", RawNumber(m_dFixedXMin));
    out += OptionAttribute("clv:xscale-max", RawNumber(m_dFixedXMax));
  }
  if (m_bFixedYRange) {
    out += OptionAttribute("clv:yscale-min", RawNumber(m_dFixedYMin));
    out += OptionAttribute("clv:yscale-max", RawNumber(m_dFixedYMax));
  }
  return out;
}

// Writes the series and calculated lines as empty groups and shapes that only carry attributes.
// This happens in design mode too, so the options outlive a chart that was never drawn.
std::string CScatterplotProxy::CreateOptionComponents() const {
  std::string out;
  for (const CSeriesData& series : m_vSeries) {
    out += "<v:group ";
    out += OptionAttribute("clv:component", "series");
    out += OptionAttribute("clv:name", series.name);
    out += OptionAttribute("clv:yvariable", series.yvariable);
    out += OptionAttribute("clv:xvariable", series.xvariable);
    out += OptionAttribute("clv:label", series.label);
    out += OptionAttribute("clv:symbol", series.symbol);
    out += OptionAttribute("clv:color", series.color);
    out += "></v:group>";
  }
  for (const CCalcLineData& line : m_vCalcLines) {
    out += "<v:group ";
    out += OptionAttribute("clv:component", "calc-line");
    out += OptionAttribute("clv:label", line.label);
    out += OptionAttribute("clv:show-calcline-name", BoolText(line.bShowName));
    out += OptionAttribute("clv:label-pos-specified", BoolText(line.bLabelPosSpecified));
    out += OptionAttribute("clv:color", line.color);
    // Without a chosen position the coordinates mean nothing, and CreateDataDrawing works out a
    // place from the line itself.
    if (line.bLabelPosSpecified) {
      out += OptionAttribute("clv:label-pos-x", line.labelPosX);
      out += OptionAttribute("clv:label-pos-y", line.labelPosY);
    }
    out += '>';
    for (const auto& [x, y] : line.points) {
      out += "<v:shape ";
      out += OptionAttribute("clv:x-coordinate", x);
      std::string last = OptionAttribute("clv:y-coordinate", y);
      last.pop_back();  // the point's start tag closes right after its last value
      out += last;
      out += "></v:shape>";
    }
    out += "</v:group>";
  }
  return out;
}

// Stores each line's definition, not the values it resolved to; those are fetched anew for every
// drawing. The group is written even when the list is empty.
std::string CScatterplotProxy::CreateRefLineComponent(ERefLineDirection direction) const {
  std::string out = "<v:group ";
  std::string component = OptionAttribute("clv:component", direction == rldX ? "x-ref-line" : "y-ref-line");
  // Drops the attribute's last character so that the start tag closes directly after the value.
  // OptionAttribute must therefore not return an empty string here.
  component.pop_back();
  out += component;
  out += '>';
  for (const CRefLineData& line : RefLines(direction)) {
    out += "<v:line ";
    out += OptionAttribute("clv:label", line.label);
    out += OptionAttribute("clv:value", line.value);
    out += OptionAttribute("clv:color", line.color);
    out += OptionAttribute("clv:type", line.type == 0 ? "value" : "reference");
    out += "></v:line>";
  }
  out += "</v:group>";
  return out;
}

std::string CScatterplotProxy::CreateDataRegionData() {
  std::string out = CreateOptionComponents();
  if (!designMode) out += CreateDataDrawing();
  return out;
}

// Goes from data value to percentage of the axis to chart coordinates. The limits must already be
// set by GetDataFromSource. The optional px hands back the x percentage, which decides the side of
// a data label.
void CScatterplotProxy::Transform(double x, double y, int& X, int& Y, double* px) {
  const double xp = GetXPercentile(x);
  if (px) *px = xp;
  m_pLayout->GetDataPoint(xp, GetYPercentile(y), X, Y);
}

// Emits connecting lines, calculated lines, markers with their labels, and reference lines, in
// that order. It reads the points and resolved values left by GetDataFromSource and fetches
// nothing itself.
std::string CScatterplotProxy::CreateDataDrawing() {
  std::string out;
  // Without a data source there are no point lists at all, though there may be series; the smaller
  // count keeps the index valid in both.
  const std::size_t count = std::min(m_vSeries.size(), m_vSeriesPoints.size());
  // The points of a line by ascending x, each x's values in the order the map keeps them.
  auto ToPoints = [this](const auto& ordered) {
    std::vector<std::pair<int, int>> points;
    for (const auto& [x, ys] : ordered)
      for (double y : ys) {
        int X = 0, Y = 0;
        Transform(x, y, X, Y);
        points.emplace_back(X, Y);
      }
    return points;
  };

  if (m_bConnectPoints) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::vector<IXYDataSrc::CXYData>& points = m_vSeriesPoints[i];
      if (points.empty()) continue;
      const int index = static_cast<int>(i);
      const std::string color = CVMLHelper::EscapeAttribute(
          (m_vSeries[i].color.empty() ? CVMLHelper::GetMarkerColor(index) : m_vSeries[i].color).c_str());
      // The map sorts by x and the set sorts and removes repeated y values. Points (2,5), (1,3),
      // (2,4), (2,5) become the path (1,3), (2,4), (2,5).
      std::map<double, std::set<double>> ordered;
      for (const IXYDataSrc::CXYData& point : points) ordered[point.m_dX].insert(point.m_dY);
      out += CVMLHelper::CreatePolyline(ToPoints(ordered), 1, color.c_str(), CVMLHelper::GetLineStyle(index), 50);
    }
  }

  for (const CCalcLineData& calc : m_vCalcLines) {
    const std::string color = CVMLHelper::EscapeAttribute(calc.color.empty() ? "#FF0000" : calc.color.c_str());
    // A vector keeps the y values of one x in the order given, repeats included, unlike the set
    // used for the series above.
    std::map<double, std::vector<double>> ordered;
    for (const auto& [xText, yText] : calc.points) {
      // GetDataFromSource skips the same half-empty points when it widens the axes. The two tests
      // must agree, or a point could be drawn that the limits never took in.
      if (xText.empty() || yText.empty()) continue;
      ordered[ConvertXValue(xText.c_str(), nullptr)].push_back(ConvertYValue(yText.c_str(), nullptr));
    }
    const std::vector<std::pair<int, int>> line = ToPoints(ordered);
    // A single point makes no line, and its name is left out along with it.
    if (line.size() < 2) continue;
    out += CVMLHelper::CreatePolyline(line, 1, color.c_str(), CVMLHelper::lsShortDashDot, 80);
    if (!calc.bShowName) continue;
    int X = 0, Y = 0;
    if (calc.bLabelPosSpecified) {
      // The chosen position is given in data values, not chart coordinates. It takes no part in
      // widening the axes.
      Transform(ConvertXValue(calc.labelPosX.c_str(), nullptr), ConvertYValue(calc.labelPosY.c_str(), nullptr), X, Y);
    } else {
      // The name goes to the middle point, 10 units higher since y grows downward. Five points
      // give index 2; two points give index 1, the line's end.
      X = line[line.size() / 2].first;
      Y = line[line.size() / 2].second - 10;
    }
    out += CreateUserText(calc.label, u"DATA", Corvanta::Rect<int>(X - 10, X + 10, Y, Y), CVMLHelper::taCenter);
  }

  const int size = m_pLayout->ScaleLength(markerSize);
  // A data label that would overlap one already placed is left out: with many points
  // close together every other label shows, never one over another.
  std::vector<LabelBox> placed;
  for (std::size_t i = 0; i < count; ++i) {
    const int index = static_cast<int>(i);
    const CSeriesData& series = m_vSeries[i];
    const std::string type =
        CVMLHelper::EscapeAttribute((series.symbol.empty() ? CVMLHelper::GetMarkerType(index) : series.symbol).c_str());
    const std::string color =
        CVMLHelper::EscapeAttribute((series.color.empty() ? CVMLHelper::GetMarkerColor(index) : series.color).c_str());
    for (const IXYDataSrc::CXYData& point : m_vSeriesPoints[i]) {
      int X = 0, Y = 0;
      double px = 0;
      Transform(point.m_dX, point.m_dY, X, Y, &px);
      const std::string label = CVMLHelper::EscapeAttribute(point.m_sLabel.c_str());
      // The text goes between quotes, so it has to be the escaped label; a raw quote in the data
      // would end the attribute early.
      const std::string tooltip = m_bShowDataLabelWithTooltip ? "title=\"" + label + "\"" : std::string();
      if (m_bShowDataLabelOnGraph) {
        // The label's length as the page shows it decides its side.
        const double n =
            static_cast<double>(groundwork::FromUtf8(groundwork::HtmlEscape(point.m_sLabel.c_str(), /*spaces=*/false,
                                                                            /*lineBreaks=*/true, /*dashes=*/false))
                                    .size());
        // The limit works out to 100 - 2n for n characters. A label of 10 goes right while its
        // point lies below 80 percent, one of 20 while it lies at 60 or less than that limit; up
        // to 50 percent the label goes right whatever its length.
        const double limit = 100 - 0.2 * (10 * n);
        const bool right = px <= 50 || px < limit;
        const Corvanta::Rect<int> baseline =
            right ? Corvanta::Rect<int>(X + 10, X + 50, Y, Y) : Corvanta::Rect<int>(X - 50, X - 10, Y, Y);
        const int fontSize = m_pLayout->GetFontSize(u"DATA");
        const LabelBox box = MeasuredLabelBox(baseline, right, point.m_sLabel, fontSize, m_sFontName);
        const bool overlaps =
            std::any_of(placed.begin(), placed.end(), [&box](const LabelBox& other) { return box.Overlaps(other); });
        // The list of boxes is shared by all series, so labels of earlier series win. Only the
        // label is dropped; the marker below is drawn in either case.
        if (!overlaps) {
          placed.push_back(box);
          out +=
              CVMLHelper::CreateText(label.c_str(), fontSize, CVMLHelper::EscapeAttribute(m_sFontName.c_str()).c_str(),
                                     CVMLHelper::EscapeAttribute(m_sTextColor.c_str()).c_str(), baseline,
                                     right ? CVMLHelper::taLeft : CVMLHelper::taRight, nullptr);
        }
      }
      out += CVMLHelper::CreateShape(X, Y, type.c_str(), color.c_str(), size, tooltip.c_str());
    }
  }

  for (bool vertical : {true, false})
    for (const CRefLineData& line : vertical ? m_vXRefLines : m_vYRefLines) {
      const std::string color = CVMLHelper::EscapeAttribute(line.color.c_str());
      // A line over a field can resolve to several values or to none, and each value gets its own
      // stroke in the same color and style.
      for (const auto& resolved : line.resolvedValues) {
        Corvanta::Rect<int> drawn;
        if (vertical) {
          m_pLayout->GetDataVerticalLine(GetXPercentile(resolved.first), drawn);
        } else {
          m_pLayout->GetDataHorizontalLine(GetYPercentile(resolved.first), drawn);
        }
        out += CVMLHelper::CreateLine(drawn, 1, color.c_str(), line.lineStyle, 80);
      }
    }
  return out;
}

std::string CScatterplotProxy::CreateAdditionalData() {
  std::string out = CreateRefLineComponent(rldX) + CreateRefLineComponent(rldY);
  if (designMode) return out;
  out += CreateScales();
  out += CreateRefLineLabels();
  // OnGraphCreate uses the same condition to show the legend regions. If the two drift apart, a
  // legend is drawn without room, or room is kept for nothing.
  if (m_vSeries.size() > 1 || m_bForceLegend) out += CreateLegend();
  return out;
}

// Draws a tick and a label for each tick value. Labels are taken by the tick's index, so
// FormatTickLabels has to deliver one for every value.
std::string CScatterplotProxy::CreateScales() {
  std::string out;
  std::vector<std::string> labels;
  FormatTickLabels(m_vYTickValues, labels, m_bPlotDateOnY);
  for (std::size_t i = 0; i < m_vYTickValues.size(); ++i) {
    const double p = GetYPercentile(m_vYTickValues[i]);
    Corvanta::Rect<int> tick, baseline;
    m_pLayout->GetYTickRect(p, tick, /*primary=*/true);
    m_pLayout->GetYTickLabelRect(p, baseline, /*primary=*/true);
    out += CVMLHelper::CreateLine(tick, 1, "black", CVMLHelper::lsSolid, 100);
    out += CreateUserText(labels[i], u"YPRIMESCALE", baseline, CVMLHelper::taRight);
  }
  FormatTickLabels(m_vXTickValues, labels, m_bPlotDateOnX);
  const int angle = GetXScaleTickLabelAngle(true);
  for (std::size_t i = 0; i < m_vXTickValues.size(); ++i) {
    const double p = GetXPercentile(m_vXTickValues[i]);
    Corvanta::Rect<int> tick, baseline;
    m_pLayout->GetXTickRect(p, tick, /*primary=*/true);
    m_pLayout->GetXTickLabelRect(p, baseline, /*primary=*/true, angle);
    out += CVMLHelper::CreateLine(tick, 1, "black", CVMLHelper::lsSolid, 100);
    // Level labels are centered on their tick; turned ones are right aligned, so that the end of
    // the text meets the tick.
    out += CreateUserText(labels[i], u"XPRIMESCALE", baseline, angle == 0 ? CVMLHelper::taCenter : CVMLHelper::taRight);
  }
  return out;
}

// Labels of horizontal lines are collected first and moved apart together, because lines with
// close values would otherwise print over each other. Labels of vertical lines are placed one by
// one without that step.
std::string CScatterplotProxy::CreateRefLineLabels() {
  std::string out;
  std::vector<double> values;
  std::vector<Corvanta::Rect<int>> baselines;
  // This is only a first guess at the size, since one line may resolve to more than one value.
  values.reserve(m_vYRefLines.size());
  baselines.reserve(m_vYRefLines.size());
  for (const CRefLineData& line : m_vYRefLines)
    for (const auto& resolved : line.resolvedValues) {
      values.push_back(resolved.first);
      baselines.emplace_back();
      m_pLayout->GetYTickLabelRect(GetYPercentile(resolved.first), baselines.back(), /*primary=*/false);
    }
  if (!values.empty()) {
    // Label positions are chart coordinates, so the data area's bottom edge bounds them.
    Corvanta::Rect<int> data;
    m_pLayout->GetDataRect(data);
    CNudgeYTickLabelPos nudge(data.bottom, m_pLayout->GetFontSize(u"YSECSCALE"),
                              groundwork::FromUtf8(m_sFontName).c_str());
    // Moves the baselines in place. The loop below relies on each of them staying at the index
    // where it was added.
    nudge.Nudge(values, baselines);
  }
  // The index k runs over the same nested loops that filled the baselines; a filter added to one
  // loop must be added to the other.
  std::size_t k = 0;
  for (const CRefLineData& line : m_vYRefLines)
    for (const auto& resolved : line.resolvedValues)
      out += CreateUserText(resolved.second, u"YSECSCALE", baselines[k++], CVMLHelper::taLeft);

  const int angle = GetXScaleTickLabelAngle(false);
  for (const CRefLineData& line : m_vXRefLines)
    for (const auto& resolved : line.resolvedValues) {
      Corvanta::Rect<int> baseline;
      m_pLayout->GetXTickLabelRect(GetXPercentile(resolved.first), baseline, /*primary=*/false, angle);
      out += CreateUserText(resolved.second, u"XSECSCALE", baseline,
                            angle == 0 ? CVMLHelper::taCenter : CVMLHelper::taLeft);
    }
  return out;
}

// The frame is sized for one entry more than there are series, which leaves room for the title.
// The group it opens is closed by the last line added here.
std::string CScatterplotProxy::CreateLegend() {
  std::string out = CreateLegendFrame(static_cast<int>(m_vSeries.size()) + 1);
  // Each column in use repeats the title. With two series and three possible columns, only two
  // titles are written.
  const int columns = std::min(static_cast<int>(m_vSeries.size()), m_pLayout->GetLegendColumnCount());
  for (int c = 0; c < columns; ++c) {
    Corvanta::Rect<int> title;
    m_pLayout->GetLegendTitleRect(c, title);
    out += CreateUserText(m_sLegendTitle, u"XSECSCALE", title, CVMLHelper::taLeft);
  }
  for (std::size_t i = 0; i < m_vSeries.size(); ++i) {
    const CSeriesData& series = m_vSeries[i];
    const int index = static_cast<int>(i);
    Corvanta::Rect<int> cell, text;
    m_pLayout->GetLegendSymbolRect(index, cell);
    // The fallbacks depend on the series index just as in CreateDataDrawing, so that a legend
    // symbol matches its markers.
    const std::string type = series.symbol.empty() ? CVMLHelper::GetMarkerType(index) : series.symbol;
    const std::string color = series.color.empty() ? CVMLHelper::GetMarkerColor(index) : series.color;
    const std::string safeType = CVMLHelper::EscapeAttribute(type.c_str());
    const std::string safeColor = CVMLHelper::EscapeAttribute(color.c_str());
    // Takes the middle of the cell by whole-number division: edges 10 and 30 give 20.
    const int cx = cell.left + (cell.right - cell.left) / 2;
    const int cy = cell.top + (cell.bottom - cell.top) / 2;
    if (m_bConnectPoints)
      out += CVMLHelper::CreateLine(Corvanta::Rect<int>(cell.left + 5, cell.right - 5, cy, cy), 1, safeColor.c_str(),
                                    CVMLHelper::GetLineStyle(index), 50);
    out += CVMLHelper::CreateShape(cx, cy, safeType.c_str(), safeColor.c_str(), m_pLayout->ScaleLength(markerSize),
                                   nullptr);
    m_pLayout->GetLegendTextRect(index, text);
    out += CreateUserText(series.name, u"LEGEND", text, CVMLHelper::taLeft);
  }
  out += "</v:group>";
  return out;
}

// Fills resolvedValues and widens the axis limits by each value. It only appends, so
// GetDataFromSource empties the lists before calling it.
void CScatterplotProxy::ResolveRefLines(ERefLineDirection direction, double& low, double& high) {
  for (CRefLineData& line : RefLines(direction)) {
    if (line.type == 0) {
      const double v =
          direction == rldX ? ConvertXValue(line.value.c_str(), nullptr) : ConvertYValue(line.value.c_str(), nullptr);
      line.resolvedValues.emplace_back(v, line.label);
      Widen(v, low, high);
      continue;
    }
    // A line over a data-source field resolves to nothing without a source.
    if (!m_dataSrc.Get()) continue;
    CRefLineList pairs;
    m_dataSrc.Get()->GetRefLineData("", line.label.c_str(), line.value.c_str(), pairs);
    for (const auto& [label, valueText] : pairs) {
      bool ok = false;
      const double v =
          direction == rldX ? ConvertXValue(valueText.c_str(), &ok) : ConvertYValue(valueText.c_str(), &ok);
      // An entry that does not read is skipped; kept as 0 it would draw a false line and could
      // stretch the axis down to zero.
      if (!ok) continue;
      line.resolvedValues.emplace_back(v, label);
      Widen(v, low, high);
    }
  }
}

// Collects all values of both axes before scaling either, because the limits have to cover points,
// calculated lines and reference lines alike.
void CScatterplotProxy::GetDataFromSource() {
  constexpr double kMax = std::numeric_limits<double>::max();
  // A fixed range is a starting point, not a clip: with 0 to 10 fixed, a value of 12 still passes
  // 0 to 12 on to the scaling. Without one, the reversed extremes mark the axis as empty.
  double xLow = m_bFixedXRange ? m_dFixedXMin : kMax, xHigh = m_bFixedXRange ? m_dFixedXMax : -kMax;
  double yLow = m_bFixedYRange ? m_dFixedYMin : kMax, yHigh = m_bFixedYRange ? m_dFixedYMax : -kMax;

  // A second drawing starts afresh instead of listing every value twice.
  m_vSeriesPoints.clear();
  m_vXTickValues.clear();
  m_vYTickValues.clear();
  for (std::vector<CRefLineData>* lines : {&m_vXRefLines, &m_vYRefLines})
    for (CRefLineData& line : *lines) line.resolvedValues.clear();

  if (m_dataSrc.Get()) {
    m_vSeriesPoints.reserve(m_vSeries.size());
    for (const CSeriesData& series : m_vSeries) {
      std::vector<IXYDataSrc::CXYData> points;
      m_dataSrc.Get()->GetSeriesData(m_sDataSource.c_str(), series.xvariable.c_str(), series.yvariable.c_str(),
                                     series.label.c_str(), points);
      for (const IXYDataSrc::CXYData& point : points) {
        Widen(point.m_dX, xLow, xHigh);
        Widen(point.m_dY, yLow, yHigh);
      }
      // A series without points still gets its empty list, which keeps list i belonging to series
      // i.
      m_vSeriesPoints.push_back(std::move(points));
    }
  }

  for (const CCalcLineData& line : m_vCalcLines)
    for (const auto& [xText, yText] : line.points) {
      if (xText.empty() || yText.empty()) continue;
      Widen(ConvertXValue(xText.c_str(), nullptr), xLow, xHigh);
      Widen(ConvertYValue(yText.c_str(), nullptr), yLow, yHigh);
    }

  ResolveRefLines(rldX, xLow, xHigh);
  ResolveRefLines(rldY, yLow, yHigh);

  // Scaling comes last, since it fixes the limits on which every percentage in the drawing is
  // based.
  ScaleAxis(xLow, xHigh, m_bPlotDateOnX, m_dXMin, m_dXMax, m_vXTickValues);
  ScaleAxis(yLow, yHigh, m_bPlotDateOnY, m_dYMin, m_dYMax, m_vYTickValues);
}

void CScatterplotProxy::OnGraphCreate(bool design) {
  if (design) return;
  // Must come before the layout calls below: tick values and resolved reference lines supply the
  // texts they pass on.
  GetDataFromSource();

  const bool wanted = m_vSeries.size() > 1 || m_bForceLegend;
  const bool below = GetShowLegendBelowGraph();
  // A right-hand legend brings MARGIN1 with it. MARGIN2 appears only when neither that legend nor
  // a horizontal reference line is there: one series, no forced legend and no such line shows
  // MARGIN2 alone of these three.
  const bool right = wanted && !below;
  m_pLayout->SetRegionVisible(u"LEGEND", right);
  m_pLayout->SetRegionVisible(u"MARGIN1", right);
  m_pLayout->SetRegionVisible(u"MARGIN2", !right && m_vYRefLines.empty());
  m_pLayout->SetRegionVisible(u"WIDELEGEND", wanted && below);
  m_pLayout->SetRegionVisible(u"XSECSCALE", !m_vXRefLines.empty());
  m_pLayout->SetRegionVisible(u"YSECSCALE", !m_vYRefLines.empty());
  m_pLayout->SetRegionVisible(u"BAREXTRALABEL", /*visible=*/false);

  std::vector<std::u16string> yLabels, xLabels, ySecLabels, xSecLabels, legend;
  FormatTickLabelsW(m_vYTickValues, yLabels, m_bPlotDateOnY);
  FormatTickLabelsW(m_vXTickValues, xLabels, m_bPlotDateOnX);
  for (const CRefLineData& line : m_vYRefLines)
    for (const auto& resolved : line.resolvedValues) ySecLabels.push_back(groundwork::FromUtf8(resolved.second));
  for (const CRefLineData& line : m_vXRefLines)
    for (const auto& resolved : line.resolvedValues) xSecLabels.push_back(groundwork::FromUtf8(resolved.second));
  // The title goes first and the series names follow, the same count of entries for which
  // CreateLegend asks its frame.
  legend.push_back(groundwork::FromUtf8(m_sLegendTitle));
  for (const CSeriesData& series : m_vSeries) legend.push_back(groundwork::FromUtf8(series.name));

  const std::u16string font = groundwork::FromUtf8(m_sFontName);
  m_pLayout->SetYScale(/*primary=*/true, font.c_str(), yLabels, /*ticks=*/true);
  // The angle is the one CreateScales asks for again when it draws, so the layout and the labels
  // agree.
  m_pLayout->SetXScale(/*primary=*/true, font.c_str(), xLabels, GetXScaleTickLabelAngle(true), /*ticks=*/true);
  m_pLayout->SetYScale(/*primary=*/false, font.c_str(), ySecLabels, /*ticks=*/false);
  m_pLayout->SetXScale(/*primary=*/false, font.c_str(), xSecLabels, GetXScaleTickLabelAngle(false), /*ticks=*/false);
  m_pLayout->SetLegend(below, font.c_str(), legend);
}
