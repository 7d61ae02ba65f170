/*
 * Keeps a pen's dash style and pattern in step: choosing a preset style replaces the pattern, and
 * storing a valid pattern turns the style to Custom.
 */
#include "platform/gfx/Pen.h"

namespace gfx {

std::vector<float> DashPatternOf(DashStyle style) {
  switch (style) {
    case DashStyle::Dash: return {3, 1};
    case DashStyle::Dot: return {1, 1};
    case DashStyle::DashDot: return {3, 1, 1, 1};
    case DashStyle::DashDotDot: return {3, 1, 1, 1, 1, 1};
    case DashStyle::Solid:
    case DashStyle::Custom: break;
  }
  return {};
}

void Pen::SetDashStyle(DashStyle style) {
  if (style == DashStyle::Custom && m_dashStyle == DashStyle::Custom) return;
  m_dashStyle = style;
  if (style != DashStyle::Custom) m_pattern = DashPatternOf(style);
}

bool Pen::SetDashPattern(const float* pattern, int count) {
  if (!pattern || count <= 0) return false;
  // Every entry is checked before the first write; the negated comparison also refuses NaN.
  for (int i = 0; i < count; ++i)
    if (!(pattern[i] > 0)) return false;
  m_pattern.assign(pattern, pattern + count);
  m_dashStyle = DashStyle::Custom;
  return true;
}

}  // namespace gfx
