// The pre-scan of a page's style text: within the limits it gives the text as litehtml
// leaves it once its comments are gone, with no comment left, and a second scan of that
// changes nothing; beyond them it gives nothing and a message. Input: style text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/html/layout/StyleScan.h"

namespace {

// litehtml's removal of comments: each time the first "/*" of the text to the next "*/".
std::string WithoutComments(std::string text) {
  for (std::size_t start = text.find("/*"); start != std::string::npos; start = text.find("/*")) {
    const std::size_t end = text.find("*/", start + 2);
    if (end == std::string::npos) return text.erase(start);
    text.erase(start, end - start + 2);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto scan = html::layout::ScanStyle(text);
  FUZZ_CHECK(html::layout::StyleScanMessage(scan).empty() == scan.WithinLimits());
  if (!scan.WithinLimits()) {
    FUZZ_CHECK(scan.text.empty());
    return 0;
  }
  FUZZ_CHECK(scan.text.find("/*") == std::string::npos);
  if (size <= (1 << 14)) FUZZ_CHECK(scan.text == WithoutComments(std::string(text)));
  const auto again = html::layout::ScanStyle(scan.text);
  FUZZ_CHECK(again.WithinLimits() && again.text == scan.text && again.depth == scan.depth &&
             again.selectors == scan.selectors);
  return 0;
}
