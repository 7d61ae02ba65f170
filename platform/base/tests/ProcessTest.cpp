#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/base/Process.h"
#include "testkit/TestFiles.h"

namespace {

const platform::ProcessEntry* Find(const std::vector<platform::ProcessEntry>& list, DWORD pid) {
  auto it = std::find_if(list.begin(), list.end(), [pid](const auto& e) { return e.pid == pid; });
  return it == list.end() ? nullptr : &*it;
}

}  // namespace

TEST(Process, ExecutablePathAndFolder) {
  const std::string path = platform::ExecutablePath();
  const std::string dir = platform::ExecutableDir();
  EXPECT_EQ(std::filesystem::path(path).filename(), "platform_base_tests");
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_EQ(dir + "platform_base_tests", path);
  EXPECT_EQ(platform::ProcessExecutablePath(platform::CurrentProcessId()), path);
  // The path is read from the system once, however often the program's files are looked for
  // (a page makes a behaviour for each of its fields).
  for (int i = 0; i < 100; ++i) platform::ProgramLibraryPath("libnothing.so");
  EXPECT_EQ(platform::ExecutablePathReads(), 1u);
}

TEST(Process, ListShowsRunningProcessesAndForgetsEndedOnes) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Wait until the child has replaced its image.
  const std::string sleepPath = std::filesystem::canonical("/bin/sleep");
  std::string seen;
  for (int i = 0; i < 500 && seen != sleepPath; ++i) {
    usleep(2000);
    seen = platform::ProcessExecutablePath(static_cast<DWORD>(child));
  }
  auto list = platform::ListProcesses();
  EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; }));
  const auto* self = Find(list, platform::CurrentProcessId());
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->executablePath, platform::ExecutablePath());
  const auto* other = Find(list, static_cast<DWORD>(child));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->executablePath, sleepPath);

  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(platform::ProcessExecutablePath(static_cast<DWORD>(child)), "");
  EXPECT_EQ(Find(platform::ListProcesses(), static_cast<DWORD>(child)), nullptr);
}

// A forked child starts at the fork, so its age is far below its parent's; the parent's own
// age moves with the clock (to the kernel's 10 ms tick).
TEST(Process, AgeCountsFromTheProcessStartInMilliseconds) {
  usleep(100000);
  const std::uint64_t before = platform::ProcessAgeMs();
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::uint64_t age = platform::ProcessAgeMs();
    _exit(write(out[1], &age, sizeof age) == sizeof age ? 0 : 1);
  }
  std::uint64_t childAge = ~0ull;
  EXPECT_EQ(read(out[0], &childAge, sizeof childAge), ssize_t(sizeof childAge));
  waitpid(child, nullptr, 0);
  close(out[0]);
  close(out[1]);
  usleep(50000);
  const std::uint64_t after = platform::ProcessAgeMs();
  EXPECT_GE(before, 90u);
  EXPECT_LT(childAge + 50, before);
  EXPECT_GE(after, before + 40);
  EXPECT_LT(after, before + 50 * 1000);  // not ticks nor microseconds
}

TEST(Process, UserNameMatchesTheSystemsAnswer) {
  if (!lvtest::RequireTool("id")) return;
  std::string expected;
  if (FILE* p = popen("id -un", "r")) {
    char line[256];
    if (fgets(line, sizeof line, p)) expected = line;
    pclose(p);
  }
  while (!expected.empty() && expected.back() == '\n') expected.pop_back();
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(platform::CurrentUserName(), expected);
}
