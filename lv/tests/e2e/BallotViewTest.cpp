// The sample's rating ballot as its team reads it: the results page with each voter's votes
// laid out as a table, and the set-up frame's preview of the ballot type chosen; made a
// multi-vote, its ballot voted by keys alone.

#include <gtest/gtest.h>

#include "core/ballots/ConsensusDocument.h"
#include "core/survey/MatrixQuestion.h"
#include "core/survey/Respondent.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/consensusview/ConsensusVwUtil.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUtil.h"

namespace {

class BallotView : public e2e::E2eTest {
 protected:
  vcl::TCppWebBrowser& Page() {
    auto* view = dynamic_cast<THtmlView*>(ActiveView());
    if (!view || !view->wbBrowser) throw vcltest::FindError("the active view shows no page");
    return *view->wbBrowser;
  }
  // Set Up the Ballot from the tasks pane, then a click on the page's name above the set-up
  // ("lblCandidates" and so on).
  void OpenSetUpPage(std::u16string_view label) {
    ClickPaneLink(u"Set Up the Ballot");
    auto& name = vcltest::Find<vcl::TLabel>(*ActiveView(), label);
    ClickAt(name, {name.Width() / 2, name.Height() / 2});
  }
  // A click on the name in that row of the set-up's candidates grid.
  vcl::TNextGrid& ClickCandidate(int row) {
    auto& candidates = vcltest::Find<vcl::TNextGrid>(*ActiveView(), u"gvCandidates");
    const vcl::TRect cell = candidates.GetCellRect(1, row);
    ClickAt(candidates, {(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
    return candidates;
  }
  // The element of the view's page with the id, or null.
  platform::ComPtr<IHTMLElement> PageById(const std::u16string& id) {
    IHTMLElement* raw = nullptr;
    FindElementByID(id, &Page(), &raw);
    return platform::ComPtr<IHTMLElement>::Adopt(raw);
  }
  // The id of the page's element with the keys.
  std::u16string ActiveId() {
    auto document = webtext::QueryAs<IHTMLDocument2>(Page().Document(), IID_IHTMLDocument2);
    IHTMLElement* raw = nullptr;
    if (!document || FAILED(document->get_activeElement(&raw)) || !raw) return u"(none)";
    auto active = platform::ComPtr<IHTMLElement>::Adopt(raw);
    return webtext::ElementId(active.get());
  }
  std::u16string PaneText(std::u16string_view id) {
    std::u16string text = u"(none)";
    if (IHTMLElement* element = PaneElement(id)) GetHTMLNodeText(element, text);
    return text;
  }
};

// The individual results are a table of their own rows (a header and one row per voter who
// voted), under their heading and above the voters' list, not lines drawn over each other.
TEST_F(BallotView, IndividualResultsAreLaidOutRowByRow) {
  Start();
  DoubleClickTreeNode(u"Choose a Solution");
  ClickPaneLink(u"View Charts");  // the charts out of the way
  Screenshot("results");
  vcl::TCppWebBrowser& page = Page();
  const vcl::TRect heading = PageElementOnScreen(page, u"Individual Results");
  const vcl::TRect votes = PageElementOnScreen(page, u"breakdown");
  const vcl::TRect voters = PageElementOnScreen(page, u"Voters");
  EXPECT_GE(votes.Top, heading.Bottom);
  EXPECT_LE(votes.Bottom, voters.Top);
  // Two header rows of a rating ballot and two voters, each at least a line of text high.
  EXPECT_GE(votes.Height(), 4 * 14) << "the rows lie on top of each other";
}

}  // namespace

namespace {

// The comments pane names the candidate selected in the set-up; renamed there, it shows the
// new name at once.
TEST_F(BallotView, TheCommentsPaneNamesARenamedCandidateByItsNewName) {
  Start();
  DoubleClickTreeNode(u"Choose a Solution");
  OpenSetUpPage(u"lblCandidates");
  vcl::TNextGrid& candidates = ClickCandidate(2);
  ASSERT_EQ(PaneText(u"name"), u"Pick in waves");
  PressKey(vcl::VK_F2);
  PressKey('A', vcl::ssCtrl);
  TypeText(u"Pick by zone");
  PressKey(vcl::VK_RETURN);
  EXPECT_EQ(candidates.Cells(1, 2), u"Pick by zone");
  EXPECT_EQ(PaneText(u"name"), u"Pick by zone");
  Screenshot("renamed");
}

}  // namespace

namespace {

// The set-up's "Ballot preview" shows a picture of the ballot type chosen, another one for
// each type.
TEST_F(BallotView, TheSetUpPreviewsTheChosenBallotType) {
  Start();
  DoubleClickTreeNode(u"Choose a Solution");
  OpenSetUpPage(u"lblGeneral");
  auto& rating = vcltest::Find<vcl::TImage>(*ActiveView(), u"imgPreviewRating");
  auto& multi = vcltest::Find<vcl::TImage>(*ActiveView(), u"imgPreviewMulti");
  EXPECT_TRUE(rating.Showing());
  EXPECT_FALSE(multi.Showing());
  EXPECT_GT(rating.Picture().Bitmap().Width(), 0) << "the preview is an empty box";
  auto& button = vcltest::Find<vcl::TRadioButton>(*ActiveView(), u"rbMulti");
  ClickAt(button, {8, button.Height() / 2});
  Wait(100);
  ASSERT_TRUE(button.Checked());
  EXPECT_TRUE(multi.Showing());
  EXPECT_GT(multi.Picture().Bitmap().Width(), 0);
  Screenshot("preview");
}

}  // namespace

namespace {

// A comment typed into the comments pane next to the results shows on the page as soon as
// the pane's box is left: the candidate's icon, its tooltip and the text under it.
TEST_F(BallotView, ACommentSavedInThePaneShowsOnTheResultsPageAtOnce) {
  Start();
  DoubleClickTreeNode(u"Choose a Solution");
  auto* view = dynamic_cast<TConsensusView*>(ActiveView());
  ASSERT_NE(view, nullptr);
  CMatrixItem* candidate = view->PaneBallot()->GetMatrixQuestion()->GetItems()->GetAt(0);
  ASSERT_NE(candidate, nullptr);
  const std::u16string guid = BallotGuidText(candidate->GetPersistID());
  ClickPageElement(Page(), u"img_comments_" + guid);
  Wait(100);
  ASSERT_EQ(PaneText(u"name"), std::u16string(candidate->GetCaption()));
  ClickPaneLink(u"comments");
  PressKey('A', vcl::ssCtrl);
  TypeText(u"Cheap enough");
  // Leaving the box saves it: a click on the results page.
  ClickPageElement(Page(), u"Individual Results");
  Wait(100);
  EXPECT_EQ(std::u16string(candidate->GetComments()), u"Cheap enough");
  std::u16string icon = u"(none)", inner = u"(none)";
  if (auto holder = PageById(u"img_comments_" + guid)) {
    ATL::CComBSTR html;
    holder->get_innerHTML(&html.m_str);
    icon = webtext::BstrText(html);
  }
  if (auto text = PageById(u"comments_inner_" + guid)) GetHTMLNodeText(text.get(), inner);
  EXPECT_NE(icon.find(u"title=\"Cheap enough\""), std::u16string::npos) << "the icon: " << e2e::Utf8(icon);
  EXPECT_NE(icon.find(u"comment_edit.gif"), std::u16string::npos) << "the icon: " << e2e::Utf8(icon);
  EXPECT_EQ(e2e::Utf8(inner), "Cheap enough") << "the comment under the candidate";
  Screenshot("saved");
}

// With more than one candidate selected in the set-up the pane asks for a single one.
TEST_F(BallotView, TheCommentsPaneAsksForASingleItemWhenSeveralAreSelected) {
  Start();
  DoubleClickTreeNode(u"Choose a Solution");
  OpenSetUpPage(u"lblCandidates");
  ClickCandidate(1);
  ASSERT_NE(PaneText(u"name"), u"");
  PressKey(vcl::VK_DOWN, vcl::ssShift);
  Wait(100);
  auto* view = dynamic_cast<TConsensusView*>(ActiveView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(e2e::Utf8(view->CommentsPane()->CommentsText()),
            "Select a single candidate or criterion to enter comments.");
  EXPECT_EQ(e2e::Utf8(PaneText(u"message")), "Select a single candidate or criterion to enter comments.");
  EXPECT_EQ(PaneText(u"name"), u"");
  Screenshot("two-selected");
}

}  // namespace

namespace {

// A voter ticks a multi-vote's boxes by Space, as by the mouse: the ballot opens with the keys
// in its first box, two boxes ticked of three are refused once (Return on the message's OK
// closes it, and the key does not press Cast ballot again), the third ticked casts it.
TEST_F(BallotView, AMultiVoteIsVotedByKeysAloneAndARefusalsOkClosesItsMessage) {
  Start();
  TConsensusView& view = OpenMultiVoteBallot(3);
  ClickPageElement(Page(), u"Ben Ode");
  Wait(100);
  CMatrixQuestion* matrix = view.PaneBallot()->GetMatrixQuestion();
  CRespondent* ben = view.PaneBallot()->GetRespondents()->GetAt(1);
  ASSERT_EQ(std::u16string(ben->GetName()), u"Ben Ode");
  EXPECT_EQ(ActiveId(), u"check_" + BallotGuidText(matrix->GetItems()->GetAt(0)->GetPersistID()))
      << "the ballot opened with the keys elsewhere";
  for (WORD key : {vcl::VK_SPACE, vcl::VK_TAB, vcl::VK_SPACE, vcl::VK_TAB, vcl::VK_TAB}) PressKey(key);
  ASSERT_EQ(ActiveId(), u"button_finished");
  std::vector<std::u16string> shown;
  vcltest::ExpectModal(u"TMessageForm", [&](vcl::TCustomForm& form) {
    shown.push_back(vcltest::Find<vcl::TLabel>(form, u"Message").Caption());
    PressKey(vcl::VK_RETURN);
    if (form.ModalResult() == vcl::mrNone) {
      ADD_FAILURE() << "Return on OK left the message open";
      form.SetModalResult(vcl::mrOk);
    }
  });
  PressKey(vcl::VK_RETURN);
  Wait(100);
  ASSERT_EQ(shown, std::vector<std::u16string>{u"Please choose 3 candidate(s)."});
  EXPECT_FALSE(ben->GetFinished());
  PressKey(vcl::VK_TAB, vcl::ssShift);
  PressKey(vcl::VK_SPACE);
  PressKey(vcl::VK_TAB);
  PressKey(vcl::VK_RETURN);
  Wait(100);
  EXPECT_EQ(shown.size(), 1u) << "the third box did not count: " << e2e::Utf8(shown.back());
  EXPECT_TRUE(ben->GetFinished()) << "the ballot ticked by keys was not cast";
}

}  // namespace
