#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "groundwork/MathUtil.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace

TEST(IsDoubleEqual, ToleranceScalesWithTheLargerMagnitude) {
  struct Case {
    double a, b;
    bool equal;
  } const cases[] = {
      {0.1 + 0.2, 0.3, true},
      {1e-17, 0.0, true},   // both below epsilon: absolute tolerance
      {1e-15, 0.0, false},  // above epsilon: relative tolerance
      {1e20, 1e20 + 1e4, true},
      {1.0, 1.0 + 2 * DBL_EPSILON, false},
      {1.0, 1.0 + DBL_EPSILON / 2, true},
      {-3.0, 3.0, false},
      {0.0, -0.0, true},
      {kNaN, 1.0, true},  // NaN compares equal to anything
      {kInf, kInf, true},
      {kInf, 1e308, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsDoubleEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    EXPECT_EQ(IsDoubleEqual(c.b, c.a), c.equal) << c.b << " vs " << c.a;
  }
}

TEST(IsInteger, AcceptsValuesAHairBelowAnInteger) {
  EXPECT_TRUE(IsInteger(-3.0));
  EXPECT_TRUE(IsInteger(2.9999999999999996));
  EXPECT_TRUE(IsInteger(0.0));
  EXPECT_TRUE(IsInteger(1e300));
  EXPECT_FALSE(IsInteger(2.5));
  EXPECT_FALSE(IsInteger(-0.5));
  EXPECT_TRUE(IsInteger(kNaN));
}

TEST(OverflowGuards, MultiplyAndAdd) {
  EXPECT_TRUE(CanMultiply(1e200, 1e107));
  EXPECT_FALSE(CanMultiply(1e200, 1e109));
  EXPECT_FALSE(CanMultiply(-1e200, 1e109));
  EXPECT_TRUE(CanMultiply(0.0, 1e308));
  EXPECT_TRUE(CanMultiply(1e-200, 1e-200));  // underflow is not refused
  EXPECT_FALSE(CanMultiply(kInf, 2.0));

  EXPECT_FALSE(CanAdd(1e308, 1.0));
  EXPECT_TRUE(CanAdd(1e308, -1e308));
  EXPECT_FALSE(CanAdd(-1e308, -1.0));
  EXPECT_TRUE(CanAdd(1e306, 1e306));
  EXPECT_TRUE(CanAdd(0.0, 1e308));
}

// The guards decide without logarithms where they can; over every pair of edge values the
// answer is that of the logarithm rules alone.
TEST(OverflowGuards, SameAnswersAsTheLogarithmRules) {
  const auto multiplyByLogs = [](double a, double b) {
    if (IsDoubleEqual(a, 0.0) || IsDoubleEqual(b, 0.0)) return true;
    return std::log10(static_cast<long double>(std::fabs(a))) + std::log10(static_cast<long double>(std::fabs(b))) <=
           308.0L;
  };
  const auto addByLogs = [](double a, double b) {
    const bool sameSign = (a > 0.0 && b > 0.0) || (a < 0.0 && b < 0.0);
    return !sameSign || !(std::log10(std::fabs(a)) > 307.0 || std::log10(std::fabs(b)) > 307.0);
  };
  // clang-format off
  std::vector<double> edges = {0.0,    DBL_TRUE_MIN, DBL_MIN, DBL_EPSILON, 1e-300, 1e-154, 0.5, 1.0,   2.0,
                               1e154,  1e153,        1e155,   3.16e153,    1e300,  1e306,  1e307, 1e308, DBL_MAX,
                               kInf,   kNaN};
  // clang-format on
  for (double near : {1e306, 1e307, 1e308, 1e154}) {
    edges.push_back(std::nextafter(near, 0.0));
    edges.push_back(std::nextafter(near, kInf));
  }
  const std::size_t count = edges.size();
  for (std::size_t i = 0; i < count; ++i) edges.push_back(-edges[i]);
  for (double a : edges) {
    for (double b : edges) {
      EXPECT_EQ(CanMultiply(a, b), multiplyByLogs(a, b)) << a << " * " << b;
      EXPECT_EQ(CanAdd(a, b), addByLogs(a, b)) << a << " + " << b;
    }
  }
}

TEST(Round, HalfAwayFromZeroAtAnyPlace) {
  struct Case {
    double x;
    int n;
    double expected;
  } const cases[] = {
      // clang-format off
      {2.675, -2, 2.68},   {1.005, -2, 1.01}, {-2.5, 0, -3.0},  {2.5, 0, 3.0},
      {2.4999, 0, 2.0},    {1234.0, 2, 1200.0}, {1250.0, 2, 1300.0}, {-1250.0, 2, -1300.0},
      {0.0, 5, 0.0},       {1e-17, 0, 0.0},   {123.456, -1, 123.5}, {5e300, -320, 5e300},
      {5e300, 400, 0.0},
      // clang-format on
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Round(c.x, c.n), c.expected) << c.x << " at " << c.n;
  EXPECT_EQ(Round(kNaN, -2), 0.0);
}

TEST(DigitCounters, SignificantDigitsAndDecimalPlaces) {
  struct Case {
    double x;
    int significant, places;
  } const cases[] = {
      // clang-format off
      {0.0, 0, 0},   {100.0, 3, 0}, {0.001, 1, 3},   {123.45, 5, 2}, {-0.5, 1, 1},
      {7.0, 1, 0},   {0.125, 3, 3}, {1e-17, 0, 0},   {kNaN, 0, 0},   {kInf, 0, 0},
      // clang-format on
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetNumberOfSiginicantDigits(c.x), c.significant) << c.x;
    EXPECT_EQ(GetSmallestDecimalPlace(c.x), c.places) << c.x;
  }
}

TEST(TruncateNumber, KeepsSignificantDigitsButNeverRoundsAboveUnits) {
  EXPECT_DOUBLE_EQ(TruncateNumber(1.23456789, 5), 1.2346);
  EXPECT_DOUBLE_EQ(TruncateNumber(0.000123456, 5), 0.00012346);
  EXPECT_DOUBLE_EQ(TruncateNumber(123456.789, 5), 123457.0);
  EXPECT_DOUBLE_EQ(TruncateNumber(99999.5, 5), 100000.0);
  EXPECT_DOUBLE_EQ(TruncateNumber(-1.23456789, 3), -1.23);
  EXPECT_EQ(TruncateNumber(0.0, 5), 0.0);
  EXPECT_TRUE(std::isnan(TruncateNumber(kNaN, 5)));
}

TEST(PowerOfTen, MatchesTheNearestDoubleOverTheWholeRange) {
  for (int n = -323; n <= 308; ++n) {
    const std::string text = "1e" + std::to_string(n);
    double nearest = 0;
    std::from_chars(text.data(), text.data() + text.size(), nearest);
    ASSERT_EQ(groundwork::PowerOfTen(n), nearest) << n;
  }
  EXPECT_EQ(groundwork::PowerOfTen(-324), 0.0);
  EXPECT_EQ(groundwork::PowerOfTen(309), kInf);
}
