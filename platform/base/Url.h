#pragma once
// URL services in the shape the system's code expects from the Windows internet layer:
// the URL-components record, splitting a URL into it, composing a URL from it, resolving
// a relative reference against a base, and canonicalising (dot segments, %XX escapes).
// These are our own parsers; they never touch the network.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"

typedef WORD INTERNET_PORT;

enum INTERNET_SCHEME : int32_t {
  INTERNET_SCHEME_UNKNOWN = -1,
  INTERNET_SCHEME_DEFAULT = 0,
  INTERNET_SCHEME_FTP = 1,
  INTERNET_SCHEME_GOPHER = 2,
  INTERNET_SCHEME_HTTP = 3,
  INTERNET_SCHEME_HTTPS = 4,
  INTERNET_SCHEME_FILE = 5,
};

constexpr INTERNET_PORT INTERNET_INVALID_PORT_NUMBER = 0;
constexpr INTERNET_PORT INTERNET_DEFAULT_FTP_PORT = 21;
constexpr INTERNET_PORT INTERNET_DEFAULT_HTTP_PORT = 80;
constexpr INTERNET_PORT INTERNET_DEFAULT_HTTPS_PORT = 443;

// The parts of a URL. For each text part: a buffer with its size in characters (room for
// the terminator included) asks for a copy; a null pointer with a non-zero length asks for
// a pointer into the URL itself; a null pointer with length 0 leaves the part out. When
// the extra information ("?..." and "#...") is left out, it stays part of the path.
template <typename Char>
struct URL_COMPONENTS_T {
  DWORD dwStructSize;
  Char* lpszScheme;
  DWORD dwSchemeLength;
  INTERNET_SCHEME nScheme;
  Char* lpszHostName;
  DWORD dwHostNameLength;
  INTERNET_PORT nPort;
  Char* lpszUserName;
  DWORD dwUserNameLength;
  Char* lpszPassword;
  DWORD dwPasswordLength;
  Char* lpszUrlPath;
  DWORD dwUrlPathLength;
  Char* lpszExtraInfo;
  DWORD dwExtraInfoLength;
};
typedef URL_COMPONENTS_T<char> URL_COMPONENTSA;
typedef URL_COMPONENTS_T<char16_t> URL_COMPONENTSW;

namespace platform {

// A URL taken apart, every part as it stands in the text (nothing decoded).
struct UrlParts {
  std::string_view scheme;
  INTERNET_SCHEME schemeNumber = INTERNET_SCHEME_UNKNOWN;
  std::string_view userName;
  std::string_view password;
  std::string_view host;   // brackets of an IPv6 literal included
  INTERNET_PORT port = 0;  // the scheme's default when the URL names none
  bool explicitPort = false;
  std::string_view path;   // up to the first "?" or "#"
  std::string_view extra;  // from the first "?" or "#" on
};

// Splits "scheme://[user[:password]@]host[:port][/path][?query][#anchor]". The scheme is
// letters, digits, "+", "-" and "." after a letter; a port is 1 to 65535. http and https
// need a host. False for anything else (relative references, "mailto:", white space or
// control characters in the scheme or authority).
bool SplitUrl(std::string_view url, UrlParts& parts);

// The scheme number of a scheme name, case-insensitive.
INTERNET_SCHEME SchemeNumber(std::string_view scheme);
// 80, 443 or 21 for http, https and ftp; 0 for any other scheme.
INTERNET_PORT DefaultPort(INTERNET_SCHEME scheme);

// Fills the record as described with it; `length` is the URL's length, or 0 for a
// NUL-terminated URL. False (nothing useful in the record) when the URL does not split
// or a requested part does not fit its buffer.
bool InternetCrackUrlA(const char* url, DWORD length, DWORD flags, URL_COMPONENTSA* parts);
bool InternetCrackUrlW(const char16_t* url, DWORD length, DWORD flags, URL_COMPONENTSW* parts);

// Composes scheme "://" host [":" port, when not the scheme's default] path extra, a "/"
// going before a path that does not begin with one. Nothing is escaped. An empty scheme
// or host gives an empty text.
std::u16string InternetCreateUrlW(const URL_COMPONENTSW& parts);

// Resolves a reference against a base URL by the usual rules (a complete URL, "//host",
// an absolute path, a path relative to the base's folder, "?query", "#anchor", dot
// segments), then replaces every %XX escape by its byte (UTF-8 sequences become their
// characters, malformed ones U+FFFD). Empty when the base does not split.
std::u16string CombineUrl(std::u16string_view base, std::u16string_view relative);

// Removes the dot segments of the path of a URL and replaces every %XX escape by its byte
// as above; a text that is not a URL is only unescaped. Nothing is escaped.
std::u16string CanonicalizeUrl(std::u16string_view url);

// %XX escapes replaced by their bytes; a "%" without two hexadecimal digits stays.
std::string PercentDecode(std::string_view text);

}  // namespace platform
