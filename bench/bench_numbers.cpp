// Number text against the standard library's conversions over the same values:
// the raw writer against std::to_chars with 15 significant digits, the raw and the German
// user reader against std::from_chars.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "groundwork/NumberUtil.h"
#include "platform/base/Locale.h"

namespace {

constexpr size_t kCount = 1'000'000;

// A mix of what documents store: measured values with full precision, short decimals
// (prices, percentages), integers (counts, identifiers), and magnitudes from tiny to huge.
const std::vector<double>& MixedDoubles() {
  static const std::vector<double> values = [] {
    std::mt19937_64 random(20261218);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> kind(0, 3);
    std::vector<double> v;
    v.reserve(kCount);
    for (size_t i = 0; i < kCount; ++i) {
      const double sign = unit(random) < 0.2 ? -1.0 : 1.0;
      switch (kind(random)) {
        case 0: v.push_back(sign * unit(random) * 1e6); break;
        case 1: v.push_back(sign * std::round(unit(random) * 1e6) / 100.0); break;
        case 2: v.push_back(sign * std::round(unit(random) * 1e5)); break;
        default: v.push_back(sign * std::pow(10.0, unit(random) * 30.0 - 12.0)); break;
      }
    }
    return v;
  }();
  return values;
}

// Texts laid out one after the other, each ending in a zero, so that both readers walk
// memory the same way (no string objects with their own allocations between them).
template <typename Char>
struct TextPool {
  std::vector<Char> units;
  std::vector<size_t> starts;

  void Add(std::basic_string_view<Char> text) {
    starts.push_back(units.size());
    units.insert(units.end(), text.begin(), text.end());
    units.push_back(Char{});
  }
  const Char* Text(size_t i) const { return units.data() + starts[i]; }
  const Char* End(size_t i) const {
    return units.data() + (i + 1 < starts.size() ? starts[i + 1] - 1 : units.size() - 1);
  }
  size_t Count() const { return starts.size(); }
};

TextPool<char16_t> RawTexts() {
  TextPool<char16_t> pool;
  for (double value : MixedDoubles()) pool.Add(groundwork::DoubleToStr(value, groundwork::eRawFormat));
  return pool;
}

void BM_ToChars15(benchmark::State& state) {
  const std::vector<double>& values = MixedDoubles();
  char buffer[64];
  for (auto _ : state) {
    for (double value : values) {
      auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
      benchmark::DoNotOptimize(result.ptr);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}

void BM_DoubleToStrRaw(benchmark::State& state) {
  const std::vector<double>& values = MixedDoubles();
  for (auto _ : state) {
    for (double value : values) {
      std::u16string text = groundwork::DoubleToStr(value, groundwork::eRawFormat);
      benchmark::DoNotOptimize(text.data());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}

void BM_FromChars(benchmark::State& state) {
  TextPool<char> pool;
  const TextPool<char16_t> wide = RawTexts();
  for (size_t i = 0; i < wide.Count(); ++i) pool.Add(std::string(wide.Text(i), wide.End(i)));
  for (auto _ : state) {
    for (size_t i = 0; i < pool.Count(); ++i) {
      double value;
      std::from_chars(pool.Text(i), pool.End(i), value);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pool.Count()));
}

void BM_StrToDoubleRaw(benchmark::State& state) {
  const TextPool<char16_t> pool = RawTexts();
  for (auto _ : state) {
    for (size_t i = 0; i < pool.Count(); ++i) {
      double value;
      benchmark::DoNotOptimize(groundwork::StrToDouble(pool.Text(i), &value, groundwork::eRawFormat));
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pool.Count()));
}

// German user texts: half written as the user sees them in grids (no grouping), half with
// the thousands separators of FormatNumber, so that the grouping check runs.
void BM_StrToDoubleUserGerman(benchmark::State& state) {
  platform::SetUserLocaleForTesting("de-DE");
  TextPool<char16_t> pool;
  size_t n = 0;
  for (double value : MixedDoubles()) {
    pool.Add(n++ % 2 ? groundwork::FormatNumber(value, 2, true, true)
                     : groundwork::DoubleToStr(value, groundwork::eUserFormat));
  }
  size_t failures = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < pool.Count(); ++i) {
      double value;
      failures += !groundwork::StrToDouble(pool.Text(i), &value, groundwork::eUserFormat);
      benchmark::DoNotOptimize(value);
    }
  }
  state.counters["failures"] = static_cast<double>(failures) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pool.Count()));
  platform::SetUserLocaleForTesting(std::nullopt);
}

}  // namespace

BENCHMARK(BM_ToChars15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoubleToStrRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromChars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrToDoubleRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrToDoubleUserGerman)->Unit(benchmark::kMillisecond);
