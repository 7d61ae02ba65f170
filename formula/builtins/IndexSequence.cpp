/*
 * Builds the sequence 1 to n, clamping before the cast because converting an oversized double to
 * int is undefined.
 */
#include "formula/builtins/IndexSequence.h"

std::vector<double> MakeIndexSequence(double count) {
  std::vector<double> sequence;
  if (!(count >= 1)) return sequence;
  const int n = count >= kMaxGeneratedCount ? kMaxGeneratedCount : static_cast<int>(count);
  sequence.reserve(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) sequence.push_back(i);
  return sequence;
}
