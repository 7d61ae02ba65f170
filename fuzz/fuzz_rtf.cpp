// RTF from project files and other programs' clipboard data. Whatever the reader makes of
// the input, writing the model and reading it back gives the same text and paragraphs,
// and writing that again gives the same bytes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/text/RtfReader.h"
#include "platform/text/RtfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  rtf::RichText text;
  const rtf::ReadResult result = rtf::ReadRtf(bytes, text);
  FUZZ_CHECK(result.ok || !result.error.empty());
  FUZZ_CHECK(!text.Paragraphs().empty());

  rtf::RichText back;
  const std::string written = rtf::WriteRtf(text);
  const rtf::ReadResult again = rtf::ReadRtf(written, back);
  FUZZ_CHECK(again.ok);
  FUZZ_CHECK(back.Text() == text.Text());
  FUZZ_CHECK(back.Paragraphs().size() == text.Paragraphs().size());
  for (std::size_t i = 0; i < text.Paragraphs().size(); ++i) {
    FUZZ_CHECK(back.Paragraphs()[i].format.SameLook(text.Paragraphs()[i].format));
  }
  // A second save of what was read back writes the same bytes.
  FUZZ_CHECK(rtf::WriteRtf(back) == written);
  return 0;
}
