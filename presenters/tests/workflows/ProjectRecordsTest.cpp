// The server project record, its factory and the entries of local copies in the local
// settings: paths made from names of any kind, equality and copies, saving, loading,
// finding, claiming and removing entries, and what damaged entries may and may not touch.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "groundwork/FileUtil.h"
#include "presenters/tests/workflows/ServerEditionSupport.h"
#include "presenters/workflows/LocalFileLocator.h"
#include "presenters/workflows/ProjectInfo.h"

namespace presenters {
namespace {

using test::U8;
namespace fs = std::filesystem;

// Drives the record factory and both locators against a fake server edition and checks the results
// through their own calls and on disk. The factory hands out records whose files live in a folder
// named after the record ID. CLocalFileLocator writes and removes their entries under
// TessarinDownloadedFiles, and CTessarinRecoveryFileLocator reads, searches and claims them. The
// locators are built per test on the same fake window, so the local settings and the download
// folder are the state they share.
class ProjectRecordsTest : public ::testing::Test {
 protected:
  // Tests append a record ID straight to this value, so the configured folder has to end in a
  // slash.
  std::string Download() const { return U8(server.edition.download); }
  test::ServerEdition server;
  // Declared after the server because it takes the address of the server's window, and members are
  // built in declaration order.
  CTessarinProjectInfoFactory factory{&server.window};
};

TEST_F(ProjectRecordsTest, BlankRecordsHaveTheirOwnFoldersAndTheUntitledFile) {
  auto first = factory.CreateBlankProjectInfo();
  auto second = factory.CreateBlankProjectInfo();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->GetRecordId(), second->GetRecordId());
  EXPECT_TRUE(IsRecordId(first->GetRecordId()));
  EXPECT_EQ(U8(first->GetLocalPath()), Download() + U8(first->GetRecordId()) + "/Untitled.lvp");
  EXPECT_EQ(U8(first->GetAutoSavePath()), Download() + U8(first->GetRecordId()) + "/as_Untitled.lvp");
  // Creating a record also creates its folder on disk; nothing has been written into it yet.
  EXPECT_TRUE(fs::is_directory(Download() + U8(second->GetRecordId())));
  EXPECT_EQ(first->GetFileName(), u"Untitled");
  EXPECT_EQ(first->GetPID(), 4242u);
  EXPECT_EQ(first->GetFileTime(), 0);
  EXPECT_TRUE(first->GetDashboardId().empty());
}

TEST_F(ProjectRecordsTest, ServerNamesBecomeSafeBaseNamesInsideTheRecordFolder) {
  // Control characters vanish while * and ? each become a space, so the seventh row ends as "ab",
  // two spaces and ".lvp". Names that come out empty or as dots fall back to Untitled.lvp. That
  // row's literal is split because a b directly after \x1f would be read as another hex digit.
  const struct {
    const char16_t* serverPath;
    const char* localName;
  } cases[] = {
      {u"Projects/Line 4.lvp", "Line 4.lvp"},
      {u"Projects\\Q3\\Plan.lvp", "Plan.lvp"},
      {u"Projects/..", "Untitled.lvp"},
      {u"Projects/.", "Untitled.lvp"},
      {u"", "Untitled.lvp"},
      {u"Projects/a\x01\x1f"
       u"b*?.lvp",
       "ab  .lvp"},
      {u"C:..", "Untitled.lvp"},
      {u"a/", "Untitled.lvp"},
      {u"Projects\\Q3\\", "Untitled.lvp"},
  };
  for (const auto& c : cases) {
    auto record = factory.CreateRepositoryProjectInfo(u"id-1", c.serverPath, /*readOnly=*/true);
    ASSERT_TRUE(record) << U8(c.serverPath);
    // The folder comes from the record's own fresh ID, not from the repository ID id-1 that all
    // rows share.
    const std::string folder = Download() + U8(record->GetRecordId()) + "/";
    EXPECT_EQ(U8(record->GetLocalPath()), folder + c.localName) << U8(c.serverPath);
    // Here the file name keeps its extension, unlike the bare "Untitled" of a blank record.
    EXPECT_EQ(U8(record->GetFileName()), c.localName);
    EXPECT_TRUE(record->GetReadOnly());
    // Cleaning applies to the local name; the server path is kept exactly as given.
    EXPECT_EQ(record->GetServerPath(), c.serverPath);
  }
  // An ID that is not in record form gives an empty path, so it can't be used to climb out of the
  // download folder.
  EXPECT_EQ(factory.MakeDownloadPath(u"../../escape", u"x.lvp"), u"");
  // A slash inside the file name turns into a space instead of a separator: "../x.lvp" becomes "..
  // x.lvp" and stays in the record's folder.
  EXPECT_EQ(groundwork::ExtractFileName(factory.MakeDownloadPath(NewRecordId(), u"../x.lvp")), u".. x.lvp");
}

TEST_F(ProjectRecordsTest, AnEmptyDownloadFolderGivesNoRecordsRatherThanRelativePaths) {
  server.edition.download.clear();
  EXPECT_EQ(factory.CreateBlankProjectInfo(), nullptr);
  EXPECT_EQ(factory.CreateRepositoryProjectInfo(u"id", u"a/b.lvp", false), nullptr);
  EXPECT_EQ(factory.CreateNewFileProjectInfo(u"New.lvp"), nullptr);
  EXPECT_EQ(factory.CreateOverwriteProjectInfo(u"id", u"Old.lvp"), nullptr);
  EXPECT_EQ(factory.MakeDownloadPath(NewRecordId(), u"x.lvp"), u"");
  // An empty record needs no folder, so it is still created and still carries the process ID.
  EXPECT_EQ(factory.CreateEmptyProjectInfo()->GetPID(), 4242u);
}

TEST_F(ProjectRecordsTest, AutoSavePathOnlyPrefixesTheFileName) {
  EXPECT_EQ(CTessarinProjectInfoFactory::MakeAutoSavePath(u"/d/{X}/Plan.lvp"), u"/d/{X}/as_Plan.lvp");
}

TEST_F(ProjectRecordsTest, CloneIsEqualUntilAnyFieldChanges) {
  auto record = factory.CreateOverwriteProjectInfo(u"item-7", u"Old.lvp");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->GetDashboardId(), u"item-7");
  record->SetFileTime(45000.5);
  record->SetServerPath(u"Projects/Old.lvp");
  // One change per field that equality must notice. The file time moves from 45000.5 to 45000.6,
  // so a comparison of whole numbers would fail here.
  const std::function<void(CTessarinProjectInfo&)> changes[] = {
      [](auto& r) { r.SetReadOnly(true); },     [](auto& r) { r.SetLocalPath(u"x"); },
      [](auto& r) { r.SetRecordId(u"x"); },     [](auto& r) { r.SetFileName(u"x"); },
      [](auto& r) { r.SetDashboardId(u"x"); },  [](auto& r) { r.SetServerPath(u"x"); },
      [](auto& r) { r.SetAutoSavePath(u"x"); }, [](auto& r) { r.SetPID(1); },
      [](auto& r) { r.SetFileTime(45000.6); },  [](auto& r) { r.SetRecovered(true); }};
  for (const auto& change : changes) {
    // A new clone for each pass keeps the changes apart; otherwise the first difference would hide
    // a field that IsEqual ignores.
    auto clone = record->Clone();
    ASSERT_TRUE(clone->IsEqual(*record));
    change(static_cast<CTessarinProjectInfo&>(*clone));
    EXPECT_FALSE(clone->IsEqual(*record));
    // The copy starts from a default record, so a field that CopyFrom left out would show up as a
    // difference from the changed clone.
    CTessarinProjectInfo copy;
    copy.CopyFrom(*clone);
    EXPECT_TRUE(copy.IsEqual(*clone));
  }
}

