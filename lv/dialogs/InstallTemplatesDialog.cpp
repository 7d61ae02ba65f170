#include "lv/dialogs/InstallTemplatesDialog.h"

#include <cerrno>
#include <cstring>

#include "core/document/DocumentProperties.h"
#include "groundwork/FileUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

constexpr int kWidth = 420, kHeight = 330, kButtonsHeight = 40;
constexpr char16_t kFoldersKey[] = u"\\General\\Folders";
constexpr char16_t kPersonalTemplates[] = u"Corvanta/Lumivane/Templates/";
constexpr char16_t kCachedWorkgroupTemplates[] = u"Corvanta/Lumivane/Cached Workgroup Templates/";
constexpr int kErrorBalloon = 1;

IRegistryService* Settings() { return servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid); }

std::u16string FolderSetting(const char16_t* item, const std::u16string& fallback) {
  IRegistryService* settings = Settings();
  const char16_t* value = settings ? settings->GetString(kFoldersKey, item, fallback.c_str()) : nullptr;
  return value ? value : fallback;
}

std::u16string WorkgroupFolder() { return FolderSetting(u"WorkgroupTemplates", u""); }

std::u16string FileNameOf(const std::u16string& path) {
  const std::size_t slash = path.find_last_of(u"/\\");
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// The cached copy of a network workgroup template; its failure is not reported.
void CacheWorkgroupTemplate(const std::u16string& source) {
  const std::u16string cache = GetAppDataPath(kCachedWorkgroupTemplates);
  if (cache.empty()) return;
  const std::u16string copy = WithSlash(cache) + FileNameOf(source);
  if (!platform::CopyFileAtomically(platform::ToUtf8(source), platform::ToUtf8(copy))) return;
  groundwork::RemoveReadOnly(copy);
  CDocumentProperties properties;
  properties.Open(copy.c_str());
}

}  // namespace

TInstallTemplatesDialog::TInstallTemplatesDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"InstallTemplatesDialog");
  SetCaption(u"Install Templates");
  SetPosition(poMainFormCenter);
  SetClientWidth(kWidth);
  SetClientHeight(kHeight);
  SetHelpContext(kHelpContext);
  lblInstallTemplatesIntro = MakeLabel(this, this, u"lblInstallTemplatesIntro",
                                       u"Browse for template files (*.lvt) to install into your personal or workgroup "
                                       u"folder.  Choose one or more files, then install the files to the selected "
                                       u"folder.",
                                       12, 10);
  lblInstallTemplatesIntro->SetWordWrap(true);
  lblInstallTemplatesIntro->SetBounds(12, 10, kWidth - 24, 44);
  lblSelectedFiles = MakeLabel(this, this, u"lblSelectedFiles", u"&Selected files:", 12, 60);
  lvInstallTemplatesFileList =
      MakeControl<TListView>(this, this, u"lvInstallTemplatesFileList", 12, 76, kWidth - 110, 140);
  lvInstallTemplatesFileList->SetViewStyle(vsList);
  lvInstallTemplatesFileList->SetMultiSelect(true);
  lvInstallTemplatesFileList->SetHideSelection(false);
  lvInstallTemplatesFileList->SetAnchors(akLeft | akTop | akRight | akBottom);
  lvInstallTemplatesFileList->OnSelectItem = [this](TObject*, TListItem*, bool) { UpdateInstallButton(); };
  lblSelectedFiles->SetFocusControl(lvInstallTemplatesFileList);
  btnBrowseLocalFiles = MakeButton(this, this, u"btnBrowseLocalFiles", u"&Browse", kWidth - 87, 76, mrNone);
  btnBrowseWebFiles = MakeButton(this, this, u"btnBrowseWebFiles", u"&Web Files...", kWidth - 87, 107, mrNone);
  for (TButton* browse : {btnBrowseLocalFiles, btnBrowseWebFiles}) {
    browse->SetAnchors(akTop | akRight);
    browse->OnClick = [this](TObject* s) { OnBrowseClick(s); };
  }
  lblChooseFolder = MakeLabel(this, this, u"lblChooseFolder", u"&Choose a template folder:", 12, 226);
  cbInstallToLocation = MakeControl<TComboBox>(this, this, u"cbInstallToLocation", 12, 242, 200, 21);
  cbInstallToLocation->SetStyle(TComboBoxStyle::csDropDownList);
  cbInstallToLocation->Items().Add(LoadLvString(IDS_TEMPLATE_FOLDER_PERSONAL));
  if (!WorkgroupFolder().empty()) cbInstallToLocation->Items().Add(LoadLvString(IDS_TEMPLATE_FOLDER_WORKGROUP));
  cbInstallToLocation->SetItemIndex(0);
  lblChooseFolder->SetFocusControl(cbInstallToLocation);
  xbOverwriteExistingTemplates =
      MakeControl<TCheckBox>(this, this, u"xbOverwriteExistingTemplates", 12, 270, kWidth - 24, 17);
  xbOverwriteExistingTemplates->SetCaption(u"&Overwrite existing templates");
  for (TControl* c :
       std::initializer_list<TControl*>{lblChooseFolder, cbInstallToLocation, xbOverwriteExistingTemplates})
    c->SetAnchors(akLeft | akBottom);
  pnlButtons = MakePanel(this, this, u"pnlButtons", 0, kHeight - kButtonsHeight, kWidth, kButtonsHeight);
  pnlButtons->SetAlign(alBottom);
  btnHelp = MakeHelpButton(this, pnlButtons, 12, 8, [this](TObject* s) { OnHelpClick(s); });
  btnInstallTemplates =
      MakeButton(this, pnlButtons, u"btnInstallTemplates", u"Install", kWidth - 180, 8, mrNone, EButtonRole::Default);
  btnInstallTemplates->OnClick = [this](TObject* s) { OnInstallClick(s); };
  btnInstallTemplates->SetEnabled(false);
  btnClose = MakeButton(this, pnlButtons, u"btnClose", u"Close", kWidth - 99, 8, mrCancel, EButtonRole::Cancel);
  for (TButton* b : {btnInstallTemplates, btnClose}) b->SetAnchors(akTop | akRight);
  pbGripper = MakeControl<TPaintBox>(this, pnlButtons, u"pbGripper", kWidth - 14, kButtonsHeight - 14, 14, 14);
  pbGripper->SetAnchors(akRight | akBottom);
  pbGripper->OnPaint = [this](TObject*) {
    DrawSizeGrip(pbGripper->Canvas(), 0, 0, pbGripper->Width(), pbGripper->Height());
  };
  dlgInstallLocalTemplates = new TOpenDialog(this);
  dlgInstallLocalTemplates->SetName(u"dlgInstallLocalTemplates");
  dlgInstallLocalTemplates->Title = u"Select Template Files For Installation";
  dlgInstallLocalTemplates->Options = dlgInstallLocalTemplates->Options | ofAllowMultiSelect | ofFileMustExist;
  CResizeDialog(this).Resize(kWidth, kHeight);
  OnShow = [this](TObject*) {
    if (btnBrowseLocalFiles->CanFocus()) btnBrowseLocalFiles->SetFocus();
  };
}

