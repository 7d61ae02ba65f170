// The frame round a window can change without the window moving: openbox draws no borders
// round a maximised window, and when it restores the window the borders may come back after
// the window's last move has reached the program. Qt counts a window's place from its frame
// (as the form does) but tells nothing when the frame alone changes, and the form would keep
// a place a border's width off. A change of the window manager's frame extents of a window
// has its form take the window's place anew.

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <cstdlib>

#include "platform/vcl/PeerApi.h"
#include "platform/vcl/QtPeer.h"

namespace vcl::peer {

namespace {

class FrameExtentsWatch final : public QObject, public QAbstractNativeEventFilter {
 public:
  FrameExtentsWatch(xcb_atom_t frameExtents, QObject* parent) : QObject(parent), m_frameExtents(frameExtents) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
    if (notify->atom != m_frameExtents) return false;
    // Once Qt has handled the notice too: it reads the extents again when next asked.
    const xcb_window_t window = notify->window;
    QMetaObject::invokeMethod(
        this, [window] { Follow(window); }, Qt::QueuedConnection);
    return false;
  }

 private:
  static void Follow(xcb_window_t window) {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (static_cast<xcb_window_t>(widget->internalWinId()) == window)
        if (auto* peer = dynamic_cast<ControlPeer*>(widget)) peer->FollowFrame();
  }

  xcb_atom_t m_frameExtents;
};

}  // namespace

void WatchFrameExtents() {
  static QPointer<FrameExtentsWatch> watch;  // goes with the application
  if (watch || !qGuiApp) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;  // not on X (the offscreen platform of the tests)
  xcb_connection_t* c = x11->connection();
  static constexpr char kName[] = "_NET_FRAME_EXTENTS";
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, /*only_if_exists=*/0, sizeof kName - 1, kName), nullptr);
  if (!atom) return;
  watch = new FrameExtentsWatch(atom->atom, qApp);
  std::free(atom);
  qApp->installNativeEventFilter(watch);
}

}  // namespace vcl::peer
