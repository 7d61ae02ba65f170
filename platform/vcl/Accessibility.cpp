// The description of the library's controls for assistive technologies: one rule per
// control class (role, name, states, value, actions) and the parts of the controls that
// draw their items themselves. The Qt side (QtAccessibility.cpp) hands these to Qt's
// accessibility.

#include "platform/vcl/Accessibility.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <memory>
#include <unordered_map>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ColorCombo.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/MdiChildFrame.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolWin.h"

namespace vcl {

namespace {

// A grid tells at most this many cells, so that a huge grid does not flood a client.
constexpr int kMaxGridParts = 20000;
// How a label stands to the control it names (units): before it on its line or above it,
// overlapping its edge by kLabelOverlap at the most; a label above ends less than
// kLabelAboveGap over it and reaches sideways to within kLabelAboveIndent of it.
constexpr int kLabelOverlap = 2;
constexpr int kLabelAboveGap = 24;
constexpr int kLabelAboveIndent = 8;

// A control on an MDI child that another child covers, maximised (all children are then):
// only the active child shows.
bool OnCoveredMDIChild(const TControl& control) {
  const TControl* c = &control;
  while (c && !dynamic_cast<const TCustomForm*>(c)) c = c->Parent();
  const auto* form = static_cast<const TCustomForm*>(c);
  if (!form || form->FormStyle() != fsMDIChild || !Application) return false;
  const TCustomForm* frame = Application->MainForm();
  const TCustomForm* active = frame ? frame->ActiveMDIChild() : nullptr;
  return active && active != form && active->WindowState() == wsMaximized;
}

unsigned StatesOf(const TControl& control) {
  unsigned states = asNone;
  if (!control.Enabled()) states |= asDisabled;
  if (!control.Showing() || OnCoveredMDIChild(control)) states |= asInvisible;
  if (const auto* windowed = dynamic_cast<const TWinControl*>(&control)) {
    if (windowed->TabStop() || dynamic_cast<const TCustomEdit*>(&control)) states |= asFocusable;
    if (windowed->Focused()) states |= asFocused | asFocusable;
  }
  return states;
}

// The label that names a control: the one whose FocusControl it is, else the nearest label
// before it on its line (its right edge left of the control, their rows overlapping), else
// the one right above it.
const TCustomLabel* LabelFor(const TControl& control) {
  const TWinControl* parent = control.Parent();
  if (!parent) return nullptr;
  const TCustomLabel* before = nullptr;
  const TCustomLabel* above = nullptr;
  int beforeGap = INT_MAX, aboveGap = INT_MAX;
  const TRect me = control.BoundsRect();
  for (int i = 0; i < parent->ControlCount(); ++i) {
    const auto* label = dynamic_cast<const TCustomLabel*>(parent->Controls(i));
    if (!label || !label->Visible() || label->Caption().empty()) continue;
    if (label->FocusControl() == &control) return label;
    const TRect r = label->BoundsRect();
    const bool sameLine = r.Top < me.Bottom && me.Top < r.Bottom;
    if (sameLine && r.Right <= me.Left + kLabelOverlap && me.Left - r.Right < beforeGap) {
      beforeGap = me.Left - r.Right;
      before = label;
    } else if (r.Bottom <= me.Top + kLabelOverlap && me.Top - r.Bottom < kLabelAboveGap && r.Left < me.Right &&
               me.Left < r.Right + kLabelAboveIndent && me.Top - r.Bottom < aboveGap) {
      aboveGap = me.Top - r.Bottom;
      above = label;
    }
  }
  return before ? before : above;
}

// Controls whose caption is their text, not their name.
bool CaptionIsText(const TControl& control) {
  return dynamic_cast<const TCustomEdit*>(&control) || dynamic_cast<const TCustomComboBox*>(&control) ||
         dynamic_cast<const TDateTimePicker*>(&control);
}

// The caption of the docked panel the control fills (itself, or through containers that
// fill their parents in turn): the title a user reads above it.
std::u16string FilledPanelCaption(const TControl& control) {
  for (const TControl* c = &control; c && c->Align() == TAlign::alClient; c = c->Parent())
    if (const auto* panel = dynamic_cast<const TTBXDockablePanel*>(c->Parent())) return PlainCaption(panel->Caption());
  return {};
}

// A line that only draws: a label before it names the group it sets off, not the line.
bool Decoration(const TControl& control) { return dynamic_cast<const TBevel*>(&control); }

// Whether a caption says something to a reader: it holds a letter or a digit, not only
// symbols drawn as text ("\u25A6" or "\u00D7" on a button: punctuation, arrows, shapes,
// dingbats, the signs of multiplication and division).
bool SaysSomething(std::u16string_view caption) {
  return std::any_of(caption.begin(), caption.end(), [](char16_t c) {
    if (c < 0x80) return std::isalnum(c) != 0;
    return c >= 0xC0 && c != 0xD7 && c != 0xF7 && !(c >= 0x2000 && c <= 0x2BFF) && !(c >= 0xE000 && c <= 0xF8FF);
  });
}

// The caption as a name: without its hot key's "&" and the blanks a layout put after it
// ("User information " before the group's line).
std::u16string CaptionName(std::u16string_view caption) {
  std::u16string name = PlainCaption(caption);
  while (!name.empty() && name.back() == u' ') name.pop_back();
  return name;
}

std::u16string NameOf(const TControl& control) {
  if (!CaptionIsText(control) && SaysSomething(control.Caption())) return CaptionName(control.Caption());
  if (Decoration(control)) return {};
  if (const TCustomLabel* label = LabelFor(control)) {
    std::u16string name = PlainCaption(label->Caption());
    while (!name.empty() && (name.back() == u':' || name.back() == u' ')) name.pop_back();
    return name;
  }
  return GetShortHint(control.Hint());
}

// The role, value, states and actions by the control's class. The first cast that matches
// decides, so a class is asked before every class it derives from: a new row goes above the
// rows of its bases.
void DescribeClass(const TControl& c, TAccessibleInfo& info) {
  if (const auto* form = dynamic_cast<const TCustomForm*>(&c)) {
    // A window shown modally is a dialog, whatever its border.
    info.role = form->BorderStyle() == bsDialog || form->IsModal() ? arDialog : arWindow;
  } else if (const auto* check = dynamic_cast<const TCustomCheckBox*>(&c)) {
    info.role = arCheckBox;
    info.states |= asCheckable;
    if (check->State() == cbChecked) info.states |= asChecked;
    if (check->State() == cbGrayed) info.states |= asMixed;
    info.actions = aaToggle | aaPress;
  } else if (const auto* radio = dynamic_cast<const TRadioButton*>(&c)) {
    info.role = arRadioButton;
    info.states |= asCheckable | (radio->Checked() ? asChecked : asNone);
    info.actions = aaPress;
  } else if (const auto* button = dynamic_cast<const TButton*>(&c)) {
    info.role = arPushButton;
    if (button->Default()) info.states |= asDefault;
    info.actions = aaPress;
  } else if (dynamic_cast<const TSpeedButton*>(&c)) {
    info.role = arPushButton;
    info.actions = aaPress;
  } else if (const auto* memo = dynamic_cast<const TCustomMemo*>(&c)) {
    info.role = arEdit;
    info.value = memo->Text();
    info.states |= asMultiLine | asEditable | (memo->ReadOnly() ? asReadOnly : asNone);
    info.actions = aaFocus;
  } else if (const auto* edit = dynamic_cast<const TCustomEdit*>(&c)) {
    info.role = arEdit;
    info.states |= asEditable | (edit->ReadOnly() ? asReadOnly : asNone);
    if (edit->PasswordChar()) {
      info.states |= asPassword;
    } else {
      info.value = edit->Text();
    }
    info.actions = aaFocus;
  } else if (const auto* combo = dynamic_cast<const TCustomComboBox*>(&c)) {
    info.role = arComboBox;
    info.value = combo->Text();
    info.states |= asExpandable | asHasPopup | (combo->DroppedDown() ? asExpanded : asNone);
    info.actions = aaExpand | aaFocus;
  } else if (const auto* picker = dynamic_cast<const TDateTimePicker*>(&c)) {
    info.role = arComboBox;
    info.value = picker->Text();
    info.states |= asHasPopup;
    info.actions = aaFocus;
  } else if (dynamic_cast<const TmbXPJustCombo*>(&c)) {
    info.role = arComboBox;
    info.states |= asHasPopup;
    info.actions = aaPress;
  } else if (dynamic_cast<const TCustomListControl*>(&c) || dynamic_cast<const TCustomListView*>(&c)) {
    info.role = arList;
  } else if (dynamic_cast<const TCustomTreeView*>(&c)) {
    info.role = arTree;
  } else if (dynamic_cast<const TNextGrid*>(&c) || dynamic_cast<const TStringGrid*>(&c)) {
    info.role = arTable;
  } else if (const auto* bar = dynamic_cast<const TTBXToolbar*>(&c)) {
    info.role = bar->MenuBar() ? arMenuBar : arToolBar;
  } else if (dynamic_cast<const TSpTBXStatusBar*>(&c)) {
    info.role = arStatusBar;
  } else if (dynamic_cast<const TPageControl*>(&c) || dynamic_cast<const TTabSet*>(&c)) {
    info.role = arPageTabList;
  } else if (dynamic_cast<const TCustomLabel*>(&c) || dynamic_cast<const TStaticText*>(&c)) {
    info.role = arLabel;
  } else if (dynamic_cast<const TCustomGroupBox*>(&c)) {
    info.role = arGroup;
  } else if (dynamic_cast<const TScrollBar*>(&c)) {
    info.role = arScrollBar;
  } else if (dynamic_cast<const TSplitter*>(&c)) {
    info.role = arSplitter;
  } else if (dynamic_cast<const TImage*>(&c) || dynamic_cast<const TPaintBox*>(&c)) {
    info.role = arGraphic;
  }
}

// ---- Parts -------------------------------------------------------------------------------

// The items a toolbar, a menu bar or the status bar shows, separators and spacers left out.
class BarParts final : public IAccessibleParts {
 public:
  BarParts(TControl& bar, std::function<std::vector<TMenuItem*>()> items, std::function<TRect(const TMenuItem*)> rectOf,
           bool menuBar)
      : m_bar(bar), m_items(std::move(items)), m_rectOf(std::move(rectOf)), m_menuBar(menuBar) {}

