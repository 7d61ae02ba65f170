/*
 * Puts a PRINTJOBINFO on screen as a modal form and takes the user's choices back out of it.
 * RunPrintDialog drives the order: construct, LoadSettings, ShowModal, then SaveSettings if the
 * user pressed OK. The handlers of the range buttons are attached when the form shows, so loading
 * the settings does not trigger them; from then on they keep the comment page entry in step with
 * the range. Printer, copies and collation go another way: OnOkClick puts them into the shared
 * printer object and its device mode, not into the job info.
 */
#include "lv/services/PrintDialog.h"

#include <cmath>
#include <memory>
#include <optional>

#include "lv/LvStrings.h"
#include "lv/services/PrintUIHandler.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/DialogBuild.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/Spin.h"

using namespace vcl;
using lvdialog::Place;
using lvdialog::PlaceCaptioned;

namespace {

constexpr char16_t kCommentPageEntry[] = u"Include comment page";

// Three sheets fanned out, numbered in the order a stack of copies comes out.
void DrawCopies(TImage& image, bool collated) {
  TBitmap& bitmap = image.Picture().Bitmap();
  bitmap.SetSize(image.Width(), image.Height());
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clBtnFace);
  canvas.FillRect(TRect(0, 0, image.Width(), image.Height()));
  static constexpr char16_t kCollated[] = u"123123", kUncollated[] = u"112233";
  const char16_t* order = collated ? kCollated : kUncollated;
  // Each stack takes three digits of the order string: collated gives 1 2 3 twice, uncollated
  // gives 1 1 2 and then 2 3 3. The loop starts with the rearmost sheet, so that sheet 0 ends up
  // on top at the upper left.
  for (int stack = 0; stack < 2; ++stack)
    for (int sheet = 2; sheet >= 0; --sheet) {
      // The rearmost sheet of the second stack starts at x = 4 + 44 + 12 = 60 and y = 16 and ends
      // at 82 by 44, just inside the 96 by 46 image.
      const int x = 4 + stack * 44 + sheet * 6, y = 4 + sheet * 6;
      canvas.Brush().SetColor(clWhite);
      canvas.Rectangle(x, y, x + 22, y + 28);
      canvas.TextOut(x + 7, y + 8, std::u16string(1, order[stack * 3 + sheet]));
    }
}

// Compares the whole status value, not single bits: printing combined with another flag reads as
// "Busy".
std::u16string StatusText(DWORD status) {
  if (status == PRINTER_STATUS_READY) return u"Ready";
  return status == PRINTER_STATUS_PRINTING ? u"Printing" : u"Busy";
}

}  // namespace

TCustomPrintDialog::TCustomPrintDialog(TComponent* owner) : TTntForm(owner) {
  SetName(u"CustomPrintDialog");
  SetCaption(u"Print");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(428);
  SetClientHeight(360);
  SetHelpContext(kHelpContext);
  BuildPrinterGroup();
  BuildRangeGroup();
  BuildCopiesGroup();
  BuildButtons();
  TPrinter& printer = Printer();
  // The list keeps the printer object's order, because the handlers use the row of the combo box
  // directly as the printer index.
  for (const std::u16string& name : printer.Printers()) cbPrinters->Items().Add(name);
  cbPrinters->SetItemIndex(printer.PrinterIndex());
  // Called by hand to fill the state labels and the collate box for the printer selected at the
  // start.
  OnPrinterChange(cbPrinters);
  m_helpAvailable = IsDialogHelpAvailable(ENoConfiguration::kHelpAvailable);
  btnHelp->SetEnabled(m_helpAvailable);
  btnHelp->SetVisible(m_helpAvailable);
  OnShow = [this](TObject* s) { OnFormShow(s); };
}

