/*
 * Turns a list of dated tasks into the markup of a Gantt chart. LoadOptions and CreateMainOptions
 * read and write the settings as attributes, while GetDataFromSource fetches and sorts the tasks
 * and leaves the axis range, ticks and reference lines in members. OnGraphCreate runs that fetch
 * and passes the texts to the layout. The methods that emit lines, bars and labels work from the
 * same members, so they need the fetch to have run; GetXPercentile is their shared step from a
 * date to a horizontal position.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/charts/GraphCtrl.h"
#include "core/charts/GraphScale.h"
#include "core/charts/NudgeYTickLabelPos.h"
#include "groundwork/DateUtil.h"
#include "groundwork/DebugHelper.h"
#include "groundwork/MathUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

namespace {

// Indexed by the values of ELabelSortOrder, both when reading and when writing options, so the
// names must stay in the order of that enum.
const char* const kSortOrderNames[] = {"begin-date", "end-date", "as-appeared", "alphanumeric"};

// A date as a sort key: NaN comes first, so that the comparison stays a strict weak order.
double SortKey(double date) { return std::isnan(date) ? -std::numeric_limits<double>::infinity() : date; }

// Labels of the secondary scale: centred under an upright angle, else starting at the date.
CVMLHelper::ETextAlign SecondaryAlign(int angle) { return angle == 0 ? CVMLHelper::taCenter : CVMLHelper::taLeft; }

}  // namespace

CGanttChartProxy::~CGanttChartProxy() = default;

void CGanttChartProxy::SetDataSrc(IGanttDataSrc* source) { m_dataSrc.Borrow(source); }

void CGanttChartProxy::SetData(const std::vector<IGanttDataSrc::CGanttData>& tasks) {
  auto source = std::make_unique<CGanttDataSrc>();
  source->SetData(tasks);
  m_dataSrc.Own(std::move(source));
}

// If the text does not parse or has no group directly below the root element, the settings stay as
// they were. Once a group is found, its attributes overwrite the column names even when they are
// empty.
void CGanttChartProxy::LoadOptions(const char* xml) {
  groundwork::XmlDocHandle doc = ParseOptions(xml, 3258);
  if (!doc) return;
  CDoXPath xpath(doc.get(), nullptr);
  _xmlNode* group = xpath.DoXPath("/*/v:group");
  if (!group) return;
  m_sDataSource = GetNodeAttrib(group, "data-source");
  m_sBeginDate = GetNodeAttrib(group, "begin-date");
  m_sEndDate = GetNodeAttrib(group, "end-date");
  m_sLabel = GetNodeAttrib(group, "task-name");
  m_sProgress = GetNodeAttrib(group, "progress");
  m_sRefLineDataSource = GetNodeAttrib(group, "refline-data-source");
  m_sRefLineValue = GetNodeAttrib(group, "refline-value");
  m_sRefLineLabel = GetNodeAttrib(group, "refline-label");
  const std::string color = GetNodeAttrib(group, "bar-colors");
  // An empty colour keeps the current one, so the default bar colour survives options that do not
  // set it.
  if (!color.empty()) m_sBarColor = color;
  const std::string order = GetNodeAttrib(group, "task-sortorder");
  // A name that matches none of the four leaves the sort order unchanged.
  for (int i = 0; i < 4; ++i)
    if (order == kSortOrderNames[i]) m_eLabelSortOrder = static_cast<ELabelSortOrder>(i);
  // Any text other than "true" switches the today line off, so the member's initial true lasts
  // only until a group has been read.
  m_bShowToday = GetNodeAttrib(group, "show-today") == "true";
}

// Writes the same attribute names that LoadOptions reads. An option added in one of the two must
// be added in the other, or it is lost when a chart is regenerated from its stored options.
std::string CGanttChartProxy::CreateMainOptions() {
  std::string out;
  out += OptionAttribute("clv:data-source", m_sDataSource);
  out += OptionAttribute("clv:begin-date", m_sBeginDate);
  out += OptionAttribute("clv:end-date", m_sEndDate);
  out += OptionAttribute("clv:task-name", m_sLabel);
  out += OptionAttribute("clv:progress", m_sProgress);
  out += OptionAttribute("clv:refline-data-source", m_sRefLineDataSource);
  out += OptionAttribute("clv:refline-value", m_sRefLineValue);
  out += OptionAttribute("clv:refline-label", m_sRefLineLabel);
  const int order = static_cast<int>(m_eLabelSortOrder);
  // The enum can hold a value outside the table after a cast; the range check keeps such a value
  // from indexing past the four names.
  out += OptionAttribute("clv:task-sortorder", order >= 0 && order < 4 ? kSortOrderNames[order] : "");
  out += OptionAttribute("clv:show-today", m_bShowToday ? "true" : "false");
  out += OptionAttribute("clv:bar-colors", m_sBarColor);
  return out;
}

