/*
 * Turns an HTML table into a grid of slots in which a merged cell appears once for every row and
 * column it covers, and answers position, selection and deletion questions from that grid.
 * CreateModel collects the visible cells row by row, reads their spans and lets FillTableCell
 * place them; the queries then look cells up by COM identity. An owned grid holds one reference
 * per slot, while a grid lent through SetCurrentTableCells is used without references. The grid is
 * a snapshot, so it has to be built again after the table's rows, cells or spans change.
 */
#include "webtext/tables/HtmlTable.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <string>

#include "groundwork/DebugHelper.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Diagnostics.h"
#include "platform/base/Saturate.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/io/SharedUtil.h"

using platform::ComPtr;

// An output is written only when its span could be read. Callers therefore preset their variables,
// and the preset value stands for a missing cell or a failed call.
void GetTableCellSpans(IHTMLTableCell* cell, int* rowSpan, int* colSpan) {
  if (!cell) return;
  LONG span = 1;
  if (rowSpan && SUCCEEDED(cell->get_rowSpan(&span))) *rowSpan = static_cast<int>(span);
  // Set back to 1 because the first call may have stored the row span here.
  span = 1;
  if (colSpan && SUCCEEDED(cell->get_colSpan(&span))) *colSpan = static_cast<int>(span);
}

// The sum is formed in 64 bits and then limited to the int range, so it can't overflow, and a span
// never falls below 1: 2 changed by -5 gives -3, hence 1.
int AddToSpan(int span, int by) { return std::max(1, platform::SaturatedInt(static_cast<int64_t>(span) + by)); }

void GetContainingTable(IHTMLTableCell* cell, IHTMLTable** table) {
  if (!table) return;
  // Starts at the cell and climbs parent by parent, so with nested tables the innermost one is
  // returned, with a reference for the caller. If none is found the output isn't touched.
  ComPtr<IHTMLElement> element = webtext::QueryAs<IHTMLElement>(cell, IID_IHTMLElement);
  while (element) {
    if (ComPtr<IHTMLTable> found = webtext::QueryAs<IHTMLTable>(element.get(), IID_IHTMLTable)) {
      *table = found.Detach();
      return;
    }
    IHTMLElement* parent = nullptr;
    if (FAILED(element->get_parentElement(&parent))) break;
    // A null parent at the top of the document ends the loop.
    element = ComPtr<IHTMLElement>::Adopt(parent);
  }
}

// Appends to what the vector already holds. Each pointer added carries a reference that the caller
// must release.
void FillTableCellVector(TABLECELL_VECTOR& cells, IHTMLTableRow* row) {
  IHTMLElementCollection* raw = nullptr;
  if (!row || FAILED(row->get_cells(&raw)) || !raw) return;
  ComPtr<IHTMLElementCollection> collection = ComPtr<IHTMLElementCollection>::Adopt(raw);
  const LONG count = webtext::CollectionLength(collection.get());
  cells.reserve(cells.size() + static_cast<size_t>(count));
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IHTMLTableCell> cell =
        webtext::QueryAs<IHTMLTableCell>(webtext::CollectionItem(collection.get(), i).get(), IID_IHTMLTableCell);
    if (cell) cells.push_back(cell.Detach());
  }
}

void FillTableCellVector(TABLECELL_2DVECTOR& grid, IHTMLTable* table) {
  IHTMLElementCollection* raw = nullptr;
  if (!table || FAILED(table->get_rows(&raw)) || !raw) return;
  ComPtr<IHTMLElementCollection> rows = ComPtr<IHTMLElementCollection>::Adopt(raw);
  const LONG count = webtext::CollectionLength(rows.get());
  // One entry is made per table row, even when a row yields no cells, so grid indexes stay equal
  // to row indexes.
  grid.resize(static_cast<size_t>(count));
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IHTMLTableRow> row =
        webtext::QueryAs<IHTMLTableRow>(webtext::CollectionItem(rows.get(), i).get(), IID_IHTMLTableRow);
    FillTableCellVector(grid[static_cast<size_t>(i)], row.get());
  }
}

// New slots start as null and negative sizes count as 0. Shrinking drops pointers without
// releasing them, so an owned grid must not lose filled slots this way.
void ResizeTableCellVector(TABLECELL_2DVECTOR& grid, int rows, int columns) {
  grid.resize(static_cast<size_t>(std::max(rows, 0)));
  for (TABLECELL_VECTOR& row : grid) row.resize(static_cast<size_t>(std::max(columns, 0)), nullptr);
}

