// The main window's command table: the actions the tool views share, off until a view
// serves them, bound to the view that does, and given back when it goes; the window's own
// edit handlers, which leave the view alone while the project tree has the focus; and the
// window's own messages.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/brainstorm/BrainstormDocument.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/mainwindow/ProgramWindowTest.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Views are only keys to the router here.
TBaseView* const kView = reinterpret_cast<TBaseView*>(std::intptr_t{0x1000});

class MainWindowCommands : public ProgramWindowTest {
 protected:
  void TearDown() override {
    router.UnregisterView(kView);
    ProgramWindowTest::TearDown();
  }
  // The table's action of the name; a name the table lacks ends the test.
  TAction& Action(const char16_t* name) {
    TAction* action = main->CommandAction(name);
    if (!action) throw std::runtime_error("no action " + platform::ToUtf8(name));
    return *action;
  }
  CEventHandler& router = CEventHandler::Instance();
  std::vector<std::string> log;
};

TEST_F(MainWindowCommands, EveryActionStartsOffWithItsCaptionShortcutAndTag) {
  struct Row {
    const char16_t* name;
    const char16_t* caption;
    const char16_t* shortCut;
    int tag;
  };
  const Row rows[] = {
      {u"actFileSaveAsTool", u"Save &As...", u"", 0},
      {u"actEditUndo", u"&Undo", u"Ctrl+Z", 0},
      {u"actEditCopy", u"&Copy", u"Ctrl+C", 0},
      {u"actEditDelete", u"&Delete", u"Del", 0},
      {u"actFormatAlignCenter", u"&Center", u"Ctrl+E", 0},
      {u"actViewZoom400", u"&400%", u"", 400},
      {u"actViewZoomPageWidth", u"&Page Width", u"", kZoomPageWidth},
      {u"actViewZoomWholePage", u"&Whole Page", u"", kZoomWholePage},
      {u"actSlidesInsertBlankPage", u"Ne&w Slide", u"Ctrl+Enter", 0},
      // the four mode switches share one shortcut; only the one a view enables answers it
      {u"actFlowLock", u"&Multi-Insert Mode", u"Ctrl+M", 0},
      {u"actFormToggleDesignFilloutMode", u"Toggle Design and Fill Out Mode", u"Ctrl+M", 0},
      {u"actSlidesMultiInsertMode", u"M&ulti-Insert Mode", u"Ctrl+M", 0},
      {u"actVsmMultiInsertMode", u"M&ulti-Insert Mode", u"Ctrl+M", 0},
      {u"actExportPowerPoint", u"&PowerPoint", u"", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(platform::ToUtf8(row.name));
    TAction& action = Action(row.name);
    EXPECT_FALSE(action.Enabled());
    EXPECT_EQ(action.Caption(), row.caption);
    EXPECT_EQ(action.ShortCut(), *row.shortCut ? TextToShortCut(row.shortCut) : 0);
    EXPECT_EQ(router.GetActionTag(&action), row.tag);
  }
  EXPECT_EQ(router.GetValue(cmd::kZoomPercent), 0) << "the zoom percentage has its place";
  EXPECT_EQ(router.GetValue(cmd::kExportWord), 1) << "the documents are written without an office suite";
  EXPECT_EQ(router.GetValue(cmd::kExportPowerPoint), 1);
  EXPECT_EQ(main->FindComponent(u"miEditPasteSpecial") != nullptr, true);
  EXPECT_EQ(main->FindComponent(u"miViewZoom75") != nullptr, true);
}

// A view's handlers enable and bind its actions; the window's edit handlers send the
// command on to the view; the reset disables them all again and unbinds them.
TEST_F(MainWindowCommands, AViewServesItsCommandsUntilItIsLeft) {
  router.RegisterView(kView);
  router.RegisterHandler(kView, 128, [this](TObject*) { log.push_back("bold"); });
  router.RegisterHandler(kView, cmd::kCopy, [this](TObject*) { log.push_back("copy"); });
  router.RegisterHandler(kView, cmd::kProperties, [this](TObject*) { log.push_back("properties"); });
  router.SetActiveView(kView);
  EXPECT_TRUE(Action(u"actFormatBold").Enabled());
  EXPECT_EQ(Action(u"actFormatBold").Tag(), 128);
  EXPECT_FALSE(Action(u"actEditCut").Enabled()) << "a global command the view does not serve";
  EXPECT_FALSE(Action(u"actFormatItalic").Enabled());
  ClickItem(*main, u"miEditCopy");
  Action(u"actFormatBold").Execute();
  Action(u"actEditProperties").Execute();
  EXPECT_EQ(log, (std::vector<std::string>{"copy", "bold", "properties"}));

  router.SetActiveView(nullptr);
  EXPECT_FALSE(Action(u"actFormatBold").Enabled());
  EXPECT_FALSE(Action(u"actEditCopy").Enabled());
  EXPECT_EQ(Action(u"actFormatBold").Tag(), 0);
}

TEST_F(MainWindowCommands, WithTheFocusInTheProjectTreeCopyLeavesTheViewAlone) {
  router.RegisterView(kView);
  router.RegisterHandler(kView, cmd::kCopy, [this](TObject*) { log.push_back("copy"); });
  router.SetActiveView(kView);
  main->Show();
  main->SetActiveControl(main->GetProjectManager()->tvProject);
  Action(u"actEditCopy").Execute();
  EXPECT_TRUE(log.empty());
}

class TEditingView : public TBaseView {
 public:
  TEditingView(TComponent* owner, CDocument* document) : TBaseView(owner, document) {
    edit = New<TEdit>(this);
    edit->SetParent(this);
  }
  TEdit* edit = nullptr;
};

// The frame's own active control stays on the tree when a view's control takes the focus:
// the commands follow the control that has the focus, and a click back into the tree gives
// it the focus again. While the tree has it, its own menu items say which clipboard
// commands can run.
TEST_F(MainWindowCommands, TheClipboardCommandsFollowTheKeyboardFocus) {
  main->Show();
  TProjectManager* tree = main->GetProjectManager();
  tree->tvProject->SetFocus();
  tree->miCut->SetEnabled(true);
  tree->miCopy->SetEnabled(false);
  tree->miPaste->SetEnabled(true);
  main->Perform(kIdlePassMessage, 0, 0);
  EXPECT_TRUE(Action(u"actEditCut").Enabled());
  EXPECT_FALSE(Action(u"actEditCopy").Enabled());
  EXPECT_TRUE(Action(u"actEditPaste").Enabled());

  CBrainstormDocument document;
  auto* view = New<TEditingView>(main, &document);
  view->Show();
  view->edit->SetFocus();
  router.RegisterHandler(view, cmd::kCopy, [this](TObject*) { log.push_back("copy"); });
  for (int id : {cmd::kUndo, cmd::kRedo}) router.RegisterHandler(view, id, [](TObject*) {});
  router.SetActiveView(view);
  for (int id : {cmd::kUndo, cmd::kRedo}) router.EnableCommand(id, true);
  ClickItem(*main, u"miEditCopy");
  EXPECT_EQ(log, std::vector<std::string>{"copy"});
  // A click back into the tree while the view keeps its focused field: the tree's again,
  // and the tree undoes nothing.
  Click(*tree->tvProject);
  EXPECT_EQ(view->ActiveControl(), view->edit);
  main->Perform(kIdlePassMessage, 0, 0);
  EXPECT_FALSE(Action(u"actEditCopy").Enabled()) << "the tree's Copy item is off";
  EXPECT_FALSE(Action(u"actEditUndo").Enabled());
  EXPECT_FALSE(Action(u"actEditRedo").Enabled());
  Action(u"actEditCopy").Execute();
  EXPECT_EQ(log, std::vector<std::string>{"copy"});
  router.SetActiveView(nullptr);
  delete view;
}

// The window's own messages: the last view closing resets the actions; only the "intl"
// section of a setting change asks for a restart; while busy no window command gets
// through; the ignored numbers do nothing.
TEST_F(MainWindowCommands, TheWindowsMessagesAsTheyArrive) {
  router.RegisterView(kView);
  router.RegisterHandler(kView, 128, [](TObject*) {});
  router.SetActiveView(kView);
  main->Perform(WM_VIEW_CLOSED, 0, reinterpret_cast<LPARAM>(kView));  // long gone: only compared
  EXPECT_FALSE(Action(u"actFormatBold").Enabled()) << "no child left";

  struct Row {
    WPARAM wParam;
    const char16_t* section;
    bool asks;
  };
  for (const Row& row : {Row{0, u"intl", true}, Row{0, u"INTL", true}, Row{1, u"intl", false}, Row{0, u"Policy", false},
                         Row{0, nullptr, false}}) {
    if (row.asks) ExpectModalResult(u"TMessageForm", mrOk);
    main->Perform(26, row.wParam, reinterpret_cast<LPARAM>(row.section));
    EXPECT_EQ(PendingScripts(), 0) << (row.section ? platform::ToUtf8(row.section) : "none");
  }
  for (UINT ignored : {kRefreshStyleListMessage, kIgnoredMessage1, kIgnoredMessage2})
    EXPECT_EQ(main->Perform(ignored, 0, 0), 0);
  main->RequestAutoSave(true);
  main->Perform(kIdlePassMessage, 0, 0);
  EXPECT_FALSE(main->IsAutoSaveRequested()) << "the idle pass ran at once";
}

TEST_F(MainWindowCommands, TheWindowsEndTakesItsActionsOutOfTheRouter) {
  delete main;
  main = nullptr;
  EXPECT_EQ(router.GetValue(cmd::kZoomPercent), -1);
  router.SetActiveView(nullptr);  // nothing left to reset
}

}  // namespace
