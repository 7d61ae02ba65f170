#pragma once
// The page setup of the document a view shows: orientation, paper, scaling, print style,
// margins with centring, header and footer. Margins are shown in the user's display unit
// and kept in twips; each margin is bounded by the printer's unprintable strip below and by
// the paper less the opposite margin and 770 twips above. Header and footer are chosen from
// the presets of the shared settings (or two built-in ones) and the user's custom texts.
//
// OK writes the page setup between BeginUpdate and EndUpdate, so that its observers hear of
// the change once. Without a selected paper the page setup keeps its paper number. The
// diagram and sheet settings are not offered and pass through unchanged; the custom header
// and footer editors wait for the header/footer editor. User-interface thread only.

#include <string>
#include <vector>

#include "groundwork/UnitConvert.h"
#include "lv/services/PrinterPaper.h"
#include "platform/vcl/Dialogs.h"

class CPageSetup;
class TBaseView;
namespace vcl {
class TButton;
class TCheckBox;
class TComboBox;
class TLabel;
class TPageControl;
class TRadioButton;
class TSpinEdit;
class TTabSheet;
}  // namespace vcl

// The margins in the order of the page setup's setters.
enum EMargin : int { mLeft, mRight, mTop, mBottom, mHeader, mFooter, kMarginCount };

class TPrintPageSetupDialog : public vcl::TTntForm {
 public:
  static constexpr int kHelpContext = 1618;
  static constexpr double kPaperReserveTwips = 770;

  explicit TPrintPageSetupDialog(vcl::TComponent* owner);
  void Setup(TBaseView* view);

  void OnOkClick(vcl::TObject* sender);
  void OnAdjustClick(vcl::TObject* sender);
  void OnFitClick(vcl::TObject* sender);
  void OnPaperSizeChange(vcl::TObject* sender);
  void OnMarginExit(EMargin margin);
  void UpdateMarginLimits();
  bool CancelHelp(WORD command, std::intptr_t data, bool& callHelp);

  CUnitConvert::CMeasurementUnits DisplayUnit() const { return m_unit; }

  vcl::TPageControl* pcPages = nullptr;
  vcl::TTabSheet* tsPage = nullptr;
  vcl::TTabSheet* tsMargins = nullptr;
  vcl::TTabSheet* tsHeaderFooter = nullptr;
  vcl::TRadioButton* rbPortrait = nullptr;
  vcl::TRadioButton* rbLandscape = nullptr;
  vcl::TComboBox* cbPaperSize = nullptr;
  vcl::TLabel* lblPageDimensions = nullptr;
  vcl::TRadioButton* rbAdjust = nullptr;
  vcl::TSpinEdit* seNormalSize = nullptr;
  vcl::TRadioButton* rbFit = nullptr;
  vcl::TSpinEdit* seFitWide = nullptr;
  vcl::TSpinEdit* seFitTall = nullptr;
  vcl::TLabel* lblStyle = nullptr;
  vcl::TComboBox* cbStyle = nullptr;
  vcl::TSpinEdit* seMargins[kMarginCount] = {};
  vcl::TLabel* lblUnits[kMarginCount] = {};
  vcl::TCheckBox* xbHorizontally = nullptr;
  vcl::TCheckBox* xbVertically = nullptr;
  vcl::TComboBox* cbHeader = nullptr;
  vcl::TButton* btnCustomHeader = nullptr;
  vcl::TComboBox* cbFooter = nullptr;
  vcl::TButton* btnCustomFooter = nullptr;
  vcl::TButton* btnOk = nullptr;
  vcl::TButton* btnCancel = nullptr;
  vcl::TButton* btnHelp = nullptr;

 private:
  void BuildPagePage();
  void BuildMarginsPage();
  void BuildHeaderFooterPage();
  void FillPaperSizes(int paperId);
  void FillHeaderFooters();
  void SelectText(vcl::TComboBox& box, const std::vector<std::u16string>& list, const std::u16string& text);
  const CPrinterPaperInfo* SelectedPaper() const;
  double ToUnit(double twips) const;
  double ToTwips(double value) const;

  CPageSetup* m_setup = nullptr;  // the view's document's; not owned
  CUnitConvert::CMeasurementUnits m_unit = CUnitConvert::Inches;
  std::vector<CPrinterPaperInfo> m_papers;
  std::vector<std::u16string> m_headers, m_footers;
  std::vector<std::u16string> m_samples;
  bool m_helpAvailable = false;
};
