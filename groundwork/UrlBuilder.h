#pragma once
// Takes a URL apart into scheme, host, port, path, query values and anchor, lets the
// caller replace host, path and anchor and add or remove query values, and composes it
// again. Query values are listed in the order of their names; a name occurs once.

#include <map>
#include <memory>
#include <string>

#include "platform/base/Url.h"

// Query names and values in escaped form, ordered by their UTF-16 code units.
typedef std::map<std::u16string, std::u16string> QueryStringMap;

class UrlBuilder {
 public:
  // Accepted by SetScheme, which does not change the composed URL: scheme and port always
  // come from the last successful Init.
  enum scheme { SCHEME_HTTP = INTERNET_SCHEME_HTTP, SCHEME_HTTPS = INTERNET_SCHEME_HTTPS };

  UrlBuilder();
  ~UrlBuilder();
  UrlBuilder(const UrlBuilder&) = delete;
  UrlBuilder& operator=(const UrlBuilder&) = delete;

  // Splits the URL (nothing is decoded). Query values are added to those of an earlier
  // Init, already escaped as they stand in the URL; the anchor is replaced when the URL
  // has a "?" or "#" part. False, with nothing changed, when the URL does not split or a
  // part is longer than its buffer (scheme 32, host 256, path and extra 2084 characters).
  bool Init(const char16_t* url);

  // Scheme "://" host [":" port unless the scheme's default] "/"-prefixed path, then
  // GetExtraInfoString. Valid until the next GetUrl or the builder's end. Empty when no
  // Init has succeeded or a part no longer fits its buffer.
  const char16_t* GetUrl();

  void SetHostName(const char16_t* host);
  // The path as given, not escaped: text that came from outside (such as an item id from
  // a server) must be escaped with groundwork::HttpEscapeW before it is put in a path.
  void SetPath(const char16_t* path);
  // The anchor becomes groundwork::HttpEscapeW of the text.
  void SetAnchor(const char16_t* anchor);
  // Neither changes the composed URL (see `scheme`).
  void SetScheme(scheme value);
  void SetPortNumber(int port);

  // Stores groundwork::HttpEscapeW of the value under that of the name, replacing a value.
  void AddQueryStringValue(const char16_t* name, const char16_t* value);
  // Removes the entry whose stored (escaped) name equals the text as given.
  void RemoveQueryStringValueByName(const char16_t* name);
  void ClearQueryStringValues();
  void ClearAnchor();
  void ClearPath();
  void ClearHostName();

  // "?" and the name=value pairs joined by "&" (when there are any), then "#" and the
  // anchor (when there is one).
  const char16_t* GetExtraInfoString();
  // Copies extra information, host name and path into the URL record; false when one of
  // them is longer than its buffer.
  bool UpdateComponent();
  // The query values and the anchor of an extra-information text ("?a=1#top").
  void BreakApartExtraInfo(const char16_t* extraInfo);
  // Each "name=value" part after a "?" or "&": stored as it stands (already escaped). A
  // part without "=" keeps an empty value; empty parts and empty names are dropped.
  void SeparateQueryStringValues(const char16_t* queryString);

  const QueryStringMap& GetQueryStringMap() const { return m_cQueryStringMap; }

 private:
  URL_COMPONENTSW m_urlComponents;
  std::u16string m_strHostName;
  std::u16string m_strPath;
  std::u16string m_strAnchor;
  std::u16string m_strUrl;
  QueryStringMap m_cQueryStringMap;
  std::u16string m_strExtraInfo;

  std::unique_ptr<char16_t[]> m_scheme;
  std::unique_ptr<char16_t[]> m_hostName;
  std::unique_ptr<char16_t[]> m_urlPath;
  std::unique_ptr<char16_t[]> m_extraInfo;
};
