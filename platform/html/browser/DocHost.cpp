/*
 * Answers the hosting interfaces of an HTML document and keeps the state that ties a document to
 * the browser showing it. QueryBrowserInterface picks a member of the document's BrowserState by
 * interface id; StateOf makes that state on first use and stores it in the document's binding. A
 * stream load enters at PersistStream::Load, which hands the markup to the host's LoadInPlace when
 * there is one, and otherwise runs ReplaceContent and then NotifyReadyState. ReplaceContent first
 * detaches the frames and handlers of the old page, so the sinks hear of the new page only once it
 * is parsed.
 */
#include "platform/html/browser/DocHost.h"

#include <vector>

#include "platform/base/ComActivation.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/DocumentState.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/dom/Serializer.h"
#include "platform/html/mshtml/ComSupport.h"
#include "platform/html/mshtml/EditSupport.h"

namespace html {

namespace {

using platform::ComPtr;

// A second id for the same object: QueryBrowserInterface answers it exactly as it does
// IID_ICustomDoc.
constexpr IID IID_EngineCustomDoc{0x4B6F2A10, 0x7C3D, 0x4E52, {0x9A, 0x61, 0x2E, 0x8D, 0x15, 0x47, 0xB0, 0x3C}};
// The largest page a stream may hold.
constexpr size_t kMaxStreamBytes = 16u << 20;

// Has no reference count of its own: AddRef and Release go to the document node, and
// QueryInterface is answered for the node too. A reference to this interface is therefore a
// reference to the document.
class CustomDoc final : public ICustomDoc {
 public:
  explicit CustomDoc(Node& document) : node_(document) {}
  HRESULT QueryInterface(REFIID riid, void** object) override { return QueryNode(node_, riid, object); }
  ULONG AddRef() override { return node_.AddRef(); }
  ULONG Release() override { return node_.Release(); }
  HRESULT SetUIHandler(IDocHostUIHandler* handler) override {
    // Replaces the handler set before; null leaves the document without one, and UIHandlerOf then
    // returns null.
    handler_ = handler;
    return S_OK;
  }
  ComPtr<IDocHostUIHandler> handler_;

 private:
  Node& node_;
};

// Declared ahead because BrowserState holds the classes below by value and needs their full
// definitions, while some of their methods need StateOf. Those methods are defined after
// BrowserState.
struct BrowserState;
BrowserState& StateOf(Node& document);

class OleObject final : public detail::TearOff<IOleObject> {
 public:
  using TearOff::TearOff;
  HRESULT SetClientSite(IOleClientSite* site) override {
    site_ = site;
    return S_OK;
  }
  HRESULT GetClientSite(IOleClientSite** site) override { return detail::OutInterface(site_.get(), site); }
  ComPtr<IOleClientSite> site_;
};

class OleControl final : public detail::TearOff<IOleControl> {
 public:
  using TearOff::TearOff;
  HRESULT OnAmbientPropertyChange(DISPID) override { return S_OK; }
  HRESULT FreezeEvents(BOOL) override { return S_OK; }
};

class PersistStream final : public detail::TearOff<IPersistStreamInit> {
 public:
  using TearOff::TearOff;
  HRESULT GetClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_HTMLDocument;
    return S_OK;
  }
  // Edits are not tracked here: the answer is "unchanged" whatever was done to the document.
  HRESULT IsDirty() override { return S_FALSE; }
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL) override {
    if (!stream) return E_POINTER;
    Element* root = static_cast<Document&>(node_).DocumentElement();
    // A document without a root element is saved as zero bytes, not reported as an error.
    std::string bytes = root ? platform::ToUtf8(OuterHtml(*root)) : std::string();
    ULONG written = 0;
    HRESULT hr = stream->Write(bytes.data(), ULONG(bytes.size()), &written);
    // A stream may succeed and still take less than it was given: if 60 of 100 bytes were written,
    // the caller gets STG_E_MEDIUMFULL rather than S_OK.
    return FAILED(hr) ? hr : written == bytes.size() ? S_OK : STG_E_MEDIUMFULL;
  }
  // Serializes the whole document just to count its UTF-8 bytes, so the size is exact for the
  // current content but costs as much as building the text for Save.
  HRESULT GetSizeMax(ULONGLONG* size) override {
    if (!size) return E_POINTER;
    Element* root = static_cast<Document&>(node_).DocumentElement();
    *size = root ? platform::ToUtf8(OuterHtml(*root)).size() : 0;
    return S_OK;
  }
  HRESULT InitNew() override { return S_OK; }
};

class NotifyPoint;

class PointContainer final : public detail::TearOff<IConnectionPointContainer> {
 public:
  using TearOff::TearOff;
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;
};

