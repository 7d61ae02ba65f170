/*
 * Checks that a named mutex has one holder at a time, both between processes and between objects
 * of one process, and that its lock file stays in the private temporary folder. Forked children
 * try the name while the parent holds or has released it, and report through their exit code,
 * where 0 means the expectation held.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/base/Folders.h"
#include "platform/base/NamedMutex.h"

using platform::NamedMutex;

namespace {

// Runs `body` in a child process and returns its exit code.
template <class F>
int InChild(F body) {
  const pid_t pid = fork();
  // _exit ends the child at once, without the exit handlers and the flushing of output buffers
  // copied from the parent.
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal gives -1, which matches no expected code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(NamedMutex, OneHolderAcrossProcesses) {
  NamedMutex first("Local\\LumivaneTest");
  ASSERT_TRUE(first.IsOwned());
  EXPECT_EQ(InChild([] { return NamedMutex("Local\\LumivaneTest").IsHeldElsewhere() ? 0 : 1; }), 0);
  EXPECT_EQ(InChild([] { return NamedMutex("LumivaneTest").IsHeldElsewhere() ? 0 : 1; }), 0)
      << "the namespace prefix names the same mutex";
  EXPECT_EQ(InChild([] { return NamedMutex("LumivaneOther").IsOwned() ? 0 : 1; }), 0);

  {
    NamedMutex second("Local\\LumivaneTest");
    EXPECT_EQ(second.state(), NamedMutex::State::HeldElsewhere) << "another object of this process is another holder";
    first.Release();
    EXPECT_EQ(first.state(), NamedMutex::State::NotHeld);
    EXPECT_TRUE(second.TryAcquire());
    EXPECT_EQ(InChild([] { return NamedMutex("Local\\LumivaneTest").IsHeldElsewhere() ? 0 : 1; }), 0);
  }
  // The destructor released it.
  EXPECT_EQ(InChild([] { return NamedMutex("Local\\LumivaneTest").IsOwned() ? 0 : 1; }), 0);
  EXPECT_TRUE(first.TryAcquire());
}

TEST(NamedMutex, NamesStayInsideThePrivateFolder) {
  const std::string folder = platform::PrivateTempFolder();
  const std::string a = NamedMutex::LockFilePath("../x/y");
  // This name looks like the first one already escaped; the two must not share a lock file.
  const std::string b = NamedMutex::LockFilePath("..%2Fx%2Fy");
  EXPECT_EQ(a, folder + "%2E%2E%2Fx%2Fy.mutex");
  EXPECT_NE(a, b);
  EXPECT_EQ(std::filesystem::path(a).parent_path().string() + "/", folder);
  NamedMutex m("../x/y");
  EXPECT_TRUE(m.IsOwned());
  EXPECT_TRUE(std::filesystem::exists(a));
}
