// The insert layout table dialog (its markup, widths in each display unit, border colour
// and the checks on OK) and the insert row or column dialog by kind.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/formdialogs/InsertTableDialogs.h"
#include "lv/tests/dialogs/DialogPictures.h"
#include "lv/tests/formdialogs/TableDialogFixture.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace insert_table_dialogs_test {

using namespace vcl;
using vcltest::Click;
using Dialog = TInsertTableDialog;

// Covers two dialogs: one that builds the markup of a layout table from counts, a border and a
// column width, and one that asks how many rows or columns to insert and on which side. Scripts
// type into the controls and press OK, and the tests then read the markup or the count from the
// closed dialog. User writes a number the way the user's settings show it, so typed widths and
// expected messages agree with what the dialog reads and prints.
std::u16string User(double value) { return groundwork::DoubleToStr(value, groundwork::eUserFormat); }

// Counts the places where the part starts. The search moves on by one character, so overlapping
// matches would count separately.
size_t Count(const std::u16string& text, const std::u16string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

using InsertTableDialogsTest = formdialogtest::TableDialogTest;

TEST_F(InsertTableDialogsTest, TheDefaultsOnAPageOf600PixelsGiveTwoByTwoCellsOf299Pixels) {
  Dialog dialog(Application);
  dialog.SetPageWidth(600);
  ASSERT_EQ(Show<Dialog>(dialog, [](Dialog& d) { Click(*d.btnOk); }), mrOk);
  const std::u16string html = dialog.GetTableHtml();
  // The match is allowed only at position 0, so the markup must begin exactly like this. Each
  // column gets 600 / 2 - 1 = 299 pixels.
  EXPECT_EQ(html.rfind(u"<table cellpadding=\"1px\" style=\"table-layout: fixed; word-wrap: break-word; "
                       u"border-collapse: collapse\"><colgroup><col style=\"width: 299px\"><col style=\"width: "
                       u"299px\"></colgroup><tr style=\"min-height: 20px\"><td STYLE=\"border-width: 1px; "
                       u"border-style: none; border-color: black;;vertical-align=top; font-size: 10pt; "
                       u"font-family: Verdana; \"></td>",
                       0),
            0u)
      << lvtest::Utf8(html);
  EXPECT_EQ(Count(html, u"<tr "), 2u);
  EXPECT_EQ(Count(html, u"<td "), 4u);
  // The border colour and the column width stay disabled until the border is ticked or a fixed
  // column width is chosen.
  EXPECT_FALSE(dialog.border.combo->Enabled());
  EXPECT_FALSE(dialog.seColWidth->Enabled());
}

TEST_F(InsertTableDialogsTest, ABorderInPureRedIsWrittenInLowerCaseHexOnEveryCell) {
  Dialog dialog(Application);
  dialog.SetPageWidth(600);
  Show<Dialog>(dialog, [](Dialog& d) {
    Click(*d.xbBorder);
    EXPECT_TRUE(d.border.combo->Enabled());
    // clRed keeps red in its lowest byte, while HTML writes red first, so the bytes must be
    // swapped to get #ff0000.
    d.border.combo->SetSelectedColor(clRed);
    d.seNumRows->SetText(u"3");
    d.seNumCols->SetText(u"4");
    Click(*d.btnOk);
  });
  const std::u16string html = dialog.GetTableHtml();
  // The border style is repeated on every cell: 3 rows of 4 columns give 12.
  EXPECT_EQ(Count(html, u"border-style: solid; border-color: #ff0000;vertical-align=top"), 12u) << lvtest::Utf8(html);
  // Four columns on 600 pixels get 600 / 4 - 1 = 149 each.
  EXPECT_EQ(Count(html, u"width: 149px"), 4u);
}

TEST_F(InsertTableDialogsTest, AColumnWidthIsTypedInTheDisplayUnitsAndWrittenInPixels) {
  // Widths are converted at 96 pixels to the inch: 1.5 in gives 144, 2.54 cm is one inch and gives
  // 96, and 50.8 mm is two inches and gives 192.
  const struct {
    int units;
    const char16_t* suffix;
    double typed;
    int pixels;
  } cases[] = {
      {CUnitConvert::Inches, u" in", 1.5, 144},
      {CUnitConvert::Centimeters, u" cm", 2.54, 96},
      {CUnitConvert::Millimeters, u" mm", 50.8, 192},
  };
  for (const auto& c : cases) {
    // The units are set before the dialog is constructed, because the suffix is expected to be
    // right straight after construction.
    SetUnits(c.units);
    Dialog dialog(Application);
    EXPECT_EQ(dialog.seColWidth->Suffix(), c.suffix);
    // Each suffix is a space and two letters, hence the last three characters.
    EXPECT_EQ(dialog.seColWidth->Text().substr(dialog.seColWidth->Text().size() - 3), c.suffix);
    ASSERT_EQ(Show<Dialog>(dialog,
                           [&](Dialog& d) {
                             Click(*d.rbColWidth);
                             EXPECT_TRUE(d.seColWidth->Enabled());
                             // The number is written in the user's format so that its decimal
                             // separator is the one the dialog expects.
                             d.seColWidth->SetText(User(c.typed) + c.suffix);
                             Click(*d.btnOk);
                           }),
              mrOk)
        << lvtest::Utf8(c.suffix);
    EXPECT_NE(dialog.GetTableHtml().find(u"width: " + groundwork::FromUtf8(std::to_string(c.pixels)) + u"px"),
              std::u16string::npos)
        << lvtest::Utf8(dialog.GetTableHtml());
  }
}

// Each case has one bad field. Counts must lie between 1 and 30, and text that is no number gets
// the same message. A width must lie between 0.2 and 6 inches.
TEST_F(InsertTableDialogsTest, OkRefusesCountsAndWidthsOutOfRangeWithTheBoundsNamed) {
  SetUnits(CUnitConvert::Inches);
  const struct {
    const char16_t *rows, *columns, *width;
    std::u16string message;
  } cases[] = {
      {u"31", u"2", nullptr, u"Value must be between 1 and 30"},
      {u"0", u"2", nullptr, u"Value must be between 1 and 30"},
      {u"2", u"x", nullptr, u"Value must be between 1 and 30"},
      {u"2", u"2", u"0.1 in", u"Value must be between " + User(0.2) + u" and 6"},
      {u"2", u"2", u"6.5 in", u"Value must be between " + User(0.2) + u" and 6"},
  };
  for (const auto& c : cases) {
    Dialog dialog(Application);
    // Balloons left from the previous case would spoil the exact comparison below.
    CloseBalloons();
    EXPECT_EQ(Show<Dialog>(dialog,
                           [&](Dialog& d) {
                             d.seNumRows->SetText(c.rows);
                             d.seNumCols->SetText(c.columns);
                             if (c.width) {
                               Click(*d.rbColWidth);
                               d.seColWidth->SetText(c.width);
                             }
                             d.btnOk->Click();  // Enter: the field is not left
                             // A refused OK leaves the dialog open without a result; the run then
                             // ends in mrCancel.
                             EXPECT_EQ(d.ModalResult(), mrNone);
                           }),
              mrCancel);
    // Exactly one balloon is expected, so a bad field must not raise a second message.
    EXPECT_EQ(Balloons(), std::vector<std::u16string>{c.message}) << lvtest::Utf8(c.rows) << lvtest::Utf8(c.columns);
  }
  Dialog dialog(Application);
  EXPECT_EQ(Show<Dialog>(dialog,
                         [](Dialog& d) {
                           Click(*d.rbColWidth);
                           // The upper bound is inclusive. 6.5 inches was refused above with the
                           // same entry steps.
                           d.seColWidth->SetText(u"6 in");
                           d.btnOk->Click();
                         }),
            mrOk)
      << "six inches pass";
}

// One dialog class serves both kinds. SetUp must supply the caption, label, side names and help
// context, as well as the largest count allowed.
TEST_F(InsertTableDialogsTest, TheRowOrColumnDialogTakesItsTextsAndLimitByKind) {
  using RowsDialog = TInsertTableRowOrColumnDialog;
  const struct {
    RowsDialog::EKind kind;
    const char16_t *caption, *label, *before, *after;
    int help;
  } cases[] = {
      {RowsDialog::kRows, u"Insert Row", u"&Number of rows:", u"&Above", u"&Below", RowsDialog::kRowsHelpContext},
      {RowsDialog::kColumns, u"Insert Column", u"&Number of columns:", u"&Left", u"&Right",
       RowsDialog::kColumnsHelpContext},
  };
  for (const auto& c : cases) {
    RowsDialog dialog(Application);
    dialog.SetUp(c.kind, 2);  // a layout table of 98 rows: 100 - 98
    EXPECT_EQ(dialog.Caption(), c.caption);
    EXPECT_EQ(dialog.lblNumberOf->Caption(), c.label);
    EXPECT_EQ(dialog.rbBefore->Caption(), c.before);
    EXPECT_EQ(dialog.rbAfter->Caption(), c.after);
    EXPECT_EQ(dialog.HelpContext(), c.help);
    // Inserting after the current row or column is the preset choice.
    EXPECT_TRUE(dialog.IsAfter());
    Show<RowsDialog>(dialog, [](RowsDialog& d) {
      d.seNumberOf->SetText(u"5");
      // The count is limited when it is read, even though the box still has the focus: 5 becomes
      // 2.
      EXPECT_EQ(d.GetCount(), 2) << "held to the maximum";
      d.seNumberOf->SetText(u"1");
      Click(*d.rbBefore);
      Click(*d.btnOk);
    });
    // Count and side are read again after closing, as a caller would do.
    EXPECT_EQ(dialog.GetCount(), 1);
    EXPECT_FALSE(dialog.IsAfter());
  }
}

TEST_F(InsertTableDialogsTest, Pictured) {
  Dialog dialog(Application);
  Show<Dialog>(dialog, [](Dialog& d) {
    Click(*d.xbBorder);
    lvtest::Picture(d, "insert_layout_table.png");
  });
  TInsertTableRowOrColumnDialog rows(Application);
  rows.SetUp(TInsertTableRowOrColumnDialog::kColumns, 10);
  Show<TInsertTableRowOrColumnDialog>(
      rows, [](TInsertTableRowOrColumnDialog& d) { lvtest::Picture(d, "insert_table_column.png"); });
}

}  // namespace insert_table_dialogs_test