// Starts the date at 0 because GetDataFromSource ignores the returned flag and tests for a date
// above 0 instead.
bool CGanttChartProxy::RefLineDate(const std::string& value, double& date) {
  date = 0;
  return groundwork::ConvertStrToDate(groundwork::FromUtf8(value).c_str(), &date, LOCALE_USER_DEFAULT);
}

void CGanttChartProxy::GetDataFromSource() {
  // A second drawing starts afresh instead of listing every task and tick twice.
  m_vTasks.clear();
  m_vdTicks.clear();
  m_vRefLines.clear();
  // Reset before the early return below: with no source the axis has no length, and GetXPercentile
  // then gives 0 instead of positions from an earlier run.
  m_dAxisMin = m_dAxisMax = 0;
  if (!m_dataSrc.Get()) return;
  m_dataSrc.Get()->GetGanttData(m_sDataSource.c_str(), m_sBeginDate.c_str(), m_sEndDate.c_str(), m_sProgress.c_str(),
                                m_sLabel.c_str(), m_vTasks);

  // A stable sort over strict weak orders: equal keys keep the data order.
  using Task = IGanttDataSrc::CGanttData;
  switch (m_eLabelSortOrder) {
    case lsoBeginDate:
      std::stable_sort(m_vTasks.begin(), m_vTasks.end(),
                       [](const Task& a, const Task& b) { return SortKey(a.m_dBegin) < SortKey(b.m_dBegin); });
      break;
    case lsoEndDate:
      std::stable_sort(m_vTasks.begin(), m_vTasks.end(),
                       [](const Task& a, const Task& b) { return SortKey(a.m_dEnd) < SortKey(b.m_dEnd); });
      break;
    case lsoAlphanumeric: {
      // Each name is read once; the sort compares the prepared keys.
      std::vector<std::pair<groundwork::CompareStringKey, Task>> named;
      named.reserve(m_vTasks.size());
      // Moving the task in the same call that reads its label is fine: std::move is just a cast,
      // and the key is fully built before emplace_back constructs the pair from the task.
      for (Task& t : m_vTasks)
        named.emplace_back(groundwork::CompareStringKey(groundwork::FromUtf8(t.m_sLabel)), std::move(t));
      std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
        return groundwork::CompareStringKeys(a.first, b.first) < 0;
      });
      // The tasks were moved out but the vector kept its size, so each slot is simply assigned
      // again in sorted order.
      for (std::size_t i = 0; i < named.size(); ++i) m_vTasks[i] = std::move(named[i].second);
      break;
    }
    // The as-appeared order needs no sorting and ends up here.
    default: break;
  }

  bool any = m_bShowToday;
  // The high start value is the smallest positive double, not the most negative one. That suffices
  // because the task and reference dates admitted below are all above 0.
  double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::min();
  if (m_bShowToday) low = high = groundwork::GetCurrentDate();
  for (const Task& t : m_vTasks) {
    // Written as a negation so that NaN dates are skipped along with zero and negative ones. The
    // task still keeps its row and its label.
    if (!(t.m_dBegin > 0 && t.m_dEnd > 0)) continue;
    any = true;
    low = std::min(low, t.m_dBegin);
    // A task that begins and ends on the same date widens the range by one day, which leaves room
    // for the half-day bar that CreateDataRegionData gives it. With both dates at 45000, the range
    // reaches to at least 45001.
    high = std::max(high, IsDoubleEqual(t.m_dBegin, t.m_dEnd) ? t.m_dEnd + 1 : t.m_dEnd);
  }

  CRefLineList lines;
  m_dataSrc.Get()->GetRefLineData(m_sRefLineDataSource.c_str(), m_sRefLineLabel.c_str(), m_sRefLineValue.c_str(),
                                  lines);
  // One entry per fetched line, even when its text gives no date. Such a line does not widen the
  // range, and the drawing methods parse the text again and skip it if that fails.
  m_vRefLines.resize(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    double date = 0;
    RefLineDate(lines[i].second, date);
    if (date > 0) {
      any = true;
      low = std::min(low, date);
      high = std::max(high, date);
    }
    m_vRefLines[i].m_sValue = lines[i].second;
    m_vRefLines[i].m_sLabel = lines[i].first;
  }

  // Without any date the range would stay inverted: no time axis then.
  if (!any) {
    m_dAxisMin = m_dAxisMax = 0;
    return;
  }
  CalcDateAxisScale(low, high, m_dAxisMin, m_dAxisMax, m_vdTicks);
}

