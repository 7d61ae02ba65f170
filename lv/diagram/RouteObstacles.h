#pragma once
// The boxes orthogonal connectors go round, listed once for a run of routes in which no
// shape moves (a layout's connector pass, the reroute at a batch's end), in a uniform grid
// so that each route looks only at the shapes near it. It answers what the walk over the
// chart's shapes answers, in the same order.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/vcl/Types.h"

class TFlowItem;

// Whether two boxes share a point, edges included.
bool BoxesMeet(const vcl::TRect& a, const vcl::TRect& b);

class TRouteObstacles {
 public:
  // Takes the boxes in the order given: `owners[i]` is the item of `boxes[i]`.
  void Build(std::vector<const TFlowItem*> owners, std::vector<vcl::TRect> boxes);
  // Appends the boxes that meet `area` (edges included), other than those of `begin` and
  // `end`, in the order they were given; where more than `most` meet it, more
  // than `most` of them (and perhaps not all).
  void Near(const vcl::TRect& area, const TFlowItem* begin, const TFlowItem* end, std::vector<vcl::TRect>& out,
            size_t most = SIZE_MAX);

 private:
  void Take(int slot, const vcl::TRect& area, const TFlowItem* begin, const TFlowItem* end);

  std::vector<const TFlowItem*> m_owners;
  std::vector<vcl::TRect> m_boxes;
  std::vector<uint32_t> m_stamps;
  std::vector<int> m_big;    // the boxes too big for the cells, looked at by every query
  std::vector<int> m_found;  // the query's slots, sorted before they are handed out
  std::unordered_map<uint64_t, std::vector<int>> m_cells;
  int64_t m_cell = 1;
  uint32_t m_stamp = 0;
};
