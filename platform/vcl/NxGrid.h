#pragma once
// The grid of typed columns: text, drop-down, date, image, check box and number columns,
// rows of cells that carry a text, an object reference, a hint and a colour, selection
// (one row or many, or the input row), the input row below the rows whose Enter appends a
// row, in-place editors per column kind with accept handlers that may refuse or normalise,
// formatting before each cell is drawn, sorting (custom comparisons too), and column
// widths, positions and visibility.
//
// The model is ours and every event fires from it: the grid draws itself through the
// canvas and its editors are child controls. Geometry is in 96-dpi units.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "groundwork/StringUtil.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"

namespace vcl {

class TNextGrid;
class TCustomImageList;
class TStringList;
class TStrings;
class TNxDatePopup;

enum TNxColumnOption : unsigned {
  coAutoSize = 1,
  coCanClick = 2,
  coCanInput = 4,
  coCanSort = 8,
  coDisableMoving = 16,
  coEditing = 32,
  coEditorAutoSelect = 64,
  coFixedSize = 128,
  coPublicUsing = 256,
  coShowTextFitHint = 512,
};
using TNxColumnOptions = unsigned;

// How a column compares its cells when the rows are sorted by it.
enum class TNxSortType { stAlphabetic, stBoolean, stCaseInsensitive, stCustom, stDate, stNumeric };
using enum TNxSortType;
enum class TNxSortKind { skAscending, skDescending };
using enum TNxSortKind;
enum class TNxComboBoxStyle { cbsDropDown, cbsDropDownList };
using enum TNxComboBoxStyle;

// What a cell is drawn as, handed to the formatting event.
enum TNxCellStateFlag : unsigned { csBoundary = 1, csEmpty = 2, csFocused = 4, csSelected = 8 };
using TNxCellState = unsigned;

enum TNxGridOption : unsigned {
  goGrid = 1,              // grid lines between the cells
  goHeader = 2,            // the column header
  goMultiSelect = 4,       // Ctrl and Shift select more than one row
  goSelectFullRow = 8,     // a selected row is drawn across every column
  goSecondClickEdit = 16,  // a click on the focused cell opens its editor
};
using TNxGridOptions = unsigned;

// The largest width a column takes, in units.
constexpr int kNxMaxColumnWidth = 10000;
// The row index GetCellRect and the hit test use for the input row, and for the header.
constexpr int kNxInputRow = -2;
constexpr int kNxHeaderRow = -1;

class TCell {
 public:
  const std::u16string& AsString() const { return m_text; }
  void SetAsString(std::u16string_view text) { m_text = text; }
  // The text as a whole number (0 when it is none); image columns keep the picture index.
  int AsInteger() const;
  void SetAsInteger(int value);
  double AsFloat() const;
  void SetAsFloat(double value);
  // "True" (any case) or a number other than 0.
  bool AsBoolean() const;
  void SetAsBoolean(bool value);
  // The object the row stands for; the grid never owns it.
  void* ObjectReference() const { return m_object; }
  void SetObjectReference(void* object) { m_object = object; }
  const std::u16string& Hint() const { return m_hint; }
  void SetHint(std::u16string_view hint) { m_hint = hint; }
  // The background of the cell; clNone draws the column's.
  TColor Color() const { return m_color; }
  void SetColor(TColor color) { m_color = color; }
  bool Empty() const { return m_text.empty(); }

 private:
  std::u16string m_text;
  std::u16string m_hint;
  void* m_object = nullptr;
  TColor m_color = clNone;
};

// A cell's key for sorting by a custom column, made once per row and sort by OnSortKey: a
// number, compared by value, or a text, compared as groundwork::CompareStringA compares
// (numbers in the user's format by value, otherwise natural order). Numbers sort before
// texts; a key left as it is is the number 0.
class TNxSortKey {
 public:
  void SetNumber(double value) {
    m_number = value;
    m_text.reset();
  }
  void SetText(std::u16string text) { m_text.emplace(std::move(text)); }

 private:
  friend class TNextGrid;
  double m_number = 0;
  std::optional<groundwork::CompareStringKey> m_text;
};

class TNxColumnHeader {
 public:
  const std::u16string& Caption() const { return m_caption; }
  void SetCaption(std::u16string_view caption);
  const std::u16string& Hint() const { return m_hint; }
  void SetHint(std::u16string_view hint) { m_hint = hint; }
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment a);

