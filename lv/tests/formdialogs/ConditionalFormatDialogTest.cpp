// The conditional format dialog: the list of conditions and its buttons, the editors of
// one condition (three-state styles, "Do not change" colours, the overwrite option), the
// checks on OK and the formula editor on a condition.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lv/LvStrings.h"
#include "lv/formdialogs/ConditionalFormatDialog.h"
#include "lv/formdialogs/FormulaDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/tests/dialogs/DialogPictures.h"
#include "lv/tests/formdialogs/ModalRun.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace {

using namespace vcl;
using vcltest::Check;
using vcltest::Click;

// Drives the dialog through its real controls. Make builds it for a control named "Total" and
// loads the conditions, Show runs a script while it is modal, and GetCondFormats gives the outcome
// afterwards. Rows and Selected read the list as the user sees it, so the tests can follow a
// condition while it is edited, moved or deleted.
class ConditionalFormatDialogTest : public lvtest::DataDialogTest {
 protected:
  void TearDown() override {
    // The dialog is destroyed while the base fixture's state still exists.
    dialog.reset();
    lvtest::DataDialogTest::TearDown();
  }
  void Make(EOverwriteOption overwrite, const CFormCondFormatProxy& formats = {}) {
    // Without this reset the old dialog would live until the new one had been built, since the
    // assignment frees it last.
    dialog.reset();
    dialog = std::make_unique<TConditionalFormatDialog>(Application, overwrite, u"Total");
    dialog->SetCondFormats(formats);
  }
  // Shows the dialog, runs the script (Cancel unless it set a result); the modal result.
  int Show(const std::function<void(TConditionalFormatDialog&)>& script) {
    return formdialogtest::ShowWithScript<TConditionalFormatDialog>(u"ConditionalFormatDialog", *dialog, script);
  }
  static std::vector<std::u16string> Rows(TConditionalFormatDialog& d) {
    std::vector<std::u16string> rows;
    for (int i = 0; i < d.lvConditions->Items().Count(); ++i)
      rows.push_back(d.lvConditions->Items().Item(i)->Caption());
    return rows;
  }
  // The index of the first selected row, or -1 when none is selected.
  static int Selected(TConditionalFormatDialog& d) {
    for (int i = 0; i < d.lvConditions->Items().Count(); ++i)
      if (d.lvConditions->Items().Item(i)->Selected()) return i;
    return -1;
  }
  // Each style has an apply flag beside its value. The first rule applies bold and a background
  // and leaves the rest unapplied; the second has only its condition, so the two are easy to tell
  // apart after a move.
  static CFormCondFormatProxy TwoRules() {
    CFormCondFormatProxy formats;
    formats.AppendNew(u"Total > 100");
    formats.Get(0)->SetApplyBold(true);
    formats.Get(0)->SetBold(true);
    formats.Get(0)->SetApplyBgColor(true);
    formats.Get(0)->SetBgColor(0xFF0000);  // red in HTML byte order
    formats.AppendNew(u"Total < 0");
    return formats;
  }
  std::unique_ptr<TConditionalFormatDialog> dialog;
};

TEST_F(ConditionalFormatDialogTest, AnEmptyListDisablesTheEditorsAndOkSucceeds) {
  Make(EOverwriteOption::kShown);
  EXPECT_EQ(dialog->HelpContext(), TConditionalFormatDialog::kHelpContext);
  EXPECT_EQ(Show([](TConditionalFormatDialog& d) {
              // With no condition selected there is nothing to edit, so the editors and Delete are
              // disabled and the focus falls on Add.
              for (TControl* editor : std::initializer_list<TControl*>{d.ebCondition, d.btnFormula, d.xbBold,
                                                                       d.bgColor.combo, d.btnDelete, d.xbOverwrite})
                EXPECT_FALSE(editor->Enabled()) << lvtest::Utf8(editor->Name());
              EXPECT_EQ(d.ActiveControl(), d.btnAdd);
              Click(*d.btnOk);
            }),
            mrOk);
  // An empty list is a valid result: OK reports no missing condition and returns no formats.
  EXPECT_EQ(dialog->GetCondFormats().GetSize(), 0);
}

