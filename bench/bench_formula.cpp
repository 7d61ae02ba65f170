// The formula engine against a plain expression evaluator, and dependency levels of long
// chains of formulas.
//
//   BM_Engine_Evaluate       the whole engine call, as the application makes it
//   BM_Engine_ParseAndBuild  the grammar run for real (no replay) and the tree built
//   BM_Engine_ReplayAndBuild the parse of a text seen before (replayed) and the tree built
//   BM_Engine_ParseBuildEvaluate  the grammar run for real, the tree built and evaluated
//   BM_Tree_Evaluate         evaluating an already built tree (laid out flat, numbers as
//                            plain doubles)
//   BM_Tree_EvaluateByUnits  the same tree evaluated unit by unit, every value in a matrix
//   BM_MuParser_Eval         the same expression in muparser, compiled once
//   BM_MuParser_ParseAndEval muparser with the expression set anew every time
//   BM_Engine_EvaluateAgain  the engine call for a text it has seen before, interleaved in
//                            batches with muparser's compiled Eval; x_muparser is the ratio,
//                            allocs_per_call and mu_allocs_per_call the allocations each makes
//   BM_Ratios                the two comparisons that match like for like, measured
//                            interleaved in one run: x_tree_vs_eval (BM_Tree_Evaluate over
//                            BM_MuParser_Eval) and x_full_vs_setexpr
//                            (BM_Engine_ParseBuildEvaluate over BM_MuParser_ParseAndEval)
//   BM_ComputeLevels/N       levels of N formulas reading each other in chains

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "formula/CalcBuilder.h"
#include "formula/FormulaDependencies.h"
#include "formula/FormulaEngine.h"
#include "formula/FormulaValueImp.h"
#include "formula/LVFormulaGrammer.h"
#include "groundwork/StringUtil.h"

// Every allocation of the process is counted, so that a benchmark can report how many
// one call makes.
namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

__attribute__((noinline)) void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* block) noexcept { std::free(block); }
__attribute__((noinline)) void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

constexpr const char16_t* kFormula = u"Y = (A + B) * C / 2";

class ThreeVariables : public IFormulaHost {
 public:
  void GetVariable(const char16_t* name, IFormulaValues* values) override {
    switch (name[0]) {
      case u'A': values->AddDouble(1.5); break;
      case u'B': values->AddDouble(2.5); break;
      default: values->AddDouble(3.0); break;
    }
  }
  bool GetData(IFormulaValues*, const char16_t*) override { return false; }
  bool SetData(IFormulaValues*, const char16_t*) override { return false; }
  int GetOutputRepeat() override { return 0; }
  int GetOutputCount() override { return 1; }
  virtual ~ThreeVariables() = default;
};

void BM_Engine_Evaluate(benchmark::State& state) {
  ThreeVariables host;
  IFormulaEngine* engine = CreateFormulaEngine();
  for (auto _ : state) {
    IFormulaValues* result = engine->Evaluate(kFormula, &host);
    benchmark::DoNotOptimize(result->GetDouble(0));
    result->Release();
  }
  engine->Release();
}
BENCHMARK(BM_Engine_Evaluate)->Iterations(1000000);

void BM_Engine_ParseAndBuild(benchmark::State& state) {
  ThreeVariables host;
  for (auto _ : state) {
    CLVFormulaGrammer grammar;
    CalcBuilder builder;
    builder.SetHost(&host);
    SetSemActReceiver(&builder);
    benchmark::DoNotOptimize(grammar.Parse(kFormula).full);
  }
}
BENCHMARK(BM_Engine_ParseAndBuild);

void BM_Engine_ReplayAndBuild(benchmark::State& state) {
  ThreeVariables host;
  for (auto _ : state) {
    CalcBuilder builder;
    builder.SetHost(&host);
    benchmark::DoNotOptimize(ParseWholeFormula(kFormula, &builder));
  }
}
BENCHMARK(BM_Engine_ReplayAndBuild);

// A built tree evaluated again and again by one of the builder's two ways.
template <IFormulaValues* (CalcBuilder::*Evaluate)()>
void EvaluateBuiltTree(benchmark::State& state) {
  ThreeVariables host;
  CalcBuilder builder;
  builder.SetHost(&host);
  ParseWholeFormula(kFormula, &builder);
  for (auto _ : state) {
    IFormulaValues* result = (builder.*Evaluate)();
    benchmark::DoNotOptimize(result->GetDouble(0));
    result->Release();
  }
}

void BM_Tree_Evaluate(benchmark::State& state) { EvaluateBuiltTree<&CalcBuilder::GetResult>(state); }
BENCHMARK(BM_Tree_Evaluate)->Iterations(1000000);

void BM_Tree_EvaluateByUnits(benchmark::State& state) { EvaluateBuiltTree<&CalcBuilder::GetResultByUnits>(state); }
BENCHMARK(BM_Tree_EvaluateByUnits)->Iterations(1000000);

// The same three variables for muparser.
struct MuThreeVariables {
  double a = 1.5, b = 2.5, c = 3.0;
  mu::Parser parser;
  MuThreeVariables() {
    parser.DefineVar("A", &a);
    parser.DefineVar("B", &b);
    parser.DefineVar("C", &c);
  }
};

void BM_MuParser_Eval(benchmark::State& state) {
  MuThreeVariables mu;
  mu.parser.SetExpr("(A + B) * C / 2");
  for (auto _ : state) benchmark::DoNotOptimize(mu.parser.Eval());
}
BENCHMARK(BM_MuParser_Eval)->Iterations(1000000);

void BM_MuParser_ParseAndEval(benchmark::State& state) {
  MuThreeVariables mu;
  for (auto _ : state) {
    mu.parser.SetExpr("(A + B) * C / 2");
    benchmark::DoNotOptimize(mu.parser.Eval());
  }
}
BENCHMARK(BM_MuParser_ParseAndEval);

