/*
 * Answers questions about a form page held in MSHTML and changes the state of some of its
 * controls. The selection tests come down to one upward walk that looks for a clv:control value on
 * an element or its ancestors. Sections and charts keep what they must remember in clv: attributes
 * and inline styles, so that state stays with the page and outlives the objects here. Rotated text
 * is measured and drawn through one shared font builder, so the computed box and the drawn text
 * agree.
 */
#include "webtext/io/HtmlControlState.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Saturate.h"
#include "platform/gfx/Graphics.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlConversions.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlStyle.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlCleaners.h"
#include "webtext/io/SharedUtil.h"

using platform::ComPtr;
using webtext::BstrText;
using webtext::QueryAs;

namespace {

// Gives the style set on the element itself, without what style sheets add. A null element or a
// failed call gives an empty pointer, which callers test.
ComPtr<IHTMLStyle> InlineStyle(IHTMLElement* element) {
  IHTMLStyle* style = nullptr;
  if (!element || FAILED(element->get_style(&style))) return {};
  return ComPtr<IHTMLStyle>::Adopt(style);
}

std::u16string Display(IHTMLStyle* style) {
  ATL::CComBSTR display;
  if (!style || FAILED(style->get_display(&display.m_str))) return {};
  return BstrText(display);
}

// A length property of a style as text; false when it is not text.
bool StyleLength(IHTMLStyle* style, HRESULT (IHTMLStyle::*get)(VARIANT*), std::u16string& text) {
  VARIANT value;
  platform::VariantInit(&value);
  if (FAILED((style->*get)(&value))) return false;
  const bool isText = value.vt == VT_BSTR;
  if (isText) text = value.bstrVal ? std::u16string(value.bstrVal, platform::SysStringLen(value.bstrVal)) : u"";
  platform::VariantClear(&value);
  return isText;
}

void SetStyleText(IHTMLStyle* style, HRESULT (IHTMLStyle::*put)(VARIANT), const std::u16string& text) {
  VARIANT value;
  platform::VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = platform::SysAllocString(text.c_str());
  (style->*put)(value);
  // The setter leaves the string with its caller, so it is freed here whether or not the call
  // succeeded.
  platform::VariantClear(&value);
}

// A decimal integer of the page, held to the int range; 0 when it is none.
int DecimalInt(const std::u16string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  // Either sign is stepped over by the i++, but only a minus makes the value negative: " -12px"
  // gives -12, "+7" gives 7 and "--3" gives 0.
  bool negative = i < text.size() && (text[i] == u'-' || text[i] == u'+') && text[i++] == u'-';
  // A double does not wrap round on a long run of digits as an int could; TruncatedInt then holds
  // the result to the int range.
  double value = 0;
  for (; i < text.size() && platform::IsAsciiDigit(text[i]); ++i) value = value * 10 + (text[i] - u'0');
  return platform::TruncatedInt(negative ? -value : value);
}

ComPtr<IHTMLElement> SectionBody(IHTMLElement* section) {
  CHtmlElemFindByAttribute bodies(u"clv:control", u"optionalsectionbody", /*stopAtFirst=*/true);
  IterateHtmlDocDOM(section, &bodies);
  IHTMLElement* body = nullptr;
  bodies.GetElement(&body, 0);
  return ComPtr<IHTMLElement>::Adopt(body);
}

int FontStyleBits(const CStyle& style) {
  return (style.GetBold() ? gfx::FontStyleBold : 0) | (style.GetItalic() ? gfx::FontStyleItalic : 0) |
         (style.GetUnderline() ? gfx::FontStyleUnderline : 0) |
         (style.GetStrikeThrough() ? gfx::FontStyleStrikeout : 0);
}

// Measuring and drawing both take their font from here. If one of them built its own, the measured
// box would no longer fit the drawn text.
gfx::Font StyleFont(const CStyle& style) {
  std::u16string family = style.GetFontName() ? style.GetFontName() : u"";
  if (family.empty()) family = u"sans-serif";
  return gfx::Font(family, static_cast<float>(style.GetFontSize()), FontStyleBits(style), gfx::Unit::Point);
}

// Text is measured as on the screen: 96 dots per inch, with the fonts' own metrics.
gfx::RecordingSurface& ScreenSurface() {
  static gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(1, 1), gfx::TextMetricsKind::Font);
  return surface;
}

