// Actions and action lists, the item tree with merging, shortcuts, popup menus and the
// toolbar pack's special items.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// One action, print, drives three clients of different kinds: a menu item, a toolbar item and a
// button. Tests change the action or its events, let an idle pass, a click or a key carry that
// through the links, and then look at the clients and at how often the handler ran. The form, the
// list and the menu are rebuilt for each test, and the suites for merging and popups start from
// the same set.
class Actions : public VclTest {
 protected:
  void SetUp() override {
    form = New<TForm>(Application);
    form->SetName(u"Main");
    list = new TActionList(form);
    list->SetName(u"aclMain");
    print = new TAction(form);
    print->SetName(u"actPrint");
    print->SetActionList(list);
    print->SetCaption(u"&Print...");
    print->SetHint(u"Print|Prints the document");
    print->SetShortCut(ShortCut('P', ssCtrl));
    print->OnExecute = [this](TObject*) { ++printed; };
    menu = new TMainMenu(form);
    file = new TMenuItem(form);
    file->SetName(u"miFile");
    file->SetCaption(u"&File");
    menu->Items()->Add(file);
    miPrint = new TMenuItem(form);
    miPrint->SetName(u"miPrint");
    // No caption or shortcut is set on the clients. What the tests read from them came over this
    // link.
    miPrint->SetAction(print);
    file->Add(miPrint);
    tbPrint = new TTBXItem(form);
    tbPrint->SetName(u"tbiPrint");
    tbPrint->SetAction(print);
    button = new TButton(form);
    button->SetParent(form);
    // Names matter here: ClickItem and ExpectPopup find items and menus by them.
    button->SetName(u"btnPrint");
    button->SetBounds(10, 10, 75, 25);
    button->SetAction(print);
    form->Show();
  }
  TForm* form = nullptr;
  TActionList* list = nullptr;
  TAction* print = nullptr;
  TMainMenu* menu = nullptr;
  TMenuItem* file = nullptr;
  TMenuItem* miPrint = nullptr;
  TTBXItem* tbPrint = nullptr;
  TButton* button = nullptr;
  int printed = 0;
};

TEST_F(Actions, StateReachesEveryLinkedClientInOneIdlePass) {
  EXPECT_EQ(miPrint->Caption(), u"&Print...");
  EXPECT_EQ(tbPrint->Hint(), u"Print|Prints the document");
  EXPECT_EQ(button->Caption(), u"&Print...");
  EXPECT_EQ(ShortCutToText(miPrint->ShortCut()), u"Ctrl+P");

  bool canPrint = false;
  // The handler sets the action alone. The setters pass each change on to the clients, so one
  // DoIdle is enough for all three. canPrint is held by reference, so a new value counts from the
  // next pass.
  print->OnUpdate = [&](TObject*) {
    print->SetEnabled(canPrint);
    print->SetChecked(true);
    print->SetImageIndex(4);
  };
  Application->DoIdle();
  EXPECT_FALSE(miPrint->Enabled());
  EXPECT_FALSE(tbPrint->Enabled());
  EXPECT_FALSE(button->Enabled());
  EXPECT_TRUE(tbPrint->Checked());
  EXPECT_EQ(miPrint->ImageIndex(), 4);
  canPrint = true;
  Application->DoIdle();
  EXPECT_TRUE(miPrint->Enabled() && tbPrint->Enabled() && button->Enabled());

  // A hidden form's lists are not updated.
  form->Hide();
  // With the form hidden OnUpdate is not run, so the items keep the enabled state of the last pass
  // though canPrint is false again.
  canPrint = false;
  Application->DoIdle();
  EXPECT_TRUE(miPrint->Enabled());
}

