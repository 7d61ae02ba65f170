#pragma once
// Pictures the user inserts into a process map. They come from any file, so the file and
// the picture it holds are bounded before anything is decoded: a file larger than
// kMaxPictureFileBytes is not read, and a bitmap, PNG, GIF or JPEG picture is decoded only
// when its header gives an extent of at most kMaxPictureSide on each side and
// kMaxPicturePixels in all. A header that cannot be read refuses the picture. Metafiles
// are decoded by the metafile reader, which bounds what a file may make by its size.
// The kind is taken from the file's extension. Any thread; no state.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {
class TPicture;
}

inline constexpr std::size_t kMaxPictureFileBytes = std::size_t(32) << 20;
inline constexpr int kMaxPictureSide = 20000;
inline constexpr std::int64_t kMaxPicturePixels = 36'000'000;  // a 6000 x 6000 picture

enum class EPictureRead { kRead, kUnknownKind, kTooLarge, kDamaged };

// The width and height a bitmap, PNG, GIF or JPEG header gives; false when the bytes hold
// no such header (or the extent is not positive).
bool ReadPictureExtent(const std::vector<std::uint8_t>& bytes, int& width, int& height);
// The picture of the kind the extension (".png", in any case) names, from the bytes; the
// picture is left as it was unless the result is kRead.
EPictureRead ReadPictureBytes(const std::vector<std::uint8_t>& bytes, std::u16string_view extension,
                              vcl::TPicture& picture);
// The same from a file; kDamaged also when it cannot be read.
EPictureRead ReadPictureFile(const std::u16string& path, vcl::TPicture& picture);