// Not clamped: on an axis from 45000 to 45020, the date 45005 gives 25 and 44995 gives -25. The
// negated test also catches NaN ends, so there is no division by zero.
double CGanttChartProxy::GetXPercentile(double date) const {
  if (!(m_dAxisMax > m_dAxisMin)) return 0;
  return (date - m_dAxisMin) * 100 / (m_dAxisMax - m_dAxisMin);
}

// Design mode returns before the fetch, so no data is read and the region visibility is not
// touched here.
void CGanttChartProxy::OnGraphCreate(bool design) {
  if (design) return;
  GetDataFromSource();

  m_pLayout->SetRegionVisible(u"LEGEND", /*visible=*/false);
  m_pLayout->SetRegionVisible(u"MARGIN1", /*visible=*/false);
  m_pLayout->SetRegionVisible(u"MARGIN2", /*visible=*/true);
  m_pLayout->SetRegionVisible(u"WIDELEGEND", /*visible=*/false);
  m_pLayout->SetRegionVisible(u"XSECSCALE", /*visible=*/true);
  m_pLayout->SetRegionVisible(u"YSECSCALE", /*visible=*/false);
  m_pLayout->SetRegionVisible(u"BAREXTRALABEL", /*visible=*/false);

  std::vector<std::u16string> ticks, refLabels, taskLabels;
  FormatTickLabelsW(m_vdTicks, ticks, /*dates=*/true);
  for (const CRefLineData& line : m_vRefLines) refLabels.push_back(groundwork::FromUtf8(line.m_sLabel));
  for (const IGanttDataSrc::CGanttData& t : m_vTasks) taskLabels.push_back(groundwork::FromUtf8(t.m_sLabel));
  const std::u16string font = groundwork::FromUtf8(m_sFontName);
  m_pLayout->SetXScale(/*primary=*/true, font.c_str(), ticks, GetXScaleTickLabelAngle(true), /*ticks=*/true);
  m_pLayout->SetXScale(/*primary=*/false, font.c_str(), refLabels, GetXScaleTickLabelAngle(false), /*ticks=*/false);
  m_pLayout->SetYScale(/*primary=*/true, font.c_str(), taskLabels, /*ticks=*/true);
}

