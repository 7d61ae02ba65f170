#include "platform/base/Folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/base/Process.h"
#include "platform/base/SafeFiles.h"

namespace platform {

namespace {

// The value of an environment variable that names an absolute path, without final '/'
// (the root stays "/"); empty when unset, empty or relative.
std::string AbsoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return {};
  std::string path = value;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string HomeFolder() {
  std::string home = AbsoluteFromEnv("HOME");
  return home.empty() ? CurrentUserHome() : home;
}

std::string Join(const std::string& folder, const char* name) {
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Creates `path` and the missing folders above it, each with mode 0700. True when it is a
// folder afterwards.
bool CreateFolders(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  for (std::size_t pos = path.find('/', 1);; pos = path.find('/', pos + 1)) {
    const std::string part = path.substr(0, pos);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (pos == std::string::npos) break;
  }
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string WithoutFinalSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The value of a "user-dirs.dirs" line after its '=': quotes dropped, a backslash taking
// the next character as it is.
std::string UnquotedValue(std::string_view value) {
  if (!value.empty() && value.front() == '"') value.remove_prefix(1);
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '"') break;
    if (value[i] == '\\' && i + 1 < value.size()) ++i;
    text += value[i];
  }
  return text;
}

// The folder that one value names, or empty.
std::string FolderOfValue(const std::string& value, const std::string& home) {
  constexpr std::string_view kHome = "$HOME";
  if (value.compare(0, kHome.size(), kHome) == 0 && (value.size() == kHome.size() || value[kHome.size()] == '/'))
    return home.empty() ? std::string() : WithoutFinalSlashes(home + value.substr(kHome.size()));
  return value.empty() || value.front() != '/' ? std::string() : WithoutFinalSlashes(value);
}

}  // namespace

std::string DocumentsFolderFromUserDirs(std::string_view content, const std::string& home) {
  constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
  std::string folder;
  while (!content.empty()) {
    const std::size_t end = std::min(content.find('\n'), content.size());
    std::string_view line = content.substr(0, end);
    content.remove_prefix(std::min(end + 1, content.size()));
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.substr(0, kKey.size()) != kKey) continue;
    folder = FolderOfValue(UnquotedValue(line.substr(kKey.size())), home);
  }
  return !folder.empty() && folder == WithoutFinalSlashes(home) ? std::string() : folder;
}

std::string DocumentsFolder() {
  const std::string home = HomeFolder();
  std::string folder = AbsoluteFromEnv("XDG_DOCUMENTS_DIR");
  if (folder.empty()) {
    std::string config = AbsoluteFromEnv("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = Join(home, ".config");
    std::string content;
    if (!config.empty() && ReadFileCapped(Join(config, "user-dirs.dirs"), kMaxUserDirsFile, content) == FileRead::kRead)
      folder = DocumentsFolderFromUserDirs(content, home);
  }
  if (folder.empty() || !IsFolder(folder)) folder = home;
  if (folder.empty()) return {};
  return folder.back() == '/' ? folder : folder + "/";
}

namespace {

// The place of the private folder in the system's temporary folder.
std::string SystemTempFolderPlace() {
  std::string tmp = AbsoluteFromEnv("TMPDIR");
  if (tmp.empty()) tmp = "/tmp";
  return Join(tmp, ("lumivane-" + std::to_string(::geteuid())).c_str());
}

// The private folder at the place, created when missing; empty when refused.
std::string EnsurePrivateTempFolderAt(const std::string& folder) {
  struct stat st;

  const bool created = ::mkdir(folder.c_str(), 0700) == 0;
  if (!created && errno != EEXIST) return {};
  // Look at what stands there through a descriptor, so that the checks and any repair of a
  // new folder's mode concern the same object; O_NOFOLLOW refuses a link.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
  if (ok) {
    if (created)
      ok = (st.st_mode & 07777) == 0700 || ::fchmod(fd, 0700) == 0;  // a umask may have taken rights away
    else
      ok = (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
  }
  ::close(fd);
  return ok ? folder + "/" : std::string();
}

}  // namespace

std::string PrivateTempFolderPlace() {
  std::string folder = AbsoluteFromEnv("XDG_RUNTIME_DIR");
  struct stat st;
  // A runtime folder that is gone (a session that ended) leaves the temporary folder.
  if (!folder.empty() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Join(folder, "lumivane");
  return SystemTempFolderPlace();
}

std::string PrivateTempFolder() { return EnsurePrivateTempFolderAt(PrivateTempFolderPlace()); }

std::string SecondPrivateTempFolder() {
  const std::string place = SystemTempFolderPlace();
  return place == PrivateTempFolderPlace() ? std::string() : EnsurePrivateTempFolderAt(place);
}

TScopedPrivateFolder::TScopedPrivateFolder(std::string_view prefix) {
  const std::string base = PrivateTempFolder();
  if (base.empty()) return;
  std::string pattern = base + std::string(prefix) + "XXXXXX";
  if (::mkdtemp(pattern.data())) m_path = pattern + "/";
}

// Nothing inside is followed: remove_all removes links, not what they point to.
TScopedPrivateFolder::~TScopedPrivateFolder() {
  if (m_path.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

std::string SpecialFolder(int csidl) {
  const char* variable = nullptr;
  const char* fallback = nullptr;
  switch (csidl & ~CSIDL_FLAG_MASK) {
    case CSIDL_APPDATA: variable = "XDG_CONFIG_HOME", fallback = ".config"; break;
    case CSIDL_LOCAL_APPDATA: variable = "XDG_DATA_HOME", fallback = ".local/share"; break;
    case CSIDL_INTERNET_CACHE: variable = "XDG_CACHE_HOME", fallback = ".cache"; break;
    default: return {};
  }
  std::string folder = AbsoluteFromEnv(variable);
  if (folder.empty()) {
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    folder = Join(home, fallback);
  }
  if (!CreateFolders(folder)) return {};
  return folder.back() == '/' ? folder : folder + "/";
}

int CreateNewFile(const std::string& path) {
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

}  // namespace platform
