#pragma once
// Text functions of the system: UTF-8/UTF-16 conversion at the edges, comparison in
// natural order, case-insensitive equality, case mapping, trimming, replacement, removal
// of white space and tokenising. Wide text is UTF-16; functions that return text return a
// new string and never change their input. A null text argument counts as empty text.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Utf.h"

namespace groundwork {

// UTF-16 <-> UTF-8 at the edges of XML, zip part names, HTTP and the file system.
// Malformed input becomes U+FFFD.
inline std::string ToUtf8(std::u16string_view text) { return platform::ToUtf8(text); }
inline std::u16string FromUtf8(std::string_view text) { return platform::FromUtf8(text); }

// The order of lists shown to the user. When both texts are numbers in the user's format
// they compare by value (equal within the system's double tolerance), giving -1, 0 or 1;
// otherwise in natural order: case-insensitive, with each run of decimal digits compared
// by its numeric value ("item9" before "item10"). Negative, 0 or positive.
//
// The two orders do not always agree: numbers compare by value ("10.25" before "10.5"),
// while a text compares with a number digit run by digit run ("10.5" before "10.10a"
// before "10.25"). A list that mixes such texts has no consistent order, so sort lists
// that may mix with std::stable_sort, which stays within the list whatever the order;
// std::sort needs a consistent one.
int CompareStringA(const char16_t* a, const char16_t* b);

// The less-than of CompareStringA, for sorting sequences of texts.
struct CompareStringPredicate {
  bool operator()(const std::u16string& a, const std::u16string& b) const {
    return CompareStringA(a.c_str(), b.c_str()) < 0;
  }
};

// A text prepared for many CompareStringA comparisons, as a sort makes them: whether it is
// a number in the user's format, and its value, are read once. CompareStringKeys gives
// what CompareStringA gives for the two texts (under the user locale of the moment the
// keys were made).
class CompareStringKey {
 public:
  explicit CompareStringKey(std::u16string text);
  const std::u16string& Text() const { return m_text; }
  friend int CompareStringKeys(const CompareStringKey& a, const CompareStringKey& b);

 private:
  std::u16string m_text;
  // A plain decimal: sign, and where its whole and fraction digits lie in the text.
  bool m_plain = false;
  bool m_negative = false;
  std::size_t m_wholeAt = 0, m_wholeLength = 0, m_fractionAt = 0, m_fractionLength = 0;
  // A number in the user's format.
  bool m_number = false;
  double m_value = 0;
};
int CompareStringKeys(const CompareStringKey& a, const CompareStringKey& b);

// The less-than of CompareStringKeys.
struct CompareStringKeyLess {
  bool operator()(const CompareStringKey& a, const CompareStringKey& b) const { return CompareStringKeys(a, b) < 0; }
};

// With `caseSensitive` the texts must have the same code units; without it they are
// compared under the user's locale ignoring case ("ÄRGER" equals "ärger").
bool StringsEqual(const char16_t* a, const char16_t* b, bool caseSensitive);

// Upper and lower case, one UTF-16 code unit at a time: the length never changes.
std::u16string ToUpper(const char16_t* text);
std::u16string ToLower(const char16_t* text);

// Removes space, tab, carriage return, line feed and no-break space from both ends.
std::u16string Trim(const char16_t* text);

// Replaces every occurrence of `search` (exact, scanned from the left, never overlapping;
// replacements are not searched again). A null search or replacement, or an empty search,
// leaves the text unchanged. The narrow form works on bytes.
std::u16string StringReplace(const char16_t* text, const char16_t* search, const char16_t* replacement);
void StringReplace(std::u16string& text, const char16_t* search, const char16_t* replacement);
void StringReplace(std::string& text, const char* search, const char* replacement);

// Removes every space, tab, line feed, form feed and carriage return.
std::u16string RemoveWhitespace(const char16_t* text);

// Appends the tokens of `text` to `tokens`. Each character of `separators` separates (null
// means none). `quote` (0 for none) opens and closes quoted stretches inside which
// separators are ordinary characters; the quotes themselves are dropped. An empty token
// between two separators is appended unless `skipEmpty`, except that a separator at the
// very start always yields a leading empty token; a trailing separator never yields one.
void Split(const char16_t* text, std::vector<std::u16string>& tokens, const char16_t* separators, bool skipEmpty,
           char16_t quote = 0);

// Appends every stretch of `text` between two consecutive double quotes, except those
// equal to `separator`: '"a","b"' with separator "," gives "a" and "b".
void SplitQuotedStrings(const char16_t* text, std::vector<std::u16string>& values, const char16_t* separator);

}  // namespace groundwork

// Carries one text between UTF-16 and UTF-8 (never a legacy code page). The source is not
// copied and must outlive the object; the other form is converted on first request, owned
// by the object and returned as the same pointer until the object dies. A null source
// gives null from every operator. Malformed input becomes U+FFFD.
class _UNICODECONVERT {
 public:
  explicit _UNICODECONVERT(const char* utf8) : m_narrow(utf8) {}
  explicit _UNICODECONVERT(const unsigned char* utf8) : m_narrow(reinterpret_cast<const char*>(utf8)) {}
  explicit _UNICODECONVERT(const char16_t* utf16) : m_wide(utf16) {}
  _UNICODECONVERT(const _UNICODECONVERT&) = delete;
  _UNICODECONVERT& operator=(const _UNICODECONVERT&) = delete;

  operator const char*() const;
  operator const unsigned char*() const {
    return reinterpret_cast<const unsigned char*>(static_cast<const char*>(*this));
  }
  operator const char16_t*() const;

 private:
  const char* m_narrow = nullptr;
  const char16_t* m_wide = nullptr;
  mutable std::string m_utf8;      // produced on the first request
  mutable std::u16string m_utf16;  // produced on the first request
};
