#include "platform/html/browser/HtmlBrowser.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <optional>

#include "groundwork/XmlUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Launch.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Url.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/DocumentState.h"
#include "platform/html/browser/EditController.h"
#include "platform/html/browser/ResProtocol.h"
#include "platform/html/browser/UrlMon.h"
#include "platform/html/mshtml/ComSupport.h"
#include "platform/html/mshtml/EditEngine.h"
#include "platform/html/mshtml/HtmlEngine.h"

namespace html::browser {

using platform::ComPtr;

namespace {

// ---- The session: registrations of schemes ----

class Session final : public IInternetSession {
 public:
  HRESULT QueryInterface(REFIID riid, void** p) override {
    if (!p) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IInternetSession) {
      *p = static_cast<IInternetSession*>(this);
      return S_OK;
    }
    *p = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }  // lives as long as the process
  ULONG Release() override { return 1; }
  HRESULT RegisterNameSpace(IClassFactory* factory, REFCLSID, LPCOLESTR scheme, DWORD, const LPCOLESTR*,
                            DWORD) override {
    if (!factory || !scheme || !*scheme) return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back({platform::AsciiLower(std::u16string_view(scheme)), ComPtr<IClassFactory>(factory)});
    return S_OK;
  }
  HRESULT UnregisterNameSpace(IClassFactory* factory, LPCOLESTR scheme) override {
    if (!factory || !scheme) return E_INVALIDARG;
    std::u16string s = platform::AsciiLower(std::u16string_view(scheme));
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
      if (it->scheme == s && it->factory.get() == factory) {
        entries_.erase(std::next(it).base());
        return S_OK;
      }
    return S_OK;
  }
  IClassFactory* Find(std::u16string_view scheme) {
    std::u16string s = platform::AsciiLower(scheme);
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
      if (it->scheme == s) {
        it->factory->AddRef();
        return it->factory.get();
      }
    return nullptr;
  }

 private:
  struct Entry {
    std::u16string scheme;
    ComPtr<IClassFactory> factory;
  };
  std::mutex mutex_;
  std::vector<Entry> entries_;
};

Session& TheSession() {
  static Session session;
  return session;
}

// Collects what a protocol reports.
class Sink final : public IInternetProtocolSink {
 public:
  HRESULT QueryInterface(REFIID riid, void** p) override {
    if (!p) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IInternetProtocolSink) {
      *p = static_cast<IInternetProtocolSink*>(this);
      AddRef();
      return S_OK;
    }
    *p = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override { return --refs_; }  // lives on the loader's stack
  HRESULT Switch(PROTOCOLDATA*) override { return S_OK; }
  HRESULT ReportProgress(ULONG, LPCOLESTR) override { return S_OK; }
  HRESULT ReportData(DWORD, ULONG, ULONG) override {
    dataReported = true;
    return S_OK;
  }
  HRESULT ReportResult(HRESULT r, DWORD, LPCOLESTR) override {
    resultReported = true;
    result = r;
    return S_OK;
  }
  bool dataReported = false;
  bool resultReported = false;
  HRESULT result = S_OK;
  ULONG refs_ = 1;
};

std::u16string SchemeOf(std::u16string_view url) {
  size_t colon = url.find(u':');
  if (colon == std::u16string_view::npos || colon == 0) return {};
  for (size_t i = 0; i < colon; ++i) {
    char16_t c = url[i];
    bool ok =
        platform::IsAsciiLetter(c) || (i > 0 && (platform::IsAsciiDigit(c) || c == u'+' || c == u'-' || c == u'.'));
    if (!ok) return {};
  }
  return platform::AsciiLower(url.substr(0, colon));
}

// What comes after "scheme:" and its slashes.
std::u16string_view AfterScheme(std::u16string_view url) {
  size_t colon = url.find(u':');
  std::u16string_view rest = url.substr(colon + 1);
  while (!rest.empty() && rest.front() == u'/') rest.remove_prefix(1);
  return rest;
}

HRESULT ReadProtocol(std::u16string_view scheme, const std::u16string& url, std::string& bytes) {
  ComPtr<IClassFactory> factory = ComPtr<IClassFactory>::Adopt(TheSession().Find(scheme));
  if (!factory) return INET_E_UNKNOWN_PROTOCOL;
  void* p = nullptr;
  HRESULT hr = factory->CreateInstance(nullptr, IID_IInternetProtocol, &p);
  if (FAILED(hr) || !p) return FAILED(hr) ? hr : E_NOINTERFACE;
  ComPtr<IInternetProtocol> protocol = ComPtr<IInternetProtocol>::Adopt(static_cast<IInternetProtocol*>(p));
  Sink sink;
  hr = protocol->Start(url.c_str(), &sink, nullptr, 0, 0);
  if (SUCCEEDED(hr) && sink.resultReported && FAILED(sink.result)) hr = sink.result;
  if (SUCCEEDED(hr)) {
    char buffer[8192];
    for (;;) {
      ULONG read = 0;
      HRESULT r = protocol->Read(buffer, sizeof buffer, &read);
      if (FAILED(r)) {
        if (r != INET_E_DATA_NOT_AVAILABLE) hr = r;
        break;
      }
      if (read > sizeof buffer) read = sizeof buffer;  // a protocol that claims more than it was given
      bytes.append(buffer, read);
      if (bytes.size() > HtmlBrowser::kMaxPageBytes) {
        hr = E_OUTOFMEMORY;
        break;
      }
      if (r == S_FALSE || read == 0) break;
    }
  }
  protocol->Terminate(0);
  return hr;
}

std::string ErrorPage(const std::u16string& url, HRESULT hr) {
  std::string text = "<html><head><title>Page not available</title></head><body><h1>Page not available</h1><p>";
  std::u16string escaped;
  for (char16_t c : url) {
    if (c == u'<')
      escaped += u"&lt;";
    else if (c == u'&')
      escaped += u"&amp;";
    else
      escaped += c;
  }
  text += platform::ToUtf8(escaped);
  char code[16];
  std::snprintf(code, sizeof code, "%08X", unsigned(hr));
  text += "</p><p>Error 0x";
  text += code;
  text += "</p></body></html>";
  return text;
}

// A pseudo-attribute of a processing instruction's text (name="value" or name='value').
std::string PseudoAttribute(const std::string& text, const std::string& name) {
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    if (at > 0 && !std::isspace(static_cast<unsigned char>(text[at - 1]))) continue;
    size_t eq = at + name.size();
    while (eq < text.size() && std::isspace(static_cast<unsigned char>(text[eq]))) ++eq;
    if (eq >= text.size() || text[eq] != '=') continue;
    size_t q = eq + 1;
    while (q < text.size() && std::isspace(static_cast<unsigned char>(text[q]))) ++q;
    if (q >= text.size() || (text[q] != '"' && text[q] != '\'')) continue;
    size_t end = text.find(text[q], q + 1);
    if (end == std::string::npos) return {};
    std::string value;
    for (size_t i = q + 1; i < end; ++i) {
      value += text[i];
      if (text.compare(i, 5, "&amp;") == 0) i += 4;
    }
    return value;
  }
  return {};
}

