// Keys typed ahead of a dialog. A user who chooses a menu item that opens a dialog and types
// on at once (Down, Return) types into the dialog; but until the window manager activates
// it, the X server gives those keys to the window that had the keyboard, which the dialog
// blocks as soon as it shows, and Qt drops every key for a blocked window. Such keys are
// held back here and given, in their order, to the window that has the keyboard once it is
// one the dialog does not block (the dialog itself, as a rule). Keys that come while held
// ones are on their way go behind them, so none overtakes another.

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <deque>
#include <memory>

#include "platform/vcl/PeerApi.h"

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
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { GiveHeldKeys(); });
    m_forget.setSingleShot(true);
    m_forget.setInterval(1000);
    connect(&m_forget, &QTimer::timeout, this, [this] {
      m_onTheirWay = 0;
      GiveHeldKeys();
    });
    qApp->installEventFilter(this);
  }
  ~KeysAheadOfDialogs() override {
    if (qApp) qApp->removeEventFilter(this);
  }
  KeysAheadOfDialogs(const KeysAheadOfDialogs&) = delete;
  KeysAheadOfDialogs& operator=(const KeysAheadOfDialogs&) = delete;

  // A window activated: the held keys go once its activation is done.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate && !m_held.empty())
      QTimer::singleShot(0, this, [this] { GiveHeldKeys(); });
    return false;
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const uint8_t kind = event->response_type & 0x7f;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    if (event->response_type & 0x80) {  // a key given here coming back from the server
      if (m_onTheirWay > 0) --m_onTheirWay;
      return false;
    }
    if (m_held.empty() && m_onTheirWay == 0 && !WouldBeDropped()) return false;
    m_held.push_back(*reinterpret_cast<xcb_key_press_event_t*>(event));
    GiveHeldKeys();
    return true;
  }

 private:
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
    if (m_held.empty() || !focus || WouldBeDropped()) return;
    const QWidget* active = QApplication::activeWindow();
    if (!active || active->windowHandle() != focus) return;
    const auto window = static_cast<xcb_window_t>(focus->winId());
    for (xcb_key_press_event_t key : m_held) {
      key.event = window;
      key.child = XCB_NONE;
      const uint32_t mask =
          (key.response_type & 0x7f) == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE;
      xcb_send_event(m_connection, /*propagate=*/0, window, mask, reinterpret_cast<const char*>(&key));
      ++m_onTheirWay;
    }
    m_held.clear();
    xcb_flush(m_connection);
    // A key given to a window that goes before the server hands it on never comes back:
    // keys typed a while later need not queue behind it.
    m_forget.start();
  }

  xcb_connection_t* m_connection;
  std::deque<xcb_key_press_event_t> m_held;
  int m_onTheirWay = 0;
  QTimer m_forget;
};

std::unique_ptr<KeysAheadOfDialogs> g_keysAhead;

}  // namespace

void InstallKeysAheadOfDialogs() {
  if (g_keysAhead || !qGuiApp) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;  // not on X (the offscreen platform of the tests)
  g_keysAhead = std::make_unique<KeysAheadOfDialogs>(x11->connection());
  qGuiApp->installNativeEventFilter(g_keysAhead.get());
}

}  // namespace vcl::peer
