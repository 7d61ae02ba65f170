/*
 * Two HTML task panes turn script calls from their pages into calls on the metrics view, and the
 * display pane also sends the current state into its page. Each dispatch table pairs a script name
 * with a method. Once the display page has loaded, the Fill methods read the metric XML and the
 * document's property map and hand rows to page functions through Call. Clicks come back to the
 * handlers, which change the XML or a display value and have the view redraw its graph. Where the
 * page's own lists may be out of date, the pane is reloaded, which fills them again.
 */
#include "lv/metricsview/MetricsTaskPanes.h"

#include <libxml/tree.h>

#include "core/document/DataStorage.h"
#include "core/metrics/MetricDocument.h"
#include "core/metrics/MetricXml.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/LvStrings.h"
#include "lv/metricsview/MetricCells.h"
#include "lv/metricsview/MetricsView.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "lv/viewbase/ViewServices.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"

namespace {

// Holds a boolean in the form Automation expects, where true is VARIANT_TRUE (-1) and not 1. A
// VT_BOOL owns no memory, so nothing has to be cleared afterwards.
struct SBoolVariant {
  VARIANT v;
  explicit SBoolVariant(bool value) {
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  }
};

std::u16string Attribute(_xmlNode* node, const char* name) { return groundwork::FromUtf8(GetNodeAttrib(node, name)); }

// The metric XML as stored, parsed afresh.
groundwork::XmlDocHandle ParseStored(TMetricsView* view) {
  // Without a view, a metric document or its storage the handle is empty. The tree belongs to the
  // caller and is separate from the view's cached parse, so edits to its nodes have no effect
  // until the text is stored through the view.
  CMetricDocument* metrics = view ? view->GetMetricDocument() : nullptr;
  const CDataStorage* storage = metrics ? metrics->GetMetricsXML() : nullptr;
  return groundwork::XmlDocHandle(storage ? ParseXML(storage->GetUTF8(), -1) : nullptr);
}

CPropertyMap* DisplayMap(TMetricsView* view) {
  CMetricDocument* metrics = view ? view->GetMetricDocument() : nullptr;
  return metrics ? metrics->GetPropertyMap() : nullptr;
}

// Builds the property map key from the short key a page handler receives: "Goal" becomes
// kDisplayPrefix followed by "Goal".
std::u16string DisplayKey(const std::u16string& suffix) { return metricsview::kDisplayPrefix + suffix; }

}  // namespace

// --- Y Metrics Tasks ----------------------------------------------------------------------

const CDispatchEntry<CMetricsTaskPane>* CMetricsTaskPane::DispatchTable() {
  using P = CMetricsTaskPane;
  // The strings are the names published to script, so a method can be renamed in C++ as long as
  // its string stays. DispEnd closes the table, so new entries go above it.
  static const CDispatchEntry<P> table[] = {
      DispEntry<&P::ManageMetrics>(u"ManageMetrics"),
      DispEntry<&P::ManageMilestones>(u"ManageMilestones"),
      DispEntry<&P::DisplayOptions>(u"DisplayOptions"),
      DispEntry<&P::ManageRows>(u"ManageRows"),
      DispEntry<&P::ManageCols>(u"ManageCols"),
      DispEntry<&P::showHelp>(u"showHelp"),
      DispEnd<P>(),
  };
  return table;
}

void CMetricsTaskPane::GetInfo(TaskPaneInfo* info) {
  if (!info) return;
  FillPaneInfo(info, LoadLvString(IDS_METRICS_PANE_TITLE).c_str(), kMetricsTasksPaneId, tpfPageByLocation);
}

void CMetricsTaskPane::GetPage(char* page) { WritePanePage(page, "metrics_tasks.htm"); }

void CMetricsTaskPane::OnDocumentComplete(IHTMLDocument2* document) { FillPaneHelpText(document, m_helpViewModel); }

// This and the four commands below forward to the view and do nothing when the pane was built
// without one.
void CMetricsTaskPane::ManageMetrics() {
  if (m_view) m_view->OnMetricsClick();
}
void CMetricsTaskPane::ManageMilestones() {
  if (m_view) m_view->OnMilestonesClick();
}
void CMetricsTaskPane::DisplayOptions() {
  if (m_view) m_view->ShowDisplayOptions();
}
void CMetricsTaskPane::ManageRows() {
  if (m_view) m_view->AddRowAtEnd();
}
void CMetricsTaskPane::ManageCols() {
  if (m_view) m_view->AddColumnAtEnd();
}
void CMetricsTaskPane::showHelp() { RunPaneHelp(m_helpViewModel); }

// --- Display ------------------------------------------------------------------------------

