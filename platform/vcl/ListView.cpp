// List views: items with sub-items in the report, list and icon views, sorting, groups,
// autosized columns, selection with its notifications, and drawing through the canvas.

#include <algorithm>

#include "platform/base/Collator.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/LabelEditor.h"
#include "platform/vcl/ScrollBars.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/Themes.h"

namespace vcl {

namespace {
constexpr int kHeaderHeight = 17;
constexpr int kRowHeight = 14;
constexpr int kGroupHeaderHeight = 20;
// Width and height of a large-icon cell alike; it is also the line step of scrolling in that view.
constexpr int kIconCell = 75;
constexpr int kCellPadding = 6;
}  // namespace

void TListColumn::SetCaption(std::u16string_view caption) {
  m_caption = caption;
  m_owner->Invalidate();
}

// A width of -2 fits the caption and -1 the widest cell; other negative widths become 0. A caption
// 40 wide gives 40 + 2 * 6 = 52. With no items, -1 gives 0, as the caption is not measured there.
void TListColumn::SetWidth(int width) {
  int index = Index();
  if (width == -2) {
    width = m_owner->TextWidth(m_caption) + 2 * kCellPadding;
  } else if (width == -1) {
    width = 0;
    for (TListItem* item : m_owner->m_items->m_items) {
      const std::u16string text = item->ColumnText(index);
      int w = m_owner->TextWidth(text) + 2 * kCellPadding;
      // The first column also holds the small image and its gap: 52 for a text 40 wide becomes 70
      // with images 16 wide.
      if (index == 0 && m_owner->m_smallImages) w += m_owner->m_smallImages->Width() + 2;
      width = std::max(width, w);
    }
  }
  m_width = std::max(0, width);
  m_owner->Invalidate();
}

// Turning it off leaves the column at its last width, since SizeColumns writes just the auto-sized
// ones; those then share the room anew.
void TListColumn::SetAutoSize(bool v) {
  m_autoSize = v;
  m_owner->SizeColumns();
}

int TListColumn::Index() const {
  for (int i = 0; i < m_owner->ColumnCount(); ++i)
    if (m_owner->m_columns[i].get() == this) return i;
  return -1;
}

TListItem::TListItem(TCustomListView* owner) : m_owner(owner), m_subItems(std::make_unique<TStringList>()) {
  m_subItems->OnChange = [this](TObject*) { m_owner->ItemChanged(this, ctText); };
}

// The handler captures this item, so it is taken off before the members go and the string list
// cannot call back during its own destruction.
TListItem::~TListItem() { m_subItems->OnChange = {}; }

void TListItem::SetCaption(std::u16string_view caption) {
  m_caption = caption;
  m_owner->ItemChanged(this, ctText);
  // Sorting can move the item, so an index taken before this call may no longer be its own. Inside
  // an update block Sort does nothing and the last EndUpdate catches up.
  if (m_owner->m_sortType == stText || m_owner->m_sortType == stBoth) m_owner->Sort();
}

void TListItem::SetImageIndex(int i) {
  m_imageIndex = i;
  m_owner->ItemChanged(this, ctImage);
}

void TListItem::SetOverlayIndex(int i) {
  m_overlayIndex = i;
  m_owner->ItemChanged(this, ctImage);
}

void TListItem::SetGroupID(int id) {
  m_groupId = id;
  m_owner->Invalidate();
}

// Setting the state it already has raises no event. With single selection the other item is
// deselected first through this same method, so OnChanging is asked about it too; if it refuses,
// this item stays unselected.
void TListItem::SetSelected(bool selected) {
  if (selected == m_selected) return;
  if (selected && !m_owner->m_multiSelect)
    for (TListItem* other : m_owner->m_items->m_items)
      if (other != this && other->m_selected) {
        other->SetSelected(false);
        if (other->m_selected) return;  // the old item may not lose its selection
      }
  if (!m_owner->AllowsChange(this, ctState)) return;
  m_selected = selected;
  // Focus moves before the notification because SelectionChanged compares the item with m_focused
  // to decide whether a screen reader is told.
  if (selected) m_owner->m_focused = this;
  m_owner->SelectionChanged(this, selected);
}

bool TListItem::Focused() const { return m_owner->m_focused == this; }

void TListItem::SetFocused(bool focused) {
  if (focused)
    m_owner->m_focused = this;
  else if (m_owner->m_focused == this)
    m_owner->m_focused = nullptr;
  m_owner->Invalidate();
}

// Column 0 is the caption and column n is sub-item n - 1, so column 2 reads Strings(1). Columns
// beyond the sub-items read as empty text.
std::u16string TListItem::ColumnText(int column) const {
  if (column == 0) return m_caption;
  return column - 1 < m_subItems->Count() ? m_subItems->Strings(column - 1) : std::u16string();
}

int TListItem::Index() const { return m_owner->m_items->IndexOf(this); }

// Looks the item up in the scrolled layout, so the result is in client units. An item without a
// place, such as one whose group id matches no group in the grouped report, gives an empty
// rectangle.
TRect TListItem::DisplayRect(bool labelOnly) const {
  for (const auto& place : m_owner->Layout()) {
    if (place.item != this) continue;
    if (!labelOnly) return place.bounds;
    TRect r = place.bounds;
    // The top 36 units of the cell belong to the image, which leaves 75 - 36 = 39 for the label.
    if (m_owner->m_viewStyle == vsIcon) return {r.Left, r.Top + 36, r.Right, r.Bottom};
    int image = m_owner->m_smallImages ? m_owner->m_smallImages->Width() + 2 : 0;
    int right = m_owner->m_viewStyle == vsReport && !m_owner->m_columns.empty()
                    ? r.Left + m_owner->m_columns[0]->Width()
                    : r.Right;
    return {r.Left + image, r.Top, right, r.Bottom};
  }
  return {};
}

void TListItem::Delete() { m_owner->m_items->Delete(Index()); }

// Returns false when the list is read-only, the label has no width or OnEditing refuses. An edit
// already running is dropped without its text, even if the new one is then refused.
bool TListItem::EditCaption() {
  TCustomListView* list = m_owner;
  if (list->m_readOnly) return false;
  list->CloseEditor();
  TRect label = DisplayRect(true);
  if (label.Width() <= 0) return false;
  bool allow = true;
  if (list->OnEditing) list->OnEditing(list, this, allow);
  if (!allow) return false;
  list->m_editing = this;
  // The callback captures the list and not the item: EndEdit reads the item from m_editing, which
  // ItemGoing clears when that item is deleted. The list holds the editor as a plain pointer and
  // frees it in CloseEditor.
  list->m_editor = new TLabelEditor(*list, label, m_caption, [list](bool cancel) { list->EndEdit(cancel); });
  return true;
}

void TListItem::CancelEdit() {
  if (m_owner->m_editing == this) m_owner->CloseEditor();
}

TListItems::~TListItems() {
  for (TListItem* item : m_items) delete item;
}

TListItem* TListItems::Item(int index) const {
  if (index < 0 || index >= Count()) throw EListError(u"List index out of bounds");
  return m_items[index];
}

TListItem* TListItems::Add() { return Insert(Count()); }

// An index equal to Count appends, while Item rejects it. The new item stays at that index even in
// a list sorted by text, until its caption is set or an update block ends.
TListItem* TListItems::Insert(int index) {
  if (index < 0 || index > Count()) throw EListError(u"List index out of bounds");
  auto* item = new TListItem(m_owner);
  m_items.insert(m_items.begin() + index, item);
  if (!Updating()) m_owner->Invalidate();
  return item;
}

void TListItems::Delete(int index) {
  TListItem* item = Item(index);
  // The view lets go of its pointers to the item before the item is deleted. Item has already
  // thrown for a bad index, so nothing is changed in that case.
  m_owner->ItemGoing(item);
  m_items.erase(m_items.begin() + index);
  delete item;
  m_owner->Invalidate();
}

void TListItems::Clear() {
  BeginUpdate();
  while (!m_items.empty()) Delete(Count() - 1);
  EndUpdate();
}

void TListItems::EndUpdate() {
  // Blocks nest: after two BeginUpdate calls the first EndUpdate just counts down and the second
  // sorts and repaints. A call without an open block is ignored.
  if (m_updating > 0 && --m_updating == 0) {
    if (m_owner->m_sortType == stText || m_owner->m_sortType == stBoth) m_owner->Sort();
    m_owner->Invalidate();
  }
}

int TListItems::IndexOf(const TListItem* item) const {
  auto it = std::find(m_items.begin(), m_items.end(), item);
  return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

TCustomListView::TCustomListView(TComponent* AOwner)
    : TWinControl(AOwner), m_items(std::make_unique<TListItems>(this)) {
  SetBounds(0, 0, 250, 150);
  SetColor(clWindow);
  SetTabStop(true);
  EnsureScrollBars();
}

TCustomListView::~TCustomListView() {
  CloseEditor();
  // Resetting the list deletes the items without going through ItemGoing, so the pointers to them
  // are cleared by hand first.
  m_focused = m_anchor = nullptr;
  m_items.reset();
}

// An image list that goes is forgotten, as the tree view does it.
void TCustomListView::SetLargeImages(TCustomImageList* images) {
  // One list may serve as both large and small images. It then stays registered for the other
  // role, or its destruction would leave that pointer dangling.
  if (m_largeImages && m_largeImages != m_smallImages) m_largeImages->RemoveFreeNotification(this);
  m_largeImages = images;
  if (images) images->FreeNotification(this);
  Invalidate();
}

void TCustomListView::SetSmallImages(TCustomImageList* images) {
  if (m_smallImages && m_smallImages != m_largeImages) m_smallImages->RemoveFreeNotification(this);
  m_smallImages = images;
  if (images) images->FreeNotification(this);
  Invalidate();
}

void TCustomListView::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove) {
    // Both roles are tested, without an else, because the same list can fill both.
    if (AComponent == m_largeImages) m_largeImages = nullptr;
    if (AComponent == m_smallImages) m_smallImages = nullptr;
  }
}

