// The exact series of the noncentral t distribution (delta >= 0): an even part, a
// noncentral beta distribution, and an odd part, a mixture with the half-integer weights
// w_j = e^-lambda lambda^(j + 1/2)/Gamma(j + 3/2), which sum to erf(delta/sqrt 2).

#include <cmath>

#include "formula/stats/Distributions.h"
#include "formula/stats/PoissonMixtureSum.h"

using namespace dist_detail;

namespace {

constexpr const char* kRoutine = "t_ncdf";
constexpr int64_t kMaxIndex = 94906263;

MixtureLimits Limits(double r) { return {kRoutine, 0.9 * 2.0 * r, kMaxIndex, true}; }

struct OddParams {
  double z, h, lambda;
  double LnWeight(int64_t j) const {
    double l;
    lnpgamma(j + 1.5, lambda, &l);
    return l;
  }
};

// w_j I_x(j + 1, h) in the variable x, walked down.
struct LowerInX : OddParams {
  double Step(int64_t j, double J) const { return z / (j + 1.0) * ((1.0 + h + j) * J + 1.0 - z); }
  double Search(int64_t j, double J) const { return lambda / (j + 0.5) * (h + j) * J / (1.0 - z + (h + j) * J); }
  double Past(int64_t j, double J) const { return ((1.0 - z) / ((h + j) * J) + 1.0) * (j + 0.5) / lambda; }
  double LnDensity(int64_t j) const {
    double l;
    lnpbeta(j + 1.0, h, z, &l);
    return l;
  }
};

// w_j (1 - I_x(j + 1, h)) in the variable x, walked up.
struct UpperInX : OddParams {
  double Step(int64_t j, double J) const { return (1.0 - z) / (h + 1.0 + j) + (j + 1.0) * J / ((h + 1.0 + j) * z); }
  double Search(int64_t j, double J) const {
    return (j + 1.0) * ((j + 1.5) / lambda) * J / (z * (1.0 - z) + (j + 1.0) * J);
  }
  double Past(int64_t j, double J) const { return lambda / (j + 1.5) * (z * (1.0 - z) / ((j + 1.0) * J) + 1.0); }
  double LnDensity(int64_t j) const {
    double l;
    lnpbeta(j + 1.0, h, z, &l);
    return l;
  }
};

// w_j I_y(h, j + 1) = w_j (1 - I_x(j + 1, h)) in the variable y, walked up.
struct UpperInY : OddParams {
  double Step(int64_t j, double J) const { return z / (h + 1.0 + j) + (j + 1.0) * J / ((h + 1.0 + j) * (1.0 - z)); }
  double Search(int64_t j, double J) const {
    return (j + 1.0) * ((j + 1.5) / lambda) * J / (z * (1.0 - z) + (j + 1.0) * J);
  }
  double Past(int64_t j, double J) const { return lambda / (j + 1.5) * (z * (1.0 - z) / ((j + 1.0) * J) + 1.0); }
  double LnDensity(int64_t j) const {
    double l;
    lnpbeta(h, j + 1.0, z, &l);
    return l;
  }
};

// w_j (1 - I_y(h, j + 1)) = w_j I_x(j + 1, h) in the variable y, walked down.
struct LowerInY : OddParams {
  double Step(int64_t j, double J) const { return (1.0 - z) / (j + 1.0) * (z + (1.0 + h + j) * J); }
  double Search(int64_t j, double J) const { return lambda / (j + 0.5) * (h + j) * J / (z + (h + j) * J); }
  double Past(int64_t j, double J) const { return (z / ((h + j) * J) + 1.0) * (j + 0.5) / lambda; }
  double LnDensity(int64_t j) const {
    double l;
    lnpbeta(h, j + 1.0, z, &l);
    return l;
  }
};

double AtZero(double value) {
  dist_report(kRoutine, 0, DistMode::F);
  return value;
}

double InitialFailure() {
  dist_report(kRoutine, 4, DistMode::F);
  return -1.0;
}

}  // namespace

