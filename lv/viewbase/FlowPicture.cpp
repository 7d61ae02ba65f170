/*
 * Turns a picture file, or bytes already in memory, into a graphic held by a TPicture.
 * ReadPictureFile bounds and reads the file, then ReadPictureBytes picks the graphic by extension,
 * checks the extent through ReadPictureExtent and only then decodes. The header parsers recognise
 * a format by its signature, not by the extension. They check lengths before indexing, as
 * BigEndian and LittleEndian do not.
 */
#include "lv/viewbase/FlowPicture.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Graphics.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t BigEndian(const Bytes& b, size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | b[at + static_cast<size_t>(i)];
  return value;
}

// Walks from the last byte down so that the highest byte is shifted in first: the bytes 40 01
// (hex) give 0x0140, or 320. The caller must have checked that at + count lies within b.
std::uint32_t LittleEndian(const Bytes& b, size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | b[at + static_cast<size_t>(i)];
  return value;
}

bool StartsWith(const Bytes& b, std::string_view magic) {
  // The size test comes first because std::equal reads magic.size() bytes from b. The cast matters
  // where char is signed: the character 0x89 would be negative there and never equal the byte.
  return b.size() >= magic.size() && std::equal(magic.begin(), magic.end(), b.begin(), [](char m, std::uint8_t c) {
           return static_cast<std::uint8_t>(m) == c;
         });
}

// The frame header of a JPEG stream: the markers are walked segment by segment until a
// start-of-frame marker (C0 to CF but C4, C8 and CC) gives the extent.
bool JpegExtent(const Bytes& b, std::int64_t& width, std::int64_t& height) {
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return false;
    const std::uint8_t marker = b[at + 1];
    // A marker may be padded with extra FF bytes; moving on by one lets the last of them pair with
    // the real marker code.
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;
      continue;
    }
    const size_t length = BigEndian(b, at + 2, 2);
    if (length < 2) return false;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // Marker, length, precision, height and width take 2 + 2 + 1 + 2 + 2 = 9 bytes.
      if (at + 9 > b.size()) return false;
      height = BigEndian(b, at + 5, 2);
      width = BigEndian(b, at + 7, 2);
      return true;
    }
    // The length counts its own two bytes but not the marker: a segment at 2 with length 16 ends
    // at 20.
    at += 2 + length;
  }
  return false;
}

bool RawExtent(const Bytes& b, std::int64_t& width, std::int64_t& height) {
  if (StartsWith(b, "\x89PNG\r\n\x1a\n") && b.size() >= 24) {
    width = BigEndian(b, 16, 4), height = BigEndian(b, 20, 4);
    return true;
  }
  if ((StartsWith(b, "GIF87a") || StartsWith(b, "GIF89a")) && b.size() >= 10) {
    width = LittleEndian(b, 6, 2), height = LittleEndian(b, 8, 2);
    return true;
  }
  if (StartsWith(b, "BM") && b.size() >= 26) {
    // Core headers (12 bytes) keep 16-bit sides; the others signed 32-bit ones, a
    // negative height standing for a top-down picture.
    if (LittleEndian(b, 14, 4) == 12) {
      width = LittleEndian(b, 18, 2), height = LittleEndian(b, 20, 2);
    } else {
      width = static_cast<std::int32_t>(LittleEndian(b, 18, 4));
      height = static_cast<std::int32_t>(LittleEndian(b, 22, 4));
      // In 64 bits even -2147483648 can be negated; the result exceeds INT32_MAX, so
      // ReadPictureExtent refuses it.
      if (height < 0) height = -height;
    }
    return true;
  }
  if (StartsWith(b, "\xFF\xD8")) return JpegExtent(b, width, height);
  return false;
}

bool IsMetafileExtension(std::u16string_view extension) { return extension == u".wmf" || extension == u".emf"; }

}  // namespace

bool ReadPictureExtent(const Bytes& bytes, int& width, int& height) {
  std::int64_t w = 0, h = 0;
  if (!RawExtent(bytes, w, h) || w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return false;
  width = static_cast<int>(w), height = static_cast<int>(h);
  return true;
}

EPictureRead ReadPictureBytes(const Bytes& bytes, std::u16string_view extension, vcl::TPicture& picture) {
  const std::u16string kind = platform::AsciiLower(extension);
  std::unique_ptr<vcl::TGraphic> graphic = vcl::GraphicForExtension(kind);
  if (!graphic || kind == u".ico") return EPictureRead::kUnknownKind;
  if (bytes.size() > kMaxPictureFileBytes) return EPictureRead::kTooLarge;
  if (!IsMetafileExtension(kind)) {
    int width = 0, height = 0;
    if (!ReadPictureExtent(bytes, width, height)) return EPictureRead::kDamaged;
    // Both limits are needed: 20000 x 1800 is exactly 36,000,000 pixels and passes, while 20000 x
    // 1801 keeps within the sides but is too large.
    if (width > kMaxPictureSide || height > kMaxPictureSide || std::int64_t(width) * height > kMaxPicturePixels)
      return EPictureRead::kTooLarge;
  }
  try {
    graphic->LoadFromBytes(bytes);
  } catch (const vcl::EInvalidGraphic&) {
    return EPictureRead::kDamaged;
  }
  if (graphic->Empty()) return EPictureRead::kDamaged;
  picture.SetGraphic(graphic.get());
  return EPictureRead::kRead;
}

EPictureRead ReadPictureFile(const std::u16string& path, vcl::TPicture& picture) {
  const std::filesystem::path file(platform::ToUtf8(path));
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error) return EPictureRead::kDamaged;
  if (size > kMaxPictureFileBytes) return EPictureRead::kTooLarge;
  std::ifstream in(file, std::ios::binary);
  Bytes bytes(static_cast<size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return EPictureRead::kDamaged;
  return ReadPictureBytes(bytes, file.extension().u16string(), picture);
}