TEST_F(Actions, CheckBoxesAndButtonsFollowChecked) {
  auto* panel = new TAction(form);
  panel->SetActionList(list);
  panel->SetAutoCheck(true);
  int runs = 0;
  panel->OnExecute = [&](TObject*) { ++runs; };
  auto* box = new TCheckBox(form);
  box->SetParent(form);
  box->SetBounds(10, 40, 120, 17);
  auto* radio = new TRadioButton(form);
  radio->SetParent(form);
  radio->SetBounds(10, 60, 120, 17);
  auto* speed = new TSpeedButton(form);
  speed->SetParent(form);
  // A speed button stays down only as part of a group, and AllowAllUp lets the sole button of the
  // group come up again when the action is unchecked.
  speed->SetGroupIndex(1);
  speed->SetAllowAllUp(true);
  int boxClicks = 0;
  // The element type is spelled out because the three pointers differ in type and nothing could be
  // deduced from them.
  for (TControl* c : std::initializer_list<TControl*>{box, radio, speed}) c->SetAction(panel);
  // Set after the action is linked, so this handler is the box's own and counts its clicks apart
  // from the action's runs.
  box->OnClick = [&](TObject*) { ++boxClicks; };

  bool shown = true;
  panel->OnUpdate = [&](TObject*) { panel->SetChecked(shown); };
  Application->DoIdle();
  EXPECT_TRUE(box->Checked() && radio->Checked() && speed->Down());
  EXPECT_EQ(boxClicks, 0) << "following the action clicks nothing";
  EXPECT_EQ(runs, 0);
  shown = false;
  Application->DoIdle();
  EXPECT_FALSE(box->Checked() || radio->Checked() || speed->Down());

  // The user's click on a box without OnClick runs the action once, which checks the others.
  box->OnClick = {};
  // Left in place, the handler would set the action back to unchecked on the next update and undo
  // the click.
  panel->OnUpdate = {};
  // The click goes to the action, whose AutoCheck turns it from unchecked to checked. The links
  // then carry that to the radio and speed buttons.
  Click(*box);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(panel->Checked());
  EXPECT_TRUE(radio->Checked() && speed->Down());
}

TEST_F(Actions, ClientsRunTheActionWithThemselvesAsActionComponent) {
  std::vector<TComponent*> senders;
  // ActionComponent is read inside the handler, as it names the client only while the action runs.
  // It is null again afterwards, which is checked below.
  print->OnExecute = [&](TObject*) { senders.push_back(print->ActionComponent()); };
  ClickItem(*form, u"miPrint");
  ClickItem(*form, u"tbiPrint");
  Click(*button);
  ASSERT_EQ(senders.size(), 3u);
  EXPECT_EQ(senders[0], miPrint);
  EXPECT_EQ(senders[1], tbPrint);
  EXPECT_EQ(senders[2], button);
  EXPECT_EQ(print->ActionComponent(), nullptr);

  // A disabled action runs nothing.
  print->OnUpdate = [&](TObject*) { print->SetEnabled(false); };
  miPrint->SetEnabled(true);
  // Execute asks OnUpdate first. The action was enabled until now, the update disables it, and so
  // the run is refused and no sender is added.
  EXPECT_FALSE(print->Execute());
  EXPECT_EQ(senders.size(), 3u);
}

