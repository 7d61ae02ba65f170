// The Poisson upper ratio sum S = sum(m > k) P(m)/P(k).

#include "formula/stats/Distributions.h"

// Counts the terms that matter first, then sums them backwards; on failure *S stays unset.
int poisson_Ik(uint32_t k, double lambda, double* S) {
  double t = 1.0;
  int64_t n = 0;
  while (n <= POISSON_MAXIT && t >= TAMIS_EPSILON) {
    ++n;
    t *= lambda / (static_cast<double>(k) + n);
  }
  if (!dist_check(n <= POISSON_MAXIT, "nstep <= POISSON_MAXIT")) {
    dist_report("poisson_Ik", 4, DistMode::F);
    return 4;
  }
  double s = 0.0;
  // For k = 2 and n = 2 this gives lambda/3 + lambda^2/12.
  for (int64_t i = k + n; i >= static_cast<int64_t>(k) + 1; --i) s = lambda / static_cast<double>(i) * (s + 1.0);
  *S = s;
  dist_report("poisson_Ik", 0, DistMode::N);
  return 0;
}
