#pragma once
// The page setup of a document: orientation, scaling, paper, print style, centring,
// margins, header and footer, and the pagination of diagrams, kept with the document in
// the project file. A plain record: it computes nothing and bounds nothing (the page setup
// dialog and the print code bound what they offer and use).
//
// Lengths (margins, overlap) are in twips, 1440 to the inch. Every setter that changes its
// field notifies the observers with kind 0 and data 0, marks the page setup dirty and,
// while changes are tracked, the project; a value equal to the current one (doubles
// compared exactly, so NaN always counts as a change) does nothing. A caller that changes
// several fields between BeginUpdate and EndUpdate gives each observer one notification.

#include <string>

#include "core/model/Persist.h"
#include "core/model/Subject.h"

class CPageSetup : public CPersist<CPageSetup>, public CSubject<CPageSetup> {
  DECLARE_PERSIST_CLASS(CPageSetup)
 public:
  // Any value other than 0 counts as the second meaning for the readers of the record.
  enum CPrinterOrientation : int32_t { orPortrait = 0, orLandscape = 1 };
  // Adjust to AdjustSize percent, or fit to FitWide by FitTall pages.
  enum CScaling : int32_t { scAdjust = 0, scFit = 1 };
  // Two bits: 1 horizontally, 2 vertically.
  enum CCentering : int32_t { cenNone = 0, cenHorizontally = 1, cenVertically = 2, cenBoth = 3 };
  enum CDiagramPageMode : int32_t { pmPoster = 0, pmBook = 1 };
  enum CDiagramPageOrder : int32_t { pgoDownThenAcross = 0, pgoAcrossThenDown = 1 };

  CPageSetup() = default;

  void SetOrientation(CPrinterOrientation value) { Assign(m_orientation, value); }
  CPrinterOrientation GetOrientation() const { return m_orientation; }
  void SetScaling(CScaling value) { Assign(m_scaling, value); }
  CScaling GetScaling() const { return m_scaling; }
  // Scale in percent, used with scAdjust.
  void SetAdjustSize(LONG value) { Assign(m_adjustSize, value); }
  LONG GetAdjustSize() const { return m_adjustSize; }
  void SetFitWide(LONG value) { Assign(m_fitWide, value); }
  LONG GetFitWide() const { return m_fitWide; }
  void SetFitTall(LONG value) { Assign(m_fitTall, value); }
  LONG GetFitTall() const { return m_fitTall; }
  // The printer's paper code (1 Letter).
  void SetPaperSize(LONG value) { Assign(m_paperSize, value); }
  LONG GetPaperSize() const { return m_paperSize; }
  // The name of the print style chosen among the view's styles.
  void SetLayoutStyle(const char16_t* value) { AssignText(m_layoutStyle, value); }
  const char16_t* GetLayoutStyle() const { return m_layoutStyle.c_str(); }
  void SetCentering(CCentering value) { Assign(m_centering, value); }
  CCentering GetCentering() const { return m_centering; }
  void SetLeftMargin(double value) { Assign(m_leftMargin, value); }
  double GetLeftMargin() const { return m_leftMargin; }
  void SetRightMargin(double value) { Assign(m_rightMargin, value); }
  double GetRightMargin() const { return m_rightMargin; }
  void SetTopMargin(double value) { Assign(m_topMargin, value); }
  double GetTopMargin() const { return m_topMargin; }
  void SetBottomMargin(double value) { Assign(m_bottomMargin, value); }
  double GetBottomMargin() const { return m_bottomMargin; }
  void SetHeaderMargin(double value) { Assign(m_headerMargin, value); }
  double GetHeaderMargin() const { return m_headerMargin; }
  void SetFooterMargin(double value) { Assign(m_footerMargin, value); }
  double GetFooterMargin() const { return m_footerMargin; }
  // Header and footer templates, stored unchanged (the print code splits them at "&[l]",
  // "&[c]" and "&[r]" and fills in its fields).
  void SetHeader(const char16_t* value) { AssignText(m_header, value); }
  const char16_t* GetHeader() const { return m_header.c_str(); }
  void SetFooter(const char16_t* value) { AssignText(m_footer, value); }
  const char16_t* GetFooter() const { return m_footer.c_str(); }
  // Grids: the column headings on every page.
  void SetColumnHeadings(bool value) { Assign(m_columnHeadings, value); }
  bool GetColumnHeadings() const { return m_columnHeadings; }
  void SetPageMode(CDiagramPageMode value) { Assign(m_pageMode, value); }
  CDiagramPageMode GetPageMode() const { return m_pageMode; }
  // Overlap of neighbouring pages in poster mode.
  void SetOverlap(double value) { Assign(m_overlap, value); }
  double GetOverlap() const { return m_overlap; }
  // Book mode: swim-lane and phase headers on every page.
  void SetSwimLanes(bool value) { Assign(m_swimLanes, value); }
  bool GetSwimLanes() const { return m_swimLanes; }
  void SetPhases(bool value) { Assign(m_phases, value); }
  bool GetPhases() const { return m_phases; }
  void SetPageOrder(CDiagramPageOrder value) { Assign(m_pageOrder, value); }
  CDiagramPageOrder GetPageOrder() const { return m_pageOrder; }

 private:
  template <class V>
  void Assign(V& field, V value) {
    if (field == value) return;
    field = value;
    Changed();
  }
  void AssignText(std::u16string& field, const char16_t* value);
  void Changed();

  CPrinterOrientation m_orientation = orPortrait;
  CScaling m_scaling = scAdjust;
  LONG m_adjustSize = 100;
  LONG m_fitWide = 1;
  LONG m_fitTall = 1;
  LONG m_paperSize = 1;
  std::u16string m_layoutStyle;
  CCentering m_centering = cenNone;
  double m_leftMargin = 1080;
  double m_rightMargin = 1080;
  double m_topMargin = 1440;
  double m_bottomMargin = 1440;
  double m_headerMargin = 720;
  double m_footerMargin = 720;
  std::u16string m_header;
  std::u16string m_footer;
  bool m_columnHeadings = false;
  CDiagramPageMode m_pageMode = pmPoster;
  double m_overlap = 360;
  bool m_swimLanes = false;
  bool m_phases = false;
  CDiagramPageOrder m_pageOrder = pgoAcrossThenDown;
};