  int PartCount() const override { return static_cast<int>(Shown().size()); }
  TAccessibleInfo Part(int index) const override {
    TAccessibleInfo info;
    const auto shown = Shown();
    if (index < 0 || index >= static_cast<int>(shown.size())) return info;
    TMenuItem& item = *shown[index];
    info.bounds = m_rectOf(&item);
    // A hint is "short|long": the short one names an item without a caption, the long one
    // describes it (as the tooltip and the status bar show them).
    info.name = PlainCaption(item.Caption());
    if (info.name.empty()) info.name = GetShortHint(item.Hint());
    info.description = GetLongHint(item.Hint());
    if (info.description == info.name) info.description.clear();
    info.keyBinding = ShortCutToText(item.ShortCut());
    info.componentName = item.Name();
    const auto* bar = dynamic_cast<const TTBXToolbar*>(&m_bar);
    if (!item.Enabled()) info.states |= asDisabled;
    if (bar && bar->PushedItem() == &item) info.states |= asPressed | asExpanded;
    if (const auto* combo = dynamic_cast<const TTBXComboBoxItem*>(&item)) {
      info.role = arComboBox;
      info.value = combo->Text();
      info.actions = aaExpand;
    } else if (const auto* edit = dynamic_cast<const TTBXEditItem*>(&item)) {
      info.role = arEdit;
      info.value = edit->Text();
      info.states |= asEditable;
      info.actions = aaFocus;
    } else if (m_menuBar) {
      info.role = arMenuItem;
      info.states |= asHasPopup;
      info.actions = aaPress | aaExpand;
    } else if (!bar) {
      info.role = arStaticText;
    } else {
      info.role = item.AutoCheck() || item.Checked() ? arCheckBox : arPushButton;
      if (item.Checked()) info.states |= asChecked | asPressed;
      if (item.AutoCheck()) info.states |= asCheckable;
      if (item.Count() > 0) info.states |= asHasPopup;
      info.actions = aaPress | (item.Count() > 0 ? aaExpand : aaNone);
    }
    return info;
  }
  bool DoPartAction(int index, TAccessibleAction action) override {
    const auto shown = Shown();
    if (index < 0 || index >= static_cast<int>(shown.size()) || !shown[index]->Enabled()) return false;
    TMenuItem& item = *shown[index];
    auto* bar = dynamic_cast<TTBXToolbar*>(&m_bar);
    if (bar && item.Count() > 0 && (m_menuBar || action == aaExpand))
      return bar->OpenItemMenu(item, TMenuOpening::kByKeys);
    if (action != aaPress && action != aaToggle) return false;
    item.Click();
    return true;
  }
  int FocusedPart() const override {
    const auto* bar = dynamic_cast<const TTBXToolbar*>(&m_bar);
    if (!bar || !bar->HotItem()) return -1;
    const auto shown = Shown();
    auto at = std::find(shown.begin(), shown.end(), bar->HotItem());
    return at == shown.end() ? -1 : static_cast<int>(at - shown.begin());
  }

