// The record of a move of shapes: the chart's geometry at a gesture's start, what changed
// since, and putting a record back.

#include "lv/diagram/FlowMoveRecord.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <typeinfo>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowShape.h"

namespace {

// The node kinds whose whole change a move can make is their stored box.
bool IsPlainNode(const TFlowItem& item) {
  const std::type_info& type = typeid(item);
  return type == typeid(TFlowNode) || type == typeid(TFlowShape) || type == typeid(TFlowText);
}

// A connector's caption box; none without a caption.
TFlowNode::TStoredBox CaptionBox(const TFlowItem& item) {
  const TFlowLinkText* caption = static_cast<const TFlowLink&>(item).GetTextNode();
  return caption ? caption->StoredBox() : TFlowNode::TStoredBox{};
}

// ---- The record's text ------------------------------------------------------------------

class TRecordWriter {
 public:
  void Node(const TFlowItem& item, const TFlowNode::TStoredBox& box) {
    Begin('N', item);
    for (const int value : {box.left, box.top, box.width, box.height}) Int(value);
    m_text += '\n';
  }
  void Link(const TFlowItem& item, const TFlowLink::TRouteState& route, const TFlowNode::TStoredBox& caption) {
    Begin('L', item);
    for (const int value : {caption.left, caption.top, caption.width, caption.height}) Int(value);
    for (const TPoint point : {route.begin, route.end}) Point(point);
    Int(route.beginAspect);
    Int(route.endAspect);
    Point(route.beginShift);
    Point(route.endShift);
    Int(static_cast<int64_t>(route.points.size()));
    for (const TPoint point : route.points) Point(point);
    m_text += '\n';
  }
  std::string Take() { return std::move(m_text); }

 private:
  // The item is only named: its id, and its address as the hint.
  void Begin(char kind, const TFlowItem& item) {
    m_text += kind;
    Int(item.UniqueID());
    Int(static_cast<int64_t>(reinterpret_cast<uintptr_t>(&item)));
  }
  void Point(TPoint point) {
    Int(point.X);
    Int(point.Y);
  }
  void Int(int64_t value) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    m_text += ' ';
    m_text.append(buffer, end);
  }

  std::string m_text;
};

// One line of a record, read.
struct TRecordLine {
  char kind = 0;
  int id = 0;
  uintptr_t hint = 0;
  TFlowNode::TStoredBox box;
  TFlowLink::TRouteState route;
  TFlowNode::TStoredBox caption;
  TFlowItem* item = nullptr;  // found in the chart
};

class TRecordReader {
 public:
  explicit TRecordReader(std::string_view text) : m_at(text.data()), m_end(text.data() + text.size()) {}

  // False at the end of the text, and (with `ok` cleared) at a line that does not read.
  bool Next(TRecordLine& line, bool& ok) {
    while (m_at < m_end && (*m_at == '\n' || *m_at == ' ')) ++m_at;
    if (m_at == m_end) return false;
    line = {};
    line.kind = *m_at++;
    int64_t hint = 0;
    ok = Int(line.id) && Int64(hint);
    line.hint = static_cast<uintptr_t>(hint);
    if (line.kind == 'N') {
      ok = ok && Int(line.box.left) && Int(line.box.top) && Int(line.box.width) && Int(line.box.height);
    } else if (line.kind == 'L') {
      TFlowLink::TRouteState& route = line.route;
      int count = 0;
      TFlowNode::TStoredBox& c = line.caption;
      ok = ok && Int(c.left) && Int(c.top) && Int(c.width) && Int(c.height) && Point(route.begin) && Point(route.end) &&
           Int(route.beginAspect) && Int(route.endAspect) && Point(route.beginShift) && Point(route.endShift) &&
           Int(count) && count >= 0 && count <= (m_end - m_at) / 2;
      for (int i = 0; ok && i < count; ++i) ok = Point(route.points.emplace_back());
    } else {
      ok = false;
    }
    return ok;
  }

 private:
  bool Int64(int64_t& value) {
    while (m_at < m_end && *m_at == ' ') ++m_at;
    const auto [end, error] = std::from_chars(m_at, m_end, value);
    m_at = end;
    return error == std::errc();
  }
  bool Int(int& value) {
    int64_t wide = 0;
    if (!Int64(wide) || wide < INT32_MIN || wide > INT32_MAX) return false;
    value = static_cast<int>(wide);
    return true;
  }
  bool Point(TPoint& point) { return Int(point.X) && Int(point.Y); }

  const char* m_at;
  const char* m_end;
};

// The chart's item of the line's id, of the line's kind; null when it holds none.
TFlowItem* FindLineItem(TFlowItems& items, const TRecordLine& line) {
  // The hint is followed only once the list says it holds an item there.
  auto* hinted = reinterpret_cast<TFlowItem*>(line.hint);
  TFlowItem* item = items.Contains(hinted) && hinted->UniqueID() == line.id ? hinted : nullptr;
  if (!item) item = items.GetItem(items.IndexOfWithID(line.id));
  if (!item) return nullptr;
  if (line.kind == 'N') return IsPlainNode(*item) ? item : nullptr;
  return dynamic_cast<TFlowLink*>(item) ? item : nullptr;
}

}  // namespace

// ---- The chart's geometry ----------------------------------------------------------------

