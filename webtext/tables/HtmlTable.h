#pragma once
// The table library: lookups of the table, row and section around a cell, data tables and
// their repeating rows and columns, cell lists and grids, the page's cell selection, and
// the grid model of a table. Every cell pointer put into a list or grid here carries one
// reference, which the list's owner releases. Two cell pointers are the same cell when
// they answer the same IUnknown. Missing interfaces end a function quietly (false, 0, a
// null out-parameter or an unchanged list). User-interface thread only.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"
#include "webtext/dom/HtmlTable.h"
#include "webtext/dom/HtmlWalkers.h"

// A list of cells and a grid of them, row by row. Each pointer put in by these helpers
// carries a reference that the owner releases.
using TABLECELL_VECTOR = std::vector<IHTMLTableCell*>;
using TABLECELL_2DVECTOR = std::vector<TABLECELL_VECTOR>;

using TABLEROW_VECTOR = std::vector<IHTMLTableRow*>;

// What CloneTableCell copies beside the cell's presentation and inline style.
enum ECloneCell : int { kCloneRowSpan = 1, kCloneColSpan = 2, kCloneRepeatColIndex = 4 };
// Copies alignment, background, colours, size, wrapping and the inline style of the source
// cell onto the target; spans above 1 and "repeatcolindex" only as `what` asks.
void CloneTableCell(IHTMLTableCell* source, IHTMLTableCell* target, int what);

// The cell's row and column spans into the out pointers given; nothing for a null cell.
void GetTableCellSpans(IHTMLTableCell* cell, int* rowSpan, int* colSpan);
// A span grown (or shrunk) by `by`, kept within 1 and the largest int: spans come from
// outside markup and may already be as large as an int holds.
int AddToSpan(int span, int by);
// The nearest table at or above the cell, with a reference; stays null when none.
void GetContainingTable(IHTMLTableCell* cell, IHTMLTable** table);
// A new cell at `position` of the row (appended when the position is past its cells or
// negative), with a reference; null when the row refuses.
platform::ComPtr<IHTMLTableCell> InsertTableCell(IHTMLTableRow* row, int position);
// The nearest row at or above the cell as an owning pointer.
platform::ComPtr<IHTMLTableRow> ContainingRow(IHTMLTableCell* cell);

// The nearest row or section at or above the cell, with a reference; null when none.
void GetContainingTableRow(IHTMLTableCell* cell, IHTMLTableRow** row);
void GetContainingTableSection(IHTMLTableCell* cell, IHTMLTableSection** section);
// The row at that index of the table's rows collection; null outside it.
void GetTableRow(IHTMLTable* table, int index, IHTMLTableRow** row);
int GetNumberOfRows(IHTMLTable* table);
int GetNumberOfCells(IHTMLTableRow* row);

// "clv:datatable" is exactly "table".
bool IsDataTable(IHTMLTable* table);
// "clv:repeatrowindex" / "clv:repeatcolindex" reads as an integer above 0.
bool IsRepeatingRow(IHTMLTableRow* row);
bool IsRepeatingCol(IHTMLTableCell* cell);
// The selection (its first control, or its text's parent) lies in a table.
bool IsInsideTable(IDispatch* document);
// The active element lies in a cell of a data table.
bool IsDataTableActive(IDispatch* document);
// The scroll width of the cell around the selection; 0 without one.
int GetCurrentCellWidth(IDispatch* document);
// The table of a control that merges equal values ("clv:merge-cells" = "true").
bool GetDataTableIfGroupable(IHTMLElement* control, IHTMLElement** table);

// One grid row per row of the table's rows collection, each with that row's cells in order,
// spans not considered. The grid is expected empty.
void FillTableCellVector(TABLECELL_2DVECTOR& grid, IHTMLTable* table);
// Appends the cells of one row.
void FillTableCellVector(TABLECELL_VECTOR& cells, IHTMLTableRow* row);
// One grid row for every row with a non-empty "clv:repeatrowindex" ("0" included), in
// document order, each with that row's cells.
void FillTableCellVectorFromBody(TABLECELL_2DVECTOR& grid, IHTMLTable* table);
// Appends the rows of the table's rows collection.
void FillTableRowVector(TABLEROW_VECTOR& rows, IHTMLTable* table);
// Exactly `rows` rows of exactly `columns` slots; what is cut is not released.
void ResizeTableCellVector(TABLECELL_2DVECTOR& grid, int rows, int columns);

// ---- Columns, widths and row heights ----
// Column widths live in the inline "width" of the table's COL elements, row heights in the
// inline "minHeight" of the rows, both as whole pixels with "px"; lengths in other units
// are converted, anything else (a percentage) reads as 0, and every reading is held to
// the int range.

