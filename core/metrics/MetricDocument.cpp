#include "core/metrics/MetricDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "core/charts/ScatterplotProxy.h"
#include "core/charts/VMLHelper.h"
#include "core/document/DataStorage.h"
#include "core/document/PropertyMap.h"
#include "core/metrics/MetricChartLines.h"
#include "core/metrics/MetricXml.h"
#include "core/metrics/MetricsDataSrc.h"
#include "groundwork/DateUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/WinTypes.h"

IMPLEMENT_PERSIST_CLASS(CMetricDocument, "4BC4C90D-3950-412B-A12B-14062A0E6BEA")
// clang-format off
BEGIN_PERSIST_MAP(CMetricDocument)
END_PERSIST_MAP()
// clang-format on

namespace {

constexpr char16_t kMetricsXml[] = u"METRICSXML";
constexpr char16_t kMetricsXslt[] = u"METRICSXSLT";

// Making the storages is part of making the document, not a change of the project.
void AddStorage(CDataStorages* storages, const char16_t* name) {
  auto* storage = new CDataStorage();
  storage->SetTrackChanges(false);
  storage->SetName(name);
  storage->SetDirty(false);
  storage->SetTrackChanges(true);
  if (!storages->Add(storage)) delete storage;
}

}  // namespace

CMetricDocument::CMetricDocument(CDocument* parent) : CDocument(parent) {
  AddStorage(GetStorages(), kMetricsXml);
  AddStorage(GetStorages(), kMetricsXslt);
}

CMetricDocument::~CMetricDocument() { CSubject<CDocument>::Notify(this, kNotifyDestroying, 0); }

CDataStorage* CMetricDocument::GetMetricsXML() const { return GetStorages()->FindStorage(kMetricsXml); }
CDataStorage* CMetricDocument::GetMetricsXSLT() const { return GetStorages()->FindStorage(kMetricsXslt); }

void CMetricDocument::GetData(std::string& out) const {
  const CDataStorage* stylesheet = GetMetricsXSLT();
  const CDataStorage* metrics = GetMetricsXML();
  if (!stylesheet || !metrics) return;
  out = DoRestrictedXSLT(stylesheet->GetUTF8(), metrics->GetUTF8());
  const std::size_t doctype = out.find("<!DOCTYPE");
  if (doctype != std::string::npos) {
    const std::size_t end = out.find('>', doctype);
    if (end != std::string::npos) out.erase(doctype, end - doctype + 1);
  }
  const std::size_t declaration = out.find("<?xml");
  const std::size_t lineEnd = out.find(">\n");
  if (declaration != std::string::npos && lineEnd != std::string::npos && lineEnd >= declaration)
    out.erase(declaration, lineEnd + 2 - declaration);
  out.insert(0, "\xEF\xBB\xBF");
}

std::string CMetricDocument::GetMarkupType(unsigned int) { return ".html"; }

unsigned int CMetricDocument::GetPartCount() { return 1; }

