/*
 * Inserts and deletes body rows and repeating columns of a data table in the live MSHTML document,
 * and finds, focuses and classifies its cells. New cells are filled from existing ones by
 * CopyCell, which gives copied option buttons and check boxes fresh ids. A merged group is one
 * visible cell whose row span covers hidden cells below it, so with kAdjust the spans are repaired
 * before rows are added or removed; renumbering comes last. Elements handed out through pointers
 * or vectors carry a reference that the caller must release.
 */
#include "lv/htmlview/DataTableUpdate.h"

#include <algorithm>
#include <map>

#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/htmlview/ElementMarkup.h"
#include "lv/htmlview/MergedCells.h"
#include "platform/base/ComBSTR.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlTable.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"

namespace {

using platform::ComPtr;
using webtext::QueryAs;

constexpr const char16_t kRepeatCol[] = u"clv:repeatcolindex";

ComPtr<IHTMLDOMNode> NodeOf(IUnknown* element) { return QueryAs<IHTMLDOMNode>(element, IID_IHTMLDOMNode); }

std::u16string BstrText(const ATL::CComBSTR& text) {
  return text.m_str ? std::u16string(text.m_str, text.Length()) : std::u16string();
}

std::u16string NewIdText() { return groundwork::GUIDToString(groundwork::CreateGUID(), /*withoutBraces=*/true); }

// The elements of a collection, each with a reference of its own.
std::vector<ComPtr<IHTMLElement>> Elements(IHTMLElementCollection* collection) {
  // The vector is a snapshot: MSHTML collections are live and shift when cells come or go, while
  // positions in this list stay put. DeleteColumns relies on that.
  std::vector<ComPtr<IHTMLElement>> elements;
  const LONG length = webtext::CollectionLength(collection);
  for (LONG i = 0; i < length; ++i)
    if (auto element = QueryAs<IHTMLElement>(webtext::CollectionItem(collection, i).get(), IID_IHTMLElement))
      elements.push_back(element);
  return elements;
}

std::vector<ComPtr<IHTMLElement>> CellsOf(IHTMLTableRow* row) {
  IHTMLElementCollection* cells = nullptr;
  if (!row || FAILED(row->get_cells(&cells)) || !cells) return {};
  return Elements(ComPtr<IHTMLElementCollection>::Adopt(cells).get());
}

std::vector<ComPtr<IHTMLElement>> Found(CHtmlElemFoundList& found) {
  std::vector<ComPtr<IHTMLElement>> elements;
  for (int i = 0; i < found.GetNumberOfElements(); ++i) {
    IHTMLElement* element = nullptr;
    found.GetElement(&element, i);
    // GetElement hands over a reference, which Adopt takes without adding another.
    if (element) elements.push_back(ComPtr<IHTMLElement>::Adopt(element));
  }
  return elements;
}

std::vector<ComPtr<IHTMLElement>> Below(IHTMLElement* start, const char16_t* name, const char16_t* value) {
  CHtmlElemFindByAttribute find(name, value, /*stopAtFirst=*/false);
  IterateHtmlDocDown(start, &find);
  return Found(find);
}

void ReplaceAll(std::u16string& text, const std::u16string& from, const std::u16string& to) {
  // An empty search text would match at every position. The search resumes behind the inserted
  // text, so a replacement that contains the old text is not replaced again: "a" to "aa" turns
  // "aba" into "aabaa".
  if (from.empty()) return;
  for (size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

bool IsRepeatColumn(IHTMLElement* col) { return GetHTMLNodeAttributeText(col, u"clv:repeatcol") == u"true"; }

// The table's repeating COL elements and the position of the first among all COLs.
struct RepeatCols {
  // A column's repeat index is its place in this list; adding firstPosition gives its place among
  // all COLs, provided the repeating ones stand side by side.
  std::vector<ComPtr<IHTMLElement>> cols;
  int firstPosition = -1;
};

RepeatCols RepeatColsOf(IHTMLElement* table) {
  std::vector<IHTMLElement*> all;
  GetTableColElements(QueryAs<IHTMLTable>(table, IID_IHTMLTable).get(), all);
  RepeatCols repeat;
  for (size_t i = 0; i < all.size(); ++i) {
    // Each pointer in the list is adopted before the test below, so the references of skipped COLs
    // are released too.
    auto held = ComPtr<IHTMLElement>::Adopt(all[i]);
    if (!IsRepeatColumn(held.get())) continue;
    if (repeat.firstPosition < 0) repeat.firstPosition = static_cast<int>(i);
    repeat.cols.push_back(held);
  }
  return repeat;
}

int PositionIn(const std::vector<ComPtr<IHTMLElement>>& cells, IHTMLElement* cell) {
  // Objects are compared by identity, not by pointer value, because one COM object can be reached
  // through different interface pointers. A cell that is not in the list gives 0, so callers look
  // a cell up in its own row.
  for (size_t i = 0; i < cells.size(); ++i)
    if (webtext::SameObject(cells[i].get(), cell)) return static_cast<int>(i);
  return 0;
}

int RepeatingCellCount(const std::vector<ComPtr<IHTMLElement>>& cells) {
  // The presence of the attribute marks a repeating cell, not its number, so the count is right
  // even while the numbers are out of date.
  return static_cast<int>(std::count_if(cells.begin(), cells.end(), [](const ComPtr<IHTMLElement>& cell) {
    return !GetHTMLNodeAttributeText(cell.get(), kRepeatCol).empty();
  }));
}

ComPtr<IHTMLTableRow> RowOf(IHTMLElement* cell) {
  return ContainingRow(QueryAs<IHTMLTableCell>(cell, IID_IHTMLTableCell).get());
}

// The first cell above `row` in the column that is not hidden (the top of its group).
int GroupTop(const BodyCellGrid& grid, int row, int column) {
  // The search starts at `row` itself, so a visible cell there is its own top; row 0 ends the
  // search in any case.
  int top = row;
  while (top > 0 && IsHiddenCell(grid.At(top, column))) --top;
  return top;
}

// Splits a group at the line between `upper` and upper + 1: the lower part starts a group
// of its own with the same value.
void SplitGroup(const BodyCellGrid& grid, int upper, int column) {
  IHTMLTableCell* upperCell = grid.At(upper, column);
  IHTMLTableCell* lowerCell = grid.At(upper + 1, column);
  if (!upperCell || !lowerCell) return;
  int top = upper;
  // An upper cell with a span of 2 or more is the top of the group. Otherwise the line cuts a
  // group only if the cells on both sides are hidden; a visible lower cell already starts its own
  // group, and nothing is split.
  if (GetCellRowSpan(upperCell) < 2) {
    if (!IsHiddenCell(upperCell) || !IsHiddenCell(lowerCell)) return;
    top = GroupTop(grid, upper - 1, column);
  }
  IHTMLTableCell* topCell = grid.At(top, column);
  // A group of 4 in rows 2 to 5, split below row 3, has top 2 and kept 2: the top shrinks to span
  // 2, and row 4 is shown with span 4 - 2 = 2. The old span must be read before the top is
  // shortened.
  const int kept = upper - top + 1;
  const int span = GetCellRowSpan(topCell);
  const std::u16string value = GetCellValueText(topCell);
  SetCellRowSpan(topCell, kept);
  ShowHiddenCell(lowerCell);
  SetCellRowSpan(lowerCell, span - kept);
  SetCellValueText(lowerCell, value.c_str());
}

ComPtr<IHTMLStyle4> Style4Of(IHTMLElement* element) {
  IHTMLStyle* style = nullptr;
  if (!element || FAILED(element->get_style(&style)) || !style) return {};
  return QueryAs<IHTMLStyle4>(ComPtr<IHTMLStyle>::Adopt(style).get(), IID_IHTMLStyle4);
}

void CopyMinHeight(IHTMLElement* from, IHTMLElement* to) {
  ComPtr<IHTMLStyle4> fromStyle = Style4Of(from);
  ComPtr<IHTMLStyle4> toStyle = Style4Of(to);
  webtext::ScopedVariant height;
  if (!fromStyle || !toStyle || FAILED(fromStyle->get_minHeight(&height.v))) return;
  // A row without a minimum height of its own yields no text here, and the new row is then left as
  // it was created.
  if (height.v.vt == VT_BSTR && platform::SysStringLen(height.v.bstrVal) > 0) toStyle->put_minHeight(height.v);
}

// Fills a new cell from the cell it copies: markup with new radio groups and check boxes,
// presentation and style, shown and one row high.
void CopyCell(IHTMLElement* from, IHTMLElement* to) {
  // The ids are renewed in the markup text before it goes into the new cell, so the source cell
  // keeps its own ids and the two never share a radio group.
  std::u16string html = InnerHtml(from);
  RenewOptionButtonIds(from, html);
  to->put_innerHTML(ATL::CComBSTR(html.c_str()));
  CloneTableCell(QueryAs<IHTMLTableCell>(from, IID_IHTMLTableCell).get(),
                 QueryAs<IHTMLTableCell>(to, IID_IHTMLTableCell).get(), kCloneRowSpan | kCloneColSpan);
  // The source may be a hidden cell or the top of a group. The copy joins no group, so whatever
  // span and hidden state the clone brought along is undone after cloning.
  ShowHiddenCell(to);
  SetCellRowSpan(to, 1);
  // The copied number is provisional, but it has to be there: InsertColumns counts the repeating
  // cells by this attribute before it renumbers them.
  const std::u16string repeat = GetHTMLNodeAttributeText(from, kRepeatCol);
  if (!repeat.empty()) SetHTMLNodeAttribute(to, kRepeatCol, repeat.c_str());
  // Unlike the option buttons, check boxes are renewed on the live copy, so this must follow
  // put_innerHTML.
  RenewCheckBoxIds(to);
}

}  // namespace

CUpdateDataTable::CUpdateDataTable(IDispatch* table) : m_table(QueryAs<IHTMLElement>(table, IID_IHTMLElement)) {
  // Without a table, body section or document the matching member stays null. The row count is
  // then 0 without a body, and InsertRows returns early without a document.
  if (!m_table) return;
  CHtmlElemFindByAttribute body(u"clv:datatable", u"body", /*stopAtFirst=*/true);
  IterateHtmlDocDown(m_table.get(), &body);
  std::vector<ComPtr<IHTMLElement>> found = Found(body);
  if (!found.empty()) m_body = QueryAs<IHTMLTableSection>(found.front().get(), IID_IHTMLTableSection);
  IDispatch* document = nullptr;
  if (SUCCEEDED(m_table->get_document(&document)) && document)
    m_document = QueryAs<IHTMLDocument2>(ComPtr<IDispatch>::Adopt(document).get(), IID_IHTMLDocument2);
}

int CUpdateDataTable::GetBodyRowCount() const {
  IHTMLElementCollection* rows = nullptr;
  if (!m_body || FAILED(m_body->get_rows(&rows)) || !rows) return 0;
  return static_cast<int>(webtext::CollectionLength(ComPtr<IHTMLElementCollection>::Adopt(rows).get()));
}

void CUpdateDataTable::GetBodyRow(int index, IHTMLTableRow** row) const {
  IHTMLElementCollection* rows = nullptr;
  // On failure *row is left untouched, so callers set it to null first. InsertRows uses this on
  // purpose with index -1, which finds no row.
  if (!row || index < 0 || !m_body || FAILED(m_body->get_rows(&rows)) || !rows) return;
  auto held = ComPtr<IHTMLElementCollection>::Adopt(rows);
  if (index >= webtext::CollectionLength(held.get())) return;
  if (auto found = QueryAs<IHTMLTableRow>(webtext::CollectionItem(held.get(), index).get(), IID_IHTMLTableRow))
    *row = found.Detach();
}

void CUpdateDataTable::RepairMergesForInsert(int upper) {
  BodyCellGrid grid(QueryAs<IHTMLTable>(m_table.get(), IID_IHTMLTable).get());
  // Every column is checked on its own, since groups in neighbouring columns can begin and end at
  // different rows.
  for (int c = 0; c < grid.Columns(); ++c) SplitGroup(grid, upper, c);
}

ComPtr<IHTMLElement> CUpdateDataTable::NewRowFrom(IHTMLTableRow* templateRow) {
  IHTMLElement* made = nullptr;
  if (FAILED(m_document->createElement(ATL::CComBSTR(u"TR"), &made)) || !made) return {};
  auto row = ComPtr<IHTMLElement>::Adopt(made);
  auto templateElement = QueryAs<IHTMLElement>(templateRow, IID_IHTMLElement);
  CopyMinHeight(templateElement.get(), row.get());
  // The new row takes one TD per cell of the template, hidden ones included, so cell positions
  // match those of the other rows.
  for (const ComPtr<IHTMLElement>& from : CellsOf(templateRow)) {
    IHTMLElement* cell = nullptr;
    if (FAILED(m_document->createElement(ATL::CComBSTR(u"TD"), &cell)) || !cell) continue;
    auto held = ComPtr<IHTMLElement>::Adopt(cell);
    IHTMLDOMNode* appended = nullptr;
    NodeOf(row.get())->appendChild(NodeOf(held.get()).get(), &appended);
    if (appended) appended->Release();
    CopyCell(from.get(), held.get());
  }
  return row;
}

void CUpdateDataTable::InsertRows(int rowIndex, EPlace place, int count, std::vector<IHTMLElement*>& newRows,
                                  EMergedCells merged) {
  const int rowCount = GetBodyRowCount();
  IHTMLTableRow* found = nullptr;
  GetBodyRow(rowIndex, &found);
  auto templateRow = ComPtr<IHTMLTableRow>::Adopt(found);
  if (!templateRow || rowCount == 0 || !m_document || count <= 0) return;
  const bool before = place == EPlace::kBefore;
  // The position is where the first new row will stand, and -1 means at the end. In a body of 3
  // rows, "before 1" gives 1, "after 1" gives 2 and "after 2" gives -1.
  const int position = before ? rowIndex : (rowIndex == rowCount - 1 ? -1 : rowIndex + 1);
  const bool atAnEdge = before ? rowIndex == 0 : rowIndex == rowCount - 1;
  // At the top or bottom edge no group can cross the insertion line. Elsewhere the line lies
  // between rowIndex - 1 and rowIndex, or between rowIndex and rowIndex + 1, and the grid must be
  // read before new rows shift it.
  if (merged == EMergedCells::kAdjust && !atAnEdge) RepairMergesForInsert(before ? rowIndex - 1 : rowIndex);

  IHTMLTableRow* atPosition = nullptr;
  GetBodyRow(position, &atPosition);
  auto reference = ComPtr<IHTMLTableRow>::Adopt(atPosition);
  for (int i = 0; i < count; ++i) {
    ComPtr<IHTMLElement> row = NewRowFrom(templateRow.get());
    if (!row) continue;
    webtext::ScopedVariant ref;
    // With no reference row the variant stays empty, and insertBefore then appends at the end.
    // Otherwise each new row goes in front of the same reference, which keeps the rows in the
    // order they were made.
    if (reference) {
      ref.v.vt = VT_DISPATCH;
      ref.v.pdispVal = reference.get();
      // A VT_DISPATCH variant owns a reference that is released when it is cleared, so it needs
      // one apart from the one `reference` holds.
      reference.get()->AddRef();
    }
    IHTMLDOMNode* inserted = nullptr;
    NodeOf(m_body.get())->insertBefore(NodeOf(row.get()).get(), ref.v, &inserted);
    if (inserted) inserted->Release();
    newRows.push_back(row.Detach());
  }
  // Rows above the insertion point keep their numbers. Two rows appended to a body of 3 are
  // renumbered from index 3 and become 4 and 5.
  RenumberRows(position < 0 ? rowCount : position);
}

void CUpdateDataTable::RepairMergesForDelete(int rowIndex, int count) {
  BodyCellGrid grid(QueryAs<IHTMLTable>(m_table.get(), IID_IHTMLTable).get());
  // Rows are handled from the top down, so a span passed on by one row is seen by the next. For a
  // group of 3 in rows 1 to 3 with rows 1 and 2 going, row 2 is first shown with span 2, then row
  // 3 with span 1.
  for (int r = rowIndex; r < rowIndex + count; ++r) {
    for (int c = 0; c < grid.Columns(); ++c) {
      IHTMLTableCell* cell = grid.At(r, c);
      if (!cell) continue;
      if (IsHiddenCell(cell)) {
        // A hidden cell that goes takes one row off its group, so the visible top above shrinks by
        // one.
        IHTMLTableCell* top = grid.At(GroupTop(grid, r - 1, c), c);
        SetCellRowSpan(top, GetCellRowSpan(top) - 1);
      }
      const int span = GetCellRowSpan(cell);
      // A span above 1 means the top of a group is going while cells below it remain, so the next
      // row's cell becomes the new top with one row less.
      if (span <= 1) continue;
      ShowHiddenCell(grid.At(r + 1, c));
      SetCellRowSpan(grid.At(r + 1, c), span - 1);
    }
  }
}

void CUpdateDataTable::DeleteRows(int rowIndex, int count, IHTMLElement** keptRow, EMergedCells merged) {
  if (!keptRow) return;
  const int rowCount = GetBodyRowCount();
  IHTMLTableRow* found = nullptr;
  GetBodyRow(rowIndex, &found);
  if (!found || rowCount == 0 || count <= 0) {
    if (found) found->Release();
    return;
  }
  found->Release();
  // Only the rows from rowIndex on can go; when that is every row, the last one stays.
  count = std::min(count, rowCount - rowIndex);
  // This can hold only for rowIndex 0, because count was just limited to the rows from there on. A
  // body of one row ends with count 0: nothing is deleted, and that row is handed out in keptRow,
  // which otherwise stays untouched.
  if (count == rowCount) {
    count = rowCount - 1;
    IHTMLTableRow* last = nullptr;
    GetBodyRow(rowCount - 1, &last);
    *keptRow = QueryAs<IHTMLElement>(ComPtr<IHTMLTableRow>::Adopt(last).get(), IID_IHTMLElement).Detach();
  }
  // The repair reads and changes cells of the rows about to go and of the row after them, so it
  // must run before the first deleteRow.
  if (merged == EMergedCells::kAdjust) RepairMergesForDelete(rowIndex, count);
  // The index stays the same because the rows below move up after each deletion.
  for (int i = 0; i < count; ++i) m_body->deleteRow(rowIndex);
  if (rowIndex + count < rowCount) RenumberRows(rowIndex);
}

void CUpdateDataTable::RenumberRows(int fromIndex) {
  const int rowCount = GetBodyRowCount();
  // Numbers are 1-based while row indexes are 0-based: row 0 gets "1". A negative start is treated
  // as 0.
  for (int i = std::max(fromIndex, 0); i < rowCount; ++i) {
    IHTMLTableRow* row = nullptr;
    GetBodyRow(i, &row);
    auto element = QueryAs<IHTMLElement>(ComPtr<IHTMLTableRow>::Adopt(row).get(), IID_IHTMLElement);
    if (element)
      SetHTMLNodeAttribute(element.get(), u"clv:repeatrowindex", groundwork::BaseIntToStr(i + 1, 10).c_str());
  }
}

void CUpdateDataTable::RenumberColumnCells(IHTMLTableRow* row, int firstCellPosition, int firstRepeatIndex, int count) {
  const std::vector<ComPtr<IHTMLElement>> cells = CellsOf(row);
  for (int k = 0; k < count; ++k) {
    // firstCellPosition is where the row's first repeating cell stands, after any header cells,
    // and the repeating cells must be contiguous. With 1 header cell, firstRepeatIndex 2 and count
    // 2, cells 3 and 4 get "3" and "4".
    const int position = firstCellPosition + firstRepeatIndex + k;
    if (position < 0 || position >= static_cast<int>(cells.size())) continue;
    SetHTMLNodeAttribute(cells[static_cast<size_t>(position)].get(), kRepeatCol,
                         groundwork::BaseIntToStr(firstRepeatIndex + k + 1, 10).c_str());
  }
}

void CUpdateDataTable::InsertColElements(int repeatIndex, EPlace place, int count) {
  RepeatCols repeat = RepeatColsOf(m_table.get());
  if (repeat.cols.empty()) return;
  // New columns take the width of the first repeating COL, whichever column they are inserted
  // beside.
  const int width = GetTableColWidth(repeat.cols.front().get());
  auto table = QueryAs<IHTMLTable>(m_table.get(), IID_IHTMLTable);
  const TColPlace colPlace = place == EPlace::kBefore ? TColPlace::kBefore : TColPlace::kAfter;
  for (int i = 0; i < count; ++i) {
    IHTMLElement* added = nullptr;
    // Adding i moves the reference along with the insertions. With firstPosition 1, repeatIndex 2
    // and kAfter, the first COL goes after COL 3 and the second after COL 4, which is the one just
    // added.
    InsertTableColElement(table.get(), repeatIndex + repeat.firstPosition + i, colPlace, width, &added);
    if (!added) continue;
    SetHTMLNodeAttribute(added, u"clv:repeatcol", u"true");
    added->Release();
  }
}

void CUpdateDataTable::InsertColumns(int repeatIndex, EPlace place, int count, std::vector<IHTMLElement*>& newCells) {
  if (!m_table || count <= 0 || repeatIndex < 0) return;
  InsertColElements(repeatIndex, place, count);
  const bool before = place == EPlace::kBefore;
  const std::u16string reference = groundwork::BaseIntToStr(repeatIndex + 1, 10);
  // The attribute holds 1-based numbers, hence repeatIndex + 1. The matches are gathered before
  // the loop starts, so the renumbering inside it, which writes the same attribute, cannot add or
  // drop any.
  for (const ComPtr<IHTMLElement>& cell : Below(m_table.get(), kRepeatCol, reference.c_str())) {
    ComPtr<IHTMLTableRow> row = RowOf(cell.get());
    const int cellIndex = PositionIn(CellsOf(row.get()), cell.get());
    // Hidden cells stay in their rows, so the position counts them.
    const int position = before ? cellIndex : cellIndex + 1;
    for (int i = 0; i < count; ++i) {
      ComPtr<IHTMLTableCell> made = InsertTableCell(row.get(), position);
      auto element = QueryAs<IHTMLElement>(made.get(), IID_IHTMLElement);
      if (!element) continue;
      CopyCell(cell.get(), element.get());
      newCells.push_back(element.Detach());
    }
    const int first = repeatIndex + (before ? 0 : 1);
    // cellIndex was taken before the insertion, so cellIndex - repeatIndex still gives the first
    // repeating cell. With 1 header cell and 3 repeating ones, adding 2 after index 1 leaves 5
    // repeating cells, and the last 3, from index 2 on, become "3", "4" and "5".
    RenumberColumnCells(row.get(), cellIndex - repeatIndex, first, RepeatingCellCount(CellsOf(row.get())) - first);
  }
}

int CUpdateDataTable::RemoveColElements(int repeatIndex, int count) {
  RepeatCols repeat = RepeatColsOf(m_table.get());
  const int total = static_cast<int>(repeat.cols.size());
  // The limit total - 1 keeps at least one repeating COL, as a later insertion needs one to
  // measure from. With 3 COLs, deleting 5 from index 0 removes 2; an index past the end gives a
  // negative limit and removes none.
  const int removable = std::min({count, total - repeatIndex, total - 1});
  for (int i = 0; i < removable; ++i) {
    IHTMLDOMNode* removed = nullptr;
    NodeOf(repeat.cols[static_cast<size_t>(repeatIndex + i)].get())->removeNode(VARIANT_TRUE, &removed);
    if (removed) removed->Release();
  }
  return total;
}

void CUpdateDataTable::DeleteColumns(int repeatIndex, int count, std::vector<IHTMLElement*>& keptCells) {
  if (!m_table || count <= 0 || repeatIndex < 0) return;
  RemoveColElements(repeatIndex, count);
  const std::u16string reference = groundwork::BaseIntToStr(repeatIndex + 1, 10);
  for (const ComPtr<IHTMLElement>& cell : Below(m_table.get(), kRepeatCol, reference.c_str())) {
    ComPtr<IHTMLTableRow> row = RowOf(cell.get());
    const std::vector<ComPtr<IHTMLElement>> cells = CellsOf(row.get());
    const int cellIndex = PositionIn(cells, cell.get());
    const int repeating = RepeatingCellCount(cells);
    // Only the columns from repeatIndex on can go; when that is every one, the first stays.
    const int asked = std::min(count, repeating - repeatIndex);
    // If all repeating cells of the row would go, the loop starts at 1 and spares the first, which
    // is handed to the caller in keptCells.
    const bool every = repeatIndex == 0 && asked >= repeating;
    int deleted = 0;
    for (int i = every ? 1 : 0; i < asked; ++i) {
      IHTMLDOMNode* removed = nullptr;
      // Positions refer to the list taken before the loop, so they stay valid as cells leave the
      // row. VARIANT_TRUE removes a cell together with its content.
      NodeOf(cells[static_cast<size_t>(cellIndex + i)].get())->removeNode(VARIANT_TRUE, &removed);
      if (removed) removed->Release();
      ++deleted;
    }
    if (every) keptCells.push_back(ComPtr<IHTMLElement>(cell).Detach());
    // The cells behind the gap close up and are renumbered. Deleting 2 of 5 from index 1 leaves 5
    // - 1 - 2 = 2 cells to renumber, which become "2" and "3". Nothing is left to do when the last
    // columns went.
    if (repeatIndex + deleted < repeating)
      RenumberColumnCells(row.get(), cellIndex - repeatIndex, repeatIndex, repeating - repeatIndex - deleted);
  }
}

void RenewOptionButtonIds(IHTMLElement* element, std::u16string& html) {
  std::map<std::u16string, std::u16string> renewed;
  auto renew = [&renewed](const std::u16string& old) {
    // Each old value is mapped once, so buttons that share a group name get the same new name and
    // remain one group. Empty ids and names are skipped.
    if (!old.empty() && !renewed.count(old)) renewed[old] = NewIdText();
  };
  for (const ComPtr<IHTMLElement>& button : Below(element, u"clv:control", u"optionbutton")) {
    ATL::CComBSTR id;
    button->get_id(&id.m_str);
    renew(BstrText(id));
    CHtmlElemFindByTagName input(u"INPUT", /*stopAtFirst=*/true);
    IterateHtmlDocDown(button.get(), &input);
    for (const ComPtr<IHTMLElement>& found : Found(input)) renew(GetHTMLNodeAttributeText(found.get(), u"name"));
  }
  // Longer values first, so that an id inside a group name does not break the name.
  std::vector<std::pair<std::u16string, std::u16string>> byLength(renewed.begin(), renewed.end());
  std::stable_sort(byLength.begin(), byLength.end(),
                   [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  // Only the markup text is changed; the element serves to find the old values and keeps them.
  for (const auto& [old, fresh] : byLength) ReplaceAll(html, old, fresh);
}

void RenewCheckBoxIds(IHTMLElement* element) {
  for (const ComPtr<IHTMLElement>& check : Below(element, u"clv:control", u"check")) {
    CHtmlElemFindByTagName input(u"INPUT", /*stopAtFirst=*/true);
    CHtmlElemFindByTagName label(u"LABEL", /*stopAtFirst=*/true);
    IterateHtmlDocDown(check.get(), &input);
    IterateHtmlDocDown(check.get(), &label);
    std::vector<ComPtr<IHTMLElement>> inputs = Found(input);
    std::vector<ComPtr<IHTMLElement>> labels = Found(label);
    // The new id must go to both the INPUT and the LABEL's "for", since that pair makes a click on
    // the label reach its own box. A check control lacking either one is left alone.
    if (inputs.empty() || labels.empty()) continue;
    const std::u16string id = NewIdText();
    inputs.front()->put_id(ATL::CComBSTR(id.c_str()));
    SetHTMLNodeAttribute(labels.front().get(), u"for", id.c_str());
  }
}

namespace {

// Focuses the control of a grid cell; selects its text unless it is a drop-down list.
bool FocusCellControl(const CDataTableHelper& grid, int row, int column) {
  IHTMLTableCell* cell = nullptr;
  grid.GetTableCell(row, column, &cell);
  auto heldCell = ComPtr<IHTMLTableCell>::Adopt(cell);
  IHTMLControlElement* control = nullptr;
  if (heldCell) GetControlFromCell(heldCell.get(), &control);
  // False means that there is no cell or no control in it, which lets FocusDataTableLine go on to
  // the next cell. Once a control is found the result is true, whether or not it took the focus.
  if (!control) return false;
  auto held = ComPtr<IHTMLControlElement>::Adopt(control);
  held->focus();
  auto element = QueryAs<IHTMLElement>(held.get(), IID_IHTMLElement);
  if (!element || webtext::TagName(element.get()) == u"SELECT") return true;
  IHTMLTxtRange* range = nullptr;
  CreateTxtRange(element.get(), &range);
  if (range) {
    range->select();
    range->Release();
  }
  return true;
}

}  // namespace

void FocusDataTableLine(IDispatch* table, int index, EFrom from, ELine line) {
  CDataTableHelper grid(QueryAs<IHTMLTable>(table, IID_IHTMLTable).get());
  int rows = 0;
  int columns = 0;
  grid.GetTableSize(&rows, &columns);
  const int length = line == ELine::kRow ? columns : rows;
  if (index < 0 || index >= (line == ELine::kRow ? rows : columns)) return;
  for (int k = 0; k < length; ++k) {
    // From the end of a row with 4 columns the cells are tried in the order 3, 2, 1, 0; the first
    // one with a control ends the search.
    const int along = from == EFrom::kStart ? k : length - 1 - k;
    if (line == ELine::kRow ? FocusCellControl(grid, index, along) : FocusCellControl(grid, along, index)) return;
  }
}

void FocusDataTableCell(IDispatch* table, int row, int column) {
  CDataTableHelper grid(QueryAs<IHTMLTable>(table, IID_IHTMLTable).get());
  FocusCellControl(grid, row, column);
}

bool FindDataTableCellOf(IDispatch* table, IHTMLElement* element, int* row, int* column) {
  CDataTableHelper grid(QueryAs<IHTMLTable>(table, IID_IHTMLTable).get());
  ComPtr<IHTMLElement> from(element);
  while (from) {
    IHTMLTableCell* found = nullptr;
    GetEnclosingTableCell(from.get(), &found);
    auto cell = ComPtr<IHTMLTableCell>::Adopt(found);
    if (!cell) return false;
    grid.FindTableCell(cell.get(), row, column, nullptr, nullptr);
    // A negative row means the cell found is not in this grid, for instance because it belongs to
    // a table nested inside it.
    if (*row >= 0) return true;
    auto cellElement = QueryAs<IHTMLElement>(cell.get(), IID_IHTMLElement);
    IHTMLElement* parent = nullptr;
    // The search goes on from the cell's parent, so the next round finds an outer cell and not the
    // same one again. Row and column must not be null, and they count only when the result is
    // true.
    if (cellElement) cellElement->get_parentElement(&parent);
    from = ComPtr<IHTMLElement>::Adopt(parent);
  }
  return false;
}

void CExtractDataTableInfo::Extract(IDispatch* element) {
  IHTMLTableCell* found = nullptr;
  GetEnclosingTableCell(QueryAs<IHTMLElement>(element, IID_IHTMLElement).get(), &found);
  auto cell = ComPtr<IHTMLTableCell>::Adopt(found);
  if (!cell) return;
  IHTMLTable* tableFound = nullptr;
  GetContainingTable(cell.get(), &tableFound);
  auto table = ComPtr<IHTMLTable>::Adopt(tableFound);
  // Only the innermost table around the element is considered. If it is no data table, the members
  // are left as they were, so a fresh object should serve each element.
  if (!table || !IsDataTable(table.get())) return;
  IHTMLTableRow* rowFound = nullptr;
  GetContainingTableRow(cell.get(), &rowFound);
  auto row = ComPtr<IHTMLTableRow>::Adopt(rowFound);
  const bool inRow = row && IsRepeatingRow(row.get());
  const bool inCol = IsRepeatingCol(cell.get());
  // Both directions are tested first, as either single test would also be true for a cell that
  // repeats both ways. A cell of a data table that repeats in neither direction is kDataTable.
  m_kind = inRow && inCol ? kRepeatingRowAndCol : inRow ? kRepeatingRow : inCol ? kRepeatingCol : kDataTable;
  m_table = QueryAs<IHTMLElement>(table.get(), IID_IHTMLElement);
  for (auto [name, target] :
       {std::pair{u"clv:datasrc-row", &m_rowDataSrc}, std::pair{u"clv:datasrc-col", &m_colDataSrc}}) {
    *target = GetHTMLNodeAttributeText(m_table.get(), name);
    // The slashes are dropped so that the source can be compared with a bare item type: "/Order/"
    // becomes "Order".
    target->erase(std::remove(target->begin(), target->end(), u'/'), target->end());
  }
}

void CExtractDataTableInfo::GetTable(IHTMLTable** table) const {
  // The caller receives a reference of its own; without a table, *table is not written.
  if (table && m_table) *table = QueryAs<IHTMLTable>(m_table.get(), IID_IHTMLTable).Detach();
}
