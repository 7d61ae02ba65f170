// The custom field dialog through the modal driver: the Field ID derived from the name,
// each validation step, the edit-type warning, what OK writes for new and edited fields
// (with the change records' effect on stored data) and Delete.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "core/globaldata/CustomDataItem.h"
#include "groundwork/Format.h"
#include "groundwork/MessageText.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Fills in TNewFieldDialog, clicks OK or Delete and reads the resulting field back from the
// catalog. SetUp adds a "_risk" category for the tests to work on, and Run builds a dialog for one
// type and field, queues the script and shows it modally. Tests that only look at loaded or
// derived values build a dialog themselves and call Setup on it. Stored values are read by flag
// number through Flag, and one test reads them from the saved project with outside tools.
class NewFieldDialogTest : public lvtest::DataDialogTest {
 protected:
  void SetUp() override {
    // The base class goes first so that its document is ready when AddCategory writes to it.
    lvtest::DataDialogTest::SetUp();
    category = AddCategory(u"_risk", u"Risk");
  }
  void TearDown() override {
    // Destroys the dialog while the category it was set up for is still there.
    dialog.reset();
    lvtest::DataDialogTest::TearDown();
  }

  // Shows the dialog set up for (type, field), runs the script while it is shown and
  // returns the modal result.
  int Run(const char16_t* type, const char16_t* field, const std::function<void(TNewFieldDialog&)>& script) {
    dialog.reset();
    dialog = std::make_unique<TNewFieldDialog>(Application);
    // An empty `field` sets the dialog up for a new field, a key for editing that one. This has to
    // happen before the dialog is shown.
    dialog->Setup(type, u"", field, ftmAll);
    ExpectModal(u"NewFieldDialog", [&](TCustomForm&) {
      script(*dialog);
      // A refused OK leaves mrNone, with which ShowModal would not return; it ends as mrCancel,
      // and the validation test relies on that result.
      if (dialog->ModalResult() == mrNone) dialog->SetModalResult(mrCancel);
    });
    return dialog->ShowModal();
  }
  // Clicks OK; true when the dialog would close with OK.
  static bool ClickOk(TNewFieldDialog& d) {
    Click(*d.btnOk);
    return d.ModalResult() == mrOk;
  }
  // For a new field this also rewrites the Field ID, so a test that wants an ID of its own must
  // set it after the name.
  static void Name(TNewFieldDialog& d, const std::u16string& name) { d.ebDisplayName->SetText(name); }
  // Ticks the box first, because the edit that belongs to it is enabled only while the box is
  // ticked.
  static void Checked(TCheckBox& box, TEdit& edit, const std::u16string& text) {
    box.SetChecked(true);
    edit.SetText(text);
  }
  // Reads one stored flag as text. In these tests 5 holds the minimum, 6 the maximum, 9 the
  // default and 12 the formula; a bound that was not set reads as empty text.
  std::u16string Flag(const char16_t* key, int flag) { return category->GetPropertyFlag(key, flag, nullptr); }

  // A plain pointer that the fixture does not delete; it lets a test look at the stored fields
  // after the dialog has closed.
  CCustomCatalogItem* category = nullptr;
  std::unique_ptr<TNewFieldDialog> dialog;
};

// The ID is the name in lower case with whitespace turned into underscores and punctuation
// dropped, so "Order Cost (USD)" gives "order_cost_usd". Letters outside ASCII are kept, and a
// name of punctuation alone gives an empty ID.
TEST_F(NewFieldDialogTest, TheFieldIdFollowsTheNameOfANewFieldOnly) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"Order Cost (USD)", u"order_cost_usd"},
      {u"Due\tDate", u"due_date"},
      {u"Größe", u"größe"},
      {u"!?-", u""},
      {u"", u""},
  };
  TNewFieldDialog d(Application);
  d.Setup(u"_risk", u"", u"", ftmAll);
  // One dialog takes all the names in turn, so each ID has to replace the one before it: "!?-"
  // must clear the "größe" left by the previous name.
  for (const auto& [name, id] : cases) {
    Name(d, name);
    EXPECT_EQ(d.ebCodeName->Text(), id) << lvtest::Utf8(name);
  }
  AddFields(category, {{u"_cost", u"Cost", DATAFORMAT_STRING, CONTROLTYPE_SINGLE}});
  TNewFieldDialog edit(Application);
  edit.Setup(u"_risk", u"", u"_cost", ftmAll);
  EXPECT_EQ(edit.Caption(), u"Edit Field");
  EXPECT_EQ(edit.HelpContext(), TNewFieldDialog::kHelpEditField);
  // The key of an existing field stays as it is when the name changes, because stored values are
  // kept under it. GetPropertyName returns it with the underscore that the edit leaves out.
  Name(edit, u"Total Cost");
  EXPECT_EQ(edit.ebCodeName->Text(), u"cost");
  EXPECT_EQ(edit.GetPropertyName(), u"_cost");
}

