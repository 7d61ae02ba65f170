// The Comments/Priority pane on its page in the headless browser: the debounced selection,
// the message while no single idea is selected, edits as undo steps, and an idea deleted
// while it is the pane's.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lv/brainstormview/BrainstormPropertiesTaskPane.h"
#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/vcl/Timers.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace {

// Puts a central question with two affinity ideas on a view and loads the view's properties pane
// as a page in the headless browser. A test changes the selection or calls the pane directly, then
// reads the page back with Eval. Time passes through Wait on the test kit's clock, so the pane's
// delay can be stepped over exactly.
class BrainstormPropertiesTaskPaneTest : public BrainstormViewTest {
 protected:
  void SetUp() override {
    BrainstormViewTest::SetUp();
    view = MakeBrainstormView();
    cq = Idea(u"Effect", nullptr, CIdea::itCentralQuestion);
    people = Idea(u"People", cq, CIdea::itAffinity);
    methods = Idea(u"Methods", cq, CIdea::itAffinity);
    view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
    pane = view->PropertiesPane();
    // The page must be loaded before the script below can wrap its setData, and whatever the
    // loading itself sends is not counted.
    panetest::ShowPage(*browser, *pane, *pane);
    // Counts the page's fills.
    Eval(u"var fills = 0, shown = setData; setData = function (a, b, c) { fills++; shown(a, b, c); }; ''");
  }
  void TearDown() override {
    // The page was opened on the pane, so the browser goes before the base fixture tears down; as
    // a plain member it would live until the fixture's destructor.
    browser.reset();
    BrainstormViewTest::TearDown();
  }
  std::string Eval(const std::u16string& expression) { return panetest::Eval(*browser, expression); }
  void Select(const CIdea* idea) {
    view->Flow()->Selection().Clear();
    if (idea) view->Flow()->Selection().Add(view->FindIdeaNode(idea));
  }
  void Wait(std::uint32_t ms) { vcltest::Clock().Advance(ms); }
  TBrainstormView* view = nullptr;
  CBrainstormPropertiesTaskPane* pane = nullptr;
  CIdea *cq, *people, *methods;
  std::unique_ptr<html::browser::HtmlBrowser> browser = std::make_unique<html::browser::HtmlBrowser>();
};

TEST_F(BrainstormPropertiesTaskPaneTest, QuickSelectionChangesUpdateThePaneOnceAfterTheLast) {
  Select(people);
  Wait(200);
  Select(methods);
  // By now 400 ms have passed since "People" was selected but only 200 since "Methods"; a 250 ms
  // timer that did not restart would have fired already.
  Wait(200);
  EXPECT_EQ(Eval(u"String(fills)"), "0") << "the timer restarts on every change";
  // Makes it 260 ms since the last change, just past the delay.
  Wait(60);
  EXPECT_EQ(pane->CurrentIdea(), methods);
  EXPECT_EQ(Eval(u"String(fills)"), "1");
  EXPECT_EQ(Eval(u"String(byId('comments').disabled)"), "false");
  view->DoUpdatePropertiesTaskPane();
  EXPECT_EQ(Eval(u"String(fills)"), "1") << "the current idea again sends nothing";
}

TEST_F(BrainstormPropertiesTaskPaneTest, NoSingleIdeaDisablesThePageWithTheMessage) {
  view->NewTitle();
  // The title is a selected node that is no idea; the null stands for an empty selection.
  for (TFlowNode* selected : {static_cast<TFlowNode*>(view->TitleNode()), static_cast<TFlowNode*>(nullptr)}) {
    // Gives the pane an idea again in each round, so the null checked below comes from this
    // round's update.
    pane->SetIdea(people, u"");
    view->Flow()->Selection().Clear();
    if (selected) view->Flow()->Selection().Add(selected);
    view->DoUpdatePropertiesTaskPane();
    EXPECT_EQ(pane->CurrentIdea(), nullptr);
    EXPECT_EQ(Eval(u"String(byId('comments').disabled)"), "true");
    EXPECT_EQ(Eval(u"byId('errormessage').innerText"), "Select a single shape to enter comments or priority.");
  }
}

TEST_F(BrainstormPropertiesTaskPaneTest, PageEditsAreUndoStepsThatRefreshTheMarkers) {
  people->SetComments(u"<img src=x onerror=alert(1)>");
  pane->SetIdea(people, u"");
  EXPECT_EQ(Eval(u"byId('comments').value"), "<img src=x onerror=alert(1)>") << "comments are the field's value";
  // Setting a field's value from script raises no change event, so the page's handler is called by
  // hand.
  Eval(u"byId('priority').value = '2'; priorityChanged(); ''");
  EXPECT_EQ(people->GetPriority(), 2);
  EXPECT_EQ(view->FindIdeaNode(people)->GetMarkerIndex(0), 5);
  Eval(u"byId('comments').value = 'Rota'; commentsChanged(); ''");
  EXPECT_EQ(std::u16string(people->GetComments()), u"Rota");
  // Takes back the comments alone; the priority was an earlier step and stays 2.
  view->OnEditUndo();
  EXPECT_EQ(std::u16string(brainstorm.GetIdea(u"People")->GetComments()), u"<img src=x onerror=alert(1)>");
  EXPECT_EQ(brainstorm.GetIdea(u"People")->GetPriority(), 2);
}

// The idea goes within the 250 ms the pane still holds it: the pane lets go at once.
TEST_F(BrainstormPropertiesTaskPaneTest, AnIdeaDeletedWhileItIsThePanesIsNeverReadAgain) {
  Select(people);
  Wait(260);
  ASSERT_EQ(pane->CurrentIdea(), people);
  // The diagram's nodes go first, then the parent's entry, then the brainstorm's own; the parent
  // is read through the idea, so that has to come before the last removal.
  view->RemoveIdeaNodes(people, ESubIdeas::kRemove);
  people->GetParent()->GetSubIdeas()->Remove(people);
  brainstorm.GetIdeas()->Remove(people);
  // The clock has not moved since the removal, so no timer can have cleared the idea.
  EXPECT_EQ(pane->CurrentIdea(), nullptr);
  EXPECT_EQ(pane->Message(), u"Select a single shape to enter comments or priority.");
  panetest::ShowPage(*browser, *pane, *pane);  // a reload reads no idea
  EXPECT_EQ(Eval(u"String(byId('comments').disabled)"), "true");
  pane->setComments(u"late edit");  // ignored
  pane->setPriority(3);
}

}  // namespace
