/*
 * Carries out project opens, saves and closes as calls into the project service and turns its
 * statuses into view-model codes. Opens of the server edition meet in OpenAs, which checks the
 * file's edition, calls the service and then shows or stamps the document according to the open
 * kind. The calls that open, save or close there go through UnderOwnHandler, so the service's
 * handler is shared state, borrowed for one call at a time. The SharePoint proxy swaps no handler;
 * it brackets its open with status text instead.
 */
#include "presenters/workflows/TessarinProjectServiceProxy.h"

#include "core/document/Document.h"
#include "core/document/DocumentSummary.h"
#include "groundwork/DateUtil.h"
#include "groundwork/Format.h"
#include "groundwork/MessageText.h"
#include "platform/base/Com.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/ProjectRuntimeManager.h"
#include "presenters/commands/ToolCommands.h"
#include "presenters/workflows/ProjectServiceUIHandler.h"
#include "presenters/workflows/ViewModelCodes.h"
#include "servicehub/IProjectService.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

namespace presenters {

namespace {

constexpr int kWrongEdition = 29050;
constexpr int kRecoveryFileFailed = 29104;

// Puts the service's earlier handler back when the call ends, however it ends.
class HandlerSwap {
 public:
  // The earlier handler is read in the initializer list, before the body installs the new one;
  // read afterwards, it would be the new handler and nothing would be restored. Both pointers are
  // borrowed and must outlive the swap.
  HandlerSwap(IProjectService* service, IProjectUIHandler* handler)
      : m_service(service), m_earlier(service->GetUIHandler()) {
    m_service->SetUIHandler(handler);
  }
  ~HandlerSwap() { m_service->SetUIHandler(m_earlier); }
  HandlerSwap(const HandlerSwap&) = delete;
  HandlerSwap& operator=(const HandlerSwap&) = delete;

