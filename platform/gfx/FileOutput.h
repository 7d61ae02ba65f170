#pragma once
// Files written by the canvas (pictures, metafiles, PDF documents) replace the user's file
// safely, through platform::AtomicFileWriter (a user's document: links followed, the mode
// of an existing file kept, a new one 0666 & ~umask), so that a failure or a crash leaves
// the old file or the new one, never a part of one.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class AtomicFileWriter;
}

namespace gfx {

// Replaces the file at `path` with the bytes. False for no bytes, and when the file may
// not or could not be replaced.
bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes);

// For Qt's PDF writers, which open a path themselves (hand them file.ReopenPath()) and do
// not report a failed write: once they are done, the new file takes its target's place
// only when it ends with the trailer ("%%EOF") that they write last, its text maps giving
// the characters typed (WithTypedCharactersInTextMaps).
bool CommitPdf(platform::AtomicFileWriter& file);

}  // namespace gfx