// The address of the XSLT that an XML page's xml-stylesheet instruction names (before the
// root element, of an XSLT type or none); empty for other pages.
std::string StylesheetOf(const std::string& bytes) {
  size_t start = bytes.find_first_not_of(" \t\r\n");
  if (start == std::string::npos || bytes.compare(start, 5, "<?xml") != 0) return {};
  groundwork::XmlDocHandle doc(ParseXML(bytes.c_str(), -1));
  if (!doc) return {};
  for (xmlNode* n = doc->children; n && n->type != XML_ELEMENT_NODE; n = n->next) {
    if (n->type != XML_PI_NODE || !n->name || std::string(groundwork::FromXmlChar(n->name)) != "xml-stylesheet")
      continue;
    std::string text = n->content ? groundwork::FromXmlChar(n->content) : "";
    std::string type = PseudoAttribute(text, "type");
    if (type.empty() || type == "text/xsl" || type == "text/xml" || type == "application/xml" ||
        type == "application/xslt+xml")
      return PseudoAttribute(text, "href");
  }
  return {};
}

// A reference resolved against the page's address; paths against the page's folder. A
// complete address stands for itself on any page, "about:blank" and pages loaded from
// streams among them, whose addresses are no base for relative references.
std::u16string Resolve(const std::u16string& base, const std::u16string& reference) {
  if (!reference.empty() && reference[0] == u'/') return reference;
  if (!base.empty() && base[0] == u'/') return base.substr(0, base.rfind(u'/') + 1) + reference;
  std::u16string resolved = platform::CombineUrl(base, reference);
  if (resolved.empty() && !SchemeOf(reference).empty()) resolved = platform::CanonicalizeUrl(reference);
  return resolved;
}

}  // namespace

HRESULT CoInternetGetSession(DWORD mode, IInternetSession** session, DWORD reserved) {
  if (!session) return E_POINTER;
  *session = nullptr;
  if (mode || reserved) return E_INVALIDARG;
  *session = &TheSession();
  return S_OK;
}

IClassFactory* FindNameSpace(std::u16string_view scheme) { return TheSession().Find(scheme); }

bool IsTrustedScheme(std::u16string_view url) {
  std::u16string scheme = SchemeOf(url);
  return scheme == u"res" || platform::EqualsNoCaseAscii(url, u"about:blank");
}

namespace {

// A navigation argument that may be missing: null, VT_EMPTY or VT_ERROR.
bool Given(const VARIANT* v) { return v && v->vt != VT_EMPTY && v->vt != VT_ERROR; }

std::u16string TextOf(const VARIANT* v) {
  if (!Given(v)) return {};
  std::u16string text;
  detail::VariantText(*v, text);
  return text;
}

// The browser as COM callers see it; it outlives its browser (calls fail afterwards).
class WebBrowserObject final : public detail::ComObject<IWebBrowser2> {
 public:
  explicit WebBrowserObject(HtmlBrowser* browser) : browser_(browser) {}
  void Forget() { browser_ = nullptr; }
  HRESULT Navigate(BSTR url, VARIANT* flags, VARIANT* target, VARIANT*, VARIANT*) override {
    if (!browser_) return E_FAIL;
    long f = 0;
    if (Given(flags)) {
      VARIANT n;
      platform::VariantInit(&n);
      if (platform::VariantChangeType(&n, flags, 0, VT_I4) != S_OK) return E_INVALIDARG;
      f = n.lVal;
    }
    return browser_->Navigate(std::u16string(detail::View(url)), f, TextOf(target));
  }
  HRESULT GoBack() override { return browser_ ? browser_->GoBack() : E_FAIL; }
  HRESULT GoForward() override { return browser_ ? browser_->GoForward() : E_FAIL; }
  HRESULT Refresh() override { return browser_ ? browser_->Refresh() : E_FAIL; }
  HRESULT Stop() override { return browser_ ? S_OK : E_FAIL; }
  HRESULT get_Document(IDispatch** document) override {
    if (!document) return E_POINTER;
    *document = nullptr;
    if (!browser_) return E_FAIL;
    return detail::OutInterface<IDispatch>(browser_->Document(), document);
  }
  HRESULT get_LocationURL(BSTR* url) override {
    if (!browser_) return E_FAIL;
    return detail::OutBstr(browser_->LocationURL(), url);
  }
  HRESULT get_Busy(VARIANT_BOOL* busy) override { return detail::OutBool(/*v=*/false, busy); }
  HRESULT get_ReadyState(READYSTATE* state) override {
    if (!state) return E_POINTER;
    *state = browser_ && browser_->Document() ? READYSTATE_COMPLETE : READYSTATE_UNINITIALIZED;
    return S_OK;
  }
  // The control's properties by their dispatch ids, as its wrapper reads them.
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) override {
    VARIANT scratch;
    VARIANT* r = result ? result : &scratch;
    platform::VariantInit(r);
    bool get = (flags & DISPATCH_PROPERTYGET) != 0;
    bool put = (flags & DISPATCH_PROPERTYPUT) != 0 && params && params->cArgs == 1;
    HRESULT hr = DISP_E_MEMBERNOTFOUND;
    if (id == kDispidDocument && get) {
      r->vt = VT_DISPATCH;
      hr = get_Document(&r->pdispVal);
    } else if (id == kDispidLocationUrl && get) {
      r->vt = VT_BSTR;
      hr = get_LocationURL(&r->bstrVal);
    } else if (id == kDispidVisible && get) {
      r->vt = VT_BOOL;
      r->boolVal = visible_ ? VARIANT_TRUE : VARIANT_FALSE;
      hr = S_OK;
    } else if (id == kDispidVisible && put) {
      VARIANT b;
      platform::VariantInit(&b);
      hr = platform::VariantChangeType(&b, &params->rgvarg[0], 0, VT_BOOL);
      if (SUCCEEDED(hr)) visible_ = b.boolVal != VARIANT_FALSE;
    } else if (id == DISPID_READYSTATE && get) {
      READYSTATE state = READYSTATE_UNINITIALIZED;
      hr = get_ReadyState(&state);
      r->vt = VT_I4;
      r->lVal = state;
    }
    if (!result) platform::VariantClear(&scratch);
    return hr;
  }
  HRESULT ExecWB(OLECMDID command, OLECMDEXECOPT, VARIANT*, VARIANT*) override {
    if (!browser_) return E_FAIL;
    switch (command) {
      case OLECMDID_PRINT:
        return browser_->events.hostCommand ? browser_->events.hostCommand(IDM_PRINT) : OLECMDERR_E_DISABLED;
      case OLECMDID_REFRESH: return browser_->Refresh();
      case OLECMDID_STOP: return S_OK;
    }
    return OLECMDERR_E_NOTSUPPORTED;
  }

