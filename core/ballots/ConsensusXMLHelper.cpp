/*
 * Adds computed data to a ballot's parsed XML so that a stylesheet can lay out the page.
 * PreprocessDoc picks the steps by voting state; the steps read the ballot, find their target
 * elements by XPath or through a map of oids, and append text elements through AddTextNode. That
 * method ignores a null parent, so a failed lookup drops its data and the build goes on. Voter,
 * workspace width and sync flag are read by these steps and must be set first.
 */
#include "core/ballots/ConsensusXMLHelper.h"

#include <libxml/tree.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/CoreStrings.h"
#include "core/ballots/ConsensusDocUtil.h"
#include "core/document/PropertyMap.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/InputQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/TextExtent.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/TextMetrics.h"

namespace {

constexpr char kConsensusPath[] = "/Package/Consensus";
constexpr char16_t kShowComments[] = u"\\View\\Comments";
constexpr char16_t kShowBreakdown[] = u"\\View\\Breakdown";
constexpr char16_t kSortColumn[] = u"\\Sort\\Column";
constexpr int kFontSize = 10;
constexpr char16_t kTahoma[] = u"tahoma";
constexpr char16_t kTahomaBold[] = u"tahoma bold";

std::u16string IntText(int value) { return groundwork::BaseIntToStr(value, 10); }
std::u16string BoolText(bool value) { return value ? u"1" : u"0"; }
template <class T>
std::u16string Identity(const T& object) {
  // The braces stay because this text is compared character for character with the oid attributes
  // of the XML; another form would find no element.
  return groundwork::GUIDToString(object.GetPersistID(), /*withoutBraces=*/false);
}
std::u16string TwoDecimals(double value) {
  // No digit grouping, so 1234.5 is written with its four leading digits together and two
  // decimals; 0.5 keeps its leading zero.
  return groundwork::FormatNumber(Round(value, -2), 2, /*leadingZero=*/true, /*groupDigits=*/false);
}

int Measure(const std::u16string& text, const std::u16string& font, int size) {
  SIZE extent{};
  groundwork::GetTextExtent(text.c_str(), size, font.c_str(), &extent);
  return static_cast<int>(extent.cx);
}

// Starts from `start`; each text adds `pad` to its width; the first that reaches `cap`
// gives the cap at once, else the widest wins.
template <class Texts>
int CappedWidth(int start, const Texts& texts, const std::u16string& font, int size, int pad, int cap) {
  // With start 95, pad 35 and cap 180, texts of 70 and 120 pixels give 105 and then 155; one of
  // 150 reaches 185 and returns 180 without measuring the rest. The start itself is not held to
  // the cap, so a wide heading can exceed it.
  int width = start;
  for (const std::u16string& text : texts) {
    const int w = Measure(text, font, size) + pad;
    if (w >= cap) return cap;
    width = std::max(width, w);
  }
  return width;
}

}  // namespace

// The matrix question is taken before the settings are looked up, so a ballot without a property
// map can still get its scores. It then keeps the member defaults: comments hidden, breakdown
// shown, sort column 0.
CConsensusXMLHelper::CConsensusXMLHelper(CConsensusDocument* document, _xmlDoc* xml)
    : m_pDocument(document), m_pXmlDoc(xml) {
  if (!m_pDocument) return;
  m_pMatrixQuestion = m_pDocument->GetMatrixQuestion();
  CPropertyMap* settings = m_pDocument->GetPropertyMap();
  if (!settings) return;
  if (settings->Contains(kShowComments, /*partial=*/false))
    m_bShowComments = groundwork::BaseStrToInt(settings->GetValue(kShowComments), 0) != 0;
  else
    settings->SetValue(kShowComments, BoolText(m_bShowComments).c_str());
  if (settings->Contains(kShowBreakdown, /*partial=*/false))
    m_bShowBreakdown = groundwork::BaseStrToInt(settings->GetValue(kShowBreakdown), 0) != 0;
  else
    settings->SetValue(kShowBreakdown, BoolText(m_bShowBreakdown).c_str());
  if (settings->Contains(kSortColumn, /*partial=*/false))
    m_nSortColumn = groundwork::LeadingIntToInt(settings->GetValue(kSortColumn));
  else
    settings->SetValue(kSortColumn, IntText(m_nSortColumn).c_str());
}

