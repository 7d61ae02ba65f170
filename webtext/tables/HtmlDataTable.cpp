// The data table editor: sections, rows and columns (declared in HtmlTable.h).
#include <string>

#include "core/forms/FormTextBoxProxy.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;
using webtext::QueryAs;
using webtext::SameObject;

namespace {

// Indexed by ETableSection, so the order must follow that enumeration. The texts are the stored
// values of clv:datatable, and changing one would leave sections in existing documents unfound.
constexpr const char16_t* kSectionNames[] = {u"header", u"body", u"footer"};

void SetStyle(IUnknown* object, const char16_t* name, const char16_t* text) {
  auto element = QueryAs<IHTMLElement>(object, IID_IHTMLElement);
  IHTMLStyle* raw = nullptr;
  if (!element || FAILED(element->get_style(&raw)) || !raw) return;
  VARIANT value;
  platform::VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = platform::SysAllocString(text);
  // The adopted style lives until the end of this statement and is then released; the BSTR in
  // value is still ours and is freed by VariantClear.
  ComPtr<IHTMLStyle>::Adopt(raw)->setAttribute(ATL::CComBSTR(name), value, 0);
  platform::VariantClear(&value);
}

// Header, body and footer are all TBODY elements told apart only by clv:datatable, which is why
// GetTableSection walks tBodies. The new section is not yet in the table; the caller has to insert
// it.
ComPtr<IHTMLElement> NewSection(IHTMLElement* table, const char16_t* role) {
  IDispatch* owner = nullptr;
  if (!table || FAILED(table->get_document(&owner))) return {};
  auto document = QueryAs<IHTMLDocument2>(ComPtr<IDispatch>::Adopt(owner).get(), IID_IHTMLDocument2);
  IHTMLElement* made = nullptr;
  if (!document || FAILED(document->createElement(ATL::CComBSTR(u"TBODY"), &made)) || !made) return {};
  auto section = ComPtr<IHTMLElement>::Adopt(made);
  SetHTMLNodeAttribute(section.get(), u"clv:datatable", role);
  return section;
}

// Where InsertRow puts its rows: the section and the position in it (-1: at its end).
struct Target {
  CDataTableHelper::ETableSection section;
  int position;
};

// Rows never go into the body: beside a body row they land at the end of the header or the start
// of the footer. With 2 header, 1 body and 1 footer rows, "before" sends rows 0 to 3 to header 0,
// header 1, header end and footer 0; "after" sends them to header 1, header end, footer 0 and
// footer end.
Target RowTarget(bool before, int e, int header, int body, int footer) {
  if (before) {
    if (e < header) return {CDataTableHelper::tsHeader, e};
    if (e < header + body) return {CDataTableHelper::tsHeader, -1};
    return {CDataTableHelper::tsFooter, e - (header + body)};
  }
  if (e < header - 1) return {CDataTableHelper::tsHeader, e + 1};
  if (e == header - 1) return {CDataTableHelper::tsHeader, -1};
  if (e < header + body) return {CDataTableHelper::tsFooter, 0};
  if (e < header + body + footer - 1) return {CDataTableHelper::tsFooter, e - (header + body) + 1};
  return {CDataTableHelper::tsFooter, -1};
}

}  // namespace

// Without a match *found is not written, so callers must start it at null. A section that is found
// carries a reference the caller has to release, as the callers here do by adopting it.
void CDataTableHelper::GetTableSection(ETableSection section, IHTMLTableSection** found) const {
  IHTMLElementCollection* raw = nullptr;
  if (!found || !m_spTable || FAILED(m_spTable->get_tBodies(&raw))) return;
  auto bodies = ComPtr<IHTMLElementCollection>::Adopt(raw);
  const LONG count = webtext::CollectionLength(bodies.get());
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IDispatch> item = webtext::CollectionItem(bodies.get(), i);
    if (GetHTMLNodeAttributeText(item.get(), u"clv:datatable") != kSectionNames[section]) continue;
    *found = QueryAs<IHTMLTableSection>(item.get(), IID_IHTMLTableSection).Detach();
    return;
  }
}

