// The formula properties dialog: what it reads from a formula control and writes back,
// where a target may be chosen, which format settings apply, and the checks on OK.

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "core/catalog/CatalogProperty.h"
#include "core/formulas/FormulaText.h"
#include "lv/LvStrings.h"
#include "lv/formdialogs/FormulaDialog.h"
#include "lv/formdialogs/FormulaPropertiesDialog.h"
#include "lv/formdialogs/SharedDataDialog.h"
#include "lv/htmlview/ElementMarkup.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/tests/dialogs/DialogPictures.h"
#include "lv/tests/formdialogs/ControlDialogFixture.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Utf.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace formula_properties_dialog_test {

using namespace vcl;
using formviewtest::Page;
using platform::ComPtr;
using vcltest::Choose;
using vcltest::Click;
using Map = CHtmlElementProperties;
using Dialog = TFormulaPropertiesDialog;

using FormulaPropertiesDialogTest = formdialogtest::ControlDialogTest<Dialog>;

TEST_F(FormulaPropertiesDialogTest, AStoredControlOpensAsSavedAndOkWritesItBack) {
  const struct {
    const char* markup;
    int dataType, format, align;
    const char16_t *formula, *target, *storedType, *storedFormula;
  } cases[] = {
      {"<span id=f clv:control=formula clv:controlname=Total clv:datatype=decimal style='text-align:center'"
       " clv:format='type:currency;dec-place:1;digit-group:yes;currency-symbol:127;' clv:formula='Cost*Qty'>"
       "</span>",
       Dialog::kNumeric, Dialog::kCurrency, 1, u"Cost*Qty", u"", u"decimal", u"Cost*Qty"},
      {"<span id=f clv:control=formula clv:controlname=Total clv:datatype=integer clv:format='type:number;'"
       " clv:formula='SETDATA(Cost+1,\"/_risk/_cost\")'></span>",
       Dialog::kNumeric, Dialog::kNumber, 0, u"Cost+1", u"/_risk/_cost", u"decimal",
       u"SETDATA(Cost+1,\"/_risk/_cost\")"},
      {"<span id=f clv:control=formula clv:controlname=Total clv:datatype=text style='text-align:right'"
       " clv:formula='CONCATENATE(\"a\",\"b\")'></span>",
       Dialog::kText, Dialog::kNumber, 2, u"CONCATENATE(\"a\",\"b\")", u"", u"text", u"CONCATENATE(\"a\",\"b\")"},
  };
  for (const auto& c : cases) {
    const Page page(std::string("<html><body>") + c.markup + "</body></html>");
    Make().SetElement(page.ById(u"f").get(), form);
    EXPECT_EQ(dialog->ebName->Text(), u"Total") << c.markup;
    EXPECT_EQ(dialog->cbDataType->ItemIndex(), c.dataType) << c.markup;
    EXPECT_EQ(dialog->cbFormat->ItemIndex(), c.format) << c.markup;
    EXPECT_EQ(dialog->cbHorzAlign->ItemIndex(), c.align) << c.markup;
    // The memo shows the user's form of the formula, whose separators can differ from the stored
    // commas, so the raw text is converted before comparing.
    EXPECT_EQ(dialog->mleFormula->Text(), FormulaRawToUser(c.formula)) << c.markup;
    EXPECT_EQ(dialog->Target(), c.target) << c.markup;
    EXPECT_EQ(Show([](Dialog& d) { Click(*d.btnOk); }), mrOk) << c.markup;
    // Looked up again by its id after OK, so the checks read what the page holds now, not the
    // element handed in.
    const ComPtr<IHTMLElement> written = page.ById(u"f");
    EXPECT_EQ(Attribute(written.get(), u"clv:datatype"), c.storedType) << c.markup;
    EXPECT_EQ(Attribute(written.get(), u"clv:formula"), c.storedFormula) << c.markup;
    EXPECT_EQ(Attribute(written.get(), u"clv:controlname"), u"Total") << c.markup;
  }
}

