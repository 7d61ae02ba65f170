/*
 * Attaches two shared key objects to the editable fields found in table rows, then turns their
 * events into moves between cells or calls on the view's actions. SetDocument has to come first,
 * because the event and its source are read from that document. OnKeyDown decides whether an arrow
 * may leave the field and records the direction; OnKeyUp carries the move out through MoveFocus,
 * or passes a command key to RunCommand. FindTarget does the cell search for both, and
 * IsLastEditableCell answers the append question for a given element, outside any event.
 */
#include "lv/htmlview/HtmlTableKeyboard.h"

#include "groundwork/NumberUtil.h"
#include "lv/htmlview/HtmlFunctionObject.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "platform/html/dom/Node.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlControlType.h"
#include "webtext/dom/HtmlEvents.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;

namespace {

constexpr LONG kKeyEnter = 13, kKeyEnd = 35, kKeyHome = 36, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40,
               kKeyInsert = 45, kKeyDelete = 46;

bool IsFieldKind(const std::u16string& kind) { return kind == u"text" || kind == u"richtext" || kind == u"date"; }

// An element without IHTMLElement3 counts as not editable, because the flag keeps its initial
// false.
bool IsEditable(IHTMLElement* element) {
  auto element3 = webtext::QueryAs<IHTMLElement3>(element, IID_IHTMLElement3);
  VARIANT_BOOL editable = VARIANT_FALSE;
  if (element3) element3->get_isContentEditable(&editable);
  return editable != VARIANT_FALSE;
}

// The first form control of the cell, when it is an editable text, rich-text or date field.
ComPtr<IHTMLElement> TargetIn(IHTMLTableCell* cell) {
  auto element = webtext::QueryAs<IHTMLElement>(cell, IID_IHTMLElement);
  if (!element) return {};
  CHtmlElemFindCLVControls controls;
  IterateHtmlDocDown(element.get(), &controls);
  ComPtr<IHTMLElement> first;
  controls.GetElement(ComOut(first), 0);
  // Only the first control counts: a cell that starts with a read-only field is no target, even if
  // an editable one follows.
  if (!first || !IsEditable(first.get())) return {};
  // The range test relies on the text, rich-text and date values lying next to each other in the
  // enumeration.
  const ESelectedHtmlItem kind = CheckSelectedControlType(first.get(), nullptr);
  return kind >= eSelTextBox && kind <= eSelDate ? first : ComPtr<IHTMLElement>();
}

// The first target from the cell in the direction, spanned cells passed over.
ComPtr<IHTMLElement> FindTarget(CHtmlTableKeyboardHandlerCore::EDirection direction, IHTMLTableCell* cell,
                                IHTMLTable* table) {
  CDataTableHelper grid(table);
  int row = -1, column = -1, spanRows = 0, spanColumns = 0, rows = 0, columns = 0;
  grid.FindTableCell(cell, &row, &column, &spanRows, &spanColumns);
  grid.GetTableSize(&rows, &columns);
  // The row keeps its initial -1 when the grid does not hold the cell, and then there is nowhere
  // to start from.
  if (row < 0) return {};
  using D = CHtmlTableKeyboardHandlerCore;
  // Exactly one of the two steps is non-zero for a real direction: kUp gives (-1, 0) and kRight
  // gives (0, 1). With kNone both would be 0 and the loop below would never advance, so callers
  // must pass one of the four.
  const int dr = direction == D::kUp ? -1 : direction == D::kDown ? 1 : 0;
  const int dc = direction == D::kLeft ? -1 : direction == D::kRight ? 1 : 0;
  for (int r = row + dr, c = column + dc; r >= 0 && r < rows && c >= 0 && c < columns; r += dr, c += dc) {
    ComPtr<IHTMLTableCell> other;
    grid.GetTableCell(r, c, ComOut(other));
    // A grid position may give no cell, or the starting cell again where that one spans several;
    // both are stepped over rather than ending the search. From a cell over columns 1 and 2, a
    // move right passes column 2 and tries column 3.
    if (!other || webtext::SameObject(other.get(), cell)) continue;
    if (ComPtr<IHTMLElement> target = TargetIn(other.get())) return target;
  }
  return {};
}

int RepeatRowIndex(IHTMLTableRow* row, bool& present) {
  auto element = webtext::QueryAs<IHTMLElement>(row, IID_IHTMLElement);
  std::u16string value;
  // The flag tells a row without the attribute from one whose index reads as 0, since both return
  // 0.
  present = element && GetHTMLNodeAttribute(element.get(), u"clv:repeatrowindex", value);
  return present ? groundwork::BaseStrToInt(value.c_str(), 0) : 0;
}

}  // namespace

CHtmlTableKeyboardHandlerCore::CHtmlTableKeyboardHandlerCore(IDataTableAction* actions) : m_actions(actions) {
  // The count starts at 0: the pointers take the first reference.
  using Handler = CHtmlFunctionObject3<CHtmlTableKeyboardHandlerCore>;
  // One object per key event is shared by all fields. Each calls back through a plain pointer to
  // this handler, so the handler has to outlive the fields' use of them.
  m_keyDown = ComPtr<IDispatch>(new Handler(this, &CHtmlTableKeyboardHandlerCore::OnKeyDown));
  m_keyUp = ComPtr<IDispatch>(new Handler(this, &CHtmlTableKeyboardHandlerCore::OnKeyUp));
}