TListColumn* TCustomListView::AddColumn() {
  m_columns.push_back(std::make_unique<TListColumn>(this));
  Invalidate();
  return m_columns.back().get();
}

TListGroup* TCustomListView::AddGroup() {
  m_groups.push_back(std::make_unique<TListGroup>());
  return m_groups.back().get();
}

// Overlays are numbered from 1 to 15 and stored one lower; others are ignored. SetOverlay(3, 7) on
// an empty table gives {-1, -1, 7}, where -1 marks an overlay without an image.
void TCustomListView::SetOverlay(int overlay, int imageIndex) {
  if (overlay < 1 || overlay > 15) return;
  if (static_cast<int>(m_overlays.size()) < overlay) m_overlays.resize(overlay, -1);
  m_overlays[overlay - 1] = imageIndex;
}

void TCustomListView::SetSortType(TSortType t) {
  m_sortType = t;
  if (t == stText || t == stBoth) Sort();
}

// A negative result puts `a` first. OnCompare replaces the caption comparison; if it leaves the
// result at 0 the items count as equal and the stable sort keeps their order.
int TCustomListView::Compare(TListItem* a, TListItem* b) {
  int result = 0;
  if (OnCompare)
    OnCompare(this, a, b, 0, result);
  else
    result = platform::CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a->Caption(), b->Caption());
  return result;
}

