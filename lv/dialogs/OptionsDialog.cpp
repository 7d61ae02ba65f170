/*
 * Builds the options dialog, fills it from the shared settings, checks what was typed and writes
 * the result back. RunOptionsDialog creates the view model and the dialog, calls Setup and shows
 * it modally. The constructor only builds controls; values arrive in LoadSettings when the form is
 * shown. OnOkClick validates the last edited field, commits the project tree state, stores the
 * author and settings, then passes the template folders on. The word list, the ignored words and
 * the remember-password box act at once, so Cancel does not undo them. The field edits share
 * m_leftField, which holds the one field whose exit check is still due.
 */
#include "lv/dialogs/OptionsDialog.h"

#include <cmath>

#include "core/document/DataStorage.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/FileUtil.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/UnitConvert.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/dialogs/UserInfoDialog.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/MessageDialogs.h"
#include "lv/viewbase/ServiceInterfaces.h"
#include "lv/viewbase/ShellUtil.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/text/Spelling.h"
#include "presenters/dialogs/ApplicationDialogFactory.h"
#include "presenters/dialogs/OptionsDialogViewModel.h"
#include "servicehub/IProjectService.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/TemplateService.h"

using namespace vcl;

namespace {

// These add up to a kPageWidth of 520 - 2 * 5 - 8 = 502, which GroupTitle and CheckBox use for
// their widths.
constexpr int kClientWidth = 520, kClientHeight = 376, kBorder = 5, kButtonsHeight = 38;
// The client width of a page (pages that were never shown have no size yet).
constexpr int kPageWidth = kClientWidth - 2 * kBorder - 8;
constexpr int kBalloonError = 1;
// Private window message that OnFieldExit posts to this form and WndProc picks up to run the
// delayed exit check.
constexpr UINT kExitCheckMessage = WM_USER + 0x116;
constexpr int kFormHelpContext = 1624;
constexpr const char16_t kUserKey[] = u"\\User";
constexpr const char16_t kStartPageKey[] = u"General\\StartPage";
constexpr const char16_t kDisplayKey[] = u"General\\Display";
constexpr const char16_t kDisplayUnitsKey[] = u"\\General\\Display";
constexpr const char16_t kFoldersKey[] = u"\\General\\Folders";
constexpr const char16_t kSpellingKey[] = u"\\General\\Spelling";
constexpr const char16_t kSaveKey[] = u"\\General\\Save";
constexpr const char16_t kAddedWordsKey[] = u"\\Spelling\\AddedWords";
constexpr const char16_t kSkipWordsStorage[] = u"skipwords-txt";
constexpr const char16_t kDefaultDictionary[] = u"american.adm";

// RunOptionsDialog does nothing and returns false while this is null. Whoever sets it must keep
// the factory alive for as long as the dialog can be opened.
presenters::IDialogFactory* g_optionsFactory = nullptr;  // not owned

// Looks the service up on each call and may return null, so callers test the result before using
// it.
IRegistryService* Settings() { return servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid); }

// The settings that are check boxes: key, item, default and control.
struct BoolSetting {
  const char16_t *key, *item;
  bool byDefault;
  TCheckBox* TOptionsDialog::*box;
};
// LoadSettings and WriteSettings both walk this table, so a new plain check box setting needs only
// a row here and a control. WriteSettings reads HideInactiveToolbars once more with its own
// default, which must stay the same as the one in this table.
constexpr BoolSetting kBoolSettings[] = {
    {kStartPageKey, u"ShowOnOpen", true, &TOptionsDialog::xbShowOnOpen},
    {kDisplayKey, u"SaveDesktop", false, &TOptionsDialog::xbSaveDesktop},
    {kDisplayKey, u"OpenMostRecent", false, &TOptionsDialog::xbOpenMostRecent},
    {kDisplayKey, u"HideInactiveToolbars", true, &TOptionsDialog::xbHideInactiveToolbars},
    {kSaveKey, u"Backup", false, &TOptionsDialog::xbBackup},
    {kSaveKey, u"AutoSave", true, &TOptionsDialog::xbAutoSave},
};
// Kept apart from BoolSetting because these items share one key, default to false when read, and
// may have a box the user cannot reach.
struct SpellSetting {
  const char16_t* item;
  TCheckBox* TOptionsDialog::*box;
  bool written;  // false: always written as false (the box stays hidden)
};
constexpr SpellSetting kSpellSettings[] = {
    {u"IgnoreUppercase", &TOptionsDialog::xbSpellIgnoreUpperCase, true},
    {u"IgnoreNumbers", &TOptionsDialog::xbSpellIgnoreNumbers, true},
    {u"IgnoreAddresses", &TOptionsDialog::xbSpellIgnoreAddresses, false},
    {u"IgnoreQuotes", &TOptionsDialog::xbSpellIgnoreQuotes, false},
    {u"IgnoreAbbreviations", &TOptionsDialog::xbSpellIgnoreAbbreviations, false},
};

// A folder as typed, trimmed of blanks and ended by "/".
std::u16string NormalisedFolder(const std::u16string& text) { return WithSlash(groundwork::Trim(text.c_str())); }

