// The formula editor: the function list by category, the syntax preview, the placeholders
// visited after a function is inserted, the operator buttons, the variables of both
// providers, the GETDATA insertion and the check on OK; and the new-field dialog's use of
// it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/formulas/FormulaText.h"
#include "core/formulas/FormulaValidation.h"
#include "lv/formdialogs/FormulaDialog.h"
#include "lv/formdialogs/FormulaVariables.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/formdialogs/SharedDataDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/tests/dialogs/DialogPictures.h"
#include "lv/tests/formdialogs/ModalRun.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace {

using namespace vcl;
using vcltest::Choose;
using vcltest::Click;
using vcltest::Find;

// A fixed list of form controls.
class CControls : public IFormulaDlgVariableProvider {
 public:
  std::u16string GetOutputName() override { return u"Total"; }
  void GetCategories(std::vector<std::u16string>&) override {}
  void GetVariables(const std::u16string&, std::vector<Variable>& variables) override {
    // Display name and formula text are the same, and the two conversions below change nothing, so
    // inserting the first control puts a plain "a" into the formula.
    for (const char16_t* name : {u"a", u"b"}) variables.emplace_back(name, name);
  }
  bool IsCurrentCategory(const std::u16string&) override { return false; }
  // A null pointer becomes an empty string, because a std::u16string must not be built from null.
  std::u16string DisplayToFormula(const char16_t* text) override { return text ? text : u""; }
  std::u16string FormulaToDisplay(const char16_t* text) override { return text ? text : u""; }
};

// Holds one editor at a time, together with the validator host and the variable provider that it
// is given by pointer. Tests build it with Make, drive it inside Show, and may read its formula
// after Show has returned.
class FormulaDialogTest : public lvtest::DataDialogTest {
 protected:
  void TearDown() override {
    // The editor goes before the base fixture takes down what it set up.
    dialog.reset();
    lvtest::DataDialogTest::TearDown();
  }
  void Make(IFormulaDlgVariableProvider* variables, int mode = kFormControlFormula) {
    // Without this the new editor would be built before the assignment destroys the old one, and
    // two would exist for a moment.
    dialog.reset();
    dialog = std::make_unique<TFormulaDialog>(Application, &host, variables, mode);
  }
  // Shows the editor, runs the script while it shows (Cancel unless it set a result) and
  // returns the modal result.
  int Show(const std::function<void(TFormulaDialog&)>& script) {
    return formdialogtest::ShowWithScript<TFormulaDialog>(u"FormulaDialog", *dialog, script);
  }
  // Reads the captions as the list view shows them now, so the result depends on the chosen
  // category.
  static std::vector<std::u16string> Functions(TFormulaDialog& d) {
    std::vector<std::u16string> shown;
    for (int i = 0; i < d.lvFunctions->Items().Count(); ++i) shown.push_back(d.lvFunctions->Items().Item(i)->Caption());
    return shown;
  }
  // Selects by caption and then clicks the insert button. A name that the current category does
  // not list leaves the selection alone, and the click then acts on the function selected before.
  static void InsertFunction(TFormulaDialog& d, const std::u16string& display) {
    for (int i = 0; i < d.lvFunctions->Items().Count(); ++i)
      if (d.lvFunctions->Items().Item(i)->Caption() == display)
        d.lvFunctions->SetSelected(d.lvFunctions->Items().Item(i));
    Click(*d.btnSelectFunction);
  }
  // The index follows the order of CControls: 0 is "a", 1 is "b".
  static void InsertControl(TFormulaDialog& d, int index) {
    d.lvControls->SetSelected(d.lvControls->Items().Item(index));
    Click(*d.btnSelectField);
  }
  CFormFormulaValidatorHost host{nullptr};
  CControls controls;
  // Declared after the host and the controls: members are destroyed in reverse order, so the
  // editor never outlives the objects it points to.
  std::unique_ptr<TFormulaDialog> dialog;
};

