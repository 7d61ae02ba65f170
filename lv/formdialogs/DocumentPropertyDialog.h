#pragma once
// The tool properties dialog: the name, assignee, summary texts, schedule and coach of one
// tool document, or the coach of the project document. The caller constructs it, calls
// SetDocument, shows it modally and frees it; the document is written only by an accepted
// OK, and Cancel writes nothing but puts the custom data back.
//
// While the user edits, the dialog keeps the schedule consistent: a typed text that is no
// date is refused with a message box, a start after its end (or an end before its start)
// with a balloon at the picker, and each refusal puts the last accepted value back; the
// status, percent complete and completion date follow the core status rules. OK refuses
// an empty name, the name of another tool of the project (in any letter case) and a coach
// location without a title with a balloon at the field, and the dialog stays open.
//
// The Custom Data tab shows the custom fields of the tool (of the project, for the project
// document) in a custom data panel, which writes through while the user edits: OK refuses
// an invalid value on that tab and commits the rest; closing without OK (Cancel, Escape,
// the close box) restores what the panel found. Before SetDocument, and for a document
// without a data item, the tab stays hidden; outside a project it shows no fields.
// Without the configuration service Help keeps its form state. User-interface thread only.

#include <array>
#include <memory>
#include <string>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class CDocument;
class CStatusLogic;
class TCoachPage;
class TCustomDataPanel;
namespace presenters {
class IGenericDialogViewModel;
}

// Whether SetDocument shows the assignee, category, keywords, schedule and coach.
enum class EToolFields { Hidden, Shown };
// Whether SetDocument leaves the form editable.
enum class EDocumentEditing { ReadOnly, Editable };

class TBaseView;

class TDocumentPropertyDialog : public vcl::TForm {
 public:
  enum EStartPage : int { spGeneral = 0, spSummary = 1, spSchedule = 2, spCoach = 3 };
  static constexpr int kMaxNameLength = 256;
  // Posted with the picker as lParam after its calendar closed, so that the picker holds
  // its new value when the dates are compared.
  static constexpr unsigned kDateClosedMessage = 4125;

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
  void OnStatusChange(vcl::TObject* Sender);
  void OnPercentCompleteChange(vcl::TObject* Sender);
  // Leaving a picker, or Enter in it: validates the picker's text.
  void OnDateExit(vcl::TObject* Sender);
  // Validates the text the user typed into the picker: a blank or the empty text (any
  // letter case) clears it, another text that is no date is refused; then the picker's
  // date is compared with its partner.
  void EnterDateText(vcl::TNxDatePicker* picker, const std::u16string& text);
  void OnDateChange(vcl::TObject* Sender);
  void btnHelpClick(vcl::TObject* Sender);
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

 protected:
  void Dispatch(vcl::TMessage& Message) override;

 private:
  // One of the four pickers: which date it holds and the last value the dialog accepted.
  enum EDateField : int { dfStart = 0, dfDue = 1, dfActualStart = 2, dfCompletion = 3 };

  void BuildGeneral();
  void BuildSummary();
  void BuildSchedule();
  void BuildButtons();
  vcl::TNxDatePicker* MakeDatePicker(const char16_t* name, const char16_t* label, int top);
  void CreateCustomDataPanel();
  void LoadGeneral(EToolFields toolFields);
  void LoadSchedule();
  void HideToolSummaryFields();
  void FillTeamMembers();
  int FieldOf(const vcl::TObject* picker) const;
  vcl::TNxDatePicker* Picker(int field) const;
  void CompareDates(int field);
  void RunStatusRule(CStatusLogic& rule);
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
  std::array<double, 4> FAcceptedDates{};  // whole days, 0 for none
  int FAcceptedStatus = 0;
  int FAcceptedPercent = -1;
  std::unique_ptr<presenters::IGenericDialogViewModel> FViewModel;
};

// The property dialog of the view's tool, opened at a start page, editable when the view
// is; nothing without a document.
void ShowToolPropertyDialog(TBaseView& view, int startPage);
