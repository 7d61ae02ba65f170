#pragma once
// The project service: it holds the one open project of the process. It opens project,
// template, tool and data-definitions files (upgrading old ones), loads tools and records
// into the project, saves the project as a package without ever leaving half a file,
// marks and holds the open file, writes recovery files, keeps the user in the project
// team, searches the project and closes it. Everything finds it through the broker under
// kProjectServiceGuid; the main program registers it wrapped in CServiceObject.
//
// A load that fails leaves no project open: the half-read project is destroyed, global
// data is not monitored until the next good load, and OpenFile answers ocNotLoadable.
//
// The sources are split by area: ProjectService.cpp (state, listeners, start-up and
// shutdown), ProjectOpen.cpp, ProjectLoad.cpp, ProjectSave.cpp, ProjectStatus.cpp,
// ProjectLock.cpp, ProjectAutoSave.cpp, ProjectUser.cpp, ProjectTools.cpp,
// ProjectSearch.cpp, ProjectRelated.cpp and ProjectWeb.cpp.

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/model/Subject.h"
#include "core/team/TeamDocument.h"
#include "servicehub/AutoSaveWatch.h"
#include "servicehub/IProjectService.h"
#include "servicehub/LockFile.h"

class CDocument;
class CPersistStorage;
class CProjectDocument;
class CRelatedDocument;
class CTeamMember;
class CXmlStorage2;

class CProjectService : public IProjectService {
 public:
  // What a storage holds, by the class of its first object.
  enum EStorageType { stProject = 0, stOther = 1, stNone = 2 };
  // Where a save may go.
  enum ESaveTarget { stOwnFile = 0, stOtherFile = 1, stCancelled = 2 };
  // How a file may be opened.
  enum EOpenStatus { osReadWrite = 0, osReadOnly = 1, osDoNotOpen = 2 };

  CProjectService();
  virtual ~CProjectService();
  CProjectService(const CProjectService&) = delete;
  CProjectService& operator=(const CProjectService&) = delete;

  // ---- IProjectService ----
  bool IsAvailable() override { return m_project != nullptr; }
  // A listener already advised is not added twice; an unknown one is ignored on Unadvise.
  void Advise(IProjectEvents* sink) override;
  void Unadvise(IProjectEvents* sink) override;
  void SetUIHandler(IProjectUIHandler* handler) override { m_uiHandler = handler; }
  IProjectUIHandler* GetUIHandler() override { return m_uiHandler; }
  int NewProject(const char16_t* projectName, const char16_t* templateName, CDocument** document) override;
  int OpenFile(const char16_t* path, CDocument** document) override;
  int OpenFile(const char16_t* address, const char16_t* serverVersion, CDocument** document) override;
  int QueryDocumentType(CDocument* document) override;
  int SaveProject(const char16_t* path, bool asTemplate) override;
  bool CloseProject() override;
  bool SearchProject(const char16_t* pattern, SEARCHINFO* info) override;
  bool EnumSearchResults(SEARCHRESULTSINFO* result) override;
  CProjectDocument* GetProjectDoc() override { return m_project; }
  const char16_t* GetProjectFile() override { return m_projectFile.c_str(); }
  const char16_t* GetHttpAddress() override { return m_webAddress.c_str(); }
  CDocument* LoadDocFromStorage(CPersistStorage* storage, const char16_t* path) override;
  void DeleteDocFromProject(CDocument* document) override;
  int SaveDocToFile(CDocument* document, const char16_t* path) override;
  int SaveDocAndCustomDataDefToFile(CDocument* document, const char16_t* path, const char16_t* itemType,
                                    std::map<std::u16string, std::set<std::u16string>>* selection) override;
  void SetReadOnly(bool readOnly) override { m_readOnly = readOnly; }
  bool GetReadOnly() override { return m_readOnly; }
  bool IsBusy() override { return m_busy; }
  bool GetFileUpgraded() override { return m_fileUpgraded; }
  void SetAutoSave(int seconds) override;
  int DoAutoSave(const char16_t* path, std::string_view origin) override;
  void PrepareAutoSave() override;
  void SetViewer(bool viewer) override { m_viewer = viewer; }
  std::u16string GetLastCustomDataOpened() override { return m_lastCustomDataOpened; }
  const char16_t* GetProjectSource() override { return m_projectSource.c_str(); }
  void SetPackageFileVersion(const std::string& text) override { m_packageFileVersion = text; }
  std::string GetPackageFileVersion() override { return m_packageFileVersion; }
  void SetProjectFileTimeStamp(double localTime) override;