void CHtmlTableKeyboardHandlerCore::SetDocument(IHTMLDocument2* document) {
  m_document = ComPtr<IHTMLDocument2>(document);
}

bool CHtmlTableKeyboardHandlerCore::OnElementFound(IHTMLElement* element) {
  if (!GetHTMLNodeAttribute(element, m_controlAttribute, m_kind) || m_kind.empty()) return true;
  CHtmlElemFindByType<IHTMLTableRow> row(IID_IHTMLTableRow);
  IterateHtmlDocUp(element, &row);
  if (row.m_pElement) AttachKeys(element);
  return true;
}

bool CHtmlTableKeyboardHandlerCore::OnEngineElement(html::Element& element) {
  const std::u16string* kind = element.GetAttribute(u"clv:control");
  // The cheap tests on the engine's own nodes come first, so that Wrap is reached only for a field
  // kind with a row around it.
  if (!kind || kind->empty() || !IsFieldKind(*kind)) return true;
  const html::Element* row = &element;
  while (row && row->Kind() != html::Tag::Tr) row = row->ParentElement();
  if (!row) return true;
  // AttachKeys reads the kind from this member, so it has to be set before the call.
  m_kind = *kind;
  if (ComPtr<IHTMLElement> wrapped = Wrap(element)) AttachKeys(wrapped.get());
  return true;
}

void CHtmlTableKeyboardHandlerCore::AttachKeys(IHTMLElement* element) {
  auto element2 = webtext::QueryAs<IHTMLElement2>(element, IID_IHTMLElement2);
  if (!element2 || !IsFieldKind(m_kind) || !IsEditable(element)) return;
  VARIANT_BOOL attached = VARIANT_FALSE;
  element2->attachEvent(ATL::CComBSTR(u"onkeydown"), m_keyDown.get(), &attached);
  element2->attachEvent(ATL::CComBSTR(u"onkeyup"), m_keyUp.get(), &attached);
}

// Members stay null from the first thing not found, so callers test those they need before use.
CHtmlTableKeyboardHandlerCore::TCurrentCell CHtmlTableKeyboardHandlerCore::CellOf(IHTMLElement* element) {
  TCurrentCell current;
  if (!element) return current;
  CHtmlElemFindByType<IHTMLTableCell> cell(IID_IHTMLTableCell);
  IterateHtmlDocUp(element, &cell);
  if (!cell.m_pElement) return current;
  current.cell = cell.m_pElement;
  GetContainingTable(current.cell.get(), ComOut(current.table));
  GetContainingTableRow(current.cell.get(), ComOut(current.row));
  return current;
}

CHtmlTableKeyboardHandlerCore::TCurrentCell CHtmlTableKeyboardHandlerCore::CurrentCell() {
  ComPtr<IHTMLElement> source;
  if (m_document) GetEventSrc(m_document.get(), ComOut(source));
  return CellOf(source.get());
}

bool CHtmlTableKeyboardHandlerCore::MayLeave(IHTMLElement* source, EDirection direction) {
  std::u16string kind;
  GetHTMLNodeAttribute(source, m_controlAttribute, kind);
  if (IsFieldKind(kind) && IsEditable(source)) {
    const int state = GetElementCursorState(source);
    // With text selected, left and right stay in the field, while up and down go on to the
    // rich-text test below. Without a selection the caret must stand at the matching edge: in the
    // middle of "abc" neither left nor right may leave.
    if (state & kCursorHasText) {
      if (direction == kLeft || direction == kRight) return false;
    } else if (direction == kLeft && !(state & kCursorAtStart)) {
      return false;
    } else if (direction == kRight && !(state & kCursorAtEnd)) {
      return false;
    }
  }
  if (direction == kUp || direction == kDown) return !IsInsideRichEdit(m_document.get());
  return true;
}

void CHtmlTableKeyboardHandlerCore::OnKeyDown() {
  // Both flags are cleared before any early return, so a decision from an earlier key never leads
  // to a move on this key's release.
  m_movePending = false;
  m_skipNextKeyUp = false;
  ComPtr<IHTMLEventObj> event;
  if (m_document) GetLastEvent(m_document.get(), ComOut(event));
  if (!event) return;
  LONG key = 0;
  VARIANT_BOOL ctrl = VARIANT_FALSE;
  event->get_keyCode(&key);
  event->get_ctrlKey(&ctrl);
  // The arrow codes run from 37 to 40 without a gap, so this lets through just the four arrows,
  // and only without Ctrl.
  if (ctrl != VARIANT_FALSE || key < kKeyLeft || key > kKeyDown) return;
  const TCurrentCell current = CurrentCell();
  if (!current.cell || !current.row || !current.table) return;
  ComPtr<IHTMLElement> source;
  GetEventSrc(m_document.get(), ComOut(source));
  const EDirection direction = key == kKeyLeft ? kLeft : key == kKeyUp ? kUp : key == kKeyRight ? kRight : kDown;
  // The caret is tested here because the browser moves it after key-down. With the caret between
  // "a" and "b" of "ab", Right is refused now; tested at key-up, the caret would already be at the
  // end and the focus would jump.
  if (!MayLeave(source.get(), direction)) return;
  m_movePending = true;
  m_direction = direction;
}