TEST_F(Actions, ListEventsComeFirstAndTheNoHandlerSwitchDisables) {
  auto* orphan = new TAction(form);
  // Has neither a handler of its own nor, so far, a list event that would take it, so the update
  // pass disables it.
  orphan->SetActionList(list);
  list->UpdateActions();
  EXPECT_FALSE(orphan->Enabled()) << "no OnExecute and nobody handled the update";

  // An action with a handler that code disabled stays disabled through idle passes and
  // shortcuts; the rule never enables.
  print->SetEnabled(false);
  list->UpdateActions();
  EXPECT_FALSE(print->Enabled());
  EXPECT_FALSE(print->Execute());
  EXPECT_FALSE(miPrint->Enabled());
  EXPECT_EQ(printed, 0);
  print->SetEnabled(true);

  // A router handling the list's events switches the automatic disabling off.
  std::vector<TBasicAction*> routed;
  // The list's event sees each action before the action's own OnExecute does. It takes orphan and
  // lets print pass, so both are recorded but only print goes on to its own handler.
  list->OnExecute = [&](TBasicAction* a, bool& handled) {
    routed.push_back(a);
    handled = a == orphan;
  };
  // Without this the next pass could disable the action again for want of an OnExecute.
  orphan->SetDisableIfNoHandler(false);
  // Needed by hand, since the earlier pass disabled the action and the rule never turns one on.
  orphan->SetEnabled(true);
  list->UpdateActions();
  EXPECT_TRUE(orphan->Enabled());
  EXPECT_TRUE(orphan->Execute());
  EXPECT_TRUE(print->Execute());
  EXPECT_EQ(printed, 1) << "not handled by the list: the action's own OnExecute runs";
  EXPECT_EQ(routed.size(), 2u);

  // Freed actions leave their clients and list.
  delete print;
  // The link is cleared when the action goes, so the client is not left pointing at freed memory.
  // The list falls from two actions to one, orphan.
  EXPECT_EQ(miPrint->Action(), nullptr);
  EXPECT_EQ(list->ActionCount(), 1);
}

TEST_F(Actions, ShortCutsGoToActionListsThenTheMenuBar) {
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 50, 100, 21);
  // The keys go to a focused control, as when a user types, so that shortcuts are seen to come
  // before the control's own keys.
  edit->SetFocus();
  PressKey('P', ssCtrl);
  EXPECT_EQ(printed, 1);

  // A menu item's own shortcut, after the lists.
  int refreshed = 0;
  auto* refresh = new TMenuItem(form);
  refresh->SetShortCut(ShortCut(VK_F5, 0));
  refresh->OnClick = [&](TObject*) { ++refreshed; };
  file->Add(refresh);
  PressKey(VK_F5);
  EXPECT_EQ(refreshed, 1);
  // Now the action and this item claim the same key. The action list is asked first, so printed
  // rises to 2 and refreshed stays at 1.
  refresh->SetShortCut(ShortCut('P', ssCtrl));
  PressKey('P', ssCtrl);
  EXPECT_EQ(printed, 2);
  EXPECT_EQ(refreshed, 1);

  // A disabled action's key (its item on the menu bar is disabled too) goes on to the control.
  int editKeys = 0;
  edit->OnKeyDown = [&](TObject*, WORD&, TShiftState) { ++editKeys; };
  // The update that comes with the key disables the action, so the key is not used up. The edit
  // gets it, and refresh does not run though it has the same shortcut.
  print->OnUpdate = [&](TObject*) { print->SetEnabled(false); };
  PressKey('P', ssCtrl);
  EXPECT_EQ(printed, 2);
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(editKeys, 1);
}

TEST(ShortCutText, NamesAndBack) {
  struct Case {
    TShortCut shortCut;
    const char16_t* text;
    // clang-format off
  } cases[] = {{ShortCut('P', ssCtrl), u"Ctrl+P"},          {ShortCut(VK_DELETE, ssCtrl), u"Ctrl+Del"},
               {ShortCut(VK_INSERT, ssCtrl), u"Ctrl+Ins"},  {ShortCut(VK_HOME, ssCtrl), u"Ctrl+Home"},
               {ShortCut(VK_END, ssCtrl), u"Ctrl+End"},     {ShortCut(VK_F2, 0), u"F2"},
               {ShortCut(VK_F12, ssShift), u"Shift+F12"},   {ShortCut('X', ssShift | ssCtrl | ssAlt), u"Shift+Ctrl+Alt+X"},
               // clang-format on
               {ShortCut(VK_F10, 0), u"F10"}};
  // Each pair is tried both ways, so the text written for a shortcut is one that reads back to the
  // same value.
  for (const Case& c : cases) {
    EXPECT_EQ(ShortCutToText(c.shortCut), c.text);
    EXPECT_EQ(TextToShortCut(c.text), c.shortCut);
  }
  // Reading takes the names in any case. Text with an unknown modifier, or with no key at all
  // however long it is, gives 0, the value for no shortcut.
  EXPECT_EQ(TextToShortCut(u"ctrl+del"), ShortCut(VK_DELETE, ssCtrl));
  EXPECT_EQ(TextToShortCut(u"Hyper+P"), 0);
  EXPECT_EQ(TextToShortCut(std::u16string(4000, u'+')), 0);
  EXPECT_EQ(ShortCutToText(0), u"");
}

