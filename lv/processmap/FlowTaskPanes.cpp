// The Process Map Tasks, Layout and Insert panes.

#include "lv/processmap/FlowTaskPanes.h"

#include "core/document/CustomHelp.h"
#include "core/processmap/FlowActivity.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/HtmlUtil.h"
#include "lv/LvStrings.h"
#include "lv/processmap/FlowView.h"
#include "lv/processmap/ProcessPanes.h"
#include "lv/viewbase/PaneGuids.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "lv/viewbase/ToolCoach.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/vcl/Forms.h"
#include "presenters/tools/TaskPaneViewModel.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

using platform::ComPtr;

namespace {

// Leaves the page as it is when it has no element with this id. The string is parsed as markup, so
// a caller with plain text has to escape it first.
void SetInnerHtml(IHTMLDocument2* document, const char16_t* id, const std::u16string& html) {
  IHTMLElement* element = nullptr;
  if (!document || !FindElementByID(id, document, &element) || !element) return;
  // The lookup hands back a counted reference; adopting it takes that reference over without
  // adding another, so it is released once on return.
  auto held = ComPtr<IHTMLElement>::Adopt(element);
  held->put_innerHTML(ATL::CComBSTR(html.c_str()));
}

// Maps the names the pages' script uses to pane ids. A name that matches no entry gives GUID_NULL.
// The table holds pointers to the id constants, so the returned reference stays valid after the
// call.
const GUID& PaneOfName(const std::u16string& name) {
  struct Entry {
    const char16_t* name;
    const GUID* id;
  };
  static const Entry kPanes[] = {{u"layout", &kFlowLayoutPaneId},
                                 {u"variables", &kVariablesPaneId},
                                 {u"process", &kProcessDataPaneId},
                                 {u"lean", &kLeanDataPaneId},
                                 {u"insert", &kFlowInsertPaneId}};
  for (const Entry& entry : kPanes)
    if (name == entry.name) return *entry.id;
  return GUID_NULL;
}

}  // namespace

// ---- Shared ----------------------------------------------------------------------------

void CFlowCommandPane::ShowFlowPane(const std::u16string& name) {
  auto* panes = TaskPanes();
  if (!panes) return;
  // If the host finds no pane for the id, nothing is shown and the script gets no error.
  if (ITaskPane* pane = panes->FindPaneByGuid(PaneOfName(name))) panes->ShowPane(pane, spShow);
}

// ---- Process Map Tasks -----------------------------------------------------------------

const CDispatchEntry<CFlowTaskPane>* CFlowTaskPane::DispatchTable() {
  // The strings are the names the page's script calls, so changing one needs the same change in
  // the page. DispEnd closes the list and has to stay last. The table is static because callers
  // keep using the pointer after the return.
  static const CDispatchEntry<CFlowTaskPane> table[] = {
      DispEntry<&CFlowTaskPane::showProperties>(u"showProperties"),
      DispEntry<&CFlowTaskPane::showCoach>(u"showCoach"),
      DispEntry<&CFlowTaskPane::showHelp>(u"showHelp"),
      DispEntry<&CFlowTaskPane::changePane>(u"changePane"),
      DispEntry<&CFlowTaskPane::showVisioHelp>(u"showVisioHelp"),
      DispEnd<CFlowTaskPane>(),
  };
  return table;
}

void CFlowTaskPane::GetInfo(TaskPaneInfo* info) { FillPaneInfo(info, u"Process Map Tasks", kFlowTasksPaneId); }

void CFlowTaskPane::GetPage(char* page) { WritePanePage(page, "processmap_tasks.htm"); }

void CFlowTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  // A document without the IHTMLDocument3 interface is left unfilled.
  if (!webtext::QueryAs<IHTMLDocument3>(document, IID_IHTMLDocument3)) return;
  // Worked out apart from the view model, because the coach texts are written even when no view
  // model is set. Without a view the link is asked for with a null document.
  const TCoachLink coach = CoachLinkOf(View() ? View()->GetDocument() : nullptr);
  if (m_viewModel) {
    FillPaneHelpText(document, m_viewModel);
    // The link is part of the page, so it is taken away after loading: the page's own hideElement
    // function runs with the element's id as its argument.
    if (!m_viewModel->IsVisioHelpVisible()) {
      webtext::ScopedVariant id(u"visio_help");
      HtmlExecScript(document, u"hideElement", nullptr, &id.v);
    }
  }
  SetInnerHtml(document, u"coach_text", coach.text);
  SetInnerHtml(document, u"coach_blurb", coach.blurb);
}

