#pragma once
// The server application view model on the fake main window and the real project
// service, with the edition settings (download and support folders in the test HOME),
// the local settings on localData.xml and a signed-in user; helpers that leave recovery
// records as a run that ended abnormally would.

#include <memory>
#include <string>

#include "presenters/application/TessarinApplicationViewModel.h"
#include "presenters/tests/application/DesktopTestSupport.h"
#include "presenters/tests/workflows/ServerEditionSupport.h"
#include "presenters/workflows/IdentityProvider.h"
#include "presenters/workflows/LocalFileLocator.h"
#include "presenters/workflows/ProjectInfo.h"

namespace presenters::test {

// The signed-in user as the sign-in left it.
struct SignedInUser : IIdentityProvider {
  bool RequestIdentity() override { return true; }
  const char16_t* GetErrorMessage() override { return u""; }
  bool RestoreSession() override { return true; }
  int SignOut() override { return 1; }
  int GetUserRole() override { return role; }
  void ClearCookie() override {}
  const char16_t* GetUsername() override { return name.c_str(); }
  int role = 1;
  std::u16string name = u"Ann Lee";
};

// A process that ended without closing its project.
inline constexpr DWORD kDeadProcess = 777;

class TessarinViewModelFixture : public DesktopFixture {
 protected:
  void SetUp() override {
    DesktopFixture::SetUp();
    edition.download = platform::FromUtf8(lvtest::FreshFolder("Downloaded Files"));
    edition.corrupt = platform::FromUtf8(lvtest::FreshFolder("Support Files"));
    localPath = lvtest::FreshPath("localData.xml");
    local.OpenSettings(platform::FromUtf8(localPath).c_str());
    window.Provide(IID_ITessarinApplicationSettings, static_cast<ITessarinApplicationSettings*>(&edition));
    window.Provide(servicehub::kLocalRegistryServiceGuid, static_cast<ILocalRegistryService*>(&local));
    window.Settings().DeleteKey(u"General\\TessarinRecentFiles");
    window.Settings().DeleteKey(u"General\\Display");
    window.Settings().DeleteKey(u"\\User");
  }
  void TearDown() override {
    m_viewModel.reset();
    DesktopFixture::TearDown();
  }

  // Made on first use, so that a test can shape the window first.
  CTessarinApplicationViewModel& ViewModel(int role = 1) {
    if (!m_viewModel) {
      m_viewModel = std::make_unique<CTessarinApplicationViewModel>(role, &window, &user);
      m_viewModel->GetRecentFilesViewModel()->Initialize();
      window.ClearCalls();
    }
    return *m_viewModel;
  }

  // A record of a dead process with its local copy, a project of the server edition.
  std::unique_ptr<CTessarinProjectInfo> LeftRecord(const std::u16string& itemId) {
    auto record = CTessarinProjectInfoFactory(&window).CreateRepositoryProjectInfo(itemId, u"/Plans/Left.lvp", false);
    EXPECT_TRUE(CTessarinApplicationViewModel::WriteBlankProject(record->GetLocalPath()));
    record->SetFileTime(groundwork::FileGetTime(record->GetLocalPath()));
    record->SetPID(kDeadProcess);
    CLocalFileLocator(&window).SaveProjectInfo(*record);
    return record;
  }
  // Whether the local settings still hold the record's entry.
  bool Registered(const CTessarinProjectInfo& record) {
    return CTessarinRecoveryFileLocator(&window).LoadProjectInfo(record.GetRecordId()) != nullptr;
  }

  FakeEditionSettings edition;
  std::string localPath;
  CServiceObject<CRegistryService> local;
  SignedInUser user;

 private:
  std::unique_ptr<CTessarinApplicationViewModel> m_viewModel;
};

}  // namespace presenters::test
