#include "presenters/workflows/OpenActions.h"

#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/RecentFiles.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "presenters/dialogs/ResultInfo.h"
#include "presenters/workflows/ProjectStateHolder.h"
#include "presenters/workflows/RepositoryActions.h"
#include "presenters/workflows/TessarinProjectServiceProxy.h"
#include "presenters/workflows/ViewModelCodes.h"

namespace presenters {

namespace {

constexpr int kFolderNotAccessible = 29504;
constexpr int kWrongEdition = 29050;

}  // namespace

void CCreateNewProjectInfoAction::Execute(IActionArgs* args) {
  const std::u16string itemId = args->GetValue(kOpenProjectIdKey);
  if (m_kind == ENewRecordKind::kRepositoryItem && itemId.empty()) {
    ExecuteLink(m_next, args);
    return;
  }
  CTessarinProjectInfoFactory factory(m_resolver);
  auto record = m_kind == ENewRecordKind::kBlank ? factory.CreateBlankProjectInfo()
                                                 : factory.CreateRepositoryProjectInfo(itemId, u"", false);
  if (!record) {
    ReportDownloadFolder(args,
                         ResolveRequired<ITessarinApplicationSettings>(m_resolver, IID_ITessarinApplicationSettings));
    RecordAndExecute(args, kFolderNotAccessible, m_failed);
    return;
  }
  args->SetNewProjectInfo(std::move(record));
  ExecuteLink(m_next, args);
}

void COpenProjectActionBase::Execute(IActionArgs* args) {
  const std::u16string path = WorkingRecord(args)->GetLocalPath();
  int code;
  {
    CTessarinProjectServiceProxy proxy(m_resolver);
    code = m_kind == EProjectOpenMode::kProject ? proxy.Open(path) : proxy.OpenNewProject(path);
  }
  RecordAndExecute(args, code, code == 0 ? m_succeeded : code == kWrongEdition ? m_wrongEdition : m_failed);
}

void CCloseProjectServiceProjectAction::Execute(IActionArgs* args) {
  CTessarinProjectServiceProxy(m_resolver).CloseProject();
  ExecuteLink(m_next, args);
}

void CUpdateProjectInfoAction::Execute(IActionArgs* args) {
  auto* holder = ResolveRequired<IProjectStateHolder>(m_resolver, IID_IProjectStateHolder);
  if (m_update == EProjectInfoUpdate::kClear) {
    holder->SetProjectInfo(nullptr);
  } else {
    args->CommitNewProjectInfo();
    holder->SetProjectInfo(args->GetProjectInfo());
  }
  ExecuteLink(m_next, args);
}

void CUpdateRecentFilesAction::Execute(IActionArgs* args) {
  if (const CTessarinProjectInfo* record = args->GetNewProjectInfo()) {
    auto* recentFiles = ResolveRequired<IUpdateRecentFiles>(m_resolver, IID_IUpdateRecentFiles);
    const CTessarinRecentFileInfo entry(record->GetDashboardId(), record->GetServerPath());
    recentFiles->Add(entry);
  }
  ExecuteLink(m_next, args);
}

}  // namespace presenters
