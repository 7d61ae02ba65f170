// The table lookups, cell lists and the page's cell selection (declared in HtmlTable.h).
#include <string>

#include "groundwork/NumberUtil.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlSelectionFilters.h"
#include "webtext/dom/HtmlStyle.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;
using webtext::QueryAs;

namespace {

// The nearest element at or above `start` that answers the interface.
template <class T>
ComPtr<T> Above(IUnknown* start, REFIID iid) {
  // The walk hands each element upwards to the visitor, which keeps its match in m_pElement. The
  // result is empty when nothing on the way up answers the interface.
  CHtmlElemFindByType<T> found(iid);
  IterateHtmlDocUp(QueryAs<IHTMLElement>(start, IID_IHTMLElement).get(), &found);
  return found.m_pElement;
}

// The nearest element at or above `start` with that tag name.
ComPtr<IHTMLElement> AboveByTag(IHTMLElement* start, const char16_t* tag) {
  // The climb begins with the element itself, so a TD passed in comes straight back. Adopt takes
  // over the reference that get_parentElement hands out, and the assignment releases the element
  // just left.
  ComPtr<IHTMLElement> current(start);
  while (current && webtext::TagName(current.get()) != tag) {
    IHTMLElement* parent = nullptr;
    if (FAILED(current->get_parentElement(&parent))) parent = nullptr;
    current = ComPtr<IHTMLElement>::Adopt(parent);
  }
  return current;
}

// Decides whether a repeat index counts: "2" passes, while "0", "-1" and text that BaseStrToInt
// rejects do not.
bool PositiveInteger(const std::u16string& text) {
  int value = 0;
  return groundwork::BaseStrToInt(text.c_str(), &value) && value > 0;
}

// A null table or a failed call gives an empty pointer. The callers hand it to CollectionLength
// unchecked, so that helper has to accept null.
ComPtr<IHTMLElementCollection> RowsOf(IHTMLTable* table) {
  IHTMLElementCollection* rows = nullptr;
  if (!table || FAILED(table->get_rows(&rows))) return {};
  return ComPtr<IHTMLElementCollection>::Adopt(rows);
}

// Text properties of alignment: written unless the source's value is "0".
void CopyAlignment(IHTMLTableCell* source, IHTMLTableCell* target, HRESULT (IHTMLTableCell::*get)(BSTR*),
                   HRESULT (IHTMLTableCell::*put)(BSTR)) {
  // CComBSTR frees the text on both ways out. An empty text differs from "0", so it is written
  // like any other value.
  ATL::CComBSTR value;
  if (FAILED((source->*get)(&value.m_str)) || webtext::BstrText(value) == u"0") return;
  (target->*put)(value.m_str);
}

// Variant properties: written when the value is a 4-byte integer or a non-empty text.
bool Copyable(const VARIANT& value) {
  return value.vt == VT_I4 || (value.vt == VT_BSTR && platform::SysStringLen(value.bstrVal) > 0);
}

// The member pointers let one routine serve both colours, the height and the width.
void CopyValue(IHTMLTableCell* source, IHTMLTableCell* target, HRESULT (IHTMLTableCell::*get)(VARIANT*),
               HRESULT (IHTMLTableCell::*put)(VARIANT)) {
  VARIANT value;
  // Has to come before the getter: VariantClear below runs even when the getter fails, and it
  // needs an initialised variant.
  platform::VariantInit(&value);
  if (SUCCEEDED((source->*get)(&value)) && Copyable(value)) (target->*put)(value);
  platform::VariantClear(&value);
}

// Properties the cell interface does not carry, through the attributes of the elements.
void CopyAttribute(IHTMLElement* source, IHTMLElement* target, const char16_t* name, bool textRule) {
  VARIANT value;
  platform::VariantInit(&value);
  ATL::CComBSTR attribute(name);
  // VT_NULL stands for an absent attribute, and the target then keeps whatever it had. It owns no
  // memory, so this return can skip VariantClear.
  if (FAILED(source->getAttribute(attribute, 0, &value)) || value.vt == VT_NULL) return;
  // With textRule only a text of exactly "0" is held back, so numbers and empty texts go through.
  // Without it Copyable decides, and an empty text is skipped.
  const bool write =
      textRule ? !(value.vt == VT_BSTR && value.bstrVal && std::u16string(value.bstrVal) == u"0") : Copyable(value);
  if (write) target->setAttribute(attribute, value, 0);
  platform::VariantClear(&value);
}

}  // namespace

