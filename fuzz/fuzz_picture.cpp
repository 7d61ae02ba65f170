// Picture files as the class library's pictures read them (PNG, JPEG, GIF, BMP, ICO): a
// bad or hostile file is refused or read, never a crash or a huge allocation. The first
// byte chooses the picture class, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  std::unique_ptr<vcl::TGraphic> graphic;
  switch (data[0] % 5) {
    case 0: graphic = std::make_unique<vcl::TPNGObject>(); break;
    case 1: graphic = std::make_unique<vcl::TJPEGImage>(); break;
    case 2: graphic = std::make_unique<vcl::TGIFImage>(); break;
    case 3: graphic = std::make_unique<vcl::TIcon>(); break;
    default: graphic = std::make_unique<vcl::TBitmap>(); break;
  }
  std::vector<uint8_t> bytes(data + 1, data + size);
  try {
    graphic->LoadFromBytes(bytes);
  } catch (const vcl::EInvalidGraphic&) {
    return 0;
  }
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(64, 64));
  vcl::TCanvas canvas;
  canvas.Attach(surface, 96);
  canvas.StretchDraw(vcl::Rect(0, 0, 64, 64), *graphic);
  if (auto* bitmap = dynamic_cast<vcl::TBitmap*>(graphic.get())) bitmap->SaveToBytes();
  return 0;
}