  // A part is keyed by its item, so that it stays itself while items before it come and go.
  TPartKey PartKey(int index) const override {
    const auto shown = Shown();
    return index >= 0 && index < static_cast<int>(shown.size()) ? shown[index] : nullptr;
  }
  int PartIndex(TPartKey key) const override {
    const auto shown = Shown();
    auto at = std::find(shown.begin(), shown.end(), static_cast<const TMenuItem*>(key));
    return key && at != shown.end() ? static_cast<int>(at - shown.begin()) : -1;
  }

 private:
  // A status bar's label that shows nothing is not told: it has nothing to read.
  std::vector<TMenuItem*> Shown() const {
    std::vector<TMenuItem*> shown;
    const bool bar = dynamic_cast<const TTBXToolbar*>(&m_bar);
    for (TMenuItem* item : m_items())
      if (!item->IsSeparator() && !dynamic_cast<TSpTBXRightAlignSpacerItem*>(item) && m_rectOf(item).Width() > 0 &&
          (bar || !item->Caption().empty() || !item->Hint().empty()))
        shown.push_back(item);
    return shown;
  }
  TControl& m_bar;
  std::function<std::vector<TMenuItem*>()> m_items;
  std::function<TRect(const TMenuItem*)> m_rectOf;
  bool m_menuBar;
};

// The nodes a tree shows (those whose parents are all expanded), top to bottom, as the tree
// keeps them from one change to the next; each part is keyed by its node.
class TreeParts final : public IAccessibleParts {
 public:
  explicit TreeParts(TCustomTreeView& tree) : m_tree(tree) {}
  int PartCount() const override { return static_cast<int>(m_tree.ShownNodes().size()); }
  TAccessibleInfo Part(int index) const override {
    TAccessibleInfo info;
    TTreeNode* node = NodeAt(index);
    if (!node) return info;
    info.role = arTreeItem;
    info.name = node->Text();
    info.bounds = node->DisplayRect(/*textOnly=*/true);
    info.level = node->Level() + 1;
    info.states = asSelectable | asFocusable;
    if (m_tree.IsSelected(node)) info.states |= asSelected;
    if (m_tree.Selected() == node && m_tree.Focused()) info.states |= asFocused;
    if (node->HasChildren()) info.states |= asExpandable | (node->Expanded() ? asExpanded : asNone);
    info.actions = aaPress | (node->HasChildren() ? aaExpand : aaNone);
    return info;
  }
  TPartKey PartKey(int index) const override { return NodeAt(index); }
  int PartIndex(TPartKey key) const override { return RowOf(static_cast<const TTreeNode*>(key)); }
  // Press selects the node and gives the tree the keyboard focus, as a click does.
  bool DoPartAction(int index, TAccessibleAction action) override {
    TTreeNode* node = NodeAt(index);
    if (!node) return false;
    if (action == aaExpand && node->HasChildren()) {
      node->SetExpanded(!node->Expanded());
      return true;
    }
    if (action != aaPress) return false;
    if (m_tree.CanFocus()) m_tree.SetFocus();
    m_tree.SetSelected(node);
    return true;
  }
  int FocusedPart() const override { return m_tree.Selected() ? RowOf(m_tree.Selected()) : -1; }