// The dictionary a stored setting names, as the list shows it ("american.adm" is en_US).
std::u16string DictionaryShown(const std::u16string& stored) {
  // A name the lookup does not know comes back empty and is shown as stored. WriteSettings saves
  // the shown name, so the value read here may be either form.
  const std::string name = platform::HunspellDictionaryOf(stored);
  return name.empty() ? stored : platform::FromUtf8(name);
}

// Returns a string of its own. The default replaces a null result only; a value stored as an empty
// string stays empty.
std::u16string Stored(IRegistryService& settings, const char16_t* key, const char16_t* item,
                      const std::u16string& byDefault) {
  const char16_t* value = settings.GetString(key, item, byDefault.c_str());
  return value ? value : byDefault;
}

// A group title: the text followed by a horizontal line to the page's right edge.
void GroupTitle(TComponent* owner, TWinControl* page, const char16_t* name, const char16_t* caption, int top) {
  // The bevel starts with no width because its left edge depends on the measured title. For a
  // title 60 wide, left is 8 + 60 + 4 = 72 and the line is 502 - 72 - 8 = 422 wide, ending 8 short
  // of kPageWidth.
  TLabel* title = MakeLabel(owner, page, name, caption, 8, top);
  auto* bevel = MakeControl<TBevel>(owner, page, (std::u16string(name) + u"Bevel").c_str(), 0, top + 7, 0, 2);
  bevel->SetShape(bsTopLine);
  const int left = 8 + title->Width() + 4;
  bevel->SetBounds(left, top + 7, kPageWidth - left - 8, 2);
}

// The box takes the remaining page width less 4, so with the default left of 20 it is 502 - 20 - 4
// = 478 wide. A control placed to the right of a box needs that width cut down first, as BuildSave
// does.
TCheckBox* CheckBox(TComponent* owner, TWinControl* page, const char16_t* name, const char16_t* caption, int top,
                    int left = 20) {
  auto* box = MakeControl<TCheckBox>(owner, page, name, left, top, kPageWidth - left - 4, 17);
  box->SetCaption(caption);
  return box;
}

}  // namespace

// Serves both as the value when nothing is stored and as the replacement when the user empties the
// personal folder field.
std::u16string TOptionsDialog::DefaultPersonalFolder() { return GetAppDataPath(u"Corvanta/Lumivane/Templates/"); }

// Borrows the view model, which may be null and must outlive the dialog. ApplyViewModel comes
// after the Build methods because it changes controls they create, such as btnHelp, lblHelp and
// xbBackup.
TOptionsDialog::TOptionsDialog(TComponent* AOwner, presenters::IOptionsDialogViewModel* viewModel)
    : TForm(AOwner), m_viewModel(viewModel) {
  TForm::SetName(u"OptionsDialog");
  SetCaption(u"Options");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  SetHelpContext(kFormHelpContext);
  BuildButtons();
  // The height is 376 - 38 - 5 = 333, so from a top of 5 the pages end at 338, exactly where the
  // button panel begins.
  pcPages = MakeControl<TPageControl>(this, this, u"pcPages", kBorder, kBorder, kClientWidth - 2 * kBorder,
                                      kClientHeight - kButtonsHeight - kBorder);
  // F1 and the Help button should open the topic of the visible page, so the form takes over that
  // page's help context at every change.
  pcPages->OnChange = [this](TObject*) {
    if (TTabSheet* page = pcPages->ActivePage()) SetHelpContext(page->HelpContext());
  };
  // The order of these calls fixes the page indexes by which Setup picks the opening page.
  // Inserting or moving a page shifts them, so the values passed to Setup must change with it.
  tsGeneral = AddPage(u"tsGeneral", u"General", 1624);
  tsFolders = AddPage(u"tsFolders", u"File Locations", 1625);
  tsSpelling = AddPage(u"tsSpelling", u"Spelling", 1627);
  tsSave = AddPage(u"tsSave", u"Save", 1634);
  tsDisplay = AddPage(u"tsDisplay", u"Display", 1637);
  tsTessarin = AddPage(u"tsTessarin", u"Tessarin", 0);
  BuildGeneral();
  BuildFolders();
  BuildSpelling();
  BuildSave();
  // The form is the owner and frees the panel, as it does the pages, so there is no delete for it
  // here.
  pnlCustomizeProjectManager = new TCustomizeProjectManagerTreePanel(this);
  pnlCustomizeProjectManager->SetName(u"pnlCustomizeProjectManager");
  pnlCustomizeProjectManager->SetParent(tsDisplay);
  pnlCustomizeProjectManager->SetAlign(alClient);
  pcPages->SetActivePage(tsGeneral);
  ApplyViewModel();
  // Settings are read on show rather than here, since Setup has to store the project first.
  OnShow = [this](TObject* s) { OnFormShow(s); };
}

// Creates the page with the form as owner and appends it to pcPages, which must therefore exist
// already.
TTabSheet* TOptionsDialog::AddPage(const char16_t* name, const char16_t* caption, int helpContext) {
  auto* page = new TTabSheet(this);
  page->SetName(name);
  page->SetCaption(caption);
  page->SetPageControl(pcPages);
  page->SetHelpContext(helpContext);
  return page;
}

