/*
 * Draws the results of a ballot as bar charts and returns their markup. Apart from the blank
 * graph, each GetGraphMarkup fills a CChartParts with bars, labels and a scale top, then hands it
 * to CreateChart, which sets up the chart proxy. The bars come from CandidateBars or
 * CriterionBars, which call a lambda for the values of each record, or from CountScalePoints,
 * which counts answers. These graphs need m_pDocument to be set. Nothing here opens a
 * CScoringScope, so scores are worked out anew for each chart unless the caller holds one.
 */
#include "core/ballots/ConsensusGraph.h"

#include <algorithm>
#include <vector>

#include "core/CoreStrings.h"
#include "core/ballots/ConsensusDocUtil.h"
#include "core/charts/GraphCtrl.h"
#include "core/survey/MatrixQuestion.h"
#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"

namespace {

using CBars = std::vector<IBarDataSrc::CBarData>;

std::string Text(unsigned int id) { return groundwork::ToUtf8(CoreString(id)); }
// A null text becomes an empty label.
std::string Utf8(const char16_t* text) { return groundwork::ToUtf8(text ? text : u""); }

// What a chart of the ballot is made of; the frame below turns it into markup.
struct CChartParts {
  // Each record holds one value per series. Charts with a single value per record leave series
  // empty.
  CBars bars;
  std::vector<std::string> series;
  std::string title;
  std::string xLabel;
  std::string yLabel;
  double scaleTop = 0;
};

// The bar chart of the parts: bars in record order, the scale from 0 to the top (a top
// not above 0 leaves the chart to scale itself), category labels at the graph's angle.
std::string CreateChart(const CChartParts& parts, int labelAngle, IGraphSizeInfo* info,
                        void (*extra)(CBarChartProxy&) = nullptr) {
  CBarChartProxy chart;
  // The bars stand in the order of the ballot's collections, as the results table does.
  chart.SetXLabelOrder(CBarChartProxy::xloAsAppeared);
  chart.SetData(parts.bars, parts.series);
  chart.SetTitle(parts.title.c_str());
  chart.SetXAxisLabel(parts.xLabel.c_str());
  chart.SetYAxisLabel(parts.yLabel.c_str());
  // extra is a plain function pointer, so a lambda passed for it must not capture anything.
  if (extra) extra(chart);
  chart.SetYScaleRange(0, parts.scaleTop);
  chart.SetXScaleTickLabelAngle(/*primary=*/true, labelAngle);
  return chart.CreateGraph(/*designMode=*/false, info);
}

CMatrixItem* FindCandidate(CMatrixQuestion* matrix, const GUID& id) {
  return matrix ? matrix->GetItems()->Find(CMatrixItemFindByID(id)) : nullptr;
}

CQuestion* FindCriterion(CMatrixQuestion* matrix, const GUID& id) {
  return matrix ? matrix->GetQuestions()->Find(CQuestionFindByID(id)) : nullptr;
}

// One record per candidate, each with its caption and the value that score gives it.
template <class Score>
CBars CandidateBars(CMatrixQuestion* matrix, Score score) {
  CBars bars;
  if (!matrix) return bars;
  // The records are sized up front and filled by index, so the count has to match the number of
  // items that GetAt yields before it returns null. The score callback appends to the values of
  // its own record.
  bars.resize(static_cast<std::size_t>(matrix->GetItems()->GetCount()));
  for (uint32_t m = 0; CMatrixItem* candidate = matrix->GetItems()->GetAt(m); ++m) {
    bars[m].m_sCategory = Utf8(candidate->GetCaption());
    score(candidate, bars[m].m_vValues);
  }
  return bars;
}

// One record per criterion, each with its caption and the values that score gives it.
template <class Score>
CBars CriterionBars(CMatrixQuestion* matrix, Score score) {
  CBars bars;
  if (!matrix) return bars;
  bars.resize(static_cast<std::size_t>(matrix->GetQuestions()->GetCount()));
  for (uint32_t c = 0; CQuestion* criterion = matrix->GetQuestions()->GetAt(c); ++c) {
    bars[c].m_sCategory = Utf8(criterion->GetCaption());
    score(criterion, bars[c].m_vValues);
  }
  return bars;
}

double LargestValue(const CBars& bars) {
  // Starting at 0 means that no records, or none with a positive value, give 0, and CreateChart
  // then leaves the scale to the chart.
  double largest = 0;
  for (const IBarDataSrc::CBarData& bar : bars)
    for (double value : bar.m_vValues) largest = std::max(largest, value);
  return largest;
}

// One record per point of the rating scale: how many of the answers the key selects read
// as that point. The scale top is the largest count.
CChartParts CountScalePoints(CConsensusDocument* document, const std::u16string& key) {
  CChartParts parts;
  // GetMaxScale is 0 on ballots other than rating ballots, and the chart then has no records.
  // Otherwise it is the longest scale of all choice criteria, so a criterion with a shorter scale
  // can end in points that nobody chose.
  const int scale = document->GetMaxScale();
  parts.bars.resize(static_cast<std::size_t>(std::max(scale, 0)));
  const CSharedRespondentData& answers = *document->GetRespondentData(key.c_str());
  // Each point goes through all the answers again. The answers 1, 3, 3 and 5 on a scale of 5 give
  // the counts 1, 0, 2, 0, 1 and a scaleTop of 2. An answer beyond the scale matches no point and
  // is left out.
  for (int point = 1; point <= scale; ++point) {
    int count = 0;
    for (uint32_t i = 0; const CRespondentDatum* answer = answers.GetAt(i); ++i)
      if (groundwork::BaseStrToInt(answer->GetResponse(), 0) == point) ++count;
    IBarDataSrc::CBarData& bar = parts.bars[static_cast<std::size_t>(point - 1)];
    bar.m_sCategory = groundwork::ToUtf8(groundwork::BaseIntToStr(point, 10));
    bar.m_vValues.push_back(static_cast<double>(count));
    parts.scaleTop = std::max(parts.scaleTop, static_cast<double>(count));
  }
  parts.yLabel = Text(IDS_CONSENSUS_NUMBER_OF_VOTES);
  return parts;
}

}  // namespace