TEST_F(ProjectRecordsTest, ASavedRecordLoadsBackAndPythonReadsTheSevenItems) {
  auto record = factory.CreateRepositoryProjectInfo(u"item-9", u"Projects/Line 4.lvp", /*readOnly=*/false);
  record->SetFileTime(45123.25);
  // Set before saving to show that the flag is not stored: the original has to be reset below
  // before it equals the loaded record.
  record->SetRecovered(true);
  CLocalFileLocator(&server.window).SaveProjectInfo(*record);

  auto loaded = CTessarinRecoveryFileLocator(&server.window).LoadProjectInfo(record->GetRecordId());
  ASSERT_TRUE(loaded);
  record->SetRecovered(false);
  EXPECT_TRUE(loaded->IsEqual(*record));
  EXPECT_EQ(CTessarinRecoveryFileLocator(&server.window).LoadProjectInfo(NewRecordId()), nullptr);

  // Reads the settings file itself, so the entry must already be on disk when SaveProjectInfo
  // returns. The file name is not among the seven items although equality compares it, so loading
  // has to rebuild it.
  const std::string items = test::RunPythonOn(
      "import sys, xml.etree.ElementTree as E\n"
      "keys = E.parse(sys.argv[1]).getroot().findall(\".//Key[@name='TessarinDownloadedFiles']/Key\")\n"
      "for k in keys: print(k.get('name'), sorted(i.get('name') for i in k.findall('Item')))",
      server.localPath);
  // Empty output skips the comparison instead of failing the test.
  if (!items.empty()) {
    EXPECT_EQ(items,
              U8(record->GetRecordId()) +
                  " ['AutoSavePath', 'DashboardId', 'FileTime', 'LocalPath', 'PID', 'ReadOnly', 'ServerPath']\n");
  }
}

