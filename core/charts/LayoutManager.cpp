/*
 * Builds a chart's tree of named regions from a fixed table and answers where each title, tick,
 * bar, label and legend entry is drawn, in whole pixels. Setters pass texts and labels to the
 * regions; SetGraphSize then fixes the size, and DoLayout hands it to the root, so it has to run
 * after SetGraphSize and before the rectangle queries. The queries read a region's rectangle by
 * name and derive positions from it. Points, lines and bars of the data area and the cells of the
 * legend are relative to their region's top left corner, while titles, scales and category labels
 * use the coordinates of the region rectangles.
 */
#include "core/charts/LayoutManager.h"

#include <algorithm>
#include <cmath>

#include "groundwork/MathUtil.h"

namespace {

// Ten decimals are enough, since the label lines it serves are 100 pixels long and end up rounded
// to whole pixels.
constexpr double kPi = 3.1415926535;

// Whole pixels; a value that is no number, or beyond the pixel range (a category count or
// bar count of 0), is clamped instead of converted out of range.
int ToPixel(double v) {
  // NaN needs its own test: std::clamp compares, every comparison with NaN is false, and the NaN
  // would reach the cast, which is undefined for it. Infinities are handled by the clamp, so a
  // positive number divided by a count of 0 gives 2147483647.
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}
// Rounds while still a double and clamps afterwards, so a huge value never meets an int before it
// is limited.
int Rnd(double v) { return ToPixel(RoundHalfUp(v)); }
int Trunc(double v) { return ToPixel(std::trunc(v)); }

// Selects the class that Create instantiates. A new kind needs a case there, because the code
// after the switch uses the region pointer without a test.
enum class Kind { Panel, Title, YAxisLabel, XAxisLabel, XScale, YScale, Data, Legend, WideLegend, ExtraLabel, Margin };

// One region of the tree: row and column are its cell in the grid of the parent panel. For the
// root they are not read, as it is never added to a panel.
struct RegionSpec {
  const char16_t* name;
  Kind kind;
  const char16_t* panel;  // null for the root
  int row;
  int column;
  int fontSize;       // or the inset of a panel
  double fixedWidth;  // margins only
};

// The chart, top to bottom: title, body, wide legend. The body's middle row, left to right:
// Y-axis label, primary Y scale, data area, secondary Y scale, secondary Y-axis label, a
// 10-pixel margin, side legend, a 20-pixel margin. The data column, top to bottom: secondary
// X scale, data area, primary X scale, extra-label band, X-axis label.
constexpr RegionSpec kLayout[] = {
    {u"GRAPH", Kind::Panel, nullptr, 0, 0, 10, 0},
    {u"TITLE", Kind::Title, u"GRAPH", 0, 0, 16, 0},
    {u"WIDELEGEND", Kind::WideLegend, u"GRAPH", 2, 0, 10, 0},
    {u"NON_TITLE", Kind::Panel, u"GRAPH", 1, 0, 0, 0},
    {u"YAXISLABEL", Kind::YAxisLabel, u"NON_TITLE", 1, 0, 14, 0},
    {u"YSECAXISLABEL", Kind::YAxisLabel, u"NON_TITLE", 1, 4, 14, 0},
    {u"XAXISLABEL", Kind::XAxisLabel, u"NON_TITLE", 4, 2, 14, 0},
    {u"XPRIMESCALE", Kind::XScale, u"NON_TITLE", 2, 2, 10, 0},
    {u"XSECSCALE", Kind::XScale, u"NON_TITLE", 0, 2, 10, 0},
    {u"YPRIMESCALE", Kind::YScale, u"NON_TITLE", 1, 1, 10, 0},
    {u"YSECSCALE", Kind::YScale, u"NON_TITLE", 1, 3, 10, 0},
    {u"DATA", Kind::Data, u"NON_TITLE", 1, 2, 10, 0},
    {u"MARGIN1", Kind::Margin, u"NON_TITLE", 1, 5, 12, 10},
    {u"LEGEND", Kind::Legend, u"NON_TITLE", 1, 6, 10, 0},
    {u"MARGIN2", Kind::Margin, u"NON_TITLE", 1, 7, 12, 20},
    {u"BAREXTRALABEL", Kind::ExtraLabel, u"NON_TITLE", 3, 2, 10, 0},
};

// Returns a new region that the caller must hand on: BuildLayout keeps the root and passes the
// others to their panels.
IRegion* Create(const RegionSpec& spec) {
  CRegion* region = nullptr;
  switch (spec.kind) {
    case Kind::Panel: {
      auto* panel = new CPanel(spec.name);
      // A panel has no text, so the table's font size column carries its inset, and it returns
      // before SetFontSize below.
      panel->SetInset(spec.fontSize);
      return panel;
    }
    case Kind::Title: region = new CRegionGraphTitle(spec.name); break;
    case Kind::YAxisLabel: region = new CRegionYAxisLabel(spec.name); break;
    case Kind::XAxisLabel: region = new CRegionXAxisLabel(spec.name); break;
    case Kind::XScale: region = new CRegionXScale(spec.name); break;
    case Kind::YScale: region = new CRegionYScale(spec.name); break;
    case Kind::Data: region = new CRegionData(spec.name); break;
    case Kind::Legend: region = new CRegionLegend(spec.name); break;
    case Kind::WideLegend: region = new CRegionWideLegend(spec.name); break;
    case Kind::ExtraLabel: region = new CRegionBarExtraLabel(spec.name); break;
    case Kind::Margin: region = new CRegionMergin(spec.name, spec.fixedWidth, 0); break;
  }
  region->SetFontSize(spec.fontSize);
  return region;
}

}  // namespace

