// Survey scoring under load.
//
// GetAverageResponse over n stored answers (n/10 respondents with ten answers each, one
// candidate key in ten). The growth per doubling of n shows that selecting and scoring stay
// linear (aim: at most 2.2x). Two baselines: BM_VectorAverageBaseline averages the same
// selected numbers held in a plain std::vector (twice, as the survey selects twice), the
// least any scoring of them costs; BM_AverageBaseline does the selection on plain pairs of
// strings, the same ending test on every key and the leading integer of every match.

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "core/survey/SurveyDocument.h"
#include "groundwork/NumberUtil.h"

namespace {

std::u16string Key(int i) {
  return u"Sec1\\Q1\\Q" + groundwork::BaseIntToStr(i % 3 + 1, 10) + u"\\MI" + groundwork::BaseIntToStr(i % 10, 10);
}

void BM_GetAverageResponse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CSurveyDocument survey;
  for (int r = 0; r < n / 10; ++r) {
    auto* respondent = new CRespondent(&survey);
    survey.GetRespondents()->Add(respondent);
    for (int a = 0; a < 10; ++a) respondent->AddDatum(Key(a), groundwork::BaseIntToStr(r % 5 + 1, 10));
  }
  for (auto _ : state) {
    double average = 0;
    benchmark::DoNotOptimize(survey.GetAverageResponse(u"Q2\\MI4", average));
    benchmark::DoNotOptimize(average);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_AverageBaseline(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::pair<std::u16string, std::u16string>> answers;
  for (int r = 0; r < n / 10; ++r)
    for (int a = 0; a < 10; ++a) answers.emplace_back(Key(a), groundwork::BaseIntToStr(r % 5 + 1, 10));
  const std::u16string key = u"Q2\\MI4";
  for (auto _ : state) {
    // The survey selects twice (once to count, once to total): so does the baseline.
    std::vector<const std::u16string*> selected;
    double total = 0;
    for (int pass = 0; pass < 2; ++pass) {
      selected.clear();
      for (const auto& [k, response] : answers) {
        const std::size_t at = k.find(key);
        if (at != std::u16string::npos && at + key.size() == k.size()) selected.push_back(&response);
      }
    }
    for (const std::u16string* response : selected) total += groundwork::LeadingIntToInt(response->c_str());
    benchmark::DoNotOptimize(total / static_cast<double>(selected.size()));
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_VectorAverageBaseline(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::u16string> responses;
  for (int r = 0; r < n / 10; ++r) responses.push_back(groundwork::BaseIntToStr(r % 5 + 1, 10));
  for (auto _ : state) {
    double average = 0;
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<int> numbers;
      for (const std::u16string& response : responses) numbers.push_back(groundwork::LeadingIntToInt(response.c_str()));
      double total = 0;
      for (int value : numbers) total += value;
      average = total / static_cast<double>(numbers.size());
    }
    benchmark::DoNotOptimize(average);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_GetAverageResponse)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(80000);
BENCHMARK(BM_AverageBaseline)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(80000);
BENCHMARK(BM_VectorAverageBaseline)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(80000);