// A missing section counts as 0 rows, the same as an empty one.
int CDataTableHelper::GetRowCountInSection(ETableSection section) const {
  IHTMLTableSection* raw = nullptr;
  GetTableSection(section, &raw);
  auto found = ComPtr<IHTMLTableSection>::Adopt(raw);
  IHTMLElementCollection* rows = nullptr;
  if (!found || FAILED(found->get_rows(&rows))) return 0;
  return static_cast<int>(webtext::CollectionLength(ComPtr<IHTMLElementCollection>::Adopt(rows).get()));
}

void CDataTableHelper::AssureHeaderAndFooterSectionExist() {
  CHtmlGetTableSections sections;
  IterateHtmlTable(m_spElemTable.get(), &sections);
  bool header = false, footer = false;
  ComPtr<IHTMLElement> body;
  for (int i = 0; i < sections.GetNumberOfSections(); ++i) {
    IHTMLTableSection* raw = nullptr;
    sections.GetSection(i, &raw);
    auto section = ComPtr<IHTMLTableSection>::Adopt(raw);
    const std::u16string role = GetHTMLNodeAttributeText(section.get(), u"clv:datatable");
    header = header || role == u"header";
    footer = footer || role == u"footer";
    // Only the first body section is kept; a new header goes in front of it.
    if (role == u"body" && !body) body = QueryAs<IHTMLElement>(section.get(), IID_IHTMLElement);
  }
  auto table = QueryAs<IHTMLDOMNode>(m_spElemTable.get(), IID_IHTMLDOMNode);
  if (!table) return;
  IHTMLDOMNode* placed = nullptr;
  if (!header) {
    if (ComPtr<IHTMLElement> made = NewSection(m_spElemTable.get(), u"header")) {
      auto node = QueryAs<IHTMLDOMNode>(made.get(), IID_IHTMLDOMNode);
      VARIANT before;
      platform::VariantInit(&before);
      // Without a body section the variant stays empty and names no node to insert before.
      if (body) {
        before.vt = VT_DISPATCH;
        before.pdispVal = QueryAs<IHTMLDOMNode>(body.get(), IID_IHTMLDOMNode).get();
      }
      table->insertBefore(node.get(), before, &placed);
      if (placed) placed->Release();
    }
  }
  if (!footer) {
    if (ComPtr<IHTMLElement> made = NewSection(m_spElemTable.get(), u"footer")) {
      // Cleared because the header step may have left a pointer here that is already released; a
      // failed append must not release it again.
      placed = nullptr;
      table->appendChild(QueryAs<IHTMLDOMNode>(made.get(), IID_IHTMLDOMNode).get(), &placed);
      if (placed) placed->Release();
    }
  }
}

bool CDataTableHelper::HasRepeatCol(int* column) const {
  std::vector<IHTMLElement*> cols;
  GetTableColElements(m_spTable.get(), cols);
  int found = -1;
  for (std::size_t i = 0; i < cols.size() && found < 0; ++i)
    if (GetHTMLNodeAttributeText(cols[i], u"clv:repeatcol") == u"true") found = static_cast<int>(i);
  // GetTableColElements hands over a reference for each element, so the search must not return
  // early; all of them are released here first.
  for (IHTMLElement* col : cols) col->Release();
  // column is written only on success; InsertRow relies on this to keep its -1.
  if (found >= 0 && column) *column = found;
  return found >= 0;
}

int CDataTableHelper::GetNumberOfRepeatCols() const {
  std::vector<IHTMLElement*> cols;
  GetTableColElements(m_spTable.get(), cols);
  int count = 0;
  for (IHTMLElement* col : cols) {
    if (!GetHTMLNodeAttributeText(col, u"clv:repeatcol").empty()) ++count;
    col->Release();
  }
  return count;
}

// The repeat mark for rows sits on the row element, the one for columns on each cell, so this test
// needs the containing row and the next one does not.
bool CDataTableHelper::IsTableCellInRepeatingRow(IHTMLTableCell* cell) const {
  ComPtr<IHTMLTableRow> row = ContainingRow(cell);
  return row && !GetHTMLNodeAttributeText(row.get(), u"clv:repeatrowindex").empty();
}

