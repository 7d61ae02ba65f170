// Start value of the normal quantile: the rational approximation of Beasley and Springer
// (Applied Statistics algorithm AS 111, 1977), split at |p - 0.5| = 0.42.

#include <cerrno>
#include <cfloat>
#include <cmath>

#include "formula/stats/Distributions.h"

// Approximates the z with Phi(z) = p, by a ratio in q near the middle and in the root of the
// tail's logarithm outside it.
void norm_qt0(double p, double* z) {
  constexpr double a0 = 2.50662823884, a1 = -18.61500062529, a2 = 41.39119773534, a3 = -25.44106049637;
  constexpr double b1 = -8.47351093090, b2 = 23.08336743743, b3 = -21.06224101826, b4 = 3.13082909833;
  constexpr double c0 = -2.78718931138, c1 = -2.29796479134, c2 = 4.85014127135, c3 = 2.32121276858;
  constexpr double d1 = 3.54388924762, d2 = 1.63706781897;
  errno = 0;
  // An argument outside (0, 1) yields -DBL_MAX with EDOM; otherwise errno ends as 0.
  if (!dist_check(0 < p && p < 1, "0 < p && p < 1")) {
    errno = EDOM;
    *z = -DBL_MAX;
    return;
  }
  const double q = p - 0.5;
  if (std::fabs(q) <= 0.42) {
    const double r = q * q;
    *z = q * (((a3 * r + a2) * r + a1) * r + a0) / ((((b4 * r + b3) * r + b2) * r + b1) * r + 1.0);
    return;
  }
  // The smaller tail enters the logarithm: p = 0.01 gives r = 2.146 and v = 2.326, hence z =
  // -2.326.
  const double r = std::sqrt(-std::log(q < 0 ? p : 1.0 - p));
  const double v = (((c3 * r + c2) * r + c1) * r + c0) / ((d2 * r + d1) * r + 1.0);
  *z = q < 0 ? -v : v;
}
