#include "presenters/workflows/TraditionalProjectServiceProxy.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/catalog/DataDefinitions.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/model/RuntimeManager.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/FileUtil.h"
#include "groundwork/Format.h"
#include "groundwork/MessageText.h"
#include "platform/base/Ascii.h"
#include "platform/base/Folders.h"
#include "platform/base/Process.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/commands/ToolCommands.h"
#include "presenters/workflows/ProjectServiceUIHandler.h"
#include "presenters/workflows/TraditionalRecoveryFileLocator.h"
#include "presenters/workflows/ViewModelCodes.h"
#include "servicehub/IProjectService.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

namespace presenters {
namespace {

// The most copies of one installed project the user's folder takes ("Demo (99).lvp").
constexpr int kMaxUserCopies = 100;

// Puts a handler in place of the project service's for its scope.
class CScopedUIHandler {
 public:
  CScopedUIHandler(IProjectService* service, IProjectUIHandler* handler)
      : m_service(service), m_previous(service->GetUIHandler()) {
    m_service->SetUIHandler(handler);
  }
  ~CScopedUIHandler() { m_service->SetUIHandler(m_previous); }
  CScopedUIHandler(const CScopedUIHandler&) = delete;
  CScopedUIHandler& operator=(const CScopedUIHandler&) = delete;

 private:
  IProjectService* m_service;
  IProjectUIHandler* m_previous;
};

// Pops the status text it pushed when it goes.
class CScopedStatusText {
 public:
  CScopedStatusText(IViewService* service, const std::u16string& text) : m_service(service) {
    m_service->SetStatusText(text, 0);
  }
  ~CScopedStatusText() { m_service->SetStatusText(std::u16string(), 0); }
  CScopedStatusText(const CScopedStatusText&) = delete;
  CScopedStatusText& operator=(const CScopedStatusText&) = delete;

 private:
  IViewService* m_service;
};

bool IsServerEditionFile(const std::u16string& path) { return CLumivaneFileInfo(path).GetSku() != skuTraditional; }

// The path made absolute against the current folder, "." and ".." resolved: what the
// title, the lock, the saves and the recent files use, whatever was typed.
std::u16string AbsolutePath(const std::u16string& path) {
  if (path.empty() || groundwork::IsNetworkPath(path)) return path;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(platform::ToUtf8(path), error);
  return error ? path : platform::FromUtf8(absolute.lexically_normal().string());
}

// Whether the file lies in the program's installation (the samples beside the program).
bool IsInstalledFile(const std::u16string& path) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::weakly_canonical(platform::ProgramDataDir(), error);
  if (error) return false;
  const std::filesystem::path file = std::filesystem::weakly_canonical(platform::ToUtf8(path), error);
  if (error) return false;
  const std::filesystem::path inside = file.lexically_relative(program);
  return !inside.empty() && *inside.begin() != "..";
}

// A copy of an installed project in the user's folder (the settings' first folder, else the
// documents folder), under its own name or, where that is taken, "<name> (2)" and so on;
// empty when none could be made.
std::u16string UserCopyOf(const std::u16string& installed, IRegistryService* settings) {
  std::string folder = settings ? platform::ToUtf8(settings->GetString(u"\\General\\Folders", u"Initial", u"")) : "";
  if (folder.empty()) folder = platform::DocumentsFolder();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path source = platform::ToUtf8(installed);
  std::filesystem::path target = std::filesystem::path(folder) / source.filename();
  for (int n = 2; std::filesystem::exists(target, error) && n < kMaxUserCopies; ++n)
    target = std::filesystem::path(folder) /
             (source.stem().string() + " (" + std::to_string(n) + ")" + source.extension().string());
  if (std::filesystem::exists(target, error)) return {};
  if (!platform::CopyFileAtomically(source.string(), target.string())) return {};
  return platform::FromUtf8(target.string());
}

}  // namespace

CTraditionalProjectServiceProxy::CTraditionalProjectServiceProxy(IProjectService* projectService,
                                                                 IViewService* viewService,
                                                                 CTraditionalRecentFilesViewModel* recentFiles,
                                                                 IDependencyResolver* resolver)
    : m_projectService(projectService),
      m_viewService(viewService),
      m_recentFiles(recentFiles),
      m_saveCallback(ResolveOptional<ISaveUICallback>(resolver, IID_ISaveUICallback)),
      m_settings(ResolveOptional<IRegistryService>(resolver, servicehub::kRegistryServiceGuid)),
      m_uiHandler(std::make_unique<CProjectServiceUIHandler>(resolver)) {}

CTraditionalProjectServiceProxy::~CTraditionalProjectServiceProxy() = default;

std::u16string CTraditionalProjectServiceProxy::FormatFileMessage(int id, const char16_t* value) {
  return groundwork::Format(LoadPresentersString(static_cast<unsigned int>(id)).c_str(),
                            groundwork::Isolated(value ? value : u""));
}

