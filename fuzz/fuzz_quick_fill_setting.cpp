// The quick-fill setting stored in a text box's "clv:quick-fill" (UTF-8), as the text box
// properties dialog reads it. Checks that what it reads is written back by the control's
// markup to a text that reads the same again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/forms/FormTextBoxProxy.h"
#include "fuzz/FuzzSupport.h"
#include "lv/formdialogs/QuickFillSettings.h"
#include "platform/base/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string stored = platform::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
  const CQuickFillSetting read = ParseQuickFillSetting(stored);
  CFormTextBoxProxy proxy;
  proxy.SetQuickFillOption(read.option);
  proxy.SetQuickFillDataSrc(read.path);
  proxy.SetQuickFillCustomList(read.items);
  const CQuickFillSetting again = ParseQuickFillSetting(proxy.CreateQuickFillValue());
  if (again.option != read.option || again.path != read.path || again.items != read.items) __builtin_trap();
  return 0;
}