 private:
  friend class TNxCustomColumn;
  friend class TNxColumns;
  friend class TNextGrid;
  TNextGrid* m_grid = nullptr;
  std::u16string m_caption;
  std::u16string m_hint;
  TAlignment m_alignment = taLeftJustify;
};

// The editor a column's cells open.
enum class TNxEditorKind { None, Text, ComboBox, Date, CheckBox, Number, Button };

// A column, made with its grid as owner and then added to the grid's Columns. Its index
// is its place in Columns (creation order); its position is where it is shown.
class TNxCustomColumn : public TComponent {
 public:
  explicit TNxCustomColumn(TComponent* AOwner);
  ~TNxCustomColumn() override;

  TNextGrid* Grid() const { return m_grid; }
  TNxColumnHeader& Header() { return m_header; }
  const TNxColumnHeader& Header() const { return m_header; }
  // The place in Columns, or -1 outside a grid.
  int Index() const;
  // The display position, 0 leftmost. A position outside 0 ... column count - 1 is taken
  // as the nearest end; the columns between move over as a move does.
  int Position() const;
  void SetPosition(int position);
  // Width in units, kept within 0 ... kNxMaxColumnWidth.
  int Width() const { return m_width; }
  void SetWidth(int width);
  bool Visible() const { return m_visible; }
  void SetVisible(bool visible);
  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  TFont& Font() { return m_font; }
  const TFont& Font() const { return m_font; }
  TNxColumnOptions Options() const { return m_options; }
  void SetOptions(TNxColumnOptions options) { m_options = options; }
  bool HasOption(TNxColumnOption o) const { return (m_options & o) != 0; }
  // The value of new cells and the one the input row starts with and goes back to; an
  // input value still at the old default follows.
  const std::u16string& DefaultValue() const { return m_defaultValue; }
  void SetDefaultValue(std::u16string_view value);
  // The value of this column's cell of the input row.
  const std::u16string& InputValue() const { return m_inputValue; }
  void SetInputValue(std::u16string_view value);
  TNxSortType SortType() const { return m_sortType; }
  void SetSortType(TNxSortType type) { m_sortType = type; }
  // Setting the kind of the sorted column sorts the rows again, even to the same kind.
  TNxSortKind SortKind() const { return m_sortKind; }
  void SetSortKind(TNxSortKind kind);
  // The column the rows are sorted by; marking one sorted sorts the rows. Rows added or
  // edited later stay where they are until the rows are sorted again.
  bool Sorted() const { return m_sorted; }
  void SetSorted(bool sorted);

  virtual TNxEditorKind EditorKind() const { return TNxEditorKind::Text; }
  // The text a cell is drawn with.
  virtual std::u16string DisplayText(const TCell& cell) const { return cell.AsString(); }
  // Draws the content of a cell inside `r` with the colours already set on the canvas.
  virtual void DrawContent(TCanvas& canvas, const TRect& r, const TCell& cell, bool enabled) const;

 protected:
  // Draws `text` inside `r` as the header's alignment places it, centred from top to bottom.
  void DrawText(TCanvas& canvas, const TRect& r, std::u16string_view text) const;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Changed();

 private:
  friend class TNextGrid;
  friend class TNxColumns;
  TNextGrid* m_grid = nullptr;
  TNxColumnHeader m_header;
  int m_width = 75;
  bool m_visible = true;
  TColor m_color = clWindow;
  TFont m_font;
  TNxColumnOptions m_options = coCanClick | coCanInput | coCanSort | coEditing;
  std::u16string m_defaultValue;
  std::u16string m_inputValue;
  TNxSortType m_sortType = stAlphabetic;
  TNxSortKind m_sortKind = skAscending;
  bool m_sorted = false;
};

class TNxTextColumn : public TNxCustomColumn {
 public:
  explicit TNxTextColumn(TComponent* AOwner) : TNxCustomColumn(AOwner) {}
};

class TNxNumberColumn : public TNxCustomColumn {
 public:
  explicit TNxNumberColumn(TComponent* AOwner);
  TNxEditorKind EditorKind() const override { return TNxEditorKind::Number; }
};

class TNxComboBoxColumn : public TNxCustomColumn {
 public:
  explicit TNxComboBoxColumn(TComponent* AOwner);
  ~TNxComboBoxColumn() override;
  // A drop-down list takes only its items; a drop-down also takes typed text.
  TNxComboBoxStyle Style() const { return m_style; }
  void SetStyle(TNxComboBoxStyle style) { m_style = style; }
  // The choices, each with an object (often a code kept in the pointer).
  TStringList& Items() { return *m_items; }
  const TStringList& Items() const { return *m_items; }
  TNxEditorKind EditorKind() const override { return TNxEditorKind::ComboBox; }

