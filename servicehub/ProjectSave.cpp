// Saving the project as a package, the package writer, the backup and the time stamp.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>

#include "core/document/RelatedDocument.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/FileUtil.h"
#include "groundwork/MessageText.h"
#include "groundwork/StringUtil.h"
#include "groundwork/WssUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "groundwork/Zip.h"
#include "platform/base/Folders.h"
#include "platform/base/Process.h"
#include "platform/base/SafeFiles.h"
#include "servicehub/ProjectService.h"
#include "servicehub/ProjectServiceInternal.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ServicehubStrings.h"

namespace {

bool AppendPart(const std::u16string& package, const char16_t* name, const std::string& bytes) {
  groundwork::CZip zip;
  if (!zip.Open(package.c_str(), /*append=*/true)) return false;
  if (!zip.AddPart(name, bytes.data(), static_cast<unsigned int>(bytes.size()))) {
    zip.Discard();
    return false;
  }
  return zip.Close();
}

// Replaces the target with the finished package: a new file in the target's folder,
// flushed, then renamed over it. The target is untouched on any failure. 0, or the errno of
// the failure.
int PutInPlace(const std::u16string& package, const std::u16string& target, platform::FileKind kind) {
  if (target.empty()) return ENOENT;
  const int source = ::open(groundwork::ToNativePath(package).c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return errno != 0 ? errno : EIO;
  platform::AtomicFileWriter writer(groundwork::ToNativePath(target), kind);
  const bool written = writer.IsOpen() && writer.WriteFrom(source) && writer.Commit();
  ::close(source);
  return written ? 0 : writer.Error() != 0 ? writer.Error() : EIO;
}

thread_local SSaveFailure t_lastFailure;

// The folder of a path, with its separator.
std::string FolderOf(const std::u16string& path) {
  const std::string native = groundwork::ToNativePath(path);
  const std::size_t slash = native.find_last_of('/');
  return slash == std::string::npos ? std::string("./") : native.substr(0, slash + 1);
}

// The sentence that says why, or empty when the system said nothing.
std::u16string SaveFailureReason(const SSaveFailure& why) {
  ServicehubStringId id;
  switch (why.error) {
    case 0: return std::u16string();
    case ENOSPC:
    case EDQUOT:
    case EFBIG: id = IDS_SAVE_NO_SPACE; break;
    case ENOENT:
    case ENOTDIR: id = IDS_SAVE_FOLDER_GONE; break;
    case EACCES:
    case EPERM: id = IDS_SAVE_NO_PERMISSION; break;
    case EROFS: id = IDS_SAVE_READ_ONLY_DISK; break;
    default: {
      std::u16string text = ServicehubString(IDS_SAVE_SYSTEM_ERROR);
      groundwork::StringReplace(text, u"%m", groundwork::FromUtf8(std::strerror(why.error)).c_str());
      return text;
    }
  }
  std::u16string text = ServicehubString(id);
  groundwork::StringReplace(text, u"%f", groundwork::Isolated(groundwork::FromUtf8(why.folder)).c_str());
  return text;
}

// A package is built under a name that starts with the id of the process building it, so
// that what a killed process left can be told from what a running one is writing.
constexpr std::string_view kPackagePrefix = "save-";

std::u16string PackageTempName() {
  return groundwork::FromUtf8(std::string(kPackagePrefix) + std::to_string(platform::CurrentProcessId()) + "-") +
         groundwork::GUIDToString(groundwork::CreateGUID(), /*withoutBraces=*/true) + u".lvp";
}

// Whether the process of that id may still be building its package: it runs, whatever its
// program. Every program built on these services shares the folder (the program, the build's
// template and sample writers, the test programs, and those of other builds and
// installations), so a running process is never robbed of its package; a package that a
// killed process left stays only while another process holds its id.
bool MayStillWrite(DWORD pid) { return pid != platform::CurrentProcessId() && platform::ProcessIsRunning(pid); }

// Deletes the packages that processes which no longer run left in the folder.
void SweepPackagesIn(const std::string& folder) {
  if (folder.empty()) return;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, kPackagePrefix.size(), kPackagePrefix) != 0) continue;
    const std::size_t digits = name.find('-', kPackagePrefix.size());
    if (digits == std::string::npos || digits == kPackagePrefix.size()) continue;
    DWORD pid = 0;
    const char* first = name.data() + kPackagePrefix.size();
    if (std::from_chars(first, name.data() + digits, pid).ptr != name.data() + digits) continue;
    std::error_code kind;
    if (!it->is_regular_file(kind) || MayStillWrite(pid)) continue;
    groundwork::DeleteFile(groundwork::FromUtf8(it->path().string()));
  }
}