// The narrowest column that SetTableCellWidth and InsertTableColElement write.
constexpr int kMinColumnWidth = 20;
// Shares `total` among `parts` entries, each at least 1, the larger ones first; answers
// total - parts (nothing is shared when that is not positive).
int CalcSpan(int total, int parts, std::vector<int>& spans);
// Shares total - parts among `parts` entries, each at least 0; answers total - parts.
int CalcColsToAdd(int parts, int total, std::vector<int>& additions);
// A COL element lies anywhere in the table (nested tables included).
bool HasTableColGroup(IHTMLTable* table);
// Appends the table's COL elements in document order, stopping at a nested table once one
// was found.
void GetTableColElements(IHTMLTable* table, std::vector<IHTMLElement*>& columns);
void GetTableColElement(IHTMLTable* table, int index, IHTMLTableCol** column);
int GetTableCellWidth(IHTMLTable* table, int column);
// The width of one COL element, read as GetTableCellWidth reads it.
int GetTableColWidth(IHTMLElement* column);
// Writes at least kMinColumnWidth; answers the width written (also without such a COL).
int SetTableCellWidth(IHTMLTable* table, int column, long width);
// The columns that the cells before this one in its row span; left alone outside a row.
void GetTableCellIndex(IHTMLTableCell* cell, int* column);
int GetTableRowHeight(IHTMLTableRow* row);
// Sets the minimum height, then keeps the rendered height when the content needs more;
// answers the rendered height.
int SetTableRowHeight(IHTMLTableRow* row, long height);
enum class TColPlace { kAfter, kBefore };
// Adds a COL (at least kMinColumnWidth wide) before or after `column` in the table's first
// COLGROUP, made as the table's last child when there is none.
void InsertTableColElement(IHTMLTable* table, long column, TColPlace place, int width, IHTMLElement** added);
enum class TColWidth { kDrop, kGiveToPrevious };
// Removes COL number `column` (counting every COL below the table).
void RemoveTableColElement(IHTMLTable* table, long column, TColWidth width);
void ClearContentsOfSelectedCells(const TABLECELL_VECTOR& cells);
void ClearContentsOfSelectedCells(IDispatch* document);

// Collects the COL elements of a walk over a table's descendants; a nested table ends the
// walk once a COL was found.
class CHtmlElemFindTableCols : public CHtmlElemAccess {
 public:
  ~CHtmlElemFindTableCols() override;
  bool OnElementFound(IHTMLElement* element) override;
  std::vector<IHTMLElement*> m_columns;  // one reference each
  bool m_found = false;
};

// ---- Cell selection of tables, row heights after a split, data ids ----

// Makes the minimum height of every row that has one its rendered height.
class CHtmlTableAdjustRowHeight : public CHtmlTableAccess {
 public:
  virtual ~CHtmlTableAdjustRowHeight() = default;
  bool OnTableRowFound(IHTMLTableRow* row) override;
};
// Unmarks the cells of the table of the selection's first cell segment and empties the
// editor's selection.
void ClearTableSelection(IDispatch* document);
void ClearTableSelection(IHTMLElement* element);
// Unmarks the cells of every table of the element's document.
void ClearTableSelection2(IHTMLElement* element);
// Marks every cell of every table of the document.
void SelectAllTableCells(IDispatch* document);
// Marks every cell of one table (after clearing) and hides the caret.
void SelectAllTableCells(IHTMLElement* table);
// The data id of the one repeating row with that number, or GUID_NULL.
GUID GetDataIDFromRow(IHTMLTable* table, int row);
// The data id of the repeating column with that number (the last of its cells that has
// one), or GUID_NULL.
GUID GetDataIDFromCol(IHTMLTable* table, int column);

enum class TCaretCell { kIgnore, kTake };
enum class TElementCells { kCellsOnly, kEnclosingCell };
// Appends the selected cells, each once: with kEnclosingCell a selected element stands for
// its cell (cells of the first table met only); with kTake the caret's cell when nothing
// else is selected.
void GetSelectedTableCells(TABLECELL_VECTOR& cells, IDispatch* document, TCaretCell caret, TElementCells elements);
// Puts every listed cell on the page's selection list; no highlight changes.
void SetSelectedTableCells(const TABLECELL_VECTOR& cells, IDispatch* document);
bool IsTableCellsSelected(IDispatch* document);
bool IsTableCellSelected(const TABLECELL_VECTOR& cells, IHTMLTableCell* cell);
// The selected text overlaps the element's text.
bool IsSelectedTxtInElement(IHTMLElement* element);

