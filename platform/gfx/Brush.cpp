/*
 * Decides which pixels of a repeating hatch cell are foreground and how many device pixels one
 * pattern pixel covers.
 */
#include "platform/gfx/Brush.h"

#include <cmath>

namespace gfx {

bool HatchPixel(HatchStyle style, int x, int y) {
  // The remainder of a negative number is negative in C++, so the cell size is added and the
  // remainder taken again: -3 gives -3, then 5, which keeps the pattern unbroken across zero.
  x = ((x % kHatchCell) + kHatchCell) % kHatchCell;
  y = ((y % kHatchCell) + kHatchCell) % kHatchCell;
  switch (style) {
    case HatchStyle::Horizontal: return y == 0;
    case HatchStyle::Vertical: return x == 0;
    case HatchStyle::ForwardDiagonal: return x == y;
    case HatchStyle::BackwardDiagonal: return x + y == kHatchCell - 1;
    case HatchStyle::Cross: return x == 0 || y == 0;
    case HatchStyle::DiagonalCross: return x == y || x + y == kHatchCell - 1;
  }
  // Reached only by a value outside the enumeration, which shows background everywhere.
  return false;
}

int HatchScale(int dpi, bool printer) {
  if (!printer || dpi <= 96) return 1;
  // A 600 dpi printer gives 6.25, so 6; 144 dpi gives 1.5, which lround takes away from zero to 2.
  return static_cast<int>(std::lround(dpi / 96.0));
}

}  // namespace gfx
