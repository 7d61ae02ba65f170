/*
 * Reads a control element's identity, size and inline style through MSHTML and puts rebuilt markup
 * in its place. ReadControlElement does the main work for a dialog that loads itself; the other
 * functions are independent helpers. Null BSTRs become empty strings, and interface pointers
 * handed out by getters go straight into ComPtr, which releases them.
 */
#include "lv/formdialogs/ControlElement.h"

#include "core/document/Style.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlStyle.h"
#include "webtext/dom/HtmlWalkers.h"

using platform::ComPtr;

namespace {

// A null BSTR is a valid empty string, but std::u16string can't be built from a null pointer.
std::u16string Text(const ATL::CComBSTR& text) {
  return text.m_str ? std::u16string(text.m_str, text.Length()) : std::u16string();
}

// A width or height given as text; numbers and empty values give nothing.
std::u16string TextValue(const webtext::ScopedVariant& value) {
  if (value.v.vt != VT_BSTR || !value.v.bstrVal) return {};
  return std::u16string(value.v.bstrVal, platform::SysStringLen(value.v.bstrVal));
}

}  // namespace

CControlElementBasics ReadControlElement(IHTMLElement* element, CStyle& style, EStyleParts parts) {
  CControlElementBasics basics;
  if (!element) return basics;
  ATL::CComBSTR id;
  element->get_id(&id.m_str);
  basics.id = Text(id);
  GetHTMLNodeAttribute(element, u"clv:controlname", basics.name);
  IHTMLStyle* raw = nullptr;
  // Without an inline style `style` stays untouched, and the id and name already read are still
  // returned.
  if (FAILED(element->get_style(&raw)) || !raw) return basics;
  const auto inlineStyle = ComPtr<IHTMLStyle>::Adopt(raw);
  ATL::CComBSTR align;
  inlineStyle->get_textAlign(&align.m_str);
  basics.textAlign = Text(align);
  webtext::ScopedVariant width, height;
  inlineStyle->get_width(&width.v);
  inlineStyle->get_height(&height.v);
  basics.width = TextValue(width);
  basics.height = TextValue(height);
  // kFontBackground takes font and background, kFontBackgroundBorder adds the borders, and
  // kWithParagraph adds both paragraph and borders.
  HtmlFontStyleToCStyle(inlineStyle.get(), &style, true);
  if (parts == EStyleParts::kWithParagraph) HtmlParaStyleToCStyle(inlineStyle.get(), &style, true);
  HtmlBackgroundStyleToCStyle(inlineStyle.get(), &style, true);
  if (parts != EStyleParts::kFontBackground) HtmlBorderStyleToCStyle(inlineStyle.get(), &style, true);
  return basics;
}

void SetNoBorders(CStyle& style) {
  style.SetBorderTop(false);
  style.SetBorderBottom(false);
  style.SetBorderLeft(false);
  style.SetBorderRight(false);
  style.SetMask(CStyle::mskBorderTop | CStyle::mskBorderBottom | CStyle::mskBorderLeft | CStyle::mskBorderRight);
}

// Setting outerHTML takes the old element out of the page; `element` then no longer stands for the
// control shown there.
void ReplaceElementMarkup(IHTMLElement* element, const std::u16string& html) {
  if (element) element->put_outerHTML(ATL::CComBSTR(html.c_str()));
}

std::u16string ElementInnerText(IHTMLElement* element) {
  ATL::CComBSTR text;
  if (element) element->get_innerText(&text.m_str);
  return Text(text);
}

bool IsCheckedInput(IHTMLElement* element) {
  const ComPtr<IHTMLInputElement> input = webtext::QueryAs<IHTMLInputElement>(element, IID_IHTMLInputElement);
  // Stays false when the element is no input or the call fails.
  VARIANT_BOOL checked = VARIANT_FALSE;
  if (input) input->get_checked(&checked);
  return checked != VARIANT_FALSE;
}

std::vector<ComPtr<IHTMLElement>> ElementsBelow(IHTMLElement* root, const char16_t* tag) {
  CHtmlElemFindByTagName finder(tag, /*stopAtFirst=*/false);
  IterateHtmlDocDown(root, &finder);
  std::vector<ComPtr<IHTMLElement>> found;
  for (int i = 0; i < finder.GetNumberOfElements(); ++i) {
    IHTMLElement* element = nullptr;
    finder.GetElement(&element, i);
    // Adopt takes over the reference GetElement handed out instead of adding one.
    found.push_back(ComPtr<IHTMLElement>::Adopt(element));
  }
  return found;
}
