#include "lv/diagram/FlowItem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <ranges>
#include <utility>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowLanes.h"
#include "platform/base/Ascii.h"
#include "platform/base/Saturate.h"
#include "platform/base/Utf.h"

namespace {

int g_twipsPerPixelX = 15;
int g_twipsPerPixelY = 15;

template <class List>
auto FindProperty(List& list, const std::string& name) {
  return std::find_if(list.begin(), list.end(),
                      [&](const auto& p) { return platform::EqualsNoCaseAscii(p.first, name); });
}

// Visits the items from the top of the stack down until `visit` answers true, and answers
// that item. The items lie all over the heap: fetching the ones a few steps ahead keeps
// the walk from waiting on memory at each item once the list outgrows the caches.
template <class Visit>
TFlowItem* WalkFromTop(const TItemRow& items, Visit visit) {
  constexpr int kAhead = 16;
  // The lines the tests read: the item's flags and chart, and a node's box, outline
  // bounds and text area (a connector's ends lie in the same line).
  constexpr int kLines[] = {0, 64, 256};
  const auto last = items.rend();
  auto ahead = items.rbegin();
  for (int k = 0; k < kAhead && ahead != last; ++k) ++ahead;
  for (auto it = items.rbegin(); it != last; ++it) {
    if (ahead != last) {
      const char* bytes = reinterpret_cast<const char*>(*ahead);
      for (int offset : kLines) __builtin_prefetch(bytes + offset);
      ++ahead;
    }
    if (visit(*it)) return *it;
  }
  return nullptr;
}

}  // namespace

void SetTwipsPerPixel(int x, int y) {
  g_twipsPerPixelX = std::max(1, x);
  g_twipsPerPixelY = std::max(1, y);
}
int TwipsPerPixelX() { return g_twipsPerPixelX; }
int TwipsPerPixelY() { return g_twipsPerPixelY; }

void PixelsToTwips(TPoint& point) {
  point.X *= g_twipsPerPixelX;
  point.Y *= g_twipsPerPixelY;
}

void RectPixelsToTwips(TRect& rect) {
  rect.Left *= g_twipsPerPixelX;
  rect.Top *= g_twipsPerPixelY;
  rect.Right *= g_twipsPerPixelX;
  rect.Bottom *= g_twipsPerPixelY;
}

void TwipsToPixels(TPoint& point) {
  point.X /= g_twipsPerPixelX;
  point.Y /= g_twipsPerPixelY;
}

bool& DiagramShortcuts() {
  static bool enabled = true;
  return enabled;
}

// ---------------------------------------------------------------------------------------
// TFlowItem

TFlowItem::TFlowItem(TFlowChart* chart) : m_chart(chart) {}

TFlowItem::~TFlowItem() {
  if (TFlowGroup* group = m_group) group->Members().Remove(this, /*free=*/false);
  m_group = nullptr;
  m_deleting = true;
  if (m_chart) {
    m_chart->Items().Remove(this, /*free=*/false);
    if (m_chart->Selection().IndexOf(this) >= 0) m_chart->Selection().Remove(this, /*free=*/false);
  }
  if (m_index) m_index->Remove(*this);
}

void TFlowItem::SetUniqueID(int value) {
  if ((m_uniqueID == 0 && value != 0) || value == 0) m_uniqueID = value;
}

void TFlowItem::SetSelected(bool value) {
  if (!m_chart) return;
  if (value)
    m_chart->SetSelected(this);
  else
    m_chart->Selection().Remove(this, /*free=*/false);
}

bool TFlowItem::GetSelected() const { return m_chart && m_chart->Selection().Contains(this); }

void TFlowItem::Restack() {
  if (!m_chart) return;
  m_chart->Items().Sort();
  Repaint(ctOrder);
}

void TFlowItem::SetZOrder(int value) {
  if (value == m_zOrder) return;
  m_zOrder = value;
  if (m_chart && !m_chart->Items().IsSorting()) Restack();
}

void TFlowItem::SetLayer(int value) {
  if (value < 0 || value == m_layer) return;
  m_layer = value;
  if (m_chart && !m_chart->Items().IsSorting()) Restack();
}

void TFlowItem::SetVisible(bool value) {
  if (value == m_visible) return;
  m_visible = value;
  Repaint(ctOrder);
}

void TFlowItem::SetHighlight(bool value) {
  if (value == m_highlight) return;
  m_highlight = value;
  Repaint(ctOrder);
}

