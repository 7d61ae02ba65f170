/*
 * Talks to a Python child process in lines of JSON: one request per line on its input, one answer
 * per line on its output. Every command goes through Ask, which writes the request and then waits
 * on the display's event loop until a line is there or the process has ended. Requests and answers
 * are paired by order alone, which is why the constructor reads the client's ready line before
 * anything else is asked. Walk and Events turn answers into plain structs, while the text, caret
 * and action calls send the path of an object that Walk reported. Ask keeps the last failure in
 * m_error, and clears it when the next request starts.
 */
#include "platform/vcl/testkit/ScreenReaderBus.h"

#include <unistd.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QThread>
#include <cstdlib>

#include "platform/vcl/testkit/DisplayTestKit.h"

namespace vcltest {

namespace {

// A walk of the program's whole tree over the bus takes tens of seconds on a machine loaded
// on every core; the wait ends as soon as the answer is there.
constexpr int kAnswerBoundMs = 3 * kDisplayBoundMs;
// The bridge hears of a new listener from the registry in its own time; events told before
// are not sent.
constexpr int kListenerHeardMs = 1500;

QString Python() { return QStringLiteral("/usr/bin/python3"); }

// Runs the import in a separate process and keeps the result for the life of the program, so only
// the first call pays for it. A missing interpreter, a failed import and a probe still running
// after 30 seconds all count as not installed.
bool PyatspiInstalled() {
  static const bool installed = [] {
    QProcess probe;
    probe.start(Python(), {QStringLiteral("-c"), QStringLiteral("import pyatspi")});
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
  }();
  return installed;
}

QJsonArray PathArray(const std::vector<int>& path) {
  QJsonArray array;
  for (int i : path) array.append(i);
  return array;
}

std::u16string Text(const QJsonValue& value) { return value.toString().toStdU16String(); }

}  // namespace

bool BusObject::Has(const std::string& state) const {
  return std::find(states.begin(), states.end(), state) != states.end();
}

// Qt's bridge asks the session bus for the accessibility bus when first asked, and turns
// itself on once the answer comes.
bool OnAccessibilityBus() {
  // The cheap checks come first, so the Python probe does not start on a machine without a real
  // display or a session bus.
  if (!OnRealDisplay() || !std::getenv("DBUS_SESSION_BUS_ADDRESS") || !PyatspiInstalled()) return false;
  // The outcome is kept, including a failed one, so a bridge that never turns on costs the long
  // wait once and not in every test.
  static const bool active = WaitOnDisplay([] { return QAccessible::isActive(); }, kAnswerBoundMs);
  return active;
}

ScreenReaderBus::ScreenReaderBus() : m_process(std::make_unique<QProcess>()) {
  // The client's error output goes straight to the test's own, where a Python traceback can be
  // read, and its standard output carries nothing but answers.
  m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // The client is given this process's id as its argument. A failed start is not checked here: it
  // shows in the next step, when no ready line comes.
  m_process->start(Python(), {QStringLiteral(LV_ATSPI_CLIENT), QString::number(::getpid())});
  const QJsonObject ready = Ask({});
  // Nothing is thrown. The caller has to look at Error() right after construction, because the
  // next Ask clears the text.
  if (!ready.value(QStringLiteral("ready")).toBool()) m_error = "the reader did not start: " + m_error;
}

// Asks the client to quit and closes its input, then gives it 5 seconds before killing it. The
// last wait collects a killed process, so the QProcess is not destroyed while its child runs;
// after a normal exit it returns at once.
ScreenReaderBus::~ScreenReaderBus() {
  if (m_process->state() == QProcess::NotRunning) return;
  m_process->write("{\"cmd\": \"quit\"}\n");
  m_process->closeWriteChannel();
  if (!m_process->waitForFinished(5000)) m_process->kill();
  m_process->waitForFinished(5000);
}

// An empty request only reads the next answer (the client's first line says it is ready).
QJsonObject ScreenReaderBus::Ask(const QJsonObject& request) {
  m_error.clear();
  if (!request.isEmpty()) {
    // Compact JSON holds no raw line breaks, since those inside strings are escaped, so one
    // request is exactly one line for the client.
    m_process->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    m_process->waitForBytesWritten(1000);
  }
  QByteArray line;
  const bool answered = WaitOnDisplay(
      [&] {
        // A waiting line is looked for before the process state, so an answer written just before
        // the client exits is still read. When the process has ended without one, the wait stops
        // with `line` empty, and that tells "ended" from "did not answer" below.
        if (!m_process->canReadLine()) return m_process->state() == QProcess::NotRunning;
        line = m_process->readLine();
        return true;
      },
      kAnswerBoundMs);
  if (!answered || line.isEmpty()) {
    m_error = answered ? "the reader ended" : "the reader did not answer";
    return {{QStringLiteral("error"), QString::fromStdString(m_error)}};
  }
  // A line that is not valid JSON becomes an empty object with no error set, and callers then see
  // the default of each field they read.
  QJsonObject answer = QJsonDocument::fromJson(line).object();
  if (answer.contains(QStringLiteral("error")))
    m_error = answer.value(QStringLiteral("error")).toString().toStdString();
  return answer;
}

std::vector<BusObject> ScreenReaderBus::Walk(const std::string& role, const std::string& name, int depth) {
  // The root is named only when a role is given; a name without a role is not sent. A failed
  // request has no "objects" and gives an empty vector, so Error() must be asked to tell it from
  // an empty tree.
  QJsonObject request{{QStringLiteral("cmd"), QStringLiteral("walk")}, {QStringLiteral("depth"), depth}};
  if (!role.empty())
    request.insert(QStringLiteral("under"), QJsonObject{{QStringLiteral("role"), QString::fromStdString(role)},
                                                        {QStringLiteral("name"), QString::fromStdString(name)}});
  std::vector<BusObject> objects;
  for (const QJsonValue& value : Ask(request).value(QStringLiteral("objects")).toArray()) {
    const QJsonObject o = value.toObject();
    BusObject seen;
    for (const QJsonValue& i : o.value(QStringLiteral("path")).toArray()) seen.path.push_back(i.toInt());
    seen.role = o.value(QStringLiteral("role")).toString().toStdString();
    seen.name = o.value(QStringLiteral("name")).toString().toStdString();
    for (const QJsonValue& s : o.value(QStringLiteral("states")).toArray())
      seen.states.push_back(s.toString().toStdString());
    // Keeps an object whose text is empty apart from one that has no text at all, as `text` is
    // empty for both.
    seen.hasText = o.contains(QStringLiteral("text"));
    seen.text = Text(o.value(QStringLiteral("text")));
    // A missing field becomes -1 here, because 0 is a real caret position.
    seen.caret = o.value(QStringLiteral("caret")).toInt(-1);
    seen.editable = o.value(QStringLiteral("editable")).toBool();
    seen.rows = o.value(QStringLiteral("rows")).toInt(-1);
    seen.columns = o.value(QStringLiteral("columns")).toInt(-1);
    seen.level = o.value(QStringLiteral("level")).toInt(0);
    seen.description = o.value(QStringLiteral("description")).toString().toStdString();
    seen.keys = o.value(QStringLiteral("keys")).toString().toStdString();
    // The box is taken only when all four numbers came; otherwise position and size stay 0.
    if (const QJsonArray box = o.value(QStringLiteral("box")).toArray(); box.size() == 4) {
      seen.x = box[0].toInt();
      seen.y = box[1].toInt();
      seen.width = box[2].toInt();
      seen.height = box[3].toInt();
    }
    objects.push_back(std::move(seen));
  }
  return objects;
}

void ScreenReaderBus::Listen() { Register("listen"); }
void ScreenReaderBus::ListenToKeys() { Register("keys"); }

void ScreenReaderBus::Register(const char* command) {
  Ask({{QStringLiteral("cmd"), QString::fromLatin1(command)}});
  QElapsedTimer clock;
  clock.start();
  // The pause runs in the event loop so that the bridge can hear of the listener meanwhile. The
  // condition itself ends the wait after 1500 ms, and the doubled bound only has to lie beyond
  // that.
  WaitOnDisplay([&] { return clock.elapsed() > kListenerHeardMs; }, kListenerHeardMs * 2);
  // Throws away what was heard during registration, so the caller's first Events starts from its
  // own actions.
  Events();
}

// A failed request also gives an empty vector, so silence and a dead client differ only in
// Error().
std::vector<BusEvent> ScreenReaderBus::Events() {
  std::vector<BusEvent> events;
  for (const QJsonValue& value :
       Ask({{QStringLiteral("cmd"), QStringLiteral("events")}}).value(QStringLiteral("events")).toArray()) {
    const QJsonObject o = value.toObject();
    events.push_back({o.value(QStringLiteral("type")).toString().toStdString(),
                      o.value(QStringLiteral("detail1")).toInt(), o.value(QStringLiteral("detail2")).toInt(),
                      o.value(QStringLiteral("role")).toString().toStdString(),
                      o.value(QStringLiteral("name")).toString().toStdString(), Text(o.value(QStringLiteral("data")))});
  }
  return events;
}

// Polls the client at least once, even with a bound of 0. The bound is checked between polls, so a
// slow answer can carry the call past it.
bool ScreenReaderBus::WaitForEvent(const std::function<bool(const BusEvent&)>& done, std::vector<BusEvent>& heard,
                                   int ms) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    bool found = false;
    for (BusEvent& event : Events()) {
      // `done` sees the event before it is moved away, and is not called again after its first
      // match. The rest of that batch still goes into `heard`, since the client will not report it
      // again.
      found = found || done(event);
      heard.push_back(std::move(event));
    }
    if (found) return true;
    if (clock.elapsed() > ms) return false;
    // A condition that never holds makes this a 50 ms pause that keeps delivering events, which
    // the bridge needs to answer the client.
    WaitOnDisplay([] { return false; }, 50);
  }
}

