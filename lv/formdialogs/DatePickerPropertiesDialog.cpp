/*
 * Edits a date control through a general and a formatting page and turns the result into markup
 * with a form proxy. LoadFromElement fills the controls from an existing element; without one they
 * keep their starting values. OK runs the checks in order and replaces the element only when all
 * pass. GetHtml reads the controls as they stand, so the checks have to come first.
 */
#include "lv/formdialogs/DatePickerPropertiesDialog.h"

#include <iterator>

#include "core/forms/FormDatePickerProxy.h"
#include "core/forms/FormDoc.h"
#include "groundwork/DateUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/ControlElement.h"
#include "lv/formdialogs/DialogFoot.h"
#include "lv/formdialogs/FormDialogFrame.h"
#include "lv/htmlview/DataSourceChecks.h"
#include "webtext/dom/HtmlAttributes.h"

using namespace vcl;

namespace {

constexpr int kClientWidth = 420, kClientHeight = 300, kPageHeight = kClientHeight - 48, kFieldLeft = 110;
constexpr int kInformationIcon = 104;
constexpr LCID kEnglishUs = 1033;

// The formats offered, with the locale each is written in; the first two are the user's.
constexpr struct {
  // The order of the entries is the order of the list lines: a line's index is used to find its
  // format here. The locale serves only to show the sample; DateFormat returns the format alone.
  const char16_t* format;
  LCID lcid;
} kDateFormats[] = {
    {u"ddddd", LOCALE_USER_DEFAULT}, {u"dddddd", LOCALE_USER_DEFAULT}, {u"M'/'d'/'yy", kEnglishUs},
    {u"M'/'d'/'yyyy", kEnglishUs},   {u"MMMM dd','yyyy", kEnglishUs},  {u"ddd','MMMM dd','yyyy", kEnglishUs},
    {u"d'-'MMM'-'yyyy", kEnglishUs},
};

std::u16string TodayAsShortDate() {
  std::u16string text;
  groundwork::ConvertDateToStr(groundwork::GetCurrentDate(), u"ddddd", text, LOCALE_USER_DEFAULT);
  return text;
}

}  // namespace

// An index outside the list falls back to the first format, including the -1 of a list without a
// selection. Index 3 gives M'/'d'/'yyyy.
const char16_t* TDatePickerPropertiesDialog::DateFormat(int index) {
  return index >= 0 && index < static_cast<int>(std::size(kDateFormats)) ? kDateFormats[index].format : u"ddddd";
}

TDatePickerPropertiesDialog::TDatePickerPropertiesDialog(TComponent* AOwner) : CControlPropertiesDialog(AOwner) {
  SetName(u"DatePickerPropertiesDialog");
  SetCaption(u"Date Picker Properties");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  pcPages = MakeControl<TPageControl>(this, this, u"pcPages", 4, 4, kClientWidth - 8, kPageHeight);
  BuildGeneral();
  BuildFormatting();
  BuildButtons();
  // The starting style of a control without an element; LoadFromElement hands the same FStyle to
  // ReadControlElement.
  SetNoBorders(FStyle);
  pcPages->SetActivePage(tsGeneral);
  SetHelpContext(kGeneralHelpContext);
  // Each page has its own help topic, so the dialog's context has to follow the page: 2112 for
  // General, 2111 for Formatting.
  pcPages->OnChange = [this](TObject*) { TakeActivePageHelpContext(*this, *pcPages); };
  OnShow = [this](TObject* s) { OnShowDlg(s); };
}

// No event may reach a dying dialog.
TDatePickerPropertiesDialog::~TDatePickerPropertiesDialog() {
  pcPages->OnChange = nullptr;
  // Leaving the picker runs the date check, which can report a problem on the dialog.
  dpDefaultValue->OnExit = nullptr;
  sharing->cbDataSharing->OnChange = nullptr;
  sharing->btnDataSource->OnClick = nullptr;
}

