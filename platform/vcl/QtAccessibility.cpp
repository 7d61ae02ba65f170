// The controls and their parts as Qt's accessibility sees them. Every control's widget gets
// an interface from the factory installed at application start; Qt asks the factory only
// when a client (the desktop's accessibility bus, a test) asks for an interface, so nothing
// is built before. A part (an item of a bar, a node, a cell, a tab, a page element) is an
// interface of its own, made when first asked and kept, by its index, with the control's.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidgetAction>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/vcl/Accessibility.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolWin.h"

namespace vcl::peer {

namespace {

QString ToQt(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QAccessible::Role QtRole(TAccessibleRole role) {
  switch (role) {
    // clang-format off
    case arPane: return QAccessible::Pane;
    case arWindow: return QAccessible::Window;
    case arDialog: return QAccessible::Dialog;
    case arMenuBar: return QAccessible::MenuBar;
    case arMenuItem: return QAccessible::MenuItem;
    case arToolBar: return QAccessible::ToolBar;
    case arStatusBar: return QAccessible::StatusBar;
    case arPushButton: return QAccessible::Button;
    case arCheckBox: return QAccessible::CheckBox;
    case arRadioButton: return QAccessible::RadioButton;
    case arEdit: return QAccessible::EditableText;
    case arComboBox: return QAccessible::ComboBox;
    case arList: return QAccessible::List;
    case arListItem: return QAccessible::ListItem;
    case arTree: return QAccessible::Tree;
    case arTreeItem: return QAccessible::TreeItem;
    case arTable: return QAccessible::Table;
    case arCell: return QAccessible::Cell;
    case arColumnHeader: return QAccessible::ColumnHeader;
    case arPageTabList: return QAccessible::PageTabList;
    case arPageTab: return QAccessible::PageTab;
    case arLabel: return QAccessible::StaticText;
    case arStaticText: return QAccessible::StaticText;
    case arLink: return QAccessible::Link;
    case arDocument: return QAccessible::Document;
    case arGroup: return QAccessible::Grouping;
    case arScrollBar: return QAccessible::ScrollBar;
    case arSplitter: return QAccessible::Splitter;
    case arGraphic: return QAccessible::Graphic;
    case arHeading: return QAccessible::Heading;
    case arAlert: return QAccessible::AlertMessage;
    case arNotification: return QAccessible::Notification;
    case arRow: return QAccessible::Row;
    case arRowHeader: return QAccessible::RowHeader;
    case arCanvas: return QAccessible::Canvas;
      // clang-format on
  }
  return QAccessible::Pane;
}

void AddStates(QAccessible::State& state, unsigned states) {
  if (states & asFocusable) state.focusable = true;
  if (states & asFocused) state.focused = true;
  if (states & asCheckable) state.checkable = true;
  if (states & asChecked) state.checked = true;
  if (states & asMixed) state.checkStateMixed = true;
  if (states & asDisabled) state.disabled = true;
  if (states & asSelectable) state.selectable = true;
  if (states & asSelected) state.selected = true;
  if (states & asExpandable) state.expandable = true;
  if (states & asExpanded) state.expanded = true;
  if ((states & asExpandable) && !(states & asExpanded)) state.collapsed = true;
  if (states & asReadOnly) state.readOnly = true;
  if (states & asInvisible) state.invisible = true;
  if (states & asPressed) state.pressed = true;
  if (states & asHasPopup) state.hasPopup = true;
  if (states & asMultiLine) state.multiLine = true;
  if (states & asDefault) state.defaultButton = true;
  if (states & asPassword) state.passwordEdit = true;
  if (states & asEditable) state.editable = true;
}

const QString& ExpandActionName() {
  static const QString name = QStringLiteral("expand or collapse");
  return name;
}

QStringList ActionNames(unsigned actions, unsigned states) {
  QStringList names;
  if (actions & aaPress) names << QAccessibleActionInterface::pressAction();
  if (actions & aaToggle) names << QAccessibleActionInterface::toggleAction();
  if (actions & aaExpand)
    names << ((states & asHasPopup) ? QAccessibleActionInterface::showMenuAction() : ExpandActionName());
  if (actions & aaFocus) names << QAccessibleActionInterface::setFocusAction();
  return names;
}

TAccessibleAction ActionByName(const QString& name) {
  if (name == QAccessibleActionInterface::pressAction()) return aaPress;
  if (name == QAccessibleActionInterface::toggleAction()) return aaToggle;
  if (name == QAccessibleActionInterface::showMenuAction() || name == ExpandActionName()) return aaExpand;
  if (name == QAccessibleActionInterface::setFocusAction()) return aaFocus;
  return aaNone;
}

// A rectangle of a control's client (96-dpi units) on the screen (pixels).
QRect OnScreen(const ControlPeer& peer, const TRect& units) {
  const QPoint topLeft =
      peer.mapToGlobal(QPoint(TControl::ScaleToPixels(units.Left), TControl::ScaleToPixels(units.Top)));
  return QRect(topLeft, QSize(TControl::ScaleToPixels(units.Width()), TControl::ScaleToPixels(units.Height())));
}

class ControlAccessible;

// The table interface over a table of cells (a grid's parts, a page's table part); the hooks
// say how big it is, where its cells are and which heads a column.
class TableAccess : public QAccessibleTableInterface {
 public:
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override { return Cell(row, column); }
  int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
  QList<QAccessibleInterface*> selectedCells() const override {
    QAccessibleInterface* cell = SelectedCell();
    return cell ? QList<QAccessibleInterface*>{cell} : QList<QAccessibleInterface*>{};
  }
  QString columnDescription(int column) const override {
    const QList<QAccessibleInterface*> headers = ColumnHeaders(column);
    return headers.isEmpty() ? QString() : headers.front()->text(QAccessible::Name);
  }
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
  int columnCount() const override {
    int rows = 0, columns = 0;
    return Size(rows, columns) ? columns : 0;
  }
  int rowCount() const override {
    int rows = 0, columns = 0;
    return Size(rows, columns) ? rows : 0;
  }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override {
    QList<int> rows;
    for (QAccessibleInterface* cell : selectedCells())
      if (QAccessibleTableCellInterface* at = cell->tableCellInterface()) rows << at->rowIndex();
    return rows;
  }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int row) const override { return selectedRows().contains(row); }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

  virtual QList<QAccessibleInterface*> ColumnHeaders(int column) const = 0;

 protected:
  virtual bool Size(int& rows, int& columns) const = 0;
  virtual QAccessibleInterface* Cell(int row, int column) const = 0;
  virtual QAccessibleInterface* SelectedCell() const = 0;
};

// The text interfaces over a text as a reader reads it and edits it; `Now` gives the text,
// `Edit` and `Select` change it as the user would.
class TextAccess : public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
 public:
  // Selected text.
  void selection(int index, int* start, int* end) const override {
    const TAccessibleText now = Now();
    *start = *end = 0;
    if (index != 0 || now.caret == now.anchor) return;
    *start = std::min(now.caret, now.anchor);
    *end = std::max(now.caret, now.anchor);
  }
  int selectionCount() const override {
    const TAccessibleText now = Now();
    return now.caret == now.anchor ? 0 : 1;
  }
  void addSelection(int start, int end) override { Select(start, end); }
  void removeSelection(int index) override {
    if (index == 0) Select(Now().caret, Now().caret);
  }
  void setSelection(int index, int start, int end) override {
    if (index == 0) Select(start, end);
  }
  int cursorPosition() const override { return Now().caret; }
  void setCursorPosition(int position) override { Select(position, position); }
  QString text(int start, int end) const override {
    const QString all = ToQt(Now().text);
    if (end < 0 || end > all.size()) end = all.size();
    start = std::clamp(start, 0, static_cast<int>(all.size()));
    return start < end ? all.mid(start, end - start) : QString();
  }
  int characterCount() const override { return static_cast<int>(Now().text.size()); }
  // The character, word or line at, before or after an offset, found here in one pass over
  // the text: Qt's own answer for a word at the text's end never returns.
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return Piece(offset, type, -1, start, end);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return Piece(offset, type, 0, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return Piece(offset, type, 1, start, end);
  }
  QRect characterRect(int offset) const override { return CharacterBox(offset); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  // No attributes: one run over the whole text (an empty run at each offset had readers
  // split the text into runs that lost its last character).
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }
  // Edited text.
  void deleteText(int start, int end) override { Edit(start, end, {}); }
  void insertText(int offset, const QString& text) override { Edit(offset, offset, text.toStdU16String()); }
  void replaceText(int start, int end, const QString& text) override { Edit(start, end, text.toStdU16String()); }

