#pragma once
// The layout of one chart: a tree of sixteen named regions (title, axis labels, scales, data
// area, legends, margins, the extra-label band) that settles the chart size, places every
// region and hands out the rectangles and text lines of titles, scales, ticks, bars and
// legend cells in whole pixels. 600 x 400 is the reference size; fonts and lengths shrink
// below it, never grow. Percentages run 0 to 100 along an axis, 0 % at the bottom of a
// vertical one. Lines are rectangles from (left, top) to (right, bottom).

#include <memory>
#include <string>
#include <vector>

#include "core/charts/GraphLayout.h"

class CLayoutManager {
 public:
  using Rect = Corvanta::Rect<int>;

  CLayoutManager();
  ~CLayoutManager();
  CLayoutManager(const CLayoutManager&) = delete;
  CLayoutManager& operator=(const CLayoutManager&) = delete;

  // Settles the size for the requested one: true when the regions needed more room, and
  // then both arguments hold the grown size.
  bool SetGraphSize(int& width, int& height);
  // Places every region in the settled size.
  void DoLayout();
  void GetGraphSize(int& width, int& height) const;
  // The length at the settled size, halves away from zero.
  int ScaleLength(int length) const;
  // The scaled font size of the named region; 10 for a panel or an unknown name.
  int GetFontSize(const char16_t* name);

  void SetRegionVisible(const char16_t* name, bool visible);
  void SetTitle(const char16_t* text);
  void SetYAxisLabel(const char16_t* text);
  void SetYSecAxisLabel(const char16_t* text);
  void SetXAxisLabel(const char16_t* text);
  CRegionXScale* SetXScale(bool primary, const char16_t* fontName, const std::vector<std::u16string>& labels, int angle,
                           bool ticks);
  void SetYScale(bool primary, const char16_t* fontName, const std::vector<std::u16string>& labels, bool ticks);
  // The first text is the legend title, the others the entries in order.
  void SetLegend(bool wide, const char16_t* fontName, const std::vector<std::u16string>& texts);

  // Baselines of the title and the axis labels; the Y labels run upward.
  void GetTitleRect(Rect& rect);
  void GetXAxisLabelRect(Rect& rect);
  void GetYAxisLabelRect(Rect& rect);
  void GetYSecAxisLabelRect(Rect& rect);
  void GetDataRect(Rect& rect);

  // The legend in use and its cells (relative to the legend). The int is not used.
  void GetLegendRect(int unused, Rect& rect);
  int GetLegendColumnCount();
  void GetLegendSymbolRect(int entry, Rect& rect);
  void GetLegendTextRect(int entry, Rect& rect);
  void GetLegendTitleRect(int column, Rect& rect);

  // Points and lines of the data area, relative to it.
  void GetDataPoint(double xPercent, double yPercent, int& x, int& y);
  void GetDataVerticalLine(double xPercent, Rect& rect);
  void GetDataHorizontalLine(double yPercent, Rect& rect);

  void GetXTickRect(double percent, Rect& rect, bool primary);
  void GetYTickRect(double percent, Rect& rect, bool primary);
  void GetXTickLabelRect(double percent, Rect& rect, bool primary, int angle);
  void GetYTickLabelRect(double percent, Rect& rect, bool primary);

  // Bars and category labels: category c of n, bar b of k per category, gap g the share of
  // a category slot left empty.
  void GetBarRect(double fromPercent, double toPercent, int category, int categoryCount, int bar, int barCount,
                  double gap, bool vertical, Rect& rect);
  void GetCategoryLabelRect(int category, int categoryCount, int bar, int barCount, double gap, int angle, bool xAxis,
                            Rect& rect);
  void GetExtraLabelCaptionRect(int line, Rect& rect);
  void GetExtraLabelRect(int category, int categoryCount, int bar, int barCount, double gap, int line, Rect& rect);

  IPanel* GetRoot() const { return m_pRoot; }

 private:
  void BuildLayout();
  IRegion* Find(const char16_t* name) const;
  CRegionRect RectOf(const char16_t* name) const;
  void SetLabelText(const char16_t* name, const char16_t* text);
  void HorizontalBaseline(const char16_t* name, Rect& rect) const;
  void VerticalBaseline(const char16_t* name, Rect& rect) const;

  // The legend in use: its rectangle, column count and line metrics.
  struct LegendCells {
    bool found = false;
    CRegionRect rect;
    int columns = 1;
    double lineHeight = 0;
    double spacing = 0;
    double symbol = 0;
  };
  LegendCells Legend() const;

  struct Slot {
    double barWidth;
    double offset;
  };
  Slot Category(double length, int category, int categoryCount, int barCount, double gap) const;

  int m_iWidth = 600;
  int m_iHeight = 400;
  int m_iTickLength = 5;
  double m_dScaleFactor = 1.0;
  bool m_bWideLegend = false;
  double m_dCategoryMargin = 0.05;
  IPanel* m_pRoot = nullptr;
};
