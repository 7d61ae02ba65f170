#pragma once
// What the metafile writers share: a recorded command's shapes in metafile units, with
// dashed strokes cut into their dashes, and its picture as DIB pixels.

#include <cstdint>
#include <vector>

#include "platform/gfx/RecordingSurface.h"

namespace gfx::metafile {

constexpr int32_t kMaxWmfCoordinate = 32767;

// Device pixels to metafile units, rounded and bounded.
class Scaler {
 public:
  Scaler(double factor, int32_t limit) : m_factor(factor), m_limit(limit) {}
  int32_t operator()(double v) const;
  Point operator()(PointD p) const { return {(*this)(p.x), (*this)(p.y)}; }
  double Factor() const { return m_factor; }

 private:
  double m_factor;
  int32_t m_limit;
};

struct Shapes {
  std::vector<std::vector<Point>> closed;
  std::vector<std::vector<Point>> open;
};

Shapes ShapesOf(const RecordedCommand& c, const Scaler& scale);

// The device rectangle of an image command's destination.
RectD ImageBounds(const RecordedCommand& c);

// The source part of the picture, flattened onto white (and its transparent colour made
// white), bottom row first, 24 bits per pixel with rows padded to four bytes.
std::vector<uint8_t> DibPixels(const RecordedCommand& c, int& width, int& height);

}  // namespace gfx::metafile
