#pragma once
// What the chart shows of a node, read from the widget's picture as a user sees it.

#include <QImage>
#include <QWidget>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowNode.h"
#include "platform/vcl/QtPeer.h"

namespace e2e {

// The dark pixels the chart shows inside the node, its outline left out: its text's ink
// (the open editor's, while it is open over the node).
inline int NodeInk(TFlowChart& chart, const TFlowNode& node) {
  const vcl::TRect r = node.GetBoundsRect();
  vcl::TPoint from{r.Left, r.Top}, to{r.Right, r.Bottom};
  chart.PageToClient(from);
  chart.PageToClient(to);
  const QImage shown = vcl::peer::WidgetOf(chart)->grab().toImage();
  const double scale = shown.width() / static_cast<double>(chart.ClientWidth());
  int ink = 0;
  for (int y = static_cast<int>(from.Y * scale) + 4; y < static_cast<int>(to.Y * scale) - 4; ++y)
    for (int x = static_cast<int>(from.X * scale) + 4; x < static_cast<int>(to.X * scale) - 4; ++x)
      if (x >= 0 && y >= 0 && x < shown.width() && y < shown.height() && qGray(shown.pixel(x, y)) < 110) ++ink;
  return ink;
}

}  // namespace e2e
