/*
 * Places toolbars and panels in docks along a form's edges, and runs the toolbars' items,
 * drop-down menus and edit boxes. A window reports to its dock through SetCurrentDock, and the
 * dock's ArrangeToolbars then sets the bounds of its shown windows. A toolbar keeps its items
 * under a root menu item; painting, hit testing and menu placement go through one computed layout,
 * so they agree. TTBXMDIHandler adds a maximised child's window buttons to such a toolbar, and the
 * save and load functions at the end carry placements through caller-supplied readers and writers.
 */
#include "platform/vcl/ToolWin.h"

#include <algorithm>
#include <map>

#include "platform/base/Utf.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/MdiChildFrame.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PeerApi.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Themes.h"

namespace vcl {

TTBXDock::TTBXDock(TComponent* AOwner) : TCustomControl(AOwner) {
  SetAlign(alTop);
  // Zero thickness until a window docks: ArrangeToolbars sets the height, or the width of a
  // vertical dock, from the windows shown.
  SetHeight(0);
}

void TTBXDock::SetPosition(TTBDockPosition position) {
  m_position = position;
  // Indexed by the value of the position, so the order here must match the order of
  // TTBDockPosition's values.
  static constexpr TAlign kAligns[] = {alTop, alBottom, alLeft, alRight};
  SetAlign(kAligns[static_cast<int>(position)]);
  ArrangeToolbars();
}

// Sorts a copy by row, then by position within the row. The sort is stable and m_windows stays in
// docking order, so windows with equal row and position keep the order in which they docked.
std::vector<TTBCustomDockableWindow*> TTBXDock::DockedWindows() const {
  std::vector<TTBCustomDockableWindow*> windows = m_windows;
  std::stable_sort(windows.begin(), windows.end(), [](auto* a, auto* b) {
    return a->DockRow() != b->DockRow() ? a->DockRow() < b->DockRow() : a->DockPos() < b->DockPos();
  });
  return windows;
}

// Docking a window that is already listed adds no second entry, which would otherwise lay it out
// twice; the rows are arranged again either way.
void TTBXDock::WindowDocked(TTBCustomDockableWindow* window) {
  if (std::find(m_windows.begin(), m_windows.end(), window) == m_windows.end()) m_windows.push_back(window);
  ArrangeToolbars();
}

// The window leaves the list before the rows are arranged. Its destructor calls this too, so the
// layout must no longer reach it.
void TTBXDock::WindowUndocked(TTBCustomDockableWindow* window) {
  m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
  ArrangeToolbars();
}

void TTBXDock::Resize() {
  TCustomControl::Resize();
  // Compares with the length of the last layout, so a change of thickness alone, which is what
  // ArrangeToolbars itself causes, does not start another layout.
  if (RowLength() != m_arrangedLength) ArrangeToolbars();
}

void TTBXDock::ArrangeToolbars() {
  m_arrangedLength = RowLength();
  // Rows in order; in each row the windows go left to right from their positions, pushed
  // on when one would overlap the one before; one that would run past the dock's end
  // starts a line of its own under the row. Hidden windows take no room. A window that
  // stretches takes the row up to the room the windows after it need.
  std::vector<TTBCustomDockableWindow*> shown;
  for (TTBCustomDockableWindow* w : DockedWindows())
    if (w->Visible()) shown.push_back(w);
  // offset is the distance across the dock to the current line, rowThickness the thickest window
  // on that line so far, and along the first free unit in the line's direction.
  int offset = 0;
  int row = -1, rowThickness = 0, along = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    TTBCustomDockableWindow* w = shown[i];
    if (w->DockRow() != row) {
      offset += rowThickness;
      row = w->DockRow();
      rowThickness = 0;
      along = 0;
    }
    // With 200 units taken, a window with position 150 starts at 200; one with position 250 starts
    // at 250 and leaves a gap.
    int start = std::max(w->DockPos(), along);
    int length = w->DockedLength(), thickness = w->DockedThickness();
    // With a dock 300 long and 200 taken, a window of 80 ends at 280 and stays; one of 120 would
    // end at 320 and moves to a new line at 0. The first window of a row stays however long it is,
    // vertical docks do not wrap, and nothing wraps while the dock has no length yet.
    if (!Vertical() && along > 0 && m_arrangedLength > 0 && start + length > m_arrangedLength) {
      offset += rowThickness;
      rowThickness = 0;
      start = 0;
    }
    if (w->StretchesAlongRow()) {
      int after = 0;
      for (size_t k = i + 1; k < shown.size() && shown[k]->DockRow() == row; ++k) after += shown[k]->DockedLength();
      // With a row of 300, a start of 0 and 80 needed by later windows, a window of 100 grows to
      // 220. The max keeps it from shrinking below its docked length when the row is short.
      length = std::max(length, RowLength() - start - after);
    }
    if (Vertical())
      w->SetBounds(offset, start, thickness, length);
    else
      w->SetBounds(start, offset, length, thickness);
    along = start + length;
    rowThickness = std::max(rowThickness, thickness);
  }
  int total = offset + rowThickness;
  if (Vertical())
    SetWidth(total);
  else
    SetHeight(total);
}

TTBCustomDockableWindow::TTBCustomDockableWindow(TComponent* AOwner) : TCustomControl(AOwner) {}

// Takes the window out of the dock's list, which holds plain pointers. Notification clears m_dock
// when the dock goes first, so nothing is called on a freed dock.
TTBCustomDockableWindow::~TTBCustomDockableWindow() {
  if (m_dock) m_dock->WindowUndocked(this);
}

// m_dockableTo is a bit set indexed by dock position: the position with value 2 is allowed when
// the bit worth 4 is set.
bool TTBCustomDockableWindow::CanDockTo(const TTBXDock& dock) const {
  return (m_dockableTo & (1u << static_cast<unsigned>(dock.Position()))) != 0;
}

// Moves the window to a dock, or floats it for null. A dock the window may not use, or floating
// when it may not float, is refused silently and leaves everything as it was, so callers that need
// to know must look at CurrentDock afterwards.
void TTBCustomDockableWindow::SetCurrentDock(TTBXDock* dock) {
  if (dock == m_dock) return;
  if (dock && !CanDockTo(*dock)) return;
  if (!dock && !m_canFloat) return;
  if (m_dock) {
    m_dock->RemoveFreeNotification(this);
    m_dock->WindowUndocked(this);
  }
  // Set before WindowDocked, because that arranges the rows at once and a panel's DockedLength
  // reads the current dock.
  m_dock = dock;
  if (m_dock) {
    m_lastDock = m_dock;
    m_dock->FreeNotification(this);
    SetParent(m_dock);
    m_dock->WindowDocked(this);
  } else {
    SetParent(nullptr);
    SetBoundsRect(m_floatRect);
  }
  Realign();  // a docked window's client area may differ from its floating one's
}

