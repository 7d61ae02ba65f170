// The result graphs of a ballot and the graph slots of the results page. A graph's chart is
// compared with a bar chart built here from the records, texts and scale it should have,
// so that values, their order, the texts and the scale are all checked at once.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/CoreStrings.h"
#include "core/ballots/ConsensusGraph.h"
#include "core/ballots/ConsensusGraphHelper.h"
#include "core/charts/GraphCtrl.h"
#include "core/tests/ballots/BallotKit.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"
#include "testkit/TestLocale.h"

namespace {

using ballottest::Ballot;
using Bars = std::vector<IBarDataSrc::CBarData>;

// The chart a graph should draw.
struct Expected {
  // One record per category on the x axis, holding one value per series.
  Bars bars;
  std::vector<std::string> series;
  std::string title, xLabel, yLabel;
  // Upper end of the y scale. Left at 0, it gives the range 0 to 0 that a rating summary without
  // criteria has.
  double top = 0;
  // Matches the angle most tests pass to the graph's constructor; a test that passes another must
  // set it here.
  int angle = 30;
  bool legendBelow = false;
  std::string legendTitle;
};

// Builds the wanted markup with the same chart control that the graphs use, so a plain string
// comparison covers the data, texts, scale and angle together.
std::string Chart(const Expected& e) {
  CBarChartProxy chart;
  // Keeps the categories in the order of the records, so a graph that lists them in another order
  // does not match.
  chart.SetXLabelOrder(CBarChartProxy::xloAsAppeared);
  chart.SetData(e.bars, e.series);
  chart.SetTitle(e.title.c_str());
  chart.SetXAxisLabel(e.xLabel.c_str());
  chart.SetYAxisLabel(e.yLabel.c_str());
  // The legend options are touched just for charts that want them, so the others keep the
  // control's defaults in their markup.
  if (e.legendBelow) {
    chart.SetLegendTitleText(e.legendTitle.c_str());
    chart.SetShowLegendBelowGraph(true);
  }
  chart.SetYScaleRange(0, e.top);
  chart.SetXScaleTickLabelAngle(/*primary=*/true, e.angle);
  // The null size matches the null that the tests pass to GetGraphMarkup, so both charts come out
  // at the same default size.
  return chart.CreateGraph(/*designMode=*/false, nullptr);
}

// Takes category first for readable test data and swaps the two, since a bar record holds its
// values before its category.
Bars Records(const std::vector<std::pair<std::string, std::vector<double>>>& records) {
  Bars bars;
  for (const auto& [category, values] : records) bars.push_back({values, category});
  return bars;
}

// A chart's options read back from its markup, inside a root that binds its prefixes.
void Load(CBarChartProxy& chart, const std::string& markup) {
  // The chart's markup uses the v and clv prefixes without being a document of its own; without a
  // root that declares them it could not be read as namespaced XML.
  chart.LoadOptions(
      ("<chart xmlns:v='urn:schemas-microsoft-com:vml' xmlns:clv='http://schemas.corvanta.com/clv/2005'>" + markup +
       "</chart>")
          .c_str());
}

// The title and axis labels that a chart's markup carries.
std::string Texts(const std::string& markup) {
  // Reading the texts back from the markup checks what was actually drawn, without access to the
  // graph's internals. The three parts are joined by a bar in the order title, x axis, y axis.
  CBarChartProxy chart;
  Load(chart, markup);
  return chart.GetTitle() + "|" + chart.GetXAxisLabel() + "|" + chart.GetYAxisLabel();
}

// Serves candidates and criteria alike, which lets tests pass an ID of the wrong kind on purpose.
template <class T>
GUID Id(T* object) {
  return object->GetPersistID();
}

// The GUID without braces, as it is put into the requests below.
template <class T>
std::u16string IdText(T* object) {
  return groundwork::GUIDToString(Id(object), /*withoutBraces=*/true);
}

// Three candidates rated on two criteria of five points by three voters, who also weigh
// the criteria.
struct Rated : Ballot {
  Rated() : Ballot(CConsensusDocument::btRatingVote) {
    for (const char16_t* name : {u"Alpha", u"Beta", u"Gamma"}) candidates.push_back(AddCandidate(name));
    criteria.push_back(AddRating(u"Cost", 5));
    criteria.push_back(AddRating(u"Speed", 5));
    // Indexed by voter, criterion, candidate. The means for Cost are 5, 2.33 and 1.33, for Speed
    // 3, 4.33 and 2: six different values, so a chart that swaps candidates or criteria cannot
    // match by chance.
    const int ratings[3][2][3] = {{{5, 3, 1}, {4, 4, 2}}, {{5, 2, 1}, {2, 4, 3}}, {{5, 2, 2}, {3, 5, 1}}};
    for (int v = 0; v < 3; ++v) {
      CRespondent* voter = AddVoter(u"V");
      for (int c = 0; c < 2; ++c)
        for (int m = 0; m < 3; ++m) Answer(voter, criteria[c], candidates[m], ratings[v][c][m]);
      // All voters weigh 1 to 7, which makes the shares of the two criteria 1/8 and 7/8.
      Weigh(voter, criteria[0], 1);
      Weigh(voter, criteria[1], 7);
    }
  }
  // Asks the document itself, so the chart tests check which score goes where and not how a score
  // is computed. The value stays 0 if the document sets none.
  double Score(int c, int m) {
    double s = 0;
    doc.GetScore(criteria[c], candidates[m], s);
    return s;
  }
  std::vector<CMatrixItem*> candidates;
  std::vector<CChoiceQuestion*> criteria;
};

TEST(ConsensusGraphs, RatingChartsShowScoresAveragesAndWeights) {
  // The expected titles and labels are English, so the locale is pinned for the length of the
  // test.
  lvtest::ScopedUserLocale locale("en-US");
  Rated b;
  b.doc.SetUseWeighting(true);

  Expected summary;
  // One record per criterion, with its values in the order of the series, which are the
  // candidates.
  summary.bars = Records({{"Cost", {b.Score(0, 0), b.Score(0, 1), b.Score(0, 2)}},
                          {"Speed", {b.Score(1, 0), b.Score(1, 1), b.Score(1, 2)}}});
  summary.series = {"Alpha", "Beta", "Gamma"};
  // The scale ends at 5 because the criteria have five points, not at the highest score.
  summary.title = "Summary Results", summary.xLabel = "Criteria", summary.yLabel = "Average", summary.top = 5;
  summary.legendBelow = true, summary.legendTitle = "Candidate";
  EXPECT_EQ(CRatingSummaryGraph(&b.doc, 30).GetGraphMarkup(nullptr), Chart(summary));

  // The same graph class draws both charts; the flag picks the average and the label of the y
  // axis. Alpha's means of 5 and 3 give 4 plainly but (5*1 + 3*7) / 8 = 3.25 as a weighted mean,
  // so a graph that ignores the flag does not match.
  for (bool weighted : {false, true}) {
    Expected averages;
    for (int m = 0; m < 3; ++m) {
      double a = 0;
      b.doc.GetAverageScore(b.candidates[static_cast<std::size_t>(m)], a, weighted);
      averages.bars.push_back({{a}, groundwork::ToUtf8(b.candidates[static_cast<std::size_t>(m)]->GetCaption())});
    }
    // Angle 0 instead of the usual 30 shows that the constructor's angle reaches the chart.
    averages.title = "Overall Results", averages.xLabel = "Candidate", averages.top = 5, averages.angle = 0;
    averages.yLabel = weighted ? "Weighted Average" : "Average";
    EXPECT_EQ(CRatingAveragesGraph(&b.doc, 0, weighted).GetGraphMarkup(nullptr), Chart(averages)) << weighted;
  }

  // Average weights 1 and 7: 0.125 and 0.875, drawn to two decimals on a scale to 1.
  Expected weights;
  // Both shares end in a half at the third decimal and are rounded up, 0.125 to 0.13 and 0.875 to
  // 0.88.
  weights.bars = Records({{"Cost", {0.13}}, {"Speed", {0.88}}});
  weights.title = "Criteria Weightings", weights.xLabel = "Criteria", weights.yLabel = "Weight Value", weights.top = 1;
  EXPECT_EQ(CWeightingAnalysisGraph(&b.doc, 30).GetGraphMarkup(nullptr), Chart(weights));

  Expected criterion;
  // Here the candidates are the categories and the criterion is fixed, so the values are the Speed
  // scores 3, 4.33 and 2.
  criterion.bars = Records({{"Alpha", {b.Score(1, 0)}}, {"Beta", {b.Score(1, 1)}}, {"Gamma", {b.Score(1, 2)}}});
  criterion.title = "Criterion: Speed", criterion.xLabel = "Candidate", criterion.yLabel = "Average", criterion.top = 5;
  EXPECT_EQ(CCriterionBreakdownGraph(&b.doc, 30, Id(b.criteria[1])).GetGraphMarkup(nullptr), Chart(criterion));

  Expected candidate;
  // The other way round: the candidate is fixed and the criteria are the categories, with Gamma's
  // 1.33 and 2.
  candidate.bars = Records({{"Cost", {b.Score(0, 2)}}, {"Speed", {b.Score(1, 2)}}});
  candidate.title = "Candidate: Gamma", candidate.xLabel = "Criteria", candidate.yLabel = "Average", candidate.top = 5;
  EXPECT_EQ(CCandidateBreakdownGraph(&b.doc, 30, Id(b.candidates[2])).GetGraphMarkup(nullptr), Chart(candidate));
}

TEST(ConsensusGraphs, DistributionsCountTheAnswersOfEachScalePoint) {
  lvtest::ScopedUserLocale locale("en-US");
  Ballot b(CConsensusDocument::btRatingVote);
  // Captions are data: a "%s" or "%d" of theirs stays as it is in the title.
  CMatrixItem* candidate = b.AddCandidate(u"Plan %s");
  CChoiceQuestion* cost = b.AddRating(u"Cost %d", 5);
  // Three voters answer 5, one answers 3, and one gives a text that is no scale point and must be
  // counted nowhere.
  for (const char16_t* text : {u"5", u"5", u"5", u"3", u"none"}) {
    CRespondent* voter = b.AddVoter(u"V");
    Ballot::Answer(voter, cost, candidate, text);
    // A voter's weight is a datum under the criterion's key path with a _WEIGHT part added. Giving
    // it the same text as the answer makes both distributions have the same bars.
    voter->AddDatum(std::u16string(cost->GetKeyPath()) + u"\\_WEIGHT", text);
  }
  Expected cell;
  // Scale points without votes keep a record with 0, so the axis shows the whole scale.
  cell.bars = Records({{"1", {0}}, {"2", {0}}, {"3", {1}}, {"4", {0}}, {"5", {3}}});
  cell.title = "Vote Distribution [Plan %s/Cost %d]", cell.xLabel = "Voting Scale", cell.yLabel = "Number of Votes";
  // The scale ends at the largest count, 3, and not at the number of voters, 5.
  cell.top = 3;
  EXPECT_EQ(CCellBreakdownGraph(&b.doc, 30, Id(candidate), Id(cost)).GetGraphMarkup(nullptr), Chart(cell));

  // Copies the bars and the scale; only the title and the x label differ.
  Expected weights = cell;
  weights.title = "Weight Distribution [Cost %d]", weights.xLabel = "Weight Value";
  EXPECT_EQ(CWeightingDistributionGraph(&b.doc, 30, Id(cost)).GetGraphMarkup(nullptr), Chart(weights));

  // What names nothing of the ballot draws nothing.
  const GUID none{};
  EXPECT_EQ(CCellBreakdownGraph(&b.doc, 30, Id(candidate), none).GetGraphMarkup(nullptr), "");
  EXPECT_EQ(CCellBreakdownGraph(&b.doc, 30, none, Id(cost)).GetGraphMarkup(nullptr), "");
  // An existing ID of the wrong kind must find nothing either: a candidate's where a criterion is
  // wanted here, and a criterion's where a candidate is wanted in the last line.
  EXPECT_EQ(CWeightingDistributionGraph(&b.doc, 30, Id(candidate)).GetGraphMarkup(nullptr), "");
  EXPECT_EQ(CCriterionBreakdownGraph(&b.doc, 30, none).GetGraphMarkup(nullptr), "");
  EXPECT_EQ(CCandidateBreakdownGraph(&b.doc, 30, Id(cost)).GetGraphMarkup(nullptr), "");
}

TEST(ConsensusGraphs, EmptyRatingBallotsGiveChartsWithoutRecords) {
  lvtest::ScopedUserLocale locale("en-US");
  Ballot b(CConsensusDocument::btRatingVote);
  Expected empty;
  // Without criteria there is no scale to read a top from, so it stays 0, while the texts and the
  // legend are still set.
  empty.title = "Summary Results", empty.xLabel = "Criteria", empty.yLabel = "Average";
  empty.legendBelow = true, empty.legendTitle = "Candidate";
  EXPECT_EQ(CRatingSummaryGraph(&b.doc, 30).GetGraphMarkup(nullptr), Chart(empty));
  Expected weights;
  // Weights are shares of 1, so this scale ends at 1 even without records.
  weights.title = "Criteria Weightings", weights.xLabel = "Criteria", weights.yLabel = "Weight Value", weights.top = 1;
  EXPECT_EQ(CWeightingAnalysisGraph(&b.doc, 30).GetGraphMarkup(nullptr), Chart(weights));
  const GUID none{};
  EXPECT_EQ(CCellBreakdownGraph(&b.doc, 30, none, none).GetGraphMarkup(nullptr), "");

  // Criteria without candidates: a record per criterion, each without values, no series.
  b.AddRating(u"Cost", 3);
  empty.bars = Records({{"Cost", {}}});
  // The top follows the criterion's three points although there is no value to draw.
  empty.top = 3;
  EXPECT_EQ(CRatingSummaryGraph(&b.doc, 30).GetGraphMarkup(nullptr), Chart(empty));
}

TEST(ConsensusGraphs, VoteChartsShowVotesAndSharesOnTheirScale) {
  lvtest::ScopedUserLocale locale("en-US");
  // Votes per candidate, and the summary's scale top for the largest share they give:
  // none, 0, 83.3, 50, 83.3, 20 and 16.7 percent.
  struct Case {
    std::vector<int> votes;
    double top;
  };
  // The exact limits matter: 16.7 percent still fits the scale to 20, but a share of exactly 20
  // already moves to 50, while exactly 50 stays there and 83.3 goes to 100. Without votes the
  // scale is the smallest one.
  const Case cases[] = {{{}, 20},
                        {{0, 0}, 20},
                        {{1, 5}, 100},
                        {{1, 1}, 50},
                        {{1, 5, 0, 0}, 100},
                        {{1, 1, 1, 1, 1}, 50},
                        {{1, 1, 1, 1, 1, 1}, 20}};
  for (const Case& c : cases) {
    // A new ballot for each case, so no votes or candidates carry over.
    Ballot b(CConsensusDocument::btMultiVote);
    CInputQuestion* votes = b.AddInput(u"Votes");
    int total = 0;
    for (int v : c.votes) total += v;
    Expected details, summary;
    details.title = summary.title = "Overall Results";
    details.xLabel = summary.xLabel = "Candidate";
    details.yLabel = "Number of Votes", summary.yLabel = "Percent";
    for (std::size_t m = 0; m < c.votes.size(); ++m) {
      const std::u16string name = u"C" + groundwork::BaseIntToStr(static_cast<int>(m), 10);
      CMatrixItem* candidate = b.AddCandidate(name.c_str());
      // One new voter per vote, each answering 1, so a candidate's count equals the number of
      // voters made for it.
      for (int v = 0; v < c.votes[m]; ++v) Ballot::Answer(b.AddVoter(u"V"), votes, candidate, 1);
      details.bars.push_back({{static_cast<double>(c.votes[m])}, groundwork::ToUtf8(name)});
      // The details chart ends at the largest count itself, unlike the summary, whose top comes
      // from the table.
      details.top = std::max(details.top, static_cast<double>(c.votes[m]));
    }
    for (std::size_t m = 0; m < c.votes.size(); ++m) {
      // The check on the total covers ballots without votes: two candidates with 0 votes would
      // otherwise give 0/0, which is not a number. With votes 1 and 5 the shares are 16.7 and
      // 83.3.
      const double share = total ? c.votes[m] / static_cast<double>(total) * 100.0 : 0.0;
      summary.bars.push_back({{share}, details.bars[m].m_sCategory});
    }
    summary.top = c.top;
    EXPECT_EQ(CMultiVoteDetailsGraph(&b.doc, 30).GetGraphMarkup(nullptr), Chart(details)) << total;
    EXPECT_EQ(CMultiVoteSummaryGraph(&b.doc, 30).GetGraphMarkup(nullptr), Chart(summary)) << total;
  }
}

TEST(ConsensusGraphs, TheBlankChartOnlyAsksForACell) {
  lvtest::ScopedUserLocale locale("en-US");
  Ballot b(CConsensusDocument::btRatingVote);
  const std::string markup = CBlankGraph(&b.doc, 30).GetGraphMarkup(nullptr);
  CBarChartProxy chart;
  Load(chart, markup);
  // The title is checked against the literal text here because the chart built below reuses it and
  // so could not reveal a wrong one.
  EXPECT_EQ(chart.GetTitle(), "Please click on a cell in the Overall Results Table for a detailed chart.");
  EXPECT_EQ(chart.GetXAxisLabel(), "");
  EXPECT_EQ(chart.GetYAxisLabel(), "");
  // Red text, the larger title, no data, and the label angle left as it was.
  CBarChartProxy expected;
  expected.SetTitle(chart.GetTitle().c_str());
  expected.SetFontColor("#FF0000");
  expected.SetTitleFontSize(12);
  EXPECT_EQ(markup, expected.CreateGraph(false, nullptr));
  // Looks for the colour in the markup directly, in case the control drops it from both charts
  // alike.
  EXPECT_NE(markup.find("#FF0000"), std::string::npos);
}

// Captions fill a text's placeholders by position, whatever number of them it holds.
TEST(ConsensusGraphs, TextsTakeCaptionsByPosition) {
  lvtest::ScopedUserLocale locale("en-US");
  // The captions contain placeholder signs themselves; they must come out as plain text and not be
  // filled in a second time.
  EXPECT_EQ(CoreStringWith(IDS_CONSENSUS_VOTE_DISTRIBUTION, u"%s%d", u"%n"), u"Vote Distribution [%s%d/%n]");
  // The text has one placeholder, so the second caption is left out; the next text has none and
  // ignores both.
  EXPECT_EQ(CoreStringWith(IDS_CONSENSUS_WEIGHT_DISTRIBUTION, u"a", u"b"), u"Weight Distribution [a]");
  EXPECT_EQ(CoreStringWith(IDS_CONSENSUS_SUMMARY_RESULTS, u"a", u"b"), u"Summary Results");
}

// Slot 0 shows the summary for the ballot type whatever the request says. Slot 1 follows the
// request on a rating ballot and shows the details on a vote ballot. Other slots, and requests
// that do not parse, get the blank chart.
TEST(ConsensusGraphHelper, TheBallotTypeSlotAndRequestChooseTheGraph) {
  Rated rated;
  Ballot multi(CConsensusDocument::btMultiVote), group(CConsensusDocument::btGroupMultiVote);
  const std::u16string candidate = IdText(rated.candidates[1]);
  const std::u16string criterion = IdText(rated.criteria[0]);
  struct Case {
    CConsensusDocument* doc;
    int slot;
    std::u16string request;
    // A type_info cannot be copied, but the object that typeid names lives until the program ends,
    // so a reference is enough.
    const std::type_info& kind;
  };
  // A cell's request names the candidate first and the criterion second. Leaving out the second ID
  // makes it blank rather than falling back to the candidate's chart.
  const Case cases[] = {
      {&rated.doc, 0, u"score_x", typeid(CRatingSummaryGraph)},
      {&rated.doc, 1, u"average", typeid(CRatingAveragesGraph)},
      {&rated.doc, 1, u"weightedaverage", typeid(CRatingAveragesGraph)},
      {&rated.doc, 1, u"totalweighting", typeid(CWeightingAnalysisGraph)},
      {&rated.doc, 1, u"weighting_" + criterion, typeid(CWeightingDistributionGraph)},
      {&rated.doc, 1, u"candidate_" + candidate, typeid(CCandidateBreakdownGraph)},
      {&rated.doc, 1, u"question_" + criterion, typeid(CCriterionBreakdownGraph)},
      {&rated.doc, 1, u"score_" + candidate + u"_" + criterion, typeid(CCellBreakdownGraph)},
      // A separator at the end yields no part; keywords compare exactly.
      {&rated.doc, 1, u"score_" + candidate + u"_", typeid(CBlankGraph)},
      {&rated.doc, 1, u"average_", typeid(CRatingAveragesGraph)},
      {&rated.doc, 1, u"average_x", typeid(CBlankGraph)},
      {&rated.doc, 1, u"Average", typeid(CBlankGraph)},
      {&rated.doc, 1, u"_average", typeid(CBlankGraph)},
      {&rated.doc, 1, u"", typeid(CBlankGraph)},
      {&rated.doc, 2, u"average", typeid(CBlankGraph)},
      {&rated.doc, -1, u"", typeid(CBlankGraph)},
      {&multi.doc, 0, u"average", typeid(CMultiVoteSummaryGraph)},
      {&multi.doc, 1, u"average", typeid(CMultiVoteDetailsGraph)},
      {&group.doc, 1, u"", typeid(CMultiVoteDetailsGraph)},
      {&group.doc, 2, u"", typeid(CBlankGraph)},
  };
  for (const Case& c : cases) {
    CConsensusGraphHelper helper(c.doc, c.request.c_str());
    // The slot has to be set before the graph is asked for, since it takes part in the choice.
    helper.SetGraphNumber(c.slot);
    const std::unique_ptr<CConsensusGraph> graph = helper.GetCustom();
    // Must come before the typeid below, which throws when applied to a dereferenced null pointer.
    ASSERT_NE(graph, nullptr);
    // Compares the dynamic type exactly; a class derived from the expected one would not pass.
    EXPECT_EQ(typeid(*graph), c.kind) << groundwork::ToUtf8(c.request) << " slot " << c.slot;
  }
  // The two average charts differ by their flag; a null request is the empty one.
  CConsensusGraphHelper weighted(&rated.doc, u"weightedaverage");
  weighted.SetGraphNumber(1);
  // Both average charts have the same type, so the y label is what tells them apart.
  EXPECT_EQ(Texts(weighted.GetCustom()->GetGraphMarkup(nullptr)), "Overall Results|Candidate|Weighted Average");
  CConsensusGraphHelper none(&rated.doc, nullptr);
  none.SetGraphNumber(1);
  EXPECT_EQ(typeid(*none.GetCustom()), typeid(CBlankGraph));
}

// A size that stores what is written to it, so code that is handed one could change it.
class FixedSize : public IGraphSizeInfo {
 public:
  FixedSize(int w, int h) : m_w(w), m_h(h) {}
  int GetWidth() override { return m_w; }
  int GetHeight() override { return m_h; }
  void SetWidth(int w) override { m_w = w; }
  void SetHeight(int h) override { m_h = h; }

