// The page data of the ballot and results pages, per voting state.

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreStrings.h"
#include "core/ballots/ConsensusXMLHelper.h"
#include "core/document/PropertyMap.h"
#include "core/tests/ballots/BallotKit.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/TextExtent.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/TextMetrics.h"
#include "testkit/TestLocale.h"

namespace consensus_xml_helper_test {

using ballottest::Ballot;

// Parses a ballot document's own XML with libxml2, lets the helper add page data to that tree, and
// reads the additions back through XPath as plain strings. Page sets the voter, workspace width
// and sync flag before preprocessing, because they shape what is written. Expected widths are
// mostly measured at run time with the same fonts, since they vary with the machine. The smart
// pointer built on this deleter is the tree's one owner; the helper works on a raw pointer to it.
struct XmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocFree>;

// The texts (and ids) of the elements an XPath selects, as "text" or "text@id".
std::vector<std::string> Texts(xmlDoc* doc, const std::string& xpath) {
  std::vector<_xmlNode*> nodes;
  SimpleDoXPath(xpath.c_str(), doc, nodes);
  std::vector<std::string> out;
  for (_xmlNode* node : nodes) {
    const std::string id = GetNodeAttrib(node, "id");
    // The "@" part is added just for a non-empty id, so a score reads "3.50@Other" while an
    // element without an id compares as bare text.
    out.push_back(GetNodeValue(node) + (id.empty() ? "" : "@" + id));
  }
  return out;
}

// For tests that expect exactly one match. Any other count comes back as text such as "<2
// elements>", so a failed comparison shows how many were found and nothing is indexed out of
// range.
std::string One(xmlDoc* doc, const std::string& xpath) {
  const std::vector<std::string> all = Texts(doc, xpath);
  return all.size() == 1 ? all[0] : "<" + std::to_string(all.size()) + " elements>";
}

template <class T>
std::string Oid(const T* object) {
  // The braces stay on because the result is matched against the oid attribute inside XPath
  // predicates.
  return groundwork::ToUtf8(groundwork::GUIDToString(object->GetPersistID(), /*withoutBraces=*/false));
}

int Measured(const std::u16string& text, const char16_t* font) {
  SIZE size{};
  groundwork::GetTextExtent(text.c_str(), 10, font, &size);
  return static_cast<int>(size.cx);
}

// Builds the page of the ballot's voting state.
XmlDocPtr Page(CConsensusDocument& doc, CRespondent* voter = nullptr, int workspace = 0, bool canSync = false) {
  const std::string text = doc.GetXML();
  XmlDocPtr xml(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET));
  CConsensusXMLHelper helper(&doc, xml.get());
  helper.SetCurrentVoter(voter);
  helper.SetWorkspaceWidth(workspace);
  helper.SetCanSync(canSync);
  // The same pointer must come back: the tree is edited in place and stays owned by xml.
  EXPECT_EQ(helper.PreprocessDoc(), xml.get());
  return xml;
}

// A rating ballot: two candidates, two criteria of five points, two voters.
struct RatingPage : Ballot {
  RatingPage() : Ballot(CConsensusDocument::btRatingVote) {
    a = AddCandidate(u"A & <B>");
    b = AddCandidate(u"Other");
    cost = AddRating(u"Cost", 5);
    speed = AddRating(u"Speed", 5);
    ann = AddVoter(u"Ann & Co");
    bo = AddVoter(u"Bo");
    // These answers give the results test its numbers. On cost, A gets (5 + 2) / 2 = 3.50 and
    // Other gets 1.00; on speed, A gets 4.00 from Ann alone and Other has no answer, which shows
    // as "*".
    Answer(ann, cost, a, 5);
    Answer(bo, cost, a, 2);
    Answer(ann, speed, a, 4);
    Answer(ann, cost, b, 1);
  }
  CMatrixItem* a;
  CMatrixItem* b;
  CChoiceQuestion* cost;
  CChoiceQuestion* speed;
  CRespondent* ann;
  CRespondent* bo;
};