void TDatePickerPropertiesDialog::BuildGeneral() {
  tsGeneral = MakeDialogPage(this, pcPages, u"tsGeneral", u"General", kGeneralHelpContext);
  ebName = MakeControl<TEdit>(this, tsGeneral, u"ebName", kFieldLeft, 8, 200, 21);
  ebName->SetMaxLength(30);
  MakeLabel(this, tsGeneral, u"lblName", u"&Name:", 8, 12)->SetFocusControl(ebName);
  sharing = std::make_unique<TDataSharingPanel>(this, tsGeneral, 40, kClientWidth - 16, nullptr, nullptr);
  // The picker sits on the panel for unshared data because a default date and a data source
  // exclude each other; GetHtml writes one or the other.
  dpDefaultValue = MakeControl<TDateTimePicker>(this, sharing->pnlNoSharing, u"dpDefaultValue", kFieldLeft, 4, 140, 21);
  dpDefaultValue->SetAllowEmpty(true);
  dpDefaultValue->SetNoneButtonVisible(true);
  dpDefaultValue->SetTodayButtonVisible(true);
  // Empty text means no default date, so a new control starts without one.
  dpDefaultValue->SetText(u"");
  dpDefaultValue->OnExit = [this](TObject* s) { OnDefaultValueExit(s); };
  MakeLabel(this, sharing->pnlNoSharing, u"lblDefaultValue", u"Default &value:", 8, 8)->SetFocusControl(dpDefaultValue);
}

void TDatePickerPropertiesDialog::BuildFormatting() {
  tsFormatting = MakeDialogPage(this, pcPages, u"tsFormatting", u"Formatting", kFormattingHelpContext);
  MakeLabel(this, tsFormatting, u"lblDateFormat", u"&Select date format:", 8, 8);
  lbDateFormat = MakeControl<TListBox>(this, tsFormatting, u"lbDateFormat", 8, 26, kClientWidth - 32, 130);
  // Taken once, so that all lines show the same day even if midnight passes meanwhile.
  const double today = groundwork::GetCurrentDate();
  for (size_t i = 0; i < std::size(kDateFormats); ++i) {
    std::u16string shown;
    groundwork::ConvertDateToStr(today, kDateFormats[i].format, shown, kDateFormats[i].lcid);
    // The star marks the formats that follow the user's locale. The test relies on these two
    // standing first in kDateFormats.
    lbDateFormat->Items().Add((i < 2 ? u"* " : u"") + shown);
  }
  pnlFormatHint = MakeHintPanel(this, tsFormatting, u"pnlFormatHint", kInformationIcon,
                                LoadLvString(IDS_DATE_FORMAT_HINT), 8, 164, kClientWidth - 32, 44);
}

void TDatePickerPropertiesDialog::BuildButtons() {
  const CDialogFoot foot = MakeDialogFoot(*this, EHelpButton::kWith, kClientHeight - kPageHeight - 4);
  pnlButtons = foot.panel;
  btnHelp = foot.help;
  btnOk = foot.ok;
  btnCancel = foot.cancel;
  btnOk->OnClick = [this](TObject* s) { OnClickOK(s); };
}

// A stored source that the project cannot serve (unknown, or unfit for a date) is dropped.
void TDatePickerPropertiesDialog::LoadFromElement() {
  if (!FElement) return;
  const CControlElementBasics basics = ReadControlElement(FElement.get(), FStyle, EStyleParts::kFontBackgroundBorder);
  FControlId = basics.id;
  FStoredName = basics.name;
  ebName->SetText(FStoredName);
  std::u16string stored, shown;
  GetHTMLNodeAttribute(FElement.get(), u"clv:default-value", stored);
  // The stored date is shown in the user's short format. One that cannot be converted leaves the
  // picker as it was.
  if (!stored.empty() && groundwork::ConvertDateFormat(stored.c_str(), shown, u"ddddd", LOCALE_USER_DEFAULT))
    dpDefaultValue->SetText(shown);
  std::u16string format;
  GetHTMLNodeAttribute(FElement.get(), u"clv:date-format", format);
  // Only an exact match selects a line. Any other stored format leaves the list unselected, and
  // OnShowDlg then picks the first line, which OK writes.
  for (size_t i = 0; i < std::size(kDateFormats); ++i)
    if (format == kDateFormats[i].format) lbDateFormat->SetItemIndex(static_cast<int>(i));
  CDataStore* store = FForm ? FForm->GetDataStore() : nullptr;
  // Stays empty unless the check finds the source good, so an unusable path never reaches the
  // sharing panel.
  std::u16string path;
  if (CheckControlDataSource(FElement.get(), store) == kDataSourceGood)
    GetHTMLNodeAttribute(FElement.get(), u"clv:datasrc", path);
  sharing->SetPath(path);
  std::u16string readOnly;
  GetHTMLNodeAttribute(FElement.get(), u"clv:read-only", readOnly);
  sharing->xbReadOnly->SetChecked(readOnly == u"true");
  // An empty size does not overwrite the field.
  if (!basics.width.empty()) FWidth = basics.width;
  if (!basics.height.empty()) FHeight = basics.height;
}

