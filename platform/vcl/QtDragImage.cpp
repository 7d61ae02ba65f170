// The window that carries the drag image along with the cursor.

#include <QLabel>
#include <QPixmap>
#include <QPointer>

#include "platform/gfx/QtCanvas.h"
#include "platform/vcl/PeerGraphics.h"

namespace vcl::peer {

void ShowDragImage(const gfx::Bitmap* image, TPoint topLeft) {
  // Qt frees the window with the application, if it ever does; the pointer follows.
  static QPointer<QLabel> window;
  if (!image || image->IsNull()) {
    if (window) window->hide();
    return;
  }
  if (!window) {
    window = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->setAttribute(Qt::WA_TransparentForMouseEvents);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setObjectName(QStringLiteral("DragImage"));
  }
  window->setPixmap(QPixmap::fromImage(gfx::ToQImage(*image)));
  window->resize(image->Width(), image->Height());
  window->move(topLeft.X, topLeft.Y);
  if (!window->isVisible()) window->show();
}

}  // namespace vcl::peer
