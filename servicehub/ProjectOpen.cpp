// Opening files: the format check and upgrade, and the choice between a project and a
// tool by the class of the first stored object.
#include <unistd.h>

#include <memory>

#include "core/catalog/DataDefinitions.h"
#include "core/catalog/ImportLVDSummary.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "core/tasks/TaskDocument.h"
#include "core/tasks/TaskRecordScan.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/FileUtil.h"
#include "groundwork/HttpUtil.h"
#include "groundwork/LVFileHelper.h"
#include "groundwork/MessageText.h"
#include "groundwork/StringUtil.h"
#include "groundwork/WssUtil.h"
#include "platform/base/Folders.h"
#include "platform/base/SafeFiles.h"
#include "servicehub/ProjectService.h"
#include "servicehub/ProjectServiceInternal.h"
#include "servicehub/ServicehubStrings.h"
#include "upgrade/Upgrade.h"

using servicehub::LowerExtension;

namespace {
bool InTemporaryFolder(const std::u16string& path) {
  const std::u16string folder = groundwork::GetTempFileDir();
  return !folder.empty() &&
         groundwork::ToNativePath(groundwork::ExtractFilePath(path)) == groundwork::ToNativePath(folder);
}
}  // namespace

int CProjectService::OpenFile(const char16_t* pathText, CDocument** document) {
  if (document) *document = nullptr;
  m_lastCustomDataOpened.clear();
  std::u16string path = pathText ? pathText : u"";
  if (m_viewer && groundwork::ExtractFileExt(path) == u".lvd") return ocViewerRefused;
  if (path.empty()) return ocNothing;
  // Only a regular file is read: a folder, a named pipe or a device in a project's place
  // would block the program or never end.
  if (const platform::FileFacts facts = platform::InspectFile(groundwork::ToNativePath(path));
      facts.exists && !facts.regular) {
    ShowError(servicehub::FillPlaceholder(ServicehubString(IDS_NOT_A_FILE), path));
    return ocNothing;
  }
  // A save that was killed may have left its new file beside the project (a file system
  // without unnamed files); its writer is gone, so it goes now. A file of the program's own
  // temporary folder (a page of an import, opened once and deleted) was never saved in
  // place: that folder, which holds every page still to come, is not listed for each.
  if (!groundwork::IsNetworkPath(path) && !InTemporaryFolder(path))
    platform::RemoveAbandonedPartialFiles(groundwork::ToNativePath(path));

  std::u16string networkPath;
  if (groundwork::IsNetworkPath(path)) {
    // Worked on from a private local copy; the copy stays while the project is open.
    const std::u16string folder = DownloadFolder();
    const std::u16string copy = folder.empty() ? folder : folder + groundwork::ExtractFileName(path);
    if (!folder.empty() && platform::CopyFileAtomically(groundwork::ToNativePath(path), groundwork::ToNativePath(copy),
                                                        platform::FileKind::kPrivate)) {
      networkPath = path;
      path = copy;
    }
  }

  std::u16string loadPath;
  int result = DoUpgrade(path, loadPath, /*unused=*/false);
  // A package is read through the private temporary folder: without it every package would
  // look invalid, so the user hears which folder is wrong instead.
  if (result == ocInvalid && !servicehub::TempFolderUsable()) {
    std::u16string message = servicehub::FillPlaceholder(ServicehubString(IDS_NO_TEMP_FOLDER), path);
    groundwork::StringReplace(message, u"%t",
                              groundwork::Isolated(groundwork::FromUtf8(platform::PrivateTempFolderPlace())).c_str());
    ShowError(message);
    return ocNothing;
  }
  if (result != ocRead) return result;

  CDocument* loaded = nullptr;
  {
    CXmlStorage2 storage;
    // A project's task records are read at their first use, not at the open, when the
    // contents hold them in the plain form the program writes.
    storage.SetContentsRewrite(SetTaskRecordsAside);
    CLVFileHelper file;
    file.Open(loadPath.c_str());
    try {
      int type = stNone;
      const bool contents = file.HasXmlDoc(CLVFileHelper::xffContents);
      if (contents) {
        if (!storage.LoadFromFile(groundwork::ToUtf8(loadPath).c_str()))
          result = ocNotLoadable;
        else
          type = QueryStorageType(&storage);
        // Contents whose first object is of no kind this program knows load nothing.
        if (result == ocRead && type == stNone) result = ocNotLoadable;
      }
      // A damaged file of which only a part could be read is said so, and its project
      // opens without the file, so that no plain Save writes the part over the whole.
      const bool damaged = result == ocRead && storage.WasRecovered();
      // Definitions go into the open project only for a file of definitions or of a tool,
      // before the tool loads; a project file brings its own project.
      if (file.HasXmlDoc(CLVFileHelper::xffCustomDataDef) && (!contents || type == stOther) && m_project) {
        std::string text;
        file.GetXml(CLVFileHelper::xffCustomDataDef, text);
        CImportLVDSummary summary;
        LoadLVD(m_project, std::move(text), &summary);
        if (m_uiHandler) m_uiHandler->ShowImportSummary(&summary, loadPath.c_str());
      }
      if (damaged) ShowError(servicehub::FillPlaceholder(ServicehubString(IDS_DAMAGED_FILE), path));
      if (result == ocRead && type == stOther) {
        loaded = LoadDocFromStorage(&storage, path.c_str());
        if (!loaded) result = ocNotLoadable;
      } else if (result == ocRead && type == stProject) {
        const std::u16string& associated = networkPath.empty() ? path : networkPath;
        loaded = LoadProjectFromStorage(&storage, associated.c_str(), damaged);
        if (loaded) {
          // Task records read at their first use that cannot be read after all are said
          // damaged as at an open, before any save can write the project over its file.
          CTaskDocument::DamagedTasksReport() = [this, path] { OnDamagedAfterOpen(path); };
          // The backup is of a whole file only: a damaged one never replaces it.
          if (LowerExtension(path) == u".lvp" && !damaged) CreateBackupFile(associated);
          m_projectSource = path;
          m_webAddress.clear();
          m_uploadFailed = false;
        }
      }
      // The objects are built: the tree goes, freed off the user's path.
      storage.ReleaseDocument();
    } catch (...) {
      // A file that cannot be read whole opens nothing; a half-read project is gone.
      loaded = nullptr;
      result = ocNotLoadable;
    }
  }
  if (loadPath != path) groundwork::DeleteFile(loadPath);
  m_upgradeFolderFilled = false;
  if (document) *document = loaded;
  return result;
}

