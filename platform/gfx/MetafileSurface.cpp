/*
 * Sets up the recording device and saves the encoded metafile bytes to disk.
 */
#include "platform/gfx/MetafileSurface.h"

#include <algorithm>

#include "platform/gfx/FileOutput.h"

namespace gfx {

// Base device and frame get the same clamped values, so recording and writing agree; dpi is at
// least 1.
MetafileSurface::MetafileSurface(int width, int height, int dpi)
    : RecordingSurface(DeviceInfo::Plain(std::max(width, 0), std::max(height, 0), std::max(dpi, 1), std::max(dpi, 1)),
                       TextMetricsKind::Font),
      m_frame{std::max(width, 0), std::max(height, 0), std::max(dpi, 1)} {}

bool MetafileSurface::SaveWmf(const std::string& path) const { return WriteFileReplacing(path, WmfBytes()); }

bool MetafileSurface::SaveEmf(const std::string& path) const { return WriteFileReplacing(path, EmfBytes()); }

}  // namespace gfx
