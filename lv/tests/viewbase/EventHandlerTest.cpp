// The command router: activation and binding of actions, execution, and the state store.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/viewbase/EventHandler.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;

namespace {

// Views are only keys to the router here.
TBaseView* View(int n) { return reinterpret_cast<TBaseView*>(static_cast<std::intptr_t>(0x1000 * n)); }

// The router is one shared instance, so the fixture empties it around each test and fills it with
// a small set of items: an action that keeps its own handler, two that get theirs from the view,
// two zoom steps under one id, and an item with no action. Handlers write to log, which shows who
// ran: the main window or the view.
class Router : public vcltest::VclTest {
 protected:
  void SetUp() override {
    router.ClearForTesting();
    list = new TActionList(Application);
    copy = Make(113, u"&Copy", cmKeepExecute);
    undo = Make(111, u"&Undo", cmBindExecute);
    bold = Make(128, u"&Bold", cmBindExecute);
    // Both zoom steps share id 150 and differ by tag alone, 100 and 50, which is how a handler can
    // tell them apart.
    zoom100 = Make(150, u"&100%", cmFixedCaption, 100);
    zoom50 = Make(150, u"&50%", cmFixedCaption, 50);
    // Id 151 has no action; it is there for the value, list and container that the router keeps
    // for an item.
    router.AddItem(151, nullptr, cmKeepExecute);
    router.AddGlobalHandler(113, [this](TObject*) { log.push_back(u"main copy"); });
    router.AddGlobalHandler(150, [this](TObject*) { log.push_back(u"main zoom"); });
    router.ResetActions();
  }
  void TearDown() override {
    // The handlers capture this fixture and the items point to its actions, so the router must let
    // go of them before the fixture is torn down.
    router.ClearForTesting();
    vcltest::VclTest::TearDown();
  }
  TAction* Make(int id, const char16_t* caption, int mode, int tag = 0) {
    auto* action = new TAction(list);
    action->SetActionList(list);
    action->SetCaption(caption);
    // Set before AddItem because the router puts the command id in the action's tag. For zoom100,
    // Tag() then gives 150 while GetActionTag still gives 100.
    action->SetTag(tag);
    router.AddItem(id, action, mode);
    return action;
  }
  // Serves 111, 113 and 150 but not 128, so Bold is the action that stays disabled while this view
  // is active.
  void RegisterEditingView(TBaseView* view) {
    router.RegisterView(view);
    router.RegisterHandler(view, 111, [this](TObject*) { log.push_back(u"view undo"); });
    router.RegisterHandler(view, 113, [this](TObject*) { log.push_back(u"view copy"); });
    router.RegisterHandler(view, 150, [this](TObject* s) { log.push_back(s ? u"view zoom by sender" : u"view zoom"); });
  }
  CEventHandler& router = CEventHandler::Instance();
  TActionList* list = nullptr;
  TAction *copy = nullptr, *undo = nullptr, *bold = nullptr, *zoom100 = nullptr, *zoom50 = nullptr;
  std::vector<std::u16string> log;
};

}  // namespace

TEST_F(Router, WithoutAViewOnlyGlobalIdsOfANonZeroModeAreEnabled) {
  // Undo has a fitting mode but no global handler, and Copy has a global handler but mode 0, so
  // both stay off. The zoom steps meet both conditions.
  router.SetActiveView(nullptr);
  EXPECT_FALSE(copy->Enabled()) << "mode 0: the main window enables it";
  EXPECT_FALSE(undo->Enabled());
  EXPECT_TRUE(zoom100->Enabled());
  EXPECT_TRUE(zoom50->Enabled());
  EXPECT_EQ(zoom100->Tag(), 150);
  EXPECT_EQ(router.GetActionTag(zoom100), 100);
  EXPECT_EQ(router.GetActionTag(zoom50), 50);
  EXPECT_EQ(router.GetActionTag(nullptr), 0);
}