const CDispatchEntry<CMetricsDisplayOptionsTaskPane>* CMetricsDisplayOptionsTaskPane::DispatchTable() {
  using P = CMetricsDisplayOptionsTaskPane;
  // DispEntry takes the method as a template argument, so handlers with different parameters, such
  // as onVariableClicked with a string and a bool, can share one table.
  static const CDispatchEntry<P> table[] = {
      DispEntry<&P::ManageMetrics>(u"ManageMetrics"),
      DispEntry<&P::ManageMilestones>(u"ManageMilestones"),
      DispEntry<&P::onMetricChange>(u"onMetricChange"),
      DispEntry<&P::onVariableClicked>(u"onVariableClicked"),
      DispEntry<&P::onStandardClicked>(u"onStandardClicked"),
      DispEntry<&P::onMilestoneClicked>(u"onMilestoneClicked"),
      DispEntry<&P::setMilestoneLabelAngle>(u"setMilestoneLabelAngle"),
      DispEntry<&P::onSelectAllMilestonesClicked>(u"onSelectAllMilestonesClicked"),
      DispEntry<&P::onClearAllMilestonesClicked>(u"onClearAllMilestonesClicked"),
      DispEntry<&P::showHelp>(u"showHelp"),
      DispEnd<P>(),
  };
  return table;
}

void CMetricsDisplayOptionsTaskPane::GetInfo(TaskPaneInfo* info) {
  if (info) FillPaneInfo(info, LoadLvString(IDS_METRICS_DISPLAY_PANE_TITLE).c_str(), kMetricsDisplayPaneId);
}

void CMetricsDisplayOptionsTaskPane::GetPage(char* page) { WritePanePage(page, "metrics_display_options.htm"); }

void CMetricsDisplayOptionsTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  // Must be set before the Fill methods run, because Call sends nothing while m_document is null.
  m_document = document;
  FillMetrics();
  FillMilestones();
  FillStandards();
  FillVariables();
  FillPaneHelpText(document, m_helpViewModel);
}

// The variants stay the caller's, who keeps them alive during the call. Null is passed on for an
// argument the page function does not take.
void CMetricsDisplayOptionsTaskPane::Call(const char16_t* function, VARIANT* first, VARIANT* second, VARIANT* third) {
  if (m_document) HtmlExecScript(m_document.get(), function, nullptr, first, second, third);
}

void CMetricsDisplayOptionsTaskPane::FillMetrics() {
  // The nodes in the loop point into this tree, so the handle has to outlive the loop.
  groundwork::XmlDocHandle doc = ParseStored(m_view);
  for (_xmlNode* metric : metricsview::MetricNodes(doc.get(), "/metrics/metric")) {
    webtext::ScopedVariant id(Attribute(metric, "id").c_str()), name(Attribute(metric, "name").c_str());
    // Only the exact text "true" counts as selected; "1" or "TRUE" gives false.
    SBoolVariant selected(GetNodeAttrib(metric, "selected") == "true");
    Call(u"AddMetric", &id.v, &name.v, &selected.v);
  }
}

void CMetricsDisplayOptionsTaskPane::FillMilestones() {
  groundwork::XmlDocHandle doc = ParseStored(m_view);
  for (_xmlNode* milestone : metricsview::MetricNodes(doc.get(), metricxml::kMilestones)) {
    const std::u16string text = Attribute(milestone, "name");
    // The name is sent twice, as the text and as the key, because onMilestoneClicked looks
    // milestones up by name.
    webtext::ScopedVariant name(text.c_str()), key(text.c_str());
    SBoolVariant displayed(GetNodeAttrib(milestone, "display") == "true");
    Call(u"AddMilestone", &name.v, &key.v, &displayed.v);
  }
  // The angle lives in the property map, not in the milestone XML, and is 0 when none is stored.
  // It travels as decimal text, so 45 is sent as "45".
  const int angle = metricsview::ReadDisplayValue(DisplayMap(m_view), metricsview::kMilestoneAngleKey, 0);
  webtext::ScopedVariant text(groundwork::BaseIntToStr(angle, 10).c_str());
  Call(u"SetMilestoneLabelAngle", &text.v);
}

void CMetricsDisplayOptionsTaskPane::FillStandards() {
  const CPropertyMap* map = DisplayMap(m_view);
  struct SLine {
    const char16_t* key;
    bool on;
  };
  // The order matters, since lines[i] is paired with the i-th static measurement of the XML. With
  // two such rows the page gets Baseline and Goal, and a fourth row would be ignored. A line with
  // no stored value counts as on.
  const SLine lines[] = {
      {u"Baseline", metricsview::ReadDisplayValue(map, metricsview::kBaselineKey, 1) != 0},
      {u"Goal", metricsview::ReadDisplayValue(map, metricsview::kGoalKey, 1) != 0},
      {u"StretchGoal", metricsview::ReadDisplayValue(map, metricsview::kStretchGoalKey, 1) != 0},
  };
  groundwork::XmlDocHandle doc = ParseStored(m_view);
  const std::vector<_xmlNode*> rows = metricsview::MetricNodes(doc.get(), metricxml::kStaticMeasurements);
  for (std::size_t i = 0; i < 3 && i < rows.size(); ++i) {
    webtext::ScopedVariant key(lines[i].key), name(Attribute(rows[i], "name").c_str());
    SBoolVariant displayed(lines[i].on);
    Call(u"AddStandard", &key.v, &name.v, &displayed.v);
  }
}

