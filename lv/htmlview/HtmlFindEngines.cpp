/*
 * Forwards each plain call to the engine behind an untyped context, converting the search options
 * and the kind of change on the way. The two New calls allocate an engine, and the later calls
 * cast the pointer back without a check, so a find context must never reach a spelling call, nor
 * the reverse. Each context ends with the Delete call of its own kind.
 */
#include "lv/htmlview/HtmlFindEngines.h"

#include "webtext/io/Htmltext.h"

namespace htmlview_find {
namespace {

CHtmlFindReplaceHelper* Find(void* context) { return static_cast<CHtmlFindReplaceHelper*>(context); }
CHtmlSpellCheckHelper* Spell(void* context) { return static_cast<CHtmlSpellCheckHelper*>(context); }
// The values are matched by position, so their order must stay that of the engine record's fields.
FINDREPLACEINFO Options(const TSearch& search) { return {search.wholeWord, search.matchCase, search.down}; }

}  // namespace

void* NewFind(IDispatch* document, IFindReplaceHelperEvents* events, char16_t* selection, int* scope) {
  auto* find = new CHtmlFindReplaceHelper(document);
  find->SetEvents(events);
  find->OnInit(selection, scope);
  return find;
}

bool FindNext(void* context, const char16_t* text, const TSearch& search) {
  FINDREPLACEINFO options = Options(search);
  return Find(context)->OnFindData(text, &options);
}

bool ReplaceNext(void* context, const char16_t* text, const char16_t* replacement, const TSearch& search, bool flag) {
  FINDREPLACEINFO options = Options(search);
  return Find(context)->OnReplaceData(text, replacement, &options, flag);
}

int ReplacementsMade(void* context) { return context ? Find(context)->Replacements() : 0; }

void DeleteFind(void* context) { delete Find(context); }

void* NewSpellCheck(IDispatch* document, ISpellCheckHelperEvents* events) {
  auto* spell = new CHtmlSpellCheckHelper(document);
  spell->SetEvents(events);
  return spell;
}

bool NextWord(void* context, std::u16string& word) { return Spell(context)->FindNextWord(word); }

void SelectWord(void* context) { Spell(context)->Select(); }

void ChangeWord(void* context, const char16_t* word, EChange which) {
  Spell(context)->Change(
      word, which == EChange::kAll ? CHtmlSpellCheckHelper::TChange::kAll : CHtmlSpellCheckHelper::TChange::kThisWord);
}

void DeleteSpellCheck(void* context) {
  if (!context) return;
  // The engine restores the selection itself, so this has to run before the delete; it is also why
  // null returns early, which delete alone would accept.
  Spell(context)->SelectInitialRange();
  delete Spell(context);
}

}  // namespace htmlview_find
