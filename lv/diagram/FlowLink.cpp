// Connectors: their ends and heads, attaching to nodes, dragging and moving, hit tests,
// the interior points of each kind, the caption's place and the connector element.

#include "lv/diagram/FlowLink.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>
#include <vector>

#include "lv/diagram/DiagramXml.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowSettings.h"
#include "lv/diagram/PathOrthogonal.h"
#include "platform/base/Saturate.h"

namespace {

uint64_t g_spreadListVisits = 0;

using platform::SaturatedInt;
using platform::TruncatedInt;

TPoint Centre(const TRect& r) {
  return {static_cast<int>((static_cast<long long>(r.Left) + r.Right) / 2),
          static_cast<int>((static_cast<long long>(r.Top) + r.Bottom) / 2)};
}

TPoint ToPoint(double x, double y) { return {TruncatedInt(x), TruncatedInt(y)}; }

TPoint Moved(TPoint p, long long dx, long long dy) { return {SaturatedInt(p.X + dx), SaturatedInt(p.Y + dy)}; }
TRect Grown(const TRect& r, long long by) {
  return {SaturatedInt(r.Left - by), SaturatedInt(r.Top - by), SaturatedInt(r.Right + by), SaturatedInt(r.Bottom + by)};
}

// Whether two spans [a0, a1] and [b0, b1] share more than a point.
bool SpansOverlap(int a0, int a1, int b0, int b1) { return a0 < b1 && b0 < a1; }

}  // namespace

bool TFlowLink::RoutesRound(const TFlowItem* item) { return item && item->BlocksRoutes() && item->GetVisible(); }

namespace {

void Widen(TRect& r, TPoint p) {
  r.Left = std::min(r.Left, p.X);
  r.Top = std::min(r.Top, p.Y);
  r.Right = std::max(r.Right, p.X);
  r.Bottom = std::max(r.Bottom, p.Y);
}

int HandleSize(const TFlowChart* chart) { return chart ? const_cast<TFlowChart*>(chart)->Handles().Size() : 0; }

// The handle size as the page sees it, so that handles keep their size on screen.
int ScaledHandleSize(const TFlowChart* chart) {
  if (!chart) return 0;
  return static_cast<int>(HandleSize(chart) / (chart->GetZoom() / 100.0));
}

constexpr int kHeadLengths[] = {0, 75, 120, 165, 210, 255};

// Route sides of the sites: top, right, bottom, left; -1 leaves the side to be chosen.
int SideOfSite(const TFlowNode* node, THandleFlag site) {
  if (!node) return -1;
  switch (site) {
    case hfTop: return 0;
    case hfRight: return 1;
    case hfBottom: return 2;
    case hfLeft: return 3;
    default: return -1;
  }
}

// How far apart connectors that would lie on one another are drawn: a sixth of an inch,
// more than a default head is wide, so that two heads side by side stay apart; less where
// the smaller node is narrow, so that every moved end stays on its node.
constexpr double kSpreadStep = 240;
bool Spreads(TLinkType type) { return type == ltLine || type == ltOrthogonal || type == ltOrthogonalTweaked; }

bool IsBlank(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; });
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Arrow heads

namespace {

// The cosines and sines of a circle cut into `steps` (8 to 720) equal angles, as the heads
// use them, with their least and greatest; each count is computed once, so a pass
// re-shaping many heads costs no trigonometry.
struct TCircleSteps {
  std::vector<std::pair<double, double>> steps;
  double leastCos = 0, mostCos = 0, leastSin = 0, mostSin = 0;
};

const TCircleSteps& CircleSteps(int steps) {
  static thread_local std::array<TCircleSteps, 721> tables;
  TCircleSteps& table = tables[static_cast<size_t>(steps)];
  if (table.steps.empty()) {
    for (int i = 0; i < steps; ++i) {
      const double a = 2 * std::numbers::pi * i / steps;
      table.steps.emplace_back(std::cos(a), std::sin(a));
    }
    for (const auto& [cosine, sine] : table.steps) {
      table.leastCos = std::min(table.leastCos, cosine), table.mostCos = std::max(table.mostCos, cosine);
      table.leastSin = std::min(table.leastSin, sine), table.mostSin = std::max(table.mostSin, sine);
    }
  }
  return table;
}

// Where a head lies on its line: its length, the line's run and the share of it the head
// takes.
struct THeadFrame {
  int h = 0;
  double dx = 0, dy = 0, r = 0;
};

THeadFrame HeadFrame(TPoint from, TPoint to, const TArrowSettings& settings, int penWidth) {
  THeadFrame f;
  f.h = ArrowHeadLength(settings.Size(), penWidth);
  f.dx = static_cast<double>(to.X) - from.X, f.dy = static_cast<double>(to.Y) - from.Y;
  double n = std::trunc(std::sqrt(f.dx * f.dx + f.dy * f.dy));
  if (n == 0) n = std::max(1, TwipsPerPixelX());
  f.r = f.h / n;
  return f;
}

bool IsCircle(TFlowArrowType type) {
  return type == atFilledCircle || type == atEmptyCircle || type == atPlusCircle || type == atMinusCircle;
}

// A circle head: a circle of diameter h, flattened so that no chord strays more than a
// quarter twip from the arc.
struct THeadCircle {
  double cx = 0, cy = 0, radius = 0;
  int steps = 8;
};

THeadCircle HeadCircle(TPoint to, const THeadFrame& f) {
  THeadCircle c{to.X - f.r / 2 * f.dx, to.Y - f.r / 2 * f.dy, f.h / 2.0};
  // The count for the last length asked for is kept: a pass shapes heads of one size.
  static thread_local int lastLength = -1, lastSteps = 8;
  if (f.h != lastLength) {
    lastLength = f.h;
    lastSteps = 8;
    if (c.radius > 0.25)
      lastSteps = std::clamp(static_cast<int>(std::ceil(std::numbers::pi / std::acos(1 - 0.25 / c.radius))), 8, 720);
  }
  c.steps = lastSteps;
  return c;
}

}  // namespace

int ArrowHeadLength(int size, int penWidth) {
  const int tpp = std::max(1, TwipsPerPixelX());
  double k = static_cast<double>(penWidth) / tpp * 0.75;
  if (k < 1) k = 1;
  return TruncatedInt(kHeadLengths[std::clamp(size, 0, 5)] * k);
}

