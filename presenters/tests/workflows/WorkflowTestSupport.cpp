/*
 * Builds the surroundings a workflow action needs and runs the action in them. The constructor
 * registers the fakes with the edition's fake main window, where the code under test looks them up
 * by interface id, and replaces the sleeper used between polls; the destructor takes that sleeper
 * back. A test makes a record with UploadedRecord, hands it to Run, and then reads the shared log
 * and what Run copied out of the context.
 */
#include "presenters/tests/workflows/WorkflowTestSupport.h"

#include "presenters/application/InterfaceIds.h"
#include "presenters/dialogs/ResultInfo.h"
#include "presenters/workflows/ServerJobs.h"
#include "servicehub/StepSleeper.h"

namespace presenters::test {

namespace {

// Polls follow each other at once.
struct NoPause : servicehub::CStepSleeper {
  bool Step(int) override { return true; }
};

}  // namespace

WorkflowRun::WorkflowRun() {
  // The sleeper is set through a static function and so outlives this object unless the destructor
  // resets it.
  CAsyncServerActionDelegates::SetPollSleeperForTesting(std::make_shared<NoPause>());
  FakeMainWindow& w = edition.window;
  w.Provide(servicehub::kProjectServiceGuid, static_cast<IProjectService*>(&projects));
  w.Provide(servicehub::kViewServiceGuid, static_cast<IViewService*>(&views));
  w.Provide(IID_IProxyFactory, static_cast<IProxyFactory*>(&repository));
  w.Provide(IID_IActionBatchFactory, static_cast<IActionBatchFactory*>(&batches));
  w.Provide(IID_IProjectRuntimeManager, static_cast<IProjectRuntimeManager*>(&runtime));
  w.Provide(IID_IProjectStateHolder, static_cast<IProjectStateHolder*>(&holder));
  w.Provide(IID_IUpdateRecentFiles, static_cast<IUpdateRecentFiles*>(&recentFiles));
  w.Provide(IID_IRelatedDocumentInfo, static_cast<IRelatedDocumentInfo*>(&related));
  w.Provide(IID_ICorruptFileHandler, static_cast<ICorruptFileHandler*>(&corruptFiles));
  w.Provide(IID_IProductNameProvider, static_cast<IProductNameProvider*>(&productName));
  // One object answers for six interfaces. Each cast selects the matching base subobject, and
  // those have different addresses, so the id and the cast must name the same interface.
  w.Provide(IID_ISaveUICallback, static_cast<ISaveUICallback*>(&questions));
  w.Provide(IID_IConfirmationCallback, static_cast<IConfirmationCallback*>(&questions));
  w.Provide(IID_ISaveProjectDecisionCallback, static_cast<ISaveProjectDecisionCallback*>(&questions));
  w.Provide(IID_IRelatedDocumentCurrentlyOpenCallback, static_cast<IRelatedDocumentCurrentlyOpenCallback*>(&questions));
  w.Provide(IID_IOpenProjectReadOnlyCallback, static_cast<IOpenProjectReadOnlyCallback*>(&questions));
  w.Provide(IID_IViewCloseQueryCallback, static_cast<IViewCloseQueryCallback*>(&questions));
}

WorkflowRun::~WorkflowRun() { CAsyncServerActionDelegates::SetPollSleeperForTesting(nullptr); }

std::unique_ptr<CTessarinProjectInfo> WorkflowRun::UploadedRecord(const std::u16string& itemId) {
  auto record =
      CTessarinProjectInfoFactory(&edition.window).CreateRepositoryProjectInfo(itemId, u"/Plans/Old.lvp", false);
  // The file is written before its time is read, so the record's time equals the file's and the
  // copy does not look edited.
  WriteEditionFile(record->GetLocalPath());
  record->SetFileTime(groundwork::FileGetTime(record->GetLocalPath()));
  projects.openPath = record->GetLocalPath();
  return record;
}

void WorkflowRun::Run(IAction& action, std::unique_ptr<CTessarinProjectInfo> current,
                      std::initializer_list<std::pair<std::u16string, std::u16string>> keys, CResultInfo& result) {
  // The context takes over the record and ends with this function, so the outcome is copied out
  // below. The action must leave a current record, as it is dereferenced without a check.
  CActionArgs args(&result, std::move(current), &edition.window);
  for (const auto& [key, value] : keys) args.SetValue(key, value);
  action.Execute(&args);
  currentAtEnd = *args.GetProjectInfo();
  hadNewRecord = args.GetNewProjectInfo() != nullptr;
}

}  // namespace presenters::test