// Reference and today lines are appended first and the task bars after them, so the bars come
// later in the markup.
std::string CGanttChartProxy::CreateDataRegionData() {
  std::string out;
  Corvanta::Rect<int> rect;
  for (const CRefLineData& line : m_vRefLines) {
    double date = 0;
    if (!RefLineDate(line.m_sValue, date)) continue;
    m_pLayout->GetDataVerticalLine(GetXPercentile(date), rect);
    out += CVMLHelper::CreateLine(rect, 1, "gray", CVMLHelper::lsSolid, 80);
  }
  if (!designMode && m_bShowToday) {
    m_pLayout->GetDataVerticalLine(GetXPercentile(groundwork::GetCurrentDate()), rect);
    out += CVMLHelper::CreateLine(rect, 1, "#ff4500", CVMLHelper::lsSolid, 80);
  }

  // With few tasks the plot is still divided into the minimum number of rows: 3 tasks share 8
  // rows, so their bars stay slim. CreateAdditionalData computes the same count; if the two
  // differed, the names would no longer line up with the bars.
  const int rows = std::max(m_iMinRows, static_cast<int>(m_vTasks.size()));
  const std::string fill = CVMLHelper::EscapeAttribute(m_sBarColor.c_str());
  for (std::size_t i = 0; i < m_vTasks.size(); ++i) {
    const IGanttDataSrc::CGanttData& t = m_vTasks[i];
    const double b = t.m_dBegin;
    const double e = IsDoubleEqual(b, t.m_dEnd) ? b + 0.5 : t.m_dEnd;
    const double x1 = GetXPercentile(b), x2 = GetXPercentile(e);
    // Progress above 1 counts as complete. A NaN passes through std::min unchanged, and the tests
    // below then draw the empty frame with no progress part.
    const double p = std::min(t.m_dProgress, 1.0);
    // Skips tasks with NaN dates, tasks that end before they begin or start left of the axis, and
    // all tasks while the axis has no length, since both positions are 0 then.
    if (!(x2 > x1 && x1 >= 0)) continue;
    const int row = static_cast<int>(i);
    // The pale frame spans the whole task and is left out at full progress, where the coloured bar
    // takes up the same span.
    if (!(p >= 1)) {
      m_pLayout->GetBarRect(x1, x2, row, rows, 0, 1, m_dBarGap, /*vertical=*/false, rect);
      out += CVMLHelper::CreateRect(rect, 1, "black", "#f0f0f0", nullptr);
    }
    if (p > 0) {
      // The coloured part grows from the left edge: a task from 20 to 60 percent with progress
      // 0.25 is filled from 20 to 30.
      m_pLayout->GetBarRect(x1, x1 + p * (x2 - x1), row, rows, 0, 1, m_dBarGap, /*vertical=*/false, rect);
      out += CVMLHelper::CreateRect(rect, 0, "black", fill.c_str(), nullptr);
    }
  }
  return out;
}

// The angle decides both the label's rectangle and its alignment, so it is read once and used for
// both.
std::string CGanttChartProxy::SecondaryLabel(const std::string& text, double date, const char16_t* region) {
  const int angle = GetXScaleTickLabelAngle(false);
  Corvanta::Rect<int> rect;
  m_pLayout->GetXTickLabelRect(GetXPercentile(date), rect, /*primary=*/false, angle);
  return CreateUserText(text, region, rect, SecondaryAlign(angle));
}

std::string CGanttChartProxy::CreateAdditionalData() {
  std::string out;
  Corvanta::Rect<int> rect;
  const int rows = std::max(m_iMinRows, static_cast<int>(m_vTasks.size()));
  for (std::size_t i = 0; i < m_vTasks.size(); ++i) {
    m_pLayout->GetCategoryLabelRect(static_cast<int>(i), rows, 0, 1, m_dBarGap, 0, /*xAxis=*/false, rect);
    out += CreateUserText(m_vTasks[i].m_sLabel, u"YPRIMESCALE", rect, CVMLHelper::taRight);
  }

  const int angle = GetXScaleTickLabelAngle(true);
  std::vector<std::string> labels;
  FormatTickLabels(m_vdTicks, labels, /*dates=*/true);
  // Pairs ticks and labels by index, which relies on FormatTickLabels giving one text per tick.
  for (std::size_t i = 0; i < m_vdTicks.size(); ++i) {
    const double at = GetXPercentile(m_vdTicks[i]);
    m_pLayout->GetXTickRect(at, rect, /*primary=*/true);
    out += CVMLHelper::CreateLine(rect, 1, "black", CVMLHelper::lsSolid, 100);
    m_pLayout->GetXTickLabelRect(at, rect, /*primary=*/true, angle);
    // A slanted label is right-aligned so that its end sits at the tick; an upright one is
    // centred.
    out += CreateUserText(labels[i], u"XPRIMESCALE", rect, angle != 0 ? CVMLHelper::taRight : CVMLHelper::taCenter);
  }

  for (const CRefLineData& line : m_vRefLines) {
    // The same test as in CreateDataRegionData, so a label appears just when its line is drawn.
    double date = 0;
    if (RefLineDate(line.m_sValue, date)) out += SecondaryLabel(line.m_sLabel, date, u"XSECSCALE");
  }
  if (!designMode && m_bShowToday) out += SecondaryLabel("Today", groundwork::GetCurrentDate(), u"XPRIMESCALE");
  return out;
}