void CMetricsDisplayOptionsTaskPane::FillVariables() {
  const CPropertyMap* map = DisplayMap(m_view);
  groundwork::XmlDocHandle doc = ParseStored(m_view);
  for (_xmlNode* variable : metricsview::MetricNodes(doc.get(), metricxml::kVariables)) {
    const std::string variableId = GetNodeAttrib(variable, "id");
    const std::u16string key = metricsview::VariableDisplayKey(variableId);
    webtext::ScopedVariant id(groundwork::FromUtf8(variableId).c_str()), name(Attribute(variable, "name").c_str());
    SBoolVariant displayed(metricsview::ReadDisplayValue(map, key.c_str(), 1) != 0);
    Call(u"AddVariable", &id.v, &name.v, &displayed.v);
  }
}

void CMetricsDisplayOptionsTaskPane::RefreshIfChanged() {
  if (!m_refreshPending) return;
  // Cleared before the reload, so that one change of metric leads to one reload even if a command
  // update comes in meanwhile.
  m_refreshPending = false;
  RefreshMetricsPane();
}

void CMetricsDisplayOptionsTaskPane::RefreshMetricsPane() {
  if (auto* panes = TaskPanes()) panes->ShowPane(this, spReload);
}

void CMetricsDisplayOptionsTaskPane::ManageMetrics() {
  if (m_view) m_view->OnMetricsClick();
}
void CMetricsDisplayOptionsTaskPane::ManageMilestones() {
  if (m_view) m_view->OnMilestonesClick();
}

// The page is reloaded later, from the view's command update, not from within its call.
void CMetricsDisplayOptionsTaskPane::onMetricChange(const std::u16string& id) {
  if (!m_view) return;
  m_view->SelectMetric(groundwork::ToUtf8(id));
  // SelectMetric renews the table, the graph and the variables menu but not the metric list held
  // by the command router, so that is done here.
  m_view->UpdateMetricList();
  m_refreshPending = true;
}

// The page sends the new state and it is written as it comes, whereas onStandardClicked gets no
// state and has to flip the stored one.
void CMetricsDisplayOptionsTaskPane::onVariableClicked(const std::u16string& id, bool state) {
  if (!m_view) return;
  const std::u16string key = DisplayKey(id);
  metricsview::WriteDisplayValue(DisplayMap(m_view), key.c_str(), state ? 1 : 0);
  m_view->UpdateVariablesMenu();
  m_view->UpdateGraph();
}

void CMetricsDisplayOptionsTaskPane::onStandardClicked(const std::u16string& key) {
  if (!m_view) return;
  const std::u16string fullKey = DisplayKey(key);
  CPropertyMap* map = DisplayMap(m_view);
  // An absent value reads as 1, so the first click on a line that was never switched writes 0 and
  // the second writes 1.
  const bool on = metricsview::ReadDisplayValue(map, fullKey.c_str(), 1) != 0;
  metricsview::WriteDisplayValue(map, fullKey.c_str(), on ? 0 : 1);
  m_view->ReadReferenceLineSettings();
  m_view->UpdateGraph();
}

void CMetricsDisplayOptionsTaskPane::onMilestoneClicked(const std::u16string& name) {
  if (!m_view) return;
  groundwork::XmlDocHandle doc = ParseStored(m_view);
  // When the stored XML does not parse, leaving here keeps it as it is.
  if (!doc) return;
  const std::string wanted = groundwork::ToUtf8(name);
  // Each milestone of that name flips its own state, so two namesakes with "true" and "false" end
  // up as "false" and "true". A display value other than "true" counts as off and becomes "true".
  for (_xmlNode* milestone : metricsview::MetricNodes(doc.get(), metricxml::kMilestones))
    if (GetNodeAttrib(milestone, "name") == wanted)
      SetNodeAttrib(milestone, "display", GetNodeAttrib(milestone, "display") == "true" ? "false" : "true");
  // Stored as text. The view's cached parse is not touched here; StoredMetricDoc sees that the
  // text differs and parses again.
  m_view->StoreMetricXml(GetXML(doc.get()));
  m_view->UpdateGraph();
}

void CMetricsDisplayOptionsTaskPane::setMilestoneLabelAngle(int angle) {
  if (m_view) m_view->SetMilestoneLabelAngle(angle);
}

void CMetricsDisplayOptionsTaskPane::SetAllMilestones(bool display) {
  if (!m_view) return;
  groundwork::XmlDocHandle doc = ParseStored(m_view);
  if (!doc) return;
  for (_xmlNode* milestone : metricsview::MetricNodes(doc.get(), metricxml::kMilestones))
    SetNodeAttrib(milestone, "display", display ? "true" : "false");
  m_view->StoreMetricXml(GetXML(doc.get()));
  m_view->UpdateGraph();
  // A single click leaves the page alone, but here many entries change at once, so the page is
  // reloaded to show their new states.
  RefreshMetricsPane();
}

void CMetricsDisplayOptionsTaskPane::onSelectAllMilestonesClicked() { SetAllMilestones(true); }
void CMetricsDisplayOptionsTaskPane::onClearAllMilestonesClicked() { SetAllMilestones(false); }
void CMetricsDisplayOptionsTaskPane::showHelp() { RunPaneHelp(m_helpViewModel); }
