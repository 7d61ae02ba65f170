// Idea markers: the priority, comment and hyperlink markers of idea nodes, their view
// switches, the hints over them, and the comment and priority edits of the properties pane.

#include <string>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/document/Hyperlink.h"
#include "core/document/PropertyMap.h"
#include "lv/LvStrings.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"

namespace {

// The marker slots and their images.
enum EIdeaMarker : int { imPriority = 0, imComments = 1, imHyperlink = 2 };
constexpr int kCommentsImage = 0, kHyperlinkImage = 1, kFirstPriorityImage = 4;
constexpr int kLowestPriority = 5;

const char16_t* Switch(bool on) { return on ? u"1" : u"0"; }

}  // namespace

std::u16string PriorityName(int priority) {
  if (priority < 0 || priority > kLowestPriority) return {};
  return LoadLvString(IDS_BS_PRIORITY_NONE + priority);
}

void TBrainstormView::RefreshIdeaMarkers(TFlowNode* node, const CIdea* idea, EMarkerState state) {
  if (!node || !idea) return;
  if (state == EMarkerState::kCollapse) node->Collapse();
  if (state == EMarkerState::kExpand) node->Expand();
  const int priority = idea->GetPriority();
  const bool ranked = m_options.priorityMarkers && priority >= 1 && priority <= kLowestPriority;
  node->SetMarkerIndex(imPriority, ranked ? kFirstPriorityImage + priority - 1 : -1);
  const bool commented = m_options.commentMarkers && *idea->GetComments();
  node->SetMarkerIndex(imComments, commented ? kCommentsImage : -1);
  const CHyperlink* link = idea->GetHyperlink();
  const bool linked = m_options.hyperlinkMarkers && link && link->GetLink() && *link->GetLink();
  node->SetMarkerIndex(imHyperlink, linked ? kHyperlinkImage : -1);
}

void TBrainstormView::RefreshAllIdeaMarkers() {
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i)
    if (auto* node = dynamic_cast<TFlowShape*>(items.GetItem(i)); node && node->Data)
      RefreshIdeaMarkers(node, static_cast<CIdea*>(node->Data), EMarkerState::kLeave);
  RefreshPanWindow();
}

void TBrainstormView::OnViewIconsPriorityClick() {
  m_options.priorityMarkers = !m_options.priorityMarkers;
  if (m_doc) m_doc->GetPropertyMap()->SetValue(u"\\View\\Priorities", Switch(m_options.priorityMarkers));
  RefreshAllIdeaMarkers();
}

void TBrainstormView::OnViewIconsCommentsClick() {
  m_options.commentMarkers = !m_options.commentMarkers;
  if (m_doc) m_doc->GetPropertyMap()->SetValue(u"\\View\\CommentIcons", Switch(m_options.commentMarkers));
  RefreshAllIdeaMarkers();
}

void TBrainstormView::OnDisplayHint(int x, int y, TFlowItem* item, std::u16string& hint) {
  auto* node = dynamic_cast<TFlowShape*>(item);
  const CIdea* idea = node ? static_cast<const CIdea*>(node->Data) : nullptr;
  if (!idea) return;
  switch (node->GetMarkerIndexAtPoint(vcl::TPoint(x, y))) {
    case imPriority:
      if (const std::u16string name = PriorityName(idea->GetPriority()); !name.empty())
        hint = u"Priority: " + name.substr(4);
      break;
    case imComments: hint = idea->GetComments(); break;
    case imHyperlink:
      if (const CHyperlink* link = idea->GetHyperlink(); link && link->GetDisplay()) hint = link->GetDisplay();
      break;
    default: break;
  }
}

void TBrainstormView::SetIdeaComments(CIdea* idea, const std::u16string& text) {
  TFlowShape* node = FindIdeaNode(idea);
  if (!node) return;
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  idea->SetComments(text.c_str());
  UpdateNodeFromIdea(node, idea);
  RefreshPanWindow();
}

void TBrainstormView::SetIdeaPriority(CIdea* idea, int priority) {
  TFlowShape* node = FindIdeaNode(idea);
  if (!node) return;
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  idea->SetPriority(static_cast<CIdea::EIdeaPriorities>(priority));
  UpdateNodeFromIdea(node, idea);
  RefreshPanWindow();
}
