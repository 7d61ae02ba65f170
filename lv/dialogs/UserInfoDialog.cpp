#include "lv/dialogs/UserInfoDialog.h"

#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/viewbase/BalloonHint.h"
#include "platform/base/Process.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Accessibility.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

constexpr int kClientWidth = 344, kDetailsTop = 84, kDetailsHeight = 220;
constexpr int kBalloonError = 1;

std::u16string LogonName() {
  std::u16string name = platform::FromUtf8(platform::CurrentUserName());
  if (name.size() > TUserInfoDialog::kMaxLogonName) name.resize(TUserInfoDialog::kMaxLogonName);
  return name.empty() ? u"Unknown" : name;
}

IRegistryService* Settings() { return servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid); }

// The button that shows and hides the details. A reader seldom speaks the ">>" and "<<" of
// its caption, so its name says what it does, and changes in words as it turns; it is
// expandable, expanded while the details show.
class TDetailsButton : public TButton, public IAccessibleControl {
 public:
  explicit TDetailsButton(TComponent* owner) : TButton(owner) {}
  void SetShown(const TControl* details) { m_details = details; }
  void DescribeAccessible(TAccessibleInfo& info) const override {
    const bool shown = m_details && m_details->Visible();
    info.name = shown ? u"Hide details" : u"Show details";
    info.states |= asExpandable | (shown ? asExpanded : asNone);
  }

 private:
  const TControl* m_details = nullptr;
};

}  // namespace

TUserInfoDialog::TUserInfoDialog(TComponent* AOwner, EUserInfoCancel cancel) : TForm(AOwner) {
  TForm::SetName(u"UserInfoDialog");
  SetCaption(u"User Information");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(349);
  lblInfo = MakeLabel(this, this, u"lblInfo", u"User information is used to identify you within a project.", 12, 12);
  MakeLabel(this, this, u"lblName", u"&Name:", 12, 44)
      ->SetFocusControl(ebName = MakeControl<TEdit>(this, this, u"ebName", 112, 40, 220, 21));
  auto* details = MakeControl<TDetailsButton>(this, this, u"btnDetails", 232, 68, 100, 25);
  btnDetails = details;
  btnDetails->SetCaption(u"&Details <<");
  btnDetails->OnClick = [this](TObject* s) { OnDetailsClick(s); };
  BuildDetails();
  details->SetShown(pnlDetails);
  BuildButtons();
  LoadDetails();
  // Without Cancel, OK takes its place: a disabled Cancel left showing would cover it.
  if (cancel == EUserInfoCancel::Forbidden) {
    btnCancel->SetEnabled(false);
    btnCancel->SetVisible(false);
    btnOk->SetLeft(btnCancel->Left());
  }
  OnDetailsClick(btnDetails);  // collapsed, from the expanded state
  SetHelpContext(kHelpContext);
  ApplyHelpButtonRule(*btnHelp);
  SetActiveControl(ebName);
}

void TUserInfoDialog::BuildDetails() {
  pnlDetails = MakePanel(this, this, u"pnlDetails", 0, kDetailsTop + 14, kClientWidth, kDetailsHeight);
  struct Row {
    const char16_t *label, *name;
    TEdit** edit;
  };
  const Row rows[] = {{u"&Job title:", u"ebJobTitle", &ebJobTitle},
                      {u"Depar&tment:", u"ebDepartment", &ebDepartment},
                      {u"&E-mail:", u"ebEmail", &ebEmail},
                      {u"&Business phone:", u"ebBusinessPhone", &ebBusinessPhone},
                      {u"&Mobile phone:", u"ebMobilePhone", &ebMobilePhone}};
  int top = 4;
  for (const Row& row : rows) {
    *row.edit = MakeControl<TEdit>(this, pnlDetails, row.name, 112, top, 220, 21);
    MakeLabel(this, pnlDetails, (std::u16string(row.name) + u"Label").c_str(), row.label, 12, top + 4)
        ->SetFocusControl(*row.edit);
    top += 28;
  }
  mleAddress = MakeControl<TMemo>(this, pnlDetails, u"mleAddress", 112, top, 220, 70);
  MakeLabel(this, pnlDetails, u"lblAddress", u"&Address:", 12, top + 4)->SetFocusControl(mleAddress);
  mleAddress->OnKeyDown = [this](TObject* s, WORD& key, TShiftState shift) { OnMemoKeyDown(s, key, shift); };
}

void TUserInfoDialog::BuildButtons() {
  pnlButtons = MakePanel(this, this, u"pnlButtons", 0, 0, kClientWidth, 40);
  pnlButtons->SetAlign(alBottom);
  btnOk = MakeButton(this, pnlButtons, u"btnOk", u"OK", 95, 8, mrOk, EButtonRole::Default);
  btnCancel = MakeButton(this, pnlButtons, u"btnCancel", u"Cancel", 176, 8, mrCancel, EButtonRole::Cancel);
  btnHelp = MakeButton(this, pnlButtons, u"btnHelp", u"Help", 257, 8, mrNone);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnHelp->OnClick = [this](TObject* s) { btnHelpClick(s); };
}

std::vector<TUserInfoDialog::Item> TUserInfoDialog::Items() const {
  return {{u"Name", ebName},       {u"JobTitle", ebJobTitle},           {u"Department", ebDepartment},
          {u"Email", ebEmail},     {u"BusinessPhone", ebBusinessPhone}, {u"MobilePhone", ebMobilePhone},
          {u"Address", mleAddress}};
}

void TUserInfoDialog::LoadDetails() {
  const std::u16string logon = LogonName();
  IRegistryService* settings = Settings();
  if (!settings) return;
  const CSettingsUpdate update(settings);
  for (const Item& item : Items()) item.field->SetText(settings->GetString(kSettingsKey, item.name, u""));
  if (ebName->Text().empty()) ebName->SetText(logon);
}

void TUserInfoDialog::SetName(const std::u16string& name) {
  if (!name.empty()) ebName->SetText(name);
}

void TUserInfoDialog::OnDetailsClick(TObject*) {
  if (pnlDetails->Visible()) {
    pnlDetails->SetVisible(false);
    btnDetails->SetCaption(u"&Details >>");
    NotifyAccessible(*btnDetails, aeStateChanged);
    NotifyAccessible(*btnDetails, aeNameChanged);
    SetHeight(kCollapsedHeight);
    return;
  }
  btnDetails->SetCaption(u"&Details <<");
  SetHeight(kExpandedHeight);
  pnlDetails->SetVisible(true);
  NotifyAccessible(*btnDetails, aeStateChanged);
  NotifyAccessible(*btnDetails, aeNameChanged);
  const TRect area = Screen->WorkAreaRect();
  SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2, Width(), Height());
}

void TUserInfoDialog::OnOkClick(TObject*) {
  if (ebName->Text().empty()) {
    SetModalResult(mrNone);
    ShowBalloonHintForControl(LoadLvString(IDS_ENTER_VALID_NAME), kBalloonError, ebName);
    return;
  }
  IRegistryService* settings = Settings();
  if (!settings) return;
  const CSettingsUpdate update(settings);
  for (const Item& item : Items()) settings->SetString(kSettingsKey, item.name, item.field->Text().c_str());
}

void TUserInfoDialog::OnMemoKeyDown(TObject*, WORD& Key, TShiftState) {
  if (Key == VK_ESCAPE) SetModalResult(mrCancel);
}

void TUserInfoDialog::btnHelpClick(TObject*) { Application->HelpContext(kHelpContext); }

bool TUserInfoDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}
