#pragma once
// The item tree of menus and toolbars: items with caption, shortcut, check, image and an
// action; submenus that fill themselves when they open; separators; group items whose
// sub-items show inline, with the sub-items of a linked item (an item container a view
// hands out) merged in; item containers; the menu bar's shortcuts; popup menus through the
// modal driver; and the special items of the toolbars (edit and combo items, drop-downs,
// colour and tool palettes).
//
// The tree is the model. The widgets of a menu are made from it when the menu opens.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Forms.h"

namespace vcl {

class TBasicAction;
class TBasicActionLink;
class TCustomImageList;
class TCanvas;

// "Ctrl+P", "Shift+Ctrl+Del", "F2"; "" for 0.
std::u16string ShortCutToText(TShortCut shortCut);
// The shortcut of such a text (modifiers in any order, names as ShortCutToText writes
// them, ignoring case); 0 when it names none.
TShortCut TextToShortCut(std::u16string_view text);

// How deep groups and links are followed when the shown items are gathered: a link
// cycle or a runaway nesting ends there.
constexpr int kMaxItemNesting = 32;

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  // Frees the sub-items and leaves the parent.
  ~TMenuItem() override;

  // The caption; "-" makes a separator of a plain menu item. "&&" shows one "&".
  const std::u16string& Caption() const { return m_caption; }
  void SetCaption(std::u16string_view caption);
  TShortCut ShortCut() const { return m_shortCut; }
  void SetShortCut(TShortCut shortCut);
  bool Checked() const { return m_checked; }
  void SetChecked(bool checked);
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  bool Visible() const { return m_visible; }
  void SetVisible(bool visible);
  bool Default() const { return m_default; }
  void SetDefault(bool isDefault) { m_default = isDefault; }
  int ImageIndex() const { return m_imageIndex; }
  void SetImageIndex(int index);
  const std::u16string& Hint() const { return m_hint; }
  void SetHint(std::u16string_view hint);
  int HelpContext() const { return m_helpContext; }
  void SetHelpContext(int context) { m_helpContext = context; }
  bool AutoCheck() const { return m_autoCheck; }
  void SetAutoCheck(bool autoCheck) { m_autoCheck = autoCheck; }
  int GroupIndex() const { return m_groupIndex; }
  void SetGroupIndex(int group) { m_groupIndex = group; }
  // Checking a radio item of a group unchecks its siblings of the same group.
  bool RadioItem() const { return m_radioItem; }
  void SetRadioItem(bool radio) { m_radioItem = radio; }
  // The images of the item's sub-items; null takes the parent's.
  TCustomImageList* SubMenuImages() const { return m_images; }
  void SetSubMenuImages(TCustomImageList* images);
  TCustomImageList* EffectiveImages() const;

  // The action the item follows (caption, hint, shortcut, image, checked, enabled,
  // visible, help context); a click runs it with the item as its ActionComponent.
  TBasicAction* Action() const;
  void SetAction(TBasicAction* action);

  // The sub-items.
  int Count() const { return static_cast<int>(m_items.size()); }
  TMenuItem* Items(int index) const;
  TMenuItem* Parent() const { return m_parent; }
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  // Takes the item out (it is not freed).
  void Delete(int index);
  void Remove(TMenuItem* item);
  int IndexOf(const TMenuItem* item) const;
  // Frees every sub-item.
  void Clear();
  // The sub-item of that name, or null.
  TMenuItem* Find(std::u16string_view name) const;

  // The item whose sub-items are shown after this item's own (a group item shows them in
  // its place, a submenu in its menu). Null unlinks. The link is forgotten when that item
  // is freed.
  TMenuItem* LinkSubitems() const { return m_link; }
  void SetLinkSubitems(TMenuItem* item);

  virtual bool IsSeparator() const { return m_caption == u"-"; }
  // A spacer of a toolbar or status bar row: the items after it are aligned to the right.
  virtual bool IsRightAlignSpacer() const { return false; }
  // A group item is not shown itself: its sub-items (and its linked ones) take its place.
  virtual bool IsGroup() const { return false; }
  // The items a menu of this item shows, in order: the visible sub-items and linked
  // sub-items, with groups expanded, nested no deeper than kMaxItemNesting.
  std::vector<TMenuItem*> ShownItems() const;
  // The caption as shown: mnemonic marks removed, "&&" as "&".
  std::u16string DisplayCaption() const;