 private:
  TTreeNode* NodeAt(int index) const {
    const auto& nodes = m_tree.ShownNodes();
    return index >= 0 && index < static_cast<int>(nodes.size()) ? nodes[index] : nullptr;
  }
  // The node's row among the shown nodes, at once from the rows remembered when a node
  // was last found: a node still at its remembered row is there; one that is not (the
  // rows changed since) is searched for, and the rows are remembered again when it is
  // found, so a reader asking by key after every change pays one search a change.
  int RowOf(const TTreeNode* node) const {
    if (!node) return -1;
    const auto& nodes = m_tree.ShownNodes();
    if (const auto remembered = m_rowOf.find(node); remembered != m_rowOf.end()) {
      const std::size_t row = remembered->second;
      if (row < nodes.size() && nodes[row] == node) return static_cast<int>(row);
    }
    const int row = m_tree.ShownIndexOf(node);
    if (row >= 0) {
      m_rowOf.clear();
      m_rowOf.reserve(nodes.size());
      for (std::size_t i = 0; i < nodes.size(); ++i) m_rowOf.emplace(nodes[i], i);
    }
    return row;
  }
  TCustomTreeView& m_tree;
  mutable std::unordered_map<const TTreeNode*, std::size_t> m_rowOf;
};

// Rows of entries: a list box's, a list view's or the tabs of a page control or a tab set.
class RowParts final : public IAccessibleParts {
 public:
  struct Row {
    std::u16string name;
    TRect bounds;
    bool selected = false;
    // Where the keys are: the current entry while its control has the focus.
    bool focused = false;
  };
  RowParts(TAccessibleRole role, std::function<std::vector<Row>()> rows, std::function<bool(int)> choose,
           std::function<int()> current)
      : m_role(role), m_rows(std::move(rows)), m_choose(std::move(choose)), m_current(std::move(current)) {}
  int PartCount() const override { return static_cast<int>(m_rows().size()); }
  TAccessibleInfo Part(int index) const override {
    TAccessibleInfo info;
    const auto rows = m_rows();
    if (index < 0 || index >= static_cast<int>(rows.size())) return info;
    info.role = m_role;
    info.name = rows[index].name;
    info.bounds = rows[index].bounds;
    info.states = asSelectable | (rows[index].selected ? asSelected : asNone) |
                  (rows[index].focused ? asFocused | asFocusable : asNone);
    info.actions = aaPress;
    return info;
  }
  bool DoPartAction(int index, TAccessibleAction action) override {
    return action == aaPress && index >= 0 && index < PartCount() && m_choose(index);
  }
  int FocusedPart() const override { return m_current(); }

