/*
 * Rewrites the elements that a page walk hands to OnElementFound, in place and through the MSHTML
 * element interfaces. The radio, id, attribute and paste visitors change an element as it is
 * found, while the text replacer only collects elements and does its work in ReplaceAll, once the
 * walk is over. There ReplaceElement asks ControlMarkup for substitute markup, lets ShowAsText
 * adjust the element, and then swaps it or marks a table cell. The replacer reads "clv:control"
 * and "clv:display-value", so it has to run before the "clv:" attributes are stripped from the
 * same page.
 */
#include "webtext/io/HtmlCleaners.h"

#include <string>

#include "groundwork/DebugHelper.h"
#include "groundwork/HtmlUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"

using platform::ComPtr;
using webtext::BstrText;
using webtext::QueryAs;

namespace {

std::u16string InputType(IHTMLInputElement* input) {
  ATL::CComBSTR type;
  if (FAILED(input->get_type(&type.m_str))) return {};
  return BstrText(type);
}

bool IsChecked(IHTMLInputElement* input) {
  VARIANT_BOOL checked = VARIANT_FALSE;
  return SUCCEEDED(input->get_checked(&checked)) && checked != VARIANT_FALSE;
}

// Page text as markup text.
std::u16string Escaped(const std::u16string& text) {
  return groundwork::HtmlEscape(text.c_str(), /*spaces=*/false, /*lineBreaks=*/false, /*dashes=*/false);
}

std::u16string InnerText(IHTMLElement* element) {
  ATL::CComBSTR text;
  if (FAILED(element->get_innerText(&text.m_str))) return {};
  return BstrText(text);
}

// Both constants are finished markup and do not go through Escaped, which would turn their
// entities into visible text.
constexpr const char16_t* kChecked = u"(x)&nbsp;";
constexpr const char16_t* kUnchecked = u"(&nbsp;)&nbsp;";

// An empty result does not keep the input: ControlMarkup still answers true for it, and
// ReplaceElement then writes a single non-breaking space.
std::u16string InputMarkup(IHTMLElement* element) {
  auto input = QueryAs<IHTMLInputElement>(element, IID_IHTMLInputElement);
  if (!input) return {};
  const std::u16string type = InputType(input.get());
  if (type == u"button") return Escaped(GetHTMLNodeAttributeText(element, u"value"));
  if (type == u"checkbox" || type == u"radio") return IsChecked(input.get()) ? kChecked : kUnchecked;
  if (type == u"image") return u"<img src=\"" + Escaped(GetHTMLNodeAttributeText(element, u"src")) + u"\"/>";
  return {};
}

bool IsOptionSelected(IHTMLElement* option) {
  VARIANT value;
  platform::VariantInit(&value);
  if (FAILED(option->getAttribute(ATL::CComBSTR(u"selected"), 0, &value))) return false;
  // The attribute can arrive as a boolean or as a string; for a string, being there is enough,
  // whatever it says. The result is taken before VariantClear, which frees that string.
  bool selected = (value.vt == VT_BOOL && value.boolVal != VARIANT_FALSE) || (value.vt == VT_BSTR && value.bstrVal);
  platform::VariantClear(&value);
  return selected;
}

// A select whose "clv:control" is "list" gives every option with its mark; any other gives just
// the chosen option's text. With options A, B, C and selected index 1, the second kind gives B.
std::u16string SelectMarkup(IHTMLElement* element) {
  auto select = QueryAs<IHTMLSelectElement>(element, IID_IHTMLSelectElement);
  if (!select) return {};
  const bool list = GetHTMLNodeAttributeText(element, u"clv:control") == u"list";
  // If the calls below fail and leave these values, a count of 0 visits no option, and -1 matches
  // no index, so nothing is taken as chosen.
  LONG count = 0, chosen = -1;
  select->get_length(&count);
  select->get_selectedIndex(&chosen);
  std::u16string markup;
  for (LONG i = 0; i < count; ++i) {
    VARIANT index;
    platform::VariantInit(&index);
    index.vt = VT_I4;
    index.lVal = i;
    IDispatch* item = nullptr;
    if (FAILED(select->item(index, index, &item)) || !item) continue;
    auto option = QueryAs<IHTMLElement>(ComPtr<IDispatch>::Adopt(item).get(), IID_IHTMLElement);
    if (!option) continue;
    const bool selected = list ? IsOptionSelected(option.get()) : i == chosen;
    if (list)
      markup += (selected ? u"(x)&nbsp" : u"(&nbsp;)&nbsp") + Escaped(InnerText(option.get())) + u"<br />";
    else if (selected)
      markup += Escaped(InnerText(option.get()));
  }
  return markup;
}

void SetStyleText(IHTMLStyle* style, const char16_t* name, const char16_t* text) {
  VARIANT value;
  platform::VariantInit(&value);
  value.vt = VT_BSTR;
  // The variant owns this string until VariantClear frees it, so the call that uses it has to
  // stand in between.
  value.bstrVal = platform::SysAllocString(text);
  style->setAttribute(ATL::CComBSTR(name), value, 0);
  platform::VariantClear(&value);
}

// The bound takes in the control characters below U+0020 and the blank itself; a non-breaking
// space (U+00A0) lies above it and is kept.
bool IsBlankOrControl(char16_t c) { return c <= u' '; }

// For " a b" followed by CR and LF, first stops at 1 and last at 4, which gives "a b". In a text
// of blanks alone first reaches last, and the result is empty.
std::u16string Trimmed(const std::u16string& text) {
  std::size_t first = 0, last = text.size();
  while (first < last && IsBlankOrControl(text[first])) ++first;
  while (last > first && IsBlankOrControl(text[last - 1])) --last;
  return text.substr(first, last - first);
}

}  // namespace

