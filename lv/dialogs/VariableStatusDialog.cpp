#include "lv/dialogs/VariableStatusDialog.h"

#include "groundwork/DateUtil.h"
#include "groundwork/Format.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/vcl/Dialogs.h"

using namespace vcl;

namespace {

constexpr int kFieldLeft = 94;

std::u16string ShortDate(double date) {
  std::u16string text;
  groundwork::ConvertDateToStr(date, u"ddddd", text, LOCALE_USER_DEFAULT);
  return text;
}

}  // namespace

TVariableStatusDialog::TVariableStatusDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"VariableStatusDialog");
  SetCaption(u"Edit Status");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(299);
  SetClientHeight(312);
  BuildFields();
  BuildButtons();
  SetHelpContext(kHelpContext);
  ApplyHelpButtonRule(*btnHelp);
  SetActiveControl(cbStatus);
}

void TVariableStatusDialog::BuildFields() {
  cbStatus = MakeControl<TComboBox>(this, this, u"cbStatus", kFieldLeft, 12, 129, 21);
  cbStatus->SetStyle(csDropDownList);
  for (const char16_t* status : {u"Critical", u"Potential", u"Eliminated"}) cbStatus->Items().Add(status);
  cbStatus->SetItemIndex(vsPotential);
  lblStatus = MakeLabel(this, this, u"lblStatus", u"&Status:", 12, 16);
  bvlSep = MakeControl<TBevel>(this, this, u"bvlSep", 12, 44, 275, 2);
  bvlSep->SetShape(bsTopLine);
  lblInstructions =
      MakeLabel(this, this, u"lblInstructions",
                u"You can use the following fields to describe why the status of a variable is changing.", 12, 54);
  lblInstructions->SetAutoSize(false);
  lblInstructions->SetWordWrap(true);
  lblInstructions->SetBounds(12, 54, 275, 30);
  dtpDate = MakeControl<TDateTimePicker>(this, this, u"dtpDate", kFieldLeft, 92, 129, 21);
  dtpDate->SetAllowEmpty(true);
  dtpDate->SetNoneButtonVisible(true);
  dtpDate->SetEmptyText(u"None");
  dtpDate->SetNoneCaption(u"None");
  dtpDate->SetTodayCaption(u"Today");
  dtpDate->OnExit = [this](TObject* s) { OnDateExit(s); };
  dtpDate->OnKeyDown = [this](TObject* s, WORD& key, TShiftState shift) { OnDatePressEnter(s, key, shift); };
  lblDate = MakeLabel(this, this, u"lblDate", u"&Date:", 12, 96);
  ebAnalysisTool = MakeControl<TEdit>(this, this, u"ebAnalysisTool", kFieldLeft, 122, 193, 21);
  lblAnalysisTool = MakeLabel(this, this, u"lblAnalysisTool", u"&Analysis/Tool:", 12, 126);
  ebResult = MakeControl<TEdit>(this, this, u"ebResult", kFieldLeft, 152, 193, 21);
  lblResult = MakeLabel(this, this, u"lblResult", u"&Results:", 12, 156);
  mleComments = MakeControl<TMemo>(this, this, u"mleComments", kFieldLeft, 182, 193, 89);
  mleComments->SetScrollBars(ssVertical);
  mleComments->OnKeyDown = [this](TObject* s, WORD& key, TShiftState shift) { OnMemoKeyDown(s, key, shift); };
  lblComments = MakeLabel(this, this, u"lblComments", u"&Comments:", 12, 186);
  const std::pair<TLabel*, TWinControl*> focus[] = {{lblStatus, cbStatus},
                                                    {lblDate, dtpDate},
                                                    {lblAnalysisTool, ebAnalysisTool},
                                                    {lblResult, ebResult},
                                                    {lblComments, mleComments}};
  for (const auto& [label, control] : focus) label->SetFocusControl(control);
}

void TVariableStatusDialog::BuildButtons() {
  btnHelp = MakeButton(this, this, u"btnHelp", u"Help", 12, 280, mrNone);
  btnOK = MakeButton(this, this, u"btnOK", u"OK", 131, 280, mrOk, EButtonRole::Default);
  btnCancel = MakeButton(this, this, u"btnCancel", u"Cancel", 212, 280, mrCancel, EButtonRole::Cancel);
  btnHelp->OnClick = [this](TObject* s) { OnHelpClick(s); };
  int order = 0;
  for (TWinControl* control : std::initializer_list<TWinControl*>{cbStatus, dtpDate, ebAnalysisTool, ebResult,
                                                                  mleComments, btnOK, btnCancel, btnHelp})
    control->SetTabOrder(order++);
}

void TVariableStatusDialog::SetValues(int status, const std::u16string& analysisTool, double statusDate,
                                      const std::u16string& result, const std::u16string& comments) {
  cbStatus->OnChange = nullptr;
  cbStatus->SetItemIndex(status >= vsCritical && status <= vsEliminated ? status : -1);
  dtpDate->SetDate(statusDate);
  ebAnalysisTool->SetText(analysisTool);
  ebResult->SetText(result);
  mleComments->SetText(comments);
  cbStatus->OnChange = [this](TObject* s) { OnEditFieldChange(s); };
}

void TVariableStatusDialog::OnEditFieldChange(TObject*) {
  dtpDate->OnChange = nullptr;
  dtpDate->SetText(ShortDate(groundwork::GetCurrentDate()));
  dtpDate->OnChange = [this](TObject* s) { OnDateChange(s); };
}

void TVariableStatusDialog::OnDateChange(TObject*) { cbStatus->OnChange = nullptr; }

bool TVariableStatusDialog::CheckDateText(const std::u16string& typed) {
  const std::u16string text = groundwork::Trim(typed.c_str());
  if (text.empty()) return true;
  double date = 0;
  const bool isDate = groundwork::ConvertStrToDate(text.c_str(), &date, LOCALE_USER_DEFAULT);
  if (isDate || groundwork::ToLower(text.c_str()) == u"none") {
    if (isDate && date != 0) dtpDate->SetText(ShortDate(date));
    return true;
  }
  const std::u16string today = ShortDate(groundwork::GetCurrentDate());
  ShowMessageBox(groundwork::Format(LoadLvString(IDS_INVALID_DATE_FORMAT).c_str(), today), mtError, MsgDlgSet({mbOK}));
  SetActiveControl(dtpDate);
  return false;
}

void TVariableStatusDialog::OnDateExit(TObject*) { CheckDateText(dtpDate->Text()); }

void TVariableStatusDialog::OnDatePressEnter(TObject*, WORD& Key, TShiftState) {
  if (Key == VK_RETURN) CheckDateText(dtpDate->Text());
}

void TVariableStatusDialog::OnMemoKeyDown(TObject*, WORD& Key, TShiftState) {
  if (Key == VK_ESCAPE) SetModalResult(mrCancel);
}

void TVariableStatusDialog::OnHelpClick(TObject*) { Application->HelpContext(HelpContext()); }

bool TVariableStatusDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}
