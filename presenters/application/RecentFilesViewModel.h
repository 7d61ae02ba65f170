#pragma once
// The recent-files list of each edition: one command per entry, most recent first, at
// most `limit` entries. Every change is told to the user interface (UpdateUI) and written
// back to the settings (SaveRecentFiles). Construct, then Initialize once.
//
// A desktop entry whose file has gone is dropped when it is opened; its command is the
// one running, so it is parked until the next change of the list (or the view model's
// end) instead of being freed under its own Execute.

#include <memory>
#include <vector>

#include "presenters/application/RecentFiles.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/commands/RecentFileCommand.h"

namespace presenters {

class IRecentFilesViewModel {
 public:
  virtual ~IRecentFilesViewModel() = default;
  // Loads the stored list.
  virtual void Initialize() = 0;
  virtual int Count() = 0;
  // The entry's command; null for an index outside 0..Count()-1.
  virtual ICommand* GetCommand(int index) = 0;
  // The command of the first entry whose path is exactly `path` (letter case counts).
  virtual ICommand* FindCommand(const char16_t* path) = 0;
};

// The server edition's open and save workflows add what they opened or saved.
class IUpdateRecentFiles {
 public:
  virtual void Add(const CTessarinRecentFileInfo& entry) = 0;

 protected:
  ~IUpdateRecentFiles() = default;
};

// What both editions share; `Info` is the entry, `Command` its command and `Serializer`
// the store's reader and writer. Entries match (IndexOf) by `Info`'s key without regard
// to case: the path on the desktop, the repository id on the server.
template <class Info, class Command, class Serializer>
class CRecentFilesList : public IRecentFilesViewModel {
 public:
  CRecentFilesList(unsigned int limit, ICommand* openCommand, Serializer* serializer, IRecentFilesUICallback* callback);

  int Count() override { return static_cast<int>(m_entries.size()); }
  ICommand* GetCommand(int index) override;
  ICommand* FindCommand(const char16_t* path) override;

  // Puts the entry first. An entry already first changes nothing; a listed one moves to
  // the front keeping its own text; a new one drops the oldest from a full list.
  void Add(const Info& entry);
  int IndexOf(const Info& entry);
  void SaveRecentFiles();
  void UpdateUI();

 protected:
  ~CRecentFilesList() override;
  void Append(const Info& entry);
  // Takes the entry's command out of the list, keeping it alive until the next change.
  void RemoveAt(int index);
  Serializer* GetSerializer() { return m_serializer.get(); }
  unsigned int Limit() const { return m_limit; }
  ICommand* GetOpenCommand() { return m_openCommand; }
  IRecentFilesUICallback* GetCallback() { return m_callback; }

 private:
  virtual Command* MakeCommand(const Info& entry) = 0;

  unsigned int m_limit;
  ICommand* m_openCommand;                          // not owned
  std::vector<std::unique_ptr<Command>> m_entries;  // index 0 most recent
  std::unique_ptr<Command> m_parked;                // removed while it ran
  std::unique_ptr<Serializer> m_serializer;         // may be null; freed before the commands
  IRecentFilesUICallback* m_callback;               // not owned; may be null
};

class CTraditionalRecentFilesViewModel
    : public CRecentFilesList<CTraditionalRecentFileInfo, CTraditionalRecentFileCommand,
                              CTraditionalRecentFilesSerializer> {
 public:
  CTraditionalRecentFilesViewModel(unsigned int limit, ICommand* openCommand,
                                   CTraditionalRecentFilesSerializer* serializer, IRecentFilesUICallback* callback);
  ~CTraditionalRecentFilesViewModel() override;

  void Initialize() override { LoadRecentFiles(); }
  // Keeps the first `limit` stored entries whose files exist; stores the list again when
  // one was dropped.
  void LoadRecentFiles();
  // Opens the file through the open command; a file that has gone is reported and its
  // entry removed.
  void Open(const CTraditionalRecentFileInfo& entry);

 private:
  CTraditionalRecentFileCommand* MakeCommand(const CTraditionalRecentFileInfo& entry) override;
};

class CTessarinRecentFilesViewModel
    : public CRecentFilesList<CTessarinRecentFileInfo, CTessarinRecentFileCommand, CTessarinRecentFilesSerializer>,
      public IUpdateRecentFiles {
 public:
  CTessarinRecentFilesViewModel(unsigned int limit, ICommand* openCommand, CTessarinRecentFilesSerializer* serializer,
                                IRecentFilesUICallback* callback);
  ~CTessarinRecentFilesViewModel() override;

  void Initialize() override { LoadRecentFiles(); }
  // Keeps the first `limit` stored entries, unchecked; never stores.
  void LoadRecentFiles();
  // Runs the open command with the entry's repository id.
  void Open(const CTessarinRecentFileInfo& entry);
  void Add(const CTessarinRecentFileInfo& entry) override { CRecentFilesList::Add(entry); }

 private:
  CTessarinRecentFileCommand* MakeCommand(const CTessarinRecentFileInfo& entry) override;
};

// The one IRecentFilesUICallback the view models see: passes each call on to the
// listeners registered with it, in registration order.
class CRecentFilesUIHost : public IRecentFilesUICallback {
 public:
  virtual ~CRecentFilesUIHost() = default;
  void AddCallback(IRecentFilesUICallback* callback) { m_callbacks.push_back(callback); }
  void UpdateRecentFilesList(const std::vector<IRecentFileInfo*>& files) override;
  // Stops at the first listener that showed the message.
  bool ShowFileNotFoundError(const char16_t* path) override;

 private:
  std::vector<IRecentFilesUICallback*> m_callbacks;  // not owned
};

}  // namespace presenters