// Copies property by property onto an existing cell; a value that fails its copy rule leaves the
// target's own value in place. The flags in `what` govern only the spans and the repeat index,
// everything else is copied on each call.
void CloneTableCell(IHTMLTableCell* source, IHTMLTableCell* target, int what) {
  if (!source || !target) return;
  auto from = QueryAs<IHTMLElement>(source, IID_IHTMLElement), to = QueryAs<IHTMLElement>(target, IID_IHTMLElement);
  CopyAlignment(source, target, &IHTMLTableCell::get_align, &IHTMLTableCell::put_align);
  if (from && to) CopyAttribute(from.get(), to.get(), u"background", /*textRule=*/true);
  CopyValue(source, target, &IHTMLTableCell::get_bgColor, &IHTMLTableCell::put_bgColor);
  CopyValue(source, target, &IHTMLTableCell::get_borderColor, &IHTMLTableCell::put_borderColor);
  if (from && to) {
    CopyAttribute(from.get(), to.get(), u"borderColorDark", /*textRule=*/false);
    CopyAttribute(from.get(), to.get(), u"borderColorLight", /*textRule=*/false);
  }
  // A span of 1 is not written, so a target that already spans 3 columns keeps its 3 when the
  // source spans 1.
  LONG span = 1;
  if ((what & kCloneColSpan) && SUCCEEDED(source->get_colSpan(&span)) && span > 1) target->put_colSpan(span);
  if ((what & kCloneRowSpan) && SUCCEEDED(source->get_rowSpan(&span)) && span > 1) target->put_rowSpan(span);
  CopyValue(source, target, &IHTMLTableCell::get_height, &IHTMLTableCell::put_height);
  // Only ever switched on: a source that allows wrapping does not reset a target that forbids it.
  VARIANT_BOOL noWrap = VARIANT_FALSE;
  if (SUCCEEDED(source->get_noWrap(&noWrap)) && noWrap != VARIANT_FALSE) target->put_noWrap(VARIANT_TRUE);
  CopyAlignment(source, target, &IHTMLTableCell::get_vAlign, &IHTMLTableCell::put_vAlign);
  CopyValue(source, target, &IHTMLTableCell::get_width, &IHTMLTableCell::put_width);
  // The repeat index and the style are reached through the element interface. The cell properties
  // above have been copied even when it is not available.
  if (!from || !to) return;
  if (what & kCloneRepeatColIndex) {
    const std::u16string index = GetHTMLNodeAttributeText(from.get(), u"repeatcolindex");
    if (!index.empty()) SetHTMLNodeAttribute(to.get(), u"repeatcolindex", index.c_str());
  }
  CloneStyle(from.get(), to.get());
}

// Returns an empty pointer for a null row or a failed insertion; otherwise the pointer holds the
// new cell.
platform::ComPtr<IHTMLTableCell> InsertTableCell(IHTMLTableRow* row, int position) {
  if (!row) return {};
  // insertCell takes -1 as "append". In a row of 3 cells, positions 0 to 2 insert before that
  // cell, while 3, 7 or -5 all append.
  if (position < 0 || position >= GetNumberOfCells(row)) position = -1;
  IDispatch* made = nullptr;
  if (FAILED(row->insertCell(position, &made)) || !made) return {};
  return QueryAs<IHTMLTableCell>(ComPtr<IDispatch>::Adopt(made).get(), IID_IHTMLTableCell);
}

platform::ComPtr<IHTMLTableRow> ContainingRow(IHTMLTableCell* cell) {
  return cell ? Above<IHTMLTableRow>(cell, IID_IHTMLTableRow) : ComPtr<IHTMLTableRow>();
}

// With a null cell *row is not touched, so callers should set it to null first. Otherwise it
// receives either null or a reference the caller must release.
void GetContainingTableRow(IHTMLTableCell* cell, IHTMLTableRow** row) {
  if (row && cell) *row = Above<IHTMLTableRow>(cell, IID_IHTMLTableRow).Detach();
}

// Follows the same contract as GetContainingTableRow: untouched for a null cell, otherwise null or
// an owned reference.
void GetContainingTableSection(IHTMLTableCell* cell, IHTMLTableSection** section) {
  if (section && cell) *section = Above<IHTMLTableSection>(cell, IID_IHTMLTableSection).Detach();
}

// An index outside 0 to count - 1 leaves *row as it was. A valid index stores a reference that the
// caller must release.
void GetTableRow(IHTMLTable* table, int index, IHTMLTableRow** row) {
  ComPtr<IHTMLElementCollection> rows = RowsOf(table);
  if (!row || index < 0 || index >= webtext::CollectionLength(rows.get())) return;
  *row = QueryAs<IHTMLTableRow>(webtext::CollectionItem(rows.get(), index).get(), IID_IHTMLTableRow).Detach();
}

int GetNumberOfRows(IHTMLTable* table) { return static_cast<int>(webtext::CollectionLength(RowsOf(table).get())); }

