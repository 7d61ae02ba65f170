// Find and replace over a page, and the selection as the start of a search.
#include <unicode/uchar.h>

#include <algorithm>

#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlTextRanges.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/io/Htmltext.h"

using platform::ComPtr;
using webtext::CompareEnds;
using webtext::Duplicate;
using webtext::MoveRangeEnd;
using webtext::TRangeEnd;

namespace {

// Both values are bits of one flag word, so a search can ask for either, both or neither.
constexpr LONG kFindWholeWord = 2, kFindMatchCase = 4;

// Whether the one character next to an end of the range is a letter or digit: the range
// is collapsed to `from` and widened by a character towards `towards`.
bool IsAlnumNextTo(IHTMLTxtRange* range, TRangeEnd from, TRangeEnd towards) {
  auto probe = Duplicate(range);
  if (!probe) return false;
  webtext::Collapse(probe.get(), from);
  LONG moved = MoveRangeEnd(probe.get(), towards, u"character", towards == TRangeEnd::kStart ? -1 : 1);
  std::u16string text = webtext::RangeText(probe.get());
  return moved != 0 && !text.empty() && u_isalnum(text[0]);
}

// The element reports that its content cannot be edited (an element that cannot say is
// taken as editable).
bool ReportsReadOnly(IHTMLElement* element) {
  auto element3 = webtext::QueryAs<IHTMLElement3>(element, IID_IHTMLElement3);
  VARIANT_BOOL editable = VARIANT_TRUE;
  return element3 && SUCCEEDED(element3->get_isContentEditable(&editable)) && !editable;
}

}  // namespace

// ---- CHtmlSelectionRangeHelper -------------------------------------------------------

CHtmlSelectionRangeHelper::CHtmlSelectionRangeHelper(IDispatch* document) {
  // Selected table cells become scopes of their own, visited one after the other through
  // m_cellIndex; without them there is one range, fitted to whole words. The cell references taken
  // here are released in the destructor.
  if (IsTableCellsSelected(document)) {
    m_cellMode = true;
    GetSelectedTableCells(m_cells, document, TCaretCell::kIgnore, TElementCells::kCellsOnly);
    return;
  }
  IHTMLElement* element = nullptr;
  IHTMLTxtRange* range = nullptr;
  GetSelectedItem(document, &element, &range);
  auto control = ComPtr<IHTMLElement>::Adopt(element);
  m_range = ComPtr<IHTMLTxtRange>::Adopt(range);
  // With a control selected there is no text range, so the search starts from an empty range just
  // behind the control.
  if (!m_range && control) {
    IHTMLTxtRange* text = nullptr;
    CreateTxtRange(control.get(), &text);
    m_range = ComPtr<IHTMLTxtRange>::Adopt(text);
    webtext::Collapse(m_range.get(), TRangeEnd::kEnd);
  }
  if (m_range) AdjustToWords(m_range.get());
}

CHtmlSelectionRangeHelper::~CHtmlSelectionRangeHelper() {
  for (IHTMLTableCell* cell : m_cells)
    if (cell) cell->Release();
}

// Fits m_wordRange to whole words and leaves the range passed in alone. With "ell" selected in
// "say hello now", all four characters looked at are letters: the start goes back to the "h" and
// the end goes on behind the word.
void CHtmlSelectionRangeHelper::AdjustToWords(IHTMLTxtRange* range) {
  m_wordRange = Duplicate(range);
  if (!m_wordRange) return;
  const bool before = IsAlnumNextTo(range, TRangeEnd::kStart, TRangeEnd::kStart);
  const bool first = IsAlnumNextTo(range, TRangeEnd::kStart, TRangeEnd::kEnd);
  // An empty range moves only when the caret stands inside a word, as in "he|llo": it then goes
  // back to the word's start. At either edge of a word it stays.
  if (webtext::RangeText(range).empty()) {
    if (before && first) webtext::MoveRange(m_wordRange.get(), u"word", -1);
    return;
  }
  const bool last = IsAlnumNextTo(range, TRangeEnd::kEnd, TRangeEnd::kStart);
  const bool after = IsAlnumNextTo(range, TRangeEnd::kEnd, TRangeEnd::kEnd);
  if (!first)
    MoveRangeEnd(m_wordRange.get(), TRangeEnd::kStart, u"word", 1);
  else if (before)
    MoveRangeEnd(m_wordRange.get(), TRangeEnd::kStart, u"word", -1);
  // The end stays only when the selection stops just before a word, with no letter or digit behind
  // it and one ahead; moving it there would take in a word that is not selected.
  if (last || !after) MoveRangeEnd(m_wordRange.get(), TRangeEnd::kEnd, u"word", 1);
}

