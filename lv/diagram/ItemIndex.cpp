/*
 * Sorts items into square grid cells and stamps those that meet an area. Add and Touch merely
 * queue a slot in m_dirty; Mark empties that queue, measuring and listing each item again, and
 * then stamps what it finds with a new m_stamp. Marked, MarkedInside and AppendCandidates read
 * those stamps, so they answer for the latest Mark. An item carries its index and slot itself, so
 * finding its entry needs no search.
 */
#include "lv/diagram/ItemIndex.h"

#include <algorithm>
#include <iterator>

#include "lv/diagram/FlowItem.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"

namespace {

// Cells of 4096 twips: a few screens at zoom 100 cover a handful of cells.
constexpr int kCellShift = 12;
// An item over more cells than this is looked at by every query instead.
constexpr long long kMostCells = 64;

// The shift rounds down below zero too, so the cells beside the origin are as wide as the rest:
// 4095 falls in cell 0, 4096 in cell 1 and -1 in cell -1.
int CellOf(int coordinate) { return coordinate >> kCellShift; }

// Each half passes through uint32_t, or a negative y would spread its sign bits over the half of
// x.
uint64_t Key(int x, int y) { return (uint64_t{static_cast<uint32_t>(x)} << 32) | static_cast<uint32_t>(y); }

long long CellsIn(int x0, int y0, int x1, int y1) {
  return (static_cast<long long>(x1) - x0 + 1) * (static_cast<long long>(y1) - y0 + 1);
}

bool Meets(const vcl::TRect& a, const vcl::TRect& b) {
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

}  // namespace

bool TItemIndex::Kept(const TFlowItem& item) {
  if (item.IsGroup()) return false;
  if (dynamic_cast<const TFlowLink*>(&item)) return true;
  return dynamic_cast<const TFlowShape*>(&item) || dynamic_cast<const TFlowText*>(&item);
}

bool TItemIndex::Covers(const TFlowItem& item) const { return item.m_index == this; }

void TItemIndex::Add(TFlowItem& item) {
  if (item.m_index) return;
  if (!Kept(item)) {
    m_unkept.insert(&item);
    return;
  }
  // A freed slot is used again before the vector grows; entries never shift, so the slots held by
  // other items stay valid.
  int slot = static_cast<int>(m_entries.size());
  if (!m_free.empty()) {
    slot = m_free.back();
    m_free.pop_back();
  } else {
    m_entries.emplace_back();
  }
  TEntry& entry = m_entries[static_cast<size_t>(slot)];
  entry = TEntry{};
  entry.item = &item;
  item.m_index = this;
  item.m_indexSlot = slot;
  // A fresh entry is already dirty, so Touch would return early; the slot is queued here directly.
  m_dirty.push_back(slot);
}

void TItemIndex::Remove(TFlowItem& item) {
  if (item.m_index != this) {
    m_unkept.erase(&item);
    return;
  }
  TEntry& entry = m_entries[static_cast<size_t>(item.m_indexSlot)];
  // This comes before the resets below, because Unlist takes the slot number from the entry's
  // item.
  Unlist(entry);
  m_free.push_back(item.m_indexSlot);
  entry = TEntry{};
  entry.dirty = false;
  item.m_index = nullptr;
  item.m_indexSlot = -1;
}

void TItemIndex::Touch(TFlowItem& item) {
  if (item.m_index != this) return;
  TEntry& entry = m_entries[static_cast<size_t>(item.m_indexSlot)];
  if (entry.dirty) return;
  entry.dirty = true;
  m_dirty.push_back(item.m_indexSlot);
}

void TItemIndex::TouchAll() {
  for (TEntry& entry : m_entries)
    if (entry.item) Touch(*entry.item);
}

void TItemIndex::Clear() {
  // The items outlive the listing, so their back links are cleared; otherwise a later Add would
  // take them for listed and do nothing.
  for (TEntry& entry : m_entries)
    if (entry.item) entry.item->m_index = nullptr, entry.item->m_indexSlot = -1;
  m_entries.clear();
  m_free.clear();
  m_dirty.clear();
  m_big.clear();
  m_marked.clear();
  m_unkept.clear();
  m_cells.clear();
}

void TItemIndex::Unlist(TEntry& entry) {
  const int slot = entry.item ? entry.item->m_indexSlot : -1;
  const auto drop = [this, slot](std::vector<int>& slots) {
    auto it = std::find(slots.begin(), slots.end(), slot);
    m_scanned += std::distance(slots.begin(), it) + 1;
    // Order within a list has no meaning, so the last slot fills the gap and nothing shifts.
    if (it != slots.end()) *it = slots.back(), slots.pop_back();
  };
  if (entry.big) drop(m_big);
  for (int x = entry.x0; x <= entry.x1; ++x)
    for (int y = entry.y0; y <= entry.y1; ++y) {
      auto cell = m_cells.find(Key(x, y));
      if (cell == m_cells.end()) continue;
      drop(cell->second);
      if (cell->second.empty()) m_cells.erase(cell);
    }
  entry.big = false;
  // Leaves an empty range of columns, so unlisting the entry again visits no cell.
  entry.x1 = entry.x0 - 1;
}

void TItemIndex::List(TEntry& entry, int slot, TExtent extent) {
  entry.extent = extent(*entry.item);
  const vcl::TRect& r = entry.extent;
  const int x0 = CellOf(std::min(r.Left, r.Right)), x1 = CellOf(std::max(r.Left, r.Right));
  const int y0 = CellOf(std::min(r.Top, r.Bottom)), y1 = CellOf(std::max(r.Top, r.Bottom));
  // An extent of 8 by 8 cells makes 64 and is still listed in cells; 9 by 8 makes 72 and goes to
  // m_big.
  if (CellsIn(x0, y0, x1, y1) > kMostCells) {
    entry.big = true;
    m_big.push_back(slot);
    return;
  }
  entry.x0 = x0, entry.y0 = y0, entry.x1 = x1, entry.y1 = y1;
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) m_cells[Key(x, y)].push_back(slot);
}

