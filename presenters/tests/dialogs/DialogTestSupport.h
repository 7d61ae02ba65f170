#pragma once
// The collaborators the dialog view models resolve, as test doubles: the registry, the
// installation settings, the dashboard address, the screen and the system-information
// starter.

#include <map>
#include <string>
#include <vector>

#include "groundwork/ResourceUtil.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/dialogs/AboutDialogViewModel.h"
#include "presenters/tests/FakeMainWindow.h"

namespace presenters::test {

// Values by "key|value name"; records the access flags asked for.
class FakeRegistry : public groundwork::IWindowsRegistryProxy {
 public:
  std::u16string GetString(LONG, const char16_t* keyPath, const char16_t* valueName, DWORD extraAccess) override {
    access.push_back(extraAccess);
    auto it = values.find(U8(keyPath) + "|" + U8(valueName));
    return it == values.end() ? std::u16string() : it->second;
  }
  std::map<std::string, std::u16string> values;
  std::vector<DWORD> access;
};

struct FixedSettings : IApplicationSettings {
  const char16_t* GetApplicationVersion() override { return u"7.2.0"; }
};

struct FixedUrl : IDashboardUrlProvider {
  const char16_t* GetDashboardUrl() override { return u"https://dashboard.example/"; }
};

struct FixedScreen : IScreenInfoProvider {
  double GetPixelsPerInch() override { return pixelsPerInch; }
  double pixelsPerInch = 96;
};

struct RecordingSystemInfo : IDisplaySystemInfoCallback {
  void DisplaySystemInfo(const char16_t* path) override { started.push_back(U8(path)); }
  std::vector<std::string> started;
};

// A main window that answers everything the about and options view models ask for.
struct AboutCollaborators {
  explicit AboutCollaborators(FakeMainWindow& window) {
    window.Provide(IID_IWindowsRegistryProxy, static_cast<groundwork::IWindowsRegistryProxy*>(&registry));
    window.Provide(IID_IApplicationSettings, static_cast<IApplicationSettings*>(&settings));
    window.Provide(IID_IScreenInfoProvider, static_cast<IScreenInfoProvider*>(&screen));
    window.Provide(IID_IDisplaySystemInfoCallback, static_cast<IDisplaySystemInfoCallback*>(&systemInfo));
  }
  FakeRegistry registry;
  FixedSettings settings;
  FixedScreen screen;
  RecordingSystemInfo systemInfo;
};

}  // namespace presenters::test
