#pragma once
// Geometry and colour values of the canvas: integer points and rectangles of the
// device-context level, float points and rectangles of the GDI+-like level, and the
// device-space points (double) that the back ends receive.

#include <cstdint>

#include "platform/base/WinTypes.h"

namespace gfx {

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int32_t cx = 0;
  int32_t cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Left and top inside, right and bottom outside, as the Windows rectangle.
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct PointF {
  float X = 0;
  float Y = 0;
  friend bool operator==(const PointF&, const PointF&) = default;
};

struct SizeF {
  float Width = 0;
  float Height = 0;
  friend bool operator==(const SizeF&, const SizeF&) = default;
};

struct RectF {
  float X = 0;
  float Y = 0;
  float Width = 0;
  float Height = 0;
  float GetLeft() const { return X; }
  float GetTop() const { return Y; }
  float GetRight() const { return X + Width; }
  float GetBottom() const { return Y + Height; }
  bool IsEmptyArea() const { return Width <= 0 || Height <= 0; }
  friend bool operator==(const RectF&, const RectF&) = default;
};

// A point in device space (or in the caller's space before the transform to the device).
struct PointD {
  double x = 0;
  double y = 0;
  friend bool operator==(const PointD&, const PointD&) = default;
};

// An axis-aligned rectangle of device space: [left, right) x [top, bottom).
struct RectD {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
  bool IsEmpty() const { return !(right > left && bottom > top); }
  RectD Intersect(const RectD& other) const;
  friend bool operator==(const RectD&, const RectD&) = default;
};

inline RectD RectD::Intersect(const RectD& o) const {
  RectD r{left > o.left ? left : o.left, top > o.top ? top : o.top, right < o.right ? right : o.right,
          bottom < o.bottom ? bottom : o.bottom};
  if (r.IsEmpty()) r.right = r.left, r.bottom = r.top;
  return r;
}

// An ARGB colour (alpha in the top byte), as GDI+ holds it.
class Color {
 public:
  constexpr Color() = default;
  constexpr explicit Color(uint32_t argb) : m_argb(argb) {}
  constexpr Color(uint8_t r, uint8_t g, uint8_t b) : Color(255, r, g, b) {}
  constexpr Color(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
      : m_argb(uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b) {}
  // A Windows colour value (0x00BBGGRR) with the given opacity.
  static constexpr Color FromCOLORREF(COLORREF c, uint8_t alpha = 255) {
    return Color(alpha, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  }
  constexpr uint32_t GetValue() const { return m_argb; }
  constexpr uint8_t GetA() const { return m_argb >> 24; }
  constexpr uint8_t GetR() const { return (m_argb >> 16) & 0xFF; }
  constexpr uint8_t GetG() const { return (m_argb >> 8) & 0xFF; }
  constexpr uint8_t GetB() const { return m_argb & 0xFF; }
  constexpr COLORREF ToCOLORREF() const { return COLORREF(GetR()) | COLORREF(GetG()) << 8 | COLORREF(GetB()) << 16; }
  friend constexpr bool operator==(const Color&, const Color&) = default;

 private:
  uint32_t m_argb = 0xFF000000u;
};

constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) { return COLORREF(r) | COLORREF(g) << 8 | COLORREF(b) << 16; }

}  // namespace gfx
