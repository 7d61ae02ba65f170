// The "Customize Project Today" dialog over the real settings store and a blank project:
// the defaults of a fresh profile, stored values read back and written on OK only, the
// enabling rules, the custom financial fields and the section pages of both editions.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lv/startpage/CustomizeHomepageDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/dialogs/CustomizeHomepageDialogViewModel.h"
#include "servicehub/RegistryService.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Sets the real dialog against the settings store, with control states on one side and the values
// under General\StartPage on the other. A test puts what it needs in the store or the project,
// calls Open to build and set up the dialog, changes controls, then ends it with PressOk or
// Cancel. The Stored readers go straight to the store, so they see what was written and not what
// the dialog still holds. One dialog is kept at a time, and the desktop view model serves each
// test that names no other.
class CustomizeHomepageDialogTest : public lvtest::DataDialogTest {
 protected:
  // The dialog goes before the base fixture is torn down; left to the member's own destructor it
  // would outlive that step.
  void TearDown() override {
    dialog.reset();
    lvtest::DataDialogTest::TearDown();
  }
  IRegistryService& Settings() { return *servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid); }
  // The new dialog is built before the assignment destroys the previous one, so a reference from
  // an earlier Open dangles once this returns.
  TCustomizeHomepageDialog& Open(presenters::ICustomizeHomepageDialogViewModel* viewModel) {
    dialog = std::make_unique<TCustomizeHomepageDialog>(Application);
    dialog->Setup(GetServiceBroker(), viewModel);
    return *dialog;
  }
  TCustomizeHomepageDialog& Open() { return Open(&desktop); }
  // Presses OK as the user does: the dialog writes and closes with OK.
  void PressOk() {
    // Show, unlike ShowModal, returns at once, so the click can be made from here and ModalResult
    // read right after it.
    dialog->Show();
    Click(*dialog->btnOk);
    EXPECT_EQ(dialog->ModalResult(), mrOk);
  }
  // A missing item reads as false, just like a stored false; a test that must tell them apart asks
  // ItemExists.
  bool StoredBool(const char16_t* section, const char16_t* item) {
    return Settings().GetBool((std::u16string(u"General\\StartPage\\") + section).c_str(), item, false);
  }
  // A null section means the StartPage key itself. The fallback -99 stands for "not stored" and
  // can't be confused with -1, which the dialog does write for a list without a selection.
  double StoredNumber(const char16_t* section, const char16_t* item) {
    const std::u16string key = section ? std::u16string(u"General\\StartPage\\") + section : u"General\\StartPage";
    return Settings().GetNumeric(key.c_str(), item, -99);
  }

  presenters::CTraditionalCustomizeHomepageDialogViewModel desktop;
  std::unique_ptr<TCustomizeHomepageDialog> dialog;
};