class Merging : public Actions {};

TEST_F(Merging, GroupsShowTheLinkedContainerOfTheActiveView) {
  auto* view = new TMenuItem(form);
  view->SetName(u"miView");
  menu->Items()->Add(view);
  auto* before = new TMenuItem(form);
  before->SetCaption(u"Toolbars");
  view->Add(before);
  auto* group = new TTBGroupItem(form);
  group->SetName(u"tbiViewItems");
  view->Add(group);
  auto* after = new TTBXSeparatorItem(form);
  view->Add(after);

  // A view's container with its own items.
  auto* viewForm = New<TForm>(Application);
  // Container and item belong to viewForm, so deleting that form later takes both away while the
  // group still links to them.
  auto* container = new TTBItemContainer(viewForm);
  auto* grid = new TTBXItem(viewForm);
  grid->SetName(u"miGrid");
  grid->SetCaption(u"&Grid");
  grid->SetShortCut(ShortCut('G', ssCtrl));
  int grids = 0;
  grid->OnClick = [&](TObject*) { ++grids; };
  container->Items()->Add(grid);

  // The group itself is never listed. With nothing linked it leaves no gap between its neighbours.
  EXPECT_EQ(OpenSubmenu(*view), (std::vector<TMenuItem*>{before, after}));
  // A null link is allowed and leaves the group empty.
  group->SetLinkSubitems(nullptr);
  group->SetLinkSubitems(container->Items());
  // The linked items stand where the group stands, between before and after, not at the end.
  EXPECT_EQ(OpenSubmenu(*view), (std::vector<TMenuItem*>{before, grid, after}));
  PressKey('G', ssCtrl);
  EXPECT_EQ(grids, 1) << "merged items take part in the menu bar's shortcuts";

  // The view closes: its items leave the menu.
  delete viewForm;
  // The group forgets a container that is destroyed, so opening the menu again does not touch
  // freed items.
  EXPECT_EQ(group->LinkSubitems(), nullptr);
  EXPECT_EQ(OpenSubmenu(*view), (std::vector<TMenuItem*>{before, after}));

  // A link cycle and a runaway nesting stay bounded.
  auto* a = new TTBGroupItem(form);
  auto* b = new TTBGroupItem(form);
  // a shows the items of b and b those of a, so following the links without a limit would never
  // end. ShownItems must return, with no more entries than the nesting limit.
  a->SetLinkSubitems(b);
  b->SetLinkSubitems(a);
  b->Add(new TMenuItem(form));
  EXPECT_LE(a->ShownItems().size(), static_cast<size_t>(kMaxItemNesting));
  // Items(0) is the item added to b above. Putting b under it would make b its own ancestor, which
  // Add refuses by throwing.
  EXPECT_THROW(b->Items(0)->Add(b), EInvalidOperation);
}

TEST_F(Merging, SubmenusFillThemselvesWhenTheyOpen) {
  auto* window = new TTBXSubmenuItem(form);
  window->SetName(u"miWindow");
  menu->Items()->Add(window);
  window->OnPopup = [&](TObject*) {
    // The handler runs at each opening. Without this the second opening would show four items, not
    // two.
    window->Clear();
    for (const char16_t* caption : {u"1 Roadmap && Plan", u"2 Map"}) {
      auto* item = new TMenuItem(form);
      item->SetCaption(caption);
      window->Add(item);
    }
  };
  auto shown = OpenSubmenu(*window);
  ASSERT_EQ(shown.size(), 2u);
  // A doubled "&" stands for the character itself, so one is shown.
  EXPECT_EQ(shown[0]->DisplayCaption(), u"1 Roadmap & Plan");
  EXPECT_EQ(GetHotkey(shown[0]->Caption()), 0) << "a doubled & gives no mnemonic";
  EXPECT_EQ(OpenSubmenu(*window).size(), 2u) << "refilled, not appended";
}