// The checks stop at the first fault, so each case expects exactly one balloon and the focus on
// the edit at fault. Names are compared without regard to case: "OWNER" clashes with "Owner" even
// though its ID "owner2" is free.
TEST_F(NewFieldDialogTest, NameAndFieldIdAreCheckedInTurn) {
  AddFields(category, {{u"_owner", u"Owner", DATAFORMAT_STRING, CONTROLTYPE_SINGLE}});
  struct Case {
    const char* what;
    const char16_t* type;
    std::u16string name, id;
    unsigned int message;
    const char16_t* at;
  };
  // A key of the built-in type is taken from the catalog itself, so the test does not depend on a
  // particular one. Custom keys are left out by their leading underscore, and the last match wins.
  std::u16string builtIn;
  for (const std::u16string& key : Store().GetCatalogItemByType(u"task")->GetPropertyList())
    if (!key.empty() && key[0] != u'_') builtIn = key;
  // With no key found, the built-in case would enter an empty ID and test the blank check instead
  // of the clash.
  ASSERT_FALSE(builtIn.empty());
  const Case cases[] = {
      {"no name", u"_risk", u"", u"x", IDS_NAME_BLANK, u"ebDisplayName"},
      {"only punctuation", u"_risk", u"!?", u"", IDS_FIELD_ID_BLANK, u"ebCodeName"},
      {"upper case", u"_risk", u"Cost", u"Cost", IDS_FIELD_ID_CHARACTERS, u"ebCodeName"},
      {"a hyphen", u"_risk", u"Cost", u"cost-2", IDS_FIELD_ID_CHARACTERS, u"ebCodeName"},
      {"a name in use", u"_risk", u"OWNER", u"owner2", IDS_FIELD_NAME_EXISTS, u"ebDisplayName"},
      {"an ID in use", u"_risk", u"Holder", u"owner", IDS_FIELD_ID_EXISTS, u"ebCodeName"},
      {"a built-in key", u"task", u"Something New", builtIn, IDS_FIELD_ID_EXISTS, u"ebCodeName"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(c.type, u"",
                  [&](TNewFieldDialog& d) {
                    Name(d, c.name);
                    d.ebCodeName->SetText(c.id);
                    EXPECT_FALSE(ClickOk(d));
                    EXPECT_EQ(Balloons(), (std::vector<std::u16string>{LoadLvString(c.message)}));
                    EXPECT_EQ(Screen->ActiveControl()->Name(), c.at);
                    // The ID's edit is in the advanced part, which therefore has to open when the
                    // ID is at fault and stay shut for a fault in the name.
                    EXPECT_EQ(d.AdvancedExpanded(), std::u16string(c.at) == u"ebCodeName");
                    CloseBalloons();
                  }),
              mrCancel);
  }
  // Only the field added at the start is there, so no refused OK has stored anything.
  EXPECT_EQ(category->GetPropertyList(), (std::vector<std::u16string>{u"_owner"}));
}