void TOptionsDialog::BuildGeneral() {
  GroupTitle(this, tsGeneral, u"lblUserGroup", u"User information ", 8);
  ebName = MakeControl<TEdit>(this, tsGeneral, u"ebName", 80, 28, 250, 21);
  ebName->OnExit = [this](TObject* s) { OnFieldExit(s); };
  MakeLabel(this, tsGeneral, u"lblName", u"&Name", 20, 32)->SetFocusControl(ebName);
  btnModify = MakeButton(this, tsGeneral, u"btnModify", u"&Modify", 340, 26, mrNone);
  btnModify->OnClick = [this](TObject* s) { OnModifyUserClick(s); };
  GroupTitle(this, tsGeneral, u"lblOtherGroup", u"Other ", 64);
  cbMeasurementUnits = MakeControl<TComboBox>(this, tsGeneral, u"cbMeasurementUnits", 120, 84, 150, 21);
  cbMeasurementUnits->SetStyle(csDropDownList);
  cbMeasurementUnits->OnChange = [this](TObject* s) { OnMeasurementUnitsChange(s); };
  MakeLabel(this, tsGeneral, u"lblUnits", u"D&isplay units:", 20, 88)->SetFocusControl(cbMeasurementUnits);
  const CUnitConvert units(CUnitConvert::Inches);
  // DisplayUnits is stored as the index in this list, so inches must stay 0 and centimeters 1.
  // Another order would change the meaning of settings already saved.
  for (auto unit : {CUnitConvert::Inches, CUnitConvert::Centimeters})
    cbMeasurementUnits->Items().AddObject(units.GetLongName(unit), reinterpret_cast<TObject*>(std::intptr_t(unit)));
  xbShowOnOpen = CheckBox(this, tsGeneral, u"xbShowOnOpen", u"&Display 'Project Today' when project is opened ", 118);
  xbSaveDesktop = CheckBox(this, tsGeneral, u"xbSaveDesktop",
                           u"&Remember open windows and 'Project Manager' state when saving projects", 142);
  xbOpenMostRecent =
      CheckBox(this, tsGeneral, u"xbOpenMostRecent", u"&Open most recently used project on startup", 166);
  xbHideInactiveToolbars = CheckBox(this, tsGeneral, u"xbHideInactiveToolbars", u"&Hide inactive toolbars", 190);
  xbHideInactiveToolbars->SetChecked(true);
}

void TOptionsDialog::BuildFolders() {
  lblHelp = MakeLabel(this, tsFolders, u"lblHelp", u"Learn more about template folders", 8, 8);
  lblHelp->Font().SetColor(clBlue);
  lblHelp->SetCursor(crHandPoint);
  lblHelp->OnClick = [](TObject*) { Application->HelpContext(kLinkHelpTopic); };
  lblHelp->OnMouseEnter = [this](TObject*) { lblHelp->Font().SetStyle({fsUnderline}); };
  lblHelp->OnMouseLeave = [this](TObject*) { lblHelp->Font().SetStyle({}); };
  // Ties one folder row to the two class members that receive its controls, so that the loop below
  // can build the rows alike.
  struct Row {
    const char16_t *label, *edit, *button;
    TEdit* TOptionsDialog::*field;
    TButton* TOptionsDialog::*browse;
    int top;
  };
  const Row rows[] = {
      {u"&Workgroup folder:", u"ebMainLibrary", u"btnMainLibrary", &TOptionsDialog::ebMainLibrary,
       &TOptionsDialog::btnMainLibrary, 52},
      {u"&Personal folder:", u"ebPersonalLibrary", u"btnPersonalLibrary", &TOptionsDialog::ebPersonalLibrary,
       &TOptionsDialog::btnPersonalLibrary, 100},
      {u"I&nitial folder:", u"ebInitialDirectory", u"btnInitialDirectory", &TOptionsDialog::ebInitialDirectory,
       &TOptionsDialog::btnInitialDirectory, 172},
  };
  GroupTitle(this, tsFolders, u"lblTemplatesGroup", u"Templates ", 32);
  GroupTitle(this, tsFolders, u"lblDataGroup", u"Data ", 152);
  // Offsets count from the row's top: for 52 the label sits at 52, the edit at 68 and its browse
  // button at 67.
  for (const Row& row : rows) {
    TEdit* edit = this->*row.field = MakeControl<TEdit>(this, tsFolders, row.edit, 20, row.top + 16, 370, 21);
    edit->OnExit = [this](TObject* s) { OnFieldExit(s); };
    MakeLabel(this, tsFolders, (std::u16string(row.edit) + u"Label").c_str(), row.label, 20, row.top)
        ->SetFocusControl(edit);
    TButton* browse = this->*row.browse = MakeButton(this, tsFolders, row.button, u"...", 396, row.top + 15, mrNone);
    browse->SetWidth(24);
    browse->SetHint(u"Browse for folder");
    browse->SetShowHint(true);
    // The edit pointer is captured by value because the loop variable is gone by the time of the
    // click. An empty result means no folder was chosen and leaves the text as it was.
    browse->OnClick = [this, edit](TObject*) {
      const std::u16string chosen = BrowseForFolder(edit->Text(), this);
      if (!chosen.empty()) edit->SetText(WithSlash(chosen));
    };
  }
}