_xmlDoc* CConsensusXMLHelper::PreprocessDoc() {
  if (!m_pDocument || !m_pXmlDoc) return m_pXmlDoc;
  // Named so that it lives until the function returns and all steps below run inside one scoring
  // scope; an unnamed temporary would end with its own statement.
  CConsensusDocument::CScoringScope scoring(*m_pDocument);
  switch (m_pDocument->GetVotingState()) {
    case vsVoterSelection: break;
    case vsVoting:
      InsertCurrentVoter();
      InsertRespondentsOldVotes();
      InsertDivVisibility();
      InsertWidths();
      break;
    case vsViewResults:
    case vsComplete:
      InsertScores();
      InsertIndividualVotes();
      InsertSortOrder();
      InsertCanSync();
      InsertDivVisibility();
      InsertWidths();
      break;
    // In the remaining states InsertWidths writes the candidate width alone.
    default:
      InsertDivVisibility();
      InsertWidths();
      break;
  }
  return m_pXmlDoc;
}

// Searches again on each call and may return null, which AddTextNode accepts as a parent.
_xmlNode* CConsensusXMLHelper::ConsensusElement() {
  return m_pXmlDoc ? SimpleDoXPath(kConsensusPath, m_pXmlDoc) : nullptr;
}

void CConsensusXMLHelper::AddToConsensus(const char16_t* name, const std::u16string& text) {
  AddTextNode(ConsensusElement(), name, text, u"");
}

void CConsensusXMLHelper::AddTextNode(_xmlNode* parent, const std::u16string& name, const std::u16string& text,
                                      const std::u16string& id) {
  if (!parent) return;
  _xmlNode* node = CreateTextNode(parent, groundwork::ToUtf8(name).c_str(), nullptr);
  if (!node) return;
  if (!id.empty()) SetNodeAttrib(node, "id", groundwork::ToUtf8(id).c_str());
  // Names and captions are free text; escaping keeps characters such as & and < from being read as
  // markup.
  SetNodeValue(node, groundwork::ToUtf8(text).c_str(), /*escape=*/true);
}

// The node pointers belong to the XML document and stay valid while elements are only appended.
// The map is not cleared first, so entries it already holds win over new ones.
void CConsensusXMLHelper::GetNodeMap(const char* xpath, std::map<std::u16string, _xmlNode*>& map) {
  if (!m_pXmlDoc) return;
  std::vector<_xmlNode*> nodes;
  SimpleDoXPath(xpath, GetXMLRoot(m_pXmlDoc), nodes);
  for (_xmlNode* node : nodes) {
    xmlChar* oid = xmlGetProp(node, reinterpret_cast<const xmlChar*>("oid"));
    if (!oid) continue;
    // The text is copied into the key before xmlFree, because xmlGetProp hands the caller a string
    // of its own to release.
    map.emplace(groundwork::FromUtf8(reinterpret_cast<const char*>(oid)), node);
    xmlFree(oid);
  }
}

void CConsensusXMLHelper::InsertCurrentVoter() {
  if (!m_pCurrentVoter) return;
  AddTextNode(ConsensusElement(), u"CurrentVoter", m_pCurrentVoter->GetName(), Identity(*m_pCurrentVoter));
}

