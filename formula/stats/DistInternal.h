#pragma once
// Helpers shared by the routines of the distribution library.

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "formula/stats/Distributions.h"

namespace dist_detail {

// Starts a quantile routine: resets the status under its name and, outside the domain,
// sets the result to minus the largest double, reports code 2 and answers false.
inline bool BeginQuantile(const char* routine, bool inDomain, double* result) {
  dist_begin(routine);
  if (inDomain) return true;
  *result = -DBL_MAX;
  dist_report(routine, 2, DistMode::F);
  return false;
}

// The Newton step from the tails P, Q and the density f at x towards P = p (kind L) or
// Q = p (kind U), and the scale its tolerance is relative to.
inline void NewtonStep(DistTail kind, double p, double P, double Q, double f, double x, double* delta, double* fac) {
  if (kind == DistTail::L) {
    *delta = (p - P) / f;
    *fac = P / f;
  } else {
    *delta = (Q - p) / f;
    *fac = Q / f;
  }
  *fac = std::max(*fac, x);
}

// Values that depend on the two shape parameters alone, kept for the last pair asked for:
// a quantile's Newton steps and a mixture's terms evaluate one distribution again and
// again. Hold one per thread (thread_local), as the values of the gamma functions are.
template <class Values>
class LastShapePair {
 public:
  template <class Compute>
  const Values& Get(double a, double b, Compute compute) {
    if (!(a == m_a && b == m_b)) {
      m_values = compute(a, b);
      m_a = a;
      m_b = b;
    }
    return m_values;
  }

 private:
  double m_a = NAN, m_b = NAN;
  Values m_values{};
};

}  // namespace dist_detail