void TOptionsDialog::BuildSpelling() {
  GroupTitle(this, tsSpelling, u"lblSpellOptionsGroup", u"Options ", 8);
  xbSpellIgnoreUpperCase = CheckBox(this, tsSpelling, u"xbSpellIgnoreUpperCase", u"Ignore words in &UPPERCASE", 28);
  xbSpellIgnoreNumbers = CheckBox(this, tsSpelling, u"xbSpellIgnoreNumbers", u"Ignore words with &numbers", 52);
  xbSpellIgnoreAddresses =
      CheckBox(this, tsSpelling, u"xbSpellIgnoreAddresses", u"Ignore Internet and &file addresses", 76);
  xbSpellIgnoreQuotes = CheckBox(this, tsSpelling, u"xbSpellIgnoreQuotes", u"Ignore words in &quotes", 100);
  xbSpellIgnoreAbbreviations = CheckBox(this, tsSpelling, u"xbSpellIgnoreAbbreviations", u"Ignore &abbreviations", 124);
  // These boxes exist so that the settings table can address them, but their places overlap the
  // word list buttons and the dictionary group. Showing one again needs a new layout as well as a
  // true in its table row.
  for (TCheckBox* hidden : {xbSpellIgnoreAddresses, xbSpellIgnoreQuotes, xbSpellIgnoreAbbreviations}) {
    hidden->SetEnabled(false);
    hidden->SetVisible(false);
  }
  btnSpellUserList = MakeButton(this, tsSpelling, u"btnSpellUserList", u"&Word List...", 20, 84, mrNone);
  btnSpellUserList->SetWidth(120);
  btnSpellUserList->OnClick = [this](TObject* s) { OnSpellUserListClick(s); };
  btnClearProjectList = MakeButton(this, tsSpelling, u"btnClearProjectList", u"&Clear Ignored Words", 150, 84, mrNone);
  btnClearProjectList->SetWidth(130);
  btnClearProjectList->OnClick = [this](TObject* s) { OnClearProjectListClick(s); };
  GroupTitle(this, tsSpelling, u"lblDictionaryGroup", u"Dictionary ", 124);
  cbDictionary = MakeControl<TComboBox>(this, tsSpelling, u"cbDictionary", 140, 144, 200, 21);
  cbDictionary->SetStyle(csDropDownList);
  MakeLabel(this, tsSpelling, u"lblDictionary", u"&Default dictionary:", 20, 148)->SetFocusControl(cbDictionary);
  // Only installed dictionaries are offered. A stored one that is not among them leaves the list
  // without a selection.
  for (const std::string& name : platform::InstalledDictionaries()) cbDictionary->Items().Add(platform::FromUtf8(name));
}

void TOptionsDialog::BuildSave() {
  GroupTitle(this, tsSave, u"lblSaveGroup", u"Save options", 8);
  xbBackup = CheckBox(this, tsSave, u"xbBackup", u"Create a &backup when opening projects", 28);
  xbAutoSave = CheckBox(this, tsSave, u"xbAutoSave", u"Automatically &save a recovery file every:", 56);
  // Cut from the default 478 so that the box ends at 20 + 240 = 260, just before the spin edit at
  // 264.
  xbAutoSave->SetWidth(240);
  seAutoSaveTime = MakeControl<TSpinEdit>(this, tsSave, u"seAutoSaveTime", 264, 54, 50, 21);
  seAutoSaveTime->SetMin(kAutoSaveMin);
  seAutoSaveTime->SetMax(kAutoSaveMax);
  seAutoSaveTime->SetIncrement(1);
  seAutoSaveTime->SetValue(kAutoSaveMin);
  // Attached after the starting value is set, because OnTimeChange ticks xbAutoSave and building
  // the page must not do that.
  seAutoSaveTime->OnChange = [this](TObject* s) { OnTimeChange(s); };
  seAutoSaveTime->OnEnter = [this](TObject* s) { OnTimeEnter(s); };
  MakeLabel(this, tsSave, u"lblMinutes", u"&minutes", 320, 58)->SetFocusControl(seAutoSaveTime);
}

void TOptionsDialog::BuildButtons() {
  auto* buttons = MakePanel(this, this, u"pnlButtons", 0, 0, kClientWidth, kButtonsHeight);
  buttons->SetAlign(alBottom);
  btnHelp = MakeButton(this, buttons, u"btnHelp", u"Help", kBorder, 7, mrNone);
  btnOk = MakeButton(this, buttons, u"btnOk", u"OK", kClientWidth - 161, 7, mrOk, EButtonRole::Default);
  btnCancel = MakeButton(this, buttons, u"btnCancel", u"Cancel", kClientWidth - 80, 7, mrCancel, EButtonRole::Cancel);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnHelp->OnClick = [this](TObject* s) { btnHelpClick(s); };
}