 private:
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IWebBrowser2 || riid == IID_IWebBrowserApp)
      return static_cast<IWebBrowser2*>(this);
    return nullptr;
  }
  static constexpr DISPID kDispidDocument = 203;
  static constexpr DISPID kDispidLocationUrl = 211;
  static constexpr DISPID kDispidVisible = 402;
  HtmlBrowser* browser_;
  bool visible_ = true;
};

}  // namespace

// Frames: each FRAME and IFRAME of a page shows the page its "src" names, read by the
// same scheme rules as a navigation (web addresses are never read), nested at most
// kMaxFrameDepth deep and kMaxFrames in all per load. A frame's scripts run when its page
// would be trusted on its own and the page that holds it is trusted too.
constexpr int kMaxFrameDepth = 3;
constexpr int kMaxFrames = 32;

struct HtmlBrowser::State final : DocumentHost, MutationObserver {
  explicit State(HtmlBrowser& b) : owner(b), web(new WebBrowserObject(&b)) { web->AddRef(); }
  ~State() override {
    web->Forget();
    web->Release();
  }
  IWebBrowser2* WebBrowser() override { return web; }
  HRESULT LoadInPlace(html::Document& doc, std::string_view bytes) override;
  void ScreenOrigin(int& x, int& y) override {
    x = y = 0;
    if (owner.events.screenOrigin) owner.events.screenOrigin(x, y);
  }
  // Reads the page at `url` by the scheme rules; trusted: its scripts may run. An XML page
  // whose xml-stylesheet instruction names an XSLT comes back as the transform's result,
  // the stylesheet read by the same rules (and trusted only when both are) and run as
  // stylesheets of outside content are (no files, no documents, no network).
  HRESULT Read(const std::u16string& url, std::string& bytes, bool& trusted);
  HRESULT ReadSource(const std::u16string& url, std::string& bytes, bool& trusted);
  // Makes `doc` the browser's document (or none).
  void Attach(IHTMLDocument2* doc);
  void Unload();
  // The steps after the markup is in place: host info, scripts, notifications, events.
  HRESULT Complete(bool navigated);
  void LoadFrames(html::Document& doc, const std::u16string& base, bool trusted, int depth);
  // url: the address to show instead of the element's "src".
  void LoadFrame(FrameSlot& slot, const std::u16string& base, bool trusted, int depth,
                 const std::u16string* url = nullptr);
  void UnloadFrames(html::Document& doc);
  void UnloadFrame(FrameSlot& slot);
  // A layout of `doc` for a view of the size given, or null without a factory. Its pictures
  // resolve against `address` (a frame's page), else against the shown page's address.
  std::unique_ptr<DocumentLayout> LayOut(html::Document& doc, int width, int height,
                                         std::optional<std::u16string> address = std::nullopt);
  // The size a frame's page is laid out at: the frame element's client box in the page
  // that holds it (300 x 150 when that page has no layout, or gives the frame no box).
  static void FrameSize(html::Document& holder, Element& frame, int& width, int& height);
  // The frames of `doc` take their elements' new sizes, their frames too.
  static void ResizeFrames(html::Document& doc);
  // A frame's "src" changed on the shown page: it loads again.
  void OnMutation(const Mutation& m) override;
  html::Document* TopDocument() const {
    Node* n = document ? NodeFromInterface(document.get()) : nullptr;
    return n ? &n->OwnerDocument() : nullptr;
  }
  ComPtr<IDispatch> ExternalFor(bool trusted);
  // The frames' engines (of `doc` and their frames) take the external object anew.
  void SetFrameExternals(html::Document& doc);
  // A click that no handler cancelled: the nearest link with an address queues its
  // navigation (script addresses and in-page anchors do nothing).
  // `frame`: the page of a frame the click came from (null: the shown page).
  void OnDefaultAction(html::Document* frame, Node& target, std::u16string_view name);
  // The frame of the shown page whose page is `frame`, or null.
  FrameSlot* SlotOf(const html::Document* frame);
  // A link of a frame's page: the owner hears BeforeNavigate2; then the frame loads it
  // (web addresses to the desktop, "clv:" never).
  void NavigateFrame(FrameSlot& slot, const std::u16string& url);
  struct Pending {
    std::u16string url;
    std::u16string target;
    const html::Document* frame = nullptr;
  };
  std::optional<Pending> pending;
  int framesLoaded = 0;

