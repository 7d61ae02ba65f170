#pragma once
// The least concrete diagram item, for tests, benchmarks and fuzz targets until the real
// kinds exist: a rectangle that hits inside its box, offers its centre as the site and
// moves with Offset.

#include "lv/diagram/FlowItem.h"

namespace lvdiagram_test {

class TBoxItem : public TFlowItem {
 public:
  explicit TBoxItem(TFlowChart* chart, TRect box = {}, TItemClass kind = TItemClass::Node)
      : TFlowItem(chart), box(box), kind(kind) {}
  TItemClass ItemClass() const override { return kind; }
  TRect GetBoundsRect() const override { return box; }
  int HitTest(TPoint p) override { return box.Contains(p) ? 1 : 0; }
  THandleFlag HandleTest(TPoint p) override { return box.Contains(p) ? hfDeadCenter : hfNone; }
  TPoint GetNearestSite(TPoint) override { return {(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2}; }
  bool CanLink() override { return true; }
  bool CanTrack(THandleFlag) override { return true; }
  void Track(THandleFlag, TPoint, TTrackMode, bool) override {}
  void Draw(vcl::TCanvas*, TDrawMode) override {}
  void Offset(int dx, int dy, bool) override { box = {box.Left + dx, box.Top + dy, box.Right + dx, box.Bottom + dy}; }
  TRect box;
  TItemClass kind;
};

}  // namespace lvdiagram_test
