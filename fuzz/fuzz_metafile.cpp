// Metafiles from outside (pictures inserted from files, pasted from the clipboard): WMF,
// placeable WMF and EMF read into a recorded picture. A picture read has a sane frame and
// replays; it can be written again as both formats, and what is written reads back.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/gfx/MetafileReader.h"
#include "platform/gfx/MetafileWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1 << 20)) return 0;
  gfx::MetafileReadResult read = gfx::ReadMetafile(std::span<const uint8_t>(data, size));
  FUZZ_CHECK(read.picture.has_value() == read.error.empty());
  if (!read.picture) return 0;
  const gfx::MetafilePicture& picture = *read.picture;
  FUZZ_CHECK(picture.width > 0 && picture.height > 0 && picture.picture);
  gfx::RecordingSurface target(gfx::DeviceInfo::Plain(64, 64));
  picture.picture->Replay(target, gfx::Matrix(0.5, 0, 0, 0.5, 0, 0), std::nullopt);
  FUZZ_CHECK(target.Commands().size() == picture.picture->Commands().size());
  if (picture.picture->Commands().size() <= 64) {
    gfx::MetafileFrame frame{picture.picture->Info().width, picture.picture->Info().height, 96};
    for (const std::vector<uint8_t>& again :
         {gfx::WriteWmf(picture.picture->Commands(), frame), gfx::WriteEmf(picture.picture->Commands(), frame)}) {
      FUZZ_CHECK(!again.empty());
      FUZZ_CHECK(gfx::ReadMetafile(again).picture.has_value());
    }
  }
  return 0;
}
