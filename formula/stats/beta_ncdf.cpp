// The noncentral beta distribution as a Poisson mixture of central beta distributions:
// the first kind carries the noncentrality on the first parameter (lower tail
// sum P(j) I_x(a + j, b)), the second kind on the second (sum P(j) I_x(a, b + j)).

#include <cmath>

#include "formula/stats/Distributions.h"
#include "formula/stats/PoissonMixtureSum.h"

namespace dist_detail {

bool PoissonRangeEdge(void (*quantile)(double, double, uint32_t*, double*), double lambda, const char* routine,
                      int64_t* index) {
  uint32_t k = 0;
  double frac;
  quantile(kMixtureTolerance, lambda, &k, &frac);
  if (dist_status.code >= 2) {
    dist_report(routine, 4, DistMode::F);
    return false;
  }
  *index = k;
  return true;
}

}  // namespace dist_detail

using namespace dist_detail;

namespace {

// The width of the Poisson range above its mean, in standard deviations.
constexpr double kPoissonRangeWidth = 6.1738;
constexpr int64_t kMaxIndex = 100000000;

struct Params {
  double x, a, b, lambda;
  double LnWeight(int64_t j) const {
    double l;
    lnpgamma(j + 1.0, lambda, &l);
    return l;
  }
};

// First kind, lower tail: P(j) I_x(a + j, b), walked down.
struct FirstLower : Params {
  double Step(int64_t j, double J) const { return x / (a + j) * ((a + b + j) * J + 1.0 - x); }
  double Search(int64_t j, double J) const {
    return lambda / j * (a + b + j - 1.0) * J / ((a + b + j - 1.0) * J + 1.0 - x);
  }
  double Past(int64_t j, double J) const { return ((1.0 - x) / ((a + b + j - 1.0) * J) + 1.0) * j / lambda; }
  double LnDensity(int64_t j) const {
    double l;
    lnpbeta(a + j, b, x, &l);
    return l;
  }
};

// First kind, upper tail: P(j) (1 - I_x(a + j, b)), walked up.
struct FirstUpper : Params {
  double Step(int64_t j, double J) const { return (1.0 - x) / (a + b + j) + (a + j) * J / ((a + b + j) * x); }
  double Search(int64_t j, double J) const {
    return (a + j) * ((j + 1.0) / lambda) * J / (x * (1.0 - x) + (a + j) * J);
  }
  double Past(int64_t j, double J) const { return lambda / (j + 1.0) * (x * (1.0 - x) / ((a + j) * J) + 1.0); }
  double LnDensity(int64_t j) const {
    double l;
    lnpbeta(a + j, b, x, &l);
    return l;
  }
};

// Second kind, lower tail: P(j) I_x(a, b + j), walked up.
struct SecondLower : Params {
  double Step(int64_t j, double J) const { return x / (a + b + j) + (b + j) * J / ((1.0 - x) * (a + b + j)); }
  double Search(int64_t j, double J) const {
    return (b + j) * ((j + 1.0) / lambda) * J / (x * (1.0 - x) + (b + j) * J);
  }
  double Past(int64_t j, double J) const { return lambda / (j + 1.0) * (x * (1.0 - x) / ((b + j) * J) + 1.0); }
  double LnDensity(int64_t j) const {
    double l;
    lnpbeta(a, b + j, x, &l);
    return l;
  }
};

// Second kind, upper tail: P(j) (1 - I_x(a, b + j)), walked down.
struct SecondUpper : Params {
  double Step(int64_t j, double J) const { return (1.0 - x) / (b + j) * (x + (a + b + j) * J); }
  double Search(int64_t j, double J) const { return lambda / j * (a + b + j - 1.0) * J / (x + (a + b + j - 1.0) * J); }
  double Past(int64_t j, double J) const { return (x / ((a + b + j - 1.0) * J) + 1.0) * j / lambda; }
  double LnDensity(int64_t j) const {
    double l;
    lnpbeta(a, b + j, x, &l);
    return l;
  }
};

constexpr MixtureLimits kFirstKind = {"beta_ncdf", 0.9, kMaxIndex, false};
constexpr MixtureLimits kSecondKind = {"beta_ncdf2", 0.9, kMaxIndex, false};

// The lower edge of the range for the upward sums, one below the quantile when positive.
bool UpwardStart(double lambda, const char* routine, int64_t* L) {
  if (!PoissonRangeBottom(lambda, routine, L)) return false;
  if (*L > 0) --*L;
  return true;
}

bool InDomain(double x, double a, double b, double lambda) {
  return x >= 0 && x <= 1 && a >= 0 && a <= TAMIS_MAXINT && b >= 0 && b <= TAMIS_MAXINT && lambda >= 0;
}

bool RangeTooWide(double shifted, double lambda) {
  return shifted + lambda + kPoissonRangeWidth * std::sqrt(lambda) > TAMIS_MAXINT;
}

// Computes the tail on the near side of the approximate mean first and the other one only
// when the first exceeds 0.9.
template <class LowerSum, class UpperSum>
void NearTailFirst(bool lowerFirst, LowerSum lowerSum, UpperSum upperSum, double* lower, double* upper) {
  if (lowerFirst) {
    *lower = lowerSum();
    if (*lower > 0.9) {
      *upper = upperSum();
      *lower = 1.0 - *upper;
    } else {
      *upper = 1.0 - *lower;
    }
  } else {
    *upper = upperSum();
    if (*upper > 0.9) {
      *lower = lowerSum();
      *upper = 1.0 - *lower;
    } else {
      *lower = 1.0 - *upper;
    }
  }
}

// What sets the two kinds apart in their common steps.
struct KindSteps {
  const char* routine;
  double shifted;   // the parameter that carries the noncentrality
  bool reflect;     // whether x lies in the half computed as the other kind at 1 - x
  bool lowerFirst;  // whether x lies below the approximate mean
};

// The checks, the central case, the reflection and the two mixture sums.
template <class Reflected, class LowerSum, class UpperSum>
void Noncentral(const KindSteps& steps, double x, double a, double b, double lambda, double* lower, double* upper,
                Reflected reflected, LowerSum lowerSum, UpperSum upperSum) {
  if (!InDomain(x, a, b, lambda)) {
    dist_report(steps.routine, 2, DistMode::F);
    return;
  }
  if (RangeTooWide(steps.shifted, lambda)) {
    dist_report(steps.routine, 3, DistMode::F);
    return;
  }
  if (lambda == 0) {
    double spare;
    beta_df(x, a, b, lower, upper, &spare);
    dist_report(steps.routine, 0, DistMode::N);
    return;
  }
  if (steps.reflect) {
    reflected();
    dist_report(steps.routine, 0, DistMode::N);
    return;
  }
  dist_begin(steps.routine);
  if (x == 0) {
    *lower = 0.0;
    *upper = 1.0;
    dist_report(steps.routine, 0, DistMode::F);
    return;
  }
  NearTailFirst(steps.lowerFirst, lowerSum, upperSum, lower, upper);
}

}  // namespace