int CTraditionalProjectServiceProxy::Open(const char16_t* path, ERecentFiles recentFiles) {
  std::u16string file = AbsolutePath(path ? path : u"");
  if (IsServerEditionFile(file)) return vmcTessarinFileInDesktop;
  // A project of the installation (a sample) opens as the user's own copy: its lock, its
  // backup and its saves never go into the program's folder.
  if (groundwork::ExtractFileExt(file) == u".lvp" && IsInstalledFile(file))
    if (std::u16string copy = UserCopyOf(file, m_settings); !copy.empty()) file = copy;
  if (!m_projectService || !m_viewService) return vmcSuccess;
  CDocument* document = nullptr;
  int status;
  {
    CScopedStatusText statusText(m_viewService, FormatFileMessage(IDS_OPENING_PROJECT_STATUS, file.c_str()));
    status = m_projectService->OpenFile(file.c_str(), &document);
  }
  if (status != ocRead) return MapOpenStatus(status);
  if (m_projectService->QueryDocumentType(document) == 1) {
    // A tool file: its view, with the custom data that came with it as the hint.
    const std::u16string customData = m_projectService->GetLastCustomDataOpened();
    CProjectDocument* project = m_projectService->GetProjectDoc();
    CDataStore* store = project ? project->GetDataStore() : nullptr;
    if (customData.empty())
      m_viewService->ShowDocument(document, &GUID_NULL, std::u16string());
    else if (store && store->GetCatalogItemByType(customData.c_str()))
      m_viewService->ShowDocument(document, &GUID_NULL, customData);
  } else if (m_projectService->QueryDocumentType(document) == 0 && recentFiles == ERecentFiles::kAdd && m_recentFiles &&
             *GetProjectFile()) {
    m_recentFiles->Add(CTraditionalRecentFileInfo(GetProjectFile()));
  }
  return vmcSuccess;
}

int CTraditionalProjectServiceProxy::OpenRecoveryFile(const char16_t* path) {
  const int code = Open(path, ERecentFiles::kSkip);
  if (code != vmcSuccess) return code;
  CRuntimeManager::Instance().SetDirty(true);
  m_recoveryCopy = GetProjectFile();
  m_recoveredFrom = CTraditionalRecoveryFileLocator::ReadOrigin(path ? path : u"").file;
  return code;
}

std::u16string CTraditionalProjectServiceProxy::GetOriginalFile() {
  const std::u16string file = GetProjectFile();
  return !m_recoveryCopy.empty() && file == m_recoveryCopy ? m_recoveredFrom : file;
}

int CTraditionalProjectServiceProxy::NewProject(std::u16string templatePath) {
  if (!groundwork::FileExists(templatePath)) return vmcSuccess;
  if (IsServerEditionFile(templatePath)) return vmcTessarinFileInDesktop;
  CDocument* document = nullptr;
  const int status = m_projectService->OpenFile(templatePath.c_str(), &document);
  return status == ocRead ? vmcSuccess : MapOpenStatus(status);
}

int CTraditionalProjectServiceProxy::NewTool(std::u16string templatePath) {
  if (!groundwork::FileExists(templatePath)) return vmcSuccess;
  if (IsServerEditionFile(templatePath)) return vmcTessarinFileInDesktop;
  CScopedUIHandler handler(m_projectService, m_uiHandler.get());
  CDocument* document = nullptr;
  const int status = m_projectService->OpenFile(templatePath.c_str(), &document);
  if (status != ocRead) return MapOpenStatus(status);
  m_viewService->ShowDocument(document, &GUID_NULL, std::u16string());
  return vmcSuccess;
}

int CTraditionalProjectServiceProxy::OpenBlankProject() {
  if (!m_projectService) return ocNothing;
  CDocument* document = nullptr;
  return m_projectService->NewProject(u"Project", u"Project", &document);
}

bool CTraditionalProjectServiceProxy::Save(bool saveAs) {
  const std::u16string path = GetProjectFile();
  if (CheckIfFileUpgraded(saveAs, groundwork::ExtractFileName(path))) return false;
  const bool readOnly = m_projectService->GetReadOnly();
  bool result = false;
  if (path.empty() || saveAs || readOnly) {
    std::u16string newName;
    int kind = sfkProject;
    if (GetSaveFileNameA(path, readOnly, newName, kind)) {
      switch (kind) {
        case sfkProject:
          newName = groundwork::VerifyExt(newName, u".lvp");
          result = SaveProjectOrTemplate(path, newName, readOnly, ETemplateSave::kProject);
          if (result && m_recentFiles) m_recentFiles->Add(CTraditionalRecentFileInfo(newName));
          break;
        case sfkTemplate:
          result =
              SaveProjectOrTemplate(path, groundwork::VerifyExt(newName, u".lvt"), readOnly, ETemplateSave::kTemplate);
          break;
        case sfkDefinitions: result = SaveLVD(groundwork::VerifyExt(newName, u".lvd")); break;
        default: break;
      }
    }
  } else {
    result = SaveFile(path, ETemplateSave::kProject);
  }
  if (m_viewService) m_viewService->SetStatusText(std::u16string(), 0);
  return result;
}

bool CTraditionalProjectServiceProxy::CheckIfFileUpgraded(bool& saveAs, std::u16string fileName) {
  if (saveAs || !m_projectService->GetFileUpgraded()) return false;
  switch (m_saveCallback->AskOverwriteUpgradedFile(fileName.c_str())) {
    case ufOverwrite: return false;
    case ufSaveAs: saveAs = true; return false;
    default: return true;
  }
}

