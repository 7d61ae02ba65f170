/*
 * Checks path splitting, folder and file operations, file times, name clean-up and file reading
 * against real files in scratch folders. The path and name tests are tables of input and expected
 * text, with no disk access apart from one network-path check. The others build a small tree, call
 * the function and inspect the result through the standard library, so a fault in one function
 * isn't hidden by another. Paths go in as UTF-16 and may use either kind of slash.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "groundwork/FileUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/DateTime.h"
#include "testkit/TestFiles.h"

using namespace groundwork;
namespace fs = std::filesystem;

namespace {

std::u16string W(const std::string& text) { return FromUtf8(text); }

DATE Date(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
  // The zero after the month is the day of the week, which SYSTEMTIME keeps before the day of the
  // month.
  const SYSTEMTIME time{year, month, 0, day, hour, minute, second, 0};
  DATE date = 0;
  EXPECT_TRUE(platform::SystemTimeToVariantTime(&time, &date));
  return date;
}

}  // namespace

TEST(FilePaths, Extension) {
  struct Case {
    const char16_t* path;
    const char16_t* ext;
    // clang-format off
  } cases[] = {{u"C:\\a.b\\file", u""},         {u"archive.tar.gz", u".gz"},  {u"my file.x y", u""},
               {u".profile", u".profile"},     {u"Report.HTM", u".HTM"},     {u"/home/u/dir.d/file", u""},
               {u"dir.d/file.txt", u".txt"},   {u"name.", u"."},             {u"", u""}};
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(ExtractFileExt(c.path), c.ext) << lvtest::Utf8(c.path);
}

TEST(FilePaths, NameAndFolder) {
  struct Case {
    const char16_t* path;
    const char16_t* name;
    const char16_t* folder;
    // clang-format off
  } cases[] = {{u"C:\\dir\\a.txt", u"a.txt", u"C:\\dir\\"}, {u"C:\\dir\\", u"dir\\", u"C:\\"},
               {u"C:\\", u"C:\\", u""},                    {u"a.txt", u"a.txt", u""},
               {u"/home/u/f.txt", u"f.txt", u"/home/u/"},   {u"/home/u/", u"u/", u"/home/"},
               {u"C:a.txt", u"a.txt", u"C:"},              {u"dir//x", u"x", u"dir//"}};
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractFileName(c.path), c.name) << lvtest::Utf8(c.path);
    EXPECT_EQ(ExtractFilePath(c.path), c.folder) << lvtest::Utf8(c.path);
  }
}

TEST(FilePaths, DriveAndNetwork) {
  struct Case {
    const char16_t* path;
    const char16_t* drive;
  } cases[] = {{u"c:", u"c"},
               {u"D:\\x", u"D"},
               {u"\\\\srv\\share\\dir\\f", u"\\\\srv\\share"},
               {u"\\\\srv\\share", u"\\\\srv\\share"},
               {u"\\\\srv", u"\\\\srv"},
               {u"dir\\file", u""},
               {u"/home/u", u""}};
  // A drive letter comes back without its colon and in the case given; a network path yields
  // server and share without a slash at the end.
  for (const Case& c : cases) EXPECT_EQ(ExtractFileDrive(c.path), c.drive) << lvtest::Utf8(c.path);

  EXPECT_TRUE(IsNetworkPath(u"\\\\srv\\share\\f"));
  EXPECT_FALSE(IsNetworkPath(u"relative\\f"));
  EXPECT_FALSE(IsNetworkPath(u"C:\\f"));
  // The file doesn't exist yet, and the question must still be answered.
  EXPECT_FALSE(IsNetworkPath(W(lvtest::Scratch("not/there/yet.txt"))));
}

TEST(FileSystem, ExistenceAndFolders) {
  const std::string root = lvtest::FreshFolder("folders");
  const std::string file = root + "f.txt";
  lvtest::WriteAll(file, "x");
  EXPECT_TRUE(FileExists(W(file)));
  EXPECT_FALSE(DirectoryExists(W(file)));
  EXPECT_FALSE(FileExists(W(root)));
  EXPECT_TRUE(DirectoryExists(W(root)));
  EXPECT_FALSE(FileExists(W(root + "missing")));

  EXPECT_TRUE(CreateFolder(W(root + "a/b/c")));
  // Backslashes name the same folder, and a folder that already exists counts as success.
  EXPECT_TRUE(CreateFolder(W(root + "a\\b\\c")));
  EXPECT_TRUE(DirectoryExists(W(root + "a/b/c/")));
  // A relative path is refused, and so is a path already taken by a file.
  EXPECT_FALSE(CreateFolder(u"relative/folder"));
  EXPECT_FALSE(CreateFolder(W(file)));

  // A missing folder isn't reported as empty, so true also means that the folder exists.
  EXPECT_FALSE(IsFolderEmpty(W(root + "missing")));
  EXPECT_FALSE(IsFolderEmpty(W(root + "a/b")));  // holds only an empty folder
  EXPECT_TRUE(IsFolderEmpty(W(root + "a/b/c")));
  // DeleteFolder removes empty folders only: b still holds c and stays, then c goes.
  EXPECT_FALSE(DeleteFolder(W(root + "a/b")));
  EXPECT_TRUE(DeleteFolder(W(root + "a/b/c")));
  EXPECT_FALSE(DirectoryExists(W(root + "a/b/c")));
}

TEST(FileSystem, SpecialFolders) {
  // The test run must set XDG_CONFIG_HOME, without a slash at the end: getenv returns null for an
  // unset variable, from which no std::string can be built.
  const std::string config = std::string(std::getenv("XDG_CONFIG_HOME")) + "/";
  EXPECT_EQ(GetSpecialFolder(26), W(config));
  for (int id : {26, 28, 32}) {
    const std::u16string folder = GetSpecialFolder(id);
    ASSERT_FALSE(folder.empty()) << id;
    EXPECT_EQ(folder.back(), u'/');
    EXPECT_TRUE(DirectoryExists(folder));
  }
  // An id without a folder gives an empty text instead of an error.
  EXPECT_EQ(GetSpecialFolder(5), u"");
}

TEST(FileSystem, TimesToTheSecond) {
  const std::string root = lvtest::FreshFolder("times");
  // Zero stands for no time, for a folder as well as for a missing file.
  EXPECT_EQ(FileGetTime(W(root)), 0);
  EXPECT_EQ(FileGetTime(W(root + "missing")), 0);
  const std::string file = root + "t.txt";
  lvtest::WriteAll(file, "x");
  // Winter and summer dates are both used, so a wrong daylight-saving offset would show in zones
  // that have one. The tolerance of 1e-9 days is under a tenth of a millisecond.
  for (DATE date : {Date(2024, 1, 15, 8, 30, 5), Date(2024, 7, 15, 23, 59, 59), Date(1999, 12, 31, 0, 0, 1)}) {
    FileSetTime(W(file), date);
    EXPECT_NEAR(FileGetTime(W(file)), date, 1e-9);
  }
  // Fractions of a second are rounded.
  FileSetTime(W(file), Date(2024, 1, 15, 8, 30, 5) + 0.6 / 86400);
  // Second 5 plus 0.6 is 5.6, which is stored as 6.
  EXPECT_NEAR(FileGetTime(W(file)), Date(2024, 1, 15, 8, 30, 6), 1e-9);
  // The local time of the file is the one the system shows for it.
  SYSTEMTIME shown;
  ASSERT_TRUE(platform::VariantTimeToSystemTime(FileGetTime(W(file)), &shown));
  struct stat info;
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  struct tm local;
  localtime_r(&info.st_mtim.tv_sec, &local);
  EXPECT_EQ(shown.wHour, local.tm_hour);
  EXPECT_EQ(shown.wDay, local.tm_mday);

  const std::string readOnly = root + "ro.txt";
  lvtest::WriteAll(readOnly, "x");
  const double before = FileGetTime(W(readOnly));
  SetFileReadOnly(W(readOnly));
  // Root may write despite the mode bits, so the check would fail for that user.
  if (::geteuid() != 0) {
    FileSetTime(W(readOnly), Date(2001, 1, 1, 0, 0, 0));
    EXPECT_EQ(FileGetTime(W(readOnly)), before) << "a file that cannot be opened for writing keeps its time";
  }
}

TEST(FileSystem, CopyFolderSkipsDotNamesAndOverwrites) {
  const std::string source = lvtest::FreshFolder("copy-src");
  const std::string target = lvtest::Scratch("copy-dst/");
  // The target must be absent here, so that CopyFolder is seen to create it.
  fs::remove_all(target);
  lvtest::WriteAll(source + "a.txt", "new");
  lvtest::WriteAll(source + ".hidden", "h");
  fs::create_directories(source + ".svn");
  lvtest::WriteAll(source + ".svn/entries", "e");
  fs::create_directories(source + "sub/deeper");
  lvtest::WriteAll(source + "sub/deeper/b.txt", "b");
  // Following this link would copy the source into itself without end, so it has to arrive as a
  // link.
  fs::create_directory_symlink(source, source + "loop");  // a link back to the source
  FileSetTime(W(source + "a.txt"), Date(2020, 5, 5, 5, 5, 5));

  // The result is an error code, with 0 for success.
  EXPECT_EQ(CopyFolder(W(source), W(target)), 0u);
  EXPECT_EQ(lvtest::ReadAll(target + "a.txt"), "new");
  EXPECT_NEAR(FileGetTime(W(target + "a.txt")), Date(2020, 5, 5, 5, 5, 5), 1e-9);
  EXPECT_EQ(lvtest::ReadAll(target + "sub/deeper/b.txt"), "b");
  EXPECT_FALSE(fs::exists(target + ".hidden"));
  EXPECT_FALSE(fs::exists(target + ".svn"));
  EXPECT_TRUE(fs::is_symlink(target + "loop"));

  // The second copy goes into an existing target: files of the same name are overwritten, and
  // files the source lacks are left alone. The link already there must not make it fail.
  lvtest::WriteAll(target + "a.txt", "old");
  lvtest::WriteAll(target + "kept.txt", "k");
  EXPECT_EQ(CopyFolder(W(source), W(target)), 0u);
  EXPECT_EQ(lvtest::ReadAll(target + "a.txt"), "new");
  EXPECT_EQ(lvtest::ReadAll(target + "kept.txt"), "k");

  // A missing source is a failure, and nothing is created.
  const std::string nowhere = lvtest::Scratch("copy-nowhere/");
  EXPECT_NE(CopyFolder(W(lvtest::Scratch("copy-missing/")), W(nowhere)), 0u);
  EXPECT_FALSE(fs::exists(nowhere));
  // CopyFolder creates the target itself but not its missing parents.
  EXPECT_NE(CopyFolder(W(source), W(lvtest::Scratch("no/such/parent/"))), 0u);
}

TEST(FileSystem, CopyFolderContentsCopiesFilesOnly) {
  const std::string source = lvtest::FreshFolder("contents-src");
  const std::string target = lvtest::FreshFolder("contents-dst");
  lvtest::WriteAll(source + "a.txt", "a");
  lvtest::WriteAll(source + ".dot", "d");
  fs::create_directories(source + "sub");
  lvtest::WriteAll(source + "sub/x.txt", "x");
  // Cuts the last character, so the folder passed in must end in its slash.
  const auto noSlash = [](const std::string& folder) { return W(folder.substr(0, folder.size() - 1)); };
  // Unlike CopyFolder, this one takes dot files along and leaves out subfolders, and skipping them
  // still counts as success. Both folders must exist beforehand.
  EXPECT_TRUE(CopyFolderContents(noSlash(source), noSlash(target)));
  EXPECT_EQ(lvtest::ReadAll(target + "a.txt"), "a");
  EXPECT_EQ(lvtest::ReadAll(target + ".dot"), "d");
  EXPECT_FALSE(fs::exists(target + "sub"));
  EXPECT_FALSE(CopyFolderContents(noSlash(source), W(lvtest::Scratch("contents-missing"))));
  EXPECT_FALSE(CopyFolderContents(W(lvtest::Scratch("contents-none")), noSlash(target)));
}

TEST(FileSystem, EmptyAndDeleteFolderReportsWhetherTheFolderWent) {
  const std::string plain = lvtest::FreshFolder("empty-plain");
  lvtest::WriteAll(plain + "a.txt", "a");
  lvtest::WriteAll(plain + "ro.txt", "r");
  // A read-only file must not keep the folder from being deleted.
  SetFileReadOnly(W(plain + "ro.txt"));
  EXPECT_TRUE(EmptyAndDeleteFolder(W(plain.substr(0, plain.size() - 1))));
  EXPECT_FALSE(fs::exists(plain));

  const std::string nested = lvtest::FreshFolder("empty-nested");
  lvtest::WriteAll(nested + "a.txt", "a");
  fs::create_directories(nested + "sub");
  lvtest::WriteAll(nested + "sub/keep.txt", "k");
  // False doesn't mean that nothing happened: the files directly in the folder are already gone,
  // and only the subfolder with its content kept it in place.
  EXPECT_FALSE(EmptyAndDeleteFolder(W(nested.substr(0, nested.size() - 1))));
  EXPECT_FALSE(fs::exists(nested + "a.txt"));
  EXPECT_TRUE(fs::exists(nested + "sub/keep.txt"));

  EXPECT_FALSE(EmptyAndDeleteFolder(W(lvtest::Scratch("empty-missing"))));
}

TEST(FileNames, ReplaceInvalidCharacters) {
  struct Case {
    const char16_t* name;
    const char16_t* replacement;
    const char16_t* expected;
  } cases[] = {{u"a/b:c", u"_", u"a_b_c"},
               {u" x?", u" ", u"x"},
               {u"<*>|\\\"", u"-", u"------"},
               {u"Plan: Q1/Q2 ", u" ", u"Plan  Q1 Q2"}};
  for (const Case& c : cases) {
    std::u16string name = c.name;
    // Each invalid character is replaced by itself, then blanks at the ends are trimmed: " x?"
    // becomes " x " and then "x". Blanks inside stay, so "Plan: Q1" gets two in a row.
    ReplaceInvalidFileCharacters(name, c.replacement);
    EXPECT_EQ(name, c.expected) << lvtest::Utf8(c.name);
  }
}

TEST(FileNames, VerifyExt) {
  struct Case {
    const char16_t* name;
    const char16_t* list;
    const char16_t* expected;
    // clang-format off
  } cases[] = {{u"Report.HTM", u".htm,.html", u"Report.HTM"},  {u"Report", u".htm,.html", u"Report.htm"},
               {u"Report.txt", u".htm,.html", u"Report.txt.htm"}, {u"\"Report\"", u".htm,.html", u"\"Report\""},
               {u"", u".htm", u""},                           {u"card.VCF", u".vcf", u"card.VCF"},
               {u"dir.mht/page", u".mht", u"dir.mht/page.mht"}, {u"Report", u"", u"Report"}};
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(VerifyExt(c.name, c.list), c.expected) << lvtest::Utf8(c.name);
}

TEST(FileSystem, ReadOnlyFlag) {
  const std::string root = lvtest::FreshFolder("readonly");
  const std::string file = root + "f.txt";
  lvtest::WriteAll(file, "x");
  ::chmod(file.c_str(), 0664);
  EXPECT_FALSE(IsFileReadOnly(W(file)));
  SetFileReadOnly(W(file));
  EXPECT_TRUE(IsFileReadOnly(W(file)));
  struct stat info;
  ::stat(file.c_str(), &info);
  // Setting the flag clears the write bits for everyone, 0664 to 0444. Removing it gives write
  // access back to the owner alone, so the result is 0644 and not the former mode.
  EXPECT_EQ(info.st_mode & 0777, 0444u);
  RemoveReadOnly(W(file));
  ::stat(file.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  EXPECT_FALSE(IsFileReadOnly(W(root + "missing")));
  // Nothing to compare: the call just has to return quietly for a missing file.
  RemoveReadOnly(W(root + "missing"));
}

TEST(FileSystem, ReadingFiles) {
  const std::string root = lvtest::FreshFolder("reading");
  const std::string text = "\xEF\xBB\xBFline1\r\nline2\rx\n\r\n";
  lvtest::WriteAll(root + "t.txt", text);
  // Each CR LF pair shrinks to LF, while a lone CR and the byte order mark are kept.
  EXPECT_EQ(ReadFile((root + "t.txt").c_str()), "\xEF\xBB\xBFline1\nline2\rx\n\n");
  EXPECT_EQ(ReadTextFile(W(root + "t.txt").c_str()), "\xEF\xBB\xBFline1\nline2\rx\n\n");
  EXPECT_EQ(ReadFile((root + "missing").c_str()), "");
  EXPECT_EQ(ReadTextFile(nullptr), "");

  std::vector<char> data{'o', 'l', 'd'};
  // The binary reader changes no bytes and replaces what the vector held; a failed read leaves it
  // empty instead of keeping old data.
  ReadBinaryFile(W(root + "t.txt").c_str(), data);
  EXPECT_EQ(std::string(data.begin(), data.end()), text);
  ReadBinaryFile(W(root + "missing").c_str(), data);
  EXPECT_TRUE(data.empty());
}