// Clamped here, so rows read from saved settings need no check of their own; a docked window moves
// at once, a floating one uses the row when it next docks.
void TTBCustomDockableWindow::SetDockRow(int row) {
  m_dockRow = std::clamp(row, 0, kMaxDockRow);
  if (m_dock) m_dock->ArrangeToolbars();
}

void TTBCustomDockableWindow::SetDockPos(int pos) {
  m_dockPos = std::clamp(pos, 0, kMaxDockPos);
  if (m_dock) m_dock->ArrangeToolbars();
}

// Docking goes back to the last dock used. Nothing happens when the window is docked already or
// has not been in a dock, and the refusals of SetCurrentDock apply both ways.
void TTBCustomDockableWindow::SetFloating(bool floating) {
  if (floating)
    SetCurrentDock(nullptr);
  else if (!m_dock && m_lastDock)
    SetCurrentDock(m_lastDock);
}

void TTBCustomDockableWindow::SetVisible(bool visible) {
  if (visible == Visible()) return;
  TCustomControl::SetVisible(visible);
  // Hidden windows take no room, so the others close up or make way before the handler below is
  // told. Setting the state it already has reaches neither step.
  if (m_dock) m_dock->ArrangeToolbars();
  if (OnVisibleChanged) OnVisibleChanged(this);
}

void TTBCustomDockableWindow::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == m_dock) m_dock = nullptr;
  if (AComponent == m_lastDock) m_lastDock = nullptr;
}

// Gives the items their start and end along the bar. Items before the first spacer are packed from
// the start, those after it against the end, and the spacer gets what lies between. With length
// 100, margins of 2 and items 23, spacer, 23, 23, the spans are 2-25, 25-52, 52-75 and 75-98.
std::vector<TItemSpan> LayoutItemRow(const std::vector<TMenuItem*>& items, int length, int startMargin, int endMargin,
                                     const std::function<int(TMenuItem&)>& widthOf) {
  std::vector<TItemSpan> spans;
  spans.reserve(items.size());
  size_t spacer = items.size();
  int leading = startMargin;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i]->IsRightAlignSpacer()) {
      spacer = i;
      break;
    }
    int w = widthOf(*items[i]);
    spans.push_back({items[i], leading, leading + w});
    leading += w;
  }
  if (spacer == items.size()) return spans;
  // The items after the spacer, from the end backwards.
  std::vector<TItemSpan> trailing;
  int end = length - endMargin;
  // The decrement is part of the test, so i runs from the last item down to the one after the
  // spacer: with five items and the spacer at 2, it visits 4 and 3.
  for (size_t i = items.size(); i-- > spacer + 1;) {
    int w = widthOf(*items[i]);
    trailing.push_back({items[i], end - w, end});
    end -= w;
  }
  // When they do not fit, they follow the spacer instead of running over the items before it.
  int shift = std::max(0, leading - end);
  spans.push_back({items[spacer], leading, std::max(leading, end)});
  for (auto it = trailing.rbegin(); it != trailing.rend(); ++it)
    spans.push_back({it->item, it->start + shift, it->end + shift});
  return spans;
}

// Clears the bar and goes through its layout, drawing separators itself and leaving other items to
// paintItem. The rectangles come from rectOf, so the caller decides how a span maps to the bar.
void PaintItemRow(TCanvas& canvas, const TControl& bar, const std::vector<TItemSpan>& layout,
                  const std::function<TRect(const TMenuItem*)>& rectOf,
                  const std::function<void(TMenuItem& item, const TRect& r)>& paintItem) {
  canvas.Brush().SetColor(bar.Color());
  canvas.FillRect(bar.ClientRect());
  canvas.Font().Assign(bar.Font());
  for (const TItemSpan& span : layout) {
    if (span.item->IsRightAlignSpacer()) continue;
    TRect r = rectOf(span.item);
    if (!span.item->IsSeparator()) {
      paintItem(*span.item, r);
      continue;
    }
    // A separator is a shadow line with a highlight line right beside it, which looks etched: for
    // a rectangle from 10 to 16, they are at 13 and 14.
    int x = (r.Left + r.Right) / 2;
    canvas.Pen().SetColor(clBtnShadow);
    canvas.MoveTo(x, r.Top + 1);
    canvas.LineTo(x, r.Bottom - 1);
    canvas.Pen().SetColor(clBtnHighlight);
    canvas.MoveTo(x + 1, r.Top + 1);
    canvas.LineTo(x + 1, r.Bottom - 1);
  }
}

TCustomImageList* ItemImages(const TMenuItem& item, TCustomImageList* barImages) {
  TCustomImageList* images = item.EffectiveImages();
  return images ? images : barImages;
}

namespace {
// A button whose images hold no picture for it (and that draws none of its own) shows its
// caption instead, so that it is never an empty square.
bool ShowsCaptionOnly(const TMenuItem& item, TCustomImageList* barImages) {
  if (item.OnDrawImage || item.DisplayCaption().empty()) return false;
  TCustomImageList* images = ItemImages(item, barImages);
  return !images || item.ImageIndex() < 0 || item.ImageIndex() >= images->Count();
}
constexpr int kCaptionPadding = 6;
}  // namespace

