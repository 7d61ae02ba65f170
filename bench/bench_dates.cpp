// Date texts: writing dates in the short date form and a picture, and reading date texts
// of the forms that projects and forms hold, in en-US.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "groundwork/DateUtil.h"

namespace {

constexpr LCID kEnUs = 1033;

std::vector<double> Dates() {
  std::vector<double> dates;
  for (int i = 0; i < 4096; ++i) dates.push_back(30000 + i * 7.37);
  return dates;
}

void BM_ConvertDateToStr(benchmark::State& state, const char16_t* form) {
  const std::vector<double> dates = Dates();
  std::u16string out;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(groundwork::ConvertDateToStr(dates[i++ % dates.size()], form, out, kEnUs));
  }
}
BENCHMARK_CAPTURE(BM_ConvertDateToStr, ShortDate, u"ddddd");
BENCHMARK_CAPTURE(BM_ConvertDateToStr, Picture, u"ddd, d MMM yyyy");

void BM_ConvertStrToDate(benchmark::State& state) {
  std::vector<std::u16string> texts;
  for (double date : Dates()) {
    std::u16string text;
    groundwork::ConvertDateToStr(date, u"ddddd", text, kEnUs);
    texts.push_back(text);
    groundwork::ConvertDateToStr(date, u"yyyy-MM-dd", text, kEnUs);
    texts.push_back(text + u" 13:05:09");
    groundwork::ConvertDateToStr(date, u"dddddd", text, kEnUs);
    texts.push_back(text);
  }
  size_t i = 0;
  double value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(groundwork::ConvertStrToDate(texts[i++ % texts.size()].c_str(), &value, kEnUs));
  }
}
BENCHMARK(BM_ConvertStrToDate);

}  // namespace
