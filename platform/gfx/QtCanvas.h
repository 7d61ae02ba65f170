#pragma once
// For the platform's user-interface layers only (never for the system's code): the Qt
// side of the canvas. A widget paints its back buffer through an ImageSurface and copies
// ImageQImage() to the screen in its paint event, or draws on an open painter through a
// PainterSurface.

#include <QImage>
#include <QPainter>

#include "platform/gfx/QtSurface.h"

namespace gfx {

// The picture behind the surface (the widget's back buffer).
QImage& ImageQImage(ImageSurface& surface);

QImage ToQImage(const Bitmap& bitmap);
Bitmap FromQImage(const QImage& image);

// An element painter that can paint on a painter at once: the Qt surfaces call Paint with
// the painter set to the element's rectangle at (0, 0) in units of `scale` device pixels,
// instead of asking for a picture.
class QtElementPainter : public ElementPainter {
 public:
  virtual void Paint(QPainter& painter, const ElementInfo& element, const QRectF& rect) const = 0;
  // Renders through Paint into a picture at that device pixel ratio.
  Bitmap Render(const ElementInfo& element, int width, int height, double scale) const override;
};

// Draws on a painter that the caller has begun and keeps alive.
class PainterSurface : public QtSurface {
 public:
  PainterSurface(QPainter& painter, const DeviceInfo& info);
  ~PainterSurface() override;
};

}  // namespace gfx
