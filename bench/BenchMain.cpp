// The main of every benchmark program: runs the benchmarks, then destroys the offscreen
// application before returning, not in the exit handlers after statics its clean-up needs.
#include <benchmark/benchmark.h>

#include "bench/OffscreenApp.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::StopOffscreenApp();
  return 0;
}
