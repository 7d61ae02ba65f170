// Keys typed ahead of a dialog. A user who chooses a menu item that opens a dialog and types
// on at once (Down, Return) types into the dialog; but until the window manager activates
// it, the X server gives those keys to the window that had the keyboard, which the dialog
// blocks as soon as it shows, and Qt drops every key for a blocked window. Such keys are
// held back here and given, in their order, to the window that has the keyboard once it is
// one the dialog does not block (the dialog itself, as a rule). Keys that come while held
// ones are on their way go behind them, so none overtakes another.
//
// Keys the X server still gives a menu that has closed go to the window that has the keyboard.
//
// A menu item chosen holds every key from the moment it is chosen until its command returns
// or a window the command opened becomes active: keys typed on at once would otherwise go to
// the closing menu or to the window under it. Held keys then go to the window that has the
// keyboard, as above.
//
// The hold of keys for a dialog ends at the key that closes it: a key that reaches a modal
// form whose result is set (Return has pressed OK) is held with every key after it, until a
// window other than the dialog is active. Inside a menu command (File > New > Form and
// Return) they wait for the command to return and for the idle pass after it, which puts
// the caret in the new view's first field: what follows Return goes to the window that comes
// next, never back into the closing dialog, and none is lost while the new view opens.

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>

#include "platform/vcl/Forms.h"
#include "platform/vcl/ModalEnding.h"
#include "platform/vcl/PeerApi.h"
#include "platform/vcl/QtPeer.h"