// An item is in one group at a time: it leaves the old member list and joins the new.
// A group never ends up inside itself.
void TFlowItem::SetGroup(TFlowGroup* group) {
  if (group == m_group) return;
  for (const TFlowItem* outer = group; outer; outer = outer->Group())
    if (outer == this) return;
  // The new group is joined first: the old one, dissolving as it loses this item, may
  // take groups around it along, and the new group is safe from that once it holds it.
  TFlowGroup* old = m_group;
  m_group = group;
  if (group) group->Members().Add(this);
  if (old) old->Members().Remove(this, /*free=*/false);
}

void TFlowItem::SetStyle(const std::u16string& value) { m_style = value; }
void TFlowItem::SetComments(const std::u16string& value) { m_comments = value; }

void TFlowItem::NoteGeometry() {
  if (m_index) m_index->Touch(*this);
  if (!m_chart) return;
  m_chart->NoteObstacle(*this);
  m_chart->NoteRevision();
}

void TFlowItem::DoItemChanged(TChangeType kind) {
  NoteGeometry();
  if (m_chart && !m_loading) m_chart->DoItemChanged(this, kind);
}

void TFlowItem::Delete() {
  m_deleting = true;
  if (m_chart) m_chart->Items().Remove(this, /*free=*/true);
}

void TFlowItem::Repaint(TChangeType kind) {
  // The index hears of the change now, inside an update bracket too: it measures again
  // only when next asked.
  NoteGeometry();
  if (m_updateCount > 0) {
    m_repaintPending = true;
    return;
  }
  if (!m_chart) {
    m_repaintPending = true;
    return;
  }
  m_repaintPending = false;
  DoItemChanged(kind);
  m_chart->InvalidateItem(*this);
}

void TFlowItem::SendToBack() {
  m_zOrder = 0;
  Restack();
}

void TFlowItem::BringToFront() {
  m_zOrder = INT_MAX;
  Restack();
}

void TFlowItem::SendBackward() {
  m_zOrder = platform::SaturatedInt(int64_t{m_zOrder} - 2);
  Restack();
}

void TFlowItem::BringForward() {
  m_zOrder = m_zOrder < INT_MAX - 1 ? m_zOrder + 2 : INT_MAX;
  Restack();
}

void TFlowItem::MakeVisible() {
  if (!m_chart) return;
  const double scale = m_chart->GetZoom() / 100.0;
  const TRect b = GetBoundsRect();
  const int sx = m_chart->ScrollX(), sy = m_chart->ScrollY();
  const TRect r{static_cast<int>((b.Left - sx) * scale), static_cast<int>((b.Top - sy) * scale),
                static_cast<int>((b.Right - sx) * scale), static_cast<int>((b.Bottom - sy) * scale)};
  constexpr int m = 360;
  const int width = m_chart->VisibleWidth(), height = m_chart->VisibleHeight();
  if (r.Width() < width) {
    if (r.Left < 0)
      m_chart->SetScrollX(sx + r.Left - m);
    else if (r.Right > width)
      m_chart->SetScrollX(sx + static_cast<int>((r.Right + m - width) / scale));
  }
  if (r.Height() < height) {
    if (r.Top < 0)
      m_chart->SetScrollY(sy + r.Top - m);
    else if (r.Bottom > height)
      m_chart->SetScrollY(sy + static_cast<int>((r.Bottom + m - height) / scale));
  }
}

// Only the outermost bracket starts and ends the pending repaint: a nested bracket (a move
// inside a batch) must not drop what the batch changed before it.
void TFlowItem::BeginUpdate() {
  if (m_updateCount++ <= 0) {
    m_updateCount = 1;
    m_repaintPending = false;
  }
}

void TFlowItem::EndUpdate() {
  if (--m_updateCount <= 0) {
    m_updateCount = 0;
    if (m_repaintPending) Repaint(ctGeneral);
    m_repaintPending = false;
  }
}

bool TFlowItem::SetProperty(const std::string& name, const std::string& value) {
  auto it = FindProperty(m_properties, name);
  if (value.empty()) {
    if (it == m_properties.end()) return false;
    m_properties.erase(it);
  } else if (it != m_properties.end()) {
    if (it->second == value) return false;
    it->second = value;
  } else {
    m_properties.emplace_back(name, value);
  }
  return true;
}

std::string TFlowItem::GetProperty(const std::string& name) const {
  auto it = FindProperty(m_properties, name);
  return it == m_properties.end() ? std::string() : it->second;
}

bool TFlowItem::HasProperty(const std::string& name) const {
  return FindProperty(m_properties, name) != m_properties.end();
}

bool TFlowItem::RemoveProperty(const std::string& name) {
  auto it = FindProperty(m_properties, name);
  if (it == m_properties.end()) return false;
  m_properties.erase(it);
  return true;
}

