#pragma once
// Internal building blocks of the MSHTML-shaped layer: tear-offs (interface objects that
// live inside a node's binding and forward their reference counts to the node, so that a
// node has one identity), free-standing COM objects with their own count (collections,
// styles, the window, event objects), and conversions between BSTR, VARIANT and UTF-16.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/ComObject.h"
#include "platform/html/dom/Node.h"
#include "platform/html/mshtml/HtmlEngine.h"

namespace html::detail {

// ---- Text and values ----

std::u16string_view View(const OLECHAR* s);  // null reads as empty (BSTRs: their length)
HRESULT OutBstr(std::u16string_view s, BSTR* out);
HRESULT OutNullBstr(BSTR* out);
HRESULT OutLong(LONG v, LONG* out);
HRESULT OutBool(bool v, VARIANT_BOOL* out);
HRESULT OutVariantText(std::u16string_view s, VARIANT* out);
// A variant's value as attribute or style text: strings as they are, numbers in decimal,
// booleans as "true"/"false"; false for kinds without a text.
bool VariantText(const VARIANT& v, std::u16string& text);
std::u16string NumberText(double v);
std::u16string IntText(long long v);
// Decimal integer at the start of the text (after blanks, with a sign); `fallback` when
// there is none.
long ParseLong(std::u16string_view s, long fallback);

// Hands out an interface of an engine object with one reference, or null.
template <class I>
HRESULT OutInterface(I* object, I** out) {
  if (!out) return E_POINTER;
  *out = object;
  if (object) object->AddRef();
  return S_OK;
}
HRESULT OutNode(Node* node, REFIID riid, void** out);
template <class I>
HRESULT OutNodeAs(Node* node, REFIID riid, I** out) {
  return OutNode(node, riid, reinterpret_cast<void**>(out));
}

// ---- IDispatch without type information ----
// Names bind through the member tables of script/DispatchTables.cpp: an object answers
// for the members of every table interface it has (a node for all its tear-offs).

HRESULT TableGetIDsOfNames(IUnknown* self, LPOLESTR* names, UINT count, DISPID* ids);
HRESULT TableInvoke(IUnknown* self, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                    UINT* argErr);

template <class I>
class DispatchImpl : public I {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return TableGetIDsOfNames(this, names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                 UINT* argErr) override {
    return TableInvoke(this, id, flags, params, result, excep, argErr);
  }
};

// ---- Tear-offs ----

template <class I>
class TearOff : public DispatchImpl<I> {
 public:
  explicit TearOff(Node& node) : node_(node) {}
  HRESULT QueryInterface(REFIID riid, void** object) override { return QueryNode(node_, riid, object); }
  ULONG AddRef() override { return node_.AddRef(); }
  ULONG Release() override { return node_.Release(); }

 protected:
  Node& node_;
};

// A tear-off on an element.
template <class I>
class ElementTearOff : public TearOff<I> {
 public:
  explicit ElementTearOff(Node& node) : TearOff<I>(node) {}

 protected:
  Element& E() const { return static_cast<Element&>(this->node_); }
  Document& D() const { return this->node_.OwnerDocument(); }
};

// ---- Free-standing objects with their own count ----

// The count and QueryInterface of platform::ComObject over this layer's dispatch tables.
// Find answers IUnknown and IDispatch with the first interface.
template <class... I>
class ComObject : public platform::ComObject<DispatchImpl<I>...> {
 protected:
  ~ComObject() override = default;
};

// ---- Per-node state of this layer ----

class StyleObject;
class WindowObject;

// Interface slots of a node's tear-offs.
enum Slot {
  // clang-format off
  kDomNode, kDomNode2, kTextNode, kAttribute, kElement, kElement2, kElement3, kElement4, kControl,
  kTable, kSection, kRow, kCell, kCol, kBody, kPara, kImg, kInput, kInputText, kSelect, kTextArea,
  kScript, kLink, kDocument2, kDocument3, kDocument4, kDocument5, kSlotCount
  // clang-format on
};

struct Listener {
  std::u16string name;  // lower case, "onclick"
  IDispatch* handler;   // holds a reference
};

// What only a document's binding holds.
struct DocumentBinding {
  std::vector<Listener> windowListeners;  // the document's window
  WindowObject* window = nullptr;         // not owned
  IHTMLEventObj* currentEvent = nullptr;  // the event being dispatched (one reference)
  Ref<Element> activeElement;
  std::u16string charset = u"utf-8";
  // The page's script engine, when its scripts run: compiles an element's inline handler
  // attribute ("onclick") into a handler with one reference, or gives null.
  std::function<IDispatch*(Element& element, const std::u16string& name)> inlineHandler;
  // The page's script object (one reference), set by its script engine for as long as it
  // lives.
  IDispatch* script = nullptr;
};

class Binding : public NodeExtension {
 public:
  ~Binding() override;
  // The tear-offs made so far, in the order they were first asked for. A node is asked for
  // a few of its interfaces, and every node that a walk reaches gets a binding, so the
  // binding holds only those rather than a place for each slot.
  std::vector<std::pair<Slot, std::unique_ptr<IDispatch>>> tearOffs;
  std::vector<Listener> listeners;
  std::map<std::u16string, IDispatch*> propertyHandlers;  // onclick = handler
  StyleObject* inlineStyle = nullptr;                     // not owned; the style object clears it
  StyleObject* runtimeStyle = nullptr;
  // Document only, made on first use: the elements of a long page each have a binding.
  DocumentBinding& Doc();
  std::unique_ptr<DocumentBinding> document;
  // The editing layer's state of the node (EditServices.cpp).
  std::unique_ptr<NodeExtension> edit;
  // The browser layer's state of a document (browser/DocHost.cpp).
  std::unique_ptr<NodeExtension> browser;
  // Document only: the browser layer's default action of an event that no handler cancelled
  // (a click on a link navigates), told the event's target and name.
  std::function<void(Node& target, std::u16string_view name)> defaultAction;