namespace vcl::peer {

namespace {

// Whether the modal window blocks `window`: every window but itself and those it owns.
bool BlockedBy(const QWindow& window, const QWindow& modal) {
  for (const QWindow* w = &window; w; w = w->transientParent() ? w->transientParent() : w->parent())
    if (w == &modal) return false;
  return true;
}

class KeysAheadOfDialogs final : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit KeysAheadOfDialogs(xcb_connection_t* connection) : m_connection(connection) {
    m_relay = xcb_generate_id(m_connection);
    const uint32_t keys = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_relay, m_root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &keys);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { GiveHeldKeys(); });
    m_forget.setSingleShot(true);
    m_forget.setInterval(1000);
    connect(&m_forget, &QTimer::timeout, this, [this] {
      m_onTheirWay = 0;
      GiveHeldKeys();
    });
    m_holdLimit.setSingleShot(true);
    m_holdLimit.setInterval(3000);
    connect(&m_holdLimit, &QTimer::timeout, this, [this] {
      m_commandRunning = false;
      Release();
    });
    qApp->installEventFilter(this);
  }
  // Runs while the application and its X connection live (see EndKeysAheadOfDialogs).
  ~KeysAheadOfDialogs() override {
    if (qApp) qApp->removeEventFilter(this);
    xcb_destroy_window(m_connection, m_relay);
    xcb_flush(m_connection);
  }
  KeysAheadOfDialogs(const KeysAheadOfDialogs&) = delete;
  KeysAheadOfDialogs& operator=(const KeysAheadOfDialogs&) = delete;

  // From a chosen menu item until its command is done (EndHolding) or a window it opened is
  // active, every key is held.
  void StartHolding() {
    m_commandRunning = true;
    Hold(THold::kUntilWindowOrCommandEnd);
  }
  // The command returned: keys held go on after the idle pass that follows it.
  void EndHolding() {
    m_commandRunning = false;
    if (m_hold != THold::kNone) m_hold = THold::kUntilIdle;
    GiveHeldKeys();
  }
  void IdlePassDone() {
    if (m_hold != THold::kUntilIdle) return;
    Release();
  }

  // A window activated: the held keys go once its activation is done. Keys the window system
  // had handed on before the hold began are held as they reach a window, and so are the keys
  // that reach a modal form after the one that closed it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowActivate && watched->isWidgetType()) {
      auto* window = static_cast<QWidget*>(watched);
      if (window->isWindow() && window->windowType() != Qt::Popup) m_lastActive = window;
      if (window->isWindow() && window != m_before.data() && window->windowType() != Qt::Popup)
        OtherWindowActive(*window);
      if (!m_held.empty()) QTimer::singleShot(0, this, [this] { GiveHeldKeys(); });
    }
    const bool key = (type == QEvent::KeyPress || type == QEvent::KeyRelease) && event->spontaneous();
    if (!key || !watched->isWindowType()) return false;
    if (m_hold == THold::kNone && ModalFormClosing())
      Hold(m_commandRunning ? THold::kUntilCommandEnd : THold::kUntilWindow);
    if (m_hold == THold::kNone) return PassOnFromClosedMenu(*static_cast<QWindow*>(watched), *event);
    m_held.push_back(FromQt(*static_cast<QKeyEvent*>(event)));
    return true;
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const uint8_t kind = event->response_type & 0x7f;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    const bool relayed = (event->response_type & 0x80) && key->event == m_relay;
    if (relayed) {  // a key given here coming back from the server: to its window now
      if (m_onTheirWay > 0) --m_onTheirWay;
      QPointer<QWindow> to = m_relayedTo.empty() ? nullptr : m_relayedTo.front();
      if (!m_relayedTo.empty()) m_relayedTo.pop_front();
      key->event = to ? static_cast<xcb_window_t>(to->winId()) : XCB_NONE;
    }
    if (!IsOurWindow(key->event)) {
      const QWindow* owner = KeyboardOwner();
      if (!owner) {  // no window has the keyboard yet: held for the one that takes it
        m_held.push_back(*key);
        return true;
      }
      key->event = static_cast<xcb_window_t>(owner->winId());
    }
    if (relayed && m_hold == THold::kNone) return false;
    if (m_hold == THold::kNone && m_held.empty() && m_onTheirWay == 0 && !WouldBeDropped()) return false;
    m_held.push_back(*key);
    GiveHeldKeys();
    return true;
  }

 private:
  // A menu that has closed keeps the keyboard of the X server a little longer (its grab ends
  // after it has gone), and Qt gives a key for a hidden menu to that menu: a letter would
  // choose one of its items, and a key for a menu already freed is dropped. Such keys go to
  // the window that has the keyboard now, in their turn.
  bool PassOnFromClosedMenu(QWindow& window, QEvent& key) {
    if (window.type() != Qt::Popup || window.isVisible()) return false;
    QWindow* owner = KeyboardOwner();
    if (!owner || owner == &window) return false;
    QCoreApplication::sendEvent(owner, &key);
    return true;
  }
  // The window that has the keyboard as the program sees it: the open menu, else the active
  // window, or the modal window that blocks it. (Qt's focus window is still a menu that has
  // just closed until the server's focus change comes in, and so may be the active window.)
  QWindow* KeyboardOwner() const {
    if (const QWidget* popup = QApplication::activePopupWidget()) return popup->windowHandle();
    return WindowBehindMenus();
  }
  QWindow* WindowBehindMenus() const {
    const QWidget* active = QApplication::activeWindow();
    if (!active || active->windowType() == Qt::Popup) active = m_lastActive.data();
    // A dialog that has just gone: the form the program made active in its place.
    if ((!active || !active->isVisible()) && Screen && Screen->ActiveForm() && Screen->ActiveForm()->Peer())
      active = Screen->ActiveForm()->Peer()->window();
    QWindow* owner = active && active->isVisible() ? active->windowHandle() : nullptr;
    QWindow* modal = QGuiApplication::modalWindow();
    return modal && (!owner || BlockedBy(*owner, *modal)) ? modal : owner;
  }

 public:
  // A menu closes: the X server's keyboard goes straight back to the window behind it. (A
  // menu takes the server's keyboard focus itself; when it goes, the focus would fall back
  // to the root window, and keys typed on before the window manager gives it back would go
  // to whatever the pointer is over, often nothing of the program.)
  void MenuClosing() { HandKeyboardTo(WindowBehindMenus()); }
  // The same for a modal form that ends: the window it goes back to has the keyboard at once.
  void HandKeyboardTo(const QWindow* owner) {
    if (!owner || !owner->isVisible()) return;
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(owner->winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(m_connection);
  }

 private:
  // Whether the X window is one of the program's windows that still lives.
  static bool IsOurWindow(xcb_window_t id) {
    for (const QWindow* window : QGuiApplication::allWindows())
      if (window->handle() && static_cast<xcb_window_t>(window->winId()) == id) return true;
    return false;
  }

  // Why keys are held, and so what ends the hold.
  enum class THold {
    kNone,
    kUntilWindowOrCommandEnd,  // a menu item chosen
    kUntilWindow,              // a dialog closed by a key: until another window is active
    kUntilCommandEnd,          // the same inside a menu command: until it returns
    kUntilIdle,                // the command returned: until the idle pass after it
  };

  void Hold(THold why) {
    m_hold = why;
    // The window the keys came from; a menu over it is not another window.
    m_before = QApplication::activeWindow();
    if (!m_before || m_before->windowType() == Qt::Popup) m_before = m_lastActive;
    // Should nothing end the hold (a menu run without its command), the keys go on anyway.
    m_holdLimit.start();
  }
  void Release() {
    m_hold = THold::kNone;
    m_holdLimit.stop();
    GiveHeldKeys();
  }
  void OtherWindowActive(const QWidget& window) {
    switch (m_hold) {
      case THold::kUntilWindowOrCommandEnd:
      case THold::kUntilWindow:
        m_hold = THold::kNone;
        m_holdLimit.stop();
        break;
      case THold::kUntilCommandEnd:
        // The command opened a dialog of its own after the closed one: the keys are its.
        if (window.windowHandle() && window.windowHandle() == QGuiApplication::modalWindow()) {
          m_hold = THold::kNone;
          m_holdLimit.stop();
        }
        break;
      case THold::kNone:
      case THold::kUntilIdle: break;
    }
  }
  // Whether the modal form that owns the input has its result: the key that closed it has
  // been handled, and its loop is about to end.
  static bool ModalFormClosing() {
    const TCustomForm* modal = InnermostModalForm();
    return modal && modal->ModalResult() != mrNone;
  }

  // The key as the X server gave it, from what Qt kept of it.
  xcb_key_press_event_t FromQt(const QKeyEvent& key) const {
    xcb_key_press_event_t x{};
    x.response_type = key.type() == QEvent::KeyPress ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    x.detail = static_cast<xcb_keycode_t>(key.nativeScanCode());
    x.time = static_cast<xcb_timestamp_t>(key.timestamp());
    x.root = m_root;
    x.state = static_cast<uint16_t>(key.nativeModifiers());
    x.same_screen = 1;
    return x;
  }

  // Whether Qt would drop a key now: a modal window blocks the window with the keyboard
  // (or none has it). An open popup takes every key itself.
  static bool WouldBeDropped() {
    const QWindow* modal = QGuiApplication::modalWindow();
    if (!modal || QApplication::activePopupWidget()) return false;
    const QWindow* focus = QGuiApplication::focusWindow();
    return !focus || BlockedBy(*focus, *modal);
  }

  // Sends the held keys to the window with the keyboard, once Qt would take them there and
  // the window is the active one.
  void GiveHeldKeys() {
    QWindow* focus = QGuiApplication::focusWindow();
    if (m_hold != THold::kNone || m_held.empty() || !focus || WouldBeDropped()) return;
    const QWidget* active = QApplication::activeWindow();
    if (!active || active->windowHandle() != focus) return;
    // In the order they were typed: a key Qt had already taken from the server when the hold
    // began is held only as it reaches its window, after keys the server gave later.
    std::stable_sort(m_held.begin(), m_held.end(), [](const xcb_key_press_event_t& a, const xcb_key_press_event_t& b) {
      return static_cast<int32_t>(a.time - b.time) < 0;
    });
    // Through the relay window, which lives as long as the program: a key sent to the dialog's
    // own window would be lost should the dialog go before the server hands the key on.
    for (xcb_key_press_event_t key : m_held) {
      key.event = m_relay;
      key.child = XCB_NONE;
      const uint32_t mask =
          (key.response_type & 0x7f) == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE;
      xcb_send_event(m_connection, /*propagate=*/0, m_relay, mask, reinterpret_cast<const char*>(&key));
      m_relayedTo.push_back(focus);
      ++m_onTheirWay;
    }
    m_held.clear();
    xcb_flush(m_connection);
    // A key given to a window that goes before the server hands it on never comes back:
    // keys typed a while later need not queue behind it.
    m_forget.start();
  }

  xcb_connection_t* m_connection;
  xcb_window_t m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
  xcb_window_t m_relay = XCB_NONE;            // an unmapped window the held keys go through
  std::deque<QPointer<QWindow>> m_relayedTo;  // the window of each key on its way, in order
  THold m_hold = THold::kNone;
  bool m_commandRunning = false;
  QPointer<QWidget> m_before;
  QPointer<QWidget> m_lastActive;  // the last window activated that is not a menu
  std::deque<xcb_key_press_event_t> m_held;
  int m_onTheirWay = 0;
  QTimer m_forget;
  QTimer m_holdLimit;
};

