// Newton's method on the gamma distribution function.

#include <cmath>

#include "formula/stats/DistInternal.h"

// Refines the start passed in *x, evaluating both tails and the density at each point, until the
// correction is small against fac.
void gamma_newton(double p, double a, double* x, DistTail kind) {
  // These values make the first test 0 >= -TAMIS_EPSILON, so the start itself is evaluated
  // unchanged.
  double delta = 0.0, fac = -1.0;
  for (int i = 1; i <= 35 && std::fabs(delta) >= TAMIS_EPSILON * fac; ++i) {
    *x += delta;
    double P, Q, f;
    gamma_df(*x, a, &P, &Q, &f);
    if (dist_status.code >= 2) {
      dist_report("gamma_newton", 4, DistMode::F);
      return;
    }
    dist_detail::NewtonStep(kind, p, P, Q, f, *x, &delta, &fac);
  }
  if (!dist_check(std::fabs(delta) < TAMIS_EPSILON * fac, "ABS(delta) < TAMIS_EPSILON*fac")) {
    dist_report("gamma_newton", 4, DistMode::F);
    return;
  }
  dist_report("gamma_newton", 0, DistMode::N);
}
