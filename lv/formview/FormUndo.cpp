/*
 * Records fill-out changes and finds the changed elements again once the page has been rebuilt. A
 * change enters through PushFormUndo, which stores the previous data XML in a record, lets the
 * record capture the element's ids and place, and hands it to the history. Undo and redo only move
 * a record between the two stacks and return it; the caller applies the data and then asks the
 * record for its controls or table. In a data table that search is a walk which narrows by
 * section, row and column.
 */
#include "lv/formview/FormUndo.h"

#include <algorithm>
#include <tuple>

#include "groundwork/NumberUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/formview/ControlValues.h"
#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"

using platform::ComPtr;

namespace {

// Gives 0 when the element is in no table cell, which FindControls treats as a span of one row.
int CellRowSpan(IHTMLElement* element) {
  IHTMLTableCell* found = nullptr;
  GetEnclosingTableCell(element, &found);
  auto cell = ComPtr<IHTMLTableCell>::Adopt(found);
  LONG span = 0;
  if (!cell || FAILED(cell->get_rowSpan(&span))) return 0;
  return static_cast<int>(span);
}

ComPtr<IHTMLElement> ElementById(IDispatch* document, const std::u16string& id) {
  auto doc3 = webtext::QueryAs<IHTMLDocument3>(document, IID_IHTMLDocument3);
  IHTMLElement* found = nullptr;
  if (!doc3 || id.empty()) return {};
  doc3->getElementById(ATL::CComBSTR(id.c_str()), &found);
  return ComPtr<IHTMLElement>::Adopt(found);
}

}  // namespace

void CFormUndoRedo::Capture(int kind, IHTMLElement* element) {
  m_kind = kind;
  if (kind == kControlValue) {
    m_elementId = webtext::ElementId(element);
    std::u16string section;
    if (element) GetDataTableLocation(element, m_tableId, section, m_row, m_column);
    m_section = platform::AsciiLower(section);
    // Header and footer have no repeat row, so -1 is kept and later matches any row.
    if (m_section == u"header" || m_section == u"footer") m_row = -1;
  } else if (kind == kDataTable) {
    m_tableId = webtext::ElementId(element);
  }
  // Taken for any kind of record; the span tells FindControls how many rows of the run to search.
  m_merged = element && GetHTMLNodeAttributeText(element, u"clv:merge-cells") == u"true";
  if (m_merged) m_rowSpan = CellRowSpan(element);
}

bool CFormUndoRedo::IsSame(const CFormUndoRedo* other) const {
  if (!other) return false;
  // The data XML last: it is the one long comparison.
  return std::tie(m_kind, m_elementId, m_tableId, m_section, m_row, m_column, m_dataXml) ==
         std::tie(other->m_kind, other->m_elementId, other->m_tableId, other->m_section, other->m_row, other->m_column,
                  other->m_dataXml);
}

void CFormUndoRedo::FindControls(IDispatch* document, std::vector<ComPtr<IHTMLElement>>& controls) const {
  if (m_kind != kControlValue) return;
  // Outside a data table the id alone identifies the control; inside one the same id may recur in
  // each repeated row and column.
  if (m_tableId.empty()) {
    if (ComPtr<IHTMLElement> control = ElementById(document, m_elementId)) controls.push_back(control);
    return;
  }
  const ComPtr<IHTMLElement> table = ElementById(document, m_tableId);
  if (!table) return;
  for (int i = 0; i < std::max(m_rowSpan, 1); ++i) {
    // Turns the 1-based row and column into the finder's 0-based ones. Row 2 with a span of 3
    // searches rows 1, 2 and 3; a row of -1 becomes -2, still negative and so still any row.
    CHtmlFindCtrlInDataTable find(m_elementId.c_str(), m_section.c_str(), m_row + i - 1, m_column - 1);
    IterateHtmlTable(table.get(), &find);
    IHTMLElement* found = nullptr;
    find.GetFoundElement(&found);
    if (found) controls.push_back(ComPtr<IHTMLElement>::Adopt(found));
  }
}

ComPtr<IHTMLElement> CFormUndoRedo::FindTable(IDispatch* document) const {
  return m_kind == kDataTable ? ElementById(document, m_tableId) : ComPtr<IHTMLElement>();
}

CHtmlFindCtrlInDataTable::CHtmlFindCtrlInDataTable(const char16_t* controlId, const char16_t* section, int row,
                                                   int column)
    : m_controlId(controlId ? controlId : u""), m_section(section ? section : u""), m_row(row), m_column(column) {}

// Looks below the given section, row or cell for the id. The previous result is cleared first, so
// the callbacks return false on a hit to end the walk with it.
bool CHtmlFindCtrlInDataTable::Search(IUnknown* start) {
  auto element = webtext::QueryAs<IHTMLElement>(start, IID_IHTMLElement);
  m_found = {};
  if (!element) return false;
  CHtmlElemFindByID find(m_controlId.c_str());
  IterateHtmlDocDown(element.get(), &find);
  IHTMLElement* found = nullptr;
  find.GetElement(&found);
  m_found = ComPtr<IHTMLElement>::Adopt(found);
  return static_cast<bool>(m_found);
}

