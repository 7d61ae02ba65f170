#include "platform/html/browser/DocHost.h"

#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/ComSupport.h"

namespace html {

namespace {

constexpr IID IID_EngineCustomDoc{0x4B6F2A10, 0x7C3D, 0x4E52, {0x9A, 0x61, 0x2E, 0x8D, 0x15, 0x47, 0xB0, 0x3C}};

class CustomDoc final : public ICustomDoc {
 public:
  explicit CustomDoc(Node& document) : node_(document) {}
  HRESULT QueryInterface(REFIID riid, void** object) override { return QueryNode(node_, riid, object); }
  ULONG AddRef() override { return node_.AddRef(); }
  ULONG Release() override { return node_.Release(); }
  HRESULT SetUIHandler(IDocHostUIHandler* handler) override {
    handler_ = handler;
    return S_OK;
  }
  platform::ComPtr<IDocHostUIHandler> handler_;

 private:
  Node& node_;
};

struct BrowserState final : NodeExtension {
  explicit BrowserState(Node& document) : customDoc(document) {}
  CustomDoc customDoc;
};

BrowserState& StateOf(Node& document) {
  auto& slot = detail::BindingOf(document).browser;
  if (!slot) slot = std::make_unique<BrowserState>(document);
  return static_cast<BrowserState&>(*slot);
}

}  // namespace

namespace detail {

HRESULT QueryBrowserInterface(Node& node, REFIID riid, void** object) {
  if (node.Type() != NodeType::Document || (riid != IID_ICustomDoc && riid != IID_EngineCustomDoc))
    return E_NOINTERFACE;
  CustomDoc& c = StateOf(node).customDoc;
  c.AddRef();
  *object = static_cast<ICustomDoc*>(&c);
  return S_OK;
}

}  // namespace detail

namespace browser {

IDocHostUIHandler* UIHandlerOf(IUnknown* document) {
  Node* node = NodeFromInterface(document);
  if (!node || node->Type() != NodeType::Document) return nullptr;
  IDocHostUIHandler* h = StateOf(*node).customDoc.handler_.get();
  if (h) h->AddRef();
  return h;
}

}  // namespace browser
}  // namespace html
