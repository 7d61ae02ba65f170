#pragma once
// Helpers shared by the routines of the distribution library.

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>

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

// Values that depend on the two shape parameters alone, kept by pair in a table of kSize
// places where a pair's place follows from its bits and a newer pair takes the place over:
// a quantile's Newton steps and a mixture's terms evaluate one distribution again and
// again, the beta routines reflect it ((a, b) on one side of 1/2, (b, a) on the other), and
// a column of quantiles asks for a few degrees of freedom in turn. Hold one per thread
// (thread_local), as the values of the gamma functions are.
template <class Values>
class RecentShapePairs {
 public:
  template <class Compute>
  const Values& Get(double a, double b, Compute compute) {
    Entry& entry = m_entries[PlaceOf(a, b)];
    if (!(entry.a == a && entry.b == b)) {
      entry.values = compute(a, b);
      entry.a = a;
      entry.b = b;
    }
    return entry.values;
  }

 private:
  static constexpr int kPlaceBits = 4;
  static constexpr int kSize = 1 << kPlaceBits;
  struct Entry {
    double a = NAN, b = NAN;
    Values values{};
  };
  // Fibonacci hashing of the bits of both shapes.
  static size_t PlaceOf(double a, double b) {
    const uint64_t bits = std::bit_cast<uint64_t>(a) * 0x9E3779B97F4A7C15ull + std::bit_cast<uint64_t>(b);
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - kPlaceBits));
  }
  Entry m_entries[kSize];
};

}  // namespace dist_detail
