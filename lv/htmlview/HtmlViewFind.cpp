// Find and replace, and the spelling check, over the view's page.

#include <algorithm>

#include "lv/htmlview/HtmlFindEngines.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/viewbase/EventSinks.h"
#include "servicehub/ServiceGuids.h"

namespace {

// The fields are filled by position, so this order must match that of TSearch: whole word, match
// case, search down.
htmlview_find::TSearch SearchOf(const FINDREPLACEINFO& info) {
  return {info.bWholeWord != 0, info.bMatchCase != 0, info.bSearchDown != 0};
}

}  // namespace

bool THtmlView::SupportsService(const GUID& service, int mode) {
  // Only find and replace looks at the mode; the spelling check and printing are supported in any.
  if (service == servicehub::kFindReplaceServiceGuid) return mode == 0 || mode == 1;
  return service == servicehub::kSpellCheckServiceGuid || service == servicehub::kPrintServiceGuid;
}

void THtmlView::BeginFind(char16_t* selection, int* scope, void** context) {
  // Cleared before any early return, so a caller sees null when no search was started, and
  // FindNext and ReplaceNext then answer false.
  if (context) *context = nullptr;
  auto document = Document();
  if (!IsInitialised() || !document || !context) return;
  *context = htmlview_find::NewFind(document.get(), CreateFindReplaceEvents(), selection, scope);
  // Stays false until EndFind or EndSpellCheck sets it again.
  m_findSpellIdle = false;
}

bool THtmlView::FindNext(const char16_t* text, const FINDREPLACEINFO* info, void* context) {
  return context && info && htmlview_find::FindNext(context, text, SearchOf(*info));
}

bool THtmlView::ReplaceNext(const char16_t* findText, const char16_t* replacement, const FINDREPLACEINFO* info,
                            bool flag, void* context) {
  return context && info && htmlview_find::ReplaceNext(context, findText, replacement, SearchOf(*info), flag);
}

int THtmlView::ReplacementsMade(void* context) { return htmlview_find::ReplacementsMade(context); }

void THtmlView::EndFind(void* context) {
  htmlview_find::DeleteFind(context);
  m_findSpellIdle = true;
  // The focus goes back to the view; EndSpellCheck leaves it where it is.
  SetFocus();
}

void THtmlView::BeginSpellCheck(void** context) {
  if (context) *context = nullptr;
  auto document = Document();
  if (!document || !context) return;
  *context = htmlview_find::NewSpellCheck(document.get(), CreateSpellCheckEvents());
  m_findSpellIdle = false;
}

// The caller's buffer must hold kSpellWordMax characters, terminator included. An empty word
// counts as the end, just like finding none.
bool THtmlView::GetNextWord(char16_t* word, void* context) {
  if (!context || !word) return false;
  std::u16string found;
  if (!htmlview_find::NextWord(context, found) || found.empty()) return false;
  // A longer word is cut to leave room for the terminator.
  const std::size_t count = std::min<std::size_t>(found.size(), kSpellWordMax - 1);
  found.copy(word, count);
  word[count] = u'\0';
  return true;
}

void THtmlView::SelectWord(void* context) {
  if (context) htmlview_find::SelectWord(context);
}

// With all set, the change goes to the engine as kAll, otherwise for the current word only.
void THtmlView::ReplaceWord(const char16_t* word, bool all, void* context) {
  if (context)
    htmlview_find::ChangeWord(context, word, all ? htmlview_find::EChange::kAll : htmlview_find::EChange::kThisWord);
}

void THtmlView::EndSpellCheck(void* context) {
  htmlview_find::DeleteSpellCheck(context);
  m_findSpellIdle = true;
}
