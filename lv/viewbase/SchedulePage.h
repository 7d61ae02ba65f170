#pragma once
// The Schedule page that the task and tool property dialogs share: the planned start and
// due dates, the actual start and completion dates, the status and the percent complete,
// and the rules that keep them consistent while the user edits.
//
// A typed text that is no date is refused with a message box; a start after its end (or an
// end before its start) is refused with a balloon at the picker, which gets the focus.
// Each refusal puts the picker's last accepted date back, and every accepted date is
// remembered, a start as much as an end, so that a later refusal goes back to the date the
// user saw accepted. A completion date accepted, a status chosen and a percentage chosen
// each run their core status rule (UpdateStatusDateControls); after a rule the boxes'
// selections are the accepted ones. A change that leaves a box without a selection puts
// its accepted selection back.
//
// The controls are owned by the dialog and placed on the page given; the page object is a
// member of the dialog, which fills the status and percent lists, loads the values and
// hands its close-up message to HandleMessage. User-interface thread only.

#include <array>
#include <cstdint>
#include <string>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"

class CStatusLogic;
namespace vcl {
class TForm;
struct TMessage;
}  // namespace vcl

class TSchedulePage {
 public:
  enum EDateField : int { dfStart = 0, dfDue = 1, dfActualStart = 2, dfCompletion = 3 };
  // Posted to the dialog with the picker as lParam after its calendar closed, so that the
  // picker holds its new value when the dates are compared.
  static constexpr unsigned kDateClosedMessage = 4125;

  // Where the controls go: the pickers and boxes at `fieldLeft`, their labels at
  // `labelLeft`, the two boxes as wide as given.
  struct TLayout {
    int fieldLeft;
    int labelLeft;
    int statusWidth;
    int percentWidth;
  };
  TSchedulePage(vcl::TForm& dialog, vcl::TWinControl& page, const TLayout& layout);

  vcl::TNxDatePicker* Picker(int field) const { return m_pickers[field]; }
  // The picker's field, or -1 for another object.
  int FieldOf(const vcl::TObject* picker) const;
  // The picker's date in whole days, 0 for none.
  double WholeDay(int field) const;

  // The dates (start, due, actual start, completion; 0 for none) into the pickers, where
  // they become the accepted ones.
  void LoadDates(const std::array<double, 4>& dates);
  // Selects the item whose object is the value (none when no item has it); that selection
  // becomes the accepted one.
  void SelectStatus(std::intptr_t status);
  void SelectPercent(std::intptr_t percent);
  // The selected item's object, or `none` without a selection.
  std::intptr_t SelectedStatus(std::intptr_t none) const;
  std::intptr_t SelectedPercent(std::intptr_t none) const;

  // Validates the text typed into the picker: a blank or the empty text (any letter case)
  // clears it, another text that is no date is refused; then the date order is checked.
  void EnterDateText(vcl::TNxDatePicker* picker, const std::u16string& text);
  // The dialog's message dispatch: true when the message was a picker's close-up, now
  // handled (the order is checked when the picker's text is a date).
  bool HandleMessage(vcl::TMessage& message);

  vcl::TNxDatePicker *dtpStartDate, *dtpDueDate, *dtpActualStartDate, *dtpCompletionDate;
  vcl::TComboBox *cbStatus, *cbPercentComplete;

 private:
  vcl::TNxDatePicker* MakePicker(vcl::TWinControl& page, const char16_t* name, const char16_t* label, int top);
  vcl::TComboBox* MakeBox(vcl::TWinControl& page, const char16_t* name, const char16_t* label, int top, int width);
  void OnDateClosed(vcl::TObject* picker);
  void CheckDateOrder(int field);
  void OnBoxChange(vcl::TComboBox* box, int& accepted, CStatusLogic& rule);
  void RunStatusRule(CStatusLogic& rule);

  vcl::TForm& m_dialog;
  TLayout m_layout;
  std::array<vcl::TNxDatePicker*, 4> m_pickers{};
  std::array<double, 4> m_acceptedDates{};  // whole days, 0 for none
  int m_acceptedStatus = -1;
  int m_acceptedPercent = -1;
};

// Points the dialog's members of the page's control names at the page's controls, so that
// the dialog's own code and its tests reach them as before.
template <class Dialog>
void ShareScheduleControls(Dialog& dialog, const TSchedulePage& page) {
  dialog.dtpStartDate = page.dtpStartDate;
  dialog.dtpDueDate = page.dtpDueDate;
  dialog.dtpActualStartDate = page.dtpActualStartDate;
  dialog.dtpCompletionDate = page.dtpCompletionDate;
  dialog.cbStatus = page.cbStatus;
  dialog.cbPercentComplete = page.cbPercentComplete;
}