void TItemIndex::Flush(TExtent extent) {
  for (const int slot : m_dirty) {
    TEntry& entry = m_entries[static_cast<size_t>(slot)];
    // A slot freed and reused before the flush is queued twice: the first turn clears dirty and
    // the second is skipped. A slot freed and not reused has no item.
    if (!entry.item || !entry.dirty) continue;
    Unlist(entry);
    List(entry, slot, extent);
    entry.dirty = false;
  }
  m_dirty.clear();
}

void TItemIndex::Consider(int slot, const vcl::TRect& area) {
  TEntry& entry = m_entries[static_cast<size_t>(slot)];
  // An item listed in several cells is met several times; the stamp lets it into m_marked once.
  if (entry.stamp == m_stamp || !Meets(entry.extent, area)) return;
  entry.stamp = m_stamp;
  m_marked.push_back(slot);
}

void TItemIndex::Mark(const vcl::TRect& area, TExtent extent, int64_t scale) {
  // Must come before Flush, so that the extents are measured for the new scale within this call.
  if (scale != m_scale) TouchAll(), m_scale = scale;
  Flush(extent);
  m_marked.clear();
  // A new stamp unmarks every entry at once without visiting them. Zero is kept for entries not
  // yet marked.
  if (++m_stamp == 0) {
    // The stamps wrapped: none may claim the new one.
    for (TEntry& entry : m_entries) entry.stamp = 0;
    m_stamp = 1;
  }
  // An area turned inside out still meets the items across its span.
  const int x0 = CellOf(std::min(area.Left, area.Right)), x1 = CellOf(std::max(area.Left, area.Right));
  const int y0 = CellOf(std::min(area.Top, area.Bottom)), y1 = CellOf(std::max(area.Top, area.Bottom));
  // With more cells in the area than are in use, going through the entries takes fewer steps: 100
  // by 100 cells would mean 10000 lookups even if 50 are filled. This walk meets the big items
  // too, hence the return before m_big.
  if (CellsIn(x0, y0, x1, y1) > static_cast<long long>(m_cells.size())) {
    for (size_t slot = 0; slot < m_entries.size(); ++slot)
      if (m_entries[slot].item) Consider(static_cast<int>(slot), area);
    return;
  }
  for (const int slot : m_big) Consider(slot, area);
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) {
      auto cell = m_cells.find(Key(x, y));
      if (cell == m_cells.end()) continue;
      for (const int slot : cell->second) Consider(slot, area);
    }
}

bool TItemIndex::Marked(const TFlowItem& item) const {
  return item.m_index == this && m_entries[static_cast<size_t>(item.m_indexSlot)].stamp == m_stamp;
}

bool TItemIndex::MarkedInside(const TFlowItem& item, const vcl::TRect& area) const {
  if (!Marked(item)) return false;
  const vcl::TRect& e = m_entries[static_cast<size_t>(item.m_indexSlot)].extent;
  return e.Left <= e.Right && e.Top <= e.Bottom && area.Left <= e.Left && e.Right <= area.Right && area.Top <= e.Top &&
         e.Bottom <= area.Bottom;
}

void TItemIndex::AppendCandidates(std::vector<TFlowItem*>& out) const {
  for (const int slot : m_marked) {
    const TEntry& entry = m_entries[static_cast<size_t>(slot)];
    // An item removed since the Mark leaves its slot in m_marked; the slot is then empty, or
    // reused with stamp 0, and is passed over.
    if (entry.item && entry.stamp == m_stamp) out.push_back(entry.item);
  }
  out.insert(out.end(), m_unkept.begin(), m_unkept.end());
}
