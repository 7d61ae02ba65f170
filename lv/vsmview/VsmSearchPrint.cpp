// The value stream map view's answers to the find and replace, spelling and print services.
#include "lv/diagram/FlowChart.h"
#include "lv/viewbase/DiagramSearchPrint.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "lv/vsmview/VsmView.h"
#include "servicehub/ServiceGuids.h"

// Answers the find and replace, spelling and print services by passing each request, with the
// chart, to the shared diagramsearch functions. A run starts with BeginFind or BeginSpellCheck,
// which fills the context; the following calls pass it back, and EndFind or EndSpellCheck ends the
// run. Find and replace is supported in modes 0 and 1, the other two services in any mode.
bool TVsmView::SupportsService(const GUID& service, int mode) {
  if (service == servicehub::kFindReplaceServiceGuid) return mode == 0 || mode == 1;
  return service == servicehub::kSpellCheckServiceGuid || service == servicehub::kPrintServiceGuid;
}

void TVsmView::BeginFind(char16_t* selection, int* scope, void** context) {
  // Before the view is initialised, the selection, scope and context are left as the caller set
  // them.
  if (IsInitialised()) diagramsearch::BeginFind(*fcFlow, selection, scope, context);
}

bool TVsmView::FindNext(const char16_t* text, const FINDREPLACEINFO* info, void* context) {
  return diagramsearch::FindNext(*fcFlow, text, info, context);
}

bool TVsmView::ReplaceNext(const char16_t* findText, const char16_t* replacement, const FINDREPLACEINFO* info, bool,
                           void* context) {
  // The undo snapshot goes in as a callback, so the shared code decides when it is taken;
  // ReplaceWord does the same.
  return diagramsearch::ReplaceNext(*fcFlow, findText, replacement, info, context,
                                    [this] { PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot); });
}

void TVsmView::EndFind(void* context) { diagramsearch::EndRun(context); }

void TVsmView::BeginSpellCheck(void** context) { diagramsearch::BeginSpellCheck(*fcFlow, context); }

bool TVsmView::GetNextWord(char16_t* word, void* context) { return diagramsearch::GetNextWord(*fcFlow, word, context); }

void TVsmView::SelectWord(void* context) { diagramsearch::SelectWord(context); }

void TVsmView::ReplaceWord(const char16_t* word, bool all, void* context) {
  diagramsearch::ReplaceWord(*fcFlow, word, all, context, [this] { PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot); });
}

void TVsmView::EndSpellCheck(void* context) { diagramsearch::EndRun(context); }

void TVsmView::GetPrintSettings(PRINTJOBINFO* settings) {
  diagramsearch::GetPrintSettings(*fcFlow, GetDocument(), settings);
}

void TVsmView::GetPageCount(PRINTPAGEINFO* pageInfo, PRINTJOBINFO* settings) {
  // The page count comes out of preparing the job with its settings, so settings must already be
  // filled in.
  pageInfo->nPages =
      diagramsearch::PreparePrint(*fcFlow, GetDocument(), *settings, diagramsearch::EPrintCount::kForJob);
}

void TVsmView::PrintPage(vcl::TCanvas* canvas, int page) { fcFlow->PreviewPage(canvas, page, 0, 0); }

// Closes an open text editor before any page is drawn.
void TVsmView::BeginPrint() { fcFlow->EndEdit(); }
