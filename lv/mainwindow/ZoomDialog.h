#pragma once
// The zoom dialog of the main window's Zoom command: fixed percentages, the two fitting
// modes and a free percentage from 10 to 400. The caller presets it with the view's zoom
// (SetZoom), shows it modally and on OK reads GetZoom: a percentage, kZoomPageWidth or
// kZoomWholePage. A typed percentage outside 10..400 is never returned: leaving the box
// shows an error balloon, puts the last selected value back and keeps the dialog open.
// The Help button shows only when the configuration service says help is available.
// User-interface thread only.

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"

class TZoomDialog : public vcl::TForm {
 public:
  static constexpr int kZoomPageWidth = -2, kZoomWholePage = -3;
  static constexpr int kMinPercent = 10, kMaxPercent = 400;
  static constexpr int kHelpContext = 1628;

  explicit TZoomDialog(vcl::TComponent* AOwner);

  // Checks the button of `zoomSetting` (a percentage is clamped into 10..400; one without
  // a button checks rbPercentage) and shows `currentPercent` in the spin box.
  void SetZoom(int currentPercent, int zoomSetting);
  int GetZoom() const;

  vcl::TLabel* lblZoom;
  vcl::TBevel* bvlZoom;
  vcl::TRadioButton* rbZoom400;
  vcl::TRadioButton* rbZoom200;
  vcl::TRadioButton* rbZoom150;
  vcl::TRadioButton* rbZoom100;
  vcl::TRadioButton* rbZoom75;
  vcl::TRadioButton* rbZoom50;
  vcl::TRadioButton* rbZoomPageWidth;
  vcl::TRadioButton* rbZoomWholePage;
  vcl::TRadioButton* rbPercentage;
  vcl::TSpinEdit* seZoomPercent;
  vcl::TEdit* ebZoomPercent;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;
  vcl::TBitBtn* btnHelp;

  void OnFixedPercentChange(vcl::TObject* Sender);
  void OnPercentChange(vcl::TObject* Sender);
  void OnZoomPercentOutOfRange(vcl::TObject* Sender);
  void OnFormShow(vcl::TObject* Sender);
  void OnOkClick(vcl::TObject* Sender);
  void OnHelpClick(vcl::TObject* Sender);
  // The help request of the form: let through only when help is available.
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

 private:
  vcl::TRadioButton* AddRadio(const char16_t* name, const char16_t* caption, int tag, int top);
  void BuildControls();
  // Sets the spin box's value without running its change handler.
  void SetSpinQuietly(int value);
  void ShowSpin(bool spin);

  int m_selected = 0;
  bool m_usePercentage = false;
  int m_setting = 0;
  bool m_helpAvailable = false;
};
