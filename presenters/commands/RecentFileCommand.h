#pragma once
// The command of one recent-files entry: it keeps its own copy of the entry, so a later
// change of the list does not change what it opens, and asks its view model to open it.

#include "presenters/application/RecentFiles.h"
#include "presenters/commands/Command.h"

namespace presenters {

class CTraditionalRecentFilesViewModel;
class CTessarinRecentFilesViewModel;

class CTraditionalRecentFileCommand : public CBaseCommand {
 public:
  CTraditionalRecentFileCommand(const CTraditionalRecentFileInfo& entry, CTraditionalRecentFilesViewModel* owner)
      : m_entry(entry), m_owner(owner) {}

  void Execute(ICommandArg* arg) override;
  const CTraditionalRecentFileInfo& GetFileInfo() const { return m_entry; }

 private:
  CTraditionalRecentFileInfo m_entry;
  CTraditionalRecentFilesViewModel* m_owner;  // not owned
};

class CTessarinRecentFileCommand : public CBaseCommand {
 public:
  CTessarinRecentFileCommand(const CTessarinRecentFileInfo& entry, CTessarinRecentFilesViewModel* owner)
      : m_entry(entry), m_owner(owner) {}

  // Does nothing without a view model.
  void Execute(ICommandArg* arg) override;
  const CTessarinRecentFileInfo& GetFileInfo() const { return m_entry; }

 private:
  CTessarinRecentFileInfo m_entry;
  CTessarinRecentFilesViewModel* m_owner;  // not owned
};

}  // namespace presenters
