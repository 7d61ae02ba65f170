// Windows on a real X display with a window manager (scripts/on_display.sh): a modal
// dialog offers neither minimise nor maximise, and a window the window manager maximises
// from its title bar, restores and takes to full screen and back keeps its place on the
// screen, its form following what the window manager did, also when the program leaves
// full screen before it has heard that the window is there.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/testkit/DisplayTestKit.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace window_on_display {

class WindowOnDisplay : public VclTest {
 protected:
  void SetUp() override { LV_SKIP_OFF_REAL_DISPLAY(); }
};

// The window manager sees a dialog of its owner, modal, that may be closed; a fixed one may
// not be maximised. Where the window manager offers minimise and maximise anyway (openbox
// ignores the hints for its buttons), using them leaves the dialog as it was, on the screen.
TEST_F(WindowOnDisplay, AModalDialogCannotBeMinimisedOrMaximised) {
  for (const TFormBorderStyle border : {bsDialog, bsSizeable}) {
    SCOPED_TRACE(border == bsDialog ? "dialog border" : "sizeable border");
    auto* owner = New<TForm>(Application);
    owner->SetBounds(100, 100, 500, 400);
    owner->Show();
    ASSERT_TRUE(WaitUntilManaged(*owner));
    auto* dialog = New<TForm>(Application);
    dialog->SetName(u"ModalOnDisplay");
    dialog->SetBorderStyle(border);
    dialog->SetBounds(150, 150, 300, 200);
    std::vector<std::string> allowed, type, state;
    bool maximised = true, minimised = true;
    TRect bounds;
    ExpectModal(u"ModalOnDisplay", [&](TCustomForm& form) {
      WaitOnDisplay([&] { return !(allowed = WindowAtoms(form, "_NET_WM_ALLOWED_ACTIONS")).empty(); },
                    "the window manager to frame the dialog");
      WaitUntilHeard(form);
      type = WindowAtoms(form, "_NET_WM_WINDOW_TYPE");
      state = WindowAtoms(form, "_NET_WM_STATE");
      bounds = form.BoundsRect();
      // The window manager's change shows first, then the undoing (on a busy machine each
      // takes its time), and what is left must be what the program has heard of. The
      // change may be undone before it is seen: its wait is bounded shorter.
      auto settled = [&](const std::function<bool()>& changed) {
        WaitOnDisplay(changed, 5000);
        WaitOnDisplay([&] { return !changed(); }, "the program to undo the window manager's change");
        WaitUntilHeard(form);
        return changed();
      };
      MaximiseByWindowManager(form);
      maximised = settled([&] {
        return MaximisedByWindowManager(form) || form.WindowState() != wsNormal || form.BoundsRect() != bounds;
      });
      MinimiseByWindowManager(form);
      minimised = settled([&] {
        return HasAtom(WindowAtoms(form, "_NET_WM_STATE"), "_NET_WM_STATE_HIDDEN") || form.WindowState() != wsNormal ||
               !peer::WidgetOf(form)->isVisible();
      });
      form.SetModalResult(mrOk);
    });
    dialog->ShowModal();
    ASSERT_FALSE(allowed.empty()) << "the window manager took the dialog";
    EXPECT_TRUE(HasAtom(type, "_NET_WM_WINDOW_TYPE_DIALOG"));
    EXPECT_TRUE(HasAtom(state, "_NET_WM_STATE_MODAL"));
    EXPECT_TRUE(HasAtom(allowed, "_NET_WM_ACTION_CLOSE"));
    if (border == bsDialog) {
      EXPECT_FALSE(HasAtom(allowed, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
    }
    EXPECT_FALSE(maximised) << "maximising left the dialog as it was";
    EXPECT_FALSE(minimised) << "minimising left the dialog on the screen";
    delete dialog;
    delete owner;
  }
}

TEST_F(WindowOnDisplay, TheTitleBarMaximisesAndRestoresTheWindowWhereItWas) {
  auto* form = New<TForm>(Application);
  form->SetBounds(200, 150, 700, 500);
  form->Show();
  ASSERT_TRUE(WaitUntilManaged(*form));
  const TRect before = form->BoundsRect();

  DoubleClickOnScreen(TitleBarOnScreen(*form));
  EXPECT_TRUE(WaitOnDisplay([&] { return MaximisedByWindowManager(*form) && form->WindowState() == wsMaximized; },
                            "the title bar's double click to maximise the window"));
  EXPECT_TRUE(WaitUntilHeard(*form));
  EXPECT_TRUE(MaximisedByWindowManager(*form)) << "the window stays maximised";
  EXPECT_TRUE(FrameInsideScreen(*form));
  EXPECT_GE(form->Width(), QGuiApplication::primaryScreen()->availableGeometry().width() - 20);

  DoubleClickOnScreen(TitleBarOnScreen(*form));
  EXPECT_TRUE(WaitOnDisplay([&] { return !MaximisedByWindowManager(*form) && form->WindowState() == wsNormal; },
                            "the title bar's double click to restore the window"));
  EXPECT_TRUE(WaitUntilHeard(*form));
  EXPECT_EQ(form->Width(), before.Width());
  EXPECT_EQ(form->Height(), before.Height());
  EXPECT_NEAR(form->Left(), before.Left, 2);
  EXPECT_NEAR(form->Top(), before.Top, 2);
  delete form;
}

// The window manager may draw the frame round a window anew without moving the window: when
// openbox restores a maximised window, the borders it takes away on maximising may come back
// after the window's last move has reached the program. The form's place is its frame's.
TEST_F(WindowOnDisplay, AFormFollowsItsFrameWhenTheFrameAloneChanges) {
  auto* form = New<TForm>(Application);
  form->SetBounds(200, 150, 400, 300);
  form->Show();
  ASSERT_TRUE(WaitUntilManaged(*form));
  const QPoint client = peer::WidgetOf(*form)->window()->geometry().topLeft();
  SetFrameExtentsByWindowManager(*form, 5, 5, 40, 5);
  EXPECT_TRUE(WaitOnDisplay([&] { return form->Left() == client.x() - 5 && form->Top() == client.y() - 40; },
                            "the form to take the place of its new frame"));
  EXPECT_EQ(form->Left(), client.x() - 5);
  EXPECT_EQ(form->Top(), client.y() - 40);
  EXPECT_EQ(form->Width(), 400);
  EXPECT_EQ(form->Height(), 300);
  delete form;
}

// A window shown and maximised from its title bar.
TForm* MaximisedWindow() {
  auto* form = New<TForm>(Application);
  form->SetBounds(200, 150, 700, 500);
  form->Show();
  EXPECT_TRUE(WaitUntilManaged(*form));
  DoubleClickOnScreen(TitleBarOnScreen(*form));
  EXPECT_TRUE(WaitOnDisplay([&] { return form->WindowState() == wsMaximized; }, "the window to be maximised"));
  return form;
}

// The window manager takes its time: full screen goes, the window is maximised again with
// its title bar on the screen, and stays so.
void ExpectBackMaximised(TForm& form) {
  auto back = [&] {
    return !FullScreenByWindowManager(form) && MaximisedByWindowManager(form) && form.WindowState() == wsMaximized &&
           FrameInsideScreen(form);
  };
  EXPECT_TRUE(WaitOnDisplay(back, "the window to come back maximised from full screen"));
  EXPECT_TRUE(WaitUntilHeard(form));
  EXPECT_TRUE(back());
}

TEST_F(WindowOnDisplay, AMaximisedWindowComesBackFromFullScreenMaximised) {
  TForm* form = MaximisedWindow();
  form->SetFullScreen(true);
  EXPECT_TRUE(WaitOnDisplay([&] { return FullScreenByWindowManager(*form); }));
  form->SetFullScreen(false);
  ExpectBackMaximised(*form);
  delete form;
}

// On a busy machine the window manager's notices reach the program late: it may leave full
// screen having last heard of a state the window passed through on the way in (not yet full
// screen) while the window manager has it full screen already. It comes back all the same.
TEST_F(WindowOnDisplay, AWindowLeavingFullScreenBeforeHearingOfItComesBackMaximised) {
  TForm* form = MaximisedWindow();
  form->SetFullScreen(true);
  QWidget* window = peer::WidgetOf(*form)->window();
  ASSERT_TRUE(WaitOnDisplay([&] { return FullScreenByWindowManager(*form) && window->isFullScreen(); }));
  // Out of full screen and heard of; then back in, and not heard of yet.
  SetFullScreenByWindowManager(*form, false);
  ASSERT_TRUE(WaitOnDisplay([&] { return !FullScreenByWindowManager(*form) && !window->isFullScreen(); }));
  SetFullScreenByWindowManager(*form, true);
  ASSERT_TRUE(WaitDeliveringNothing([&] { return FullScreenByWindowManager(*form); }));
  ASSERT_FALSE(window->isFullScreen());

  form->SetFullScreen(false);
  ExpectBackMaximised(*form);
  delete form;
}

}  // namespace window_on_display
