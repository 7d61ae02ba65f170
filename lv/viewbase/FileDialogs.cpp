/*
 * Builds texts from string resources, finds, names and deletes files, and steers the open and save
 * dialogs. Paths come in as UTF-16 and become UTF-8 for system calls. InitFileDialog creates one
 * events object, owned by Application, and hooks it to a save dialog; showing, a type change, the
 * attempt to close and the close itself then run through it, adjusting name, folder and save
 * options. FreeFileDialogEvents must follow, since the hooks capture that object. A process-wide
 * remembered folder links one dialog to the next: InitFileDialog starts there, and
 * StoreFileDialogFolder and RememberProjectFolder update it.
 */
#include "lv/viewbase/FileDialogs.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "groundwork/MessageText.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/SaveDlgOptionsWrapper.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/Folders.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;
using Corvanta::FILESAVEOPTIONS;

namespace {

constexpr char16_t kFoldersKey[] = u"\\General\\Folders";
constexpr int kSecondsPerDay = 86400;

// Hands out a reference, so callers assign through it. It stays empty until a folder is set, which
// InitFileDialog takes as the sign to fill in the initial one.
std::u16string& RememberedFolder() {
  static std::u16string folder;
  return folder;
}

// May be null when no settings service is found; callers test it and then do without the settings.
IRegistryService* Settings() { return servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid); }

// A null answer from the service also yields the fallback, so the result can be used without a
// test.
std::u16string SettingsFolder(IRegistryService& settings, const char16_t* item, const std::u16string& fallback) {
  const char16_t* value = settings.GetString(kFoldersKey, item, fallback.c_str());
  return value ? std::u16string(value) : fallback;
}

// The fallback is worked out even when the setting exists, so each call creates the application
// data folders as a side effect. "Templates/" is only appended as text and not created here.
std::u16string PersonalTemplatesFolder(IRegistryService& settings) {
  return SettingsFolder(settings, u"PersonalTemplates", GetAppDataPath(u"Corvanta/Lumivane") + u"Templates/");
}

// Index of the first character after the last "/", 0 without one. For a path ending in "/" it
// equals the size, so the name comes out empty.
size_t NameStart(const std::u16string& path) {
  const size_t slash = path.find_last_of(u'/');
  return slash == std::u16string::npos ? 0 : slash + 1;
}

// The extension from the last "." of the name (without folder), or empty.
std::u16string ExtensionOf(const std::u16string& path) {
  // A dot before the name belongs to a folder: "/a.b/Plan" has no extension. A name that starts
  // with its only dot is all extension, which DialogCanClose relies on.
  const size_t start = NameStart(path), dot = path.find_last_of(u'.');
  return dot == std::u16string::npos || dot < start ? std::u16string() : path.substr(dot);
}

// Changes ASCII letters only, so comparing extensions does not depend on the user's locale.
std::u16string AsciiLowerCase(std::u16string text) {
  for (char16_t& c : text) c = platform::ToLowerAscii(c);
  return text;
}

// Looks at the entry itself without following links, so a link whose target is gone still counts
// as a taken name.
bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

// ---- String resources

std::u16string LoadStringResource(unsigned int id) { return LoadLvString(id); }

namespace {

enum class EInserted { kAsItStands, kIsolated };

// Walks the format once and copies arguments straight to the output, so a "%s" inside an argument
// stays as text. With too few arguments the remaining places come out empty: "%s of %s" with "a"
// gives "a of ". Surplus arguments are ignored.
std::u16string FormatResource(unsigned int id, std::initializer_list<std::u16string_view> args, EInserted inserted) {
  const std::u16string format = LoadStringResource(id);
  std::u16string out;
  auto next = args.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    const char16_t c = format[i], following = i + 1 < format.size() ? format[i + 1] : 0;
    // Tested before the placeholders and consumes both signs, so "%%s" comes out as the text "%s"
    // and takes no argument.
    if (c == u'%' && following == u'%') {
      out += u'%';
      ++i;
    } else if (c == u'%' && (following == u's' || following == u'd')) {
      if (next != args.end()) {
        if (inserted == EInserted::kIsolated)
          out += groundwork::Isolated(*next);
        else
          out += *next;
        ++next;
      }
      ++i;
    } else {
      // A "%" before any other character, or at the very end, where `following` is 0, is copied
      // like ordinary text.
      out += c;
    }
  }
  return out;
}

}  // namespace