// Shows only what the view model offers. With a null view model the help controls, the File
// Locations page, the backup box and the dashboard page all stay hidden.
void TOptionsDialog::ApplyViewModel() {
  const bool help = m_viewModel && m_viewModel->IsHelpAvailable();
  for (TControl* control : std::initializer_list<TControl*>{btnHelp, lblHelp}) {
    control->SetEnabled(help);
    control->SetVisible(help);
  }
  tsFolders->SetTabVisible(m_viewModel && m_viewModel->IsFileLocationsPageAvailable());
  xbBackup->SetVisible(m_viewModel && m_viewModel->IsBackupOptionAvailable());
  tsTessarin->SetTabVisible(false);
  presenters::IDashboardSettingsViewModel* dashboard =
      m_viewModel ? m_viewModel->GetDashboardSettingsViewModel() : nullptr;
  // Without dashboard settings the page stays hidden and its labels and check box are not created,
  // so other code must not count on them.
  if (!dashboard) return;
  tsTessarin->SetCaption(m_viewModel->GetDashboardPageCaption());
  GroupTitle(this, tsTessarin, u"lblTessarinUri", m_viewModel->GetDashboardSettingsCaption().c_str(), 8);
  // GroupTitle returns nothing, so the label it made is found again by the name just given to it.
  lblTessarinUri = static_cast<TLabel*>(FindComponent(u"lblTessarinUri"));
  stUrlLabel = MakeLabel(this, tsTessarin, u"stUrlLabel", m_viewModel->GetDashboardUrlLabel(), 20, 32);
  const char16_t* url = dashboard->GetDashboardUrl();
  stUrl = MakeLabel(this, tsTessarin, u"stUrl", url ? url : u"", 20, 50);
  xbRememberPassword = CheckBox(this, tsTessarin, u"xbRememberPassword", u"", 80);
  xbRememberPassword->SetCaption(m_viewModel->GetRememberPasswordCaption());
  xbRememberPassword->SetChecked(dashboard->GetRememberMe());
  xbRememberPassword->OnClick = [this](TObject* s) { OnRememberPasswordChecked(s); };
  tsTessarin->SetTabVisible(true);
}

// Call this after construction and before showing: OnFormShow reads m_project to set the Clear
// Ignored Words button. The project may be null. A page outside 0 to PageCount - 1 keeps the
// current page.
void TOptionsDialog::Setup(CProjectDocument* project, int page) {
  m_project = project;
  if (page >= 0 && page < pcPages->PageCount()) pcPages->SetActivePageIndex(page);
  // Set directly so that the opening page has its help context without relying on OnChange.
  if (TTabSheet* active = pcPages->ActivePage()) SetHelpContext(active->HelpContext());
  if (presenters::ProjectManagerState* state = m_viewModel ? m_viewModel->GetProjectManagerState() : nullptr)
    pnlCustomizeProjectManager->LoadState(*state);
}

void TOptionsDialog::OnFormShow(TObject*) {
  LoadSettings();
  if (auto* spelling = servicehub::FindService<ISpellCheckService>(servicehub::kSpellCheckServiceGuid))
    spelling->LoadDictionaries();
  // The button is useful only if the project holds a non-empty list of skipped words. Without a
  // project, its storages or that storage, the button state is left alone.
  if (m_project)
    if (CDataStorages* storages = m_project->GetStorages())
      if (CDataStorage* skipWords = storages->FindStorage(kSkipWordsStorage))
        btnClearProjectList->SetEnabled(skipWords->GetText() && *skipWords->GetText());
  // Puts the focus on the first child of the page that can take it. The cast skips labels and
  // bevels, which are not window controls.
  if (TTabSheet* active = pcPages->ActivePage())
    for (int i = 0; i < active->ControlCount(); ++i)
      if (auto* control = dynamic_cast<TWinControl*>(active->Controls(i)); control && control->CanFocus()) {
        SetActiveControl(control);
        break;
      }
}

void TOptionsDialog::LoadSettings() {
  IRegistryService* settings = Settings();
  if (!settings) return;
  const CSettingsUpdate update(settings);
  ebName->SetText(Stored(*settings, kUserKey, u"Name", u""));
  for (const BoolSetting& row : kBoolSettings)
    (this->*row.box)->SetChecked(settings->GetBool(row.key, row.item, row.byDefault));
  cbMeasurementUnits->SetItemIndex(ReadSettingInt(settings, kDisplayUnitsKey, u"DisplayUnits", 0));
  // Remembered so that OnMeasurementUnitsChange can go back to it if the selection gets lost.
  m_lastUnitsIndex = cbMeasurementUnits->ItemIndex();
  // Kept as read, so that HandTemplateFolders can tell after OK whether the workgroup folder has
  // changed.
  m_savedWorkgroupFolder = Stored(*settings, kFoldersKey, u"WorkgroupTemplates", u"");
  ebMainLibrary->SetText(m_savedWorkgroupFolder);
  ebPersonalLibrary->SetText(Stored(*settings, kFoldersKey, u"PersonalTemplates", DefaultPersonalFolder()));
  ebInitialDirectory->SetText(Stored(*settings, kFoldersKey, u"Initial", GetDocumentsPath()));
  // IndexOf gives -1 for a dictionary that is not in the list, which shows as no selection.
  cbDictionary->SetItemIndex(cbDictionary->Items().IndexOf(
      DictionaryShown(Stored(*settings, kSpellingKey, u"Dictionary", kDefaultDictionary))));
  for (const SpellSetting& row : kSpellSettings)
    (this->*row.box)->SetChecked(settings->GetBool(kSpellingKey, row.item, false));
  seAutoSaveTime->SetText(Stored(*settings, kSaveKey, u"AutoSaveTime", u"10"));
}