  // The user chose the item: toggles an auto-check item, then fires OnClick, or runs the
  // action when there is no OnClick. A disabled item does nothing.
  virtual void Click();
  // The item's menu is about to open: fires OnPopup (a submenu fills itself there).
  virtual void DoPopup();
  // The shown item (depth first, submenus opened as a user would open them) of that
  // shortcut, or null.
  TMenuItem* FindShortCutItem(TShortCut shortCut);

  TNotifyEvent OnClick;
  TNotifyEvent OnPopup;
  // Drawing the item's image: the canvas, the image rectangle (and its offset), and the
  // state (bit 0: drawn disabled, bit 1: selected, bit 2: pushed).
  std::function<void(TObject* Sender, TCanvas& Canvas, TRect ImageRect, TPoint ImageOffset, unsigned StateFlags)>
      OnDrawImage;

  // Told the top item of a tree whenever an item of it changes what it shows (caption,
  // picture, enabled, checked or shown state): the toolbars repaint through it.
  static void SetShownChangeHook(void (*hook)(TMenuItem& root));

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Copies the state of the linked action.
  virtual void ActionChanged(const TBasicAction& action);
  // What the item shows changed: its tree's top item is told (SetShownChangeHook).
  void ShownChanged();

 private:
  void GatherShown(std::vector<TMenuItem*>& out, int depth) const;

  std::u16string m_caption;
  TShortCut m_shortCut = 0;
  bool m_checked = false;
  bool m_enabled = true;
  bool m_visible = true;
  bool m_default = false;
  bool m_autoCheck = false;
  bool m_radioItem = false;
  int m_groupIndex = 0;
  int m_imageIndex = -1;
  int m_helpContext = 0;
  std::u16string m_hint;
  TCustomImageList* m_images = nullptr;
  std::unique_ptr<TBasicActionLink> m_actionLink;
  // The action's state as last copied: a later change of the action reaches a property
  // only while the item still shows the value it copied (an item given an image of its
  // own, as a drop-down repeating its last choice is, keeps it).
  struct CopiedState {
    const TBasicAction* from = nullptr;
    std::u16string caption, hint;
    TShortCut shortCut = 0;
    int imageIndex = -1, helpContext = 0;
    bool checked = false, enabled = true, visible = true;
  };
  CopiedState m_copied;
  std::vector<TMenuItem*> m_items;
  TMenuItem* m_parent = nullptr;
  TMenuItem* m_link = nullptr;
};

// The names of the toolbar pack over the one item tree.
using TTBCustomItem = TMenuItem;
class TTBXItem : public TMenuItem {
 public:
  explicit TTBXItem(TComponent* AOwner) : TMenuItem(AOwner) {}
};
class TTBXSubmenuItem : public TMenuItem {
 public:
  explicit TTBXSubmenuItem(TComponent* AOwner) : TMenuItem(AOwner) {}
  // A drop-down button: the button itself clicks, its arrow opens the submenu.
  bool DropdownCombo() const { return m_dropdownCombo; }
  void SetDropdownCombo(bool combo) { m_dropdownCombo = combo; }

 private:
  bool m_dropdownCombo = false;
};
// A drop-down whose button repeats the last sub-item chosen: the owner copies the chosen
// item's tag and image to it.
using TTBXDropDownItem = TTBXSubmenuItem;
class TTBXSeparatorItem : public TMenuItem {
 public:
  explicit TTBXSeparatorItem(TComponent* AOwner) : TMenuItem(AOwner) {}
  bool IsSeparator() const override { return true; }
};
class TSpTBXRightAlignSpacerItem : public TMenuItem {
 public:
  explicit TSpTBXRightAlignSpacerItem(TComponent* AOwner) : TMenuItem(AOwner) {}
  bool IsRightAlignSpacer() const override { return true; }
};
class TTBGroupItem : public TMenuItem {
 public:
  explicit TTBGroupItem(TComponent* AOwner) : TMenuItem(AOwner) {}
  bool IsGroup() const override { return true; }
};

// A plain component that holds items (views own one and hand it out to be linked into
// the frame's menus).
class TTBItemContainer : public TComponent {
 public:
  explicit TTBItemContainer(TComponent* AOwner);
  ~TTBItemContainer() override;
  TMenuItem* Items() const { return m_root; }