void TCustomPrintDialog::BuildPrinterGroup() {
  gbPrinter = PlaceCaptioned<TGroupBox>(this, this, u"gbPrinter", u"Printer ", {8, 4, 412, 124});
  PlaceCaptioned<TLabel>(this, gbPrinter, u"lblName", u"&Name:", {10, 22, 60, 13});
  cbPrinters = Place<TComboBox>(this, gbPrinter, u"cbPrinters", {76, 18, 224, 21});
  cbPrinters->SetStyle(TComboBoxStyle::csDropDownList);
  cbPrinters->OnChange = [this](TObject* s) { OnPrinterChange(s); };
  btnProperties = PlaceCaptioned<TButton>(this, gbPrinter, u"btnProperties", u"&Properties...", {310, 17, 92, 23});
  btnProperties->OnClick = [this](TObject* s) { OnPropertiesClick(s); };
  TLabel** values[] = {&lblStatusValue, &lblTypeValue, &lblWhereValue, &lblCommentValue};
  const char16_t* captions[] = {u"Status:", u"Type:", u"Where:", u"Comment:"};
  const char16_t* placeholders[] = {u"<status>", u"<type>", u"<where>", u"<comment>"};
  const char16_t* names[] = {u"lblStatusValue", u"lblTypeValue", u"lblWhereValue", u"lblCommentValue"};
  for (int i = 0; i < 4; ++i) {
    const int top = 48 + i * 18;
    // Skips the "lbl" of the value label's name, so "lblStatusValue" gives its caption label the
    // name "lblCaptionStatusValue".
    PlaceCaptioned<TLabel>(this, gbPrinter, (std::u16string(u"lblCaption") + (names[i] + 3)).c_str(), captions[i],
                           {10, top, 60, 13});
    *values[i] = PlaceCaptioned<TLabel>(this, gbPrinter, names[i], placeholders[i], {76, top, 320, 13});
  }
}

void TCustomPrintDialog::BuildRangeGroup() {
  gbRange = PlaceCaptioned<TGroupBox>(this, this, u"gbRange", u"Print range ", {8, 134, 200, 126});
  rbRangeAll = PlaceCaptioned<TRadioButton>(this, gbRange, u"rbRangeAll", u"&All", {12, 20, 170, 17});
  rbRangeSelection = PlaceCaptioned<TRadioButton>(this, gbRange, u"rbRangeSelection", u"&Selection", {12, 42, 170, 17});
  rbRangePages = PlaceCaptioned<TRadioButton>(this, gbRange, u"rbRangePages", u"Pa&ge(s)", {12, 64, 170, 17});
  PlaceCaptioned<TLabel>(this, gbRange, u"lblFrom", u"&From:", {28, 92, 34, 13});
  seFromPage = Place<TSpinEdit>(this, gbRange, u"seFromPage", {62, 88, 50, 21});
  PlaceCaptioned<TLabel>(this, gbRange, u"lblTo", u"&To:", {118, 92, 22, 13});
  seToPage = Place<TSpinEdit>(this, gbRange, u"seToPage", {140, 88, 50, 21});
  for (TSpinEdit* edit : {seFromPage, seToPage}) {
    edit->SetMin(1);
    edit->SetIncrement(1);
  }
}

void TCustomPrintDialog::BuildCopiesGroup() {
  gbCopies = PlaceCaptioned<TGroupBox>(this, this, u"gbCopies", u"Copies ", {216, 134, 204, 126});
  PlaceCaptioned<TLabel>(this, gbCopies, u"lblCopies", u"Number of &copies:", {10, 24, 104, 13});
  seNumberCopies = Place<TSpinEdit>(this, gbCopies, u"seNumberCopies", {120, 20, 64, 21});
  seNumberCopies->SetMin(1);
  // The limit is the largest value of a 16-bit short, to which OnOkClick casts the number.
  seNumberCopies->SetMax(kMaxCopies);
  seNumberCopies->SetIncrement(1);
  seNumberCopies->SetValue(1);
  // Both pictures lie at the same place; OnCollateClick shows one and hides the other.
  imgCollated = Place<TImage>(this, gbCopies, u"imgCollated", {10, 52, 96, 46});
  imgNotCollated = Place<TImage>(this, gbCopies, u"imgNotCollated", {10, 52, 96, 46});
  DrawCopies(*imgCollated, true);
  DrawCopies(*imgNotCollated, false);
  xbCollate = PlaceCaptioned<TCheckBox>(this, gbCopies, u"xbCollate", u"Co&llate", {116, 70, 80, 17});
  xbCollate->OnClick = [this](TObject* s) { OnCollateClick(s); };
  gbPrintWhat = PlaceCaptioned<TGroupBox>(this, this, u"gbPrintWhat", u"Print what ", {8, 266, 412, 50});
  lbPrintWhat = Place<TCheckListBox>(this, gbPrintWhat, u"lbPrintWhat", {10, 18, 392, 24});
}

