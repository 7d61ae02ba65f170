// The custom header and footer dialog: the three sections a text splits into, the text OK
// composes from them, the field codes and the help context the caption chooses.

#include <gtest/gtest.h>

#include <string>

#include "lv/LvStrings.h"
#include "lv/dialogs/HeaderFooterDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "platform/base/Utf.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// The service is registered before the dialog is constructed and withdrawn only after the dialog
// is gone. The registered object is a member of the fixture, so it must not stay registered past
// the test.
class HeaderFooterDialogTest : public VclTest {
 protected:
  void SetUp() override {
    GetServiceBroker()->RegisterService(servicehub::kConfigurationServiceGuid, &configuration);
    dialog = std::make_unique<THeaderFooterDialog>(Application);
  }
  void TearDown() override {
    // Destroying the dialog explicitly keeps the service available during its destruction; left to
    // the member destructor, it would go after the service was unregistered.
    dialog.reset();
    GetServiceBroker()->UnregisterService(servicehub::kConfigurationServiceGuid);
    VclTest::TearDown();
  }
  // Text() gives the characters without the RTF, so comparisons ignore fonts and alignment.
  static std::u16string Plain(TRichEdit& edit) { return edit.Text(); }
  lvtest::CDesktopHelpConfiguration configuration;
  std::unique_ptr<THeaderFooterDialog> dialog;
};

// One dialog takes all the cases in turn, so SetText must also clear what an earlier case left:
// the third expects an empty left section after the second had put Plan there. Text without a
// section marker is dropped, while field codes such as &[page] and a lone ampersand stay ordinary
// text.
TEST_F(HeaderFooterDialogTest, ATextSplitsAtItsMarkersIntoTheThreeAlignedSections) {
  struct Case {
    const char16_t* text;
    const char16_t *left, *centre, *right;
  };
  const Case cases[] = {
      {u"no markers at all", u"", u"", u""},
      {u"&[l]Plan&[c]Page &[page]&[r]&[date]", u"Plan", u"Page &[page]", u"&[date]"},
      {u"&[c]Only the centre", u"", u"Only the centre", u""},
      {u"&[l]A & B&[r]right", u"A & B", u"", u"right"},
  };
  for (const Case& c : cases) {
    dialog->SetText(c.text);
    EXPECT_EQ(Plain(*dialog->reLeft), c.left) << platform::ToUtf8(c.text);
    EXPECT_EQ(Plain(*dialog->reCenter), c.centre) << platform::ToUtf8(c.text);
    EXPECT_EQ(Plain(*dialog->reRight), c.right) << platform::ToUtf8(c.text);
  }
  EXPECT_EQ(dialog->reLeft->Paragraph().Alignment(), taLeftJustify);
  EXPECT_EQ(dialog->reCenter->Paragraph().Alignment(), taCenter);
  EXPECT_EQ(dialog->reRight->Paragraph().Alignment(), taRightJustify);
}

TEST_F(HeaderFooterDialogTest, OkComposesTheMarkedRtfSectionsAndTheTextReadsBack) {
  dialog->SetText(u"&[l]Kiln&[c]&[r]");
  dialog->Show();
  Click(*dialog->btnOk);
  const std::u16string text = dialog->GetText();
  ASSERT_TRUE(text.starts_with(u"&[l]{\\rtf1")) << platform::ToUtf8(text);
  // Marker and RTF opening are searched as one string, which proves that nothing stands between
  // them.
  const size_t centre = text.find(u"&[c]{\\rtf1"), right = text.find(u"&[r]{\\rtf1");
  EXPECT_NE(centre, std::u16string::npos) << "an empty section still has its marker and RTF";
  EXPECT_NE(right, std::u16string::npos);
  EXPECT_LT(centre, right);
  EXPECT_EQ(text.back(), u'}') << "pieces are trimmed";

  // A second dialog reads the text, so the result cannot come from state kept in the first one.
  THeaderFooterDialog again(Application);
  again.SetText(text);
  EXPECT_EQ(Plain(*again.reLeft), u"Kiln");
  EXPECT_EQ(Plain(*again.reCenter), u"");
  EXPECT_EQ(again.reLeft->Paragraph().Alignment(), taLeftJustify);
}

TEST_F(HeaderFooterDialogTest, AFieldReplacesTheSelectionOfTheLastSectionAndTheFocusGoesBack) {
  dialog->SetText(u"&[l]&[c]Page X of Y&[r]");
  dialog->Show();
  dialog->btnTntPageNumber->Click();
  EXPECT_EQ(Plain(*dialog->reCenter), u"Page X of Y") << "no section had the focus yet";
  dialog->SetActiveControl(dialog->reCenter);
  // The field buttons write into the last section that had the focus, so the test stops here if
  // the focus was not noted.
  ASSERT_EQ(dialog->LastSection(), dialog->reCenter);
  // In "Page X of Y" the X is at index 5, and selecting that one character makes the field code
  // replace it.
  dialog->reCenter->SetSelStart(5);
  dialog->reCenter->SetSelLength(1);
  dialog->btnTntPageNumber->Click();
  // The position of Y is computed afresh because the first code lengthened the text from 11 to 17
  // characters, which moves Y from index 10 to 16.
  dialog->reCenter->SetSelStart(static_cast<int>(Plain(*dialog->reCenter).size()) - 1);
  dialog->reCenter->SetSelLength(1);
  dialog->btnTntNumPages->Click();
  EXPECT_EQ(Plain(*dialog->reCenter), u"Page &[page] of &[pages]");
  EXPECT_EQ(dialog->ActiveControl(), dialog->reCenter);
  EXPECT_EQ(dialog->reCenter->Paragraph().Alignment(), taCenter) << "typed text keeps the section's alignment";
}

TEST_F(HeaderFooterDialogTest, TheCaptionChoosesTheHelpContext) {
  struct Case {
    std::u16string caption;
    int context;
  };
  const Case cases[] = {{LoadLvString(IDS_HEADER_CAPTION), THeaderFooterDialog::kHeaderHelpContext},
                        {LoadLvString(IDS_FOOTER_CAPTION), THeaderFooterDialog::kFooterHelpContext}};
  for (const Case& c : cases) {
    THeaderFooterDialog d(Application);
    // The caption is set before the text, and both before the help context is read. Each caption
    // gets its own dialog, so no context carries over.
    d.SetCaption(c.caption);
    d.SetText(u"");
    EXPECT_EQ(d.HelpContext(), c.context) << platform::ToUtf8(c.caption);
    // The configuration registered in SetUp supplies the dialog view model that offers help.
    EXPECT_TRUE(d.btnHelp->Visible());
  }
}

TEST_F(HeaderFooterDialogTest, Screenshot) {
  dialog->SetCaption(LoadLvString(IDS_HEADER_CAPTION));
  dialog->SetText(u"&[l]Kiln upgrade&[c]Page &[page] of &[pages]&[r]&[date]");
  dialog->Show();
  EXPECT_FALSE(SaveScreenshot(*dialog, "header_footer_dialog.png").empty());
}

}  // namespace
