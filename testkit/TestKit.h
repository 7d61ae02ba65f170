#pragma once
// Test support shared by every test binary: text helpers for failure messages, scoped
// answers for message boxes (assertions), and capture of the debugger output.
//
// The test main (TestMain.cpp) gives each binary a temporary HOME with its own XDG
// folders and turns any unexpected assertion into a test failure.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Diagnostics.h"

namespace lvtest {

// UTF-8 form of a wide text, for failure messages.
std::string Utf8(std::u16string_view text);

// What the test main does before running the tests: the temporary HOME with its XDG
// folders, message boxes that fail the test, GoogleTest initialised. A test binary with a
// main of its own (one that creates widgets) calls it before RUN_ALL_TESTS.
void InitTestProcess(int* argc, char** argv);

// The temporary home of this test process (ends with '/').
const std::string& HomeDir();

// While alive, message boxes (assertions among them) answer `answer` and are recorded
// instead of failing the test.
class ScopedMessageBoxAnswer {
 public:
  explicit ScopedMessageBoxAnswer(int answer);
  ~ScopedMessageBoxAnswer();
  ScopedMessageBoxAnswer(const ScopedMessageBoxAnswer&) = delete;
  ScopedMessageBoxAnswer& operator=(const ScopedMessageBoxAnswer&) = delete;

  struct Shown {
    std::u16string text;
    std::u16string caption;
    UINT flags;
  };
  const std::vector<Shown>& shown() const { return m_shown; }

 private:
  platform::MessageBoxHandler m_previous;
  std::vector<Shown> m_shown;
};

// While alive, the debugger output is collected here.
class ScopedDebugOutput {
 public:
  ScopedDebugOutput();
  ~ScopedDebugOutput();
  ScopedDebugOutput(const ScopedDebugOutput&) = delete;
  ScopedDebugOutput& operator=(const ScopedDebugOutput&) = delete;
  const std::vector<std::u16string>& lines() const { return m_lines; }

 private:
  platform::DebugOutputSink m_previous;
  std::vector<std::u16string> m_lines;
};

// While alive, the millisecond clock reads `now`, which the test moves.
class ScopedManualClock {
 public:
  explicit ScopedManualClock(uint32_t start = 1000);
  ~ScopedManualClock();
  ScopedManualClock(const ScopedManualClock&) = delete;
  ScopedManualClock& operator=(const ScopedManualClock&) = delete;
  void Advance(uint32_t ms) { m_now += ms; }
  void Set(uint32_t ms) { m_now = ms; }

 private:
  platform::MillisecondClock m_previous;
  uint32_t m_now;
};

}  // namespace lvtest