std::string CBlankGraph::GetGraphMarkup(IGraphSizeInfo* info) {
  // The chart gets no data: its title alone tells the reader to click a cell.
  CBarChartProxy chart;
  chart.SetTitle(Text(IDS_CONSENSUS_CLICK_A_CELL).c_str());
  chart.SetFontColor("#FF0000");
  chart.SetTitleFontSize(12);
  return chart.CreateGraph(/*designMode=*/false, info);
}

std::string CMultiVoteDetailsGraph::GetGraphMarkup(IGraphSizeInfo* info) {
  CMatrixQuestion* matrix = m_pDocument->GetMatrixQuestion();
  // The votes are the scores of the first criterion; without one every candidate has none.
  CQuestion* first = matrix ? matrix->GetQuestions()->GetAt(0) : nullptr;
  CChartParts parts;
  parts.bars = CandidateBars(matrix, [&](CMatrixItem* candidate, std::vector<double>& values) {
    double score = 0;
    if (first) m_pDocument->GetScore(first, candidate, score);
    values.push_back(score);
  });
  parts.title = Text(IDS_CONSENSUS_OVERALL_RESULTS);
  parts.xLabel = Text(IDS_CONSENSUS_CANDIDATE);
  parts.yLabel = Text(IDS_CONSENSUS_NUMBER_OF_VOTES);
  // Vote counts have no fixed upper bound, so the tallest bar sets the top of the scale.
  parts.scaleTop = LargestValue(parts.bars);
  return CreateChart(parts, m_nLabelAngle, info);
}

std::string CMultiVoteSummaryGraph::GetGraphMarkup(IGraphSizeInfo* info) {
  CChartParts parts;
  double largest = 0;
  parts.bars =
      CandidateBars(m_pDocument->GetMatrixQuestion(), [&](CMatrixItem* candidate, std::vector<double>& values) {
        double share = 0;
        // A candidate without an average keeps its record and caption but gets no value.
        if (m_pDocument->GetAverageScore(candidate, share, /*weighted=*/true)) values.push_back(share);
        largest = std::max(largest, share);
      });
  parts.title = Text(IDS_CONSENSUS_OVERALL_RESULTS);
  parts.xLabel = Text(IDS_CONSENSUS_CANDIDATE);
  parts.yLabel = Text(IDS_CONSENSUS_PERCENT);
  // The top moves in steps, so that small shares stay readable: a largest share of 12 gives 20,
  // one from 20 to 50 gives 50, and 63 gives 100.
  parts.scaleTop = largest < 20 ? 20 : largest <= 50 ? 50 : 100;
  return CreateChart(parts, m_nLabelAngle, info);
}

