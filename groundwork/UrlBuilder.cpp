/*
 * Splits a URL into editable strings and a map of query values, and composes it again on request.
 * Init fills these from the platform's URL splitter, and the setters change only the strings and
 * the map. GetUrl then has UpdateComponent copy them into fixed buffers that the URL record points
 * at, and composes from that record. The scheme and port are the exception: Init writes them
 * straight to the buffer and the record.
 */
#include "groundwork/UrlBuilder.h"

#include <cstring>
#include <vector>

#include "groundwork/HttpUtil.h"
#include "groundwork/StringUtil.h"

namespace {

constexpr DWORD kSchemeChars = 32;
constexpr DWORD kHostChars = 256;
constexpr DWORD kPathChars = 2084;
constexpr DWORD kExtraChars = 2084;

const char16_t* Text(const char16_t* text) { return text ? text : u""; }

// `capacity` leaves out the terminator, so the buffer must hold capacity + 1 units: a host of
// exactly 256 still fits, with its 0 at index 256. On failure the buffer and `length` keep their
// old contents.
bool CopyInto(const std::u16string& text, char16_t* buffer, DWORD capacity, DWORD& length) {
  if (text.size() > capacity) return false;
  std::memcpy(buffer, text.data(), text.size() * sizeof(char16_t));
  buffer[text.size()] = 0;
  length = static_cast<DWORD>(text.size());
  return true;
}

}  // namespace

UrlBuilder::UrlBuilder()
    : m_urlComponents(),
      m_scheme(new char16_t[kSchemeChars + 1]()),
      m_hostName(new char16_t[kHostChars + 1]()),
      m_urlPath(new char16_t[kPathChars + 1]()),
      m_extraInfo(new char16_t[kExtraChars + 1]()) {
  // The record points into the builder's own buffers from here on; later calls change only their
  // contents and the lengths.
  m_urlComponents.dwStructSize = sizeof m_urlComponents;
  m_urlComponents.lpszScheme = m_scheme.get();
  m_urlComponents.lpszHostName = m_hostName.get();
  m_urlComponents.lpszUrlPath = m_urlPath.get();
  m_urlComponents.lpszExtraInfo = m_extraInfo.get();
}

UrlBuilder::~UrlBuilder() = default;

bool UrlBuilder::Init(const char16_t* url) {
  if (!url) return false;
  // Split into a scratch record first, so that a failure changes nothing.
  std::u16string scheme(kSchemeChars + 1, 0), host(kHostChars + 1, 0), path(kPathChars + 1, 0),
      extra(kExtraChars + 1, 0);
  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof parts;
  parts.lpszScheme = scheme.data();
  parts.dwSchemeLength = kSchemeChars + 1;
  parts.lpszHostName = host.data();
  parts.dwHostNameLength = kHostChars + 1;
  parts.lpszUrlPath = path.data();
  parts.dwUrlPathLength = kPathChars + 1;
  parts.lpszExtraInfo = extra.data();
  parts.dwExtraInfoLength = kExtraChars + 1;
  if (!platform::InternetCrackUrlW(url, static_cast<DWORD>(std::char_traits<char16_t>::length(url)), 0, &parts))
    return false;

  CopyInto(scheme.substr(0, parts.dwSchemeLength), m_scheme.get(), kSchemeChars, m_urlComponents.dwSchemeLength);
  m_urlComponents.nScheme = parts.nScheme;
  m_urlComponents.nPort = parts.nPort;
  // Host and path go to the strings, not the buffers, because UpdateComponent overwrites the
  // buffers from the strings before each composition.
  m_strHostName.assign(host.data(), parts.dwHostNameLength);
  m_strPath.assign(path.data(), parts.dwUrlPathLength);
  // This merges into the query values already held, so a builder reused for an unrelated URL needs
  // ClearQueryStringValues and ClearAnchor first.
  BreakApartExtraInfo(std::u16string(extra.data(), parts.dwExtraInfoLength).c_str());
  return true;
}

const char16_t* UrlBuilder::GetUrl() {
  // Cleared first, so that a part too long for its buffer yields an empty text and not the
  // previous URL.
  m_strUrl.clear();
  if (UpdateComponent()) m_strUrl = platform::InternetCreateUrlW(m_urlComponents);
  return m_strUrl.c_str();
}

