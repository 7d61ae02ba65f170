/*
 * Turns one graph request into page markup. GetGraph takes a graph from GetCustom, asks it once
 * for its chart, converts the UTF-8 text to UTF-16 and wraps it in a DIV. GetCustom chooses by
 * slot number, then by ballot type, and reads the request text only for slot 1 of a rating ballot.
 * Slot number, visibility and label rotation must be set before GetGraph is called.
 */
#include "core/ballots/ConsensusGraphHelper.h"

#include <vector>

#include "core/ballots/ConsensusDocument.h"
#include "core/ballots/ConsensusGraph.h"
#include "core/charts/GraphProxy.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"

CConsensusGraphHelper::CConsensusGraphHelper(CConsensusDocument* document, const char16_t* source)
    : m_pDocument(document), m_strSource(source ? source : u"") {}

CConsensusGraphHelper::~CConsensusGraphHelper() = default;

std::unique_ptr<CConsensusGraph> CConsensusGraphHelper::GetCustom() {
  CConsensusDocument* doc = m_pDocument;
  const int angle = GetLabelRotation();
  // The null test has to come first, because the next step reads the ballot type from the
  // document.
  if (!doc || m_nGraphNumber < 0 || m_nGraphNumber > 1) return std::make_unique<CBlankGraph>(doc, angle);
  if (doc->GetBallotType() != CConsensusDocument::btRatingVote) {
    if (m_nGraphNumber == 0) return std::make_unique<CMultiVoteSummaryGraph>(doc, angle);
    return std::make_unique<CMultiVoteDetailsGraph>(doc, angle);
  }
  if (m_nGraphNumber == 0) return std::make_unique<CRatingSummaryGraph>(doc, angle);

  // Empty parts are kept, so the count follows the separators: "score_A_B" gives 3 parts, while
  // "average_" gives 2, matches no test below and ends in the blank graph.
  std::vector<std::u16string> parts;
  groundwork::Split(m_strSource.c_str(), parts, u"_", /*skipEmpty=*/false);
  const std::size_t n = parts.size();
  const std::u16string keyword = n ? parts[0] : std::u16string();
  // Indexes the parts unchecked; each use stands behind a test of n that proves the part exists.
  auto id = [&](std::size_t i) { return groundwork::StringToGUID(parts[i].c_str()); };
  if (n == 1 && keyword == u"average") return std::make_unique<CRatingAveragesGraph>(doc, angle, false);
  if (n == 1 && keyword == u"weightedaverage") return std::make_unique<CRatingAveragesGraph>(doc, angle, true);
  if (n == 1 && keyword == u"totalweighting") return std::make_unique<CWeightingAnalysisGraph>(doc, angle);
  if (n == 2 && keyword == u"weighting") return std::make_unique<CWeightingDistributionGraph>(doc, angle, id(1));
  if (n == 2 && keyword == u"candidate") return std::make_unique<CCandidateBreakdownGraph>(doc, angle, id(1));
  if (n == 2 && keyword == u"question") return std::make_unique<CCriterionBreakdownGraph>(doc, angle, id(1));
  if (n == 3 && keyword == u"score") return std::make_unique<CCellBreakdownGraph>(doc, angle, id(1), id(2));
  return std::make_unique<CBlankGraph>(doc, angle);
}

std::u16string CConsensusGraphHelper::GetGraph(IGraphSizeInfo* info) {
  const std::u16string markup = groundwork::FromUtf8(GetCustom()->GetGraphMarkup(info));
  // The fallback must equal the graphs' own default size, or the DIV would clip the chart or leave
  // a gap.
  const int width = info ? info->GetWidth() : 600;
  const int height = info ? info->GetHeight() : 400;
  auto number = [](int value) { return groundwork::BaseIntToStr(value, 10); };
  std::u16string div = u"<div id=\"graph:" + number(m_nGraphNumber) + u"\" class=\"clvgraph\" style=\"width: " +
                       number(width) + u"px; height: " + number(height) + u"px; display:" +
                       (m_bVisible ? u"block" : u"none") +
                       u"; overflow:hidden; border:1px solid black;\" clv:controlname=\"CONSENSUSGRAPH\" "
                       u"key=\"GRAPH1\" contenteditable=\"false\" clv:control=\"graph\" clv:graphtype=\"bar-chart\">";
  return div + markup + u"</div>";
}
