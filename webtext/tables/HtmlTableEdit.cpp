// The layout table editor: split, merge, insert and select (declared in HtmlTable.h).
#include <algorithm>
#include <set>
#include <string>

#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "webtext/dom/BehaviorFactory.h"
#include "webtext/dom/HtmlControlModes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;
using webtext::QueryAs;

namespace {

// The span starts at 1, which is the answer when the call writes nothing.
int ColSpan(IHTMLTableCell* cell) {
  int span = 1;
  GetTableCellSpans(cell, nullptr, &span);
  return span;
}

int RowSpan(IHTMLTableCell* cell) {
  int span = 1;
  GetTableCellSpans(cell, &span, nullptr);
  return span;
}

// Spans below 1 are raised to 1, so callers can subtract without checking, and a null cell is
// skipped.
void SetColSpan(IHTMLTableCell* cell, int span) {
  if (cell) cell->put_colSpan(std::max(span, 1));
}

void SetRowSpan(IHTMLTableCell* cell, int span) {
  if (cell) cell->put_rowSpan(std::max(span, 1));
}

int CellIndex(IHTMLTableCell* cell) {
  LONG index = -1;
  if (!cell || FAILED(cell->get_cellIndex(&index))) return -1;
  return static_cast<int>(index);
}

// The index counts rows of whichever owner is given: of the whole table for a table, of that
// section alone for a section. The result is null when the insertion fails, so callers that go on
// to use the row have to check it.
ComPtr<IHTMLTableRow> InsertRowAt(IUnknown* owner, int index) {
  IDispatch* made = nullptr;
  if (auto table = QueryAs<IHTMLTable>(owner, IID_IHTMLTable)) {
    if (FAILED(table->insertRow(index, &made))) made = nullptr;
  } else if (auto section = QueryAs<IHTMLTableSection>(owner, IID_IHTMLTableSection)) {
    if (FAILED(section->insertRow(index, &made))) made = nullptr;
  }
  return QueryAs<IHTMLTableRow>(ComPtr<IDispatch>::Adopt(made).get(), IID_IHTMLTableRow);
}

ComPtr<IHTMLElement> ElementOf(IUnknown* object) { return QueryAs<IHTMLElement>(object, IID_IHTMLElement); }

// A failed read gives the same empty text as an empty cell; MoveContents adds nothing for either.
std::u16string Inner(IUnknown* object) {
  ATL::CComBSTR inner;
  auto element = ElementOf(object);
  if (!element || FAILED(element->get_innerHTML(&inner.m_str))) return {};
  return webtext::BstrText(inner);
}

void SetMinHeight(IHTMLTableRow* row, const char16_t* height) {
  IHTMLStyle* raw = nullptr;
  auto element = ElementOf(row);
  if (!element || FAILED(element->get_style(&raw))) return;
  auto style = QueryAs<IHTMLStyle4>(ComPtr<IHTMLStyle>::Adopt(raw).get(), IID_IHTMLStyle4);
  VARIANT value;
  platform::VariantInit(&value);
  // The variant owns the string allocated here, and VariantClear frees it whether or not the style
  // could be reached.
  value.vt = VT_BSTR;
  value.bstrVal = platform::SysAllocString(height);
  if (style) style->put_minHeight(value);
  platform::VariantClear(&value);
}

// Whether an element inside (or at) the element carries "clv:control".
bool HoldsControl(IHTMLElement* element) {
  CHtmlElemFindByAttribute controls(u"clv:control", /*stopAtFirst=*/true);
  IterateHtmlDocDown(element, &controls);
  return controls.GetNumberOfElements() > 0;
}

void RemoveControls(IHTMLElement* cell) {
  CHtmlElemFindByAttribute controls(u"clv:control", /*stopAtFirst=*/false);
  // The walk gathers all matches before the first one is removed, so the removals do not change
  // the tree under the walk.
  IterateHtmlDocDOM(cell, &controls);
  for (int i = 0; i < controls.GetNumberOfElements(); ++i) {
    IHTMLElement* control = nullptr;
    controls.GetElement(&control, i);
    if (control) ComPtr<IHTMLElement>::Adopt(control)->put_outerHTML(ATL::CComBSTR(u""));
  }
}

}  // namespace

