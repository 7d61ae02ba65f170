/*
 * Holds HTTP cookies in one process-wide list and decides which of them go with a request.
 * StoreCookie parses a cookie line against the URL it came from, then adds, replaces or removes an
 * entry; CookieHeaderFor filters the list by expiry, domain, path and scheme and joins the matches
 * into a header value. Parsing works on local data, and the list is touched only under the mutex.
 */
#include "dashlink/CookieJar.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/base/Ascii.h"
#include "platform/base/CalendarMath.h"
#include "platform/base/Url.h"

namespace dashlink {

namespace {

struct Cookie {
  std::string name;
  std::string value;
  std::string domain;  // lower case
  std::string path;
  // True when the line named no domain: the cookie then goes to exactly that host and not to its
  // subdomains.
  bool hostOnly = true;
  bool secure = false;
  // When false, the cookie has no expiry and stays until it is replaced, removed or cleared.
  bool persistent = false;
  long long expires = 0;  // seconds since 1970, when persistent
  uint64_t order = 0;     // creation order
};

// Guards the list and the counter. It is not recursive, so the helpers called under it must not
// lock it again.
std::mutex g_mutex;
std::vector<Cookie> g_cookies;
uint64_t g_counter = 0;

long long Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsIpAddress(std::string_view host) {
  if (host.starts_with('[')) return true;
  return !host.empty() &&
         std::all_of(host.begin(), host.end(), [](char c) { return platform::IsAsciiDigit(c) || c == '.'; });
}

bool DomainMatches(const std::string& host, const std::string& domain) {
  if (host == domain) return true;
  return host.size() > domain.size() && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.' &&
         !IsIpAddress(host);
}

bool PathMatches(std::string_view requestPath, const std::string& cookiePath) {
  if (requestPath == cookiePath) return true;
  if (!requestPath.starts_with(cookiePath)) return false;
  // The index is valid, as a path that starts with the cookie path without equalling it is longer.
  // The test lets "/docs" match "/docs/a" but not "/docsearch".
  return cookiePath.ends_with('/') || requestPath[cookiePath.size()] == '/';
}

// The default path: the request path up to, not including, its last "/" ("/" when none).
std::string DefaultPath(std::string_view path) {
  if (!path.starts_with('/')) return "/";
  size_t last = path.rfind('/');
  // For "/a" the last slash is the first character, and cutting there would leave an empty path;
  // "/a/b" gives "/a".
  return last == 0 ? std::string("/") : std::string(path.substr(0, last));
}

struct Target {
  std::string host;
  std::string path;
  bool secure = false;
};

// Accepts only http and https with a host. The host is put in lower case here, so later
// comparisons can be exact.
bool SplitTarget(std::string_view url, Target& target) {
  platform::UrlParts parts;
  if (!platform::SplitUrl(url, parts)) return false;
  if (parts.schemeNumber != INTERNET_SCHEME_HTTP && parts.schemeNumber != INTERNET_SCHEME_HTTPS) return false;
  target.host = platform::AsciiLower(parts.host);
  target.path = parts.path.empty() ? std::string("/") : std::string(parts.path);
  target.secure = parts.schemeNumber == INTERNET_SCHEME_HTTPS;
  return !target.host.empty();
}

// A cookie whose expiry equals the current second is already dead.
bool Live(const Cookie& cookie, long long now) { return !cookie.persistent || cookie.expires > now; }

// Only the first three letters count, so "Nov" and "November" both give 11; 0 means no month.
int MonthOf(std::string_view token) {
  static constexpr const char* kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                            "jul", "aug", "sep", "oct", "nov", "dec"};
  if (token.size() < 3) return 0;
  for (int i = 0; i < 12; ++i)
    if (platform::EqualsNoCaseAscii(token.substr(0, 3), kMonths[i])) return i + 1;
  return 0;
}

// The colon (0x3A) is left out, so a time such as 08:49:37 stays one token.
bool IsDelimiter(unsigned char c) {
  return c == 0x09 || (c >= 0x20 && c <= 0x2F) || (c >= 0x3B && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E);
}

// 1 to `most` leading digits of the token, followed by a non-digit or nothing.
bool LeadingNumber(std::string_view token, size_t most, int& value, size_t& used) {
  used = 0;
  value = 0;
  while (used < token.size() && platform::IsAsciiDigit(token[used])) {
    // One digit too many fails the whole token, which keeps "1994" from being taken as a day of up
    // to two digits.
    if (used == most) return false;
    value = value * 10 + (token[used] - '0');
    ++used;
  }
  return used > 0;
}

}  // namespace