TChartGeometry::TChartGeometry(TFlowChart& chart) : m_chart(chart) {
  TFlowItems& items = chart.Items();
  m_nextID = items.NextID;
  m_items.reserve(static_cast<size_t>(items.GetCount()));
  for (int i = 0; i < items.GetCount(); ++i) {
    m_items.push_back(Take(*items.GetItem(i)));
    m_untold = m_untold || m_items.back().kind == EKind::kUntold;
  }
}

TChartGeometry::TItem TChartGeometry::Take(TFlowItem& item) {
  TItem taken;
  taken.item = &item;
  taken.id = item.UniqueID();
  taken.zOrder = item.ZOrder();
  if (auto* link = dynamic_cast<TFlowLink*>(&item)) {
    taken.kind = EKind::kRoute;
    taken.route = link->RouteState();
    taken.caption = CaptionBox(*link);
    taken.beginNode = link->BeginNode();
    taken.endNode = link->EndNode();
    taken.beginSite = link->BeginSite();
    taken.endSite = link->EndSite();
    taken.type = link->Type();
  } else if (auto* lane = dynamic_cast<TFlowLane*>(&item)) {
    taken.kind = EKind::kLane;
    taken.box = lane->StoredBox();
    taken.laneLength = lane->Length();
    for (int i = 0; i < lane->Members().GetCount(); ++i) taken.members.push_back(lane->Members().GetItem(i));
  } else if (IsPlainNode(item)) {
    taken.kind = EKind::kBox;
    taken.box = static_cast<TFlowNode&>(item).StoredBox();
  }
  return taken;
}

bool TChartGeometry::KeepsAllButGeometry(const TItem& taken, TFlowItem& item) {
  if (&item != taken.item || item.UniqueID() != taken.id || item.ZOrder() != taken.zOrder) return false;
  switch (taken.kind) {
    case EKind::kBox: return true;
    case EKind::kRoute: {
      const auto& link = static_cast<const TFlowLink&>(item);
      return link.BeginNode() == taken.beginNode && link.EndNode() == taken.endNode &&
             link.BeginSite() == taken.beginSite && link.EndSite() == taken.endSite && link.Type() == taken.type;
    }
    case EKind::kLane: {
      const auto& lane = static_cast<const TFlowLane&>(item);
      if (lane.StoredBox() != taken.box || lane.Length() != taken.laneLength ||
          lane.Members().GetCount() != static_cast<int>(taken.members.size()))
        return false;
      for (int i = 0; i < lane.Members().GetCount(); ++i)
        if (lane.Members().GetItem(i) != taken.members[static_cast<size_t>(i)]) return false;
      return true;
    }
    case EKind::kUntold: return false;
  }
  return false;
}

bool TChartGeometry::OnlyGeometryCanChange() const {
  if (m_untold || m_chart.Layout()) return false;
  if (std::any_of(m_items.begin(), m_items.end(), [](const TItem& item) { return item.kind == EKind::kLane; }))
    return false;
  TFlowItems& selection = m_chart.Selection();
  for (int i = 0; i < selection.GetCount(); ++i)
    if (!IsPlainNode(*selection.GetItem(i))) return false;
  return true;
}

std::optional<std::string> TChartGeometry::MovedSince() const {
  TFlowItems& items = m_chart.Items();
  if (m_untold || items.NextID != m_nextID || items.GetCount() != static_cast<int>(m_items.size())) return std::nullopt;
  // The boxes first: putting a record back sets the nodes before the connectors on them.
  TRecordWriter nodes, links;
  for (size_t i = 0; i < m_items.size(); ++i) {
    const TItem& taken = m_items[i];
    TFlowItem& item = *items.GetItem(static_cast<int>(i));
    if (!KeepsAllButGeometry(taken, item)) return std::nullopt;
    if (taken.kind == EKind::kBox && static_cast<TFlowNode&>(item).StoredBox() != taken.box)
      nodes.Node(item, taken.box);
    if (taken.kind == EKind::kRoute) {
      auto& link = static_cast<TFlowLink&>(item);
      if (link.RouteState() != taken.route || CaptionBox(link) != taken.caption)
        links.Link(item, taken.route, taken.caption);
    }
  }
  return nodes.Take() + links.Take();
}

// ---- Putting a record back -----------------------------------------------------------------

std::optional<std::string> SwapMovedGeometry(TFlowChart& chart, std::string_view record) {
  std::vector<TRecordLine> lines;
  TRecordReader reader(record);
  bool ok = true;
  for (TRecordLine line; reader.Next(line, ok);) lines.push_back(std::move(line));
  if (!ok) return std::nullopt;
  TFlowItems& items = chart.Items();
  TRecordWriter now;
  for (TRecordLine& line : lines) {
    line.item = FindLineItem(items, line);
    if (!line.item) return std::nullopt;
    if (line.kind == 'N')
      now.Node(*line.item, static_cast<TFlowNode&>(*line.item).StoredBox());
    else
      now.Link(*line.item, static_cast<TFlowLink&>(*line.item).RouteState(), CaptionBox(*line.item));
  }
  for (const TRecordLine& line : lines)
    if (line.kind == 'N') static_cast<TFlowNode&>(*line.item).RestoreBox(line.box);
  for (const TRecordLine& line : lines) {
    if (line.kind != 'L') continue;
    auto& link = static_cast<TFlowLink&>(*line.item);
    // The caption goes back to its box first and is placed along the route from there, as
    // a read places it.
    if (TFlowLinkText* caption = link.GetTextNode()) caption->RestoreBox(line.caption);
    link.RestoreRoute(line.route);
  }
  return now.Take();
}
