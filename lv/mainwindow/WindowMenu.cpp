// The Window menu's list of open views (nine at most, the rest through the More Windows
// dialog), File > Import of a Visio XML drawing into process maps of the open project,
// Tools > Customize Data, and the news of changed global data that every open view gets.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/formulas/CustomFormulaFieldExecutor.h"
#include "core/model/Persist.h"
#include "core/model/RuntimeManager.h"
#include "core/project/Phase.h"
#include "groundwork/FileUtil.h"
#include "groundwork/MessageText.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/VisioImport.h"
#include "lv/LvStrings.h"
#include "lv/customdata/CustomGlobalDataDialog.h"
#include "lv/mainwindow/ImportProgress.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/MainFrmParts.h"
#include "lv/mainwindow/MoreWindowsDlg.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/base/Ascii.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdActns.h"
#include "platform/vcl/ToolWin.h"

using namespace vcl;
using mainframe::DoubledAmpersands;

namespace {

constexpr int kListedWindows = 9;

// A view is listed by the name the project tree shows for it (some views' captions name
// their kind: "Form View"); a view the tree does not show by its caption.
std::u16string ListedName(TProjectManager* tree, TBaseView& view) {
  TTreeNode* node = tree ? tree->FindNodeByView(tree->NodeTree(), &view) : nullptr;
  return node ? node->Text() : view.Caption();
}

}  // namespace

// File > Import and the standard window actions; their items are rows of the menu bar.
void TMainForm::CreateWindowActions() {
  actFileImport = new TAction(this);
  actFileImport->SetName(u"actFileImport");
  actFileImport->SetCaption(u"&Import...");
  actFileImport->SetHint(u"Import File");
  actFileImport->SetActionList(aclMain);
  actFileImport->OnExecute = [this](TObject* s) { OnFileImportExecute(s); };
  actWindowClose = new TWindowClose(this);
  actWindowClose->SetName(u"actWindowClose");
  actWindowClose->SetCaption(u"Cl&ose");
  actWindowMinimizeAll = new TWindowMinimizeAll(this);
  actWindowMinimizeAll->SetName(u"actWindowMinimizeAll");
  actWindowMinimizeAll->SetCaption(u"Mi&nimize All");
  // Minimising leaves the active view, so the view is asked first. It is asked when the
  // command runs, not at every idle pass: asking commits a pane's typing or shows why not.
  actWindowMinimizeAll->OnUpdate = [this](TObject*) {
    actWindowMinimizeAll->SetEnabled(dynamic_cast<TBaseView*>(ActiveMDIChild()) != nullptr);
  };
  actWindowMinimizeAll->OnExecute = [this](TObject*) {
    if (ActiveViewMayBeLeft()) MinimizeAllChildren();
  };
  actWindowArrange = new TWindowArrange(this);
  actWindowArrange->SetName(u"actWindowArrange");
  for (TAction* action : {actWindowClose, actWindowMinimizeAll, actWindowArrange}) action->SetActionList(aclMain);
}

void TMainForm::OnLoadWindowMenu(TObject*) {
  const int children = MDIChildCount();
  for (int i = 0; i < kListedWindows; ++i) {
    TMenuItem* item = miWindowList[i];
    if (i >= children) {
      item->SetVisible(false);
      continue;
    }
    auto* view = dynamic_cast<TBaseView*>(MDIChildren(i));
    if (!view) continue;  // a child that is no view leaves its item as it was
    item->SetCaption(u"&" + std::u16string(1, static_cast<char16_t>(u'1' + i)) + u": " +
                     DoubledAmpersands(ListedName(m_pProjectManager, *view)));
    item->SetTag(i);
    item->SetVisible(true);
    item->SetChecked(view == m_pActiveView);
  }
  miMoreWindows->SetVisible(children > kListedWindows);
}

void TMainForm::ShowChildWindow(int position) {
  if (position < 0 || position >= MDIChildCount()) return;
  TCustomForm* child = MDIChildren(position);
  child->Show();
  child->BringToFront();
  child->SetFocus();
}

void TMainForm::OnWindowListClick(TObject* sender) {
  if (auto* item = dynamic_cast<TMenuItem*>(sender)) ShowChildWindow(static_cast<int>(item->Tag()));
}

// The dialog's rows are the views only, so a row's position is mapped back to its child.
void TMainForm::OnMoreWindowsClick(TObject*) {
  std::vector<std::u16string> captions;
  std::vector<int> positions;
  for (int i = 0; i < MDIChildCount(); ++i)
    if (auto* view = dynamic_cast<TBaseView*>(MDIChildren(i))) {
      captions.push_back(ListedName(m_pProjectManager, *view));
      positions.push_back(i);
    }
  std::unique_ptr<TMoreWindowsDialog> dialog(New<TMoreWindowsDialog>(this));
  dialog->SetWindowList(captions);
  if (dialog->ShowModal() != mrOk) return;
  const int row = dialog->GetSelectedWindow();
  if (row >= 0 && row < static_cast<int>(positions.size())) ShowChildWindow(positions[row]);
}

