/*
 * Converts pixels to twips (1440 to the inch) and builds the show's centring shift and the picture
 * node size on that one conversion.
 */
#include "lv/slideview/SlideGeometry.h"

#include <cstdint>

namespace slideview {

int PixelsToTwips(int pixels, int dpi) {
  if (dpi <= 0) return 0;
  // The product is formed in 64 bits, since pixels * 1440 can exceed an int. 96 pixels at 96 dpi
  // give 1440.
  return static_cast<int>(static_cast<std::int64_t>(pixels) * 1440 / dpi);
}

std::optional<int> CenterForShowShift(const vcl::TRect& drawing, const vcl::TRect& windowPixels, int dpiX, int zoom) {
  if (zoom <= 0) return std::nullopt;
  const double scale = zoom / 100.0;
  const auto scaled = [scale](int value) { return static_cast<std::int64_t>(value * scale); };
  const std::int64_t left = scaled(drawing.Left);
  const std::int64_t width = scaled(drawing.Right) - left;
  const std::int64_t window =
      static_cast<std::int64_t>(PixelsToTwips(windowPixels.Right, dpiX)) - PixelsToTwips(windowPixels.Left, dpiX);
  if (window < width) return std::nullopt;
  // For a drawing from 1000 to 4000 at 150 % in a window of 800 pixels at 96 dpi: left 1500, width
  // 4500, window 12000, so the shift is 6000 - 2250 - 1500 = 2250, or 1500 unscaled.
  const std::int64_t shift = window / 2 + width / -2 - left;
  // Divided rather than multiplied by the inverse, so that 150 % gives whole twips.
  return static_cast<int>(static_cast<double>(shift) / scale);
}

vcl::TPoint PictureNodeSize(int widthPixels, int heightPixels, int dpiX, int dpiY) {
  return {PixelsToTwips(widthPixels + 10, dpiX), PixelsToTwips(heightPixels + 10, dpiY)};
}

}  // namespace slideview