// A package being built; its file goes with the object.
class CPackageFile {
 public:
  explicit CPackageFile(std::u16string path) : m_path(std::move(path)) {}
  ~CPackageFile() { groundwork::DeleteFile(m_path); }
  CPackageFile(const CPackageFile&) = delete;
  CPackageFile& operator=(const CPackageFile&) = delete;
  const std::u16string& Path() const { return m_path; }

 private:
  std::u16string m_path;
};

// Builds the whole package at `package`: 1, or the status of the step that failed (3 the
// contents, 4 a related document or the definitions, 5 the file version).
int BuildPackage(const std::u16string& package, CXmlStorage2* storage, const char* fileVersion,
                 const char16_t* projectSource, const std::vector<CRelatedDocument*>* related,
                 const std::string* extraDefinitions, std::string_view origin,
                 std::vector<CRelatedDocument*>& missing) {
  missing.clear();
  if (!storage->SaveToArchive(groundwork::ToUtf8(package).c_str())) return fsWriteFailed;
  if (related) {
    for (CRelatedDocument* document : *related) {
      if (!document) continue;
      switch (document->SaveToZip(package.c_str(), projectSource ? projectSource : u"")) {
        case CRelatedDocument::EStoredCopy::kWritten: break;
        // Nowhere to be had: the old file lacks it too, so keeping the old file saves
        // nothing of it, and refusing would keep the rest of the work from being saved.
        case CRelatedDocument::EStoredCopy::kMissing: missing.push_back(document); break;
        // A stored copy that cannot be carried over would be lost with the old file.
        case CRelatedDocument::EStoredCopy::kFailed: return fsMoveFailed;
      }
    }
  }
  if (fileVersion && *fileVersion && !AppendPart(package, u"FileVersion", fileVersion)) return fsFileVersionFailed;
  if (extraDefinitions && !extraDefinitions->empty() && !AppendPart(package, u"CustomDataDef.xml", *extraDefinitions))
    return fsMoveFailed;
  if (!origin.empty() && !AppendPart(package, kRecoveryOriginPart, std::string(origin))) return fsMoveFailed;
  return fsSaved;
}

}  // namespace

const SSaveFailure& LastSaveFailure() { return t_lastFailure; }

void servicehub::ForgetSaveFailure() { t_lastFailure = SSaveFailure(); }

std::u16string SaveFailureMessage(int status, const std::u16string& target) {
  return SaveFailureMessage(status, target, LastSaveFailure());
}