  HtmlBrowser& owner;
  WebBrowserObject* web;  // one reference
  bool streamTrusted = false;
  ComPtr<IHTMLDocument2> document;
  std::u16string url;
  bool trusted = false;
  std::unique_ptr<script::ScriptEngine> engine;
  ComPtr<IDispatch> external;
  std::vector<std::u16string> history;
  size_t position = 0;  // index of the current page in history (when not empty)
  struct Folder {
    std::filesystem::path path;
    bool trusted;
  };
  std::vector<Folder> folders;
  bool closing = false;
  ComPtr<IDocHostUIHandler> hostHandler;
  DWORD hostFlags = 0;
  LayoutFactory layoutFactory;
  int viewWidth = 800, viewHeight = 600;
  std::unique_ptr<DocumentLayout> layout;  // of the shown page
};

namespace {
KeyModifiers g_modifiers;

ComPtr<IDocHostUIHandler> HandlerFor(IHTMLDocument2* doc, const ComPtr<IDocHostUIHandler>& fallback) {
  if (doc)
    if (IDocHostUIHandler* h = UIHandlerOf(doc)) return ComPtr<IDocHostUIHandler>::Adopt(h);
  return fallback;
}

bool EditableFocus(IHTMLDocument2* doc) {
  if (!doc) return false;
  BSTR mode = nullptr;
  doc->get_designMode(&mode);
  bool design = mode && platform::EqualsNoCaseAscii(std::u16string_view(mode, platform::SysStringLen(mode)), u"on");
  platform::SysFreeString(mode);
  if (design) return true;
  IHTMLElement* active = nullptr;
  if (doc->get_activeElement(&active) != S_OK || !active) return false;
  ComPtr<IHTMLElement> a = ComPtr<IHTMLElement>::Adopt(active);
  void* p = nullptr;
  for (const IID* iid : {&IID_IHTMLInputTextElement, &IID_IHTMLTextAreaElement})
    if (a->QueryInterface(*iid, &p) == S_OK) {
      static_cast<IUnknown*>(static_cast<IDispatch*>(p))->Release();
      return true;
    }
  if (a->QueryInterface(IID_IHTMLElement3, &p) == S_OK) {
    ComPtr<IHTMLElement3> e3 = ComPtr<IHTMLElement3>::Adopt(static_cast<IHTMLElement3*>(p));
    VARIANT_BOOL editable = VARIANT_FALSE;
    e3->get_isContentEditable(&editable);
    return editable != VARIANT_FALSE;
  }
  return false;
}
}  // namespace

KeyModifiers CurrentKeyModifiers() { return g_modifiers; }

void HtmlBrowser::SetHostHandler(IDocHostUIHandler* handler) { s_->hostHandler = handler; }
DWORD HtmlBrowser::HostFlags() const { return s_->hostFlags; }

bool HtmlBrowser::ContextMenu(POINT at) {
  ComPtr<IDocHostUIHandler> h = HandlerFor(s_->document.get(), s_->hostHandler);
  return h && h->ShowContextMenu(CONTEXT_MENU_DEFAULT, &at, nullptr, nullptr) == S_OK;
}

namespace {
constexpr WPARAM kBack = 0x08, kReturn = 0x0D, kLeft = 0x25, kRight = 0x27, kF5 = 0x74;

// The command of CGID_MSHTML that the handler is told a key stands for (0: none).
DWORD AcceleratorCommand(const MSG& msg, bool ctrl, bool alt) {
  if (ctrl && !alt) {
    switch (msg.wParam) {
      case 'C': return IDM_COPY;
      case 'X': return IDM_CUT;
      case 'V': return IDM_PASTE;
      case 'F': return IDM_FIND;
    }
  } else if (alt && msg.wParam == kReturn) {
    return IDM_PROPERTIES;
  }
  return 0;
}
}  // namespace

bool HtmlBrowser::Key(const MSG& msg, bool ctrl, bool alt) {
  return !HostWithholdsKey(msg, ctrl, alt) && BrowserKey(msg, ctrl, alt);
}

bool HtmlBrowser::HostWithholdsKey(const MSG& msg, bool ctrl, bool alt) {
  DWORD command = AcceleratorCommand(msg, ctrl, alt);
  ComPtr<IDocHostUIHandler> h = HandlerFor(s_->document.get(), s_->hostHandler);
  if (!h) return false;
  KeyModifiers previous = g_modifiers;
  g_modifiers = {ctrl, alt};
  HRESULT hr = h->TranslateAccelerator(&msg, command ? &CGID_MSHTML : nullptr, command);
  g_modifiers = previous;
  return hr == S_OK;
}

bool HtmlBrowser::BrowserKey(const MSG& msg, bool ctrl, bool alt) {
  bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  DWORD command = AcceleratorCommand(msg, ctrl, alt);
  if (!down) return false;
  if (msg.wParam == kBack && !ctrl && !alt) return !EditableFocus(s_->document.get()) && GoBack() == S_OK;
  if (msg.wParam == kF5) return Refresh() == S_OK;
  if (alt && msg.wParam == kLeft) return GoBack() == S_OK;
  if (alt && msg.wParam == kRight) return GoForward() == S_OK;
  // The browser's own commands of the keys let through: the clipboard and the formats
  // act on the page; find, print and properties are the host's.
  DWORD own = command;
  if (ctrl && !alt) {
    switch (msg.wParam) {
      case 'P': own = IDM_PRINT; break;
      case 'B': own = IDM_BOLD; break;
      case 'I': own = IDM_ITALIC; break;
      case 'U': own = IDM_UNDERLINE; break;
    }
  }
  if (own == IDM_FIND || own == IDM_PRINT) {
    if (events.hostCommand) events.hostCommand(own);
    return true;
  }
  if (own && own != IDM_PROPERTIES && s_->document) {
    void* p = nullptr;
    if (s_->document->QueryInterface(IID_IOleCommandTarget, &p) == S_OK && p) {
      ComPtr<IOleCommandTarget> target = ComPtr<IOleCommandTarget>::Adopt(static_cast<IOleCommandTarget*>(p));
      target->Exec(&CGID_MSHTML, own, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr);
    }
  }
  return own != 0 || (ctrl && msg.wParam == 'N');
}

