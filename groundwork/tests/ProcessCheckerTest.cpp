#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "groundwork/ProcessChecker.h"
#include "groundwork/StringUtil.h"

namespace {

// A child process that lives until killed: a copy of this program, or another program.
pid_t StartChild(bool sameProgram) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (!sameProgram) execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
    pause();
    _exit(0);
  }
  return pid;
}

void Stop(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

TEST(ProcessChecker, FindsCopiesOfTheSameExecutableOnly) {
  std::unique_ptr<IProcessChecker> checker(new groundwork::CProcessChecker);
  EXPECT_EQ(checker->GetProcessId(), static_cast<DWORD>(getpid()));
  const std::u16string self = checker->GetExecutableFilePath();
  EXPECT_TRUE(self.ends_with(u"/groundwork_tests")) << groundwork::ToUtf8(self);
  EXPECT_FALSE(checker->IsAnotherApplicationInstance(checker->GetProcessId()));
  // (Another copy of the test binary may run at the same time under ctest; so the search
  // for any other instance is asserted only while a copy of ours is known to run.)

  const pid_t other = StartChild(false);
  const pid_t copy = StartChild(true);
  ASSERT_GT(other, 0);
  ASSERT_GT(copy, 0);
  usleep(100000);  // let the other program's exec take effect
  EXPECT_FALSE(checker->IsAnotherApplicationInstance(static_cast<DWORD>(other)));
  EXPECT_TRUE(checker->IsAnotherApplicationInstance(static_cast<DWORD>(copy)));
  EXPECT_TRUE(checker->FindAnotherApplicationInstance());
  Stop(copy);
  Stop(other);
  EXPECT_FALSE(checker->IsAnotherApplicationInstance(static_cast<DWORD>(copy))) << "a process that ended";
}