void CHtmlTableKeyboardHandlerCore::RunCommand(int key, bool ctrl, const TCurrentCell& current) {
  ComPtr<IHTMLElement> source;
  GetEventSrc(m_document.get(), ComOut(source));
  if (!source || !current.cell || !current.row || !current.table || !m_actions) return;
  auto table = webtext::QueryAs<IDispatch>(current.table.get(), IID_IDispatch);
  if ((key == kKeyHome || key == kKeyEnd) && ctrl) {
    // A row's ends are a data table's; in a table that only lays out the page the keys
    // are the field's own, to the start or the end of its text.
    if (!IsDataTable(current.table.get())) return;
    CDataTableHelper grid(current.table.get());
    int row = -1, column = -1, rows = 0, columns = 0;
    // The actions for Home and End take the grid row, not the repeat index, so they also work in
    // rows without that attribute. The last two arguments merely receive the spans.
    grid.FindTableCell(current.cell.get(), &row, &column, &rows, &columns);
    if (key == kKeyHome)
      m_actions->FocusRowStart(table.get(), row);
    else
      m_actions->FocusRowEnd(table.get(), row);
    return;
  }
  bool dataRow = false;
  const int index = RepeatRowIndex(current.row.get(), dataRow);
  // Insert, Delete and Enter act on data rows only; a row without the repeat index ends here.
  if (!dataRow) return;
  if (ctrl && key == kKeyInsert) return m_actions->AddRow(table.get(), index);
  if (ctrl && key == kKeyDelete) return m_actions->DeleteRow(table.get(), index);
  std::u16string kind;
  GetHTMLNodeAttribute(source.get(), m_controlAttribute, kind);
  // In a rich-text field Enter belongs to the text and never appends a row.
  if (key != kKeyEnter || kind == u"richtext") return;
  if (FindTarget(kRight, current.cell.get(), current.table.get())) return;
  const int count = CDataTableHelper(current.table.get()).GetRowCountInSection(CDataTableHelper::tsBody);
  // Repeat indexes are compared as counting from 1: among three body rows the one with index 3 is
  // last, and the new row is asked for after 3.
  if (index == count) m_actions->AddRow(table.get(), count);
}

void CHtmlTableKeyboardHandlerCore::MoveFocus(const TCurrentCell& current) {
  if (!m_movePending || !current.cell || !current.table) return;
  ComPtr<IHTMLElement> target = FindTarget(m_direction, current.cell.get(), current.table.get());
  auto target2 = webtext::QueryAs<IHTMLElement2>(target.get(), IID_IHTMLElement2);
  // No target in that direction gives a null pointer here, and the focus stays where it is.
  if (!target2) return;
  target2->focus();
  ComPtr<IHTMLTxtRange> range;
  CreateTxtRange(target.get(), ComOut(range));
  if (range) range->select();
}

void CHtmlTableKeyboardHandlerCore::OnKeyUp() {
  // Swallows a single key-up, whether the skip was asked for from outside or set below; a key-down
  // in between cancels it.
  if (m_skipNextKeyUp) {
    m_skipNextKeyUp = false;
    return;
  }
  ComPtr<IHTMLEventObj> event;
  if (m_document) GetLastEvent(m_document.get(), ComOut(event));
  if (!event) return;
  LONG key = 0;
  VARIANT_BOOL ctrlKey = VARIANT_FALSE;
  event->get_keyCode(&key);
  event->get_ctrlKey(&ctrlKey);
  const bool ctrl = ctrlKey != VARIANT_FALSE;
  const bool command =
      key == kKeyEnter || (ctrl && (key == kKeyInsert || key == kKeyDelete || key == kKeyHome || key == kKeyEnd));
  if (command) RunCommand(key, ctrl, CurrentCell());
  if (key < kKeyLeft || key > kKeyDown) return;
  // Set whether or not the move below finds a target, so a second key-up without a key-down before
  // it does nothing.
  if (key == kKeyUp || key == kKeyDown) m_skipNextKeyUp = true;
  MoveFocus(CurrentCell());
}

bool CHtmlTableKeyboardHandlerCore::IsLastEditableCell(IHTMLElement* element) {
  const TCurrentCell current = CellOf(element);
  if (!current.cell || !current.row || !current.table || !IsDataTable(current.table.get())) return false;
  bool dataRow = false;
  const int index = RepeatRowIndex(current.row.get(), dataRow);
  const int count = CDataTableHelper(current.table.get()).GetRowCountInSection(CDataTableHelper::tsBody);
  // The same last-row test as for Enter in RunCommand, but limited to data tables and without the
  // exception for rich text.
  return dataRow && index == count && !FindTarget(kRight, current.cell.get(), current.table.get());
}
