// The chart's own messages and the arrangement of the selected nodes. The messages come
// only through the control's dispatch in this process; a null address answers 0.
#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "lv/diagram/Flowhelpers.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ScrollBars.h"

namespace {

constexpr unsigned kFirstMessage = kFlowEditEndedMessage, kLastMessage = kFlowScrollOffsetMessage;
constexpr int kLastNodeType = 18;  // ntPreparation

// Two 16-bit values travel in one parameter: 0x00030007 carries 7 in the low half and 3 in the
// high half. An index sent this way therefore ends at 65535.
int Low(std::uintptr_t v) { return static_cast<int>(v & 0xFFFF); }
int High(std::uintptr_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }

template <class T>
T* Address(LPARAM l) {
  return reinterpret_cast<T*>(l);
}

// The text cut to at most `limit` bytes, at the start of a character.
std::string CutAtCharacter(std::string text, size_t limit) {
  if (text.size() <= limit) return text;
  // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut steps back to a byte that
  // starts one. For the bytes 61 C3 A9 and a limit of 2, byte 2 is a continuation, end drops to 1,
  // and just 61 remains.
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

bool IsBlank(std::u16string_view text) {
  // Counts the space and the characters from tab to carriage return as blank. An empty text is
  // blank as well, since all_of holds for an empty range.
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); });
}

bool IsSiteValue(int site) { return site >= hfNone && site <= hfCustom; }

