#pragma once
// What the splash window shows while the main window starts: caption, the edition's
// picture, how long it stays at least, its size and the notice at its bottom. The main
// window creates the view model of its edition and owns it; the splash window calls
// ConfigureSplashScreen when it is shown.

#include <string>

namespace presenters {

// Implemented by the splash window.
class ISplashScreenDialog {
 public:
  virtual void SetCaption(const char16_t* caption) = 0;
  virtual void ShowStandardImage() = 0;
  virtual void ShowTessarinImage() = 0;
  virtual void SetMinimumDisplayTime(int milliseconds) = 0;
  virtual void SetHeight(int pixels) = 0;
  virtual void SetWidth(int pixels) = 0;
  virtual void SetCopyrightText(const char16_t* text) = 0;

 protected:
  ~ISplashScreenDialog() = default;
};

class ISplashScreenViewModel {
 public:
  virtual ~ISplashScreenViewModel() = default;
  // Sets the caption, the picture, the minimum display time, height, width and notice,
  // in this order.
  virtual void ConfigureSplashScreen(ISplashScreenDialog* dialog) = 0;
};

inline constexpr int kSplashMinimumDisplayTime = 2000;  // ms
inline constexpr int kSplashHeight = 358;
inline constexpr int kSplashWidth = 500;

enum class ESplashPicture { kStandard, kTessarin };

// What both editions' splash view models share; they differ in texts and picture.
class CSplashScreenViewModel : public ISplashScreenViewModel {
 public:
  void ConfigureSplashScreen(ISplashScreenDialog* dialog) override;

 protected:
  CSplashScreenViewModel(unsigned int captionId, unsigned int copyrightId, ESplashPicture picture);

 private:
  std::u16string m_caption;
  int m_minimumDisplayTime = kSplashMinimumDisplayTime;
  int m_height = kSplashHeight;
  int m_width = kSplashWidth;
  std::u16string m_copyrightText;
  ESplashPicture m_picture;
};

class CTraditionalSplashScreenViewModel : public CSplashScreenViewModel {
 public:
  CTraditionalSplashScreenViewModel();
};

class CTessarinSplashScreenViewModel : public CSplashScreenViewModel {
 public:
  CTessarinSplashScreenViewModel();
};

}  // namespace presenters
