// The ballot's XML and page data checked by xmllint, and its scores recomputed by python3's
// statistics module from the same answers.

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/ballots/ConsensusDocUtil.h"
#include "core/ballots/ConsensusGraphHelper.h"
#include "core/ballots/ConsensusXMLHelper.h"
#include "core/tests/ballots/BallotKit.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "testkit/TestFiles.h"

namespace {

using ballottest::Ballot;

// Three candidates, two five-point criteria, three voters with ratings and weights.
struct CheckedBallot : Ballot {
  // The two tables below are member initializers, so they are filled before this body reads them.
  // Candidates and criteria are added first, as the answer keys need both.
  CheckedBallot() : Ballot(CConsensusDocument::btRatingVote) {
    doc.SetUseWeighting(true);
    for (const char16_t* name : {u"Alpha", u"Beta", u"Gamma"}) items.push_back(AddCandidate(name));
    criteria = {AddRating(u"Cost", 5), AddRating(u"Speed", 5)};
    for (int v = 0; v < 3; ++v) {
      CRespondent* voter = AddVoter(v == 0 ? u"Ann" : v == 1 ? u"Bo" : u"Cy");
      for (std::size_t c = 0; c < criteria.size(); ++c) {
        Weigh(voter, criteria[c], weights[v][c]);
        for (std::size_t m = 0; m < items.size(); ++m) Answer(voter, criteria[c], items[m], ratings[v][c][m]);
      }
    }
  }
  std::vector<CMatrixItem*> items;
  std::vector<CChoiceQuestion*> criteria;
  // Indexed by voter, then criterion: Ann gives Cost 3 and Speed 1. The Python script in this file
  // repeats both tables as literals, so a change here has to be made there too.
  const int weights[3][2] = {{3, 1}, {2, 2}, {5, 1}};
  // Indexed by voter, criterion and candidate: ratings[0][0] holds Ann's Cost ratings 1, 4 and 5
  // for Alpha, Beta and Gamma.
  const int ratings[3][2][3] = {{{1, 4, 5}, {2, 2, 3}}, {{5, 4, 1}, {3, 2, 4}}, {{1, 5, 2}, {4, 2, 5}}};
};

// Lets xmllint evaluate count() and turns the printed number into an int. The quoting keeps the
// shell from reading the brackets and quotes of the XPath. Output that does not start with a
// number makes stoi throw, which fails the test.
int Count(const std::string& path, const std::string& xpath) {
  return std::stoi(lvtest::RunTool("xmllint --xpath " + lvtest::ShellQuoted("count(" + xpath + ")") + " " +
                                   lvtest::ShellQuoted(path)));
}

TEST(BallotOutsideCheck, XmllintReadsTheBallotAndItsPages) {
  // Ends the test here when the tool is not available.
  if (!lvtest::RequireTool("xmllint")) return;
  CheckedBallot b;
  const std::string path = lvtest::FreshPath("ballots/ballot.xml");
  const std::string text = b.doc.GetXML();
  lvtest::WriteAll(path, text);
  EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + lvtest::ShellQuoted(path)).status, 0);
  EXPECT_EQ(Count(path, "//MatrixQuestion/MatrixItems/MatrixItem"), 3);
  EXPECT_EQ(Count(path, "//MatrixQuestion/Questions/ChoiceQuestion"), 2);
  // Each voter has 2 × 3 ratings and 2 weights, 8 data, so three voters have 24.
  EXPECT_EQ(Count(path, "//RespondentDatum"), 3 * (2 * 3 + 2));
  const char* settings[] = {"BallotType", "VotesPerVoter", "LocalMode", "Anonymous", "UseWeighting",
                            "Recorder",   "VotingState",   "Threshold", "Source"};
  // Checks the order as well as the presence: the first predicate picks the sibling at position i
  // + 1 after Survey, the second asks whether it has the expected name. A setting written in
  // another place gives 0.
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(Count(path, "/Package/Consensus/Survey/following-sibling::*[" + std::to_string(i + 1) +
                              "][self::" + settings[i] + "]"),
              1)
        << settings[i];

  for (EVotingState state : {vsVoting, vsViewResults, vsComplete}) {
    b.doc.SetVotingState(state);
    // Each state parses the saved text again, because PreprocessDoc changes the tree it is given
    // and additions from the previous state would spoil the counts.
    xmlDoc* xml = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET);
    CConsensusXMLHelper helper(&b.doc, xml);
    helper.SetCurrentVoter(b.doc.GetRespondents()->GetAt(0));
    helper.SetWorkspaceWidth(800);
    helper.PreprocessDoc();
    // The state's number in the file name gives each page a file of its own.
    const std::string page = lvtest::FreshPath("ballots/page" + std::to_string(state) + ".xml");
    lvtest::WriteAll(page, GetXML(xml));
    xmlFreeDoc(xml);
    EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + lvtest::ShellQuoted(page)).status, 0);
    const bool results = state != vsVoting;
    // The results pages carry a score for each cell, 2 criteria × 3 candidates = 6, and an average
    // and position for each of the 3 candidates. The voting page has none of these and names the
    // current voter instead.
    EXPECT_EQ(Count(page, "//MatrixQuestion/Questions/ChoiceQuestion/Question/Score"), results ? 6 : 0);
    EXPECT_EQ(Count(page, "//MatrixQuestion/MatrixItems/MatrixItem/Average"), results ? 3 : 0);
    EXPECT_EQ(Count(page, "//MatrixQuestion/MatrixItems/MatrixItem/Position"), results ? 3 : 0);
    EXPECT_EQ(Count(page, "/Package/Consensus/SortColumn"), results ? 1 : 0);
    EXPECT_EQ(Count(page, "/Package/Consensus/CurrentVoter"), results ? 0 : 1);
  }
}