void CFlowTaskPane::showProperties() { View()->ShowDocumentProperties(); }

// Opening the coach can end in several ways, but just the answer that there is none needs a second
// step here.
void CFlowTaskPane::showCoach() {
  if (!View() || !View()->GetDocument()) return;
  // Without a coach to open, its page of the tool's properties is where one is added.
  if (OpenToolCoach(*View()->GetDocument()) == ECoachOpened::kNoCoach) View()->ShowDocumentPropertiesPage3();
}

void CFlowTaskPane::showHelp() { RunPaneHelp(m_viewModel); }

// Goes straight to the application's help with a fixed context number, so it needs neither the
// view nor the view model.
void CFlowTaskPane::showVisioHelp() { vcl::Application->HelpCommand(presenters::hcHelpContext, kVisioHelpContext); }

// ---- Layout ----------------------------------------------------------------------------

const CDispatchEntry<CFlowLayoutTaskPane>* CFlowLayoutTaskPane::DispatchTable() {
  static const CDispatchEntry<CFlowLayoutTaskPane> table[] = {
      DispEntry<&CFlowLayoutTaskPane::alignLayout>(u"alignLayout"),
      DispEntry<&CFlowLayoutTaskPane::spaceLayout>(u"spaceLayout"),
      DispEntry<&CFlowLayoutTaskPane::showHelp>(u"showHelp"),
      DispEnd<CFlowLayoutTaskPane>(),
  };
  return table;
}

void CFlowLayoutTaskPane::GetInfo(TaskPaneInfo* info) { FillPaneInfo(info, u"Layout", kFlowLayoutPaneId); }

void CFlowLayoutTaskPane::GetPage(char* page) { WritePanePage(page, "processmap_layout.htm"); }

void CFlowLayoutTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  // Kept beyond this call so that UpdateCommands can reach the page when the selection changes
  // later; SaveState lets it go.
  m_document = document;
  FillPaneHelpText(document, m_viewModel, u"helptext");
}

void CFlowLayoutTaskPane::UpdateCommands(bool alignEnabled, bool spacingEnabled) {
  // The view can report a selection before the page has loaded or after SaveState released it.
  // Such a call is dropped, and its two flags are not remembered for a page loaded later.
  if (!m_document) return;
  EnableLayoutPage(m_document.get(), alignEnabled, spacingEnabled);
}

// The number from the script is passed on unchanged; what it selects is decided by the view.
void CFlowLayoutTaskPane::alignLayout(int kind) { View()->AlignToSelectedNode(kind); }

void CFlowLayoutTaskPane::spaceLayout(int kind) { View()->SpaceSelection(kind); }

// ---- Insert ----------------------------------------------------------------------------

const CDispatchEntry<CFlowInsertTaskPane>* CFlowInsertTaskPane::DispatchTable() {
  static const CDispatchEntry<CFlowInsertTaskPane> table[] = {
      DispEntry<&CFlowInsertTaskPane::insertShape>(u"insertShape"),
      DispEntry<&CFlowInsertTaskPane::insertLink>(u"insertLink"),
      DispEntry<&CFlowInsertTaskPane::insertDepartment>(u"insertDepartment"),
      DispEntry<&CFlowInsertTaskPane::insertPhase>(u"insertPhase"),
      DispEntry<&CFlowInsertTaskPane::insertText>(u"insertText"),
      DispEntry<&CFlowInsertTaskPane::showHelp>(u"showHelp"),
      DispEnd<CFlowInsertTaskPane>(),
  };
  return table;
}

void CFlowInsertTaskPane::GetInfo(TaskPaneInfo* info) { FillPaneInfo(info, u"Insert", kFlowInsertPaneId); }

void CFlowInsertTaskPane::GetPage(char* page) { WritePanePage(page, "processmap_insert.htm"); }

void CFlowInsertTaskPane::insertShape(int nodeType) { View()->SetShapeMode(nodeType); }

// One number carries two choices: 21 stands for arrows 2 with routing 1, which works as long as
// the routing part stays below 10.
void CFlowInsertTaskPane::insertLink(int code) { View()->SetConnectorMode(code); }

// This handler, like those for phase and text, is the one the view also registers for its command,
// so pane and menu share one path. The page has no sender object to give, hence the null.
void CFlowInsertTaskPane::insertDepartment() { View()->OnInsertDepartment(nullptr); }

void CFlowInsertTaskPane::insertPhase() { View()->OnInsertPhase(nullptr); }

void CFlowInsertTaskPane::insertText() { View()->OnTextMode(nullptr); }
