#pragma once
// Counts the paints the window system delivers, and the pixels they cover: to any widget
// when installed on the application (qApp->installEventFilter), to one when installed on it.

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRect>
#include <QRegion>
#include <cstdint>

namespace vcltest {

class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    ++paints;
    for (const QRect& r : static_cast<QPaintEvent*>(event)->region()) pixels += uint64_t(r.width()) * r.height();
    return false;
  }
  uint64_t paints = 0, pixels = 0;
};

}  // namespace vcltest
