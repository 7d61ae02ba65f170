#pragma once
// Table pages for the tests of the table library: the table "t" and its cells by id, and
// a model's grid written out as the ids of its slots.

#include <initializer_list>
#include <string>
#include <string_view>

#include "webtext/tables/HtmlTable.h"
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

}  // namespace webtexttest
