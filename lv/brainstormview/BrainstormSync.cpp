// The binding of ideas and nodes in both directions, and the full re-synchronisation of
// the idea tree with a reloaded diagram.

#include <unordered_map>
#include <unordered_set>

#include "core/document/Hyperlink.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "platform/base/Utf.h"

using namespace vcl;

namespace {

std::u16string GuidText(const CIdea* idea) { return groundwork::GUIDToString(idea->GetPersistID(), true); }

// The first idea of the document for each tag, as a lookup by tag finds it.
class CIdeasByTag {
 public:
  explicit CIdeasByTag(CIdeas& ideas) {
    for (int i = 0; i < ideas.GetCount(); ++i) m_ideas.try_emplace(ideas.GetAt(i)->GetTag(), ideas.GetAt(i));
  }
  CIdea* Find(int tag) const {
    const auto it = m_ideas.find(tag);
    return it == m_ideas.end() ? nullptr : it->second;
  }
  void Add(CIdea* idea) { m_ideas.try_emplace(idea->GetTag(), idea); }

 private:
  std::unordered_map<int, CIdea*> m_ideas;
};

// The idea named by the node's "Parent" property; null when it is no number or names none.
CIdea* StoredParent(const TFlowShape& node, const CIdeasByTag& ideas) {
  if (!node.HasProperty(kParentProperty)) return nullptr;
  int tag = 0;
  const std::u16string text = platform::FromUtf8(node.GetProperty(kParentProperty));
  return groundwork::BaseStrToInt(text.c_str(), &tag) ? ideas.Find(tag) : nullptr;
}

CIdea::EIdeaTypes ChildTypeOf(const CIdea& parent) {
  return parent.GetType() == CIdea::itCentralQuestion ? CIdea::itAffinity : CIdea::itIdea;
}

std::unordered_set<std::u16string> SplitCommaList(const std::string& text) {
  std::unordered_set<std::u16string> items;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find(',', start), text.size());
    if (end > start) items.insert(platform::FromUtf8(text.substr(start, end - start)));
    start = end + 1;
  }
  return items;
}

}  // namespace

void TBrainstormView::UpdateNodeFromIdea(TFlowShape* node, CIdea* idea) {
  if (!node || !idea) return;
  node->ID = GuidText(idea);
  if (CIdea* parent = idea->GetParent())
    node->SetProperty(kParentProperty, platform::ToUtf8(groundwork::BaseIntToStr(parent->GetTag(), 10)));
  node->SetProperty(kPriorityProperty, platform::ToUtf8(groundwork::BaseIntToStr(idea->GetPriority(), 10)));
  node->SetComments(idea->GetComments());
  node->Hyperlink().SetLabel(idea->GetHyperlink()->GetDisplay());
  node->Hyperlink().SetHRef(idea->GetHyperlink()->GetLink());
  RefreshIdeaMarkers(node, idea, EMarkerState::kLeave);
}

void TBrainstormView::UpdateIdeaFromNode(TFlowShape* node, CIdea* idea) {
  if (!node || !idea) return;
  idea->SetTag(node->Tag);
  const std::u16string priority = platform::FromUtf8(node->GetProperty(kPriorityProperty));
  idea->SetPriority(static_cast<CIdea::EIdeaPriorities>(groundwork::BaseStrToInt(priority.c_str(), 0)));
  idea->SetComments(node->Comments().c_str());
  idea->SetCaption(node->GetPlainText().c_str());
  idea->GetHyperlink()->SetupHyperlink(node->Hyperlink().Label().c_str(), node->Hyperlink().HRef().c_str(), m_doc);
  auto style = std::make_unique<CStyle>();
  ReadStyle(node, style.get());
  if (CStyle* equal = FindStyleByDescription(style.get())) {
    idea->SetStyle(equal);
    return;
  }
  CStyle* adopted = style.release();
  adopted->AssignName();
  idea->SetStyle(adopted);
  AdoptStyle(adopted);
}

void TBrainstormView::RecordUnassignedIdeas() {
  if (!m_doc) return;
  TFlowShape* cqNode = FindIdeaNode(m_doc->GetCQ());
  if (!cqNode) return;
  std::u16string list;
  CIdeas& ideas = *m_doc->GetIdeas();
  for (int i = 0; i < ideas.GetCount(); ++i) {
    const CIdea* idea = ideas.GetAt(i);
    if (idea->GetParent() || idea->GetType() == CIdea::itCentralQuestion) continue;
    if (!list.empty()) list += u',';
    list += GuidText(idea);
  }
  cqNode->SetProperty(kUnassignedListProperty, platform::ToUtf8(list));
}

void TBrainstormView::SyncIdeasWithDiagram(ESyncMode mode) {
  if (!m_doc) return;
  BindNodesToIdeas(mode);
  DropIdeasWithoutNodes();
  ReparentFromNodes();
}

// Every shape gets its idea: the title node is remembered, a node whose tag names no idea
// gets a new one under the idea its "Parent" names.
void TBrainstormView::BindNodesToIdeas(ESyncMode mode) {
  CIdeasByTag byTag(*m_doc->GetIdeas());
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    auto* node = dynamic_cast<TFlowShape*>(items.GetItem(i));
    if (!node) continue;
    if (node->Tag == kTitleTag) {
      m_titleNode = node;
      m_doc->SetTitle(node->GetPlainText().c_str());
      continue;
    }
    CIdea* idea = byTag.Find(node->Tag);
    if (!idea) {
      idea = new CIdea(m_doc);
      idea->SetTag(node->Tag);
      node->ID = GuidText(idea);
      if (CIdea* parent = StoredParent(*node, byTag)) {
        idea->SetType(ChildTypeOf(*parent));
        parent->GetSubIdeas()->Add(idea);
      }
      byTag.Add(idea);
    }
    node->Data = idea;
    if (mode == ESyncMode::kRestore) UpdateIdeaFromNode(node, idea);
  }
}

// Ideas whose node vanished leave their parent; they stay in the document only when the
// central question's node lists them as unassigned.
void TBrainstormView::DropIdeasWithoutNodes() {
  std::unordered_set<int> tags;
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i) tags.insert(items.GetItem(i)->Tag);
  std::unordered_set<std::u16string> unassigned;
  if (TFlowShape* cqNode = FindIdeaNode(m_doc->GetCQ()))
    unassigned = SplitCommaList(cqNode->GetProperty(kUnassignedListProperty));
  CIdeas& ideas = *m_doc->GetIdeas();
  for (int i = ideas.GetCount() - 1; i >= 0; --i) {
    CIdea* idea = ideas.GetAt(i);
    CIdea* parent = idea->GetParent();
    if (!parent || tags.contains(idea->GetTag())) continue;
    idea->UnassignSubIdeas(/*wholeSubtree=*/false);
    parent->GetSubIdeas()->Remove(idea);
    if (!unassigned.contains(GuidText(idea))) ideas.Remove(idea);
  }
}

// The tree takes the shape the nodes' "Parent" properties record.
void TBrainstormView::ReparentFromNodes() {
  CIdeasByTag byTag(*m_doc->GetIdeas());
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    auto* node = dynamic_cast<TFlowShape*>(items.GetItem(i));
    CIdea* idea = node && node->Tag != kTitleTag ? byTag.Find(node->Tag) : nullptr;
    if (!idea) continue;
    CIdea* parent = StoredParent(*node, byTag);
    if (!parent) continue;
    if (CIdea* current = idea->GetParent()) current->GetSubIdeas()->Remove(idea);
    idea->SetType(ChildTypeOf(*parent));
    parent->GetSubIdeas()->Add(idea);
  }
}
