#pragma once
// The numbers 1, 2, ..., n that the built-in INDEX yields, one per output value.

#include <vector>

// The largest count that a generating built-in produces; a host asking for more gets a
// missing value instead of exhausting memory.
constexpr int kMaxGeneratedCount = 1000000;

// 1 to the count truncated toward zero; nothing for a count below 1 (or not a number),
// and at most kMaxGeneratedCount values.
std::vector<double> MakeIndexSequence(double count);
