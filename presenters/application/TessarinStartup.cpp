// The server application view model's start-up: the command line, the blank project, and
// the recovery of projects left by runs that ended without closing them.
#include "groundwork/FileUtil.h"
#include "groundwork/MathUtil.h"
#include "groundwork/ProcessChecker.h"
#include "groundwork/ResourceUtil.h"
#include "platform/base/SafeFiles.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/CommandLineParser.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "presenters/application/TessarinApplicationViewModel.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/dialogs/MessageBoxStates.h"
#include "presenters/dialogs/ResultInfo.h"
#include "presenters/workflows/CorruptFileHandler.h"
#include "presenters/workflows/LocalFileLocator.h"
#include "presenters/workflows/ProjectInfo.h"
#include "presenters/workflows/TessarinProjectServiceProxy.h"
#include "presenters/workflows/ViewModelCodes.h"
#include "servicehub/RegistryService.h"

namespace presenters {
namespace {

constexpr char16_t kRecoverDocumentSwitch[] = u"RecoverDocument";
constexpr int kFileTimeDigits = -8;

// Both file times in a comparison go through this same rounding, to keep noise in the last digits
// of the doubles from deciding which file is newer.
double RoundedFileTime(const std::u16string& path) { return Round(groundwork::FileGetTime(path), kFileTimeDigits); }

// Whether the auto-save copy must replace the local copy before the project opens.
bool MustRestoreAutoSave(bool haveLocal, bool haveAutoSave, const CTessarinProjectInfo& record) {
  // The comparison is strict, so with equal rounded times the local copy wins and nothing is
  // overwritten.
  if (haveLocal && haveAutoSave)
    return RoundedFileTime(record.GetLocalPath()) < RoundedFileTime(record.GetAutoSavePath());
  // With at most one file present no times are read: an auto-save copy alone must be restored
  // because there is no local file to open, and a local copy alone is opened as it is.
  return haveAutoSave;
}

// The entry may name any path: only a copy within the record's own folder is ever
// written over.
bool InOwnFolder(ITessarinApplicationSettings* settings, const CTessarinProjectInfo& record) {
  // Without settings the download folder is unknown, so ownership cannot be shown and the restore
  // is refused.
  if (!settings) return false;
  const std::u16string folder =
      OwnedRecordFolder(settings->GetDownloadFilePath(), record.GetRecordId(), record.GetLocalPath());
  // The empty check comes first so that an auto-save path without a folder part cannot match an
  // empty folder. The match is on the exact text: a subfolder, or the same folder spelled in
  // another case, is refused.
  return !folder.empty() && groundwork::ExtractFilePath(record.GetAutoSavePath()) == folder;
}

}  // namespace

// Sets m_startMode, which OnStartup and OpenRecoveryRecords read later, so it has to run before
// them. The value to open is arguments[1], and any list that does not have exactly two entries is
// treated as a plain start.
void CTessarinApplicationViewModel::ProcessCommandLine(const char16_t* commandLine) {
  const CCommandLineParser parser(commandLine);
  const std::vector<std::u16string> arguments = parser.GetArguments();
  if (arguments.size() != 2) {
    if (m_settingsStore && m_settingsStore->GetBool(u"General\\Display", u"OpenMostRecent", false) && m_recentFiles &&
        m_recentFiles->Count() > 0)
      m_recentFiles->GetCommand(0)->Execute(nullptr);
    // The recent-file command returns no result here, so the service is asked whether a project is
    // open. This one check covers a switched-off setting, an empty list and a recent project that
    // did not open.
    if (!CTessarinProjectServiceProxy(this).IsProjectOpen()) CreateBlankProject();
    return;
  }
  // The mode is set before the record is tried and stays smRecovery even when that fails, so this
  // instance ends up with a blank project and still asks no recovery question.
  if (parser.HasSwitch(kRecoverDocumentSwitch)) {
    m_startMode = smRecovery;
    if (!OpenRecoveryRecord(arguments[1])) CreateBlankProject();
    return;
  }
  // In this mode OpenRecoveryRecords passes even its first record to another instance, because
  // this one is taken by the project named on the command line.
  m_startMode = smProjectId;
  CreateBlankProject();
  const std::unique_ptr<IResultInfo> result = OpenProject(arguments[1]);
  ShowResourceMessage(m_resolver, MapRepositoryOpenCode(result->GetResultCode()));
}

void CTessarinApplicationViewModel::CreateBlankProject() {
  std::unique_ptr<CTessarinProjectInfo> record = CTessarinProjectInfoFactory(this).CreateBlankProjectInfo();
  // Without a usable download folder there is nowhere to keep a local copy.
  if (!record) return;
  // The file has to be on disk before the next two steps, which read its time and open it.
  WriteBlankProject(record->GetLocalPath());
  record->SetFileTime(groundwork::FileGetTime(record->GetLocalPath()));
  CTessarinProjectServiceProxy(this).Open(record->GetLocalPath());
  SetCurrentProjectInfo(record.get());
}

bool CTessarinApplicationViewModel::WriteBlankProject(const std::u16string& path) {
  void* data = nullptr;
  int size = 0;
  if (!groundwork::GetResourceData("IDT_BLANK_PROJECT", "ZIP", kPresentersModule, &data, &size) || !data || size < 0)
    return false;
  // The view borrows the resource's memory without copying it. The explicit length matters because
  // ZIP data may contain zero bytes, which would cut short a string built from the pointer alone.
  const std::string_view bytes(static_cast<const char*>(data), static_cast<std::size_t>(size));
  return platform::WriteFileAtomically(groundwork::ToNativePath(path), bytes, platform::FileKind::kPrivate);
}

// Expects ProcessCommandLine to have chosen the start mode. An instance started for one record
// leaves the others alone, so the user is not asked about them again.
void CTessarinApplicationViewModel::OnStartup(ICommandArg*) {
  if (m_startMode == smRecovery) return;
  std::vector<std::unique_ptr<CTessarinProjectInfo>> records;
  CTessarinRecoveryFileLocator(this).FindRecoveryFiles(records);
  if (records.empty()) return;
  OpenRecoveryRecords(records);
}

// Asks one question for all records and applies the answer to each. With three records after a
// plain start, Open loads the first here and sends the other two to the launcher; after a start
// with a project id, all three go to the launcher.
void CTessarinApplicationViewModel::OpenRecoveryRecords(std::vector<std::unique_ptr<CTessarinProjectInfo>>& records) {
  CRecoverFileMessageBoxState state(LoadPresentersString(IDS_PRODUCT_NAME_SERVER),
                                    LoadPresentersString(IDS_RECOVER_FILES_SERVER_QUESTION),
                                    LoadPresentersString(IDS_OPEN_BUTTON), LoadPresentersString(IDS_DELETE_BUTTON));
  ResolveRequired<ISaveUICallback>(m_resolver, IID_ISaveUICallback)->ShowRecoverFileMessage(state);
  if (state.GetOpen()) {
    const std::u16string program = m_processChecker->GetExecutableFilePath();
    auto* launcher = ResolveRequired<IOpenRecoveryFileCallback>(m_resolver, IID_IOpenRecoveryFileCallback);
    CTessarinRecoveryFileLocator locator(this);
    for (std::size_t i = 0; i < records.size(); ++i) {
      CTessarinProjectInfo& record = *records[i];
      if (i == 0 && m_startMode != smProjectId) {
        // A record that did not open is not claimed: it was set aside, or it stays for
        // the next start.
        if (OpenRecoveredProject(record)) locator.ClaimProjectInfo(record.GetRecordId());
      } else {
        // Only the record's id is handed over, and nothing is claimed for it here.
        launcher->OpenRecoveryFile(program.c_str(), record.GetRecordId().c_str());
      }
    }
  } else if (state.GetDelete()) {
    CLocalFileLocator locator(this);
    for (const auto& record : records) locator.RemoveProjectInfo(*record);
  }
  // A question closed without an answer keeps every record for the next start.
}

bool CTessarinApplicationViewModel::OpenRecoveryRecord(const std::u16string& recordId) {
  // The text comes from the command line: only a record id names an entry.
  if (!IsRecordId(recordId)) return false;
  // The claim comes last, once the project is open. On any earlier failure the caller gets false
  // and opens a blank project instead.
  CTessarinRecoveryFileLocator locator(this);
  std::unique_ptr<CTessarinProjectInfo> record = locator.LoadProjectInfo(recordId);
  if (!record || !OpenRecoveredProject(*record)) return false;
  locator.ClaimProjectInfo(recordId);
  return true;
}

// Brings the local copy up to date from the auto-save copy if needed, then opens the local copy;
// the auto-save file itself is never opened directly. Missing files, a refused restore and a
// failed copy return false with the record kept, while a project that will not open has its record
// set aside.
bool CTessarinApplicationViewModel::OpenRecoveredProject(CTessarinProjectInfo& record) {
  const bool haveLocal = groundwork::FileExists(record.GetLocalPath());
  const bool haveAutoSave = groundwork::FileExists(record.GetAutoSavePath());
  if (!haveLocal && !haveAutoSave) return false;
  if (MustRestoreAutoSave(haveLocal, haveAutoSave, record)) {
    if (!InOwnFolder(m_settings, record)) return false;
    record.SetRecovered(true);
    if (!platform::CopyFileAtomically(groundwork::ToNativePath(record.GetAutoSavePath()),
                                      groundwork::ToNativePath(record.GetLocalPath()), platform::FileKind::kPrivate))
      return false;
    // The freshly written copy would otherwise carry the time of this restore, so it gets the file
    // time stored in the record.
    groundwork::FileSetTime(record.GetLocalPath(), record.GetFileTime());
  }
  if (CTessarinProjectServiceProxy(this).Open(record.GetLocalPath()) != vmcSuccess) {
    SetAsideUnopenableRecord(record);
    return false;
  }
  // The process id goes in before the record becomes the current one, so the current project
  // information already names this process.
  record.SetPID(m_processChecker->GetProcessId());
  SetCurrentProjectInfo(&record);
  return true;
}

void CTessarinApplicationViewModel::SetAsideUnopenableRecord(const CTessarinProjectInfo& record) {
  // The only copy of the unsaved work goes to support before the record is forgotten.
  const std::u16string supportFolder = m_settings ? m_settings->GetCorruptFilePath() : u"";
  m_corruptFiles->SaveCorruptFile(&record, supportFolder);
  CLocalFileLocator(this).RemoveProjectInfo(record);
}

}  // namespace presenters
