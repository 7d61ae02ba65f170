#include "lv/diagram/FlowGroup.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "lv/diagram/DiagramXml.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/Flowhelpers.h"
#include "platform/base/AutoReset.h"
#include "platform/base/Saturate.h"
#include "platform/gfx/Graphics.h"
#include "platform/vcl/Graphics.h"

namespace {

bool IsEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

}  // namespace

// ---------------------------------------------------------------------------------------
// The group's fill

TFlowGroupBackground::TFlowGroupBackground(TFlowItem* node)
    : TFlowBackground(node), m_group(dynamic_cast<TFlowGroup*>(node)) {}

template <class Apply>
void TFlowGroupBackground::ToMembers(Apply apply) {
  // A group being read keeps its members' own fills.
  if (!m_group || m_group->Loading()) return;
  TFlowItems& members = m_group->Members();
  for (int i = 0; i < members.GetCount(); ++i)
    if (auto* node = dynamic_cast<TFlowNode*>(members.GetItem(i))) apply(node->GetBackground());
}

void TFlowGroupBackground::SetTransparent(bool value) {
  ToMembers([value](TFlowBackground& fill) { fill.SetTransparent(value); });
  TFlowBackground::SetTransparent(value);
}

void TFlowGroupBackground::SetColor(vcl::TColor value) {
  ToMembers([value](TFlowBackground& fill) { fill.SetColor(value); });
  TFlowBackground::SetColor(value);
}

void TFlowGroupBackground::SetBrush(const vcl::TBrush& brush) {
  ToMembers([&brush](TFlowBackground& fill) { fill.SetBrush(brush); });
  TFlowBackground::SetBrush(brush);
}

void TFlowGroupBackground::SetOnChange(TFlowChangeEvent handler) {
  TFlowBackground::SetOnChange(std::move(handler));
  Brush().OnChange = [this] { OnBrushChange(); };
}

void TFlowGroupBackground::OnBrushChange() {
  if (!m_group || !m_group->Loading()) DoChange();
}

void TFlowGroupBackground::DoChange() {
  const vcl::TBrush& brush = Brush();
  ToMembers([&brush](TFlowBackground& fill) { fill.SetBrush(brush); });
  TFlowBackground::DoChange();
}

// ---------------------------------------------------------------------------------------
// The group's text attributes

TFlowGroupAttributes::TFlowGroupAttributes(TFlowNode* node)
    : TFlowAttributes(node), m_group(dynamic_cast<TFlowGroup*>(node)) {}

template <class Apply>
void TFlowGroupAttributes::ToMembers(Apply apply) {
  if (!m_group) return;
  TFlowItems& members = m_group->Members();
  for (int i = 0; i < members.GetCount(); ++i)
    if (auto* node = dynamic_cast<TFlowNode*>(members.GetItem(i))) apply(node->GetAttributes());
}

template <class Value, class Read>
Value TFlowGroupAttributes::Common(Read read, Value indeterminate) const {
  if (!m_group || m_group->Members().GetCount() == 0) return indeterminate;
  TFlowItems& members = m_group->Members();
  auto* first = dynamic_cast<TFlowNode*>(members.GetItem(0));
  if (!first) return indeterminate;
  const Value value = read(first->GetAttributes());
  for (int i = 1; i < members.GetCount(); ++i) {
    auto* node = dynamic_cast<TFlowNode*>(members.GetItem(i));
    if (node && read(node->GetAttributes()) != value) return indeterminate;
  }
  return value;
}

