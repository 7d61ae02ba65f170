#include "platform/vcl/testkit/RecordedBounds.h"

#include <algorithm>

namespace vcltest {

gfx::RectD DeviceBounds(const gfx::RecordedCommand& c) {
  gfx::RectD r{1e9, 1e9, -1e9, -1e9};
  auto add = [&](gfx::PointD p) {
    r = {std::min(r.left, p.x), std::min(r.top, p.y), std::max(r.right, p.x), std::max(r.bottom, p.y)};
  };
  if (c.kind == gfx::CommandKind::Text) {
    add(c.textDeviceOrigin);
    add({c.textDeviceOrigin.x + 1, c.textDeviceOrigin.y + c.textDeviceEm});
  } else if (c.kind == gfx::CommandKind::Image) {
    for (gfx::PointD p : c.imageDeviceQuad.points) add(p);
  } else {
    for (const gfx::Figure& f : c.device)
      for (gfx::PointD p : f.points) add(p);
  }
  return r;
}

}  // namespace vcltest
