// Logarithm of the gamma density x^(a-1) e^(-x)/Gamma(a). With a = j + 1 and x = lambda it
// is the logarithm of the Poisson probability of j.

#include <cmath>

#include "formula/stats/Distributions.h"

void lnpgamma(double a, double x, double* out) {
  dist_check(0 < x, "0 < x");
  dist_check(0 < a && a <= TAMIS_MAXINT, "0 < a && a <= TAMIS_MAXINT");
  double c;  // ln(x/a)
  if ((x < 1 && 1 < a) || (a < 1 && 1 < x))
    c = std::log(x) - std::log(a);
  else if (x >= a)
    c = logs((x - a) / a);
  else
    c = -logs((a - x) / x);
  *out = a - x + a * c - stirling_rem(a) - c;
}
