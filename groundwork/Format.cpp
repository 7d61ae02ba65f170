#include "groundwork/Format.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"

namespace groundwork {
namespace format_detail {
namespace {

struct Spec {
  bool left = false;   // '-'
  bool plus = false;   // '+'
  bool space = false;  // ' '
  bool zero = false;   // '0'
  bool alt = false;    // '#'
  int width = 0;
  int precision = -1;  // -1: none given
  char conversion = 0;
};

// Output of one pattern in its own code units (char16_t for Format, char for
// FormatNarrow), with the few appends the directives need.
template <class CharT>
class Out {
 public:
  explicit Out(std::basic_string<CharT>& text) : m_text(text) {}

  void Ascii(const char* s, size_t n) {
    const size_t at = m_text.size();
    m_text.resize(at + n);
    for (size_t k = 0; k < n; ++k) m_text[at + k] = static_cast<CharT>(static_cast<unsigned char>(s[k]));
  }
  void Fill(CharT c, size_t n) { m_text.append(n, c); }
  void Text(std::basic_string_view<CharT> s) { m_text.append(s); }

 private:
  std::basic_string<CharT>& m_text;
};

// A text argument in the output's encoding: a view of the argument itself, or of a
// converted copy when the encodings differ.
template <class CharT>
class TextOf {
 public:
  explicit TextOf(const Arg& a) {
    if (a.kind == Arg::Kind::kWide) {
      if constexpr (std::is_same_v<CharT, char16_t>) {
        m_view = {a.wide, a.length};
      } else {
        platform::AppendUtf8(m_copy, {a.wide, a.length});
        m_view = m_copy;
      }
    } else {
      if constexpr (std::is_same_v<CharT, char>) {
        m_view = {a.narrow, a.length};
      } else {
        platform::AppendUtf16(m_copy, {a.narrow, a.length});
        m_view = m_copy;
      }
    }
  }
  std::basic_string_view<CharT> view() const { return m_view; }

