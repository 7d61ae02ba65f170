// IHTMLStyle (with IHTMLStyle2 to 4) over an element's inline style, kept in its "style"
// attribute, or over its runtime style, which is never written into the markup. One style
// object of each kind per element while it is referenced.
#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"
#include "platform/html/dom/Style.h"
#include "platform/html/dom/StyleShorthand.h"
#include "platform/html/mshtml/ComSupport.h"

namespace html::detail {

namespace {

// "borderCollapse" to "border-collapse"; names with a hyphen stay as they are.
std::u16string CssName(std::u16string_view name) {
  std::u16string out;
  for (char16_t c : name) {
    // Each capital becomes a hyphen and its small letter, so a leading capital yields a leading
    // hyphen.
    if (platform::IsAsciiUpper(c)) {
      out += u'-';
      out += platform::ToLowerAscii(c);
    } else {
      out += c;
    }
  }
  return out;
}

// Tells PutV how to treat numbers: Length appends "px", Colour writes "#rrggbb", Text takes the
// number as it is. Reading does not depend on it.
enum class Kind { Text, Length, Colour };

class StyleObjectImpl;

}  // namespace

// The shared logic behind the property methods: reads go through Get and writes through Set, which
// choose between the runtime style and the "style" attribute. It stays outside the unnamed
// namespace because the slots in Binding point to this type.
class StyleObject : public ComObject<IHTMLStyle, IHTMLStyle2, IHTMLStyle3, IHTMLStyle4> {
 public:
  StyleObject(Element& e, bool runtime) : element_(&e), runtime_(runtime) {}

 protected:
  ~StyleObject() override {
    // The binding's slot does not own the object, so it has to be emptied here; otherwise StyleOf
    // would hand out a dangling pointer. element_ is still valid, as members are destroyed after
    // this body.
    Binding& b = BindingOf(*element_);
    (runtime_ ? b.runtimeStyle : b.inlineStyle) = nullptr;
  }

  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLStyle) return static_cast<IHTMLStyle*>(this);
    if (riid == IID_IHTMLStyle2) return static_cast<IHTMLStyle2*>(this);
    if (riid == IID_IHTMLStyle3) return static_cast<IHTMLStyle3*>(this);
    if (riid == IID_IHTMLStyle4) return static_cast<IHTMLStyle4*>(this);
    return nullptr;
  }

  // A longhand reads through the shorthands that set it, and a property set moves behind
  // any later declaration that would override it (StyleShorthand.h).
  std::u16string Get(std::u16string_view prop) const {
    // An absent property reads as empty text in the inline case below, so callers use emptiness as
    // the test for "not set".
    if (runtime_) return CascadedStyleValue(element_->RuntimeStyle(), prop);
    const std::u16string* text = element_->GetAttribute(u"style");
    return text ? CascadedStyleValue(ParseStyle(*text), prop) : std::u16string();
  }
  void Set(std::u16string_view prop, std::u16string value) const {
    if (runtime_) {
      StyleList list = element_->RuntimeStyle();
      // Has to be found out before the list is edited, because the edit itself moves the property.
      // An empty value removes, so there is nothing to move.
      bool moved = !value.empty() && StyleValueShadowed(list, prop);
      SetCascadedStyleValue(list, prop, std::move(value));
      // Clearing the property first gives up its old place, so that the next call adds it behind
      // the declaration that overrode it.
      if (moved) element_->SetRuntimeStyle(prop, {});
      element_->SetRuntimeStyle(prop, StyleValue(list, prop));
      return;
    }
    const std::u16string* text = element_->GetAttribute(u"style");
    // The whole attribute is parsed, edited and written back, so setting one property also
    // rewrites the text of the others in StyleText's form.
    StyleList list = text ? ParseStyle(*text) : StyleList();
    SetCascadedStyleValue(list, prop, std::move(value));
    SetInlineStyleText(*element_, StyleText(list));
  }

  HRESULT GetT(std::u16string_view prop, BSTR* p) const { return OutBstr(Get(prop), p); }
  HRESULT PutT(std::u16string_view prop, BSTR v) const {
    Set(prop, std::u16string(v, platform::SysStringLen(v)));
    return S_OK;
  }
  HRESULT GetV(std::u16string_view prop, VARIANT* p) const { return OutVariantText(Get(prop), p); }
  // Turns the variant into CSS text according to `kind` and stores it. On a type that cannot be
  // converted the style is left as it was.
  HRESULT PutV(std::u16string_view prop, const VARIANT& v, Kind kind) const {
    std::u16string text;
    if ((v.vt == VT_I4 || v.vt == VT_INT || v.vt == VT_I2) && kind == Kind::Colour) {
      static const char16_t kHex[] = u"0123456789abcdef";
      // A negative VT_I2 is sign-extended, but the loop below uses the low 24 bits alone: -1 gives
      // "#ffffff".
      uint32_t n = v.vt == VT_I2 ? uint32_t(v.iVal) : uint32_t(v.lVal);
      text = u"#";
      // Six hex digits from the highest down, zeros included: 255 gives "#0000ff" and 0xFF8000
      // gives "#ff8000".
      for (int shift = 20; shift >= 0; shift -= 4) text += kHex[(n >> shift) & 0xF];
    } else if (v.vt != VT_BSTR && v.vt != VT_EMPTY && v.vt != VT_NULL && kind == Kind::Length) {
      if (!VariantText(v, text)) return DISP_E_TYPEMISMATCH;
      // The number 12 becomes "12px". Strings, empty and null variants do not come this way, so
      // "50%" keeps its own unit.
      if (v.vt != VT_BOOL) text += u"px";
    } else if (!VariantText(v, text)) {
      return DISP_E_TYPEMISMATCH;
    }
    Set(prop, std::move(text));
    return S_OK;
  }
  HRESULT GetDecoration(std::u16string_view word, VARIANT_BOOL* p) const {
    std::u16string d = AsciiLower(Get(u"text-decoration"));
    // A plain search in lower-cased text, so `word` has to be passed in lower case.
    return OutBool(d.find(word) != std::u16string::npos, p);
  }
  // Switching "line-through" on for "underline" gives "underline line-through". A word already
  // present is dropped and added again at the end, so it does not appear twice.
  HRESULT PutDecoration(std::u16string_view word, VARIANT_BOOL on) const {
    // The decoration's words, without "none" and without this word; then the word when on.
    std::u16string d = Get(u"text-decoration");
    std::u16string out;
    size_t i = 0;
    while (i < d.size()) {
      while (i < d.size() && d[i] == u' ') ++i;
      size_t j = i;
      while (j < d.size() && d[j] != u' ') ++j;
      // A view into `d`, which therefore must stay unchanged during the loop. It is empty when the
      // text ends in blanks, hence the test below.
      std::u16string_view w(d.data() + i, j - i);
      if (!w.empty() && !EqualsNoCase(w, word) && !EqualsNoCase(w, u"none")) {
        if (!out.empty()) out += u' ';
        out += w;
      }
      i = j;
    }
    if (on) {
      if (!out.empty()) out += u' ';
      out += word;
    }
    // Removing the last word writes "none", which states the absence explicitly. If nothing was
    // declared before, the value stays empty and no declaration is made up.
    Set(u"text-decoration", out.empty() && !d.empty() ? std::u16string(u"none") : out);
    return S_OK;
  }

  Ref<Element> element_;
  bool runtime_;
};

