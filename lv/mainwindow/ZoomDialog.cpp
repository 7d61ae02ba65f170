/*
 * Shows a modal dialog in which the user picks a zoom from preset percentages, two page-fitting
 * modes or a typed percentage. SetZoom loads the current state before use, and GetZoom reads the
 * result back. The handlers between them share two fields: m_selected holds the last choice made
 * by radio button, and m_usePercentage says whether the spin box's number counts instead. Radio
 * buttons and spin box update each other, so changes made by code go through SetSpinQuietly to
 * avoid being taken for typing.
 */
#include "lv/mainwindow/ZoomDialog.h"

#include <algorithm>
#include <array>
#include <memory>

#include "lv/LvStrings.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/DialogHelp.h"

using namespace vcl;

namespace {

constexpr int kRadioLeft = 16, kRadioTop = 28, kRadioStep = 20, kRadioWidth = 120, kRadioHeight = 17;

TButton* MakeButton(TZoomDialog& form, const char16_t* name, const char16_t* caption, TModalResult result, int left) {
  auto* button = new TButton(&form);
  button->SetName(name);
  button->SetParent(&form);
  button->SetCaption(caption);
  button->SetModalResult(result);
  button->SetBounds(left, 224, 75, 25);
  return button;
}

}  // namespace

// The client width is set before BuildControls, which sizes the bevel from it. The read-only edit
// gets the spin box's exact bounds because ShowSpin shows one or the other in the same place.
TZoomDialog::TZoomDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"ZoomDialog");
  SetCaption(u"Zoom");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(207);
  SetClientHeight(257);
  BuildControls();
  SetHelpContext(kHelpContext);
  m_usePercentage = false;
  ebZoomPercent->SetBounds(seZoomPercent->Left(), seZoomPercent->Top(), seZoomPercent->Width(),
                           seZoomPercent->Height());
  ebZoomPercent->SendToBack();
  m_helpAvailable = IsDialogHelpAvailable();
  btnHelp->SetEnabled(m_helpAvailable);
  btnHelp->SetVisible(m_helpAvailable);
  OnShow = [this](TObject* s) { OnFormShow(s); };
}

// The tag is the value the button stands for, which OnFixedPercentChange copies to m_selected. All
// the radio buttons have the form as parent, so checking one unchecks the others.
TRadioButton* TZoomDialog::AddRadio(const char16_t* name, const char16_t* caption, int tag, int top) {
  auto* radio = new TRadioButton(this);
  radio->SetName(name);
  radio->SetParent(this);
  radio->SetCaption(caption);
  radio->SetTag(tag);
  radio->SetBounds(kRadioLeft, top, kRadioWidth, kRadioHeight);
  radio->OnClick = [this](TObject* s) { OnFixedPercentChange(s); };
  return radio;
}

void TZoomDialog::BuildControls() {
  lblZoom = new TLabel(this);
  lblZoom->SetName(u"lblZoom");
  lblZoom->SetParent(this);
  lblZoom->SetCaption(u"Zoom to");
  lblZoom->SetLeft(8);
  lblZoom->SetTop(8);
  bvlZoom = new TBevel(this);
  bvlZoom->SetName(u"bvlZoom");
  bvlZoom->SetParent(this);
  bvlZoom->SetShape(bsTopLine);
  const int bevelLeft = lblZoom->Left() + lblZoom->Width() + 6;
  bvlZoom->SetBounds(bevelLeft, 14, ClientWidth() - 8 - bevelLeft, 2);
  int top = kRadioTop;
  rbZoom400 = AddRadio(u"rbZoom400", u"&400%", 400, top);
  rbZoom200 = AddRadio(u"rbZoom200", u"&200%", 200, top += kRadioStep);
  rbZoom150 = AddRadio(u"rbZoom150", u"&150%", 150, top += kRadioStep);
  rbZoom100 = AddRadio(u"rbZoom100", u"100% (&Actual size)", 100, top += kRadioStep);
  rbZoom75 = AddRadio(u"rbZoom75", u"&75%", 75, top += kRadioStep);
  rbZoom50 = AddRadio(u"rbZoom50", u"&50%", 50, top += kRadioStep);
  rbZoomPageWidth = AddRadio(u"rbZoomPageWidth", u"&Page width", kZoomPageWidth, top += kRadioStep);
  rbZoomWholePage = AddRadio(u"rbZoomWholePage", u"&Whole page", kZoomWholePage, top += kRadioStep);
  rbPercentage = AddRadio(u"rbPercentage", u"P&ercentage:", 0, top += kRadioStep);
  // Narrowed to end at 16 + 92 = 108, just before the spin box at 110; the common width of 120
  // would run under it.
  rbPercentage->SetWidth(92);
  seZoomPercent = new TSpinEdit(this);
  seZoomPercent->SetName(u"seZoomPercent");
  seZoomPercent->SetParent(this);
  seZoomPercent->SetBounds(110, top - 2, 60, 21);
  seZoomPercent->SetMin(kMinPercent);
  seZoomPercent->SetMax(kMaxPercent);
  seZoomPercent->SetIncrement(1);
  seZoomPercent->SetSuffix(u"%");
  seZoomPercent->SetValue(kMinPercent);
  seZoomPercent->SetVisible(false);
  seZoomPercent->OnEnter = [this](TObject* s) { OnPercentChange(s); };
  seZoomPercent->OnRangeError = [this](TObject* s) { OnZoomPercentOutOfRange(s); };
  ebZoomPercent = new TEdit(this);
  ebZoomPercent->SetName(u"ebZoomPercent");
  ebZoomPercent->SetParent(this);
  ebZoomPercent->SetReadOnly(true);
  btnOk = MakeButton(*this, u"btnOk", u"OK", mrOk, 8);
  btnOk->SetDefault(true);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnCancel = MakeButton(*this, u"btnCancel", u"Cancel", mrCancel, 88);
  btnCancel->SetCancel(true);
  btnHelp = new TBitBtn(this);
  btnHelp->SetName(u"btnHelp");
  btnHelp->SetParent(this);
  btnHelp->SetKind(TBitBtnKind::bkHelp);
  btnHelp->SetCaption(u"");
  btnHelp->SetBounds(172, 224, 25, 25);
  btnHelp->OnClick = [this](TObject* s) { OnHelpClick(s); };
}

