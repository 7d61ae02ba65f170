// The text box properties dialog: formats and limits that follow the data type, the OK
// checks, size and rotation, grouping in data tables, and the Quick Fill page's options,
// custom list and stored setting.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/formdialogs/TextBoxPropertiesDialog.h"
#include "lv/tests/dialogs/DialogPictures.h"
#include "lv/tests/formdialogs/ControlDialogFixture.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Utf.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace text_box_properties_dialog_test {

using namespace vcl;
using formviewtest::Page;
using platform::ComPtr;
using vcltest::Check;
using vcltest::Choose;
using vcltest::Click;
using Dialog = TTextBoxPropertiesDialog;
using Map = CHtmlElementProperties;

// Every test follows one path. Open builds a one-element page and a new dialog and loads the
// element into it, Show runs the given steps while the dialog is up and returns its modal result,
// and Written reads from the page what OK stored. Since Open replaces page, Written and the dialog
// reference belong to the latest call of Open. Tests that only look at control states work on the
// opened dialog without Show.
class TextBoxPropertiesDialogTest : public formdialogtest::ControlDialogTest<Dialog> {
 protected:
  // A page holding one text box "t" with the attributes, edited by a fresh dialog.
  Dialog& Open(const std::string& attributes, Dialog::ERepeatingRow row = Dialog::ERepeatingRow::kNo,
               Dialog::ETableCell cell = Dialog::ETableCell::kNo, CHtmlElementProperties* context = nullptr) {
    // A plain text box is assumed unless the attributes name a kind themselves;
    // "clv:control=rotatedtext" leaves this part empty, so the tag does not carry the same
    // attribute twice. The equals sign is part of the search so that clv:controlname does not
    // count as a kind.
    const char* kind = attributes.find("clv:control=") == std::string::npos ? "clv:control=text " : "";
    page = std::make_unique<Page>(std::string("<html><body><span id=t class=textbox clv:controlname=Amount ") + kind +
                                  attributes + "></span></body></html>");
    Make();
    dialog->SetInsertionContext(context);
    dialog->SetElement(page->ById(u"t").get(), form, row, cell);
    return *dialog;
  }
  std::u16string Written(const char16_t* name) const { return Attribute(page->ById(u"t").get(), name); }
  static std::vector<std::u16string> Items(TComboBox& box) {
    std::vector<std::u16string> items;
    for (int i = 0; i < box.Items().Count(); ++i) items.push_back(box.Items().Strings(i));
    return items;
  }
  // The width declared in an inline style, empty for none.
  static std::u16string WidthOf(const std::u16string& style) {
    // The name must follow the start of the style or a semicolon, so max-width and border-width
    // are not taken for width. From "color:red; width: 30px ;" the result is "30px": the lazy
    // group leaves trailing blanks to the pattern after it. The search is case-sensitive, so WIDTH
    // yields an empty result.
    const std::string text = lvtest::Utf8(style);
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(R"((?:^|;)\s*width\s*:\s*([^;]*?)\s*(?:;|$))"))) return u"";
    return platform::FromUtf8(match[1].str());
  }
  // Typed decimals come from FormatDouble and not from literals such as "2.5", so the tests do not
  // fix a decimal separator of their own.
  static std::u16string Number(double value) { return FormatDouble(value, true); }
  // Held by the fixture so that the element can still be read after the dialog has closed.
  std::unique_ptr<Page> page;
};

// The lists are compared whole with the box, so the order and the number of entries count as well
// as their names.
const std::vector<std::u16string> kWholeFormats = {u"None", u"Number", u"Currency"};
const std::vector<std::u16string> kDecimalFormats = {u"None", u"Number", u"Currency", u"Percent", u"Scientific"};