TEST(ConsensusXMLHelper, VoterSelectionLeavesThePageAsItWasAndSettingsGetTheirDefaults) {
  RatingPage ballot;
  ballot.doc.SetVotingState(vsVoterSelection);
  const std::string text = ballot.doc.GetXML();
  // Parsed here and not through Page, because the tree has to be serialized once before the helper
  // runs and compared with itself afterwards.
  XmlDocPtr xml(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET));
  const std::string before = GetXML(xml.get());
  CConsensusXMLHelper helper(&ballot.doc, xml.get());
  EXPECT_EQ(helper.PreprocessDoc(), xml.get());
  EXPECT_EQ(GetXML(xml.get()), before);
  CPropertyMap* settings = ballot.doc.GetPropertyMap();
  // Read after preprocessing: the settings have their defaults even though this state adds nothing
  // to the page.
  EXPECT_EQ(std::u16string(settings->GetValue(u"\\View\\Comments")), u"0");
  EXPECT_EQ(std::u16string(settings->GetValue(u"\\View\\Breakdown")), u"1");
  EXPECT_EQ(std::u16string(settings->GetValue(u"\\Sort\\Column")), u"0");

  // Stored settings are read: any non-zero number switches on, text reads as 0.
  settings->SetValue(u"\\View\\Comments", u"-2");
  settings->SetValue(u"\\View\\Breakdown", u"no");
  // Setup is a state whose page does carry the two switches, so the stored "-2" can be seen as 1
  // and "no" as 0. It has no ColumnWidth yet.
  ballot.doc.SetVotingState(vsSetup);
  XmlDocPtr page = Page(ballot.doc);
  EXPECT_EQ(One(page.get(), "/Package/Consensus/ShowComments"), "1");
  EXPECT_EQ(One(page.get(), "/Package/Consensus/ShowBreakdown"), "0");
  EXPECT_EQ(Texts(page.get(), "/Package/Consensus/ColumnWidth").size(), 0u);
}

TEST(ConsensusXMLHelper, TheBallotPageShowsTheVotersEarlierAnswers) {
  RatingPage ballot;
  ballot.doc.SetVotingState(vsVoting);
  ballot.doc.SetUseWeighting(true);
  // Candidate A: two points chosen on cost (the last wins), none on speed.
  ballot.cost->GetChoiceItems()->GetAt(1)->GetResponse(ballot.a->GetKey(), /*create=*/true)->SetValue(1);
  // Response values count from one: the item at index 3 gives the "4" expected below, and a
  // criterion with nothing chosen gives "0".
  ballot.cost->GetChoiceItems()->GetAt(3)->GetResponse(ballot.a->GetKey(), /*create=*/true)->SetValue(1);
  ballot.cost->SetWeight(3);
  XmlDocPtr page = Page(ballot.doc, ballot.ann, 600);
  const std::string voter = "//Respondent[@oid='" + Oid(ballot.ann) + "']";
  EXPECT_EQ(One(page.get(), "/Package/Consensus/CurrentVoter"), "Ann & Co@" + Oid(ballot.ann));
  // The order is candidate first, then criterion: A's cost and speed, then Other's. The fixture's
  // answers of 5, 4 and 1 do not appear; this page reflects the responses set on the choice items.
  const std::vector<std::string> responses = {"4@" + Oid(ballot.cost), "0@" + Oid(ballot.speed),
                                              "0@" + Oid(ballot.cost), "0@" + Oid(ballot.speed)};
  EXPECT_EQ(Texts(page.get(), voter + "/Response"), responses);
  // One entry per criterion, present with weighting on: the weight of 3 set on cost, and 0 for
  // speed, which was given none.
  EXPECT_EQ(Texts(page.get(), voter + "/CriterionResponse"), (std::vector<std::string>{"3", "0"}));
  EXPECT_TRUE(Texts(page.get(), "//Respondent[@oid='" + Oid(ballot.bo) + "']/Response").empty());

  // A five-point scale is 140 wide; the page fits (600 - 10 - candidate - 30) / 170 columns.
  const int candidate = std::max(Measured(CoreString(IDS_CONSENSUS_CANDIDATE), u"tahoma") + 35,
                                 std::max(Measured(u"A & <B>", u"tahoma"), Measured(u"Other", u"tahoma")) + 35);
  EXPECT_EQ(One(page.get(), "/Package/Consensus/CandidateWidth"), std::to_string(std::min(candidate, 180)));
  EXPECT_EQ(One(page.get(), "/Package/Consensus/BallotColumnWidth"), "140");
  // Integer division keeps whole columns: a candidate width of 100 would leave 460, and 460 / 170
  // gives 2.
  EXPECT_EQ(One(page.get(), "/Package/Consensus/SupportedCols"), std::to_string((600 - 40 - candidate) / 170));
  // At 100 wide the numerator is 60 minus a candidate width of at least 35, so the count drops to
  // zero or below. The temporary page lives until the end of the full expression, long enough for
  // One to copy the text out.
  EXPECT_LE(std::stoi(One(Page(ballot.doc, ballot.ann, 100).get(), "/Package/Consensus/SupportedCols")), 0);

  // Multi-vote: one response per choice item, with the criterion's identity.
  Ballot multi(CConsensusDocument::btMultiVote);
  multi.doc.SetVotingState(vsVoting);
  multi.AddCandidate(u"X");
  CChoiceQuestion* q = multi.AddRating(u"#MultiQuestion#", 3);
  CRespondent* voter2 = multi.AddVoter(u"V");
  XmlDocPtr multiPage = Page(multi.doc, voter2);
  // Parentheses select the count-and-value constructor: three equal strings, for one candidate and
  // a criterion with three items.
  EXPECT_EQ(Texts(multiPage.get(), "//Respondent/Response"), std::vector<std::string>(3, "0@" + Oid(q)));
  EXPECT_EQ(One(multiPage.get(), "/Package/Consensus/BallotColumnWidth"), "40");

  // No voter: no CurrentVoter and no answers.
  XmlDocPtr none = Page(ballot.doc);
  EXPECT_TRUE(Texts(none.get(), "//CurrentVoter").empty());
  EXPECT_TRUE(Texts(none.get(), "//Respondent/Response").empty());
}

