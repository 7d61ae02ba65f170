// A consensus ballot read from a crafted file, then scored and turned into the page data of
// every voting state: whatever shape the file gives the survey (no section, no matrix
// question, criteria of other kinds, answers under odd keys, settings out of range), the
// pages are built without crashing, and each build returns the XML it was given. The graph
// slots of the results page are filled for every kind of request, one of them the ballot's
// own source text: each gives a well-formed DIV.

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ballots/ConsensusDocUtil.h"
#include "core/ballots/ConsensusGraphHelper.h"
#include "core/ballots/ConsensusXMLHelper.h"
#include "core/model/PersistError.h"
#include "core/model/XmlStorage2.h"
#include "core/survey/MatrixQuestion.h"
#include "fuzz/FuzzSupport.h"
#include "groundwork/ClvNamespace.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"

namespace {

void CheckGraphSlots(CConsensusDocument& ballot, CMatrixItem* candidate, CQuestion* criterion) {
  const std::u16string m = candidate ? groundwork::GUIDToString(candidate->GetPersistID(), true) : u"x";
  const std::u16string c = criterion ? groundwork::GUIDToString(criterion->GetPersistID(), true) : u"x";
  const std::u16string requests[] = {u"",
                                     u"average",
                                     u"weightedaverage",
                                     u"totalweighting",
                                     u"weighting_" + c,
                                     u"candidate_" + m,
                                     u"question_" + c,
                                     u"score_" + m + u"_" + c,
                                     ballot.GetSource()};
  for (const std::u16string& request : requests)
    for (int slot = 0; slot <= 2; ++slot) {
      CConsensusGraphHelper helper(&ballot, request.c_str());
      helper.SetGraphNumber(slot);
      helper.SetRotateLabels(slot != 1);
      const std::string div = groundwork::ToUtf8(helper.GetGraph(nullptr));
      const std::string wrapped = "<r xmlns:v='urn:schemas-microsoft-com:vml' xmlns:clv='" +
                                  std::string(groundwork::kClvNamespaceURI) + "'>" + div + "</r>";
      groundwork::XmlDocHandle parsed(ParseXML(wrapped.c_str(), -1));
      FUZZ_CHECK(parsed != nullptr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // An unknown cell id reports through an assertion by design.
  fuzz::ToleratePreconditionAsserts();
  const std::string text = fuzz::Bytes(data, size);
  CXmlStorage2 storage;
  if (!storage.LoadFromText(text.c_str())) return 0;
  CConsensusDocument ballot;
  try {
    ballot.Load(&storage);
  } catch (const CPersistError&) {
    return 0;
  }
  const std::string xml = ballot.GetXML();
  CMatrixQuestion* matrix = ballot.GetMatrixQuestion();
  for (int state = 0; state <= 6; ++state) {
    ballot.SetVotingState(static_cast<EVotingState>(state));
    xmlDoc* page = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    CConsensusXMLHelper helper(&ballot, page);
    helper.SetCurrentVoter(ballot.GetRespondents()->GetAt(0));
    helper.SetWorkspaceWidth(state * 100);
    FUZZ_CHECK(helper.PreprocessDoc() == page);
    xmlFreeDoc(page);
  }
  CMatrixItem* candidate = matrix ? matrix->GetItems()->GetAt(0) : nullptr;
  CQuestion* criterion = matrix ? matrix->GetQuestions()->GetAt(0) : nullptr;
  CheckGraphSlots(ballot, candidate, criterion);
  if (matrix) {
    if (candidate && criterion) {
      const double ratio = GetConsensusThreshold(&ballot, candidate->GetPersistID(), criterion->GetPersistID());
      FUZZ_CHECK(!(ratio < 0.0));
    }
  }
  GetTotalGroupVotes(&ballot);
  ExtractGUIDFromSource(ballot.GetSource());
  return 0;
}
