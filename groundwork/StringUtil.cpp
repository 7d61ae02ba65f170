#include "groundwork/StringUtil.h"

#include <algorithm>

#include "platform/base/Collator.h"

namespace groundwork {
namespace {

template <class CharT>
std::basic_string_view<CharT> View(const CharT* text) {
  return text ? std::basic_string_view<CharT>(text) : std::basic_string_view<CharT>();
}

std::u16string MapCase(const char16_t* text, void (*map)(char16_t*, size_t)) {
  std::u16string result(View(text));
  map(result.data(), result.size());
  return result;
}

constexpr bool IsTrimmed(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u00a0'; }

constexpr bool IsRemovedWhitespace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

// Writes `text` with every occurrence of `search` replaced into `out`; false (and `out`
// untouched) when there is none. The output is sized once, for the worst case.
template <class CharT>
bool ReplaceAll(std::basic_string_view<CharT> text, std::basic_string_view<CharT> search,
                std::basic_string_view<CharT> replacement, std::basic_string<CharT>& out) {
  size_t at = text.find(search);
  if (at == std::basic_string_view<CharT>::npos) return false;
  std::basic_string<CharT> result;
  const size_t growth = replacement.size() > search.size() ? replacement.size() - search.size() : 0;
  result.reserve(text.size() + growth * (text.size() / search.size()));
  size_t from = 0;
  do {
    result.append(text.substr(from, at - from));
    result.append(replacement);
    from = at + search.size();
    at = text.find(search, from);
  } while (at != std::basic_string_view<CharT>::npos);
  result.append(text.substr(from));
  out = std::move(result);
  return true;
}

template <class CharT>
void ReplaceInPlace(std::basic_string<CharT>& text, const CharT* search, const CharT* replacement) {
  if (!search || !replacement || !*search) return;
  ReplaceAll<CharT>(text, search, replacement, text);
}

}  // namespace

bool StringsEqual(const char16_t* a, const char16_t* b, bool caseSensitive) {
  const std::u16string_view x = View(a);
  const std::u16string_view y = View(b);
  if (caseSensitive) return x == y;
  return platform::CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, x, y) == 0;
}

std::u16string ToUpper(const char16_t* text) { return MapCase(text, platform::CharUpperBuff); }
std::u16string ToLower(const char16_t* text) { return MapCase(text, platform::CharLowerBuff); }

std::u16string Trim(const char16_t* text) {
  const std::u16string_view s = View(text);
  size_t first = 0;
  size_t last = s.size();
  while (first < last && IsTrimmed(s[first])) ++first;
  while (last > first && IsTrimmed(s[last - 1])) --last;
  return std::u16string(s.substr(first, last - first));
}

std::u16string StringReplace(const char16_t* text, const char16_t* search, const char16_t* replacement) {
  std::u16string result(View(text));
  ReplaceInPlace(result, search, replacement);
  return result;
}

void StringReplace(std::u16string& text, const char16_t* search, const char16_t* replacement) {
  ReplaceInPlace(text, search, replacement);
}

void StringReplace(std::string& text, const char* search, const char* replacement) {
  ReplaceInPlace(text, search, replacement);
}

std::u16string RemoveWhitespace(const char16_t* text) {
  const std::u16string_view s = View(text);
  std::u16string result;
  result.reserve(s.size());
  for (char16_t c : s)
    if (!IsRemovedWhitespace(c)) result.push_back(c);
  return result;
}

void Split(const char16_t* text, std::vector<std::u16string>& tokens, const char16_t* separators, bool skipEmpty,
           char16_t quote) {
  if (!text) return;
  const std::u16string_view s(text);
  const std::u16string_view seps = View(separators);
  const auto isSeparator = [&seps](char16_t c) { return seps.find(c) != std::u16string_view::npos; };

  // At most one token per separator, plus the last.
  tokens.reserve(tokens.size() + 1 + std::count_if(s.begin(), s.end(), isSeparator));
  std::u16string token;
  token.reserve(s.size());
  bool inQuotes = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (quote != 0 && c == quote) {
      inQuotes = !inQuotes;
    } else if (inQuotes || !isSeparator(c)) {
      token.push_back(c);
    } else if (!token.empty()) {
      tokens.push_back(token);
      token.clear();
    } else if (!skipEmpty || i == 0) {
      tokens.emplace_back();
    }
  }
  if (!token.empty()) tokens.push_back(std::move(token));
}

void SplitQuotedStrings(const char16_t* text, std::vector<std::u16string>& values, const char16_t* separator) {
  const std::u16string_view s = View(text);
  const std::u16string_view sep = View(separator);
  size_t p = 0;
  // The closing quote of one value opens the next candidate, so the text between two
  // quoted values is a candidate too, dropped when it is the separator.
  while (p + 1 < s.size()) {
    const size_t open = s.find(u'"', p);
    if (open == std::u16string_view::npos) break;
    const size_t close = s.find(u'"', open + 1);
    if (close == std::u16string_view::npos) break;
    const std::u16string_view candidate = s.substr(open + 1, close - open - 1);
    if (candidate != sep) values.emplace_back(candidate);
    p = close;
  }
}

}  // namespace groundwork

_UNICODECONVERT::operator const char*() const {
  if (!m_wide) return m_narrow;
  if (!m_haveUtf8) {
    platform::AppendUtf8(m_utf8, m_wide);
    m_haveUtf8 = true;
  }
  return m_utf8.c_str();
}

_UNICODECONVERT::operator const char16_t*() const {
  if (!m_narrow) return m_wide;
  if (!m_haveUtf16) {
    platform::AppendUtf16(m_utf16, m_narrow);
    m_haveUtf16 = true;
  }
  return m_utf16.c_str();
}
