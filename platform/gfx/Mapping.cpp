#include "platform/gfx/Mapping.h"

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
  m.Scale(UnitsToPixels(pageUnit, dpiX) * pageScale, UnitsToPixels(pageUnit, dpiY) * pageScale, MatrixOrder::Append);
  return m;
}

Matrix Compose(const PageTransform& page, const DeviceMapping& mapping) {
  return Matrix::Then(page.ToLogical(mapping.DpiX(), mapping.DpiY()), mapping.ToDevice());
}

}  // namespace gfx
