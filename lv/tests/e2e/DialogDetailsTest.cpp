// Small things of the dialogs as a user meets them: a template's long description in the
// New dialog can be read to its end.

#include <gtest/gtest.h>

#include <string>

#include "lv/dialogs/NewViewDialog.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"

namespace {

using e2e::Utf8;

class DialogDetails : public e2e::E2eTest {};

// The Kaizen Event template's description is longer than the box shows: the box scrolls
// to its last line instead of cutting it off at its bottom.
TEST_F(DialogDetails, TheNewDialogsLongDescriptionScrollsToItsEnd) {
  Start();
  bool seen = false;
  vcltest::ExpectModal(u"TNewViewDialog", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TNewViewDialog&>(form);
    Pump();
    vcl::TListItem* kaizen = nullptr;
    for (int i = 0; i < dialog.lvTemplates->Items().Count(); ++i)
      if (dialog.lvTemplates->Items().Item(i)->Caption() == u"Kaizen Event")
        kaizen = dialog.lvTemplates->Items().Item(i);
    ASSERT_NE(kaizen, nullptr) << "the New dialog lists the Kaizen Event template";
    const vcl::TRect r = kaizen->DisplayRect(/*labelOnly=*/true);
    vcltest::PhysicalClick(*dialog.lvTemplates, vcl::TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    Pump();
    vcltest::SaveScreenshot(form, "e2e-DialogDetails-new-dialog.png");
    // The user turns the wheel over the description: its further lines come into view.
    vcl::TMemo& memo = *dialog.mmDescription;
    ASSERT_EQ(memo.TopLine(), 0);
    vcltest::PhysicalWheel(memo, vcl::TPoint{memo.Width() / 2, memo.Height() / 2}, -120);
    Pump();
    EXPECT_GT(memo.TopLine(), 0) << "the rest of the description scrolls into view: " << Utf8(memo.Lines().Strings(0));
    vcltest::SaveScreenshot(form, "e2e-DialogDetails-new-dialog-scrolled.png");
    seen = true;
    vcltest::Click(*dialog.btnCancel);
  });
  ClickMenuPath(u"File", {u"New", u"Project..."});
  EXPECT_TRUE(seen);
}

}  // namespace
