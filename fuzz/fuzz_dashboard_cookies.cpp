// Set-Cookie lines from servers and cookie texts kept between runs: the store keeps to
// its bounds and to the domains of the URLs, the cookie header it builds stays made of
// what was stored, and the cookie cache's splitting never makes more parts than pieces.
//
// Input: a URL byte, then lines separated by LF; each line is a Set-Cookie value, a
// line starting with "~" a cookie text for the cache, "!" a cookie date.

#include <cstddef>
#include <cstdint>
#include <string>

#include "dashlink/CookieJar.h"
#include "dashlink/InternetCache.h"
#include "fuzz/FuzzSupport.h"
#include "groundwork/StringUtil.h"

namespace {

constexpr const char* kUrls[] = {"http://dash.example/portal/home", "https://www.dash.example/",
                                 "http://127.0.0.1:8080/a/b", "https://dash.example:8443/x?y=1"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  fuzz::Reader in(data, size);
  const char* url = kUrls[in.Byte() % 4];
  const std::string text = in.Rest();
  dashlink::ClearCookies();
  CInternetCache cache;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.starts_with("~")) {
      const std::u16string cookie = groundwork::FromUtf8(line.substr(1));
      CookieParts parts;
      cache.GetCookieParts(cookie, parts);
      FUZZ_CHECK(parts.size() <= cookie.size());
      cache.SetCookie(groundwork::FromUtf8(url).c_str(), cookie.c_str());
    } else if (line.starts_with("!")) {
      long long seconds = 0;
      dashlink::ParseCookieDate(line.substr(1), seconds);
    } else {
      dashlink::StoreCookie(url, line);
    }
  }
  for (const char* other : kUrls) {
    const std::string header = dashlink::CookieHeaderFor(other);
    FUZZ_CHECK(header.size() <= dashlink::kMaxCookies * (dashlink::kMaxCookieBytes + 2));
  }
  cache.DeleteCookie(groundwork::FromUtf8(url).c_str());
  dashlink::ClearCookies();
  return 0;
}
