// The ballot document: its settings and their notices, persistence, the XML image of the
// pages, the completeness check with weights, and the empty print page.

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ballots/ConsensusDocument.h"
#include "core/model/RuntimeManager.h"
#include "core/project/ProjectDocument.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/NotifyRecorder.h"
#include "core/tests/ballots/BallotKit.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"

namespace consensus_document_test {

using ballottest::Ballot;

// Frees the whole tree at once, so an xmlNode pointer taken from a document is valid just as long
// as its XmlDocPtr. A null document never reaches this, because unique_ptr skips the deleter for
// null.
struct XmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocFree>;

// Yields a null pointer when the text is not well formed, since recovery is not asked for; callers
// test the result before touching the root. XML_PARSE_NONET keeps the parser off the network.
XmlDocPtr Parse(const std::string& text) {
  return XmlDocPtr(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET));
}

// Lists the direct child elements in document order, so comparing the result checks both presence
// and order. Text and comment nodes are skipped, and a null node gives an empty list.
std::vector<std::string> ChildNames(xmlNode* node) {
  std::vector<std::string> names;
  for (xmlNode* c = node ? node->children : nullptr; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) names.emplace_back(reinterpret_cast<const char*>(c->name));
  return names;
}

// Returns the first direct child element of that name. A null node gives null back, so calls can
// be nested and a missing step at any depth shows up as null at the end of the chain.
xmlNode* Child(xmlNode* node, const char* name) {
  for (xmlNode* c = node ? node->children : nullptr; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE && xmlStrEqual(c->name, reinterpret_cast<const xmlChar*>(name))) return c;
  return nullptr;
}

// A missing attribute, an empty one and a null node all give "", so an expectation of "" cannot
// tell them apart.
std::string Attr(xmlNode* node, const char* name) {
  xmlChar* value = node ? xmlGetProp(node, reinterpret_cast<const xmlChar*>(name)) : nullptr;
  // The value is a copy that libxml2 hands to the caller, so it is copied into the string before
  // being freed.
  std::string out = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return out;
}

// Returns the text of the node with entities resolved and that of its descendants joined in; a
// null node gives "", like an empty element.
std::string Text(xmlNode* node) {
  xmlChar* value = node ? xmlNodeGetContent(node) : nullptr;
  std::string out = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return out;
}

TEST(ConsensusDocument, ANewBallotHasItsDefaultsAndItsShape) {
  CConsensusDocument doc;
  EXPECT_EQ(doc.GetBallotType(), CConsensusDocument::btMultiVote);
  EXPECT_EQ(doc.GetVotingState(), vsNew);
  EXPECT_EQ(doc.GetSortOrder(), 0);
  EXPECT_EQ(doc.GetVotesPerVoter(), 1);
  EXPECT_EQ(doc.GetConsensusThreshold(), 75);
  EXPECT_TRUE(doc.GetLocalMode());
  EXPECT_FALSE(doc.GetAnonymous());
  EXPECT_FALSE(doc.GetUseWeighting());
  EXPECT_EQ(std::u16string(doc.GetSource()), u"");
  EXPECT_NE(doc.GetCustomHelp(), nullptr);
  // These counts are asserted rather than expected because the following lines dereference the
  // first section and the matrix.
  ASSERT_EQ(doc.GetSections()->GetCount(), 1);
  ASSERT_EQ(doc.GetSections()->GetAt(0)->GetQuestions()->GetCount(), 1);
  CMatrixQuestion* matrix = doc.GetMatrixQuestion();
  ASSERT_NE(matrix, nullptr);
  EXPECT_EQ(matrix->GetItems()->GetCount(), 0);
  EXPECT_EQ(matrix->GetQuestions()->GetCount(), 0);
  EXPECT_EQ(doc.GetRespondents()->GetCount(), 0);

  EXPECT_EQ(doc.GetPartCount(), 1u);
  // Parts 1 and 7 lie beyond the part count of 1 and must still answer with the same empty page
  // instead of failing.
  for (unsigned part : {0u, 1u, 7u}) {
    EXPECT_EQ(doc.GetMarkupType(part), ".html");
    EXPECT_EQ(doc.GetMarkup(part), "<HTML></HTML>");
  }
  EXPECT_EQ(std::string(CConsensusDocument::GetClassGuidString()), "9CAAC758-EA4E-4DBF-A047-8491DB6D1338");
}

