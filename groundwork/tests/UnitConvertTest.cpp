/*
 * Pins the results of unit conversion, in which a value goes to twips by its own unit's factor and
 * from there to the target unit, and the fallbacks for units outside the enumeration. Metric
 * factors are rounded (567 twips per centimeter, 56.7 per millimeter), so expected values are
 * written with them and not with exact lengths.
 */
#include <gtest/gtest.h>

#include "groundwork/UnitConvert.h"

using U = CUnitConvert;

TEST(UnitConvert, ConvertsThroughTwips) {
  U twips(U::Twips);
  EXPECT_DOUBLE_EQ(twips.BaseToUnit(1440, U::Inches), 1);
  EXPECT_DOUBLE_EQ(twips.UnitToBase(2.54, U::Centimeters), 2.54 * 567);  // 1440.18, not 1440

  U inches(U::Inches);
  EXPECT_DOUBLE_EQ(inches.BaseToUnit(1, U::Millimeters), 1440 / 56.7);  // about 25.397, not 25.4

  inches.SetBase(U::Points);
  EXPECT_DOUBLE_EQ(inches.BaseToUnit(1, U::Twips), 20);

  EXPECT_DOUBLE_EQ(ConvertToUnit(1, U::Picas, U::Points), 12);
  EXPECT_DOUBLE_EQ(ConvertToUnit(72, U::Points, U::Inches), 1);
  // At 15 twips per pixel, 96 pixels are 1440 twips, which is one inch.
  EXPECT_DOUBLE_EQ(ConvertToUnit(96, U::PixelsX, U::Inches), 1);  // the default 96 pixels per inch
  EXPECT_DOUBLE_EQ(ConvertToUnit(1, U::Inches, U::PixelsY), 96);
}

TEST(UnitConvert, NamesAndUnknownUnits) {
  U converter(U::Twips);
  EXPECT_EQ(std::u16string(converter.GetLongName(U::Inches)), u"Inches");
  EXPECT_EQ(std::u16string(converter.GetLongName(U::Centimeters)), u"Centimeters");
  EXPECT_EQ(std::u16string(converter.GetShortName(U::Twips)), u"twip");
  EXPECT_EQ(std::u16string(converter.GetLongName(U::Twips)), u"TWIPs");
  EXPECT_DOUBLE_EQ(converter.GetFactor(U::PixelsX), 15);

  auto unknown = static_cast<U::CMeasurementUnits>(8);
  EXPECT_EQ(converter.GetLongName(unknown), nullptr);
  EXPECT_EQ(converter.GetShortName(static_cast<U::CMeasurementUnits>(-1)), nullptr);
  EXPECT_EQ(converter.GetFactor(unknown), 0);
  EXPECT_DOUBLE_EQ(converter.BaseToUnit(7, unknown), 7);  // into an unknown unit: unchanged
  EXPECT_DOUBLE_EQ(converter.UnitToBase(7, unknown), 0);  // from an unknown unit: 0
  // An unknown base also leaves the value unchanged; had the twips base stayed in force, 7 inches
  // would give 10080.
  converter.SetBase(unknown);
  EXPECT_DOUBLE_EQ(converter.UnitToBase(7, U::Inches), 7);

  // Null names are accepted and read back as empty strings.
  CUnitItem item(nullptr, nullptr, 3);
  EXPECT_EQ(item.GetShortName(), u"");
  EXPECT_EQ(item.GetLongName(), u"");
}
