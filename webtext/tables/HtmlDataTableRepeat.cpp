// The data table editor: the repeating column, sorting and fill-out rules (declared in
// HtmlTable.h).
#include <string>

#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlControlType.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;
using webtext::QueryAs;

namespace {

// Compared whole and case-sensitively with an element's clv:control value, so a kind missing here
// can't make its column sortable.
constexpr const char16_t* kSortableKinds[] = {u"text",     u"date",  u"formula",     u"list",
                                              u"dropdown", u"check", u"optiongroup", u"rotatedtext"};

ComPtr<IHTMLElement> ElementOf(IUnknown* object) { return QueryAs<IHTMLElement>(object, IID_IHTMLElement); }

}  // namespace

// Keeps the first element whose kind is in the list and answers false, which ends the search; true
// asks for the next element.
bool CHtmlFindSortableCtrl::OnElementFound(IHTMLElement* element) {
  const std::u16string kind = GetHTMLNodeAttributeText(element, u"clv:control");
  for (const char16_t* sortable : kSortableKinds)
    if (kind == sortable) {
      m_element = ComPtr<IHTMLElement>(element);
      return false;
    }
  return true;
}

void CHtmlFindSortableCtrl::GetElement(IHTMLElement** element) const {
  // The caller receives its own reference and must release it. With nothing found the out pointer
  // stays as it was, so callers set it to null first.
  if (element && m_element) *element = ComPtr<IHTMLElement>(m_element).Detach();
}

bool CHtmlRemoveGroupingOption::OnElementFound(IHTMLElement* element) {
  // Only an option that reads exactly "true" is rewritten, so elements without the attribute don't
  // gain one.
  for (const char16_t* option : {u"clv:merge-cells", u"clv:auto-populate"})
    if (GetHTMLNodeAttributeText(element, option) == u"true") SetHTMLNodeAttribute(element, option, u"false");
  // The answer is true even after a change, because further elements in the same cell may carry
  // the options too.
  return true;
}

// Yields the one column that all the given cells start in, provided it can repeat as a unit. Cells
// starting at (0,2) and (1,2) give 2; adding one that starts at (1,3) refuses. The out value is
// written only on success.
bool CDataTableHelper::CanSetAsRepeatCol(const TABLECELL_VECTOR& cells, int* column) const {
  int x = -1;
  for (IHTMLTableCell* cell : cells) {
    int row = -1, left = -1;
    FindTableCell(cell, &row, &left, nullptr, nullptr);
    // A cell that isn't in the grid reports -1 and refuses the whole request.
    if (left < 0 || (x >= 0 && left != x)) return false;
    x = left;
  }
  // An empty list leaves x at -1 and ends here.
  if (x < 0) return false;
  for (const TABLECELL_VECTOR& row : m_vecTableCells) {
    if (x >= static_cast<int>(row.size())) return false;
    // The whole column is checked, not just the selected cells: each slot must hold a cell of
    // exactly one row and one column, since a merged cell would tie the column to its neighbour or
    // join two rows.
    int rows = 0, columns = 0;
    FindTableCell(row[static_cast<std::size_t>(x)], nullptr, nullptr, &rows, &columns);
    if (rows != 1 || columns != 1) return false;
  }
  int repeat = -1;
  // The column that repeats already is refused, as there would be nothing to change.
  if (HasRepeatCol(&repeat) && repeat == x) return false;
  if (column) *column = x;
  return true;
}

void CDataTableHelper::RemoveRepeatCol() {
  for (const TABLECELL_VECTOR& row : m_vecTableCells)
    for (IHTMLTableCell* slot : row) RemoveHTMLNodeAttribute(ElementOf(slot).get(), u"clv:repeatcolindex");
  // The list arrives with a reference on each element, which the loop gives back once the mark is
  // gone.
  std::vector<IHTMLElement*> cols;
  GetTableColElements(m_spTable.get(), cols);
  for (IHTMLElement* col : cols) {
    RemoveHTMLNodeAttribute(col, u"clv:repeatcol");
    col->Release();
  }
}

void CDataTableHelper::SetAsRepeatCol(const TABLECELL_VECTOR& cells) {
  int x = -1;
  // The check comes before the removal, so a refused request leaves the present repeat column
  // marked. It also proves that every row has a slot at x, which the unchecked indexing below
  // relies on.
  if (!CanSetAsRepeatCol(cells, &x)) return;
  RemoveRepeatCol();
  for (const TABLECELL_VECTOR& row : m_vecTableCells)
    SetHTMLNodeAttribute(ElementOf(row[static_cast<std::size_t>(x)]).get(), u"clv:repeatcolindex", u"1");
  std::vector<IHTMLElement*> cols;
  GetTableColElements(m_spTable.get(), cols);
  // A table may have fewer col elements than grid columns; then only the cells carry the mark.
  if (x < static_cast<int>(cols.size()))
    SetHTMLNodeAttribute(cols[static_cast<std::size_t>(x)], u"clv:repeatcol", u"true");
  for (IHTMLElement* col : cols) col->Release();
  // Merging and auto-populating are switched off for the controls in each cell of the new repeat
  // column.
  for (const TABLECELL_VECTOR& row : m_vecTableCells) {
    CHtmlRemoveGroupingOption options;
    IterateHtmlDocDown(ElementOf(row[static_cast<std::size_t>(x)]).get(), &options);
  }
}

