// Interfaces of pictures, form fields, scripts and links: IHTMLImgElement,
// IHTMLInputElement, IHTMLInputTextElement, IHTMLSelectElement, IHTMLTextAreaElement,
// IHTMLScriptElement, IHTMLLinkElement. Values live in the markup (the "value" attribute,
// the "selected" attribute of options, a text area's text), so that a saved page keeps
// what was filled in.
#include "platform/base/Utf.h"
#include "platform/html/mshtml/ComSupport.h"
#include "platform/html/mshtml/EditSupport.h"

namespace html::detail {

namespace {

// The largest 32-bit LONG, reported by get_maxLength when there is no maxlength attribute, so a
// caller can compare a text's length with the limit without a special case for "no limit".
constexpr LONG kNoMaxLength = 2147483647;

// The length comes from SysStringLen, not from a scan for the terminator, so a NUL inside the text
// is kept.
std::u16string Text(BSTR v) { return std::u16string(v, platform::SysStringLen(v)); }

// Drops all children, elements included, and leaves at most one text node. An empty or null string
// leaves the element childless instead of holding an empty text node.
void SetText(Element& e, BSTR v) {
  e.RemoveAllChildren();
  if (platform::SysStringLen(v)) e.AppendChild(*e.OwnerDocument().CreateText(Text(v)));
}

// A missing and an empty type attribute both read as "text". Other values are only lower-cased,
// not checked against a list of known types: "PASSWORD" gives "password".
HRESULT InputType(const Element& e, BSTR* p) {
  const std::u16string* t = e.GetAttribute(u"type");
  return OutBstr(t && !t->empty() ? AsciiLower(*t) : std::u16string(u"text"), p);
}

class ImgImpl final : public ElementTearOff<IHTMLImgElement> {
 public:
  using ElementTearOff::ElementTearOff;
  HRESULT put_src(BSTR v) override { return PutAttrText(E(), u"src", v); }
  HRESULT get_src(BSTR* p) override { return GetAttrText(E(), u"src", p); }
  HRESULT put_alt(BSTR v) override { return PutAttrText(E(), u"alt", v); }
  HRESULT get_alt(BSTR* p) override { return GetAttrText(E(), u"alt", p); }
  HRESULT put_border(VARIANT v) override { return PutAttrVariant(E(), u"border", v, false); }
  HRESULT get_border(VARIANT* p) override { return GetAttrVariant(E(), u"border", p); }
  HRESULT put_width(LONG v) override { return PutAttrLong(E(), u"width", v); }
  HRESULT get_width(LONG* p) override { return GetAttrLong(E(), u"width", 0, p); }
  HRESULT put_height(LONG v) override { return PutAttrLong(E(), u"height", v); }
  HRESULT get_height(LONG* p) override { return GetAttrLong(E(), u"height", 0, p); }
  HRESULT get_complete(VARIANT_BOOL* p) override { return OutBool(true, p); }
};

// Name, read-only state and selection, shared by the text fields.
template <class I>
class FieldTearOff : public ElementTearOff<I> {
 public:
  using ElementTearOff<I>::ElementTearOff;
  // E() is reached through this-> because the base class depends on the template parameter I; an
  // unqualified call would not be looked up there.
  HRESULT put_name(BSTR v) override { return PutAttrText(this->E(), u"name", v); }
  HRESULT get_name(BSTR* p) override { return GetAttrText(this->E(), u"name", p); }
  HRESULT put_readOnly(VARIANT_BOOL v) override { return PutAttrFlag(this->E(), u"readonly", v); }
  HRESULT get_readOnly(VARIANT_BOOL* p) override { return GetAttrFlag(this->E(), u"readonly", p); }
  HRESULT select() override { return S_OK; }
};

// ... and the type, value and length limit of INPUT elements.
template <class I>
class InputTearOff : public FieldTearOff<I> {
 public:
  using FieldTearOff<I>::FieldTearOff;
  HRESULT get_type(BSTR* p) override { return InputType(this->E(), p); }
  HRESULT put_value(BSTR v) override { return PutAttrText(this->E(), u"value", v); }
  HRESULT get_value(BSTR* p) override { return GetAttrText(this->E(), u"value", p); }
  // A negative limit is refused before the attribute is touched; 0 is accepted.
  HRESULT put_maxLength(LONG v) override { return v < 0 ? E_INVALIDARG : PutAttrLong(this->E(), u"maxlength", v); }
  HRESULT get_maxLength(LONG* p) override { return GetAttrLong(this->E(), u"maxlength", kNoMaxLength, p); }
};

// Adds the members that IHTMLInputTextElement lacks: the type setter, the checked state and the
// size.
class InputImpl final : public InputTearOff<IHTMLInputElement> {
 public:
  using InputTearOff::InputTearOff;
  HRESULT put_type(BSTR v) override { return PutAttrText(E(), u"type", v); }
  HRESULT put_checked(VARIANT_BOOL v) override { return PutAttrFlag(E(), u"checked", v); }
  HRESULT get_checked(VARIANT_BOOL* p) override { return GetAttrFlag(E(), u"checked", p); }
  // Unlike maxLength, the smallest accepted size is 1, so 0 is refused as well.
  HRESULT put_size(LONG v) override { return v < 1 ? E_INVALIDARG : PutAttrLong(E(), u"size", v); }
  HRESULT get_size(LONG* p) override { return GetAttrLong(E(), u"size", 20, p); }
};

class InputTextImpl final : public InputTearOff<IHTMLInputTextElement> {
 public:
  using InputTearOff::InputTearOff;
  HRESULT createTextRange(IHTMLTxtRange** range) override { return NewTextRange(E(), range); }
};

// Appends to `out`, so callers pass a fresh vector. An option's position in this list is the index
// that the SELECT members take and return.
void Options(Node& select, std::vector<Element*>& out) { DescendantsByTag(select, u"OPTION", out); }

// A value attribute that is present wins even when empty; only without one does the option's text
// count. <option>Red</option> gives "Red", <option value="">Red</option> gives "".
std::u16string OptionValue(const Element& option) {
  const std::u16string* v = option.GetAttribute(u"value");
  return v ? *v : option.TextContent();
}

// Holds no list or index of its own: each call that deals with options collects them again and
// reads or writes their "selected" attributes, so indexes follow changes to the tree between
// calls.
class SelectImpl final : public ElementTearOff<IHTMLSelectElement> {
 public:
  using ElementTearOff::ElementTearOff;
  HRESULT put_name(BSTR v) override { return PutAttrText(E(), u"name", v); }
  HRESULT get_name(BSTR* p) override { return GetAttrText(E(), u"name", p); }
  HRESULT get_length(LONG* p) override {
    std::vector<Element*> options;
    Options(E(), options);
    return OutLong(LONG(options.size()), p);
  }
  HRESULT put_selectedIndex(LONG v) override {
    std::vector<Element*> options;
    Options(E(), options);
    // With three options, -1 to 2 are accepted. The size is cast to LONG to keep the comparison
    // signed; compared as unsigned, -1 would become a huge number and be refused.
    if (v < -1 || v >= LONG(options.size())) return E_INVALIDARG;
    Select(options, v);
    return S_OK;
  }
  HRESULT get_selectedIndex(LONG* p) override {
    std::vector<Element*> options;
    Options(E(), options);
    return OutLong(Selected(options), p);
  }
  HRESULT put_value(BSTR v) override {
    std::vector<Element*> options;
    Options(E(), options);
    LONG found = -1;
    // The loop ends at the first match, so of several options with the same value the earliest is
    // taken. Without a match `found` stays -1, which unmarks every option, and the call still
    // succeeds.
    for (size_t i = 0; i < options.size() && found < 0; ++i)
      if (OptionValue(*options[i]) == View(v)) found = LONG(i);
    Select(options, found);
    return S_OK;
  }
  HRESULT get_value(BSTR* p) override {
    std::vector<Element*> options;
    Options(E(), options);
    LONG i = Selected(options);
    return i < 0 ? OutNullBstr(p) : OutBstr(OptionValue(*options[i]), p);
  }
  HRESULT get_type(BSTR* p) override {
    return OutBstr(E().HasAttribute(u"multiple") ? u"select-multiple" : u"select-one", p);
  }
  HRESULT item(VARIANT name, VARIANT index, IDispatch** p) override {
    if (!p) return E_POINTER;
    *p = nullptr;
    std::vector<Element*> options;
    Options(E(), options);
    long i = -1;
    // An integer `name` takes precedence, and `index` is not consulted even if that position does
    // not exist. Any other type of `name`, a string included, falls through to `index`; if neither
    // is an integer, i stays -1.
    if (name.vt == VT_I4 || name.vt == VT_INT)
      i = name.lVal;
    else if (index.vt == VT_I4 || index.vt == VT_INT)
      i = index.lVal;
    // A position outside the list is not an error here, unlike in put_selectedIndex: the caller
    // gets S_OK and the null stored above. The sign is tested before the cast to size_t.
    if (i < 0 || size_t(i) >= options.size()) return S_OK;
    return OutNodeAs(options[i], IID_IDispatch, p);
  }

