/*
 * Checks the uniform generator and the random built-ins. Exact values are possible only from a
 * known state, so the tests seed the generator or fix the clock before drawing. The shared
 * generator behind UniformRandom is seeded through GetUniformGenerator. Formula tests look at
 * shape, count and limits rather than at the numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "formula/builtins/RandomNumbers.h"
#include "formula/tests/BuiltinTestSupport.h"
#include "testkit/TestDateTime.h"

using namespace formulatest;

namespace {

// The generator adds three quotients and keeps only the part after the point.
double Fraction(double x) { return x - std::floor(x); }

TEST(UniformGenerator, SeedsAndSteps) {
  CUniformGenerator generator;
  generator.Seed(0);  // every seed 1
  EXPECT_DOUBLE_EQ(generator.Next(), Fraction(157.0 / 32363 + 146.0 / 31727 + 142.0 / 31657));
  // From seeds of 1 the second step squares the multipliers. 157 * 157 = 24649 is still below
  // 32363, and the other two squares are below their moduli as well, so no remainder has to be
  // taken here.
  EXPECT_DOUBLE_EQ(generator.Next(), Fraction(157.0 * 157 / 32363 + 146.0 * 146 / 31727 + 142.0 * 142 / 31657));
  for (int i = 0; i < 10000; ++i) {
    const double x = generator.Next();
    ASSERT_TRUE(x >= 0 && x < 1) << x;
  }
}

TEST(UniformGenerator, SeedFromTheClock) {
  // 00:02:03.45 is 12345 hundredths of a second; its seven digits reversed are 5432100.
  lvtest::ScopedLocalTime clock(lvtest::MakeSystemTime(2024, 5, 1, 0, 2, 3, 456));
  // A new generator seeds itself from the clock, so the clock must be fixed before this line.
  // Milliseconds are cut, not rounded: 456 counts as 45 hundredths.
  CUniformGenerator fromClock, expected;
  expected.Seed(5432100.0 * 3250000.0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(fromClock.Next(), expected.Next());
  // 12:34:56.78 is 4529678 hundredths, reversed 8769254.
  clock.Set(lvtest::MakeSystemTime(2024, 5, 1, 12, 34, 56, 789));
  // Moving the clock does not touch an existing generator; it has to be seeded again.
  fromClock.SeedFromClock();
  expected.Seed(8769254.0 * 3250000.0);
  EXPECT_EQ(fromClock.Next(), expected.Next());
}

TEST(UniformGenerator, RandomList) {
  GetUniformGenerator().Seed(0);
  EXPECT_DOUBLE_EQ(UniformRandom(10, 20), 10 + 10 * Fraction(157.0 / 32363 + 146.0 / 31727 + 142.0 / 31657));
  // The count is cut toward zero, so 2.9 gives 2 and -0.5 gives an empty list, while -1 is
  // refused.
  EXPECT_EQ(RandomList(2.9).size(), 2u);
  EXPECT_TRUE(RandomList(0).empty());
  EXPECT_TRUE(RandomList(-0.5).empty());
  // Counts that would exhaust memory are refused.
  EXPECT_EQ(FailureCode([] { RandomList(-1); }), 212);
  EXPECT_EQ(FailureCode([] { RandomList(1e7); }), 212);
  EXPECT_EQ(FailureCode([] { RandomList(NAN); }), 212);
}

using RandomTest = BuiltinTest;

TEST_F(RandomTest, RandAndArrayRand) {
  // A fixed seed makes the check for three distinct numbers repeatable.
  GetUniformGenerator().Seed(12345);
  IFormulaEngine* engine = CreateFormulaEngine();
  IFormulaValues* three = engine->Evaluate(u"Y = ARRAY_RAND(3)", &host);
  ASSERT_EQ(three->GetRows(), 3);
  ASSERT_EQ(three->GetCols(), 1);
  std::set<double> distinct;
  for (int i = 0; i < 3; ++i) distinct.insert(three->GetDouble(i));
  EXPECT_EQ(distinct.size(), 3u);
  three->Release();

  host.outputCount = 4;
  host.repeat = 2;
  IFormulaValues* row = engine->Evaluate(u"Y = RAND()", &host);
  EXPECT_EQ(row->GetRows(), 1);
  // Four outputs with a repeat set become one row of four, not a column.
  EXPECT_EQ(row->GetCols(), 4);
  EXPECT_EQ(row->GetCount(), 4);
  row->Release();
  engine->Release();

  ExpectAll({
      {u"Y = ARRAY_RAND(ARRAY(1, 2))", "1x1: #200:ARRAY_RAND"},
      {u"Y = ARRAY_RAND('a')", "1x1: #201:ARRAY_RAND"},
      {u"Y = ARRAY_RAND(-1)", "1x1: #212:ARRAY_RAND"},
      {u"Y = ARRAY_RAND(2000000)", "1x1: #212:ARRAY_RAND"},
      {u"Y = ARRAY_RAND(0)", "1x1:"},
      {u"Y = RAND(1)", "1x1: #212:RAND"},
  });
  // A count taken from the host has the same kind of limit as one written in the formula.
  host.outputCount = 2000000;
  EXPECT_EQ(Eval(u"Y = RAND()"), "1x1: #212:RAND");
}

}  // namespace
