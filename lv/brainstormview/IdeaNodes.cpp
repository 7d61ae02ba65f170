// Idea nodes: building, removing and moving the nodes of ideas, the type rule with its
// default captions, the item events of the diagram and the diagram's storage.

#include <optional>

#include "core/document/DataStorage.h"
#include "core/document/Hyperlink.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "platform/base/AutoReset.h"
#include "platform/base/Utf.h"

using namespace vcl;

namespace {

// The type an idea takes when it is placed under a parent of the parent type.
CIdea::EIdeaTypes TypeUnder(CIdea::EIdeaTypes parent, CIdea::EIdeaTypes own) {
  // A central question can't stay one below another node: directly under a central question it
  // becomes an affinity, under any other type a plain idea.
  if (own == CIdea::itCentralQuestion) return parent == CIdea::itCentralQuestion ? CIdea::itAffinity : CIdea::itIdea;
  // An affinity keeps its type only directly under a central question, so one dropped on an
  // affinity or an idea comes out as an idea.
  if (own == CIdea::itAffinity && parent != CIdea::itCentralQuestion) return CIdea::itIdea;
  // The opposite move promotes: an idea put straight under a central question becomes an affinity,
  // while an idea under an affinity reaches the last line and stays an idea.
  if (own == CIdea::itIdea && parent == CIdea::itCentralQuestion) return CIdea::itAffinity;
  return own;
}

// Data is an untyped pointer and the cast is unchecked, so this suits only items whose Data is
// null or an idea.
CIdea* IdeaOf(const TFlowItem* item) { return item ? static_cast<CIdea*>(item->Data) : nullptr; }

// A node's links hold the connector from its parent as well as those to its sub-ideas; testing the
// begin node picks out the latter. The first such link decides the answer, so null comes back when
// it ends in something other than a shape.
TFlowShape* FirstChildNode(TFlowShape* node) {
  TNodeLinks& links = node->Links();
  for (int i = 0; i < links.GetCount(); ++i) {
    auto* link = static_cast<TFlowLink*>(links.GetItem(i));
    if (link->GetBeginNode() == node) return dynamic_cast<TFlowShape*>(link->GetEndNode());
  }
  return nullptr;
}

// Direction counts: a connector running from "to" back to "from" is not a match.
TFlowLink* LinkBetween(TFlowNode* from, TFlowNode* to) {
  TNodeLinks& links = from->Links();
  for (int i = 0; i < links.GetCount(); ++i) {
    auto* link = static_cast<TFlowLink*>(links.GetItem(i));
    if (link->GetBeginNode() == from && link->GetEndNode() == to) return link;
  }
  return nullptr;
}

}  // namespace

// This flips the present state and keeps no count: a call made while the handler is set clears it,
// and the next call sets it again. Callers therefore have to pair their calls and leave on no path
// between the two.
void TBrainstormView::ToggleItemChangedEvents() {
  if (fcFlow->OnItemChanged)
    fcFlow->OnItemChanged = nullptr;
  else
    fcFlow->OnItemChanged = [this](TFlowChart* sender, TFlowItem* item, TChangeType kind) {
      OnItemChanged(sender, item, kind);
    };
}

bool TBrainstormView::ItemChangedEventsOn() const { return static_cast<bool>(fcFlow->OnItemChanged); }

// A linear search comparing idea pointers, not captions or tags. The null test has to come first,
// since a node without an idea also has a null Data and would be taken for a match.
TFlowShape* TBrainstormView::FindIdeaNode(const CIdea* idea) const {
  if (!idea) return nullptr;
  TFlowItems& nodes = fcFlow->Nodes();
  for (int i = 0; i < nodes.GetCount(); ++i)
    if (nodes.GetItem(i)->Data == idea) return dynamic_cast<TFlowShape*>(nodes.GetItem(i));
  return nullptr;
}

// The shape is built but not yet in the chart; AddIdeaNode adds it. Data is set here because
// FindIdeaNode and the event handlers find their way between node and idea through it.
TFlowShape* TBrainstormView::MakeIdeaShape(CIdea* idea) {
  auto* node = new TFlowShape(fcFlow, ntRectangle, TRect{0, 0, kDefaultIdeaWidth, kIdeaNodeHeight});
  node->Data = idea;
  node->Tag = idea->GetTag();
  node->SetAutoFitText(true);
  node->SetAutoFitOverrideDefaults(true);
  // SizeableY also serves as a mark: inserting a picture sets it to true, and RestoreAutomaticSize
  // passes over nodes where it is false.
  node->SizeableX = true, node->SizeableY = false, node->Moveable = false;
  node->SetTextPaddingX(72);
  node->SetTextPaddingY(0);
  node->SetHeight(kIdeaNodeHeight);
  SetNewNodeWidth(node);
  node->SetText(platform::ToUtf8(idea->GetCaption()));
  return node;
}

