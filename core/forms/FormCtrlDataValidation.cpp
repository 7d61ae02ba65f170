/*
 * Checks and converts single control values, driven by a data type and a format that must be set
 * beforehand. Format strings are parsed into declarations, directly or through a caller's cache,
 * and then applied to the settings. Typed numbers are first stripped of percent sign and currency
 * symbols, then parsed in the user's locale and scaled to the storage form. Bounds are compared in
 * that form, and the conversions in both directions depend on the same percent rule.
 */
#include "core/forms/FormCtrlDataValidation.h"

#include <cmath>

#include "core/CoreStrings.h"
#include "groundwork/CurrencyUtil.h"
#include "groundwork/DateUtil.h"
#include "groundwork/Format.h"
#include "groundwork/LocaleUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"

namespace {

constexpr LCTYPE kLocaleCurrencySymbol = 20;  // LOCALE_SCURRENCY

// A "min" or "max" declaration: applied only when its value is a raw number.
void ApplyBound(const groundwork::StyleMap& declarations, const char16_t* key, double& bound, std::u16string& text,
                bool& has) {
  const auto found = declarations.find(key);
  if (found == declarations.end()) return;
  double value = 0.0;
  // Parsing goes into a local, so a text that is no number leaves the earlier bound, its text and
  // its flag untouched together.
  if (!groundwork::StrToDouble(found->second.c_str(), &value, groundwork::eRawFormat)) return;
  bound = value;
  text = found->second;
  has = true;
}

void SetUserBound(const char16_t* text, double& bound, std::u16string& boundText, bool& has) {
  double value = 0.0;
  if (!groundwork::StrToDouble(text, &value, groundwork::eUserFormat)) return;
  bound = value;
  boundText = text;
  has = true;
}

}  // namespace

void CFormCtrlDataValidation::SetMinValue(const char16_t* text) { SetUserBound(text, m_min, m_minText, m_hasMin); }

void CFormCtrlDataValidation::SetMaxValue(const char16_t* text) { SetUserBound(text, m_max, m_maxText, m_hasMax); }

void CFormCtrlDataValidation::SetFormatString(const char16_t* format) {
  groundwork::StyleMap declarations;
  groundwork::ParseHtmlStyleString(format, declarations);
  ApplyFormat(declarations);
}

void CFormCtrlDataValidation::SetFormatString(const char16_t* format, FormatCache& cache) {
  // Null and the empty text share one cache entry.
  const std::u16string key = format ? format : u"";
  auto found = cache.find(key);
  if (found == cache.end()) {
    found = cache.emplace(key, groundwork::StyleMap()).first;
    groundwork::ParseHtmlStyleString(key.c_str(), found->second);
  }
  ApplyFormat(found->second);
}

void CFormCtrlDataValidation::ApplyFormat(const groundwork::StyleMap& declarations) {
  // Null means the key is absent, which keeps the current setting; a key with an empty value is
  // still applied.
  auto value = [&declarations](const char16_t* key) -> const std::u16string* {
    const auto found = declarations.find(key);
    return found == declarations.end() ? nullptr : &found->second;
  };
  if (const std::u16string* type = value(u"type")) m_dataFormat = DataFormatFromString(*type);
  if (const std::u16string* places = value(u"dec-place"))
    m_decimalPlaces = groundwork::LeadingIntToInt(places->c_str());
  // Any value but exactly "yes" turns grouping off, while a missing key leaves it alone.
  if (const std::u16string* group = value(u"digit-group")) m_useDigitGroup = *group == u"yes";
  if (const std::u16string* lcid = value(u"currency-symbol"))
    m_currencyLcid = static_cast<LCID>(groundwork::LeadingIntToInt(lcid->c_str()));
  ApplyBound(declarations, u"min", m_min, m_minText, m_hasMin);
  ApplyBound(declarations, u"max", m_max, m_maxText, m_hasMax);
}

