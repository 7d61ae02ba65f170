// The chart of the metrics view: the scatterplot of the selected metric written into the
// page element "MetricGraph" (only when its hash changed), the Y variables submenu, and
// the display settings of the reference lines and the milestone labels.
#include <algorithm>

#include "core/charts/ScatterplotProxy.h"
#include "core/charts/VMLHelper.h"
#include "core/document/PropertyMap.h"
#include "core/metrics/MetricChartLines.h"
#include "core/metrics/MetricDocument.h"
#include "core/metrics/MetricXml.h"
#include "core/metrics/MetricsDataSrc.h"
#include "groundwork/DateUtil.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/LvStrings.h"
#include "lv/htmlview/Charts.h"
#include "lv/metricsview/MetricsView.h"
#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/WinTypes.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "platform/vcl/Menus.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"
#include "webtext/dom/DesignerTlb.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlControlType.h"
#include "webtext/dom/HtmlEvents.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/dom/PrefixedMarkupPatch.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"

using namespace vcl;

namespace {

// The id finds the element the chart is written into, and the hash attribute on that element
// records which markup it holds. UpdateGraph compares it with the hash of a fresh build, so the
// page itself remembers which chart it shows.
constexpr char16_t kGraphId[] = u"MetricGraph";
constexpr char16_t kGraphHash[] = u"clv:graph-hash";
// The order is baseline, goal, stretch goal. One index serves this array, m_showLines, the menu
// item arrays below and the first three static measurements in AddSeries, so a change of order has
// to be made in all of them.
constexpr const char16_t* kLineKeys[] = {metricsview::kBaselineKey, metricsview::kGoalKey,
                                         metricsview::kStretchGoalKey};

// Gives an empty string when there is no session service, the session is not available or it has
// no project; SetUpChart then leaves the project part off the title.
std::u16string ProjectName() {
  auto* session = servicehub::FindService<ISessionService>(servicehub::kSessionServiceGuid);
  const char16_t* name = session && session->IsAvailable() ? session->GetProject() : nullptr;
  return name ? name : u"";
}

struct SReferenceRow {
  std::string name;
  std::string id;
};

// The chart's fixed options and texts.
void SetUpChart(CScatterplotProxy& chart, const std::string& metricName, int labelAngle) {
  // The source is only named here; BuildChart attaches the object that supplies the data.
  chart.SetDataSource("CMetricsDataSrc");
  chart.SetForceLegend(true);
  chart.SetConnectPoints(true);
  chart.SetShowLegendBelowGraph(true);
  chart.SetXScaleTickLabelAngle(/*primary=*/false, labelAngle);
  chart.SetPlotDateOnX(true);
  chart.SetYAxisLabel(metricName.c_str());
  chart.SetXAxisLabel(groundwork::ToUtf8(LoadLvString(IDS_METRICS_DATE_AXIS)).c_str());
  // Without a project name the title is the metric's name alone, not "<name> for ".
  const std::u16string project = ProjectName();
  std::u16string title = groundwork::FromUtf8(metricName);
  if (!project.empty()) title += LoadLvString(IDS_METRICS_TITLE_FOR) + project;
  chart.SetTitle(groundwork::ToUtf8(title).c_str());
}

// Goes through the document's command target; a document that does not offer that interface keeps
// its selection.
void ClearBrowserSelection(IHTMLDocument2* document) {
  auto target = webtext::QueryAs<IOleCommandTarget>(document, IID_IOleCommandTarget);
  if (target) target->Exec(&CGID_MSHTML, IDM_CLEARSELECTION, 2, nullptr, nullptr);
}

}  // namespace

// A variable without a display key gets one, shown; the chart built then shows it.
void TMetricsView::WriteNewVariableKeys() {
  CPropertyMap* map = m_metrics ? m_metrics->GetPropertyMap() : nullptr;
  if (!map) return;
  // The shared pointer has to live through the loop, because the nodes that Variables returns
  // belong to this parse.
  const std::shared_ptr<_xmlDoc> doc = StoredMetricDoc();
  for (_xmlNode* variable : metricsview::Variables(doc.get())) {
    const std::u16string key = metricsview::VariableDisplayKey(GetNodeAttrib(variable, "id"));
    if (!map->Contains(key.c_str(), /*partial=*/false)) metricsview::WriteDisplayValue(map, key.c_str(), 1);
  }
}

