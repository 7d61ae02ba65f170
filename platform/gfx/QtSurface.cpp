#include "platform/gfx/QtSurface.h"

#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "platform/base/SafeFiles.h"
#include "platform/base/TextMetrics.h"
#include "platform/gfx/FileOutput.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/QtCanvas.h"

namespace gfx {

namespace {

// Text is set at this pixel size and scaled by the transform, so that it keeps the
// proportions the canvas measured at every size.
constexpr double kTextReferencePixels = 256;
// The raster engine draws glyphs up to this many device pixels from its glyph cache, and
// larger ones as paths, smoothed as the shapes are.
constexpr double kCachedGlyphPixels = 64;

QColor ToQColor(Color c) { return QColor(c.GetR(), c.GetG(), c.GetB(), c.GetA()); }

QTransform ToQTransform(const Matrix& m) {
  const auto& e = m.Elements();
  return QTransform(e[0], e[1], e[2], e[3], e[4], e[5]);
}

QString ToQString(const std::u16string& s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

bool NeedsShapingAnywhere(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (platform::NeedsShaping(c)) return true;
  }
  return false;
}

QPointF Mapped(PointD p, const QTransform* map) { return map ? map->map(QPointF(p.x, p.y)) : QPointF(p.x, p.y); }

// The points mapped by `map` into `out`, each as QTransform::map maps it (the same
// arithmetic for the transform's kind, so the same device points), without its call and
// kind test for every point.
void MapPoints(const std::vector<PointD>& points, const QTransform& map, std::vector<QPointF>& out) {
  out.resize(points.size());
  const QTransform::TransformationType type = map.type();
  if (type > QTransform::TxShear) {
    for (size_t i = 0; i < points.size(); ++i) out[i] = map.map(QPointF(points[i].x, points[i].y));
    return;
  }
  const qreal m11 = map.m11(), m12 = map.m12(), m21 = map.m21(), m22 = map.m22(), dx = map.dx(), dy = map.dy();
  for (size_t i = 0; i < points.size(); ++i) {
    const qreal fx = points[i].x, fy = points[i].y;
    switch (type) {
      case QTransform::TxNone: out[i] = QPointF(fx, fy); break;
      case QTransform::TxTranslate: out[i] = QPointF(fx + dx, fy + dy); break;
      case QTransform::TxScale: out[i] = QPointF(m11 * fx + dx, m22 * fy + dy); break;
      default: out[i] = QPointF(m11 * fx + m21 * fy + dx, m12 * fx + m22 * fy + dy); break;
    }
  }
}

// Made into `path`, which keeps its storage for the next figures, with the points mapped
// by `map` when one is given.
const QPainterPath& ToPath(const Figures& figures, FillMode mode, QPainterPath& path, const QTransform* map = nullptr) {
  path.clear();
  path.setFillRule(mode == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
  for (const Figure& f : figures) {
    if (f.points.empty()) continue;
    path.moveTo(Mapped(f.points[0], map));
    for (size_t i = 1; i < f.points.size(); ++i) path.lineTo(Mapped(f.points[i], map));
    if (f.closed) path.closeSubpath();
  }
  return path;
}

// The outline a fill covers: every figure closed, its points added at once (a point
// repeated adds an edge of no length, which covers nothing), `polygon` holding each
// figure's points on the way.
const QPainterPath& ToFillPath(const Figures& figures, FillMode mode, QPainterPath& path, QPolygonF& polygon,
                               const QTransform* map) {
  path.clear();
  path.setFillRule(mode == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
  for (const Figure& f : figures) {
    if (f.points.empty()) continue;
    polygon.resize(static_cast<qsizetype>(f.points.size()));
    for (size_t i = 0; i < f.points.size(); ++i) polygon[static_cast<qsizetype>(i)] = Mapped(f.points[i], map);
    path.addPolygon(polygon);
    path.closeSubpath();
  }
  return path;
}

// True for a figures list that is one polygon of two points or more: a polygon goes to
// the raster engine without a path built for it (the same edges, so the same pixels).
bool IsSinglePolygon(const Figures& figures) { return figures.size() == 1 && figures.front().points.size() >= 2; }

// True for the points of a rectangle as the raster engine recognises one, its top-left
// corner first and on clockwise (and closed again or not): such a polygon it fills as a
// rectangle, by another rasterizer whose edge pixels differ from those of the same outline
// filled as a path.
bool IsEngineRectangle(const std::vector<QPointF>& p) {
  const size_t n = p.size();
  if (n != 4 && !(n == 5 && p[0] == p[4])) return false;
  return p[0].x() == p[3].x() && p[1].x() == p[2].x() && p[0].y() == p[1].y() && p[2].y() == p[3].y() &&
         p[0].x() < p[2].x() && p[0].y() < p[2].y();
}

QImage HatchTexture(const FillStyle& style) {
  int scale = std::max(1, style.hatchScale);
  int side = kHatchCell * scale;
  QImage texture(side, side, QImage::Format_ARGB32);
  QRgb fore = ToQColor(style.color).rgba();
  QRgb back = ToQColor(style.background).rgba();
  for (int y = 0; y < side; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(texture.scanLine(y));
    for (int x = 0; x < side; ++x) row[x] = HatchPixel(style.hatch, x / scale, y / scale) ? fore : back;
  }
  return texture;
}

// A render hint of a painter on for the scope's life, as it was after.
class RenderHintScope {
 public:
  RenderHintScope(QPainter& painter, QPainter::RenderHint hint)
      : m_painter(painter), m_hint(hint), m_was(painter.testRenderHint(hint)) {
    m_painter.setRenderHint(m_hint, true);
  }
  ~RenderHintScope() { m_painter.setRenderHint(m_hint, m_was); }
  RenderHintScope(const RenderHintScope&) = delete;
  RenderHintScope& operator=(const RenderHintScope&) = delete;

 private:
  QPainter& m_painter;
  QPainter::RenderHint m_hint;
  bool m_was;
};

// A number for a new back end, never one given before in the process.
uint64_t NextBackendId() {
  static uint64_t last = 0;
  return ++last;
}

}  // namespace

// Paints every call on one painter; each call sets the clip in device pixels first and
// then its own transform. Every call sets all the state it draws with (clip, transform,
// hints, pen, brush, font). On a painter of the surface's own nothing else draws between
// calls, so nothing is saved and restored around a call, only once for the backend's life;
// a caller's painter may be drawn on between our calls and relies on its state, so there
// each call is bracketed.
class QtPainterBackend {
 public:
  // Whether a run laid out is kept for the next draw of the same text: the stretches of a
  // long run never are (the one typed into changes with every key).
  enum class Keeping { OnceDrawnAgain, Never };

  enum class EOwner { kSurface, kCaller };
  QtPainterBackend(QPainter& painter, EOwner owner)
      : m_painter(painter),
        m_bracketCalls(owner == EOwner::kCaller),
        m_raster(painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster) {
    if (!m_bracketCalls) m_painter.save();
  }
  ~QtPainterBackend() {
    if (!m_bracketCalls && m_painter.isActive()) m_painter.restore();
  }
  QtPainterBackend(const QtPainterBackend&) = delete;
  QtPainterBackend& operator=(const QtPainterBackend&) = delete;

  // Sets the painter up for a call drawing under `transform`: the context's own, or none
  // for figures the call maps to device pixels itself.
  void Begin(const DrawContext& context) { Begin(context, ToQTransform(context.toDevice)); }
  void Begin(const DrawContext& context, const QTransform& transform) {
    if (m_bracketCalls) {
      m_painter.save();
      m_painter.resetTransform();
      SetClip(context);
      m_painter.setTransform(transform);
      m_painter.setRenderHint(QPainter::Antialiasing, context.antialias);
      m_painter.setRenderHint(QPainter::TextAntialiasing, context.antialiasText);
      m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
      return;
    }
    // On our own painter the state of the last call is known: only what differs is set,
    // as every change makes the raster engine work out its state again.
    if (!m_known || m_clipped != context.clip.has_value() ||
        (context.clip &&
         m_clip != QRectF(context.clip->left, context.clip->top, context.clip->Width(), context.clip->Height()))) {
      m_painter.resetTransform();
      m_known = false;
      SetClip(context);
      m_clipped = context.clip.has_value();
      if (context.clip)
        m_clip = QRectF(context.clip->left, context.clip->top, context.clip->Width(), context.clip->Height());
    }
    SetTransform(transform);
    SetHints(context.antialias, context.antialiasText, false);
    m_known = true;
  }
  void End() {
    if (m_bracketCalls) m_painter.restore();
  }

  // Lets the style paint the element on the painter, at the device scale of the mapping
  // (an axis-aligned one; others take the picture path).
  bool Element(const ElementInfo& element, const QtElementPainter& painter, const DrawContext& context) {
    const auto& e = context.toDevice.Elements();
    if (e[1] != 0 || e[2] != 0 || e[0] <= 0 || e[3] <= 0) return false;
    // The style may leave any state behind: its painting is bracketed.
    m_painter.save();
    Begin(context);
    PointD origin = context.toDevice.Map({element.rect.left, element.rect.top});
    m_painter.setTransform(QTransform::fromTranslate(origin.x, origin.y).scale(e[0], e[3]));
    painter.Paint(m_painter, element, QRectF(0, 0, element.rect.Width(), element.rect.Height()));
    End();
    m_painter.restore();
    m_known = false;  // the restore undid what Begin set
    return true;
  }

  void Fill(const Figures& figures, FillMode mode, const FillStyle& style, const DrawContext& context) {
    const QTransform toDevice = ToQTransform(context.toDevice);
    const QTransform* map = m_raster ? &toDevice : nullptr;
    Begin(context, map ? QTransform() : toDevice);
    const QBrush* brush = &SolidBrush(ToQColor(style.color));
    QBrush hatch;
    if (style.type == BrushType::Hatch) {
      hatch = QBrush(CachedHatchTexture(style));
      // Patterns stay in device pixels, anchored at the device origin.
      if (!map) hatch.setTransform(m_painter.transform().inverted());
      brush = &hatch;
    }
    if (map && IsSinglePolygon(figures)) {
      // A polygon is filled from its points, without a path made of them: the engine fills
      // it by the same rasterizer as the path, so the same pixels, a rectangle started at
      // another corner so that it stays with that rasterizer.
      MapPoints(figures.front().points, *map, m_points);
      if (IsEngineRectangle(m_points)) std::rotate(m_points.begin(), m_points.begin() + 1, m_points.end());
      m_painter.setPen(Qt::NoPen);
      m_painter.setBrush(*brush);
      m_painter.drawPolygon(m_points.data(), static_cast<int>(m_points.size()),
                            mode == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    } else {
      // Filled without setting the painter's pen and brush, which the strokes between keep.
      m_painter.fillPath(ToFillPath(figures, mode, m_path, m_polygon, map), *brush);
    }
    End();
  }

  void Stroke(const Figures& figures, const StrokeStyle& style, const DrawContext& context) {
    double width = style.deviceWidth;
    const bool thin = width <= 1 && style.alignment == PenAlignment::Center;
    // A one-pixel stroke's coordinates name pixels, whose centres lie half a pixel on in
    // Qt's geometry, on pictures and on pages alike.
    const QTransform drawn =
        thin ? ToQTransform(context.toDevice) * QTransform::fromTranslate(0.5, 0.5) : ToQTransform(context.toDevice);
    const QTransform* map = m_raster ? &drawn : nullptr;
    Begin(context, map ? QTransform() : drawn);
    // With ends that reach its last point, a figure that stays on one point is that one
    // pixel.
    if (thin && style.cap != LineCap::Flat) {
      DrawSinglePixels(figures, style.color, context);
      SetTransform(map ? QTransform() : drawn);
    }
    const bool polygon = style.alignment != PenAlignment::Inset && IsSinglePolygon(figures);
    if (polygon) {
      MapPoints(figures.front().points, map ? *map : QTransform(), m_points);
    } else {
      ToPath(figures, FillMode::Alternate, m_path, map);
    }
    if (style.alignment == PenAlignment::Inset) {
      // Inside the outline only: twice as wide, clipped to the figure.
      m_painter.setClipPath(m_path, Qt::IntersectClip);
      m_known = false;  // the next call sets its own clip again
      width *= 2;
    }
    // The painter keeps the pen of the last stroke of the same style, so neither a new pen
    // is made nor the engine sets one up again.
    m_painter.setPen(StrokePen(style, width));
    m_painter.setBrush(Qt::NoBrush);
    if (!polygon)
      m_painter.drawPath(m_path);
    else if (figures.front().closed)
      m_painter.drawPolygon(m_points.data(), static_cast<int>(m_points.size()));
    else
      m_painter.drawPolyline(m_points.data(), static_cast<int>(m_points.size()));
    End();
  }

  void DrawSinglePixels(const Figures& figures, Color color, const DrawContext& context) {
    auto onOnePoint = [](const Figure& f) {
      return !f.points.empty() &&
             std::all_of(f.points.begin(), f.points.end(), [&](PointD p) { return p == f.points[0]; });
    };
    // Most strokes have none: the painter's state stays as it is for them.
    if (std::none_of(figures.begin(), figures.end(), onOnePoint)) return;
    SetTransform(QTransform());
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(ToQColor(color));
    for (const Figure& f : figures) {
      if (!onOnePoint(f)) continue;
      PointD d = context.toDevice.Map(f.points[0]);
      m_painter.drawRect(QRectF(d.x, d.y, 1, 1));
    }
  }

  // With a memo, a run drawn before on this picture takes its glyphs from the memo; the
  // first draw leaves them there.
  void Text(const TextRun& run, const DrawContext& context, TextRunMemo* memo) {
    if (run.font.emSize <= 0 || TextInStretches(run, context)) return;
    WholeText(run, context, memo, Keeping::OnceDrawnAgain);
  }

  void WholeText(const TextRun& run, const DrawContext& context, TextRunMemo* memo, Keeping keeping) {
    const bool glyphRuns = m_raster && !(run.font.style & (FontStyleUnderline | FontStyleStrikeout));
    const Qt::LayoutDirection direction = m_painter.layoutDirection();
    std::shared_ptr<const LaidOutRun> kept;
    if (memo && glyphRuns && memo->owner == m_id) {
      kept = std::static_pointer_cast<const LaidOutRun>(memo->value);
      if (kept && kept->direction != direction) kept.reset();
    }
    const QFont* font = kept ? nullptr : &ReferenceQFont(run.font, NeedsShapingAnywhere(run.text));
    double scale = run.font.emSize / kTextReferencePixels;
    // Glyphs the engine draws from its glyph cache do not follow the shapes' smoothing:
    // the last call's stays, so that the next shape's stroke need not set its pen up again.
    DrawContext text = context;
    if (glyphRuns && !m_bracketCalls && m_known &&
        run.font.emSize * context.toDevice.LinearScale() <= kCachedGlyphPixels)
      text.antialias = m_hints.testFlag(QPainter::Antialiasing);
    Begin(text, QTransform::fromScale(scale, scale) * QTransform::fromTranslate(run.origin.x, run.origin.y) *
                    ToQTransform(context.toDevice));
    // Glyph runs take only the pen's colour: a stroke's pen of that colour stays, and the
    // engine need not set up a pen for the text and again for the next stroke. A line
    // draws its decorations with the pen, which is the text's own there.
    const QPen& current = m_painter.pen();
    if (!glyphRuns || current.style() != Qt::SolidLine || current.brush().style() != Qt::SolidPattern ||
        current.color() != ToQColor(run.color))
      m_painter.setPen(ToQColor(run.color));
    if (!kept) {
      kept = LaidOut(run, *font, keeping);
      if (memo && glyphRuns) *memo = {m_id, kept};
    }
    const LaidOutRun& laid = *kept;
    const QPointF at(0, run.ascent / scale - laid.ascent);
    // In a picture the glyphs are drawn as the layout placed them, without going through
    // the line's text items again (glyph runs carry their font: the painter's is not
    // set). Pages and printers draw the line, which keeps the characters behind the
    // glyphs for whoever searches the document, and so does a decorated run, whose lines
    // the line draws.
    if (glyphRuns) {
      for (const QGlyphRun& glyphs : laid.glyphs) m_painter.drawGlyphRun(at, glyphs);
    } else {
      m_painter.setFont(*font);
      laid.line.draw(&m_painter, at);
    }
    End();
  }

  // A long run (a field's typed text) drawn in the stretches the clip shows: laying the
  // whole run out at every paint costs as much as its length, though a field shows a few
  // words of it. The stretches are cut where the text alone decides, so that a paint of
  // part of the run draws each glyph where a paint of all of it does. False for a run
  // drawn whole.
  bool TextInStretches(const TextRun& run, const DrawContext& context) {
    if (run.text.size() < kLongRunUnits || m_painter.layoutDirection() == Qt::RightToLeft) return false;
    constexpr double kFar = 1e18;
    // Glyphs reach out of their advances (italics, overhangs): an em either side.
    double from = -kFar, to = kFar;
    Matrix toUser = context.toDevice;
    if (context.clip && toUser.Invert()) {
      const RectD shown = toUser.MapBounds(*context.clip);
      from = shown.left - run.origin.x - run.font.emSize;
      to = shown.right - run.origin.x + run.font.emSize;
    }
    if (!TextStretches(run.font, run.text, from, to, m_stretches)) return false;
    TextRun part;
    part.font = run.font;
    part.ascent = run.ascent;
    part.color = run.color;
    part.origin.y = run.origin.y;
    for (const TextStretch& stretch : m_stretches) {
      part.text.assign(run.text, stretch.offset, stretch.length);
      part.origin.x = run.origin.x + stretch.left;
      WholeText(part, context, nullptr, Keeping::Never);
    }
    return true;
  }

  // The families of the faces whose glyphs draw that stretch of the run.
  std::vector<std::u16string> GlyphFamilies(const TextRun& run, size_t offset, size_t length) {
    std::vector<std::u16string> families;
    if (run.font.emSize <= 0) return families;
    const std::shared_ptr<const LaidOutRun> laid =
        LaidOut(run, ReferenceQFont(run.font, NeedsShapingAnywhere(run.text)));
    for (const QGlyphRun& glyphs : laid->line.glyphRuns(static_cast<int>(offset), static_cast<int>(length)))
      families.push_back(glyphs.rawFont().familyName().toStdU16String());
    return families;
  }

  void Image(const Bitmap& bitmap, const ImageDraw& draw, const DrawContext& context) {
    QImage image = ToQImage(bitmap);
    if (draw.transparent) KeyOut(image, *draw.transparent);
    DrawImage(image, draw, context);
  }

  // A picture still being painted on is drawn from where it is: a copy of it, as a
  // QImage taken by value makes, would copy every pixel on every draw.
  void Image(const QImage& image, const ImageDraw& draw, const DrawContext& context) {
    if (!draw.transparent) return DrawImage(image, draw, context);
    QImage keyed = image.copy();
    KeyOut(keyed, *draw.transparent);
    DrawImage(keyed, draw, context);
  }

  size_t KeptTextChars() const { return m_layoutChars; }
  size_t LaidOutTextChars() const { return m_laidOutChars; }

 private:
  void SetClip(const DrawContext& context) {
    if (context.clip)
      m_painter.setClipRect(
          QRectF(context.clip->left, context.clip->top, context.clip->Width(), context.clip->Height()));
    else
      m_painter.setClipping(false);
  }
  // The transform and hints, set only where they change (always on a caller's painter).
  void SetTransform(const QTransform& transform) {
    if (m_bracketCalls || !m_known || m_transform != transform) m_painter.setTransform(transform);
    m_transform = transform;
  }
  void SetHints(bool antialias, bool antialiasText, bool smoothPixmaps) {
    const QPainter::RenderHints hints = (antialias ? QPainter::Antialiasing : QPainter::RenderHints()) |
                                        (antialiasText ? QPainter::TextAntialiasing : QPainter::RenderHints()) |
                                        (smoothPixmaps ? QPainter::SmoothPixmapTransform : QPainter::RenderHints());
    constexpr QPainter::RenderHints kOurs =
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform;
    if (!m_bracketCalls && m_known && m_hints == hints) return;
    m_painter.setRenderHint(QPainter::Antialiasing, antialias);
    m_painter.setRenderHint(QPainter::TextAntialiasing, antialiasText);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, smoothPixmaps);
    m_hints = hints & kOurs;
  }

  static void KeyOut(QImage& image, const Color& transparent) {
    const QRgb key = ToQColor(transparent).rgb() & 0xFFFFFF;
    for (int y = 0; y < image.height(); ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if ((row[x] & 0xFFFFFF) == key) row[x] = 0;
    }
  }

  void DrawImage(const QImage& image, const ImageDraw& draw, const DrawContext& context) {
    if (!m_raster && image.hasAlphaChannel()) return DrawImageOnPage(image, draw, context);
    PutImage(image, draw, context);
  }

  void PutImage(const QImage& image, const ImageDraw& draw, const DrawContext& context) {
    Begin(context);
    SetHints(context.antialias, context.antialiasText, draw.interpolation != Interpolation::NearestNeighbor);
    const RectD& d = draw.destination;
    const RectD& s = draw.source;
    m_painter.drawImage(QRectF(d.left, d.top, d.Width(), d.Height()), image,
                        QRectF(s.left, s.top, s.Width(), s.Height()));
    End();
  }

  // On a page (a PDF file, a printer) a picture goes into the file as its pixels and a
  // mask of those it hides. The hidden pixels still held what they held, often a picture's
  // key colour: compressed with loss they bled it into the visible edges, and a reader
  // that leaves masks out showed them as a square of it. So a picture that shows no pixel
  // is not drawn, and one that hides some has them made white (the paper's) and goes in
  // without loss.
  void DrawImageOnPage(const QImage& image, const ImageDraw& draw, const DrawContext& context) {
    // Read where it stands (a picture's own format shares its pixels), copied only to be
    // changed.
    QImage cleared = image.convertToFormat(QImage::Format_ARGB32);
    bool shows = false, hides = false;
    for (int y = 0; y < cleared.height() && !(shows && hides); ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(cleared.constScanLine(y));
      for (int x = 0; x < cleared.width(); ++x) {
        shows = shows || qAlpha(row[x]) != 0;
        hides = hides || qAlpha(row[x]) != 255;
      }
    }
    if (!shows) return;
    if (!hides) return PutImage(image, draw, context);
    for (int y = 0; y < cleared.height(); ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(cleared.scanLine(y));
      for (int x = 0; x < cleared.width(); ++x)
        if (qAlpha(row[x]) == 0) row[x] = 0x00FFFFFF;
    }
    const RenderHintScope lossless(m_painter, QPainter::LosslessImageRendering);
    PutImage(cleared, draw, context);
  }

  // The cosmetic pen of a stroke of that style and device width, the last one's when they
  // are the same.
  const QPen& StrokePen(const StrokeStyle& style, double width) {
    if (m_strokeKnown && m_strokeStyle.color == style.color && m_strokeWidth == width &&
        m_strokeStyle.cap == style.cap && m_strokeStyle.join == style.join &&
        m_strokeStyle.dashPattern == style.dashPattern)
      return m_strokePen;
    QPen pen(ToQColor(style.color), width);
    pen.setCosmetic(true);
    pen.setCapStyle(style.cap == LineCap::Round    ? Qt::RoundCap
                    : style.cap == LineCap::Square ? Qt::SquareCap
                                                   : Qt::FlatCap);
    pen.setJoinStyle(style.join == LineJoin::Round   ? Qt::RoundJoin
                     : style.join == LineJoin::Bevel ? Qt::BevelJoin
                                                     : Qt::MiterJoin);
    if (!style.dashPattern.empty()) {
      QList<qreal> pattern(style.dashPattern.begin(), style.dashPattern.end());
      if (pattern.size() % 2) pattern.append(pattern);
      pen.setDashPattern(pattern);
    }
    m_strokePen = pen;
    m_strokeStyle.color = style.color;
    m_strokeStyle.cap = style.cap;
    m_strokeStyle.join = style.join;
    m_strokeStyle.dashPattern = style.dashPattern;
    m_strokeWidth = width;
    m_strokeKnown = true;
    return m_strokePen;
  }

  // The brush of a solid fill, the last one's when the colour is the same: the engine sets
  // a new brush up again.
  const QBrush& SolidBrush(const QColor& color) {
    if (m_solid.style() != Qt::SolidPattern || m_solid.color() != color) m_solid = QBrush(color);
    return m_solid;
  }

  // The texture of a hatch, made once for its pattern, colours and scale: a texture made
  // anew for each fill would also be uploaded anew by the raster engine.
  const QImage& CachedHatchTexture(const FillStyle& style) {
    const HatchKey key{static_cast<int>(style.hatch), style.color.GetValue(), style.background.GetValue(),
                       style.hatchScale};
    auto found = m_hatches.find(key);
    if (found != m_hatches.end()) return found->second;
    if (m_hatches.size() >= kMaxCachedHatches) m_hatches.clear();
    // Kept premultiplied, as the picture is: the raster engine then blends the texture
    // straight, where it would convert every pixel of it on every fill.
    return m_hatches.emplace(key, HatchTexture(style).convertToFormat(QImage::Format_ARGB32_Premultiplied))
        .first->second;
  }

  // A run laid out: its line, and on a picture the glyph runs of the line.
  struct LaidOutRun {
    std::unique_ptr<QTextLayout> layout;
    QTextLine line;
    double ascent = 0;        // the line's
    QList<QGlyphRun> glyphs;  // on a picture only
    Qt::LayoutDirection direction = Qt::LeftToRight;
  };

  // The run's text laid out on one line in the font, kept for the next paint as the glyph
  // runs the line draws: laying the same words out again, and turning the line into glyph
  // runs on every draw, is most of the cost of a repaint's text. Each stretch of the text
  // is set in the face that measured it, and in no other: the engine's own fallback could
  // choose another face, whose glyphs would not fill the measured width.
  std::shared_ptr<const LaidOutRun> LaidOut(const TextRun& run, const QFont& font,
                                            Keeping keeping = Keeping::OnceDrawnAgain) {
    const std::u16string& text = run.text;
    const Qt::LayoutDirection direction = m_painter.layoutDirection();
    if (!m_fontLayouts || m_layoutsDirection != direction) {
      m_fontLayouts = &m_layouts[{m_fontFamily, m_fontStyle, direction}];
      m_layoutsDirection = direction;
    }
    auto found = m_fontLayouts->find(text);
    if (found != m_fontLayouts->end()) return found->second;
    // A long run is laid out for this draw only: what is typed into a field is drawn
    // again with every key as a new text, and keeping each would hold the field's whole
    // text once per key. A short run is kept once it is drawn a second time: a page's
    // words are drawn again at each paint, a field's text at one key never is.
    bool keep = keeping == Keeping::OnceDrawnAgain && text.size() <= kMaxKeptRunLength;
    if (keep) {
      const size_t seen = std::hash<std::u16string>{}(text) ^ (size_t(m_fontLayouts) * 31);
      if (m_drawnOnce.size() >= kMaxCachedLayouts) m_drawnOnce.clear();
      keep = !m_drawnOnce.insert(seen).second;
      if (keep) m_drawnOnce.erase(seen);
    }
    if (keep && (m_layoutCount >= kMaxCachedLayouts || m_layoutChars + text.size() > kMaxCachedChars)) {
      for (auto& [font, layouts] : m_layouts) layouts.clear();
      m_layoutCount = 0;
      m_layoutChars = 0;
    }
    auto laid = std::make_shared<LaidOutRun>();
    m_laidOutChars += text.size();
    laid->layout = std::make_unique<QTextLayout>(ToQString(text), font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(direction);
    laid->layout->setTextOption(option);
    QList<QTextLayout::FormatRange> faces;
    for (const TextFace& face : MeasuredFaces(run.font, text)) {
      QFont faceFont = font;
      faceFont.setFamilies({ToQString(face.family)});
      faceFont.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
      QTextLayout::FormatRange range;
      range.start = static_cast<int>(face.offset);
      range.length = static_cast<int>(face.length);
      range.format.setFont(faceFont);
      faces.append(range);
    }
    laid->layout->setFormats(faces);
    laid->layout->setCacheEnabled(true);
    laid->layout->beginLayout();
    laid->line = laid->layout->createLine();
    laid->layout->endLayout();
    laid->ascent = laid->line.ascent();
    if (m_raster) laid->glyphs = laid->line.glyphRuns();
    laid->direction = direction;
    if (keep) {
      (*m_fontLayouts)[text] = laid;
      ++m_layoutCount;
      m_layoutChars += text.size();
    }
    return laid;
  }

  // The font of a family and style at the reference size, made once: a new QFont each
  // time would look its face up again on every run.
  const QFont& ReferenceQFont(const TextFont& run, bool shaped) {
    if (m_font && m_fontFamily == run.resolved && m_fontStyle == run.style && m_fontShaped == shaped) return *m_font;
    QFont font(ToQString(run.resolved));
    font.setPixelSize(static_cast<int>(kTextReferencePixels));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    // No ligatures, as GDI's and GDI+'s text has none: "fi" stays two letters, so a PDF
    // or a print of the page is found by its words. A run of a script whose letters join
    // is shaped (the engine would draw Arabic's letters apart otherwise), as the canvas
    // measures it.
    if (!shaped) font.setStyleStrategy(QFont::PreferNoShaping);
    font.setBold(run.style & FontStyleBold);
    font.setItalic(run.style & FontStyleItalic);
    font.setUnderline(run.style & FontStyleUnderline);
    font.setStrikeOut(run.style & FontStyleStrikeout);
    m_font = std::move(font);
    m_fontFamily = run.resolved;
    m_fontStyle = run.style;
    m_fontShaped = shaped;
    m_fontLayouts = nullptr;
    return *m_font;
  }

  using HatchKey = std::tuple<int, uint32_t, uint32_t, int>;
  using FontKey = std::tuple<std::u16string, int, Qt::LayoutDirection>;
  // Shared with the memos of the runs drawn from them.
  using Layouts = std::unordered_map<std::u16string, std::shared_ptr<const LaidOutRun>>;
  // Laid out runs kept at most, and their characters; past either the cache starts again.
  // A page's runs are its words and short labels, far below both.
  static constexpr size_t kMaxCachedLayouts = 8192;
  static constexpr size_t kMaxCachedChars = 128 * 1024;
  // The longest run kept.
  static constexpr size_t kMaxKeptRunLength = 128;
  // Runs from this length are drawn in stretches where they can be.
  static constexpr size_t kLongRunUnits = 512;
  // Hatch textures kept at most; past that the cache starts again.
  static constexpr size_t kMaxCachedHatches = 64;

  QPainter& m_painter;
  const bool m_bracketCalls;
  // Which back end filled a memo in: never the same for two back ends of the process.
  const uint64_t m_id = NextBackendId();
  // On the raster engine (pictures in memory) text is drawn from glyph runs, and fills
  // and strokes go to the painter in device pixels under no transform: the points mapped
  // here as the engine would map them, so the same pixels, without the engine setting its
  // state up again for every change of transform between the calls.
  const bool m_raster;
  std::vector<QPointF> m_points;         // the device points of the last polygon stroked
  std::vector<TextStretch> m_stretches;  // storage for the stretches of a long run
  QPolygonF m_polygon;                   // the device points of the last figure filled
  QBrush m_solid;                        // the last solid fill's brush
  // The last stroke's pen, and the style and device width it was made for.
  QPen m_strokePen;
  StrokeStyle m_strokeStyle;
  double m_strokeWidth = 0;
  bool m_strokeKnown = false;
  // What our own painter was last set to; m_known is false until a call sets it all.
  bool m_known = false;
  bool m_clipped = false;
  QRectF m_clip;
  QTransform m_transform;
  QPainter::RenderHints m_hints;
  QPainterPath m_path;  // the figures of the last fill or stroke, its storage kept
  // The runs laid out, by font and text; those of the current font and direction.
  std::map<FontKey, Layouts> m_layouts;
  Layouts* m_fontLayouts = nullptr;
  Qt::LayoutDirection m_layoutsDirection = Qt::LeftToRight;
  size_t m_layoutCount = 0;
  size_t m_layoutChars = 0;   // of the runs kept
  size_t m_laidOutChars = 0;  // of every run laid out
  // Short runs drawn once and not kept, by a hash of their text and font: kept when drawn
  // again.
  std::unordered_set<size_t> m_drawnOnce;
  std::map<HatchKey, QImage> m_hatches;
  std::optional<QFont> m_font;  // the last run's
  std::u16string m_fontFamily;
  int m_fontStyle = 0;
  bool m_fontShaped = false;
};

QtSurface::QtSurface() = default;
QtSurface::~QtSurface() = default;

void QtSurface::Fill(const Figures& figures, FillMode mode, const FillStyle& style, const DrawContext& context) {
  if (m_backend) m_backend->Fill(figures, mode, style, context);
}

void QtSurface::Stroke(const Figures& figures, const StrokeStyle& style, const DrawContext& context) {
  if (m_backend) m_backend->Stroke(figures, style, context);
}

void QtSurface::Text(const TextRun& run, const DrawContext& context) {
  if (m_backend) m_backend->Text(run, context, nullptr);
}

void QtSurface::KeptText(const TextRun& run, const DrawContext& context, TextRunMemo& memo) {
  if (m_backend) m_backend->Text(run, context, &memo);
}

size_t QtSurface::KeptTextChars() const { return m_backend ? m_backend->KeptTextChars() : 0; }
size_t QtSurface::LaidOutTextChars() const { return m_backend ? m_backend->LaidOutTextChars() : 0; }

void QtSurface::Image(const Bitmap& bitmap, const ImageDraw& draw, const DrawContext& context) {
  if (m_backend) m_backend->Image(bitmap, draw, context);
}

void QtSurface::Element(const ElementInfo& element, const ElementPainter& painter, const DrawContext& context) {
  auto* direct = dynamic_cast<const QtElementPainter*>(&painter);
  if (m_backend && direct && m_backend->Element(element, *direct, context)) return;
  Surface::Element(element, painter, context);
}

Bitmap QtElementPainter::Render(const ElementInfo& element, int width, int height, double scale) const {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  image.fill(Qt::transparent);
  image.setDevicePixelRatio(scale > 0 ? scale : 1);
  QPainter painter(&image);
  Paint(painter, element, QRectF(0, 0, width / image.devicePixelRatio(), height / image.devicePixelRatio()));
  painter.end();
  image.setDevicePixelRatio(1);
  return FromQImage(image);
}

// Pictures in memory.

struct ImageSurface::Impl {
  QImage image;
  QPainter painter;
};

ImageSurface::ImageSurface(int width, int height, Color background, int dpi) : m_impl(std::make_unique<Impl>()) {
  m_info = DeviceInfo::Plain(std::max(width, 0), std::max(height, 0), dpi, dpi);
  if (width <= 0 || height <= 0) return;
  m_impl->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  if (m_impl->image.isNull()) return;
  int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
  m_impl->image.setDotsPerMeterX(dotsPerMeter);
  m_impl->image.setDotsPerMeterY(dotsPerMeter);
  m_impl->image.fill(ToQColor(background));
  if (m_impl->painter.begin(&m_impl->image))
    m_backend = std::make_unique<QtPainterBackend>(m_impl->painter, QtPainterBackend::EOwner::kSurface);
}

ImageSurface::~ImageSurface() {
  m_backend.reset();
  if (m_impl->painter.isActive()) m_impl->painter.end();
}

Bitmap ImageSurface::ToBitmap() const { return FromQImage(m_impl->image); }

bool ImageSurface::Save(const std::string& path, ImageFormat format, int quality) const {
  return ToBitmap().Save(path, format, quality);
}

QImage& ImageQImage(ImageSurface& surface) { return surface.GetImpl().image; }

std::vector<std::u16string> ImageSurface::GlyphFamilies(const TextRun& run, size_t offset, size_t length) const {
  return m_backend ? m_backend->GlyphFamilies(run, offset, length) : std::vector<std::u16string>();
}

void QtSurface::Image(const ImageSurface& picture, const ImageDraw& draw, const DrawContext& context) {
  if (m_backend) m_backend->Image(picture.GetImpl().image, draw, context);
}

// PDF files.

struct PdfSurface::Impl {
  explicit Impl(const std::string& path) : file(path), writer(QString::fromStdString(file.ReopenPath())) {}
  platform::AtomicFileWriter file;  // written by the PDF writer, in place once complete
  QPdfWriter writer;
  QPainter painter;
};

namespace {

// The device description of a paged device from its layout at its resolution.
DeviceInfo PagedInfo(const QPageLayout& layout, int dpi) {
  DeviceInfo info;
  QRect full = layout.fullRectPixels(dpi);
  QRect paint = layout.paintRectPixels(dpi);
  info.width = paint.width();
  info.height = paint.height();
  info.physicalWidth = full.width();
  info.physicalHeight = full.height();
  info.offsetX = paint.left() - full.left();
  info.offsetY = paint.top() - full.top();
  info.dpiX = info.dpiY = dpi;
  info.printer = true;
  return info;
}

}  // namespace

PdfSurface::PdfSurface(const PdfSetup& setup) : m_impl(std::make_unique<Impl>(setup.path)) {
  QPdfWriter& writer = m_impl->writer;
  writer.setResolution(setup.dpi);
  writer.setTitle(ToQString(setup.title));
  writer.setPageLayout(QPageLayout(
      QPageSize(QSizeF(setup.pageWidthMm, setup.pageHeightMm), QPageSize::Millimeter), QPageLayout::Portrait,
      QMarginsF(setup.marginMm, setup.marginMm, setup.marginMm, setup.marginMm), QPageLayout::Millimeter));
  m_info = PagedInfo(writer.pageLayout(), setup.dpi);
  if (m_impl->painter.begin(&writer))
    m_backend = std::make_unique<QtPainterBackend>(m_impl->painter, QtPainterBackend::EOwner::kSurface);
}

PdfSurface::~PdfSurface() { Finish(); }

void PdfSurface::Abort() {
  m_backend.reset();
  if (m_impl->painter.isActive()) m_impl->painter.end();
  m_impl->file.Fail(ECANCELED);
}

bool PdfSurface::NewPage() { return m_backend && m_impl->writer.newPage(); }

bool PdfSurface::Finish() {
  m_backend.reset();
  return m_impl->painter.isActive() && m_impl->painter.end() && CommitPdf(m_impl->file);
}

// Printers.

struct PrinterSurface::Impl {
  Impl() : printer(QPrinter::HighResolution) {}
  // Printing into a file: written by the printer, in place once complete.
  std::unique_ptr<platform::AtomicFileWriter> file;
  QPrinter printer;
  QPainter painter;
};

namespace {

// The printer's settings but its output.
void Configure(QPrinter& printer, const PrinterSetup& setup) {
  if (setup.dpi > 0) printer.setResolution(setup.dpi);
  if (setup.paperNumber > 0) {
    QPageSize::PageSizeId id = QPageSize::id(setup.paperNumber);
    if (id != QPageSize::Custom) printer.setPageSize(QPageSize(id));
  }
  printer.setPageOrientation(setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer.setDocName(ToQString(setup.documentName));
  printer.setCopyCount(std::max(1, setup.copies));
  printer.setCollateCopies(setup.collate);
}

}  // namespace

DeviceInfo PrinterDeviceInfo(const PrinterSetup& setup) {
  QPrinter printer(QPrinter::HighResolution);
  if (setup.pdf || !setup.outputFile.empty())
    printer.setOutputFormat(QPrinter::PdfFormat);
  else if (!setup.printerName.empty())
    printer.setPrinterName(ToQString(setup.printerName));
  Configure(printer, setup);
  if (!printer.isValid()) return DeviceInfo();
  return PagedInfo(printer.pageLayout(), printer.resolution());
}

std::vector<PrinterDescription> InstalledPrinters() {
  std::vector<PrinterDescription> printers;
  QString defaultName = QPrinterInfo::defaultPrinterName();
  for (const QString& name : QPrinterInfo::availablePrinterNames()) {
    QPrinterInfo info = QPrinterInfo::printerInfo(name);
    PrinterDescription printer;
    printer.name = name.toStdU16String();
    printer.isDefault = name == defaultName;
    printer.busy = info.state() == QPrinter::Active;
    printer.failed = info.state() == QPrinter::Aborted || info.state() == QPrinter::Error;
    printer.remote = info.isRemote();
    printer.makeAndModel = info.makeAndModel().toStdU16String();
    printer.location = info.location().toStdU16String();
    printer.description = info.description().toStdU16String();
    for (const QPageSize& size : info.supportedPageSizes()) {
      QSizeF mm = size.size(QPageSize::Millimeter);
      printer.papers.push_back({size.windowsId(), size.name().toStdU16String(), int(std::lround(mm.width() * 10)),
                                int(std::lround(mm.height() * 10))});
    }
    printers.push_back(std::move(printer));
  }
  return printers;
}

PrinterSurface::PrinterSurface(const PrinterSetup& setup) : m_impl(std::make_unique<Impl>()) {
  QPrinter& printer = m_impl->printer;
  if (!setup.outputFile.empty()) {
    m_impl->file = std::make_unique<platform::AtomicFileWriter>(setup.outputFile);
    if (!m_impl->file->IsOpen()) return;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(m_impl->file->ReopenPath()));
  } else if (!setup.printerName.empty()) {
    printer.setPrinterName(ToQString(setup.printerName));
  }
  Configure(printer, setup);
  if (!printer.isValid()) return;
  m_info = PagedInfo(printer.pageLayout(), printer.resolution());
  if (m_impl->painter.begin(&printer))
    m_backend = std::make_unique<QtPainterBackend>(m_impl->painter, QtPainterBackend::EOwner::kSurface);
}

PrinterSurface::~PrinterSurface() { Finish(); }

bool PrinterSurface::NewPage() { return m_backend && m_impl->printer.newPage(); }

void PrinterSurface::Abort() {
  m_backend.reset();
  if (m_impl->painter.isActive()) {
    m_impl->printer.abort();
    m_impl->painter.end();
  }
  if (m_impl->file) m_impl->file->Fail(ECANCELED);
}

bool PrinterSurface::Finish() {
  m_backend.reset();
  if (!m_impl->painter.isActive() || !m_impl->painter.end()) return false;
  return !m_impl->file || CommitPdf(*m_impl->file);
}

// A painter that the caller owns.

PainterSurface::PainterSurface(QPainter& painter, const DeviceInfo& info) {
  m_info = info;
  if (painter.isActive()) m_backend = std::make_unique<QtPainterBackend>(painter, QtPainterBackend::EOwner::kCaller);
}

PainterSurface::~PainterSurface() = default;

}  // namespace gfx