CLayoutManager::CLayoutManager() { BuildLayout(); }

CLayoutManager::~CLayoutManager() {
  // Only the root is destroyed here, since all other regions were given to a panel through
  // AddRegion.
  if (m_pRoot) m_pRoot->Destroy();
}

// Depends on the order of the table. The root must come first, because each later entry looks up
// its parent from it, and a panel must stand before the regions it holds.
void CLayoutManager::BuildLayout() {
  for (const RegionSpec& spec : kLayout) {
    IRegion* region = Create(spec);
    if (!spec.panel) {
      // The cast is unchecked, so the one entry without a parent has to be of kind Panel.
      m_pRoot = static_cast<IPanel*>(region);
      continue;
    }
    // The parent's name must belong to a panel already in the tree; the result is used without a
    // null test.
    auto* panel = dynamic_cast<IPanel*>(m_pRoot->FindRegion(spec.panel));
    panel->AddRegion(region, spec.row, spec.column);
  }
}

IRegion* CLayoutManager::Find(const char16_t* name) const { return m_pRoot->FindRegion(name); }

CRegionRect CLayoutManager::RectOf(const char16_t* name) const {
  CRegionRect rect;
  if (IRegion* region = Find(name)) region->GetRect(rect);
  return rect;
}

// --- Size ---

bool CLayoutManager::SetGraphSize(int& width, int& height) {
  // The regions learn the proposed size first, so that the preferred size asked for next can take
  // it into account.
  CRgnVisitorOnDimensionChanged resize(width, height);
  m_pRoot->Accept(&resize);
  double pw = 0, ph = 0;
  m_pRoot->GetPreferredSize(pw, ph);
  bool changed = false;
  // The size is taken as given only if both sides reach the preferred size. Otherwise the short
  // side is raised and the other kept: 350 x 500 against a preferred 400.2 x 300 becomes 401 x
  // 500, written back to the caller, and the result is true.
  if (width >= pw && height >= ph) {
    m_iWidth = width;
    m_iHeight = height;
  } else {
    width = std::max(static_cast<int>(std::ceil(pw)), width);
    height = std::max(static_cast<int>(std::ceil(ph)), height);
    m_iWidth = width;
    m_iHeight = height;
    changed = true;
  }
  // Lengths shrink only below 600 x 400, by the tighter side: 300 x 400 gives min(1.0, 0.5) = 0.5.
  // The factor uses the size after any raising and never exceeds 1.
  m_dScaleFactor = m_iWidth >= 600 && m_iHeight >= 400 ? 1.0 : std::min(m_iHeight * 0.0025, m_iWidth / 600.0);
  return changed;
}