void TCustomListView::Sort() {
  // A compare handler that sets a caption would call Sort again while the vector is being
  // rearranged; m_sorting stops that.
  if (m_sorting || m_items->Updating()) return;
  m_sorting = true;
  std::stable_sort(m_items->m_items.begin(), m_items->m_items.end(),
                   [this](TListItem* a, TListItem* b) { return Compare(a, b) < 0; });
  m_sorting = false;
  Invalidate();
}

bool TCustomListView::AlphaSort() {
  Sort();
  return true;
}

// Sorts at once, even inside an update block and whatever the sort type. The order is not
// remembered: with a text sort type, the next caption change sorts by Compare again.
bool TCustomListView::CustomSort(const TLVCompare& compare, std::intptr_t data) {
  if (!compare) return AlphaSort();
  std::stable_sort(m_items->m_items.begin(), m_items->m_items.end(),
                   [&](TListItem* a, TListItem* b) { return compare(a, b, data) < 0; });
  Invalidate();
  return true;
}

// With several items selected this is the first in list order, not the one selected last.
TListItem* TCustomListView::Selected() const {
  for (TListItem* item : m_items->m_items)
    if (item->m_selected) return item;
  return nullptr;
}

// Leaves at most this item selected, in multi-select lists too, and null clears the selection. It
// stops at the first item that refuses to be deselected, before the new one is selected.
void TCustomListView::SetSelected(TListItem* item) {
  for (TListItem* other : m_items->m_items)
    if (other != item && other->m_selected) {
      other->SetSelected(false);
      if (other->m_selected) return;
    }
  if (item) item->SetSelected(true);
}

