// Value-format strings from form pages and the values typed into or stored by their
// controls: the format is read (directly and through a cache) and the value validated,
// formatted and converted both ways. The input is the format text, a NUL, the data type
// digit ("0" text, "1" integer, "2" decimal) and the value (UTF-8).

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/forms/FormCtrlDataValidation.h"
#include "core/forms/FormTextBoxProxy.h"
#include "groundwork/StringUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::u16string format = groundwork::FromUtf8(input.substr(0, split));
  std::string rest = split == std::string::npos ? std::string() : input.substr(split + 1);
  int type = 2;
  if (!rest.empty() && rest[0] >= '0' && rest[0] <= '2') {
    type = rest[0] - '0';
    rest.erase(0, 1);
  }
  const std::u16string value = groundwork::FromUtf8(rest);

  CFormCtrlDataValidation::FormatCache cache;
  CFormCtrlDataValidation validation;
  validation.SetDataType(static_cast<EFormCtrlDataType>(type));
  validation.SetFormatString(format.c_str(), cache);
  validation.SetFormatString(format.c_str());
  std::u16string message;
  validation.Validate(value.c_str(), message, true);
  validation.Validate(value.c_str(), message, false);
  validation.Format(value.c_str(), true);
  validation.Format(value.c_str(), false);
  validation.StorageToUser(validation.UserToStorage(value.c_str()).c_str());
  validation.SetMinValue(value.c_str());
  validation.SetMaxValue(value.c_str());

  // The text box shows its default value through the same reader.
  CFormTextBoxProxy box;
  box.SetID(u"f");
  box.SetDataType(static_cast<EFormCtrlDataType>(type));
  box.SetDefaultValue(value.c_str());
  box.CreateHTML();
  return 0;
}
