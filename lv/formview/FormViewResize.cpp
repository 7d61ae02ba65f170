// The form view's resizing of controls and pictures with the mouse, driven from the page's
// resize-start, mouse-move and mouse-up events.

#include "lv/formview/FormCtrlResize.h"
#include "lv/formview/FormView.h"
#include "platform/webctl/CppWebBrowser.h"

// The resizer takes over for form controls and pictures; the browser's own resize then
// does not start.
void TFormView::DoResizeStart(IHTMLElement* element, bool& cancel) {
  auto document = Document();
  cancel = m_resizer->BeginResize(element, document.get(), wbBrowser ? wbBrowser->Handle() : 0);
}

void TFormView::DoMouseMove() {
  if (m_resizer->IsResizing()) m_resizer->TrackResize();
}

void TFormView::FinishControlResize() {
  if (!m_resizer->IsResizing()) return;
  m_resizedControl.Reset();
  m_resizer->GetResizedElement(ComOut(m_resizedControl));
  m_resizer->EndResize();
}
