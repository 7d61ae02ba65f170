/*
 * Gives DOM nodes their COM face: a query for an interface on a node is answered by a small
 * object, a tear-off, that serves one interface. QueryNode finds the slot of the requested
 * interface in a table, checks that the node's kind may have it, and makes the tear-off on first
 * request. Tear-offs, listeners and handlers live in a Binding hung on the node, so what COM
 * callers see shares the node's state and its reference count. The helpers in detail carry values
 * between attribute text and COM types, and mostly share one convention: a null out pointer gives
 * E_POINTER.
 */
#include <algorithm>
#include <charconv>

#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/mshtml/ComSupport.h"
#include "platform/html/mshtml/EditSupport.h"

namespace html {

namespace {

using namespace detail;

// Answers the node itself (with a reference) to NodeFromInterface.
constexpr IID IID_EngineNode{0x6C1D0B52, 0x3A41, 0x4E8F, {0x9B, 0x2D, 0x51, 0x7E, 0x0C, 0x44, 0xA9, 0x13}};

// Attributes are left out, so they answer the attribute interface but neither of the DOM node
// ones.
bool AnyNode(Node& n) { return n.Type() != NodeType::Attribute; }
bool IsText(Node& n) { return n.Type() == NodeType::Text; }
bool IsAttr(Node& n) { return n.Type() == NodeType::Attribute; }
bool IsElem(Node& n) { return n.IsElement(); }
bool IsDoc(Node& n) { return n.Type() == NodeType::Document; }
// The type check comes before the cast, so the tag predicates below can take text, attribute and
// document nodes too; these yield Tag::Other and match none of them.
Tag KindOf(Node& n) { return n.IsElement() ? static_cast<Element&>(n).Kind() : Tag::Other; }
bool IsControl(Node& n) {
  switch (KindOf(n)) {
    case Tag::Input:
    case Tag::Select:
    case Tag::TextArea:
    case Tag::Button:
    case Tag::Img:
    case Tag::Object:
    case Tag::Embed:
    case Tag::IFrame:
    case Tag::Div:
    case Tag::Span:
    case Tag::Table:
    case Tag::Td:
    case Tag::Th: return true;
    default: return false;
  }
}
bool IsTable(Node& n) { return KindOf(n) == Tag::Table; }
bool IsSection(Node& n) {
  Tag t = KindOf(n);
  return t == Tag::THead || t == Tag::TBody || t == Tag::TFoot;
}
bool IsRow(Node& n) { return KindOf(n) == Tag::Tr; }
bool IsCell(Node& n) { return KindOf(n) == Tag::Td || KindOf(n) == Tag::Th; }
bool IsCol(Node& n) { return KindOf(n) == Tag::Col || KindOf(n) == Tag::ColGroup; }
bool IsBody(Node& n) { return KindOf(n) == Tag::Body; }
bool IsPara(Node& n) { return KindOf(n) == Tag::P; }
bool IsImg(Node& n) { return KindOf(n) == Tag::Img; }
bool IsInput(Node& n) { return KindOf(n) == Tag::Input; }
// A missing or empty type counts as text, as in HTML. An input of type "checkbox" fails here and
// so has the general input interface without the text one.
bool IsTextInput(Node& n) {
  if (!IsInput(n)) return false;
  const std::u16string* type = static_cast<Element&>(n).GetAttribute(u"type");
  if (!type || type->empty()) return true;
  for (const char16_t* t : {u"text", u"password", u"search", u"email", u"url", u"tel", u"number"})
    if (EqualsNoCase(*type, t)) return true;
  return false;
}
bool IsSelect(Node& n) { return KindOf(n) == Tag::Select; }
bool IsTextArea(Node& n) { return KindOf(n) == Tag::TextArea; }
bool IsScript(Node& n) { return KindOf(n) == Tag::Script; }
bool IsLink(Node& n) { return KindOf(n) == Tag::Link; }

// One row of the interface table: which slot serves an interface, and the test a node must pass to
// have it. The test also guards the casts in MakeTearOff.
struct SlotInfo {
  const IID* iid;
  Slot slot;
  bool (*applies)(Node&);
};

const SlotInfo kSlots[] = {
    {&IID_IHTMLElement, kElement, IsElem},
    {&IID_IHTMLDOMNode, kDomNode, AnyNode},
    {&IID_IHTMLElement2, kElement2, IsElem},
    {&IID_IHTMLElement3, kElement3, IsElem},
    {&IID_IHTMLElement4, kElement4, IsElem},
    {&IID_IHTMLDOMNode2, kDomNode2, AnyNode},
    {&IID_IHTMLDOMAttribute, kAttribute, IsAttr},
    {&IID_IHTMLDOMTextNode, kTextNode, IsText},
    {&IID_IHTMLControlElement, kControl, IsControl},
    {&IID_IHTMLTable, kTable, IsTable},
    {&IID_IHTMLTableSection, kSection, IsSection},
    {&IID_IHTMLTableRow, kRow, IsRow},
    {&IID_IHTMLTableCell, kCell, IsCell},
    {&IID_IHTMLTableCol, kCol, IsCol},
    {&IID_IHTMLBodyElement, kBody, IsBody},
    {&IID_IHTMLParaElement, kPara, IsPara},
    {&IID_IHTMLImgElement, kImg, IsImg},
    {&IID_IHTMLInputElement, kInput, IsInput},
    {&IID_IHTMLInputTextElement, kInputText, IsTextInput},
    {&IID_IHTMLSelectElement, kSelect, IsSelect},
    {&IID_IHTMLTextAreaElement, kTextArea, IsTextArea},
    {&IID_IHTMLScriptElement, kScript, IsScript},
    {&IID_IHTMLLinkElement, kLink, IsLink},
    {&IID_IHTMLDocument2, kDocument2, IsDoc},
    {&IID_IHTMLDocument3, kDocument3, IsDoc},
    {&IID_IHTMLDocument4, kDocument4, IsDoc},
    {&IID_IHTMLDocument5, kDocument5, IsDoc},
};

// The slot that stands for the node when IUnknown or IDispatch is asked for. It depends on the
// node's type alone and the tear-off is kept, so repeated IUnknown queries give one pointer, as
// COM identity demands.
Slot PrimarySlot(Node& n) {
  switch (n.Type()) {
    case NodeType::Element: return kElement;
    case NodeType::Document: return kDocument2;
    case NodeType::Attribute: return kAttribute;
    default: return kDomNode;
  }
}

// The casts are unchecked: a slot may come here only after its row's test, or PrimarySlot, has
// accepted the node. The default case treats the node as an element, so a new slot for another
// kind of node needs a case of its own.
IDispatch* MakeTearOff(Slot slot, Node& n) {
  switch (slot) {
    case kDomNode:
    case kDomNode2:
    case kTextNode:
    case kAttribute: return MakeNodeTearOff(slot, n);
    case kTable:
    case kSection:
    case kRow:
    case kCell:
    case kCol: return MakeTableTearOff(slot, static_cast<Element&>(n));
    case kImg:
    case kInput:
    case kInputText:
    case kSelect:
    case kTextArea:
    case kScript:
    case kLink: return MakeFormTearOff(slot, static_cast<Element&>(n));
    case kDocument2:
    case kDocument3:
    case kDocument4:
    case kDocument5: return MakeDocumentTearOff(slot, static_cast<Document&>(n));
    default: return MakeElementTearOff(slot, static_cast<Element&>(n));
  }
}

}  // namespace

HRESULT QueryNode(Node& node, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (riid == IID_EngineNode) {
    node.AddRef();
    *object = &node;
    return S_OK;
  }
  // The tear-off interfaces are asked for most, so they are looked up first; the editing
  // and browser layers answer none of them.
  Slot slot = kSlotCount;
  // Tells an interface that the table knows but this node lacks from one that the table doesn't
  // know. A paragraph asked for IHTMLTable sets this and leaves slot at kSlotCount, so the answer
  // is E_NOINTERFACE without asking the other layers.
  bool tearOffInterface = false;
  if (riid == IID_IUnknown || riid == IID_IDispatch) {
    slot = PrimarySlot(node);
    tearOffInterface = true;
  } else {
    for (const SlotInfo& s : kSlots)
      if (*s.iid == riid) {
        if (s.applies(node)) slot = s.slot;
        tearOffInterface = true;
        break;
      }
  }
  if (!tearOffInterface) {
    // Any result but E_NOINTERFACE, a failure included, is final; the browser layer is asked only
    // when the editing layer doesn't know the interface.
    if (HRESULT hr = QueryEditInterface(node, riid, object); hr != E_NOINTERFACE) return hr;
    return QueryBrowserInterface(node, riid, object);
  }
  if (slot == kSlotCount) return E_NOINTERFACE;
  // Each slot has at most one tear-off per node, owned by the binding and reused by later queries.
  Binding& b = BindingOf(node);
  auto made = std::find_if(b.tearOffs.begin(), b.tearOffs.end(), [slot](const auto& t) { return t.first == slot; });
  IDispatch* tearOff = made != b.tearOffs.end() ? made->second.get() : nullptr;
  if (!tearOff) {
    tearOff = MakeTearOff(slot, node);
    if (tearOff) b.tearOffs.emplace_back(slot, tearOff);
  }
  // The reference handed to the caller is counted on the node, not on the tear-off, so holding any
  // interface keeps the node and the binding with all its tear-offs.
  node.AddRef();
  // Every tear-off derives from its one interface alone, so the IDispatch address is the
  // interface's address.
  *object = tearOff;
  return S_OK;
}

// Goes from a COM pointer back to the engine's node through the private IID. An object that
// doesn't answer that IID gives null. The result is borrowed: it lasts only while something else
// holds the node.
Node* NodeFromInterface(IUnknown* object) {
  if (!object) return nullptr;
  void* p = nullptr;
  if (object->QueryInterface(IID_EngineNode, &p) != S_OK || !p) return nullptr;
  Node* n = static_cast<Node*>(p);
  n->Release();  // the caller's reference to `object` keeps the node
  return n;
}

HRESULT LoadDocument(std::string_view utf8, IHTMLDocument2** document) {
  if (!document) return E_POINTER;
  *document = nullptr;
  Ref<Document> doc = ParseDocument(utf8);
  // QueryNode's reference, now the caller's, keeps the document once the local Ref goes out of
  // scope.
  return QueryNode(*doc, IID_IHTMLDocument2, reinterpret_cast<void**>(document));
}

int GetIEMajorVersion() { return 8; }

namespace detail {

// Handlers are raw pointers that each own a reference, so they are released by hand here. The
// document part exists only if Doc() was called, hence the checks.
Binding::~Binding() {
  for (auto& l : listeners) l.handler->Release();
  if (document)
    for (auto& l : document->windowListeners) l.handler->Release();
  for (auto& [name, h] : propertyHandlers) h->Release();
  if (document && document->currentEvent) document->currentEvent->Release();
  if (document && document->script) document->script->Release();
}

DocumentBinding& Binding::Doc() {
  if (!document) document = std::make_unique<DocumentBinding>();
  return *document;
}

// Takes a reference for the list. Nothing checks for duplicates: a handler added twice is listed
// twice and needs two removals.
void Binding::AddListener(std::vector<Listener>& list, std::u16string_view name, IDispatch* handler) {
  handler->AddRef();
  list.push_back({AsciiLower(name), handler});
}

// Removes the first entry with this name, in any ASCII case, and this very handler pointer;
// without a match nothing happens.
void Binding::RemoveListener(std::vector<Listener>& list, std::u16string_view name, IDispatch* handler) {
  std::u16string lower = AsciiLower(name);
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->name == lower && it->handler == handler) {
      // The entry leaves the list before its reference is dropped, since Release may run the
      // handler's own cleanup, which must not meet a half-removed entry. The pointer is copied
      // first because erase invalidates the iterator.
      IDispatch* h = it->handler;
      list.erase(it);
      h->Release();
      return;
    }
}

// Creates the binding on first use. The unchecked cast relies on the node's extension slot holding
// nothing but a Binding.
Binding& BindingOf(Node& node) {
  if (!node.extension) node.extension = std::make_unique<Binding>();
  return static_cast<Binding&>(*node.extension);
}

// The view borrows the caller's characters and must not outlive them; null reads as empty text.
std::u16string_view View(const OLECHAR* s) {
  if (!s) return {};
  size_t n = 0;
  while (s[n]) ++n;
  return {s, n};
}

// An empty text still allocates a BSTR of length 0, so a null result means failure here, unlike in
// OutNullBstr. The caller owns the string.
HRESULT OutBstr(std::u16string_view s, BSTR* out) {
  if (!out) return E_POINTER;
  *out = platform::SysAllocStringLen(s.data(), UINT(s.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT OutNullBstr(BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return S_OK;
}

HRESULT OutLong(LONG v, LONG* out) {
  if (!out) return E_POINTER;
  *out = v;
  return S_OK;
}

HRESULT OutBool(bool v, VARIANT_BOOL* out) {
  if (!out) return E_POINTER;
  *out = v ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT OutVariantText(std::u16string_view s, VARIANT* out) {
  if (!out) return E_POINTER;
  platform::VariantInit(out);
  out->vt = VT_BSTR;
  out->bstrVal = platform::SysAllocStringLen(s.data(), UINT(s.size()));
  return out->bstrVal ? S_OK : E_OUTOFMEMORY;
}

std::u16string IntText(long long v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::u16string(buf, r.ptr);
}

// Without a format or precision, to_chars writes the shortest text that reads back as the same
// double, whatever the locale: 0.5 gives "0.5".
std::u16string NumberText(double v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::u16string(buf, r.ptr);
}

// Empty and null variants count as empty text, not as errors. On an unsupported type the result is
// false and text keeps its old value.
bool VariantText(const VARIANT& v, std::u16string& text) {
  switch (v.vt) {
    case VT_BSTR: text.assign(v.bstrVal, platform::SysStringLen(v.bstrVal)); return true;
    case VT_I2: text = IntText(v.iVal); return true;
    case VT_I4:
    case VT_INT: text = IntText(v.lVal); return true;
    case VT_UI4:
    case VT_UINT: text = IntText(v.ulVal); return true;
    case VT_I8: text = IntText(v.llVal); return true;
    case VT_R4: text = NumberText(v.fltVal); return true;
    case VT_R8: text = NumberText(v.dblVal); return true;
    case VT_BOOL: text = v.boolVal ? u"true" : u"false"; return true;
    case VT_EMPTY:
    case VT_NULL: text.clear(); return true;
    default: return false;
  }
}

// Reads a leading integer and ignores what follows: " -12px" gives -12. Without a digit after the
// blanks and sign, the fallback is returned.
long ParseLong(std::u16string_view s, long fallback) {
  size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) neg = s[i++] == u'-';
  if (i >= s.size() || !platform::IsAsciiDigit(s[i])) return fallback;
  long long v = 0;
  for (; i < s.size() && platform::IsAsciiDigit(s[i]); ++i) {
    v = v * 10 + (s[i] - u'0');
    // Tested after each digit, so v itself can't overflow however long the input is. The limit
    // applies before the sign: 2147483648 gives the fallback with or without a minus.
    if (v > 0x7FFFFFFF) return fallback;
  }
  return long(neg ? -v : v);
}

HRESULT OutNode(Node* node, REFIID riid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // No node is a valid answer, such as the parent of a root: success with a null pointer.
  if (!node) return S_OK;
  return QueryNode(*node, riid, out);
}

// A missing attribute gives a null BSTR, an empty one a BSTR of length 0. GetAttrVariant gives
// empty text for both.
HRESULT GetAttrText(const Element& e, std::u16string_view name, BSTR* out) {
  const std::u16string* v = e.GetAttribute(name);
  return v ? OutBstr(*v, out) : OutNullBstr(out);
}

HRESULT PutAttrText(Element& e, std::u16string_view name, BSTR v) {
  e.SetAttribute(name, std::u16string(v, platform::SysStringLen(v)));
  return S_OK;
}

HRESULT GetAttrVariant(const Element& e, std::u16string_view name, VARIANT* out) {
  const std::u16string* v = e.GetAttribute(name);
  return OutVariantText(v ? std::u16string_view(*v) : std::u16string_view(), out);
}

HRESULT PutAttrVariant(Element& e, std::u16string_view name, const VARIANT& v, bool colour) {
  std::u16string text;
  if (colour && (v.vt == VT_I4 || v.vt == VT_INT)) {
    static const char16_t kHex[] = u"0123456789abcdef";
    text = u"#";
    // Writes the low 24 bits as six digits, highest first, and drops the top byte: 255 becomes
    // "#0000ff". Other variant types, strings included, are stored as their plain text.
    for (int shift = 20; shift >= 0; shift -= 4) text += kHex[(uint32_t(v.lVal) >> shift) & 0xF];
  } else if (!VariantText(v, text)) {
    return DISP_E_TYPEMISMATCH;
  }
  e.SetAttribute(name, std::move(text));
  return S_OK;
}

HRESULT GetAttrLong(const Element& e, std::u16string_view name, long fallback, LONG* out) {
  const std::u16string* v = e.GetAttribute(name);
  return OutLong(LONG(v ? ParseLong(*v, fallback) : fallback), out);
}

HRESULT PutAttrLong(Element& e, std::u16string_view name, LONG v) {
  e.SetAttribute(name, IntText(v));
  return S_OK;
}

// A flag is the attribute's presence, whatever its text; PutAttrFlag therefore removes the
// attribute for false instead of writing a value.
HRESULT GetAttrFlag(const Element& e, std::u16string_view name, VARIANT_BOOL* out) {
  return OutBool(e.HasAttribute(name), out);
}

HRESULT PutAttrFlag(Element& e, std::u16string_view name, VARIANT_BOOL v) {
  if (v)
    e.SetAttribute(name, std::u16string());
  else
    e.RemoveAttribute(name);
  return S_OK;
}

}  // namespace detail
}  // namespace html
