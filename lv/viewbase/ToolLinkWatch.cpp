/*
 * Follows documents and catalog items through four observers and brings the internal links of a
 * chart's items up to date when one of them changes. AttachToProject hooks the observers to what
 * exists already, and the notices of added members hook in what comes later. Each OnSubjectNotify
 * overload decides which links are affected and passes a visitor to ForEachLink, directly or
 * through ClearLinks. The host supplies the access to the links and is told once after a pass that
 * changed something.
 */
#include "lv/viewbase/ToolLinkWatch.h"

#include <string>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CustomDefChange.h"
#include "core/document/Hyperlink.h"
#include "core/globaldata/DataDocument.h"
#include "core/model/Subject.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/EncodingUtil.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/viewbase/EventSinks.h"
#include "lv/viewbase/ShapeHyperlink.h"
#include "lv/viewbase/ViewServices.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace {

CProjectDocument* ServiceProject() { return OpenProjectDocument(); }

template <class Subject>
std::unique_ptr<CObserverHelper<Subject, CToolLinkWatch>> MakeObserver(CToolLinkWatch* owner) {
  // The observer keeps a plain pointer to the watch. That holds because the watch owns the
  // observer, which therefore cannot outlive it.
  auto observer = std::make_unique<CObserverHelper<Subject, CToolLinkWatch>>();
  observer->SetOwner(owner);
  return observer;
}

}  // namespace

CToolLinkWatch::CToolLinkWatch(TFlowChart& chart, TToolLinkHost host)
    : m_chart(chart),
      m_host(std::move(host)),
      m_documentsObserver(MakeObserver<CDocuments>(this)),
      m_documentObserver(MakeObserver<CDocument>(this)),
      m_categoriesObserver(MakeObserver<CCustomCatalogItems>(this)),
      m_catalogItemObserver(MakeObserver<CCatalogItem>(this)) {}

// Defaulted here and not in the header, where CObserverHelper is only declared: unique_ptr needs
// the complete type to delete it.
CToolLinkWatch::~CToolLinkWatch() = default;

void CToolLinkWatch::AttachToProject() {
  CProjectDocument* project = ServiceProject();
  if (!project) return;
  CDataDocument* data = project->GetDataDoc();
  if (CCustomCatalogItems* categories = data ? data->GetCustomCatalogItems() : nullptr) {
    // One observer object serves the collection and another serves all of its items. The items
    // present now are attached one by one, since the collection reports only those added from here
    // on.
    categories->Attach(m_categoriesObserver.get());
    for (int i = 0; i < categories->GetCount(); ++i) Watch(categories->GetAt(i));
  }
  if (CDocuments* documents = project->GetDocs()) {
    documents->Attach(m_documentsObserver.get());
    for (int i = 0; i < documents->GetCount(); ++i)
      if (CDocument* document = documents->GetAt(i)) document->CSubject<CDocument>::Attach(m_documentObserver.get());
  }
}

void CToolLinkWatch::Watch(CCatalogItem* item) {
  if (item) item->CSubject<CCatalogItem>::Attach(m_catalogItemObserver.get());
}

void CToolLinkWatch::ForEachLink(const std::function<bool(CHyperlink&, TFlowItem&)>& visit) {
  TFlowItems& items = m_chart.Items();
  // The host is told after the loop, so three renamed links cause one refresh and a pass without
  // changes causes none. A visitor must return true only when it altered the link.
  bool changed = false;
  for (int i = 0; i < items.GetCount(); ++i) {
    TFlowItem* item = items.GetItem(i);
    CHyperlink* link = m_host.linkOf ? m_host.linkOf(item) : nullptr;
    if (link && link->GetType() == CHyperlink::htInternal && visit(*link, *item)) changed = true;
  }
  if (changed && m_host.changed) m_host.changed();
}

void CToolLinkWatch::ClearLinks(const std::function<bool(const CHyperlink&)>& gone) {
  ForEachLink([&gone](CHyperlink& link, TFlowItem& item) {
    if (!gone(link)) return false;
    ClearHyperlink(link);
    // Only a TFlowShape has a shown copy of the link to hide; for other items clearing the link is
    // the whole job.
    if (auto* shape = dynamic_cast<TFlowShape*>(&item)) HideShapeHyperlink(*shape);
    return true;
  });
}