bool CHtmlElemCheckRadioButton::OnElementFound(IHTMLElement* element) {
  auto input = QueryAs<IHTMLInputElement>(element, IID_IHTMLInputElement);
  // Other elements leave before the count, so they do not shift the index. The count starts at -1,
  // which makes the first radio number 0, and runs over the whole walk whatever the group names,
  // so one visitor serves one walk.
  if (!input || webtext::TagName(element) != u"INPUT" || InputType(input.get()) != u"radio") return true;
  ++m_seen;
  input->put_checked(m_seen == m_index ? VARIANT_TRUE : VARIANT_FALSE);
  return true;
}

bool CHtmlElemResetID::OnElementFound(IHTMLElement* element) {
  if (!element) return true;
  ATL::CComBSTR id;
  // Read before put_id overwrites it, since the old id is saved below.
  element->get_id(&id.m_str);
  const std::u16string name = GetHTMLNodeAttributeText(element, u"clv:controlname");
  if (!name.empty()) {
    element->put_id(ATL::CComBSTR(kNullId));
    SetHTMLNodeAttribute(element, u"clv:temp-controlname", name.c_str());
    SetHTMLNodeAttribute(element, u"clv:temp-id", BstrText(id).c_str());
    // With the name emptied, a second visit skips this block; otherwise it would store the null id
    // over the saved one.
    SetHTMLNodeAttribute(element, u"clv:controlname", u"");
  }
  // Stands outside the block above, so that a section without a control name gets the null id too.
  if (GetHTMLNodeAttributeText(element, u"clv:control") == u"optionalsection") element->put_id(ATL::CComBSTR(kNullId));
  return true;
}

bool CHtmlStripCLVAttributes::OnElementFound(IHTMLElement* element) {
  if (!element) {
    DebugHlpr_MASSERT("pElem", "HtmlUtil", __LINE__);
    return true;
  }
  // Names first, removals after, so the removals do not disturb the walk by index.
  std::vector<std::u16string> names;
  const long count = GetHTMLNodeAttributeCount(element);
  for (long i = 0; i < count; ++i) {
    IHTMLDOMAttribute* raw = nullptr;
    GetHTMLNodeAttribute(element, static_cast<int>(i), &raw);
    auto attribute = ComPtr<IHTMLDOMAttribute>::Adopt(raw);
    ATL::CComBSTR name;
    if (!attribute || FAILED(attribute->get_nodeName(&name.m_str))) continue;
    std::u16string text = BstrText(name);
    // The prefix with nothing after the colon does not count, and the comparison is
    // case-sensitive.
    if (text.size() > 4 && text.compare(0, 4, u"clv:") == 0) names.push_back(std::move(text));
  }
  for (const std::u16string& name : names) RemoveHTMLNodeAttribute(element, name.c_str());
  return true;
}

bool CHtmlReplaceCtrlWithText::OnElementFound(IHTMLElement* element) {
  // Nothing is rewritten yet, because replacing elements here would change the tree that is being
  // walked.
  if (element) m_elements.emplace_back(element);
  return true;
}

void CHtmlReplaceCtrlWithText::ReplaceAll() {
  // Going backwards, a link is reached after the controls inside it, so its innerText already
  // holds the text they became.
  for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it) ReplaceElement(it->get());
}

// True means that the element is to be replaced, even when markup stays empty. The flag is tested
// together with the tag, so an element whose flag is off falls through to false.
bool CHtmlReplaceCtrlWithText::ControlMarkup(IHTMLElement* element, std::u16string& markup) {
  const std::u16string tag = webtext::TagName(element);
  if ((m_flags & kControls) && tag == u"INPUT") {
    markup = InputMarkup(element);
    return true;
  }
  if ((m_flags & kControls) && tag == u"SELECT") {
    markup = SelectMarkup(element);
    return true;
  }
  if ((m_flags & kControls) && (tag == u"TEXTAREA" || tag == u"BUTTON")) {
    // A BUTTON has no text area interface, so area is null for it and its value attribute is used
    // instead.
    auto area = QueryAs<IHTMLTextAreaElement>(element, IID_IHTMLTextAreaElement);
    ATL::CComBSTR value;
    if (area) area->get_value(&value.m_str);
    markup = Escaped(area ? BstrText(value) : GetHTMLNodeAttributeText(element, u"value"));
    return true;
  }
  if ((m_flags & kHyperlinks) && tag == u"A") {
    markup = Escaped(InnerText(element));
    return true;
  }
  return false;
}

