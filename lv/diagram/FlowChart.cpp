#include "lv/diagram/FlowChart.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_set>
#include <utility>

#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowLayout.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/Flowhelpers.h"
#include "lv/diagram/PathOrthogonal.h"
#include "lv/diagram/RouteObstacles.h"
#include "platform/base/Saturate.h"
#include "platform/base/StringTable.h"
#include "platform/base/Utf.h"
#include "platform/gfx/QtSurface.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/DesktopFont.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/Timers.h"

namespace {

// The chart's units in an inch of the page: its control's 96-dpi units, less where the
// desktop's font grows the forms, so that the page keeps the screen's own inch.
int PageUnitsPerInch() { return vcl::Screen ? 96 * vcl::PagePixelsPerInch() / vcl::Screen->PixelsPerInch() : 96; }

// Keeps a typed collection in the stacking order of the all-items collection; one already
// in order is left as it is. The collection owns nothing and reports nothing: it is
// emptied from the front and filled again in order, each step in constant time, rather
// than moving items one by one through the list.
void SortLike(TFlowItems& typed) {
  std::vector<TFlowItem*> items;
  for (int i = 0; i < typed.GetCount(); ++i) items.push_back(typed.GetItem(i));
  const auto lower = [](const TFlowItem* a, const TFlowItem* b) { return a->ZOrder() < b->ZOrder(); };
  if (std::is_sorted(items.begin(), items.end(), lower)) return;
  std::stable_sort(items.begin(), items.end(), lower);
  while (typed.GetCount() > 0) typed.Remove(typed.GetItem(0), /*free=*/false);
  for (TFlowItem* item : items) typed.Add(item);
}

// The nearest multiple of the step, halves rounding up.
int Snapped(int value, int step) {
  if (step <= 0) return value;
  return static_cast<int>(std::floor(static_cast<double>(value) / step + 0.5) * step);
}

constexpr const char* kDefaultClipboardName = "Flowchart Format";

// The cursor resources by id, from crFlowCross on.
constexpr const char* kCursorNames[] = {
    "CURSOR_CROSS",        "CURSOR_NODE",         "CURSOR_LINK",    "CURSOR_AUTOPAN",      "CURSOR_NORTHPAN",
    "CURSOR_SOUTHPAN",     "CURSOR_WESTPAN",      "CURSOR_EASTPAN", "CURSOR_NORTHWESTPAN", "CURSOR_NORTHEASTPAN",
    "CURSOR_SOUTHWESTPAN", "CURSOR_SOUTHEASTPAN", "CURSOR_PEN"};
static_assert(std::size(kCursorNames) == crFlowPen - crFlowCross + 1);

std::vector<std::uint8_t> ResourceBytesOf(const char* type, const char* name) {
  const platform::ResourceBytes found = platform::FindResourceData(kDiagramResourceModule, type, name);
  return found ? std::vector<std::uint8_t>(found.data, found.data + found.size) : std::vector<std::uint8_t>();
}

std::unique_ptr<vcl::TBitmap> LoadAutoPanGhost() {
  auto bitmap = std::make_unique<vcl::TBitmap>();
  const std::vector<std::uint8_t> bytes = ResourceBytesOf("BITMAP", "BITMAP_AUTOPAN_GHOST");
  if (!bytes.empty()) bitmap->LoadFromBytes(bytes);
  bitmap->SetTransparent(true);
  return bitmap;
}

// A rich edit child of the chart: hidden and of no size until it is used.
TFlowRichEdit* MakeRichChild(TFlowChart& chart, TRichEditLook look) {
  auto* edit = new TFlowRichEdit(&chart, look);
  edit->SetParent(&chart);
  edit->SetBounds(0, 0, 0, 0);
  edit->Hide();
  return edit;
}

// From how many routes a release lists every shape once rather than asking the item index
// for the shapes near each route.
constexpr int kListedRoutes = 256;

// The box square routes go round, for a shape that blocks them; none for any other item.
std::optional<TRect> ObstacleBox(const TFlowItem* item) {
  if (!TFlowLink::RoutesRound(item)) return std::nullopt;
  TRect r = item->GetBoundsRect();
  NormalizeRect(r);
  return RoutableBox(r) ? std::optional(r) : std::nullopt;
}

}  // namespace

