// The main window as the program makes it: the settings a first start writes and keeps, the
// placement it restores and saves, the close it refuses, the old personal project template
// it sets aside, what its resolver answers and the callbacks of recovery.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/document/PropertyMap.h"
#include "core/model/RuntimeManager.h"
#include "groundwork/FileUtil.h"
#include "lv/dialogs/RemoteFileCloseDialog.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/ProgramEntry.h"
#include "lv/services/PrintService.h"
#include "lv/startpage/TaskPropertyEditor.h"
#include "lv/taskview/TaskPropertyDialog.h"
#include "lv/viewbase/FileDialogs.h"
#include "platform/base/Launch.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/ConfigurationService.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "presenters/dialogs/MessageBoxStates.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/HttpTestServer.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;
using namespace presenters;

namespace {

std::u16string SettingsFile() {
  CServiceObject<CConfigurationService> configuration;
  return configuration.GetSharedSettingsLocation(skuTraditional);
}

IRegistryService* Settings() { return servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid); }

// The print service, printing on request; registered before the window, which keeps it.
class CPrintingService : public CPrintService {
 public:
  bool IsPrinting() override { return printing; }
  bool printing = false;
};

class MainWindowComposition : public VclTest {
 protected:
  void SetUp() override {
    std::filesystem::remove(platform::ToUtf8(SettingsFile()));
    SetProgramCommandLine(u"lv -nosplash");
  }
  // The settings these tests write go with them.
  void TearDown() override {
    delete main;
    std::filesystem::remove(platform::ToUtf8(SettingsFile()));
    Screen->SetPixelsPerInch(96);
    SetProgramCommandLine(u"");
    Application->SetMainForm(nullptr);
    VclTest::TearDown();
  }
  // The user gave a name on an earlier start, so the blank project asks for none; and
  // asked for no Project Today on opening, whose page needs the designer these tests leave
  // out.
  TMainForm* Make() {
    main = New<TMainForm>(Application, EMainWindowSetup::kProgram);
    Application->SetMainForm(main);
    if (IRegistryService* settings = Settings()) {
      settings->SetString(u"\\User", u"Name", u"Ann Lee");
      settings->SetBool(u"\\General\\StartPage", u"ShowOnOpen", false);
    }
    return main;
  }
  void Remake() {
    delete main;
    Make();
  }
  TMainForm* main = nullptr;
};

TEST_F(MainWindowComposition, AFirstStartWritesTheDefaultsAndALaterOneKeepsWhatIsThere) {
  Make();
  IRegistryService* settings = Settings();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->GetBool(u"\\General\\Save", u"Backup", false));
  EXPECT_TRUE(settings->GetBool(u"\\General\\Save", u"AutoSave", false));
  EXPECT_EQ(std::u16string(settings->GetString(u"\\General\\Save", u"AutoSaveTime", u"")), u"10");
  const std::u16string personal = GetAppDataPath(u"Corvanta/Lumivane/Templates");
  EXPECT_EQ(std::u16string(settings->GetString(u"\\General\\Folders", u"PersonalTemplates", u"")), personal);
  EXPECT_TRUE(settings->ItemExists(u"\\General\\Folders", u"WorkgroupTemplates"));
  EXPECT_TRUE(settings->ItemExists(u"\\General\\Folders", u"Initial"));

  settings->SetBool(u"\\General\\Save", u"Backup", false);
  settings->SetString(u"\\General\\Save", u"AutoSaveTime", u"");
  settings->SetString(u"\\General\\Folders", u"Initial", u"");
  settings->SetString(u"\\General\\Folders", u"PersonalTemplates", u"");
  Remake();
  settings = Settings();
  EXPECT_FALSE(settings->GetBool(u"\\General\\Save", u"Backup", true)) << "never overwritten";
  EXPECT_EQ(std::u16string(settings->GetString(u"\\General\\Save", u"AutoSaveTime", u"x")), u"");
  EXPECT_EQ(std::u16string(settings->GetString(u"\\General\\Folders", u"Initial", u"x")), u"");
  EXPECT_EQ(std::u16string(settings->GetString(u"\\General\\Folders", u"PersonalTemplates", u"")), personal)
      << "an empty personal folder is replaced by the default";
}

