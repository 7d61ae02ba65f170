// Balloon hints: preparing by kind and text, placement and shape, the fade on the virtual
// clock, and closing by input.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/viewbase/BalloonHint.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Walks the screen's form list, because the functions that show a balloon hand nothing back here.
// A closed balloon stays in that list until its deferred free has run, so a test that expects an
// empty result calls Settle first.
std::vector<TBalloonHint*> OpenBalloons() {
  std::vector<TBalloonHint*> open;
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (auto* balloon = dynamic_cast<TBalloonHint*>(Screen->Forms(i))) open.push_back(balloon);
  return open;
}

class BalloonHintTest : public VclTest {
 protected:
  // The application owns the form and the form owns the edit, so the fixture frees neither. The
  // form is shown because the fade test expects it to be the active one while a balloon is open.
  void SetUp() override {
    form = new TForm(Application);
    form->SetBounds(100, 100, 400, 300);
    edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(40, 60, 120, 21);
    form->Show();
  }
  // Lets the deferred frees of closed balloons run.
  static void Settle() { Application->ProcessMessages(); }

  TForm* form = nullptr;
  TEdit* edit = nullptr;
};

TEST_F(BalloonHintTest, StartsWithItsDesignedState) {
  TBalloonHint balloon(Application);
  EXPECT_EQ(balloon.ClientWidth(), 254);
  EXPECT_EQ(balloon.ClientHeight(), 72);
  EXPECT_EQ(balloon.FormStyle(), fsStayOnTop);
  EXPECT_EQ(balloon.BorderStyle(), bsNone);
  EXPECT_EQ(balloon.DisplayTime(), 1000);
  EXPECT_EQ(balloon.IconNumber(), 101);
  // The known kinds set names that begin with "System", so this value also tells that no kind has
  // been applied yet.
  EXPECT_EQ(balloon.Sound(), u"Asterisk");
  EXPECT_FALSE(balloon.Fading());
  EXPECT_FALSE(balloon.tmrFade->Enabled());
  EXPECT_TRUE(balloon.lblTitle->Font().Style() & fsBold);
}