 private:
  TNxComboBoxStyle m_style = cbsDropDown;
  std::unique_ptr<TStringList> m_items;
};

class TNxDateColumn : public TNxCustomColumn {
 public:
  explicit TNxDateColumn(TComponent* AOwner);
  // Cells without a date read "" and are drawn with EmptyCaption.
  bool HideWhenEmpty() const { return m_hideWhenEmpty; }
  void SetHideWhenEmpty(bool v) { m_hideWhenEmpty = v; }
  // The text of an empty cell when HideWhenEmpty, and the caption of the pop-up's button
  // that clears the date.
  const std::u16string& EmptyCaption() const { return m_emptyCaption; }
  void SetEmptyCaption(std::u16string_view c) { m_emptyCaption = c; }
  const std::u16string& TodayCaption() const { return m_todayCaption; }
  void SetTodayCaption(std::u16string_view c) { m_todayCaption = c; }
  TNxEditorKind EditorKind() const override { return TNxEditorKind::Date; }
  std::u16string DisplayText(const TCell& cell) const override;
  void DrawContent(TCanvas& canvas, const TRect& r, const TCell& cell, bool enabled) const override;

 private:
  bool m_hideWhenEmpty = false;
  std::u16string m_emptyCaption = u"None";
  std::u16string m_todayCaption = u"Today";
};

// A text column whose in-place editor carries a button at its right edge; a click on the
// button fires OnButtonClick (Sender: the column) with the editor still open. Typing into
// the editor is left to the grid's key filters.
class TNxButtonColumn : public TNxCustomColumn {
 public:
  explicit TNxButtonColumn(TComponent* AOwner) : TNxCustomColumn(AOwner) {}
  const std::u16string& ButtonCaption() const { return m_buttonCaption; }
  void SetButtonCaption(std::u16string_view caption) { m_buttonCaption = caption; }
  TNxEditorKind EditorKind() const override { return TNxEditorKind::Button; }
  TNotifyEvent OnButtonClick;

 private:
  std::u16string m_buttonCaption = u"...";
};

// Draws the picture of the cell's index (AsInteger) from Images; not edited in place.
class TNxImageColumn : public TNxCustomColumn {
 public:
  explicit TNxImageColumn(TComponent* AOwner);
  ~TNxImageColumn() override;
  TCustomImageList* Images() const { return m_images; }
  void SetImages(TCustomImageList* images);
  TNxEditorKind EditorKind() const override { return TNxEditorKind::None; }
  std::u16string DisplayText(const TCell&) const override { return {}; }
  void DrawContent(TCanvas& canvas, const TRect& r, const TCell& cell, bool enabled) const override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TCustomImageList* m_images = nullptr;
};

// A check box per cell ("True" or "False"); a click toggles it as an edit.
class TNxCheckBoxColumn : public TNxCustomColumn {
 public:
  explicit TNxCheckBoxColumn(TComponent* AOwner);
  TNxEditorKind EditorKind() const override { return TNxEditorKind::CheckBox; }
  std::u16string DisplayText(const TCell&) const override { return {}; }
  void DrawContent(TCanvas& canvas, const TRect& r, const TCell& cell, bool enabled) const override;
};

class TNxColumns {
 public:
  explicit TNxColumns(TNextGrid& grid) : m_grid(grid) {}
  int Count() const { return static_cast<int>(m_items.size()); }
  TNxCustomColumn* Item(int index) const;
  TNxCustomColumn* operator[](int index) const { return Item(index); }
  // Every column in index order, for walks that ask each one.
  const std::vector<TNxCustomColumn*>& All() const { return m_items; }
  // Appends the column (it takes the last position); the grid owns it from now on.
  TNxCustomColumn* AddColumn(TNxCustomColumn* column);
  // Frees the column of that index; the columns after it move down.
  void Delete(int index);
  void Clear();
  // The column shown at a display position.
  TNxCustomColumn* AtPosition(int position) const;

 private:
  friend class TNextGrid;
  friend class TNxCustomColumn;
  void Remove(TNxCustomColumn* column);
  TNextGrid& m_grid;
  std::vector<TNxCustomColumn*> m_items;      // index order
  std::vector<TNxCustomColumn*> m_positions;  // display order
};

