#pragma once
// The properties of an optional section of a form: the caption shown on it, the icon
// beside the caption and whether it starts hidden in fill-out mode. OK rebuilds the
// section's markup around its unchanged body. Created for one use and shown modally;
// user-interface thread only.

#include <array>
#include <string>

#include "core/forms/FormOptSectionProxy.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"

class TOptionalSectionPropertiesDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 2124;
  static constexpr int kCaptionLimit = 128;
  static constexpr int kIconCount = 8;

  explicit TOptionalSectionPropertiesDialog(vcl::TComponent* AOwner);

  // Edits this section element: loads the dialog from it; OK replaces it.
  void SetElement(IHTMLElement* element);
  // The icon of the pressed picture button; the default one when none is pressed.
  CFormOptSectionProxy::EOptSectionIcon Icon() const;
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

  vcl::TEdit* ebDisplayName;
  vcl::TImageList* imgIcons;
  // In the order of the icons: default, help, edit, table, check, calc, graph, warning.
  std::array<vcl::TSpeedButton*, kIconCount> rbIcons{};
  vcl::TCheckBox* xbHide;
  vcl::TPanel* pnlButtons;
  vcl::TBitBtn* btnHelp;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;

 private:
  void BuildControls();
  void LoadFromElement();
  bool ValidateDisplayName();
  std::u16string GetHtml();
  void OnOkClick(vcl::TObject* Sender);

  platform::ComPtr<IHTMLElement> FElement;
};
