// The Value Stream Map Tasks pane.
#include "lv/vsmview/VsmTaskPanes.h"

#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "lv/viewbase/ToolCoach.h"
#include "lv/viewbase/ViewServices.h"
#include "lv/vsmview/VsmShapeDataTaskPane.h"
#include "lv/vsmview/VsmView.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

namespace {

// Both the restore in OnDocumentComplete and the store in setSectionDisplay use this name; the two
// must stay the same, or a section's stored state is not found again.
constexpr const char16_t* kInsertShapePaneName = u"VsmInsertShape";

}  // namespace

// Turns the pane name used by the page script into the pane's id by an exact, case-sensitive
// match: "layout" gives kVsmLayoutPaneId, while "Layout" or an empty name gives GUID_NULL. The
// result is a reference to a constant, not to a local copy.
const GUID& VsmPaneOfName(const std::u16string& name) {
  struct Entry {
    const char16_t* name;
    const GUID* id;
  };
  static const Entry kPanes[] = {{u"shape_data", &kVsmShapeDataPaneId},
                                 {u"map_data", &kVsmMapDataPaneId},
                                 {u"insert_shape", &kVsmInsertShapePaneId},
                                 {u"layout", &kVsmLayoutPaneId}};
  for (const Entry& entry : kPanes)
    if (name == entry.name) return *entry.id;
  return GUID_NULL;
}

// The quoted names are what the page's script calls, so renaming one means changing the page as
// well. The table is returned without a length; the DispEnd entry closes it and has to stay last.
const CDispatchEntry<CVsmMainTaskPane>* CVsmMainTaskPane::DispatchTable() {
  // Static, because the caller receives a pointer into the table after this function has returned.
  static const CDispatchEntry<CVsmMainTaskPane> table[] = {
      DispEntry<&CVsmMainTaskPane::showProperties>(u"showProperties"),
      DispEntry<&CVsmMainTaskPane::showCoach>(u"showCoach"),
      DispEntry<&CVsmMainTaskPane::showHelp>(u"showHelp"),
      DispEntry<&CVsmMainTaskPane::changePane>(u"changePane"),
      DispEntry<&CVsmMainTaskPane::customizeShapeDataPane>(u"customizeShapeDataPane"),
      DispEnd<CVsmMainTaskPane>(),
  };
  return table;
}

void CVsmMainTaskPane::GetInfo(TaskPaneInfo* info) { FillPaneInfo(info, u"Value Stream Map Tasks", kVsmTasksPaneId); }

void CVsmMainTaskPane::GetPage(char* page) { WritePanePage(page, "vsm_tasks.htm"); }

void CVsmMainTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  // Without a view the coach link is filled for a null document; the help text does not depend on
  // the view.
  FillPaneCoachLink(document, m_view ? m_view->GetDocument() : nullptr);
  FillPaneHelpText(document, m_help, u"helptext");
}

void CVsmMainTaskPane::showProperties() {
  if (m_view) m_view->ShowToolProperties();
}

void CVsmMainTaskPane::showCoach() {
  CDocument* document = m_view ? m_view->GetDocument() : nullptr;
  // The properties open only when the document reports no coach at all, not on other results. A
  // non-null document implies a non-null m_view, so the call needs no second test.
  if (document && OpenToolCoach(*document) == ECoachOpened::kNoCoach) m_view->ShowToolCoachProperties();
}

void CVsmMainTaskPane::showHelp() { RunPaneHelp(m_help); }

// An unknown name becomes GUID_NULL in VsmPaneOfName; when the lookup yields no pane, the current
// one simply stays.
void CVsmMainTaskPane::changePane(const std::u16string& name) {
  auto* panes = TaskPanes();
  if (ITaskPane* pane = panes ? panes->FindPaneByGuid(VsmPaneOfName(name)) : nullptr) panes->ShowPane(pane, spShow);
}

void CVsmMainTaskPane::customizeShapeDataPane() {
  auto* panes = TaskPanes();
  // The host holds the active view's panes: the one it finds is this view's.
  ITaskPane* pane = panes && m_view ? panes->FindPaneByGuid(kVsmShapeDataPaneId) : nullptr;
  // Also covers a null m_view, since the pane is looked up only when there is a view; the use of
  // m_view below relies on this.
  if (!pane) return;
  // The pane is shown before the dialog opens, because EditDisplay rebuilds the pane's standard
  // section on OK and then moves the focus to its first field.
  panes->ShowPane(pane, spShow);
  m_view->ShapeDataPane()->EditDisplay();
}

// ---- Insert Shapes & Connectors --------------------------------------------------------

