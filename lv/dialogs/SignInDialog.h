#pragma once
// The server edition's sign-in dialog ("Authenticate"): the user name and password for the
// dashboard, the remember choice, and the message of a refused sign-in above them. It is a
// thin view over the sign-in view model, which holds what is typed from the first keystroke,
// signs in and stores the credentials (enciphered, the password only when remembered). The
// password shows masked and is kept nowhere by the dialog. A refused sign-in keeps the dialog
// open with the fields as typed. User-interface thread only; the view model is not owned.

#include "platform/vcl/Forms.h"

namespace vcl {
class TButton;
class TCheckBox;
class TEdit;
class TImage;
class TLabel;
class TMemo;
class TPanel;
}  // namespace vcl
namespace presenters {
class CDashboardAuthenticationViewModel;
}

class TDashboardAuthenticationDialog : public vcl::TForm {
 public:
  // Heights of the dialog and its message panel without and with a message.
  static constexpr int kPlainHeight = 163, kMessageHeight = 243, kMessagePanelHeight = 80;

  TDashboardAuthenticationDialog(vcl::TComponent* owner, presenters::CDashboardAuthenticationViewModel* viewModel);

  vcl::TPanel* pnlInfoText = nullptr;
  vcl::TImage* imgWarning = nullptr;
  vcl::TMemo* reInfo = nullptr;
  vcl::TLabel* stDashboardUrl = nullptr;
  vcl::TLabel* lblUsername = nullptr;
  vcl::TEdit* ebUsername = nullptr;
  vcl::TLabel* lblPassword = nullptr;
  vcl::TEdit* ebPassword = nullptr;
  vcl::TCheckBox* xbRememberMe = nullptr;
  vcl::TButton* btnSignIn = nullptr;
  vcl::TButton* btnExit = nullptr;

 private:
  void CreateControls();
  void SignInClick();
  void ExitClick();
  void ShowMessageText();
  void HideMessage();
  // Moves the fields and buttons below the message panel of that height.
  void LayOut(int panelHeight);

  presenters::CDashboardAuthenticationViewModel* m_viewModel;  // not owned
};
