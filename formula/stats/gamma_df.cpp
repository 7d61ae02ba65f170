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

namespace {

constexpr double kSqrtPi = 1.7724538509055160;  // Gamma(1/2)
constexpr double kInvSqrtPi = 0.5641895835477563;
// Below it the density of shape 1/2 is certainly above the underflow limit: ln f(x) =
// -x - ln(pi x)/2 >= PREC_MIN_E_EXP. Above it the general logarithm decides.
constexpr double kHalfShapeSafeX = 600.0;

// The factors of the two series of shape 1/2, fixed by the shape: 1/(k + 1/2) and
// (k - 1/2)/(k (k + 1/2)), so that a term costs multiplications alone.
constexpr int kHalfShapeTerms = 41;
struct HalfShapeFactors {
  double reciprocal[kHalfShapeTerms];
  double power[kHalfShapeTerms];
};
constexpr HalfShapeFactors kHalfShapeFactors = [] {
  HalfShapeFactors f{};
  for (int k = 1; k < kHalfShapeTerms; ++k) {
    f.reciprocal[k] = 1.0 / (k + 0.5);
    f.power[k] = (k - 0.5) / (k * (k + 0.5));
  }
  return f;
}();

// gamma_Iax for shape 1/2 at x up to its median, where the terms fall below TAMIS_EPSILON
// within a dozen steps.
double HalfShapeLowerSeries(double x) {
  double t = 1.0;
  int n = 0;
  while (t >= TAMIS_EPSILON && n + 1 < kHalfShapeTerms) {
    ++n;
    t *= x * kHalfShapeFactors.reciprocal[n];
  }
  double s = 1.0;
  for (int k = n; k >= 1; --k) s = x * kHalfShapeFactors.reciprocal[k] * s + 1.0;
  return s;
}

// The sum of gamma_ps for shape 1/2, 0 < x < 1: Gamma(1/2) Q(1/2, x) = sum + (2 - 2 sqrt(x))
// - gammod(1/2).
double HalfShapePowerSeries(double x, double root) {
  double term = x * root / 1.5;
  double sum = term;
  for (int i = 2; i < kHalfShapeTerms && std::fabs(term) > TAMIS_EPSILON; ++i) {
    term = -x * kHalfShapeFactors.power[i] * term;
    sum += term;
  }
  return sum;
}

// Shape 1/2, the normal distribution's: the paths of the general routine with the
// constants of the shape taken once, f(x) = e^-x / sqrt(pi x) and Gamma(1/2) = sqrt(pi).
void HalfShape(double x, double* lower, double* upper, double* density) {
  // The median and 1 - Gamma(3/2) as the general routines compute them.
  static const double median = gamma_median(0.5);
  static const double halfGammod = gammod(0.5);
  if (x > kHalfShapeSafeX) {
    double L;
    lnpgamma(0.5, x, &L);
    *density = L < PREC_MIN_E_EXP ? 0.0 : std::exp(L);
    gamma_df_upper(x, 0.5, lower, upper, *density, L);
    return;
  }
  const double root = std::sqrt(x);
  const double e = std::exp(-x);
  *density = e * kInvSqrtPi / root;
  if (x <= median) {
    *lower = 2.0 * kInvSqrtPi * root * e * HalfShapeLowerSeries(x);
    *upper = 1.0 - *lower;
  } else if (x < 1) {
    *upper = (HalfShapePowerSeries(x, root) - 2.0 * (root - 1.0) - halfGammod) / kSqrtPi;
    *lower = 1.0 - *upper;
  } else {
    double J;
    if (gamma_Jc(x, 0.5, &J) != 0) {
      dist_report("gamma_Jax", 4, DistMode::F);
      dist_report(kRoutine, 4, DistMode::N);
      return;
    }
    *upper = *density * J;
    *lower = 1.0 - *upper;
  }
  dist_report(kRoutine, 0, DistMode::F);
}

}  // namespace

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
  if (a == 0.5) {
    HalfShape(x, lower, upper, density);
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