TEST_F(FormulaDialogTest, CategoriesListTheirFunctionsAndTheFirstShowsItsSyntax) {
  Make(&controls);
  Show([](TFormulaDialog& d) {
    EXPECT_EQ(d.cbCategory->Text(), u"All");
    EXPECT_EQ(Functions(d).size(), static_cast<size_t>(kCatalogueFunctionCount));
    EXPECT_EQ(d.lvFunctions->Selected(), d.lvFunctions->Items().Item(0));
    // The first entry under "All" is "Absolute value", and its syntax shows without a click.
    EXPECT_EQ(d.lblFormulaPreview->Caption(), u"ABS(number)");
    Choose(*d.cbCategory, u"Financial");
    EXPECT_EQ(Functions(d), (std::vector<std::u16string>{u"Future value", u"Payment", u"Present value"}));
    d.lvFunctions->SetSelected(d.lvFunctions->Items().Item(2));
    // The preview puts the current argument separator where the catalogue has commas and keeps the
    // blank after it. With a semicolon it reads "PV(rate; num_periods; payment; future_value;
    // type)".
    EXPECT_EQ(d.lblFormulaPreview->Caption(), u"PV(rate" + GetFormulaArgSeparator() + u" num_periods" +
                                                  GetFormulaArgSeparator() + u" payment" + GetFormulaArgSeparator() +
                                                  u" future_value" + GetFormulaArgSeparator() + u" type)");
    // Compares the first 26 characters only, so the rest of the description may be reworded.
    EXPECT_EQ(d.mleDescOutput->Text().substr(0, 26), u"Calculates the present val");
    // The data source button stays hidden until SetDataSourceButtonVisible(true) is called.
    EXPECT_FALSE(d.btnSelectGlobalData->Visible());
  });
}

TEST_F(FormulaDialogTest, InsertedFunctionsSelectTheirPlaceholdersOneAfterAnother) {
  const std::u16string sep = GetFormulaArgSeparator();
  Make(&controls);
  Show([&](TFormulaDialog& d) {
    InsertFunction(d, u"Divide");
    EXPECT_EQ(d.mleFormula->Text(), u"DIV(number" + sep + u" divisor)");
    EXPECT_EQ(d.mleFormula->SelText(), u"number");
    // The control replaces the selected placeholder and the selection moves on to the next. With a
    // semicolon as separator the text goes from "DIV(number; divisor)" to "DIV(a; divisor)" and
    // then to "DIV(a;b)"; the blank goes too, as it belongs to the second placeholder.
    InsertControl(d, 0);
    EXPECT_EQ(d.mleFormula->SelText(), u" divisor") << "the blank after the separator is part of it";
    InsertControl(d, 1);
    EXPECT_EQ(d.mleFormula->Text(), u"DIV(a" + sep + u"b)");
    EXPECT_EQ(d.mleFormula->SelLength(), 0);

    d.mleFormula->SetText(u"");
    InsertFunction(d, u"If");
    EXPECT_EQ(d.mleFormula->SelText(), u"logical_test");
    // The remaining two arguments of IF are not in its placeholder list, so the visit ends after
    // one insertion.
    InsertControl(d, 0);
    EXPECT_EQ(d.mleFormula->SelLength(), 0) << "no placeholder after logical_test";

    d.mleFormula->SetText(u"");
    InsertFunction(d, u"Now");
    EXPECT_EQ(d.mleFormula->Text(), u"NOW()");
    EXPECT_EQ(d.mleFormula->SelLength(), 0);
  });
}

TEST_F(FormulaDialogTest, APlaceholderOnASecondLineIsSelectedWhereItStands) {
  Make(&controls);
  Show([](TFormulaDialog& d) {
    d.mleFormula->SetText(u"1 +\r\n");
    // Puts the caret behind "1 +" and the line break, five characters in, so that the function
    // lands on the second line. An offset that took CR LF for one character would select text one
    // place off.
    d.mleFormula->SetSelStart(d.mleFormula->Editor().Text().Length());
    InsertFunction(d, u"Square root");
    EXPECT_EQ(d.mleFormula->SelText(), u"number");
  });
}

TEST_F(FormulaDialogTest, OperatorButtonsInsertTheirTextAndParenthesesSelectTheBlankInside) {
  Make(&controls);
  Show([](TFormulaDialog& d) {
    d.mleFormula->SetText(u"");
    // The operators bring their own blanks and the digits none: "7", " - ", "2", " <> ", " ( ) ".
    // That is why two blanks stand between "<>" and the parenthesis.
    for (const char16_t* name : {u"btnSeven", u"btnSubtract", u"btnTwo", u"btnNotEqual", u"btnParentheses"})
      Click(Find<TButton>(d, name));
    EXPECT_EQ(d.mleFormula->Text(), u"7 - 2 <>  ( ) ");
    EXPECT_EQ(d.mleFormula->SelText(), u" ");
    // Counted from 0, the opening parenthesis is at 10 and the blank inside at 11. It is selected
    // so that the next insertion replaces it.
    EXPECT_EQ(d.mleFormula->SelStart(), 11);
    // Moves the caret to the front, which also drops the selection, so the decimal character must
    // come first in the text.
    d.mleFormula->SetSelStart(0);
    Click(*d.btnDecimal);
    // Compared with the button's own caption, so the check holds whichever decimal character is in
    // use.
    EXPECT_EQ(d.mleFormula->Text().substr(0, 1), d.btnDecimal->Caption());
  });
}

