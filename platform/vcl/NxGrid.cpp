// The grid of typed columns: the model (columns, rows, cells, selection, the input row,
// sorting), its in-place editors and its drawing through the canvas.

#include "platform/vcl/NxGrid.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>
#include <utility>

#include "platform/base/AutoReset.h"
#include "platform/base/Collator.h"
#include "platform/base/DateTime.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/PeerApi.h"
#include "platform/vcl/ScrollBars.h"
#include "platform/vcl/Themes.h"

namespace vcl {

namespace {
constexpr int kCellPadding = 3;
// How close to a header edge (units) a press starts resizing the column.
constexpr int kEdgeGrip = 3;

// The text without surrounding blanks, as ASCII (other characters become '?', which no
// number holds).
std::string Ascii(std::u16string_view text) {
  std::size_t a = 0, b = text.size();
  while (a < b && (text[a] == u' ' || text[a] == u'\t')) ++a;
  while (b > a && (text[b - 1] == u' ' || text[b - 1] == u'\t')) --b;
  std::string s;
  for (char16_t c : text.substr(a, b - a)) s.push_back(c < 128 ? static_cast<char>(c) : '?');
  return s;
}

bool ParseNumber(std::u16string_view text, double& value) {
  std::string s = Ascii(text);
  if (s.empty()) return false;
  const char* first = s.data();
  if (*first == '+') ++first;
  auto [end, ec] = std::from_chars(first, s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size();
}

// A cell's date as an automation date, 0 for none.
double CellDate(const TCell& cell) {
  if (cell.Empty()) return 0;
  DATE d = 0;
  if (platform::VarDateFromStr(cell.AsString(), LOCALE_USER_DEFAULT, 0, &d) != S_OK) return 0;
  return d;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Cells

int TCell::AsInteger() const {
  double d = 0;
  if (!ParseNumber(m_text, d) || !std::isfinite(d)) return 0;
  return static_cast<int>(std::clamp(std::trunc(d), -2147483648.0, 2147483647.0));
}

void TCell::SetAsInteger(int value) {
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  m_text.assign(buf, end);
}

double TCell::AsFloat() const {
  double d = 0;
  return ParseNumber(m_text, d) ? d : 0;
}

void TCell::SetAsFloat(double value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  m_text.assign(buf, end);
}

bool TCell::AsBoolean() const {
  if (platform::StrCmpI(m_text, u"True") == 0) return true;
  double d = 0;
  return ParseNumber(m_text, d) && d != 0;
}

void TCell::SetAsBoolean(bool value) { m_text = value ? u"True" : u"False"; }

// ---------------------------------------------------------------------------------------
// Columns

void TNxColumnHeader::SetCaption(std::u16string_view caption) {
  m_caption = caption;
  if (m_grid) m_grid->Redraw();
}

void TNxColumnHeader::SetAlignment(TAlignment a) {
  m_alignment = a;
  if (m_grid) m_grid->Redraw();
}

TNxCustomColumn::TNxCustomColumn(TComponent* AOwner) : TComponent(AOwner) {
  m_font.OnChange = [this](TObject*) { Changed(); };
}

TNxCustomColumn::~TNxCustomColumn() {
  m_font.OnChange = {};
  if (m_grid) m_grid->m_columns.Remove(this);
}

int TNxCustomColumn::Index() const {
  if (!m_grid) return -1;
  const auto& items = m_grid->m_columns.m_items;
  return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

int TNxCustomColumn::Position() const {
  if (!m_grid) return -1;
  const auto& p = m_grid->m_columns.m_positions;
  return static_cast<int>(std::find(p.begin(), p.end(), this) - p.begin());
}

void TNxCustomColumn::SetPosition(int position) {
  if (!m_grid) return;
  auto& p = m_grid->m_columns.m_positions;
  int from = Position();
  int to = std::clamp(position, 0, static_cast<int>(p.size()) - 1);
  if (from == to) return;
  p.erase(p.begin() + from);
  p.insert(p.begin() + to, this);
  if (m_grid->OnColumnMove) m_grid->OnColumnMove(m_grid, Index());
  Changed();
}

void TNxCustomColumn::SetWidth(int width) {
  m_width = std::clamp(width, 0, kNxMaxColumnWidth);
  Changed();
}

void TNxCustomColumn::SetVisible(bool visible) {
  if (m_visible == visible) return;
  m_visible = visible;
  if (m_grid && !visible && m_grid->m_editCol == Index()) m_grid->EndEditing();
  Changed();
}

void TNxCustomColumn::SetColor(TColor color) {
  m_color = color;
  Changed();
}

void TNxCustomColumn::SetDefaultValue(std::u16string_view value) {
  if (m_inputValue == m_defaultValue) m_inputValue = value;
  m_defaultValue = value;
  Changed();
}

void TNxCustomColumn::SetInputValue(std::u16string_view value) {
  m_inputValue = value;
  Changed();
}

void TNxCustomColumn::SetSortKind(TNxSortKind kind) {
  m_sortKind = kind;
  if (m_sorted && m_grid) m_grid->ApplySort();
}

void TNxCustomColumn::SetSorted(bool sorted) {
  if (sorted && m_grid)
    for (TNxCustomColumn* c : m_grid->m_columns.m_items) c->m_sorted = false;
  m_sorted = sorted;
  if (sorted && m_grid) m_grid->ApplySort();
  Changed();
}

void TNxCustomColumn::DrawContent(TCanvas& canvas, const TRect& r, const TCell& cell, bool) const {
  DrawText(canvas, r, DisplayText(cell));
}

void TNxCustomColumn::DrawText(TCanvas& canvas, const TRect& r, std::u16string_view text) const {
  if (text.empty()) return;
  int w = canvas.TextWidth(text);
  int x = m_header.Alignment() == taLeftJustify ? r.Left + kCellPadding
          : m_header.Alignment() == taCenter    ? (r.Left + r.Right - w) / 2
                                                : r.Right - w - kCellPadding;
  int y = r.Top + std::max(0, (r.Height() - canvas.TextHeight(text)) / 2);
  canvas.TextRect(r, x, y, text);
}

void TNxCustomColumn::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
}

void TNxCustomColumn::Changed() {
  if (m_grid) m_grid->Redraw();
}

TNxNumberColumn::TNxNumberColumn(TComponent* AOwner) : TNxCustomColumn(AOwner) {
  SetSortType(stNumeric);
  Header().SetAlignment(taRightJustify);
}

TNxComboBoxColumn::TNxComboBoxColumn(TComponent* AOwner)
    : TNxCustomColumn(AOwner), m_items(std::make_unique<TStringList>()) {}

TNxComboBoxColumn::~TNxComboBoxColumn() = default;

TNxDateColumn::TNxDateColumn(TComponent* AOwner) : TNxCustomColumn(AOwner) { SetSortType(stDate); }

std::u16string TNxDateColumn::DisplayText(const TCell& cell) const {
  if (m_hideWhenEmpty && CellDate(cell) == 0) return {};
  return cell.AsString();
}

void TNxDateColumn::DrawContent(TCanvas& canvas, const TRect& r, const TCell& cell, bool) const {
  const bool empty = m_hideWhenEmpty && CellDate(cell) == 0;
  DrawText(canvas, r, empty ? m_emptyCaption : cell.AsString());
}

TNxImageColumn::TNxImageColumn(TComponent* AOwner) : TNxCustomColumn(AOwner) {
  SetOptions(coCanClick);
  SetWidth(20);
}

TNxImageColumn::~TNxImageColumn() { SetImages(nullptr); }

void TNxImageColumn::SetImages(TCustomImageList* images) {
  if (m_images) m_images->RemoveFreeNotification(this);
  m_images = images;
  if (images) images->FreeNotification(this);
  Changed();
}

void TNxImageColumn::Notification(TComponent* AComponent, TOperation Operation) {
  TNxCustomColumn::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == m_images) m_images = nullptr;
}

void TNxImageColumn::DrawContent(TCanvas& canvas, const TRect& r, const TCell& cell, bool enabled) const {
  if (!m_images || cell.Empty()) return;
  int x = r.Left + std::max(0, (r.Width() - m_images->Width()) / 2);
  int y = r.Top + std::max(0, (r.Height() - m_images->Height()) / 2);
  m_images->Draw(canvas, x, y, cell.AsInteger(), enabled);
}

TNxCheckBoxColumn::TNxCheckBoxColumn(TComponent* AOwner) : TNxCustomColumn(AOwner) {
  SetSortType(stBoolean);
  SetWidth(20);
}

void TNxCheckBoxColumn::DrawContent(TCanvas& canvas, const TRect& r, const TCell& cell, bool enabled) const {
  constexpr int kBox = 13;
  int x = r.Left + std::max(0, (r.Width() - kBox) / 2), y = r.Top + std::max(0, (r.Height() - kBox) / 2);
  TColor text = canvas.Font().Color();
  canvas.Brush().SetColor(clWindow);
  canvas.Pen().SetColor(enabled ? clBtnShadow : clGrayText);
  canvas.Rectangle(x, y, x + kBox, y + kBox);
  if (cell.AsBoolean()) {
    canvas.Pen().SetColor(enabled ? clWindowText : clGrayText);
    const TPoint mark[] = {{x + 3, y + 6}, {x + 5, y + 9}, {x + 10, y + 3}};
    canvas.Polyline(mark);
  }
  canvas.Font().SetColor(text);
}

TNxCustomColumn* TNxColumns::Item(int index) const {
  if (index < 0 || index >= Count()) throw EListError(u"Column index out of bounds");
  return m_items[index];
}

TNxCustomColumn* TNxColumns::AddColumn(TNxCustomColumn* column) {
  if (column->m_grid) column->m_grid->m_columns.Remove(column);
  if (column->Owner() != &m_grid) {
    if (column->Owner()) column->Owner()->RemoveComponent(column);
    m_grid.InsertComponent(column);
  }
  column->m_grid = &m_grid;
  column->m_header.m_grid = &m_grid;
  m_items.push_back(column);
  m_positions.push_back(column);
  column->m_inputValue = column->m_defaultValue;
  m_grid.ColumnAdded(column);
  return column;
}

void TNxColumns::Delete(int index) { delete Item(index); }

void TNxColumns::Clear() {
  while (!m_items.empty()) delete m_items.back();
}

TNxCustomColumn* TNxColumns::AtPosition(int position) const {
  if (position < 0 || position >= Count()) throw EListError(u"Column position out of bounds");
  return m_positions[position];
}

void TNxColumns::Remove(TNxCustomColumn* column) {
  auto it = std::find(m_items.begin(), m_items.end(), column);
  if (it == m_items.end()) return;
  int index = static_cast<int>(it - m_items.begin());
  m_grid.ColumnGoing(column, index);
  m_items.erase(it);
  std::erase(m_positions, column);
  column->m_grid = nullptr;
  column->m_header.m_grid = nullptr;
}

// ---------------------------------------------------------------------------------------
// The in-place editors: an edit, a combo box or a date edit with the pop-up calendar,
// each passing its keys through the grid's key filters first.

class TNextGrid::Editor {
 public:
  virtual ~Editor() = default;
  virtual TWinControl& Control() = 0;
  virtual std::u16string Text() const = 0;
  virtual void SetText(std::u16string_view text, bool caretAtEnd) = 0;
  // True while a handler of the editor's own runs (its button's click): the grid then
  // defers freeing it.
  virtual bool Busy() const { return false; }
  virtual void Hide() { Control().SetVisible(false); }
  // Opens the editor's list or calendar (nothing for a plain text).
  virtual void DropDown() {}
};

namespace {

template <class Base>
class FilteredEditor : public Base, public IAccessibleControl {
 public:
  explicit FilteredEditor(TNextGrid& grid) : Base(nullptr), m_grid(grid) {}
  // A reader names the editor by the column it edits.
  void DescribeAccessible(TAccessibleInfo& info) const override {
    const int col = m_grid.EditingColumn();
    if (col >= 0 && col < m_grid.Columns().Count()) info.name = PlainCaption(m_grid.Columns()[col]->Header().Caption());
  }
  void KeyDown(WORD& Key, TShiftState Shift) override {
    m_keyUsed = false;
    if (m_grid.OnCellEditorKeyDown) m_grid.OnCellEditorKeyDown(&m_grid, Key, Shift);
    if (Key == 0) return;
    // Enter and Escape close an open list first, as they do in a dialog.
    if constexpr (std::is_base_of_v<TCustomComboBox, Base>)
      if (this->DroppedDown() && (Key == VK_RETURN || Key == VK_ESCAPE)) return Base::KeyDown(Key, Shift);
    // The grid may close the editor: nothing of this object is used after it.
    if (Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_TAB) {
      TNextGrid& grid = m_grid;
      grid.EditorKeyDown(Key, Shift);
      return;
    }
    const WORD pressed = Key;
    Base::KeyDown(Key, Shift);
    m_keyUsed = pressed != 0 && Key == 0;
  }
  void KeyPress(char16_t& Key) override {
    // The control character of a key the editor used at its press (Ctrl+V pasted, Ctrl+C
    // copied) is no second command for the key filter.
    if (std::exchange(m_keyUsed, false) && Key < u' ') return;
    if (m_grid.OnCellEditorKeyPress) m_grid.OnCellEditorKeyPress(&m_grid, Key);
    if (Key == 0 || Key == u'\r' || Key == u'\x1b' || Key == u'\t') return;
    Base::KeyPress(Key);
  }
  // Ctrl+Tab is no key of the editor's: it leaves the grid (see TNextGrid::EditorKeyDown).
  bool WantsKey(WORD key, TShiftState shift) const override {
    return key == VK_RETURN || key == VK_ESCAPE || (key == VK_TAB && !(shift & (ssCtrl | ssAlt)));
  }

 protected:
  TNextGrid& m_grid;

 private:
  bool m_keyUsed = false;
};

class ComboEditor final : public TNextGrid::Editor {
 public:
  ComboEditor(TNextGrid& grid, const TNxComboBoxColumn& column) : m_combo(grid) {
    m_combo.SetCtl3D(false);  // flat inside the cell
    m_combo.SetStyle(column.Style() == cbsDropDownList ? csDropDownList : csDropDown);
    m_combo.Items().Assign(column.Items());
  }
  TWinControl& Control() override { return m_combo; }
  void DropDown() override { m_combo.SetDroppedDown(true); }
  std::u16string Text() const override { return m_combo.Text(); }
  void SetText(std::u16string_view text, bool) override {
    int i = m_combo.Items().IndexOf(text);
    if (m_combo.Style() == csDropDownList)
      m_combo.SetItemIndex(i);
    else
      m_combo.SetText(text);
  }

 private:
  FilteredEditor<TComboBox> m_combo;
};

// The date editor: a text field; F4 or Alt+Down opens the pop-up calendar, whose day,
// Today or None becomes the text and is kept at once. While it is open the calendar has
// the keys it takes.
class DateEdit final : public FilteredEditor<TEdit> {
 public:
  DateEdit(TNextGrid& grid, const TNxDateColumn& column) : FilteredEditor<TEdit>(grid) {
    m_popup.SetNoneCaption(column.EmptyCaption());
    m_popup.SetTodayCaption(column.TodayCaption());
    m_popup.OnInput = [this](TObject*, const std::u16string& text) {
      m_popup.ClosePopup();
      SetText(text);
      TNextGrid& g = m_grid;
      g.ApplyEditing();
    };
  }
  TNxDatePopup& Popup() { return m_popup; }
  // The calendar lies over the grid as a child of the grid's own parent: inside the grid a
  // reader takes its days for cells of the grid's table and reads the grid's row for each.
  void DropDown() {
    TWinControl* grid = Parent();
    TWinControl* host = grid ? grid->Parent() : nullptr;
    if (host == nullptr) return;
    m_popup.SetParent(host);
    DATE d = 0;
    if (!Text().empty() && platform::VarDateFromStr(Text(), LOCALE_USER_DEFAULT, 0, &d) == S_OK)
      m_popup.SetDate(std::floor(d));
    // Below the cell, kept inside the grid (above the cell where there is no room below).
    const int left = std::max(0, std::min(Left(), grid->ClientWidth() - m_popup.Width()));
    int top = Top() + Height();
    if (top + m_popup.Height() > grid->ClientHeight() && Top() >= m_popup.Height()) top = Top() - m_popup.Height();
    const TPoint at = host->ScreenToClient(grid->ClientToScreen({left, top}));
    m_popup.Popup(at.X, at.Y);
    m_popup.BringToFront();
  }
  void KeyDown(WORD& Key, TShiftState Shift) override {
    if (Key == VK_F4 || (Key == VK_DOWN && (Shift & ssAlt))) {
      Key = 0;
      DropDown();
      return;
    }
    // The open calendar takes its own keys; choosing a day may close the editor.
    if (m_popup.TakeKey(Key, Shift)) {
      Key = 0;
      return;
    }
    FilteredEditor<TEdit>::KeyDown(Key, Shift);
  }

 private:
  TNxDatePopup m_popup{nullptr};
};

// An edit as the editor: the text selected, or the caret after it.
template <class EditT>
class EditEditor final : public TNextGrid::Editor {
 public:
  template <class... Args>
  explicit EditEditor(Args&&... args) : m_edit(std::forward<Args>(args)...) {
    m_edit.SetBorderStyle(TBorderStyle::bsNone);  // flat inside the cell
  }
  TWinControl& Control() override { return m_edit; }
  std::u16string Text() const override { return m_edit.Text(); }
  void SetText(std::u16string_view text, bool caretAtEnd) override {
    m_edit.SetText(text);
    if (caretAtEnd)
      m_edit.SetSelStart(static_cast<int>(text.size()));
    else
      m_edit.SelectAll();
  }
  bool Busy() const override {
    if constexpr (requires { m_edit.Busy(); })
      return m_edit.Busy();
    else
      return false;
  }
  void DropDown() override {
    if constexpr (requires { m_edit.DropDown(); }) m_edit.DropDown();
  }
  void Hide() override {
    if constexpr (requires { m_edit.HideAll(); })
      m_edit.HideAll();
    else
      m_edit.SetVisible(false);
  }

 private:
  EditT m_edit;
};

using TextEditor = EditEditor<FilteredEditor<TEdit>>;
using DateEditor = EditEditor<DateEdit>;

// The button editor: an edit that leaves room at its right for the button, a sibling in
// the grid. The button fires the column's OnButtonClick; closing the editor from there is
// deferred by the grid until the click has returned.
class ButtonEdit final : public FilteredEditor<TEdit> {
 public:
  ButtonEdit(TNextGrid& grid, TNxButtonColumn& column) : FilteredEditor<TEdit>(grid), m_button(nullptr) {
    m_button.SetCaption(column.ButtonCaption());
    m_button.SetTabStop(false);
    m_button.OnClick = [this, &column](TObject*) {
      m_busy = true;
      if (column.OnButtonClick) column.OnButtonClick(&column);
      m_busy = false;
    };
  }
  void SetParent(TWinControl* parent) override {
    FilteredEditor<TEdit>::SetParent(parent);
    m_button.SetParent(parent);
  }
  void SetBounds(int left, int top, int width, int height) override {
    const int button = std::min(std::max(height, 16), std::max(width / 2, 1));
    FilteredEditor<TEdit>::SetBounds(left, top, std::max(width - button, 1), height);
    m_button.SetBounds(left + std::max(width - button, 1), top, button, height);
  }
  TButton& Button() { return m_button; }
  bool Busy() const { return m_busy; }
  void HideAll() {
    SetVisible(false);
    m_button.SetVisible(false);
  }

 private:
  TButton m_button;
  bool m_busy = false;
};

using ButtonEditor = EditEditor<ButtonEdit>;

}  // namespace

TNxDatePopup* DateEditorPopup(TWinControl* editor) {
  auto* edit = dynamic_cast<DateEdit*>(editor);
  return edit ? &edit->Popup() : nullptr;
}

TButton* ButtonEditorButton(TWinControl* editor) {
  auto* edit = dynamic_cast<ButtonEdit*>(editor);
  return edit ? &edit->Button() : nullptr;
}

// ---------------------------------------------------------------------------------------
// The grid: rows and cells

TNextGrid::TNextGrid(TComponent* AOwner) : TCustomControl(AOwner), m_columns(*this) {
  SetBounds(0, 0, 320, 240);
  SetColor(clWindow);
  SetTabStop(true);
  EnsureScrollBars();
}

int TNextGrid::ColumnsWidth() const {
  int total = 0;
  for (TNxCustomColumn* c : m_columns.m_items)
    if (c->Visible()) total += c->Width();
  return total;
}

// The bars the content needs: the rows' (vertical) and the columns' (horizontal), each
// bar's extent taken from the room of the other; decided in one pass, so that a bar that
// appears never needs another layout.
TRect TNextGrid::ClientRect() const {
  const int extent = StyleServices().Metric(tmScrollBarExtent);
  const int rowsRoom = HeaderSize() + InputSize();
  auto rowsFit = [&](int height) { return RowCount() <= std::max(0, (height - rowsRoom) / std::max(1, m_rowSize)); };
  bool vertical = !rowsFit(Height());
  bool horizontal = ColumnsWidth() > Width() - (vertical ? extent : 0);
  if (horizontal && !vertical) vertical = !rowsFit(Height() - extent);
  return {0, 0, std::max(0, Width() - (vertical ? extent : 0)), std::max(0, Height() - (horizontal ? extent : 0))};
}

void TNextGrid::UpdateScrollBars() {
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMax = RowCount() - 1;
  info.nPage = static_cast<UINT>(std::max(0, VisibleRowCount()));
  info.nPos = m_topRow;
  EnsureScrollBars().SetInfo(SB_VERT, info);
  info.nMax = ColumnsWidth() - 1;
  info.nPage = static_cast<UINT>(ClientWidth());
  info.nPos = m_horzOffset;
  EnsureScrollBars().SetInfo(SB_HORZ, info);
}

TNextGrid::~TNextGrid() {
  CloseEditor();
  delete m_retiredEditor;
  m_retiredEditor = nullptr;
  m_headerPopup = nullptr;
  // The columns are owned components; forget them first so their going asks nothing of
  // a grid that is half gone.
  for (TNxCustomColumn* c : m_columns.m_items) {
    c->m_grid = nullptr;
    c->m_header.m_grid = nullptr;
  }
  m_columns.m_items.clear();
  m_columns.m_positions.clear();
}

void TNextGrid::SetOptions(TNxGridOptions options) {
  m_options = options;
  if (!(options & goMultiSelect) && SelectedCount() > 1) SetSelectedRow(m_selectedRow);
  Redraw();
}

void TNextGrid::SetGridLinesColor(TColor c) {
  m_gridLinesColor = c;
  Redraw();
}

TNextGrid::Row TNextGrid::MakeRow() const {
  Row row;
  row.cells.resize(m_columns.m_items.size());
  for (std::size_t i = 0; i < row.cells.size(); ++i) row.cells[i].SetAsString(m_columns.m_items[i]->DefaultValue());
  return row;
}

void TNextGrid::ColumnAdded(TNxCustomColumn* column) {
  for (Row& row : m_rows) {
    row.cells.emplace_back();
    row.cells.back().SetAsString(column->DefaultValue());
  }
  Redraw();
}

void TNextGrid::ColumnGoing(TNxCustomColumn*, int index) {
  if (m_editCol == index) EndEditing();
  if (m_editCol > index) --m_editCol;
  for (Row& row : m_rows) row.cells.erase(row.cells.begin() + index);
  if (m_selectedColumn >= static_cast<int>(m_columns.m_items.size()) - 1)
    m_selectedColumn = std::max(0, m_selectedColumn - 1);
  Redraw();
}

void TNextGrid::SetRowCount(int count) {
  count = std::max(0, count);
  if (count > RowCount()) return AddRow(count - RowCount());
  while (RowCount() > count) DeleteRow(RowCount() - 1);
}

void TNextGrid::AddRow(int count) {
  if (count <= 0) return;
  m_rows.reserve(m_rows.size() + count);
  for (int i = 0; i < count; ++i) m_rows.push_back(MakeRow());
  RowsChanged();
}

void TNextGrid::InsertRow(int pos) {
  if (pos < 0 || pos > RowCount()) throw EListError(u"Row index out of bounds");
  m_rows.insert(m_rows.begin() + pos, MakeRow());
  if (m_selectedRow >= pos) ++m_selectedRow;
  if (m_anchorRow >= pos) ++m_anchorRow;
  if (m_editRow >= pos) ++m_editRow;
  RowsChanged();
}

void TNextGrid::DeleteRow(int row) {
  if (row < 0 || row >= RowCount()) throw EListError(u"Row index out of bounds");
  if (m_editRow == row) EndEditing();
  if (m_editRow > row) --m_editRow;
  m_rows.erase(m_rows.begin() + row);
  if (m_selectedRow == row) {
    // The selection passes to the row that takes its place, or the one above.
    m_selectedRow = m_rows.empty() ? -1 : std::min(row, RowCount() - 1);
    if (m_selectedRow >= 0 && SelectedCount() == 0) m_rows[m_selectedRow].selected = true;
  } else if (m_selectedRow > row) {
    --m_selectedRow;
  }
  if (m_anchorRow >= RowCount()) m_anchorRow = RowCount() - 1;
  m_topRow = std::clamp(m_topRow, 0, std::max(0, RowCount() - 1));
  RowsChanged();
}

void TNextGrid::ClearRows() {
  if (m_editRow >= 0) EndEditing();
  m_rows.clear();
  m_selectedRow = m_anchorRow = -1;
  m_topRow = 0;
  RowsChanged();
}

void TNextGrid::MoveRow(int from, int to) {
  if (from < 0 || from >= RowCount() || to < 0 || to >= RowCount()) throw EListError(u"Row index out of bounds");
  if (from == to) return;
  if (m_editRow >= 0) EndEditing();
  Row moving = std::move(m_rows[from]);
  m_rows.erase(m_rows.begin() + from);
  m_rows.insert(m_rows.begin() + to, std::move(moving));
  auto follow = [&](int& r) {
    if (r == from)
      r = to;
    else if (from < r && r <= to)
      --r;
    else if (to <= r && r < from)
      ++r;
  };
  follow(m_selectedRow);
  follow(m_anchorRow);
  Redraw();
}

void TNextGrid::BeginUpdate() { ++m_updating; }

void TNextGrid::EndUpdate() {
  if (m_updating == 0) return;
  if (--m_updating > 0) return;
  if (m_sortPending) ApplySort();
  Redraw();
}

void TNextGrid::RowsChanged() { Redraw(); }

void TNextGrid::Redraw() {
  // Cells touched by the formatting event while the grid paints ask for no new paint.
  if (m_updating == 0 && !m_painting) Invalidate();
}

void TNextGrid::RedrawRow(int row) {
  if (m_updating != 0 || m_painting) return;
  if (row == kNxInputRow) {
    if (m_showInput) InvalidateRect({0, RowsBottom(), ClientWidth(), ClientHeight()});
    return;
  }
  if (row < m_topRow || row >= RowCount()) return;
  const int top = HeaderSize() + (row - m_topRow) * m_rowSize;
  if (top < RowsBottom()) InvalidateRect({0, top, ClientWidth(), std::min(top + m_rowSize, RowsBottom())});
}

void TNextGrid::CheckCell(int col, int row) const {
  if (col < 0 || col >= m_columns.Count() || row < 0 || row >= RowCount())
    throw EListError(u"Grid index out of bounds");
}

const std::u16string& TNextGrid::Cells(int col, int row) const { return Cell(col, row).AsString(); }

void TNextGrid::SetCells(int col, int row, std::u16string_view text) {
  Cell(col, row).SetAsString(text);
  Redraw();
}

TCell& TNextGrid::Cell(int col, int row) {
  CheckCell(col, row);
  Redraw();
  return m_rows[row].cells[col];
}

const TCell& TNextGrid::Cell(int col, int row) const {
  CheckCell(col, row);
  return m_rows[row].cells[col];
}

int TNextGrid::FindObjectRow(int col, const void* object) const {
  if (col < 0 || col >= m_columns.Count()) return -1;
  for (int r = 0; r < RowCount(); ++r)
    if (m_rows[r].cells[col].ObjectReference() == object) return r;
  return -1;
}

// ---------------------------------------------------------------------------------------
// Selection and scrolling

void TNextGrid::SetSelectedRow(int row) {
  const int before = m_selectedRow;
  const bool inputBefore = m_inputSelected;
  // Only the rows whose look changes are painted again: the old and new focus and any
  // other row that loses its selection, up to a few.
  constexpr int kFewRows = 8;
  int others[kFewRows], otherCount = 0;
  for (int r = 0; r < RowCount(); ++r) {
    if (!m_rows[r].selected || r == row) continue;
    m_rows[r].selected = false;
    if (r == before) continue;
    if (otherCount < kFewRows) others[otherCount] = r;
    ++otherCount;
  }
  if (row >= 0 && row < RowCount()) {
    m_rows[row].selected = true;
    m_selectedRow = m_anchorRow = row;
    m_inputSelected = false;
  } else {
    m_selectedRow = -1;
  }
  if (m_selectedRow != before) NotifyAccessible(*this, aeFocus);
  if (otherCount > kFewRows) return Redraw();
  for (int i = 0; i < otherCount; ++i) RedrawRow(others[i]);
  RedrawRow(before);
  RedrawRow(m_selectedRow);
  if (inputBefore != m_inputSelected) RedrawRow(kNxInputRow);
}

void TNextGrid::SetSelectedColumn(int col) {
  if (col < 0 || col >= m_columns.Count()) return;
  if (col != m_selectedColumn) {
    m_selectedColumn = col;
    NotifyAccessible(*this, aeFocus);
  }
  Redraw();
}

bool TNextGrid::Selected(int row) const { return row >= 0 && row < RowCount() && m_rows[row].selected; }

void TNextGrid::SetSelected(int row, bool selected) {
  if (row < 0 || row >= RowCount()) throw EListError(u"Row index out of bounds");
  if (selected && !(m_options & goMultiSelect)) return SetSelectedRow(row);
  m_rows[row].selected = selected;
  if (selected) {
    m_selectedRow = row;
    m_inputSelected = false;
  } else if (m_selectedRow == row) {
    m_selectedRow = -1;
    for (int r = RowCount() - 1; r >= 0; --r)
      if (m_rows[r].selected) {
        m_selectedRow = r;
        break;
      }
  }
  Redraw();
}

int TNextGrid::SelectedCount() const {
  return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.selected; }));
}

