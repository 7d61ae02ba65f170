#pragma once
// Walks over the sections, rows and cells of one table, and the visitors that select
// cells and collect sections and group labels.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"

// True when the cell's own inline style hides it ("display: none"); a style sheet rule
// does not count. False for a null cell or a style that cannot be read.
bool IsHiddenCell(IHTMLTableCell* cell);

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
