#pragma once
// The server edition's main window as a view model sees it, for tests that save through
// the dashboard (testkit/DashboardTestServer): the dashboard's settings and proxies, the
// repository save dialog answered with a name in a folder, the message box and the
// progress dialog polled until the job closes it.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "dashlink/Proxies.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/dialogs/IndeterminateProgressDialog.h"
#include "presenters/dialogs/TessarinSaveDialog.h"
#include "presenters/workflows/Action.h"
#include "presenters/workflows/ServerJobs.h"
#include "servicehub/StepSleeper.h"

namespace lvtest {

// What the server edition's main window gives the view model: the dashboard's settings
// and proxies, the repository save dialog answered with a name in a folder, and the
// message box.
class CServerWindow final : public presenters::IDependencyResolver,
                            public presenters::ISaveUICallback,
                            public presenters::IMessageUIHandler,
                            public presenters::ITessarinApplicationSettings,
                            public presenters::IProgressDialogCallback,
                            public presenters::IIndeterminateProgressDialogView {
 public:
  // The job's progress dialog, polled until the job closes it.
  void ShowProgressDialog(presenters::IIndeterminateProgressDialogViewModel* viewModel) override {
    viewModel->Initialize(this);
    for (int tick = 0; !m_progressClosed && tick < 10000; ++tick) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      viewModel->CheckCompletion();
    }
    EXPECT_TRUE(m_progressClosed);
    m_progressClosed = false;
  }
  void SetMessage(const char16_t*) override {}
  void SetTitle(const char16_t*) override {}
  void Close() override { m_progressClosed = true; }
  bool Resolve(const GUID& iid, void** out) override {
    *out = nullptr;
    if (iid == presenters::IID_ISaveUICallback) *out = static_cast<presenters::ISaveUICallback*>(this);
    if (iid == presenters::IID_IMessageUIHandler) *out = static_cast<presenters::IMessageUIHandler*>(this);
    if (iid == presenters::IID_ITessarinApplicationSettings)
      *out = static_cast<presenters::ITessarinApplicationSettings*>(this);
    if (iid == IID_IProxyFactory) *out = static_cast<IProxyFactory*>(&factory);
    if (iid == presenters::IID_IActionBatchFactory) *out = static_cast<presenters::IActionBatchFactory*>(&batches);
    if (iid == presenters::IID_IProgressDialogCallback) *out = static_cast<presenters::IProgressDialogCallback*>(this);
    return *out != nullptr;
  }
  bool ShowTessarinSaveDialog(presenters::CTessarinSaveDialogState* state) override {
    state->SetSaveFileName(fileName.c_str());
    state->SetParentFolderId(folderId);
    return true;
  }
  presenters::EDialogAnswer ShowMessage(const char16_t*, const char16_t* message,
                                        presenters::EMessageButtons) override {
    messages.push_back(message ? message : u"");
    return presenters::daOk;
  }
  const char16_t* GetDashboardUrl() override { return url.c_str(); }
  const char16_t* GetHelpBaseUrl() override { return u""; }
  const char16_t* GetApplicationVersion() override { return u"7.2.0"; }
  const char16_t* GetHelpSystemVersion() override { return u""; }
  const char16_t* GetRegistryKey() override { return u""; }
  const char16_t* GetLocaleCode() override { return u"1033"; }
  const char16_t* GetDownloadFilePath() override { return u""; }
  const char16_t* GetCorruptFilePath() override { return u""; }
  void TerminateApplication() override { terminated = true; }
  void ShowErrorMessage(const char16_t* text) override { messages.push_back(text ? text : u""); }
  presenters::EUpgradedFileAnswer AskOverwriteUpgradedFile(const char16_t*) override { return presenters::ufCancel; }
  bool GetSaveFileName(const char16_t*, const char16_t*, int&, std::u16string&) override { return false; }
  void ShowCheckedOutMessage(presenters::CSaveAsMessageBoxState&) override {}
  void ShowDuplicateDataMessage(presenters::CDuplicateDataMessageBoxState&) override {}
  void ShowItemDeletedMessage(presenters::CSaveAsMessageBoxState&) override {}
  void ShowLostConnectionMessage(presenters::CLostConnectionMessageBoxState&) override {}
  void ShowRecoverFileMessage(presenters::CRecoverFileMessageBoxState&) override {}

  std::u16string url, folderId;
  std::u16string fileName = u"Causes.lvt";  // what the repository save dialog answers
  CProxyFactory factory;
  presenters::CActionBatchFactory batches;
  std::vector<std::u16string> messages;
  bool terminated = false;

 private:
  bool m_progressClosed = false;
};

// Polls without waiting.
struct TNoPause : servicehub::CStepSleeper {
  bool Step(int) override { return true; }
};

}  // namespace lvtest