// Series and reference lines, one series per displayed variable.
void TMetricsView::AddSeries(CScatterplotProxy& chart, _xmlDoc* doc) {
  CPropertyMap* map = m_metrics->GetPropertyMap();
  std::vector<SReferenceRow> rows;
  const std::vector<_xmlNode*> nodes = metricsview::StaticMeasurements(doc);
  // A fourth or later static measurement gets no line. The limit also keeps the index used on
  // m_showLines below within the three lines that have a setting.
  for (std::size_t i = 0; i < nodes.size() && i < 3; ++i)
    rows.push_back({GetNodeAttrib(nodes[i], "name"), GetNodeAttrib(nodes[i], "id")});
  CVMLHelper::Init();
  const std::vector<std::string>& colors = CVMLHelper::GetMarkerColors();
  const std::vector<CVMLHelper::ELineStyles>& styles = CVMLHelper::GetLineStyles();
  std::size_t series = 0;
  for (_xmlNode* variable : metricsview::Variables(doc)) {
    const std::string id = GetNodeAttrib(variable, "id");
    const std::u16string key = metricsview::VariableDisplayKey(id);
    bool shown = true;
    // A variable whose key is first written here is drawn in this build whether or not it has
    // data. One that already has a key is drawn only if its stored value is not 0 and the document
    // holds data for it.
    if (map && !map->Contains(key.c_str(), /*partial=*/false))
      metricsview::WriteDisplayValue(map, key.c_str(), 1);
    else
      shown = metricsview::ReadDisplayValue(map, key.c_str(), 1) != 0 && metricsview::VariableHasData(doc, id);
    if (!shown) continue;
    chart.AddSeries(
        {GetNodeAttrib(variable, "name"), id, groundwork::ToUtf8(LoadLvString(IDS_METRICS_DATE_AXIS)), "", "", ""});
    for (std::size_t line = 0; line < rows.size(); ++line) {
      if (!m_showLines[line]) continue;
      _xmlNode* item = metricsview::FindCell(doc, rows[line].id, id);
      // An empty goal is no goal: no line at 0.
      const std::string value = item ? GetNodeAttrib(item, "value") : std::string();
      // all_of is true for an empty string, so a missing cell, an empty value and a value of
      // blanks alone are all passed over by this one test.
      if (std::all_of(value.begin(), value.end(), [](char c) { return platform::IsAsciiSpace(c); })) continue;
      CScatterplotProxy::CRefLineData reference;
      reference.value = value;
      reference.label = rows[line].name;
      // The index counts displayed series, not variables, and wraps round: with five colours the
      // sixth displayed series, index 5, takes colour 0 again. If the second of three variables is
      // hidden, the third uses index 1. All reference lines of one variable share its colour and
      // style.
      if (!colors.empty()) reference.color = colors[series % colors.size()];
      if (!styles.empty()) reference.lineStyle = styles[series % styles.size()];
      chart.AddRefLine(CScatterplotProxy::rldY, reference);
    }
    ++series;
  }
}

// Needs m_metrics, which is used here and in AddSeries without a test; UpdateGraph returns early
// when it is null. The element serves only to give the chart its size, and nothing is written into
// it here.
std::string TMetricsView::BuildChart(IHTMLElement* graph) {
  ++m_chartBuilds;
  // The series, lines and milestones are read from the parse the source reads: nothing
  // writes to it while the chart is built.
  CMetricsDataSrc source;
  // The source is declared before the chart that points to it, so it is destroyed after the chart.
  // The raw doc pointer is borrowed from the source and must not be used beyond it.
  source.SetDocument(StoredMetricDoc());
  _xmlDoc* doc = source.Document();
  CScatterplotProxy chart;
  chart.SetDataSrc(&source);
  // Without a document, or without a selected metric, the metric name is empty and the chart is
  // still created. Without a document it has no series, reference lines or milestones.
  _xmlNode* metric = doc ? SimpleDoXPath(metricxml::kSelectedMetric, doc) : nullptr;
  const int angle = metricsview::ReadDisplayValue(m_metrics->GetPropertyMap(), metricsview::kMilestoneAngleKey, 0);
  SetUpChart(chart, metric ? GetNodeAttrib(metric, "name") : std::string(), angle);
  if (doc) {
    AddSeries(chart, doc);
    AddMilestoneLines(chart, doc);
  }
  if (!graph) return chart.CreateGraph(/*designMode=*/false, nullptr);
  CGraphSizeInfoByElement size(graph);
  return chart.CreateGraph(/*designMode=*/false, &size);
}