HtmlBrowser::HtmlBrowser() : s_(std::make_unique<State>(*this)) {
  resourceReader = ReadModuleResource;
  desktopOpener = [](const std::u16string& url) { platform::LaunchDetached({"xdg-open", platform::ToUtf8(url)}); };
}

EditController& HtmlBrowser::Input() {
  if (!input_) input_ = std::make_unique<EditController>(*this);
  return *input_;
}

namespace {
// A page that goes tells its window's listeners, the host's own included: a page without
// scripts has no engine to tell them, and the host's listeners hold the elements they
// listen on until they hear it.
void FireUnload(script::ScriptEngine* engine, html::Document* page) {
  if (engine) return engine->FireWindowEvent(u"onunload");
  if (!page) return;
  EventInfo unload;
  unload.type = u"onunload";
  DispatchWindowEvent(*page, unload);
}
}  // namespace

HtmlBrowser::~HtmlBrowser() {
  input_.reset();
  s_->Unload();
  s_->Attach(nullptr);
}

void HtmlBrowser::State::Unload() {
  html::Document* top = TopDocument();
  if (top) UnloadFrames(*top);
  FireUnload(engine.get(), top);
  engine.reset();
  if (top) html::ReleaseEditing(*top);
}

void HtmlBrowser::State::UnloadFrames(html::Document& doc) {
  auto frames = std::move(FrameSlots(doc));
  FrameSlots(doc).clear();
  for (FrameSlot& f : frames) UnloadFrame(f);
}

void HtmlBrowser::State::UnloadFrame(FrameSlot& f) {
  Node* page = f.page ? NodeFromInterface(f.page.get()) : nullptr;
  if (page) {
    UnloadFrames(page->OwnerDocument());
    SetDocumentHost(page->OwnerDocument(), nullptr);  // the page may outlive the browser
    detail::BindingOf(page->OwnerDocument()).defaultAction = nullptr;
  }
  FireUnload(f.engine.get(), page ? &page->OwnerDocument() : nullptr);
  f.engine.reset();
  f.layout.reset();
  if (page) html::ReleaseEditing(page->OwnerDocument());
  f.page = nullptr;
}

std::unique_ptr<DocumentLayout> HtmlBrowser::State::LayOut(html::Document& doc, int width, int height,
                                                           std::optional<std::u16string> address) {
  if (!layoutFactory) return nullptr;
  auto read = [this, address = std::move(address)](std::u16string_view src, std::u16string_view base,
                                                   std::string& bytes) {
    std::u16string page = address ? *address : url;
    if (!base.empty()) page = Resolve(page, std::u16string(base));
    std::u16string at = Resolve(page, std::u16string(src));
    if (platform::EqualsNoCaseAscii(SchemeOf(at), u"about")) return false;
    bool own = false;
    bytes.clear();
    return SUCCEEDED(ReadSource(at, bytes, own));
  };
  std::unique_ptr<DocumentLayout> made = layoutFactory(doc, width, height, std::move(read));
  if (made) made->AttachTo(doc);
  return made;
}

void HtmlBrowser::State::FrameSize(html::Document& holder, Element& frame, int& width, int& height) {
  width = 300;
  height = 150;
  LayoutRect box;
  if (ILayoutProvider* p = LayoutProviderOf(holder); p && p->ClientBox(frame, box) && box.width > 0 && box.height > 0) {
    width = int(box.width);
    height = int(box.height);
  }
}

void HtmlBrowser::State::ResizeFrames(html::Document& doc) {
  for (FrameSlot& f : FrameSlots(doc)) {
    Node* page = f.page ? NodeFromInterface(f.page.get()) : nullptr;
    if (!page || !f.layout) continue;
    int w = 0, h = 0;
    FrameSize(doc, *f.element, w, h);
    f.layout->SetViewSize(w, h);
    ResizeFrames(page->OwnerDocument());
  }
}

ComPtr<IDispatch> HtmlBrowser::State::ExternalFor(bool trusted) {
  ComPtr<IDispatch> ext = external;
  IDispatch* e = nullptr;
  if (!ext && trusted && hostHandler && hostHandler->GetExternal(&e) == S_OK && e) ext = ComPtr<IDispatch>::Adopt(e);
  return ext;
}

void HtmlBrowser::State::LoadFrames(html::Document& doc, const std::u16string& base, bool trusted, int depth) {
  if (depth >= kMaxFrameDepth) return;
  std::vector<Element*> elements;
  ForEachDescendant(doc, [&](const Node& n) {
    if (!n.IsElement()) return;
    auto& e = const_cast<Element&>(static_cast<const Element&>(n));
    if (platform::EqualsNoCaseAscii(e.TagName(), u"IFRAME") || platform::EqualsNoCaseAscii(e.TagName(), u"FRAME"))
      elements.push_back(&e);
  });
  auto& frames = FrameSlots(doc);
  for (Element* e : elements) {
    if (framesLoaded >= kMaxFrames) break;
    ++framesLoaded;
    frames.push_back(FrameSlot{Ref<Element>(e), {}, {}, {}, {}});
  }
  // Index by index: a frame's scripts may change the page that holds it.
  for (size_t i = 0; i < FrameSlots(doc).size(); ++i) LoadFrame(FrameSlots(doc)[i], base, trusted, depth);
}

