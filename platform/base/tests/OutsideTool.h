#pragma once
// Outside programs that tests of the platform layers check their output with (poppler's
// pdftoppm and pdftotext, python3 with html5lib). A test that needs one and does not find
// it fails with a clear message when the variable CI is set, and is skipped otherwise:
//
//   LV_REQUIRE_OUTSIDE_TOOL(platformtest::HaveProgram("pdftoppm"), "pdftoppm (poppler-utils)");

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platformtest {

// The text in single quotes for the shell.
inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Whether the program is on PATH.
inline bool HaveProgram(const std::string& name) {
  return std::system(("command -v " + ShellQuoted(name) + " >/dev/null 2>&1").c_str()) == 0;
}

struct CommandResult {
  int status = -1;     // the exit status; -1 when the command could not run
  std::string output;  // its standard output
};

// Runs a shell command, its standard error discarded.
inline CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline bool OnContinuousIntegration() { return std::getenv("CI") != nullptr; }

}  // namespace platformtest

// Fails (under CI) or skips the current test when `found` is false; `what` names the
// tool and its Debian package.
#define LV_REQUIRE_OUTSIDE_TOOL(found, what)                                                              \
  do {                                                                                                    \
    if (!(found)) {                                                                                       \
      if (platformtest::OnContinuousIntegration())                                                        \
        FAIL() << what << " is needed by this test and was not found; scripts/setup.sh installs it";     \
      GTEST_SKIP() << what << " is not installed; skipped (under CI this fails)";                        \
    }                                                                                                     \
  } while (false)
