#pragma once
// Who the signed-in user is: "ResponseData" with "IdentifyingPartyUri", "Name" and the
// flags "IsAdmin" and "IsUser". Codes: 1101 read (role 1 administrator or 2 user), 1104
// empty or not a "ResponseData" document, 1701 no "IdentifyingPartyUri", 1702 neither
// role, 1703 no "Name".

#include <string>

#include "dashlink/Response.h"

inline constexpr double kDashNoIdentifyingParty = 1701;
inline constexpr double kDashNoRole = 1702;
inline constexpr double kDashNoName = 1703;

class CIdentityResponse : public CBaseResponse {
 public:
  void ParseServerResponse() override;
  virtual void InitErrorMaps() {}

  int32_t GetUserRole() const { return m_role; }
  const char16_t* GetIdentifyingPartyUrl() const { return m_identifyingPartyUrl.c_str(); }
  const char16_t* GetUsername() const { return m_userName.c_str(); }
  const char16_t* GetErrorMessage() const { return m_errorMessage.c_str(); }
  void SetErrorMessage(const char16_t* message) { m_errorMessage = message ? message : u""; }

 private:
  int32_t m_role = 0;
  std::u16string m_identifyingPartyUrl;
  std::u16string m_errorMessage;
  std::u16string m_userName;
};
