#pragma once
// The mapping-and-transform core that every back end shares: the device context's
// mapping modes (window and viewport origins and extents), the GDI+ page unit and world
// transform on top of them, and the save-and-restore stack. Each drawing call composes
// them into one transform from the caller's coordinates to device pixels.

#include <optional>
#include <vector>

#include "platform/gfx/Matrix.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/Types.h"

namespace gfx {

// Mapping modes, numbered as Windows numbers them.
constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// The mapping of a device context from logical units to device pixels.
class DeviceMapping {
 public:
  DeviceMapping() = default;
  DeviceMapping(int dpiX, int dpiY) : m_dpiX(dpiX), m_dpiY(dpiY) {}

  int MapMode() const { return m_mode; }
  // Returns the previous mode; 0 (and no change) for an unknown mode. Entering the
  // isotropic or anisotropic mode keeps the extents of the fixed mode in effect before.
  int SetMapMode(int mode);

  Point WindowOrg() const { return m_windowOrg; }
  Point ViewportOrg() const { return m_viewportOrg; }
  Size WindowExt() const;
  Size ViewportExt() const;
  void SetWindowOrg(Point p) { m_windowOrg = p; }
  void SetViewportOrg(Point p) { m_viewportOrg = p; }
  void OffsetViewportOrg(int dx, int dy) { m_viewportOrg.x += dx, m_viewportOrg.y += dy; }
  void OffsetWindowOrg(int dx, int dy) { m_windowOrg.x += dx, m_windowOrg.y += dy; }
  // Extents change only in the isotropic and anisotropic modes; a zero extent is refused
  // (false), as it would make the mapping singular.
  bool SetWindowExt(Size s);
  bool SetViewportExt(Size s);

  int DpiX() const { return m_dpiX; }
  int DpiY() const { return m_dpiY; }

  // Logical units to device pixels.
  Matrix ToDevice() const;
  Point LPtoDP(Point p) const;
  Point DPtoLP(Point p) const;

  friend bool operator==(const DeviceMapping&, const DeviceMapping&) = default;

 private:
  // Extents of the fixed modes in effect (window units per inch against the dpi).
  void FixedExtents(int mode, Size& window, Size& viewport) const;

  int m_mode = MM_TEXT;
  int m_dpiX = 96;
  int m_dpiY = 96;
  Point m_windowOrg;
  Point m_viewportOrg;
  Size m_windowExt{1, 1};
  Size m_viewportExt{1, 1};
};

// How a drawing level's shapes meet the device's pixels. Each level resolves its shapes
// by its rule before any back end sees them, so pictures, widgets, PDF pages, prints,
// records and metafiles all show the same pixels (the back ends' own rule for thin
// strokes is in Surface.h).
enum class EdgeRule {
  // The device-context level, as GDI: shapes stand on whole device pixels. A rectangle,
  // or the bounding box of an ellipse, covers [left, right) x [top, bottom): the fill
  // leaves out the right and bottom edges and the outline runs on the last pixels inside
  // them, so Rectangle(48, 96, 192, 192) covers columns 48 to 191 and rows 96 to 191.
  // Lines are drawn up to, not including, their end point.
  Gdi,
  // The GDI+-like level, as GDI+: shapes stay where the caller's coordinates put them,
  // unrounded; a rectangle's outline runs on its edges, the far ones included.
  GdiPlus,
};

// A point on the device: mapped and, under the GDI rule, rounded to a whole pixel.
PointD DevicePoint(const Matrix& toDevice, PointD point, EdgeRule rule);
// The device box of a rectangle given by two opposite corners: the corners mapped to the
// device (DevicePoint) and put in order, left <= right and top <= bottom.
RectD DeviceBox(const Matrix& toDevice, const RectD& corners, EdgeRule rule);
// Where the outline of a rectangle or an ellipse with the box runs: under the GDI rule on
// the last pixels inside (one pixel in from the right and bottom edges; nothing left of
// an empty box is given as the box itself), under the GDI+ rule on the box (in any units).
RectD OutlineBox(const RectD& box, EdgeRule rule);

// One pixel step from a towards b: the way to b scaled so that the larger of its distances
// across and down is one pixel; nothing when a and b coincide.
PointD PixelStep(PointD a, PointD b);

// What a one-pixel pen draws of figures on the device under the GDI rule, as the figures
// that the back ends draw with square ends (lighting the pixels from first point to last,
// see Surface.h): the dashes of the pattern (device pixels counted in pixel steps, the
// pattern starting afresh with each figure), and every open figure or dash ending one
// pixel step before its end point, which GDI leaves out. An open figure of one step keeps
// its first pixel (two equal points); one of no length draws nothing. Figures longer than
// kMaxDashedSteps in all keep the pattern (returned in `pattern`) for the back end to
// apply, so that a hostile line cannot make millions of dashes.
constexpr double kMaxDashedSteps = 1 << 20;
Figures GdiThinStroke(const Figures& device, std::vector<float>& pattern);

// GDI+ units of measure.
enum class Unit { World = 0, Display = 1, Pixel = 2, Point = 3, Inch = 4, Document = 5, Millimeter = 6 };

// Page units of one unit at the dpi: how many device-context logical units it spans.
double UnitsToPixels(Unit unit, double dpi);

// The GDI+ level's part: page unit and scale, and the world transform.
struct PageTransform {
  Unit pageUnit = Unit::Display;
  double pageScale = 1.0;
  Matrix world;

  // World coordinates to the device context's logical units; the page unit converts with
  // the device's dpi, as GDI+ on a device context does.
  Matrix ToLogical(double dpiX, double dpiY) const;
  friend bool operator==(const PageTransform&, const PageTransform&) = default;
};

// World (or logical) coordinates all the way to device pixels.
Matrix Compose(const PageTransform& page, const DeviceMapping& mapping);

// A stack of saved states with the numbering of SaveDC and RestoreDC: Save returns the
// new depth (1 for the first save); Restore(n) with n > 0 returns to the state saved by
// the Save that returned n, with n < 0 goes back -n saves; false when no such state exists.
template <class State>
class StateStack {
 public:
  int Save(const State& current) {
    m_saved.push_back(current);
    return static_cast<int>(m_saved.size());
  }
  bool Restore(int which, State& current) {
    int depth = static_cast<int>(m_saved.size());
    int target = which > 0 ? which : depth + which + 1;
    if (which == 0 || target < 1 || target > depth) return false;
    current = m_saved[target - 1];
    m_saved.resize(target - 1);
    return true;
  }
  int Depth() const { return static_cast<int>(m_saved.size()); }

 private:
  std::vector<State> m_saved;
};

}  // namespace gfx