// What a move may change of the square routes: every node as it lay when the move began
// (its box and the box routes went round it by), and since then the nodes and connectors
// whose geometry changed, came or went. Only the nodes told of are looked at again.
struct TFlowChart::TMoveWatch {
  struct TNode {
    const TFlowItem* item;
    TRect box;
    std::optional<TRect> obstacle;
  };
  std::vector<TNode> nodes;  // by the items' addresses
  int widest = 0;            // the longest side of a node's box
  std::unordered_set<const TFlowItem*> changedNodes, changedLinks;
  std::vector<TRect> goneObstacles;

  const TNode* Then(const TFlowItem* item) const {
    const auto at = std::lower_bound(nodes.begin(), nodes.end(), item, [](const TNode& node, const TFlowItem* key) {
      return std::less<const TFlowItem*>()(node.item, key);
    });
    return at != nodes.end() && at->item == item ? &*at : nullptr;
  }
  void Widen(const TRect& box) {
    widest = std::max({widest, platform::SaturatedInt(int64_t{box.Right} - box.Left),
                       platform::SaturatedInt(int64_t{box.Bottom} - box.Top)});
  }
};

void LoadFlowCursors() {
  if (!vcl::Screen) return;
  for (int i = 0; i < static_cast<int>(std::size(kCursorNames)); ++i)
    if (vcl::HCURSOR cursor = vcl::LoadCursorFromBytes(ResourceBytesOf("CURSOR", kCursorNames[i])))
      vcl::Screen->SetCursors(crFlowCross + i, std::move(cursor));
}

TFlowChart::TFlowChart(vcl::TComponent* owner)
    : vcl::TCustomControl(owner),
      m_items(std::make_unique<TFlowItems>(this, true, false)),
      m_selection(std::make_unique<TFlowItems>(this, false, true)),
      m_nodes(std::make_unique<TFlowItems>(this, false, false)),
      m_links(std::make_unique<TFlowItems>(this, false, false)),
      m_tables(std::make_unique<TFlowItems>(this, false, false)),
      m_grid(std::make_unique<TGridSettings>(this)),
      m_handles(std::make_unique<THandleSettings>(this)),
      m_pageBreaks(std::make_unique<TPageBreakSettings>(this)),
      m_defaults(std::make_unique<TDefaultSettings>(this)),
      m_printSettings(std::make_unique<TPrintSettings>(this)),
      m_autoPanGhost(LoadAutoPanGhost()),
      m_timeline(std::make_unique<TFlowTimeline>()),
      m_dataBox(std::make_unique<TFlowVsmDataBox>()) {
  const int units = std::max(1, PageUnitsPerInch());
  SetTwipsPerPixel(1440 / units, 1440 / units);
  SetColor(vcl::clWindow);
  m_items->OnItemAdded = [this](TFlowItems* c, TFlowItem* i) { DoAdd(c, i); };
  m_items->OnItemRemoved = [this](TFlowItems* c, TFlowItem* i) { DoRemove(c, i); };
  m_items->OnSort = [this](TFlowItems* c) { DoSort(c); };
  m_crossFunction = std::make_unique<TFlowCrossFunction>(this);
  m_editor = MakeRichChild(*this, TRichEditLook::kFramed);
  m_helperRich = MakeRichChild(*this, TRichEditLook::kTransparent);
  SetFlowFormat(kDefaultClipboardName);
  LoadFlowCursors();
  LinkType = ltNone;
  m_timer = std::make_unique<vcl::TTimer>(nullptr);
  m_timer->SetEnabled(false);
  m_timer->SetInterval(kTrackTimerInterval);
  m_timer->OnTimer = [this](vcl::TObject*) { WMTimer(); };
}

TFlowChart::~TFlowChart() {
  m_terminating = true;
  if (m_layout) m_layout->Detach(this);
  m_layout = nullptr;
  m_selection->OnItemAdded = nullptr;
  m_timer->OnTimer = nullptr;
  m_created.reset();
  m_current = m_tracked = m_pendingMember = nullptr;
  m_editNode = m_linkTarget = nullptr;
  m_items->FreeAll();
}

void TFlowChart::DoAdd(TFlowItems*, TFlowItem* item) {
  m_obstaclesListed = false;
  if (m_moveWatch) NoteWatchedChange(*item);
  item->OnAdded();
  switch (item->ItemClass()) {
    case TFlowItem::TItemClass::Node: m_nodes->Add(item); break;
    case TFlowItem::TItemClass::Link: m_links->Add(item); break;
    case TFlowItem::TItemClass::Table: m_tables->Add(item); break;
    case TFlowItem::TItemClass::Other: break;
  }
  if (m_pasting && m_selectPasted && !item->Group()) m_selection->Add(item);
  // A pasted group is read after its members: they leave the selection to it.
  if (m_pasting && m_selectPasted && item->IsGroup())
    for (TFlowItem* member : item->XmlMembers()) m_selection->Remove(member, /*free=*/false);
  if (!m_items->IsLoading() && OnItemAdded) OnItemAdded(this, item);
}

