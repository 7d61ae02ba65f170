// The chart regions, the panel grid and the layout manager's tree and geometry. Expected
// sizes come from the text measurement itself, so no font's pixels are pinned.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/charts/LayoutManager.h"
#include "groundwork/TextExtent.h"
#include "testkit/TestKit.h"

namespace {

// Measures with the same utility the regions are expected to agree with. The size must be the
// scaled font size, or the comparison fails on a chart that is not at full scale.
SIZE Extent(const std::u16string& text, int size, const char16_t* face = u"Tahoma") {
  SIZE s{0, 0};
  groundwork::GetTextExtent(text.c_str(), size, face, &s);
  return s;
}

// A region of a fixed preferred size, for the grid.
class CFixedRegion : public CRegion {
 public:
  CFixedRegion(const char16_t* name, double w, double h, int stretch = 0)
      : CRegion(name), m_w(w), m_h(h), m_stretch(stretch) {}
  // The fixed size ignores any scaling, so the grid's sums can be worked out by hand.
  void GetPreferredSize(double& w, double& h) override {
    w = m_w;
    h = m_h;
  }
  // The same stretch is given for both directions; the argument is not looked at.
  int GetStretch(int) override { return m_stretch; }

 private:
  double m_w, m_h;
  int m_stretch;
};

// Copies the rectangle out through GetRect. A region that was never laid out gives whatever its
// own rectangle holds, so call this after SetRect or DoLayout.
CRegionRect RectOf(IRegion* region) {
  CRegionRect r;
  region->GetRect(r);
  return r;
}

TEST(ChartRegions, ScalesFollowTheRequestedSize) {
  CRegionGraphTitle title(u"TITLE");
  // The reference size is 600 by 400, so the scales are 300/600 = 0.5 and 400/400 = 1. Fonts
  // follow the smaller one: 16 * 0.5 = 8.
  title.OnDimensionChanged(300, 400);
  EXPECT_DOUBLE_EQ(title.GetXScale(), 0.5);
  EXPECT_DOUBLE_EQ(title.GetYScale(), 1.0);
  EXPECT_DOUBLE_EQ(title.GetFontScale(), 0.5);
  EXPECT_EQ(title.GetScaledFontSize(), 8);
  title.SetText(u"Quarterly yield");
  double w, h;
  title.GetPreferredSize(w, h);
  // The text is measured at the scaled size 8, not at 16. The region adds half a line to the
  // height and rounds to whole pixels.
  const SIZE s = Extent(u"Quarterly yield", 8);
  EXPECT_EQ(w, s.cx);
  EXPECT_EQ(h, std::floor(s.cy * 1.5 + 0.5));
  // Larger than the reference never grows the fonts.
  title.OnDimensionChanged(1200, 900);
  // 1200 by 900 would give factors of 2 and 2.25, but the font scale stops at 1.
  EXPECT_EQ(title.GetScaledFontSize(), 16);
}

TEST(ChartRegions, TextRegionsMeasureTheirTextAndHideWhenEmpty) {
  CRegionYAxisLabel yLabel(u"Y");
  yLabel.SetText(u"Defects");
  double w, h;
  yLabel.GetPreferredSize(w, h);
  // The label's font size at full scale is 14. Its width comes from the text's height and its
  // height from the text's width.
  const SIZE s = Extent(u"Defects", 14);
  EXPECT_EQ(w, std::floor(s.cy * 1.5 + 0.5));  // runs vertically
  EXPECT_EQ(h, s.cx);
  EXPECT_TRUE(yLabel.IsVisible());
  yLabel.SetText(u"");
  // Visibility follows the text, so an axis label needs no separate call to be hidden, and its
  // preferred size falls to zero with it.
  EXPECT_FALSE(yLabel.IsVisible());
  yLabel.GetPreferredSize(w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST(ChartRegions, ScalesMeasureTheirLabels) {
  const std::vector<std::u16string> labels = {u"0", u"250", u"12500"};
  // The largest width and the largest height over all labels; the expected sizes of both scales
  // are built from it.
  SIZE m{0, 0};
  groundwork::GetMaxTextExtent(labels, 10, u"Tahoma", &m);
  CRegionYScale y(u"YPRIMESCALE");
  for (bool ticks : {true, false}) {
    y.SetLabels(u"Courier", labels, ticks);  // the font name is not used
    double w, h;
    y.GetPreferredSize(w, h);
    // The y scale reserves 10 for the ticks even when they are off, so switching them does not
    // move the data area sideways.
    EXPECT_EQ(w, m.cx + 10) << ticks;
    EXPECT_EQ(h, 3 * m.cy) << ticks;
  }

  CRegionXScale x(u"XPRIMESCALE");
  x.SetLabels(u"Tahoma", labels, 0, /*ticks=*/true);
  double w, h;
  x.GetPreferredSize(w, h);
  // The x scale asks for no width of its own; it takes what its column in the grid has.
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 10 + m.cy);
  x.SetLabels(u"Tahoma", labels, 0, /*ticks=*/false);
  x.GetPreferredSize(w, h);
  EXPECT_EQ(h, m.cy);
  x.SetLabels(u"Tahoma", labels, 90, /*ticks=*/false);  // turned labels keep the tick room
  x.GetPreferredSize(w, h);
  // At 90 degrees the label's width becomes the height. The comparison has a tolerance because the
  // turned size need not come out exact in floating point.
  EXPECT_NEAR(h, m.cx + 10, 1e-6);
}

TEST(ChartRegions, WideLegendFlowsEntriesIntoColumns) {
  // Texts of one width w: the columns are floor(line width / (symbol + w)).
  const std::u16string entry = u"Series";
  const double w = Extent(entry, 10).cx;
  CRegionWideLegend legend(u"WIDELEGEND");
  legend.SetItems(u"Tahoma", {u"Title", entry, entry, entry, entry});
  // Room for five cells of entry width. The cast drops the fraction, so the added 1 keeps the
  // fifth cell from being lost.
  const int lineWidth = static_cast<int>(5 * (50 + w)) + 1;
  legend.SetLineWidth(lineWidth);
  double pw, ph;
  legend.GetPreferredSize(pw, ph);
  // All cells share the width of the widest text, and the title counts too. A title wider than the
  // entries therefore lowers the number of columns.
  const double mw = std::max(w, double(Extent(u"Title", 10).cx));
  const int columns = static_cast<int>(std::floor(lineWidth / (50 + mw)));
  EXPECT_EQ(legend.GetColumnCount(), columns);
  // One row for the title and the rest for the four entries, rounded up. With 4 columns this is 3
  // / 4 + 2 = 2 rows, with 3 columns 3 / 3 + 2 = 3.
  const int rows = (5 - 2) / columns + 2;
  EXPECT_DOUBLE_EQ(ph, legend.GetLineHeight() * 1.25 * rows);
  EXPECT_DOUBLE_EQ(pw, lineWidth);

  legend.SetLineWidth(10);  // narrower than one cell: one column, one row per entry
  legend.GetPreferredSize(pw, ph);
  EXPECT_EQ(legend.GetColumnCount(), 1);
  EXPECT_DOUBLE_EQ(ph, legend.GetLineHeight() * 1.25 * 5);
  // The preferred width can exceed the line width that was set: one cell is the least the legend
  // asks for, even when the line is only 10 wide.
  EXPECT_DOUBLE_EQ(pw, 50 + mw);

  legend.SetItems(u"Tahoma", {});
  legend.GetPreferredSize(pw, ph);
  // With no texts the line width is still reported, but the height is 0, so the legend's row takes
  // no room.
  EXPECT_EQ(pw, 10);
  EXPECT_EQ(ph, 0);
  // The symbol never shrinks below 20.
  legend.OnDimensionChanged(120, 400);
  // Scaled by 120/600 the symbol width of 50 would be 10, so the lower bound of 20 applies.
  EXPECT_DOUBLE_EQ(legend.GetSymbolWidth(), 20);
  EXPECT_EQ(legend.GetColumnCount(), 1);
}

TEST(ChartPanel, GridGivesSpareRoomToStretchingCellsOnly) {
  CPanel panel(u"P");
  panel.SetInset(10);
  auto* a = new CFixedRegion(u"A", 30, 20);
  auto* b = new CFixedRegion(u"B", 50, 10, 1);
  auto* c = new CFixedRegion(u"C", 40, 25);
  auto* hidden = new CFixedRegion(u"H", 500, 500);
  // Column 0 is as wide as the wider of A and C, 40, and row 0 as high as the higher of A and B,
  // 20. Column 1 is 50 wide and row 1 is 25 high.
  panel.AddRegion(a, 0, 0);
  panel.AddRegion(b, 0, 1);
  panel.AddRegion(c, 1, 0);
  panel.AddRegion(hidden, 2, 2);
  // Hiding the region after it was added is enough: its 500 by 500 must not show in the sizes
  // measured below.
  hidden->SetVisible(false);
  double w, h;
  panel.GetPreferredSize(w, h);
  EXPECT_EQ(w, 40 + 50 + 20);
  EXPECT_EQ(h, 20 + 25 + 20);
  // The panel takes its stretch from its children, here from B alone, so nested panels pass it up
  // to the root.
  EXPECT_EQ(panel.GetStretch(0), 1);

  panel.SetRect(CRegionRect(0, 200, 0, 100));
  // Column 1 and row 0 stretch: 200 - 20 - 90 = 90 more width, 100 - 20 - 45 = 35 more height.
  EXPECT_EQ(RectOf(a), CRegionRect(10, 50, 10, 65));
  // B gets the full height of its stretched row, 20 + 35 = 55, although it asks for only 10. A
  // cell's region fills the cell.
  EXPECT_EQ(RectOf(b), CRegionRect(50, 190, 10, 65));
  EXPECT_EQ(RectOf(c), CRegionRect(10, 50, 65, 90));
  EXPECT_EQ(RectOf(hidden), CRegionRect());  // its row and column have no entry

  // Too little room takes nothing away: the grid runs past the rectangle.
  panel.SetRect(CRegionRect(0, 50, 0, 30));
  EXPECT_EQ(RectOf(b), CRegionRect(50, 100, 10, 30));

  // Every child hidden: only the insets, and no stretch.
  a->SetVisible(false);
  b->SetVisible(false);
  c->SetVisible(false);
  panel.GetPreferredSize(w, h);
  EXPECT_EQ(w, 20);
  EXPECT_EQ(h, 20);
  // B still has a stretch of 1 but is hidden, and a hidden region must not make the panel claim
  // spare room.
  EXPECT_EQ(panel.GetStretch(0), 0);
  EXPECT_EQ(panel.GetStretch(1), 0);
}

TEST(ChartPanel, TakenCellIsReportedAndLeftToTheCaller) {
  CPanel panel(u"P");
  panel.AddRegion(new CFixedRegion(u"A", 1, 1), 0, 0);
  // A stack object works here only because the panel refuses it and keeps no pointer to it. A
  // region that the panel accepts is made with new in these tests and never deleted by them.
  CFixedRegion second(u"B", 1, 1);
  lvtest::ScopedMessageBoxAnswer answer(IDNO);
  panel.AddRegion(&second, 0, 0);
  ASSERT_EQ(answer.shown().size(), 1u);
  const std::string text = lvtest::Utf8(answer.shown()[0].text);
  // The message holds the text of the failed condition, so renaming the iterator or the map in the
  // panel's code breaks this check too.
  EXPECT_NE(text.find("itr == m_mapRegion.end()"), std::string::npos);
  EXPECT_NE(text.find("GraphLayout"), std::string::npos);
  EXPECT_NE(text.find("377"), std::string::npos);
  EXPECT_EQ(panel.FindRegion(u"B"), nullptr);
  EXPECT_NE(panel.FindRegion(u"A"), nullptr);
}

TEST(ChartPanel, FindWalksPreOrderFromThePanelItself) {
  CPanel root(u"ROOT");
  // The nested panel and a later plain region share the name X. Names need not be unique, and a
  // lookup gives the first match of the walk.
  auto* inner = new CPanel(u"X");
  inner->AddRegion(new CFixedRegion(u"deep", 1, 1), 0, 0);
  root.AddRegion(inner, 0, 0);
  auto* later = new CFixedRegion(u"X", 1, 1);
  root.AddRegion(later, 0, 1);
  EXPECT_EQ(root.FindRegion(u"ROOT"), &root);
  EXPECT_EQ(root.FindRegion(u"X"), inner);  // the panel comes before the later region
  EXPECT_NE(root.FindRegion(u"deep"), nullptr);
  EXPECT_EQ(root.FindRegion(u"x"), nullptr);  // case-sensitive
}

// --- The layout manager ---

TEST(LayoutManager, BuildsTheSixteenRegionsInTheirCells) {
  CLayoutManager layout;
  struct Expected {
    const char16_t* name;
    const char16_t* parent;
  };
  // Fifteen names; the root GRAPH itself makes the sixteenth region in the count below.
  const Expected regions[] = {{u"TITLE", u"GRAPH"},          {u"WIDELEGEND", u"GRAPH"},   {u"NON_TITLE", u"GRAPH"},
                              {u"YAXISLABEL", u"NON_TITLE"}, {u"YSECAXISLABEL", nullptr}, {u"XAXISLABEL", nullptr},
                              {u"XPRIMESCALE", nullptr},     {u"XSECSCALE", nullptr},     {u"YPRIMESCALE", nullptr},
                              {u"YSECSCALE", nullptr},       {u"DATA", nullptr},          {u"MARGIN1", nullptr},
                              {u"LEGEND", nullptr},          {u"MARGIN2", nullptr},       {u"BAREXTRALABEL", nullptr}};
  int count = 0;
  struct Counter : IRegionVisitor {
    int& n;
    explicit Counter(int& c) : n(c) {}
    // The comma expression counts the region and then returns false. With IsDone also false the
    // walk does not end early, so every region of the tree is counted.
    bool Visit(IRegion*) override { return ++n, false; }
    bool IsDone() override { return false; }
  } counter(count);
  layout.GetRoot()->Accept(&counter);
  EXPECT_EQ(count, 16);
  for (const Expected& r : regions) EXPECT_NE(layout.GetRoot()->FindRegion(r.name), nullptr) << lvtest::Utf8(r.name);
  EXPECT_EQ(layout.GetRoot()->GetName(), u"GRAPH");

  // Only the data area stretches, so the panels holding it stretch both ways.
  EXPECT_EQ(layout.GetRoot()->GetStretch(0), 1);
  EXPECT_EQ(layout.GetRoot()->FindRegion(u"NON_TITLE")->GetStretch(1), 1);
  // Hiding the data area takes away the only stretch in the tree, and the root reports it at once,
  // without a new layout.
  layout.SetRegionVisible(u"DATA", /*visible=*/false);
  EXPECT_EQ(layout.GetRoot()->GetStretch(0), 0);
}

TEST(LayoutManager, FontSizesAndScaleFactor) {
  CLayoutManager layout;
  // SetGraphSize takes both sides by reference because it may enlarge them. It returns true only
  // when it did, so these calls need variables and not literals.
  int w = 600, h = 400;
  EXPECT_FALSE(layout.SetGraphSize(w, h));
  EXPECT_EQ(layout.GetFontSize(u"TITLE"), 16);
  EXPECT_EQ(layout.GetFontSize(u"GRAPH"), 10);
  // A name that no region has gives 10, the same size as the root, and not an error.
  EXPECT_EQ(layout.GetFontSize(u"NOSUCH"), 10);
  w = 450;
  layout.SetGraphSize(w, h);
  // 450/600 = 0.75, and 16 * 0.75 = 12.
  EXPECT_EQ(layout.GetFontSize(u"TITLE"), 12);

  struct Case {
    int w, h;
    // The expected result of scaling 8 by the smaller of w/600 and h/400, at most 1. For 600 by
    // 300 that is 300/400 = 0.75, which gives 6.
    int scaled8;
  } cases[] = {{300, 200, 4}, {300, 400, 4}, {600, 300, 6}, {600, 400, 8}, {1200, 900, 8}};
  for (const Case& c : cases) {
    // Copies, because the call could write a grown size back into the table.
    int cw = c.w, ch = c.h;
    EXPECT_FALSE(layout.SetGraphSize(cw, ch)) << c.w << "x" << c.h;
    EXPECT_EQ(layout.ScaleLength(8), c.scaled8) << c.w << "x" << c.h;
  }
}

TEST(LayoutManager, GrowsToTheRoomTheRegionsNeed) {
  CLayoutManager layout;
  // 200 wide letters at font size 16 need far more than the 580 that the insets leave of a 600
  // wide chart.
  std::u16string title(200, u'W');
  layout.SetTitle(title.c_str());
  int w = 600, h = 400;
  EXPECT_TRUE(layout.SetGraphSize(w, h));
  // The title's width plus the root's inset on both sides; the height is kept.
  EXPECT_EQ(w, Extent(title, 16).cx + 20);
  EXPECT_EQ(h, 400);
  int kw, kh;
  // The layout keeps the grown size, not the requested one, so later geometry agrees with what the
  // caller was told.
  layout.GetGraphSize(kw, kh);
  EXPECT_EQ(kw, w);
  EXPECT_EQ(layout.ScaleLength(10), 10);
}

// A laid-out chart with every optional region shown.
class LayoutGeometry : public ::testing::Test {
 protected:
  // The order matters: the texts come first because SetGraphSize measures them to settle the size.
  // DoLayout then hands out the rectangles, and only after that can data be read.
  void SetUp() override {
    layout.SetTitle(u"Title");
    layout.SetXAxisLabel(u"Week");
    layout.SetYAxisLabel(u"Defects");
    layout.SetXScale(/*primary=*/true, u"Tahoma", {u"0", u"50", u"100"}, 0, /*ticks=*/true);
    layout.SetYScale(/*primary=*/true, u"Tahoma", {u"0", u"500"}, /*ticks=*/true);
    layout.SetLegend(/*wide=*/false, u"Tahoma", {u"Series", u"A", u"Bee"});
    int w = 600, h = 400;
    layout.SetGraphSize(w, h);
    layout.DoLayout();
    data = Region(u"DATA");
  }
  // The name must belong to an existing region, since the result of FindRegion is used without a
  // check for null.
  CRegionRect Region(const char16_t* name) { return RectOf(layout.GetRoot()->FindRegion(name)); }
  // Rounds halves upward, for negative values too: -1.5 becomes -1, where std::round would give
  // -2.
  static int Rnd(double v) { return static_cast<int>(std::floor(v + 0.5)); }

  CLayoutManager layout;
  CRegionRect data;
};

TEST_F(LayoutGeometry, RegionsTileTheChart) {
  const CRegionRect title = Region(u"TITLE");
  const CRegionRect xScale = Region(u"XPRIMESCALE");
  const CRegionRect yScale = Region(u"YPRIMESCALE");
  // The root's inset of 10 on each side leaves 10 to 590 of the 600 wide chart.
  EXPECT_EQ(title.left, 10);
  EXPECT_EQ(title.top, 10);
  EXPECT_EQ(title.right, 590);
  // The secondary x scale lies between the title and the data area, so its height, whatever it is,
  // must be added.
  EXPECT_EQ(data.top, title.bottom + Region(u"XSECSCALE").bottom - Region(u"XSECSCALE").top);
  EXPECT_EQ(xScale.top, data.bottom);
  EXPECT_EQ(xScale.left, data.left);
  EXPECT_EQ(yScale.right, data.left);
  EXPECT_EQ(Region(u"XAXISLABEL").bottom, 390);  // the data area took all spare height
  EXPECT_EQ(Region(u"MARGIN2").right, 590);
  EXPECT_EQ(Region(u"MARGIN1").right - Region(u"MARGIN1").left, 10);

  Corvanta::Rect<int> r;
  layout.GetTitleRect(r);
  // Text rectangles are lines for the text to run along: top and bottom are equal, at the middle
  // of the region. The arguments go left, right, top, bottom.
  EXPECT_EQ(r, Corvanta::Rect<int>(10, 590, Rnd(title.top + (title.bottom - title.top) / 2),
                                   Rnd(title.top + (title.bottom - title.top) / 2)));
  layout.GetYAxisLabelRect(r);  // upward
  const CRegionRect yl = Region(u"YAXISLABEL");
  // Top is the larger y here. The reversed ends make the text read from bottom to top.
  EXPECT_EQ(r.top, Rnd(yl.bottom));
  EXPECT_EQ(r.bottom, Rnd(yl.top));
  EXPECT_EQ(r.left, r.right);
  layout.GetDataRect(r);
  EXPECT_EQ(r, Corvanta::Rect<int>(int(data.left), int(data.right), int(data.top), int(data.bottom)));
}

TEST_F(LayoutGeometry, DataAreaLinesAndPoints) {
  const double w = data.right - data.left, h = data.bottom - data.top;
  Corvanta::Rect<int> r;
  layout.GetDataVerticalLine(0, r);
  // Lines and points in the data area count from its own corner, not from the chart's, so the line
  // at 0 percent has x = 0.
  EXPECT_EQ(r, Corvanta::Rect<int>(0, 0, 0, Rnd(h)));
  layout.GetDataVerticalLine(100, r);
  EXPECT_EQ(r.left, Rnd(w));
  layout.GetDataHorizontalLine(0, r);
  // Percentages rise upward while pixels grow downward: 0 percent lies at y = h.
  EXPECT_EQ(r, Corvanta::Rect<int>(0, Rnd(w), Rnd(h), Rnd(h)));
  int x, y;
  layout.GetDataPoint(25, 75, x, y);
  EXPECT_EQ(x, Rnd(w * 0.25));
  // 75 percent up is a quarter of the height down from the top.
  EXPECT_EQ(y, Rnd(h * 0.25));
}

TEST_F(LayoutGeometry, TicksAndTickLabels) {
  const CRegionRect xs = Region(u"XPRIMESCALE");
  const CRegionRect ys = Region(u"YPRIMESCALE");
  const int px = Rnd(xs.left + (xs.right - xs.left) * 0.5);
  Corvanta::Rect<int> r;
  layout.GetXTickRect(50, r, /*primary=*/true);
  // Primary ticks start at the edge shared with the data area and reach 5 pixels into the scale.
  EXPECT_EQ(r, Corvanta::Rect<int>(px, px, Rnd(xs.top), Rnd(xs.top + 5)));
  layout.GetYTickRect(0, r, /*primary=*/true);
  EXPECT_EQ(r, Corvanta::Rect<int>(Rnd(ys.right - 5), Rnd(ys.right), Rnd(ys.bottom), Rnd(ys.bottom)));
  layout.GetYTickLabelRect(100, r, /*primary=*/true);
  // The label stops 10 short of the data area, which leaves room for the tick and a gap after it.
  EXPECT_EQ(r, Corvanta::Rect<int>(Rnd(ys.left + 5), Rnd(ys.right - 10), Rnd(ys.top), Rnd(ys.top)));
  layout.GetXTickLabelRect(50, r, /*primary=*/true, 0);
  // The line is 200 long with its middle on the tick, so text centred on it stands centred under
  // the tick whatever its length.
  EXPECT_EQ(r.left, px - 100);
  EXPECT_EQ(r.right, px + 100);
  EXPECT_EQ(r.top, Rnd(xs.top + 10 + (xs.bottom - xs.top - 10) * 0.5));
  // Turned by 90 degrees: a vertical line 100 long ending 2t below the scale's top.
  layout.GetXTickLabelRect(50, r, /*primary=*/true, 90);
  EXPECT_EQ(r.left, r.right);
  EXPECT_EQ(r.right, px);
  EXPECT_EQ(r.bottom, Rnd(xs.top + 10));
  // Top is below bottom, so the text rises towards the tick and ends near it.
  EXPECT_EQ(r.top - r.bottom, 100);
}

TEST_F(LayoutGeometry, SecondaryScalesTickOnTheirDataEdge) {
  layout.SetYSecAxisLabel(u"Percent");
  // New text changes the room the regions need, so both the size and the layout have to be settled
  // again before rectangles are read.
  int w = 600, h = 400;
  layout.SetGraphSize(w, h);
  layout.DoLayout();
  const CRegionRect xs = Region(u"XSECSCALE");
  const CRegionRect ys = Region(u"YSECSCALE");
  // The tick checks below rely on the scales touching the data area. If they did not, those checks
  // would prove nothing, so the test stops here.
  ASSERT_EQ(xs.bottom, Region(u"DATA").top);
  ASSERT_EQ(ys.left, Region(u"DATA").right);
  const int px = Rnd(xs.left + (xs.right - xs.left) * 0.25);
  // 25 percent from the bottom is 0.75 of the height from the top.
  const int py = Rnd(ys.top + (ys.bottom - ys.top) * 0.75);
  Corvanta::Rect<int> r;
  layout.GetXTickRect(25, r, /*primary=*/false);
  EXPECT_EQ(r, Corvanta::Rect<int>(px, px, Rnd(xs.bottom - 5), Rnd(xs.bottom)));
  layout.GetYTickRect(25, r, /*primary=*/false);
  EXPECT_EQ(r, Corvanta::Rect<int>(Rnd(ys.left), Rnd(ys.left + 5), py, py));
  layout.GetYTickLabelRect(25, r, /*primary=*/false);
  EXPECT_EQ(r, Corvanta::Rect<int>(Rnd(ys.left + 5), Rnd(ys.right), py, py));
  layout.GetXTickLabelRect(25, r, /*primary=*/false, 0);
  // Here the label stands at the middle of the whole scale; the 10 for ticks is not taken off as
  // it is on the primary scale.
  EXPECT_EQ(r.top, Rnd(xs.top + (xs.bottom - xs.top) * 0.5));
  // Turned by 30 degrees: rising from the tick to the upper right.
  layout.GetXTickLabelRect(25, r, /*primary=*/false, 30);
  EXPECT_EQ(r.left, px);
  // The line is 100 long at 30 degrees, so it goes 100 * cos 30 = 86.6 to the right and 100 * sin
  // 30 = 50 up.
  EXPECT_EQ(r.right, Rnd(px + 100 * std::cos(3.1415926535 / 6)));
  EXPECT_EQ(r.top, Rnd(xs.bottom - 10));
  EXPECT_EQ(r.bottom, Rnd(r.top - 50.0));
  layout.GetYSecAxisLabelRect(r);
  const CRegionRect label = Region(u"YSECAXISLABEL");
  EXPECT_GT(label.right - label.left, 0);
  EXPECT_EQ(r.top, Rnd(label.bottom));
}

TEST_F(LayoutGeometry, BarsAndCategoryLabels) {
  const double w = data.right - data.left, h = data.bottom - data.top;
  // Two categories of two bars, gap 0.5: slot 0.45 w, bar width 0.1125 w.
  const double slot = 0.9 * w / 2, bw = slot * 0.5 / 2;
  // Half the gap, one whole slot and the 5 percent margin: 0.1125 w + 0.45 w + 0.05 w = 0.6125 w.
  // The second bar of the second category then spans 0.725 w to 0.8375 w.
  const double offset1 = slot * 0.25 + slot + w * 0.05;
  Corvanta::Rect<int> r;
  layout.GetBarRect(10, 60, 1, 2, 1, 2, 0.5, /*vertical=*/true, r);
  // The values 10 to 60 are percentages from the bottom, so the bar's top is at 0.4 h and its
  // bottom at 0.9 h.
  EXPECT_EQ(r, Corvanta::Rect<int>(Rnd(bw + offset1), Rnd(2 * bw + offset1), Rnd(h * 0.4), Rnd(h * 0.9)));
  layout.GetBarRect(10, 60, 0, 1, 0, 1, 0, /*vertical=*/false, r);
  // A single horizontal bar without a gap fills its slot, which is the height less the 5 percent
  // margin at either end.
  EXPECT_EQ(r, Corvanta::Rect<int>(Rnd(0.1 * w), Rnd(0.6 * w), Rnd(h * 0.05), Rnd(h * 0.95)));

  const CRegionRect xs = Region(u"XPRIMESCALE");
  layout.GetCategoryLabelRect(1, 2, 1, 2, 0.5, 0, /*xAxis=*/true, r);
  const double xw = xs.right - xs.left;
  const double xslot = 0.9 * xw / 2, xbw = xslot * 0.5 / 2, xoff = xslot * 0.25 + xslot + xw * 0.05;
  // Labels use the same slots as the bars but measure them in the scale's rectangle and add its
  // left edge, while bar rectangles count from the data area's corner.
  EXPECT_EQ(r.left, Rnd(xbw + xs.left + xoff));
  EXPECT_EQ(r.right, Rnd(2 * xbw + xs.left + xoff));

  // Turned labels end at the middle of their bar; Y-axis labels stand at the category's middle.
  layout.GetCategoryLabelRect(1, 2, 1, 2, 0.5, 90, /*xAxis=*/true, r);
  // The second bar spans one to two bar widths from the offset, so its middle is at 1.5.
  EXPECT_EQ(r.right, Rnd(1.5 * xbw + xs.left + xoff));
  EXPECT_EQ(r.left, r.right);
  EXPECT_EQ(r.bottom, Rnd(xs.top + 10));
  EXPECT_EQ(r.top, r.bottom + 100);
  const CRegionRect ys = Region(u"YPRIMESCALE");
  const double yh = ys.bottom - ys.top, yslot = 0.9 * yh / 4;
  // The call names category 3 of 4 and bar 0 of 1. Categories on the y axis run from the top down,
  // so the last one stands at 0.05 + 3 * 0.225 + 0.1125 = 0.8375 of the height.
  layout.GetCategoryLabelRect(3, 4, 0, 1, 0, 0, /*xAxis=*/false, r);
  EXPECT_EQ(r, Corvanta::Rect<int>(Rnd(ys.left), Rnd(ys.right - 10), Rnd(ys.top + 3 * yslot + yh * 0.05 + yslot * 0.5),
                                   Rnd(ys.top + 3 * yslot + yh * 0.05 + yslot * 0.5)));

  // Zero categories or bars give clamped pixels, never an out-of-range conversion.
  layout.GetBarRect(0, 100, 0, 0, 0, 0, 0, /*vertical=*/true, r);
  // Converting an infinite or NaN double to int is undefined behaviour in C++, so the limits must
  // be applied before the cast.
  layout.GetCategoryLabelRect(0, 0, 0, 0, 0, 45, /*xAxis=*/true, r);
}

TEST_F(LayoutGeometry, SideLegendCells) {
  // FindRegion gives the general region type; the line height is asked of the legend class. The
  // cast gives null both for a missing region and for one of another class.
  CRegionLegend* legend = dynamic_cast<CRegionLegend*>(layout.GetRoot()->FindRegion(u"LEGEND"));
  ASSERT_NE(legend, nullptr);
  const double lh = legend->GetLineHeight();
  ASSERT_GT(lh, 0);
  Corvanta::Rect<int> r;
  layout.GetLegendSymbolRect(1, r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 50);
  // Row 0 belongs to the title, so entry 1 stands on row 2. Rows are 1.25 line heights apart.
  EXPECT_EQ(r.top, Rnd(lh * 1.25 * 2));
  EXPECT_EQ(r.bottom, Rnd(r.top + lh));
  layout.GetLegendTextRect(0, r);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.right, Rnd(Region(u"LEGEND").right));
  EXPECT_EQ(layout.GetLegendColumnCount(), 1);
  Corvanta::Rect<int> a, b;
  layout.GetLegendRect(0, a);
  layout.GetLegendRect(7, b);
  // The rectangle covers the whole side legend, so the index makes no difference, even 7 with only
  // two entries.
  EXPECT_EQ(a, b);
}

TEST(LayoutManager, WideLegendCellsByRowAndColumn) {
  CLayoutManager layout;
  std::vector<std::u16string> texts = {u"Title"};
  for (int i = 0; i < 7; ++i) texts.push_back(u"e" + std::u16string(1, char16_t(u'0' + i)));
  layout.SetLegend(/*wide=*/true, u"Tahoma", texts);
  int w = 600, h = 400;
  layout.SetGraphSize(w, h);
  layout.DoLayout();
  auto* legend = dynamic_cast<CRegionWideLegend*>(layout.GetRoot()->FindRegion(u"WIDELEGEND"));
  const int n = layout.GetLegendColumnCount();
  ASSERT_EQ(n, legend->GetColumnCount());
  // With a single column, row and column arithmetic could not be told apart, so the test needs at
  // least two.
  ASSERT_GT(n, 1);
  CRegionRect lr;
  legend->GetRect(lr);
  // A quarter line of space follows each line, so rows are lh + s = 1.25 lh apart, the same step
  // as in the side legend.
  const double W = lr.right - lr.left, lh = legend->GetLineHeight(), s = lh / 4;
  Corvanta::Rect<int> r;
  const int entry = 4;
  layout.GetLegendSymbolRect(entry, r);
  // Entries fill a row from left to right before the next begins. With 3 columns entry 4 is in row
  // 1, column 1, and the title above adds one more row.
  const int row = entry / n, column = entry % n;
  EXPECT_EQ(r.left, static_cast<int>(std::floor(column * W / n + 0.5)));
  EXPECT_EQ(r.top, static_cast<int>(std::floor((row + 1) * (lh + s) + 0.5)));
  layout.GetLegendTitleRect(n + 1, r);  // the column wraps
  Corvanta::Rect<int> first;
  layout.GetLegendTitleRect(1, first);
  EXPECT_EQ(r, first);
}

TEST(LayoutManager, ExtraLabelBandLines) {
  CLayoutManager layout;
  // The captions of the band stand in the column of the y axis label, so that label needs a text
  // to give the column its width.
  layout.SetYAxisLabel(u"Count");
  int w = 600, h = 400;
  layout.SetGraphSize(w, h);
  layout.DoLayout();
  auto* band = dynamic_cast<CRegionBarExtraLabel*>(layout.GetRoot()->FindRegion(u"BAREXTRALABEL"));
  CRegionRect br, yl;
  band->GetRect(br);
  layout.GetRoot()->FindRegion(u"YAXISLABEL")->GetRect(yl);
  const double lh = band->GetLineHeight();
  ASSERT_GT(lh, 0);
  // The band keeps room for three lines, each with a quarter line of space.
  EXPECT_DOUBLE_EQ(br.bottom - br.top, lh * 1.25 * 3);
  Corvanta::Rect<int> r;
  layout.GetExtraLabelCaptionRect(2, r);
  // The middle of the third line: half a line plus two steps of 1.25 is three line heights below
  // the band's top.
  const int y = static_cast<int>(std::floor(lh * 0.5 + lh * 2 * 1.25 + br.top + 0.5));
  EXPECT_EQ(r, Corvanta::Rect<int>(static_cast<int>(std::floor(yl.left + 0.5)),
                                   static_cast<int>(std::floor(yl.right + 0.5)), y, y));
  layout.GetExtraLabelRect(0, 1, 0, 1, 0, 2, r);
  EXPECT_EQ(r.top, y);
  EXPECT_EQ(r.left, static_cast<int>(std::floor(br.left + (br.right - br.left) * 0.05 + 0.5)));
}

}  // namespace
