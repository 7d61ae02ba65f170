// The parts of the main window built for the views and the project tree: the frame, its
// tool toolbars, the busy flag and the node-opening flag.

#include <gtest/gtest.h>

#include "lv/mainwindow/MainFrm.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Each test gets a fresh, already shown main window. Application is passed as its owner and the
// fixture never deletes it, so a test may delete main itself, as two here do.
class MainFrame : public VclTest {
 protected:
  void SetUp() override {
    main = New<TMainForm>(Application);
    main->Show();
  }
  TMainForm* main = nullptr;
};

}  // namespace

// The global MainForm follows the window's lifetime: it points to the window once that is made and
// is null after the delete. From then on main dangles, so only the global is read.
TEST_F(MainFrame, IsTheMdiFrameAndTheProcesssMainWindow) {
  EXPECT_EQ(main->FormStyle(), fsMDIForm);
  EXPECT_EQ(main->Name(), u"MainForm");
  EXPECT_EQ(MainForm, main);
  delete main;
  EXPECT_EQ(MainForm, nullptr);
}

TEST_F(MainFrame, EachToolKindHasItsCaptionedToolbarDockedAtTheTop) {
  struct Row {
    EViewToolbarType kind;
    const char16_t* name;
    const char16_t* caption;
  };
  const Row rows[] = {{EViewToolbarType::vtBrainstorm, u"tlbBrainstorm", u"Brainstorm"},
                      {EViewToolbarType::vtProcessMap, u"tlbFlowchart", u"Process Map"},
                      {EViewToolbarType::vtForm, u"tlbForm", u"Form"},
                      {EViewToolbarType::vtYMetrics, u"tlbMetrics", u"Y Metrics"},
                      {EViewToolbarType::vtPresentation, u"tlbSlides", u"Presentation"},
                      {EViewToolbarType::vtValueStreamMap, u"tlbVsm", u"Value Stream Map"},
                      {EViewToolbarType::vtExport, u"tlbExport", u"Export"},
                      {EViewToolbarType::vtFormatting, u"tlbFormatting", u"Formatting"}};
  for (const Row& row : rows) {
    TTBXToolbar* toolbar = main->GetToolbar(row.kind);
    // A fatal check, because the lines below dereference the pointer.
    ASSERT_NE(toolbar, nullptr) << row.kind;
    EXPECT_EQ(toolbar, &Find<TTBXToolbar>(*main, row.name));
    EXPECT_EQ(toolbar->Caption(), row.caption);
    EXPECT_EQ(toolbar->CurrentDock(), main->tbxDockMain);
    EXPECT_TRUE(main->IsToolbarDocked(row.kind));
  }
  // None of these values has a toolbar: the lookup gives null, the docked query answers false, and
  // hiding must pass without touching a null toolbar.
  for (int kind : {0, 9, -1}) {
    EXPECT_EQ(main->GetToolbar(static_cast<EViewToolbarType>(kind)), nullptr);
    EXPECT_FALSE(main->IsToolbarDocked(static_cast<EViewToolbarType>(kind)));
    main->SetToolbarVisible(static_cast<EViewToolbarType>(kind), false);  // nothing
  }
}

TEST_F(MainFrame, AFloatingToolbarIsNotDockedAndVisibilityFollowsTheCall) {
  main->tlbExport->SetFloating(true);
  EXPECT_FALSE(main->IsToolbarDocked(EViewToolbarType::vtExport));
  main->SetToolbarVisible(EViewToolbarType::vtExport, false);
  EXPECT_FALSE(main->tlbExport->Visible());
  main->SetToolbarVisible(EViewToolbarType::vtExport, true);
  EXPECT_TRUE(main->tlbExport->Visible());
  // No call named the Formatting toolbar, so hiding Export must have left it visible.
  EXPECT_TRUE(main->tlbFormatting->Visible());
}

// Guards nest by a shared count: outer makes it 1, inner 2. When inner goes it is back at 1 and
// the window is still busy; only at 0 does the flag drop.
TEST_F(MainFrame, TheBusyFlagStaysRaisedUntilTheLastGuardGoes) {
  EXPECT_FALSE(main->IsBusy());
  {
    CBusyHelper outer;
    EXPECT_TRUE(main->IsBusy());
    {
      CBusyHelper inner;
      EXPECT_EQ(CBusyHelper::Count(), 2);
    }
    EXPECT_TRUE(main->IsBusy());
  }
  EXPECT_FALSE(main->IsBusy());
  EXPECT_EQ(CBusyHelper::Count(), 0);
  // The flag can also be raised and lowered directly, with no guard alive.
  main->SetBusy(true);
  EXPECT_TRUE(main->IsBusy());
  main->SetBusy(false);
  // A guard made after this finds no window, and its destructor at the end of the test finds none
  // either.
  delete main;
  CBusyHelper withoutWindow;  // only the count moves
  EXPECT_EQ(CBusyHelper::Count(), 1);
}

// The flag starts lowered and is raised by a plain setter, without a counting guard.
TEST_F(MainFrame, TheNodeOpeningFlagIsTheWindows) {
  EXPECT_FALSE(main->IsOpeningNode());
  main->SetOpeningNode(true);
  EXPECT_TRUE(main->IsOpeningNode());
}