void CHtmlSelectionRangeHelper::GetRange(IHTMLTxtRange** range) const {
  if (range && m_wordRange) *range = Duplicate(m_wordRange.get()).Detach();
}

bool CHtmlSelectionRangeHelper::GetNextCellRange(IHTMLTxtRange** range) {
  // The index moves on before any check, so a cell that yields no range is used up and the next
  // call tries the one after it. NextCellScope relies on this to get past such cells and to come
  // to an end.
  const int index = m_cellIndex++;
  if (!range || index >= int(m_cells.size())) return false;
  auto element = webtext::QueryAs<IHTMLElement>(m_cells[size_t(index)], IID_IHTMLElement);
  IHTMLTxtRange* text = nullptr;
  CreateTxtRange(element.get(), &text);
  auto cellRange = ComPtr<IHTMLTxtRange>::Adopt(text);
  if (!cellRange) return false;
  *range = Duplicate(cellRange.get()).Detach();
  return *range != nullptr;
}

platform::ComPtr<IHTMLTxtRange> CHtmlSelectionRangeHelper::FirstScope(bool* withinCell) {
  IHTMLTxtRange* range = nullptr;
  *withinCell = m_cellMode;
  if (m_cellMode)
    GetNextCellRange(&range);
  else
    GetRange(&range);
  return ComPtr<IHTMLTxtRange>::Adopt(range);
}

platform::ComPtr<IHTMLTxtRange> CHtmlSelectionRangeHelper::NextCellScope() {
  while (m_cellMode && m_cellIndex < CellCount()) {
    IHTMLTxtRange* range = nullptr;
    if (GetNextCellRange(&range)) return ComPtr<IHTMLTxtRange>::Adopt(range);
  }
  return {};
}

void CHtmlSelectionRangeHelper::SetCellIndex(int index) {
  if (index >= 0 && index < int(m_cells.size())) m_cellIndex = index;
}

// ---- CHtmlFindReplaceCore ------------------------------------------------------------

void CHtmlFindReplaceCore::SetRange(IHTMLTxtRange* range, bool withinSelection) {
  m_scope = Duplicate(range);
  m_withinSelection = withinSelection;
  m_setUp = true;
}

void CHtmlFindReplaceCore::Init() {
  m_scope.Reset();
  m_match.Reset();
  m_setUp = m_wrapped = m_withinSelection = m_wordTaken = m_replaced = false;
}

// Decides what the selection stands for. One word, such as "hello ", becomes the find text; two or
// more, such as "hello big world", become the area to search. An empty scope changes nothing,
// since its first word already ends behind the scope.
void CHtmlFindReplaceCore::OnInit(char16_t* findWhat) {
  if (!m_setUp || m_withinSelection || !m_scope) return;
  auto probe = Duplicate(m_scope.get());
  webtext::Collapse(probe.get(), TRangeEnd::kStart);
  if (!MoveRangeEnd(probe.get(), TRangeEnd::kEnd, u"word", 1) ||
      CompareEnds(probe.get(), u"EndToEnd", m_scope.get()) > 0)
    return;
  // The word unit takes the blanks after a word along; the find text goes without them.
  const std::u16string word = webtext::TrimBlanks(webtext::RangeText(probe.get()));
  if (word.empty()) return;
  if (MoveRangeEnd(probe.get(), TRangeEnd::kEnd, u"word", 1) &&
      CompareEnds(probe.get(), u"EndToEnd", m_scope.get()) <= 0) {
    m_withinSelection = true;
    return;
  }
  if (findWhat) {
    const size_t kept = std::min(word.size(), size_t(CHtmlSelectionRangeHelper::kFindWhatSize - 1));
    std::copy_n(word.begin(), kept, findWhat);
    findWhat[kept] = u'\0';
  }
  m_wordTaken = true;
  m_scope->select();
}