int TCustomListView::SelCount() const {
  return static_cast<int>(
      std::count_if(m_items->m_items.begin(), m_items->m_items.end(), [](TListItem* i) { return i->m_selected; }));
}

int TCustomListView::ItemIndex() const {
  TListItem* s = Selected();
  return s ? s->Index() : -1;
}

void TCustomListView::SetItemIndex(int index) {
  SetSelected(index >= 0 && index < m_items->Count() ? m_items->m_items[index] : nullptr);
}

// Inside an update block the change is neither reported nor repainted; the last EndUpdate repaints
// once for all of them. SelectionChanged, by contrast, reports in a block too.
void TCustomListView::ItemChanged(TListItem* item, TItemChange change) {
  if (m_items->Updating()) return;
  if (OnChange) OnChange(this, item, change);
  Invalidate();
}

bool TCustomListView::AllowsChange(TListItem* item, TItemChange change) {
  bool allow = true;
  // Without a handler, or inside an update block, the change is allowed unasked.
  if (OnChanging && !m_items->Updating()) OnChanging(this, item, change, allow);
  return allow;
}

void TCustomListView::SelectionChanged(TListItem* item, bool selected) {
  Invalidate();
  // The keys moved to the item: a reader hears it there.
  if (selected && item == m_focused && Focused()) NotifyAccessible(*this, aeFocus);
  if (OnChange) OnChange(this, item, ctState);
  if (OnSelectItem) OnSelectItem(this, item, selected);
}

void TCustomListView::ItemGoing(TListItem* item) {
  if (m_editing == item) CloseEditor();
  if (m_focused == item) m_focused = nullptr;
  if (m_anchor == item) m_anchor = nullptr;
}

// Measures with the view's font on the control's own canvas, then puts the canvas font back. Paint
// uses the same canvas and reaches this method through the layout, so a font left changed would
// show in the drawing.
int TCustomListView::TextWidth(std::u16string_view text) const {
  TCanvas& c = const_cast<TCustomListView*>(this)->ControlCanvas();
  TFont kept;
  kept.Assign(c.Font());
  c.Font().Assign(Font());
  int w = c.TextWidth(text);
  c.Font().Assign(kept);
  return w;
}

// Images 16 high make rows of 17; without images a row is 14.
int TCustomListView::RowHeight() const { return std::max(kRowHeight, m_smallImages ? m_smallImages->Height() + 1 : 0); }

int TCustomListView::HeaderHeight() const { return m_viewStyle == vsReport && m_showColumnHeaders ? kHeaderHeight : 0; }

std::vector<TCustomListView::Place> TCustomListView::Layout(std::vector<std::pair<TListGroup*, TRect>>* headers) const {
  std::vector<Place> places = LayoutIn(ClientRect(), headers);
  // LayoutIn works in unscrolled content units; here they become client units. Group headers move
  // vertically but not sideways, because they span the client width and not the columns.
  for (Place& p : places) p.bounds = p.bounds.Offset(-m_scrollX, -m_scrollY);
  if (headers)
    for (auto& h : *headers) h.second = h.second.Offset(0, -m_scrollY);
  return places;
}

