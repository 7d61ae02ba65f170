/*
 * Stands in for the registry, the session, the project user interface and the event listener, so
 * that a test can script answers and read back what was asked. Services go into the broker through
 * a scope object that registers on construction and unregisters on destruction. Reference counts
 * are plain numbers here: reaching zero deletes nothing, so each double lives as long as its own
 * scope and has to outlast its registration. Answers and records are public members that tests set
 * and read directly.
 */
#pragma once
// Test doubles of the services that the project service finds through the broker, and of
// the user interface it asks. Each records what it was asked and answers from a script.

#include <atomic>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/project/ProjectDocument.h"
#include "servicehub/IProjectService.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"

namespace lvtest {

// A service object on the stack or in a fixture: counted like CServiceObject, never
// deleting itself.
template <class T>
class CCountedService : public T {
 public:
  using T::T;
  int AddRef() override { return ++m_count; }
  int Release() override { return --m_count; }
  // Starts at zero, like the count of a new CServiceObject. It may be read after the last release,
  // because the object is still there.
  int m_count = 0;
};

// Settings held in memory, keyed "key|item"; updates counted.
class CMemoryRegistry : public IRegistryService {
 public:
  bool IsAvailable() override { return true; }
  int AddRef() override { return ++m_count; }
  int Release() override { return --m_count; }
  bool OpenSettings(const char16_t*) override { return true; }
  void BeginUpdate() override { ++m_depth; }
  void EndUpdate() override { --m_depth; }
  // The pointer leads into m_result, which the next call overwrites, so a caller that needs two
  // values must copy the first. The fallback is used for a missing item only: a stored empty text
  // comes back empty. The fallback itself must not be null, as a string is built from it.
  const char16_t* GetString(const char16_t* key, const char16_t* item, const char16_t* fallback) override {
    const auto it = m_items.find(Key(key, item));
    m_result = it == m_items.end() ? std::u16string(fallback) : it->second;
    return m_result.c_str();
  }
  bool SetString(const char16_t* key, const char16_t* item, const char16_t* value) override {
    m_items[Key(key, item)] = value;
    ++m_writes;
    return true;
  }
  double GetNumeric(const char16_t*, const char16_t*, double fallback) override { return fallback; }
  bool SetNumeric(const char16_t*, const char16_t*, double) override { return true; }
  // Unlike GetString, an empty text counts as missing here and gives the fallback. Otherwise only
  // "1" is true: a stored "0" and a stored "true" both read as false.
  bool GetBool(const char16_t* key, const char16_t* item, bool fallback) override {
    const auto it = m_items.find(Key(key, item));
    return it == m_items.end() || it->second.empty() ? fallback : it->second == u"1";
  }
  // Goes through SetString, so a flag is stored as text and also counts as a write.
  bool SetBool(const char16_t* key, const char16_t* item, bool value) override {
    return SetString(key, item, value ? u"1" : u"0");
  }
  const char16_t* GetKeyNames(const char16_t*) override { return u""; }
  const char16_t* GetItemNames(const char16_t*) override { return u""; }
  bool KeyExists(const char16_t*) override { return false; }
  bool RenameKey(const char16_t*, const char16_t*) override { return false; }
  bool DeleteKey(const char16_t*) override { return false; }
  bool MoveKey(const char16_t*, const char16_t*) override { return false; }
  bool ItemExists(const char16_t* key, const char16_t* item) override { return m_items.count(Key(key, item)) != 0; }
  bool RenameItem(const char16_t*, const char16_t*, const char16_t*) override { return false; }
  bool DeleteItem(const char16_t* key, const char16_t* item) override { return m_items.erase(Key(key, item)) != 0; }
  bool MoveItem(const char16_t*, const char16_t*, const char16_t*) override { return false; }

  // The key path and item are joined into one map key: \User and Name give \User|Name.
  static std::u16string Key(const char16_t* key, const char16_t* item) { return std::u16string(key) + u"|" + item; }
  // Leaves m_writes alone, so settings prepared by a test are not mistaken for writes by the code
  // under test.
  void Set(const char16_t* key, const char16_t* item, const char16_t* value) { m_items[Key(key, item)] = value; }
  std::u16string Get(const char16_t* key, const char16_t* item) const {
    const auto it = m_items.find(Key(key, item));
    return it == m_items.end() ? u"" : it->second;
  }

