// Logarithm of the Poisson probability lambda^k e^(-lambda)/k!.

#include <cmath>

#include "formula/stats/Distributions.h"

// Shifts to c = k + 1 and builds ln(lambda/c) from the difference D, so that nearly equal values
// do not cancel.
void lnppoiss(uint32_t k, double lambda, double* out) {
  dist_check(k <= TAMIS_MAXINT, "0 <= k && k <= TAMIS_MAXINT");
  dist_check(0 < lambda && lambda <= TAMIS_MAXINT, "0 < lambda && lambda <= TAMIS_MAXINT");
  // P(0) is e^-lambda, so no Stirling remainder is needed.
  if (k == 0) {
    *out = -lambda;
    return;
  }
  const double c = k + 1.0;
  const double D = c - lambda;
  double d;  // ln(lambda/c)
  if (lambda < 1)
    d = std::log(lambda) - std::log(c);
  else if (D >= 0)
    d = -logs(D / lambda);
  else
    d = logs(-D / c);
  *out = D + c * d - stirling_rem(c) - d;
}