void TNextGrid::ClearSelection() {
  for (Row& r : m_rows) r.selected = false;
  m_selectedRow = -1;
  Redraw();
}

void TNextGrid::SetInputSelected(bool selected) {
  if (selected && !m_showInput) return;
  const bool inputBefore = m_inputSelected;
  const int rowBefore = m_selectedRow;
  // The focus a row loses is told as the input row's, so it is selected first. As for a
  // row, only what changes is painted again: the rows that lose their selection and the
  // input row (its focused cell may have moved too).
  m_inputSelected = selected;
  if (selected) SetSelectedRow(-1);
  if (selected != inputBefore && !(selected && rowBefore >= 0)) NotifyAccessible(*this, aeFocus);
  RedrawRow(kNxInputRow);
}

bool TNextGrid::SelectCell(int col, int row, TShiftState shift) {
  if (col < 0 || col >= m_columns.Count()) col = m_selectedColumn;
  bool toInput = row == kNxInputRow;
  if (toInput ? !m_showInput : (row < 0 || row >= RowCount())) return false;
  bool accept = true;
  if (OnBeforeSelect) OnBeforeSelect(this, col, row, accept);
  if (!accept) return false;
  if (m_editor && (m_editCol != col || m_editRow != row) && !ApplyEditing()) return false;
  const int columnBefore = m_selectedColumn, rowBefore = m_selectedRow;
  m_selectedColumn = col;
  if (toInput) {
    const bool along = m_inputSelected && col != columnBefore;
    SetInputSelected(true);
    if (along) NotifyAccessible(*this, aeFocus);
    if (OnInputSelectCell) OnInputSelectCell(this, col);
    return true;
  }
  bool multi = (m_options & goMultiSelect) != 0;
  if (multi && (shift & ssCtrl)) {
    SetSelected(row, !m_rows[row].selected);
    m_anchorRow = row;
    m_inputSelected = false;
  } else if (multi && (shift & ssShift) && m_anchorRow >= 0) {
    int a = std::min(m_anchorRow, row), b = std::max(m_anchorRow, row);
    for (int r = 0; r < RowCount(); ++r) m_rows[r].selected = r >= a && r <= b;
    m_selectedRow = row;
    m_inputSelected = false;
  } else {
    // The focused cell moves within the old and new rows, which SetSelectedRow paints.
    SetSelectedRow(row);
    multi = false;
  }
  // A move along the row moves the focus too (SetSelectedRow tells of a new row).
  if (col != columnBefore && m_selectedRow == rowBefore) NotifyAccessible(*this, aeFocus);
  ScrollToRow(row);
  if (OnSelectCell) OnSelectCell(this, col, row);
  if (multi) Redraw();
  return true;
}