 private:
  TAccessibleRole m_role;
  std::function<std::vector<Row>()> m_rows;
  std::function<bool(int)> m_choose;
  std::function<int()> m_current;
};

// A grid's column headers, then its cells row by row: a table whose cells give their text
// (and their name) and know their column's header.
class GridParts final : public IAccessibleParts {
 public:
  struct Shape {
    int columns = 0, rows = 0, headerRows = 0;
  };
  // `rowDescription` tells what a row is for (the input row's caption), `popupKeys` the keys
  // that open a column's list or calendar from its cells; none: nothing.
  GridParts(std::function<Shape()> shape, std::function<std::u16string(int, int)> text,
            std::function<TRect(int, int)> rect, std::function<bool(int, int)> select, std::function<TPoint()> current,
            std::function<std::u16string(int)> rowDescription = {}, std::function<std::u16string(int)> popupKeys = {})
      : m_shape(std::move(shape)),
        m_text(std::move(text)),
        m_rect(std::move(rect)),
        m_select(std::move(select)),
        m_current(std::move(current)),
        m_rowDescription(std::move(rowDescription)),
        m_popupKeys(std::move(popupKeys)) {}
  int PartCount() const override {
    const Shape s = m_shape();
    return std::min(kMaxGridParts, s.columns * s.rows);
  }
  TAccessibleInfo Part(int index) const override {
    TAccessibleInfo info;
    const Shape s = m_shape();
    if (s.columns <= 0 || index < 0 || index >= PartCount()) return info;
    const int col = index % s.columns, row = index / s.columns;
    const bool header = row < s.headerRows;
    info.role = header ? arColumnHeader : arCell;
    info.value = m_text(col, row);
    info.name = info.value;
    info.bounds = m_rect(col, row);
    if (!header) {
      info.states = asSelectable | asFocusable | (m_current() == TPoint{col, row} ? asSelected | asFocused : asNone);
      info.actions = aaPress;
      if (m_rowDescription) info.description = m_rowDescription(row);
      if (m_popupKeys) info.keyBinding = m_popupKeys(col);
      if (!info.keyBinding.empty()) info.states |= asHasPopup;
    }
    return info;
  }
  std::optional<TAccessibleText> PartText(int index) const override {
    if (index < 0 || index >= PartCount()) return std::nullopt;
    const Shape s = m_shape();
    return TAccessibleText{m_text(index % s.columns, index / s.columns)};
  }
  bool TableSize(int& rows, int& columns) const override {
    const Shape s = m_shape();
    if (s.columns <= 0) return false;
    columns = s.columns;
    rows = std::max(0, std::min(s.rows, kMaxGridParts / s.columns) - s.headerRows);
    return true;
  }
  int CellPart(int row, int column) const override {
    const Shape s = m_shape();
    const int index = (row + s.headerRows) * s.columns + column;
    return row >= 0 && column >= 0 && column < s.columns && index < PartCount() ? index : -1;
  }
  int HeaderPart(int column) const override {
    const Shape s = m_shape();
    return s.headerRows > 0 && column >= 0 && column < s.columns ? column : -1;
  }
  bool CellOf(int index, int& row, int& column) const override {
    const Shape s = m_shape();
    if (s.columns <= 0 || index < s.headerRows * s.columns || index >= PartCount()) return false;
    row = index / s.columns - s.headerRows;
    column = index % s.columns;
    return true;
  }
  bool DoPartAction(int index, TAccessibleAction action) override {
    const Shape s = m_shape();
    if (action != aaPress || s.columns <= 0 || index < s.headerRows * s.columns || index >= PartCount()) return false;
    return m_select(index % s.columns, index / s.columns);
  }
  int FocusedPart() const override {
    const Shape s = m_shape();
    const TPoint at = m_current();
    if (at.X < 0 || at.Y < s.headerRows || at.X >= s.columns) return -1;
    return at.Y * s.columns + at.X;
  }
  // The cell's place alone: its text is not asked for (the grid's formatting would run).
  std::optional<TRect> FocusedBounds() const override {
    if (FocusedPart() < 0) return std::nullopt;
    const TPoint at = m_current();
    return m_rect(at.X, at.Y);
  }

