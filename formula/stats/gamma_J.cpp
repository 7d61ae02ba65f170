// The upper incomplete gamma ratio: Q(a, x) = f(x) J with the asymptotic expansion
// J = 1 + (a-1)/x + (a-1)(a-2)/x^2 + ..., which terminates for integer a; where its terms
// stop decreasing the remainder comes from the continued fraction.

#include <cmath>

#include "formula/stats/Distributions.h"

int gamma_Jax(double a, double x, double* J) {
  double t = 1.0;
  int32_t i = 0;
  while (t >= TAMIS_EPSILON && a - 1.0 >= i && i <= GAMMA_MAXIT) {
    ++i;
    t = (a - i) / x * t;
  }
  if (!dist_check(i <= GAMMA_MAXIT, "n <= GAMMA_MAXIT")) {
    dist_report("gamma_Jax", 4, DistMode::F);
    return 4;
  }
  double j = 1.0;
  if (t >= TAMIS_EPSILON) {
    i = static_cast<int32_t>(a);
    if (gamma_Jc(x, a - i, &j) != 0) {
      dist_report("gamma_Jax", 4, DistMode::F);
      return 4;
    }
  }
  for (int32_t n = i; n >= 1; --n) j = (a - n) * j / x + 1.0;
  *J = j;
  dist_report("gamma_Jax", 0, DistMode::N);
  return 0;
}
