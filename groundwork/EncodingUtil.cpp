#include "groundwork/EncodingUtil.h"

#include <openssl/evp.h>

#include <bit>
#include <string_view>
#include <vector>

#include "groundwork/NumberUtil.h"

namespace groundwork {

GUID CreateGUID() {
  GUID guid = GUID_NULL;
  if (FAILED(platform::CoCreateGuid(&guid))) return GUID_NULL;
  return guid;
}

GUID CreateNullGUID() { return GUID_NULL; }

std::u16string GUIDToString(GUID guid, bool withoutBraces) {
  OLECHAR buffer[39];
  if (platform::StringFromGUID2(guid, buffer, 39) != 39) return std::u16string();
  const std::u16string_view text(buffer, 38);
  return std::u16string(withoutBraces ? text.substr(1, 36) : text);
}

GUID StringToGUID(const char16_t* text) {
  std::u16string braced(text ? text : u"");
  if (braced.empty() || braced.front() != u'{') braced.insert(braced.begin(), u'{');
  if (braced.back() != u'}') braced.push_back(u'}');
  GUID guid = GUID_NULL;
  if (FAILED(platform::CLSIDFromString(braced.c_str(), &guid))) return GUID_NULL;
  return guid;
}

std::u16string HashString(const char16_t* text) {
  if (!text) return std::u16string();
  const std::u16string_view units(text);
  std::vector<unsigned char> bytes;
  const void* data = units.data();
  if constexpr (std::endian::native != std::endian::little) {
    bytes.reserve(units.size() * 2);
    for (char16_t unit : units) {
      bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
      bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    data = bytes.data();
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data, units.size() * 2, digest, &length, EVP_md5(), nullptr) != 1 || length != 16) {
    return std::u16string();
  }
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string hex;
  hex.reserve(32);
  for (unsigned int i = 0; i < length; ++i) {
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 0xF]);
  }
  return hex;
}

namespace {

std::u16string EscapeUnits(std::u16string_view units, bool keepBlanks) {
  std::u16string rtf;
  rtf.reserve(units.size() * 8);
  for (char16_t unit : units) {
    if (keepBlanks && (unit == u'\t' || unit == u'\n' || unit == u' ')) {
      rtf += unit;
      continue;
    }
    rtf += u"\\u";
    rtf += BaseIntToStr(static_cast<int>(unit), 10);
    rtf += u'?';
  }
  return rtf;
}

}  // namespace

std::u16string StrToRTF(const char16_t* text) {
  return text ? EscapeUnits(text, /*keepBlanks=*/false) : std::u16string();
}

std::u16string EscapeRtfUnicode(const std::u16string& text) { return EscapeUnits(text, /*keepBlanks=*/true); }

}  // namespace groundwork