// Counts the rows of the header, body and footer sections of a data table.
class CHtmlTableRowCount : public CHtmlTableAccess {
 public:
  virtual ~CHtmlTableRowCount() = default;
  bool OnTableSectionFound(IHTMLTableSection* section) override;
  int m_headerRows = 0;
  int m_bodyRows = 0;
  int m_footerRows = 0;
};

// Appends a grid row for each row walked (only the repeating rows in that mode).
class CHtmlTableFillTableCellVector : public CHtmlTableAccess {
 public:
  enum class TRows { kAll, kRepeatingOnly };
  CHtmlTableFillTableCellVector(TABLECELL_2DVECTOR* grid, TRows rows) : m_grid(grid), m_rows(rows) {}
  virtual ~CHtmlTableFillTableCellVector() = default;
  bool OnTableRowFound(IHTMLTableRow* row) override;

 private:
  TABLECELL_2DVECTOR* m_grid;  // not owned
  TRows m_rows;
};

// A table as a grid: a slot for every row and column, each holding the cell that covers it,
// so a spanning cell stands in several slots. Hidden cells take no slot. A snapshot of the
// table when it was built. Coordinates are (row, column) from 0.
class CTableHelperBase {
 public:
  CTableHelperBase() = default;
  CTableHelperBase(const CTableHelperBase&) = delete;
  CTableHelperBase& operator=(const CTableHelperBase&) = delete;
  virtual ~CTableHelperBase();

  // Builds the grid once, on a fresh model.
  void CreateModel(IHTMLTable* table);
  // A visible cell's spans as the table gives them.
  struct CellSpans {
    int rowSpan = 1;
    int colSpan = 1;
  };
  // The column of every visible cell's first slot in the grid CreateModel builds from the
  // same rows, without building the grid: `cells` holds the visible cells of all rows in
  // order, those of row r from rowStarts[r] on. -1 for a cell the grid has no room for,
  // and for every cell when the grid would pass kMaxSlots. Linear in the cells and
  // columns.
  static std::vector<int> FirstSlotColumns(const std::vector<CellSpans>& cells,
                                           const std::vector<std::size_t>& rowStarts);
  // Rows of the grid, positions of its first row.
  void GetTableSize(int* rows, int* columns) const;
  // Places a cell at the first free slot of `row` at or after `position`, over the free
  // slots of its spans that lie inside the grid.
  void FillTableCell(int row, int position, int rowSpan, int colSpan, IHTMLTableCell* cell);
  // First row and column of the cell and how many it covers; -1, -1, 0, 0 when absent.
  void FindTableCell(IHTMLTableCell* cell, int* row, int* column, int* rows, int* columns) const;
  // The cell of a slot with a reference (null for an empty slot); `cell` is left alone
  // outside the grid.
  void GetTableCell(int row, int column, IHTMLTableCell** cell) const;
  bool IsThereMissingCell() const;
  // Whether every combination of the rows and columns the cells cover is covered by one of
  // them; the first row and column and the numbers of distinct rows and columns covered.
  bool IsSelectionSquare(const TABLECELL_VECTOR& cells, int* top, int* rows, int* left, int* columns) const;
  bool IsSameCell(int row1, int column1, int row2, int column2) const;
  // Every slot holds a listed cell (true for an empty grid).
  bool IsEntireTableSelected(const TABLECELL_VECTOR& cells) const;
  // The listed cells, from their first slot over their live spans, reach every row or
  // every column.
  bool DoesSelectionCoverAllRows(const TABLECELL_VECTOR& cells) const;
  bool DoesSelectionCoverAllCols(const TABLECELL_VECTOR& cells) const;
  // A model row as an index within its data-table section; a position at the end of a
  // section still counts in it.
  int GetRowIndexInSection(int row) const;
  // Writes the grid to the debugger output.
  void CheckModel() const;
  // Lends the grid to another model over the same table, which must not outlive this one.
  TABLECELL_2DVECTOR* GetCurrentTableCells() { return &m_vecTableCells; }
  void SetCurrentTableCells(IHTMLTable* table, TABLECELL_2DVECTOR* grid);

  // A grid of more slots than this is not built: the model stays empty.
  static constexpr long long kMaxSlots = 1 << 20;
  // The largest column span taken from a cell, as browsers read it.
  static constexpr int kMaxColSpan = 1000;

 protected:
  platform::ComPtr<IHTMLTable> m_spTable;
  platform::ComPtr<IHTMLElement> m_spElemTable;
  TABLECELL_2DVECTOR m_vecTableCells;
  bool m_bOwnCells = false;

