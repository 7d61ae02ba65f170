// The upper incomplete gamma function Gamma(a) Q(a, x) for 0 < a < 1 and 0 < x < 1, as
// Gamma(a) minus the power series of the lower one, with 1/a - x^a/a taken without
// cancellation.

#include <cmath>

#include "formula/stats/Distributions.h"

double gamma_ps(double x, double a) {
  dist_check(0 < x && x < 1, "0<x && x<1");
  dist_check(0 < a && a < 1, "0<a && a<1");
  const double g = gammod(a);
  const double lnx = std::log(x);
  const double c = std::fabs(lnx) < DIST_TINY / a ? -lnx : -exps(a * lnx) / a;
  double term = std::pow(x, a + 1.0) / (a + 1.0);
  double sum = term;
  for (int i = 2; i <= 40 && std::fabs(term) > TAMIS_EPSILON; ++i) {
    term = -x / i * (a + i - 1.0) / (a + i) * term;
    sum += term;
  }
  return sum + c - g;
}
