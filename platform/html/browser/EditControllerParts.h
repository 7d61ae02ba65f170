#pragma once
// What the parts of the edit controller share (EditController*.cpp): the virtual keys it
// reads, its bounds, the questions it asks of elements and form controls, the block
// splitting of Enter, and the data of drags. Not for use outside the controller.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Ascii.h"
#include "platform/base/ComPtr.h"
#include "platform/base/DataObject.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/EditController.h"
#include "platform/html/dom/Range.h"
#include "platform/html/mshtml/EditSupport.h"

namespace html::browser::editing {

using platform::ComPtr;

constexpr WORD VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21,
               VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
               VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E;
// How far the mouse moves with the button held before a press on a control becomes a drag.
constexpr int kDragThreshold = 4;
// Controls are never made smaller than this by the browser's own resizing.
constexpr LONG kMinControlSize = 1;

// Whether the modifier mask holds `m` (kShiftKey, kCtrlKey, kAltKey).
bool Has(unsigned modifiers, unsigned m);

// The attribute's value, empty without one.
std::u16string AttrOf(const Element& e, std::u16string_view name);

// An INPUT of that type (any case).
bool TypeIs(const Element& e, std::u16string_view type);

// INPUT, SELECT, TEXTAREA and BUTTON.
bool IsFormControl(const Element& e);

// A SELECT that shows one row: not multiple, its size at most 1.
bool IsDropDown(const Element& e);

// The elements inside `root` (the document: all of them), in source order.
template <class F>
void EachElementIn(Node& root, F&& f) {
  std::vector<Element*> all = root.OwnerDocument().AllElements();  // a handler may change the tree
  for (Element* e : all)
    if (&root != e && root.Contains(e)) f(*e);
}

// The OPTION elements of a SELECT, in source order.
std::vector<Element*> OptionsOf(Element& select);

// The index of the selected option (the first marked; a drop-down without one shows its
// first), -1 for none.
int SelectedIndex(Element& select);

// Selects option `index` alone, or with `add` toggles it and keeps the others.
void SelectOption(Element& select, int index, bool add);

// One character per option, '1' selected and '0' not: to tell whether a choice changed.
std::u16string SelectionState(Element& select);

bool Disabled(const Element& e);

// Whether the element is not displayed (it or an ancestor has display "none"), as the
// document's layout tells; a page without a layout shows everything.
bool Undisplayed(Element& e);

// The element that takes the focus for a press on `e`: a form control, a link, an element
// with a tab index, or the outermost content-editable element around it.
Element* FocusableOf(Element* e);

// The block around a point that Enter splits and Backspace joins: not the body, a cell,
// a table part or a form.
Element* BlockOf(Node* n, Node* scope);

// The outermost editable element holding the node, in a page that is not edited as a
// whole; null elsewhere. Words are selected and text erased inside it.
Element* FieldOf(Document* doc, Node* node);

// Splits the tree at `at` up to and including `block`: the content after the point moves
// into copies of its ancestors, the copy of the block placed after it. Returns that copy.
Element* SplitBlock(Point at, Element& block);

// Gives a block that would lay out no line (no text but white space, no line break, no
// picture or control inside) a line break to hold its one empty line: the line the user
// made shows with a line's height, takes the caret and is kept when the page is stored.
void KeepEmptyLine(Element& block);

// Puts the run of inline content of `field` that holds `at` (its children between two
// blocks) into a new DIV in its place, and moves `at` with it. Returns the DIV.
Element* WrapLineOf(Point& at, Element& field);

// The zoom a runtime style gives ("150%" or "1.5"), within 0.05 and 20; 1 for nonsense.
double ParseZoom(std::u16string_view v);

// The data of one drag, as its events' dataTransfer (IHTMLDataTransfer) and, through its
// service provider, the dragged data object.
class DataTransfer final : public detail::ComObject<IHTMLDataTransfer, IServiceProvider> {
 public:
  DataTransfer(IDataObject* data, DropFormats formats) : data_(data), formats_(formats) {}

