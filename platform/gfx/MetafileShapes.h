#pragma once
// What the metafile writers share: a recorded command's shapes in metafile units, with
// dashed strokes cut into their dashes, and its picture as DIB pixels.

#include <cstdint>
#include <optional>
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

// The picture of an image command as a device-independent bitmap: the source part,
// flattened onto white (its transparent colour white too), bottom row first, 24 bits per
// pixel with rows padded to four bytes; and where it goes, in metafile units.
struct Dib {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  Point topLeft;
  Point bottomRight;
};
// Nothing for an empty source.
std::optional<Dib> DibOf(const RecordedCommand& c, const Scaler& scale);

// The bounds of the command's device figures, in metafile units.
Rect BoundsOf(const RecordedCommand& c, const Scaler& scale);

}  // namespace gfx::metafile