 private:
  std::function<Shape()> m_shape;
  std::function<std::u16string(int, int)> m_text;
  std::function<TRect(int, int)> m_rect;
  std::function<bool(int, int)> m_select;
  std::function<TPoint()> m_current;
  std::function<std::u16string(int)> m_rowDescription;
  std::function<std::u16string(int)> m_popupKeys;
};

// The grid's shown columns, counted and found in place: a reader asks many questions of each
// cell, and a list made for each would cost more than the answers.
int ShownColumnCount(const TNextGrid& grid) {
  const auto& all = grid.Columns().All();
  return static_cast<int>(std::count_if(all.begin(), all.end(), [](const TNxCustomColumn* c) { return c->Visible(); }));
}
// The index of the `n`th shown column (-1: none), and the place among the shown of a column.
int ShownColumn(const TNextGrid& grid, int n) {
  const auto& all = grid.Columns().All();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i]->Visible() && n-- == 0) return static_cast<int>(i);
  return -1;
}
int ShownPlace(const TNextGrid& grid, int column) {
  const auto& all = grid.Columns().All();
  if (column < 0 || column >= static_cast<int>(all.size()) || !all[column]->Visible()) return -1;
  return static_cast<int>(
      std::count_if(all.begin(), all.begin() + column, [](const TNxCustomColumn* c) { return c->Visible(); }));
}

std::unique_ptr<IAccessibleParts> NextGridParts(TNextGrid& grid) {
  // A reader's questions read the grid through its const side: a writable cell asks for the
  // whole grid's repaint, which held each next answer up until it was painted.
  const TNextGrid& shown = grid;
  // Row 0 stands for the header; the grid's rows follow it, then the input row when it
  // shows: a row of the table whose cells hold what is typed there.
  auto gridRow = [&shown](int row) { return row - 1 == shown.RowCount() ? kNxInputRow : row - 1; };
  return std::make_unique<GridParts>(
      [&shown] {
        return GridParts::Shape{ShownColumnCount(shown), shown.RowCount() + 1 + (shown.ShowInput() ? 1 : 0), 1};
      },
      [&shown, gridRow](int col, int row) -> std::u16string {
        const int index = ShownColumn(shown, col);
        const TNxCustomColumn& column = *shown.Columns()[index];
        if (row == 0) return PlainCaption(column.Header().Caption());
        if (gridRow(row) != kNxInputRow) return column.DisplayText(shown.Cell(index, row - 1));
        TCell typed;
        typed.SetAsString(column.InputValue());
        return column.DisplayText(typed);
      },
      [&shown, gridRow](int col, int row) { return shown.GetCellRect(ShownColumn(shown, col), gridRow(row)); },
      [&grid, gridRow](int col, int row) { return grid.SelectCell(ShownColumn(grid, col), gridRow(row)); },
      [&shown] {
        const int place = ShownPlace(shown, shown.SelectedColumn());
        const int row = shown.InputSelected() ? shown.RowCount() : shown.SelectedRow();
        if (place < 0 || row < 0) return TPoint{-1, -1};
        return TPoint{place, row + 1};
      },
      [&shown](int row) { return row - 1 == shown.RowCount() ? PlainCaption(shown.InputCaption()) : std::u16string(); },
      // F4 or Alt+Down opens a list's or a calendar's editor with it open (TNextGrid::KeyDown).
      [&shown](int col) {
        const TNxEditorKind kind = shown.Columns()[ShownColumn(shown, col)]->EditorKind();
        return kind == TNxEditorKind::ComboBox || kind == TNxEditorKind::Date ? std::u16string(u"Alt+Down")
                                                                              : std::u16string();
      });
}

