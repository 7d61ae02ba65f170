/*
 * Answers questions about the running program, other processes and the current account from /proc
 * and the password database. The executable's path is read once, and the folder lookups for data
 * and libraries build on it. The process list and the search for open files both walk /proc, with
 * ParsePid picking out the entries that are processes. Processes may end during such a walk, so an
 * entry that can no longer be read is skipped or left with an empty path. Failures come back as
 * empty strings, zero or false.
 */
#include "platform/base/Process.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "platform/base/Ascii.h"

namespace platform {

namespace {

// The target of a symbolic link, however long; empty when it cannot be read.
std::string ReadLink(const std::string& link) {
  // readlink adds no NUL and cuts a long target without an error. A count equal to the buffer's
  // size is therefore taken as cut: 256 bytes in a buffer of 256 lead to another try with 512.
  std::string buffer(256, '\0');
  for (;;) {
    ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      return buffer;
    }
    buffer.resize(buffer.size() * 2);  // possibly cut: try again with more room
  }
}

// A process id from a /proc entry name: decimal digits only, fitting 32 bits.
bool ParsePid(const char* name, DWORD& pid) {
  // Without this check an empty name would pass the loop and come out as process 0.
  if (!*name) return false;
  uint64_t value = 0;
  for (const char* p = name; *p; ++p) {
    if (!IsAsciiDigit(*p)) return false;
    value = value * 10 + uint64_t(*p - '0');
    // Checked after each digit, so the 64-bit value cannot overflow however long the name is:
    // "4294967295" passes, "4294967296" is refused.
    if (value > 0xFFFFFFFFu) return false;
  }
  pid = static_cast<DWORD>(value);
  return true;
}

}  // namespace

namespace {
std::atomic<size_t> executablePathReads{0};
}  // namespace

std::string ExecutablePath() {
  // The initialiser of a local static runs once even when threads arrive together. A failed read
  // is kept as well: the empty path is not tried again.
  static const std::string path = [] {
    ++executablePathReads;
    return ReadLink("/proc/self/exe");
  }();
  return path;
}

size_t ExecutablePathReads() { return executablePathReads.load(); }

std::string ExecutableDir() {
  std::string path = ExecutablePath();
  // The cut keeps the slash: "/opt/app/bin/prog" gives "/opt/app/bin/", so callers append names
  // directly.
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  path.resize(slash + 1);
  return path;
}

namespace {

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string ProgramDataDir() {
  // The program does not move while it runs: the folders are looked at once.
  static const std::string folder = [] {
    const std::string bin = ExecutableDir();
    // The empty test comes first, as the bare name "1033" would otherwise be looked up in the
    // working directory.
    if (bin.empty() || IsFolder(bin + "1033")) return bin;
    const std::string installed = bin + "../share/lumivane/";
    return IsFolder(installed) ? installed : bin;
  }();
  return folder;
}

// Unlike ProgramDataDir, nothing is kept here: the answer depends on `file`, and each call looks
// at the disk again.
std::string ProgramLibraryPath(const std::string& file) {
  const std::string bin = ExecutableDir();
  if (IsFile(bin + file)) return bin + file;
  const std::string installed = bin + "../lib/lumivane/" + file;
  return IsFile(installed) ? installed : bin + file;
}

DWORD CurrentProcessId() { return static_cast<DWORD>(::getpid()); }

std::uint64_t ProcessAgeMs() {
  std::ifstream file("/proc/self/stat");
  const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The name (field 2, in parentheses) may hold blanks and parentheses itself: the fields
  // after it are counted from its last ')', the state being field 3 and the start field 22.
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return 0;
  std::istringstream fields(stat.substr(nameEnd + 1));
  std::string skipped;
  // Skips the nineteen fields 3 to 21, so that the next read yields field 22.
  for (int field = 3; field < 22; ++field) fields >> skipped;
  unsigned long long startTicks = 0;
  const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
  timespec now{};
  if (!(fields >> startTicks) || ticksPerSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &now) != 0) return 0;
  const std::uint64_t nowMs = std::uint64_t(now.tv_sec) * 1000 + std::uint64_t(now.tv_nsec) / 1000000;
  // Ticks since boot become milliseconds: at 100 ticks per second, 12345 ticks are 123450 ms.
  const std::uint64_t startMs = startTicks * 1000 / std::uint64_t(ticksPerSecond);
  // Both values are unsigned, so a start not before `now` must give 0 instead of wrapping round.
  return nowMs > startMs ? nowMs - startMs : 0;
}

