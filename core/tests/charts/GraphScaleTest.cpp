// Axis scaling: the numeric and date cases as one table, random ranges against the
// invariants of a scale, and inputs that are no finite numbers.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "core/charts/GraphScale.h"

namespace {

// Collects the output parameters of both scale functions so that a case can be compared as one
// value.
struct Scale {
  double min = 0, max = 0;
  std::vector<double> ticks;
};

// The fractions bound the gap between data and axis end, the same on both sides. For 12 to 87 the
// range is 75 and 6 % of it is 4.5, so the axis runs from 7.5 to 91.5.
Scale Numeric(double lo, double hi) {
  Scale s;
  CalcAxisScale(lo, hi, s.min, s.max, s.ticks, 0.15, 0.15, 0.06, 0.06);
  return s;
}

Scale Dates(double first, double last) {
  Scale s;
  CalcDateAxisScale(first, last, s.min, s.max, s.ticks);
  return s;
}

// Each value is computed from the start instead of by repeated adding, so rounding errors do not
// pile up. Range(20, 20, 4) gives 20, 40, 60, 80.
std::vector<double> Range(double from, double step, int count) {
  std::vector<double> v;
  for (int i = 0; i < count; ++i) v.push_back(from + i * step);
  return v;
}

// The size check must come before the loop, which indexes got.ticks by the expected count. A
// failed ASSERT leaves only this helper, so the caller goes on with its next case.
void ExpectScale(const Scale& got, double min, double max, const std::vector<double>& ticks, const char* what) {
  EXPECT_NEAR(got.min, min, 1e-9) << what;
  EXPECT_NEAR(got.max, max, 1e-9) << what;
  ASSERT_EQ(got.ticks.size(), ticks.size()) << what;
  for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(got.ticks[i], ticks[i], 1e-9) << what << " tick " << i;
}

TEST(GraphScale, KnownRanges) {
  const double day = 45000;
  struct Case {
    const char* what;
    bool date;
    // Passed on as given, even when lo is above hi, as in the swapped date case.
    double lo, hi;
    double min, max;
    std::vector<double> ticks;
  } cases[] = {
      {"0 to 100", false, 0, 100, -6, 106, Range(0, 20, 6)},
      {"12 to 87", false, 12, 87, 7.5, 91.5, Range(20, 20, 4)},
      {"0.3 to 9.7", false, 0.3, 9.7, -0.264, 10.264, Range(1, 2, 5)},
      {"all 5", false, 5, 5, 4.48, 5.52, {4.5, 5, 5.5}},
      {"all 0", false, 0, 0, -0.52, 0.52, {-0.5, 0, 0.5}},
      {"-57 to 3 (mirrored)", false, -57, 3, -60.6, 6.6, Range(-56, 8, 8)},
      {"-10 to -2", false, -10, -2, -10.48, -1.52, Range(-10, 1, 9)},
      {"dates 10 days apart", true, day, day + 10, day - 1 - 1.2, day - 1 + 13.2, Range(day - 1, 4, 4)},
      {"dates under a day apart", true, day + 0.25, day + 0.75, day - 0.75, day + 1.75, {day + 0.25}},
      {"dates 1, 2, 3 days apart", true, day, day + 3, day - 0.2, day + 3.2, Range(day, 1, 4)},
      {"dates 8 days apart", true, day, day + 8, day - 0.9, day + 9.9, Range(day, 3, 4)},
      {"dates 9 days apart", true, day, day + 9, day - 0.9, day + 9.9, Range(day, 3, 4)},
      {"last date first (swapped)", true, day + 2, day, day - 0.25, day + 2.25, Range(day, 1, 3)},
  };
  // Date ticks may pass the last date: 8 days apart gives steps of 3 and ticks at 0, 3, 6 and 9
  // days, with a tenth of that span, 0.9, added at both ends.
  for (const Case& c : cases)
    ExpectScale(c.date ? Dates(c.lo, c.hi) : Numeric(c.lo, c.hi), c.min, c.max, c.ticks, c.what);
}

TEST(GraphScale, TinyTicksAreWrittenAsZero) {
  // The range crosses zero, where computed ticks can leave a tiny remainder instead of 0.
  const Scale s = Numeric(-0.3, 0.7);
  bool zero = false;
  for (double t : s.ticks) {
    EXPECT_FALSE(t != 0 && std::fabs(t) < 1e-12) << t;
    // An exact zero must also be present, so merely dropping the tiny tick would not pass.
    zero = zero || t == 0;
  }
  EXPECT_TRUE(zero);
}

// The step is a nice stem times a power of ten.
bool IsNiceStep(double step) {
  // Needs a positive step. A step of 0.25 has e = -1 and m = 25, which is a stem. 100 is in the
  // list because a step a hair below a power of ten gets the lower exponent and an m close to 100.
  const double e = std::floor(std::log10(step));
  double m = step / std::pow(10.0, e) * 10;
  for (double stem : {10.0, 12.0, 15.0, 20.0, 25.0, 30.0, 40.0, 50.0, 60.0, 80.0, 100.0}) {
    if (std::fabs(m - stem) < 1e-6 * stem) return true;
  }
  return false;
}

TEST(GraphScale, RandomRangesKeepTheInvariants) {
  // The fixed seed repeats the same ranges on each run with a given standard library; the
  // distributions may differ between libraries.
  std::mt19937_64 random(20261219);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::uniform_int_distribution<int> exponent(-8, 8);
  for (int i = 0; i < 3000; ++i) {
    double a = mantissa(random) * std::pow(10.0, exponent(random));
    double b = a + std::fabs(mantissa(random)) * std::pow(10.0, exponent(random));
    if (!(b - a > 1e-9 * std::max(std::fabs(a), std::fabs(b)))) continue;  // degenerate ranges are widened
    const Scale s = Numeric(a, b);
    const double range = b - a;
    // Rounding errors grow with the largest magnitude involved, so the allowance does too.
    const double slack = 1e-9 * std::max({std::fabs(a), std::fabs(b), range});
    // These are ASSERTs because front, back and ticks[1] below need the elements.
    ASSERT_GE(s.ticks.size(), 3u) << a << " " << b;
    ASSERT_LE(s.ticks.size(), 11u) << a << " " << b;
    // Numeric ticks stay within the data itself, not just within the axis.
    EXPECT_GE(s.ticks.front(), a - slack) << a << " " << b;
    EXPECT_LE(s.ticks.back(), b + slack) << a << " " << b;
    // The axis ends lie within the margins (6 % to 15 %, the ends rounded to 5 digits).
    const double round = 1e-4 * (s.max - s.min);
    // For data from 0 to 100 these four bounds put the lower end between -15 and -6 and the upper
    // end between 106 and 115, give or take the rounding.
    EXPECT_LE(s.min, a - 0.06 * range + round + slack) << a << " " << b;
    EXPECT_GE(s.min, a - 0.15 * range - round - slack) << a << " " << b;
    EXPECT_GE(s.max, b + 0.06 * range - round - slack) << a << " " << b;
    EXPECT_LE(s.max, b + 0.15 * range + round + slack) << a << " " << b;
    const double step = s.ticks[1] - s.ticks[0];
    EXPECT_TRUE(IsNiceStep(step)) << a << " " << b << " step " << step;
  }
}

TEST(GraphScale, NonFiniteInputGivesTheAxisOfZeroData) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Some inputs are finite: -DBL_MAX to DBL_MAX has a width that overflows to infinity, and 0.1 to
  // 1.7e307 gets the fallback although its width still fits a double.
  const struct {
    double lo, hi;
  } inputs[] = {{0, inf}, {-inf, 5}, {nan, 1}, {1, nan}, {-DBL_MAX, DBL_MAX}, {0, DBL_MAX}, {0.1, 1.7e307}};
  for (const auto& in : inputs) {
    ExpectScale(Numeric(in.lo, in.hi), -0.52, 0.52, {-0.5, 0, 0.5}, "non-finite or overflowing");
  }
  // The largest finite ranges that fit still scale normally.
  const Scale big = Numeric(0, 1e300);
  EXPECT_GE(big.ticks.size(), 3u);
  EXPECT_TRUE(std::isfinite(big.max));

