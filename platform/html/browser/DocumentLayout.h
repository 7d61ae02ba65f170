#pragma once
// The layout of a document the browser shows, made by the owner's factory: the HTML engine
// does not link a layout itself, the control that hosts it brings one
// (HtmlBrowser::SetLayoutFactory). While it lives, the document's geometry answers from it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/html/dom/Node.h"
#include "platform/html/mshtml/MsHtmlEdit.h"

namespace html::browser {

class DocumentLayout {
 public:
  virtual ~DocumentLayout();
  // The size in pixels of the view (or frame) that shows the document.
  virtual void SetViewSize(int width, int height) = 0;
  // Draws the document's content (no selection, caret or design marks) with its view
  // stretched over `bounds`, in the logical units of `dc` (a device context of the canvas,
  // see HDC); the document's IViewObject::Draw comes here. E_NOTIMPL when the layout
  // cannot paint.
  virtual HRESULT Draw(HDC dc, const RECT& bounds) {
    (void)dc, (void)bounds;
    return E_NOTIMPL;
  }

  // The layout that draws `doc` for its IViewObject (the browser attaches each layout it
  // makes to its document); null for none.
  void AttachTo(Document& doc);
  static DocumentLayout* Of(const Document& doc);

 private:
  const Document* attached_ = nullptr;
};

// The bytes of a picture a page names ("src" as written, resolved against `base`, the
// page's address); only "zid:" pictures and the program's own (resources and files of the
// allowed folders) are read, never a web address. False when there is none.
using PictureReader = std::function<bool(std::u16string_view src, std::u16string_view base, std::string& bytes)>;
using LayoutFactory =
    std::function<std::unique_ptr<DocumentLayout>(Document& doc, int width, int height, PictureReader pictures)>;

}  // namespace html::browser
