/*
 * Feeds import results into a summary and checks the window that presents it: the counting
 * sentences, which of its three sections appear, how the window and its columns are sized, and how
 * it closes. The tests fill the summary first and build the dialog on it afterwards, since the
 * sections and the starting size are checked right after construction. Heights add up from fixed
 * parts: 26 for each visible section header, 170 for opened details and 45 for the buttons, plus
 * the window frame.
 */
#include <gtest/gtest.h>

#include "lv/dialogs/LVDImportResultDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

using Sink = IImportLVDEventSink;

// The summary belongs to the fixture, and the test framework makes a new fixture for each test, so
// counts start from nothing. The configuration service is registered before any dialog is built.
class LVDImportResultDialogTest : public VclTest {
 protected:
  void SetUp() override { GetServiceBroker()->RegisterService(servicehub::kConfigurationServiceGuid, &configuration); }
  void TearDown() override {
    GetServiceBroker()->UnregisterService(servicehub::kConfigurationServiceGuid);
    VclTest::TearDown();
  }
  // Reports one category. The existing category always has the id _other and the same name as the
  // imported one, which gives a conflict something to describe; the code selects the detail and
  // matters to the tests of failures.
  void Category(Sink::EImportResult result, const char16_t* id, const char16_t* name, int code = 0) {
    Sink::CImportDetail detail;
    detail.CategoryId = id;
    detail.CategoryName = name;
    detail.ExistingCategoryId = u"_other";
    detail.ExistingCategoryName = name;
    detail.DetailCode = code;
    summary.OnImportItem(Sink::itCategory, result, detail);
  }
  // Reports one field. The category argument serves as both id and name, and the existing-item
  // members keep their defaults.
  void Field(Sink::EImportResult result, const char16_t* category, const char16_t* id, const char16_t* name) {
    Sink::CImportDetail detail;
    detail.CategoryId = category;
    detail.CategoryName = category;
    detail.FieldId = id;
    detail.FieldName = name;
    summary.OnImportItem(Sink::itField, result, detail);
  }
  // The height of a window whose client area is that high.
  static int WindowHeight(TForm& form, int client) { return client + form.Height() - form.ClientHeight(); }

  lvtest::CDesktopHelpConfiguration configuration;
  CImportLVDSummary summary;
};

// The verb is singular only when the total is one: one category and three fields take "were", as
// do two categories and one field. The details passed are empty and identical, so the count goes
// by calls and does not merge duplicates.
TEST_F(LVDImportResultDialogTest, SummariesCountCategoriesAndFieldsInWords) {
  struct Case {
    int categories, fields;
    const char16_t* text;
  };
  const Case cases[] = {
      {0, 0, u""},
      {0, 1, u"1 field was imported successfully."},
      {1, 0, u"1 category was imported successfully."},
      {2, 1, u"2 categories and 1 field were imported successfully."},
      {1, 3, u"1 category and 3 fields were imported successfully."},
  };
  for (const Case& c : cases) {
    CImportLVDSummary counted;
    for (int i = 0; i < c.categories; ++i) counted.OnImportItem(Sink::itCategory, Sink::irImported, {});
    for (int i = 0; i < c.fields; ++i) counted.OnImportItem(Sink::itField, Sink::irImported, {});
    EXPECT_EQ(TLVDImportResultDialog::SummaryText(counted, Sink::irImported), c.text);
  }
  // One summary holds two different results here, and each sentence must count only its own.
  CImportLVDSummary other;
  other.OnImportItem(Sink::itField, Sink::irConflict, {});
  other.OnImportItem(Sink::itCategory, Sink::irExisting, {});
  EXPECT_EQ(TLVDImportResultDialog::SummaryText(other, Sink::irConflict),
            u"1 field was not imported due to conflict with the current project.");
  EXPECT_EQ(TLVDImportResultDialog::SummaryText(other, Sink::irExisting), u"1 category was already in the project.");
}

