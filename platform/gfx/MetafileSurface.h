#pragma once
// A metafile being recorded: a display list on a device of the frame's size at a
// reference resolution (the screen's, 96 dpi unless told), measuring text with the real
// fonts, written out as a placeable WMF or an EMF.

#include <string>
#include <vector>

#include "platform/gfx/MetafileWriter.h"
#include "platform/gfx/RecordingSurface.h"

namespace gfx {

class MetafileSurface : public RecordingSurface {
 public:
  MetafileSurface(int width, int height, int dpi = 96);

  const MetafileFrame& Frame() const { return m_frame; }
  std::vector<uint8_t> WmfBytes() const { return WriteWmf(Commands(), m_frame); }
  std::vector<uint8_t> EmfBytes() const { return WriteEmf(Commands(), m_frame); }
  // Writes the file in place of any earlier one (a new file renamed over it).
  bool SaveWmf(const std::string& path) const;
  bool SaveEmf(const std::string& path) const;

 private:
  MetafileFrame m_frame;
};

}  // namespace gfx
