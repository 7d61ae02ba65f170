/*
 * Keeps the option values in plain members with inline getters, while setters that have to reach
 * the chart are defined in the source file. Grid, handle, page-break and print groups hold a raw
 * chart pointer they do not own, so the chart has to outlive them. The public members of the
 * default-size and print groups have no setter, and writing them notifies nobody. Assign copies
 * only between groups of the same type.
 */
#pragma once
// The diagram control's option groups: grid, selection handles, page breaks, default node
// sizes and printing. Each belongs to its chart and repaints it when a shown value
// changes. Distances are twips.

#include <string>
#include <vector>

#include "lv/diagram/FlowPaint.h"
#include "platform/vcl/Graphics.h"

// A forward declaration is enough because the classes here only store or pass the pointer; code
// that calls the chart needs its full header.
class TFlowChart;

// Two spacings, major and minor, and a separate tick spacing, each with its own width and height
// so that the grid need not be square.
class TGridSettings : public vcl::TPersistent {
 public:
  explicit TGridSettings(TFlowChart* chart);
  void Assign(const vcl::TPersistent& source) override;

  bool Visible() const { return m_visible; }
  void SetVisible(bool value);
  bool Snap() const { return m_snap; }
  void SetSnap(bool value);
  int MajorWidth() const { return m_majorWidth; }
  void SetMajorWidth(int value);
  int MajorHeight() const { return m_majorHeight; }
  void SetMajorHeight(int value);
  int MinorWidth() const { return m_minorWidth; }
  void SetMinorWidth(int value);
  int MinorHeight() const { return m_minorHeight; }
  void SetMinorHeight(int value);
  int TickWidth() const { return m_tickWidth; }
  void SetTickWidth(int value);
  int TickHeight() const { return m_tickHeight; }
  void SetTickHeight(int value);
  // Hands out the live pen, not a copy: changes made through it reach the chart by the OnChange
  // handler set in the constructor.
  TNotifyPen& Pen() { return m_pen; }
  // Calls the notifying pen's own Assign, unlike the group's Assign, which names the base version
  // to stay quiet.
  void SetPen(const vcl::TPen& pen) { m_pen.Assign(pen); }

 private:
  TFlowChart* m_chart;
  bool m_visible = false;
  bool m_snap = false;
  // At 1440 twips to the inch the major grid is 1/8 inch, the minor grid 1/16 and the tick spacing
  // 1/2.
  int m_majorWidth = 180;
  int m_majorHeight = 180;
  int m_minorWidth = 90;
  int m_minorHeight = 90;
  int m_tickWidth = 720;
  int m_tickHeight = 720;
  TNotifyPen m_pen;
};

enum THandleStyle : int { hsSquares = 0, hsEdges = 1 };

class THandleSettings : public vcl::TPersistent {
 public:
  explicit THandleSettings(TFlowChart* chart) : m_chart(chart) {}
  void Assign(const vcl::TPersistent& source) override;

  int Size() const { return m_size; }
  void SetSize(int value);
  vcl::TColor PenColor() const { return m_penColor; }
  void SetPenColor(vcl::TColor value);
  vcl::TColor PrimaryColor() const { return m_primaryColor; }
  void SetPrimaryColor(vcl::TColor value);
  vcl::TColor SecondaryColor() const { return m_secondaryColor; }
  void SetSecondaryColor(vcl::TColor value);
  bool ShowDisabled() const { return m_showDisabled; }
  void SetShowDisabled(bool value);
  vcl::TColor DisabledPenColor() const { return m_disabledPenColor; }
  void SetDisabledPenColor(vcl::TColor value);
  vcl::TColor DisabledColor() const { return m_disabledColor; }
  void SetDisabledColor(vcl::TColor value);
  THandleStyle Style() const { return m_style; }
  void SetStyle(THandleStyle value);