// A default of 5 with minimum 10 and maximum 1 breaks both bounds, yet the message is about the
// bounds themselves, as they are compared with each other first. Next the default is held against
// the bounds given: 0 is below 1, and 11 is above 10. The value 3000000000 exceeds INT_MAX,
// 2147483647, so its message takes it as a floating-point number.
TEST_F(NewFieldDialogTest, IntegerBoundsAreCheckedBeforeTheDefault) {
  const auto integer = [](TNewFieldDialog& d, const char16_t* def, const char16_t* min, const char16_t* max) {
    Name(d, u"Count");
    Choose(*d.cbFieldType, u"Integer");
    d.ebIntegerDefault->SetText(def);
    // A null bound leaves its box unticked, and the default is then checked against the other
    // bound alone or against none.
    if (min) Checked(*d.xbIntegerMin, *d.ebIntegerMin, min);
    if (max) Checked(*d.xbIntegerMax, *d.ebIntegerMax, max);
  };
  struct Case {
    const char16_t *def, *min, *max;
    std::u16string message;
  };
  const Case cases[] = {
      {u"5", u"10", u"1", LoadLvString(IDS_MAX_BELOW_MIN)},
      {u"50", u"1", u"10", groundwork::Format(LoadLvString(IDS_INTEGER_BETWEEN).c_str(), u"1", u"10")},
      {u"0", u"1", nullptr, groundwork::Format(LoadLvString(IDS_INTEGER_AT_LEAST).c_str(), u"1")},
      {u"11", nullptr, u"10", groundwork::Format(LoadLvString(IDS_INTEGER_AT_MOST).c_str(), u"10")},
      {u"3000000000", nullptr, nullptr,
       groundwork::Format(LoadLvString(IDS_INTEGER_RANGE).c_str(), INT_MAX, INT_MIN, 3000000000.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lvtest::Utf8(c.def));
    Run(u"_risk", u"", [&](TNewFieldDialog& d) {
      integer(d, c.def, c.min, c.max);
      EXPECT_FALSE(ClickOk(d));
      EXPECT_EQ(Balloons(), (std::vector<std::u16string>{c.message}));
      CloseBalloons();
    });
  }
  // The accepted field below has the same name as the refused ones and would clash if one of them
  // had been stored.
  EXPECT_TRUE(category->GetPropertyList().empty());
  EXPECT_EQ(Run(u"_risk", u"",
                [&](TNewFieldDialog& d) {
                  integer(d, u"5", u"-3", u"10");
                  EXPECT_TRUE(ClickOk(d));
                }),
            mrOk);
  EXPECT_EQ(Flag(u"_count", 5), u"-3");
  EXPECT_EQ(Flag(u"_count", 6), u"10");
  EXPECT_EQ(Flag(u"_count", 9), u"5");
  EXPECT_EQ(Flag(u"_count", 3), u"1");
}

TEST_F(NewFieldDialogTest, DecimalsAreStoredRawAndShownInTheUsersForm) {
  // Typed and expected texts go through the user's number format, so the test also holds where the
  // decimal separator is a comma. The stored flags are compared with plain literals, as they use a
  // point whatever the user's format.
  const auto user = [](double v) { return groundwork::DoubleToStr(v, groundwork::eUserFormat); };
  Run(u"_risk", u"", [&](TNewFieldDialog& d) {
    Name(d, u"Rate");
    Choose(*d.cbFieldType, u"Decimal");
    d.ebDecimalDefault->SetText(user(0.5));
    Checked(*d.xbDecimalMin, *d.ebDecimalMin, user(1.25));
    // The default 0.5 lies below the minimum 1.25. The same dialog is then corrected to 2.75 and
    // accepted, so a refusal must leave it fit for another try.
    EXPECT_FALSE(ClickOk(d));
    EXPECT_EQ(
        Balloons(),
        (std::vector<std::u16string>{groundwork::Format(LoadLvString(IDS_DECIMAL_AT_LEAST).c_str(), user(1.25))}));
    CloseBalloons();
    d.ebDecimalDefault->SetText(user(2.75));
    EXPECT_TRUE(ClickOk(d));
  });
  EXPECT_EQ(Flag(u"_rate", 9), u"2.75");
  EXPECT_EQ(Flag(u"_rate", 5), u"1.25");
  // The maximum was not ticked and is stored as empty text; on reopening, its edit is therefore
  // disabled.
  EXPECT_EQ(Flag(u"_rate", 6), u"");
  TNewFieldDialog edit(Application);
  edit.Setup(u"_risk", u"", u"_rate", ftmAll);
  EXPECT_EQ(edit.cbFieldType->Text(), u"Decimal");
  EXPECT_EQ(edit.ebDecimalDefault->Text(), user(2.75));
  EXPECT_TRUE(edit.xbDecimalMin->Checked());
  EXPECT_TRUE(edit.ebDecimalMin->Enabled());
  EXPECT_FALSE(edit.ebDecimalMax->Enabled());
}

// A change counts as harmless when the new type can hold the old values: text to rich text,
// integer to decimal or text, and a decimal formula to decimal. Choosing the type the field
// already has gives no warning either.
TEST_F(NewFieldDialogTest, TheEditTypeWarningShowsForLossyChangesOnly) {
  struct Stored {
    const char16_t* key;
    int format, control;
  };
  const Stored stored[] = {{u"_t", DATAFORMAT_STRING, CONTROLTYPE_SINGLE},
                           {u"_i", DATAFORMAT_INT, CONTROLTYPE_SINGLE},
                           {u"_d", DATAFORMAT_DATE, CONTROLTYPE_DATE},
                           {u"_f", DATAFORMAT_FLOAT, CONTROLTYPE_FORMULA}};
  // The fields are created directly in the catalog, and each key doubles as its names, since only
  // the format and control matter here.
  for (const Stored& s : stored)
    category->CreateProperty(s.key, s.key, s.key, s.format, s.control, u"", u"", u"", u"", u"");
  struct Case {
    const char16_t* key;
    const char16_t* to;
    bool warned;
  };
  const Case cases[] = {
      {u"_t", u"Integer", true},  {u"_t", u"Rich Text", false}, {u"_t", u"Text", false},
      {u"_i", u"Decimal", false}, {u"_i", u"Text", false},      {u"_i", u"List", true},
      {u"_d", u"Text", true},     {u"_f", u"Decimal", false},   {u"_f", u"Integer", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lvtest::Utf8(c.key) + " to " + lvtest::Utf8(c.to));
    // Each case gets its own dialog, so a warning raised by one choice cannot carry over into the
    // next.
    TNewFieldDialog d(Application);
    d.Setup(u"_risk", u"", c.key, ftmAll);
    d.Show();
    EXPECT_FALSE(d.pnlEditTypeWarning->Visible());
    Choose(*d.cbFieldType, c.to);
    EXPECT_EQ(d.pnlEditTypeWarning->Visible(), c.warned);
  }
  // The field remains a formula here, and only the type of its result changes, from decimal to
  // text.
  TNewFieldDialog formula(Application);
  formula.Setup(u"_risk", u"", u"_f", ftmAll);
  formula.Show();
  Choose(*formula.cbFormulaDataType, u"Text");  // no lossless exceptions here
  EXPECT_TRUE(formula.pnlEditTypeWarning->Visible());
}

// Pressing OK without changing anything is enough for the rename, because the key is written with
// a leading underscore: "custom" becomes "_custom". The value set on the record under the old key
// must then be found under the new one, and the list of keys must not hold both.
TEST_F(NewFieldDialogTest, AKeyWithoutUnderscoreIsRenamedAndItsDataFollows) {
  AddFields(category, {{u"custom", u"Custom", DATAFORMAT_STRING, CONTROLTYPE_SINGLE}});
  CDataItem* item = category->CreateNewItem();
  ASSERT_NE(item, nullptr);
  category->AddItemToCollection(item);
  item->SetProperty(u"custom", u"kept");
  EXPECT_EQ(Run(u"_risk", u"custom",
                [&](TNewFieldDialog& d) {
                  EXPECT_EQ(d.ebCodeName->Text(), u"custom");
                  EXPECT_TRUE(ClickOk(d));
                }),
            mrOk);
  EXPECT_EQ(dialog->GetPropertyName(), u"_custom");
  EXPECT_EQ(category->GetPropertyList(), (std::vector<std::u16string>{u"_custom"}));
  EXPECT_EQ(item->GetProperty(u"_custom"), u"kept");
}

TEST_F(NewFieldDialogTest, DeleteAsksAndEmptiesTheName) {
  AddFields(category, {{u"_owner", u"Owner", DATAFORMAT_STRING, CONTROLTYPE_SINGLE}});
  Run(u"_risk", u"_owner", [&](TNewFieldDialog& d) {
    EXPECT_TRUE(d.btnDeleteField->Visible());
    // Delete checks the name before it asks. No answer is queued yet, so the script expects the
    // balloon and no message box.
    Name(d, u"");
    Click(*d.btnDeleteField);
    EXPECT_EQ(d.ModalResult(), mrNone);
    EXPECT_EQ(Balloons(), (std::vector<std::u16string>{LoadLvString(IDS_NAME_BLANK)}));
    CloseBalloons();
    // The name is put back so that the next click gets as far as the question, which is answered
    // with No.
    Name(d, u"Owner");
    Answer(mrNo);
    Click(*d.btnDeleteField);
    EXPECT_EQ(d.ModalResult(), mrNone);
  });
  EXPECT_EQ(category->GetPropertyList().size(), 1u);
  std::u16string asked;
  Answer(mrYes, &asked);
  // A confirmed Delete ends with mrOk like a saved edit, so callers tell the two apart by the
  // empty display name.
  EXPECT_EQ(Run(u"_risk", u"_owner", [&](TNewFieldDialog& d) { Click(*d.btnDeleteField); }), mrOk);
  EXPECT_EQ(asked, groundwork::Format(LoadLvString(IDS_REMOVE_WITH_DATA).c_str(), groundwork::Isolated(u"Owner")));
  EXPECT_EQ(dialog->GetDisplayName(), u"");
  EXPECT_TRUE(category->GetPropertyList().empty());
}

// A date is stored as its day number in plain digits, so 45000 comes back as "45000" and not in a
// local date form. Rich text is stored as markup, which means a typed "<" has to be escaped on the
// way in and restored on loading.
TEST_F(NewFieldDialogTest, DatesAndRichTextAreStoredInTheirStoredForms) {
  Run(u"_risk", u"", [&](TNewFieldDialog& d) {
    Name(d, u"Due");
    Choose(*d.cbFieldType, u"Date");
    d.dtpDateDefault->SetDate(45000);
    EXPECT_TRUE(ClickOk(d));
  });
  EXPECT_EQ(Flag(u"_due", 9), u"45000");
  EXPECT_EQ(Flag(u"_due", 4), u"3");
  Run(u"_risk", u"", [&](TNewFieldDialog& d) {
    Name(d, u"Notes");
    Choose(*d.cbFieldType, u"Rich Text");
    d.mmRichEditDefault->SetText(u"a < b");
    EXPECT_TRUE(ClickOk(d));
  });
  // Only the escape is searched for, so the test does not depend on the markup around it.
  EXPECT_NE(Flag(u"_notes", 9).find(u"&lt;"), std::u16string::npos);
  TNewFieldDialog edit(Application);
  edit.Setup(u"_risk", u"", u"_notes", ftmAll);
  EXPECT_EQ(edit.mmRichEditDefault->Text(), u"a < b");
}

TEST_F(NewFieldDialogTest, AFormulaIsCheckedAndStoredReadOnly) {
  EXPECT_EQ(Run(u"_risk", u"",
                [&](TNewFieldDialog& d) {
                  Name(d, u"Score");
                  Choose(*d.cbFieldType, u"Formula");
                  // Spaces and line breaks alone count as a blank formula.
                  d.mmFormula->SetText(u" \r\n ");
                  EXPECT_FALSE(ClickOk(d));
                  EXPECT_EQ(Balloons(), (std::vector<std::u16string>{LoadLvString(IDS_FORMULA_BLANK)}));
                  CloseBalloons();
                  // The open bracket gets past the blank check and is refused by the validator.
                  d.mmFormula->SetText(u"(1+");
                  EXPECT_FALSE(ClickOk(d));
                  EXPECT_EQ(Balloons().size(), 1u);  // the validator's message
                  CloseBalloons();
                  d.mmFormula->SetText(u"1+2");
                  EXPECT_TRUE(ClickOk(d));
                }),
            mrOk);
  EXPECT_EQ(Flag(u"_score", 12), u"1+2");
  EXPECT_EQ(Flag(u"_score", 8), u"1");
  EXPECT_EQ(Flag(u"_score", 3), u"2");
  EXPECT_EQ(Flag(u"_score", 4), u"5");
}

// The user writes and reads the category's fields by name; the catalog keeps their paths.
TEST_F(NewFieldDialogTest, AFormulaKeepsDataSourcePathsAndShowsNames) {
  AddFields(category, {{u"_cost", u"Cost", DATAFORMAT_FLOAT}});
  // The path is put together from the category's type and the field's stored flag 1, so the test
  // does not fix what that flag contains.
  const std::u16string path = u"[/_risk/" + Flag(u"_cost", 1) + u"]";
  EXPECT_EQ(Run(u"_risk", u"",
                [&](TNewFieldDialog& d) {
                  Name(d, u"Doubled");
                  Choose(*d.cbFieldType, u"Formula");
                  // The field is found although its name is typed in lower case. When the formula
                  // is loaded again, the name is looked up from the path, which is why it comes
                  // back as "[Cost]".
                  d.mmFormula->SetText(u"[cost]*2");
                  EXPECT_TRUE(ClickOk(d));
                }),
            mrOk);
  EXPECT_EQ(Flag(u"_doubled", 12), path + u"*2");
  TNewFieldDialog edit(Application);
  edit.Setup(u"_risk", u"", u"_doubled", ftmAll);
  EXPECT_EQ(edit.mmFormula->Text(), u"[Cost]*2");
}

TEST_F(NewFieldDialogTest, AFieldOfABuiltInTypeGoesToItsAttachedCategory) {
  // Makes sure that nothing is attached beforehand, so the category found after the run must have
  // been created by OK.
  ASSERT_EQ(Store().GetCatalogItemByType(u"task")->GetAttachedCatalogItem(), nullptr);
  Run(u"task", u"", [&](TNewFieldDialog& d) {
    Name(d, u"Effort Points");
    Choose(*d.cbFieldType, u"Integer");
    EXPECT_TRUE(ClickOk(d));
  });
  CCatalogItem* attached = Store().GetCatalogItemByType(u"task")->GetAttachedCatalogItem();
  ASSERT_NE(attached, nullptr);
  // The attached category carries the type of the built-in one, without an underscore; only the
  // key of the new field gets one.
  EXPECT_EQ(attached->GetItemFlag(IF_TYPE), u"task");
  EXPECT_EQ(attached->GetPropertyFlag(u"_effort_points", 2, nullptr), u"Effort Points");
}

// The saved project holds the list field's flags as outside readers see them.
TEST_F(NewFieldDialogTest, ASavedListFieldReadsBackWithItsFlags) {
  EXPECT_EQ(Run(u"_risk", u"",
                [&](TNewFieldDialog& d) {
                  Name(d, u"Colour");
                  Choose(*d.cbFieldType, u"List");
                  // The blank option puts its own row at the top, so Red becomes row 1 and Blue
                  // row 2.
                  Check(*d.xbBlank);
                  TNextGrid& grid = *d.gvListValues;
                  // A failed ASSERT leaves only this script; Run then cancels the dialog, and the
                  // outer check for mrOk fails as well.
                  ASSERT_TRUE(EnterRow(grid, u"Red", u"1"));
                  ASSERT_TRUE(EnterRow(grid, u"Blue", u"2"));
                  // Row 1 is Red, and the default is stored as this row position.
                  ASSERT_TRUE(grid.ToggleCheck(TNewFieldDialog::kColDefault, 1));
                  EXPECT_TRUE(ClickOk(d));
                }),
            mrOk);
  SavedContents("list-field");
  // Fields with another UIName are skipped, so the output holds a single line.
  const std::string script =
      "import sys, subprocess, xml.etree.ElementTree as ET\n"
      "data = subprocess.run(['unzip', '-p', sys.argv[1], 'Contents.xml'], capture_output=True).stdout\n"
      "for p in ET.fromstring(data).iter('CatalogProperty'):\n"
      "  if p.findtext('UIName') == 'Colour':\n"
      "    print('|'.join(p.findtext(k) for k in ('Name', 'DataFormat', 'ControlType', 'ListValues', 'Default')))\n";
  const std::string program = lvtest::FreshPath("dialogs/list.py");
  lvtest::WriteAll(program, script);
  // The packed list contains the same bar that joins the columns. After "_colour", "3" and "2"
  // comes the list "|,Red|1,Blue|2", whose first row has neither name nor value, and the last "1"
  // is the default, Red's row.
  EXPECT_EQ(lvtest::RunTool("python3 " + program + " " + lvtest::ShellQuoted(saved)), "_colour|3|2||,Red|1,Blue|2|1\n");
}

}  // namespace
