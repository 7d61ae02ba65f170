#pragma once
// Pages in and out of byte streams, navigating a browser control and waiting for its page,
// and the hidden browser in which pages are loaded, pasted and read without being shown.
//
// Pages cross every routine here as UTF-8; a saved page starts with the byte-order mark
// EF BB BF. Loads are synchronous, so the waits that follow them return once the page has
// reported complete (a page with scripts or VML is pumped kLoadGraceMs longer), and never
// later than kLoadWaitLimitMs. Failures are results (false or E_FAIL); nothing throws.
// User-interface thread only: a wait dispatches the thread's posted, sent and paint
// messages and timers, so other handlers may run during a load.

#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/html/browser/OleDocument.h"
#include "platform/html/mshtml/MsHtml.h"

namespace vcl {
class TCppWebBrowser;
}

// Switching browser features for the process: there is no such switch here, so this is
// always the failure E_FAIL, without side effect.
HRESULT InternetSetFeatureEnabled(unsigned long feature, unsigned long flags, int enable);

// Navigates the control to `url` (flags passed on, null allowed) and waits for the page.
void NavigateAndWait(vcl::TCppWebBrowser* browser, const char16_t* url, VARIANT* flags);
// Waits for the control's current page; nothing when it has none.
void WaitReadyStateComplete(vcl::TCppWebBrowser* browser);

// Loads the document from bytes (the rest of a stream from its current position): S_OK,
// or E_FAIL for a null document or a failed load.
HRESULT LoadFromStream(IHTMLDocument2* document, std::string_view stream);
// Loads the whole stream, from offset 0; false for null arguments or an unreadable stream.
bool LoadFromStream(IHTMLDocument2* document, std::istream* stream);
// InitNew, then Load; false for null arguments, a document that cannot load or a failure.
bool LoadFromStream(IHTMLDocument2* document, IStream* stream);
// The same loads followed by a wait on the document, also after a failed load; no wait
// when an argument is null or the stream could not be read.
HRESULT LoadFromStreamAndWait(IHTMLDocument2* document, std::string_view stream);
bool LoadFromStreamAndWait(IHTMLDocument2* document, std::istream* stream);
bool LoadFromStreamAndWait(IHTMLDocument2* document, IStream* stream);

enum class TSaveEnd { kNoTerminator, kZeroByte };
// The byte-order mark and the root element's outer HTML in UTF-8 (the document's charset
// is set to UTF-8 first), then a zero byte when asked. False, with nothing written, when
// there is no root element or its outer HTML is empty.
bool SaveToStream(IHTMLDocument2* document, std::ostream* out, TSaveEnd end);
// The same bytes appended to `out`: S_OK, else E_FAIL with `out` untouched.
HRESULT SaveToStream(IHTMLDocument2* document, std::string& out, TSaveEnd end);

// A whole page from the document's HEAD (its inner HTML, when the page has exactly one)
// and the body bytes given: written over the start of `out`, whose bytes beyond are kept.
// Nothing for a null document or one that is not an HTML document.
void GetHtmlHead(IDispatch* document, const std::string& body, std::string& out);

// A browser control that is laid out at a given width but never shown (it stands far to
// the left of its parent, the main form when there is one), for one operation: made,
// loaded, read and destroyed in the same routine.
class TTempBrowser {
 public:
  explicit TTempBrowser(int width);
  ~TTempBrowser();
  TTempBrowser(const TTempBrowser&) = delete;
  TTempBrowser& operator=(const TTempBrowser&) = delete;

  // Loads the page and waits for it; asserts that the page has a body.
  void LoadData(std::string_view stream);
  // Lets the browser paste the clipboard into the page in design mode, then gives the
  // page the head of the clipboard's "HTML Format" (an empty head when it has none).
  void LoadDataFromClipboard();
  // Still owned by this object.
  vcl::TCppWebBrowser* GetBrowser() const { return m_browser; }

  // How far left of its parent the control stands.
  static constexpr int kOffscreenLeft = -5000;

 private:
  void CreateBrowser(int width);
  IHTMLDocument2* Document() const;

  vcl::TCppWebBrowser* m_browser = nullptr;  // owned; destroyed with this object
};
