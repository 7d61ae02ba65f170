#pragma once
// Numbers brought into the range of int. Positions, sizes and counts read from files may
// lie anywhere; sums of them are taken wide and come back here, so that an absurd value
// gives an absurd but defined result. Every function answers INT_MIN below the range,
// INT_MAX above it and 0 for NaN.

#include <climits>
#include <cmath>
#include <cstdint>

namespace platform {

constexpr int SaturatedInt(int64_t value) {
  return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// Toward zero, as a cast does.
constexpr int TruncatedInt(double value) {
  if (value != value) return 0;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(value);
}

// The nearest int, halves upward (2.5 gives 3, -2.5 gives -2), as the layouts round.
inline int RoundedInt(double value) { return TruncatedInt(std::floor(value + 0.5)); }

}  // namespace platform
