/*
 * Turns the proxy's settings into one declaration text, appending the parts in a fixed order, and
 * maps formats to keywords and back. Both directions search the same table, so a keyword written
 * here reads back as its format. Building the text changes nothing in the proxy.
 */
#include "core/forms/FormCtrlFormatProxy.h"

#include "groundwork/Format.h"
#include "groundwork/NumberUtil.h"

namespace {

struct DataFormatWord {
  CFormCtrlFormatProxy::EDataFormat format;
  const char16_t* word;
};

constexpr DataFormatWord kDataFormatWords[] = {
    {CFormCtrlFormatProxy::eFormatNone, u"none"},         {CFormCtrlFormatProxy::eFormatNumber, u"number"},
    {CFormCtrlFormatProxy::eFormatCurrency, u"currency"}, {CFormCtrlFormatProxy::eFormatPercent, u"percent"},
    {CFormCtrlFormatProxy::eFormatDate, u"date"},         {CFormCtrlFormatProxy::eFormatScientific, u"scientific"},
};

}  // namespace

const char16_t* DataFormatToString(CFormCtrlFormatProxy::EDataFormat format) {
  for (const DataFormatWord& entry : kDataFormatWords) {
    if (entry.format == format) return entry.word;
  }
  return u"none";
}

CFormCtrlFormatProxy::EDataFormat DataFormatFromString(const std::u16string& word) {
  for (const DataFormatWord& entry : kDataFormatWords) {
    if (word == entry.word) return entry.format;
  }
  return CFormCtrlFormatProxy::eFormatNone;
}

std::u16string CFormCtrlFormatProxy::CreateFormatString() const {
  std::u16string text = u"type:";
  text += DataFormatToString(m_dataFormat);
  text += u';';
  if (m_hasMin) text += u"min:" + groundwork::DoubleToStr(m_min, groundwork::eRawFormat) + u';';
  if (m_hasMax) text += u"max:" + groundwork::DoubleToStr(m_max, groundwork::eRawFormat) + u';';
  // Currency with 2 places, grouping and LCID 1033 gives
  // "type:currency;dec-place:2;digit-group:yes;currency-symbol:1033;".
  if (m_dataFormat != eFormatNone) {
    // The count starts at 0, not -1, so a proxy whose count was never set writes "dec-place:0;".
    if (m_decimalPlaces != -1) text += u"dec-place:" + groundwork::BaseIntToStr(m_decimalPlaces, 10) + u';';
    if (m_useDigitGroup) text += u"digit-group:yes;";
    if (m_dataFormat == eFormatCurrency && m_currencyLcid != 0)
      text += groundwork::Format(u"currency-symbol:%u;", m_currencyLcid);
  }
  return text;
}
