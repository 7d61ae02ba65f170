// The beta distribution function in both tails with the density. The arguments are
// reflected so that x <= 1/2; the tail on the near side of the median is summed directly.

#include <algorithm>
#include <cmath>
#include <utility>

#include "formula/stats/DistInternal.h"

namespace {
constexpr const char* kRoutine = "beta_df";

// Both parameters below TAMIS_EPSILON / -PREC_MIN_E_EXP: the mass sits at the two ends.
constexpr double kTinyShapes = 1.50978783374313e-12;

void SetTails(double* lower, double* upper, double lowerValue, int32_t code) {
  *lower = lowerValue;
  *upper = 1.0 - lowerValue;
  dist_report(kRoutine, code, DistMode::F);
}

double MedianFromGamma(double a, double b) {
  double t = lnGamma(a + 1.0) - std::log(2.0);
  if (b > 100)
    t -= a * std::log(b);
  else
    t += lnGamma(b) - lnGamma(a + b);
  if (std::fabs(t) < DIST_TINY * a) return 0.5;
  return std::min(std::exp(t / a), 0.5);
}

// The scale of the upper power series: Gamma(a) and b^a Gamma(b)/Gamma(a + b), each with
// its logarithm.
struct PowerSeriesScale {
  double gammaA, lnGammaA, ratio, lnRatio;
};

PowerSeriesScale ComputePowerSeriesScale(double a, double b) {
  const double T = beta_lnratio(a, b);
  return {Gamma(a), lnGamma(a), std::exp(T), T};
}

thread_local dist_detail::RecentShapePairs<PowerSeriesScale> g_powerSeriesScale;

}  // namespace

double beta_median(double a, double b) {
  if (b >= 1 && a >= 0.6) return a / (a + b) - (b - a) / (3.0 * (a + b) * (a + b));
  thread_local dist_detail::RecentShapePairs<double> median;
  return median.Get(a, b, MedianFromGamma);
}

void beta_df_lower(double x, double a, double b, double* lower, double* upper, double density, double L) {
  double J;
  if (L >= PREC_MIN_E_EXP) {
    if (beta_Iabx(a, b, x, &J) != 0) {
      dist_report(kRoutine, 4, DistMode::N);
      return;
    }
    // From J = 1 on the logarithm cannot take the sum below the limit that L is above.
    if (J < 1 && std::log(J) + L < PREC_MIN_E_EXP)
      SetTails(lower, upper, 0.0, 1);
    else
      SetTails(lower, upper, density * J, 0);
    return;
  }
  const double r = (b - 1.0) / (a + 1.0) * x / (1.0 - x);
  if (b > 1 && L - std::log(1.0 - r) >= PREC_MIN_E_EXP) {
    if (beta_Iabx(a, b, x, &J) != 0) {
      dist_report(kRoutine, 4, DistMode::N);
      return;
    }
    const double l = std::log(J) + L;
    if (l >= PREC_MIN_E_EXP) {
      SetTails(lower, upper, std::exp(l), 0);
      return;
    }
  }
  SetTails(lower, upper, 0.0, 1);
}

void beta_df_upper(double x, double a, double b, double* lower, double* upper, double density, double L) {
  if (a < 1 && b * x < 1) {
    const double P = beta_ps(x, a, b);
    const PowerSeriesScale& s = g_powerSeriesScale.Get(a, b, ComputePowerSeriesScale);
    const double u = std::log(P) - s.lnGammaA - s.lnRatio < PREC_MIN_E_EXP ? 0.0 : P / s.gammaA / s.ratio;
    SetTails(upper, lower, u, 0);
    return;
  }
  const double M = std::log(1.0 - x) + L - std::log(b);
  double J;
  if (M >= PREC_MIN_E_EXP) {
    if (beta_Jabx(a, b, x, &J) != 0) {
      dist_report(kRoutine, 4, DistMode::N);
      return;
    }
    SetTails(upper, lower, std::exp(M) * J, 0);
    return;
  }
  const double r = (a - 1.0) / (b + 1.0) * (1.0 - x) / x;
  if (a > 1 && M - std::log(1.0 - r) >= PREC_MIN_E_EXP) {
    if (beta_Jabx(a, b, x, &J) != 0) {
      dist_report(kRoutine, 4, DistMode::N);
      return;
    }
    const double l = std::log(J) + M;
    if (l >= PREC_MIN_E_EXP) {
      SetTails(upper, lower, std::exp(l), 0);
      return;
    }
  }
  SetTails(upper, lower, 0.0, 1);
}

void beta_df(double x, double a, double b, double* lower, double* upper, double* density) {
  dist_begin(kRoutine);
  if (!(x >= 0 && x <= 1 && a >= 0 && a <= TAMIS_MAXINT && b >= 0 && b <= TAMIS_MAXINT)) {
    dist_report(kRoutine, 2, DistMode::F);
    return;
  }
  if (x < DIST_TINY || x == 1) {
    *density = -1.0;
    SetTails(lower, upper, x == 1 ? 1.0 : 0.0, 0);
    return;
  }
  if (std::max(a, b) < kTinyShapes || std::min(a, b) == 0) {
    // The mass sits at the ends: b/(a+b) at 0 and a/(a+b) at 1; a zero parameter puts all
    // of it at its end, and two zeros split it evenly.
    *density = -1.0;
    const double atZero = a + b > 0 ? b / (a + b) : 0.5;
    *lower = atZero;
    *upper = a + b > 0 ? a / (a + b) : 0.5;
    dist_report(kRoutine, 1, DistMode::F);
    return;
  }
  const bool swapped = x > 0.5;
  if (swapped) {
    std::swap(a, b);
    x = 1.0 - x;
  }
  double L;
  lnpbeta(a, b, x, &L);
  *density = L < PREC_MIN_E_EXP ? 0.0 : std::exp(L);
  if (x <= beta_median(a, b))
    beta_df_lower(x, a, b, lower, upper, *density, L);
  else
    beta_df_upper(x, a, b, lower, upper, *density, L);
  if (swapped) std::swap(*lower, *upper);
}
