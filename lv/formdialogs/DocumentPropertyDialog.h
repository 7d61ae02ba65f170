#pragma once
// The tool properties dialog: the name, assignee, summary texts, schedule and coach of one
// tool document, or the coach of the project document. The caller constructs it, calls
// SetDocument, shows it modally and frees it; the document is written only by an accepted
// OK, and Cancel writes nothing but puts the custom data back.
//
// While the user edits, the dialog keeps the schedule consistent: a typed text that is no
// date is refused with a message box, a start after its end (or an end before its start)
// with a balloon at the picker, and each refusal puts the last accepted value back; the
// status, percent complete and completion date follow the core status rules (the Schedule
// page of lv/viewbase/SchedulePage.h). OK refuses
// an empty name, the name of another tool of the project (in any letter case) and a coach
// location without a title with a balloon at the field, and the dialog stays open.
//
// The Custom Data tab shows the custom fields of the tool (of the project, for the project
// document) in a custom data panel, which writes through while the user edits: OK refuses
// an invalid value on that tab and commits the rest; closing without OK (Cancel, Escape,
// the close box) restores what the panel found. Before SetDocument, and for a document
// without a data item, the tab stays hidden; outside a project it shows no fields.
// Without the configuration service Help keeps its form state. User-interface thread only.

#include <memory>
#include <string>

#include "lv/viewbase/DialogHelp.h"
#include "lv/viewbase/SchedulePage.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class CDocument;
class TCoachPage;
class TCustomDataPanel;
// Whether SetDocument shows the assignee, category, keywords, schedule and coach.
enum class EToolFields { Hidden, Shown };
// Whether SetDocument leaves the form editable.
enum class EDocumentEditing { ReadOnly, Editable };

class TBaseView;

class TDocumentPropertyDialog : public vcl::TForm {
 public:
  enum EStartPage : int { spGeneral = 0, spSummary = 1, spSchedule = 2, spCoach = 3 };
  static constexpr int kMaxNameLength = 256;
  static constexpr unsigned kDateClosedMessage = TSchedulePage::kDateClosedMessage;

  explicit TDocumentPropertyDialog(vcl::TComponent* AOwner);
  ~TDocumentPropertyDialog() override;

  // Borrows the document; any start page out of range means General.
  void SetDocument(CDocument* document, int startPage, EToolFields toolFields, EDocumentEditing editing);

  vcl::TPageControl* pcPages;
  vcl::TTabSheet *tsGeneral, *tsSummary, *tsSchedule, *tsCoach, *tsCustomData;
  vcl::TEdit* ebName;
  vcl::TComboBox* cbAssignedTo;
  vcl::TLabel *lblAssignedTo, *lblCreatedText, *lblCreatedByText;
  vcl::TEdit *ebCategory, *ebKeywords;
  vcl::TLabel *lblCategory, *lblKeywords, *lblDescription, *lblComments;
  vcl::TMemo *mleDescription, *mleComments;
  vcl::TNxDatePicker *dtpStartDate, *dtpDueDate, *dtpActualStartDate, *dtpCompletionDate;
  vcl::TComboBox *cbStatus, *cbPercentComplete;
  TCoachPage* CoachPage;
  vcl::TPanel* pnlCustomData;
  TCustomDataPanel* CustomDataPanel = nullptr;  // owned by the form; null until SetDocument
  vcl::TPanel* pnlButtons;
  vcl::TButton *btnOk, *btnCancel, *btnHelp;

  void OnFormShow(vcl::TObject* Sender);
  void OnOkClick(vcl::TObject* Sender);
  void OnCancelClick(vcl::TObject* Sender);
  void OnMemoKeyDown(vcl::TObject* Sender, WORD& Key, vcl::TShiftState Shift);
  // Validates the text the user typed into the picker (TSchedulePage::EnterDateText).
  void EnterDateText(vcl::TNxDatePicker* picker, const std::u16string& text);
  void btnHelpClick(vcl::TObject* Sender);
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

 protected:
  void Dispatch(vcl::TMessage& Message) override;

 private:
  void BuildGeneral();
  void BuildSummary();
  void BuildSchedule();
  void BuildButtons();
  void CreateCustomDataPanel();
  void LoadGeneral(EToolFields toolFields);
  void LoadSchedule();
  void HideToolSummaryFields();
  void FillTeamMembers();
  // The error of OK's checks, or none; a later check replaces an earlier one.
  struct OkError {
    unsigned stringId = 0;
    vcl::TTabSheet* page = nullptr;
    vcl::TWinControl* control = nullptr;
  };
  OkError CheckFields() const;
  void WriteDocument();

  CDocument* FDocument = nullptr;  // not owned
  bool FIsProject = false;
  bool FToolFields = false;
  bool FEditable = true;
  std::unique_ptr<TSchedulePage> FSchedule;  // the Schedule page's controls and rules
  CDialogHelp FHelp;                         // the help rule and the view model it holds
};

// The property dialog of the view's tool, opened at a start page, editable when the view
// is; nothing without a document.
void ShowToolPropertyDialog(TBaseView& view, int startPage);
