// The brainstorm view's answers to the find and replace, spelling and print services: the
// runs go over the ideas' node texts, a hit in a collapsed branch is revealed, and every
// change is one undo step that reaches the ideas. A printout is the diagram's pages
// followed by the pages of the ideas' comments.

#include <memory>
#include <string>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/document/CustomHelp.h"
#include "core/document/PageSetup.h"
#include "core/model/RuntimeManager.h"
#include "core/model/Subject.h"
#include "lv/brainstormview/BrainTaskPane.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/brainstormview/IdeaClipboard.h"
#include "lv/brainstormview/IdeaWriters.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowSettings.h"
#include "lv/diagram/FlowShape.h"
#include "lv/diagram/FlowWordIterator.h"
#include "lv/services/PageProducer.h"
#include "lv/services/PrinterPaper.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "lv/viewbase/EventSinks.h"
#include "lv/viewbase/PaneGuids.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "lv/viewbase/ShellUtil.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/UIModule.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Graphics.h"
#include "platform/webctl/HtmlPictures.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"

using namespace vcl;

namespace {

TFlowWordIterator* Iterator(void* context) { return static_cast<TFlowWordIterator*>(context); }

CIdea* IdeaOf(const TFlowItem* item) { return item ? static_cast<CIdea*>(item->Data) : nullptr; }

// The item-changed handler off for the scope: the run writes the ideas itself.
class TItemChangesOff {
 public:
  explicit TItemChangesOff(TBrainstormView& view) : m_view(view) { m_view.ToggleItemChangedEvents(); }
  ~TItemChangesOff() { m_view.ToggleItemChangedEvents(); }
  TItemChangesOff(const TItemChangesOff&) = delete;
  TItemChangesOff& operator=(const TItemChangesOff&) = delete;

 private:
  TBrainstormView& m_view;
};

bool HasComments(CBrainstormDocument* document) {
  CIdeas* ideas = document ? document->GetIdeas() : nullptr;
  for (int i = ideas ? ideas->GetCount() - 1 : -1; i >= 0; --i)
    if (*ideas->GetAt(i)->GetComments() != u'\0') return true;
  return false;
}

}  // namespace

bool TBrainstormView::SupportsService(const GUID& service, int mode) {
  if (service == servicehub::kFindReplaceServiceGuid) return mode == 0 || mode == 1;
  return service == servicehub::kSpellCheckServiceGuid || service == servicehub::kPrintServiceGuid;
}

// ---- Find and replace ------------------------------------------------------------------

void TBrainstormView::BeginFind(char16_t* selection, int* scope, void** context) {
  if (IsInitialised()) diagramsearch::BeginFind(*fcFlow, selection, scope, context);
}

bool TBrainstormView::FindNext(const char16_t* text, const FINDREPLACEINFO* info, void* context) {
  const TItemChangesOff quiet(*this);
  fcFlow->EndEdit();
  fcFlow->Selection().Clear();
  TFlowWordIterator* words = Iterator(context);
  if (!words || !words->FindNext(text, diagramsearch::FindOptions(info), TFlowWordIterator::TAfter::kMatch, u""))
    return false;
  if (TFlowNode* node = words->CurrentNode(); node && !node->GetVisible()) RevealNode(node, /*collapse=*/true);
  words->SelectCurrent();
  return true;
}

// One undo step per call; the suspension around ending the edit is undone by the edit's
// own end, the second by the Resume below.
bool TBrainstormView::ReplaceNext(const char16_t* findText, const char16_t* replacement, const FINDREPLACEINFO* info,
                                  bool, void* context) {
  TFlowShape* replaced = nullptr;
  bool found = false;
  {
    const TItemChangesOff quiet(*this);
    SaveUndoState(CSimpleUndoRedo::urtSnapshot);
    if (fcFlow->IsEditing()) m_undo->Suspend();
    fcFlow->EndEdit();
    fcFlow->Selection().Clear();
    m_undo->Suspend();
    if (TFlowWordIterator* words = Iterator(context)) {
      const vcl::TFindOptions options = diagramsearch::FindOptions(info);
      const std::u16string current = words->GetCurrentWord();
      if (!current.empty() &&
          platform::EqualsNoCaseAscii(std::u16string_view(current), std::u16string_view(findText))) {
        words->Replace(findText, replacement, words->MatchStart(), words->MatchLength(), options);
        replaced = dynamic_cast<TFlowShape*>(words->CurrentNode());
        if (replaced && IdeaOf(replaced)) UpdateIdeaFromNode(replaced, IdeaOf(replaced));
      }
      found = words->FindNext(findText, options, TFlowWordIterator::TAfter::kReplacement, replacement);
      if (found) {
        if (TFlowNode* node = words->CurrentNode(); node && !node->GetVisible()) RevealNode(node, /*collapse=*/true);
        words->SelectCurrent();
      }
    }
    m_undo->Resume();
  }
  if (replaced) ApplyIdeaWidth(replaced, ESubIdeas::kKeep);
  return found;
}

