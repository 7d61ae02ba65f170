// One stored conditional format of a form control (UTF-8 text, as "clv:cond-format-i"
// holds it). Checks that writing the parsed record and parsing that again keeps every
// colour and style change, and the condition and replacement text when they hold no
// declaration separators.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/forms/FormCondFormatProxy.h"
#include "fuzz/FuzzSupport.h"
#include "lv/htmlview/CondFormats.h"
#include "platform/base/Utf.h"

namespace {

bool PlainText(const char16_t* text) {
  const std::u16string_view view(text);
  return view.find_first_of(u";:") == std::u16string_view::npos && view == std::u16string(view).c_str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = platform::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
  CFormCondFormatCore first;
  ParseCondFormat(text, first);
  CFormCondFormatCore again;
  ParseCondFormat(first.CreateHTML(/*escape=*/false), again);
  FUZZ_CHECK(first.GetApplyBgColor() == again.GetApplyBgColor());
  FUZZ_CHECK(!first.GetApplyBgColor() || first.GetBgColor() == again.GetBgColor());
  FUZZ_CHECK(first.GetApplyFontColor() == again.GetApplyFontColor());
  FUZZ_CHECK(!first.GetApplyFontColor() || first.GetFontColor() == again.GetFontColor());
  FUZZ_CHECK(first.GetApplyBold() == again.GetApplyBold() && first.IsBold() == again.IsBold());
  FUZZ_CHECK(first.GetApplyItalic() == again.GetApplyItalic() && first.IsItalic() == again.IsItalic());
  FUZZ_CHECK(first.GetApplyUnderline() == again.GetApplyUnderline());
  FUZZ_CHECK(first.GetApplyStrikeThrough() == again.GetApplyStrikeThrough());
  FUZZ_CHECK(first.GetOverwriteFormulaResult() == again.GetOverwriteFormulaResult());
  if (PlainText(first.GetCondition()) && PlainText(first.GetOverwriteText())) {
    FUZZ_CHECK(std::u16string(first.GetCondition()) == again.GetCondition());
    FUZZ_CHECK(std::u16string(first.GetOverwriteText()) == again.GetOverwriteText());
  }
  return 0;
}
