// The print dialog: its range rules, the comment page, copies and collation into the
// printer's device mode, and the printer's state.

#include <gtest/gtest.h>

#include "lv/services/PrintDialog.h"
#include "lv/services/PrintUIHandler.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Drives the print dialog against a fake print system holding two printers. Some tests build the
// form with Make and read its controls directly; others run it modally through RunPrintDialog. A
// modal test registers its script with ExpectModal before it starts the dialog, and the script has
// to end the dialog itself, by a cancel result or an accepted OK. SetUp fills a common settings
// record, which each test adjusts before the dialog loads it.
class PrintDialogTest : public VclTest {
 protected:
  void SetUp() override {
    vcltest::FakePrinterSpec office;
    office.name = u"Office";
    office.location = u"Floor 2";
    office.comment = u"Duplex";
    vcltest::FakePrinterSpec plotter;
    plotter.name = u"Plotter";
    plotter.status = PRINTER_STATUS_PRINTING;
    plotter.collate = false;
    printers.Add(office);
    printers.Add(plotter);
    // The print system is global and points into this fixture, so the previous one is kept and put
    // back in TearDown, before the printers member is destroyed.
    previousPrinters = SetPrintSystem(&printers);
    Screen->SetPixelsPerInch(96);
    settings = MakePrintJobInfo(EPrintJobCreator::kPrintService, u"Plan", 0);
    // Replaces the open-ended last page of a print service record, so that the page fields have a
    // small, checkable limit.
    settings.nToPage = 9;
  }
  void TearDown() override {
    SetPrintSystem(previousPrinters);
    VclTest::TearDown();
  }
  TCustomPrintDialog* Make() {
    auto* dialog = New<TCustomPrintDialog>(Application);
    dialog->LoadSettings(settings);
    return dialog;
  }
  static int OpenBalloons() {
    int open = 0;
    // The cast gives null for forms of other classes, so each balloon hint adds 1 and other forms
    // add 0.
    for (int i = 0; i < Screen->FormCount(); ++i) open += dynamic_cast<TBalloonHint*>(Screen->Forms(i)) != nullptr;
    return open;
  }
  vcltest::FakePrintSystem printers;
  IPrintSystem* previousPrinters = nullptr;
  PRINTJOBINFO settings{};
};

}  // namespace

TEST_F(PrintDialogTest, WithoutSelectionAllIsChosenAndARangeIsNeverPreselected) {
  settings.dwFlags = pjfBase;
  settings.nRange = ::prPages;
  TCustomPrintDialog* dialog = Make();
  EXPECT_FALSE(dialog->rbRangeSelection->Enabled());
  EXPECT_TRUE(dialog->rbRangeAll->Checked());
  EXPECT_EQ(dialog->rbRangePages->Caption(), u"Pa&ge(s)");
  EXPECT_FALSE(dialog->gbPrintWhat->Visible());
  EXPECT_EQ(dialog->Height(), TCustomPrintDialog::kHeightWithoutComments);
  EXPECT_EQ(dialog->seToPage->Value(), 9);
  EXPECT_EQ(dialog->seToPage->Max(), 9);
  // With the selection flag present, the requested range is honoured. The flags are read at
  // loading, hence a second Make.
  settings.dwFlags = pjfBase | pjfSelection;
  settings.nRange = ::prSelection;
  EXPECT_TRUE(Make()->rbRangeSelection->Checked());
}

TEST_F(PrintDialogTest, TypingAPageChoosesTheRangeAndTheCommentPageComesBack) {
  settings.dwFlags = pjfBase | pjfCommentPage;
  settings.bCommentPage = 1;
  ExpectModal(u"CustomPrintDialog", [](TCustomForm& form) {
    auto& dialog = static_cast<TCustomPrintDialog&>(form);
    // Typing is enough to choose the page range, without a click on its radio button. That choice
    // disables the comment page and clears its tick, and going back to all pages brings both back.
    TypeText(*dialog.seToPage, u"4");
    EXPECT_TRUE(dialog.rbRangePages->Checked());
    EXPECT_FALSE(dialog.lbPrintWhat->Enabled());
    EXPECT_FALSE(dialog.lbPrintWhat->Checked(0));
    Click(*dialog.rbRangeAll);
    EXPECT_TRUE(dialog.lbPrintWhat->Enabled());
    EXPECT_TRUE(dialog.lbPrintWhat->Checked(0));
    // The tick is now removed while the list is enabled. The round trip through the page range
    // must bring back this unticked state, so simply ticking the box on every return to all pages
    // would fail.
    dialog.lbPrintWhat->SetChecked(0, false);
    Click(*dialog.rbRangePages);
    Click(*dialog.rbRangeAll);
    EXPECT_FALSE(dialog.lbPrintWhat->Checked(0)) << "unticked by the user, not by the range";
    form.SetModalResult(mrCancel);
  });
  EXPECT_FALSE(RunPrintDialog(settings));
}

