// The progress dialog's view model over an operation that another thread completes, shown
// through the fake main window's dialog.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "presenters/PresentersStrings.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/dialogs/IndeterminateProgressDialog.h"
#include "presenters/tests/FakeMainWindow.h"

namespace presenters {
namespace {

using test::FakeMainWindow;

// Runs the progress dialog over an operation that reports completion through a flag, in three
// situations: finished by a worker during the call, finished beforehand, and with no dialog
// callback available. The fake window records the calls, which show that the dialog closes once or
// is never opened.
struct Operation : ICheckComplete {
  bool IsComplete() override { return done.load(); }
  // Atomic because the worker stores it while the dialog's side may be reading it; a plain bool
  // would be a data race.
  std::atomic<bool> done{false};
};

TEST(IndeterminateProgressDialogTest, ShowsTitleAndMessageAndClosesOnceWhenTheWorkerIsDone) {
  FakeMainWindow window;
  Operation operation;
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    operation.done = true;
  });
  RunWithProgressDialog(&window, &operation, LoadPresentersString(IDS_FILE_DOWNLOAD_TITLE).c_str(),
                        LoadPresentersString(IDS_FILE_DOWNLOAD_MESSAGE).c_str());
  // Joined before the locals go: destroying a joinable std::thread ends the program.
  worker.join();
  EXPECT_EQ(window.Calls(), (std::vector<std::string>{
                                "ShowProgressDialog()", "SetTitle(File Download)",
                                "SetMessage(Tessarin Tools is downloading the file from the repository.)", "Close()"}));
}

TEST(IndeterminateProgressDialogTest, AnOperationAlreadyCompleteClosesAtTheFirstTick) {
  Operation operation;
  operation.done = true;
  CIndeterminateProgressDialogState state(&operation, u"File Upload", u"uploading");
  CIndeterminateProgressDialogViewModel viewModel(&state);
  EXPECT_FALSE(viewModel.IsHelpAvailable());
  viewModel.CheckCompletion();  // before Initialize: no view to close

  FakeMainWindow window;
  window.ShowProgressDialog(&viewModel);
  EXPECT_EQ(window.Calls().back(), "Close()");
  // Show, title, message and one close: the early check left no second Close behind.
  EXPECT_EQ(window.Calls().size(), 4u);
}

TEST(IndeterminateProgressDialogTest, WithoutTheCallbackNothingIsShown) {
  FakeMainWindow window;
  // With the interface withheld, the call must throw before it touches the window.
  window.Omit(IID_IProgressDialogCallback);
  Operation operation;
  EXPECT_THROW(RunWithProgressDialog(&window, &operation, u"t", u"m"), std::runtime_error);
  EXPECT_TRUE(window.Calls().empty());
}

}  // namespace
}  // namespace presenters
