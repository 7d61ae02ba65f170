// The main window's keys: a view's shortcuts run through the window's actions, except the
// clipboard keys and select-all inside an edit box or a rich edit, which the box keeps, and keys typed into another
// window, which are never the main window's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/brainstorm/BrainstormDocument.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/Toolbars.h"
#include "lv/tests/mainwindow/ProgramWindowTest.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FullScreenView.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

class TKeyedView : public TBaseView {
 public:
  TKeyedView(TComponent* owner, CDocument* document, std::vector<std::string>& log)
      : TBaseView(owner, document), log(log) {}
  void RegisterCommands() override {
    CEventHandler& router = CEventHandler::Instance();
    router.RegisterHandler(this, cmd::kCopy, [this](TObject*) { log.push_back("copy"); });
    router.RegisterHandler(this, 118, [this](TObject*) { log.push_back("select all"); });
    router.RegisterHandler(this, 128, [this](TObject*) { log.push_back("bold"); });
  }
  std::vector<std::string>& log;
};

// A view with a full-screen command, as the slide view has.
class TShowView : public TKeyedView, public IFullScreenView {
 public:
  using TKeyedView::TKeyedView;
  void OnFullScreenClick(TObject*) override { log.push_back("full screen"); }
};

class MainWindowKeys : public ProgramWindowTest {
 protected:
  void SetUp() override {
    ProgramWindowTest::SetUp();
    main->Show();
    view = New<TKeyedView>(main, &document, log);
    view->Show();
    edit = new TEdit(view);
    edit->SetParent(view);
    edit->SetText(u"words");
    rich = new TRichEdit(view);
    rich->SetParent(view);
    rich->SetTop(40);
    button = new TButton(view);
    button->SetParent(view);
    button->SetTop(80);
    main->Perform(kIdlePassMessage, 0, 0);  // the view becomes the active one
  }
  CBrainstormDocument document;
  std::vector<std::string> log;
  TKeyedView* view = nullptr;
  TEdit* edit = nullptr;
  TRichEdit* rich = nullptr;
  TButton* button = nullptr;
};

TEST_F(MainWindowKeys, ClipboardKeysStayInTheEditBoxOtherShortcutsReachTheView) {
  struct Row {
    TWinControl* focus;
    WORD key;
    std::vector<std::string> log;
  };
  const Row rows[] = {
      {button, u'C', {"copy"}}, {edit, u'C', {}}, {edit, u'A', {}},
      {edit, u'B', {"bold"}},   {rich, u'A', {}}, {rich, u'V', {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(1, static_cast<char>(row.key)));
    log.clear();
    main->SetActiveControl(nullptr);  // the frame's focus leaves the project tree
    row.focus->SetFocus();
    PressKey(row.key, ssCtrl);
    EXPECT_EQ(log, row.log);
  }
}

TEST_F(MainWindowKeys, KeysOfAnotherWindowAreNotTheMainWindowsShortcuts) {
  auto* other = New<TForm>(Application);
  auto* box = new TEdit(other);
  box->SetParent(other);
  other->Show();
  box->SetFocus();
  PressKey(u'B', ssCtrl);
  EXPECT_TRUE(log.empty());
  delete other;
}

// F5 reaches the active view when it has a full-screen command, and only such a view.
TEST_F(MainWindowKeys, F5RunsTheFullScreenCommandOfASlideShowOnly) {
  button->SetFocus();
  PressKey(VK_F5, 0);
  EXPECT_TRUE(log.empty());
  auto* show = New<TShowView>(main, &document, log);
  show->Show();
  main->Perform(kIdlePassMessage, 0, 0);
  ASSERT_EQ(main->ActiveMDIChild(), show);
  PressKey(VK_F5, 0);
  EXPECT_EQ(log, std::vector<std::string>{"full screen"});
}

// A close request (the window's close box) during a slide show ends the show through the
// show's own command and closes nothing; the program goes on.
TEST_F(MainWindowKeys, AClosingRequestDuringASlideShowEndsTheShowOnly) {
  class TFullScreenShow : public TShowView {
   public:
    TFullScreenShow(TComponent* owner, CDocument* document, std::vector<std::string>& log, TMainForm& window)
        : TShowView(owner, document, log), window(window) {}
    void OnFullScreenClick(TObject* sender) override {
      TShowView::OnFullScreenClick(sender);
      on = !on;
      window.SetFullScreenMode(this, on ? EScreenMode::kFullScreen : EScreenMode::kNormal);
    }
    TMainForm& window;
    bool on = false;
  };
  auto* show = New<TFullScreenShow>(main, &document, log, *main);
  show->Show();
  main->Perform(kIdlePassMessage, 0, 0);
  ASSERT_EQ(main->ActiveMDIChild(), show);
  const bool menu = main->tlbMainMenu->Visible();
  PressKey(VK_F5, 0);
  ASSERT_TRUE(main->FullScreen());
  main->Close();
  EXPECT_FALSE(show->on);
  EXPECT_FALSE(main->FullScreen());
  EXPECT_EQ(main->tlbMainMenu->Visible(), menu);
  EXPECT_FALSE(Application->Terminated());
  EXPECT_EQ(log, (std::vector<std::string>{"full screen", "full screen"}));
}

}  // namespace
