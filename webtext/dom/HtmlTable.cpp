#include "webtext/dom/HtmlTable.h"

#include <algorithm>
#include <string>

#include "groundwork/DebugHelper.h"
#include "platform/base/ComPtr.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlUtil.h"
#include "webtext/dom/HtmlWalkers.h"

bool IsHiddenCell(IHTMLTableCell* cell) {
  platform::ComPtr<IHTMLElement> element = webtext::QueryAs<IHTMLElement>(cell, IID_IHTMLElement);
  IHTMLStyle* style = nullptr;
  if (!element || FAILED(element->get_style(&style)) || !style) return false;
  platform::ComPtr<IHTMLStyle> held = platform::ComPtr<IHTMLStyle>::Adopt(style);
  BSTR display = nullptr;
  if (FAILED(held->get_display(&display))) return false;
  const bool hidden = display && std::u16string(display, platform::SysStringLen(display)) == u"none";
  platform::SysFreeString(display);
  return hidden;
}

namespace {

using platform::ComPtr;

ComPtr<IHTMLElementCollection> Rows(IHTMLTableSection* section) {
  IHTMLElementCollection* rows = nullptr;
  if (!section || FAILED(section->get_rows(&rows))) return {};
  return ComPtr<IHTMLElementCollection>::Adopt(rows);
}

LONG LengthOf(IHTMLElementCollection* collection) {
  LONG length = 0;
  if (!collection || FAILED(collection->get_length(&length))) return 0;
  return length;
}

// The rows of one collection with their cells; false when the visitor stopped.
bool WalkRows(IHTMLElementCollection* rows, CHtmlTableAccess* visitor, bool skipHidden) {
  const LONG count = LengthOf(rows);
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IHTMLTableRow> row =
        webtext::QueryAs<IHTMLTableRow>(webtext::CollectionItem(rows, i).get(), IID_IHTMLTableRow);
    if (row) {
      visitor->m_rowIndex = static_cast<int>(i);
      if (!visitor->OnTableRowFound(row.get())) return false;
      IHTMLElementCollection* rawCells = nullptr;
      ComPtr<IHTMLElementCollection> cells;
      if (SUCCEEDED(row->get_cells(&rawCells))) cells = ComPtr<IHTMLElementCollection>::Adopt(rawCells);
      const LONG cellCount = LengthOf(cells.get());
      int visible = 0;
      for (LONG j = 0; j < cellCount; ++j) {
        ComPtr<IHTMLTableCell> cell =
            webtext::QueryAs<IHTMLTableCell>(webtext::CollectionItem(cells.get(), j).get(), IID_IHTMLTableCell);
        if (!cell || (skipHidden && IsHiddenCell(cell.get()))) continue;
        visitor->m_cellIndex = skipHidden ? visible++ : static_cast<int>(j);
        if (!visitor->OnTableCellFound(cell.get())) return false;
      }
    }
    if (!visitor->OnTableRowEnd()) return false;
  }
  return true;
}

bool WalkSection(IHTMLTableSection* section, const char16_t* name, CHtmlTableAccess* visitor) {
  visitor->m_sectionName = name;
  visitor->OnTableSectionFound(section);
  return WalkRows(Rows(section).get(), visitor, false) && visitor->OnTableSectionEnd();
}

}  // namespace

void IterateHtmlTable(IHTMLElement* tableElement, CHtmlTableAccess* visitor) {
  ComPtr<IHTMLTable> table = webtext::QueryAs<IHTMLTable>(tableElement, IID_IHTMLTable);
  if (!table || !visitor) return;
  IHTMLTableSection* raw = nullptr;
  if (SUCCEEDED(table->get_tHead(&raw)) && raw) {
    ComPtr<IHTMLTableSection> head = ComPtr<IHTMLTableSection>::Adopt(raw);
    if (!WalkSection(head.get(), u"Header", visitor)) return;
  }
  IHTMLElementCollection* rawBodies = nullptr;
  ComPtr<IHTMLElementCollection> bodies;
  if (SUCCEEDED(table->get_tBodies(&rawBodies))) bodies = ComPtr<IHTMLElementCollection>::Adopt(rawBodies);
  const LONG count = LengthOf(bodies.get());
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IHTMLTableSection> body =
        webtext::QueryAs<IHTMLTableSection>(webtext::CollectionItem(bodies.get(), i).get(), IID_IHTMLTableSection);
    if (!body) continue;
    visitor->m_sectionIndex = static_cast<int>(i);
    if (!WalkSection(body.get(), u"Body", visitor)) return;
  }
  raw = nullptr;
  if (SUCCEEDED(table->get_tFoot(&raw)) && raw) {
    ComPtr<IHTMLTableSection> foot = ComPtr<IHTMLTableSection>::Adopt(raw);
    if (!WalkSection(foot.get(), u"Footer", visitor)) return;
  }
  visitor->OnTableEnd();
}

