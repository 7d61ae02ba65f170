// Picture files as the process map inserts them: the bounded reader sizes the picture from
// its header before decoding it. The first byte chooses the file's extension, the rest is
// the file. A picture that is read never exceeds the bounds, and a header extent the
// reader refuses is never decoded.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "lv/viewbase/FlowPicture.h"
#include "platform/vcl/Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  static const char16_t* const kExtensions[] = {u".png", u".JPG", u".jpeg", u".gif",
                                                u".bmp", u".wmf", u".emf",  u".ico"};
  const std::u16string extension = kExtensions[data[0] % 8];
  const std::vector<uint8_t> bytes(data + 1, data + size);
  vcl::TPicture picture;
  const EPictureRead result = ReadPictureBytes(bytes, extension, picture);
  if (result != EPictureRead::kRead) {
    FUZZ_CHECK(picture.Graphic() == nullptr);
    return 0;
  }
  FUZZ_CHECK(extension != u".ico");
  if (extension != u".wmf" && extension != u".emf") {
    int width = 0, height = 0;
    FUZZ_CHECK(ReadPictureExtent(bytes, width, height));
    FUZZ_CHECK(width <= kMaxPictureSide && height <= kMaxPictureSide);
    FUZZ_CHECK(int64_t(width) * height <= kMaxPicturePixels);
  }
  return 0;
}
