// The power series of the upper beta tail for a small first parameter, and the logarithm
// of b^a Gamma(b)/Gamma(a + b) without cancellation.

#include <cmath>

#include "formula/stats/DistInternal.h"

double beta_lnratio(double a, double b) {
  if (a >= 1e-5 && b < 50) return a * std::log(b) + lnGamma(b) - lnGamma(a + b);
  if (b >= 50) {
    const double c = a * (1.0 - a) / (2.0 * b);
    return c * (1.0 + ((1.0 - 2.0 * a) - a * (1.0 - a) / b -
                       (1.0 - 2.0 * a) * (1.0 + 3.0 * a - 3.0 * a * a) / (10.0 * b * b)) /
                          (6.0 * b));
  }
  if (b < 0.006) {
    // Euler's constant, pi^2/6 and 2 zeta(3).
    return (a - 1.0) * std::log(b) + std::log(a + b) + 0.5772156649015329 * a -
           a * (a + 2.0 * b) / 2.0 * 1.6449340668482264 +
           a * (a * a + 3.0 * a * b + 3.0 * b * b) / 6.0 * 2.4041138063191885;
  }
  return a * (std::log(b) - digamma(b)) - trigamma(b) * a * a / 2.0 - tetragamma(b) * a * a * a / 6.0;
}

namespace {

// The terms of the series that depend on the shapes alone.
struct SeriesConstants {
  double g;  // (1 - Gamma(1 + a))/a
  double h;  // Gamma(a) (b^a Gamma(b)/Gamma(a + b) - 1)
};

SeriesConstants ComputeSeriesConstants(double a, double b) {
  const double h = a >= 1e-5 && b < 50 ? Gamma(a) * (std::pow(b, a) * Gamma(b) / Gamma(a + b) - 1.0)
                                       : Gamma(a) * exps(beta_lnratio(a, b));
  return {gammod(a), h};
}

thread_local dist_detail::RecentShapePairs<SeriesConstants> g_seriesConstants;

}  // namespace

double beta_ps(double x, double a, double b) {
  dist_check(0 < a && a < 1, "0<a && a<1");
  dist_check(b >= a, "b>=a");
  dist_check(0 < x && x <= 0.5, "0<x && x<= 0.5");
  const SeriesConstants& k = g_seriesConstants.Get(a, b, ComputeSeriesConstants);
  const double g = k.g, h = k.h;
  const double lnbx = std::log(b * x);
  const double power = std::exp(a * lnbx);  // (b x)^a
  // 1/a - (b x)^a / a; exps(y) is e^y - 1 from |y| > 0.01 on.
  double c;
  if (std::fabs(lnbx) < DIST_TINY / a)
    c = -lnbx;
  else
    c = std::fabs(a * lnbx) > 0.01 ? -(power - 1.0) / a : -exps(a * lnbx) / a;
  double term = x * power * (b - 1.0) / (a + 1.0);
  double sum = term;
  for (int i = 2; i <= 30 && std::fabs(term) > TAMIS_EPSILON; ++i) {
    term = x * (-(b - i) / i) * (a + i - 1.0) / (a + i) * term;
    sum += term;
  }
  return -g + h + c + sum;
}