bool GetArrowPolygon(TPoint from, TPoint to, const TArrowSettings& settings, int penWidth, std::vector<TPoint>& outline,
                     TPoint* base) {
  outline.clear();
  if (from == to) return false;
  const THeadFrame f = HeadFrame(from, to, settings, penWidth);
  const double r = f.r, dx = f.dx, dy = f.dy;
  const TPoint p = ToPoint(to.X - r * dx, to.Y - r * dy);
  if (base && settings.Type() != atNone) *base = p;
  const TPoint s1{TruncatedInt(p.X - std::trunc(r / 2 * dy)), TruncatedInt(p.Y + std::trunc(r / 2 * dx))};
  const TPoint s2{TruncatedInt(p.X + std::trunc(r / 2 * dy)), TruncatedInt(p.Y - std::trunc(r / 2 * dx))};
  switch (settings.Type()) {
    case atNone: break;
    case atOpenArrow:
    case atFilledArrow:
    case atEmptyArrow: outline = {s1, to, s2}; break;
    case atFilledDiamond:
    case atEmptyDiamond: outline = {s1, to, s2, ToPoint(to.X - 2 * r * dx, to.Y - 2 * r * dy)}; break;
    case atFilledCircle:
    case atEmptyCircle:
    case atPlusCircle:
    case atMinusCircle: {
      const THeadCircle c = HeadCircle(to, f);
      if (!DiagramShortcuts()) {
        for (int i = 0; i < c.steps; ++i) {
          const double a = 2 * std::numbers::pi * i / c.steps;
          outline.push_back(ToPoint(c.cx + c.radius * std::cos(a), c.cy + c.radius * std::sin(a)));
        }
        break;
      }
      outline.reserve(static_cast<size_t>(c.steps));
      for (const auto& [cosine, sine] : CircleSteps(c.steps).steps)
        outline.push_back(ToPoint(c.cx + c.radius * cosine, c.cy + c.radius * sine));
      break;
    }
  }
  return true;
}

bool GetArrowExtent(TPoint from, TPoint to, const TArrowSettings& settings, int penWidth, TRect& extent) {
  if (!DiagramShortcuts() || !IsCircle(settings.Type())) {
    static thread_local std::vector<TPoint> outline;  // kept: extents are asked for often
    if (!GetArrowPolygon(from, to, settings, penWidth, outline, nullptr) || outline.empty()) return false;
    extent = {outline[0].X, outline[0].Y, outline[0].X, outline[0].Y};
    for (const TPoint& p : outline)
      extent = {std::min(extent.Left, p.X), std::min(extent.Top, p.Y), std::max(extent.Right, p.X),
                std::max(extent.Bottom, p.Y)};
    return true;
  }
  if (from == to) return false;
  // A point's coordinate grows with its cosine (its sine), rounding and truncating
  // included: the outline's extreme points are those of the extreme steps.
  const THeadCircle c = HeadCircle(to, HeadFrame(from, to, settings, penWidth));
  const TCircleSteps& t = CircleSteps(c.steps);
  extent = {TruncatedInt(c.cx + c.radius * t.leastCos), TruncatedInt(c.cy + c.radius * t.leastSin),
            TruncatedInt(c.cx + c.radius * t.mostCos), TruncatedInt(c.cy + c.radius * t.mostSin)};
  return true;
}

void TArrowSettings::Assign(const vcl::TPersistent& source) {
  if (const auto* other = dynamic_cast<const TArrowSettings*>(&source)) {
    m_type = other->m_type;
    m_size = other->m_size;
    m_forceVisible = other->m_forceVisible;
    return;
  }
  vcl::TPersistent::Assign(source);
}

void TArrowSettings::SetType(TFlowArrowType value) {
  if (value == m_type) return;
  m_type = value;
  // A connector being read builds its points once it is whole.
  if (m_link && !(m_link->Loading() && DiagramShortcuts())) {
    m_link->UpdatePoints();
    m_link->Repaint(ctContent);
  }
}

void TArrowSettings::SetSize(int value) {
  if (value < 0 || value > 5 || value == m_size) return;
  m_size = value;
  if (m_link && !(m_link->Loading() && DiagramShortcuts())) {
    m_link->UpdatePoints();
    m_link->Repaint(ctContent);
  }
}

void TArrowSettings::SetForceVisible(bool value) {
  if (value == m_forceVisible) return;
  m_forceVisible = value;
  if (m_link) m_link->Repaint(ctOrder);
}

// ---------------------------------------------------------------------------------------
// Construction

TFlowLink::TFlowLink(TFlowChart* chart, TLinkType type, const TRect& rect, bool withCaption)
    : TFlowItem(chart), m_type(type), m_begin{rect.Left, rect.Top}, m_end{rect.Right, rect.Bottom} {
  Init(withCaption);
}

TFlowLink::TFlowLink(TFlowChart* chart, TLinkType type, TFlowNode* beginNode, THandleFlag beginSite, TFlowNode* endNode,
                     THandleFlag endSite, bool withCaption)
    : TFlowItem(chart), m_type(type) {
  Init(withCaption);
  if (!beginNode) throw std::invalid_argument("Invalid begin node");
  {
    // The begin alone would be routed to the page's corner, round every shape on the way:
    // the points are built once, when the end holds too.
    const TBusyFlag joining(m_joining, DiagramShortcuts());
    Attach(/*begin=*/true, beginNode, beginSite, nullptr, /*before=*/true);
  }
  if (!endNode) {
    // The destructor does not run for a constructor that throws: leave the begin node now.
    Detach(true);
    throw std::invalid_argument("Invalid end node");
  }
  Attach(/*begin=*/false, endNode, endSite, nullptr, /*before=*/true);
}

void TFlowLink::Init(bool withCaption) {
  m_pen.SetColor(vcl::clBlack);
  m_pen.SetStyle(vcl::psSolid);
  m_pen.SetWidth(1);
  m_pen.OnChange = [this] { OnPenChange(); };
  m_trackVisible = false;
  m_captioned = withCaption;
  if (TFlowChart* chart = Chart()) m_captionColor = chart->Color();
}

TFlowLinkText* TFlowLink::GetTextNode() const {
  if (!m_textNode && m_captioned) {
    m_textNode = std::make_unique<TFlowLinkText>(Chart(), const_cast<TFlowLink*>(this));
    // Where it would be had it followed the connector since it was made.
    m_textNode->UpdatePosition();
  }
  return m_textNode.get();
}

TFlowLink::~TFlowLink() {
  if (TFlowChart* chart = Chart()) chart->ForgetDeferredRoute(*this);
  m_pen.OnChange = nullptr;
  m_textNode.reset();
  TFlowNode* const beginNode = m_beginNode;
  TFlowNode* const endNode = m_endNode;
  Detach(true);
  Detach(false);
  RespreadAround(beginNode, endNode);
}

TFlowItem* TFlowLink::Clone() {
  UpdateState();
  return new TFlowLink(Chart(), ltNone, TRect{}, /*withCaption=*/true);
}

// ---------------------------------------------------------------------------------------
// Properties

void TFlowLink::SetType(TLinkType value) {
  if (value == m_type) return;
  m_type = value;
  UpdatePoints();
  Repaint(ctContent);
  RespreadAround(m_beginNode, m_endNode);
}

void TFlowLink::SetEndPointOf(bool begin, TPoint point) {
  (begin ? m_begin : m_end) = point;
  // Held: the points are a function of the ends, the nodes and the settings alone, so
  // building them once at the end gives what every move would have built.
  if (m_pointsHeld && DiagramShortcuts() && UpdateCount() > 0 && !Group()) {
    m_pointsPending = true;
    Repaint(ctBounds);
    return;
  }
  UpdatePoints();
  Repaint(ctBounds);
  GroupBoundsChanged();
}

void TFlowLink::ReleasePoints() {
  m_pointsHeld = false;
  if (!m_pointsPending) return;
  m_pointsPending = false;
  UpdatePoints();
}