void UrlBuilder::SetHostName(const char16_t* host) { m_strHostName = Text(host); }
void UrlBuilder::SetPath(const char16_t* path) { m_strPath = Text(path); }
void UrlBuilder::SetAnchor(const char16_t* anchor) { m_strAnchor = groundwork::HttpEscapeW(Text(anchor), 0); }
void UrlBuilder::SetScheme(scheme) {}
void UrlBuilder::SetPortNumber(int) {}

void UrlBuilder::AddQueryStringValue(const char16_t* name, const char16_t* value) {
  // Both sides are escaped here because the map holds escaped text, which GetExtraInfoString
  // writes out unchanged.
  m_cQueryStringMap[groundwork::HttpEscapeW(Text(name), 0)] = groundwork::HttpEscapeW(Text(value), 0);
}

void UrlBuilder::RemoveQueryStringValueByName(const char16_t* name) { m_cQueryStringMap.erase(Text(name)); }
void UrlBuilder::ClearQueryStringValues() { m_cQueryStringMap.clear(); }
void UrlBuilder::ClearAnchor() { m_strAnchor.clear(); }
void UrlBuilder::ClearPath() { m_strPath.clear(); }
void UrlBuilder::ClearHostName() { m_strHostName.clear(); }

const char16_t* UrlBuilder::GetExtraInfoString() {
  m_strExtraInfo.clear();
  for (const auto& [name, value] : m_cQueryStringMap) {
    // The text is still empty only before the first pair, which therefore gets the "?": a=1 and
    // b=2 with anchor top give "?a=1&b=2#top". A name with an empty value keeps its "=", so "?a"
    // comes back as "?a=".
    m_strExtraInfo += m_strExtraInfo.empty() ? u'?' : u'&';
    m_strExtraInfo += name;
    m_strExtraInfo += u'=';
    m_strExtraInfo += value;
  }
  if (!m_strAnchor.empty()) {
    m_strExtraInfo += u'#';
    m_strExtraInfo += m_strAnchor;
  }
  return m_strExtraInfo.c_str();
}

bool UrlBuilder::UpdateComponent() {
  std::u16string extra = GetExtraInfoString();
  // Stops at the first part that does not fit, which may leave the record partly updated. The
  // strings are untouched, so shortening that part and calling again rewrites all three.
  return CopyInto(extra, m_extraInfo.get(), kExtraChars, m_urlComponents.dwExtraInfoLength) &&
         CopyInto(m_strHostName, m_hostName.get(), kHostChars, m_urlComponents.dwHostNameLength) &&
         CopyInto(m_strPath, m_urlPath.get(), kPathChars, m_urlComponents.dwUrlPathLength);
}

void UrlBuilder::BreakApartExtraInfo(const char16_t* extraInfo) {
  std::vector<std::u16string> fields;
  groundwork::Split(Text(extraInfo), fields, u"#", /*skipEmpty=*/false);
  // An empty text leaves the present anchor alone; any other replaces or clears it.
  if (fields.empty()) return;
  // Split yields an empty first token for a leading "#", so "#top" gives "" and "top", and the
  // anchor is at index 1 with or without a query.
  SeparateQueryStringValues(fields[0].c_str());
  m_strAnchor = fields.size() > 1 ? fields[1] : std::u16string();
}

void UrlBuilder::SeparateQueryStringValues(const char16_t* queryString) {
  // The parts after the first "?" or "&", each up to the next "&", all up to a "#".
  std::u16string_view query = Text(queryString);
  query = query.substr(0, query.find(u'#'));
  size_t start = query.find_first_of(u"?&");
  // Text without "?" or "&" holds no pairs: a bare "a=1" is ignored.
  if (start == std::u16string_view::npos) return;
  query.remove_prefix(start + 1);
  std::vector<std::u16string> parts;
  // The copy supplies the terminator Split needs, since the view may end at a "#" in the middle of
  // the text.
  groundwork::Split(std::u16string(query).c_str(), parts, u"&", /*skipEmpty=*/true);
  for (const std::u16string& part : parts) {
    std::vector<std::u16string> fields;
    groundwork::Split(part.c_str(), fields, u"=", /*skipEmpty=*/false);
    // Drops parts such as "=5", and also the empty token that Split still yields for a leading
    // "&", as in "?&a=1", despite skipEmpty.
    if (fields.empty() || fields[0].empty()) continue;
    // Names and values in a URL are already escaped: they are kept as they stand.
    m_cQueryStringMap[fields[0]] = fields.size() > 1 ? fields[1] : std::u16string();
  }
}
