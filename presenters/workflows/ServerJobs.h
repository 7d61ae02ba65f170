#pragma once
// The server jobs that run on an action batch's worker thread: sending a file (upload into
// a folder, overwrite of an item) and polling the job until the server reports it finished
// or failed, with the job contexts that carry inputs and results between the caller and
// the job operations. The caller reads a context only after the batch has completed.
//
// Failure model: a job operation lets nothing escape (it runs on the worker): missing
// collaborators give the map's code for an unknown server answer, which stops the batch.
// A poll whose exchange failed (no reply, code 1102) reads as "still running"; after
// kMaxFailedPolls of them in a row the job gives up with the map's code for 1102, so a
// lost connection ends the progress dialog. A job the server reports as queued or running
// is polled for as long as the server keeps answering.

#include <memory>
#include <string>
#include <vector>

#include "dashlink/JobResponses.h"
#include "presenters/workflows/Action.h"

class IReadOnlyResponse;

namespace servicehub {
class CStepSleeper;
}

namespace presenters {

class IDependencyResolver;

class IOverwriteContext : public IActionContext {
 public:
  virtual std::u16string GetItemId() = 0;
  virtual std::u16string GetLocalPath() = 0;
  virtual std::u16string GetJobId() = 0;
  virtual void SetJobResponse(IJobResponse* response) = 0;
};

class IUploadContext : public IActionContext {
 public:
  virtual std::u16string GetFolderId() = 0;
  virtual std::u16string GetLocalPath() = 0;
  virtual void SetJobResponse(IJobResponse* response) = 0;
};

class IPollStatusContext {
 public:
  virtual ~IPollStatusContext() = default;
  virtual std::u16string GetJobId() = 0;
  virtual void SetPollStatusResponse(IPollStatusResponse* response) = 0;
};

class COverwriteContext : public IOverwriteContext, public IPollStatusContext {
 public:
  COverwriteContext(const std::u16string& itemId, const std::u16string& localPath)
      : m_localPath(localPath), m_itemId(itemId) {}
  std::u16string GetItemId() override { return m_itemId; }
  std::u16string GetLocalPath() override { return m_localPath; }
  std::u16string GetJobId() override { return m_jobId; }
  void SetJobResponse(IJobResponse* response) override;
  // The overwritten item keeps its id: nothing to keep.
  void SetPollStatusResponse(IPollStatusResponse*) override {}

 private:
  std::u16string m_localPath;
  std::u16string m_itemId;
  std::u16string m_jobId;
};

class CUploadContext : public IUploadContext, public IPollStatusContext {
 public:
  CUploadContext(const std::u16string& folderId, const std::u16string& localPath)
      : m_localPath(localPath), m_folderId(folderId) {}
  std::u16string GetFolderId() override { return m_folderId; }
  std::u16string GetLocalPath() override { return m_localPath; }
  void SetJobResponse(IJobResponse* response) override;
  std::u16string GetJobId() override { return m_jobId; }
  // Keeps the new item's id.
  void SetPollStatusResponse(IPollStatusResponse* response) override;
  const std::u16string& GetNewItemId() const { return m_newItemId; }

 private:
  std::u16string m_localPath;
  std::u16string m_folderId;
  std::u16string m_newItemId;
  std::u16string m_jobId;
};

// What a job stores: a new version of an existing item, or a new item in a folder.
enum class EJobKind { kOverwrite, kUpload };

// Failed poll exchanges in a row after which a job counts as lost.
inline constexpr int kMaxFailedPolls = 5;
// The pause between two polls.
inline constexpr int kPollPauseMs = 1000;

// Built on the caller's stack for one job; keeps the final reply of every call it made.
class CAsyncServerActionDelegates {
 public:
  // Null `sleeper`: the process's poll pause (PollSleeper).
  explicit CAsyncServerActionDelegates(IDependencyResolver* resolver,
                                       std::shared_ptr<servicehub::CStepSleeper> sleeper = nullptr);
  ~CAsyncServerActionDelegates();
  CAsyncServerActionDelegates(const CAsyncServerActionDelegates&) = delete;
  CAsyncServerActionDelegates& operator=(const CAsyncServerActionDelegates&) = delete;

  int OverwriteProjectJob(IActionContext* context);
  int PollOverwriteProjectJob(IActionContext* context);
  int UploadProjectJob(IActionContext* context);
  int PollUploadProjectJob(IActionContext* context);
  int OverwriteTemplateJob(IActionContext* context);
  int PollOverwriteTemplateJob(IActionContext* context);
  int UploadTemplateJob(IActionContext* context);
  int PollUploadTemplateJob(IActionContext* context);

  // The replies kept so far (one per operation called).
  std::size_t ReplyCount() const { return m_replies.size(); }

  // The pause every delegates object uses unless given one; tests put in a short one.
  static std::shared_ptr<servicehub::CStepSleeper> PollSleeper();
  static void SetPollSleeperForTesting(std::shared_ptr<servicehub::CStepSleeper> sleeper);

 private:
  using CodeMap = int (*)(int);
  int Send(IActionContext* context, EJobKind kind, CodeMap map);
  int Poll(IActionContext* context, EJobKind kind, CodeMap map);

  IDependencyResolver* m_resolver;  // not owned
  std::shared_ptr<servicehub::CStepSleeper> m_sleeper;
  std::vector<std::unique_ptr<IReadOnlyResponse>> m_replies;
};

using CJobDelegate = CDelegate2<CAsyncServerActionDelegates, int, IActionContext*>;

// One server job behind the progress dialog: `send` then `poll` run as a batch over the
// context while the dialog shows; the job's result. The batch joins its worker before the
// delegates go.
using JobOperation = int (CAsyncServerActionDelegates::*)(IActionContext*);
int RunServerJob(IDependencyResolver* resolver, IActionContext* context, JobOperation send, JobOperation poll);

}  // namespace presenters
