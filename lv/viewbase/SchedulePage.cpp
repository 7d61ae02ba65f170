// The shared Schedule page: its controls, the date checks and the status rules.

#include "lv/viewbase/SchedulePage.h"

#include <cmath>

#include "core/project/StatusLogic.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/GridUtil.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/vcl/Forms.h"

using namespace vcl;

namespace {

// List items carry their value as an integer in the object slot; such a pointer is only compared
// or cast back, never dereferenced here.
TObject* IntObject(std::intptr_t value) { return reinterpret_cast<TObject*>(value); }

// The owner given to the constructor deletes the control, so callers keep the plain pointer
// without freeing it.
template <class T>
T* Place(TComponent& owner, TWinControl& parent, const char16_t* name, int left, int top, int width, int height) {
  auto* control = new T(&owner);
  control->SetName(name);
  control->SetParent(&parent);
  control->SetBounds(left, top, width, height);
  return control;
}

void PlaceLabel(TComponent& owner, TWinControl& parent, const char16_t* field, const char16_t* caption, int left,
                int top, TWinControl* focus) {
  auto* label = new TLabel(&owner);
  label->SetName((u"lbl" + std::u16string(field).substr(3)).c_str());
  label->SetParent(&parent);
  label->SetCaption(caption);
  label->SetLeft(left);
  label->SetTop(top);
  // The key marked with & in the caption moves the focus to this control.
  label->SetFocusControl(focus);
}

// The caller picks the answer for no selection, since 0 may be an item's real value.
std::intptr_t SelectedObject(const TComboBox* box, std::intptr_t none) {
  const int index = box->ItemIndex();
  return index >= 0 ? reinterpret_cast<std::intptr_t>(box->Items().Objects(index)) : none;
}

}  // namespace

TSchedulePage::TSchedulePage(TForm& dialog, TWinControl& page, const TLayout& layout)
    : m_dialog(dialog), m_layout(layout) {
  dtpStartDate = MakePicker(page, u"dtpStartDate", u"&Planned start date:", 12);
  dtpDueDate = MakePicker(page, u"dtpDueDate", u"&Due date:", 40);
  dtpActualStartDate = MakePicker(page, u"dtpActualStartDate", u"&Actual start date:", 80);
  dtpCompletionDate = MakePicker(page, u"dtpCompletionDate", u"C&ompletion date:", 108);
  // Must follow the order of EDateField: the field number indexes this array, the accepted dates
  // and the refusal texts.
  m_pickers = {dtpStartDate, dtpDueDate, dtpActualStartDate, dtpCompletionDate};
  cbStatus = MakeBox(page, u"cbStatus", u"S&tatus:", 148, layout.statusWidth);
  // The handlers capture this page, so it must not be moved or destroyed while its controls can
  // still fire.
  cbStatus->OnSelect = [this](TObject*) {
    CStatusChange rule;
    OnBoxChange(cbStatus, m_acceptedStatus, rule);
  };
  cbPercentComplete = MakeBox(page, u"cbPercentComplete", u"% &Complete:", 176, layout.percentWidth);
  cbPercentComplete->OnSelect = [this](TObject*) {
    CPercentCompleteChange rule;
    OnBoxChange(cbPercentComplete, m_acceptedPercent, rule);
  };
}

