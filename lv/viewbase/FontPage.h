#pragma once
// The font page of the style dialog: font name, style, size, underline, strike-through
// and colour, each field with its list, and a sample that shows the current choice. It
// only holds and shows values; the host switches the sample updates off, fills the page,
// switches them on and reads the controls back on OK. User-interface thread only.

#include "lv/viewbase/FormatPages.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

// The states of SetBold, SetItalic, SetUnderline and SetStrikeOut.
enum EFontFlagState : int { ffOff = 0, ffOn = 1, ffMixed = 2 };
// The style items, by their object.
enum EFontStyleItem : int { fsiRegular = 0, fsiItalic = 1, fsiBold = 2, fsiBoldItalic = 3 };

class TFontPage : public vcl::TFrame {
 public:
  static constexpr int kWidth = 375, kHeight = 219;

  explicit TFontPage(vcl::TComponent* owner);

  void SetSampleUpdates(bool on);
  void SetFontName(const std::u16string& name);
  // A negative size clears the field.
  void SetFontSize(int size);
  void SetBold(int state);
  void SetItalic(int state);
  void SetUnderline(int state);
  void SetStrikeOut(int state);
  void SetFontColor(vcl::TColor color);

  // Handlers bound in the form.
  void OnSampleChange(vcl::TObject* sender);
  void OnFontChange(vcl::TObject* sender);
  void OnStyleChange(vcl::TObject* sender);
  void OnSizeChange(vcl::TObject* sender);
  void OnEditBoxExit(vcl::TObject* sender);

  vcl::TEdit* ebFont;
  vcl::TListBox* lbFont;
  vcl::TEdit* ebStyle;
  vcl::TListBox* lbStyle;
  vcl::TEdit* ebSize;
  vcl::TListBox* lbSize;
  vcl::TPanel* pnlEffects;
  vcl::TCheckBox* xbUnderline;
  vcl::TCheckBox* xbStrikeOut;
  vcl::TmbXPJustCombo* cbColor;
  vcl::TTBXPopupMenu* pmColor;
  vcl::TTBXColorPalette* tbiColorPalette;
  vcl::TTBXItem* tbiColorMoreColors;
  vcl::TmbOfficeColorDialog* dlgOfficeColor;
  vcl::TPanel* pnlSample;

 private:
  void BuildFontLists();
  void BuildEffects();
  void FillFontNames();
  // Swaps the style item by the bold (or italic) flag.
  void SwapStyle(int state, EFontStyleItem offFrom, EFontStyleItem offTo, EFontStyleItem onFrom, EFontStyleItem onTo);

  bool m_sampleUpdates = true;
  vcl::TColor m_hostColor = vcl::clBlack;
};