// The rectangle takes left, right, top, bottom in that order, so the root covers the whole chart
// from (0, 0).
void CLayoutManager::DoLayout() { m_pRoot->SetRect(CRegionRect(0, m_iWidth, 0, m_iHeight)); }

void CLayoutManager::GetGraphSize(int& width, int& height) const {
  width = m_iWidth;
  height = m_iHeight;
}

int CLayoutManager::ScaleLength(int length) const { return static_cast<int>(Round(length * m_dScaleFactor, 0)); }

// Falls back to 10 when the name is unknown or the region is no CRegion.
int CLayoutManager::GetFontSize(const char16_t* name) {
  auto* region = dynamic_cast<CRegion*>(Find(name));
  return region ? region->GetScaledFontSize() : 10;
}

// --- Contents ---

void CLayoutManager::SetRegionVisible(const char16_t* name, bool visible) {
  if (IRegion* region = Find(name)) region->SetVisible(visible);
}

void CLayoutManager::SetLabelText(const char16_t* name, const char16_t* text) {
  // A name that is unknown or belongs to a region without text is ignored.
  if (auto* region = dynamic_cast<CRegionTextBase*>(Find(name))) region->SetText(text);
}

void CLayoutManager::SetTitle(const char16_t* text) { SetLabelText(u"TITLE", text); }
void CLayoutManager::SetYAxisLabel(const char16_t* text) { SetLabelText(u"YAXISLABEL", text); }
void CLayoutManager::SetYSecAxisLabel(const char16_t* text) { SetLabelText(u"YSECAXISLABEL", text); }
void CLayoutManager::SetXAxisLabel(const char16_t* text) { SetLabelText(u"XAXISLABEL", text); }

// Returns the scale region so that the caller can go on working with it, or null if it was not
// found.
CRegionXScale* CLayoutManager::SetXScale(bool primary, const char16_t* fontName,
                                         const std::vector<std::u16string>& labels, int angle, bool ticks) {
  auto* scale = dynamic_cast<CRegionXScale*>(Find(primary ? u"XPRIMESCALE" : u"XSECSCALE"));
  if (scale) scale->SetLabels(fontName, labels, angle, ticks);
  return scale;
}

void CLayoutManager::SetYScale(bool primary, const char16_t* fontName, const std::vector<std::u16string>& labels,
                               bool ticks) {
  if (auto* scale = dynamic_cast<CRegionYScale*>(Find(primary ? u"YPRIMESCALE" : u"YSECSCALE"))) {
    scale->SetLabels(fontName, labels, ticks);
  }
}

void CLayoutManager::SetLegend(bool wide, const char16_t* fontName, const std::vector<std::u16string>& texts) {
  // This flag decides which legend all later legend queries read, so it has to be set before them.
  // The items of the legend not chosen stay as they were.
  m_bWideLegend = wide;
  if (wide) {
    if (auto* legend = dynamic_cast<CRegionWideLegend*>(Find(u"WIDELEGEND"))) legend->SetItems(fontName, texts);
  } else if (auto* legend = dynamic_cast<CRegionLegend*>(Find(u"LEGEND"))) {
    legend->SetItems(fontName, texts);
  }
}

// --- Label lines ---

void CLayoutManager::HorizontalBaseline(const char16_t* name, Rect& rect) const {
  const CRegionRect r = RectOf(name);
  rect.left = Rnd(r.left);
  rect.right = Rnd(r.right);
  // Equal top and bottom make the rectangle a line through the middle of the region's height.
  rect.top = rect.bottom = Rnd(r.top + (r.bottom - r.top) * 0.5);
}

