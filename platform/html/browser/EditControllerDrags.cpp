// Drags from outside the page: enter, over, leave and the drop of outside data.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/base/Ascii.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/CaretMoves.h"
#include "platform/html/browser/EditControllerParts.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/html/dom/Editing.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/dom/Style.h"
#include "platform/html/mshtml/EditSupport.h"

namespace html::browser {

using detail::BindingOf;
using detail::EditOf;
using platform::ComPtr;
using namespace editing;

// ---- Drags from outside ----

DWORD EditController::DragEnter(IDataObject* data, int x, int y, unsigned modifiers, DWORD allowed) {
  if (!Doc()) return DROPEFFECT_NONE;
  m_outside = std::make_shared<OutsideDrag>();
  m_outside->transfer = ComPtr<DataTransfer>(new DataTransfer(data, m_formats));
  m_outside->transfer->SetAllowed(allowed);
  return DragOver(x, y, modifiers);
}

DWORD EditController::DragOver(int x, int y, unsigned modifiers) {
  if (!Doc() || !m_outside) return DROPEFFECT_NONE;
  Ref<Document> keep(m_doc);
  Ref<Element> over(ElementAt(x, y));
  std::shared_ptr<OutsideDrag> drag = m_outside;
  drag->allowed = DragOverStep(drag->over, over.get(), drag->transfer.get(), x, y, modifiers);
  if (m_outside != drag) return DROPEFFECT_NONE;
  return drag->allowed ? drag->transfer->Effect() : DROPEFFECT_NONE;
}

void EditController::DragLeave() {
  if (!Doc() || !m_outside) return;
  std::shared_ptr<OutsideDrag> drag = std::move(m_outside);
  if (drag->over) {
    EventInfo leave;
    leave.type = u"ondragleave";
    leave.dataTransfer = drag->transfer.get();
    Fire(*drag->over, leave);
  }
}

DWORD EditController::Drop(int x, int y, unsigned modifiers) {
  if (!Doc() || !m_outside) return DROPEFFECT_NONE;
  Ref<Document> keep(m_doc);
  DWORD effect = DragOver(x, y, modifiers);
  std::shared_ptr<OutsideDrag> drag = std::move(m_outside);
  if (!drag || !drag->allowed || !drag->over) return DROPEFFECT_NONE;
  EventInfo drop = MouseInfo(u"ondrop", drag->over.get(), x, y, 0, modifiers);
  drop.dataTransfer = drag->transfer.get();
  // A handler that cancels "ondrop", or any on content that is not editable (whose
  // "ondragover" was cancelled to allow it), took the drop itself.
  if (!Fire(*drag->over, drop) || !EditableAt(drag->over.get())) return effect;
  Point p;
  if (!PositionAt(x, y, p) || !EditableAt(p.node)) return DROPEFFECT_NONE;
  // The browser's own drop: HTML as pasted HTML is (sanitised), else the text. Dropped
  // files give their names to the handlers only; nothing of theirs is read or opened.
  IDataObject* data = drag->transfer->Data();
  std::string bytes;
  std::u16string fragment;
  if (m_formats.html && platform::ReadDataBlock(data, m_formats.html, bytes)) fragment = FragmentOfHtmlFormat(bytes);
  std::u16string text;
  bool hasText = fragment.empty() && drag->transfer->Read(u"text", text) && !text.empty();
  if (fragment.empty() && !hasText) return DROPEFFECT_NONE;
  EndTypingRun();
  EditContext& ctx = EditOf(*m_doc);
  ctx.SelectText(p, p);
  if (!fragment.empty()) {
    VARIANT in;
    platform::VariantInit(&in);
    in.vt = VT_BSTR;
    in.bstrVal = platform::SysAllocStringLen(fragment.data(), UINT(fragment.size()));
    detail::ExecCommand(*m_doc, IDM_PASTE, OLECMDEXECOPT_DODEFAULT, &in, nullptr);
    platform::VariantClear(&in);
  } else {
    ctx.Undo().Begin(u"Drop");
    Point after = InsertTextAt(p, text);
    ctx.Undo().End();
    ctx.SelectText(after, after);
  }
  Changed();
  return effect ? effect : DROPEFFECT_COPY;
}

DWORD EditController::DropData(IDataObject* data, int x, int y, unsigned modifiers) {
  if (DragEnter(data, x, y, modifiers) == DROPEFFECT_NONE) {
    DragLeave();
    return DROPEFFECT_NONE;
  }
  return Drop(x, y, modifiers);
}

}  // namespace html::browser
