// The program told to quit (SIGTERM, as at logout) while a dialog is open: the dialog ends
// as cancelled on live objects, and only then the main window closes as File > Exit does.
// A field's refused value holds up neither Exit nor the quit.

#include <gtest/gtest.h>

#include <csignal>

#include "lv/htmlview/HtmlView.h"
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

// How the program is told to end while a form's field holds a refused date.
enum class EEnd { kExitByMouse, kExitByKeys, kSigterm };
struct EndCase {
  const char* name;
  EEnd end;
};
class RefusedValueAtTheEnd : public QuitRequest, public testing::WithParamInterface<EndCase> {};

// A refused value holds nothing up: the end asks the save question as it does otherwise,
// and Yes saves the project with the field's stored value, not the refused text.
TEST_P(RefusedValueAtTheEnd, AsksTheSaveQuestionAndSavesWithoutTheRefusedText) {
  StartCaught();
  RenameTreeNode(u"Causes", u"Root causes");
  THtmlView& charter = OpenPageView(u"Project Charter");
  ClickPageElement(*charter.wbBrowser, u"D84710CE-BC81-573D-94B6-A9B393BB2D49");  // the Start date
  PressKey('A', vcl::ssCtrl);
  TypeText(u"31/31");
  PressKey(vcl::VK_TAB);
  ASSERT_FALSE(vcl::Application->Terminated());
  int asked = 0;
  vcltest::ExpectModal(u"TMessageForm", [&](vcl::TCustomForm& form) {
    ++asked;
    form.SetModalResult(vcl::mrYes);
  });
  switch (GetParam().end) {
    case EEnd::kExitByMouse: ClickMenu(u"File", u"Exit"); break;
    case EEnd::kExitByKeys: PressMenuKeys(u"File", "x"); break;
    case EEnd::kSigterm: SendQuit(); break;
  }
  Pump();
  EXPECT_EQ(asked, 1) << "the save question";
  EXPECT_TRUE(vcl::Application->Terminated()) << "the program stays";
  const std::string saved = SavedDocument();
  EXPECT_NE(saved.find("Root causes"), std::string::npos) << "Yes saved the change";
  EXPECT_EQ(saved.find("31/31"), std::string::npos) << "the refused text was stored";
}

const EndCase kEnds[] = {
    {"FileExitByTheMouse", EEnd::kExitByMouse}, {"FileExitByAltF", EEnd::kExitByKeys}, {"Sigterm", EEnd::kSigterm}};
INSTANTIATE_TEST_SUITE_P(Ends, RefusedValueAtTheEnd, testing::ValuesIn(kEnds),
                         [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace
