/*
 * Gives each page's layout its own recording surface to measure text on.
 */
#include "platform/html/layout/FixedMetricsLayout.h"

namespace html {

// The layout keeps a reference to the surface, so that is built first; width 0 makes it 1 wide.
FixedMetricsLayout::FixedMetricsLayout(Document& doc, int width, int height)
    : surface(gfx::DeviceInfo::Plain(width > 0 ? width : 1, height > 0 ? height : 1)),
      layout(doc, surface, width, height) {}

browser::LayoutFactory FixedMetricsLayoutFactory() {
  return [](Document& doc, int width, int height, browser::PictureReader) {
    return std::make_unique<FixedMetricsLayout>(doc, width, height);
  };
}

}  // namespace html
