// Whether one of this process's extracted related documents is still open elsewhere.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "groundwork/RelatedFiles.h"
#include "platform/base/Process.h"
#include "presenters/application/RelatedDocumentInfo.h"
#include "testkit/TestFiles.h"

namespace presenters {
namespace {

struct RelatedDocumentInfoTest : ::testing::Test {
  RelatedDocumentInfoTest() {
    folder = groundwork::ProcessRelatedFilesFolder();
    std::filesystem::remove_all(folder);
  }
  ~RelatedDocumentInfoTest() override { std::filesystem::remove_all(folder); }
  std::string Extract(const std::string& name) {
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name;
    lvtest::WriteAll(path, "related");
    return path;
  }
  std::string folder;
};

// A child process that holds the file open until told to end.
struct Holder {
  explicit Holder(const std::string& path) {
    int ready[2], quit[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(quit), 0);
    pid = ::fork();
    if (pid == 0) {
      ::close(quit[1]);  // so that the parent's close ends the read below
      const int fd = ::open(path.c_str(), O_RDONLY);
      char byte = fd >= 0 ? 'y' : 'n';
      (void)!::write(ready[1], &byte, 1);
      (void)!::read(quit[0], &byte, 1);
      ::_exit(0);
    }
    char byte = 0;
    EXPECT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'y');
    ::close(ready[0]);
    ::close(ready[1]);
    ::close(quit[0]);
    m_quit = quit[1];
  }
  ~Holder() {
    ::close(m_quit);
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
  pid_t pid;
  int m_quit;
};

TEST_F(RelatedDocumentInfoTest, NoFolderOrNoFilesIsFalse) {
  CRelatedDocumentInfo info;
  EXPECT_FALSE(info.IsRelatedDocumentOpen());
  std::filesystem::create_directories(folder + "/sub");
  lvtest::WriteAll(folder + "/sub/inner.txt", "x");
  ::chmod((folder + "/sub/inner.txt").c_str(), 0400);
  EXPECT_FALSE(info.IsRelatedDocumentOpen()) << "sub-folders are not examined";
}

TEST_F(RelatedDocumentInfoTest, FilesNobodyHoldsAreNotOpenAndAreLeftUnchanged) {
  const std::string a = Extract("a.docx");
  Extract("b.xlsx");
  CRelatedDocumentInfo info;
  EXPECT_FALSE(info.IsRelatedDocumentOpen());
  EXPECT_EQ(lvtest::ReadAll(a), "related");
}

// Opening for appending succeeds whatever other programs hold, so an open file
// was never seen.
TEST_F(RelatedDocumentInfoTest, AFileHeldByAnotherProcessIsOpen) {
  Extract("a.docx");
  const std::string held = Extract("b.xlsx");
  Extract("c.pptx");
  Holder other(held);
  EXPECT_TRUE(platform::FileIsOpenInAnotherProcess(held));
  EXPECT_FALSE(platform::FileIsOpenInAnotherProcess(folder + "/a.docx"));
  CRelatedDocumentInfo info;
  EXPECT_TRUE(info.IsRelatedDocumentOpen());
}

TEST_F(RelatedDocumentInfoTest, AReadOnlyFileCountsAsOpen) {
  const std::string path = Extract("a.docx");
  ::chmod(path.c_str(), 0400);
  CRelatedDocumentInfo info;
  EXPECT_EQ(info.IsRelatedDocumentOpen(), ::geteuid() != 0) << "root may write anything";
}

TEST(ProcessTest, OnlyOtherProcessesCountAsHoldingAFile) {
  const std::string path = lvtest::Scratch("mine.txt");
  lvtest::WriteAll(path, "x");
  const int fd = ::open(path.c_str(), O_RDONLY);
  EXPECT_FALSE(platform::FileIsOpenInAnotherProcess(path)) << "this process's own descriptor";
  ::close(fd);
  EXPECT_FALSE(platform::FileIsOpenInAnotherProcess(lvtest::Scratch("missing.txt")));
}

}  // namespace
}  // namespace presenters