// Each token fills the first part still missing that it fits, in the order time, day, month, year;
// others are ignored. In "Sun, 06 Nov 1994 08:49:37 GMT", "Sun" and "GMT" fit nothing. On failure
// the output is left untouched.
bool ParseCookieDate(std::string_view text, long long& seconds) {
  bool haveTime = false, haveDay = false, haveMonth = false, haveYear = false;
  int hour = 0, minute = 0, second = 0, day = 0, month = 0, year = 0;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsDelimiter(static_cast<unsigned char>(text[i]))) ++i;
    size_t start = i;
    while (i < text.size() && !IsDelimiter(static_cast<unsigned char>(text[i]))) ++i;
    std::string_view token = text.substr(start, i - start);
    if (token.empty()) continue;
    int value = 0;
    size_t used = 0;
    if (!haveTime) {
      int h, m, s;
      size_t a, b, c;
      // For "08:49:37", a is 2, the minutes start at 3, b is 2 and the seconds start at 6. Each
      // size test comes before the index it protects.
      if (LeadingNumber(token, 2, h, a) && a < token.size() && token[a] == ':' &&
          LeadingNumber(token.substr(a + 1), 2, m, b) && a + 1 + b < token.size() && token[a + 1 + b] == ':' &&
          LeadingNumber(token.substr(a + 2 + b), 2, s, c)) {
        haveTime = true;
        hour = h, minute = m, second = s;
        continue;
      }
    }
    if (!haveDay && LeadingNumber(token, 2, value, used)) {
      haveDay = true;
      day = value;
      continue;
    }
    if (!haveMonth && MonthOf(token)) {
      haveMonth = true;
      month = MonthOf(token);
      continue;
    }
    if (!haveYear && LeadingNumber(token, 4, value, used) && used >= 2) {
      haveYear = true;
      year = value;
      continue;
    }
  }
  // Two-digit years are split at 70: 94 becomes 1994 and 37 becomes 2037.
  if (haveYear && year >= 70 && year <= 99) year += 1900;
  if (haveYear && year >= 0 && year <= 69) year += 2000;
  if (!haveTime || !haveDay || !haveMonth || !haveYear) return false;
  if (day < 1 || day > 31 || year < 1601 || hour > 23 || minute > 59 || second > 59) return false;
  seconds = platform::calendar::DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  return true;
}