void TFlowLink::SetBegin(TPoint point) { SetEndPointOf(/*begin=*/true, point); }
void TFlowLink::SetEnd(TPoint point) { SetEndPointOf(/*begin=*/false, point); }

void TFlowLink::SetSiteOf(bool begin, THandleFlag site) {
  THandleFlag& handle = begin ? m_beginHandle : m_endHandle;
  if (site == handle) return;
  handle = site;
  if (TFlowNode* node = begin ? m_beginNode : m_endNode) (begin ? m_begin : m_end) = Centre(node->GetHandleRect(site));
  UpdatePoints();
  Repaint(ctBounds);
  RespreadAround(m_beginNode, m_endNode);
}

void TFlowLink::SetBeginHandle(THandleFlag site) { SetSiteOf(/*begin=*/true, site); }
void TFlowLink::SetEndHandle(THandleFlag site) { SetSiteOf(/*begin=*/false, site); }

void TFlowLink::SetPen(const vcl::TPen& pen) {
  const auto handler = std::move(m_pen.OnChange);
  m_pen.OnChange = nullptr;
  m_pen.Assign(pen);
  m_pen.OnChange = handler;
  OnPenChange();
}

void TFlowLink::OnPenChange() {
  // The heads and the block arrow follow the pen's width.
  UpdatePoints();
  Repaint(ctAppearance);
}

void TFlowLink::SetBeginArrow(const TArrowSettings& settings) {
  m_beginArrow.Assign(settings);
  UpdateEndCapPolygons();
  Repaint(ctAppearance);
}

void TFlowLink::SetEndArrow(const TArrowSettings& settings) {
  m_endArrow.Assign(settings);
  UpdateEndCapPolygons();
  Repaint(ctAppearance);
}

void TFlowLink::SetTrackVisible(bool value) {
  if (value == m_trackVisible) return;
  m_trackVisible = value;
  Repaint(ctOrder);
}

bool TFlowLink::GetVisible() const {
  const bool own = TFlowItem::GetVisible();
  if (!m_trackVisible) return own;
  bool visible = m_beginNode ? m_beginNode->GetVisible() : own;
  if (visible && m_endNode) visible = m_endNode->GetVisible();
  return visible;
}

bool TFlowLink::GetHasText() const { return m_textNode && m_textNode->GetVisible(); }

void TFlowLink::GroupBoundsChanged() {
  if (Group()) Group()->UpdateBounds();
}

// ---------------------------------------------------------------------------------------
// Attaching

void TFlowLink::Detach(bool begin) {
  TFlowNode*& node = begin ? m_beginNode : m_endNode;
  if (node) node->Links().Remove(this);
  node = nullptr;
  (begin ? m_beginHandle : m_endHandle) = hfNone;
}

void TFlowLink::Attach(bool begin, TFlowNode* node, THandleFlag site, TFlowNode* neighbour, bool before) {
  // A node already at either end is refused; no node always frees the end, also while
  // the other end is free, so that a node going away is never left referenced.
  if (node && (node == m_beginNode || node == m_endNode)) return;
  if (!node && !(begin ? m_beginNode : m_endNode)) return;
  Detach(begin);
  if (!node) return;
  (begin ? m_beginNode : m_endNode) = node;
  TNodeLinks& links = node->Links();
  TFlowItem* next = nullptr;
  if (neighbour) {
    for (int i = 0; i < links.GetCount() && !next; ++i) {
      TFlowItem* other = links.GetItem(i);
      if (other->BeginNode() == node && other->EndNode() == neighbour) next = other;
    }
  }
  // Neither end's node lists the connector now: it left the old one above, and the new one
  // is at neither end.
  if (next)
    links.Insert(this, next, before);
  else
    links.AddUnlisted(this);
  (begin ? m_beginHandle : m_endHandle) = site;
  (begin ? m_begin : m_end) = Centre(node->GetHandleRect(site));
  if (m_joining) return;
  UpdatePoints();
  Repaint(ctBounds);
  RespreadAround(m_beginNode, m_endNode);
}

void TFlowLink::AttachBeginNode(TFlowNode* node, THandleFlag site, TFlowNode* neighbour, bool before) {
  Attach(/*begin=*/true, node, site, neighbour, before);
}

void TFlowLink::AttachEndNode(TFlowNode* node, THandleFlag site, TFlowNode* neighbour, bool before) {
  Attach(/*begin=*/false, node, site, neighbour, before);
}

void TFlowLink::AttachFromPoint(TFlowNode* node, TPoint point) {
  if (!node) return;
  const THandleFlag end = HandleTest(point);
  if (end != hfBegin && end != hfEnd) return;
  Attach(end == hfBegin, node, node->HandleTest(point), nullptr, /*before=*/true);
  if (m_type == ltOrthogonalTweaked) SetType(ltOrthogonal);
}

void TFlowLink::Unattach(TFlowItem* node) {
  if (!node) return;
  if (node == m_beginNode) Attach(/*begin=*/true, nullptr, hfNone, nullptr, /*before=*/true);
  if (node == m_endNode) Attach(/*begin=*/false, nullptr, hfNone, nullptr, /*before=*/true);
}

// ---------------------------------------------------------------------------------------
// Effective ends

TPoint TFlowLink::ClippedEnd(bool begin, TPoint neighbour) const {
  const TFlowNode* node = begin ? m_beginNode : m_endNode;
  const TPoint stored = ShiftedEnd(begin);
  if (!node || (begin ? m_beginHandle : m_endHandle) != hfDeadCenter) return stored;
  const TPolygon& outline = node->Polygon();
  TPoint crossing;
  if (outline.Count() >= 2 &&
      IntersectSegmentWithPolygon(neighbour, stored, outline.Points(), outline.Count(), crossing))
    return crossing;
  return stored;
}

TPoint TFlowLink::EffectiveBegin() const {
  return ClippedEnd(/*begin=*/true, m_points.Count() > 0 ? m_points.Item(0) : ShiftedEnd(/*begin=*/false));
}

TPoint TFlowLink::EffectiveEnd() const {
  return ClippedEnd(/*begin=*/false,
                    m_points.Count() > 0 ? m_points.Item(m_points.Count() - 1) : ShiftedEnd(/*begin=*/true));
}

TPoint TFlowLink::ShiftedEnd(bool begin) const {
  const TPoint stored = begin ? m_begin : m_end;
  const TPoint shift = begin ? m_beginShift : m_endShift;
  return Moved(stored, shift.X, shift.Y);
}

// ---------------------------------------------------------------------------------------
// Connectors on one another

bool TFlowLink::SharesEndsWith(const TFlowLink& other) const {
  if (!Spreads(other.m_type)) return false;
  if (other.m_beginNode == m_beginNode && other.m_endNode == m_endNode)
    return other.m_beginHandle == m_beginHandle && other.m_endHandle == m_endHandle;
  if (other.m_beginNode == m_endNode && other.m_endNode == m_beginNode)
    return other.m_beginHandle == m_endHandle && other.m_endHandle == m_beginHandle;
  return false;
}

