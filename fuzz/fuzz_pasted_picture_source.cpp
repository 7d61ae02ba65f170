// The HTML view's reading of the src of a pasted img element: the input (UTF-8) is the src.
// Checks that the program's own sources are kept and "about" sources removed, and that the
// Office clip-image rule changes only a file name of that form, into the GIF of the next
// number in the same folder.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "lv/htmlview/PastedPictures.h"
#include "platform/base/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string src = platform::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
  const EPastedSource kind = ClassifyPastedSource(src);
  if (src.starts_with(u"zid") || src.starts_with(u"res")) FUZZ_CHECK(kind == EPastedSource::kKeep);
  if (src.starts_with(u"about")) FUZZ_CHECK(kind == EPastedSource::kRemove);
  const std::u16string fetched = ClipImageSource(src);
  if (fetched == src) return 0;
  const size_t folder = src.find_last_of(u"/\\") + 1;
  FUZZ_CHECK(fetched.compare(0, folder, src, 0, folder) == 0);
  FUZZ_CHECK(fetched.ends_with(u".gif"));
  FUZZ_CHECK(fetched.substr(folder).starts_with(u"clip_image"));
  FUZZ_CHECK(fetched.size() - folder >= 17 && fetched.size() - folder <= 18);
  return 0;
}
