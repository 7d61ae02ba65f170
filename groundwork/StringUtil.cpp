#include "groundwork/StringUtil.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "groundwork/LocaleUtil.h"
#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/Collator.h"
#include "platform/base/Locale.h"

namespace groundwork {
namespace {

template <class CharT>
std::basic_string_view<CharT> View(const CharT* text) {
  return text ? std::basic_string_view<CharT>(text) : std::basic_string_view<CharT>();
}

// False only for texts that the number parser certainly rejects: those without a decimal
// digit, and those with a letter other than the exponent's "E" (no locale writes its
// separators or signs with Latin letters, and currency symbols are rejected anyway). It
// spares the sorting of words the full parse of both texts.
bool MayBeNumber(const char16_t* text) {
  bool digit = false;
  for (const char16_t* p = text; *p; ++p) {
    const char16_t c = *p;
    if (platform::IsAsciiDigit(c)) {
      digit = true;
    } else if (platform::IsAsciiLetter(c) && platform::ToLowerAscii(c) != u'e') {
      return false;
    }
  }
  return digit;
}

bool ParseNumber(const char16_t* text, double* value) {
  return MayBeNumber(text) && StrToDouble(text, value, eUserFormat);
}

// The user's decimal separator when it is one code unit other than a digit or "-", else 0.
// Read once, and again after a reset of the locale caches.
char16_t UserDecimalSeparator() {
  static std::atomic<int> cached{-1};
  static const bool registered = [] {
    platform::OnLocaleCacheReset([] { cached.store(-1, std::memory_order_relaxed); });
    return true;
  }();
  (void)registered;
  int c = cached.load(std::memory_order_relaxed);
  if (c < 0) {
    const std::u16string sep = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL);
    c = sep.size() == 1 && !platform::IsAsciiDigit(sep[0]) && sep[0] != u'-' ? sep[0] : 0;
    cached.store(c, std::memory_order_relaxed);
  }
  return static_cast<char16_t>(c);
}

// A plain decimal: an optional "-", digits, and optionally the decimal separator and
// digits, with at most 15 significant digits and 15 fraction digits. Such texts are
// numbers in the user's format, and two of them compare by their digits exactly as their
// parsed values compare: distinct values differ by more than the tolerance of
// IsDoubleEqual. This spares columns of numbers the parse of both texts per comparison.
struct PlainDecimal {
  bool negative = false;
  std::u16string_view whole;     // without leading zeros
  std::u16string_view fraction;  // without trailing zeros
};

bool ReadPlainDecimal(const char16_t* text, char16_t separator, PlainDecimal& d) {
  constexpr size_t kDigits = 15;
  const char16_t* p = text;
  d.negative = *p == u'-';
  if (d.negative) ++p;
  const char16_t* start = p;
  while (platform::IsAsciiDigit(*p)) ++p;
  if (p == start) return false;
  d.whole = std::u16string_view(start, p - start);
  d.fraction = {};
  if (*p == separator && separator != 0) {
    start = ++p;
    while (platform::IsAsciiDigit(*p)) ++p;
    if (p == start || p - start > static_cast<ptrdiff_t>(kDigits)) return false;
    d.fraction = std::u16string_view(start, p - start);
  }
  if (*p) return false;
  while (!d.whole.empty() && d.whole.front() == u'0') d.whole.remove_prefix(1);
  while (!d.fraction.empty() && d.fraction.back() == u'0') d.fraction.remove_suffix(1);
  size_t significant = d.whole.size() + d.fraction.size();
  if (d.whole.empty())
    significant = d.fraction.size() - std::min(d.fraction.find_first_not_of(u'0'), d.fraction.size());
  if (significant > kDigits) return false;
  if (d.whole.empty() && d.fraction.empty()) d.negative = false;  // "-0" is 0
  return true;
}

int ComparePlainDecimals(const PlainDecimal& a, const PlainDecimal& b) {
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  int r = a.whole.size() != b.whole.size() ? (a.whole.size() < b.whole.size() ? -1 : 1) : a.whole.compare(b.whole);
  if (r == 0) r = a.fraction.compare(b.fraction);
  r = (r > 0) - (r < 0);
  return a.negative ? -r : r;
}

std::u16string MapCase(const char16_t* text, void (*map)(char16_t*, size_t)) {
  std::u16string result(View(text));
  map(result.data(), result.size());
  return result;
}

constexpr bool IsTrimmed(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u00a0'; }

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

int CompareStringA(const char16_t* a, const char16_t* b) {
  if (!a) a = u"";
  if (!b) b = u"";
  const char16_t separator = UserDecimalSeparator();
  PlainDecimal da;
  PlainDecimal db;
  if (ReadPlainDecimal(a, separator, da) && ReadPlainDecimal(b, separator, db)) return ComparePlainDecimals(da, db);
  double x = 0;
  double y = 0;
  if (ParseNumber(a, &x) && ParseNumber(b, &y)) return IsDoubleEqual(x, y) ? 0 : x > y ? 1 : -1;
  return platform::StrCmpLogical(a, b);
}

CompareStringKey::CompareStringKey(std::u16string text) : m_text(std::move(text)) {
  PlainDecimal d;
  m_plain = ReadPlainDecimal(m_text.c_str(), UserDecimalSeparator(), d);
  if (m_plain) {
    m_negative = d.negative;
    // An empty part may point nowhere in the text.
    const auto at = [this](std::u16string_view part) {
      return part.empty() ? std::size_t{0} : static_cast<std::size_t>(part.data() - m_text.data());
    };
    m_wholeAt = at(d.whole);
    m_wholeLength = d.whole.size();
    m_fractionAt = at(d.fraction);
    m_fractionLength = d.fraction.size();
  }
  m_number = ParseNumber(m_text.c_str(), &m_value);
}

int CompareStringKeys(const CompareStringKey& a, const CompareStringKey& b) {
  if (a.m_plain && b.m_plain) {
    const auto decimal = [](const CompareStringKey& k) {
      const std::u16string_view text(k.m_text);
      PlainDecimal d;
      d.negative = k.m_negative;
      d.whole = text.substr(k.m_wholeAt, k.m_wholeLength);
      d.fraction = text.substr(k.m_fractionAt, k.m_fractionLength);
      return d;
    };
    return ComparePlainDecimals(decimal(a), decimal(b));
  }
  if (a.m_number && b.m_number) return IsDoubleEqual(a.m_value, b.m_value) ? 0 : a.m_value > b.m_value ? 1 : -1;
  return platform::StrCmpLogical(a.m_text, b.m_text);
}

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
    if (!platform::IsHtmlSpace(c)) result.push_back(c);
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
  if (m_utf8.empty()) platform::AppendUtf8(m_utf8, m_wide);  // an empty source stays empty
  return m_utf8.c_str();
}

_UNICODECONVERT::operator const char16_t*() const {
  if (!m_narrow) return m_wide;
  if (m_utf16.empty()) platform::AppendUtf16(m_utf16, m_narrow);
  return m_utf16.c_str();
}
