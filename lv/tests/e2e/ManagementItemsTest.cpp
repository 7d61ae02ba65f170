// The project's choice of Management items (Tools > Options > Display): what the user
// switches off leaves the tree and the Go To menu, is offered for saving, and stays off when
// the project is opened again.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/model/RuntimeManager.h"
#include "lv/dialogs/OptionsDialog.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/CustomizeTreePanel.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"

namespace managementitemstest {

constexpr int kTeamRow = 7;   // the Team Members item of the options' Management tree
constexpr int kTasksRow = 8;  // the Tasks item

class ManagementItems : public e2e::E2eTest {
 protected:
  // Tools > Options with `script` run on the dialog's Management tree; OK or Cancel.
  void InOptions(const std::function<void(TCustomizeProjectManagerTreePanel&)>& script, vcl::TModalResult close) {
    vcltest::ExpectModal(u"TOptionsDialog", [&](vcl::TCustomForm& form) {
      auto& dialog = static_cast<TOptionsDialog&>(form);
      dialog.pcPages->SetActivePage(dialog.tsDisplay);
      vcltest::SaveScreenshot(form, "e2e-ManagementItems-options.png");
      script(*dialog.pnlCustomizeProjectManager);
      if (close == vcl::mrOk)
        vcltest::Click(*dialog.btnOk);
      else
        form.SetModalResult(close);
    });
    ClickMenu(u"Tools", u"Options...");
  }
  static bool Ticked(TCustomizeProjectManagerTreePanel& panel, int row) {
    return TCustomizeProjectManagerTreePanel::StateOf(*panel.ItemNode(row)) == csChecked;
  }
  bool GoToShown(const char16_t* action) {
    auto* item = dynamic_cast<vcl::TAction*>(Main().FindComponent(action));
    return item && item->Visible();
  }
};

TEST_F(ManagementItems, AnItemSwitchedOffStaysOffAfterReopeningAndIsOfferedForSaving) {
  Start();
  ASSERT_NO_THROW(TreeNode(u"Team Members"));
  bool teamTicked = false;
  InOptions(
      [&](TCustomizeProjectManagerTreePanel& panel) {
        teamTicked = Ticked(panel, kTeamRow);
        vcltest::ClickNode(*panel.tvProjectManager, *panel.ItemNode(kTeamRow));
        vcltest::PressKey(vcl::VK_SPACE);
      },
      vcl::mrOk);
  EXPECT_TRUE(teamTicked) << "the options show the item the tree shows";
  Screenshot("team-switched-off");
  EXPECT_ANY_THROW(TreeNode(u"Team Members"));
  EXPECT_NO_THROW(TreeNode(u"Tasks"));
  EXPECT_FALSE(GoToShown(u"actViewGoToTeam"));
  EXPECT_TRUE(GoToShown(u"actViewGoToTasks"));
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty()) << "the choice is a change of the project";

  bool asked = false;
  vcltest::ExpectModal(u"TMessageForm", [&](vcl::TCustomForm& form) {
    asked = true;
    form.SetModalResult(vcl::mrYes);
  });
  EXPECT_TRUE(Exit());
  EXPECT_TRUE(asked) << "Exit offers the change for saving";
  Stop();
  Start();
  Screenshot("reopened");
  EXPECT_ANY_THROW(TreeNode(u"Team Members")) << "the item stays off";
  EXPECT_NO_THROW(TreeNode(u"Tasks"));
  EXPECT_FALSE(GoToShown(u"actViewGoToTeam"));
  bool teamAfter = true, tasksAfter = false;
  InOptions(
      [&](TCustomizeProjectManagerTreePanel& panel) {
        teamAfter = Ticked(panel, kTeamRow);
        tasksAfter = Ticked(panel, kTasksRow);
      },
      vcl::mrCancel);
  EXPECT_FALSE(teamAfter);
  EXPECT_TRUE(tasksAfter);
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty()) << "opening the project changed nothing";
  EXPECT_TRUE(Exit());
}

}  // namespace managementitemstest
