#pragma once
// The server edition's main window as a view model sees it, for tests that save through
// the dashboard (testkit/DashboardTestServer): the dashboard's settings and proxies, the
// repository save dialog answered with a name in a folder, the message box and the
// progress dialog polled until the job closes it.

#include <chrono>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dashlink/CookieJar.h"
#include "dashlink/Proxies.h"
#include "platform/base/Utf.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/dialogs/IndeterminateProgressDialog.h"
#include "presenters/dialogs/TessarinSaveDialog.h"
#include "presenters/workflows/Action.h"
#include "presenters/workflows/ServerJobs.h"
#include "servicehub/StepSleeper.h"
#include "testkit/DashboardTestServer.h"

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

// Runs the save-as-template command of a server-edition view model of type M (joined
// with the view's resolver) against the test server: signs in as "ann", makes the folder
// "Shared" under the template root, saves there under the window's file name and answers
// the item the server then holds (empty when sign-in or the save failed).
template <class M>
DashboardTestServer::Item SaveTemplateOnServer(DashboardTestServer& server, CServerWindow& window,
                                               presenters::IDependencyResolver* view) {
  dashlink::ClearCookies();
  presenters::CAsyncServerActionDelegates::SetPollSleeperForTesting(std::make_shared<TNoPause>());
  window.url = platform::FromUtf8(server.DashboardUrl());
  void* made = nullptr;
  window.factory.Create(IID_ISignInProxy, &made);
  std::unique_ptr<ISignInProxy> signIn(static_cast<ISignInProxy*>(made));
  std::unique_ptr<SignInResponse> signedIn(signIn->SignIn(window.url.c_str(), u"ann", u"secret"));
  if (!signedIn || !signedIn->GetSucceeded()) return {};
  const std::string folderId = server.AddFolder(DashboardTestServer::kTemplateRootId, "Shared");
  window.folderId = platform::FromUtf8(folderId);
  {
    M model(&window);
    model.AddDependencyResolver(view);
    model.GetSaveAsTemplateCommand()->Execute(nullptr);
  }
  presenters::CAsyncServerActionDelegates::SetPollSleeperForTesting(nullptr);
  // The test server numbers its items: the template is the one after the folder.
  std::ostringstream next;
  next << folderId.substr(0, folderId.size() - 12) << std::setw(12) << std::setfill('0')
       << std::stoll(folderId.substr(folderId.size() - 12)) + 1;
  DashboardTestServer::Item stored = server.Find(next.str());
  dashlink::ClearCookies();
  return stored;
}

}  // namespace lvtest
