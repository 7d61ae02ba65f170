/*
 * Starts a program with posix_spawnp and leaves a detached thread waiting for its end, unless a
 * launcher kept under g_launcherMutex is set, which then gets the argument vector instead.
 */
#include "platform/base/Launch.h"

#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <thread>

extern char** environ;

namespace platform {

namespace {

std::mutex g_launcherMutex;
Launcher g_launcher;

}  // namespace

Launcher SetLauncherForTesting(Launcher launcher) {
  std::lock_guard<std::mutex> lock(g_launcherMutex);
  std::swap(g_launcher, launcher);
  return launcher;
}

bool LaunchDetached(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return false;
  {
    std::unique_lock<std::mutex> lock(g_launcherMutex);
    if (g_launcher) {
      // The copy is called after the unlock, so a launcher may itself call SetLauncherForTesting
      // without a deadlock.
      const Launcher launcher = g_launcher;
      lock.unlock();
      return launcher(argv);
    }
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  // posix_spawnp finds the end of the arguments by this null pointer.
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  // Reap the child when it ends, so that no zombie is left behind.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace platform
