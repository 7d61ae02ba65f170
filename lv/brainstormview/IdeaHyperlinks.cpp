// Hyperlinks of ideas: the idea keeps the link record; its node shows the display text and
// address as its hyperlink and, while hyperlink markers are on, the hyperlink marker.

#include <memory>

#include "core/document/Hyperlink.h"
#include "core/document/PropertyMap.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/startpage/HyperlinkDialog.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

namespace {

// Accepts null, and gives null for a node that is no shape or carries no idea, so the handlers can
// pass the selected node in unchecked.
CIdea* IdeaOfNode(TFlowNode* node) {
  auto* shape = dynamic_cast<TFlowShape*>(node);
  return shape ? static_cast<CIdea*>(shape->Data) : nullptr;
}

}  // namespace

void TBrainstormView::OnInsertHyperlinkClick() {
  if (fcFlow->Selection().GetCount() != 1) return;
  auto* node = dynamic_cast<TFlowShape*>(fcFlow->GetSelectedNode());
  CIdea* idea = IdeaOfNode(node);
  if (!idea || !idea->GetHyperlink()) return;
  // The dialog gets the idea's own link record and not a copy, so the snapshot has to be taken
  // before it opens.
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  CHyperlink& link = *idea->GetHyperlink();
  std::unique_ptr<THyperlinkDialog> dialog(vcl::New<THyperlinkDialog>(this));
  dialog->SetHyperlink(&link, EHyperlinkEdit::kEditable, EHyperlinkFocus::kDisplay);
  if (dialog->ShowModal() == vcl::mrOk) {
    RefreshIdeaMarkers(node, idea, EMarkerState::kLeave);
    // The record already holds the new values at this point; these two lines bring the node's
    // hyperlink into line with it.
    node->Hyperlink().SetLabel(link.GetDisplay());
    node->Hyperlink().SetHRef(link.GetLink());
  }
  // The dialog is gone before the pan window is refreshed.
  dialog.reset();
  RefreshPanWindow();
}

void TBrainstormView::OnOpenHyperlinkClick() {
  CIdea* idea = IdeaOfNode(fcFlow->GetSelectedNode());
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  // Without an idea, a link record or an available view service the command does nothing.
  if (idea && idea->GetHyperlink() && views && views->IsAvailable()) views->FollowHyperlink(*idea->GetHyperlink());
}

void TBrainstormView::OnRemoveHyperlinkClick() {
  auto* node = dynamic_cast<TFlowShape*>(fcFlow->GetSelectedNode());
  CIdea* idea = IdeaOfNode(node);
  if (!idea || !idea->GetHyperlink()) return;
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  // The record is emptied and stays with the idea. The marker refresh reads the record, so it has
  // to come after this.
  ClearIdeaLink(*idea->GetHyperlink());
  RefreshIdeaMarkers(node, idea, EMarkerState::kLeave);
  node->Hyperlink().SetLabel(u"");
  node->Hyperlink().SetHRef(u"");
  UpdateNodeFromIdea(node, idea);
  RefreshPanWindow();
}

void TBrainstormView::OnViewIconsHyperlinkClick() {
  m_options.hyperlinkMarkers = !m_options.hyperlinkMarkers;
  // The switch works without a document too; with one, it is also stored there as "1" or "0".
  if (m_doc) m_doc->GetPropertyMap()->SetValue(u"\\View\\HyperlinkIcons", m_options.hyperlinkMarkers ? u"1" : u"0");
  RefreshAllIdeaMarkers();
}