namespace {

// Releases once per slot rather than once per cell: a cell filling 2 by 2 slots has four
// references here and gets four releases.
void ReleaseAll(TABLECELL_2DVECTOR& grid) {
  for (TABLECELL_VECTOR& row : grid)
    for (IHTMLTableCell* cell : row)
      if (cell) cell->Release();
  grid.clear();
}

// Calls `found` (row, column) for every slot holding the cell, in row order. A slot's
// identity is asked only when its pointer differs from the slot before, so a spanning cell
// costs one question.
template <class Found>
void ForEachSlotOf(const TABLECELL_2DVECTOR& grid, IHTMLTableCell* cell, Found found) {
  // COM guarantees a stable pointer only for IUnknown; two IHTMLTableCell pointers to the same
  // cell may differ, so identity is compared through it.
  ComPtr<IUnknown> wanted = webtext::QueryAs<IUnknown>(cell, IID_IUnknown);
  if (!wanted) return;
  IHTMLTableCell* last = nullptr;
  bool lastMatches = false;
  for (size_t r = 0; r < grid.size(); ++r) {
    const TABLECELL_VECTOR& slots = grid[r];
    for (size_t c = 0; c < slots.size(); ++c) {
      // An empty slot doesn't reset the remembered pointer, so its answer still serves the next
      // slot with the same cell.
      if (!slots[c]) continue;
      if (slots[c] != last) {
        last = slots[c];
        lastMatches = webtext::QueryAs<IUnknown>(last, IID_IUnknown).get() == wanted.get();
      }
      if (lastMatches) found(static_cast<int>(r), static_cast<int>(c));
    }
  }
}

// A row outside the grid has 0 slots, which lets callers ask for row 0 of an empty grid.
int SlotCount(const TABLECELL_2DVECTOR& grid, int row) {
  return row >= 0 && row < static_cast<int>(grid.size()) ? static_cast<int>(grid[static_cast<size_t>(row)].size()) : 0;
}

}  // namespace

CTableHelperBase::~CTableHelperBase() { ReleaseCells(); }

void CTableHelperBase::ReleaseCells() {
  // Slots of a borrowed grid are only forgotten, since their references belong to the lender.
  if (m_bOwnCells) ReleaseAll(m_vecTableCells);
  m_vecTableCells.clear();
}

void CTableHelperBase::CreateModel(IHTMLTable* table) {
  m_spTable = platform::ComPtr<IHTMLTable>(table);
  if (!m_spTable) {
    DebugHlpr_MASSERT("(bool)m_spTable", "HtmlTable", __LINE__);
    return;
  }
  m_spElemTable = webtext::QueryAs<IHTMLElement>(table, IID_IHTMLElement);
  if (!m_spElemTable) DebugHlpr_MASSERT("(bool)m_spElemTable", "HtmlTable", __LINE__);

  // The rows' cells with their references, hidden ones dropped in place, and the spans of
  // the rest read once: every cell is asked for its spans once and referenced once more
  // only for each slot it takes.
  TABLECELL_2DVECTOR visible;
  // Every cell in this vector holds a reference of its own, separate from those the slots take
  // later.
  FillTableCellVector(visible, table);
  std::vector<CellSpans> spans;
  long long width = 0;
  for (TABLECELL_VECTOR& row : visible) {
    long long sum = 0;
    std::size_t kept = 0;
    for (IHTMLTableCell* cell : row) {
      if (IsHiddenCell(cell)) {
        // The hidden cell leaves the vector here, so its reference must go now; the final
        // ReleaseAll won't see it.
        cell->Release();
        continue;
      }
      // Kept cells move forward over the dropped ones. With the second of three cells hidden, the
      // third moves to index 1, and the resize below cuts off the stale tail.
      row[kept++] = cell;
      CellSpans cellSpans;
      GetTableCellSpans(cell, &cellSpans.rowSpan, &cellSpans.colSpan);
      // The limited span is used both for the width and for placing, so one huge value can't
      // inflate the grid.
      cellSpans.colSpan = std::clamp(cellSpans.colSpan, 1, kMaxColSpan);
      spans.push_back(cellSpans);
      sum += cellSpans.colSpan;
    }
    row.resize(kept);
    // The width is the largest sum of column spans in any single row. Slots covered from above by
    // a row span aren't added.
    width = std::max(width, sum);
  }
  const long long height = static_cast<long long>(visible.size());
  // A table over the slot limit gets no grid at all, and lookups then find nothing in it.
  if (height * width <= kMaxSlots) {
    ResizeTableCellVector(m_vecTableCells, static_cast<int>(height), static_cast<int>(width));
    // Spans lie in one flat list in the order the cells were kept. If row 0 kept three cells, the
    // first cell of row 1 uses entry 3.
    std::size_t at = 0;
    for (size_t i = 0; i < visible.size(); ++i) {
      for (size_t j = 0; j < visible[i].size(); ++j, ++at)
        FillTableCell(static_cast<int>(i), static_cast<int>(j), spans[at].rowSpan, spans[at].colSpan, visible[i][j]);
    }
  }
  // The slots have their own references by now, so the collecting ones can go.
  ReleaseAll(visible);
}

