// The lower beta ratio: I_x(a, b) = f(x) J. First the series in x/(1-x), which terminates
// for integer b; where its terms do not fall fast enough, the hypergeometric series.

#include <cmath>

#include "formula/stats/Distributions.h"

namespace {
// The first ratios of the series are kept for its sum.
constexpr int32_t kKeptRatios = 64;
}  // namespace

int beta_Iabx(double a, double b, double x, double* J) {
  const double ratio = x / (1.0 - x);
  double t = 1.0, r = 0.0;
  double ratios[kKeptRatios + 1];
  int32_t n = 0;
  while (std::fabs(t) >= TAMIS_EPSILON && r >= -0.5 && n <= BETA_MAXIT) {
    ++n;
    r = (b - n) / (a + n) * ratio;
    if (n <= kKeptRatios) ratios[n] = r;
    t = r * t;
  }
  if (!dist_check(n <= BETA_MAXIT, "n1 <= BETA_MAXIT")) {
    dist_report("beta_Iabx", 4, DistMode::F);
    return 4;
  }
  if (std::fabs(t) < TAMIS_EPSILON) {
    // The geometric tail whose ratio tends to -x/(1-x) sums to 1 - x.
    double S = n <= b - 1.0 ? 1.0 : 1.0 - x;
    for (int32_t k = n; k >= 1; --k) S = (k <= kKeptRatios ? ratios[k] : (b - k) / (a + k) * ratio) * S + 1.0;
    *J = x / a * S;
    dist_report("beta_Iabx", 0, DistMode::N);
    return 0;
  }
  t = 1.0;
  int32_t k = 0;
  while (std::fabs(t) >= TAMIS_EPSILON && k <= BETA_MAXIT) {
    ++k;
    t = t * (a + b + k - 1.0) * x / (a + k);
  }
  if (!dist_check(k <= BETA_MAXIT, "n2 <= BETA_MAXIT")) {
    dist_report("beta_Iabx", 4, DistMode::F);
    return 4;
  }
  double S = 1.0 / (1.0 - x);
  for (int32_t j = k; j >= 1; --j) S = (a + b + j - 1.0) * x / (a + j) * S + 1.0;
  *J = (1.0 - x) * x / a * S;
  dist_report("beta_Iabx", 0, DistMode::N);
  return 0;
}
