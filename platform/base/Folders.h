#pragma once
// The folders of the user that the system writes to, and the safe creation of new files.
//
// Private temporary folder: "$XDG_RUNTIME_DIR/lumivane" when XDG_RUNTIME_DIR names an
// existing folder by an absolute path, else "lumivane-<uid>" in the temporary folder
// (TMPDIR when absolute, else /tmp). It is created with mode 0700 and, whether new or found, used only when it is
// a real folder (not a link), owned by the effective user, with no rights for group or
// others; any other folder at that place is refused, never repaired or replaced.
//
// Scoped private folder: a new folder of its own inside the private temporary folder
// (mkdtemp, so mode 0700 and a name no one else holds), removed with all it holds when the
// object goes. For work files an export or an import writes and reads back, so that no one
// else can see or replace them and nothing stays behind.
//
// Special folders (the shell's CSIDL numbers): application data (26) is XDG_CONFIG_HOME
// or ~/.config, local data (28) XDG_DATA_HOME or ~/.local/share, the browser cache (32)
// XDG_CACHE_HOME or ~/.cache. A relative XDG value is ignored, as the XDG rules say; the
// home folder is HOME when absolute, else the account's. Missing folders are created with
// mode 0700; existing ones are left as they are.
//
// Documents folder: the XDG documents folder (XDG_DOCUMENTS_DIR when it names an absolute
// path, else its line in "user-dirs.dirs" of the configuration folder) when it exists,
// else the home folder. It is never created: a missing one means the user has none.
//
// Every folder handed out ends with '/'. Paths are UTF-8.

#include <string>
#include <string_view>

namespace platform {

constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
constexpr int CSIDL_INTERNET_CACHE = 0x0020;
// Flags that may accompany an id; folders are always created, so they change nothing.
constexpr int CSIDL_FLAG_CREATE = 0x8000;
constexpr int CSIDL_FLAG_MASK = 0xFF00;

// The private temporary folder, created when missing; empty when it cannot be created or
// what stands at its place is refused.
std::string PrivateTempFolder();
// Where the private temporary folder is meant to be (no trailing '/'), usable or not: for
// messages that say which folder is wrong.
std::string PrivateTempFolderPlace();
// The private folder in the system's temporary folder ($TMPDIR, else /tmp:
// "lumivane-<uid>/"), with the same checks, for large work that may go elsewhere when the
// private temporary folder is the runtime folder's (a small memory file system) and full.
// Empty when the private temporary folder is that folder already, or it is refused.
std::string SecondPrivateTempFolder();

// A folder made for one piece of work and removed with its contents when the object
// goes. Path() ends with '/', or is empty when no folder could be made (no private
// temporary folder, or mkdtemp failed); the owner then writes nothing.
class TScopedPrivateFolder {
 public:
  // `prefix` starts the folder's name ("mht-" gives "mht-XXXXXX").
  explicit TScopedPrivateFolder(std::string_view prefix = "work-");
  ~TScopedPrivateFolder();
  TScopedPrivateFolder(const TScopedPrivateFolder&) = delete;
  TScopedPrivateFolder& operator=(const TScopedPrivateFolder&) = delete;

  const std::string& Path() const { return m_path; }
  bool IsReady() const { return !m_path.empty(); }

 private:
  std::string m_path;
};

// The folder of a CSIDL id (flags allowed), created when missing; empty for an id other
// than the three above or when the folder cannot be created.
std::string SpecialFolder(int csidl);

// The documents folder (see above); empty only when there is no home folder either.
std::string DocumentsFolder();

// The documents folder that the content of a "user-dirs.dirs" file names, as written
// there: the value of its last XDG_DOCUMENTS_DIR line ("$HOME/..." with `home` put in, or
// an absolute path), without quotes or escapes. Empty when no line gives one, or when it
// names the home folder itself (the user's way of having none). The file is the user's
// own and may hold anything.
std::string DocumentsFolderFromUserDirs(std::string_view content, const std::string& home);
constexpr std::size_t kMaxUserDirsFile = 64 * 1024;

// Creates a new file for reading and writing that did not exist before: O_CREAT|O_EXCL|
// O_NOFOLLOW with mode 0600, so neither an existing file nor a link at `path` is ever
// opened. Returns the descriptor (close-on-exec; the caller closes it), or -1 with errno.
int CreateNewFile(const std::string& path);

}  // namespace platform
