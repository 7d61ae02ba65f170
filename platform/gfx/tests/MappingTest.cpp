// The mapping-and-transform core: device-context mapping modes, the GDI+ page unit and
// world transform over them, and saved states.

#include <gtest/gtest.h>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/RecordingSurface.h"

namespace gfx {
namespace {

void ExpectNear(PointD actual, PointD expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

TEST(MatrixTest, PrependAppliesFirstAppendAfter) {
  Matrix m;
  m.Translate(10, 0);
  m.Scale(2, 2);  // prepended: scale, then translate
  ExpectNear(m.Map({1, 1}), {12, 2});
  Matrix n;
  n.Translate(10, 0);
  n.Scale(2, 2, MatrixOrder::Append);  // translate, then scale
  ExpectNear(n.Map({1, 1}), {22, 2});
  Matrix r;
  r.Rotate(90);  // clockwise on a y-down device, exact for quarter turns
  EXPECT_EQ(r.Map({1, 0}), (PointD{0, 1}));
  EXPECT_DOUBLE_EQ(r.RotationDegrees(), 90);
  Matrix inverse = n;
  ASSERT_TRUE(inverse.Invert());
  ExpectNear(inverse.Map(n.Map({3, -4})), {3, -4});
  Matrix singular(0, 0, 0, 0, 1, 1);
  EXPECT_FALSE(singular.Invert());
  EXPECT_EQ(singular, Matrix(0, 0, 0, 0, 1, 1));
}

TEST(DeviceMappingTest, TwipsThroughTheAnisotropicMapping) {
  for (int dpi : {96, 120, 600}) {
    DeviceMapping m(dpi, dpi);
    EXPECT_EQ(m.SetMapMode(MM_ANISOTROPIC), MM_TEXT);
    ASSERT_TRUE(m.SetWindowExt({1440, 1440}));
    ASSERT_TRUE(m.SetViewportExt({dpi, dpi}));
    EXPECT_EQ(m.LPtoDP({1440, 720}), (Point{dpi, dpi / 2})) << dpi;
    EXPECT_EQ(m.DPtoLP({dpi, 2 * dpi}), (Point{1440, 2880})) << dpi;
  }
  // The printed page: window at the page rectangle's corner, viewport at the margin, one
  // logical unit a twip at the print scale.
  DeviceMapping page(600, 600);
  page.SetMapMode(MM_ANISOTROPIC);
  page.SetWindowExt({2880, 2880});  // trunc(1440 / 0.5)
  page.SetViewportExt({600, 600});
  page.SetWindowOrg({10000, 5000});
  page.SetViewportOrg({550, 500});
  EXPECT_EQ(page.LPtoDP({10000, 5000}), (Point{550, 500}));
  EXPECT_EQ(page.LPtoDP({12880, 5000}), (Point{1150, 500}));
}

TEST(DeviceMappingTest, FixedModesIsotropyAndRefusedExtents) {
  DeviceMapping m(96, 96);
  m.SetMapMode(MM_TWIPS);  // y grows upward
  EXPECT_EQ(m.LPtoDP({1440, 1440}), (Point{96, -96}));
  EXPECT_FALSE(m.SetWindowExt({0, 10}));
  EXPECT_TRUE(m.SetWindowExt({10, 10}));  // accepted and ignored in a fixed mode
  EXPECT_EQ(m.WindowExt(), (Size{1440, 1440}));
  // Entering the anisotropic mode keeps the fixed mode's extents.
  m.SetMapMode(MM_ANISOTROPIC);
  EXPECT_EQ(m.LPtoDP({1440, 1440}), (Point{96, -96}));
  EXPECT_EQ(m.SetMapMode(99), 0);
  EXPECT_EQ(m.MapMode(), MM_ANISOTROPIC);

  DeviceMapping iso(96, 96);
  iso.SetMapMode(MM_ISOTROPIC);
  iso.SetWindowExt({100, 100});
  iso.SetViewportExt({400, -200});  // the larger scale gives way; signs stay
  EXPECT_EQ(iso.ViewportExt(), (Size{200, -200}));
  EXPECT_EQ(iso.LPtoDP({100, 100}), (Point{200, -200}));
}

TEST(PageTransformTest, ZoomAndScrollOverTheTwipsMapping) {
  RecordingSurface surface(DeviceInfo::Plain(800, 600));
  DeviceContext dc(surface);
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExtEx(1440, 1440);
  dc.SetViewportExtEx(96, 96);
  Graphics g(dc);
  g.SetPageUnit(Unit::Pixel);
  struct Case {
    float zoom, scrollX, scrollY;
    PointD twips, device;
  } cases[] = {
      {100, 0, 0, {1440, 720}, {96, 48}},
      {200, 0, 0, {1440, 720}, {192, 96}},
      {50, 1440, 0, {2880, 1440}, {48, 48}},
      {150, 720, 1440, {1440, 2880}, {72, 144}},
  };
  for (const Case& c : cases) {
    GraphicsState saved = g.Save();
    if (c.zoom != 100) g.ScaleTransform(c.zoom / 100, c.zoom / 100);
    g.TranslateTransform(-c.scrollX, -c.scrollY);
    ExpectNear(g.WorldToDevice().Map(c.twips), c.device);
    g.Restore(saved);
  }
  EXPECT_TRUE(g.GetTransform().IsIdentity());
  // Points convert with the device's dpi: 72 points are one inch, 1440 logical units.
  g.SetPageUnit(Unit::Point);
  ExpectNear(g.WorldToDevice().Map({72, 0}), {6.4, 0});  // 72 pt = 96 logical units = 6.4 px
}

TEST(StateStackTest, NestedSaveAndRestoreOfBothLevels) {
  RecordingSurface surface(DeviceInfo::Plain(100, 100));
  DeviceContext dc(surface);
  int first = dc.SaveDC();
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExtEx(1440, 1440);
  dc.SetViewportExtEx(96, 96);
  dc.IntersectClipRect(0, 0, 720, 720);
  int second = dc.SaveDC();
  dc.SetViewportOrgEx(10, 10);
  dc.SelectPen({PS_DASH, 0, RGB(255, 0, 0)});
  int third = dc.SaveDC();
  dc.SetMapMode(MM_TEXT);
  EXPECT_EQ((std::vector<int>{first, second, third}), (std::vector<int>{1, 2, 3}));

  EXPECT_TRUE(dc.RestoreDC(-1));  // back to the second save
  EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
  EXPECT_EQ(dc.GetViewportOrg(), (Point{10, 10}));
  EXPECT_EQ(dc.GetPen().style, PS_DASH);
  EXPECT_TRUE(dc.RestoreDC(second));
  EXPECT_EQ(dc.GetViewportOrg(), (Point{0, 0}));
  EXPECT_EQ(dc.DeviceClip(), (RectD{0, 0, 48, 48}));
  EXPECT_FALSE(dc.RestoreDC(second));  // gone with the restore
  EXPECT_FALSE(dc.RestoreDC(0));
  EXPECT_TRUE(dc.RestoreDC(first));
  EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
  EXPECT_FALSE(dc.DeviceClip().has_value());

  Graphics g(surface);
  GraphicsState outer = g.Save();
  g.TranslateTransform(5, 5);
  g.IntersectClip(RectF{0, 0, 50, 50});
  GraphicsState inner = g.Save();
  g.RotateTransform(90);
  g.SetSmoothingMode(SmoothingMode::AntiAlias);
  EXPECT_TRUE(g.Restore(inner));
  EXPECT_EQ(g.GetTransform(), Matrix(1, 0, 0, 1, 5, 5));
  EXPECT_EQ(g.GetSmoothingMode(), SmoothingMode::Default);
  EXPECT_EQ(g.DeviceClip(), (RectD{5, 5, 55, 55}));
  EXPECT_TRUE(g.Restore(outer));
  EXPECT_FALSE(g.Restore(inner));  // dropped with the outer state
  EXPECT_TRUE(g.GetTransform().IsIdentity());
  EXPECT_FALSE(g.DeviceClip().has_value());
}

}  // namespace
}  // namespace gfx
