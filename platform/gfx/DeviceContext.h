#pragma once
// The device-context level of the canvas: a device's size and resolution, mapping modes
// with window and viewport origins and extents, saved states, clipping, GDI pens,
// brushes and fonts, lines, shapes, text and pictures, drawn through a back end.

#include <string>
#include <string_view>

#include "platform/gfx/Mapping.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/gfx/Surface.h"

namespace gfx {

// GetDeviceCaps indexes.
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;

// Pen styles. Pens wider than one device pixel draw the dashed styles solid, as GDI's
// plain pens do.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

// Brush styles and hatches.
constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;
constexpr int BS_HATCHED = 2;
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// Background modes, stretch modes, polygon fill modes, text alignment.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int BLACKONWHITE = 1;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;
constexpr int TA_LEFT = 0;
constexpr int TA_RIGHT = 2;
constexpr int TA_CENTER = 6;
constexpr int TA_TOP = 0;
constexpr int TA_BOTTOM = 8;
constexpr int TA_BASELINE = 24;

// Region kinds answered by the clipping calls.
constexpr int ERROR_REGION = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;

// GDI's device-pixel dash patterns of the thin styles (dash, gap, ...).
std::vector<float> GdiDashPattern(int penStyle);

struct LogPen {
  int style = PS_SOLID;
  int width = 0;  // logical units; 0 is one device pixel
  COLORREF color = 0;
  friend bool operator==(const LogPen&, const LogPen&) = default;
};

struct LogBrush {
  int style = BS_SOLID;
  COLORREF color = 0xFFFFFF;
  int hatch = HS_HORIZONTAL;
  friend bool operator==(const LogBrush&, const LogBrush&) = default;
};

struct LogFont {
  // Logical units: negative is the em height, positive the cell height (ascent plus
  // descent), 0 twelve points.
  int32_t height = 0;
  int32_t escapement = 0;  // tenths of a degree, counter-clockwise
  int32_t weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::u16string faceName = u"MS Shell Dlg";
  // The character set: the code page of 8-bit text drawn in the font (0 ANSI).
  int32_t charset = 0;
  friend bool operator==(const LogFont&, const LogFont&) = default;
};

class DeviceContext {
 public:
  explicit DeviceContext(Surface& surface);

  Surface& GetSurface() const { return m_surface; }
  int GetDeviceCaps(int index) const;

  // Mapping.
  int SetMapMode(int mode) { return m_state.mapping.SetMapMode(mode); }
  int GetMapMode() const { return m_state.mapping.MapMode(); }
  bool SetWindowOrgEx(int x, int y, Point* previous = nullptr);
  bool SetViewportOrgEx(int x, int y, Point* previous = nullptr);
  bool SetWindowExtEx(int cx, int cy, Size* previous = nullptr);
  bool SetViewportExtEx(int cx, int cy, Size* previous = nullptr);
  bool OffsetViewportOrgEx(int dx, int dy, Point* previous = nullptr);
  Point GetWindowOrg() const { return m_state.mapping.WindowOrg(); }
  Point GetViewportOrg() const { return m_state.mapping.ViewportOrg(); }
  Size GetWindowExt() const { return m_state.mapping.WindowExt(); }
  Size GetViewportExt() const { return m_state.mapping.ViewportExt(); }
  const DeviceMapping& Mapping() const { return m_state.mapping; }
  void LPtoDP(Point* points, int count) const;
  void DPtoLP(Point* points, int count) const;

  // Saved states: everything selected and set, the mapping and the clip.
  int SaveDC() { return m_saved.Save(m_state); }
  bool RestoreDC(int which) { return m_saved.Restore(which, m_state); }

  // Clipping. IntersectClipRect takes logical units; SelectClipRgn a rectangle of device
  // pixels (a rectangular region), or null to remove the clip.
  int IntersectClipRect(int left, int top, int right, int bottom);
  int SelectClipRgn(const Rect* deviceRect);
  int GetClipBox(Rect* logical) const;
  const std::optional<RectD>& DeviceClip() const { return m_state.clip; }

