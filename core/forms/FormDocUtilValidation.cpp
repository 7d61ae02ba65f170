#include "core/CoreStrings.h"
#include "core/forms/FormCtrlDataValidation.h"
#include "core/forms/FormDataXml.h"
#include "core/forms/FormDocUtil.h"
#include "core/forms/FormDocUtilDetail.h"
#include "groundwork/DateUtil.h"
#include "groundwork/Format.h"
#include "groundwork/XmlUtil.h"

using namespace formxml;
using namespace formdoc::detail;

// ---- Field data validation ----------------------------------------------------------------

namespace {

// A typed field that ValidateFieldData checks: it holds one value that the user typed.
bool IsTypedUserValue(_xmlNode* field, const std::string& value) {
  return !value.empty() && GetNodeAttrib(field, kDataForm) == kSingle && GetNodeAttrib(field, kFormula).empty() &&
         GetNodeAttrib(field, kDataSrc).empty();
}

// True when the stored value suits the field's data type; otherwise the hint says what
// would.
bool IsValidStoredValue(_xmlNode* field, const std::u16string& value, CFormCtrlDataValidation::FormatCache& formats,
                        std::u16string& hint) {
  const std::string dataType = GetNodeAttrib(field, kDataType);
  if (dataType == "integer" || dataType == "decimal") {
    CFormCtrlDataValidation validation(false);
    validation.SetDataType(dataType == "integer" ? eCtrlDataTypeInteger : eCtrlDataTypeDecimal);
    validation.SetFormatString(groundwork::FromUtf8(GetNodeAttrib(field, kFormat)).c_str(), formats);
    return validation.Validate(value.c_str(), hint, /*userForm=*/false);
  }
  if (dataType == kDate) {
    if (groundwork::IsDateFormat(value.c_str(), LOCALE_USER_DEFAULT)) return true;
    std::u16string today;
    groundwork::ConvertDateToStr(groundwork::GetCurrentDate(), u"ddddd", today, LOCALE_USER_DEFAULT);
    hint = groundwork::Format(CoreString(IDS_USE_DATE_FORMAT).c_str(), today);
    return false;
  }
  return true;
}

}  // namespace

bool ValidateFieldData(_xmlDoc* doc, std::u16string& message) {
  if (!doc) return true;
  bool valid = true;
  CFormCtrlDataValidation::FormatCache formats;
  for (_xmlNode* field : Query(doc, "//Field")) {
    const std::string stored = GetNodeValue(field);
    if (!IsTypedUserValue(field, stored)) continue;
    const std::u16string value = groundwork::FromUtf8(stored);
    std::u16string hint;
    if (IsValidStoredValue(field, value, formats, hint)) continue;
    SetNodeValue(field, "", /*escape=*/true);
    valid = false;
    // The value is an argument, never part of the pattern, whatever it holds.
    if (message.empty()) message = groundwork::Format(CoreString(IDS_INVALID_FORMAT).c_str(), value, hint);
  }
  return valid;
}