std::unique_ptr<IAccessibleParts> StringGridParts(TStringGrid& grid) {
  return std::make_unique<GridParts>(
      [&grid] {
        return GridParts::Shape{grid.ColCount(), grid.RowCount(), grid.FixedRows()};
      },
      [&grid](int col, int row) { return grid.Cells(col, row); },
      [&grid](int col, int row) { return grid.CellRect(col, row); },
      [&grid](int col, int row) {
        grid.SetCol(col);
        grid.SetRow(row);
        return true;
      },
      [&grid] {
        return TPoint{grid.Col(), grid.Row()};
      });
}

std::unique_ptr<IAccessibleParts> PageTabs(TPageControl& pages) {
  auto shown = [&pages] {
    std::vector<TTabSheet*> sheets;
    for (int i = 0; i < pages.PageCount(); ++i)
      if (pages.Pages(i)->TabVisible()) sheets.push_back(pages.Pages(i));
    return sheets;
  };
  return std::make_unique<RowParts>(
      arPageTab,
      [&pages, shown] {
        std::vector<RowParts::Row> rows;
        for (TTabSheet* sheet : shown())
          rows.push_back(
              {PlainCaption(sheet->Caption()), pages.TabRect(sheet->TabIndex()), sheet == pages.ActivePage()});
        return rows;
      },
      [&pages](int index) { return pages.UserSelectTab(index); },
      [&pages] { return pages.ActivePage() ? pages.ActivePage()->TabIndex() : -1; });
}

std::unique_ptr<IAccessibleParts> ListParts(TControl& control) {
  // A combo box's choices: the current one is told focused as the keys choose it (the combo
  // itself takes the focus as it is reached, read with its choice).
  if (auto* combo = dynamic_cast<TCustomComboBox*>(&control))
    return std::make_unique<RowParts>(
        arListItem,
        [combo] {
          std::vector<RowParts::Row> rows;
          for (int i = 0; i < combo->Items().Count(); ++i) {
            const bool current = i == combo->ItemIndex();
            rows.push_back({combo->Items().Strings(i), TRect{}, current, current && combo->Focused()});
          }
          return rows;
        },
        [combo](int index) {
          combo->UserChoose(index);
          return combo->ItemIndex() == index;
        },
        [] { return -1; });
  if (auto* list = dynamic_cast<TCustomListBox*>(&control))
    return std::make_unique<RowParts>(
        arListItem,
        [list] {
          std::vector<RowParts::Row> rows;
          for (int i = 0; i < list->Count(); ++i)
            rows.push_back({list->Items().Strings(i), list->ItemRect(i), list->Selected(i)});
          return rows;
        },
        [list](int index) {
          list->SetItemIndex(index);
          list->Click();
          return true;
        },
        [list] { return list->ItemIndex(); });
  if (auto* view = dynamic_cast<TCustomListView*>(&control))
    return std::make_unique<RowParts>(
        arListItem,
        [view] {
          std::vector<RowParts::Row> rows;
          for (int i = 0; i < view->Items().Count(); ++i) {
            TListItem* item = view->Items().Item(i);
            rows.push_back(
                {item->Caption(), item->DisplayRect(), item->Selected(), item->Focused() && view->Focused()});
          }
          return rows;
        },
        [view](int index) {
          view->Items().Item(index)->SetSelected(true);
          return true;
        },
        [view] { return view->ItemFocused() ? view->Items().IndexOf(view->ItemFocused()) : -1; });
  if (auto* tabs = dynamic_cast<TTabSet*>(&control))
    return std::make_unique<RowParts>(
        arPageTab,
        [tabs] {
          std::vector<RowParts::Row> rows;
          for (int i = 0; i < tabs->Tabs().Count(); ++i)
            rows.push_back({PlainCaption(tabs->Tabs().Strings(i)), tabs->ItemRect(i), i == tabs->TabIndex()});
          return rows;
        },
        [tabs](int index) {
          tabs->SetTabIndex(index);
          return tabs->TabIndex() == index;
        },
        [tabs] { return tabs->TabIndex(); });
  return nullptr;
}

}  // namespace