void HtmlBrowser::State::LoadFrame(FrameSlot& slot, const std::u16string& base, bool trusted, int depth,
                                   const std::u16string* given) {
  const std::u16string* src = given ? given : slot.element->GetAttribute(u"src");
  std::u16string url = src && !src->empty() ? Resolve(base, *src) : std::u16string(u"about:blank");
  std::string bytes;
  bool own = false;
  if (FAILED(Read(url, bytes, own))) {
    bytes.clear();  // a frame that cannot be read stays blank
    own = false;
  }
  std::string_view text = bytes;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  IHTMLDocument2* raw = nullptr;
  if (FAILED(LoadDocument(text, &raw))) return;
  slot.url = url;
  slot.page = ComPtr<IHTMLDocument2>::Adopt(raw);
  html::Document& page = NodeFromInterface(raw)->OwnerDocument();
  SetDocumentHost(page, this);  // its IServiceProvider gives this browser
  if (layoutFactory) {
    int w = 0, h = 0;
    FrameSize(slot.element->OwnerDocument(), *slot.element, w, h);
    slot.layout = LayOut(page, w, h, url);
  }
  html::Document* pageDoc = &page;
  detail::BindingOf(page).defaultAction = [this, pageDoc](Node& target, std::u16string_view name) {
    OnDefaultAction(pageDoc, target, name);
  };
  bool runs = trusted && own;
  if (runs) {
    slot.engine = std::make_unique<script::ScriptEngine>(raw);
    slot.engine->SetExternal(ExternalFor(true).get());
    slot.engine->RunPageScripts();
  }
  ComPtr<IHTMLDocument2> keep = slot.page;  // the slot may move while the frame's frames load
  script::ScriptEngine* frameEngine = slot.engine.get();
  LoadFrames(page, url, runs, depth + 1);
  if (frameEngine) frameEngine->FireWindowEvent(u"onload");
}

void HtmlBrowser::State::OnDefaultAction(html::Document* frame, Node& target, std::u16string_view name) {
  if (name != u"onclick") return;
  if (target.OwnerDocument().DesignMode()) return;  // links of a page being edited stay put
  for (Node* n = &target; n; n = n->Parent()) {
    if (!n->IsElement()) continue;
    auto& e = static_cast<Element&>(*n);
    if (!platform::EqualsNoCaseAscii(e.TagName(), u"A")) continue;
    const std::u16string* href = e.GetAttribute(u"href");
    if (!href || href->empty() || (*href)[0] == u'#' || SchemeOf(*href) == u"javascript") return;
    const std::u16string* to = e.GetAttribute(u"target");
    FrameSlot* slot = frame ? SlotOf(frame) : nullptr;
    if (frame && !slot) return;  // a frame of a frame: its links stay where they are
    pending = Pending{Resolve(slot ? slot->url : url, *href), to ? *to : std::u16string(), frame};
    if (owner.events.navigationQueued) owner.events.navigationQueued();
    return;
  }
}

FrameSlot* HtmlBrowser::State::SlotOf(const html::Document* frame) {
  html::Document* top = TopDocument();
  if (!top || !frame) return nullptr;
  for (FrameSlot& f : FrameSlots(*top))
    if (Node* page = f.page ? NodeFromInterface(f.page.get()) : nullptr; page && &page->OwnerDocument() == frame)
      return &f;
  return nullptr;
}

void HtmlBrowser::State::NavigateFrame(FrameSlot& slot, const std::u16string& to) {
  bool cancel = false;
  if (owner.events.beforeNavigate2) owner.events.beforeNavigate2(to, cancel);
  if (cancel) return;
  std::u16string scheme = SchemeOf(to);
  if (scheme == u"clv") return;
  if (scheme == u"http" || scheme == u"https" || scheme == u"mailto") {
    if (owner.desktopOpener) owner.desktopOpener(to);
    return;
  }
  UnloadFrame(slot);  // the slot stays in its place: only the page of the holder lists it
  framesLoaded = 0;
  LoadFrame(slot, url, trusted, 0, &to);
}

bool HtmlBrowser::RunPendingNavigation() {
  if (!s_->pending) return false;
  State::Pending p = std::move(*s_->pending);
  s_->pending.reset();
  bool inFrame = p.frame && (p.target.empty() || platform::EqualsNoCaseAscii(p.target, u"_self"));
  if (!inFrame) {
    Navigate(p.url, 0, p.target);
  } else if (FrameSlot* slot = s_->SlotOf(p.frame)) {
    s_->NavigateFrame(*slot, p.url);
  }
  return true;
}

bool HtmlBrowser::Click(IHTMLElement* element) {
  Node* node = NodeFromInterface(element);
  if (!node) return false;
  Ref<Node> keep(node);
  EventInfo info;
  info.type = u"onclick";
  info.button = 1;
  bool proceed = DispatchEvent(*node, info);
  RunPendingNavigation();
  return proceed;
}

void HtmlBrowser::Focus(IHTMLElement* element) {
  if (auto* focused = As<Element>(NodeFromInterface(element))) Input().SetFocus(focused);
}

void HtmlBrowser::State::OnMutation(const Mutation& m) {
  if (m.kind != Mutation::Attribute || !platform::EqualsNoCaseAscii(m.name, u"src") || !m.target->IsElement()) return;
  html::Document* top = TopDocument();
  if (!top) return;
  for (FrameSlot& f : FrameSlots(*top))
    if (f.element.get() == m.target) {
      UnloadFrame(f);
      framesLoaded = 0;
      LoadFrame(f, url, trusted, 0);
      return;
    }
}

void HtmlBrowser::State::Attach(IHTMLDocument2* doc) {
  layout.reset();
  if (html::Document* old = TopDocument()) {
    old->RemoveObserver(this);
    detail::BindingOf(*old).defaultAction = nullptr;
    SetDocumentHost(*old, nullptr);
    SetHostCommandHandler(*old, nullptr);
  }
  document = doc;
  // The input forgets the gestures of the page that goes (and lets go of it).
  if (owner.input_) owner.input_->PageChanged();
  Node* node = doc ? NodeFromInterface(doc) : nullptr;
  if (!node) return;
  html::Document& d = node->OwnerDocument();
  d.AddObserver(this);
  detail::BindingOf(d).defaultAction = [this](Node& target, std::u16string_view name) {
    OnDefaultAction(nullptr, target, name);
  };
  SetDocumentHost(d, this);
  SetHostCommandHandler(d, [this](DWORD id, VARIANT*, VARIANT*) {
    return owner.events.hostCommand ? owner.events.hostCommand(id) : OLECMDERR_E_DISABLED;
  });
  layout = LayOut(d, viewWidth, viewHeight);
}