// The box an edit item's text is typed in, over the item: Enter offers the text, Escape or
// leaving drops it. Made once per toolbar and hidden between edits.
class TItemEditor : public TEdit {
 public:
  explicit TItemEditor(TTBXToolbar& bar) : TEdit(&bar), m_bar(bar) {
    SetParent(&bar);
    SetVisible(false);
    SetTabStop(true);
  }
  TTBXEditItem* Item() const { return m_item; }
  // Opens the box over the item with its current text selected. The item is watched for removal
  // while it is edited, since the box outlives the edit and holds a plain pointer.
  void Start(TTBXEditItem& item, const TRect& r) {
    m_item = &item;
    item.FreeNotification(this);
    TCustomForm* form = GetParentForm(this);
    m_before = form ? form->ActiveControl() : nullptr;
    // When the box itself is the active control, there is no earlier control to go back to.
    if (m_before == this) m_before = nullptr;
    SetBounds(r.Left + 2, r.Top + 1, r.Width() - 4, r.Height() - 2);
    SetText(item.Text());
    Show();
    if (CanFocus()) SetFocus();
    SelectAll();
  }
  bool WantsKey(WORD key, TShiftState) const override { return key == VK_RETURN || key == VK_ESCAPE; }
  void KeyDown(WORD& Key, TShiftState Shift) override {
    if (Key == VK_RETURN || Key == VK_ESCAPE) {
      bool accept = Key == VK_RETURN;
      // Cleared before finishing, so the key counts as used and does nothing more after the edit
      // has ended.
      Key = 0;
      Finish(accept);
      return;
    }
    TEdit::KeyDown(Key, Shift);
  }
  void DoExit() override {
    TEdit::DoExit();
    Finish(false);
  }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TEdit::Notification(AComponent, Operation);
    // The item is being freed during its edit: the box closes and the text is dropped.
    if (Operation == TOperation::opRemove && AComponent == m_item) Finish(false);
    if (Operation == TOperation::opRemove && AComponent == m_before) m_before = nullptr;
  }

 private:
  // Ends the edit once. Moving the focus and hiding the box can lead back here through DoExit, so
  // m_item is cleared first and the nested call returns at once; otherwise an accepted text could
  // be dropped halfway.
  void Finish(bool accept) {
    TTBXEditItem* item = m_item;
    if (!item) return;
    m_item = nullptr;
    item->RemoveFreeNotification(this);
    // Read before the focus moves and the box hides, so the accepted text is the one that stood
    // there when the edit ended.
    std::u16string text = Text();
    // The focus goes back where it was before the edit.
    TWinControl* before = m_before;
    m_before = nullptr;
    // The focus is moved only if the box still has it. When the user left by going to another
    // control, that control keeps it.
    if (TCustomForm* form = GetParentForm(this); form && form->ActiveControl() == this)
      form->SetActiveControl(before && before->CanFocus() ? before : nullptr);
    Hide();
    m_bar.Invalidate();
    // Last, so that the item's own code runs with the box hidden and the focus settled.
    if (accept && !item->Destroying()) item->AcceptText(text);
  }
  TTBXToolbar& m_bar;
  // Null between edits; this is what tells an edit in progress from an idle box.
  TTBXEditItem* m_item = nullptr;
  TWinControl* m_before = nullptr;
};

namespace {
// The toolbars by their item roots, so that an item finds the bar that shows it.
std::map<const TMenuItem*, TTBXToolbar*>& ToolbarsByRoot() {
  static std::map<const TMenuItem*, TTBXToolbar*> bars;
  return bars;
}
}  // namespace

TTBXToolbar::TTBXToolbar(TComponent* AOwner) : TTBCustomDockableWindow(AOwner), m_root(new TMenuItem(nullptr)) {
  m_root->FreeNotification(this);
  ToolbarsByRoot()[m_root] = this;
  // A bar shows its items' states as they change (an action's update enabling a button
  // after the bar was painted).
  TMenuItem::SetShownChangeHook([](TMenuItem& root) {
    const auto found = ToolbarsByRoot().find(&root);
    if (found != ToolbarsByRoot().end()) found->second->Invalidate();
  });
}

TTBXToolbar::~TTBXToolbar() {
  SetDestroying();
  // Makes the form drop its pointer to this bar if it uses it for menu shortcuts.
  SetMenuBar(false);
  // The root leaves the map before it is deleted, so neither the change hook nor ItemToolbar can
  // find a bar that is going away.
  ToolbarsByRoot().erase(m_root);
  delete m_root;
}

TTBXToolbar* ItemToolbar(const TMenuItem& item) {
  const TMenuItem* root = &item;
  // The depth limit ends the climb even if the parents run deeper than menus may nest; the item
  // reached then is simply not found as a root.
  for (int depth = 0; root->Parent() && depth <= kMaxItemNesting; ++depth) root = root->Parent();
  const auto found = ToolbarsByRoot().find(root);
  if (found == ToolbarsByRoot().end() || &item == root) return nullptr;
  // Only an item the bar shows in its row: a sub-item of a drop-down is in a menu.
  const std::vector<TMenuItem*> shown = root->ShownItems();
  return std::find(shown.begin(), shown.end(), &item) != shown.end() ? found->second : nullptr;
}

bool DropDownItem(TMenuItem& item) {
  TTBXToolbar* bar = ItemToolbar(item);
  // ItemRect is empty for an item that is not in the row, so the width test refuses items with no
  // place to open a menu from.
  if (!bar || !bar->Showing() || !item.Enabled() || bar->ItemRect(&item).Width() <= 0) return false;
  if (item.Count() == 0 && !item.LinkSubitems()) return false;
  return bar->OpenItemMenu(item);
}

void TTBXToolbar::Notification(TComponent* AComponent, TOperation Operation) {
  TTBCustomDockableWindow::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == m_hot) m_hot = nullptr;
  if (AComponent == m_pushed) m_pushed = nullptr;
}

TCustomImageList* TTBXToolbar::Images() const { return m_root->SubMenuImages(); }
void TTBXToolbar::SetImages(TCustomImageList* images) { m_root->SetSubMenuImages(images); }

// The form that owns the bar looks up shortcuts in one menu bar. Switching off clears that only
// when it is this bar, so another bar that took over stays in place.
void TTBXToolbar::SetMenuBar(bool menuBar) {
  m_menuBar = menuBar;
  auto* form = dynamic_cast<TCustomForm*>(Owner());
  if (!form) return;
  if (menuBar)
    form->SetMenuShortCuts(this);
  else if (form->MenuShortCuts() == this)
    form->SetMenuShortCuts(nullptr);
}

bool TTBXToolbar::HandleShortCut(TShortCut shortCut) { return HandleMenuShortCut(*m_root, shortCut); }

namespace {
// A toolbar's items: buttons 23 by 22 units, 2 units in from the edges of the bar.
constexpr int kButtonSize = 23, kBarMargin = 2, kSeparatorSize = 6, kDropArrow = 11;

bool IsSubmenu(const TMenuItem& item) { return item.Count() > 0 || item.LinkSubitems() != nullptr; }

// The small downward triangle of drop-downs, centred on (x, y).
void DrawDropArrow(TCanvas& c, int x, int y, bool enabled) {
  TPoint arrow[] = {{x - 2, y - 1}, {x + 3, y - 1}, {x, y + 2}};
  c.Brush().SetColor(enabled ? clBtnText : clGrayText);
  c.Pen().SetColor(enabled ? clBtnText : clGrayText);
  c.Polygon(arrow);
}
}  // namespace

