// Picture files from outside (pictures of forms and rich text, images in packages):
// PNG, JPEG, BMP and GIF decoded from memory and from a file. A decoded picture has a
// sane size and as many pixels as it says; what decodes from memory decodes the same
// from a file, and a picture written as PNG reads back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/gfx/Image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Qt reports every damaged picture on stderr; the fuzzer's own output is what matters.
  setenv("QT_LOGGING_RULES", "qt.gui.imageio*=false", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1 << 20)) return 0;
  const std::vector<uint8_t> bytes(data, data + size);
  const std::optional<gfx::Bitmap> picture = gfx::Bitmap::FromBytes(bytes);
  static const std::string path = fuzz::ScratchFolder() + "picture.img";
  if (fuzz::WriteFile(path, fuzz::Bytes(data, size))) {
    const std::optional<gfx::Bitmap> loaded = gfx::Bitmap::Load(path);
    FUZZ_CHECK(loaded.has_value() == picture.has_value());
    if (loaded) FUZZ_CHECK(*loaded == *picture);
  }
  if (!picture) return 0;
  FUZZ_CHECK(!picture->IsNull() && picture->Width() > 0 && picture->Height() > 0);
  FUZZ_CHECK(int64_t(picture->Width()) * picture->Height() <= int64_t(1) << 28);
  // Small pictures also go through the writer and back.
  if (int64_t(picture->Width()) * picture->Height() <= 4096) {
    static const std::string png = fuzz::ScratchFolder() + "again.png";
    FUZZ_CHECK(picture->Save(png, gfx::ImageFormat::Png));
    const std::optional<gfx::Bitmap> again = gfx::Bitmap::Load(png);
    FUZZ_CHECK(again && *again == *picture);
  }
  return 0;
}
