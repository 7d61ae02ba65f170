#pragma once
// Docks on the four sides of a form, toolbars and dockable panels in them (rows and
// positions laid out by us), floating with a float rectangle, and the saving and loading
// of their positions through the caller's callbacks.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

namespace vcl {

class TMenuItem;
class TCustomImageList;
class TCanvas;
class TTBCustomDockableWindow;
class TTBXSubmenuItem;
class TTBXEditItem;
class TTBXComboBoxItem;
// Internal: the editor of a toolbar's edit items.
class TItemEditor;
class TCustomEdit;

// Lays a row of items out along `length`: the items before a right-align spacer from the
// start (after `startMargin`), the ones after it against the end (before `endMargin`), the
// spacer taking what is left (never less than nothing). `widthOf` gives an item's width;
// the result holds each item's start and end along the row.
struct TItemSpan {
  TMenuItem* item;
  int start;
  int end;
};
std::vector<TItemSpan> LayoutItemRow(const std::vector<TMenuItem*>& items, int length, int startMargin, int endMargin,
                                     const std::function<int(TMenuItem&)>& widthOf);

// Paints a bar of items: the background in the bar's colour, separators as etched lines,
// and each other item (spacers aside) through `paintItem` with its rectangle.
void PaintItemRow(TCanvas& canvas, const TControl& bar, const std::vector<TItemSpan>& layout,
                  const std::function<TRect(const TMenuItem*)>& rectOf,
                  const std::function<void(TMenuItem& item, const TRect& r)>& paintItem);
// The images an item of a bar is drawn with: its parents', else the bar's.
TCustomImageList* ItemImages(const TMenuItem& item, TCustomImageList* barImages);

// The state flags an item's OnDrawImage gets.
enum TTBXItemState : unsigned { isDisabled = 1, isSelected = 2, isPushed = 4 };

enum class TTBDockPosition { dpTop, dpBottom, dpLeft, dpRight };
using enum TTBDockPosition;
enum TTBDockableTo : unsigned { dkTop = 1, dkBottom = 2, dkLeft = 4, dkRight = 8, dkAll = 15 };

// A dock: aligned to its side, its windows in rows; its thickness is that of its rows.
class TTBXDock : public TCustomControl {
 public:
  explicit TTBXDock(TComponent* AOwner);
  TTBDockPosition Position() const { return m_position; }
  void SetPosition(TTBDockPosition position);
  bool Vertical() const { return m_position == dpLeft || m_position == dpRight; }
  // The docked windows, in row order then position.
  std::vector<TTBCustomDockableWindow*> DockedWindows() const;
  // Lays the rows out again.
  void ArrangeToolbars();
  // The dock's extent along its rows (height of a side dock, width of a top or bottom one).
  int RowLength() const { return Vertical() ? Height() : Width(); }

  // Internal: kept by the windows.
  void WindowDocked(TTBCustomDockableWindow* window);
  void WindowUndocked(TTBCustomDockableWindow* window);

 protected:
  // A change of the row length lays the rows out again (docked panels fill it).
  void Resize() override;

 private:
  int m_arrangedLength = -1;
  TTBDockPosition m_position = dpTop;
  std::vector<TTBCustomDockableWindow*> m_windows;
};

// What toolbars and dockable panels share: the dock, row and position, floating.
class TTBCustomDockableWindow : public TCustomControl {
 public:
  explicit TTBCustomDockableWindow(TComponent* AOwner);
  ~TTBCustomDockableWindow() override;

  TTBXDock* CurrentDock() const { return m_dock; }
  // Docks into `dock` (when the window may dock to that side); null floats.
  void SetCurrentDock(TTBXDock* dock);
  int DockRow() const { return m_dockRow; }
  void SetDockRow(int row);
  int DockPos() const { return m_dockPos; }
  void SetDockPos(int pos);
  bool Floating() const { return m_dock == nullptr; }
  // Floats at FloatingRect when floating is allowed.
  void SetFloating(bool floating);
  TRect FloatingRect() const { return m_floatRect; }
  void SetFloatingRect(const TRect& r) { m_floatRect = r; }
  unsigned DockableTo() const { return m_dockableTo; }
  void SetDockableTo(unsigned sides) { m_dockableTo = sides; }
  bool CanFloat() const { return m_canFloat; }
  void SetCanFloat(bool canFloat) { m_canFloat = canFloat; }
  bool CanDockTo(const TTBXDock& dock) const;
  // The size docked along the dock's thickness (height in a top dock, width in a side one).
  virtual int DockedThickness() const { return 26; }
  virtual int DockedLength() const { return 23 * 8; }
  // Docked, whether the window takes the rest of its row (what the windows after it in the
  // row leave), not only its docked length.
  virtual bool StretchesAlongRow() const { return false; }