void TOptionsDialog::OnOkClick(TObject*) {
  // The field being left (by this click, or still focused when Enter pressed OK) is
  // checked here and now rather than by its posted exit check.
  TWinControl* left = m_leftField ? m_leftField : ActiveControl();
  // Set before the checks, because a refusal replaces it with mrNone to keep the dialog open.
  // Setting it later would undo the refusal.
  SetModalResult(mrOk);
  // If Enter pressed OK, this moves the focus out of the field and can run OnFieldExit, which sets
  // m_leftField and posts a check. Clearing m_leftField must therefore come after it, so that the
  // posted message finds nothing to do.
  SetActiveControl(btnOk);
  m_leftField = nullptr;
  if (left && !FieldAccepted(*left)) {
    RefuseField(*left);
    return;
  }
  // SaveState brings the tree panel's changes into the state first, so that Commit includes them.
  if (m_viewModel && m_viewModel->GetProjectManagerState()) {
    pnlCustomizeProjectManager->SaveState();
    m_viewModel->Commit();
  }
  if (m_project)
    if (CDataStore* store = m_project->GetDataStore()) store->SetAuthor(ebName->Text().c_str());
  // On false, Refuse has already reset the modal result, so the dialog stays open and the template
  // service keeps its folders.
  if (!WriteSettings()) return;
  HandTemplateFolders();
}

// Writes the settings table; false when the auto-save time was refused.
bool TOptionsDialog::WriteSettings() {
  IRegistryService* settings = Settings();
  // Without the settings service there is nothing to store, and true lets OK close the dialog.
  if (!settings) return true;
  const CSettingsUpdate update(settings);
  // Must be read before the loop below overwrites the item; otherwise the old and new values would
  // match and OnHideInactiveToolbars would not be called.
  const bool wasHidden = settings->GetBool(kDisplayKey, u"HideInactiveToolbars", true);
  settings->SetString(kUserKey, u"Name", ebName->Text().c_str());
  for (const BoolSetting& row : kBoolSettings) settings->SetBool(row.key, row.item, (this->*row.box)->Checked());
  settings->SetNumeric(kDisplayUnitsKey, u"DisplayUnits", cbMeasurementUnits->ItemIndex());
  if (wasHidden != xbHideInactiveToolbars->Checked() && OnHideInactiveToolbars)
    OnHideInactiveToolbars(xbHideInactiveToolbars->Checked());
  // Zero stands for auto-save switched off. The project service is given seconds, so 10 minutes
  // become 600 and off becomes 0.
  const int minutes = xbAutoSave->Checked() ? static_cast<int>(std::trunc(seAutoSaveTime->Value())) : 0;
  if (m_rememberedAutoSaveTime < kAutoSaveMin || m_rememberedAutoSaveTime > kAutoSaveMax) {
    const int bound = m_rememberedAutoSaveTime < kAutoSaveMin ? kAutoSaveMin : kAutoSaveMax;
    seAutoSaveTime->SetText(platform::FromUtf8(std::to_string(bound)));
    // The page is brought to the front first, since the spin edit can take the focus only while
    // its page is showing.
    pcPages->SetActivePage(tsSave);
    Refuse(*seAutoSaveTime, u"Time must be between " + platform::FromUtf8(std::to_string(kAutoSaveMin)) + u" and " +
                                platform::FromUtf8(std::to_string(kAutoSaveMax)));
    return false;
  }
  settings->SetString(kSaveKey, u"AutoSaveTime", seAutoSaveTime->Text().c_str());
  if (auto* projects = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
      projects && projects->IsAvailable())
    projects->SetAutoSave(minutes * 60);
  WriteFolders();
  // No selection is stored as an empty string. Otherwise the name is stored as the list shows it.
  const int dictionary = cbDictionary->ItemIndex();
  settings->SetString(kSpellingKey, u"Dictionary",
                      dictionary < 0 ? u"" : cbDictionary->Items().Strings(dictionary).c_str());
  for (const SpellSetting& row : kSpellSettings)
    settings->SetBool(kSpellingKey, row.item, row.written && (this->*row.box)->Checked());
  return true;
}

