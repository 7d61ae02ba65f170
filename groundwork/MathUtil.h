#pragma once
// Floating-point helpers used across the system instead of `==` and ad hoc rounding: a
// tolerant equality, an integer test, overflow guards for addition and multiplication,
// decimal rounding, and the counting of significant digits and decimal places.
//
// Throughout, epsilon is DBL_EPSILON (2^-52). A NaN argument compares equal to anything,
// so the helpers treat it as zero where they first test for zero.

#include <cfloat>
#include <cmath>

// Equality within DBL_EPSILON scaled by the larger magnitude; near zero (both magnitudes
// at most epsilon) the tolerance stays epsilon. True when either value is NaN.
inline bool IsDoubleEqual(double a, double b) {
  const double absA = std::fabs(a);
  const double absB = std::fabs(b);
  double tolerance = DBL_EPSILON;
  if (absA > DBL_EPSILON || absB > DBL_EPSILON) tolerance = DBL_EPSILON * (absA > absB ? absA : absB);
  // Written as "not outside" so that a NaN difference counts as equal.
  return !(std::fabs(a - b) >= tolerance);
}

// |x| is within tolerance of an integer; a value a hair below an integer counts as it.
bool IsInteger(double x);

namespace groundwork::detail {
// The logarithm rules of the two guards below, for the operands that their quick tests
// leave undecided.
bool CanMultiplyLarge(double a, double b);
bool CanAddLarge(double a, double b);
}  // namespace groundwork::detail

// The product a x b stays within the range of a double (decided on the logarithms; a
// product well inside the range needs none).
inline bool CanMultiply(double a, double b) {
  return std::fabs(a * b) < 1e307 || groundwork::detail::CanMultiplyLarge(a, b);
}

// The sum a + b stays within the range of a double: false only for two values of the same
// sign of which one has a magnitude above 1e307.
inline bool CanAdd(double a, double b) {
  return (std::fabs(a) < 1e306 && std::fabs(b) < 1e306) || groundwork::detail::CanAddLarge(a, b);
}

// x rounded to a multiple of 10^n, half away from zero; a value stored a hair below a half
// (1.005, 2.675) rounds up. Round(x, -2) rounds to hundredths, Round(x, 2) to hundreds.
double Round(double x, int n);

// The number of significant digits of x: integer digits (trailing zeros included) plus
// the fraction digits up to the last non-zero one; 0 for 0. (The name's spelling is kept
// as callers know it.)
int GetNumberOfSiginicantDigits(double x);

// The number of decimal places needed to write x (123.45 gives 2, 7 gives 0).
int GetSmallestDecimalPlace(double x);

// x rounded to n significant digits, but never coarser than units: 0.000123456 with 5
// gives 0.00012346, 123456.789 gives 123457. Zero (and NaN) come back unchanged.
double TruncateNumber(double x, int n);

namespace groundwork {

namespace detail {
constexpr int kMinPowerOfTen = -323;
constexpr int kMaxPowerOfTen = 308;
extern const double kPowersOfTen[kMaxPowerOfTen - kMinPowerOfTen + 1];
}  // namespace detail

// 10^n as the nearest double (ties to even, which pow does not always give): 0 below 1e-323 and +inf
// above 1e308. Read from a table, so the number code never pays for pow.
inline double PowerOfTen(int n) {
  if (n < detail::kMinPowerOfTen) return 0.0;
  if (n > detail::kMaxPowerOfTen) return HUGE_VAL;
  return detail::kPowersOfTen[n - detail::kMinPowerOfTen];
}

}  // namespace groundwork
