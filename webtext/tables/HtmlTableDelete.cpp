// The layout table editor: deletions, the ghost column and sizes (declared in
// HtmlTable.h).
#include <algorithm>
#include <set>

#include "platform/base/ComPtr.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;
using webtext::QueryAs;
using webtext::SameObject;

namespace {

// Gives -1 for a null cell or a failed read, which DeleteFromRow takes as a sign to leave the row
// alone.
int CellIndexOf(IHTMLTableCell* cell) {
  LONG index = -1;
  if (!cell || FAILED(cell->get_cellIndex(&index))) return -1;
  return static_cast<int>(index);
}

// Deletes the cell from its row; nothing when the row or the index cannot be read.
void DeleteFromRow(IHTMLTableCell* cell) {
  IHTMLTableRow* raw = nullptr;
  GetContainingTableRow(cell, &raw);
  // Adopt takes over the reference GetContainingTableRow handed out, so the row is released when
  // this scope ends.
  auto row = ComPtr<IHTMLTableRow>::Adopt(raw);
  const int index = CellIndexOf(cell);
  if (row && index >= 0) row->deleteCell(index);
}

// The grid rectangle a selection covers, in model rows and columns. The extents start at zero, so
// loops over an unset rectangle run no times.
struct Rectangle {
  int top = 0, rows = 0, left = 0, columns = 0;
  bool square = false;
};

Rectangle RectangleOf(const CTableHelperBase& model, const TABLECELL_VECTOR& cells) {
  Rectangle r;
  r.square = model.IsSelectionSquare(cells, &r.top, &r.rows, &r.left, &r.columns);
  return r;
}

}  // namespace

void CTableHelper::DeleteTable() {
  auto node = QueryAs<IHTMLDOMNode>(m_spElemTable.get(), IID_IHTMLDOMNode);
  IHTMLDOMNode* removed = nullptr;
  // VARIANT_TRUE takes the rows and cells out along with the table element. The removed node comes
  // back with a reference of its own, released below.
  if (node) node->removeNode(VARIANT_TRUE, &removed);
  if (removed) removed->Release();
  ClearSelectionList(m_spElemTable.get());
}

// The rectangle is read from the model before anything changes. A selection that reaches every row
// removes the whole table, so no table without rows is left behind.
void CTableHelper::DeleteRow(const TABLECELL_VECTOR& cells) {
  const Rectangle r = RectangleOf(*this, cells);
  if (DoesSelectionCoverAllRows(cells)) {
    DeleteTable();
    return;
  }
  // Each deletion moves the rows below up by one, so the same index is deleted again and again:
  // for top 2 and 2 rows, row 2 goes twice, and the second time it is the former row 3.
  if (CanDeleteRow(cells))
    for (int i = 0; i < r.rows; ++i) m_spTable->deleteRow(r.top);
  ClearSelectionList(m_spElemTable.get());
}

// Finds the rows in which no cell outside the deleted columns begins, and the cells that reach
// into them from above. Both the rows and the cells in `spans` are handed out with a reference
// that the caller must release. Nothing in the table changes here.
void CTableHelper::FindExtraRowsAndCellsAffectedByDeleteCol(int left, int columns, std::vector<IHTMLTableRow*>& rows,
                                                            std::map<IHTMLTableCell*, long>& spans) const {
  const int height = static_cast<int>(m_vecTableCells.size());
  // Row 0 has no row above it from which a cell could reach in, so the search starts at row 1.
  for (int i = 1; i < height; ++i) {
    const TABLECELL_VECTOR& slots = m_vecTableCells[static_cast<std::size_t>(i)];
    const TABLECELL_VECTOR& above = m_vecTableCells[static_cast<std::size_t>(i - 1)];
    std::vector<IHTMLTableCell*> fromAbove;
    bool keepsOwn = false;
    for (std::size_t j = 0; j < slots.size(); ++j) {
      IHTMLTableCell* slot = slots[j];
      if (!slot) continue;
      if (j < above.size() && SameObject(above[j], slot)) {
        // A cell several columns wide fills neighbouring slots; only its first slot in the row
        // counts, so its span drops once for this row.
        if (j == 0 || !SameObject(slots[j - 1], slot)) fromAbove.push_back(slot);
      } else if (static_cast<int>(j) < left || static_cast<int>(j) >= left + columns) {
        keepsOwn = true;
      }
    }
    if (keepsOwn) continue;
    IHTMLTableRow* row = nullptr;
    GetTableRow(m_spTable.get(), i, &row);
    if (row) rows.push_back(row);
    for (IHTMLTableCell* cell : fromAbove) {
      // The map is keyed by pointer, but cells are matched by object identity, hence the linear
      // search instead of a lookup by key.
      auto found =
          std::find_if(spans.begin(), spans.end(), [&](const auto& entry) { return SameObject(entry.first, cell); });
      if (found != spans.end()) {
        // One row less for each emptied row the cell crosses: with a row span of 3 over two such
        // rows, the first stores 2 and the second leaves 1.
        --found->second;
        continue;
      }
      int rowSpan = 1;
      GetTableCellSpans(cell, &rowSpan, nullptr);
      cell->AddRef();
      spans.emplace(cell, rowSpan - 1);
    }
  }
}