void TMainForm::OnFileImportExecute(TObject*) {
  if (!ActiveViewMayBeLeft() || (m_bBusy && !m_bSavingOnClose)) return;
  CBusyHelper busy;
  if (!ActiveViewMayBeLeft()) return;
  // Without the template nothing can be converted: said before a drawing is chosen.
  const std::u16string templatePath = visioTemplate.empty() ? groundwork::VisioTemplatePath() : visioTemplate;
  if (!groundwork::FileExists(templatePath)) {
    ShowMessageBox(FormatMessageResource(IDS_IMPORT_NO_TEMPLATE, {templatePath}), mtError, MsgDlgSet({mbOK}));
    return;
  }
  dlgOpen->Title = LoadStringResource(IDS_IMPORT_TITLE);
  dlgOpen->Filter = LoadStringResource(IDS_IMPORT_FILTER);
  dlgOpen->FilterIndex = 1;
  dlgOpen->FileName.clear();
  InitFileDialog(*dlgOpen, nullptr);
  const bool chosen = dlgOpen->Execute();
  if (chosen) StoreFileDialogFolder(*dlgOpen);
  FreeFileDialogEvents(*dlgOpen);
  if (!chosen) return;
  if (!platform::EqualsNoCaseAscii(groundwork::ExtractFileExt(dlgOpen->FileName), u".vdx")) {
    ShowMessageBox(LoadStringResource(IDS_IMPORT_VDX_ONLY), mtError, MsgDlgSet({mbOK}));
    return;
  }
  const std::u16string drawing = dlgOpen->FileName;
  // A long import shows how far it has come and can be cancelled, to the last page attached.
  std::unique_ptr<TImportProgressDialog> progress(New<TImportProgressDialog>(this));
  const groundwork::VisioImportResult imported = groundwork::ImportVisioDrawing(
      drawing, templatePath, [&progress](std::size_t page, std::size_t pages) { return progress->Step(page, pages); });
  if (imported.outcome != groundwork::EVisioImport::kConverted) progress.reset();
  switch (imported.outcome) {
    case groundwork::EVisioImport::kCancelled: return;  // nothing of it came in
    case groundwork::EVisioImport::kTooManyPages: {
      const std::u16string most = groundwork::BaseIntToStr(static_cast<int>(groundwork::kMaxVisioPages), 10);
      // The numbers as they stand, the drawing's path isolated.
      ShowMessageBox(FormatStringResource(IDS_IMPORT_TOO_MANY_PAGES, {most, most, groundwork::Isolated(drawing)}),
                     mtError, MsgDlgSet({mbOK}));
      return;
    }
    case groundwork::EVisioImport::kNothing:
      ShowMessageBox(FormatMessageResource(IDS_IMPORT_NOTHING, {drawing}), mtError, MsgDlgSet({mbOK}));
      return;
    case groundwork::EVisioImport::kOnlyBackground:
      ShowMessageBox(FormatMessageResource(IDS_IMPORT_ONLY_BACKGROUND, {drawing}), mtError, MsgDlgSet({mbOK}));
      return;
    case groundwork::EVisioImport::kConverted: break;
  }
  std::vector<std::size_t> leftOut = imported.unwritten;
  AttachImportedPages(imported, *progress, leftOut);
  progress.reset();
  if (!leftOut.empty()) {
    std::sort(leftOut.begin(), leftOut.end());
    std::u16string numbers;
    for (std::size_t number : leftOut)
      numbers += (numbers.empty() ? u"" : u", ") + groundwork::BaseIntToStr(static_cast<int>(number), 10);
    ShowMessageBox(FormatStringResource(IDS_IMPORT_PAGES_LEFT_OUT, {numbers}), mtWarning, MsgDlgSet({mbOK}));
  }
}

// Every page becomes a map of the project; the first opens in its view, the others wait in
// the project tree. The formulas over the project's data run once, when every page is in,
// not once per activity over all the others, and the tools of the phase hear once that its
// list changed, not once for every page after them; a Cancel stops before the next page,
// and the pages not attached are left out.
void TMainForm::AttachImportedPages(const groundwork::VisioImportResult& imported, TImportProgressDialog& progress,
                                    std::vector<std::size_t>& leftOut) {
  const CCustomFormulaFieldExecutor::CUpdate formulas;
  // Ends first: what the tools do on hearing of their phase still runs inside the formulas' update.
  const CPhase::CDocsUpdate phaseLists;
  bool shown = false, cancelled = false;
  for (std::size_t i = 0; i < imported.files.size(); ++i) {
    const std::u16string& page = imported.files[i];
    cancelled = cancelled || !progress.Step(i + 1, imported.files.size());
    const bool opened = !cancelled && groundwork::FileExists(page) && OpenImportedPage(page, /*showView=*/!shown);
    if (opened) shown = true;
    if (!opened && !cancelled && i < imported.filePages.size()) leftOut.push_back(imported.filePages[i]);
    groundwork::DeleteFile(page);
  }
}

// A page that opens becomes a modified document of the project and, as a tool, may get its
// view. False when it could not be opened.
bool TMainForm::OpenImportedPage(const std::u16string& path, bool showView) {
  CDocument* document = nullptr;
  if (!m_pProjectService || m_pProjectService->OpenFile(path.c_str(), &document) != 1 || !document) return false;
  document->SetDirty(true);
  if (m_pProjectService->QueryDocumentType(document) != 1) return true;
  if (showView && m_pViewService)
    m_pViewService->OpenView(document, GUID_NULL, u"");
  else if (m_pProjectManager)
    m_pProjectManager->AttachNewDocument(document);
  return true;
}

void TMainForm::OnCustomGlobalDataClick(TObject*) {
  std::unique_ptr<TCustomGlobalDataDialog> dialog(New<TCustomGlobalDataDialog>(this));
  dialog->ShowModal();
}

void TMainForm::BroadcastGlobalDataNotify(int hint, const char16_t* name) {
  for (int i = 0; i < MDIChildCount(); ++i)
    if (auto* view = dynamic_cast<TBaseView*>(MDIChildren(i))) view->OnGlobalDataNotify(hint, name);
  CRuntimeManager::Instance().SetDirty(true);
}