  // For dates only finite results are required, not one particular axis.
  for (const auto& in : inputs) {
    const Scale d = Dates(in.lo, in.hi);
    EXPECT_TRUE(std::isfinite(d.min) && std::isfinite(d.max));
    for (double t : d.ticks) EXPECT_TRUE(std::isfinite(t));
  }
  // A span beyond the ints is still computed in whole days.
  const Scale wide = Dates(-1e12, 1e12);
  ASSERT_EQ(wide.ticks.size(), 4u);
  // Three whole-day steps must cover 2e12 days. A third is 666666666666.67, rounded up to
  // 666666666667, and three of those make 2e12 + 1.
  EXPECT_DOUBLE_EQ(wide.ticks.back() - wide.ticks.front(), 2e12 + 1);
}

TEST(GraphScale, HelpersEndForEveryDouble) {
  const double inf = std::numeric_limits<double>::infinity();
  double nice;
  int e, index;
  const double stems[] = {10, 12, 15, 20, 25, 30, 40, 50, 60, 80};
  for (double v : {inf, -inf, std::nan(""), DBL_MAX, DBL_MIN, 1e-300}) {
    GetNiceNumber(v, stems, 10, /*roundDown=*/false, nice, e, index);
    // Decimal exponents of doubles stay within about -324 to 308, so 400 leaves room while still
    // catching a runaway or unset exponent.
    EXPECT_LE(std::abs(e), 400) << v;
    std::vector<int> digits;
    int exponent, sign;
    GetSignificantDigits(v, 6, digits, exponent, sign);
    EXPECT_EQ(digits.size(), 6u);
  }
  GetNiceNumber(81, stems, 10, /*roundDown=*/false, nice, e, index);  // past the last stem: 10 of the next decade
  EXPECT_DOUBLE_EQ(nice, 100);
  GetNiceNumber(-81, stems, 10, /*roundDown=*/false, nice, e,
                index);  // rounding up a negative rounds its magnitude down
  EXPECT_DOUBLE_EQ(nice, -80);
  std::vector<int> digits;
  int exponent, sign;
  GetSignificantDigits(-0.00123456789, 6, digits, exponent, sign);
  // The sixth digit is rounded, not cut off: 1.23456789 becomes 1.23457. The exponent belongs to
  // the first digit, and the sign is returned separately.
  EXPECT_EQ(digits, (std::vector<int>{1, 2, 3, 4, 5, 7}));
  EXPECT_EQ(exponent, -3);
  EXPECT_EQ(sign, -1);
  // With 0 as the last argument, a gap of 1e-13 still counts as equal.
  EXPECT_EQ(CompareWithTolerance(1, 1 + 1e-13, 0), 0);
  EXPECT_EQ(CompareWithTolerance(1, 2, 0), -1);
  // The result moves away from zero, to -2.35 and not -2.34.
  EXPECT_DOUBLE_EQ(RoundToDecimals(-2.345, 2), -2.35);
  EXPECT_TRUE(IsWholeNumber(3.0000000000001, 0));
}

}  // namespace
