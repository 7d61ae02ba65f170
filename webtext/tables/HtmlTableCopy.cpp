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

// Appends the element's markup, written straight into `out` where the element is a node
// of the document model (no text of its own in between).
void AppendOuterHtml(std::u16string& out, IUnknown* object) {
  if (html::Node* node = html::NodeFromInterface(object)) return html::AppendOuterHtml(out, *node);
  auto element = QueryAs<IHTMLElement>(object, IID_IHTMLElement);
  ATL::CComBSTR outer;
  if (element && SUCCEEDED(element->get_outerHTML(&outer.m_str))) out += webtext::BstrText(outer);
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
  for (IHTMLTableCell* cell : *cells) m_listed.emplace(Identity(cell), false);
  // Grid columns serve only the column group's widths: a table without COL elements
  // places none.
  GetTableColElements(m_table.get(), m_cols);
}

std::vector<bool> CHtmlTableCopy::CopiedColumns() const {
  std::vector<bool> copied;
  IHTMLElementCollection* raw = nullptr;
  LONG rows = 0;
  if (SUCCEEDED(m_table->get_rows(&raw)) && raw)
    rows = webtext::CollectionLength(ComPtr<IHTMLElementCollection>::Adopt(raw).get());
  if (static_cast<std::size_t>(rows) == m_rowStarts.size()) {
    // The walk met the rows collection's rows in its order: the spans it read place the cells.
    const std::vector<int> columns = CTableHelperBase::FirstSlotColumns(m_spans, m_rowStarts);
    for (std::size_t at : m_copiedSpans) {
      const int column = columns[at];
      if (column < 0) continue;
      if (static_cast<std::size_t>(column) >= copied.size()) copied.resize(static_cast<std::size_t>(column) + 1, false);
      copied[static_cast<std::size_t>(column)] = true;
    }
    return copied;
  }
  CTableHelperBase model;
  model.CreateModel(m_table.get());
  IHTMLTableCell* last = nullptr;
  for (const TABLECELL_VECTOR& row : *model.GetCurrentTableCells())
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (!row[c] || row[c] == last) continue;  // a spanning cell's slots after its first
      last = row[c];
      const auto listed = m_listed.find(Identity(row[c]));
      if (listed == m_listed.end() || !listed->second) continue;
      if (c >= copied.size()) copied.resize(c + 1, false);
      copied[c] = true;
    }
  return copied;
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
  if (!m_cols.empty()) m_rowStarts.push_back(m_spans.size());
  const std::u16string start = OwnStartTag(row);
  m_rowAttributes = start.size() >= 4 ? start.substr(3, start.size() - 4) : std::u16string();
  return true;
}

bool CHtmlTableCopy::OnTableCellFound(IHTMLTableCell* cell) {
  if (!cell) return true;
  const auto listed = m_listed.find(Identity(cell));
  // Every visible cell takes grid slots, copied or not; a hidden one takes none.
  const bool placed = !m_cols.empty() && !IsHiddenCell(cell);
  if (placed) {
    CTableHelperBase::CellSpans spans;
    GetTableCellSpans(cell, &spans.rowSpan, &spans.colSpan);
    if (listed != m_listed.end()) m_copiedSpans.push_back(m_spans.size());
    m_spans.push_back(spans);
  }
  if (listed == m_listed.end()) return true;
  listed->second = true;
  if (!m_rowStarted) {
    m_section += u"<TR" + m_rowAttributes + u">";
    m_rowStarted = true;
  }
  AppendOuterHtml(m_section, cell);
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
    const std::vector<bool> copied = CopiedColumns();
    for (std::size_t column = 0; column < copied.size(); ++column) {
      if (!copied[column]) continue;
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