  void AddListener(std::vector<Listener>& list, std::u16string_view name, IDispatch* handler);
  void RemoveListener(std::vector<Listener>& list, std::u16string_view name, IDispatch* handler);
};

Binding& BindingOf(Node& node);
// The browser layer's interfaces of a node (ICustomDoc on documents); E_NOINTERFACE else.
HRESULT QueryBrowserInterface(Node& node, REFIID riid, void** object);
// The browser layer's services of a document (the browser for IID_IWebBrowserApp);
// E_NOINTERFACE else.
HRESULT QueryBrowserService(Node& document, REFGUID service, REFIID riid, void** object);
// Where the browser that shows the document has its view's top-left corner on the screen;
// 0, 0 for a document no browser shows.
void ScreenOriginOf(Node& document, int& x, int& y);
// The frames the browser layer loaded for the document's FRAME and IFRAME elements, in
// source order: each element with its page (null while none is loaded).
std::vector<std::pair<Element*, Document*>> FramesOf(Node& document);

// Live collections over the document model, recomputed after a change of the tree.
using ElementFilter = std::function<void(Node& root, std::vector<Element*>& out)>;
IHTMLElementCollection* NewElementCollection(Node& root, ElementFilter filter);
void AllDescendants(Node& root, std::vector<Element*>& out);
void DescendantsByTag(Node& root, std::u16string_view tag, std::vector<Element*>& out);
IHTMLStyle* StyleOf(Element& e, bool runtime);
IHTMLWindow2* WindowOf(Document& doc);
HRESULT AttachEvent(std::vector<Listener>& list, Binding& b, BSTR event, IDispatch* handler, VARIANT_BOOL* result);
// Fires a handler name at the node from a script-like call (fireEvent, click).
bool FireNamed(Node& target, std::u16string_view name, VARIANT* eventObject);

// Element properties that reflect attributes.
HRESULT GetAttrText(const Element& e, std::u16string_view name, BSTR* out);
HRESULT PutAttrText(Element& e, std::u16string_view name, BSTR v);
HRESULT GetAttrVariant(const Element& e, std::u16string_view name, VARIANT* out);
// Colours given as numbers become "#rrggbb"; other numbers decimal text.
HRESULT PutAttrVariant(Element& e, std::u16string_view name, const VARIANT& v, bool colour);
HRESULT GetAttrLong(const Element& e, std::u16string_view name, long fallback, LONG* out);
HRESULT PutAttrLong(Element& e, std::u16string_view name, LONG v);
HRESULT GetAttrFlag(const Element& e, std::u16string_view name, VARIANT_BOOL* out);
HRESULT PutAttrFlag(Element& e, std::u16string_view name, VARIANT_BOOL v);

// Attaches an attribute node to the element (the replaced node, if any, to `replaced`), and
// takes one off it (to `removed`); E_INVALIDARG for a node of another element or document.
HRESULT AttachAttributeNode(Element& e, IHTMLDOMAttribute* node, IHTMLDOMAttribute** replaced);
HRESULT DetachAttributeNode(Element& e, Attr* attr, IHTMLDOMAttribute** removed);

// Tear-off factories of the element kinds (Tables.cpp, Forms.cpp).
IDispatch* MakeTableTearOff(Slot slot, Element& e);
IDispatch* MakeFormTearOff(Slot slot, Element& e);
IDispatch* MakeElementTearOff(Slot slot, Element& e);
IDispatch* MakeDocumentTearOff(Slot slot, Document& d);
IDispatch* MakeNodeTearOff(Slot slot, Node& n);

}  // namespace html::detail