// False means the line was refused and the list gained nothing. True also covers a line that
// removes cookies, even if none matched.
bool StoreCookie(std::string_view url, std::string_view line) {
  if (line.size() > kMaxCookieBytes) return false;
  Target target;
  if (!SplitTarget(url, target)) return false;

  size_t semicolon = line.find(';');
  std::string_view pair = line.substr(0, semicolon);
  // Only the first "=" splits the pair, so "a=b=c" has the name "a" and the value "b=c".
  size_t equals = pair.find('=');
  if (equals == std::string_view::npos) return false;
  Cookie cookie;
  cookie.name = std::string(TrimBlanks(pair.substr(0, equals)));
  cookie.value = std::string(TrimBlanks(pair.substr(equals + 1)));
  if (cookie.name.empty()) return false;

  bool haveMaxAge = false;
  long long maxAgeExpiry = 0, dateExpiry = 0;
  bool haveDate = false;
  std::string domainAttribute, pathAttribute;
  const long long now = Now();
  std::string_view rest = semicolon == std::string_view::npos ? std::string_view() : line.substr(semicolon + 1);
  // Unknown attributes are skipped. When one is repeated the later one counts, except that an
  // Expires or Max-Age that can't be read leaves the earlier result in place.
  while (!rest.empty()) {
    size_t next = rest.find(';');
    std::string_view attribute = rest.substr(0, next);
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    size_t eq = attribute.find('=');
    std::string_view name = TrimBlanks(attribute.substr(0, eq));
    std::string_view value = eq == std::string_view::npos ? std::string_view() : TrimBlanks(attribute.substr(eq + 1));
    if (platform::EqualsNoCaseAscii(name, "expires")) {
      long long when;
      if (ParseCookieDate(value, when)) haveDate = true, dateExpiry = when;
    } else if (platform::EqualsNoCaseAscii(name, "max-age")) {
      bool negative = value.starts_with('-');
      std::string_view digits = negative ? value.substr(1) : value;
      if (!digits.empty() && std::all_of(digits.begin(), digits.end(), platform::IsAsciiDigit<char>)) {
        long long delta = 0;
        // The cap is applied after every digit, so a long run of digits can't overflow, nor can
        // the sum with the current time.
        for (char c : digits) delta = std::min<long long>(delta * 10 + (c - '0'), 1LL << 40);
        haveMaxAge = true;
        // Zero or a negative age becomes expiry 0, long past, which leads to the removal branch
        // below.
        maxAgeExpiry = negative || delta == 0 ? 0 : now + delta;
      }
    } else if (platform::EqualsNoCaseAscii(name, "domain")) {
      std::string_view domain = value;
      if (domain.starts_with('.')) domain.remove_prefix(1);
      domainAttribute = platform::AsciiLower(domain);
    } else if (platform::EqualsNoCaseAscii(name, "path")) {
      pathAttribute = std::string(value);
    } else if (platform::EqualsNoCaseAscii(name, "secure")) {
      cookie.secure = true;
    }
  }
  // Max-Age wins over Expires, whatever their order in the line.
  if (haveMaxAge)
    cookie.persistent = true, cookie.expires = maxAgeExpiry;
  else if (haveDate)
    cookie.persistent = true, cookie.expires = dateExpiry;

  if (!domainAttribute.empty()) {
    // A host may name itself or a parent domain; a domain it doesn't belong to refuses the whole
    // cookie.
    if (!DomainMatches(target.host, domainAttribute)) return false;
    cookie.domain = domainAttribute;
    cookie.hostOnly = false;
  } else {
    cookie.domain = target.host;
  }
  cookie.path = pathAttribute.starts_with('/') ? pathAttribute : DefaultPath(target.path);
  if (cookie.secure && !target.secure) return false;  // only a secure origin sets a secure cookie

  std::lock_guard lock(g_mutex);
  if (!Live(cookie, now)) {
    // Removes the cookie it names, and every cookie of that name that the URL would get.
    std::erase_if(g_cookies, [&](const Cookie& old) {
      if (old.name != cookie.name) return false;
      // The first test finds the entry with the same identity, even if its path doesn't cover this
      // URL; the second finds those the URL would be sent.
      if (old.domain == cookie.domain && old.path == cookie.path) return true;
      return DomainMatches(target.host, old.domain) && (!old.hostOnly || old.domain == target.host) &&
             PathMatches(target.path, old.path);
    });
    return true;
  }
  // Expired entries go first, so they don't use up room in the count below.
  std::erase_if(g_cookies, [&](const Cookie& old) { return !Live(old, now); });
  for (Cookie& old : g_cookies) {
    if (old.name == cookie.name && old.domain == cookie.domain && old.path == cookie.path) {
      // A replacement keeps the old creation order, and with it its place among cookies with
      // equally long paths.
      cookie.order = old.order;
      old = std::move(cookie);
      return true;
    }
  }
  // A full list refuses new cookies and evicts none; replacing an existing one has already
  // returned above.
  if (g_cookies.size() >= kMaxCookies) return false;
  cookie.order = g_counter++;
  g_cookies.push_back(std::move(cookie));
  return true;
}

std::string CookieHeaderFor(std::string_view url) {
  Target target;
  if (!SplitTarget(url, target)) return {};
  const long long now = Now();
  // The pointers lead into the shared list, so the lock is held until the header text has been
  // built.
  std::vector<const Cookie*> chosen;
  std::lock_guard lock(g_mutex);
  for (const Cookie& cookie : g_cookies) {
    if (!Live(cookie, now)) continue;
    if (cookie.hostOnly ? cookie.domain != target.host : !DomainMatches(target.host, cookie.domain)) continue;
    if (!PathMatches(target.path, cookie.path)) continue;
    if (cookie.secure && !target.secure) continue;
    chosen.push_back(&cookie);
  }
  // Longer paths come first, then older cookies: one for "/docs" stands before one for "/",
  // whichever was stored first.
  std::stable_sort(chosen.begin(), chosen.end(), [](const Cookie* a, const Cookie* b) {
    if (a->path.size() != b->path.size()) return a->path.size() > b->path.size();
    return a->order < b->order;
  });
  std::string header;
  for (const Cookie* cookie : chosen) {
    if (!header.empty()) header += "; ";
    header += cookie->name + "=" + cookie->value;
  }
  return header;
}

// The counter keeps running, so creation orders are not used again.
void ClearCookies() {
  std::lock_guard lock(g_mutex);
  g_cookies.clear();
}

}  // namespace dashlink