void TDatePickerPropertiesDialog::OnShowDlg(TObject*) {
  pcPages->SetActivePage(tsGeneral);
  TakeActivePageHelpContext(*this, *pcPages);
  ebName->SetFocus();
  // Only a list without a selection gets the first line; a format found while loading keeps its
  // own.
  if (lbDateFormat->ItemIndex() < 0) lbDateFormat->SetItemIndex(0);
  sharing->Update();
}

bool TDatePickerPropertiesDialog::CheckDefaultDate() {
  const std::u16string text = dpDefaultValue->Text();
  // An empty field is valid and means no default date.
  if (text.empty() || groundwork::IsDateFormat(text.c_str(), LOCALE_USER_DEFAULT)) return true;
  std::u16string message = LoadLvString(IDS_DATE_INVALID_DEFAULT);
  // The message shows today's date as an example of the format expected.
  groundwork::StringReplace(message, u"%s", TodayAsShortDate().c_str());
  ShowDialogProblem(pcPages, tsGeneral, dpDefaultValue, message);
  return false;
}

void TDatePickerPropertiesDialog::OnDefaultValueExit(TObject*) {
  const std::u16string text = dpDefaultValue->Text();
  // The check comes first so that a bad date is reported on leaving the field. Its text is then
  // left alone for the user to correct.
  if (!CheckDefaultDate() || text.empty()) return;
  std::u16string shown;
  if (groundwork::ConvertDateFormat(text.c_str(), shown, u"ddddd", LOCALE_USER_DEFAULT) && !shown.empty() &&
      shown != text)
    dpDefaultValue->SetText(shown);
}

void TDatePickerPropertiesDialog::OnClickOK(TObject*) {
  std::u16string message;
  bool passes = CheckEditedControlName(ebName->Text(), FStoredName, FForm, EUnchangedName::kPasses, message);
  if (!passes) ShowDialogProblem(pcPages, tsGeneral, ebName, message);
  // A failed name check skips the date check, and a failed date check skips the source test, so
  // one problem is shown at a time.
  passes = passes && CheckDefaultDate();
  if (passes && sharing->cbDataSharing->ItemIndex() == TDataSharingPanel::kApplySharing && sharing->Path().empty()) {
    ShowDialogProblem(pcPages, tsGeneral, sharing->cbDataSharing, LoadLvString(IDS_DATE_NEEDS_SOURCE));
    passes = false;
  }
  if (!passes) {
    // Clears the result the click has set, which keeps the dialog open.
    SetModalResult(mrNone);
    return;
  }
  // Without an element there is nothing to replace, and the markup can be had from GetHtml.
  if (FElement) ReplaceElementMarkup(FElement.get(), GetHtml());
}

std::u16string TDatePickerPropertiesDialog::GetHtml() {
  CFormDatePickerProxy proxy;
  proxy.SetName(ebName->Text().c_str());
  proxy.SetID(FControlId.c_str());
  // A date still standing in the picker is ignored while sharing is on, and the read-only box
  // counts only then.
  if (sharing->cbDataSharing->ItemIndex() == TDataSharingPanel::kApplySharing) {
    proxy.SetDataSrc(sharing->Path().c_str());
    proxy.SetReadOnly(sharing->xbReadOnly->Checked());
  } else if (!dpDefaultValue->Text().empty()) {
    // Passed as a date value, not as text, because the text is in the user's own format.
    proxy.SetDefaultValue(dpDefaultValue->Date());
  }
  proxy.SetFormatting(DateFormat(lbDateFormat->ItemIndex()));
  CFormCtrlStyleProxy* style = proxy.GetStyleProxy();
  style->SetStyle(FStyle);
  style->SetWidth(FWidth.c_str());
  style->SetHeight(FHeight.c_str());
  const std::u16string html = proxy.CreateHTML();
  // Read back after CreateHTML, so that a further call of GetHtml uses the id the proxy ended up
  // with.
  FControlId = proxy.GetID();
  return html;
}

bool TDatePickerPropertiesDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}
