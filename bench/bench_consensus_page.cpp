// The results page of a rating ballot of 20 candidates, 10 criteria and 30 voters who
// have all cast: the consensus view's page build (the ballot's XML, its decoration for the
// results, the results stylesheet, the written and cleaned body) against xsltproc's work
// on the same stylesheet and the same decorated XML (parse both, apply, write). Aim: at
// most 3x.

#include <benchmark/benchmark.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <string>
#include <vector>

#include "core/ballots/ConsensusXMLHelper.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/consensusview/ConsensusVwUtil.h"

namespace {

constexpr int kCandidates = 20, kCriteria = 10, kVoters = 30, kWidth = 900;

std::string Stylesheet() {
  std::string path = __FILE__;
  return path.substr(0, path.rfind("bench/")) + "resources/1033/views/consensus_results.xsl";
}

struct ResultsBallot {
  ResultsBallot() {
    doc.SetBallotType(CConsensusDocument::btRatingVote);
    doc.SetVotingState(vsComplete);
    doc.GetSections()->GetAt(0)->SetCaption(u"Which fix first?");
    CMatrixQuestion* matrix = doc.GetMatrixQuestion();
    std::vector<CMatrixItem*> items;
    std::vector<CChoiceQuestion*> criteria;
    for (int m = 0; m < kCandidates; ++m) {
      items.push_back(new CMatrixItem(matrix));
      items.back()->SetCaption((u"Candidate " + groundwork::BaseIntToStr(m, 10)).c_str());
      matrix->GetItems()->Add(items.back());
    }
    for (int c = 0; c < kCriteria; ++c) {
      auto* q = new CChoiceQuestion(matrix);
      q->SetCaption((u"Criterion " + groundwork::BaseIntToStr(c, 10)).c_str());
      for (int p = 1; p <= 5; ++p) {
        auto* point = new CChoiceItem(q);
        point->SetKey(groundwork::BaseIntToStr(p, 10).c_str());
        q->GetChoiceItems()->Add(point);
      }
      matrix->GetQuestions()->Add(q);
      criteria.push_back(q);
    }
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
  }
  CConsensusDocument doc;
  std::string decorated;
  std::string stylesheet;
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
    xsltStylesheet* style = xsltParseStylesheetFile(reinterpret_cast<const xmlChar*>(ballot.stylesheet.c_str()));
    xmlDoc* input =
        xmlReadMemory(ballot.decorated.data(), static_cast<int>(ballot.decorated.size()), nullptr, nullptr, 0);
    xmlDoc* result = xsltApplyStylesheet(style, input, nullptr);
    xmlChar* text = nullptr;
    int length = 0;
    xsltSaveResultToString(&text, &length, result, style);
    benchmark::DoNotOptimize(length);
    xmlFree(text);
    xmlFreeDoc(result);
    xmlFreeDoc(input);
    xsltFreeStylesheet(style);
  }
}
BENCHMARK(BM_ResultsXsltprocBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