// The line runs upwards: top receives the region's lower edge and bottom its upper one. A region
// from 10 to 30 across and 50 to 250 down gives x = 20, top = 250, bottom = 50. Code that expects
// top <= bottom must not be given this rectangle.
void CLayoutManager::VerticalBaseline(const char16_t* name, Rect& rect) const {
  const CRegionRect r = RectOf(name);
  rect.left = rect.right = Rnd(r.left + (r.right - r.left) * 0.5);
  rect.top = Rnd(r.bottom);
  rect.bottom = Rnd(r.top);
}

void CLayoutManager::GetTitleRect(Rect& rect) { HorizontalBaseline(u"TITLE", rect); }
void CLayoutManager::GetXAxisLabelRect(Rect& rect) { HorizontalBaseline(u"XAXISLABEL", rect); }
void CLayoutManager::GetYAxisLabelRect(Rect& rect) { VerticalBaseline(u"YAXISLABEL", rect); }
void CLayoutManager::GetYSecAxisLabelRect(Rect& rect) { VerticalBaseline(u"YSECAXISLABEL", rect); }

void CLayoutManager::GetDataRect(Rect& rect) {
  const CRegionRect r = RectOf(u"DATA");
  // The edges are cut off rather than rounded as elsewhere, so 99.7 becomes 99.
  rect = Rect(Trunc(r.left), Trunc(r.right), Trunc(r.top), Trunc(r.bottom));
}

// --- Legend ---

void CLayoutManager::GetLegendRect(int, Rect& rect) {
  const char16_t* name = m_bWideLegend ? u"WIDELEGEND" : u"LEGEND";
  IRegion* region = Find(name);
  if (!region) return;
  CRegionRect r;
  region->GetRect(r);
  rect = Rect(Rnd(r.left), Rnd(r.right), Rnd(r.top), Rnd(r.bottom));
}

int CLayoutManager::GetLegendColumnCount() {
  if (!m_bWideLegend) return 1;
  auto* legend = dynamic_cast<CRegionWideLegend*>(Find(u"WIDELEGEND"));
  return legend ? legend->GetColumnCount() : 1;
}

// Collects the measures of whichever legend is active, so that symbol, text and title positions
// share one grid. When the region is missing, found is not set and the callers leave their
// rectangle untouched.
CLayoutManager::LegendCells CLayoutManager::Legend() const {
  LegendCells cells;
  if (m_bWideLegend) {
    auto* legend = dynamic_cast<CRegionWideLegend*>(Find(u"WIDELEGEND"));
    if (!legend) return cells;
    legend->GetRect(cells.rect);
    cells.found = true;
    // At least one column, because the callers divide by this count and take remainders with it.
    cells.columns = std::max(1, legend->GetColumnCount());
    cells.lineHeight = legend->GetLineHeight();
    cells.spacing = legend->GetLineSpacing();
    cells.symbol = legend->GetSymbolWidth();
    return cells;
  }
  auto* legend = dynamic_cast<CRegionLegend*>(Find(u"LEGEND"));
  if (!legend) return cells;
  legend->GetRect(cells.rect);
  cells.found = true;
  cells.lineHeight = legend->GetLineHeight();
  cells.spacing = legend->GetLineSpacing();
  cells.symbol = legend->GetSymbolWidth();
  return cells;
}

void CLayoutManager::GetLegendSymbolRect(int entry, Rect& rect) {
  const LegendCells c = Legend();
  if (!c.found) return;
  const double h = c.lineHeight, s = c.spacing;
  if (m_bWideLegend) {
    const double width = c.rect.right - c.rect.left;
    // The remainder is taken in ints before the multiplication by the width. With 3 columns in 300
    // pixels, entry 4 falls in column 1 and starts at 100.
    rect.left = Rnd(entry % c.columns * width / c.columns);
    // The integer quotient is the row, and the added 1 keeps the first line free for the title.
    // Entry 4 of 3 columns, with a line height of 10 and a spacing of 2, starts at 2 * 12 = 24.
    rect.top = Rnd((entry / c.columns + 1) * (h + s));
  } else {
    rect.left = 0;
    rect.top = Rnd((h + s) * (entry + 1));
  }
  // Measured from the rounded left edge, so symbols have the same pixel width in every column.
  rect.right = Rnd(rect.left + c.symbol);
  rect.bottom = Rnd(rect.top + h);
}

