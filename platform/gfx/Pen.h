#pragma once
// Pens of the GDI+-like level: ARGB colour, float width in world units, dash styles with
// GDI+'s own dash patterns, alignment, caps and joins.

#include <vector>

#include "platform/gfx/Types.h"

namespace gfx {

enum class DashStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Custom = 5 };
enum class PenAlignment { Center = 0, Inset = 1 };
enum class LineCap { Flat = 0, Square = 1, Round = 2 };
enum class LineJoin { Miter = 0, Bevel = 1, Round = 2 };

// GDI+'s dash pattern of a style, in multiples of the pen width (dash, gap, ...): dash
// 3 1, dot 1 1, dash-dot 3 1 1 1, dash-dot-dot 3 1 1 1 1 1; empty for solid and custom.
std::vector<float> DashPatternOf(DashStyle style);

class Pen {
 public:
  explicit Pen(Color color, float width = 1.0f) : m_color(color), m_width(width) {}

  Color GetColor() const { return m_color; }
  void SetColor(Color color) { m_color = color; }
  float GetWidth() const { return m_width; }
  void SetWidth(float width) { m_width = width; }
  DashStyle GetDashStyle() const { return m_dashStyle; }
  void SetDashStyle(DashStyle style);
  // The dash pattern in effect, in multiples of the width; empty when solid.
  const std::vector<float>& GetDashPattern() const { return m_pattern; }
  // A custom pattern (dash, gap, ...); entries must be positive, else nothing changes.
  bool SetDashPattern(const float* pattern, int count);
  PenAlignment GetAlignment() const { return m_alignment; }
  void SetAlignment(PenAlignment alignment) { m_alignment = alignment; }
  LineCap GetLineCap() const { return m_cap; }
  void SetLineCap(LineCap cap) { m_cap = cap; }
  LineJoin GetLineJoin() const { return m_join; }
  void SetLineJoin(LineJoin join) { m_join = join; }

 private:
  Color m_color;
  float m_width;
  DashStyle m_dashStyle = DashStyle::Solid;
  std::vector<float> m_pattern;
  PenAlignment m_alignment = PenAlignment::Center;
  LineCap m_cap = LineCap::Flat;
  LineJoin m_join = LineJoin::Miter;
};

}  // namespace gfx