 private:
  std::basic_string<CharT> m_copy;
  std::basic_string_view<CharT> m_view;
};

// The longest prefix of at most `n` code units that ends on a character boundary.
size_t CutAt(std::u16string_view s, size_t n) {
  if (n >= s.size()) return s.size();
  if (n > 0 && s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF && s[n] >= 0xDC00 && s[n] <= 0xDFFF) --n;
  return n;
}
size_t CutAt(std::string_view s, size_t n) {
  if (n >= s.size()) return s.size();
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return n;
}

// The padding that brings `length` code units to the width.
size_t PadFor(const Spec& spec, size_t length) {
  const size_t width = spec.width > 0 ? static_cast<size_t>(spec.width) : 0;
  return width > length ? width - length : 0;
}

// Writes `body` padded to the width: spaces on the left, or on the right with '-'.
template <class CharT>
void Padded(Out<CharT>& out, const Spec& spec, std::basic_string_view<CharT> body) {
  const size_t pad = PadFor(spec, body.size());
  if (!spec.left) out.Fill(CharT(' '), pad);
  out.Text(body);
  if (spec.left) out.Fill(CharT(' '), pad);
}

// Writes a number made of an ASCII prefix (sign, "0x") and ASCII digits, padded to the
// width with spaces or, with '0' and `zeroAllowed`, with zeros between prefix and digits.
template <class CharT>
void PaddedNumber(Out<CharT>& out, const Spec& spec, std::string_view prefix, std::string_view digits,
                  bool zeroAllowed) {
  const size_t pad = PadFor(spec, prefix.size() + digits.size());
  if (spec.left) {
    out.Ascii(prefix.data(), prefix.size());
    out.Ascii(digits.data(), digits.size());
    out.Fill(CharT(' '), pad);
  } else if (spec.zero && zeroAllowed) {
    out.Ascii(prefix.data(), prefix.size());
    out.Fill(CharT('0'), pad);
    out.Ascii(digits.data(), digits.size());
  } else {
    out.Fill(CharT(' '), pad);
    out.Ascii(prefix.data(), prefix.size());
    out.Ascii(digits.data(), digits.size());
  }
}

template <class CharT>
void PutChar(Out<CharT>& out, const Spec& spec, char32_t c) {
  char16_t units[2];
  size_t n = 0;
  if (c >= 0x10000 && c <= 0x10FFFF) {
    units[n++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    units[n++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  } else {
    units[n++] = c > 0x10FFFF ? u'\uFFFD' : static_cast<char16_t>(c);
  }
  if constexpr (std::is_same_v<CharT, char16_t>) {
    Padded(out, spec, std::u16string_view(units, n));
  } else {
    std::string utf8;
    platform::AppendUtf8(utf8, std::u16string_view(units, n));
    Padded(out, spec, std::string_view(utf8));
  }
}

// The sign of a signed conversion: "-", or "+" / " " as the flags ask; its length.
size_t PutSign(const Spec& spec, bool negative, char* prefix) {
  if (negative)
    *prefix = '-';
  else if (spec.plus)
    *prefix = '+';
  else if (spec.space)
    *prefix = ' ';
  else
    return 0;
  return 1;
}

// Integer directives: d i u x X o (and %c / %p, which are handled by their callers).
template <class CharT>
void PutInteger(Out<CharT>& out, const Spec& spec, bool negative, uint64_t magnitude) {
  const char conv = spec.conversion;
  const int base = conv == 'x' || conv == 'X' || conv == 'p' ? 16 : conv == 'o' ? 8 : 10;
  char digits[24];  // 22 octal digits at most
  char* end = digits;
  if (!(magnitude == 0 && spec.precision == 0))
    end = std::to_chars(digits, digits + sizeof digits, magnitude, base).ptr;
  size_t count = end - digits;
  if (conv == 'X')
    for (char* q = digits; q < end; ++q) *q = platform::ToUpperAscii(*q);

  // Precision is the minimum count of digits; '#' with o makes the first digit a zero.
  size_t minimum = spec.precision > 0 ? static_cast<size_t>(spec.precision) : 0;
  if (conv == 'o' && spec.alt && (count == 0 || digits[0] != '0')) minimum = std::max(minimum, count + 1);
  std::string body;
  if (minimum > count) body.assign(minimum - count, '0');
  body.append(digits, count);

  char prefix[2];
  size_t plen = conv == 'd' || conv == 'i' ? PutSign(spec, negative, prefix) : 0;
  if ((conv == 'x' || conv == 'X') && spec.alt && magnitude != 0) {
    prefix[plen++] = '0';
    prefix[plen++] = conv;
  }
  if (conv == 'p') {
    prefix[plen++] = '0';
    prefix[plen++] = 'x';
  }
  PaddedNumber(out, spec, std::string_view(prefix, plen), body, spec.precision < 0);
}

// Floating directives: e E f F g G.
template <class CharT>
void PutFloat(Out<CharT>& out, const Spec& spec, double value) {
  const char conv = spec.conversion;
  const bool upper = conv == 'E' || conv == 'F' || conv == 'G';
  char prefix[1];
  const size_t plen = PutSign(spec, std::signbit(value), prefix);
  const double magnitude = std::fabs(value);

  if (!std::isfinite(value)) {
    const char* text = std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
    PaddedNumber(out, spec, std::string_view(prefix, plen), text, /*zeroAllowed=*/false);
    return;
  }

  const int precision = spec.precision < 0 ? 6 : spec.precision;
  // Large enough for any double written out in full (309 digits) with its fraction.
  std::string digits(static_cast<size_t>(precision) + 330, '\0');
  char* first = digits.data();
  char* last = first + digits.size();
  char* end;
  bool stripZeros = false;
  if (conv == 'f' || conv == 'F') {
    end = std::to_chars(first, last, magnitude, std::chars_format::fixed, precision).ptr;
  } else if (conv == 'e' || conv == 'E') {
    end = std::to_chars(first, last, magnitude, std::chars_format::scientific, precision).ptr;
  } else {
    // %g: scientific when the exponent X of the value rounded to P significant digits is
    // below -4 or at least P, else fixed with P - 1 - X fraction digits.
    const int p = precision == 0 ? 1 : precision;
    end = std::to_chars(first, last, magnitude, std::chars_format::scientific, p - 1).ptr;
    const char* e = first;
    while (*e != 'e') ++e;
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), end, exponent);
    if (exponent >= -4 && exponent < p)
      end = std::to_chars(first, last, magnitude, std::chars_format::fixed, p - 1 - exponent).ptr;
    stripZeros = !spec.alt;
  }

  std::string_view text(first, end - first);
  const size_t ePos = text.find('e');
  std::string_view mantissa = text.substr(0, ePos);
  std::string_view exponentPart = ePos == std::string_view::npos ? std::string_view() : text.substr(ePos);
  std::string body;
  if (stripZeros && mantissa.find('.') != std::string_view::npos) {
    while (mantissa.back() == '0') mantissa.remove_suffix(1);
    if (mantissa.back() == '.') mantissa.remove_suffix(1);
  }
  body.append(mantissa);
  if (spec.alt && mantissa.find('.') == std::string_view::npos) body.push_back('.');
  body.append(exponentPart);
  if (upper)
    for (char& ch : body)
      if (ch == 'e') ch = 'E';
  PaddedNumber(out, spec, std::string_view(prefix, plen), body, /*zeroAllowed=*/true);
}

// A floating value under an integer directive: converted as a cast does, saturating.
int64_t Truncated(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

// The value of an integer-like argument for '*' widths and precisions.
int IntOf(const Arg& a) {
  int64_t v = 0;
  switch (a.kind) {
    case Arg::Kind::kSigned: v = a.i; break;
    case Arg::Kind::kUnsigned: v = a.u > uint64_t(INT_MAX) ? INT_MAX : static_cast<int64_t>(a.u); break;
    case Arg::Kind::kChar: v = a.c; break;
    case Arg::Kind::kFloat: v = Truncated(a.d); break;
    default: break;
  }
  return v > INT_MAX ? INT_MAX : v < -INT_MAX ? -INT_MAX : static_cast<int>(v);
}

template <class CharT>
void PutText(Out<CharT>& out, const Spec& spec, const Arg& a) {
  const void* source = a.kind == Arg::Kind::kWide ? static_cast<const void*>(a.wide) : a.narrow;
  if (!source) {
    PaddedNumber(out, spec, {}, "(null)", /*zeroAllowed=*/false);
    return;
  }
  const TextOf<CharT> text(a);
  std::basic_string_view<CharT> view = text.view();
  if (spec.precision >= 0) view = view.substr(0, CutAt(view, static_cast<size_t>(spec.precision)));
  Padded(out, spec, view);
}

// Formats one argument under one directive, converting where the two do not match.
template <class CharT>
void Put(Out<CharT>& out, Spec spec, const Arg& a) {
  const char conv = spec.conversion;
  const bool isText = a.kind == Arg::Kind::kWide || a.kind == Arg::Kind::kNarrow;
  if (isText) {
    if (conv != 's') spec.precision = -1;  // a number's precision means nothing to a text
    PutText(out, spec, a);
    return;
  }
  if (conv == 's') {
    // A number under %s: its natural form.
    spec.precision = -1;
    switch (a.kind) {
      case Arg::Kind::kSigned: spec.conversion = 'd'; break;
      case Arg::Kind::kUnsigned: spec.conversion = 'u'; break;
      case Arg::Kind::kFloat: spec.conversion = 'g'; break;
      case Arg::Kind::kChar: spec.conversion = 'c'; break;
      default: spec.conversion = 'p'; break;
    }
    Put(out, spec, a);
    return;
  }
  if (a.kind == Arg::Kind::kFloat) {
    if (conv == 'e' || conv == 'E' || conv == 'f' || conv == 'F' || conv == 'g' || conv == 'G') {
      PutFloat(out, spec, a.d);
    } else {
      Arg integer;
      integer.kind = Arg::Kind::kSigned;
      integer.bytes = 8;
      integer.i = Truncated(a.d);
      Put(out, spec, integer);
    }
    return;
  }

  // Integers, characters and pointers from here on.
  bool negative = false;
  uint64_t magnitude = 0;
  switch (a.kind) {
    case Arg::Kind::kSigned:
      if (conv == 'd' || conv == 'i' || conv == 'c' || conv == 'e' || conv == 'E' || conv == 'f' || conv == 'F' ||
          conv == 'g' || conv == 'G') {
        negative = a.i < 0;
        magnitude = negative ? 0 - static_cast<uint64_t>(a.i) : static_cast<uint64_t>(a.i);
      } else {
        // C's reading of a negative value as unsigned, in the argument's own width.
        magnitude = static_cast<uint64_t>(a.i);
        if (a.bytes < 8) magnitude &= (uint64_t(1) << (8 * a.bytes)) - 1;
      }
      break;
    case Arg::Kind::kUnsigned: magnitude = a.u; break;
    case Arg::Kind::kChar: magnitude = a.c; break;
    default: magnitude = reinterpret_cast<uintptr_t>(a.p); break;
  }
  switch (conv) {
    case 'c':
    case 'C':
      PutChar(out, spec, negative || magnitude > 0x10FFFF ? char32_t(0xFFFD) : static_cast<char32_t>(magnitude));
      break;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G': {
      const double d = static_cast<double>(magnitude);
      PutFloat(out, spec, negative ? -d : d);
      break;
    }
    default: PutInteger(out, spec, negative, magnitude); break;
  }
}

bool IsConversion(char c) {
  switch (c) {
    // clang-format off
    case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case 'c': case 's':
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'p':
      return true;
    default:
      return false;
      // clang-format on
  }
}

// Reads a count of digits, saturating well inside int.
template <class CharT>
int ReadCount(const CharT*& q) {
  int v = 0;
  while (*q >= CharT('0') && *q <= CharT('9')) {
    if (v < 100000000) v = v * 10 + (*q - CharT('0'));
    ++q;
  }
  return v;
}

template <class CharT>
std::basic_string<CharT> Run(const CharT* pattern, const Arg* args, size_t count) {
  std::basic_string<CharT> result;
  if (!pattern) return result;
  const size_t patternLength = std::char_traits<CharT>::length(pattern);
  result.reserve(patternLength + 8 * count);
  Out<CharT> out(result);
  size_t next = 0;
  const CharT* p = pattern;
  const CharT* const patternEnd = pattern + patternLength;
  while (p < patternEnd) {
    const CharT* pct = std::char_traits<CharT>::find(p, patternEnd - p, CharT('%'));
    if (!pct) {
      out.Text({p, static_cast<size_t>(patternEnd - p)});
      break;
    }
    out.Text({p, static_cast<size_t>(pct - p)});

    const CharT* q = pct + 1;
    Spec spec;
    bool missing = false;
    for (;; ++q) {
      if (*q == CharT('-'))
        spec.left = true;
      else if (*q == CharT('+'))
        spec.plus = true;
      else if (*q == CharT(' '))
        spec.space = true;
      else if (*q == CharT('0'))
        spec.zero = true;
      else if (*q == CharT('#'))
        spec.alt = true;
      else
        break;
    }
    if (*q == CharT('*')) {
      ++q;
      if (next < count) {
        const int w = IntOf(args[next++]);
        if (w < 0) spec.left = true;
        spec.width = w < 0 ? -w : w;
      } else {
        missing = true;
      }
    } else {
      spec.width = ReadCount(q);
    }
    if (*q == CharT('.')) {
      ++q;
      if (*q == CharT('*')) {
        ++q;
        if (next < count) {
          const int v = IntOf(args[next++]);
          spec.precision = v < 0 ? -1 : v;
        } else {
          missing = true;
        }
      } else {
        spec.precision = ReadCount(q);
      }
    }
    for (;;) {
      if (*q == CharT('h') || *q == CharT('l') || *q == CharT('L') || *q == CharT('q') || *q == CharT('j') ||
          *q == CharT('z') || *q == CharT('t')) {
        ++q;
      } else if (*q == CharT('I')) {
        ++q;
        if ((q[0] == CharT('3') && q[1] == CharT('2')) || (q[0] == CharT('6') && q[1] == CharT('4'))) q += 2;
      } else {
        break;
      }
    }

    const CharT c = *q;
    if (c == CharT('%')) {
      out.Fill(CharT('%'), 1);
      p = q + 1;
      continue;
    }
    const char conv = c == CharT('S') ? 's' : c == CharT('C') ? 'c' : c < 0x80 ? static_cast<char>(c) : '\0';
    if (c == 0 || !IsConversion(conv) || missing || next >= count) {
      // Copied as written: an unknown or cut-off directive, or one without its argument.
      const CharT* stop = c == 0 ? q : q + 1;
      out.Text({pct, static_cast<size_t>(stop - pct)});
      p = stop;
      continue;
    }
    spec.conversion = conv;
    Put(out, spec, args[next++]);
    p = q + 1;
  }
  return result;
}

}  // namespace

std::u16string FormatArgs(const char16_t* pattern, const Arg* args, size_t count) { return Run(pattern, args, count); }

std::string FormatArgsNarrow(const char* pattern, const Arg* args, size_t count) { return Run(pattern, args, count); }

}  // namespace format_detail
}  // namespace groundwork
