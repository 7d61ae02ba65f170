#pragma once
// The system's printf-style formatter. Patterns are written as for printf, with %s taking
// a wide (UTF-16) string; the arguments are type-checked at compile time and the output
// never depends on the C library's locale ("." is always the decimal point).
//
//   groundwork::Format(u"%s: %d of %d (%.1f%%)", name, done, total, ratio * 100)
//
// Directives: %[flags][width][.precision][length]conversion
//   flags      '-' left-justify, '+' sign always, ' ' space for a missing sign,
//              '0' pad numbers with zeros, '#' alternative form (0x / leading 0 / point)
//   width      digits or '*' (taken from the next argument; negative means '-')
//   precision  digits or '*' (a negative value from '*' means none)
//   length     h hh l ll L j z t q I I32 I64: accepted and ignored; the argument's own type
//              decides its width
//   conversion d i u x X o c s S C e E f F g G p %
// Widths and precisions count code units of the output (UTF-16 units for Format, bytes for
// FormatNarrow); a precision never cuts a character in two.
//
// Arguments: every integer and enumeration type, bool, char/char16_t/char32_t (characters),
// float/double/long double, wide text (const char16_t*, std::u16string,
// std::u16string_view), narrow UTF-8 text (const char*, const unsigned char*, std::string,
// std::string_view) and other pointers (for %p). A null text pointer is written "(null)".
// Narrow text in a wide pattern, and wide text in a narrow one, are converted.
//
// A directive that does not match its argument never fails; what is there is formatted:
//   - an integer conversion of a floating value converts it as a cast does, toward zero
//     and saturating at the range of a 64-bit integer (NaN gives 0); %c of it likewise;
//   - a floating conversion of an integer or character converts it to double;
//   - a numeric conversion of a text writes the text as %s would (width and '-' apply);
//   - %s of a number writes it as %d, %u or %g would; of a character, the character;
//     of a pointer, as %p;
//   - %u, %x, %X and %o of a negative integer show its bits in the argument's own width,
//     as C does (-1 as int32_t gives "ffffffff");
//   - a directive without an argument left, and an unknown conversion, are copied to the
//     output as written; surplus arguments are ignored. %n is never honoured.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace groundwork {
namespace format_detail {

// One argument, with its type erased; built by MakeArg and read only by the formatter.
struct Arg {
  enum class Kind : uint8_t { kSigned, kUnsigned, kFloat, kChar, kWide, kNarrow, kPointer };
  Kind kind = Kind::kSigned;
  uint8_t bytes = 0;  // width of an integer argument, for %u/%x/%o of negative values
  union {
    int64_t i;
    uint64_t u;
    double d;
    char32_t c;
    const void* p;
    const char16_t* wide;
    const char* narrow;
  };
  size_t length = 0;  // of wide or narrow text; the pointer is null for a null text

  Arg() : i(0) {}
};

template <class T>
inline constexpr bool kAlwaysFalse = false;

template <class T>
Arg MakeArg(const T& value) {
  using U = std::remove_cv_t<T>;
  Arg a;
  if constexpr (std::is_same_v<U, bool>) {
    a.kind = Arg::Kind::kSigned;
    a.bytes = sizeof(int);
    a.i = value ? 1 : 0;
  } else if constexpr (std::is_same_v<U, char> || std::is_same_v<U, char16_t> || std::is_same_v<U, char32_t> ||
                       std::is_same_v<U, char8_t>) {
    a.kind = Arg::Kind::kChar;
    a.bytes = sizeof(U);
    a.c = static_cast<char32_t>(static_cast<std::make_unsigned_t<U>>(value));
  } else if constexpr (std::is_enum_v<U>) {
    return MakeArg(static_cast<std::underlying_type_t<U>>(value));
  } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
    a.kind = Arg::Kind::kSigned;
    a.bytes = sizeof(U);
    a.i = value;
  } else if constexpr (std::is_integral_v<U>) {
    a.kind = Arg::Kind::kUnsigned;
    a.bytes = sizeof(U);
    a.u = value;
  } else if constexpr (std::is_floating_point_v<U>) {
    a.kind = Arg::Kind::kFloat;
    a.d = static_cast<double>(value);
  } else if constexpr (std::is_array_v<U>) {
    // Character arrays (literals and buffers) are texts up to their first terminator.
    using E = std::remove_cv_t<std::remove_extent_t<U>>;
    if constexpr (std::is_same_v<E, char16_t> || std::is_same_v<E, char> || std::is_same_v<E, unsigned char>) {
      return MakeArg(static_cast<const E*>(value));
    } else {
      static_assert(kAlwaysFalse<T>, "groundwork::Format: unsupported array argument");
    }
  } else if constexpr (std::is_pointer_v<U>) {
    using E = std::remove_cv_t<std::remove_pointer_t<U>>;
    if constexpr (std::is_same_v<E, char16_t>) {
      a.kind = Arg::Kind::kWide;
      a.wide = value;
      a.length = value ? std::char_traits<char16_t>::length(value) : 0;
    } else if constexpr (std::is_same_v<E, char> || std::is_same_v<E, unsigned char>) {
      a.kind = Arg::Kind::kNarrow;
      a.narrow = reinterpret_cast<const char*>(value);
      a.length = value ? std::char_traits<char>::length(a.narrow) : 0;
    } else if constexpr (std::is_same_v<E, wchar_t>) {
      static_assert(kAlwaysFalse<T>, "groundwork::Format: wide text is char16_t, never wchar_t");
    } else {
      a.kind = Arg::Kind::kPointer;
      a.p = static_cast<const void*>(value);
    }
  } else if constexpr (std::is_same_v<U, std::nullptr_t>) {
    a.kind = Arg::Kind::kPointer;
    a.p = nullptr;
  } else if constexpr (std::is_convertible_v<const T&, std::u16string_view>) {
    const std::u16string_view view = value;
    a.kind = Arg::Kind::kWide;
    a.wide = view.data() ? view.data() : u"";
    a.length = view.size();
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    const std::string_view view = value;
    a.kind = Arg::Kind::kNarrow;
    a.narrow = view.data() ? view.data() : "";
    a.length = view.size();
  } else {
    static_assert(kAlwaysFalse<T>, "groundwork::Format: unsupported argument type");
  }
  return a;
}

std::u16string FormatArgs(const char16_t* pattern, const Arg* args, size_t count);
std::string FormatArgsNarrow(const char* pattern, const Arg* args, size_t count);

}  // namespace format_detail

// Formats `pattern` (UTF-16) with `args`; a null pattern gives an empty text.
template <class... Args>
std::u16string Format(const char16_t* pattern, const Args&... args) {
  const format_detail::Arg list[sizeof...(Args) + 1] = {format_detail::MakeArg(args)...};
  return format_detail::FormatArgs(pattern, list, sizeof...(Args));
}

// The same for a UTF-8 pattern, giving UTF-8 (wide arguments are converted).
template <class... Args>
std::string FormatNarrow(const char* pattern, const Args&... args) {
  const format_detail::Arg list[sizeof...(Args) + 1] = {format_detail::MakeArg(args)...};
  return format_detail::FormatArgsNarrow(pattern, list, sizeof...(Args));
}

}  // namespace groundwork