// The client rectangle is a parameter because ClientRect itself needs the content's extent, which
// comes from here; calling ClientRect in this method would recurse without end.
std::vector<TCustomListView::Place> TCustomListView::LayoutIn(
    const TRect& client, std::vector<std::pair<TListGroup*, TRect>>* headers) const {
  std::vector<Place> places;
  const auto& items = m_items->m_items;
  int row = RowHeight();
  if (m_viewStyle == vsReport) {
    int width = 0;
    for (const auto& c : m_columns) width += c->Width();
    int y = HeaderHeight();
    auto put = [&](TListItem* item) {
      // The minimum width of 1 keeps a row from being empty when there are no columns or they are
      // all 0 wide.
      places.push_back({item, {0, y, std::max(width, 1), y + row}});
      y += row;
    };
    // Groups follow their order of creation and items keep the list's order within them. An empty
    // group still takes its header, and an item whose id matches no group gets no place. Under a
    // column header of 17 and a group header of 20, the first row starts at 37.
    if (m_groupView && !m_groups.empty()) {
      for (const auto& g : m_groups) {
        if (headers) headers->push_back({g.get(), {0, y, client.Width(), y + kGroupHeaderHeight}});
        y += kGroupHeaderHeight;
        for (TListItem* item : items)
          if (item->m_groupId == g->GroupID()) put(item);
      }
    } else {
      for (TListItem* item : items) put(item);
    }
    return places;
  }
  if (m_viewStyle == vsIcon) {
    // A client 250 wide holds 250 / 75 = 3 cells a row, so item 4 lies in the second row and
    // second column, at (75, 75).
    int perRow = std::max(1, client.Width() / kIconCell);
    for (std::size_t i = 0; i < items.size(); ++i) {
      int x = static_cast<int>(i % perRow) * kIconCell, y = static_cast<int>(i / perRow) * kIconCell;
      places.push_back({items[i], {x, y, x + kIconCell, y + kIconCell}});
    }
    return places;
  }
  // List and small icons: the width of the widest item, in columns (list) or rows.
  int cell = 0;
  for (TListItem* item : items) cell = std::max(cell, TextWidth(item->Caption()));
  // Every cell is as wide as the widest caption needs: a caption of 60 with images 16 wide gives
  // 60 + 18 + 12 = 90.
  cell += (m_smallImages ? m_smallImages->Width() + 2 : 0) + 2 * kCellPadding;
  int perColumn = std::max(1, (client.Height() - HeaderHeight()) / row);
  int perRow = std::max(1, client.Width() / std::max(cell, 1));
  for (std::size_t i = 0; i < items.size(); ++i) {
    int n = static_cast<int>(i);
    int col = m_viewStyle == vsList ? n / perColumn : n % perRow;
    int line = m_viewStyle == vsList ? n % perColumn : n / perRow;
    places.push_back({items[i], {col * cell, line * row, (col + 1) * cell, (line + 1) * row}});
  }
  return places;
}

TPoint TCustomListView::ContentExtent(const TRect& client) const {
  std::vector<std::pair<TListGroup*, TRect>> headers;
  TPoint extent{0, HeaderHeight()};
  // Column widths count even without items, so wide headers can still be scrolled. The group
  // headers are added below for the same reason: a last group without items ends in its header.
  if (m_viewStyle == vsReport)
    for (const auto& c : m_columns) extent.X += c->Width();
  for (const Place& p : LayoutIn(client, &headers))
    extent = {std::max(extent.X, p.bounds.Right), std::max(extent.Y, p.bounds.Bottom)};
  for (const auto& h : headers) extent.Y = std::max(extent.Y, h.second.Bottom);
  return extent;
}

// The extent is measured in the whole area to decide which bars are needed, and the client is what
// they leave. Icon and list layouts wrap differently in that smaller space, so the scroll limits
// measure the extent again with the client.
TRect TCustomListView::ClientRect() const {
  const TRect area = ScrollBarArea();
  const TPoint extent = ContentExtent(area);
  return BarsForContent(extent.X, extent.Y, area).Client(area);
}

int TCustomListView::MaxScrollX() const {
  const TRect client = ClientRect();
  return std::max(0, ContentExtent(client).X - client.Width());
}

int TCustomListView::MaxScrollY() const {
  const TRect client = ClientRect();
  return std::max(0, ContentExtent(client).Y - client.Height());
}

void TCustomListView::UpdateScrollBars() {
  const TRect client = ClientRect();
  const TPoint extent = ContentExtent(client);
  // Items that went take their room: the view keeps to what is left.
  m_scrollX = std::clamp(m_scrollX, 0, std::max(0, extent.X - client.Width()));
  m_scrollY = std::clamp(m_scrollY, 0, std::max(0, extent.Y - client.Height()));
  const int header = HeaderHeight();
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // The range leaves out the column header, as the page does, and nMax is inclusive. With an
  // extent of 317, a header of 17 and a client height of 150, nMax is 299 and the page 133, so the
  // last position is 299 - 133 + 1 = 167, the same as 317 - 150.
  info.nMax = std::max(0, extent.Y - header - 1);
  info.nPage = static_cast<UINT>(std::max(1, client.Height() - header));
  info.nPos = m_scrollY;
  EnsureScrollBars().SetInfo(SB_VERT, info);
  info.nMax = std::max(0, extent.X - 1);
  info.nPage = static_cast<UINT>(std::max(1, client.Width()));
  info.nPos = m_scrollX;
  EnsureScrollBars().SetInfo(SB_HORZ, info);
}

