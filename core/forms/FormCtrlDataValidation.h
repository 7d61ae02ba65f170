#pragma once
// Checks and converts one value of a form control between its two forms.
//
// The storage form is what the form data XML and the markup keep: numbers with "." as
// decimal separator and no grouping or symbols, percentages as fractions (0.25 for 25 %),
// dates as automation dates. The user form is what the user types and sees: numbers in the
// user's locale, percentages times 100, with an optional currency symbol or trailing "%".
//
// A short-lived value object: set the data type (clv:datatype) and the format
// (clv:format through SetFormatString, or the setters), then ask Validate, Format,
// UserToStorage or StorageToUser. None of these change the object. Only Validate reports a
// problem, as false and one of core's messages 2221-2228.

#include <map>
#include <string>

#include "core/forms/FormCtrlFormatProxy.h"
#include "core/forms/FormCtrlMarkup.h"
#include "groundwork/HtmlStyle.h"

class CFormCtrlDataValidation {
 public:
  // Parsed format texts by their whole text, kept by a caller that walks many controls.
  using FormatCache = std::map<std::u16string, groundwork::StyleMap>;

  // The flag is kept for the callers that pass it; nothing reads it.
  explicit CFormCtrlDataValidation(bool flag = false) : m_flag(flag) {}

  void SetDataType(EFormCtrlDataType type) { m_dataType = type; }
  void SetDataFormat(CFormCtrlFormatProxy::EDataFormat format) { m_dataFormat = format; }
  void SetDecimalPlaces(int places) { m_decimalPlaces = places; }
  void SetUseDigitGroupSymbol(bool use) { m_useDigitGroup = use; }
  void SetCurrencyLCID(LCID lcid) { m_currencyLcid = lcid; }
  // A bound typed in the user form; a text that is no number there changes nothing.
  void SetMinValue(const char16_t* text);
  void SetMaxValue(const char16_t* text);

  // Applies the declarations of a value-format string. Keys (case-sensitive) that the text
  // lacks leave their settings as they are; "min" and "max" that are no raw numbers too.
  void SetFormatString(const char16_t* format);
  // The same, parsing each distinct text once into the cache.
  void SetFormatString(const char16_t* format, FormatCache& cache);

  EFormCtrlDataType GetDataType() const { return m_dataType; }
  CFormCtrlFormatProxy::EDataFormat GetDataFormat() const { return m_dataFormat; }
  int GetDecimalPlaces() const { return m_decimalPlaces; }
  bool GetUseDigitGroupSymbol() const { return m_useDigitGroup; }
  LCID GetCurrencyLCID() const { return m_currencyLcid; }
  bool HasMinValue() const { return m_hasMin; }
  // The text the bound was read from: raw from a format string, user form from the setter.
  const std::u16string& GetMinValue() const { return m_minText; }
  bool HasMaxValue() const { return m_hasMax; }
  const std::u16string& GetMaxValue() const { return m_maxText; }
  bool GetFlag() const { return m_flag; }

  // True when the value is acceptable (text, the empty value, or a number of the data type
  // within the bounds); on false the message says why. `userForm` tells which form the
  // value is in.
  bool Validate(const char16_t* value, std::u16string& message, bool userForm) const;
  // The display text; a value that is no number comes back unchanged.
  std::u16string Format(const char16_t* value, bool userForm) const;
  // Typed text to the storage form; empty when an integer or decimal value is no number.
  std::u16string UserToStorage(const char16_t* value) const;
  // The storage form to editable text (no rounding, grouping or symbol).
  std::u16string StorageToUser(const char16_t* value) const;
  // The value trimmed, without one trailing "%" (reported through `percentSeen`) and
  // without the currency symbols of the currency locale (or, without one, those of the
  // user's locale and the common ones).
  std::u16string StripUserNumericValue(const char16_t* value, bool* percentSeen) const;

 private:
  void ApplyFormat(const groundwork::StyleMap& declarations);

  EFormCtrlDataType m_dataType = eCtrlDataTypeText;
  CFormCtrlFormatProxy::EDataFormat m_dataFormat = CFormCtrlFormatProxy::eFormatNone;
  int m_decimalPlaces = 0;
  bool m_useDigitGroup = false;
  LCID m_currencyLcid = 0;
  double m_min = 0.0;
  double m_max = 0.0;
  std::u16string m_minText;
  std::u16string m_maxText;
  bool m_hasMin = false;
  bool m_hasMax = false;
  bool m_flag = false;
};