// Works out where each cell would start without building a grid. The cells lie in one list and
// rowStarts holds the index of each row's first cell: {0, 2} with four cells means two rows of
// two. A cell that gets no slot stays at -1.
std::vector<int> CTableHelperBase::FirstSlotColumns(const std::vector<CellSpans>& cells,
                                                    const std::vector<std::size_t>& rowStarts) {
  std::vector<int> columns(cells.size(), -1);
  const std::size_t height = rowStarts.size();
  auto rowEnd = [&](std::size_t r) { return r + 1 < height ? rowStarts[r + 1] : cells.size(); };
  long long width = 0;
  for (std::size_t r = 0; r < height; ++r) {
    long long sum = 0;
    for (std::size_t i = rowStarts[r]; i < rowEnd(r); ++i) sum += std::clamp(cells[i].colSpan, 1, kMaxColSpan);
    width = std::max(width, sum);
  }
  // Uses the same limit as CreateModel, so an oversized table has no columns here just as it has
  // no grid there.
  if (static_cast<long long>(height) * width > kMaxSlots) return columns;
  // Cells are placed row by row as FillTableCell places them, so a slot is taken exactly
  // when a cell placed before covers its column down to a later row: one number a column
  // stands for the grid.
  std::vector<long long> coveredUntil(static_cast<std::size_t>(width), 0);
  for (std::size_t r = 0; r < height; ++r) {
    const auto row = static_cast<long long>(r);
    for (std::size_t i = rowStarts[r]; i < rowEnd(r); ++i) {
      // Each earlier cell of the row takes at least one column, so the search can begin at the
      // cell's own position.
      long long x = static_cast<long long>(i - rowStarts[r]);
      while (x < width && coveredUntil[static_cast<std::size_t>(x)] > row) ++x;
      // Row spans from above can push a cell past the width. In two rows of two single-column
      // cells whose first cell spans both rows, the width is 2: the third cell moves to column 1
      // and the fourth finds no place.
      if (x >= width) continue;
      columns[i] = static_cast<int>(x);
      // The first row that is free again: a cell in row 1 spanning two rows gives 3, so rows 1 and
      // 2 are taken.
      const long long until = row + std::max(cells[i].rowSpan, 1);
      const long long last = std::min(x + std::clamp(cells[i].colSpan, 1, kMaxColSpan), width);
      for (long long c = x; c < last; ++c) {
        long long& covered = coveredUntil[static_cast<std::size_t>(c)];
        // An earlier cell reaching further down keeps its claim, hence the larger value.
        covered = std::max(covered, until);
      }
    }
  }
  return columns;
}

void CTableHelperBase::GetTableSize(int* rows, int* columns) const {
  if (rows) *rows = static_cast<int>(m_vecTableCells.size());
  // Row 0 stands for the width, as the model gives all rows the same length.
  if (columns) *columns = SlotCount(m_vecTableCells, 0);
}

