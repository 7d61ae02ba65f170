#pragma once
// Pens and brushes that tell their owner when they change: the settings repaint the
// chart, fills and shadows repaint their node.

#include <functional>

#include "platform/gfx/Brush.h"
#include "platform/gfx/Pen.h"
#include "platform/vcl/Graphics.h"

namespace gfx {
class Graphics;
}
class TDiagramElement;
class TFlowChart;
class TFlowItem;

class TNotifyPen : public vcl::TPen {
 public:
  void SetColor(vcl::TColor color);
  void SetWidth(int width);
  void SetStyle(vcl::TPenStyle style);
  void Assign(const vcl::TPersistent& source) override;
  std::function<void()> OnChange;

 private:
  void Changed() const {
    if (OnChange) OnChange();
  }
};

class TNotifyBrush : public vcl::TBrush {
 public:
  void SetColor(vcl::TColor color);
  void SetStyle(vcl::TBrushStyle style);
  void Assign(const vcl::TPersistent& source) override;
  std::function<void()> OnChange;

 private:
  void Changed() const {
    if (OnChange) OnChange();
  }
};

// A pen as the diagram XML keeps it: "Color", "Style" (ordinal) and "Width" (twips).
// Reading an absent element leaves the pen as it is; a style outside the enumeration
// reads as solid.
void SavePenToXml(TDiagramElement& element, const vcl::TPen& pen);
void LoadPenFromXml(const TDiagramElement* element, vcl::TPen& pen);
// A brush style ordinal of the diagram XML; anything outside the enumeration is solid.
vcl::TBrushStyle BrushStyleFromXml(const TDiagramElement& element, const char* name);

// ---------------------------------------------------------------------------------------
// Drawing items

// A colour of the class library as the vector graphics take it.
gfx::Color GdiColor(vcl::TColor color, uint8_t alpha = 255);
// Graphics set up as every item draws: page unit pixel (one logical unit of the canvas,
// a twip), scaled by the chart's zoom and translated by minus its scroll position.
void PrepareItemGraphics(gfx::Graphics& graphics, const TFlowChart* chart);
// A pen drawn as the diagram draws pens: its width in twips, its style as the dash style,
// nothing at all when clear.
gfx::Pen ItemPen(const vcl::TPen& pen);
// The brush of a fill: solid, clear (the colour without opacity), or one of the six hatches
// in the pattern colour over the fill colour.
gfx::Brush FillBrush(vcl::TColor fill, const vcl::TBrush& pattern);
// A rectangle of integer twips for the vector graphics.
gfx::RectF ToRectF(const vcl::TRect& rect);

// Which handle fill marks the item: the primary colour, or the secondary one.
enum class THandleRank { kPrimary, kSecondary };
// The inner frame of the edge style: the outer frame less the handle size, or the bounds
// less half of it.
enum class TEdgeFrame { kOuterLessSize, kBoundsLessHalf };
// The eight sizing handles of an item around its bounds, as nodes, strokes and tables
// draw them; handles that cannot be dragged are filled with `fixedFill`.
void DrawSizeHandles(gfx::Graphics& graphics, TFlowItem& item, THandleRank rank, gfx::Color fixedFill,
                     TEdgeFrame frame);
