#pragma once
// The walk of find, replace and spelling over a diagram's texts. The pass covers the edited
// node while editing, else the selected items (from the current one when one is selected),
// else every item; a connector is searched through its caption, ink and tables are
// skipped. Each pass ends by giving the chart back the selection or editing it had, and the
// next pass starts from that. The iterator never frees items; UI thread only.

#include <memory>
#include <string>

#include "lv/diagram/FlowItem.h"
#include "platform/vcl/RichEdit.h"

class TFlowChart;
class TFlowNode;

class TFlowWordIterator : public vcl::TPersistent {
 public:
  enum class TScope { kEditedNode, kAllItems, kFromCurrentItem, kSelectedItems };
  // Whether a search follows a replacement at the current match.
  enum class TAfter { kMatch, kReplacement };

  explicit TFlowWordIterator(TFlowChart* chart);
  ~TFlowWordIterator() override;
  TFlowWordIterator(const TFlowWordIterator&) = delete;
  TFlowWordIterator& operator=(const TFlowWordIterator&) = delete;

  // The next match from behind the current one; false once at the end of a pass, and the
  // next call starts a new pass.
  bool FindNext(std::u16string_view text, vcl::TFindOptions options, TAfter after, std::u16string_view replacement);
  // Replaces at start and length in the current node; false without a current node.
  bool Replace(std::u16string_view text, std::u16string_view replacement, int start, int length,
               vcl::TFindOptions options);
  bool ReplaceAll(std::u16string_view text, std::u16string_view replacement, vcl::TFindOptions options);
  // How many matches Replace has changed since the iterator was made.
  int Replacements() const { return m_replacements; }
  // The next word for the spelling check: Unicode letters and digits, with an apostrophe
  // between two of them; false at the end of a pass.
  bool NextWord();
  // Opens the editor on the current node with the match or word selected.
  bool SelectCurrent();
  std::u16string GetCurrentWord() const;

  TScope Scope() const { return m_scope; }
  TFlowNode* CurrentNode() const { return m_current; }
  int MatchStart() const { return m_matchStart; }
  int MatchLength() const { return m_matchLength; }
  // Whether the character at the 1-based position of the text belongs to a word.
  static bool IsWordChar(std::u16string_view text, int position);

 private:
  void Populate();
  void Restore();
  // The node after `after` (the first with none) that has text to walk; null at the end.
  TFlowNode* NextNode(TFlowNode* after);
  void AddItem(TFlowItem* item);

  TFlowChart* m_chart;
  TFlowNode* m_current = nullptr;
  int m_matchStart = -1;
  int m_wordEnd = -1;
  int m_matchLength = -1;
  TScope m_scope = TScope::kAllItems;
  std::unique_ptr<TFlowItems> m_items;
  int m_savedSelStart = -1;
  int m_savedSelLength = -1;
  int m_replacements = 0;
};