void TFlowChart::DoRemove(TFlowItems*, TFlowItem* item) {
  m_obstaclesListed = false;
  if (m_moveWatch) {
    // Gone: where it lay is looked at, never the item again.
    m_moveWatch->changedNodes.erase(item);
    m_moveWatch->changedLinks.erase(item);
    if (const TMoveWatch::TNode* then = m_moveWatch->Then(item); then && then->obstacle)
      m_moveWatch->goneObstacles.push_back(*then->obstacle);
  }
  item->OnRemoved();
  m_nodes->Remove(item, /*free=*/false);
  m_links->Remove(item, /*free=*/false);
  m_tables->Remove(item, /*free=*/false);
  if (m_current == item) m_current = nullptr;
  if (m_tracked == item) m_tracked = nullptr;
  if (m_linkTarget == item) m_linkTarget = nullptr;
  if (m_editNode == item) m_editNode = nullptr;
  if (m_crossFunction) m_crossFunction->DoItemRemoved(item);
  m_selection->Remove(item, /*free=*/false);
  if (!m_terminating && OnItemRemoved) OnItemRemoved(this, item);
}

void TFlowChart::DoSort(TFlowItems*) {
  m_obstaclesListed = false;
  SortLike(*m_nodes);
  SortLike(*m_links);
  SortLike(*m_tables);
}

void TFlowChart::SetSelected(TFlowItem* item) {
  m_current = nullptr;
  m_selection->Clear();
  m_selection->Add(item);
  Invalidate();
}

void TFlowChart::DoItemSelected(TFlowItem* item, bool selected) {
  if (m_terminating) return;
  const bool isNode = dynamic_cast<TFlowNode*>(item) != nullptr;
  if (selected && (!m_current || (!dynamic_cast<TFlowNode*>(m_current) && isNode))) m_current = item;
  if (!selected && m_current == item) m_current = FirstSelectedNodeOrItem();
  if (OnItemSelected) OnItemSelected(this, item, selected);
  // A selected member takes the clicks from its group until none of them is selected.
  if (TFlowGroup* group = item->Group()) {
    if (selected && group->GetSelected()) m_selection->Remove(group, /*free=*/false);
    group->UpdateSelectable();
  }
  // Only a drag reads the bounds, and its start takes them afresh: a band or a paste that
  // selects thousands of items does not walk the selection for each of them.
  if (m_dragMode != TDragMode::kNone) UpdateSelectionBounds();
  TellComposition();
  if (selected && item == SelectedItem()) TellSelectedItem();
}

TFlowItem* TFlowChart::FirstSelectedNodeOrItem() const {
  if (TFlowItem* node = m_selection->FirstNode()) return node;
  return m_selection->GetItem(0);
}

TFlowItem* TFlowChart::SelectedItem() const {
  // The item being drawn, else the primary one of the selection.
  return m_created ? m_created.get() : m_current;
}

TFlowNode* TFlowChart::GetSelectedNode() const { return dynamic_cast<TFlowNode*>(SelectedItem()); }
TFlowLink* TFlowChart::GetSelectedLink() const { return dynamic_cast<TFlowLink*>(SelectedItem()); }

void TFlowChart::DoItemChanged(TFlowItem* item, TChangeType kind) {
  const TRect bounds = item->GetBoundsRect();
  // The page grows past the item; items far out (from a file) stop it at int's end.
  if (bounds.Right > m_pageX) m_pageX = bounds.Right > INT_MAX - 1440 ? INT_MAX : bounds.Right + 1440;
  if (bounds.Bottom > m_pageY) m_pageY = bounds.Bottom > INT_MAX - 1440 ? INT_MAX : bounds.Bottom + 1440;
  if (m_crossFunction) m_crossFunction->DoItemChanged(item);
  if (m_items->IsLoading() || m_terminating || !m_items->Holds(*item)) return;
  // A shape moved onto a square route sends it round; batches and drags do so at their end.
  if (m_updateCount == 0 && m_trackedHandle == hfNone && TFlowLink::RoutesRound(item))
    RerouteLinksAcross(*static_cast<TFlowNode*>(item));
  if (OnItemChanged) OnItemChanged(this, item, kind);
  // An emptied auto-delete node goes once the current message is done; a batch's changes
  // are told in one notice at its end.
  if (m_mode != mmSelect) return;
  if (m_updateCount > 0)
    m_changedInBatches.push_back(item->UniqueID());
  else
    vcl::PostMessage(Handle(), kFlowEditEndedMessage, 0, item->UniqueID());
}

