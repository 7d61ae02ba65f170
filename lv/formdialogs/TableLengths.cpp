/*
 * Converts table lengths between pixels and the user's display unit, and prepares the edits that
 * take them. Both directions use the horizontal pixel scale, for row heights as well, so a length
 * must be shown and read back with the same unit.
 */
#include "lv/formdialogs/TableLengths.h"

#include <cmath>
#include <string>

#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace {

constexpr int kMinPixels = 15;
constexpr double kMaxInches = 6.001;

}  // namespace

TDisplayUnits ReadDisplayUnits() {
  IRegistryService* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  const int unit = settings ? ReadSettingInt(settings, u"\\General\\Display", u"DisplayUnits", 0) : 0;
  // A stored number outside the known units, or a missing settings service, falls back to inches.
  return unit >= CUnitConvert::Inches && unit <= CUnitConvert::Picas ? static_cast<TDisplayUnits>(unit)
                                                                     : CUnitConvert::Inches;
}

double PixelsToDisplayUnits(double pixels, TDisplayUnits units) {
  return CUnitConvert(units).UnitToBase(pixels, CUnitConvert::PixelsX);
}

int DisplayUnitsToPixels(double value, TDisplayUnits units) {
  // Fractions are cut off, not rounded: 143.9 pixels become 143.
  return static_cast<int>(std::trunc(CUnitConvert(units).BaseToUnit(value, CUnitConvert::PixelsX)));
}

void SetUpTableLengthEdit(vcl::TSpinEdit& edit, TDisplayUnits units) {
  const CUnitConvert convert(units);
  edit.SetPrecision(1);
  edit.SetIncrement(0.1);
  edit.SetMin(convert.UnitToBase(kMinPixels, CUnitConvert::PixelsX));
  edit.SetMax(convert.UnitToBase(kMaxInches, CUnitConvert::Inches));
  const char16_t* shortName = convert.GetShortName(units);
  edit.SetSuffix(u" " + std::u16string(shortName ? shortName : u""));
}

double TypedLength(const vcl::TSpinEdit& edit) {
  std::u16string text = edit.Text();
  // The suffix is part of the edit's text and would stop it from parsing. Text that is still no
  // number gives 0, which lies below the smallest length allowed.
  if (!edit.Suffix().empty()) groundwork::StringReplace(text, edit.Suffix().c_str(), u"");
  double value = 0;
  if (!groundwork::StrToDouble(groundwork::Trim(text.c_str()).c_str(), &value, groundwork::eUserFormat)) return 0;
  return value;
}
