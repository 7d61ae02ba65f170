#include "groundwork/FileUtil.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

#include "groundwork/EncodingUtil.h"
#include "groundwork/PathBuilder.h"
#include "groundwork/StringUtil.h"
#include "platform/base/DateTime.h"
#include "platform/base/Folders.h"
#include "platform/base/SafeFiles.h"

namespace groundwork {

namespace {

bool Stat(const std::string& path, struct stat& info) { return !path.empty() && ::stat(path.c_str(), &info) == 0; }

std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The entries of a folder other than "." and "..", in listing order. False when the folder
// cannot be listed or the listing breaks off (errno then tells why).
struct CEntry {
  std::string name;
  bool isFolder;  // a real folder, not a link to one
  bool isLinkToFolder;
};

bool ListFolder(const std::string& folder, std::vector<CEntry>& entries, int& error) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    error = errno;
    return false;
  }
  const std::string base = WithSeparator(folder);
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info;
    const std::string path = base + name;
    const bool isLink = ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    const bool isFolder = !isLink && S_ISDIR(info.st_mode);
    const bool isLinkToFolder = isLink && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    entries.push_back({name, isFolder, isLinkToFolder});
    errno = 0;
  }
  error = errno;
  ::closedir(dir);
  return error == 0;
}

// Replaces the target with a copy that has the source's permissions and last-write time;
// 0 or errno.
int CopyOneFile(const std::string& source, const std::string& target) {
  return platform::CopyFileAtomically(source, target, platform::FileKind::kDocument, /*sourceAttributes=*/true) ? 0
                                                                                                                : errno;
}

int CopyFolderTree(const std::string& source, const std::string& target) {
  std::vector<CEntry> entries;
  int error = 0;
  if (!ListFolder(source, entries, error)) return error ? error : EIO;
  if (::mkdir(target.c_str(), 0777) != 0 && errno != EEXIST) return errno;
  for (const CEntry& entry : entries) {
    if (entry.name.front() == '.') continue;
    const std::string from = source + entry.name;
    const std::string to = target + entry.name;
    int result = 0;
    if (entry.isFolder) {
      result = CopyFolderTree(from + '/', to + '/');
    } else if (entry.isLinkToFolder) {
      // A link is copied as a link: following it could copy a tree into itself.
      std::error_code linkError;
      std::filesystem::remove(to, linkError);
      std::filesystem::copy_symlink(from, to, linkError);
      result = linkError.value();
    } else {
      result = CopyOneFile(from, to);
    }
    if (result != 0) return result;
  }
  return 0;
}

bool IsNetworkFileSystem(const std::string& path) {
  // Nearest existing folder of the path.
  std::string probe = path;
  struct statfs info;
  while (::statfs(probe.c_str(), &info) != 0) {
    const std::size_t slash = probe.find_last_of('/', probe.size() > 1 ? probe.size() - 2 : 0);
    if (slash == std::string::npos || probe == "/") return false;
    probe.resize(slash == 0 ? 1 : slash);
  }
  constexpr long kCifs = 0xFF534D42;
  constexpr long kSmb2 = 0xFE534D42;
  constexpr long kAfs = 0x5346414F;
  constexpr long kCeph = 0x00C36400;
  switch (static_cast<long>(info.f_type)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CODA_SUPER_MAGIC:
    case kCifs:
    case kSmb2:
    case kAfs:
    case kCeph: return true;
    default: return false;
  }
}

// The index of ExtractFileName's first character.
std::size_t FileNameStart(std::u16string_view path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const char16_t c = path[i];
    const char16_t next = path[i + 1];
    if ((c == u'\\' || c == u'/' || c == u':') && next != u'\\' && next != u'/') start = i + 1;
  }
  return start;
}

std::string ReadWholeFile(const std::string& path) {
  std::string bytes;
  platform::ReadFileCapped(path, platform::kNoReadCap, bytes);  // empty on any failure
  return bytes;
}

// Text mode: each CR LF pair becomes LF.
std::string ReadInTextMode(const std::string& path) {
  std::string text = ReadWholeFile(path);
  auto out = text.begin();
  for (auto in = text.begin(); in != text.end(); ++in) {
    if (*in == '\r' && in + 1 != text.end() && in[1] == '\n') continue;
    *out++ = *in;
  }
  text.erase(out, text.end());
  return text;
}

void ChangeWritePermission(const std::u16string& path, bool writable) {
  const std::string native = ToNativePath(path);
  struct stat info;
  if (!Stat(native, info)) return;
  const mode_t mode = writable ? (info.st_mode | S_IWUSR) : (info.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
  if (mode != info.st_mode) ::chmod(native.c_str(), mode & 07777);
}

}  // namespace

