#include "lv/brainstormview/BrainstormExportPictures.h"

#include <algorithm>
#include <cmath>

#include "core/document/PropertyMap.h"
#include "groundwork/NumberUtil.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "platform/gfx/Image.h"
#include "platform/vcl/Graphics.h"

using namespace vcl;

namespace {

// The connectors that leave the node towards another node, in its connector order.
std::vector<TFlowLink*> LeavingLinks(TFlowNode* node) {
  std::vector<TFlowLink*> links;
  TFlowItems& all = node->Links();
  for (int i = 0; i < all.GetCount(); ++i) {
    auto* link = static_cast<TFlowLink*>(all.GetItem(i));
    if (link->GetBeginNode() == node && link->GetEndNode()) links.push_back(link);
  }
  return links;
}

// What a picture changed on one item, to be put back afterwards: an expanded node is
// expanded again, a collapsed one collapsed again, a selected one selected again, and a
// connector gets its minus marker back. An item noted twice keeps its first entry.
struct TTemporaryChange {
  TFlowItem* item;
  bool expandAgain = false;
  bool collapseAgain = false;
  bool selectAgain = false;
  bool markerHidden = false;
};

class TTemporaryChanges {
 public:
  explicit TTemporaryChanges(TBrainstormView& view) : m_view(view) {}
  void Note(const TTemporaryChange& change) {
    const auto noted = std::find_if(m_changes.begin(), m_changes.end(),
                                    [&](const TTemporaryChange& c) { return c.item == change.item; });
    if (noted == m_changes.end()) m_changes.push_back(change);
  }
  // In the order noted; then the record is empty.
  void Restore() {
    for (const TTemporaryChange& change : m_changes) {
      auto* shape = dynamic_cast<TFlowShape*>(change.item);
      if (change.markerHidden) static_cast<TFlowLink*>(change.item)->BeginArrow().SetType(atMinusCircle);
      if (change.expandAgain) m_view.ExpandNode(shape, ENestedCollapses::kKeep);
      if (change.collapseAgain) m_view.CollapseNode(shape);
      if (change.selectAgain) m_view.Flow()->Selection().Add(change.item);
    }
    m_changes.clear();
  }

 private:
  TBrainstormView& m_view;
  std::vector<TTemporaryChange> m_changes;
};

TFlowShape* CentralQuestionNode(const TBrainstormView& view) {
  const CBrainstormDocument* doc = view.BrainstormDocument();
  return doc && doc->GetCQ() ? view.FindIdeaNode(doc->GetCQ()) : nullptr;
}

// Expands a collapsed central question for a picture; whether it did, and whether the
// node was selected then.
struct TOpenedQuestion {
  TFlowShape* node = nullptr;
  bool expanded = false;
  bool wasSelected = false;
};
TOpenedQuestion OpenCentralQuestion(TBrainstormView& view) {
  TOpenedQuestion question{CentralQuestionNode(view)};
  if (question.node && !question.node->IsExpanded()) {
    question.wasSelected = question.node->GetSelected();
    question.expanded = true;
    view.ExpandNode(question.node, ENestedCollapses::kKeep);
  }
  return question;
}

void CloseCentralQuestion(TTemporaryChanges& changes, const TOpenedQuestion& question) {
  if (question.expanded) changes.Note({question.node, false, true, question.wasSelected});
}

// The node, its visible descendants with ideas and the connectors to them.
void SelectVisibleSubtree(TFlowItems& selection, TFlowNode* node) {
  selection.Add(node);
  for (TFlowLink* link : LeavingLinks(node)) {
    TFlowNode* child = link->GetEndNode();
    if (!child->Data || !child->GetVisible()) continue;
    selection.Add(link);
    SelectVisibleSubtree(selection, child);
  }
}

// Below the node: minus markers are hidden (and noted), connectors with a plus marker
// join the selection, so the picture shows where a branch is collapsed.
void HideMinusMarkers(TFlowItems& selection, TTemporaryChanges& changes, TFlowNode* node) {
  for (TFlowLink* link : LeavingLinks(node)) {
    TArrowSettings& marker = link->BeginArrow();
    if (marker.Type() == atMinusCircle) {
      marker.SetType(atNone);
      changes.Note({link, false, false, false, true});
    } else if (marker.Type() == atPlusCircle) {
      selection.Add(link);
    }
    HideMinusMarkers(selection, changes, link->GetEndNode());
  }
}

void RememberPreorder(std::vector<TFlowItem*>& items, TFlowNode* node) {
  if (node->GetSelected()) items.push_back(node);
  for (TFlowLink* link : LeavingLinks(node))
    if (link->GetEndNode()->Data) RememberPreorder(items, link->GetEndNode());
}

}  // namespace

