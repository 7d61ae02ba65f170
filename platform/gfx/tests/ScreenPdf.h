#pragma once
// A PDF page of whole inches at 96 dpi, margins none: its device pixels are those of a
// picture of the same size, and poppler renders it at 96 dpi pixel for pixel.

#include <string>

#include "platform/gfx/QtSurface.h"

namespace gfx {

inline PdfSetup ScreenPdf(const std::string& path, int widthInches, int heightInches) {
  PdfSetup setup;
  setup.path = path;
  setup.pageWidthMm = widthInches * 25.4;
  setup.pageHeightMm = heightInches * 25.4;
  setup.dpi = 96;
  return setup;
}

}  // namespace gfx