void CLayoutManager::GetLegendTextRect(int entry, Rect& rect) {
  const LegendCells c = Legend();
  if (!c.found) return;
  const double h = c.lineHeight, s = c.spacing;
  if (m_bWideLegend) {
    const double width = c.rect.right - c.rect.left;
    const int column = entry % c.columns;
    // Text starts behind the symbol and ends where the next column begins: column 1 of 3 in 300
    // pixels, with a symbol 12 wide, runs from 112 to 200.
    rect.left = Rnd(column * width / c.columns + c.symbol);
    rect.right = Rnd((column + 1) * width / c.columns);
    // Half a line height below the symbol's top, so the text line passes through the symbol's
    // middle.
    rect.top = rect.bottom = Rnd((entry / c.columns + 1) * (h + s) + h * 0.5);
  } else {
    // The side legend's texts end at its right edge in chart coordinates; they are written
    // left-aligned, so only the start counts.
    rect.left = Rnd(c.symbol);
    rect.right = Rnd(c.rect.right);
    rect.top = rect.bottom = Rnd((h + s) * (entry + 1) + h * 0.5);
  }
}

// Titles start at the same x as the entry texts below them. In the side legend the column makes no
// difference.
void CLayoutManager::GetLegendTitleRect(int column, Rect& rect) {
  const LegendCells c = Legend();
  if (!c.found) return;
  if (m_bWideLegend) {
    const double width = c.rect.right - c.rect.left;
    const int k = column % c.columns;
    rect.left = Rnd(k * width / c.columns + c.symbol);
    rect.right = Rnd((k + 1) * width / c.columns);
  } else {
    rect.left = Rnd(c.symbol);
    rect.right = Rnd(c.rect.right);
  }
  // The middle of the first line, which the entries leave free by starting one line further down.
  rect.top = rect.bottom = Rnd(c.lineHeight * 0.5);
}

// --- Data area ---

void CLayoutManager::GetDataPoint(double xPercent, double yPercent, int& x, int& y) {
  const CRegionRect r = RectOf(u"DATA");
  x = Rnd((r.right - r.left) * xPercent * 0.01);
  y = Rnd((r.bottom - r.top) * (100 - yPercent) * 0.01);
}

// Spans the full height of the data area, from 0, in the same relative coordinates as
// GetDataPoint.
void CLayoutManager::GetDataVerticalLine(double xPercent, Rect& rect) {
  const CRegionRect r = RectOf(u"DATA");
  rect.left = rect.right = Rnd((r.right - r.left) * xPercent * 0.01);
  rect.top = 0;
  rect.bottom = Rnd(r.bottom - r.top);
}

void CLayoutManager::GetDataHorizontalLine(double yPercent, Rect& rect) {
  const CRegionRect r = RectOf(u"DATA");
  rect.left = 0;
  rect.right = Rnd(r.right - r.left);
  rect.top = rect.bottom = Rnd((r.bottom - r.top) * (100 - yPercent) * 0.01);
}

// --- Scales ---

void CLayoutManager::GetXTickRect(double percent, Rect& rect, bool primary) {
  const CRegionRect r = RectOf(primary ? u"XPRIMESCALE" : u"XSECSCALE");
  const double px = r.left + (r.right - r.left) * percent * 0.01;
  rect.left = rect.right = Rnd(px);
  // Ticks sit on the edge facing the data area: the primary scale lies below it and draws from its
  // top edge down, the secondary lies above it and draws up from its bottom edge.
  if (primary) {
    rect.top = Rnd(r.top);
    rect.bottom = Rnd(r.top + m_iTickLength);
  } else {
    rect.top = Rnd(r.bottom - m_iTickLength);
    rect.bottom = Rnd(r.bottom);
  }
}