  void SetVisible(bool visible) override;
  TNotifyEvent OnVisibleChanged;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TTBXDock* m_dock = nullptr;
  TTBXDock* m_lastDock = nullptr;
  int m_dockRow = 0;
  int m_dockPos = 0;
  TRect m_floatRect = Rect(100, 100, 300, 150);
  unsigned m_dockableTo = dkAll;
  bool m_canFloat = true;
};

// A toolbar: its items (buttons, combos, submenus) in a row; with MenuBar it is the form's
// menu bar and takes its shortcuts.
class TTBXToolbar : public TTBCustomDockableWindow, public IShortCutHandler {
 public:
  explicit TTBXToolbar(TComponent* AOwner);
  ~TTBXToolbar() override;
  TMenuItem* Items() const { return m_root; }
  TCustomImageList* Images() const;
  void SetImages(TCustomImageList* images);
  bool MenuBar() const { return m_menuBar; }
  void SetMenuBar(bool menuBar);
  bool HandleShortCut(TShortCut shortCut) override;
  int DockedLength() const override;
  // A toolbar that shows a right-align spacer stretches along its row, so that the items
  // after the spacer sit at the row's end (a menu bar's window buttons at the window's
  // right edge).
  bool StretchesAlongRow() const override;

  // Where a shown item lies on the toolbar (client units; empty for an item it does not
  // show), and the item at a point.
  TRect ItemRect(const TMenuItem* item) const;
  TMenuItem* ItemAt(TPoint p) const;
  // The item under the mouse, and the one pressed.
  TMenuItem* HotItem() const { return m_hot; }
  TMenuItem* PushedItem() const { return m_pushed; }
  // The width an item takes along the toolbar.
  int ItemLength(TMenuItem& item) const;

  // Buttons with their images (an item's OnDrawImage draws its own, given the image
  // rectangle and the state flags), checked and pushed ones sunken, captions of menu-bar
  // items, combo and edit items as their boxes, separators as lines.
  void Paint() override;
  // A click on an item clicks it; a submenu (or the arrow of a drop-down button) opens
  // its menu under the item through the modal driver. The hint follows the item under the
  // mouse.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseLeave() override;
  // A menu bar takes the mnemonics of its items: Alt and the letter opens the item's menu
  // (or clicks an item without one).
  bool DialogChar(char16_t key) override;
  // Opens a submenu item's menu below it, as a click on it does (by the keys: its first entry
  // highlighted); true when an item was chosen.
  bool OpenItemMenu(TMenuItem& item, TMenuOpening opening = TMenuOpening::kByPointer);
  // A menu bar: opens its first menu (F10); false when it is not a showing menu bar.
  bool OpenFirstMenu() override;
  // A click in an edit item's box: an editor over it takes the focus with the item's text;
  // Enter offers the typed text to the item (AcceptText), Escape or leaving it drops it.
  void EditItem(TTBXEditItem& item);
  // The editor while an edit item is being edited, else null.
  TCustomEdit* ItemEditor() const;
  // The arrow of a combo item: its entries as a menu below it (each an item named "Entry"
  // and its index) through the modal driver; choosing one chooses the entry. True then.
  bool OpenComboList(TTBXComboBoxItem& combo);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  std::vector<TItemSpan> Layout() const;
  void SetHot(TMenuItem* item);
  // One menu of the bar; `step` tells whether it closed asking for a neighbour.
  bool OpenOneItemMenu(TMenuItem& item, TMenuOpening opening, TPopupMenu::TNeighbour& step);
  std::vector<TMenuItem*> KeyMenus() const;
  TMenuItem* NeighbourMenu(TMenuItem& from, int direction);
  TMenuItem* m_root;
  TMenuItem* m_hot = nullptr;
  TMenuItem* m_pushed = nullptr;
  bool m_menuBar = false;
  friend class TItemEditor;
  TItemEditor* m_editor = nullptr;
};

// The toolbar whose row shows the item (among its items or those of a group in its row), or
// null: a sub-item of a drop-down, or an item of a popup menu or an item container.
TTBXToolbar* ItemToolbar(const TMenuItem& item);
// Drops the item's menu down below it, as the arrow of a drop-down button does (through
// the modal driver, its OnPopup first): false without a showing toolbar that shows the
// item, for a disabled item, or for an item without sub-items; else whether an item of
// the menu was chosen (it has been clicked then).
bool DropDownItem(TMenuItem& item);

// The buttons of a maximised MDI child on the frame's menu-bar toolbar: the child's window
// menu at the start (Restore, Minimize, Close), and Minimize, Restore and Close buttons at
// the end. Kept at every idle pass of the frame that owns the handler, and by Update.
class TTBXMDIHandler : public TComponent, public IFormActions {
 public:
  explicit TTBXMDIHandler(TComponent* AOwner);
  ~TTBXMDIHandler() override;
  TTBXToolbar* Toolbar() const { return m_toolbar; }
  void SetToolbar(TTBXToolbar* toolbar);
  // True while the buttons show (the frame's active child is maximised).
  bool ButtonsShown() const { return m_shownFor != nullptr; }
  TTBXSubmenuItem* SystemMenuItem() const { return m_system; }
  TMenuItem* MinimizeItem() const { return m_minimize; }
  TMenuItem* RestoreItem() const { return m_restore; }
  TMenuItem* CloseItem() const { return m_close; }
  // Shows or takes away the buttons as the frame's active child is.
  void Update();