void TCustomPrintDialog::BuildButtons() {
  const int top = ClientHeight() - 34;
  btnOk = lvdialog::PlaceButton(*this, u"btnOk", u"OK", mrNone, {180, top, 75, 25});
  btnOk->SetDefault(true);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnCancel = lvdialog::PlaceButton(*this, u"btnCancel", u"Cancel", mrCancel, {262, top, 75, 25});
  btnCancel->SetCancel(true);
  btnHelp = lvdialog::PlaceButton(*this, u"btnHelp", u"Help", mrNone, {344, top, 75, 25});
  btnHelp->OnClick = [this](TObject* s) { OnHelpClick(s); };
  // LoadSettings shortens the form to 316 when no comment page is offered. The buttons start at
  // 360 - 34 = 326, so without the bottom anchor they would be left below the edge.
  for (TButton* button : {btnOk, btnCancel, btnHelp}) button->SetAnchors(akRight | akBottom);
}

// Meant for one call per dialog, before it shows: a second call with the comment page offered
// would add the entry to the list again.
void TCustomPrintDialog::LoadSettings(const PRINTJOBINFO& settings) {
  // The dialog opens on Selection or on All; a job that comes in with a page range also opens on
  // All.
  rbRangeSelection->SetEnabled((settings.dwFlags & pjfSelection) != 0);
  (settings.nRange == ::prSelection ? rbRangeSelection : rbRangeAll)->SetChecked(true);
  rbRangeSelection->SetCaption(settings.szSelectionCaption);
  rbRangePages->SetCaption(settings.szPagesCaption);
  m_commentOffered = (settings.dwFlags & pjfCommentPage) != 0;
  if (m_commentOffered) {
    m_commentIndex = lbPrintWhat->Items().Add(kCommentPageEntry);
    lbPrintWhat->SetChecked(m_commentIndex, settings.bCommentPage == 1);
  } else {
    gbPrintWhat->SetVisible(false);
    SetHeight(kHeightWithoutComments);
  }
  seNumberCopies->SetValue(1);
  xbCollate->SetChecked(true);
  // Called directly so that the picture matches the box even if setting the check raises no click.
  OnCollateClick(xbCollate);
  // The job's last page bounds both edits, and each limit is set before its value so that the
  // value meets the new limit.
  seFromPage->SetMax(settings.nToPage);
  seFromPage->SetValue(settings.nFromPage);
  seToPage->SetMax(settings.nToPage);
  seToPage->SetValue(settings.nToPage);
}

// Page numbers are written for a page range alone; with All or Selection the job keeps the ones it
// came with.
void TCustomPrintDialog::SaveSettings(PRINTJOBINFO& settings) const {
  if (rbRangeSelection->Checked()) {
    settings.nRange = ::prSelection;
  } else if (rbRangePages->Checked()) {
    settings.nRange = ::prPages;
    settings.nFromPage = static_cast<std::int32_t>(std::trunc(seFromPage->Value()));
    settings.nToPage = static_cast<std::int32_t>(std::trunc(seToPage->Value()));
  } else {
    settings.nRange = ::prAll;
  }
  // A job that offered no comment page keeps its field untouched. The list is disabled while a
  // page range is chosen, which counts as no comment page.
  if (settings.dwFlags & pjfCommentPage)
    settings.bCommentPage = m_commentIndex >= 0 && lbPrintWhat->Enabled() && lbPrintWhat->Checked(m_commentIndex);
}

void TCustomPrintDialog::OnFormShow(TObject*) {
  // Attached this late so that the values from LoadSettings cannot switch the range to pages or
  // touch the comment page entry.
  for (TSpinEdit* edit : {seFromPage, seToPage}) edit->OnChange = [this](TObject* s) { OnPagesChange(s); };
  rbRangeAll->OnClick = [this](TObject* s) { OnRangeAllClick(s); };
  rbRangeSelection->OnClick = [this](TObject* s) { OnRangeSelectionClick(s); };
  rbRangePages->OnClick = [this](TObject* s) { OnRangePagesClick(s); };
}

void TCustomPrintDialog::OnPagesChange(TObject*) {
  // Editing a page number implies a page range; the test for visibility ignores changes made while
  // the form is hidden.
  if (Visible()) rbRangePages->SetChecked(true);
}

// Undoes what choosing a page range did to the comment page. The entry is checked again only if
// the range had unchecked it: checked, then Pages, then All ends checked, while an entry the user
// had left unchecked stays so.
void TCustomPrintDialog::RestoreCommentPage() {
  if (!m_commentOffered) return;
  lbPrintWhat->SetEnabled(true);
  if (m_commentTakenByRange) lbPrintWhat->SetChecked(m_commentIndex, true);
  m_commentTakenByRange = false;
}

