// A request that must wait for the modal loops (the program told to quit under a dialog):
// the dialogs end as cancelled, innermost first, and the request acts once, from the outer
// loop, when none runs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/ModalEnding.h"
#include "platform/vcl/QuitRequests.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

constexpr UINT kOk = 0, kOkCancel = 1, kAbortRetryIgnore = 2, kYesNoCancel = 3, kYesNo = 4, kRetryCancel = 5;

class ModalEnding : public VclTest {
 protected:
  void TearDown() override {
    Application->ProcessMessages();  // nothing of a test waits into the next
    VclTest::TearDown();
  }
};

TEST_F(ModalEnding, NestedDialogsEndCancelledInnermostFirstAndTheActionRunsOnceWhenNoneRuns) {
  TForm outer(nullptr), inner(nullptr), later(nullptr);
  outer.SetName(u"frmOuter");
  inner.SetName(u"frmInner");
  later.SetName(u"frmLater");
  std::vector<std::string> steps;
  int depthWhenRun = -1;
  auto request = [&] {
    AfterEndingModals([&] {
      depthWhenRun = ModalDepth();
      steps.push_back("action");
    });
  };
  ExpectModal(u"frmInner", [&](TCustomForm&) {
    EXPECT_EQ(ModalDepth(), 2);
    request();
    request();  // a burst: one action
    EXPECT_TRUE(EndingModals());
  });
  ExpectModal(u"frmOuter", [&](TCustomForm&) {
    steps.push_back(inner.ShowModal() == mrCancel ? "inner cancelled" : "inner not cancelled");
    // The caller's cancel path may ask again: what starts now ends at once, unshown.
    EXPECT_EQ(later.ShowModal(), mrCancel);
    EXPECT_EQ(Application->MessageBox(u"Keep the rows?", u"", kYesNo), IDNO);
  });
  steps.push_back(outer.ShowModal() == mrCancel ? "outer cancelled" : "outer not cancelled");
  request();
  EXPECT_EQ(steps.size(), 2u) << "the action waits for the outer loop";
  Application->ProcessMessages();
  EXPECT_EQ(steps, (std::vector<std::string>{"inner cancelled", "outer cancelled", "action"}));
  EXPECT_EQ(depthWhenRun, 0);
  EXPECT_FALSE(EndingModals());
  EXPECT_TRUE(MessageBoxes().empty()) << "no box was shown to the user";

  // Once the action has run, the next request acts again.
  request();
  Application->ProcessMessages();
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "action"), 2);
}

TEST_F(ModalEnding, ACancelledMessageBoxGivesItsEscapeAnswer) {
  struct Case {
    UINT flags;
    int answer;
  };
  const Case cases[] = {
      {kOk, IDOK},    {kOkCancel, IDCANCEL},    {kAbortRetryIgnore, IDABORT}, {kYesNoCancel, IDCANCEL},
      {kYesNo, IDNO}, {kRetryCancel, IDCANCEL}, {kYesNo | 0x30, IDNO}};  // the icon takes no part
  for (const Case& c : cases) EXPECT_EQ(CancelAnswer(c.flags), c.answer) << c.flags;
}

TEST_F(ModalEnding, AFormThatRefusesTheCancelKeepsTheActionWaitingUntilItEnds) {
  TForm busy(nullptr);
  busy.SetName(u"frmBusy");
  bool mayClose = false;
  busy.OnCloseQuery = [&](TObject*, bool& canClose) { canClose = mayClose; };
  bool ran = false;
  ExpectModal(u"frmBusy", [&](TCustomForm& form) {
    AfterEndingModals([&] { ran = true; });
    EXPECT_FALSE(TryCloseModal(form)) << "its work is not done";
    Application->ProcessMessages();
    EXPECT_FALSE(ran) << "never under a running dialog";
    mayClose = true;
    form.SetModalResult(mrCancel);
  });
  EXPECT_EQ(busy.ShowModal(), mrCancel);
  Application->ProcessMessages();
  EXPECT_TRUE(ran);
}

// The program's own loops, and the signal through the installed handler: SIGTERM twice
// while a real message box runs over a real modal form.
TEST_F(ModalEnding, SigtermUnderAMessageBoxOverAFormEndsBothThenClosesOnce) {
  TForm form(nullptr);
  int closes = 0, answer = 0;
  int depthWhenClosed = -1;
  ASSERT_TRUE(InstallQuitRequestHandler([&] {
    ++closes;
    depthWhenClosed = ModalDepth();
  }));
  TModalDriver* scripted = SetModalDriver(nullptr);
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(50, [] {
      std::raise(SIGTERM);
      std::raise(SIGTERM);
    });
    answer = Application->MessageBox(u"Save the changes?", u"Lumivane", kYesNoCancel);
  });
  // Should the loops not end, the test fails instead of hanging.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    ADD_FAILURE() << "the modal loops did not end";
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
    form.SetModalResult(mrAbort);
  });
  guard.start(5000);
  const TModalResult result = form.ShowModal();
  guard.stop();
  SetModalDriver(scripted);
  EXPECT_EQ(answer, IDCANCEL);
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(closes, 0) << "not inside the form's caller";
  for (int i = 0; i < 5; ++i) Application->ProcessMessages();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(depthWhenClosed, 0);
  RemoveQuitRequestHandler();
}

}  // namespace
