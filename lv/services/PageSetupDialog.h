#pragma once
// The page setup of the document a view shows: orientation, paper, scaling, print style,
// margins with centring, header and footer. Margins are shown in the user's display unit
// and kept in twips; each margin is bounded by the printer's unprintable strip below and by
// the paper less the opposite margin and 770 twips above. Header and footer are chosen from
// the presets of the shared settings (or two built-in ones) and the user's custom texts.
//
// The margin picture draws the page to scale in its orientation, with every margin as a
// dotted line that follows its edit and the margin being edited marked; the header and
// footer previews draw the chosen texts as the page producer prints them, with sample
// values for the fields.
//
// The Diagram page (poster or book pagination, overlap, page order) and the Sheet page
// (column headings) show only for a view that asks for them through IPageSetupPages; their
// settings are loaded and written back by OK either way, so a hidden page passes them
// through unchanged.
//
// OK writes the page setup between BeginUpdate and EndUpdate, so that its observers hear of
// the change once. Without a selected paper the page setup keeps its paper number. The
// custom header and footer editors wait for the header/footer editor. User-interface thread
// only.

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
class TImage;
class TLabel;
class TPageControl;
class TRadioButton;
class TRichEdit;
class TSpinEdit;
class TTabSheet;
}  // namespace vcl

// The margins in the order of the page setup's setters.
enum EMargin : int { mLeft, mRight, mTop, mBottom, mHeader, mFooter, kMarginCount };

// The pages of the page setup dialog that a view's printing needs beyond the common three.
struct PageSetupPages {
  bool diagram = false;  // poster or book pagination, overlap and page order
  bool sheet = false;    // column headings on every page
};

// A view whose printing uses the diagram or sheet settings derives from this as well.
class IPageSetupPages {
 public:
  virtual PageSetupPages GetPageSetupPages() const = 0;

 protected:
  ~IPageSetupPages() = default;
};

// Where the margin picture draws the page and its margins, in picture pixels: the page
// scaled to fit with a border of kMarginPictureBorder, and the position of each margin
// line (an x for left and right, a y for the others), kept inside the page.
struct MarginPictureLayout {
  vcl::TRect page;
  int lines[kMarginCount] = {};
};
inline constexpr int kMarginPictureBorder = 8;
// Paper and margins in one unit; a paper without size gives an empty page.
MarginPictureLayout LayoutMarginPicture(int width, int height, double paperWidth, double paperHeight,
                                        const double (&margins)[kMarginCount]);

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
  // Entering or clicking a margin's edit marks that margin in the picture.
  void OnMarginEnter(EMargin margin);
  void OnCenterClick(vcl::TObject* sender);
  void OnHeaderChange(vcl::TObject* sender);
  void OnFooterChange(vcl::TObject* sender);
  // "Custom Header..." and "Custom Footer...": the header and footer editor over the
  // selected entry; a changed text becomes a new custom entry (from a preset) or replaces
  // the custom one, and is stored with the customs.
  void OnCustomHeaderClick(vcl::TObject* sender);
  void OnCustomFooterClick(vcl::TObject* sender);
  void OnPosterModeClick(vcl::TObject* sender);
  void OnBookModeClick(vcl::TObject* sender);
  void DrawMarginPicture();
  void UpdateMarginLimits();
  bool CancelHelp(WORD command, std::intptr_t data, bool& callHelp);

  CUnitConvert::CMeasurementUnits DisplayUnit() const { return m_unit; }
  EMargin ShownMargin() const { return m_shownMargin; }
  // The margin picture's layout for the values in the edits and the chosen orientation.
  MarginPictureLayout CurrentMarginLayout() const;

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
  vcl::TImage* imgMargins = nullptr;
  vcl::TComboBox* cbHeader = nullptr;
  vcl::TImage* imgHeader = nullptr;
  vcl::TButton* btnCustomHeader = nullptr;
  vcl::TComboBox* cbFooter = nullptr;
  vcl::TImage* imgFooter = nullptr;
  vcl::TButton* btnCustomFooter = nullptr;
  vcl::TRichEdit* reConverter = nullptr;
  vcl::TTabSheet* tsDiagram = nullptr;
  vcl::TRadioButton* rbPosterMode = nullptr;
  vcl::TSpinEdit* seOverlap = nullptr;
  vcl::TLabel* lblOverlapUnit = nullptr;
  vcl::TRadioButton* rbBookMode = nullptr;
  vcl::TCheckBox* xbSwimLanes = nullptr;
  vcl::TCheckBox* xbPhases = nullptr;
  vcl::TRadioButton* rbDownThenAcross = nullptr;
  vcl::TRadioButton* rbAcrossThenDown = nullptr;
  vcl::TTabSheet* tsSheet = nullptr;
  vcl::TCheckBox* xbColumnHeadings = nullptr;
  vcl::TButton* btnOk = nullptr;
  vcl::TButton* btnCancel = nullptr;
  vcl::TButton* btnHelp = nullptr;

 private:
  void BuildPagePage();
  void BuildMarginsPage();
  void BuildHeaderFooterPage();
  void BuildDiagramPage();
  void BuildSheetPage();
  void LoadDiagramAndSheet(const PageSetupPages& pages);
  void WriteDiagramAndSheet();
  enum class EBand { kHeader, kFooter };
  void DrawPreview(vcl::TImage& image, const std::u16string& text, EBand band);
  void EditCustom(EBand band);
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
  // How many entries at the start of each list are presets; the customs follow.
  std::size_t m_headerPresets = 0, m_footerPresets = 0;
  std::vector<std::u16string> m_samples;
  std::u16string m_viewTitle;  // the "tool" sample
  EMargin m_shownMargin = mLeft;
  bool m_helpAvailable = false;
};
