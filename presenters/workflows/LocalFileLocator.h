#pragma once
// The entries of the server edition's local copies in the local settings, one sub-key of
// "TessarinDownloadedFiles" per record (named by the record id) with "LocalPath",
// "ServerPath", "AutoSavePath", "DashboardId", "ReadOnly", "PID" and "FileTime", written
// in plain form. A later start finds the copies a run left behind by their "PID", the only
// ownership mark between running instances; each operation is one update of the store.
//
// The entries are the settings file's and may name any path: a record's folder is deleted
// only through DeleteRecordFolder, which touches nothing but "<download folder><record
// id>/" and only when the entry's local path lies in it. Otherwise the entry goes and no
// folder is touched. Missing items read as their defaults ("ReadOnly" as true).

#include <memory>
#include <string>
#include <vector>

#include "presenters/workflows/ProjectInfo.h"

class ILocalRegistryService;
class IProcessChecker;

namespace presenters {

// The record's folder when the record id is a record id and the local path lies directly
// in "<download folder><record id>/"; empty otherwise.
std::u16string OwnedRecordFolder(const std::u16string& downloadFolder, const std::u16string& recordId,
                                 const std::u16string& localPath);
// Deletes that folder with everything in it (links are removed, never followed); nothing
// when OwnedRecordFolder is empty. True when a folder was deleted.
bool DeleteRecordFolder(const std::u16string& downloadFolder, const std::u16string& recordId,
                        const std::u16string& localPath);

class CLocalFileLocator {
 public:
  // Throws "Cannot resolve dependency ILocalRegistryService." without the local settings;
  // without the edition settings no folder is ever deleted.
  explicit CLocalFileLocator(IDependencyResolver* resolver);
  virtual ~CLocalFileLocator() = default;

  void SaveProjectInfo(const ITessarinProjectInfo& record);
  // Deletes the entry, and the record's folder under the rule above.
  void RemoveProjectInfo(const ITessarinProjectInfo& record);

 private:
  ILocalRegistryService* m_settings;        // not owned
  ITessarinApplicationSettings* m_edition;  // not owned; may be null
};

class CTessarinRecoveryFileLocator {
 public:
  // Throws "Cannot resolve dependency" without the local settings or the process checker.
  explicit CTessarinRecoveryFileLocator(IDependencyResolver* resolver);

  // Appends a record for every copy left by a process that no longer runs and whose local
  // or auto-save copy exists; entries with neither go, with their folder.
  void FindRecoveryFiles(std::vector<std::unique_ptr<CTessarinProjectInfo>>& found);
  // Null when there is no entry.
  std::unique_ptr<CTessarinProjectInfo> LoadProjectInfo(const std::u16string& recordId);
  // Marks the entry as the current process's.
  void ClaimProjectInfo(const std::u16string& recordId);

 private:
  std::vector<std::u16string> ListRecordIds();
  std::unique_ptr<CTessarinProjectInfo> ReadRecord(const std::u16string& recordId);
  // Appends the record when a copy exists; otherwise removes its entry and folder.
  void Recover(std::unique_ptr<CTessarinProjectInfo> record, std::vector<std::unique_ptr<CTessarinProjectInfo>>& found);

  ILocalRegistryService* m_settings;        // not owned
  IProcessChecker* m_processChecker;        // not owned
  ITessarinApplicationSettings* m_edition;  // not owned; may be null
};

}  // namespace presenters