// Checking a preset or page mode runs OnFixedPercentChange, which clears m_usePercentage again;
// checking rbPercentage leaves it set. With a setting of 100, rbZoom100 is checked and GetZoom
// returns m_selected; a setting in range but without a preset, such as 130, checks rbPercentage
// and GetZoom returns the spin box's value.
void TZoomDialog::SetZoom(int currentPercent, int zoomSetting) {
  m_selected = m_setting = zoomSetting;
  m_usePercentage = true;
  if (zoomSetting == kZoomPageWidth) {
    rbZoomPageWidth->SetChecked(true);
  } else if (zoomSetting == kZoomWholePage) {
    rbZoomWholePage->SetChecked(true);
  } else if (zoomSetting >= 1) {
    m_selected = std::clamp(zoomSetting, kMinPercent, kMaxPercent);
    const std::array<TRadioButton*, 6> presets = {rbZoom400, rbZoom200, rbZoom150, rbZoom100, rbZoom75, rbZoom50};
    const auto preset =
        std::find_if(presets.begin(), presets.end(), [this](const TRadioButton* r) { return r->Tag() == m_selected; });
    (preset != presets.end() ? *preset : rbPercentage)->SetChecked(true);
  }
  // Comes last because checking a preset has already written that preset's number into the box.
  SetSpinQuietly(currentPercent);
}

int TZoomDialog::GetZoom() const { return m_usePercentage ? static_cast<int>(seZoomPercent->Value()) : m_selected; }

// With OnChange left in place, OnPercentChange would check rbPercentage and undo the preset just
// chosen.
void TZoomDialog::SetSpinQuietly(int value) {
  const TNotifyEvent handler = std::move(seZoomPercent->OnChange);
  seZoomPercent->OnChange = nullptr;
  seZoomPercent->SetValue(value);
  seZoomPercent->OnChange = handler;
}

void TZoomDialog::ShowSpin(bool spin) {
  seZoomPercent->SetVisible(spin);
  ebZoomPercent->SetVisible(!spin);
}

void TZoomDialog::OnFixedPercentChange(TObject* Sender) {
  auto* radio = static_cast<TRadioButton*>(Sender);
  if (radio == rbPercentage) {
    ShowSpin(true);
    // Focus fires the box's OnEnter, and through it OnPercentChange sets m_usePercentage; this
    // branch does not set it itself.
    if (Visible() && seZoomPercent->CanFocus()) seZoomPercent->SetFocus();
    return;
  }
  if (!radio->Checked()) return;
  m_selected = static_cast<int>(radio->Tag());
  m_usePercentage = false;
  // The page modes are negative tags without a number to show, so a word in the read-only edit
  // covers for the spin box.
  if (m_selected < 0) {
    ebZoomPercent->SetText(m_selected == kZoomPageWidth ? u"Width" : u"Page");
    ShowSpin(false);
  } else {
    SetSpinQuietly(m_selected);
    ShowSpin(true);
  }
}

void TZoomDialog::OnPercentChange(TObject*) {
  m_usePercentage = true;
  if (!rbPercentage->Checked()) rbPercentage->SetChecked(true);
}

// The OK button has already set the form's modal result when this runs, so resetting it keeps the
// dialog open. Typing never changes m_selected, so the box returns to the last chosen value, not
// the last typed one.
void TZoomDialog::OnZoomPercentOutOfRange(TObject*) {
  SetModalResult(mrNone);
  ShowBalloonHintForControl(LoadLvString(IDS_ZOOM_OUT_OF_RANGE), bkError, seZoomPercent);
  SetSpinQuietly(m_selected);
}

// Wired only now, so that values set while the form is built do not count as the user's input.
void TZoomDialog::OnFormShow(TObject*) {
  seZoomPercent->OnChange = [this](TObject* s) { OnPercentChange(s); };
}

// The focus moves first, so that the spin box checks its range before the dialog closes.
void TZoomDialog::OnOkClick(TObject*) { btnOk->SetFocus(); }

void TZoomDialog::OnHelpClick(TObject*) { Application->HelpContext(HelpContext()); }

// Without help it returns true and clears CallHelp, so the request ends here; with help it does
// the reverse.
bool TZoomDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  CallHelp = m_helpAvailable;
  return !m_helpAvailable;
}
