#include "presenters/workflows/LocalFileLocator.h"

#include <filesystem>
#include <system_error>

#include "groundwork/FileUtil.h"
#include "groundwork/ProcessChecker.h"
#include "groundwork/StringUtil.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

namespace presenters {

namespace {

constexpr char16_t kRecordsKey[] = u"TessarinDownloadedFiles";

std::u16string RecordKey(const std::u16string& recordId) { return std::u16string(kRecordsKey) + u"\\" + recordId; }

std::u16string DownloadFolderOf(ITessarinApplicationSettings* edition) {
  const char16_t* folder = edition ? edition->GetDownloadFilePath() : nullptr;
  return folder ? folder : u"";
}

// A stored process id; anything that is none reads as 0.
DWORD StoredPid(double value) { return value >= 0 && value <= 0xFFFFFFFF ? static_cast<DWORD>(value) : 0; }

}  // namespace

std::u16string OwnedRecordFolder(const std::u16string& downloadFolder, const std::u16string& recordId,
                                 const std::u16string& localPath) {
  const std::u16string folder = RecordFolder(downloadFolder, recordId);
  if (folder.empty() || groundwork::ExtractFilePath(localPath) != folder) return {};
  return folder;
}

bool DeleteRecordFolder(const std::u16string& downloadFolder, const std::u16string& recordId,
                        const std::u16string& localPath) {
  const std::u16string folder = OwnedRecordFolder(downloadFolder, recordId, localPath);
  if (folder.empty() || !groundwork::DirectoryExists(folder)) return false;
  std::error_code error;
  return std::filesystem::remove_all(groundwork::ToNativePath(folder), error) > 0 && !error;
}

CLocalFileLocator::CLocalFileLocator(IDependencyResolver* resolver)
    : m_settings(ResolveRequired<ILocalRegistryService>(resolver, servicehub::kLocalRegistryServiceGuid,
                                                        "ILocalRegistryService")),
      m_edition(ResolveOptional<ITessarinApplicationSettings>(resolver, IID_ITessarinApplicationSettings)) {}

void CLocalFileLocator::SaveProjectInfo(const ITessarinProjectInfo& record) {
  const std::u16string key = RecordKey(record.GetRecordId());
  const CSettingsUpdate update(m_settings);
  m_settings->SetString(key.c_str(), u"LocalPath", record.GetLocalPath().c_str());
  m_settings->SetString(key.c_str(), u"ServerPath", record.GetServerPath().c_str());
  m_settings->SetString(key.c_str(), u"AutoSavePath", record.GetAutoSavePath().c_str());
  m_settings->SetString(key.c_str(), u"DashboardId", record.GetDashboardId().c_str());
  m_settings->SetBool(key.c_str(), u"ReadOnly", record.GetReadOnly());
  m_settings->SetNumeric(key.c_str(), u"PID", record.GetPID());
  m_settings->SetNumeric(key.c_str(), u"FileTime", record.GetFileTime());
}

void CLocalFileLocator::RemoveProjectInfo(const ITessarinProjectInfo& record) {
  if (!record.GetRecordId().empty()) {
    const CSettingsUpdate update(m_settings);
    m_settings->DeleteKey(RecordKey(record.GetRecordId()).c_str());
  }
  if (!record.GetLocalPath().empty())
    DeleteRecordFolder(DownloadFolderOf(m_edition), record.GetRecordId(), record.GetLocalPath());
}

CTessarinRecoveryFileLocator::CTessarinRecoveryFileLocator(IDependencyResolver* resolver)
    : m_settings(ResolveRequired<ILocalRegistryService>(resolver, servicehub::kLocalRegistryServiceGuid)),
      m_processChecker(ResolveRequired<IProcessChecker>(resolver, IID_IProcessChecker)),
      m_edition(ResolveOptional<ITessarinApplicationSettings>(resolver, IID_ITessarinApplicationSettings)) {}

std::vector<std::u16string> CTessarinRecoveryFileLocator::ListRecordIds() {
  std::vector<std::u16string> names;
  groundwork::Split(m_settings->GetKeyNames(kRecordsKey), names, u",", /*skipEmpty=*/true);
  std::vector<std::u16string> ids;
  for (const std::u16string& name : names) {
    std::u16string id = groundwork::Trim(name.c_str());
    if (!id.empty()) ids.push_back(std::move(id));
  }
  return ids;
}

void CTessarinRecoveryFileLocator::FindRecoveryFiles(std::vector<std::unique_ptr<CTessarinProjectInfo>>& found) {
  const CSettingsUpdate update(m_settings);
  const DWORD current = m_processChecker->GetProcessId();
  for (const std::u16string& id : ListRecordIds()) {
    const DWORD owner = StoredPid(m_settings->GetNumeric(RecordKey(id).c_str(), u"PID", 0));
    if (owner == current || m_processChecker->IsAnotherApplicationInstance(owner)) continue;
    Recover(ReadRecord(id), found);
  }
}

void CTessarinRecoveryFileLocator::Recover(std::unique_ptr<CTessarinProjectInfo> record,
                                           std::vector<std::unique_ptr<CTessarinProjectInfo>>& found) {
  const std::u16string& local = record->GetLocalPath();
  if (groundwork::FileExists(local) || groundwork::FileExists(record->GetAutoSavePath())) {
    // The lock file beside the copy, left by the run that ended.
    const std::u16string lock = groundwork::ExtractFilePath(local) + u"~" + groundwork::ExtractFileName(local);
    if (!groundwork::ExtractFileName(local).empty() && groundwork::FileExists(lock)) groundwork::DeleteFile(lock);
    found.push_back(std::move(record));
    return;
  }
  m_settings->DeleteKey(RecordKey(record->GetRecordId()).c_str());
  DeleteRecordFolder(DownloadFolderOf(m_edition), record->GetRecordId(), local);
}

std::unique_ptr<CTessarinProjectInfo> CTessarinRecoveryFileLocator::LoadProjectInfo(const std::u16string& recordId) {
  const CSettingsUpdate update(m_settings);
  if (!m_settings->KeyExists(RecordKey(recordId).c_str())) return nullptr;
  return ReadRecord(recordId);
}

std::unique_ptr<CTessarinProjectInfo> CTessarinRecoveryFileLocator::ReadRecord(const std::u16string& recordId) {
  const std::u16string key = RecordKey(recordId);
  auto text = [&](const char16_t* item) { return std::u16string(m_settings->GetString(key.c_str(), item, u"")); };
  auto record = std::make_unique<CTessarinProjectInfo>();
  record->SetRecordId(recordId);
  record->SetLocalPath(text(u"LocalPath"));
  record->SetAutoSavePath(text(u"AutoSavePath"));
  record->SetDashboardId(text(u"DashboardId"));
  record->SetServerPath(text(u"ServerPath"));
  record->SetReadOnly(m_settings->GetBool(key.c_str(), u"ReadOnly", true));
  record->SetPID(StoredPid(m_settings->GetNumeric(key.c_str(), u"PID", 0)));
  record->SetFileTime(m_settings->GetNumeric(key.c_str(), u"FileTime", 0));
  record->SetFileName(groundwork::ExtractFileName(record->GetLocalPath()));
  return record;
}

void CTessarinRecoveryFileLocator::ClaimProjectInfo(const std::u16string& recordId) {
  const CSettingsUpdate update(m_settings);
  m_settings->SetNumeric(RecordKey(recordId).c_str(), u"PID", m_processChecker->GetProcessId());
}

}  // namespace presenters
