#pragma once
// Where the desktop edition's recovery files lie and how they are named. While a project
// is open the auto-save writes it to "as<process id>.lvp" in the recovery folder
// (the application-data folder, then "Corvanta/Lumivane/"); closing the project deletes
// the file. A recovery file whose process no longer runs this program is an orphan, left
// by a run that ended without closing its project: the next start offers it.
//
// Names are matched as "as" + a whole number + "." and anything up to ".lvp", in any
// letter case; the listing is in name order. Folders and names of any other form are
// never listed. A missing folder lists nothing. User-interface thread only.

#include <string>
#include <vector>

class IProcessChecker;

namespace presenters {

class IDependencyResolver;

class CTraditionalRecoveryFileLocator {
 public:
  // Resolves IProcessChecker (required: "Cannot resolve dependency" otherwise).
  explicit CTraditionalRecoveryFileLocator(IDependencyResolver* resolver);

  // This process's recovery file, computed once per locator.
  const char16_t* GetRecoveryFileName();
  // Appends the full paths of the orphans.
  void FindRecoveryFiles(std::vector<std::u16string>& files);
  // Whether a file of that name (a path's folder is ignored) belongs to no running copy of
  // the program; this process's own file counts as orphaned.
  bool IsOrphanRecoveryFile(const char16_t* name);

  const std::u16string& GetFolder() const { return m_folder; }

 private:
  std::u16string m_folder;
  std::u16string m_recoveryFile;
  IProcessChecker* m_processChecker;  // not owned
};

}  // namespace presenters
