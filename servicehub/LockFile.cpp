/*
 * Marks a file as in use through a small file beside it, whose bytes name the holder and whose
 * modification time shows that the holder still runs. Write creates the mark, the stepped thread
 * renews its time through Touch, and IsLocked judges it by age alone, without reading the name.
 */
#include "servicehub/LockFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "groundwork/FileUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/SafeFiles.h"

namespace {

constexpr std::size_t kMaxLockBytes = 64 * 1024;

int64_t RealTimeNs() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

std::u16string CLockFile::PathFor(const std::u16string& file) {
  const std::u16string name = groundwork::ExtractFileName(file);
  return file.substr(0, file.size() - name.size()) + u"~" + name;
}

bool CLockFile::IsLocked() const {
  const std::string path = groundwork::ToNativePath(m_path);
  const int64_t written = platform::ModificationTimeNs(path);
  if (written < 0) return false;
  // The comparison is strict: an age of exactly 10 s is still live.
  if (RealTimeNs() - written > kStaleNs) {
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

std::u16string CLockFile::ReadUserName() const {
  // O_NONBLOCK keeps a named pipe at this path from stalling the open until a writer appears.
  const int fd = ::open(groundwork::ToNativePath(m_path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return {};
  std::string bytes;
  char buffer[4096];
  while (bytes.size() < kMaxLockBytes) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  // Short reads can leave the count just under the limit, so the last read may overshoot it by up
  // to 4095 bytes.
  if (bytes.size() > kMaxLockBytes) bytes.resize(kMaxLockBytes);
  std::u16string name;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // The casts stop bytes above 0x7F from sign-extending: E9 00 gives 0x00E9, not 0xFFE9.
    const char16_t unit =
        char16_t(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
    if (unit == 0) break;
    name.push_back(unit);
  }
  return name;
}

bool CLockFile::Write(const std::u16string& userName) const {
  const int fd =
      ::open(groundwork::ToNativePath(m_path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  std::string bytes;
  bytes.reserve(userName.size() * 2);
  for (const char16_t unit : userName) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  const bool written = platform::WriteAll(fd, bytes.data(), bytes.size());
  // The close stands first so that it runs even after a failed write.
  return ::close(fd) == 0 && written;
}

bool CLockFile::Touch() const {
  // Without O_CREAT, a lock file that was deleted is not brought back by a refresh.
  const int fd = ::open(groundwork::ToNativePath(m_path).c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  // Held alone for the instant of the update; a holder elsewhere only delays it a step.
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  const bool touched = held && ::futimens(fd, nullptr) == 0;
  ::close(fd);
  return touched;
}

void CReadOnlyUpdate::Start(const std::u16string& path) {
  StartThread([&] {
    m_path = path;
    m_counter = 0;
  });
}

void CReadOnlyUpdate::OnStep() {
  // A file that has gone is not looked for again: the count passes 50 for good.
  if (++m_counter == kStepsPerRefresh && CLockFile(m_path).Touch()) m_counter = 0;
}