void TNextGrid::SetTopRow(int row) {
  int top = std::clamp(row, 0, std::max(0, RowCount() - std::max(1, VisibleRowCount())));
  if (top == m_topRow) return;
  m_topRow = top;
  if (m_editRow >= 0) EndEditing();
  Redraw();
}

int TNextGrid::RowsBottom() const { return ClientHeight() - InputSize(); }

int TNextGrid::VisibleRowCount() const { return std::max(0, (RowsBottom() - HeaderSize()) / std::max(1, m_rowSize)); }

void TNextGrid::ScrollToRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  int visible = std::max(1, VisibleRowCount());
  if (row < m_topRow)
    SetTopRow(row);
  else if (row >= m_topRow + visible)
    SetTopRow(row - visible + 1);
}

int TNextGrid::ColumnLeft(const TNxCustomColumn& column) const {
  int x = 0;
  for (TNxCustomColumn* c : m_columns.m_positions) {
    if (c == &column) return x;
    if (c->Visible()) x += c->Width();
  }
  return x;
}

void TNextGrid::ScrollToColumn(int col) {
  if (col < 0 || col >= m_columns.Count()) return;
  TNxCustomColumn* c = m_columns.m_items[col];
  int left = ColumnLeft(*c), right = left + (c->Visible() ? c->Width() : 0);
  int offset = m_horzOffset;
  if (left < offset)
    offset = left;
  else if (right > offset + ClientWidth())
    offset = std::min(left, right - ClientWidth());
  if (offset == m_horzOffset) return;
  m_horzOffset = std::max(0, offset);
  if (m_editor) EndEditing();
  Redraw();
}