void TCustomListView::ScrollTo(int x, int y) {
  x = std::clamp(x, 0, MaxScrollX());
  y = std::clamp(y, 0, MaxScrollY());
  if (x == m_scrollX && y == m_scrollY) return;
  // The editor was placed over the label's old position and does not move with the content, so a
  // real scroll drops the edit. A request that changes nothing returns earlier and keeps it open.
  CloseEditor();
  m_scrollX = x;
  m_scrollY = y;
  Invalidate();
}

void TCustomListView::WndProc(TMessage& Message) {
  if (Message.Msg != WM_VSCROLL && Message.Msg != WM_HSCROLL) return TWinControl::WndProc(Message);
  const bool vertical = Message.Msg == WM_VSCROLL;
  const TRect client = ClientRect();
  const int line = m_viewStyle == vsIcon ? kIconCell : RowHeight();
  // The list view scrolls sideways by a whole column of items; the others, and an empty list, move
  // by 8 units.
  const int column =
      m_viewStyle == vsList && !m_items->m_items.empty() ? LayoutIn(client, nullptr)[0].bounds.Width() : 8;
  TControlScrollBars& bars = EnsureScrollBars();
  if (vertical)
    ScrollTo(m_scrollX, bars.Requested(Message, m_scrollY, line, client.Height() - HeaderHeight()));
  else
    ScrollTo(bars.Requested(Message, m_scrollX, column, client.Width()), m_scrollY);
  Message.Result = 0;
}

void TCustomListView::MakeVisible(const TListItem* item) {
  for (const Place& p : Layout()) {
    if (p.item != item) continue;
    const TRect client = ClientRect();
    int x = m_scrollX, y = m_scrollY;
    // Scrolls just as far as needed: a row ending at 164 in a client ending at 150 adds 14. The
    // top is measured from below the column header, which covers rows scrolled under it.
    if (p.bounds.Bottom > client.Bottom) y += p.bounds.Bottom - client.Bottom;
    if (p.bounds.Top < client.Top + HeaderHeight()) y -= client.Top + HeaderHeight() - p.bounds.Top;
    // Limited to the list view, because a report row can be wider than the client and moving to
    // its right edge would push the first column out of sight.
    if (m_viewStyle == vsList && p.bounds.Right > client.Right) x += p.bounds.Right - client.Right;
    if (p.bounds.Left < client.Left) x -= client.Left - p.bounds.Left;
    return ScrollTo(x, y);
  }
}

TListItem* TCustomListView::GetItemAt(int x, int y) const {
  // Rows scroll beneath the column header, so a point on the header must not find the row hidden
  // there.
  if (y < HeaderHeight()) return nullptr;
  for (const auto& place : Layout()) {
    TRect r = place.bounds;
    // Outside RowSelect, only the first column of a report row holds the item.
    if (m_viewStyle == vsReport && !m_rowSelect && !m_columns.empty()) r.Right = r.Left + m_columns[0]->Width();
    if (r.Contains({x, y})) return place.item;
  }
  return nullptr;
}

THitTests TCustomListView::GetHitTestInfoAt(int x, int y) const {
  if (THitTests outside = HitTestsOutside(x, y, ClientWidth(), ClientHeight())) return outside;
  TListItem* item = GetItemAt(x, y);
  if (!item) return htNowhere;
  TRect label = item->DisplayRect(true);
  TRect bounds = item->DisplayRect(false);
  // The icon sits above the label in the large-icon view, left of it in the others.
  bool onIcon = m_viewStyle == vsIcon ? y < label.Top : x < label.Left;
  // Whatever is on the item but not on its icon counts as label, including the sub-item columns
  // under RowSelect.
  return htOnItem | (onIcon && bounds.Contains({x, y}) ? htOnIcon : htOnLabel);
}

TEdit* TCustomListView::EditControl() const { return m_editor; }

// Drops the edit without applying its text. EndEdit takes the text before it calls this; a mouse
// press, a resize or a scroll just discards it.
void TCustomListView::CloseEditor() {
  m_editing = nullptr;
  TLabelEditor::Close(m_editor, *this);
}

void TCustomListView::EndEdit(bool cancel) {
  TListItem* item = m_editing;
  if (!item) return;
  // The text is copied and the item kept in a local first, since CloseEditor deletes the editor
  // and clears m_editing.
  std::u16string text = m_editor->Text();
  CloseEditor();
  if (cancel) return;
  if (OnEdited) OnEdited(this, item, text);
  item->SetCaption(text);
}