// The nine paragraph properties: set on every member, read as the members' common value.
#define LV_GROUP_ATTRIBUTE(Name, Type, Indeterminate)                                           \
  void TFlowGroupAttributes::Set##Name(Type value) {                                            \
    ToMembers([value](TFlowAttributes& a) { a.Set##Name(value); });                             \
  }                                                                                             \
  Type TFlowGroupAttributes::Get##Name() const {                                                \
    return Common<Type>([](const TFlowAttributes& a) { return a.Get##Name(); }, Indeterminate); \
  }
LV_GROUP_ATTRIBUTE(HorizontalAlign, THorizontalAlign, haIndeterminate)
LV_GROUP_ATTRIBUTE(VerticalAlign, TVerticalAlign, vaIndeterminate)
LV_GROUP_ATTRIBUTE(Numbering, TNumberingStyle2, ns2Indeterminate)
LV_GROUP_ATTRIBUTE(SpaceBefore, int, kIndeterminateMeasure)
LV_GROUP_ATTRIBUTE(SpaceAfter, int, kIndeterminateMeasure)
LV_GROUP_ATTRIBUTE(LineSpacing, TLineSpacing2, ls2Indeterminate)
LV_GROUP_ATTRIBUTE(FirstIndent, int, kIndeterminateMeasure)
LV_GROUP_ATTRIBUTE(LeftIndent, int, kIndeterminateMeasure)
LV_GROUP_ATTRIBUTE(RightIndent, int, kIndeterminateMeasure)
#undef LV_GROUP_ATTRIBUTE

void TFlowGroupAttributes::OnFontChange(vcl::TObject* sender) {
  if (!dynamic_cast<vcl::TFont*>(sender)) return;
  const vcl::TFont& font = GetFont();
  ToMembers([&font](TFlowAttributes& a) { a.SetFont(font); });
}

// ---------------------------------------------------------------------------------------
// Construction

TFlowGroup::TFlowGroup(TFlowChart* chart)
    : TFlowNode(chart, ntRectangle, TRect{}), m_members(std::make_unique<TFlowItems>(chart, false, false)) {
  m_members->OnItemAdded = [this](TFlowItems* sender, TFlowItem* item) { DoAdd(sender, item); };
  m_members->OnItemRemoved = [this](TFlowItems* sender, TFlowItem* item) { DoRemove(sender, item); };
  m_groupPen.OnChange = [this] { OnPenChange(); };
  m_groupBackground = std::make_unique<TFlowGroupBackground>(this);
  m_groupBackground->SetOnChange([this](vcl::TPersistent* sender) { OnChange(sender); });
  m_groupAttributes = std::make_unique<TFlowGroupAttributes>(this);
  m_groupAttributes->SetOnChange([this](vcl::TPersistent* sender) { OnChange(sender); });
  // The frame itself is an invisible rectangle; the chart repaints nothing for the setup.
  SetLoading(true);
  m_pen.SetStyle(vcl::psClear);
  m_pen.SetColor(chart ? chart->Color() : vcl::clWindow);
  m_background.SetTransparent(true);
  m_shadow.SetVisible(false);
  SetLoading(false);
  SetEditable(false);
  SizeableX = false;
  SizeableY = false;
  FillFixedHandles = false;
}

TFlowGroup::~TFlowGroup() {
  m_groupPen.OnChange = nullptr;
  m_groupBackground->SetOnChange(nullptr);
  m_groupBackground->Brush().OnChange = nullptr;
  m_groupAttributes->SetOnChange(nullptr);
  // The members stay in the diagram, ungrouped.
  ReleaseMembers();
  m_members->OnItemAdded = nullptr;
  m_members->OnItemRemoved = nullptr;
}

TFlowItem* TFlowGroup::Clone() {
  UpdateState();
  return new TFlowGroup(Chart());
}

std::vector<TFlowItem*> TFlowGroup::MemberList() const {
  std::vector<TFlowItem*> list;
  list.reserve(static_cast<size_t>(m_members->GetCount()));
  for (int i = 0; i < m_members->GetCount(); ++i) list.push_back(m_members->GetItem(i));
  return list;
}

std::vector<TFlowItem*> TFlowGroup::XmlMembers() const { return MemberList(); }

template <class Apply>
void TFlowGroup::ToMemberNodes(Apply apply) {
  for (TFlowItem* member : MemberList())
    if (auto* node = dynamic_cast<TFlowNode*>(member)) apply(*node);
}

// ---------------------------------------------------------------------------------------
// Membership and the frame

void TFlowGroup::DoAdd(TFlowItems*, TFlowItem* item) {
  if (m_updating) return;
  {
    const platform::AutoReset updating(m_updating, true);
    item->SetGroup(this);
    // The group itself, or a group around it, cannot become its member.
    if (item->Group() != this) m_members->Remove(item, false);
  }
  UpdateBounds();
  UpdateSelectable();
}

bool TFlowGroup::GoesWithChart() const {
  TFlowChart* chart = Chart();
  return chart && chart->Items().IsClearing() && (chart->Items().IsFreeingAll() || chart->Items().Contains(this));
}

// Front to back: each member leaves from the head of the list, so each step is constant.
void TFlowGroup::ReleaseMembers() {
  const platform::AutoReset updating(m_updating, true);
  while (m_members->GetCount() > 0) {
    TFlowItem* member = m_members->GetItem(0);
    if (member->Group() == this) member->SetGroup(nullptr);
    m_members->Remove(member, false);
  }
}

void TFlowGroup::DoRemove(TFlowItems*, TFlowItem* item) {
  if (m_updating) return;
  // The chart takes every item away, this group too: its frame and hits no longer matter,
  // and refitting them after each member would make the close quadratic. The members go
  // free at once, as they would when the group itself is freed.
  if (GoesWithChart()) {
    if (item->Group() == this) item->SetGroup(nullptr);
    ReleaseMembers();
    return;
  }
  m_updating = true;
  if (item->Group() == this) item->SetGroup(nullptr);
  UpdateBounds();
  // A selected member that goes (deleted, say) no longer keeps the clicks from the group.
  UpdateSelectable();
  // A group of one is no group: its last member goes free and the group deletes itself.
  // It runs inside its member list's report of the removal, which reads nothing of the
  // list afterwards.
  // Nothing that a load has read goes away before the load ends.
  const bool loading = Chart() && Chart()->Items().IsLoading();
  if (!Deleting() && UpdateCount() <= 0 && !loading && m_members->GetCount() == 1) {
    m_members->GetItem(0)->SetGroup(nullptr);
    m_updating = false;
    Delete();  // nothing of the group may be used after this
    return;
  }
  m_updating = false;
}

void TFlowGroup::FitToMembers() {
  TRect all{};
  bool any = false;
  for (TFlowItem* member : MemberList()) {
    const TRect b = member->GetBoundsRect();
    if (IsEmpty(b)) continue;
    all = any ? UnionOf(all, b) : b;
    any = true;
  }
  // Members far apart on either side may span more than int holds.
  const auto span = [](int from, int to) {
    return static_cast<int>(std::min<long long>(static_cast<long long>(to) - from, INT_MAX));
  };
  StoreBounds(all.Left, all.Top, span(all.Left, all.Right), span(all.Top, all.Bottom));
  UpdatePolygon();
  Repaint(ctBounds);
}

void TFlowGroup::UpdateBounds() {
  // Up the chain of groups without recursion: nesting comes from files as well. A group
  // that is moving its members fits itself once they all have moved, and the groups
  // outside it after it: each group is fitted once a change, from the innermost out.
  FitToMembers();
  for (TFlowGroup* outer = Group(); outer && !outer->m_updating; outer = outer->Group()) outer->FitToMembers();
}

void TFlowGroup::UpdateSelectable() {
  m_wholeGroupHit = true;
  for (TFlowItem* member : MemberList())
    if (member->GetSelected()) m_wholeGroupHit = false;
}

void TFlowGroup::OnPenChange() {
  for (TFlowItem* member : MemberList()) {
    if (auto* node = dynamic_cast<TFlowNode*>(member))
      node->SetPen(m_groupPen);
    else if (auto* link = dynamic_cast<TFlowLink*>(member))
      link->SetPen(m_groupPen);
  }
  OnChange(&m_groupPen);
}

// ---------------------------------------------------------------------------------------
// Hits, handles and dragging

int TFlowGroup::HitTest(TPoint point) {
  if (!m_wholeGroupHit) return 0;
  int result = 0;
  for (TFlowItem* member : MemberList())
    if ((result = member->HitTest(point)) != 0) break;
  if (HandleAtPoint(point) != hfNone) result = 2;
  if (GetMarkerIndexAtPoint(point) != -1) result = 4;
  return result;
}

THandleFlag TFlowGroup::HandleTest(TPoint point) {
  THandleFlag result = hfNone;
  for (TFlowItem* member : MemberList())
    if ((result = member->HandleTest(point)) != hfNone) break;
  if (const THandleFlag handle = HandleAtPoint(point); handle != hfNone) result = handle;
  return UnlessImmovable(result);
}

TPoint TFlowGroup::GetNearestSite(TPoint) { return {INT_MAX, INT_MAX}; }

bool TFlowGroup::CanTrack(THandleFlag h) {
  const bool across = SizeableX || h == hfNone || h == hfMiddle || h == hfTop || h == hfBottom || h == hfDeadCenter;
  if (SizeableY) return across;
  return across && (h == hfNone || h == hfMiddle || h == hfRight || h == hfLeft || h == hfDeadCenter);
}

void TFlowGroup::Track(THandleFlag handle, TPoint point, TTrackMode mode, bool flag) {
  TFlowNode::Track(handle, point, mode, flag);
  for (TFlowItem* member : MemberList()) member->Track(handle, point, mode, flag);
}

void TFlowGroup::Draw(vcl::TCanvas* canvas, TDrawMode mode) {
  for (TFlowItem* member : MemberList()) member->Draw(canvas, mode);
  // A group fills nothing: its red outline shows while it is dragged or selected, and on
  // screen only.
  const bool onScreen = Chart() && Chart()->DrawTarget == dtScreen;
  const bool framed = mode == dmOutline || mode == dmHandles || (mode == dmNormal && GetSelected() && onScreen);
  gfx::DeviceContext* dc = canvas ? canvas->Handle() : nullptr;
  if (!framed || !dc || m_polygon.Count() == 0) return;
  gfx::Graphics graphics(*dc);
  PrepareItemGraphics(graphics, Chart());
  std::vector<gfx::PointF> points;
  for (int i = 0; i < m_polygon.Count(); ++i)
    points.push_back({static_cast<float>(m_polygon[i].X), static_cast<float>(m_polygon[i].Y)});
  graphics.DrawPolygon(gfx::Pen(gfx::Color(255, 0, 0), 1.0f), points.data(), static_cast<int>(points.size()));
}

// ---------------------------------------------------------------------------------------
// Moving and sizing

void TFlowGroup::Offset(int dx, int dy, bool) {
  if (m_updating) return;
  {
    const platform::AutoReset updating(m_updating, true);
    TFlowNode::Offset(dx, dy, true);
    for (TFlowItem* member : MemberList()) member->Offset(dx, dy, true);
  }
  UpdateBounds();
}

// The members move with the frame. They are moved by force: a grouped node ignores an
// ordinary offset, which would leave them behind while the frame moves.
void TFlowGroup::SetLeft(int value) {
  const int old = m_left;
  TFlowNode::SetLeft(value);
  if (value == old) return;
  for (TFlowItem* member : MemberList()) member->Offset(value - old, 0, true);
  UpdateBounds();
}

void TFlowGroup::SetTop(int value) {
  const int old = m_top;
  TFlowNode::SetTop(value);
  if (value == old) return;
  for (TFlowItem* member : MemberList()) member->Offset(0, value - old, true);
  UpdateBounds();
}

void TFlowGroup::ScaleMembers(double ratio, bool across) {
  const auto scaled = [ratio](int v) { return platform::TruncatedInt(v * ratio); };
  for (TFlowItem* member : MemberList()) {
    if (auto* node = dynamic_cast<TFlowNode*>(member)) {
      if (across) {
        node->SetLeft(scaled(node->GetLeft()));
        node->SetWidth(scaled(node->GetWidth()));
      } else {
        node->SetTop(scaled(node->GetTop()));
        node->SetHeight(scaled(node->GetHeight()));
      }
    } else if (member->ItemClass() == TItemClass::Link) {
      if (!member->BeginNode()) {
        const TPoint p = member->BeginPoint();
        member->SetBeginPoint(across ? TPoint{scaled(p.X), p.Y} : TPoint{p.X, scaled(p.Y)});
      }
      if (!member->EndNode()) {
        const TPoint p = member->EndPoint();
        member->SetEndPoint(across ? TPoint{scaled(p.X), p.Y} : TPoint{p.X, scaled(p.Y)});
      }
    }
  }
}

// A frame of no extent has no ratio to scale its members by: only its own size is set.
void TFlowGroup::SetWidth(int value) {
  const int old = m_width;
  if (value == old) return;
  TFlowNode::SetWidth(value);
  if (old != 0) ScaleMembers(static_cast<double>(value) / old, true);
}

void TFlowGroup::SetHeight(int value) {
  const int old = m_height;
  if (value == old) return;
  TFlowNode::SetHeight(value);
  if (old != 0) ScaleMembers(static_cast<double>(value) / old, false);
}

// ---------------------------------------------------------------------------------------
// Order, batches and deletion

// Every member goes just below the group. The chart renumbers its list after each
// change, so "one below the group" ties with whatever lies there; a member from below the
// group then takes the group's own number instead, which its place before the group
// settles in the member's favour.
void TFlowGroup::StackMembersBelow() {
  const bool renumbered = Chart() && Chart()->Items().IndexOf(this) >= 0;
  for (TFlowItem* member : MemberList()) {
    const int z = ZOrder();
    member->SetZOrder(renumbered && member->ZOrder() < z ? z : (z > INT_MIN ? z - 1 : z));
  }
}

void TFlowGroup::SendToBack() {
  TFlowNode::SendToBack();
  StackMembersBelow();
}

void TFlowGroup::BringToFront() {
  TFlowNode::BringToFront();
  StackMembersBelow();
}

void TFlowGroup::BringForward() {
  TFlowNode::BringForward();
  StackMembersBelow();
}

// The group goes one below its lowest member, the members below it. In the chart's
// renumbered list that number belongs to the item under the block, so the group goes one
// further to pass it: the block moves back one place.
void TFlowGroup::SendBackward() {
  int lowest = INT_MAX;
  for (TFlowItem* member : MemberList()) lowest = std::min(lowest, member->ZOrder());
  const int step = Chart() && Chart()->Items().IndexOf(this) >= 0 ? 2 : 1;
  if (lowest != INT_MAX) SetZOrder(lowest > INT_MIN + 1 ? lowest - step : lowest);
  StackMembersBelow();
}

void TFlowGroup::BeginUpdate() { TFlowNode::BeginUpdate(); }

void TFlowGroup::EndUpdate() {
  TFlowNode::EndUpdate();
  const bool loading = Chart() && Chart()->Items().IsLoading();
  if (UpdateCount() <= 0 && m_members->GetCount() == 0 && !Deleting() && !loading) Delete();
}

void TFlowGroup::Delete() {
  TFlowItem::SetDeleting();
  while (m_members->GetCount() > 0) {
    TFlowItem* member = m_members->GetItem(0);
    member->Delete();
    // A member outside the chart is not freed by its deletion; it still leaves.
    if (m_members->IndexOf(member) >= 0) {
      member->SetGroup(nullptr);
      m_members->Remove(member, false);
    }
  }
  TFlowNode::Delete();
}

// ---------------------------------------------------------------------------------------
// Passed on to the members

void TFlowGroup::SetType(TNodeType value) {
  ToMemberNodes([value](TFlowNode& node) { node.SetType(value); });
}

void TFlowGroup::SetPen(const vcl::TPen& pen) { m_groupPen.Assign(pen); }

void TFlowGroup::SetBackground(const TFlowBackground& fill) {
  m_groupBackground->Assign(fill);
  Repaint(ctAppearance);
}

void TFlowGroup::SetAttributes(const TFlowAttributes& attributes) {
  m_groupAttributes->Assign(attributes);
  Repaint(ctAppearance);
}

void TFlowGroup::SetTextAngle(TTextAngle value) {
  if (value == m_textAngle) return;
  m_textAngle = value;
  for (TFlowItem* member : MemberList()) {
    if (auto* node = dynamic_cast<TFlowNode*>(member))
      node->SetTextAngle(value);
    else if (auto* link = dynamic_cast<TFlowLink*>(member); link && link->GetTextNode())
      link->GetTextNode()->SetTextAngle(value);
  }
}

void TFlowGroup::SetShapeAngle(TShapeAngle angle) {
  if (angle == m_shapeAngle) return;
  m_shapeAngle = angle;
  ToMemberNodes([angle](TFlowNode& node) { node.SetShapeAngle(angle); });
}

void TFlowGroup::RotateShape(bool clockwise) {
  ToMemberNodes([clockwise](TFlowNode& node) { node.RotateShape(clockwise); });
  UpdateBounds();
}

void TFlowGroup::FlipShape(bool horizontal) {
  ToMemberNodes([horizontal](TFlowNode& node) { node.FlipShape(horizontal); });
  UpdateBounds();
}

// ---------------------------------------------------------------------------------------
// The group element

void TFlowGroup::SaveToXml(TDiagramElement& element) {
  TFlowNode::SaveToXml(element);
  element.Name = "Group";
  TDiagramElement* nodes = element.AddChild("Nodes");
  for (TFlowItem* member : MemberList()) nodes->AddChild("Node")->SetInt("NodeID", member->UniqueID());
  m_groupBackground->SaveToXml(*element.AddChild("GroupBackground"));
}

void TFlowGroup::LoadFromXml(const TDiagramElement& element) {
  const bool wasLoading = Loading();
  SetLoading(true);
  TFlowNode::LoadFromXml(element);
  if (const TDiagramElement* fill = element.Child("GroupBackground")) m_groupBackground->LoadFromXml(*fill);
  const TDiagramReadState* state = TFlowItems::ReadState();
  if (const TDiagramElement* nodes = element.Child("Nodes"); nodes && state) {
    const platform::AutoReset updating(m_updating, true);
    for (const auto& child : nodes->Children) {
      TFlowItem* item = state->Find(child->GetInt("NodeID", 0));
      // A member stays with the group that took it first, and nesting stays shallow.
      if (!item || item == this || item->Group()) continue;
      const int depth = item->IsGroup() ? static_cast<TFlowGroup*>(item)->m_nesting + 1 : 1;
      if (depth > kMaxGroupNesting) continue;
      item->SetGroup(this);
      if (item->Group() == this) m_nesting = std::max(m_nesting, depth);
    }
  }
  SetLoading(wasLoading);
  UpdateBounds();
}
