// The application loop: timers on the virtual clock, the message queue, idle passes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Diagnostics.h"
#include "platform/vcl/LoopWakeUp.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/vcl/tests/TestControls.h"

using namespace vcl;
using namespace vcltest;

namespace {

class Loop : public VclTest {};

// Records the messages its Dispatch receives.
class TReceiver : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  std::vector<UINT> received;
  void Dispatch(TMessage& m) override {
    received.push_back(m.Msg);
    m.Result = static_cast<LRESULT>(m.WParam + m.LParam);
  }
};

}  // namespace

TEST_F(Loop, AdvanceFiresDueTimersInOrder) {
  TComponent owner(nullptr);
  std::vector<std::string> fired;
  auto* fast = new TTimer(&owner);
  fast->SetInterval(100);
  fast->OnTimer = [&](TObject*) { fired.push_back("fast@" + std::to_string(Clock().Now() % 100000)); };
  auto* slow = new TTimer(&owner);
  slow->SetInterval(250);
  slow->OnTimer = [&](TObject*) { fired.push_back("slow@" + std::to_string(Clock().Now() % 100000)); };
  auto* tie = new TTimer(&owner);  // comes due with fast at 200, started later
  tie->SetInterval(200);
  tie->OnTimer = [&](TObject*) { fired.push_back("tie@" + std::to_string(Clock().Now() % 100000)); };
  std::uint64_t start = Clock().Now();
  auto at = [&](const char* name, int ms) { return std::string(name) + "@" + std::to_string((start + ms) % 100000); };

  Advance(99);
  EXPECT_TRUE(fired.empty());
  Advance(201);
  EXPECT_EQ(fired, (std::vector<std::string>{at("fast", 100), at("fast", 200), at("tie", 200), at("slow", 250),
                                             at("fast", 300)}));

  // Disabled timers stay quiet; enabling counts the interval from now.
  fired.clear();
  fast->SetEnabled(false);
  tie->SetEnabled(false);
  Advance(200);
  EXPECT_EQ(fired, std::vector<std::string>{at("slow", 500)});
  fired.clear();
  fast->SetEnabled(true);
  Advance(99);
  EXPECT_TRUE(fired.empty());
  Advance(1);
  EXPECT_EQ(fired, std::vector<std::string>{at("fast", 600)});

  // A handler may stop its own timer, and freeing one mid-run is safe.
  fired.clear();
  slow->OnTimer = [&](TObject*) {
    fired.push_back("slow");
    delete fast;
    fast = nullptr;
  };
  Advance(1000);
  EXPECT_EQ(fired, (std::vector<std::string>{at("fast", 700), "slow", "slow", "slow", "slow"}));
}

TEST_F(Loop, SettingTheSameIntervalKeepsTheCountdown) {
  TTimer timer(nullptr);
  timer.SetInterval(100);
  int fired = 0;
  timer.OnTimer = [&](TObject*) { ++fired; };
  // A view that sets its interval on every idle pass must still see its timer fire.
  for (int i = 0; i < 10; ++i) {
    Advance(10);
    timer.SetInterval(100);
  }
  EXPECT_EQ(fired, 1);
  // Another interval counts from now; going back to the old one counts from now again.
  Advance(50);
  timer.SetInterval(60);
  Advance(59);
  EXPECT_EQ(fired, 1);
  Advance(1);
  EXPECT_EQ(fired, 2);
  Advance(30);
  timer.SetInterval(100);
  Advance(99);
  EXPECT_EQ(fired, 2);
  Advance(1);
  EXPECT_EQ(fired, 3);
}

TEST_F(Loop, PostedMessagesWaitUntilMessagesAreProcessed) {
  TForm form(nullptr);
  auto* receiver = new TReceiver(&form);
  receiver->SetParent(&form);
  ASSERT_TRUE(PostMessage(receiver->Handle(), WM_USER + 3027, 0, 0));
  ASSERT_TRUE(PostMessage(receiver->Handle(), WM_USER + 4125, 0, 0));
  EXPECT_TRUE(receiver->received.empty());
  EXPECT_EQ(Application->PendingMessages(), 2);

  // Sent messages arrive at once, with their result.
  EXPECT_EQ(SendMessage(receiver->Handle(), 14269, 2, 3), 5);
  EXPECT_EQ(receiver->received, std::vector<UINT>{14269});

  Application->ProcessMessages();
  EXPECT_EQ(receiver->received, (std::vector<UINT>{14269, WM_USER + 3027, WM_USER + 4125}));
  EXPECT_EQ(Application->PendingMessages(), 0);
}