TEST_F(ConditionalFormatDialogTest, ConditionsShowAndStoreTheirFormattingAcrossMoves) {
  Make(EOverwriteOption::kShown, TwoRules());
  EXPECT_EQ(Show([](TConditionalFormatDialog& d) {
              EXPECT_EQ(Rows(d), (std::vector<std::u16string>{u"Total > 100", u"Total < 0"}));
              EXPECT_EQ(Selected(d), 0);
              EXPECT_EQ(d.xbBold->State(), TCheckBoxState::cbChecked);
              // Grayed stands for a style the rule doesn't apply, as opposed to one it switches
              // off.
              EXPECT_EQ(d.xbItalic->State(), TCheckBoxState::cbGrayed);
              // TColor keeps red in the lowest byte, so the stored 0xFF0000 appears as 0x0000FF,
              // and reading it back below must reverse the swap.
              EXPECT_EQ(d.bgColor.combo->SelectedColor(), TColor(0x0000FF)) << "shown in the system's order";
              EXPECT_EQ(d.fontColor.combo->SelectedColor(), clNoColor);
              EXPECT_FALSE(d.btnUp->Enabled());
              // The replacement text can be edited only while the overwrite box is checked.
              EXPECT_FALSE(d.ebOverwriteText->Enabled());
              Click(*d.xbItalic);
              EXPECT_EQ(d.xbItalic->State(), TCheckBoxState::cbUnchecked) << "from grayed a click unchecks";
              Check(*d.xbOverwrite);
              EXPECT_TRUE(d.ebOverwriteText->Enabled());
              d.ebOverwriteText->SetText(u"big");
              // Moving down swaps the two rows and the selection goes with the condition, from 0
              // to 1, so the editors still show the same rule.
              Click(*d.btnDown);
              EXPECT_EQ(Rows(d), (std::vector<std::u16string>{u"Total < 0", u"Total > 100"}));
              EXPECT_EQ(Selected(d), 1);
              EXPECT_EQ(d.xbOverwrite->Checked(), true) << "the edits moved with the condition";
              // The rule returns to the top, so the results below are read from index 0.
              Click(*d.btnUp);
              EXPECT_EQ(Selected(d), 0);
              Click(*d.btnOk);
            }),
            mrOk);
  CFormCondFormatProxy result = dialog->GetCondFormats();
  ASSERT_EQ(result.GetSize(), 2);
  CFormCondFormatCore& first = *result.Get(0);
  EXPECT_EQ(std::u16string(first.GetCondition()), u"Total > 100");
  EXPECT_TRUE(first.GetApplyBold() && first.IsBold());
  // The unchecked italic box is stored as applied but false, which forces italic off. The grayed
  // underline box below is stored as not applied, which leaves the text as it is.
  EXPECT_TRUE(first.GetApplyItalic());
  EXPECT_FALSE(first.IsItalic());
  EXPECT_FALSE(first.GetApplyUnderline()) << "grayed leaves it alone";
  EXPECT_EQ(first.GetBgColor(), 0xFF0000u);
  EXPECT_FALSE(first.GetApplyFontColor()) << "Do not change";
  EXPECT_TRUE(first.GetOverwriteFormulaResult());
  EXPECT_EQ(std::u16string(first.GetOverwriteText()), u"big");
}

TEST_F(ConditionalFormatDialogTest, AddStartsWithTheControlNameAndAnEmptyConditionIsRefused) {
  Make(EOverwriteOption::kHidden);
  Show([](TConditionalFormatDialog& d) {
    EXPECT_FALSE(d.xbOverwrite->Visible());
    Click(*d.btnAdd);
    EXPECT_EQ(d.ebCondition->Text(), u"Total");
    // This leaves the first condition empty on purpose, for the refusal by OK further down.
    d.ebCondition->SetText(u"");
    EXPECT_EQ(Rows(d), std::vector<std::u16string>{u""}) << "the caption follows the typing";
    Click(*d.btnAdd);
    // While it is being edited the empty condition has an empty caption; once the new row is
    // selected it shows the placeholder instead.
    EXPECT_EQ(Rows(d), (std::vector<std::u16string>{u"<Condition>", u"Total"}));
    EXPECT_EQ(Selected(d), 1);
    Click(*d.btnOk);
    EXPECT_EQ(d.ModalResult(), mrNone);
    // OK checks all conditions, not just the selected one: it was clicked on row 1, found row 0
    // empty and selected it, so the balloon belongs to the row on show.
    EXPECT_EQ(Selected(d), 0);
    EXPECT_EQ(Balloons(), std::vector<std::u16string>{LoadLvString(IDS_COND_ENTER_CONDITION)});
    // The list of balloons is compared as a whole, so the first message has to go before the next
    // attempt.
    CloseBalloons();
    // The open parenthesis passes the check for an empty condition and is caught by the syntax
    // check.
    d.ebCondition->SetText(u"Total > (1");
    Click(*d.btnOk);
    EXPECT_EQ(d.ModalResult(), mrNone);
    EXPECT_EQ(Balloons(), std::vector<std::u16string>{u"Formula contains a syntax error."});
  });
}

