// The command states of the brainstorm view by selection, and the router's actions that
// follow them.

#include <gtest/gtest.h>

#include <string>

#include "groundwork/NumberUtil.h"
#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Timers.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Checks which commands the brainstorm view offers for a given selection, and how the actions
// registered with the command router take over those answers. SetUp builds one small idea map, and
// Select() replaces the chart's selection by a numbered case. CommandFacts() is then read
// directly, or OnUpdateCommands() is called to pass the states on to the actions and the selection
// timer. Selecting comes first each time, since both calls work from the selection of that moment.
struct TStateCase {
  const char* what;
  int selection;  // 0 none, 1 the central question, 2 the title, 3 an affinity, 4 an idea, 5 two affinities
  bool canCut, canCopy, canDelete, canInsertIdea, canUnassign, canSwitchSides;
};

}  // namespace

class BrainstormCommandsTest : public BrainstormViewTest {
 protected:
  // The kind and the layout are stored before the view is made, and the ideas are linked to their
  // parents before the central question is added: that one AddIdeaNode call gives the whole tree
  // its nodes. The title comes last and leaves an entry to undo, which the router test relies on.
  void SetUp() override {
    BrainstormViewTest::SetUp();
    brainstorm.SetType(btIdeaMap);
    brainstorm.SetName(u"Causes");
    brainstorm.GetPropertyMap()->SetValue(u"\\Layout\\Type", u"0");
    view = MakeBrainstormView();
    cq = Idea(u"Why?", nullptr, CIdea::itCentralQuestion);
    first = Idea(u"People", cq, CIdea::itAffinity);
    second = Idea(u"Methods", cq, CIdea::itAffinity);
    idea = Idea(u"Training", first);
    view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
    view->NewTitle();
  }
  // Needs the nodes to exist, as FindIdeaNode looks them up in the current view. It works on the
  // member view, so a test that assigns a new view selects in that one. Case 0 merely clears the
  // selection.
  void Select(int which) {
    TFlowItems& selection = view->Flow()->Selection();
    selection.Clear();
    const auto add = [&](const CIdea* i) { selection.Add(view->FindIdeaNode(i)); };
    switch (which) {
      case 1: add(cq); break;
      case 2: selection.Add(view->TitleNode()); break;
      case 3: add(first); break;
      case 4: add(idea); break;
      case 5: add(first), add(second); break;
      default: break;
    }
  }
  TBrainstormView* view = nullptr;
  CIdea *cq, *first, *second, *idea;
};

// Copy stays available with nothing selected, while the title can be deleted but neither cut nor
// copied. Inserting an idea needs exactly one affinity or idea: the central question and a pair of
// affinities both refuse it.
TEST_F(BrainstormCommandsTest, StatesFollowTheSelection) {
  // clang-format off
  const TStateCase cases[] = {
      {"nothing",              0, false, true,  false, false, false, false},
      {"the central question", 1, false, true,  false, false, false, false},
      {"the title",            2, false, false, true,  false, false, false},
      {"an affinity",          3, true,  true,  true,  true,  true,  true},
      {"an idea",              4, true,  true,  true,  true,  true,  true},
      {"two affinities",       5, true,  true,  true,  false, true,  true},
  };
  // clang-format on
  for (const TStateCase& c : cases) {
    Select(c.selection);
    const TBrainstormCommandFacts facts = view->CommandFacts();
    EXPECT_EQ(facts.canCut, c.canCut) << c.what;
    EXPECT_EQ(facts.canCopy, c.canCopy) << c.what;
    EXPECT_EQ(facts.canDelete, c.canDelete) << c.what;
    EXPECT_EQ(facts.canInsertIdea, c.canInsertIdea) << c.what;
    EXPECT_EQ(facts.canUnassign, c.canUnassign) << c.what;
    EXPECT_EQ(facts.canSwitchSides, c.canSwitchSides) << c.what;
  }
}

