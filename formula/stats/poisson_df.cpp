// The Poisson distribution function: both tails and the point probability, the small
// tail summed directly as a multiple of the point probability.

#include <cmath>

#include "formula/stats/Distributions.h"

namespace {
constexpr const char* kRoutine = "poisson_df";

// Sets the small tail from its logarithm m (0 below the underflow limit) and the other
// one as its complement.
void SetFromLog(double m, double* small, double* other) {
  if (m >= PREC_MIN_E_EXP) {
    *small = std::exp(m);
    *other = 1.0 - *small;
    dist_report(kRoutine, 0, DistMode::F);
  } else {
    *small = 0.0;
    *other = 1.0;
    dist_report(kRoutine, 1, DistMode::F);
  }
}
}  // namespace

void poisson_df(uint32_t k, double lambda, double* le, double* gt, double* eq) {
  dist_begin(kRoutine);
  if (!(lambda >= 0 && lambda <= TAMIS_MAXINT && k <= POISSON_MAXIT)) {
    dist_report(kRoutine, 2, DistMode::F);
    return;
  }
  if (lambda == 0) {
    *eq = k == 0 ? 1.0 : 0.0;
    *le = 1.0;
    *gt = 0.0;
    dist_report(kRoutine, 0, DistMode::F);
    return;
  }
  double l;
  lnppoiss(k, lambda, &l);
  *eq = l < PREC_MIN_E_EXP ? 0.0 : std::exp(l);
  // The small tail is summed as a multiple S of the point probability: the lower one
  // (poisson_Jk) when k <= lambda - 1, else the upper one (poisson_Ik). When the point
  // probability underflows, a geometric bound of the tail decides whether it is worth
  // summing in logarithms.
  const bool lowerSmall = k <= lambda - 1.0;
  double* small = lowerSmall ? le : gt;
  double* other = lowerSmall ? gt : le;
  const bool direct = l >= PREC_MIN_E_EXP;
  if (!direct) {
    const double d = lambda / (k + 1.0);
    const double bound = lowerSmall ? l - std::log(1.0 - k / lambda) : std::log(d / (1.0 - d)) + l;
    if (bound < PREC_MIN_E_EXP) {
      SetFromLog(-HUGE_VAL, small, other);
      return;
    }
  }
  double S;
  if ((lowerSmall ? poisson_Jk(k, lambda, &S) : poisson_Ik(k, lambda, &S)) != 0) {
    dist_report(kRoutine, 4, DistMode::N);
    return;
  }
  if (direct) {
    *small = *eq * S;
    *other = 1.0 - *small;
    dist_report(kRoutine, 0, DistMode::F);
  } else {
    SetFromLog(std::log(S) + l, small, other);
  }
}
