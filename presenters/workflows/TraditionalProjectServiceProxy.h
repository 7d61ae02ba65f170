#pragma once
// The desktop edition's one door to the project service. The desktop application view
// model owns one and runs every project command through it: open a file or a recovery
// file, a new project or tool from a template, the blank project, save (as project,
// template or data definitions), the recovery file, close. Beside the service it keeps
// the refusal of the server edition's files, the status-bar texts, the recent files, the
// save dialog, the read-only and upgraded-file rules, and turns the service's statuses
// into view-model codes (0 success, else the id of the message the caller shows). A file
// is opened by its absolute path, as typed or not; a project of the program's installation
// (a sample) opens as the user's own copy in the user's folder, so nothing is written
// beside the program.
//
// A save counts only when the service wrote the file (fsSaved): a save that wrote
// nothing or left the target unchanged answers false, so that a close does not go on to
// discard the changes. While NewTool and SaveRecoveryFile run, the service talks to the
// proxy's own user-interface handler; the earlier handler is back afterwards whatever
// happened. User-interface thread only.

#include <memory>
#include <string>

class IProjectService;
class IProjectUIHandler;
class IRegistryService;
class IViewService;

namespace presenters {

class CProjectServiceUIHandler;
class CTraditionalRecentFilesViewModel;
class IDependencyResolver;
class ISaveUICallback;

// The save dialog's kinds, its filter index.
enum ESaveFileKind : int { sfkProject = 1, sfkTemplate = 2, sfkDefinitions = 3 };
enum class ETemplateSave { kProject, kTemplate };
enum class ERecentFiles { kSkip, kAdd };

class CTraditionalProjectServiceProxy {
 public:
  // All borrowed; the recent files may be null. The resolver gives ISaveUICallback
  // (without it the save operations must not be called) and serves the own handler.
  CTraditionalProjectServiceProxy(IProjectService* projectService, IViewService* viewService,
                                  CTraditionalRecentFilesViewModel* recentFiles, IDependencyResolver* resolver);
  ~CTraditionalProjectServiceProxy();
  CTraditionalProjectServiceProxy(const CTraditionalProjectServiceProxy&) = delete;
  CTraditionalProjectServiceProxy& operator=(const CTraditionalProjectServiceProxy&) = delete;

  // A project joins the recent files; a tool file opens its view.
  int Open(const char16_t* path) { return Open(path, ERecentFiles::kAdd); }
  int Open(const char16_t* path, ERecentFiles recentFiles);
  // Opened without a recent-files entry and marked as changed. While the copy is the open
  // project, its save proposes the file it was recovered from (the record beside the copy).
  int OpenRecoveryFile(const char16_t* path);
  // The file that the open project belongs to: its own, or the one it was recovered from
  // (empty when unknown or never saved).
  std::u16string GetOriginalFile();
  // A missing template does nothing (0).
  int NewProject(std::u16string templatePath);
  int NewTool(std::u16string templatePath);
  // The service's status of NewProject with its blank "Project".
  int OpenBlankProject();
  bool Save(bool saveAs);
  // 0, or vmcRecoverySaveFailed. The project's file and name are recorded beside the copy,
  // so that the next start can name them.
  int SaveRecoveryFile(const std::u16string& path);
  bool CloseProject();
  bool IsProjectOpen();
  // Empty for a project without a file.
  const char16_t* GetProjectFile();

  // ---- The steps of the above ----
  // The text of the id with `value` in its "%s".
  static std::u16string FormatFileMessage(int id, const char16_t* value);
  // Asks about a file upgraded on open; true when the user cancelled.
  bool CheckIfFileUpgraded(bool& saveAs, std::u16string fileName);
  // The save dialog; true when the user chose a name (and a kind).
  bool GetSaveFileNameA(std::u16string currentPath, bool readOnly, std::u16string& fileName, int& kind);
  bool SaveProjectOrTemplate(std::u16string currentPath, std::u16string newPath, bool readOnly, ETemplateSave kind);
  bool SaveFile(std::u16string path, ETemplateSave kind);
  // The project's data definitions; a failure is shown with the path.
  bool SaveLVD(std::u16string path);
  // Replaces the file with the bytes in one safe step; a read-only file is refused.
  static bool WriteDataToFile(const std::string& data, std::u16string path);

 private:
  IProjectService* m_projectService;                // not owned
  IViewService* m_viewService;                      // not owned
  CTraditionalRecentFilesViewModel* m_recentFiles;  // not owned, may be null
  ISaveUICallback* m_saveCallback;                  // not owned, may be null
  IRegistryService* m_settings;                     // not owned, may be null: the user's folders
  std::unique_ptr<CProjectServiceUIHandler> m_uiHandler;
  std::u16string m_recoveryCopy;   // the recovery copy last opened
  std::u16string m_recoveredFrom;  // the file it is a copy of; empty when unknown
};

}  // namespace presenters