// The connector comes back with neither end attached and outside the chart: the caller attaches
// the begin node, then the end node, and adds it last.
TFlowLink* TBrainstormView::MakeTreeConnector() {
  auto* link = new TFlowLink(fcFlow, ltOrthogonal, TRect{0, 0, 2880, 144}, false);
  link->Selectable = false;
  link->SetTrackVisible(true);
  return link;
}

// The old type is read before SetType overwrites it, because restyling needs the default styles of
// both types. Without a document the type still changes, but caption and style stay.
void TBrainstormView::ChangeType(CIdea* idea, TFlowShape* node, CIdea::EIdeaTypes newType) {
  const CIdea::EIdeaTypes oldType = idea->GetType();
  if (newType == oldType) return;
  ReplaceDefaultCaption(idea, node, newType, oldType);
  idea->SetType(newType);
  if (m_doc) RestyleNode(node, m_doc->GetDefaultStyle(newType), m_doc->GetDefaultStyle(oldType));
}

// Adds the idea's node and then, by calling itself, the nodes of its whole branch in collection
// order. A null idea adds nothing; a null parent gives a node without a connector.
TFlowShape* TBrainstormView::AddIdeaNode(TFlowShape* parent, CIdea* idea, EPlace place, TFlowNode* reference) {
  if (!idea) return nullptr;
  EndAutoPan();
  // The idea's shape is put down at the page's corner, and its sub-ideas' after it: the
  // connectors it lands across are routed once, when the whole branch is in, while the
  // item events are still off.
  std::optional<TFlowChart::TRouteHold> routes(std::in_place, fcFlow);
  ToggleItemChangedEvents();
  TFlowShape* node = MakeIdeaShape(idea);
  fcFlow->Items().Add(node);
  node->BeginUpdate();
  node->BringToFront();
  if (CStyle* style = idea->GetStyle()) {
    style->SetMask(static_cast<uint32_t>(-1));
    ApplyStyle(style, node);
  }
  // The type has to be settled before the sub-ideas are added, since each of them takes its own
  // from its parent. A central question with affinities, placed under an affinity, becomes an
  // idea, and its affinities then become ideas too.
  if (CIdea* parentIdea = IdeaOf(parent)) ChangeType(idea, node, TypeUnder(parentIdea->GetType(), idea->GetType()));
  if (parent) {
    TFlowLink* link = MakeTreeConnector();
    link->AttachBeginNode(parent, hfDeadCenter, reference, place == EPlace::kBefore);
    link->AttachEndNode(node, hfDeadCenter, nullptr, false);
    fcFlow->Items().Add(link);
  }
  UpdateNodeFromIdea(node, idea);
  RecordUnassignedIdeas();
  if (parent && !parent->IsExpanded()) parent->Expand();
  CSharedIdeas* subIdeas = idea->GetSubIdeas();
  for (int i = 0; i < subIdeas->GetCount(); ++i) AddIdeaNode(node, subIdeas->GetAt(i), EPlace::kAfter, nullptr);
  fcFlow->SetSelected(node);
  node->EndUpdate();
  // Holding the routes in an optional lets the hold end here, ahead of the scrolling below, and
  // not at the end of the function.
  routes.reset();
  // Inside a caller's update block the scrolling is left out, and the caller may do it once its
  // own update has ended.
  if (fcFlow->UpdateCount() == 0) node->MakeVisible();
  ToggleItemChangedEvents();
  return node;
}

// Works from the bottom up: with kRemove the nodes of the sub-ideas go before the idea's own. The
// sub-idea collections are only read here, never changed. An idea without a node is passed over,
// though its sub-ideas are still visited.
void TBrainstormView::RemoveIdeaNodes(CIdea* idea, ESubIdeas subIdeas) {
  if (!idea) return;
  ToggleItemChangedEvents();
  if (subIdeas == ESubIdeas::kRemove) {
    CSharedIdeas* children = idea->GetSubIdeas();
    for (int i = 0; i < children->GetCount(); ++i) RemoveIdeaNodes(children->GetAt(i), subIdeas);
  }
  if (TFlowShape* node = FindIdeaNode(idea)) {
    // The loop relies on each removal shrinking this collection, so it reads the count afresh and
    // takes the last link until none is left. Connectors in both directions go before the node
    // they are attached to is freed.
    TNodeLinks& links = node->Links();
    while (links.GetCount() > 0) fcFlow->Items().Remove(links.GetItem(links.GetCount() - 1), /*free=*/true);
    fcFlow->Items().Remove(node, /*free=*/true);
    LayoutDiagram();
  }
  ToggleItemChangedEvents();
}

