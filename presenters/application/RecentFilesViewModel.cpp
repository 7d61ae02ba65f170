/*
 * Keeps the most recently used projects as a bounded list of commands, newest first, each owning
 * its entry. A view model loads the stored entries through Append; later changes go through Add or
 * RemoveAt and are then shown through the callback and saved through the serializer. Executing an
 * entry's command calls back into the view model's Open, which runs the shared open command with
 * the entry's path or id. Serializer, callback and open command may each be null, and that step is
 * then skipped.
 */
#include "presenters/application/RecentFilesViewModel.h"

#include <algorithm>
#include <type_traits>

#include "groundwork/FileUtil.h"
#include "groundwork/StringUtil.h"

namespace presenters {
namespace {

// The text entries are matched by: the path on the desktop, the id on the server.
const char16_t* MatchKey(const CTraditionalRecentFileInfo& entry) { return entry.GetPath(); }
// Two server entries with the same id count as one project even if their paths differ.
const char16_t* MatchKey(const CTessarinRecentFileInfo& entry) { return entry.GetId(); }

}  // namespace

// A limit of 0 is raised to 1, because Add would otherwise call pop_back on an empty vector.
template <class Info, class Command, class Serializer>
CRecentFilesList<Info, Command, Serializer>::CRecentFilesList(unsigned int limit, ICommand* openCommand,
                                                              Serializer* serializer, IRecentFilesUICallback* callback)
    : m_limit(std::max(limit, 1u)), m_openCommand(openCommand), m_serializer(serializer), m_callback(callback) {}

template <class Info, class Command, class Serializer>
CRecentFilesList<Info, Command, Serializer>::~CRecentFilesList() = default;

// The command stays owned by the list; an index outside it gives null.
template <class Info, class Command, class Serializer>
ICommand* CRecentFilesList<Info, Command, Serializer>::GetCommand(int index) {
  if (index < 0 || index >= Count()) return nullptr;
  return m_entries[size_t(index)].get();
}

// Compares the path exactly, case included, in both editions, unlike IndexOf, which ignores case
// and matches server entries by id. A null path is treated as empty, since a string view cannot be
// built from null.
template <class Info, class Command, class Serializer>
ICommand* CRecentFilesList<Info, Command, Serializer>::FindCommand(const char16_t* path) {
  const std::u16string_view wanted(path ? path : u"");
  for (const auto& command : m_entries) {
    if (wanted == command->GetFileInfo().GetPath()) return command.get();
  }
  return nullptr;
}

template <class Info, class Command, class Serializer>
int CRecentFilesList<Info, Command, Serializer>::IndexOf(const Info& entry) {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (groundwork::StringsEqual(MatchKey(m_entries[i]->GetFileInfo()), MatchKey(entry), /*caseSensitive=*/false)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Makes the entry the newest. One already in front changes nothing, so neither the callback nor
// the store is touched.
template <class Info, class Command, class Serializer>
void CRecentFilesList<Info, Command, Serializer>::Add(const Info& entry) {
  const int index = IndexOf(entry);
  if (index == 0) return;
  // Frees the command that an earlier RemoveAt kept alive.
  m_parked.reset();
  if (index < 0) {
    // Makes room first, so the list never exceeds the limit: with a limit of 4, adding E to A B C
    // D gives E A B C.
    if (m_entries.size() >= m_limit) m_entries.pop_back();
    m_entries.emplace(m_entries.begin(), MakeCommand(entry));
  } else {
    // Taken out before the erase, which would otherwise destroy it. The same command object moves
    // to the front, so pointers to it from GetCommand stay valid: A B C becomes C A B.
    std::unique_ptr<Command> moved = std::move(m_entries[size_t(index)]);
    m_entries.erase(m_entries.begin() + index);
    m_entries.insert(m_entries.begin(), std::move(moved));
  }
  UpdateUI();
  SaveRecentFiles();
}

// For loading: keeps the given order, ignores entries beyond the limit, and neither updates the
// callback nor saves. It does not look for duplicates.
template <class Info, class Command, class Serializer>
void CRecentFilesList<Info, Command, Serializer>::Append(const Info& entry) {
  if (m_entries.size() < m_limit) m_entries.emplace_back(MakeCommand(entry));
}

template <class Info, class Command, class Serializer>
void CRecentFilesList<Info, Command, Serializer>::RemoveAt(int index) {
  // The command being removed may be the one now executing, by way of Open, so it is parked rather
  // than destroyed under its own call. It lives until the next RemoveAt, an Add that changes the
  // list, or the end of the list. The index must be valid.
  m_parked = std::move(m_entries[size_t(index)]);
  m_entries.erase(m_entries.begin() + index);
}

template <class Info, class Command, class Serializer>
void CRecentFilesList<Info, Command, Serializer>::SaveRecentFiles() {
  if (!m_serializer) return;
  std::vector<Info> entries;
  entries.reserve(m_entries.size());
  for (const auto& command : m_entries) entries.push_back(command->GetFileInfo());
  m_serializer->Save(entries);
}

template <class Info, class Command, class Serializer>
void CRecentFilesList<Info, Command, Serializer>::UpdateUI() {
  if (!m_callback) return;
  std::vector<IRecentFileInfo*> files;
  files.reserve(m_entries.size());
  // These pointers lead into the entries owned by the commands, so they hold only while those
  // commands live. The cast is needed because the callback takes non-const pointers and ShowFolder
  // changes the entry.
  for (const auto& command : m_entries) files.push_back(const_cast<Info*>(&command->GetFileInfo()));
  if constexpr (std::is_same_v<Info, CTraditionalRecentFileInfo>) {
    // Two projects of one name show their folders, so that the user tells them apart.
    for (IRecentFileInfo* file : files) {
      auto* entry = static_cast<CTraditionalRecentFileInfo*>(file);
      // Names are taken from the paths, as a display name may already carry a folder from an
      // earlier update.
      const std::u16string name = groundwork::ExtractFileName(entry->GetPath());
      const bool same = std::any_of(files.begin(), files.end(), [&](IRecentFileInfo* other) {
        return other != file && groundwork::ExtractFileName(other->GetPath()) == name;
      });
      // Also called with false, so a folder disappears again once the other entry of that name has
      // left the list.
      entry->ShowFolder(same);
    }
  }
  m_callback->UpdateRecentFilesList(files);
}

// The member functions are defined in this source file, so each combination used elsewhere must be
// instantiated here; a new one needs its own line.
template class CRecentFilesList<CTraditionalRecentFileInfo, CTraditionalRecentFileCommand,
                                CTraditionalRecentFilesSerializer>;
template class CRecentFilesList<CTessarinRecentFileInfo, CTessarinRecentFileCommand, CTessarinRecentFilesSerializer>;

// ---- Desktop ----

CTraditionalRecentFilesViewModel::CTraditionalRecentFilesViewModel(unsigned int limit, ICommand* openCommand,
                                                                   CTraditionalRecentFilesSerializer* serializer,
                                                                   IRecentFilesUICallback* callback)
    : CRecentFilesList(limit, openCommand, serializer, callback) {}

CTraditionalRecentFilesViewModel::~CTraditionalRecentFilesViewModel() = default;

// The caller takes ownership by putting the pointer into a unique_ptr. The command keeps a pointer
// back to this view model for Open.
CTraditionalRecentFileCommand* CTraditionalRecentFilesViewModel::MakeCommand(const CTraditionalRecentFileInfo& entry) {
  return new CTraditionalRecentFileCommand(entry, this);
}

// Keeps only entries whose file exists. Just the first Limit() stored entries are examined, so
// with a limit of 4 and six stored, one missing file leaves three.
void CTraditionalRecentFilesViewModel::LoadRecentFiles() {
  bool dropped = false;
  if (CTraditionalRecentFilesSerializer* serializer = GetSerializer()) {
    std::vector<CTraditionalRecentFileInfo> stored;
    serializer->Load(stored);
    const size_t count = std::min<size_t>(stored.size(), Limit());
    for (size_t i = 0; i < count; ++i) {
      const std::u16string path = stored[i].GetPath();
      if (!path.empty() && groundwork::FileExists(path)) {
        Append(stored[i]);
      } else {
        dropped = true;
      }
    }
  }
  // The store is rewritten only if an entry was dropped; otherwise loading leaves it as it was.
  if (dropped) SaveRecentFiles();
  UpdateUI();
}

void CTraditionalRecentFilesViewModel::Open(const CTraditionalRecentFileInfo& entry) {
  // The entry may live in the command that is about to be parked: work on a copy.
  const CTraditionalRecentFileInfo file = entry;
  if (groundwork::FileExists(file.GetPath())) {
    COpenCommandArgs args(file.GetPath());
    if (ICommand* open = GetOpenCommand()) open->Execute(&args);
    return;
  }
  if (IRecentFilesUICallback* callback = GetCallback()) callback->ShowFileNotFoundError(file.GetPath());
  // Looked up after the callback has returned, so the index fits the list as it stands then.
  const int index = IndexOf(file);
  if (index < 0) return;
  RemoveAt(index);
  UpdateUI();
  SaveRecentFiles();
}

// ---- Server ----

CTessarinRecentFilesViewModel::CTessarinRecentFilesViewModel(unsigned int limit, ICommand* openCommand,
                                                             CTessarinRecentFilesSerializer* serializer,
                                                             IRecentFilesUICallback* callback)
    : CRecentFilesList(limit, openCommand, serializer, callback) {}

CTessarinRecentFilesViewModel::~CTessarinRecentFilesViewModel() = default;

CTessarinRecentFileCommand* CTessarinRecentFilesViewModel::MakeCommand(const CTessarinRecentFileInfo& entry) {
  return new CTessarinRecentFileCommand(entry, this);
}

// Unlike the desktop list, this one does not check that the projects still exist, and loading
// never writes to the store.
void CTessarinRecentFilesViewModel::LoadRecentFiles() {
  if (CTessarinRecentFilesSerializer* serializer = GetSerializer()) {
    std::vector<CTessarinRecentFileInfo> stored;
    serializer->Load(stored);
    const size_t count = std::min<size_t>(stored.size(), Limit());
    for (size_t i = 0; i < count; ++i) Append(stored[i]);
  }
  UpdateUI();
}

void CTessarinRecentFilesViewModel::Open(const CTessarinRecentFileInfo& entry) {
  // The open command receives the repository id here, not a path.
  COpenCommandArgs args(entry.GetId());
  if (ICommand* open = GetOpenCommand()) open->Execute(&args);
}

// ---- The host ----

void CRecentFilesUIHost::UpdateRecentFilesList(const std::vector<IRecentFileInfo*>& files) {
  for (IRecentFilesUICallback* callback : m_callbacks) callback->UpdateRecentFilesList(files);
}

bool CRecentFilesUIHost::ShowFileNotFoundError(const char16_t* path) {
  // Asks the callbacks in order and stops at the first that answers true, so later ones are not
  // told.
  for (IRecentFilesUICallback* callback : m_callbacks) {
    if (callback->ShowFileNotFoundError(path)) return true;
  }
  return false;
}

// ---- Entry commands ----

void CTraditionalRecentFileCommand::Execute(ICommandArg*) { m_owner->Open(m_entry); }

// Without an owner the command does nothing.
void CTessarinRecentFileCommand::Execute(ICommandArg*) {
  if (m_owner) m_owner->Open(m_entry);
}

}  // namespace presenters