TEST_F(ConditionalFormatDialogTest, DeleteSelectsTheRowAboveOrTheNewFirst) {
  // Deleting row 0 leaves the other rule as the new first row, and deleting row 1 selects the row
  // above it. Both end at index 0, so the remaining caption tells the cases apart.
  const struct {
    int select;
    std::vector<std::u16string> rows;
    int selected;
  } cases[] = {{0, {u"Total < 0"}, 0}, {1, {u"Total > 100"}, 0}};
  for (const auto& c : cases) {
    Make(EOverwriteOption::kHidden, TwoRules());
    Show([&](TConditionalFormatDialog& d) {
      d.lvConditions->SetSelected(d.lvConditions->Items().Item(c.select));
      Click(*d.btnDelete);
      EXPECT_EQ(Rows(d), c.rows);
      EXPECT_EQ(Selected(d), c.selected);
      // Deleting the last rule leaves nothing to select, and Delete must then disable itself.
      Click(*d.btnDelete);
      EXPECT_TRUE(Rows(d).empty());
      EXPECT_EQ(Selected(d), -1);
      EXPECT_FALSE(d.btnDelete->Enabled());
    });
  }
}

TEST_F(ConditionalFormatDialogTest, TheFormulaButtonEditsTheConditionInTheEditor) {
  Make(EOverwriteOption::kHidden, TwoRules());
  // The handler must be in place before the click, because the button opens the editor modally and
  // the click returns only once that is closed.
  vcltest::ExpectModal(u"FormulaDialog", [](TCustomForm& form) {
    // The cast to a reference throws if some other form opens under this expectation.
    auto& editor = dynamic_cast<TFormulaDialog&>(form);
    EXPECT_EQ(editor.mleFormula->Text(), u"Total > 100");
    EXPECT_FALSE(editor.btnSelectGlobalData->Visible());
    editor.SetFormula(u"Total > 200");
    Click(*editor.btnOk);
  });
  Show([](TConditionalFormatDialog& d) {
    Click(*d.btnFormula);
    // The accepted formula must reach both the edit box and the row's caption.
    EXPECT_EQ(d.ebCondition->Text(), u"Total > 200");
    EXPECT_EQ(Rows(d)[0], u"Total > 200");
  });
}

// The desktop edition shows Help in both dialogs and lets F1 through; without the
// configuration service Help is hidden and a help request goes on as it came.
TEST_F(ConditionalFormatDialogTest, HelpShowsOnlyWhereTheEditionOffersIt) {
  // The service is registered by address, so this object has to outlive the registration, which is
  // removed before the test ends.
  lvtest::CDesktopHelpConfiguration configuration;
  // The pass without the service comes first, since a registration made in the loop stays in force
  // until after it.
  for (bool desktop : {false, true}) {
    if (desktop) GetServiceBroker()->RegisterService(servicehub::kConfigurationServiceGuid, &configuration);
    Make(EOverwriteOption::kHidden);
    TFormulaDialog editor(Application, nullptr, nullptr, kFormControlFormula);
    EXPECT_EQ(dialog->btnHelp->Visible(), desktop);
    EXPECT_EQ(editor.btnHelp->Visible(), desktop);
    bool call = true;
    // The flag starts as true and must still be true afterwards: the editor neither handles the
    // request nor stops it.
    EXPECT_FALSE(editor.CancelHelp(0, 0, call));
    EXPECT_TRUE(call);
  }
  GetServiceBroker()->UnregisterService(servicehub::kConfigurationServiceGuid);
}

TEST_F(ConditionalFormatDialogTest, PictureWithTwoRules) {
  Make(EOverwriteOption::kShown, TwoRules());
  Show([](TConditionalFormatDialog& d) { lvtest::Picture(d, "conditional_format_dialog.png"); });
}

}  // namespace