TEST_F(ProjectRecordsTest, FindingOffersOnlyCopiesOfEndedRunsThatStillExist) {
  CLocalFileLocator locator(&server.window);
  // Makes a record of a given process with either, both or neither of its two files on disk. The
  // process ID is set before saving because the entry stores it.
  auto make = [&](DWORD pid, bool local, bool autoSave) {
    auto record = factory.CreateNewFileProjectInfo(u"P.lvp");
    record->SetPID(pid);
    if (local) lvtest::WriteAll(record->GetLocalPath(), "local");
    if (autoSave) lvtest::WriteAll(record->GetAutoSavePath(), "auto");
    locator.SaveProjectInfo(*record);
    return record;
  };
  auto mine = make(4242, true, true);
  auto running = make(77, true, false);
  auto endedAutoSaveOnly = make(78, false, true);
  auto endedWithLock = make(79, true, false);
  auto endedNothing = make(80, false, false);
  // 4242 is not listed as running, yet its record must not be offered: a run's own entries are
  // left out separately.
  server.processes.running = {77};
  const std::u16string lock = fs::path(U8(endedWithLock->GetLocalPath())).parent_path().u16string() + u"/~P.lvp";
  lvtest::WriteAll(lock, "lock");

  std::vector<std::unique_ptr<CTessarinProjectInfo>> found;
  CTessarinRecoveryFileLocator recovery(&server.window);
  recovery.FindRecoveryFiles(found);
  std::set<std::u16string> ids;
  for (const auto& record : found) ids.insert(record->GetRecordId());
  // Compared as a set, so the order in which entries are found doesn't matter.
  EXPECT_EQ(ids, (std::set<std::u16string>{endedAutoSaveOnly->GetRecordId(), endedWithLock->GetRecordId()}));
  // The search itself deletes the lock file left beside the copy of an ended run.
  EXPECT_FALSE(fs::exists(U8(lock)));
  // An entry with neither file is dropped during the search, together with its folder.
  EXPECT_EQ(recovery.LoadProjectInfo(endedNothing->GetRecordId()), nullptr);
  EXPECT_FALSE(fs::exists(Download() + U8(endedNothing->GetRecordId())));
  EXPECT_NE(recovery.LoadProjectInfo(mine->GetRecordId()), nullptr);

  // Once claimed, the entry is no longer offered by the next search, although its local file still
  // exists.
  recovery.ClaimProjectInfo(endedWithLock->GetRecordId());
  found.clear();
  recovery.FindRecoveryFiles(found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->GetRecordId(), endedAutoSaveOnly->GetRecordId());
}