// Setting the value a ballot already has must change nothing; a real change must send one notice
// and mark both the document and the runtime manager dirty.
TEST(ConsensusDocument, SettersNotifyOnceWithHintZeroAndNoName) {
  using Set = std::function<void(CConsensusDocument&)>;
  // In each pair the first setter repeats the default of a new ballot and the second changes it. A
  // default changed in the document therefore has to be changed here too. Values such as -3 votes
  // or a threshold of 250 must count as changes like any other.
  const std::vector<std::pair<Set, Set>> setters = {
      {[](CConsensusDocument& d) { d.SetBallotType(CConsensusDocument::btMultiVote); },
       [](CConsensusDocument& d) { d.SetBallotType(CConsensusDocument::btRatingVote); }},
      {[](CConsensusDocument& d) { d.SetVotesPerVoter(1); }, [](CConsensusDocument& d) { d.SetVotesPerVoter(-3); }},
      {[](CConsensusDocument& d) { d.SetLocalMode(true); }, [](CConsensusDocument& d) { d.SetLocalMode(false); }},
      {[](CConsensusDocument& d) { d.SetAnonymous(false); }, [](CConsensusDocument& d) { d.SetAnonymous(true); }},
      {[](CConsensusDocument& d) { d.SetUseWeighting(false); }, [](CConsensusDocument& d) { d.SetUseWeighting(true); }},
      {[](CConsensusDocument& d) { d.SetVotingState(vsNew); },
       [](CConsensusDocument& d) { d.SetVotingState(static_cast<EVotingState>(9)); }},
      {[](CConsensusDocument& d) { d.SetSortOrder(0); }, [](CConsensusDocument& d) { d.SetSortOrder(12); }},
      {[](CConsensusDocument& d) { d.SetConsensusThreshold(75); },
       [](CConsensusDocument& d) { d.SetConsensusThreshold(250); }},
      {[](CConsensusDocument& d) { d.SetSource(nullptr); }, [](CConsensusDocument& d) { d.SetSource(u"{G}:x"); }},
  };
  for (std::size_t i = 0; i < setters.size(); ++i) {
    SCOPED_TRACE(i);
    // A fresh document for each pair, so the defaults hold and its own dirty flag starts clear.
    CConsensusDocument doc;
    CNotifyRecorder<CDocument> recorder;
    // The qualified call names the base whose notices the recorder takes.
    doc.CSubject<CDocument>::Attach(&recorder);
    // The manager is shared by the whole process and the previous round leaves it dirty, so
    // without this reset the check after the first setter would fail.
    CRuntimeManager::Instance().SetDirty(false);
    setters[i].first(doc);
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_FALSE(doc.CPersist<CConsensusDocument>::IsDirty());
    EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
    setters[i].second(doc);
    ASSERT_EQ(recorder.notices.size(), 1u);
    EXPECT_EQ(recorder.notices[0].kind, 0);
    EXPECT_EQ(recorder.notices[0].data, 0);
    EXPECT_TRUE(doc.CPersist<CConsensusDocument>::IsDirty());
    EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
    // Repeating the new value is again no change: the count stays at 1.
    setters[i].second(doc);
    EXPECT_EQ(recorder.notices.size(), 1u);
    // The recorder is declared after the document and so is destroyed first; detaching here keeps
    // the document from holding a pointer to it.
    doc.CSubject<CDocument>::Detach(&recorder);
  }
  // The last round leaves the shared manager dirty, which would otherwise carry over into later
  // tests.
  CRuntimeManager::Instance().SetDirty(false);
}

