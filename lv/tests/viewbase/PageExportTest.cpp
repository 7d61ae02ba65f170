// The page writers every view shares and the page views' save-as over a host: where a web
// archive's page lies and what the archive names as its source, which tool packages carry
// definitions, and that every write that did not happen is said once and leaves the
// target as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "groundwork/LVFileHelper.h"
#include "groundwork/MessageText.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "lv/viewbase/PageExport.h"
#include "lv/viewbase/PageSaveAs.h"
#include "platform/base/Folders.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/application/ConfigurationService.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/dialogs/GenericDialogViewModel.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// The server edition, so that the archive's source cannot be a name written in the code.
class CServerConfiguration : public presenters::IConfigurationService {
 public:
  bool IsAvailable() override { return true; }
  void Initialize(presenters::ESKUType, presenters::IDependencyResolver*) override {}
  presenters::IApplicationViewModel* CreateApplicationViewModel() override { return nullptr; }
  // The only object this stub makes; the other two factories answer null and the location queries
  // answer an empty string, so a test over it must not need more than the dialog view model.
  presenters::IGenericDialogViewModel* CreateGenericDialogViewModel() override {
    return new presenters::CTessarinGenericDialogViewModel;
  }
  presenters::ISplashScreenViewModel* CreateSplashScreenViewModel(presenters::ESKUType) override { return nullptr; }
  std::u16string GetSharedSettingsLocation(presenters::ESKUType) override { return {}; }
  std::u16string GetLocalSettingsLocation(presenters::ESKUType) override { return {}; }
  const char* GetAppIconResourceId(presenters::ESKUType) override { return ""; }
  std::u16string GetInitialMainWindowCaption(presenters::ESKUType) override { return {}; }
};

class PageExportTest : public vcltest::VclTest {
 protected:
  // Unregisters here and not in the test body, because a failed ASSERT returns from the body early
  // and would leave the stub registered for the next test. It also runs after tests that
  // registered nothing.
  void TearDown() override {
    GetServiceBroker()->UnregisterService(servicehub::kConfigurationServiceGuid);
    VclTest::TearDown();
  }
};

