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

// What a recovery file is a copy of: the project's own file (empty for a project never
// saved) and its name, the two texts in UTF-8, each ended by a zero byte. The copy carries
// it as its part kRecoveryOriginPart, so that copy and record are put in place together and
// every copy made of it has it too. Copies of older runs have it beside them instead, as
// "<recovery file>.origin" (which the recovery files' pattern never lists). A recovery file
// without either is still listed and opened: its origin is then empty.
struct SRecoveryOrigin {
  std::u16string file;
  std::u16string name;
};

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

  // The origin of a recovery file or of a copy of one: its own part, else the record beside
  // it; empty when it has neither.
  static SRecoveryOrigin ReadOrigin(const std::u16string& recoveryFile);
  // The bytes of the record, as the copy's part holds them.
  static std::string OriginRecord(const SRecoveryOrigin& origin);
  // Writes the origin beside the recovery file, in one safe step; false when it could not.
  static bool WriteOrigin(const std::u16string& recoveryFile, const SRecoveryOrigin& origin);
  // Removes the origin beside the recovery file (the file stays): a copy that carries its
  // own record leaves none of an older run beside it.
  static void DropOrigin(const std::u16string& recoveryFile);
  // The recovery file and its origin go, or move, or are copied together.
  static void DeleteRecoveryFile(const std::u16string& recoveryFile);
  static bool MoveRecoveryFile(const std::u16string& from, const std::u16string& to);
  static bool CopyRecoveryFile(const std::u16string& from, const std::u16string& to);

 private:
  std::u16string m_folder;
  std::u16string m_recoveryFile;
  IProcessChecker* m_processChecker;  // not owned
};

}  // namespace presenters