namespace {

constexpr char16_t kDisplayKey[] = u"\\Graph\\Display\\";
constexpr char16_t kMilestoneAngleKey[] = u"\\Graph\\Display\\MilestoneLabelAngle";

// A static measurement of the selected metric whose values are drawn as lines.
struct StaticSlot {
  std::string name;
  std::string id;
};

// Whether the variable's series is drawn. A variable without a display key is shown, and
// gets the key, so that later pages and the metrics view show it too.
bool IsShown(CPropertyMap* map, const std::string& variableId) {
  if (!map) return true;
  const std::u16string key = kDisplayKey + groundwork::FromUtf8(variableId);
  if (!map->Contains(key.c_str(), /*partial=*/false)) {
    map->SetValue(key.c_str(), groundwork::BaseIntToStr(1, 10).c_str());
    return true;
  }
  return groundwork::LeadingIntToInt(map->GetValue(key.c_str())) != 0;
}

int MilestoneLabelAngle(const CPropertyMap* map) {
  if (!map || !map->Contains(kMilestoneAngleKey, /*partial=*/false)) return 0;
  return groundwork::BaseStrToInt(map->GetValue(kMilestoneAngleKey), 0);
}

// The scatterplot of the selected metric over time, as chart markup: one series per shown
// variable with its baseline, goal and stretch-goal lines, and a line at each displayed
// milestone. milestones is the parsed metric XML.
std::string CreateMetricChart(const std::string& xml, _xmlDoc* milestones, CPropertyMap* map,
                              const std::u16string& projectName) {
  groundwork::XmlDocHandle doc(ParseXML(xml.c_str(), -1));
  CMetricsDataSrc source;
  source.SetData(xml);
  CScatterplotProxy chart;
  chart.SetDataSource("CMetricsDataSrc");
  chart.SetDataSrc(&source);
  chart.SetConnectPoints(true);
  chart.SetShowLegendBelowGraph(true);
  chart.SetXScaleTickLabelAngle(/*primary=*/false, MilestoneLabelAngle(map));
  chart.SetPlotDateOnX(true);

  _xmlNode* metric = doc ? SimpleDoXPath(metricxml::kSelectedMetric, doc.get()) : nullptr;
  const std::string metricName = metric ? GetNodeAttrib(metric, "name") : std::string();
  chart.SetYAxisLabel(metricName.c_str());
  chart.SetXAxisLabel("Date");
  const std::u16string title = groundwork::FromUtf8(metricName) + u" for " + projectName;
  chart.SetTitle(groundwork::ToUtf8(title).c_str());

  StaticSlot slots[3];
  std::vector<_xmlNode*> nodes;
  if (doc) SimpleDoXPath(metricxml::kStaticMeasurements, doc.get(), nodes);
  for (std::size_t i = 0; i < nodes.size() && i < 3; ++i)
    slots[i] = {GetNodeAttrib(nodes[i], "name"), GetNodeAttrib(nodes[i], "id")};

  // The lists are built on the writer's first use; the modulo needs them filled.
  CVMLHelper::Init();
  const std::vector<std::string>& colors = CVMLHelper::GetMarkerColors();
  const std::vector<CVMLHelper::ELineStyles>& styles = CVMLHelper::GetLineStyles();
  nodes.clear();
  if (doc) SimpleDoXPath(metricxml::kVariables, doc.get(), nodes);
  std::size_t shown = 0;
  for (_xmlNode* variable : nodes) {
    const std::string id = GetNodeAttrib(variable, "id");
    if (!IsShown(map, id)) continue;
    chart.AddSeries({GetNodeAttrib(variable, "name"), id, "Date", "", "", ""});
    for (const StaticSlot& slot : slots) {
      if (slot.id.empty()) continue;
      _xmlNode* item = SimpleDoXPath(metricxml::Cell(slot.id, id).c_str(), doc.get());
      const std::string value = item ? GetNodeAttrib(item, "value") : std::string();
      if (value.empty()) continue;
      CScatterplotProxy::CRefLineData line;
      line.value = value;
      line.label = slot.name;
      if (!colors.empty()) line.color = colors[shown % colors.size()];
      if (!styles.empty()) line.lineStyle = styles[shown % styles.size()];
      line.type = 0;
      chart.AddRefLine(CScatterplotProxy::rldY, line);
    }
    ++shown;
  }

  if (milestones) AddMilestoneLines(chart, milestones);
  return chart.CreateGraph(/*designMode=*/false, nullptr);
}

}  // namespace

