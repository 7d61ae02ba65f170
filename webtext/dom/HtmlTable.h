#pragma once
// Table cells as the table helpers see them.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"

// True when the cell's own inline style hides it ("display: none"); a style sheet rule
// does not count. False for a null cell or a style that cannot be read.
bool IsHiddenCell(IHTMLTableCell* cell);

// A list of cells and a grid of them, row by row. Each pointer put in by these helpers
// carries a reference that the owner releases.
using TABLECELL_VECTOR = std::vector<IHTMLTableCell*>;
using TABLECELL_2DVECTOR = std::vector<TABLECELL_VECTOR>;

// The cell's row and column spans into the out pointers given; nothing for a null cell.
void GetTableCellSpans(IHTMLTableCell* cell, int* rowSpan, int* colSpan);
// The nearest table at or above the cell, with a reference; stays null when none.
void GetContainingTable(IHTMLTableCell* cell, IHTMLTable** table);
// One grid row per row of the table's rows collection, each with that row's cells in order,
// spans not considered. The grid is expected empty.
void FillTableCellVector(TABLECELL_2DVECTOR& grid, IHTMLTable* table);
// Appends the cells of one row.
void FillTableCellVector(TABLECELL_VECTOR& cells, IHTMLTableRow* row);
// Exactly `rows` rows of exactly `columns` slots; what is cut is not released.
void ResizeTableCellVector(TABLECELL_2DVECTOR& grid, int rows, int columns);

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

// The model of a layout table, built by the constructor, with the checks of its edits.
class CTableHelper : public CTableHelperBase {
 public:
  explicit CTableHelper(IHTMLTable* table) { CreateModel(table); }
  ~CTableHelper() override = default;
  // The rows the cells cover can go without cutting a cell that reaches into or out of them.
  bool CanDeleteRow(const TABLECELL_VECTOR& cells) const;
  // The cells cover at least one column.
  bool CanDeleteColumn(const TABLECELL_VECTOR& cells) const;
};

// A visitor of one table's sections, rows and cells. The walkers set the indices before
// each callback; a false answer (but from OnTableSectionFound) stops the walk at once.
class CHtmlTableAccess {
 public:
  virtual bool OnTableSectionFound(IHTMLTableSection* /*section*/) { return true; }
  virtual bool OnTableRowFound(IHTMLTableRow* /*row*/) { return true; }
  virtual bool OnTableCellFound(IHTMLTableCell* /*cell*/) { return true; }
  virtual bool OnTableRowEnd() { return true; }
  virtual bool OnTableSectionEnd() { return true; }
  virtual void OnTableEnd() {}

  // "Header", "Body" or "Footer" during the walk by sections.
  std::u16string m_sectionName;
  int m_sectionIndex = 0;
  int m_rowIndex = 0;
  int m_cellIndex = 0;

 protected:
  ~CHtmlTableAccess() = default;
};

// By sections: header, bodies, footer; rows and cells counted within their section and row.
void IterateHtmlTable(IHTMLElement* table, CHtmlTableAccess* visitor);
// All rows of the table as one list; hidden cells are skipped and not counted.
void IterateHtmlTable2(IHTMLElement* table, CHtmlTableAccess* visitor);

// Marks a chosen set of cells as selected (highlighted through the runtime style, in the
// editor's selection list, the caret in the last one) and unmarks every other cell walked.
class CHtmlTableCellSelection : public CHtmlTableAccess {
 public:
  enum ESelectionMode {
    eAllCells = 0,
    eNoCells = 1,
    eRows = 2,       // rows [first row, first row + row count)
    eColumns = 3,    // cell indices [first column, first column + column count)
    eOneCell = 4,    // (first row, first column)
    eRectangle = 5,  // cells whose box overlaps the selection rectangle
    eCellSet = 6,    // the (row, cell) pairs given
  };
  explicit CHtmlTableCellSelection(ESelectionMode mode) : m_mode(mode) {}
  virtual ~CHtmlTableCellSelection() = default;
  void SetSelectionRange(int left, int top, int right, int bottom);
  void SetRowIndex(int first, int count);
  void SetColIndex(int first, int count);
  void SpecifyCells(const std::set<std::pair<int, int>>& cells) { m_cells = cells; }
  bool OnTableCellFound(IHTMLTableCell* cell) override;

 private:
  bool IsSelected(IHTMLElement* cell) const;

  ESelectionMode m_mode;
  int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
  int m_firstRow = 0, m_rowCount = 0;
  int m_firstCol = 0, m_colCount = 0;
  std::set<std::pair<int, int>> m_cells;
};

// The sections met by the walk by sections, each with a reference.
class CHtmlGetTableSections : public CHtmlTableAccess {
 public:
  CHtmlGetTableSections() = default;
  CHtmlGetTableSections(const CHtmlGetTableSections&) = delete;
  CHtmlGetTableSections& operator=(const CHtmlGetTableSections&) = delete;
  virtual ~CHtmlGetTableSections();
  bool OnTableSectionFound(IHTMLTableSection* section) override;
  int GetNumberOfSections() const { return static_cast<int>(m_sections.size()); }
  // Leaves `section` alone when the index is out of range.
  void GetSection(int index, IHTMLTableSection** section) const;

 private:
  std::vector<IHTMLTableSection*> m_sections;
};

// The identifiers of the group-label fields (text inputs with "grouplabel" set to "row"
// or "col") in the cells walked.
class CHtmlTableGroupLabelInfo : public CHtmlTableAccess {
 public:
  virtual ~CHtmlTableGroupLabelInfo() = default;
  bool OnTableCellFound(IHTMLTableCell* cell) override;

  std::set<std::u16string> m_rowLabels;
  std::set<std::u16string> m_colLabels;
};
