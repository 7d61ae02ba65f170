#pragma once
// Internal to the browser layer: the link from a document to the browser that shows it,
// and the page state that a new load replaces.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/ComPtr.h"
#include "platform/html/browser/DocumentLayout.h"
#include "platform/html/browser/OleDocument.h"
#include "platform/html/dom/Node.h"
#include "platform/html/script/ScriptEngine.h"

namespace html::browser {

// The browser of a document, as the document's interfaces reach it.
class DocumentHost {
 public:
  virtual ~DocumentHost() = default;
  virtual IWebBrowser2* WebBrowser() = 0;  // no reference added
  // Loads UTF-8 markup (without a byte-order mark) into `doc`, which keeps its identity,
  // with the browser's steps of a load (scripts by its trust, events, notifications).
  virtual HRESULT LoadInPlace(Document& doc, std::string_view bytes) = 0;
  // Where the browser's view shows its top-left corner on the screen (0, 0 when unknown).
  virtual void ScreenOrigin(int& x, int& y) = 0;
};

// A FRAME or IFRAME element of a page with the page it shows.
struct FrameSlot {
  Ref<Element> element;
  std::u16string url;
  platform::ComPtr<IHTMLDocument2> page;         // null while none is loaded
  std::unique_ptr<script::ScriptEngine> engine;  // when the page's scripts run
  std::unique_ptr<DocumentLayout> layout;        // when the owner lays pages out
};
// The frames the browser loaded for the document (kept with the document's state).
std::vector<FrameSlot>& FrameSlots(Document& doc);

// The document's browser (null: none, a parser document).
void SetDocumentHost(Document& doc, DocumentHost* host);
// Replaces the document's content with the markup and forgets what the old page attached
// to the document and its window; the ready state is not yet announced.
void ReplaceContent(Document& doc, std::string_view bytes);
// Tells every IPropertyNotifySink advised on the document that its ready state changed
// (to complete).
void NotifyReadyState(Document& doc);
// The document's IViewObject, which draws through the layout attached to it.
HRESULT QueryViewObject(Document& doc, void** object);

}  // namespace html::browser
