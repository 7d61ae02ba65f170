#include "groundwork/EncodingUtil.h"

#include <openssl/evp.h>

#include <algorithm>
#include <bit>
#include <string_view>
#include <vector>

#include "groundwork/NumberUtil.h"
#include "platform/base/Utf.h"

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

namespace {

// The MD5 digest of UTF-16 code units fed piece by piece, in little-endian byte order.
class CUtf16Digest {
 public:
  CUtf16Digest() : m_context(EVP_MD_CTX_new()) {
    m_ok = m_context && EVP_DigestInit_ex(m_context, EVP_md5(), nullptr) == 1;
  }
  ~CUtf16Digest() { EVP_MD_CTX_free(m_context); }
  CUtf16Digest(const CUtf16Digest&) = delete;
  CUtf16Digest& operator=(const CUtf16Digest&) = delete;

  void Add(std::u16string_view units) {
    if (!m_ok || units.empty()) return;
    if constexpr (std::endian::native == std::endian::little) {
      m_ok = EVP_DigestUpdate(m_context, units.data(), units.size() * 2) == 1;
    } else {
      m_bytes.clear();
      for (char16_t unit : units) {
        m_bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        m_bytes.push_back(static_cast<unsigned char>(unit >> 8));
      }
      m_ok = EVP_DigestUpdate(m_context, m_bytes.data(), m_bytes.size()) == 1;
    }
  }

  // 32 upper-case hexadecimal digits; empty when the digest failed.
  std::u16string Hex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!m_ok || EVP_DigestFinal_ex(m_context, digest, &length) != 1 || length != 16) return std::u16string();
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string hex;
    hex.reserve(32);
    for (unsigned int i = 0; i < length; ++i) {
      hex.push_back(kHex[digest[i] >> 4]);
      hex.push_back(kHex[digest[i] & 0xF]);
    }
    return hex;
  }

 private:
  EVP_MD_CTX* m_context;
  bool m_ok = false;
  std::vector<unsigned char> m_bytes;
};

}  // namespace

std::u16string HashString(const char16_t* text) {
  if (!text) return std::u16string();
  CUtf16Digest digest;
  digest.Add(text);
  return digest.Hex();
}

std::u16string HashUtf8AsUtf16(std::string_view text) {
  // The text is widened a piece at a time. A piece ends just before an ASCII byte, where
  // the whole text's decoding starts a new character too, whatever came before.
  constexpr std::size_t kPiece = 16384;
  CUtf16Digest digest;
  std::u16string units;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = std::min(text.size(), at + kPiece);
    while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) ++end;
    units.clear();
    platform::AppendUtf16(units, text.substr(at, end - at));
    digest.Add(units);
    at = end;
  }
  return digest.Hex();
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