// Builds the chart on every call that has a metric document, since only the finished markup tells
// whether anything changed. What the hash saves is the writing into the page and the refresh of an
// open chart window. Callers therefore store their setting first and then call this.
void TMetricsView::UpdateGraph() {
  if (!m_metrics) return;
  platform::ComPtr<IHTMLElement> graph = PageElement(kGraphId);
  platform::ComPtr<IHTMLStyle> style;
  if (graph) graph->get_style(ComOut(style));
  if (!graph || !style) {
    BuildChart(nullptr);  // the keys of new variables are written all the same
    return;
  }
  std::string built = BuildChart(graph.get());
  const std::u16string hash = groundwork::HashUtf8AsUtf16(built);
  const std::u16string shownHash = GetHTMLNodeAttributeText(graph.get(), kGraphHash);
  // On equal hashes m_shownChart is left as it was. In a view that has not written a chart yet it
  // stays empty, so the first real change replaces the whole content instead of patching it.
  if (hash == shownHash) return;
  // A chart this view wrote last changes mostly in a few places: only those are parsed
  // again.
  const bool patched = !m_shownChart.empty() && shownHash == m_shownChartHash &&
                       webtext::PatchPrefixedMarkup(graph.get(), m_shownChart, built);
  // Patching compares against m_shownChart, so that text must be what the element holds now. If
  // the element's hash is not the one this view stored last, the kept text says nothing about the
  // page, and the content is replaced whole.
  if (!patched) graph->put_innerHTML(ATL::CComBSTR(groundwork::FromUtf8(built).c_str()));
  // The markup is moved away here, so its hash has to be taken, and the page written, before this
  // line. The kept text and its hash must change together, or the next call would patch from the
  // wrong base.
  m_shownChart = std::move(built);
  m_shownChartHash = hash;
  SetHTMLNodeAttribute(graph.get(), kGraphHash, hash.c_str());
  UpdateChartWindow(graph.get());
}

// The viewer is looked up by the element's id, the same key under which OnOpenChartInWindowClick
// registers it.
void TMetricsView::UpdateChartWindow(IHTMLElement* graph) {
  if (!graph) return;
  ATL::CComBSTR id, outer;
  graph->get_id(&id.m_str);
  const std::u16string key = webtext::BstrText(id);
  // The chart's markup is read only when a window shows it.
  if (!m_chartWindows.HasViewer(key)) return;
  graph->get_outerHTML(&outer.m_str);
  if (outer.m_str) ReplaceChartMarkup(m_chartWindows.GetViewerPage(key), key, webtext::BstrText(outer));
  m_chartWindows.RaiseViewer(key);
  m_chartWindows.ShowViewer(key);
}

// Each variable's item carries its index in the Variables list as its tag, and OnVariableItemClick
// uses that index on a list it reads anew. The menu therefore has to be rebuilt when variables are
// added, removed or reordered.
void TMetricsView::UpdateVariablesMenu() {
  miVariables->Clear();
  const std::shared_ptr<_xmlDoc> doc = StoredMetricDoc();
  const std::vector<_xmlNode*> variables = metricsview::Variables(doc.get());
  const CPropertyMap* map = m_metrics ? m_metrics->GetPropertyMap() : nullptr;
  const auto click = [this](TObject* sender) { OnVariableItemClick(sender); };
  for (std::size_t i = 0; i < variables.size(); ++i) {
    const std::u16string key = metricsview::VariableDisplayKey(GetNodeAttrib(variables[i], "id"));
    TMenuItem* item = AddItem(miVariables, u"", groundwork::FromUtf8(GetNodeAttrib(variables[i], "name")).c_str(),
                              static_cast<int>(i));
    item->SetChecked(metricsview::ReadDisplayValue(map, key.c_str(), 1) != 0);
    item->OnClick = click;
  }
  // The separator and the two commands come after the variables, so positions 0 to n - 1 of the
  // menu belong to the variables. OnVariableItemClick relies on this when it sets check marks by
  // position: with four variables, the separator is at position 4.
  AddItem(miVariables, u"", u"-", 0);
  AddItem(miVariables, u"", LoadLvString(IDS_METRICS_SELECT_ALL_VARIABLES).c_str(), kSelectAllVariables)->OnClick =
      click;
  AddItem(miVariables, u"", LoadLvString(IDS_METRICS_CLEAR_ALL_VARIABLES).c_str(), kClearAllVariables)->OnClick = click;
}

