// The save options among the controls of a save dialog.

#include <gtest/gtest.h>

#include "lv/viewbase/SaveDlgOptionsWrapper.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;

namespace {
// Checks that the wrapper adds a group with the choice of "All" or "Selection" and a check box for
// comments to a save dialog, and keeps their state there. The tests change things through the
// wrapper and read many of them back from dialog.Controls(), which shows what the dialog itself
// holds. The dialog is never opened.
class SaveDlgOptions : public vcltest::VclTest {};
}  // namespace

TEST_F(SaveDlgOptions, TheControlsShowWithTheirTextsAndFollowTheOperations) {
  TSaveDialog dialog(nullptr);
  CSaveDlgOptionsWrapper options(&dialog, /*commentsOffered=*/true);
  TFileDialogControls& controls = dialog.Controls();
  EXPECT_EQ(controls.Label(kSaveOptionsGroup), u"Save Options:");
  EXPECT_EQ(controls.ItemLabel(kSaveOptionsList, kSaveOptionAll), u"All");
  EXPECT_EQ(controls.ItemLabel(kSaveOptionsList, kSaveOptionSelection), u"Selection");
  EXPECT_EQ(controls.Label(kSaveOptionComments), u"Include Comments");
  EXPECT_TRUE(options.IsChecked(kSaveOptionAll));
  options.SetChecked(kSaveOptionSelection, true);
  EXPECT_TRUE(options.IsChecked(kSaveOptionSelection));
  options.SetChecked(kSaveOptionSelection, false);  // chooses "All"
  EXPECT_TRUE(options.IsChecked(kSaveOptionAll));
  options.SetEnabled(kSaveOptionSelection, false);
  EXPECT_FALSE(options.IsEnabled(kSaveOptionSelection));
  // Exactly the visible flag: a disabled entry loses its enabled flag but stays on show.
  EXPECT_EQ(controls.ItemState(kSaveOptionsList, kSaveOptionSelection), kControlVisible);
  options.SetChecked(kSaveOptionComments, true);
  EXPECT_TRUE(options.IsChecked(kSaveOptionComments));
  options.SetLabel(kSaveOptionsList, u"Options");
  // The list has its caption on the group around it, so a label set for the list's id arrives
  // there.
  EXPECT_EQ(controls.Label(kSaveOptionsGroup), u"Options");
  EXPECT_FALSE(options.IsEnabled(kSaveOptionsGroup));
}

TEST_F(SaveDlgOptions, CommentsNotOfferedNeverShow) {
  TSaveDialog dialog(nullptr);
  CSaveDlgOptionsWrapper options(&dialog, /*commentsOffered=*/false);
  EXPECT_FALSE(dialog.Controls().State(kSaveOptionComments) & kControlVisible);
  // Enabling must not bring back the visible flag of a control that was never offered.
  options.SetEnabled(kSaveOptionComments, true);
  EXPECT_FALSE(dialog.Controls().State(kSaveOptionComments) & kControlVisible);
}

TEST_F(SaveDlgOptions, WithoutADialogNothingHappens) {
  // A null dialog is allowed: the setters do nothing, and the queries answer false for every
  // option.
  CSaveDlgOptionsWrapper options(nullptr, true);
  options.SetEnabled(kSaveOptionAll, true);
  options.SetChecked(kSaveOptionComments, true);
  options.SetLabel(kSaveOptionAll, u"x");
  for (int id : {kSaveOptionAll, kSaveOptionSelection, kSaveOptionComments}) {
    EXPECT_FALSE(options.IsEnabled(id));
    EXPECT_FALSE(options.IsChecked(id));
  }
}
