#pragma once
// Work that must stay within bounds, run in a child process with limits of CPU time and,
// optionally, of address space. A child that runs past a limit is killed (SIGXCPU) or
// fails to allocate (and aborts): the test fails loudly instead of running on. The child
// reports the outcome of `work` by its exit code, so only pass/fail crosses back; use the
// work's own checks (return false) rather than gtest assertions inside it.
//
// Limits are bounds, not measurements: they are set several times above what the work
// needs, so that a loaded machine passes and only a change of complexity fails.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <functional>
#include <string>

namespace lvtest {

struct ChildLimits {
  rlim_t cpuSeconds = 10;
  std::size_t addressSpaceBytes = 0;  // 0: no limit (sanitizer builds reserve far more)
};

// How the child ended: "passed", "failed", or the signal that ended it.
inline std::string RunBounded(const ChildLimits& limits, const std::function<bool()>& work) {
  const pid_t child = ::fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    const rlimit cpu{limits.cpuSeconds, limits.cpuSeconds + 1};
    ::setrlimit(RLIMIT_CPU, &cpu);
    if (limits.addressSpaceBytes > 0) {
      const rlimit space{limits.addressSpaceBytes, limits.addressSpaceBytes};
      ::setrlimit(RLIMIT_AS, &space);
    }
    bool passed = false;
    try {
      passed = work();
    } catch (...) {
      passed = false;
    }
    ::_exit(passed ? 0 : 1);
  }
  int status = 0;
  pid_t waited = 0;
  do {
    waited = ::waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited < 0) return "lost the child";
  if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? "passed" : "failed";
  if (WIFSIGNALED(status)) return std::string("killed by signal ") + std::to_string(WTERMSIG(status));
  return "ended oddly";
}

}  // namespace lvtest
