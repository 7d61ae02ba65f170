/*
 * Scripts the answer to the assertion box, the clock and the debug output, then checks the texts
 * and the control flow that result. The scoped test-kit objects must exist before the code they
 * observe runs, and the tests read their records afterwards. An assertion answered with Yes throws
 * std::runtime_error, while No and Cancel return to the caller. The stopwatch tests move the clock
 * by hand, so the expected times are exact.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <stdexcept>

#include "groundwork/DebugHelper.h"
#include "testkit/TestKit.h"

namespace {

int CheckedDivide(int a, int b, bool* continued) {
  // Control passes this line if the condition holds or the box is answered without a throw, so the
  // flag set next proves that the caller went on.
  MASSERT(b != 0);
  *continued = true;
  // After a No this is reached with b == 0, hence the second guard on the division.
  return b ? a / b : 0;
}

}  // namespace

TEST(Assertion, TrueConditionShowsNothing) {
  lvtest::ScopedMessageBoxAnswer box(IDYES);
  bool continued = false;
  EXPECT_EQ(CheckedDivide(6, 3, &continued), 2);
  EXPECT_TRUE(box.shown().empty());
}

TEST(Assertion, NoContinuesAfterTheCheck) {
  lvtest::ScopedMessageBoxAnswer box(IDNO);
  bool continued = false;
  CheckedDivide(1, 0, &continued);
  EXPECT_TRUE(continued);
  ASSERT_EQ(box.shown().size(), 1u);
  EXPECT_EQ(box.shown()[0].caption, u"MASSERT");
  const std::string text = lvtest::Utf8(box.shown()[0].text);
  // rfind from position 0 can match at the start alone, which makes this a prefix test.
  EXPECT_EQ(text.rfind("Condition: b != 0 \nFile: ", 0), 0u) << text;
  EXPECT_NE(text.find(" \nLine: "), std::string::npos);
  EXPECT_NE(text.find("\n\nPress [Y]es to terminate, [N]o to continue or [C]ancel to Debug"), std::string::npos);
  EXPECT_EQ(box.shown()[0].flags & 0xF, platform::MB_YESNOCANCEL);
  // These bits select the default button; 0x100 is the second one, which is No in a Yes/No/Cancel
  // box.
  EXPECT_EQ(box.shown()[0].flags & 0xF00, 0x100u) << "Enter goes on, it does not end the program";
}

TEST(Assertion, AnswersAreReturnedAndYesThrows) {
  {
    lvtest::ScopedMessageBoxAnswer box(IDCANCEL);
    EXPECT_EQ(DebugHlpr_MASSERT("p", "f.cpp", 3), IDCANCEL);
  }
  {
    lvtest::ScopedMessageBoxAnswer box(IDNO);
    EXPECT_EQ(DebugHlpr_MASSERT("p", "f.cpp", 3), IDNO);
  }
  lvtest::ScopedMessageBoxAnswer box(IDYES);
  try {
    DebugHlpr_MASSERT("!\"unknown kind\"", "src/x.cpp", 42);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "!\"unknown kind\" failed - src/x.cpp/42");
  }
}

TEST(Assertion, LongTextsAreNeverCut) {
  lvtest::ScopedMessageBoxAnswer box(IDYES);
  const std::string cond(2000, 'c');
  const std::string file(1500, 'f');
  try {
    DebugHlpr_MASSERT(cond.c_str(), file.c_str(), 7);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), cond + " failed - " + file + "/7");
  }
  ASSERT_EQ(box.shown().size(), 1u);
  EXPECT_NE(lvtest::Utf8(box.shown()[0].text).find(cond), std::string::npos);
}

TEST(Stopwatch, WritesIntervalsAndEnd) {
  lvtest::ScopedManualClock clock(4000000000u);  // wraps during the test
  lvtest::ScopedDebugOutput out;
  {
    CDisplayExecuteTime watch(u"Load");
    clock.Advance(1500);
    watch.Check(u"parse");
    clock.Advance(300000000);
    watch.Check(u"build");
    clock.Advance(250);
  }
  // Check reports the time since the previous Check, the end line the whole run: 1500 + 300000000
  // + 250 ms is 300001.75 s, shown in six digits as 300002.
  ASSERT_EQ(out.lines().size(), 3u);
  EXPECT_EQ(out.lines()[0], u"Load: < parse > :time[ 1.5 ]");
  EXPECT_EQ(out.lines()[1], u"Load: < build > :time[ 300000 ]");
  EXPECT_EQ(out.lines()[2], u"Load: < end > :time[ 300002 ]");
}

TEST(Stopwatch, NullNameAndProcessWideTimer) {
  lvtest::ScopedManualClock clock;
  lvtest::ScopedDebugOutput out;
  { CDisplayExecuteTime watch(nullptr); }
  ASSERT_EQ(out.lines().size(), 1u);
  EXPECT_EQ(out.lines()[0], u"< end > :time[ 0 ]");

  // Starting B while A runs changes nothing, so A ends after 20 + 5 ms = 0.025 s, and the second
  // end writes no line.
  DebugStartTimer(u"A");
  clock.Advance(20);
  DebugStartTimer(u"B");
  clock.Advance(5);
  DebugEndTimer();
  DebugEndTimer();
  ASSERT_EQ(out.lines().size(), 2u);
  EXPECT_EQ(out.lines()[1], u"A: < end > :time[ 0.025 ]");
}

TEST(Fpu, ResetMasksExceptionsAndDiagnosisReportsPrecision) {
  // Unmasks division by zero: without the reset, the division below would raise SIGFPE instead of
  // yielding infinity.
  feenableexcept(FE_DIVBYZERO);
  groundwork::ResetFPU();
  EXPECT_EQ(platform::GetFpuControlWord() & 0x1F3F, 0x137F & 0x1F3F);
  // volatile keeps the compiler from folding the division, so it runs under the state just reset.
  volatile double zero = 0.0;
  volatile double result = 1.0 / zero;
  EXPECT_TRUE(result > 1e308);

  lvtest::ScopedDebugOutput out;
  groundwork::DiagnoseFPU();
  ASSERT_EQ(out.lines().size(), 1u);
  EXPECT_EQ(lvtest::Utf8(out.lines()[0]).substr(0, 13), "FPU state: 0x");
  EXPECT_NE(lvtest::Utf8(out.lines()[0]).find(", precision: 64 bits"), std::string::npos);
}
