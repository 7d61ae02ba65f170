// Small things of the dialogs as a user meets them: a template's long description in the
// New dialog can be read to its end, and the New and Browse Tools dialogs open with the
// keyboard on their list, so that Return is OK's and typed letters look for an entry.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lv/consensusview/BallotPage.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/dialogs/NewViewDialog.h"
#include "lv/dialogs/OptionsDialog.h"
#include "lv/dialogs/ToolHyperlinkDialog.h"
#include "lv/taskview/TaskPropertyDialog.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ModalDriver.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/DisplayTestKit.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace {

using e2e::Utf8;

class DialogDetails : public e2e::E2eTest {
 protected:
  // Starts the program, opens Tasks and a new task's Browse Tools, where `keys` works the
  // dialog as the user does (Cancel ends it when they left it open); the tool link the task
  // dialog then shows.
  std::string LinkThroughBrowseTools(const std::function<void(TToolHyperlinkDialog&)>& keys) {
    Start();
    DoubleClickTreeNode(u"Tasks");
    std::string linked;
    vcltest::ExpectModal(u"TTaskPropertyDialog", [&](vcl::TCustomForm& form) {
      auto& task = static_cast<TTaskPropertyDialog&>(form);
      vcltest::ExpectModal(u"TToolHyperlinkDialog", [&](vcl::TCustomForm& browse) {
        auto& tools = static_cast<TToolHyperlinkDialog&>(browse);
        // The window manager activates the dialog in its own time.
        WaitFor([&] { return vcltest::QtFocusedControl() == tools.tvTools; });
        keys(tools);
        if (browse.ModalResult() == vcl::mrNone) vcltest::Click(*tools.btnCancel);
      });
      vcltest::Click(*task.btnToolLink);
      linked = Utf8(task.ebToolLink->Text());
      vcltest::Click(*task.btnCancel);
    });
    ClickMenu(u"Actions", u"New Task");
    return linked;
  }
};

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

// File > New > Ballot: the keyboard is on the template list, and Return is OK's (not
// Help's), so the ballot is made.
TEST_F(DialogDetails, TheNewDialogOpensOnItsListAndReturnIsOk) {
  Start();
  const size_t views = ViewCaptions().size();
  std::string focused = "<the dialog did not open>";
  vcl::TModalResult result = vcl::mrNone;
  vcltest::ExpectModal(u"TNewViewDialog", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TNewViewDialog&>(form);
    WaitFor([&] { return vcltest::QtFocusedControl() == dialog.lvTemplates; });
    vcl::TWinControl* focus = vcltest::QtFocusedControl();
    focused = focus ? Utf8(focus->Name()) : "<none>";
    if (focus == dialog.lvTemplates) PressKey(vcl::VK_RETURN);
    result = form.ModalResult();
    if (result == vcl::mrNone) vcltest::Click(*dialog.btnCancel);
  });
  ClickMenuPath(u"File", {u"New", u"Ballot"});
  EXPECT_EQ(focused, "lvTemplates");
  EXPECT_EQ(result, vcl::mrOk) << "Return in the list is OK";
  EXPECT_EQ(ViewCaptions().size(), views + 1) << "the new ballot opened";
}

// File > New > Project... by the menu's keys (Alt+F, N, P): the dialog opens while the Alt+F
// key is still being handled, and a letter typed in its list, with Alt long let go, moves to
// the template it starts instead of being taken for a menu's key.
TEST_F(DialogDetails, TheNewDialogOpenedByTheMenuKeysTakesTypedLetters) {
  Start();
  std::string chosen = "<the dialog did not open>";
  vcltest::ExpectModal(u"TNewViewDialog", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TNewViewDialog&>(form);
    WaitFor([&] { return vcltest::QtFocusedControl() == dialog.lvTemplates; });
    TypeText(u"d");
    vcl::TListItem* selected = dialog.lvTemplates->Selected();
    chosen = selected ? Utf8(selected->Caption()) : "<none>";
    vcltest::Click(*dialog.btnCancel);
  });
  PressMenuKeys(u"File", "np");
  EXPECT_EQ(chosen, "DMAIC Project") << "the letter moved the list";
}

