/*
 * Drives and observes a form's top-level window on an X display by running command-line tools.
 * xwininfo and xprop supply text that is parsed for the window's place, frame and atoms, while
 * xdotool, wmctrl and xprop send input and requests. The tools run as child processes and the
 * caller blocks until they exit, so the program learns of their effects when its events are next
 * delivered. The waiting functions poll such questions, most of them delivering VCL and Qt events
 * between two tries. The usual order is therefore to act, wait until Qt and the X server agree,
 * then measure.
 */
#include "platform/vcl/testkit/DisplayTestKit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>

#include "platform/vcl/Forms.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace vcltest {

namespace {

std::string RunCommand(const std::string& command) {
  std::string out;
  // The deleter runs pclose on every way out, and pclose waits for the child to exit. A null pipe
  // skips the deleter. The exit status is dropped, so a failed tool shows itself just by missing
  // output.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char buffer[512];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
  return out;
}

void RunQuietly(const std::string& command) { RunCommand(command + " >/dev/null 2>&1"); }

}  // namespace

bool OnRealDisplay() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

bool WaitOnDisplay(const std::function<bool()>& done, const std::string& what, int ms) {
  // The bound is printed in whole seconds, so 60000 reads as 60 and anything under 1000 as 0.
  if (WaitOnDisplay(done, ms)) return true;
  std::fprintf(stderr, "waited %d s on the display for %s, in vain\n", ms / 1000, what.c_str());
  return false;
}

bool WaitOnDisplay(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    // One full pass comes before the first test of `done`, even with a bound of 0. Idle work runs
    // last, so that `done` sees what the delivered events led to.
    vcl::Application->ProcessMessages();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    vcl::Application->DoIdle();
    if (done()) return true;
    // Tested after `done`, so a condition that comes true in the last pass still counts as
    // success.
    if (clock.elapsed() > ms) return false;
    QThread::msleep(10);
  }
}

unsigned long XWindowOf(vcl::TCustomForm& form) {
  // window() climbs to the top-level widget, the one the window manager deals with. winId() makes
  // Qt create the native window if there is none yet.
  return static_cast<unsigned long>(vcl::peer::WidgetOf(form)->window()->winId());
}

vcl::TRect FrameOnScreen(vcl::TCustomForm& form) {
  // From the X server, not from Qt: Qt keeps the frame's extents and the window's place as
  // it last heard of them, and after many quick changes of state it may keep a stale one.
  const std::string id = std::to_string(XWindowOf(form));
  const std::string info = RunCommand("xwininfo -id " + id + " 2>/dev/null");
  // Leaves `value` alone and answers false when the label is missing. atoi skips the blanks after
  // the label and stops at the line's end.
  auto field = [&](const std::string& name, int& value) {
    const std::size_t at = info.find(name);
    if (at != std::string::npos) value = std::atoi(info.c_str() + at + name.size());
    return at != std::string::npos;
  };
  int x = 0, y = 0, width = 0, height = 0;
  if (!field("Absolute upper-left X:", x) || !field("Absolute upper-left Y:", y) || !field("Width:", width) ||
      !field("Height:", height)) {
    // Reached when xwininfo gave no usable answer. Right and bottom are built from the size
    // because QRect::right() is left + width - 1, while the rectangle returned here has exclusive
    // edges.
    const QRect r = vcl::peer::WidgetOf(form)->window()->frameGeometry();
    return vcl::Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
  }
  // "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 24, 1": left, right, top, bottom.
  int left = 0, right = 0, top = 0, bottom = 0;
  const std::string extents = RunCommand("xprop -id " + id + " _NET_FRAME_EXTENTS 2>/dev/null");
  // Without the property there is no '=' in the output, the extents stay 0 and the frame equals
  // the client area.
  if (const std::size_t at = extents.find('='); at != std::string::npos)
    std::sscanf(extents.c_str() + at + 1, "%d , %d , %d , %d", &left, &right, &top, &bottom);
  // A client area of 300 x 200 at (201, 124) with extents 1, 1, 24, 1 gives the frame (200, 100,
  // 502, 325).
  return vcl::Rect(x - left, y - top, x + width + right, y + height + bottom);
}