TEST_F(LVDImportResultDialogTest, NothingInAnyResultLeavesOnlyTheButtons) {
  TLVDImportResultDialog dialog(Application, summary);
  for (auto* section : {&dialog.success, &dialog.fail, &dialog.alreadyIn}) EXPECT_FALSE(section->header->Visible());
  // Without headers the client area is just the button strip. Equal minimum and maximum heights
  // then fix the window's height.
  EXPECT_EQ(dialog.Height(), WindowHeight(dialog, TLVDImportResultDialog::kButtonsHeight));
  EXPECT_EQ(dialog.Constraints().MinHeight, dialog.Height());
  EXPECT_EQ(dialog.Constraints().MaxHeight, dialog.Height());
  EXPECT_EQ(dialog.ClientWidth(), TLVDImportResultDialog::kClientWidth);
}

TEST_F(LVDImportResultDialogTest, OnlyFailuresShowTheFailureSectionWidenedWithItsReasons) {
  Category(Sink::irConflict, u"_risk", u"Risk", 1);
  TLVDImportResultDialog dialog(Application, summary);
  EXPECT_FALSE(dialog.success.header->Visible());
  EXPECT_TRUE(dialog.fail.header->Visible());
  EXPECT_FALSE(dialog.alreadyIn.header->Visible());
  // Widened for the reasons, and further when the heading needs it to show whole.
  const int widening = dialog.ClientWidth() - TLVDImportResultDialog::kClientWidth;
  // Only a lower bound is certain, because the heading's width depends on the font; the checks
  // below therefore use the measured widening.
  EXPECT_GE(widening, TLVDImportResultDialog::kFailureWidening);
  EXPECT_LE(dialog.fail.label->Left() + dialog.fail.label->Width(), dialog.fail.header->Width());
  EXPECT_EQ(dialog.Constraints().MinWidth, dialog.Width());
  // The widening at construction goes whole to the reasons column, unlike a later resize, which is
  // shared between both columns. The single column of the success list takes all of it too.
  EXPECT_EQ(dialog.fail.list->Column(1)->Width(), 245 + widening);
  EXPECT_EQ(dialog.success.list->Column(0)->Width(), 345 + widening);
  ASSERT_EQ(dialog.fail.list->Items().Count(), 1);
  EXPECT_EQ(dialog.fail.list->Items().Item(0)->Caption(), u"Risk");
  // The braces fill the detail in member order and must match what Category reported above,
  // including the existing id _other and code 1; the row has to show the summary's own reason for
  // it.
  EXPECT_EQ(dialog.fail.list->Items().Item(0)->SubItems().Strings(0),
            CImportLVDSummary::CreateErrorDetail(
                Sink::CImportDetail{u"_risk", u"Risk", u"", u"", u"_other", u"Risk", u"", u"", 1}));
  EXPECT_EQ(dialog.Height(), WindowHeight(dialog, TLVDImportResultDialog::kHeaderHeight + 45));
}