TEST(ConsensusXMLHelper, TheResultsPageCarriesScoresAveragesAndEveryAnswer) {
  // Pins the decimal separator, so averages format as "3.50" whatever the machine's own settings
  // are.
  lvtest::ScopedUserLocale locale("en-US");
  RatingPage ballot;
  ballot.doc.SetVotingState(vsComplete);
  ballot.doc.SetSortOrder(1);
  ballot.doc.GetPropertyMap()->SetValue(u"\\Sort\\Column", u"2");
  XmlDocPtr page = Page(ballot.doc, nullptr, 0, /*canSync=*/true);
  const std::string cost = "//ChoiceQuestion[@oid='" + Oid(ballot.cost) + "']/Question";
  EXPECT_EQ(Texts(page.get(), cost + "/Score"), (std::vector<std::string>{"3.50@A & <B>", "1.00@Other"}));
  EXPECT_EQ(Texts(page.get(), "//ChoiceQuestion[@oid='" + Oid(ballot.speed) + "']/Question/Score"),
            (std::vector<std::string>{"4.00@A & <B>", "*@Other"}));
  EXPECT_TRUE(Texts(page.get(), "//WeightedScore").empty());
  const std::string a = "//MatrixItem[@oid='" + Oid(ballot.a) + "']";
  // With sort column 2 the candidate carries a Question element holding its cost score, marked
  // "true". With column 1, set further down, no candidate has one.
  EXPECT_EQ(One(page.get(), a + "/Question"), "3.50@true");
  EXPECT_EQ(One(page.get(), a + "/WeightedAverage"), "*");
  // The plain mean of A's two criterion scores: (3.50 + 4.00) / 2 = 3.75. The weighted average
  // stays "*" while weighting is off.
  EXPECT_EQ(One(page.get(), a + "/Average"), "3.75");
  EXPECT_EQ(One(page.get(), a + "/Position"), "1");
  EXPECT_EQ(One(page.get(), "//MatrixItem[@oid='" + Oid(ballot.b) + "']/Position"), "2");
  EXPECT_EQ(One(page.get(), "/Package/Consensus/SortColumn"), "2");
  EXPECT_EQ(One(page.get(), "/Package/Consensus/SortOrder"), "1");
  EXPECT_EQ(One(page.get(), "/Package/Consensus/SyncResults"), "1");
  // Every voter's answers: candidates by criteria, "*" where none was given.
  EXPECT_EQ(Texts(page.get(), "//Respondent[@oid='" + Oid(ballot.bo) + "']/Response"),
            (std::vector<std::string>{"2", "*", "*", "*"}));
  const int average = Measured(CoreString(IDS_CONSENSUS_WEIGHTED), u"tahoma bold") + 20;
  EXPECT_EQ(One(page.get(), "/Package/Consensus/AverageColumnWidth"), std::to_string(average));
  const int column =
      std::max({average, Measured(u"Cost", u"tahoma bold") + 20, Measured(u"Speed", u"tahoma bold") + 20});
  // A criterion column is at least as wide as the average column, widens for longer captions, and
  // stops at 110.
  EXPECT_EQ(One(page.get(), "/Package/Consensus/ColumnWidth"), std::to_string(std::min(column, 110)));
  const int voters = std::max({Measured(CoreString(IDS_CONSENSUS_WEIGHTED), u"tahoma") + 20,
                               Measured(u"Ann & Co", u"tahoma") + 20, Measured(u"Bo", u"tahoma") + 20});
  EXPECT_EQ(One(page.get(), "/Package/Consensus/VoterWidth"), std::to_string(std::min(voters, 110)));

  // Weighting on: the criterion weights and weighted averages appear.
  ballot.doc.SetUseWeighting(true);
  // Weights are normalized over their sum: 3 / (3 + 1) = 0.75 for cost and 0.25 for speed. Bo
  // gives no weights and does not pull these shares down.
  Ballot::Weigh(ballot.ann, ballot.cost, 3);
  Ballot::Weigh(ballot.ann, ballot.speed, 1);
  ballot.doc.GetPropertyMap()->SetValue(u"\\Sort\\Column", u"1");
  XmlDocPtr weighted = Page(ballot.doc);
  EXPECT_EQ(One(weighted.get(), cost + "/WeightedScore"), "0.75");
  // The exact sum is 2.625 + 1 = 3.625, so the expected text also fixes that a half in the last
  // place rounds up.
  EXPECT_EQ(One(weighted.get(), a + "/WeightedAverage"), "3.63");  // 3.5 * 0.75 + 4 * 0.25
  EXPECT_TRUE(Texts(weighted.get(), "//MatrixItem/Question").empty());
  EXPECT_EQ(Texts(weighted.get(), "//Respondent[@oid='" + Oid(ballot.ann) + "']/CriterionResponse"),
            (std::vector<std::string>{"3", "1"}));

  // Vote ballots size their criteria columns by the screen's resolution.
  Ballot multi(CConsensusDocument::btMultiVote);
  multi.doc.SetVotingState(vsViewResults);
  XmlDocPtr multiPage = Page(multi.doc);
  // The division comes first and drops its remainder: 96 and 144 dpi both give 80, 192 dpi gives
  // 160.
  EXPECT_EQ(One(multiPage.get(), "/Package/Consensus/ColumnWidth"), std::to_string(platform::ScreenDpiX() / 96 * 80));
  EXPECT_EQ(One(multiPage.get(), "/Package/Consensus/CandidateWidth"),
            std::to_string(Measured(CoreString(IDS_CONSENSUS_CANDIDATE), u"tahoma") + 35));
}