  bool HandleShortCut(TShortCut) override { return false; }
  void UpdateActions() override { Update(); }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void MakeItems();
  void ShowButtons(bool show);
  TMenuItem* MakeItem(TMenuItem* parent, std::u16string_view name, std::u16string_view caption,
                      std::function<void(TCustomForm& child)> command);
  TTBXToolbar* m_toolbar = nullptr;
  TCustomForm* m_shownFor = nullptr;
  // Made by the handler; the toolbar frees them when it goes first.
  TTBXSubmenuItem* m_system = nullptr;
  TMenuItem* m_minimize = nullptr;
  TMenuItem* m_restore = nullptr;
  TMenuItem* m_close = nullptr;
  TMenuItem* m_spacer = nullptr;
};

// A dockable panel with a caption and its docked width. Docked, it draws a caption bar
// with its title above its client area; floating, its window's title bar shows it.
class TTBXDockablePanel : public TTBCustomDockableWindow {
 public:
  explicit TTBXDockablePanel(TComponent* AOwner) : TTBCustomDockableWindow(AOwner) {}
  int DockedWidth() const { return m_dockedWidth; }
  void SetDockedWidth(int width);
  int DockedThickness() const override { return m_dockedWidth; }
  // Docked, the panel fills the dock's row length.
  int DockedLength() const override;
  static constexpr int kCaptionBarHeight = 18;
  // Docked at a side, the edge towards the window's middle is a sizing border: dragging
  // it sets the docked width, from kMinDockedWidth to half the window's width.
  static constexpr int kSizingBorder = 5;
  static constexpr int kMinDockedWidth = 120;
  TRect ClientRect() const override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 protected:
  void TextChanged() override;

 private:
  // The sizing border's side: -1 left, 1 right, 0 none (floating, or in a top or bottom dock).
  int SizingSide() const;
  bool OnSizingBorder(int X) const;
  int m_dockedWidth = 128;
  bool m_sizing = false;
  int m_sizingFromX = 0;  // screen units where the drag began
  int m_sizingFromWidth = 0;
};

// The callbacks positions are read and written through, each given the toolbar's name and
// the value's name ("Visible", "Dock", "Row", "Pos", "Floating", "FloatLeft", ...). A
// reader returns `fallback` for a value it does not hold.
using TPositionWriteIntProc = std::function<void(std::u16string_view toolbar, std::u16string_view value, int data)>;
using TPositionWriteStringProc =
    std::function<void(std::u16string_view toolbar, std::u16string_view value, std::u16string_view data)>;
using TPositionReadIntProc = std::function<int(std::u16string_view toolbar, std::u16string_view value, int fallback)>;
using TPositionReadStringProc =
    std::function<std::u16string(std::u16string_view toolbar, std::u16string_view value, std::u16string_view fallback)>;

// The highest row and position a loaded value may give; larger ones are clamped.
constexpr int kMaxDockRow = 63;
constexpr int kMaxDockPos = 8192;

// Writes the position of every dockable window `owner` owns.
void TBCustomSavePositions(TComponent& owner, const TPositionWriteIntProc& writeInt,
                           const TPositionWriteStringProc& writeString);
// Reads them back, bounded: rows and positions are clamped, a dock that is not one of the
// owner's (or not allowed for the window) keeps the window where it is, and a float
// rectangle on no monitor docks the window in its saved row instead.
void TBCustomLoadPositions(TComponent& owner, const TPositionReadIntProc& readInt,
                           const TPositionReadStringProc& readString);

}  // namespace vcl