// False means either that the object refused or that the request failed, as a missing "ok" reads
// as false. Error() tells the two apart, here and in DeleteText and SetCaret.
bool ScreenReaderBus::InsertText(const std::vector<int>& path, int position, const std::u16string& text) {
  return Ask({{QStringLiteral("cmd"), QStringLiteral("insert")},
              {QStringLiteral("path"), PathArray(path)},
              {QStringLiteral("position"), position},
              {QStringLiteral("text"), QString::fromStdU16String(text)}})
      .value(QStringLiteral("ok"))
      .toBool();
}

bool ScreenReaderBus::DeleteText(const std::vector<int>& path, int start, int end) {
  return Ask({{QStringLiteral("cmd"), QStringLiteral("delete")},
              {QStringLiteral("path"), PathArray(path)},
              {QStringLiteral("start"), start},
              {QStringLiteral("end"), end}})
      .value(QStringLiteral("ok"))
      .toBool();
}

bool ScreenReaderBus::SetCaret(const std::vector<int>& path, int offset) {
  return Ask({{QStringLiteral("cmd"), QStringLiteral("caret")},
              {QStringLiteral("path"), PathArray(path)},
              {QStringLiteral("offset"), offset}})
      .value(QStringLiteral("ok"))
      .toBool();
}

// The answer is passed on as it came, so a caller should look for "error" before it reads the
// fields. CharacterBox and Cell work the same way.
QJsonObject ScreenReaderBus::TextAt(const std::vector<int>& path, int offset, const std::string& boundary) {
  return Ask({{QStringLiteral("cmd"), QStringLiteral("textat")},
              {QStringLiteral("path"), PathArray(path)},
              {QStringLiteral("offset"), offset},
              {QStringLiteral("boundary"), QString::fromStdString(boundary)}});
}

