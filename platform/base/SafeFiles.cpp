#include "platform/base/SafeFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include "platform/base/Ascii.h"

namespace platform {

FileFacts InspectFile(const std::string& path) {
  FileFacts facts;
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return facts;
  facts.exists = true;
  facts.regular = S_ISREG(st.st_mode);
  facts.executable = (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  if (resolved) facts.resolvedPath = resolved.get();
  return facts;
}

bool EnsurePrivateFolder(const std::string& path) {
  if (path.empty()) return false;
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

bool RemoveFilesInFolder(const std::string& path) {
  const int dirFd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dirFd < 0) return false;
  DIR* dir = ::fdopendir(dirFd);
  if (!dir) {
    ::close(dirFd);
    return false;
  }
  bool ok = true;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) continue;
    if (::unlinkat(dirFd, name.c_str(), 0) != 0 && errno != ENOENT) ok = false;
  }
  ::closedir(dir);
  return ok;
}

bool WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

int64_t ModificationTimeNs(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// ---- Reading a whole file -------------------------------------------------------------

namespace {

constexpr std::size_t kReadBlock = 64 * 1024;

// Reads from the descriptor to its end. The buffer grows a block at a time, so that a file
// larger than the cap never takes more than the cap and one block.
template <class Buffer>
FileRead ReadToEnd(int fd, std::size_t maxBytes, Buffer& bytes) {
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    const auto claimed = static_cast<std::size_t>(st.st_size);
    if (S_ISREG(st.st_mode) && claimed > maxBytes) return FileRead::kTooLarge;  // not worth reading
    bytes.reserve(claimed + 1);  // otherwise a hint only: the reads decide
  }
  std::size_t size = 0;
  for (;;) {
    std::size_t room = std::min(kReadBlock, maxBytes - std::min(maxBytes, size)) + 1;
    // Within the room reserved for the claimed size the reads stay there: the one that
    // finds the end then needs no larger buffer (and no copy of what was read).
    if (bytes.capacity() > size) room = std::min(room, bytes.capacity() - size);
    bytes.resize(size + room);
    const ssize_t n = ::read(fd, bytes.data() + size, room);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FileRead::kUnreadable;
    if (n == 0) break;
    size += static_cast<std::size_t>(n);
    if (size > maxBytes) return FileRead::kTooLarge;
  }
  bytes.resize(size);
  return FileRead::kRead;
}

template <class Buffer>
FileRead ReadCapped(const std::string& path, std::size_t maxBytes, Buffer& bytes) {
  bytes.clear();
  if (path.empty()) return FileRead::kMissing;
  // Opened without waiting, and read only when it is a regular file: a named pipe would
  // block for ever, a device such as /dev/zero never ends.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::kMissing : FileRead::kUnreadable;
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  const FileRead result = regular ? ReadToEnd(fd, maxBytes, bytes) : FileRead::kUnreadable;
  ::close(fd);
  if (result != FileRead::kRead) Buffer().swap(bytes);
  return result;
}

}  // namespace

FileRead ReadFileCapped(const std::string& path, std::size_t maxBytes, std::string& bytes) {
  return ReadCapped(path, maxBytes, bytes);
}

FileRead ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes) {
  bytes.clear();
  if (path.empty()) return FileRead::kMissing;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::kMissing : FileRead::kUnreadable;
  struct stat st {};
  FileRead result = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? FileRead::kRead : FileRead::kUnreadable;
  bytes.resize(result == FileRead::kRead ? maxBytes : 0);
  std::size_t size = 0;
  while (size < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + size, bytes.size() - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) result = FileRead::kUnreadable;
    if (n <= 0) break;
    size += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(result == FileRead::kRead ? size : 0);
  return result;
}

FileRead ReadFileCapped(const std::string& path, std::size_t maxBytes, std::vector<char>& bytes) {
  return ReadCapped(path, maxBytes, bytes);
}

FileRead ReadFileCapped(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& bytes) {
  return ReadCapped(path, maxBytes, bytes);
}

// ---- Replacing a file safely ----------------------------------------------------------