// The document's one connection point: IPropertyNotifySink.
class NotifyPoint final : public detail::TearOff<IConnectionPoint> {
 public:
  using TearOff::TearOff;
  HRESULT GetConnectionInterface(IID* iid) override {
    if (!iid) return E_POINTER;
    *iid = IID_IPropertyNotifySink;
    return S_OK;
  }
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override {
    return QueryNode(node_, IID_IConnectionPointContainer, reinterpret_cast<void**>(container));
  }
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override {
    if (!sink || !cookie) return E_POINTER;
    *cookie = 0;
    void* p = nullptr;
    if (sink->QueryInterface(IID_IPropertyNotifySink, &p) != S_OK || !p) return CONNECT_E_CANNOTCONNECT;
    *cookie = ++lastCookie_;
    // Adopt takes over the reference QueryInterface returned, so none is added here. Cookies count
    // up from 1 and Unadvise does not give them back: after 1 and 2 are handed out and 1 is
    // removed, the next sink gets 3. Zero stays free to mean "not connected".
    sinks_.push_back({*cookie, ComPtr<IPropertyNotifySink>::Adopt(static_cast<IPropertyNotifySink*>(p))});
    return S_OK;
  }
  HRESULT Unadvise(DWORD cookie) override {
    for (auto it = sinks_.begin(); it != sinks_.end(); ++it)
      if (it->cookie == cookie) {
        sinks_.erase(it);
        return S_OK;
      }
    return CONNECT_E_NOCONNECTION;
  }
  // Works on a copy of the list, whose pointers also keep each sink alive during the calls. A sink
  // removed halfway through is still told this time, and one added meanwhile waits for the next
  // change.
  void Notify(DISPID id) {
    auto sinks = sinks_;  // a sink may unadvise while it is told
    for (auto& s : sinks) s.sink->OnChanged(id);
  }

 private:
  struct Advised {
    DWORD cookie;
    ComPtr<IPropertyNotifySink> sink;
  };
  std::vector<Advised> sinks_;
  DWORD lastCookie_ = 0;
};

// One per document, owned by its binding. Each interface member is built with the document node it
// acts for.
struct BrowserState final : NodeExtension {
  explicit BrowserState(Node& document)
      : customDoc(document),
        oleObject(document),
        oleControl(document),
        persist(document),
        container(document),
        point(document) {}
  CustomDoc customDoc;
  OleObject oleObject;
  OleControl oleControl;
  PersistStream persist;
  PointContainer container;
  NotifyPoint point;
  // Not owned: SetDocumentHost sets it, and ForgetFrames clears it for the pages of dropped
  // frames.
  browser::DocumentHost* host = nullptr;
  std::vector<browser::FrameSlot> frames;
};

// Creates the state when the document has none, so merely asking has a cost; callers that only
// want to look test the binding's `browser` slot first. The cast relies on that slot holding
// nothing but a BrowserState.
BrowserState& StateOf(Node& document) {
  auto& slot = detail::BindingOf(document).browser;
  if (!slot) slot = std::make_unique<BrowserState>(document);
  return static_cast<BrowserState&>(*slot);
}

HRESULT PointContainer::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  if (iid != IID_IPropertyNotifySink) return CONNECT_E_NOCONNECTION;
  return detail::OutInterface<IConnectionPoint>(&StateOf(node_).point, point);
}

HRESULT PersistStream::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  std::string bytes;
  // A failed read returns before anything is replaced, so the old page stays whole.
  if (!platform::ReadRest(stream, bytes, kMaxStreamBytes)) return E_FAIL;
  std::string_view text = bytes;
  // The mark is dropped here because LoadInPlace expects UTF-8 without one. A text shorter than
  // three bytes simply does not match.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  auto& doc = static_cast<Document&>(node_);
  // Scripts and sinks run during the load and may drop the last outside reference to the document;
  // this one lasts until the method returns.
  Ref<Node> keep(&doc);
  // The host does its own events and notifications, so the ready state is not announced a second
  // time here.
  if (browser::DocumentHost* host = StateOf(doc).host) return host->LoadInPlace(doc, text);
  browser::ReplaceContent(doc, text);
  browser::NotifyReadyState(doc);
  return S_OK;
}

// Each entry owns a reference through a raw pointer, so it has to be released by hand before the
// list is emptied.
void ReleaseAll(std::vector<detail::Listener>& list) {
  for (auto& l : list) l.handler->Release();
  list.clear();
}

// The parser document is creatable by class id as soon as the library is loaded.
[[maybe_unused]] const bool g_documentClassRegistered = [] {
  platform::RegisterClassCreator(CLSID_HTMLDocument, [](REFIID riid, void** object) {
    IHTMLDocument2* doc = nullptr;
    HRESULT hr = browser::CreateParserDocument(&doc);
    if (FAILED(hr)) return hr;
    hr = doc->QueryInterface(riid, object);
    // Gives back the creation's reference. After a successful query the caller's own keeps the
    // document; after a failed one nothing does, and the document goes.
    doc->Release();
    return hr;
  });
  return true;
}();

}  // namespace

