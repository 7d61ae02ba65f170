// Tool links of ideas kept valid while the project changes: the view watches the
// project's catalog items and documents; a renamed tool or category renames the links to
// it, a removed one clears them (with the hyperlink of the idea's node).

#include <string>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CustomDefChange.h"
#include "core/document/Hyperlink.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/EncodingUtil.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/viewbase/EventSinks.h"
#include "lv/viewbase/ViewServices.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace {

// The answers of ValidateHyperlinks that ask for a repair.
constexpr int kLinkTargetGone = 1, kLinkToolRenamed = 2, kLinkHintChanged = 3;

CProjectDocument* ServiceProject() { return OpenProjectDocument(); }

// The tool link of a node's idea; null for nodes without one.
CHyperlink* ToolLinkOf(TFlowItem* item) {
  // The chart's items mix nodes and connectors, and the cast turns the connectors into null. Links
  // of any type but htInternal count as none, so the clearing and renaming passes built on this
  // leave external links alone.
  auto* shape = dynamic_cast<TFlowShape*>(item);
  auto* idea = shape ? static_cast<CIdea*>(shape->Data) : nullptr;
  CHyperlink* link = idea ? idea->GetHyperlink() : nullptr;
  return link && link->GetType() == CHyperlink::htInternal ? link : nullptr;
}

}  // namespace

// Besides emptying the link, this makes it external, which takes it out of ToolLinkOf's reach:
// later passes over the tool links no longer see it.
void ClearIdeaLink(CHyperlink& link) {
  link.SetType(CHyperlink::htExternal);
  link.SetDisplay(u"");
  link.SetLink(u"");
  link.SetToolName(u"");
  link.SetToolViewGuid(GUID{});
  link.SetToolViewHint(u"");
}

// Watches on two levels: the collections, to hear of new members, and every member present now, to
// hear of its own changes. Members added later are attached by the collections' OnSubjectNotify.
// The helpers are created even without a project, so the pointers are set in either case.
void TBrainstormView::AttachToolObservers() {
  m_catalogItemsObserver = std::make_unique<CObserverHelper<TCatalogItems, TBrainstormView>>();
  m_catalogItemsObserver->SetOwner(this);
  m_catalogItemObserver = std::make_unique<CObserverHelper<CCatalogItem, TBrainstormView>>();
  m_catalogItemObserver->SetOwner(this);
  m_documentsObserver = std::make_unique<CObserverHelper<TDocuments, TBrainstormView>>();
  m_documentsObserver->SetOwner(this);
  m_documentObserver = std::make_unique<CObserverHelper<CDocument, TBrainstormView>>();
  m_documentObserver->SetOwner(this);
  CProjectDocument* project = ServiceProject();
  if (!project) return;
  if (CDocuments* documents = project->GetDocs()) {
    documents->Attach(m_documentsObserver.get());
    for (int i = 0; i < documents->GetCount(); ++i)
      if (CDocument* document = documents->GetAt(i)) document->CSubject<CDocument>::Attach(m_documentObserver.get());
  }
  // A project without a data store or catalog leaves only the documents watched; they were
  // attached above.
  CCatalogItems* items = project->GetDataStore() ? project->GetDataStore()->GetCatalogItems() : nullptr;
  if (!items) return;
  items->Attach(m_catalogItemsObserver.get());
  for (int i = 0; i < items->GetCount(); ++i)
    if (CCatalogItem* item = items->GetAt(i)) item->CSubject<CCatalogItem>::Attach(m_catalogItemObserver.get());
}

// The predicate sees internal links only, and sees them before they are emptied, so it can still
// compare target and hint.
void TBrainstormView::ClearToolLinks(const std::function<bool(const CHyperlink&)>& gone) {
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    CHyperlink* link = ToolLinkOf(items.GetItem(i));
    if (!link || !gone(*link)) continue;
    ClearIdeaLink(*link);
    // The unchecked cast holds because ToolLinkOf returned a link, which it does only for shapes
    // that carry an idea.
    auto* node = static_cast<TFlowShape*>(items.GetItem(i));
    node->Hyperlink().SetLabel(u"");
    node->Hyperlink().SetHRef(u"");
    RefreshIdeaMarkers(node, static_cast<CIdea*>(node->Data), EMarkerState::kLeave);
    RefreshPanWindow();
  }
}

// The callback is handed every tool link and decides for itself whether the link matches; it must
// leave the others untouched. The pan window is refreshed once at the end, even if nothing was
// renamed.
void TBrainstormView::RenameToolLinks(const std::function<void(CHyperlink&)>& rename) {
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    if (CHyperlink* link = ToolLinkOf(items.GetItem(i))) rename(*link);
  }
  RefreshPanWindow();
}

// The data of a collection's notification is the member itself. A new category is attached here;
// for a removed one the type is read from the item while it is still at hand, the links with that
// type as their hint are cleared, and the observer is detached.
void TBrainstormView::OnSubjectNotify(TCatalogItems*, int hint, std::intptr_t data) {
  auto* item = reinterpret_cast<CCatalogItem*>(data);
  if (!item) return;
  if (hint == kNotifyMemberAdded) item->CSubject<CCatalogItem>::Attach(m_catalogItemObserver.get());
  if (hint != kNotifyMemberRemoved) return;
  const std::u16string type = item->GetItemFlag(IF_TYPE);
  ClearToolLinks([&type](const CHyperlink& link) { return link.GetToolViewHint() == type; });
  item->CSubject<CCatalogItem>::Detach(m_catalogItemObserver.get());
}

