// The process-map view's answers to the find/replace, spelling and print services, the
// tooltips and double clicks of a shape's icons, the Delete key and the commands that open
// the data panes.

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/document/Document.h"
#include "core/document/Hyperlink.h"
#include "core/document/PageSetup.h"
#include "core/processmap/FlowActivity.h"
#include "groundwork/DateUtil.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/FlowSettings.h"
#include "lv/diagram/FlowShape.h"
#include "lv/diagram/FlowWordIterator.h"
#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/processmap/FlowView.h"
#include "lv/processmap/ProcessDataPanes.h"
#include "lv/processmap/VariablePanes.h"
#include "lv/viewbase/DiagramSearchPrint.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Ascii.h"
#include "platform/vcl/SystemFacts.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"

using vcl::TPoint;

namespace {

// The Windows virtual-key code VK_DELETE, 0x2E.
constexpr WORD kDeleteKey = 46;
// The icons of a shape that GetMarkerIndexAtPoint tells apart.
constexpr int kCommentIcon = 0, kHyperlinkIcon = 1;
// Any item of the chart, for the double click.
constexpr int kAnyItem = 3;

// A null item or one that is no TFlowShape gives null. The cast of Data is unchecked, so a shape's
// Data must be either null or a CFlowActivity.
CFlowActivity* ActivityOf(TFlowItem* item) {
  auto* shape = dynamic_cast<TFlowShape*>(item);
  return shape ? static_cast<CFlowActivity*>(shape->Data) : nullptr;
}

}  // namespace

// ---- Find and replace ------------------------------------------------------------------

bool TFlowView::SupportsService(const GUID& service, int mode) {
  // Only find and replace looks at the mode: 0 and 1 are accepted, 2 is refused. The spelling and
  // print services are supported in any mode.
  if (service == servicehub::kFindReplaceServiceGuid) return mode == 0 || mode == 1;
  return service == servicehub::kSpellCheckServiceGuid || service == servicehub::kPrintServiceGuid;
}

void TFlowView::BeginFind(char16_t* selection, int* scope, void** context) {
  // Before the view is initialised the call does nothing, and scope and context keep the values
  // the caller gave them.
  if (IsInitialised()) diagramsearch::BeginFind(*fcFlow, selection, scope, context);
}

bool TFlowView::FindNext(const char16_t* text, const FINDREPLACEINFO* info, void* context) {
  return diagramsearch::FindNext(*fcFlow, text, info, context);
}

bool TFlowView::ReplaceNext(const char16_t* findText, const char16_t* replacement, const FINDREPLACEINFO* info, bool,
                            void* context) {
  // The snapshot is handed over as a callback for the search code to run. Taking it here
  // beforehand would add an undo step even when nothing is found to replace. The unnamed bool is
  // ignored.
  return diagramsearch::ReplaceNext(*fcFlow, findText, replacement, info, context,
                                    [this] { PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot); });
}

void TFlowView::EndFind(void* context) { diagramsearch::EndRun(context); }

// ---- Spelling --------------------------------------------------------------------------

void TFlowView::BeginSpellCheck(void** context) { diagramsearch::BeginSpellCheck(*fcFlow, context); }

bool TFlowView::GetNextWord(char16_t* word, void* context) {
  return diagramsearch::GetNextWord(*fcFlow, word, context);
}

void TFlowView::SelectWord(void* context) { diagramsearch::SelectWord(context); }

void TFlowView::ReplaceWord(const char16_t* word, bool all, void* context) {
  diagramsearch::ReplaceWord(*fcFlow, word, all, context, [this] { PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot); });
}

// Spelling and find runs are closed by the same EndRun, which needs the context that the matching
// Begin call filled in.
void TFlowView::EndSpellCheck(void* context) { diagramsearch::EndRun(context); }

// ---- Printing --------------------------------------------------------------------------

void TFlowView::GetPrintSettings(PRINTJOBINFO* settings) {
  diagramsearch::GetPrintSettings(*fcFlow, GetDocument(), settings);
}