TEST_F(CustomizeHomepageDialogTest, AFreshProfileShowsTheDialogsOwnDefaultsAndOkStoresThem) {
  TCustomizeHomepageDialog& d = Open();
  struct Box {
    const char* name;
    bool checked;
  };
  // Controls are found by component name, so renaming one in the form breaks its row here. The two
  // radio buttons of a pair carry opposite values.
  const Box boxes[] = {
      {"xbStartup", true},
      {"xbDisplayWelcome", true},
      {"xbDisplayStatus", true},
      {"rbMyTools", false},
      {"rbAllTools", true},
      {"xbCompletedTools", false},
      {"xbUncompletedTools", false},
      {"xbNoToolDueDate", true},
      {"rbPlannedDatesTools", true},
      {"rbActualDatesTools", false},
      {"xbDisplayFinancial", true},
      {"xbEstimatedHardSavings", true},
      {"xbEstimatedSoftSavings", true},
      {"xbEstimatedImpCosts", true},
      {"xbEstimatedCashFlow", false},
      {"xbFinalHardSavings", true},
      {"xbFinalSoftSavings", true},
      {"xbFinalImpCosts", true},
      {"xbFinalCashFlow", false},
      {"xbDisplayTasks", true},
      {"rbMyTasks", false},
      {"rbAllTasks", true},
      {"xbCompletedTasks", false},
      {"xbUncompletedTasks", false},
      {"xbNoTasksDueDate", true},
      {"rbPlannedDatesTasks", true},
      {"rbActualDatesTasks", false},
      {"xbDisplayVariables", true},
      {"xbDisplayConsensus", true},
  };
  for (const Box& b : boxes) {
    const std::u16string name = platform::FromUtf8(b.name);
    TComponent* control = d.FindComponent(name);
    ASSERT_NE(control, nullptr) << b.name;
    // The pointer cast yields null for a control that is no check box; the reference cast then
    // throws if it is no radio button either.
    const bool checked = dynamic_cast<TCheckBox*>(control) ? static_cast<TCheckBox*>(control)->Checked()
                                                           : dynamic_cast<TRadioButton&>(*control).Checked();
    EXPECT_EQ(checked, b.checked) << b.name;
  }
  EXPECT_EQ(d.cbStyle->Text(), u"One Column");
  EXPECT_EQ(d.cbWeeksForTools->Text(), u"1 week");
  EXPECT_EQ(d.cbWeeksForTasks->Text(), u"1 week");
  EXPECT_EQ(d.cbSortForTools->Text(), u"Roadmap");

  // The start page takes an unstored "no due date" as false; OK stores the boxes' state.
  EXPECT_FALSE(StoredBool(u"Tools", u"ToolsNoDueDate"));
  PressOk();
  EXPECT_TRUE(StoredBool(u"Tools", u"ToolsNoDueDate"));
  EXPECT_TRUE(StoredBool(u"Tasks", u"TasksNoDueDate"));
  EXPECT_TRUE(StoredBool(u"Financial", u"bFinalImpCosts"));
  EXPECT_FALSE(StoredBool(u"Financial", u"bFinalCashFlow"));
  EXPECT_EQ(StoredNumber(nullptr, u"Style"), 0);
  EXPECT_EQ(StoredNumber(nullptr, u"PageIndex"), 0);
}

TEST_F(CustomizeHomepageDialogTest, StoredValuesAreShownAndAnIndexOutsideTheListStoresMinusOne) {
  IRegistryService& store = Settings();
  // These values differ from the fresh profile's defaults, so a control that ignored the store
  // would show up below.
  store.SetNumeric(u"General\\StartPage", u"Style", 1);
  store.SetBool(u"General\\StartPage\\Tools", u"MyTools", true);
  store.SetBool(u"General\\StartPage\\Tools", u"AllTools", false);
  // One stored flag drives both date radio buttons: false checks the actual dates and clears the
  // planned ones.
  store.SetBool(u"General\\StartPage\\Tools", u"ToolsPlannedDates", false);
  store.SetNumeric(u"General\\StartPage\\Tools", u"SortForToolsIndex", 1);
  store.SetNumeric(u"General\\StartPage\\Tasks", u"WeeksForTasksIndex", 2);
  // Index 7 lies past the end of the list, so the list shows no selection (-1), and OK then
  // replaces the 7 with -1.
  store.SetNumeric(u"General\\StartPage\\Tools", u"WeeksForToolsIndex", 7);
  store.SetBool(u"General\\StartPage\\Ballots", u"ShowBallots", false);
  TCustomizeHomepageDialog& d = Open();
  EXPECT_EQ(d.cbStyle->Text(), u"Two Column");
  EXPECT_TRUE(d.rbMyTools->Checked());
  EXPECT_FALSE(d.rbAllTools->Checked());
  EXPECT_TRUE(d.rbActualDatesTools->Checked());
  EXPECT_FALSE(d.rbPlannedDatesTools->Checked());
  EXPECT_EQ(d.cbSortForTools->Text(), u"Due Date");
  EXPECT_EQ(d.cbWeeksForTasks->Text(), u"Whenever");
  EXPECT_EQ(d.cbWeeksForTools->ItemIndex(), -1);
  EXPECT_FALSE(d.xbDisplayConsensus->Checked());

  d.rbPlannedDatesTools->SetChecked(true);
  PressOk();
  EXPECT_EQ(StoredNumber(u"Tools", u"WeeksForToolsIndex"), -1);
  EXPECT_TRUE(StoredBool(u"Tools", u"ToolsPlannedDates"));
  EXPECT_TRUE(StoredBool(u"Tools", u"MyTools"));
  EXPECT_EQ(StoredNumber(nullptr, u"Style"), 1);
}

