// The template uploader against the loopback dashboard's template repository: a new
// template and a new content of a chosen one carry exactly the bytes the view wrote; a
// refused upload answers the template map's code; a cancelled dialog, a missing
// collaborator and a template that was not written send nothing; the local file lives in
// a private folder of its own under a safe name and is gone afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "groundwork/FileUtil.h"
#include "platform/base/Utf.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/dialogs/TessarinSaveDialog.h"
#include "presenters/tests/FakeMainWindow.h"
#include "presenters/tests/LoopbackDashboard.h"
#include "presenters/tools/TemplateUploader.h"
#include "presenters/tools/ToolViewModels.h"
#include "presenters/workflows/Action.h"
#include "presenters/workflows/ServerJobs.h"
#include "presenters/workflows/ViewModelCodes.h"
#include "servicehub/StepSleeper.h"

namespace presenters {
namespace {

using test::FakeMainWindow;
using test::LoopbackDashboard;

struct DashboardSettings : ITessarinApplicationSettings {
  const char16_t* GetDashboardUrl() override { return url.c_str(); }
  const char16_t* GetHelpBaseUrl() override { return u""; }
  const char16_t* GetApplicationVersion() override { return u"7.2.0"; }
  const char16_t* GetHelpSystemVersion() override { return u""; }
  const char16_t* GetRegistryKey() override { return u""; }
  const char16_t* GetLocaleCode() override { return u"1033"; }
  const char16_t* GetDownloadFilePath() override { return u""; }
  const char16_t* GetCorruptFilePath() override { return u""; }
  std::u16string url;
};

// The view that writes the template: the bytes it writes, or nothing when told so.
struct TemplateWriter : ISaveAsTemplateCallback {
  bool SaveAsTemplate(const char16_t* path) override {
    paths.push_back(path);
    struct stat facts {};
    const std::string folder = platform::ToUtf8(groundwork::ExtractFilePath(path));
    folderMode = stat(folder.c_str(), &facts) == 0 ? (facts.st_mode & 0777) : -1;
    if (write) std::ofstream(platform::ToUtf8(path), std::ios::binary) << bytes;
    return answer;
  }
  std::string bytes = "<Template>one</Template>";
  bool write = true;
  bool answer = true;
  int folderMode = -1;
  std::vector<std::u16string> paths;
};

// The repository save dialog as the user answers it.
struct SaveDialog : FakeMainWindow {
  bool ShowTessarinSaveDialog(CTessarinSaveDialogState* state) override {
    shown.push_back(platform::ToUtf8(state->GetDialogTitle()) + "|" +
                    platform::ToUtf8(state->GetInitialRepositoryId()));
    if (!confirm) return false;
    state->SetSaveFileName(name);
    state->SetParentFolderId(folderId);
    state->SetIsOverwrite(!overwriteId.empty());
    state->SetOverwriteFileId(overwriteId);
    return true;
  }
  bool confirm = true;
  std::u16string name = u"Plan.lvt";
  std::u16string folderId;
  std::u16string overwriteId;
  std::vector<std::string> shown;
};

struct NoPause : servicehub::CStepSleeper {
  bool Step(int) override { return true; }
};

class TemplateUploaderTest : public ::testing::Test {
 protected:
  TemplateUploaderTest() {
    CAsyncServerActionDelegates::SetPollSleeperForTesting(std::make_shared<NoPause>());
    settings.url = dashboard.url;
    EXPECT_TRUE(dashboard.SignIn());
    window.Provide(IID_ISaveAsTemplateCallback, static_cast<ISaveAsTemplateCallback*>(&writer));
    window.Provide(IID_IProxyFactory, static_cast<IProxyFactory*>(&dashboard.factory));
    window.Provide(IID_ITessarinApplicationSettings, static_cast<ITessarinApplicationSettings*>(&settings));
    window.Provide(IID_IActionBatchFactory, static_cast<IActionBatchFactory*>(&batches));
    folder = dashboard.server.AddFolder(lvtest::DashboardTestServer::kTemplateRootId, "Shared");
    window.folderId = platform::FromUtf8(folder);
  }
  ~TemplateUploaderTest() override { CAsyncServerActionDelegates::SetPollSleeperForTesting(nullptr); }

  // The id the test server gives the next item it stores.
  std::string NextItemId() const {
    std::ostringstream id;
    id << folder.substr(0, folder.size() - 12) << std::setw(12) << std::setfill('0')
       << std::stoll(folder.substr(folder.size() - 12)) + 1;
    return id.str();
  }