const CDispatchEntry<CVsmInsertShapeTaskPane>* CVsmInsertShapeTaskPane::DispatchTable() {
  static const CDispatchEntry<CVsmInsertShapeTaskPane> table[] = {
      DispEntry<&CVsmInsertShapeTaskPane::insertShape>(u"insertShape"),
      DispEntry<&CVsmInsertShapeTaskPane::insertConnector>(u"insertConnector"),
      DispEntry<&CVsmInsertShapeTaskPane::showHelp>(u"showHelp"),
      DispEntry<&CVsmInsertShapeTaskPane::setSectionDisplay>(u"setSectionDisplay"),
      DispEnd<CVsmInsertShapeTaskPane>(),
  };
  return table;
}

void CVsmInsertShapeTaskPane::GetInfo(TaskPaneInfo* info) {
  FillPaneInfo(info, u"Insert Shapes & Connectors", kVsmInsertShapePaneId);
}

void CVsmInsertShapeTaskPane::GetPage(char* page) { WritePanePage(page, "vsm_insertshape.htm"); }

void CVsmInsertShapeTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  // Kept for SetSelected and ClearSelected, which reach the page's script through it and do
  // nothing until it is set.
  m_document = document;
  CDocument* owner = m_view ? m_view->GetDocument() : nullptr;
  // These section ids belong to the page; each gets back the state kept for it in the document.
  for (const char16_t* section : {u"shapes", u"connectors"})
    ApplySectionState(document, owner, kInsertShapePaneName, section);
  FillPaneHelpText(document, m_help, u"helptext");
}

void CVsmInsertShapeTaskPane::Reload() {
  auto* panes = TaskPanes();
  // A pane that is not the active one is left alone, so a reload never brings it to the front.
  if (panes && panes->GetActivePane() == this) panes->ShowPane(this, spReload);
}

void CVsmInsertShapeTaskPane::SetSelected(int code) {
  if (!m_document) return;
  webtext::ScopedVariant tool;
  // The type tag and the member written must agree: VT_I4 goes with lVal, a 32-bit signed integer.
  tool.v.vt = VT_I4;
  tool.v.lVal = code;
  HtmlExecScript(m_document, u"set_Selected", nullptr, &tool.v);
}

void CVsmInsertShapeTaskPane::ClearSelected() {
  if (m_document) HtmlExecScript(m_document, u"clear_Selected", nullptr);
}

void CVsmInsertShapeTaskPane::insertShape(int code) {
  if (!m_view) return;
  // The text box shares the page's shape list but has its own mouse mode, so its code must not
  // reach SetShapeMode. Every other code is passed on unchecked.
  if (code == kTextBoxTool)
    m_view->OnTextMode(nullptr);
  else
    m_view->SetShapeMode(code);
}

void CVsmInsertShapeTaskPane::insertConnector(int code) {
  if (m_view) m_view->SetLinkMode(code);
}

void CVsmInsertShapeTaskPane::showHelp() { RunPaneHelp(m_help); }

void CVsmInsertShapeTaskPane::setSectionDisplay(const std::u16string& section, const std::u16string& display) {
  StoreSectionState(m_view ? m_view->GetDocument() : nullptr, kInsertShapePaneName, section, display);
}

// ---- Layout ----------------------------------------------------------------------------

const CDispatchEntry<CVsmLayoutTaskPane>* CVsmLayoutTaskPane::DispatchTable() {
  static const CDispatchEntry<CVsmLayoutTaskPane> table[] = {
      DispEntry<&CVsmLayoutTaskPane::alignLayout>(u"alignLayout"),
      DispEntry<&CVsmLayoutTaskPane::spaceLayout>(u"spaceLayout"),
      DispEntry<&CVsmLayoutTaskPane::showHelp>(u"showHelp"),
      DispEnd<CVsmLayoutTaskPane>(),
  };
  return table;
}

void CVsmLayoutTaskPane::GetInfo(TaskPaneInfo* info) { FillPaneInfo(info, u"Layout", kVsmLayoutPaneId); }

void CVsmLayoutTaskPane::GetPage(char* page) { WritePanePage(page, "processmap_layout.htm"); }

void CVsmLayoutTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  m_document = document;
  FillPaneHelpText(document, m_help, u"helptext");
}

// A call made before the page has loaded is dropped, not remembered, so the state has to be sent
// again once the document is there. Aligning and spacing are switched independently.
void CVsmLayoutTaskPane::EnableLayoutCommands(bool alignEnabled, bool spacingEnabled) {
  if (!m_document) return;
  EnableLayoutPage(m_document.get(), alignEnabled, spacingEnabled);
}

void CVsmLayoutTaskPane::alignLayout(int kind) {
  if (m_view) m_view->AlignSelection(kind);
}

void CVsmLayoutTaskPane::spaceLayout(int kind) {
  if (m_view) m_view->SpaceSelection(kind);
}

void CVsmLayoutTaskPane::showHelp() { RunPaneHelp(m_help); }