using TNxCellEvent = std::function<void(TObject* Sender, int ACol, int ARow)>;
using TNxCellAcceptEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& Accept)>;
using TNxEditAcceptEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, std::u16string& Value, bool& Accept)>;
using TNxAcceptEvent = std::function<void(TObject* Sender, bool& Accept)>;
using TNxColumnEvent = std::function<void(TObject* Sender, int ACol)>;
using TNxColumnAcceptEvent = std::function<void(TObject* Sender, int ACol, bool& Accept)>;
using TNxInputEditAcceptEvent = std::function<void(TObject* Sender, int ACol, bool& Accept, std::u16string& Value)>;
using TNxCellFormatingEvent = std::function<void(TObject* Sender, int ACol, int ARow, TColor& TextColor,
                                                 TFontStyles& FontStyle, TNxCellState CellState)>;
using TNxSortColumnEvent = std::function<void(TObject* Sender, int ACol, bool Ascending)>;
using TNxCompareEvent = std::function<void(TObject* Sender, TCell& Cell1, TCell& Cell2, int& Compare)>;
using TNxSortKeyEvent = std::function<void(TObject* Sender, int ACol, const TCell& Cell, TNxSortKey& Key)>;

// Where a point of the grid lies.
struct TNxHitInfo {
  enum class Area { None, Header, HeaderEdge, Cell, Input } area = Area::None;
  int col = -1;  // column index
  int row = -1;  // row, kNxInputRow or kNxHeaderRow
};

class TNextGrid : public TCustomControl {
 public:
  explicit TNextGrid(TComponent* AOwner);
  ~TNextGrid() override;
  std::u16string WindowClassName() const override { return u"TNextGrid"; }

  TNxColumns& Columns() { return m_columns; }
  const TNxColumns& Columns() const { return m_columns; }
  TNxGridOptions Options() const { return m_options; }
  void SetOptions(TNxGridOptions options);
  TColor GridLinesColor() const { return m_gridLinesColor; }
  void SetGridLinesColor(TColor c);

  // Rows. New cells take their column's default value.
  int RowCount() const { return static_cast<int>(m_rows.size()); }
  void SetRowCount(int count);
  void AddRow(int count = 1);
  void InsertRow(int pos);
  void DeleteRow(int row);
  void ClearRows();
  // Moves a row (its cells and selection) to another place.
  void MoveRow(int from, int to);
  // Inside a bracket the grid neither repaints nor sorts; the last EndUpdate repaints.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return m_updating > 0; }

  // Cells; an index out of range throws EListError.
  const std::u16string& Cells(int col, int row) const;
  void SetCells(int col, int row, std::u16string_view text);
  TCell& Cell(int col, int row);
  const TCell& Cell(int col, int row) const;
  // The first row whose cell in `col` refers to `object`, or -1.
  int FindObjectRow(int col, const void* object) const;

  // Selection: the selected row (-1: none; the last one selected with multi-select), the
  // selected column, and the input row as the selection. Set in code, no event fires.
  int SelectedRow() const { return m_selectedRow; }
  void SetSelectedRow(int row);
  int SelectedColumn() const { return m_selectedColumn; }
  void SetSelectedColumn(int col);
  bool Selected(int row) const;
  void SetSelected(int row, bool selected);
  int SelectedCount() const;
  void ClearSelection();
  bool InputSelected() const { return m_inputSelected; }
  void SetInputSelected(bool selected);
  // The user's selection of a cell (row kNxInputRow: the input row's): OnBeforeSelect may
  // refuse it; then OnSelectCell (OnInputSelectCell for the input row). Ctrl adds or
  // removes a row and Shift extends from the anchor with multi-select. True when it moved.
  bool SelectCell(int col, int row, TShiftState shift = 0);

  // Scrolling: the first row shown (the last page is kept full) and the horizontal offset
  // in units.
  int TopRow() const { return m_topRow; }
  void SetTopRow(int row);
  int HorzOffset() const { return m_horzOffset; }
  void ScrollToRow(int row);
  void ScrollToColumn(int col);
  // Rows that fit between the header and the input row.
  int VisibleRowCount() const;

