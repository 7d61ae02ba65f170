/*
 * Steps through a chart's texts node by node to search, replace and pick out words. Populate lists
 * the items to cover and notes in m_scope what was selected or edited; NextNode walks that list
 * and, when it runs out, calls Restore and then Populate for the following pass. Searching and
 * word picking share m_matchStart, m_matchLength and m_wordEnd, offsets into the current node's
 * plain text. NextNode leaves a node only once m_matchStart is negative.
 */
#include "lv/diagram/FlowWordIterator.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowRichEdit.h"

namespace {

bool IsLetterOrDigit(char16_t c) { return u_isalnum(c); }

int Size(std::u16string_view text) { return static_cast<int>(text.size()); }

}  // namespace

TFlowWordIterator::TFlowWordIterator(TFlowChart* chart)
    : m_chart(chart), m_items(std::make_unique<TFlowItems>(chart, false, false)) {
  Populate();
  m_current = NextNode(nullptr);
}

// The chart must outlive the iterator, as a pass dropped halfway still puts the selection or edit
// back here.
TFlowWordIterator::~TFlowWordIterator() { Restore(); }

void TFlowWordIterator::AddItem(TFlowItem* item) {
  // A connector is searched through its caption; one without a caption is left out.
  if (auto* link = dynamic_cast<TFlowLink*>(item)) item = link->GetTextNode();
  if (item) m_items->Add(item);
}

void TFlowWordIterator::Populate() {
  m_items->Clear();
  TFlowItems& items = m_chart->Items();
  TFlowItems& selection = m_chart->Selection();
  if (m_chart->IsEditing()) {
    m_scope = TScope::kEditedNode;
    TFlowRichEdit& editor = m_chart->Editor();
    m_wordEnd = -1;
    // The selection is read before EndEdit closes the editor. A selected stretch counts as the
    // current match, so FindNext goes on behind it; a bare caret leaves -1 and the search begins
    // at 0.
    m_matchLength = m_savedSelLength = editor.SelLength();
    m_matchStart = editor.SelLength() > 0 ? editor.SelStart() : -1;
    m_savedSelStart = editor.SelStart();
    m_chart->EndEdit();
    AddItem(m_chart->SelectedItem());
  } else if (selection.GetCount() == 0) {
    m_scope = TScope::kAllItems;
    for (int i = 0; i < items.GetCount(); ++i) AddItem(items.GetItem(i));
  } else if (selection.GetCount() == 1) {
    m_scope = TScope::kFromCurrentItem;
    const int from = std::max(0, items.IndexOf(m_chart->SelectedItem()));
    // Wraps round to offer each item once: with 5 items and the selected one at index 3, the order
    // is 3, 4, 0, 1, 2.
    for (int n = 0; n < items.GetCount(); ++n) AddItem(items.GetItem((from + n) % items.GetCount()));
  } else {
    m_scope = TScope::kSelectedItems;
    for (int i = 0; i < selection.GetCount(); ++i) AddItem(selection.GetItem(i));
  }
}

void TFlowWordIterator::Restore() {
  TFlowItems& selection = m_chart->Selection();
  selection.Clear();
  TFlowItem* first = m_items->GetItem(0);
  // Populate listed a connector's caption in its place, so the connector is looked up again.
  auto owner = [](TFlowItem* item) -> TFlowItem* {
    if (auto* caption = dynamic_cast<TFlowLinkText*>(item)) return caption->Link();
    return item;
  };
  switch (m_scope) {
    case TScope::kEditedNode:
      if (auto* node = dynamic_cast<TFlowNode*>(first)) {
        node->EditText();
        if (m_chart->IsEditing()) {
          m_chart->Editor().SetSelStart(m_savedSelStart);
          m_chart->Editor().SetSelLength(m_savedSelLength);
        }
      }
      break;
    case TScope::kFromCurrentItem:
      if (first) m_chart->SetSelected(owner(first));
      break;
    case TScope::kSelectedItems:
      for (int i = 0; i < m_items->GetCount(); ++i) selection.Add(owner(m_items->GetItem(i)));
      break;
    case TScope::kAllItems: m_chart->EndEdit(); break;
  }
  m_items->Clear();
}

TFlowNode* TFlowWordIterator::NextNode(TFlowNode* after) {
  int index = 0;
  if (after) {
    // Still within the node while it holds a match.
    if (m_matchStart >= 0) return after;
    index = m_items->IndexOf(after);
    if (index < 0) return nullptr;
    ++index;
  }
  // Ink and tables hold no text: the walk goes on past them.
  for (; index < m_items->GetCount(); ++index)
    if (auto* node = dynamic_cast<TFlowNode*>(m_items->GetItem(index))) return node;
  if (after) {
    // The pass is over.
    Restore();
    // Restore emptied the list, so it is filled again from the chart as it now stands; the null
    // answer still reports the end.
    Populate();
  }
  return nullptr;
}