std::u16string PlainCaption(std::u16string_view caption) {
  std::u16string plain;
  plain.reserve(caption.size());
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    plain += caption[i];
  }
  if (plain == u"&") plain.clear();
  return plain;
}

TAccessibleInfo DescribeControl(const TControl& control) {
  TAccessibleInfo info;
  info.states = StatesOf(control);
  DescribeClass(control, info);
  info.name = NameOf(control);
  // A control that fills a docked panel (the project tree) is named by the panel's title;
  // the containers between them stay plain panes.
  if (info.name.empty() && info.role != arPane) info.name = FilledPanelCaption(control);
  // A page control without a label is named by the window it pages through ("Options").
  if (info.name.empty() && info.role == arPageTabList)
    if (const TCustomForm* form = GetParentForm(&control)) info.name = PlainCaption(form->Caption());
  if (info.states & asFocusable) info.actions |= aaFocus;
  if (const auto* own = dynamic_cast<const IAccessibleControl*>(&control)) own->DescribeAccessible(info);
  return info;
}

std::unique_ptr<IAccessibleParts> MakeParts(TControl& control) {
  if (auto* form = dynamic_cast<TCustomForm*>(&control); form && form->MDIChildFrame())
    return form->MDIChildFrame()->AccessibleParts();
  if (auto* bar = dynamic_cast<TTBXToolbar*>(&control))
    return std::make_unique<BarParts>(
        control, [bar] { return bar->Items()->ShownItems(); },
        [bar](const TMenuItem* item) { return bar->ItemRect(item); }, bar->MenuBar());
  if (auto* status = dynamic_cast<TSpTBXStatusBar*>(&control))
    return std::make_unique<BarParts>(
        control, [status] { return status->Items()->ShownItems(); },
        [status](const TMenuItem* item) { return status->ItemRect(item); }, /*menuBar=*/false);
  if (auto* tree = dynamic_cast<TCustomTreeView*>(&control)) return std::make_unique<TreeParts>(*tree);
  if (auto* grid = dynamic_cast<TNextGrid*>(&control)) return NextGridParts(*grid);
  if (auto* grid = dynamic_cast<TStringGrid*>(&control)) return StringGridParts(*grid);
  if (auto* pages = dynamic_cast<TPageControl*>(&control)) return PageTabs(*pages);
  return ListParts(control);
}

std::optional<TRect> FocusMarkRect(TControl& control) {
  TAccessibleInfo info;
  DescribeClass(control, info);
  if (const auto* own = dynamic_cast<const IAccessibleControl*>(&control)) own->DescribeAccessible(info);
  const TRect client = control.ClientRect();
  const TRect inside{client.Left + 1, client.Top + 1, client.Right - 1, client.Bottom - 1};
  switch (info.role) {
    case arPushButton:
    case arCheckBox:
    case arRadioButton: return TRect{client.Left + 3, client.Top + 3, client.Right - 3, client.Bottom - 3};
    case arTree:
    case arList:
    case arTable:
    case arPageTabList:
    case arToolBar:
    case arMenuBar:
    case arDocument: break;
    default: return std::nullopt;
  }
  std::unique_ptr<IAccessibleParts> library;
  IAccessibleParts* parts = nullptr;
  if (auto* own = dynamic_cast<IAccessibleControl*>(&control)) parts = own->AccessibleParts();
  if (!parts) {
    library = MakeParts(control);
    parts = library.get();
  }
  if (parts)
    if (std::optional<TRect> focused = parts->FocusedBounds(); focused && focused->Width() > 0) return focused;
  if (info.role == arToolBar || info.role == arMenuBar) return std::nullopt;
  return inside;
}

bool DoControlAction(TControl& control, TAccessibleAction action) {
  if (!control.Enabled()) return false;
  const TAccessibleInfo info = DescribeControl(control);
  if (!(info.actions & action)) return false;
  auto* windowed = dynamic_cast<TWinControl*>(&control);
  switch (action) {
    case aaFocus:
      if (!windowed || !windowed->CanFocus()) return false;
      windowed->SetFocus();
      return true;
    case aaExpand:
      if (auto* combo = dynamic_cast<TCustomComboBox*>(&control)) {
        combo->SetDroppedDown(!combo->DroppedDown());
        return true;
      }
      return false;
    case aaPress:
    case aaToggle: control.UserClick(); return true;
    case aaNone: break;
  }
  return false;
}

}  // namespace vcl
