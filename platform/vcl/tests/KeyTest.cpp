// The key pipeline, focus order, help, and physical input through Qt.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/vcl/tests/TestControls.h"

using namespace vcl;
using namespace vcltest;

namespace {

class Keys : public VclTest {};

// A menu bar stand-in: its shortcut runs a command.
class TShortCuts : public IShortCutHandler {
 public:
  TShortCut shortCut = 0;
  std::vector<std::string>* log = nullptr;
  bool HandleShortCut(TShortCut s) override {
    log->push_back("menu");
    return s == shortCut;
  }
};

struct KeyForm {
  TForm* form;
  TTestBox* first;
  TTestBox* second;
  std::vector<std::string> log;

  KeyForm() {
    form = new TForm(Application);
    form->SetName(u"frmKeys");
    auto* panel = new TTestPanel(form, form, u"pnlBox");
    panel->SetBounds(0, 0, 200, 100);
    first = new TTestBox(form, form, u"edFirst");
    second = new TTestBox(form, panel, u"edSecond");
    for (TTestBox* box : {first, second}) {
      std::string name = lvtest::Utf8(box->Name());
      box->OnKeyDown = [this, name](TObject*, WORD& key, TShiftState) {
        log.push_back(name + " down " + std::to_string(key));
      };
      box->OnKeyPress = [this, name](TObject*, char16_t& c) {
        log.push_back(name + " press " + std::string(1, static_cast<char>(c)));
      };
      box->OnKeyUp = [this, name](TObject*, WORD& key, TShiftState) {
        log.push_back(name + " up " + std::to_string(key));
      };
      box->OnEnter = [this, name](TObject*) { log.push_back(name + " enter"); };
      box->OnExit = [this, name](TObject*) { log.push_back(name + " exit"); };
    }
    panel->OnEnter = [this](TObject*) { log.push_back("pnlBox enter"); };
    panel->OnExit = [this](TObject*) { log.push_back("pnlBox exit"); };
  }
};

}  // namespace

TEST_F(Keys, PipelineRunsInOrderAndEachStageCanStopIt) {
  KeyForm k;
  TShortCuts menu;
  menu.log = &k.log;
  menu.shortCut = ShortCut('S', ssCtrl);
  k.form->SetMenuShortCuts(&menu);
  k.form->Show();
  k.first->SetFocus();
  k.log.clear();

  Application->OnMessage = [&](TMsg& msg, bool&) { k.log.push_back("message " + std::to_string(msg.message)); };
  k.form->OnShortCut = [&](TMsg&, bool&) { k.log.push_back("form shortcut"); };
  k.form->SetKeyPreview(true);
  k.form->OnKeyDown = [&](TObject*, WORD&, TShiftState) { k.log.push_back("form down"); };
  k.form->OnKeyPress = [&](TObject*, char16_t&) { k.log.push_back("form press"); };
  PressKey('A', ssShift);
  EXPECT_EQ(k.log,
            (std::vector<std::string>{"message 256", "form shortcut", "menu", "form down", "edFirst down 65",
                                      "message 258", "form press", "edFirst press A", "message 257", "edFirst up 65"}));

  // A menu shortcut stops the key before the control; no character follows.
  k.log.clear();
  PressKey('S', ssCtrl);
  EXPECT_EQ(k.log, (std::vector<std::string>{"message 256", "form shortcut", "menu", "message 257", "edFirst up 83"}));

  // OnMessage handling stops everything after it.
  k.log.clear();
  Application->OnMessage = [&](TMsg& msg, bool& handled) {
    k.log.push_back("message " + std::to_string(msg.message));
    handled = true;
  };
  PressKey('B');
  EXPECT_EQ(k.log, (std::vector<std::string>{"message 256", "message 257"}));

  // Key preview that zeroes the key keeps it from the control.
  k.log.clear();
  Application->OnMessage = {};
  k.form->OnShortCut = {};
  k.form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { key = 0; };
  k.form->OnKeyPress = {};
  PressKey('C');
  EXPECT_EQ(k.log, (std::vector<std::string>{"menu", "edFirst press c", "edFirst up 67"}));
}

