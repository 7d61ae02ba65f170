#pragma once
// Page controls with their tab sheets, the tab set, and date pickers (the class library's
// and the suite's with Today and None buttons, with its pop-up calendar).

#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Accessibility.h"
#include "platform/vcl/ScrollBars.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TypeAhead.h"

namespace vcl {

class TPageControl;

class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;
  TPageControl* PageControl() const { return m_pageControl; }
  // Moves the sheet into a page control (its last page), or out of it (null).
  void SetPageControl(TPageControl* pageControl);
  int PageIndex() const;
  void SetPageIndex(int index);
  // A sheet whose tab is hidden is left out of the tabs; code can still show it.
  bool TabVisible() const { return m_tabVisible; }
  void SetTabVisible(bool v);
  int ImageIndex() const { return m_imageIndex; }
  void SetImageIndex(int i) { m_imageIndex = i; }
  // The index among the visible tabs, or -1.
  int TabIndex() const;
  void Paint() override;

 protected:
  void TextChanged() override;

 private:
  friend class TPageControl;
  TPageControl* m_pageControl = nullptr;
  bool m_tabVisible = true;
  int m_imageIndex = -1;
};

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;
  std::u16string WindowClassName() const override { return u"SysTabControl32"; }

  int PageCount() const { return static_cast<int>(m_pages.size()); }
  TTabSheet* Pages(int index) const { return m_pages.at(index); }
  // Setting the page in code fires neither OnChanging nor OnChange.
  TTabSheet* ActivePage() const { return m_activePage; }
  void SetActivePage(TTabSheet* page);
  int ActivePageIndex() const { return m_activePage ? m_activePage->PageIndex() : -1; }
  void SetActivePageIndex(int index);
  // The next or previous sheet with a visible tab, after `current`.
  TTabSheet* FindNextPage(TTabSheet* current, bool forward, bool checkTabVisible) const;
  void SelectNextPage(bool forward, bool checkTabVisible = true);
  // The page area inside the tabs and the border.
  TRect ClientRect() const override;
  // The tab of a visible sheet (by its tab index).
  TRect TabRect(int tabIndex);

  TTabChangingEvent OnChanging;
  TNotifyEvent OnChange;

  // The user chose a tab: OnChanging may refuse, then the page changes and OnChange.
  // True when it changed.
  bool UserSelectTab(int tabIndex);
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Ctrl+Tab and Ctrl+Shift+Tab select the next and previous tab.
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void Paint() override;

 protected:
  // CM_DIALOGKEY with Tab while Ctrl is held selects the next tab (with Shift the
  // previous one) and answers 1.
  void Dispatch(TMessage& Message) override;

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void PageLayout();
  std::vector<TTabSheet*> m_pages;
  TTabSheet* m_activePage = nullptr;
};

using TTntPageControl = TPageControl;
using TTntTabSheet = TTabSheet;

using TTabChangeEvent = std::function<void(TObject* Sender, int NewTab, bool& AllowChange)>;

// A row of tabs without pages (the Tabs unit's TTabSet).
class TTabSet : public TCustomControl {
 public:
  explicit TTabSet(TComponent* AOwner);
  ~TTabSet() override;
  TStrings& Tabs() { return *m_tabs; }
  // Setting the index asks OnChange (which may refuse), then clicks (OnClick).
  int TabIndex() const { return m_tabIndex; }
  void SetTabIndex(int index);
  TRect ItemRect(int index);
  TTabChangeEvent OnChange;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Paint() override;

 private:
  std::unique_ptr<TStringList> m_tabs;
  int m_tabIndex = -1;
};
using TTntTabSet = TTabSet;

using TDateTime = double;

enum class TDateTimeKind { dtkDate, dtkTime };
using enum TDateTimeKind;

// A date field with a drop-down calendar. Date 0 with AllowEmpty shows the empty text
// ("" unless set); the suite's picker adds the Today and None buttons.
class TDateTimePicker : public TWinControl {
 public:
  explicit TDateTimePicker(TComponent* AOwner);
  std::u16string WindowClassName() const override { return u"SysDateTimePick32"; }

  // The day (whole days since 30 December 1899) and the time of day; setting either in
  // code fires OnChange when it changes.
  TDateTime Date() const { return m_date; }
  void SetDate(TDateTime date);
  TDateTime Time() const { return m_time; }
  void SetTime(TDateTime time);
  TDateTime DateTime() const { return m_date + m_time; }
  void SetDateTime(TDateTime value);
  TDateTimeKind Kind() const { return m_kind; }
  void SetKind(TDateTimeKind k) {
    m_kind = k;
    Invalidate();
  }
  // The date in the user's short date format, or the empty text for no date.
  std::u16string Text() const;
  // Reads a date of the user's locale (or "" for no date, when empty is allowed); OnChange
  // when the date changes. A text that is no date leaves the date and returns false.
  bool SetText(std::u16string_view text);
  TDateTime MinDate() const { return m_minDate; }
  void SetMinDate(TDateTime d) { m_minDate = d; }
  TDateTime MaxDate() const { return m_maxDate; }
  void SetMaxDate(TDateTime d) { m_maxDate = d; }
  bool ShowCheckbox() const { return m_showCheckbox; }
  void SetShowCheckbox(bool v) {
    m_showCheckbox = v;
    Invalidate();
  }
  bool Checked() const { return m_checked; }
  void SetChecked(bool v) {
    m_checked = v;
    Invalidate();
  }
  bool DroppedDown() const { return m_droppedDown; }

