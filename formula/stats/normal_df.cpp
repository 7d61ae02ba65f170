// The standard normal distribution function and its quantiles, through the gamma
// distribution with shape 1/2: for z >= 0, 2 (1 - Phi(z)) = Q(1/2, z^2/2).

#include <cfloat>
#include <cmath>

#include "formula/stats/DistInternal.h"

namespace {

constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kSqrtHalfPi = 1.2533141373155003;  // sqrt(pi/2)

// Limits of normal_erfc: above the first erfc is 0, below the second 2, and within the
// third of 0 it is 1.
struct ErfcLimits {
  double zero;
  double two;
  double one;
};
constexpr ErfcLimits kErfcLimits = {26.5694, -5.625, 1e-14};

bool InQuantileDomain(double p) { return p >= PMIN && p <= PMAX; }

}  // namespace

double normal_erfc(double z) {
  if (z > kErfcLimits.zero) return 0.0;
  if (z < kErfcLimits.two) return 2.0;
  if (std::fabs(z) < kErfcLimits.one) return 1.0;
  double P = 0.0, Q = 0.0, f;
  gamma_df(z * z, 0.5, &P, &Q, &f);
  return z >= 0 ? Q : 1.0 + P;
}

void normal_df(double x, double* lower, double* upper) {
  dist_begin("normal_df");
  if (x >= 0) {
    *upper = normal_erfc(x / kSqrt2) / 2.0;
    *lower = 1.0 - *upper;
  } else {
    *lower = normal_erfc(-x / kSqrt2) / 2.0;
    *upper = 1.0 - *lower;
  }
  if (dist_status.code >= 2) {
    *lower = DBL_MAX;
    *upper = DBL_MAX;
  }
  dist_report("normal_df", 0, DistMode::N);
}

namespace {

// z >= 0 with 1 - Phi(z) = p for 0 < p <= 1/2, without the domain check (the inverse
// normal function passes the exact complement 1 - p, which may lie marginally below PMIN).
void UpperQuantile(double p, double* z) {
  const double q = 1.0 - 2.0 * p;
  if (q <= 1e-5) {
    // Linear behaviour at the median.
    *z = q * kSqrtHalfPi;
    return;
  }
  double z0;
  norm_qt0(p, &z0);
  double y = z0 * z0 / 2.0;
  if (p > 0.25)
    gamma_newton(q, 0.5, &y, DistTail::L);
  else
    gamma_newton(2.0 * p, 0.5, &y, DistTail::U);
  *z = std::sqrt(2.0 * y);
}

}  // namespace

void normal_upper_quant(double p, double* z) {
  if (!dist_detail::BeginQuantile("normal_upper_quant", InQuantileDomain(p), z)) return;
  UpperQuantile(p, z);
  dist_report("normal_upper_quant", 0, DistMode::N);
}

void normal_lower_quant(double p, double* z) {
  if (!dist_detail::BeginQuantile("normal_lower_quant", InQuantileDomain(p), z)) return;
  normal_upper_quant(p, z);
  *z = -*z;
}

void inv_normal_df(double p, double* z) {
  if (!dist_detail::BeginQuantile("inv_normal_df", p >= PMIN && p <= 0.999999999999, z)) return;
  if (p >= 0.5) {
    UpperQuantile(1.0 - p, z);  // 1 - p is exact here
  } else {
    UpperQuantile(p, z);
    *z = -*z;
  }
  dist_report("inv_normal_df", 0, DistMode::N);
}