bool CTraditionalProjectServiceProxy::GetSaveFileNameA(std::u16string currentPath, bool readOnly,
                                                       std::u16string& fileName, int& kind) {
  kind = sfkProject;
  fileName = currentPath;
  CProjectDocument* project = m_projectService->GetProjectDoc();
  // A recovered project goes back to its own file; the dialog asks before it replaces it.
  const std::u16string original = GetOriginalFile();
  if (original != currentPath && !original.empty()) {
    fileName = original;
  } else if ((fileName.empty() || readOnly) && project) {
    fileName = project->GetName();
    groundwork::ReplaceInvalidFileCharacters(fileName, u" ");
  }
  CDataDocument* data = project ? project->GetDataDoc() : nullptr;
  const bool definitions = data && data->GetCustomCatalogItems() && data->GetCustomCatalogItems()->GetCount() > 0;
  const std::u16string filter = LoadPresentersString(definitions ? IDS_SAVE_FILTER_WITH_DEFINITIONS : IDS_SAVE_FILTER);
  return m_saveCallback->GetSaveFileName(LoadPresentersString(IDS_SAVE_PROJECT_AS_TITLE).c_str(), filter.c_str(), kind,
                                         fileName);
}

bool CTraditionalProjectServiceProxy::SaveProjectOrTemplate(std::u16string currentPath, std::u16string newPath,
                                                            bool readOnly, ETemplateSave kind) {
  if (readOnly && platform::EqualsNoCaseAscii(newPath, currentPath)) {
    m_saveCallback->ShowErrorMessage(LoadPresentersString(IDS_DOCUMENT_LOCKED).c_str());
    return false;
  }
  return SaveFile(newPath, kind);
}

bool CTraditionalProjectServiceProxy::SaveFile(std::u16string path, ETemplateSave kind) {
  if (m_viewService)
    m_viewService->SetStatusText(
        FormatFileMessage(IDS_SAVING_PROJECT_STATUS, groundwork::ExtractFileName(path).c_str()), 0);
  const int status = m_projectService->SaveProject(path.c_str(), kind == ETemplateSave::kTemplate);
  // Only a written file is saved: the target left unchanged is reported, nothing written
  // (the user cancelled) is not. In every failure the project in memory is as it was and
  // the target untouched, so the program goes on, except where the project cannot be
  // written as a package document at all: no later save or recovery copy could keep it.
  switch (status) {
    case fsSaved: return true;
    case fsMoveFailed:
    case fsWriteFailed:
    case fsFileVersionFailed: m_saveCallback->ShowErrorMessage(SaveFailureMessage(status, path).c_str()); return false;
    case fsInvalidXml:
      m_saveCallback->ShowErrorMessage(SaveFailureMessage(status, path).c_str());
      m_saveCallback->TerminateApplication();
      return false;
    default: return false;
  }
}

bool CTraditionalProjectServiceProxy::SaveLVD(std::u16string path) {
  CProjectDocument* project = m_projectService->GetProjectDoc();
  if (!project) return false;
  bool written = false;
  const std::string data = CreateLVD(project, u"", written);
  if (WriteDataToFile(data, path)) return true;
  // Said as a project's failed save is: why, and that the project is still open.
  SSaveFailure why{errno, groundwork::ToNativePath(groundwork::ExtractFilePath(path))};
  if (why.folder.empty()) why.folder = "./";
  m_saveCallback->ShowErrorMessage(SaveFailureMessage(fsMoveFailed, path, why).c_str());
  return false;
}

bool CTraditionalProjectServiceProxy::WriteDataToFile(const std::string& data, std::u16string path) {
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  return platform::WriteFileAtomically(groundwork::ToNativePath(path), data);
}

// The copy carries its record inside, so the two are put in place by one rename: a run
// killed at any moment leaves the old copy with its record or the new one with its own.
int CTraditionalProjectServiceProxy::SaveRecoveryFile(const std::u16string& path) {
  CScopedUIHandler handler(m_projectService, m_uiHandler.get());
  CProjectDocument* project = m_projectService->GetProjectDoc();
  const std::string record = CTraditionalRecoveryFileLocator::OriginRecord(
      SRecoveryOrigin{GetOriginalFile(), project && project->GetName() ? project->GetName() : u""});
  // A failed write leaves the old copy as it was, with its record.
  if (m_projectService->DoAutoSave(path.c_str(), record) != fsSaved) return vmcRecoverySaveFailed;
  // A record that an older run kept beside the copy is of no more use.
  CTraditionalRecoveryFileLocator::DropOrigin(path);
  return vmcSuccess;
}

bool CTraditionalProjectServiceProxy::CloseProject() { return m_projectService->CloseProject(); }

bool CTraditionalProjectServiceProxy::IsProjectOpen() { return m_projectService->GetProjectDoc() != nullptr; }

const char16_t* CTraditionalProjectServiceProxy::GetProjectFile() { return m_projectService->GetProjectFile(); }

}  // namespace presenters