  // Geometry in client units, from the model. Row kNxHeaderRow gives the header cell,
  // kNxInputRow the input row's cell; a hidden column or a row scrolled out gives an
  // empty rectangle at its place.
  TRect GetCellRect(int col, int row) const;
  int HeaderSize() const { return (m_options & goHeader) ? m_headerSize : 0; }
  void SetHeaderSize(int size);
  int RowSize() const { return m_rowSize; }
  void SetRowSize(int size);
  int InputSize() const { return m_showInput ? m_inputSize : 0; }
  // What lies under a point: a header cell or its edge, a body cell, the input row.
  TNxHitInfo HitTest(int x, int y) const;
  // Rows are dragged with the control's drag events: in automatic mode a press on a body
  // cell may become a drag (never one on the header, its edges or the input row); the
  // drop handler finds its row with HitTest and moves it with MoveRow.
  bool CanAutoDrag(int X, int Y) const override;

  // The input row.
  bool ShowInput() const { return m_showInput; }
  void SetShowInput(bool v);
  const std::u16string& InputCaption() const { return m_inputCaption; }
  // Whether nothing is typed on the input row: every column's input value is empty or its
  // default (the caption shows there then).
  bool InputEmpty() const;
  void SetInputCaption(std::u16string_view c);
  // Puts `text` into the input cell of `col` and opens its editor with the caret after
  // the text, the input row selected.
  void InputColumn(int col, std::u16string_view text);
  // The input row's Enter: OnInputAccept; when accepted a row is appended and every
  // column's input value written into its cell in column order (OnChange for each),
  // every input value goes back to its column's default, then OnInputAdded. A refusal
  // keeps the input values. True when a row was added.
  bool AcceptInput();

  // In-place editing. EditCell opens the editor of a cell (OnBeforeEdit may refuse; the
  // column needs coEditing and an editor); row kNxInputRow edits the input cell
  // (OnBeforeInputEdit; the column needs coCanInput).
  bool EditCell(int col, int row);
  bool Editing() const { return m_editor != nullptr; }
  int EditingColumn() const { return m_editCol; }
  int EditingRow() const { return m_editRow; }
  // The open editor (an edit, a combo box or the date editor), or null.
  TWinControl* InplaceEditor() const;
  // Keeps the editor's text: OnEditAccept may refuse (the cell keeps its text and the
  // editor stays open) or change the value (the cell and the editor show it); then
  // OnChange, the editor closes and OnAfterEdit. For the input row: OnInputEditAccept,
  // the input value, OnAfterInputEdit. True when the text was kept.
  bool ApplyEditing();
  // Closes the editor without keeping its text.
  void EndEditing();
  // A check box cell toggled by the user: the same accept, change and after-edit steps.
  bool ToggleCheck(int col, int row);

  // Sorting by a column (the header click of a column with coCanSort does it).
  void SortColumn(int col, bool ascending);
  // The user's click on a header: OnHeaderClick; with coCanSort the column becomes the
  // sorted one (its kind flips when it already was), OnSortColumn, and the rows sort.
  void ClickHeader(int col);
  // The user dragged a column's edge to `width`: the width, then OnColumnResize.
  void UserResizeColumn(int col, int width);

  // The rows shown (the selected ones when `selectedOnly`), visible columns in display
  // order, cells by tabs and rows by CR LF; a cell holding a tab, a line break or a
  // quote is quoted with its quotes doubled.
  std::u16string CopyText(bool selectedOnly) const;

  // The popup menu of the header (the control's PopupMenu serves the rows).
  TComponent* HeaderPopupMenu() const { return m_headerPopup; }
  void SetHeaderPopupMenu(TComponent* menu);
  TComponent* PopupMenuAt(TPoint clientPoint) const override;