namespace {
// Input that waits in Qt's queue: each step runs when Qt hands over what waits, all in one go.
void QueueInput(std::function<void()> step) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(step), Qt::QueuedConnection);
}
}  // namespace

// Qt hands over all the input that waits at once; a message the program posted while it
// handled one input still comes before the next input, also before input that was waiting
// already, as the system's own loop takes posted messages first. A window that a message
// frees takes the input that waited for it no more.
TEST_F(Loop, AMessagePostedWhileInputIsHandledComesBeforeTheInputBehindIt) {
  std::vector<std::string> log;
  // The key pipeline shows OnMessage the keys too: only the posted messages are logged.
  Application->OnMessage = [&](TMsg& msg, bool&) {
    if (msg.message >= WM_USER) log.push_back("message " + std::to_string(msg.message - WM_USER));
  };
  {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* box = new TTestBox(&form, &form, u"edBox");
    box->OnKeyPress = [&](TObject*, char16_t& c) {
      log.push_back(std::string("key ") + static_cast<char>(c));
      PostMessage(box->Handle(), WM_USER + c, 0, 0);
    };
    box->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
      log.push_back("click");
      PostMessage(box->Handle(), WM_USER, 0, 0);
    };
    form.Show();
    box->SetFocus();
    QueueInput([box] { WindowChar(*box, u'a'); });
    QueueInput([box] { WindowClick(*box, {10, 10}); });
    QueueInput([box] { WindowChar(*box, u'b'); });
    Application->ProcessMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"key a", "message 97", "click", "message 0", "key b", "message 98"}));
  }

  log.clear();
  auto* released = new TForm(nullptr);
  released->SetBounds(0, 0, 300, 200);
  auto* box = new TTestBox(released, released, u"edBox");
  box->OnKeyPress = [&](TObject*, char16_t& c) {
    log.push_back(std::string("key ") + static_cast<char>(c));
    released->Release();
  };
  released->Show();
  box->SetFocus();
  const HWND handle = released->Handle();
  // The form goes before the key's release is taken: the release goes nowhere.
  QueueInput([box] { WindowChar(*box, u'a'); });
  Application->ProcessMessages();
  EXPECT_EQ(FindControl(handle), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"key a", "message " + std::to_string(CM_RELEASE - WM_USER)}));
  Application->OnMessage = {};
}

// A message that posts itself again each time it comes holds the input that waits behind
// it off for eight rounds at the most: then the input is handed over, and the message goes
// on at the next delivery.
TEST_F(Loop, AMessageThatPostsItselfAgainHoldsTheInputOffForEightRoundsAtMost) {
  std::vector<std::string> log;
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  auto* box = new TTestBox(&form, &form, u"edBox");
  box->OnKeyPress = [&](TObject*, char16_t& c) { log.push_back(std::string("key ") + static_cast<char>(c)); };
  Application->OnMessage = [&](TMsg& msg, bool& handled) {
    if (msg.message != WM_USER + 1) return;
    log.push_back("message");
    PostMessage(box->Handle(), WM_USER + 1, 0, 0);
    handled = true;
  };
  form.Show();
  box->SetFocus();
  PostMessage(box->Handle(), WM_USER + 1, 0, 0);
  QueueInput([box] { WindowChar(*box, u'a'); });
  Application->ProcessMessages();
  // The key's release enters as input too: more rounds follow the key.
  std::vector<std::string> expected(8, "message");
  expected.push_back("key a");
  ASSERT_GT(log.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + std::ptrdiff_t(expected.size())), expected);
  Application->OnMessage = {};
  while (Application->PendingMessages() > 0) {
    TMsg msg{};
    Application->PeekMessage(msg, 0, 0, 0, /*remove=*/true);
  }
}

