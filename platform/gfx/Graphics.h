#pragma once
// The GDI+-like level of the canvas, made on a device context (taking its mapping and
// clip as they stand) or straight on a back end: page unit and world transform, saved
// states, smoothing and interpolation, clipping, paths and shapes filled and drawn,
// pictures, and strings measured and drawn.

#include <string_view>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Mapping.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/gfx/Surface.h"

namespace gfx {

class ImageSurface;

enum class SmoothingMode { Default = 0, HighSpeed = 1, HighQuality = 2, None = 3, AntiAlias = 4 };
enum class InterpolationMode {
  Default = 0,
  Low = 1,
  High = 2,
  Bilinear = 3,
  Bicubic = 4,
  NearestNeighbor = 5,
  HighQualityBilinear = 6,
  HighQualityBicubic = 7
};
enum class TextRenderingHint {
  SystemDefault = 0,
  SingleBitPerPixelGridFit = 1,
  SingleBitPerPixel = 2,
  AntiAliasGridFit = 3,
  AntiAlias = 4,
  ClearTypeGridFit = 5
};

using GraphicsState = unsigned int;

class Graphics {
 public:
  explicit Graphics(DeviceContext& dc);
  explicit Graphics(Surface& surface);

  Unit GetPageUnit() const { return m_state.page.pageUnit; }
  void SetPageUnit(Unit unit);
  float GetPageScale() const { return static_cast<float>(m_state.page.pageScale); }
  void SetPageScale(float scale);
  float GetDpiX() const { return static_cast<float>(m_mapping.DpiX()); }
  float GetDpiY() const { return static_cast<float>(m_mapping.DpiY()); }

  void SetTransform(const Matrix& matrix) { m_state.page.world = matrix; }
  Matrix GetTransform() const { return m_state.page.world; }
  void ResetTransform() { m_state.page.world.Reset(); }
  void TranslateTransform(float dx, float dy, MatrixOrder order = MatrixOrder::Prepend);
  void ScaleTransform(float sx, float sy, MatrixOrder order = MatrixOrder::Prepend);
  void RotateTransform(float degrees, MatrixOrder order = MatrixOrder::Prepend);
  void MultiplyTransform(const Matrix& matrix, MatrixOrder order = MatrixOrder::Prepend);
  // World coordinates to device pixels, as every drawing call uses them.
  Matrix WorldToDevice() const { return Compose(m_state.page, m_mapping); }

  // Saves everything but the device context's own mapping; Restore returns to that
  // state and drops the states saved after it.
  GraphicsState Save() { return static_cast<GraphicsState>(m_saved.Save(m_state)); }
  bool Restore(GraphicsState state) { return state > 0 && m_saved.Restore(static_cast<int>(state), m_state); }

  SmoothingMode GetSmoothingMode() const { return m_state.smoothing; }
  void SetSmoothingMode(SmoothingMode mode) { m_state.smoothing = mode; }
  InterpolationMode GetInterpolationMode() const { return m_state.interpolation; }
  void SetInterpolationMode(InterpolationMode mode) { m_state.interpolation = mode; }
  TextRenderingHint GetTextRenderingHint() const { return m_state.textHint; }
  void SetTextRenderingHint(TextRenderingHint hint) { m_state.textHint = hint; }

  // Clips are kept in device pixels; a rectangle under a turning transform clips to the
  // bounds of its turned corners.
  void SetClip(const RectF& rect);
  void IntersectClip(const RectF& rect);
  void ResetClip() { m_state.clip = m_baseClip; }
  const std::optional<RectD>& DeviceClip() const { return m_state.clip; }

  // Shapes keep GDI+'s edge rule (EdgeRule::GdiPlus): they stay at the caller's
  // coordinates, and a drawn rectangle's outline includes its right and bottom edges.
  void FillPath(const Brush& brush, const GraphicsPath& path);
  void DrawPath(const Pen& pen, const GraphicsPath& path);
  void FillPolygon(const Brush& brush, const PointF* points, int count, FillMode mode = FillMode::Alternate);
  void DrawPolygon(const Pen& pen, const PointF* points, int count);
  void DrawLine(const Pen& pen, float x1, float y1, float x2, float y2);
  void DrawLines(const Pen& pen, const PointF* points, int count);
  void FillRectangle(const Brush& brush, const RectF& rect);
  void FillRectangle(const Brush& brush, float x, float y, float w, float h) {
    FillRectangle(brush, RectF{x, y, w, h});
  }
  void DrawRectangle(const Pen& pen, const RectF& rect);
  void DrawRectangle(const Pen& pen, float x, float y, float w, float h) { DrawRectangle(pen, RectF{x, y, w, h}); }
  void FillEllipse(const Brush& brush, const RectF& rect);
  void DrawEllipse(const Pen& pen, const RectF& rect);
  void DrawArc(const Pen& pen, const RectF& rect, float startAngle, float sweepAngle);
  void DrawBezier(const Pen& pen, PointF p1, PointF p2, PointF p3, PointF p4);
  void DrawBeziers(const Pen& pen, const PointF* points, int count);

  // The whole picture into the rectangle, or a part of it (pixels).
  void DrawImage(const Bitmap& bitmap, const RectF& destination);
  void DrawImage(const Bitmap& bitmap, const RectF& destination, const RectF& source);
  // A recorded picture (a metafile): its device's area scaled into the rectangle.
  void DrawImage(const RecordingSurface& picture, const RectF& destination);
  // A picture in memory, whole; drawn without copying its pixels where the target is
  // painted by Qt too.
  void DrawImage(const ImageSurface& picture, const RectF& destination);

  // Strings: lines break at line feeds and, within a layout rectangle of positive width
  // and without StringFormatFlagsNoWrap, at spaces; lines are placed by the format's
  // alignment (across) and line alignment (down). The measured box is the widest line by
  // the lines' total height. Text drawn into a layout rectangle of positive size is
  // clipped to it unless the format has StringFormatFlagsNoClip.
  RectF MeasureString(std::u16string_view text, const Font& font, const RectF& layout,
                      const StringFormat* format = nullptr) const;
  RectF MeasureString(std::u16string_view text, const Font& font, PointF origin,
                      const StringFormat* format = nullptr) const;
  void DrawString(std::u16string_view text, const Font& font, const RectF& layout, const StringFormat* format,
                  const Brush& brush);
  void DrawString(std::u16string_view text, const Font& font, PointF origin, const StringFormat* format,
                  const Brush& brush);

 private:
  struct State {
    PageTransform page;
    std::optional<RectD> clip;
    SmoothingMode smoothing = SmoothingMode::Default;
    InterpolationMode interpolation = InterpolationMode::Default;
    TextRenderingHint textHint = TextRenderingHint::SystemDefault;
  };
  struct Line {
    std::u16string text;
    double width = 0;
  };
  struct Layout {
    TextFont font;
    TextExtent metrics;
    std::vector<Line> lines;
    RectD box;  // where the lines go, in world units
  };

  DrawContext Context() const;
  double DeviceFlatness() const;
  static RectF Outline(const RectF& rect);
  void Fill(const Brush& brush, const Figures& figures, FillMode mode);
  void Stroke(const Pen& pen, const Figures& figures);
  TextFont Resolve(const Font& font) const;
  Layout LayOut(std::u16string_view text, const Font& font, const RectF& layout, bool pointOrigin,
                const StringFormat* format) const;
  void DrawLayout(const Layout& layout, const StringFormat* format, const Brush& brush);

  Surface& m_surface;
  DeviceMapping m_mapping;
  std::optional<RectD> m_baseClip;
  State m_state;
  StateStack<State> m_saved;
};

}  // namespace gfx