TExportSelection::TExportSelection(TBrainstormView& view) : m_view(view) {
  if (TFlowShape* question = CentralQuestionNode(view)) RememberPreorder(m_items, question);
  if (TFlowShape* title = view.TitleNode(); title && title->GetSelected()) m_items.push_back(title);
}

void TExportSelection::Restore() {
  TFlowChart& chart = *m_view.Flow();
  chart.SetSelected(nullptr);
  for (TFlowItem* item : m_items) chart.Selection().Add(item);
}

void TBrainstormView::RenderOverviewPicture(TMetafile* metafile) {
  TTemporaryChanges changes(*this);
  const TOpenedQuestion question = OpenCentralQuestion(*this);
  if (question.node) {
    fcFlow->Selection().Add(question.node);
    for (TFlowLink* link : LeavingLinks(question.node)) {
      auto* child = dynamic_cast<TFlowShape*>(link->GetEndNode());
      if (!child) continue;
      changes.Note({child, child->IsExpanded(), false, child->GetSelected()});
      fcFlow->Selection().Add(link);
      fcFlow->Selection().Add(child);
      CollapseNode(child);
    }
  }
  fcFlow->CopyToMetafile(metafile, TFlowChart::TCopyScope::kSelection);
  if (question.expanded) {
    changes.Restore();
    CloseCentralQuestion(changes, question);
  }
  changes.Restore();
}

void TBrainstormView::RenderShownPicture(TMetafile* metafile, CIdea* root) {
  TTemporaryChanges changes(*this);
  const TOpenedQuestion question = OpenCentralQuestion(*this);
  if (TFlowShape* node = FindIdeaNode(root)) {
    SelectVisibleSubtree(fcFlow->Selection(), node);
    HideMinusMarkers(fcFlow->Selection(), changes, node);
  }
  fcFlow->CopyToMetafile(metafile, TFlowChart::TCopyScope::kSelection);
  CloseCentralQuestion(changes, question);
  changes.Restore();
}

void TBrainstormView::ApplyFishboneLayout(TObject*) { SwitchExportLayout(blFishbone); }

void TBrainstormView::ApplyTreeLayout(TObject*) { SwitchExportLayout(blTree); }

void TBrainstormView::SwitchExportLayout(int layoutType) {
  m_options.layoutType = layoutType;
  if (m_doc && m_doc->GetPropertyMap())
    m_doc->GetPropertyMap()->SetValue(u"\\Layout\\Type", groundwork::BaseIntToStr(layoutType, 10).c_str());
  LayoutDiagram();
}

void TBrainstormView::RestoreExportLayout(int layoutType, int layoutDirection) {
  m_options.layoutDirection = layoutDirection;
  if (layoutType == blFishbone) ApplyFishboneLayout(nullptr);
  if (layoutType == blTree) ApplyTreeLayout(nullptr);
}

void RenderExportPicture(TBrainstormView& view, TMetafile& metafile, EExportPictureMode mode, CIdea* root,
                         bool fromSelection) {
  switch (mode) {
    case epmOverview: view.RenderOverviewPicture(&metafile); break;
    case epmAsShown: view.RenderShownPicture(&metafile, root); break;
    case epmExpanded:
      view.RenderExpandedMetafile(&metafile, /*onlyVisibleBranches=*/false, fromSelection, /*withTitle=*/false);
      break;
  }
}

office::Picture ExportPicture(const TMetafile& metafile, int pixelsPerInch) {
  const std::vector<std::uint8_t> png = metafile.Image().Encode(gfx::ImageFormat::Png);
  const double dpi = pixelsPerInch > 0 ? pixelsPerInch : 96;
  return {std::string(png.begin(), png.end()), office::PictureFormat::kPng, metafile.Width() / dpi * 72,
          metafile.Height() / dpi * 72};
}