  // The suite's picker: no date allowed, its text, and the buttons of the calendar.
  bool AllowEmpty() const { return m_allowEmpty; }
  void SetAllowEmpty(bool v) { m_allowEmpty = v; }
  const std::u16string& EmptyText() const { return m_emptyText; }
  void SetEmptyText(std::u16string_view t) {
    m_emptyText = t;
    Invalidate();
  }
  bool NoneButtonVisible() const { return m_noneVisible; }
  void SetNoneButtonVisible(bool v) { m_noneVisible = v; }
  bool TodayButtonVisible() const { return m_todayVisible; }
  void SetTodayButtonVisible(bool v) { m_todayVisible = v; }
  const std::u16string& NoneCaption() const { return m_noneCaption; }
  void SetNoneCaption(std::u16string_view t) { m_noneCaption = t; }
  const std::u16string& TodayCaption() const { return m_todayCaption; }
  void SetTodayCaption(std::u16string_view t) { m_todayCaption = t; }

  TNotifyEvent OnChange;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

  // The user's actions: open the calendar, choose a day (the calendar closes), press Today
  // or None.
  void UserDropDown();
  void UserChooseDate(TDateTime date);
  void UserToday();
  void UserNone();
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void Paint() override;

 protected:
  virtual void Change();

 private:
  // Sets date and time, kept within MinDate and MaxDate; OnChange when they change.
  void Store(TDateTime date, TDateTime time);
  void CloseUp();
  TDateTime m_date = 0, m_time = 0;
  TDateTime m_minDate = 0, m_maxDate = 0;
  TDateTimeKind m_kind = dtkDate;
  bool m_showCheckbox = false, m_checked = true, m_droppedDown = false;
  bool m_allowEmpty = false, m_noneVisible = false, m_todayVisible = true;
  std::u16string m_emptyText;
  std::u16string m_noneCaption = u"None";
  std::u16string m_todayCaption = u"Today";
};

using TNxDatePicker = TDateTimePicker;

using TDateInputEvent = std::function<void(TObject* Sender, const std::u16string& Text)>;

// The suite's pop-up calendar on its own (151 x 163): a chosen day, Today or None hands
// its text (short date, or "" for None) to OnInput; losing the focus fires OnDeactivate.
// It shows one month at a time, under a header with buttons that turn it a year or a
// month back or on; the chosen day is marked. While it is open its host hands it the keys
// (TakeKey): PageUp and PageDown turn a month, with Ctrl a year, the arrows move the mark
// by a day or a week, Enter chooses the marked day and Escape closes it.
//
// Assistive technologies read it as a table of the six weeks shown (named by the month),
// each day a cell named by its long date, then the Today and None buttons. The keys stay
// with the host's field, so while it is open the marked day is told as the focus, at its
// opening and at each move of the mark, and the focus told goes back to the field as it
// closes.
enum class TCalendarTurn { ctYearBack, ctMonthBack, ctMonthOn, ctYearOn };
using enum TCalendarTurn;

class TNxDatePopup : public TCustomControl, public IAccessibleControl {
 public:
  explicit TNxDatePopup(TComponent* AOwner);
  ~TNxDatePopup() override;
  // The marked day; setting it shows its month.
  TDateTime Date() const { return m_date; }
  void SetDate(TDateTime d);
  // The first day of the month shown.
  TDateTime ShownMonth() const { return m_month; }
  const std::u16string& NoneCaption() const { return m_noneCaption; }
  void SetNoneCaption(std::u16string_view t) { m_noneCaption = t; }
  const std::u16string& TodayCaption() const { return m_todayCaption; }
  void SetTodayCaption(std::u16string_view t) { m_todayCaption = t; }
  bool Opened() const { return m_opened; }
  // Opens at a point of the screen (units).
  void Popup(int x, int y);
  void ClosePopup();

  TDateInputEvent OnInput;
  TNotifyEvent OnDeactivate;

  void UserChooseDate(TDateTime date);
  void UserToday();
  void UserNone();
  // Turns the month shown by `months` (negative: back); the mark moves along, to the same
  // day or the month's last.
  void TurnMonths(int months);
  // A key pressed while the calendar is open; true when the calendar took it (the host then
  // drops it).
  bool TakeKey(WORD key, TShiftState shift);
  // The window system took the focus elsewhere.
  void Deactivated();
  // The day of the calendar's grid at a point (0: none); a click on a day chooses it, on
  // the turn buttons turns the month, on the buttons below presses them.
  TDateTime DateAt(TPoint p) const;
  TRect TurnButtonRect(TCalendarTurn turn) const;
  // The box of the grid's day at `cell` (0 to 41, week by week) and of the buttons below.
  static TRect DayRect(int cell);
  TRect TodayButtonRect() const;
  TRect NoneButtonRect() const;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Paint() override;
  void DescribeAccessible(TAccessibleInfo& info) const override;
  IAccessibleParts* AccessibleParts() override;