// The new ballot's node is selected in the tree, but the keys are the new view's: what the
// user types next goes to the ballot, not to the tree, whose letters would move the
// selection to another tool (and Return would open that).
TEST_F(DialogDetails, TheNewToolsViewTakesTheKeysNotTheTree) {
  Start();
  vcltest::ExpectModal(u"TNewViewDialog", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TNewViewDialog&>(form);
    WaitFor([&] { return vcltest::QtFocusedControl() == dialog.lvTemplates; });
    PressKey(vcl::VK_RETURN);
  });
  ClickMenuPath(u"File", {u"New", u"Ballot"});
  Pump();
  vcl::TTreeNode& node = TreeNode(u"Multi-Vote Ballot");
  ASSERT_TRUE(node.Selected());
  vcl::TWinControl* focus = vcltest::QtFocusedControl();
  ASSERT_NE(focus, nullptr);
  EXPECT_NE(Utf8(focus->Name()), "tvProject") << "the tree has the keys";
  vcl::TCustomForm* view = ActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->ContainsControl(focus)) << "the keys are at " << Utf8(focus->Name());
  TypeText(u"cu");  // a tree would move to "Current Process"
  EXPECT_TRUE(node.Selected()) << "typed letters moved the tree's selection";
}

// Browse Tools (here from a new task's tool link): the keyboard is on the tree of tools, so
// Down goes through the tools there (not through the buttons) and Return is OK's, which links it.
TEST_F(DialogDetails, BrowseToolsOpensOnItsTreeAndReturnLinksTheTool) {
  std::string focused = "<the dialog did not open>", chosen;
  const std::string linked = LinkThroughBrowseTools([&](TToolHyperlinkDialog& tools) {
    vcl::TWinControl* focus = vcltest::QtFocusedControl();
    focused = focus ? Utf8(focus->Name()) : "<none>";
    if (focus != tools.tvTools) return;
    // Down through the tree to a tool of the road map.
    for (int i = 0; i < 60 && chosen != "Causes"; ++i) {
      PressKey(vcl::VK_DOWN);
      vcl::TTreeNode* selected = tools.tvTools->Selected();
      chosen = selected ? Utf8(selected->Text()) : "<none>";
    }
    PressKey(vcl::VK_RETURN);
  });
  EXPECT_EQ(focused, "tvTools");
  EXPECT_EQ(chosen, "Causes") << "Down goes through the tree";
  EXPECT_EQ(linked, chosen) << "Return took the tool the keys chose";
}

// Its tree takes letters as every tree does: typed, they move to the tool they start, and
// Return links it.
TEST_F(DialogDetails, BrowseToolsTreeMovesToTheToolTypedLettersStart) {
  std::string chosen = "<the dialog did not open>";
  const std::string linked = LinkThroughBrowseTools([&](TToolHyperlinkDialog& tools) {
    TypeText(u"cau");
    chosen = tools.tvTools->Selected() ? Utf8(tools.tvTools->Selected()->Text()) : "<none>";
    PressKey(vcl::VK_RETURN);
  });
  EXPECT_EQ(chosen, "Causes");
  EXPECT_EQ(linked, "Causes") << "Return took the tool the letters found";
}