void TNextGrid::SetHeaderSize(int size) {
  m_headerSize = std::max(0, size);
  Redraw();
}

void TNextGrid::SetRowSize(int size) {
  m_rowSize = std::max(1, size);
  Redraw();
}

TRect TNextGrid::GetCellRect(int col, int row) const {
  if (col < 0 || col >= m_columns.Count()) return {};
  const TNxCustomColumn& c = *m_columns.m_items[col];
  int left = ColumnLeft(c) - m_horzOffset;
  int right = left + (c.Visible() ? c.Width() : 0);
  if (row == kNxHeaderRow) return {left, 0, right, HeaderSize()};
  if (row == kNxInputRow)
    return m_showInput ? TRect{left, RowsBottom(), right, ClientHeight()} : TRect{left, 0, left, 0};
  if (row < 0 || row >= RowCount()) return {};
  int top = HeaderSize() + (row - m_topRow) * m_rowSize;
  if (row < m_topRow) return {left, HeaderSize(), right, HeaderSize()};
  return {left, top, right, top + m_rowSize};
}

TNxHitInfo TNextGrid::HitTest(int x, int y) const {
  TNxHitInfo hit;
  if (x < 0 || y < 0 || x >= ClientWidth() || y >= ClientHeight()) return hit;
  int left = -m_horzOffset;
  for (TNxCustomColumn* c : m_columns.m_positions) {
    if (!c->Visible()) continue;
    int right = left + c->Width();
    if (x >= left && x < right + (y < HeaderSize() ? kEdgeGrip : 0)) {
      if (y < HeaderSize()) {
        bool edge = x >= right - kEdgeGrip && !c->HasOption(coFixedSize);
        hit = {edge ? TNxHitInfo::Area::HeaderEdge : TNxHitInfo::Area::Header, c->Index(), kNxHeaderRow};
        if (edge || x < right) return hit;
        continue;
      }
      if (m_showInput && y >= RowsBottom()) return {TNxHitInfo::Area::Input, c->Index(), kNxInputRow};
      int row = m_topRow + (y - HeaderSize()) / m_rowSize;
      if (row < RowCount()) return {TNxHitInfo::Area::Cell, c->Index(), row};
      return {TNxHitInfo::Area::None, c->Index(), -1};
    }
    left = right;
  }
  return hit;
}

bool TNextGrid::InputEmpty() const {
  return std::all_of(m_columns.m_items.begin(), m_columns.m_items.end(), [](const TNxCustomColumn* col) {
    return col->InputValue().empty() || col->InputValue() == col->DefaultValue();
  });
}

