#pragma once
// The page's find and spell-check engines behind plain calls, so that the view's find
// events (whose search options are the service's record) and the engines (which have a
// record of their own of the same name) never meet in one translation unit. A context is
// the engine the New call made; Delete frees it, null included.

#include <string>

#include "platform/html/mshtml/MsHtml.h"

class IFindReplaceHelperEvents;
class ISpellCheckHelperEvents;

namespace htmlview_find {

struct TSearch {
  bool wholeWord = false;
  bool matchCase = false;
  bool down = true;
};

void* NewFind(IDispatch* document, IFindReplaceHelperEvents* events, char16_t* selection, int* scope);
bool FindNext(void* context, const char16_t* text, const TSearch& search);
bool ReplaceNext(void* context, const char16_t* text, const char16_t* replacement, const TSearch& search, bool flag);
int ReplacementsMade(void* context);
void DeleteFind(void* context);

enum class EChange { kThisWord, kAll };
void* NewSpellCheck(IDispatch* document, ISpellCheckHelperEvents* events);
bool NextWord(void* context, std::u16string& word);
void SelectWord(void* context);
void ChangeWord(void* context, const char16_t* word, EChange which);
// Gives the page back the selection it had before the check, then frees the engine.
void DeleteSpellCheck(void* context);

}  // namespace htmlview_find
