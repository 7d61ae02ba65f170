/*
 * Resolves family names through the platform's substitution table, an empty name giving the
 * fallback family, and converts em sizes to page units.
 */
#include "platform/gfx/Font.h"

#include "platform/base/FontSubstitution.h"

namespace gfx {

FontFamily FontFamily::GenericSansSerif() { return FontFamily(std::u16string(platform::kFallbackFontFamily)); }

std::u16string FontFamily::Resolved() const {
  if (m_name.empty()) return std::u16string(platform::kFallbackFontFamily);
  return platform::SubstituteFontFamily(m_name);
}

Font::Font(const FontFamily& family, float emSize, int style, Unit unit)
    : m_family(family.GetName()), m_resolved(family.Resolved()), m_emSize(emSize), m_style(style), m_unit(unit) {}

double Font::EmInPageUnits(Unit pageUnit, double pageScale, double dpiY) const {
  if (m_unit == Unit::World || m_unit == Unit::Display) return m_emSize;
  double pagePixels = UnitsToPixels(pageUnit, dpiY) * pageScale;
  // Goes through device pixels: 12 points at 96 dpi are 16 pixels, so 16 units on a page of one
  // pixel per unit.
  return m_emSize * UnitsToPixels(m_unit, dpiY) / (pagePixels > 0 ? pagePixels : 1.0);
}

}  // namespace gfx