 protected:
  virtual TAccessibleText Now() const = 0;
  virtual void Edit(int start, int end, const std::u16string& text) = 0;
  virtual void Select(int anchor, int caret) = 0;
  // The offsets the shown lines start at (a wrapped text's); empty: lines end at line feeds.
  virtual std::vector<int> LineStarts() const { return {}; }
  // The character's box on the screen; empty where it is not known.
  virtual QRect CharacterBox(int /*offset*/) const { return {}; }
  // The span of that boundary's kind holding `offset` (a character; a word with the spaces
  // after it, up to the next word's start; a line as it shows, with its line feed; the whole
  // text); an empty span at the text's end where none is there.
  std::pair<int, int> SpanAt(const QString& text, int offset, QAccessible::TextBoundaryType type) const {
    const int length = static_cast<int>(text.size());
    switch (type) {
      case QAccessible::CharBoundary: {
        if (offset >= length) return {length, length};
        const bool pair = text[offset].isHighSurrogate() && offset + 1 < length && text[offset + 1].isLowSurrogate();
        return {offset, offset + (pair ? 2 : 1)};
      }
      case QAccessible::WordBoundary: {
        auto startsWord = [&](int i) {
          return text[i].isLetterOrNumber() && (i == 0 || !text[i - 1].isLetterOrNumber());
        };
        int from = std::min(offset, length);
        while (from > 0 && !(from < length && startsWord(from))) --from;
        int to = std::min(offset, length - 1) + 1;
        while (to < length && !startsWord(to)) ++to;
        return {from, std::max(from, std::min(to, length))};
      }
      case QAccessible::NoBoundary: return {0, length};
      case QAccessible::LineBoundary:
        if (const std::vector<int> starts = LineStarts(); starts.size() > 1) {
          // The shown line holding the offset; the text's end belongs to the last line.
          const auto next = std::upper_bound(starts.begin(), starts.end(), std::min(offset, length - 1));
          const int from = next == starts.begin() ? 0 : *(next - 1);
          return {from, next == starts.end() ? length : std::min(*next, length)};
        }
        [[fallthrough]];
      default: {  // sentences, paragraphs and lines: a field's lines
        const int from = offset > 0 ? static_cast<int>(text.lastIndexOf(QLatin1Char('\n'), offset - 1)) + 1 : 0;
        const int feed = static_cast<int>(text.indexOf(QLatin1Char('\n'), offset));
        return {from, feed < 0 ? length : feed + 1};
      }
    }
  }
  // The span at `offset` (`step` 0), the one before it (-1) or after it (1).
  QString Piece(int offset, QAccessible::TextBoundaryType type, int step, int* start, int* end) const {
    const QString all = ToQt(Now().text);
    const int length = static_cast<int>(all.size());
    *start = *end = -1;
    if (offset == -1) offset = length;
    if (offset < 0 || offset > length) return {};
    std::pair<int, int> span = SpanAt(all, offset, type);
    if (step < 0) {
      if (span.first == 0 || type == QAccessible::NoBoundary) return {};
      span = SpanAt(all, span.first - 1, type);
    } else if (step > 0) {
      if (span.second >= length || type == QAccessible::NoBoundary) return {};
      span = SpanAt(all, span.second, type);
    }
    if (span.first >= span.second) return {};
    *start = span.first;
    *end = span.second;
    return all.mid(span.first, span.second - span.first);
  }
  // A client's offsets inside the text, the end (-1) counted as the text's length.
  static std::pair<int, int> Clamped(int start, int end, int length) {
    if (end < 0 || end > length) end = length;
    start = std::clamp(start, 0, end);
    return {start, end};
  }
};

// One part of a control, held by its key: it follows what it stands for (a node, an
// element) while the parts before it come and go, and is no longer valid once that is gone.
// A part may hold parts (a page's table its rows, a row its cells) and be a table.
class PartAccessible final : public QAccessibleInterface,
                             public QAccessibleActionInterface,
                             public QAccessibleTableCellInterface,
                             public TableAccess,
                             public TextAccess {
 public:
  // The owner frees its parts' interfaces as it goes, so a part's hold on it never dangles.
  PartAccessible(ControlAccessible& owner, ControlPeer& peer, TPartKey key)
      : m_owner(&owner), m_peer(&peer), m_key(key) {}

  TPartKey Key() const { return m_key; }
  bool isValid() const override { return Index() >= 0; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return m_peer ? m_peer->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override;
  // A menu-bar item whose menu is open holds that menu: the menu is a window of its own,
  // which a client finds nowhere else. Other parts hold the parts under them.
  QAccessibleInterface* child(int index) const override;
  int childCount() const override {
    if (OpenMenu()) return 1;
    IAccessibleParts* parts = Parts();
    const int index = Index();
    return parts && index >= 0 ? parts->ChildPartCount(index) : 0;
  }
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i)
      if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
    return nullptr;
  }
  QString text(QAccessible::Text t) const override {
    const TAccessibleInfo info = Info();
    switch (t) {
      case QAccessible::Name: return ToQt(info.name);
      case QAccessible::Value: return ToQt(info.value);
      case QAccessible::Description: return ToQt(info.description);
      case QAccessible::Accelerator: return ToQt(info.keyBinding);
      default: return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return m_peer ? OnScreen(*m_peer, Info().bounds) : QRect(); }
  QAccessible::Role role() const override { return QtRole(Info().role); }
  // A part of a control that does not show (a page on a covered window) does not show.
  QAccessible::State state() const override {
    QAccessible::State state;
    AddStates(state, Info().states);
    if (TControl* control = m_peer ? m_peer->Control() : nullptr) {
      const unsigned own = DescribeControl(*control).states;
      if (own & asInvisible) state.invisible = true;
      // A part has the focus only while its control has it: a view left behind keeps its
      // current cell or node, not the focus.
      if (!(own & asFocused)) state.focused = false;
    }
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    IAccessibleParts* parts = Parts();
    const int index = Index();
    if (!parts || index < 0) return nullptr;
    if (t == QAccessible::TextInterface || t == QAccessible::EditableTextInterface) {
      if (!parts->PartText(index)) return nullptr;
      if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
      return (parts->Part(index).states & asEditable) ? static_cast<QAccessibleEditableTextInterface*>(this) : nullptr;
    }
    int row = 0, column = 0;
    if (t == QAccessible::TableCellInterface)
      return parts->CellOf(index, row, column) && rowIndex() >= 0 ? static_cast<QAccessibleTableCellInterface*>(this)
                                                                  : nullptr;
    if (t == QAccessible::TableInterface)
      return parts->PartTableSize(index, row, column) ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
    return nullptr;
  }
  // A table's cell.
  bool isSelected() const override { return Info().states & asSelected; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override;
  int columnIndex() const override {
    int row = -1, column = -1;
    if (IAccessibleParts* parts = Parts()) parts->CellOf(Index(), row, column);
    return column;
  }
  int rowIndex() const override {
    int row = -1, column = -1;
    IAccessibleParts* parts = Parts();
    if (!parts || !parts->CellOf(Index(), row, column)) return -1;
    const int table = TablePartOf(Index());
    return table >= 0 ? row - HeadRows(table) : row;
  }
  // The part that is the cell's table, else the control.
  QAccessibleInterface* table() const override;
  QStringList actionNames() const override {
    const TAccessibleInfo info = Info();
    return ActionNames(info.actions, info.states);
  }
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString& name) const override {
    const TAccessibleInfo info = Info();
    const QStringList names = ActionNames(info.actions, info.states);
    if (info.keyBinding.empty() || names.isEmpty() || names.front() != name) return {};
    return {ToQt(info.keyBinding)};
  }
  // A table part's heads of a column: its cells of role arColumnHeader in that column.
  QList<QAccessibleInterface*> ColumnHeaders(int column) const override {
    return HeadersIn(Index(), HeadRows(Index()), column, THeads::kOfColumn);
  }

  using TextAccess::text;

 private:
  ControlAccessible* Owner() const;
  IAccessibleParts* Parts() const;
  int Index() const {
    IAccessibleParts* parts = Parts();
    return parts ? parts->PartIndex(m_key) : -1;
  }
  TAccessibleInfo Info() const {
    IAccessibleParts* parts = Parts();
    const int index = parts ? parts->PartIndex(m_key) : -1;
    return index >= 0 ? parts->Part(index) : TAccessibleInfo{};
  }
  // The table part that holds the part at `index` (-1: none).
  int TablePartOf(int index) const {
    IAccessibleParts* parts = Parts();
    int rows = 0, columns = 0;
    for (int at = parts && index >= 0 ? parts->ParentPart(index) : -1; at >= 0; at = parts->ParentPart(at))
      if (parts->PartTableSize(at, rows, columns)) return at;
    return -1;
  }
  // The header cells of table part `table` that head its cell at (row, column): the cells
  // above it in its column of role arColumnHeader, or before it in its row of arRowHeader.
  enum class THeads { kOfColumn, kOfRow };
  QList<QAccessibleInterface*> HeadersIn(int table, int row, int column, THeads heads) const;
  // A table part's leading rows of column headers are its header, as a grid's headers are:
  // its rows are those after them.
  int HeadRows(int table) const;
  bool Size(int& rows, int& columns) const override {
    IAccessibleParts* parts = Parts();
    if (!parts || !parts->PartTableSize(Index(), rows, columns)) return false;
    rows -= HeadRows(Index());
    return true;
  }
  QAccessibleInterface* Cell(int row, int column) const override;
  QAccessibleInterface* SelectedCell() const override { return nullptr; }
  TAccessibleText Now() const override {
    IAccessibleParts* parts = Parts();
    const int index = parts ? parts->PartIndex(m_key) : -1;
    return index >= 0 ? parts->PartText(index).value_or(TAccessibleText{}) : TAccessibleText{};
  }
  void Edit(int start, int end, const std::u16string& text) override {
    IAccessibleParts* parts = Parts();
    const int index = parts ? parts->PartIndex(m_key) : -1;
    if (index < 0) return;
    const auto [from, to] = Clamped(start, end, static_cast<int>(Now().text.size()));
    parts->EditPartText(index, from, to, text);
  }
  void Select(int anchor, int caret) override {
    IAccessibleParts* parts = Parts();
    const int index = parts ? parts->PartIndex(m_key) : -1;
    const int length = static_cast<int>(Now().text.size());
    if (index >= 0) parts->SelectPartText(index, std::clamp(anchor, 0, length), std::clamp(caret, 0, length));
  }
  std::vector<int> LineStarts() const override {
    IAccessibleParts* parts = Parts();
    const int index = parts ? parts->PartIndex(m_key) : -1;
    return index >= 0 ? parts->PartLineStarts(index) : std::vector<int>{};
  }
  QRect CharacterBox(int offset) const override {
    IAccessibleParts* parts = Parts();
    const int index = parts ? parts->PartIndex(m_key) : -1;
    const std::optional<TRect> box = index >= 0 && m_peer ? parts->PartCharacterBox(index, offset) : std::nullopt;
    return box ? OnScreen(*m_peer, *box) : QRect();
  }
  // The menu a bar item opened is named after the item (QtMenus.cpp).
  QWidget* OpenMenu() const {
    auto* bar = m_peer ? dynamic_cast<TTBXToolbar*>(m_peer->Control()) : nullptr;
    if (!bar || !QApplication::activePopupWidget()) return nullptr;
    const TAccessibleInfo info = Info();
    if (info.componentName.empty() || !(info.states & asHasPopup)) return nullptr;
    const QString name = ToQt(info.componentName);
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* menu = qobject_cast<QMenu*>(window); menu && menu->isVisible() && menu->objectName() == name)
        return menu;
    return nullptr;
  }
  ControlAccessible* m_owner;
  QPointer<ControlPeer> m_peer;
  TPartKey m_key;
};