// The place among the connectors that share both ends with this one, in the order of the
// first node's list, the first node being the one further left (then higher), so that
// every one of them counts the same places in the same direction.
void TFlowLink::UpdateSpread() {
  m_spread = {};
  if (!m_beginNode || !m_endNode || !Spreads(m_type)) return;
  const TRect rb = m_beginNode->GetBoundsRect(), re = m_endNode->GetBoundsRect();
  const TPoint cb = Centre(rb), ce = Centre(re);
  if (cb == ce) return;
  const bool beginFirst = cb.X < ce.X || (cb.X == ce.X && cb.Y < ce.Y);
  // The connectors that join the same two nodes as this one, and this one's place among them
  // in `links`.
  int index = -1;
  const auto count = [&](const TNodeLinks& links) {
    int found = 0;
    g_spreadListVisits += static_cast<uint64_t>(links.GetCount());
    for (int i = 0; i < links.GetCount(); ++i) {
      const TFlowItem* item = links.GetItem(i);
      if (item == this) {
        index = found++;
        continue;
      }
      // The nodes first: a node with many connectors has few that join the same two.
      const bool same = (item->BeginNode() == m_beginNode && item->EndNode() == m_endNode) ||
                        (item->BeginNode() == m_endNode && item->EndNode() == m_beginNode);
      if (const auto* other = same ? dynamic_cast<const TFlowLink*>(item) : nullptr; other && SharesEndsWith(*other))
        ++found;
    }
    return found;
  };
  // They are on both nodes' lists. Most connectors have none beside them, which the shorter
  // list tells; the places are counted on the first node's, a hub's list or not.
  const TNodeLinks& fewer =
      m_endNode->Links().GetCount() < m_beginNode->Links().GetCount() ? m_endNode->Links() : m_beginNode->Links();
  if (count(fewer) < 2) return;
  const int total = count((beginFirst ? m_beginNode : m_endNode)->Links());
  if (total < 2 || index < 0) return;
  const TPoint from = beginFirst ? cb : ce, to = beginFirst ? ce : cb;
  const double ux = static_cast<double>(to.X) - from.X, uy = static_cast<double>(to.Y) - from.Y;
  const double length = std::hypot(ux, uy);
  const double room =
      std::min({std::abs(static_cast<double>(rb.Right) - rb.Left), std::abs(static_cast<double>(rb.Bottom) - rb.Top),
                std::abs(static_cast<double>(re.Right) - re.Left), std::abs(static_cast<double>(re.Bottom) - re.Top)}) /
      2;
  const double step = std::min(kSpreadStep, room / (total - 1));
  m_spread = {(index - (total - 1) / 2.0) * step, -uy / length, ux / length};
}

// The shift of an end on a side: along that side, by the spread's distance, towards the
// side the normal leans to (the spread's own sign where it is square to the side).
TPoint TFlowLink::SpreadAlongSide(int side) const {
  const double lean = side == 0 || side == 2 ? m_spread.nx : m_spread.ny;
  const int by = TruncatedInt(lean < -1e-9 ? -m_spread.by : m_spread.by);
  return side == 0 || side == 2 ? TPoint{by, 0} : TPoint{0, by};
}

uint64_t TFlowLink::SpreadListVisits() { return g_spreadListVisits; }