TEST_F(TextBoxPropertiesDialogTest, TheFormatsFollowTheEffectiveDataType) {
  Open("clv:datatype=integer");
  Show([](Dialog& d) {
    EXPECT_EQ(d.cbDataType->ItemIndex(), eCtrlDataTypeInteger);
    EXPECT_EQ(Items(*d.cbFormat), kWholeFormats);
    Choose(*d.cbDataType, u"Decimal");
    EXPECT_EQ(Items(*d.cbFormat), kDecimalFormats);
    vcltest::ChooseTab(*d.pcPages, u"Formatting");
    Choose(*d.cbFormat, u"Percent");
    EXPECT_TRUE(d.pnlPercentValueHint->Visible());
    Choose(*d.cbFormat, u"Scientific");
    EXPECT_FALSE(d.pnlPercentValueHint->Visible());
    EXPECT_FALSE(d.xbUseDigitGroupSymbol->Enabled());
    vcltest::ChooseTab(*d.pcPages, u"General");
    Choose(*d.cbDataType, u"Integer");
    EXPECT_EQ(Items(*d.cbFormat), kWholeFormats);
    // Scientific was chosen under Decimal and is no entry of the whole-number list, so going back
    // to Integer cannot keep it and the choice falls back to None.
    EXPECT_EQ(d.cbFormat->ItemIndex(), Dialog::kNone);
    Choose(*d.cbDataType, u"Text");
    EXPECT_FALSE(d.cbFormat->Enabled());
    EXPECT_FALSE(d.xbMin->Enabled());
  });

  // A bound whole-number property decides, whatever the type box shows.
  CCustomCatalogItem* risk = AddCategory(u"_risk", u"Risk");
  AddFields(risk, {{u"_count", u"Count", DATAFORMAT_INT}});
  Open("clv:datatype=integer clv:datasrc=/_risk/_count");
  // Makes sure the binding took effect; without it the steps below would only repeat the case of
  // an unbound control.
  ASSERT_EQ(dialog->sharing->cbDataSharing->ItemIndex(), TDataSharingPanel::kApplySharing);
  // The index is set from code and UpdateControls is called by hand, which puts the box and the
  // bound property at odds: the box keeps showing Decimal, while the effective type and the format
  // list follow the integer property.
  dialog->cbDataType->SetItemIndex(eCtrlDataTypeDecimal);
  dialog->UpdateControls();
  EXPECT_EQ(dialog->cbDataType->ItemIndex(), eCtrlDataTypeDecimal);
  EXPECT_EQ(dialog->EffectiveDataType(), eCtrlDataTypeInteger);
  EXPECT_EQ(Items(*dialog->cbFormat), kWholeFormats);
}

TEST_F(TextBoxPropertiesDialogTest, LimitsAreNormalisedForTheType) {
  // Halves go up, not away from zero: 2.5 gives floor(3.0) = 3 and -2.5 gives floor(-2.0) = -2,
  // where rounding away from zero would give -3. Whole values stay as they are, and text that is
  // no number empties the box.
  const struct {
    std::u16string typed, integer;
  } cases[] = {{Number(2.5), u"3"}, {Number(-2.5), u"-2"}, {Number(7), u"7"}, {u"abc", u""}};
  for (const auto& c : cases) {
    Open("clv:datatype=decimal");
    Show([&](Dialog& d) {
      Check(*d.xbMin);
      ASSERT_TRUE(d.ebMin->Enabled());
      d.ebMin->SetText(c.typed);
      // The limit is typed while the type is still Decimal; it is this change of type that
      // rewrites the text in the box.
      Choose(*d.cbDataType, u"Integer");
      EXPECT_EQ(d.ebMin->Text(), c.integer) << lvtest::Utf8(c.typed);
    });
  }
}