std::unique_ptr<KeysAheadOfDialogs> g_keysAhead;

// The relay window lives on the application's X connection, which Qt closes and frees as the
// application ends. An application on a stack (a test main's) ends before the exit handlers
// run: left to them, the relay would be destroyed on freed memory, which now and then crashed
// the process at its exit. It goes as the application starts to end instead.
void EndKeysAheadOfDialogs() { g_keysAhead.reset(); }

}  // namespace

void InstallKeysAheadOfDialogs() {
  if (g_keysAhead || !qGuiApp) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;  // not on X (the offscreen platform of the tests)
  g_keysAhead = std::make_unique<KeysAheadOfDialogs>(x11->connection());
  qGuiApp->installNativeEventFilter(g_keysAhead.get());
  qAddPostRoutine(EndKeysAheadOfDialogs);
}

void HoldKeysForMenuCommand() {
  if (g_keysAhead) g_keysAhead->StartHolding();
}

void GiveKeysHeldForMenuCommand() {
  if (g_keysAhead) g_keysAhead->EndHolding();
}

void KeepKeyboardAfterMenu() {
  if (g_keysAhead) g_keysAhead->MenuClosing();
}

void HandKeyboardTo(ControlPeer& window) {
  if (g_keysAhead) g_keysAhead->HandKeyboardTo(window.window()->windowHandle());
}

void NoteIdlePassForKeys() {
  if (g_keysAhead) g_keysAhead->IdlePassDone();
}

}  // namespace vcl::peer