void TCustomListView::SizeColumns() {
  int fixed = 0, autos = 0;
  for (const auto& c : m_columns) c->AutoSize() ? ++autos : fixed += c->Width();
  if (autos == 0) return;
  // With a client 250 wide and 100 taken by fixed columns, two auto-sized ones get 75 each; a
  // remainder of the division stays unused. The return above also keeps this from dividing by
  // zero.
  int each = std::max(0, (ClientWidth() - fixed) / autos);
  for (const auto& c : m_columns)
    if (c->AutoSize()) c->m_width = each;
  Invalidate();
}

void TCustomListView::Resize() {
  CloseEditor();
  SizeColumns();
  TWinControl::Resize();
}

void TCustomListView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  CloseEditor();
  TWinControl::MouseDown(Button, Shift, X, Y);
  // The second press of a double click changes no selection, and a press on empty space leaves the
  // selection as it is.
  if (Button != TMouseButton::mbLeft || (Shift & ssDouble)) return;
  if (Y < HeaderHeight()) {
    // Headers scroll sideways with the columns, so the search starts at the scrolled-out left
    // edge. A press right of the last column still ends here and selects nothing.
    int x = -m_scrollX;
    for (const auto& c : m_columns) {
      if (X >= x && X < x + c->Width()) {
        if (OnColumnClick) OnColumnClick(this, c.get());
        return;
      }
      x += c->Width();
    }
    return;
  }
  TListItem* item = GetItemAt(X, Y);
  if (!item) return;
  if (m_multiSelect && (Shift & ssCtrl)) {
    item->SetSelected(!item->m_selected);
    m_anchor = item;
  } else if (m_multiSelect && (Shift & ssShift) && m_anchor) {
    // The anchor stays where it is, so further Shift clicks span from the same item. With the
    // anchor at 5, a click on 2 selects 2 to 5 and deselects the rest.
    int a = m_anchor->Index(), b = item->Index();
    for (int i = 0; i < m_items->Count(); ++i)
      m_items->m_items[i]->SetSelected(i >= std::min(a, b) && i <= std::max(a, b));
  } else {
    SetSelected(item);
    m_anchor = item;
  }
  m_focused = item;
}

void TCustomListView::KeyDown(WORD& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  int n = m_items->Count();
  // The base class runs first, and a Key of 0 means a handler consumed it. The test for an empty
  // list keeps `at` a valid index below.
  if (Key == 0 || n == 0 || IsEditing()) return;
  if (Key == VK_F2) {
    if (TListItem* item = m_focused ? m_focused : Selected()) item->EditCaption();
    return;
  }
  // With nothing focused `at` is -1, so both Down and Up land on item 0. The keys step through
  // list order in every view, even where neighbours lie side by side.
  int at = m_focused ? m_focused->Index() : -1;
  switch (Key) {
    case VK_DOWN: at = std::min(n - 1, at + 1); break;
    case VK_UP: at = std::max(0, at - 1); break;
    case VK_HOME: at = 0; break;
    case VK_END: at = n - 1; break;
    default: return;
  }
  SetItemIndex(at);
  MakeVisible(m_items->m_items[at]);
}

void TCustomListView::KeyPress(char16_t& Key) {
  TWinControl::KeyPress(Key);
  if (Key < u' ' || Key == 0x7F || IsEditing()) return;
  // Alt with a letter is a menu's key (Ctrl with Alt types a character).
  if (GetKeyState(VK_MENU) < 0 && GetKeyState(VK_CONTROL) >= 0) return;
  const auto& items = m_items->m_items;
  const int found = m_typeAhead.Find(Key, static_cast<int>(items.size()), m_focused ? m_focused->Index() : -1,
                                     [&items](int row) { return items[row]->Caption(); });
  // The character is consumed even when no caption matches.
  Key = 0;
  if (found < 0) return;
  SetItemIndex(found);
  MakeVisible(items[found]);
}

void TCustomListView::DrawItemImages(TCanvas& c, const TListItem& item, TCustomImageList& images, const TRect& r) {
  // A large icon sits at the top of its cell; a small one is centred on its row.
  const bool large = m_viewStyle == vsIcon;
  // An icon 32 wide starts (75 - 32) / 2 = 21 units into its cell.
  const int x = large ? r.Left + (kIconCell - images.Width()) / 2 : r.Left + 2;
  const int y = large ? r.Top + 2 : r.Top + (r.Height() - images.Height()) / 2;
  images.Draw(c, x, y, item.m_imageIndex, Enabled());
  // The overlay goes over the image at the same point. Overlay 0 means none, and an overlay number
  // without an image holds -1, for which Draw does nothing.
  if (item.m_overlayIndex >= 1 && item.m_overlayIndex <= static_cast<int>(m_overlays.size()))
    images.Draw(c, x, y, m_overlays[item.m_overlayIndex - 1], Enabled());
}