 private:
  TMenuItem* m_root;
};

using TAcceptTextEvent = std::function<void(TObject* Sender, std::u16string& NewText, bool& Accept)>;

// An edit item: the user types a text and presses Enter; OnAcceptText may change or
// refuse it, and an accepted text becomes Text.
class TTBXEditItem : public TMenuItem {
 public:
  explicit TTBXEditItem(TComponent* AOwner);
  ~TTBXEditItem() override;
  const std::u16string& Text() const { return m_text; }
  // Sets the text in code (no event).
  void SetText(std::u16string_view text) {
    if (text == m_text) return;
    m_text = text;
    ShownChanged();
  }
  // The width of the edit box on a toolbar.
  int EditWidth() const { return m_editWidth; }
  void SetEditWidth(int width) { m_editWidth = width > 0 ? width : 1; }
  // The user typed `text` and pressed Enter: true when it was accepted.
  virtual bool AcceptText(std::u16string_view text);
  TAcceptTextEvent OnAcceptText;

 private:
  std::u16string m_text;
  int m_editWidth = 64;
};

// A combo item: an edit item with a list of entries; choosing an entry sets the text and
// ItemIndex and fires OnClick.
class TTBXComboBoxItem : public TTBXEditItem {
 public:
  explicit TTBXComboBoxItem(TComponent* AOwner);
  ~TTBXComboBoxItem() override;
  TStrings& Strings() { return *m_strings; }
  int ItemIndex() const { return m_itemIndex; }
  // Selects an entry in code (its text becomes Text; no event); -1 selects none.
  void SetItemIndex(int index);
  // The user chose the entry `index` from the list.
  void ChooseEntry(int index);
  // An accepted text selects the entry it equals (ignoring case), or none.
  bool AcceptText(std::u16string_view text) override;

 private:
  std::unique_ptr<TStringList> m_strings;
  int m_itemIndex = -1;
};

// A colour palette item: choosing a colour sets Color and fires OnChange; setting Color in
// code fires OnChange too (detach the event around it, as the pack's users do).
class TTBXColorPalette : public TMenuItem {
 public:
  explicit TTBXColorPalette(TComponent* AOwner) : TMenuItem(AOwner) {}
  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  TNotifyEvent OnChange;

  // The cells of the palette, row by row in kColorColumns columns.
  static constexpr int kColorColumns = 8;
  static const std::vector<TColor>& PaletteColors();
  // The user picked a cell of the open menu; the colour is taken when the menu has closed
  // and clicks the palette.
  void PickColor(TColor color) { m_picked = color; }
  // Takes a picked colour (OnChange when it differs), then OnClick.
  void Click() override;

 private:
  TColor m_color = clNone;
  TColor m_picked = clDefault;
};

// A named colour table that colour palettes show: ColCount x RowCount cells, each with the
// name and colour that OnGetColorInfo gives (column, name, colour, row, as the pack's
// event has them). Without a handler, or outside the table, a cell is "" and clNone.
using TGetColorInfoEvent = std::function<void(TObject* Sender, int Col, std::u16string& Name, TColor& Color, int Row)>;
class TTBXColorSet : public TComponent {
 public:
  explicit TTBXColorSet(TComponent* AOwner) : TComponent(AOwner) {}
  int ColCount() const { return m_colCount; }
  void SetColCount(int count) { m_colCount = count > 0 ? count : 1; }
  int RowCount() const { return m_rowCount; }
  void SetRowCount(int count) { m_rowCount = count > 0 ? count : 1; }
  void GetColorInfo(int col, int row, std::u16string& name, TColor& color);
  TGetColorInfoEvent OnGetColorInfo;

 private:
  int m_colCount = 8;
  int m_rowCount = 5;
};

using TCellClickEvent = std::function<void(TObject* Sender, int Row, int Column, bool& Accept)>;

// A palette of image cells in ColCount columns; a click on a cell gives its row and column.
class TTBXToolPalette : public TMenuItem {
 public:
  explicit TTBXToolPalette(TComponent* AOwner) : TMenuItem(AOwner) {}
  int ColCount() const { return m_colCount; }
  void SetColCount(int count) { m_colCount = count > 0 ? count : 1; }
  int RowCount() const { return m_rowCount; }
  void SetRowCount(int count) { m_rowCount = count > 0 ? count : 1; }
  // The user clicked the cell; false when it lies outside the palette.
  bool ClickCell(int row, int column);
  TCellClickEvent OnCellClick;
  // The user picked a cell of the open menu; it is clicked when the menu has closed.
  void PickCell(int row, int column) { m_pickedRow = row, m_pickedColumn = column; }
  // Clicks a picked cell.
  void Click() override;