// A posted handler that pumps, or runs a modal box, while input waits behind it: the loop
// inside the handler takes the keys typed after, but the key whose entry delivered the
// message is handled first, and once. It goes where it would go now: to its window, or,
// while a modal box keeps that window from input, to the box, as the system hands waiting
// keys to the window that has the keyboard.
TEST_F(Loop, APostedHandlerThatPumpsOrOpensAModalBoxKeepsTheInputBehindItInOrder) {
  enum class EHandler { kPumps, kModalBox };
  const struct {
    EHandler handler;
    std::vector<std::string> log;
  } cases[] = {
      {EHandler::kPumps, {"message", "key a", "key b", "key c", "key d"}},
      {EHandler::kModalBox, {"message", "box key a", "box key b", "box key c", "key d"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handler == EHandler::kPumps ? "pumps" : "modal box");
    std::vector<std::string> log;
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* box = new TTestBox(&form, &form, u"edBox");
    box->OnKeyPress = [&](TObject*, char16_t& key) { log.push_back(std::string("key ") + static_cast<char>(key)); };
    TForm modal(nullptr);
    modal.SetName(u"ModalBox");
    modal.SetBounds(40, 40, 200, 120);
    auto* field = new TTestBox(&modal, &modal, u"edField");
    field->OnKeyPress = [&](TObject*, char16_t& key) {
      log.push_back(std::string("box key ") + static_cast<char>(key));
    };
    // What the handler's loop takes: keys typed on, into the window or the box.
    TWinControl* typedInto = c.handler == EHandler::kPumps ? static_cast<TWinControl*>(box) : field;
    const auto typeOn = [typedInto] {
      QueueInput([typedInto] { WindowChar(*typedInto, u'b'); });
      QueueInput([typedInto] { WindowChar(*typedInto, u'c'); });
    };
    Application->OnMessage = [&](TMsg& msg, bool& handled) {
      if (msg.message != WM_USER + 1) return;
      handled = true;
      log.push_back("message");
      if (c.handler == EHandler::kPumps) {
        typeOn();
        Application->ProcessMessages();
        return;
      }
      ExpectModal(u"ModalBox", [&](TCustomForm& shown) {
        field->SetFocus();
        typeOn();
        Application->ProcessMessages();
        shown.SetModalResult(mrOk);
      });
      modal.ShowModal();
    };
    form.Show();
    box->SetFocus();
    // Posted before the key comes: the key's entry delivers it.
    PostMessage(box->Handle(), WM_USER + 1, 0, 0);
    QueueInput([box] { WindowChar(*box, u'a'); });
    Application->ProcessMessages();
    // Once the handler is done, the window takes its keys as before.
    QueueInput([box] { WindowChar(*box, u'd'); });
    Application->ProcessMessages();
    EXPECT_EQ(log, c.log);
    Application->OnMessage = {};
  }
}

// The input method's context sends its commit straight to the focused widget, not through
// the window: a commit right behind an Enter still comes after the step the Enter posted.
TEST_F(Loop, AnInputMethodsCommitRightBehindAnEnterComesAfterTheEntersPostedStep) {
  std::vector<std::string> log;
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  edit->SetBounds(10, 10, 120, 24);
  edit->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
    if (key != VK_RETURN) return;
    log.push_back("enter");
    PostMessage(edit->Handle(), WM_USER + 13, 0, 0);
  };
  edit->OnChange = [&](TObject*) { log.push_back("commit"); };
  Application->OnMessage = [&](TMsg& msg, bool&) {
    if (msg.message == WM_USER + 13) log.push_back("posted step");
  };
  form.Show();
  edit->SetFocus();
  // Enter still held when the commit comes, as when the input method commits on the next
  // key of a typist.
  QueueInput([edit] { WindowKeyPress(*edit, VK_RETURN); });
  // Offscreen, the form's window may not be the active one: then the edit's widget stands
  // for the focused one.
  QueueInput([edit] {
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("\u65e5\u672c"));
    QWidget* focus = QApplication::focusWidget();
    QApplication::sendEvent(focus ? focus : peer::WidgetOf(*edit), &commit);
  });
  Application->ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "posted step", "commit"}));
  EXPECT_EQ(edit->Text(), u"\u65e5\u672c");
  Application->OnMessage = {};
}

// A popup menu runs Qt's own loop: a message posted while it is open is not taken along by
// the input the menu gets (a key moving its highlight), and comes once the menu has closed.
TEST_F(Loop, AMessagePostedWhileAPopupMenuIsOpenWaitsUntilItHasClosed) {
  std::vector<std::string> log;
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  auto* box = new TTestBox(&form, &form, u"edBox");
  Application->OnMessage = [&](TMsg& msg, bool&) {
    if (msg.message == WM_USER + 7) log.push_back("message");
  };
  form.Show();
  QMenu menu;
  menu.addAction(QStringLiteral("First"));
  menu.addAction(QStringLiteral("Second"));
  menu.popup(QPoint(20, 20));
  ASSERT_EQ(QApplication::activePopupWidget(), &menu);
  ASSERT_TRUE(menu.windowHandle());
  PostMessage(box->Handle(), WM_USER + 7, 0, 0);
  QTest::keyClick(menu.windowHandle(), Qt::Key_Down);
  QCoreApplication::processEvents();
  EXPECT_TRUE(log.empty()) << "delivered inside the menu's loop";
  menu.hide();
  Application->ProcessMessages();
  EXPECT_EQ(log, std::vector<std::string>{"message"});
  Application->OnMessage = {};
}