TEST_F(TextBoxPropertiesDialogTest, OkRefusesBadLimitsAndDefaultsAndDropsAnEmptyLimit) {
  // The rows are a maximum below the minimum, a default of 9 outside 1 to 5, and an empty minimum
  // beside a valid maximum and default. A "?" asks for exactly one balloon without comparing its
  // text.
  const struct {
    const char16_t *min, *max, *value;
    std::u16string message;  // empty: OK passes
  } cases[] = {
      {u"10", u"5", u"", LoadLvString(IDS_TEXTBOX_MAX_BELOW_MIN)},
      {u"1", u"5", u"9", u"?"},  // the validator's own text
      {u"", u"5", u"3", u""},
  };
  for (const auto& c : cases) {
    Open("clv:datatype=integer");
    const int result = Show([&](Dialog& d) {
      Check(*d.xbMin);
      Check(*d.xbMax);
      d.ebMin->SetText(c.min);
      d.ebMax->SetText(c.max);
      d.ebDefaultValue->SetText(c.value);
      Click(*d.btnOk);
      const std::vector<std::u16string> balloons = Balloons();
      if (c.message.empty()) {
        EXPECT_TRUE(balloons.empty());
        // The box was checked a few steps earlier, so it is OK that clears it.
        EXPECT_FALSE(d.xbMin->Checked()) << "an empty minimum is dropped";
      } else {
        // A failed ASSERT leaves only the lambda, which is enough to keep balloons[0] from being
        // read out of an empty vector.
        ASSERT_EQ(balloons.size(), 1u);
        if (c.message != u"?") {
          EXPECT_EQ(balloons[0], c.message);
        }
      }
      CloseBalloons();
    });
    // A refused OK does not set the modal result to mrOk, so Show comes back with mrCancel for
    // those rows.
    EXPECT_EQ(result, c.message.empty() ? mrOk : mrCancel) << lvtest::Utf8(c.min) << " " << lvtest::Utf8(c.value);
  }
  // These lines read the page of the last Open, which is the row that passes. That row has to stay
  // last in the table, because each turn of the loop builds a new page.
  EXPECT_EQ(Written(u"clv:default-value"), u"3");
  EXPECT_NE(Written(u"clv:format").find(u"max:5"), std::u16string::npos) << lvtest::Utf8(Written(u"clv:format"));
  EXPECT_EQ(Written(u"clv:format").find(u"min:"), std::u16string::npos);
}

TEST_F(TextBoxPropertiesDialogTest, RotationKeepsOrDropsTheSize) {
  // Each row starts at 80px by 20px. The first two begin rotated and are set upright, which gives
  // 100% inside a table cell and 150px outside one. The third turns plain text and gets 30px, and
  // the fourth leaves the rotation alone and keeps its 80px.
  const struct {
    const char* control;
    Dialog::ETableCell cell;
    bool rotate;
    const char16_t *kind, *width;  // a changed rotation drops the stored size for the markup's own
  } cases[] = {
      {"rotatedtext", Dialog::ETableCell::kYes, false, u"text", u"100%"},
      {"rotatedtext", Dialog::ETableCell::kNo, false, u"text", u"150px"},  // the plain default
      {"text", Dialog::ETableCell::kNo, true, u"rotatedtext", u"30px"},    // the rotated default
      {"text", Dialog::ETableCell::kNo, false, u"text", u"80px"},
  };
  for (const auto& c : cases) {
    Open(std::string("style=\"width:80px;height:20px\" clv:control=") + c.control, Dialog::ERepeatingRow::kNo, c.cell);
    EXPECT_EQ(Show([&](Dialog& d) {
                vcltest::ChooseTab(*d.pcPages, u"Formatting");
                // Wrapping is ticked before the rotation is set, so that in the row that rotates
                // there is a tick to remove. The check below wants the box both disabled and
                // cleared.
                if (std::string(c.control) == "text") Check(*d.xbWrapText);
                Check(*d.xbRotateText, c.rotate);
                if (c.rotate) {
                  EXPECT_FALSE(d.xbWrapText->Enabled() || d.xbWrapText->Checked());
                }
                Click(*d.btnOk);
              }),
              mrOk);
    EXPECT_EQ(Written(u"clv:control"), c.kind) << c.control;
    EXPECT_EQ(WidthOf(Written(u"style")), c.width) << c.control << " rotate " << c.rotate;
  }
}

TEST_F(TextBoxPropertiesDialogTest, GroupingNeedsARepeatingRowWhoseRowsAreNotBound) {
  CHtmlElementProperties bound;
  Map::SetProperty(bound, u"control", u"datatable");
  Map::SetProperty(bound, u"repeatrowindex", u"true");
  // Of the two contexts only this one names a source for its rows. Cells can still be merged
  // there, but the auto-populate box is disabled.
  Map::SetProperty(bound, u"datasrc-row", u"/_risk");
  CHtmlElementProperties unbound;
  Map::SetProperty(unbound, u"repeatrowindex", u"true");
  const struct {
    Dialog::ERepeatingRow row;
    CHtmlElementProperties* context;
    bool merge, copy;
  } cases[] = {
      {Dialog::ERepeatingRow::kNo, nullptr, false, false},
      {Dialog::ERepeatingRow::kOnly, &unbound, true, true},
      {Dialog::ERepeatingRow::kOnly, &bound, true, false},
  };
  for (const auto& c : cases) {
    Dialog& d = Open("clv:auto-populate=true", c.row, Dialog::ETableCell::kYes, c.context);
    EXPECT_EQ(d.xbMergeCells->Enabled(), c.merge);
    EXPECT_EQ(d.xbAutoPopulate->Enabled(), c.copy);
    // The markup asks for auto-populate in every row of the table. With no repeating row the box
    // is disabled but keeps its tick, in the unbound row it is enabled and ticked, and in the
    // bound row it is disabled and the tick is gone.
    EXPECT_EQ(d.xbAutoPopulate->Checked(), c.copy || c.row == Dialog::ERepeatingRow::kNo);
  }
}

TEST_F(TextBoxPropertiesDialogTest, QuickFillOffersColumnOnlyInARepeatingRow) {
  CHtmlElementProperties row;
  Map::SetProperty(row, u"repeatrowindex", u"true");
  const std::vector<std::u16string> outside = {LoadLvString(IDS_QUICKFILL_NONE), LoadLvString(IDS_QUICKFILL_SOURCE),
                                               LoadLvString(IDS_QUICKFILL_CUSTOM)};
  // The stored "column" does not add the entry to the list; outside a repeating row the setting
  // reads as none.
  EXPECT_EQ(Items(*Open("clv:quick-fill=column").quickFill->cbQuickFill), outside);
  EXPECT_EQ(dialog->quickFill->Option(), CFormTextBoxProxy::eQuickFillNone) << "no column outside a row";
  Open("clv:quick-fill=column", Dialog::ERepeatingRow::kOnly, Dialog::ETableCell::kYes, &row);
  ASSERT_EQ(dialog->quickFill->cbQuickFill->Items().Count(), 4);
  // Column takes index 1, where Source stands outside a repeating row. An index in this box
  // therefore does not name the same option in both cases; Option() tells which one is meant.
  EXPECT_EQ(dialog->quickFill->cbQuickFill->Items().Strings(1), LoadLvString(IDS_QUICKFILL_COLUMN));
  EXPECT_EQ(dialog->quickFill->Option(), CFormTextBoxProxy::eQuickFillColumn);
  EXPECT_TRUE(dialog->quickFill->pnlQuickFillColumn->Visible());
  EXPECT_FALSE(dialog->quickFill->pnlQuickFillNone->Visible());
}