// Works in a fixed order: collect from the unchanged model, shrink or delete cells, drop the COL
// elements, delete the emptied rows, and last write the row spans. The model is not rebuilt in
// between, so whatever depends on it is gathered first.
void CTableHelper::DeleteColumn(const TABLECELL_VECTOR& cells) {
  const Rectangle r = RectangleOf(*this, cells);
  if (DoesSelectionCoverAllCols(cells)) {
    DeleteTable();
    return;
  }
  if (CanDeleteColumn(cells)) {
    std::vector<IHTMLTableRow*> emptied;
    std::map<IHTMLTableCell*, long> spans;
    FindExtraRowsAndCellsAffectedByDeleteCol(r.left, r.columns, emptied, spans);
    TABLECELL_VECTOR listed;
    const int height = static_cast<int>(m_vecTableCells.size());
    for (int i = 0; i < height; ++i) {
      const TABLECELL_VECTOR& slots = m_vecTableCells[static_cast<std::size_t>(i)];
      for (int j = r.left; j < r.left + r.columns && j < static_cast<int>(slots.size()); ++j) {
        IHTMLTableCell* slot = slots[static_cast<std::size_t>(j)];
        // A tall cell is taken at its first row only, but a wide one is listed once for each
        // deleted column it covers. The loop below relies on that count.
        if (!slot || (i > 0 && IsSameCell(i - 1, j, i, j))) continue;
        listed.push_back(slot);
      }
    }
    for (IHTMLTableCell* cell : listed) {
      int colSpan = 1;
      GetTableCellSpans(cell, nullptr, &colSpan);
      // Each listing takes one column off the live span. A cell of span 3 over two deleted columns
      // goes 3, 2, 1 and stays; one of span 2 goes to 1 and is then deleted.
      if (colSpan < 2)
        DeleteFromRow(cell);
      else
        cell->put_colSpan(colSpan - 1);
    }
    // The later COL elements move left after each removal, so the index stays at r.left.
    for (int k = 0; k < r.columns; ++k) RemoveTableColElement(m_spTable.get(), r.left, TColWidth::kDrop);
    for (IHTMLTableRow* row : emptied) {
      LONG index = -1;
      // The index is read from the live row, since deleting an earlier emptied row has already
      // shifted the ones after it.
      if (SUCCEEDED(row->get_rowIndex(&index)) && index >= 0) {
        IHTMLTableRow* rawAbove = nullptr;
        GetTableRow(m_spTable.get(), static_cast<int>(index) - 1, &rawAbove);
        auto above = ComPtr<IHTMLTableRow>::Adopt(rawAbove);
        // The row above takes over the height of the row about to go, so the height is read before
        // the deletion.
        if (above) SetTableRowHeight(above.get(), GetTableRowHeight(above.get()) + GetTableRowHeight(row));
        m_spTable->deleteRow(index);
      }
      row->Release();
    }
    for (auto& [cell, span] : spans) {
      // The span written is never below 1, and the reference taken when the cell was collected is
      // given back here.
      cell->put_rowSpan(std::max(span, 1L));
      cell->Release();
    }
  }
  ClearSelectionList(m_spElemTable.get());
}

// Tries the widest deletion first: the whole table, then full rows, then full columns. A selection
// that fits none of these, such as two cells in the middle of a row, only has its contents cleared
// and the grid stays as it is.
void CTableHelper::DeleteSelection(const TABLECELL_VECTOR& cells) {
  const Rectangle r = RectangleOf(*this, cells);
  if (IsEntireTableSelected(cells)) {
    DeleteTable();
  } else if (r.square && CanDeleteRow(cells) && DoesSelectionCoverAllCols(cells)) {
    DeleteRow(cells);
  } else if (r.square && CanDeleteColumn(cells) && DoesSelectionCoverAllRows(cells)) {
    DeleteColumn(cells);
  } else {
    ClearContentsOfSelectedCells(cells);
  }
}