namespace {

class StyleObjectImpl final : public StyleObject {
 public:
  using StyleObject::StyleObject;

#define LV_STYLE_TEXT(Name, css)                               \
  HRESULT put_##Name(BSTR v) override { return PutT(css, v); } \
  HRESULT get_##Name(BSTR* p) override { return GetT(css, p); }
// The kind matters for the setter alone. lineHeight is Text, so the number 2 stays a bare factor
// and does not become "2px".
#define LV_STYLE_VARIANT(Name, css, kind)                               \
  HRESULT put_##Name(VARIANT v) override { return PutV(css, v, kind); } \
  HRESULT get_##Name(VARIANT* p) override { return GetV(css, p); }

  LV_STYLE_TEXT(fontFamily, u"font-family")
  LV_STYLE_TEXT(fontStyle, u"font-style")
  LV_STYLE_TEXT(fontWeight, u"font-weight")
  LV_STYLE_VARIANT(fontSize, u"font-size", Kind::Length)
  LV_STYLE_VARIANT(color, u"color", Kind::Colour)
  LV_STYLE_VARIANT(backgroundColor, u"background-color", Kind::Colour)
  LV_STYLE_VARIANT(verticalAlign, u"vertical-align", Kind::Text)
  LV_STYLE_TEXT(textAlign, u"text-align")
  LV_STYLE_VARIANT(textIndent, u"text-indent", Kind::Length)
  LV_STYLE_VARIANT(lineHeight, u"line-height", Kind::Text)
  LV_STYLE_VARIANT(paddingTop, u"padding-top", Kind::Length)
  LV_STYLE_VARIANT(paddingRight, u"padding-right", Kind::Length)
  LV_STYLE_VARIANT(paddingBottom, u"padding-bottom", Kind::Length)
  LV_STYLE_VARIANT(paddingLeft, u"padding-left", Kind::Length)
  LV_STYLE_TEXT(border, u"border")
  LV_STYLE_TEXT(borderColor, u"border-color")
  LV_STYLE_TEXT(borderWidth, u"border-width")
  LV_STYLE_VARIANT(borderTopColor, u"border-top-color", Kind::Colour)
  LV_STYLE_VARIANT(borderRightColor, u"border-right-color", Kind::Colour)
  LV_STYLE_VARIANT(borderBottomColor, u"border-bottom-color", Kind::Colour)
  LV_STYLE_VARIANT(borderLeftColor, u"border-left-color", Kind::Colour)
  LV_STYLE_TEXT(borderTopStyle, u"border-top-style")
  LV_STYLE_TEXT(borderRightStyle, u"border-right-style")
  LV_STYLE_TEXT(borderBottomStyle, u"border-bottom-style")
  LV_STYLE_TEXT(borderLeftStyle, u"border-left-style")
  LV_STYLE_VARIANT(width, u"width", Kind::Length)
  LV_STYLE_VARIANT(height, u"height", Kind::Length)
  LV_STYLE_VARIANT(left, u"left", Kind::Length)
  LV_STYLE_VARIANT(top, u"top", Kind::Length)
  LV_STYLE_TEXT(display, u"display")
  LV_STYLE_TEXT(visibility, u"visibility")
  LV_STYLE_TEXT(tableLayout, u"table-layout")
  LV_STYLE_TEXT(borderCollapse, u"border-collapse")
  LV_STYLE_TEXT(position, u"position")
  LV_STYLE_TEXT(writingMode, u"writing-mode")
  LV_STYLE_TEXT(wordWrap, u"word-wrap")
  LV_STYLE_VARIANT(minHeight, u"min-height", Kind::Length)
#undef LV_STYLE_TEXT
#undef LV_STYLE_VARIANT

