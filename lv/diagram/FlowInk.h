#pragma once
// The ink stroke: a free-hand polyline through the recorded mouse positions, drawn with one
// pen, moved and stretched through the eight handles around its bounds. Coordinates are
// twips.

#include "lv/diagram/FlowItem.h"
#include "lv/diagram/FlowPaint.h"

class TFlowInk : public TFlowItem {
 public:
  // An empty stroke with a black, solid pen one twip wide; the rectangle is not used.
  explicit TFlowInk(TFlowChart* chart, const TRect& rect = {});
  ~TFlowInk() override;
  TFlowInk(const TFlowInk&) = delete;
  TFlowInk& operator=(const TFlowInk&) = delete;

  // TFlowItem
  TPoint GetDefaultSize() const override { return {1440, 1440}; }
  // The extent of the points; a stroke without points reports (INT_MAX, INT_MAX, 0, 0).
  TRect GetBoundsRect() const override;
  TRect GetClientRect() const override { return {}; }
  TRect GetHandleRect(THandleFlag handle) const override;
  TFlowItem* Clone() override;
  int HitTest(TPoint point) override;
  THandleFlag HandleTest(TPoint point) override;
  TPoint GetNearestSite(TPoint) override { return {}; }
  bool CanLink() override { return false; }
  bool CanTrack(THandleFlag handle) override;
  // hfMiddle moves the stroke, a corner or edge handle stretches it about the opposite
  // side, hfEnd appends the point (how the chart records a new stroke).
  void Track(THandleFlag handle, TPoint point, TTrackMode mode, bool flag) override;
  void Draw(vcl::TCanvas* canvas, TDrawMode mode) override;
  // Moves every point; nothing clamps or snaps.
  void Offset(int dx, int dy, bool flag) override;
  void SaveToXml(TDiagramElement& element) override;
  void LoadFromXml(const TDiagramElement& element) override;

  TFlowPoints& Points() { return m_points; }
  const TFlowPoints& Points() const { return m_points; }
  TNotifyPen& Pen() { return m_pen; }
  const TNotifyPen& Pen() const { return m_pen; }
  void SetPen(const vcl::TPen& pen);

 private:
  // Stretches the points for a step of a corner or edge handle; false when the step would
  // turn the box inside out.
  bool Stretch(THandleFlag handle, TPoint point, TPoint delta);

  TFlowPoints m_points;
  TNotifyPen m_pen;
};
