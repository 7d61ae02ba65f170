#pragma once
// Brushes of both levels: solid ARGB colours and the six hatch styles with a foreground
// and a background colour. Hatches are 8 x 8 device-pixel cells, widened on printers by
// device dpi / 96 so that they keep their look at high resolutions.

#include "platform/gfx/Types.h"

namespace gfx {

// Numbered as both GDI (HS_*) and GDI+ number them.
enum class HatchStyle {
  Horizontal = 0,
  Vertical = 1,
  ForwardDiagonal = 2,
  BackwardDiagonal = 3,
  Cross = 4,
  DiagonalCross = 5
};

enum class BrushType { Solid = 0, Hatch = 1, Null = 2 };

// The side of a hatch cell in pattern pixels.
constexpr int kHatchCell = 8;

// Whether pixel (x, y) of a cell (each taken modulo the cell) is foreground: horizontal
// and vertical lines on the cell's first row or column, forward diagonals running from
// top left to bottom right, backward diagonals from bottom left to top right.
bool HatchPixel(HatchStyle style, int x, int y);

// Device pixels per pattern pixel: 1 on screens, images and metafiles; on printers the
// device's dpi / 96, rounded, at least 1.
int HatchScale(int dpi, bool printer);

class Brush {
 public:
  BrushType GetType() const { return m_type; }
  // The solid colour, or the hatch's foreground.
  Color GetColor() const { return m_color; }
  Color GetBackgroundColor() const { return m_background; }
  HatchStyle GetHatchStyle() const { return m_hatch; }
  friend bool operator==(const Brush&, const Brush&) = default;

  // A brush that paints nothing (GDI's null brush).
  static Brush Null() { return Brush(BrushType::Null, Color(0), Color(0), HatchStyle::Horizontal); }

 protected:
  Brush(BrushType type, Color color, Color background, HatchStyle hatch)
      : m_type(type), m_color(color), m_background(background), m_hatch(hatch) {}

  BrushType m_type;
  Color m_color;
  Color m_background;
  HatchStyle m_hatch;
};

class SolidBrush : public Brush {
 public:
  explicit SolidBrush(Color color) : Brush(BrushType::Solid, color, Color(0), HatchStyle::Horizontal) {}
  void SetColor(Color color) { m_color = color; }
};

class HatchBrush : public Brush {
 public:
  HatchBrush(HatchStyle style, Color foreground, Color background = Color(255, 0, 0, 0))
      : Brush(BrushType::Hatch, foreground, background, style) {}
  Color GetForegroundColor() const { return m_color; }
};

}  // namespace gfx