// Step 1 of a search: where the match range starts. False without a scope.
bool CHtmlFindReplaceCore::StartMatch(bool down) {
  // After a match the search goes on from its far side in the search direction, so the same text
  // is not found again.
  if (m_match) {
    webtext::Collapse(m_match.get(), down ? TRangeEnd::kEnd : TRangeEnd::kStart);
    return true;
  }
  m_match = Duplicate(m_scope.get());
  if (!m_match) return false;
  // A search within the selection starts at the edge that puts the whole scope ahead: its start
  // going down, its end going up. Otherwise it starts at the opposite edge and reaches the scope's
  // own text last, after the wrap. A word taken as the find text also counts as ahead once Replace
  // was called, so that the word itself can be the first match.
  const bool atStart = m_withinSelection || (m_wordTaken && m_replaced);
  webtext::Collapse(m_match.get(), atStart == down ? TRangeEnd::kStart : TRangeEnd::kEnd);
  return true;
}

bool CHtmlFindReplaceCore::Search(const char16_t* findWhat, LONG count, LONG flags) {
  VARIANT_BOOL found = VARIANT_FALSE;
  return SUCCEEDED(m_match->findText(ATL::CComBSTR(findWhat), count, flags, &found)) && found;
}

bool CHtmlFindReplaceCore::EndSearch() {
  m_wrapped = false;
  m_match.Reset();
  return false;
}

// Read-only text is passed over only when replacing; a plain find stops at it. Hidden text is
// passed over in both cases. In design mode every match counts.
bool CHtmlFindReplaceCore::SkipMatch(bool skipReadOnly) const {
  if (m_designMode) return false;
  auto parent = webtext::RangeParent(m_match.get());
  if (!webtext::QueryAs<IHTMLElement3>(parent.get(), IID_IHTMLElement3)) return false;
  return !IsElementVisible(parent.get()) || (skipReadOnly && ReportsReadOnly(parent.get()));
}

void CHtmlFindReplaceCore::Accept() {
  if (m_events)
    if (auto parent = webtext::RangeParent(m_match.get())) m_events->OnElementSelected(parent.get());
  m_match->select();
  m_match->scrollIntoView(VARIANT_TRUE);
}

bool CHtmlFindReplaceCore::FindDown(const char16_t* findWhat, LONG flags, bool skipReadOnly) {
  if (!StartMatch(/*down=*/true)) return false;
  for (;;) {
    if (!Search(findWhat, 1, flags)) {
      // A second miss after the wrap ends the search, so a text that occurs nowhere cannot loop
      // for ever. A search within the selection never wraps.
      if (m_withinSelection || m_wrapped) return EndSearch();
      webtext::MoveRange(m_match.get(), u"textedit", -1);
      m_wrapped = true;
      continue;
    }
    // Within a selection a match counts when it starts before the scope's end, even if it runs
    // past it. After the wrap it must start before the scope's start, because the text from the
    // scope onwards has been dealt with by then.
    const bool accepted = m_withinSelection
                              ? CompareEnds(m_match.get(), u"StartToEnd", m_scope.get()) < 0
                              : !m_wrapped || CompareEnds(m_match.get(), u"StartToStart", m_scope.get()) < 0;
    if (!accepted) return EndSearch();
    if (!SkipMatch(skipReadOnly)) break;
    webtext::Collapse(m_match.get(), TRangeEnd::kEnd);
  }
  Accept();
  return true;
}

// The mirror image of FindDown: it wraps to the end of the text and judges a match by its end,
// which must lie behind the scope's start within a selection, or behind the scope's end after the
// wrap.
bool CHtmlFindReplaceCore::FindUp(const char16_t* findWhat, LONG flags, bool skipReadOnly) {
  if (!StartMatch(/*down=*/false)) return false;
  for (;;) {
    if (!Search(findWhat, -1, flags)) {
      if (m_withinSelection || m_wrapped) return EndSearch();
      webtext::MoveRange(m_match.get(), u"textedit", 1);
      m_wrapped = true;
      continue;
    }
    const bool accepted = m_withinSelection ? CompareEnds(m_match.get(), u"EndToStart", m_scope.get()) > 0
                                            : !m_wrapped || CompareEnds(m_match.get(), u"EndToEnd", m_scope.get()) > 0;
    if (!accepted) return EndSearch();
    if (!SkipMatch(skipReadOnly)) break;
    webtext::Collapse(m_match.get(), TRangeEnd::kStart);
  }
  Accept();
  return true;
}

