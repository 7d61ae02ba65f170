#include "platform/html/browser/CaretMoves.h"

#include <algorithm>

namespace html::browser {

Point CaretPoint(const TextMap& map, size_t p) {
  p = std::min(p, map.Size());
  if (p > 0 && map.Units()[p - 1] != kBreakUnit) return map.EndPointAt(p);
  return map.PointAt(p);
}

namespace {

// The client top-left of the caret at position `p`; false where the layout places none.
bool LineTop(const CaretMove& m, size_t p, LONG& x, LONG& y) {
  Point q = CaretPoint(m.map, p);
  POINT where{0, 0};
  if (!m.layout || !q.node || !m.layout->CaretLocation(*q.node, q.offset, where)) return false;
  x = where.x;
  y = where.y;
  return true;
}

// Home and End: the first or last position of the caret's line, which a break or the first
// unit placed on another line ends.
size_t LineEdge(const CaretMove& m, size_t pos, bool placed, LONG y) {
  const std::u16string& units = m.map.Units();
  size_t n = m.map.Size(), to = pos;
  bool back = m.key == CaretKey::kHome;
  for (size_t steps = 0; steps < kMaxLineWalk; ++steps) {
    if (back ? to == 0 : to >= n) break;
    if (units[back ? to - 1 : to] == kBreakUnit) break;
    size_t next = back ? to - 1 : to + 1;
    LONG nx = 0, ny = 0;
    if (placed && LineTop(m, next, nx, ny) && ny != y) break;
    to = next;
  }
  return to;
}

bool Downward(CaretKey key) { return key == CaretKey::kDown || key == CaretKey::kPageDown; }

// Up and Down without a layout: the same column of the line the breaks put before or after.
size_t LineByBreaks(const CaretMove& m, size_t pos) {
  const std::u16string& units = m.map.Units();
  size_t n = m.map.Size();
  size_t lineStart = pos;
  while (lineStart > 0 && units[lineStart - 1] != kBreakUnit) --lineStart;
  size_t column = pos - lineStart;
  if (Downward(m.key)) {
    size_t next = pos;
    while (next < n && units[next] != kBreakUnit) ++next;
    if (next >= n) return n;
    ++next;
    size_t to = next;
    while (to < n && to - next < column && units[to] != kBreakUnit) ++to;
    return to;
  }
  if (lineStart == 0) return 0;
  size_t prevStart = lineStart - 1;
  while (prevStart > 0 && units[prevStart - 1] != kBreakUnit) --prevStart;
  return std::min(prevStart + column, lineStart - 1);
}

// The top of the next (or previous) line: that of the first unit placed on another line;
// false when there is none.
bool NextLineTop(const CaretMove& m, size_t pos, LONG y, LONG& top) {
  size_t n = m.map.Size(), p = pos;
  bool down = Downward(m.key);
  for (size_t steps = 0; steps < kMaxLineWalk; ++steps) {
    if (down ? p >= n : p == 0) break;
    p = down ? p + 1 : p - 1;
    LONG nx = 0, ny = 0;
    if (LineTop(m, p, nx, ny) && ny != y) {
      top = ny;
      return true;
    }
  }
  return false;
}

// Up, Down, Page Up and Page Down over a layout: the position nearest the caret's left
// on the line (or the page) above or below.
size_t LineByLayout(const CaretMove& m, size_t pos, LONG x, LONG y) {
  size_t n = m.map.Size();
  bool down = Downward(m.key);
  LONG targetY = y;
  if (m.key == CaretKey::kPageUp || m.key == CaretKey::kPageDown) {
    LayoutRect view;
    Element* body = m.scope.OwnerDocument().Body();
    LONG height = body && m.layout->ClientBox(*body, view) ? view.height : kDefaultPageHeight;
    targetY = y + (down ? height : -height);
  } else if (!NextLineTop(m, pos, y, targetY)) {
    return down ? n : 0;
  }
  Node* node = nullptr;
  int offset = 0;
  if (m.layout->PointToPosition(x, std::max<LONG>(targetY, 0) + 1, node, offset) && node &&
      (node == &m.scope || m.scope.Contains(node)))
    return std::min(m.map.PositionOf(Point{node, offset}), n);
  return down ? n : 0;
}

}  // namespace

size_t CaretTarget(const CaretMove& m) {
  size_t n = m.map.Size(), pos = std::min(m.from, n);
  bool far = m.reach == CaretReach::kFar;
  LONG x = 0, y = 0;
  bool placed = LineTop(m, pos, x, y);
  switch (m.key) {
    case CaretKey::kLeft: return far ? m.map.PreviousWord(pos) : (pos > 0 ? pos - 1 : 0);
    case CaretKey::kRight: return far ? m.map.NextWord(pos) : std::min(n, pos + 1);
    case CaretKey::kHome:
    case CaretKey::kEnd:
      if (far) return m.key == CaretKey::kHome ? 0 : n;
      return LineEdge(m, pos, placed, y);
    default: return placed ? LineByLayout(m, pos, x, y) : LineByBreaks(m, pos);
  }
}

}  // namespace html::browser