std::u16string FormatStringResource(unsigned int id, std::initializer_list<std::u16string_view> args) {
  return FormatResource(id, args, EInserted::kAsItStands);
}

std::u16string FormatMessageResource(unsigned int id, std::initializer_list<std::u16string_view> args) {
  return FormatResource(id, args, EInserted::kIsolated);
}

// ---- Folders and files

std::u16string GetAppDataPath(const std::u16string& subPath) {
  const std::string root = platform::SpecialFolder(platform::CSIDL_APPDATA);
  if (root.empty()) return {};
  if (subPath.empty()) return platform::FromUtf8(root);
  const std::string folder = root + platform::ToUtf8(WithSlash(subPath));
  // Starts the search beyond the root, so only folders below it are made. The final "/" from
  // WithSlash brings the last folder into the loop too.
  for (size_t at = root.size(); (at = folder.find('/', at + 1)) != std::string::npos;) {
    const std::string part = folder.substr(0, at);
    // An existing entry is no failure here. Whether it really is a folder is settled by the stat
    // below, which refuses a plain file of that name. Mode 0700 keeps new folders to the user.
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return {};
  }
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? platform::FromUtf8(folder) : std::u16string();
}

std::u16string WithSlash(std::u16string folder) {
  if (!folder.empty() && folder.back() != u'/') folder += u'/';
  return folder;
}

std::u16string GetDocumentsPath() { return platform::FromUtf8(platform::DocumentsFolder()); }

std::u16string MakeTempFileName(const std::u16string& folder) {
  const std::string base = folder.empty() ? platform::PrivateTempFolder() : platform::ToUtf8(WithSlash(folder));
  if (base.empty()) return {};
  std::random_device entropy;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[16];
    // The mask leaves at most four hexadecimal digits, so the name is always ten characters and
    // fits the buffer, for example "LV00A7.tmp".
    std::snprintf(name, sizeof name, "LV%04X.tmp", static_cast<unsigned>(entropy() & 0xFFFF));
    const std::string path = base + name;
    const int fd = platform::CreateNewFile(path);
    if (fd < 0) {
      // Only a name already taken is worth another draw. Any other error, such as a folder that
      // cannot be written, would repeat, so it ends the search at once.
      if (errno == EEXIST) continue;
      return {};
    }
    ::close(fd);
    ::unlink(path.c_str());  // only the name is kept
    return platform::FromUtf8(path);
  }
  return {};
}

// Tries (1), (2) and so on until a name is free. "/a/x.tar.gz" becomes "/a/x(1).gz": the base
// stops at the first dot and the extension starts at the last. Nothing is created, so the name is
// free only at the moment of the test.
std::u16string MakeUniqueFileName(const std::u16string& path) {
  if (!Exists(platform::ToUtf8(path))) return path;
  const size_t start = NameStart(path);
  // Searches from the name on, so that a dot in a folder's name does not cut the path short.
  const size_t firstDot = path.find(u'.', start);
  const std::u16string base = path.substr(0, firstDot == std::u16string::npos ? path.size() : firstDot);
  const std::u16string extension = ExtensionOf(path);
  for (int n = 1;; ++n) {
    const std::u16string candidate = base + u"(" + platform::FromUtf8(std::to_string(n)) + u")" + extension;
    if (!Exists(platform::ToUtf8(candidate))) return candidate;
  }
}

