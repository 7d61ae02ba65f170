// The main window as the user interface of the services: the print, project, view and
// spell-check handlers, and what the window does as a project opens and closes.

#include <memory>
#include <string>

#include "core/document/PropertyMap.h"
#include "core/globaldata/DataDocument.h"
#include "core/model/RuntimeManager.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/WssUtil.h"
#include "lv/LvStrings.h"
#include "lv/ViewGuids.h"
#include "lv/dialogs/OptionsDialog.h"
#include "lv/dialogs/RemoteFileCloseDialog.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/MainFrmParts.h"
#include "lv/mainwindow/PaneMgr.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/CoachViewer.h"
#include "lv/viewbase/EventSinks.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/StartPageSettings.h"
#include "lv/viewbase/UIUtil.h"
#include "lv/viewbase/UnchangedProject.h"
#include "platform/base/AutoReset.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/LoopWakeUp.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/SystemFacts.h"
#include "presenters/application/ApplicationViewModel.h"
#include "presenters/application/RelatedDocumentInfo.h"
#include "presenters/dialogs/OptionsDialogViewModel.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;
using mainframe::Text;

namespace {

constexpr int kDefaultAutoSaveMinutes = 10;

// The auto-save period in seconds from the settings; 0 switches it off.
int AutoSaveSeconds() {
  auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  if (!settings || !settings->GetBool(u"\\General\\Save", u"AutoSave", true)) return 0;
  // A period typed into the settings file is held to what the Options dialog offers.
  return ReadSettingInt(settings, u"\\General\\Save", u"AutoSaveTime", kDefaultAutoSaveMinutes,
                        TOptionsDialog::kAutoSaveMin, TOptionsDialog::kAutoSaveMax) *
         60;
}

// Project Today opens with the project when the project shows it in its tree and the user
// has not switched the start page off in the options.
void OpenProjectTodayIfWanted(CProjectDocument* project, IViewService* views) {
  if (!project || !views) return;
  const presenters::ProjectManagerState state(project->GetPropertyMap());
  auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  const bool wanted = !settings || settings->GetBool(kStartPageKey, u"ShowOnOpen", true);
  if (wanted && state.ProjectToday) views->OpenView(project, CLSID_THomeView, u"");
}

}  // namespace

// ---- Print ----

bool TMainForm::ShowPrintDialog(PRINTJOBINFO* settings) { return settings && RunPrintDialog(*settings); }

void TMainForm::GetWindowInfo(PRINTWINDOWINFO* info) {
  if (!info) return;
  info->hWnd = static_cast<std::intptr_t>(Handle());
  info->nTop = Top();
  info->nLeft = Left();
  info->nWidth = Width();
  info->nHeight = Height();
  info->bMaximized = WindowState() == wsMaximized;
}

// ---- Project ----

bool TMainForm::GetSaveFileName(std::u16string& path) {
  if (!ActiveViewMayBeLeft()) return false;
  int filterIndex = 1;
  return GetSaveFileName(LoadStringResource(IDS_SAVE_PROJECT_AS).c_str(),
                         LoadStringResource(IDS_PROJECT_FILTER).c_str(), filterIndex, path);
}

void TMainForm::ShowErrorMessage(const char16_t* message) { ShowProductMessageBox(Text(message), mikError, mbkOk); }

void TMainForm::ShowFileFormatError(int kind, const char16_t* file) {
  unsigned id = 0;
  switch (kind) {
    case 0: id = IDS_INVALID_FILE; break;
    case 3: id = IDS_FORMAT_NOT_SUPPORTED; break;
    case 4: id = IDS_NEWER_VERSION; break;
    default: return;
  }
  ShowProductMessageBox(FormatMessageResource(id, {Text(file)}), mikWarning, mbkOk);
}

