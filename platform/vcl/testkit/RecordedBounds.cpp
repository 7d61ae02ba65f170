/*
 * Reduces a recorded drawing command to the smallest box around its device points, choosing the
 * points by the command's kind.
 */
#include "platform/vcl/testkit/RecordedBounds.h"

#include <algorithm>

namespace vcltest {

gfx::RectD DeviceBounds(const gfx::RecordedCommand& c) {
  // The box starts inside out so that the first point sets all four sides. A command without
  // points returns it unchanged, with left greater than right.
  gfx::RectD r{1e9, 1e9, -1e9, -1e9};
  auto add = [&](gfx::PointD p) {
    r = {std::min(r.left, p.x), std::min(r.top, p.y), std::max(r.right, p.x), std::max(r.bottom, p.y)};
  };
  if (c.kind == gfx::CommandKind::Text) {
    add(c.Text().deviceOrigin);
    add({c.Text().deviceOrigin.x + 1, c.Text().deviceOrigin.y + c.Text().deviceEm});
  } else if (c.kind == gfx::CommandKind::Image) {
    for (gfx::PointD p : c.Picture().deviceQuad.points) add(p);
  } else {
    for (const gfx::Figure& f : c.Shape().device)
      for (gfx::PointD p : f.points) add(p);
  }
  return r;
}

}  // namespace vcltest