// Follows links and accepts regular files only: a folder of that name gives false, and so does any
// error.
bool FileExistsQuietly(const std::u16string& path) {
  struct stat info {};
  return !path.empty() && ::stat(platform::ToUtf8(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Replaces first and trims afterwards, so blanks that the replacement brings to either end go as
// well. " a:b " with "_" gives "a_b".
std::u16string MakeValidFileName(const std::u16string& name, const std::u16string& replacement) {
  std::u16string out;
  for (char16_t c : name) {
    if (std::u16string_view(u"/*:?<>|\\\"").find(c) != std::u16string_view::npos) {
      out += replacement;
    } else {
      out += c;
    }
  }
  auto trimmed = [](char16_t c) { return c <= u' '; };
  const auto first = std::find_if_not(out.begin(), out.end(), trimmed);
  const auto last = std::find_if_not(out.rbegin(), out.rend(), trimmed).base();
  // For a text of blanks only, `first` is the end and `last` the beginning, so this comparison
  // yields the empty name instead of a reversed range.
  return first < last ? std::u16string(first, last) : std::u16string();
}

// Only the extension of the name is lowered, so the list must hold lower-case entries with their
// dot. With ".lvp,.lvt", "Plan.LVT" stays, "Plan" becomes "Plan.lvp" and "Plan.v2" becomes
// "Plan.v2.lvp".
std::u16string EnsureFileExtension(const std::u16string& fileName, const std::u16string& extensions) {
  if (fileName.empty() || (fileName.size() >= 2 && fileName.front() == u'"' && fileName.back() == u'"'))
    return fileName;
  std::vector<std::u16string> list;
  groundwork::Split(extensions.c_str(), list, u",", /*skipEmpty=*/true);
  if (list.empty()) return fileName;
  const std::u16string extension = AsciiLowerCase(ExtensionOf(fileName));
  if (std::find(list.begin(), list.end(), extension) != list.end()) return fileName;
  return fileName + list.front();
}

// ---- Deleting old files

namespace {

// The real folder of a path when it lies inside one of the program's folders, else empty.
std::string InsideProgramFolders(const std::string& folder) {
  if (folder.empty() || folder[0] != '/') return {};
  char resolved[PATH_MAX];
  // Resolves links and ".." before the comparison, so that a path cannot lead out of the program's
  // folders by its spelling. A folder that does not exist fails here, and nothing is deleted.
  if (!::realpath(folder.c_str(), resolved)) return {};
  const std::string real = std::string(resolved) + "/";
  for (std::string root : {platform::PrivateTempFolder(), platform::SpecialFolder(platform::CSIDL_APPDATA)}) {
    if (root.empty()) continue;
    // The application data folder is shared with other programs, so only the part below
    // "Corvanta/" counts.
    if (root == platform::SpecialFolder(platform::CSIDL_APPDATA)) root += "Corvanta/";
    char rootResolved[PATH_MAX];
    if (!::realpath(root.c_str(), rootResolved)) continue;
    const std::string realRoot = std::string(rootResolved) + "/";
    // Both sides end in "/", so a neighbour whose name merely begins like the root does not match,
    // while the root itself does.
    if (real.compare(0, realRoot.size(), realRoot) == 0) return real;
  }
  return {};
}

// Zero days empties the folder whatever the files' times: a file system stamps files by a
// finer clock than time(), so a file made this instant may be a second ahead of it.
constexpr std::time_t kAnyTime = std::numeric_limits<std::time_t>::max();

// Removes what matches in `folder` (which ends with '/'): files and links last written
// before `before`, and with `recursive` every folder with all it holds.
int DeleteMatching(const std::string& folder, const std::string& pattern, std::time_t before, bool recursive) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    // Holds at every depth of the recursion, so a folder with a hidden entry is not empty
    // afterwards, its rmdir fails and it stays.
    if (name.empty() || name[0] == '.') continue;  // ".", ".." and hidden entries
    if (::fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD) != 0) continue;
    const std::string path = folder + name;
    struct stat info {};
    // Does not follow links, so a link to a folder is treated as a link below and is never
    // entered.
    if (::lstat(path.c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      if (!recursive) continue;
      // Once a folder matches, pattern and age no longer matter for what it holds. The recursive
      // count includes each entry removed inside, and the folder adds one more.
      removed += DeleteMatching(path + "/", "*", kAnyTime, true);
      if (::rmdir(path.c_str()) == 0) ++removed;
    } else if ((S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) && info.st_mtime < before) {
      if (::unlink(path.c_str()) == 0) ++removed;  // a link goes itself, never its target
    }
  }
  return removed;
}

}  // namespace

int DeleteFilesOlderThan(const std::u16string& pattern, int days, bool recursive) {
  const std::string text = platform::ToUtf8(pattern);
  const size_t slash = text.find_last_of('/');
  // A pattern without a "/" names no folder, and the working folder is not assumed.
  if (slash == std::string::npos) return 0;
  const std::string folder = InsideProgramFolders(text.substr(0, slash + 1));
  if (folder.empty()) return 0;
  std::string match = text.substr(slash + 1);
  if (match == "*.*") match = "*";  // every file, with or without a dot
  // For 2 days this is now minus 172800 seconds. Widening `days` before multiplying keeps a large
  // number from overflowing int.
  const std::time_t before = std::time(nullptr) - static_cast<std::time_t>(std::max(days, 0)) * kSecondsPerDay;
  return DeleteMatching(folder, match, days <= 0 ? kAnyTime : before, recursive);
}

void SetLastFileFolder(const std::u16string& folder) { RememberedFolder() = folder; }

bool InProgramTemporaryFolder(const std::u16string& path) {
  const std::u16string temporary = platform::FromUtf8(platform::PrivateTempFolder());
  // An empty temporary folder would be a prefix of every path, hence the first test. The
  // comparison is by text alone and resolves no links.
  return !temporary.empty() && path.compare(0, temporary.size(), temporary) == 0;
}

namespace {
// The folder of an absolute path when it is one of the user's: it exists and is not the
// program's private temporary folder. Empty otherwise.
std::u16string UserFolderOf(const std::u16string& path) {
  const size_t slash = path.rfind(u'/');
  if (path.empty() || path[0] != u'/' || slash == std::u16string::npos) return {};
  const std::u16string folder = path.substr(0, slash + 1);
  if (InProgramTemporaryFolder(folder)) return {};
  struct stat info {};
  if (::stat(platform::ToUtf8(folder).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return {};
  return folder;
}
}  // namespace

// An unsuitable path leaves the earlier folder in place, so later dialogs still start where they
// did.
void RememberProjectFolder(const std::u16string& projectPath) {
  std::u16string folder = UserFolderOf(projectPath);
  if (!folder.empty()) RememberedFolder() = std::move(folder);
}

// Changes this dialog alone and leaves the remembered folder as it is. InitFileDialog sets
// InitialDir too, so calling this before it would have no effect.
void StartInFolderOf(TOpenDialog& dialog, const std::u16string& proposed) {
  std::u16string folder = UserFolderOf(proposed);
  if (!folder.empty()) dialog.InitialDir = std::move(folder);
}
std::u16string GetLastFileFolder() { return RememberedFolder(); }

// ---- File dialogs

namespace {

// The filter's pieces: description 1, pattern 1, description 2, ...
std::vector<std::u16string> FilterPieces(const TOpenDialog& dialog) {
  std::vector<std::u16string> pieces;
  SplitDelimitedText(&pieces, dialog.Filter, u"|", /*mergeDelimiters=*/false, u'"');
  return pieces;
}

std::u16string CurrentPattern(const TOpenDialog& dialog) {
  const std::vector<std::u16string> pieces = FilterPieces(dialog);
  // FilterIndex counts from 1 and patterns sit at the odd places: index 1 gives piece 1, index 2
  // gives piece 3. An index below 1 is taken as 1, one past the end gives an empty pattern.
  const size_t at = 2 * static_cast<size_t>(std::max(dialog.FilterIndex, 1)) - 1;
  return at < pieces.size() ? pieces[at] : std::u16string();
}

// Looks for the index as text within the list: "12" lists filter indexes 1 and 2, but not 3.
bool IsIndexListed(const FILESAVEOPTIONS& options, int filterIndex) {
  return options.filterIndexes.find(platform::FromUtf8(std::to_string(filterIndex))) != std::u16string::npos;
}

// An empty input stays empty; otherwise the user would see a bare extension as the name.
void ApplyFilterExtension(TOpenDialog& dialog, bool removeKnownExtension) {
  const std::u16string typed = dialog.GetInputFileName();
  if (!typed.empty()) dialog.SetInputFileName(AdjustFileNameToFilter(dialog, typed, removeKnownExtension));
}

// The events of one file dialog, from InitFileDialog to FreeFileDialogEvents.
class TFileDialogEvents : public TComponent {
 public:
  TFileDialogEvents(TComponent* owner, FILESAVEOPTIONS* options);
  ~TFileDialogEvents() override;
  void Hook(TSaveDialog& dialog);

 private:
  void PrepareSaveOptions(TSaveDialog& dialog);
  void DialogTypeChange(TSaveDialog& dialog);
  void FollowTypeWithOptions(TSaveDialog& dialog, const std::u16string& extension);
  void MoveToTemplatesForTemplateType(TSaveDialog& dialog, const std::u16string& typed);
  void DialogCanClose(TSaveDialog& dialog, bool& canClose);
  void DialogClose();
  void SetChoices(bool enabled, bool selection);

  // Borrowed from the caller and written to at close. Null means that no save options are shown,
  // and then no wrapper is made either.
  FILESAVEOPTIONS* m_options;
  // Exists from PrepareSaveOptions to DialogClose.
  std::unique_ptr<CSaveDlgOptionsWrapper> m_wrapper;
  // The "Selection" choice kept while a file type that does not support it is chosen, and restored
  // on return to one that does.
  bool m_rememberedSelection = false;
  // Stays set after the close, so one events object prepares the options for a single showing; the
  // next needs InitFileDialog again.
  bool m_prepared = false;
};

// The one event object, from InitFileDialog until it is freed (by FreeFileDialogEvents or
// with the application).
TFileDialogEvents* g_events = nullptr;

TFileDialogEvents::TFileDialogEvents(TComponent* owner, FILESAVEOPTIONS* options)
    : TComponent(owner), m_options(options) {
  // Only one dialog is served at a time. The old object's destructor clears g_events, so the new
  // pointer must be stored after the delete.
  delete g_events;
  g_events = this;
}

TFileDialogEvents::~TFileDialogEvents() {
  // Application may destroy the object as its owner. Clearing the pointer then keeps a later
  // FreeFileDialogEvents from deleting it twice.
  if (g_events == this) g_events = nullptr;
}

void TFileDialogEvents::Hook(TSaveDialog& dialog) {
  // The hooks hold bare references to this object and the dialog, so both must live until
  // FreeFileDialogEvents empties them.
  dialog.OnCanClose = [this, &dialog](TObject*, bool& canClose) { DialogCanClose(dialog, canClose); };
  dialog.OnTypeChange = [this, &dialog](TObject*) { DialogTypeChange(dialog); };
  dialog.OnShow = [this, &dialog](TObject*) { PrepareSaveOptions(dialog); };
  dialog.OnClose = [this](TObject*) { DialogClose(); };
}

// "All" and "Selection" enabled or not, and which of the two is chosen.
void TFileDialogEvents::SetChoices(bool enabled, bool selection) {
  m_wrapper->SetEnabled(kSaveOptionSelection, enabled);
  m_wrapper->SetEnabled(kSaveOptionAll, enabled);
  m_wrapper->SetChecked(kSaveOptionSelection, selection);
}

// Called on show and on each type change, whichever comes first; later calls return at once and
// keep the user's choices.
void TFileDialogEvents::PrepareSaveOptions(TSaveDialog& dialog) {
  if (m_prepared || !m_options) return;
  m_prepared = true;
  const std::uint32_t flags = m_options->flags;
  m_wrapper = std::make_unique<CSaveDlgOptionsWrapper>(&dialog, flags & Corvanta::FSO_COMMENTS_OFFERED);
  if (IsIndexListed(*m_options, dialog.FilterIndex)) {
    // A choice that is not offered may still be shown chosen: the part the format writes.
    SetChoices(flags & Corvanta::FSO_SELECTION_OFFERED, flags & Corvanta::FSO_SELECTION_CHOSEN);
  } else {
    SetChoices(false, false);
    // The caller's choice would be lost by the line above, so it is kept for the first listed type
    // the user turns to.
    m_rememberedSelection = flags & Corvanta::FSO_SELECTION_CHOSEN;
  }
  // Starts disabled whatever the type; FollowTypeWithOptions enables it for web page types.
  m_wrapper->SetEnabled(kSaveOptionComments, false);
  if (!m_options->selectionCaption.empty()) m_wrapper->SetLabel(kSaveOptionSelection, m_options->selectionCaption);
}

void TFileDialogEvents::DialogTypeChange(TSaveDialog& dialog) {
  PrepareSaveOptions(dialog);
  // Drops the old type's extension and adds the new one before the name is read, so the steps
  // below see the extension of the type now chosen.
  ApplyFilterExtension(dialog, /*removeKnownExtension=*/true);
  const std::u16string typed = dialog.GetInputFileName();
  const std::u16string extension = AsciiLowerCase(ExtensionOf(typed));
  if (m_options && m_wrapper) FollowTypeWithOptions(dialog, extension);
  MoveToTemplatesForTemplateType(dialog, typed);
}

// Sets the choices for the type just chosen. An unlisted type turns both off, a listed one
// restores or keeps the user's choice, and where a selection is not offered the caller's fixed
// choice is shown disabled.
void TFileDialogEvents::FollowTypeWithOptions(TSaveDialog& dialog, const std::u16string& extension) {
  const std::uint32_t flags = m_options->flags;
  const bool offered = flags & Corvanta::FSO_SELECTION_OFFERED;
  if (!IsIndexListed(*m_options, dialog.FilterIndex)) {
    // Only an enabled choice is the user's own. Going from one unlisted type to another finds it
    // disabled and unchecked, and saving that would overwrite the remembered value.
    if (offered && m_wrapper->IsEnabled(kSaveOptionSelection))
      m_rememberedSelection = m_wrapper->IsChecked(kSaveOptionSelection);
    SetChoices(false, false);
  } else if (offered) {
    const bool wasDisabled = !m_wrapper->IsEnabled(kSaveOptionSelection);
    SetChoices(true, wasDisabled ? m_rememberedSelection : m_wrapper->IsChecked(kSaveOptionSelection));
  } else {
    SetChoices(false, flags & Corvanta::FSO_SELECTION_CHOSEN);
  }
  const bool page = extension == u".mht" || extension == u".htm" || extension == u".html";
  m_wrapper->SetEnabled(kSaveOptionComments, page);
  // For a page the flags still hold the caller's choice, as DialogClose writes them only at the
  // end. For other types the box is disabled and merely shows a fixed state: checked for ".lvf"
  // and ".lvt", else unchecked.
  m_wrapper->SetChecked(kSaveOptionComments, page ? (flags & Corvanta::FSO_COMMENTS_CHOSEN) != 0
                                                  : extension == u".lvf" || extension == u".lvt");
}

void TFileDialogEvents::MoveToTemplatesForTemplateType(TSaveDialog& dialog, const std::u16string& typed) {
  IRegistryService* settings = Settings();
  if (!settings || CurrentPattern(dialog).find(u".lvt") == std::u16string::npos) return;
  dialog.SetFolder(PersonalTemplatesFolder(*settings));
  // Sets the name once more after the folder change, so that it stands whatever SetFolder does to
  // the input.
  dialog.SetInputFileName(typed);
}

void TFileDialogEvents::DialogCanClose(TSaveDialog& dialog, bool& canClose) {
  canClose = true;
  // Leaves known extensions alone, unlike a type change: one that the current filter lacks is kept
  // and the filter's first is added after it.
  ApplyFilterExtension(dialog, /*removeKnownExtension=*/false);
  const std::u16string typed = dialog.GetInputFileName();
  // A relative name ("Documents/Plan.lvp") lies in the folder the dialog shows, as in the
  // desktop's own dialogs, never in the program's working folder.
  const std::u16string chosen = !typed.empty() && typed.front() == u'/' ? typed : dialog.Folder() + typed;
  if (FileExistsQuietly(chosen)) {
    const std::u16string question = FormatMessageResource(IDS_FILE_EXISTS_REPLACE, {chosen});
    if (ShowMessageBox(question, mtWarning, MsgDlgSet({mbYes, mbNo})) != mrYes) canClose = false;
  }
  const std::u16string name = chosen.substr(NameStart(chosen));
  const std::u16string extension = ExtensionOf(name);
  // Equal sizes mean there is nothing before the extension: ".lvp" has 4 and 4, an empty name 0
  // and 0, while "Plan.lvp" has 8 and 4. After a "No" to the question above, no second message
  // appears.
  if (canClose && name.size() == extension.size()) {
    ShowMessageBox(FormatMessageResource(IDS_FILE_NAME_NOT_VALID, {extension}), mtError, MsgDlgSet({mbOK}));
    canClose = false;
  }
  // Written only when the name is accepted, and with its folder, which StoreFileDialogFolder cuts
  // out of it.
  if (canClose) dialog.FileName = chosen;
}

void TFileDialogEvents::DialogClose() {
  if (m_wrapper && m_options) {
    // Replaces the flags instead of merging them, so the offered bits are gone afterwards; a
    // caller who uses the options again must set them anew.
    m_options->flags = (m_wrapper->IsChecked(kSaveOptionSelection) ? Corvanta::FSO_SELECTION_CHOSEN : 0) |
                       (m_wrapper->IsChecked(kSaveOptionComments) ? Corvanta::FSO_COMMENTS_CHOSEN : 0);
  }
  m_wrapper.reset();
}

}  // namespace

std::u16string AdjustFileNameToFilter(TOpenDialog& dialog, const std::u16string& fileName, bool removeKnownExtension) {
  std::u16string name = fileName;
  const std::u16string extension = AsciiLowerCase(ExtensionOf(name));
  // Without this step a change of type would pile up extensions: "Plan.lvp" would become
  // "Plan.lvp.lvt" instead of "Plan.lvt". An extension the filter does not mention, as in
  // "Plan.v2", is taken as part of the name.
  if (removeKnownExtension && !extension.empty()) {
    for (const std::u16string& piece : FilterPieces(dialog)) {
      if (piece.find(extension) == std::u16string::npos) continue;
      name.resize(name.size() - extension.size());
      break;
    }
  }
  // Turns a filter pattern into the list EnsureFileExtension expects: "*.lvp;*.lvt" becomes
  // ".lvp,.lvt".
  std::u16string list = groundwork::StringReplace(CurrentPattern(dialog).c_str(), u"*", u"");
  groundwork::StringReplace(list, u";", u",");
  return EnsureFileExtension(name, list);
}

void InitFileDialog(TOpenDialog& dialog, FILESAVEOPTIONS* options) {
  if (IRegistryService* settings = Settings()) {
    const std::u16string initial = SettingsFolder(*settings, u"Initial", GetDocumentsPath());
    // The setting counts only until some folder is remembered; after that the user's last folder
    // wins.
    if (RememberedFolder().empty()) RememberedFolder() = initial;
  }
  dialog.InitialDir = RememberedFolder();
  dialog.Options &= ~ofOverwritePrompt;  // the program asks itself
  // Cuts off the folder, since InitialDir decides where the dialog starts. The extension comes
  // from the current filter, so filter and index must be set before.
  dialog.FileName = AdjustFileNameToFilter(dialog, dialog.FileName.substr(NameStart(dialog.FileName)), true);
  auto* events = new TFileDialogEvents(Application, options);
  if (auto* save = dynamic_cast<TSaveDialog*>(&dialog)) {
    events->Hook(*save);
  } else {
    // An open dialog proposes no name and gets no hooks.
    dialog.FileName.clear();
  }
}

void StoreFileDialogFolder(TOpenDialog& dialog) {
  IRegistryService* settings = Settings();
  if (!settings) return;
  const std::u16string personal = PersonalTemplatesFolder(*settings);
  const std::u16string workgroup = SettingsFolder(*settings, u"WorkgroupTemplates", u"");
  const std::u16string folder = dialog.FileName.substr(0, NameStart(dialog.FileName));
  // Template folders are not remembered, because choosing a template type moves the dialog there
  // by itself. An unset workgroup folder is empty, which also keeps a name without a folder from
  // clearing the remembered one.
  if (folder != personal && folder != workgroup) RememberedFolder() = folder;
}

void FreeFileDialogEvents(TOpenDialog& dialog) {
  // Frees the object first, then empties the hooks that captured it, so no later event of the
  // dialog can reach it. Harmless when none exists.
  delete g_events;
  dialog.OnCanClose = nullptr;
  dialog.OnTypeChange = nullptr;
  dialog.OnShow = nullptr;
  dialog.OnClose = nullptr;
}

std::u16string ChooseInsertPictureFile(TComponent* owner, const std::u16string& filter,
                                       const std::u16string& okCaption) {
  auto dialog = std::make_unique<TOpenDialog>(owner);
  dialog->SetName(u"dlgOpenPicture");
  dialog->Title = u"Insert Picture";
  dialog->Options = ofHideReadOnly | ofPathMustExist | ofFileMustExist | ofEnableSizing;
  InitFileDialog(*dialog, nullptr);
  // Can follow InitFileDialog here, because an open dialog's name is cleared there and takes no
  // extension from the filter.
  dialog->Filter = filter;
  dialog->SetButtonText(GetFileDialogButtonId(fdbOk), okCaption);
  std::u16string chosen;
  if (dialog->Execute()) {
    StoreFileDialogFolder(*dialog);
    chosen = dialog->FileName;
  }
  // Runs after a cancel as well, before the dialog is destroyed at the return.
  FreeFileDialogEvents(*dialog);
  return chosen;
}

int GetFileDialogButtonId(int kind) {
  switch (kind) {
    case fdbOk: return kFileDialogOk;
    case fdbCancel: return kFileDialogCancel;
    case fdbHelp: return kFileDialogHelp;
    default: return 0;
  }
}

bool SetFileDialogButtonText(TOpenDialog& dialog, int id, const std::u16string& text) {
  return dialog.SetButtonText(id, text);
}