TEST_F(Loop, OnMessageSeesPostedMessagesFirstAndMayHandleThem) {
  TForm form(nullptr);
  auto* receiver = new TReceiver(&form);
  receiver->SetParent(&form);
  TApplicationEvents events(nullptr);
  std::vector<std::string> seen;
  Application->OnMessage = [&](TMsg& msg, bool& handled) {
    seen.push_back("app " + std::to_string(msg.message));
    handled = msg.message == 14270;
  };
  events.OnMessage = [&](TMsg& msg, bool&) { seen.push_back("events " + std::to_string(msg.message)); };
  PostMessage(receiver->Handle(), 14270, 0, 0);
  PostMessage(receiver->Handle(), 14271, 0, 0);
  Application->ProcessMessages();
  EXPECT_EQ(seen, (std::vector<std::string>{"app 14270", "app 14271", "events 14271"}));
  EXPECT_EQ(receiver->received, std::vector<UINT>{14271});
}

TEST_F(Loop, MessagesForAWindowThatIsGoneAreDropped) {
  auto* form = new TForm(nullptr);
  auto* receiver = new TReceiver(form);
  receiver->SetParent(form);
  HWND handle = receiver->Handle();
  PostMessage(handle, 14272, 0, 0);
  delete form;
  Application->ProcessMessages();  // must not reach the freed control
  EXPECT_FALSE(PostMessage(handle, 14272, 0, 0));
  EXPECT_EQ(SendMessage(handle, 14272, 1, 1), 0);
}

TEST_F(Loop, ProcessMessagesServesOnlyWhatWasWaiting) {
  TForm form(nullptr);
  auto* receiver = new TReceiver(&form);
  receiver->SetParent(&form);
  int handled = 0;
  Application->OnMessage = [&](TMsg& msg, bool& done) {
    ++handled;
    PostMessage(msg.hwnd, msg.message, 0, 0);  // posts itself again
    done = true;
  };
  PostMessage(receiver->Handle(), 14273, 0, 0);
  Application->ProcessMessages();
  EXPECT_EQ(handled, 1);
  Application->OnMessage = {};
}

TEST_F(Loop, IdleRunsAgainWhileNotDone) {
  int passes = 0;
  TApplicationEvents events(nullptr);
  int listenerPasses = 0;
  Application->OnIdle = [&](TObject*, bool& done) { done = ++passes >= 3; };
  events.OnIdle = [&](TObject*, bool&) { ++listenerPasses; };
  // The program's loop runs an idle pass whenever the queue is empty; here we run the
  // passes as HandleMessage would, until one reports Done.
  int rounds = 0;
  while (!Application->DoIdle() && ++rounds < 10) {
  }
  EXPECT_EQ(passes, 3);
  EXPECT_EQ(listenerPasses, 3);

  // Any listener that is not done keeps the idle going.
  passes = 0;
  Application->OnIdle = {};
  events.OnIdle = [&](TObject*, bool& done) { done = ++passes >= 2; };
  EXPECT_FALSE(Application->DoIdle());
  EXPECT_TRUE(Application->DoIdle());
}

// A worker that raises a request wakes the loop that waits for input: the next idle pass
// serves it although no input comes (whether the wake-up comes before or during the wait).
TEST_F(Loop, AWakeUpFromAnotherThreadEndsTheWaitForInput) {
  std::atomic<bool> requested{false};
  int served = 0;
  // Done, so that HandleMessage waits for input, except after serving the request.
  Application->OnIdle = [&](TObject*, bool& done) {
    done = !requested.exchange(false);
    if (!done) ++served;
  };
  for (int round = 1; round <= 3; ++round) {
    std::thread worker([&] {
      requested = true;
      WakeUpMessageLoop();
    });
    while (served < round) Application->HandleMessage();
    worker.join();
  }
  EXPECT_EQ(served, 3);
  Application->OnIdle = {};
}

