// The inline style parser over arbitrary text: it must neither crash nor lose its round
// trip (a map read from any text is written and read back unchanged).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "groundwork/HtmlStyle.h"
#include "groundwork/StringUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::u16string text = groundwork::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  groundwork::StyleMap map;
  groundwork::ParseHtmlStyleString(text.c_str(), map);
  groundwork::StyleMap again;
  groundwork::ParseHtmlStyleString(groundwork::CreateHtmlStyleStringFromStyleMap(map).c_str(), again);
  if (again != map) __builtin_trap();
  return 0;
}
