#pragma once
// "Task Properties": every field of one task on four pages (general, summary, schedule,
// custom data). The caller constructs it, calls SetTask once, shows it modally and frees
// it. The task is written only by an accepted OK; the one exception is the tool link,
// which the change button (the tool chosen in "Browse Tools") sets and the remove button
// clears in the task at once (the caller puts the link back on Cancel, the tool GUID from
// SavedToolGUID).
//
// While the user edits, the schedule stays consistent: a typed text that is no date is
// refused with a message box, a start after its end (or an end before its start) with a
// balloon at the picker, and each refusal puts the last accepted date back; status,
// percent complete and completion date follow the core status rules (the Schedule page
// of lv/viewbase/SchedulePage.h). OK refuses an empty subject with a balloon, and the
// dialog stays open.
//
// The Custom Data page holds a custom data panel over the task's fields when the task
// document has its catalog: the panel writes through while the user edits, OK refuses an
// invalid value on that page and commits the rest, and closing without OK (Cancel,
// Escape, the close box) restores what it found.
//
// Without the configuration service Help stays hidden; without the view service the tool
// link stays unresolved (empty box, empty image index). User-interface thread only.

#include <memory>
#include <string>

#include "lv/viewbase/SchedulePage.h"
#include "platform/base/Com.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class CProjectDocument;
class CTask;
class TCustomDataPanel;

// Whether SetTask leaves the form editable.
enum class ETaskEditing { kReadOnly, kEditable };

class TTaskPropertyDialog : public vcl::TForm {
 public:
  // Posted with the picker as lParam after its calendar closed.
  static constexpr unsigned kDateClosedMessage = TSchedulePage::kDateClosedMessage;

  explicit TTaskPropertyDialog(vcl::TComponent* AOwner);
  ~TTaskPropertyDialog() override;

  // Borrows the task.
  void SetTask(CTask* task, ETaskEditing editing);
  // Validates the text typed into a picker (see the header comment).
  void EnterDateText(vcl::TNxDatePicker* picker, const std::u16string& text);
  void OnOkClick(vcl::TObject* Sender);
  void OnCancelClick(vcl::TObject* Sender);
  void OnToolLinkClick(vcl::TObject* Sender);
  void OnRemoveLinkClick(vcl::TObject* Sender);

  GUID SavedToolGUID{};
  std::u16string ToolImageIndex;  // the tool column's picture; empty until resolved

  vcl::TPageControl* pcPages;
  vcl::TTabSheet *tsGeneral, *tsSummary, *tsSchedule, *tsCustomData;
  vcl::TLabel *lblTaskID, *lblTaskIDText, *lblCreatedText, *lblCreatedByText;
  vcl::TEdit* ebSubject;
  vcl::TComboBox *cbPriority, *cbAssignedTo;
  vcl::TEdit* ebToolLink;
  vcl::TButton *btnToolLink, *btnRemoveLink;
  vcl::TMemo *mleDescription, *mleComment;
  vcl::TNxDatePicker *dtpStartDate, *dtpDueDate, *dtpActualStartDate, *dtpCompletionDate;
  vcl::TComboBox *cbStatus, *cbPercentComplete;
  vcl::TPanel* pnlButtons;
  vcl::TButton *btnOk, *btnCancel, *btnHelp;
  TCustomDataPanel* CustomDataPanel = nullptr;  // owned by the form; null without the task catalog

 protected:
  void Dispatch(vcl::TMessage& Message) override;

 private:
  void BuildGeneral();
  void BuildSummary();
  void BuildSchedule();
  void BuildButtons();
  void FillLists();
  void ResolveToolLink();
  void CreateCustomDataPanel();
  std::u16string GetCategoryName(const std::u16string& hint) const;
  void KeepSelection(vcl::TComboBox* box, int& accepted);
  void WriteTask();

  CTask* FTask = nullptr;  // not owned
  bool FEditable = true;
  int FToolkitCount = 0;
  int FAcceptedPriority = -1;
  std::unique_ptr<TSchedulePage> FSchedule;  // the Schedule page's controls and rules
};

// Opens the dialog for the task and, on OK, leaves the task written; on Cancel the task's
// tool link is put back as it was. True for OK.
bool RunTaskPropertyDialog(CTask* task, ETaskEditing editing);
// The start page's entry: the task of the project whose ID is `taskId`, editable; false
// when the project has no such task or the user cancelled.
bool ShowTaskPropertyDialog(CProjectDocument* project, int taskId);

class ITaskPropertyEditor;
// The editor the start page's "task:" links use: the dialog above, editable.
ITaskPropertyEditor& TaskPropertyDialogEditor();
