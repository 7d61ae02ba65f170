#pragma once
// The dashboard's cookies between runs: read every cookie that the process's cookie store
// holds for a URL as one text, store every cookie of such a text again (for the running
// process only), and expire every cookie of a URL.

#include <map>
#include <string>

// Cookie name to value, ordered by the names' UTF-16 code units.
using CookieParts = std::map<std::u16string, std::u16string>;

class IInternetCache {
 public:
  virtual ~IInternetCache() = default;
  virtual std::u16string GetCookie(const char16_t* url) = 0;
  virtual void SetCookie(const char16_t* url, const char16_t* cookie) = 0;
  virtual void DeleteCookie(const char16_t* url) = 0;
};

class CInternetCache : public IInternetCache {
 public:
  // "name=value; name2=value2"; empty when the store holds none for the URL.
  std::u16string GetCookie(const char16_t* url) override;
  // Stores every pair of the text whose name is not an attribute name.
  void SetCookie(const char16_t* url, const char16_t* cookie) override;
  // Expires every cookie that the URL gets.
  void DeleteCookie(const char16_t* url) override;

  // "expires", "domain", "path", "secure" and "httponly", in any letter case.
  bool IsReservedName(const std::u16string& name);
  // Adds the "name=value" pieces of the ";"-separated text (trimmed; a later name wins).
  void GetCookieParts(const std::u16string& cookie, CookieParts& parts);
};