TEST_F(TextBoxPropertiesDialogTest, QuickFillStoredSettingReadsAndWritesBack) {
  // The first row holds list items spelled like option names, which must stay items. In the
  // fourth, " x \r\r y\r" splits into " x ", an empty line and " y"; the items are trimmed, the
  // empty one is dropped and each is closed by a semicolon, giving "custom:x;y;".
  const struct {
    const char *attributes, *list;  // list: the custom list typed before OK, null to keep
    std::u16string stored;
  } cases[] = {
      {"clv:quick-fill=\"custom:column;source;\"", nullptr, u"custom:column;source;"},
      {"clv:datatype=integer clv:quick-fill=\"custom:1;2;\"", " \r\r", u"custom:"},
      {"clv:datatype=decimal clv:quick-fill=\"custom:1.5;\"", nullptr, u"custom:1.5;"},
      {"clv:quick-fill=\"custom:a;\"", " x \r\r y\r", u"custom:x;y;"},
      {"clv:quick-fill=none", nullptr, u"none"},
  };
  for (const auto& c : cases) {
    Dialog& d = Open(c.attributes);
    // The custom panel must be showing in every row but the one whose setting is none.
    EXPECT_TRUE(d.quickFill->pnlQuickFillCustom->Visible() ||
                std::string(c.attributes).find("none") != std::string::npos);
    // Rows with a null list leave the memo as it was loaded, so they test a plain read and write
    // back.
    if (c.list) d.quickFill->mmQuickFillCustomList->SetText(platform::FromUtf8(c.list));
    EXPECT_EQ(Show([](Dialog& shown) { Click(*shown.btnOk); }), mrOk) << c.attributes;
    EXPECT_EQ(Written(u"clv:quick-fill"), c.stored) << c.attributes;
  }
}

TEST_F(TextBoxPropertiesDialogTest, QuickFillOkChecks) {
  std::u16string semicolon = LoadLvString(IDS_QUICKFILL_NOT_ALLOWED);
  groundwork::StringReplace(semicolon, u"%s", u";");
  // A selStart of -1 means that the selection is not looked at. Positions count a line break as
  // one character: in "ab\rc;d\r" the semicolon is at 4, and in "1\rx\r" the x is at 2, so the
  // selection marks just the offending text.
  const struct {
    const char* attributes;
    const char16_t* list;
    std::u16string message;
    int selStart, selLength;
  } cases[] = {
      {"clv:quick-fill=\"custom:a;\"", u" \r \r", LoadLvString(IDS_QUICKFILL_NEEDS_LIST), -1, 0},
      {"clv:quick-fill=\"custom:a;\"", u"ab\rc;d\r", semicolon, 4, 1},
      {"clv:datatype=integer clv:quick-fill=\"custom:1;\"", u"1\rx\r", u"?", 2, 1},
  };
  for (const auto& c : cases) {
    Open(c.attributes);
    Show([&](Dialog& d) {
      d.quickFill->mmQuickFillCustomList->SetText(c.list);
      Click(*d.btnOk);
      const std::vector<std::u16string> balloons = Balloons();
      ASSERT_EQ(balloons.size(), 1u) << c.attributes;
      if (c.message != u"?") {
        EXPECT_EQ(balloons[0], c.message);
      }
      // No step here changes the tab, so it is the failed check that has to bring the Quick Fill
      // page to the front.
      EXPECT_EQ(d.pcPages->ActivePage(), d.tsQuickFillSheet);
      if (c.selStart >= 0) {
        EXPECT_EQ(d.quickFill->mmQuickFillCustomList->SelStart(), c.selStart);
        EXPECT_EQ(d.quickFill->mmQuickFillCustomList->SelLength(), c.selLength);
      }
      CloseBalloons();
    });
  }
}

// Switching to a number type empties a chosen source, and OK then asks for one.
TEST_F(TextBoxPropertiesDialogTest, ANumberTypeEmptiesTheQuickFillSource) {
  Dialog& d = Open("clv:quick-fill=\"source:/_risk/_name\"");
  // The path is there right after loading, so the complaint below comes from the change of type
  // and not from a setting that was never read.
  EXPECT_EQ(d.quickFill->Path(), u"/_risk/_name");
  Show([](Dialog& shown) {
    Choose(*shown.cbDataType, u"Integer");
    Click(*shown.btnOk);
    EXPECT_EQ(Balloons(), std::vector<std::u16string>{LoadLvString(IDS_QUICKFILL_NEEDS_SOURCE)});
    CloseBalloons();
  });
}

