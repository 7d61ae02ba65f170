#pragma once
// Column grouping of data tables. A body column whose first-row text control carries
// "clv:merge-cells" "true" shows each run of equal stored values as one cell: the run's
// first cell spans its rows, the others stay in their rows with display "none". A run of
// a later grouped column never crosses a run boundary of an earlier one. The merging lives
// only in the page; a column whose stored values do not number one per body row is left as
// it is (the page and the data disagree during an edit).

#include <string>

#include "platform/html/mshtml/MsHtml.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/tables/HtmlTable.h"

struct _xmlDoc;

// The body cell grid of a data table; releases its cells.
struct BodyCellGrid {
  explicit BodyCellGrid(IHTMLTable* table);
  ~BodyCellGrid();
  BodyCellGrid(const BodyCellGrid&) = delete;
  BodyCellGrid& operator=(const BodyCellGrid&) = delete;
  int Rows() const { return static_cast<int>(cells.size()); }
  int Columns() const { return cells.empty() ? 0 : static_cast<int>(cells.front().size()); }
  // The cell, null outside the grid or its row.
  IHTMLTableCell* At(int row, int column) const;

  TABLECELL_2DVECTOR cells;
};

void MergeEqualCells(IHTMLTable* table, _xmlDoc* dataXml);
// Undoes every merge and gives each formerly hidden cell the value of its run.
void UnmergeCells(IHTMLTable* table);

// The cell's value control: its first "text" control, else its first "rotatedtext" one.
void FindCellTextControl(IDispatch* cell, IHTMLElement** control);
bool IsGroupedColumnCell(IDispatch* cell);
// The text of a "text" control, "clv:value" of a "rotatedtext" one, empty otherwise.
std::u16string GetCellValueText(IDispatch* cell);
void SetCellValueText(IDispatch* cell, const char16_t* text);
void HideCell(IDispatch* cell);
// Display "inline" for a cell whose display is set to anything but "inline".
void ShowHiddenCell(IDispatch* cell);
int GetCellRowSpan(IDispatch* cell);
void SetCellRowSpan(IDispatch* cell, int rowSpan);

// Merges (EGrouping::kApply) or unmerges every data table of a walk over TABLE elements.
class CHtmlApplyColGrouping : public CHtmlElemAccess {
 public:
  enum class EGrouping { kRemove, kApply };
  CHtmlApplyColGrouping(_xmlDoc* dataXml, EGrouping grouping);
  bool OnElementFound(IHTMLElement* element) override;

 private:
  _xmlDoc* m_dataXml;  // not owned
  EGrouping m_grouping;
};