// A picker 160 by 21 that may hold no date, shown as "None", with the None and Today
// buttons; it starts without a date. Leaving it, Enter in it and its calendar closing
// all check what it holds.
TNxDatePicker* TSchedulePage::MakePicker(TWinControl& page, const char16_t* name, const char16_t* label, int top) {
  auto* picker = Place<TNxDatePicker>(m_dialog, page, name, m_layout.fieldLeft, top, 160, 21);
  picker->SetAllowEmpty(true);
  picker->SetEmptyText(u"None");
  picker->SetNoneCaption(u"None");
  picker->SetTodayCaption(u"Today");
  picker->SetNoneButtonVisible(true);
  picker->SetDate(0);
  // Shared by leaving and by both Enter handlers; each run reads the picker's text afresh.
  auto exit = [this](TObject* s) {
    if (auto* p = dynamic_cast<TNxDatePicker*>(s)) EnterDateText(p, p->Text());
  };
  picker->OnExit = exit;
  picker->OnKeyPress = [exit](TObject* s, char16_t& key) {
    if (key == u'\r') exit(s);
  };
  picker->OnKeyUp = [exit](TObject* s, WORD& key, TShiftState) {
    if (key == VK_RETURN) exit(s);
  };
  picker->OnCloseUp = [this](TObject* s) {
    // Posting lets the close-up finish before the dates are compared. If the message cannot be
    // posted, the check runs at once, so it is not lost.
    if (!PostMessage(m_dialog.Handle(), kDateClosedMessage, 0, reinterpret_cast<LPARAM>(s))) OnDateClosed(s);
  };
  PlaceLabel(m_dialog, page, name, label, m_layout.labelLeft, top + 4, picker);
  return picker;
}

TComboBox* TSchedulePage::MakeBox(TWinControl& page, const char16_t* name, const char16_t* label, int top, int width) {
  auto* box = Place<TComboBox>(m_dialog, page, name, m_layout.fieldLeft, top, width, 21);
  box->SetStyle(csDropDownList);
  PlaceLabel(m_dialog, page, name, label, m_layout.labelLeft, top + 4, box);
  return box;
}

// Compares addresses only, so a pointer that came in a message is matched to a picker before
// anything is read through it.
int TSchedulePage::FieldOf(const TObject* picker) const {
  for (int field = dfStart; field <= dfCompletion; ++field)
    if (m_pickers[field] == picker) return field;
  return -1;
}

// Drops any part of a day: 45000.75 gives 45000.
double TSchedulePage::WholeDay(int field) const { return std::floor(m_pickers[field]->Date()); }

// ---- Loading --------------------------------------------------------------------------

void TSchedulePage::LoadDates(const std::array<double, 4>& dates) {
  // Loading neither compares the dates nor runs a status rule; a pair out of order is shown as it
  // is until one of its dates is edited.
  for (int field = dfStart; field <= dfCompletion; ++field) {
    m_pickers[field]->SetDate(dates[field]);
    m_acceptedDates[field] = WholeDay(field);
  }
}

void TSchedulePage::SelectStatus(std::intptr_t status) {
  // A value without an item gives index -1, which is accepted as well: a later change that leaves
  // the box empty then goes back to no selection.
  cbStatus->SetItemIndex(cbStatus->Items().IndexOfObject(IntObject(status)));
  m_acceptedStatus = cbStatus->ItemIndex();
}

void TSchedulePage::SelectPercent(std::intptr_t percent) {
  cbPercentComplete->SetItemIndex(cbPercentComplete->Items().IndexOfObject(IntObject(percent)));
  m_acceptedPercent = cbPercentComplete->ItemIndex();
}

std::intptr_t TSchedulePage::SelectedStatus(std::intptr_t none) const { return SelectedObject(cbStatus, none); }

std::intptr_t TSchedulePage::SelectedPercent(std::intptr_t none) const {
  return SelectedObject(cbPercentComplete, none);
}

// ---- Dates ----------------------------------------------------------------------------

void TSchedulePage::EnterDateText(TNxDatePicker* picker, const std::u16string& text) {
  const int field = FieldOf(picker);
  if (field < 0) return;
  const std::u16string trimmed = groundwork::Trim(text.c_str());
  if (trimmed.empty() ||
      groundwork::StringsEqual(trimmed.c_str(), picker->EmptyText().c_str(), /*caseSensitive=*/false)) {
    // Clearing goes on to the order check, which does not refuse a date of 0, so no date becomes
    // the accepted one. For the completion date the status rule runs too.
    picker->SetDate(0);
  } else if (!picker->SetText(trimmed)) {
    // The date put back was accepted before, so the return skips the order check, and a refused
    // completion text runs no status rule.
    picker->SetDate(m_acceptedDates[field]);
    ShowMessageBox(LoadLvString(IDS_DATE_DOES_NOT_EXIST), mtError, MsgDlgSet({mbOK}));
    return;
  }
  CheckDateOrder(field);
}

