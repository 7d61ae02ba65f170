#pragma once
// The outside baseline of the chart's drawing: the diagram's shapes and connectors drawn
// straight with QPainter on a QImage, each shape's outline filled and stroked antialiased
// with its text as a static text, each connector's polyline and head.

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QStaticText>
#include <utility>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"

namespace bench {

class TPainterScene {
 public:
  // The chart's items at `z` pixels a twip; with `view` (page twips) only those whose
  // bounds meet it.
  TPainterScene(TFlowChart& chart, double z, const TRect* view = nullptr) {
    const auto shown = [view](const TRect& r) {
      return !view ||
             (r.Right >= view->Left && r.Left <= view->Right && r.Bottom >= view->Top && r.Top <= view->Bottom);
    };
    const auto scaled = [z](TPoint p) { return QPointF(p.X * z, p.Y * z); };
    for (int i = 0; i < chart.Nodes().GetCount(); ++i) {
      auto* node = static_cast<TFlowNode*>(chart.Nodes().GetItem(i));
      if (!shown(node->GetBoundsRect())) continue;
      QPolygonF outline;
      for (int k = 0; k < node->Polygon().Count(); ++k) outline << scaled(node->Polygon()[k]);
      m_outlines.push_back(outline);
      const TRect c = node->GetClientRect();
      m_texts.emplace_back(scaled({c.Left, c.Top}), QStaticText(QString::fromUtf16(node->GetPlainText().c_str())));
    }
    for (int i = 0; i < chart.Links().GetCount(); ++i) {
      auto* link = static_cast<TFlowLink*>(chart.Links().GetItem(i));
      if (!shown(link->GetBoundsRect())) continue;
      QPolygonF line;
      line << scaled(link->EffectiveBegin());
      for (int k = 0; k < link->Points().Count(); ++k) line << scaled(link->Points().Item(k));
      line << scaled(link->EffectiveEnd());
      m_lines.push_back(line);
      QPolygonF head;
      for (int k = 0; k < link->EndArrow().Polygon().Count(); ++k) head << scaled(link->EndArrow().Polygon()[k]);
      m_heads.push_back(head);
    }
  }

  void Draw(QImage& image) const {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(255, 230, 153));
    for (const QPolygonF& outline : m_outlines) painter.drawPolygon(outline);
    for (const QPolygonF& line : m_lines) painter.drawPolyline(line);
    painter.setBrush(Qt::black);
    for (const QPolygonF& head : m_heads) painter.drawPolygon(head);
    for (const auto& [at, text] : m_texts) painter.drawStaticText(at, text);
  }

  int Shapes() const { return static_cast<int>(m_outlines.size()); }

 private:
  std::vector<QPolygonF> m_outlines, m_lines, m_heads;
  std::vector<std::pair<QPointF, QStaticText>> m_texts;
};

}  // namespace bench
