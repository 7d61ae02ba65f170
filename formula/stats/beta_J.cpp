// The upper beta ratio: 1 - I_x(a, b) = f(x) (1-x)/b J, by the series in (1-x)/x, which
// terminates for integer a; otherwise the fractional part of a goes to the continued
// fraction and the integer part is added by recurrence.

#include <cmath>

#include "formula/stats/Distributions.h"

int beta_Jabx(double a, double b, double x, double* J) {
  const double ratio = (1.0 - x) / x;
  double t = 1.0, r = 0.0;
  int32_t n = 0;
  while (std::fabs(t) >= TAMIS_EPSILON && r >= -0.5 && n <= BETA_MAXIT) {
    ++n;
    r = (a - n) / (b + n) * ratio;
    t = r * t;
  }
  if (!dist_check(n <= BETA_MAXIT, "n <= BETA_MAXIT")) {
    dist_report("beta_Jabx", 4, DistMode::F);
    return 4;
  }
  double j;
  if (std::fabs(t) >= TAMIS_EPSILON) {
    n = static_cast<int32_t>(std::floor(a));
    if (beta_Jc(a - n, b + n, x, &j) != 0) {
      dist_report("beta_Jabx", 4, DistMode::F);
      return 4;
    }
  } else {
    // The geometric tail whose ratio tends to -(1-x)/x sums to x.
    j = n <= a - 1.0 ? 1.0 : x;
  }
  for (int32_t k = n; k >= 1; --k) j = (a - k) / (b + k) * ratio * j + 1.0;
  *J = j;
  dist_report("beta_Jabx", 0, DistMode::N);
  return 0;
}
