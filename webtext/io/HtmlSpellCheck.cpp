// The spelling walk over a page: words in order, hidden, read-only and drop-down text
// passed over, changes pasted inside the word's label.
#include "groundwork/HtmlUtil.h"
#include "groundwork/StringUtil.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlTextRanges.h"
#include "webtext/io/Htmltext.h"

using webtext::CompareEnds;
using webtext::Duplicate;
using webtext::MoveRangeEnd;
using webtext::TRangeEnd;

using webtext::TrimBlanks;

// ---- CHtmlSpellCheckCore -------------------------------------------------------------

void CHtmlSpellCheckCore::Init() {
  m_scope.Reset();
  m_current.Reset();
  m_lastWord.Reset();
  m_setUp = m_wrapped = m_withinSelection = false;
}

void CHtmlSpellCheckCore::SetRange(IHTMLTxtRange* range, bool withinSelection) {
  if (range) {
    m_scope = Duplicate(range);
    m_withinSelection = withinSelection || !webtext::RangeText(m_scope.get()).empty();
  }
  m_setUp = true;
}

// A step counts only when the end really moved on: a move that answers success but leaves
// the end where it was would have the walk deliver the same place for ever.
bool CHtmlSpellCheckCore::MoveEndPosByAWord(IHTMLTxtRange* range) {
  auto before = Duplicate(range);
  if (!MoveRangeEnd(range, TRangeEnd::kEnd, u"word", 1)) return false;
  if (CompareEnds(range, u"EndToEnd", before.get()) <= 0) {
    MoveRangeEnd(range, TRangeEnd::kEnd, u"character", 1);
    MoveRangeEnd(range, TRangeEnd::kEnd, u"word", 1);
  }
  return CompareEnds(range, u"EndToEnd", before.get()) > 0;
}

// The end checks of one step: true when the walk is over.
bool CHtmlSpellCheckCore::EndReached(bool moved) {
  if (m_withinSelection) return CompareEnds(m_current.get(), u"StartToEnd", m_scope.get()) >= 0;
  if (m_wrapped) return CompareEnds(m_current.get(), u"StartToStart", m_scope.get()) >= 0 || !moved;
  return false;
}

// Whether the word is passed over: inside a drop-down list, or, outside design mode, in an
// element that is hidden or cannot be edited. The element is judged by the word without
// the blanks the word unit takes along, which may lie outside the word's element.
bool CHtmlSpellCheckCore::Skipped(IHTMLTxtRange* word) const {
  if (webtext::RangeHtml(m_current.get()).find(u"<SELECT") != std::u16string::npos) return true;
  if (m_designMode) return false;
  auto parent = webtext::RangeParent(word);
  return webtext::QueryAs<IHTMLElement3>(parent.get(), IID_IHTMLElement3) &&
         (!IsElementContentEditable(parent.get()) || !IsElementVisible(parent.get()));
}

// Steps 1 to 3 of the walk: the current range over the next word; false when it ends.
bool CHtmlSpellCheckCore::NextRange() {
  for (;;) {
    if (m_current) {
      webtext::Collapse(m_current.get(), TRangeEnd::kEnd);
    } else {
      m_current = Duplicate(m_scope.get());
      if (!m_current) return false;
      webtext::Collapse(m_current.get(), TRangeEnd::kStart);
    }
    const bool moved = MoveEndPosByAWord(m_current.get());
    if (EndReached(moved)) return false;
    if (moved || m_withinSelection || m_wrapped) return true;
    // The end of the page: on from the start of its text.
    webtext::MoveRange(m_current.get(), u"textedit", -1);
    m_wrapped = true;
  }
}

bool CHtmlSpellCheckCore::FindNextWord(std::u16string& word, int depth) {
  if (!m_setUp) return false;
  for (;; ++depth) {
    if (!NextRange()) return false;
    LONG leading = 0, trailing = 0;
    std::u16string trimmed = TrimBlanks(webtext::RangeText(m_current.get()), &leading, &trailing);
    if (trimmed.empty()) continue;
    auto wordRange = Duplicate(m_current.get());
    MoveRangeEnd(wordRange.get(), TRangeEnd::kStart, u"character", leading);
    MoveRangeEnd(wordRange.get(), TRangeEnd::kEnd, u"character", -trailing);
    if (Skipped(wordRange.get())) continue;
    m_lastWord = std::move(wordRange);
    word = std::move(trimmed);
    return true;
  }
}

