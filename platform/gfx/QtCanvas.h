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

// Draws on a painter that the caller has begun and keeps alive.
class PainterSurface : public QtSurface {
 public:
  PainterSurface(QPainter& painter, const DeviceInfo& info);
  ~PainterSurface() override;
};

}  // namespace gfx
