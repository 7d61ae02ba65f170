#pragma once
// The pictures that pasted HTML names by its img elements' src. The program's own pictures
// ("res" and "zid" sources) stay, "about" sources go, and any other source is read as a
// picture: http and https through the system's HTTP transport (TLS verified), file: URLs
// and paths only as regular files. At most kMaxPastedPicture bytes are read, and bytes
// are taken only when they decode as a picture, so a paste cannot make the program read
// devices, endless streams or documents that are not pictures. User-interface thread only.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

constexpr std::size_t kMaxPastedPicture = std::size_t(16) << 20;

enum class EPastedSource { kKeep, kRemove, kFetch };
EPastedSource ClassifyPastedSource(std::u16string_view src);

// Office's clipboard names its pictures "clip_imageNNN.wmz" beside a GIF of the next
// number: that GIF's source; any other source as it is.
std::u16string ClipImageSource(std::u16string_view src);

// The picture's bytes, or none when it cannot be read, is too large or is no picture.
std::optional<std::string> FetchPastedPicture(std::u16string_view src);