std::u16string CFormCtrlDataValidation::StripUserNumericValue(const char16_t* value, bool* percentSeen) const {
  std::u16string text = groundwork::Trim(value);
  bool percent = false;
  const size_t lastPercent = text.rfind(u'%');
  const size_t lastOther = text.find_last_not_of(u'%');
  // True only when the text ends in "%" and holds something else. For "25%" the last "%" is at 2
  // and the last other character at 1, so "25" remains. "%" alone stays as it is, and "25%%" loses
  // just one sign.
  if (lastPercent != std::u16string::npos && lastOther != std::u16string::npos && lastOther < lastPercent) {
    text.erase(lastPercent, 1);
    percent = true;
  }
  // A set currency locale removes its own symbol only, so an amount typed with another currency's
  // symbol keeps that symbol and can fail to parse.
  if (m_currencyLcid != 0) {
    const std::u16string symbol = groundwork::GetLocaleInfoA(m_currencyLcid, kLocaleCurrencySymbol);
    if (!symbol.empty()) groundwork::StringReplace(text, symbol.c_str(), u"");
  } else {
    const std::u16string symbol = groundwork::GetLocaleInfoA(LOCALE_USER_DEFAULT, kLocaleCurrencySymbol);
    if (!symbol.empty()) groundwork::StringReplace(text, symbol.c_str(), u"");
    for (const std::u16string& common : groundwork::GetCommonCurrencySymbols())
      groundwork::StringReplace(text, common.c_str(), u"");
  }
  if (percentSeen) *percentSeen = percent;
  return text;
}

bool CFormCtrlDataValidation::Validate(const char16_t* value, std::u16string& message, bool userForm) const {
  // Text and empty values pass without a look at the bounds, so a minimum does not make a value
  // required. The message is left unchanged whenever the result is true.
  if (m_dataType == eCtrlDataTypeText || !value || !*value) return true;
  std::u16string copy = value;
  bool percentSeen = false;
  if (userForm) copy = StripUserNumericValue(value, &percentSeen);

  const bool integer = m_dataType == eCtrlDataTypeInteger;
  double number = 0.0;
  const bool parsed =
      groundwork::StrToDouble(copy.c_str(), &number, userForm ? groundwork::eUserFormat : groundwork::eRawFormat);
  bool result = true;
  if (!parsed) {
    message = CoreString(integer ? IDS_ENTER_INTEGER : IDS_ENTER_NUMBER);
    result = false;
  }
  // Brings the typed number to the storage form before any further check. The factor applies once
  // even when the format is percent and the sign was typed too: "25%" becomes 0.25.
  if (userForm && (m_dataFormat == CFormCtrlFormatProxy::eFormatPercent || percentSeen)) number *= 0.01;
  // Wholeness is tested after the scaling, so "50%" is refused for an integer because it stands
  // for 0.5.
  if (parsed && integer && std::floor(number) != number) {
    message = CoreString(IDS_ENTER_INTEGER);
    result = false;
  }
  if (!result) return false;

  // The bounds are scaled for the message only; with the percent format a maximum of 0.5 is shown
  // as 50, while the comparison still uses 0.5.
  const double scale = m_dataFormat == CFormCtrlFormatProxy::eFormatPercent ? 100.0 : 1.0;
  const std::u16string minText = groundwork::DoubleToStr(m_min * scale, groundwork::eUserFormat);
  const std::u16string maxText = groundwork::DoubleToStr(m_max * scale, groundwork::eUserFormat);
  // Both bounds are inclusive. When both are set, a miss is reported here with the whole range, so
  // the two checks below matter only when a single bound is set.
  if (m_hasMin && m_hasMax && (number > m_max || number < m_min)) {
    message =
        groundwork::Format(CoreString(integer ? IDS_INTEGER_BETWEEN : IDS_VALUE_BETWEEN).c_str(), minText, maxText);
    return false;
  }
  if (m_hasMin && number < m_min) {
    message = groundwork::Format(CoreString(integer ? IDS_INTEGER_AT_LEAST : IDS_VALUE_AT_LEAST).c_str(), minText);
    return false;
  }
  if (m_hasMax && number > m_max) {
    message = groundwork::Format(CoreString(integer ? IDS_INTEGER_AT_MOST : IDS_VALUE_AT_MOST).c_str(), maxText);
    return false;
  }
  return true;
}

