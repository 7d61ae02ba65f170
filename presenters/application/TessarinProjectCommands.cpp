// The server application view model's project commands: new from template, open, save,
// auto-save and close, each a workflow over a copy of the current record whose code is
// shown when the run ends.
#include "dashlink/Proxies.h"
#include "dashlink/RepositoryResponses.h"
#include "groundwork/FileUtil.h"
#include "groundwork/MathUtil.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/TessarinApplicationViewModel.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/dialogs/IndeterminateProgressDialog.h"
#include "presenters/dialogs/NewTemplateDialog.h"
#include "presenters/dialogs/ResultInfo.h"
#include "presenters/dialogs/TessarinOpenDialog.h"
#include "presenters/workflows/Action.h"
#include "presenters/workflows/CloseProjectResult.h"
#include "presenters/workflows/ProjectInfo.h"
#include "presenters/workflows/Sequences.h"
#include "presenters/workflows/TessarinProjectServiceProxy.h"
#include "presenters/workflows/ViewModelCodes.h"

namespace presenters {
namespace {

constexpr char16_t kProjectRepositoryRootId[] = u"11111111-1111-1111-1111-111111111111";
constexpr char16_t kProjectTemplateType[] = u"Project";
constexpr int kWrongEdition = 29050;
// File times are compared to 10^-8 of a day.
constexpr int kFileTimeDigits = -8;

// The step is 0.864 milliseconds, as 86400 seconds times 10^-8 is 0.000864. Times of
// 45000.123456781 and 45000.123456784 both become 45000.12345678 and compare equal, so noise in
// the last digits does not look like a save.
double RoundedFileTime(const std::u16string& path) { return Round(groundwork::FileGetTime(path), kFileTimeDigits); }

}  // namespace

// ---- The operations of ITessarinApplicationViewModel ----

std::unique_ptr<IResultInfo> CTessarinApplicationViewModel::OpenProject(const std::u16string& repositoryId) {
  // An id that names an existing file on disk returns with the wrong-edition code before a
  // workflow is started, leaving the open project as it was.
  auto result = std::make_unique<CCloseProjectResultInfo>();
  // This edition opens repository items only.
  if (groundwork::FileExists(repositoryId)) {
    result->SetResultCode(kWrongEdition);
    return result;
  }
  // The arguments take over the record copy but only borrow the result. The result is declared
  // first and therefore outlives them; keep that order in the methods below too.
  CActionArgs args(result.get(), CopyOfCurrent(), this);
  args.SetValue(kOpenProjectIdKey, repositoryId);
  COpenProjectSequence(this).Execute(&args);
  return result;
}

std::unique_ptr<IResultInfo> CTessarinApplicationViewModel::NewProjectFromTemplate(const std::u16string& templateId) {
  auto result = std::make_unique<CCloseProjectResultInfo>();
  CActionArgs args(result.get(), CopyOfCurrent(), this);
  args.SetValue(kOpenTemplateIdKey, templateId);
  CNewProjectSequence(this).Execute(&args);
  // Runs after the sequence, since it replaces the code the sequence left with the template
  // wording of the same outcome.
  result->SetResultCode(MapDownloadCodeToTemplateCode(result->GetResultCode()));
  return result;
}

std::unique_ptr<IResultInfo> CTessarinApplicationViewModel::SaveProject(ESaveKind kind) {
  auto result = std::make_unique<CResultInfo>();
  CActionArgs args(result.get(), CopyOfCurrent(), this);
  // The key is set for a save-as alone; for a plain save it stays absent rather than being set to
  // a false value.
  if (kind == ESaveKind::kSaveAs) args.SetValue(kForceSaveAsKey, kContextTrue);
  CSaveProjectSequence(this).Execute(&args);
  return result;
}

// The concrete result class matters: OnCloseProject casts the result to ICloseProjectResultInfo to
// learn whether the project was closed.
std::unique_ptr<IResultInfo> CTessarinApplicationViewModel::CloseProject() {
  auto result = std::make_unique<CCloseProjectResultInfo>();
  CActionArgs args(result.get(), CopyOfCurrent(), this);
  CCloseProjectSequence(this).Execute(&args);
  return result;
}

// Downloads the template to a temporary file, waits behind a progress dialog, then has the project
// service open it as a tool. It adds to the open project, so no workflow or record copy is
// involved.
std::unique_ptr<IResultInfo> CTessarinApplicationViewModel::OpenToolTemplate(const std::u16string& templateId) {
  auto result = std::make_unique<CResultInfo>();
  auto repository = CreateProxy<IRepositoryProxy>(m_proxyFactory, IID_IRepositoryProxy);
  // A factory of the resolver's that makes no repository proxy: nothing can be fetched.
  if (!repository) {
    result->SetResultCode(MapTemplateDownloadCode(0));
    return result;
  }
  CTempFile temporary;
  std::unique_ptr<IDownloadFileResponse> reply(
      repository->DownloadFile(m_settings->GetDashboardUrl(), templateId, temporary.GetFile()));
  // The reply is read only after this returns, when the download has finished or was given up.
  ShowWaitDialog(reply.get(), LoadPresentersString(IDS_FILE_DOWNLOAD_TITLE),
                 LoadPresentersString(IDS_FILE_DOWNLOAD_MESSAGE));
  // The path comes from the reply instead of from `temporary`, so the file opened and deleted
  // below is the one the download reports.
  const std::u16string downloaded = reply->GetFileDestination();
  if (reply->GetSucceeded()) {
    result->SetResultCode(CTessarinProjectServiceProxy(this).OpenTool(downloaded));
    // Deleted whether or not OpenTool succeeded; its code is already in the result.
    groundwork::DeleteFile(downloaded);
    return result;
  }
  result->SetResultCode(MapTemplateDownloadCode(static_cast<int>(reply->GetErrorCode())));
  // Gives the message the folder to name alongside the mapped download error.
  result->SetValue(kResultFolderValue, GetFailureFolder(downloaded));
  return result;
}

// ---- Behind the commands ----

void CTessarinApplicationViewModel::OnOpen(ICommandArg* arg) {
  auto* args = dynamic_cast<COpenCommandArgs*>(arg);
  std::u16string id = args ? args->GetFilepath() : u"";
  // A missing argument, one of another class and an empty path all lead to the dialog. If the id
  // is still empty afterwards, the user cancelled or no repository could be reached.
  if (id.empty()) id = ShowOpenDialog();
  // Choosing the project that is already open does nothing, so it is not closed and downloaded
  // again over unsaved changes.
  if (id.empty() || id == m_current->GetDashboardId()) return;
  const std::unique_ptr<IResultInfo> result = OpenProject(id);
  ShowResourceMessage(m_resolver, MapRepositoryOpenCode(result->GetResultCode()));
}

std::u16string CTessarinApplicationViewModel::ShowOpenDialog() {
  auto repository = CreateProxy<IRepositoryProxy>(m_proxyFactory, IID_IRepositoryProxy);
  if (!repository) return {};
  // Borrows the repository proxy, which is declared earlier and so outlives the dialog state.
  CTessarinOpenDialogState state(m_settings->GetDashboardUrl(), kProjectRepositoryRootId,
                                 LoadPresentersString(IDS_PROJECT_REPOSITORY), LoadPresentersString(IDS_OPEN_TITLE),
                                 repository.get());
  auto* callback = ResolveRequired<ITessarinOpenUICallback>(m_resolver, IID_ITessarinOpenUICallback);
  return callback->ShowOpenDialog(&state) ? std::u16string(state.GetSelectedFileId()) : std::u16string();
}

void CTessarinApplicationViewModel::OnNew(ICommandArg* arg) {
  auto* args = dynamic_cast<CNewTemplateCommandArgs*>(arg);
  auto templates = CreateProxy<ITemplateProxy>(m_proxyFactory, IID_ITemplateProxy);
  if (!args || !templates) return;
  const std::u16string type = args->GetTemplateType();
  CTessarinNewTemplateDialogState state(m_settings->GetDashboardUrl(), type, templates.get(), m_settingsStore,
                                        ResolveRequired<IScreenInfoProvider>(m_resolver, IID_IScreenInfoProvider));
  auto* callback = ResolveRequired<INewTemplateCallback>(m_resolver, IID_INewTemplateCallback);
  if (!callback->ShowTessarinNewTemplateDialog(&state)) return;
  const std::u16string id = state.GetSelectedTemplate();
  if (id.empty()) return;
  // Any type other than "Project" is treated as a tool template, which adds to the open project
  // instead of replacing it.
  const std::unique_ptr<IResultInfo> result =
      type == kProjectTemplateType ? NewProjectFromTemplate(id) : OpenToolTemplate(id);
  args->SetErrorCode(result->GetResultCode());
  ShowResultInfoMessage(m_resolver, result.get());
}

void CTessarinApplicationViewModel::OnSave(ICommandArg* arg) {
  auto* args = dynamic_cast<CSaveCommandArgs*>(arg);
  if (!args) return;
  // Whether something was saved is judged by the file's time, not by the workflow's code. If the
  // time is 45000.5 before and 45000.50001 after, the command reports a save; if the user cancels
  // and the time stays 45000.5, it does not. The first reading must therefore come before
  // SaveProject.
  const double before = RoundedFileTime(m_current->GetLocalPath());
  SaveProject(args->GetSaveAs() ? ESaveKind::kSaveAs : ESaveKind::kSave);
  // The record may now describe another file.
  args->SetSaved(RoundedFileTime(m_current->GetLocalPath()) != before);
}

// Reads the current record directly because no workflow runs. The flag lives in the view model so
// that one automatic save can be reported in the light of the previous one.
void CTessarinApplicationViewModel::OnAutoSave(ICommandArg*) {
  const int code = CTessarinProjectServiceProxy(this).SaveRecoveryFile(m_current->GetAutoSavePath());
  ReportRecoveryCopy(m_resolver, code == vmcSuccess, m_recoveryCopyFailing);
}

void CTessarinApplicationViewModel::OnCloseProject(ICommandArg* arg) {
  auto* args = dynamic_cast<CCloseProjectCommandArgs*>(arg);
  if (!args) return;
  const std::unique_ptr<IResultInfo> result = CloseProject();
  auto* closed = dynamic_cast<ICloseProjectResultInfo*>(result.get());
  // A result without the close interface counts as not closed. The answer is stored before the
  // message is shown.
  args->SetSucceeded(closed && closed->GetSucceeded());
  ShowResourceMessage(m_resolver, result->GetResultCode());
}

// ---- Helpers ----

void CTessarinApplicationViewModel::ShowWaitDialog(ICheckComplete* reply, const std::u16string& title,
                                                   const std::u16string& message) {
  // State and view model are locals, and the state is given pointers into the caller's strings, so
  // the dialog must be finished with them when ShowProgressDialog returns.
  CIndeterminateProgressDialogState state(reply, title.c_str(), message.c_str());
  CIndeterminateProgressDialogViewModel viewModel(&state);
  ResolveRequired<IProgressDialogCallback>(m_resolver, IID_IProgressDialogCallback)->ShowProgressDialog(&viewModel);
}

std::u16string CTessarinApplicationViewModel::GetFailureFolder(const std::u16string& path) {
  const std::u16string folder = groundwork::ExtractFilePath(path);
  const std::u16string download = m_settings->GetDownloadFilePath();
  // An empty download setting has to be excluded, because it would match as a prefix of every
  // folder. With the setting "/data/dl", a file in "/data/dl/a1" yields "/data/dl", while one in
  // "/tmp/x" yields its own folder.
  if (!download.empty() && folder.compare(0, download.size(), download) == 0) return download;
  return folder;
}

}  // namespace presenters