TEST(ConsensusXMLHelper, WidthsFollowTheirCapsAndScales) {
  Ballot ballot(CConsensusDocument::btRatingVote);
  ballot.AddCandidate(u"A candidate whose caption is far too long for its column");
  ballot.AddCandidate(u"And a longer one still, which must not widen the column any further");
  CChoiceQuestion* q = ballot.AddRating(u"C", 10);
  // The width methods work from the consensus document alone, so no XML tree is needed until
  // PreprocessDoc, which hands the null back.
  CConsensusXMLHelper helper(&ballot.doc, nullptr);
  EXPECT_EQ(helper.GetCandidateWidth(u"tahoma", 10), 180);
  // The one-letter caption leaves the scale to decide. Ten points take 260 against 140 for five,
  // which is 24 for each further point.
  EXPECT_EQ(helper.GetBallotPageCriteriaWidth(u"tahoma bold", 10), 260);
  q->SetCaption(u"A criterion caption wider than any column of results");
  EXPECT_EQ(helper.GetResultsPageCriteriaWidth(u"tahoma bold", 10), 110);
  // The ballot type is switched on the same document and helper, so the width must be worked out
  // afresh on the call and not remembered from the rating scale.
  ballot.doc.SetBallotType(CConsensusDocument::btGroupMultiVote);
  EXPECT_EQ(helper.GetBallotPageCriteriaWidth(u"tahoma bold", 10), 60);
  EXPECT_EQ(helper.PreprocessDoc(), nullptr);
}

}  // namespace consensus_xml_helper_test
