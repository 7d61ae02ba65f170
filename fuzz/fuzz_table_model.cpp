// The grid model of every table of outside markup (forms and pages from project files):
// spans of any size, ragged and hidden rows, nested tables. Nothing crashes, the grid stays
// within its bound, every cell found stands where the model says, and the cell lookups and
// deletion checks answer for any selection of its cells.
//
// Input: UTF-8 markup.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/tables/HtmlTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  IHTMLDocument2* loaded = nullptr;
  if (html::LoadDocument(std::string_view(reinterpret_cast<const char*>(data), size), &loaded) != S_OK || !loaded)
    return 0;
  platform::ComPtr<IHTMLDocument2> doc = platform::ComPtr<IHTMLDocument2>::Adopt(loaded);
  auto doc3 = webtext::QueryAs<IHTMLDocument3>(doc.get(), IID_IHTMLDocument3);
  IHTMLElementCollection* raw = nullptr;
  if (!doc3 || FAILED(doc3->getElementsByTagName(ATL::CComBSTR(u"TABLE"), &raw)) || !raw) return 0;
  platform::ComPtr<IHTMLElementCollection> tables = platform::ComPtr<IHTMLElementCollection>::Adopt(raw);
  LONG count = 0;
  tables->get_length(&count);
  for (LONG t = 0; t < count && t < 64; ++t) {
    auto table = webtext::QueryAs<IHTMLTable>(webtext::CollectionItem(tables.get(), t).get(), IID_IHTMLTable);
    if (!table) continue;
    CTableHelper model(table.get());
    int rows = 0, columns = 0;
    model.GetTableSize(&rows, &columns);
    FUZZ_CHECK(static_cast<long long>(rows) * columns <= CTableHelperBase::kMaxSlots);
    TABLECELL_VECTOR cells;
    for (int r = 0; r < rows && r < 8; ++r) {
      for (int c = 0; c < columns && c < 8; ++c) {
        IHTMLTableCell* cell = nullptr;
        model.GetTableCell(r, c, &cell);
        if (!cell) continue;
        int row = -1, column = -1, spanRows = 0, spanColumns = 0;
        model.FindTableCell(cell, &row, &column, &spanRows, &spanColumns);
        FUZZ_CHECK(row >= 0 && row <= r && column >= 0 && column <= c);
        FUZZ_CHECK(r < row + spanRows && c < column + spanColumns);
        cells.push_back(cell);
      }
    }
    int top = 0, height = 0, left = 0, width = 0;
    model.IsSelectionSquare(cells, &top, &height, &left, &width);
    FUZZ_CHECK(height <= rows && width <= columns);
    model.CanDeleteRow(cells);
    model.CanDeleteColumn(cells);
    for (IHTMLTableCell* cell : cells) cell->Release();
  }
  return 0;
}
