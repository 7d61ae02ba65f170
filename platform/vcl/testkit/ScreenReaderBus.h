#pragma once
// A screen reader on the desktop's accessibility bus, for tests: a pyatspi client
// (atspi_client.py) started beside the test reads this process as a reader does, through
// what Qt's bridge exports (names, roles, states, the Text, EditableText and Table
// interfaces) and hears the focus and text events a listener receives. The tests run under
// scripts/on_bus.sh (a private session bus, the accessibility bus it starts, a virtual X
// display; ctest's ".bus" entries) and skip themselves elsewhere. The bridge answers the
// client from this thread's event loop, so every wait here delivers events meanwhile.

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcltest {

// Whether the tests run with the accessibility bus and a client on it is possible: Qt's
// bridge is on (the xcb platform, QT_LINUX_ACCESSIBILITY_ALWAYS_ON) and pyatspi is there.
bool OnAccessibilityBus();

#define LV_SKIP_OFF_ACCESSIBILITY_BUS() \
  if (!::vcltest::OnAccessibilityBus()) GTEST_SKIP() << "needs the accessibility bus (ctest's .bus entry)"

// One object as the reader found it.
struct BusObject {
  std::vector<int> path;  // child indexes from the application
  std::string role, name, description;
  std::string keys;  // the key binding of its first action ("Ctrl+O")
  std::vector<std::string> states;
  bool hasText = false, editable = false;
  std::u16string text;
  int caret = -1;
  int rows = -1, columns = -1;              // the Table interface; -1 without one
  int level = 0;                            // a heading's level (its "level" attribute)
  int x = 0, y = 0, width = 0, height = 0;  // its box on the screen (Component), pixels
  bool Has(const std::string& state) const;
};

// One event a listener received.
struct BusEvent {
  std::string type;  // "focus:", "object:state-changed:focused", "object:text-changed:insert", ...
  int detail1 = 0, detail2 = 0;
  std::string role, name;
  std::u16string data;  // the text inserted or removed
};

class ScreenReaderBus {
 public:
  ScreenReaderBus();
  ~ScreenReaderBus();
  ScreenReaderBus(const ScreenReaderBus&) = delete;
  ScreenReaderBus& operator=(const ScreenReaderBus&) = delete;

  // The client's answer to one command (atspi_client.py); {"error": ...} when it failed or
  // did not answer within the bound.
  QJsonObject Ask(const QJsonObject& request);

  // Every object below the first of that role and name (the application when `role` is
  // empty), as the reader reads it.
  std::vector<BusObject> Walk(const std::string& role = {}, const std::string& name = {}, int depth = 40);
  // Registers for the focus, text-changed, caret-moved, expanded, checked and name-changed
  // events, and waits until the bridge has heard of the listener.
  void Listen();
  // Listens to the keys as a screen reader does, synchronously (the registry waits for the
  // listener's answer to each key), the listener reading back where the focus is while it
  // answers; the keys come as "key:press" and "key:release" events named by the key.
  void ListenToKeys();
  // The events received since the last call.
  std::vector<BusEvent> Events();
  // Collects events until one matches `done` (true), or the bound passes (false); all
  // collected go into `heard`.
  bool WaitForEvent(const std::function<bool(const BusEvent&)>& done, std::vector<BusEvent>& heard, int ms = 15000);

  // Text and actions of the object at `path`.
  bool InsertText(const std::vector<int>& path, int position, const std::u16string& text);
  bool DeleteText(const std::vector<int>& path, int start, int end);
  bool SetCaret(const std::vector<int>& path, int offset);
  // The text at `offset` of the boundary's kind ("char", "word" or "line"), as a reader asks
  // for the character, word or line at the caret: {"text", "start", "end"}, with the run of
  // attributes there ("runStart", "runEnd").
  QJsonObject TextAt(const std::vector<int>& path, int offset, const std::string& boundary);
  // The box of the character at `offset` on the screen, as a magnifier asks for it:
  // {"x", "y", "width", "height"}.
  QJsonObject CharacterBox(const std::vector<int>& path, int offset);
  // Does the action of that name; `seconds` is how long the call took the client.
  bool DoAction(const std::vector<int>& path, const std::string& name, double* seconds = nullptr);
  // A table's cell: its text and its column's header name.
  QJsonObject Cell(const std::vector<int>& path, int row, int column);

  // What went wrong last (empty when the client answered).
  const std::string& Error() const { return m_error; }

 private:
  // Registers the client's listeners of that command and waits until the bridge has heard
  // of them.
  void Register(const char* command);
  std::unique_ptr<QProcess> m_process;
  std::string m_error;
};

// The objects as lines ("role "name" = text [states]"), for failure messages.
std::string DescribeBus(const std::vector<BusObject>& objects, size_t maxLines = 300);
std::string DescribeBus(const std::vector<BusEvent>& events);
// The first object of that role and name, or null.
const BusObject* FindOnBus(const std::vector<BusObject>& objects, const std::string& role, const std::string& name);

}  // namespace vcltest