bool CHtmlFindReplaceCore::FindNext(const char16_t* findWhat, const FINDREPLACEINFO* info, bool skipReadOnly) {
  if (!m_setUp || !info || !findWhat) return false;
  const LONG flags = (info->matchWholeWord ? kFindWholeWord : 0) | (info->matchCase ? kFindMatchCase : 0);
  return info->searchDown ? FindDown(findWhat, flags, skipReadOnly) : FindUp(findWhat, flags, skipReadOnly);
}

// Replaces the match found before, if there is one, and then looks for the next. A call without a
// match therefore only finds, and the text it selects is replaced by the call after it.
bool CHtmlFindReplaceCore::Replace(const char16_t* findWhat, const char16_t* replaceWith, const FINDREPLACEINFO* info) {
  if (!m_setUp || !info) return false;
  m_replaced = true;
  if (m_match) {
    auto parent = webtext::RangeParent(m_match.get());
    if (!m_designMode && ReportsReadOnly(parent.get())) return false;
    if (!webtext::RangeText(m_match.get()).empty()) {
      const std::u16string with = replaceWith ? replaceWith : u"";
      if (SUCCEEDED(m_match->put_text(ATL::CComBSTR(with.c_str())))) ++m_replacements;
      // Going up, the range is stretched back over the new text, so that the next search starts
      // before it. With "cat" replaced by "cats" the start goes back 4 characters, and the "cat"
      // in the new word is not found again.
      if (!info->searchDown) MoveRangeEnd(m_match.get(), TRangeEnd::kStart, u"character", -LONG(with.size()));
      if (m_events)
        if (auto changed = webtext::RangeParent(m_match.get())) m_events->OnElementChanged(changed.get());
    }
  }
  return FindNext(findWhat, info, /*skipReadOnly=*/true);
}

// ---- CHtmlFindReplaceHelper ----------------------------------------------------------

CHtmlFindReplaceHelper::CHtmlFindReplaceHelper(IDispatch* document)
    : m_selection(document), m_core(IsInDesignMode(document)) {
  bool withinCell = false;
  if (auto scope = m_selection.FirstScope(&withinCell)) m_core.SetRange(scope.get(), withinCell);
}

void CHtmlFindReplaceHelper::SetEvents(IFindReplaceHelperEvents* events) {
  m_events = events;
  m_core.SetEvents(events);
}

void CHtmlFindReplaceHelper::OnInit(char16_t* findWhat, int* value) {
  if (value) *value = 1;
  if (!m_selection.IsCellSelection()) m_core.OnInit(findWhat);
}

bool CHtmlFindReplaceHelper::NextCell() {
  auto cell = m_selection.NextCellScope();
  if (!cell) return false;
  // Init has to come before SetRange: a match kept from the last cell would make the next search
  // go on from there.
  m_core.Init();
  m_core.SetRange(cell.get(), true);
  return true;
}

bool CHtmlFindReplaceHelper::OnFindData(const char16_t* findWhat, FINDREPLACEINFO* info) {
  // Each miss uses up a cell, so the loop ends after the last one; without selected cells the
  // first miss is the answer.
  while (!m_core.FindNext(findWhat, info, /*skipReadOnly=*/false))
    if (!NextCell()) return false;
  return true;
}

bool CHtmlFindReplaceHelper::DoReplaceData(const char16_t* findWhat, const char16_t* replaceWith,
                                           FINDREPLACEINFO* info) {
  if (m_core.Replace(findWhat, replaceWith, info)) return true;
  return m_selection.IsCellSelection() && OnFindData(findWhat, info);
}

bool CHtmlFindReplaceHelper::OnReplaceData(const char16_t* findWhat, const char16_t* replaceWith, FINDREPLACEINFO* info,
                                           bool) {
  return DoReplaceData(findWhat, replaceWith, info);
}
