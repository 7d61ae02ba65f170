// The Poisson lower ratio sum S = sum(m <= k) P(m)/P(k); its factor becomes 0 at the atom
// at 0, so the sum ends there at the latest.

#include "formula/stats/Distributions.h"

int poisson_Jk(uint32_t k, double lambda, double* S) {
  double t = 1.0;
  int64_t n = 0;
  while (n <= POISSON_MAXIT && t >= TAMIS_EPSILON) {
    t = t * (static_cast<double>(k) - static_cast<double>(n)) / lambda;
    ++n;
  }
  if (!dist_check(n <= POISSON_MAXIT, "nstep <= POISSON_MAXIT")) {
    dist_report("poisson_Jk", 4, DistMode::F);
    return 4;
  }
  double s = 1.0;
  for (int64_t i = static_cast<int64_t>(k) - n + 1; i <= static_cast<int64_t>(k); ++i)
    s = static_cast<double>(i) / lambda * s + 1.0;
  *S = s;
  dist_report("poisson_Jk", 0, DistMode::N);
  return 0;
}