 private:
  int m_colCount = 1;
  int m_rowCount = 1;
  int m_pickedRow = -1, m_pickedColumn = -1;
};

// A menu bar: its items' shortcuts go to the form.
class TMainMenu : public TComponent, public IShortCutHandler {
 public:
  explicit TMainMenu(TComponent* AOwner);
  ~TMainMenu() override;
  TMenuItem* Items() const { return m_root; }
  TCustomImageList* Images() const { return m_root->SubMenuImages(); }
  void SetImages(TCustomImageList* images) { m_root->SetSubMenuImages(images); }
  // The shown item of that shortcut is updated and clicked when enabled; true then. A
  // disabled item's shortcut goes on to the focused control.
  bool HandleShortCut(TShortCut shortCut) override;

 private:
  TMenuItem* m_root;
};

// Runs the shortcut search over an item tree for a menu bar (shared with toolbars that
// are the menu bar).
bool HandleMenuShortCut(TMenuItem& root, TShortCut shortCut);

// How a menu was opened: by the keys (Alt and a letter, F10, an arrow from its neighbour,
// an assistive action), where its first entry is highlighted as it opens, or by the pointer.
enum class TMenuOpening { kByPointer, kByKeys };

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;
  TMenuItem* Items() const { return m_root; }
  TCustomImageList* Images() const { return m_root->SubMenuImages(); }
  void SetImages(TCustomImageList* images) { m_root->SetSubMenuImages(images); }
  // The control the menu was opened for (by its right click or menu key), else null.
  TComponent* PopupComponent() const { return m_popupComponent; }
  void SetPopupComponent(TComponent* component);
  // Where the menu opened, in screen units.
  TPoint PopupPoint() const { return m_popupPoint; }

  // Opens the menu at a screen point through the modal driver: OnPopup, OnInitPopup, the
  // root's OnPopup, then the menu; the chosen item is clicked after it closed. True when an
  // item was chosen.
  bool Popup(int x, int y);
  // While the menu is open: the item the user chose (the driver or the menu widget sets it).
  void Choose(TMenuItem* item) { m_chosen = item; }
  TMenuItem* Chosen() const { return m_chosen; }
  // A menu opened from a menu bar: Left in it, and Right on an item without a submenu,
  // close it asking for the neighbouring menu of the bar (the menu widget sets the step).
  enum class TNeighbour { kNone, kPrevious, kNext };
  void SetOpensNeighbours(bool opens) { m_opensNeighbours = opens; }
  bool OpensNeighbours() const { return m_opensNeighbours; }
  void AskNeighbour(TNeighbour neighbour) { m_neighbour = neighbour; }
  TNeighbour AskedNeighbour() const { return m_neighbour; }
  void SetOpening(TMenuOpening opening) { m_opening = opening; }
  TMenuOpening Opening() const { return m_opening; }

  TNotifyEvent OnPopup;
  // Fired after OnPopup as the items are about to show: handlers enable items there.
  TNotifyEvent OnInitPopup;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TMenuItem* m_root;
  TComponent* m_popupComponent = nullptr;
  TPoint m_popupPoint;
  TMenuItem* m_chosen = nullptr;
  bool m_opensNeighbours = false;
  TNeighbour m_neighbour = TNeighbour::kNone;
  TMenuOpening m_opening = TMenuOpening::kByPointer;
};

class TTBXPopupMenu : public TPopupMenu {
 public:
  explicit TTBXPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner) {}
};

// A control's context menu, as a right click or the menu key opens it: OnContextPopup of
// the control and its parents may handle it; else the first PopupMenu found up the parents
// opens at `screenPoint` with the control as its PopupComponent. True when a menu opened or
// a handler took it.
bool ContextPopup(TControl& control, TPoint clientPoint);

namespace peer {
// Shows the menu with the platform's widgets and waits; returns the chosen item or null.
TMenuItem* RunPopupMenu(TPopupMenu& menu, TPoint screenPixels);
}  // namespace peer

}  // namespace vcl
