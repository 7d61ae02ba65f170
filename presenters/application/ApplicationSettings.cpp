/*
 * Supplies the settings of the two editions, reading each on demand and keeping it in a member.
 * The ini file gives the registry key, and that key leads to the installation values under
 * HKEY_LOCAL_MACHINE. An empty member means "not known yet", so a lookup that yields nothing is
 * repeated at the next call. The getters return pointers into those members, valid only while the
 * settings object lives and the member is unchanged.
 */
#include "presenters/application/ApplicationSettings.h"

#include <memory>

#include "dashlink/PathVersionResponses.h"
#include "dashlink/Proxies.h"
#include "dashlink/WebRequest.h"
#include "groundwork/FileUtil.h"
#include "groundwork/ProfileUtil.h"
#include "groundwork/ResourceUtil.h"
#include "platform/base/Folders.h"
#include "platform/base/Process.h"
#include "platform/base/Utf.h"

namespace presenters {
namespace {

constexpr char16_t kIniFileName[] = u"lvan.ini";
constexpr char16_t kInstallationSection[] = u"Lumivane";
constexpr char16_t kRegistryKeyItem[] = u"RegKey";

std::u16string IniPath(const std::u16string& programFolder) {
  const std::u16string folder = programFolder.empty() ? platform::FromUtf8(platform::ProgramDataDir()) : programFolder;
  // No separator is added, so a caller's folder must end with one: "C:/App/" gives
  // "C:/App/lvan.ini".
  return folder + kIniFileName;
}

std::u16string ReadIniItem(const std::u16string& iniPath, const char16_t* section, const char16_t* item) {
  // Cuts a longer value to kMaxProfileValueLength characters; a shorter or empty one passes
  // unchanged.
  return groundwork::ReadProfileString(iniPath, section, item).substr(0, kMaxProfileValueLength);
}

std::u16string ReadRegistryKey(const std::u16string& iniPath) {
  return ReadIniItem(iniPath, kInstallationSection, kRegistryKeyItem);
}

std::u16string ReadInstallationValue(const std::u16string& registryKey, const char16_t* valueName) {
  return GetRegistryString(HKEY_LOCAL_MACHINE, registryKey.c_str(), valueName, 0);
}

}  // namespace

// ---- Desktop edition ----

CTraditionalApplicationSettings::CTraditionalApplicationSettings(const std::u16string& programFolder)
    : m_iniPath(IniPath(programFolder)) {
  m_registryKey = ReadRegistryKey(m_iniPath);
}

const char16_t* CTraditionalApplicationSettings::GetRegistryKey() {
  // Only this getter retries the ini file after the constructor found no key; the version lookup
  // uses m_registryKey as it stands.
  if (m_registryKey.empty()) m_registryKey = ReadRegistryKey(m_iniPath);
  return m_registryKey.c_str();
}

const char16_t* CTraditionalApplicationSettings::GetApplicationVersion() {
  if (m_version.empty()) m_version = ReadInstallationValue(m_registryKey, u"Version");
  return m_version.c_str();
}

// ---- Server edition ----

CTessarinApplicationSettings::CTessarinApplicationSettings(const std::u16string& programFolder)
    : m_iniPath(IniPath(programFolder)) {
  m_registryKey = ReadRegistryKey(m_iniPath);
}

const char16_t* CTessarinApplicationSettings::InstallationValue(std::u16string& field, const char16_t* valueName) {
  // The field is the caller's own cache member, taken by reference, so one routine serves the URL,
  // version and locale getters.
  if (field.empty()) field = ReadInstallationValue(m_registryKey, valueName);
  return field.c_str();
}

const char16_t* CTessarinApplicationSettings::GetDashboardUrl() {
  return InstallationValue(m_dashboardUrl, u"DashboardUrl");
}

const char16_t* CTessarinApplicationSettings::GetApplicationVersion() {
  return InstallationValue(m_applicationVersion, u"Version");
}

const char16_t* CTessarinApplicationSettings::GetLocaleCode() {
  return InstallationValue(m_localeCode, u"LocationCode");
}

const char16_t* CTessarinApplicationSettings::GetHelpBaseUrl() {
  // Comes from the ini file rather than the registry, so it doesn't depend on m_registryKey.
  if (m_helpBaseUrl.empty()) m_helpBaseUrl = ReadIniItem(m_iniPath, u"1033", u"HelpUrl");
  return m_helpBaseUrl.c_str();
}

const char16_t* CTessarinApplicationSettings::GetRegistryKey() {
  if (m_registryKey.empty()) m_registryKey = ReadRegistryKey(m_iniPath);
  return m_registryKey.c_str();
}

// The request factory and the proxy serve this one call.
const char16_t* CTessarinApplicationSettings::GetHelpSystemVersion() {
  if (!m_helpSystemVersion.empty()) return m_helpSystemVersion.c_str();
  // Declared before the proxy, which holds its address, so that it is destroyed after it.
  WebRequestFactory requests;
  CVersionProxy proxy(&requests);
  std::unique_ptr<CVersionInfoResponse> reply(proxy.GetVersionInfo(GetDashboardUrl()));
  // A missing or unsuccessful reply leaves the member empty: the caller gets an empty string, and
  // the next call sends the request again.
  if (reply && reply->GetSucceeded()) m_helpSystemVersion = reply->GetSystemVersion();
  return m_helpSystemVersion.c_str();
}

// Stored only once the folder exists, so a folder that could not be made is tried again.
const char16_t* CTessarinApplicationSettings::LocalFolder(std::u16string& field, const char16_t* subFolder) {
  if (!field.empty()) return field.c_str();
  const std::u16string localData = groundwork::GetSpecialFolder(platform::CSIDL_LOCAL_APPDATA);
  if (localData.empty()) return field.c_str();
  // Joined without a separator, so localData has to end with one.
  const std::u16string folder = localData + subFolder;
  if (groundwork::CreateFolder(folder)) field = folder;
  return field.c_str();
}

const char16_t* CTessarinApplicationSettings::GetDownloadFilePath() {
  return LocalFolder(m_downloadFilePath, u"Tessarin/Downloaded Files/");
}

const char16_t* CTessarinApplicationSettings::GetCorruptFilePath() {
  return LocalFolder(m_corruptFilePath, u"Tessarin/Support Files/");
}

}  // namespace presenters