// The settings get values other than their defaults, so one that is lost on the way shows up as
// its default in the loaded document.
TEST(ConsensusDocument, LoadAndSaveKeepEverySettingButTheSortOrder) {
  Ballot source(CConsensusDocument::btRatingVote);
  CConsensusDocument& doc = source.doc;
  doc.SetVotesPerVoter(4);
  doc.SetLocalMode(false);
  doc.SetAnonymous(true);
  doc.SetUseWeighting(true);
  doc.SetVotingState(vsViewResults);
  doc.SetConsensusThreshold(60);
  doc.SetSource(u"{8A1F0C2D-3B4E-4F50-8162-738495A6B7C8}:Table 1");
  // Set to 3 so that the 0 expected after loading proves the sort order is not stored.
  doc.SetSortOrder(3);
  // The markup characters in the caption must be escaped on saving and come back unchanged.
  CMatrixItem* candidate = source.AddCandidate(u"Alpha & <Beta>");
  CChoiceQuestion* cost = source.AddRating(u"Cost", 5);
  Ballot::Answer(source.AddVoter(u"Ann"), cost, candidate, 4);

  // "Recorder" has no setter: it enters through a file and must survive.
  std::string text = SaveToContentsXml(doc);
  const std::size_t empty = text.find("<Recorder/>");
  ASSERT_NE(empty, std::string::npos) << text;
  // 11 is the length of "<Recorder/>", so exactly the empty element is replaced.
  text.replace(empty, 11, "<Recorder>Meeting room 2</Recorder>");

  CConsensusDocument loaded;
  ASSERT_TRUE(LoadFromContentsXml(loaded, text));
  EXPECT_EQ(loaded.GetBallotType(), CConsensusDocument::btRatingVote);
  EXPECT_EQ(loaded.GetVotesPerVoter(), 4);
  EXPECT_FALSE(loaded.GetLocalMode());
  EXPECT_TRUE(loaded.GetAnonymous());
  EXPECT_TRUE(loaded.GetUseWeighting());
  EXPECT_EQ(loaded.GetVotingState(), vsViewResults);
  EXPECT_EQ(loaded.GetConsensusThreshold(), 60);
  EXPECT_EQ(std::u16string(loaded.GetSource()), u"{8A1F0C2D-3B4E-4F50-8162-738495A6B7C8}:Table 1");
  EXPECT_EQ(loaded.GetSortOrder(), 0);
  EXPECT_EQ(loaded.GetPersistID(), doc.GetPersistID());
  ASSERT_NE(loaded.GetMatrixQuestion(), nullptr);
  ASSERT_EQ(loaded.GetMatrixQuestion()->GetItems()->GetCount(), 1);
  EXPECT_EQ(std::u16string(loaded.GetMatrixQuestion()->GetItems()->GetAt(0)->GetCaption()), u"Alpha & <Beta>");
  ASSERT_EQ(loaded.GetRespondents()->GetCount(), 1);
  // Loading has to close its streaming pass on the shared manager.
  EXPECT_FALSE(CRuntimeManager::Instance().IsStreaming());

  // Saving the loaded document again shows that the recorder text was really read into it; both
  // the stored contents and the XML image must carry it.
  const std::string again = SaveToContentsXml(loaded);
  EXPECT_NE(again.find("<Recorder>Meeting room 2</Recorder>"), std::string::npos);
  EXPECT_NE(loaded.GetXML().find("<Recorder>Meeting room 2</Recorder>"), std::string::npos);
}

TEST(ConsensusDocument, ANewerStoredVersionFailsAndLeavesNoPassOpen) {
  CConsensusDocument doc;
  std::string text = SaveToContentsXml(doc);
  // The search starts at the Consensus element so that its own version is changed, not that of an
  // element before it. If that element is absent, the inner find gives npos, the outer one then
  // does too, and the assertion below catches both cases.
  const std::size_t at = text.find("version=\"1\"", text.find("<Consensus "));
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 11, "version=\"2\"");
  CConsensusDocument loaded;
  CXmlStorage2 storage;
  ASSERT_TRUE(storage.LoadFromText(text.c_str()));
  EXPECT_THROW(loaded.Load(&storage), std::runtime_error);
  // The exception leaves Load halfway, yet the shared manager must be back in its idle state, or
  // the next load or save would start inside a pass that no longer exists.
  EXPECT_FALSE(CRuntimeManager::Instance().IsStreaming());
  EXPECT_FALSE(CRuntimeManager::Instance().IsFragment());
}