 private:
  class Parts;
  // Tells the marked day as the focus while the calendar is open.
  void TellMark();
  void Input(const std::u16string& text);
  // Marks the day and shows its month.
  void Mark(TDateTime day);
  void PaintHeader(TCanvas& c);
  void PaintDays(TCanvas& c);
  TDateTime m_date = 0, m_month = 0;
  bool m_opened = false;
  std::u16string m_noneCaption = u"None";
  std::u16string m_todayCaption = u"Today";
  std::unique_ptr<Parts> m_parts;  // made when first asked for
};

// Today as a date (whole days), from the local clock.
TDateTime TodayDate();
// A date in the user's short date format ("" for an invalid one).
std::u16string ShortDateText(TDateTime date);

// ---------------------------------------------------------------------------------------
// Tree views
//
// Rows are a fixed 16 units high, from the top of the client area (inside the border);
// each level is indented by Indent (19). A row holds, from the left: the indents of its
// parents, the expand button's column (Indent wide; the top level has it only with
// ShowRoot), the state image, the image and the label (the text with 2 units of padding
// either side). Everything is in 96-dpi units, scaled by the screen's pixels per inch as
// every control is.

class TTreeNodes;
class TCustomTreeView;
class TCustomImageList;
class TEdit;
class TLabelEditor;

enum class TNodeAttachMode { naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert };
using enum TNodeAttachMode;

class TTreeNode : public TPersistent {
 public:
  TTreeNode(TTreeNodes* owner, TTreeNode* parent);
  ~TTreeNode() override;

  TTreeNodes* Owner() const { return m_owner; }
  TCustomTreeView* TreeView() const;
  const std::u16string& Text() const { return m_text; }
  void SetText(std::u16string_view text);
  void* Data() const { return m_data; }
  void SetData(void* data) { m_data = data; }
  int ImageIndex() const { return m_imageIndex; }
  void SetImageIndex(int i);
  int SelectedIndex() const { return m_selectedIndex; }
  void SetSelectedIndex(int i);
  int StateIndex() const { return m_stateIndex; }
  void SetStateIndex(int i);

  TTreeNode* Parent() const { return m_parent; }
  int Count() const { return static_cast<int>(m_children.size()); }
  // The child at `index`; EListError when there is none.
  TTreeNode* Item(int index) const;
  // The place among its siblings.
  int Index() const;
  // 0 for a node at the top.
  int Level() const;
  // The place in the whole tree, counting every node before it depth first.
  int AbsoluteIndex() const;
  // True when the node has children or was told it has (a button shows).
  bool HasChildren() const { return m_hasChildren || !m_children.empty(); }
  void SetHasChildren(bool v);
  bool IsVisible() const;
  bool HasAsParent(const TTreeNode* node) const;

  bool Expanded() const { return m_expanded; }
  // Expanding and collapsing ask OnExpanding or OnCollapsing, which may refuse; the
  // recursive forms do the same for every node below.
  void SetExpanded(bool expanded);
  void Expand(bool recurse);
  void Collapse(bool recurse);
  // The node is the tree's selected node; setting it asks OnChanging. In a multi-select
  // tree the node alone is selected.
  bool Selected() const;
  void SetSelected(bool selected);
  bool Focused() const;
  void SetFocused(bool focused);

  // Moves the node (with its children) relative to `destination`: naAdd makes it the
  // last sibling of it, naAddFirst the first, naAddChild its last child, naAddChildFirst
  // its first child, naInsert puts it before it. A move below itself is refused with
  // EInvalidOperation.
  void MoveTo(TTreeNode* destination, TNodeAttachMode mode);
  void Delete();
  void DeleteChildren();
  // The rectangle of the label (textOnly) or of the whole row, in client units; empty
  // when the node is not visible.
  TRect DisplayRect(bool textOnly) const;
  // Starts editing the label (OnEditing may refuse); true when editing began.
  bool EditText();
  // Ends editing: the text is kept (OnEdited may change it), or the edit is cancelled.
  void EndEdit(bool cancel);
  // Expands the parents and scrolls the node into view.
  void MakeVisible();

  TTreeNode* GetFirstChild() const { return m_children.empty() ? nullptr : m_children.front(); }
  TTreeNode* GetLastChild() const { return m_children.empty() ? nullptr : m_children.back(); }
  // The next node depth first, or null.
  TTreeNode* GetNext() const;
  TTreeNode* GetPrev() const;
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetPrevSibling() const;
  // The next or previous node shown (every parent expanded), or null.
  TTreeNode* GetNextVisible() const;
  TTreeNode* GetPrevVisible() const;

 private:
  friend class TTreeNodes;
  friend class TCustomTreeView;
  std::vector<TTreeNode*>& Siblings() const;
  // The node's place among its siblings, or kNotPlaced when it has none: each node keeps
  // its place, so a sibling step is constant time; a list changed before a node (an insert
  // or removal ahead of it) numbers its nodes again on the first step that finds it moved.
  static constexpr std::size_t kNotPlaced = static_cast<std::size_t>(-1);
  std::size_t SiblingIndex() const;
  // Back to the state of a new node, keeping the storage of its caption and child list.
  void Recycle();
  TTreeNodes* m_owner;
  TTreeNode* m_parent;
  mutable std::size_t m_siblingIndex = 0;
  std::vector<TTreeNode*> m_children;  // owned
  std::u16string m_text;
  void* m_data = nullptr;
  int m_imageIndex = -1, m_selectedIndex = -1, m_stateIndex = -1;
  bool m_expanded = false;
  bool m_hasChildren = false;
};