 private:
  void ReleaseCells();
};

// The cell of a slot of the table's model, built for the call: false for a row outside the
// table or a column not below the cell count of its first row; true otherwise, with a
// null cell for an empty slot.
bool GetTableCell(IHTMLTable* table, int row, int column, IHTMLTableCell** cell);
// The first text input, list box, or "text", "richtext" or "date" control in the cell
// (the cell itself last); null when the first control element is of another kind.
void GetControlFromCell(IHTMLTableCell* cell, IHTMLControlElement** control);

struct IBehaviorFactory;

// The editor of a layout table over the model built by the constructor. Every step reads
// the grid as it was built (no operation rebuilds it) and the live table as it is now;
// one editor serves one command. A table with a missing slot is neither split nor merged.
class CTableHelper : public CTableHelperBase {
 public:
  explicit CTableHelper(IHTMLTable* table) { CreateModel(table); }
  ~CTableHelper() override = default;
  // The rows the cells cover can go without cutting a cell that reaches into or out of them.
  bool CanDeleteRow(const TABLECELL_VECTOR& cells) const;
  // The cells cover at least one column.
  bool CanDeleteColumn(const TABLECELL_VECTOR& cells) const;

  enum class TSplit { kColumns, kRows };
  // Splits the cell into `count` columns or rows; a count below 2 changes nothing.
  void SplitCell(IHTMLTableCell* cell, TSplit split, int count);
  // The index in the live row at which a cell for grid column `column` goes: the cells that
  // begin in the row left of it.
  int GetCellInsertPos(int row, int column) const;
  enum class TTableKind { kLayout, kData };
  // Merges the rectangle of cells into its top-left cell, their contents after its own;
  // in a data table only the controls of the first cell holding any are kept. The factory
  // (null allowed) attaches the merged content's behaviours again.
  void MergeCells(const TABLECELL_VECTOR& cells, IBehaviorFactory* factory, TTableKind kind);
  enum class TInsert { kAfter, kBefore };
  // `count` rows above the selection's top row or below its bottom row; 0 or less: none.
  void InsertRow(const TABLECELL_VECTOR& cells, TInsert place, int count);
  // `count` columns left of the selection's left column or right of its right column.
  void InsertColumn(const TABLECELL_VECTOR& cells, TInsert place, int count);
  void SelectTable();
  // Every cell of the rows or columns the listed cells cover, spanning cells included.
  void SelectRow(const TABLECELL_VECTOR& cells);
  void SelectColumn(const TABLECELL_VECTOR& cells);
  void SelectCell(IHTMLTableCell* cell);

  // Removes the table and empties the page's selection list.
  void DeleteTable();
  // The rows or columns the cells cover (the table when they cover all); the selection
  // list is emptied in every case.
  void DeleteRow(const TABLECELL_VECTOR& cells);
  void DeleteColumn(const TABLECELL_VECTOR& cells);
  // The table, whole rows, whole columns or only the cells' contents, as the selection
  // amounts to.
  void DeleteSelection(const TABLECELL_VECTOR& cells);
  // Removes the cells of a last column that only some rows reach.
  void FixGhostColumn();
  // The rows a deletion of the columns leaves without cells of their own, and the new row
  // spans of the cells crossing them; each listed row and cell carries a reference.
  void FindExtraRowsAndCellsAffectedByDeleteCol(int left, int columns, std::vector<IHTMLTableRow*>& rows,
                                                std::map<IHTMLTableCell*, long>& spans) const;
  int GetColumnWidth(const TABLECELL_VECTOR& cells) const;
  int GetRowHeight(const TABLECELL_VECTOR& cells) const;
  void SetColumnWidth(const TABLECELL_VECTOR& cells, int width);
  void SetRowHeight(const TABLECELL_VECTOR& cells, int height);
  // Every selected column or row gets the mean of their widths or heights.
  void DistributeColumnWidths(const TABLECELL_VECTOR& cells);
  void DistributeRowHeights(const TABLECELL_VECTOR& cells);

  // The minimum height given to an inserted row, in pixels.
  static constexpr int kNewRowHeight = 20;

 private:
  IHTMLTableCell* Slot(int row, int column) const;
  void SplitIntoColumns(IHTMLTableCell* cell, int row, int column, int count);
  void SplitIntoRows(IHTMLTableCell* cell, int row, int column, int count);
  void WidenColumnCells(IHTMLTableCell* cell, int column, int by);
  void LengthenRowCells(IHTMLTableCell* cell, int row, int column, int by);
  int MergeColumnBoundaries(int top, int rows, int left, int columns);
  int MergeRowBoundaries(int top, int rows, int left, int columns);
  void MoveContents(IHTMLTableCell* kept, const TABLECELL_VECTOR& others, TTableKind kind);
  enum class TLines { kRows, kColumns };
  void SelectSlots(const TABLECELL_VECTOR& cells, TLines lines);
};

