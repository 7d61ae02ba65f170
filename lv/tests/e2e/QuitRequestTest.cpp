// The program told to quit (SIGTERM, as at logout) while a dialog is open: the dialog ends
// as cancelled on live objects, and only then the main window closes as File > Exit does.

#include <gtest/gtest.h>

#include <csignal>

#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/ProgramEntry.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/vcl/ModalEnding.h"
#include "platform/vcl/QuitRequests.h"
#include "testkit/TestFiles.h"

namespace {

class QuitRequest : public e2e::E2eTest {
 protected:
  void StartCaught() {
    Start();
    ASSERT_TRUE(InstallProgramQuitHandler());
  }
  // A change worth the save question: the node's label edited in place.
  void RenameTreeNode(std::u16string_view from, std::u16string_view to) {
    ClickTreeNode(from);
    PressKey(vcl::VK_F2);
    PressKey('A', vcl::ssCtrl);
    TypeText(to);
    PressKey(vcl::VK_RETURN);
  }
  void TearDown() override {
    vcl::RemoveQuitRequestHandler();
    E2eTest::TearDown();
  }
  // The signal as the desktop sends it; its handler runs when the loop next serves events,
  // here inside the dialog's script as inside a dialog's loop.
  static void SendQuit() {
    std::raise(SIGTERM);
    vcl::Application->ProcessMessages();
  }
};

TEST_F(QuitRequest, SigtermUnderInsertSymbolCancelsTheDialogThenEndsTheProgram) {
  StartCaught();
  DoubleClickTreeNode(u"Project Charter");
  const std::vector<std::u16string> views = ViewCaptions();
  ASSERT_FALSE(views.empty());
  bool shown = false;
  vcltest::ExpectModal(u"TInsertSymbolDialog", [&](vcl::TCustomForm& form) {
    shown = true;
    SendQuit();
    SendQuit();  // a burst closes once
    EXPECT_FALSE(vcl::Application->Terminated()) << "nothing closes under the dialog";
    EXPECT_EQ(ViewCaptions(), views);
    EXPECT_EQ(form.ModalResult(), vcl::mrCancel) << "ended as Escape ends it";
  });
  ClickMenu(u"Insert", u"Symbol");
  ASSERT_TRUE(shown);
  Pump();
  EXPECT_TRUE(vcl::Application->Terminated());
  EXPECT_TRUE(ViewCaptions().empty());
  EXPECT_TRUE(vcltest::MessageBoxes().empty());
  EXPECT_EQ(lvtest::ReadAll(project), lvtest::ReadAll(sample));
}

// With a change, the quit asks as Exit asks, once the dialog is gone: Cancel keeps the
// program, the next quit asks again and Yes saves.
TEST_F(QuitRequest, WithAChangeTheSaveQuestionComesAfterTheDialogAndCancelKeepsTheProgram) {
  StartCaught();
  RenameTreeNode(u"Causes", u"Root causes");
  ASSERT_NO_THROW(TreeNode(u"Root causes"));
  int asked = 0, depthWhenAsked = 0;
  auto answer = [&](vcl::TModalResult result) {
    vcltest::ExpectModal(u"TMessageForm", [&, result](vcl::TCustomForm& form) {
      ++asked;
      depthWhenAsked = vcl::ModalDepth();
      form.SetModalResult(result);
    });
  };
  vcltest::ExpectModal(u"TAboutDialog", [&](vcl::TCustomForm&) { SendQuit(); });
  answer(vcl::mrCancel);
  ClickMenu(u"Help", u"About Lumivane");
  Pump();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(depthWhenAsked, 1) << "the question is the only modal left";
  EXPECT_FALSE(vcl::Application->Terminated()) << "Cancel keeps the program";
  EXPECT_EQ(lvtest::ReadAll(project), lvtest::ReadAll(sample));

  answer(vcl::mrYes);
  SendQuit();
  Pump();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(vcl::Application->Terminated());
  EXPECT_NE(lvtest::ReadAll(project), lvtest::ReadAll(sample)) << "Yes saved the change";
}

}  // namespace
