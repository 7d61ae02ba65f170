#pragma once
// What the server edition's records and handlers resolve, as test doubles: a process
// checker with a scripted process table, the edition settings with folders in the test
// HOME, and the local settings store on localData.xml; all provided by a fake main window.

#include <set>
#include <string>

#include "groundwork/ProcessChecker.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/tests/FakeMainWindow.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace presenters::test {

struct FakeProcessChecker : IProcessChecker {
  bool FindAnotherApplicationInstance() override { return !running.empty(); }
  bool IsAnotherApplicationInstance(DWORD id) override { return id != pid && running.count(id) > 0; }
  DWORD GetProcessId() override { return pid; }
  std::u16string GetExecutableFilePath() override { return u"/opt/lumivane/lv"; }
  DWORD pid = 4242;
  std::set<DWORD> running;  // other instances of the program
};

struct FakeEditionSettings : ITessarinApplicationSettings {
  const char16_t* GetDashboardUrl() override { return u"http://127.0.0.1/"; }
  const char16_t* GetHelpBaseUrl() override { return u""; }
  const char16_t* GetApplicationVersion() override { return u"7.2.0"; }
  const char16_t* GetHelpSystemVersion() override { return u""; }
  const char16_t* GetRegistryKey() override { return u""; }
  const char16_t* GetLocaleCode() override { return u"1033"; }
  const char16_t* GetDownloadFilePath() override { return download.c_str(); }
  const char16_t* GetCorruptFilePath() override { return corrupt.c_str(); }
  std::u16string download;
  std::u16string corrupt;
};

// A fake main window that answers the process checker, the edition settings and the
// local settings; the download and support folders start empty.
struct ServerEdition {
  ServerEdition() {
    edition.download = platform::FromUtf8(lvtest::FreshFolder("Downloaded Files"));
    edition.corrupt = platform::FromUtf8(lvtest::FreshFolder("Support Files"));
    localPath = lvtest::FreshPath("localData.xml");
    local.OpenSettings(platform::FromUtf8(localPath).c_str());
    window.Provide(IID_IProcessChecker, static_cast<IProcessChecker*>(&processes));
    window.Provide(IID_ITessarinApplicationSettings, static_cast<ITessarinApplicationSettings*>(&edition));
    window.Provide(servicehub::kLocalRegistryServiceGuid, static_cast<ILocalRegistryService*>(&local));
  }
  FakeMainWindow window{"settings.xml"};
  FakeProcessChecker processes;
  FakeEditionSettings edition;
  std::string localPath;
  CServiceObject<CRegistryService> local;
};

}  // namespace presenters::test
