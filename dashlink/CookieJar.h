#pragma once
// The one cookie store of the process, shared by every dashboard request: each reply (and
// each redirect hop) feeds it, and each request sends the cookies that its URL gets as one
// Cookie header. A subset of RFC 6265: host-only and Domain cookies, Path, Secure, Expires
// and Max-Age (a cookie stored already expired removes the cookies it names); ports are
// ignored. Thread-safe. Bounded: at most kMaxCookies cookies of at most kMaxCookieBytes
// each (further ones are dropped).

#include <cstddef>
#include <string>
#include <string_view>

namespace dashlink {

inline constexpr size_t kMaxCookies = 1000;
inline constexpr size_t kMaxCookieBytes = 8192;

// Stores one Set-Cookie line received from (or set for) the URL. False when it was not
// taken (no name=value pair, a URL that is not http or https, a Domain the host does not
// belong to, a line too long, the store full).
bool StoreCookie(std::string_view url, std::string_view setCookieLine);
// "name=value; name2=value2" of every live cookie the URL gets, longest path first; empty
// when none.
std::string CookieHeaderFor(std::string_view url);
// Forgets every cookie (tests, sign-out of every server).
void ClearCookies();

// Seconds since 1970 of an RFC 6265 cookie date ("Sat, 01-Jan-2000 00:00:00 GMT" and the
// like), or false when the text is not one.
bool ParseCookieDate(std::string_view text, long long& seconds);

}  // namespace dashlink
