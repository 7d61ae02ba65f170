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
  const std::u16string start = OwnStartTag(m_table.get());
  if (!start.empty()) m_tableStart = start;
  m_listed.reserve(cells->size());
  for (IHTMLTableCell* cell : *cells) m_listed.emplace(Identity(cell), -1);
  // The model columns serve only the column group's widths: a table without COL
  // elements is never modelled.
  GetTableColElements(m_table.get(), m_cols);
  if (m_cols.empty()) return;
  m_model.CreateModel(m_table.get());
  int rows = 0, columns = 0;
  m_model.GetTableSize(&rows, &columns);
  m_copiedColumns.assign(static_cast<std::size_t>(std::max(columns, 0)), false);
  IHTMLTableCell* last = nullptr;
  for (const TABLECELL_VECTOR& row : *m_model.GetCurrentTableCells())
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (!row[c] || row[c] == last) continue;  // a spanning cell's slots after its first
      last = row[c];
      auto listed = m_listed.find(Identity(row[c]));
      if (listed != m_listed.end() && listed->second < 0) listed->second = static_cast<int>(c);  // the first slot
    }
}

CHtmlTableCopy::~CHtmlTableCopy() {
  for (IHTMLElement* col : m_cols) col->Release();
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
  if (!cell) return true;
  const auto listed = m_listed.find(Identity(cell));
  if (listed == m_listed.end()) return true;
  if (!m_rowStarted) {
    m_section += u"<TR" + m_rowAttributes + u">";
    m_rowStarted = true;
  }
  m_section += OuterHtml(cell);
  if (listed->second >= 0 && static_cast<std::size_t>(listed->second) < m_copiedColumns.size())
    m_copiedColumns[static_cast<std::size_t>(listed->second)] = true;
  return true;
}

bool CHtmlTableCopy::OnTableRowEnd() {
  if (m_rowStarted) m_section += u"</TR>";
  return true;
}

bool CHtmlTableCopy::OnTableSectionEnd() {
  m_sections += m_section;
  m_sections += u"</";
  m_sections += m_sectionTag;
  m_sections += u">";
  m_section.clear();
  return true;
}

void CHtmlTableCopy::OnTableEnd() {
  std::u16string group;
  if (!m_cols.empty()) {
    group = u"<COLGROUP>";
    for (std::size_t column = 0; column < m_copiedColumns.size(); ++column) {
      if (!m_copiedColumns[column]) continue;
      IHTMLElement* col = column < m_cols.size() ? m_cols[column] : nullptr;
      group += u"<COL style=\"width: " + Corvanta::IntToStr(GetTableColWidth(col)) + u"px\" ";
      std::u16string repeat;
      if (col) GetHTMLNodeAttribute(col, u"clv:repeatcol", repeat);
      if (repeat == u"true") group += u"clv:repeatcol=\"true\"";
      group += u">";
    }
    group += u"</COLGROUP>";
  }
  m_result.reserve(m_tableStart.size() + group.size() + m_sections.size() + 8);
  m_result = m_tableStart;
  m_result += group;
  m_result += m_sections;
  m_result += u"</TABLE>";
}
