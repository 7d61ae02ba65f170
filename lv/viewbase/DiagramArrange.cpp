/*
 * Runs batch text commands over a chart's selection. Both walk a copy of the selection taken up
 * front, so a selection change made along the way does not upset the loop.
 */
#include "lv/viewbase/DiagramArrange.h"

#include <algorithm>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"

namespace {

std::vector<TFlowItem*> SelectedItems(TFlowChart& chart) {
  std::vector<TFlowItem*> items;
  for (int i = 0; i < chart.Selection().GetCount(); ++i) items.push_back(chart.Selection().GetItem(i));
  return items;
}

}  // namespace

void RotateSelectedTexts(TFlowChart& chart, CUndoRedoManager<CSimpleUndoRedo>& undo) {
  const TUndoSuspension quiet(undo);
  const std::vector<TFlowItem*> items = SelectedItems(chart);
  for (TFlowItem* item : items) {
    auto* node = dynamic_cast<TFlowNode*>(item);
    // A connector is handled through its text node; an item that yields no node is skipped.
    if (auto* link = dynamic_cast<TFlowLink*>(item); !node && link) node = link->GetTextNode();
    if (!node) continue;
    node->RotateText();
    node->EditText();
    // The edit's end records nothing while the whole command is suspended.
    if (chart.IsEditing()) chart.EndEdit();
  }
  chart.Selection().Clear();
  for (TFlowItem* item : items) chart.Selection().Add(item);
}

void FitSelectedToText(TFlowChart& chart, int tag) {
  int width = 0, height = 0;
  std::vector<TFlowNode*> nodes;
  for (TFlowItem* item : SelectedItems(chart))
    if (auto* node = dynamic_cast<TFlowNode*>(item)) {
      // A tag other than kFitHeight, known or not, fits both ways.
      node->FitToText(tag == kFitHeight ? TFitExtent::kHeightOnly : TFitExtent::kWidthAndHeight);
      width = std::max(width, node->GetWidth());
      height = std::max(height, node->GetHeight());
      nodes.push_back(node);
    }
  // The largest width and height are found separately: nodes fitted to 100 by 40 and 60 by 80 both
  // become 100 by 80.
  if (tag != kFitSameSize) return;
  for (TFlowNode* node : nodes) {
    node->SetHeight(height);
    node->SetWidth(width);
  }
}