TEST_F(FormulaPropertiesDialogTest, CurrencyDecimalsAndGroupingSurviveTheRoundTrip) {
  const Page page(
      "<html><body><span id=f clv:control=formula clv:controlname=Total clv:datatype=decimal"
      " clv:format='type:currency;dec-place:1;digit-group:yes;currency-symbol:127;' clv:formula='Cost'>"
      "</span></body></html>");
  Make().SetElement(page.ById(u"f").get(), form);
  EXPECT_EQ(dialog->seDecPlaces->Value(), 1);
  EXPECT_TRUE(dialog->xbUseDigitGroupSymbol->Checked());
  // The stored number 127 has to come up as the entry that starts with "USD " and to go back as
  // 127 below.
  EXPECT_EQ(dialog->cbCurrencySymbol->Text().substr(0, 4), u"USD ");
  EXPECT_EQ(Show([](Dialog& d) { Click(*d.btnOk); }), mrOk);
  // The whole string is compared, so the order of the settings and the last semicolon count too.
  EXPECT_EQ(Attribute(page.ById(u"f").get(), u"clv:format"),
            u"type:currency;dec-place:1;digit-group:yes;currency-symbol:127;");
}

TEST_F(FormulaPropertiesDialogTest, TheInsertionContextDecidesWhetherATargetMayBeChosen) {
  const struct {
    const char* what;
    std::initializer_list<std::pair<const char16_t*, const char16_t*>> context;
    bool hasContext, allowed;
    const char16_t* repeatType;
  } cases[] = {
      {"no context", {}, false, false, u""},
      {"outside tables", {}, true, true, u""},
      {"repeating row with source", {{u"repeatrowindex", u"true"}, {u"datasrc-row", u"/_risk"}}, true, true, u"_risk"},
      {"repeating row without source", {{u"repeatrowindex", u"true"}}, true, false, u""},
      {"repeating column with source",
       {{u"repeatcolindex", u"true"}, {u"datasrc-col", u"/_team"}},
       true,
       true,
       u"_team"},
      {"repeating column without source",
       {{u"repeatcolindex", u"true"}, {u"datasrc-row", u"/_risk"}},
       true,
       false,
       u""},
      {"crossing",
       {{u"repeatrowindex", u"true"},
        {u"repeatcolindex", u"true"},
        {u"datasrc-row", u"/_risk"},
        {u"datasrc-col", u"/_team"}},
       true,
       false,
       u""},
  };
  for (const auto& c : cases) {
    Map map;
    for (const auto& [name, value] : c.context) Map::SetProperty(map, name, value);
    // Null stands for no context, which is not the same as an empty map. The map lives until the
    // end of the round, past the Show below.
    Make().SetInsertionContext(c.hasContext ? &map : nullptr);
    EXPECT_EQ(dialog->TargetAllowed(), c.allowed) << c.what;
    EXPECT_EQ(dialog->RepeatItemType(), c.repeatType) << c.what;
    Show([&](Dialog& d) { EXPECT_EQ(d.btnSelectField->Enabled(), c.allowed) << c.what; });
  }
}

TEST_F(FormulaPropertiesDialogTest, TheFormatDecidesTheSettingsThatApplyAndThePreview) {
  const struct {
    int dataType, format;
    bool places, currency, grouping, preview;
  } cases[] = {
      {Dialog::kNumeric, Dialog::kNone, false, false, false, false},
      {Dialog::kNumeric, Dialog::kNumber, true, false, true, true},
      {Dialog::kNumeric, Dialog::kCurrency, true, true, true, true},
      {Dialog::kNumeric, Dialog::kPercent, true, false, true, true},
      {Dialog::kNumeric, Dialog::kDate, false, false, false, true},
      {Dialog::kNumeric, Dialog::kScientific, true, false, false, true},
      {Dialog::kText, Dialog::kNumber, false, false, false, false},
  };
  // The label with its blank is always in the caption, so a preview exists exactly when the
  // caption is longer than this.
  const std::u16string label = LoadLvString(IDS_FORMULA_PREVIEW) + u" ";
  const std::time_t now = std::time(nullptr);
  // tm_year counts from 1900, so 100 stands for the year 2000.
  const std::u16string year = platform::FromUtf8(std::to_string(std::localtime(&now)->tm_year + 1900));
  Make();
  Show([&](Dialog& d) {
    for (const auto& c : cases) {
      // One dialog serves all rows, so each round returns to the General tab, where the data type
      // is, before it goes on to the format. The help context must follow the tab both ways.
      vcltest::ChooseTab(*d.pcPages, u"General");
      EXPECT_EQ(d.HelpContext(), Dialog::kGeneralHelpContext);
      // Picks the entry by the text the box itself holds at that index, so the test does not
      // depend on the wording.
      Choose(*d.cbDataType, d.cbDataType->Items().Strings(c.dataType));
      vcltest::ChooseTab(*d.pcPages, u"Formatting");
      EXPECT_EQ(d.HelpContext(), Dialog::kFormattingHelpContext);
      // For text the format box is disabled, so nothing is chosen there.
      if (c.dataType == Dialog::kNumeric) Choose(*d.cbFormat, d.cbFormat->Items().Strings(c.format));
      EXPECT_EQ(d.cbFormat->Enabled(), c.dataType == Dialog::kNumeric) << c.format;
      EXPECT_EQ(d.seDecPlaces->Enabled(), c.places) << c.format;
      EXPECT_EQ(d.cbCurrencySymbol->Enabled(), c.currency) << c.format;
      EXPECT_EQ(d.xbUseDigitGroupSymbol->Enabled(), c.grouping) << c.format;
      EXPECT_EQ(d.lblPreview->Enabled(), c.preview) << c.format;
      const std::u16string caption = d.lblPreview->Caption();
      EXPECT_EQ(caption.substr(0, label.size()), label);
      EXPECT_EQ(caption.size() > label.size(), c.preview) << c.format;
      if (c.preview && c.format == Dialog::kDate) {
        // Looks for the year alone, so the order of day and month in the preview does not matter.
        EXPECT_NE(caption.find(year), std::u16string::npos) << "today";
      }
    }
  });
}

