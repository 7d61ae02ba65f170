// Sorting lists the way the user sees them: 100k mixed texts (numbers in the user's
// format, words with runs of digits) sorted with groundwork::CompareStringPredicate,
// against the same texts sorted by code unit with std::less<std::u16string>.
// The user locale comes from LV_LOCALE as everywhere (en-US when unset).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "groundwork/Format.h"
#include "groundwork/StringUtil.h"

namespace {

constexpr size_t kCount = 100000;

enum class Mix { kMixed, kWords, kNumbers };

// Deterministic texts: roughly a third numbers (integers, decimals, negatives), the rest
// words with digit runs in different places and cases.
std::vector<std::u16string> MakeTexts(Mix mix) {
  static const char16_t* const kWords[] = {u"item",   u"Item",    u"file",  u"Report", u"chart", u"Zeta",
                                           u"alpha",  u"Beta",    u"gamma", u"Step",   u"Phase", u"\u00e9tude",
                                           u"sample", u"Control", u"run",   u"Batch"};
  // A fixed seed gives both comparators of a mix the same texts, and each run of one build the
  // same lists, so their times compare.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> kind(0, 8);
  std::uniform_int_distribution<int> word(0, std::size(kWords) - 1);
  std::uniform_int_distribution<int> small(0, 120);
  std::uniform_int_distribution<int> large(0, 99999);
  std::vector<std::u16string> texts;
  texts.reserve(kCount);
  for (size_t i = 0; i < kCount; ++i) {
    int k = kind(random);
    // Folds the nine kinds onto 3 to 8: draws 0 to 5 give each once and 6, 7, 8 give 3, 4, 5
    // again, so those three come twice as often as 6, 7 and 8.
    if (mix == Mix::kWords) k = 3 + k % 6;
    // Folds evenly, three draws to each of the number kinds 0 to 2.
    if (mix == Mix::kNumbers) k = k % 3;
    switch (k) {
      case 0: texts.push_back(groundwork::Format(u"%d", large(random))); break;
      // The remainder keeps the fraction at two digits: 7 and 105 give 7.05. The order in which
      // the two draws are made is up to the compiler, so another compiler may produce other texts.
      case 1: texts.push_back(groundwork::Format(u"%d.%02d", small(random), small(random) % 100)); break;
      case 2: texts.push_back(groundwork::Format(u"-%d", small(random))); break;
      case 3: texts.push_back(groundwork::Format(u"%s%d", kWords[word(random)], small(random))); break;
      case 4: texts.push_back(groundwork::Format(u"%s %d", kWords[word(random)], large(random))); break;
      case 5:
        texts.push_back(groundwork::Format(u"%s%d_v%d", kWords[word(random)], small(random), small(random) % 10));
        break;
      case 6:
        // Years run from 1990 to 2029 and months from 1 to 12: draws of 45 and 30 give -1995-07
        // after the word.
        texts.push_back(groundwork::Format(u"%s-%04d-%02d", kWords[word(random)], 1990 + small(random) % 40,
                                           1 + small(random) % 12));
        break;
      // Takes kinds 7 and 8, so pairs of words without digits are twice as likely as kind 6.
      default: texts.push_back(groundwork::Format(u"%s %s", kWords[word(random)], kWords[word(random)])); break;
    }
  }
  return texts;
}

template <class Less>
void SortTexts(benchmark::State& state, Mix mix, Less less) {
  const std::vector<std::u16string> texts = MakeTexts(mix);
  std::vector<std::u16string> work;
  for (auto _ : state) {
    state.PauseTiming();
    // Sorting leaves work in order, so each iteration needs the unsorted texts back; the copy is
    // made while the clock is stopped.
    work = texts;
    state.ResumeTiming();
    std::sort(work.begin(), work.end(), less);
    benchmark::DoNotOptimize(work.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
}

void BM_SortMixed_CompareStringPredicate(benchmark::State& state) {
  SortTexts(state, Mix::kMixed, groundwork::CompareStringPredicate());
}
// Code units put capitals before small letters and compare digits one by one, so Zeta comes before
// alpha and item10 before item9.
void BM_SortMixed_StdLess(benchmark::State& state) { SortTexts(state, Mix::kMixed, std::less<std::u16string>()); }
void BM_SortWords_CompareStringPredicate(benchmark::State& state) {
  SortTexts(state, Mix::kWords, groundwork::CompareStringPredicate());
}
void BM_SortWords_StdLess(benchmark::State& state) { SortTexts(state, Mix::kWords, std::less<std::u16string>()); }
void BM_SortNumbers_CompareStringPredicate(benchmark::State& state) {
  SortTexts(state, Mix::kNumbers, groundwork::CompareStringPredicate());
}
void BM_SortNumbers_StdLess(benchmark::State& state) { SortTexts(state, Mix::kNumbers, std::less<std::u16string>()); }

}  // namespace

BENCHMARK(BM_SortMixed_CompareStringPredicate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortMixed_StdLess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortWords_CompareStringPredicate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortWords_StdLess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortNumbers_CompareStringPredicate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortNumbers_StdLess)->Unit(benchmark::kMillisecond);
