// The gamma distribution function in both tails with the density. The tail on the near
// side of the median is summed directly and the other one taken as its complement.

#include <cmath>

#include "formula/stats/Distributions.h"

namespace {
constexpr const char* kRoutine = "gamma_df";
}

double gamma_median(double a) {
  if (a >= 0.59) return a - 1.0 / 3.0;
  // The small shapes come back again and again (a = 1/2 for the normal distribution).
  thread_local double lastA = NAN, lastMedian = 0.0;
  if (a == lastA) return lastMedian;
  const double t = (lnGamma(a + 1.0) - std::log(2.0)) / a;
  lastA = a;
  lastMedian = t < PREC_MIN_E_EXP ? 0.0 : std::exp(t);
  return lastMedian;
}

void gamma_df_lower(double x, double a, double* lower, double* upper, double density, double L) {
  const double M = std::log(x / a) + L;
  double S;
  if (M >= PREC_MIN_E_EXP) {
    if (gamma_Iax(a, x, &S) != 0) {
      dist_report(kRoutine, 4, DistMode::N);
      return;
    }
    *lower = std::exp(M) * S;
  } else {
    const double r = x / (a + 1.0);
    if (M - std::log(1.0 - r) < PREC_MIN_E_EXP) {
      *lower = 0.0;
      *upper = 1.0;
      dist_report(kRoutine, 1, DistMode::F);
      return;
    }
    if (gamma_Iax(a, x, &S) != 0) {
      dist_report(kRoutine, 4, DistMode::N);
      return;
    }
    const double l = std::log(S) + M;
    if (l < PREC_MIN_E_EXP) {
      *lower = 0.0;
      *upper = 1.0;
      dist_report(kRoutine, 1, DistMode::F);
      return;
    }
    *lower = std::exp(l);
  }
  *upper = 1.0 - *lower;
  dist_report(kRoutine, 0, DistMode::F);
}

void gamma_df_upper(double x, double a, double* lower, double* upper, double density, double L) {
  if (a >= 1 || x >= 1) {
    double J;
    if (L >= PREC_MIN_E_EXP) {
      if (gamma_Jax(a, x, &J) != 0) {
        dist_report(kRoutine, 4, DistMode::N);
        return;
      }
      *upper = density * J;
      *lower = 1.0 - *upper;
      dist_report(kRoutine, 0, DistMode::F);
      return;
    }
    if (a > 1 && L - std::log(1.0 - (a - 1.0) / x) >= PREC_MIN_E_EXP) {
      if (gamma_Jax(a, x, &J) != 0) {
        dist_report(kRoutine, 4, DistMode::N);
        return;
      }
      const double l = L + std::log(J);
      if (l >= PREC_MIN_E_EXP) {
        *upper = std::exp(l);
        *lower = 1.0 - *upper;
        dist_report(kRoutine, 0, DistMode::F);
        return;
      }
    }
    *upper = 0.0;
    *lower = 1.0;
    dist_report(kRoutine, 1, DistMode::F);
    return;
  }
  // a < 1 and x < 1: the power series of the upper incomplete gamma function.
  const double P = gamma_ps(x, a);
  *upper = std::log(P) - lnGamma(a) < PREC_MIN_E_EXP ? 0.0 : P / Gamma(a);
  *lower = 1.0 - *upper;
  dist_report(kRoutine, 0, DistMode::F);
}

void gamma_df(double x, double a, double* lower, double* upper, double* density) {
  dist_begin(kRoutine);
  if (!(a > 0 && x >= 0 && a <= TAMIS_MAXINT)) {
    dist_report(kRoutine, 2, DistMode::F);
    return;
  }
  if (x < DIST_TINY) {
    *lower = 0.0;
    *upper = 1.0;
    dist_report(kRoutine, 0, DistMode::F);
    return;
  }
  if (x > TAMIS_MAXDF) {
    *lower = 1.0;
    *upper = 0.0;
    dist_report(kRoutine, 0, DistMode::F);
    return;
  }
  double L;
  lnpgamma(a, x, &L);
  *density = L < PREC_MIN_E_EXP ? 0.0 : std::exp(L);
  if (x <= gamma_median(a))
    gamma_df_lower(x, a, lower, upper, *density, L);
  else
    gamma_df_upper(x, a, lower, upper, *density, L);
}