void CConsensusXMLHelper::InsertRespondentsOldVotes() {
  if (!m_pMatrixQuestion || !m_pXmlDoc) return;
  const std::string oid = m_pCurrentVoter ? groundwork::ToUtf8(Identity(*m_pCurrentVoter)) : std::string();
  // The path has no quotes around the value; SafeXPathString has to supply them.
  const std::string path = "//Respondents//Respondent[@oid=" + SafeXPathString(oid) + "]";
  _xmlNode* voter = SimpleDoXPath(path.c_str(), m_pXmlDoc);
  if (!voter) return;
  const auto type = m_pDocument->GetBallotType();
  const bool weighting = m_pDocument->GetUseWeighting();
  const CQuestions& criteria = *m_pMatrixQuestion->GetQuestions();
  for (uint32_t i = 0; CMatrixItem* candidate = m_pMatrixQuestion->GetItems()->GetAt(i); ++i) {
    for (uint32_t j = 0; CQuestion* criterion = criteria.GetAt(j); ++j) {
      if (auto* choice = dynamic_cast<CChoiceQuestion*>(criterion)) {
        // A weight belongs to the criterion, not to a candidate, so only the first candidate's
        // pass writes it: a weighted rating ballot with 4 candidates and 3 choice criteria gets 12
        // Response but 3 CriterionResponse elements.
        if (weighting && i == 0) AddTextNode(voter, u"CriterionResponse", IntText(choice->GetWeight()), u"");
        // A multi-vote ballot writes one Response for each scale point with its stored value. A
        // rating ballot writes one for the whole cell: the position, from 1, of the point whose
        // value is 1. Values 0, 0, 1, 0 give 3; with no point set the text stays 0.
        std::u16string chosen = u"0";
        const CChoiceItems& points = *choice->GetChoiceItems();
        for (uint32_t k = 0; CChoiceItem* point = points.GetAt(k); ++k) {
          CChoiceResponse* response = point->GetResponse(candidate->GetKey(), /*create=*/true);
          const int value = response ? response->GetValue() : 0;
          if (type == CConsensusDocument::btMultiVote)
            AddTextNode(voter, u"Response", IntText(value), Identity(*choice));
          else if (type == CConsensusDocument::btRatingVote && value == 1)
            chosen = IntText(static_cast<int>(k + 1));
        }
        if (type == CConsensusDocument::btRatingVote) AddTextNode(voter, u"Response", chosen, Identity(*choice));
      } else if (auto* input = dynamic_cast<CInputQuestion*>(criteria.GetAt(0))) {
        // Group ballots keep their counts in the first criterion.
        if (CInputResponse* response = input->GetResponse(candidate->GetKey(), /*create=*/false))
          AddTextNode(voter, u"Response", response->GetValue(), u"");
      }
    }
  }
}

void CConsensusXMLHelper::InsertScores() {
  if (!m_pMatrixQuestion) return;
  std::map<std::u16string, _xmlNode*> candidates;
  std::map<std::u16string, _xmlNode*> criteriaNodes;
  GetNodeMap("//MatrixQuestion/MatrixItems/MatrixItem", candidates);
  // The two ballot kinds use different question elements, so the path must follow the type, or the
  // criteria would not be found and their scores would be dropped.
  const bool group = m_pDocument->GetBallotType() == CConsensusDocument::btGroupMultiVote;
  // Each criterion is found by its own element's oid; its scores go into its base part.
  GetNodeMap(group ? "//MatrixQuestion/Questions/InputQuestion" : "//MatrixQuestion/Questions/ChoiceQuestion",
             criteriaNodes);
  const bool weighting = m_pDocument->GetUseWeighting();
  const CQuestions& criteria = *m_pMatrixQuestion->GetQuestions();
  for (uint32_t i = 0; CMatrixItem* candidate = m_pMatrixQuestion->GetItems()->GetAt(i); ++i) {
    const auto found = candidates.find(Identity(*candidate));
    _xmlNode* item = found == candidates.end() ? nullptr : found->second;
    for (uint32_t j = 0; CQuestion* criterion = criteria.GetAt(j); ++j) {
      const auto own = criteriaNodes.find(Identity(*criterion));
      _xmlNode* base = own == criteriaNodes.end() ? nullptr : FindChildNode(own->second, "Question");
      const std::u16string score = GetScore(m_pDocument, criterion, candidate);
      // The id here is the candidate's caption, not the persistent id that votes and voters use.
      AddTextNode(base, u"Score", score, candidate->GetCaption());
      if (i == 0 && weighting)
        AddTextNode(base, u"WeightedScore", TwoDecimals(m_pDocument->GetCriterionWeight(criterion)), u"");
      // Criteria begin at sort column 2: 2 copies the first criterion's score to the candidate's
      // element, 3 the second's, while 0 and 1 copy none. The "true" lands in the id attribute.
      if (static_cast<int>(j) + 2 == m_nSortColumn) AddTextNode(item, u"Question", score, u"true");
    }
    double average = 0.0;
    // Without weighting the call is skipped. A false result shows "*", so a value left in average
    // from an earlier call is never printed.
    const bool weighted = weighting && m_pDocument->GetAverageScore(candidate, average, /*weighted=*/true);
    AddTextNode(item, u"WeightedAverage", weighted ? TwoDecimals(average) : u"*", u"");
    const bool plain = m_pDocument->GetAverageScore(candidate, average, /*weighted=*/false);
    AddTextNode(item, u"Average", plain ? TwoDecimals(average) : u"*", u"");
    AddTextNode(item, u"Position", IntText(static_cast<int>(i + 1)), u"");
  }
}

