#pragma once
// ASCII character tests, case folding and case-blind comparison for narrow (`char`, also
// `unsigned char` and the `int` of a stream) and wide (`char16_t`) text. Only the 128
// ASCII code units are classified or folded; every other unit is no letter, digit or
// space and stays as it is. Nothing depends on a locale. For Unicode case mapping use the
// ICU-based functions of groundwork.

#include <concepts>
#include <string>
#include <string_view>

namespace platform {

template <class C>
concept AsciiCodeUnit = std::integral<C> && !std::same_as<C, bool>;

template <AsciiCodeUnit C>
constexpr bool IsAsciiDigit(C c) {
  return c >= C('0') && c <= C('9');
}

template <AsciiCodeUnit C>
constexpr bool IsAsciiHexDigit(C c) {
  return IsAsciiDigit(c) || (c >= C('a') && c <= C('f')) || (c >= C('A') && c <= C('F'));
}

template <AsciiCodeUnit C>
constexpr bool IsAsciiUpper(C c) {
  return c >= C('A') && c <= C('Z');
}

template <AsciiCodeUnit C>
constexpr bool IsAsciiLower(C c) {
  return c >= C('a') && c <= C('z');
}

template <AsciiCodeUnit C>
constexpr bool IsAsciiLetter(C c) {
  return IsAsciiUpper(c) || IsAsciiLower(c);
}

template <AsciiCodeUnit C>
constexpr bool IsAsciiAlnum(C c) {
  return IsAsciiLetter(c) || IsAsciiDigit(c);
}

// The white space of the C library's isspace in the classic locale: space, tab, line
// feed, vertical tab, form feed and carriage return.
template <AsciiCodeUnit C>
constexpr bool IsAsciiSpace(C c) {
  return c == C(' ') || (c >= C('\t') && c <= C('\r'));
}

// The white space of HTML and CSS: as IsAsciiSpace but without the vertical tab.
template <AsciiCodeUnit C>
constexpr bool IsHtmlSpace(C c) {
  return c != C('\v') && IsAsciiSpace(c);
}

template <AsciiCodeUnit C>
constexpr C ToLowerAscii(C c) {
  return IsAsciiUpper(c) ? static_cast<C>(c - C('A') + C('a')) : c;
}

template <AsciiCodeUnit C>
constexpr C ToUpperAscii(C c) {
  return IsAsciiLower(c) ? static_cast<C>(c - C('a') + C('A')) : c;
}

namespace ascii_detail {
template <class C>
constexpr bool EqualsNoCase(std::basic_string_view<C> a, std::basic_string_view<C> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
  return true;
}
template <class C, C (*map)(C)>
std::basic_string<C> Mapped(std::basic_string_view<C> text) {
  std::basic_string<C> out(text);
  for (C& c : out) c = map(c);
  return out;
}
}  // namespace ascii_detail

inline std::string AsciiLower(std::string_view text) { return ascii_detail::Mapped<char, ToLowerAscii>(text); }
inline std::u16string AsciiLower(std::u16string_view text) {
  return ascii_detail::Mapped<char16_t, ToLowerAscii>(text);
}
inline std::string AsciiUpper(std::string_view text) { return ascii_detail::Mapped<char, ToUpperAscii>(text); }
inline std::u16string AsciiUpper(std::u16string_view text) {
  return ascii_detail::Mapped<char16_t, ToUpperAscii>(text);
}

// Equal when the texts differ at most in the case of ASCII letters.
constexpr bool EqualsNoCaseAscii(std::string_view a, std::string_view b) { return ascii_detail::EqualsNoCase(a, b); }
constexpr bool EqualsNoCaseAscii(std::u16string_view a, std::u16string_view b) {
  return ascii_detail::EqualsNoCase(a, b);
}

// Whether `text` begins with `prefix`, ASCII letters compared case-blind.
constexpr bool StartsWithNoCaseAscii(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCaseAscii(text.substr(0, prefix.size()), prefix);
}

}  // namespace platform
