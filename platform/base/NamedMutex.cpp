#include "platform/base/NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/Ascii.h"
#include "platform/base/Folders.h"

namespace platform {

std::string NamedMutex::LockFilePath(std::string_view name) {
  for (std::string_view prefix : {"Global\\", "Local\\"})
    if (name.substr(0, prefix.size()) == prefix) {
      name.remove_prefix(prefix.size());
      break;
    }
  const std::string folder = PrivateTempFolder();
  if (folder.empty()) return {};
  // Letters, digits, '-' and '_' stand for themselves, every other byte for %XX: distinct
  // names give distinct file names, and none can leave the folder.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string file = folder;
  for (unsigned char c : name) {
    if (IsAsciiAlnum(c) || c == '-' || c == '_') {
      file += static_cast<char>(c);
    } else {
      file += '%';
      file += kHex[c >> 4];
      file += kHex[c & 0xF];
    }
  }
  return file + ".mutex";
}

NamedMutex::NamedMutex(std::string_view name) : m_path(LockFilePath(name)) { TryAcquire(); }

NamedMutex::~NamedMutex() { Release(); }

bool NamedMutex::TryAcquire() {
  if (m_state == State::Owned) return true;
  if (m_path.empty()) return false;
  if (m_fd < 0) {
    m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0) {
      m_state = State::NotHeld;
      return false;
    }
  }
  int rc;
  do rc = ::flock(m_fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    m_state = State::Owned;
    return true;
  }
  m_state = errno == EWOULDBLOCK ? State::HeldElsewhere : State::NotHeld;
  return false;
}

void NamedMutex::Release() {
  if (m_fd >= 0) {
    ::close(m_fd);  // ends the lock of this open file
    m_fd = -1;
  }
  if (m_state == State::Owned) m_state = State::NotHeld;
}

}  // namespace platform