// Asked again after a save that failed, whichever way the save was chosen: a project that
// could not be saved is neither closed nor checked in. An unchanged project that is not
// checked out asks nothing and keeps the answer the caller preset. Whatever way the close
// came (a menu, the window manager, a quit request), the views are asked first: one that
// refuses (a ballot whose entry the user keeps) keeps the project open, before anything
// is closed. Then an edit still open in a view ends, keeping what was typed, so that the
// question knows of it.
void TMainForm::QuerySaveChanges(const char16_t* name, bool checkedOut, bool* answer) {
  if (!answer) return;
  if ((m_pProjectService && m_pProjectService->IsBusy()) || !CanCloseAllViews()) {
    *answer = false;
    return;
  }
  CommitAllViews(ECommitEdits::kEndEditing);
  if (presenters::CRelatedDocumentInfo().IsRelatedDocumentOpen() &&
      ShowProductMessageBox(LoadStringResource(IDS_RELATED_DOCUMENTS_OPEN), mikWarning, mbkYesNo) != mrYes) {
    *answer = false;
    return;
  }
  const CRuntimeManager* runtime = CRuntimeManager::Existing();
  const bool dirty = runtime && runtime->IsDirty();
  if (!dirty && !checkedOut) return;
  const std::u16string shown = Text(name).empty() ? LoadStringResource(IDS_UNTITLED) : Text(name);
  for (;;) {
    const SCloseAnswer close = AskCloseProject(shown, checkedOut, dirty);
    if (close.result == mrCancel) {
      *answer = false;
      return;
    }
    const bool save =
        close.result == mrYes || close.choice == ciSaveAndKeepCheckedOut || close.choice == ciSaveAndCheckIn;
    if (save) {
      const platform::AutoReset saving(m_bSavingOnClose, true);
      if (!SaveProjectFromWindow(presenters::ESaveKind::kSave)) continue;
    }
    if (close.result == mrOk) FinishCheckOut(Text(name), close.choice);
    if (save || close.result == mrNo || close.result == mrOk) {
      *answer = true;
      return;
    }
  }
}

// The check-in dialog for a project checked out of a library, else the Yes, No and Cancel
// question; the choice of the question is "discard and keep checked out", which does nothing.
TMainForm::SCloseAnswer TMainForm::AskCloseProject(const std::u16string& name, bool checkedOut, bool dirty) {
  if (!checkedOut) {
    const int result =
        ShowProductMessageBox(FormatMessageResource(IDS_SAVE_CHANGES, {name}), mikWarning, mbkYesNoCancel);
    return {result, ciDiscardAndKeepCheckedOut};
  }
  std::unique_ptr<TRemoteFileCloseDialog> dialog(New<TRemoteFileCloseDialog>(Application));
  dialog->Setup(name, dirty ? EFileChanges::Changed : EFileChanges::Unchanged);
  const int result = dialog->ShowModal();
  return {result, dialog->GetAction()};
}

void TMainForm::FinishCheckOut(const std::u16string& url, int choice) {
  groundwork::CWssErrorInfo error;
  if (choice == ciCheckIn || choice == ciSaveAndCheckIn)
    groundwork::WssCheckinDocument(url.c_str(), &error, u"", /*keepCheckedOut=*/false);
  else if (choice == ciDiscardAndUndoCheckOut)
    groundwork::WssUncheckoutDocument(url.c_str(), &error);
}

// Called by the auto-save watch's thread: the flag is served by the next idle pass, which
// the wake-up brings about even while nobody touches the program.
void TMainForm::RequestAutoSave(bool request) {
  if (!request) return;
  m_bAutoSaveRequested = true;
  vcl::WakeUpMessageLoop();
}

bool TMainForm::ConfirmReplaceData(const char16_t* name) {
  return ShowProductMessageBox(FormatMessageResource(IDS_REPLACE_DATA, {Text(name)}), mikWarning, mbkOkCancel) == 1;
}

// ---- Views ----

bool TMainForm::OpenView(const GUID& viewClass, CDocument* document, TBaseView** view, const std::u16string& hint) {
  if (!view || !m_pProjectManager) return false;
  // What a view adds to its document as it opens (the default styles it draws with) is no
  // change of the user's: the project stays as changed as it was.
  CUnchangedProject unchanged;
  const bool made = m_pProjectManager->CreateView(document, *view, hint, viewClass);
  if (!made || !*view) return made;
  bool done = true;
  OnAppIdle(this, done);
  const bool isTemplate = document && !document->GetParent() && document != m_pProjectManager->GetProject();
  if (isTemplate)
    m_pProjectManager->AttachTemplateView(*view);
  else
    m_pProjectManager->AttachView(*view);
  return made;
}

// The tree asks first; the document went when its node is gone.
bool TMainForm::DeleteViewDocument(TBaseView* view) {
  if (!view || !m_pProjectManager) return false;
  const CDocument* document = view->GetDocument();
  TTreeView* tree = m_pProjectManager->tvProject;
  if (!TProjectManager::FindNodeByDocument(tree, document)) return false;
  m_pProjectManager->DeleteViewDocument(view);
  return !TProjectManager::FindNodeByDocument(tree, document);
}

