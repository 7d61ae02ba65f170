#include "core/model/XmlValueText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "groundwork/MathUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/DateTime.h"

namespace xmlvalue {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// The length of the UTF-8 sequence at text[i], negative when the character it encodes is
// not allowed in XML 1.0; 0 for a byte that starts no well-formed sequence.
int XmlCharLength(const unsigned char* text, std::size_t i, std::size_t length) {
  const unsigned char c = text[i];
  if (c < 0x80) return (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') ? 1 : -1;
  auto cont = [&](std::size_t k) { return i + k < length && (text[i + k] & 0xC0) == 0x80; };
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    const unsigned cp = ((c & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu);
    if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;  // overlong, or an encoded surrogate
    return cp == 0xFFFE || cp == 0xFFFF ? -3 : 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    const unsigned cp =
        ((c & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) | ((text[i + 2] & 0x3Fu) << 6) | (text[i + 3] & 0x3Fu);
    return cp >= 0x10000 && cp <= 0x10FFFF ? 4 : 0;
  }
  return 0;
}

void AppendDigits(std::string& out, int value, int width) {
  char digits[8];
  for (int i = width - 1; i >= 0; --i, value /= 10) digits[i] = static_cast<char>('0' + value % 10);
  out.append(digits, static_cast<std::size_t>(width));
}

// The length of the text's start that XML can hold as it is.
std::size_t XmlTextPrefix(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t i = 0;
  while (i < text.size()) {
    // Plain ASCII first: the common case costs one comparison per byte.
    if (bytes[i] >= 0x20 && bytes[i] < 0x80) {
      ++i;
      continue;
    }
    const int n = XmlCharLength(bytes, i, text.size());
    if (n <= 0) break;
    i += static_cast<std::size_t>(n);
  }
  return i;
}

}  // namespace

bool IsXmlText(std::string_view text) { return XmlTextPrefix(text) == text.size(); }

std::string_view XmlSafeText(std::string_view text, std::string& repaired) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t i = XmlTextPrefix(text);
  if (i == text.size()) return text;
  repaired.assign(text.substr(0, i));
  while (i < text.size()) {
    const int n = XmlCharLength(bytes, i, text.size());
    if (n > 0) {
      repaired.append(text.substr(i, static_cast<std::size_t>(n)));
      i += static_cast<std::size_t>(n);
    } else {
      repaired += kReplacement;
      i += n == 0 ? 1 : static_cast<std::size_t>(-n);
    }
  }
  return repaired;
}

std::string DateTimeText(double value) {
  std::string text;
  SYSTEMTIME time{};
  if (IsDoubleEqual(value, 0) || !platform::VariantTimeToSystemTime(value, &time)) return text;
  AppendDigits(text, time.wYear, 4);
  text += '-';
  AppendDigits(text, time.wMonth, 2);
  text += '-';
  AppendDigits(text, time.wDay, 2);
  text += ' ';
  AppendDigits(text, time.wHour, 2);
  text += ':';
  AppendDigits(text, time.wMinute, 2);
  text += ':';
  AppendDigits(text, time.wSecond, 2);
  return text;
}

// A leading decimal integer as the C library's atol reads it in the classic locale:
// white space, an optional sign, digits; 0 when none; saturated at the 32-bit range.
int32_t LeadingLong(const char* text, std::size_t length) {
  if (!text) return 0;
  std::size_t i = 0;
  while (i < length && platform::IsAsciiSpace(text[i])) ++i;
  bool negative = false;
  if (i < length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < length && platform::IsAsciiDigit(text[i]); ++i)
    if (value <= int64_t(1) << 32) value = value * 10 + (text[i] - '0');
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// A leading decimal number as atof reads it with "." as decimal separator; 0 when none.
// "nan", "inf" and "infinity" are not numbers here: a file holding them reads 0, so no
// non-finite value reaches a setter (NaN never compares equal, and would loop the status
// rules that write it back).
double LeadingDouble(const char* text, std::size_t length) {
  if (!text) return 0;
  std::size_t i = 0;
  while (i < length && platform::IsAsciiSpace(text[i])) ++i;
  if (i < length && text[i] == '+') ++i;
  double value = 0;
  std::from_chars(text + i, text + length, value, std::chars_format::general);
  return std::isfinite(value) ? value : 0;
}

// ---- Date-times ----
// The fixed form "yyyy-MM-dd HH:mm:ss", Gregorian, whatever the user's locale, to the
// nearest second; every automation date from 100-01-01 to 9999-12-31.

namespace {

class CDateReader {
 public:
  CDateReader(const char* text, std::size_t length) : m_text(text), m_end(text + length) {}

  void SkipSpaces() {
    while (m_text < m_end && platform::IsAsciiSpace(*m_text)) ++m_text;
  }
  bool AtEnd() const { return m_text == m_end; }
  bool Take(char c) {
    if (m_text == m_end || *m_text != c) return false;
    ++m_text;
    return true;
  }
  // One to `maxDigits` decimal digits.
  bool Number(int maxDigits, int& value) {
    value = 0;
    int digits = 0;
    for (; m_text < m_end && platform::IsAsciiDigit(*m_text) && digits < maxDigits; ++m_text, ++digits)
      value = value * 10 + (*m_text - '0');
    return digits > 0;
  }
  // "H:mm" or "H:mm:ss" (hours of the 24-hour clock).
  bool Time(WORD& hour, WORD& minute, WORD& second) {
    int h, m, s = 0;
    if (!Number(2, h) || !Take(':') || !Number(2, m)) return false;
    if (Take(':') && !Number(2, s)) return false;
    if (h > 23 || m > 59 || s > 59) return false;
    hour = static_cast<WORD>(h);
    minute = static_cast<WORD>(m);
    second = static_cast<WORD>(s);
    return true;
  }

 private:
  const char* m_text;
  const char* m_end;
};

}  // namespace

// The stored date-time: the fixed form (its date alone, or a time of day alone, also
// reads), else the text as a number, so that a bare serial value is accepted.
double DateTimeFromText(const char* text, std::size_t length) {
  SYSTEMTIME time{};
  CDateReader date(text, length);
  date.SkipSpaces();
  int year, month, day;
  if (date.Number(4, year) && date.Take('-') && date.Number(2, month) && date.Take('-') && date.Number(2, day)) {
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    date.SkipSpaces();
    WORD hour = 0, minute = 0, second = 0;
    if (!date.AtEnd() && date.Time(hour, minute, second)) {
      time.wHour = hour;
      time.wMinute = minute;
      time.wSecond = second;
    }
    DATE value = 0;
    // A year below 100 would be taken as a two-digit year; no stored form has one.
    if (year >= 100 && platform::SystemTimeToVariantTime(&time, &value)) return value;
  }
  CDateReader clock(text, length);
  clock.SkipSpaces();
  WORD hour, minute, second;
  if (clock.Time(hour, minute, second)) {
    clock.SkipSpaces();
    if (clock.AtEnd()) return (hour * 3600 + minute * 60 + second) / 86400.0;
  }
  return LeadingDouble(text, length);
}

}  // namespace xmlvalue
