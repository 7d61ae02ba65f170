#pragma once
// The outside baseline of the chart's drawing: the diagram's shapes and connectors drawn
// straight with QPainter on a QImage, doing the work the chart's repaint does: each
// shape's shadow filled, its outline filled (in its colour, or with its hatch over it) and
// stroked antialiased, each connector's polyline and head, each caption's box filled, and
// every text's lines drawn as static texts in the text's font, at its size on the device
// and where the chart places them. The brushes and static texts are made once, as a
// program drawing many frames would keep them.
//
// Made to do the same work as the repaint (it drew less before): the pens are the
// chart's, one device pixel wide, cosmetic, with flat caps and mitred joins (they were
// Qt's default square caps and bevelled joins), and every stroke lies half a pixel on, on
// the pixel centres the chart's one-pixel lines light (it lay on the pixels' corners, a
// picture half a pixel off); the captions' white boxes are filled (they were left out);
// the texts are the lines the chart shows, in its font at its size (each was one line of
// the plain text, its line break lost, in the application's font at 12 pixels whatever
// the zoom, so at the fitting zoom glyphs eight times the chart's).

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QStaticText>
#include <utility>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "platform/gfx/RecordingSurface.h"

namespace bench {

class TPainterScene {
 public:
  // The chart's items at `z` pixels a twip; with `view` (page twips) only those whose
  // bounds meet it. The chart has been painted once, so that its texts are laid out.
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
      AddText(*node, z);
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
      if (!link->GetHasText()) continue;
      TFlowNode& caption = *link->GetTextNode();
      QPolygonF box;
      for (int k = 0; k < caption.Polygon().Count(); ++k) box << scaled(caption.Polygon()[k]);
      m_boxes.push_back(box);
      AddText(caption, z);
    }
  }

  void Draw(QImage& image) const {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(128, 128, 128, 200));
    for (const QPolygonF& shadow : m_shadows) painter.drawPolygon(shadow);
    QPen pen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setPen(Qt::NoPen);
    for (size_t i = 0; i < m_outlines.size(); ++i) {
      painter.setBackground(m_brushes[i].second);
      painter.setBrush(m_brushes[i].first);
      painter.drawPolygon(m_outlines[i]);
    }
    // One-pixel lines on the pixels' centres, all with the one pen.
    painter.setTransform(QTransform::fromTranslate(0.5, 0.5));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const QPolygonF& outline : m_outlines) painter.drawPolygon(outline);
    painter.setBackgroundMode(Qt::TransparentMode);
    for (const QPolygonF& line : m_lines) painter.drawPolyline(line);
    painter.setBrush(Qt::black);
    for (const QPolygonF& head : m_heads) painter.drawPolygon(head);
    painter.resetTransform();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (const QPolygonF& box : m_boxes) painter.drawPolygon(box);
    painter.setPen(Qt::black);
    for (const TText& text : m_texts) {
      // The painter's font is the one its static texts are drawn in.
      if (painter.font() != m_fonts[text.font]) painter.setFont(m_fonts[text.font]);
      painter.drawStaticText(text.at, text.text);
    }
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

  // The lines of the node's text where the chart draws them: its text picture placed in
  // the text area by the alignment, each line at its height in the picture.
  void AddText(TFlowNode& node, double z) {
    const gfx::RecordingSurface* picture = node.TextImage();
    if (!picture) return;
    const TRect c = node.GetClientRect(), r = node.TextImageRect();
    const int w = r.Width(), h = r.Height();
    int x = c.Left + (c.Width() - w) / 2, y = c.Top + (c.Height() - h) / 2;
    const THorizontalAlign ha = node.GetAttributes().GetHorizontalAlign();
    const TVerticalAlign va = node.GetAttributes().GetVerticalAlign();
    if (ha == haLeft) x = c.Left;
    if (ha == haRight) x = c.Right - w;
    if (va == vaTop) y = c.Top;
    if (va == vaBottom) y = c.Bottom - h;
    // Twips a pixel of the picture.
    const double px = picture->Info().width > 0 ? static_cast<double>(w) / picture->Info().width : 15;
    QString line;
    QPointF at;
    QFont font;
    const auto flush = [&] {
      if (line.isEmpty()) return;
      if (m_fonts.empty() || m_fonts.back() != font) m_fonts.push_back(font);
      QStaticText text(line);
      text.setTextFormat(Qt::PlainText);
      text.prepare(QTransform(), font);
      m_texts.push_back({at, text, m_fonts.size() - 1});
      line.clear();
    };
    double lineTop = -1;
    for (const gfx::RecordedCommand& command : picture->Commands()) {
      if (command.kind != gfx::CommandKind::Text) continue;
      if (command.Text().deviceOrigin.y != lineTop) {
        flush();
        lineTop = command.Text().deviceOrigin.y;
        at = QPointF((x + command.Text().deviceOrigin.x * px) * z, (y + lineTop * px) * z);
        font = QFont(QString::fromStdU16String(command.Text().run.font.resolved));
        font.setPixelSize(1);
        font.setPointSizeF(command.Text().deviceEm * px * z * 72.0 / 96.0);
        font.setHintingPreference(QFont::PreferNoHinting);
      }
      line += QString::fromStdU16String(command.Text().run.text);
    }
    flush();
  }

  std::vector<QPolygonF> m_outlines, m_shadows, m_lines, m_heads, m_boxes;
  std::vector<std::pair<QBrush, QColor>> m_brushes;
  struct TText {
    QPointF at;
    QStaticText text;
    size_t font;  // in m_fonts
  };
  std::vector<TText> m_texts;
  std::vector<QFont> m_fonts;
};

}  // namespace bench
