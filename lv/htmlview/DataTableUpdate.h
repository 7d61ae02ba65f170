#pragma once
// The page side of adding and deleting data-table rows and repeating columns: after the
// form data has changed, CUpdateDataTable changes the table in the same way, renumbers the
// repeat indexes (1-based, "clv:repeatrowindex" on body rows and "clv:repeatcolindex" on
// the cells of repeating columns) and repairs merged cells that span the change. Callers
// pass 0-based positions. A data table always keeps one body row and one repeating column:
// asked to delete every one of them, it keeps the first (a row: the last) and hands it
// back for the caller to empty.
//
// CExtractDataTableInfo and the focus functions are used by several views and know none.
// Missing pieces (no body, no such row, an element without the interface) make the step do
// nothing.

#include <string>
#include <vector>

#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"

class CUpdateDataTable {
 public:
  enum class EPlace { kAfter, kBefore };
  enum class EMergedCells { kLeave, kAdjust };

  explicit CUpdateDataTable(IDispatch* table);

  int GetBodyRowCount() const;
  void GetBodyRow(int index, IHTMLTableRow** row) const;
  // The new rows carry a reference each for the caller.
  void InsertRows(int rowIndex, EPlace place, int count, std::vector<IHTMLElement*>& newRows, EMergedCells merged);
  // Deletes the rows from rowIndex on, at most as many as there are; when every row was
  // asked for, the last one stays and goes to keptRow (with a reference). Nothing without
  // keptRow.
  void DeleteRows(int rowIndex, int count, IHTMLElement** keptRow, EMergedCells merged);
  void InsertColumns(int repeatIndex, EPlace place, int count, std::vector<IHTMLElement*>& newCells);
  void DeleteColumns(int repeatIndex, int count, std::vector<IHTMLElement*>& keptCells);
  void RenumberRows(int fromIndex);
  void RenumberColumnCells(IHTMLTableRow* row, int firstCellPosition, int firstRepeatIndex, int count);

 private:
  void RepairMergesForInsert(int upper);
  void RepairMergesForDelete(int rowIndex, int count);
  platform::ComPtr<IHTMLElement> NewRowFrom(IHTMLTableRow* templateRow);
  void InsertColElements(int repeatIndex, EPlace place, int count);
  int RemoveColElements(int repeatIndex, int count);

  platform::ComPtr<IHTMLElement> m_table;
  platform::ComPtr<IHTMLTableSection> m_body;
  platform::ComPtr<IHTMLDocument2> m_document;
};

// Gives the option buttons below the element new ids and input names, replaced in `html`
// (the element's copied markup), so that a copied radio group is a group of its own.
void RenewOptionButtonIds(IHTMLElement* element, std::u16string& html);
// Gives the first input of each check box below the element a new id, named by its label.
void RenewCheckBoxIds(IHTMLElement* element);

// Puts the focus into the first control of a row or column of the table's grid (from its
// start or its end) and selects the control's text.
enum class ELine { kRow, kColumn };
enum class EFrom { kStart, kEnd };
void FocusDataTableLine(IDispatch* table, int index, EFrom from, ELine line);
// The same for the control of one grid cell; a drop-down list is focused only.
void FocusDataTableCell(IDispatch* table, int row, int column);
// The grid row and column of the table's own cell that holds the element (not a cell of a
// table nested in it); false when the element lies in no cell of the table.
bool FindDataTableCellOf(IDispatch* table, IHTMLElement* element, int* row, int* column);

// The data-table context of a control.
class CExtractDataTableInfo {
 public:
  enum EKind : int {
    kNoDataTable = 0,
    kDataTable = 1,  // in a data table, in no repeating row or column
    kRepeatingRow = 2,
    kRepeatingCol = 3,
    kRepeatingRowAndCol = 4,
  };

  void Extract(IDispatch* element);
  int GetKind() const { return m_kind; }
  bool HasRowDataSrc() const { return !m_rowDataSrc.empty(); }
  bool HasColDataSrc() const { return !m_colDataSrc.empty(); }
  // The item types the table's rows and columns are bound to ("clv:datasrc-row" and
  // "clv:datasrc-col" without their slashes).
  const std::u16string& GetRowDataSrc() const { return m_rowDataSrc; }
  const std::u16string& GetColDataSrc() const { return m_colDataSrc; }
  void GetTable(IHTMLTable** table) const;

 private:
  int m_kind = kNoDataTable;
  std::u16string m_rowDataSrc;
  std::u16string m_colDataSrc;
  platform::ComPtr<IHTMLElement> m_table;
};