TEST_F(FormulaPropertiesDialogTest, OkRefusesABadNameOrFormulaAtItsField) {
  const struct {
    const char16_t *stored, *name, *formula;
    bool accepted;
    const char16_t* message;  // empty: any
  } cases[] = {
      {u"Total", u"TOTAL", u"Cost*2", true, u""},
      {u"", u"Margin", u"Cost-Qty", true, u""},
      {u"", u"", u"Cost", false, u""},
      {u"", u"cost", u"Qty", false, u"Control with name '\u2068cost\u2069' already exists."},
      {u"", u"Margin", u"", false, u"Formula cannot be blank."},
      {u"", u"Margin", u"Cost+", false, u""},
  };
  for (const auto& c : cases) {
    const Page page(std::string("<html><body><span id=f clv:control=formula clv:controlname=\"") +
                    lvtest::Utf8(c.stored) + "\" clv:datatype=decimal clv:formula=Cost></span></body></html>");
    Make().SetElement(page.ById(u"f").get(), form);
    // Clears the balloons left from the round before, so that those counted below come from this
    // OK.
    CloseBalloons();
    const int result = Show([&](Dialog& d) {
      // Starts on the other tab on purpose for the check below: after a refusal the General page
      // must be active again, since the name and the formula are there.
      d.pcPages->SetActivePage(d.tsFormatting);
      d.ebName->SetText(c.name);
      d.mleFormula->SetText(c.formula);
      Click(*d.btnOk);
      if (!c.accepted) {
        EXPECT_EQ(d.pcPages->ActivePage(), d.tsGeneral) << lvtest::Utf8(c.name);
      }
    });
    // A refused OK gives no modal result, so the run ends as mrCancel.
    EXPECT_EQ(result, c.accepted ? mrOk : mrCancel) << lvtest::Utf8(c.name) << " " << lvtest::Utf8(c.formula);
    // A refusal must show a balloon and an accepted OK must show none.
    EXPECT_EQ(Balloons().empty(), c.accepted)
        << lvtest::Utf8(c.name) << " " << (Balloons().empty() ? "" : lvtest::Utf8(Balloons()[0]));
    if (*c.message) {
      EXPECT_EQ(Balloons(), std::vector<std::u16string>{c.message});
    }
  }
}

TEST_F(FormulaPropertiesDialogTest, ANewControlKeepsItsWidthAndAFormulaOnSeveralLinesIsStoredOnOne) {
  // No element is set here, so the result is read from GetHtml and not from a page.
  Make().SetControlName(u"Total");
  dialog->SetControlWidth(u"150px");
  EXPECT_EQ(Show([](Dialog& d) {
              // The line break is dropped with nothing in its place, giving "Cost*Qty" as for a
              // formula typed on one line.
              d.mleFormula->SetText(u"Cost\r\n*Qty");
              Click(*d.btnOk);
            }),
            mrOk);
  const std::u16string html = dialog->GetHtml();
  EXPECT_NE(html.find(u"clv:formula=\"Cost*Qty\""), std::u16string::npos) << lvtest::Utf8(html);
  // The width given before Show has to come out again in the markup of the new control.
  EXPECT_NE(html.find(u"150px"), std::u16string::npos) << lvtest::Utf8(html);
}