// Handles both a single variable and the two commands for all of them, which differ only in the
// tag. Without a property map there is nowhere to keep the choice, so nothing happens.
void TMetricsView::OnVariableItemClick(TObject* sender) {
  auto* clicked = dynamic_cast<TMenuItem*>(sender);
  CPropertyMap* map = m_metrics ? m_metrics->GetPropertyMap() : nullptr;
  if (!clicked || !map) return;
  const std::shared_ptr<_xmlDoc> doc = StoredMetricDoc();
  const std::vector<_xmlNode*> variables = metricsview::Variables(doc.get());
  const auto tag = static_cast<int>(clicked->Tag());
  const bool all = tag == kSelectAllVariables || tag == kClearAllVariables;
  // The document may have fewer variables now than when the menu was built, so an index tag is
  // checked against the current list.
  if (!all && (tag < 0 || static_cast<std::size_t>(tag) >= variables.size())) return;
  for (std::size_t i = 0; i < variables.size(); ++i) {
    if (!all && static_cast<int>(i) != tag) continue;
    const std::u16string key = metricsview::VariableDisplayKey(GetNodeAttrib(variables[i], "id"));
    // The commands set every variable to the same state, while a click on one variable reverses
    // its stored value: a stored 1 gives show = false and writes 0.
    const bool show = all ? tag == kSelectAllVariables : metricsview::ReadDisplayValue(map, key.c_str(), 1) == 0;
    metricsview::WriteDisplayValue(map, key.c_str(), show ? 1 : 0);
    if (i < static_cast<std::size_t>(miVariables->Count())) miVariables->Items(static_cast<int>(i))->SetChecked(show);
  }
  // The chart is rebuilt after the loop because BuildChart reads the keys from the property map.
  // Selecting all of ten variables thus costs one build, not ten.
  UpdateGraph();
  m_displayPane->RefreshMetricsPane();
}

void TMetricsView::UpdateReferenceLineCaptions() {
  const std::shared_ptr<_xmlDoc> doc = StoredMetricDoc();
  TMenuItem* items[] = {miViewStandardBaseline, miViewStandardGoal, miViewStandardStretchGoal};
  for (int line = 0; line < 3; ++line) {
    items[line]->SetCaption(groundwork::FromUtf8(metricsview::ReferenceRowName(doc.get(), line)));
    items[line]->SetChecked(m_showLines[line]);
  }
}

// Fills m_showLines from the stored keys before the menu is refreshed, because the check marks are
// taken from m_showLines and not from the property map.
void TMetricsView::ReadReferenceLineSettings() {
  const CPropertyMap* map = m_metrics ? m_metrics->GetPropertyMap() : nullptr;
  for (int line = 0; line < 3; ++line) m_showLines[line] = metricsview::ReadDisplayValue(map, kLineKeys[line], 1) != 0;
  UpdateReferenceLineCaptions();
}

// The angle is not kept in a member: BuildChart reads it back from the property map, so it must be
// stored before the chart is updated.
void TMetricsView::SetMilestoneLabelAngle(int angle) {
  if (!m_metrics) return;
  metricsview::WriteDisplayValue(m_metrics->GetPropertyMap(), metricsview::kMilestoneAngleKey, angle);
  UpdateGraph();
}

void TMetricsView::OnViewDisplaySettingsClick(TObject* sender) {
  auto* item = dynamic_cast<TMenuItem*>(sender);
  if (!item || !m_metrics || item->Tag() < kBaseline || item->Tag() > kStretchGoal) return;
  // The tag is used directly as the index into m_showLines and kLineKeys, which is why it is
  // checked against the first and last line above.
  const auto line = static_cast<int>(item->Tag());
  // The member is changed before UpdateGraph, for AddSeries decides by m_showLines which lines to
  // draw. The property map keeps the same choice for the next ReadReferenceLineSettings.
  m_showLines[line] = !m_showLines[line];
  metricsview::WriteDisplayValue(m_metrics->GetPropertyMap(), kLineKeys[line], m_showLines[line] ? 1 : 0);
  UpdateGraph();
  UpdateReferenceLineCaptions();
  m_displayPane->RefreshMetricsPane();
}

