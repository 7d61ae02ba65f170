// Text measurement: 100,000 short texts in each of three faces, fonts cached after the
// first call of each face and size.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "groundwork/TextExtent.h"

namespace {

// The two cycles, ten stems and 26 closing letters, repeat together after 130 texts, so the
// 100,000 entries hold 130 different strings. Entry 0 is "Candidatea" and entry 27 is "Weighted
// meanb".
std::vector<std::u16string> ShortTexts() {
  static const char16_t* words[] = {u"Candidate",    u"Voter 12",           u"Average", u"Criterion &A",
                                    u"Total\nscore", u"Plan \u00E9t\u00E9", u"42",      u"Weighted mean",
                                    u"Q3 2026",      u"Root cause"};
  std::vector<std::u16string> texts;
  texts.reserve(100000);
  for (int i = 0; i < 100000; ++i) texts.push_back(std::u16string(words[i % 10]) + char16_t(u'a' + i % 26));
  return texts;
}

void BM_GetTextExtent(benchmark::State& state, const char16_t* face) {
  // Static, so the three captured faces share one list, built on the first call and before the
  // timed loop starts.
  static const std::vector<std::u16string> texts = ShortTexts();
  for (auto _ : state) {
    long total = 0;
    for (const std::u16string& text : texts) {
      SIZE size;
      groundwork::GetTextExtent(text.c_str(), 10, face, &size);
      // Summing the widths gives every call's result a use, and the total is then handed to
      // DoNotOptimize.
      total += size.cx;
    }
    benchmark::DoNotOptimize(total);
  }
  // Items are texts, so the reported rate is texts per second.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}

}  // namespace

BENCHMARK_CAPTURE(BM_GetTextExtent, Tahoma, u"Tahoma")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GetTextExtent, Arial, u"Arial")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GetTextExtent, CourierNew, u"Courier New")->Unit(benchmark::kMillisecond);
