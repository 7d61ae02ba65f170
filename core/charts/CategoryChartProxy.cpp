/*
 * Holds what charts with one bar group per category share: the data source, the series names, the
 * colors and their options in markup. Data comes either from a source the caller keeps or from
 * records put into a source of the chart's own, and both are reached through m_dataSrc.
 * ReadSharedOptions takes in what SharedLeadingOptions and BarColorsOption write, so attribute
 * names and value texts have to change on both sides together.
 */
#include "core/charts/GraphCtrl.h"
#include "groundwork/DebugHelper.h"

CCategoryChartProxy::~CCategoryChartProxy() = default;

// The source stays the caller's and has to outlive its use here.
void CCategoryChartProxy::SetDataSrc(IBarDataSrc* source) { m_dataSrc.Borrow(source); }

void CCategoryChartProxy::SetData(const std::vector<IBarDataSrc::CBarData>& categories,
                                  const std::vector<std::string>& series) {
  for (const std::string& name : series) AddSeries(name.c_str());
  auto source = std::make_unique<CBarDataSrc>();
  source->SetData(categories);
  m_dataSrc.Own(std::move(source));
}

void CCategoryChartProxy::SetDataSource(const char* name) {
  if (name) m_sDataSource = name;
}

// A null name still takes a place as an empty one, so later series keep their index.
void CCategoryChartProxy::AddSeries(const char* name) { m_vsSeries.emplace_back(name ? name : ""); }

std::string CCategoryChartProxy::GetSeries(int index) const {
  if (index < 0 || index >= GetNumberOfSeries()) return std::string();
  return m_vsSeries[static_cast<std::size_t>(index)];
}

void CCategoryChartProxy::SetXLabel(const char* name) {
  if (name) m_sXLabel = name;
}

// Given colors repeat in turn: with three of them, series 4 takes index 1. The built-in colors
// serve when none are given, which also keeps the remainder from dividing by zero.
std::string CCategoryChartProxy::SeriesColor(std::size_t series) const {
  if (m_vsBarColors.empty()) return CVMLHelper::GetBarColor(static_cast<int>(series));
  return m_vsBarColors[series % m_vsBarColors.size()];
}

std::string CCategoryChartProxy::CreateDrawnSeriesLegend() {
  const std::size_t drawn = DrawnSeriesCount();
  if (drawn < 2) return std::string();
  std::vector<std::string> colors;
  for (std::size_t i = 0; i < m_vsSeries.size(); ++i) colors.push_back(SeriesColor(i));
  return CreateSeriesLegend(m_vsSeries, colors, drawn);
}

void CCategoryChartProxy::ReadSharedOptions(_xmlNode* group) {
  m_sDataSource = GetNodeAttrib(group, "data-source");
  m_sXLabel = GetNodeAttrib(group, "x-label");
  m_bUseCateVariable = GetNodeAttrib(group, "use-category-variable") == "true";
  m_vsBarColors = ReadColorList(GetNodeAttrib(group, "bar-colors"));
}

void CCategoryChartProxy::ReadSeriesMarkers(CDoXPath& xpath) {
  std::vector<_xmlNode*> nodes;
  xpath.DoXPath("/*/v:group/v:group/v:group[@clv:component='series']", nodes);
  for (_xmlNode* node : nodes) m_vsSeries.push_back(GetNodeAttrib(node, "data-value"));
}

std::string CCategoryChartProxy::SharedLeadingOptions() const {
  std::string out = OptionAttribute("clv:data-source", m_sDataSource);
  out += OptionAttribute("clv:x-label", m_sXLabel);
  out += OptionAttribute("clv:use-category-variable", m_bUseCateVariable ? "true" : "false");
  return out;
}

std::string CCategoryChartProxy::BarColorsOption() const {
  std::string colors;
  // Each color is followed by the separator, the last one too: red and blue become "red; blue; ".
  for (const std::string& color : m_vsBarColors) colors += color + "; ";
  return OptionAttribute("clv:bar-colors", colors);
}
