/*
 * Checks the platform's folder and file-creation functions against real folders on disk. The tests
 * build scratch folders below the test home, point HOME, TMPDIR or the XDG variables at them
 * through ScopedEnv, and then compare the returned path, the permission bits and what exists
 * afterwards. A refusal shows as an empty path, or as -1 from the file call. Since the environment
 * and the umask belong to the whole process, every change to them is undone within the test that
 * made it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/base/Folders.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace fs = std::filesystem;
using lvtest::ScopedEnv;

namespace {

// Uses lstat, so a link at the end of the path is reported as itself and not as its target. The
// mask keeps the twelve permission bits. A path that can't be read gives mode_t(-1), which equals
// no masked value, so a missing folder fails the comparison.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

// A fresh folder below the test home for one test, without the '/' at the end.
std::string Scratch(const char* name) {
  std::string path = lvtest::FreshFolder(name);
  path.pop_back();
  return path;
}

}  // namespace

TEST(PrivateTempFolder, UnderRuntimeDirElseInTempFolder) {
  const std::string runtime = Scratch("runtime");
  const std::string tmp = Scratch("tmpdir");
  {
    // The value ends in '/' here, and the expected path still has just one '/' before "lumivane".
    ScopedEnv r("XDG_RUNTIME_DIR", runtime + "/");
    EXPECT_EQ(platform::PrivateTempFolder(), runtime + "/lumivane/");
    EXPECT_EQ(ModeOf(runtime + "/lumivane"), 0700u);
    EXPECT_EQ(platform::PrivateTempFolder(), runtime + "/lumivane/") << "an existing sound folder is reused";
  }
  // The fallback folder carries the effective user id, so users sharing one temporary folder get
  // separate ones: id 1000 gives tmp + "/lumivane-1000/".
  const std::string expected = tmp + "/lumivane-" + std::to_string(geteuid()) + "/";
  // An absolute path that is never created, to show that the runtime folder must also exist to be
  // chosen.
  const std::string gone = runtime + "/gone";
  // The cast gives all four elements the type const char*; a bare nullptr would have a type of its
  // own and the list would not compile. The values stand for unset, empty, relative and missing.
  for (const char* runtimeValue : {static_cast<const char*>(nullptr), "", "relative/run", gone.c_str()}) {
    ScopedEnv r("XDG_RUNTIME_DIR", runtimeValue);
    ScopedEnv t("TMPDIR", tmp);
    EXPECT_EQ(platform::PrivateTempFolder(), expected) << (runtimeValue ? runtimeValue : "(unset)");
  }
  EXPECT_EQ(ModeOf(expected), 0700u);
}

TEST(PrivateTempFolder, CreatedPrivateWhateverTheUmask) {
  // The scratch folder is made before the umask changes, as it too would otherwise lose its
  // permission bits.
  ScopedEnv r("XDG_RUNTIME_DIR", Scratch("umask"));
  // This mask strips every permission bit from a newly made folder, so a mode given to mkdir alone
  // would end as 0000. Finding 0700 below means the mode does not depend on the mask.
  const mode_t old = umask(0777);
  const std::string folder = platform::PrivateTempFolder();
  // Restored before the first ASSERT, which returns from the test on failure and would leave the
  // mask in force for the tests that follow.
  umask(old);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(ModeOf(folder), 0700u);
}

// A work folder is private, one of its own per object, and goes with all it holds; a link
// inside takes only itself away, never what it points to.
TEST(ScopedPrivateFolder, OwnPrivateFolderRemovedWithItsContents) {
  const std::string runtime = Scratch("scoped");
  ScopedEnv r("XDG_RUNTIME_DIR", runtime);
  const std::string outside = Scratch("scopedoutside") + "/kept.txt";
  lvtest::WriteAll(outside, "kept");
  std::string made;
  {
    platform::TScopedPrivateFolder folder("mht-");
    // Both objects live at once with the same prefix, so the differing paths can't come from one
    // folder being removed and its name used again.
    platform::TScopedPrivateFolder other("mht-");
    ASSERT_TRUE(folder.IsReady());
    made = folder.Path();
    // rfind with position 0 can match at the start alone, so this is a "starts with" test: the
    // result is 0 on a match and npos otherwise.
    EXPECT_EQ(made.rfind(runtime + "/lumivane/mht-", 0), 0u) << made;
    EXPECT_EQ(made.back(), '/');
    EXPECT_NE(other.Path(), made);
    EXPECT_EQ(ModeOf(made.substr(0, made.size() - 1)), 0700u);
    fs::create_directories(made + "page_files");
    lvtest::WriteAll(made + "page_files/a.png", "x");
    fs::create_symlink(outside, made + "link");
  }
  EXPECT_FALSE(fs::exists(made));
  EXPECT_TRUE(fs::exists(outside));

  // Where the private temporary folder is refused, no folder is made anywhere.
  const std::string place = runtime + "/lumivane";
  // The objects above left the private folder itself in place; it has to go before mkdir can make
  // one with the wrong mode.
  fs::remove_all(place);
  ASSERT_EQ(::mkdir(place.c_str(), 0750), 0);
  // mkdir's mode is reduced by the umask: under 077, 0750 would become 0700 and the folder would
  // be accepted. chmod sets the bits exactly.
  ASSERT_EQ(::chmod(place.c_str(), 0750), 0);
  platform::TScopedPrivateFolder refused;
  EXPECT_FALSE(refused.IsReady());
  EXPECT_EQ(refused.Path(), "");
}

TEST(PrivateTempFolder, RefusesWhatItDidNotMakeSafe) {
  const std::string runtime = Scratch("refusals");
  const std::string place = runtime + "/lumivane";
  ScopedEnv r("XDG_RUNTIME_DIR", runtime);

  // A link, even to a sound folder of ours.
  const std::string target = Scratch("linktarget");
  // Exactly 0700, so that being reached through a link is the one reason left to refuse this
  // folder.
  fs::permissions(target, fs::perms::owner_all, fs::perm_options::replace);
  fs::create_directory_symlink(target, place);
  EXPECT_EQ(platform::PrivateTempFolder(), "");
  // Removes the link and not its target, which frees the name for the next case.
  fs::remove(place);

  // A plain file.
  {
    int fd = ::open(place.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  EXPECT_EQ(platform::PrivateTempFolder(), "");
  fs::remove(place);

  // A folder that others may enter is refused and left as it is.
  ASSERT_EQ(::mkdir(place.c_str(), 0700), 0);
  // Set again with chmod so that the group bits survive the umask.
  ASSERT_EQ(::chmod(place.c_str(), 0750), 0);
  EXPECT_EQ(platform::PrivateTempFolder(), "");
  // The mode is unchanged, so the function neither tightens nor replaces a folder it refuses.
  EXPECT_EQ(ModeOf(place), 0750u);

  // Someone else's folder (only root can make one to test with).
  if (geteuid() == 0) {
    // Back to 0700 first, so that the owner is the only thing wrong with the folder.
    ASSERT_EQ(::chmod(place.c_str(), 0700), 0);
    ASSERT_EQ(::chown(place.c_str(), 4242, 4242), 0);
    EXPECT_EQ(platform::PrivateTempFolder(), "");
  }
}

TEST(SpecialFolder, XdgFoldersOrTheirHomeDefaults) {
  const std::string home = Scratch("specialhome");
  ScopedEnv h("HOME", home);
  // Each row pairs an id with the variable that overrides it and the path below HOME used
  // otherwise. The second id also carries the create flag, which must not change the folder
  // chosen.
  const struct {
    int csidl;
    const char* variable;
    const char* fallback;
  } cases[] = {
      {platform::CSIDL_APPDATA, "XDG_CONFIG_HOME", "/.config/"},
      {platform::CSIDL_LOCAL_APPDATA | platform::CSIDL_FLAG_CREATE, "XDG_DATA_HOME", "/.local/share/"},
      {platform::CSIDL_INTERNET_CACHE, "XDG_CACHE_HOME", "/.cache/"},
  };
  for (const auto& c : cases) {
    {
      // Two levels below home. In the first round "own" is missing as well, so the call has to
      // make the parent too.
      const std::string own = home + "/own/" + c.variable;
      ScopedEnv v(c.variable, own);
      EXPECT_EQ(platform::SpecialFolder(c.csidl), own + "/");
      EXPECT_EQ(ModeOf(own), 0700u);
      EXPECT_EQ(ModeOf(home + "/own"), 0700u) << "missing parents are private too";
    }
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative"}) {
      ScopedEnv v(c.variable, value);
      EXPECT_EQ(platform::SpecialFolder(c.csidl), home + c.fallback) << c.variable;
      // The default folder is made on request, also for the rows whose id has no create flag.
      EXPECT_TRUE(fs::is_directory(home + c.fallback));
    }
  }
}

TEST(SpecialFolder, UnknownIdsAndUncreatableFoldersGiveEmpty) {
  EXPECT_EQ(platform::SpecialFolder(5), "");
  EXPECT_EQ(platform::SpecialFolder(0), "");
  const std::string file = Scratch("blocked") + "/file";
  {
    int fd = ::open(file.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  // The parent is a plain file, so no folder can be made below it.
  ScopedEnv v("XDG_CACHE_HOME", file + "/below");
  EXPECT_EQ(platform::SpecialFolder(platform::CSIDL_INTERNET_CACHE), "");
  // Here the path itself is taken by a plain file: existing is not enough, it must be a folder.
  ScopedEnv w("XDG_CONFIG_HOME", file);
  EXPECT_EQ(platform::SpecialFolder(platform::CSIDL_APPDATA), "");
}

TEST(CreateNewFile, OnlyEverCreatesAFreshPrivateFile) {
  const std::string folder = Scratch("newfile");
  const std::string path = folder + "/a.tmp";
  // The caller owns the returned descriptor and closes it.
  const int fd = platform::CreateNewFile(path);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::write(fd, "x", 1), 1);
  ::close(fd);
  EXPECT_EQ(ModeOf(path), 0600u);

  // Cleared first, so that the EEXIST below can only come from this call.
  errno = 0;
  EXPECT_EQ(platform::CreateNewFile(path), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(fs::file_size(path), 1u) << "the existing file is untouched";

  // A dangling link is not followed: its target is never created.
  const std::string link = folder + "/link.tmp";
  fs::create_symlink(folder + "/target", link);
  // The link itself counts as an existing file. An open that followed it would create folder +
  // "/target".
  EXPECT_EQ(platform::CreateNewFile(link), -1);
  EXPECT_FALSE(fs::exists(folder + "/target"));
}

TEST(DocumentsFolder, UserDirsLinesAsTheXdgToolWritesThem) {
  const std::string home = "/home/ann";
  struct Row {
    const char* content;
    const char* expected;
  };
  // The text is parsed against the given home, and no folder needs to exist. Results carry no '/'
  // at the end, so "/data/docs/" becomes "/data/docs". $HOME counts only as a whole name, hence
  // nothing for $HOMEWORK, and a missing closing quote is tolerated.
  const Row rows[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "/home/ann/Documents"},
      {"# comment\n  XDG_DOCUMENTS_DIR=\"/data/docs/\"", "/data/docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Files\\\"\"\n", "/home/ann/My \"Files\""},
      {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", "/home/ann/b"},  // the last wins
      {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", ""},         // the home folder itself: none
      {"XDG_DOCUMENTS_DIR=\"relative/docs\"\n", ""},  // neither $HOME nor absolute
      {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", ""},
      {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n#XDG_DOCUMENTS_DIR=\"/x\"\n", ""},
      {"XDG_DOCUMENTS_DIR=\"/unterminated", "/unterminated"},
      {"", ""},
  };
  for (const Row& row : rows)
    EXPECT_EQ(platform::DocumentsFolderFromUserDirs(row.content, home), row.expected) << row.content;
}

TEST(DocumentsFolder, TheXdgFolderWhenItExistsElseHome) {
  const std::string docs = Scratch("docs");
  const std::string config = Scratch("docs-config");
  // user-dirs.dirs is looked up in this folder, which keeps the real user's settings out of the
  // test.
  ScopedEnv c("XDG_CONFIG_HOME", config);
  EXPECT_EQ(platform::DocumentsFolder(), lvtest::HomeDir());  // no user-dirs.dirs
  lvtest::WriteAll(config + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + docs + "\"\n");
  EXPECT_EQ(platform::DocumentsFolder(), docs + "/");
  {
    // The file still names docs, which exists, yet the result is the home folder: the environment
    // variable comes before the file, even when its own folder is missing.
    ScopedEnv d("XDG_DOCUMENTS_DIR", docs + "/missing");
    EXPECT_EQ(platform::DocumentsFolder(), lvtest::HomeDir());  // never created
    EXPECT_FALSE(fs::exists(docs + "/missing"));
  }
  // Now the file names a folder that is gone, which gives the home folder as well.
  fs::remove_all(docs);
  EXPECT_EQ(platform::DocumentsFolder(), lvtest::HomeDir());
}
