#pragma once
// Helpers shared by the routines of the distribution library.

#include <algorithm>
#include <cfloat>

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

}  // namespace dist_detail