namespace {

constexpr int kMaxLinkHops = 40;
constexpr int kNameAttempts = 16;
// The target's name as far as it goes into a temporary's name, which must stay within
// the 255 bytes of a file name.
constexpr std::size_t kMaxStemBytes = 200;
constexpr std::size_t kCopyChunk = 256 * 1024;
// The random part of a new file's name: eight lower-case hexadecimal digits, the only
// shape a sweep takes for a writer's.
constexpr std::size_t kSuffixDigits = 8;

TemporaryFilePolicy& Policy() {
  static TemporaryFilePolicy policy;
  return policy;
}

// The file that the path finally names, links followed one by one (so that a link whose
// target does not exist yet leads to where the new file goes); 0 or errno.
int ResolveTarget(const std::string& path, std::string& resolved) {
  std::string current = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0) {
      if (errno != ENOENT) return errno;
      resolved = current;
      return 0;
    }
    if (!S_ISLNK(st.st_mode)) {
      resolved = current;
      return 0;
    }
    std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
    const ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size());
    if (length < 0) return errno;
    if (static_cast<std::size_t>(length) >= buffer.size()) return ENAMETOOLONG;  // grew meanwhile
    const std::string link(buffer.data(), static_cast<std::size_t>(length));
    if (link.empty()) return ENOENT;
    const std::size_t slash = current.find_last_of('/');
    current = link.front() == '/' || slash == std::string::npos ? link : current.substr(0, slash + 1) + link;
  }
  return ELOOP;
}

// The process's umask, read without changing it (umask() would, for every thread).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
  }
  return 022;
}

std::string RandomSuffix() {
  if (Policy().nameSuffix) return Policy().nameSuffix();
  std::random_device random;
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
  return suffix;
}

// ".<name>.", the name cut at a character boundary where it is long: how every new file
// for the target begins.
std::string TemporaryStem(std::string_view name) {
  std::size_t cut = std::min(name.size(), kMaxStemBytes);
  while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return "." + std::string(name.substr(0, cut)) + ".";
}

// ".<name>.<random>~".
std::string TemporaryName(const std::string& name) { return TemporaryStem(name) + RandomSuffix() + "~"; }

// Whether `entry` is one of the new files that writers for the target `name` make: the
// stem of TemporaryName, then the eight lower-case hexadecimal digits RandomSuffix draws,
// then "~". Any other name (upper case, fewer or more digits) is someone else's.
bool IsPartialFileOf(std::string_view entry, std::string_view name) {
  const std::string stem = TemporaryStem(name);
  if (entry.size() != stem.size() + kSuffixDigits + 1 || entry.substr(0, stem.size()) != stem || entry.back() != '~')
    return false;
  const std::string_view digits = entry.substr(stem.size(), kSuffixDigits);
  return std::all_of(digits.begin(), digits.end(), [](char c) { return IsAsciiHexDigit(c) && !IsAsciiUpper(c); });
}

