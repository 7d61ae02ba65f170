// Small readers of outside text, one per selector value (the input's first byte):
//   0  GUID texts (StringToGUID), which must write back to the same GUID;
//   1  quoted lists (SplitQuotedStrings): the text, a NUL, the separator;
//   2  Windows-1252 bytes (AnsiToUtf16): one unit a byte, ASCII unchanged;
//   3  currency amounts (FormatCurrency) in a locale picked by the next byte;
//   4  stored credentials (DecryptData): the cipher text, a NUL, the passphrase; what
//      deciphers enciphers and deciphers back to the same text;
//   5  text files (ReadTextFile) through a file on disk: CR LF read as LF, nothing else changed.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "groundwork/CurrencyUtil.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/EncryptionUtil.h"
#include "groundwork/FileUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/CodePage.h"

namespace {

void Guid(const std::u16string& text) {
  const GUID guid = groundwork::StringToGUID(text.c_str());
  if (guid == GUID{}) return;
  for (bool bare : {false, true}) {
    const std::u16string written = groundwork::GUIDToString(guid, bare);
    FUZZ_CHECK(written.size() == (bare ? 36u : 38u));
    FUZZ_CHECK(groundwork::StringToGUID(written.c_str()) == guid);
  }
}

void QuotedList(fuzz::Reader& in) {
  const std::u16string text = groundwork::FromUtf8(in.Text());
  const std::u16string separator = groundwork::FromUtf8(in.Rest());
  std::vector<std::u16string> values;
  groundwork::SplitQuotedStrings(text.c_str(), values, separator.c_str());
  std::size_t total = 0;
  for (const auto& value : values) {
    FUZZ_CHECK(value != separator);
    total += value.size();
  }
  FUZZ_CHECK(total <= text.size());
}

void Ansi(const std::string& bytes) {
  const std::u16string text = platform::AnsiToUtf16(bytes);
  FUZZ_CHECK(text.size() == bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80 || b >= 0xA0) FUZZ_CHECK(text[i] == b);
  }
}

void Currency(fuzz::Reader& in) {
  static constexpr LCID kLocales[] = {1033, 1031, 1036, 1041, 2057, 1049, groundwork::kCurrencyLcidUsd, 0, 9999};
  const LCID lcid = kLocales[in.Byte() % (sizeof kLocales / sizeof kLocales[0])];
  const uint8_t digits = in.Byte();
  const std::u16string amount = groundwork::FromUtf8(in.Rest());
  std::u16string out = u"unchanged";
  if (!groundwork::FormatCurrency(amount.c_str(), lcid, out)) FUZZ_CHECK(out == u"unchanged");
  groundwork::FormatCurrency(amount.c_str(), lcid, digits % 12, digits & 0x80, out);
  double value = 0;
  if (groundwork::StrToDouble(amount.c_str(), &value, groundwork::eRawFormat) && std::isfinite(value)) {
    groundwork::FormatCurrency(value, lcid, out);
    groundwork::FormatCurrency(value, lcid, digits % 12, digits & 0x80, out);
  }
  CURRENCYFMTW format{};
  groundwork::GetCurrencyInfo(lcid, &format);
}

void Credentials(fuzz::Reader& in) {
  const std::u16string cipher = groundwork::FromUtf8(in.Text());
  const std::u16string passphrase = groundwork::FromUtf8(in.Rest());
  std::u16string plain = u"unchanged";
  if (!DecryptData(cipher.c_str(), plain, passphrase.c_str())) {
    FUZZ_CHECK(plain == u"unchanged");
    return;
  }
  std::u16string again;
  FUZZ_CHECK(EncryptData(plain.c_str(), again, passphrase.c_str()));
  std::u16string back;
  FUZZ_CHECK(DecryptData(again.c_str(), back, passphrase.c_str()));
  FUZZ_CHECK(back == plain);
}

void TextFile(const std::string& bytes) {
  static const std::string path = fuzz::ScratchFolder() + "notes.txt";
  static const std::u16string widePath = groundwork::FromUtf8(path);
  if (!fuzz::WriteFile(path, bytes)) return;
  std::string expected;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) expected += bytes[i];
  FUZZ_CHECK(groundwork::ReadTextFile(widePath.c_str()) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  fuzz::Reader in(data, size);
  switch (in.Byte() % 6) {
    case 0: Guid(fuzz::Utf16(data + 1, size > 0 ? size - 1 : 0)); break;
    case 1: QuotedList(in); break;
    case 2: Ansi(in.Rest()); break;
    case 3: Currency(in); break;
    case 4: Credentials(in); break;
    case 5: TextFile(in.Rest()); break;
  }
  return 0;
}