void TFlowItem::GetPropertyNames(std::vector<std::string>& names) const {
  for (const auto& p : m_properties) names.push_back(p.first);
}

// ---------------------------------------------------------------------------------------
// TFlowItems

TFlowItems::TFlowItems(TFlowChart* chart, bool owning, bool selection)
    : m_chart(chart), m_owning(owning), m_selection(selection) {}

TFlowItems::~TFlowItems() {
  m_destroying = true;
  Clear();
}

TFlowItem* TFlowItems::GetNode(int index) const {
  TFlowItem* item = GetItem(index);
  return item && item->ItemClass() == TFlowItem::TItemClass::Node ? item : nullptr;
}

TFlowItem* TFlowItems::GetLink(int index) const {
  TFlowItem* item = GetItem(index);
  return item && item->ItemClass() == TFlowItem::TItemClass::Link ? item : nullptr;
}

int TFlowItems::GetHasNodes() const {
  return static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [](const TFlowItem* i) {
    return i->ItemClass() == TFlowItem::TItemClass::Node;
  }));
}

int TFlowItems::GetHasLinks() const {
  return static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [](const TFlowItem* i) {
    return i->ItemClass() == TFlowItem::TItemClass::Link;
  }));
}

int TFlowItems::IndexOf(const TFlowItem* item) const {
  if (!m_members.contains(item)) return -1;
  auto it = std::find(m_items.begin(), m_items.end(), item);
  return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

int TFlowItems::IndexOfWithID(int id) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_items[static_cast<size_t>(i)]->UniqueID() == id) return i;
  return -1;
}

void TFlowItems::AssignID(TFlowItem* item) {
  // Ids stay below the largest signed 32-bit value, so the counter never overflows.
  if (NextID < INT_MAX - 1) ++NextID;
  item->SetUniqueID(NextID);
}

void TFlowItems::Announce(TFlowItem* item) {
  if (m_owning && m_chart) m_chart->NoteRevision();
  if (OnItemAdded) OnItemAdded(this, item);
  if (m_selection && m_chart) m_chart->DoItemSelected(item, /*selected=*/true);
}

void TFlowItems::Add(TFlowItem* item) {
  if (!item || m_members.contains(item)) return;
  m_items.push_back(item);
  m_members.insert(item);
  if (m_owning) {
    m_index.Add(*item);
    IndexData(*item);
    AssignID(item);
    if (m_bulk > 0 || m_loading) {
      // The list is in order while it loads or takes items in bulk: the new item goes on
      // top, and the list is renumbered once at the end.
      m_bulkAdded |= m_bulk > 0;
      m_sorting = true;
      item->SetZOrder(GetCount());
      m_sorting = false;
      m_zCounter = GetCount() + 1;
    } else if (m_items.size() == 1 || m_items[m_items.size() - 2]->ZOrder() == GetCount() - 1) {
      // The others are numbered 1 to n-1 from the bottom, as every change but a load
      // leaves them: the new item goes on top as n, and no other item moves, so neither
      // the list nor the kinds' lists need sorting again (a whole pass per item made
      // building a map quadratic).
      m_sorting = true;
      item->SetZOrder(GetCount());
      m_sorting = false;
      m_zCounter = GetCount() + 1;
      if (m_kindsUnsorted && OnSort) OnSort(this);
      m_kindsUnsorted = false;
      item->Repaint(ctOrder);
    } else {
      item->SetZOrder(m_zCounter + 1);
      ++m_zCounter;
      ReIndex();
    }
    item->UpdateState();
  }
  Announce(item);
}

void TFlowItems::Insert(TFlowItem* item, TFlowItem* ref, bool before) {
  if (!item || m_members.contains(item)) return;
  const int at = IndexOf(ref);
  if (at < 0) {
    Add(item);
    return;
  }
  m_members.insert(item);
  const size_t point = static_cast<size_t>(before ? at : at + 1);
  const bool append = point >= m_items.size();
  const int zBelow = append ? 0 : m_items[point]->ZOrder();
  if (append)
    m_items.push_back(item);
  else
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(point), item);
  if (m_owning) {
    m_index.Add(*item);
    IndexData(*item);
    AssignID(item);
    m_sorting = true;
    if (append)
      item->SetZOrder(++m_zCounter);
    else
      item->SetZOrder(zBelow);
    m_sorting = false;
    ReIndex();
    // The kinds' lists take the item at their end: they follow this order at the next sort.
    m_kindsUnsorted |= !append;
    item->UpdateState();
  }
  Announce(item);
}