TEST_F(FormulaDialogTest, OkChecksTheJoinedFormulaAndKeepsTheDialogOpenOnAFault) {
  const struct {
    const char16_t* typed;
    int result;
    const char16_t* formula;
  } cases[] = {
      {u"a +\r\nb", mrOk, u"a +b"},
      {u"  \r\n ", mrOk, u""},
      {u"(a + 1", mrNone, u""},
  };
  for (const auto& c : cases) {
    Make(&controls);
    int stayed = mrOk;
    Show([&](TFormulaDialog& d) {
      d.SetFormula(c.typed);
      Click(*d.btnOk);
      // Read while the editor still shows. After a refused OK the run ends with Cancel, so the
      // value Show returns could not tell that the result was still mrNone.
      stayed = d.ModalResult();
    });
    EXPECT_EQ(stayed, c.result) << lvtest::Utf8(c.typed);
    EXPECT_EQ(dialog->GetFormula(), c.formula) << lvtest::Utf8(c.typed);
    if (c.result == mrNone) {
      EXPECT_EQ(Balloons(), std::vector<std::u16string>{u"Formula contains a syntax error."});
    }
    // Balloons of this case must not be counted in the next one.
    CloseBalloons();
  }
}

TEST_F(FormulaDialogTest, GlobalDataIsATreeWithTheCurrentItemOpenAndCheckedNames) {
  CCustomCatalogItem* risk = AddCategory(u"_risk", u"Risk");
  AddFields(risk, {{u"_cost", u"Cost", DATAFORMAT_FLOAT}});
  AddFields(AddCategory(u"_team", u"Team"), {{u"_sponsor", u"Sponsor"}});
  // The second argument names the current item, which is the tree node the editor opens on.
  CGlobalDataVariablesProvider variables(&Store(), u"_risk");
  CGlobalDataFormulaValidatorHost global(&Store());
  dialog.reset();
  dialog = std::make_unique<TFormulaDialog>(Application, &global, &variables, kGlobalDataFormula);
  EXPECT_EQ(dialog->HelpContext(), TFormulaDialog::kFieldsHelpContext);
  EXPECT_EQ(dialog->lblField->Caption(), u"&Fields:");
  Show([&](TFormulaDialog& d) {
    EXPECT_TRUE(d.tvFields->Visible());
    EXPECT_FALSE(d.lvControls->Visible());
    TTreeNode* current = d.tvFields->Selected();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->Text(), u"Risk");
    EXPECT_TRUE(current->Expanded());
    EXPECT_FALSE(d.btnSelectField->Enabled()) << "a category is no variable";
    // The first child of Risk is its field Cost. Selecting a field enables the button, and the
    // click inserts its display name in brackets.
    d.tvFields->SetSelected(current->GetFirstChild());
    Click(*d.btnSelectField);
    EXPECT_EQ(d.mleFormula->Text(), u"[Cost]");
    Click(*d.btnOk);
    EXPECT_EQ(d.ModalResult(), mrOk);
  });
  EXPECT_EQ(dialog->GetFormula(), u"[Cost]");
  dialog.reset();
  dialog = std::make_unique<TFormulaDialog>(Application, &global, &variables, kGlobalDataFormula);
  Show([&](TFormulaDialog& d) {
    // This names the field by its path, under a category that exists but has no such field. The
    // brackets and the product are well formed, so it is the name that OK refuses.
    d.SetFormula(u"[/_risk/_nothing] * 2");
    Click(*d.btnOk);
    EXPECT_EQ(d.ModalResult(), mrNone) << "an unknown field is refused";
  });
}

TEST_F(FormulaDialogTest, TheDataSourceButtonInsertsAGetDataCallOfTheChosenPath) {
  AddFields(AddCategory(u"_risk", u"Risk"), {{u"_cost", u"Cost", DATAFORMAT_FLOAT}});
  Make(&controls);
  dialog->SetDataSourceButtonVisible(true);
  dialog->SetRepeatItemType(u"_risk");
  std::u16string chosen;
  // Registered before the button is clicked, because that click does not return until the chooser
  // has closed.
  vcltest::ExpectModal(u"SharedDataDialog", [&](TCustomForm& form) {
    auto& shared = dynamic_cast<TSharedDataDialog&>(form);
    EXPECT_EQ(shared.Caption(), u"Select Data Source");
    // GetNext walks the whole tree, children included, so the field is found below its category.
    for (TTreeNode* node = shared.tvSharedData->Items().GetFirstNode(); node; node = node->GetNext())
      if (node->Text() == u"Cost") shared.tvSharedData->SetSelected(node);
    Click(*shared.btnOk);
  });
  Show([&](TFormulaDialog& d) {
    d.SetFormula(u"");
    Click(*d.btnSelectGlobalData);
    // Copied while the editor shows; the script sets no result, so the run ends with Cancel.
    chosen = d.mleFormula->Text();
  });
  // The 16 characters are "GETDATA(", the opening quote and "/_risk/". The end is checked on its
  // own, which leaves the field's part of the path open.
  EXPECT_EQ(chosen.substr(0, 16), u"GETDATA(\"/_risk/");
  EXPECT_EQ(chosen.substr(chosen.size() - 2), u"\")");
}