std::string CRatingSummaryGraph::GetGraphMarkup(IGraphSizeInfo* info) {
  CMatrixQuestion* matrix = m_pDocument->GetMatrixQuestion();
  CChartParts parts;
  // CriterionBars returns before calling the lambda when matrix is null, so the lambda can use
  // matrix without a check.
  parts.bars = CriterionBars(matrix, [&](CQuestion* criterion, std::vector<double>& values) {
    for (uint32_t m = 0; CMatrixItem* candidate = matrix->GetItems()->GetAt(m); ++m) {
      double score = 0;
      // The result is ignored because an unrated cell still has to push its 0. The values are
      // matched to the series by position, and a skipped one would shift the values of all later
      // candidates.
      m_pDocument->GetScore(criterion, candidate, score);
      values.push_back(score);
    }
  });
  // This walks the items in the same order as the values above, which is what pairs each caption
  // with its bars.
  if (matrix)
    for (uint32_t m = 0; CMatrixItem* candidate = matrix->GetItems()->GetAt(m); ++m)
      parts.series.push_back(Utf8(candidate->GetCaption()));
  parts.title = Text(IDS_CONSENSUS_SUMMARY_RESULTS);
  parts.xLabel = Text(IDS_CONSENSUS_CRITERIA);
  parts.yLabel = Text(IDS_CONSENSUS_AVERAGE);
  // The axis ends at the rating scale and not at the tallest bar, so an average of 2 on a
  // five-point scale looks as low as it is.
  parts.scaleTop = m_pDocument->GetMaxScale();
  return CreateChart(parts, m_nLabelAngle, info, [](CBarChartProxy& chart) {
    chart.SetLegendTitleText(Text(IDS_CONSENSUS_CANDIDATE).c_str());
    chart.SetShowLegendBelowGraph(true);
  });
}

std::string CRatingAveragesGraph::GetGraphMarkup(IGraphSizeInfo* info) {
  CChartParts parts;
  parts.bars =
      CandidateBars(m_pDocument->GetMatrixQuestion(), [&](CMatrixItem* candidate, std::vector<double>& values) {
        double average = 0;
        // An unrated candidate shows the 0 that GetAverageScore sets first. The weighted flag has
        // an effect only while the ballot itself uses weighting.
        m_pDocument->GetAverageScore(candidate, average, m_bWeighted);
        values.push_back(average);
      });
  parts.title = Text(IDS_CONSENSUS_OVERALL_RESULTS);
  parts.xLabel = Text(IDS_CONSENSUS_CANDIDATE);
  parts.yLabel = Text(m_bWeighted ? IDS_CONSENSUS_WEIGHTED_AVERAGE : IDS_CONSENSUS_AVERAGE);
  parts.scaleTop = m_pDocument->GetMaxScale();
  return CreateChart(parts, m_nLabelAngle, info);
}

std::string CWeightingAnalysisGraph::GetGraphMarkup(IGraphSizeInfo* info) {
  CChartParts parts;
  parts.bars = CriterionBars(m_pDocument->GetMatrixQuestion(), [&](CQuestion* criterion, std::vector<double>& values) {
    // Rounding affects the display only: three equal criteria show 0.33 each, which adds up to
    // 0.99. Each call goes through the weights of all criteria, so an open CScoringScope saves the
    // most work here.
    values.push_back(Round(m_pDocument->GetCriterionWeight(criterion), -2));
  });
  parts.title = Text(IDS_CONSENSUS_CRITERIA_WEIGHTINGS);
  parts.xLabel = Text(IDS_CONSENSUS_CRITERIA);
  parts.yLabel = Text(IDS_CONSENSUS_WEIGHT_VALUE);
  parts.scaleTop = 1.0;
  return CreateChart(parts, m_nLabelAngle, info);
}