TEST_F(TextBoxPropertiesDialogTest, TheCustomListButtonsMoveAndDeleteTheCurrentLine) {
  const struct {
    int caretLine, tag;
    const char16_t* after;
    int currentAfter;
  } cases[] = {
      {2, TQuickFillPage::kDelete, u"a\rb\r", 1},
      {1, TQuickFillPage::kMoveUp, u"b\ra\rc\r", 0},
      {1, TQuickFillPage::kMoveDown, u"a\rc\rb\r", 2},
      {0, TQuickFillPage::kDelete, u"b\rc\r", 0},
  };
  for (const auto& c : cases) {
    Dialog& d = Open("clv:quick-fill=\"custom:a;b;c;\"");
    TRichEdit& list = *d.quickFill->mmQuickFillCustomList;
    list.SetSelStart(c.caretLine * 2);
    ASSERT_EQ(d.quickFill->CurrentLine(), c.caretLine);
    // The array is indexed by the tag in the table, so its order has to match the values of
    // kMoveUp, kMoveDown and kDelete.
    TBitBtn* buttons[] = {d.quickFill->btnCustomQFUp, d.quickFill->btnCustomQFDown, d.quickFill->btnCustomQFDelete};
    d.quickFill->OnCustomQFBtnClick(buttons[c.tag]);
    std::u16string text;
    for (int i = 0; i < list.Lines().Count(); ++i) text += list.Lines().Strings(i) + u"\r";
    // Only the leading part is compared, so an empty line that the control reports after the last
    // break does not fail the row.
    EXPECT_EQ(text.substr(0, std::u16string(c.after).size()), c.after) << c.tag;
    // The caret goes with a moved line, from 1 to 0 or to 2. After a delete it stays at the same
    // index, now the following line, or steps back to 1 when the last line was removed.
    EXPECT_EQ(d.quickFill->CurrentLine(), c.currentAfter) << c.tag;
  }
  Dialog& d = Open("clv:quick-fill=\"custom:a;b;\"");
  d.quickFill->mmQuickFillCustomList->SetSelStart(0);
  // The caret was set from code, so the buttons are brought up to date by hand before their state
  // is read.
  d.quickFill->UpdateListButtons();
  EXPECT_FALSE(d.quickFill->btnCustomQFUp->Enabled());
  EXPECT_TRUE(d.quickFill->btnCustomQFDown->Enabled());
  d.quickFill->mmQuickFillCustomList->SetSelStart(4);  // after the last line break
  d.quickFill->UpdateListButtons();
  // With two items "a\rb\r" is four characters long, so the caret at 4 is on no item. CurrentLine
  // says so with -1, and there is nothing to delete.
  EXPECT_EQ(d.quickFill->CurrentLine(), -1);
  EXPECT_FALSE(d.quickFill->btnCustomQFDelete->Enabled());
}

TEST_F(TextBoxPropertiesDialogTest, AllPagesPictured) {
  Open("clv:datatype=decimal clv:format=\"type:currency;dec-place:2\" clv:quick-fill=\"custom:1;2;\"");
  Show([](Dialog& d) {
    lvtest::Picture(d, "text_box_properties_general.png");
    d.pcPages->SetActivePage(d.tsFormatting);
    lvtest::Picture(d, "text_box_properties_formatting.png");
    d.pcPages->SetActivePage(d.tsQuickFillSheet);
    lvtest::Picture(d, "text_box_properties_quick_fill_custom.png");
    // The choice changes what the page shows, so this picture has to come after the one of the
    // custom list.
    Choose(*d.quickFill->cbQuickFill, LoadLvString(IDS_QUICKFILL_NONE));
    lvtest::Picture(d, "text_box_properties_quick_fill_none.png");
  });
}

}  // namespace text_box_properties_dialog_test
