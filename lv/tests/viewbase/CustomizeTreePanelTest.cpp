// The project tree's customisation panel: the tree built from a record, the check boxes
// toggled by a press on the box column or by the space key, the twin "Financial Data"
// items, and the record written back.

#include <gtest/gtest.h>

#include <string>

#include "lv/viewbase/CustomizeTreePanel.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/dialogs/OptionsDialogViewModel.h"

using namespace vcl;
using presenters::ProjectManagerState;

namespace {

// Loads records of flags into the customisation panel's tree, presses and keys its check boxes,
// and compares the boxes and the saved record with expected values. These constants are row
// positions in the full tree: Project on top, the tabs at 1 to 4, Management at 5 and its items at
// 6 to 13. LoadState ties the panel to the caller's record and SaveState later writes there, so
// the record has to live until then. Rows 3 and 9 show one and the same flag, so a toggle of
// either changes both.
constexpr int kProject = 0, kFinancialTab = 3, kManagement = 5, kTeam = 7, kFinancial = 9, kCustom = 13;

ProjectManagerState AllShown() {
  ProjectManagerState state;
  for (bool ProjectManagerState::*flag :
       {&ProjectManagerState::ProjectToday, &ProjectManagerState::Team, &ProjectManagerState::Tasks,
        &ProjectManagerState::Financial, &ProjectManagerState::ProcessMap, &ProjectManagerState::YMetrics,
        &ProjectManagerState::RelatedDocs, &ProjectManagerState::Custom, &ProjectManagerState::ProjectData,
        &ProjectManagerState::ProjectSummary, &ProjectManagerState::CapabilityMetrics})
    state.*flag = true;
  return state;
}

// Eleven flags serve twelve check boxes, because the two Financial rows share one. A flag added to
// the record has to be listed here and in AllShown, or the round trip passes without checking it.
bool Same(const ProjectManagerState& a, const ProjectManagerState& b) {
  return a.ProjectToday == b.ProjectToday && a.Team == b.Team && a.Tasks == b.Tasks && a.Financial == b.Financial &&
         a.ProcessMap == b.ProcessMap && a.YMetrics == b.YMetrics && a.RelatedDocs == b.RelatedDocs &&
         a.Custom == b.Custom && a.ProjectData == b.ProjectData && a.ProjectSummary == b.ProjectSummary &&
         a.CapabilityMetrics == b.CapabilityMetrics;
}

class CustomizeTreePanel : public vcltest::VclTest {
 protected:
  void SetUp() override {
    form = new TForm(Application);
    form->SetBounds(0, 0, 340, 340);
    panel = new TCustomizeProjectManagerTreePanel(form);
    panel->SetParent(form);
    form->Show();
  }
  ECheckState State(int row) const { return TCustomizeProjectManagerTreePanel::StateOf(*panel->ItemNode(row)); }
  TTreeView& Tree() const { return *panel->tvProjectManager; }
  // A click on the row at `x` units from the tree's left edge.
  void ClickRow(int row, int x) {
    // Only the row's top and height are used; x ignores the node's indentation, so 6 hits the box
    // column on Project at level 0 and on Team at level 2 alike.
    const TRect rect = panel->ItemNode(row)->DisplayRect(false);
    vcltest::PhysicalClick(Tree(), TPoint{x, rect.Top + rect.Height() / 2});
  }

