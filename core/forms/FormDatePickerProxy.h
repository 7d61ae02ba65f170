#pragma once
// The markup of a date picker: a span of class "datepicker" whose content is the default
// date as the user sees it (in the date format) and whose clv:default-value holds the same
// date as "yyyy-MM-dd". The date format is "ddddd" (the user's short date), "dddddd" (the
// long date) or a date picture, which is written in English.

#include <string>

#include "core/forms/FormCtrlMarkup.h"
#include "core/forms/FormCtrlStyleProxy.h"

class CFormDatePickerProxy {
 public:
  CFormDatePickerProxy() = default;

  // Text setters copy their argument; null counts as empty.
  void SetID(const char16_t* id) { m_id = id ? id : u""; }
  void SetName(const char16_t* name) { m_name = name ? name : u""; }
  void SetFormatting(const char16_t* format) { m_dateFormat = format ? format : u""; }
  // An automation date; 0.0 means no default date. The time of day is ignored.
  void SetDefaultValue(double date) { m_defaultDate = date; }
  void SetDataSrc(const char16_t* path) { m_dataSrc = path ? path : u""; }
  void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

  const std::u16string& GetID() const { return m_id; }
  CFormCtrlStyleProxy* GetStyleProxy() { return &m_style; }

  // One line of markup. Takes a new control id first when the id is empty. A date that
  // cannot be written leaves both date texts empty.
  std::u16string CreateHTML();

 private:
  std::u16string m_id;
  std::u16string m_name;
  std::u16string m_dateFormat = u"ddddd";
  double m_defaultDate = 0.0;
  std::u16string m_dataSrc;
  bool m_readOnly = false;
  CFormCtrlStyleProxy m_style;
};
