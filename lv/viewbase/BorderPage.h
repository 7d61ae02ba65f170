#pragma once
// The border page of the style dialog: which sides carry a border, the line's colour,
// style and width, with a preview whose sides toggle on a click. It only holds and shows
// values: the host fills it through the setters and reads it back on OK. A side value
// other than 0 and 1 means "mixed" and leaves its button up. User-interface thread only.

#include <array>
#include <memory>
#include <vector>

#include "lv/viewbase/FormatPages.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TLineStyleComboBox;
namespace vcl {
class TBitmap;
}

class TBorderPage : public vcl::TFrame {
 public:
  static constexpr int kWidth = 349, kHeight = 92;
  // The style that means "no line".
  static constexpr int kNoLineStyle = 5;

  explicit TBorderPage(vcl::TComponent* owner);
  ~TBorderPage() override;

  void SetBorderColor(vcl::TColor color);
  void SetBorderWidth(int width);
  void SetBorderStyle(int penStyle);
  void SetBorders(int top, int bottom, int left, int right);
  vcl::TColor GetBorderColor() const { return cbColor->SelectedColor(); }
  int GetBorderWidth() const;
  int GetBorderStyle() const;
  void GetBorders(int& top, int& bottom, int& left, int& right) const;

  // Handlers bound in the form.
  void OnBorderChange(vcl::TObject* sender);
  void OnNoBorderClick(vcl::TObject* sender);
  void OnOutsideBorderClick(vcl::TObject* sender);
  void OnPreviewMouseDown(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);

  vcl::TmbXPJustCombo* cbColor;
  vcl::TTBXPopupMenu* pmColor;
  vcl::TTBXItem* tbiNoLine;
  vcl::TTBXColorPalette* tbiColorPalette;
  vcl::TTBXItem* tbiColorMoreColors;
  vcl::TmbOfficeColorDialog* dlgOfficeColor;
  vcl::TLabel* lblType;
  TLineStyleComboBox* cbStyle;
  vcl::TLabel* lblSize;
  vcl::TComboBox* cbWidth;
  vcl::TSpeedButton* btnTop;
  vcl::TSpeedButton* btnBottom;
  vcl::TSpeedButton* btnLeft;
  vcl::TSpeedButton* btnRight;
  vcl::TSpeedButton* btnNone;
  vcl::TSpeedButton* btnOutside;
  vcl::TPanel* pnlPreview;
  vcl::TImage* imgPreview;
  vcl::TImage* imgOriginal;

 private:
  enum ESide { kTop, kBottom, kLeft, kRight };
  void BuildColorAndLine();
  void BuildSides();
  void DrawPreview();
  vcl::TSpeedButton* SideButton(ESide side) const;

  std::array<int, 4> m_sides{};
  vcl::TColor m_hostColor = vcl::clBlack;
  // The width samples, one per item.
  std::vector<std::unique_ptr<vcl::TBitmap>> m_widthPictures;
};
