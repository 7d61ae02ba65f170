#pragma once
// The installation settings of the two editions: what the setup program left in "lvan.ini"
// in the program's folder (the section "Lumivane", item "RegKey", names the installation
// key) and in that key of the registry (HKEY_LOCAL_MACHINE), and, for the server edition,
// what the dashboard server reports and the edition's two local folders. Nothing here is
// ever written.
//
// Every getter hands out the text of its field, owned by the settings object and valid
// until the field is filled again or the object goes. An empty field means "not found
// yet": a getter looks its value up again while its field is empty, and a value once
// found stays for the run. Missing files, sections, keys and values only leave fields
// empty; nothing is reported.
//
// User-interface thread only. GetHelpSystemVersion blocks on the server until it answers.

#include <string>

namespace presenters {

class IApplicationSettings {
 public:
  virtual const char16_t* GetApplicationVersion() = 0;

 protected:
  ~IApplicationSettings() = default;
};

class IDashboardUrlProvider {
 public:
  // The root address of every dashboard request.
  virtual const char16_t* GetDashboardUrl() = 0;

 protected:
  ~IDashboardUrlProvider() = default;
};

class ITessarinApplicationSettings : public virtual IDashboardUrlProvider {
 public:
  virtual ~ITessarinApplicationSettings() = default;
  virtual const char16_t* GetHelpBaseUrl() = 0;
  virtual const char16_t* GetApplicationVersion() = 0;
  virtual const char16_t* GetHelpSystemVersion() = 0;
  virtual const char16_t* GetRegistryKey() = 0;
  virtual const char16_t* GetLocaleCode() = 0;
  // Folders ending with '/'; empty when they cannot be created.
  virtual const char16_t* GetDownloadFilePath() = 0;
  virtual const char16_t* GetCorruptFilePath() = 0;
  const char16_t* GetDashboardUrl() override = 0;
};

// Items of "lvan.ini" are cut to this many characters, as the installer's readers were.
inline constexpr std::size_t kMaxProfileValueLength = 259;

// The desktop edition: the installation key and the installed version.
class CTraditionalApplicationSettings : public IApplicationSettings {
 public:
  // `programFolder` (ending with '/') holds "lvan.ini"; empty means the running program's
  // folder.
  explicit CTraditionalApplicationSettings(const std::u16string& programFolder = {});
  virtual ~CTraditionalApplicationSettings() = default;

  const char16_t* GetRegistryKey();
  // The value "Version" of the installation key.
  const char16_t* GetApplicationVersion() override;

 private:
  std::u16string m_version;
  std::u16string m_registryKey;
  std::u16string m_iniPath;
};

// The server edition. One object answers IDashboardUrlProvider and IApplicationSettings
// with the same values as its own getters.
class CTessarinApplicationSettings : public ITessarinApplicationSettings, public virtual IApplicationSettings {
 public:
  explicit CTessarinApplicationSettings(const std::u16string& programFolder = {});

  // The value "DashboardUrl" of the installation key.
  const char16_t* GetDashboardUrl() override;
  // Item "HelpUrl" of the section "1033" of "lvan.ini".
  const char16_t* GetHelpBaseUrl() override;
  const char16_t* GetApplicationVersion() override;
  // The system version the dashboard reports; asked of the server on every call until
  // one succeeds.
  const char16_t* GetHelpSystemVersion() override;
  const char16_t* GetRegistryKey() override;
  // The value "LocationCode" of the installation key.
  const char16_t* GetLocaleCode() override;
  // "Tessarin/Downloaded Files/" and "Tessarin/Support Files/" in the user's local data
  // folder, created with their parents.
  const char16_t* GetDownloadFilePath() override;
  const char16_t* GetCorruptFilePath() override;

 private:
  const char16_t* InstallationValue(std::u16string& field, const char16_t* valueName);
  static const char16_t* LocalFolder(std::u16string& field, const char16_t* subFolder);

  std::u16string m_dashboardUrl;
  std::u16string m_helpBaseUrl;
  std::u16string m_applicationVersion;
  std::u16string m_helpSystemVersion;
  std::u16string m_registryKey;
  std::u16string m_localeCode;
  std::u16string m_iniPath;
  std::u16string m_downloadFilePath;
  std::u16string m_corruptFilePath;
};

}  // namespace presenters
