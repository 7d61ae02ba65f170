#pragma once
// Waiting until a document of the browser has loaded, and navigating a document's browser
// and waiting for the new page.
//
// The wait runs on the user-interface thread and serves its queue: posted, sent and paint
// messages are dispatched and the due timers run (vcl::PeekMessage), while keyboard and
// mouse input stays with the key pipeline until the wait ends. When the queue is empty the
// thread rests (vcl::WaitMessage) until a message is posted, the next timer falls due or
// the wait's own end comes, so a wait neither spins nor polls.
// A page with scripts or VML graphics is pumped up to 250 ms longer once it reports
// complete, while a script timer of a page falls due within 250 ms, so that what its
// scripts set off can run; with no such timer (the usual case: our pages' scripts run as
// they load) the wait ends as soon as the queue is empty. No wait lasts more than
// kLoadWaitLimitMs of the timer clock: a page that never reports complete ends the wait
// there, and the wait answers false.

#include <cstdint>

#include "platform/base/ComObject.h"
#include "platform/base/ComPtr.h"
#include "platform/html/browser/OleDocument.h"
#include "platform/html/mshtml/MsHtml.h"

// Hears the document's property changes during one wait, and notes when its ready state
// reads complete (the note is never cleared). It becomes the document's client site, all of
// whose methods answer E_NOTIMPL. Reference counted, starting at 0; made with new.
class CBrowserEventSink final : public platform::ComObject<IOleClientSite, IPropertyNotifySink> {
 public:
  CBrowserEventSink() = default;

  HRESULT SaveObject() override { return E_NOTIMPL; }
  HRESULT GetMoniker(DWORD, DWORD, IUnknown**) override { return E_NOTIMPL; }
  HRESULT GetContainer(IUnknown**) override { return E_NOTIMPL; }
  HRESULT ShowObject() override { return E_NOTIMPL; }
  HRESULT OnShowWindow(BOOL) override { return E_NOTIMPL; }
  HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }

  // Any change makes the sink read the ready state again.
  HRESULT OnChanged(DISPID id) override;
  HRESULT OnRequestEdit(DISPID) override { return S_OK; }

  // The document to watch (set once; one reference is held); its ready state is read now.
  void SetDocument(IHTMLDocument2* document);
  // Lets the document go: the sink stays the document's client site after the wait, and
  // holding the document in turn would keep both alive for good.
  void DropDocument();
  bool IsComplete() const { return m_complete; }

 private:
  ~CBrowserEventSink() override;
  // IUnknown and IOleClientSite answer the client site, IPropertyNotifySink the sink.
  void* Find(REFIID riid) override;
  void CheckReadyState();

  IHTMLDocument2* m_document = nullptr;
  bool m_complete = false;
};

// The longest a wait lasts, in milliseconds of the timer clock.
constexpr std::uint32_t kLoadWaitLimitMs = 30000;
// The longest a page with scripts or VML graphics is pumped after it reported complete.
constexpr std::uint32_t kLoadGraceMs = 250;

// Returns when the document has reported complete (true), or after kLoadWaitLimitMs when it
// never does (false). The document is required (a null one, or one without IOleObject, is
// asserted and answers false). The sink is disconnected before return in every case.
bool WaitReadyStateComplete(IHTMLDocument2* document);

// Navigates the document's browser (its IServiceProvider's IID_IWebBrowserApp) to `url`
// with `flags` (null allowed), the target frame, post data and headers left out, then waits
// on the page the browser shows after it (a new page may come in a new document; a failed
// load shows its error page, which is waited for as well; without a document of the browser,
// the wait is on the one given). False without a browser (nothing is done) or when the wait
// timed out.
bool NavigateAndWait(IHTMLDocument2* document, const char16_t* url, VARIANT* flags);

// The browser object of the document's browser (its IServiceProvider's IID_IWebBrowserApp),
// or null for a document outside any browser.
platform::ComPtr<IWebBrowser2> WebBrowserOfDocument(IUnknown* document);
