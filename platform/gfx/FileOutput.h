#pragma once
// Files written by the canvas (pictures, metafiles) replace the user's file safely.

#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

// Writes the bytes to a new file beside `path`, flushes it to the disk and renames it over
// `path`, so that a crash leaves the old file or the new one, never a part of one.
bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace gfx
