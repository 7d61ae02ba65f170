#include "presenters/workflows/ProjectInfo.h"

#include "groundwork/EncodingUtil.h"
#include "groundwork/FileUtil.h"
#include "groundwork/MathUtil.h"
#include "groundwork/ProcessChecker.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"

namespace presenters {

namespace {

constexpr char16_t kUntitledFile[] = u"Untitled.lvp";
constexpr char16_t kAutoSavePrefix[] = u"as_";

bool IsControl(char16_t c) { return c < u' ' || c == 0x7F; }

}  // namespace

std::u16string SafeLocalFileName(const std::u16string& name) {
  std::u16string safe;
  for (char16_t c : name)
    if (!IsControl(c)) safe += c;
  groundwork::ReplaceInvalidFileCharacters(safe, u" ");
  if (safe.empty() || safe == u"." || safe == u"..") return kUntitledFile;
  return safe;
}

std::u16string NewRecordId() { return groundwork::GUIDToString(groundwork::CreateGUID(), /*withoutBraces=*/false); }

bool IsRecordId(const std::u16string& text) {
  const GUID guid = groundwork::StringToGUID(text.c_str());
  return guid != groundwork::CreateNullGUID() && groundwork::GUIDToString(guid, /*withoutBraces=*/false) == text;
}

std::u16string RecordFolder(const std::u16string& downloadFolder, const std::u16string& recordId) {
  if (downloadFolder.empty() || !IsRecordId(recordId)) return {};
  std::u16string folder = downloadFolder;
  if (folder.back() != u'/' && folder.back() != u'\\') folder += u'/';
  return folder + recordId + u'/';
}

void CTessarinProjectInfo::CopyFrom(const ITessarinProjectInfo& other) {
  m_localPath = other.GetLocalPath();
  m_recordId = other.GetRecordId();
  m_fileName = other.GetFileName();
  m_dashboardId = other.GetDashboardId();
  m_serverPath = other.GetServerPath();
  m_autoSavePath = other.GetAutoSavePath();
  m_readOnly = other.GetReadOnly();
  m_pid = other.GetPID();
  m_fileTime = other.GetFileTime();
  m_recovered = other.GetRecovered();
}

std::unique_ptr<ITessarinProjectInfo> CTessarinProjectInfo::Clone() const {
  auto copy = std::make_unique<CTessarinProjectInfo>();
  copy->CopyFrom(*this);
  return copy;
}

bool CTessarinProjectInfo::IsEqual(const ITessarinProjectInfo& other) const {
  return m_localPath == other.GetLocalPath() && m_recordId == other.GetRecordId() &&
         m_fileName == other.GetFileName() && m_dashboardId == other.GetDashboardId() &&
         m_serverPath == other.GetServerPath() && m_autoSavePath == other.GetAutoSavePath() &&
         m_readOnly == other.GetReadOnly() && m_pid == other.GetPID() && m_recovered == other.GetRecovered() &&
         IsDoubleEqual(m_fileTime, other.GetFileTime());
}

CTessarinProjectInfoFactory::CTessarinProjectInfoFactory(IDependencyResolver* resolver)
    : m_processChecker(ResolveRequired<IProcessChecker>(resolver, IID_IProcessChecker, "IProcessChecker")),
      m_settings(ResolveRequired<ITessarinApplicationSettings>(resolver, IID_ITessarinApplicationSettings,
                                                               "ITessarinApplicationSettings")) {}

std::unique_ptr<CTessarinProjectInfo> CTessarinProjectInfoFactory::CreateEmptyProjectInfo() {
  auto record = std::make_unique<CTessarinProjectInfo>();
  record->SetPID(m_processChecker->GetProcessId());
  return record;
}

std::unique_ptr<CTessarinProjectInfo> CTessarinProjectInfoFactory::CreateBlankProjectInfo() {
  return CreateRecord(kUntitledFile, LoadPresentersString(IDS_UNTITLED));
}

std::unique_ptr<CTessarinProjectInfo> CTessarinProjectInfoFactory::CreateRepositoryProjectInfo(
    const std::u16string& dashboardId, const std::u16string& serverPath, bool readOnly) {
  // The last element of the repository path, empty after a final separator ("a/" names a
  // folder, not a file, and gives the untitled name).
  const std::size_t last = serverPath.find_last_of(u"/\\:");
  const std::u16string name =
      SafeLocalFileName(last == std::u16string::npos ? serverPath : serverPath.substr(last + 1));
  auto record = CreateRecord(name, name);
  if (!record) return nullptr;
  record->SetDashboardId(dashboardId);
  record->SetServerPath(serverPath);
  record->SetReadOnly(readOnly);
  return record;
}

std::unique_ptr<CTessarinProjectInfo> CTessarinProjectInfoFactory::CreateNewFileProjectInfo(
    const std::u16string& fileName) {
  const std::u16string name = SafeLocalFileName(fileName);
  return CreateRecord(name, name);
}

std::unique_ptr<CTessarinProjectInfo> CTessarinProjectInfoFactory::CreateOverwriteProjectInfo(
    const std::u16string& dashboardId, const std::u16string& fileName) {
  const std::u16string name = SafeLocalFileName(fileName);
  auto record = CreateRecord(name, name);
  if (record) record->SetDashboardId(dashboardId);
  return record;
}

std::unique_ptr<CTessarinProjectInfo> CTessarinProjectInfoFactory::CreateRecord(const std::u16string& localName,
                                                                                const std::u16string& fileName) {
  const std::u16string recordId = NewRecordId();
  const std::u16string localPath = MakeDownloadPath(recordId, localName);
  if (localPath.empty()) return nullptr;
  auto record = std::make_unique<CTessarinProjectInfo>();
  record->SetRecordId(recordId);
  record->SetFileName(fileName);
  record->SetLocalPath(localPath);
  record->SetAutoSavePath(MakeAutoSavePath(localPath));
  record->SetPID(m_processChecker->GetProcessId());
  return record;
}

std::u16string CTessarinProjectInfoFactory::MakeDownloadPath(const std::u16string& recordId,
                                                             const std::u16string& fileName) {
  const char16_t* download = m_settings->GetDownloadFilePath();
  const std::u16string folder = RecordFolder(download ? download : u"", recordId);
  if (folder.empty() || !groundwork::CreateFolder(folder)) return {};
  const std::u16string path = folder + SafeLocalFileName(fileName);
  // A name the reduction left with a separator would reach outside the folder.
  if (groundwork::ExtractFilePath(path) != folder) return {};
  return path;
}

std::u16string CTessarinProjectInfoFactory::MakeAutoSavePath(const std::u16string& localPath) {
  return groundwork::ExtractFilePath(localPath) + kAutoSavePrefix + groundwork::ExtractFileName(localPath);
}

}  // namespace presenters
