#include "groundwork/HttpUtil.h"

#include <cstring>

#include "groundwork/StringUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/Http.h"

namespace groundwork {

namespace {

constexpr const char* kPostAgent = "LV/2";
constexpr const char* kProbeAgent = "Mozilla/4.0 (compatible; MSIE 6.0)";
constexpr DWORD kHostBufferSize = 256;
constexpr DWORD kPathBufferSize = 2084;
constexpr size_t kLocationLimit = 2084;
constexpr int kRedirectLimit = 10;
constexpr size_t kUrlBufferSize = 260;

}  // namespace

bool HttpRedirectAllowed(const char* from, const char* to) {
  platform::UrlParts a, b;
  if (!from || !to || !platform::SplitUrl(from, a) || !platform::SplitUrl(to, b)) return false;
  if (!platform::EqualsNoCaseAscii(a.host, b.host)) return false;
  if (a.schemeNumber == b.schemeNumber && a.port == b.port)
    return a.schemeNumber == INTERNET_SCHEME_HTTP || a.schemeNumber == INTERNET_SCHEME_HTTPS;
  return a.schemeNumber == INTERNET_SCHEME_HTTP && a.port == INTERNET_DEFAULT_HTTP_PORT &&
         b.schemeNumber == INTERNET_SCHEME_HTTPS && b.port == INTERNET_DEFAULT_HTTPS_PORT;
}

int HttpPostRequest(const char* url, const char* body, int bodyLength, const char* headers, int headerLength,
                    std::string* reply) {
  platform::HttpRequest request;
  request.method = "POST";
  request.userAgent = kPostAgent;
  // A negative header length means the header text runs to its terminating zero.
  if (headers)
    request.headers = headerLength < 0 ? std::string_view(headers) : std::string_view(headers, size_t(headerLength));
  request.body = body ? std::string_view(body, bodyLength > 0 ? size_t(bodyLength) : 0) : std::string_view();

  std::string target = url ? url : "";
  int firstStatus = 0;
  for (int hop = 0;; ++hop) {
    request.url = target;
    platform::HttpResponse response = platform::HttpSend(request);
    if (response.error != 0) return hop == 0 ? response.error : firstStatus;
    if (hop == 0) firstStatus = response.status;
    if (response.status == 200) {
      if (reply) reply->assign(response.body.c_str());  // up to the first NUL byte
      return firstStatus;
    }
    if (response.status <= 300 || response.status >= 304) return firstStatus;
    // 301, 302, 303: the same post again at the new location, if it may go there.
    if (hop == kRedirectLimit || response.location.empty() || response.location.size() > kLocationLimit ||
        !HttpRedirectAllowed(target.c_str(), response.location.c_str())) {
      if (reply) reply->clear();
      return firstStatus;
    }
    target = std::move(response.location);
  }
}

std::string HttpEscapeExcept(std::string_view text, const char* keep, bool keepEscapes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    bool plain = platform::IsAsciiAlnum(c) || (c != 0 && keep && std::strchr(keep, c)) ||
                 (keepEscapes && c == '%' && i + 2 < text.size() && platform::IsAsciiHexDigit(text[i + 1]) &&
                  platform::IsAsciiHexDigit(text[i + 2]));
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string HttpEscape(const char* data, unsigned int length) {
  if (!data) return {};
  return HttpEscapeExcept(std::string_view(data, length), nullptr, /*keepEscapes=*/false);
}

std::u16string HttpEscapeW(const char16_t* text, unsigned int length) {
  std::string utf8 = ToUtf8(text ? std::u16string_view(text) : std::u16string_view());
  std::string escaped = HttpEscape(utf8.data(), static_cast<unsigned int>(utf8.size()));
  return std::u16string(escaped.begin(), escaped.end());
}

int HttpCrackUrl(const char* url, URL_COMPONENTSA& parts) {
  parts.lpszHostName = new char[kHostBufferSize];
  parts.dwHostNameLength = kHostBufferSize;
  parts.lpszUrlPath = new char[kPathBufferSize];
  parts.dwUrlPathLength = kPathBufferSize;
  parts.lpszHostName[0] = 0;
  parts.lpszUrlPath[0] = 0;
  return platform::InternetCrackUrlA(url, 0, 0, &parts) ? 1 : 0;
}

bool HttpUrlExists(const char* url) {
  if (!url) return false;
  platform::HttpRequest request;
  request.url = url;
  request.method = "GET";
  request.userAgent = kProbeAgent;
  request.direct = true;
  request.connectTimeoutMs = 500;
  request.readBody = false;
  return platform::HttpSend(request).error == 0;
}

bool HttpUrlExistsW(const std::u16string& url) { return HttpUrlExists(ToUtf8(url).c_str()); }

std::u16string HttpGetBaseUrl(const std::u16string& url) {
  static constexpr std::u16string_view kPrefix = u"http://";
  if (!ToLower(url.c_str()).starts_with(kPrefix)) return {};
  size_t slash = url.rfind(u'/');
  if (slash < kPrefix.size()) return url + u'/';
  return url.substr(0, slash + 1);
}

std::u16string HttpCombineUrl(const std::u16string& baseUrl, const std::u16string& relativeUrl) {
  std::u16string combined = platform::CombineUrl(baseUrl, relativeUrl);
  return combined.size() < kUrlBufferSize ? combined : std::u16string();
}

std::u16string HttpEncodeUrl(const std::u16string& url) { return url; }

std::u16string HttpDecodeUrl(const std::u16string& url) {
  std::u16string decoded = platform::CanonicalizeUrl(url);
  return decoded.size() < kUrlBufferSize ? decoded : std::u16string();
}

std::u16string HttpUrlToPath(const std::u16string& url) {
  static constexpr std::u16string_view kPrefix = u"file://";
  std::u16string decoded = HttpDecodeUrl(url);
  if (!std::u16string_view(decoded).starts_with(kPrefix)) return {};
  std::u16string_view rest = std::u16string_view(decoded).substr(kPrefix.size());
  size_t slashes = rest.find_first_not_of(u'/');
  if (slashes == std::u16string_view::npos) slashes = rest.size();
  std::u16string_view path = rest.substr(slashes);
  bool drive = path.size() >= 2 && path[1] == u':' && platform::IsAsciiLetter(path[0]);
  // A drive path drops its slashes; a Linux path keeps one, so that it stays absolute.
  if (slashes > 0 && !drive) return u"/" + std::u16string(path);
  return std::u16string(path);
}

}  // namespace groundwork
