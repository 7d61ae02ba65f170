#include "platform/vcl/testkit/DisplayTestKit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/vcl/Forms.h"
#include "platform/vcl/QtPeer.h"

namespace vcltest {

namespace {

std::string RunCommand(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char buffer[512];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
  return out;
}

void RunQuietly(const std::string& command) { RunCommand(command + " >/dev/null 2>&1"); }

}  // namespace

bool OnRealDisplay() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

bool WaitOnDisplay(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    vcl::Application->ProcessMessages();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    vcl::Application->DoIdle();
    if (done()) return true;
    if (clock.elapsed() > ms) return false;
    QThread::msleep(10);
  }
}

unsigned long XWindowOf(vcl::TCustomForm& form) {
  return static_cast<unsigned long>(vcl::peer::WidgetOf(form)->window()->winId());
}

vcl::TRect FrameOnScreen(vcl::TCustomForm& form) {
  const QRect r = vcl::peer::WidgetOf(form)->window()->frameGeometry();
  return vcl::Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

std::vector<std::string> WindowAtoms(vcl::TCustomForm& form, const std::string& property) {
  // "_NET_WM_STATE(ATOM) = _NET_WM_STATE_MAXIMIZED_VERT, _NET_WM_STATE_MAXIMIZED_HORZ"
  const std::string line = RunCommand("xprop -id " + std::to_string(XWindowOf(form)) + " " + property + " 2>/dev/null");
  std::vector<std::string> atoms;
  const std::size_t equals = line.find(" = ");
  if (equals == std::string::npos) return atoms;
  std::string atom;
  for (char c : line.substr(equals + 3)) {
    if (c == ',' || c == '\n') {
      if (!atom.empty()) atoms.push_back(atom);
      atom.clear();
    } else if (c != ' ') {
      atom += c;
    }
  }
  if (!atom.empty()) atoms.push_back(atom);
  return atoms;
}

bool HasAtom(const std::vector<std::string>& atoms, const std::string& atom) {
  return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

bool ManagedByWindowManager(vcl::TCustomForm& form) { return !WindowAtoms(form, "_NET_WM_ALLOWED_ACTIONS").empty(); }

bool MaximisedByWindowManager(vcl::TCustomForm& form) {
  const std::vector<std::string> state = WindowAtoms(form, "_NET_WM_STATE");
  return HasAtom(state, "_NET_WM_STATE_MAXIMIZED_VERT") && HasAtom(state, "_NET_WM_STATE_MAXIMIZED_HORZ");
}

bool FullScreenByWindowManager(vcl::TCustomForm& form) {
  return HasAtom(WindowAtoms(form, "_NET_WM_STATE"), "_NET_WM_STATE_FULLSCREEN");
}

bool FrameInsideScreen(vcl::TCustomForm& form) {
  const vcl::TRect frame = FrameOnScreen(form);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  return frame.Left >= screen.left() && frame.Top >= screen.top() && frame.Right <= screen.left() + screen.width() &&
         frame.Bottom <= screen.top() + screen.height();
}

bool WaitUntilManaged(vcl::TCustomForm& form) {
  const bool managed = WaitOnDisplay([&] { return ManagedByWindowManager(form); });
  WaitOnDisplay([] { return false; }, 300);
  return managed;
}

vcl::TPoint TitleBarOnScreen(vcl::TCustomForm& form) {
  const vcl::TRect frame = FrameOnScreen(form);
  const QPoint client = vcl::peer::WidgetOf(form)->window()->mapToGlobal(QPoint(0, 0));
  return vcl::TPoint{(frame.Left + frame.Right) / 2, (frame.Top + client.y()) / 2};
}

void DoubleClickOnScreen(vcl::TPoint at) {
  RunQuietly("xdotool mousemove " + std::to_string(at.X) + " " + std::to_string(at.Y) +
             " sleep 0.2 click --repeat 2 --delay 80 1");
}

void PressKeysOnScreen(const std::string& keys) { RunQuietly("xdotool key " + keys); }

void MaximiseByWindowManager(vcl::TCustomForm& form) {
  RunQuietly("wmctrl -i -r " + std::to_string(XWindowOf(form)) + " -b add,maximized_vert,maximized_horz");
}

void MinimiseByWindowManager(vcl::TCustomForm& form) {
  RunQuietly("xdotool windowminimize " + std::to_string(XWindowOf(form)));
}

void SetFullScreenByWindowManager(vcl::TCustomForm& form, bool fullScreen) {
  RunQuietly("wmctrl -i -r " + std::to_string(XWindowOf(form)) + " -b " + (fullScreen ? "add" : "remove") +
             ",fullscreen");
}

bool WaitDeliveringNothing(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    if (done()) return true;
    if (clock.elapsed() > ms) return false;
    QThread::msleep(10);
  }
}

}  // namespace vcltest