void TFlowItems::Remove(TFlowItem* item, bool free) {
  const int at = IndexOf(item);
  if (at < 0) return;
  ++m_removals;
  if (m_owning && m_chart) m_chart->NoteRevision();
  m_items.erase(m_items.begin() + at);
  m_members.erase(item);
  if (m_owning) {
    m_index.Remove(*item);
    UnindexData(*item, item->Data);
  }
  // A group left with one member deletes itself, and its member list with it, while the
  // list reports the removal: a list that owns nothing is not touched after the report.
  const bool selection = m_selection, owning = m_owning;
  TFlowChart* chart = m_chart;
  if (OnItemRemoved) OnItemRemoved(this, item);
  if (selection && chart) chart->DoItemSelected(item, /*selected=*/false);
  if (!owning) return;
  if (!m_clearing) ReIndex();
  if (free) delete item;
}

void TFlowItems::Delete(int index) {
  if (TFlowItem* item = GetItem(index)) Remove(item, /*free=*/true);
}

void TFlowItems::Move(int from, int to, bool before) {
  if (from == to || !GetItem(from) || !GetItem(to)) return;
  TFlowItem* item = m_items[static_cast<size_t>(from)];
  TFlowItem* ref = m_items[static_cast<size_t>(to)];
  m_items.erase(m_items.begin() + from);
  m_members.erase(item);
  UnindexData(*item, item->Data);
  Insert(item, ref, before);
}

void TFlowItems::Clear() {
  // Every item goes, so the others need no renumbering after each one.
  const bool wasClearing = m_clearing;
  m_clearing = true;
  // The index lets them all go at once: unlisting each from the cells and the big ones it
  // lies in searched those lists per item, a teardown of a drawn chart quadratic.
  if (m_owning) m_index.Clear();
  while (!m_items.empty()) Remove(m_items.front(), /*free=*/true);
  m_clearing = wasClearing;
}

void TFlowItems::FreeAll() {
  if (!m_owning || !m_chart || &m_chart->Items() != this || m_chart->CrossFunction().Departments().GetCount() > 0 ||
      m_chart->CrossFunction().Phases().GetCount() > 0) {
    Clear();
    return;
  }
  m_clearing = m_freeingAll = m_destroying = true;
  std::vector<TFlowItem*> doomed(m_items.begin(), m_items.end());
  m_index.Clear();
  m_byData.clear();
  m_items.clear();
  m_members.clear();
  for (TFlowItems* list : {&m_chart->Nodes(), &m_chart->Links(), &m_chart->Tables(), &m_chart->Selection()})
    list->Forget();
  // Each item unhooks what it shares with the others (a connector's ends, a group's
  // members) as it goes; the heap takes its blocks back in the reverse of their making.
  for (TFlowItem* item : doomed | std::views::reverse) {
    item->m_dataList = nullptr;
    delete item;
  }
  m_clearing = m_freeingAll = m_destroying = false;
}

void TFlowItems::Forget() {
  if (m_owning) return;
  m_items.clear();
  m_members.clear();
}

void TFlowItems::ReIndex() {
  const bool wasSorting = m_sorting;
  m_sorting = true;
  if (m_owning && !m_items.empty() && !m_destroying) {
    int z = 1;
    for (TFlowItem* item : m_items) item->SetZOrder(z++);
    m_zCounter = GetCount() + 1;
  }
  m_sorting = wasSorting;
}

void TFlowItems::Sort() {
  if (m_sorting || m_loading || m_items.empty() || m_destroying) return;
  m_sorting = true;
  const auto lower = [](const TFlowItem* a, const TFlowItem* b) { return a->ZOrder() < b->ZOrder(); };
  if (!std::is_sorted(m_items.begin(), m_items.end(), lower)) std::stable_sort(m_items.begin(), m_items.end(), lower);
  ReIndex();
  if (OnSort) OnSort(this);
  m_kindsUnsorted = false;
  m_sorting = false;
}

void TFlowItems::EndBulkAdd() {
  if (--m_bulk > 0 || !std::exchange(m_bulkAdded, false)) return;
  ReIndex();
  if (m_chart) m_chart->Invalidate();
}

void TFlowItems::BeginUpdate() {
  if (m_chart) m_chart->BeginUpdate();
}

void TFlowItems::EndUpdate() {
  if (m_chart) m_chart->EndUpdate();
}

TFlowItem* TFlowItems::NextOfClass(const TFlowItem* after, TFlowItem::TItemClass kind) const {
  const int start = IndexOf(after) + 1;
  for (int i = start; i < GetCount(); ++i)
    if (m_items[static_cast<size_t>(i)]->ItemClass() == kind) return m_items[static_cast<size_t>(i)];
  return nullptr;
}