// As for a file found damaged at its open: the user is told, and the project goes on
// without its file, so that no plain Save writes what was read over the whole.
void CProjectService::OnDamagedAfterOpen(const std::u16string& path) {
  ShowError(servicehub::FillPlaceholder(ServicehubString(IDS_DAMAGED_FILE), path));
  if (!m_readOnly && !m_lockFilePath.empty()) groundwork::DeleteFile(m_lockFilePath);
  m_lockFilePath.clear();
  m_projectFile.clear();
  CRuntimeManager::Instance().SetDirty(true);
}

int CProjectService::DoUpgrade(const std::u16string& path, std::u16string& loadPath, bool) {
  m_upgradeFolderFilled = false;
  if (groundwork::FromUtf8(CRuntimeManager::Instance().GetFileFormat()) != Upgrade::GetLatestFormat()) return ocNothing;
  switch (Upgrade::CanUpgradeFile(path.c_str())) {
    case Upgrade::ucNoFormat: return ocInvalid;
    case Upgrade::ucCurrent:
      loadPath = path;
      m_fileUpgraded = false;
      return ocRead;
    case Upgrade::ucUpgradable: {
      const std::u16string temp = groundwork::BuildTempFileName(u"");
      const bool projectFile = LowerExtension(path) == u".lvp";
      if (!temp.empty() && temp.back() != u'/' && Upgrade::UpgradeFile(path.c_str(), temp.c_str())) {
        loadPath = temp;
        m_upgradeFolderFilled = true;
        if (projectFile) m_fileUpgraded = true;
        return ocRead;
      }
      if (projectFile) m_fileUpgraded = false;
      return ocNothing;
    }
    case Upgrade::ucTooOld: return ocTooOld;
    case Upgrade::ucTooNew: return ocTooNew;
    default: return ocNothing;
  }
}

int CProjectService::NewProject(const char16_t* projectName, const char16_t* templateName, CDocument** document) {
  const std::u16string name = projectName ? projectName : u"";
  const std::u16string templ = templateName ? templateName : u"";
  if (name.empty() || templ.empty()) return ocNothing;
  const std::u16string path = GetPathFromTemplateName(templ);
  const int result = OpenFile(path.c_str(), document);
  if (path == m_builtInTemplate) {
    servicehub::RemoveBuiltInTemplate(m_builtInTemplate);
    m_builtInTemplate.clear();
  }
  return result;
}

int CProjectService::OpenFile(const char16_t* address, const char16_t* serverVersion, CDocument** document) {
  if (document) *document = nullptr;
  std::u16string url = address ? address : u"";
  std::u16string webAddress;
  const int major = GetSharepointMajorVersion(serverVersion);
  url = groundwork::HttpEncodeUrl(url);
  const int status = DownloadFileFromWeb(url, webAddress, major);
  const auto undoCheckout = [&webAddress] {
    if (webAddress.empty()) return;
    groundwork::CWssErrorInfo info;
    groundwork::WssUncheckoutDocument(webAddress.c_str(), &info);
  };
  if (status == osDoNotOpen) {
    undoCheckout();
    ShowError(servicehub::FillPlaceholder(ServicehubString(IDS_UPGRADE_FAILED), url));
    return ocNothing;
  }
  const int result = OpenFile(url.c_str(), document);
  m_webAddress = GetReadOnly() ? std::u16string() : webAddress;
  if (result != ocRead) undoCheckout();
  return result;
}
