#pragma once
// The tool links of a diagram's shapes kept valid while the project changes. The watch
// observes the open project's documents and the custom data categories of its data
// document, and any further catalog items its host hands it. A renamed tool or category
// renames the links to it; a removed one clears them and hides the shapes' copies. The
// links live in the shapes' core objects, which only the host knows how to reach.
// Destroying the watch detaches it from everything it observes. User-interface thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/catalog/CustomCatalogItem.h"
#include "core/document/Document.h"

class CCatalogItem;
class CCustomDefChange;
class CHyperlink;
class TFlowChart;
class TFlowItem;
template <class Subject, class Owner>
class CObserverHelper;

struct TToolLinkHost {
  // The item's tool link (an internal link of its core object), or null.
  std::function<CHyperlink*(TFlowItem*)> linkOf;
  // Links were renamed or cleared: the host refreshes what shows them (its pan window).
  std::function<void()> changed;
  // Every change an observed catalog item reports, after the watch's own upkeep; may be
  // empty.
  std::function<void(CCatalogItem& item, int hint, const CCustomDefChange& change)> catalogChanged;
};

class CToolLinkWatch {
 public:
  CToolLinkWatch(TFlowChart& chart, TToolLinkHost host);
  ~CToolLinkWatch();
  CToolLinkWatch(const CToolLinkWatch&) = delete;
  CToolLinkWatch& operator=(const CToolLinkWatch&) = delete;

  // Starts observing the project service's open project; nothing without one.
  void AttachToProject();
  // Observes one more catalog item (a document's own); null is ignored.
  void Watch(CCatalogItem* item);

  // The observers' calls.
  void OnSubjectNotify(CDocuments* documents, int hint, std::intptr_t data);
  void OnSubjectNotify(CDocument* document, int hint, std::intptr_t data);
  void OnSubjectNotify(CCustomCatalogItems* categories, int hint, std::intptr_t data);
  void OnSubjectNotify(CCatalogItem* item, int hint, std::intptr_t data);

 private:
  // Calls `visit` with every shape's tool link; true from it means the link changed.
  void ForEachLink(const std::function<bool(CHyperlink& link, TFlowItem& item)>& visit);
  void ClearLinks(const std::function<bool(const CHyperlink& link)>& gone);

  TFlowChart& m_chart;
  TToolLinkHost m_host;
  std::unique_ptr<CObserverHelper<CDocuments, CToolLinkWatch>> m_documentsObserver;
  std::unique_ptr<CObserverHelper<CDocument, CToolLinkWatch>> m_documentObserver;
  std::unique_ptr<CObserverHelper<CCustomCatalogItems, CToolLinkWatch>> m_categoriesObserver;
  std::unique_ptr<CObserverHelper<CCatalogItem, CToolLinkWatch>> m_catalogItemObserver;
};
