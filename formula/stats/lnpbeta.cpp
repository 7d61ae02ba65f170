// Logarithm of the beta density, computed from Stirling remainders so that the large
// terms cancel analytically rather than numerically.

#include <cmath>

#include "formula/stats/Distributions.h"

void lnpbeta(double a, double b, double x, double* out) {
  dist_check(0 < x && x < 1, "0 < x && x < 1");
  dist_check(0 < a && a <= TAMIS_MAXINT, "0 < a && a <= TAMIS_MAXINT");
  dist_check(0 < b && b <= TAMIS_MAXINT, "0 < b && b <= TAMIS_MAXINT");
  const double f = a + b;
  const double D = x * f - a;
  double e;  // ln(x f / a)
  if (a > 1)
    e = D >= 0 ? logs(D / a) : -logs(-D / (x * f));
  else
    e = std::log(f) + std::log(x) - std::log(a);
  double d;  // ln((1 - x) f / b)
  if (b > 1)
    d = D >= 0 ? -logs(D / (f * (1.0 - x))) : logs(-D / b);
  else
    d = std::log(f) + std::log(1.0 - x) - std::log(b);
  *out = stirling_rem(f) - stirling_rem(a) - stirling_rem(b) + a * e + b * d - e - d + std::log(f);
}