// A warning's or an error's text sounds the desktop's bell as it shows.
void TMainForm::SetStatusText(const std::u16string& text, int kind) {
  m_statusText = text;
  m_statusKind = text.empty() ? 0 : kind;
  if (m_statusKind == 1) MessageBeep(MB_ICONEXCLAMATION);
  if (m_statusKind == 2) MessageBeep(MB_ICONHAND);
  ShowStatusLine();
}

void TMainForm::ClearStatusText() {
  m_statusText.clear();
  m_statusKind = 0;
  ShowStatusLine();
}

void TMainForm::OnAppHint(TObject*) { ShowStatusLine(); }

void TMainForm::ShowStatusLine() {
  if (!sbiMain) return;
  const std::u16string& hint = Application ? Application->Hint() : std::u16string();
  const bool showsHint = !hint.empty();
  sbiMain->SetCaption(EscapeMenuAmpersands(showsHint ? hint : m_statusText));
  const int kind = showsHint ? 0 : m_statusKind;
  sbiMain->SetImageIndex(kind == 1 ? 1 : kind == 2 ? 0 : -1);
  // The bar paints its items itself: a changed line shows once it repaints.
  if (sbMain) sbMain->Invalidate();
}

void TMainForm::SetStatusIndicator(int state, int indicator, const std::u16string& hint) {
  if (indicator < 0 || indicator > 3) return;
  static constexpr int kImages[] = {-1, 1, 0, 2, 3, 4};
  TSpTBXLabelItem* item = tbiStatusPanels[indicator];
  item->SetImageIndex(state >= 1 && state <= 5 ? kImages[state] : -1);
  item->SetHint(hint);
}

void TMainForm::RequestIdleUpdate(bool request) {
  if (request) m_bIdleUpdateRequested = true;
}

bool TMainForm::CommitAllViews(ECommitEdits commit) {
  for (int i = 0; i < MDIChildCount(); ++i)
    if (auto* view = dynamic_cast<TBaseView*>(MDIChildren(i))) view->CommitEdits(commit);
  return true;
}

bool TMainForm::SaveProjectFromWindow(presenters::ESaveKind kind) {
  const TCursorGuard hourglass;  // the dialogs of the save show the arrow meanwhile
  if (m_bBusy && !m_bSavingOnClose) return false;
  if (!m_pAppViewModel || !m_pAppViewModel->GetSaveCommand()) return false;
  CBusyHelper busy;
  // What the views show is what is saved: an open edit ends, keeping what was typed.
  CommitAllViews(ECommitEdits::kEndEditing);
  // The layout goes into the project before it is written; an auto-save keeps the stored one.
  if (m_pProjectManager) m_pProjectManager->StoreDesktopLayout();
  presenters::CSaveCommandArgs args(kind);
  m_pAppViewModel->GetSaveCommand()->Execute(&args);
  return args.GetSaved();
}

// ---- Project events ----

void TMainForm::OnProjectOpened(CProjectDocument* project, const char16_t* path) {
  if (path) RememberProjectFolder(path);
  m_pProjectManager->SetProject(project);
  m_pPaneManager->ResetNavigationButtons();
  ShowHomePane();
  m_pProjectManager->UpdateProjectCoachPane();
  // The tree is built: its expansion and the stored tool windows come back.
  m_pProjectManager->RestoreDesktopLayout();
  // The project's own choice of Management items, which opening it does not change.
  ApplyProjectManagerState(presenters::ProjectManagerState(project ? project->GetPropertyMap() : nullptr));
  OpenProjectTodayIfWanted(project, m_pViewService);
  if (m_pProjectService) m_pProjectService->SetAutoSave(AutoSaveSeconds());
  if (CDataDocument* data = project ? project->GetDataDoc() : nullptr)
    data->CSubject<CDataDocument>::Attach(m_pDataObserver.get());
}

void TMainForm::OnDataDocumentNotify(CDataDocument*, int hint, std::intptr_t) {
  if (hint == kNotifyDestroying) return;
  if (m_pProjectManager) m_pProjectManager->SyncCustomCategories();
  BroadcastGlobalDataNotify(0, nullptr);
}

void TMainForm::OnProjectClosed(CProjectDocument*) {
  UpdateMainCaption(u"", presenters::EReadOnlyState::kWritable);
  // A closed view is freed later (its release is posted), when its document is gone: each
  // goes now, while the project is still there.
  CloseAllChildren();
  FreeAllViews();
  // A coach in a window of its own shows the closed project's coach content.
  CCoachManager::Instance().CloseAll();
  m_pProjectManager->ClearProject();
  m_pPaneManager->ClearPage();
}
