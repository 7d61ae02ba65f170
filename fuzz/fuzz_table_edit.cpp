// The table editors and the table copy over outside markup (forms from project files):
// spans of any size, ragged and hidden rows, nested tables, start tags with quoted ">".
// Nothing crashes, the copy is one table, and every edit leaves a table the model can
// read within its bound.
//
// Input: UTF-8 markup; its first byte picks the edits.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/tables/HtmlTable.h"
#include "webtext/tables/HtmlTableCopy.h"

namespace {

// Up to four cells of the model's first rows and columns, each with a reference.
TABLECELL_VECTOR SomeCells(IHTMLTable* table) {
  CTableHelper model(table);
  int rows = 0, columns = 0;
  model.GetTableSize(&rows, &columns);
  TABLECELL_VECTOR cells;
  for (int r = 0; r < rows && r < 2; ++r)
    for (int c = 0; c < columns && c < 2; ++c) {
      IHTMLTableCell* cell = nullptr;
      model.GetTableCell(r, c, &cell);
      if (cell && !IsTableCellSelected(cells, cell))
        cells.push_back(cell);
      else if (cell)
        cell->Release();
    }
  return cells;
}

void Edit(IHTMLTable* table, unsigned choice, TABLECELL_VECTOR& cells) {
  CTableHelper helper(table);
  CDataTableHelper data(table);
  IHTMLTableCell* first = cells.empty() ? nullptr : cells.front();
  switch (choice % 10) {
    case 0: helper.SplitCell(first, CTableHelper::TSplit::kColumns, 2 + int(choice / 10 % 3)); break;
    case 1: helper.SplitCell(first, CTableHelper::TSplit::kRows, 2 + int(choice / 10 % 3)); break;
    case 2: helper.MergeCells(cells, nullptr, CTableHelper::TTableKind::kData); break;
    case 3: helper.InsertRow(cells, CTableHelper::TInsert::kBefore, 2); break;
    case 4: helper.InsertColumn(cells, CTableHelper::TInsert::kAfter, 2); break;
    case 5: helper.DeleteColumn(cells); break;
    case 6: helper.DeleteSelection(cells); break;
    case 7: helper.FixGhostColumn(); break;
    case 8: data.InsertRow(cells, CDataTableHelper::TInsert::kAfter, 1); break;
    default:
      data.InsertColumn(cells, CDataTableHelper::TInsert::kBefore, 1);
      data.SetAsRepeatCol(cells);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1 || size > (1 << 14)) return 0;
  const unsigned choice = data[0];
  IHTMLDocument2* loaded = nullptr;
  if (html::LoadDocument(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), &loaded) != S_OK ||
      !loaded)
    return 0;
  platform::ComPtr<IHTMLDocument2> doc = platform::ComPtr<IHTMLDocument2>::Adopt(loaded);
  auto doc3 = webtext::QueryAs<IHTMLDocument3>(doc.get(), IID_IHTMLDocument3);
  IHTMLElementCollection* raw = nullptr;
  if (!doc3 || FAILED(doc3->getElementsByTagName(ATL::CComBSTR(u"TABLE"), &raw)) || !raw) return 0;
  platform::ComPtr<IHTMLElementCollection> tables = platform::ComPtr<IHTMLElementCollection>::Adopt(raw);
  const LONG count = webtext::CollectionLength(tables.get());
  for (LONG t = 0; t < count && t < 8; ++t) {
    auto table = webtext::QueryAs<IHTMLTable>(webtext::CollectionItem(tables.get(), t).get(), IID_IHTMLTable);
    if (!table) continue;
    TABLECELL_VECTOR cells = SomeCells(table.get());
    CHtmlTableCopy copy(&cells);
    IterateHtmlTable(webtext::QueryAs<IHTMLElement>(table.get(), IID_IHTMLElement).get(), &copy);
    const std::u16string& html = copy.GetTableHtml();
    FUZZ_CHECK(html.rfind(u"<TABLE", 0) == 0 && html.size() >= 8 && html.compare(html.size() - 8, 8, u"</TABLE>") == 0);
    Edit(table.get(), choice + unsigned(t), cells);
    for (IHTMLTableCell* cell : cells) cell->Release();
    CTableHelper after(table.get());
    int rows = 0, columns = 0;
    after.GetTableSize(&rows, &columns);
    FUZZ_CHECK(static_cast<long long>(rows) * columns <= CTableHelperBase::kMaxSlots);
  }
  return 0;
}
