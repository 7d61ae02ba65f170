// The results page of a rating ballot of 20 candidates, 10 criteria and 30 voters who
// have all cast: the consensus view's page build (the ballot's XML, its decoration for the
// results, the results stylesheet, the written and cleaned body) against xsltproc's work
// on the same stylesheet and the same decorated XML (parse both, apply, write). Aim: at
// most 3x.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/RatingBallot.h"
#include "core/ballots/ConsensusXMLHelper.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/consensusview/ConsensusVwUtil.h"
#include "platform/base/Utf.h"

namespace {

constexpr int kCandidates = 20, kCriteria = 10, kVoters = 30, kWidth = 900;

// The results stylesheet the view applies: the one of the locale resource folder beside
// the program, wherever the benchmark is started from.
std::string Stylesheet() {
  return platform::ToUtf8(groundwork::GetLocaleResourcePath(true) + u"views/consensus_results.xsl");
}

struct ResultsBallot {
  ResultsBallot() {
    doc.SetBallotType(CConsensusDocument::btRatingVote);
    doc.SetVotingState(vsComplete);
    doc.GetSections()->GetAt(0)->SetCaption(u"Which fix first?");
    std::vector<CMatrixItem*> items;
    std::vector<CChoiceQuestion*> criteria;
    bench::AddCandidatesAndCriteria(doc, kCandidates, kCriteria, items, criteria);
    for (int v = 0; v < kVoters; ++v) {
      auto* voter = new CRespondent(&doc);
      voter->SetName((u"Voter " + groundwork::BaseIntToStr(v, 10)).c_str());
      voter->SetFinished(true);
      doc.GetRespondents()->Add(voter);
      for (int c = 0; c < kCriteria; ++c)
        for (int m = 0; m < kCandidates; ++m)
          voter->AddDatum(std::u16string(criteria[c]->GetKeyPath()) + u"\\" + items[m]->GetKey(),
                          groundwork::BaseIntToStr((v * 7 + c * 3 + m) % 5 + 1, 10));
    }
    // The decorated XML as the page build makes it, for the baseline.
    const std::string text = doc.GetXML();
    _xmlDoc* xml = ParseXML(text.c_str(), -1);
    CConsensusXMLHelper helper(&doc, xml);
    helper.SetWorkspaceWidth(kWidth);
    helper.PreprocessDoc();
    decorated = GetXML(xml);
    FreeXMLDoc(xml);
    stylesheet = Stylesheet();
    std::ifstream file(stylesheet, std::ios::binary);
    std::ostringstream sheet;
    sheet << file.rdbuf();
    stylesheetText = sheet.str();
  }
  CConsensusDocument doc;
  std::string decorated;
  std::string stylesheet;
  std::string stylesheetText;
};

ResultsBallot& Ballot() {
  static ResultsBallot ballot;
  return ballot;
}

void BM_ResultsPageBuild(benchmark::State& state) {
  ResultsBallot& ballot = Ballot();
  for (auto _ : state) {
    std::u16string body = BuildBallotPageBody(&ballot.doc, nullptr, kWidth, false, ballot.stylesheet);
    if (body.empty()) state.SkipWithError("no page body");
    benchmark::DoNotOptimize(body);
  }
}
BENCHMARK(BM_ResultsPageBuild)->Unit(benchmark::kMillisecond);

// The baseline: what xsltproc does with the two files, parse, apply and write.
void BM_ResultsXsltprocBaseline(benchmark::State& state) {
  ResultsBallot& ballot = Ballot();
  for (auto _ : state) {
    const int written = bench::XsltprocRun(ballot.stylesheetText, ballot.decorated);
    if (written <= 0) state.SkipWithError("no result");
    benchmark::DoNotOptimize(written);
  }
}
BENCHMARK(BM_ResultsXsltprocBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
