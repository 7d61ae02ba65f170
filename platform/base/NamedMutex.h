#pragma once
// Named mutexes between the processes of one user: a file in the private temporary folder
// (Folders.h; below XDG_RUNTIME_DIR when that is set) held with flock.
//
// A mutex is taken when it is created, without waiting; the object then tells whether it
// owns the mutex or another holder has it. Another holder is any other NamedMutex object of
// that name, in another process or in this one. The lock ends with Release, the object's
// destruction or the end of the process, also when the process crashes. The file stays in
// place (removing it would let two processes lock different files of the same name).
// The descriptor is closed on exec; a child made by fork without exec shares the lock.

#include <string>
#include <string_view>

namespace platform {

class NamedMutex {
 public:
  enum class State {
    Owned,          // this object holds the mutex
    HeldElsewhere,  // another holder has it
    NotHeld,        // released, or never taken because the file could not be opened
  };

  // Creates the mutex `name` and tries to take it. A leading "Global\" or "Local\"
  // (Windows' namespaces) is ignored; any name is allowed, its file name being escaped.
  explicit NamedMutex(std::string_view name);
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  State state() const { return m_state; }
  bool IsOwned() const { return m_state == State::Owned; }
  bool IsHeldElsewhere() const { return m_state == State::HeldElsewhere; }

  // Tries again to take the mutex, without waiting; true when this object owns it.
  bool TryAcquire();
  // Gives the mutex up; nothing happens when it is not owned.
  void Release();

  // The file that stands for the mutex `name`; empty when there is no private folder.
  static std::string LockFilePath(std::string_view name);

 private:
  std::string m_path;
  int m_fd = -1;
  State m_state = State::NotHeld;
};

}  // namespace platform
