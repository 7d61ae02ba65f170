// The server edition's wait window over its real view model: the view model's texts,
// the 5 ms poll that closes it once the operation has ended, and the running bar.

#include <gtest/gtest.h>

#include "lv/dialogs/IndeterminateProgressDialog.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Counts each poll and reports the end from poll number completeAt onwards: with 4, the first
// three polls answer false and the fourth true. The count lets a test detect polls it did not
// expect.
class CCountedOperation : public ICheckComplete {
 public:
  bool IsComplete() override { return ++polls >= completeAt; }
  int completeAt = 1;
  int polls = 0;
};

using IndeterminateProgressDialogTest = VclTest;

TEST_F(IndeterminateProgressDialogTest, TheViewModelsTextsShowAndItsEndClosesTheDialogAtTheNextTick) {
  struct Case {
    int completeAt;
    int ticks;  // timer ticks until the dialog closed
  };
  for (const Case c : {Case{1, 1}, Case{4, 4}}) {
    // Operation, state, view model and dialog each hold on to the one before by pointer, so this
    // order of declaration also gives the right order of destruction.
    CCountedOperation operation;
    operation.completeAt = c.completeAt;
    presenters::CIndeterminateProgressDialogState state(&operation, u"Saving to the Dashboard", u"Saving Plan.lvp");
    presenters::CIndeterminateProgressDialogViewModel viewModel(&state);
    TIndeterminateProgressDialog dialog(Application, &viewModel);
    int ticks = 0;
    // The handler is set up before ShowModal because that call returns only once the dialog has
    // ended. Time moves only through Advance, and the limit of ten ticks keeps a dialog that fails
    // to close from hanging the test.
    ExpectModal(u"IndeterminateProgressDialog", [&](TCustomForm& form) {
      EXPECT_EQ(form.Caption(), u"Saving to the Dashboard");
      EXPECT_EQ(dialog.lblFileUploadText->Caption(), u"Saving Plan.lvp");
      while (form.ModalResult() == mrNone && ticks < 10) {
        Advance(TIndeterminateProgressDialog::kTickMs);
        ++ticks;
      }
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(ticks, c.ticks);
    // Equal counts mean one poll a tick, with none on opening or after the end. The bar also moves
    // on the closing tick: completeAt 4 gives four polls and a position of four steps.
    EXPECT_EQ(operation.polls, c.completeAt);
    EXPECT_EQ(dialog.Position(), c.ticks * TIndeterminateProgressDialog::kStep);
    EXPECT_FALSE(dialog.tmrUpdateTimer->Enabled());
  }
}

TEST_F(IndeterminateProgressDialogTest, TheBarEntersAtTheLeftAndWrapsAfterTheBoxWidth) {
  struct Case {
    std::int64_t position;
    int left;
  };
  // A box 300 wide and a picture 125 wide: the period is 425.
  const Case cases[] = {{0, -125}, {125, 0}, {420, 295}, {425, -125}, {430, -120}, {425LL * 1000000 + 5, -120}};
  // The left edge is the position modulo 425, less the picture's 125: 420 gives 295, and 430
  // leaves 5, hence -120. At 425 the picture would have just left the box, so it starts again at
  // -125.
  for (const Case& c : cases)
    EXPECT_EQ(TIndeterminateProgressDialog::BarLeft(c.position, 300, 125), c.left) << c.position;
  EXPECT_EQ(TIndeterminateProgressDialog::BarLeft(40, 0, 0), 0) << "no room: no division by zero";
}

// The operation ends at its second poll, and the expectations hold only if CloseQuery itself does
// not poll: otherwise the first query and the first tick would already make two, and the second
// query would allow closing.
TEST_F(IndeterminateProgressDialogTest, OnlyTheViewModelMayCloseIt) {
  CCountedOperation operation;
  operation.completeAt = 2;
  presenters::CIndeterminateProgressDialogState state(&operation, u"Uploading", u"Plan.lvp");
  presenters::CIndeterminateProgressDialogViewModel viewModel(&state);
  TIndeterminateProgressDialog dialog(Application, &viewModel);
  dialog.Show();
  EXPECT_FALSE(dialog.CloseQuery()) << "the operation still runs";
  Advance(TIndeterminateProgressDialog::kTickMs);
  EXPECT_FALSE(dialog.CloseQuery());
  Advance(TIndeterminateProgressDialog::kTickMs);
  EXPECT_EQ(dialog.ModalResult(), mrOk);
  EXPECT_TRUE(dialog.CloseQuery());
  dialog.Hide();
}

TEST_F(IndeterminateProgressDialogTest, Screenshot) {
  CCountedOperation operation;
  // High enough that the operation is still running after the 40 ticks that bring the bar into the
  // picture.
  operation.completeAt = 1000;
  presenters::CIndeterminateProgressDialogState state(&operation, u"Uploading to the server", u"Uploading Plan.lvp");
  presenters::CIndeterminateProgressDialogViewModel viewModel(&state);
  TIndeterminateProgressDialog dialog(Application, &viewModel);
  dialog.Show();
  for (int i = 0; i < 40; ++i) Advance(TIndeterminateProgressDialog::kTickMs);
  EXPECT_FALSE(SaveScreenshot(dialog, "progress_dialog.png").empty());
  dialog.Hide();
}

}  // namespace