void CToolLinkWatch::OnSubjectNotify(CDocuments*, int hint, std::intptr_t data) {
  // Only additions matter here. A document that goes away reports it through its own observer,
  // attached at this point.
  if (auto* document = reinterpret_cast<CDocument*>(data); document && hint == kNotifyMemberAdded)
    document->CSubject<CDocument>::Attach(m_documentObserver.get());
}

// The going document is still in the project while it notifies: it counts as missing.
void CToolLinkWatch::OnSubjectNotify(CDocument* document, int hint, std::intptr_t) {
  if (!document) return;
  if (hint == kNotifyChanged) {
    const GUID id = document->GetPersistID();
    ForEachLink([&](CHyperlink& link, TFlowItem&) {
      // The link holds the document's id as text; it is converted so that GUIDs are compared and
      // not their spelling.
      if (groundwork::StringToGUID(link.GetLink()) != id) return false;
      link.SetToolName(document->GetName());
      return true;
    });
    return;
  }
  if (hint != kNotifyDestroying) return;
  // Detaching comes before the project test, so it happens even when no project is open any more.
  document->CSubject<CDocument>::Detach(m_documentObserver.get());
  CProjectDocument* project = ServiceProject();
  if (!project) return;
  ClearLinks([&](const CHyperlink& link) {
    CDocument* target = project->FindDocument(groundwork::StringToGUID(link.GetLink()));
    // Links whose target was already missing are cleared in the same pass, not just those to the
    // going document.
    return !target || target == document;
  });
}

void CToolLinkWatch::OnSubjectNotify(CCustomCatalogItems*, int hint, std::intptr_t data) {
  auto* category = reinterpret_cast<CCustomCatalogItem*>(data);
  if (!category) return;
  if (hint == kNotifyMemberAdded) return Watch(category);
  if (hint != kNotifyMemberRemoved) return;
  // The type name is copied first, while the category can still be read; links refer to a category
  // by this name and hold no pointer to it.
  const std::u16string type = category->GetItemFlag(IF_TYPE);
  ClearLinks([&type](const CHyperlink& link) { return link.GetToolViewHint() == type; });
  category->CSubject<CCatalogItem>::Detach(m_catalogItemObserver.get());
}

// A category's type name or display name changed: links naming the category by its type
// take its display name; links naming it by its former type take the new one.
void CToolLinkWatch::OnSubjectNotify(CCatalogItem* item, int hint, std::intptr_t data) {
  const auto* change = reinterpret_cast<const CCustomDefChange*>(data);
  if (!item || !change) return;
  const auto kind = change->GetChangeType();
  if (hint == kNotifyChanged &&
      (kind == CCustomDefChange::ctItemTypeChanged || kind == CCustomDefChange::ctItemUINameChanged)) {
    const std::u16string type = item->GetItemFlag(IF_TYPE);
    const std::u16string display = item->GetItemFlag(IF_UINAME);
    // The old value is a type name only for a type change; for a display name change oldType stays
    // empty.
    const std::u16string oldType = kind == CCustomDefChange::ctItemTypeChanged ? change->GetOldValue() : u"";
    ForEachLink([&](CHyperlink& link, TFlowItem&) {
      const std::u16string hintText = link.GetToolViewHint();
      // When "Cost" becomes "Price", a link with the hint "Cost" takes the second branch and gets
      // the hint "Price". The test for an empty old type keeps a display name change from matching
      // links that have no hint at all.
      if (hintText == type)
        link.SetToolName(display.c_str());
      else if (!oldType.empty() && hintText == oldType)
        link.SetToolViewHint(type.c_str());
      else
        return false;
      return true;
    });
  }
  // The host hears of every hint, not only the renames handled above, and by then the links carry
  // their new names.
  if (m_host.catalogChanged) m_host.catalogChanged(*item, hint, *change);
}
