// The form view's part in the editing operations of the HTML view: paste, pasted
// pictures, cut, the find, replace and spelling engines' changes, the Tab move between
// the cells of a design table, and a form document changed from outside.

#include <memory>
#include <string>
#include <utility>

#include "core/document/Document.h"
#include "lv/formview/FormView.h"
#include "lv/htmlview/HtmlEngineEvents.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "platform/vcl/Types.h"
#include "webtext/dom/HtmlEditStatus.h"
#include "webtext/dom/HtmlEvents.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;

void TFormView::Paste() {
  auto document = Document();
  if (document && !IsDesignMode()) {
    CHtmlEditStatus status;
    GetHtmlEditStatus(document.get(), &status, TEditMode::kFillOut,
                      kStatusFormat | kStatusClipboard | kStatusUndo | kStatusTable);
    if (CanPasteCells(status)) return PasteIntoDataTable();
  }
  THtmlView::Paste();
}

// A picture pasted into a fill-out rich-text control belongs to the control's data item;
// anywhere else it becomes a storage of the form.
std::u16string TFormView::StorePastedImage(std::string_view bytes) {
  auto document = Document();
  CDataStore* store = GetDocument() ? GetDocument()->GetDataStore() : nullptr;
  std::u16string reference;
  if (document && !IsDesignMode() && StoreRichTextImage(document.get(), bytes, store, nullptr, reference))
    return reference;
  return THtmlView::StorePastedImage(bytes);
}

// The cut text leaves the form data at once, not when the control loses the focus.
void TFormView::DoAfterCut() {
  auto document = Document();
  if (!document || IsDesignMode()) return;
  ComPtr<IHTMLTxtRange> range;
  CreateTxtRangeFromSelection(document.get(), ComOut(range));
  ComPtr<IHTMLElement> parent;
  if (range) range->parentElement(ComOut(parent));
  if (ComPtr<IHTMLElement> control = EnclosingClvControl(parent.get())) SaveControlValue(control.get());
}

// A match about to be selected is scrolled into view; a word the engine changed reaches
// the form data through its control (the find also scrolls to it). The engines borrow the
// objects; the view keeps one of each for its lifetime.
void TFormView::CommitEngineChange(IHTMLElement* element) {
  if (IsDesignMode()) return;
  if (ComPtr<IHTMLElement> control = EnclosingClvControl(element)) CommitElementValue(control.get(), EReformat::kNo);
}

IFindReplaceHelperEvents* TFormView::CreateFindReplaceEvents() {
  if (!m_findEvents)
    m_findEvents = MakeFindReplaceEvents({[this](IHTMLElement* element) { ScrollElementIntoView(element); },
                                          [this](IHTMLElement* element) {
                                            ScrollElementIntoView(element);
                                            CommitEngineChange(element);
                                          }});
  return m_findEvents.get();
}

ISpellCheckHelperEvents* TFormView::CreateSpellCheckEvents() {
  if (!m_spellEvents)
    m_spellEvents = MakeSpellCheckEvents({[this](IHTMLElement* element) { ScrollElementIntoView(element); },
                                          [this](IHTMLElement* element) { CommitEngineChange(element); }});
  return m_spellEvents.get();
}

// Scans the table's grid from the cell in the asked direction, row by row, and selects
// the first grid position held by another cell.
void TFormView::MoveToAdjacentCell() {
  const ECellMove move = std::exchange(m_cellMove, ECellMove::kNone);
  auto document = Document();
  if (move == ECellMove::kNone || !IsDesignMode() || !document) return;
  TReleasedList<IHTMLTableCell> cells;
  GetSelectedTableCells(cells.items, document.get(), TCaretCell::kTake, TElementCells::kEnclosingCell);
  if (cells.items.empty()) return;
  IHTMLTableCell* start = cells.items.back();
  ComPtr<IHTMLTable> table;
  GetContainingTable(start, ComOut(table));
  if (!table) return;
  CTableHelperBase grid;
  grid.CreateModel(table.get());
  int rows = 0, columns = 0, row = -1, column = -1, rowSpan = 0, columnSpan = 0;
  grid.GetTableSize(&rows, &columns);
  grid.FindTableCell(start, &row, &column, &rowSpan, &columnSpan);
  if (row < 0 || column < 0) return;
  const int step = move == ECellMove::kNext ? 1 : -1;
  for (int r = row, c = column + step; r >= 0 && r<rows; r += step, c = step> 0 ? 0 : columns - 1) {
    for (; c >= 0 && c < columns; c += step) {
      if (grid.IsSameCell(row, column, r, c)) continue;
      IHTMLTableCell* found = nullptr;
      grid.GetTableCell(r, c, &found);
      const auto target = ComPtr<IHTMLTableCell>::Adopt(found);
      auto element = webtext::QueryAs<IHTMLElement>(target.get(), IID_IHTMLElement);
      if (!element) continue;
      SelectElementText(element.get());
      return;
    }
  }
}

// Tab and Shift+Tab in a table cell of a design page move to the next or previous cell at
// the next command update, in place of the browser's own focus move.
void TFormView::DoKeyDown() {
  auto document = Document();
  if (!IsDesignMode() || !document) return;
  ComPtr<IHTMLEventObj> event;
  GetLastEvent(document.get(), ComOut(event));
  if (!event) return;
  LONG key = 0;
  VARIANT_BOOL shift = VARIANT_FALSE;
  event->get_keyCode(&key);
  event->get_shiftKey(&shift);
  if (key != vcl::VK_TAB) return;
  TReleasedList<IHTMLTableCell> cells;
  GetSelectedTableCells(cells.items, document.get(), TCaretCell::kTake, TElementCells::kEnclosingCell);
  if (cells.items.empty()) return;
  RequestCellMove(shift ? ECellMove::kPrevious : ECellMove::kNext);
  VARIANT no{};
  no.vt = VT_BOOL;
  no.boolVal = VARIANT_FALSE;
  event->put_returnValue(no);
}

void TFormView::OnDataChanged() { ReloadFormPage(); }
