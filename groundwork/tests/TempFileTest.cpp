/*
 * Checks temporary file names, and the object that deletes its file, against the folder
 * GetTempFileDir returns. That path ends in a slash, so names are appended to it or cut off it
 * without a separator. BuildTempFileName hands out a name and creates no file, while CTempFile
 * removes its file on destruction, so the tests use inner blocks and look at the disk afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "groundwork/FileUtil.h"
#include "groundwork/StringUtil.h"
#include "testkit/TestFiles.h"

using namespace groundwork;
namespace fs = std::filesystem;

namespace {

std::string N(const std::u16string& text) { return ToUtf8(text); }

}  // namespace

TEST(TempFiles, PrivateFolder) {
  const std::u16string folder = GetTempFileDir();
  EXPECT_EQ(N(folder), std::string(std::getenv("XDG_RUNTIME_DIR")) + "/lumivane/");
  struct stat info;
  ASSERT_EQ(::stat(N(folder).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(TempFiles, BuildTempFileName) {
  const std::u16string folder = GetTempFileDir();
  std::set<std::u16string> names;
  for (int i = 0; i < 20; ++i) {
    const std::u16string path = BuildTempFileName(u"");
    ASSERT_TRUE(path.starts_with(folder)) << N(path);
    const std::u16string name = path.substr(folder.size());
    EXPECT_TRUE(name.starts_with(u"LV") && name.ends_with(u".tmp")) << N(name);
    // "LV" and ".tmp" take six of the ten characters, which leaves at most four between them.
    EXPECT_LE(name.size(), 10u);
    EXPECT_FALSE(fs::exists(N(path)));
    names.insert(path);
  }
  EXPECT_EQ(names.size(), 20u) << "successive names differ";

  const std::string work = lvtest::Scratch("tempwork");
  fs::create_directories(work);
  const std::u16string inWork = BuildTempFileName(FromUtf8(work));
  EXPECT_TRUE(inWork.starts_with(FromUtf8(work + "/LV"))) << N(inWork);

  const std::string missing = lvtest::Scratch("temp-missing");
  // A folder that does not exist yields just the folder and a slash, with no file name after it.
  EXPECT_EQ(BuildTempFileName(FromUtf8(missing)), FromUtf8(missing + "/"));
}

TEST(TempFiles, TempFileOwnsItsPath) {
  const std::u16string folder = GetTempFileDir();
  std::string path;
  {
    CTempFile temp;
    const std::u16string& file = temp.GetFile();
    ASSERT_EQ(file.size(), folder.size() + 36) << N(file);
    EXPECT_TRUE(file.starts_with(folder));
    EXPECT_EQ(file.find_first_of(u"{}."), std::u16string::npos);
    path = N(file);
    lvtest::WriteAll(path, "scratch");
    SetFileReadOnly(file);
  }
  EXPECT_FALSE(fs::exists(path)) << "a read-only file is deleted too";

  { CTempFile neverCreated; }

  {
    CTempFile named(u"My Project.lvd");
    EXPECT_EQ(named.GetFile(), folder + u"My Project.lvd");
  }
  {
    // A refused name leaves the folder itself, which the destructor never removes.
    CTempFile refused(u"bad/name");
    EXPECT_EQ(refused.GetFile(), folder);
    // Emptied while the object is still alive: a plain remove fails on a folder with entries but
    // deletes an empty one, so a destructor that tried it would now fail the check below.
    for (const auto& entry : fs::directory_iterator(N(folder))) fs::remove_all(entry.path());
  }
  EXPECT_TRUE(fs::is_directory(N(folder)));
}