  // ---- Lifecycle ----
  // The loaded project becomes the open one: the file is set and held, the listeners hear
  // of it, the team is observed.
  void StartupProject(std::u16string path);
  // Closes the open project without asking: the listeners hear of it, then it is destroyed.
  void ShutdownProject();
  // Whether the open project may be closed (the user is asked); true when none is open.
  bool QueryCloseProject();

  // ---- Loading ----
  // Closes the open project and makes the project of the storage the open one, associated
  // with the path (null as empty). Returns the project's document part, or null when the
  // user kept the open project. Whatever the load throws reaches the caller with no
  // project open.
  // A damaged file's project (`untitled`) opens as a new project without a file, changed,
  // so that only Save As can keep it and the original stays as it is.
  CDocument* LoadProjectFromStorage(CPersistStorage* storage, const char16_t* path, bool untitled = false);
  // The class GUID of the storage's first object; the null GUID when there is none.
  GUID ReadGuidFromStorage(CPersistStorage* storage);
  int QueryStorageType(CPersistStorage* storage);
  // Opens the built-in blank project as a new project without a file.
  void LoadNewProject(const char16_t* path);
  // The format check and upgrade of a file on its way in: an open code; on 1 the load path
  // is the file to read (the path itself, or an upgraded temporary copy).
  int DoUpgrade(const std::u16string& path, std::u16string& loadPath, bool unused);
  void OnDamagedAfterOpen(const std::u16string& path);

  // ---- Saving ----
  // Writes a complete package for the storage into a private temporary file and puts it
  // in place of the target only when whole: 1, or 3, 4, 5 with the target unchanged. A
  // private temporary folder that is full or cannot be written gives way to the second
  // one (platform::SecondPrivateTempFolder); 3 and 5 mean that neither could hold it. A
  // related document whose stored copy is nowhere to be had is left out of the package and
  // listed in `missing`; the rest is saved. A recovery copy (`recovery` given) is written
  // 0600, with its record of origin as a part of the package.
  struct SRecoveryCopy {
    std::string_view origin;
  };
  static int WriteProjectPackage(const char16_t* target, CXmlStorage2* storage, const char* fileVersion,
                                 const char16_t* projectSource, const std::vector<CRelatedDocument*>* related,
                                 const std::string* extraDefinitions = nullptr,
                                 std::vector<CRelatedDocument*>* missing = nullptr,
                                 const SRecoveryCopy* recovery = nullptr);
  // Tells the user, once per document and session, which related documents were saved
  // without their stored copy.
  void ReportMissingStoredCopies(const std::vector<CRelatedDocument*>& missing);
  // Deletes the packages that processes which no longer run left half-built in the private
  // temporary folder (a kill during a save). Once per process, when the first service starts.
  static void SweepLeftPackages();
  void CleanTemplateFileForSave(CXmlStorage2* storage);
  void CreateBackupFile(const std::u16string& path);
  int GetSaveStatus(const std::u16string& currentPath, std::u16string& target);
  int GetOpenStatus(const char16_t* fileName);