std::string ToNativePath(std::u16string_view path) {
  std::string native = ToUtf8(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

// ---- Existence and path parts ---------------------------------------------------------

bool FileExists(const std::u16string& path) {
  struct stat info;
  return Stat(ToNativePath(path), info) && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::u16string& path) {
  struct stat info;
  return Stat(ToNativePath(path), info) && S_ISDIR(info.st_mode);
}

namespace {
std::vector<std::u16string>& NetworkFoldersForTests() {
  static std::vector<std::u16string> folders;
  return folders;
}
}  // namespace

void MarkNetworkFolderForTests(const std::u16string& folder) {
  if (folder.empty())
    NetworkFoldersForTests().clear();
  else
    NetworkFoldersForTests().push_back(folder);
}

bool IsNetworkPath(const std::u16string& path) {
  if (path.starts_with(u"\\\\")) return true;
  for (const std::u16string& folder : NetworkFoldersForTests())
    if (path.starts_with(folder)) return true;
  // A drive letter names no local root here; a relative path is never a network path.
  if (!ExtractFileDrive(path).empty() || !path.starts_with(u"/")) return false;
  return IsNetworkFileSystem(ToNativePath(path));
}

std::u16string ExtractFileExt(const std::u16string& path) {
  std::size_t dot = std::u16string::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char16_t c = path[i];
    if (c == u'.') {
      dot = i;
    } else if (c == u'\\' || c == u'/' || c == u' ') {
      dot = std::u16string::npos;
    }
  }
  return dot == std::u16string::npos ? std::u16string() : path.substr(dot);
}

std::u16string ExtractFileName(const std::u16string& path) { return path.substr(FileNameStart(path)); }

std::u16string ExtractFilePath(const std::u16string& path) { return path.substr(0, FileNameStart(path)); }

std::u16string ExtractFileDrive(const std::u16string& path) {
  if (path.size() >= 2 && path[1] == u':') return path.substr(0, 1);
  if (path.size() >= 3 && path.starts_with(u"\\\\")) {
    const std::size_t serverEnd = path.find(u'\\', 2);
    const std::size_t shareEnd = serverEnd == std::u16string::npos ? serverEnd : path.find(u'\\', serverEnd + 1);
    return shareEnd == std::u16string::npos ? path : path.substr(0, shareEnd);
  }
  return std::u16string();
}

// ---- Times ----------------------------------------------------------------------------

double FileGetTime(const std::u16string& path) {
  struct stat info;
  if (!Stat(ToNativePath(path), info) || S_ISDIR(info.st_mode)) return 0;
  struct tm local;
  if (!::localtime_r(&info.st_mtim.tv_sec, &local)) return 0;
  // clang-format off
  const SYSTEMTIME time{static_cast<WORD>(local.tm_year + 1900), static_cast<WORD>(local.tm_mon + 1),
                        static_cast<WORD>(local.tm_wday),        static_cast<WORD>(local.tm_mday),
                        static_cast<WORD>(local.tm_hour),        static_cast<WORD>(local.tm_min),
                        static_cast<WORD>(std::min(local.tm_sec, 59)), 0};
  // clang-format on
  DATE date = 0;
  return platform::SystemTimeToVariantTime(&time, &date) ? date : 0;
}

void FileSetTime(const std::u16string& path, double localDate) {
  const int fd = ::open(ToNativePath(path).c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return;
  SYSTEMTIME time;
  if (platform::VariantTimeToSystemTime(localDate, &time)) {
    struct tm local {};
    local.tm_year = time.wYear - 1900;
    local.tm_mon = time.wMonth - 1;
    local.tm_mday = time.wDay;
    local.tm_hour = time.wHour;
    local.tm_min = time.wMinute;
    local.tm_sec = time.wSecond;
    local.tm_isdst = -1;
    const time_t utc = ::mktime(&local);
    if (utc != static_cast<time_t>(-1)) {
      const struct timespec times[2] = {{0, UTIME_OMIT}, {utc, 0}};
      ::futimens(fd, times);
    }
  }
  ::close(fd);
}

// ---- Folders --------------------------------------------------------------------------

bool CreateFolder(const std::u16string& path) {
  const std::string native = ToNativePath(path);
  if (native.empty() || native.front() != '/') return false;
  std::error_code error;
  std::filesystem::create_directories(native, error);
  struct stat info;
  return Stat(native, info) && S_ISDIR(info.st_mode);
}

std::u16string GetSpecialFolder(int csidl) { return FromUtf8(platform::SpecialFolder(csidl)); }

bool DeleteFolder(const std::u16string& path) {
  const std::string native = ToNativePath(path);
  return !native.empty() && ::rmdir(native.c_str()) == 0;
}

bool IsFolderEmpty(const std::u16string& path) {
  std::vector<CEntry> entries;
  int error = 0;
  return ListFolder(ToNativePath(path), entries, error) && entries.empty();
}

DWORD CopyFolder(const std::u16string& source, const std::u16string& target) {
  const std::string from = WithSeparator(ToNativePath(source));
  return static_cast<DWORD>(CopyFolderTree(from, WithSeparator(ToNativePath(target))));
}

bool CopyFolderContents(const std::u16string& source, const std::u16string& target) {
  const std::string from = WithSeparator(ToNativePath(source));
  const std::string to = WithSeparator(ToNativePath(target));
  std::vector<CEntry> entries;
  int error = 0;
  if (!ListFolder(from, entries, error) && entries.empty()) return false;
  for (const CEntry& entry : entries) {
    if (entry.isFolder || entry.isLinkToFolder) continue;
    if (CopyOneFile(from + entry.name, to + entry.name) != 0) return false;
  }
  return error == 0;
}

bool EmptyAndDeleteFolder(const std::u16string& folder) {
  const std::string native = WithSeparator(ToNativePath(folder));
  std::vector<CEntry> entries;
  int error = 0;
  ListFolder(native, entries, error);
  for (const CEntry& entry : entries) {
    if (entry.isFolder) continue;
    // A file is removed from its folder whatever its own permissions; the link itself
    // goes, never what it points to.
    if (::unlink((native + entry.name).c_str()) != 0) return false;
  }
  return ::rmdir(native.c_str()) == 0;
}

// ---- Names and attributes -------------------------------------------------------------

void ReplaceInvalidFileCharacters(std::u16string& name, const char16_t* replacement) {
  for (const char16_t* character : {u"/", u"*", u":", u"?", u"<", u">", u"|", u"\\", u"\""}) {
    StringReplace(name, character, replacement);
  }
  name = Trim(name.c_str());
}

bool IsFileReadOnly(const std::u16string& path) {
  struct stat info;
  return Stat(ToNativePath(path), info) && !S_ISDIR(info.st_mode) && !(info.st_mode & S_IWUSR);
}

void RemoveReadOnly(const std::u16string& path) { ChangeWritePermission(path, /*writable=*/true); }

void SetFileReadOnly(const std::u16string& path) { ChangeWritePermission(path, /*writable=*/false); }

// ---- Reading --------------------------------------------------------------------------

std::string ReadFile(const char* path) { return path ? ReadInTextMode(path) : std::string(); }

std::string ReadTextFile(const char16_t* path) { return path ? ReadInTextMode(ToNativePath(path)) : std::string(); }

void ReadBinaryFile(const char16_t* path, std::vector<char>& data) {
  data.clear();
  if (path) platform::ReadFileCapped(ToNativePath(path), platform::kNoReadCap, data);  // empty on any failure
}

std::u16string VerifyExt(const std::u16string& name, const std::u16string& extensions) {
  if (name.empty()) return name;
  if (name.size() >= 2 && name.front() == u'"' && name.back() == u'"') return name;
  const std::u16string extension = ToLower(ExtractFileExt(name).c_str());
  std::vector<std::u16string> items;
  Split(extensions.c_str(), items, u",", /*skipEmpty=*/true);
  if (items.empty()) return name;
  for (const std::u16string& item : items) {
    if (item == extension) return name;
  }
  return name + items.front();
}

// ---- Temporary files ------------------------------------------------------------------

std::u16string GetTempFileDir() {
  const std::u16string folder = FromUtf8(platform::PrivateTempFolder());
  return folder.size() > CPathBuilder::kMaxPath ? std::u16string() : folder;
}

std::u16string BuildTempFileName(const std::u16string& folder) {
  std::u16string base = folder.empty() ? GetTempFileDir() : folder;
  if (base.empty()) return base;
  if (base.back() != u'/' && base.back() != u'\\') base += u'/';
  const std::string native = ToNativePath(base);
  // Numbers 1 to FFFF from a random start; the first whose file could be created new wins.
  std::random_device random;
  const unsigned start = random() % 0xFFFF;
  for (unsigned step = 0; step < 0xFFFF; ++step) {
    char name[16];
    std::snprintf(name, sizeof name, "LV%X.tmp", (start + step) % 0xFFFF + 1);
    const std::string path = native + name;
    const int fd = platform::CreateNewFile(path);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      break;  // the folder is missing or not writable
    }
    ::close(fd);
    ::unlink(path.c_str());
    return base + FromUtf8(name);
  }
  return base;
}

}  // namespace groundwork

namespace {

std::u16string TempFilePath(const std::u16string& fileName) {
  groundwork::CPathBuilder builder(groundwork::GetTempFileDir().c_str());
  builder.SetFileName(fileName.c_str());
  return builder.GetPath();
}

}  // namespace

CTempFile::CTempFile()
    : m_file(TempFilePath(groundwork::GUIDToString(groundwork::CreateGUID(), /*withoutBraces=*/true))) {}

CTempFile::CTempFile(const std::u16string& fileName) : m_file(TempFilePath(fileName)) {}

CTempFile::~CTempFile() {
  // unlink only: a path that names a folder (a refused name leaves the temporary folder
  // itself) is never removed.
  groundwork::RemoveReadOnly(m_file);
  const std::string native = groundwork::ToNativePath(m_file);
  ::unlink(native.c_str());
}