void TSchedulePage::OnDateClosed(TObject* picker) {
  const int field = FieldOf(picker);
  double date = 0;
  // A text that does not parse changes nothing here: no message, no new accepted date, no status
  // rule.
  if (field >= 0 && TryParseDate(m_pickers[field]->Text().c_str(), date)) CheckDateOrder(field);
}

bool TSchedulePage::HandleMessage(TMessage& message) {
  if (message.Msg != kDateClosedMessage) return false;
  // The message carries the picker that the close-up handler posted; the return value stays true
  // even when that object is none of the page's pickers.
  OnDateClosed(reinterpret_cast<TObject*>(message.LParam));
  return true;
}

// Each start is paired with the following end: a start may not lie after its end.
void TSchedulePage::CheckDateOrder(int field) {
  // Indexed by the edited field, so the text speaks of the date the user just changed, not of its
  // partner.
  static constexpr unsigned kRefusals[] = {IDS_START_AFTER_DUE, IDS_DUE_BEFORE_START, IDS_ACTUAL_START_AFTER_COMPLETION,
                                           IDS_COMPLETION_BEFORE_ACTUAL_START};
  // Starts have even numbers and their end is the next one: dfActualStart (2) looks ahead to 3,
  // dfCompletion (3) looks back to 2.
  const bool isStart = field % 2 == 0;
  TNxDatePicker* picker = m_pickers[field];
  TNxDatePicker* start = isStart ? picker : m_pickers[field - 1];
  TNxDatePicker* end = isStart ? m_pickers[field + 1] : picker;
  // A missing date on either side passes, and so do equal values; only a start strictly later than
  // its end is refused.
  if (start->Date() != 0 && end->Date() != 0 && start->DateTime() > end->DateTime()) {
    // Only the edited picker goes back; its partner keeps its date. The return leaves the accepted
    // date unchanged.
    picker->SetDate(m_acceptedDates[field]);
    ShowBalloonHintForControl(LoadLvString(kRefusals[field]), bkError, picker);
    if (picker->CanFocus()) picker->SetFocus();
    return;
  }
  m_acceptedDates[field] = WholeDay(field);
  // The other three dates, the actual start among them, end here without a status rule.
  if (field != dfCompletion) return;
  CCompletionDateChange rule;
  RunStatusRule(rule);
}

// ---- Status and percent complete ------------------------------------------------------

void TSchedulePage::OnBoxChange(TComboBox* box, int& accepted, CStatusLogic& rule) {
  // The accepted index is a reference to the box's own member. The rule runs after either branch,
  // so it sees the restored selection and not an empty box.
  if (box->ItemIndex() < 0)
    box->SetItemIndex(accepted);
  else
    accepted = box->ItemIndex();
  RunStatusRule(rule);
}

void TSchedulePage::RunStatusRule(CStatusLogic& rule) {
  // The rule is handed the two actual dates and both boxes and may change them, so all four are
  // read back as accepted; the planned dates are not involved. An index of -1 is not taken over,
  // which keeps the last real selection for OnBoxChange to restore.
  UpdateStatusDateControls(dtpActualStartDate, dtpCompletionDate, cbStatus, cbPercentComplete, rule);
  m_acceptedDates[dfActualStart] = WholeDay(dfActualStart);
  m_acceptedDates[dfCompletion] = WholeDay(dfCompletion);
  if (cbStatus->ItemIndex() >= 0) m_acceptedStatus = cbStatus->ItemIndex();
  if (cbPercentComplete->ItemIndex() >= 0) m_acceptedPercent = cbPercentComplete->ItemIndex();
}