void CHtmlSpellCheckCore::AdjustHtmlToChange(const char16_t* oldHtml, std::u16string& newWord) {
  const std::u16string html = oldHtml ? oldHtml : u"";
  const size_t f = html.find(u"<LABEL"), g = html.find(u'>'), e = html.find(u"</LABEL>");
  if (f != 1 || g == std::u16string::npos || g == 0 || e == std::u16string::npos || g >= e) return;
  newWord = html.substr(0, g + 1) + newWord + html.substr(e);
}

void CHtmlSpellCheckCore::Change(const char16_t* newWord, std::u16string* oldWord) {
  if (oldWord) *oldWord = TrimBlanks(webtext::RangeText(m_lastWord.get()), nullptr, nullptr);
  if (!m_lastWord) return;
  const std::u16string html = webtext::RangeHtml(m_lastWord.get());
  // The new word is text: escaped before it joins the word's markup.
  std::u16string replacement = groundwork::HtmlEscape(newWord ? newWord : u"", false, false, false);
  AdjustHtmlToChange(html.c_str(), replacement);
  m_lastWord->pasteHTML(ATL::CComBSTR(replacement.c_str()));
  if (m_events)
    if (auto parent = webtext::RangeParent(m_lastWord.get())) m_events->OnElementChanged(parent.get());
}

void CHtmlSpellCheckCore::ChangeAll(const char16_t* newWord, const char16_t* oldWord) {
  if (!m_setUp) return;
  const bool wrapped = m_wrapped;
  auto current = Duplicate(m_current.get());
  const std::u16string old = oldWord ? oldWord : u"";
  std::u16string word;
  while (FindNextWord(word, 0))
    if (word == old) Change(newWord, nullptr);
  m_wrapped = wrapped;
  m_current = std::move(current);
}

void CHtmlSpellCheckCore::Select() {
  if (!m_lastWord) return;
  if (m_events)
    if (auto parent = webtext::RangeParent(m_lastWord.get())) m_events->OnElementSelected(parent.get());
  m_lastWord->select();
  m_lastWord->scrollIntoView(VARIANT_TRUE);
}

void CHtmlSpellCheckCore::SelectInitialRange() {
  if (m_scope) m_scope->select();
}

// ---- CHtmlSpellCheckHelper -----------------------------------------------------------

CHtmlSpellCheckHelper::CHtmlSpellCheckHelper(IDispatch* document)
    : m_selection(document), m_core(IsInDesignMode(document)), m_designMode(IsInDesignMode(document)) {
  bool withinCell = false;
  if (auto scope = m_selection.FirstScope(&withinCell)) m_core.SetRange(scope.get(), withinCell);
}

void CHtmlSpellCheckHelper::SetEvents(ISpellCheckHelperEvents* events) {
  m_events = events;
  m_core.SetEvents(events);
}

bool CHtmlSpellCheckHelper::FindNextWord(std::u16string& word) {
  while (!m_core.FindNextWord(word, 0)) {
    auto cell = m_selection.NextCellScope();
    if (!cell) return false;
    m_core.Init();
    m_core.SetRange(cell.get(), true);
  }
  return true;
}

void CHtmlSpellCheckHelper::Change(const char16_t* newWord, TChange which) {
  std::u16string oldWord;
  m_core.Change(newWord, &oldWord);
  if (which != TChange::kAll) return;
  m_core.ChangeAll(newWord, oldWord.c_str());
  if (!m_selection.IsCellSelection()) return;
  CHtmlSpellCheckCore others(m_designMode);
  others.SetEvents(m_events);
  const int index = m_selection.GetCellIndex();
  while (auto cell = m_selection.NextCellScope()) {
    others.Init();
    others.SetRange(cell.get(), true);
    others.ChangeAll(newWord, oldWord.c_str());
  }
  m_selection.SetCellIndex(index);
}

void CHtmlSpellCheckHelper::SelectInitialRange() {
  if (!m_selection.IsCellSelection()) m_core.SelectInitialRange();
}