// Bounds-checked access to the model: null means either a place outside the grid or a slot without
// a cell. The pointer is borrowed from the model and must not be released. The editing methods
// here do not rebuild the model, so it keeps showing the grid from before their changes.
IHTMLTableCell* CTableHelper::Slot(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(m_vecTableCells.size())) return nullptr;
  const TABLECELL_VECTOR& slots = m_vecTableCells[static_cast<std::size_t>(row)];
  if (column < 0 || column >= static_cast<int>(slots.size())) return nullptr;
  return slots[static_cast<std::size_t>(column)];
}

// Turns a grid column into a cell index within the row by counting the cells that begin in this
// row to the left of the column. If column 0 is covered from the row above and column 1 holds a
// cell of its own, the position for column 2 is 1, not 2.
int CTableHelper::GetCellInsertPos(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(m_vecTableCells.size())) return 0;
  const int width = static_cast<int>(m_vecTableCells[static_cast<std::size_t>(row)].size());
  int position = 0;
  for (int j = 0; j < column && j < width;) {
    IHTMLTableCell* cell = Slot(row, j);
    const bool begins = row == 0 || !webtext::SameObject(Slot(row - 1, j), cell);
    if (begins) {
      ++position;
      // The step uses the cell's live span, which may already differ from the model while a split
      // is under way.
      j += std::max(ColSpan(cell), 1);
    } else {
      ++j;
    }
  }
  return position;
}

void CTableHelper::SplitCell(IHTMLTableCell* cell, TSplit split, int count) {
  // Splitting needs at least two pieces and a grid without holes, because positions are worked out
  // from neighbouring slots.
  if (count < 2 || IsThereMissingCell()) return;
  int row = -1, column = -1;
  FindTableCell(cell, &row, &column, nullptr, nullptr);
  if (row < 0) return;
  if (split == TSplit::kColumns) {
    SplitIntoColumns(cell, row, column, count);
  } else {
    SplitIntoRows(cell, row, column, count);
  }
}

// With fewer grid columns under the cell than pieces wanted, new columns are added and the other
// cells widened to match; otherwise the cell's existing span is shared out among the pieces and
// the grid stays the same.
void CTableHelper::SplitIntoColumns(IHTMLTableCell* cell, int row, int column, int count) {
  ComPtr<IHTMLTableRow> liveRow = ContainingRow(cell);
  if (!liveRow) return;
  const int span = ColSpan(cell);
  std::vector<int> spans, extra;
  if (span < count) {
    CalcSpan(count, span, spans);
    CalcColsToAdd(span, count, extra);
    int added = 0;
    for (int k = 0; k < span; ++k) {
      // `added` counts the COL elements inserted so far, which push the later original columns to
      // the right.
      const int x = column + added + k;
      // The old width is divided among the column and its additions: with 2 extra, a column of 90
      // becomes 30 and gets two new ones of 30 behind it.
      const int width = GetTableCellWidth(m_spTable.get(), x) / (extra[static_cast<std::size_t>(k)] + 1);
      SetTableCellWidth(m_spTable.get(), x, width);
      for (int e = 0; e < extra[static_cast<std::size_t>(k)]; ++e, ++added)
        InsertTableColElement(m_spTable.get(), column + added + k, TColPlace::kAfter, width, nullptr);
    }
    SetColSpan(cell, 1);
  } else {
    CalcSpan(span, count, spans);
    SetColSpan(cell, spans[0]);
  }
  for (int k = 1; k < count; ++k) {
    // The new cell goes after those already made: for the first piece the position is that of the
    // split cell itself plus one.
    ComPtr<IHTMLTableCell> made = InsertTableCell(liveRow.get(), 1 + GetCellInsertPos(row, column + k - 1));
    CloneTableCell(cell, made.get(), kCloneRowSpan);
    if (span >= count) SetColSpan(made.get(), spans[static_cast<std::size_t>(k)]);
  }
  // Widening comes last and goes by the model, which does not hold the pieces just inserted, so
  // only cells that were there before grow.
  if (span < count)
    for (int k = 0; k < span; ++k) WidenColumnCells(cell, column + k, spans[static_cast<std::size_t>(k)] - 1);
}

// Every other cell of the grid column grows by `by` columns.
void CTableHelper::WidenColumnCells(IHTMLTableCell* cell, int column, int by) {
  const int height = static_cast<int>(m_vecTableCells.size());
  // Steps down by each cell's row span, so a tall cell is widened once per column. One that also
  // lies across several split columns is widened again in the call for each of them.
  for (int r = 0; r < height;) {
    IHTMLTableCell* slot = Slot(r, column);
    const int down = std::max(RowSpan(slot), 1);
    if (slot && !webtext::SameObject(slot, cell)) SetColSpan(slot, AddToSpan(ColSpan(slot), by));
    r += down;
  }
}