  HRESULT setData(BSTR format, VARIANT* data, VARIANT_BOOL* done) override {
    std::u16string key = Key(format), text;
    bool ok = !key.empty() && data && detail::VariantText(*data, text);
    if (ok) values_[key] = text;
    return detail::OutBool(ok, done) == E_POINTER && done ? E_POINTER : S_OK;
  }
  HRESULT getData(BSTR format, VARIANT* out) override {
    if (!out) return E_POINTER;
    platform::VariantInit(out);
    std::u16string text;
    if (Read(Key(format), text)) return detail::OutVariantText(text, out);
    out->vt = VT_NULL;
    return S_OK;
  }
  HRESULT clearData(BSTR format, VARIANT_BOOL* done) override {
    std::u16string key = Key(format);
    if (key.empty())
      values_.clear();
    else
      values_.erase(key);
    if (done) *done = VARIANT_TRUE;
    return S_OK;
  }
  HRESULT put_dropEffect(BSTR v) override {
    dropEffect_ = platform::AsciiLower(detail::View(v));
    return S_OK;
  }
  HRESULT get_dropEffect(BSTR* p) override { return detail::OutBstr(dropEffect_, p); }
  HRESULT put_effectAllowed(BSTR v) override {
    effectAllowed_ = platform::AsciiLower(detail::View(v));
    return S_OK;
  }
  HRESULT get_effectAllowed(BSTR* p) override { return detail::OutBstr(effectAllowed_, p); }
  HRESULT QueryService(REFGUID service, REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (service != IID_IDataObject) return E_NOINTERFACE;
    IDataObject* data = Data();
    return data ? data->QueryInterface(riid, object) : E_NOINTERFACE;
  }

  // The dragged data object: the one given, else one made of the values set in the page.
  IDataObject* Data() {
    if (data_) return data_.get();
    auto text = values_.find(u"text");
    if (text == values_.end()) return nullptr;
    made_ = ComPtr<IDataObject>::Adopt(
        platform::CreateMemoryDataObject({{formats_.unicodeText, platform::ToUtf8(text->second)}}));
    return made_.get();
  }
  bool Read(const std::u16string& key, std::u16string& text) {
    auto it = values_.find(key);
    if (it != values_.end()) {
      text = it->second;
      return true;
    }
    std::string bytes;
    if (key == u"text" && data_ && platform::ReadDataBlock(data_.get(), formats_.unicodeText, bytes)) {
      text = platform::FromUtf8(bytes);
      return true;
    }
    return false;
  }
  // The effect the target takes, within what the source allows (copy by default).
  DWORD Effect() const {
    DWORD allowed = EffectsOf(effectAllowed_);
    DWORD wanted = dropEffect_.empty() ? DROPEFFECT_COPY : EffectsOf(dropEffect_);
    if (!(wanted & allowed)) wanted = allowed & DROPEFFECT_COPY ? DROPEFFECT_COPY : allowed & DROPEFFECT_MOVE;
    return wanted & allowed;
  }
  void SetAllowed(DWORD effects) {
    effectAllowed_ = effects == (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK) ? u"all"
                     : effects == DROPEFFECT_MOVE                                     ? u"move"
                     : effects == DROPEFFECT_LINK                                     ? u"link"
                     : effects == (DROPEFFECT_COPY | DROPEFFECT_MOVE)                 ? u"copymove"
                     : effects == DROPEFFECT_NONE                                     ? u"none"
                                                                                      : u"copy";
  }

 private:
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLDataTransfer)
      return static_cast<IHTMLDataTransfer*>(this);
    if (riid == IID_IServiceProvider) return static_cast<IServiceProvider*>(this);
    return nullptr;
  }
  static std::u16string Key(BSTR format) {
    std::u16string k = platform::AsciiLower(detail::View(format));
    return k == u"text" || k == u"url" ? k : std::u16string();
  }
  static DWORD EffectsOf(const std::u16string& e) {
    if (e.empty() || e == u"all" || e == u"uninitialized") return DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    DWORD out = 0;
    if (e.find(u"copy") != std::u16string::npos) out |= DROPEFFECT_COPY;
    if (e.find(u"move") != std::u16string::npos) out |= DROPEFFECT_MOVE;
    if (e.find(u"link") != std::u16string::npos) out |= DROPEFFECT_LINK;
    return out;
  }

  ComPtr<IDataObject> data_, made_;
  DropFormats formats_;
  std::map<std::u16string, std::u16string> values_;
  std::u16string dropEffect_, effectAllowed_ = u"all";
};

}  // namespace html::browser::editing

namespace html::browser {

// The state of the gestures the controller follows.
struct EditController::Resize {
  Ref<Element> element;
  int startX = 0, startY = 0;
  LONG startWidth = 0, startHeight = 0;
  int hEdge = 0, vEdge = 0;  // -1 left/top, +1 right/bottom, 0 that side does not move
};

struct EditController::PageDrag {
  Ref<Element> source;
  int startX = 0, startY = 0;
  bool started = false;
  bool allowed = false;  // the element under the mouse takes the drop
  Ref<Element> over;
  platform::ComPtr<editing::DataTransfer> transfer;
};

struct EditController::OutsideDrag {
  platform::ComPtr<editing::DataTransfer> transfer;
  Ref<Element> over;
  bool allowed = false;
};

}  // namespace html::browser