bool TFlowWordIterator::FindNext(std::u16string_view text, vcl::TFindOptions options, TAfter after,
                                 std::u16string_view replacement) {
  while (m_current) {
    int start = 0;
    // A match at 4 for a three-letter text resumes at 7; replaced by five letters it resumes at 9,
    // so the replacement is not searched again.
    if (m_matchStart >= 0) start = m_matchStart + Size(after == TAfter::kReplacement ? replacement : text);
    const int length = Size(m_current->GetPlainText());
    const int found = start <= length ? m_current->FindText(text, start, length - start, options) : -1;
    if (found >= 0) {
      m_matchStart = found;
      m_matchLength = Size(text);
      return true;
    }
    // Without this reset NextNode would return the same node and the loop would not end.
    m_matchStart = -1;
    m_current = NextNode(m_current);
  }
  m_current = NextNode(nullptr);
  return false;
}

bool TFlowWordIterator::Replace(std::u16string_view text, std::u16string_view replacement, int start, int length,
                                vcl::TFindOptions options) {
  if (!m_current) return false;
  if (m_current->ReplaceText(text, replacement, start, length, options)) {
    ++m_replacements;  // the range holds one match: it is as long as the find text
    m_matchLength = Size(replacement);
    // Lets NextWord go on behind the replacement: five letters put at 4 end at 8, and the next
    // word is sought from 9.
    m_wordEnd = m_matchStart + m_matchLength - 1;
  }
  return true;
}

bool TFlowWordIterator::ReplaceAll(std::u16string_view text, std::u16string_view replacement,
                                   vcl::TFindOptions options) {
  // Covers the whole list whatever node is current, and leaves m_replacements as it is.
  for (int i = 0; i < m_items->GetCount(); ++i)
    if (auto* node = dynamic_cast<TFlowNode*>(m_items->GetItem(i)))
      node->ReplaceText(text, replacement, -1, -1, options);
  m_matchLength = Size(replacement);
  m_wordEnd = m_matchStart + m_matchLength - 1;
  return true;
}

bool TFlowWordIterator::IsWordChar(std::u16string_view text, int position) {
  if (position < 1 || position > Size(text)) return false;
  const char16_t c = text[position - 1];
  if (IsLetterOrDigit(c)) return true;
  // In "don't" the apostrophe is position 4, with text[2] and text[4] as its neighbours; the
  // bounds on position keep both inside the text.
  return c == u'\'' && position > 1 && position < Size(text) && IsLetterOrDigit(text[position - 2]) &&
         IsLetterOrDigit(text[position]);
}

bool TFlowWordIterator::NextWord() {
  if (!m_current) return false;
  std::u16string_view text = m_current->GetPlainText();
  while (m_wordEnd >= Size(text)) {
    m_matchStart = m_wordEnd = m_matchLength = -1;
    m_current = NextNode(m_current);
    if (!m_current) return false;
    text = m_current->GetPlainText();
  }
  if (m_matchStart < 0) m_matchStart = 0;
  if (m_wordEnd >= 0) m_matchStart = m_wordEnd + 1;
  while (m_matchStart < Size(text) && !IsWordChar(text, m_matchStart + 1)) ++m_matchStart;
  m_wordEnd = m_matchStart;
  while (m_wordEnd < Size(text) && IsWordChar(text, m_wordEnd + 1)) ++m_wordEnd;
  // In "ab cd" the first word's end steps back to 1, its last character. The second stays at 5,
  // the text's size, which sends the next call on to the following node.
  if (m_wordEnd < Size(text)) --m_wordEnd;
  m_matchLength = m_wordEnd - m_matchStart + 1;
  return true;
}

bool TFlowWordIterator::SelectCurrent() {
  if (!m_current) return false;
  m_current->EditText();
  m_chart->Editor().SetSelStart(m_matchStart);
  m_chart->Editor().SetSelLength(m_matchLength);
  return true;
}

std::u16string TFlowWordIterator::GetCurrentWord() const {
  if (!m_current || m_matchStart < 0) return {};
  const std::u16string& text = m_current->GetPlainText();
  // NextWord stops at the text's size when no word is left, which reads as an empty word here.
  if (m_matchStart >= Size(text)) return {};
  return text.substr(static_cast<size_t>(m_matchStart), static_cast<size_t>(std::max(0, m_matchLength)));
}