// The window layer scales the dialog's 96-dpi units to the screen: once, so that at 144
// pixels per inch it shows half as large again, not 2.25 times.
TEST_F(FormulaDialogTest, ControlsModeAndTheSizeAtTheScreensDensity) {
  for (int ppi : {96, 144}) {
    SCOPED_TRACE(ppi);
    // Set before Make, so that the editor is built at this density.
    Screen->SetPixelsPerInch(ppi);
    Make(&controls);
    // At 144 pixels per inch the expected width is 1.5 times kMinWidth. Half a pixel is allowed
    // for rounding.
    EXPECT_NEAR(TControl::ScaleToPixels(dialog->Width()), TFormulaDialog::kMinWidth * ppi / 96.0, 0.5);
    EXPECT_NEAR(TControl::ScaleToPixels(dialog->Height()), TFormulaDialog::kMinHeight * ppi / 96.0, 0.5);
    // The constraint stays in 96-dpi units at both densities, as the dialog's own sizes do.
    EXPECT_EQ(dialog->Constraints().MinHeight, TFormulaDialog::kMinHeight);
  }
  EXPECT_EQ(dialog->HelpContext(), TFormulaDialog::kControlsHelpContext);
  EXPECT_EQ(dialog->lblField->Caption(), u"&Controls:");
  bool call = true;
  EXPECT_EQ(dialog->CancelHelp(0, 0, call), !call);
}

// The new-field dialog's Formula button: the editor lists the category's fields and its
// formula comes back into the memo on OK only.
TEST_F(FormulaDialogTest, TheNewFieldDialogsFormulaButtonOpensTheEditorOverTheGlobalData) {
  AddFields(AddCategory(u"_risk", u"Risk"), {{u"_cost", u"Cost", DATAFORMAT_FLOAT}});
  TNewFieldDialog field(Application);
  field.Setup(u"_risk", u"", u"", ftmAll);
  field.Show();
  Choose(*field.cbFieldType, u"Formula");
  field.mmFormula->SetText(u"1");
  const struct {
    int answer;
    const char16_t* memo;
  } cases[] = {{mrCancel, u"1"}, {mrOk, u"1 + [Cost]"}};
  // Cancel has to come first: it leaves "1" in the memo, which is the text the second round
  // expects to find in the editor. After an OK the memo holds "1 + [Cost]".
  for (const auto& c : cases) {
    vcltest::ExpectModal(u"FormulaDialog", [&](TCustomForm& form) {
      auto& editor = dynamic_cast<TFormulaDialog&>(form);
      EXPECT_EQ(editor.mleFormula->Text(), u"1");
      EXPECT_EQ(editor.tvFields->Selected()->Text(), u"Risk");
      // Puts the caret behind the "1", so that the plus button and the field append to it.
      editor.mleFormula->SetSelStart(1);
      Click(Find<TButton>(editor, u"btnAdd"));
      editor.tvFields->SetSelected(editor.tvFields->Selected()->GetFirstChild());
      Click(*editor.btnSelectField);
      Click(c.answer == mrOk ? *editor.btnOk : *editor.btnCancel);
    });
    Click(*field.btnFormula);
    EXPECT_EQ(field.mmFormula->Text(), c.memo);
  }
}

TEST_F(FormulaDialogTest, PictureOfAFormulaWithTheFunctionList) {
  Make(&controls);
  Show([](TFormulaDialog& d) {
    d.SetFormula(u"IF(a > 10; b * 2; 0)");
    // The category is chosen before the function, because choosing one fills the list anew and
    // Item(2) counts within that list.
    Choose(*d.cbCategory, u"Logical");
    d.lvFunctions->SetSelected(d.lvFunctions->Items().Item(2));
    lvtest::Picture(d, "formula_dialog.png");
  });
}

}  // namespace