 private:
  TFlowChart* m_chart;
  // 1/16 inch, which is 6 pixels on a 96 dpi screen, where a pixel is 15 twips.
  int m_size = 90;
  vcl::TColor m_penColor = 0;
  // Red sits in the low byte of a VCL colour, so this is full blue and green without red: cyan,
  // not yellow.
  vcl::TColor m_primaryColor = 0xFFFF00;
  vcl::TColor m_secondaryColor = vcl::clInfoBk;
  bool m_showDisabled = false;
  vcl::TColor m_disabledPenColor = vcl::clBtnFace;
  vcl::TColor m_disabledColor = vcl::clBtnFace;
  THandleStyle m_style = hsSquares;
};

// The page size has two sources: SetWidth and SetHeight, or the print settings through Refresh. A
// size set by hand while the print settings are in use lasts only until the next Refresh, for
// instance after a margin change.
class TPageBreakSettings : public vcl::TPersistent {
 public:
  explicit TPageBreakSettings(TFlowChart* chart);
  void Assign(const vcl::TPersistent& source) override;

  bool Visible() const { return m_visible; }
  void SetVisible(bool value);
  bool UsePrintSettings() const { return m_usePrintSettings; }
  void SetUsePrintSettings(bool value);
  int Width() const { return m_width; }
  void SetWidth(int value);
  int Height() const { return m_height; }
  void SetHeight(int value);
  TNotifyPen& Pen() { return m_pen; }
  void SetPen(const vcl::TPen& pen) { m_pen.Assign(pen); }
  // Takes the paper size of the print settings when they are in use.
  void Refresh();

 private:
  TFlowChart* m_chart;
  bool m_visible = false;
  bool m_usePrintSettings = false;
  // US Letter in twips, the same size the print settings fall back to without a printer.
  int m_width = 12240;
  int m_height = 15840;
  TNotifyPen m_pen;
};

class TDefaultSettings : public vcl::TPersistent {
 public:
  // The chart is accepted but not kept, so this group has no way to repaint it.
  explicit TDefaultSettings(TFlowChart*) {}
  void Assign(const vcl::TPersistent& source) override;
  bool Override = false;
  int MinHeight = 1440;
  int MinWidth = 1440;
};

enum TPrintScaling : int { psNone = 0, psZoom = 1, psFitTo = 2 };
enum TPageOrdering : int { poDownAcross = 0, poAcrossDown = 1 };

class TPrintSettings : public vcl::TPersistent {
 public:
  explicit TPrintSettings(TFlowChart* chart) : m_chart(chart) {}
  void Assign(const vcl::TPersistent& source) override;

  int LeftMargin() const { return m_left; }
  void SetLeftMargin(int value);
  int TopMargin() const { return m_top; }
  void SetTopMargin(int value);
  int RightMargin() const { return m_right; }
  void SetRightMargin(int value);
  int BottomMargin() const { return m_bottom; }
  void SetBottomMargin(int value);

  // The default printer's sheet in twips, turned to its orientation; US Letter when there
  // is no printer or it cannot be asked.
  vcl::TPoint GetPrintableAreaSize() const;
  // The page breaks take their size from here. Each call asks the printer again, as nothing is
  // cached.
  vcl::TPoint GetPaperSize() const { return GetPrintableAreaSize(); }
  // The sheet less the margins.
  vcl::TPoint GetPrintAreaSize() const;

  // From here on the settings are plain data: unlike the four margins, they do not refresh the
  // page breaks when written.
  int HeaderMargin = 720;
  int FooterMargin = 720;
  TPrintScaling Scaling = psZoom;
  int FitToPagesX = 1;
  int FitToPagesY = 1;
  int Zoom = 100;
  TPageOrdering Ordering = poAcrossDown;
  bool CenterHorizontal = false;
  bool CenterVertical = false;
  bool Selection = false;
  std::u16string Header;
  std::u16string Footer;
  // The header and footer fields as name=value lines; not copied by Assign.
  std::vector<std::u16string> Fields;

 private:
  // Shared by the four margin setters; the reference must be to one of this object's own margin
  // fields.
  void MarginChanged(int& margin, int value);
  TFlowChart* m_chart;
  // One inch on each side.
  int m_left = 1440;
  int m_top = 1440;
  int m_right = 1440;
  int m_bottom = 1440;
};
