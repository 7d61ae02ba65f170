/*
 * Flattens the tree below a node into a TLayoutTree and sets its nodes in index order, adding up
 * heights for the next top. LayoutImp does this from RootNode and then resets the connectors, all
 * within one item update.
 */
#include "lv/diagram/OutlineLayout.h"

#include <algorithm>
#include <climits>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/LayoutTree.h"
#include "platform/base/Saturate.h"

TOutlineLayout::TOutlineLayout(vcl::TComponent* owner) : TFlowLayout(owner) {}

void TOutlineLayout::LayoutImp(TFlowChart* chart) {
  if (!RootNode || !chart) return;
  const TItemsUpdate update(*chart);
  PlaceNode(RootNode, HorzMargin, VertMargin);
  ResetLinkAttrib(chart);
}

int TOutlineLayout::PlaceNode(TFlowNode* node, int left, int top) {
  if (!node) return top;
  // Pre-order rows: each node below the one before it, indented by its depth.
  const TLayoutTree tree(*this, node);
  // Summed in long long so that a long outline cannot overflow; only the written positions are
  // limited. With a spacing of 360, a row at 0 that is 500 high puts the next at 860.
  long long y = top;
  for (int i = 0; i < tree.Count(); ++i) {
    TFlowNode* row = tree.Node(i);
    row->SetLeft(LayoutPosition(left + static_cast<long long>(tree.Depth(i)) * HorzIndent));
    row->SetTop(LayoutPosition(y));
    y += static_cast<long long>(row->GetHeight()) + VertSpacing;
  }
  return platform::SaturatedInt(y);
}

void TOutlineLayout::ResetLinkAttrib(TFlowChart* chart) {
  if (!chart) return;
  TFlowItems& links = chart->Links();
  for (int i = 0; i < links.GetCount(); ++i)
    if (auto* link = dynamic_cast<TFlowLink*>(links.GetItem(i))) link->SetType(ltNone);
}
