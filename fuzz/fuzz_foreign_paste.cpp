// The text clean-up of markup pasted from another program, over any bytes: nothing
// crashes, the text never grows, and the work stays linear in its length (seeds of many
// unclosed openers, which a backtracking pattern would take quadratic time over).
//
// Input: the pasted markup's bytes as they come.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "webtext/io/HtmlClipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string in(reinterpret_cast<const char*>(data), size);
  const std::string out = CleanForeignPasteText(in);
  FUZZ_CHECK(out.size() <= in.size());
  return 0;
}