// Sets the check marks alone and so needs no document, unlike UpdateReferenceLineCaptions, which
// also reads the row names.
void TMetricsView::UpdateReferenceLineChecks() {
  TMenuItem* items[] = {miViewStandardBaseline, miViewStandardGoal, miViewStandardStretchGoal};
  for (int line = 0; line < 3; ++line) items[line]->SetChecked(m_showLines[line]);
}

// ---- The chart in the page -------------------------------------------------------------------

bool TMetricsView::IsEventOnGraph() {
  platform::ComPtr<IHTMLElement> element;
  if (auto document = Document()) GetElementFromLastEvent2(document.get(), ComOut(element));
  return NoteGraphAt(element.get());
}

// Climbs from the start element to the nearest DIV and tests that one only; it does not go on to
// DIVs further out. On success the element is kept in m_graphElement for OnOpenChartInWindowClick.
// On failure, also for a null start, an element noted earlier stays.
bool TMetricsView::NoteGraphAt(IHTMLElement* start) {
  platform::ComPtr<IHTMLElement> element(start);
  while (element && webtext::TagName(element.get()) != u"DIV") {
    platform::ComPtr<IHTMLElement> parent;
    element->get_parentElement(ComOut(parent));
    element = parent;
  }
  if (!element || GetHTMLNodeAttributeText(element.get(), u"clv:control") != u"graph") return false;
  m_graphElement = element;
  return true;
}

void TMetricsView::OnOpenChartInWindowClick() {
  if (!m_graphElement) return;
  ATL::CComBSTR id, outer;
  m_graphElement->get_id(&id.m_str);
  m_graphElement->get_outerHTML(&outer.m_str);
  const std::u16string key = webtext::BstrText(id);
  // A viewer already open under this id is only raised. Its markup is not replaced here, since
  // UpdateChartWindow does that whenever the chart changes.
  if (m_chartWindows.HasViewer(key)) {
    m_chartWindows.RaiseViewer(key);
  } else {
    auto* viewer = New<TGraphViewer>(this);
    // The manager has to accept the viewer before it gets its markup and is shown. One that is
    // refused is deleted at once instead of staying behind, unseen, with this view as its owner.
    if (viewer->SetGraphManager(&m_chartWindows, key)) {
      viewer->SetGraphHtml(webtext::BstrText(outer));
      viewer->Show();
    } else {
      delete viewer;
    }
  }
  // The noted element is used up, so another call does nothing until NoteGraphAt has found a chart
  // again.
  m_graphElement = nullptr;
}

void TMetricsView::DoDblClick() {
  if (IsEventOnGraph()) OnOpenChartInWindowClick();
}

// A click on the chart, or on something inside it, selects the content of the element around the
// chart. The control is sought upwards from the event's source, and a click on any other kind of
// control leaves the selection alone.
void TMetricsView::DoClick() {
  auto document = Document();
  platform::ComPtr<IHTMLElement> source = EventSource();
  if (!document || !source) return;
  CHtmlElemFindCLVControls find;
  IterateHtmlDocUp(source.get(), &find);
  platform::ComPtr<IHTMLElement> control;
  find.GetElement(ComOut(control), 0);
  if (!control || CheckSelectedControlType(control.get(), nullptr) != eSelChart) return;
  ClearBrowserSelection(document.get());
  platform::ComPtr<IHTMLElement> parent;
  control->get_parentElement(ComOut(parent));
  if (parent) SelectElementText(parent.get());
}

// Selects the whole table cell around the chart. The cell is found first, so a chart outside a
// table leaves the present selection as it is. The browser's selection and the table selection are
// both cleared before the new one is made; clearing afterwards could undo it.
void TMetricsView::OnSelectGraphClick() {
  platform::ComPtr<IHTMLElement> graph = PageElement(kGraphId);
  platform::ComPtr<IHTMLTableCell> cell;
  if (graph) GetEnclosingTableCell(graph.get(), ComOut(cell));
  auto cellElement = webtext::QueryAs<IHTMLElement>(cell.get(), IID_IHTMLElement);
  if (!cellElement) return;
  if (auto document = Document()) ClearBrowserSelection(document.get());
  if (ITableSelector* selector = TableSelector()) selector->ClearSelection();
  ClearTableSelection(cellElement.get());
  SelectElementText(cellElement.get());
}