void TNextGrid::SetShowInput(bool v) {
  m_showInput = v;
  if (!v) {
    if (m_editRow == kNxInputRow) EndEditing();
    m_inputSelected = false;
  }
  Redraw();
}

void TNextGrid::SetInputCaption(std::u16string_view c) {
  m_inputCaption = c;
  Redraw();
}

// ---------------------------------------------------------------------------------------
// The input row and editing

void TNextGrid::InputColumn(int col, std::u16string_view text) {
  if (col < 0 || col >= m_columns.Count() || !m_showInput) return;
  if (m_editor) EndEditing();
  TNxCustomColumn* c = m_columns.m_items[col];
  c->SetInputValue(text);
  SetInputSelected(true);
  m_selectedColumn = col;
  ScrollToColumn(col);
  OpenEditor(col, kNxInputRow, text, true);
}

bool TNextGrid::AcceptInput() {
  if (!m_showInput) return false;
  if (m_editRow == kNxInputRow && !ApplyEditing()) return false;
  bool accept = true;
  if (OnInputAccept) OnInputAccept(this, accept);
  if (!accept) return false;
  if (m_editor) EndEditing();
  m_rows.push_back(MakeRow());
  int row = RowCount() - 1;
  // The input values are taken first: a change handler may set them for the next row.
  std::vector<std::u16string> values;
  for (TNxCustomColumn* c : m_columns.m_items) values.push_back(c->InputValue());
  for (int col = 0; col < static_cast<int>(values.size()) && col < m_columns.Count() && row < RowCount(); ++col) {
    m_rows[row].cells[col].SetAsString(values[col]);
    if (OnChange) OnChange(this, col, row);
  }
  for (TNxCustomColumn* c : m_columns.m_items) c->m_inputValue = c->DefaultValue();
  if (OnInputAdded) OnInputAdded(this);
  Redraw();
  return true;
}

bool TNextGrid::EditCell(int col, int row) {
  if (col < 0 || col >= m_columns.Count()) return false;
  TNxCustomColumn* c = m_columns.m_items[col];
  if (!c->Visible() || !Enabled()) return false;
  TNxEditorKind kind = c->EditorKind();
  if (kind == TNxEditorKind::None || kind == TNxEditorKind::CheckBox) return false;
  if (m_editor) {
    if (m_editCol == col && m_editRow == row) return true;
    if (!ApplyEditing()) return false;
  }
  bool accept = true;
  if (row == kNxInputRow) {
    if (!m_showInput || !c->HasOption(coCanInput)) return false;
    if (OnBeforeInputEdit) OnBeforeInputEdit(this, col, accept);
    if (!accept) return false;
    OpenEditor(col, row, c->InputValue(), false);
    return true;
  }
  if (row < 0 || row >= RowCount() || !c->HasOption(coEditing)) return false;
  if (OnBeforeEdit) OnBeforeEdit(this, col, row, accept);
  if (!accept) return false;
  OpenEditor(col, row, m_rows[row].cells[col].AsString(), false);
  return true;
}

void TNextGrid::OpenEditor(int col, int row, std::u16string_view text, bool caretAtEnd) {
  if (m_editor) CloseEditor();
  TNxCustomColumn* c = m_columns.m_items[col];
  if (row >= 0) ScrollToRow(row);
  ScrollToColumn(col);
  std::unique_ptr<Editor> editor;
  switch (c->EditorKind()) {
    case TNxEditorKind::ComboBox:
      editor = std::make_unique<ComboEditor>(*this, static_cast<TNxComboBoxColumn&>(*c));
      break;
    case TNxEditorKind::Date: editor = std::make_unique<DateEditor>(*this, static_cast<TNxDateColumn&>(*c)); break;
    case TNxEditorKind::Button:
      editor = std::make_unique<ButtonEditor>(*this, static_cast<TNxButtonColumn&>(*c));
      break;
    default: editor = std::make_unique<TextEditor>(*this); break;
  }
  TWinControl& control = editor->Control();
  control.Font().Assign(c->Font());
  control.SetParent(this);
  // Inside the cell, off its grid lines (the input row's is above it), the text where
  // the cell drew it.
  TRect r = GetCellRect(col, row);
  const int top = row == kNxInputRow ? r.Top + 1 : r.Top;
  const int bottom = row == kNxInputRow ? r.Bottom : r.Bottom - 1;
  control.SetBounds(r.Left + 1, top, std::max(r.Width() - 2, 20), std::max(bottom - top, 1));
  // A handler run while the last editor closed (the grid's OnEnter) may have opened one of
  // its own: this one takes its place, and that one is let go.
  if (Editor* stray = std::exchange(m_editor, nullptr)) {
    stray->Hide();
    delete stray;
  }
  m_editor = editor.release();
  m_editCol = col;
  m_editRow = row;
  // Focused first: an edit selects its text when it takes the focus.
  if (control.CanFocus()) control.SetFocus();
  m_editor->SetText(text, caretAtEnd);
}

TWinControl* TNextGrid::InplaceEditor() const { return m_editor ? &m_editor->Control() : nullptr; }

void TNextGrid::CloseEditor() {
  if (!m_editor) return;
  Editor* editor = m_editor;
  m_editor = nullptr;
  m_editCol = m_editRow = -1;
  // The keys come back to the grid before the editor goes: an editor freed with the focus
  // would leave the form with none, and the grid would be entered afresh (its OnEnter, which
  // may open the editor again) as the focus came back.
  if (editor->Control().Focused() && !Destroying() && CanFocus()) SetFocus();
  if (m_retiredEditor && !m_retiredEditor->Busy()) {
    delete m_retiredEditor;
    m_retiredEditor = nullptr;
  }
  if (editor->Busy() && !m_retiredEditor) {
    editor->Hide();
    m_retiredEditor = editor;
  } else {
    delete editor;
  }
  Redraw();
}

void TNextGrid::EndEditing() { CloseEditor(); }

bool TNextGrid::ApplyEditing() {
  if (!m_editor) return true;
  if (m_applying) return false;
  m_applying = true;
  int col = m_editCol, row = m_editRow;
  std::u16string value = m_editor->Text();
  std::u16string typed = value;
  bool accept = true;
  if (row == kNxInputRow) {
    if (OnInputEditAccept) OnInputEditAccept(this, col, accept, value);
  } else {
    if (OnEditAccept) OnEditAccept(this, col, row, value, accept);
  }
  m_applying = false;
  if (!accept) return false;
  // A handler may have closed the editor or removed the row or column meanwhile.
  if (m_editCol != col || m_editRow != row) return true;
  if (value != typed) m_editor->SetText(value, true);
  if (row == kNxInputRow) {
    m_columns.m_items[col]->m_inputValue = value;
    CloseEditor();
    if (OnAfterInputEdit) OnAfterInputEdit(this, col);
    return true;
  }
  m_rows[row].cells[col].SetAsString(value);
  if (OnChange) OnChange(this, col, row);
  if (m_editCol == col && m_editRow == row) CloseEditor();
  if (OnAfterEdit) OnAfterEdit(this, col, row);
  Redraw();
  return true;
}

bool TNextGrid::ToggleCheck(int col, int row) {
  if (col < 0 || col >= m_columns.Count() || row < 0 || row >= RowCount()) return false;
  TNxCustomColumn* c = m_columns.m_items[col];
  if (c->EditorKind() != TNxEditorKind::CheckBox || !c->HasOption(coEditing)) return false;
  bool accept = true;
  if (OnBeforeEdit) OnBeforeEdit(this, col, row, accept);
  if (!accept) return false;
  TCell probe;
  probe.SetAsBoolean(!m_rows[row].cells[col].AsBoolean());
  std::u16string value = probe.AsString();
  if (OnEditAccept) OnEditAccept(this, col, row, value, accept);
  if (!accept || row >= RowCount()) return false;
  m_rows[row].cells[col].SetAsString(value);
  if (OnChange) OnChange(this, col, row);
  if (OnAfterEdit) OnAfterEdit(this, col, row);
  Redraw();
  return true;
}

void TNextGrid::EditorKeyDown(WORD& Key, TShiftState Shift) {
  if (!m_editor) return;
  if (Key == VK_ESCAPE) {
    const bool input = m_editRow == kNxInputRow;
    EndEditing();
    // On the input row the Escape goes on to the grid as one pressed there (where the
    // views clear the row), so that one Escape leaves nothing typed behind.
    if (input) KeyDown(Key, Shift);
    Key = 0;
    return;
  }
  if (Key == VK_RETURN) {
    Key = 0;
    bool input = m_editRow == kNxInputRow;
    if (!ApplyEditing()) return;
    if (input) AcceptInput();
    return;
  }
  if (Key == VK_TAB) {
    // Tab keeps the text and moves the editor to the next input cell of the input row; past
    // its last (or first) cell, and with Ctrl always, the keys leave the grid.
    Key = 0;
    int col = m_editCol, row = m_editRow;
    const bool forward = !(Shift & ssShift);
    if (!ApplyEditing()) {
      // A refused empty cell holds nothing to keep: the keys go on without it.
      if (!m_editor || m_editRow != kNxInputRow || !m_editor->Text().empty()) return;
      CloseEditor();
    }
    if (!(Shift & ssCtrl) && (row != kNxInputRow || EditNextInputCell(col, forward ? 1 : -1))) return;
    LeaveGrid(forward);
  }
}

