// The central and noncentral F distribution function and the central F quantiles, all
// through the beta distribution: n1 F/(n2 + n1 F) is Beta(n1/2, n2/2).

#include "formula/stats/DistInternal.h"

namespace {

bool InQuantileDomain(double p, double n1, double n2) {
  return p >= PMIN && p <= PMAX && n1 >= 0.002 && n1 <= TAMIS_MAXDF && n2 >= 0.002 && n2 <= TAMIS_MAXDF;
}

// Scales the quantile x of Beta(a, b) (y = 1 - x) to the F quantile (b/a) x/y for
// a = n1/2 and b = n2/2; a complement of 0 means an infinite quantile.
void ScaleBetaQuantile(const char* routine, double n1, double n2, double beta, double complement, double* x) {
  *x = beta;
  if (complement == 0) {
    dist_report(routine, 4, DistMode::F);
    return;
  }
  *x = (n2 / 2.0) / (complement * n1 / 2.0) * beta;
  dist_report(routine, 0, DistMode::N);
}

}  // namespace

void F_ncdf(double x, double n1, double n2, double ncp, double* lower, double* upper) {
  dist_begin("F_ncdf");
  if (!(x >= 0 && n1 >= 0 && n1 <= TAMIS_MAXDF && n2 >= 0 && n2 <= TAMIS_MAXDF && ncp >= 0)) {
    dist_report("F_ncdf", 2, DistMode::F);
    return;
  }
  const double h1 = n1 / 2.0, h2 = n2 / 2.0;
  // The beta variable stays at most 1/2.
  if (x <= h2 / h1)
    beta_ncdf(h1 * x / (h2 + h1 * x), h1, h2, ncp / 2.0, lower, upper);
  else
    beta_ncdf2(h2 / (h1 * x + h2), h2, h1, ncp / 2.0, upper, lower);
  dist_report("F_ncdf", 0, DistMode::N);
}

void F_upper_qt(double p, double n1, double n2, double* x) {
  if (!dist_detail::BeginQuantile("F_upper_qt", InQuantileDomain(p, n1, n2), x)) return;
  double y, complement;
  beta_qt(p, n2 / 2.0, n1 / 2.0, &y, &complement);
  ScaleBetaQuantile("F_upper_qt", n1, n2, complement, y, x);
}

void F_lower_qt(double p, double n1, double n2, double* x) {
  if (!dist_detail::BeginQuantile("F_lower_qt", InQuantileDomain(p, n1, n2), x)) return;
  double beta, y;
  beta_qt(p, n1 / 2.0, n2 / 2.0, &beta, &y);
  ScaleBetaQuantile("F_lower_qt", n1, n2, beta, y, x);
}