// Puts the cell into the first free slot at or after its position in the row, then spreads it over
// its spans, cut off at the grid's edges. Rows must be filled from top to bottom and cells from
// left to right, because the free slots depend on what was placed before.
void CTableHelperBase::FillTableCell(int row, int position, int rowSpan, int colSpan, IHTMLTableCell* cell) {
  m_bOwnCells = true;
  const int height = static_cast<int>(m_vecTableCells.size());
  if (!cell || row < 0 || row >= height || position < 0) return;
  const int width = SlotCount(m_vecTableCells, row);
  int x = position;
  while (x < width && m_vecTableCells[static_cast<size_t>(row)][static_cast<size_t>(x)]) ++x;
  // With no free slot left in the row the cell isn't placed, and FindTableCell will report -1 for
  // it.
  if (x >= width) return;
  // Spans are compared in 64 bits: a huge span must not wrap past the grid's end.
  const long long lastRow = std::min<long long>(static_cast<long long>(row) + std::max(rowSpan, 1), height);
  for (long long r = row; r < lastRow; ++r) {
    TABLECELL_VECTOR& slots = m_vecTableCells[static_cast<size_t>(r)];
    const long long lastColumn =
        std::min<long long>(static_cast<long long>(x) + std::max(colSpan, 1), static_cast<long long>(slots.size()));
    for (long long c = x; c < lastColumn; ++c) {
      IHTMLTableCell*& slot = slots[static_cast<size_t>(c)];
      // Where spans overlap, the cell placed first keeps the slot.
      if (slot) continue;
      // One reference per filled slot, matching the release per slot in ReleaseAll.
      cell->AddRef();
      slot = cell;
    }
  }
}

// Measures the cell by the slots it really has, not by its span attributes: a row span of 5 in the
// last row counts as 1. A cell that isn't in the grid gives position -1 and size 0.
void CTableHelperBase::FindTableCell(IHTMLTableCell* cell, int* row, int* column, int* rows, int* columns) const {
  int firstRow = -1, firstColumn = -1, lastRow = -1, lastColumn = -1;
  ForEachSlotOf(m_vecTableCells, cell, [&](int r, int c) {
    // Slots come in row order, so the first one reported is the top row's leftmost.
    if (firstRow < 0) {
      firstRow = r;
      firstColumn = c;
    }
    lastRow = std::max(lastRow, r);
    lastColumn = std::max(lastColumn, c);
  });
  if (row) *row = firstRow;
  if (column) *column = firstColumn;
  if (rows) *rows = firstRow < 0 ? 0 : lastRow - firstRow + 1;
  if (columns) *columns = firstRow < 0 ? 0 : lastColumn - firstColumn + 1;
}

void CTableHelperBase::GetTableCell(int row, int column, IHTMLTableCell** cell) const {
  // Outside the grid the output is left alone, whereas an empty slot inside it sets the output to
  // null. Callers need to preset the pointer.
  if (!cell || row < 0 || row >= static_cast<int>(m_vecTableCells.size()) || column < 0 ||
      column >= SlotCount(m_vecTableCells, 0) || column >= SlotCount(m_vecTableCells, row))
    return;
  IHTMLTableCell* found = m_vecTableCells[static_cast<size_t>(row)][static_cast<size_t>(column)];
  // The caller gets a reference of its own, so the cell outlives the grid.
  if (found) found->AddRef();
  *cell = found;
}

bool CTableHelperBase::IsThereMissingCell() const {
  // Slots stay empty where a row's cells don't reach the full width: with three single cells in
  // one row and two in the next, slot (1,2) is null.
  for (const TABLECELL_VECTOR& row : m_vecTableCells)
    for (IHTMLTableCell* cell : row)
      if (!cell) return true;
  return false;
}

// The selection is square when every selected row crossed with every selected column is a selected
// slot. Slots (0,0) and (1,1) give rows {0,1} and columns {0,1}, but (0,1) is missing, so the
// answer is false. The outputs are filled either way, and an empty selection is square with 0 rows
// and 0 columns.
bool CTableHelperBase::IsSelectionSquare(const TABLECELL_VECTOR& cells, int* top, int* rows, int* left,
                                         int* columns) const {
  std::set<int> rowSet, columnSet;
  std::set<std::pair<int, int>> slotSet;
  for (IHTMLTableCell* cell : cells) {
    ForEachSlotOf(m_vecTableCells, cell, [&](int r, int c) {
      rowSet.insert(r);
      columnSet.insert(c);
      slotSet.emplace(r, c);
    });
  }
  bool square = true;
  for (auto r = rowSet.begin(); square && r != rowSet.end(); ++r)
    for (auto c = columnSet.begin(); square && c != columnSet.end(); ++c) square = slotSet.count({*r, *c}) != 0;
  if (top) *top = rowSet.empty() ? 0 : *rowSet.begin();
  if (rows) *rows = static_cast<int>(rowSet.size());
  if (left) *left = columnSet.empty() ? 0 : *columnSet.begin();
  if (columns) *columns = static_cast<int>(columnSet.size());
  return square;
}