bool TNextGrid::EditNextInputCell(int col, int step) {
  if (col < 0 || col >= m_columns.Count()) return false;
  for (int p = m_columns.m_items[col]->Position() + step; p >= 0 && p < m_columns.Count(); p += step) {
    TNxCustomColumn* next = m_columns.m_positions[p];
    if (next->Visible() && next->HasOption(coCanInput) && EditCell(next->Index(), kNxInputRow)) {
      m_selectedColumn = next->Index();
      return true;
    }
  }
  return false;
}

void TNextGrid::LeaveGrid(bool forward) {
  TCustomForm* form = GetParentForm(this);
  if (!form || Destroying()) return;
  // The form's next control outside the grid: an editor closing under the key is no stop.
  std::vector<TWinControl*> all;
  form->GetTabOrderList(all);
  std::vector<TWinControl*> stops;
  for (TWinControl* c : all)
    if (c == this || (c->TabStop() && c->CanFocus() && !ContainsControl(c))) stops.push_back(c);
  const auto at = std::find(stops.begin(), stops.end(), this);
  if (at == stops.end() || stops.size() < 2) return;
  const size_t index = static_cast<size_t>(at - stops.begin());
  const size_t next = forward ? (index + 1) % stops.size() : (index + stops.size() - 1) % stops.size();
  stops[next]->SetFocus();
}

// ---------------------------------------------------------------------------------------
// Sorting and the header

TNxCustomColumn* TNextGrid::SortedColumn() const {
  for (TNxCustomColumn* c : m_columns.m_items)
    if (c->Sorted()) return c;
  return nullptr;
}

namespace {

// A row's place in a sort: its key's number, or whether its key is a text (looked up by
// row), and the row.
struct SortEntry {
  double number;
  int row;
  bool text;
};

int CompareNumbers(double a, double b) { return a < b ? -1 : a > b ? 1 : 0; }

// The entries in a stable order by `compare` (< 0, 0, > 0), reversed when `descending`.
template <class Compare>
void SortEntries(std::vector<SortEntry>& entries, bool descending, Compare compare) {
  std::stable_sort(entries.begin(), entries.end(), [&](const SortEntry& x, const SortEntry& y) {
    const int c = compare(x, y);
    return descending ? c > 0 : c < 0;
  });
}

// Number keys in a stable order, reversed when `descending`. Keys that are all whole
// numbers over a span not much wider than their count (percentages, priorities, days) are
// placed by counting, in one pass and the order the merge sort gives; others are merge
// sorted.
void SortNumberEntries(std::vector<SortEntry>& entries, bool descending) {
  constexpr double kExact = 4503599627370496.0;  // 2^52: whole numbers below it subtract exactly
  const std::size_t count = entries.size();
  double low = 0, high = 0;
  bool counting = count >= 64;
  for (std::size_t i = 0; counting && i < count; ++i) {
    const double key = entries[i].number;
    if (!(key > -kExact && key < kExact) || key != std::floor(key)) {
      counting = false;
    } else if (i == 0) {
      low = high = key;
    } else {
      low = std::min(low, key);
      high = std::max(high, key);
    }
  }
  if (!counting || high - low >= 4.0 * static_cast<double>(count)) {
    SortEntries(entries, descending,
                [](const SortEntry& x, const SortEntry& y) { return CompareNumbers(x.number, y.number); });
    return;
  }
  const auto place = [&](const SortEntry& e) {
    return static_cast<std::size_t>(descending ? high - e.number : e.number - low);
  };
  std::vector<std::size_t> starts(static_cast<std::size_t>(high - low) + 2, 0);
  for (const SortEntry& e : entries) ++starts[place(e) + 1];
  for (std::size_t k = 1; k < starts.size(); ++k) starts[k] += starts[k - 1];
  std::vector<SortEntry> sorted(count);
  for (const SortEntry& e : entries) sorted[starts[place(e)]++] = e;
  entries.swap(sorted);
}

}  // namespace

// The rows' indices in the column's order. Each cell's key (its number, date, truth or
// the custom key) is read once; texts are compared where they lie.
std::vector<int> TNextGrid::SortedOrder(const TNxCustomColumn& column) {
  const int col = column.Index();
  const bool descending = column.SortKind() == skDescending;
  const std::size_t count = m_rows.size();
  std::vector<SortEntry> entries(count);
  for (std::size_t i = 0; i < count; ++i) entries[i] = {0, static_cast<int>(i), false};
  // Each row's cells lie apart in memory, and waiting for them is most of making the
  // keys: the cells some rows ahead are fetched while a key is made.
  const auto eachCell = [&](auto visit) {
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < count; ++i) {
      if (i + kAhead < count) __builtin_prefetch(&m_rows[i + kAhead].cells[col]);
      visit(entries[i], m_rows[i].cells[col]);
    }
  };
  const auto numbers = [&](auto key) {
    eachCell([&](SortEntry& e, const TCell& c) { e.number = key(c); });
    SortNumberEntries(entries, descending);
  };
  // Cells compared as they are: each place in the sort carries its cell, so that a
  // comparison reaches the cell without going through its row first.
  const auto cells = [&](auto compare) {
    struct CellEntry {
      TCell* cell;
      int row;
    };
    std::vector<CellEntry> places(count);
    for (std::size_t i = 0; i < count; ++i) places[i] = {&m_rows[i].cells[col], static_cast<int>(i)};
    std::stable_sort(places.begin(), places.end(), [&](const CellEntry& x, const CellEntry& y) {
      const int c = compare(*x.cell, *y.cell);
      return descending ? c > 0 : c < 0;
    });
    for (std::size_t i = 0; i < count; ++i) entries[i].row = places[i].row;
  };
  switch (column.SortType()) {
    case stBoolean: numbers([](const TCell& c) { return c.AsBoolean() ? 1.0 : 0.0; }); break;
    case stDate: numbers([](const TCell& c) { return CellDate(c); }); break;
    case stNumeric: numbers([](const TCell& c) { return c.AsFloat(); }); break;
    case stCaseInsensitive:
      cells([](const TCell& x, const TCell& y) { return platform::StrCmpI(x.AsString(), y.AsString()); });
      break;
    case stAlphabetic:
      cells([](const TCell& x, const TCell& y) {
        return platform::CompareString(LOCALE_USER_DEFAULT, 0, x.AsString(), y.AsString());
      });
      break;
    case stCustom:
      if (OnSortKey) {
        // The text keys by row, made room for at the first one.
        std::vector<std::optional<groundwork::CompareStringKey>> texts;
        TNxSortKey key;  // one for every row: making one costs more than most keys
        eachCell([&](SortEntry& e, const TCell& c) {
          key.SetNumber(0);
          OnSortKey(this, col, c, key);
          e.number = key.m_number;
          e.text = key.m_text.has_value();
          if (e.text) {
            if (texts.empty()) texts.resize(count);
            texts[e.row] = std::move(key.m_text);
          }
        });
        if (texts.empty()) {
          SortNumberEntries(entries, descending);
          break;
        }
        SortEntries(entries, descending, [&](const SortEntry& x, const SortEntry& y) {
          if (x.text && y.text) return groundwork::CompareStringKeys(*texts[x.row], *texts[y.row]);
          if (x.text != y.text) return x.text ? 1 : -1;
          return CompareNumbers(x.number, y.number);
        });
      } else if (OnCompare) {
        cells([&](TCell& x, TCell& y) {
          int result = 0;
          OnCompare(this, x, y, result);
          return result;
        });
      }
      break;
  }
  std::vector<int> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = entries[i].row;
  return order;
}

void TNextGrid::ApplySort() {
  TNxCustomColumn* column = SortedColumn();
  if (!column) return;
  if (m_updating > 0) {
    m_sortPending = true;
    return;
  }
  m_sortPending = false;
  if (m_editRow >= 0) EndEditing();
  // The selected rows keep their flags; the selected row and the anchor are found again
  // by a mark carried through the sort.
  const std::vector<int> order = SortedOrder(*column);
  std::vector<Row> sorted;
  sorted.reserve(m_rows.size());
  int selected = -1, anchor = -1;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] == m_selectedRow) selected = static_cast<int>(i);
    if (order[i] == m_anchorRow) anchor = static_cast<int>(i);
    sorted.push_back(std::move(m_rows[order[i]]));
  }
  m_rows = std::move(sorted);
  m_selectedRow = selected;
  m_anchorRow = anchor;
  Redraw();
}

void TNextGrid::SortColumn(int col, bool ascending) {
  if (col < 0 || col >= m_columns.Count()) return;
  TNxCustomColumn* c = m_columns.m_items[col];
  c->m_sortKind = ascending ? skAscending : skDescending;
  c->SetSorted(true);
}

void TNextGrid::ClickHeader(int col) {
  if (col < 0 || col >= m_columns.Count()) return;
  TNxCustomColumn* c = m_columns.m_items[col];
  if (m_editor && !ApplyEditing()) return;
  if (OnHeaderClick && c->HasOption(coCanClick)) OnHeaderClick(this, col);
  if (!c->HasOption(coCanSort)) return;
  bool ascending = !(c->Sorted() && c->SortKind() == skAscending);
  if (OnSortColumn) OnSortColumn(this, col, ascending);
  SortColumn(col, ascending);
}

