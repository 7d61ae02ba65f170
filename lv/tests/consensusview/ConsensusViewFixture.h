/*
 * Three fixtures build on one another: the base puts a ballot into the test project and opens the
 * view on it by class id, the second registers a recording task-pane host with the broker, and the
 * third drives two voters through a whole rating vote. The helpers share the members ballot and
 * view. VotedRatingBallot writes the ballot data first and calls OpenView after it, so the view
 * opens in the voting state already set. The page is then read back by element id through Text,
 * ClassOf, Style and Attribute.
 */
#pragma once
// The fixtures of the consensus view's tests: the view opened on a ballot of the test
// project, and a rating ballot every voter has voted on with its results page shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "core/document/PropertyMap.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "groundwork/NumberUtil.h"
#include "lv/ViewGuids.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/consensusview/ConsensusVwUtil.h"
#include "lv/projecttree/ViewFactory.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlAttributes.h"

namespace lvtest {

class ConsensusViewTest : public HtmlViewTest {
 protected:
  void SetUp() override {
    HtmlViewTest::SetUp();
    ballot = new CConsensusDocument(&project);
    ballot->SetName(u"Pick a fix");
    project.GetDocs()->Add(ballot);
  }
  // The view was built on the ballot, so it goes before the base fixture takes down what it set
  // up. A test that never called OpenView deletes a null pointer here, which does nothing.
  void TearDown() override {
    delete view;
    view = nullptr;
    HtmlViewTest::TearDown();
  }
  CMatrixQuestion* Matrix() { return ballot->GetMatrixQuestion(); }
  CRespondent* AddVoter(const char16_t* name, bool finished = false) {
    auto* voter = new CRespondent(ballot);
    voter->SetName(name);
    voter->SetFinished(finished);
    ballot->GetRespondents()->Add(voter);
    return voter;
  }
  // Gives a fixed order that the tests address by index: voters Ann 0 and Dee 1, candidates Patch
  // 0 and Rewrite 1. Criteria are left to AddCriterion.
  void Fill(CConsensusDocument::CBallotType type) {
    ballot->SetBallotType(type);
    ballot->GetSections()->GetAt(0)->SetCaption(u"Which fix first?");
    AddVoter(u"Ann");
    AddVoter(u"Dee");
    for (const char16_t* caption : {u"Patch", u"Rewrite"}) {
      auto* item = new CMatrixItem(Matrix());
      item->SetCaption(caption);
      Matrix()->GetItems()->Add(item);
    }
  }
  // A rating criterion of `points` choices keyed "1" to the number.
  CChoiceQuestion* AddCriterion(const char16_t* caption, int points) {
    auto* criterion = new CChoiceQuestion(Matrix());
    criterion->SetCaption(caption);
    Matrix()->GetQuestions()->Add(criterion);
    // The keys start at 1 and the indexes at 0: with 3 points the choice at index 2 has the key
    // "3".
    for (int n = 1; n <= points; ++n) {
      auto* point = new CChoiceItem(criterion);
      point->SetKey(groundwork::BaseIntToStr(n, 10).c_str());
      criterion->GetChoiceItems()->Add(point);
    }
    return criterion;
  }
  // Overwrites view without deleting an earlier one, so a test that opens a second view deletes
  // the first itself. The cast is unchecked: ballot has to be a consensus document.
  TConsensusView* OpenView(int width = 760) {
    ViewConstructor construct = nullptr;
    ViewFollowUp followUp = nullptr;
    // OpenView returns a value and gtest's ASSERT macros need a void function, hence EXPECT.
    EXPECT_TRUE(FindViewClass(CLSID_TConsensusView, construct, followUp));
    view = static_cast<TConsensusView*>(construct(vcl::Application, nullptr, ballot));
    view->SetBounds(0, 0, width, 560);
    view->Show();
    view->InitView();
    return view;
  }
  // A missing element gives "<missing>" and an element without text an empty string, so a check
  // for empty text can't pass on a page that lacks the element.
  std::u16string Text(const char16_t* id) {
    auto element = ById(view, id);
    if (!element) return u"<missing>";
    ATL::CComBSTR text;
    element->get_innerText(&text.m_str);
    return text.m_str ? std::u16string(text.m_str) : u"";
  }
  static std::u16string Guid(CRespondent* voter) { return BallotGuidText(voter->GetPersistID()); }

  CConsensusDocument* ballot = nullptr;
  TConsensusView* view = nullptr;
};

// With a task-pane host that records what the view asks of it.
class ConsensusPanesTest : public ConsensusViewTest {
 protected:
  void SetUp() override {
    ConsensusViewTest::SetUp();
    panes = new CServiceObject<panetest::FakeTaskPanes>();
    GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, panes);
  }
  void TearDown() override {
    // Deleted here and not left to the base, so the pane host is still registered while the view
    // is destroyed. The null pointer then makes the base's own delete do nothing.
    delete view;
    view = nullptr;
    GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
    ConsensusViewTest::TearDown();
  }
  bool Added(ITaskPane* pane) const {
    return std::any_of(panes->added.begin(), panes->added.end(),
                       [&](const auto& entry) { return entry.first == pane; });
  }