HRESULT HtmlBrowser::State::LoadInPlace(html::Document& doc, std::string_view bytes) {
  Node* current = document ? NodeFromInterface(document.get()) : nullptr;
  if (!current || &current->OwnerDocument() != &doc) {  // no longer this browser's page
    ReplaceContent(doc, bytes);
    NotifyReadyState(doc);
    return S_OK;
  }
  Unload();
  layout.reset();  // the new content is mirrored afresh
  ReplaceContent(doc, bytes);
  layout = LayOut(doc, viewWidth, viewHeight);
  trusted = streamTrusted;
  return Complete(false);
}

HRESULT HtmlBrowser::State::Complete(bool navigated) {
  ComPtr<IHTMLDocument2> doc = document;
  if (hostHandler) {
    DOCHOSTUIINFO info{20, 0, 0, nullptr, nullptr};
    if (hostHandler->GetHostInfo(&info) == S_OK) hostFlags = info.dwFlags;
  }
  ComPtr<IDispatch> ext = ExternalFor(trusted);
  if (trusted) {
    engine = std::make_unique<script::ScriptEngine>(doc.get());
    engine->SetExternal(ext.get());
    engine->SetCloseHandler([this] {
      if (owner.events.windowClosing) owner.events.windowClosing();
    });
    engine->SetTimerHandler([this] {
      if (owner.events.timerSet) owner.events.timerSet();
    });
  }
  // The host hears of the navigation before the page's scripts run (it may hand them
  // their external object then), and of the whole document after "onload".
  if (navigated && owner.events.navigateComplete2) owner.events.navigateComplete2(url);
  if (document.get() != doc.get()) return S_OK;  // the host went on elsewhere
  // The frames load first, so that the page's scripts find them.
  if (Node* node = NodeFromInterface(doc.get())) {
    framesLoaded = 0;
    LoadFrames(node->OwnerDocument(), url, trusted, 0);
  }
  if (engine) engine->RunPageScripts();
  if (engine) engine->FireWindowEvent(u"onload");
  if (Node* node = NodeFromInterface(doc.get())) NotifyReadyState(node->OwnerDocument());
  if (owner.events.documentComplete) owner.events.documentComplete(url);
  return S_OK;
}

void HtmlBrowser::Close() {
  s_->Unload();
  s_->Attach(nullptr);
  s_->url.clear();
  s_->trusted = false;
}

void HtmlBrowser::SetStreamTrust(bool trusted) { s_->streamTrusted = trusted; }
void HtmlBrowser::SetLayoutFactory(LayoutFactory factory) { s_->layoutFactory = std::move(factory); }

void HtmlBrowser::SetViewSize(int width, int height) {
  s_->viewWidth = std::max(width, 0);
  s_->viewHeight = std::max(height, 0);
  if (!s_->layout) return;
  s_->layout->SetViewSize(s_->viewWidth, s_->viewHeight);
  if (html::Document* top = s_->TopDocument()) State::ResizeFrames(*top);
}
IWebBrowser2* HtmlBrowser::WebBrowser() const { return s_->web; }

void HtmlBrowser::AllowFolder(const std::string& folder, bool trusted) {
  std::error_code ec;
  auto p = std::filesystem::weakly_canonical(folder, ec);
  if (!ec && !p.empty()) s_->folders.push_back({p, trusted});
}

// Every engine of the page and its frames lets the old object go with its proxies, so that
// its owner may destroy it right after.
void HtmlBrowser::SetExternal(IDispatch* external) {
  s_->external = external;
  if (s_->engine) s_->engine->SetExternal(external);
  if (html::Document* top = s_->TopDocument()) s_->SetFrameExternals(*top);
}

void HtmlBrowser::State::SetFrameExternals(html::Document& doc) {
  for (FrameSlot& f : FrameSlots(doc)) {
    if (f.engine) f.engine->SetExternal(ExternalFor(true).get());
    if (Node* page = f.page ? NodeFromInterface(f.page.get()) : nullptr) SetFrameExternals(page->OwnerDocument());
  }
}

IHTMLDocument2* HtmlBrowser::Document() const { return s_->document.get(); }
const std::u16string& HtmlBrowser::LocationURL() const { return s_->url; }
bool HtmlBrowser::Trusted() const { return s_->trusted; }
script::ScriptEngine* HtmlBrowser::Script() const { return s_->engine.get(); }

HRESULT HtmlBrowser::Load(std::string_view bytes, const std::u16string& url, bool trusted) {
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  s_->Unload();
  IHTMLDocument2* raw = nullptr;
  HRESULT hr = LoadDocument(bytes, &raw);
  if (FAILED(hr)) return hr;
  s_->Attach(ComPtr<IHTMLDocument2>::Adopt(raw).get());
  s_->url = url;
  s_->trusted = trusted;
  return s_->Complete(true);
}

HRESULT HtmlBrowser::Navigate(const std::u16string& url, long flags, std::u16string_view target) {
  if (!platform::EqualsNoCaseAscii(target, u"_blank")) return Navigate(url, flags);
  bool cancel = false;
  IDispatch* other = nullptr;
  if (events.newWindow2) events.newWindow2(&other, cancel);
  ComPtr<IDispatch> given = ComPtr<IDispatch>::Adopt(other);
  if (cancel) return S_OK;
  if (given) {
    void* p = nullptr;
    if (given->QueryInterface(IID_IWebBrowser2, &p) != S_OK || !p) return E_NOINTERFACE;
    ComPtr<IWebBrowser2> b = ComPtr<IWebBrowser2>::Adopt(static_cast<IWebBrowser2*>(p));
    BSTR u = platform::SysAllocStringLen(url.data(), UINT(url.size()));
    VARIANT f;
    platform::VariantInit(&f);
    f.vt = VT_I4;
    f.lVal = LONG(flags);
    HRESULT hr = b->Navigate(u, &f, nullptr, nullptr, nullptr);
    platform::SysFreeString(u);
    return hr;
  }
  return Navigate(url, flags);
}