 private:
  IProjectService* m_service;
  IProjectUIHandler* m_earlier;
};

void StampDocument(CDocument* document, double now, const std::u16string& user) {
  if (CDocumentSummary* summary = document->GetSummary()) {
    summary->SetCreated(now);
    summary->SetModified(now);
  }
  // The owner is set even when the document has no summary. The summary is fetched again
  // afterwards, so no pointer to it is held across SetOwner.
  document->SetOwner(user.c_str());
  if (CDocumentSummary* summary = document->GetSummary()) {
    summary->SetCreatedBy(user.c_str());
    summary->SetModifiedBy(user.c_str());
  }
}

}  // namespace

CTessarinProjectServiceProxy::CTessarinProjectServiceProxy(IDependencyResolver* resolver)
    : m_projectService(ResolveRequired<IProjectService>(resolver, servicehub::kProjectServiceGuid, "IProjectService")),
      m_viewService(ResolveRequired<IViewService>(resolver, servicehub::kViewServiceGuid, "IViewService")),
      m_resolver(resolver),
      m_handler(std::make_unique<CProjectServiceUIHandler>(resolver)) {}

// Defined here because the header only forward-declares CProjectServiceUIHandler, and unique_ptr
// needs the complete type to delete it.
CTessarinProjectServiceProxy::~CTessarinProjectServiceProxy() = default;

template <class Call>
auto CTessarinProjectServiceProxy::UnderOwnHandler(Call call) {
  // Must be a named local: an unnamed temporary would be destroyed at the end of this statement,
  // putting the earlier handler back before the call runs.
  const HandlerSwap swap(m_projectService, m_handler.get());
  return call();
}

int CTessarinProjectServiceProxy::OpenAs(const std::u16string& path, EOpenKind kind) {
  if (CLumivaneFileInfo(path).GetSku() != skuTessarin) return kWrongEdition;
  CDocument* document = nullptr;
  const int status = UnderOwnHandler([&] { return m_projectService->OpenFile(path.c_str(), &document); });
  // The document pointer is used only past this check. A read that leaves it null still returns 0,
  // with nothing shown or stamped.
  if (status != ocRead) return MapServerOpenStatus(status);
  if (kind == EOpenKind::kTool && document) m_viewService->ShowDocument(document, &GUID_NULL, std::u16string());
  if (kind == EOpenKind::kNewProject && document) StampAsNew(document);
  return 0;
}

int CTessarinProjectServiceProxy::Open(const std::u16string& path) { return OpenAs(path, EOpenKind::kProject); }
int CTessarinProjectServiceProxy::OpenNewProject(const std::u16string& path) {
  return OpenAs(path, EOpenKind::kNewProject);
}
int CTessarinProjectServiceProxy::OpenTool(const std::u16string& path) { return OpenAs(path, EOpenKind::kTool); }

void CTessarinProjectServiceProxy::StampAsNew(CDocument* project) {
  auto* settings = ResolveRequired<IRegistryService>(m_resolver, servicehub::kRegistryServiceGuid);
  const std::u16string user = settings->GetString(u"\\User", u"Name", u"");
  // Read once, so the project and the documents inside it carry the same created and modified
  // time.
  const double now = groundwork::GetTickCount();
  StampDocument(project, now, user);
  if (CDocuments* documents = project->GetDocs()) {
    for (int32_t i = 0; i < documents->GetCount(); ++i)
      if (CDocument* document = documents->GetAt(static_cast<uint32_t>(i))) StampDocument(document, now, user);
  }
  // Comes last, so a dirty mark set while stamping does not remain on the new project.
  ResolveRequired<IProjectRuntimeManager>(m_resolver, IID_IProjectRuntimeManager)->SetDirty(false);
}

int CTessarinProjectServiceProxy::Save(const std::u16string& path) {
  const int status = UnderOwnHandler([&] { return m_projectService->SaveProject(path.c_str(), false); });
  return status == fsSaved ? 0 : MapServerSaveStatus(status);
}

int CTessarinProjectServiceProxy::SaveAsTemplate(const std::u16string& path) {
  const int status = UnderOwnHandler([&] { return m_projectService->SaveProject(path.c_str(), true); });
  return status == fsSaved ? 0 : MapServerSaveStatus(status);
}

int CTessarinProjectServiceProxy::SaveRecoveryFile(const std::u16string& path) {
  // The second argument, where the desktop proxy passes its origin record, stays empty here.
  const int status = UnderOwnHandler([&] { return m_projectService->DoAutoSave(path.c_str(), {}); });
  return status == fsSaved ? 0 : kRecoveryFileFailed;
}

bool CTessarinProjectServiceProxy::CloseProject() {
  return UnderOwnHandler([&] { return m_projectService->CloseProject(); });
}

bool CTessarinProjectServiceProxy::IsProjectOpen() { return m_projectService->GetProjectDoc() != nullptr; }

void CTessarinProjectServiceProxy::SetProjectFileTimeStamp(double fileTime) {
  m_projectService->SetProjectFileTimeStamp(fileTime);
}

CSharepointProjectServiceProxy::CSharepointProjectServiceProxy(const std::u16string& documentUrl,
                                                               const std::u16string& serverVersion,
                                                               IProjectService* projectService,
                                                               IViewService* viewService)
    : m_documentUrl(documentUrl),
      m_serverVersion(serverVersion),
      m_projectService(projectService),
      m_viewService(viewService) {}

int CSharepointProjectServiceProxy::Open() {
  // Without both services the result is the same 0 as for a successful open.
  if (!m_projectService || !m_viewService) return 0;
  m_viewService->SetStatusText(
      groundwork::Format(LoadPresentersString(IDS_OPENING_PROJECT_STATUS).c_str(), groundwork::Isolated(m_documentUrl)),
      0);
  CDocument* document = nullptr;
  int status;
  try {
    status = m_projectService->OpenFile(m_documentUrl.c_str(), m_serverVersion.c_str(), &document);
  } catch (...) {
    // An exception skips the normal clearing below, so the opening message is removed here before
    // the exception travels on.
    m_viewService->SetStatusText(std::u16string(), 0);
    throw;
  }
  m_viewService->SetStatusText(std::u16string(), 0);
  if (status != ocRead) return MapOpenStatus(status);
  // Type 1 is a tool document, which needs its view shown; for another type, such as a project's
  // 0, the open ends here with 0.
  if (m_projectService->QueryDocumentType(document) == 1)
    m_viewService->ShowDocument(document, &GUID_NULL, std::u16string());
  return 0;
}

const char16_t* CSharepointProjectServiceProxy::GetProjectFile() {
  // The literal has static storage, so the pointer returned without a service stays valid and is
  // not null.
  return m_projectService ? m_projectService->GetProjectFile() : u"";
}

}  // namespace presenters