// The engine call (a text seen before: its tree is reused) against muparser's compiled Eval
// of the same expression, batch by batch in turns, so that both see the same machine load.
void BM_Engine_EvaluateAgain(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr int kBatch = 1000;
  ThreeVariables host;
  IFormulaEngine* engine = CreateFormulaEngine();
  MuThreeVariables mu;
  mu.parser.SetExpr("(A + B) * C / 2");
  engine->Evaluate(kFormula, &host)->Release();
  double engineSeconds = 0, muSeconds = 0;
  long long engineAllocations = 0, muAllocations = 0;
  for (auto _ : state) {
    const long long before = g_allocations.load(std::memory_order_relaxed);
    const auto start = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      IFormulaValues* result = engine->Evaluate(kFormula, &host);
      benchmark::DoNotOptimize(result->GetDouble(0));
      result->Release();
    }
    const auto middle = Clock::now();
    const long long between = g_allocations.load(std::memory_order_relaxed);
    for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(mu.parser.Eval());
    const auto stop = Clock::now();
    engineAllocations += between - before;
    muAllocations += g_allocations.load(std::memory_order_relaxed) - between;
    const double engineBatch = std::chrono::duration<double>(middle - start).count();
    engineSeconds += engineBatch;
    muSeconds += std::chrono::duration<double>(stop - middle).count();
    state.SetIterationTime(engineBatch / kBatch);
  }
  engine->Release();
  const double calls = static_cast<double>(state.iterations()) * kBatch;
  state.counters["engine_ns"] = engineSeconds / calls * 1e9;
  state.counters["muparser_ns"] = muSeconds / calls * 1e9;
  state.counters["x_muparser"] = muSeconds > 0 ? engineSeconds / muSeconds : 0;
  state.counters["allocs_per_call"] = static_cast<double>(engineAllocations) / calls;
  state.counters["mu_allocs_per_call"] = static_cast<double>(muAllocations) / calls;
}
BENCHMARK(BM_Engine_EvaluateAgain)->UseManualTime()->Iterations(1000);
void ParseBuildEvaluate(ThreeVariables& host) {
  CLVFormulaGrammer grammar;
  CalcBuilder builder;
  builder.SetHost(&host);
  SetSemActReceiver(&builder);
  grammar.Parse(kFormula);
  IFormulaValues* result = builder.GetResult();
  benchmark::DoNotOptimize(result->GetDouble(0));
  result->Release();
}

void BM_Engine_ParseBuildEvaluate(benchmark::State& state) {
  ThreeVariables host;
  for (auto _ : state) ParseBuildEvaluate(host);
}
BENCHMARK(BM_Engine_ParseBuildEvaluate);

// The mean time of `count` calls, in nanoseconds; the caller keeps the best of interleaved
// rounds.
template <class F>
double NanosPerCall(F call, int count) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) call();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / count;
}

void BM_Ratios(benchmark::State& state) {
  ThreeVariables host;
  CalcBuilder built;
  built.SetHost(&host);
  ParseWholeFormula(kFormula, &built);
  MuThreeVariables compiled, reparsed;
  compiled.parser.SetExpr("(A + B) * C / 2");
  double tree = 1e300, eval = 1e300, full = 1e300, setExpr = 1e300;
  for (auto _ : state) {
    for (int round = 0; round < 7; ++round) {
      tree = std::min(tree, NanosPerCall(
                                [&] {
                                  IFormulaValues* result = built.GetResult();
                                  benchmark::DoNotOptimize(result->GetDouble(0));
                                  result->Release();
                                },
                                20000));
      eval = std::min(eval, NanosPerCall([&] { benchmark::DoNotOptimize(compiled.parser.Eval()); }, 200000));
      full = std::min(full, NanosPerCall([&] { ParseBuildEvaluate(host); }, 2000));
      setExpr = std::min(setExpr, NanosPerCall(
                                      [&] {
                                        reparsed.parser.SetExpr("(A + B) * C / 2");
                                        benchmark::DoNotOptimize(reparsed.parser.Eval());
                                      },
                                      20000));
    }
  }
  state.counters["tree_ns"] = tree;
  state.counters["mu_eval_ns"] = eval;
  state.counters["x_tree_vs_eval"] = tree / eval;
  state.counters["full_ns"] = full;
  state.counters["mu_setexpr_ns"] = setExpr;
  state.counters["x_full_vs_setexpr"] = full / setExpr;
}
BENCHMARK(BM_Ratios)->Iterations(1)->Unit(benchmark::kMillisecond);

// Chains of 100 formulas: V<c>_<i> reads V<c>_<i+1>. The names sort against the order of
// the chain, which is the worst order for a pass-by-pass iteration.
void BM_ComputeLevels(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int chain = 100;
  std::vector<std::u16string> formulas;
  auto name = [](int c, int i) {
    std::string text = "V";
    text += std::to_string(c);
    text += '_';
    text += std::to_string(100000 - i);
    return groundwork::FromUtf8(text);
  };
  for (int k = 0; k < count; ++k) {
    const int c = k / chain, i = k % chain;
    formulas.push_back(name(c, i) + u" = " + (i + 1 < chain ? name(c, i + 1) + u" + 1" : std::u16string(u"1")));
  }
  IFormulaDependencies* dependencies = CreateFormulaDependencies();
  std::vector<int> levels;
  for (auto _ : state) {
    dependencies->ComputeLevels(formulas, levels);
    benchmark::DoNotOptimize(levels.data());
  }
  dependencies->Release();
  state.SetComplexityN(count);
}
BENCHMARK(BM_ComputeLevels)->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
