#pragma once
// Tools > Options: the user's name, start-up and display choices, the template and data
// folders, the spelling options and dictionary, backup and auto-save, the items the project
// manager shows and, in the server edition, the dashboard page. The shared settings are
// read when the dialog shows and written on OK; OK also hands the template folders to the
// template service, the auto-save period to the project service, the name to the open
// project's data store and the project-manager items to the view model. Everything that
// differs between the editions comes from the view model.
//
// Refused input (an empty name, a folder that is no absolute path of an existing folder,
// an auto-save time out of range) shows an error balloon at its field and keeps the dialog
// open. A missing settings store loads nothing and skips the settings, the auto-save
// period and the folder normalisation on OK. Nothing is written before OK, except what
// the word-list and "Clear Ignored Words" buttons do at once. User-interface thread only.

#include <functional>
#include <string>

#include "lv/viewbase/CustomizeTreePanel.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"

class CProjectDocument;
namespace presenters {
class IDialogFactory;
class IOptionsDialogViewModel;
}  // namespace presenters

class TOptionsDialog : public vcl::TForm {
 public:
  enum EPage { kGeneralPage, kFoldersPage, kSpellingPage, kSavePage, kDisplayPage, kDashboardPage, kPageCount };
  static constexpr int kAutoSaveMin = 1, kAutoSaveMax = 120;
  static constexpr int kLinkHelpTopic = 1632;

  // The view model is not owned and outlives the dialog.
  TOptionsDialog(vcl::TComponent* AOwner, presenters::IOptionsDialogViewModel* viewModel);

  // The open project (not owned; may be null) and the page to open on (General when the
  // index names no page).
  void Setup(CProjectDocument* project, int page);
  // After OK: whether the workgroup folder differs from the one read when shown.
  bool WorkgroupFolderChanged() const { return m_workgroupFolderChanged; }

  // Told on OK when "Hide inactive toolbars" changed: true hides them, false shows them.
  std::function<void(bool hide)> OnHideInactiveToolbars;

  vcl::TPageControl* pcPages;
  vcl::TTabSheet *tsGeneral, *tsFolders, *tsSpelling, *tsSave, *tsDisplay, *tsTessarin;
  vcl::TEdit* ebName;
  vcl::TButton* btnModify;
  vcl::TComboBox* cbMeasurementUnits;
  vcl::TCheckBox *xbShowOnOpen, *xbSaveDesktop, *xbOpenMostRecent, *xbHideInactiveToolbars;
  vcl::TLabel* lblHelp;
  vcl::TEdit *ebMainLibrary, *ebPersonalLibrary, *ebInitialDirectory;
  vcl::TButton *btnMainLibrary, *btnPersonalLibrary, *btnInitialDirectory;
  vcl::TCheckBox *xbSpellIgnoreUpperCase, *xbSpellIgnoreNumbers, *xbSpellIgnoreAddresses, *xbSpellIgnoreQuotes,
      *xbSpellIgnoreAbbreviations;
  vcl::TButton *btnSpellUserList, *btnClearProjectList;
  vcl::TComboBox* cbDictionary;
  vcl::TCheckBox *xbBackup, *xbAutoSave;
  vcl::TSpinEdit* seAutoSaveTime;
  TCustomizeProjectManagerTreePanel* pnlCustomizeProjectManager;
  vcl::TLabel *lblTessarinUri, *stUrlLabel, *stUrl;
  vcl::TCheckBox* xbRememberPassword;
  vcl::TButton *btnOk, *btnCancel, *btnHelp;

  void OnFormShow(vcl::TObject* Sender);
  void OnOkClick(vcl::TObject* Sender);
  // The exit of the name and the three folder fields: an empty name, or a folder text that
  // is not an absolute path of an existing folder, is refused unless the focus went to
  // Cancel.
  void OnFieldExit(vcl::TObject* Sender);
  void WndProc(vcl::TMessage& Message) override;
  void OnModifyUserClick(vcl::TObject* Sender);
  void OnMeasurementUnitsChange(vcl::TObject* Sender);
  void OnTimeChange(vcl::TObject* Sender);
  void OnTimeEnter(vcl::TObject* Sender);
  void OnSpellUserListClick(vcl::TObject* Sender);
  void OnClearProjectListClick(vcl::TObject* Sender);
  void OnRememberPasswordChecked(vcl::TObject* Sender);
  void btnHelpClick(vcl::TObject* Sender);
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

  // The default personal template folder: "Templates/" in the application data folder.
  static std::u16string DefaultPersonalFolder();

 private:
  vcl::TTabSheet* AddPage(const char16_t* name, const char16_t* caption, int helpContext);
  void BuildGeneral();
  void BuildFolders();
  void BuildSpelling();
  void BuildSave();
  void BuildButtons();
  void ApplyViewModel();
  void LoadSettings();
  bool WriteSettings();
  void WriteFolders();
  void HandTemplateFolders();
  // Refuses the field with an error balloon: the focus goes back to it and OK is undone.
  void Refuse(vcl::TWinControl& field, const std::u16string& text);
  bool FieldAccepted(vcl::TWinControl& field) const;
  void RefuseField(vcl::TWinControl& field);

  presenters::IOptionsDialogViewModel* m_viewModel;  // not owned
  CProjectDocument* m_project = nullptr;             // not owned
  int m_lastUnitsIndex = 0;
  int m_rememberedAutoSaveTime = kAutoSaveMin;
  std::u16string m_savedWorkgroupFolder;
  bool m_workgroupFolderChanged = false;
  vcl::TWinControl* m_leftField = nullptr;  // whose exit check is pending
};

// The dialog factory of the application view model that Tools > Options takes its view
// model from (not owned; null again when the main window goes). The main window sets it.
void SetOptionsDialogFactory(presenters::IDialogFactory* factory);
presenters::IDialogFactory* OptionsDialogFactory();
// Runs the options dialog on the page with a view model of the factory and the open
// project; true after OK. Without a factory nothing shows and the answer is false.
bool RunOptionsDialog(vcl::TComponent* owner, TOptionsDialog::EPage page);