// Removes the last grid column when it is the only one with empty slots. In a grid three wide
// where one row has three cells and the others two, the third cell is deleted and the grid becomes
// two wide.
void CTableHelper::FixGhostColumn() {
  std::set<int> withEmpty;
  for (const TABLECELL_VECTOR& row : m_vecTableCells)
    for (std::size_t c = 0; c < row.size(); ++c)
      if (!row[c]) withEmpty.insert(static_cast<int>(c));
  const int width = m_vecTableCells.empty() ? 0 : static_cast<int>(m_vecTableCells[0].size());
  if (withEmpty.size() != 1 || width < 2 || *withEmpty.begin() != width - 1) return;
  const int ghost = width - 1;
  TABLECELL_VECTOR listed;
  for (const TABLECELL_VECTOR& row : m_vecTableCells) {
    IHTMLTableCell* slot = row[static_cast<std::size_t>(ghost)];
    if (!slot) continue;
    // Cells are only listed in this loop, so returning here leaves the table untouched even if
    // earlier rows already had a cell listed.
    if (SameObject(row[static_cast<std::size_t>(ghost - 1)], slot)) return;  // reaches in from the left
    listed.push_back(slot);
  }
  for (IHTMLTableCell* cell : listed) DeleteFromRow(cell);
}

// Only the leftmost selected column is measured, even when the selection is wider.
int CTableHelper::GetColumnWidth(const TABLECELL_VECTOR& cells) const {
  return GetTableCellWidth(m_spTable.get(), RectangleOf(*this, cells).left);
}

int CTableHelper::GetRowHeight(const TABLECELL_VECTOR& cells) const {
  IHTMLTableRow* row = nullptr;
  GetTableRow(m_spTable.get(), RectangleOf(*this, cells).top, &row);
  return row ? GetTableRowHeight(ComPtr<IHTMLTableRow>::Adopt(row).get()) : 0;
}

void CTableHelper::SetColumnWidth(const TABLECELL_VECTOR& cells, int width) {
  const Rectangle r = RectangleOf(*this, cells);
  for (int c = r.left; c < r.left + r.columns; ++c) SetTableCellWidth(m_spTable.get(), c, width);
}

void CTableHelper::SetRowHeight(const TABLECELL_VECTOR& cells, int height) {
  const Rectangle r = RectangleOf(*this, cells);
  for (int i = r.top; i < r.top + r.rows; ++i) {
    IHTMLTableRow* row = nullptr;
    GetTableRow(m_spTable.get(), i, &row);
    if (row) SetTableRowHeight(ComPtr<IHTMLTableRow>::Adopt(row).get(), height);
  }
}

void CTableHelper::DistributeColumnWidths(const TABLECELL_VECTOR& cells) {
  const Rectangle r = RectangleOf(*this, cells);
  // Without columns there is nothing to share out, and the division below would be by zero.
  if (r.columns == 0) return;
  long long sum = 0;
  // All widths are summed before any is written. Integer division drops the remainder: 100, 51 and
  // 51 make 202, and each column gets 67.
  for (int c = r.left; c < r.left + r.columns; ++c) sum += GetTableCellWidth(m_spTable.get(), c);
  for (int c = r.left; c < r.left + r.columns; ++c)
    SetTableCellWidth(m_spTable.get(), c, static_cast<long>(sum / r.columns));
}

void CTableHelper::DistributeRowHeights(const TABLECELL_VECTOR& cells) {
  const Rectangle r = RectangleOf(*this, cells);
  if (r.rows == 0) return;
  std::vector<ComPtr<IHTMLTableRow>> rows;
  long long sum = 0;
  for (int i = r.top; i < r.top + r.rows; ++i) {
    IHTMLTableRow* row = nullptr;
    GetTableRow(m_spTable.get(), i, &row);
    if (!row) continue;
    rows.push_back(ComPtr<IHTMLTableRow>::Adopt(row));
    // The raw pointer is still valid here, because the entry just added to `rows` holds the
    // reference.
    sum += GetTableRowHeight(row);
  }
  for (auto& row : rows) SetTableRowHeight(row.get(), static_cast<long>(sum / r.rows));
}