  panetest::FakeTaskPanes* panes = nullptr;  // owned by the broker
};

class ConsensusResultsTest : public ConsensusViewTest {
 protected:
  // A rating ballot of two candidates and the criteria given, every voter having voted:
  // on each criterion both voters give Patch the same point and Rewrite the two ends of
  // the scale, so Patch's measure is full consensus and Rewrite's none.
  void VotedRatingBallot(std::initializer_list<const char16_t*> criteria) {
    Fill(CConsensusDocument::btRatingVote);
    for (const char16_t* caption : criteria) AddCriterion(caption, 3);
    ballot->SetVotingState(vsVoterSelection);
    OpenView();
    // Each round is one voter's way through the page: the voter link, one radio click for each
    // candidate and criterion, then the cast.
    for (int v = 0; v < 2; ++v) {
      bool cancel = false;
      view->DoBeforeNavigate(u"voter:" + Guid(ballot->GetRespondents()->GetAt(v)), cancel);
      for (uint32_t j = 0; auto* criterion = dynamic_cast<CChoiceQuestion*>(Matrix()->GetQuestions()->GetAt(j)); ++j)
        for (uint32_t i = 0; i < 2; ++i) {
          CMatrixItem* candidate = Matrix()->GetItems()->GetAt(i);
          // An index into the choices: Patch gets 1 from both voters, Rewrite gets 0 from the
          // first and 2 from the second, the two ends of three points.
          const int point = i == 0 ? 1 : (v == 0 ? 0 : 2);
          view->OnBallotElementClick(u"radio_" + BallotGuidText(candidate->GetPersistID()) + u"_" +
                                     BallotGuidText(criterion->GetPersistID()) + u"_" +
                                     BallotGuidText(criterion->GetChoiceItems()->GetAt(point)->GetPersistID()));
        }
      view->OnCastBallotClick();
    }
    // On failure this leaves the helper alone; the calling test still goes on.
    ASSERT_EQ(ballot->GetVotingState(), vsComplete);
  }
  // An element without a class and a missing element both give an empty string, so check that the
  // element exists before expecting one.
  std::u16string ClassOf(const char16_t* id) {
    ATL::CComBSTR name;
    if (auto element = ById(view, id)) element->get_className(&name.m_str);
    return name.m_str ? std::u16string(name.m_str) : u"";
  }
  // Knows "display" and "color"; any other property name reads the background colour. Display
  // arrives as a string, the colours as a VARIANT.
  std::u16string Style(const char16_t* id, const char* property) {
    auto element = ById(view, id);
    IHTMLStyle* raw = nullptr;
    if (!element || FAILED(element->get_style(&raw)) || !raw) return u"<missing>";
    auto style = platform::ComPtr<IHTMLStyle>::Adopt(raw);
    VARIANT value;
    // Set before the getters so that VariantClear below finds a valid VARIANT even if a getter
    // fails and leaves it alone.
    value.vt = VT_EMPTY;
    ATL::CComBSTR display;
    if (std::string(property) == "display") {
      style->get_display(&display.m_str);
      return display.m_str ? std::u16string(display.m_str) : u"";
    }
    if (std::string(property) == "color")
      style->get_color(&value);
    else
      style->get_backgroundColor(&value);
    // Copied before VariantClear, which frees the string the VARIANT holds.
    std::u16string text = value.vt == VT_BSTR && value.bstrVal ? std::u16string(value.bstrVal) : u"";
    platform::VariantClear(&value);
    return text;
  }
  std::u16string Setting(const char16_t* key) { return ballot->GetPropertyMap()->GetValue(key); }
  // The collection's item call takes two VARIANTs: the index, and a second that stays empty here.
  // A null collection, a failed call or a null item gives an empty pointer.
  static platform::ComPtr<IHTMLElement> Item(IHTMLElementCollection* collection, LONG index) {
    VARIANT at, none;
    at.vt = VT_I4;
    at.lVal = index;
    none.vt = VT_EMPTY;
    IDispatch* item = nullptr;
    if (!collection || FAILED(collection->item(at, none, &item)) || !item) return {};
    auto owned = platform::ComPtr<IDispatch>::Adopt(item);
    return webtext::QueryAs<IHTMLElement>(owned.get(), IID_IHTMLElement);
  }
  // Both arguments are indexes, candidate first: ScoreId(1, 0) is Rewrite's score on the first
  // criterion added.
  std::u16string ScoreId(int candidate, int criterion) {
    return u"score_" + BallotGuidText(Matrix()->GetItems()->GetAt(candidate)->GetPersistID()) + u"_" +
           BallotGuidText(Matrix()->GetQuestions()->GetAt(criterion)->GetPersistID());
  }
  std::u16string Attribute(const char16_t* id, const char16_t* name) {
    return GetHTMLNodeAttributeText(ById(view, id).get(), name);
  }
};

}  // namespace lvtest
