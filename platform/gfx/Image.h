#pragma once
// A picture in memory (32-bit ARGB, not premultiplied, top row first) and the image
// files the system reads and writes: PNG, JPEG (with an explicit quality) and BMP are
// written and read; GIF is only read.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Types.h"

namespace gfx {

enum class ImageFormat { Png, Jpeg, Bmp, Gif };

// Pictures beyond this many pixels are refused rather than allocated.
constexpr int64_t kMaxBitmapPixels = int64_t(1) << 28;

class Bitmap {
 public:
  Bitmap() = default;
  // A picture of the size filled with the colour (transparent black by default); sizes
  // that are not positive or too large for memory give a null picture.
  Bitmap(int width, int height, Color fill = Color(0));

  bool IsNull() const { return m_width == 0; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  Color GetPixel(int x, int y) const { return Color(m_pixels[size_t(y) * m_width + x]); }
  void SetPixel(int x, int y, Color c) { m_pixels[size_t(y) * m_width + x] = c.GetValue(); }
  const uint32_t* Bits() const { return m_pixels.data(); }
  uint32_t* Bits() { return m_pixels.data(); }

  // Reads a PNG, JPEG, BMP or GIF file (the format from the content); nothing when the
  // file is missing or damaged.
  static std::optional<Bitmap> Load(const std::string& path);
  static std::optional<Bitmap> FromBytes(const std::vector<uint8_t>& bytes);
  // Writes PNG, JPEG or BMP; `quality` 0 to 100 for JPEG (other formats ignore it). GIF
  // cannot be written (false).
  bool Save(const std::string& path, ImageFormat format, int quality = 90) const;
  // The bytes of the file Save writes; empty for a null picture or GIF.
  std::vector<uint8_t> Encode(ImageFormat format, int quality = 90) const;

  friend bool operator==(const Bitmap&, const Bitmap&) = default;

 private:
  int m_width = 0;
  int m_height = 0;
  std::vector<uint32_t> m_pixels;
};

}  // namespace gfx
