// The list built-ins SUM, MEAN (the average), STDEV and MEDIAN over one array of 1M
// values, each beside a plain C++ loop over a std::vector<double> doing the same work.
//
//   BM_Plain<Name>      the plain loop (std::nth_element for the median)
//   BM_Element<Name>    the built-in's element function over the same vector
//   BM_Builtin<Name>    the whole call through EvaluateBuiltin over a 1M-value matrix:
//                       gathering the numbers, the element function, the result value

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "formula/FormulaValueImp.h"
#include "formula/builtins/BuiltinArithmetic.h"
#include "formula/builtins/BuiltinDispatch.h"
#include "formula/builtins/BuiltinStatistics.h"

namespace {

// Both the length of the shared vector and the item count reported per iteration. It is even, so
// the median benchmarks take the two-middle-values path.
constexpr int kCount = 1000000;

// Built on the first call and shared by reference afterwards. The fixed seed gives every benchmark
// the same values in the same order, and each caller fetches them before its timed loop, so
// generating them is not measured.
const std::vector<double>& Numbers() {
  static const std::vector<double> numbers = [] {
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> uniform(-1000.0, 1000.0);
    std::vector<double> values(kCount);
    for (double& value : values) value = uniform(random);
    return values;
  }();
  return numbers;
}

double PlainSum(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return sum;
}

double PlainMean(const std::vector<double>& v) { return PlainSum(v) / static_cast<double>(v.size()); }

// Makes two passes, one for the mean and one for the squared deviations, and divides by n - 1. For
// 1, 2, 3, 4 the mean is 2.5, the squares add up to 5, and the result is sqrt(5 / 3), about 1.29.
// A single value gives 0 / 0, which is NaN.
double PlainStdev(const std::vector<double>& v) {
  const double mean = PlainMean(v);
  double squares = 0;
  for (double x : v) squares += (x - mean) * (x - mean);
  return std::sqrt(squares / static_cast<double>(v.size() - 1));
}

// Needs at least one value, since the middle element is dereferenced. The copy is part of the
// measured time: nth_element reorders its range, and the input is shared.
double PlainMedian(const std::vector<double>& v) {
  std::vector<double> copy = v;
  const auto middle = copy.begin() + static_cast<std::ptrdiff_t>(copy.size() / 2);
  std::nth_element(copy.begin(), middle, copy.end());
  const double upper = *middle;
  if (copy.size() % 2 == 1) return upper;
  // After nth_element nothing before the middle is greater than it, so the largest of that half is
  // the lower middle value. For 4, 1, 3, 2 the upper is 3, the lower 2, and the median 2.5.
  return (*std::max_element(copy.begin(), middle) + upper) * 0.5;
}

template <double (*F)(const std::vector<double>&)>
void BM_Plain(benchmark::State& state) {
  const std::vector<double>& numbers = Numbers();
  for (auto _ : state) benchmark::DoNotOptimize(F(numbers));
  state.SetItemsProcessed(state.iterations() * kCount);
}

template <double (*F)(const NumberList&)>
void BM_Element(benchmark::State& state) {
  const std::vector<double>& numbers = Numbers();
  for (auto _ : state) benchmark::DoNotOptimize(F(numbers));
  state.SetItemsProcessed(state.iterations() * kCount);
}

// The argument matrix is filled once, outside the timing, while a fresh result is allocated and
// released in each iteration and so counts towards the call.
void BM_Builtin(benchmark::State& state, const char16_t* name) {
  CFormulaValues* argument = new CFormulaValues;
  for (double value : Numbers()) argument->AddDouble(value);
  argument->SetRows(kCount);
  const std::vector<IFormulaValues*> arguments{argument};
  for (auto _ : state) {
    CFormulaValues* result = new CFormulaValues;
    EvaluateBuiltin(name, arguments, result, nullptr);
    benchmark::DoNotOptimize(result->GetDouble(0));
    result->Release();
  }
  // Released only after the loop, because `arguments` holds the bare pointer that every iteration
  // passes on.
  argument->Release();
  state.SetItemsProcessed(state.iterations() * kCount);
}

}  // namespace

BENCHMARK(BM_Plain<PlainSum>)->Name("BM_PlainSum")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Element<BuiltinSum>)->Name("BM_ElementSum")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Builtin, Sum, u"SUM")->Name("BM_BuiltinSum")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain<PlainMean>)->Name("BM_PlainMean")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Element<BuiltinMean>)->Name("BM_ElementMean")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Builtin, Mean, u"MEAN")->Name("BM_BuiltinMean")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain<PlainStdev>)->Name("BM_PlainStdev")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Element<BuiltinStdev>)->Name("BM_ElementStdev")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Builtin, Stdev, u"STDEV")->Name("BM_BuiltinStdev")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain<PlainMedian>)->Name("BM_PlainMedian")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Element<BuiltinMedian>)->Name("BM_ElementMedian")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Builtin, Median, u"MEDIAN")->Name("BM_BuiltinMedian")->Unit(benchmark::kMillisecond);
