#pragma once
// Reading Windows metafiles (WMF, with or without the placeable header, and EMF) into a
// recorded picture that replays on any surface. The records played are those of
// mapping, state and clipping, objects (pens, brushes, fonts; stock objects of EMF),
// lines, polygons and poly-polygons, polylines, rectangles, rounded rectangles, ellipses,
// text, and device-independent bitmaps (uncompressed, 1 to 32 bits a pixel); others are
// skipped. World transforms and paths of EMF are skipped too.
//
// Metafiles come from outside: every record's size and every count and offset are
// checked against the data, object tables and saved states are bounded, bitmaps beyond
// kMaxBitmapPixels are refused, and what a file may make is bounded by its size. A
// damaged file gives no picture and an error.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/gfx/RecordingSurface.h"

namespace gfx {

enum class MetafileFormat { Unknown, Wmf, PlaceableWmf, Emf };

// The format the bytes begin with.
MetafileFormat DetectMetafileFormat(std::span<const uint8_t> bytes);

struct MetafilePicture {
  bool enhanced = false;
  // The frame in pixels at 96 dpi, and in hundredths of a millimetre.
  int width = 0;
  int height = 0;
  int mmWidth = 0;
  int mmHeight = 0;
  // Drawn on a device of the frame's pixels (96 dpi).
  std::shared_ptr<const RecordingSurface> picture;
};

struct MetafileReadResult {
  std::optional<MetafilePicture> picture;
  std::string error;  // set when there is no picture
};

MetafileReadResult ReadMetafile(std::span<const uint8_t> bytes);

// A device-independent bitmap: its header (BITMAPINFOHEADER or BITMAPCOREHEADER) with
// its palette or masks, and its pixels; none when damaged, compressed or too large.
std::optional<Bitmap> DecodeDib(std::span<const uint8_t> info, std::span<const uint8_t> bits);
// A packed DIB: the header, palette and pixels one after another.
std::optional<Bitmap> DecodePackedDib(std::span<const uint8_t> dib);

}  // namespace gfx
