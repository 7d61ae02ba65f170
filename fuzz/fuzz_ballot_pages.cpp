// A consensus ballot read from a crafted file, then scored and turned into the page data of
// every voting state: whatever shape the file gives the survey (no section, no matrix
// question, criteria of other kinds, answers under odd keys, settings out of range), the
// pages are built without crashing, and each build returns the XML it was given.

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ballots/ConsensusDocUtil.h"
#include "core/ballots/ConsensusXMLHelper.h"
#include "core/model/PersistError.h"
#include "core/model/XmlStorage2.h"
#include "core/survey/MatrixQuestion.h"
#include "fuzz/FuzzSupport.h"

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
  if (matrix) {
    CMatrixItem* candidate = matrix->GetItems()->GetAt(0);
    CQuestion* criterion = matrix->GetQuestions()->GetAt(0);
    if (candidate && criterion) {
      const double ratio = GetConsensusThreshold(&ballot, candidate->GetPersistID(), criterion->GetPersistID());
      FUZZ_CHECK(!(ratio < 0.0));
    }
  }
  GetTotalGroupVotes(&ballot);
  ExtractGUIDFromSource(ballot.GetSource());
  return 0;
}