  std::map<std::u16string, std::u16string> m_items;
  std::u16string m_result;
  int m_count = 0;
  // Back at zero when every BeginUpdate has had its EndUpdate.
  int m_depth = 0;
  int m_writes = 0;
};

// The session: the user's name from the double's own text.
class CFixedSession : public ISessionService {
 public:
  bool IsAvailable() override { return true; }
  int AddRef() override { return ++m_count; }
  int Release() override { return --m_count; }
  const char16_t* GetName() override { return m_name.c_str(); }
  const char16_t* GetProject() override { return u"Untitled"; }
  std::u16string m_name = u"Ann";
  int m_count = 0;
};

// Records each question as a line and answers from its script.
class CScriptedUI : public IProjectUIHandler {
 public:
  // Logs the proposed path before replacing it. Each call uses up one scripted name; with none
  // left it returns false and leaves the path as it was, like a cancelled dialog.
  bool GetSaveFileName(std::u16string& path) override {
    calls.push_back(u"save " + path);
    if (saveNames.empty()) return false;
    path = saveNames.front();
    saveNames.pop_front();
    return true;
  }
  void ShowErrorMessage(const char16_t* message) override { calls.push_back(u"error " + std::u16string(message)); }
  bool ConfirmFileInUse(const char16_t* file, const char16_t* user, const char16_t* detail1, const char16_t*) override {
    // Null texts are logged as empty, and a null detail adds nothing, not even its space. The
    // second detail is not recorded.
    calls.push_back(u"in use " + std::u16string(file ? file : u"") + u" by " + std::u16string(user ? user : u"") +
                    (detail1 ? u" " + std::u16string(detail1) : u""));
    return confirmInUse;
  }
  bool AskUserName(std::u16string& name) override {
    calls.push_back(u"ask name");
    // The name is overwritten even when the answer is false, which is the case for an empty
    // askedName.
    name = askedName;
    return !askedName.empty();
  }
  void ShowFileFormatError(int, const char16_t*) override { calls.push_back(u"format error"); }
  void QuerySaveChanges(const char16_t* name, bool fromWeb, bool* answer) override {
    calls.push_back(u"query close " + std::u16string(name) + (fromWeb ? u" web" : u""));
    *answer = allowClose;
  }
  void RequestAutoSave(bool) override { ++autoSaveRequests; }
  bool ConfirmReplaceData(const char16_t* name) override {
    calls.push_back(u"replace " + std::u16string(name));
    return confirmReplace;
  }
  void ShowImportSummary(CImportLVDSummary* summary, const char16_t*) override {
    if (summary) calls.push_back(u"import summary");
  }

  std::vector<std::u16string> calls;
  std::deque<std::u16string> saveNames;
  bool confirmInUse = true;
  std::u16string askedName;
  bool allowClose = true;
  bool confirmReplace = true;
  // Counted apart from the calls list and atomic, so a request from another thread can be counted
  // while the test reads it. The list has no such protection.
  std::atomic<int> autoSaveRequests{0};
};

class CEventLog : public IProjectEvents {
 public:
  // The name is put before every line, so logs of several listeners can be told apart.
  explicit CEventLog(std::u16string name = u"") : m_name(std::move(name)) {}
  bool SupportsService(const GUID&, int) override { return false; }
  void OnProjectOpened(CProjectDocument* project, const char16_t* path) override {
    events.push_back(m_name + u"opened " + std::u16string(path));
    opened = project;
  }
  void OnProjectEvent(CProjectDocument*) override { events.push_back(m_name + u"event"); }
  void OnProjectClosed(CProjectDocument* project) override {
    events.push_back(m_name + (project ? u"closed" : u"closed none"));
  }

  std::vector<std::u16string> events;
  // Keeps its value after the project closes; from then on it is good for comparing, not for use.
  CProjectDocument* opened = nullptr;
  std::u16string m_name;
};

// Registers the doubles (and the service under test) with the broker for one test.
class CRegistered {
 public:
  // The guid must be free. The broker refuses a second service under a taken guid, the result is
  // not looked at here, and the destructor unregisters whatever stands under the guid.
  CRegistered(const GUID& guid, IBaseService* service) : m_guid(guid) {
    GetServiceBroker()->RegisterService(guid, service);
  }
  ~CRegistered() { GetServiceBroker()->UnregisterService(m_guid); }
  // A copy would unregister the same guid a second time when it is destroyed.
  CRegistered(const CRegistered&) = delete;
  CRegistered& operator=(const CRegistered&) = delete;

 private:
  GUID m_guid;
};

}  // namespace lvtest
