// The results page of a consensus ballot: PreprocessDoc in the complete state for 50
// candidates, weighted criteria and a growing number of voters, each of whom rated every
// cell and weighted every criterion. The growth per doubling of voters shows the page stays
// linear in the stored answers (aim: at most 2.2x); doubling the criteria doubles both cells
// and answers (aim: at most 4.5x).
//
// Two baselines on plain data. BM_PlainPageBaseline does the page's work with libxml2 and
// the standard containers alone: parse the ballot XML, group the answers by key in a hash
// map, average every cell and criterion weight, add a text element per cell and write the
// tree out. BM_ScanBaseline is the scoring as a walk over every answer per cell and weight
// (one suffix test per answer), the cost the survey's answer index avoids.

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench/RatingBallot.h"
#include "core/ballots/ConsensusXMLHelper.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "groundwork/NumberUtil.h"

namespace {

constexpr int kCandidates = 50;

struct ResultsBallot {
  ResultsBallot(int criteria, int voters) {
    doc.SetBallotType(CConsensusDocument::btRatingVote);
    doc.SetUseWeighting(true);
    doc.SetVotingState(vsComplete);
    std::vector<CMatrixItem*> items;
    std::vector<CChoiceQuestion*> questions;
    bench::AddCandidatesAndCriteria(doc, kCandidates, criteria, items, questions);
    for (int v = 0; v < voters; ++v) {
      auto* voter = new CRespondent(&doc);
      voter->SetName((u"Voter " + groundwork::BaseIntToStr(v, 10)).c_str());
      doc.GetRespondents()->Add(voter);
      for (int c = 0; c < criteria; ++c) {
        const std::u16string path = questions[c]->GetKeyPath();
        voter->AddDatum(path + u"\\_WEIGHT", groundwork::BaseIntToStr((v + c) % 5 + 1, 10));
        for (int m = 0; m < kCandidates; ++m) {
          const std::u16string response = groundwork::BaseIntToStr((v * 7 + c * 3 + m) % 5 + 1, 10);
          voter->AddDatum(path + u"\\" + items[m]->GetKey(), response);
          answers.emplace_back(path + u"\\" + items[m]->GetKey(), response);
        }
        answers.emplace_back(path + u"\\_WEIGHT", groundwork::BaseIntToStr((v + c) % 5 + 1, 10));
      }
    }
    for (CChoiceQuestion* q : questions) {
      weightKeys.push_back(std::u16string(q->GetKey()) + u"\\_WEIGHT");
      weightPaths.push_back(std::u16string(q->GetKeyPath()) + u"\\_WEIGHT");
      for (CMatrixItem* m : items) cellKeys.push_back(BallotAnswerKey(q, m));
    }
    xml = doc.GetXML();
  }
  CConsensusDocument doc;
  std::string xml;
  std::vector<std::pair<std::u16string, std::u16string>> answers;
  std::vector<std::u16string> cellKeys;
  std::vector<std::u16string> weightKeys;
  std::vector<std::u16string> weightPaths;  // the weights' full stored keys
};

void Args(benchmark::internal::Benchmark* b) {
  for (int voters : {100, 200, 400}) b->Args({10, voters});
  b->Args({20, 100});
  b->Unit(benchmark::kMillisecond);
}

void BM_ResultsPage(benchmark::State& state) {
  ResultsBallot ballot(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    xmlDoc* page =
        xmlReadMemory(ballot.xml.data(), static_cast<int>(ballot.xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    CConsensusXMLHelper helper(&ballot.doc, page);
    benchmark::DoNotOptimize(helper.PreprocessDoc());
    xmlFreeDoc(page);
  }
}
BENCHMARK(BM_ResultsPage)->Apply(Args);

double Select(const std::vector<std::pair<std::u16string, std::u16string>>& answers, const std::u16string& key) {
  double total = 0;
  int count = 0;
  for (const auto& [k, response] : answers) {
    const std::size_t at = k.find(key);
    if (at != std::u16string::npos && at + key.size() == k.size()) {
      total += groundwork::LeadingIntToInt(response.c_str());
      ++count;
    }
  }
  return count ? total / count : 0.0;
}

void BM_ScanBaseline(benchmark::State& state) {
  ResultsBallot ballot(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    double sum = 0;
    for (const std::u16string& key : ballot.weightKeys) sum += Select(ballot.answers, key);
    for (const std::u16string& key : ballot.cellKeys) sum += Select(ballot.answers, key);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ScanBaseline)->Apply(Args);

void BM_PlainPageBaseline(benchmark::State& state) {
  ResultsBallot ballot(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    xmlDoc* page =
        xmlReadMemory(ballot.xml.data(), static_cast<int>(ballot.xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    std::unordered_map<std::u16string, std::vector<int>> byKey;
    for (const auto& [key, response] : ballot.answers)
      byKey[key].push_back(groundwork::LeadingIntToInt(response.c_str()));
    auto average = [&](const std::u16string& key) {
      const auto at = byKey.find(key);
      if (at == byKey.end() || at->second.empty()) return 0.0;
      double total = 0;
      for (int r : at->second) total += r;
      return total / static_cast<double>(at->second.size());
    };
    double weights = 0;
    for (const std::u16string& key : ballot.weightPaths) weights += average(key);
    xmlNode* root = xmlDocGetRootElement(page);
    for (const std::u16string& key : ballot.cellKeys) {
      const std::string score = std::to_string(average(key) * weights);
      xmlNewTextChild(root, nullptr, reinterpret_cast<const xmlChar*>("Score"),
                      reinterpret_cast<const xmlChar*>(score.c_str()));
    }
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(page, &out, &size, "UTF-8", 1);
    benchmark::DoNotOptimize(out);
    xmlFree(out);
    xmlFreeDoc(page);
  }
}
BENCHMARK(BM_PlainPageBaseline)->Apply(Args);

}  // namespace