class Popups : public Actions {};

TEST_F(Popups, TheDriverChoosesOrCloses) {
  auto* popup = new TTBXPopupMenu(form);
  popup->SetName(u"pmView");
  auto* copy = new TTBXItem(form);
  copy->SetName(u"miCopy");
  popup->Items()->Add(copy);
  popup->Items()->Add(new TTBXItem(form));
  int copies = 0, inits = 0;
  copy->OnClick = [&](TObject*) { ++copies; };
  // Runs before the choice is made: copy is disabled just before the menu opens, and choosing it
  // works only because this enables it in time.
  popup->OnInitPopup = [&](TObject*) {
    ++inits;
    copy->SetEnabled(true);
  };
  copy->SetEnabled(false);
  // The answer must be waiting before the menu opens. An item's name chooses that item and Popup
  // returns true; an empty name closes the menu and Popup returns false.
  ExpectPopup(u"pmView", u"miCopy");
  EXPECT_TRUE(popup->Popup(100, 100));
  EXPECT_EQ(copies, 1);
  // The menu is given by its class here, though it has a name: either will find it.
  ExpectPopup(u"TTBXPopupMenu", u"");
  EXPECT_FALSE(popup->Popup(100, 100));
  EXPECT_EQ(copies, 1);
  // The opening that chose nothing counts too.
  EXPECT_EQ(inits, 2);

  // A right click opens the control's menu for it, unless OnContextPopup takes it.
  button->SetPopupMenu(popup);
  ExpectPopup(u"pmView", u"miCopy");
  // The menu belongs to the release of the right button, as the bare MouseUp further down relies
  // on.
  MouseDown(*button, TPoint{5, 5}, TMouseButton::mbRight);
  MouseUp(*button, TPoint{5, 5}, TMouseButton::mbRight);
  EXPECT_EQ(copies, 2);
  EXPECT_EQ(popup->PopupComponent(), button);
  button->OnContextPopup = [](TObject*, TPoint, bool& handled) { handled = true; };
  // No answer is prepared this time, as the handler has taken the request and no menu may open.
  MouseUp(*button, TPoint{5, 5}, TMouseButton::mbRight);
  EXPECT_EQ(copies, 2);
  delete button;
  // The menu remembers which control it opened for, and must drop that when the control is
  // destroyed.
  EXPECT_EQ(popup->PopupComponent(), nullptr);
}

// A control that keeps the menu back while it is busy.
class TBusyButton : public TButton {
 public:
  using TButton::TButton;
  // While set, the control reports the request as handled, which stops both OnContextPopup and the
  // menu.
  bool busy = false;
  // Where each request came, noted whether or not the control was busy.
  std::vector<TPoint> asked;
  void DoContextPopup(TPoint at, bool& handled) override {
    asked.push_back(at);
    handled = busy;
  }
};

TEST_F(Popups, TheControlsOwnSayComesBeforeOnContextPopup) {
  auto* popup = new TTBXPopupMenu(form);
  popup->SetName(u"pmBusy");
  auto* busyButton = new TBusyButton(form);
  busyButton->SetParent(form);
  busyButton->SetBounds(10, 40, 80, 24);
  busyButton->SetPopupMenu(popup);
  int events = 0;
  busyButton->OnContextPopup = [&](TObject*, TPoint, bool&) { ++events; };
  // First round: the control refuses, so no answer is prepared and the event must stay silent.
  busyButton->busy = true;
  EXPECT_TRUE(ContextPopup(*busyButton, TPoint{5, 6}));
  EXPECT_EQ(events, 0) << "handled by the control itself";
  EXPECT_EQ(busyButton->asked, (std::vector<TPoint>{{5, 6}}));
  busyButton->busy = false;
  // Second round: the request goes on to the event and then to the menu, which the empty answer
  // closes at once.
  ExpectPopup(u"pmBusy", u"");
  ContextPopup(*busyButton, TPoint{5, 6});
  EXPECT_EQ(events, 1);
  // An answer is used up by the menu it was meant for, so none left over shows that the menu did
  // open.
  EXPECT_EQ(PendingScripts(), 0) << "the menu opened";
}

