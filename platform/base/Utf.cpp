/*
 * Converts text in each direction with one forward scan. ASCII runs go over in bulk; anything else
 * is decoded to a code point, checked, and encoded by AppendUtf8CodePoint or PutUtf16. The
 * appending functions keep what the buffer holds, and ToUtf8 and FromUtf8 run them on an empty
 * string. No state survives a call, so a sequence split over two calls is malformed in both. The
 * input must not view the output buffer, which may be reallocated on growth.
 */
#include "platform/base/Utf.h"

#include <cstdint>

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Expects a checked code point. U+1F600 leaves 0xF600 after the subtraction, whose upper ten bits
// 0x3D and lower ten 0x200 give D83D DE00.
void PutUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

}  // namespace

// Does not check the value: a surrogate would come out as three bytes. U+20AC takes the third
// branch and gives E2 82 AC.
void AppendUtf8CodePoint(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

void AppendUtf8(std::string& out, std::u16string_view text) {
  // A lower bound: each code unit yields at least one byte, and non-ASCII text still grows the
  // buffer.
  out.reserve(out.size() + text.size());
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    char32_t u = text[i];
    if (u < 0x80) {
      // A run of ASCII, most of any markup, is copied in one step.
      size_t end = i + 1;
      while (end < n && text[end] < 0x80) ++end;
      const size_t at = out.size();
      out.resize(at + (end - i));
      char* to = out.data() + at;
      for (size_t k = i; k < end; ++k) *to++ = static_cast<char>(text[k]);
      // The loop's own ++i then lands on end.
      i = end - 1;
      continue;
    }
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        u = 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        ++i;
      } else {
        // Uses up only this unit; the next one is read on its own turn.
        u = kReplacement;
      }
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      u = kReplacement;
    }
    AppendUtf8CodePoint(out, u);
  }
}

void AppendUtf16(std::u16string& out, std::string_view text) {
  // An upper bound: no byte yields more than one code unit, as four bytes make at most two.
  out.reserve(out.size() + text.size());
  // Where char is signed, bytes from 0x80 up would be negative and pass the ASCII test.
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i];
    if (b < 0x80) {
      // A run of ASCII, most of any markup, is widened in one step.
      size_t end = i + 1;
      while (end < n && s[end] < 0x80) ++end;
      const size_t at = out.size();
      out.resize(at + (end - i));
      char16_t* to = out.data() + at;
      for (size_t k = i; k < end; ++k) *to++ = s[k];
      i = end;
      continue;
    }
    int len;
    char32_t cp;
    char32_t min;
    // C0 and C1 could only begin overlong forms and F5 upwards only values past U+10FFFF, so they
    // fall to the last branch, as stray continuation bytes do.
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
      cp = b & 0x1F;
      min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      cp = b & 0x0F;
      min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      cp = b & 0x07;
      min = 0x10000;
    } else {
      out.push_back(static_cast<char16_t>(kReplacement));
      ++i;
      continue;
    }
    // A sequence cut short or broken yields one replacement for the bytes read so far,
    // and scanning resumes at the offending byte.
    int k = 1;
    for (; k < len && i + k < n; ++k) {
      const unsigned char c = s[i + k];
      if ((c & 0xC0) != 0x80) break;
      cp = (cp << 6) | (c & 0x3F);
    }
    // A complete sequence with a forbidden value also gives one replacement, for all its bytes: E0
    // 80 AF decodes to 0x2F, below min 0x800, and is skipped whole.
    if (k < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(static_cast<char16_t>(kReplacement));
      i += k;
      continue;
    }
    PutUtf16(out, cp);
    i += len;
  }
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  AppendUtf8(out, text);
  return out;
}

std::u16string FromUtf8(std::string_view text) {
  std::u16string out;
  AppendUtf16(out, text);
  return out;
}

}  // namespace platform
