#include "webtext/dom/HtmlLoading.h"

#include <algorithm>
#include <string>

#include "groundwork/DebugHelper.h"
#include "groundwork/HttpUtil.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Diagnostics.h"
#include "platform/html/script/ScriptEngine.h"
#include "platform/vcl/Forms.h"
#include "webtext/dom/HtmlEvents.h"
#include "webtext/dom/HtmlQuery.h"

using platform::ComPtr;
using webtext::QueryAs;

void* CBrowserEventSink::Find(REFIID riid) {
  if (riid == IID_IUnknown || riid == IID_IOleClientSite) return static_cast<IOleClientSite*>(this);
  if (riid == IID_IPropertyNotifySink) return static_cast<IPropertyNotifySink*>(this);
  return nullptr;
}

CBrowserEventSink::~CBrowserEventSink() { DropDocument(); }

HRESULT CBrowserEventSink::OnChanged(DISPID) {
  CheckReadyState();
  return S_OK;
}

void CBrowserEventSink::SetDocument(IHTMLDocument2* document) {
  if (m_document || !document) return;
  m_document = document;
  m_document->AddRef();
  CheckReadyState();
}

void CBrowserEventSink::DropDocument() {
  if (IHTMLDocument2* document = std::exchange(m_document, nullptr)) document->Release();
}

void CBrowserEventSink::CheckReadyState() {
  if (!m_document) return;
  DISPPARAMS none{};
  VARIANT state;
  platform::VariantInit(&state);
  HRESULT hr = m_document->Invoke(DISPID_READYSTATE, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &none,
                                  &state, nullptr, nullptr);
  if (SUCCEEDED(hr) && state.vt == VT_I4 && state.lVal == READYSTATE_COMPLETE) m_complete = true;
  platform::VariantClear(&state);
}

namespace {

constexpr std::u16string_view kVmlUrn = u"urn:schemas-microsoft-com:vml";

// Whether the page declares the VML namespace.
bool DeclaresVml(IHTMLDocument2* document) {
  ComPtr<IHTMLDocument4> document4 = QueryAs<IHTMLDocument4>(document, IID_IHTMLDocument4);
  IDispatch* found = nullptr;
  if (!document4 || FAILED(document4->get_namespaces(&found)) || !found) return false;
  ComPtr<IHTMLNamespaceCollection> spaces =
      QueryAs<IHTMLNamespaceCollection>(ComPtr<IDispatch>::Adopt(found).get(), IID_IHTMLNamespaceCollection);
  LONG count = 0;
  if (!spaces || FAILED(spaces->get_length(&count))) return false;
  for (LONG i = 0; i < count; ++i) {
    VARIANT index;
    platform::VariantInit(&index);
    index.vt = VT_I4;
    index.lVal = i;
    IDispatch* item = nullptr;
    if (FAILED(spaces->item(index, &item)) || !item) continue;
    ComPtr<IHTMLNamespace> space = QueryAs<IHTMLNamespace>(ComPtr<IDispatch>::Adopt(item).get(), IID_IHTMLNamespace);
    BSTR text = nullptr;
    if (!space || FAILED(space->get_urn(&text))) continue;
    ATL::CComBSTR urn;
    urn.Attach(text);
    if (urn && std::u16string_view(urn, urn.Length()) == kVmlUrn) return true;
  }
  return false;
}

// Whether a page's script still has work soon: a timer due within the grace period from now.
// Scripts of our pages otherwise run while the page loads, so once it is complete and the
// queue is empty nothing more of it can run.
bool ScriptWorkDueSoon() {
  const long next = html::script::ScriptEngine::NextTimerOfAnyPage(platform::TimeGetTime());
  return next >= 0 && DWORD(next) < kLoadGraceMs;
}

// The sink's connection to the document's property notifications, undone when it goes.
class Advised {
 public:
  Advised(IHTMLDocument2* document, IPropertyNotifySink* sink) {
    auto container = QueryAs<IConnectionPointContainer>(document, IID_IConnectionPointContainer);
    IConnectionPoint* point = nullptr;
    if (!container || FAILED(container->FindConnectionPoint(IID_IPropertyNotifySink, &point)) || !point) return;
    m_point = ComPtr<IConnectionPoint>::Adopt(point);
    if (FAILED(m_point->Advise(sink, &m_cookie))) m_point.Reset();
  }
  ~Advised() {
    if (m_point) m_point->Unadvise(m_cookie);
  }
  Advised(const Advised&) = delete;
  Advised& operator=(const Advised&) = delete;

