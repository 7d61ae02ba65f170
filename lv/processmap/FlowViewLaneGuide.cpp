// The insertion guide of a department or phase: while a lane waits for the mouse release,
// a red line shows where it will go, across the page for a department (on the nearer edge
// of the department under the cursor) and down the page for a phase.
#include <optional>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/processmap/FlowView.h"
#include "lv/viewbase/Datagraphicsutil.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Pen.h"
#include "platform/vcl/Controls.h"

using namespace vcl;

std::optional<TFlowView::TGuideLine> TFlowView::LaneGuideLine(TPoint client) const {
  if (fcFlow->Mode() != mmNone || (FLaneInsertMode != kLaneDepartment && FLaneInsertMode != kLanePhase))
    return std::nullopt;
  TPoint point = client;
  fcFlow->ClientToPage(point);
  fcFlow->PointToMinorGrid(point);
  const int width = fcFlow->ZoomedPageX(), height = fcFlow->ZoomedPageY();
  if (FLaneInsertMode == kLanePhase) return TGuideLine{{point.X, 0}, {point.X, height}};
  if (TFlowDepartment* lane = fcFlow->CrossFunction().DepartmentAtPoint(point)) {
    const int top = lane->GetTop(), laneHeight = lane->GetHeight();
    point.Y = point.Y >= top + laneHeight / 2 ? top + laneHeight : top;
  }
  return TGuideLine{{0, point.Y}, {width, point.Y}};
}

void TFlowView::OnFlowCustomDraw(TFlowChart* sender, TCustomDrawStage stage) {
  if (stage != cdPostPaint || !sender->GetCanvas() || !sender->GetCanvas()->Handle()) return;
  const std::optional<TGuideLine> line = LaneGuideLine(sender->ScreenToClient(input::LastMousePos()));
  if (!line) return;
  gfx::Graphics graphics(*sender->GetCanvas()->Handle());
  graphics.SetPageUnit(gfx::Unit::Pixel);
  if (sender->GetZoom() != 100) graphics.ScaleTransform(sender->GetZoom() * 0.01f, sender->GetZoom() * 0.01f);
  graphics.TranslateTransform(static_cast<float>(-sender->ScrollX()), static_cast<float>(-sender->ScrollY()));
  graphics.SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
  graphics.DrawLine(gfx::Pen(gfx::Color(255, 200, 0, 0), FeedbackPenWidth()), static_cast<float>(line->from.X),
                    static_cast<float>(line->from.Y), static_cast<float>(line->to.X), static_cast<float>(line->to.Y));
  RefreshPanWindow();
}