bool ProcessIsRunning(DWORD pid) {
  if (pid == 0) return false;
  struct stat facts {};
  return ::stat(("/proc/" + std::to_string(pid)).c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

std::string ProcessExecutablePath(DWORD pid) { return ReadLink("/proc/" + std::to_string(pid) + "/exe"); }

std::vector<ProcessEntry> ListProcesses() {
  std::vector<ProcessEntry> result;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("/proc"), &::closedir);
  if (!dir) return result;
  while (const dirent* entry = ::readdir(dir.get())) {
    // Set only when ParsePid returns true; names such as "self" or "meminfo" leave it unset and
    // are passed over.
    DWORD pid;
    if (ParsePid(entry->d_name, pid)) result.push_back({pid, {}});
  }
  std::sort(result.begin(), result.end(), [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; });
  // A process that ended after the listing keeps its entry, with an empty path.
  for (ProcessEntry& e : result) e.executablePath = ProcessExecutablePath(e.pid);
  return result;
}

namespace {

// Whether one of the process's descriptors names the file of `target`.
bool ProcessHoldsFile(DWORD pid, const struct stat& target) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd/";
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(fds.c_str()), &::closedir);
  if (!dir) return false;  // another user's process, or one that has just ended
  while (const dirent* entry = ::readdir(dir.get())) {
    if (entry->d_name[0] == '.') continue;
    struct stat facts {};
    // stat follows the descriptor's link to the open file itself, so a file renamed since it was
    // opened still matches. A descriptor closed meanwhile is skipped.
    if (::stat((fds + entry->d_name).c_str(), &facts) != 0) continue;
    // Inode numbers are unique only within one file system, hence the device too.
    if (facts.st_dev == target.st_dev && facts.st_ino == target.st_ino) return true;
  }
  return false;
}

}  // namespace

bool FileIsOpenInAnotherProcess(const std::string& path) {
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0 || !S_ISREG(target.st_mode)) return false;
  // This process's own descriptors must not count as another's.
  const DWORD self = CurrentProcessId();
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("/proc"), &::closedir);
  if (!dir) return false;
  while (const dirent* entry = ::readdir(dir.get())) {
    DWORD pid;
    if (ParsePid(entry->d_name, pid) && pid != self && ProcessHoldsFile(pid, target)) return true;
  }
  return false;
}

namespace {

// One field of the password database entry of the effective user id.
std::string PasswdField(char* passwd::*field) {
  long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::size_t size = hint > 0 ? static_cast<std::size_t>(hint) : 1024;
  for (;;) {
    std::string buffer(size, '\0');
    passwd entry;
    passwd* found = nullptr;
    int rc = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
    // The buffer doubles while it is too small, from 1024 up to 1 MiB; if that is still too small,
    // the result is empty.
    if (rc == ERANGE && size < (1u << 20)) {
      size *= 2;
      continue;
    }
    if (rc != 0 || !found || !(found->*field)) return {};
    // The field points into `buffer`, so it is copied into the returned string before the buffer
    // goes.
    return found->*field;
  }
}

}  // namespace

std::string CurrentUserName() { return PasswdField(&passwd::pw_name); }

std::string CurrentUserHome() {
  // The loop below strips final slashes but leaves one character standing, so a home of "/" stays
  // "/".
  std::string home = PasswdField(&passwd::pw_dir);
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  return home;
}

}  // namespace platform
