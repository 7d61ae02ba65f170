/*
 * Each action here does one step of a save, close or rollback run and then passes the same args on
 * through one of its links. The steps share their state through args: the save dialog puts a new
 * record there, the local save writes the working record's copy, and the rollback takes the
 * presence of a new record as the sign that there is something to undo. The dirty state is noted
 * before the first local save of a run, so that the rollback can bring it back.
 */
#include "presenters/workflows/SaveActions.h"

#include "dashlink/Proxies.h"
#include "groundwork/FileUtil.h"
#include "groundwork/MathUtil.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/ProjectRuntimeManager.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/dialogs/ResultInfo.h"
#include "presenters/dialogs/TessarinSaveDialog.h"
#include "presenters/workflows/CloseProjectResult.h"
#include "presenters/workflows/CorruptFileHandler.h"
#include "presenters/workflows/RepositoryActions.h"
#include "presenters/workflows/TessarinProjectServiceProxy.h"

namespace presenters {

namespace {

constexpr char16_t kProjectRepositoryRootId[] = u"11111111-1111-1111-1111-111111111111";
constexpr int kFolderNotAccessible = 29504;
// File times compare to eight decimal places.
constexpr int kFileTimeDigits = -8;

IProjectRuntimeManager* RuntimeManager(IDependencyResolver* resolver) {
  return ResolveRequired<IProjectRuntimeManager>(resolver, IID_IProjectRuntimeManager);
}

ITessarinApplicationSettings* EditionSettings(IDependencyResolver* resolver) {
  return ResolveRequired<ITessarinApplicationSettings>(resolver, IID_ITessarinApplicationSettings);
}

}  // namespace

void CSaveOrSaveAsAction::Execute(IActionArgs* args) {
  const CTessarinProjectInfo* current = args->GetProjectInfo();
  // One reason is enough: a writable project whose dashboard id is empty takes the save-as link
  // even when nothing forces it, because there is no repository item to go back to.
  const bool saveAs =
      args->GetValue(kForceSaveAsKey) == kContextTrue || current->GetReadOnly() || current->GetDashboardId().empty();
  ExecuteLink(saveAs ? m_saveAs : m_save, args);
}

CSaveDialogAction::CSaveDialogAction(IDependencyResolver* resolver)
    : m_resolver(resolver), m_proxyFactory(ResolveRequired<IProxyFactory>(resolver, IID_IProxyFactory)) {}

void CSaveDialogAction::Execute(IActionArgs* args) {
  void* out = nullptr;
  m_proxyFactory->Create(IID_IRepositoryProxy, &out);
  // Takes ownership of the created proxy. It is declared before the dialog state that borrows it,
  // so it is destroyed after that state.
  std::unique_ptr<IRepositoryProxy> proxy(static_cast<IRepositoryProxy*>(out));
  if (!proxy) return;  // no repository to save to: the run ends
  ITessarinApplicationSettings* settings = EditionSettings(m_resolver);
  auto* callback = ResolveRequired<ISaveUICallback>(m_resolver, IID_ISaveUICallback);
  CTessarinSaveDialogState state(settings->GetDashboardUrl(), kProjectRepositoryRootId,
                                 LoadPresentersString(IDS_PROJECT_REPOSITORY),
                                 LoadPresentersString(IDS_SAVE_DIALOG_TITLE), proxy.get(), kProjectExtension);
  if (!callback->ShowTessarinSaveDialog(&state)) {
    // The dialog can be reached again after a failed try; the 0 makes a cancel report no error
    // instead of that try's code.
    args->GetResultInfo()->SetResultCode(0);
    ExecuteLink(m_cancel, args);
    return;
  }
  CTessarinProjectInfoFactory factory(m_resolver);
  const bool overwrite = state.GetIsOverwrite();
  auto record = overwrite ? factory.CreateOverwriteProjectInfo(state.GetOverwriteFileId(), state.GetFileName())
                          : factory.CreateNewFileProjectInfo(state.GetFileName());
  if (!record) {
    // No folder for the local copy: saving to the current record's copy would be wrong.
    ReportDownloadFolder(args, settings);
    args->GetResultInfo()->SetResultCode(kFolderNotAccessible);
    ExecuteLink(m_cancel, args);
    return;
  }
  // From here on a rollback finds a new record and has work to do, so nothing may be stored before
  // the record is known to exist.
  args->SetNewProjectInfo(std::move(record));
  // Only a new file needs a target folder; an overwrite is tied to its item by the file id in the
  // record.
  if (!overwrite) args->SetValue(kFolderIdKey, state.GetParentFolderId());
  ExecuteLink(overwrite ? m_overwrite : m_newFile, args);
}

void CSaveLocallyAction::Execute(IActionArgs* args) {
  int code = 0;
  // A skipped save leaves the code at 0 and so takes the succeeded link.
  if (args->GetValue(kSkipSaveLocallyKey) != kContextTrue) {
    // Tests for the key, not for its value: a stored "clean" must also survive a second save in
    // the same run. It has to be read before Save, while the flag still describes the user's
    // changes.
    if (!args->HasValue(kDirtyInMemoryKey))
      args->SetValue(kDirtyInMemoryKey, RuntimeManager(m_resolver)->IsDirty() ? kContextTrue : kContextFalse);
    code = CTessarinProjectServiceProxy(m_resolver).Save(WorkingRecord(args)->GetLocalPath());
  }
  RecordAndExecute(args, code, code == 0 ? m_first : m_second);
}

void CProjectDirtyInMemoryAction::Execute(IActionArgs* args) {
  // A recovered record counts as dirty even when the runtime manager reports no change.
  const bool dirty = RuntimeManager(m_resolver)->IsDirty() || args->GetProjectInfo()->GetRecovered();
  ExecuteLink(dirty ? m_first : m_second, args);
}

void CProjectDirtyOnDiskAction::Execute(IActionArgs* args) {
  const CTessarinProjectInfo* current = args->GetProjectInfo();
  // Both times are rounded alike, so noise past the eighth decimal is no change: 5.123456781 and
  // 5.123456784 both become 5.12345678 and count as clean. An older copy is clean too.
  const double onDisk = Round(groundwork::FileGetTime(current->GetLocalPath()), kFileTimeDigits);
  const double recorded = Round(current->GetFileTime(), kFileTimeDigits);
  ExecuteLink(onDisk > recorded ? m_dirty : m_clean, args);
}

void CRollbackAction::RestoreCurrentProject(IActionArgs* args) {
  const std::u16string path = args->GetProjectInfo()->GetLocalPath();
  if (path.empty()) return;
  // Read before the save below, which rewrites the file and would lose the old time.
  const double fileTime = groundwork::FileGetTime(path);
  CTessarinProjectServiceProxy proxy(m_resolver);
  proxy.Save(path);  // the outcome does not change the way back
  // A failed open may have closed the project before it failed: open the copy again.
  if (!proxy.IsProjectOpen() && groundwork::FileExists(path)) proxy.Open(path);
  // Without the old time the rollback's own save would make the copy look newer to the on-disk
  // check.
  proxy.SetProjectFileTimeStamp(fileTime);
  // Set last, so that neither the save nor the reopening can undo it. A missing key leaves the
  // flag alone.
  if (args->GetValue(kDirtyInMemoryKey) == kContextTrue) RuntimeManager(m_resolver)->SetDirty(true);
}

void CRollbackAction::Execute(IActionArgs* args) {
  if (const CTessarinProjectInfo* newRecord = args->GetNewProjectInfo()) {
    // The project goes back to the current record's copy before the new record's folder is
    // deleted, as the open project may still be using that folder.
    RestoreCurrentProject(args);
    DeleteNewRecordFolder(m_resolver, *newRecord);
  }
  ExecuteLink(m_next, args);
}

void CCopyCorruptFileAction::Execute(IActionArgs* args) {
  auto* handler = ResolveRequired<ICorruptFileHandler>(m_resolver, IID_ICorruptFileHandler);
  // An unset folder reaches the handler as an empty string, not as null.
  const char16_t* folder = EditionSettings(m_resolver)->GetCorruptFilePath();
  handler->SaveCorruptFile(args->GetProjectInfo(), folder ? folder : u"");
  ExecuteLink(m_next, args);
}

void CSaveRecoveryFileAction::Execute(IActionArgs* args) {
  // Without a current record there is nothing to write, but the run still goes on to the next
  // link.
  if (const CTessarinProjectInfo* current = args->GetProjectInfo())
    CTessarinProjectServiceProxy(m_resolver).SaveRecoveryFile(current->GetAutoSavePath());
  ExecuteLink(m_next, args);
}

void CTerminateApplicationAction::Execute(IActionArgs*) {
  ResolveRequired<ISaveUICallback>(m_resolver, IID_ISaveUICallback)->TerminateApplication();
}

void CCancelCloseProjectAction::Execute(IActionArgs* args) {
  // The cast gives null for a result of another type, which is then left as it is.
  if (auto* close = dynamic_cast<CCloseProjectResultInfo*>(args->GetResultInfo())) close->SetSucceeded(false);
  ExecuteLink(m_next, args);
}

}  // namespace presenters