void TFlowChart::RerouteLinksAcross(TFlowNode& node) {
  // Only a connector whose extent meets the shape's box can run through it; the index
  // names those, in the connectors' order while the kinds' lists follow the stacking.
  std::vector<TFlowItem*> near;
  TRect box = node.GetBoundsRect();
  NormalizeRect(box);
  if (m_items->KindsInOrder() && ItemsNear(box, near)) {
    for (TFlowItem* item : near)
      if (item->ItemClass() == TFlowItem::TItemClass::Link) {
        ++m_routeChecks;
        static_cast<TFlowLink*>(item)->RerouteAround(&node);
      }
    return;
  }
  for (int i = 0; i < m_links->GetCount(); ++i)
    if (auto* link = dynamic_cast<TFlowLink*>(m_links->GetItem(i))) {
      ++m_routeChecks;
      link->RerouteAround(&node);
    }
}

void TFlowChart::WatchMoves() {
  if (m_moveWatch || m_updateCount > 0 || m_items->IsLoading() || !DiagramShortcuts()) return;
  auto watch = std::make_unique<TMoveWatch>();
  watch->nodes.reserve(static_cast<size_t>(m_nodes->GetCount()));
  for (int i = 0; i < m_nodes->GetCount(); ++i) {
    const TFlowItem* node = m_nodes->GetItem(i);
    watch->nodes.push_back({node, node->GetBoundsRect(), ObstacleBox(node)});
    watch->Widen(watch->nodes.back().box);
  }
  std::sort(watch->nodes.begin(), watch->nodes.end(), [](const TMoveWatch::TNode& a, const TMoveWatch::TNode& b) {
    return std::less<const TFlowItem*>()(a.item, b.item);
  });
  m_moveWatch = std::move(watch);
}

void TFlowChart::NoteWatchedChange(const TFlowItem& item) {
  switch (item.ItemClass()) {
    case TFlowItem::TItemClass::Node: m_moveWatch->changedNodes.insert(&item); break;
    case TFlowItem::TItemClass::Link: m_moveWatch->changedLinks.insert(&item); break;
    default: break;
  }
}

void TFlowChart::RerouteMoved() {
  const std::unique_ptr<TMoveWatch> watch = std::move(m_moveWatch);
  if (!watch || !DiagramShortcuts()) return RerouteSquareLinks();
  if (m_items->IsLoading() || m_terminating) return;
  // The nodes that changed, and every box routes went round or go round where they did not
  // before: where a node lay and where it lies, where one that went lay, where one that
  // came lies. An item told of is looked at only while the chart holds it.
  std::unordered_set<const TFlowItem*> changed;
  std::vector<TRect> areas = watch->goneObstacles;
  for (const TFlowItem* node : watch->changedNodes) {
    if (!m_items->Contains(node) || node->ItemClass() != TFlowItem::TItemClass::Node) continue;
    const TMoveWatch::TNode* then = watch->Then(node);
    const TRect box = node->GetBoundsRect();
    const std::optional<TRect> obstacle = ObstacleBox(node);
    if (then && box == then->box && obstacle == then->obstacle) continue;
    changed.insert(node);
    watch->Widen(box);
    if (then && then->obstacle) areas.push_back(*then->obstacle);
    if (obstacle && (!then || obstacle != then->obstacle)) areas.push_back(*obstacle);
  }
  // The square connectors that may route otherwise: those changed, those on changed nodes,
  // and those whose route may go round an area. A connector's route keeps within its
  // reach, which lies within the longest side of a node (twice, for the spread) and the
  // route's margin of what the index holds of it.
  std::unordered_set<const TFlowItem*> taken;
  std::vector<TFlowLink*> affected;
  const auto take = [&](const TFlowItem* item) {
    if (item->ItemClass() != TFlowItem::TItemClass::Link || !taken.insert(item).second) return;
    auto* link = const_cast<TFlowLink*>(static_cast<const TFlowLink*>(item));
    if (link->Type() == ltOrthogonal) affected.push_back(link);
  };
  const auto reaches = [&](const TFlowLink& link) {
    const std::optional<TRect> reach = link.RouteReach();
    return reach && std::any_of(areas.begin(), areas.end(), [&](const TRect& r) { return BoxesMeet(r, *reach); });
  };
  for (const TFlowItem* link : watch->changedLinks)
    if (m_items->Contains(link)) take(link);
  for (const TFlowItem* node : changed) {
    // One of the chart's own items, as Contains told.
    const TNodeLinks& links = static_cast<const TFlowNode*>(node)->Links();
    for (int i = 0; i < links.GetCount(); ++i)
      if (m_items->Contains(links.GetItem(i))) take(links.GetItem(i));
  }
  std::vector<TFlowItem*> near;
  const int slack = platform::SaturatedInt(2LL * watch->widest + 2);
  bool indexed = true;
  for (size_t k = 0; indexed && k < areas.size(); ++k) indexed = IndexedNear(RouteAreaNear(areas[k], slack), near);
  if (!indexed) {
    near.clear();
    for (int i = 0; i < m_links->GetCount(); ++i) near.push_back(m_links->GetItem(i));
  }
  for (TFlowItem* item : near)
    if (item->ItemClass() == TFlowItem::TItemClass::Link && !taken.contains(item) &&
        reaches(*static_cast<TFlowLink*>(item)))
      take(item);
  std::sort(affected.begin(), affected.end(),
            [](const TFlowLink* a, const TFlowLink* b) { return a->ZOrder() < b->ZOrder(); });
  // Listing every shape pays where many routes share it; a few ask the index for the
  // shapes near each.
  std::optional<TObstacleHold> hold;
  if (affected.size() > static_cast<size_t>(kListedRoutes)) hold.emplace(this);
  for (TFlowLink* link : affected)
    if (link->RouteListing() == 0 || link->RouteListing() != ObstacleListing()) link->RerouteAround(nullptr);
}