std::u16string SaveFailureMessage(int status, const std::u16string& target, const SSaveFailure& why) {
  const std::u16string reason = SaveFailureReason(why);
  switch (status) {
    case fsInvalidXml: return servicehub::FillPlaceholder(ServicehubString(IDS_UNRECOVERABLE_SAVE), target);
    case fsWriteFailed:
    case fsFileVersionFailed: {
      // The folder that refused the package, the second one when the first gave way to it.
      const std::string folder = why.folder.empty() ? platform::PrivateTempFolderPlace() : why.folder;
      std::u16string message = servicehub::FillPlaceholder(
          ServicehubString(reason.empty() ? IDS_TEMP_FOLDER_FULL : IDS_TEMP_FOLDER_REFUSED), target);
      groundwork::StringReplace(message, u"%t", groundwork::Isolated(groundwork::FromUtf8(folder)).c_str());
      groundwork::StringReplace(message, u"%r", reason.c_str());
      return message;
    }
    case fsMoveFailed: {
      std::u16string message = servicehub::FillPlaceholder(ServicehubString(IDS_SAVE_FAILED_WHY), target);
      groundwork::StringReplace(message, reason.empty() ? u"%r\n\n" : u"%r", reason.c_str());
      return message;
    }
    default: return std::u16string();
  }
}

void CProjectService::SweepLeftPackages() { SweepPackagesIn(groundwork::ToNativePath(groundwork::GetTempFileDir())); }

int CProjectService::WriteProjectPackage(const char16_t* target, CXmlStorage2* storage, const char* fileVersion,
                                         const char16_t* projectSource, const std::vector<CRelatedDocument*>* related,
                                         const std::string* extraDefinitions, std::vector<CRelatedDocument*>* missing,
                                         const SRecoveryCopy* recovery) {
  servicehub::ForgetSaveFailure();
  if (!target || !*target || !storage) return fsMoveFailed;
  std::vector<CRelatedDocument*> left;
  if (!missing) missing = &left;
  // The private temporary folder first. The runtime folder that usually holds it is a small
  // memory file system, which a large project fills: then the private folder of the
  // system's temporary folder serves. A package is never built beside the target.
  int status = fsWriteFailed;  // no folder to build the package in
  for (const bool second : {false, true}) {
    const std::string folder =
        second ? platform::SecondPrivateTempFolder() : groundwork::ToNativePath(groundwork::GetTempFileDir());
    if (folder.empty()) continue;
    if (second) SweepPackagesIn(folder);
    const CPackageFile package(groundwork::FromUtf8(folder) + PackageTempName());
    errno = 0;
    status = BuildPackage(package.Path(), storage, fileVersion, projectSource, related, extraDefinitions,
                          recovery ? recovery->origin : std::string_view(), *missing);
    // What the system said of the folder; a related document that could not be carried
    // over is no fault of the folder.
    const bool folderFailed = status == fsWriteFailed || status == fsFileVersionFailed;
    t_lastFailure = SSaveFailure{folderFailed ? errno : 0, folder};
    if (status == fsSaved) {
      const platform::FileKind kind = recovery ? platform::FileKind::kPrivateNoLink : platform::FileKind::kDocument;
      t_lastFailure = SSaveFailure{PutInPlace(package.Path(), target, kind), FolderOf(target)};
      return t_lastFailure.error == 0 ? fsSaved : fsMoveFailed;
    }
    // Only a folder that is full or cannot be written is worth another one.
    if (status != fsWriteFailed && status != fsFileVersionFailed) return status;
  }
  return status;
}

