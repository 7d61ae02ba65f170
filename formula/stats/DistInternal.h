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

// Values that depend on the two shape parameters alone, kept for the last two pairs asked
// for: a quantile's Newton steps and a mixture's terms evaluate one distribution again and
// again, and the beta routines reflect it, (a, b) on one side of 1/2 and (b, a) on the
// other. Hold one per thread (thread_local), as the values of the gamma functions are.
template <class Values>
class RecentShapePairs {
 public:
  template <class Compute>
  const Values& Get(double a, double b, Compute compute) {
    for (Entry& entry : m_entries) {
      if (entry.a == a && entry.b == b) return entry.values;
    }
    Entry& entry = m_entries[m_next];
    m_next = (m_next + 1) % kSize;
    entry.values = compute(a, b);
    entry.a = a;
    entry.b = b;
    return entry.values;
  }

 private:
  static constexpr int kSize = 2;
  struct Entry {
    double a = NAN, b = NAN;
    Values values{};
  };
  Entry m_entries[kSize];
  int m_next = 0;
};

}  // namespace dist_detail