std::string CCriterionBreakdownGraph::GetGraphMarkup(IGraphSizeInfo* info) {
  CMatrixQuestion* matrix = m_pDocument->GetMatrixQuestion();
  CQuestion* criterion = FindCriterion(matrix, m_criterion);
  // The graph holds a GUID and not a pointer, so the criterion may be gone when the chart is
  // drawn; the result is then empty text. A criterion that was found also proves that matrix is
  // not null.
  if (!criterion) return {};
  CChartParts parts;
  parts.bars = CandidateBars(matrix, [&](CMatrixItem* candidate, std::vector<double>& values) {
    double score = 0;
    m_pDocument->GetScore(criterion, candidate, score);
    values.push_back(score);
  });
  parts.title = Text(IDS_CONSENSUS_CRITERION) + ": " + Utf8(criterion->GetCaption());
  parts.xLabel = Text(IDS_CONSENSUS_CANDIDATE);
  parts.yLabel = Text(IDS_CONSENSUS_AVERAGE);
  parts.scaleTop = m_pDocument->GetMaxScale();
  return CreateChart(parts, m_nLabelAngle, info);
}

std::string CCandidateBreakdownGraph::GetGraphMarkup(IGraphSizeInfo* info) {
  CMatrixQuestion* matrix = m_pDocument->GetMatrixQuestion();
  CMatrixItem* candidate = FindCandidate(matrix, m_candidate);
  if (!candidate) return {};
  CChartParts parts;
  parts.bars = CriterionBars(matrix, [&](CQuestion* criterion, std::vector<double>& values) {
    double score = 0;
    // Unrated criteria show as 0 here, while GetAverageScore leaves them out. A candidate rated 4
    // and 2 with a third criterion unrated gets the bars 4, 2 and 0, yet its average is 3.
    m_pDocument->GetScore(criterion, candidate, score);
    values.push_back(score);
  });
  parts.title = Text(IDS_CONSENSUS_CANDIDATE) + ": " + Utf8(candidate->GetCaption());
  parts.xLabel = Text(IDS_CONSENSUS_CRITERIA);
  parts.yLabel = Text(IDS_CONSENSUS_AVERAGE);
  parts.scaleTop = m_pDocument->GetMaxScale();
  return CreateChart(parts, m_nLabelAngle, info);
}

std::string CCellBreakdownGraph::GetGraphMarkup(IGraphSizeInfo* info) {
  CMatrixQuestion* matrix = m_pDocument->GetMatrixQuestion();
  CMatrixItem* candidate = FindCandidate(matrix, m_candidate);
  CQuestion* criterion = FindCriterion(matrix, m_criterion);
  // Both ends of the cell must still exist, as the key and the title need the two of them.
  if (!candidate || !criterion) return {};
  const std::u16string key = std::u16string(criterion->GetKey()) + u"\\" + candidate->GetKey();
  // CountScalePoints has already set yLabel and scaleTop, so just the title and the x label are
  // added. The scale top is a number of answers here, not a rating as in the other breakdowns.
  CChartParts parts = CountScalePoints(m_pDocument, key);
  parts.title = groundwork::ToUtf8(
      CoreStringWith(IDS_CONSENSUS_VOTE_DISTRIBUTION, candidate->GetCaption(), criterion->GetCaption()));
  parts.xLabel = Text(IDS_CONSENSUS_VOTING_SCALE);
  return CreateChart(parts, m_nLabelAngle, info);
}

std::string CWeightingDistributionGraph::GetGraphMarkup(IGraphSizeInfo* info) {
  CQuestion* criterion = FindCriterion(m_pDocument->GetMatrixQuestion(), m_criterion);
  if (!criterion) return {};
  // Weights are counted on the same scale as the ratings, so a weight above GetMaxScale does not
  // appear.
  CChartParts parts = CountScalePoints(m_pDocument, std::u16string(criterion->GetKey()) + u"\\_WEIGHT");
  // The caption goes in by text replacement and not by printf formatting, so percent signs within
  // it stay plain text.
  parts.title = groundwork::ToUtf8(
      groundwork::StringReplace(CoreString(IDS_CONSENSUS_WEIGHT_DISTRIBUTION).c_str(), u"%s", criterion->GetCaption()));
  parts.xLabel = Text(IDS_CONSENSUS_WEIGHT_VALUE);
  return CreateChart(parts, m_nLabelAngle, info);
}