bool CDataTableHelper::IsTableCellInRepeatingCol(IHTMLTableCell* cell) const {
  return cell && !GetHTMLNodeAttributeText(cell, u"clv:repeatcolindex").empty();
}

bool CDataTableHelper::IsRepeatSectionSelected(const TABLECELL_VECTOR& cells) const {
  for (IHTMLTableCell* cell : cells)
    if (IsTableCellInRepeatingCol(cell) || IsTableCellInRepeatingRow(cell)) return true;
  return false;
}

void CDataTableHelper::InsertRow(const TABLECELL_VECTOR& cells, TInsert place, int count) {
  // Must come first: RowTarget answers with header or footer, and a missing target section would
  // end the insertion. The sections added are empty, so the row numbers in m_vecTableCells still
  // hold.
  AssureHeaderAndFooterSectionExist();
  int top = 0, rows = 0;
  IsSelectionSquare(cells, &top, &rows, nullptr, nullptr);
  const bool before = place == TInsert::kBefore;
  // The grid row the new cells are modelled on: the first selected row for "before", the last for
  // "after". A selection from row 2 over 3 rows gives 2 or 4.
  const int e = before ? top : top + std::max(rows, 1) - 1;
  if (e < 0 || e >= static_cast<int>(m_vecTableCells.size())) return;
  const Target target = RowTarget(before, e, GetRowCountInSection(tsHeader), GetRowCountInSection(tsBody),
                                  GetRowCountInSection(tsFooter));
  int repeatColumn = -1;
  HasRepeatCol(&repeatColumn);
  IHTMLTableSection* raw = nullptr;
  GetTableSection(target.section, &raw);
  auto section = ComPtr<IHTMLTableSection>::Adopt(raw);
  if (!section) return;
  const TABLECELL_VECTOR& slots = m_vecTableCells[static_cast<std::size_t>(e)];
  for (int n = 0; n < count; ++n) {
    IDispatch* made = nullptr;
    // A failure here keeps the rows already inserted by earlier passes.
    if (FAILED(section->insertRow(target.position, &made)) || !made) return;
    auto row = QueryAs<IHTMLTableRow>(ComPtr<IDispatch>::Adopt(made).get(), IID_IHTMLTableRow);
    TABLECELL_VECTOR grown;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      IHTMLTableCell* slot = slots[i];
      int rowSpan = 1;
      GetTableCellSpans(slot, &rowSpan, nullptr);
      if (target.position >= 1 && rowSpan >= 2) {
        // A cell spanning columns fills several slots of the row; grown makes sure it is
        // lengthened once for each new row. The span is read afresh in each pass, so growth adds
        // up over count.
        if (!IsTableCellSelected(grown, slot)) {
          slot->put_rowSpan(AddToSpan(rowSpan, 1));
          grown.push_back(slot);
        }
        continue;
      }
      // Slots "A A B" give two new cells, not three: the repeated A is skipped and its clone takes
      // over the column span.
      if (!slot || (i > 0 && SameObject(slots[i - 1], slot))) continue;
      ComPtr<IHTMLTableCell> cell = InsertTableCell(row.get(), -1);
      CloneTableCell(slot, cell.get(), kCloneColSpan | kCloneRepeatColIndex);
      // i counts grid columns and repeatColumn counts COL elements, so the comparison relies on
      // the two running in step.
      if (repeatColumn >= 0 && static_cast<int>(i) == repeatColumn)
        SetHTMLNodeAttribute(QueryAs<IHTMLElement>(cell.get(), IID_IHTMLElement).get(), u"clv:repeatcolindex", u"1");
    }
    SetStyle(row.get(), u"minHeight", u"25px");
  }
}