// Writes each cleaned folder back into its edit as well as into the settings, because
// HandTemplateFolders reads the edits afterwards. " /srv/tpl " becomes "/srv/tpl/". An empty
// workgroup folder stays empty, while the other two fall back to their defaults.
void TOptionsDialog::WriteFolders() {
  // Used without a null test: WriteSettings calls this only after it has found the service.
  IRegistryService* settings = Settings();
  const std::u16string workgroup = ebMainLibrary->Text().empty() ? u"" : NormalisedFolder(ebMainLibrary->Text());
  ebMainLibrary->SetText(workgroup);
  settings->SetString(kFoldersKey, u"WorkgroupTemplates", workgroup.c_str());
  ebPersonalLibrary->SetText(ebPersonalLibrary->Text().empty() ? DefaultPersonalFolder()
                                                               : NormalisedFolder(ebPersonalLibrary->Text()));
  settings->SetString(kFoldersKey, u"PersonalTemplates", ebPersonalLibrary->Text().c_str());
  ebInitialDirectory->SetText(ebInitialDirectory->Text().empty() ? GetDocumentsPath()
                                                                 : NormalisedFolder(ebInitialDirectory->Text()));
  // Makes the initial folder the last used one at once, so that it does not wait for the next
  // start.
  SetLastFileFolder(ebInitialDirectory->Text());
  settings->SetString(kFoldersKey, u"Initial", ebInitialDirectory->Text().c_str());
}

// Runs after WriteSettings so that the edits hold the cleaned paths. The changed flag is set even
// when the template service is absent.
void TOptionsDialog::HandTemplateFolders() {
  auto* templates = servicehub::FindService<ITemplateService>(servicehub::kTemplateServiceGuid);
  if (templates && templates->IsAvailable()) {
    const std::u16string installed = groundwork::GetLocaleResourcePath(true) + u"Templates/";
    // Created first, so that the service is not handed a path that has yet to be made.
    groundwork::CreateFolder(installed);
    templates->SetTemplateFolder(installed.c_str(), ITemplateService::eInstalledTemplates);
    templates->SetTemplateFolder(ebPersonalLibrary->Text().c_str(), ITemplateService::ePersonalTemplates);
    templates->SetTemplateFolder(ebMainLibrary->Text().c_str(), ITemplateService::eWorkgroupTemplates);
  }
  m_workgroupFolderChanged = ebMainLibrary->Text() != m_savedWorkgroupFolder;
}

// Keeps the dialog open, shows the reason at the field and returns the focus to it. A field that
// cannot take the focus, such as one on a hidden page, gets the balloon only.
void TOptionsDialog::Refuse(TWinControl& field, const std::u16string& text) {
  SetModalResult(mrNone);
  ShowBalloonHintForControl(text, kBalloonError, &field);
  if (field.CanFocus()) SetActiveControl(&field);
}

// The exit check runs once the focus has arrived, so that it knows whether the user is
// on the way to Cancel.
void TOptionsDialog::OnFieldExit(TObject* Sender) {
  m_leftField = static_cast<TWinControl*>(Sender);
  PostMessage(Handle(), kExitCheckMessage, 0, 0);
}

void TOptionsDialog::WndProc(TMessage& Message) {
  if (Message.Msg != kExitCheckMessage) {
    TForm::WndProc(Message);
    return;
  }
  // Taken and cleared before the check, so each exit is judged once. It is null when OnOkClick has
  // already dealt with the field. Moving to Cancel skips the check, so a wrong entry cannot hold
  // the user in the dialog.
  TWinControl* left = m_leftField;
  m_leftField = nullptr;
  if (left && ActiveControl() != btnCancel && !FieldAccepted(*left)) RefuseField(*left);
}

// The name must not be empty. A folder may be empty, since WriteFolders handles that; otherwise it
// must, once trimmed, start with "/" and exist, so "templates" is refused even if such a folder
// exists. Other controls are accepted, which lets OnOkClick pass whatever has the focus.
bool TOptionsDialog::FieldAccepted(TWinControl& field) const {
  if (&field == ebName) return !ebName->Text().empty();
  if (&field != ebMainLibrary && &field != ebPersonalLibrary && &field != ebInitialDirectory) return true;
  const std::u16string text = groundwork::Trim(static_cast<TEdit&>(field).Text().c_str());
  return text.empty() || (text.front() == u'/' && groundwork::DirectoryExists(text));
}

// The cast to TEdit holds because FieldAccepted turns down only the name and the three folder
// edits. A new checked field of another type needs its own branch here.
void TOptionsDialog::RefuseField(TWinControl& field) {
  if (&field == ebName)
    Refuse(field, LoadLvString(IDS_ENTER_VALID_NAME));
  else
    Refuse(field, FormatMessageResource(IDS_NOT_VALID_FOLDER, {static_cast<TEdit&>(field).Text()}));
}

void TOptionsDialog::OnModifyUserClick(TObject*) {
  TUserInfoDialog dialog(this, EUserInfoCancel::Allowed);
  dialog.SetName(ebName->Text());
  // An empty name is dropped even after OK, because FieldAccepted would refuse it in ebName.
  if (dialog.ShowModal() == mrOk && !dialog.GetName().empty()) ebName->SetText(dialog.GetName());
}

void TOptionsDialog::OnMeasurementUnitsChange(TObject*) {
  if (cbMeasurementUnits->ItemIndex() == -1)
    cbMeasurementUnits->SetItemIndex(m_lastUnitsIndex);
  else
    m_lastUnitsIndex = cbMeasurementUnits->ItemIndex();
}

// Changing the time implies that auto-save is wanted, so the box gets ticked as well.
void TOptionsDialog::OnTimeChange(TObject*) { xbAutoSave->SetChecked(true); }