std::u16string CFormCtrlDataValidation::Format(const char16_t* value, bool userForm) const {
  std::u16string result = value ? value : u"";
  if (m_dataType == eCtrlDataTypeText) return result;
  // Without a format there is no rounding or grouping; a user-form value is already display text,
  // and a stored one just changes to the user's number form.
  if (m_dataFormat == CFormCtrlFormatProxy::eFormatNone) {
    if (!userForm) groundwork::RawToUser(result.c_str(), result);
    return result;
  }
  double number = 0.0;
  if (!groundwork::StrToDouble(result.c_str(), &number, userForm ? groundwork::eUserFormat : groundwork::eRawFormat))
    return result;
  switch (m_dataFormat) {
    case CFormCtrlFormatProxy::eFormatCurrency: {
      std::u16string text;
      // If the currency formatting fails, the plain number is shown without a symbol.
      if (groundwork::FormatCurrency(number, m_currencyLcid, m_decimalPlaces, m_useDigitGroup, text)) return text;
      return groundwork::DoubleToStr(number, groundwork::eUserFormat);
    }
    case CFormCtrlFormatProxy::eFormatPercent:
      // A stored 0.25 becomes 25 here, while a user-form value is already times 100 and must not
      // be scaled again.
      if (!userForm) number *= 100.0;
      return groundwork::FormatNumber(number, m_decimalPlaces, /*leadingZero=*/true, m_useDigitGroup) + u"%";
    case CFormCtrlFormatProxy::eFormatDate: {
      std::u16string text;
      // A number that cannot be turned into a date gives back the incoming text.
      if (groundwork::ConvertDateToStr(number, u"ddddd", text, LOCALE_USER_DEFAULT)) return text;
      return result;
    }
    case CFormCtrlFormatProxy::eFormatScientific:
      return groundwork::DoubleToENotation(number, m_decimalPlaces, groundwork::eUserFormat);
    default: return groundwork::FormatNumber(number, m_decimalPlaces, /*leadingZero=*/true, m_useDigitGroup);
  }
}

std::u16string CFormCtrlDataValidation::UserToStorage(const char16_t* value) const {
  if (m_dataType != eCtrlDataTypeInteger && m_dataType != eCtrlDataTypeDecimal) return value ? value : u"";
  bool percentSeen = false;
  const std::u16string stripped = StripUserNumericValue(value, &percentSeen);
  double number = 0.0;
  // A failed parse gives an empty text, the same result as an empty input, so call Validate first
  // if the two must be told apart.
  if (!groundwork::StrToDouble(stripped.c_str(), &number, groundwork::eUserFormat)) return {};
  // This must stay the same rule as in Validate, or the stored number would differ from the one
  // checked against the bounds.
  if (m_dataFormat == CFormCtrlFormatProxy::eFormatPercent || percentSeen) number *= 0.01;
  return groundwork::DoubleToStr(number, groundwork::eRawFormat);
}

std::u16string CFormCtrlDataValidation::StorageToUser(const char16_t* value) const {
  std::u16string result = value ? value : u"";
  if (m_dataType == eCtrlDataTypeInteger || m_dataType == eCtrlDataTypeDecimal) {
    double number = 0.0;
    if (!groundwork::StrToDouble(result.c_str(), &number, groundwork::eRawFormat)) return result;
    // The format alone decides here, since a typed "%" is not stored: without the percent format,
    // "25%" is stored as 0.25 and comes back as 0.25, not 25.
    if (m_dataFormat == CFormCtrlFormatProxy::eFormatPercent) number *= 100.0;
    return groundwork::DoubleToStr(number, groundwork::eUserFormat);
  }
  if (m_dataType == eCtrlDataTypeText) {
    // Only these two entities are turned back into characters; others, such as "&amp;", stay as
    // stored.
    groundwork::StringReplace(result, u"&gt;", u">");
    groundwork::StringReplace(result, u"&lt;", u"<");
  }
  return result;
}
