#pragma once
// The system's ANSI code page, Windows-1252 (MultiByteToWideChar with CP_ACP), and the
// code pages of fonts' character sets (through ICU's converters).

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Every byte becomes one UTF-16 code unit: 0x80-0x9F by Windows-1252's table (the five
// bytes it leaves unassigned, 0x81, 0x8D, 0x8F, 0x90 and 0x9D, become U+0081 and so on,
// as Windows does), every other byte the code point of the same number. NULs are kept.
std::u16string AnsiToUtf16(std::string_view bytes);

// The length of the valid UTF-8 sequence at the front of `bytes` (shortest form, no
// surrogates, at most U+10FFFF); 0 when the front byte begins none.
std::size_t Utf8SequenceLength(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);
// Text that is UTF-8 where it can be: valid sequences stay as they are, and every other
// byte is read as Windows-1252 (as AnsiToUtf16 reads it), as hand-edited text saved in
// the system's code page is meant. Valid UTF-8 comes back unchanged.
std::string Utf8OrAnsi(std::string_view bytes);

// A font's character set and the code page its 8-bit text is written in.
struct FontCharset {
  int charset;  // as a font record names it: 0 ANSI, 204 Cyrillic, 161 Greek, 134 GB2312 ...
  int codePage;
};
// The character sets that have a code page, Windows-1252's ANSI first, then the other
// single-byte pages, then the double-byte pages of the Far East.
std::span<const FontCharset> FontCharsets();
// The code page of a font's character set; 0 for a set without one (symbol, OEM, Mac).
int CharsetCodePage(int charset);

// The text in the code page's bytes; nothing when one of its characters has no byte
// sequence there (nothing is replaced by a best fit or a "?").
std::optional<std::string> Utf16ToCodePage(std::u16string_view text, int codePage);
// Utf16ToCodePage for many texts in one code page, its converter opened once.
class CodePageEncoder {
 public:
  explicit CodePageEncoder(int codePage);
  ~CodePageEncoder();
  CodePageEncoder(CodePageEncoder&&) noexcept;
  CodePageEncoder& operator=(CodePageEncoder&&) noexcept;
  // The text's bytes, as Utf16ToCodePage gives them.
  std::optional<std::string> operator()(std::u16string_view text) const;

 private:
  struct State;
  std::unique_ptr<State> m_state;  // null when ICU has no converter for the code page
};
// The code page's bytes as UTF-16 (1252 as AnsiToUtf16 reads it); a byte sequence without a
// character, and every byte of an unknown code page, becomes U+FFFD.
std::u16string CodePageToUtf16(std::string_view bytes, int codePage);
// The bytes in the character set of that name (as mail and vCards name them: "ISO-8859-2",
// "Shift_JIS", "KOI8-R" ...), a byte sequence without a character becoming U+FFFD; nothing
// when no character set has the name.
std::optional<std::u16string> CharsetToUtf16(std::string_view bytes, const std::string& charset);

// How a character set of that name reads ASCII bytes.
enum class AsciiReading {
  kUnknown,    // no character set has the name
  kNotAscii,   // ASCII letters, digits and punctuation do not read as themselves (UTF-16,
               // UTF-32, BOCU-1, EBCDIC ...)
  kStateful,   // they do, but escape or shift sequences change what the bytes after them
               // mean (ISO-2022, HZ, UTF-7), so ASCII bytes may stand for other text
  kStateless,  // every ASCII byte reads as itself wherever it stands
};
AsciiReading CharsetAsciiReading(const std::string& charset);

}  // namespace platform
