/*
 * Plays the main window for presenter tests without showing anything. Code under test gets its
 * callback interfaces by GUID from Resolve; the callbacks then log themselves as text through
 * Record, and those that need a decision take it from the front of the script through Next. A test
 * therefore queues its answers in the order the questions will come, runs the code, compares the
 * log and calls ExpectScriptDone to find answers nobody asked for. A question is logged before its
 * answer is fetched, so it appears in the log even when the script has none for it.
 */
#include "presenters/tests/FakeMainWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "groundwork/MessageText.h"
#include "platform/base/Utf.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/dialogs/MessageBoxStates.h"
#include "presenters/dialogs/ResultInfo.h"
#include "presenters/workflows/CloseProjectResult.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace presenters::test {

std::string U8(std::u16string_view text) { return platform::ToUtf8(text); }

std::string Quoted(const std::string& name) { return U8(groundwork::Isolated(platform::FromUtf8(name))); }

// The script finds the path in sys.argv[1]. Both are shell-quoted, so spaces and quotes in them
// reach Python unchanged. Without python3 the result is empty and nothing is run.
std::string RunPythonOn(const std::string& script, const std::string& path) {
  if (!lvtest::RequireTool("python3")) return std::string();
  return lvtest::RunTool("python3 -c " + lvtest::ShellQuoted(script) + " " + lvtest::ShellQuoted(path));
}

// Gives GUIDs an order for use as map keys by comparing their 16 bytes. The order has no meaning
// beyond that, but it is consistent, and two GUIDs tie only when all bytes are equal.
bool FakeMainWindow::GuidLess::operator()(const GUID& a, const GUID& b) const {
  return std::memcmp(&a, &b, sizeof(GUID)) < 0;
}

// The table holds untyped pointers, and with several base classes each base has its own address
// inside this object. The cast to the named interface must therefore happen here, before the type
// is lost; storing plain `this` would make callers use the wrong virtual table. A new callback
// interface needs a row here to be found by Resolve. The registry service is the exception: it is
// the m_settings member, not this object.
FakeMainWindow::FakeMainWindow(const std::string& settingsFile) {
  // Each pointer is that of exactly the interface its id names.
  m_table = {
      {IID_IMessageUIHandler, static_cast<IMessageUIHandler*>(this)},
      {IID_IRecentFilesUICallback, static_cast<IRecentFilesUICallback*>(this)},
      {IID_ITraditionalOpenUICallback, static_cast<ITraditionalOpenUICallback*>(this)},
      {IID_ITessarinOpenUICallback, static_cast<ITessarinOpenUICallback*>(this)},
      {IID_IShowWebpageCallback, static_cast<IShowWebpageCallback*>(this)},
      {IID_IInstallTemplatesCallback, static_cast<IInstallTemplatesCallback*>(this)},
      {IID_INewTemplateCallback, static_cast<INewTemplateCallback*>(this)},
      {IID_ITessarinSignInUICallback, static_cast<ITessarinSignInUICallback*>(this)},
      {IID_ISaveUICallback, static_cast<ISaveUICallback*>(this)},
      {IID_IConfirmationCallback, static_cast<IConfirmationCallback*>(this)},
      {IID_ISaveProjectDecisionCallback, static_cast<ISaveProjectDecisionCallback*>(this)},
      {IID_IRelatedDocumentCurrentlyOpenCallback, static_cast<IRelatedDocumentCurrentlyOpenCallback*>(this)},
      {IID_IOpenProjectReadOnlyCallback, static_cast<IOpenProjectReadOnlyCallback*>(this)},
      {IID_ITessarinShowHomeCallback, static_cast<ITessarinShowHomeCallback*>(this)},
      {IID_ITraditionalShowHomeCallback, static_cast<ITraditionalShowHomeCallback*>(this)},
      {IID_IShowContentsCallback, static_cast<IShowContentsCallback*>(this)},
      {IID_IShowAboutDialogCallback, static_cast<IShowAboutDialogCallback*>(this)},
      {IID_IShowFeedbackCallback, static_cast<IShowFeedbackCallback*>(this)},
      {IID_ICheckForUpdatesCallback, static_cast<ICheckForUpdatesCallback*>(this)},
      {IID_IUpdateProjectManagerCallback, static_cast<IUpdateProjectManagerCallback*>(this)},
      {IID_IScreenInfoProvider, static_cast<IScreenInfoProvider*>(this)},
      {IID_IViewCloseQueryCallback, static_cast<IViewCloseQueryCallback*>(this)},
      {IID_IProgressDialogCallback, static_cast<IProgressDialogCallback*>(this)},
      {IID_IOpenRecoveryFileCallback, static_cast<IOpenRecoveryFileCallback*>(this)},
      {IID_INotifyProjectInfoChangedCallback, static_cast<INotifyProjectInfoChangedCallback*>(this)},
      {IID_ICustomDataImportCallback, static_cast<ICustomDataImportCallback*>(this)},
      {IID_IMainTaskPaneUpdateRecentFilesCallback, static_cast<IMainTaskPaneUpdateRecentFilesCallback*>(this)},
      {IID_IAddFromFileCallback, static_cast<IAddFromFileCallback*>(this)},
      {IID_INotifyAssigneeCallback, static_cast<INotifyAssigneeCallback*>(this)},
      {servicehub::kRegistryServiceGuid, static_cast<IRegistryService*>(&m_settings)},
  };
  // An empty name opens no settings file; otherwise the file is looked for in the tests' scratch
  // place.
  if (!settingsFile.empty()) m_settings.OpenSettings(platform::FromUtf8(lvtest::Scratch(settingsFile)).c_str());
}