TEST_F(FormulaPropertiesDialogTest, ChangingTheDataTypeClearsTheTargetAndEscapeCancels) {
  const Page page(
      "<html><body><span id=f clv:control=formula clv:controlname=Total clv:datatype=decimal"
      " clv:formula='SETDATA(Cost,\"/_risk/_cost\")'></span></body></html>");
  Make().SetElement(page.ById(u"f").get(), form);
  // Fatal, because the rest means something only if a target was there to be cleared.
  ASSERT_EQ(dialog->Target(), u"/_risk/_cost");
  EXPECT_EQ(Show([](Dialog& d) {
              EXPECT_TRUE(d.btnClearTargetField->Enabled());
              // Changing the type empties the stored target, the field that shows it and the state
              // of the clear button together.
              Choose(*d.cbDataType, u"Text");
              EXPECT_EQ(d.Target(), u"");
              EXPECT_EQ(d.ebTargetField->Text(), u"");
              EXPECT_FALSE(d.btnClearTargetField->Enabled());
              // 27 is the Escape character. The handler takes the key by reference, as key press
              // events do, so it needs a variable. Sent to the formula memo, it must close the
              // whole dialog with mrCancel.
              char16_t escape = 27;
              d.mleFormula->OnKeyPress(d.mleFormula, escape);
            }),
            mrCancel);
  // The type was changed to Text in the dialog, so a written element would show it here.
  EXPECT_EQ(Attribute(page.ById(u"f").get(), u"clv:datatype"), u"decimal") << "Cancel writes nothing";
}

TEST_F(FormulaPropertiesDialogTest, BothPagesPictured) {
  Make().SetControlName(u"Total");
  Show([](Dialog& d) {
    d.mleFormula->SetText(u"Cost*Qty");
    lvtest::Picture(d, "formula_properties_general.png");
    d.pcPages->SetActivePage(d.tsFormatting);
    // Chosen before the second picture is taken, so that the currency settings are enabled in it.
    Choose(*d.cbFormat, u"Currency");
    lvtest::Picture(d, "formula_properties_formatting.png");
  });
}

TEST_F(FormulaPropertiesDialogTest, SelectTargetStoresTheChosenPropertyAndShowsItsName) {
  CCustomCatalogItem* risk = AddCategory(u"_risk", u"Risk");
  AddFields(risk, {{u"_cost", u"Cost", DATAFORMAT_FLOAT}});
  Map context;  // a repeating row of a table bound to the risks: only their fields
  Map::SetProperty(context, u"repeatrowindex", u"true");
  // The row repeats and has a source for its own direction, the combination in which the select
  // button is enabled.
  Map::SetProperty(context, u"datasrc-row", u"/_risk");
  Make().SetInsertionContext(&context);
  // Filled while the chooser shows and compared at the end. If the chooser never opened, it would
  // still be empty there.
  std::u16string caption;
  vcltest::ExpectModal(u"SharedDataDialog", [&](TCustomForm& shown) {
    auto& shared = dynamic_cast<TSharedDataDialog&>(shown);
    caption = shared.Caption();
    // Goes through the nodes at every level, as Cost stands below its category.
    for (TTreeNode* node = shared.tvSharedData->Items().GetFirstNode(); node; node = node->GetNext())
      if (node->Text() == u"Cost") shared.tvSharedData->SetSelected(node);
    Click(*shared.btnOk);
  });
  Show([](Dialog& d) {
    Click(*d.btnSelectField);
    // The field shows the display names of category and property, while the control stores a path
    // inside SETDATA.
    EXPECT_EQ(d.ebTargetField->Text(), u"Risk / Cost");
    EXPECT_TRUE(d.btnClearTargetField->Enabled());
    // GetHtml reflects the choice at once, while the dialog is still open and before any OK.
    EXPECT_NE(d.GetHtml().find(u"SETDATA("), std::u16string::npos);
    Click(*d.btnClearTargetField);
    EXPECT_EQ(d.Target(), u"");
  });
  EXPECT_EQ(caption, LoadLvString(IDS_FORMULA_SELECT_TARGET));
}

}  // namespace formula_properties_dialog_test