 private:
  ComPtr<IConnectionPoint> m_point;
  DWORD m_cookie = 0;
};

}  // namespace

bool WaitReadyStateComplete(IHTMLDocument2* document) {
  if (!document) {
    DebugHlpr_MASSERT("pDoc", "HtmlDOM", __LINE__);
    return false;
  }
  ComPtr<IOleObject> oleObject = QueryAs<IOleObject>(document, IID_IOleObject);
  if (!oleObject) {
    DebugHlpr_MASSERT("pOleObj", "HtmlDOM", __LINE__);
    return false;
  }
  ComPtr<CBrowserEventSink> sink(new CBrowserEventSink);
  sink->SetDocument(document);
  oleObject->SetClientSite(sink.get());
  {
    Advised advised(document, sink.get());
    const DWORD start = vcl::GetTickCount();
    DWORD graceStart = 0;
    bool grace = false;
    for (;;) {
      vcl::TMsg msg{};
      const bool got = vcl::PeekMessage(
          &msg, 0, 0, 0, vcl::PM_REMOVE | vcl::PM_QS_POSTMESSAGE | vcl::PM_QS_SENDMESSAGE | vcl::PM_QS_PAINT);
      if (got) {
        vcl::TranslateMessage(&msg);
        vcl::DispatchMessage(&msg);
      }
      // A page that never completes, or keeps the queue full, ends the wait all the same.
      const DWORD now = vcl::GetTickCount();
      if (now - start >= kLoadWaitLimitMs) break;
      if (got) continue;
      if (!grace && sink->IsComplete()) {
        if (!DeclaresVml(document) && !DoesHtmlDocContainScript(document)) break;
        grace = true;
        graceStart = now;
      }
      // The grace period ends at once when nothing of the page's scripts is due soon.
      if (grace && (now - graceStart >= kLoadGraceMs || !ScriptWorkDueSoon())) break;
      // Nothing waits: the thread rests until a message or a due timer brings the page's
      // next step, or until the wait's own end (its limit, or the end of the grace period).
      DWORD rest = kLoadWaitLimitMs - (now - start);
      if (grace) rest = std::min<DWORD>(rest, kLoadGraceMs - (now - graceStart));
      vcl::WaitMessage(rest);
    }
  }
  const bool complete = sink->IsComplete();
  sink->DropDocument();
  return complete;
}

ComPtr<IWebBrowser2> WebBrowserOfDocument(IUnknown* document) {
  auto services = QueryAs<IServiceProvider>(document, IID_IServiceProvider);
  void* found = nullptr;
  if (!services || FAILED(services->QueryService(SID_SWebBrowserApp, IID_IWebBrowser2, &found)) || !found) return {};
  return ComPtr<IWebBrowser2>::Adopt(static_cast<IWebBrowser2*>(found));
}

bool NavigateAndWait(IHTMLDocument2* document, const char16_t* url, VARIANT* flags) {
  ComPtr<IWebBrowser2> browser = WebBrowserOfDocument(document);
  if (!browser) return false;
  ATL::CComBSTR address(groundwork::HttpEncodeUrl(url ? url : u"").c_str());
  VARIANT missing;
  platform::VariantInit(&missing);
  missing.vt = VT_ERROR;
  missing.scode = DISP_E_PARAMNOTFOUND;
  VARIANT frame = missing, postData = missing, headers = missing;
  browser->Navigate(address, flags, &frame, &postData, &headers);
  // The new page may come in a new document: the wait is for the page the browser shows
  // now, else for the one given.
  IDispatch* shown = nullptr;
  ComPtr<IHTMLDocument2> current;
  if (SUCCEEDED(browser->get_Document(&shown)) && shown)
    current = QueryAs<IHTMLDocument2>(ComPtr<IDispatch>::Adopt(shown).get(), IID_IHTMLDocument2);
  return WaitReadyStateComplete(current ? current.get() : document);
}