// Remembers the section for the row and cell callbacks that follow. The whole section is searched
// only when neither row nor column is given.
bool CHtmlFindCtrlInDataTable::OnTableSectionFound(IHTMLTableSection* section) {
  m_visitedSection = GetHTMLNodeAttributeText(section, u"clv:datatable");
  if (m_visitedSection != m_section || m_row >= 0 || m_column >= 0) return true;
  return !Search(section);
}

// Handles a known row without a column; with a column the cell callback decides.
bool CHtmlFindCtrlInDataTable::OnTableRowFound(IHTMLTableRow* row) {
  if (m_visitedSection != m_section || m_column >= 0 || m_rowIndex != m_row) return true;
  return !Search(row);
}

bool CHtmlFindCtrlInDataTable::OnTableCellFound(IHTMLTableCell* cell) {
  if (m_visitedSection != m_section) return true;
  if ((m_row >= 0 && m_row != m_rowIndex) || m_column < 0) return true;
  const std::u16string index = GetHTMLNodeAttributeText(cell, u"clv:repeatcolindex");
  // Column index 2 matches a repeat index of 3. The fallback of -1 cannot match, because the
  // wanted value is at least 1 here.
  if (groundwork::BaseStrToInt(index.c_str(), -1) != m_column + 1) return true;
  return !Search(cell);
}

void CHtmlFindCtrlInDataTable::GetFoundElement(IHTMLElement** element) const {
  // Hands out a reference of its own, which the caller must release; with nothing found the
  // caller's pointer is left untouched, so it has to start as null.
  if (element && m_found) *element = ComPtr<IHTMLElement>(m_found).Detach();
}

void CFormUndoHistory::Add(std::unique_ptr<CFormUndoRedo> record) {
  if (m_suspended > 0 || !record) return;
  // Checked before the redo stack is dropped, so a repeated record does not cost the user the redo
  // steps.
  if (!m_undo.empty() && record->IsSame(m_undo.back().get())) return;
  DropRedo();
  // The size is read before the move, which leaves the pointer null.
  m_bytes += record->GetDataXml().size();
  m_undo.push_back(std::move(record));
  // With 1000 records held, the next one makes 1001 and the oldest goes. A single record above the
  // byte limit stays, as the loop stops at one.
  while (m_undo.size() > 1 && (m_undo.size() > kMaxRecords || m_bytes > kMaxDataXmlBytes)) {
    m_bytes -= m_undo.front()->GetDataXml().size();
    m_undo.pop_front();
  }
}

CFormUndoRedo* CFormUndoHistory::Move(Stack& from, Stack& to) {
  if (from.empty()) return nullptr;
  to.push_back(std::move(from.back()));
  from.pop_back();
  // The pointer stays valid until the record is dropped by Add or Clear, since moving between
  // stacks does not relocate the record itself.
  return to.back().get();
}

CFormUndoRedo* CFormUndoHistory::Undo() { return Move(m_undo, m_redo); }
CFormUndoRedo* CFormUndoHistory::Redo() { return Move(m_redo, m_undo); }

void CFormUndoHistory::DropRedo() {
  for (const std::unique_ptr<CFormUndoRedo>& record : m_redo) m_bytes -= record->GetDataXml().size();
  m_redo.clear();
}

void CFormUndoHistory::Clear() {
  m_undo.clear();
  m_redo.clear();
  m_bytes = 0;
}

void PushFormUndo(CFormUndoHistory& history, IHTMLElement* element, int kind, std::string previousDataXml) {
  if (history.IsSuspended()) return;
  ComPtr<IHTMLElement> recorded(element);
  const std::u16string control = element ? GetHTMLNodeAttributeText(element, u"clv:control") : std::u16string();
  // The parent element is recorded instead, so that undo refreshes the whole group and not one
  // button.
  if (control == u"optionbutton" || control == u"checkbutton") {
    IHTMLElement* parent = nullptr;
    element->get_parentElement(&parent);
    recorded = ComPtr<IHTMLElement>::Adopt(parent);
  }
  auto record = std::make_unique<CFormUndoRedo>();
  record->SetDataXml(std::move(previousDataXml));
  record->Capture(kind, recorded.get());
  history.Add(std::move(record));
}

void PushFormUndo(CFormUndoHistory& history, IHTMLElement* element, int kind, const char* previousDataXml,
                  _xmlDoc* currentData) {
  // Tested here as well, so that a suspended history does not pay for writing out the data XML.
  if (history.IsSuspended()) return;
  // When the text comes from currentData, the call must precede the change, or the record would
  // hold the new state.
  PushFormUndo(history, element, kind,
               previousDataXml ? std::string(previousDataXml)
               : currentData   ? GetXML(currentData)
                               : std::string());
}