// With fewer pieces than rows under the cell, the pieces are spread over the existing rows.
// Otherwise rows are inserted, and the neighbours are lengthened afterwards to cover them.
void CTableHelper::SplitIntoRows(IHTMLTableCell* cell, int row, int column, int count) {
  ComPtr<IHTMLTableRow> liveRow = ContainingRow(cell);
  const int span = RowSpan(cell);
  // The count is at least 2 here, since SplitCell turns smaller values away.
  const int height = GetTableRowHeight(liveRow.get()) / count;
  SetTableRowHeight(liveRow.get(), height);
  std::vector<int> spans;
  if (count < span) {
    CalcSpan(span, count, spans);
    SetRowSpan(cell, spans[0]);
    // The offset leads to the row where the next piece begins: with spans of 3 and 2, the second
    // piece goes into the row 3 below the first.
    int offset = spans[0];
    for (int k = 1; k < count; ++k) {
      IHTMLTableRow* target = nullptr;
      GetTableRow(m_spTable.get(), row + offset, &target);
      ComPtr<IHTMLTableCell> made =
          InsertTableCell(ComPtr<IHTMLTableRow>::Adopt(target).get(), GetCellInsertPos(row + offset, column));
      CloneTableCell(cell, made.get(), kCloneColSpan);
      SetRowSpan(made.get(), spans[static_cast<std::size_t>(k)]);
      offset += spans[static_cast<std::size_t>(k)];
    }
  } else {
    CalcSpan(count, span, spans);
    IHTMLTableSection* rawSection = nullptr;
    GetContainingTableSection(cell, &rawSection);
    auto section = ComPtr<IHTMLTableSection>::Adopt(rawSection);
    // `live` is the row's index in the table as it grows, while row + g stays the index in the
    // model. With spans of 2 and 1 from row 4, the inserted row is live row 5, and model row 5 has
    // become live row 6.
    int live = row;
    for (int g = 0; g < span; ++g) {
      for (int p = 0; p < spans[static_cast<std::size_t>(g)]; ++p, ++live) {
        ComPtr<IHTMLTableCell> piece(cell);
        // The first piece of each further grid row goes into a row that already exists. It is
        // found by its live index, but the place within it comes from the model.
        if (p == 0 && g > 0) {
          IHTMLTableRow* target = nullptr;
          GetTableRow(m_spTable.get(), live, &target);
          piece = InsertTableCell(ComPtr<IHTMLTableRow>::Adopt(target).get(), GetCellInsertPos(row + g, column));
        } else if (p > 0) {
          // The row is inserted through the section, which counts from its own first row, so the
          // table index is converted first. That keeps the new row in the same section as the
          // split cell.
          ComPtr<IHTMLTableRow> added = InsertRowAt(section.get(), GetRowIndexInSection(live));
          SetTableRowHeight(added.get(), height);
          piece = InsertTableCell(added.get(), 0);
        }
        if (!webtext::SameObject(piece.get(), cell)) CloneTableCell(cell, piece.get(), kCloneColSpan);
        SetRowSpan(piece.get(), 1);
      }
    }
    // A neighbour that spans several of the split rows is lengthened in the call for each of them,
    // and so covers all the rows added beside it.
    for (int g = 0; g < span; ++g) LengthenRowCells(cell, row + g, column, spans[static_cast<std::size_t>(g)] - 1);
  }
  CHtmlTableAdjustRowHeight adjust;
  IterateHtmlTable(m_spElemTable.get(), &adjust);
}

// Every cell of the grid row but the one at `column` grows by `by` rows.
void CTableHelper::LengthenRowCells(IHTMLTableCell* /*cell*/, int row, int column, int by) {
  const int width = static_cast<int>(m_vecTableCells[static_cast<std::size_t>(row)].size());
  for (int c = 0; c < width;) {
    IHTMLTableCell* slot = Slot(row, c);
    const int across = std::max(ColSpan(slot), 1);
    // The split cell is recognised by its column, because in the rows below its first it still
    // fills the same slots of the model.
    if (slot && c != column) SetRowSpan(slot, AddToSpan(RowSpan(slot), by));
    c += across;
  }
}