TEST_F(Router, ActivatingAViewBindsWhatItServesAndDeactivatingResets) {
  RegisterEditingView(View(1));
  router.SetActiveView(View(1));
  EXPECT_TRUE(undo->Enabled());
  EXPECT_TRUE(copy->Enabled());
  EXPECT_FALSE(bold->Enabled()) << "not served by the view";
  EXPECT_EQ(undo->Tag(), 111);
  undo->Execute();
  EXPECT_EQ(log, std::vector<std::u16string>{u"view undo"});
  EXPECT_TRUE(router.IsHandledByActiveView(111));
  EXPECT_FALSE(router.IsHandledByActiveView(128));

  router.SetActiveView(nullptr);
  EXPECT_FALSE(undo->Enabled());
  // Had the handler stayed, the action could still call into a view that is no longer active.
  EXPECT_FALSE(undo->OnExecute) << "the bound handler is taken off";
  EXPECT_EQ(undo->Tag(), 0);
  EXPECT_FALSE(router.IsHandledByActiveView(111));
}

TEST_F(Router, ExecuteGoesToTheActionOrWithASenderToTheView) {
  RegisterEditingView(View(1));
  router.SetActiveView(View(1));
  router.Execute(111, nullptr);  // the enabled action, bound to the view
  // The view's handler runs here and the global one for 150 does not: the log gets no "main zoom".
  router.Execute(150, zoom100);  // a sender: the view's handler
  router.Execute(155, nullptr);  // no item: the view's handler, which it has none of
  EXPECT_EQ(log, (std::vector<std::u16string>{u"view undo", u"view zoom by sender"}));
  log.clear();
  router.EnableCommand(111, false);
  router.Execute(111, nullptr);
  EXPECT_TRUE(log.empty()) << "a disabled action does not run, though the view handles the id";
}

TEST_F(Router, AViewAtTheAddressOfAGoneOneStartsEmpty) {
  RegisterEditingView(View(2));
  // Views are known by address alone, and a new view may be allocated where an old one was.
  // Registering the address again therefore has to drop the earlier handlers; otherwise Undo would
  // be enabled here.
  router.RegisterView(View(2));
  router.SetActiveView(View(2));
  EXPECT_FALSE(undo->Enabled());
  EXPECT_FALSE(router.IsHandledByActiveView(111));
}

TEST_F(Router, TheStateStoreAndCaptions) {
  EXPECT_EQ(router.GetValue(151), 0);
  router.SetValue(151, 125);
  EXPECT_EQ(router.GetValue(151), 125);
  // An unknown id gives -1, which differs from the 0 of an item whose value was never set.
  EXPECT_EQ(router.GetValue(999), -1);
  router.SetText(126, u"Arial");  // no item: nothing kept
  EXPECT_EQ(router.GetText(126), u"");
  router.SetText(128, u"on");
  EXPECT_EQ(router.GetText(128), u"on");
  router.SetItems(151, u"a,b");
  EXPECT_EQ(router.GetItems(151), u"a,b");
  // Id 155 has no item, so the list is dropped and reading it gives an empty text.
  router.SetItems(155, u"x");
  EXPECT_EQ(router.GetItems(155), u"");
  router.SetItemContainer(151, list);
  EXPECT_EQ(router.GetItemContainer(151), list);
  EXPECT_EQ(router.GetItemContainer(155), nullptr);

  // One id stands for several actions here, so a single caption set on 150 would make "100%" and
  // "50%" look alike.
  router.SetCaption(150, u"Zoom");
  EXPECT_EQ(zoom100->Caption(), u"&100%") << "the zoom steps keep their captions";
  router.SetCaption(113, u"&Copy Cells");
  EXPECT_EQ(copy->Caption(), u"&Copy Cells");
  router.CheckCommand(128, true);
  EXPECT_TRUE(bold->Checked());
  router.ResetActions();
  EXPECT_EQ(copy->Caption(), u"&Copy") << "reset gives the saved caption back";
}
