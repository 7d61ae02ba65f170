#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/base/SafeFiles.h"
#include "servicehub/LockFile.h"
#include "servicehub/tests/ProjectFixture.h"
#include "testkit/TestFiles.h"

namespace {

using lvtest::AgeFile;
using lvtest::U;

int64_t AgeSeconds(const std::string& path) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return (int64_t(now.tv_sec) * 1000000000 + now.tv_nsec - platform::ModificationTimeNs(path)) / 1000000000;
}

TEST(LockFileTest, NameAndContent) {
  EXPECT_EQ(CLockFile::PathFor(u"/data/Plan.lvp"), u"/data/~Plan.lvp");
  EXPECT_EQ(CLockFile::PathFor(u"C:\\Data\\Plan.lvp"), u"C:\\Data\\~Plan.lvp");
  EXPECT_EQ(CLockFile::PathFor(u"Plan.lvp"), u"~Plan.lvp");

  const std::string path = lvtest::FreshPath("locks/~Plan.lvp");
  const std::u16string name = u"Zo\u00EB \u5F20\U0001F600";
  ASSERT_TRUE(CLockFile(U(path)).Write(name));
  EXPECT_EQ(CLockFile(U(path)).ReadUserName(), name);
  // No byte-order mark, no terminator: two bytes per code unit.
  EXPECT_EQ(lvtest::ReadAll(path).size(), name.size() * 2);
  if (lvtest::RequireTool("python3")) {
    const std::string decoded = lvtest::RunTool(
        "python3 -c \"import sys; sys.stdout.write(open(sys.argv[1],'rb').read().decode('utf-16-le'))\" " +
        lvtest::ShellQuoted(path));
    EXPECT_EQ(decoded, platform::ToUtf8(name));
  }
  // An odd last byte is dropped; the text ends at the first zero unit.
  lvtest::WriteAll(path, std::string("A\0B\0\0\0C\0D", 9));
  EXPECT_EQ(CLockFile(U(path)).ReadUserName(), u"AB");
  EXPECT_EQ(CLockFile(U(path + "-missing")).ReadUserName(), u"");

  // A link planted at the lock's name is not written through.
  const std::string target = lvtest::FreshPath("locks/elsewhere");
  lvtest::WriteAll(target, "keep");
  const std::string link = lvtest::FreshPath("locks/~Linked.lvp");
  std::filesystem::create_symlink(target, link);
  EXPECT_FALSE(CLockFile(U(link)).Write(u"Ann"));
  EXPECT_EQ(lvtest::ReadAll(target), "keep");
}

TEST(LockFileTest, AgesCountInUtcAndStaleLocksGo) {
  const std::string path = lvtest::FreshPath("locks/~Age.lvp");
  const CLockFile lock(U(path));
  EXPECT_FALSE(lock.IsLocked());
  ASSERT_TRUE(lock.Write(u"Ann"));
  EXPECT_TRUE(lock.IsLocked());
  AgeFile(path, 3);
  EXPECT_TRUE(lock.IsLocked());
  AgeFile(path, -3600);  // a clock ahead of ours: live
  EXPECT_TRUE(lock.IsLocked());
  AgeFile(path, 11);
  EXPECT_FALSE(lock.IsLocked());
  EXPECT_FALSE(std::filesystem::exists(path));  // deleted by the look
}

TEST(LockFileTest, RefresherTouchesEveryFiftyStepsWhileTheFileExists) {
  const std::string path = lvtest::FreshPath("locks/~Fresh.lvp");
  ASSERT_TRUE(CLockFile(U(path)).Write(u"Ann"));
  auto clock = std::make_shared<servicehub::CManualStepSleeper>();
  CReadOnlyUpdate refresher;
  refresher.SetSleeper(clock);
  refresher.Stop();  // idle: nothing
  EXPECT_EQ(refresher.GetState(), 0);
  refresher.Start(U(path));
  EXPECT_EQ(refresher.GetState(), 1);
  refresher.Start(U(path + "-other"));  // refused while running

  AgeFile(path, 8);
  clock->Advance(4900);  // 49 steps: not yet
  EXPECT_GT(AgeSeconds(path), 7);
  clock->Advance(100);  // the 50th
  EXPECT_LT(AgeSeconds(path), 2);

  // Removed by hand: the refresher stops touching it, also when it comes back.
  std::filesystem::remove(path);
  clock->Advance(5000);
  lvtest::WriteAll(path, "");
  AgeFile(path, 9);
  clock->Advance(20000);
  EXPECT_GT(AgeSeconds(path), 8);

  refresher.Stop();
  EXPECT_EQ(refresher.GetState(), 0);
}

TEST(LockFileTest, StopWakesTheRealSleeperAtOnce) {
  CReadOnlyUpdate refresher;
  refresher.Start(U(lvtest::FreshPath("locks/~Wake.lvp")));
  const auto start = std::chrono::steady_clock::now();
  refresher.Stop();
  EXPECT_EQ(refresher.GetState(), 0);
  // Far below one step: Stop does not wait the pause out (a correctness check, not timing).
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(CReadOnlyUpdate::kStepMs * 50));
}

// Two processes: a live lock is seen by the other, one 11 seconds old is taken over.
TEST(LockFileTest, AnotherProcessSeesALiveLockAndTakesOverAStaleOne) {
  const std::string path = lvtest::FreshPath("locks/~Shared.lvp");
  for (const int age : {0, 11}) {
    ASSERT_TRUE(CLockFile(U(path)).Write(u"Bob"));
    if (age) AgeFile(path, age);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const CLockFile lock(platform::FromUtf8(path));
      const bool live = lock.IsLocked();
      if (!live && !lock.Write(u"Carol")) ::_exit(3);
      ::_exit(live ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), age ? 0 : 1);
    EXPECT_EQ(CLockFile(U(path)).ReadUserName(), age ? u"Carol" : u"Bob");
  }
}

}  // namespace