  HRESULT put_textDecorationUnderline(VARIANT_BOOL v) override { return PutDecoration(u"underline", v); }
  HRESULT get_textDecorationUnderline(VARIANT_BOOL* p) override { return GetDecoration(u"underline", p); }
  HRESULT put_textDecorationLineThrough(VARIANT_BOOL v) override { return PutDecoration(u"line-through", v); }
  HRESULT get_textDecorationLineThrough(VARIANT_BOOL* p) override { return GetDecoration(u"line-through", p); }

  // Replaces the entire style, not just the properties named in the text. The inline case passes
  // the text on as given, while get_cssText returns it parsed and written out again.
  HRESULT put_cssText(BSTR v) override {
    std::u16string_view text(v, platform::SysStringLen(v));
    if (!runtime_) {
      SetInlineStyleText(*element_, text);
      return S_OK;
    }
    StyleList fresh = ParseStyle(text);
    // Iterates over a copy, since the calls to SetRuntimeStyle change the element's own list.
    // Properties missing from the new text are cleared first, then the new ones are set.
    StyleList old = element_->RuntimeStyle();
    for (const auto& [name, value] : old)
      if (StyleValue(fresh, name).empty()) element_->SetRuntimeStyle(name, {});
    for (auto& [name, value] : fresh) element_->SetRuntimeStyle(name, value);
    return S_OK;
  }
  HRESULT get_cssText(BSTR* p) override {
    if (runtime_) return OutBstr(StyleText(element_->RuntimeStyle()), p);
    const std::u16string* text = element_->GetAttribute(u"style");
    return OutBstr(text ? StyleText(ParseStyle(*text)) : std::u16string(), p);
  }
  // Accepts script names and CSS names through CssName. As the kind is Text, a number gets no unit
  // here: 10 for "width" is stored without "px", unlike put_width.
  HRESULT setAttribute(BSTR name, VARIANT value, LONG) override {
    if (!platform::SysStringLen(name)) return E_INVALIDARG;
    return PutV(CssName(View(name)), value, Kind::Text);
  }
  HRESULT getAttribute(BSTR name, LONG, VARIANT* value) override { return GetV(CssName(View(name)), value); }
  HRESULT removeAttribute(BSTR name, LONG, VARIANT_BOOL* success) override {
    std::u16string css = CssName(View(name));
    // Get looks through shorthands, so a longhand that is set by a shorthand alone also counts as
    // present.
    bool had = !Get(css).empty();
    if (had) Set(css, {});
    return success ? OutBool(had, success) : S_OK;
  }
};

}  // namespace

IHTMLStyle* StyleOf(Element& e, bool runtime) {
  Binding& b = BindingOf(e);
  StyleObject*& cached = runtime ? b.runtimeStyle : b.inlineStyle;
  // The slot is a plain pointer and the AddRef below is for the caller. When the last reference
  // goes, the destructor empties the slot, and the next call creates a new object.
  if (!cached) cached = new StyleObjectImpl(e, runtime);
  IHTMLStyle* style = static_cast<IHTMLStyle*>(cached);
  style->AddRef();
  return style;
}

}  // namespace html::detail
