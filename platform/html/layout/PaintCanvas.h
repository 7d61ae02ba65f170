#pragma once
// What the page's painting draws through: a target surface, the one transform from the
// coordinates of the caller (page pixels, a VML group's units) to the target's device
// pixels, and the clip in device pixels. Copies are cheap; a nested coordinate space or a
// narrower clip is a copy with its transform or clip changed, so nothing has to be undone.

#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Surface.h"

namespace html::layout {

// The colours of selected text (the system's highlight and highlight-text colours).
inline constexpr gfx::Color kHighlight{0x33, 0x99, 0xFF};
inline constexpr gfx::Color kHighlightText{0xFF, 0xFF, 0xFF};

// The line styles of borders, outlines and VML strokes.
enum class LineStyle { Solid, Dotted, Dashed };

class PaintCanvas {
 public:
  PaintCanvas(gfx::Surface& surface, const gfx::Matrix& toDevice, std::optional<gfx::RectD> clip = std::nullopt)
      : surface_(&surface), toDevice_(toDevice), clip_(clip) {}

  gfx::Surface& Surface() const { return *surface_; }
  const gfx::Matrix& ToDevice() const { return toDevice_; }
  const std::optional<gfx::RectD>& Clip() const { return clip_; }

  // The same target with `local` coordinates mapped into this canvas's coordinates.
  PaintCanvas Within(const gfx::Matrix& local) const;
  // The same target clipped further to a rectangle of this canvas's coordinates (its
  // bounds on the device when the transform turns it).
  PaintCanvas ClippedTo(const gfx::RectD& rect) const;
  // True when nothing of the rectangle (this canvas's coordinates) can show.
  bool Outside(const gfx::RectD& rect) const;

  void FillRect(const gfx::RectD& r, gfx::Color color) const;
  void FillPolygon(const std::vector<gfx::PointD>& points, gfx::Color color) const;
  void FillEllipse(const gfx::RectD& r, gfx::Color color) const;
  // A line of `width` units (at least one device pixel), open or closed; dotted and
  // dashed lines repeat a pattern in multiples of the width.
  void Stroke(const std::vector<gfx::PointD>& points, gfx::Color color, double width,
              LineStyle style = LineStyle::Solid, bool closed = false) const;
  void StrokeDashed(const std::vector<gfx::PointD>& points, gfx::Color color, double width,
                    const std::vector<float>& pattern, bool closed = false) const;
  // The outline of a rectangle, its line inside the rectangle's edge.
  void FrameRect(const gfx::RectD& r, gfx::Color color, double width = 1, LineStyle style = LineStyle::Solid) const;
  void StrokeEllipse(const gfx::RectD& r, gfx::Color color, double width) const;
  // One line of text with its box's top-left corner at `origin`; its base line `ascent`
  // below (measured when not given).
  void Text(const gfx::TextFont& font, std::u16string_view text, gfx::PointD origin, gfx::Color color,
            std::optional<double> ascent = std::nullopt) const;
  gfx::TextExtent Measure(const gfx::TextFont& font, std::u16string_view text) const {
    return surface_->MeasureText(font, text);
  }
  void Image(const gfx::Bitmap& bitmap, const gfx::RectD& destination) const;
  // One device pixel in this canvas's units.
  double Pixel() const;
  // How far inside a box's edge a line of `width` runs whose outer pixels are the box's
  // own: lines name the pixels they light (a one-pixel line at y = 5 lights row 5).
  double LineInset(double width) const;

 private:
  gfx::DrawContext Context(bool antialias = false) const;

  gfx::Surface* surface_;
  gfx::Matrix toDevice_;
  std::optional<gfx::RectD> clip_;
};

// The corners of a rectangle as a closed figure's points.
std::vector<gfx::PointD> RectPoints(const gfx::RectD& r);

}  // namespace html::layout
