/*
 * Finds the boxes that meet an area with the help of a grid. Build files the number of each box
 * under the grid cells it covers, or in a separate list when it covers too many, and Near gathers
 * candidates from the cells the area covers and from that list. Both use the cell size that Build
 * derives, so Build comes before the queries it serves. Take drops repeats, the two end items and
 * boxes that miss the area. A query writes to the stamps and the found list, so one object cannot
 * serve two threads at once.
 */
#include "lv/diagram/RouteObstacles.h"

#include <algorithm>

using vcl::TRect;

namespace {

// A box over more cells than this is looked at by every query instead.
constexpr int64_t kMostCells = 64;

// Rounds down for negative values too, so cells on both sides of 0 are equally wide: with cells of
// 256, -1 gives -1 and -257 gives -2.
int64_t CellOf(int v, int64_t cell) {
  const int64_t x = v;
  return x >= 0 ? x / cell : -((-x + cell - 1) / cell);
}

uint64_t Key(int64_t x, int64_t y) { return (static_cast<uint64_t>(x) << 32) ^ static_cast<uint32_t>(y); }

}  // namespace

bool BoxesMeet(const TRect& a, const TRect& b) {
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

void TRouteObstacles::Build(std::vector<const TFlowItem*> owners, std::vector<TRect> boxes) {
  m_owners = std::move(owners);
  m_boxes = std::move(boxes);
  m_stamps.assign(m_boxes.size(), 0);
  m_stamp = 0;
  m_big.clear();
  m_cells.clear();
  // Cells about twice a shape's mean size: a query over a route's ends meets a few.
  int64_t sum = 0;
  for (const TRect& r : m_boxes) sum += std::max(int64_t{r.Right} - r.Left, int64_t{r.Bottom} - r.Top);
  const int64_t mean = m_boxes.empty() ? 0 : sum / static_cast<int64_t>(m_boxes.size());
  m_cell = std::clamp<int64_t>(2 * mean, 256, int64_t{1} << 24);
  for (size_t i = 0; i < m_boxes.size(); ++i) {
    const TRect& r = m_boxes[i];
    const int64_t x0 = CellOf(r.Left, m_cell), x1 = CellOf(r.Right, m_cell);
    const int64_t y0 = CellOf(r.Top, m_cell), y1 = CellOf(r.Bottom, m_cell);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMostCells) {
      m_big.push_back(static_cast<int>(i));
      continue;
    }
    for (int64_t x = x0; x <= x1; ++x)
      for (int64_t y = y0; y <= y1; ++y) m_cells[Key(x, y)].push_back(static_cast<int>(i));
  }
}

void TRouteObstacles::Take(int slot, const TRect& area, const TFlowItem* begin, const TFlowItem* end) {
  const auto i = static_cast<size_t>(slot);
  if (m_stamps[i] == m_stamp) return;
  m_stamps[i] = m_stamp;
  if (m_owners[i] == begin || m_owners[i] == end || !BoxesMeet(m_boxes[i], area)) return;
  m_found.push_back(slot);
}

void TRouteObstacles::Near(const TRect& area, const TFlowItem* begin, const TFlowItem* end, std::vector<TRect>& out,
                           size_t most) {
  // Zero is the mark of a box not yet seen, so when the counter wraps the old stamps are cleared
  // and counting restarts at 1.
  if (++m_stamp == 0) {
    std::fill(m_stamps.begin(), m_stamps.end(), 0);
    m_stamp = 1;
  }
  m_found.clear();
  const int64_t x0 = CellOf(area.Left, m_cell), x1 = CellOf(area.Right, m_cell);
  const int64_t y0 = CellOf(area.Top, m_cell), y1 = CellOf(area.Bottom, m_cell);
  const auto full = [&] { return m_found.size() > most; };
  if ((x1 - x0 + 1) * (y1 - y0 + 1) > static_cast<int64_t>(m_boxes.size())) {
    // An area over more cells than there are boxes: every box is looked at once.
    for (size_t i = 0; i < m_boxes.size() && !full(); ++i) Take(static_cast<int>(i), area, begin, end);
  } else {
    for (int64_t x = x0; x <= x1 && !full(); ++x)
      for (int64_t y = y0; y <= y1 && !full(); ++y)
        if (const auto cell = m_cells.find(Key(x, y)); cell != m_cells.end())
          for (int slot : cell->second) Take(slot, area, begin, end);
    for (size_t i = 0; i < m_big.size() && !full(); ++i) Take(m_big[i], area, begin, end);
  }
  // Cells hand out slots in grid order; sorting restores the order Build was given.
  std::sort(m_found.begin(), m_found.end());
  for (int slot : m_found) out.push_back(m_boxes[static_cast<size_t>(slot)]);
}
