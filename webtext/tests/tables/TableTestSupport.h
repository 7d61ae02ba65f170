#pragma once
// Table pages for the tests of the table library: the table "t" and its cells by id, and
// a model's grid written out as the ids of its slots, and html5lib's view of a table.

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/base/Utf.h"
#include "webtext/tables/HtmlTable.h"
#include "webtext/tests/OutsideTools.h"
#include "webtext/tests/WebTextPage.h"

namespace webtexttest {

inline std::u16string IdOf(IUnknown* object) {
  ComPtr<IHTMLElement> element = webtext::QueryAs<IHTMLElement>(object, IID_IHTMLElement);
  ATL::CComBSTR id;
  if (element) element->get_id(&id.m_str);
  return std::u16string(id.m_str ? id.m_str : u"", id.Length());
}

struct TablePage : Page {
  explicit TablePage(std::string_view markup) : Page(markup) {}
  ComPtr<IHTMLTable> Table() const { return ById<IHTMLTable>(u"t", IID_IHTMLTable); }
  ComPtr<IHTMLTableCell> Cell(const char16_t* id) const { return ById<IHTMLTableCell>(id, IID_IHTMLTableCell); }
  // The listed cells, each with a reference the list's owner releases.
  TABLECELL_VECTOR Cells(std::initializer_list<const char16_t*> ids) const {
    TABLECELL_VECTOR cells;
    for (const char16_t* id : ids) cells.push_back(Cell(id).Detach());
    return cells;
  }
};

inline void Release(TABLECELL_VECTOR& cells) {
  for (IHTMLTableCell* cell : cells) cell->Release();
  cells.clear();
}

// The grid as the ids of its slots, rows separated by "|" and an empty slot as "-".
inline std::u16string Layout(const CTableHelperBase& model) {
  int rows = -1, columns = -1;
  model.GetTableSize(&rows, &columns);
  std::u16string text;
  for (int r = 0; r < rows; ++r) {
    if (r) text += u"|";
    for (int c = 0; c < columns; ++c) {
      IHTMLTableCell* cell = reinterpret_cast<IHTMLTableCell*>(1);
      model.GetTableCell(r, c, &cell);
      ComPtr<IHTMLTableCell> held = ComPtr<IHTMLTableCell>::Adopt(cell);
      text += (c ? u" " : u"") + (cell ? IdOf(cell) : u"-");
    }
  }
  return text;
}

// A grid of single cells with the ids "rRcC" and COL elements 30 pixels wide.
inline std::string Grid(int rows, int columns) {
  std::string s = "<table id=t><colgroup>";
  for (int c = 0; c < columns; ++c) s += "<col style='width:30px'>";
  s += "</colgroup><tbody>";
  for (int r = 0; r < rows; ++r) {
    s += "<tr>";
    for (int c = 0; c < columns; ++c) {
      const std::string id = "r" + std::to_string(r) + "c" + std::to_string(c);
      s += "<td id=" + id + ">" + id + "</td>";
    }
    s += "</tr>";
  }
  return s + "</tbody></table>";
}

// The model of the table as it is now, slot by slot: a cell's id, "+" for a cell without
// one, "-" for an empty slot; rows separated by "|".
inline std::u16string Now(const TablePage& page) {
  CTableHelper model(page.Table().get());
  int rows = 0, columns = 0;
  model.GetTableSize(&rows, &columns);
  std::u16string text;
  for (int r = 0; r < rows; ++r) {
    if (r) text += u"|";
    for (int c = 0; c < columns; ++c) {
      IHTMLTableCell* cell = nullptr;
      model.GetTableCell(r, c, &cell);
      ComPtr<IHTMLTableCell> held = ComPtr<IHTMLTableCell>::Adopt(cell);
      const std::u16string id = IdOf(cell);
      text += (c ? u" " : u"") + (!cell ? u"-" : id.empty() ? u"+" : id);
    }
  }
  return text;
}

inline std::u16string Widths(const TablePage& page) {
  std::u16string widths;
  for (int c = 0; c < 8; ++c) {
    IHTMLTableCol* col = nullptr;
    GetTableColElement(page.Table().get(), c, &col);
    if (!col) break;
    col->Release();
    widths += (c ? u" " : u"") + platform::FromUtf8(std::to_string(GetTableCellWidth(page.Table().get(), c)));
  }
  return widths;
}

// html5lib's view of the table: every row has cells and covers `width` columns.
inline void ExpectWellFormed(const TablePage& page, int width) {
  if (!HaveHtml5lib()) return;
  auto result = RunHtml5lib("html5lib_tables.py", {platform::ToUtf8(Outer(page.ById(u"t").get()))});
  ASSERT_EQ(result.status, 0) << result.output;
  std::istringstream lines(result.output);
  std::string kind;
  int rows = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    words >> kind;
    if (kind != "row") continue;
    int cells = 0, covered = 0;
    words >> cells >> covered;
    EXPECT_GT(cells, 0) << line;
    EXPECT_EQ(covered, width) << line;
    ++rows;
  }
  EXPECT_GT(rows, 0);
}

}  // namespace webtexttest