TEST_F(BrainstormCommandsTest, SwitchSidesOnATreeNeedsAffinitiesAndACentredDirection) {
  const std::pair<int, bool> cases[] = {{0, false}, {2, true}};
  for (const auto& [direction, expected] : cases) {
    // Type "1" is the tree layout; SetUp chose "0", the fishbone, where a single idea is enough to
    // switch sides.
    brainstorm.GetPropertyMap()->SetValue(u"\\Layout\\Type", u"1");
    brainstorm.GetPropertyMap()->SetValue(u"\\Layout\\Direction", groundwork::BaseIntToStr(direction, 10).c_str());
    // A second view is made after the keys are set, and it needs the tree added again, because
    // Select() looks for the nodes in this view.
    view = MakeBrainstormView();
    view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
    Select(5);
    EXPECT_EQ(view->CommandFacts().canSwitchSides, expected) << direction;
    // Refused for both directions, so direction 2 alone does not enable the command; the selection
    // must hold affinities.
    Select(4);
    EXPECT_FALSE(view->CommandFacts().canSwitchSides) << "an idea is no affinity";
  }
}

TEST_F(BrainstormCommandsTest, LevelFactsSeeCollapsedAndHiddenBranches) {
  // People is collapsed, which hides Training, the only idea on the second level. Methods has
  // nothing to expand, so it does not count as expanded, and the affinity level ends up collapsed
  // but not expanded.
  view->CollapseNode(view->FindIdeaNode(first));
  const TBrainstormCommandFacts facts = view->CommandFacts();
  EXPECT_TRUE(facts.collapsed[ilAffinities]);
  EXPECT_FALSE(facts.expanded[ilAffinities]) << "Methods has no sub-ideas";
  EXPECT_FALSE(facts.visible[ilLevel2]);
  EXPECT_TRUE(facts.hasCentralQuestion);
  EXPECT_TRUE(facts.titleSet);
}

TEST_F(BrainstormCommandsTest, TheRoutersActionsFollowTheStates) {
  auto* list = New<TActionList>(main);
  // Registers an action under a command id, which is how OnUpdateCommands finds it. The list is
  // the action's owner, so there is no separate delete.
  auto make = [&](int id) {
    auto* action = new TAction(list);
    action->SetActionList(list);
    CEventHandler::Instance().AddItem(id, action, 0);
    return action;
  };
  TAction* undo = make(cmd::kUndo);
  TAction* copy = make(cmd::kCopy);
  TAction* del = make(cmd::kDelete);
  TAction* insert = make(cmd::kInsertIdea);
  TAction* saveAs = make(cmd::kSaveToolAs);
  TAction* saveAsTemplate = make(cmd::kSaveAsTemplate);
  TAction* newKinds = make(cmd::kNew);
  // Switched off beforehand, so that finding it enabled later proves the update did it.
  newKinds->SetEnabled(false);
  Select(0);
  // With nothing selected the copy command stands for the whole map and says so in its caption;
  // the save captions name the tool's kind.
  view->OnUpdateCommands();
  EXPECT_EQ(insert->Caption(), u"Insert Idea");
  EXPECT_EQ(saveAs->Caption(), u"Save Idea Map &As...");
  EXPECT_EQ(saveAsTemplate->Caption(), u"Save Idea Map As &Template...");
  EXPECT_TRUE(saveAs->Enabled());
  EXPECT_TRUE(newKinds->Enabled()) << "New is offered for any selection";
  EXPECT_TRUE(undo->Enabled()) << "the title was recorded";
  EXPECT_FALSE(del->Enabled());
  EXPECT_FALSE(insert->Enabled());
  EXPECT_EQ(copy->Caption(), u"&Copy Idea Map");
  Select(4);
  // The update is run again for the new selection: with an idea selected, delete and insert become
  // available and the copy caption loses the map's name.
  view->OnUpdateCommands();
  EXPECT_TRUE(del->Enabled());
  EXPECT_TRUE(insert->Enabled());
  EXPECT_EQ(copy->Caption(), u"&Copy");
}

TEST_F(BrainstormCommandsTest, TheSelectionTimerStartsOncePerChangeOfTheSelectionsSize) {
  struct Step {
    const char* what;
    int selection;
    bool starts;
  };
  // The sizes run 1, 1, 2, 0. The second step selects a different item but keeps the size at 1, so
  // it must not start the timer.
  const Step steps[] = {
      {"one idea", 3, true},
      {"another idea: the same size", 4, false},
      {"two affinities", 5, true},
      {"nothing", 0, true},
  };
  for (const Step& s : steps) {
    Select(s.selection);
    // Stopped after selecting and before the update, so an enabled timer afterwards can only have
    // been started by this update and not by an earlier step.
    view->tSelectionUpdateTimer->SetEnabled(false);
    view->OnUpdateCommands();
    EXPECT_EQ(view->tSelectionUpdateTimer->Enabled(), s.starts) << s.what;
  }
}
