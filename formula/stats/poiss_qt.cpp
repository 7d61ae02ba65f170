// Poisson quantiles with the fractional position of the probability within its atom. The
// start comes from a Cornish-Fisher expansion on the near side of the quantile, then at
// most 40 single steps reach it.

#include <cmath>

#include "formula/stats/Distributions.h"

namespace {

constexpr int kMaxSteps = 40;

// Starts a quantile: resets the status and, outside the domain, reports code 2.
bool Begin(const char* routine, double p, double lambda) {
  dist_begin(routine);
  if (lambda >= 0 && lambda <= TAMIS_MAXINT && p >= PMIN && p <= PMAX) return true;
  dist_report(routine, 2, DistMode::F);
  return false;
}

// The Cornish-Fisher start lambda + sqrt(lambda) z - 1/2 + (z^2 - 1)/6, cut to an integer.
double CornishFisher(double lambda, double z) {
  return std::trunc(lambda + std::sqrt(lambda) * z - 0.5 + (z * z - 1.0) / 6.0);
}

// Ends a quantile search: the probability must lie within the atom reached.
void Finish(const char* routine, double diff, double pk, double* frac) {
  dist_check(diff < pk, "diff < pEQk");
  if (diff > pk) {
    dist_report(routine, 4, DistMode::F);
    return;
  }
  *frac = diff / pk;
  dist_report(routine, 0, DistMode::N);
}

}  // namespace

void poisson_lower_quant(double p, double lambda, uint32_t* k, double* frac) {
  constexpr const char* kRoutine = "poisson_lower_quant";
  if (!Begin(kRoutine, p, lambda)) return;
  uint32_t n;
  double pk, cum, diff;
  if (lambda <= 36) {
    n = 0;
    pk = std::exp(-lambda);
    cum = 0.0;
    diff = p;
  } else {
    double z;
    normal_upper_quant(p, &z);
    // A start below the quantile; at least 1 so that the atom below it exists.
    n = static_cast<uint32_t>(std::fmax(CornishFisher(lambda, -z), 1.0));
    double gt;
    poisson_df(n - 1, lambda, &cum, &gt, &pk);
    diff = p - cum;
    pk = pk * lambda / n;
    if (!dist_check(diff >= 0.0, "diff >= 0.0")) {
      dist_report(kRoutine, 4, DistMode::F);
      return;
    }
  }
  for (int step = 0; step < kMaxSteps && diff >= pk; ++step) {
    ++n;
    cum += pk;
    pk = pk * lambda / n;
    diff = p - cum;
  }
  *k = n;
  Finish(kRoutine, diff, pk, frac);
}

void poisson_upper_quant(double p, double lambda, uint32_t* k, double* frac) {
  constexpr const char* kRoutine = "poisson_upper_quant";
  if (!Begin(kRoutine, p, lambda)) return;
  uint32_t n;
  if (lambda < 5e-13) {
    n = 0;
  } else if (lambda < 1e-6) {
    n = 1;
  } else if (lambda < 0.001) {
    n = 3;
  } else {
    double z;
    normal_upper_quant(p, &z);
    n = static_cast<uint32_t>(std::fmax(CornishFisher(lambda, z), 0.0)) + 2;
  }
  double le, gt, pk;
  poisson_df(n, lambda, &le, &gt, &pk);
  double diff = p - gt;
  if (!dist_check(diff >= 0.0, "diff >= 0.0")) {
    dist_report(kRoutine, 4, DistMode::F);
    return;
  }
  for (int step = 0; step < kMaxSteps && diff >= pk && n > 0; ++step) {
    gt += pk;
    pk = pk * n / lambda;
    --n;
    diff = p - gt;
  }
  *k = n;
  Finish(kRoutine, diff, pk, frac);
}