void IterateHtmlTable2(IHTMLElement* tableElement, CHtmlTableAccess* visitor) {
  ComPtr<IHTMLTable> table = webtext::QueryAs<IHTMLTable>(tableElement, IID_IHTMLTable);
  if (!table || !visitor) return;
  IHTMLElementCollection* raw = nullptr;
  ComPtr<IHTMLElementCollection> rows;
  if (SUCCEEDED(table->get_rows(&raw))) rows = ComPtr<IHTMLElementCollection>::Adopt(raw);
  if (!WalkRows(rows.get(), visitor, true) || !visitor->OnTableSectionEnd()) return;
  visitor->OnTableEnd();
}

CHtmlGetTableSections::~CHtmlGetTableSections() {
  for (IHTMLTableSection* section : m_sections) section->Release();
}

bool CHtmlGetTableSections::OnTableSectionFound(IHTMLTableSection* section) {
  if (section) {
    section->AddRef();
    m_sections.push_back(section);
  }
  return true;
}

void CHtmlGetTableSections::GetSection(int index, IHTMLTableSection** section) const {
  if (!section || index < 0 || index >= GetNumberOfSections()) return;
  *section = m_sections[static_cast<size_t>(index)];
  (*section)->AddRef();
}

bool CHtmlTableGroupLabelInfo::OnTableCellFound(IHTMLTableCell* cell) {
  CHtmlElemFindByType<IHTMLInputTextElement> finder(IID_IHTMLInputTextElement);
  IterateHtmlDocDown(webtext::QueryAs<IHTMLElement>(cell, IID_IHTMLElement).get(), &finder);
  ComPtr<IHTMLElement> input = webtext::QueryAs<IHTMLElement>(finder.m_pElement.get(), IID_IHTMLElement);
  if (!input) return true;
  BSTR rawId = nullptr;
  std::u16string id;
  if (SUCCEEDED(input->get_id(&rawId)) && rawId) id.assign(rawId, platform::SysStringLen(rawId));
  platform::SysFreeString(rawId);
  std::u16string kind;
  if (!GetHTMLNodeAttribute(input.get(), u"grouplabel", kind)) return true;
  if (kind == u"row") m_rowLabels.insert(id);
  if (kind == u"col") m_colLabels.insert(id);
  return true;
}

void CHtmlTableCellSelection::SetSelectionRange(int left, int top, int right, int bottom) {
  m_left = left;
  m_top = top;
  m_right = right;
  m_bottom = bottom;
}

void CHtmlTableCellSelection::SetRowIndex(int first, int count) {
  m_firstRow = first;
  m_rowCount = count;
}

void CHtmlTableCellSelection::SetColIndex(int first, int count) {
  m_firstCol = first;
  m_colCount = count;
}

namespace {

// index in [first, first + count), without overflow.
bool InSpan(int index, int first, int count) {
  return index >= first && static_cast<long long>(index) < static_cast<long long>(first) + count;
}

}  // namespace

bool CHtmlTableCellSelection::IsSelected(IHTMLElement* cell) const {
  switch (m_mode) {
    case eAllCells: return true;
    case eRows: return InSpan(m_rowIndex, m_firstRow, m_rowCount);
    case eColumns: return InSpan(m_cellIndex, m_firstCol, m_colCount);
    case eOneCell: return m_rowIndex == m_firstRow && m_cellIndex == m_firstCol;
    case eRectangle: {
      LONG left = 0, top = 0, width = 0, height = 0;
      if (FAILED(cell->get_offsetLeft(&left)) || FAILED(cell->get_offsetTop(&top)) ||
          FAILED(cell->get_offsetWidth(&width)) || FAILED(cell->get_offsetHeight(&height)))
        return false;
      // A box that only touches the rectangle is not selected.
      const long long l = std::max<long long>(left, m_left), t = std::max<long long>(top, m_top);
      const long long r = std::min<long long>(static_cast<long long>(left) + width, m_right);
      const long long b = std::min<long long>(static_cast<long long>(top) + height, m_bottom);
      return r > l && b > t;
    }
    case eCellSet: return m_cells.count({m_rowIndex, m_cellIndex}) != 0;
    default: return false;  // eNoCells and any other value
  }
}