// Returns the column span the merged cell needs. A boundary inside the rectangle is dropped when
// every row outside it has one cell lying across; otherwise it must stay and adds one to the span.
// If two cells are merged above a cell of span 2, that cell shrinks to 1 and the result is 1;
// above two separate cells the result is 2.
int CTableHelper::MergeColumnBoundaries(int top, int rows, int left, int columns) {
  const int height = static_cast<int>(m_vecTableCells.size());
  int span = 1, removed = 0;
  for (int x = left; x < left + columns - 1; ++x) {
    bool joined = true;
    for (int y = 0; y < height && joined; ++y)
      if (y < top || y >= top + rows) joined = IsSameCell(y, x, y, x + 1);
    if (!joined) {
      ++span;
      continue;
    }
    IHTMLTableCell* previous = nullptr;
    for (int y = 0; y < height; ++y) {
      if (y >= top && y < top + rows) continue;
      IHTMLTableCell* slot = Slot(y, x);
      // Comparing with the previous slot shortens a tall cell only once for this boundary.
      if (slot && !webtext::SameObject(slot, previous)) SetColSpan(slot, ColSpan(slot) - 1);
      previous = slot;
    }
    // The COL elements have already closed up over those removed, while x still counts columns of
    // the model; `removed` makes up the difference.
    RemoveTableColElement(m_spTable.get(), x + 1 - removed, TColWidth::kGiveToPrevious);
    ++removed;
  }
  return span;
}

// The same test for the boundaries between rows, giving the merged cell's row span. Only the spans
// of outside cells change here; a row left without cells is deleted later, in MoveContents.
int CTableHelper::MergeRowBoundaries(int top, int rows, int left, int columns) {
  const int width = static_cast<int>(m_vecTableCells.empty() ? 0 : m_vecTableCells[0].size());
  int span = 1;
  for (int y = top; y < top + rows - 1; ++y) {
    bool joined = true;
    for (int x = 0; x < width && joined; ++x)
      if (x < left || x >= left + columns) joined = IsSameCell(y, x, y + 1, x);
    if (!joined) {
      ++span;
      continue;
    }
    IHTMLTableCell* previous = nullptr;
    for (int x = 0; x < width; ++x) {
      if (x >= left && x < left + columns) continue;
      IHTMLTableCell* slot = Slot(y, x);
      if (slot && !webtext::SameObject(slot, previous)) SetRowSpan(slot, RowSpan(slot) - 1);
      previous = slot;
    }
  }
  return span;
}

// Empties the other cells into the kept one and deletes them, along with each row that loses its
// last cell. In a data table, controls stay only in the first cell found to hold one, starting
// with the kept cell; they are removed from the cells after it.
void CTableHelper::MoveContents(IHTMLTableCell* kept, const TABLECELL_VECTOR& others, TTableKind kind) {
  ComPtr<IHTMLElement> keptElement = ElementOf(kept);
  bool controlMet = kind == TTableKind::kData && HoldsControl(keptElement.get());
  int addedHeight = 0;
  std::u16string collected;
  for (IHTMLTableCell* other : others) {
    // Index, row and height are read while the cell is still in its row, since they are needed for
    // and after its deletion.
    const int index = CellIndex(other);
    ComPtr<IHTMLTableRow> row = ContainingRow(other);
    if (!row) continue;
    const int height = GetTableRowHeight(row.get());
    ComPtr<IHTMLElement> element = ElementOf(other);
    if (kind == TTableKind::kData) {
      if (controlMet)
        RemoveControls(element.get());
      else
        controlMet = HoldsControl(element.get());
    }
    // Read after any controls have been removed and before the cell is deleted, so the collected
    // text holds just what is to be moved.
    const std::u16string inner = Inner(other);
    if (!inner.empty()) collected += u"<div>" + inner + u"</div>";
    row->deleteCell(index);
    if (GetNumberOfCells(row.get()) == 0) {
      addedHeight += height;
      LONG rowIndex = -1;
      // The live index is used, as rows deleted for earlier cells have shifted the later ones.
      if (SUCCEEDED(row->get_rowIndex(&rowIndex)) && rowIndex >= 0) m_spTable->deleteRow(rowIndex);
    }
  }
  // The kept row grows by the heights of the deleted rows: 20 with a deleted row of 30 becomes 50.
  if (ComPtr<IHTMLTableRow> keptRow = ContainingRow(kept))
    SetTableRowHeight(keptRow.get(), GetTableRowHeight(keptRow.get()) + addedHeight);
  if (keptElement) keptElement->put_innerHTML(ATL::CComBSTR((Inner(kept) + collected).c_str()));
}