// The keys a user types on at once after choosing File > New > Form (Down, Return), through
// the X server while the dialog is being shown: the window manager activates the dialog only
// after they were typed, so the server gives them to the main window, which the dialog
// blocks; they reach the dialog's list all the same, so Down moves to the next template and
// Return is OK's.
class DialogKeysOnDisplay : public e2e::E2eTest {
 protected:
  void SetUp() override {
    LV_SKIP_OFF_REAL_DISPLAY();
    E2eTest::SetUp();
  }
  // File > New > Ballot and Return in the New dialog, then the central issue typed on at once.
  // (With the real menus on: RealMenus.)
  void NewBallotByKeys() {
    vcltest::ExpectModal(u"TNewViewDialog", [&](vcl::TCustomForm& form) {
      vcltest::WaitOnDisplay([&] { return form.ModalResult() != vcl::mrNone; }, 10000);
      if (form.ModalResult() == vcl::mrNone) vcltest::Click(*static_cast<TNewViewDialog&>(form).btnCancel);
    });
    vcltest::ScreenTypist typist(30);
    typist.Key("alt+f n b Return").Type("Which fix first");
    EXPECT_TRUE(vcltest::TypeWhileDelivering(typist, 1000));
  }
  // A new ballot's set-up, opened by keys (NewBallotByKeys); null when none shows.
  TBallotPage* NewBallotSetupByKeys() {
    NewBallotByKeys();
    auto* ballot = dynamic_cast<TConsensusView*>(ActiveView());
    return ballot ? ballot->BallotPage : nullptr;
  }
  // The keys are on the control or on one inside it (a grid's cell editor).
  static bool FocusInside(const vcl::TControl* control) {
    for (vcl::TControl* c = vcltest::QtFocusedControl(); c; c = c->Parent())
      if (c == control) return true;
    return false;
  }
  // Starts the program, its main window active with the keyboard.
  void StartWithTheKeyboard() {
    Start();
    ASSERT_TRUE(vcltest::WaitUntilManaged(Main()));
    vcltest::ClickOnScreen(vcltest::TitleBarOnScreen(Main()));
    ASSERT_TRUE(vcltest::WaitOnDisplay([&] { return Main().Active(); }, "the main window active"));
  }
};

TEST_F(DialogKeysOnDisplay, KeysTypedWhileTheNewDialogOpensReachItsList) {
  Start();
  ASSERT_TRUE(vcltest::WaitUntilManaged(Main()));
  int first = -1, chosen = -1;
  vcl::TModalResult result = vcl::mrNone;
  vcltest::ExpectModal(u"TNewViewDialog", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TNewViewDialog&>(form);
    vcl::TListView& list = *dialog.lvTemplates;
    first = list.ItemFocused() ? list.ItemFocused()->Index() : -1;
    // Typed before the program hears of anything more, the dialog not active yet.
    vcltest::PressKeysOnScreen("Down Return");
    vcltest::WaitOnDisplay([&] { return form.ModalResult() != vcl::mrNone; }, 10000);
    chosen = list.Selected() ? list.Selected()->Index() : -1;
    result = form.ModalResult();
    if (result == vcl::mrNone) vcltest::Click(*dialog.btnCancel);
  });
  ClickMenuPath(u"File", {u"New", u"Form"});
  ASSERT_GE(first, 0) << "the New dialog did not open";
  EXPECT_EQ(chosen, first + 1) << "Down reached the list";
  EXPECT_EQ(result, vcl::mrOk) << "Return reached the dialog";
}

// The test kit's driver, but popup menus show for real and take the keys the X server gives.
class RealMenus final : public vcl::TModalDriver {
 public:
  RealMenus() : m_kit(vcl::SetModalDriver(this)) {}
  ~RealMenus() override { vcl::SetModalDriver(m_kit); }
  RealMenus(const RealMenus&) = delete;
  RealMenus& operator=(const RealMenus&) = delete;
  vcl::TModalResult RunModal(vcl::TCustomForm& form) override { return m_kit->RunModal(form); }
  int MessageBox(std::u16string_view text, std::u16string_view caption, UINT flags) override {
    return m_kit->MessageBox(text, caption, flags);
  }
  bool Execute(vcl::TComponent& dialog, const std::function<bool()>& interactive) override {
    return dynamic_cast<vcl::TPopupMenu*>(&dialog) ? interactive() : m_kit->Execute(dialog, interactive);
  }

 private:
  vcl::TModalDriver* m_kit;
};