void TFlowChart::RerouteSquareLinks() {
  if (m_items->IsLoading() || m_terminating) return;
  const TObstacleHold hold(this);
  for (int i = 0; i < m_links->GetCount(); ++i) {
    auto* link = dynamic_cast<TFlowLink*>(m_links->GetItem(i));
    // A route found since the last shape moved stands as it is.
    if (!link || (DiagramShortcuts() && link->RouteListing() != 0 && link->RouteListing() == ObstacleListing()))
      continue;
    link->RerouteAround(nullptr);
  }
}

TFlowChart::TRouteHold::TRouteHold(TFlowChart* chart) : m_chart(chart) {
  if (m_chart) ++m_chart->m_routeHolds;
}

TFlowChart::TRouteHold::~TRouteHold() {
  if (m_chart && --m_chart->m_routeHolds == 0) m_chart->RouteDeferred();
}

bool TFlowChart::DefersRoute(TFlowLink& link) {
  if (m_routeHolds == 0 || !DiagramShortcuts()) return false;
  if (m_deferredRouteSet.insert(&link).second) m_deferredRoutes.push_back(&link);
  return true;
}

void TFlowChart::ForgetDeferredRoute(TFlowLink& link) {
  if (!m_deferredRouteSet.empty()) m_deferredRouteSet.erase(&link);
}

void TFlowChart::RouteDeferred() {
  // The shapes stand still now: one listing serves every route.
  const TObstacleHold hold(this);
  const std::vector<TFlowLink*> links = std::exchange(m_deferredRoutes, {});
  for (TFlowLink* link : links) {
    if (m_deferredRouteSet.erase(link) == 0) continue;  // gone meanwhile
    link->UpdatePoints();
    link->Repaint(ctBounds);
  }
}

TFlowChart::TObstacleHold::TObstacleHold(TFlowChart* chart) : m_chart(chart) {
  if (m_chart) ++m_chart->m_obstacleHolds;
}

TFlowChart::TObstacleHold::~TObstacleHold() {
  if (m_chart && --m_chart->m_obstacleHolds == 0) m_chart->m_obstaclesListed = false;
}

