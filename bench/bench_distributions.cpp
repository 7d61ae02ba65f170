// The probability built-ins against Boost.Math's cdf and quantile on the same 100k
// arguments: normal, t and F distribution functions and quantiles. Compare each
// Lumivane_<name> with two baselines: Boost_<name>, Boost.Math's default policy (which
// computes a double in long double), and BoostDouble_<name>, the policy that stays in
// double (promote_double<false>), which is what a C++ user after speed would choose.

#include <benchmark/benchmark.h>

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <vector>

#include "formula/builtins/DistributionBuiltins.h"

namespace bm = boost::math;
using DoublePolicy = bm::policies::policy<bm::policies::promote_double<false>>;

namespace {

// Passes one set of precomputed arguments through a shared timing loop, so rows for the same
// function differ only in the code being called. Args() fills the arrays once, the reference a
// lets captureless lambdas index them, and Run adds up the results of one call per index. Each
// benchmark function only supplies the lambda, and the registrations at the end set the order of
// the rows.
constexpr int kCount = 100000;

// The vectors are parallel and all kCount long: index i picks one complete set of arguments, so a
// new vector must be filled in the same loop.
struct Arguments {
  std::vector<double> x;         // normal and t arguments in [-8, 8]
  std::vector<double> positive;  // F arguments in (0, 10]
  std::vector<double> p;         // probabilities in (0, 1)
  std::vector<double> df1, df2;  // whole degrees of freedom
};

const Arguments& Args() {
  static const Arguments args = [] {
    Arguments a;
    const double dfs[] = {1, 2, 3, 5, 8, 10, 15, 30, 60, 120};
    for (int i = 0; i < kCount; ++i) {
      // Midpoints keep u strictly between 0 and 1, from 0.000005 to 0.999995. At exactly 0 or 1
      // the normal and t quantiles are infinite, which Boost's default policy reports by throwing.
      // For i = 0, x is -7.99992 and the F argument 0.00005.
      const double u = (i + 0.5) / kCount;
      a.x.push_back(-8.0 + 16.0 * u);
      a.positive.push_back(10.0 * u);
      a.p.push_back(u);
      // The last digit of i picks df1 and the tens digit df2, so every 100 consecutive indexes
      // cover all 100 pairs. For i = 37, df1 is dfs[7] = 30 and df2 is dfs[3] = 5.
      a.df1.push_back(dfs[i % 10]);
      a.df2.push_back(dfs[(i / 10) % 10]);
    }
    return a;
  }();
  return args;
}

// F is a template parameter, so each lambda gets its own instance of the loop and can be inlined,
// with no call through a pointer or std::function added to the time.
template <class F>
void Run(benchmark::State& state, F f) {
  for (auto _ : state) {
    double sum = 0.0;
    for (int i = 0; i < kCount; ++i) sum += f(i);
    // Without a use of the sum the compiler could drop the loop and the calls whose results nobody
    // reads.
    benchmark::DoNotOptimize(sum);
  }
  // One iteration makes kCount calls, so items per second means function calls per second.
  state.SetItemsProcessed(state.iterations() * kCount);
}

// A namespace-scope reference needs no capture, and initialising it builds the arrays outside the
// timed loops.
const Arguments& a = Args();

void Lumivane_NormalCdf(benchmark::State& s) {
  Run(s, [](int i) { return NormSDist(a.x[i]); });
}
void Boost_NormalCdf(benchmark::State& s) {
  // The distribution, with its default mean 0 and deviation 1, is constructed inside each call, so
  // that cost is part of the Boost rows.
  Run(s, [](int i) { return bm::cdf(bm::normal_distribution<>(), a.x[i]); });
}
void Lumivane_NormalQuantile(benchmark::State& s) {
  Run(s, [](int i) { return NormSInv(a.p[i]); });
}
void Boost_NormalQuantile(benchmark::State& s) {
  Run(s, [](int i) { return bm::quantile(bm::normal_distribution<>(), a.p[i]); });
}

void Lumivane_TCdf(benchmark::State& s) {
  Run(s, [](int i) { return TDist(a.x[i], a.df1[i]); });
}
void Boost_TCdf(benchmark::State& s) {
  // The degrees of freedom change with i, so the distribution cannot be built once ahead of the
  // loop. Boost takes it first and the argument second, where TDist takes the argument first.
  Run(s, [](int i) { return bm::cdf(bm::students_t_distribution<>(a.df1[i]), a.x[i]); });
}
void Lumivane_TQuantile(benchmark::State& s) {
  Run(s, [](int i) { return TInv(a.p[i], a.df1[i]); });
}
void Boost_TQuantile(benchmark::State& s) {
  Run(s, [](int i) { return bm::quantile(bm::students_t_distribution<>(a.df1[i]), a.p[i]); });
}

void Lumivane_FCdf(benchmark::State& s) {
  // Uses positive rather than x, because the F distribution has no negative arguments and Boost
  // rejects them as a domain error.
  Run(s, [](int i) { return FDist(a.positive[i], a.df1[i], a.df2[i]); });
}
void Boost_FCdf(benchmark::State& s) {
  Run(s, [](int i) { return bm::cdf(bm::fisher_f_distribution<>(a.df1[i], a.df2[i]), a.positive[i]); });
}
void Lumivane_FQuantile(benchmark::State& s) {
  Run(s, [](int i) { return FInv(a.p[i], a.df1[i], a.df2[i]); });
}
void Boost_FQuantile(benchmark::State& s) {
  Run(s, [](int i) { return bm::quantile(bm::fisher_f_distribution<>(a.df1[i], a.df2[i]), a.p[i]); });
}

// The BoostDouble functions repeat the Boost ones with only the policy changed; keep the arguments
// of each pair the same, or the rows stop being comparable.
void BoostDouble_NormalCdf(benchmark::State& s) {
  Run(s, [](int i) { return bm::cdf(bm::normal_distribution<double, DoublePolicy>(), a.x[i]); });
}
void BoostDouble_NormalQuantile(benchmark::State& s) {
  Run(s, [](int i) { return bm::quantile(bm::normal_distribution<double, DoublePolicy>(), a.p[i]); });
}
void BoostDouble_TCdf(benchmark::State& s) {
  Run(s, [](int i) { return bm::cdf(bm::students_t_distribution<double, DoublePolicy>(a.df1[i]), a.x[i]); });
}
void BoostDouble_TQuantile(benchmark::State& s) {
  Run(s, [](int i) { return bm::quantile(bm::students_t_distribution<double, DoublePolicy>(a.df1[i]), a.p[i]); });
}
void BoostDouble_FCdf(benchmark::State& s) {
  Run(s, [](int i) {
    return bm::cdf(bm::fisher_f_distribution<double, DoublePolicy>(a.df1[i], a.df2[i]), a.positive[i]);
  });
}
void BoostDouble_FQuantile(benchmark::State& s) {
  Run(s,
      [](int i) { return bm::quantile(bm::fisher_f_distribution<double, DoublePolicy>(a.df1[i], a.df2[i]), a.p[i]); });
}

}  // namespace

