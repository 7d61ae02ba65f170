#include "dashlink/InternetCache.h"

#include <vector>

#include "dashlink/CookieJar.h"
#include "groundwork/StringUtil.h"

namespace {

constexpr char kExpiry[] = ";expires = Sat,01-Jan-2000 00:00:00 GMT";

std::string Utf8(const char16_t* text) { return groundwork::ToUtf8(text ? text : u""); }

}  // namespace

std::u16string CInternetCache::GetCookie(const char16_t* url) {
  return groundwork::FromUtf8(dashlink::CookieHeaderFor(Utf8(url)));
}

bool CInternetCache::IsReservedName(const std::u16string& name) {
  const std::u16string lower = groundwork::ToLower(name.c_str());
  return lower == u"expires" || lower == u"domain" || lower == u"path" || lower == u"secure" || lower == u"httponly";
}

void CInternetCache::GetCookieParts(const std::u16string& cookie, CookieParts& parts) {
  std::vector<std::u16string> pieces;
  groundwork::Split(cookie.c_str(), pieces, u";", /*skipEmpty=*/false, 0);
  for (const std::u16string& piece : pieces) {
    const size_t equals = piece.find(u'=');
    if (equals == std::u16string::npos || equals == 0) continue;
    parts[groundwork::Trim(piece.substr(0, equals).c_str())] = groundwork::Trim(piece.substr(equals + 1).c_str());
  }
}

void CInternetCache::SetCookie(const char16_t* url, const char16_t* cookie) {
  if (!cookie || !*cookie) return;
  CookieParts parts;
  GetCookieParts(cookie, parts);
  const std::string target = Utf8(url);
  for (const auto& [name, value] : parts)
    if (!name.empty() && !IsReservedName(name))
      dashlink::StoreCookie(target, groundwork::ToUtf8(name) + "=" + groundwork::ToUtf8(value));
}

void CInternetCache::DeleteCookie(const char16_t* url) {
  const std::string target = Utf8(url);
  dashlink::StoreCookie(target, kExpiry);  // the unnamed expiry: a line without a pair, taken by no cookie
  const std::u16string cookies = GetCookie(url);
  if (cookies.empty()) return;
  CookieParts parts;
  GetCookieParts(cookies, parts);
  for (const auto& [name, value] : parts)
    if (!name.empty() && !IsReservedName(name)) dashlink::StoreCookie(target, groundwork::ToUtf8(name) + "=" + kExpiry);
}