// The editor of a data table: rows go into its header or footer (the body's rows repeat
// with the data), columns go everywhere, and the repeating row and column are kept. Built
// over a table, or empty and then lent a grid with SetCurrentTableCells.
class CDataTableHelper : public CTableHelperBase {
 public:
  enum ETableSection { tsHeader = 0, tsBody = 1, tsFooter = 2 };
  CDataTableHelper() = default;
  explicit CDataTableHelper(IHTMLTable* table) { CreateModel(table); }
  ~CDataTableHelper() override = default;

  // The first TBODY marked for the section, with a reference; left alone when none.
  void GetTableSection(ETableSection section, IHTMLTableSection** found) const;
  int GetRowCountInSection(ETableSection section) const;
  // Makes an empty header before the body and an empty footer at the end when missing.
  void AssureHeaderAndFooterSectionExist();
  // The first COL whose "clv:repeatcol" is exactly "true".
  bool HasRepeatCol(int* column) const;
  int GetNumberOfRepeatCols() const;
  bool IsTableCellInRepeatingRow(IHTMLTableCell* cell) const;
  bool IsTableCellInRepeatingCol(IHTMLTableCell* cell) const;
  bool IsRepeatSectionSelected(const TABLECELL_VECTOR& cells) const;
  enum class TInsert { kAfter, kBefore };
  void InsertRow(const TABLECELL_VECTOR& cells, TInsert place, int count);
  // New cells of a repeating row hold a text box named kTempControlName, 100% wide.
  void InsertColumn(const TABLECELL_VECTOR& cells, TInsert place, int count);
  // No listed cell lies in a repeating row (false for an empty list).
  bool CanDeleteRow(const TABLECELL_VECTOR& cells) const;
  bool CanDeleteColumn(const TABLECELL_VECTOR& cells) const;

  // ---- Repeating column, sorting and fill-out ----
  // The listed cells share one column of single cells that is not the repeating column.
  bool CanSetAsRepeatCol(const TABLECELL_VECTOR& cells, int* column) const;
  // Makes it the repeating column (the old marks go) and turns off its grouping options.
  void SetAsRepeatCol(const TABLECELL_VECTOR& cells);
  void RemoveRepeatCol();
  // The selected column has a sortable control in a body cell.
  bool CanSortCol(const TABLECELL_VECTOR& cells) const;
  // The id of that control and its cell's repeat index (-1 without one); left alone when
  // there is no such control.
  void GetSortableCtrlNameInSelectedCol(const TABLECELL_VECTOR& cells, std::u16string& name, int* repeatIndex) const;
  // Never the last instance of a repeating row or column.
  bool CanDeleteRowInFillout(const TABLECELL_VECTOR& cells) const;
  bool CanDeleteColInFillout(const TABLECELL_VECTOR& cells) const;
  // A repeating cell whose first control is an editable text box, rich text or date.
  bool CanPopulateFromClipboard(IHTMLTableCell* cell) const;
  // True when exactly one cell is listed and it holds NO control; the edit status relies
  // on this meaning, whatever the name says.
  bool DoesContainControl(const TABLECELL_VECTOR& cells) const;
  // The text of the column's lowest header row that has one (a rotated text's display
  // value first).
  std::u16string GetColumnHeaderText(int column) const;

  // The name of a control made by InsertColumn, which the form view replaces at once.
  static constexpr const char16_t* kTempControlName = u"__TempControlID__";
  // The minimum height given to an inserted row, in pixels.
  static constexpr int kNewRowHeight = 25;
};

// Keeps the first control of a sortable kind and stops there.
class CHtmlFindSortableCtrl : public CHtmlElemAccess {
 public:
  ~CHtmlFindSortableCtrl() override = default;
  bool OnElementFound(IHTMLElement* element) override;
  bool IsCtrlFound() const { return static_cast<bool>(m_element); }
  void GetElement(IHTMLElement** element) const;

 private:
  platform::ComPtr<IHTMLElement> m_element;
};

// Turns "clv:merge-cells" and "clv:auto-populate" from "true" to "false".
class CHtmlRemoveGroupingOption : public CHtmlElemAccess {
 public:
  ~CHtmlRemoveGroupingOption() override = default;
  bool OnElementFound(IHTMLElement* element) override;
};
