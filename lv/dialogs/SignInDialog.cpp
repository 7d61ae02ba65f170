/*
 * Shows the sign-in form on top of a view model that holds all the values. The constructor creates
 * the controls, fills them from the model and only then connects the events, which pass each edit
 * straight back to it. Signing in and leaving are both decided by the model; the dialog closes
 * only when it agrees. A message panel at the top is shown or folded away by placing the other
 * controls again.
 */
#include "lv/dialogs/SignInDialog.h"

#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/viewbase/FileDialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SystemFacts.h"
#include "presenters/workflows/DashboardAuthenticationViewModel.h"

using namespace vcl;

namespace {

constexpr int kClientWidth = 334;
constexpr char16_t kMaskCharacter = u'*';

}  // namespace

// The view model is borrowed and used without a null check, here and in the handlers, so it must
// be given and must outlive the dialog.
TDashboardAuthenticationDialog::TDashboardAuthenticationDialog(TComponent* owner,
                                                               presenters::CDashboardAuthenticationViewModel* viewModel)
    : TForm(owner), m_viewModel(viewModel) {
  SetName(u"DashboardAuthenticationDialog");
  SetCaption(u"Authenticate");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  // Has to come first: the lines below fill the controls, and their vertical positions are set
  // only when the message is shown or hidden.
  CreateControls();
  xbRememberMe->SetChecked(m_viewModel->GetRememberPassword());
  ebUsername->SetText(m_viewModel->GetUsername());
  ebPassword->SetText(m_viewModel->GetPassword());
  stDashboardUrl->SetCaption(FormatStringResource(IDS_SIGN_IN_TO, {m_viewModel->GetDashboardUrl()}));
  if (m_viewModel->HasMessage())
    ShowMessageText();
  else
    HideMessage();
  // Connected last: filling the fields is not the user's typing.
  ebUsername->OnChange = [this](TObject*) { m_viewModel->SetUsername(ebUsername->Text().c_str()); };
  // The model follows each keystroke, so SignInClick need not read the fields.
  ebPassword->OnChange = [this](TObject*) { m_viewModel->SetPassword(ebPassword->Text().c_str()); };
  xbRememberMe->OnClick = [this](TObject*) { m_viewModel->SetRememberPassword(xbRememberMe->Checked()); };
  btnSignIn->OnClick = [this](TObject*) { SignInClick(); };
  btnExit->OnClick = [this](TObject*) { ExitClick(); };
  // Starts at the first field likely to need typing: the password when a user name is already
  // known.
  SetActiveControl(ebUsername->Text().empty() ? ebUsername : ebPassword);
}

void TDashboardAuthenticationDialog::CreateControls() {
  pnlInfoText = MakePanel(this, this, u"pnlInfoText", 0, 0, kClientWidth, kMessagePanelHeight);
  imgWarning = MakeControl<TImage>(this, pnlInfoText, u"imgWarning", 8, 8, 24, 24);
  imgWarning->SetStretch(true);
  imgWarning->Picture().SetGraphic(SystemIcon(kIconWarning));
  reInfo = MakeControl<TMemo>(this, pnlInfoText, u"reInfo", 40, 4, kClientWidth - 48, kMessagePanelHeight - 8);
  // Read-only, without a border and in the colour of the form, the memo looks like a label but can
  // scroll a long message.
  reInfo->SetReadOnly(true);
  reInfo->SetBorderStyle(TBorderStyle::bsNone);
  reInfo->SetScrollBars(ssVertical);
  reInfo->SetColor(clBtnFace);
  stDashboardUrl = MakeLabel(this, this, u"stDashboardUrl", u"", 12, 0);
  lblUsername = MakeLabel(this, this, u"lblUsername", u"&Username:", 12, 0);
  ebUsername = MakeControl<TEdit>(this, this, u"ebUsername", 100, 0, 222, 21);
  lblPassword = MakeLabel(this, this, u"lblPassword", u"&Password:", 12, 0);
  ebPassword = MakeControl<TEdit>(this, this, u"ebPassword", 100, 0, 222, 21);
  ebPassword->SetPasswordChar(kMaskCharacter);
  lblUsername->SetFocusControl(ebUsername);
  lblPassword->SetFocusControl(ebPassword);
  xbRememberMe = MakeControl<TCheckBox>(this, this, u"xbRememberMe", 100, 0, 222, 17);
  xbRememberMe->SetCaption(u"&Remember Password");
  // Neither button has a modal result of its own, because the model may refuse both signing in and
  // leaving.
  btnSignIn = MakeButton(this, this, u"btnSignIn", u"Sign In", 166, 0, mrNone, EButtonRole::Default);
  btnExit = MakeButton(this, this, u"btnExit", u"Exit Program", 247, 0, mrNone);
}

// Places all rows relative to the message panel; height 0 hides it and moves them up. With 0 the
// rows start at 10, the user name label is at 38 and its edit field at 34, the 4 pixels bringing
// the label level with the text in the field.
void TDashboardAuthenticationDialog::LayOut(int panelHeight) {
  pnlInfoText->SetHeight(panelHeight);
  pnlInfoText->SetVisible(panelHeight > 0);
  reInfo->SetHeight(panelHeight);
  const int top = panelHeight + 10;
  stDashboardUrl->SetTop(top);
  lblUsername->SetTop(top + 28);
  ebUsername->SetTop(top + 24);
  lblPassword->SetTop(top + 56);
  ebPassword->SetTop(top + 52);
  xbRememberMe->SetTop(top + 80);
  btnSignIn->SetTop(top + 118);
  btnExit->SetTop(top + 118);
}

void TDashboardAuthenticationDialog::ShowMessageText() {
  reInfo->SetText(m_viewModel->GetErrorMessage());
  LayOut(kMessagePanelHeight);
  // The form's height is set apart from the layout, so both must change together, here and in
  // HideMessage.
  SetClientHeight(kMessageHeight);
}

void TDashboardAuthenticationDialog::HideMessage() {
  LayOut(0);
  SetClientHeight(kPlainHeight);
}

// Commit runs only after a successful sign-in and before the dialog closes. After a failure the
// dialog stays open with the input, and the panel appears if the model has something to say.
void TDashboardAuthenticationDialog::SignInClick() {
  if (m_viewModel->SignIn()) {
    m_viewModel->Commit();
    SetModalResult(mrOk);
    return;
  }
  if (m_viewModel->HasMessage()) ShowMessageText();
}

void TDashboardAuthenticationDialog::ExitClick() {
  // A refusal by the model leaves the dialog open.
  if (m_viewModel->VerifyClose()) SetModalResult(mrCancel);
}