void CDataTableHelper::InsertColumn(const TABLECELL_VECTOR& cells, TInsert place, int count) {
  int left = 0, columns = 0;
  IsSelectionSquare(cells, nullptr, nullptr, &left, &columns);
  const int width = m_vecTableCells.empty() ? 0 : static_cast<int>(m_vecTableCells[0].size());
  if (width == 0) return;
  const bool before = place == TInsert::kBefore;
  // x is the grid column the new cells take, with -1 for the right edge, and e is the column they
  // are modelled on. In a table 4 wide, selecting columns 1 and 2 gives x 1, e 1 for "before" and
  // x 3, e 2 for "after"; selecting 2 and 3 gives x -1, e 3 for "after".
  int x = before ? left : left + columns;
  if (x == width) x = -1;
  const int e = before ? left : left + std::max(columns, 1) - 1;
  TABLEROW_VECTOR rows;
  FillTableRowVector(rows, m_spTable.get());
  // Answers null outside the grid, so short rows and an x of -1 need no separate check.
  auto slot = [this](int r, int c) -> IHTMLTableCell* {
    if (r < 0 || c < 0 || r >= static_cast<int>(m_vecTableCells.size())) return nullptr;
    const TABLECELL_VECTOR& row = m_vecTableCells[static_cast<std::size_t>(r)];
    return c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(c)] : nullptr;
  };
  for (int n = 0; n < count; ++n) {
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
      // A cell reaching down from the row above was dealt with there: its clone took the row span,
      // so a further cell in this row would be one too many.
      if (i >= 1 && slot(i, e) && SameObject(slot(i - 1, e), slot(i, e))) continue;
      // The same cell on both sides of the new column means the column runs through it, so the
      // cell is widened instead of split.
      if (x > 0 && slot(i, x) && SameObject(slot(i, x - 1), slot(i, x))) {
        int colSpan = 1;
        GetTableCellSpans(slot(i, x), nullptr, &colSpan);
        slot(i, x)->put_colSpan(AddToSpan(colSpan, 1));
        continue;
      }
      int position = -1;
      if (x == 0)
        position = 0;
      else if (x > 0) {
        // cellIndex counts the cells of a row, not grid columns. After a first cell spanning two
        // columns, x is 2 but the position is 1. Without a left neighbour the cell goes to the end
        // of the row.
        LONG index = -1;
        if (slot(i, x - 1) && SUCCEEDED(slot(i, x - 1)->get_cellIndex(&index))) position = index + 1;
      }
      IHTMLTableRow* row = rows[static_cast<std::size_t>(i)];
      ComPtr<IHTMLTableCell> cell = InsertTableCell(row, position);
      CloneTableCell(slot(i, e), cell.get(), kCloneRowSpan);
      // In a repeating row the new cell is filled with a text box as wide as the cell; elsewhere
      // it only gets a transparent background.
      if (!GetHTMLNodeAttributeText(row, u"clv:repeatrowindex").empty()) {
        CFormTextBoxProxy box;
        box.SetName(kTempControlName);
        box.GetStyleProxy()->SetWidth(u"100%");
        if (auto element = QueryAs<IHTMLElement>(cell.get(), IID_IHTMLElement))
          element->put_innerHTML(ATL::CComBSTR(box.CreateHTML().c_str()));
      } else {
        SetStyle(cell.get(), u"backgroundColor", u"transparent");
      }
    }
    // Each pass also adds one COL element, with the width of the model column, to keep the COL
    // list in step with the cells.
    InsertTableColElement(m_spTable.get(), e, before ? TColPlace::kBefore : TColPlace::kAfter,
                          GetTableCellWidth(m_spTable.get(), e), nullptr);
  }
  // FillTableRowVector hands over references; the loops above have no early return, so this is
  // always reached.
  for (IHTMLTableRow* row : rows) row->Release();
}

// One cell without a row, or in a repeating row, blocks the deletion for the whole selection.
bool CDataTableHelper::CanDeleteRow(const TABLECELL_VECTOR& cells) const {
  if (cells.empty()) return false;
  for (IHTMLTableCell* cell : cells)
    if (!ContainingRow(cell) || IsTableCellInRepeatingRow(cell)) return false;
  return true;
}

bool CDataTableHelper::CanDeleteColumn(const TABLECELL_VECTOR& cells) const {
  int columns = 0;
  IsSelectionSquare(cells, nullptr, nullptr, nullptr, &columns);
  // columns stays 0 unless IsSelectionSquare reports a width, so only a selection with a measured
  // width can be deleted.
  return columns > 0;
}
