/*
 * Sizes the regions of a chart and places them on a grid of rows and columns. OnDimensionChanged
 * derives scale factors from the chart size, GetPreferredSize uses them to measure each region's
 * texts, and CPanel combines those sizes into columns and rows and gives its children their
 * rectangles. Measuring also stores line heights and column counts in the legends, so it is more
 * than a query. Regions are looked up by name with a visitor that walks the nested panels.
 */
#include "core/charts/GraphLayout.h"

#include <algorithm>
#include <cmath>

#include "groundwork/DebugHelper.h"
#include "groundwork/TextExtent.h"

namespace {

constexpr double kPi = 3.1415926535;

double Radians(int degrees) { return degrees * kPi / 180.0; }

}  // namespace

// --- CRegion ---

CRegion::CRegion(const char16_t* name, int fontSize) : m_name(name ? name : u""), m_iFontSize(fontSize) {}

// Charts of at least 600 by 400 use full scale, and smaller ones shrink in proportion. A 300 by
// 300 chart gets 0.5 across and 0.75 down, and its fonts follow the smaller factor, 0.5.
void CRegion::OnDimensionChanged(int width, int height) {
  m_dXScale = width >= 600 ? 1.0 : width / 600.0;
  m_dYScale = height >= 400 ? 1.0 : height * 0.0025;
  m_dFontScale = std::min(m_dXScale, m_dYScale);
}

// Rounds up, so a positive size never shrinks to 0: size 10 at scale 0.75 gives 8.
int CRegion::GetScaledFontSize() const { return static_cast<int>(std::ceil(m_iFontSize * m_dFontScale)); }

void CRegion::MeasureText(const std::u16string& text, double& width, double& height) const {
  SIZE size{0, 0};
  groundwork::GetTextExtent(text.c_str(), GetScaledFontSize(), m_sFontName.c_str(), &size);
  width = size.cx;
  height = size.cy;
}

void CRegion::MeasureTexts(const std::vector<std::u16string>& texts, const std::u16string& fontName, double& width,
                           double& height) const {
  SIZE size{0, 0};
  groundwork::GetMaxTextExtent(texts, GetScaledFontSize(), fontName.c_str(), &size);
  width = size.cx;
  height = size.cy;
}

// Empty or null text also hides the region, and MeasureGrid then reserves no room for it.
void CRegionTextBase::SetText(const char16_t* text) {
  m_sText = text ? text : u"";
  SetVisible(!m_sText.empty());
}

void CRegionTextBase::GetPreferredSize(double& width, double& height) {
  width = height = 0;
  if (m_sText.empty()) return;
  double w, h;
  MeasureText(m_sText, w, h);
  width = w;
  height = RoundHalfUp(h * 1.5);
}

// The text runs vertically, so its measures change places: a text 100 wide and 20 high needs a
// region 30 wide and 100 high.
void CRegionYAxisLabel::GetPreferredSize(double& width, double& height) {
  width = height = 0;
  if (m_sText.empty()) return;
  double w, h;
  MeasureText(m_sText, w, h);
  width = RoundHalfUp(h * 1.5);
  height = w;
}

// --- Scales ---

void CRegionXScale::SetLabels(const char16_t* fontName, const std::vector<std::u16string>& labels, int angle,
                              bool ticks) {
  m_iAngle = angle;
  SetFontName(fontName);
  m_vLabels = labels;
  m_bTicks = ticks;
}

// Asks for no width of its own, leaving the column's width to the other regions in it. The labels
// affect the height alone.
void CRegionXScale::GetPreferredSize(double& width, double& height) {
  double mw, mh;
  MeasureTexts(m_vLabels, m_sFontName, mw, mh);
  width = 0;
  if (m_iAngle <= 0) {
    height = m_bTicks ? m_iTickLength + m_iGap + mh : mh;
  } else {
    // The height of a text box turned by the angle, where the sine of 90 minus the angle is its
    // cosine. At 30 degrees, a text 60 wide and 12 high takes about 10.4 + 30 = 40.4, plus tick
    // and gap.
    height = std::sin(Radians(90 - m_iAngle)) * mh + std::sin(Radians(m_iAngle)) * mw + m_iTickLength + m_iGap;
  }
}

void CRegionYScale::SetLabels(const char16_t*, const std::vector<std::u16string>& labels, bool ticks) {
  m_vLabels = labels;
  m_bTicks = ticks;
}