bool CHtmlTableCellSelection::OnTableCellFound(IHTMLTableCell* cell) {
  auto element = webtext::QueryAs<IHTMLElement>(cell, IID_IHTMLElement);
  auto element2 = webtext::QueryAs<IHTMLElement2>(cell, IID_IHTMLElement2);
  if (!element || !element2) return true;
  IHTMLStyle* raw = nullptr;
  if (FAILED(element2->get_runtimeStyle(&raw))) raw = nullptr;
  ComPtr<IHTMLStyle> runtime = ComPtr<IHTMLStyle>::Adopt(raw);
  if (!runtime) return true;
  const bool selected = IsSelected(element.get());
  auto put = [&](HRESULT (IHTMLStyle::*setter)(VARIANT), const char16_t* text) {
    ATL::CComBSTR holder(text);
    VARIANT value;
    platform::VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = holder;
    (runtime.get()->*setter)(value);
  };
  put(&IHTMLStyle::put_backgroundColor, selected ? u"highlight" : u"");
  put(&IHTMLStyle::put_color, selected ? u"highlighttext" : u"");
  if (selected) {
    AddToSelectionList(element.get());
    MoveCaret(element.get(), 6);
  } else {
    RemoveFromSelectionList(element.get());
  }
  return true;
}

void GetTableCellSpans(IHTMLTableCell* cell, int* rowSpan, int* colSpan) {
  if (!cell) return;
  LONG span = 1;
  if (rowSpan && SUCCEEDED(cell->get_rowSpan(&span))) *rowSpan = static_cast<int>(span);
  span = 1;
  if (colSpan && SUCCEEDED(cell->get_colSpan(&span))) *colSpan = static_cast<int>(span);
}

void GetContainingTable(IHTMLTableCell* cell, IHTMLTable** table) {
  if (!table) return;
  ComPtr<IHTMLElement> element = webtext::QueryAs<IHTMLElement>(cell, IID_IHTMLElement);
  while (element) {
    if (ComPtr<IHTMLTable> found = webtext::QueryAs<IHTMLTable>(element.get(), IID_IHTMLTable)) {
      *table = found.Detach();
      return;
    }
    IHTMLElement* parent = nullptr;
    if (FAILED(element->get_parentElement(&parent))) break;
    element = ComPtr<IHTMLElement>::Adopt(parent);
  }
}

void FillTableCellVector(TABLECELL_VECTOR& cells, IHTMLTableRow* row) {
  IHTMLElementCollection* raw = nullptr;
  if (!row || FAILED(row->get_cells(&raw)) || !raw) return;
  ComPtr<IHTMLElementCollection> collection = ComPtr<IHTMLElementCollection>::Adopt(raw);
  const LONG count = LengthOf(collection.get());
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
  const LONG count = LengthOf(rows.get());
  grid.resize(static_cast<size_t>(count));
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IHTMLTableRow> row =
        webtext::QueryAs<IHTMLTableRow>(webtext::CollectionItem(rows.get(), i).get(), IID_IHTMLTableRow);
    FillTableCellVector(grid[static_cast<size_t>(i)], row.get());
  }
}

void ResizeTableCellVector(TABLECELL_2DVECTOR& grid, int rows, int columns) {
  grid.resize(static_cast<size_t>(std::max(rows, 0)));
  for (TABLECELL_VECTOR& row : grid) row.resize(static_cast<size_t>(std::max(columns, 0)), nullptr);
}

namespace {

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
  ComPtr<IUnknown> wanted = webtext::QueryAs<IUnknown>(cell, IID_IUnknown);
  if (!wanted) return;
  IHTMLTableCell* last = nullptr;
  bool lastMatches = false;
  for (size_t r = 0; r < grid.size(); ++r) {
    const TABLECELL_VECTOR& slots = grid[r];
    for (size_t c = 0; c < slots.size(); ++c) {
      if (!slots[c]) continue;
      if (slots[c] != last) {
        last = slots[c];
        lastMatches = webtext::QueryAs<IUnknown>(last, IID_IUnknown).get() == wanted.get();
      }
      if (lastMatches) found(static_cast<int>(r), static_cast<int>(c));
    }
  }
}

int SlotCount(const TABLECELL_2DVECTOR& grid, int row) {
  return row >= 0 && row < static_cast<int>(grid.size()) ? static_cast<int>(grid[static_cast<size_t>(row)].size()) : 0;
}

}  // namespace

CTableHelperBase::~CTableHelperBase() { ReleaseCells(); }

