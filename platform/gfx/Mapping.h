#pragma once
// The mapping-and-transform core that every back end shares: the device context's
// mapping modes (window and viewport origins and extents), the GDI+ page unit and world
// transform on top of them, and the save-and-restore stack. Each drawing call composes
// them into one transform from the caller's coordinates to device pixels.

#include <optional>
#include <vector>

#include "platform/gfx/Matrix.h"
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
