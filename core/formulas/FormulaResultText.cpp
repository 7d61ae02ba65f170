/*
 * Rounds to a whole number first, then formats the rounded number.
 */
#include "core/formulas/FormulaResultText.h"

#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"

std::u16string WholeNumberResultText(double number) {
  return groundwork::DoubleToStr(Round(number, 0), groundwork::eRawFormat);
}