TEST_F(CustomizeHomepageDialogTest, CancelAfterChangesLeavesEveryStoredValue) {
  Settings().SetBool(u"General\\StartPage\\Tasks", u"CompletedTasks", true);
  TCustomizeHomepageDialog& d = Open();
  // The handler has to be set up before ShowModal, which returns only after the dialog has closed.
  ExpectModal(u"CustomizeHomepageDialog", [&](TCustomForm&) {
    d.xbCompletedTasks->SetChecked(false);
    d.cbStyle->SetItemIndex(1);
    Click(*d.btnCancel);
  });
  EXPECT_EQ(d.ShowModal(), mrCancel);
  EXPECT_TRUE(StoredBool(u"Tasks", u"CompletedTasks"));
  EXPECT_EQ(StoredNumber(nullptr, u"Style"), -99) << "never written";
}

TEST_F(CustomizeHomepageDialogTest, IdleGreysWhatItsSwitchTurnsOffButOkKeepsTheValues) {
  Settings().SetBool(u"General\\StartPage\\Tools", u"UncompletedTools", true);
  Settings().SetNumeric(u"General\\StartPage\\Tools", u"WeeksForToolsIndex", 1);
  TCustomizeHomepageDialog& d = Open();
  d.Show();
  // Enabled states are worked out in idle processing, so each round of changes needs a DoIdle
  // before they are checked.
  Application->DoIdle();
  EXPECT_TRUE(d.cbWeeksForTools->Enabled());
  EXPECT_TRUE(d.xbNoToolDueDate->Enabled());
  EXPECT_FALSE(d.cbWeeksForTasks->Enabled()) << "the tasks' window is off by default";

  d.xbUncompletedTools->SetChecked(false);
  d.xbDisplayTasks->SetChecked(false);
  d.xbDisplayFinancial->SetChecked(false);
  Application->DoIdle();
  EXPECT_FALSE(d.cbWeeksForTools->Enabled());
  EXPECT_FALSE(d.xbNoToolDueDate->Enabled());
  // Only the weeks window was switched off, so the choice between my tools and all tools stays
  // open until xbDisplayStatus is cleared below.
  EXPECT_TRUE(d.rbAllTools->Enabled());
  for (TControl* c : std::initializer_list<TControl*>{d.rbMyTasks, d.xbCompletedTasks, d.rbActualDatesTasks,
                                                      d.xbFinalCashFlow, d.xbCustomFinancialData})
    EXPECT_FALSE(c->Enabled()) << platform::ToUtf8(c->Name());
  for (TControl* c : std::initializer_list<TControl*>{d.cbSortForTools, d.xbDisplayWelcome, d.xbDisplayVariables,
                                                      d.xbDisplayConsensus})
    EXPECT_TRUE(c->Enabled()) << platform::ToUtf8(c->Name());

  d.xbDisplayStatus->SetChecked(false);
  Application->DoIdle();
  EXPECT_FALSE(d.rbAllTools->Enabled());
  PressOk();
  // Greyed controls are still written with what they hold: the week index stays 1 and the due date
  // flag is stored as true.
  EXPECT_EQ(StoredNumber(u"Tools", u"WeeksForToolsIndex"), 1);
  EXPECT_TRUE(StoredBool(u"Tools", u"ToolsNoDueDate"));
  EXPECT_FALSE(StoredBool(u"Tools", u"UncompletedTools"));
}

