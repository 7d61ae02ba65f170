/*
 * Takes URLs apart, puts them together and resolves one against another, working on UTF-8 text
 * inside and converting UTF-16 at the edges. SplitUrl is the parser on which cracking, combining
 * and canonicalising rest. It hands back views into the caller's text, so that text has to outlive
 * the parts, and the other functions use the position of the path view to cut the text before it.
 * Combining and canonicalising edit the path while it is still escaped and decode %XX as their
 * last step. The functions share no state.
 */
#include "platform/base/Url.h"

#include <cstring>

#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"

namespace platform {

namespace {

// Length of the scheme at the start of the text (before its ':'), or 0.
size_t SchemeLength(std::string_view url) {
  // "mailto:x" gives 6, while "dir/a:b" gives 0 because the "/" comes before the colon, so it
  // stays a relative reference.
  if (url.empty() || !IsAsciiLetter(url[0])) return 0;
  for (size_t i = 1; i < url.size(); ++i) {
    char c = url[i];
    if (c == ':') return i;
    if (!IsAsciiAlnum(c) && c != '+' && c != '-' && c != '.') return 0;
  }
  return 0;
}

// Removes the dot segments of an absolute or relative path (RFC 3986, 5.2.4).
std::string RemoveDotSegments(std::string_view path) {
  std::string out;
  while (!path.empty()) {
    if (path.starts_with("../")) {
      path.remove_prefix(3);
    } else if (path.starts_with("./")) {
      path.remove_prefix(2);
    } else if (path.starts_with("/./")) {
      path.remove_prefix(2);
    } else if (path == "/.") {
      path = "/";
    } else if (path.starts_with("/../") || path == "/..") {
      // The slash after the dots stays in front of what is left: "/../c" becomes "/c".
      path = path.size() == 3 ? std::string_view("/") : path.substr(3);
      size_t slash = out.rfind('/');
      // Drops the last segment already written together with its slash. With none left the output
      // just becomes empty, so "/../a" ends as "/a" and cannot climb above the root.
      out.erase(slash == std::string::npos ? 0 : slash);
    } else if (path == "." || path == "..") {
      path = {};
    } else {
      // The search skips a leading slash so that a segment moves along with it. Starting at 0
      // would find that same slash, move nothing and loop for ever.
      size_t next = path.find('/', path[0] == '/' ? 1 : 0);
      if (next == std::string_view::npos) next = path.size();
      out.append(path.substr(0, next));
      path.remove_prefix(next);
    }
  }
  return out;
}

// Both `buffer` and `length` are read as the request and then overwritten with the answer. A
// record filled in pointer mode must be reset before it is used again, or its pointers would be
// taken for buffers to copy into.
template <typename Char>
bool StorePart(std::basic_string_view<Char> whole, std::basic_string_view<Char> part, Char*& buffer, DWORD& length) {
  if (buffer) {
    // The size must leave room for the terminator, but the length stored afterwards does not count
    // it: "http" needs 5 and reports 4.
    if (part.size() + 1 > length) return false;
    std::memcpy(buffer, part.data(), part.size() * sizeof(Char));
    buffer[part.size()] = 0;
    length = static_cast<DWORD>(part.size());
  } else if (length != 0) {
    // Pointer mode: into the caller's text.
    buffer = const_cast<Char*>(part.empty() ? whole.data() + whole.size() : part.data());
    length = static_cast<DWORD>(part.size());
  }
  return true;
}

// Splits a UTF-8 copy of the URL, then stores the parts one by one in the form the record asks
// for.
template <typename Char>
bool CrackUrl(std::basic_string_view<Char> url, URL_COMPONENTS_T<Char>* record) {
  if (!record) return false;
  std::string narrow;
  if constexpr (sizeof(Char) == 1) {
    narrow.assign(url.data(), url.size());
  } else {
    narrow = ToUtf8(url);
  }
  UrlParts parts;
  if (!SplitUrl(narrow, parts)) return false;
  // Offsets into the narrow text map back to the caller's text: identical for narrow text;
  // for wide text each part is located again by converting its prefix.
  auto slice = [&](std::string_view part) -> std::basic_string_view<Char> {
    if constexpr (sizeof(Char) == 1) {
      return part;
    } else {
      // Without an "@" the user name and password were never set and point nowhere, so no offset
      // can be computed for them.
      if (part.data() == nullptr) return {};
      size_t begin = FromUtf8(std::string_view(narrow.data(), part.data() - narrow.data())).size();
      size_t count = FromUtf8(part).size();
      return url.substr(begin, count);
    }
  };
  record->nScheme = parts.schemeNumber;
  record->nPort = parts.port;
  bool extraWanted = record->lpszExtraInfo || record->dwExtraInfoLength;
  std::string_view path = parts.path;
  // The extra part begins right where the path ends in the same text, so lengthening the view
  // joins them without a copy.
  if (!extraWanted) path = std::string_view(parts.path.data(), parts.path.size() + parts.extra.size());
  // Stops at the first part that does not fit; the parts stored before it stay in the record.
  return StorePart(url, slice(parts.scheme), record->lpszScheme, record->dwSchemeLength) &&
         StorePart(url, slice(parts.host), record->lpszHostName, record->dwHostNameLength) &&
         StorePart(url, slice(parts.userName), record->lpszUserName, record->dwUserNameLength) &&
         StorePart(url, slice(parts.password), record->lpszPassword, record->dwPasswordLength) &&
         StorePart(url, slice(path), record->lpszUrlPath, record->dwUrlPathLength) &&
         (!extraWanted || StorePart(url, slice(parts.extra), record->lpszExtraInfo, record->dwExtraInfoLength));
}

template <typename Char>
std::basic_string_view<Char> Terminated(const Char* text, DWORD length) {
  if (!text) return {};
  if (length) return {text, length};
  return std::basic_string_view<Char>(text);
}

// The bytes are decoded before the conversion to UTF-16, so that "%C3%A9" joins into the one
// character "é".
std::u16string DecodedWide(std::string_view text) { return FromUtf8(PercentDecode(text)); }

}  // namespace

INTERNET_SCHEME SchemeNumber(std::string_view scheme) {
  if (EqualsNoCaseAscii(scheme, "http")) return INTERNET_SCHEME_HTTP;
  if (EqualsNoCaseAscii(scheme, "https")) return INTERNET_SCHEME_HTTPS;
  if (EqualsNoCaseAscii(scheme, "ftp")) return INTERNET_SCHEME_FTP;
  if (EqualsNoCaseAscii(scheme, "file")) return INTERNET_SCHEME_FILE;
  if (EqualsNoCaseAscii(scheme, "gopher")) return INTERNET_SCHEME_GOPHER;
  return INTERNET_SCHEME_UNKNOWN;
}

INTERNET_PORT DefaultPort(INTERNET_SCHEME scheme) {
  switch (scheme) {
    case INTERNET_SCHEME_HTTP: return INTERNET_DEFAULT_HTTP_PORT;
    case INTERNET_SCHEME_HTTPS: return INTERNET_DEFAULT_HTTPS_PORT;
    case INTERNET_SCHEME_FTP: return INTERNET_DEFAULT_FTP_PORT;
    default: return INTERNET_INVALID_PORT_NUMBER;
  }
}

bool SplitUrl(std::string_view url, UrlParts& parts) {
  // Clears what an earlier call left. After a false return the parts may be filled only in part.
  parts = UrlParts();
  size_t schemeLength = SchemeLength(url);
  if (schemeLength == 0 || url.substr(schemeLength, 3) != "://") return false;
  parts.scheme = url.substr(0, schemeLength);
  parts.schemeNumber = SchemeNumber(parts.scheme);
  std::string_view rest = url.substr(schemeLength + 3);

  size_t authorityEnd = rest.find_first_of("/?#");
  if (authorityEnd == std::string_view::npos) authorityEnd = rest.size();
  std::string_view authority = rest.substr(0, authorityEnd);
  // The cast matters where char is signed: bytes of UTF-8 sequences would be negative there and
  // count as control characters.
  for (char c : authority)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F || c == '\\') return false;

