#pragma once
// Where a command of a recording surface drew, in device pixels: for tests that check
// what a control draws where.

#include "platform/gfx/RecordingSurface.h"

namespace vcltest {

// The box of a recorded command: a text's from its origin one em down (one pixel wide), a
// picture's corners, a fill's or stroke's points. The clip is not applied.
gfx::RectD DeviceBounds(const gfx::RecordedCommand& command);

}  // namespace vcltest