FakeMainWindow::~FakeMainWindow() = default;

void FakeMainWindow::ExpectScriptDone() {
  // Reports one failure for each leftover answer, then empties the script so that a second call
  // does not report them again.
  for (const ScriptedAnswer& left : m_script) ADD_FAILURE() << "scripted answer never asked for: " << left.call;
  m_script.clear();
}

bool FakeMainWindow::Resolve(const GUID& iid, void** out) {
  *out = nullptr;
  // Omission wins over both tables, which lets a test see how code copes when an interface is not
  // offered.
  if (std::find(m_omitted.begin(), m_omitted.end(), iid) != m_omitted.end()) return false;
  // Extra entries come before the window's own, so a test can replace a built-in interface. A null
  // extra entry hides the built-in one as well: the lookup stops there and gives false.
  if (auto it = m_extra.find(iid); it != m_extra.end())
    *out = it->second;
  else if (auto own = m_table.find(iid); own != m_table.end())
    *out = own->second;
  return *out != nullptr;
}

// Writes a call as its name and its arguments parted by bars: "ShowMessage" with "A", "B" and "0"
// becomes "ShowMessage(A|B|0)", and a call without arguments ends in "()". Tests compare these
// lines, so a change of format changes what they must expect. Text pointers passed in must not be
// null, since a string view measures their length.
void FakeMainWindow::Record(const std::string& call, std::initializer_list<std::u16string_view> args) {
  std::string line = call + "(";
  bool first = true;
  for (std::u16string_view arg : args) {
    if (!first) line += "|";
    line += U8(arg);
    first = false;
  }
  m_calls.push_back(line + ")");
}

ScriptedAnswer FakeMainWindow::Next(const std::string& call) {
  // Only the front answer is considered, so a question out of order fails even if its answer
  // stands further back. The script is left as it was, and the later question can still find its
  // answer.
  if (m_script.empty() || m_script.front().call != call) {
    ADD_FAILURE() << "unscripted question: " << call
                  << (m_script.empty() ? std::string() : " (next scripted: " + m_script.front().call + ")");
    // The test goes on with a refusal: code 0, not accepted, no text.
    return ScriptedAnswer{call, 0, false, {}};
  }
  // Copied before the pop, which destroys the front element.
  ScriptedAnswer answer = m_script.front();
  m_script.pop_front();
  return answer;
}

EDialogAnswer FakeMainWindow::ShowMessage(const char16_t* caption, const char16_t* message, EMessageButtons buttons) {
  Record("ShowMessage", {caption, message, platform::FromUtf8(std::to_string(buttons))});
  // A box with only an OK button has one possible answer, so it uses up no script entry. An answer
  // queued for it would stay at the front and block the next question.
  if (buttons == mbOk) return daOk;
  return static_cast<EDialogAnswer>(Next("ShowMessage").code);
}

void FakeMainWindow::UpdateRecentFilesList(const std::vector<IRecentFileInfo*>& files) {
  // The stored list is replaced at each update, while the log gets only the count: three files
  // give "UpdateRecentFilesList(3)".
  m_recentFiles.clear();
  for (IRecentFileInfo* file : files) m_recentFiles.emplace_back(file->GetDisplayName(), file->GetPath());
  Record("UpdateRecentFilesList", {platform::FromUtf8(std::to_string(files.size()))});
}

bool FakeMainWindow::ShowFileNotFoundError(const char16_t* path) {
  Record("ShowFileNotFoundError", {path});
  return true;
}