int CProjectService::SaveProject(const char16_t* path, bool asTemplate) {
  std::u16string target = path ? path : u"";
  if (!m_project) return fsNotSaved;
  const int targetStatus = GetSaveStatus(m_projectFile, target);
  // The user cancelled: nothing was saved, and the callers must not take it for a save.
  if (targetStatus == stCancelled) return fsNotSaved;

  int result = fsSaved;
  bool released = false;
  std::vector<CRelatedDocument*> missing;
  try {
    CXmlStorage2 storage;
    storage.NewDoc();
    m_project->Save(&storage);
    const std::vector<CRelatedDocument*> related = GetAllRelatedDocuments();
    if (!storage.IsValidXml()) return fsInvalidXml;
    if (asTemplate) CleanTemplateFileForSave(&storage);
    UnlockProject();
    released = true;
    result = WriteProjectPackage(target.c_str(), &storage, m_packageFileVersion.c_str(), m_projectSource.c_str(),
                                 &related, nullptr, &missing);
  } catch (...) {
    // Reported and not fatal: the target is as it was and the project keeps its changes.
    result = fsMoveFailed;
    servicehub::ForgetSaveFailure();
  }
  // The written copy of the project is freed: its pages go back to the system.
  ReleaseFreedHeap();
  // The hold follows the file written; after a failure it stays on the project's own file.
  if (released) LockProject(result == fsSaved ? target : m_projectFile);
  if (result != fsSaved) return result;
  ReportMissingStoredCopies(missing);

  if (!asTemplate && targetStatus == stOtherFile) {
    if (!m_readOnly && !m_lockFilePath.empty()) groundwork::DeleteFile(m_lockFilePath);
    m_projectFile = target;
    m_webAddress.clear();
    m_uploadFailed = false;
    SetReadOnly(false);
    m_lockFilePath = CLockFile::PathFor(target);
  } else if (!m_webAddress.empty()) {
    UploadToWeb();
  }
  if (!asTemplate) {
    CreateLockFile();
    CRuntimeManager::Instance().SetDirty(false);
    m_fileUpgraded = false;
    for (IProjectEvents* sink : std::vector<IProjectEvents*>(m_sinks)) sink->OnProjectEvent(m_project);
  }
  return result;
}

void CProjectService::ReportMissingStoredCopies(const std::vector<CRelatedDocument*>& missing) {
  std::u16string names;
  for (CRelatedDocument* document : missing) {
    const std::u16string id = groundwork::GUIDToString(document->GetPersistID(), /*withoutBraces=*/true);
    if (!m_reportedMissingCopies.insert(id).second) continue;
    names += (names.empty() ? u"" : u"\n") + groundwork::Isolated(document->GetName());
  }
  // One name a line, each isolated on its own: a line's end closes what it left open.
  if (names.empty()) return;
  std::u16string message = ServicehubString(IDS_STORED_COPY_MISSING);
  groundwork::StringReplace(message, u"%s", names.c_str());
  ShowError(message);
}

void CProjectService::UploadToWeb() {
  groundwork::CWssErrorInfo info;
  if (groundwork::WssPutDocument(m_webAddress.c_str(), m_projectFile.c_str(), u"", &info, u"",
                                 /*keepCheckedOut=*/false)) {
    m_uploadFailed = false;
    return;
  }
  // The local save stands; the user hears that the library does not have it.
  m_uploadFailed = true;
  std::u16string message = servicehub::FillPlaceholder(ServicehubString(IDS_UPLOAD_FAILED), m_webAddress);
  const std::size_t at = message.find(u"%m");
  if (at != std::u16string::npos) message.replace(at, 2, groundwork::FromUtf8(info.msg));
  ShowError(message);
}

void CProjectService::CleanTemplateFileForSave(CXmlStorage2* storage) {
  if (!storage) return;
  groundwork::XmlDocHandle doc(ParseXML(storage->SaveToText(), -1));
  if (!doc) return;
  if (_xmlNode* members = DoXPath("//TeamMembers[@count]", doc.get())) {
    _xmlNode* empty = CopyNode(members, 0);
    SetNodeAttrib(empty, "count", "0");
    ReplaceNode(members, empty);
  }
  const std::string text = GetXML(doc.get());
  storage->LoadFromText(text.c_str());
}

void CProjectService::CreateBackupFile(const std::u16string& path) {
  auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  if (!settings || !settings->GetBool(u"\\General\\Save", u"Backup", /*defaultValue=*/false)) return;
  platform::CopyFileAtomically(groundwork::ToNativePath(path), groundwork::ToNativePath(path + u".bak"));
}

void CProjectService::SetProjectFileTimeStamp(double localTime) {
  if (m_projectFile.empty()) return;
  UnlockProject();
  groundwork::FileSetTime(m_projectFile, localTime);
  LockProject(m_projectFile);
}
