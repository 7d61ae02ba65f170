#pragma once
// The page data of a ballot: what the stylesheets of the ballot and results pages need
// beyond the stored ballot, added to the parsed XML of CConsensusDocument::GetXML.
//
// One helper serves one page build: construct it with the ballot and its parsed XML, set
// the voter, the workspace width and whether results can be synchronised, call
// PreprocessDoc, then apply the stylesheet of the voting state. The ballot and the XML
// stay the caller's; the ballot must not change during a build. Every addition is an
// element appended at the end of an existing element, with a text and at most an "id";
// an anchor the XML lacks adds nothing there.
//
// The constructor reads the view settings "\View\Comments", "\View\Breakdown" and
// "\Sort\Column" from the ballot's property map and stores their defaults when missing.

#include <map>
#include <string>

#include "core/ballots/ConsensusDocument.h"

struct _xmlDoc;
struct _xmlNode;
class CMatrixQuestion;
class CRespondent;

class CConsensusXMLHelper {
 public:
  CConsensusXMLHelper(CConsensusDocument* document, _xmlDoc* xml);
  CConsensusXMLHelper(const CConsensusXMLHelper&) = delete;
  CConsensusXMLHelper& operator=(const CConsensusXMLHelper&) = delete;

  void SetCurrentVoter(CRespondent* voter) { m_pCurrentVoter = voter; }
  void SetWorkspaceWidth(int width) { m_nWorkspaceWidth = width; }
  void SetCanSync(bool canSync) { m_bCanSync = canSync; }

  // Adds the page data of the ballot's voting state; returns the XML it was given.
  _xmlDoc* PreprocessDoc();

  void InsertCurrentVoter();
  void InsertRespondentsOldVotes();
  void InsertScores();
  void InsertIndividualVotes();
  void InsertSortOrder();
  void InsertDivVisibility();
  void InsertWorkspaceWidth();
  void InsertWidths();
  void InsertCanSync();

  // Column widths in pixels, from measured texts and fixed caps.
  int GetCandidateWidth(const std::u16string& font, int size);
  int GetAverageWidth(const std::u16string& font, int size);
  int GetVoterWidth(const std::u16string& font, int size);
  int GetResultsPageCriteriaWidth(const std::u16string& font, int size);
  int GetBallotPageCriteriaWidth(const std::u16string& font, int size);

  // Appends an element with the text (escaped) and, unless empty, the "id"; nothing
  // without a parent.
  void AddTextNode(_xmlNode* parent, const std::u16string& name, const std::u16string& text, const std::u16string& id);
  // The elements the XPath selects, by their "oid"; the first element of an oid wins.
  void GetNodeMap(const char* xpath, std::map<std::u16string, _xmlNode*>& map);

 private:
  _xmlNode* ConsensusElement();
  void AddToConsensus(const char16_t* name, const std::u16string& text);

  CConsensusDocument* m_pDocument = nullptr;
  CMatrixQuestion* m_pMatrixQuestion = nullptr;
  CRespondent* m_pCurrentVoter = nullptr;
  int m_nWorkspaceWidth = 0;
  _xmlDoc* m_pXmlDoc = nullptr;
  bool m_bShowComments = false;
  bool m_bShowBreakdown = true;
  bool m_bCanSync = false;
  int m_nSortColumn = 0;
};
