/*
 * Converts byte strings in Windows code pages and named character sets to UTF-16, encodes UTF-16
 * into code pages, and recognises UTF-8. Windows-1252 is decoded by a table in this file, and the
 * remaining conversions go through ICU converters owned by smart pointers. A converter that cannot
 * be opened travels as null, and the public functions turn that into nothing, U+FFFD or kUnknown.
 * Decoding opens a converter for each call, while CodePageEncoder keeps one open between texts.
 * The UTF-8 functions all rest on Utf8SequenceLength, which judges one sequence at a time.
 */
#include "platform/base/CodePage.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <memory>

#include "platform/base/Utf.h"

namespace platform {

namespace {

constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// clang-format off
constexpr FontCharset kFontCharsets[] = {
    {0, 1252},    // ANSI
    {238, 1250},  // Central European
    {204, 1251},  // Cyrillic
    {161, 1253},  // Greek
    {162, 1254},  // Turkish
    {186, 1257},  // Baltic
    {163, 1258},  // Vietnamese
    {177, 1255},  // Hebrew
    {178, 1256},  // Arabic
    {222, 874},   // Thai
    {134, 936},   // Simplified Chinese
    {128, 932},   // Japanese
    {129, 949},   // Korean
    {136, 950},   // Traditional Chinese
};
// clang-format on

struct CloseConverter {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, CloseConverter>;

// ICU's converter of the character set, or null when ICU has none.
Converter OpenConverter(const std::string& name) {
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(name.c_str(), &status));
  // Only errors count: ICU's warnings, such as one for an ambiguous alias, are negative codes and
  // let the converter through.
  if (U_FAILURE(status)) return nullptr;
  return converter;
}

// ICU knows these pages by name, so 1250 is opened as "windows-1250".
Converter OpenCodePage(int codePage) { return OpenConverter("windows-" + std::to_string(codePage)); }

// The bytes through the converter; nothing when it fails.
std::optional<std::u16string> ConvertToUtf16(UConverter* converter, std::string_view bytes) {
  // Room for two units per byte and a closing NUL, so 3 bytes get 7 units and empty input still
  // has a buffer. Text that needed more would fail with an overflow error and give nothing.
  std::u16string text(bytes.size() * 2 + 1, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t written =
      ucnv_toUChars(converter, reinterpret_cast<UChar*>(text.data()), static_cast<int32_t>(text.size()), bytes.data(),
                    static_cast<int32_t>(bytes.size()), &status);
  if (U_FAILURE(status)) return std::nullopt;
  text.resize(static_cast<std::size_t>(written));
  return text;
}

}  // namespace

std::span<const FontCharset> FontCharsets() { return kFontCharsets; }

int CharsetCodePage(int charset) {
  for (const FontCharset& c : kFontCharsets)
    if (c.charset == charset) return c.codePage;
  return 0;
}

struct CodePageEncoder::State {
  Converter converter;
};

CodePageEncoder::CodePageEncoder(int codePage) {
  State opened{OpenCodePage(codePage)};
  if (!opened.converter) return;
  UErrorCode status = U_ZERO_ERROR;
  // A character without bytes stops the conversion, rather than becoming a substitute.
  ucnv_setFromUCallBack(opened.converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  // Without this, ICU could accept an approximate mapping as the character's bytes, and the stop
  // callback would not be reached.
  ucnv_setFallback(opened.converter.get(), false);
  m_state = std::make_unique<State>(std::move(opened));
}

// Defaulted here, where State is complete; unique_ptr cannot delete the incomplete type the header
// declares.
CodePageEncoder::~CodePageEncoder() = default;
CodePageEncoder::CodePageEncoder(CodePageEncoder&&) noexcept = default;
CodePageEncoder& CodePageEncoder::operator=(CodePageEncoder&&) noexcept = default;

// Const, yet each call changes the converter behind m_state, so one encoder must not be used by
// two threads at once. A moved-from encoder has a null m_state and gives nothing.
std::optional<std::string> CodePageEncoder::operator()(std::u16string_view text) const {
  if (!m_state) return std::nullopt;
  UConverter* converter = m_state->converter.get();
  // A conversion stopped at a character without bytes leaves state behind.
  ucnv_resetFromUnicode(converter);
  const auto* source = reinterpret_cast<const UChar*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  // ICU's macro adds ten units of slack before multiplying: 5 units in a double-byte page reserve
  // (5 + 10) * 2 = 30 bytes.
  std::string bytes(static_cast<std::size_t>(UCNV_GET_MAX_BYTES_FOR_STRING(length, ucnv_getMaxCharSize(converter))),
                    '\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t written =
      ucnv_fromUChars(converter, bytes.data(), static_cast<int32_t>(bytes.size()), source, length, &status);
  // One character without bytes ends up here and discards the whole text, including what was
  // already converted.
  if (U_FAILURE(status)) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(written));
  return bytes;
}

std::optional<std::string> Utf16ToCodePage(std::u16string_view text, int codePage) {
  return CodePageEncoder(codePage)(text);
}

std::u16string CodePageToUtf16(std::string_view bytes, int codePage) {
  if (codePage == 1252) return AnsiToUtf16(bytes);
  Converter converter = OpenCodePage(codePage);
  std::optional<std::u16string> text = converter ? ConvertToUtf16(converter.get(), bytes) : std::nullopt;
  // Without a conversion the result keeps the input's length: 3 bytes become three U+FFFD.
  return text ? std::move(*text) : std::u16string(bytes.size(), u'\uFFFD');
}

std::optional<std::u16string> CharsetToUtf16(std::string_view bytes, const std::string& charset) {
  // ICU reads an empty name as its default converter's.
  Converter converter = charset.empty() ? nullptr : OpenConverter(charset);
  return converter ? ConvertToUtf16(converter.get(), bytes) : std::nullopt;
}

AsciiReading CharsetAsciiReading(const std::string& charset) {
  Converter converter = charset.empty() ? nullptr : OpenConverter(charset);
  if (!converter) return AsciiReading::kUnknown;
  // The printable ASCII but the backslash and the tilde (the yen and overline of some
  // Japanese sets) and the plus (UTF-7's shift), with tab and space.
  static constexpr std::string_view kProbe =
      "\t !\"#$%&'()*,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`abcdefghijklmnopqrstuvwxyz{|}";
  const std::optional<std::u16string> read = ConvertToUtf16(converter.get(), kProbe);
  // The four-iterator form also compares lengths, so a set that reads the probe's bytes in pairs
  // fails even before its characters are looked at.
  if (!read || !std::equal(read->begin(), read->end(), kProbe.begin(), kProbe.end())) return AsciiReading::kNotAscii;
  // The probe holds no escape sequence, so a set such as ISO-2022 can pass it; the converter's
  // type tells these apart. A type not listed counts as stateful.
  switch (ucnv_getType(converter.get())) {
    case UCNV_SBCS:
    case UCNV_DBCS:
    case UCNV_MBCS:
    case UCNV_LATIN_1:
    case UCNV_UTF8:
    case UCNV_US_ASCII:
    case UCNV_CESU8: return AsciiReading::kStateless;
    default: return AsciiReading::kStateful;
  }
}

std::u16string AnsiToUtf16(std::string_view bytes) {
  std::u16string out(bytes.size(), u'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Plain char may be signed; without the cast, bytes from 0x80 up would be negative and miss
    // the table's range.
    const auto b = static_cast<unsigned char>(bytes[i]);
    // Byte 0x93 takes entry 19, U+201C, while 0xE9 lies outside the table and becomes U+00E9.
    out[i] = (b >= 0x80 && b <= 0x9F) ? kCp1252High[b - 0x80] : char16_t(b);
  }
  return out;
}

// Gathers the code point from the lead byte's low bits and six bits of each following byte, then
// checks its range. For E2 82 AC the code goes 0x2, 0x82, 0x20AC, which is at least 0x800, so the
// length is 3.
std::size_t Utf8SequenceLength(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is no sequence.
  if (bytes.size() < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(bytes[k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  // The lead byte alone does not rule these out: E0 80 80 is overlong, ED A0 80 is the surrogate
  // U+D800, and F4 90 80 80 is 0x110000.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool IsValidUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t length = Utf8SequenceLength(bytes);
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

std::string Utf8OrAnsi(std::string_view bytes) {
  std::string out;
  // An estimate, not a limit: a lone 0x80 grows to the three bytes of U+20AC.
  out.reserve(bytes.size() + bytes.size() / 2);
  while (!bytes.empty()) {
    std::size_t length = Utf8SequenceLength(bytes);
    if (length > 0) {
      out.append(bytes.data(), length);
    } else {
      // Steps over just this byte, so the next one is tried afresh as a lead. In E9 74 C3 A9 the
      // E9 is re-encoded as C3 A9, then 74 and the closing pair are kept.
      length = 1;
      AppendUtf8(out, AnsiToUtf16(bytes.substr(0, 1)));
    }
    bytes.remove_prefix(length);
  }
  return out;
}

}  // namespace platform