class TTreeNodes : public TPersistent {
 public:
  explicit TTreeNodes(TCustomTreeView* owner);
  ~TTreeNodes() override;
  TCustomTreeView* Owner() const { return m_tree; }

  // Every node of the tree.
  int Count() const { return m_count; }
  // A new last sibling of `sibling` (a top node when null).
  TTreeNode* Add(TTreeNode* sibling, std::u16string_view text);
  TTreeNode* AddFirst(TTreeNode* sibling, std::u16string_view text);
  TTreeNode* AddObject(TTreeNode* sibling, std::u16string_view text, void* data);
  TTreeNode* AddChild(TTreeNode* parent, std::u16string_view text);
  TTreeNode* AddChildFirst(TTreeNode* parent, std::u16string_view text);
  TTreeNode* AddChildObject(TTreeNode* parent, std::u16string_view text, void* data);
  // A new node just before `sibling` (a last top node when null).
  TTreeNode* Insert(TTreeNode* sibling, std::u16string_view text);
  TTreeNode* InsertObject(TTreeNode* sibling, std::u16string_view text, void* data);
  // Frees the node and its children; OnDeletion for each, children first.
  void Delete(TTreeNode* node);
  void Clear();
  // Changes between the two repaint the tree once.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return m_updating > 0; }
  TTreeNode* GetFirstNode() const { return m_roots.empty() ? nullptr : m_roots.front(); }
  // The node at an absolute index; EListError for a bad one.
  TTreeNode* Item(int index) const;
  int TopCount() const { return static_cast<int>(m_roots.size()); }

 private:
  friend class TTreeNode;
  friend class TCustomTreeView;
  TTreeNode* AddNode(TTreeNode* relative, std::u16string_view text, void* data, TNodeAttachMode mode);
  // Puts a detached node into place relative to `relative`.
  void Attach(TTreeNode* node, TTreeNode* relative, TNodeAttachMode mode);
  void Detach(TTreeNode* node);
  void FreeNode(TTreeNode* node);
  // A spare node when there is one, else a new one.
  TTreeNode* NewNode();
  void Changed();
  TCustomTreeView* m_tree;
  std::vector<TTreeNode*> m_roots;  // owned
  // Freed nodes, kept for the next nodes added, so that a tree rebuilt whole allocates
  // nothing: never more than the most nodes the list has held at once; owned. The first
  // spare, each one's m_parent the next: no list of its own, which, as large as the
  // largest tree, would be freed after the nodes and make the heap merge their room.
  TTreeNode* m_spares = nullptr;
  int m_count = 0;
  int m_updating = 0;
};

enum TMultiSelectStyleFlag : unsigned { msControlSelect = 1, msShiftSelect = 2, msVisibleOnly = 4, msSiblingOnly = 8 };
using TMultiSelectStyle = unsigned;

enum THitTestFlag : unsigned {
  // clang-format off
  htAbove = 1, htBelow = 2, htNowhere = 4, htOnItem = 8, htOnButton = 16, htOnIcon = 32, htOnIndent = 64,
  htOnLabel = 128, htOnRight = 256, htOnStateIcon = 512, htToLeft = 1024, htToRight = 2048
  // clang-format on
};
using THitTests = unsigned;
// The flags of a point outside a client area of that size (0 inside it).
inline THitTests HitTestsOutside(int x, int y, int width, int height) {
  return (x < 0 ? unsigned(htToLeft) : 0u) | (x >= width ? unsigned(htToRight) : 0u) |
         (y < 0 ? unsigned(htAbove) : 0u) | (y >= height ? unsigned(htBelow) : 0u);
}

enum TCustomDrawStateFlag : unsigned {
  cdsSelected = 1,
  cdsGrayed = 2,
  cdsDisabled = 4,
  cdsChecked = 8,
  cdsFocused = 16,
  cdsDefault = 32,
  cdsHot = 64,
  cdsMarked = 128,
  cdsIndeterminate = 256
};
using TCustomDrawState = unsigned;
enum class TCustomDrawStage { cdPrePaint, cdPostPaint, cdPreErase, cdPostErase };
using enum TCustomDrawStage;

using TTVChangingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVExpandingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVEditingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowEdit)>;
using TTVEditedEvent = std::function<void(TObject* Sender, TTreeNode* Node, std::u16string& S)>;
using TTVCustomDrawItemEvent =
    std::function<void(TCustomTreeView* Sender, TTreeNode* Node, TCustomDrawState State, bool& DefaultDraw)>;
using TTVAdvancedCustomDrawItemEvent =
    std::function<void(TCustomTreeView* Sender, TTreeNode* Node, TCustomDrawState State, TCustomDrawStage Stage,
                       bool& PaintImages, bool& DefaultDraw)>;
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;

class TCustomTreeView : public TWinControl {
 public:
  explicit TCustomTreeView(TComponent* AOwner);
  ~TCustomTreeView() override;
  std::u16string WindowClassName() const override { return u"SysTreeView32"; }

