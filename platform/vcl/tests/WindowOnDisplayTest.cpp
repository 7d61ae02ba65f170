// Windows on a real X display with a window manager (scripts/on_display.sh): a modal
// dialog offers neither minimise nor maximise, and a window the window manager maximises
// from its title bar, restores and takes to full screen and back keeps its place on the
// screen, its form following what the window manager did.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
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
  void SetUp() override {
    if (!OnRealDisplay()) GTEST_SKIP() << "needs a real X display (ctest's .display entry)";
  }
};

bool Has(const std::vector<std::string>& atoms, const std::string& atom) {
  return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

bool Maximised(TCustomForm& form) {
  const std::vector<std::string> state = WindowAtoms(form, "_NET_WM_STATE");
  return Has(state, "_NET_WM_STATE_MAXIMIZED_VERT") && Has(state, "_NET_WM_STATE_MAXIMIZED_HORZ");
}

bool InsideScreen(const TRect& frame) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  return frame.Left >= screen.left() && frame.Top >= screen.top() && frame.Right <= screen.left() + screen.width() &&
         frame.Bottom <= screen.top() + screen.height();
}

// Shows the form and waits until the window manager has framed and placed it.
void ShowManaged(TCustomForm& form) {
  form.Show();
  ASSERT_TRUE(WaitOnDisplay([&] { return !WindowAtoms(form, "_NET_WM_ALLOWED_ACTIONS").empty(); }));
  WaitOnDisplay([] { return false; }, 300);
}

// The middle of the title bar, above the window's client area.
TPoint TitleBar(TCustomForm& form) {
  const TRect frame = FrameOnScreen(form);
  const TPoint client = form.ClientToScreen(TPoint{0, 0});
  return TPoint{(frame.Left + frame.Right) / 2, (frame.Top + TControl::ScaleToPixels(client.Y)) / 2};
}

// The window manager sees a dialog of its owner, modal, that may be closed; a fixed one may
// not be maximised. Where the window manager offers minimise and maximise anyway (openbox
// ignores the hints for its buttons), using them leaves the dialog as it was, on the screen.
TEST_F(WindowOnDisplay, AModalDialogCannotBeMinimisedOrMaximised) {
  for (const TFormBorderStyle border : {bsDialog, bsSizeable}) {
    SCOPED_TRACE(border == bsDialog ? "dialog border" : "sizeable border");
    auto* owner = New<TForm>(Application);
    owner->SetBounds(100, 100, 500, 400);
    ShowManaged(*owner);
    auto* dialog = New<TForm>(Application);
    dialog->SetName(u"ModalOnDisplay");
    dialog->SetBorderStyle(border);
    dialog->SetBounds(150, 150, 300, 200);
    std::vector<std::string> allowed, type, state;
    bool maximised = true, minimised = true;
    TRect bounds;
    ExpectModal(u"ModalOnDisplay", [&](TCustomForm& form) {
      WaitOnDisplay([&] { return !(allowed = WindowAtoms(form, "_NET_WM_ALLOWED_ACTIONS")).empty(); });
      WaitOnDisplay([] { return false; }, 300);
      type = WindowAtoms(form, "_NET_WM_WINDOW_TYPE");
      state = WindowAtoms(form, "_NET_WM_STATE");
      bounds = form.BoundsRect();
      MaximiseByWindowManager(form);
      WaitOnDisplay([] { return false; }, 600);
      maximised = Maximised(form) || form.WindowState() != wsNormal || form.BoundsRect() != bounds;
      MinimiseByWindowManager(form);
      WaitOnDisplay([] { return false; }, 600);
      minimised = Has(WindowAtoms(form, "_NET_WM_STATE"), "_NET_WM_STATE_HIDDEN") || form.WindowState() != wsNormal ||
                  !peer::WidgetOf(form)->isVisible();
      form.SetModalResult(mrOk);
    });
    dialog->ShowModal();
    ASSERT_FALSE(allowed.empty()) << "the window manager took the dialog";
    EXPECT_TRUE(Has(type, "_NET_WM_WINDOW_TYPE_DIALOG"));
    EXPECT_TRUE(Has(state, "_NET_WM_STATE_MODAL"));
    EXPECT_TRUE(Has(allowed, "_NET_WM_ACTION_CLOSE"));
    if (border == bsDialog) EXPECT_FALSE(Has(allowed, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(maximised) << "maximising left the dialog as it was";
    EXPECT_FALSE(minimised) << "minimising left the dialog on the screen";
    delete dialog;
    delete owner;
  }
}

TEST_F(WindowOnDisplay, TheTitleBarMaximisesAndRestoresTheWindowWhereItWas) {
  auto* form = New<TForm>(Application);
  form->SetBounds(200, 150, 700, 500);
  ShowManaged(*form);
  const TRect before = form->BoundsRect();

  DoubleClickOnScreen(TitleBar(*form));
  EXPECT_TRUE(WaitOnDisplay([&] { return Maximised(*form) && form->WindowState() == wsMaximized; }));
  WaitOnDisplay([] { return false; }, 300);
  EXPECT_TRUE(Maximised(*form)) << "the window stays maximised";
  const TRect frame = FrameOnScreen(*form);
  EXPECT_TRUE(InsideScreen(frame)) << frame.Left << "," << frame.Top << " " << frame.Right << "," << frame.Bottom;
  EXPECT_GE(form->Width(), QGuiApplication::primaryScreen()->availableGeometry().width() - 20);

  DoubleClickOnScreen(TitleBar(*form));
  EXPECT_TRUE(WaitOnDisplay([&] { return !Maximised(*form) && form->WindowState() == wsNormal; }));
  WaitOnDisplay([] { return false; }, 300);
  EXPECT_EQ(form->Width(), before.Width());
  EXPECT_EQ(form->Height(), before.Height());
  EXPECT_NEAR(form->Left(), before.Left, 2);
  EXPECT_NEAR(form->Top(), before.Top, 2);
  delete form;
}

TEST_F(WindowOnDisplay, AMaximisedWindowComesBackFromFullScreenMaximised) {
  auto* form = New<TForm>(Application);
  form->SetBounds(200, 150, 700, 500);
  ShowManaged(*form);
  DoubleClickOnScreen(TitleBar(*form));
  ASSERT_TRUE(WaitOnDisplay([&] { return form->WindowState() == wsMaximized; }));

  form->SetFullScreen(true);
  EXPECT_TRUE(WaitOnDisplay([&] { return Has(WindowAtoms(*form, "_NET_WM_STATE"), "_NET_WM_STATE_FULLSCREEN"); }));
  form->SetFullScreen(false);
  // The window manager takes its time: full screen goes, the window is maximised again
  // with its title bar on the screen, and stays so.
  auto back = [&] {
    return !Has(WindowAtoms(*form, "_NET_WM_STATE"), "_NET_WM_STATE_FULLSCREEN") && Maximised(*form) &&
           form->WindowState() == wsMaximized && InsideScreen(FrameOnScreen(*form));
  };
  EXPECT_TRUE(WaitOnDisplay(back));
  WaitOnDisplay([] { return false; }, 300);
  EXPECT_TRUE(back());
  delete form;
}

}  // namespace window_on_display