// Length of an item along the bar; Layout and DockedLength both use it. The order of the tests
// matters: an edit item keeps its field width even on a menu bar, and a self-drawn menu bar item
// becomes a square before its caption is measured. An edit width of 100 gives 104, or 115 for a
// combo box.
int TTBXToolbar::ItemLength(TMenuItem& item) const {
  if (item.IsSeparator()) return kSeparatorSize;
  if (item.IsRightAlignSpacer()) return 0;
  if (auto* edit = dynamic_cast<TTBXEditItem*>(&item))
    return edit->EditWidth() + (dynamic_cast<TTBXComboBoxItem*>(&item) ? kDropArrow : 0) + 4;
  // A menu bar's item that draws its own picture (a window button) is a square button.
  if (m_menuBar && item.OnDrawImage) return kButtonSize;
  if (m_menuBar) {
    // Measuring text needs the canvas, which is not available from a const method without the
    // cast; nothing is drawn.
    auto& canvas = const_cast<TTBXToolbar*>(this)->Canvas();
    canvas.Font().Assign(Font());
    // 6 units on either side of the text; Paint starts the caption 6 in from the left to match.
    return canvas.TextWidth(item.DisplayCaption()) + 12;
  }
  auto* sub = dynamic_cast<TTBXSubmenuItem*>(&item);
  const int arrow = sub && sub->DropdownCombo() ? kDropArrow : 0;
  if (ShowsCaptionOnly(item, Images())) {
    auto& canvas = const_cast<TTBXToolbar*>(this)->Canvas();
    canvas.Font().Assign(Font());
    return std::max(kButtonSize, canvas.TextWidth(item.DisplayCaption()) + 2 * kCaptionPadding) + arrow;
  }
  return kButtonSize + arrow;
}

// Computed afresh on each call, so a change to the items or the size needs no invalidation of
// stored spans. On a vertical dock the row runs along the height.
std::vector<TItemSpan> TTBXToolbar::Layout() const {
  bool vertical = CurrentDock() && CurrentDock()->Vertical();
  int length = vertical ? Height() : Width();
  return LayoutItemRow(m_root->ShownItems(), length, kBarMargin, kBarMargin,
                       [this](TMenuItem& item) { return ItemLength(item); });
}

int TTBXToolbar::DockedLength() const {
  // At least one button's room.
  int length = 0;
  for (TMenuItem* item : m_root->ShownItems()) length += ItemLength(*item);
  // An empty bar still gets 23 + 4 = 27 units, so it does not vanish from its dock.
  return std::max(length, kButtonSize) + 2 * kBarMargin;
}

// The spacer itself measures 0, so a bar with right-aligned items has to take the free room of its
// row for them to reach the end.
bool TTBXToolbar::StretchesAlongRow() const {
  for (TMenuItem* item : m_root->ShownItems())
    if (item->IsRightAlignSpacer()) return true;
  return false;
}

// Turns a span into a rectangle in the bar, swapping the axes on a vertical dock. An item that is
// not shown gives an empty rectangle, which callers detect by its width.
TRect TTBXToolbar::ItemRect(const TMenuItem* item) const {
  bool vertical = CurrentDock() && CurrentDock()->Vertical();
  for (const TItemSpan& span : Layout()) {
    if (span.item != item) continue;
    if (vertical) return Rect(kBarMargin, span.start, Width() - kBarMargin, span.end);
    return Rect(span.start, kBarMargin, span.end, Height() - kBarMargin);
  }
  return {};
}

TMenuItem* TTBXToolbar::ItemAt(TPoint p) const {
  for (const TItemSpan& span : Layout()) {
    if (span.item->IsRightAlignSpacer()) continue;
    TRect r = ItemRect(span.item);
    // Right and bottom edges are excluded, so the unit where one item ends and the next starts
    // belongs to the next.
    if (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom) return span.item;
  }
  return nullptr;
}

void TTBXToolbar::Paint() {
  TCanvas& c = Canvas();
  PaintItemRow(
      c, *this, Layout(), [this](const TMenuItem* item) { return ItemRect(item); },
      [&](TMenuItem& it, const TRect& r) {
        TMenuItem* item = &it;
        // A pressed button looks pressed only while the pointer is on it, in step with MouseUp,
        // which does nothing when released elsewhere.
        bool pushed = item == m_pushed && item == m_hot;
        unsigned state =
            (item->Enabled() ? 0u : isDisabled) | (item == m_hot ? isSelected : 0u) | (pushed ? isPushed : 0u);
        if (auto* edit = dynamic_cast<TTBXEditItem*>(item)) {
          // The same insets as TItemEditor::Start uses, so the editing box covers the drawn field.
          TRect box = Rect(r.Left + 2, r.Top + 1, r.Right - 2, r.Bottom - 1);
          StyleServices().DrawElement(c, teEditFrame, item->Enabled() ? tsNormal : tsDisabled, box);
          c.Brush().SetStyle(bsClear);
          c.Font().SetColor(item->Enabled() ? clWindowText : clGrayText);
          // The text stays inside the box, clear of a drop-down's arrow.
          const int textRight = box.Right - (dynamic_cast<TTBXComboBoxItem*>(item) ? kDropArrow : 0) - 1;
          c.TextRect(Rect(box.Left + 1, box.Top + 1, textRight, box.Bottom - 1), box.Left + 3, box.Top + 3,
                     edit->Text());
          // The canvas is shared by the whole row, so the clear brush set for the text is put back
          // before the next item.
          c.Brush().SetStyle(bsSolid);
          if (dynamic_cast<TTBXComboBoxItem*>(item))
            DrawDropArrow(c, box.Right - kDropArrow / 2 - 1, (r.Top + r.Bottom) / 2, item->Enabled());
          return;
        }
        if (pushed || item->Checked() || item == m_hot) {
          TThemedState look = (item == m_hot ? tsHot : tsNormal) | (pushed ? tsPressed : tsNormal) |
                              (item->Checked() ? tsChecked : tsNormal) | (item->Enabled() ? tsNormal : tsDisabled);
          StyleServices().DrawElement(c, m_menuBar ? teMenuBarItem : teToolButton, look, r);
        }
        if (m_menuBar && item->OnDrawImage) {
          const int ix = r.Left + (r.Width() - 16) / 2, iy = r.Top + (r.Height() - 16) / 2;
          item->OnDrawImage(item, c, Rect(ix, iy, ix + 16, iy + 16), TPoint{pushed ? 1 : 0, pushed ? 1 : 0}, state);
          return;
        }
        if (m_menuBar) {
          c.Brush().SetStyle(bsClear);
          c.Font().SetColor(item->Enabled() ? clBtnText : clGrayText);
          c.TextOut(r.Left + 6, r.Top + 3, item->DisplayCaption());
          c.Brush().SetStyle(bsSolid);
          return;
        }
        auto* sub = dynamic_cast<TTBXSubmenuItem*>(item);
        // The arrow strip of a split button is left out when centring the picture; MouseUp
        // separates button from arrow at the same place.
        int buttonRight = r.Right - (sub && sub->DropdownCombo() ? kDropArrow : 0);
        TCustomImageList* images = ItemImages(*item, Images());
        int iw = images ? images->Width() : 16, ih = images ? images->Height() : 16;
        TPoint offset{pushed ? 1 : 0, pushed ? 1 : 0};
        int ix = r.Left + (buttonRight - r.Left - iw) / 2, iy = r.Top + (r.Height() - ih) / 2;
        TRect imageRect = Rect(ix, iy, ix + iw, iy + ih);
        if (ShowsCaptionOnly(*item, Images())) {
          c.Brush().SetStyle(bsClear);
          c.Font().SetColor(item->Enabled() ? clBtnText : clGrayText);
          const std::u16string caption = item->DisplayCaption();
          c.TextOut(r.Left + (buttonRight - r.Left - c.TextWidth(caption)) / 2 + offset.X,
                    r.Top + (r.Height() - c.TextHeight(caption)) / 2 + offset.Y, caption);
          c.Brush().SetStyle(bsSolid);
        } else if (item->OnDrawImage)
          item->OnDrawImage(item, c, imageRect, offset, state);
        else if (images && item->ImageIndex() >= 0)
          images->Draw(c, ix + offset.X, iy + offset.Y, item->ImageIndex(), item->Enabled());
        if (sub && (sub->DropdownCombo() || IsSubmenu(*sub))) {
          // The arrow of the drop-down.
          int ax = sub->DropdownCombo() ? buttonRight + kDropArrow / 2 : r.Right - 4;
          DrawDropArrow(c, ax, r.Top + r.Height() / 2, item->Enabled());
        }
      });
}