// File > New > Project... typed by its menu keys and Down, Return at once, with no wait
// between them, as a loaded machine queues keys: the keys read while the menu closes, and
// before the dialog shows, reach the dialog's list all the same. A plain menu command typed
// first (Window > Cascade, which opens nothing) loses none of the keys typed after it.
TEST_F(DialogKeysOnDisplay, KeysTypedOnFromAMenuItemReachTheDialogItOpens) {
  Start();
  ASSERT_TRUE(vcltest::WaitUntilManaged(Main()));
  vcltest::ClickOnScreen(vcltest::TitleBarOnScreen(Main()));  // the keyboard is the main window's
  ASSERT_TRUE(vcltest::WaitOnDisplay([&] { return Main().Active(); }, "the main window active"));
  RealMenus menus;
  for (const char* before : {"", "alt+w c "}) {
    SCOPED_TRACE(std::string("keys first: ") + before);
    bool opened = false;
    int chosen = -1;
    vcl::TModalResult result = vcl::mrNone;
    vcltest::ExpectModal(u"TNewViewDialog", [&](vcl::TCustomForm& form) {
      auto& dialog = static_cast<TNewViewDialog&>(form);
      vcl::TListView& list = *dialog.lvTemplates;
      opened = true;
      vcltest::WaitOnDisplay([&] { return form.ModalResult() != vcl::mrNone; }, 10000);
      chosen = list.Selected() ? list.Selected()->Index() : -1;
      result = form.ModalResult();
      if (result == vcl::mrNone) vcltest::Click(*dialog.btnCancel);
    });
    vcltest::PressKeysOnScreen(std::string("--delay 0 ") + before + "alt+f n p Down Return");
    vcltest::WaitOnDisplay([&] { return opened && vcltest::PendingScripts() == 0; }, 10000);
    ASSERT_TRUE(opened) << "the New dialog did not open";
    EXPECT_EQ(chosen, 1) << "Down reached the list (the second template)";
    EXPECT_EQ(result, vcl::mrOk) << "Return reached the dialog";
  }
}

// File > New > Form, its first template and Return, and the form's first field typed on at
// once, with every core busy: at 30 and 10 ms a key, and as fast as the server takes them (a
// paste tool). What follows Return goes to the form that comes next, whole and in its
// field, never back into the closing dialog (no second form, nothing lost before the form's
// first field has the caret).
TEST_F(DialogKeysOnDisplay, KeysTypedOnAfterTheNewDialogsReturnReachTheNewForm) {
  StartWithTheKeyboard();
  if (HasFatalFailure()) return;
  RealMenus menus;
  int round = 0;
  for (const int delayMs : {30, 10, 0}) {
    SCOPED_TRACE("ms a key: " + std::to_string(delayMs));
    const std::string typed = "Pasted output " + std::to_string(++round);
    int dialogs = 0;
    const size_t views = ViewCaptions().size();
    vcltest::ExpectModal(u"TNewViewDialog", [&](vcl::TCustomForm& form) {
      ++dialogs;
      vcltest::WaitOnDisplay([&] { return form.ModalResult() != vcl::mrNone; }, 10000);
      if (form.ModalResult() == vcl::mrNone) vcltest::Click(*static_cast<TNewViewDialog&>(form).btnCancel);
    });
    vcltest::ScreenTypist typist(delayMs);
    typist.Key("alt+f n f Return").Type(typed).Key("Tab");
    {
      vcltest::EveryCoreBusy load;
      EXPECT_TRUE(vcltest::TypeWhileDelivering(typist, 1500));
    }
    EXPECT_EQ(dialogs, 1) << "the New dialog opened once";
    EXPECT_EQ(ViewCaptions().size(), views + 1) << "one form made";
    EXPECT_EQ(vcltest::PendingScripts(), 0);
    PressKey('S', vcl::ssCtrl);
    const std::string saved = SavedDocument();
    const size_t field = saved.rfind("<Field name=\"Output1\"");
    const size_t from = field == std::string::npos ? field : saved.find('>', field);
    const std::string first = from == std::string::npos ? "<none>" : saved.substr(from + 1, typed.size() + 8);
    EXPECT_EQ(first.rfind(typed + "</Field>", 0), 0u) << "the new form's first field holds " << first;
  }
}

