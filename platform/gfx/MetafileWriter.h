#pragma once
// Writers of Windows metafiles from a display list recorded on a device of the given size
// and resolution: placeable WMF (16-bit records) and EMF.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/RecordingSurface.h"

namespace gfx {

// The size of the recorded device: the metafile's frame.
struct MetafileFrame {
  int width = 0;  // device pixels
  int height = 0;
  int dpi = 96;
};

// A placeable WMF. Coordinates are written at up to 1440 units per inch (fewer when the
// frame would not fit 16-bit coordinates); curves arrive flattened, dashed strokes are
// written as their dashes, every command keeps its clip and its own objects. Text is 8-bit:
// each run is cut into pieces that one font character set's code page holds (Cyrillic in
// Windows-1251, Greek in 1253, Chinese in 936 ...), each piece in a font of that set,
// placed by the measured advances; characters no code page holds (Armenian, Devanagari ...)
// are drawn as their glyphs' outlines, filled in the text's colour. Opacity
// cannot be written: anything not fully transparent is drawn opaque. The first drawing is an
// invisible polygon over the whole frame, so that players fitting the drawn extent keep
// the picture's proportions.
std::vector<uint8_t> WriteWmf(const std::vector<RecordedCommand>& commands, const MetafileFrame& frame);

// The units per inch that WriteWmf chooses for the frame.
int WmfUnitsPerInch(const MetafileFrame& frame);

// An enhanced metafile of the same commands (through libUEMF), at the same units per
// inch as the WMF but with 32-bit coordinates; text is written as UTF-16 with the
// measured advances.
std::vector<uint8_t> WriteEmf(const std::vector<RecordedCommand>& commands, const MetafileFrame& frame);

// Windows-1252 bytes of the text (what WMF text records carry); characters outside the
// code page become '?'.
std::string ToWindows1252(std::u16string_view text);

}  // namespace gfx