gfx::RectF MeasureOnScreen(const CStyle& style, const char16_t* text) {
  gfx::Graphics graphics(ScreenSurface());
  return graphics.MeasureString(text, StyleFont(style), gfx::PointF{0, 0});
}

}  // namespace

// Walks upwards from the element and stops at the first match. The overload below differs only in
// the static type of its first argument, so an element passed as IDispatch* would be taken for a
// document.
bool IsInsideElementWithAttribute(IHTMLElement* element, const char16_t* name, const char16_t* value) {
  if (!element || !name) return false;
  CHtmlElemFindByAttribute found = value ? CHtmlElemFindByAttribute(name, value, /*stopAtFirst=*/true)
                                         : CHtmlElemFindByAttribute(name, /*stopAtFirst=*/true);
  IterateHtmlDocUp(element, &found);
  return found.GetNumberOfElements() > 0;
}

bool IsInsideElementWithAttribute(IDispatch* document, const char16_t* name, const char16_t* value) {
  ComPtr<IHTMLElement> element = GetSelectedElementOrParent(document);
  return element && IsInsideElementWithAttribute(element.get(), name, value);
}

bool IsTextSelectedInOptionOrCheckBoxCtrl(IDispatch* document) {
  if (!IsInsideOptionGroup(document) && !IsInsideCheckBox(document)) return false;
  ComPtr<IHTMLTxtRange> range;
  GetSelectedElementOrParent(document, &range);
  ATL::CComBSTR text;
  // A missing range, a failed read and a bare caret, whose text is empty, all give false.
  return range && SUCCEEDED(range->get_text(&text.m_str)) && text.Length() > 0;
}

bool IsInsideTextBox(IDispatch* document) { return IsInsideElementWithAttribute(document, u"clv:control", u"text"); }
bool IsInsideOptionalSection(IDispatch* document) {
  return IsInsideElementWithAttribute(document, u"clv:control", u"optionalsectionbody");
}
bool IsInsideRichEdit(IDispatch* document) {
  return IsInsideElementWithAttribute(document, u"clv:control", u"richtext");
}
bool IsInsideHyperlink(IDispatch* document) {
  return IsInsideElementWithAttribute(document, u"clv:control", u"hyperlink");
}
bool IsInsideOptionGroup(IDispatch* document) {
  return IsInsideElementWithAttribute(document, u"clv:control", u"optiongroup");
}
bool IsInsideCheckBox(IDispatch* document) { return IsInsideElementWithAttribute(document, u"clv:control", u"check"); }

namespace {

// The value a by-reference variant points at, as a variant that borrows it (a copy then
// owns it); a variant of any other kind as it is.
VARIANT Dereferenced(const VARIANT& v) {
  // The pointer members of a VARIANT share one union, so testing pvarVal covers piVal, plVal and
  // the others too.
  if (!(v.vt & VT_BYREF) || !v.pvarVal) return v;
  if (v.vt == (VT_BYREF | VT_VARIANT)) return *v.pvarVal;
  VARIANT plain;
  platform::VariantInit(&plain);
  // Dropping the flag leaves the plain type: VT_BYREF | VT_I4 pointing at 7 becomes VT_I4 holding
  // 7.
  plain.vt = VARTYPE(v.vt & ~VT_BYREF);
  switch (plain.vt) {
    case VT_I2: plain.iVal = *v.piVal; break;
    case VT_I4: plain.lVal = *v.plVal; break;
    case VT_R4: plain.fltVal = *v.pfltVal; break;
    case VT_R8: plain.dblVal = *v.pdblVal; break;
    case VT_BOOL: plain.boolVal = *v.pboolVal; break;
    case VT_BSTR: plain.bstrVal = *v.pbstrVal; break;
    case VT_DISPATCH: plain.pdispVal = *v.ppdispVal; break;
    case VT_UNKNOWN: plain.punkVal = *v.ppunkVal; break;
    default: return v;
  }
  return plain;
}

// Copies of the given arguments, last first, as Invoke takes them.
class ScriptArguments {
 public:
  explicit ScriptArguments(std::initializer_list<VARIANT*> inCallOrder) {
    for (VARIANT* arg : inCallOrder) {
      if (!arg) continue;
      VARIANT copy;
      platform::VariantInit(&copy);
      // This value only borrows its string or interface and must not be cleared. VariantCopy gives
      // the copy its own string or reference, which the destructor clears.
      VARIANT value = Dereferenced(*arg);
      platform::VariantCopy(&copy, &value);
      // Putting each copy in front reverses the order: for (a, null, c) args_ ends as {c, a}, and
      // the script function sees (a, c).
      args_.insert(args_.begin(), copy);
    }
  }
  ~ScriptArguments() {
    for (VARIANT& arg : args_) platform::VariantClear(&arg);
  }
  ScriptArguments(const ScriptArguments&) = delete;
  ScriptArguments& operator=(const ScriptArguments&) = delete;
  // The result points into args_, so this object must outlive the call that uses it.
  DISPPARAMS Params() { return DISPPARAMS{args_.data(), nullptr, UINT(args_.size()), 0}; }

