#pragma once
// Cursors of the program's own: pictures with hot spots, read from Windows cursor files
// (.cur; icon files too, their hot spot the top-left corner), kept by id in the screen's
// cursor table (Screen->Cursors) and shown by controls and the override cursor like the
// standard ones; and the hourglass guard.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/vcl/Types.h"

namespace vcl {

struct TCursorImage {
  gfx::Bitmap image;
  TPoint hotSpot;
};
using HCURSOR = std::shared_ptr<const TCursorImage>;

// The first picture of a cursor or icon file, or null when the file is damaged. Pictures
// beyond 256 x 256 are refused.
HCURSOR LoadCursorFromBytes(const std::vector<std::uint8_t>& bytes);
HCURSOR LoadCursorFromFile(std::u16string_view fileName);

// Reads every "<id>.cur" file of the folder (the program's cursor resources) into the
// screen's cursor table; returns how many were read.
int LoadCursorResources(const std::string& folder);

// Shows `cursor` as the application's override cursor while it lives (the hourglass by
// default), then the one that was shown before.
class TCursorGuard {
 public:
  explicit TCursorGuard(TCursor cursor = crHourGlass);
  ~TCursorGuard();
  TCursorGuard(const TCursorGuard&) = delete;
  TCursorGuard& operator=(const TCursorGuard&) = delete;

 private:
  TCursor m_previous;
};

}  // namespace vcl
