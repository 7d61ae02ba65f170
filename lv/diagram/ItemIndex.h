#pragma once
// A uniform grid over what the chart's shapes and connectors may paint, so that a paint
// and a hit test look at the items near a rectangle instead of at every item. Items tell
// it when their geometry may have changed; it measures them again only when it is next
// asked, so that a batch of changes costs one measure per item.

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/vcl/Types.h"

class TFlowItem;

class TItemIndex {
 public:
  // What an item may paint or answer a hit test in, in page twips.
  using TExtent = vcl::TRect (*)(TFlowItem&);

  // Only plain shapes and connectors are kept; the index does not know the other kinds'
  // extents (lanes, groups, tables, ink), which every walk looks at itself. It lists
  // them, so that a walk need not look at every item to find them.
  static bool Kept(const TFlowItem& item);
  // True when the item is kept here: only then does Marked answer for it.
  bool Covers(const TFlowItem& item) const;

  void Add(TFlowItem& item);
  void Remove(TFlowItem& item);
  // The item's geometry may have changed.
  void Touch(TFlowItem& item);
  void TouchAll();
  void Clear();
  // The listed slots looked at to unlist items, counted since the index was made: what a
  // removal costs beyond the item itself.
  int64_t Scanned() const { return m_scanned; }

  // Marks the kept items whose extent meets `area` (edges included); `scale` names the
  // screen scale the extents depend on, and a new one measures every item again.
  void Mark(const vcl::TRect& area, TExtent extent, int64_t scale);
  // True when the item was marked by the last Mark.
  bool Marked(const TFlowItem& item) const;
  // True when the item was marked by the last Mark and its extent then lay wholly inside
  // `area`: whatever part of that extent the item paints meets the area too.
  bool MarkedInside(const TFlowItem& item, const vcl::TRect& area) const;
  // The items the last Mark marked, and after them every item of the kinds not kept
  // here, which the caller looks at itself; in no particular order.
  void AppendCandidates(std::vector<TFlowItem*>& out) const;

 private:
  struct TEntry {
    TFlowItem* item = nullptr;
    vcl::TRect extent;
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // the cells it is listed in; none when x1 < x0
    bool big = false;                      // listed with the big ones, not in cells
    bool dirty = true;
    uint32_t stamp = 0;
  };

  void Unlist(TEntry& entry);
  void List(TEntry& entry, int slot, TExtent extent);
  void Flush(TExtent extent);
  void Consider(int slot, const vcl::TRect& area);

  std::vector<TEntry> m_entries;
  std::vector<int> m_free;
  std::vector<int> m_dirty;
  std::vector<int> m_big;
  std::vector<int> m_marked;                // the slots the last Mark marked
  std::unordered_set<TFlowItem*> m_unkept;  // the items of the kinds not kept
  std::unordered_map<uint64_t, std::vector<int>> m_cells;
  uint32_t m_stamp = 0;
  int64_t m_scale = -1;
  int64_t m_scanned = 0;
};
