/*
 * Converts lengths by way of twips: a value is multiplied by the factor of its own unit and
 * divided by that of the target. The constructor fills the table once, and both conversions and
 * the name getters look units up there through Find. Changing the base later only selects another
 * entry, as the factors do not depend on it.
 */
#include "groundwork/UnitConvert.h"

#include "platform/base/TextMetrics.h"

CUnitItem::CUnitItem(const char16_t* shortName, const char16_t* longName, double factor)
    : m_shortName(shortName ? shortName : u""), m_longName(longName ? longName : u""), m_factor(factor) {}

CUnitConvert::CUnitConvert(CMeasurementUnits base) : m_base(base) {
  // The screen's resolution is at least 24 pixels per inch, so the pixel sizes are finite.
  double pixelX = 1440.0 / platform::ScreenDpiX();
  double pixelY = 1440.0 / platform::ScreenDpiY();
  // Each factor is the unit's size in twips. The metric ones are rounded, so 2.54 cm give 1440.18
  // twips, or 1.000125 inches; compare converted lengths with a tolerance.
  m_units[Inches] = new CUnitItem(u"in", u"Inches", 1440);
  m_units[Centimeters] = new CUnitItem(u"cm", u"Centimeters", 567);
  m_units[Millimeters] = new CUnitItem(u"mm", u"Millimeters", 56.7);
  m_units[Twips] = new CUnitItem(u"twip", u"TWIPs", 1);
  m_units[PixelsX] = new CUnitItem(u"pixelx", u"PixelsX", pixelX);
  m_units[PixelsY] = new CUnitItem(u"pixely", u"PixelsY", pixelY);
  m_units[Points] = new CUnitItem(u"point", u"Points", 20);
  m_units[Picas] = new CUnitItem(u"pica", u"Picas", 240);
}

// The table owns its items through plain pointers; since converters cannot be copied, each item is
// deleted once.
CUnitConvert::~CUnitConvert() {
  for (auto& [unit, item] : m_units) delete item;
}

const CUnitItem* CUnitConvert::Find(CMeasurementUnits unit) const {
  auto found = m_units.find(unit);
  return found == m_units.end() ? nullptr : found->second;
}

const char16_t* CUnitConvert::GetLongName(CMeasurementUnits unit) const {
  const CUnitItem* item = Find(unit);
  return item ? item->GetLongName().c_str() : nullptr;
}

const char16_t* CUnitConvert::GetShortName(CMeasurementUnits unit) const {
  const CUnitItem* item = Find(unit);
  return item ? item->GetShortName().c_str() : nullptr;
}

double CUnitConvert::GetFactor(CMeasurementUnits unit) const {
  const CUnitItem* item = Find(unit);
  return item ? item->GetFactor() : 0.0;
}

double CUnitConvert::BaseToUnit(double value, CMeasurementUnits unit) const {
  double twips = GetFactor(m_base) * value;
  // With base Inches, 2 in Points is 2880 / 20 = 144. A base outside the table makes `twips` 0, so
  // a known unit then gets 0.
  double divisor = GetFactor(unit);
  return divisor == 0.0 ? value : twips / divisor;
}

double CUnitConvert::UnitToBase(double value, CMeasurementUnits unit) const {
  double twips = GetFactor(unit) * value;
  double divisor = GetFactor(m_base);
  return divisor == 0.0 ? value : twips / divisor;
}

double ConvertToUnit(double value, CUnitConvert::CMeasurementUnits from, CUnitConvert::CMeasurementUnits to) {
  // The target becomes the base, so one UnitToBase call does the work: 1 pica to points is 240 /
  // 20 = 12. Each call builds a whole table; keep a CUnitConvert for many conversions.
  CUnitConvert converter(to);
  return converter.UnitToBase(value, from);
}