  TForm* form = nullptr;
  TCustomizeProjectManagerTreePanel* panel = nullptr;
};

TEST_F(CustomizeTreePanel, TheTreeShowsTheTabsAndManagementItemsWithTheRecordsFlags) {
  ProjectManagerState state;
  state.Team = true;
  state.Financial = true;
  panel->LoadState(state);

  ASSERT_EQ(Tree().Items().Count(), TCustomizeProjectManagerTreePanel::kItemCount);
  const std::u16string captions[] = {u"Project",
                                     u"Project Data Tab",
                                     u"Project Summary Data Tab",
                                     u"Financial Data Tab",
                                     u"Capability Metrics Tab",
                                     u"Management",
                                     u"Project Today",
                                     u"Team Members",
                                     u"Tasks",
                                     u"Financial Data",
                                     u"Process Map Data",
                                     u"Y Metrics",
                                     u"Related Documents",
                                     u"Custom Categories"};
  const int pictures[] = {0, 0, 12, 8, 13, 1, 2, 3, 4, 8, 5, 6, 7, 9};
  for (int row = 0; row < TCustomizeProjectManagerTreePanel::kItemCount; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(panel->ItemNode(row)->Text(), captions[row]);
    EXPECT_EQ(panel->ItemNode(row)->ImageIndex(), pictures[row]);
    EXPECT_EQ(panel->ItemNode(row)->Level(), row == kProject ? 0 : row > kManagement ? 2 : 1);
    // Two flags set, three rows checked: Financial lights both the tab at row 3 and the item at
    // row 9.
    const bool shown = row == kTeam || row == kFinancial || row == kFinancialTab;
    EXPECT_EQ(State(row), row == kProject || row == kManagement ? csNoCheckBox : shown ? csChecked : csUnchecked);
  }
  EXPECT_TRUE(panel->ItemNode(kProject)->Expanded());
  EXPECT_TRUE(panel->ItemNode(kManagement)->Expanded());
}

TEST_F(CustomizeTreePanel, ARecordWithEveryFlagSetComesBackTheSame) {
  ProjectManagerState state = AllShown();
  panel->LoadState(state);
  for (int row = 0; row < TCustomizeProjectManagerTreePanel::kItemCount; ++row) {
    if (row != kProject && row != kManagement) {
      EXPECT_EQ(State(row), csChecked) << row;
    }
  }
  // Clearing the record after the load makes the check boxes the sole source of the flags;
  // otherwise a SaveState that wrote nothing would pass.
  state = ProjectManagerState();
  panel->SaveState();  // into the record it was given
  EXPECT_TRUE(Same(state, AllShown()));
}

TEST_F(CustomizeTreePanel, APressOnTheBoxColumnTogglesTheItemAndOnlyThere) {
  struct Case {
    const char* what;
    int row, x;
    ECheckState team, financial, financialTab, custom;
  };
  // An x of 6 lies inside the box column, 16 still counts as its edge and 40 is on the text, where
  // a press leaves the box alone. The two Financial rows expect the same results, since either one
  // switches both.
  const Case cases[] = {
      {"on Team's box", kTeam, 6, csUnchecked, csChecked, csChecked, csChecked},
      {"on the edge of the box column", kCustom, 16, csChecked, csChecked, csChecked, csUnchecked},
      {"on Team's text", kTeam, 40, csChecked, csChecked, csChecked, csChecked},
      {"on the Management item's Financial Data", kFinancial, 6, csChecked, csUnchecked, csUnchecked, csChecked},
      {"on the Financial Data tab", kFinancialTab, 6, csChecked, csUnchecked, csUnchecked, csChecked},
      {"on Project", kProject, 6, csChecked, csChecked, csChecked, csChecked},
      {"on Management", kManagement, 6, csChecked, csChecked, csChecked, csChecked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProjectManagerState state = AllShown();
    // Reloading sets every box back to checked, so toggles of earlier cases do not carry over.
    panel->LoadState(state);
    ClickRow(c.row, c.x);
    EXPECT_EQ(State(kTeam), c.team);
    EXPECT_EQ(State(kFinancial), c.financial);
    EXPECT_EQ(State(kFinancialTab), c.financialTab);
    EXPECT_EQ(State(kCustom), c.custom);
    EXPECT_EQ(State(kProject), csNoCheckBox);
    EXPECT_EQ(State(kManagement), csNoCheckBox);
    panel->SaveState();
    EXPECT_EQ(state.Team, c.team == csChecked);
    EXPECT_EQ(state.Financial, c.financial == csChecked);
    EXPECT_EQ(state.Custom, c.custom == csChecked);
  }
}

TEST_F(CustomizeTreePanel, SpaceTogglesTheSelectedItemAndNothingCollapses) {
  ProjectManagerState state;
  panel->LoadState(state);
  form->SetActiveControl(&Tree());
  vcltest::ClickNode(Tree(), *panel->ItemNode(kFinancial));
  vcltest::PhysicalKey(Tree(), VK_SPACE);
  // The box started unchecked, so one space leaves it checked only if the selecting click did not
  // toggle it as well.
  EXPECT_EQ(State(kFinancial), csChecked);
  EXPECT_EQ(State(kFinancialTab), csChecked);
  vcltest::ClickNode(Tree(), *panel->ItemNode(kManagement));
  vcltest::PhysicalKey(Tree(), VK_SPACE);
  EXPECT_EQ(State(kManagement), csNoCheckBox);
  panel->SaveState();
  EXPECT_TRUE(state.Financial);
  EXPECT_FALSE(state.Team);

  for (int row : {kProject, kManagement}) {
    panel->ItemNode(row)->SetExpanded(false);
    // The key goes to the selected node. On the first pass that is still Management from the click
    // above, so Project is tried there by SetExpanded alone.
    vcltest::PhysicalKey(Tree(), VK_LEFT);
    EXPECT_TRUE(panel->ItemNode(row)->Expanded()) << row;
  }
  Tree().FullCollapse();
  EXPECT_EQ(Tree().Items().Count(), TCustomizeProjectManagerTreePanel::kItemCount);
  // The count includes nodes under a collapsed parent, so it cannot show a collapse; Management is
  // visible only while Project stays expanded.
  EXPECT_TRUE(panel->ItemNode(kManagement)->IsVisible());
}

TEST_F(CustomizeTreePanel, ThePanelIsDrawnWithItsBoxes) {
  ProjectManagerState state = AllShown();
  // One cleared flag puts both an empty and a ticked box into the picture, whose content is not
  // compared.
  state.Team = false;
  panel->LoadState(state);
  EXPECT_FALSE(vcltest::SaveScreenshot(*form, "customize_tree_panel.png").empty());
}

}  // namespace