bool CTableHelperBase::IsSameCell(int row1, int column1, int row2, int column2) const {
  const int height = static_cast<int>(m_vecTableCells.size()), width = SlotCount(m_vecTableCells, 0);
  // Positions outside the grid match nothing, not even themselves.
  for (int r : {row1, row2})
    if (r < 0 || r >= height) return false;
  for (int c : {column1, column2})
    if (c < 0 || c >= width) return false;
  if (column1 >= SlotCount(m_vecTableCells, row1) || column2 >= SlotCount(m_vecTableCells, row2)) return false;
  IHTMLTableCell* a = m_vecTableCells[static_cast<size_t>(row1)][static_cast<size_t>(column1)];
  IHTMLTableCell* b = m_vecTableCells[static_cast<size_t>(row2)][static_cast<size_t>(column2)];
  return webtext::SameObject(a, b);
}

void CTableHelperBase::SetCurrentTableCells(IHTMLTable* table, TABLECELL_2DVECTOR* grid) {
  m_spTable = platform::ComPtr<IHTMLTable>(table);
  m_spElemTable = webtext::QueryAs<IHTMLElement>(table, IID_IHTMLElement);
  if (grid && grid != &m_vecTableCells) {
    // Must come before the copy, while the flag still tells whether the old slots are owned.
    ReleaseCells();
    // Copies bare pointers without adding references, so the lender has to keep its cells alive
    // for as long as this helper uses them.
    m_vecTableCells = *grid;
  }
  m_bOwnCells = false;
}

// Refuses when a merged cell reaches across the upper or lower edge of the selected rows. If a
// cell spans rows 1 and 2, selecting another cell in row 2 is refused, because the edge between 1
// and 2 is crossed; selecting the merged cell itself takes both rows and can pass.
bool CTableHelper::CanDeleteRow(const TABLECELL_VECTOR& cells) const {
  int top = 0, rows = 0;
  IsSelectionSquare(cells, &top, &rows, nullptr, nullptr);
  if (rows == 0) return false;
  const int height = static_cast<int>(m_vecTableCells.size()), width = SlotCount(m_vecTableCells, 0);
  // A cell standing in both rows crosses the boundary between them.
  auto crosses = [&](int upper) {
    // The slot must also hold a cell, so two empty slots one above the other don't count as a
    // crossing.
    for (int c = 0; c < width; ++c)
      if (IsSameCell(upper, c, upper + 1, c) && m_vecTableCells[static_cast<size_t>(upper)][static_cast<size_t>(c)])
        return true;
    return false;
  };
  if (top > 0 && crosses(top - 1)) return false;
  const int bottom = top + rows - 1;
  // The last row has no neighbour below, so no lower edge needs checking.
  if (bottom >= height - 1) return true;
  return !crosses(bottom);
}

bool CTableHelper::CanDeleteColumn(const TABLECELL_VECTOR& cells) const {
  int columns = 0;
  // One selected cell found in the grid is enough; merged cells don't prevent deleting a column.
  IsSelectionSquare(cells, nullptr, nullptr, nullptr, &columns);
  return columns > 0;
}

bool CTableHelperBase::IsEntireTableSelected(const TABLECELL_VECTOR& cells) const {
  for (const TABLECELL_VECTOR& row : m_vecTableCells)
    for (IHTMLTableCell* slot : row)
      if (!slot || !IsTableCellSelected(cells, slot)) return false;
  return true;
}

namespace {

// Whether the listed cells, each from its first slot over its live span, reach every index
// below `count`.
template <class Span>
bool CoversAll(const TABLECELL_VECTOR& cells, int count, Span span) {
  std::set<int> covered;
  for (IHTMLTableCell* cell : cells) {
    auto [first, length] = span(cell);
    // A cell that isn't in the grid has no first slot and covers nothing.
    if (first < 0) continue;
    // Stopping at count keeps a huge span from filling the set. For count 3, a cell at 0 with
    // length 2 and one at 2 with length 1 give {0,1,2}, which covers all.
    for (int i = 0; i < length && first + i < count; ++i) covered.insert(first + i);
  }
  return static_cast<int>(covered.size()) >= count;
}

}  // namespace

