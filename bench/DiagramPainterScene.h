#pragma once
// The outside baseline of the chart's drawing: the diagram's shapes and connectors drawn
// straight with QPainter on a QImage, each shape's shadow filled, its outline filled (in
// its colour, or with its hatch over it) and stroked antialiased with its text as a static
// text, each connector's polyline, head and caption. The brushes are made once, as a
// program drawing many frames would keep them.

#include <QBrush>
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
      m_brushes.push_back(BrushOf(*node));
      if (node->GetShadow().Visible()) {
        const double o = node->GetShadow().Offset() * z;
        m_shadows.push_back(outline.translated(o, o));
      }
      AddText(*node, scaled);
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
      if (link->GetHasText()) AddText(*link->GetTextNode(), scaled);
    }
  }

  void Draw(QImage& image) const {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(128, 128, 128, 200));
    for (const QPolygonF& shadow : m_shadows) painter.drawPolygon(shadow);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBackgroundMode(Qt::OpaqueMode);
    for (size_t i = 0; i < m_outlines.size(); ++i) {
      painter.setBackground(m_brushes[i].second);
      painter.setBrush(m_brushes[i].first);
      painter.drawPolygon(m_outlines[i]);
    }
    painter.setBackgroundMode(Qt::TransparentMode);
    for (const QPolygonF& line : m_lines) painter.drawPolyline(line);
    painter.setBrush(Qt::black);
    for (const QPolygonF& head : m_heads) painter.drawPolygon(head);
    for (const auto& [at, text] : m_texts) painter.drawStaticText(at, text);
  }

  int Shapes() const { return static_cast<int>(m_outlines.size()); }

 private:
  // The brush of a node's fill and the colour behind its hatch.
  static std::pair<QBrush, QColor> BrushOf(TFlowNode& node) {
    const vcl::TColor c = node.GetBackground().Color();
    const QColor fill(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    switch (node.GetBackground().Brush().Style()) {
      case vcl::bsCross: return {QBrush(QColor(128, 0, 0), Qt::CrossPattern), fill};
      case vcl::bsFDiagonal: return {QBrush(QColor(128, 0, 0), Qt::FDiagPattern), fill};
      default: return {QBrush(fill), fill};
    }
  }
  template <class Scaled>
  void AddText(TFlowNode& node, const Scaled& scaled) {
    const TRect c = node.GetClientRect();
    m_texts.emplace_back(scaled({c.Left, c.Top}), QStaticText(QString::fromUtf16(node.GetPlainText().c_str())));
  }

  std::vector<QPolygonF> m_outlines, m_shadows, m_lines, m_heads;
  std::vector<std::pair<QBrush, QColor>> m_brushes;
  std::vector<std::pair<QPointF, QStaticText>> m_texts;
};

}  // namespace bench