// A writer holds an exclusive lock on its new file for as long as the file may still get
// the target's name; the kernel drops it when the writer's process ends, however it ends.
bool HoldForWriter(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Removes the entries of the folder that are new files of writers for `name` which no
// process holds any more. Only regular files of the effective user are removed, and only
// the very file that was found free.
std::size_t RemoveAbandoned(int dirFd, const std::string& name) {
  const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return 0;
  DIR* dir = ::fdopendir(listFd);
  if (!dir) {
    ::close(listFd);
    return 0;
  }
  std::vector<std::string> candidates;
  while (const dirent* entry = ::readdir(dir))
    if (IsPartialFileOf(entry->d_name, name)) candidates.emplace_back(entry->d_name);
  ::closedir(dir);
  std::size_t removed = 0;
  for (const std::string& candidate : candidates) {
    const int fd = ::openat(dirFd, candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {
    }, named{};
    // Free now means free for good: the lock is taken before the file gets a name (or,
    // for a named one, the writer finds its file gone and draws another name).
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() && HoldForWriter(fd) &&
        ::fstatat(dirFd, candidate.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == held.st_ino &&
        named.st_dev == held.st_dev && ::unlinkat(dirFd, candidate.c_str(), 0) == 0)
      ++removed;
    ::close(fd);
  }
  return removed;
}

}  // namespace

std::size_t RemoveAbandonedPartialFiles(const std::string& path) {
  std::string resolved;
  if (path.empty() || ResolveTarget(path, resolved) != 0) return 0;
  const std::size_t slash = resolved.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : resolved.substr(0, slash);
  const std::string name = slash == std::string::npos ? resolved : resolved.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return 0;
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return 0;
  const std::size_t removed = RemoveAbandoned(dirFd, name);
  ::close(dirFd);
  return removed;
}

AtomicFileWriter::AtomicFileWriter(const std::string& path, FileKind kind) {
  if (path.empty()) {
    m_error = ENOENT;
    return;
  }
  std::string resolved = path;
  if (kind != FileKind::kPrivateNoLink) m_error = ResolveTarget(path, resolved);
  if (m_error != 0) return;
  const std::size_t slash = resolved.find_last_of('/');
  m_folder = slash == std::string::npos ? "." : slash == 0 ? "/" : resolved.substr(0, slash);
  m_name = slash == std::string::npos ? resolved : resolved.substr(slash + 1);
  if (m_name.empty() || m_name == "." || m_name == "..") {
    m_error = EISDIR;
    return;
  }
  m_dirFd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (m_dirFd < 0) {
    m_error = errno;
    return;
  }

  struct stat st {};
  const int found = ::fstatat(m_dirFd, m_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
  // A link at the program's own place goes as the new file takes its name.
  const bool linkReplaced = found == 0 && S_ISLNK(st.st_mode) && kind == FileKind::kPrivateNoLink;
  if (found == 0 && !linkReplaced) {
    if (!S_ISREG(st.st_mode)) {
      m_error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
      return;
    }
    // No write bit at all marks a read-only file, which even the superuser does not replace.
    if ((st.st_mode & 0222) == 0 || ::faccessat(m_dirFd, m_name.c_str(), W_OK, AT_EACCESS) != 0) {
      m_error = EACCES;
      return;
    }
    m_targetExists = true;
    m_owner = st.st_uid;
    m_group = st.st_gid;
    m_mode = kind != FileKind::kDocument ? 0600 : st.st_mode & 0777;
  } else if (found != 0 && found != ENOENT) {
    m_error = found;
    return;
  } else {
    m_mode = kind != FileKind::kDocument ? 0600 : 0666 & ~CurrentUmask();
  }
  m_private = kind != FileKind::kDocument;
  m_target = resolved;
  // What a killed writer for this target left goes before anything new is made.
  RemoveAbandoned(m_dirFd, m_name);

  if (Policy().unnamedFirst) {
    m_fd = ::openat(m_dirFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_fd >= 0) {
      HoldForWriter(m_fd);
      return;
    }
    // Only a file system (or kernel) without unnamed files goes on to a named one.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      m_error = errno;
      return;
    }
  }
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = TemporaryName(m_name);
    m_fd = ::openat(m_dirFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0) {
      if (errno != EEXIST) break;
      continue;
    }
    struct stat st {};
    // Another writer's sweep may have taken the file between its creation and the lock.
    if (!HoldForWriter(m_fd) || ::fstat(m_fd, &st) != 0 || st.st_nlink > 0) {
      m_tempName = name;
      return;
    }
    ::close(m_fd);
    m_fd = -1;
    errno = EEXIST;
  }
  m_error = errno;
}

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

bool AtomicFileWriter::Write(const void* bytes, std::size_t size) {
  if (!IsOpen()) return false;
  if (size > 0 && !WriteAll(m_fd, static_cast<const char*>(bytes), size)) Fail(errno);
  return IsOpen();
}

bool AtomicFileWriter::WriteFrom(int source) {
  if (!IsOpen()) return false;
  std::vector<char> buffer(kCopyChunk);
  for (;;) {
    const ssize_t n = ::read(source, buffer.data(), buffer.size());
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
      return false;
    }
    if (!Write(buffer.data(), static_cast<std::size_t>(n))) return false;
  }
}

std::string AtomicFileWriter::ReopenPath() const {
  return IsOpen() ? "/proc/self/fd/" + std::to_string(m_fd) : std::string();
}

void AtomicFileWriter::Fail(int error) {
  if (m_error == 0) m_error = error != 0 ? error : EIO;
}

bool AtomicFileWriter::Prepare() {
  // The owner first: a change of owner may clear mode bits, which fchmod then sets.
  if (m_targetExists && !m_private && (m_owner != ::geteuid() || m_group != ::getegid()) &&
      ::fchown(m_fd, m_owner, m_group) != 0)
    (void)::fchown(m_fd, static_cast<uid_t>(-1), m_group);
  if (::fchmod(m_fd, m_mode) != 0 || ::fsync(m_fd) != 0) {
    Fail(errno);
    return false;
  }
  return true;
}

