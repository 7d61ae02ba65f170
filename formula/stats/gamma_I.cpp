// The lower incomplete gamma ratio series: P(a, x) = f(x) (x/a) S with
// S = 1 + x/(a+1) + x^2/((a+1)(a+2)) + ...

#include "formula/stats/Distributions.h"

int gamma_Iax(double a, double x, double* S) {
  double t = 1.0;
  int32_t n = 0;
  while (n <= GAMMA_MAXIT && t >= TAMIS_EPSILON) {
    ++n;
    t *= x / (a + n);
  }
  if (!dist_check(n <= GAMMA_MAXIT, "n <= GAMMA_MAXIT")) {
    dist_report("gamma_Iax", 4, DistMode::F);
    return 4;
  }
  // Each step's ratio stands apart from the running sum, so that the divisions need not
  // wait for one another.
  double s = 1.0;
  for (int32_t k = n; k >= 1; --k) s = x / (a + k) * s + 1.0;
  *S = s;
  dist_report("gamma_Iax", 0, DistMode::N);
  return 0;
}