void CTableHelperBase::ReleaseCells() {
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

  TABLECELL_2DVECTOR raw;
  FillTableCellVector(raw, table);
  TABLECELL_2DVECTOR visible(raw.size());
  long long width = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    long long sum = 0;
    for (IHTMLTableCell* cell : raw[i]) {
      if (IsHiddenCell(cell)) continue;
      cell->AddRef();
      visible[i].push_back(cell);
      int colSpan = 1;
      GetTableCellSpans(cell, nullptr, &colSpan);
      sum += std::clamp(colSpan, 1, kMaxColSpan);
    }
    width = std::max(width, sum);
  }
  ReleaseAll(raw);
  const long long height = static_cast<long long>(visible.size());
  if (height * width <= kMaxSlots) {
    ResizeTableCellVector(m_vecTableCells, static_cast<int>(height), static_cast<int>(width));
    for (size_t i = 0; i < visible.size(); ++i) {
      for (size_t j = 0; j < visible[i].size(); ++j) {
        int rowSpan = 1, colSpan = 1;
        GetTableCellSpans(visible[i][j], &rowSpan, &colSpan);
        FillTableCell(static_cast<int>(i), static_cast<int>(j), rowSpan, std::clamp(colSpan, 1, kMaxColSpan),
                      visible[i][j]);
      }
    }
  }
  ReleaseAll(visible);
}

void CTableHelperBase::GetTableSize(int* rows, int* columns) const {
  if (rows) *rows = static_cast<int>(m_vecTableCells.size());
  if (columns) *columns = SlotCount(m_vecTableCells, 0);
}

void CTableHelperBase::FillTableCell(int row, int position, int rowSpan, int colSpan, IHTMLTableCell* cell) {
  m_bOwnCells = true;
  const int height = static_cast<int>(m_vecTableCells.size());
  if (!cell || row < 0 || row >= height || position < 0) return;
  const int width = SlotCount(m_vecTableCells, row);
  int x = position;
  while (x < width && m_vecTableCells[static_cast<size_t>(row)][static_cast<size_t>(x)]) ++x;
  if (x >= width) return;
  // Spans are compared in 64 bits: a huge span must not wrap past the grid's end.
  const long long lastRow = std::min<long long>(static_cast<long long>(row) + std::max(rowSpan, 1), height);
  for (long long r = row; r < lastRow; ++r) {
    TABLECELL_VECTOR& slots = m_vecTableCells[static_cast<size_t>(r)];
    const long long lastColumn =
        std::min<long long>(static_cast<long long>(x) + std::max(colSpan, 1), static_cast<long long>(slots.size()));
    for (long long c = x; c < lastColumn; ++c) {
      IHTMLTableCell*& slot = slots[static_cast<size_t>(c)];
      if (slot) continue;
      cell->AddRef();
      slot = cell;
    }
  }
}

void CTableHelperBase::FindTableCell(IHTMLTableCell* cell, int* row, int* column, int* rows, int* columns) const {
  int firstRow = -1, firstColumn = -1, lastRow = -1, lastColumn = -1;
  ForEachSlotOf(m_vecTableCells, cell, [&](int r, int c) {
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
  if (!cell || row < 0 || row >= static_cast<int>(m_vecTableCells.size()) || column < 0 ||
      column >= SlotCount(m_vecTableCells, 0) || column >= SlotCount(m_vecTableCells, row))
    return;
  IHTMLTableCell* found = m_vecTableCells[static_cast<size_t>(row)][static_cast<size_t>(column)];
  if (found) found->AddRef();
  *cell = found;
}

bool CTableHelperBase::IsThereMissingCell() const {
  for (const TABLECELL_VECTOR& row : m_vecTableCells)
    for (IHTMLTableCell* cell : row)
      if (!cell) return true;
  return false;
}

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
    ReleaseCells();
    m_vecTableCells = *grid;
  }
  m_bOwnCells = false;
}

bool CTableHelper::CanDeleteRow(const TABLECELL_VECTOR& cells) const {
  int top = 0, rows = 0;
  IsSelectionSquare(cells, &top, &rows, nullptr, nullptr);
  if (rows == 0) return false;
  const int height = static_cast<int>(m_vecTableCells.size()), width = SlotCount(m_vecTableCells, 0);
  // A cell standing in both rows crosses the boundary between them.
  auto crosses = [&](int upper) {
    for (int c = 0; c < width; ++c)
      if (IsSameCell(upper, c, upper + 1, c) && m_vecTableCells[static_cast<size_t>(upper)][static_cast<size_t>(c)])
        return true;
    return false;
  };
  if (top > 0 && crosses(top - 1)) return false;
  const int bottom = top + rows - 1;
  if (bottom >= height - 1) return true;
  return !crosses(bottom);
}

bool CTableHelper::CanDeleteColumn(const TABLECELL_VECTOR& cells) const {
  int columns = 0;
  IsSelectionSquare(cells, nullptr, nullptr, nullptr, &columns);
  return columns > 0;
}
