// The engine of the workflows: links and the run's context, the action batch on its
// worker thread, and the server jobs with their contexts.

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <thread>

#include "presenters/dialogs/ResultInfo.h"
#include "presenters/tests/workflows/WorkflowTestSupport.h"
#include "presenters/workflows/ActionBatch.h"
#include "presenters/workflows/ServerJobs.h"
#include "servicehub/StepSleeper.h"

namespace presenters::test {
namespace {

bool Exists(const std::u16string& path) { return std::filesystem::exists(platform::ToUtf8(path)); }

// Ending the run leaves the recorded code at 29305. For the relay, FAIL() returns from the test
// instead of throwing, so the catch below cannot swallow it.
TEST(ActionEngineTest, AnEndActionEndsTheRunAndARelayWithoutTargetRaises) {
  CResultInfo result;
  result.SetResultCode(29305);
  CActionArgs args(&result, std::make_unique<CTessarinProjectInfo>());
  CEndAction end;
  end.Execute(&args);
  EXPECT_EQ(result.GetResultCode(), 29305);

  CRelayAction relay;
  try {
    relay.Execute(&args);
    FAIL() << "a relay without a target ran";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Cannot execute next action");
  }
  relay.SetNextAction(&end);
  relay.Execute(&args);
}

TEST(ActionEngineTest, ValuesAreFoundExactlyAndAskingAddsNothing) {
  CResultInfo result;
  CActionArgs args(&result, std::make_unique<CTessarinProjectInfo>());
  // A missing key reads as the empty string, the same as a key holding one, so HasValue is the way
  // to tell them apart. Reading must not insert the key.
  EXPECT_EQ(args.GetValue(kForceSaveAsKey), u"");
  EXPECT_FALSE(args.HasValue(kForceSaveAsKey));
  args.SetValue(kFolderIdKey, u"");
  EXPECT_TRUE(args.HasValue(kFolderIdKey)) << "an empty value counts";
  args.SetValue(kFolderIdKey, u"f1");
  EXPECT_EQ(args.GetValue(kFolderIdKey), u"f1");
  EXPECT_FALSE(args.HasValue(u"folder_id")) << "keys compare exactly";
}

TEST(ActionEngineTest, ASecondNewRecordDiscardsTheFirstWithItsFolderAndCommitReplacesTheCurrent) {
  WorkflowRun run;
  CTessarinProjectInfoFactory factory(&run.edition.window);
  auto first = factory.CreateRepositoryProjectInfo(u"item-1", u"/A/One.lvp", false);
  auto second = factory.CreateRepositoryProjectInfo(u"item-2", u"/A/Two.lvp", false);
  WriteEditionFile(first->GetLocalPath());
  WriteEditionFile(second->GetLocalPath());
  // Copied now because the records move into the context, which destroys the first one.
  const std::u16string firstPath = first->GetLocalPath(), secondPath = second->GetLocalPath();
  CResultInfo result;
  {
    // The block ends the context's life before the last check, which shows that its destructor
    // deletes no folder. A folder goes when SetNewProjectInfo replaces a new record that was not
    // committed.
    CActionArgs args(&result, run.UploadedRecord(), &run.edition.window);
    const std::u16string currentPath = args.GetProjectInfo()->GetLocalPath();
    args.SetNewProjectInfo(std::move(first));
    args.SetNewProjectInfo(std::move(second));
    EXPECT_FALSE(Exists(firstPath)) << "the first new record's folder is deleted";
    EXPECT_EQ(args.GetNewProjectInfo()->GetDashboardId(), u"item-2");

    args.CommitNewProjectInfo();
    EXPECT_EQ(args.GetProjectInfo()->GetDashboardId(), u"item-2");
    EXPECT_EQ(args.GetNewProjectInfo(), nullptr);
    args.CommitNewProjectInfo();
    EXPECT_EQ(args.GetProjectInfo()->GetDashboardId(), u"item-2") << "a commit without a new record changes nothing";
    EXPECT_TRUE(Exists(currentPath)) << "replacing the current record touches no folder";
  }
  EXPECT_TRUE(Exists(secondPath)) << "destroying the context leaves the folders";
}

TEST(ActionEngineTest, ADiscardedRecordWhoseCopyLiesOutsideItsFolderRemovesNothing) {
  WorkflowRun run;
  const std::string elsewhere = lvtest::FreshFolder("Elsewhere") + "Plan.lvp";
  WriteEditionFile(platform::FromUtf8(elsewhere));
  // This record's id is made fresh, while its copy lies in a folder that was not created for that
  // id. Clearing the new record with null discards it, and the file must stay: the delete may
  // reach the record's own folder, not whatever folder the path names.
  auto stray = std::make_unique<CTessarinProjectInfo>();
  stray->SetRecordId(NewRecordId());
  stray->SetLocalPath(platform::FromUtf8(elsewhere));
  CResultInfo result;
  CActionArgs args(&result, std::make_unique<CTessarinProjectInfo>(), &run.edition.window);
  args.SetNewProjectInfo(std::move(stray));
  args.SetNewProjectInfo(nullptr);
  EXPECT_TRUE(std::filesystem::exists(elsewhere));
}

// ---- The batch ----

struct CountingDelegate : IJobDelegate {
  explicit CountingDelegate(int result) : result(result) {}
  int Invoke(IActionContext*) override {
    ++calls;
    return result;
  }
  int result;
  int calls = 0;
};

// Spins without a time limit. The batch has to be started first, since an unstarted one stays
// incomplete even when it is empty.
void WaitFor(IActionBatch& batch) {
  while (!batch.IsComplete()) std::this_thread::yield();
}

TEST(ActionBatchTest, AnEmptyBatchCompletesWithZero) {
  CActionBatchFactory factory;
  auto batch = factory.CreateActionBatch(nullptr);
  EXPECT_FALSE(batch->IsComplete());
  batch->Start();
  WaitFor(*batch);
  EXPECT_EQ(batch->GetResult(), 0);
}

TEST(ActionBatchTest, TheFirstFailureStopsTheRunAndIsTheResult) {
  // Declared before the batch, which is given bare pointers, so they outlive it and its worker.
  // The delegates return 0, 29152 and 0: the second ends the run, its code becomes the result and
  // the third is not called.
  CountingDelegate first(0), second(29152), third(0);
  CProgressDialogActionBatch batch(nullptr);
  for (auto* delegate : {&first, &second, &third}) batch.AddDelegate(delegate);
  EXPECT_FALSE(batch.IsComplete());
  batch.Start();
  WaitFor(batch);
  EXPECT_EQ(batch.GetResult(), 29152);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(third.calls, 0);
}

TEST(ActionBatchTest, ItIsIncompleteWhileItsDelegateRunsAndJoinsTheWorkerWhenDestroyed) {
  // The gate holds the worker inside the delegate, so the incomplete state can be checked without
  // a race.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  struct Blocking : IJobDelegate {
    std::shared_future<void> gate;
    IActionContext* seen = nullptr;
    int Invoke(IActionContext* context) override {
      gate.wait();
      seen = context;
      return 7;
    }
  } blocking;
  blocking.gate = released;
  COverwriteContext context(u"item", u"/tmp/x.lvp");
  {
    CProgressDialogActionBatch batch(&context);
    batch.AddDelegate(&blocking);
    batch.Start();
    EXPECT_FALSE(batch.IsComplete());
    // Has to come before the block ends: the destructor joins the worker, which would otherwise
    // wait at the gate for ever. After the join `seen` can be read without a lock.
    release.set_value();
  }  // joins the worker
  EXPECT_EQ(blocking.seen, &context);
}

// ---- Jobs and their contexts ----

struct JobTest : ::testing::Test {
  WorkflowRun run;
  // Built from the address of the window in `run`, so `run` has to stay declared above it.
  CAsyncServerActionDelegates jobs{&run.edition.window};
};

// Server code 1600 becomes 29152, a failure, so the batch stops after the first delegate. No poll
// is logged and the context has no job id.
TEST_F(JobTest, ARefusedUploadIsNeverPolled) {
  run.repository.codes["Upload"] = {1600};
  CUploadContext context(u"folder-1", u"/tmp/a.lvp");
  CProgressDialogActionBatch batch(&context);
  CJobDelegate send(&jobs, &CAsyncServerActionDelegates::UploadProjectJob);
  CJobDelegate poll(&jobs, &CAsyncServerActionDelegates::PollUploadProjectJob);
  batch.AddDelegate(&send);
  batch.AddDelegate(&poll);
  batch.Start();
  WaitFor(batch);
  EXPECT_EQ(batch.GetResult(), 29152);
  EXPECT_EQ(run.log, Log({"Upload(folder-1)"}));
  EXPECT_EQ(context.GetJobId(), u"");
}

TEST_F(JobTest, AnUploadKeepsTheJobIdAndTheNewItemId) {
  CUploadContext context(u"folder-1", u"/tmp/a.lvp");
  EXPECT_EQ(jobs.UploadProjectJob(&context), 0);
  EXPECT_EQ(jobs.PollUploadProjectJob(&context), 0);
  EXPECT_EQ(context.GetJobId(), u"job-2");
  EXPECT_EQ(context.GetNewItemId(), run.repository.newItemId);
  EXPECT_EQ(jobs.ReplyCount(), 2u) << "one reply kept per operation";

  COverwriteContext overwrite(u"item-1", u"/tmp/a.lvp");
  EXPECT_EQ(jobs.OverwriteProjectJob(&overwrite), 0);
  EXPECT_EQ(jobs.PollOverwriteProjectJob(&overwrite), 0);
  EXPECT_EQ(overwrite.GetJobId(), u"job-1");
  EXPECT_EQ(overwrite.GetItemId(), u"item-1") << "the poll leaves the overwrite context alone";
  EXPECT_EQ(overwrite.GetLocalPath(), u"/tmp/a.lvp");
}

TEST_F(JobTest, AFailedJobGivesTheTranslatedCodeOfItsLastPoll) {
  // The answers are used in turn: 0 means still running, then 1504 ends the job as 29163. The same
  // 1504 through the template job gives 29214.
  run.repository.codes["Poll"] = {0, 1504};
  COverwriteContext project(u"item-1", u"/tmp/a.lvp");
  EXPECT_EQ(jobs.PollOverwriteProjectJob(&project), 29163);
  run.repository.codes["Poll"] = {1504};
  EXPECT_EQ(jobs.PollOverwriteTemplateJob(&project), 29214) << "the template map translates the template's job";
}

TEST_F(JobTest, ARunningJobIsPolledEverySecondUntilItFinishes) {
  auto pause = std::make_shared<servicehub::CManualStepSleeper>();
  CAsyncServerActionDelegates paced(&run.edition.window, pause);
  // Polls fall at 0, 1000, 2000 and 3000 on the manual clock; the first three answers say running
  // and 1101 says finished. Two advances therefore give three polls.
  run.repository.codes["Poll"] = {0, 0, 0, 1101};
  COverwriteContext context(u"item-1", u"/tmp/a.lvp");
  int code = -1;
  std::thread worker([&] { code = paced.PollOverwriteProjectJob(&context); });
  pause->Advance(1000);
  pause->Advance(1000);
  EXPECT_EQ(run.log.size(), 3u) << "the third poll waits for its second";
  // The worker sleeps no more after the fourth poll, so the last advance gets a thread of its own.
  // This thread can then join the worker, call Wake and join `last`, in that order.
  std::thread last([&] { pause->Advance(1000); });
  worker.join();
  pause->Wake();  // the worker waits no more
  last.join();
  EXPECT_EQ(code, 0);
  EXPECT_EQ(run.log.size(), 4u);
  EXPECT_EQ(pause->Now(), 3000);
}

// A lost connection used to keep the job polling, and the modal dialog open, for ever.
TEST_F(JobTest, FiveFailedPollExchangesInARowEndTheJobAsALostConnection) {
  // The sixth answer would be a success. It is not reached: the fifth 1102 in a row ends the job
  // with 29165.
  run.repository.codes["Poll"] = {1102, 1102, 1102, 1102, 1102, 1101};
  COverwriteContext project(u"item-1", u"/tmp/a.lvp");
  EXPECT_EQ(jobs.PollOverwriteProjectJob(&project), 29165);
  EXPECT_EQ(run.log.size(), static_cast<std::size_t>(kMaxFailedPolls));

  run.log.clear();
  run.repository.codes["Poll"] = {1102, 1102, 1102, 1102, 1102};
  CUploadContext upload(u"folder", u"/tmp/a.lvp");
  EXPECT_EQ(jobs.PollUploadTemplateJob(&upload), 29216) << "the template map's lost connection";
}

TEST_F(JobTest, AJobReportedRunningBetweenFailedExchangesIsStillPolled) {
  // Eight exchanges fail, but the 0 in the middle starts the count again, so neither run of
  // failures reaches five and the tenth answer finishes the job.
  run.repository.codes["Poll"] = {1102, 1102, 1102, 1102, 0, 1102, 1102, 1102, 1102, 1101};
  COverwriteContext project(u"item-1", u"/tmp/a.lvp");
  EXPECT_EQ(jobs.PollOverwriteProjectJob(&project), 0);
  EXPECT_EQ(run.log.size(), 10u);
}

TEST_F(JobTest, MissingCollaboratorsStopTheBatchWithTheMapsOtherCode) {
  // Without a proxy factory no request is sent and the log stays empty. The codes are the ones
  // that the overwrite and upload actions also report through their serverError link.
  run.edition.window.Omit(IID_IProxyFactory);
  COverwriteContext project(u"item-1", u"/tmp/a.lvp");
  EXPECT_EQ(jobs.OverwriteProjectJob(&project), 29160);
  CUploadContext upload(u"folder", u"/tmp/a.lvp");
  EXPECT_EQ(jobs.PollUploadProjectJob(&upload), 29159);
  EXPECT_TRUE(run.log.empty());
}

}  // namespace
}  // namespace presenters::test
