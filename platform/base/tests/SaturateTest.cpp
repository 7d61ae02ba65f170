/*
 * Pins down how 64-bit integers and doubles are brought into the range of int: values past either
 * end stop at that end, and NaN becomes 0.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/base/Saturate.h"

using namespace platform;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace

TEST(Saturate, WideIntegersStopAtTheEndsOfInt) {
  // Compiles only while SaturatedInt can be evaluated in a constant expression.
  static_assert(SaturatedInt(0) == 0);
  const struct {
    int64_t value;
    int expected;
  } cases[] = {
      {INT_MAX, INT_MAX},   {int64_t{INT_MAX} + 1, INT_MAX},
      {INT_MIN, INT_MIN},   {int64_t{INT_MIN} - 1, INT_MIN},
      {INT64_MAX, INT_MAX}, {INT64_MIN, INT_MIN},
      {-12345, -12345},
  };
  for (const auto& c : cases) EXPECT_EQ(SaturatedInt(c.value), c.expected) << c.value;
}

// One table for both: the value, its truncation and its rounding.
TEST(Saturate, DoublesTruncateTowardZeroAndRoundHalvesUp) {
  // Rounding behaves like the floor of the value plus one half: -2.5 gives -2 and -2.6 gives -3.
  // 2147483646.6 truncates to INT_MAX - 1 but rounds to INT_MAX. Values just past the ends matter
  // because converting an out-of-range double to int directly is undefined.
  const struct {
    double value;
    int truncated;
    int rounded;
  } cases[] = {
      {0.0, 0, 0},
      {-0.0, 0, 0},
      {2.5, 2, 3},
      {-2.5, -2, -2},  // halves go up, not away from zero
      {-2.6, -2, -3},
      {1.4999, 1, 1},
      {-0.4, 0, 0},
      {2147483646.6, INT_MAX - 1, INT_MAX},
      {2147483647.9, INT_MAX, INT_MAX},
      {-2147483648.9, INT_MIN, INT_MIN},
      {1e300, INT_MAX, INT_MAX},
      {-1e300, INT_MIN, INT_MIN},
      {kInf, INT_MAX, INT_MAX},
      {-kInf, INT_MIN, INT_MIN},
      {kNaN, 0, 0},
      {-kNaN, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TruncatedInt(c.value), c.truncated) << c.value;
    EXPECT_EQ(RoundedInt(c.value), c.rounded) << c.value;
  }
}