// A null row or a failed call counts as 0 cells, which makes InsertTableCell append.
int GetNumberOfCells(IHTMLTableRow* row) {
  IHTMLElementCollection* cells = nullptr;
  if (!row || FAILED(row->get_cells(&cells))) return 0;
  return static_cast<int>(webtext::CollectionLength(ComPtr<IHTMLElementCollection>::Adopt(cells).get()));
}

// The same attribute marks the sections of a data table with "header", "body" or "footer" (see
// CHtmlTableRowCount), so the value has to be compared and not just its presence.
bool IsDataTable(IHTMLTable* table) { return table && GetHTMLNodeAttributeText(table, u"clv:datatable") == u"table"; }
// Stricter than the row filter of CHtmlTableFillTableCellVector: a row with index "0" is not
// repeating here, yet that filter keeps it because its attribute is not empty.
bool IsRepeatingRow(IHTMLTableRow* row) {
  return row && PositiveInteger(GetHTMLNodeAttributeText(row, u"clv:repeatrowindex"));
}
bool IsRepeatingCol(IHTMLTableCell* cell) {
  return cell && PositiveInteger(GetHTMLNodeAttributeText(cell, u"clv:repeatcolindex"));
}

// True when the selected element or one of its ancestors is a table, so a selected table counts as
// being inside itself.
bool IsInsideTable(IDispatch* document) {
  auto document2 = QueryAs<IHTMLDocument2>(document, IID_IHTMLDocument2);
  if (!document2) return false;
  ComPtr<IHTMLElement> element = GetSelectedElementOrParent(document);
  return element && Above<IHTMLTable>(element.get(), IID_IHTMLTable);
}

// Goes by the focused element, not by the selection as IsInsideTable does: up to the nearest TD,
// then to its table, then to the marker attribute.
bool IsDataTableActive(IDispatch* document) {
  auto document2 = QueryAs<IHTMLDocument2>(document, IID_IHTMLDocument2);
  IHTMLElement* active = nullptr;
  if (!document2 || FAILED(document2->get_activeElement(&active))) return false;
  ComPtr<IHTMLElement> cell = AboveByTag(ComPtr<IHTMLElement>::Adopt(active).get(), u"TD");
  // Starts as null so that IsDataTable gets null and answers false when no cell or table is found.
  IHTMLTable* table = nullptr;
  GetContainingTable(QueryAs<IHTMLTableCell>(cell.get(), IID_IHTMLTableCell).get(), &table);
  return IsDataTable(ComPtr<IHTMLTable>::Adopt(table).get());
}

// Measures the TD around the selection by its scrollWidth, in pixels. 0 also stands for "no cell"
// and for a failed call.
int GetCurrentCellWidth(IDispatch* document) {
  ComPtr<IHTMLElement> cell = AboveByTag(GetSelectedElementOrParent(document).get(), u"TD");
  auto cell2 = QueryAs<IHTMLElement2>(cell.get(), IID_IHTMLElement2);
  LONG width = 0;
  if (!cell2 || FAILED(cell2->get_scrollWidth(&width))) return 0;
  return static_cast<int>(width);
}

// Climbs from the control to its cell and on to the table, but only if the control carries
// clv:merge-cells with exactly "true". *table is written only when the answer is true, and the
// caller then owns that reference.
bool GetDataTableIfGroupable(IHTMLElement* control, IHTMLElement** table) {
  std::u16string merge;
  if (!control || !table || !GetHTMLNodeAttribute(control, u"clv:merge-cells", merge) || merge != u"true") return false;
  IHTMLTableCell* cell = nullptr;
  GetEnclosingTableCell(control, &cell);
  IHTMLTable* found = nullptr;
  GetContainingTable(ComPtr<IHTMLTableCell>::Adopt(cell).get(), &found);
  auto element = QueryAs<IHTMLElement>(ComPtr<IHTMLTable>::Adopt(found).get(), IID_IHTMLElement);
  if (!element) return false;
  *table = element.Detach();
  return true;
}

// Adds one inner vector to the grid per accepted row, so a grid index counts accepted rows and not
// table rows. With kRepeatingOnly, a header row followed by two repeating rows gives 2 entries.
bool CHtmlTableFillTableCellVector::OnTableRowFound(IHTMLTableRow* row) {
  // Returning true skips just this row; the walk goes on to the next.
  if (m_rows == TRows::kRepeatingOnly && GetHTMLNodeAttributeText(row, u"clv:repeatrowindex").empty()) return true;
  m_grid->emplace_back();
  FillTableCellVector(m_grid->back(), row);
  return true;
}

// Appends to the grid without clearing it, so a caller who wants this table alone passes an empty
// one.
void FillTableCellVectorFromBody(TABLECELL_2DVECTOR& grid, IHTMLTable* table) {
  CHtmlTableFillTableCellVector fill(&grid, CHtmlTableFillTableCellVector::TRows::kRepeatingOnly);
  IterateHtmlTable(QueryAs<IHTMLElement>(table, IID_IHTMLElement).get(), &fill);
}