TEST_F(Popups, QtMenuRunsTheSameActionAsTheSemanticClick) {
  auto* popup = new TPopupMenu(form);
  auto* item = new TMenuItem(form);
  item->SetAction(print);
  popup->Items()->Add(item);
  // The platform's own menu, answered by Qt key events.
  QTimer::singleShot(0, [] {
    // Runs inside the menu's own event loop: RunPopupMenu below does not return until the menu
    // closes, so the timer has to be set before the call.
    QWidget* shown = QApplication::activePopupWidget();
    ASSERT_NE(shown, nullptr);
    // Down moves to the first entry and Return chooses it.
    QTest::keyClick(shown, Qt::Key_Down);
    QTest::keyClick(shown, Qt::Key_Return);
  });
  TMenuItem* chosen = peer::RunPopupMenu(*popup, TPoint{50, 50});
  ASSERT_EQ(chosen, item);
  // RunPopupMenu only tells which item was chosen. The click is a step of its own, so printed is 1
  // and not 2.
  chosen->Click();
  EXPECT_EQ(printed, 1);
  EXPECT_EQ(print->ActionComponent(), nullptr);
}

TEST_F(Actions, SpecialItemsFireTheirEvents) {
  auto* combo = new TTBXComboBoxItem(form);
  for (const char16_t* s : {u"Arial", u"Tahoma"}) combo->Strings().Add(s);
  // Typed text is taken only if it is one of the entries.
  combo->OnAcceptText = [&](TObject*, std::u16string& text, bool& accept) {
    accept = combo->Strings().IndexOf(text) >= 0;
  };
  int clicks = 0;
  combo->OnClick = [&](TObject*) { ++clicks; };
  EXPECT_FALSE(combo->AcceptText(u"Wingdings"));
  // The entry is found in spite of the small "t", and accepting the text also selects it, index 1.
  EXPECT_TRUE(combo->AcceptText(u"tahoma"));
  EXPECT_EQ(combo->ItemIndex(), 1);
  // Choosing as the user does fires OnClick, unlike SetItemIndex below.
  combo->ChooseEntry(0);
  EXPECT_EQ(combo->Text(), u"Arial");
  EXPECT_EQ(clicks, 1);
  combo->SetItemIndex(1);
  EXPECT_EQ(clicks, 1) << "selecting in code fires nothing";

  auto* palette = new TTBXColorPalette(form);
  int changes = 0;
  palette->OnChange = [&](TObject*) { ++changes; };
  palette->SetColor(clRed);
  // Setting the color in code does fire OnChange, so a caller that wants silence takes the handler
  // off and puts it back. Red is counted, blue is not.
  auto saved = palette->OnChange;
  palette->OnChange = {};
  palette->SetColor(clBlue);
  palette->OnChange = saved;
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(palette->Color(), clBlue);

  auto* tools = new TTBXToolPalette(form);
  tools->SetColCount(3);
  tools->SetRowCount(2);
  int stored = -1;
  // Cells are numbered row by row: with 3 columns, row 1 and column 2 give 1 * 3 + 2 = 5.
  tools->OnCellClick = [&](TObject*, int row, int column, bool&) { stored = row * tools->ColCount() + column; };
  EXPECT_TRUE(tools->ClickCell(1, 2));
  EXPECT_EQ(stored, 5);
  // With 2 rows the last is row 1, so row 2 is outside the palette and the click is refused.
  EXPECT_FALSE(tools->ClickCell(2, 0));
}

}  // namespace
