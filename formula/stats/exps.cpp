// e^x - 1 without cancellation near 0.

#include <cerrno>
#include <cfloat>
#include <cmath>

#include "formula/stats/Distributions.h"

double exps(double x) {
  const bool aboveMin = dist_check(x > PREC_MIN_E_EXP, "x > PREC_MIN_E_EXP");
  const bool belowMax = dist_check(x < PREC_MAX_E_EXP, "x < PREC_MAX_E_EXP");
  if ((!aboveMin && x < PREC_MIN_E_EXP) || (!belowMax && x > PREC_MAX_E_EXP)) {
    errno = EDOM;
    return -DBL_MAX;
  }
  errno = 0;
  if (std::fabs(x) > 0.01) return std::exp(x) - 1.0;
  // Nine terms of the Taylor series in Horner form: x + x^2/2! + ... + x^9/9!.
  double r = 0.0;
  for (int n = 9; n >= 1; --n) r = (r + 1.0) * x / n;
  return r;
}
