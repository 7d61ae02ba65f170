// The Window menu's list of open views (nine at most, the rest through the More Windows
// dialog), File > Import of a Visio XML drawing into process maps of the open project,
// Tools > Customize Data, and the news of changed global data that every open view gets.

#include <memory>
#include <string>
#include <vector>

#include "core/model/Persist.h"
#include "core/model/RuntimeManager.h"
#include "groundwork/FileUtil.h"
#include "groundwork/VisioImport.h"
#include "lv/LvStrings.h"
#include "lv/customdata/CustomGlobalDataDialog.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/MainFrmParts.h"
#include "lv/mainwindow/MoreWindowsDlg.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/base/Ascii.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolWin.h"

using namespace vcl;
using mainframe::DoubledAmpersands;

namespace {

constexpr int kListedWindows = 9;

}  // namespace

void TMainForm::CreateWindowMenu() {
  actFileImport = new TAction(this);
  actFileImport->SetName(u"actFileImport");
  actFileImport->SetCaption(u"&Import...");
  actFileImport->SetHint(u"Import File");
  actFileImport->SetActionList(aclMain);
  actFileImport->OnExecute = [this](TObject* s) { OnFileImportExecute(s); };
  auto* import = new TTBXItem(this);
  import->SetName(u"miFileRealImport");
  import->SetAction(actFileImport);
  import->SetCaption(u"&Import Visio...");
  // Above printing, in a group of its own.
  const int printing = miFile->IndexOf(miFile->Find(u"miFilePageSetup"));
  miFile->Insert(printing, import);
  miFile->Insert(printing + 1, new TTBXSeparatorItem(this));

  miWindow = new TTBXSubmenuItem(this);
  miWindow->SetName(u"miWindow");
  miWindow->SetCaption(u"&Window");
  miWindow->OnPopup = [this](TObject* s) { OnLoadWindowMenu(s); };
  tlbMainMenu->Items()->Add(miWindow);
  for (int i = 0; i < kListedWindows; ++i) {
    auto* item = new TTBXItem(this);
    item->SetName(u"miWindow" + std::u16string(1, static_cast<char16_t>(u'1' + i)));
    item->SetCaption(u"&" + std::u16string(1, static_cast<char16_t>(u'1' + i)));
    item->SetVisible(false);
    item->OnClick = [this](TObject* s) { OnWindowListClick(s); };
    miWindow->Add(item);
    miWindowList[i] = item;
  }
  miMoreWindows = new TTBXItem(this);
  miMoreWindows->SetName(u"miMoreWindows");
  miMoreWindows->SetCaption(u"&More Windows...");
  miMoreWindows->SetVisible(false);
  miMoreWindows->OnClick = [this](TObject* s) { OnMoreWindowsClick(s); };
  miWindow->Add(miMoreWindows);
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
                     DoubledAmpersands(view->Caption()));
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
      captions.push_back(view->Caption());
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
    ShowMessageBox(FormatStringResource(IDS_IMPORT_NO_TEMPLATE, {templatePath}), mtError, MsgDlgSet({mbOK}));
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
  const std::vector<std::u16string> pages = groundwork::ConvertVisioToProcessMap(dlgOpen->FileName, templatePath);
  if (pages.empty()) {
    ShowMessageBox(FormatStringResource(IDS_IMPORT_NOTHING, {dlgOpen->FileName}), mtError, MsgDlgSet({mbOK}));
    return;
  }
  for (const std::u16string& page : pages) {
    if (!groundwork::FileExists(page)) continue;
    OpenImportedPage(page);
    groundwork::DeleteFile(page);
  }
}

// A page that opens becomes a modified document of the project and, as a tool, a view.
void TMainForm::OpenImportedPage(const std::u16string& path) {
  CDocument* document = nullptr;
  if (!m_pProjectService || m_pProjectService->OpenFile(path.c_str(), &document) != 1 || !document) return;
  document->SetDirty(true);
  if (m_pProjectService->QueryDocumentType(document) == 1 && m_pViewService)
    m_pViewService->OpenView(document, GUID_NULL, u"");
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
