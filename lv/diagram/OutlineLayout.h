#pragma once
// The outline layout: the tree below a root as indented rows, one node a row in
// pre-order, each level one indent further in.

#include "lv/diagram/FlowLayout.h"

class TOutlineLayout : public TFlowLayout {
 public:
  explicit TOutlineLayout(vcl::TComponent* owner);

  // Places the node's subtree with the node's top-left corner at (left, top); the top of
  // the next free row.
  int PlaceNode(TFlowNode* node, int left, int top);
  // Every connector of the chart is drawn as no line at all.
  void ResetLinkAttrib(TFlowChart* chart);

  int VertSpacing = 360;
  int HorzIndent = 360;
  TFlowNode* RootNode = nullptr;

 protected:
  void LayoutImp(TFlowChart* chart) override;
};