void TFlowChart::RouteObstaclesNear(const TRect& area, const TFlowNode* begin, const TFlowNode* end,
                                    std::vector<TRect>& out, size_t most) {
  const size_t had = out.size();
  const auto full = [&] { return out.size() - had > most; };
  const auto walk = [&](const auto& take) {
    for (int i = 0; i < m_nodes->GetCount() && !full(); ++i) {
      const TFlowItem* item = m_nodes->GetItem(i);
      if (const std::optional<TRect> r = ObstacleBox(item)) take(item, *r);
    }
  };
  const auto take = [&](const TFlowItem* item, const TRect& r) {
    if (item != begin && item != end && BoxesMeet(r, area)) out.push_back(r);
  };
  if (m_obstacleHolds == 0) {
    // Only the shapes the index finds near the area can meet it; in the shapes' order.
    // Past the bound no order is asked for: only whether more than `most` meet it.
    std::vector<TFlowItem*> near;
    if (!IndexedNear(area, near)) return walk(take);
    std::vector<std::pair<const TFlowItem*, TRect>> met;
    for (size_t i = 0; i < near.size() && met.size() <= most; ++i)
      if (const std::optional<TRect> r = ObstacleBox(near[i]);
          r && near[i] != begin && near[i] != end && BoxesMeet(*r, area))
        met.emplace_back(near[i], *r);
    if (met.size() <= most)
      std::sort(met.begin(), met.end(),
                [](const auto& a, const auto& b) { return a.first->ZOrder() < b.first->ZOrder(); });
    for (const auto& [item, r] : met) out.push_back(r);
    return;
  }
  if (!m_obstaclesListed) {
    std::vector<const TFlowItem*> owners;
    std::vector<TRect> boxes;
    for (int i = 0; i < m_nodes->GetCount(); ++i) {
      const TFlowItem* item = m_nodes->GetItem(i);
      if (const std::optional<TRect> r = ObstacleBox(item)) {
        owners.push_back(item);
        boxes.push_back(*r);
      }
    }
    if (!m_obstacles) m_obstacles = std::make_unique<TRouteObstacles>();
    m_obstacles->Build(std::move(owners), std::move(boxes));
    m_obstaclesListed = true;
    ++m_obstacleListing;
  }
  m_obstacles->Near(area, begin, end, out, most);
}

void TFlowChart::ForgetObstacles(const TFlowItem& item) {
  // Connectors and their captions are no obstacles: a route they take changes none.
  if (item.IsGroup() || !dynamic_cast<const TFlowNode*>(&item) || dynamic_cast<const TFlowLinkText*>(&item)) return;
  m_obstaclesListed = false;
}

void TFlowChart::BeginUpdate() {
  if (m_updateCount++ > 0) return;
  for (int i = 0; i < m_items->GetCount(); ++i) m_items->GetItem(i)->BeginUpdate();
}

void TFlowChart::EndUpdate() {
  if (m_updateCount <= 0 || m_updateCount-- > 1) return;
  // The items end their updates while the batch still counts as open, so nothing they do
  // starts a layout pass of its own. An item's repaint may change the list; walk a copy.
  m_updateCount = 1;
  // A nudge's batch holds the watch its move began with; a batch inside a drag routes all.
  if (m_moveWatch && m_trackedHandle == hfNone)
    RerouteMoved();
  else
    RerouteSquareLinks();
  std::vector<TFlowItem*> items;
  for (int i = 0; i < m_items->GetCount(); ++i) items.push_back(m_items->GetItem(i));
  const uint64_t removals = m_items->Removals();
  for (TFlowItem* item : items)
    if (m_items->Removals() == removals || m_items->Contains(item)) item->EndUpdate();
  m_updateCount = 0;
  PostBatchNotice();
  if (m_layout) m_layout->Layout(this);
  Invalidate();
}

void TFlowChart::SetFlowLayout(TFlowLayout* layout) {
  if (layout == m_layout) return;
  TFlowLayout* previous = m_layout;
  m_layout = layout;
  if (previous) {
    previous->Detach(this);
    previous->EndLayout();
  }
  if (layout) layout->Attach(this);
  Invalidate();
}

void TFlowChart::LayoutPrePaint(vcl::TCanvas* canvas, bool selectedOnly) {
  if (m_layout) m_layout->OnPrePaint(canvas, selectedOnly);
}

void TFlowChart::LayoutPostPaint(vcl::TCanvas* canvas, bool selectedOnly) {
  if (m_layout) m_layout->OnPostPaint(canvas, this, selectedOnly);
}

void TFlowChart::SetZoom(int level) {
  if (!((level >= 1 && level <= 400) || level == -2 || level == -3)) return;
  EndEdit();
  if (level == m_zoomLevel) return;
  m_zoomLevel = level;
  if (level > 0) m_effectiveZoom = level;
  UpdateScrollBars();
  Invalidate();
  if (OnZoomChanged) OnZoomChanged(this);
}