void TNextGrid::UserResizeColumn(int col, int width) {
  if (col < 0 || col >= m_columns.Count()) return;
  m_columns.m_items[col]->SetWidth(width);
  if (OnColumnResize) OnColumnResize(this, col);
}

std::u16string TNextGrid::CopyText(bool selectedOnly) const {
  auto put = [](std::u16string& out, const std::u16string& text) {
    if (text.find_first_of(u"\t\r\n\"") == std::u16string::npos) {
      out += text;
      return;
    }
    out += u'"';
    for (char16_t ch : text) {
      if (ch == u'"') out += u'"';
      out += ch;
    }
    out += u'"';
  };
  std::u16string out;
  bool first = true;
  for (int r = 0; r < RowCount(); ++r) {
    if (selectedOnly && !m_rows[r].selected) continue;
    if (!first) out += u"\r\n";
    first = false;
    bool firstCell = true;
    for (TNxCustomColumn* c : m_columns.m_positions) {
      if (!c->Visible()) continue;
      if (!firstCell) out += u'\t';
      firstCell = false;
      put(out, m_rows[r].cells[c->Index()].AsString());
    }
  }
  return out;
}

void TNextGrid::SetHeaderPopupMenu(TComponent* menu) {
  if (m_headerPopup) m_headerPopup->RemoveFreeNotification(this);
  m_headerPopup = menu;
  if (menu) menu->FreeNotification(this);
}

TComponent* TNextGrid::PopupMenuAt(TPoint clientPoint) const {
  if (m_headerPopup && clientPoint.Y >= 0 && clientPoint.Y < HeaderSize()) return m_headerPopup;
  return TCustomControl::PopupMenuAt(clientPoint);
}

void TNextGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == m_headerPopup) m_headerPopup = nullptr;
}

// ---------------------------------------------------------------------------------------
// The user's mouse and keys

bool TNextGrid::CanAutoDrag(int X, int Y) const { return HitTest(X, Y).area == TNxHitInfo::Area::Cell; }

void TNextGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Shift & ssDouble) return;
  TNxHitInfo hit = HitTest(X, Y);
  if (Button != TMouseButton::mbLeft) {
    // A right click on a row that is not selected selects it first, for its menu.
    if (hit.area == TNxHitInfo::Area::Cell && !Selected(hit.row)) SelectCell(hit.col, hit.row);
    return;
  }
  switch (hit.area) {
    case TNxHitInfo::Area::HeaderEdge:
      m_resizeCol = hit.col;
      m_resizeStartX = X;
      m_resizeStartWidth = m_columns.m_items[hit.col]->Width();
      return;
    case TNxHitInfo::Area::Header: ClickHeader(hit.col); return;
    case TNxHitInfo::Area::Input: {
      bool again = m_inputSelected && m_selectedColumn == hit.col;
      if (!SelectCell(hit.col, kNxInputRow, Shift)) return;
      // The input row edits at the first click, as its caption invites.
      if (!again || !Editing()) EditCell(hit.col, kNxInputRow);
      return;
    }
    case TNxHitInfo::Area::Cell: {
      TNxCustomColumn* c = m_columns.m_items[hit.col];
      bool again = m_selectedRow == hit.row && m_selectedColumn == hit.col && SelectedCount() == 1;
      if (!SelectCell(hit.col, hit.row, Shift)) return;
      if (c->HasOption(coCanClick) && OnCellClick) OnCellClick(this, hit.col, hit.row);
      if (c->EditorKind() == TNxEditorKind::CheckBox)
        ToggleCheck(hit.col, hit.row);
      else if (again && (m_options & goSecondClickEdit))
        EditCell(hit.col, hit.row);
      return;
    }
    case TNxHitInfo::Area::None: return;
  }
}

void TNextGrid::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (m_resizeCol >= 0) {
    m_columns.m_items[m_resizeCol]->SetWidth(m_resizeStartWidth + X - m_resizeStartX);
    return;
  }
  // The hint follows the part under the mouse: the header's, else the cell's.
  TNxHitInfo hit = HitTest(X, Y);
  std::u16string hint;
  if (hit.area == TNxHitInfo::Area::Header) hint = m_columns.m_items[hit.col]->Header().Hint();
  if (hit.area == TNxHitInfo::Area::Cell) hint = m_rows[hit.row].cells[hit.col].Hint();
  if (hint != Hint()) SetHint(hint);
}

void TNextGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (Button == TMouseButton::mbLeft && m_resizeCol >= 0) {
    int col = m_resizeCol;
    m_resizeCol = -1;
    UserResizeColumn(col, m_resizeStartWidth + X - m_resizeStartX);
  }
}

void TNextGrid::DblClick() {
  TCustomControl::DblClick();
  if (m_selectedRow >= 0 && !m_inputSelected) EditCell(m_selectedColumn, m_selectedRow);
}

void TNextGrid::KeyDown(WORD& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == 0 || m_editor) return;
  int n = RowCount();
  if (Key == VK_TAB && (Shift & ssCtrl)) {
    Key = 0;
    LeaveGrid(!(Shift & ssShift));
    return;
  }
  if (Key == VK_RETURN) {
    Key = 0;
    if (m_inputSelected) AcceptInput();
    return;
  }
  if (Key == VK_F2) {
    Key = 0;
    if (m_inputSelected)
      EditCell(m_selectedColumn, kNxInputRow);
    else if (m_selectedRow >= 0)
      EditCell(m_selectedColumn, m_selectedRow);
    return;
  }
  // F4 or Alt+Down on a cell with a list or a calendar opens its editor with it open.
  if ((Key == VK_F4 || (Key == VK_DOWN && (Shift & ssAlt))) && m_selectedColumn >= 0 &&
      m_selectedColumn < m_columns.Count()) {
    const TNxEditorKind kind = m_columns.m_items[m_selectedColumn]->EditorKind();
    if (kind != TNxEditorKind::ComboBox && kind != TNxEditorKind::Date) return;
    Key = 0;
    const int row = m_inputSelected ? kNxInputRow : m_selectedRow;
    if ((m_inputSelected || m_selectedRow >= 0) && EditCell(m_selectedColumn, row) && m_editor) m_editor->DropDown();
    return;
  }
  if (Key == VK_LEFT || Key == VK_RIGHT) {
    if (m_columns.Count() == 0) return;
    int pos = m_columns.m_items[m_selectedColumn]->Position();
    int step = Key == VK_LEFT ? -1 : 1;
    for (int p = pos + step; p >= 0 && p < m_columns.Count(); p += step)
      if (m_columns.m_positions[p]->Visible()) {
        int col = m_columns.m_positions[p]->Index();
        if (m_inputSelected)
          SelectCell(col, kNxInputRow);
        else if (m_selectedRow >= 0)
          SelectCell(col, m_selectedRow);
        else
          m_selectedColumn = col;
        ScrollToColumn(col);
        break;
      }
    Key = 0;
    return;
  }
  int at = m_inputSelected ? n : m_selectedRow;
  int page = std::max(1, VisibleRowCount() - 1);
  switch (Key) {
    case VK_DOWN: at = at < 0 ? 0 : at + 1; break;
    case VK_UP: at = at < 0 ? 0 : std::max(0, at - 1); break;
    case VK_NEXT: at = std::max(0, at) + page; break;
    case VK_PRIOR: at = std::max(0, at - page); break;
    // clang-format off
    case VK_HOME: if (Shift & ssCtrl) at = 0; else return; break;
    case VK_END: if (Shift & ssCtrl) at = n - 1; else return; break;
    // clang-format on
    default: return;
  }
  Key = 0;
  if (at >= n) {
    if (m_showInput && (n == 0 || at == n || m_inputSelected))
      SelectCell(m_selectedColumn, kNxInputRow);
    else if (n > 0)
      SelectCell(m_selectedColumn, n - 1, Shift & ssShift);
    return;
  }
  if (n > 0) SelectCell(m_selectedColumn, std::max(0, at), Shift & ssShift);
}

void TNextGrid::KeyPress(char16_t& Key) {
  TCustomControl::KeyPress(Key);
  if (Key < u' ' || m_editor) return;
  // Typing opens the editor of the focused cell with the character typed.
  int row = m_inputSelected ? kNxInputRow : m_selectedRow;
  if (row == -1) return;
  char16_t typed = Key;
  if (EditCell(m_selectedColumn, row)) {
    Key = 0;
    if (auto* edit = dynamic_cast<TCustomEdit*>(InplaceEditor())) {
      edit->SetText(std::u16string(1, typed));
      edit->SetSelStart(1);
    }
  }
}

bool TNextGrid::TakesComposition() const {
  return Enabled() && !m_editor && m_selectedColumn >= 0 && (m_inputSelected || m_selectedRow >= 0);
}

void TNextGrid::Composition(std::u16string_view commit, std::u16string_view preedit) {
  const std::u16string_view first = preedit.empty() ? commit : preedit;
  if (m_editor || first.empty()) return;
  // The key's handlers choose the cell first, as for a typed key (a row's column that takes
  // no text hands the typing to another).
  char16_t key = first.front();
  TCustomControl::KeyPress(key);
  const int row = m_inputSelected ? kNxInputRow : m_selectedRow;
  if (key == 0 || row == -1) return;
  bool opened = false;
  {
    // Qt hands an unfinished composition in as typed text when the focus leaves a widget
    // that takes one; the editor goes on with the same composition instead.
    const peer::CompositionKeptOnFocusLoss kept(Peer());
    opened = EditCell(m_selectedColumn, row);
  }
  TWinControl* editor = InplaceEditor();
  if (!opened || !editor) return;
  if (auto* edit = dynamic_cast<TCustomEdit*>(editor)) edit->SetText(u"");
  if (editor->TakesComposition()) editor->Composition(commit, preedit);
}