void TFlowView::GetPageCount(PRINTPAGEINFO* pageInfo, PRINTJOBINFO* settings) {
  // Counting also goes through PreparePrint with the job's settings, so the number comes from the
  // same preparation as the print job.
  pageInfo->nPages = PreparePrintSettings(*settings, EPrintCount::kForJob);
}

void TFlowView::PrintPage(vcl::TCanvas* canvas, int page) { fcFlow->PreviewPage(canvas, page, 0, 0); }

// Closes a text edit still open in the chart before pages are drawn.
void TFlowView::BeginPrint() { fcFlow->EndEdit(); }

int TFlowView::PreparePrintSettings(const PRINTJOBINFO& settings, EPrintCount count) {
  // Translates the view's own EPrintCount into the one of diagramsearch; whatever is not kForJob
  // counts as kForDialog.
  return diagramsearch::PreparePrint(
      *fcFlow, GetDocument(), settings,
      count == EPrintCount::kForJob ? diagramsearch::EPrintCount::kForJob : diagramsearch::EPrintCount::kForDialog);
}

// ---- Icons, keys and pane commands -----------------------------------------------------

void TFlowView::OnFlowHint(int x, int y, TFlowItem* item, std::u16string& hint) {
  auto* shape = dynamic_cast<TFlowShape*>(item);
  CFlowActivity* activity = ActivityOf(item);
  // The hint is an in-out value: returning here, or matching no icon below, leaves the text the
  // caller passed in.
  if (!shape || !activity) return;
  const int icon = shape->GetMarkerIndexAtPoint(TPoint(x, y));
  // An icon that is switched off gives no tooltip, even if the point hits its place. Likewise
  // index 1 on an activity without a hyperlink leaves the hint alone.
  if (icon == kCommentIcon && FShowCommentIcons) hint = activity->GetComments(false);
  if (icon == kHyperlinkIcon && FShowHyperlinkIcons && activity->GetHyperlink())
    hint = activity->GetHyperlink()->GetDisplay();
}

void TFlowView::OnFlowDblClk() {
  // The cursor position is in screen coordinates and has to pass through client to page
  // coordinates, in that order, before it can be compared with items. The same page point then
  // serves to find the shape and its icon.
  TPoint point = fcFlow->ScreenToClient(vcl::GetCursorPos());
  fcFlow->ClientToPage(point);
  auto* shape = dynamic_cast<TFlowShape*>(fcFlow->Items().GetItemAtPoint(point, kAnyItem));
  if (!shape) return;
  const int icon = shape->GetMarkerIndexAtPoint(point);
  if (icon == kCommentIcon) OnInsertComments(nullptr);
  if (icon == kHyperlinkIcon) OnOpenHyperlinkClick(nullptr);
}

void TFlowView::OnFlowDeleteKey(WORD& key) {
  if (key != kDeleteKey || fcFlow->ReadOnly()) return;
  // Zeroing the key marks it as handled, so that the control does not process it again. For other
  // keys and for a read-only chart it is left as it was.
  key = 0;
  OnEditDelete(nullptr);
}

void TFlowView::OnEditTextClick(vcl::TObject*) {
  // One command serves both ways: the first click opens the text edit, the next one closes it.
  if (fcFlow->IsEditing())
    fcFlow->EndEdit();
  else
    fcFlow->StartEdit();
}

void TFlowView::OnInsertComments(vcl::TObject*) {
  ITaskPaneService* panes = TaskPanes();
  if (!panes) return;
  // The pane is shown before the focus is set, because FocusComments looks for the comments
  // element in the pane's page.
  panes->ShowPane(FProcessDataPane.get(), spOpenDock);
  FProcessDataPane->FocusComments();
}

void TFlowView::OnInsertProcessData(vcl::TObject*) {
  if (ITaskPaneService* panes = TaskPanes()) panes->ShowPane(FVariablesPane.get(), spOpenDock);
}

// ---- The tool properties ---------------------------------------------------------------

void TFlowView::ShowDocumentProperties() { ShowToolPropertyDialog(*this, TDocumentPropertyDialog::spGeneral); }

void TFlowView::ShowDocumentPropertiesPage3() { ShowToolPropertyDialog(*this, TDocumentPropertyDialog::spCoach); }