void TFlowLink::RespreadAround(TFlowNode* node, TFlowNode* other) {
  if (!node || !other || (Chart() && Chart()->Terminating())) return;
  // The connectors between the two are on both nodes' lists: the shorter is walked, so a
  // hub's many connectors are not walked again for each one that changes.
  TNodeLinks& links = other->Links().GetCount() < node->Links().GetCount() ? other->Links() : node->Links();
  g_spreadListVisits += static_cast<uint64_t>(links.GetCount());
  for (int i = 0; i < links.GetCount(); ++i) {
    auto* link = dynamic_cast<TFlowLink*>(links.GetItem(i));
    if (!link || link == this || !Spreads(link->m_type)) continue;
    if ((link->m_beginNode == node && link->m_endNode == other) ||
        (link->m_beginNode == other && link->m_endNode == node)) {
      link->UpdatePoints();
      link->Repaint(ctBounds);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Interior points

void TFlowLink::UpdatePoints() {
  // Inside a route hold a square route waits for the hold's end, which finds it once;
  // meanwhile the connector covers its ends only, not the points a file stored.
  if (m_type == ltOrthogonal && Chart() && Chart()->DefersRoute(*this)) {
    m_points.Clear();
    return;
  }
  NoteGeometry();
  m_routeListing = 0;
  UpdateSpread();
  if (m_type != ltOrthogonalTweaked) m_beginShift = m_endShift = {};
  switch (m_type) {
    case ltLine:
      m_points.Clear();
      // Across the line on a centre, where the clipping finds the outline; along the
      // side on a side's site.
      for (const bool begin : {true, false}) {
        const int side = SideOfSite(begin ? m_beginNode : m_endNode, begin ? m_beginHandle : m_endHandle);
        (begin ? m_beginShift : m_endShift) =
            side >= 0 ? SpreadAlongSide(side)
                      : TPoint{TruncatedInt(m_spread.by * m_spread.nx), TruncatedInt(m_spread.by * m_spread.ny)};
      }
      break;
    case ltOrthogonal: RouteOrthogonally(); break;
    case ltOrthogonalTweaked: TweakRoute(); break;
    case ltLightningBolt: BuildLightningBolt(); break;
    case ltGoods: BuildGoodsArrow(); break;
    case ltCustom:
    case ltNone: break;
  }
  UpdateEndCapPolygons();
  if (m_textNode) m_textNode->UpdatePosition();
  // Told again now the points stand: the index may have measured the connector while the
  // route looked for the shapes near it.
  NoteGeometry();
}

TFlowLink::TRouteState TFlowLink::RouteState() const {
  TRouteState state{m_begin, m_end, {}, m_beginAspect, m_endAspect, m_beginShift, m_endShift};
  state.points.reserve(static_cast<size_t>(m_points.Count()));
  for (int i = 0; i < m_points.Count(); ++i) state.points.push_back(m_points.Item(i));
  return state;
}

void TFlowLink::RestoreRoute(const TRouteState& state) {
  NoteGeometry();
  m_begin = state.begin;
  m_end = state.end;
  m_points.Clear();
  m_points.Add(state.points);
  m_beginAspect = state.beginAspect;
  m_endAspect = state.endAspect;
  // The spread follows the nodes' boxes, which the record put back first.
  UpdateSpread();
  m_beginShift = state.beginShift;
  m_endShift = state.endShift;
  m_routeListing = 0;
  UpdateEndCapPolygons();
  if (m_textNode) m_textNode->UpdatePosition();
  NoteGeometry();
}

bool TFlowLink::SquareEnds(TPathNode& from, TPathNode& to, TPoint& beginShift, TPoint& endShift) const {
  const auto box = [](const TFlowNode* node, TPoint p) {
    return node ? node->GetBoundsRect()
                : TRect{SaturatedInt(p.X - 1LL), SaturatedInt(p.Y - 1LL), SaturatedInt(p.X + 2LL),
                        SaturatedInt(p.Y + 2LL)};
  };
  from = {box(m_beginNode, m_begin), m_begin, 0};
  to = {box(m_endNode, m_end), m_end, 0};
  if (!RoutableBox(from.Bounds) || !RoutableBox(to.Bounds)) return false;
  int bs = SideOfSite(m_beginNode, m_beginHandle);
  int es = SideOfSite(m_endNode, m_endHandle);
  const bool beginOnSide = bs >= 0, endOnSide = es >= 0;
  const TPoint bc = Centre(from.Bounds), ec = Centre(to.Bounds);
  if (bs < 0 && es < 0) {
    // Shapes straight above one another join bottom to top, shapes abreast side to side,
    // whatever the aspect: a connector dragged straight between them runs straight.
    const TRect& b = from.Bounds;
    const TRect& e = to.Bounds;
    const bool overX = SpansOverlap(b.Left, b.Right, e.Left, e.Right);
    const bool overY = SpansOverlap(b.Top, b.Bottom, e.Top, e.Bottom);
    if (overY != overX ? overY : m_aspect == laHorizontal) {
      bs = bc.X < ec.X ? 1 : 3;
      es = bc.X < ec.X ? 3 : 1;
    } else {
      bs = bc.Y < ec.Y ? 2 : 0;
      es = bc.Y < ec.Y ? 0 : 2;
    }
  } else if (bs < 0) {
    bs = (es == 0 || es == 2) ? (bc.Y < ec.Y ? 2 : 0) : (bc.X < ec.X ? 1 : 3);
  } else if (es < 0) {
    es = (bs == 0 || bs == 2) ? (ec.Y < bc.Y ? 2 : 0) : (ec.X < bc.X ? 1 : 3);
  }
  from.SetSide(bs);
  to.SetSide(es);
  // An end on a side's site starts the route at the connector's own point: the middle of
  // a side can be a twip away from its site's centre and would slant the route. Any other
  // end (a free one, one at the node's centre) starts at the side's middle, so that the
  // route leaves the node from its outline and not from inside it.
  if (beginOnSide) from.Point = m_begin;
  if (endOnSide) to.Point = m_end;
  beginShift = m_beginNode ? SpreadAlongSide(bs) : TPoint{};
  endShift = m_endNode ? SpreadAlongSide(es) : TPoint{};
  from.Point = Moved(from.Point, beginShift.X, beginShift.Y);
  to.Point = Moved(to.Point, endShift.X, endShift.Y);
  return true;
}

std::optional<TRect> TFlowLink::RouteReach() const {
  TPathNode from, to;
  TPoint beginShift, endShift;
  if (m_type != ltOrthogonal || !SquareEnds(from, to, beginShift, endShift)) return std::nullopt;
  return RouteArea(from, to);
}

void TFlowLink::RouteOrthogonally() {
  m_points.Clear();
  TPathNode from, to;
  if (!SquareEnds(from, to, m_beginShift, m_endShift)) return;
  std::vector<TPoint> route;
  // The boxes it goes round: the chart's shapes other than its own ends.
  TFlowChart* chart = Chart();
  if (chart) chart->CountRoute();
  RouteOrthogonalAround(
      from, to,
      [&](const TRect& area, size_t most, std::vector<TRect>& boxes) {
        if (chart) chart->RouteObstaclesNear(area, m_beginNode, m_endNode, boxes, most);
      },
      route);
  m_routeListing = chart ? chart->ObstacleListing() : 0;
  m_points.Add(route);
  if (m_points.Count() > 0) {
    const TPoint& first = m_points.Item(0);
    const TPoint& last = m_points.Item(m_points.Count() - 1);
    m_beginAspect = std::abs(static_cast<long long>(first.X) - ShiftedEnd(/*begin=*/true).X) > 2 ? 1 : 0;
    m_endAspect = std::abs(static_cast<long long>(last.X) - ShiftedEnd(/*begin=*/false).X) > 2 ? 1 : 0;
  }
}

void TFlowLink::RerouteAround(const TFlowNode* node) {
  if (m_type != ltOrthogonal || (node && (node == m_beginNode || node == m_endNode))) return;
  std::vector<TPoint> route;
  for (int i = 0; i < m_points.Count(); ++i) route.push_back(m_points.Item(i));
  if (node) {
    std::vector<TPoint> path{ShiftedEnd(/*begin=*/true)};
    path.insert(path.end(), route.begin(), route.end());
    path.push_back(ShiftedEnd(/*begin=*/false));
    TRect box = node->GetBoundsRect();
    NormalizeRect(box);
    if (!PathCrosses(path, box)) return;
  }
  UpdatePoints();
  bool same = m_points.Count() == static_cast<int>(route.size());
  for (int i = 0; same && i < m_points.Count(); ++i) same = m_points.Item(i) == route[static_cast<size_t>(i)];
  if (!same) Repaint(ctBounds);
}

void TFlowLink::TweakRoute() {
  const int n = m_points.Count();
  if (n < 2) return;
  const TPoint begin = ShiftedEnd(/*begin=*/true), end = ShiftedEnd(/*begin=*/false);
  TPoint& first = m_points.Item(0);
  if (m_beginAspect != 1)
    first.X = begin.X;
  else
    first.Y = begin.Y;
  TPoint& last = m_points.Item(n - 1);
  if (m_endAspect != 1)
    last.X = end.X;
  else
    last.Y = end.Y;
}

void TFlowLink::BuildLightningBolt() {
  m_points.Clear();
  if (m_begin == m_end) {
    m_points.Add(m_begin);
    m_points.Add(m_end);
    return;
  }
  const TPoint b = EffectiveBegin(), e = EffectiveEnd();
  std::vector<TPoint> head;
  TPoint b2 = b, e2 = e;
  GetArrowPolygon(e, b, m_beginArrow, m_pen.Width(), head, &b2);
  GetArrowPolygon(b, e, m_endArrow, m_pen.Width(), head, &e2);
  const double dx = static_cast<double>(e2.X) - b2.X, dy = static_cast<double>(e2.Y) - b2.Y;
  const double length = std::sqrt(dx * dx + dy * dy);
  // Ends that meet behind their heads leave no direction for a zig: a straight line.
  if (length <= 0) return;
  const double a = std::max(0.03 * length, 36.0);
  const double mx = b2.X + 0.75 * dx, my = b2.Y + 0.75 * dy;
  const double vx = a * dx / length, vy = a * dy / length;
  const double c = std::cos(std::numbers::pi / 4), s = std::sin(std::numbers::pi / 4);
  const double rx = vx * c - vy * s, ry = vx * s + vy * c;
  m_points.Add(ToPoint(mx + rx, my + ry));
  m_points.Add(ToPoint(mx - rx, my - ry));
}

void TFlowLink::BuildGoodsArrow() {
  m_points.Clear();
  const TPoint b = EffectiveBegin(), e = EffectiveEnd();
  const double dx = static_cast<double>(e.X) - b.X, dy = static_cast<double>(e.Y) - b.Y;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0)) return;
  const double ux = dx / length, uy = dy / length, nx = -uy, ny = ux;
  const double w = 1.4 * m_pen.Width();
  const TPoint b2 = ToPoint(b.X + w * ux, b.Y + w * uy);
  const TPoint e2 = ToPoint(e.X - w * ux, e.Y - w * uy);
  const auto at = [&](TPoint origin, double along, double across) {
    return ToPoint(origin.X + along * ux + across * nx, origin.Y + along * uy + across * ny);
  };
  const double shaft = std::hypot(static_cast<double>(e2.X) - b2.X, static_cast<double>(e2.Y) - b2.Y);
  if (std::hypot(215.0, 90.0) >= shaft) {
    m_points.Add({at(e2, -215, 0), at(e2, -215, 90), at(e2, -215, 180), e2, at(e2, -215, -180), at(e2, -215, -90),
                  at(e2, -215, 0)});
    return;
  }
  m_points.Add({b2, at(b2, 0, 90), at(e2, -215, 90), at(e2, -215, 180), e2, at(e2, -215, -180), at(e2, -215, -90),
                at(b2, 0, -90), b2});
}

std::vector<TPoint> TFlowLink::DrawnLine() const {
  std::vector<TPoint> line{EffectiveBegin()};
  if (m_type != ltLine)
    for (int i = 0; i < m_points.Count(); ++i) line.push_back(m_points.Item(i));
  line.push_back(EffectiveEnd());
  return line;
}

void TFlowLink::UpdateEndCapPolygons() {
  // The heads are kept where they are drawn: an end on a node's centre has its head at the
  // node's outline, not over the node's middle, where it would take the node's clicks.
  if (m_beginArrow.Type() == atNone && m_endArrow.Type() == atNone) return;
  // The drawn line's first and last two points, without the line.
  const TPoint first = EffectiveBegin(), last = EffectiveEnd();
  const bool bends = m_type != ltLine && m_points.Count() > 0;
  const TPoint second = bends ? m_points.Item(0) : last;
  const TPoint beforeLast = bends ? m_points.Item(m_points.Count() - 1) : first;
  static thread_local std::vector<TPoint> outline;  // kept: heads are shaped often
  if (m_beginArrow.Type() != atNone) {
    GetArrowPolygon(second, first, m_beginArrow, m_pen.Width(), outline, nullptr);
    m_beginArrow.Polygon().SetPoints(outline.data(), static_cast<int>(outline.size()));
  }
  if (m_endArrow.Type() != atNone) {
    GetArrowPolygon(beforeLast, last, m_endArrow, m_pen.Width(), outline, nullptr);
    m_endArrow.Polygon().SetPoints(outline.data(), static_cast<int>(outline.size()));
  }
}

// ---------------------------------------------------------------------------------------
// Geometry and tests

TRect TFlowLink::GetBoundsRect() const {
  TRect r{m_begin.X, m_begin.Y, m_end.X, m_end.Y};
  NormalizeRect(r);
  Widen(r, ShiftedEnd(/*begin=*/true));
  Widen(r, ShiftedEnd(/*begin=*/false));
  for (int i = 0; i < m_points.Count(); ++i) Widen(r, m_points.Item(i));
  const TPoint b = EffectiveBegin(), e = EffectiveEnd();
  TRect head;
  if (m_beginArrow.Type() != atNone && GetArrowExtent(e, b, m_beginArrow, m_pen.Width(), head))
    Widen(r, {head.Left, head.Top}), Widen(r, {head.Right, head.Bottom});
  if (m_endArrow.Type() != atNone && GetArrowExtent(b, e, m_endArrow, m_pen.Width(), head))
    Widen(r, {head.Left, head.Top}), Widen(r, {head.Right, head.Bottom});
  if (m_type == ltGoods) {
    r = Grown(r, m_pen.Width() / 2);
  }
  return r;
}

TRect TFlowLink::GetHandleRect(THandleFlag handle) const {
  const int s = ScaledHandleSize(Chart());
  const auto square = [s](TPoint c) {
    const TPoint at = Moved(c, -(s / 2), -(s / 2));
    return TRect{at.X, at.Y, SaturatedInt(at.X + static_cast<long long>(s)),
                 SaturatedInt(at.Y + static_cast<long long>(s))};
  };
  if (handle == hfBegin) return square(EffectiveBegin());
  if (handle == hfEnd) return square(EffectiveEnd());
  const int k = static_cast<int>(handle) - kBendHandle;
  if (k >= 0 && m_type != ltLightningBolt && m_type != ltGoods && k < m_points.Count() - 1) {
    const TPoint p = m_points.Item(k), q = m_points.Item(k + 1);
    if (p.X == q.X) return square({p.X, SaturatedInt(p.Y + (static_cast<long long>(q.Y) - p.Y) / 2)});
    return square({SaturatedInt(p.X + (static_cast<long long>(q.X) - p.X) / 2), p.Y});
  }
  return {};
}

bool TFlowLink::MayHit(TPoint point) const {
  if (!DiagramShortcuts()) return true;
  const TRect b = HitBounds();
  return point.X >= b.Left && point.X <= b.Right && point.Y >= b.Top && point.Y <= b.Bottom;
}

TRect TFlowLink::HitBounds() const {
  // The line, its clipped ends and every handle lie within a handle's size (and a twip of
  // rounding) of the box of the stored ends, their shifted places and the interior points;
  // the heads are hit
  // inside their own outlines, the caption inside its box.
  long long left = std::min(m_begin.X, m_end.X), right = std::max(m_begin.X, m_end.X);
  long long top = std::min(m_begin.Y, m_end.Y), bottom = std::max(m_begin.Y, m_end.Y);
  for (const TPoint& p : {ShiftedEnd(/*begin=*/true), ShiftedEnd(/*begin=*/false)}) {
    left = std::min<long long>(left, p.X), right = std::max<long long>(right, p.X);
    top = std::min<long long>(top, p.Y), bottom = std::max<long long>(bottom, p.Y);
  }
  for (int i = 0; i < m_points.Count(); ++i) {
    const TPoint& p = m_points.Item(i);
    left = std::min<long long>(left, p.X), right = std::max<long long>(right, p.X);
    top = std::min<long long>(top, p.Y), bottom = std::max<long long>(bottom, p.Y);
  }
  const long long by = std::abs(static_cast<long long>(ScaledHandleSize(Chart()))) + 2;
  TRect out{SaturatedInt(left - by), SaturatedInt(top - by), SaturatedInt(right + by), SaturatedInt(bottom + by)};
  const auto unite = [&out](const TRect& b) {
    out = {std::min(out.Left, b.Left), std::min(out.Top, b.Top), std::max(out.Right, b.Right),
           std::max(out.Bottom, b.Bottom)};
  };
  for (const TArrowSettings* head : {&m_beginArrow, &m_endArrow})
    if (head->Type() != atNone && head->Polygon().Count() > 0) unite(GetPolygonBounds(head->Polygon()));
  if (GetHasText()) unite(m_textNode->GetBoundsRect());
  return out;
}

THandleFlag TFlowLink::HandleTest(TPoint point) {
  if (!MayHit(point)) return hfNone;
  THandleFlag result = hfNone;
  const int half = HandleSize(Chart()) / 2;
  const TRect b = GetBoundsRect();
  if (Grown(b, half).Contains(point)) {
    const int t = ScaledHandleSize(Chart());
    std::vector<TPoint> line{EffectiveBegin()};
    for (int i = 0; i < m_points.Count(); ++i) line.push_back(m_points.Item(i));
    line.push_back(EffectiveEnd());
    for (size_t i = 0; i + 1 < line.size() && result == hfNone; ++i)
      if (IsPointNearSegment(t, line[i], line[i + 1], point)) result = hfMiddle;
  }
  if (GetHandleRect(hfBegin).Contains(point)) {
    result = hfBegin;
  } else if (GetHandleRect(hfEnd).Contains(point)) {
    result = hfEnd;
  } else if (GetSelected()) {
    for (int k = 0; k < m_points.Count(); ++k) {
      const auto handle = static_cast<THandleFlag>(kBendHandle + k);
      if (GetHandleRect(handle).Contains(point)) {
        result = handle;
        break;
      }
    }
  }
  if (result == hfMiddle && !Moveable) result = hfHit;
  return result;
}

int TFlowLink::HitTest(TPoint point) {
  if (!MayHit(point)) return 0;
  const THandleFlag h = HandleTest(point);
  int result = (h == hfNone) ? 0 : (h == hfHit || h == hfMiddle) ? 1 : 2;
  if (GetHasText() && m_textNode->GetBoundsRect().Contains(point)) result = 1;
  if (m_beginArrow.Type() != atNone && IsPointInPolygon(m_beginArrow.Polygon(), point)) result = 5;
  if (m_endArrow.Type() != atNone && IsPointInPolygon(m_endArrow.Polygon(), point)) result = 6;
  return result;
}

TPoint TFlowLink::GetNearestSite(TPoint) {
  // Connectors offer no site.
  return {INT_MAX, INT_MAX};
}

bool TFlowLink::CanTrack(THandleFlag handle) {
  return handle == hfNone || handle == hfMiddle || (SizeableX && SizeableY);
}

// ---------------------------------------------------------------------------------------
// Dragging and moving

void TFlowLink::Track(THandleFlag handle, TPoint point, TTrackMode mode, bool) {
  if (m_tracking) return;
  const TBusyFlag busy(m_tracking, true);
  const TFlowChart* chart = Chart();
  const bool tracked = chart && chart->TrackedItem() == this;
  if (mode == tmBegin) m_lastMouse = point;
  if (mode == tmMove) {
    const int dx = SaturatedInt(static_cast<long long>(point.X) - m_lastMouse.X);
    const int dy = SaturatedInt(static_cast<long long>(point.Y) - m_lastMouse.Y);
    const int k = static_cast<int>(handle) - kBendHandle;
    if (handle == hfMiddle) {
      if (tracked || !m_beginNode) m_begin = Moved(m_begin, dx, dy);
      if (tracked || !m_endNode) m_end = Moved(m_end, dx, dy);
      for (int i = 0; i < m_points.Count(); ++i) m_points.Item(i) = Moved(m_points.Item(i), dx, dy);
      UpdatePoints();
    } else if (handle == hfBegin || handle == hfEnd) {
      TPoint& end = handle == hfBegin ? m_begin : m_end;
      end = Moved(end, dx, dy);
      UpdatePoints();
    } else if (k >= 0 && k + 1 < m_points.Count()) {
      TPoint& p = m_points.Item(k);
      TPoint& q = m_points.Item(k + 1);
      if (p.X == q.X) {
        p = Moved(p, dx, 0);
        q = Moved(q, dx, 0);
      } else {
        p = Moved(p, 0, dy);
        q = Moved(q, 0, dy);
      }
      m_type = ltOrthogonalTweaked;
      if (m_textNode) m_textNode->UpdatePosition();
    }
    m_lastMouse = point;
    GroupBoundsChanged();
  }
  if (mode == tmMove || mode == tmEnd) {
    bool detached = false;
    TFlowNode* const beginNode = m_beginNode;
    TFlowNode* const endNode = m_endNode;
    for (const bool begin : {true, false}) {
      TFlowNode* node = begin ? m_beginNode : m_endNode;
      if (!node) continue;
      const THandleFlag site = begin ? m_beginHandle : m_endHandle;
      TPoint& end = begin ? m_begin : m_end;
      if (node->GetHandleRect(site).Contains(end)) continue;
      if (site == hfDeadCenter) end = point;
      Detach(begin);
      detached = true;
    }
    if (detached) {
      UpdatePoints();
      RespreadAround(beginNode, endNode);
    }
  }
  if (mode == tmEnd) {
    Modified = true;
    DoItemChanged(ctBounds);
  }
}

bool TFlowLink::MoveEnd(TPoint& point, int dx, int dy) {
  point = Moved(point, dx, dy);
  if (TFlowChart* chart = Chart(); chart && chart->Grid().Snap()) chart->PointToMinorGrid(point);
  return true;
}

void TFlowLink::Offset(int dx, int dy, bool) {
  NoteGeometry();
  TFlowChart* chart = Chart();
  const bool tracked = chart && chart->TrackedItem() == this;
  bool moved = false;
  if (tracked || !m_beginNode) {
    // The begin never leaves the page: the whole move shrinks by what it would overshoot.
    if (static_cast<long long>(m_begin.X) + dx < 0) dx = m_begin.X > 0 ? -m_begin.X : 0;
    if (static_cast<long long>(m_begin.Y) + dy < 0) dy = m_begin.Y > 0 ? -m_begin.Y : 0;
    moved = MoveEnd(m_begin, dx, dy);
  }
  if (tracked || !m_endNode) {
    moved = MoveEnd(m_end, dx, dy);
    m_end = {std::max(0, m_end.X), std::max(0, m_end.Y)};
  }
  if (!moved) return;
  for (int i = 0; i < m_points.Count(); ++i) m_points.Item(i) = Moved(m_points.Item(i), dx, dy);
  UpdatePoints();
}

// ---------------------------------------------------------------------------------------
// The connector element

namespace {

void SaveEnd(TDiagramElement& element, TPoint point, THandleFlag site, const TArrowSettings& arrow, int aspect) {
  element.SetInt("X", point.X);
  element.SetInt("Y", point.Y);
  element.SetInt("Site", site);
  element.SetInt("Type", arrow.Type());
  element.SetInt("Size", arrow.Size());
  element.SetInt("Aspect", aspect);
}

void LoadEnd(const TDiagramElement* element, TPoint& point, THandleFlag& site, TArrowSettings& arrow, int& aspect) {
  static const TDiagramElement empty;
  const TDiagramElement& e = element ? *element : empty;
  point = {e.GetInt("X", 0), e.GetInt("Y", 0)};
  site = static_cast<THandleFlag>(e.GetOrdinal("Site", hfNone, hfCustom + 1));
  arrow.SetType(static_cast<TFlowArrowType>(e.GetOrdinal("Type", atNone, atMinusCircle + 1)));
  arrow.SetSize(e.GetInt("Size", 0));
  aspect = e.GetOrdinal("Aspect", 2, 3);
}

}  // namespace

void TFlowLink::SaveToXml(TDiagramElement& element) {
  TFlowItem::SaveToXml(element);
  element.Name = "Connector";
  element.SetInt("Type", m_type);
  element.SetInt("Aspect", m_aspect);
  element.SetBool("TrackVisibility", m_trackVisible);
  SavePenToXml(*element.AddChild("Pen"), m_pen);
  SaveEnd(*element.AddChild("Begin"), m_begin, m_beginHandle, m_beginArrow, m_beginAspect);
  SaveEnd(*element.AddChild("End"), m_end, m_endHandle, m_endArrow, m_endAspect);
  m_points.SaveToXml(*element.AddChild("Points"));
  if (GetHasText()) m_textNode->SaveToXml(*element.AddChild("Caption"));
}

void TFlowLink::LoadFromXml(const TDiagramElement& element) {
  const bool wasLoading = Loading();
  TFlowItem::LoadFromXml(element);
  SetLoading(true);
  // The ends' nodes come from the document's fix-ups once every item is read.
  m_type = static_cast<TLinkType>(element.GetOrdinal("Type", ltLine, ltNone + 1));
  m_aspect = static_cast<TLinkAspect>(element.GetOrdinal("Aspect", laVertical, laHorizontal + 1));
  m_trackVisible = element.GetBool("TrackVisibility", /*fallback=*/true);
  const auto handler = std::move(m_pen.OnChange);
  m_pen.OnChange = nullptr;
  LoadPenFromXml(element.Child("Pen"), m_pen);
  m_pen.OnChange = handler;
  LoadEnd(element.Child("Begin"), m_begin, m_beginHandle, m_beginArrow, m_beginAspect);
  LoadEnd(element.Child("End"), m_end, m_endHandle, m_endArrow, m_endAspect);
  if (const TDiagramElement* points = element.Child("Points")) m_points.LoadFromXml(*points);
  if (const TDiagramElement* caption = element.Child("Caption")) {
    m_captioned = true;
    GetTextNode()->LoadFromXml(*caption);
  }
  SetLoading(wasLoading);
  UpdatePoints();
  Repaint(ctGeneral);
}

// ---------------------------------------------------------------------------------------
// The caption

TFlowLinkText::TFlowLinkText(TFlowChart* chart, TFlowLink* link)
    : TFlowNode(chart, ntRectangle, TRect{}), m_link(link) {
  SetLoading(true);
  m_pen.SetStyle(vcl::psClear);
  m_verticalAlign = vaMiddle;
  if (chart) m_background.SetColor(link ? link->m_captionColor : chart->Color());
  m_background.SetTransparent(false);
  m_shadow.SetVisible(false);
  Selectable = Moveable = SizeableX = SizeableY = false;
  m_autoFitText = true;
  m_autoFitHeightOnly = false;
  m_autoFitOverrideDefaults = true;
  m_autoFitMaxWidth = 0;
  SetVisible(false);
  StoreBounds(0, 0, 1440, 288);
  UpdatePolygon();
  SetLoading(false);
}

TFlowLinkText::~TFlowLinkText() {
  // The connector's owning pointer lets go without freeing this caption a second time.
  if (m_link && m_link->m_textNode.get() == this) (void)m_link->m_textNode.release();
}

void TFlowLinkText::SaveToXml(TDiagramElement& element) {
  TFlowNode::SaveToXml(element);
  element.Name = "Caption";
  element.SetInt("TextPosition", m_position);
}

void TFlowLinkText::LoadFromXml(const TDiagramElement& element) {
  TFlowNode::LoadFromXml(element);
  m_position = static_cast<TLinkTextPosition>(element.GetOrdinal("TextPosition", tpMiddle, tpEnd + 1));
  UpdatePosition();
}

void TFlowLinkText::SetText(const std::string& rtf) {
  TFlowNode::SetText(rtf);
  UpdatePosition();
  // The words decide, not the rich text around them: a caption given its fonts again keeps
  // the empty text it had.
  const bool blank = IsBlank(GetPlainText());
  if (!GetVisible() && !blank) SetVisible(true);
  if (GetVisible() && blank) SetVisible(false);
}

void TFlowLinkText::SetPosition(TLinkTextPosition value) {
  if (value == m_position) return;
  m_position = value;
  UpdatePosition();
  Repaint(ctBounds);
}

void TFlowLinkText::UpdatePosition() {
  const TFlowLink* link = m_link;
  if (!link) return;
  const TRect bounds = GetBoundsRect();
  // The middle measured from the box's corner, not halfway between its edges: halving a sum
  // rounds towards zero, so a box above or left of the page's edge would come to rest a twip
  // off the place one below or right of it comes to, and the caption's place would follow
  // where it was before.
  const long long cx = bounds.Left + (static_cast<long long>(bounds.Right) - bounds.Left) / 2;
  const long long cy = bounds.Top + (static_cast<long long>(bounds.Bottom) - bounds.Top) / 2;
  const TFlowPoints& points = link->m_points;
  const int n = points.Count();
  const TPoint f = n > 0 ? points.Item(0) : link->ShiftedEnd(/*begin=*/false);
  const TPoint l = n > 0 ? points.Item(n - 1) : link->ShiftedEnd(/*begin=*/true);
  TPoint target;
  if (m_position == tpBegin || m_position == tpEnd) {
    const bool begin = m_position == tpBegin;
    const TPoint end = link->ClippedEnd(begin, begin ? f : l);
    const TPoint toward = begin ? f : l;
    double dx = static_cast<double>(toward.X) - end.X;
    const double dy = static_cast<double>(toward.Y) - end.Y;
    if (dx == 0) dx = std::numeric_limits<double>::epsilon();
    const double angle = std::atan2(dy, dx);
    const TArrowSettings& arrow = begin ? link->m_beginArrow : link->m_endArrow;
    double g = 10.0 * TwipsPerPixelX();
    if (arrow.Type() != atNone && arrow.Polygon().Count() > 0) {
      const TRect head = GetPolygonBounds(arrow.Polygon());
      g += std::max(static_cast<double>(head.Right) - head.Left, static_cast<double>(head.Bottom) - head.Top);
    }
    double ox = std::cos(angle) * (m_width / 2.0 + g), oy = std::sin(angle) * (m_height / 2.0 + g);
    if (link->m_type == ltGoods) {
      if (begin) {
        ox = oy = 0;
      } else {
        ox *= 1.25;
        oy *= 1.5;
      }
    }
    target = ToPoint(end.X + ox, end.Y + oy);
  } else if (link->m_type != ltLightningBolt && link->m_type != ltGoods && n > 0) {
    if (n % 2 == 1) {
      target = points.Item(n / 2);
    } else {
      const TPoint& p = points.Item(n / 2 - 1);
      const TPoint& q = points.Item(n / 2);
      target = ToPoint((static_cast<double>(p.X) + q.X) / 2, (static_cast<double>(p.Y) + q.Y) / 2);
    }
  } else {
    target = Centre(link->GetBoundsRect());
  }
  // Moved exactly: the grid's snap would pull the caption off its place.
  const long long dx = target.X - cx, dy = target.Y - cy;
  // The box stays within int, also for a connector far out.
  const auto place = [](int from, long long by, int extent) {
    return std::min(SaturatedInt(from + by), INT_MAX - std::max(0, extent));
  };
  StoreBounds(place(m_left, dx, m_width), place(m_top, dy, m_height), m_width, m_height);
  UpdatePolygon();
}
