/*
 * Turns mapping modes, page units and world transforms into matrices to device pixels, and fits
 * shapes to the pixel rules of GDI or GDI+. Compose joins the two levels: the page's matrix gives
 * logical units, which the mapping's window and viewport then carry to the device. DevicePoint,
 * DeviceBox and OutlineBox apply an edge rule to mapped coordinates, while GdiThinStroke works on
 * figures already in device pixels.
 */
#include "platform/gfx/Mapping.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gfx {

namespace {

// Logical units per inch of the fixed modes, and whether y grows upward.
bool FixedUnitsPerInch(int mode, double& perInch) {
  switch (mode) {
    case MM_LOMETRIC: perInch = 254; return true;
    case MM_HIMETRIC: perInch = 2540; return true;
    case MM_LOENGLISH: perInch = 100; return true;
    case MM_HIENGLISH: perInch = 1000; return true;
    case MM_TWIPS: perInch = 1440; return true;
    default: return false;
  }
}

int32_t Round(double v) { return static_cast<int32_t>(std::lround(v)); }

}  // namespace

// The viewport's negative height makes y grow upward. At 96 dpi MM_LOMETRIC maps 254 units to 96
// pixels; modes without a fixed unit get one unit per pixel.
void DeviceMapping::FixedExtents(int mode, Size& window, Size& viewport) const {
  double perInch = 0;
  if (FixedUnitsPerInch(mode, perInch)) {
    window = {static_cast<int32_t>(perInch), static_cast<int32_t>(perInch)};
    viewport = {m_dpiX, -m_dpiY};
  } else {
    window = {1, 1};
    viewport = {1, 1};
  }
}

int DeviceMapping::SetMapMode(int mode) {
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  int previous = m_mode;
  if (mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC) {
    // Coming from a fixed mode, the scalable mode starts with that mode's extents, so the scale
    // holds until the caller changes it. Between the two scalable modes the stored extents stay.
    if (previous != MM_ISOTROPIC && previous != MM_ANISOTROPIC) FixedExtents(previous, m_windowExt, m_viewportExt);
  }
  m_mode = mode;
  return previous;
}

Size DeviceMapping::WindowExt() const {
  if (m_mode == MM_ISOTROPIC || m_mode == MM_ANISOTROPIC) return m_windowExt;
  Size window, viewport;
  FixedExtents(m_mode, window, viewport);
  return window;
}

Size DeviceMapping::ViewportExt() const {
  if (m_mode == MM_ANISOTROPIC) return m_viewportExt;
  if (m_mode == MM_ISOTROPIC) {
    // Equal units on both axes: the axis with the larger scale gives way to the smaller,
    // keeping the signs.
    double sx = std::fabs(double(m_viewportExt.cx) / m_windowExt.cx);
    double sy = std::fabs(double(m_viewportExt.cy) / m_windowExt.cy);
    // Only a copy is shrunk, so the extents as set return under MM_ANISOTROPIC. Window 100 by 100
    // with viewport 200 by 50 has scales 2 and 0.5, and the width becomes 50.
    Size v = m_viewportExt;
    if (sx > sy)
      v.cx = (m_viewportExt.cx < 0 ? -1 : 1) * Round(sy * std::abs(m_windowExt.cx));
    else if (sy > sx)
      v.cy = (m_viewportExt.cy < 0 ? -1 : 1) * Round(sx * std::abs(m_windowExt.cy));
    return v;
  }
  Size window, viewport;
  FixedExtents(m_mode, window, viewport);
  return viewport;
}

bool DeviceMapping::SetWindowExt(Size s) {
  // Zero is refused in every mode because ToDevice divides by the window extents. Fixed modes
  // accept other sizes but ignore them.
  if (s.cx == 0 || s.cy == 0) return false;
  if (m_mode == MM_ISOTROPIC || m_mode == MM_ANISOTROPIC) m_windowExt = s;
  return true;
}

bool DeviceMapping::SetViewportExt(Size s) {
  if (s.cx == 0 || s.cy == 0) return false;
  if (m_mode == MM_ISOTROPIC || m_mode == MM_ANISOTROPIC) m_viewportExt = s;
  return true;
}

Matrix DeviceMapping::ToDevice() const {
  Size w = WindowExt();
  Size v = ViewportExt();
  double sx = double(v.cx) / w.cx;
  double sy = double(v.cy) / w.cy;
  // device = (logical - windowOrg) * scale + viewportOrg
  return Matrix(sx, 0, 0, sy, m_viewportOrg.x - m_windowOrg.x * sx, m_viewportOrg.y - m_windowOrg.y * sy);
}