TEST_F(PrintDialogTest, AReversedRangeKeepsTheDialogOpenOnlyWhenPagesAreChosen) {
  settings.nFromPage = 3;
  ExpectModal(u"CustomPrintDialog", [](TCustomForm& form) {
    auto& dialog = static_cast<TCustomPrintDialog&>(form);
    // Gives the reversed range 3 to 2, because the first page was set to 3 before loading.
    dialog.seToPage->SetValue(2);  // the range is chosen
    Click(*dialog.btnOk);
    // A modal result of mrNone keeps the dialog running, which is why the script can go on and
    // click OK again.
    EXPECT_EQ(form.ModalResult(), mrNone);
    EXPECT_EQ(OpenBalloons(), 1);
    EXPECT_EQ(form.ActiveControl(), dialog.seFromPage);
    // The fields still hold 3 and 2, but with all pages chosen they are not checked and OK is
    // accepted.
    Click(*dialog.rbRangeAll);
    Click(*dialog.btnOk);
  });
  PRINTJOBINFO result = settings;
  ASSERT_TRUE(RunPrintDialog(result));
  EXPECT_EQ(result.nRange, ::prAll);
  EXPECT_EQ(result.nFromPage, 3);
  EXPECT_EQ(result.nToPage, 9) << "the numbers of an unchosen range are not written back";
}

TEST_F(PrintDialogTest, CopiesAndCollationGoIntoTheChosenPrintersDeviceMode) {
  ExpectModal(u"CustomPrintDialog", [](TCustomForm& form) {
    auto& dialog = static_cast<TCustomPrintDialog&>(form);
    EXPECT_EQ(dialog.lblStatusValue->Caption(), u"Ready");
    EXPECT_EQ(dialog.lblWhereValue->Caption(), u"Floor 2");
    dialog.seNumberCopies->SetValue(40000);
    EXPECT_EQ(dialog.seNumberCopies->Value(), TCustomPrintDialog::kMaxCopies);
    dialog.seNumberCopies->SetValue(3);
    // Collation starts ticked, so this one click turns it off and swaps the two pictures.
    Click(*dialog.xbCollate);
    EXPECT_TRUE(dialog.imgNotCollated->Visible());
    EXPECT_FALSE(dialog.imgCollated->Visible());
    Click(*dialog.btnOk);
  });
  ASSERT_TRUE(RunPrintDialog(settings));
  const TDeviceMode& mode = Printer().DeviceMode();
  EXPECT_EQ(mode.copies, 3);
  EXPECT_EQ(mode.collate, DMCOLLATE_FALSE);
  // A device mode marks its valid members with bits in this mask; without DM_COPIES a driver may
  // ignore the copies value.
  EXPECT_TRUE(mode.fields & DM_COPIES);
}

TEST_F(PrintDialogTest, ChoosingAPrinterShowsItsStateWithoutMakingItCurrent) {
  TCustomPrintDialog* dialog = Make();
  dialog->cbPrinters->SetItemIndex(1);
  // The handler is called by hand, so the test does not rely on an index set from code raising the
  // change event.
  dialog->OnPrinterChange(dialog->cbPrinters);
  EXPECT_EQ(dialog->lblStatusValue->Caption(), u"Printing");
  EXPECT_EQ(dialog->lblTypeValue->Caption(), u"Fake Driver");
  EXPECT_FALSE(dialog->xbCollate->Enabled());
  // Index 0 is Office, added first. Looking at Plotter in the list leaves the current printer
  // alone.
  EXPECT_EQ(Printer().PrinterIndex(), 0);
}
