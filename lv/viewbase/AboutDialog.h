#pragma once
// The about box and the base of message dialogs that grow with their message.
//
// TAboutDialog is a passive view: the about view model decides every text, picture and
// font size and calls the box back through IAboutDialogView. The box keeps the view model
// it was given without owning it; its pictures are drawn by the program (the desktop
// edition's, the server edition's and the viewer's, one shown at a time).
//
// TAutoResizeDialog sizes itself to its message label: a label narrower than the reference
// width is widened to it, a wider one widens the dialog by the excess, and every line
// beyond the first makes the dialog one line higher. User-interface thread only.

#include "platform/vcl/Dialogs.h"
#include "presenters/dialogs/AboutDialogViewModel.h"

namespace vcl {
class TButton;
class TImage;
class TLabel;
class TRichEdit;
}  // namespace vcl

class TAboutDialog : public vcl::TTntForm, public presenters::IAboutDialogView {
 public:
  static constexpr int kClientWidth = 585;
  static constexpr int kClientHeight = 373;

  TAboutDialog(vcl::TComponent* owner, presenters::IAboutDialogViewModel* viewModel);

  // IAboutDialogView.
  void SetCreditsText(const char16_t* text) override;
  void SetCreditsCaret(int position) override;
  void ScrollCreditsToCaret() override;
  void SetModulesText(const char16_t* text) override;
  void SetModulesCaret(int position) override;
  void ScrollModulesToCaret() override;
  void ShowServerEditionImage() override;
  void ShowDesktopEditionImage() override;
  void SetCaption(const char16_t* caption) override;
  void ScaleFonts(double factor) override;
  void ShowSystemInfoButton(bool show) override;

  vcl::TImage* imgHeader = nullptr;
  vcl::TImage* imgViewer = nullptr;
  vcl::TImage* imgTessarin = nullptr;
  vcl::TRichEdit* reModules = nullptr;
  vcl::TRichEdit* reCredits = nullptr;
  vcl::TButton* btnContact = nullptr;
  vcl::TButton* btnModules = nullptr;
  vcl::TButton* btnSysInfo = nullptr;
  vcl::TButton* btnOk = nullptr;

 protected:
  void DoShow() override;

 private:
  void CreatePictures();
  void CreateTexts();
  void CreateButtons();
  void ShowOnly(vcl::TImage* picture);

  presenters::IAboutDialogViewModel* m_viewModel;  // not owned
};

class TAutoResizeDialog : public vcl::TTntForm {
 public:
  static constexpr int kDefaultReferenceWidth = 300;
  static constexpr int kLineHeight = 13;

  explicit TAutoResizeDialog(vcl::TComponent* owner);

  // Called by the derived dialog once the message label holds its text; nothing without
  // a label.
  void FitToMessage();

 protected:
  void SetMessageLabel(vcl::TLabel* label) { m_messageLabel = label; }
  vcl::TLabel* MessageLabel() const { return m_messageLabel; }
  void SetReferenceWidth(int width) { m_referenceWidth = width; }

 private:
  vcl::TLabel* m_messageLabel = nullptr;  // owned by the form
  int m_referenceWidth = kDefaultReferenceWidth;
  int m_referenceHeight = kLineHeight;
};
