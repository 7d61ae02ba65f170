#pragma once
// The pieces of the consensus benchmarks: a rating ballot's candidates and criteria of five
// points, and xsltproc's work on a stylesheet and an input held as texts (parse both,
// apply, write the result as the stylesheet's output says).

#include <libxml/parser.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <string>
#include <vector>

#include "core/ballots/ConsensusDocument.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "groundwork/NumberUtil.h"

namespace bench {

// "Candidate 0" ... and "Criterion 0" ..., each criterion with the points "1" to "5".
inline void AddCandidatesAndCriteria(CConsensusDocument& doc, int candidates, int criteria,
                                     std::vector<CMatrixItem*>& items, std::vector<CChoiceQuestion*>& questions) {
  CMatrixQuestion* matrix = doc.GetMatrixQuestion();
  for (int m = 0; m < candidates; ++m) {
    items.push_back(new CMatrixItem(matrix));
    items.back()->SetCaption((u"Candidate " + groundwork::BaseIntToStr(m, 10)).c_str());
    matrix->GetItems()->Add(items.back());
  }
  for (int c = 0; c < criteria; ++c) {
    auto* q = new CChoiceQuestion(matrix);
    q->SetCaption((u"Criterion " + groundwork::BaseIntToStr(c, 10)).c_str());
    for (int p = 1; p <= 5; ++p) {
      auto* point = new CChoiceItem(q);
      point->SetKey(groundwork::BaseIntToStr(p, 10).c_str());
      q->GetChoiceItems()->Add(point);
    }
    matrix->GetQuestions()->Add(q);
    questions.push_back(q);
  }
}

// The length of the written result.
inline int XsltprocRun(const std::string& xslt, const std::string& input) {
  xmlDoc* styleDoc = xmlReadMemory(xslt.data(), static_cast<int>(xslt.size()), nullptr, nullptr, 0);
  xsltStylesheet* style = xsltParseStylesheetDoc(styleDoc);
  xmlDoc* in = xmlReadMemory(input.data(), static_cast<int>(input.size()), nullptr, nullptr, 0);
  xmlDoc* result = xsltApplyStylesheet(style, in, nullptr);
  xmlChar* text = nullptr;
  int length = 0;
  xsltSaveResultToString(&text, &length, result, style);
  xmlFree(text);
  xmlFreeDoc(result);
  xmlFreeDoc(in);
  xsltFreeStylesheet(style);
  return length;
}

}  // namespace bench