HRESULT HtmlBrowser::State::Read(const std::u16string& url, std::string& bytes, bool& trusted) {
  HRESULT hr = ReadSource(url, bytes, trusted);
  if (FAILED(hr)) return hr;
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  std::string href = StylesheetOf(bytes);
  if (href.empty()) return hr;
  std::string sheet;
  bool sheetTrusted = false;
  hr = ReadSource(Resolve(url, platform::FromUtf8(href)), sheet, sheetTrusted);
  if (FAILED(hr)) return hr;
  if (sheet.compare(0, 3, "\xEF\xBB\xBF") == 0) sheet.erase(0, 3);
  std::string shown = DoRestrictedXSLT(sheet.c_str(), bytes.c_str());
  if (shown.empty()) return E_FAIL;
  bytes = std::move(shown);
  trusted = trusted && sheetTrusted;
  return S_OK;
}

HRESULT HtmlBrowser::State::ReadSource(const std::u16string& url, std::string& bytes, bool& trusted) {
  std::u16string scheme = SchemeOf(url);
  HRESULT hr = S_OK;
  trusted = false;
  if (platform::EqualsNoCaseAscii(url, u"about:blank")) {
    trusted = true;
  } else if (scheme == u"res") {
    trusted = true;
    if (!owner.resourceReader || !owner.resourceReader(AfterScheme(url), bytes)) hr = INET_E_RESOURCE_NOT_FOUND;
  } else if (scheme == u"file" || (scheme.empty() && !url.empty() && url[0] == u'/')) {
    // A path names a file as a "file:" address does.
    std::u16string_view file = url;
    if (!scheme.empty()) file = file.substr(5 + (url.compare(5, 2, u"//") == 0 ? 2 : 0));
    std::error_code ec;
    std::filesystem::path path = std::filesystem::weakly_canonical(std::filesystem::path(platform::ToUtf8(file)), ec);
    const Folder* inside = nullptr;
    if (!ec)
      for (const auto& f : folders) {
        auto rel = path.lexically_relative(f.path);
        if (!rel.empty() && *rel.begin() != "..") {
          inside = &f;
          break;
        }
      }
    if (!inside) {
      hr = E_ACCESSDENIED;
    } else {
      trusted = inside->trusted;
      const platform::FileRead read = platform::ReadFileCapped(path.string(), HtmlBrowser::kMaxPageBytes, bytes);
      if (read == platform::FileRead::kTooLarge)
        hr = E_OUTOFMEMORY;
      else if (read != platform::FileRead::kRead)
        hr = INET_E_RESOURCE_NOT_FOUND;
    }
  } else if (scheme == u"http" || scheme == u"https" || scheme == u"mailto" || scheme == u"clv") {
    hr = E_ACCESSDENIED;  // never read: web addresses go to the desktop, "clv:" to the owner
  } else if (!scheme.empty()) {
    hr = ReadProtocol(scheme, url, bytes);  // "zid" and others registered: never trusted
  } else {
    hr = INET_E_INVALID_URL;
  }
  return hr;
}

HRESULT HtmlBrowser::Navigate(const std::u16string& url, long flags) {
  bool cancel = false;
  if (events.beforeNavigate2) events.beforeNavigate2(url, cancel);
  if (cancel) return S_OK;
  std::u16string scheme = SchemeOf(url);
  if (scheme == u"clv") return S_OK;  // never loaded: the owner acted on it above
  if (scheme == u"http" || scheme == u"https" || scheme == u"mailto") {
    if (desktopOpener) desktopOpener(url);
    return S_OK;
  }
  if (events.fileDownload) {
    bool stop = false;
    events.fileDownload(true, stop);
    if (stop) return S_OK;
  }
  std::string bytes;
  bool trusted = false;
  HRESULT hr = s_->Read(url, bytes, trusted);
  if (FAILED(hr)) {
    bool stop = false;
    if (events.navigateError) events.navigateError(url, hr, stop);
    if (!stop) Load(ErrorPage(url, hr), url, /*trusted=*/false);
    return hr;
  }
  if (!(flags & navNoHistory)) {
    if (!s_->history.empty()) s_->history.resize(s_->position + 1);
    s_->history.push_back(url);
    s_->position = s_->history.size() - 1;
    if (events.commandStateChange) {
      events.commandStateChange(CSC_NAVIGATEBACK, s_->position > 0);
      events.commandStateChange(CSC_NAVIGATEFORWARD, false);
    }
  }
  return Load(bytes, url, trusted);
}

HRESULT HtmlBrowser::GoBack() {
  if (s_->history.empty() || s_->position == 0) return E_FAIL;
  --s_->position;
  HRESULT hr = Navigate(s_->history[s_->position], navNoHistory);
  if (events.commandStateChange) {
    events.commandStateChange(CSC_NAVIGATEBACK, s_->position > 0);
    events.commandStateChange(CSC_NAVIGATEFORWARD, true);
  }
  return hr;
}

HRESULT HtmlBrowser::GoForward() {
  if (s_->history.empty() || s_->position + 1 >= s_->history.size()) return E_FAIL;
  ++s_->position;
  HRESULT hr = Navigate(s_->history[s_->position], navNoHistory);
  if (events.commandStateChange) {
    events.commandStateChange(CSC_NAVIGATEBACK, true);
    events.commandStateChange(CSC_NAVIGATEFORWARD, s_->position + 1 < s_->history.size());
  }
  return hr;
}

HRESULT HtmlBrowser::Refresh() {
  if (s_->url.empty()) return S_OK;
  std::u16string url = s_->url;
  return Navigate(url, navNoHistory);
}

}  // namespace html::browser