void CLayoutManager::GetYTickRect(double percent, Rect& rect, bool primary) {
  const CRegionRect r = RectOf(primary ? u"YPRIMESCALE" : u"YSECSCALE");
  // The percentage grows upwards: in a scale from 20 to 220, 25 percent lies at 20 + 200 * 0.75 =
  // 170.
  const double py = r.top + (r.bottom - r.top) * (100 - percent) * 0.01;
  rect.top = rect.bottom = Rnd(py);
  // The primary scale stands to the left of the data area, so its ticks end at its right edge; the
  // secondary scale's start at its left edge.
  if (primary) {
    rect.left = Rnd(r.right - m_iTickLength);
    rect.right = Rnd(r.right);
  } else {
    rect.left = Rnd(r.left);
    rect.right = Rnd(r.left + m_iTickLength);
  }
}

void CLayoutManager::GetYTickLabelRect(double percent, Rect& rect, bool primary) {
  const CRegionRect r = RectOf(primary ? u"YPRIMESCALE" : u"YSECSCALE");
  const double py = r.top + (r.bottom - r.top) * (100 - percent) * 0.01;
  rect.top = rect.bottom = Rnd(py);
  rect.left = Rnd(r.left + 5);
  // Two tick lengths stay free between a primary label and the data area: one for the tick, one as
  // a gap.
  rect.right = primary ? Rnd(r.right - 2 * m_iTickLength) : Rnd(r.right);
}

void CLayoutManager::GetXTickLabelRect(double percent, Rect& rect, bool primary, int angle) {
  const CRegionRect r = RectOf(primary ? u"XPRIMESCALE" : u"XSECSCALE");
  const double px = r.left + (r.right - r.left) * percent * 0.01;
  const int t = m_iTickLength;
  // Level labels get a box 200 pixels wide centred on the tick. For the primary scale the line is
  // centred in what remains below two tick lengths: a scale from 100 to 140 with ticks of 5 gives
  // 110 + 15 = 125.
  if (angle == 0) {
    rect.left = Rnd(px - 100);
    rect.right = rect.left + 200;
    rect.top = rect.bottom =
        primary ? Rnd(r.top + 2 * t + (r.bottom - r.top - 2 * t) * 0.5) : Rnd(r.top + (r.bottom - r.top) * 0.5);
    return;
  }
  const double a = angle * kPi / 180.0;
  if (primary) {
    rect.right = Rnd(px);
    rect.left = Rnd(rect.right - 100 * std::cos(a));
    rect.bottom = Rnd(r.top + 2 * t);
    rect.top = Rnd(rect.bottom + 100 * std::sin(a));
  } else {
    // Above the data area the line starts at the tick instead and rises away from it, so the label
    // does not run into the data.
    rect.left = Rnd(px);
    rect.right = Rnd(rect.left + 100 * std::cos(a));
    rect.top = Rnd(r.bottom - 2 * t);
    rect.bottom = Rnd(rect.top - 100 * std::sin(a));
  }
}

// --- Categories ---

CLayoutManager::Slot CLayoutManager::Category(double length, int category, int categoryCount, int barCount,
                                              double gap) const {
  const double m = m_dCategoryMargin;
  const double slot = (1 - 2 * m) * length / categoryCount;
  const double start = category * slot + length * m;
  return Slot{slot * (1 - gap) / barCount, slot * gap * 0.5 + start};
}

void CLayoutManager::GetBarRect(double fromPercent, double toPercent, int category, int categoryCount, int bar,
                                int barCount, double gap, bool vertical, Rect& rect) {
  const CRegionRect r = RectOf(u"DATA");
  const double width = r.right - r.left;
  const double height = r.bottom - r.top;
  // Categories run along the width for vertical bars and down the height for horizontal ones.
  const Slot slot = Category(vertical ? width : height, category, categoryCount, barCount, gap);
  if (vertical) {
    rect.left = Rnd(bar * slot.barWidth + slot.offset);
    // The same expression gives the next bar's left edge, so neighbouring bars round to a common
    // pixel without gap or overlap.
    rect.right = Rnd((bar + 1) * slot.barWidth + slot.offset);
    // Flipped because pixels count downwards: in a height of 200, a bar from 0 to 75 percent has
    // top 50 and bottom 200. Horizontal bars need no flip.
    rect.top = Rnd(height * (100 - toPercent) * 0.01);
    rect.bottom = Rnd(height * (100 - fromPercent) * 0.01);
  } else {
    rect.top = Rnd(bar * slot.barWidth + slot.offset);
    rect.bottom = Rnd((bar + 1) * slot.barWidth + slot.offset);
    rect.left = Rnd(fromPercent * width * 0.01);
    rect.right = Rnd(toPercent * width * 0.01);
  }
}