QJsonObject ScreenReaderBus::CharacterBox(const std::vector<int>& path, int offset) {
  return Ask({{QStringLiteral("cmd"), QStringLiteral("extents")},
              {QStringLiteral("path"), PathArray(path)},
              {QStringLiteral("offset"), offset}});
}

bool ScreenReaderBus::DoAction(const std::vector<int>& path, const std::string& name, double* seconds) {
  const QJsonObject answer = Ask({{QStringLiteral("cmd"), QStringLiteral("action")},
                                  {QStringLiteral("path"), PathArray(path)},
                                  {QStringLiteral("name"), QString::fromStdString(name)}});
  // The time is filled in even when the action failed, and is -1 when the client reported none.
  if (seconds) *seconds = answer.value(QStringLiteral("seconds")).toDouble(-1);
  return answer.value(QStringLiteral("ok")).toBool();
}

QJsonObject ScreenReaderBus::Cell(const std::vector<int>& path, int row, int column) {
  return Ask({{QStringLiteral("cmd"), QStringLiteral("cell")},
              {QStringLiteral("path"), PathArray(path)},
              {QStringLiteral("row"), row},
              {QStringLiteral("column"), column}});
}

// Indents by two spaces for each path step, so an object at path {0, 2, 1} starts in column 6 and
// the lines read as a tree. Output stops at maxLines without a note that more followed.
std::string DescribeBus(const std::vector<BusObject>& objects, size_t maxLines) {
  std::string out;
  for (size_t i = 0; i < objects.size() && i < maxLines; ++i) {
    const BusObject& o = objects[i];
    out += std::string(o.path.size() * 2, ' ') + o.role + " \"" + o.name + "\"";
    if (o.hasText) out += " = \"" + QString::fromStdU16String(o.text).toStdString() + "\"";
    if (o.editable) out += " (editable)";
    out += " [";
    for (const std::string& s : o.states) out += s + " ";
    out += "]\n";
  }
  return out;
}

// Prints detail1 but not detail2, and leaves out the data when it is empty.
std::string DescribeBus(const std::vector<BusEvent>& events) {
  std::string out;
  for (const BusEvent& e : events)
    out += e.type + " " + std::to_string(e.detail1) + " on " + e.role + " \"" + e.name + "\"" +
           (e.data.empty() ? "" : " \"" + QString::fromStdU16String(e.data).toStdString() + "\"") + "\n";
  return out;
}

// The pointer leads into the caller's vector and lasts only as long as that vector lives
// unchanged, so the result of Walk must be held in a variable first.
const BusObject* FindOnBus(const std::vector<BusObject>& objects, const std::string& role, const std::string& name) {
  for (const BusObject& o : objects)
    if (o.role == role && o.name == name) return &o;
  return nullptr;
}

}  // namespace vcltest
