// Start values of the beta quantile: the behaviour near 0 (I_x close to x^a/(a B(a, b)))
// and a normal approximation with third- and fourth-order corrections.

#include <cmath>

#include "formula/stats/DistInternal.h"

namespace {

double ExpOrTiny(double e) { return e < PREC_MIN_E_EXP ? DIST_TINY : std::exp(e); }

// The terms of the start near 0 that depend on the shapes alone, each kept as it is added.
struct NearZeroTerms {
  double lnF, lnB;          // ln(a + b), ln b
  double remA, remB, remF;  // stirling_rem of a, b and a + b
  double shiftA, shiftB;    // a ln(1 + b/a), b ln(1 + a/b)
};

NearZeroTerms ComputeNearZeroTerms(double a, double b) {
  return {std::log(a + b),     std::log(b),     stirling_rem(a), stirling_rem(b),
          stirling_rem(a + b), a * logs(b / a), b * logs(a / b)};
}

thread_local dist_detail::RecentShapePairs<NearZeroTerms> g_nearZeroTerms;

}  // namespace

void beta_qt0(double p, double a, double b, int option, double* first, double* second) {
  dist_check(AMIN <= a && a <= TAMIS_MAXINT, "AMIN <= a && a <= TAMIS_MAXINT");
  dist_check(AMIN <= b && b <= TAMIS_MAXINT, "AMIN <= b && b <= TAMIS_MAXINT");
  dist_check(PMIN <= p && p <= PMAX, "PMIN <= p && p <= PMAX");
  dist_check(option >= -2 && option <= +2, "option >= -2 && option <= +2");
  if (option == -1 || option == 1) {
    const double lp = option == -1 ? std::log(p) : logs(-p);
    *first = ExpOrTiny(lp / a);
    const NearZeroTerms& t = g_nearZeroTerms.Get(a, b, ComputeNearZeroTerms);
    *second = ExpOrTiny((t.lnF + lp - t.lnB + t.remA + t.remB - t.remF - t.shiftA - t.shiftB) / a);
    return;
  }
  if (option == 2 || option == -2) {
    // Option +2 works with 1 - p: its normal quantile is minus that of p, which also keeps
    // p = 1e-12 inside the range of the inverse normal function.
    double z;
    inv_normal_df(p, &z);
    if (option == 2) z = -z;
    const double m = a / (a + b);
    const double v = m * (1.0 - m);
    const double n = a * b / (a + b);
    const double sn = std::sqrt(n);
    const double z2 = z * z;
    *first = m + v * z / sn + v * (1.0 - 2.0 * m) * (z2 - 1.0) / (3.0 * n) +
             v * ((1.0 - 13.0 * v) * z2 - (7.0 - 37.0 * v)) * z / (36.0 * n * sn) -
             (1.0 - 2.0 * m) * v * (z2 * (3.0 * (23.0 * v + 1.0) * z2 + (7.0 - 379.0 * v)) - 4.0 * (4.0 - 43.0 * v)) /
                 (810.0 * n * n);
  }
}