void CConsensusXMLHelper::InsertIndividualVotes() {
  if (!m_pMatrixQuestion) return;
  std::map<std::u16string, _xmlNode*> voters;
  GetNodeMap("/Package/Consensus/Survey/Respondents/Respondent", voters);
  const bool weighting = m_pDocument->GetUseWeighting();
  const CQuestions& criteria = *m_pMatrixQuestion->GetQuestions();
  for (uint32_t r = 0; CRespondent* voter = m_pDocument->GetRespondents()->GetAt(r); ++r) {
    const auto found = voters.find(Identity(*voter));
    if (found == voters.end()) continue;
    // The voter's first response under each exact key, as GetResponse finds it, looked up
    // once per key instead of searched for every cell.
    std::unordered_map<std::u16string_view, const char16_t*> responses;
    // The map's keys are views, not copies, so this data must stay unchanged while the map is in
    // use.
    const CRespondentData& data = *voter->GetRespondentData();
    for (uint32_t d = 0; const CRespondentDatum* datum = data.GetAt(d); ++d)
      responses.try_emplace(datum->GetKey(), datum->GetResponse());
    // A key with no stored answer passes null on to ResponseText, so the cell still gets its
    // element and the later ones keep their places.
    const auto answer = [&](const std::u16string& key) {
      const auto at = responses.find(key);
      return ResponseText(*m_pDocument, at == responses.end() ? nullptr : at->second);
    };
    for (uint32_t j = 0; CMatrixItem* candidate = m_pMatrixQuestion->GetItems()->GetAt(j); ++j) {
      for (uint32_t k = 0; CQuestion* criterion = criteria.GetAt(k); ++k) {
        // These elements carry no id and can be told apart only by order: candidate by candidate,
        // criteria within. With 3 criteria, the fourth Response is the second candidate's first.
        AddTextNode(found->second, u"Response", answer(BallotAnswerKey(criterion, candidate)), u"");
        if (weighting && j == 0) {
          // The weight key names no candidate, hence one lookup for each criterion.
          const std::u16string weightKey = std::u16string(criterion->GetKeyPath()) + u"\\_WEIGHT";
          AddTextNode(found->second, u"CriterionResponse", answer(weightKey), u"");
        }
      }
    }
  }
}

void CConsensusXMLHelper::InsertSortOrder() {
  // The same number that InsertScores matches against the criteria, so the page and the copied
  // score agree on the column.
  AddToConsensus(u"SortColumn", IntText(m_nSortColumn));
  AddToConsensus(u"SortOrder", IntText(m_pDocument ? m_pDocument->GetSortOrder() : 0));
}

void CConsensusXMLHelper::InsertDivVisibility() {
  AddToConsensus(u"ShowComments", BoolText(m_bShowComments));
  AddToConsensus(u"ShowBreakdown", BoolText(m_bShowBreakdown));
}

void CConsensusXMLHelper::InsertCanSync() { AddToConsensus(u"SyncResults", BoolText(m_bCanSync)); }

void CConsensusXMLHelper::InsertWorkspaceWidth() { AddToConsensus(u"WorkspaceWidth", IntText(m_nWorkspaceWidth)); }

