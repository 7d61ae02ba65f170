/*
 * Checks the size in 64-bit arithmetic before allocating; a refused size leaves the picture null.
 */
#include "platform/gfx/Image.h"

namespace gfx {

Bitmap::Bitmap(int width, int height, Color fill) {
  if (width <= 0 || height <= 0 || int64_t(width) * height > kMaxBitmapPixels) return;
  m_width = width;
  m_height = height;
  m_pixels.assign(size_t(width) * height, fill.GetValue());
}

}  // namespace gfx
