// The add-multiple dialog: captions and help by mode, the cumulative value entries and
// their index, the count's limit and the fixed height without values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/formdialogs/AddMultipleRowsOrColsDialog.h"
#include "lv/tests/dialogs/DialogPictures.h"
#include "lv/tests/formdialogs/ModalRun.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace add_multiple_rows_or_cols_dialog_test {

using namespace vcl;
using Dialog = TAddMutipleRowsOrColsDialog;

// Holds one dialog at a time for the tests. Make builds it and passes mode, maximum and values to
// Initialize, the tests then read the controls and getters directly, and only the count test runs
// it modally. The values go in by pointer, and null means a dialog without a value list.
class AddMultipleRowsOrColsDialogTest : public ::testing::Test {
 protected:
  void TearDown() override { dialog.reset(); }
  Dialog& Make(int mode, const std::vector<std::u16string>* values, int maximum = 50) {
    // The new dialog is built before the assignment frees the previous one, so on a repeated call
    // both exist for a moment.
    dialog = std::make_unique<Dialog>(Application);
    dialog->Initialize(mode, maximum, values);
    return *dialog;
  }
  std::unique_ptr<Dialog> dialog;
};

TEST_F(AddMultipleRowsOrColsDialogTest, TheModeChoosesCaptionsAndHelp) {
  // Mode 7 stands for a value outside the two named modes and expects the column texts, so only 0
  // selects rows.
  const struct {
    int mode;
    const char16_t *caption, *number, *before, *after;
    int help;
  } cases[] = {
      {0, u"Add Multiple Rows", u"&Number of rows:", u"&Above", u"&Below", Dialog::kRowsHelpContext},
      {1, u"Add Multiple Columns", u"&Number of columns:", u"&Left", u"&Right", Dialog::kColumnsHelpContext},
      {7, u"Add Multiple Columns", u"&Number of columns:", u"&Left", u"&Right", Dialog::kColumnsHelpContext},
  };
  for (const auto& c : cases) {
    Make(c.mode, nullptr);
    EXPECT_EQ(dialog->Caption(), c.caption);
    EXPECT_EQ(dialog->lblNumberOf->Caption(), c.number);
    EXPECT_EQ(dialog->rbBefore->Caption(), c.before);
    EXPECT_EQ(dialog->rbAfter->Caption(), c.after);
    EXPECT_EQ(dialog->HelpContext(), c.help);
    // A fresh dialog inserts after, not before, and offers a count of 2.
    EXPECT_FALSE(dialog->IsBefore());
    EXPECT_EQ(dialog->GetCount(), 2);
  }
}

TEST_F(AddMultipleRowsOrColsDialogTest, WithoutValuesTheHeightIsFixed) {
  // The expected heights are plain pixel constants, so the density is pinned before the dialog is
  // created.
  Screen->SetPixelsPerInch(96);
  Make(0, nullptr);
  EXPECT_EQ(dialog->Height(), Dialog::kMinHeight);
  EXPECT_EQ(dialog->Constraints().MinHeight, Dialog::kMinHeight);
  EXPECT_EQ(dialog->Constraints().MaxHeight, Dialog::kMinHeight);
  EXPECT_FALSE(dialog->cbValues->Visible());
  EXPECT_EQ(dialog->GetValueIndex(), -1);
}

TEST_F(AddMultipleRowsOrColsDialogTest, EachEntryJoinsOneMoreValue) {
  const std::vector<std::u16string> values = {u"A", u"B", u"C", u"D"};
  Make(0, &values);
  ASSERT_TRUE(dialog->cbValues->Visible());
  std::vector<std::u16string> entries;
  for (int i = 0; i < dialog->cbValues->Items().Count(); ++i) entries.push_back(dialog->cbValues->Items().Strings(i));
  // Four values give five entries: "None" and then each longer run from the first value on.
  EXPECT_EQ(entries, (std::vector<std::u16string>{u"None", u"A", u"A / B", u"A / B / C", u"A / B / C / D"}));
  EXPECT_EQ(dialog->GetValueIndex(), -1);
  // "None" takes entry 0, so entry 4 maps to value index 3, the last value joined in, and "None"
  // itself maps to -1.
  dialog->cbValues->SetItemIndex(4);
  EXPECT_EQ(dialog->GetValueIndex(), 3);
  // A constraint of 0 means no limit.
  EXPECT_EQ(dialog->Constraints().MaxHeight, 0) << "resizable with values";
}

TEST_F(AddMultipleRowsOrColsDialogTest, ALongValueListWidensTheDialogAtMostTo800) {
  Screen->SetPixelsPerInch(96);
  // The longest entry joins all 60 values: 1800 letters and 59 separators of three characters,
  // 1977 in all, far wider than the cap.
  const std::vector<std::u16string> values(60, std::u16string(30, u'W'));
  Make(0, &values);
  // The cap applies to the list, so the dialog may exceed it by whatever lies beside the combo
  // box, with one pixel of tolerance.
  const int frame = dialog->Width() - dialog->cbValues->Width();
  EXPECT_GT(dialog->Width(), Dialog::kMinWidth);
  EXPECT_LE(dialog->Width(), Dialog::kMaxListWidth + frame + 1);
}

TEST_F(AddMultipleRowsOrColsDialogTest, TheCountStaysWithinTheMaximum) {
  Make(0, nullptr, 50);
  formdialogtest::ShowWithScript<Dialog>(dialog->Name(), *dialog, [](Dialog& d) {
    // The text goes in past the maximum of 50, and the count read after closing must be 50, not
    // 500.
    d.seNumberOf->SetText(u"500");
    lvtest::Picture(d, "add_multiple_rows.png");
    d.SetModalResult(mrOk);
  });
  EXPECT_EQ(dialog->GetCount(), 50);
}

}  // namespace add_multiple_rows_or_cols_dialog_test
