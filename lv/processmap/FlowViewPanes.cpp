// The process map's messages to its task panes: the data item of the single selected
// shape for the data panes, and the arrangement the selection allows for the layout pane.
#include <algorithm>

#include "core/processmap/FlowActivity.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/processmap/FlowView.h"

void TFlowView::AddDataPane(IFlowDataPane* pane, EPaneKind kind) {
  if (pane) m_dataPanes.push_back({pane, kind});
}

void TFlowView::RemoveDataPane(IFlowDataPane* pane) {
  std::erase_if(m_dataPanes, [pane](const TDataPaneEntry& entry) { return entry.pane == pane; });
}

CFlowActivity* TFlowView::SingleActivity() {
  if (fcFlow->Selection().GetCount() != 1) return nullptr;
  auto* shape = dynamic_cast<TFlowShape*>(fcFlow->Selection().GetItem(0));
  return shape ? static_cast<CFlowActivity*>(shape->Data) : nullptr;
}

void TFlowView::TellDataPanes(CDataItem* item, bool refresh, EPaneKind kinds) {
  const std::u16string message = item ? std::u16string() : LoadLvString(IDS_FLOW_SELECT_SINGLE_SHAPE);
  for (const TDataPaneEntry& entry : std::vector<TDataPaneEntry>(m_dataPanes))
    if (entry.kind == EPaneKind::kDataPane || kinds == EPaneKind::kVariablePane)
      entry.pane->ShowDataItem(item, message, refresh);
}

void TFlowView::TellPanesOfSelection(int nodes, bool laneSelected) {
  TellDataPanes(SingleActivity(), /*refresh=*/false, EPaneKind::kDataPane);
  if (m_layoutPane) m_layoutPane->SetArrangeable(nodes >= 2 && !laneSelected, nodes >= 3 && !laneSelected);
}