// Changes the item under the pointer. An unchanged item returns at once, so mouse moves within one
// item cause no repainting and no new hint request.
void TTBXToolbar::SetHot(TMenuItem* item) {
  if (item == m_hot) return;
  m_hot = item;
  Invalidate();
  if (!Application) return;
  // A button without a hint of its own is named by its caption, as the desktop's toolbars
  // name theirs; a menu bar's items need none.
  std::u16string hint = item ? item->Hint() : Hint();
  if (item && hint.empty() && !m_menuBar && !item->IsSeparator()) hint = StripHotkey(item->Caption());
  Application->HintMouseMessage(this, hint);
}

void TTBXToolbar::EditItem(TTBXEditItem& item) {
  TRect r = ItemRect(&item);
  if (r.Width() <= 0 || !item.Enabled()) return;
  // Owned by the bar and kept for later edits.
  if (!m_editor) m_editor = new TItemEditor(*this);
  auto* combo = dynamic_cast<TTBXComboBoxItem*>(&item);
  // Leaves the arrow uncovered, so the list can still be opened during an edit.
  if (combo) r.Right -= kDropArrow;
  m_editor->Start(item, r);
}

TCustomEdit* TTBXToolbar::ItemEditor() const { return m_editor && m_editor->Item() ? m_editor : nullptr; }

// Shows the combo box's strings as a popup menu under the item, the current one checked. The menu
// is a local that owns its entries, so they last only for this call.
bool TTBXToolbar::OpenComboList(TTBXComboBoxItem& combo) {
  if (!combo.Enabled()) return false;
  TPopupMenu menu(nullptr);
  menu.SetName(combo.Name());
  for (int i = 0; i < combo.Strings().Count(); ++i) {
    auto* entry = new TMenuItem(&menu);
    entry->SetName(u"Entry" + platform::FromUtf8(std::to_string(i)));
    // Entries are texts, not captions: no mnemonic.
    std::u16string caption;
    // Ampersands are doubled so that they are shown as typed: "R&D" becomes "R&&D".
    for (char16_t ch : combo.Strings().Strings(i)) caption += ch == u'&' ? u"&&" : std::u16string(1, ch);
    entry->SetCaption(caption);
    entry->SetChecked(i == combo.ItemIndex());
    entry->OnClick = [&combo, i](TObject*) { combo.ChooseEntry(i); };
    menu.Items()->Add(entry);
  }
  TRect r = ItemRect(&combo);
  TPoint below = ClientToScreen(TPoint{r.Left, r.Bottom});
  menu.SetPopupComponent(this);
  return menu.Popup(below.X, below.Y);
}

void TTBXToolbar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TTBCustomDockableWindow::MouseDown(Button, Shift, X, Y);
  if (Button != TMouseButton::mbLeft) return;
  if (auto* edit = dynamic_cast<TTBXEditItem*>(ItemAt(TPoint{X, Y})); edit && edit->Enabled()) {
    auto* combo = dynamic_cast<TTBXComboBoxItem*>(edit);
    // The arrow's zone is the strip plus the field's inset of 2: for an item from 2 to 117, clicks
    // from 104 on open the list and those before it start an edit.
    if (combo && X >= ItemRect(edit).Right - kDropArrow - 2)
      OpenComboList(*combo);
    else
      EditItem(*edit);
    return;
  }
  SetHot(ItemAt(TPoint{X, Y}));
  // Disabled items get hot but not pushed, so their release in MouseUp does nothing.
  m_pushed = m_hot && m_hot->Enabled() && !dynamic_cast<TTBXEditItem*>(m_hot) ? m_hot : nullptr;
  Invalidate();
}

void TTBXToolbar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TTBCustomDockableWindow::MouseUp(Button, Shift, X, Y);
  if (Button != TMouseButton::mbLeft) return;
  TMenuItem* pushed = m_pushed;
  // Cleared before the action, since a menu or a click handler may run other code that comes back
  // to this bar.
  m_pushed = nullptr;
  Invalidate();
  if (!pushed || ItemAt(TPoint{X, Y}) != pushed) return;
  auto* sub = dynamic_cast<TTBXSubmenuItem*>(pushed);
  bool onArrow = sub && sub->DropdownCombo() && X >= ItemRect(pushed).Right - kDropArrow;
  // A plain submenu opens wherever it is clicked. A split button opens on its arrow alone and
  // otherwise clicks: one from 2 to 36 has its arrow from 25 on.
  if (IsSubmenu(*pushed) && (!sub || !sub->DropdownCombo() || onArrow))
    OpenItemMenu(*pushed);
  else
    pushed->Click();
}

void TTBXToolbar::MouseMove(TShiftState Shift, int X, int Y) {
  TTBCustomDockableWindow::MouseMove(Shift, X, Y);
  SetHot(ItemAt(TPoint{X, Y}));
}

