// Number text against the standard library's conversions over the same values:
// the raw writer against std::to_chars with 15 significant digits, the raw and the German
// user reader against std::from_chars.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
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

std::vector<std::string> AsciiTexts() {
  std::vector<std::string> texts;
  texts.reserve(kCount);
  for (double value : MixedDoubles()) {
    const std::u16string text = groundwork::DoubleToStr(value, groundwork::eRawFormat);
    texts.emplace_back(text.begin(), text.end());
  }
  return texts;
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
  const std::vector<std::string> texts = AsciiTexts();
  for (auto _ : state) {
    for (const std::string& text : texts) {
      double value;
      std::from_chars(text.data(), text.data() + text.size(), value);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
}

void BM_StrToDoubleRaw(benchmark::State& state) {
  std::vector<std::u16string> texts;
  texts.reserve(kCount);
  for (double value : MixedDoubles()) texts.push_back(groundwork::DoubleToStr(value, groundwork::eRawFormat));
  for (auto _ : state) {
    for (const std::u16string& text : texts) {
      double value;
      benchmark::DoNotOptimize(groundwork::StrToDouble(text.c_str(), &value, groundwork::eRawFormat));
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
}

// German user texts: half written as the user sees them in grids (no grouping), half with
// the thousands separators of FormatNumber, so that the grouping check runs.
void BM_StrToDoubleUserGerman(benchmark::State& state) {
  platform::SetUserLocaleForTesting("de-DE");
  std::vector<std::u16string> texts;
  texts.reserve(kCount);
  size_t i = 0;
  for (double value : MixedDoubles()) {
    texts.push_back(i++ % 2 ? groundwork::FormatNumber(value, 2, true, true)
                            : groundwork::DoubleToStr(value, groundwork::eUserFormat));
  }
  size_t failures = 0;
  for (auto _ : state) {
    for (const std::u16string& text : texts) {
      double value;
      failures += !groundwork::StrToDouble(text.c_str(), &value, groundwork::eUserFormat);
      benchmark::DoNotOptimize(value);
    }
  }
  state.counters["failures"] = static_cast<double>(failures) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
  platform::SetUserLocaleForTesting(std::nullopt);
}

}  // namespace

BENCHMARK(BM_ToChars15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoubleToStrRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromChars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrToDoubleRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrToDoubleUserGerman)->Unit(benchmark::kMillisecond);
