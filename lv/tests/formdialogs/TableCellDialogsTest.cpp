// The split cell dialog (its label by direction, a zero left behind, the count the caller
// reads) and the column width and row height dialog in the display units.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/formdialogs/TableCellDialogs.h"
#include "lv/tests/dialogs/DialogPictures.h"
#include "lv/tests/formdialogs/TableDialogFixture.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace {

using namespace vcl;
using vcltest::Click;

// A length as the field shows it: one decimal, in the user's number format.
std::u16string One(double value) {
  // Takes the decimal separator from a formatted 0.5, where it is the second character: "0,5"
  // gives a comma. This keeps the expected texts right under any such number format.
  const char16_t separator = groundwork::DoubleToStr(0.5, groundwork::eUserFormat)[1];
  // Working in whole tenths avoids a second formatting of the value: 2.5 becomes 25, which splits
  // into "2" and "5". The value must not be negative, or the remainder would bring its own minus
  // sign.
  const long tenths = std::lround(value * 10);
  return groundwork::FromUtf8(std::to_string(tenths / 10)) + separator +
         groundwork::FromUtf8(std::to_string(tenths % 10));
}
using TableCellDialogsTest = formdialogtest::TableDialogTest;

TEST_F(TableCellDialogsTest, TheSplitLabelFollowsTheDirectionAndAZeroLeftBecomesTwo) {
  TSplitCellsDialog dialog(Application);
  EXPECT_EQ(dialog.HelpContext(), TSplitCellsDialog::kHelpContext);
  Show<TSplitCellsDialog>(dialog, [](TSplitCellsDialog& d) {
    // The null check lets a missing active form show up as a failed comparison and not as a crash.
    EXPECT_EQ(Screen->ActiveForm() ? Screen->ActiveForm()->ActiveControl() : nullptr, d.rbSplitIntoColumns);
    EXPECT_EQ(d.lblNumberOf->Caption(), u"&Number of columns:");
    Click(*d.rbSplitIntoRows);
    EXPECT_EQ(d.lblNumberOf->Caption(), u"&Number of rows:");
    EXPECT_FALSE(d.IntoColumns());
    Click(*d.rbSplitIntoColumns);
    EXPECT_EQ(d.lblNumberOf->Caption(), u"&Number of columns:");
    // The zero is replaced when the field loses the focus, so the test first enters the field and
    // then moves on to a radio button. Setting the text alone would not go through that step.
    d.seNumberOf->SetFocus();
    d.seNumberOf->SetText(u"0");
    d.rbSplitIntoRows->SetFocus();
    EXPECT_EQ(d.seNumberOf->Text(), u"2");
  });
}

// The count is read from the text without showing the dialog. Numbers above the range give 100, so
// 100000 becomes 100, while negative, empty or unreadable text gives 2.
TEST_F(TableCellDialogsTest, TheSplitCountIsAWholeNumberHeldToTwoToAHundred) {
  const struct {
    const char16_t* text;
    int count;
  } cases[] = {{u"7", 7}, {u"100", 100}, {u"100000", 100}, {u"-3", 2}, {u"abc", 2}, {u"", 2}, {u"2.5", 2}};
  TSplitCellsDialog dialog(Application);
  for (const auto& c : cases) {
    dialog.seNumberOf->SetText(c.text);
    EXPECT_EQ(dialog.GetCount(), c.count) << lvtest::Utf8(c.text);
  }
}

// At 96 pixels to the inch a pixel is 15 twips. So 1.5 inches is 144 pixels, 5 cm is 2835 twips or
// 189 pixels, and 30.3 points is 606 twips, or 40.4 pixels, rounded to 40.
TEST_F(TableCellDialogsTest, ALengthIsShownInTheDisplayUnitsAndConfirmedInWholePixels) {
  const struct {
    int units;
    int shownPixels;
    std::u16string shown;
    double typed;
    int pixels;
  } cases[] = {
      {CUnitConvert::Inches, 96, One(1.0) + u" in", 1.5, 144},
      {CUnitConvert::Centimeters, 96, One(2.5) + u" cm", 5, 189},  // a centimetre is 567 twips
      {CUnitConvert::Points, 48, One(36.0) + u" point", 30.3, 40},
  };
  for (const auto& c : cases) {
    // The units are stored before the dialog is built, and each case builds its own dialog under
    // its own units.
    SetUnits(c.units);
    TSetWidthOrHeightDialog dialog(Application, TSetWidthOrHeightDialog::kColumnWidth);
    dialog.SetLength(c.shownPixels);
    EXPECT_EQ(dialog.seLength->Text(), c.shown);
    // The length passed in is for display; GetLength stays 0 until OK confirms a value.
    EXPECT_EQ(dialog.GetLength(), 0);
    ASSERT_EQ(Show<TSetWidthOrHeightDialog>(dialog,
                                            [&](TSetWidthOrHeightDialog& d) {
                                              d.seLength->SetValue(c.typed);
                                              Click(*d.btnOk);
                                            }),
              mrOk);
    EXPECT_EQ(dialog.GetLength(), c.pixels) << lvtest::Utf8(c.shown);
  }
}

TEST_F(TableCellDialogsTest, TheRowHeightDialogHasItsOwnTextsAndTheSameBounds) {
  SetUnits(CUnitConvert::Inches);
  TSetWidthOrHeightDialog width(Application, TSetWidthOrHeightDialog::kColumnWidth);
  TSetWidthOrHeightDialog height(Application, TSetWidthOrHeightDialog::kRowHeight);
  EXPECT_EQ(width.Caption(), u"Column Width");
  EXPECT_EQ(width.lblWidthOrHeight->Caption(), u"&Column width:");
  EXPECT_EQ(height.Caption(), u"Row Height");
  EXPECT_EQ(height.lblWidthOrHeight->Caption(), u"&Row height:");
  EXPECT_DOUBLE_EQ(height.seLength->Min(), width.seLength->Min());
  EXPECT_DOUBLE_EQ(height.seLength->Max(), 6.001);
  // The lower bound is 15 pixels expressed in inches, 0.15625, which is why the test sets inches
  // first.
  EXPECT_DOUBLE_EQ(height.seLength->Min(), 15.0 / 96);
}

// Neither script sets a result, so both dialogs close with Cancel once the picture is taken.
TEST_F(TableCellDialogsTest, Pictured) {
  TSplitCellsDialog split(Application);
  Show<TSplitCellsDialog>(split, [](TSplitCellsDialog& d) { lvtest::Picture(d, "split_cell.png"); });
  TSetWidthOrHeightDialog height(Application, TSetWidthOrHeightDialog::kRowHeight);
  height.SetLength(40);
  Show<TSetWidthOrHeightDialog>(height, [](TSetWidthOrHeightDialog& d) { lvtest::Picture(d, "row_height.png"); });
}

}  // namespace