TEST_F(Keys, FocusMovesWithExitAndEnterInOrder) {
  KeyForm k;
  k.form->SetActiveControl(k.second);  // hidden: remembered, entered on showing
  EXPECT_TRUE(k.log.empty());
  k.form->Show();
  EXPECT_EQ(k.log, (std::vector<std::string>{"pnlBox enter", "edSecond enter"}));
  k.first->SetFocus();
  k.log.clear();
  k.second->SetFocus();
  EXPECT_EQ(k.log, (std::vector<std::string>{"edFirst exit", "pnlBox enter", "edSecond enter"}));
  EXPECT_EQ(Screen->ActiveControl(), k.second);
  EXPECT_TRUE(k.second->Focused());

  // Tab goes in tab order (depth first), through the dialog keys rather than the control.
  k.log.clear();
  PressKey(VK_TAB);
  EXPECT_EQ(k.log, (std::vector<std::string>{"edSecond exit", "pnlBox exit", "edFirst enter", "edFirst up 9"}));
  k.second->SetTabOrder(0);  // within its panel: alone there, no change
  k.log.clear();
  PressKey(VK_TAB, ssShift);
  EXPECT_EQ(k.form->ActiveControl(), k.second);

  // An OnExit that takes the focus back keeps it.
  k.second->OnExit = [&](TObject*) { k.second->SetFocus(); };
  k.first->SetFocus();
  EXPECT_EQ(k.form->ActiveControl(), k.second);

  // Hidden or disabled controls cannot take the focus.
  k.first->SetEnabled(false);
  EXPECT_THROW(k.first->SetFocus(), EInvalidOperation);
  EXPECT_THROW(Click(*k.first), FindError);
}

TEST_F(Keys, AltAndAMnemonicReachTheControlWithThatCaption) {
  class TMnemonicBox : public TTestBox {
   public:
    using TTestBox::TTestBox;
    int taken = 0;
    bool DialogChar(char16_t key) override {
      if (!IsAccel(key, Caption())) return false;
      ++taken;
      return true;
    }
  };
  KeyForm k;
  auto* options = new TMnemonicBox(k.form, k.form, u"btnOptions");
  options->SetCaption(u"&Options");
  auto* hidden = new TMnemonicBox(k.form, k.form, u"btnHidden");
  hidden->SetCaption(u"&Open");
  hidden->Hide();
  k.form->Show();
  k.first->SetFocus();
  k.log.clear();
  PressKey('O', ssAlt);
  EXPECT_EQ(options->taken, 1);
  EXPECT_EQ(hidden->taken, 0);
  EXPECT_EQ(k.log, (std::vector<std::string>{"edFirst down 79", "edFirst up 79"}));
  PressKey('Z', ssAlt);   // nobody's mnemonic
  PressKey('O', ssCtrl);  // not a mnemonic
  EXPECT_EQ(options->taken, 1);
}

TEST_F(Keys, F1AsksForHelpOnTheActiveFormsContext) {
  KeyForm k;
  k.form->SetHelpContext(4711);
  k.form->Show();
  k.first->SetFocus();
  std::vector<std::pair<WORD, std::intptr_t>> asked;
  Application->OnHelp = [&](WORD command, std::intptr_t data, bool&) {
    asked.emplace_back(command, data);
    return true;
  };
  PressKey(VK_F1);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], std::make_pair(HELP_CONTEXT, std::intptr_t{4711}));

  // The control's own context wins; a control that takes F1 keeps help away.
  k.first->SetHelpContext(12);
  PressKey(VK_F1);
  EXPECT_EQ(asked.back().second, 12);
  k.first->OnKeyDown = [](TObject*, WORD& key, TShiftState) { key = 0; };
  PressKey(VK_F1);
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(Keys, PhysicalKeysTakeTheSamePath) {
  KeyForm k;
  k.form->Show();
  k.first->SetFocus();
  k.log.clear();
  PhysicalKey(*k.first, 'Q');
  EXPECT_EQ(k.log, (std::vector<std::string>{"edFirst down 81", "edFirst press q", "edFirst up 81"}));
  // Tab from Qt goes to our focus order, not Qt's.
  k.log.clear();
  PhysicalKey(*k.first, VK_TAB);
  EXPECT_EQ(k.form->ActiveControl(), k.second);
  EXPECT_TRUE(std::find(k.log.begin(), k.log.end(), "edFirst down 9") == k.log.end());
}

TEST_F(Keys, ClicksRunTheUserSequence) {
  KeyForm k;
  k.form->Show();
  std::vector<std::string> log;
  k.second->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
    log.push_back("down " + std::to_string(x) + "," + std::to_string(y));
  };
  k.second->OnClick = [&](TObject*) { log.push_back("click"); };
  k.second->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("up"); };
  Click(*k.second);
  EXPECT_EQ(log, (std::vector<std::string>{"down 40,10", "click", "up"}));
  EXPECT_EQ(k.form->ActiveControl(), k.second);

  // Released outside the control: no click.
  log.clear();
  MouseDown(*k.second, {5, 5});
  MouseUp(*k.second, {500, 5});
  EXPECT_EQ(log, (std::vector<std::string>{"down 5,5", "up"}));

  // A double click: click, then DblClick and a second press that does not click again.
  log.clear();
  k.second->OnDblClick = [&](TObject*) { log.push_back("double"); };
  DoubleClick(*k.second);
  EXPECT_EQ(log, (std::vector<std::string>{"down 40,10", "click", "up", "double", "down 40,10", "up"}));

  // Through Qt's mouse events the same.
  log.clear();
  PhysicalClick(*k.second, {10, 4});
  EXPECT_EQ(log, (std::vector<std::string>{"down 10,4", "click", "up"}));
}