void TOptionsDialog::OnTimeEnter(TObject*) {
  m_rememberedAutoSaveTime = static_cast<int>(std::trunc(seAutoSaveTime->Value()));
}

// The words of the user's list move between the settings and the list file: removed words
// leave the settings, added ones enter them.
void TOptionsDialog::OnSpellUserListClick(TObject*) {
  // An empty path counts as a missing file: the list starts empty, nothing is written to disk and
  // only the settings are updated.
  const std::u16string path = m_viewModel ? m_viewModel->GetUserDictionaryPath() : std::u16string();
  std::string content;
  const platform::FileRead read =
      path.empty() ? platform::FileRead::kMissing
                   : platform::ReadFileCapped(platform::ToUtf8(path), platform::kMaxWordListBytes, content);
  // A list that is there but cannot be read (or is too large) would be saved back empty.
  if (read == platform::FileRead::kUnreadable || read == platform::FileRead::kTooLarge) {
    ShowMessageBox(FormatMessageResource(IDS_WORD_LIST_UNREADABLE, {path}), mtError, MsgDlgSet({mbOK}));
    return;
  }
  std::vector<std::u16string> words = platform::ParseWordList(content);
  IRegistryService* settings = Settings();
  if (settings) {
    const CSettingsUpdate update(settings);
    // All listed words leave the settings before editing and the remaining ones return afterwards,
    // which is how removed words disappear. With "a" and "b" listed, removing "a" and adding "c"
    // leaves "b" and "c".
    for (const std::u16string& word : words) settings->DeleteItem(kAddedWordsKey, word.c_str());
  }
  TDictionaryDialog dialog(this);
  // The dialog works on this vector through the pointer, so the vector must outlive it. The modal
  // result is not read: whatever the vector holds on return is saved.
  dialog.SetDictionary(&words);
  dialog.ShowModal();
  if (!path.empty()) platform::WriteFileAtomically(platform::ToUtf8(path), platform::FormatWordList(words));
  if (!settings) return;
  const CSettingsUpdate update(settings);
  for (const std::u16string& word : words) settings->SetBool(kAddedWordsKey, word.c_str(), true);
}

// Empties both places that hold the project's ignored words, the dictionary file and the storage
// in the project. Either may be absent, and the other is still cleared.
void TOptionsDialog::OnClearProjectListClick(TObject*) {
  const std::u16string path = m_viewModel ? m_viewModel->GetProjectDictionaryPath() : std::u16string();
  if (!path.empty()) platform::WriteFileAtomically(platform::ToUtf8(path), std::string());
  if (CDataStorages* storages = m_project ? m_project->GetStorages() : nullptr) {
    CDataStorage* skipWords = storages->FindStorage(kSkipWordsStorage);
    if (!skipWords) {
      skipWords = new CDataStorage();
      // The storage is named before it is added, because FindStorage looks it up by this name here
      // and in OnFormShow.
      skipWords->SetName(kSkipWordsStorage);
      storages->Add(skipWords);
    }
    skipWords->SetText(u"");
  }
  btnClearProjectList->SetEnabled(false);
}

// Goes straight to the dashboard settings without waiting for OK.
void TOptionsDialog::OnRememberPasswordChecked(TObject*) {
  if (auto* dashboard = m_viewModel ? m_viewModel->GetDashboardSettingsViewModel() : nullptr)
    dashboard->SetRememberMe(xbRememberPassword->Checked());
}

void TOptionsDialog::btnHelpClick(TObject*) {
  if (TTabSheet* active = pcPages->ActivePage()) Application->HelpContext(active->HelpContext());
}

// Blocks help when the view model says there is none: CallHelp becomes false and the result true.
// A null view model lets help through here, although ApplyViewModel hides the help controls in
// that case.
bool TOptionsDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  CallHelp = !m_viewModel || m_viewModel->IsHelpAvailable();
  return !CallHelp;
}

void SetOptionsDialogFactory(presenters::IDialogFactory* factory) { g_optionsFactory = factory; }
presenters::IDialogFactory* OptionsDialogFactory() { return g_optionsFactory; }

// Returns true only if the user closed the dialog with OK. False covers Cancel as well as a
// missing factory or a view model of another type, so a caller cannot tell these apart.
bool RunOptionsDialog(TComponent* owner, TOptionsDialog::EPage page) {
  if (!g_optionsFactory) return false;
  std::unique_ptr<presenters::IGenericDialogViewModel> generic(
      g_optionsFactory->CreateDialogViewModel(presenters::kOptionsDialogId));
  // The cast gives null both for a null result and for another kind of view model, so one test
  // covers both. The unique_ptr remains the owner.
  auto* viewModel = dynamic_cast<presenters::IOptionsDialogViewModel*>(generic.get());
  if (!viewModel) return false;
  auto* projects = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  bool accepted = false;
  {
    // The inner block destroys the dialog before the view model it borrows. Setup has to come
    // before ShowModal, because showing the form loads the values.
    TOptionsDialog dialog(owner, viewModel);
    dialog.Setup(projects ? projects->GetProjectDoc() : nullptr, page);
    accepted = dialog.ShowModal() == mrOk;
  }
  return accepted;
}