// A category's type name or display name changed: links naming the category by its type
// take its display name; links naming it by its former type take the new one.
void TBrainstormView::OnSubjectNotify(CCatalogItem* item, int hint, std::intptr_t data) {
  const std::u16string type = item ? item->GetItemFlag(IF_TYPE) : std::u16string();
  // An empty type is turned away because it would equal the empty hint of any tool link that names
  // no category.
  if (hint != kNotifyChanged || !data || type.empty()) return;
  const auto* change = reinterpret_cast<const CCustomDefChange*>(data);
  const auto kind = change->GetChangeType();
  if (kind != CCustomDefChange::ctItemTypeChanged && kind != CCustomDefChange::ctItemUINameChanged) return;
  // The old value is taken only for a change of type. For a change of display name it stays empty,
  // and the test below then keeps the second branch from matching.
  const std::u16string oldType = kind == CCustomDefChange::ctItemTypeChanged ? change->GetOldValue() : u"";
  const std::u16string uiName = item->GetItemFlag(IF_UINAME);
  RenameToolLinks([&](CHyperlink& link) {
    // The item already carries its new values here. If type "a" became "b", a link with hint "a"
    // gets hint "b", while a link that already says "b" gets the display name.
    if (link.GetToolViewHint() == type)
      link.SetToolName(uiName.c_str());
    else if (!oldType.empty() && link.GetToolViewHint() == oldType)
      link.SetToolViewHint(type.c_str());
  });
}

// Only additions matter here: the end of a document reaches the view through that document's own
// kNotifyDestroying.
void TBrainstormView::OnSubjectNotify(TDocuments*, int hint, std::intptr_t data) {
  if (auto* document = reinterpret_cast<CDocument*>(data); document && hint == kNotifyMemberAdded)
    document->CSubject<CDocument>::Attach(m_documentObserver.get());
}

// The going document is still in the project while it notifies: it counts as missing.
void TBrainstormView::OnSubjectNotify(CDocument* document, int hint, std::intptr_t) {
  if (!document) return;
  // The link text of a tool link holds the document's id as a string, so it is turned back into a
  // GUID before comparing. Matching links take the document's present name, and the markers are
  // then refreshed for all ideas.
  if (hint == kNotifyChanged) {
    const GUID id = document->GetPersistID();
    RenameToolLinks([&](CHyperlink& link) {
      if (groundwork::StringToGUID(link.GetLink()) == id) link.SetToolName(document->GetName());
    });
    RefreshAllIdeaMarkers();
    return;
  }
  if (hint != kNotifyDestroying) return;
  document->CSubject<CDocument>::Detach(m_documentObserver.get());
  CProjectDocument* project = ServiceProject();
  if (!project) return;
  // A link whose document can't be found at all is cleared as well, so this pass also drops links
  // that pointed nowhere before.
  ClearToolLinks([&](const CHyperlink& link) {
    CDocument* target = project->FindDocument(groundwork::StringToGUID(link.GetLink()));
    return !target || target == document;
  });
}

// A link whose tool is gone keeps its tool name (only the target goes); the node's other
// markers stay as they are.
void TBrainstormView::RevalidateIdeaHyperlinks() {
  CProjectDocument* project = ServiceProject();
  if (!project) return;
  TFlowItems& items = fcFlow->Items();
  // The link's type is not tested here, unlike in ToolLinkOf: every hyperlink of an idea is put to
  // ValidateHyperlinks.
  for (int i = 0; i < items.GetCount(); ++i) {
    auto* shape = dynamic_cast<TFlowShape*>(items.GetItem(i));
    auto* idea = shape ? static_cast<CIdea*>(shape->Data) : nullptr;
    CHyperlink* link = idea ? idea->GetHyperlink() : nullptr;
    if (!link) continue;
    const std::u16string view = groundwork::GUIDToString(link->GetToolViewGuid(), /*withoutBraces=*/false);
    std::u16string result;
    switch (ValidateHyperlinks(link->GetLink(), link->GetToolName(), view.c_str(), link->GetToolViewHint(), project,
                               result)) {
      case kLinkTargetGone: {
        // The name is copied before ClearIdeaLink empties it, then put back. The null test is
        // needed because a string can't be built from a null pointer.
        const std::u16string toolName = link->GetToolName() ? link->GetToolName() : u"";
        ClearIdeaLink(*link);
        link->SetToolName(toolName.c_str());
        shape->SetMarkerIndex(imHyperlink, -1);
        shape->Hyperlink().SetLabel(u"");
        shape->Hyperlink().SetHRef(u"");
        break;
      }
      // In this case and the next, the result filled in by ValidateHyperlinks is the replacement:
      // a tool name here, a view hint there.
      case kLinkToolRenamed: link->SetToolName(result.c_str()); break;
      case kLinkHintChanged: link->SetToolViewHint(result.c_str()); break;
      // Inside the switch, continue goes on with the next item of the loop, so a link that needs
      // no repair skips the refresh below.
      default: continue;
    }
    RefreshPanWindow();
  }
}