bool TNextGrid::WantsKey(WORD key, TShiftState) const { return key == VK_RETURN && m_inputSelected; }

void TNextGrid::WndProc(TMessage& Message) {
  if (Message.Msg != WM_VSCROLL && Message.Msg != WM_HSCROLL) return TCustomControl::WndProc(Message);
  bool vertical = Message.Msg == WM_VSCROLL;
  int pos = vertical ? m_topRow : m_horzOffset;
  int page = vertical ? std::max(1, VisibleRowCount() - 1) : std::max(1, ClientWidth());
  int line = vertical ? 1 : 8;
  pos = EnsureScrollBars().Requested(Message, pos, line, page);
  if (vertical) {
    SetTopRow(pos);
  } else {
    pos = std::clamp(pos, 0, std::max(0, ColumnsWidth() - ClientWidth()));
    if (pos != m_horzOffset) {
      if (m_editor) EndEditing();
      m_horzOffset = pos;
      Redraw();
    }
  }
  Message.Result = 0;
}

void TNextGrid::SetBounds(int left, int top, int width, int height) {
  bool resized = width != Width() || height != Height();
  if (resized && m_editor) EndEditing();
  TCustomControl::SetBounds(left, top, width, height);
}

// ---------------------------------------------------------------------------------------
// Drawing

void TNextGrid::DrawCell(TCanvas& c, TNxCustomColumn& column, int row, const TRect& r) {
  int col = column.Index();
  bool input = row == kNxInputRow;
  TCell inputCell;
  if (input) inputCell.SetAsString(column.InputValue());
  auto cellNow = [&]() -> const TCell& { return input ? inputCell : m_rows[row].cells[col]; };
  bool selected = input ? m_inputSelected : m_rows[row].selected;
  bool focusedCell = col == m_selectedColumn && (input ? m_inputSelected : row == m_selectedRow);
  bool drawSelected = selected && ((m_options & goSelectFullRow) || focusedCell);
  TNxCellState state = 0;
  if (cellNow().Empty()) state |= csEmpty;
  if (drawSelected) state |= csSelected;
  if (focusedCell && Focused()) state |= csFocused;
  TColor text = drawSelected && Focused() ? clHighlightText : column.Font().Color();
  TFontStyles style = column.Font().Style();
  // The handler may also set the cell's colour and hint for this paint.
  if (OnCellFormating && !input) {
    OnCellFormating(this, col, row, text, style, state);
    if (row >= RowCount() || column.Index() != col) return;
  }
  const TCell& cell = cellNow();
  TColor back = cell.Color() != clNone ? cell.Color() : column.Color();
  if (drawSelected) back = Focused() ? clHighlight : clBtnFace;
  c.Font().Assign(column.Font());
  c.Font().SetColor(text);
  c.Font().SetStyle(style);
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(back);
  c.FillRect(r);
  c.Brush().SetStyle(bsClear);
  // The content stays inside its cell.
  c.Handle()->SaveDC();
  c.Handle()->IntersectClipRect(r.Left, r.Top, r.Right, r.Bottom);
  column.DrawContent(c, r, cell, Enabled());
  c.Handle()->RestoreDC(-1);
  c.Brush().SetStyle(bsSolid);
}

void TNextGrid::Paint() {
  const platform::AutoReset painting(m_painting, true);
  TCanvas& c = ControlCanvas();
  c.Font().Assign(Font());
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(Color());
  c.FillRect(ClientRect());
  const ShownColumns shown = ColumnsShown();
  PaintRows(c, shown);
  const TRect area = PaintArea();
  if (area.Top < HeaderSize()) PaintHeader(c, shown);
  if (m_showInput && area.Bottom > RowsBottom()) PaintInputRow(c, shown);
}

TNextGrid::ShownColumns TNextGrid::ColumnsShown() const {
  ShownColumns shown;
  const int width = ClientWidth();
  for (TNxCustomColumn* col : m_columns.m_positions) {
    if (!col->Visible()) continue;
    int left = ColumnLeft(*col) - m_horzOffset;
    if (left + col->Width() > 0 && left < width) shown.push_back({col, left});
  }
  return shown;
}

// The rows with their grid lines, clipped to the body: a row shown in part ends at the
// input row.
void TNextGrid::PaintRows(TCanvas& c, const ShownColumns& shown) {
  const int bottom = RowsBottom();
  gfx::DeviceContext& dc = *c.Handle();
  dc.SaveDC();
  dc.IntersectClipRect(0, HeaderSize(), ClientWidth(), bottom);
  // Rows outside the area being painted are not shown by this paint and are left out.
  const TRect area = PaintArea();
  int lastBottom = HeaderSize();
  for (int row = m_topRow; row < RowCount(); ++row) {
    int top = HeaderSize() + (row - m_topRow) * m_rowSize;
    if (top >= bottom) break;
    lastBottom = top + m_rowSize;
    if (lastBottom <= area.Top || top >= area.Bottom) continue;
    for (auto [col, left] : shown)
      if (left < area.Right && left + col->Width() > area.Left)
        DrawCell(c, *col, row, {left, top, left + col->Width(), top + m_rowSize});
  }
  int rightEdge = shown.empty() ? 0 : shown.back().second + shown.back().first->Width();
  if (m_options & goGrid) {
    c.Pen().SetColor(m_gridLinesColor);
    for (int y = HeaderSize() + m_rowSize - 1; y < lastBottom; y += m_rowSize) {
      c.MoveTo(0, y);
      c.LineTo(rightEdge, y);
    }
    for (auto [col, left] : shown) {
      c.MoveTo(left + col->Width() - 1, HeaderSize());
      c.LineTo(left + col->Width() - 1, lastBottom);
    }
  }
  dc.RestoreDC(-1);
}

void TNextGrid::PaintHeader(TCanvas& c, const ShownColumns& shown) {
  if (HeaderSize() <= 0) return;
  for (auto [col, left] : shown) {
    TRect r{left, 0, left + col->Width(), HeaderSize()};
    c.Font().Assign(Font());
    StyleServices().DrawElement(c, teHeaderSection, ThemeStateOf(*this) & tsDisabled, r);
    TRect frame = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    c.Brush().SetStyle(bsClear);
    const std::u16string& caption = col->Header().Caption();
    int w = c.TextWidth(caption);
    int x = col->Header().Alignment() == taLeftJustify ? r.Left + kCellPadding
            : col->Header().Alignment() == taCenter    ? (r.Left + r.Right - w) / 2
                                                       : r.Right - w - kCellPadding;
    c.TextRect(frame, x, std::max(0, (HeaderSize() - c.TextHeight(caption)) / 2), caption);
    c.Brush().SetStyle(bsSolid);
    if (col->Sorted() && r.Width() > 12) PaintSortMark(c, *col, r);
  }
}

// The sort mark: a small triangle at the right of the header, up for ascending.
void TNextGrid::PaintSortMark(TCanvas& c, const TNxCustomColumn& column, const TRect& r) {
  int mx = r.Right - 10, my = HeaderSize() / 2;
  bool up = column.SortKind() == skAscending;
  const TPoint mark[] = {{mx, up ? my + 2 : my - 2}, {mx + 6, up ? my + 2 : my - 2}, {mx + 3, up ? my - 2 : my + 2}};
  c.Brush().SetColor(clBtnShadow);
  c.Pen().SetColor(clBtnShadow);
  c.Polygon(mark);
}

// The input row, with its caption while no editor is open in it and no input value
// differs from its column's default. Selected, the row's cells are drawn as selected
// under the caption.
void TNextGrid::PaintInputRow(TCanvas& c, const ShownColumns& shown) {
  const int bottom = RowsBottom(), width = ClientWidth();
  TRect r{0, bottom, width, ClientHeight()};
  c.Brush().SetColor(clBtnFace);
  c.FillRect(r);
  const bool prompt = InputEmpty() && !(m_inputSelected && Editing()) && !m_inputCaption.empty();
  if (!prompt || m_inputSelected)
    for (auto [col, left] : shown) DrawCell(c, *col, kNxInputRow, {left, bottom, left + col->Width(), ClientHeight()});
  if (prompt) {
    const bool onHighlight = m_inputSelected && Focused() && (m_options & goSelectFullRow);
    c.Font().Assign(Font());
    c.Font().SetColor(onHighlight ? clHighlightText : clGrayText);
    // Over the cells of a selected input row the prompt gets a ground of its own, so
    // that input values it covers do not run through it.
    if (m_inputSelected) {
      c.Brush().SetColor(onHighlight ? clHighlight : clBtnFace);
      c.FillRect({0, bottom + 1, std::min(width, c.TextWidth(m_inputCaption) + 2 * kCellPadding), ClientHeight()});
    }
    c.Brush().SetStyle(bsClear);
    c.TextRect(r, kCellPadding, bottom + std::max(0, (InputSize() - c.TextHeight(m_inputCaption)) / 2), m_inputCaption);
    c.Brush().SetStyle(bsSolid);
  }
  c.Pen().SetColor(clBtnShadow);
  c.MoveTo(0, bottom);
  c.LineTo(width, bottom);
}

}  // namespace vcl
