#pragma once
// The format dialog: edits one style in place on four pages (font, paragraph, borders and
// lines, shading and fill). The caller gives the style (SetStyle), adapts the dialog to
// its kind of document (Configure), shows it modally and on OK reads the style back.
//
// The style may be a merge of several items' styles: an attribute whose overlay-mask bit
// is set loads as "mixed" (an empty box, no selection, a grayed check box, the colour
// clIndeterminate) and is left unset on OK unless the user gives it a value. OK clears
// the style's attribute mask first, so that afterwards the mask names exactly what the
// dialog set. Loading writes one thing at once: an empty font name becomes the default
// font name on the style itself, even when the dialog is then cancelled.
// User-interface thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ColorCombo.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"

class CStyle;
class TBorderPage;
class TFillStyleComboBox;
class TFontPage;
struct TColorDropDown;

// The pages Configure shows (bits) and selects (the first set bit).
enum EStylePage : int { spFont = 1, spParagraph = 2, spBorder = 4, spBackground = 8, spAll = 15 };
// The parts Configure hides (bits).
enum EStyleHidden : int {
  shNone = 0,
  shBorderSides = 0x001,  // the side buttons and the preview of the border frame
  shConnector = 0x002,
  shShadow = 0x004,
  shPattern = 0x008,
  shVertical = 0x010,
  shAlignment = 0x020,
  shNumbering = 0x040,
  shSpacing = 0x080,
  shIndentation = 0x100,
  shConnectorType = 0x200,  // disables the connector's type list
};
// How Configure names the border and background pages: lines and fill (diagrams), or
// borders and shading (text); any other mode keeps the form's captions.
enum EStyleDialogMode : int { sdmLines = 0, sdmBorders = 1 };

class TStylePropertyDialog : public vcl::TForm {
 public:
  static constexpr int kHelpFont = 1608, kHelpParagraph = 1609, kHelpBorder = 1614, kHelpBackground = 1615;
  static constexpr int kHelpLines = 1610, kHelpFill = 1611, kHelpBorders = 1612, kHelpShading = 1613;
  static constexpr const char16_t* kDefaultFontName = u"Times New Roman";

  explicit TStylePropertyDialog(vcl::TComponent* owner);
  ~TStylePropertyDialog() override;

  // Loads the style into the controls; null does nothing. The style stays the caller's.
  void SetStyle(CStyle* style);
  void Configure(int mode, int pages, int activePage, int hidden);
  CStyle* Style() const { return m_style; }

  vcl::TPageControl* pcPages;
  vcl::TTabSheet* tsFont;
  vcl::TTabSheet* tsParagraph;
  vcl::TTabSheet* tsBorder;
  vcl::TTabSheet* tsBackground;
  TFontPage* fpFont;
  // Paragraph page.
  vcl::TPanel* pnlIndentation;
  vcl::TSpinEdit* seIndentLeft;
  vcl::TSpinEdit* seIndentRight;
  vcl::TSpinEdit* seIndentFirst;
  std::vector<vcl::TLabel*> lblIndentUnits;
  vcl::TPanel* pnlSpacing;
  vcl::TSpinEdit* seSpacingBefore;
  vcl::TSpinEdit* seSpacingAfter;
  vcl::TComboBox* cbLineSpacing;
  vcl::TPanel* pnlNumbering;
  vcl::TSpeedButton* sbBullets;
  vcl::TSpeedButton* sbNumbers;
  vcl::TSpeedButton* sbNoNumbering;
  vcl::TPanel* pnlAlignment;
  vcl::TComboBox* cbHorizontal;
  vcl::TLabel* lblVertical;
  vcl::TComboBox* cbVertical;
  // Border page.
  TBorderPage* bpBorder;
  vcl::TPanel* pnlConnector;
  vcl::TComboBox* cbArrowBegin;
  vcl::TLabel* lblArrowBeginSize;
  vcl::TSpinEdit* seArrowBeginSize;
  vcl::TComboBox* cbArrowEnd;
  vcl::TLabel* lblArrowEndSize;
  vcl::TSpinEdit* seArrowEndSize;
  vcl::TLabel* lblConnectorType;
  vcl::TComboBox* cbConnectorType;
  // Background page.
  vcl::TmbXPJustCombo* cbFillColor;
  vcl::TPanel* pnlPattern;
  TFillStyleComboBox* cbPattern;
  vcl::TLabel* lblPatternColor;
  vcl::TmbXPJustCombo* cbPatternColor;
  vcl::TPanel* pnlShadow;
  vcl::TmbXPJustCombo* cbShadowColor;
  // Buttons.
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;
  vcl::TBitBtn* btnHelp;

  void OnOkClick(vcl::TObject* sender);
  void OnHelpClick(vcl::TObject* sender);
  bool CancelHelp(WORD command, std::intptr_t data, bool& callHelp);
  void DoShow() override;

 private:
  struct TMixedValues;
  void BuildParagraphPage();
  void BuildBorderPage();
  void BuildBackgroundPage();
  void BuildButtons();
  // A colour drop-down named after `stem`, with a "none" item when given its caption.
  vcl::TmbXPJustCombo* MakeColorPicker(vcl::TWinControl* parent, const char16_t* stem, const char16_t* noneCaption,
                                       int left, int top, vcl::TColor TMixedValues::*seed);
  void LoadFont(const TMixedValues& v);
  void LoadBorder(const TMixedValues& v);
  void LoadParagraph(const TMixedValues& v);
  void LoadBackground(const TMixedValues& v);
  void WriteFont();
  void WriteBorder();
  void WriteParagraph();
  void WriteBackground();
  void ApplyDisplayUnit();
  void UpdateArrowSize(vcl::TComboBox& arrow);
  void UpdateFillDependants();
  void UpdatePatternColor();

  CStyle* m_style = nullptr;  // not owned
  int m_unit = 0;             // the display unit of the indents
  // The style's own colours, which "More Colors..." opens with.
  std::unique_ptr<TMixedValues> m_loaded;
  std::vector<std::unique_ptr<TColorDropDown>> m_dropDowns;
};