// Gives the unnamed file a name in the folder (linkat through /proc, or through the empty
// path where /proc is missing, which needs the right to do so).
bool AtomicFileWriter::LinkAs(const std::string& name) {
  if (::linkat(AT_FDCWD, ReopenPath().c_str(), m_dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT || ::access("/proc/self/fd", F_OK) == 0) return false;
  return ::linkat(m_fd, "", m_dirFd, name.c_str(), AT_EMPTY_PATH) == 0;
}

void AtomicFileWriter::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (m_dirFd >= 0) ::close(m_dirFd);
  m_dirFd = -1;
}

bool AtomicFileWriter::Commit() {
  if (!IsOpen() || !Prepare()) {
    Abandon();
    return false;
  }
  if (m_tempName.empty()) {
    for (int attempt = 0; attempt < kNameAttempts && m_tempName.empty(); ++attempt) {
      const std::string name = TemporaryName(m_name);
      if (LinkAs(name)) {
        m_tempName = name;
      } else if (errno != EEXIST) {
        break;
      }
    }
    if (m_tempName.empty()) {
      Fail(errno);
      Abandon();
      return false;
    }
  }
  // The lock stays on through a second descriptor until the file has the target's name,
  // so that no sweep takes it between the close (which reports late write errors) and the
  // rename.
  const int hold = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
  const int closed = ::close(m_fd);
  m_fd = -1;
  const bool renamed = closed == 0 && ::renameat(m_dirFd, m_tempName.c_str(), m_dirFd, m_name.c_str()) == 0;
  const int error = errno;
  if (hold >= 0) ::close(hold);
  if (!renamed) {
    Fail(error);
    Abandon();
    return false;
  }
  m_tempName.clear();
  m_folderSynced = ::fsync(m_dirFd) == 0 || errno == EINVAL;
  Close();
  return true;
}

bool AtomicFileWriter::CommitIfAbsent() {
  if (!IsOpen() || !Prepare()) {
    Abandon();
    return false;
  }
  bool placed = false;
  if (m_tempName.empty()) {
    placed = LinkAs(m_name);
  } else if (::renameat2(m_dirFd, m_tempName.c_str(), m_dirFd, m_name.c_str(), RENAME_NOREPLACE) == 0) {
    placed = true;
    m_tempName.clear();
  } else if (errno == EINVAL) {
    // A file system without that kind of rename: a second name, which fails where one
    // exists; the temporary name is removed either way.
    placed = ::linkat(m_dirFd, m_tempName.c_str(), m_dirFd, m_name.c_str(), 0) == 0;
  }
  if (!placed) {
    Fail(errno);
    Abandon();
    return false;
  }
  if (!m_tempName.empty()) ::unlinkat(m_dirFd, m_tempName.c_str(), 0);
  m_tempName.clear();
  const int closed = ::close(m_fd);
  m_fd = -1;
  m_folderSynced = (::fsync(m_dirFd) == 0 || errno == EINVAL) && closed == 0;
  Close();
  return true;
}

void AtomicFileWriter::Abandon() {
  if (m_fd >= 0 && m_error == 0) m_error = ECANCELED;
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (!m_tempName.empty() && m_dirFd >= 0) ::unlinkat(m_dirFd, m_tempName.c_str(), 0);
  m_tempName.clear();
  Close();
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, FileKind kind) {
  int error = 0;
  {
    AtomicFileWriter writer(path, kind);
    if (writer.Write(bytes) && writer.Commit()) return true;
    error = writer.Error() != 0 ? writer.Error() : EIO;
  }
  // The writer's clean-up may have set errno again: the caller gets the failure's own.
  errno = error;
  return false;
}

bool CopyFileAtomically(const std::string& source, const std::string& target, FileKind kind, bool sourceAttributes) {
  // Not blocking: a pipe at the source would wait for a writer before it is refused.
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (in < 0) return false;
  struct stat st {};
  bool copied = false;
  int error = EINVAL;
  if (::fstat(in, &st) == 0 && S_ISREG(st.st_mode)) {
    AtomicFileWriter copy(target, kind);
    if (sourceAttributes) copy.SetMode(st.st_mode);
    copied = copy.WriteFrom(in);
    if (copied && sourceAttributes) {
      const timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
      if (::futimens(copy.Descriptor(), times) != 0) copy.Fail(errno);
    }
    copied = copied && copy.Commit();
    error = copy.Error();
  }
  ::close(in);
  if (!copied) errno = error != 0 ? error : EIO;
  return copied;
}

TemporaryFilePolicy SetTemporaryFilePolicyForTesting(TemporaryFilePolicy policy) {
  std::swap(Policy(), policy);
  return policy;
}

}  // namespace platform