// The order matters: the model yields the cell to keep, the others and both spans before
// MoveContents deletes anything. A grid with holes or a selection that is not a rectangle is left
// unchanged.
void CTableHelper::MergeCells(const TABLECELL_VECTOR& cells, IBehaviorFactory* factory, TTableKind kind) {
  int top = 0, rows = 0, left = 0, columns = 0;
  if (IsThereMissingCell() || !IsSelectionSquare(cells, &top, &rows, &left, &columns) || rows == 0) return;
  // Asked before the merge, because afterwards the listed cells are no longer all in the table.
  const bool whole = IsEntireTableSelected(cells);
  IHTMLTableCell* kept = Slot(top, left);
  TABLECELL_VECTOR others;
  for (int y = top; y < top + rows; ++y)
    for (int x = left; x < left + columns; ++x) {
      IHTMLTableCell* slot = Slot(y, x);
      // A cell that fills several slots must be listed once, or its contents would be moved twice.
      if (slot && !webtext::SameObject(slot, kept) && !IsTableCellSelected(others, slot)) others.push_back(slot);
    }
  const int colSpan = MergeColumnBoundaries(top, rows, left, columns);
  const int rowSpan = MergeRowBoundaries(top, rows, left, columns);
  SetRowSpan(kept, rowSpan);
  SetColSpan(kept, colSpan);
  MoveContents(kept, others, kind);
  ComPtr<IHTMLElement> keptElement = ElementOf(kept);
  // Writing the inner HTML has made new elements in the kept cell, so behaviors are attached after
  // that.
  if (factory) {
    CHtmlAttachBehavior attach(factory);
    IterateHtmlDocDown(keptElement.get(), &attach);
  }
  MoveCaret(keptElement.get(), 6);
  SelectCell(kept);
  if (whole && m_spElemTable) {
    ATL::CComBSTR outer;
    // Setting the outer HTML replaces the table with nodes parsed from its own markup. It comes
    // last because the elements held here belong to the table being replaced.
    if (SUCCEEDED(m_spElemTable->get_outerHTML(&outer.m_str))) m_spElemTable->put_outerHTML(outer.m_str);
  }
}

void CTableHelper::InsertRow(const TABLECELL_VECTOR& cells, TInsert place, int count) {
  int top = 0, rows = 0;
  IsSelectionSquare(cells, &top, &rows, nullptr, nullptr);
  const int height = static_cast<int>(m_vecTableCells.size());
  if (height == 0) return;
  const bool before = place == TInsert::kBefore;
  // The row to copy from is the first selected one when inserting before, and the last when
  // inserting after. The row count is taken as at least 1, so the reference does not fall above
  // `top`.
  const int reference = before ? top : top + std::max(rows, 1) - 1;
  int index = before ? reference : reference + 1;
  // An index of -1 appends: after the last row of a table of 3, the index 3 becomes -1.
  if (index >= height) index = -1;
  const bool edge = before ? reference == 0 : reference == height - 1;
  const int width = static_cast<int>(m_vecTableCells[static_cast<std::size_t>(reference)].size());
  for (int n = 0; n < count; ++n) {
    ComPtr<IHTMLTableRow> added = InsertRowAt(m_spTable.get(), index);
    if (!added) return;
    for (int i = 0; i < width; ++i) {
      IHTMLTableCell* slot = Slot(reference, i);
      if (!slot || (i > 0 && IsSameCell(reference, i - 1, reference, i))) continue;
      const int neighbour = before ? reference - 1 : reference + 1;
      // A cell that lies across the place of insertion is lengthened instead of copied. At the
      // table's edge no cell can do so. The live span is read each time, so two new rows take a
      // span of 2 to 3 and then to 4.
      if (!edge && webtext::SameObject(Slot(neighbour, i), slot)) {
        SetRowSpan(slot, AddToSpan(RowSpan(slot), 1));
        continue;
      }
      // Cells are appended from left to right, so the new row follows the order of the reference
      // row.
      ComPtr<IHTMLTableCell> made = InsertTableCell(added.get(), -1);
      CloneTableCell(slot, made.get(), kCloneColSpan);
    }
    SetMinHeight(added.get(), u"20px");
  }
}