// The overloads of ShowOpenDialog go by different names in log and script, here
// "ShowTraditionalOpenDialog", so that a test can tell them apart. The state gets a path only when
// the answer accepts.
bool FakeMainWindow::ShowOpenDialog(CTraditionalOpenDialogState* state) {
  Record("ShowTraditionalOpenDialog");
  const ScriptedAnswer answer = Next("ShowTraditionalOpenDialog");
  if (answer.accepted) state->SetFilePath(answer.text);
  return answer.accepted;
}

// Accepting does not fill the state: the caller finds in it whatever was there before.
bool FakeMainWindow::ShowOpenDialog(CTessarinOpenDialogState*) {
  Record("ShowTessarinOpenDialog");
  return Next("ShowTessarinOpenDialog").accepted;
}

void FakeMainWindow::ShowWebpage(const char16_t* address) { Record("ShowWebpage", {address}); }
void FakeMainWindow::ShowInstallTemplatesDialog() { Record("ShowInstallTemplatesDialog"); }

bool FakeMainWindow::ShowNewToolDialog(CTraditionalNewTemplateDialogState*) {
  Record("ShowNewToolDialog");
  return Next("ShowNewToolDialog").accepted;
}

bool FakeMainWindow::ShowTessarinNewTemplateDialog(CTessarinNewTemplateDialogState*) {
  Record("ShowTessarinNewTemplateDialog");
  return Next("ShowTessarinNewTemplateDialog").accepted;
}

bool FakeMainWindow::ShowSignInDialog(CDashboardAuthenticationViewModel*) {
  Record("ShowSignInDialog");
  return Next("ShowSignInDialog").accepted;
}

void FakeMainWindow::TerminateApplication() { Record("TerminateApplication"); }
void FakeMainWindow::ShowErrorMessage(const char16_t* text) { Record("ShowErrorMessage", {text}); }

EUpgradedFileAnswer FakeMainWindow::AskOverwriteUpgradedFile(const char16_t* fileName) {
  Record("AskOverwriteUpgradedFile", {fileName});
  // The script's code is cast unchecked, so it has to be a value of the enumeration.
  return static_cast<EUpgradedFileAnswer>(Next("AskOverwriteUpgradedFile").code);
}

bool FakeMainWindow::GetSaveFileName(const char16_t* title, const char16_t* filter, int& filterIndex,
                                     std::u16string& fileName) {
  // The name is logged as the caller proposed it, before the answer overwrites it. A refusal
  // leaves both the name and the filter index as they were.
  Record("GetSaveFileName", {title, filter, fileName});
  const ScriptedAnswer answer = Next("GetSaveFileName");
  if (answer.accepted) {
    fileName = answer.text;
    filterIndex = answer.code;
  }
  return answer.accepted;
}

bool FakeMainWindow::ShowTessarinSaveDialog(CTessarinSaveDialogState*) {
  Record("ShowTessarinSaveDialog");
  return Next("ShowTessarinSaveDialog").accepted;
}

// Shared by the boxes with two outcomes: logs title and message and returns whether the first
// outcome was chosen. It works for any state type that has these two getters.
template <class State>
bool FakeMainWindow::AnswerTwoButtons(const std::string& call, State& state) {
  Record(call, {state.GetTitle(), state.GetDisplayMessage()});
  return Next(call).accepted;
}

void FakeMainWindow::ShowCheckedOutMessage(CSaveAsMessageBoxState& state) {
  // The callers of AnswerTwoButtons set both flags from one answer, so exactly one of them is true
  // afterwards.
  const bool ok = AnswerTwoButtons("ShowCheckedOutMessage", state);
  state.SetSaveAs(ok);
  state.SetDiscardChanges(!ok);
}

void FakeMainWindow::ShowDuplicateDataMessage(CDuplicateDataMessageBoxState& state) {
  const bool ok = AnswerTwoButtons("ShowDuplicateDataMessage", state);
  state.SetContinue(ok);
  state.SetCancel(!ok);
}

void FakeMainWindow::ShowItemDeletedMessage(CSaveAsMessageBoxState& state) {
  const bool ok = AnswerTwoButtons("ShowItemDeletedMessage", state);
  state.SetSaveAs(ok);
  state.SetDiscardChanges(!ok);
}

void FakeMainWindow::ShowLostConnectionMessage(CLostConnectionMessageBoxState& state) {
  const bool ok = AnswerTwoButtons("ShowLostConnectionMessage", state);
  state.SetSaveRecoveryFile(ok);
  // A refusal means trying again, so a caller that then asks once more needs a further answer in
  // the script.
  state.SetTryAgain(!ok);
}