namespace {

constexpr char kVmlUrn[] = "urn:schemas-microsoft-com:vml";

// Readies a placeholder to take the chart: its content goes, the chart's "v" prefix is
// bound on it unless the same binding is in scope, and a comment holding the marker
// stands where the chart will go. A placeholder in whose scope the chart's "clv" prefix is
// unbound, or that binds "v" to something else itself, cannot take the chart and stays as
// it is.
bool MarkPlaceholder(_xmlNode* node, const std::string& marker) {
  const xmlNs* clv = xmlSearchNs(node->doc, node, groundwork::ToXmlChar("clv"));
  if (!clv || !clv->href) return false;
  const xmlNs* v = xmlSearchNs(node->doc, node, groundwork::ToXmlChar("v"));
  if (!v || !v->href || std::string(groundwork::FromXmlChar(v->href)) != kVmlUrn) {
    for (const xmlNs* own = node->nsDef; own; own = own->next)
      if (own->prefix && std::string(groundwork::FromXmlChar(own->prefix)) == "v") return false;
    xmlNewNs(node, groundwork::ToXmlChar(kVmlUrn), groundwork::ToXmlChar("v"));
  }
  while (xmlNode* child = node->children) {
    xmlUnlinkNode(child);
    xmlFreeNode(child);
  }
  xmlAddChild(node, xmlNewDocComment(node->doc, groundwork::ToXmlChar(marker.c_str())));
  return true;
}

// Whether the chart text is a well-formed fragment, checked without building its tree.
bool IsWellFormedChart(const std::string& chart) {
  const std::string wrapped = "<chart>" + chart + "</chart>";
  xmlSAXHandler none{};
  return xmlSAXUserParseMemory(&none, nullptr, wrapped.data(), static_cast<int>(wrapped.size())) == 0;
}

// Puts the chart text in place of every marker comment of the written page.
std::string InsertCharts(const std::string& page, const std::string& marker, const std::string& chart) {
  const std::string comment = "<!--" + marker + "-->";
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = page.find(comment); at != std::string::npos; at = page.find(comment, from)) {
    out.append(page, from, at - from);
    out += chart;
    from = at + comment.size();
  }
  out.append(page, from, std::string::npos);
  return out;
}

}  // namespace

std::string CMetricDocument::GetMarkup(unsigned int) {
  const CDataStorage* stylesheet = GetMetricsXSLT();
  const CDataStorage* metrics = GetMetricsXML();
  if (!stylesheet || !metrics) return {};
  const std::string xml = metrics->GetUTF8();
  const std::string page = DoRestrictedXSLT(stylesheet->GetUTF8(), xml.c_str());
  groundwork::XmlDocHandle parsedMetrics(ParseXML(xml.c_str(), -1));
  groundwork::XmlDocHandle html(page.empty() ? nullptr : ParseXML(page.c_str(), -1));
  if (!html) return {};

  std::vector<_xmlNode*> nodes;
  DoXPath("//*[@contenteditable='true']", html.get(), nodes);
  for (_xmlNode* node : nodes) SetNodeAttrib(node, "contenteditable", "false");

  CPropertyMap* map = GetPropertyMap();
  const std::u16string projectName = GetParent() ? GetParent()->GetName() : u"";
  nodes.clear();
  DoXPath("//*[@clv:control='graph']", html.get(), nodes);
  // Every placeholder shows the same chart: the first build writes the missing display
  // keys as shown, so a second build would draw the same. It is built once, and it goes
  // into the written page as text, never into the page's tree: a tree of its many shapes
  // and lines would take ten times the text's memory, once per placeholder.
  const std::string marker = "chart-" + metricxml::NewId();
  std::string chart;
  bool marked = false;
  for (_xmlNode* placeholder : nodes) {
    if (chart.empty()) {
      chart = CreateMetricChart(xml, parsedMetrics.get(), map, projectName);
      if (!IsWellFormedChart(chart)) break;
    }
    if (MarkPlaceholder(placeholder, marker)) marked = true;
  }
  const std::string out = GetXML(html.get());
  return marked ? InsertCharts(out, marker, chart) : out;
}

void AddMilestoneLines(CScatterplotProxy& chart, _xmlDoc* doc) {
  std::vector<_xmlNode*> nodes;
  if (doc) SimpleDoXPath(metricxml::kMilestones, doc, nodes);
  for (_xmlNode* milestone : nodes) {
    if (GetNodeAttrib(milestone, "display") != "true") continue;
    const std::string date = GetNodeAttrib(milestone, "date");
    double when = 0;
    if (!groundwork::ConvertStrToDate(groundwork::FromUtf8(date).c_str(), &when, LOCALE_USER_DEFAULT) || when == 0)
      continue;
    CScatterplotProxy::CRefLineData line;
    line.value = date;
    line.label = GetNodeAttrib(milestone, "name");
    line.color = "black";
    chart.AddRefLine(CScatterplotProxy::rldX, line);
  }
}
