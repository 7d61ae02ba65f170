/*
 * Builds the dump in one string through the IFormulaValues interface alone: a heading with count
 * and shape, then a loop that picks the getter matching the type of the value.
 */
#include "formula/FormulaDebugString.h"

#include "groundwork/NumberUtil.h"

std::u16string CreateDebugString(IFormulaValues* values) {
  if (values == nullptr) return std::u16string();
  const int count = values->GetCount();
  std::u16string text = u"Count: ";
  text += groundwork::BaseIntToStr(count, 10);
  text += u",  Row: ";
  // With CFormulaValues, reading the shape also checks it, so a shape that disagrees with the
  // count can raise the assertion from here.
  text += groundwork::BaseIntToStr(values->GetRows(), 10);
  text += u",  Col: ";
  text += groundwork::BaseIntToStr(values->GetCols(), 10);
  text += u"\r\n\r\n";
  for (int i = 0; i < count; ++i) {
    switch (values->GetType(i)) {
      case vtNone: text += u"vtNone   :"; break;
      case vtInt:
        text += u"vtInt    : ";
        text += groundwork::BaseIntToStr(values->GetInt(i), 10);
        break;
      case vtDouble:
        text += u"vtDouble : ";
        text += groundwork::DoubleToStr(values->GetDouble(i), groundwork::eRawFormat);
        break;
      case vtString:
        text += u"vtString : ";
        // The text goes in unescaped, so a line break inside a value splits its line in the dump.
        text += values->GetString(i);
        break;
      case vtMissing:
        text += u"vtMissing: ";
        text += groundwork::BaseIntToStr(values->GetMissingCode(i), 10);
        text += u", ";
        text += values->GetMissingMessage(i);
        break;
    }
    text += u"\r\n";
  }
  return text;
}