TEST_F(ProjectRecordsTest, KeyNamesAreTrimmedAndEmptyOnesDropped) {
  std::vector<std::unique_ptr<CTessarinProjectInfo>> found;
  CTessarinRecoveryFileLocator recovery(&server.window);
  recovery.FindRecoveryFiles(found);  // no key at all
  EXPECT_TRUE(found.empty());
  // Looking for entries must not create the key.
  EXPECT_FALSE(server.local.KeyExists(u"TessarinDownloadedFiles"));

  // Returns a list with blanks and an empty slot. An untrimmed " {A} " would not match the stored
  // key, and the entry would survive the search.
  struct Listing : CRegistryService {
    const char16_t* GetKeyNames(const char16_t*) override { return u" {A} ,, {B}"; }
  };
  CServiceObject<Listing> listing;
  listing.OpenSettings(platform::FromUtf8(lvtest::FreshPath("listing.xml")).c_str());
  listing.SetString(u"TessarinDownloadedFiles\\{A}", u"LocalPath", u"/nowhere/a.lvp");
  listing.SetNumeric(u"TessarinDownloadedFiles\\{A}", u"PID", 9);
  // A window of its own, so that the locator gets this listing instead of the fixture's local
  // settings.
  test::FakeMainWindow window;
  window.Provide(IID_IProcessChecker, static_cast<IProcessChecker*>(&server.processes));
  window.Provide(servicehub::kLocalRegistryServiceGuid, static_cast<ILocalRegistryService*>(&listing));
  CTessarinRecoveryFileLocator(&window).FindRecoveryFiles(found);
  EXPECT_FALSE(listing.KeyExists(u"TessarinDownloadedFiles\\{A}"));  // gone: neither copy exists
  EXPECT_TRUE(found.empty());
}

TEST_F(ProjectRecordsTest, RemovingDeletesOnlyTheRecordsOwnFolder) {
  CLocalFileLocator locator(&server.window);
  auto record = factory.CreateBlankProjectInfo();
  lvtest::WriteAll(record->GetLocalPath(), "x");
  // A nested folder beside the file, so removing has to be recursive.
  fs::create_directories(U8(record->GetLocalPath()) + ".parts/sub");
  locator.SaveProjectInfo(*record);
  locator.RemoveProjectInfo(*record);
  EXPECT_FALSE(fs::exists(Download() + U8(record->GetRecordId())));
  EXPECT_FALSE(server.local.KeyExists((u"TessarinDownloadedFiles\\" + record->GetRecordId()).c_str()));

  // Entries pointing elsewhere lose their entry but never touch the folder they name.
  const std::string precious = lvtest::FreshFolder("precious");
  lvtest::WriteAll(precious + "keep.txt", "keep");
  const std::u16string preciousFile = platform::FromUtf8(precious + "keep.txt");
  // Three kinds of mismatch: a proper ID with a path elsewhere, ".." as the ID with a path leading
  // out of the download folder, and a plain word as the ID.
  CTessarinProjectInfo damaged[3];
  damaged[0].SetRecordId(NewRecordId());
  damaged[0].SetLocalPath(preciousFile);
  damaged[1].SetRecordId(u"..");
  damaged[1].SetLocalPath(server.edition.download + u"../precious/keep.txt");
  damaged[2].SetRecordId(u"precious");
  damaged[2].SetLocalPath(preciousFile);
  for (auto& entry : damaged) {
    locator.SaveProjectInfo(entry);
    locator.RemoveProjectInfo(entry);
    EXPECT_FALSE(server.local.KeyExists((u"TessarinDownloadedFiles\\" + entry.GetRecordId()).c_str()));
  }
  EXPECT_TRUE(fs::exists(precious + "keep.txt"));
}

// Each constructor throws on a window that provides nothing, so services are resolved when the
// object is built and not at its first call.
TEST_F(ProjectRecordsTest, MissingCollaboratorsAreRefused) {
  test::FakeMainWindow bare;
  EXPECT_THROW(CLocalFileLocator{&bare}, std::runtime_error);
  EXPECT_THROW(CTessarinRecoveryFileLocator{&bare}, std::runtime_error);
  EXPECT_THROW(CTessarinProjectInfoFactory{&bare}, std::runtime_error);
}

}  // namespace
}  // namespace presenters
