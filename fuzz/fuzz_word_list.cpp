// The custom word lists of spelling ("user.adu", "project.adu"), which a user or another
// program may have written. Every word read is bounded and non-empty, and writing the words
// and reading them back gives the same words.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/text/Spelling.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::u16string> words = platform::ParseWordList(bytes);
  for (const std::u16string& word : words) {
    FUZZ_CHECK(!word.empty());
    FUZZ_CHECK(word.size() <= platform::kMaxWordLength);
  }
  FUZZ_CHECK(platform::ParseWordList(platform::FormatWordList(words)) == words);
  return 0;
}