void TCustomPrintDialog::OnRangeAllClick(TObject*) { RestoreCommentPage(); }
void TCustomPrintDialog::OnRangeSelectionClick(TObject*) { RestoreCommentPage(); }

void TCustomPrintDialog::OnRangePagesClick(TObject*) {
  if (!m_commentOffered) return;
  lbPrintWhat->SetEnabled(false);
  // Sets the mark only when there is a check to take away. A second click on Pages finds the entry
  // unchecked and leaves the mark as it was, so the first click is still remembered.
  if (lbPrintWhat->Checked(m_commentIndex)) {
    lbPrintWhat->SetChecked(m_commentIndex, false);
    m_commentTakenByRange = true;
  }
}

void TCustomPrintDialog::OnCollateClick(TObject*) {
  imgCollated->SetVisible(xbCollate->Checked());
  imgNotCollated->SetVisible(!xbCollate->Checked());
}

// Reads the chosen printer's state without making it the current one.
void TCustomPrintDialog::OnPrinterChange(TObject*) {
  TPrinter& printer = Printer();
  const int chosen = cbPrinters->ItemIndex();
  // The index is -1 when nothing is selected, and the printer must not be switched while a job is
  // printing.
  if (chosen < 0 || chosen >= static_cast<int>(printer.Printers().size()) || printer.Printing()) return;
  const int previous = printer.PrinterIndex();
  printer.SetPrinterIndex(chosen);
  if (const std::optional<TPrinterInfo> info = printer.Information()) {
    lblStatusValue->SetCaption(StatusText(info->status));
    lblTypeValue->SetCaption(info->driverName);
    lblWhereValue->SetCaption(info->location);
    lblCommentValue->SetCaption(info->comment);
  }
  xbCollate->SetEnabled(printer.CanCollate());
  // Has to follow the last query, since Information and CanCollate are asked of the printer set as
  // current above.
  printer.SetPrinterIndex(previous);
}

void TCustomPrintDialog::OnPropertiesClick(TObject*) {
  TPrinter& printer = Printer();
  if (cbPrinters->ItemIndex() < 0 || printer.Printing()) return;
  // The chosen printer is made current first because ShowPageProperties is given the printer
  // object, not a row of the list.
  printer.SetPrinterIndex(cbPrinters->ItemIndex());
  ShowPageProperties(printer, this);
}

void TCustomPrintDialog::OnOkClick(TObject*) {
  // Equal numbers pass: 3 to 3 is a range of one page. The button itself carries mrNone, so
  // returning here leaves the dialog open.
  if (rbRangePages->Checked() && seToPage->Value() < seFromPage->Value()) {
    ShowBalloonHintForControl(LoadLvString(IDS_PRINT_RANGE_REVERSED), bkWarning, seFromPage);
    seFromPage->SetFocus();
    return;
  }
  TPrinter& printer = Printer();
  if (cbPrinters->ItemIndex() >= 0 && !printer.Printing()) {
    // The printer is switched before its device mode is fetched, so that copies and collation land
    // in the mode of the chosen printer.
    printer.SetPrinterIndex(cbPrinters->ItemIndex());
    TDeviceMode& mode = printer.DeviceMode();
    mode.copies = static_cast<short>(seNumberCopies->Value());
    mode.collate = xbCollate->Checked() ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    // A driver reads a device mode member only when its bit is set in the fields mask; without
    // these bits both values would be ignored.
    mode.fields |= DM_COPIES | DM_COLLATE;
  }
  SetModalResult(mrOk);
}

void TCustomPrintDialog::OnHelpClick(TObject*) { Application->HelpContext(HelpContext()); }

// The two results are opposites: with help available callHelp is true and the function returns
// false, otherwise the reverse.
bool TCustomPrintDialog::CancelHelp(WORD, std::intptr_t, bool& callHelp) {
  callHelp = m_helpAvailable;
  return !m_helpAvailable;
}

// On cancel the settings stay exactly as the caller passed them. The dialog is deleted on either
// way out.
bool RunPrintDialog(PRINTJOBINFO& settings) {
  std::unique_ptr<TCustomPrintDialog> dialog(New<TCustomPrintDialog>(Application));
  dialog->LoadSettings(settings);
  if (dialog->ShowModal() != mrOk) return false;
  dialog->SaveSettings(settings);
  return true;
}
