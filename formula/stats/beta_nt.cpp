// Newton's method on the beta distribution function. A step that would return to the
// previous iterate is halved, which breaks two-cycles.

#include <cmath>

#include "formula/stats/DistInternal.h"

void beta_newton(double p, double a, double b, double* x, DistTail kind) {
  double delta = 0.0, fac = 1.0, previous = -1.0;
  for (int i = 1; i <= 500; ++i) {
    if (std::fabs(*x + delta - previous) < 2.220446049250313e-16) {
      previous = *x;
      *x += delta / 2.0;
    } else {
      previous = *x;
      *x += delta;
    }
    double P, Q, f;
    beta_df(*x, a, b, &P, &Q, &f);
    if (dist_status.code > 1) {
      dist_report("beta_newton", 4, DistMode::F);
      return;
    }
    dist_detail::NewtonStep(kind, p, P, Q, f, *x, &delta, &fac);
    if (std::fabs(delta) <= TAMIS_EPSILON * fac) break;
  }
  if (!dist_check(std::fabs(delta) <= TAMIS_EPSILON * fac, "ABS(delta) <= TAMIS_EPSILON*fac")) {
    dist_report("beta_newton", 4, DistMode::F);
    return;
  }
  dist_report("beta_newton", 0, DistMode::N);
}
