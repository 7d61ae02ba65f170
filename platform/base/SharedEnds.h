#pragma once
// The beginning and the end two texts share: what a text changed by a key keeps of the
// text before it. Compared in halves by memcmp, which runs far faster over long texts
// than a loop over their units.

#include <algorithm>
#include <cstring>
#include <string_view>

namespace platform {

// The length of the longest beginning the texts share.
inline size_t SharedBeginning(std::u16string_view a, std::u16string_view b) {
  size_t lo = 0, hi = std::min(a.size(), b.size());
  if (std::memcmp(a.data(), b.data(), hi * sizeof(char16_t)) == 0) return hi;
  constexpr size_t kScan = 32;
  while (hi - lo > kScan) {
    const size_t mid = lo + (hi - lo) / 2;
    if (std::memcmp(a.data() + lo, b.data() + lo, (mid - lo) * sizeof(char16_t)) == 0)
      lo = mid;
    else
      hi = mid;
  }
  while (lo < hi && a[lo] == b[lo]) ++lo;
  return lo;
}

// The length of the longest end the texts share, at most `limit` (no more than the
// shorter text's length).
inline size_t SharedEnd(std::u16string_view a, std::u16string_view b, size_t limit) {
  if (std::memcmp(a.data() + a.size() - limit, b.data() + b.size() - limit, limit * sizeof(char16_t)) == 0)
    return limit;
  size_t n = 0;
  while (n < limit && a[a.size() - 1 - n] == b[b.size() - 1 - n]) ++n;
  return n;
}

}  // namespace platform