// Appends the rows in collection order. Each carries a reference that the caller must release.
void FillTableRowVector(TABLEROW_VECTOR& rows, IHTMLTable* table) {
  ComPtr<IHTMLElementCollection> collection = RowsOf(table);
  const LONG count = webtext::CollectionLength(collection.get());
  for (LONG i = 0; i < count; ++i)
    if (auto row = QueryAs<IHTMLTableRow>(webtext::CollectionItem(collection.get(), i).get(), IID_IHTMLTableRow))
      rows.push_back(row.Detach());
}

// Adds to the running totals, so several sections with the same role are summed. A section with
// another role or none is counted nowhere.
bool CHtmlTableRowCount::OnTableSectionFound(IHTMLTableSection* section) {
  IHTMLElementCollection* rows = nullptr;
  // Null here sends a failed call through the same counting path with nothing to count.
  if (!section || FAILED(section->get_rows(&rows))) rows = nullptr;
  const int count = static_cast<int>(webtext::CollectionLength(ComPtr<IHTMLElementCollection>::Adopt(rows).get()));
  const std::u16string role = GetHTMLNodeAttributeText(section, u"clv:datatable");
  if (role == u"header") m_headerRows += count;
  if (role == u"body") m_bodyRows += count;
  if (role == u"footer") m_footerRows += count;
  return true;
}

// Appends the selected cells to `cells`, each with a reference the caller must release. The
// selection's elements are gathered first and then narrowed to cells.
void GetSelectedTableCells(TABLECELL_VECTOR& cells, IDispatch* document, TCaretCell caret, TElementCells elements) {
  std::vector<IHTMLElement*> selected;
  CHtmlSelFilterTableCells filter(elements == TElementCells::kEnclosingCell);
  GetSelectedElements(document, selected, &filter);
  // The caret is only a fallback for an empty element selection: the TD around the text range's
  // parent stands in as the single result.
  if (caret == TCaretCell::kTake && selected.empty()) {
    IHTMLTxtRange* range = nullptr;
    GetSelectedItem(document, nullptr, &range);
    auto text = ComPtr<IHTMLTxtRange>::Adopt(range);
    IHTMLElement* parent = nullptr;
    if (text && SUCCEEDED(text->parentElement(&parent))) {
      ComPtr<IHTMLElement> cell = AboveByTag(ComPtr<IHTMLElement>::Adopt(parent).get(), u"TD");
      if (cell) selected.push_back(cell.Detach());
    }
  }
  cells.reserve(cells.size() + selected.size());
  for (IHTMLElement* element : selected) {
    // The query takes a reference of its own for the list, so the one held by `selected` is
    // released whether or not the element is a cell.
    if (auto cell = QueryAs<IHTMLTableCell>(element, IID_IHTMLTableCell)) cells.push_back(cell.Detach());
    element->Release();
  }
}

void SetSelectedTableCells(const TABLECELL_VECTOR& cells, IDispatch* /*document*/) {
  for (IHTMLTableCell* cell : cells) AddToSelectionList(QueryAs<IHTMLElement>(cell, IID_IHTMLElement).get());
}

// Ignores the caret, so a cursor blinking in a cell does not count as a selected cell.
bool IsTableCellsSelected(IDispatch* document) {
  TABLECELL_VECTOR cells;
  GetSelectedTableCells(cells, document, TCaretCell::kIgnore, TElementCells::kCellsOnly);
  const bool any = !cells.empty();
  // The list came with one reference per cell, and only its emptiness matters here.
  for (IHTMLTableCell* cell : cells) cell->Release();
  return any;
}

bool IsTableCellSelected(const TABLECELL_VECTOR& cells, IHTMLTableCell* cell) {
  if (!cell) return false;
  // Compares object identity, since two interface pointers to the same COM object need not be
  // equal.
  for (IHTMLTableCell* listed : cells)
    if (webtext::SameObject(listed, cell)) return true;
  return false;
}

// Builds a range over the element and tests it against the selected text range. If either range is
// not available, the answer is false.
bool IsSelectedTxtInElement(IHTMLElement* element) {
  IDispatch* owner = nullptr;
  if (!element || FAILED(element->get_document(&owner)) || !owner) return false;
  auto document = ComPtr<IDispatch>::Adopt(owner);
  IHTMLTxtRange *selection = nullptr, *text = nullptr;
  GetSelectedItem(document.get(), nullptr, &selection);
  auto selected = ComPtr<IHTMLTxtRange>::Adopt(selection);
  CreateTxtRange(element, &text);
  auto range = ComPtr<IHTMLTxtRange>::Adopt(text);
  return selected && range && DoesRangeOverlap(range.get(), selected.get());
}