// Moves a branch by replacing just the connector above it; the node and everything below it stay
// in the chart. If a parent, the idea or its node is missing, it returns null before changing
// anything.
TFlowShape* TBrainstormView::ReattachIdeaNode(TFlowShape* oldParent, TFlowShape* newParent, EPlace place,
                                              TFlowNode* reference, CIdea* idea) {
  if (!oldParent || !newParent || !idea) return nullptr;
  TFlowShape* node = FindIdeaNode(idea);
  if (!node) return nullptr;
  fcFlow->SetSelected(node);
  TFlowShape* firstChild = FirstChildNode(node);
  if (TFlowLink* old = LinkBetween(oldParent, node)) fcFlow->Items().Remove(old, /*free=*/true);
  TFlowLink* link = MakeTreeConnector();
  link->AttachBeginNode(newParent, hfDeadCenter, reference, place == EPlace::kBefore);
  // The node's first child serves as the reference with "before" set, asking for a place ahead of
  // the connectors to its own sub-ideas.
  link->AttachEndNode(node, hfDeadCenter, firstChild, /*before=*/true);
  fcFlow->Items().Add(link);
  const CIdea* newIdea = IdeaOf(newParent);
  const CIdea* oldIdea = IdeaOf(oldParent);
  if (newIdea && oldIdea) {
    // Only a move that enters or leaves the level below the central question changes the type. An
    // idea taken from an affinity to the central question becomes an affinity; one moved between
    // two affinities stays as it is.
    const bool toRoot = newIdea->GetType() == CIdea::itCentralQuestion;
    const bool fromRoot = oldIdea->GetType() == CIdea::itCentralQuestion;
    if (toRoot && !fromRoot) ChangeType(idea, node, CIdea::itAffinity);
    if (!toRoot && fromRoot) ChangeType(idea, node, CIdea::itIdea);
  }
  UpdateNodeFromIdea(node, idea);
  if (!newParent->IsExpanded()) newParent->Expand();
  return node;
}

void TBrainstormView::ReplaceDefaultCaption(CIdea* idea, TFlowShape* node, CIdea::EIdeaTypes newType,
                                            CIdea::EIdeaTypes oldType) {
  if (!idea || !m_doc || *idea->GetCaption() == u'\0') return;
  // Changes into a central question are not in this list, so they leave the caption alone.
  const bool handled = (oldType == CIdea::itCentralQuestion && newType != CIdea::itCentralQuestion) ||
                       (oldType == CIdea::itIdea && newType == CIdea::itAffinity) ||
                       (oldType == CIdea::itAffinity && newType == CIdea::itIdea);
  if (!handled) return;
  // Compared with the letter case: a caption the user retyped is the user's.
  if (idea->GetCaption() != DefaultCaption(m_doc->GetType(), oldType)) return;
  const std::u16string caption = DefaultCaption(m_doc->GetType(), newType);
  idea->SetCaption(caption.c_str());
  if (node) node->SetText(platform::ToUtf8(caption));
}

// The result tells CommitNodeText whether a new layout is due. The title node is recognised by its
// tag before its Data is looked at, and its text goes to the document instead of an idea.
bool TBrainstormView::WriteNodeText(TFlowItem* item, const std::u16string& text) {
  auto* shape = dynamic_cast<TFlowShape*>(item);
  if (!shape) return false;
  if (shape->Tag == kTitleTag) {
    if (m_doc) m_doc->SetTitle(text.c_str());
    return true;
  }
  CIdea* idea = IdeaOf(shape);
  // Text equal to the caption is not written again, but empty text is let through even when the
  // caption is empty already: "Plan" over "Plan" gives false, "" over "" gives true.
  if (!idea || (!text.empty() && text == idea->GetCaption())) return false;
  idea->SetCaption(text.c_str());
  return true;
}

void TBrainstormView::CommitNodeText(TFlowItem* item, const std::u16string& text) {
  if (!dynamic_cast<TFlowShape*>(item)) return;
  if (WriteNodeText(item, text)) LayoutDiagram();
  RefreshPanWindow();
}

// The kind is a set of bits, so one event can pass through both the bounds part and the content
// part. The document is marked as changed for any kind.
void TBrainstormView::OnItemChanged(TFlowChart*, TFlowItem* item, TChangeType kind) {
  if (m_doc) m_doc->CPersist<CBrainstormDocument>::SetDirty(true);
  // A layout changes bounds itself; without the m_layoutRunning test those changes would start
  // another layout from within the running one.
  if ((kind & ctBounds) && !m_layoutRunning) {
    LayoutDiagram();
    RefreshPanWindow();
  }
  auto* shape = dynamic_cast<TFlowShape*>(item);
  if (!(kind & ctContent) || !shape) return;
  CommitNodeText(shape, shape->GetPlainText());
  if (!shape->AutoFitHeightOnly() && !shape->Modified) shape->SetWidth(shape->AutoFitMaxWidth());
}

// Every pointer the view keeps to the item is dropped first, for any kind of item; what follows
// applies to the title node alone.
void TBrainstormView::OnItemRemoved(TFlowChart*, TFlowItem* item) {
  m_nodeStates.Forget(item);
  if (item && item == m_dropHighlight) m_dropHighlight = nullptr;
  if (!item || item->Tag != kTitleTag || item != m_titleNode) return;
  // Cleared before LayoutDiagram runs, so that the layout doesn't meet a title node that is no
  // longer in the chart.
  m_titleNode = nullptr;
  if (m_doc) m_doc->SetTitle(u"");
  LayoutDiagram();
}

void TBrainstormView::StoreDiagram() { m_binding->Store(); }
