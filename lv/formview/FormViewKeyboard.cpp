// The keyboard in the data tables of a fill-out page: the handler decides which key asks
// for which table action, and the view answers them.

#include "lv/formview/FormView.h"
#include "lv/htmlview/DataTableUpdate.h"
#include "lv/htmlview/HtmlTableKeyboard.h"

void TFormView::AttachTableKeyboard(IHTMLElement* element) {
  if (element) {
    IterateHtmlDocDown(element, &m_tableKeyboard->Core());
  } else if (auto document = Document()) {
    m_tableKeyboard->Attach(document.get());
  }
}

void TFormView::Redraw(IDispatch*, int) { InvalidateDocumentRect(nullptr); }

void TFormView::FocusRowStart(IDispatch* table, int tableRow) {
  FocusDataTableLine(table, tableRow, EFrom::kStart, ELine::kRow);
}

void TFormView::FocusRowEnd(IDispatch* table, int tableRow) {
  FocusDataTableLine(table, tableRow, EFrom::kEnd, ELine::kRow);
}