// Counts the direct entries only, not those of subfolders. The iterator throws when the folder
// does not exist.
std::size_t EntriesIn(const std::string& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST_F(PageExportTest, TheArchivesPageLiesInAPrivateFolderOfItsOwnAndTheProductIsItsSource) {
  GetServiceBroker()->RegisterService(servicehub::kConfigurationServiceGuid,
                                      new CServiceObject<CServerConfiguration>());
  const std::string target = lvtest::FreshPath("page-export/Report.v2.mht");
  fs::create_directories(fs::path(target).parent_path());
  // Taken before the write and compared after it, so that a page folder left behind shows as one
  // entry more.
  const std::size_t before = EntriesIn(platform::PrivateTempFolder());
  std::u16string written;
  // The writer picks the page's path and hands it to the callback, which must put the page there
  // and answer true. The path is kept because it can be examined only after the writer has
  // returned and cleaned up.
  ASSERT_TRUE(WriteWebArchive(platform::FromUtf8(target), [&](const std::u16string& page) {
    written = page;
    lvtest::WriteAll(page, "<html><body><p>Gemba walk</p></body></html>");
    return true;
  }));
  const fs::path page(platform::ToUtf8(written));
  // The target Report.v2.mht gives Report.htm; cutting at the last dot would give Report.v2.htm.
  EXPECT_EQ(page.filename(), "Report.htm") << "named up to the first dot";
  // The page lies two levels down: temp folder, its own folder, Report.htm. A parent path has no
  // slash at its end while the temp folder's name has one, hence the added slash.
  EXPECT_EQ(page.parent_path().parent_path().string() + "/", platform::PrivateTempFolder());
  EXPECT_FALSE(fs::exists(page.parent_path())) << "the folder goes with the page";
  EXPECT_EQ(EntriesIn(platform::PrivateTempFolder()), before);
  const std::string archive = lvtest::ReadAll(target);
  EXPECT_NE(archive.find("From: <Saved by Tessarin Tools>"), std::string::npos) << archive.substr(0, 200);
  EXPECT_NE(archive.find("Gemba walk"), std::string::npos);
}

// Whatever fails, the old target stays as it was and the answer says so.
TEST_F(PageExportTest, AnArchiveThatIsNotMadeLeavesTheTargetAsItWas) {
  const std::string folder = lvtest::FreshFolder("page-export-failures");
  const std::string kept = folder + "kept.mht";
  lvtest::WriteAll(kept, "old archive");
  // The callback fails without creating a page, so the target must not be opened or emptied before
  // the page is there.
  EXPECT_FALSE(WriteWebArchive(platform::FromUtf8(kept), [](const std::u16string&) { return false; }))
      << "the page was not written";
  EXPECT_EQ(lvtest::ReadAll(kept), "old archive");
  fs::create_directory(folder + "taken.mht");
  // This overload takes the page's text itself, so the page is no cause of failure here, only the
  // target.
  EXPECT_FALSE(WriteWebArchive(platform::FromUtf8(folder + "taken.mht"), std::string("<p>x</p>")))
      << "a folder stands at the target";
  // The writer does not create missing parent folders; it answers false.
  EXPECT_FALSE(WriteWebArchive(platform::FromUtf8(folder + "no/such/folder.mht"), std::string("<p>x</p>")));
}

// A package without definitions leaves their part out, as the project's own packages do;
// the reader then finds no definitions to import (and shows no summary of none).
TEST_F(PageExportTest, AToolPackageCarriesDefinitionsOnlyWhenThereAreSome) {
  const std::string folder = lvtest::FreshFolder("page-export-packages");
  const struct {
    const char* name;
    std::string definitions;
    // Whether the definitions part is expected in the package. Empty definitions mean no part at
    // all, not an empty one, while the contents part is there in both cases.
    bool part;
  } cases[] = {{"bare.lvf", "", false}, {"defined.lvf", "<DataDefinitions><Catalog/></DataDefinitions>", true}};
  for (const auto& c : cases) {
    const std::u16string path = platform::FromUtf8(folder + c.name);
    ASSERT_TRUE(WriteToolPackage(path, "<Contents/>", c.definitions)) << c.name;
    // A reader of its own for each case, so that no part found in the first package can be taken
    // for one of the second.
    CLVFileHelper file;
    ASSERT_TRUE(file.Open(path.c_str())) << c.name;
    EXPECT_TRUE(file.HasXmlDoc(CLVFileHelper::xffContents)) << c.name;
    EXPECT_EQ(file.HasXmlDoc(CLVFileHelper::xffCustomDataDef), c.part) << c.name;
  }
  fs::create_directory(folder + "taken.lvf");
  EXPECT_FALSE(WriteToolPackage(platform::FromUtf8(folder + "taken.lvf"), "<Contents/>", ""));
}

// A host whose every writer can be made to fail.
class CFakeHost final : public IPageSaveAsHost {
 public:
  vcl::TComponent* SaveAsOwner() override { return nullptr; }
  bool HasSaveSelection() override { return false; }
  std::string SavedPage(bool) override { return "<html><body><p>Takt time</p></body></html>"; }
  std::unique_ptr<vcl::TBitmap> PagePicture(const std::string& page) override {
    ++calls;
    // With drawable set, the interface's own implementation draws the page, so the picture is a
    // real one; otherwise null stands for a page that could not be drawn.
    return drawable ? IPageSaveAsHost::PagePicture(page) : nullptr;
  }
  bool WriteWebPage(const std::u16string& target, const std::string& page) override {
    ++calls;
    // When succeed is false the base writer is not reached, so the failure leaves no file behind.
    return succeed && IPageSaveAsHost::WriteWebPage(target, page);
  }
  // Answers the chosen result and writes no file, so even kWritten leaves nothing on disk.
  EPageWrite WriteToolFile(const std::u16string&, bool, bool) override {
    ++calls;
    return tool;
  }
  bool WriteVCards(const std::u16string&, bool) override {
    ++calls;
    return succeed;
  }
  bool succeed = true;
  bool drawable = true;
  EPageWrite tool = EPageWrite::kWritten;
  // Raised by the four overrides that draw or write, not by SavedPage or HasSaveSelection.
  int calls = 0;
};

TEST_F(PageExportTest, EveryFileThatIsNotWrittenIsSaidWithItsName) {
  const std::string folder = lvtest::FreshFolder("page-saveas-failures");
  CFakeHost host;
  // The save-as works on this very host object, so flags changed or reset later take effect
  // without making a new one. Web page and pictures have no flag in the list, yet they are saved
  // below.
  CPageSaveAs saveAs(host, kPageToolFile | kPageTemplate | kPageText | kPageVCards);
  const auto at = [&](const char* name) { return platform::FromUtf8(folder + name); };
  const struct {
    const char* what;
    std::function<void()> fail;  // makes the write fail
    std::function<void()> save;
    // The name the message must show, with the extension the save-as adds: the caller passes "p"
    // and the file is p.htm.
    const char* target;
  } cases[] = {
      {"web page", [&] { host.succeed = false; },
       [&] { saveAs.SaveWebPage(at("p").c_str(), presenters::satAll, presenters::scNone); }, "p.htm"},
      {"picture", [&] { host.drawable = false; }, [&] { saveAs.SavePngPicture(at("q").c_str(), presenters::satAll); },
       "q.png"},
      {"cards", [&] { host.succeed = false; }, [&] { saveAs.SaveVCardFile(at("c").c_str(), presenters::satAll); },
       "c.vcf"},
      {"tool file", [&] { host.tool = EPageWrite::kFailed; },
       [&] { saveAs.SaveToolFile(at("t").c_str(), presenters::satAll); }, "t.lvf"},
      {"text", [&] { fs::create_directory(folder + "x.txt"); },
       [&] { saveAs.SaveTextFile(at("x").c_str(), presenters::satAll); }, "x.txt"},
  };
  for (const auto& c : cases) {
    // Puts the flags back, so that a failure set by one case does not reach the next. The text
    // case needs no flag: a folder at x.txt blocks its file.
    host = CFakeHost();
    c.fail();
    std::u16string said;
    // Queues one answer and has the box's text stored in said. It must come before the save, and
    // an answer that no box used up stays pending, which the count below detects.
    lvtest::AnswerMessageBox(vcl::mrOk, &said);
    c.save();
    EXPECT_EQ(said, u"Error saving file:\n'" + groundwork::Isolated(at(c.target)) + u"'") << c.what;
    EXPECT_EQ(vcltest::PendingScripts(), 0) << c.what << " said nothing";
  }

  // A template the host could not write answers so; one the host has said itself, or had
  // nothing to write, is not said again.
  host = CFakeHost();
  host.tool = EPageWrite::kFailed;
  // One answer for the kFailed save alone; the kQuiet and kWritten saves that follow have none
  // queued, as they are to show no box. False comes back for both kFailed and kQuiet, so only the
  // box tells them apart.
  lvtest::AnswerMessageBox(vcl::mrOk);
  EXPECT_FALSE(saveAs.SaveAsTemplate(at("plan").c_str()));
  host.tool = EPageWrite::kQuiet;
  EXPECT_FALSE(saveAs.SaveAsTemplate(at("plan").c_str()));
  host.tool = EPageWrite::kWritten;
  EXPECT_TRUE(saveAs.SaveAsTemplate(at("plan").c_str()));

  // What was written is said by nothing.
  host = CFakeHost();
  saveAs.SavePngPicture(at("fine").c_str(), presenters::satAll);
  saveAs.SaveTextFile(at("fine").c_str(), presenters::satAll);
  EXPECT_TRUE(fs::exists(folder + "fine.png"));
  // FF FE is the byte order mark of little-endian UTF-16.
  EXPECT_EQ(lvtest::ReadAll(folder + "fine.txt").substr(0, 2), "\xFF\xFE");
}

TEST_F(PageExportTest, AFormatTheViewDoesNotOfferWritesNothing) {
  const std::string folder = lvtest::FreshFolder("page-saveas-offers");
  CFakeHost host;
  // No format flag at all, so each save below must stop at the offer.
  CPageSaveAs saveAs(host, 0);
  const std::u16string base = platform::FromUtf8(folder + "none");
  saveAs.SaveToolFile(base.c_str(), presenters::satAll);
  saveAs.SaveTemplateFile(base.c_str());
  saveAs.SaveVCardFile(base.c_str(), presenters::satAll);
  saveAs.SaveTextFile(base.c_str(), presenters::satAll);
  saveAs.SaveDataDefinitionsFile(base.c_str());
  // Zero calls show that the offer is checked before the host is asked to write, not after.
  EXPECT_EQ(host.calls, 0);
  // Also covers the text and the definitions, for which the fake host has no counting writer.
  EXPECT_EQ(EntriesIn(folder), 0u);
  void* callback = nullptr;
  // The tool save-as callback is answered even with no format offered; only the template callback
  // depends on its flag.
  EXPECT_TRUE(saveAs.Resolve(presenters::IID_IToolSaveAsCallback, &callback));
  EXPECT_FALSE(saveAs.Resolve(presenters::IID_ISaveAsTemplateCallback, &callback)) << "no template offered";
}

}  // namespace
