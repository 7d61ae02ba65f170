#pragma once
// The server edition's record of one project: the repository item and its local copy in a
// folder of its own, "<download folder><record id>/", below the edition's download
// folder. The factory makes new records with their local paths.
//
// Names that come from the server (the last element of an item's path) choose the local
// file name, so they are reduced to a safe base name first: the characters a file name
// cannot hold become blanks, control characters are dropped, and "", "." and ".." give
// "Untitled.lvp"; the built path must lie directly in the record's folder. An empty or
// unusable download folder makes every creator answer null, never a relative path.

#include <cstdint>
#include <memory>
#include <string>

class IProcessChecker;

namespace presenters {

class IDependencyResolver;
class ITessarinApplicationSettings;

// What the main window reads of the open project, in both editions.
class IProjectInfo {
 public:
  virtual const std::u16string& GetLocalPath() const = 0;
  virtual const std::u16string& GetFileName() const = 0;
  virtual const std::u16string& GetAutoSavePath() const = 0;
  virtual uint32_t GetPID() const = 0;
  virtual bool GetReadOnly() const = 0;

 protected:
  ~IProjectInfo() = default;
};

class ITessarinProjectInfo : public virtual IProjectInfo {
 public:
  virtual ~ITessarinProjectInfo() = default;
  // A GUID text; names the record's folder and its entry in the local settings.
  virtual const std::u16string& GetRecordId() const = 0;
  // The repository id; empty while the project has never been uploaded.
  virtual const std::u16string& GetDashboardId() const = 0;
  // The item's path in the repository as the user sees it.
  virtual const std::u16string& GetServerPath() const = 0;
  // The local copy's modification time at the last upload or download (local automation date).
  virtual double GetFileTime() const = 0;
  // The local copy was replaced by its auto-save copy and holds changes the repository lacks.
  virtual bool GetRecovered() const = 0;
  virtual void CopyFrom(const ITessarinProjectInfo& other) = 0;
  virtual std::unique_ptr<ITessarinProjectInfo> Clone() const = 0;
  // All ten fields equal, the file times within IsDoubleEqual.
  virtual bool IsEqual(const ITessarinProjectInfo& other) const = 0;
};

class CTessarinProjectInfo : public ITessarinProjectInfo {
 public:
  const std::u16string& GetRecordId() const override { return m_recordId; }
  const std::u16string& GetDashboardId() const override { return m_dashboardId; }
  const std::u16string& GetServerPath() const override { return m_serverPath; }
  double GetFileTime() const override { return m_fileTime; }
  bool GetRecovered() const override { return m_recovered; }
  void CopyFrom(const ITessarinProjectInfo& other) override;
  std::unique_ptr<ITessarinProjectInfo> Clone() const override;
  bool IsEqual(const ITessarinProjectInfo& other) const override;
  const std::u16string& GetLocalPath() const override { return m_localPath; }
  const std::u16string& GetFileName() const override { return m_fileName; }
  const std::u16string& GetAutoSavePath() const override { return m_autoSavePath; }
  uint32_t GetPID() const override { return m_pid; }
  bool GetReadOnly() const override { return m_readOnly; }

  void SetLocalPath(const std::u16string& value) { m_localPath = value; }
  void SetRecordId(const std::u16string& value) { m_recordId = value; }
  void SetFileName(const std::u16string& value) { m_fileName = value; }
  void SetDashboardId(const std::u16string& value) { m_dashboardId = value; }
  void SetServerPath(const std::u16string& value) { m_serverPath = value; }
  void SetAutoSavePath(const std::u16string& value) { m_autoSavePath = value; }
  void SetReadOnly(bool value) { m_readOnly = value; }
  void SetPID(uint32_t value) { m_pid = value; }
  void SetFileTime(double value) { m_fileTime = value; }
  void SetRecovered(bool value) { m_recovered = value; }

 private:
  std::u16string m_localPath;
  std::u16string m_recordId;
  std::u16string m_fileName;
  std::u16string m_serverPath;
  std::u16string m_dashboardId;
  std::u16string m_autoSavePath;
  bool m_readOnly = false;
  uint32_t m_pid = 0;
  double m_fileTime = 0;
  bool m_recovered = false;
};

inline constexpr char16_t kProjectExtension[] = u".lvp";

// A name from outside as a local file name: invalid characters as blanks, control
// characters dropped, trimmed; "", "." and ".." give "Untitled.lvp".
std::u16string SafeLocalFileName(const std::u16string& name);
// A new record id: the braced GUID text.
std::u16string NewRecordId();
// Whether the text is a record id as NewRecordId writes it.
bool IsRecordId(const std::u16string& text);
// "<download folder><record id>/"; empty when the download folder is empty or the id is
// not a record id.
std::u16string RecordFolder(const std::u16string& downloadFolder, const std::u16string& recordId);

// Built on the stack; the records it returns are the caller's.
class CTessarinProjectInfoFactory {
 public:
  // Throws "Cannot resolve dependency" without the process checker or the settings.
  explicit CTessarinProjectInfoFactory(IDependencyResolver* resolver);

  // Only the process id set, to the current process.
  std::unique_ptr<CTessarinProjectInfo> CreateEmptyProjectInfo();
  // A never-uploaded project: "Untitled", local file "Untitled.lvp".
  std::unique_ptr<CTessarinProjectInfo> CreateBlankProjectInfo();
  // An item about to be downloaded: the local name is the last element of the server path.
  std::unique_ptr<CTessarinProjectInfo> CreateRepositoryProjectInfo(const std::u16string& dashboardId,
                                                                    const std::u16string& serverPath, bool readOnly);
  std::unique_ptr<CTessarinProjectInfo> CreateNewFileProjectInfo(const std::u16string& fileName);
  std::unique_ptr<CTessarinProjectInfo> CreateOverwriteProjectInfo(const std::u16string& dashboardId,
                                                                   const std::u16string& fileName);
  // Creates the record's folder; empty when it cannot be made or the path would leave it.
  std::u16string MakeDownloadPath(const std::u16string& recordId, const std::u16string& fileName);
  // The same folder, the file name with "as_" in front.
  static std::u16string MakeAutoSavePath(const std::u16string& localPath);

 private:
  // A new record with its id, file name and paths; null when the path cannot be made.
  std::unique_ptr<CTessarinProjectInfo> CreateRecord(const std::u16string& localName, const std::u16string& fileName);

  IProcessChecker* m_processChecker;         // not owned
  ITessarinApplicationSettings* m_settings;  // not owned
};

}  // namespace presenters