void CConsensusXMLHelper::InsertWidths() {
  const int candidateWidth = GetCandidateWidth(kTahoma, kFontSize);
  AddToConsensus(u"CandidateWidth", IntText(candidateWidth));
  // A missing document counts as vsNew, which leaves just the candidate width.
  const EVotingState state = m_pDocument ? m_pDocument->GetVotingState() : vsNew;
  if (state == vsVoting) {
    const int column = GetBallotPageCriteriaWidth(kTahomaBold, kFontSize);
    AddToConsensus(u"BallotColumnWidth", IntText(column));
    // Each column needs its width plus 30. With a workspace of 1000, a candidate column of 180 and
    // a column of 40 this is 780 / 70 = 11, the fraction dropped. The workspace width starts at 0,
    // so it must be set before this step.
    AddToConsensus(u"SupportedCols", IntText((m_nWorkspaceWidth - 10 - candidateWidth - 30) / (column + 30)));
  } else if (state == vsViewResults || state == vsComplete) {
    AddToConsensus(u"ColumnWidth", IntText(GetResultsPageCriteriaWidth(kTahomaBold, kFontSize)));
    AddToConsensus(u"AverageColumnWidth", IntText(GetAverageWidth(kTahomaBold, kFontSize)));
    AddToConsensus(u"VoterWidth", IntText(GetVoterWidth(kTahoma, kFontSize)));
  }
}

int CConsensusXMLHelper::GetCandidateWidth(const std::u16string& font, int size) {
  std::vector<std::u16string> captions;
  if (m_pMatrixQuestion)
    for (uint32_t i = 0; CMatrixItem* item = m_pMatrixQuestion->GetItems()->GetAt(i); ++i)
      captions.emplace_back(item->GetCaption());
  // The heading sets the minimum, so the column fits its title even when the ballot has no
  // candidates.
  return CappedWidth(Measure(CoreString(IDS_CONSENSUS_CANDIDATE), font, size) + 35, captions, font, size, 35, 180);
}

int CConsensusXMLHelper::GetAverageWidth(const std::u16string& font, int size) {
  // Also the starting width of the voter columns and of a rating ballot's criterion columns, which
  // are therefore at least this wide unless a text reaches their cap.
  return Measure(CoreString(IDS_CONSENSUS_WEIGHTED), font, size) + 20;
}

int CConsensusXMLHelper::GetVoterWidth(const std::u16string& font, int size) {
  std::vector<std::u16string> names;
  if (m_pDocument)
    for (uint32_t i = 0; CRespondent* voter = m_pDocument->GetRespondents()->GetAt(i); ++i)
      names.emplace_back(voter->GetName());
  return CappedWidth(GetAverageWidth(font, size), names, font, size, 20, 110);
}

int CConsensusXMLHelper::GetResultsPageCriteriaWidth(const std::u16string& font, int size) {
  if (!m_pDocument || m_pDocument->GetBallotType() != CConsensusDocument::btRatingVote)
    return platform::ScreenDpiX() / 96 * 80;
  std::vector<std::u16string> captions;
  if (m_pMatrixQuestion)
    for (uint32_t i = 0; CQuestion* criterion = m_pMatrixQuestion->GetQuestions()->GetAt(i); ++i)
      captions.emplace_back(criterion->GetCaption());
  // A caption of 80 pixels asks for 100; one of 95 would need 115 and gets the cap of 110.
  return CappedWidth(GetAverageWidth(font, size), captions, font, size, 20, 110);
}

int CConsensusXMLHelper::GetBallotPageCriteriaWidth(const std::u16string& font, int size) {
  // A null document takes the multi-vote case and gives 40, so the rating case can use the pointer
  // without a test.
  switch (m_pDocument ? m_pDocument->GetBallotType() : CConsensusDocument::btMultiVote) {
    case CConsensusDocument::btRatingVote: {
      const int scale = m_pDocument->GetMaxScale();
      // Room for 20 pixels a scale point plus a margin that grows at 9 points: scale 5 gives 140,
      // 8 gives 200 and 9 gives 240. The caption width replaces it only when larger.
      const int scaleWidth = 20 * scale + (scale < 9 ? 40 : 60);
      return std::max(scaleWidth, GetResultsPageCriteriaWidth(font, size));
    }
    case CConsensusDocument::btMultiVote: return 40;
    case CConsensusDocument::btGroupMultiVote: return 60;
    default: return 0;
  }
}