void CRegionYScale::GetPreferredSize(double& width, double& height) {
  double mw, mh;
  MeasureTexts(m_vLabels, m_sFontName, mw, mh);
  width = m_bTicks ? m_iTickLength + m_iGap + mw : mw + 10;
  height = static_cast<double>(m_vLabels.size()) * mh;
}

// --- Data area ---

void CRegionData::OnDimensionChanged(int width, int height) {
  CRegion::OnDimensionChanged(width, height);
  // Asks for half the chart in each direction. A panel can enlarge this through Stretch but does
  // not reduce it.
  m_dPreferredWidth = width * 0.5;
  m_dPreferredHeight = height * 0.5;
}

void CRegionData::GetPreferredSize(double& width, double& height) {
  width = m_dPreferredWidth;
  height = m_dPreferredHeight;
}

// --- Legends ---

void CRegionLegend::SetItems(const char16_t* fontName, const std::vector<std::u16string>& texts) {
  m_vTexts = texts;
  SetFontName(fontName);
}

double CRegionLegend::GetSymbolWidth() const {
  return std::max(m_iSymbolBaseWidth * m_dXScale, double(m_iSymbolMinimum));
}

void CRegionLegend::GetPreferredSize(double& width, double& height) {
  double mw, mh;
  MeasureTexts(m_vTexts, m_sFontName, mw, mh);
  width = GetSymbolWidth() + mw * 1.2;
  // Lines are spaced at 1.25 times the text height, so 4 entries of height 16 need 80. The line
  // height stored below is the unspaced 16.
  height = static_cast<double>(m_vTexts.size()) * mh * 1.25;
  m_dLineHeight = mh;
}

void CRegionWideLegend::SetItems(const char16_t* fontName, const std::vector<std::u16string>& texts) {
  m_sLegendFontName = fontName ? fontName : u"";
  m_vTexts = texts;
}

void CRegionWideLegend::OnDimensionChanged(int width, int height) {
  CRegion::OnDimensionChanged(width, height);
  m_iLineWidth = width - 20;
}

double CRegionWideLegend::GetSymbolWidth() const {
  return std::max(m_iSymbolBaseWidth * m_dXScale, double(m_iSymbolMinimum));
}

void CRegionWideLegend::GetPreferredSize(double& width, double& height) {
  const size_t n = m_vTexts.size();
  // Returns before measuring, so the line height and column count keep their earlier values.
  if (n == 0) {
    width = m_iLineWidth;
    height = 0;
    return;
  }
  double mw, mh;
  MeasureTexts(m_vTexts, m_sLegendFontName, mw, mh);
  m_dLineHeight = mh;
  const double cell = GetSymbolWidth() + mw;
  // As many whole cells as fit on a line: 580 over cells of 150 gives 3. A cell wider than the
  // line still gets one column, and the width below grows to hold it.
  m_iColumnCount = std::max(1, static_cast<int>(std::floor(m_iLineWidth / cell)));
  // Small counts are handled apart because n is unsigned and n - 2 would wrap around. With 3
  // columns, 5 entries reserve 3 rows and 8 entries reserve 4.
  const size_t rows = n <= 2 ? 2 : (n - 2) / static_cast<size_t>(m_iColumnCount) + 2;
  width = std::max(double(m_iLineWidth), cell);
  height = m_dLineHeight * 1.25 * static_cast<double>(rows);
}

void CRegionBarExtraLabel::GetPreferredSize(double& width, double& height) {
  double w, h;
  // A fixed run of digits stands in for the real texts, so the reserved three lines depend on the
  // font and not on the data.
  MeasureText(u"1234567890", w, h);
  m_dLineHeight = h;
  width = 0;
  height = h * 1.25 * 3;
}

// --- CPanel ---

CPanel::~CPanel() {
  // The panel owns the regions it stores and ends them through Destroy, not through delete.
  for (auto& [cell, region] : m_mapRegion) region->Destroy();
}

