#include "webtext/dom/HtmlTable.h"

#include <algorithm>
#include <string>

#include "groundwork/DebugHelper.h"
#include "platform/base/ComPtr.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlUtil.h"

bool IsHiddenCell(IHTMLTableCell* cell) {
  platform::ComPtr<IHTMLElement> element = webtext::QueryAs<IHTMLElement>(cell, IID_IHTMLElement);
  IHTMLStyle* style = nullptr;
  if (!element || FAILED(element->get_style(&style)) || !style) return false;
  platform::ComPtr<IHTMLStyle> held = platform::ComPtr<IHTMLStyle>::Adopt(style);
  BSTR display = nullptr;
  if (FAILED(held->get_display(&display))) return false;
  const bool hidden = display && std::u16string(display, platform::SysStringLen(display)) == u"none";
  platform::SysFreeString(display);
  return hidden;
}

namespace {

using platform::ComPtr;

ComPtr<IHTMLElementCollection> Rows(IHTMLTableSection* section) {
  IHTMLElementCollection* rows = nullptr;
  if (!section || FAILED(section->get_rows(&rows))) return {};
  return ComPtr<IHTMLElementCollection>::Adopt(rows);
}

// The rows of one collection with their cells; false when the visitor stopped.
bool WalkRows(IHTMLElementCollection* rows, CHtmlTableAccess* visitor, bool skipHidden) {
  const LONG count = webtext::CollectionLength(rows);
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IHTMLTableRow> row =
        webtext::QueryAs<IHTMLTableRow>(webtext::CollectionItem(rows, i).get(), IID_IHTMLTableRow);
    if (row) {
      visitor->m_rowIndex = static_cast<int>(i);
      if (!visitor->OnTableRowFound(row.get())) return false;
      IHTMLElementCollection* rawCells = nullptr;
      ComPtr<IHTMLElementCollection> cells;
      if (SUCCEEDED(row->get_cells(&rawCells))) cells = ComPtr<IHTMLElementCollection>::Adopt(rawCells);
      const LONG cellCount = webtext::CollectionLength(cells.get());
      int visible = 0;
      for (LONG j = 0; j < cellCount; ++j) {
        ComPtr<IHTMLTableCell> cell =
            webtext::QueryAs<IHTMLTableCell>(webtext::CollectionItem(cells.get(), j).get(), IID_IHTMLTableCell);
        if (!cell || (skipHidden && IsHiddenCell(cell.get()))) continue;
        visitor->m_cellIndex = skipHidden ? visible++ : static_cast<int>(j);
        if (!visitor->OnTableCellFound(cell.get())) return false;
      }
    }
    if (!visitor->OnTableRowEnd()) return false;
  }
  return true;
}

bool WalkSection(IHTMLTableSection* section, const char16_t* name, CHtmlTableAccess* visitor) {
  visitor->m_sectionName = name;
  visitor->OnTableSectionFound(section);
  return WalkRows(Rows(section).get(), visitor, false) && visitor->OnTableSectionEnd();
}

}  // namespace

void IterateHtmlTable(IHTMLElement* tableElement, CHtmlTableAccess* visitor) {
  ComPtr<IHTMLTable> table = webtext::QueryAs<IHTMLTable>(tableElement, IID_IHTMLTable);
  if (!table || !visitor) return;
  IHTMLTableSection* raw = nullptr;
  if (SUCCEEDED(table->get_tHead(&raw)) && raw) {
    ComPtr<IHTMLTableSection> head = ComPtr<IHTMLTableSection>::Adopt(raw);
    if (!WalkSection(head.get(), u"Header", visitor)) return;
  }
  IHTMLElementCollection* rawBodies = nullptr;
  ComPtr<IHTMLElementCollection> bodies;
  if (SUCCEEDED(table->get_tBodies(&rawBodies))) bodies = ComPtr<IHTMLElementCollection>::Adopt(rawBodies);
  const LONG count = webtext::CollectionLength(bodies.get());
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IHTMLTableSection> body =
        webtext::QueryAs<IHTMLTableSection>(webtext::CollectionItem(bodies.get(), i).get(), IID_IHTMLTableSection);
    if (!body) continue;
    visitor->m_sectionIndex = static_cast<int>(i);
    if (!WalkSection(body.get(), u"Body", visitor)) return;
  }
  raw = nullptr;
  if (SUCCEEDED(table->get_tFoot(&raw)) && raw) {
    ComPtr<IHTMLTableSection> foot = ComPtr<IHTMLTableSection>::Adopt(raw);
    if (!WalkSection(foot.get(), u"Footer", visitor)) return;
  }
  visitor->OnTableEnd();
}

void IterateHtmlTable2(IHTMLElement* tableElement, CHtmlTableAccess* visitor) {
  ComPtr<IHTMLTable> table = webtext::QueryAs<IHTMLTable>(tableElement, IID_IHTMLTable);
  if (!table || !visitor) return;
  IHTMLElementCollection* raw = nullptr;
  ComPtr<IHTMLElementCollection> rows;
  if (SUCCEEDED(table->get_rows(&raw))) rows = ComPtr<IHTMLElementCollection>::Adopt(raw);
  if (!WalkRows(rows.get(), visitor, true) || !visitor->OnTableSectionEnd()) return;
  visitor->OnTableEnd();
}

