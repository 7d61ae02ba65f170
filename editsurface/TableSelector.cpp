/*
 * Turns the browser's mouse events into marked table cells. PreHandleEvent finds the cell and
 * table around the event's source and passes them to RightPress, LeftPress or Move. A left press
 * stores an anchor, Move takes the state from pressed to selecting and marks a rectangle through
 * UpdateCellSelection, and EndPress returns it to idle. The marks live in the document: a drag
 * does not fill m_selected, which a right press reads back from them. SetDoc has to come first,
 * since the handlers work on its document and window.
 */
#include "editsurface/TableSelector.h"

#include <algorithm>

#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/vcl/Forms.h"
#include "platform/webctl/BrowserWindows.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlTable.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"

namespace editsurface {

namespace {

constexpr DISPID kMouseDown = -605;
constexpr DISPID kMouseMove = -606;
constexpr DISPID kMouseUp = -607;
// Button values are bits, so both buttons held read as 1 + 2 = 3 and match neither kLeft nor
// kRight.
constexpr LONG kLeft = 1, kRight = 2, kBoth = 3;

template <class I>
platform::ComPtr<I> As(IUnknown* object, REFIID iid) {
  return webtext::QueryAs<I>(object, iid);
}

std::u16string UpperTag(IHTMLElement* element) {
  ATL::CComBSTR tag;
  element->get_tagName(&tag.m_str);
  return platform::AsciiUpper(std::u16string_view(tag.m_str ? tag.m_str : u"", tag.Length()));
}

// The cell's offset corner in its table.
POINT CellOrigin(IHTMLTableCell* cell) {
  LONG left = 0, top = 0;
  if (auto element = As<IHTMLElement>(cell, IID_IHTMLElement)) {
    element->get_offsetLeft(&left);
    element->get_offsetTop(&top);
  }
  return POINT{left, top};
}

}  // namespace

// GetIDsOfNames and Invoke both read this table, so a name and its dispid are changed in one
// place.
const platform::DispatchMember kTableSelectorMembers[] = {
    {u"SetDoc", 1, InvokeSetDoc<ITableSelector>},
    {u"AbortSelection", 2,
     [](IDispatch* self, const DISPPARAMS&, VARIANT*) { return static_cast<ITableSelector*>(self)->AbortSelection(); }},
    {u"ClearSelection", 3,
     [](IDispatch* self, const DISPPARAMS&, VARIANT*) { return static_cast<ITableSelector*>(self)->ClearSelection(); }},
    {u"SetSelectedCell", 4, platform::InvokeMethod<ITableSelector, IDispatch*, &ITableSelector::SetSelectedCell>},
    {nullptr, 0, nullptr}};

// The two lists hold raw pointers, so their references are given back by hand; the ComPtr members
// release their own.
TTableSelectorImpl::~TTableSelectorImpl() {
  Release(m_selected);
  Release(m_pending);
}

void* TTableSelectorImpl::Find(REFIID riid) {
  if (riid == IID_ITableSelector || riid == IID_IDispatch) return static_cast<ITableSelector*>(this);
  if (riid == IID_IHTMLEditDesigner) return static_cast<IHTMLEditDesigner*>(this);
  return nullptr;
}

// Emptying the list after the loop keeps released pointers from being used or released a second
// time.
void TTableSelectorImpl::Release(std::vector<IHTMLTableCell*>& cells) {
  for (IHTMLTableCell* cell : cells) cell->Release();
  cells.clear();
}

HRESULT TTableSelectorImpl::SetDoc(IDispatch* document, LONG window) {
  m_document = platform::ComPtr<IDispatch>(document);
  m_window = static_cast<vcl::HWND>(window);
  AddEditDesigner(document, static_cast<IHTMLEditDesigner*>(this));
  return S_OK;
}

// Ends the press but leaves the marks and both cell lists as they are, so a finished rectangle
// outlives the button's release.
void TTableSelectorImpl::EndPress() {
  m_anchorTable = nullptr;
  m_anchorCell = nullptr;
  m_state = TState::kIdle;
  vcl::ReleaseCaptureFromIE(m_window);
}

HRESULT TTableSelectorImpl::AbortSelection() {
  EndPress();
  return S_OK;
}

// Empties the selector's own list; the marks in the document and the cells in m_pending stay.
HRESULT TTableSelectorImpl::ClearSelection() {
  Release(m_selected);
  return S_OK;
}

HRESULT TTableSelectorImpl::SetSelectedCell(IDispatch* cell) {
  // Detach hands the query's reference over to the list. An object that is no table cell is passed
  // over, still with S_OK.
  if (auto tableCell = As<IHTMLTableCell>(cell, IID_IHTMLTableCell)) m_pending.push_back(tableCell.Detach());
  return S_OK;
}

HRESULT TTableSelectorImpl::PostEditorEventNotify(DISPID id, IHTMLEventObj* event) {
  LONG button = 0;
  if (event) event->get_button(&button);
  // Once the editor has had a right-button move or release, the cells of m_selected are marked
  // again.
  if (button == kRight && (id == kMouseUp || id == kMouseMove)) SetSelectedTableCells(m_selected, m_document.get());
  return S_OK;
}

// Presses on what the editor selects itself: form controls, pictures and rules in design
// mode, pictures of rich-text controls in fill-out mode.
bool TTableSelectorImpl::LeftToTheEditor(IHTMLElement* source) {
  const std::u16string tag = UpperTag(source);
  if (IsInDesignMode(m_document.get()))
    return !Attribute(source, u"clv:control").empty() || tag == u"IMG" || tag == u"HR";
  return tag == u"IMG" && IsInsideElementWithAttribute(source, u"clv:control", u"richtext");
}

void TTableSelectorImpl::ReadMarkedCells() {
  GetSelectedTableCells(m_selected, m_document.get(), TCaretCell::kIgnore, TElementCells::kCellsOnly);
}

void TTableSelectorImpl::RightPress(IHTMLElement* source, IHTMLTableCell* cell) {
  ReadMarkedCells();
  auto cellElement = As<IHTMLElement>(cell, IID_IHTMLElement);
  if (m_selected.empty() && !m_pending.empty()) {
    SetSelectedTableCells(m_pending, m_document.get());
    m_selected.insert(m_selected.end(), m_pending.begin(), m_pending.end());
    // The references moved to m_selected with the pointers, so this list is cleared without
    // releasing them; Release here would leave m_selected with pointers it no longer owns.
    m_pending.clear();
  }
  if (m_selected.empty()) {
    if (cellElement) ClearTableSelection2(cellElement.get());
    return;
  }
  // A press on a marked cell returns before anything is cleared, which keeps a selection of
  // several cells whole.
  if (cell && IsTableCellSelected(m_selected, cell)) return;
  if (cellElement) ClearTableSelection2(cellElement.get());
  ClearTableSelection(m_document.get());
  Release(m_selected);
  auto sourceCell = As<IHTMLTableCell>(source, IID_IHTMLTableCell);
  IHTMLTable* table = nullptr;
  if (sourceCell) GetContainingTable(sourceCell.get(), &table);
  if (auto held = platform::ComPtr<IHTMLTable>::Adopt(table)) CTableHelper(held.get()).SelectCell(sourceCell.get());
  ReadMarkedCells();
}

void TTableSelectorImpl::LeftPress(IHTMLEventObj* event, IHTMLTableCell* cell, IHTMLTable* table) {
  if (!cell) {
    m_state = TState::kIdle;
    return;
  }
  LONG x = 0, y = 0;
  event->get_offsetX(&x);
  event->get_offsetY(&y);
  // The event's offset is added to the cell's corner to get table coordinates: (5, 4) in a cell at
  // (100, 40) starts the rectangle at (105, 44).
  const POINT origin = CellOrigin(cell);
  m_startX = x + origin.x;
  m_startY = y + origin.y;
  m_anchorTable = As<IHTMLElement>(table, IID_IHTMLElement);
  m_anchorCell = As<IHTMLElement>(cell, IID_IHTMLElement);
  m_state = TState::kPressed;
}

HRESULT TTableSelectorImpl::Move(IHTMLEventObj* event, IHTMLTableCell* cell, IHTMLTable* table) {
  const bool inAnchorTable = table && webtext::SameObject(table, m_anchorTable.get());
  if (m_state == TState::kPressed) {
    const bool otherCell = inAnchorTable && !webtext::SameObject(cell, m_anchorCell.get());
    // The press stays a plain press while the mouse is in the anchor cell or in a different table;
    // another cell of the anchor table, or no table at all, goes on to start the rectangle.
    if (!otherCell && table) return S_FALSE;
    vcl::ReleaseCaptureFromIE(m_window);
    vcl::SetCaptureOnIE(m_window);
    // Drops the text selection before cell marking takes over from it.
    UnselectTxtRange(m_document.get());
    m_state = TState::kSelecting;
    vcl::SetPageCursor(vcl::crArrow);
  }
  if (m_state != TState::kSelecting) return S_FALSE;
  // Outside the anchor table the rectangle keeps its last extent, yet the move is still answered
  // with S_OK, which keeps the editor from handling it as well.
  if (inAnchorTable && cell) {
    LONG x = 0, y = 0;
    event->get_offsetX(&x);
    event->get_offsetY(&y);
    const POINT origin = CellOrigin(cell);
    UpdateCellSelection(x + origin.x, y + origin.y, As<IHTMLElement>(cell, IID_IHTMLElement).get());
  }
  return S_OK;
}

void TTableSelectorImpl::UpdateCellSelection(int x, int y, IHTMLElement* cell) {
  CHtmlElemFindByTagName tables(u"TABLE", /*stopAtFirst=*/true);
  IterateHtmlDocUp(cell, &tables);
  if (tables.GetNumberOfElements() == 0) return;
  IHTMLElement* table = nullptr;
  tables.GetElement(&table, 0);
  auto held = platform::ComPtr<IHTMLElement>::Adopt(table);
  CHtmlTableCellSelection selection(CHtmlTableCellSelection::eRectangle);
  // Sorting the corners lets the drag run in any direction: from (105, 44) to (30, 90) the range
  // is (30, 44) to (105, 90).
  selection.SetSelectionRange(std::min(m_startX, x), std::min(m_startY, y), std::max(m_startX, x),
                              std::max(m_startY, y));
  IterateHtmlTable(held.get(), &selection);
}

HRESULT TTableSelectorImpl::PreHandleEvent(DISPID id, IHTMLEventObj* event) {
  if (!event) return S_FALSE;
  LONG button = 0;
  event->get_button(&button);
  IHTMLElement* rawSource = nullptr;
  if (FAILED(event->get_srcElement(&rawSource)) || !rawSource) return S_FALSE;
  auto source = platform::ComPtr<IHTMLElement>::Adopt(rawSource);
  IHTMLElement* selected = nullptr;
  GetSelectedItem(m_document.get(), &selected, nullptr);
  // Events on the item the editor has selected go to the editor untouched.
  if (auto control = platform::ComPtr<IHTMLElement>::Adopt(selected);
      control && webtext::SameObject(control.get(), source.get()))
    return S_FALSE;
  if (id == kMouseDown && button == kLeft && LeftToTheEditor(source.get())) return S_FALSE;
  auto cell = As<IHTMLTableCell>(source.get(), IID_IHTMLTableCell);
  // A source inside a cell, such as a span, is traced up to a cell around it; with none found,
  // cell and table stay null.
  if (!cell) {
    CHtmlElemFindByType<IHTMLTableCell> up(IID_IHTMLTableCell);
    IterateHtmlDocUp(source.get(), &up);
    cell = up.m_pElement;
  }
  IHTMLTable* rawTable = nullptr;
  if (cell) GetContainingTable(cell.get(), &rawTable);
  auto table = platform::ComPtr<IHTMLTable>::Adopt(rawTable);
  // Right-button events end here, so they neither start nor extend a left drag.
  if (button == kRight) {
    if (id == kMouseDown) RightPress(source.get(), cell.get());
    return S_FALSE;
  }
  if (id == kMouseDown) {
    // A new press drops the earlier selection first; pressing both buttons also cancels a drag
    // under way, and only the left button alone sets a new anchor.
    ClearTableSelection2(source.get());
    Release(m_selected);
    if (button == kBoth) EndPress();
    if (button == kLeft) LeftPress(event, cell.get(), table.get());
    return S_FALSE;
  }
  // Moves come here whatever the left button's state; m_state decides whether they count.
  if (id == kMouseMove) return Move(event, cell.get(), table.get());
  if (id == kMouseUp && button == kLeft) EndPress();
  return S_FALSE;
}

}  // namespace editsurface