void TTBXToolbar::MouseLeave() {
  TTBCustomDockableWindow::MouseLeave();
  // m_pushed is left as it is; Paint needs the item to be hot as well, so the pressed look goes
  // with the pointer.
  m_hot = nullptr;
  Invalidate();
}

// Alt-key access for menu bars: the first enabled item with that mnemonic opens or clicks. True
// means the key was used, even if the menu is then closed without a choice.
bool TTBXToolbar::DialogChar(char16_t key) {
  if (!m_menuBar || !Showing()) return false;
  for (TMenuItem* item : m_root->ShownItems()) {
    if (item->IsSeparator() || !item->Enabled() || !IsAccel(key, item->Caption())) continue;
    if (IsSubmenu(*item))
      OpenItemMenu(*item, TMenuOpening::kByKeys);
    else
      item->Click();
    return true;
  }
  return false;
}

// A neighbour's menu, asked for by an arrow key, opens as the keys open a menu.
bool TTBXToolbar::OpenItemMenu(TMenuItem& item, TMenuOpening opening) {
  TMenuItem* open = &item;
  for (;;) {
    TPopupMenu::TNeighbour step = TPopupMenu::TNeighbour::kNone;
    if (!open->Enabled()) return false;
    if (OpenOneItemMenu(*open, opening, step)) return true;
    if (step == TPopupMenu::TNeighbour::kNone) return false;
    open = NeighbourMenu(*open, step == TPopupMenu::TNeighbour::kNext ? 1 : -1);
    if (!open) return false;
    opening = TMenuOpening::kByKeys;
  }
}

bool TTBXToolbar::OpenOneItemMenu(TMenuItem& item, TMenuOpening opening, TPopupMenu::TNeighbour& step) {
  // First, so that a handler can fill or update the sub-items before the menu is built from them.
  item.DoPopup();
  // A menu of the item's own, named after it, so scripts find it by the item's name.
  TPopupMenu menu(nullptr);
  menu.SetName(item.Name());
  menu.SetImages(item.SubMenuImages() ? item.SubMenuImages() : item.EffectiveImages());
  // The temporary menu shows the item's own sub-items through a link, so they stay where they are
  // and survive the menu.
  menu.Items()->SetLinkSubitems(&item);
  menu.SetOpensNeighbours(m_menuBar);
  menu.SetOpening(opening);
  TRect r = ItemRect(&item);
  TPoint below = ClientToScreen(TPoint{r.Left, r.Bottom});
  menu.SetPopupComponent(this);
  const bool chose = menu.Popup(below.X, below.Y);
  // Known only after the popup has closed; it tells OpenItemMenu whether to go on to a neighbour.
  step = menu.AskedNeighbour();
  return chose;
}

// The next menu of the bar in that direction, round the ends; null when there is none.
// The bar's own menus the keys move through: not a maximised child's system menu.
std::vector<TMenuItem*> TTBXToolbar::KeyMenus() const {
  std::vector<TMenuItem*> menus;
  for (TMenuItem* item : m_root->ShownItems())
    if (!item->IsSeparator() && item->Enabled() && IsSubmenu(*item) && !dynamic_cast<TTBXMDIHandler*>(item->Owner()))
      menus.push_back(item);
  return menus;
}

TMenuItem* TTBXToolbar::NeighbourMenu(TMenuItem& from, int direction) {
  const std::vector<TMenuItem*> menus = KeyMenus();
  const auto at = std::find(menus.begin(), menus.end(), &from);
  if (menus.size() < 2 || at == menus.end()) return nullptr;
  const int count = static_cast<int>(menus.size());
  // Adding count keeps the sum from going negative before the remainder: with three menus, going
  // back from 0 gives (0 - 1 + 3) % 3 = 2.
  return menus[static_cast<std::size_t>((static_cast<int>(at - menus.begin()) + direction + count) % count)];
}

// F10: the bar's first menu opens, as the menu key of the desktop's programs does.
bool TTBXToolbar::OpenFirstMenu() {
  if (!m_menuBar || !Showing()) return false;
  const std::vector<TMenuItem*> menus = KeyMenus();
  if (menus.empty()) return false;
  // The result is ignored on purpose of the key: opening a menu uses it, whether or not something
  // is chosen.
  OpenItemMenu(*menus.front(), TMenuOpening::kByKeys);
  return true;
}

TTBXMDIHandler::TTBXMDIHandler(TComponent* AOwner) : TComponent(AOwner) {}

TTBXMDIHandler::~TTBXMDIHandler() {
  // Makes Update return at once when SetToolbar calls it below, so no buttons are put back during
  // destruction.
  SetDestroying();
  ShowButtons(false);
  SetToolbar(nullptr);
}

void TTBXMDIHandler::SetToolbar(TTBXToolbar* toolbar) {
  if (toolbar == m_toolbar) return;
  // The buttons are removed while m_toolbar still names the bar that holds them.
  ShowButtons(false);
  if (m_toolbar) m_toolbar->RemoveFreeNotification(this);
  m_toolbar = toolbar;
  if (m_toolbar) m_toolbar->FreeNotification(this);
  Update();
}

// Makes one command for the maximised child, added to parent if there is one. The handler looks up
// m_shownFor at click time, so the same items serve whichever child is shown, and nothing happens
// when there is none.
TMenuItem* TTBXMDIHandler::MakeItem(TMenuItem* parent, std::u16string_view name, std::u16string_view caption,
                                    std::function<void(TCustomForm& child)> command) {
  auto* item = new TTBXItem(this);
  item->SetName(name);
  item->SetCaption(caption);
  item->SetHint(StripHotkey(caption));
  item->OnClick = [this, command](TObject*) {
    if (!m_shownFor) return;
    command(*m_shownFor);
    // The command may have restored, minimised or closed the child, so the buttons are checked
    // again at once.
    Update();
  };
  if (parent) parent->Add(item);
  return item;
}