  TTreeNodes& Items() { return *m_items; }
  const TTreeNodes& Items() const { return *m_items; }
  // The canvas the rows are drawn on (attached while the tree paints).
  TCanvas& Canvas() { return ControlCanvas(); }
  TCustomImageList* Images() const { return m_images; }
  void SetImages(TCustomImageList* images);
  TCustomImageList* StateImages() const { return m_stateImages; }
  void SetStateImages(TCustomImageList* images);
  int Indent() const { return m_indent; }
  void SetIndent(int indent);
  bool ShowRoot() const { return m_showRoot; }
  void SetShowRoot(bool v) {
    m_showRoot = v;
    Invalidate();
  }
  bool ShowButtons() const { return m_showButtons; }
  void SetShowButtons(bool v) {
    m_showButtons = v;
    Invalidate();
  }
  bool ShowLines() const { return m_showLines; }
  void SetShowLines(bool v) {
    m_showLines = v;
    Invalidate();
  }
  // The sunken border (the default) takes two units at each edge: the rows start inside it.
  TBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TBorderStyle style);
  TRect ClientRect() const override;
  // The box inside the border: the rows and the vertical bar.
  TRect ScrollBarArea() const override;
  void UpdateScrollBars() override;
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool v) { m_readOnly = v; }
  bool HideSelection() const { return m_hideSelection; }
  void SetHideSelection(bool v) {
    m_hideSelection = v;
    Invalidate();
  }
  bool HotTrack() const { return m_hotTrack; }
  void SetHotTrack(bool v) { m_hotTrack = v; }
  bool DoubleBuffered() const { return m_doubleBuffered; }
  void SetDoubleBuffered(bool v) { m_doubleBuffered = v; }
  // The row height; fixed at 16 units.
  int ItemHeight() const { return kItemHeight; }
  static constexpr int kItemHeight = 16;
  static constexpr int kDragScrollTop = 15, kDragScrollBottom = 20;

  // The selected (focused) node, or null. Setting it asks OnChanging, then OnChange; in
  // code as by the user.
  TTreeNode* Selected() const { return m_selected; }
  void SetSelected(TTreeNode* node);
  bool MultiSelect() const { return m_multiSelect; }
  void SetMultiSelect(bool v);
  TMultiSelectStyle MultiSelectStyle() const { return m_multiSelectStyle; }
  void SetMultiSelectStyle(TMultiSelectStyle s) { m_multiSelectStyle = s; }
  int SelectionCount() const { return static_cast<int>(m_selection.size()); }
  // The selected nodes in the order they were selected.
  TTreeNode* Selections(int index) const { return m_selection.at(index); }
  // Selects as a click with these keys held does: Ctrl adds or removes the node (a node
  // under another parent starts a new selection when siblings only are allowed), Shift
  // selects from the anchor to the node, neither selects the node alone.
  void Select(TTreeNode* node, TShiftState shift = 0);
  void ClearSelection();
  bool IsSelected(const TTreeNode* node) const;

  // The first row shown, and scrolling.
  TTreeNode* TopItem() const;
  void SetTopItem(TTreeNode* node);
  int HorzScrollPos() const { return m_scrollX; }
  void SetHorzScrollPos(int pos);
  // The rows that fit in the client area.
  int VisibleRowCount() const;
  // Scrolls by WM_VSCROLL's and WM_HSCROLL's codes (SB_LINEUP, ...), and by the wheel.
  void WndProc(TMessage& Message) override;
  bool ScrollsByWheel() const override { return true; }

  // The scrolling of a drag over the tree: one line up (WM_VSCROLL, SB_LINEUP) when Y lies
  // 15 units or less from the top, one line down when it lies less than 20 above the
  // bottom. True when the top row changed.
  bool DragScroll(int Y);
  // The node whose row holds the point (any x), or null.
  TTreeNode* GetNodeAt(int x, int y) const;
  // A node whose label the tree's edge cuts shows its whole text as the hint over its row.
  bool HintsByPoint() const override { return true; }
  void HintShow(THintInfo& info) override;
  THitTests GetHitTestInfoAt(int x, int y) const;
  bool CanAutoDrag(int X, int Y) const override { return (GetHitTestInfoAt(X, Y) & htOnItem) != 0; }
  // The picture of the selected node (its image and label) that a drag of the tree
  // carries, its hot spot where the button went down on it; null without a selection.
  TDragImageList* GetDragImages() override;
  // The node whose label is being edited, or null.
  bool IsEditing() const { return m_editing != nullptr; }
  TEdit* EditControl() const;
  void FullExpand();
  void FullCollapse();

  TTVChangingEvent OnChanging;
  TTVChangedEvent OnChange;
  TTVExpandingEvent OnExpanding;
  TTVCollapsingEvent OnCollapsing;
  TTVExpandedEvent OnExpanded;
  TTVExpandedEvent OnCollapsed;
  TTVEditingEvent OnEditing;
  TTVEditedEvent OnEdited;
  TTVExpandedEvent OnDeletion;
  TTVCustomDrawItemEvent OnCustomDrawItem;
  TTVAdvancedCustomDrawItemEvent OnAdvancedCustomDrawItem;
  // OnContextPopup is the control's own (TControl): the right button's release asks it
  // before the tree's menu shows, so a handler that follows the selection sees the node
  // the press selected.

  // The user's actions: a click on a button toggles the node, on a row selects it (with
  // the multi-select keys); a double click on an item toggles it. Arrow keys move and
  // expand, F2 edits the label. A character that OnKeyPress leaves selects the next shown
  // node whose text starts with it (either case); characters typed within twice the
  // double-click time of the one before look for a longer start from the selected node,
  // the same letter again for its next node; none starts a search while a label is edited.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  bool WantsKey(WORD key, TShiftState shift) const override;
  void Paint() override;
  void SetBounds(int left, int top, int width, int height) override;

  // The nodes shown (their parents all expanded), top to bottom, found once after each
  // change of the tree; a node's place among them (-1: not shown, or no node of the tree:
  // the pointer is only compared).
  const std::vector<TTreeNode*>& ShownNodes() const { return Rows(); }
  int ShownIndexOf(const TTreeNode* node) const { return RowOf(node); }

 protected:
  virtual bool CanChange(TTreeNode* node);
  virtual void Change(TTreeNode* node);
  virtual bool CanExpand(TTreeNode* node);
  virtual bool CanCollapse(TTreeNode* node);
  virtual void Delete(TTreeNode* node);
  // Draws a row as the control does when no handler draws it.
  virtual void DrawNode(TTreeNode* node, TCustomDrawState state, bool paintImages);
  // The dotted lines of a row: the node's own to its siblings and parent, and those of
  // its parents that have siblings further down.
  void DrawLines(const TTreeNode* node, const TRect& row);
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  // The rows a height holds (at least one).
  static int RowsFitting(int height);
  friend class TTreeNode;
  friend class TTreeNodes;
  class LabelEditor;
  // The visible nodes in order (rebuilt after a change).
  const std::vector<TTreeNode*>& Rows() const;
  int RowOf(const TTreeNode* node) const;
  // The left of the node's button column, its image and its label.
  int ButtonLeft(const TTreeNode* node) const;
  int ImagesLeft(const TTreeNode* node) const;
  int LabelLeft(const TTreeNode* node) const;
  int LabelWidth(const TTreeNode* node) const;
  void NodesChanged();
  void NodeGoing(TTreeNode* node);
  void Toggle(TTreeNode* node);
  // Sets the selected node after OnChanging agreed; false when it refused.
  bool MoveSelection(TTreeNode* node);
  void ClampTop();
  void CancelEdit();
  // The type-ahead of a typed character (see KeyPress).
  void SelectByTyping(char16_t c);

  std::unique_ptr<TTreeNodes> m_items;
  TCustomImageList* m_images = nullptr;
  TCustomImageList* m_stateImages = nullptr;
  int m_indent = 19;
  bool m_showRoot = true, m_showButtons = true, m_showLines = true, m_readOnly = false;
  TBorderStyle m_borderStyle = TBorderStyle::bsSingle;
  bool m_hideSelection = true, m_hotTrack = false, m_doubleBuffered = false;
  bool m_multiSelect = false;
  TMultiSelectStyle m_multiSelectStyle = msControlSelect;
  TTreeNode* m_selected = nullptr;
  TTreeNode* m_anchor = nullptr;
  std::vector<TTreeNode*> m_selection;
  int m_top = 0;
  int m_scrollX = 0;
  mutable std::vector<TTreeNode*> m_rows;
  mutable bool m_rowsValid = false;
  // Nodes went since the last change was served: only then may the top row lie past the
  // end, so an add alone (a tree filled in a loop) does not rebuild the rows.
  bool m_rowsShrank = false;
  TTreeNode* m_editing = nullptr;
  LabelEditor* m_editor = nullptr;
  std::unique_ptr<TDragImageList> m_dragImages;
  TPoint m_pressedAt{0, 0};
  // The characters typed so far and when the last came.
  TTypeAhead m_typeAhead;
};

