#include "platform/base/SafeFiles.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/base/Launch.h"
#include "testkit/TestKit.h"

namespace {

std::string Scratch(const std::string& name) {
  const std::string folder = lvtest::HomeDir() + "/safefiles/";
  ::mkdir(folder.c_str(), 0700);
  return folder + name;
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(SafeFilesTest, PrivateFolderIsCreated0700AndAWideOneRefused) {
  const std::string folder = Scratch("private");
  ASSERT_TRUE(platform::EnsurePrivateFolder(folder));
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_TRUE(platform::EnsurePrivateFolder(folder));  // found again

  const std::string wide = Scratch("wide");
  ::mkdir(wide.c_str(), 0755);
  ::chmod(wide.c_str(), 0755);
  EXPECT_FALSE(platform::EnsurePrivateFolder(wide));

  const std::string link = Scratch("link-to-private");
  ::symlink(folder.c_str(), link.c_str());
  EXPECT_FALSE(platform::EnsurePrivateFolder(link));
}

TEST(SafeFilesTest, PrivateFileIsEmptied0600AndALinkRefused) {
  const std::string file = Scratch("copy.txt");
  { std::ofstream(file) << "old content"; }
  ::chmod(file.c_str(), 0755);
  const int fd = platform::OpenPrivateFileForWriting(file);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(platform::WriteAll(fd, "new", 3));
  ::close(fd);
  EXPECT_EQ(ModeOf(file), 0600u);
  std::ifstream in(file);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "new");

  const std::string victim = Scratch("victim.txt");
  { std::ofstream(victim) << "keep"; }
  const std::string link = Scratch("copy-link.txt");
  ::symlink(victim.c_str(), link.c_str());
  EXPECT_LT(platform::OpenPrivateFileForWriting(link), 0);
  std::ifstream kept(victim);
  std::getline(kept, text);
  EXPECT_EQ(text, "keep");
}

TEST(SafeFilesTest, RemoveFilesInFolderKeepsSubfoldersAndLinkTargets) {
  const std::string folder = Scratch("emptied/");
  ::mkdir(folder.c_str(), 0700);
  { std::ofstream(folder + "a.txt") << "a"; }
  ::mkdir((folder + "sub").c_str(), 0700);
  const std::string outside = Scratch("outside.txt");
  { std::ofstream(outside) << "x"; }
  ::symlink(outside.c_str(), (folder + "link").c_str());
  EXPECT_TRUE(platform::RemoveFilesInFolder(folder));
  EXPECT_FALSE(platform::InspectFile(folder + "a.txt").exists);
  EXPECT_TRUE(platform::InspectFile(folder + "sub").exists);
  EXPECT_TRUE(platform::InspectFile(outside).exists);
  EXPECT_EQ(platform::ModificationTimeNs(folder + "link"), -1);
}

TEST(SafeFilesTest, ModificationTimeHasNanosecondsAndIgnoresFolders) {
  const std::string file = Scratch("stamp.txt");
  { std::ofstream(file) << "x"; }
  const timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 123456789}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  EXPECT_EQ(platform::ModificationTimeNs(file), 1700000000123456789LL);
  EXPECT_EQ(platform::ModificationTimeNs(lvtest::HomeDir()), -1);
  EXPECT_EQ(platform::ModificationTimeNs(Scratch("missing")), -1);
}

TEST(LaunchTest, ArgumentsReachTheProgramUnchangedWithoutAShell) {
  // A shell would split this name at the space and run the part after ";".
  const std::string target = Scratch("made by; touch oops");
  ASSERT_TRUE(platform::LaunchDetached({"touch", target}));
  for (int i = 0; i < 500 && !platform::InspectFile(target).exists; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(platform::InspectFile(target).regular);
  EXPECT_FALSE(platform::InspectFile("oops").exists);
  EXPECT_FALSE(platform::LaunchDetached({}));
  EXPECT_FALSE(platform::LaunchDetached({"lumivane-no-such-program"}));
}

}  // namespace