int TFlowChart::GetZoom() const {
  if (m_zoomLevel > 0 || m_tracked) return m_effectiveZoom;
  const int pageWidth = std::max(1, m_pageBreaks->Width()), pageHeight = std::max(1, m_pageBreaks->Height());
  int zoom = ViewWidth() * 100 / pageWidth;
  if (m_zoomLevel == -3) zoom = std::min(zoom, ViewHeight() * 100 / pageHeight);
  // A window too small for the page still shows it at 1 %.
  m_effectiveZoom = std::max(1, zoom);
  return m_effectiveZoom;
}

int TFlowChart::ZoomedPageX() const { return std::max(static_cast<int>(GetZoom() * 0.01 * m_pageX), ViewWidth()); }
int TFlowChart::ZoomedPageY() const { return std::max(static_cast<int>(GetZoom() * 0.01 * m_pageY), ViewHeight()); }

void TFlowChart::SetScrollX(int value) {
  value = std::max(0, value);
  if (value == m_scrollX) return;
  m_scrollX = value;
  UpdateScrollBars();
  Invalidate();
  if (OnScrollChanged) OnScrollChanged(this);
}

void TFlowChart::SetScrollY(int value) {
  value = std::max(0, value);
  if (value == m_scrollY) return;
  m_scrollY = value;
  UpdateScrollBars();
  Invalidate();
  if (OnScrollChanged) OnScrollChanged(this);
}

void TFlowChart::SetPageX(int value) {
  if (value == m_pageX) return;
  m_pageX = value > 0 ? value : ViewWidth();
  UpdateScrollBars();
  Invalidate();
  if (OnScrollChanged) OnScrollChanged(this);
}

void TFlowChart::SetPageY(int value) {
  if (value == m_pageY) return;
  m_pageY = value > 0 ? value : ViewHeight();
  UpdateScrollBars();
  Invalidate();
  if (OnScrollChanged) OnScrollChanged(this);
}

void TFlowChart::UpdateViewMetrics() {
  if (m_pageX == 0) m_pageX = ViewWidth();
  if (m_pageY == 0) m_pageY = ViewHeight();
  UpdateScrollBars();
}

void TFlowChart::Loaded() {
  m_editor->SetHideSelection(false);
  UpdateViewMetrics();
}

void TFlowChart::Resize() {
  vcl::TCustomControl::Resize();
  UpdateViewMetrics();
}

void TFlowChart::SetMode(TMouseMode mode) {
  m_mode = mode;
  SetCursor(mode == mmAutoPan ? vcl::TCursor{crFlowAutoPan} : vcl::crDefault);
}

void TFlowChart::SetFlowFormat(const std::string& name) {
  if (name == m_clipboardName && m_clipboardFormat) return;
  m_clipboardName = name;
  m_clipboardFormat = vcl::RegisterClipboardFormat(platform::FromUtf8(name));
}

int TFlowChart::VisibleWidth() const { return ClientWidth() * TwipsPerPixelX(); }
int TFlowChart::VisibleHeight() const { return ClientHeight() * TwipsPerPixelY(); }

void TFlowChart::SwapOrientation(TPoint& size) const {
  try {
    vcl::TPrinter& printer = vcl::Printer();
    if (printer.Printing() || !printer.HasPrinters()) return;
    const short orientation = printer.DeviceMode().orientation;
    if ((orientation == vcl::DMORIENT_LANDSCAPE && size.Y > size.X) ||
        (orientation == vcl::DMORIENT_PORTRAIT && size.X > size.Y))
      std::swap(size.X, size.Y);
  } catch (const std::exception&) {
    // Without a device mode the size stays.
  }
}

void TFlowChart::ClientToPage(TPoint& point) const {
  const double z = GetZoom() * 0.01;
  PixelsToTwips(point);
  point.X = static_cast<int>(point.X / z + m_scrollX);
  point.Y = static_cast<int>(point.Y / z + m_scrollY);
}

void TFlowChart::PageToClient(TPoint& point) const {
  const double z = GetZoom() * 0.01;
  point.X = static_cast<int>((point.X - m_scrollX) * z);
  point.Y = static_cast<int>((point.Y - m_scrollY) * z);
  TwipsToPixels(point);
}

void TFlowChart::PointToMajorGrid(TPoint& point) const {
  if (!m_grid->Snap()) return;
  point = {Snapped(point.X, m_grid->MajorWidth()), Snapped(point.Y, m_grid->MajorHeight())};
}

void TFlowChart::PointToMinorGrid(TPoint& point) const {
  if (!m_grid->Snap()) return;
  point = {Snapped(point.X, m_grid->MinorWidth()), Snapped(point.Y, m_grid->MinorHeight())};
}