std::vector<std::string> WindowAtoms(vcl::TCustomForm& form, const std::string& property) {
  // "_NET_WM_STATE(ATOM) = _NET_WM_STATE_MAXIMIZED_VERT, _NET_WM_STATE_MAXIMIZED_HORZ"
  const std::string line = RunCommand("xprop -id " + std::to_string(XWindowOf(form)) + " " + property + " 2>/dev/null");
  std::vector<std::string> atoms;
  // A property that is not set has no " = " in xprop's output, so it gives the same empty list as
  // a failed call.
  const std::size_t equals = line.find(" = ");
  if (equals == std::string::npos) return atoms;
  std::string atom;
  for (char c : line.substr(equals + 3)) {
    // Commas and the newline end an atom and blanks are dropped: "A, B" and a newline give "A" and
    // "B".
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

// Compares whole names, so _NET_WM_STATE_MAXIMIZED would not match _NET_WM_STATE_MAXIMIZED_VERT.
bool HasAtom(const std::vector<std::string>& atoms, const std::string& atom) {
  return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

bool ManagedByWindowManager(vcl::TCustomForm& form) { return !WindowAtoms(form, "_NET_WM_ALLOWED_ACTIONS").empty(); }

bool MaximisedByWindowManager(vcl::TCustomForm& form) {
  // Read once, so both directions are judged from the same answer. A window maximised in one
  // direction alone does not count.
  const std::vector<std::string> state = WindowAtoms(form, "_NET_WM_STATE");
  return HasAtom(state, "_NET_WM_STATE_MAXIMIZED_VERT") && HasAtom(state, "_NET_WM_STATE_MAXIMIZED_HORZ");
}

bool FullScreenByWindowManager(vcl::TCustomForm& form) {
  return HasAtom(WindowAtoms(form, "_NET_WM_STATE"), "_NET_WM_STATE_FULLSCREEN");
}

bool FrameInsideScreen(vcl::TCustomForm& form) {
  const vcl::TRect frame = FrameOnScreen(form);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The frame's right and bottom are exclusive, so a frame ending exactly at the screen's edge is
  // inside. The whole primary screen counts, including any part a panel covers.
  return frame.Left >= screen.left() && frame.Top >= screen.top() && frame.Right <= screen.left() + screen.width() &&
         frame.Bottom <= screen.top() + screen.height();
}

bool ProgramAgreesWithDisplay(vcl::TCustomForm& form) {
  QWidget* window = vcl::peer::WidgetOf(form)->window();
  // "Absolute upper-left X:  201" and so on: the client window as the X server has it.
  const std::string info = RunCommand("xwininfo -id " + std::to_string(XWindowOf(form)) + " 2>/dev/null");
  auto field = [&](const std::string& name) {
    const std::size_t at = info.find(name);
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
  };
  // A hidden or minimised window is not viewable and so never agrees. An empty answer from
  // xwininfo ends here too.
  if (info.find("IsViewable") == std::string::npos) return false;
  // geometry() leaves out the frame, as xwininfo's figures for the client window do;
  // frameGeometry() would differ by the borders and title bar.
  const QRect heard = window->geometry();
  if (field("Absolute upper-left X:") != heard.x() || field("Absolute upper-left Y:") != heard.y() ||
      field("Width:") != heard.width() || field("Height:") != heard.height())
    return false;
  const std::vector<std::string> state = WindowAtoms(form, "_NET_WM_STATE");
  const bool maximised =
      HasAtom(state, "_NET_WM_STATE_MAXIMIZED_VERT") && HasAtom(state, "_NET_WM_STATE_MAXIMIZED_HORZ");
  const bool fullScreen = HasAtom(state, "_NET_WM_STATE_FULLSCREEN");
  // In full screen the maximised state is not compared, since a window that was maximised before
  // may still carry those atoms.
  return window->isFullScreen() == fullScreen && (fullScreen || window->isMaximized() == maximised);
}

bool WaitUntilHeard(vcl::TCustomForm& form) {
  return WaitOnDisplay([&] { return ProgramAgreesWithDisplay(form); },
                       "the program to hear of the window's place, size and state as the X server has them");
}

bool WaitUntilManaged(vcl::TCustomForm& form) {
  // The order matters: before the window is framed, Qt and the server can already agree on its
  // unframed place. Each wait has its own bound, so the two together may take twice
  // kDisplayBoundMs.
  return WaitOnDisplay([&] { return ManagedByWindowManager(form); },
                       "the window manager to frame the window (_NET_WM_ALLOWED_ACTIONS set)") &&
         WaitUntilHeard(form);
}

vcl::TPoint TitleBarOnScreen(vcl::TCustomForm& form) {
  const vcl::TRect frame = FrameOnScreen(form);
  const QPoint client = vcl::peer::WidgetOf(form)->window()->mapToGlobal(QPoint(0, 0));
  // With a frame from 200 to 502, its top at 100 and the client area starting at 124, the point is
  // (351, 112). The frame comes from the X server and the client's top from Qt, so the two must
  // agree first (WaitUntilHeard).
  return vcl::TPoint{(frame.Left + frame.Right) / 2, (frame.Top + client.y()) / 2};
}

// The click lands wherever the pointer is, so the move comes first. The two presses are 80 ms
// apart, to be taken as one double click.
void DoubleClickOnScreen(vcl::TPoint at) {
  RunQuietly("xdotool mousemove " + std::to_string(at.X) + " " + std::to_string(at.Y) +
             " sleep 0.2 click --repeat 2 --delay 80 1");
}

void ClickOnScreen(vcl::TPoint at) {
  RunQuietly("xdotool mousemove " + std::to_string(at.X) + " " + std::to_string(at.Y) + " sleep 0.1 click 1");
}

void ClickOnScreenAndMoveOn(vcl::TPoint at, vcl::TPoint to) {
  RunQuietly("xdotool mousemove " + std::to_string(at.X) + " " + std::to_string(at.Y) +
             " sleep 0.1 click 1 mousemove " + std::to_string(to.X) + " " + std::to_string(to.Y));
}

void PressKeysOnScreen(const std::string& keys) { RunQuietly("xdotool key " + keys); }

void MaximiseByWindowManager(vcl::TCustomForm& form) {
  // -i makes wmctrl read the window argument as a number instead of a title to search for.
  RunQuietly("wmctrl -i -r " + std::to_string(XWindowOf(form)) + " -b add,maximized_vert,maximized_horz");
}

void MinimiseByWindowManager(vcl::TCustomForm& form) {
  RunQuietly("xdotool windowminimize " + std::to_string(XWindowOf(form)));
}

void SetFullScreenByWindowManager(vcl::TCustomForm& form, bool fullScreen) {
  // Add and remove, not toggle, so repeating a call leaves the state as it is.
  RunQuietly("wmctrl -i -r " + std::to_string(XWindowOf(form)) + " -b " + (fullScreen ? "add" : "remove") +
             ",fullscreen");
}

void SetFrameExtentsByWindowManager(vcl::TCustomForm& form, int left, int right, int top, int bottom) {
  // "32c" tells xprop to store 32-bit cardinals. The order left, right, top, bottom is the one
  // FrameOnScreen reads back.
  RunQuietly("xprop -id " + std::to_string(XWindowOf(form)) + " -f _NET_FRAME_EXTENTS 32c -set _NET_FRAME_EXTENTS " +
             std::to_string(left) + "," + std::to_string(right) + "," + std::to_string(top) + "," +
             std::to_string(bottom));
}

// `done` has to ask the X server, as WindowAtoms does: what Qt knows of the window does not change
// while no event is delivered.
bool WaitDeliveringNothing(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    if (done()) return true;
    if (clock.elapsed() > ms) return false;
    QThread::msleep(10);
  }
}

namespace {

// The X name of the key that types a printable ASCII character (xdotool adds Shift where
// the character needs it); empty for any other.
std::string KeyNameOf(char c) {
  // With the letters and digits below, these names cover the printable range from space to tilde.
  static const std::pair<char, const char*> kNamed[] = {
      {' ', "space"},        {'!', "exclam"},      {'"', "quotedbl"},    {'#', "numbersign"},  {'$', "dollar"},
      {'%', "percent"},      {'&', "ampersand"},   {'\'', "apostrophe"}, {'(', "parenleft"},   {')', "parenright"},
      {'*', "asterisk"},     {'+', "plus"},        {',', "comma"},       {'-', "minus"},       {'.', "period"},
      {'/', "slash"},        {':', "colon"},       {';', "semicolon"},   {'<', "less"},        {'=', "equal"},
      {'>', "greater"},      {'?', "question"},    {'@', "at"},          {'[', "bracketleft"}, {'\\', "backslash"},
      {']', "bracketright"}, {'^', "asciicircum"}, {'_', "underscore"},  {'`', "grave"},       {'{', "braceleft"},
      {'|', "bar"},          {'}', "braceright"},  {'~', "asciitilde"}};
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return std::string(1, c);
  for (auto [character, name] : kNamed)
    if (character == c) return name;
  return {};
}

}  // namespace

// xdotool's "type" takes the rest of its command line as text, so the text goes as the
// keys that type it, and the steps chain in one run.
ScreenTypist& ScreenTypist::Type(std::string_view ascii) {
  // Gathered apart from m_arguments, so a character that throws leaves the typist as it was. "a b"
  // with a delay of 20 adds " key --delay 20 a space b".
  std::string keys;
  for (char c : ascii) {
    const std::string name = KeyNameOf(c);
    if (name.empty()) throw FindError(std::string("no key types the character ") + c);
    keys += " " + name;
  }
  // Empty text adds no step, as a key step needs at least one name.
  if (!keys.empty()) m_arguments += " key --delay " + m_delay + keys;
  return *this;
}

ScreenTypist& ScreenTypist::Key(std::string_view names) {
  // Several names parted by blanks, such as "Tab Return", make one step with the delay between
  // them.
  m_arguments += " key --delay " + m_delay + " " + std::string(names);
  return *this;
}

ScreenTypist& ScreenTypist::Click(vcl::TPoint at) {
  m_arguments += " mousemove " + std::to_string(at.X) + " " + std::to_string(at.Y) + " click 1";
  return *this;
}

ScreenTypist& ScreenTypist::Pause(int ms) {
  // Cut down to tenths of a second: 1250 becomes 1.2, and anything below 100 becomes 0.0.
  m_arguments += " sleep " + std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100);
  return *this;
}

// The steps stay in place, so a second Run sends them all again.
void ScreenTypist::Run() const {
  if (!m_arguments.empty()) RunQuietly("xdotool" + m_arguments);
}

bool TypeWhileDelivering(const ScreenTypist& typist, int settleMs) {
  // Run blocks until xdotool exits, so it gets its own thread while this one delivers events. The
  // typist is held by reference; the future's destructor waits for the task, so the reference
  // stays good on every way out.
  auto typing = std::async(std::launch::async, [&typist] { typist.Run(); });
  QElapsedTimer clock;
  clock.start();
  qint64 ran = 0, typed = -1;
  for (;;) {
    vcl::Application->ProcessMessages();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    vcl::Application->DoIdle();
    const qint64 now = clock.elapsed();
    // Moves the timers' clock by the real time since the last pass. Passes at 25 and 52 ms advance
    // it by 25 and 27, so the sum keeps to real time.
    Advance(static_cast<std::uint32_t>(now - ran));
    ran = now;
    // Polls without blocking and notes the first pass that finds the typing done. Settling counts
    // from there: done at 1200 with 500 to settle ends at the first pass from 1700 on.
    if (typed < 0 && typing.wait_for(std::chrono::seconds(0)) == std::future_status::ready) typed = now;
    if (typed >= 0 && now - typed >= settleMs) return true;
    // The bound covers typing and settling together. The typing is waited for before returning, so
    // no keys arrive during what the test does next.
    if (now > kDisplayBoundMs) {
      typing.wait();
      return false;
    }
    QThread::msleep(5);
  }
}

EveryCoreBusy::EveryCoreBusy() {
  // hardware_concurrency() may answer 0 when the count is unknown; one thread spins even then.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < cores; ++i)
    m_threads.emplace_back([this] {
      // volatile keeps the compiler from dropping the counting, and an unsigned counter may wrap
      // round freely.
      volatile unsigned long spin = 0;
      while (!m_stop.load(std::memory_order_relaxed)) spin = spin + 1;
    });
}

EveryCoreBusy::~EveryCoreBusy() {
  // The flag must be set before the joins, or they would wait for ever. The threads read it
  // through `this`, so they have to end before the members go.
  m_stop = true;
  for (std::thread& t : m_threads) t.join();
}

}  // namespace vcltest