// Menus opened and closed by their keys, then Tools > Options... and a text typed on, all in
// one burst as fast as the server takes them, twenty times each with every core busy: every
// key reaches, once and in order, the window that has the keyboard when it is handled (the
// closed menus take none of the text, and the Options box's Name field holds all of it).
TEST_F(DialogKeysOnDisplay, KeysTypedOnAfterMenusOpenedAndClosedReachTheNextWindow) {
  StartWithTheKeyboard();
  if (HasFatalFailure()) return;
  RealMenus menus;
  constexpr int kRounds = 20;
  for (const char* before : {"", "alt+f Escape Escape ", "alt+f Escape alt+w Escape alt+e Escape Escape "}) {
    SCOPED_TRACE(std::string("keys first: ") + before);
    vcltest::EveryCoreBusy load;
    for (int round = 1; round <= kRounds; ++round) {
      const std::string typed = "Round " + std::to_string(round) + " of the typist";
      std::string name = "<the Options box did not open>";
      vcltest::ExpectModal(u"TOptionsDialog", [&](vcl::TCustomForm& form) {
        auto& options = static_cast<TOptionsDialog&>(form);
        vcltest::WaitOnDisplay([&] { return Utf8(options.ebName->Text()) == typed; }, 3000);
        name = Utf8(options.ebName->Text());
        vcltest::Click(*options.btnCancel);
      });
      vcltest::ScreenTypist typist(0);
      typist.Key(std::string(before) + "alt+t o").Type(typed);
      EXPECT_TRUE(vcltest::TypeWhileDelivering(typist, 300));
      EXPECT_EQ(name, typed) << "round " << round;
      if (name != typed || vcltest::PendingScripts() != 0) break;
    }
  }
}

// File > New > Ballot, Return in the New dialog and the ballot's central issue typed on at
// once: the set-up opens with the keys in its first field, which takes the text.
TEST_F(DialogKeysOnDisplay, TheCentralIssueTypedAfterNewBallotLandsInTheSetupsFirstField) {
  StartWithTheKeyboard();
  if (HasFatalFailure()) return;
  RealMenus menus;
  NewBallotByKeys();
  auto* ballot = dynamic_cast<TConsensusView*>(ActiveView());
  ASSERT_TRUE(ballot && ballot->BallotPage) << "the ballot's set-up shows";
  EXPECT_EQ(Utf8(ballot->BallotPage->ebCentralIssue->Text()), "Which fix first");
  EXPECT_EQ(vcltest::QtFocusedControl(), ballot->BallotPage->ebCentralIssue);
}

// The set-up's voter list by keys: from its input row (its name left empty) Tab goes through
// the row's cells and on past the last one to the page's buttons and Next; Shift+Tab at the
// first cell goes back out of the list.
TEST_F(DialogKeysOnDisplay, TabLeavesTheBallotSetupsVoterListAtItsLastCell) {
  StartWithTheKeyboard();
  if (HasFatalFailure()) return;
  RealMenus menus;
  TBallotPage* shown = NewBallotSetupByKeys();
  ASSERT_NE(shown, nullptr);
  TBallotPage& setup = *shown;
  vcltest::Click(*setup.btnNext);
  Wait(200);
  auto inVoters = [&] { return FocusInside(setup.gvVoters); };
  ASSERT_TRUE(inVoters()) << "Next left the keys off the voter list";
  // The controls the keys reach, by name (an input row's editor is freed as it closes).
  std::vector<std::string> reached;
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(vcltest::TypeWhileDelivering(vcltest::ScreenTypist(30).Key("Tab"), 1000));
    vcl::TControl* focused = vcltest::QtFocusedControl();
    reached.push_back(focused ? Utf8(focused->Name()) : "(none)");
  }
  auto reaches = [&](vcl::TControl* c) {
    return std::find(reached.begin(), reached.end(), Utf8(c->Name())) != reached.end();
  };
  EXPECT_TRUE(reaches(setup.btnAddAll)) << "Tab never reached Add all team members";
  EXPECT_TRUE(reaches(setup.xbAnonymous)) << "Tab never reached anonymous voting";
  EXPECT_TRUE(reaches(setup.btnNext)) << "Tab never reached Next";
  // Back into the list's first cell, and out again by Shift+Tab.
  vcltest::Click(*setup.gvVoters);
  Wait(100);
  setup.gvVoters->EditCell(0, vcl::kNxInputRow);
  ASSERT_TRUE(inVoters());
  EXPECT_TRUE(vcltest::TypeWhileDelivering(vcltest::ScreenTypist(30).Key("shift+Tab"), 1000));
  EXPECT_FALSE(inVoters()) << "Shift+Tab stayed in the voter list";
}