double beta_ncdf_lower(double x, double a, double b, double lambda) {
  int64_t K;
  if (!PoissonRangeTop(lambda, kFirstKind.routine, &K)) return -1.0;
  double J;
  if (beta_Iabx(a + K + 1.0, b, x, &J) != 0) {
    dist_report(kFirstKind.routine, 4, DistMode::F);
    return -1.0;
  }
  return SumDownward(FirstLower{{x, a, b, lambda}}, K, J, kFirstKind);
}

double beta_ncdf_upper(double x, double a, double b, double lambda) {
  int64_t L;
  if (!UpwardStart(lambda, kFirstKind.routine, &L)) return -1.0;
  double J;
  if (beta_Jabx(a + L, b, x, &J) != 0) {
    dist_report(kFirstKind.routine, 4, DistMode::F);
    return -1.0;
  }
  return SumUpward(FirstUpper{{x, a, b, lambda}}, L, J * (1.0 - x) / b, kFirstKind);
}

double beta_ncdf2_lower(double x, double a, double b, double lambda) {
  int64_t L;
  if (!UpwardStart(lambda, kSecondKind.routine, &L)) return -1.0;
  double J;
  if (beta_Iabx(a, b + L, x, &J) != 0) {
    dist_report(kSecondKind.routine, 4, DistMode::F);
    return -1.0;
  }
  return SumUpward(SecondLower{{x, a, b, lambda}}, L, J, kSecondKind);
}

double beta_ncdf2_upper(double x, double a, double b, double lambda) {
  int64_t K;
  if (!PoissonRangeTop(lambda, kSecondKind.routine, &K)) return -1.0;
  double J;
  const double top = b + K + 1.0;
  if (beta_Jabx(a, top, x, &J) != 0) {
    dist_report(kSecondKind.routine, 4, DistMode::F);
    return -1.0;
  }
  return SumDownward(SecondUpper{{x, a, b, lambda}}, K, J * (1.0 - x) / top, kSecondKind);
}

void beta_ncdf(double x, double a, double b, double lambda, double* lower, double* upper) {
  const KindSteps steps = {kFirstKind.routine, a, x > 0.5, x <= (a + lambda) / (a + b + lambda)};
  Noncentral(
      steps, x, a, b, lambda, lower, upper, [&] { beta_ncdf2(1.0 - x, b, a, lambda, upper, lower); },
      [&] { return beta_ncdf_lower(x, a, b, lambda); }, [&] { return beta_ncdf_upper(x, a, b, lambda); });
}

void beta_ncdf2(double x, double a, double b, double lambda, double* lower, double* upper) {
  const KindSteps steps = {kSecondKind.routine, b, x >= 0.5, x < a / (a + b + lambda)};
  Noncentral(
      steps, x, a, b, lambda, lower, upper, [&] { beta_ncdf(1.0 - x, b, a, lambda, upper, lower); },
      [&] { return beta_ncdf2_lower(x, a, b, lambda); }, [&] { return beta_ncdf2_upper(x, a, b, lambda); });
}