  // Objects and attributes: each Select returns the previous one.
  LogPen SelectPen(const LogPen& pen);
  LogBrush SelectBrush(const LogBrush& brush);
  LogFont SelectFont(const LogFont& font);
  const LogPen& GetPen() const { return m_state.pen; }
  const LogBrush& GetBrush() const { return m_state.brush; }
  const LogFont& GetFont() const { return m_state.font; }
  COLORREF SetTextColor(COLORREF color);
  COLORREF SetBkColor(COLORREF color);
  int SetBkMode(int mode);
  int SetTextAlign(int align);
  int SetStretchBltMode(int mode);
  int SetPolyFillMode(int mode);
  int GetStretchBltMode() const { return m_state.stretchMode; }

  // Drawing, in logical units, placed on the device by GDI's edge rule (EdgeRule::Gdi):
  // whole device pixels; Rectangle, Ellipse and FillRect leave out the right and bottom
  // edges of their rectangle; LineTo and Polyline leave out the last point. A pen wider
  // than a pixel draws round ends and joins; PS_INSIDEFRAME keeps a rectangle's or an
  // ellipse's outline inside the rectangle.
  bool MoveToEx(int x, int y, Point* previous = nullptr);
  bool LineTo(int x, int y);
  bool Rectangle(int left, int top, int right, int bottom);
  bool Ellipse(int left, int top, int right, int bottom);
  bool Polygon(const Point* points, int count);
  bool Polyline(const Point* points, int count);
  // Several polygons filled as one figure by the fill mode (holes stay open), each
  // outlined; `counts` gives the points of each.
  bool PolyPolygon(const Point* points, const int* counts, int polygons);
  bool FillRect(const Rect& rect, const LogBrush& brush);
  bool TextOut(int x, int y, std::u16string_view text);
  Size GetTextExtentPoint(std::u16string_view text) const;
  // One line of text laid out once: the places where a caret may stand, in order (never
  // inside a surrogate pair or a grapheme cluster), each with the width before it rounded
  // as GetTextExtentPoint rounds.
  struct CaretStop {
    int offset = 0;
    int x = 0;
  };
  std::vector<CaretStop> GetCaretStops(std::u16string_view text) const;

  // Pictures: the source rectangle of the picture (pixels) into the destination
  // (logical units). Stretching follows the stretch mode (HALFTONE smooths); the
  // transparent form leaves out the pixels of one colour; BitBlt copies without scaling
  // the logical size.
  bool StretchBlt(const Rect& destination, const Bitmap& bitmap, const Rect& source);
  bool TransparentBlt(const Rect& destination, const Bitmap& bitmap, const Rect& source, COLORREF transparent);
  bool BitBlt(int x, int y, int width, int height, const Bitmap& bitmap, int sourceX, int sourceY);
  // A recorded picture (a metafile) scaled into the destination (logical units).
  bool PlayPicture(const RecordingSurface& picture, const Rect& destination);
  // A themed element whose rectangle is in logical units, drawn with the mapping and clip.
  void DrawElement(const ElementInfo& element, const ElementPainter& painter);

 private:
  struct State {
    DeviceMapping mapping;
    std::optional<RectD> clip;
    LogPen pen;
    LogBrush brush;
    LogFont font;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int textAlign = TA_LEFT | TA_TOP;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    Point position;
  };

  // The mapping and clip of the state, for pictures and text.
  DrawContext Context() const;
  // Shapes on the device by EdgeRule::Gdi.
  PointD ToDevicePixel(int x, int y) const;
  RectD ToDeviceBox(int left, int top, int right, int bottom) const;
  Figure DeviceFigure(const Point* points, int count, bool closed) const;
  double PenDeviceWidth() const;
  // Fills `fill` with the brush, then draws `outline` with the pen; both in device pixels.
  void Paint(const Figures& fill, const Figures& outline);
  // A rectangle or an ellipse with the device box.
  void PaintBox(const RectD& box, bool ellipse);
  TextFont ResolvedFont() const;
  bool Blit(const Rect& destination, const Bitmap& bitmap, const Rect& source, Interpolation interpolation,
            std::optional<Color> transparent);

  Surface& m_surface;
  State m_state;
  StateStack<State> m_saved;
};

}  // namespace gfx