void TInstallTemplatesDialog::OnBrowseClick(TObject*) {
  TOpenDialog& dialog = *dlgInstallLocalTemplates;
  dialog.Filter = LoadLvString(IDS_INSTALL_TEMPLATES_FILTER);
  dialog.FileName.clear();
  InitFileDialog(dialog, nullptr);
  if (!groundwork::DirectoryExists(dialog.InitialDir)) dialog.InitialDir = GetDocumentsPath();
  dialog.SetButtonText(1, LoadLvString(IDS_INSTALL_TEMPLATES_SELECT));
  if (!dialog.Execute()) return;
  StoreFileDialogFolder(dialog);
  AddFiles(dialog.Files.empty() ? std::vector<std::u16string>{dialog.FileName} : dialog.Files);
}

void TInstallTemplatesDialog::AddFiles(const std::vector<std::u16string>& files) {
  for (const std::u16string& file : files) lvInstallTemplatesFileList->Items().Add()->SetCaption(file);
  TListItems& items = lvInstallTemplatesFileList->Items();
  for (int i = 0; i < items.Count(); ++i) items.Item(i)->SetSelected(true);
  if (lvInstallTemplatesFileList->CanFocus()) lvInstallTemplatesFileList->SetFocus();
  UpdateInstallButton();
}

std::u16string TInstallTemplatesDialog::TargetFolder() const {
  if (cbInstallToLocation->ItemIndex() == 1) return WorkgroupFolder();
  return FolderSetting(u"PersonalTemplates", GetAppDataPath(kPersonalTemplates));
}

std::u16string TInstallTemplatesDialog::Install(const std::u16string& source, const std::u16string& folder,
                                                bool networkWorkgroup) const {
  const std::u16string target = folder + FileNameOf(source);
  int error = 0;
  if (!xbOverwriteExistingTemplates->Checked() && groundwork::FileExists(target))
    error = EEXIST;
  else if (!platform::CopyFileAtomically(platform::ToUtf8(source), platform::ToUtf8(target)))
    error = errno ? errno : EIO;
  if (error) return source + u".\n" + platform::FromUtf8(std::strerror(error)) + u"\n";
  if (networkWorkgroup) CacheWorkgroupTemplate(source);
  return {};
}

void TInstallTemplatesDialog::OnInstallClick(TObject*) {
  const std::u16string folder = TargetFolder();
  const bool networkWorkgroup = cbInstallToLocation->ItemIndex() == 1 && groundwork::IsNetworkPath(folder);
  TListItems& items = lvInstallTemplatesFileList->Items();
  std::vector<int> installed;
  std::u16string errors;
  for (int i = 0; i < items.Count(); ++i) {
    if (!items.Item(i)->Selected()) continue;
    const std::u16string error = Install(items.Item(i)->Caption(), folder, networkWorkgroup);
    if (error.empty())
      installed.push_back(i);
    else
      errors += error;
  }
  for (auto it = installed.rbegin(); it != installed.rend(); ++it) items.Delete(*it);
  if (!errors.empty()) {
    const TPoint centre =
        btnInstallTemplates->ClientToScreen({btnInstallTemplates->Width() / 2, btnInstallTemplates->Height() / 2});
    ShowBalloonHintAt(errors, kErrorBalloon, centre.X, centre.Y);
  }
  UpdateInstallButton();
  if (items.Count() == 0) SetModalResult(mrOk);
}

void TInstallTemplatesDialog::UpdateInstallButton() {
  TListItems& items = lvInstallTemplatesFileList->Items();
  bool any = false;
  for (int i = 0; i < items.Count() && !any; ++i) any = items.Item(i)->Selected();
  btnInstallTemplates->SetEnabled(any);
}

void TInstallTemplatesDialog::OnHelpClick(TObject*) { Application->HelpContext(kHelpContext); }

bool TInstallTemplatesDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}
