#pragma once
// Replies that carry plain values: an item's repository path and the server's versions.

#include <string>
#include <vector>

#include "dashlink/Response.h"

inline constexpr double kDashPathBadGuid = 1900;
inline constexpr double kDashPathNotFound = 1901;

// "/ResponseData/Path" of a 200 reply (1104 without it); any other reply is read as an
// error reply.
class CPathResponse : public CBaseResponse {
 public:
  CPathResponse();
  const char16_t* GetPath() const { return m_path.c_str(); }
  void ParseServerResponse() override;
  virtual void InitErrorMaps();

 private:
  std::u16string m_path;
};

// "//ResponseData/Version" is the system version, every "//ResponseData/Client/Version" an
// accepted desktop version; any "ResponseData" document is a success, whatever the status.
class CVersionInfoResponse : public CBaseResponse {
 public:
  const char16_t* GetSystemVersion() const { return m_systemVersion.c_str(); }
  std::vector<std::u16string> GetCompatableDesktopVersions() const { return m_compatibleDesktopVersions; }
  void ParseServerResponse() override;
  void InitErrorMaps() {}

 private:
  std::vector<std::u16string> m_compatibleDesktopVersions;
  std::u16string m_systemVersion;
};