// A control's widget: the control's description, its child widgets in reading order and
// then its own parts (the parts that no part holds).
class ControlAccessible final : public QAccessibleWidget, public TextAccess, public TableAccess {
 public:
  explicit ControlAccessible(ControlPeer& peer) : QAccessibleWidget(&peer), m_peer(&peer) {}
  ~ControlAccessible() override {
    for (const auto& [key, id] : m_partIds) QAccessible::deleteAccessibleInterface(id);
  }

  bool isValid() const override { return QAccessibleWidget::isValid() && Control(); }
  QAccessible::Role role() const override {
    return Control() ? QtRole(DescribeControl(*Control()).role) : QAccessible::NoRole;
  }
  QString text(QAccessible::Text t) const override {
    if (!Control()) return {};
    const TAccessibleInfo info = DescribeControl(*Control());
    switch (t) {
      case QAccessible::Name: return ToQt(info.name);
      case QAccessible::Value: return ToQt(info.value);
      case QAccessible::Description: return info.description.empty() ? ToQt(Control()->Hint()) : ToQt(info.description);
      default: return QAccessibleWidget::text(t);
    }
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (Control()) AddStates(state, DescribeControl(*Control()).states);
    return state;
  }

  int childCount() const override {
    IAccessibleParts* parts = Parts();
    return static_cast<int>(Widgets().size()) + (parts ? parts->ChildPartCount(-1) : 0);
  }
  QAccessibleInterface* child(int index) const override {
    const auto widgets = Widgets();
    if (index < 0) return nullptr;
    if (index < static_cast<int>(widgets.size())) return QAccessible::queryAccessibleInterface(widgets[index]);
    IAccessibleParts* parts = Parts();
    return parts ? Part(parts->ChildPart(-1, index - static_cast<int>(widgets.size()))) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    const auto widgets = Widgets();
    if (QObject* object = child->object()) {
      auto at = std::find(widgets.begin(), widgets.end(), object);
      return at == widgets.end() ? -1 : static_cast<int>(at - widgets.begin());
    }
    const int index = OwnPartIndex(child);
    IAccessibleParts* parts = Parts();
    if (index < 0 || parts->ParentPart(index) >= 0) return -1;
    const int position = ChildPosition(-1, index);
    return position < 0 ? -1 : static_cast<int>(widgets.size()) + position;
  }
  QAccessibleInterface* focusChild() const override {
    IAccessibleParts* parts = Parts();
    auto* windowed = dynamic_cast<TWinControl*>(Control());
    if (parts && windowed && windowed->Focused()) {
      const int focused = parts->FocusedPart();
      if (focused >= 0 && focused < parts->PartCount()) return Part(focused);
    }
    return QAccessibleWidget::focusChild();
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i)
      if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
    return nullptr;
  }

  // An edit's or a combo box's text (its choice); an editable control's (IAccessibleEditable)
  // also edited.
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface && Control())
      if (const TAccessibleRole role = DescribeControl(*Control()).role; role == arEdit || role == arComboBox)
        return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface && Editable())
      return static_cast<QAccessibleEditableTextInterface*>(this);
    int rows = 0, columns = 0;
    if (t == QAccessible::TableInterface && Size(rows, columns)) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  // A grid's parts as a table.
  QList<QAccessibleInterface*> ColumnHeaders(int column) const override {
    IAccessibleParts* parts = Parts();
    QAccessibleInterface* header = parts ? Part(parts->HeaderPart(column)) : nullptr;
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
  }
  QStringList actionNames() const override {
    if (!Control()) return {};
    const TAccessibleInfo info = DescribeControl(*Control());
    return ActionNames(info.actions, info.states);
  }
  void doAction(const QString& name) override {
    if (TControl* control = Control()) DoControlAction(*control, ActionByName(name));
  }

  using TextAccess::text;

  // The interface of a part, made the first time it is asked for and kept by the part's
  // key, so that it follows the part.
  QAccessibleInterface* Part(int index) const {
    IAccessibleParts* parts = Parts();
    if (!parts || index < 0 || !m_peer || index >= parts->PartCount()) return nullptr;
    const TPartKey key = parts->PartKey(index);
    if (!key) return nullptr;
    auto [at, made] = m_partIds.try_emplace(key, 0);
    if (made)
      at->second = QAccessible::registerAccessibleInterface(
          new PartAccessible(*const_cast<ControlAccessible*>(this), *m_peer, key));
    return QAccessible::accessibleInterface(at->second);
  }
  // The index of the part an interface of this control stands for (-1: none of its parts).
  int OwnPartIndex(const QAccessibleInterface* child) const {
    const auto* part = dynamic_cast<const PartAccessible*>(child);
    IAccessibleParts* parts = Parts();
    auto known = part ? m_partIds.find(part->Key()) : m_partIds.end();
    if (!parts || known == m_partIds.end() || QAccessible::accessibleInterface(known->second) != child) return -1;
    return parts->PartIndex(part->Key());
  }
  // Where the part at `index` comes among the parts `parent` holds (-1: not there).
  int ChildPosition(int parent, int index) const {
    IAccessibleParts* parts = Parts();
    const int count = parts ? parts->ChildPartCount(parent) : 0;
    for (int n = 0; n < count; ++n)
      if (parts->ChildPart(parent, n) == index) return n;
    return -1;
  }
  // The part at `index` is made a new object: the interface that stood for it goes (a client
  // holding it finds it invalid), and the next question makes another.
  void RenewPart(int index) {
    IAccessibleParts* parts = Parts();
    const TPartKey key = parts && index >= 0 && index < parts->PartCount() ? parts->PartKey(index) : TPartKey{};
    const auto at = key ? m_partIds.find(key) : m_partIds.end();
    if (at == m_partIds.end()) return;
    QAccessible::deleteAccessibleInterface(at->second);
    m_partIds.erase(at);
  }
  // The parts changed: the interfaces of parts that are gone go too (a client holding one
  // finds it invalid); the others stay with their parts.
  void DropGoneParts() {
    IAccessibleParts* parts = Parts();
    for (auto at = m_partIds.begin(); at != m_partIds.end();) {
      if (parts && parts->PartIndex(at->first) >= 0) {
        ++at;
        continue;
      }
      QAccessible::deleteAccessibleInterface(at->second);
      at = m_partIds.erase(at);
    }
  }
  int WidgetCount() const { return static_cast<int>(Widgets().size()); }
  IAccessibleParts* Parts() const {
    TControl* control = Control();
    if (!control) return nullptr;
    // A reader asks many questions of each part: the control's own description is looked
    // for once.
    if (m_castFor != control) {
      m_castFor = control;
      m_own = dynamic_cast<IAccessibleControl*>(control);
    }
    if (m_own)
      if (IAccessibleParts* parts = m_own->AccessibleParts()) return parts;
    if (!m_libraryParts) m_libraryParts = MakeParts(*control);
    return m_libraryParts.get();
  }

 private:
  TControl* Control() const { return m_peer ? m_peer->Control() : nullptr; }
  bool Size(int& rows, int& columns) const override {
    IAccessibleParts* parts = Parts();
    return parts && parts->TableSize(rows, columns);
  }
  QAccessibleInterface* Cell(int row, int column) const override {
    IAccessibleParts* parts = Parts();
    return parts ? Part(parts->CellPart(row, column)) : nullptr;
  }
  QAccessibleInterface* SelectedCell() const override {
    IAccessibleParts* parts = Parts();
    const int focused = parts ? parts->FocusedPart() : -1;
    return focused >= 0 ? Part(focused) : nullptr;
  }
  IAccessibleEditable* Editable() const { return dynamic_cast<IAccessibleEditable*>(Control()); }
  TAccessibleText Now() const override {
    if (IAccessibleEditable* editable = Editable()) return editable->AccessibleText();
    TAccessibleText now;
    if (Control()) now.text = DescribeControl(*Control()).value;
    return now;
  }
  void Edit(int start, int end, const std::u16string& text) override {
    if (IAccessibleEditable* editable = Editable()) {
      const auto [from, to] = Clamped(start, end, static_cast<int>(editable->AccessibleText().text.size()));
      editable->EditAccessibleText(from, to, text);
    }
  }
  void Select(int anchor, int caret) override {
    if (IAccessibleEditable* editable = Editable()) {
      const int length = static_cast<int>(editable->AccessibleText().text.size());
      editable->SelectAccessibleText(std::clamp(anchor, 0, length), std::clamp(caret, 0, length));
    }
  }
  // The shown child widgets (windows aside), in reading order: by lines from the top, each
  // line from the left; a widget starts a new line when it begins below the bottom of the
  // first widget of the line.
  std::vector<QWidget*> Widgets() const {
    std::vector<QWidget*> widgets;
    if (!m_peer) return widgets;
    for (QObject* object : m_peer->children())
      if (object->isWidgetType()) {
        auto* w = static_cast<QWidget*>(object);
        if (!w->isWindow() && w->isVisible()) widgets.push_back(w);
      }
    std::stable_sort(widgets.begin(), widgets.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    for (size_t start = 0; start < widgets.size();) {
      size_t end = start + 1;
      const int bottom = widgets[start]->geometry().bottom();
      while (end < widgets.size() && widgets[end]->y() < bottom) ++end;
      std::stable_sort(widgets.begin() + start, widgets.begin() + end,
                       [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
      start = end;
    }
    return widgets;
  }

  QPointer<ControlPeer> m_peer;
  mutable std::unordered_map<TPartKey, QAccessible::Id> m_partIds;
  mutable std::unique_ptr<IAccessibleParts> m_libraryParts;
  mutable const TControl* m_castFor = nullptr;
  mutable IAccessibleControl* m_own = nullptr;
};

ControlAccessible* PartAccessible::Owner() const { return m_peer ? m_owner : nullptr; }

IAccessibleParts* PartAccessible::Parts() const {
  ControlAccessible* owner = Owner();
  return owner ? owner->Parts() : nullptr;
}

QAccessibleInterface* PartAccessible::parent() const {
  ControlAccessible* owner = Owner();
  IAccessibleParts* parts = owner ? owner->Parts() : nullptr;
  const int index = Index();
  const int holder = parts && index >= 0 ? parts->ParentPart(index) : -1;
  if (holder >= 0) return owner->Part(holder);
  return owner;
}

QAccessibleInterface* PartAccessible::child(int n) const {
  if (QWidget* menu = OpenMenu()) return n == 0 ? QAccessible::queryAccessibleInterface(menu) : nullptr;
  ControlAccessible* owner = Owner();
  IAccessibleParts* parts = owner ? owner->Parts() : nullptr;
  const int index = Index();
  return parts && index >= 0 ? owner->Part(parts->ChildPart(index, n)) : nullptr;
}

int PartAccessible::indexOfChild(const QAccessibleInterface* child) const {
  if (!child) return -1;
  if (QWidget* menu = OpenMenu()) return child->object() == menu ? 0 : -1;
  ControlAccessible* owner = Owner();
  const int index = Index();
  const int part = owner && index >= 0 ? owner->OwnPartIndex(child) : -1;
  if (part < 0 || owner->Parts()->ParentPart(part) != index) return -1;
  return owner->ChildPosition(index, part);
}

QAccessibleInterface* PartAccessible::table() const {
  const int table = TablePartOf(Index());
  ControlAccessible* owner = Owner();
  if (table >= 0 && owner) return owner->Part(table);
  return owner;
}

QAccessibleInterface* PartAccessible::Cell(int row, int column) const {
  ControlAccessible* owner = Owner();
  IAccessibleParts* parts = owner ? owner->Parts() : nullptr;
  return parts && row >= 0 ? owner->Part(parts->PartTableCell(Index(), row + HeadRows(Index()), column)) : nullptr;
}

int PartAccessible::HeadRows(int table) const {
  IAccessibleParts* parts = Parts();
  int rows = 0, columns = 0;
  if (!parts || table < 0 || !parts->PartTableSize(table, rows, columns)) return 0;
  int head = 0;
  for (; head < rows; ++head) {
    bool headers = columns > 0;
    for (int column = 0; column < columns && headers; ++column) {
      const int cell = parts->PartTableCell(table, head, column);
      headers = cell >= 0 && parts->Part(cell).role == arColumnHeader;
    }
    if (!headers) break;
  }
  return head;
}

QList<QAccessibleInterface*> PartAccessible::HeadersIn(int table, int row, int column, THeads heads) const {
  QList<QAccessibleInterface*> headers;
  ControlAccessible* owner = Owner();
  IAccessibleParts* parts = owner ? owner->Parts() : nullptr;
  int rows = 0, columns = 0;
  if (!parts || table < 0 || !parts->PartTableSize(table, rows, columns)) return headers;
  const bool ofColumn = heads == THeads::kOfColumn;
  for (int at = 0; at < (ofColumn ? std::min(row, rows) : std::min(column, columns)); ++at) {
    const int cell = ofColumn ? parts->PartTableCell(table, at, column) : parts->PartTableCell(table, row, at);
    if (cell >= 0 && parts->Part(cell).role == (ofColumn ? arColumnHeader : arRowHeader))
      if (QAccessibleInterface* header = owner->Part(cell); header && !headers.contains(header)) headers << header;
  }
  return headers;
}

// A grid's cell is headed by its grid's header; a page table's by the header cells above it.
QList<QAccessibleInterface*> PartAccessible::columnHeaderCells() const {
  int row = -1, column = -1;
  IAccessibleParts* parts = Parts();
  if (!parts || !parts->CellOf(Index(), row, column)) return {};
  if (const int table = TablePartOf(Index()); table >= 0) return HeadersIn(table, row, column, THeads::kOfColumn);
  ControlAccessible* owner = Owner();
  return owner ? owner->ColumnHeaders(column) : QList<QAccessibleInterface*>{};
}

QList<QAccessibleInterface*> PartAccessible::rowHeaderCells() const {
  int row = -1, column = -1;
  IAccessibleParts* parts = Parts();
  if (!parts || !parts->CellOf(Index(), row, column)) return {};
  const int table = TablePartOf(Index());
  return table >= 0 ? HeadersIn(table, row, column, THeads::kOfRow) : QList<QAccessibleInterface*>{};
}

// An action that opens a menu (a bar item's) answers at once and opens it after: the menu's
// own loop would hold the client's call until it closes.
void PartAccessible::doAction(const QString& name) {
  const TAccessibleAction action = ActionByName(name);
  if (!(Info().states & asHasPopup)) {
    if (IAccessibleParts* parts = Parts(); parts && Index() >= 0) parts->DoPartAction(Index(), action);
    return;
  }
  QPointer<ControlPeer> peer = m_peer;
  const TPartKey key = m_key;
  QTimer::singleShot(0, qApp, [peer, key, action] {
    auto* owner = peer ? dynamic_cast<ControlAccessible*>(QAccessible::queryAccessibleInterface(peer.data())) : nullptr;
    IAccessibleParts* parts = owner ? owner->Parts() : nullptr;
    if (const int index = parts ? parts->PartIndex(key) : -1; index >= 0) parts->DoPartAction(index, action);
  });
}

// An entry of a menu (a QAction a menu shows, QtMenus.cpp): named by its text without the
// shortcut the text carries after a tab, which is given as the key binding of its action.
class MenuEntryAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  MenuEntryAccessible(QMenu& menu, QAction& action) : m_menu(&menu), m_action(&action) {}

  bool isValid() const override { return m_menu && m_action; }
  QObject* object() const override { return m_action; }
  QWindow* window() const override { return m_menu ? m_menu->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return m_menu ? QAccessible::queryAccessibleInterface(m_menu.data()) : nullptr;
  }
  QAccessibleInterface* child(int index) const override {
    QMenu* sub = Submenu();
    return index == 0 && sub ? QAccessible::queryAccessibleInterface(sub) : nullptr;
  }
  int childCount() const override { return Submenu() ? 1 : 0; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && Submenu() && child->object() == Submenu() ? 0 : -1;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (!m_action) return {};
    const QString shown = m_action->text();
    const qsizetype tab = shown.indexOf(u'\t');
    switch (t) {
      case QAccessible::Name: return ToQt(PlainCaption(shown.left(tab < 0 ? shown.size() : tab).toStdU16String()));
      case QAccessible::Accelerator: return tab < 0 ? QString() : shown.mid(tab + 1);
      default: return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!m_menu || !m_action) return {};
    const QRect r = m_menu->actionGeometry(m_action);
    return QRect(m_menu->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override {
    return m_action && m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!m_menu || !m_action) return state;
    state.focusable = state.selectable = true;
    if (!m_action->isEnabled()) state.disabled = true;
    if (m_action->isCheckable()) state.checkable = true;
    if (m_action->isChecked()) state.checked = true;
    if (Submenu()) state.hasPopup = true;
    if (m_menu->activeAction() == m_action) state.focused = state.selected = true;
    if (!m_menu->isVisible() || !m_action->isVisible()) state.invisible = true;
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  QStringList actionNames() const override {
    if (!m_action || m_action->isSeparator() || !m_action->isEnabled()) return {};
    return {Submenu() ? showMenuAction() : pressAction()};
  }
  // Chooses the entry as a click does, after the client's call has its answer: what the entry
  // does (a dialog) would hold it. A submenu's entry opens the submenu.
  void doAction(const QString& name) override {
    if (!m_menu || !m_action || !actionNames().contains(name)) return;
    if (Submenu()) {
      m_menu->setActiveAction(m_action);
      return;
    }
    QTimer::singleShot(0, m_menu, [menu = m_menu, action = m_action] {
      if (!menu || !action || !action->isEnabled()) return;
      action->trigger();
      QWidget* root = menu;
      while (qobject_cast<QMenu*>(root->parentWidget())) root = root->parentWidget();
      root->close();
    });
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    const QString keys = text(QAccessible::Accelerator);
    return keys.isEmpty() || !actionNames().contains(name) ? QStringList{} : QStringList{keys};
  }

 private:
  QMenu* Submenu() const { return m_action ? m_action->menu<QMenu*>() : nullptr; }
  QPointer<QMenu> m_menu;
  QPointer<QAction> m_action;
};

// The menu that shows an action as one of its entries (not the submenu the action opens).
QMenu* MenuShowing(QAction& action) {
  for (QObject* holder : action.associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(holder); menu && menu != action.menu<QMenu*>()) return menu;
  return nullptr;
}

QAccessibleInterface* ControlFactory(const QString& /*className*/, QObject* object) {
  if (auto* action = qobject_cast<QAction*>(object); action && !qobject_cast<QWidgetAction*>(action))
    if (QMenu* menu = MenuShowing(*action)) return new MenuEntryAccessible(*menu, *action);
  auto* peer = dynamic_cast<ControlPeer*>(object);
  return peer && peer->Control() ? new ControlAccessible(*peer) : nullptr;
}

}  // namespace

namespace {
// How many times the focus on a part was told.
unsigned& PartFocusesTold() {
  static unsigned told = 0;
  return told;
}
}  // namespace

// Qt tells a client of the widget that took the focus as the focus change ends, after the
// widget's own focus-in; the part is told from the event loop, after that.
void TellFocusedPartAfterFocusIn(ControlPeer& peer) {
  if (!AccessibilityActive()) return;
  PostTask([widget = QPointer<ControlPeer>(&peer), told = PartFocusesTold()] {
    auto* control = widget ? dynamic_cast<TWinControl*>(widget->Control()) : nullptr;
    if (!control || !control->Focused() || PartFocusesTold() != told) return;
    auto* owner = dynamic_cast<ControlAccessible*>(QAccessible::queryAccessibleInterface(widget.data()));
    IAccessibleParts* parts = owner ? owner->Parts() : nullptr;
    if (parts && parts->FocusedPart() >= 0) NotifyAccessible(*control, aeFocus);
  });
}

namespace {

// A popup menu takes the keyboard from its window and gives it back as it closes; Qt tells a
// client of the window's activation at each of those focus changes, and a reader says the
// window's title after the menu's first entry. The user never left the window: the focus
// going to a popup, and the next that comes back to the window it left, are kept from the
// window. Once the program has stayed inactive a while, the user went elsewhere, and coming
// back is an activation again.
class PopupFocusWatch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::ApplicationStateChange && watched == qApp) {
      if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        QTimer::singleShot(kElsewhereMs, this, [this] {
          if (QGuiApplication::applicationState() != Qt::ApplicationActive) m_left = nullptr;
        });
      return false;
    }
    if ((e->type() != QEvent::FocusOut && e->type() != QEvent::FocusIn) || !watched->isWindowType()) return false;
    auto* window = static_cast<QWindow*>(watched);
    if (window->type() == Qt::Popup) return false;
    if (e->type() == QEvent::FocusOut) {
      if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) return false;
      m_left = window;
      return true;
    }
    const bool back = m_left && window == m_left;
    m_left = nullptr;
    return back;
  }

 private:
  static constexpr int kElsewhereMs = 300;  // longer than the gap between a popup and its window
  QPointer<QWindow> m_left;                 // the window whose keyboard a popup took
};

}  // namespace

void InstallAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(&ControlFactory);
  // The application owns the watch, so that it goes with the application.
  qApp->installEventFilter(new PopupFocusWatch(qApp));
}

}  // namespace vcl::peer

namespace vcl {

namespace {
TAccessibleEventSink& EventSink() {
  static TAccessibleEventSink sink;
  return sink;
}
}  // namespace

void SetAccessibleEventSinkForTesting(TAccessibleEventSink sink) { EventSink() = std::move(sink); }

bool AccessibilityActive() { return QAccessible::isActive() || EventSink(); }

void NotifyAccessible(TControl& control, TAccessibleEvent event, int part) {
  if (!AccessibilityActive() || !control.Peer()) return;
  auto* owner = dynamic_cast<peer::ControlAccessible*>(QAccessible::queryAccessibleInterface(control.Peer()));
  if (!owner) return;
  // The focus moving inside a control that has it is the focus on its part.
  if (event == aeFocus && part < 0)
    if (auto* windowed = dynamic_cast<TWinControl*>(&control); windowed && windowed->Focused())
      if (IAccessibleParts* parts = owner->Parts()) part = parts->FocusedPart();
  if (EventSink()) EventSink()(control, event, part);
  if (event == aeFocus && part >= 0) ++peer::PartFocusesTold();
  // A moved part comes back as a new object: its old interface goes.
  if (event == aeMovedFocus && part >= 0) owner->RenewPart(part);
  QAccessibleInterface* target = part >= 0 ? owner->Part(part) : owner;
  if (!target) return;
  switch (event) {
    case aeFocus: {
      QAccessibleEvent e(target, QAccessible::Focus);
      QAccessible::updateAccessibility(&e);
      break;
    }
    case aeValueChanged: {
      QAccessibleValueChangeEvent e(target, target->text(QAccessible::Value));
      QAccessible::updateAccessibility(&e);
      break;
    }
    case aeStateChanged: {
      QAccessible::State changed;
      changed.checked = changed.selected = changed.expanded = changed.collapsed = changed.disabled = true;
      QAccessibleStateChangeEvent e(target, changed);
      QAccessible::updateAccessibility(&e);
      break;
    }
    case aeNameChanged: {
      QAccessibleEvent e(target, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&e);
      break;
    }
    case aeMovedFocus: {
      QAccessibleEvent moved(target, QAccessible::LocationChanged);
      QAccessible::updateAccessibility(&moved);
      QAccessibleEvent e(target, QAccessible::Focus);
      QAccessible::updateAccessibility(&e);
      break;
    }
    case aeChildrenChanged: {
      owner->DropGoneParts();
      QAccessibleEvent e(target, QAccessible::ObjectReorder);
      QAccessible::updateAccessibility(&e);
      break;
    }
    case aeAlert: {
      QAccessibleEvent e(target, QAccessible::Alert);
      QAccessible::updateAccessibility(&e);
      break;
    }
    case aeTextRemoved:
    case aeTextInserted:
    case aeTextCaretMoved: break;  // told with their text (TAccessibleTextFollower)
  }
}

void TAccessibleTextFollower::Follow(TControl& control, int part, TPartKey key, const TAccessibleText& now) {
  const bool same = m_known && m_key == key;
  const TAccessibleText last = std::move(m_last);
  m_known = true;
  m_key = key;
  m_last = now;
  if (!same || !AccessibilityActive() || !control.Peer() || last == now) return;
  auto* owner = dynamic_cast<peer::ControlAccessible*>(QAccessible::queryAccessibleInterface(control.Peer()));
  QAccessibleInterface* target = !owner ? nullptr : part >= 0 ? owner->Part(part) : owner;
  if (!target || !target->textInterface()) return;
  // What changed: the units between the common start and the common end.
  size_t from = 0;
  while (from < last.text.size() && from < now.text.size() && last.text[from] == now.text[from]) ++from;
  size_t lastEnd = last.text.size(), nowEnd = now.text.size();
  while (lastEnd > from && nowEnd > from && last.text[lastEnd - 1] == now.text[nowEnd - 1]) --lastEnd, --nowEnd;
  const int position = static_cast<int>(from);
  if (lastEnd > from) {
    if (EventSink()) EventSink()(control, aeTextRemoved, part);
    QAccessibleTextRemoveEvent e(target, position, QString::fromStdU16String(last.text.substr(from, lastEnd - from)));
    QAccessible::updateAccessibility(&e);
  }
  if (nowEnd > from) {
    if (EventSink()) EventSink()(control, aeTextInserted, part);
    QAccessibleTextInsertEvent e(target, position, QString::fromStdU16String(now.text.substr(from, nowEnd - from)));
    QAccessible::updateAccessibility(&e);
  }
  if (now.caret != last.caret || last.text != now.text) {
    if (EventSink()) EventSink()(control, aeTextCaretMoved, part);
    QAccessibleTextCursorEvent e(target, now.caret);
    QAccessible::updateAccessibility(&e);
  }
}

}  // namespace vcl