double t_odd_lower(double x, double h, double lambda, double r) {
  if (x == 0) return AtZero(0.0);
  int64_t K;
  if (!PoissonRangeTop(lambda, kRoutine, &K)) return -1.0;
  double J;
  if (beta_Iabx(K + 2.0, h, x, &J) != 0) return InitialFailure();
  return SumDownward(LowerInX{{x, h, lambda}}, K, J, Limits(r));
}

double t_odd_upper(double x, double h, double lambda, double r) {
  if (x == 0) return AtZero(2.0 * r);
  int64_t L;
  if (!PoissonRangeBottom(lambda, kRoutine, &L)) return -1.0;
  double J;
  if (beta_Jabx(L + 1.0, h, x, &J) != 0) return InitialFailure();
  return SumUpward(UpperInX{{x, h, lambda}}, L, J * (1.0 - x) / h, Limits(r));
}

double t_odd_upper_y(double y, double h, double lambda, double r) {
  if (y == 0) return AtZero(0.0);
  int64_t L;
  if (!PoissonRangeBottom(lambda, kRoutine, &L)) return -1.0;
  double J;
  if (beta_Iabx(h, static_cast<double>(L), y, &J) != 0) return InitialFailure();
  const UpperInY terms{{y, h, lambda}};
  // The ratio of I_y(h, L) turned into that of I_y(h, L + 1), the term L.
  return SumUpward(terms, L, terms.Step(L - 1, J), Limits(r));
}

double t_odd_lower_y(double y, double h, double lambda, double r) {
  if (y == 0) return AtZero(2.0 * r);
  int64_t K;
  if (!PoissonRangeTop(lambda, kRoutine, &K)) return -1.0;
  double J;
  if (beta_Jabx(h, K + 2.0, y, &J) != 0) return InitialFailure();
  return SumDownward(LowerInY{{y, h, lambda}}, K, J * (1.0 - y) / (K + 2.0), Limits(r));
}

void t_ncdf_series(double t, double nu, double delta, double* lower, double* upper, double fallback) {
  double phiMinus, phiPlus;  // Phi(-delta), Phi(delta)
  normal_df(-delta, &phiMinus, &phiPlus);
  const double r = phiPlus - 0.5;
  if (t == 0) {
    *lower = phiMinus;
    *upper = phiPlus;
    dist_report(kRoutine, 0, DistMode::F);
    return;
  }
  const double t2 = t * t;
  const double x = t2 / (nu + t2);
  const double y = nu / (nu + t2);
  const double h = nu / 2.0;
  const double lambda = delta * delta / 2.0;
  const bool inY = t2 > nu;

  // The even part.
  double B1 = 0.0, B2 = 0.0;
  if (inY)
    beta_ncdf2(y, h, 0.5, lambda, &B2, &B1);
  else
    beta_ncdf(x, 0.5, h, lambda, &B1, &B2);
  if (dist_status.code >= 2) return;
  B1 /= 2.0;
  B2 /= 2.0;

  // The odd part: the tail on the near side first, the other one only when the first
  // exceeds 0.9 r.
  auto oddLower = [&] { return (inY ? t_odd_lower_y(y, h, lambda, r) : t_odd_lower(x, h, lambda, r)) / 2.0; };
  auto oddUpper = [&] { return (inY ? t_odd_upper_y(y, h, lambda, r) : t_odd_upper(x, h, lambda, r)) / 2.0; };
  double OL, OU;
  if (std::fabs(t) > delta) {
    OU = oddUpper();
    if (OU > 0.9 * r) {
      OL = oddLower();
      OU = r - OL;
    } else {
      OL = r - OU;
    }
  } else {
    OL = oddLower();
    if (OL > 0.9 * r) {
      OU = oddUpper();
      OL = r - OU;
    } else {
      OU = r - OL;
    }
  }
  if (dist_status.code >= 2) return;

  if (t > 0) {
    *lower = B1 + OL + phiMinus;
    *upper = B2 + OU;
    return;
  }
  *lower = B2 - OU;
  *upper = B1 - OL + phiPlus;
  if (*lower * 1000.0 > B2) return;
  // Between three and six digits lost: the value stands, flagged; more: the fallback.
  if (!(*lower * 1000000.0 > B2)) {
    *lower = fallback;
    *upper = 1.0 - fallback;
  }
  dist_status.code = 1;
}