class TTreeView : public TCustomTreeView {
 public:
  explicit TTreeView(TComponent* AOwner) : TCustomTreeView(AOwner) {}
};
using TTntTreeView = TTreeView;

// ---------------------------------------------------------------------------------------
// List views
//
// Report rows are 14 units high (17 with small images of 16), under a header of 17; in
// the list and small-icon views items run in columns and rows of the same height; large
// icons sit in cells of 75 by 75. Groups (report view) start with a header row of 20.

class TCustomListView;

class TListColumn : public TPersistent {
 public:
  explicit TListColumn(TCustomListView* owner) : m_owner(owner) {}
  const std::u16string& Caption() const { return m_caption; }
  void SetCaption(std::u16string_view caption);
  // -1 sizes the column to its widest text, -2 to its caption; the width is then kept.
  int Width() const { return m_width; }
  void SetWidth(int width);
  bool AutoSize() const { return m_autoSize; }
  void SetAutoSize(bool v);
  int Index() const;

 private:
  friend class TCustomListView;
  TCustomListView* m_owner;
  std::u16string m_caption;
  int m_width = 50;
  bool m_autoSize = false;
};

class TListItem : public TPersistent {
 public:
  explicit TListItem(TCustomListView* owner);
  ~TListItem() override;
  TCustomListView* Owner() const { return m_owner; }
  const std::u16string& Caption() const { return m_caption; }
  void SetCaption(std::u16string_view caption);
  TStrings& SubItems() { return *m_subItems; }
  int ImageIndex() const { return m_imageIndex; }
  void SetImageIndex(int i);
  int OverlayIndex() const { return m_overlayIndex; }
  void SetOverlayIndex(int i);
  void* Data() const { return m_data; }
  void SetData(void* data) { m_data = data; }
  int GroupID() const { return m_groupId; }
  void SetGroupID(int id);
  // Selecting in code fires OnSelectItem and OnChange, as the control notifies.
  bool Selected() const { return m_selected; }
  void SetSelected(bool selected);
  bool Focused() const;
  void SetFocused(bool focused);
  int Index() const;
  // The caption in column 0, the sub-item in the others ("" past the last).
  std::u16string ColumnText(int column) const;
  // The item's bounds (or its label's) in client units; empty when it is not shown.
  TRect DisplayRect(bool labelOnly = false) const;
  void Delete();
  // Starts editing the caption in place (not in a read-only list; OnEditing may refuse):
  // Enter keeps the text (OnEdited may change it), Escape, a click, a resize or
  // CancelEdit cancel. True when editing began.
  bool EditCaption();
  void CancelEdit();

