/*
 * Sends a local file to the repository as a server job and polls that job until it ends.
 * RunServerJob puts one send and one poll step into a batch over a shared context: the send stores
 * the job id there and the poll reads it, so their order matters. The public operations differ
 * only in the request kind and in the map that turns the server's code into the caller's. Replies
 * are kept in the delegates object, and the pauses between polls go through a sleeper that is
 * shared unless another is given.
 */
#include "presenters/workflows/ServerJobs.h"

#include <mutex>

#include "dashlink/Proxies.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/dialogs/IndeterminateProgressDialog.h"
#include "presenters/workflows/ActionBatch.h"
#include "presenters/workflows/ViewModelCodes.h"
#include "servicehub/StepSleeper.h"

namespace presenters {

namespace {

// The dashboard's "unknown server message": every map's fallback.
constexpr int kUnknownAnswer = 1100;
constexpr int kNoReply = 1102;

// Guards the shared pointer itself, not the use of the sleeper behind it.
std::mutex g_sleeperMutex;
std::shared_ptr<servicehub::CStepSleeper> g_sleeper;

int CodeOf(IReadOnlyResponse* reply) { return static_cast<int>(reply->GetErrorCode()); }

// The collaborators of one call; null members when the resolver lacks one.
struct JobCall {
  explicit JobCall(IDependencyResolver* resolver) {
    auto* factory = ResolveOptional<IProxyFactory>(resolver, IID_IProxyFactory);
    settings = ResolveOptional<ITessarinApplicationSettings>(resolver, IID_ITessarinApplicationSettings);
    // Without both collaborators no proxy is made, and the call is reported as not ready.
    if (!factory || !settings) return;
    void* out = nullptr;
    factory->Create(IID_IRepositoryProxy, &out);
    proxy.reset(static_cast<IRepositoryProxy*>(out));
  }
  // Testing the proxy is enough: it is created only after the settings were found, so Url() may
  // use them once this is true.
  bool Ready() const { return proxy != nullptr; }
  std::u16string Url() const {
    const char16_t* url = settings->GetDashboardUrl();
    return url ? url : u"";
  }
  ITessarinApplicationSettings* settings = nullptr;  // not owned
  std::unique_ptr<IRepositoryProxy> proxy;
};

}  // namespace

void COverwriteContext::SetJobResponse(IJobResponse* response) {
  // A null response or a null id clears the job id, so an id from an earlier send cannot be polled
  // by mistake.
  const char16_t* id = response ? response->GetJobId() : nullptr;
  m_jobId = id ? id : u"";
}

void CUploadContext::SetJobResponse(IJobResponse* response) {
  const char16_t* id = response ? response->GetJobId() : nullptr;
  m_jobId = id ? id : u"";
}

void CUploadContext::SetPollStatusResponse(IPollStatusResponse* response) {
  // Unlike the job id, the item id keeps its earlier value when the response is null.
  if (response) m_newItemId = response->GetItemId();
}

CAsyncServerActionDelegates::CAsyncServerActionDelegates(IDependencyResolver* resolver,
                                                         std::shared_ptr<servicehub::CStepSleeper> sleeper)
    : m_resolver(resolver), m_sleeper(sleeper ? std::move(sleeper) : PollSleeper()) {}

CAsyncServerActionDelegates::~CAsyncServerActionDelegates() = default;

std::shared_ptr<servicehub::CStepSleeper> CAsyncServerActionDelegates::PollSleeper() {
  // Made on first use under the lock, so two threads asking at once get the same sleeper.
  std::lock_guard<std::mutex> lock(g_sleeperMutex);
  if (!g_sleeper) g_sleeper = std::make_shared<servicehub::CStepSleeper>();
  return g_sleeper;
}

void CAsyncServerActionDelegates::SetPollSleeperForTesting(std::shared_ptr<servicehub::CStepSleeper> sleeper) {
  std::lock_guard<std::mutex> lock(g_sleeperMutex);
  // Delegates built earlier keep the sleeper they hold. A null here makes the next PollSleeper
  // call create a new one.
  g_sleeper = std::move(sleeper);
}

int CAsyncServerActionDelegates::Send(IActionContext* context, EJobKind kind, CodeMap map) {
  JobCall call(m_resolver);
  // Missing collaborators and a context of the wrong type go through the map as 1100, so the
  // caller gets a code from its own set.
  if (!call.Ready()) return map(kUnknownAnswer);
  if (kind == EJobKind::kOverwrite) {
    auto* job = dynamic_cast<IOverwriteContext*>(context);
    if (!job) return map(kUnknownAnswer);
    std::unique_ptr<COverwriteFileResponse> reply(
        call.proxy->OverwriteFile(call.Url(), job->GetItemId(), job->GetLocalPath()));
    // Has to come before the move below, which leaves the local pointer empty. The contexts in
    // this file copy the id and do not keep the response.
    job->SetJobResponse(reply.get());
    m_replies.push_back(std::move(reply));
  } else {
    auto* job = dynamic_cast<IUploadContext*>(context);
    if (!job) return map(kUnknownAnswer);
    std::unique_ptr<CUploadFileResponse> reply(
        call.proxy->UploadFile(call.Url(), job->GetFolderId(), job->GetLocalPath()));
    job->SetJobResponse(reply.get());
    m_replies.push_back(std::move(reply));
  }
  // Read through the stored reply, because both branches have moved their local pointer away.
  return map(CodeOf(m_replies.back().get()));
}

int CAsyncServerActionDelegates::Poll(IActionContext* context, EJobKind kind, CodeMap map) {
  auto* job = dynamic_cast<IPollStatusContext*>(context);
  JobCall call(m_resolver);
  if (!job || !call.Ready()) return map(kUnknownAnswer);
  // One copy of the id serves the whole loop, so all the polls ask about the same job.
  const std::u16string jobId = job->GetJobId();
  auto poll = [&] {
    return kind == EJobKind::kOverwrite ? call.proxy->PollOverwriteFileStatus(call.Url(), jobId)
                                        : call.proxy->PollUploadFileStatus(call.Url(), jobId);
  };
  // The first poll is made without a pause, so a job that has already ended costs no waiting.
  std::unique_ptr<IPollStatusResponse> reply(poll());
  int failedInARow = 0;
  while (reply->GetStatus() != JOB_FINISHED && reply->GetStatus() != JOB_FAILED) {
    // Only failures in a row count. With a limit above 2, the replies none, none, running, none
    // give 1, 2, 0, 1, and polling goes on.
    failedInARow = CodeOf(reply.get()) == kNoReply ? failedInARow + 1 : 0;
    // Checked before the pause, so the last failed poll returns at once. The context gets no poll
    // response in this case.
    if (failedInARow == kMaxFailedPolls) {
      m_replies.push_back(std::move(reply));
      return map(kNoReply);  // the connection is lost: no job state to keep
    }
    m_sleeper->Step(kPollPauseMs);
    reply.reset(poll());
  }
  // A failed job gets here as well as a finished one; the mapped code tells them apart. The
  // response is handed over and its code read before the move empties the pointer.
  job->SetPollStatusResponse(reply.get());
  const int code = map(CodeOf(reply.get()));
  m_replies.push_back(std::move(reply));
  return code;
}

int CAsyncServerActionDelegates::OverwriteProjectJob(IActionContext* context) {
  // Send and poll of one job use the same kind and map, so a server code means the same to the
  // caller whichever step reports it.
  return Send(context, EJobKind::kOverwrite, &MapProjectOverwriteCode);
}
int CAsyncServerActionDelegates::PollOverwriteProjectJob(IActionContext* context) {
  return Poll(context, EJobKind::kOverwrite, &MapProjectOverwriteCode);
}
int CAsyncServerActionDelegates::UploadProjectJob(IActionContext* context) {
  return Send(context, EJobKind::kUpload, &MapProjectUploadCode);
}
int CAsyncServerActionDelegates::PollUploadProjectJob(IActionContext* context) {
  return Poll(context, EJobKind::kUpload, &MapProjectUploadCode);
}
int CAsyncServerActionDelegates::OverwriteTemplateJob(IActionContext* context) {
  // Templates use the same requests and the same polling as projects; only the map differs.
  return Send(context, EJobKind::kOverwrite, &MapTemplateOverwriteCode);
}
int CAsyncServerActionDelegates::PollOverwriteTemplateJob(IActionContext* context) {
  return Poll(context, EJobKind::kOverwrite, &MapTemplateOverwriteCode);
}
int CAsyncServerActionDelegates::UploadTemplateJob(IActionContext* context) {
  return Send(context, EJobKind::kUpload, &MapTemplateUploadCode);
}
int CAsyncServerActionDelegates::PollUploadTemplateJob(IActionContext* context) {
  return Poll(context, EJobKind::kUpload, &MapTemplateUploadCode);
}

int RunServerJob(IDependencyResolver* resolver, IActionContext* context, JobOperation send, JobOperation poll) {
  // The two operations must belong to the same job kind, and the context must fit it: the dynamic
  // casts in Send and Poll turn a mismatch into the unknown-answer code.
  auto* factory = ResolveRequired<IActionBatchFactory>(resolver, IID_IActionBatchFactory);
  // The delegates and the two wrappers live on this stack frame and are handed over by address.
  // They are declared before the batch, so they outlive it.
  CAsyncServerActionDelegates delegates(resolver);
  CJobDelegate sending(&delegates, send);
  CJobDelegate polling(&delegates, poll);
  std::unique_ptr<IActionBatch> batch = factory->CreateActionBatch(context);
  // Send is added first because the poll needs the job id it stores.
  batch->AddDelegate(&sending);
  batch->AddDelegate(&polling);
  batch->Start();
  // The title and message strings are temporaries that last until this call returns.
  RunWithProgressDialog(resolver, batch.get(), LoadPresentersString(IDS_FILE_UPLOAD_TITLE).c_str(),
                        LoadPresentersString(IDS_FILE_UPLOAD_MESSAGE).c_str());
  // Read only after the progress dialog call has returned, while the batch still exists.
  return batch->GetResult();
}

}  // namespace presenters