TRect TFlowChart::WorkspaceRect(int flags) const {
  long long minX = INT_MAX, minY = INT_MAX, maxX = 0, maxY = 0;
  for (int i = 0; i < m_items->GetCount(); ++i) {
    TFlowItem* item = m_items->GetItem(i);
    if ((flags & wrSelected) && !item->GetSelected()) continue;
    auto* link = dynamic_cast<TFlowLink*>(item);
    // A connector whose head is forced visible counts while it is hidden.
    const bool forced = link && (link->BeginArrow().ForceVisible() || link->EndArrow().ForceVisible());
    if (!(flags & wrHidden) && !item->GetVisible() && !forced) continue;
    TRect bounds = item->GetBoundsRect();
    TRect margin;
    auto* node = dynamic_cast<TFlowNode*>(item);
    if (node && (flags & wrExtraSpace)) margin = node->GetExtraSpace();
    if (const TRect text = node && (flags & wrText) ? node->TextBox() : TRect{}; text.Width() > 0 && text.Height() > 0)
      bounds = {std::min(bounds.Left, text.Left), std::min(bounds.Top, text.Top), std::max(bounds.Right, text.Right),
                std::max(bounds.Bottom, text.Bottom)};
    if (link && link->GetHasText()) {
      // The caption widens the extent sideways only.
      const TRect caption = link->GetTextNode()->GetBoundsRect();
      bounds.Left = std::min(bounds.Left, caption.Left);
      bounds.Right = std::max(bounds.Right, caption.Right);
    }
    // Wide sums: items from a file may lie at either end of int.
    minX = std::min(minX, static_cast<long long>(bounds.Left) - margin.Left);
    minY = std::min(minY, static_cast<long long>(bounds.Top) - margin.Top);
    maxX = std::max(maxX, static_cast<long long>(bounds.Right) + margin.Right);
    maxY = std::max(maxY, static_cast<long long>(bounds.Bottom) + margin.Bottom);
  }
  if (!(flags & wrSelected) && ShowTimeline) {
    maxX = std::max<long long>(maxX, m_timeline->RightExtent());
    maxY = std::max<long long>(maxY, m_timeline->BottomExtent());
  }
  if (!(flags & wrSelected) && ShowVsmDataBox) {
    maxX = std::max<long long>(maxX, m_dataBox->RightExtent());
    maxY = std::max<long long>(maxY, m_dataBox->BottomExtent());
  }
  if (flags & wrFromOrigin) minX = minY = 0;
  if (minX == INT_MAX) minX = 0;
  if (minY == INT_MAX) minY = 0;
  using platform::SaturatedInt;
  return {SaturatedInt(minX), SaturatedInt(minY), SaturatedInt(maxX), SaturatedInt(maxY)};
}

void TFlowChart::SetImages(vcl::TCustomImageList* images) {
  if (images == m_images) return;
  if (m_images) m_images->RemoveFreeNotification(this);
  m_images = images;
  if (m_images) m_images->FreeNotification(this);
  Invalidate();
}

void TFlowChart::Notification(vcl::TComponent* component, vcl::TOperation operation) {
  vcl::TCustomControl::Notification(component, operation);
  if (operation != vcl::TOperation::opRemove || !component) return;
  if (component == m_images) SetImages(nullptr);
  if (component == m_layout) SetFlowLayout(nullptr);
}

void TFlowChart::ResetInteraction() {
  SetMode(mmSelect);
  m_linkTarget = nullptr;
  m_tracked = nullptr;
  m_current = nullptr;
  m_selection->Clear();
  Invalidate();
}

void TFlowChart::SetSelectionOptions(unsigned options) {
  m_selectionOptions = options;
  ResetInteraction();
}

void TFlowChart::SetReadOnly(bool value) {
  m_readOnly = value;
  EndEdit();
  ResetInteraction();
  TellComposition();
}

// Stores a changed show flag; the editor closes, as the picture under it changes.
void TFlowChart::StoreShowFlag(bool& field, bool value) {
  if (field == value) return;
  field = value;
  EndEdit();
  Invalidate();
}

void TFlowChart::SetShowAllSites(bool value) { StoreShowFlag(m_showAllSites, value); }
void TFlowChart::SetShowDataGraphics(bool value) { StoreShowFlag(m_showDataGraphics, value); }
void TFlowChart::SetShowAnnotations(bool value) { StoreShowFlag(m_showAnnotations, value); }