  TNxCellAcceptEvent OnBeforeSelect;
  TNxCellEvent OnSelectCell;
  TNxColumnEvent OnInputSelectCell;
  TNxCellAcceptEvent OnBeforeEdit;
  TNxEditAcceptEvent OnEditAccept;
  TNxCellEvent OnChange;
  TNxCellEvent OnAfterEdit;
  TNxColumnAcceptEvent OnBeforeInputEdit;
  TNxInputEditAcceptEvent OnInputEditAccept;
  TNxColumnEvent OnAfterInputEdit;
  TNxAcceptEvent OnInputAccept;
  TNotifyEvent OnInputAdded;
  TKeyEvent OnCellEditorKeyDown;
  TKeyPressEvent OnCellEditorKeyPress;
  TNxCellFormatingEvent OnCellFormating;
  TNxColumnEvent OnHeaderClick;
  TNxSortColumnEvent OnSortColumn;
  // A custom column sorts by the keys OnSortKey gives, each cell's made once per sort;
  // without it, by OnCompare asked for pairs of cells.
  TNxSortKeyEvent OnSortKey;
  TNxCompareEvent OnCompare;
  TNxColumnEvent OnColumnResize;
  TNxColumnEvent OnColumnMove;
  TNxCellEvent OnCellClick;

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DblClick() override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  // An input method composes on the grid as typing does: while no editor is open the
  // focused cell takes the composition, whose first letter opens its editor and goes on
  // composing there (never typed past the input method).
  bool TakesComposition() const override;
  void Composition(std::u16string_view commit, std::u16string_view preedit) override;
  bool WantsKey(WORD key, TShiftState shift) const override;
  void SetBounds(int left, int top, int width, int height) override;
  // Scroll messages (WM_VSCROLL by rows, WM_HSCROLL by units) move the view, and so does
  // the wheel.
  void WndProc(TMessage& Message) override;
  // The scroll bars take their room off the client: the rows' bar while the rows do not
  // fit, the columns' while they are wider than the grid.
  TRect ClientRect() const override;
  void UpdateScrollBars() override;
  bool ScrollsByWheel() const override { return true; }
  void Paint() override;

  // Internal: the editor's keys, after the key filters, and the editors' common face.
  void EditorKeyDown(WORD& Key, TShiftState Shift);
  // Moves the input row's editor to its next input cell (`step` 1 or -1); false past its last.
  bool EditNextInputCell(int col, int step);
  // The keys go to the form's next (or previous) control after the grid.
  void LeaveGrid(bool forward);
  class Editor;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  // The width of the shown columns.
  int ColumnsWidth() const;
  friend class TNxCustomColumn;
  friend class TNxColumns;
  friend class TNxColumnHeader;
  struct Row {
    std::vector<TCell> cells;
    bool selected = false;
  };
  void ColumnAdded(TNxCustomColumn* column);
  void ColumnGoing(TNxCustomColumn* column, int index);
  void CheckCell(int col, int row) const;
  Row MakeRow() const;
  void RowsChanged();
  void Redraw();
  // Asks for a new paint of one row alone (kNxInputRow: the input row), when shown.
  void RedrawRow(int row);
  void ApplySort();
  TNxCustomColumn* SortedColumn() const;
  std::vector<int> SortedOrder(const TNxCustomColumn& column);
  void OpenEditor(int col, int row, std::u16string_view text, bool caretAtEnd);
  void CloseEditor();
  int ColumnLeft(const TNxCustomColumn& column) const;
  int RowsBottom() const;
  void DrawCell(TCanvas& c, TNxCustomColumn& column, int row, const TRect& r);
  // The parts Paint draws, each over the columns shown (with their left edges).
  using ShownColumns = std::vector<std::pair<TNxCustomColumn*, int>>;
  ShownColumns ColumnsShown() const;
  void PaintRows(TCanvas& c, const ShownColumns& shown);
  void PaintHeader(TCanvas& c, const ShownColumns& shown);
  void PaintSortMark(TCanvas& c, const TNxCustomColumn& column, const TRect& r);
  void PaintInputRow(TCanvas& c, const ShownColumns& shown);

  TNxColumns m_columns;
  std::vector<Row> m_rows;
  TNxGridOptions m_options = goGrid | goHeader | goSelectFullRow;
  TColor m_gridLinesColor = clBtnFace;
  int m_updating = 0;
  bool m_sortPending = false;
  int m_selectedRow = -1;
  int m_selectedColumn = 0;
  int m_anchorRow = -1;
  bool m_inputSelected = false;
  int m_topRow = 0;
  int m_horzOffset = 0;
  int m_headerSize = 20;
  int m_rowSize = 16;
  int m_inputSize = 18;
  bool m_showInput = false;
  std::u16string m_inputCaption;
  Editor* m_editor = nullptr;
  // A closed editor whose button click is still running; freed once the click returns.
  Editor* m_retiredEditor = nullptr;
  int m_editCol = -1;
  int m_editRow = -1;
  bool m_applying = false;
  bool m_painting = false;
  TComponent* m_headerPopup = nullptr;
  // A column edge being dragged: its column and where the drag started.
  int m_resizeCol = -1;
  int m_resizeStartX = 0;
  int m_resizeStartWidth = 0;
};

// The pop-up calendar of an open date editor, or null for another editor.
TNxDatePopup* DateEditorPopup(TWinControl* editor);
// The button of an open button editor, or null for another editor.
TButton* ButtonEditorButton(TWinControl* editor);

}  // namespace vcl
