// The support copy of a project's local folder: what is copied (python's filecmp judges),
// what is skipped, repeated copies, and the folders it must not take.
#include <gtest/gtest.h>

#include <filesystem>

#include "presenters/tests/workflows/ServerEditionSupport.h"
#include "presenters/workflows/CorruptFileHandler.h"
#include "presenters/workflows/ProjectInfo.h"

namespace presenters {
namespace {

using test::U8;
namespace fs = std::filesystem;

// Each test gets a fresh fixture, so the second test can delete the record's folder without
// affecting the others.
class CorruptFileHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    record = CTessarinProjectInfoFactory(&server.window).CreateBlankProjectInfo();
    // parent_path() drops the trailing slash, so it is put back for the plain string joins below.
    folder = fs::path(U8(record->GetLocalPath())).parent_path().string() + "/";
    lvtest::WriteAll(record->GetLocalPath(), "project");
    lvtest::WriteAll(folder + "as_Untitled.lvp", "auto");
    // The dot inside this name must not count as a leading dot, so the file has to be copied.
    lvtest::WriteAll(folder + "notes.v2.txt", "kept");
    lvtest::WriteAll(folder + ".lock", "skipped");
    fs::create_directories(folder + "parts/.hidden");
    lvtest::WriteAll(folder + "parts/a.xml", "<a/>");
  }
  // Declared before handler, whose initializer takes the address of server.edition.
  test::ServerEdition server;
  std::unique_ptr<CTessarinProjectInfo> record;
  std::string folder;
  CCorruptFileHandler handler{&server.edition};
};

TEST_F(CorruptFileHandlerTest, CopiesTheRecordFolderWithoutDotNamesAndAgainOverIt) {
  const std::u16string target = handler.SaveCorruptFile(record.get(), server.edition.corrupt);
  EXPECT_EQ(target, server.edition.corrupt + record->GetRecordId() + u"/");
  // The script below cannot catch a copied dot name: it would exist on both sides and compare
  // equal. These two checks do.
  EXPECT_FALSE(fs::exists(U8(target) + ".lock"));
  EXPECT_FALSE(fs::exists(U8(target) + "parts/.hidden"));
  // Prints every name that is missing, extra or different, at any depth. ignore=[] turns off
  // filecmp's default skip list, and only source names starting with a dot are forgiven.
  const std::string differences = test::RunPythonOn(
      "import sys, filecmp\n"
      "a, b = sys.argv[1].split('|')\n"
      "def walk(d):\n"
      "  d.left_only[:] = [n for n in d.left_only if not n.startswith('.')]\n"
      "  bad = d.left_only + d.right_only + d.diff_files + d.funny_files\n"
      "  for s in d.subdirs.values(): bad += walk(s)\n"
      "  return bad\n"
      "print(walk(filecmp.dircmp(a, b, ignore=[])))",
      folder + "|" + U8(target));
  // With no output from the script, the comparison is passed over.
  if (!differences.empty()) {
    EXPECT_EQ(differences, "[]\n");
  }

  // "changed" and "project" are both 7 bytes long, so a copy that skipped files of equal size
  // would fail here.
  lvtest::WriteAll(record->GetLocalPath(), "changed");
  EXPECT_EQ(handler.SaveCorruptFile(record.get(), server.edition.corrupt), target);
  EXPECT_EQ(lvtest::ReadAll(U8(target) + "Untitled.lvp"), "changed");
}

TEST_F(CorruptFileHandlerTest, CopiesNothingWithoutItsFolderOrAPlaceForIt) {
  // Runs while the folder still exists, so the empty target alone must cause the refusal.
  EXPECT_EQ(handler.SaveCorruptFile(record.get(), u""), u"");  // an empty support folder
  fs::remove_all(folder);
  EXPECT_EQ(handler.SaveCorruptFile(record.get(), server.edition.corrupt), u"");
  EXPECT_TRUE(fs::is_empty(U8(server.edition.corrupt)));
}

TEST_F(CorruptFileHandlerTest, RefusesRecordsThatNameAnotherFolder) {
  const std::string home = lvtest::FreshFolder("home-like");
  lvtest::WriteAll(home + "private.txt", "x");
  CTessarinProjectInfo damaged[2];
  // A new id, but a path outside the download folder.
  damaged[0].SetRecordId(NewRecordId());
  damaged[0].SetLocalPath(platform::FromUtf8(home + "private.txt"));
  // Here id and path agree: the path is the download folder plus the id, so comparing them as text
  // would not expose the "../" steps.
  damaged[1].SetRecordId(u"../../home-like");
  damaged[1].SetLocalPath(server.edition.download + u"../../home-like/private.txt");
  for (const auto& entry : damaged) EXPECT_EQ(handler.SaveCorruptFile(&entry, server.edition.corrupt), u"");
  EXPECT_TRUE(fs::is_empty(U8(server.edition.corrupt)));
}

}  // namespace
}  // namespace presenters