TEST_F(LVDImportResultDialogTest, ExpandingStacksTheDetailsAndTheColumnsFollowTheWidth) {
  Category(Sink::irImported, u"_risk", u"Risk");
  Field(Sink::irImported, u"_risk", u"_cost", u"Cost");
  Field(Sink::irExisting, u"_team", u"_role", u"Role");
  TLVDImportResultDialog dialog(Application, summary);
  dialog.Show();
  EXPECT_EQ(dialog.ClientWidth(), 364);
  // Imported and existing items show two headers, so the collapsed client height is 2 * 26 + 45 =
  // 97; opening one section's details makes it 267.
  EXPECT_EQ(dialog.Height(), WindowHeight(dialog, 2 * 26 + 45));
  std::vector<std::pair<std::u16string, std::u16string>> lines;
  // The expected rows come from the summary itself, so this checks that the list shows them
  // completely and in order, not how they are worded.
  summary.GetDetails(Sink::irImported, lines);
  ASSERT_EQ(dialog.success.list->Items().Count(), static_cast<int>(lines.size()));
  for (int i = 0; i < dialog.success.list->Items().Count(); ++i)
    EXPECT_EQ(dialog.success.list->Items().Item(i)->Caption(), lines[i].first);
  Click(*dialog.success.plus);
  EXPECT_TRUE(dialog.success.details->Visible());
  EXPECT_TRUE(dialog.success.minus->Visible());
  EXPECT_FALSE(dialog.success.plus->Visible());
  EXPECT_EQ(dialog.Height(), WindowHeight(dialog, 2 * 26 + 170 + 45));
  // The second header moves below the opened details, to 26 + 170 = 196.
  EXPECT_EQ(dialog.alreadyIn.header->Top(), 26 + 170);
  const int before = dialog.Width();
  // An odd amount shows the rounding: a single column takes all 41, while the two failure columns
  // take 41 / 2 = 20 each. The failure list follows the width even though its section is hidden.
  dialog.SetWidth(before + 41);
  EXPECT_EQ(dialog.success.list->Column(0)->Width(), 345 + 41);
  EXPECT_EQ(dialog.alreadyIn.list->Column(0)->Width(), 345 + 41);
  EXPECT_EQ(dialog.fail.list->Column(0)->Width(), 100 + 20);
  EXPECT_EQ(dialog.fail.list->Column(1)->Width(), 245 + 20);
  EXPECT_FALSE(SaveScreenshot(dialog, "import-summary.png").empty());
  Click(*dialog.success.minus);
  EXPECT_EQ(dialog.Height(), WindowHeight(dialog, 2 * 26 + 45));
}

TEST_F(LVDImportResultDialogTest, ExpandingTheFailuresWidensTheWindowTo600) {
  Category(Sink::irConflict, u"_risk", u"Risk", 1);
  Field(Sink::irImported, u"_team", u"_role", u"Role");
  TLVDImportResultDialog dialog(Application, summary);
  dialog.Show();
  // Starting at the minimum width leaves room to grow; the assertion below stops the test if the
  // heading already needs 600 or more.
  dialog.SetWidth(dialog.Constraints().MinWidth);
  const int initial = dialog.Width();
  const int reasons = dialog.fail.list->Column(1)->Width();  // widened with the window
  ASSERT_LT(initial, 600);
  Click(*dialog.fail.plus);
  EXPECT_EQ(dialog.Width(), 600);
  // The growth is halved between the columns, so a start at 500 would add 50 to each. The name
  // column is compared with its plain 100 because the first widening did not touch it, whereas the
  // reasons column needs its measured width.
  EXPECT_EQ(dialog.fail.list->Column(0)->Width(), 100 + (600 - initial) / 2);
  EXPECT_EQ(dialog.fail.list->Column(1)->Width(), reasons + (600 - initial) / 2);
  EXPECT_FALSE(SaveScreenshot(dialog, "import-summary-failures.png").empty());
}

TEST_F(LVDImportResultDialogTest, CloseAndEscapeEndTheDialog) {
  Field(Sink::irImported, u"_team", u"_role", u"Role");
  TLVDImportResultDialog dialog(Application, summary);
  EXPECT_TRUE(dialog.btnClose->Default() && dialog.btnClose->Cancel());
  EXPECT_EQ(dialog.HelpContext(), TLVDImportResultDialog::kHelpContext);
  EXPECT_TRUE(dialog.btnShowDetails->Visible());
  dialog.Show();
  WORD key = VK_ESCAPE;
  // The key handler is called directly and ends with mrCancel, while the button, which is both
  // default and cancel button, gives mrOk.
  dialog.OnFormKeyUp(&dialog, key, 0);
  EXPECT_EQ(dialog.ModalResult(), mrCancel);
  dialog.Hide();
  // Set up before ShowModal, which blocks until the click. The mrCancel left from the first round
  // must not end the second one.
  ExpectModal(u"LVDImportResultDialog", [](TCustomForm& form) { Click(Find<TButton>(form, u"btnClose")); });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
}

}  // namespace