// The form's sizes are 96-dpi units, which the window layer scales to the screen once: a
// stored size is the form's own at any pixels per inch, and it comes back as it went.
TEST_F(MainWindowComposition, APlacementOffTheDesktopIsCentredAndASavedOneKeepsItsSizeAtAnyScreen) {
  struct Row {
    int ppi;
    double top, left, width;
    TRect expected;  // the window's bounds after it shows, as asked for
  };
  const TMonitor& monitor = Screen->PrimaryMonitor();
  const int centredLeft = (monitor.Width() - 1000) / 2, centredTop = (monitor.Height() - 700) / 2;
  const Row rows[] = {
      {96, -5000, -5000, 800, Rect(centredLeft, centredTop, centredLeft + 1000, centredTop + 700)},
      {144, -5000, -5000, 800, Rect(centredLeft, centredTop, centredLeft + 1000, centredTop + 700)},
      {96, 10, 20, 800, Rect(20, 10, 820, 710)},
      {144, 10, 20, 800, Rect(20, 10, 820, 710)},
      // Larger than the screen's work area, it is brought inside, as large as it can be.
      {120, 10, 20, 1200, InsideWorkArea(Rect(20, 10, 1220, 710))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.ppi);
    Screen->SetPixelsPerInch(row.ppi);
    Remake();
    IRegistryService* settings = Settings();
    settings->SetNumeric(kMainWindowKey, u"Top", row.top);
    settings->SetNumeric(kMainWindowKey, u"Left", row.left);
    settings->SetNumeric(kMainWindowKey, u"Width", row.width);
    settings->SetNumeric(kMainWindowKey, u"Height", 700);
    main->Show();
    EXPECT_EQ(main->Left(), row.expected.Left);
    EXPECT_EQ(main->Top(), row.expected.Top);
    EXPECT_EQ(main->Width(), row.expected.Width());
    EXPECT_EQ(main->Height(), row.expected.Height());
  }
  EXPECT_EQ(InsideWorkArea(Rect(20, 10, 1220, 710)).Width(), monitor.WorkareaRect.Width());

  // Closed and started again at 144 pixels per inch, the size stays what it was, start after
  // start (the close itself is the view model's; see the end-to-end test).
  Screen->SetPixelsPerInch(144);
  main->SetBounds(30, 20, 900, 600);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    main->OnCloseQuery = nullptr;
    main->Close();
    EXPECT_DOUBLE_EQ(Settings()->GetNumeric(kMainWindowKey, u"Width", 0), 900);
    EXPECT_DOUBLE_EQ(Settings()->GetNumeric(kMainWindowKey, u"Left", 0), 30);
    Remake();
    main->Show();
    EXPECT_EQ(main->BoundsRect(), Rect(30, 20, 930, 620));
  }
}

TEST_F(MainWindowComposition, CloseIsRefusedBeforeTheStartWhileBusyAndWhilePrinting) {
  auto* printing = new CServiceObject<CPrintingService>();
  GetServiceBroker()->RegisterService(servicehub::kPrintServiceGuid, printing);
  Make();
  main->Show();
  EXPECT_FALSE(main->CloseQuery()) << "no view model before the start-up timer";
  Advance(300);
  ASSERT_NE(main->GetApplicationViewModel(), nullptr);
  printing->printing = true;
  EXPECT_FALSE(main->CloseQuery());
  printing->printing = false;
  {
    CBusyHelper busy;
    EXPECT_FALSE(main->CloseQuery());
  }
  EXPECT_TRUE(main->CloseQuery()) << "the blank project closes without a question";
}

// A personal project template of the old format is kept beside itself under a name no
// template list shows; one of another format stays where it is.
TEST_F(MainWindowComposition, AnOldPersonalProjectTemplateIsSetAsideNotDeleted) {
  const std::string folder = platform::ToUtf8(GetAppDataPath(u"Corvanta/Lumivane/Templates"));
  struct Row {
    const char* content;
    bool setAside;
  };
  const Row rows[] = {
      {"<Template format=\"2-b3\"/>", true},
      {"<Template format=\"3-0\"/>", false},
      {"not xml", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.content);
    for (const char* name : {"Project.lvt", "Project.2-b3.lvt.bak"}) std::filesystem::remove(folder + name);
    lvtest::WriteAll(folder + "Project.lvt", row.content);
    Remake();
    main->Show();
    Advance(300);
    EXPECT_EQ(std::filesystem::exists(folder + "Project.lvt"), !row.setAside);
    EXPECT_EQ(std::filesystem::exists(folder + "Project.2-b3.lvt.bak"), row.setAside);
    if (row.setAside) {
      EXPECT_EQ(lvtest::ReadAll(folder + "Project.2-b3.lvt.bak"), row.content);
    }
  }
  std::filesystem::remove(folder + "Project.lvt");
}