// A wait for messages on the system clock rests until what it waits for comes: a timer
// falling due, a wake-up from another thread, or its time; a waiting message ends it at
// once. The test clock moves on to a millisecond short of the same point.
TEST_F(Loop, WaitMessageRestsUntilATimerAMessageOrAWakeUp) {
  {
    TTimer timer(nullptr);
    int fired = 0;
    timer.OnTimer = [&](TObject*) { ++fired; };
    timer.SetInterval(300);
    const std::uint64_t start = Clock().Now();
    WaitMessage(1000);
    EXPECT_EQ(Clock().Now(), start + 299);
    EXPECT_EQ(fired, 0);
    timer.SetEnabled(false);
    WaitMessage(50);
    EXPECT_EQ(Clock().Now(), start + 299 + 49);
  }
  TTimerClock* testClock = SetTimerClock(nullptr);
  {
    TTimer timer(nullptr);
    timer.SetInterval(20);
    timer.OnTimer = [](TObject*) {};
    timer.SetEnabled(true);
    const std::uint64_t due = timer.DueTime();
    WaitMessage(60000);
    EXPECT_GE(TimerClock().Now(), due);
    timer.SetEnabled(false);

    std::atomic<bool> woken{false};
    std::thread worker([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      woken = true;
      WakeUpMessageLoop();
    });
    WaitMessage(60000);
    EXPECT_TRUE(woken);
    worker.join();

    const std::uint64_t start = TimerClock().Now();
    WaitMessage(5);
    EXPECT_GE(TimerClock().Now(), start + 5);

    TForm form(nullptr);
    auto* receiver = new TReceiver(&form);
    receiver->SetParent(&form);
    PostMessage(receiver->Handle(), 14274, 0, 0);
    WaitMessage(60000);  // the message waits: at once
    TMsg msg{};
    EXPECT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  }
  SetTimerClock(testClock);
}

TEST_F(Loop, HandleMessageDeliversBeforeIdling) {
  TForm form(nullptr);
  auto* receiver = new TReceiver(&form);
  receiver->SetParent(&form);
  std::vector<std::string> order;
  Application->OnIdle = [&](TObject*, bool& done) {
    order.push_back("idle");
    done = false;  // so HandleMessage does not wait for input
  };
  Application->OnMessage = [&](TMsg&, bool&) { order.push_back("message"); };
  PostMessage(receiver->Handle(), 14274, 0, 0);
  for (int i = 0; i < 4 && order.size() < 2; ++i) Application->HandleMessage();
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0], "message");
  EXPECT_EQ(order[1], "idle");
}

TEST_F(Loop, EveryListenerHearsTheApplicationsEvents) {
  TApplicationEvents first(nullptr), second(nullptr);
  std::vector<std::string> log;
  first.OnHelp = [&](WORD, std::intptr_t data, bool&) {
    log.push_back("first help " + std::to_string(data));
    return false;
  };
  second.OnHelp = [&](WORD, std::intptr_t, bool&) {
    log.push_back("second help");
    return true;
  };
  first.OnActivate = [&](TObject*) { log.push_back("first active"); };
  second.OnDeactivate = [&](TObject*) { log.push_back("second inactive"); };
  EXPECT_TRUE(Application->HelpContext(31));
  Application->ActiveChanged(true);
  Application->ActiveChanged(false);
  EXPECT_EQ(log, (std::vector<std::string>{"first help 31", "second help", "first active", "second inactive"}));
  // Nobody handles help: the call says so.
  second.OnHelp = {};
  EXPECT_FALSE(Application->HelpContext(32));
}

TEST_F(Loop, TheProgramsClockWakesTheLoopForTimers) {
  // The millisecond clock of the platform follows the virtual clock in tests.
  EXPECT_EQ(platform::TimeGetTime(), static_cast<uint32_t>(Clock().Now()));
  Advance(5);
  EXPECT_EQ(platform::TimeGetTime(), static_cast<uint32_t>(Clock().Now()));

  // On the system clock, a Qt timer wakes the loop when the timer is due.
  TTimerClock* virtualClock = SetTimerClock(nullptr);
  TTimer timer(nullptr);
  int fired = 0;
  timer.SetInterval(5);
  timer.OnTimer = [&](TObject*) { ++fired; };
  Application->OnIdle = [](TObject*, bool& done) { done = false; };
  std::uint64_t giveUp = TimerClock().Now() + 5000;
  while (fired == 0 && TimerClock().Now() < giveUp) Application->HandleMessage();
  timer.SetEnabled(false);
  SetTimerClock(virtualClock);
  EXPECT_GE(fired, 1);
}