  // The last "@" ends the user information but the first colon divides it: "u:p:q@r@h" gives user
  // "u", password "p:q@r" and host "h".
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    std::string_view userInfo = authority.substr(0, at);
    size_t colon = userInfo.find(':');
    parts.userName = userInfo.substr(0, colon);
    if (colon != std::string_view::npos) parts.password = userInfo.substr(colon + 1);
    authority.remove_prefix(at + 1);
  }

  std::string_view portText;
  // Colons inside the brackets belong to the address, so a port is looked for only after the "]":
  // "[::1]:8080" gives host "[::1]" and port 8080.
  if (authority.starts_with('[')) {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    parts.host = authority.substr(0, close + 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return false;
      portText = after.substr(1);
      parts.explicitPort = true;
    }
  } else {
    size_t colon = authority.find(':');
    parts.host = authority.substr(0, colon);
    if (colon != std::string_view::npos) {
      portText = authority.substr(colon + 1);
      parts.explicitPort = true;
    }
  }
  if (parts.explicitPort) {
    // Five digits at most keep the value below 100000, so the sum cannot overflow before the range
    // check. A colon with nothing after it is refused.
    if (portText.empty() || portText.size() > 5) return false;
    unsigned value = 0;
    for (char c : portText) {
      if (!IsAsciiDigit(c)) return false;
      value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value == 0 || value > 65535) return false;
    parts.port = static_cast<INTERNET_PORT>(value);
  } else {
    parts.port = DefaultPort(parts.schemeNumber);
  }
  if (parts.host.empty() && (parts.schemeNumber == INTERNET_SCHEME_HTTP || parts.schemeNumber == INTERNET_SCHEME_HTTPS))
    return false;

  rest.remove_prefix(authorityEnd);
  size_t extraStart = rest.find_first_of("?#");
  if (extraStart == std::string_view::npos) extraStart = rest.size();
  // Even when empty, the path points to its place in `url`. CrackUrl, CombineUrl and
  // CanonicalizeUrl subtract pointers on the strength of this, so it must not be replaced by a
  // default view.
  parts.path = rest.substr(0, extraStart);
  parts.extra = rest.substr(extraStart);
  return true;
}