TEST_F(BalloonHintTest, KindChoosesTitleIconAndSound) {
  struct Case {
    int kind;
    const char16_t* title;
    int icon;
    const char16_t* sound;
  };
  // 3 and -1 match none of the three kinds. They must leave the icon number and the sound of the
  // designed state, 101 and "Asterisk", in place.
  const Case cases[] = {
      {bkWarning, u"Warning", 101, u"SystemAsterisk"},
      {bkError, u"Error", 103, u"SystemExclamation"},
      {bkInformation, u"Information", 104, u"SystemQuestion"},
      {3, u"Title", 101, u"Asterisk"},
      {-1, u"Title", 101, u"Asterisk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Each case gets a fresh balloon. With a shared one, the icon and sound left by bkInformation
    // would show up in the last two cases, which expect the designed values.
    TBalloonHint balloon(Application);
    // After the text and kind come the display time, then the point with its vertical position
    // first: 400 is the y that the bottom edge lands on and 100 is the x.
    balloon.PrepareBalloon(u"Short", c.kind, 0, 400, 100);
    EXPECT_EQ(balloon.lblTitle->Caption(), c.title);
    EXPECT_EQ(balloon.IconNumber(), c.icon);
    EXPECT_EQ(balloon.Sound(), c.sound);
    EXPECT_EQ(balloon.imlImage->Picture().Width(), 16);
  }
}

TEST_F(BalloonHintTest, AmpersandsShowAsThemselvesAndZeroTimeMeansTheDefault) {
  TBalloonHint balloon(Application);
  balloon.PrepareBalloon(u"Q3 & Q4", bkError, 0, 400, 100);
  // A label reads a single & as the mark of an accelerator key, so the caption holds it doubled.
  // DisplayText gives what the user sees, with one &.
  EXPECT_EQ(balloon.lblMessage->Caption(), u"Q3 && Q4");
  EXPECT_EQ(balloon.lblMessage->DisplayText(), u"Q3 & Q4");
  EXPECT_EQ(balloon.DisplayTime(), TBalloonHint::kDefaultDisplayTime);
  // Preparing the same balloon again replaces the default time set by the call above.
  balloon.PrepareBalloon(u"x", bkError, 700, 400, 100);
  EXPECT_EQ(balloon.DisplayTime(), 700);
}

TEST_F(BalloonHintTest, GrowsForALongWordAndForWrappedLines) {
  TBalloonHint balloon(Application);
  // Both sizes are taken before PrepareBalloon changes them. The checks below compare growth
  // against the message label's starting size of 213 by 25.
  const int width = balloon.Width(), height = balloon.ClientHeight();
  // A long word followed by a blank widens; the same word last would not be measured.
  const std::u16string longWord(60, u'W');
  balloon.PrepareBalloon(longWord + u" end", bkWarning, 0, 400, 100);
  EXPECT_GT(balloon.lblMessage->Width(), 213);
  // The balloon widens by exactly as much as its label, which keeps the margins: a label grown
  // from 213 to 313 makes the balloon 100 wider.
  EXPECT_EQ(balloon.Width() - width, balloon.lblMessage->Width() - 213);

  TBalloonHint last(Application);
  last.PrepareBalloon(u"end " + longWord, bkWarning, 0, 400, 100);
  EXPECT_EQ(last.lblMessage->Width(), 213);

  TBalloonHint wrapped(Application);
  std::u16string many;
  // Short words, each followed by a blank, make a text of 200 characters that has to wrap, so here
  // the height must grow.
  for (int i = 0; i < 40; ++i) many += u"word ";
  wrapped.PrepareBalloon(many, bkWarning, 0, 400, 100);
  EXPECT_GT(wrapped.lblMessage->Height(), 25);
  EXPECT_EQ(wrapped.ClientHeight() - height, wrapped.lblMessage->Height() - 25);
  // The bottom edge lies on the point.
  EXPECT_EQ(wrapped.Top() + wrapped.ClientHeight(), 400);
}

TEST_F(BalloonHintTest, TailPointsFromTheLeftOrFromTheRightNearTheScreenEdge) {
  TBalloonHint left(Application);
  left.PrepareBalloon(u"Here", bkWarning, 0, 300, 100);
  // The region is in the balloon's own coordinates, not the screen's, so the points below count
  // from its top left corner.
  HRGN region = GetWindowRgn(left.Handle());
  ASSERT_TRUE(region);
  // Read after preparing, which may resize the balloon. The second balloon has the same text, so
  // its region is probed with the same w and h.
  const int h = left.ClientHeight(), w = left.ClientWidth();
  EXPECT_EQ(left.Left(), 100);
  EXPECT_TRUE(region->Contains({17, h - 4}));       // the tail's tip, near the left
  EXPECT_FALSE(region->Contains({w - 13, h - 4}));  // nothing at the right
  EXPECT_TRUE(region->Contains({20, h - 11}));      // where the tail meets the body

  TBalloonHint right(Application);
  const int x = Screen->Width() - 50;
  right.PrepareBalloon(u"Here", bkWarning, 0, 300, x);
  region = GetWindowRgn(right.Handle());
  ASSERT_TRUE(region);
  // The balloon now extends to the left of the point, which lies 28 pixels inside its right edge.
  // With x 50 short of the screen's width, that edge ends 22 pixels before the screen's. Starting
  // at x, a balloon 254 wide would run 204 pixels past it.
  EXPECT_EQ(right.Left(), x - right.ClientWidth() + 28);
  EXPECT_TRUE(region->Contains({w - 13, h - 4}));
  EXPECT_FALSE(region->Contains({17, h - 4}));
}

TEST_F(BalloonHintTest, ForAControlPointsAtItsCornerAndGivesItTheFocus) {
  // The counter may already have moved, so the test compares the difference and not the total.
  const int sounds = SoundRequests();
  ShowBalloonHintForControl(u"Value must be a number", bkError, edit);
  const std::vector<TBalloonHint*> open = OpenBalloons();
  ASSERT_EQ(open.size(), 1u);
  // The edit's position is relative to the form's client area, while the balloon is placed on the
  // screen. The bottom edge of the balloon meets the top of the edit, which stays uncovered.
  const TPoint corner = form->ClientToScreen({edit->Left(), edit->Top()});
  EXPECT_EQ(open[0]->Left(), corner.X);
  EXPECT_EQ(open[0]->Top() + open[0]->ClientHeight(), corner.Y);
  EXPECT_EQ(open[0]->DisplayTime(), TBalloonHint::kDefaultDisplayTime);
  EXPECT_EQ(SoundRequests(), sounds + 1);
  EXPECT_EQ(form->ActiveControl(), edit);
  EXPECT_NE(SaveScreenshot(*open[0], "balloon-error.png"), "");
}

// 3500 ms shown, then 16 steps of 200 ms lowering the opacity and the 17th closing it.
TEST_F(BalloonHintTest, FadesOutAndFreesItselfOnTheClock) {
  ShowBalloonHintAt(u"Saved", bkInformation, 200, 300);
  TBalloonHint* balloon = OpenBalloons().at(0);
  // Unlike the variant for a control, this one leaves the focus alone: the form stays active.
  EXPECT_EQ(Screen->ActiveForm(), form);
  // One millisecond short of the display time nothing may have changed; the next one starts the
  // fade.
  Advance(TBalloonHint::kDefaultDisplayTime - 1);
  EXPECT_FALSE(balloon->Fading());
  Advance(1);
  EXPECT_TRUE(balloon->Fading());
  EXPECT_TRUE(balloon->AlphaBlend());
  // Starting the fade turns blending on at full opacity. The first drop comes one interval later.
  EXPECT_EQ(balloon->AlphaBlendValue(), 255);
  Advance(16 * TBalloonHint::kFadeInterval);
  // Sixteen steps of 15 take away 240 and leave 15, so the balloon is still faintly visible and
  // open.
  EXPECT_EQ(balloon->AlphaBlendValue(), 255 - 16 * 15);
  Settle();
  ASSERT_EQ(OpenBalloons().size(), 1u);
  Advance(TBalloonHint::kFadeInterval);
  // The balloon is closed but not yet freed, so its result can still be read. After Settle the
  // pointer is dangling.
  EXPECT_EQ(balloon->ModalResult(), TBalloonHint::kFadedOut);
  Settle();
  EXPECT_TRUE(OpenBalloons().empty());
}

TEST_F(BalloonHintTest, MouseOverAFadingBalloonRestoresItForAnotherDisplayTime) {
  ShowBalloonHintAt(u"Saved", bkInformation, 200, 300);
  TBalloonHint* balloon = OpenBalloons().at(0);
  // Five steps into the fade the opacity is 255 - 5 * 15 = 180.
  Advance(TBalloonHint::kDefaultDisplayTime + 5 * TBalloonHint::kFadeInterval);
  ASSERT_LT(balloon->AlphaBlendValue(), 255);
  balloon->OnMouseMove(balloon, 0, 10, 10);
  EXPECT_FALSE(balloon->Fading());
  EXPECT_FALSE(balloon->AlphaBlend());
  EXPECT_EQ(balloon->AlphaBlendValue(), 255);
  // The display time starts again in full from the mouse move; the time already spent does not
  // count.
  Advance(TBalloonHint::kDefaultDisplayTime - 1);
  EXPECT_FALSE(balloon->Fading());
  Advance(1);
  EXPECT_TRUE(balloon->Fading());
  EXPECT_EQ(balloon->AlphaBlendValue(), 255);
}

TEST_F(BalloonHintTest, InputAnywhereClosesEveryOpenBalloon) {
  struct Case {
    const char* what;
    UINT message;
  };
  const Case cases[] = {{"left button", 0x0201},
                        {"right button", 0x0204},
                        {"middle button", 0x0207},
                        {"frame left button", 0x00A1},
                        {"app switch", 0x001C},
                        {"key", WM_SYSKEYDOWN},
                        {"close balloons", WM_CLOSE_BALLOONS}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShowBalloonHintAt(u"One", bkWarning, 200, 300);
    // The second balloon does not replace the first, so each message has two to close.
    ShowBalloonHintAt(u"Two", bkWarning, 500, 300);
    ASSERT_EQ(OpenBalloons().size(), 2u);
    // The message is addressed to the form and not to a balloon: input to another window of the
    // application must close them too.
    TMsg msg{form->Handle(), c.message, 0, 0, 0};
    Application->IsMessageHandled(msg);
    Settle();
    EXPECT_TRUE(OpenBalloons().empty());
  }
  // A key through the key pipeline, and the application losing the desktop.
  ShowBalloonHintForControl(u"One", bkWarning, edit);
  PressKey('A');
  Settle();
  EXPECT_TRUE(OpenBalloons().empty());
  ShowBalloonHintForControl(u"One", bkWarning, edit);
  Application->ActiveChanged(false);
  Settle();
  EXPECT_TRUE(OpenBalloons().empty());
  // Puts back the active state that the lines above took away.
  Application->ActiveChanged(true);
}

}  // namespace
