#pragma once
// Lengths between inches, centimetres, millimetres, twips, points, picas and screen
// pixels. Every unit is held as its size in twips (1/1440 inch); a converter has one base
// unit and converts between it and any other.

#include <map>
#include <string>

// One unit: its short and long names and its size in twips.
class CUnitItem {
 public:
  // A null name is kept as the empty text.
  CUnitItem(const char16_t* shortName, const char16_t* longName, double factor);
  virtual ~CUnitItem() = default;

  const std::u16string& GetShortName() const { return m_shortName; }
  const std::u16string& GetLongName() const { return m_longName; }
  double GetFactor() const { return m_factor; }

 private:
  std::u16string m_shortName;
  std::u16string m_longName;
  double m_factor;
};

class CUnitConvert {
 public:
  enum CMeasurementUnits : int {
    Inches = 0,
    Centimeters = 1,
    Millimeters = 2,
    Twips = 3,
    PixelsX = 4,
    PixelsY = 5,
    Points = 6,
    Picas = 7,
  };

  // The full table (the pixel sizes from the screen's resolution at this moment) and the
  // base unit.
  explicit CUnitConvert(CMeasurementUnits base);
  virtual ~CUnitConvert();
  CUnitConvert(const CUnitConvert&) = delete;
  CUnitConvert& operator=(const CUnitConvert&) = delete;

  void SetBase(CMeasurementUnits unit) { m_base = unit; }
  CMeasurementUnits GetBase() const { return m_base; }

  // Null for a unit that is not in the table; valid while the converter lives.
  const char16_t* GetLongName(CMeasurementUnits unit) const;
  const char16_t* GetShortName(CMeasurementUnits unit) const;
  // Twips per unit; 0 for a unit that is not in the table.
  double GetFactor(CMeasurementUnits unit) const;

  // The value, given in the base unit, in the unit; unchanged for a unit not in the table.
  double BaseToUnit(double value, CMeasurementUnits unit) const;
  // The value, given in the unit, in the base unit; unchanged when the base is not in the
  // table, 0 when the unit is not.
  double UnitToBase(double value, CMeasurementUnits unit) const;

 private:
  const CUnitItem* Find(CMeasurementUnits unit) const;

  std::map<CMeasurementUnits, CUnitItem*> m_units;
  CMeasurementUnits m_base;
};

// The value converted from one unit to the other.
double ConvertToUnit(double value, CUnitConvert::CMeasurementUnits from, CUnitConvert::CMeasurementUnits to);