 private:
  friend class TCustomListView;
  TCustomListView* m_owner;
  std::u16string m_caption;
  std::unique_ptr<TStringList> m_subItems;
  int m_imageIndex = -1, m_overlayIndex = -1, m_groupId = -1;
  void* m_data = nullptr;
  bool m_selected = false;
};

class TListItems : public TPersistent {
 public:
  explicit TListItems(TCustomListView* owner) : m_owner(owner) {}
  ~TListItems() override;
  int Count() const { return static_cast<int>(m_items.size()); }
  TListItem* Item(int index) const;
  TListItem* Add();
  TListItem* Insert(int index);
  void Delete(int index);
  void Clear();
  void BeginUpdate() { ++m_updating; }
  void EndUpdate();
  bool Updating() const { return m_updating > 0; }
  int IndexOf(const TListItem* item) const;

 private:
  friend class TCustomListView;
  friend class TListItem;
  friend class TListColumn;
  TCustomListView* m_owner;
  std::vector<TListItem*> m_items;  // owned
  int m_updating = 0;
};

class TListGroup : public TPersistent {
 public:
  const std::u16string& Header() const { return m_header; }
  void SetHeader(std::u16string_view h) { m_header = h; }
  int GroupID() const { return m_groupId; }
  void SetGroupID(int id) { m_groupId = id; }
  TAlignment HeaderAlign() const { return m_headerAlign; }
  void SetHeaderAlign(TAlignment a) { m_headerAlign = a; }

 private:
  std::u16string m_header;
  int m_groupId = 0;
  TAlignment m_headerAlign = taLeftJustify;
};

enum class TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
using enum TViewStyle;
enum class TSortType { stNone, stData, stText, stBoth };
using enum TSortType;
enum class TItemChange { ctText, ctImage, ctState };
using enum TItemChange;

using TLVChangeEvent = std::function<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
using TLVChangingEvent = std::function<void(TObject* Sender, TListItem* Item, TItemChange Change, bool& AllowChange)>;
using TLVSelectItemEvent = std::function<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVColumnClickEvent = std::function<void(TObject* Sender, TListColumn* Column)>;
using TLVCompareEvent =
    std::function<void(TObject* Sender, TListItem* Item1, TListItem* Item2, int Data, int& Compare)>;
using TLVCompare = std::function<int(TListItem* Item1, TListItem* Item2, std::intptr_t Data)>;
using TLVEditingEvent = std::function<void(TObject* Sender, TListItem* Item, bool& AllowEdit)>;
using TLVEditedEvent = std::function<void(TObject* Sender, TListItem* Item, std::u16string& S)>;

class TCustomListView : public TWinControl {
 public:
  explicit TCustomListView(TComponent* AOwner);
  ~TCustomListView() override;
  std::u16string WindowClassName() const override { return u"SysListView32"; }