 private:
  // The first option marked selected; without one, a single-choice list shows its first.
  LONG Selected(const std::vector<Element*>& options) const {
    for (size_t i = 0; i < options.size(); ++i)
      if (options[i]->HasAttribute(u"selected")) return LONG(i);
    // Groups as (empty or multiple) ? -1 : 0. Three unmarked options give 0 in a single-choice
    // list and -1 in a multiple one.
    return options.empty() || E().HasAttribute(u"multiple") ? -1 : 0;
  }
  // Leaves at most one option marked, in a multiple list too. Index -1 equals no position, so
  // every mark is removed.
  static void Select(const std::vector<Element*>& options, LONG index) {
    for (size_t i = 0; i < options.size(); ++i) {
      if (LONG(i) == index) {
        // An option that is already marked keeps its attribute as written.
        if (!options[i]->HasAttribute(u"selected")) options[i]->SetAttribute(u"selected", std::u16string());
      } else {
        options[i]->RemoveAttribute(u"selected");
      }
    }
  }
};

// Builds on FieldTearOff, not InputTearOff, because the value is the element's text instead of an
// attribute, and the interface has no type or length limit.
class TextAreaImpl final : public FieldTearOff<IHTMLTextAreaElement> {
 public:
  using FieldTearOff::FieldTearOff;
  HRESULT put_value(BSTR v) override {
    SetText(E(), v);
    return S_OK;
  }
  HRESULT get_value(BSTR* p) override { return OutBstr(E().TextContent(), p); }
  HRESULT createTextRange(IHTMLTxtRange** range) override { return NewTextRange(E(), range); }
};

class ScriptImpl final : public ElementTearOff<IHTMLScriptElement> {
 public:
  using ElementTearOff::ElementTearOff;
  HRESULT put_src(BSTR v) override { return PutAttrText(E(), u"src", v); }
  HRESULT get_src(BSTR* p) override { return GetAttrText(E(), u"src", p); }
  HRESULT put_type(BSTR v) override { return PutAttrText(E(), u"type", v); }
  // Gives the attribute without the "text" default and lower-casing that InputType applies to
  // INPUT elements.
  HRESULT get_type(BSTR* p) override { return GetAttrText(E(), u"type", p); }
  HRESULT put_text(BSTR v) override {
    SetText(E(), v);
    return S_OK;
  }
  HRESULT get_text(BSTR* p) override { return OutBstr(E().TextContent(), p); }
};

class LinkImpl final : public ElementTearOff<IHTMLLinkElement> {
 public:
  using ElementTearOff::ElementTearOff;
  HRESULT put_href(BSTR v) override { return PutAttrText(E(), u"href", v); }
  HRESULT get_href(BSTR* p) override { return GetAttrText(E(), u"href", p); }
  HRESULT put_rel(BSTR v) override { return PutAttrText(E(), u"rel", v); }
  HRESULT get_rel(BSTR* p) override { return GetAttrText(E(), u"rel", p); }
  HRESULT put_type(BSTR v) override { return PutAttrText(E(), u"type", v); }
  HRESULT get_type(BSTR* p) override { return GetAttrText(E(), u"type", p); }
};

}  // namespace

// The caller must pick a slot that fits the element, since the tag is not checked here. Every slot
// without a case of its own ends in LinkImpl, so a new kind of form interface needs its own case
// or callers would receive a link object.
IDispatch* MakeFormTearOff(Slot slot, Element& e) {
  switch (slot) {
    case kImg: return new ImgImpl(e);
    case kInput: return new InputImpl(e);
    case kInputText: return new InputTextImpl(e);
    case kSelect: return new SelectImpl(e);
    case kTextArea: return new TextAreaImpl(e);
    case kScript: return new ScriptImpl(e);
    default: return new LinkImpl(e);
  }
}

}  // namespace html::detail