// The end of the in-place edit resumes recording: the edit made by the run is no step.
void TBrainstormView::EndFind(void* context) {
  if (fcFlow->IsEditing()) m_undo->Suspend();
  diagramsearch::EndRun(context);
}

// ---- Spelling --------------------------------------------------------------------------

void TBrainstormView::BeginSpellCheck(void** context) { diagramsearch::BeginSpellCheck(*fcFlow, context); }

bool TBrainstormView::GetNextWord(char16_t* word, void* context) {
  return diagramsearch::GetNextWord(*fcFlow, word, context);
}

void TBrainstormView::SelectWord(void* context) {
  TFlowWordIterator* words = Iterator(context);
  if (!words) return;
  if (TFlowNode* node = words->CurrentNode(); node && !node->GetVisible()) RevealNode(node, /*collapse=*/true);
  words->SelectCurrent();
}

// Recording is suspended before the edit ends only while a text is edited (its end
// resumes it), so that the run leaves recording as it found it.
void TBrainstormView::ReplaceWord(const char16_t* word, bool all, void* context) {
  TFlowWordIterator* words = Iterator(context);
  if (!words) return;
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  if (fcFlow->IsEditing()) m_undo->Suspend();
  fcFlow->EndEdit();
  fcFlow->Selection().Clear();
  const std::u16string current = words->GetCurrentWord();
  vcl::TFindOptions exact;
  exact.wholeWord = exact.matchCase = true;
  m_undo->Suspend();
  if (all) {
    const Corvanta::TAutoCursor busy(crHourGlass);
    words->ReplaceAll(current, word, exact);
  } else if (!current.empty()) {
    words->Replace(current, word, words->MatchStart(), words->MatchLength(), exact);
  }
  m_undo->Resume();
}

void TBrainstormView::EndSpellCheck(void* context) { diagramsearch::EndRun(context); }

// ---- Printing --------------------------------------------------------------------------

void TBrainstormView::GetPrintSettings(PRINTJOBINFO* settings) {
  if (!settings) return;
  const int selected = fcFlow->Selection().GetCount();
  settings->dwFlags = selected > 0 ? pjfBase | pjfSelection : pjfBase;
  if (HasComments(m_doc)) settings->dwFlags |= pjfCommentPage;
  settings->nRange = selected > 1 ? ::prSelection : ::prAll;
  PRINTPAGEINFO query{0, 0, 0};
  const TwipSize paper = GetPrinterPaperSize();
  query.nPaperWidth = paper.first;
  query.nPaperHeight = paper.second;
  PreparePrintPages(&query, *settings, diagramsearch::EPrintCount::kForDialog);
  EndPrint();
  settings->nFromPage = 1;
  settings->nToPage = query.nPages;
}

void TBrainstormView::GetPageCount(PRINTPAGEINFO* pageInfo, PRINTJOBINFO* settings) {
  if (pageInfo && settings) PreparePrintPages(pageInfo, *settings, diagramsearch::EPrintCount::kForJob);
}

void TBrainstormView::PrintPage(TCanvas* canvas, int page) {
  if (!canvas || page < 1) return;
  if (page <= m_diagramPages) {
    fcFlow->PreviewPage(canvas, page, 0, 0);
    return;
  }
  if (m_commentsPages && page - m_diagramPages <= m_commentsPages->GetPageCount())
    m_commentsPages->DrawPage(*canvas, page - m_diagramPages);
}

void TBrainstormView::BeginPrint() { fcFlow->EndEdit(); }

void TBrainstormView::EndPrint() {
  TFlowItems& selection = fcFlow->Selection();
  selection.Clear();
  RestoreNodeStates();
  for (TFlowItem* item : m_printSelection)
    if (!selection.Contains(item)) selection.Add(item);
  m_printSelection.clear();
  if (m_printUpdate) fcFlow->EndUpdate();
  m_printUpdate = false;
  // Putting the diagram back is no change of the project's.
  if (m_printPrepared) CRuntimeManager::Instance().SetDirty(m_printWasDirty);
  m_printPrepared = false;
}

// ---- The coach pane --------------------------------------------------------------------

// Only while the view is active: its panes are in the host then, and activation adds the
// coach pane by the same rule.
void TBrainstormView::OnCustomHelpNotify(CCustomHelp*, int hint, std::intptr_t) {
  auto* panes = TaskPanes();
  if (!panes || !IsActive()) return;
  FollowPaneCoach(*panes, *m_coachPane, kCoachPaneGuid, hint == kNotifyDestroying ? nullptr : PaneCoach(),
                  m_tasksPane.get());
}