void CTableHelper::InsertColumn(const TABLECELL_VECTOR& cells, TInsert place, int count) {
  int left = 0, columns = 0;
  IsSelectionSquare(cells, nullptr, nullptr, &left, &columns);
  const int height = static_cast<int>(m_vecTableCells.size());
  const int width = height ? static_cast<int>(m_vecTableCells[0].size()) : 0;
  if (width == 0) return;
  const bool before = place == TInsert::kBefore;
  const int reference = before ? left : left + std::max(columns, 1) - 1;
  const bool edge = before ? reference == 0 : reference == width - 1;
  for (int n = 0; n < count; ++n) {
    for (int i = 0; i < height; ++i) {
      IHTMLTableCell* slot = Slot(i, reference);
      // A tall cell is handled at its first row only; its copy takes over the row span and so
      // fills the rows below as well.
      if (!slot || (i > 0 && IsSameCell(i - 1, reference, i, reference))) continue;
      const int neighbour = before ? reference - 1 : reference + 1;
      if (i > 0 && !edge && webtext::SameObject(Slot(i, neighbour), slot)) {
        SetColSpan(slot, AddToSpan(ColSpan(slot), 1));
        continue;
      }
      // The place is the cell's live index in its own row, not its grid column, which may be
      // larger where cells span.
      const int at = CellIndex(slot) + (before ? 0 : 1);
      ComPtr<IHTMLTableCell> made = InsertTableCell(ContainingRow(slot).get(), at);
      CloneTableCell(slot, made.get(), kCloneRowSpan);
    }
    // Each new column gets a COL element with the width of the reference column, so the table
    // grows by that width.
    InsertTableColElement(m_spTable.get(), reference, before ? TColPlace::kBefore : TColPlace::kAfter,
                          GetTableCellWidth(m_spTable.get(), reference), nullptr);
  }
}

void CTableHelper::SelectTable() {
  ClearTableSelection(m_spElemTable.get());
  CHtmlTableCellSelection all(CHtmlTableCellSelection::eAllCells);
  IterateHtmlTable2(m_spElemTable.get(), &all);
}

// Turns the selected rows or columns into a set of pairs, each a row index and a cell index, and
// has one walk select them. The old selection is cleared first.
void CTableHelper::SelectSlots(const TABLECELL_VECTOR& cells, TLines lines) {
  if (cells.empty()) return;
  const bool rows = lines == TLines::kRows;
  ClearTableSelection(ElementOf(cells.front()).get());
  int top = 0, rowCount = 0, left = 0, columnCount = 0;
  IsSelectionSquare(cells, &top, &rowCount, &left, &columnCount);
  const int height = static_cast<int>(m_vecTableCells.size());
  std::set<std::pair<int, int>> chosen;
  for (int y = 0; y < height; ++y) {
    if (rows && (y < top || y >= top + rowCount)) continue;
    const int width = static_cast<int>(m_vecTableCells[static_cast<std::size_t>(y)].size());
    for (int x = 0; x < width; ++x) {
      if (!rows && (x < left || x >= left + columnCount)) continue;
      IHTMLTableCell* slot = Slot(y, x);
      ComPtr<IHTMLTableRow> own = ContainingRow(slot);
      LONG rowIndex = -1;
      if (!own || FAILED(own->get_rowIndex(&rowIndex))) continue;
      // The pair names the row the cell belongs to, not the grid row being visited. A cell in row
      // 0 that reaches into row 1 is chosen as (0, 0) when row 1 is selected, and the set keeps a
      // cell with many slots only once.
      chosen.emplace(static_cast<int>(rowIndex), CellIndex(slot));
    }
  }
  CHtmlTableCellSelection selection(CHtmlTableCellSelection::eCellSet);
  selection.SpecifyCells(chosen);
  IterateHtmlTable2(m_spElemTable.get(), &selection);
}

void CTableHelper::SelectRow(const TABLECELL_VECTOR& cells) { SelectSlots(cells, TLines::kRows); }
void CTableHelper::SelectColumn(const TABLECELL_VECTOR& cells) { SelectSlots(cells, TLines::kColumns); }

void CTableHelper::SelectCell(IHTMLTableCell* cell) {
  if (!cell) return;
  ClearTableSelection(ElementOf(cell).get());
  int row = -1;
  // The row comes from the model. After a merge it still holds for the kept cell, since the rows
  // deleted there lie below it.
  FindTableCell(cell, &row, nullptr, nullptr, nullptr);
  CHtmlTableCellSelection one(CHtmlTableCellSelection::eOneCell);
  one.SetRowIndex(row, 1);
  one.SetColIndex(CellIndex(cell), 1);
  IterateHtmlTable2(m_spElemTable.get(), &one);
}