// Each column becomes as wide as its widest visible region and each row as high as its highest. A
// row or column with nothing but hidden regions gets no entry and so takes no space.
CPanel::Grid CPanel::MeasureGrid() {
  Grid grid;
  for (auto& [cell, region] : m_mapRegion) {
    if (!region->IsVisible()) continue;
    double w = 0, h = 0;
    region->GetPreferredSize(w, h);
    auto [column, inserted] = grid.columns.try_emplace(cell.second, w);
    if (!inserted) column->second = std::max(column->second, w);
    auto [row, rowInserted] = grid.rows.try_emplace(cell.first, h);
    if (!rowInserted) row->second = std::max(row->second, h);
    if (region->GetStretch(0) == 1) grid.stretchColumns[cell.second] = true;
    if (region->GetStretch(1) == 1) grid.stretchRows[cell.first] = true;
  }
  return grid;
}

namespace {

double Sum(const std::map<int, double>& sizes) {
  double sum = 0;
  for (const auto& [index, size] : sizes) sum += size;
  return sum;
}

// Shares the spare room among the stretching entries; never takes room away.
void Stretch(std::map<int, double>& sizes, const std::map<int, bool>& stretching, double available) {
  const double used = Sum(sizes);
  // Also keeps the division below from running with no stretching entry.
  if (stretching.empty() || !(used < available)) return;
  // With 600 available, 480 used and two stretching columns, each gains 60. MeasureGrid marks a
  // column or row as stretching only after recording its size, so the loop adds to existing
  // entries.
  const double extra = (available - used) / static_cast<double>(stretching.size());
  for (const auto& [index, on] : stretching) sizes[index] += extra;
}

}  // namespace

void CPanel::GetPreferredSize(double& width, double& height) {
  const Grid grid = MeasureGrid();
  width = Sum(grid.columns) + 2 * m_dInset;
  height = Sum(grid.rows) + 2 * m_dInset;
}

// Measures again, so the rectangles follow the current texts and visibility. If the regions need
// more room than the rectangle offers, they keep their sizes and run past its right or bottom
// edge.
void CPanel::SetRect(const CRegionRect& rect) {
  m_rect = rect;
  Grid grid = MeasureGrid();
  Stretch(grid.columns, grid.stretchColumns, rect.right - rect.left - 2 * m_dInset);
  Stretch(grid.rows, grid.stretchRows, rect.bottom - rect.top - 2 * m_dInset);
  double x = rect.left + m_dInset;
  for (const auto& [column, width] : grid.columns) {
    double y = rect.top + m_dInset;
    for (const auto& [row, height] : grid.rows) {
      // Grid positions without a region are passed over, but their width and height still advance
      // the position. A hidden region receives a rectangle when its row and column both exist.
      auto child = m_mapRegion.find({row, column});
      if (child != m_mapRegion.end()) child->second->SetRect(CRegionRect(x, x + width, y, y + height));
      y += height;
    }
    x += width;
  }
}

// Visits the panel itself before its children and checks for completion before each child. If the
// last child completes the search, the result is still false, so FindRegion relies on the finder
// and not on this value.
bool CPanel::Accept(IRegionVisitor* visitor) {
  visitor->Visit(this);
  for (auto& [cell, region] : m_mapRegion) {
    if (visitor->IsDone()) return true;
    region->Accept(visitor);
  }
  return false;
}

// A panel stretches as soon as one visible child does, which lets nested panels pass the wish
// outward.
int CPanel::GetStretch(int direction) {
  for (auto& [cell, region] : m_mapRegion) {
    if (region->IsVisible() && region->GetStretch(direction) == 1) return 1;
  }
  return 0;
}

// A cell holds one region. If it is already taken, the first region stays and the new one is not
// stored, so the panel will not destroy it.
void CPanel::AddRegion(IRegion* region, int row, int column) {
  auto itr = m_mapRegion.find({row, column});
  if (!(itr == m_mapRegion.end())) {
    if (DebugHlpr_MASSERT("itr == m_mapRegion.end()", "GraphLayout", 377) == IDCANCEL) platform::DebugBreak();
    return;
  }
  m_mapRegion.emplace(std::make_pair(row, column), region);
}

IRegion* CPanel::FindRegion(const char16_t* name) {
  CRgnVisitorFind finder(name);
  Accept(&finder);
  return finder.GetRegion();
}

// Names must match exactly. Setting the done flag ends the walk, so the first match is the one
// kept.
bool CRgnVisitorFind::Visit(IRegion* region) {
  if (region->GetName() != m_sName) return false;
  m_pRegion = region;
  m_bDone = true;
  return true;
}
