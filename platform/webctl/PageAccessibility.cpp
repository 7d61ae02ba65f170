// The page's elements as the parts of the browser server window, for assistive
// technologies: its text, links and clickable elements, and its form fields with their
// values, in document order. A field is named by its label (a LABEL for it), else its
// title, else the text just before it; a link or a button by its text.

#include "platform/webctl/PageAccessibility.h"

#include <algorithm>

#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/webctl/CppWebBrowser.h"

namespace vcl {

namespace {

// A page tells at most this many elements.
constexpr size_t kMaxPageParts = 5000;

std::u16string Trimmed(std::u16string_view text) {
  std::u16string out;
  bool space = false;
  for (char16_t c : text) {
    if (platform::IsHtmlSpace(c) || c == 0xA0) {
      space = !out.empty();
      continue;
    }
    if (space) out += u' ';
    space = false;
    out += c;
  }
  return out;
}

template <class I>
platform::ComPtr<I> Query(html::Node& node, REFIID iid) {
  void* out = nullptr;
  if (html::QueryNode(node, iid, &out) != S_OK || !out) return {};
  return platform::ComPtr<I>::Adopt(static_cast<I*>(out));
}

std::u16string Attribute(const html::Element& element, std::u16string_view name) {
  const std::u16string* value = element.GetAttribute(name);
  return value ? *value : std::u16string();
}

bool Clickable(html::Element& element) {
  if (element.HasAttribute(u"onclick")) return true;
  auto com = Query<IHTMLElement>(element, IID_IHTMLElement);
  VARIANT handler{};
  if (!com || com->get_onclick(&handler) != S_OK) return false;
  const bool set = handler.vt == VT_DISPATCH && handler.pdispVal;
  platform::VariantClear(&handler);
  return set;
}

// An element the user types into in place (a form's text field).
bool Editable(const html::Element& element) {
  return platform::EqualsNoCaseAscii(Attribute(element, u"contenteditable"), u"true");
}

bool Skipped(const html::Element& element) {
  switch (element.Kind()) {
    case html::Tag::Head:
    case html::Tag::Script:
    case html::Tag::Style:
    case html::Tag::Title:
    case html::Tag::Option: return true;
    default: return false;
  }
}

}  // namespace

TPageParts::TPageParts(TCppWebBrowser& browser) : m_browser(browser) {}

html::Element* TPageParts::Body() const {
  auto* document = static_cast<IHTMLDocument2*>(m_browser.Document());
  html::Node* node = document ? html::NodeFromInterface(document) : nullptr;
  auto* doc = html::As<html::Document>(node);
  return doc ? doc->Body() : nullptr;
}

std::vector<TPageParts::Entry> TPageParts::Entries() const {
  std::vector<Entry> entries;
  if (html::Element* body = Body()) Collect(*body, entries);
  return entries;
}

// Walks the element's children in document order: text outside the fields and links
// becomes text entries, each field, link and clickable element an entry of its own.
void TPageParts::Collect(html::Element& element, std::vector<Entry>& entries) const {
  for (const auto& child : element.Children()) {
    if (entries.size() >= kMaxPageParts) return;
    if (auto* text = html::As<html::Text>(child.get())) {
      std::u16string shown = Trimmed(text->Data());
      if (!shown.empty()) entries.push_back({&element, arStaticText, std::move(shown)});
      continue;
    }
    auto* sub = html::As<html::Element>(child.get());
    if (!sub || Skipped(*sub)) continue;
    if (std::optional<TAccessibleRole> role = FieldRole(*sub)) {
      entries.push_back({sub, *role, {}});
      continue;
    }
    if ((sub->Is(html::Tag::A) && sub->HasAttribute(u"href")) || Clickable(*sub)) {
      entries.push_back({sub, arLink, Trimmed(sub->TextContent())});
      continue;
    }
    Collect(*sub, entries);
  }
}

std::optional<TAccessibleRole> TPageParts::FieldRole(const html::Element& element) {
  switch (element.Kind()) {
    case html::Tag::Input: {
      const std::u16string type = platform::AsciiLower(Attribute(element, u"type"));
      if (type == u"hidden") return std::nullopt;
      if (type == u"checkbox") return arCheckBox;
      if (type == u"radio") return arRadioButton;
      if (type == u"button" || type == u"submit" || type == u"reset" || type == u"image") return arPushButton;
      return arEdit;
    }
    case html::Tag::TextArea: return arEdit;
    case html::Tag::Select: return arComboBox;
    case html::Tag::Button: return arPushButton;
    default: return Editable(element) ? std::optional(arEdit) : std::nullopt;
  }
}

int TPageParts::PartCount() const { return static_cast<int>(Entries().size()); }

TAccessibleInfo TPageParts::Part(int index) const {
  const auto entries = Entries();
  TAccessibleInfo info;
  if (index < 0 || index >= static_cast<int>(entries.size())) return info;
  const Entry& entry = entries[index];
  html::Element& element = *entry.element;
  info.role = entry.role;
  info.name = entry.text;
  info.bounds = BoxOf(element);
  if (info.bounds.Width() <= 0 || info.bounds.Height() <= 0) info.states |= asInvisible;
  auto com = Query<IHTMLElement>(element, IID_IHTMLElement);
  if (com) {
    ATL::CComBSTR title;
    com->get_title(&title.m_str);
    if (title.m_str) info.description = title.m_str;
  }
  if (entry.role == arStaticText) return info;
  if (entry.role == arLink) {
    info.actions = aaPress | aaFocus;
    info.states |= asFocusable;
  } else {
    DescribeField(element, entries, index, info);
  }
  if (IsFocused(element)) info.states |= asFocused;
  return info;
}

void TPageParts::DescribeField(html::Element& element, const std::vector<Entry>& entries, int index,
                               TAccessibleInfo& info) const {
  info.states |= asFocusable;
  info.actions = aaFocus;
  if (element.HasAttribute(u"disabled")) info.states |= asDisabled;
  if (auto input = Query<IHTMLInputElement>(element, IID_IHTMLInputElement)) {
    ATL::CComBSTR value;
    input->get_value(&value.m_str);
    if (info.role == arCheckBox || info.role == arRadioButton) {
      VARIANT_BOOL checked = VARIANT_FALSE;
      input->get_checked(&checked);
      info.states |= asCheckable | (checked ? asChecked : asNone);
      info.actions |= aaPress | (info.role == arCheckBox ? aaToggle : aaNone);
    } else if (info.role == arPushButton) {
      info.name = value.m_str ? value.m_str : u"";
      info.actions |= aaPress;
    } else {
      info.states |= asEditable;
      if (Attribute(element, u"type") == u"password") {
        info.states |= asPassword;
      } else if (value.m_str) {
        info.value = value.m_str;
      }
    }
  } else if (auto area = Query<IHTMLTextAreaElement>(element, IID_IHTMLTextAreaElement)) {
    ATL::CComBSTR value;
    area->get_value(&value.m_str);
    if (value.m_str) info.value = value.m_str;
    info.states |= asEditable | asMultiLine;
  } else if (auto select = Query<IHTMLSelectElement>(element, IID_IHTMLSelectElement)) {
    LONG chosen = -1;
    select->get_selectedIndex(&chosen);
    int option = 0;
    for (const auto& child : element.Children())
      if (auto* sub = html::As<html::Element>(child.get()); sub && sub->Is(html::Tag::Option) && option++ == chosen)
        info.value = Trimmed(sub->TextContent());
    info.states |= asHasPopup;
  } else if (element.Is(html::Tag::Button)) {
    info.name = Trimmed(element.TextContent());
    info.actions |= aaPress;
  } else if (Editable(element)) {
    info.value = Trimmed(element.TextContent());
    info.states |= asEditable | asMultiLine;
  }
  if (element.HasAttribute(u"readonly")) info.states |= asReadOnly;
  if (info.role != arPushButton) info.name = FieldName(element, entries, index);
}

// The label for the field, else its title, else the text just before it.
std::u16string TPageParts::FieldName(html::Element& element, const std::vector<Entry>& entries, int index) const {
  const std::u16string id = Attribute(element, u"id");
  if (html::Element* body = Body(); body && !id.empty()) {
    std::u16string label;
    std::vector<html::Element*> stack{body};
    while (!stack.empty() && label.empty()) {
      html::Element* at = stack.back();
      stack.pop_back();
      if (at->Is(html::Tag::Label) && Attribute(*at, u"for") == id) label = Trimmed(at->TextContent());
      for (const auto& child : at->Children())
        if (auto* sub = html::As<html::Element>(child.get())) stack.push_back(sub);
    }
    if (!label.empty()) return label;
  }
  if (std::u16string title = Attribute(element, u"title"); !title.empty()) return title;
  for (int i = index - 1; i >= 0; --i) {
    if (entries[i].role != arStaticText) break;
    std::u16string text = entries[i].text;
    while (!text.empty() && (text.back() == u':' || text.back() == u' ')) text.pop_back();
    if (!text.empty()) return text;
  }
  return {};
}

TRect TPageParts::BoxOf(html::Element& element) {
  auto com = Query<IHTMLElement>(element, IID_IHTMLElement);
  return com ? ElementClientBox(com.get()) : TRect{};
}

TRect ElementClientBox(IHTMLElement* element) {
  void* out = nullptr;
  if (!element || element->QueryInterface(IID_IHTMLElement2, &out) != S_OK || !out) return {};
  auto box = platform::ComPtr<IHTMLElement2>::Adopt(static_cast<IHTMLElement2*>(out));
  IHTMLRect* raw = nullptr;
  if (box->getBoundingClientRect(&raw) != S_OK || !raw) return {};
  auto rect = platform::ComPtr<IHTMLRect>::Adopt(raw);
  LONG left = 0, top = 0, right = 0, bottom = 0;
  rect->get_left(&left);
  rect->get_top(&top);
  rect->get_right(&right);
  rect->get_bottom(&bottom);
  return Rect(int(left), int(top), int(right), int(bottom));
}

html::Element* TPageParts::ActiveElement() const {
  auto* document = static_cast<IHTMLDocument2*>(m_browser.Document());
  IHTMLElement* active = nullptr;
  if (!document || document->get_activeElement(&active) != S_OK || !active) return nullptr;
  auto held = platform::ComPtr<IHTMLElement>::Adopt(active);
  auto* element = html::As<html::Element>(html::NodeFromInterface(active));
  return element && !element->Is(html::Tag::Body) && !element->Is(html::Tag::Html) ? element : nullptr;
}

bool TPageParts::IsFocused(html::Element& element) const { return ActiveElement() == &element; }

std::optional<TRect> TPageParts::FocusedBounds() const {
  html::Element* active = ActiveElement();
  if (!active) return std::nullopt;
  const TRect box = BoxOf(*active);
  if (box.Width() <= 0 || box.Height() <= 0) return std::nullopt;
  return box;
}

bool TPageParts::DoPartAction(int index, TAccessibleAction action) {
  const auto entries = Entries();
  if (index < 0 || index >= static_cast<int>(entries.size())) return false;
  const TAccessibleInfo info = Part(index);
  if (!(info.actions & action) || (info.states & asDisabled)) return false;
  html::Element& element = *entries[index].element;
  if (action == aaFocus) {
    auto box = Query<IHTMLElement2>(element, IID_IHTMLElement2);
    return box && box->focus() == S_OK;
  }
  auto com = Query<IHTMLElement>(element, IID_IHTMLElement);
  return com && m_browser.Browser().Click(com.get());
}

int TPageParts::FocusedPart() const {
  html::Element* active = ActiveElement();
  if (!active) return -1;
  const auto entries = Entries();
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].role != arStaticText && entries[i].element == active) return static_cast<int>(i);
  return -1;
}

}  // namespace vcl
