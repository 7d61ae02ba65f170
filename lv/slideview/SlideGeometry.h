#pragma once
// The slide view's sizes and shifts as plain arithmetic, so that the view, the slide show
// and the exports share one rule each: the shift that centres a slide in the show's
// window, and the size of a node that holds a picture.

#include <optional>

#include "platform/vcl/Types.h"

namespace slideview {

// The horizontal shift, in drawing twips, that centres a drawing horizontally in a window.
// `drawing` is the bounding rectangle of the slide's items in twips; `window` the window in
// pixels, converted to twips at the screen's resolution; `zoom` in percent. Every step
// truncates toward zero, as the show always did. No value when the drawing, scaled, is
// wider than the window (then nothing moves).
std::optional<int> CenterForShowShift(const vcl::TRect& drawing, const vcl::TRect& windowPixels, int dpiX, int zoom);

// Pixels to twips at a resolution, truncated.
int PixelsToTwips(int pixels, int dpi);

// The size in twips of a node sized to a picture: the picture's pixels plus 10 on each
// axis, converted at the screen's resolution and truncated.
vcl::TPoint PictureNodeSize(int widthPixels, int heightPixels, int dpiX, int dpiY);

}  // namespace slideview
