#pragma once
// The splash window the main window shows while the program starts: a borderless picture
// with the edition's notice, kept on top and without a taskbar button. Its view model
// decides caption, picture, size and how long it stays at least; a close asked for earlier
// waits out the rest of that time (any close, and a click on the picture, after it).

#include <cstdint>

#include "platform/vcl/Dialogs.h"
#include "presenters/dialogs/SplashScreenViewModel.h"

namespace vcl {
class TImage;
class TLabel;
class TPanel;
class TTimer;
}  // namespace vcl

class TSplash : public vcl::TTntForm, public presenters::ISplashScreenDialog {
 public:
  // The view model is referred to, not owned.
  TSplash(vcl::TComponent* owner, presenters::ISplashScreenViewModel* viewModel);

  // ---- ISplashScreenDialog ----
  void SetCaption(const char16_t* caption) override;
  void ShowStandardImage() override;
  void ShowTessarinImage() override;
  void SetMinimumDisplayTime(int milliseconds) override;
  void SetHeight(int pixels) override;
  void SetWidth(int pixels) override;
  void SetCopyrightText(const char16_t* text) override;

  int MinimumDisplayTime() const { return m_minimumDisplayTime; }
  bool ForcedClose() const { return m_forcedClose; }

  vcl::TPanel* pnlContainer = nullptr;
  vcl::TImage* imgSplash = nullptr;
  vcl::TLabel* lblCopyright = nullptr;
  vcl::TImage* imgViewerSplash = nullptr;
  vcl::TImage* imgTessarinSplash = nullptr;
  vcl::TTimer* tmrShutdown = nullptr;

 private:
  void BuildControls();
  vcl::TImage* AddPicture(const char16_t* name, bool visible);
  void ShowOnly(vcl::TImage* picture);
  void FormShow(vcl::TObject* sender);
  void FormCloseQuery(vcl::TObject* sender, bool& canClose);
  void CloseNow(vcl::TObject* sender);

  presenters::ISplashScreenViewModel* m_viewModel;
  std::uint32_t m_startTime = 0;
  int m_minimumDisplayTime = presenters::kSplashMinimumDisplayTime;
  bool m_forcedClose = false;
};