bool CTableHelperBase::DoesSelectionCoverAllRows(const TABLECELL_VECTOR& cells) const {
  return CoversAll(cells, static_cast<int>(m_vecTableCells.size()), [this](IHTMLTableCell* cell) {
    // The start comes from the grid but the length from the cell's current attribute. If that
    // can't be read the length stays 0 and the cell adds nothing.
    int row = -1, column = -1, rowSpan = 0;
    FindTableCell(cell, &row, &column, nullptr, nullptr);
    GetTableCellSpans(cell, &rowSpan, nullptr);
    return std::pair{row, rowSpan};
  });
}

bool CTableHelperBase::DoesSelectionCoverAllCols(const TABLECELL_VECTOR& cells) const {
  return CoversAll(cells, SlotCount(m_vecTableCells, 0), [this](IHTMLTableCell* cell) {
    int row = -1, column = -1, colSpan = 0;
    FindTableCell(cell, &row, &column, nullptr, nullptr);
    GetTableCellSpans(cell, nullptr, &colSpan);
    return std::pair{column, colSpan};
  });
}

int CTableHelperBase::GetRowIndexInSection(int row) const {
  CHtmlTableRowCount counts;
  // The section sizes are counted afresh from the table element on each call, not taken from the
  // grid.
  IterateHtmlTable(m_spElemTable.get(), &counts);
  const int header = counts.m_headerRows, body = counts.m_bodyRows;
  if (row <= header) return row;
  if (row <= header + body) return row - header;
  return row - header - body;
}

void CTableHelperBase::CheckModel() const {
  platform::OutputDebugText(u"Y size: " + Corvanta::IntToStr(static_cast<int>(m_vecTableCells.size())) + u"\r\n");
  for (const TABLECELL_VECTOR& row : m_vecTableCells) {
    platform::OutputDebugText(u"  X size: " + Corvanta::IntToStr(static_cast<int>(row.size())) + u"\r\n");
    for (IHTMLTableCell* slot : row) {
      const std::string address = std::to_string(reinterpret_cast<std::uintptr_t>(slot));
      // The address consists of decimal digits only, so widening it character by character is
      // enough.
      platform::OutputDebugText(u"    Ptr: " + std::u16string(address.begin(), address.end()) + u"\r\n");
    }
  }
}

// True means the position was accepted, not that a cell was found: an empty slot gives true with a
// null cell.
bool GetTableCell(IHTMLTable* table, int row, int column, IHTMLTableCell** cell) {
  if (!cell) return false;
  *cell = nullptr;
  if (!table || row < 0 || row >= GetNumberOfRows(table) || column < 0) return false;
  IHTMLTableRow* first = nullptr;
  GetTableRow(table, 0, &first);
  if (column >= GetNumberOfCells(platform::ComPtr<IHTMLTableRow>::Adopt(first).get())) return false;
  // A whole model is built for this one lookup. Code that reads many cells should keep a
  // CTableHelper and ask that instead.
  CTableHelper model(table);
  model.GetTableCell(row, column, cell);
  return true;
}

void GetControlFromCell(IHTMLTableCell* cell, IHTMLControlElement** control) {
  if (!control) return;
  *control = nullptr;
  auto element = webtext::QueryAs<IHTMLElement>(cell, IID_IHTMLElement);
  if (!element) return;
  // The descendants first: the cell itself counts only when none is a control.
  CHtmlElemFindByType<IHTMLControlElement> below(IID_IHTMLControlElement);
  IterateHtmlDocDOM(element.get(), &below);
  ComPtr<IHTMLControlElement> found = below.m_pElement;
  if (!found) found = webtext::QueryAs<IHTMLControlElement>(element.get(), IID_IHTMLControlElement);
  // A control found by its interface must also be an element, because its clv:control attribute is
  // read next.
  auto foundElement = webtext::QueryAs<IHTMLElement>(found.get(), IID_IHTMLElement);
  if (!foundElement) return;
  std::u16string kind;
  GetHTMLNodeAttribute(foundElement.get(), u"clv:control", kind);
  // Text inputs and selects qualify by their interface, other elements only by their kind.
  // Anything else leaves the output null.
  const bool editable = webtext::QueryAs<IHTMLInputTextElement>(found.get(), IID_IHTMLInputTextElement) ||
                        webtext::QueryAs<IHTMLSelectElement>(found.get(), IID_IHTMLSelectElement) || kind == u"text" ||
                        kind == u"richtext" || kind == u"date";
  // Hands the reference over to the caller, who must release it.
  if (editable) *control = found.Detach();
}