// The set-up's other ways out of its lists, by keys: Ctrl+Tab and Ctrl+Shift+Tab leave a list
// from any cell of its new row (the wizard's hidden pages never turn), Escape drops what the
// new row holds and a second Escape leaves; the candidates' new row takes a candidate by
// Return and Tab leaves it at its end.
TEST_F(DialogKeysOnDisplay, CtrlTabAndASecondEscapeLeaveTheBallotSetupsLists) {
  StartWithTheKeyboard();
  if (HasFatalFailure()) return;
  RealMenus menus;
  TBallotPage* shown = NewBallotSetupByKeys();
  ASSERT_NE(shown, nullptr);
  TBallotPage& setup = *shown;
  auto keys = [](std::string_view names, std::string_view typed = {}) {
    vcltest::ScreenTypist typist(30);
    if (!typed.empty()) typist.Type(typed);
    EXPECT_TRUE(vcltest::TypeWhileDelivering(typist.Key(names), 300)) << names;
  };
  keys("alt+n");
  ASSERT_EQ(setup.ActivePage(), TBallotPage::kVoters);
  ASSERT_TRUE(FocusInside(setup.gvVoters)) << "Next left the keys off the voter list";
  const struct {
    const char* typed;
    const char* keys;
  } leaving[] = {{"Zed", "ctrl+Tab"}, {"", "Tab ctrl+shift+Tab"}};
  for (const auto& way : leaving) {
    vcltest::Click(*setup.gvVoters);
    setup.gvVoters->EditCell(0, vcl::kNxInputRow);
    keys(way.keys, way.typed);
    EXPECT_FALSE(FocusInside(setup.gvVoters)) << way.keys << " stayed in the voter list";
    EXPECT_EQ(setup.ActivePage(), TBallotPage::kVoters) << way.keys << " turned the page";
  }
  // Escape in the new row's name: the row is empty and the keys are on the list; again: off it.
  vcltest::Click(*setup.gvVoters);
  setup.gvVoters->EditCell(0, vcl::kNxInputRow);
  keys("Escape", "Amy");
  EXPECT_FALSE(setup.gvVoters->Editing()) << "Escape left the name's editor open";
  EXPECT_EQ(Utf8(setup.gcName->InputValue()), "") << "Escape kept what the new row held";
  EXPECT_EQ(vcltest::QtFocusedControl(), setup.gvVoters);
  keys("Escape");
  EXPECT_FALSE(FocusInside(setup.gvVoters)) << "a second Escape stayed in the voter list";

  keys("alt+n");
  ASSERT_EQ(setup.ActivePage(), TBallotPage::kCandidates);
  ASSERT_TRUE(FocusInside(setup.gvCandidates)) << "Next left the keys off the candidate list";
  const int candidates = setup.gvCandidates->RowCount();
  keys("Return", "Pick in waves");
  EXPECT_EQ(setup.gvCandidates->RowCount(), candidates + 1) << "Return added no candidate";
  EXPECT_EQ(Utf8(setup.gvCandidates->Cells(1, candidates)), "Pick in waves");
  keys("Tab");
  EXPECT_TRUE(FocusInside(setup.seVotes)) << "Tab did not leave the candidate list for the choices per voter";
}

}  // namespace