// Takes the leftmost selected column and goes down its rows until a body cell holds a sortable
// control. Without one, both outputs keep their old values.
void CDataTableHelper::GetSortableCtrlNameInSelectedCol(const TABLECELL_VECTOR& cells, std::u16string& name,
                                                        int* repeatIndex) const {
  int left = 0;
  // Only the left edge is wanted, so the answer about squareness is dropped.
  IsSelectionSquare(cells, nullptr, nullptr, &left, nullptr);
  for (const TABLECELL_VECTOR& row : m_vecTableCells) {
    if (left >= static_cast<int>(row.size())) continue;
    ComPtr<IHTMLElement> cell = ElementOf(row[static_cast<std::size_t>(left)]);
    CHtmlElemFindDataTableAttr where;
    IterateHtmlDocUp(cell.get(), &where);
    // Controls in header or footer cells don't make a column sortable.
    if (std::u16string(where.GetTableSection()) != u"body") continue;
    CHtmlFindSortableCtrl sortable;
    IterateHtmlDocDown(cell.get(), &sortable);
    if (!sortable.IsCtrlFound()) continue;
    IHTMLElement* control = nullptr;
    sortable.GetElement(&control);
    ATL::CComBSTR id;
    // Adopt takes over the reference from GetElement, so it is released at the end of this
    // statement.
    ComPtr<IHTMLElement>::Adopt(control)->get_id(&id.m_str);
    name = webtext::BstrText(id);
    if (repeatIndex) *repeatIndex = where.GetRepeatColIndex();
    return;
  }
}

bool CDataTableHelper::CanSortCol(const TABLECELL_VECTOR& cells) const {
  std::u16string name;
  GetSortableCtrlNameInSelectedCol(cells, name, nullptr);
  // The name is the control's id, so a sortable control with an empty id counts as not sortable.
  return !name.empty();
}

bool CDataTableHelper::CanDeleteRowInFillout(const TABLECELL_VECTOR& cells) const {
  // At least one body row has to remain, so a single row can't be deleted whatever is selected.
  // Beyond that, one selected cell in a repeating row is enough.
  if (GetRowCountInSection(tsBody) < 2) return false;
  for (IHTMLTableCell* cell : cells)
    if (IsTableCellInRepeatingRow(cell)) return true;
  return false;
}

bool CDataTableHelper::CanDeleteColInFillout(const TABLECELL_VECTOR& cells) const {
  if (GetNumberOfRepeatCols() < 2) return false;
  for (IHTMLTableCell* cell : cells)
    if (IsTableCellInRepeatingCol(cell)) return true;
  return false;
}

bool CDataTableHelper::CanPopulateFromClipboard(IHTMLTableCell* cell) const {
  if (!IsTableCellInRepeatingRow(cell) && !IsTableCellInRepeatingCol(cell)) return false;
  CHtmlElemFindCLVControls controls;
  IterateHtmlDocDown(ElementOf(cell).get(), &controls);
  IHTMLElement* raw = nullptr;
  controls.GetElement(&raw, 0);
  // The pointer stays null when the cell holds no control, and the test below then refuses.
  auto first = ComPtr<IHTMLElement>::Adopt(raw);
  if (!first) return false;
  // Only the first control decides; later ones in the same cell aren't looked at.
  const ESelectedHtmlItem kind = CheckSelectedControlType(first.get(), nullptr);
  const bool editable = kind == eSelTextBox || kind == eSelRichTextBox || kind == eSelDate;
  return editable && GetHTMLNodeAttributeText(first.get(), u"clv:read-only") != u"true";
}

bool CDataTableHelper::DoesContainControl(const TABLECELL_VECTOR& cells) const {
  if (cells.size() != 1) return false;
  CHtmlElemFindByAttribute controls(u"clv:control", /*stopAtFirst=*/true);
  IterateHtmlDocDown(ElementOf(cells.front()).get(), &controls);
  return controls.GetNumberOfElements() == 0;
}

std::u16string CDataTableHelper::GetColumnHeaderText(int column) const {
  // Searches upward from the lowest header row, so the heading nearest the data wins. With three
  // header rows the order is 2, 1, 0, and rows whose cell has no text are passed over.
  for (int row = GetRowCountInSection(tsHeader) - 1; row >= 0; --row) {
    IHTMLTableCell* raw = nullptr;
    GetTableCell(row, column, &raw);
    ComPtr<IHTMLElement> cell = ElementOf(ComPtr<IHTMLTableCell>::Adopt(raw).get());
    if (!cell) continue;
    std::u16string text;
    CHtmlElemFindByAttribute rotated(u"clv:control", u"rotatedtext", /*stopAtFirst=*/true);
    IterateHtmlDocDown(cell.get(), &rotated);
    IHTMLElement* first = nullptr;
    rotated.GetElement(&first, 0);
    // For rotated text the caption is read from the attribute; the cell's inner text is the
    // fallback when that is empty.
    if (first) text = GetHTMLNodeAttributeText(ComPtr<IHTMLElement>::Adopt(first).get(), u"clv:display-value");
    if (text.empty()) {
      ATL::CComBSTR inner;
      cell->get_innerText(&inner.m_str);
      text = webtext::BstrText(inner);
    }
    if (!text.empty()) return text;
  }
  return {};
}