// Controls that stay in place but show as plain text.
void CHtmlReplaceCtrlWithText::ShowAsText(IHTMLElement* element) {
  const std::u16string control = GetHTMLNodeAttributeText(element, u"clv:control");
  if (control == u"text" || control == u"richtext" || control == u"formula" || control == u"date") {
    if (auto element3 = QueryAs<IHTMLElement3>(element, IID_IHTMLElement3))
      element3->put_contentEditable(ATL::CComBSTR(u"false"));
  } else if (control == u"check" || control == u"optiongroup") {
    IHTMLStyle* raw = nullptr;
    if (FAILED(element->get_style(&raw)) || !raw) return;
    auto style = ComPtr<IHTMLStyle>::Adopt(raw);
    SetStyleText(style.get(), u"borderStyle", u"none");
    SetStyleText(style.get(), u"backgroundColor", u"transparent");
  } else if (control == u"rotatedtext") {
    // innerText takes plain text, so the attribute's value is passed without Escaped.
    element->put_innerText(ATL::CComBSTR(GetHTMLNodeAttributeText(element, u"clv:display-value").c_str()));
  }
}

void CHtmlReplaceCtrlWithText::ReplaceElement(IHTMLElement* element) {
  if (!element) return;
  std::u16string markup;
  bool replace = ControlMarkup(element, markup);
  // Runs after ControlMarkup, which has to read the element unchanged, and before put_outerHTML,
  // which takes the element out of the page.
  if (m_flags & kControls) ShowAsText(element);
  if (replace) {
    markup = Trimmed(markup);
    element->put_outerHTML(ATL::CComBSTR((markup.empty() ? std::u16string(u"&nbsp;") : markup).c_str()));
    return;
  }
  const std::u16string tag = webtext::TagName(element);
  if ((m_flags & kCellTabs) && (tag == u"TD" || tag == u"TH")) {
    ATL::CComBSTR inner;
    element->get_innerHTML(&inner.m_str);
    // Writing innerHTML builds the cell's descendants anew, so references collected for them no
    // longer point into the page; the backward order has dealt with them by now.
    element->put_innerHTML(ATL::CComBSTR((BstrText(inner) + kCellTab).c_str()));
  }
}

bool CHtmlPasteCleaner::OnElementFound(IHTMLElement* element) {
  if (!element) return true;
  VARIANT_BOOL removed = VARIANT_FALSE;
  element->removeAttribute(ATL::CComBSTR(u"className"), 0, &removed);
  // The engine keeps the class under its markup name only.
  if (!removed) element->removeAttribute(ATL::CComBSTR(u"class"), 0, &removed);
  // The inline style goes before the table branch; removed later, it would take the collapsed
  // borders set there with it.
  element->removeAttribute(ATL::CComBSTR(u"style"), 0, &removed);
  if (platform::AsciiLower(webtext::TagName(element)) == u"table") {
    element->removeAttribute(ATL::CComBSTR(u"cellPadding"), 0, &removed);
    element->removeAttribute(ATL::CComBSTR(u"border"), 0, &removed);
    VARIANT one;
    platform::VariantInit(&one);
    one.vt = VT_I4;
    one.lVal = 1;
    element->setAttribute(ATL::CComBSTR(u"cellSpacing"), one, 0);
    IHTMLStyle* raw = nullptr;
    if (SUCCEEDED(element->get_style(&raw)) && raw) {
      auto style2 = QueryAs<IHTMLStyle2>(ComPtr<IHTMLStyle>::Adopt(raw).get(), IID_IHTMLStyle2);
      if (style2) style2->put_borderCollapse(ATL::CComBSTR(u"collapse"));
    }
  }
  // Event handlers, last attribute first.
  for (long i = GetHTMLNodeAttributeCount(element) - 1; i >= 0; --i) {
    IHTMLDOMAttribute* raw = nullptr;
    GetHTMLNodeAttribute(element, static_cast<int>(i), &raw);
    auto attribute = ComPtr<IHTMLDOMAttribute>::Adopt(raw);
    ATL::CComBSTR name;
    VARIANT value;
    platform::VariantInit(&value);
    if (!attribute || FAILED(attribute->get_nodeName(&name.m_str)) || FAILED(attribute->get_nodeValue(&value)))
      continue;
    const bool handler =
        value.vt == VT_BSTR && platform::SysStringLen(value.bstrVal) > 0 && BstrText(name).compare(0, 2, u"on") == 0;
    // Cleared before the test below, so the value is released whether or not the attribute is a
    // handler.
    platform::VariantClear(&value);
    if (!handler) continue;
    webtext::ScopedVariant empty(u"");
    // The attribute stays, with an empty string as its value. A later pass skips it, because
    // handler asks for a string that is not empty.
    attribute->put_nodeValue(empty.v);
  }
  return true;
}