void TCustomListView::Paint() {
  TCanvas& c = ControlCanvas();
  c.Font().Assign(Font());
  c.Brush().SetColor(Color());
  const TRect client = ClientRect();
  c.FillRect(client);
  std::vector<std::pair<TListGroup*, TRect>> headers;
  auto places = Layout(&headers);
  for (const auto& [group, r] : headers) {
    c.Font().SetStyle(fsBold);
    int w = c.TextWidth(group->Header());
    int x = group->HeaderAlign() == taLeftJustify ? r.Left + kCellPadding
            : group->HeaderAlign() == taCenter    ? (r.Left + r.Right - w) / 2
                                                  : r.Right - w - kCellPadding;
    c.Brush().SetStyle(bsClear);
    c.TextOut(x, r.Top + 3, group->Header());
    c.Brush().SetStyle(bsSolid);
    c.Font().SetStyle(0);
  }
  bool showSelection = Focused() || !m_hideSelection;
  for (const auto& place : places) {
    TListItem* item = place.item;
    TRect r = place.bounds;
    // Items wholly outside the client or hidden under the column header are skipped.
    if (r.Top >= client.Bottom || r.Bottom <= HeaderHeight() || r.Left >= client.Right || r.Right <= 0) continue;
    TRect label = item->DisplayRect(true);
    if (m_rowSelect && m_viewStyle == vsReport) label = r;
    c.Font().SetColor(Font().Color());
    // The highlight first: the icon stays visible over a selected row.
    if (item->m_selected && showSelection) {
      // An unfocused view shows its selection in the button face colour, or not at all when
      // HideSelection is set.
      c.Brush().SetColor(Focused() ? clHighlight : clBtnFace);
      c.FillRect(label);
      if (Focused()) c.Font().SetColor(clHighlightText);
    }
    int textLeft = r.Left + kCellPadding;
    if (TCustomImageList* images = m_viewStyle == vsIcon ? m_largeImages : m_smallImages) {
      DrawItemImages(c, *item, *images, r);
      if (m_viewStyle != vsIcon) textLeft = r.Left + images->Width() + 4;
    }
    // Text is drawn without a background so that the highlight stays visible behind it; the brush
    // must be solid again before the next item's FillRect.
    c.Brush().SetStyle(bsClear);
    if (m_viewStyle == vsIcon) {
      int w = c.TextWidth(item->m_caption);
      c.TextOut(r.Left + std::max(0, (kIconCell - w) / 2), label.Top, item->m_caption);
    } else if (m_viewStyle == vsReport) {
      int x = r.Left;
      for (int col = 0; col < ColumnCount(); ++col) {
        int w = m_columns[col]->Width();
        std::u16string text = item->ColumnText(col);
        // Each cell is confined to its column's rectangle, so long text does not run into the next
        // one. The first column starts after the image.
        c.TextRect({col == 0 ? textLeft : x, r.Top, x + w, r.Bottom}, (col == 0 ? textLeft : x + kCellPadding), r.Top,
                   text);
        x += w;
      }
    } else {
      c.TextOut(textLeft, r.Top, item->m_caption);
    }
    c.Brush().SetStyle(bsSolid);
  }
  PaintColumnHeaders(c);
}

// The column headers, over the rows scrolled beneath them.
void TCustomListView::PaintColumnHeaders(TCanvas& c) {
  if (HeaderHeight() == 0) return;
  int x = -m_scrollX;
  for (const auto& col : m_columns) {
    TRect r{x, 0, x + col->Width(), kHeaderHeight};
    // Of the control's state just the disabled bit is passed on, so focus on the list does not
    // alter the look of its headers.
    StyleServices().DrawElement(c, teHeaderSection, ThemeStateOf(*this) & tsDisabled, r);
    c.Brush().SetStyle(bsClear);
    c.TextRect(r, x + kCellPadding, 2, col->Caption());
    c.Brush().SetStyle(bsSolid);
    x += col->Width();
  }
}

}  // namespace vcl
