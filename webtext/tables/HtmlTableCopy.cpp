#include "webtext/tables/HtmlTableCopy.h"

#include "platform/base/ComBSTR.h"
#include "platform/html/dom/Serializer.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/SharedUtil.h"

using platform::ComPtr;
using webtext::QueryAs;

namespace {

std::u16string OuterHtml(IUnknown* object) {
  auto element = QueryAs<IHTMLElement>(object, IID_IHTMLElement);
  ATL::CComBSTR outer;
  if (!element || FAILED(element->get_outerHTML(&outer.m_str))) return {};
  return webtext::BstrText(outer);
}

// The element's own start tag, written without its content (which may be the whole table).
std::u16string OwnStartTag(IUnknown* object) {
  if (html::Node* node = html::NodeFromInterface(object)) return html::StartTagHtml(*node);
  return {};
}

IUnknown* Identity(IUnknown* object) { return QueryAs<IUnknown>(object, IID_IUnknown).get(); }

}  // namespace

std::size_t StartTagEnd(const std::u16string& markup, std::size_t open) {
  char16_t quote = 0;
  for (std::size_t i = open; i < markup.size(); ++i) {
    const char16_t c = markup[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      // A quote opens a value only after "=" (with blanks between).
      std::size_t before = i;
      while (before > open && (markup[before - 1] == u' ' || markup[before - 1] == u'\t')) --before;
      if (before > open && markup[before - 1] == u'=') quote = c;
    } else if (c == u'>') {
      return i;
    }
  }
  return std::u16string::npos;
}

CHtmlTableCopy::CHtmlTableCopy(TABLECELL_VECTOR* cells) : m_cells(cells) {
  if (!cells || cells->empty()) return;
  IHTMLTable* table = nullptr;
  GetContainingTable(cells->front(), &table);
  m_table = ComPtr<IHTMLTable>::Adopt(table);
  if (!m_table) return;
  m_model.CreateModel(m_table.get());
  const std::u16string start = OwnStartTag(m_table.get());
  if (!start.empty()) m_tableStart = start;
  for (IHTMLTableCell* cell : *cells) m_listed.insert(Identity(cell));
  int rows = 0, columns = 0;
  m_model.GetTableSize(&rows, &columns);
  for (const TABLECELL_VECTOR& row : *m_model.GetCurrentTableCells())
    for (std::size_t c = 0; c < row.size(); ++c)
      if (row[c]) m_firstColumn.emplace(Identity(row[c]), static_cast<int>(c));  // the first slot stays
}

bool CHtmlTableCopy::OnTableSectionFound(IHTMLTableSection* section) {
  auto element = QueryAs<IHTMLElement>(section, IID_IHTMLElement);
  if (!element) return true;
  m_sectionTag = webtext::TagName(element.get());
  m_section = OwnStartTag(element.get());
  return true;
}

bool CHtmlTableCopy::OnTableRowFound(IHTMLTableRow* row) {
  m_rowStarted = false;
  const std::u16string start = OwnStartTag(row);
  m_rowAttributes = start.size() >= 4 ? start.substr(3, start.size() - 4) : std::u16string();
  return true;
}

bool CHtmlTableCopy::OnTableCellFound(IHTMLTableCell* cell) {
  IUnknown* identity = Identity(cell);
  if (!cell || !m_listed.count(identity)) return true;
  if (!m_rowStarted) {
    m_section += u"<TR" + m_rowAttributes + u">";
    m_rowStarted = true;
  }
  m_section += OuterHtml(cell);
  if (auto found = m_firstColumn.find(identity); found != m_firstColumn.end()) m_columns.insert(found->second);
  return true;
}

bool CHtmlTableCopy::OnTableRowEnd() {
  if (m_rowStarted) m_section += u"</TR>";
  return true;
}

bool CHtmlTableCopy::OnTableSectionEnd() {
  m_sections += m_section + u"</" + m_sectionTag + u">";
  m_section.clear();
  return true;
}

void CHtmlTableCopy::OnTableEnd() {
  std::u16string group;
  std::vector<IHTMLElement*> cols;
  GetTableColElements(m_table.get(), cols);
  if (HasTableColGroup(m_table.get())) {
    group = u"<COLGROUP>";
    for (int column : m_columns) {
      IHTMLElement* col = column < static_cast<int>(cols.size()) ? cols[static_cast<std::size_t>(column)] : nullptr;
      group += u"<COL style=\"width: " + Corvanta::IntToStr(GetTableColWidth(col)) + u"px\" ";
      std::u16string repeat;
      if (col) GetHTMLNodeAttribute(col, u"clv:repeatcol", repeat);
      if (repeat == u"true") group += u"clv:repeatcol=\"true\"";
      group += u">";
    }
    group += u"</COLGROUP>";
  }
  for (IHTMLElement* col : cols) col->Release();
  m_result = m_tableStart + group + m_sections + u"</TABLE>";
}
