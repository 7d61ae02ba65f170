/*
 * Reads style text into a list, changes the list and writes it back in one normal form; the inline
 * setters make this round trip on the "style" attribute. No parsed list is kept between calls, so
 * the attribute's text is the single source and each read parses it again. ParseColor stands
 * apart: it turns colour text into a number and works on no list.
 */
#include "platform/html/dom/Style.h"

#include <charconv>

#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"

namespace html {

namespace {

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && platform::IsHtmlSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && platform::IsHtmlSpace(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

StyleList ParseStyle(std::u16string_view text) {
  StyleList list;
  size_t start = 0;
  int depth = 0;
  char16_t quote = 0;
  // Runs one step past the last character, so that a final declaration without a semicolon is
  // stored too.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size()) {
      char16_t c = text[i];
      if (quote) {
        if (c == quote) quote = 0;
        continue;
      }
      if (c == u'"' || c == u'\'') {
        quote = c;
        continue;
      }
      if (c == u'(') {
        ++depth;
        continue;
      }
      if (c == u')') {
        // Depth stops at zero: a stray ")" would otherwise leave it non-zero, and the semicolons
        // after it would no longer separate.
        if (depth) --depth;
        continue;
      }
      // A semicolon in quotes or parentheses belongs to the value: "background: url(a;b); color:
      // red" is two declarations.
      if (c != u';' || depth) continue;
    }
    std::u16string_view decl = text.substr(start, i - start);
    start = i + 1;
    // Only the first colon separates, so a value may hold colons of its own.
    size_t colon = decl.find(u':');
    if (colon == std::u16string_view::npos) continue;
    std::u16string_view name = Trim(decl.substr(0, colon));
    std::u16string_view value = Trim(decl.substr(colon + 1));
    if (name.empty() || value.empty()) continue;
    // Going through SetStyleValue merges repeats and lowers names: "Color: red; width: 1px; color:
    // blue" becomes "color: blue; width: 1px".
    SetStyleValue(list, name, std::u16string(value));
  }
  return list;
}

std::u16string StyleText(const StyleList& list) {
  std::u16string out;
  for (const auto& [name, value] : list) {
    if (!out.empty()) out += u"; ";
    out += name;
    out += u": ";
    out += value;
  }
  return out;
}

std::u16string StyleValue(const StyleList& list, std::u16string_view property) {
  for (const auto& [name, value] : list)
    if (EqualsNoCase(name, property)) return value;
  return {};
}

void SetStyleValue(StyleList& list, std::u16string_view property, std::u16string value) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if (EqualsNoCase(it->first, property)) {
      // The erase invalidates `it`, so the function must return without stepping on.
      if (value.empty())
        list.erase(it);
      else
        it->second = std::move(value);
      return;
    }
  if (!value.empty()) list.emplace_back(AsciiLower(property), std::move(value));
}

std::u16string InlineStyleValue(const Element& e, std::u16string_view property) {
  const std::u16string* text = e.GetAttribute(u"style");
  return text ? StyleValue(ParseStyle(*text), property) : std::u16string();
}

void SetInlineStyleText(Element& e, std::u16string_view text) {
  std::u16string normal = StyleText(ParseStyle(text));
  const std::u16string* old = e.GetAttribute(u"style");
  // The comparison is with the normal form: setting "color:red" over "color: red" changes nothing,
  // while an old text with other spacing is rewritten.
  if (old && *old == normal) return;
  if (normal.empty())
    e.RemoveAttribute(u"style");
  else
    e.SetAttribute(u"style", std::move(normal));
}

void SetInlineStyleValue(Element& e, std::u16string_view property, std::u16string value) {
  const std::u16string* text = e.GetAttribute(u"style");
  StyleList list = text ? ParseStyle(*text) : StyleList();
  SetStyleValue(list, property, std::move(value));
  std::u16string normal = StyleText(list);
  // Skips the attribute change when the text would stay the same, since writing the attribute
  // counts as a change of the element.
  if (text && *text == normal) return;
  if (normal.empty())
    e.RemoveAttribute(u"style");
  else
    e.SetAttribute(u"style", std::move(normal));
}

namespace {

constexpr COLORREF Rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

}  // namespace

// Writes *color only on success; on false the caller's value stands.
bool ParseColor(std::u16string_view text, COLORREF* color) {
  text = Trim(text);
  if (text.size() >= 2 && text[0] == u'#') {
    std::u16string_view d = text.substr(1);
    if (d.size() != 3 && d.size() != 6) return false;
    unsigned v[6];
    for (size_t i = 0; i < d.size(); ++i) {
      int h = platform::HexDigitValue(d[i]);
      if (h < 0) return false;
      v[i] = unsigned(h);
    }
    // A short digit is doubled, and d * 17 equals d * 16 + d: "#f80" gives 255, 136, 0, stored as
    // 0x0088FF with red in the lowest byte.
    if (d.size() == 3)
      *color = Rgb(v[0] * 17, v[1] * 17, v[2] * 17);
    else
      *color = Rgb(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
    return true;
  }
  std::u16string lower = AsciiLower(text);
  if (lower.size() > 4 && lower.compare(0, 4, u"rgb(") == 0 && lower.back() == u')') {
    // Drops "rgb(" and ")", five characters in all, and converts to bytes because from_chars reads
    // char, not char16_t.
    std::string inner = platform::ToUtf8(std::u16string_view(lower).substr(4, lower.size() - 5));
    unsigned parts[3];
    const char* p = inner.data();
    const char* end = p + inner.size();
    for (int i = 0; i < 3; ++i) {
      while (p < end && (*p == ' ' || *p == '\t')) ++p;
      auto [q, ec] = std::from_chars(p, end, parts[i]);
      // Reading into unsigned refuses a minus sign, and a number too large for the type comes back
      // as an error. A percentage gets past this test but fails below, where a comma or the end
      // must follow.
      if (ec != std::errc() || parts[i] > 255) return false;
      p = q;
      while (p < end && (*p == ' ' || *p == '\t')) ++p;
      if (i < 2) {
        if (p == end || *p != ',') return false;
        ++p;
      }
    }
    if (p != end) return false;
    *color = Rgb(parts[0], parts[1], parts[2]);
    return true;
  }
  static const std::pair<const char16_t*, COLORREF> kNamed[] = {
      // clang-format off
      {u"black", Rgb(0, 0, 0)},        {u"silver", Rgb(192, 192, 192)}, {u"gray", Rgb(128, 128, 128)},
      {u"white", Rgb(255, 255, 255)},  {u"maroon", Rgb(128, 0, 0)},     {u"red", Rgb(255, 0, 0)},
      {u"purple", Rgb(128, 0, 128)},   {u"fuchsia", Rgb(255, 0, 255)},  {u"green", Rgb(0, 128, 0)},
      {u"lime", Rgb(0, 255, 0)},       {u"olive", Rgb(128, 128, 0)},    {u"yellow", Rgb(255, 255, 0)},
      {u"navy", Rgb(0, 0, 128)},       {u"blue", Rgb(0, 0, 255)},       {u"teal", Rgb(0, 128, 128)},
      // clang-format on
      {u"aqua", Rgb(0, 255, 255)},
      // The selection colours of the desktop.
      {u"highlight", Rgb(0, 120, 215)},
      {u"highlighttext", Rgb(255, 255, 255)},
  };
  for (const auto& [name, value] : kNamed)
    if (lower == name) {
      *color = value;
      return true;
    }
  return false;
}

}  // namespace html
