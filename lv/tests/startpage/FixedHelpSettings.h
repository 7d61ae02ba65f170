/*
 * Answers the settings queries of the web help with constants, so that a test knows the exact
 * address to expect; only the help base and the help version can be reassigned between calls.
 */
#pragma once
// Server edition settings of fixed values, as the web help reads them.

#include <string>

#include "presenters/application/ApplicationSettings.h"

class CFixedHelpSettings : public presenters::ITessarinApplicationSettings {
 public:
  const char16_t* GetHelpBaseUrl() override { return base.c_str(); }
  const char16_t* GetApplicationVersion() override { return u"7.1"; }
  const char16_t* GetHelpSystemVersion() override { return version.c_str(); }
  const char16_t* GetRegistryKey() override { return u""; }
  const char16_t* GetLocaleCode() override { return u"en-US"; }
  const char16_t* GetDownloadFilePath() override { return u""; }
  const char16_t* GetCorruptFilePath() override { return u""; }
  const char16_t* GetDashboardUrl() override { return u""; }
  // The getters return pointers into these strings, so assigning a new value invalidates a pointer
  // fetched earlier.
  std::u16string base = u"https://help.example.org/lumivane/index.htm";
  std::u16string version = u"3.2";
};
