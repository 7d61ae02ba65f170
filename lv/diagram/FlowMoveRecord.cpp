// The record of a move of shapes: the chart's geometry at a gesture's start, what changed
// since, and putting a record back.

#include "lv/diagram/FlowMoveRecord.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <typeinfo>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowShape.h"

namespace {

// The node kinds whose whole change a move can make is their stored box: a group's frame
// follows its members, which are items of their own.
bool IsBoxNode(const TFlowItem& item) {
  const std::type_info& type = typeid(item);
  return type == typeid(TFlowNode) || type == typeid(TFlowShape) || type == typeid(TFlowText) ||
         type == typeid(TFlowGroup);
}

bool IsLane(const TFlowItem& item) { return dynamic_cast<const TFlowLane*>(&item) != nullptr; }

// The ids of a lane's members in their order.
std::vector<int> MemberIds(const TFlowLane& lane) {
  std::vector<int> ids;
  ids.reserve(static_cast<size_t>(lane.Members().GetCount()));
  for (int i = 0; i < lane.Members().GetCount(); ++i) ids.push_back(lane.Members().GetItem(i)->UniqueID());
  return ids;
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
  // A lane; members null when the line leaves them as they are.
  void Lane(const TFlowItem& item, const TFlowNode::TStoredBox& box, int length, const std::vector<int>* members) {
    Begin('A', item);
    for (const int value : {box.left, box.top, box.width, box.height, length}) Int(value);
    Int(members ? static_cast<int64_t>(members->size()) : -1);
    if (members)
      for (const int id : *members) Int(id);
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
  int length = 0;
  bool hasMembers = false;
  std::vector<int> memberIds;
  std::vector<TFlowItem*> members;  // found in the chart
  TFlowItem* item = nullptr;        // found in the chart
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
      ok = ok && Box(line.box);
    } else if (line.kind == 'A') {
      int count = 0;
      ok = ok && Box(line.box) && Int(line.length) && Int(count) && count >= -1 && count <= (m_end - m_at) / 2;
      line.hasMembers = count >= 0;
      for (int i = 0; ok && i < count; ++i) ok = Int(line.memberIds.emplace_back());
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
  bool Box(TFlowNode::TStoredBox& box) { return Int(box.left) && Int(box.top) && Int(box.width) && Int(box.height); }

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
  switch (line.kind) {
    case 'N': return IsBoxNode(*item) ? item : nullptr;
    case 'A': return IsLane(*item) ? item : nullptr;
    default: return dynamic_cast<TFlowLink*>(item) ? item : nullptr;
  }
}

// The lane line's members found in the chart; false when one is gone.
bool FindLineMembers(TFlowItems& items, TRecordLine& line) {
  line.members.reserve(line.memberIds.size());
  for (const int id : line.memberIds) {
    TFlowItem* member = items.GetItem(items.IndexOfWithID(id));
    if (!member) return false;
    line.members.push_back(member);
  }
  return true;
}

}  // namespace

// ---- The chart's geometry ----------------------------------------------------------------

TChartGeometry::TChartGeometry(TFlowChart& chart) : m_chart(chart) {
  TFlowItems& items = chart.Items();
  m_nextID = items.NextID;
  m_items.reserve(static_cast<size_t>(items.GetCount()));
  for (int i = 0; i < items.GetCount(); ++i) {
    TFlowItem& item = *items.GetItem(i);
    m_items.push_back(Take(item));
    // Only a move reaches such an item: as one of the selection, or with its group.
    if (m_items.back().kind == EKind::kUntold && (item.GetSelected() || item.Group())) m_untoldInReach = true;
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
    taken.members = MemberIds(*lane);
  } else if (IsBoxNode(item)) {
    taken.kind = EKind::kBox;
    taken.box = static_cast<TFlowNode&>(item).StoredBox();
  }
  return taken;
}

bool TChartGeometry::KeepsAllButGeometry(const TItem& taken, TFlowItem& item) {
  if (&item != taken.item || item.UniqueID() != taken.id || item.ZOrder() != taken.zOrder) return false;
  switch (taken.kind) {
    case EKind::kBox:
    case EKind::kLane:
    case EKind::kUntold: return true;
    case EKind::kRoute: {
      const auto& link = static_cast<const TFlowLink&>(item);
      return link.BeginNode() == taken.beginNode && link.EndNode() == taken.endNode &&
             link.BeginSite() == taken.beginSite && link.EndSite() == taken.endSite && link.Type() == taken.type;
    }
  }
  return false;
}

bool TChartGeometry::OnlyGeometryCanChange() const {
  if (m_untoldInReach || m_chart.Layout()) return false;
  TFlowItems& selection = m_chart.Selection();
  for (int i = 0; i < selection.GetCount(); ++i)
    if (!IsBoxNode(*selection.GetItem(i)) && !IsLane(*selection.GetItem(i))) return false;
  return true;
}

std::optional<std::string> TChartGeometry::MovedSince() const {
  TFlowItems& items = m_chart.Items();
  if (m_untoldInReach || items.NextID != m_nextID || items.GetCount() != static_cast<int>(m_items.size()))
    return std::nullopt;
  // The boxes first, then the lanes round them: putting a record back sets the nodes before
  // the connectors on them.
  TRecordWriter nodes, lanes, links;
  for (size_t i = 0; i < m_items.size(); ++i) {
    const TItem& taken = m_items[i];
    TFlowItem& item = *items.GetItem(static_cast<int>(i));
    if (!KeepsAllButGeometry(taken, item)) return std::nullopt;
    if (taken.kind == EKind::kBox && static_cast<TFlowNode&>(item).StoredBox() != taken.box)
      nodes.Node(item, taken.box);
    if (taken.kind == EKind::kLane) {
      const auto& lane = static_cast<const TFlowLane&>(item);
      const bool joined = MemberIds(lane) != taken.members;
      if (joined || lane.StoredBox() != taken.box || lane.Length() != taken.laneLength)
        lanes.Lane(item, taken.box, taken.laneLength, joined ? &taken.members : nullptr);
    }
    if (taken.kind == EKind::kRoute) {
      auto& link = static_cast<TFlowLink&>(item);
      if (link.RouteState() != taken.route || CaptionBox(link) != taken.caption)
        links.Link(item, taken.route, taken.caption);
    }
  }
  return nodes.Take() + lanes.Take() + links.Take();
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
  bool lanes = false;
  for (TRecordLine& line : lines) {
    line.item = FindLineItem(items, line);
    if (!line.item || !FindLineMembers(items, line)) return std::nullopt;
    if (line.kind == 'N') {
      now.Node(*line.item, static_cast<TFlowNode&>(*line.item).StoredBox());
    } else if (line.kind == 'A') {
      const auto& lane = static_cast<TFlowLane&>(*line.item);
      const std::vector<int> members = line.hasMembers ? MemberIds(lane) : std::vector<int>{};
      now.Lane(lane, lane.StoredBox(), lane.Length(), line.hasMembers ? &members : nullptr);
      lanes = true;
    } else {
      now.Link(*line.item, static_cast<TFlowLink&>(*line.item).RouteState(), CaptionBox(*line.item));
    }
  }
  for (const TRecordLine& line : lines)
    if (line.kind == 'N') static_cast<TFlowNode&>(*line.item).RestoreBox(line.box);
  for (const TRecordLine& line : lines) {
    if (line.kind != 'A') continue;
    auto& lane = static_cast<TFlowLane&>(*line.item);
    lane.RestoreBox(line.box);
    lane.RestoreLength(line.length);
    if (line.hasMembers) lane.RestoreMembers(line.members);
  }
  // The lanes' manager measures them again, as a read of the diagram has it do.
  if (lanes) chart.CrossFunction().UpdateWorkspace();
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