TFlowItem* TFlowItems::NextNode(const TFlowItem* node) const { return NextOfClass(node, TFlowItem::TItemClass::Node); }
TFlowItem* TFlowItems::NextLink(const TFlowItem* link) const { return NextOfClass(link, TFlowItem::TItemClass::Link); }

TFlowItem* TFlowItems::FindByID(const std::string& id) const {
  const std::u16string wide = platform::FromUtf8(id);
  for (TFlowItem* item : m_items)
    if (item->ID == wide) return item;
  return nullptr;
}

TFlowItem* TFlowItems::FindByTag(int tag) const {
  for (TFlowItem* item : m_items)
    if (item->Tag == tag) return item;
  return nullptr;
}

TFlowItem* TFlowItems::FindByData(const void* data) const {
  if (m_owning && data) {
    const auto [first, last] = m_byData.equal_range(data);
    if (first == last) return nullptr;
    if (std::next(first) == last) return first->second;
    // Several items share the data: the first of them in the list's order, as the walk
    // below finds it.
  }
  for (TFlowItem* item : m_items)
    if (item->Data == data) return item;
  return nullptr;
}

void TFlowItems::IndexData(TFlowItem& item) {
  if (!m_owning) return;
  item.m_dataList = this;
  if (item.Data) m_byData.emplace(item.Data, &item);
}

void TFlowItems::UnindexData(TFlowItem& item, const void* data) {
  if (!m_owning || item.m_dataList != this) return;
  if (data) {
    const auto [first, last] = m_byData.equal_range(data);
    for (auto it = first; it != last; ++it)
      if (it->second == &item) {
        m_byData.erase(it);
        break;
      }
  }
  item.m_dataList = nullptr;
}

void TFlowItems::DataChanged(TFlowItem& item, const void* old) {
  UnindexData(item, old);
  IndexData(item);
}

TFlowItemData& TFlowItemData::operator=(void* value) {
  if (value == m_value) return *this;
  const void* old = std::exchange(m_value, value);
  if (TFlowItems* list = m_owner.m_dataList) list->DataChanged(m_owner, old);
  return *this;
}

bool TFlowItems::Passes(const TFlowItem* item, int filter) const {
  using C = TFlowItem::TItemClass;
  if ((filter & ifVisible) && !item->GetVisible()) return false;
  if ((filter & ifSelectable) && !item->Selectable) return false;
  if ((filter & ifNodes) && item->ItemClass() != C::Node) return false;
  if ((filter & ifLinks) && item->ItemClass() != C::Link) return false;
  if ((filter & ifTables) && item->ItemClass() != C::Table) return false;
  return true;
}

TFlowItem* TFlowItems::GetItemAtPoint(TPoint point, int filter) const {
  const auto hits = [&](TFlowItem* item) { return item->HitTest(point) != 0 && Passes(item, filter); };
  // The chart's own items: only those near the point can answer.
  std::vector<TFlowItem*> near;
  if (m_owning && m_chart && &m_chart->Items() == this &&
      m_chart->ItemsNear({point.X, point.Y, point.X, point.Y}, near)) {
    for (auto it = near.rbegin(); it != near.rend(); ++it)
      if (hits(*it)) return *it;
    return nullptr;
  }
  return WalkFromTop(m_items, hits);
}

TFlowItem* TFlowItems::GetSiteAtPoint(TPoint point, THandleFlag handle, int filter) const {
  for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
    if ((filter & ifVisible) && !(*it)->GetVisible()) continue;
    const THandleFlag hit = (*it)->HandleTest(point);
    if (hit != hfNone && hit == handle) return *it;
  }
  return nullptr;
}

TFlowItem* TFlowItems::GetItemWithNearestSite(TPoint point, int maximum, int filter) const {
  TFlowItem* nearest = nullptr;
  const int bits = filter & (ifVisible | ifSelectable | ifNodes | ifLinks);
  WalkFromTop(m_items, [&](TFlowItem* item) {
    if (!Passes(item, bits)) return false;
    const TPoint site = item->GetNearestSite(point);
    const double dx = static_cast<double>(site.X) - point.X, dy = static_cast<double>(site.Y) - point.Y;
    const double squared = dx * dx + dy * dy;
    // Far beyond the nearest so far: no root needed to know it loses.
    if (maximum != -1 && squared > (maximum + 1.0) * (maximum + 1.0) * (1 + 1e-9)) return false;
    const double d = std::sqrt(squared);
    if (maximum == -1 || d <= maximum) {
      nearest = item;
      maximum = static_cast<int>(std::min(d, static_cast<double>(INT_MAX - 1)));
    }
    return false;
  });
  return nearest;
}