 private:
  std::vector<VARIANT> args_;
};

}  // namespace

bool HtmlExecScript(IHTMLDocument2* document, const std::u16string& functionName, VARIANT* result, VARIANT* firstArg,
                    VARIANT* secondArg, VARIANT* thirdArg, VARIANT* fourthArg, VARIANT* fifthArg) {
  IDispatch* raw = nullptr;
  if (!document || FAILED(document->get_Script(&raw)) || !raw) return false;
  auto script = ComPtr<IDispatch>::Adopt(raw);
  ATL::CComBSTR name(functionName.c_str());
  LPOLESTR names[] = {name.m_str};
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(script->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id))) return false;
  ScriptArguments args({firstArg, secondArg, thirdArg, fourthArg, fifthArg});
  DISPPARAMS params = args.Params();
  EXCEPINFO exception{};
  UINT badArgument = 0;
  HRESULT hr =
      script->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &params, result, &exception, &badArgument);
  // After an exception these strings belong to the caller of Invoke. Otherwise they are still null
  // from the zeroing above, which SysFreeString accepts.
  for (BSTR text : {exception.bstrSource, exception.bstrDescription, exception.bstrHelpFile})
    platform::SysFreeString(text);
  return SUCCEEDED(hr);
}

bool IsInDesignMode(IDispatch* document) {
  auto document2 = QueryAs<IHTMLDocument2>(document, IID_IHTMLDocument2);
  ATL::CComBSTR mode;
  if (!document2 || FAILED(document2->get_designMode(&mode.m_str))) return false;
  return platform::AsciiUpper(BstrText(mode)) == u"ON";
}

bool IsElementVisible(IHTMLElement* element) {
  // One hidden ancestor hides everything below it, so the walk climbs to the root. Only inline
  // display counts: an element hidden by a style sheet rule still gives true.
  ComPtr<IHTMLElement> current(element);
  while (current) {
    ComPtr<IHTMLStyle> style = InlineStyle(current.get());
    if (style && Display(style.get()) == u"none") return false;
    IHTMLElement* parent = nullptr;
    if (FAILED(current->get_parentElement(&parent))) parent = nullptr;
    current = ComPtr<IHTMLElement>::Adopt(parent);
  }
  return true;
}

bool IsElementContentEditable(IHTMLElement* element) {
  auto element3 = QueryAs<IHTMLElement3>(element, IID_IHTMLElement3);
  VARIANT_BOOL editable = VARIANT_FALSE;
  return element3 && SUCCEEDED(element3->get_isContentEditable(&editable)) && editable != VARIANT_FALSE;
}

int GetIEMajorVersion() { return html::GetIEMajorVersion(); }