TEST(ConsensusDocument, TheXmlImageHasTheOutlineThePagesRead) {
  CProjectDocument project;
  Ballot ballot(CConsensusDocument::btRatingVote, &project);
  CMatrixItem* items[3] = {ballot.AddCandidate(u"A"), ballot.AddCandidate(u"B"), ballot.AddCandidate(u"C")};
  CChoiceQuestion* criteria[2] = {ballot.AddRating(u"Cost", 5), ballot.AddRating(u"Speed", 5)};
  for (int v = 0; v < 3; ++v) {
    CRespondent* voter = ballot.AddVoter(v == 0 ? u"Ann" : v == 1 ? u"Bo" : u"Cy");
    for (CChoiceQuestion* c : criteria) {
      // Voters weigh with 1, 2 and 3, and the formula below rates with 3, 4 and 5, so both stay
      // within the five points of the scale.
      Ballot::Weigh(voter, c, v + 1);
      for (CMatrixItem* m : items) Ballot::Answer(voter, c, m, 1 + (v + 2) % 5);
    }
  }
  const std::string text = ballot.doc.GetXML();
  // Writing the image uses the shared manager as well, and its fragment, flag and streaming state
  // must read as idle again afterwards.
  EXPECT_FALSE(CRuntimeManager::Instance().IsFragment());
  EXPECT_EQ(CRuntimeManager::Instance().GetFlags(), 1);
  EXPECT_FALSE(CRuntimeManager::Instance().IsStreaming());
  XmlDocPtr xml = Parse(text);
  ASSERT_TRUE(xml) << text;
  xmlNode* root = xmlDocGetRootElement(xml.get());
  ASSERT_STREQ(reinterpret_cast<const char*>(root->name), "Package");
  xmlNode* consensus = Child(root, "Consensus");
  ASSERT_NE(consensus, nullptr);
  EXPECT_EQ(Attr(consensus, "classtype"), "9CAAC758-EA4E-4DBF-A047-8491DB6D1338");
  EXPECT_EQ(Attr(consensus, "version"), "1");
  // The object GUID is written with its braces, while the class GUID above has none.
  EXPECT_EQ(Attr(consensus, "oid"), groundwork::ToUtf8(groundwork::GUIDToString(ballot.doc.GetPersistID(), false)));
  // The base part comes first, then the ballot's own settings. The order is part of the
  // expectation, and the sort order is absent because it is not stored.
  const std::vector<std::string> expected = {"Survey",       "BallotType", "VotesPerVoter", "LocalMode", "Anonymous",
                                             "UseWeighting", "Recorder",   "VotingState",   "Threshold", "Source"};
  EXPECT_EQ(ChildNames(consensus), expected);
  // The ballot type is stored as its number, while flags such as LocalMode are stored as the words
  // true and false.
  EXPECT_EQ(Text(Child(consensus, "BallotType")), "2");
  EXPECT_EQ(Text(Child(consensus, "LocalMode")), "true");
  EXPECT_EQ(Text(Child(consensus, "Threshold")), "75");
  EXPECT_EQ(Text(Child(consensus, "Source")), "");

  xmlNode* survey = Child(consensus, "Survey");
  const std::vector<std::string> surveyParts = {"Document", "AutoInc", "Sections", "Respondents"};
  EXPECT_EQ(ChildNames(survey), surveyParts);
  EXPECT_EQ(Attr(survey, "classtype"), "");
  // Every base part keeps its own object GUID.
  EXPECT_NE(Attr(survey, "oid"), "");
  xmlNode* sections = Child(survey, "Sections");
  EXPECT_EQ(Attr(sections, "count"), "1");
  // A missing level anywhere in this chain ends as null, which the assertion below reports before
  // the counts are read.
  xmlNode* matrix = Child(Child(Child(sections, "Section"), "Questions"), "MatrixQuestion");
  ASSERT_NE(matrix, nullptr);
  EXPECT_EQ(Attr(Child(matrix, "Questions"), "count"), "2");
  EXPECT_EQ(Attr(Child(matrix, "MatrixItems"), "count"), "3");
  EXPECT_NE(Child(Child(matrix, "Questions"), "ChoiceQuestion"), nullptr);
  EXPECT_EQ(Attr(Child(survey, "Respondents"), "count"), "3");

  // A document without parent writes as well.
  CConsensusDocument alone;
  EXPECT_TRUE(Parse(alone.GetXML()));
}

TEST(ConsensusDocument, WeightingMakesEveryChoiceCriterionNeedAWeight) {
  Ballot ballot(CConsensusDocument::btRatingVote);
  CMatrixItem* candidate = ballot.AddCandidate(u"A");
  CChoiceQuestion* cost = ballot.AddRating(u"Cost", 5);
  CChoiceQuestion* speed = ballot.AddRating(u"Speed", 5);
  ballot.AddInput(u"Notes")->GetResponse(candidate->GetKey(), /*create=*/true)->SetValue(u"fine");
  // A rating is given by setting one of the criterion's choice items to 1 for the candidate's key;
  // here that is the third of five points, and for speed the fifth.
  cost->GetChoiceItems()->GetAt(2)->GetResponse(candidate->GetKey(), /*create=*/true)->SetValue(1);
  speed->GetChoiceItems()->GetAt(4)->GetResponse(candidate->GetKey(), /*create=*/true)->SetValue(1);

  CCompleteStatus status;
  ASSERT_TRUE(ballot.doc.CheckComplete(u"", &status));
  // A copy of the counts with weighting off, to compare with after the next call overwrites
  // status.
  const CCompleteStatus counted = status;
  ballot.doc.SetUseWeighting(true);
  EXPECT_FALSE(ballot.doc.CheckComplete(u"", &status));
  EXPECT_EQ(status.Total, counted.Total);  // the weights are not counted
  EXPECT_EQ(status.Answered, counted.Answered);
  cost->SetWeight(3);
  // Speed still has no weight, so one weighted criterion is not enough. The status pointer may be
  // null when just the verdict is wanted.
  EXPECT_FALSE(ballot.doc.CheckComplete(u"", nullptr));
  speed->SetWeight(1);
  EXPECT_TRUE(ballot.doc.CheckComplete(u"", nullptr));  // the input criterion needs none
  ballot.doc.SetUseWeighting(false);
  // With weighting off the weights play no part, so putting this one back to 0 leaves the ballot
  // complete.
  cost->SetWeight(0);
  EXPECT_TRUE(ballot.doc.CheckComplete(u"", nullptr));
  // An unanswered cell fails before the weights are looked at.
  ballot.AddCandidate(u"B");
  ballot.doc.SetUseWeighting(true);
  EXPECT_FALSE(ballot.doc.CheckComplete(u"", nullptr));
}

}  // namespace consensus_document_test
