/*
 * Turns a line of text into closed polygons in device pixels. The text is split into stretches by
 * measured face, laid end to end in one path at a fixed reference size, then scaled, turned and
 * moved into place in a single transform.
 */
#include "platform/gfx/QtOutlines.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>
#include <QTransform>

#include "platform/gfx/Font.h"

namespace gfx {

namespace {

// The glyphs are made at this pixel size and scaled, as the Qt surfaces draw text.
constexpr double kReferencePixels = 256;

}  // namespace

Figures QtTextOutlines(const TextFont& font, std::u16string_view text, double deviceEm, PointD baseline,
                       double angleDegrees) {
  Figures figures;
  if (!QGuiApplication::instance() || deviceEm <= 0 || text.empty()) return figures;
  QFont qfont(QString::fromStdU16String(font.resolved));
  qfont.setPixelSize(static_cast<int>(kReferencePixels));
  qfont.setHintingPreference(QFont::PreferNoHinting);
  qfont.setKerning(false);
  qfont.setBold(font.style & FontStyleBold);
  qfont.setItalic(font.style & FontStyleItalic);
  // Each stretch in the face that measured it, as the Qt surfaces draw it.
  QPainterPath path;
  double along = 0;
  for (const TextFace& face : MeasuredFaces(font, text)) {
    QFont faceFont = qfont;
    faceFont.setFamilies({QString::fromStdU16String(face.family)});
    // Keeps Qt from taking glyphs from another family than the one that measured the stretch.
    faceFont.setStyleStrategy(QFont::NoFontMerging);
    const QString stretch = QString::fromUtf16(text.data() + face.offset, static_cast<qsizetype>(face.length));
    path.addText(QPointF(along, 0), faceFont, stretch);
    along += QFontMetricsF(faceFont).horizontalAdvance(stretch);
  }
  QTransform place;
  // QTransform applies the last call first: points are scaled, then rotated, then moved. With a
  // deviceEm of 64 the scale is 0.25, so an advance of 100 becomes 25 pixels.
  place.translate(baseline.x, baseline.y);
  place.rotate(angleDegrees);
  place.scale(deviceEm / kReferencePixels, deviceEm / kReferencePixels);
  for (const QPolygonF& polygon : path.toFillPolygons(place)) {
    Figure figure;
    figure.closed = true;
    for (const QPointF& p : polygon) figure.points.push_back({p.x(), p.y()});
    figures.push_back(std::move(figure));
  }
  return figures;
}

}  // namespace gfx