bool InternetCrackUrlA(const char* url, DWORD length, DWORD flags, URL_COMPONENTSA* parts) {
  return url && CrackUrl(Terminated(url, length), parts);
}

bool InternetCrackUrlW(const char16_t* url, DWORD length, DWORD flags, URL_COMPONENTSW* parts) {
  return url && CrackUrl(Terminated(url, length), parts);
}

std::u16string InternetCreateUrlW(const URL_COMPONENTSW& parts) {
  auto text = [](const char16_t* p, DWORD n) {
    // A length of 0 with a pointer means the text runs to its NUL.
    return p ? std::u16string_view(p, n ? n : std::char_traits<char16_t>::length(p)) : std::u16string_view();
  };
  std::u16string_view scheme = text(parts.lpszScheme, parts.dwSchemeLength);
  std::u16string_view host = text(parts.lpszHostName, parts.dwHostNameLength);
  if (scheme.empty() || host.empty()) return {};
  std::u16string url(scheme);
  url += u"://";
  std::u16string_view user = text(parts.lpszUserName, parts.dwUserNameLength);
  // A password without a user name is left out.
  if (!user.empty()) {
    url += user;
    std::u16string_view password = text(parts.lpszPassword, parts.dwPasswordLength);
    if (!password.empty()) {
      url += u':';
      url += password;
    }
    url += u'@';
  }
  url += host;
  INTERNET_SCHEME number = parts.nScheme;
  // When the record names no definite scheme, the number comes from the scheme's text, so that
  // "http" with port 80 is written without ":80". Any other number in the record is taken over the
  // text.
  if (number == INTERNET_SCHEME_DEFAULT || number == INTERNET_SCHEME_UNKNOWN) number = SchemeNumber(ToUtf8(scheme));
  if (parts.nPort != 0 && parts.nPort != DefaultPort(number)) {
    url += u':';
    url += FromUtf8(std::to_string(parts.nPort));
  }
  std::u16string_view path = text(parts.lpszUrlPath, parts.dwUrlPathLength);
  if (!path.starts_with(u'/')) url += u'/';
  url += path;
  url += text(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  return url;
}

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    int high, low;
    // Both digits must lie inside the text, so a "%" among the last two characters is copied as it
    // is. Output is not scanned again: "%2541" becomes "%41", not "A".
    if (text[i] == '%' && i + 2 < text.size() && (high = platform::HexDigitValue(text[i + 1])) >= 0 &&
        (low = platform::HexDigitValue(text[i + 2])) >= 0) {
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::u16string CombineUrl(std::u16string_view base, std::u16string_view relative) {
  std::string baseText = ToUtf8(base);
  std::string ref = ToUtf8(relative);
  UrlParts b;
  if (!SplitUrl(baseText, b)) return {};
  // A scheme makes the reference complete, and nothing of the base goes into the result.
  if (SchemeLength(ref) != 0) {
    UrlParts r;
    if (SplitUrl(ref, r)) {
      std::string target(r.scheme);
      target += "://";
      target.append(ref.substr(r.scheme.size() + 3, r.path.data() - ref.data() - r.scheme.size() - 3));
      target += RemoveDotSegments(r.path);
      target += r.extra;
      return DecodedWide(target);
    }
    return DecodedWide(ref);  // "mailto:" and other URLs without an authority
  }
  std::string authority(baseText.substr(0, b.path.data() - baseText.data()));  // scheme://host:port
  std::string result;
  if (ref.starts_with("//")) {
    result = std::string(b.scheme) + ":" + ref;
  } else if (ref.starts_with('/')) {
    size_t extra = ref.find_first_of("?#");
    if (extra == std::string::npos) extra = ref.size();
    result = authority + RemoveDotSegments(ref.substr(0, extra)) + ref.substr(extra);
  } else if (ref.empty()) {
    result = baseText;
  } else if (ref[0] == '?') {
    // The base's path stays whole, last segment included; its query and anchor are replaced.
    result = authority + std::string(b.path) + ref;
  } else if (ref[0] == '#') {
    // Only the anchor is cut from the base, so its query survives.
    std::string_view withoutAnchor = baseText;
    size_t hash = withoutAnchor.find('#');
    if (hash != std::string_view::npos) withoutAnchor = withoutAnchor.substr(0, hash);
    result = std::string(withoutAnchor) + ref;
  } else {
    std::string folder(b.path);
    size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string("/") : folder.substr(0, slash + 1);
    // The query and anchor are set aside first, as dots and slashes in them are not path segments.
    size_t extra = ref.find_first_of("?#");
    if (extra == std::string::npos) extra = ref.size();
    result = authority + RemoveDotSegments(folder + ref.substr(0, extra)) + ref.substr(extra);
  }
  // Decoding comes last, so an escaped "%2F" or "%3F" does not act as a separator while the
  // reference is resolved.
  return DecodedWide(result);
}

std::u16string CanonicalizeUrl(std::u16string_view url) {
  std::string text = ToUtf8(url);
  UrlParts parts;
  if (!SplitUrl(text, parts)) return DecodedWide(text);
  std::string result(text.substr(0, parts.path.data() - text.data()));
  result += RemoveDotSegments(parts.path);
  result += parts.extra;
  return DecodedWide(result);
}

}  // namespace platform
