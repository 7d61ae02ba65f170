#pragma once
// Balloon hints: a small stay-on-top balloon with an icon, a bold title and a message that
// points at a field holding a wrong value, or at a screen point. It asks for a sound when
// shown, stays for its display time, fades out in steps of 200 ms and frees itself; any
// key, any mouse button, leaving or minimising the application closes it at once. Several
// balloons may be open together; each lives on its own. User-interface thread only.

#include <string>

#include "platform/vcl/Accessibility.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timers.h"

// The kinds of balloon: title, icon and sound.
enum EBalloonKind : int { bkWarning = 0, bkError = 1, bkInformation = 2 };

// The program's private message that closes every open balloon.
constexpr UINT WM_CLOSE_BALLOONS = 4126;

// To a screen reader the balloon is an alert named by its message, announced as it shows.
class TBalloonHint : public vcl::TForm, public vcl::IAccessibleControl {
 public:
  static constexpr int kDefaultDisplayTime = 3500;  // ms, for a display time of 0
  static constexpr int kFadeInterval = 200;         // ms between fade steps
  static constexpr int kFadeStep = 15;              // opacity lost per step
  static constexpr vcl::TModalResult kFadedOut = 1001;

  explicit TBalloonHint(vcl::TComponent* AOwner);

  // Fills in the text and kind, sizes the balloon to the text and places its tail's tip at
  // (x, y) in screen units; a display time of 0 gives kDefaultDisplayTime.
  void PrepareBalloon(const std::u16string& text, int kind, int displayTime, int y, int x);

  int DisplayTime() const { return m_displayTime; }
  int IconNumber() const { return m_iconNumber; }
  const std::u16string& Sound() const { return m_sound; }
  bool Fading() const { return m_fading; }

  vcl::TImage* imlImage;
  vcl::TLabel* lblTitle;
  vcl::TLabel* lblMessage;
  vcl::TTimer* tmrFade;
  vcl::TApplicationEvents* appEvents;

  void OnShow(vcl::TObject* Sender);
  void OnClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void OnMouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
  void OnStartFade(vcl::TObject* Sender);
  void OnFadeout(vcl::TObject* Sender);
  void OnMessage(vcl::TMsg& Msg, bool& Handled);
  void OnMinimizeOrDeactivate(vcl::TObject* Sender);

  void DescribeAccessible(vcl::TAccessibleInfo& info) const override;

 protected:
  // Frames the balloon's shape with a one-pixel black border.
  void Paint() override;

 private:
  void WidenToWords(const std::u16string& text);
  void GrowToWrappedHeight();
  void ApplyKind(int kind);
  void Shape(int x);

  int m_displayTime = 1000;
  int m_iconNumber = 101;
  std::u16string m_sound = u"Asterisk";
  bool m_fading = false;
};

// Shows a balloon at the top-left corner of `control` (at (0, 0) without one) and gives
// the control the keyboard focus.
void ShowBalloonHintForControl(const std::u16string& text, int kind, vcl::TControl* control);
// Shows a balloon at the screen point (x, y) and gives the focus back to the form that was
// active before.
void ShowBalloonHintAt(const std::u16string& text, int kind, int x, int y);