// The script's code tells the outcome: daOk opens, daCancel is the delete button, and
// anything else closes the box (neither flag).
void FakeMainWindow::ShowRecoverFileMessage(CRecoverFileMessageBoxState& state) {
  Record("ShowRecoverFileMessage", {state.GetTitle(), state.GetDisplayMessage()});
  const int code = Next("ShowRecoverFileMessage").code;
  state.SetOpen(code == daOk);
  state.SetDelete(code == daCancel);
}

void FakeMainWindow::ShowConfirmation(CConfirmMessageBoxState& state) {
  // Only logged: no answer is taken and the state stays unchanged.
  Record("ShowConfirmation", {state.GetTitle(), state.GetDisplayMessage(), state.GetConfirmButtonText()});
}

EDialogAnswer FakeMainWindow::AskSaveProject(CBaseMessageBoxState& state) {
  Record("AskSaveProject", {state.GetDisplayMessage()});
  return static_cast<EDialogAnswer>(Next("AskSaveProject").code);
}

EDialogAnswer FakeMainWindow::AskContinue(CBaseMessageBoxState& state) {
  Record("AskContinue", {state.GetDisplayMessage()});
  return static_cast<EDialogAnswer>(Next("AskContinue").code);
}

EDialogAnswer FakeMainWindow::AskOpenReadOnly(CBaseMessageBoxState& state) {
  Record("AskOpenReadOnly", {state.GetDisplayMessage()});
  return static_cast<EDialogAnswer>(Next("AskOpenReadOnly").code);
}

void FakeMainWindow::ShowHome() { Record("ShowHome"); }
void FakeMainWindow::ShowContents() { Record("ShowContents"); }
void FakeMainWindow::ShowAboutDialog() { Record("ShowAboutDialog"); }
void FakeMainWindow::ShowFeedback() { Record("ShowFeedback"); }
void FakeMainWindow::CheckForUpdates() { Record("CheckForUpdates"); }
void FakeMainWindow::UpdateProjectManager(ProjectManagerState*) { Record("UpdateProjectManager"); }

bool FakeMainWindow::CanCloseAllViews() {
  Record("CanCloseAllViews");
  return Next("CanCloseAllViews").accepted;
}

// Does the work of a dialog's timer on the calling thread: it hands the view model a dialog, then
// polls CheckCompletion about once a millisecond until the dialog is closed. If Initialize already
// closes it, no poll takes place. The dialog lives on this stack frame, so the view model must not
// use it after the return.
void FakeMainWindow::ShowProgressDialog(IIndeterminateProgressDialogViewModel* viewModel) {
  Record("ShowProgressDialog");
  ProgressDialog dialog(this);
  viewModel->Initialize(&dialog);
  for (int tick = 0; !dialog.Closed(); ++tick) {
    // Bounds the wait, so work that never finishes fails the test instead of hanging it. With a
    // limit of 3, ticks 0 to 2 would poll and tick 3 would report. ADD_FAILURE does not leave the
    // function, hence the return.
    if (tick == kProgressTickLimit) {
      ADD_FAILURE() << "the progress dialog was never closed";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    viewModel->CheckCompletion();
  }
}

void FakeMainWindow::OpenRecoveryFile(const char16_t* programPath, const char16_t* argument) {
  Record("OpenRecoveryFile", {programPath, argument});
}

void FakeMainWindow::NotifyProjectInfoChanged(const char16_t* fileName, EReadOnlyState readOnly) {
  // Any state other than kReadOnly is logged as "writable".
  Record("NotifyProjectInfoChanged", {fileName, readOnly == EReadOnlyState::kReadOnly ? u"read-only" : u"writable"});
}

void FakeMainWindow::ShowImportSummary(CCustomDataImportSummaryState& state) {
  Record("ShowImportSummary", {state.GetFileName()});
}

void FakeMainWindow::UpdateRecentFiles() { Record("UpdateRecentFiles"); }

bool FakeMainWindow::ShowOpenDialog(CAddFromFileState* state) {
  // Logged and scripted as "ShowAddFromFileDialog", not under the method's own name.
  Record("ShowAddFromFileDialog", {state->GetTitle(), state->GetFilter()});
  const ScriptedAnswer answer = Next("ShowAddFromFileDialog");
  if (answer.accepted) state->SetFilePath(answer.text.c_str());
  return answer.accepted;
}

void FakeMainWindow::ImportVCardFile(const char16_t* path) { Record("ImportVCardFile", {path}); }
void FakeMainWindow::ImportProjectFile(const char16_t* path) { Record("ImportProjectFile", {path}); }
void FakeMainWindow::NotifyAssignee() { Record("NotifyAssignee"); }

}  // namespace presenters::test