// Links and other items that are no nodes are dropped, and the order of the selection is kept. The
// result is a copy, so the arrangement methods can move nodes without disturbing their walk.
std::vector<TFlowNode*> SelectedNodes(TFlowItems& selection) {
  std::vector<TFlowNode*> nodes;
  for (int i = 0; i < selection.GetCount(); ++i)
    if (auto* node = dynamic_cast<TFlowNode*>(selection.GetItem(i))) nodes.push_back(node);
  return nodes;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Dispatch

void TFlowChart::Dispatch(vcl::TMessage& message) {
  if (message.Msg == vcl::WM_HSCROLL || message.Msg == vcl::WM_VSCROLL) {
    ScrollByBar(message);
    message.Result = 0;
    return;
  }
  // Both scroll messages were handled above. What lies outside the chart's own range goes to the
  // base, and this test also keeps the table index below within bounds.
  if (message.Msg < kFirstMessage || message.Msg > kLastMessage) return vcl::TCustomControl::Dispatch(message);
  using THandler = vcl::LRESULT (TFlowChart::*)(WPARAM, LPARAM);
  // The position in the table is the message number less kFirstMessage, so the order must match
  // the message constants. The assertion catches a missing or extra entry, but not two that are
  // swapped.
  static constexpr THandler kHandlers[] = {
      &TFlowChart::FMAutoRemove,           &TFlowChart::FMGetCount,        &TFlowChart::FMGetItemText,
      &TFlowChart::FMGetItemRect,          &TFlowChart::FMGetItemHandlePt, &TFlowChart::FMGetSelCount,
      &TFlowChart::FMGetSelItemIndex,      &TFlowChart::FMSelectItem,      &TFlowChart::FMSelectAll,
      &TFlowChart::FMUnselectAll,          &TFlowChart::FMInsertNode,      &TFlowChart::FMInsertStraightLink,
      &TFlowChart::FMInsertOrthogonalLink, &TFlowChart::FMScrollOffset};
  static_assert(std::size(kHandlers) == kLastMessage - kFirstMessage + 1);
  const vcl::LRESULT result = (this->*kHandlers[message.Msg - kFirstMessage])(message.WParam, message.LParam);
  // The removal leaves the result as it was.
  if (message.Msg != kFlowEditEndedMessage) message.Result = result;
}

void TFlowChart::PostBatchNotice() {
  // One posted notice covers what gathers until it arrives, so a second is not posted while the
  // first is pending. The flag is cleared in FMAutoRemove.
  if (m_changedInBatches.empty() || m_batchNoticePosted) return;
  m_batchNoticePosted = vcl::PostMessage(Handle(), kFlowEditEndedMessage, kFlowBatchEnded, 0);
  // A chart with no window to be told hears of nothing more.
  if (!m_batchNoticePosted) m_changedInBatches.clear();
}

// Works in two ways. With kFlowBatchEnded it goes through the gathered IDs and calls itself for
// the candidates; otherwise l is the ID of one node, which is removed if it is marked for
// automatic deletion and has nothing left to show.
vcl::LRESULT TFlowChart::FMAutoRemove(WPARAM w, LPARAM l) {
  if (w == kFlowBatchEnded) {
    // The flag and the list are reset before any node is removed, so changes caused by the
    // removals gather afresh and can post a notice of their own.
    m_batchNoticePosted = false;
    const std::vector<int> changed = std::exchange(m_changedInBatches, {});
    // One walk finds the few nodes that may go; each is then judged as its own notice
    // would judge it, in the order the items changed.
    std::unordered_set<int> mayGo;
    for (int i = 0; i < m_items->GetCount(); ++i)
      if (const auto* node = dynamic_cast<const TFlowNode*>(m_items->GetItem(i)); node && node->AutoDelete())
        mayGo.insert(node->UniqueID());
    for (int id : changed)
      if (mayGo.erase(id) > 0) FMAutoRemove(0, id);
    return 0;
  }
  // The node is looked up by ID, not by pointer, because the notice arrives later and the node may
  // be gone by then.
  auto* node = dynamic_cast<TFlowNode*>(m_items->GetItem(m_items->IndexOfWithID(static_cast<int>(l))));
  if (!node || dynamic_cast<TFlowLinkText*>(node) || node->IsGroup() || !node->AutoDelete() || node->IsEditing())
    return 0;
  const vcl::TGraphic* picture = node->Picture().Graphic();
  // A node stays if it has text other than blanks, a visible outline, a filled background or a
  // picture that is not empty. Each of these alone is enough to keep it.
  if (!IsBlank(node->GetPlainText()) || node->GetPen().Style() != vcl::psClear ||
      node->GetBackground().Brush().Style() != vcl::bsClear || (picture && !picture->Empty()))
    return 0;
  m_items->Remove(node, /*free=*/true);
  Invalidate();
  return 0;
}

// ---------------------------------------------------------------------------------------
// Questions

vcl::LRESULT TFlowChart::FMGetCount(WPARAM w, LPARAM l) {
  // w picks the list: 1 for nodes, 2 for links, and another value for all items. l == 1 counts
  // just the visible ones.
  TFlowItems& list = w == 1 ? *m_nodes : w == 2 ? *m_links : *m_items;
  if (l != 1) return list.GetCount();
  int visible = 0;
  for (int i = 0; i < list.GetCount(); ++i) visible += list.GetItem(i)->GetVisible() ? 1 : 0;
  return visible;
}

vcl::LRESULT TFlowChart::FMGetItemText(WPARAM w, LPARAM l) {
  TFlowItem* item = m_items->GetItem(static_cast<int>(w));
  char* buffer = Address<char>(l);
  if (!item || !buffer) return 0;
  const TFlowNode* text = dynamic_cast<TFlowNode*>(item);
  // A link has no text of its own here; its text comes from its text node, which may be null.
  if (auto* link = dynamic_cast<TFlowLink*>(item)) text = link->GetTextNode();
  // The item exists but carries no text: the answer is 1 and the buffer is left as it was.
  if (!text) return 1;
  // One byte of kFlowItemTextBuffer is kept for the closing zero, so the caller must provide a
  // buffer of that full size whenever the text may be long.
  const std::string utf8 = CutAtCharacter(platform::ToUtf8(text->GetPlainText()), kFlowItemTextBuffer - 1);
  std::copy(utf8.begin(), utf8.end(), buffer);
  buffer[utf8.size()] = '\0';
  return 1;
}

vcl::LRESULT TFlowChart::FMGetItemRect(WPARAM w, LPARAM l) {
  TFlowItem* item = m_items->GetItem(static_cast<int>(w));
  auto* rect = Address<TRect>(l);
  if (!item || !rect) return 0;
  *rect = {};
  *rect = item->GetBoundsRect();
  return 1;
}

vcl::LRESULT TFlowChart::FMGetItemHandlePt(WPARAM w, LPARAM l) {
  TFlowItem* item = m_items->GetItem(Low(w));
  auto* point = Address<TPoint>(l);
  if (!item || !point) return 0;
  // The item's index is in the low half of w and the handle in the high half. The answer is the
  // centre of the handle's rectangle in page coordinates, with odd sizes rounded down.
  const TRect r = item->GetHandleRect(static_cast<THandleFlag>(High(w)));
  *point = {r.Left + (r.Right - r.Left) / 2, r.Top + (r.Bottom - r.Top) / 2};
  return 1;
}

vcl::LRESULT TFlowChart::FMGetSelCount(WPARAM, LPARAM) { return m_selection->GetCount(); }

vcl::LRESULT TFlowChart::FMGetSelItemIndex(WPARAM w, LPARAM) {
  TFlowItem* item = m_selection->GetItem(static_cast<int>(w));
  // Turns a position in the selection into the item's index in the whole list. -1 means no such
  // position, as 0 is a valid index.
  return item ? m_items->IndexOf(item) : -1;
}

vcl::LRESULT TFlowChart::FMScrollOffset(WPARAM, LPARAM l) {
  auto* point = Address<TPoint>(l);
  if (!point) return 0;
  *point = {m_scrollX, m_scrollY};
  return 1;
}

// ---------------------------------------------------------------------------------------
// Selecting and inserting

vcl::LRESULT TFlowChart::FMSelectItem(WPARAM w, LPARAM l) {
  TFlowItem* item = m_items->GetItem(static_cast<int>(w));
  if (!item) return 0;
  // l == 0 goes through SetSelected; another value adds the item to the selection that exists.
  if (l == 0)
    SetSelected(item);
  else
    m_selection->Add(item);
  return 1;
}

vcl::LRESULT TFlowChart::FMSelectAll(WPARAM, LPARAM) {
  SelectAll(TSelectScope::kVisibleOnly);
  return 1;
}

vcl::LRESULT TFlowChart::FMUnselectAll(WPARAM, LPARAM) {
  m_selection->Clear();
  Invalidate();
  return 1;
}

// Shared end of the insert messages. The item becomes current before the add, so code that runs
// during the add finds it there. The answer is the last index of the list after the add.
int TFlowChart::AddAsOnlySelected(TFlowItem* item) {
  m_current = item;
  m_items->Add(item);
  SetSelected(item);
  return m_items->GetCount() - 1;
}

vcl::LRESULT TFlowChart::FMInsertNode(WPARAM w, LPARAM l) {
  const auto* given = Address<const TRect>(l);
  if (!given) return 0;
  TRect r = *given;
  // The corners are put in order before the clamp, since the sender may give them reversed and the
  // width and height are used below.
  NormalizeRect(r);
  // A place from outside stays within the model.
  r = {std::clamp(r.Left, 0, kDiagramCoordinateLimit), std::clamp(r.Top, 0, kDiagramCoordinateLimit),
       std::clamp(r.Right, 0, kDiagramCoordinateLimit), std::clamp(r.Bottom, 0, kDiagramCoordinateLimit)};
  // Values from 1 to 18 are taken as a node type; 0 or 19, for example, gives a rectangle instead
  // of an error.
  const TNodeType type = w >= 1 && w <= kLastNodeType ? static_cast<TNodeType>(w) : ntRectangle;
  auto* shape = new TFlowShape(this, type, {r.Left, r.Top, r.Right - 1, r.Bottom - 1});
  const TPoint size = shape->GetDefaultSize();
  // The default size is a minimum for each axis by itself. With a default of 1440 by 720, a
  // request for 2000 by 100 gives 2000 by 720.
  shape->SetWidth(std::max(r.Width(), size.X));
  shape->SetHeight(std::max(r.Height(), size.Y));
  return AddAsOnlySelected(shape);
}

// Packs a node and a site for each end: w carries the index of the begin node in its low half and
// the site in its high half, and l does the same for the end node.
vcl::LRESULT TFlowChart::InsertLink(TLinkType type, WPARAM w, LPARAM l) {
  const auto bits = static_cast<std::uintptr_t>(l);
  auto* begin = dynamic_cast<TFlowNode*>(m_items->GetItem(Low(w)));
  auto* end = dynamic_cast<TFlowNode*>(m_items->GetItem(Low(bits)));
  // Both indexes must name nodes and both sites must lie in the enumeration's range before they
  // are cast. The failure answer is -1, because 0 would be the index of an inserted link.
  if (!begin || !end || !IsSiteValue(High(w)) || !IsSiteValue(High(bits))) return -1;
  auto* link = new TFlowLink(this, type, begin, static_cast<THandleFlag>(High(w)), end,
                             static_cast<THandleFlag>(High(bits)), false);
  link->SetType(type);
  return AddAsOnlySelected(link);
}

vcl::LRESULT TFlowChart::FMInsertStraightLink(WPARAM w, LPARAM l) { return InsertLink(ltLine, w, l); }
vcl::LRESULT TFlowChart::FMInsertOrthogonalLink(WPARAM w, LPARAM l) { return InsertLink(ltOrthogonal, w, l); }

// ---------------------------------------------------------------------------------------
// Arrangement

void TFlowChart::AlignNodes(TFlowNode* reference, TAlignOption option) {
  if (!reference) return;
  // The reference's bounds are read once, before the others move, and the reference itself is
  // skipped, so all nodes line up with the same rectangle.
  const TRect r = reference->GetBoundsRect();
  for (TFlowNode* node : SelectedNodes(*m_selection)) {
    if (node == reference) continue;
    const TRect b = node->GetBoundsRect();
    switch (option) {
      case TAlignOption::kLeft: node->SetLeft(r.Left); break;
      // With a reference at left 100 and width 200, a node 50 wide goes to 100 + 200 - 50 = 250,
      // so the right edges meet at 300.
      case TAlignOption::kRight: node->SetLeft(r.Left + r.Width() - b.Width()); break;
      case TAlignOption::kTop: node->SetTop(r.Top); break;
      case TAlignOption::kBottom: node->SetTop(r.Top + r.Height() - b.Height()); break;
      // For the same reference and node this gives 100 + 100 - 25 = 175. The halves are rounded
      // separately, so odd sizes can be one twip off the exact centre.
      case TAlignOption::kCentre: node->SetLeft(r.Left + r.Width() / 2 - b.Width() / 2); break;
      case TAlignOption::kMiddle: node->SetTop(r.Top + r.Height() / 2 - b.Height() / 2); break;
    }
  }
}

void TFlowChart::SizeNodes(TFlowNode* reference, TSizeOption option) {
  if (!reference) return;
  const TRect r = reference->GetBoundsRect();
  for (TFlowNode* node : SelectedNodes(*m_selection)) {
    // Groups keep their size here, although AlignNodes does move them.
    if (node == reference || node->IsGroup()) continue;
    // The two tests exclude the opposite option, so an option that is neither kHeight nor kWidth
    // sets both sizes.
    if (option != TSizeOption::kHeight) node->SetWidth(r.Width());
    if (option != TSizeOption::kWidth) node->SetHeight(r.Height());
  }
}

// Spreads the selected nodes evenly along one axis, by equal distances between centres or by equal
// gaps. The first and last node in order of their centres stay in place; those between them move
// along that axis alone.
void TFlowChart::SpaceNodes(TSpaceOption option) {
  const bool across = option == TSpaceOption::kCentresAcross || option == TSpaceOption::kGapsAcross;
  const bool byCentres = option == TSpaceOption::kCentresAcross || option == TSpaceOption::kCentresDown;
  std::vector<TFlowNode*> nodes = SelectedNodes(*m_selection);
  // Fewer than three leave nothing between the first and the last to move.
  if (nodes.size() < 3) return;
  const auto start = [across](TFlowNode* n) { return across ? n->GetBoundsRect().Left : n->GetBoundsRect().Top; };
  const auto extent = [across](TFlowNode* n) {
    return across ? n->GetBoundsRect().Width() : n->GetBoundsRect().Height();
  };
  // Sorting by centre makes the result independent of the order of selection. Nodes with equal
  // centres keep their selection order.
  std::stable_sort(nodes.begin(), nodes.end(),
                   [&](TFlowNode* a, TFlowNode* b) { return start(a) + extent(a) / 2 < start(b) + extent(b) / 2; });
  const TRect w = WorkspaceRect(wrSelected);
  long long low = across ? w.Left : w.Top, high = across ? w.Right : w.Bottom, sum = 0;
  for (TFlowNode* n : nodes) sum += extent(n);
  const long long m = static_cast<long long>(nodes.size()) - 1;
  long long step = 0, position = 0;
  if (byCentres) {
    // The span runs between the outer centres. For widths 20, 40 and 60 in a span of 0 to 200, low
    // is 10, high is 170 and step is 160 / 2 = 80; the middle node's centre goes to 90, so its
    // left edge is 70.
    low += extent(nodes.front()) / 2;
    high -= extent(nodes.back()) / 2;
    step = (high - low) / m;
    position = low;
  } else {
    // The same widths sum to 120, which leaves (200 - 0 - 120) / 2 = 40 for each gap, so the
    // middle node starts at 20 + 40 = 60. When the nodes need more room than the span has, step is
    // negative and they overlap evenly.
    step = (high - low - sum) / m;
    position = start(nodes.front()) + extent(nodes.front());
  }
  position += step;
  // Starts at the second node and stops before the last, which keeps both ends fixed. What the
  // division rounded off therefore ends up before the last node.
  for (size_t i = 1; i + 1 < nodes.size(); ++i) {
    TFlowNode* n = nodes[i];
    const long long at = byCentres ? position - extent(n) / 2 : position;
    const int place = static_cast<int>(std::clamp<long long>(at, 0, kDiagramCoordinateLimit));
    if (across)
      n->SetLeft(place);
    else
      n->SetTop(place);
    // Gaps are measured from edge to edge, so the node's own extent is added as well; centres are
    // one step apart whatever the sizes.
    if (!byCentres) position += extent(n);
    position += step;
  }
}