void TTBXMDIHandler::MakeItems() {
  // The items are made as a set. Notification nulls the pointer of one that was freed, and a
  // single missing one has all five built anew.
  if (m_system && m_minimize && m_restore && m_close && m_spacer) return;
  ShowButtons(false);
  delete m_system;
  for (TMenuItem* item : {m_minimize, m_restore, m_close, m_spacer}) delete item;
  auto restore = [](TCustomForm& child) { child.SetWindowState(wsNormal); };
  auto minimize = [](TCustomForm& child) { child.SetWindowState(wsMinimized); };
  auto close = [](TCustomForm& child) { child.Close(); };
  m_system = new TTBXSubmenuItem(this);
  m_system->SetName(u"mdiSystemMenu");
  MakeItem(m_system, u"mdiSystemRestore", u"&Restore", restore);
  MakeItem(m_system, u"mdiSystemMinimize", u"Mi&nimize", minimize);
  m_system->Add(new TTBXSeparatorItem(this));
  MakeItem(m_system, u"mdiSystemClose", u"&Close", close)->SetShortCut(ShortCut(VK_F4, ssCtrl));
  m_spacer = new TSpTBXRightAlignSpacerItem(this);
  m_minimize = MakeItem(nullptr, u"mdiMinimize", u"Minimize", minimize);
  m_restore = MakeItem(nullptr, u"mdiRestore", u"Restore", restore);
  m_close = MakeItem(nullptr, u"mdiClose", u"Close", close);
  // The buttons draw the window system's glyphs in their image rectangle.
  auto glyph = [](TWindowGlyph picture) {
    return [picture](TObject*, TCanvas& c, TRect r, TPoint o, unsigned state) {
      c.Pen().SetColor((state & isDisabled) ? clGrayText : clBtnText);
      c.Brush().SetStyle(bsClear);
      // 4 units in from the edges of the 16 by 16 picture leaves an 8 by 8 glyph; the offset moves
      // it while the button is pressed.
      DrawWindowGlyph(c, picture, r.Left + 4 + o.X, r.Top + 4 + o.Y, r.Right - 4 + o.X, r.Bottom - 4 + o.Y);
      c.Brush().SetStyle(bsSolid);
    };
  };
  m_minimize->OnDrawImage = glyph(TWindowGlyph::kMinimize);
  m_restore->OnDrawImage = glyph(TWindowGlyph::kRestore);
  m_close->OnDrawImage = glyph(TWindowGlyph::kClose);
  m_system->OnDrawImage = glyph(TWindowGlyph::kSystemMenu);
}

// Takes the items off the bar first in both cases, so showing twice adds no duplicates. Showing
// needs m_shownFor set and the items made, which Update sees to before it calls.
void TTBXMDIHandler::ShowButtons(bool show) {
  if (!m_toolbar) return;
  TMenuItem* root = m_toolbar->Items();
  for (TMenuItem* item : std::initializer_list<TMenuItem*>{m_system, m_spacer, m_minimize, m_restore, m_close})
    if (item && root->IndexOf(item) >= 0) root->Remove(item);
  if (show) {
    m_system->SetHint(m_shownFor->Caption());
    root->Insert(0, m_system);
    // The spacer goes first, which pushes the three buttons to the right end of the bar.
    for (TMenuItem* item : {m_spacer, m_minimize, m_restore, m_close}) root->Add(item);
  }
  // Adding or removing the spacer changes whether the bar stretches, so its dock has to arrange
  // the row again.
  if (m_toolbar->CurrentDock()) m_toolbar->CurrentDock()->ArrangeToolbars();
  m_toolbar->Invalidate();
}

// Brings the buttons in line with the active child: they are shown for a visible, maximised one
// and hidden otherwise. Calls that find the same child return early, so it can be called after any
// change that might matter.
void TTBXMDIHandler::Update() {
  if (Destroying()) return;
  auto* frame = dynamic_cast<TCustomForm*>(Owner());
  TCustomForm* child = frame && m_toolbar ? frame->ActiveMDIChild() : nullptr;
  TCustomForm* target = child && child->Visible() && child->WindowState() == wsMaximized ? child : nullptr;
  if (target == m_shownFor) return;
  if (m_shownFor) m_shownFor->RemoveFreeNotification(this);
  ShowButtons(false);
  m_shownFor = target;
  if (!target) return;
  target->FreeNotification(this);
  MakeItems();
  ShowButtons(true);
}

void TTBXMDIHandler::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  // Before the child's case below, so that ShowButtons finds no bar when the toolbar is the one
  // being freed.
  if (AComponent == m_toolbar) m_toolbar = nullptr;
  if (AComponent == m_shownFor) {
    m_shownFor = nullptr;
    ShowButtons(false);
  }
  if (AComponent == m_system) m_system = nullptr;
  for (TMenuItem** item : {&m_minimize, &m_restore, &m_close, &m_spacer})
    if (AComponent == *item) *item = nullptr;
}

int TTBXDockablePanel::DockedLength() const {
  const TTBXDock* dock = CurrentDock();
  // A docked panel fills its row; before the dock has a length, the ordinary docked length stands
  // in.
  return dock && dock->RowLength() > 0 ? dock->RowLength() : TTBCustomDockableWindow::DockedLength();
}

void TTBXDockablePanel::SetDockedWidth(int width) {
  m_dockedWidth = std::clamp(width, 16, 4096);
  if (CurrentDock()) CurrentDock()->ArrangeToolbars();
}

// Tells which edge resizes the panel and doubles as the sign of the drag: 1 for the right edge in
// a left dock, -1 for the left edge in a right dock, 0 where there is no sizing.
int TTBXDockablePanel::SizingSide() const {
  const TTBXDock* dock = CurrentDock();
  if (!dock) return 0;
  if (dock->Position() == dpLeft) return 1;
  return dock->Position() == dpRight ? -1 : 0;
}

bool TTBXDockablePanel::OnSizingBorder(int X) const {
  const int side = SizingSide();
  return (side > 0 && X >= Width() - kSizingBorder) || (side < 0 && X < kSizingBorder);
}

// The area for child controls: below the caption bar when docked, and beside the sizing border.
// The min and max calls keep the rectangle from turning inside out when the panel is smaller than
// its own trim.
TRect TTBXDockablePanel::ClientRect() const {
  const int top = Floating() ? 0 : std::min(kCaptionBarHeight, Height());
  const int side = SizingSide();
  const int left = side < 0 ? std::min(kSizingBorder, Width()) : 0;
  const int right = side > 0 ? std::max(0, Width() - kSizingBorder) : Width();
  return {left, top, std::max(left, right), std::max(top, Height())};
}

void TTBXDockablePanel::Paint() {
  // The caption bar and border belong to the docked look; a floating panel has its caption as the
  // window title, set in TextChanged.
  if (Floating()) return;
  TCanvas& c = Canvas();
  if (const int side = SizingSide()) {
    TRect border =
        side > 0 ? TRect{Width() - kSizingBorder, 0, Width(), Height()} : TRect{0, 0, kSizingBorder, Height()};
    c.Brush().SetColor(Color());
    c.FillRect(border);
    StyleServices().DrawElement(c, teSplitter, 0, border);
  }
  TRect bar{0, 0, Width(), std::min(kCaptionBarHeight, Height())};
  c.Brush().SetColor(Color());
  c.FillRect(bar);
  TRect edge = bar;
  Frame3D(c, edge, clBtnHighlight, clBtnShadow);
  c.Font().Assign(Font());
  c.Font().SetStyle(fsBold);
  c.Brush().SetStyle(bsClear);
  c.TextRect(edge, edge.Left + 4, std::max(0, (bar.Height() - c.TextHeight(Caption())) / 2), Caption());
  c.Brush().SetStyle(bsSolid);
}

void TTBXDockablePanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == TMouseButton::mbLeft && OnSizingBorder(X)) {
    m_sizing = true;
    // Screen units, because in a right dock the panel's left edge moves during the drag and
    // positions within the panel would shift with it.
    m_sizingFromX = ClientToScreen(TPoint{X, Y}).X;
    m_sizingFromWidth = m_dockedWidth;
    return;
  }
  TTBCustomDockableWindow::MouseDown(Button, Shift, X, Y);
}

void TTBXDockablePanel::MouseMove(TShiftState Shift, int X, int Y) {
  SetCursor(m_sizing || OnSizingBorder(X) ? crHSplit : crDefault);
  if (!m_sizing) return TTBCustomDockableWindow::MouseMove(Shift, X, Y);
  const int moved = ClientToScreen(TPoint{X, Y}).X - m_sizingFromX;
  const TCustomForm* form = GetParentForm(this);
  // Half the form at most, so 500 in a form 1000 wide, but not below the minimum, since clamp
  // needs its upper bound to be no less than the lower.
  const int widest = std::max(kMinDockedWidth, form ? form->ClientWidth() / 2 : 4096);
  // Reckoned from the width at the start of the drag, not step by step, so going past a limit and
  // back does not shift the border from the pointer. In a right dock, moving 30 to the left gives
  // -30 * -1, 30 wider.
  const int width = std::clamp(m_sizingFromWidth + moved * SizingSide(), kMinDockedWidth, widest);
  if (width != m_dockedWidth) SetDockedWidth(width);
}

void TTBXDockablePanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (m_sizing && Button == TMouseButton::mbLeft) {
    m_sizing = false;
    return;
  }
  TTBCustomDockableWindow::MouseUp(Button, Shift, X, Y);
}

void TTBXDockablePanel::TextChanged() {
  TTBCustomDockableWindow::TextChanged();
  peer::SetWindowTitle(*Peer(), Caption());
  Invalidate();
}

namespace {

// The name is the key the placement is saved under, so windows without one are passed over.
std::vector<TTBCustomDockableWindow*> DockableWindows(TComponent& owner) {
  std::vector<TTBCustomDockableWindow*> windows;
  for (int i = 0; i < owner.ComponentCount(); ++i)
    if (auto* w = dynamic_cast<TTBCustomDockableWindow*>(owner.Components(i)); w && !w->Name().empty())
      windows.push_back(w);
  return windows;
}

bool OnSomeMonitor(const TRect& r) {
  for (int i = 0; i < Screen->MonitorCount(); ++i) {
    const TRect& m = Screen->Monitors(i).BoundsRect;
    // Any overlap counts, but touching edges do not: beside a monitor from 0 to 1920, a rectangle
    // starting at 1919 is on it and one starting at 1920 is not.
    if (r.Left < m.Right && r.Right > m.Left && r.Top < m.Bottom && r.Bottom > m.Top) return true;
  }
  return false;
}

}  // namespace

void TBCustomSavePositions(TComponent& owner, const TPositionWriteIntProc& writeInt,
                           const TPositionWriteStringProc& writeString) {
  for (TTBCustomDockableWindow* w : DockableWindows(owner)) {
    const std::u16string& name = w->Name();
    writeInt(name, u"Visible", w->Visible() ? 1 : 0);
    // An empty name stands for no dock. The float rectangle below is written for docked windows
    // too, so they can later float where they last did.
    writeString(name, u"Dock", w->CurrentDock() ? w->CurrentDock()->Name() : u"");
    writeInt(name, u"Row", w->DockRow());
    writeInt(name, u"Pos", w->DockPos());
    writeInt(name, u"Floating", w->Floating() ? 1 : 0);
    TRect f = w->FloatingRect();
    writeInt(name, u"FloatLeft", f.Left);
    writeInt(name, u"FloatTop", f.Top);
    writeInt(name, u"FloatRight", f.Right);
    writeInt(name, u"FloatBottom", f.Bottom);
  }
}

// Restores what TBCustomSavePositions wrote. The window's present values are passed as the
// defaults, for a reader to return when an entry is missing.
void TBCustomLoadPositions(TComponent& owner, const TPositionReadIntProc& readInt,
                           const TPositionReadStringProc& readString) {
  for (TTBCustomDockableWindow* w : DockableWindows(owner)) {
    const std::u16string name = w->Name();
    std::u16string dockName = readString(name, u"Dock", w->CurrentDock() ? w->CurrentDock()->Name() : u"");
    // A name that is unknown, or belongs to something other than a dock, gives null, and the
    // window falls through to the choices below.
    auto* dock = dockName.empty() ? nullptr : dynamic_cast<TTBXDock*>(owner.FindComponent(dockName));
    w->SetDockRow(readInt(name, u"Row", w->DockRow()));
    w->SetDockPos(readInt(name, u"Pos", w->DockPos()));
    TRect f = w->FloatingRect();
    // Keeps the corners within about a million units either way, so later sums and differences of
    // them stay far from overflow.
    constexpr int kLimit = 1 << 20;
    TRect saved = Rect(std::clamp(readInt(name, u"FloatLeft", f.Left), -kLimit, kLimit),
                       std::clamp(readInt(name, u"FloatTop", f.Top), -kLimit, kLimit),
                       std::clamp(readInt(name, u"FloatRight", f.Right), -kLimit, kLimit),
                       std::clamp(readInt(name, u"FloatBottom", f.Bottom), -kLimit, kLimit));
    // An empty or reversed rectangle is ignored. This comes before the floating step, which takes
    // the window's bounds from the stored rectangle.
    if (saved.Right > saved.Left && saved.Bottom > saved.Top) w->SetFloatingRect(saved);
    bool floating = readInt(name, u"Floating", w->Floating() ? 1 : 0) != 0;
    // A float rectangle off every screen could never be reached: the window docks instead.
    if (floating && w->CanFloat() && OnSomeMonitor(w->FloatingRect()))
      w->SetFloating(true);
    else if (dock && w->CanDockTo(*dock))
      w->SetCurrentDock(dock);
    else
      w->SetFloating(false);
    // Last, so that the window is shown or hidden once its place is settled.
    w->SetVisible(readInt(name, u"Visible", w->Visible() ? 1 : 0) != 0);
  }
}

}  // namespace vcl