namespace detail {

HRESULT QueryBrowserInterface(Node& node, REFIID riid, void** object) {
  if (node.Type() != NodeType::Document) return E_NOINTERFACE;
  BrowserState* s = nullptr;
  // Looks the state up only when a branch needs it, so a query for an interface not listed here
  // does not create a state for the document.
  auto state = [&]() -> BrowserState& { return s ? *s : *(s = &StateOf(node)); };
  IUnknown* found = nullptr;
  if (riid == IID_ICustomDoc || riid == IID_EngineCustomDoc)
    found = &state().customDoc;
  else if (riid == IID_IOleObject)
    found = &state().oleObject;
  else if (riid == IID_IOleControl)
    found = &state().oleControl;
  else if (riid == IID_IPersistStreamInit)
    found = &state().persist;
  else if (riid == IID_IConnectionPointContainer)
    found = &state().container;
  else if (riid == IID_IViewObject)
    return browser::QueryViewObject(static_cast<Document&>(node), object);
  if (!found) return E_NOINTERFACE;
  found->AddRef();
  *object = found;
  return S_OK;
}

std::vector<std::pair<Element*, Document*>> FramesOf(Node& document) {
  std::vector<std::pair<Element*, Document*>> out;
  // Tests the slot before calling StateOf, so that listing the frames of a document without
  // browser state does not create one. Frames with no page loaded are still listed, with a null
  // document.
  if (document.Type() != NodeType::Document || !BindingOf(document).browser) return out;
  for (auto& f : StateOf(document).frames) {
    Node* page = f.page ? NodeFromInterface(f.page.get()) : nullptr;
    out.emplace_back(f.element.get(), page ? &page->OwnerDocument() : nullptr);
  }
  return out;
}

void ScreenOriginOf(Node& document, int& x, int& y) {
  x = y = 0;
  if (document.Type() != NodeType::Document || !BindingOf(document).browser) return;
  // Without a host the origin stays at the 0, 0 set above.
  if (browser::DocumentHost* host = StateOf(document).host) host->ScreenOrigin(x, y);
}

HRESULT QueryBrowserService(Node& document, REFGUID service, REFIID riid, void** object) {
  if (service != SID_SWebBrowserApp || document.Type() != NodeType::Document) return E_NOINTERFACE;
  browser::DocumentHost* host = StateOf(document).host;
  IWebBrowser2* b = host ? host->WebBrowser() : nullptr;
  if (!b) return E_NOINTERFACE;
  return b->QueryInterface(riid, object);
}

}  // namespace detail

namespace browser {

IDocHostUIHandler* UIHandlerOf(IUnknown* document) {
  Node* node = NodeFromInterface(document);
  if (!node || node->Type() != NodeType::Document) return nullptr;
  IDocHostUIHandler* h = StateOf(*node).customDoc.handler_.get();
  // The reference is the caller's, who must release it.
  if (h) h->AddRef();
  return h;
}

void SetDocumentHost(Document& doc, DocumentHost* host) { StateOf(doc).host = host; }

std::vector<FrameSlot>& FrameSlots(Document& doc) { return StateOf(doc).frames; }

namespace {
// Frames of a page that goes without its browser: they lose their scripts and their host.
void ForgetFrames(Document& doc) {
  // Takes the list out of the state first. The slots, with their pages, engines and layouts, are
  // destroyed when this local goes, after every page in them has been detached.
  auto frames = std::move(StateOf(doc).frames);
  StateOf(doc).frames.clear();
  for (auto& f : frames)
    if (Node* page = f.page ? NodeFromInterface(f.page.get()) : nullptr) {
      // Inner frames go first. If page A shows B and B shows C, C loses its host before B does;
      // A's own host is left alone, since A is only getting new content.
      ForgetFrames(page->OwnerDocument());
      StateOf(page->OwnerDocument()).host = nullptr;
      detail::BindingOf(page->OwnerDocument()).defaultAction = nullptr;
    }
}
}  // namespace

void ReplaceContent(Document& doc, std::string_view bytes) {
  ForgetFrames(doc);
  detail::Binding& b = detail::BindingOf(doc);
  // Everything the old page attached goes before the parse, so nothing attached while parsing is
  // released with it. The active element is cleared before its node can be removed.
  ReleaseAll(b.listeners);
  ReleaseAll(b.Doc().windowListeners);
  for (auto& [name, h] : b.propertyHandlers) h->Release();
  b.propertyHandlers.clear();
  b.Doc().inlineHandler = nullptr;
  b.Doc().activeElement = nullptr;
  ParseInto(doc, bytes);
  // A new page has no history and no selection: the old page's nodes go with them.
  detail::EditOf(doc).Undo().Clear();
  detail::EditOf(doc).ClearSelection();
}

void NotifyReadyState(Document& doc) { StateOf(doc).point.Notify(DISPID_READYSTATE); }

// Parses empty markup; no host is set here, so a later stream load takes the path without a
// browser.
HRESULT CreateParserDocument(IHTMLDocument2** document) { return LoadDocument({}, document); }

}  // namespace browser
}  // namespace html
