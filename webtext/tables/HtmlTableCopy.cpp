#include "webtext/tables/HtmlTableCopy.h"

#include <algorithm>
#include <bit>
#include <unordered_set>

#include "platform/base/AddressHash.h"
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
void AppendOuterHtml(std::u16string& out, IUnknown* object, html::MarkupWriter& writer) {
  if (html::Node* node = html::NodeFromInterface(object)) return writer.AppendOuterHtml(out, *node);
  auto element = QueryAs<IHTMLElement>(object, IID_IHTMLElement);
  ATL::CComBSTR outer;
  if (element && SUCCEEDED(element->get_outerHTML(&outer.m_str))) out += webtext::BstrText(outer);
}

// The element's own start tag, written without its content (which may be the whole table).
std::u16string OwnStartTag(IUnknown* object) {
  if (html::Node* node = html::NodeFromInterface(object)) return html::StartTagHtml(*node);
  return {};
}

// What the copy's text reserves at first for each listed cell ("<TD>" and "</TD>" with a
// little content) and each COL element of the table.
constexpr std::size_t kCellRoom = 16;
constexpr std::size_t kColRoom = 48;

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
  if (cells && !cells->empty() && cells->size() <= kNotListed / 4) {
    IHTMLTable* table = nullptr;
    GetContainingTable(cells->front(), &table);
    m_table = ComPtr<IHTMLTable>::Adopt(table);
  }
  const std::u16string start = m_table ? OwnStartTag(m_table.get()) : std::u16string();
  m_markup = start.empty() ? std::u16string(u"<TABLE>") : start;
  m_groupAt = m_markup.size();
  if (!m_table) return;
  m_copied.assign(cells->size(), false);
  // Grid columns serve only the column group's widths: a table without COL elements
  // places none.
  GetTableColElements(m_table.get(), m_cols);
  // Room for the cells' markup at its shortest and a COL for each column, so that a table
  // of plain cells is written without growing the text again and again.
  m_markup.reserve(m_markup.size() + kCellRoom * cells->size() + kColRoom * m_cols.size());
}

void CHtmlTableCopy::BuildIndex() {
  // Two keys a cell, at most half the slots taken.
  const std::size_t slots = std::bit_ceil(4 * m_cells->size());
  m_index.assign(slots, Slot{});
  m_indexShift = 64 - static_cast<unsigned>(std::countr_zero(slots));
  for (std::uint32_t at = 0; at < m_cells->size(); ++at) {
    IHTMLTableCell* cell = (*m_cells)[at];
    if (!cell) continue;
    Index(Identity(cell), at);  // a cell listed twice is found at its first place
    Index(cell, at);
  }
}

void CHtmlTableCopy::Index(const void* key, std::uint32_t at) {
  const std::size_t mask = m_index.size() - 1;
  for (std::size_t slot = platform::AddressHash(key, m_indexShift);; slot = (slot + 1) & mask) {
    if (m_index[slot].key == key) return;
    if (!m_index[slot].key) {
      m_index[slot] = {key, at};
      return;
    }
  }
}

const CHtmlTableCopy::Slot* CHtmlTableCopy::FindKey(const void* key) const {
  const std::size_t mask = m_index.size() - 1;
  for (std::size_t slot = platform::AddressHash(key, m_indexShift); m_index[slot].key; slot = (slot + 1) & mask)
    if (m_index[slot].key == key) return &m_index[slot];
  return nullptr;
}

std::uint32_t CHtmlTableCopy::FindListed(IHTMLTableCell* cell) {
  if (!cell || !m_table) return kNotListed;
  // The walk meets the cells in the order they were listed in, by the same pointers, as a
  // rule; the one expected is checked first.
  if (m_next < m_cells->size() && (*m_cells)[m_next] == cell) return m_next++;
  if (m_index.empty()) BuildIndex();
  const Slot* found = FindKey(cell);
  if (!found) found = FindKey(Identity(cell));
  if (!found) return kNotListed;
  m_next = found->at + 1;
  return found->at;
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
  std::unordered_set<IUnknown*> copiedCells;  // by identity
  for (std::size_t at = 0; at < m_copied.size(); ++at)
    if (m_copied[at]) copiedCells.insert(Identity((*m_cells)[at]));
  CTableHelperBase model;
  model.CreateModel(m_table.get());
  IHTMLTableCell* last = nullptr;
  for (const TABLECELL_VECTOR& row : *model.GetCurrentTableCells())
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (!row[c] || row[c] == last) continue;  // a spanning cell's slots after its first
      last = row[c];
      if (!copiedCells.count(Identity(row[c]))) continue;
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
  m_markup += OwnStartTag(element.get());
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
  const std::uint32_t listed = FindListed(cell);
  // Every visible cell takes grid slots, copied or not; a hidden one takes none.
  const bool placed = !m_cols.empty() && !IsHiddenCell(cell);
  if (placed) {
    CTableHelperBase::CellSpans spans;
    GetTableCellSpans(cell, &spans.rowSpan, &spans.colSpan);
    if (listed != kNotListed) m_copiedSpans.push_back(m_spans.size());
    m_spans.push_back(spans);
  }
  if (listed == kNotListed) return true;
  m_copied[listed] = true;
  if (!m_rowStarted) {
    m_markup += u"<TR";
    m_markup += m_rowAttributes;
    m_markup += u'>';
    m_rowStarted = true;
  }
  AppendOuterHtml(m_markup, cell, m_writer);
  return true;
}

bool CHtmlTableCopy::OnTableRowEnd() {
  if (m_rowStarted) m_markup += u"</TR>";
  return true;
}

bool CHtmlTableCopy::OnTableSectionEnd() {
  m_markup += u"</";
  m_markup += m_sectionTag;
  m_markup += u">";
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
  // The markup moves into the result rather than being copied there.
  m_markup.insert(std::min(m_groupAt, m_markup.size()), group);
  m_markup += u"</TABLE>";
  m_result = std::move(m_markup);
  m_markup.clear();
}