// Benchmarks run in registration order, so the three rows for one function are printed next to
// each other.
BENCHMARK(Lumivane_NormalCdf)->Unit(benchmark::kMillisecond);
BENCHMARK(Boost_NormalCdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BoostDouble_NormalCdf)->Unit(benchmark::kMillisecond);
BENCHMARK(Lumivane_NormalQuantile)->Unit(benchmark::kMillisecond);
BENCHMARK(Boost_NormalQuantile)->Unit(benchmark::kMillisecond);
BENCHMARK(BoostDouble_NormalQuantile)->Unit(benchmark::kMillisecond);
BENCHMARK(Lumivane_TCdf)->Unit(benchmark::kMillisecond);
BENCHMARK(Boost_TCdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BoostDouble_TCdf)->Unit(benchmark::kMillisecond);
BENCHMARK(Lumivane_TQuantile)->Unit(benchmark::kMillisecond);
BENCHMARK(Boost_TQuantile)->Unit(benchmark::kMillisecond);
BENCHMARK(BoostDouble_TQuantile)->Unit(benchmark::kMillisecond);
BENCHMARK(Lumivane_FCdf)->Unit(benchmark::kMillisecond);
BENCHMARK(Boost_FCdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BoostDouble_FCdf)->Unit(benchmark::kMillisecond);
BENCHMARK(Lumivane_FQuantile)->Unit(benchmark::kMillisecond);
BENCHMARK(Boost_FQuantile)->Unit(benchmark::kMillisecond);
BENCHMARK(BoostDouble_FQuantile)->Unit(benchmark::kMillisecond);