void CLayoutManager::GetCategoryLabelRect(int category, int categoryCount, int bar, int barCount, double gap, int angle,
                                          bool xAxis, Rect& rect) {
  if (!xAxis) {
    // The Y scale shares its grid row with the data area, so slots computed from its height line
    // up with horizontal bars.
    const CRegionRect r = RectOf(u"YPRIMESCALE");
    const Slot slot = Category(r.bottom - r.top, category, categoryCount, barCount, gap);
    rect.left = Rnd(r.left);
    rect.right = Rnd(r.right - 2 * m_iTickLength);
    rect.top = rect.bottom = Rnd(r.top + slot.offset + slot.barWidth * 0.5);
    return;
  }
  const CRegionRect r = RectOf(u"XPRIMESCALE");
  const Slot slot = Category(r.right - r.left, category, categoryCount, barCount, gap);
  if (angle == 0) {
    // A level label gets exactly the width of its bar, shifted by the scale's left edge.
    rect.left = Rnd(bar * slot.barWidth + r.left + slot.offset);
    rect.right = Rnd((bar + 1) * slot.barWidth + r.left + slot.offset);
    rect.top = rect.bottom = Rnd(r.top + (r.bottom - r.top) * 0.5);
    return;
  }
  const double a = angle * kPi / 180.0;
  // A slanted label ends under the middle of its bar: bar 0, 120 wide at offset 380 in a scale
  // starting at 50, gives 60 + 50 + 380 = 490. At 30 degrees its left end is then 490 - 87 = 403.
  rect.right = Rnd((bar + 0.5) * slot.barWidth + r.left + slot.offset);
  rect.left = rect.right - Rnd(100 * std::cos(a));
  rect.bottom = Rnd(r.top + 10);
  // As with slanted tick labels, top is the lower end of the line and has the larger y.
  rect.top = Rnd(100 * std::sin(a)) + rect.bottom;
}

void CLayoutManager::GetExtraLabelCaptionRect(int line, Rect& rect) {
  auto* band = dynamic_cast<CRegionBarExtraLabel*>(Find(u"BAREXTRALABEL"));
  if (!band) return;
  CRegionRect r;
  band->GetRect(r);
  // The caption takes its height from the band but its width from the Y-axis label's region, so it
  // stands to the left of the values it names.
  const CRegionRect label = RectOf(u"YAXISLABEL");
  rect.top = rect.bottom = Rnd(band->GetLineOffset(line) + r.top);
  rect.left = Rnd(label.left);
  rect.right = Rnd(label.right);
}

void CLayoutManager::GetExtraLabelRect(int category, int categoryCount, int bar, int barCount, double gap, int line,
                                       Rect& rect) {
  auto* band = dynamic_cast<CRegionBarExtraLabel*>(Find(u"BAREXTRALABEL"));
  if (!band) return;
  CRegionRect r;
  band->GetRect(r);
  // The band stands in the data area's grid column, so the same slots put each label under its
  // bar. The left edge is added here because, unlike GetBarRect, the result is not relative to the
  // region.
  const Slot slot = Category(r.right - r.left, category, categoryCount, barCount, gap);
  rect.left = Rnd(bar * slot.barWidth + r.left + slot.offset);
  rect.right = Rnd((bar + 1) * slot.barWidth + r.left + slot.offset);
  // The same height as the caption of this line, so both read as one row.
  rect.top = rect.bottom = Rnd(band->GetLineOffset(line) + r.top);
}
