// ln(1 + x) without cancellation near 0.

#include <cerrno>
#include <cfloat>
#include <cmath>

#include "formula/stats/Distributions.h"

double logs(double x) {
  if (!dist_check(x > -1.0, "x > -1.0") && x < -1.0) {
    errno = EDOM;
    return -DBL_MAX;
  }
  errno = 0;
  if (std::fabs(x) > 0.01) return std::log(1.0 + x);
  // Nine terms of x - x^2/2 + x^3/3 - ... in Horner form.
  double r = 0.0;
  for (int n = 9; n >= 1; --n) r = x * (1.0 / n - r);
  return r;
}
