// Locale values: the cached paths that number parsing and formatting take several times
// per call, and the first computation of a value from ICU's data.

#include <benchmark/benchmark.h>

#include "groundwork/LocaleUtil.h"
#include "platform/base/Locale.h"

namespace {

void BM_PlatformCachedValue(benchmark::State& state) {
  platform::GetLocaleInfo(1031, LOCALE_SDECIMAL);
  for (auto _ : state) benchmark::DoNotOptimize(platform::GetLocaleInfo(1031, LOCALE_SDECIMAL));
}
BENCHMARK(BM_PlatformCachedValue);

void BM_PlatformCachedUserDefault(benchmark::State& state) {
  platform::GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SGROUPING);
  for (auto _ : state) benchmark::DoNotOptimize(platform::GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SGROUPING));
}
BENCHMARK(BM_PlatformCachedUserDefault);

void BM_GroundworkCachedValue(benchmark::State& state) {
  groundwork::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND);
  for (auto _ : state) benchmark::DoNotOptimize(groundwork::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND));
}
BENCHMARK(BM_GroundworkCachedValue);

// A reset and the computation of one value of each kind from ICU's data.
void BM_FirstComputation(benchmark::State& state) {
  const LCTYPE type = static_cast<LCTYPE>(state.range(0));
  for (auto _ : state) {
    platform::ResetLocaleCaches();
    benchmark::DoNotOptimize(platform::GetLocaleInfo(1035, type));  // fi-FI: ICU only
  }
}
BENCHMARK(BM_FirstComputation)
    ->Arg(LOCALE_SDECIMAL)
    ->Arg(LOCALE_INEGCURR)
    ->Arg(LOCALE_SSHORTDATE)
    ->Arg(LOCALE_SDAYNAME1)
    ->Arg(LOCALE_SLANGUAGE);

void BM_EnumInstalledLocales(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(platform::EnumInstalledLocales());
}
BENCHMARK(BM_EnumInstalledLocales);

}  // namespace