Point DeviceMapping::LPtoDP(Point p) const {
  PointD d = ToDevice().Map({double(p.x), double(p.y)});
  return {Round(d.x), Round(d.y)};
}

Point DeviceMapping::DPtoLP(Point p) const {
  Matrix back = ToDevice();
  back.Invert();
  PointD d = back.Map({double(p.x), double(p.y)});
  return {Round(d.x), Round(d.y)};
}

PointD DevicePoint(const Matrix& toDevice, PointD point, EdgeRule rule) {
  PointD d = toDevice.Map(point);
  if (rule == EdgeRule::Gdi) d = {std::round(d.x), std::round(d.y)};
  return d;
}

RectD DeviceBox(const Matrix& toDevice, const RectD& corners, EdgeRule rule) {
  PointD a = DevicePoint(toDevice, {corners.left, corners.top}, rule);
  PointD b = DevicePoint(toDevice, {corners.right, corners.bottom}, rule);
  // Sorted again because a mapping with y upward swaps top and bottom.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

RectD OutlineBox(const RectD& box, EdgeRule rule) {
  if (rule == EdgeRule::GdiPlus || box.IsEmpty()) return box;
  return {box.left, box.top, box.right - 1, box.bottom - 1};
}

namespace {

// The longer axis counts: from (0,0) to (6,3) is 6 steps.
double Steps(PointD a, PointD b) { return std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)); }

// The figure's length in pixel steps, a closed figure's closing side included.
double Steps(const Figure& f) {
  double steps = 0;
  for (size_t i = 1; i < f.points.size(); ++i) steps += Steps(f.points[i - 1], f.points[i]);
  if (f.closed && !f.points.empty()) steps += Steps(f.points.back(), f.points.front());
  return steps;
}

// Ends the open figure one pixel step before its end point.
void LeaveOutEndPoint(Figure& f) {
  // Needs at least one point. If every side is dropped, the start is doubled, leaving a figure of
  // no length at the first pixel. A line from (0,0) to (10,5) ends at (9,4.5).
  PointD first = f.points.front();
  while (f.points.size() >= 2) {
    PointD a = f.points[f.points.size() - 2];
    PointD& b = f.points.back();
    if (Steps(a, b) > 1) {
      PointD step = PixelStep(a, b);
      b = {b.x - step.x, b.y - step.y};
      return;
    }
    // A last side of one step or less: its pixels end at its start.
    f.points.pop_back();
  }
  f.points = {first, first};
}

}  // namespace

PointD PixelStep(PointD a, PointD b) {
  double steps = Steps(a, b);
  if (!(steps > 0)) return {0, 0};
  return {(b.x - a.x) / steps, (b.y - a.y) / steps};
}

// Dashes are cut before end points are left out, so an open dash from 0 to 3 ends at 2 and covers
// three pixels. An emptied pattern tells the caller the dashes are already cut; beyond
// kMaxDashedSteps it stays filled and the figures stay whole.
Figures GdiThinStroke(const Figures& device, std::vector<float>& pattern) {
  double total = 0;
  for (const Figure& f : device) total += Steps(f);
  Figures figures = device;
  if (!pattern.empty() && total <= kMaxDashedSteps) {
    figures = DashFigures(device, std::vector<double>(pattern.begin(), pattern.end()), DashMeasure::PixelSteps);
    pattern.clear();
  }
  Figures result;
  for (Figure& f : figures) {
    if (f.points.empty()) continue;
    if (!f.closed) {
      // Must come before the trimming, which would turn a figure of no length into a pixel.
      if (!(Steps(f) > 0)) continue;
      LeaveOutEndPoint(f);
    }
    result.push_back(std::move(f));
  }
  return result;
}

double UnitsToPixels(Unit unit, double dpi) {
  switch (unit) {
    case Unit::Point: return dpi / 72.0;
    case Unit::Inch: return dpi;
    case Unit::Document: return dpi / 300.0;
    case Unit::Millimeter: return dpi / 25.4;
    case Unit::World:
    case Unit::Display:
    case Unit::Pixel: break;
  }
  return 1.0;
}

Matrix PageTransform::ToLogical(double dpiX, double dpiY) const {
  Matrix m = world;
  // Appended, so the world's translation is scaled too: moving by 1 in inches at 96 dpi shifts 96
  // logical units at page scale 1.
  m.Scale(UnitsToPixels(pageUnit, dpiX) * pageScale, UnitsToPixels(pageUnit, dpiY) * pageScale, MatrixOrder::Append);
  return m;
}

Matrix Compose(const PageTransform& page, const DeviceMapping& mapping) {
  return Matrix::Then(page.ToLogical(mapping.DpiX(), mapping.DpiY()), mapping.ToDevice());
}

}  // namespace gfx