TEST_F(MainWindowComposition, TheResolverAnswersItsTableAndNothingElse) {
  Make();
  void* out = reinterpret_cast<void*>(1);
  EXPECT_FALSE(main->Resolve(ParseClassGuid("00000000-0000-0000-0000-000000000001"), &out));
  EXPECT_EQ(out, nullptr);
  ASSERT_TRUE(main->Resolve(IID_IRecentFilesUICallback, &out));
  EXPECT_NE(out, static_cast<void*>(static_cast<IRecentFilesUICallback*>(main))) << "the host, not the window";
  ASSERT_TRUE(main->Resolve(IID_IDashboardUrlProvider, &out));
  EXPECT_EQ(out, static_cast<IDashboardUrlProvider*>(main->GetTessarinApplicationSettings()))
      << "made in the desktop edition too";
  ASSERT_TRUE(main->Resolve(IID_ISaveUICallback, &out));
  EXPECT_EQ(out, static_cast<void*>(static_cast<ISaveUICallback*>(main)));
  ASSERT_TRUE(main->Resolve(servicehub::kRegistryServiceGuid, &out));
  EXPECT_EQ(out, static_cast<void*>(Settings()));
  EXPECT_FALSE(main->Resolve(IID_IPropertyMap, &out)) << "no project open before the start";
  EXPECT_EQ(out, nullptr);
}

// The start page's "task:" links reach the task view's property dialog while the window is
// there, and nothing once it is gone.
TEST_F(MainWindowComposition, TheTaskLinksEditorIsTheTaskDialogWhileTheWindowLives) {
  Make();
  EXPECT_EQ(GetTaskPropertyEditor(), &TaskPropertyDialogEditor());
  delete main;
  main = nullptr;
  EXPECT_EQ(GetTaskPropertyEditor(), nullptr);
}

// The recovery files go only by the delete button; the recovery copy starts as a program of
// its own with its path as one argument, blanks and quotes included.
TEST_F(MainWindowComposition, RecoveryAnswersAndTheRecoveryInstance) {
  Make();
  struct Row {
    int answer;  // the message box's result
    bool open, erase;
  };
  for (const Row& row : {Row{mrYes, true, false}, Row{mrNo, false, true}, Row{mrCancel, false, false}}) {
    CRecoverFileMessageBoxState state(u"Lumivane", u"Recover?", u"Open", u"Delete");
    ExpectModalResult(u"TMessageForm", row.answer);
    main->ShowRecoverFileMessage(state);
    EXPECT_EQ(state.GetOpen(), row.open) << row.answer;
    EXPECT_EQ(state.GetDelete(), row.erase) << row.answer;
  }
  std::vector<std::vector<std::string>> launched;
  platform::Launcher earlier = platform::SetLauncherForTesting([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  main->OpenRecoveryFile(u"/opt/lv/bin/lv", u"/tmp/my \"old\" project.lvp");
  platform::SetLauncherForTesting(earlier);
  EXPECT_EQ(
      launched,
      (std::vector<std::vector<std::string>>{{"/opt/lv/bin/lv", "-RecoverDocument", "/tmp/my \"old\" project.lvp"}}));
}

// A project checked out of a library: a save that fails asks again, and nothing is checked
// in; a plain check-in reaches the library once.
TEST_F(MainWindowComposition, AFailedSaveOnCloseAsksAgainAndChecksNothingIn) {
  lvtest::HttpTestServer library;
  library.SetHandler([](const lvtest::HttpTestServer::Request&) { return lvtest::HttpTestServer::Reply{}; });
  const std::u16string url = platform::FromUtf8(library.Url("/Shared%20Documents/Demo.lvp"));
  Make();  // not started: no view model, so every save fails
  CRuntimeManager::Instance().SetDirty(true);
  auto choose = [](TRadioButton* TRemoteFileCloseDialog::*option, TModalResult result) {
    ExpectModal(u"TRemoteFileCloseDialog", [option, result](TCustomForm& form) {
      auto& dialog = static_cast<TRemoteFileCloseDialog&>(form);
      (dialog.*option)->SetChecked(true);
      dialog.SetModalResult(result);
    });
  };
  choose(&TRemoteFileCloseDialog::rbSaveAndCheckIn, mrOk);
  choose(&TRemoteFileCloseDialog::rbSaveAndKeep, mrOk);
  choose(&TRemoteFileCloseDialog::rbSaveAndCheckIn, mrCancel);
  bool answer = true;
  main->QuerySaveChanges(url.c_str(), /*checkedOut=*/true, &answer);
  EXPECT_FALSE(answer);
  EXPECT_EQ(PendingScripts(), 0) << "asked again after each failed save";
  EXPECT_EQ(library.RequestCount(), 0u);

  choose(&TRemoteFileCloseDialog::rbCheckIn, mrOk);
  CRuntimeManager::Instance().SetDirty(false);
  main->QuerySaveChanges(url.c_str(), /*checkedOut=*/true, &answer);
  EXPECT_TRUE(answer);
  EXPECT_GE(library.RequestCount(), 1u);
}

}  // namespace