  TViewStyle ViewStyle() const { return m_viewStyle; }
  void SetViewStyle(TViewStyle v) {
    m_viewStyle = v;
    Invalidate();
  }
  int ColumnCount() const { return static_cast<int>(m_columns.size()); }
  TListColumn* Column(int index) const { return m_columns.at(index).get(); }
  TListColumn* AddColumn();
  bool ShowColumnHeaders() const { return m_showColumnHeaders; }
  void SetShowColumnHeaders(bool v) {
    m_showColumnHeaders = v;
    Invalidate();
  }
  TListItems& Items() { return *m_items; }
  TCanvas& Canvas() { return ControlCanvas(); }
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool v) { m_readOnly = v; }
  bool RowSelect() const { return m_rowSelect; }
  void SetRowSelect(bool v) {
    m_rowSelect = v;
    Invalidate();
  }
  bool MultiSelect() const { return m_multiSelect; }
  void SetMultiSelect(bool v) { m_multiSelect = v; }
  bool HideSelection() const { return m_hideSelection; }
  void SetHideSelection(bool v) {
    m_hideSelection = v;
    Invalidate();
  }
  // Sorting by text (the caption, case ignored) keeps the items sorted; OnCompare, when
  // set, decides instead.
  TSortType SortType() const { return m_sortType; }
  void SetSortType(TSortType t);
  bool AlphaSort();
  bool CustomSort(const TLVCompare& compare, std::intptr_t data);
  TCustomImageList* LargeImages() const { return m_largeImages; }
  void SetLargeImages(TCustomImageList* images);
  TCustomImageList* SmallImages() const { return m_smallImages; }
  void SetSmallImages(TCustomImageList* images);
  // Overlay images: the image list's index of each overlay (1-based overlay numbers).
  void SetOverlay(int overlay, int imageIndex);
  bool GroupView() const { return m_groupView; }
  void SetGroupView(bool v) {
    m_groupView = v;
    Invalidate();
  }
  TListGroup* AddGroup();
  int GroupCount() const { return static_cast<int>(m_groups.size()); }
  TListGroup* Group(int index) const { return m_groups.at(index).get(); }

  TListItem* Selected() const;
  void SetSelected(TListItem* item);
  int SelCount() const;
  int ItemIndex() const;
  void SetItemIndex(int index);
  TListItem* ItemFocused() const { return m_focused; }
  TListItem* GetItemAt(int x, int y) const;
  // Where the point lies: on an item's icon or label (with htOnItem), nowhere, or above,
  // below, left or right of the client area.
  THitTests GetHitTestInfoAt(int x, int y) const;
  bool CanAutoDrag(int X, int Y) const override { return GetItemAt(X, Y) != nullptr; }
  // The item whose caption is being edited, and the editor; null when none is.
  bool IsEditing() const { return m_editing != nullptr; }
  TListItem* EditingItem() const { return m_editing; }
  TEdit* EditControl() const;
  int RowHeight() const;
  int HeaderHeight() const;

  // Asked before an item's selection changes, by the user or in code; a refusal leaves
  // every item's selection as it was.
  TLVChangingEvent OnChanging;
  TLVChangeEvent OnChange;
  TLVSelectItemEvent OnSelectItem;
  TLVColumnClickEvent OnColumnClick;
  TLVCompareEvent OnCompare;
  TLVEditingEvent OnEditing;
  TLVEditedEvent OnEdited;

  // A click on an item selects it (Ctrl and Shift as in a list box when multi-select), on
  // a column header clicks the column. F2 edits the focused item's caption. Typed
  // characters move to the item whose caption they start (TTypeAhead).
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void Paint() override;

  // The bars show while the items do not fit; the report's column headers stay at the top
  // and scroll only sideways. Positions are in pixels; a line is a row (an icon's cell in
  // the icon view, a column of the list view).
  TRect ClientRect() const override;
  void UpdateScrollBars() override;
  void WndProc(TMessage& Message) override;
  bool ScrollsByWheel() const override { return true; }
  // How far the items are scrolled, in pixels.
  int ScrollX() const { return m_scrollX; }
  int ScrollY() const { return m_scrollY; }
  // Scrolls the least that shows the item whole.
  void MakeVisible(const TListItem* item);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Resize() override;

 private:
  friend class TListItem;
  friend class TListItems;
  friend class TListColumn;
  struct Place {
    TListItem* item;
    TRect bounds;
  };
  // Every item's place, and the group headers' rows, in the current view, scrolled.
  std::vector<Place> Layout(std::vector<std::pair<TListGroup*, TRect>>* headers = nullptr) const;
  // The same for a client rectangle, unscrolled.
  std::vector<Place> LayoutIn(const TRect& client, std::vector<std::pair<TListGroup*, TRect>>* headers) const;
  // How far the items reach, unscrolled, in a client rectangle (right and bottom).
  TPoint ContentExtent(const TRect& client) const;
  // The largest scroll positions.
  int MaxScrollX() const;
  int MaxScrollY() const;
  void ScrollTo(int x, int y);
  int TextWidth(std::u16string_view text) const;
  // The item's image and overlay inside its place `r`.
  void DrawItemImages(TCanvas& c, const TListItem& item, TCustomImageList& images, const TRect& r);
  void PaintColumnHeaders(TCanvas& c);
  void ItemChanged(TListItem* item, TItemChange change);
  void SelectionChanged(TListItem* item, bool selected);
  bool AllowsChange(TListItem* item, TItemChange change);
  void ItemGoing(TListItem* item);
  void Sort();
  void SizeColumns();
  int Compare(TListItem* a, TListItem* b);
  void EndEdit(bool cancel);
  void CloseEditor();

  TViewStyle m_viewStyle = vsIcon;
  std::vector<std::unique_ptr<TListColumn>> m_columns;
  std::vector<std::unique_ptr<TListGroup>> m_groups;
  std::unique_ptr<TListItems> m_items;
  TCustomImageList* m_largeImages = nullptr;
  TCustomImageList* m_smallImages = nullptr;
  std::vector<int> m_overlays;
  TListItem* m_focused = nullptr;
  TListItem* m_anchor = nullptr;
  TTypeAhead m_typeAhead;
  TSortType m_sortType = stNone;
  bool m_showColumnHeaders = true, m_readOnly = false, m_rowSelect = false, m_multiSelect = false;
  bool m_hideSelection = true, m_groupView = false;
  bool m_sorting = false;
  TListItem* m_editing = nullptr;
  TLabelEditor* m_editor = nullptr;
  int m_scrollX = 0, m_scrollY = 0;
};

class TListView : public TCustomListView {
 public:
  explicit TListView(TComponent* AOwner) : TCustomListView(AOwner) {}
};
using TTntListView = TListView;

}  // namespace vcl