void SetOptSectionState(IHTMLElement* section, TOptSection state) {
  ComPtr<IHTMLStyle> style = InlineStyle(section);
  ComPtr<IHTMLStyle> bodyStyle = InlineStyle(SectionBody(section).get());
  const bool collapse = state == TOptSection::kCollapse;
  // ToggleOptSectionState and IsOptSectionCollapsed read this display back as the section's state,
  // so the two words must stay the same in all three.
  if (style && bodyStyle) bodyStyle->put_display(ATL::CComBSTR(collapse ? u"none" : u"block"));
  if (!style) return;
  if (collapse) {
    // The full height has to be read before 20px replaces it below. Rounding up keeps a part
    // pixel: 37.5 is stored as 38, and expanding writes 38px back.
    std::u16string height;
    StyleLength(style.get(), &IHTMLStyle::get_height, height);
    const int pixels = platform::TruncatedInt(std::ceil(ConvertHTMLLengthUnit(height.c_str(), CUnitConvert::PixelsY)));
    SetStyleText(style.get(), &IHTMLStyle::put_height, std::u16string(u"20px"));
    SetHTMLNodeAttribute(section, u"clv:optsection-height", Corvanta::IntToStr(pixels).c_str());
  } else {
    SetStyleText(style.get(), &IHTMLStyle::put_height,
                 GetHTMLNodeAttributeText(section, u"clv:optsection-height") + u"px");
  }
  // A shown section is a box in the line that keeps its own width and height: "inline"
  // would drop the percent width the section is given.
  const bool hidden = GetHTMLNodeAttributeText(section, u"clv:opt-section-hidden") == u"true";
  style->put_display(ATL::CComBSTR(hidden ? u"none" : u"inline-block"));
}

void ToggleOptSectionState(IHTMLElement* section) {
  ComPtr<IHTMLElement> body = SectionBody(section);
  if (!body) return;
  // A body with no inline display does not count as expanded: the first toggle writes "block", and
  // the next one collapses it.
  const bool expanded = Display(InlineStyle(body.get()).get()) == u"block";
  SetOptSectionState(section, expanded ? TOptSection::kCollapse : TOptSection::kExpand);
}

bool IsOptSectionCollapsed(IHTMLElement* section) {
  ComPtr<IHTMLElement> body = SectionBody(section);
  return body && Display(InlineStyle(body.get()).get()) == u"none";
}

void GetRotatedTextSize(const CStyle* style, int* width, int* height, const char16_t* text) {
  if (!style || !text) return;
  const gfx::RectF box = MeasureOnScreen(*style, text);
  // Turning swaps the axes: text measured 80 long and 14 high gives a width of 24 and a height of
  // 95. RenderRotatedText takes the 15 off again, so the two must change together.
  if (width) *width = platform::TruncatedInt(box.Height + 10);
  if (height) *height = platform::TruncatedInt(box.Width + 15);
}

void GetRotatedTextSize(IHTMLStyle* style, int* width, int* height, const char16_t* text) {
  if (!style) return;
  CScratchStyle record;
  HtmlFontStyleToCStyle(style, &record, false);
  GetRotatedTextSize(&record, width, height, text);
}