TEST_F(CustomizeHomepageDialogTest, CustomFinancialFieldsAreListedUncheckedAndStoredUnderTheirKeys) {
  // The category and its fields must exist before Open for the dialog to list them.
  CCustomCatalogItem* financial = AddCategory(u"financial", u"Financial");
  AddFields(financial, {{u"_bonus", u"Bonus & Reward"}, {u"_tax", u"Tax"}});
  TCustomizeHomepageDialog& d = Open();
  ASSERT_EQ(d.xbCustomFinancialData->Items().Count(), 2);
  EXPECT_EQ(d.xbCustomFinancialData->Items().Strings(0), u"Bonus & Reward");
  // A row maps to its field's key, and the key, not the caption, names the stored item: checking
  // row 1 stores _tax.
  EXPECT_EQ(d.CustomFinancialKey(1), u"_tax");
  EXPECT_FALSE(d.xbCustomFinancialData->Checked(0));
  d.xbCustomFinancialData->SetChecked(1, true);
  PressOk();
  EXPECT_TRUE(StoredBool(u"Financial", u"_tax"));
  EXPECT_FALSE(StoredBool(u"Financial", u"_bonus"));
  // Shows that the unchecked field was really written as false and not just left out.
  EXPECT_TRUE(Settings().ItemExists(u"General\\StartPage\\Financial", u"_bonus"));

  // This destroys the first dialog, so d must not be used from here on; the check mark can only
  // come from the store.
  TCustomizeHomepageDialog& again = Open();
  EXPECT_TRUE(again.xbCustomFinancialData->Checked(1));
}

TEST_F(CustomizeHomepageDialogTest, EachListPositionShowsThePageItsViewModelNames) {
  struct Case {
    const char* edition;
    presenters::ICustomizeHomepageDialogViewModel* viewModel;
    int position, page;
    bool help;
  };
  presenters::CTessarinCustomizeHomepageDialogViewModel server;
  // For the desktop, position and page agree (2 gives 2), while the server is shifted by one (4
  // gives 5). A position outside the list, 9 or -1, falls back to the edition's first page, 0 or
  // 1.
  const Case cases[] = {
      {"desktop", &desktop, 0, 0, true}, {"desktop", &desktop, 2, 2, true}, {"desktop", &desktop, 5, 5, true},
      {"desktop", &desktop, 9, 0, true}, {"server", &server, 0, 1, false},  {"server", &server, 4, 5, false},
      {"server", &server, -1, 1, false},
  };
  for (const Case& c : cases) {
    TCustomizeHomepageDialog& d = Open(c.viewModel);
    EXPECT_EQ(d.nbkDataComponents->ActivePageIndex(), c.viewModel == &desktop ? 0 : 1) << "the first is selected";
    d.lbDataComponents->SetItemIndex(c.position);
    // In the VCL, setting ItemIndex from code raises no click, so the handler is called directly.
    d.OnDataComponentsClick(d.lbDataComponents);
    EXPECT_EQ(d.nbkDataComponents->ActivePageIndex(), c.page) << c.edition << " at " << c.position;
    EXPECT_EQ(d.btnHelp->Visible(), c.help) << c.edition;
    // Starts as the opposite of the expected value, so the check passes only if CancelHelp sets
    // it.
    bool callHelp = !c.help;
    d.CancelHelp(0, 0, callHelp);
    EXPECT_EQ(callHelp, c.help) << c.edition;
  }
  EXPECT_EQ(dialog->lbDataComponents->Items().Count(), 5) << "the server edition lists no welcome section";
  EXPECT_EQ(dialog->HelpContext(), TCustomizeHomepageDialog::kHelpContext);
}

TEST_F(CustomizeHomepageDialogTest, Screenshot) {
  AddFields(AddCategory(u"financial", u"Financial"), {{u"_bonus", u"Bonus"}});
  TCustomizeHomepageDialog& d = Open();
  d.Show();
  d.lbDataComponents->SetItemIndex(1);
  d.OnDataComponentsClick(d.lbDataComponents);
  // Lets the enabled states settle before the picture is taken.
  Application->DoIdle();
  EXPECT_FALSE(SaveScreenshot(d, "customize_homepage_status.png").empty());
  d.lbDataComponents->SetItemIndex(2);
  d.OnDataComponentsClick(d.lbDataComponents);
  EXPECT_FALSE(SaveScreenshot(d, "customize_homepage_financial.png").empty());
}

}  // namespace