// Each graph slot of the results page, inside a page that binds the chart's prefixes, reads
// as XML; the cell breakdown draws a bar for each scale point that got a vote.
TEST(BallotOutsideCheck, XmllintReadsTheGraphSlots) {
  if (!lvtest::RequireTool("xmllint")) return;
  CheckedBallot b;
  const std::u16string candidate = groundwork::GUIDToString(b.items[0]->GetPersistID(), /*withoutBraces=*/true);
  const std::u16string criterion = groundwork::GUIDToString(b.criteria[0]->GetPersistID(), /*withoutBraces=*/true);
  // The order matters: the last check reads div[8], which is the score request for Alpha and Cost,
  // so that entry has to stay in eighth place.
  const std::u16string requests[] = {u"",
                                     u"average",
                                     u"weightedaverage",
                                     u"totalweighting",
                                     u"weighting_" + criterion,
                                     u"candidate_" + candidate,
                                     u"question_" + criterion,
                                     u"score_" + candidate + u"_" + criterion};
  std::string page = "<html xmlns:v='urn:schemas-microsoft-com:vml' xmlns:clv='http://schemas.corvanta.com/clv/2005'>";
  for (const std::u16string& request : requests) {
    CConsensusGraphHelper helper(&b.doc, request.c_str());
    helper.SetGraphNumber(request.empty() ? 0 : 1);
    page += groundwork::ToUtf8(helper.GetGraph(nullptr));
  }
  const std::string path = lvtest::FreshPath("ballots/graphs.xml");
  lvtest::WriteAll(path, page + "</html>");
  EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + lvtest::ShellQuoted(path)).status, 0);
  // The empty request is given number 0 and the others 1, yet the eight slots are expected to
  // share the key GRAPH1.
  EXPECT_EQ(Count(path, "/html/div[@class='clvgraph'][@key='GRAPH1']"), 8);
  // Cost for Alpha got the ratings 1, 5 and 1: two of the five points have bars, in the
  // first bar colour.
  EXPECT_EQ(Count(path, "/html/div[8]//*[local-name()='rect'][*[local-name()='fill'][@color='#00FF00']]"), 2);
}

// Compares the C++ scoring with independent arithmetic on the same numbers. The script prints one
// number per line, first the six cell ratios and then the three averages, and the loops below read
// them in that order.
TEST(BallotOutsideCheck, PythonStatisticsAgreeWithTheScores) {
  if (!lvtest::RequireTool("python3")) return;
  CheckedBallot b;
  // The dispersion ratio of every cell, then every candidate's weighted average.
  std::ostringstream script;
  script.precision(17);
  // The ratio is the root of the answers' variance over that of the most divided answers. For
  // three voters "most" is [1, 1, 5]; Alpha's Cost ratings 1, 5, 1 are equally spread, so that
  // cell gives 1. The mean weights 10/3 and 4/3 become shares 10/14 and 4/14. With Alpha's means
  // 7/3 and 3, its weighted average is 53/21, about 2.524.
  script << "import statistics as s, math\n"
            "W = [[3, 1], [2, 2], [5, 1]]\n"
            "R = [[[1, 4, 5], [2, 2, 3]], [[5, 4, 1], [3, 2, 4]], [[1, 5, 2], [4, 2, 5]]]\n"
            "k = 3\n"
            "most = [1] * ((k + 1) // 2) + [5] * (k // 2)\n"
            "for m in range(3):\n"
            "  for c in range(2):\n"
            "    print(repr(math.sqrt(s.variance([R[v][c][m] for v in range(3)]) / s.variance(most))))\n"
            "w = [s.mean([W[v][c] for v in range(3)]) for c in range(2)]\n"
            "w = [x / sum(w) for x in w]\n"
            "for m in range(3):\n"
            "  a = [s.mean([R[v][c][m] for v in range(3)]) for c in range(2)]\n"
            "  print(repr(sum(a[c] * w[c] for c in range(2)) / sum(w)))\n";
  const std::string scriptPath = lvtest::FreshPath("ballots/scores.py");
  lvtest::WriteAll(scriptPath, script.str());
  std::istringstream out(lvtest::RunTool("python3 " + lvtest::ShellQuoted(scriptPath)));
  // Candidates outside, criteria inside, as in the script's first loop. Swapping the two would
  // compare the wrong cells.
  for (CMatrixItem* m : b.items)
    for (CChoiceQuestion* c : b.criteria) {
      double expected = -1;
      // Output that ends early stops the test here, so the start value -1 is not compared.
      ASSERT_TRUE(out >> expected);
      EXPECT_NEAR(GetConsensusThreshold(&b.doc, m->GetPersistID(), c->GetPersistID()), expected, 1e-12);
    }
  for (CMatrixItem* m : b.items) {
    double expected = -1;
    double average = 0;
    ASSERT_TRUE(out >> expected);
    // The last argument asks for the weighted average, which needs SetUseWeighting(true) from the
    // fixture.
    ASSERT_TRUE(b.doc.GetAverageScore(m, average, true));
    // The two sides add and divide in different orders, so the last digits may differ.
    EXPECT_NEAR(average, expected, 1e-12);
  }
}

}  // namespace
