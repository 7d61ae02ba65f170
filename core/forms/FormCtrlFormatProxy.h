#pragma once
// The value-format string of a value control (clv:format): how its number is shown and
// which bounds it takes. A declaration list in the manner of a CSS style, "key:value;"
// with no white space, in this order:
//   type:<none|number|currency|percent|date|scientific>;   always
//   min:<raw number>; max:<raw number>;                     when set, for every type
//   dec-place:<n>; digit-group:yes; currency-symbol:<LCID>; only for a type other than none
// "dec-place" is left out for the count -1, "currency-symbol" for LCID 0 and for every
// type but currency. CFormCtrlDataValidation::SetFormatString reads the text back.

#include <string>

#include "platform/base/WinTypes.h"

class CFormCtrlFormatProxy {
 public:
  enum EDataFormat : int {
    eFormatNone = 0,
    eFormatNumber = 1,
    eFormatCurrency = 2,
    eFormatPercent = 3,
    eFormatDate = 4,  // an automation date shown as the user's short date
    eFormatScientific = 5,
  };

  CFormCtrlFormatProxy() = default;

  void SetDataFormat(EDataFormat format) { m_dataFormat = format; }
  // -1 stands for no count: no "dec-place" is written.
  void SetDecimalPlaces(int places) { m_decimalPlaces = places; }
  void SetUseDigitGroupSymbol(bool use) { m_useDigitGroup = use; }
  void SetCurrency(LCID lcid) { m_currencyLcid = lcid; }
  // Bounds cannot be cleared again; a new proxy has none.
  void SetMin(double value) {
    m_min = value;
    m_hasMin = true;
  }
  void SetMax(double value) {
    m_max = value;
    m_hasMax = true;
  }

  std::u16string CreateFormatString() const;

 private:
  EDataFormat m_dataFormat = eFormatNone;
  bool m_hasMin = false;
  bool m_hasMax = false;
  double m_min = 0.0;
  double m_max = 0.0;
  int m_decimalPlaces = 0;
  bool m_useDigitGroup = false;
  LCID m_currencyLcid = 0;
};

// The keyword of a data format ("none" for any value outside the table) and the reverse
// (exact, case-sensitive; any other word gives eFormatNone).
const char16_t* DataFormatToString(CFormCtrlFormatProxy::EDataFormat format);
CFormCtrlFormatProxy::EDataFormat DataFormatFromString(const std::u16string& word);