  // ---- Lock files and the hold ----
  void CreateLockFile();
  // Takes the hold on the file (an open read-only descriptor); nothing for an empty path.
  void LockProject(const std::u16string& path);
  void UnlockProject();
  bool IsHolding() const { return m_hold >= 0; }
  const char16_t* GetLockFilePath() const { return m_lockFilePath.c_str(); }
  CReadOnlyUpdate* GetReadOnlyUpdate() { return m_readOnlyUpdate.get(); }
  CAutoSaveWatch* GetAutoSaveWatch() { return m_autoSaveWatch.get(); }

  // ---- Project user ----
  std::u16string CreateProjectUser();
  void OnNotify(CTeamMember* member, int hint, std::intptr_t data);
  void OnNotify(CTeamMembers* members, int hint, std::intptr_t data);

  // ---- Tools ----
  void AddDocToProject(CDocument* document);
  void NewDocumentInit(CDocument* document, double time, const std::u16string& userName);
  std::u16string GetPathFromTemplateName(const std::u16string& name);

  // ---- Related documents ----
  std::vector<CRelatedDocument*> GetAllRelatedDocuments();
  void CleanUpOrphanedRelatedDocumentFolders();

  // ---- Web ----
  int DownloadFileFromWeb(std::u16string& url, std::u16string& webAddress, int sharePointMajorVersion);
  static int GetSharepointMajorVersion(const char16_t* versionText);
  // Whether the last upload of the project to its library failed (the local copy is then
  // kept at close).
  bool GetUploadFailed() const { return m_uploadFailed; }
  bool GetSaveFailed() const { return m_saveFailed; }

 private:
  template <class T>
  class CForwarder : public CObserver<T> {
   public:
    explicit CForwarder(CProjectService* owner) : m_owner(owner) {}
    void OnNotify(T* subject, int hint, std::intptr_t data) override {
      if (m_owner) m_owner->OnNotify(subject, hint, data);
    }

   private:
    CProjectService* m_owner;
  };

  // The user's name from the session service, or empty.
  static std::u16string SessionUserName();
  void ShowError(const std::u16string& message);
  // Uploads the project file to its web address; tells the user when the library refused.
  void UploadToWeb();
  // The private folder into which downloads of this open go.
  std::u16string DownloadFolder();
  // The single-tool save, with the data definitions to carry in the package (or none).
  int SaveToolFile(CDocument* document, const char16_t* path, const std::string* definitions);
  void SetProject(CProjectDocument* project);

  std::unique_ptr<CAutoSaveWatch> m_autoSaveWatch;
  CProjectDocument* m_project = nullptr;
  bool m_readOnly = false;
  bool m_fileUpgraded = false;
  // Whether the upgrade folder holds the related documents of the file being opened: set by
  // an upgrade that succeeded, taken by the next project load and cleared when the open ends.
  bool m_upgradeFolderFilled = false;
  bool m_busy = false;
  bool m_viewer = false;
  std::u16string m_lockFilePath;
  std::u16string m_projectFile;
  std::u16string m_webAddress;
  int m_hold = -1;
  bool m_saveFailed = false;
  // The related documents already reported as saved without their stored copy.
  std::set<std::u16string> m_reportedMissingCopies;
  bool m_uploadFailed = false;
  std::u16string m_lastCustomDataOpened;
  std::u16string m_projectSource;
  std::string m_packageFileVersion;
  std::vector<IProjectEvents*> m_sinks;
  IProjectUIHandler* m_uiHandler = nullptr;
  std::vector<std::unique_ptr<SEARCHRESULTSINFO>> m_searchResults;
  int m_searchIndex = -1;
  std::unique_ptr<CForwarder<CTeamMembers>> m_teamListObserver;
  std::unique_ptr<CForwarder<CTeamMember>> m_teamMemberObserver;
  std::unique_ptr<CReadOnlyUpdate> m_readOnlyUpdate;
  std::u16string m_downloadFolder;
  std::u16string m_builtInTemplate;
  // Whether a project is open, for the auto-save watch's thread.
  std::atomic<bool> m_hasProject{false};
};
