#include "core/model/XmlValueText.h"

#include "groundwork/MathUtil.h"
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

}  // namespace

std::string_view XmlSafeText(std::string_view text, std::string& repaired) {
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

}  // namespace xmlvalue
