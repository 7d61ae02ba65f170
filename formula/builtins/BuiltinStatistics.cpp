/*
 * Reduces number lists and truth lists to single values, and builds running sums and products.
 * Missing elements are markers inside the list, so the loops over numbers test for the marker
 * before using an element; a marker taken as a number would corrupt the result. The functions keep
 * no state of their own. Those that need at least one usable number or pair report a failure code,
 * which leaves by exception, so no partial result is returned.
 */
#include "formula/builtins/BuiltinStatistics.h"

#include <algorithm>
#include <cmath>

#include "formula/builtins/BuiltinFailure.h"
#include "groundwork/MathUtil.h"

namespace {

// The smallest and the largest present number; `code` when there is none.
std::pair<double, double> Extremes(const NumberList& numbers, int code, const char* name) {
  if (numbers.empty()) ReportBuiltinFailure(code, name);
  bool any = false;
  // These zeros are placeholders: the first present number replaces both through `any`, so {5, 7}
  // gives 5 and 7, not 0 and 7.
  double low = 0.0, high = 0.0;
  for (double x : numbers) {
    if (IsMissingNumber(x)) continue;
    if (!any || x < low) low = x;
    if (!any || x > high) high = x;
    any = true;
  }
  // A list of missing elements only has no extremes either.
  if (!any) ReportBuiltinFailure(code, name);
  return {low, high};
}

}  // namespace

double BuiltinProduct(const NumberList& numbers) {
  if (numbers.empty()) ReportBuiltinFailure(1010, "PRODUCT");
  double product = 1.0;
  for (double x : numbers) {
    // A list with nothing but missing elements is not empty, so it gets here and gives the
    // starting value 1.
    if (!IsMissingNumber(x)) product *= x;
  }
  return product;  // beyond the range of a double, the adapter reports the overflow
}

double BuiltinSumProduct(const NumberList& x, const NumberList& y) {
  if (x.size() != y.size()) ReportBuiltinFailure(1007, "SUMPRODUCT");
  if (x.empty()) ReportBuiltinFailure(1011, "SUMPRODUCT");
  double sum = 0.0;
  bool used = false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    // A gap on either side drops the whole pair: {2, missing, 3} with {4, 5, 6} gives 8 + 18 = 26.
    if (IsMissingNumber(x[i]) || IsMissingNumber(y[i])) continue;
    if (!CanMultiply(x[i], y[i])) ReportBuiltinFailure(501, "SUMPRODUCT");
    sum += x[i] * y[i];
    used = true;
  }
  // The flag is needed because a sum of 0 is also a valid result, as for {0} with {5}.
  if (!used) ReportBuiltinFailure(1011, "SUMPRODUCT");
  return sum;
}

NumberList BuiltinPars(const NumberList& numbers) {
  NumberList sums;
  sums.reserve(numbers.size());
  double sum = 0.0;
  for (double x : numbers) {
    if (IsMissingNumber(x)) {
      // The running sum is kept across a gap: 1, missing, 2 gives 1, missing, 3.
      sums.push_back(MISSING_NUMBER);
    } else {
      sums.push_back(sum += x);
    }
  }
  return sums;
}

NumberList BuiltinParp(const NumberList& numbers) {
  NumberList products;
  products.reserve(numbers.size());
  double product = 1.0;
  bool overflowed = false;
  for (double x : numbers) {
    if (IsMissingNumber(x)) {
      products.push_back(MISSING_NUMBER);
    } else if (!overflowed && CanMultiply(product, x)) {
      products.push_back(product *= x);
    } else {
      // The flag stays set because `product` still holds the last value that fitted, and a small
      // later factor would pass CanMultiply again: 1e200, 1e200, 0.5 gives 1e200 and then two
      // overflow marks. A missing element after that is still marked missing.
      overflowed = true;
      products.push_back(OVERFLOW_NUMBER);
    }
  }
  return products;
}

double BuiltinStdev(const NumberList& numbers) {
  double sum = 0.0;
  std::size_t n = 0;
  for (double x : numbers) {
    if (IsMissingNumber(x)) continue;
    sum += x;
    ++n;
  }
  // Counted after the missing elements are left out, so that no division by 0 follows.
  if (n < 2) ReportBuiltinFailure(1013, "STDEV");
  const double mean = sum / static_cast<double>(n);
  double squares = 0.0;
  for (double x : numbers) {
    if (IsMissingNumber(x)) continue;
    const double deviation = x - mean;
    squares += deviation * deviation;
  }
  // Dividing by n - 1 gives the sample deviation: {2, 4, 6} has mean 4 and squares 8, so the
  // result is sqrt(8 / 2) = 2.
  return std::sqrt(squares / static_cast<double>(n - 1));
}

double BuiltinMedian(const NumberList& numbers) {
  if (numbers.empty()) ReportBuiltinFailure(1014, "MEDIAN");
  NumberList sorted = RemoveMissingNumbers(numbers);
  if (sorted.empty()) ReportBuiltinFailure(1014, "MEDIAN");
  // Only the middle one or two elements are needed: select rather than sort.
  const std::size_t n = sorted.size();
  const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(n / 2);
  std::nth_element(sorted.begin(), middle, sorted.end());
  if (n % 2 == 1) return *middle;
  // nth_element leaves nothing larger than *middle before it, so the largest of that part is the
  // lower middle element: {4, 1, 3, 2} gives 2 and 3, hence 2.5.
  const double below = *std::max_element(sorted.begin(), middle);
  return (below + *middle) * 0.5;
}

double BuiltinMin(const NumberList& numbers) { return Extremes(numbers, 1015, "MIN").first; }
double BuiltinMax(const NumberList& numbers) { return Extremes(numbers, 1016, "MAX").second; }

double BuiltinRange(const NumberList& numbers) {
  const auto [low, high] = Extremes(numbers, 1017, "RANGE");
  return high - low;
}

double BuiltinCountIf(const NumberList& numbers) {
  double count = 0;
  for (double x : numbers) {
    // An empty list, or one with missing elements only, counts 0 and is no failure.
    if (!IsMissingNumber(x) && !IsDoubleEqual(x, 0.0)) ++count;
  }
  return count;
}

bool BuiltinAnd(const std::vector<bool>& truths) {
  return std::all_of(truths.begin(), truths.end(), [](bool t) { return t; });
}

bool BuiltinOr(const std::vector<bool>& truths) {
  return std::any_of(truths.begin(), truths.end(), [](bool t) { return t; });
}