CHtmlGetTableSections::~CHtmlGetTableSections() {
  for (IHTMLTableSection* section : m_sections) section->Release();
}

bool CHtmlGetTableSections::OnTableSectionFound(IHTMLTableSection* section) {
  if (section) {
    section->AddRef();
    m_sections.push_back(section);
  }
  return true;
}

void CHtmlGetTableSections::GetSection(int index, IHTMLTableSection** section) const {
  if (!section || index < 0 || index >= GetNumberOfSections()) return;
  *section = m_sections[static_cast<size_t>(index)];
  (*section)->AddRef();
}

bool CHtmlTableGroupLabelInfo::OnTableCellFound(IHTMLTableCell* cell) {
  CHtmlElemFindByType<IHTMLInputTextElement> finder(IID_IHTMLInputTextElement);
  IterateHtmlDocDown(webtext::QueryAs<IHTMLElement>(cell, IID_IHTMLElement).get(), &finder);
  ComPtr<IHTMLElement> input = webtext::QueryAs<IHTMLElement>(finder.m_pElement.get(), IID_IHTMLElement);
  if (!input) return true;
  BSTR rawId = nullptr;
  std::u16string id;
  if (SUCCEEDED(input->get_id(&rawId)) && rawId) id.assign(rawId, platform::SysStringLen(rawId));
  platform::SysFreeString(rawId);
  std::u16string kind;
  if (!GetHTMLNodeAttribute(input.get(), u"grouplabel", kind)) return true;
  if (kind == u"row") m_rowLabels.insert(id);
  if (kind == u"col") m_colLabels.insert(id);
  return true;
}

void CHtmlTableCellSelection::SetSelectionRange(int left, int top, int right, int bottom) {
  m_left = left;
  m_top = top;
  m_right = right;
  m_bottom = bottom;
}

void CHtmlTableCellSelection::SetRowIndex(int first, int count) {
  m_firstRow = first;
  m_rowCount = count;
}

void CHtmlTableCellSelection::SetColIndex(int first, int count) {
  m_firstCol = first;
  m_colCount = count;
}

namespace {

// index in [first, first + count), without overflow.
bool InSpan(int index, int first, int count) {
  return index >= first && static_cast<long long>(index) < static_cast<long long>(first) + count;
}

}  // namespace

bool CHtmlTableCellSelection::IsSelected(IHTMLElement* cell) const {
  switch (m_mode) {
    case eAllCells: return true;
    case eRows: return InSpan(m_rowIndex, m_firstRow, m_rowCount);
    case eColumns: return InSpan(m_cellIndex, m_firstCol, m_colCount);
    case eOneCell: return m_rowIndex == m_firstRow && m_cellIndex == m_firstCol;
    case eRectangle: {
      LONG left = 0, top = 0, width = 0, height = 0;
      if (FAILED(cell->get_offsetLeft(&left)) || FAILED(cell->get_offsetTop(&top)) ||
          FAILED(cell->get_offsetWidth(&width)) || FAILED(cell->get_offsetHeight(&height)))
        return false;
      // A box that only touches the rectangle is not selected.
      const long long l = std::max<long long>(left, m_left), t = std::max<long long>(top, m_top);
      const long long r = std::min<long long>(static_cast<long long>(left) + width, m_right);
      const long long b = std::min<long long>(static_cast<long long>(top) + height, m_bottom);
      return r > l && b > t;
    }
    case eCellSet: return m_cells.count({m_rowIndex, m_cellIndex}) != 0;
    default: return false;  // eNoCells and any other value
  }
}

bool CHtmlTableCellSelection::OnTableCellFound(IHTMLTableCell* cell) {
  auto element = webtext::QueryAs<IHTMLElement>(cell, IID_IHTMLElement);
  auto element2 = webtext::QueryAs<IHTMLElement2>(cell, IID_IHTMLElement2);
  if (!element || !element2) return true;
  IHTMLStyle* raw = nullptr;
  if (FAILED(element2->get_runtimeStyle(&raw))) raw = nullptr;
  ComPtr<IHTMLStyle> runtime = ComPtr<IHTMLStyle>::Adopt(raw);
  if (!runtime) return true;
  const bool selected = IsSelected(element.get());
  auto put = [&](HRESULT (IHTMLStyle::*setter)(VARIANT), const char16_t* text) {
    ATL::CComBSTR holder(text);
    VARIANT value;
    platform::VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = holder;
    (runtime.get()->*setter)(value);
  };
  put(&IHTMLStyle::put_backgroundColor, selected ? u"highlight" : u"");
  put(&IHTMLStyle::put_color, selected ? u"highlighttext" : u"");
  if (selected) {
    AddToSelectionList(element.get());
    MoveCaret(element.get(), 6);
  } else {
    RemoveFromSelectionList(element.get());
  }
  return true;
}