  LoopbackDashboard dashboard;
  DashboardSettings settings;
  TemplateWriter writer;
  SaveDialog window;
  CActionBatchFactory batches;
  std::string folder;
};

TEST_F(TemplateUploaderTest, ANewTemplateStoresTheBytesTheViewWroteUnderItsName) {
  const std::string newId = NextItemId();
  EXPECT_EQ(CTemplateUploader(&window).Upload(), 0);
  const auto stored = dashboard.server.Find(newId);
  EXPECT_EQ(stored.name, "Plan.lvt");
  EXPECT_EQ(stored.parentId, folder);
  EXPECT_EQ(stored.content, writer.bytes);
  ASSERT_EQ(window.shown.size(), 1u);
  EXPECT_EQ(window.shown[0], "Save Template As|22222222-2222-2222-2222-222222222222");
  EXPECT_EQ(window.Calls(), (std::vector<std::string>{"ShowProgressDialog()", "SetTitle(File Upload)",
                                                      "SetMessage(Tessarin Tools is uploading the current file to the "
                                                      "repository.)",
                                                      "Close()"}));
}

TEST_F(TemplateUploaderTest, AnOverwriteReplacesTheChosenTemplatesContent) {
  const std::string existing = dashboard.server.AddFile(folder, "Old.lvt", "old");
  window.overwriteId = platform::FromUtf8(existing);
  window.name = u"Old.lvt";
  EXPECT_EQ(CTemplateUploader(&window).Upload(), 0);
  EXPECT_EQ(dashboard.server.Find(existing).content, writer.bytes);
}

TEST_F(TemplateUploaderTest, ARefusedUploadAnswersTheTemplateMapsCode) {
  dashboard.server.AddFile(folder, "Plan.lvt", "taken");
  ASSERT_EQ(MapTemplateUploadCode(1600), 29203);  // a template of that name exists
  ASSERT_NE(MapTemplateUploadCode(1609), 0);
  EXPECT_EQ(CTemplateUploader(&window).Upload(), MapTemplateUploadCode(1600));
  window.folderId = platform::FromUtf8(std::string(lvtest::DashboardTestServer::kProjectRootId));
  EXPECT_EQ(CTemplateUploader(&window).Upload(), MapTemplateUploadCode(1609));
}

TEST_F(TemplateUploaderTest, ACancelledDialogWritesAndSendsNothing) {
  window.confirm = false;
  EXPECT_EQ(CTemplateUploader(&window).Upload(), 0);
  EXPECT_TRUE(writer.paths.empty());
  EXPECT_TRUE(window.Calls().empty());
}

TEST_F(TemplateUploaderTest, WithoutTheSaveAsTemplateCallbackNoDialogIsShown) {
  window.Omit(IID_ISaveAsTemplateCallback);
  EXPECT_THROW(CTemplateUploader(&window).Upload(), std::runtime_error);
  EXPECT_TRUE(window.shown.empty());
}

// A template that was not written is not sent: neither when the view says so nor when
// no file stands at the path.
TEST_F(TemplateUploaderTest, ATemplateThatWasNotWrittenIsNeverSent) {
  const std::string existing = dashboard.server.AddFile(folder, "Old.lvt", "old");
  writer.answer = false;
  EXPECT_EQ(CTemplateUploader(&window).Upload(), 29210);
  writer.answer = true;
  writer.write = false;
  window.overwriteId = platform::FromUtf8(existing);
  EXPECT_EQ(CTemplateUploader(&window).Upload(), 29211);
  EXPECT_EQ(dashboard.server.Find(existing).content, "old");
  EXPECT_TRUE(window.Calls().empty());  // no progress dialog, no job
}

// The chosen template's name never picks a path outside a private folder of this upload.
TEST_F(TemplateUploaderTest, TheLocalFileLivesInAPrivateFolderUnderASafeNameAndIsGoneAfterwards) {
  const std::string existing = dashboard.server.AddFile(folder, "x.lvt", "old");
  window.overwriteId = platform::FromUtf8(existing);
  for (const char16_t* name : {u"../../escape.lvt", u"..", u"", u"sub/dir\\x.lvt"}) {
    window.name = name;
    writer.paths.clear();
    EXPECT_EQ(CTemplateUploader(&window).Upload(), 0);
    ASSERT_EQ(writer.paths.size(), 1u);
    const std::u16string path = writer.paths[0];
    const std::u16string folderPath = groundwork::ExtractFilePath(path);
    EXPECT_EQ(groundwork::ExtractFilePath(folderPath.substr(0, folderPath.size() - 1)), groundwork::GetTempFileDir());
    const std::u16string fileName = groundwork::ExtractFileName(path);
    EXPECT_EQ(fileName.find_first_of(u"/\\"), std::u16string::npos);
    EXPECT_NE(fileName, u"..");
    EXPECT_FALSE(fileName.empty());
    EXPECT_EQ(writer.folderMode, 0700);
    EXPECT_FALSE(groundwork::FileExists(path));
    EXPECT_FALSE(groundwork::DirectoryExists(folderPath));
  }
  EXPECT_EQ(dashboard.server.Find(existing).content, writer.bytes);
}

// The server tool view models save themselves as templates through the uploader and
// report what it answers; the desktop ones never upload.
TEST_F(TemplateUploaderTest, TheServerSaveAsTemplateCommandReportsTheUploadsText) {
  CTessarinProcessMapViewModel server(&window);
  window.confirm = false;
  server.GetSaveAsTemplateCommand()->Execute(nullptr);
  EXPECT_TRUE(window.Calls().empty());
  window.confirm = true;
  writer.answer = false;
  server.GetSaveAsTemplateCommand()->Execute(nullptr);
  ASSERT_EQ(window.Calls().size(), 1u);
  EXPECT_EQ(window.Calls()[0], "ShowMessage(Error|" + test::U8(LoadPresentersString(29210)) + "|0)");
  CTraditionalProcessMapViewModel desktop(&window);
  EXPECT_EQ(desktop.UploadTemplate(), 0);
  EXPECT_EQ(window.shown.size(), 2u);
}

}  // namespace
}  // namespace presenters
