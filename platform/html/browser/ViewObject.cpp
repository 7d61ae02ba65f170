// A document drawn into a device context: IViewObject over the layout the browser
// attached to it.
#include <unordered_map>

#include "platform/base/ComObject.h"
#include "platform/html/browser/DocumentState.h"

namespace html::browser {

namespace {

// The layouts attached to documents (user-interface thread only, as layouts are).
std::unordered_map<const Document*, DocumentLayout*>& Attached() {
  static std::unordered_map<const Document*, DocumentLayout*> map;
  return map;
}

class ViewObject final : public platform::ComObject<IViewObject> {
 public:
  explicit ViewObject(Document& doc) : doc_(&doc) {}
  HRESULT Draw(DWORD aspect, LONG, void*, void*, HDC, HDC drawDc, const RECTL* bounds, const RECTL*,
               BOOL (*)(std::uintptr_t), std::uintptr_t) override {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!drawDc || !bounds) return E_INVALIDARG;
    // Looked up at each call and not kept, so a view object obtained earlier draws with whatever
    // layout is attached now, and answers OLE_E_BLANK once that layout is destroyed.
    DocumentLayout* layout = DocumentLayout::Of(*doc_);
    if (!layout) return OLE_E_BLANK;
    return layout->Draw(drawDc, RECT{bounds->left, bounds->top, bounds->right, bounds->bottom});
  }
  HRESULT Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
  HRESULT Unfreeze(DWORD) override { return E_NOTIMPL; }

 private:
  void* Find(REFIID riid) override {
    return riid == IID_IUnknown || riid == IID_IViewObject ? static_cast<IViewObject*>(this) : nullptr;
  }

  // Holds the document for as long as the view object lives, since its address is the key of the
  // lookup in Draw.
  Ref<Document> doc_;
};

}  // namespace

DocumentLayout::~DocumentLayout() {
  if (!attached_) return;
  auto it = Attached().find(attached_);
  // A later AttachTo may have given the document another layout: if A is attached, then B,
  // destroying A finds B in the entry and must leave it. The document's address serves only as a
  // key here and is not dereferenced.
  if (it != Attached().end() && it->second == this) Attached().erase(it);
}

void DocumentLayout::AttachTo(Document& doc) {
  attached_ = &doc;
  // Replaces an earlier layout's entry without deleting that layout; the map owns neither side.
  Attached()[&doc] = this;
}

DocumentLayout* DocumentLayout::Of(const Document& doc) {
  auto it = Attached().find(&doc);
  return it == Attached().end() ? nullptr : it->second;
}

HRESULT QueryViewObject(Document& doc, void** object) {
  auto* view = new ViewObject(doc);
  view->AddRef();
  *object = static_cast<IViewObject*>(view);
  return S_OK;
}

}  // namespace html::browser