 private:
  int m_w, m_h;
};

TEST(ConsensusGraphHelper, TheSlotDivCarriesTheChartAtItsSize) {
  lvtest::ScopedUserLocale locale("en-US");
  Rated b;
  const std::u16string request = u"candidate_" + IdText(b.candidates[0]);
  // The request is a named local declared before the helper, so the pointer passed here stays
  // valid for as long as the helper lives.
  CConsensusGraphHelper helper(&b.doc, request.c_str());
  helper.SetGraphNumber(1);
  // The default rotation, and the reason the charts compared below are built with 30.
  EXPECT_EQ(helper.GetLabelRotation(), 30);
  // Without a size the DIV falls back to 600 by 400. The slot number appears twice in it, in the
  // id and in the key.
  const std::u16string div = helper.GetGraph(nullptr);
  const std::u16string start =
      u"<div id=\"graph:1\" class=\"clvgraph\" style=\"width: 600px; height: 400px; display:block; "
      u"overflow:hidden; border:1px solid black;\" clv:controlname=\"CONSENSUSGRAPH\" key=\"GRAPH1\" "
      u"contenteditable=\"false\" clv:control=\"graph\" clv:graphtype=\"bar-chart\">";
  // Searching backwards from position 0 can match just there, which makes this a test for a
  // prefix.
  ASSERT_EQ(div.rfind(start, 0), 0u) << groundwork::ToUtf8(div);
  const std::string chart = CCandidateBreakdownGraph(&b.doc, 30, Id(b.candidates[0])).GetGraphMarkup(nullptr);
  // The whole text is compared, so nothing may stand between the opening tag, the chart and the
  // closing tag.
  EXPECT_EQ(div, start + groundwork::FromUtf8(chart) + u"</div>");

  // Hidden, unturned and at 800 x 300: the style and the chart follow.
  helper.SetVisible(false);
  helper.SetRotateLabels(false);
  EXPECT_EQ(helper.GetLabelRotation(), 0);
  FixedSize size(800, 300);
  const std::u16string hidden = helper.GetGraph(&size);
  EXPECT_NE(hidden.find(u"style=\"width: 800px; height: 300px; display:none; overflow:hidden;"), std::u16string::npos);
  // A second object of the same size, since the first has already been through a helper that could
  // have written to it.
  FixedSize same(800, 300);
  const std::string flat = CCandidateBreakdownGraph(&b.doc, 0, Id(b.candidates[0])).GetGraphMarkup(&same);
  EXPECT_NE(hidden.find(groundwork::FromUtf8(flat)), std::u16string::npos);
  // Reads the angle from the markup itself, so the match above cannot come from two charts that
  // both ignore it.
  CBarChartProxy read;
  Load(read, flat);
  EXPECT_EQ(read.GetXScaleTickLabelAngle(true), 0);

  // A slot's refresh on a ballot without such a candidate: the DIV around nothing.
  CConsensusGraphHelper stale(&b.doc, u"candidate_{00000000-0000-0000-0000-000000000001}");
  stale.SetGraphNumber(1);
  // The ID is well formed but names no candidate, so the chart is an empty string; the DIV must
  // still be there, with its closing tag right behind the opening one.
  const std::u16string empty = stale.GetGraph(nullptr);
  EXPECT_TRUE(empty.ends_with(u"bar-chart\"></div>")) << groundwork::ToUtf8(empty);
}

}  // namespace