void RenderRotatedText(gfx::DeviceContext* dc, const CStyle* style, const char16_t* text, const gfx::Rect* rect) {
  if (!dc || !style || !text || !rect) return;
  gfx::Graphics graphics(*dc);
  const gfx::Font font = StyleFont(*style);
  graphics.SetClip(gfx::RectF{float(rect->left), float(rect->top), float(rect->right - rect->left),
                              float(rect->bottom - rect->top)});
  const COLORREF colour = style->GetColor();
  // A COLORREF holds red in its low byte, then green, then blue, so 0x000000FF is pure red. The
  // leading 255 makes the brush opaque.
  gfx::SolidBrush brush(gfx::Color(255, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
  int start = 5;
  if (style->GetTextAlign() != CStyle::txaLeft) {
    int boxHeight = 0;
    GetRotatedTextSize(style, nullptr, &boxHeight, text);
    // Adding 15 back makes room the rectangle's height less the bare text length. With a height of
    // 200 and text 80 long, boxHeight is 95 and room is 120: centred text starts 65 above the
    // bottom edge, and right-aligned text starts at 115 and ends 5 short of the top. Text longer
    // than the rectangle makes room negative and is cut by the clip.
    const int room = (rect->bottom - rect->top) - boxHeight + 15;
    start = style->GetTextAlign() == CStyle::txaCenter ? 5 + room / 2 : room - 5;
  }
  // The origin moves to the bottom left corner before the turn, so that x then runs up the
  // rectangle and y to the right. In the other order the move itself would be turned.
  graphics.TranslateTransform(float(rect->left), float(rect->bottom));
  graphics.RotateTransform(-90);
  gfx::StringFormat format;
  graphics.DrawString(text, font, gfx::PointF{float(start), 5}, &format, brush);
}

void RenderRotatedText(gfx::DeviceContext* dc, IHTMLStyle* style, const char16_t* text, const gfx::Rect* rect) {
  if (!style) return;
  CScratchStyle record;
  HtmlFontStyleToCStyle(style, &record, false);
  // Unlike measuring, drawing depends on the alignment, so the paragraph style is read as well.
  HtmlParaStyleToCStyle(style, &record, false);
  RenderRotatedText(dc, &record, text, rect);
}

int GetRadioButtonIndex(IHTMLElement* radio) {
  auto node = QueryAs<IHTMLDOMNode>(radio, IID_IHTMLDOMNode);
  int inputs = 0;
  while (node) {
    IHTMLDOMNode* previous = nullptr;
    if (FAILED(node->get_previousSibling(&previous))) previous = nullptr;
    // Stepping back before looking at the name leaves the radio button itself out: in INPUT,
    // LABEL, INPUT the second input gets 1.
    node = ComPtr<IHTMLDOMNode>::Adopt(previous);
    ATL::CComBSTR name;
    if (node && SUCCEEDED(node->get_nodeName(&name.m_str)) && platform::AsciiUpper(BstrText(name)) == u"INPUT")
      ++inputs;
  }
  return inputs;
}

void CheckRadioButton(IHTMLElement* group, int index) {
  if (!group) return;
  CHtmlElemCheckRadioButton checker(index);
  IterateHtmlDocDOM(group, &checker);
}

CGraphSizeInfoByElement::CGraphSizeInfoByElement(IHTMLElement* chart) : m_chart(chart) {
  ComPtr<IHTMLStyle> style = InlineStyle(chart);
  if (!style) return;
  std::u16string width, height;
  // Both lengths must be text; if either is not, width and height both stay 0.
  if (StyleLength(style.get(), &IHTMLStyle::get_width, width) &&
      StyleLength(style.get(), &IHTMLStyle::get_height, height)) {
    m_width = platform::TruncatedInt(ConvertHTMLLengthUnit(width.c_str(), CUnitConvert::PixelsX));
    m_height = platform::TruncatedInt(ConvertHTMLLengthUnit(height.c_str(), CUnitConvert::PixelsY));
  }
  // Written only while missing, so the first size seen lasts: a chart first read at 400 pixels
  // wide keeps 400 even if a later object finds it at 800.
  if (GetHTMLNodeAttributeText(chart, u"clv:original-height").empty())
    SetHTMLNodeAttribute(chart, u"clv:original-height", Corvanta::IntToStr(m_height).c_str());
  if (GetHTMLNodeAttributeText(chart, u"clv:original-width").empty())
    SetHTMLNodeAttribute(chart, u"clv:original-width", Corvanta::IntToStr(m_width).c_str());
  // Hands the reference to the raw member for the destructor to release. With no style, m_style
  // stays null and the setters change only the fields.
  m_style = style.Detach();
}

CGraphSizeInfoByElement::~CGraphSizeInfoByElement() {
  if (m_style) m_style->Release();
}

int CGraphSizeInfoByElement::Original(const char16_t* name, int fallback) const {
  const std::u16string text = GetHTMLNodeAttributeText(m_chart, name);
  return text.empty() ? fallback : DecimalInt(text);
}

int CGraphSizeInfoByElement::GetWidth() { return Original(u"clv:original-width", m_width); }
int CGraphSizeInfoByElement::GetHeight() { return Original(u"clv:original-height", m_height); }

namespace {

// Writes a whole number of pixels into a size property of the style.
void SetPixels(IHTMLStyle* style, HRESULT (IHTMLStyle::*put)(VARIANT), int pixels) {
  if (!style) return;
  VARIANT value;
  platform::VariantInit(&value);
  // An integer owns nothing, so unlike SetStyleText this needs no VariantClear.
  value.vt = VT_I4;
  value.lVal = pixels;
  (style->*put)(value);
}

}  // namespace

// The attribute is left alone, so after SetWidth(800) on a chart recorded at 400, GetWidth still
// answers 400.
void CGraphSizeInfoByElement::SetWidth(int width) {
  m_width = width;
  SetPixels(m_style, &IHTMLStyle::put_width, width);
}

void CGraphSizeInfoByElement::SetHeight(int height) {
  m_height = height;
  SetPixels(m_style, &IHTMLStyle::put_height, height);
}
