#pragma once
// The summation plan shared by the noncentral beta and t sums: a sum of terms
// T_j = w_j B_j, Poisson-type weights w_j times beta tails B_j, where the beta tail is
// carried as a ratio J (B_j = f_j J_j with f_j the beta density of the term's parameters)
// by a recurrence from one index to the next.
//
// The walk starts at the edge of the Poisson range where the terms are negligible and goes
// towards the largest term while the terms grow, accumulating the terms passed as
// multiples of the current one; it then takes the largest term from its logarithm and
// continues in the same direction until the geometric bound of the rest falls below 5e-10
// of the sum. It returns at once when the sum exceeds `stopAbove` (the caller then takes the
// other tail). The result is 0 with status 1 when the largest term underflows.
//
// A term set provides, for the index j and the ratio J of the term j:
//   Step(j, J)     the ratio of the next term in the walk's direction,
//   Search(j, J)   the current term over the next (the walk stops when it is at least 1),
//   Past(j, J)     the next term over the current,
//   LnWeight(j)    the logarithm of w_j, LnDensity(j) that of f_j.
// For a downward walk, Step(j, J) turns the ratio of the term j + 1 into that of the term j;
// for an upward walk, the ratio of the term j into that of the term j + 1.

#include <cmath>
#include <cstdint>

#include "formula/stats/Distributions.h"

namespace dist_detail {

inline constexpr double kMixtureTolerance = 5e-10;

struct MixtureLimits {
  const char* routine;  // the name under which the sum reports
  double stopAbove;     // return at once when the sum exceeds it
  int64_t maxIndex;     // upward walks: the index limit
  bool pastLimitFails;  // upward walks: whether reaching the limit past the largest term fails
};

// The largest term from its logarithm, and the sum so far (the term times 1 + S). Returns
// false with the status set to 1 when it underflows.
template <class Terms>
bool LargestTerm(const Terms& terms, int64_t j, double J, double S, const MixtureLimits& limits, double* term,
                 double* sum) {
  const double lw = terms.LnWeight(j);
  const double lf = terms.LnDensity(j);
  if (std::log(J) + lw + lf < PREC_MIN_E_EXP) {
    dist_report(limits.routine, 1, DistMode::F);
    return false;
  }
  *term = std::exp(lw) * std::exp(lf) * J;
  *sum = *term * (1.0 + S);
  return true;
}

inline bool RestNegligible(double ratio, double term, double sum) {
  return ratio < 1 && term / (1.0 - ratio) / sum < kMixtureTolerance;
}

// Walks down from the index K + 1, whose ratio is J.
template <class Terms>
double SumDownward(const Terms& terms, int64_t K, double J, const MixtureLimits& limits) {
  double S = 0.0;
  int64_t j = K;
  for (;;) {
    J = terms.Step(j, J);
    if (j == 0) break;
    const double rho = terms.Search(j, J);
    if (rho >= 1) break;
    S = (1.0 + S) * rho;
    --j;
  }
  double term, sum;
  if (!LargestTerm(terms, j, J, S, limits, &term, &sum)) return 0.0;
  if (sum > limits.stopAbove) return sum;
  while (j > 0) {
    const double ratio = terms.Past(j, J);
    term *= ratio;
    sum += term;
    if (sum > limits.stopAbove) return sum;
    if (RestNegligible(ratio, term, sum)) break;
    --j;
    J = terms.Step(j, J);
  }
  dist_report(limits.routine, 0, DistMode::F);
  return sum;
}

// Walks up from the index L, whose ratio is J. Returns -2 with status 4 at the index limit
// during the search (and past the largest term where the limits say so).
template <class Terms>
double SumUpward(const Terms& terms, int64_t L, double J, const MixtureLimits& limits) {
  double S = 0.0;
  int64_t j = L;
  for (;;) {
    if (j >= limits.maxIndex) {
      dist_report(limits.routine, 4, DistMode::F);
      return -2.0;
    }
    const double rho = terms.Search(j, J);
    if (rho >= 1) break;
    S = (1.0 + S) * rho;
    J = terms.Step(j, J);
    ++j;
  }
  double term, sum;
  if (!LargestTerm(terms, j, J, S, limits, &term, &sum)) return 0.0;
  if (sum > limits.stopAbove) return sum;
  for (;;) {
    if (j >= limits.maxIndex) {
      if (!limits.pastLimitFails) break;
      dist_report(limits.routine, 4, DistMode::F);
      return -2.0;
    }
    const double ratio = terms.Past(j, J);
    term *= ratio;
    sum += term;
    if (sum > limits.stopAbove) return sum;
    if (RestNegligible(ratio, term, sum)) break;
    J = terms.Step(j, J);
    ++j;
  }
  dist_report(limits.routine, 0, DistMode::F);
  return sum;
}

// The ends of the Poisson range that carry all but 5e-10 of the mass: the index of the
// upper quantile, and of the lower one. Return false with status 4 when the quantile fails.
bool PoissonRangeEdge(void (*quantile)(double, double, uint32_t*, double*), double lambda, const char* routine,
                      int64_t* index);
inline bool PoissonRangeTop(double lambda, const char* routine, int64_t* K) {
  return PoissonRangeEdge(poisson_upper_quant, lambda, routine, K);
}
inline bool PoissonRangeBottom(double lambda, const char* routine, int64_t* L) {
  return PoissonRangeEdge(poisson_lower_quant, lambda, routine, L);
}

}  // namespace dist_detail
