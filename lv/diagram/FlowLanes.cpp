/*
 * Lays out the horizontal lanes (departments) and vertical columns (phases) of a cross-functional
 * chart and keeps track of which shape belongs to which. A lane added to the chart joins the
 * manager's list, whose handlers resize and restack the lanes; dragging a lane or changing a shape
 * leads to the same two layout routines, UpdateDepartments and UpdatePhases. The manager holds the
 * sizes the lanes share: header width, length, total height and height of the phase row. Layout
 * calls itself back through setters and handlers, so m_updating, m_placing and the carry flag
 * decide what a nested call may do. Departments come first: with none in the chart, shapes are not
 * placed at all. Saving, loading, pasting and drawing of lanes are here too.
 */
#include "lv/diagram/FlowLanes.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "lv/diagram/DiagramXml.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "platform/base/Ascii.h"
#include "platform/base/AutoReset.h"
#include "platform/gfx/Graphics.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/SystemFacts.h"

namespace {

// Lane sizes come from files. Sums are taken wide, and what the lanes set stays as far
// from the origin as a node read from a file may lie.
constexpr long long kLaneLimit = kDiagramCoordinateLimit;
// The clamp is done in 64 bits before the narrowing, so a sum that is too large ends at the limit
// instead of wrapping to the other side.
int Sat(long long value) { return static_cast<int>(std::clamp<long long>(value, -kLaneLimit, kLaneLimit)); }
long long Bottom(const TFlowNode* node) { return static_cast<long long>(node->GetTop()) + node->GetHeight(); }
long long Right(const TFlowNode* node) { return static_cast<long long>(node->GetLeft()) + node->GetWidth(); }

// The items of a list as they are now: what is done to each may change the list.
std::vector<TFlowItem*> Snapshot(const TFlowItems& items) {
  std::vector<TFlowItem*> all;
  all.reserve(static_cast<size_t>(items.GetCount()));
  for (int i = 0; i < items.GetCount(); ++i) all.push_back(items.GetItem(i));
  return all;
}

// Switches a lane's carrying for the length of a scope.
class TCarryScope {
 public:
  // The old flag is read in the initializer list, before the body changes it, so scopes may nest
  // and each puts back what it found.
  TCarryScope(TFlowLane* lane, bool carry) : m_lane(lane), m_saved(lane->CarryShapes()) { lane->SetCarryShapes(carry); }
  ~TCarryScope() { m_lane->SetCarryShapes(m_saved); }
  TCarryScope(const TCarryScope&) = delete;
  TCarryScope& operator=(const TCarryScope&) = delete;

 private:
  TFlowLane* m_lane;
  bool m_saved;
};

// Serves both as the least width of the header column and as the least height of a department.
constexpr int kMinDepartmentSize = 720;
constexpr int kMinPhaseWidth = 720;
constexpr int kMinPhaseHeight = 360;
// The length a chart starts with, and the one UpdateDepartments falls back to when there are no
// phases and the shapes leave room.
constexpr int kStandardLength = 8640;
// Free space kept between a shape and the lane edge that is stretched for it or stopped by it.
constexpr int kMargin = 360;

}  // namespace

// ---------------------------------------------------------------------------------------
// Lanes

TFlowLane::TFlowLane(TFlowChart* chart, int layer, int width, int minHeight)
    : TFlowNode(chart, ntRectangle, TRect{}), m_members(std::make_unique<TFlowItems>(chart, false, false)) {
  // Set up quietly: the lane is not in the chart yet.
  SetLoading(true);
  StoreLayer(layer);
  m_pen.SetColor(vcl::clBlack);
  m_background.SetTransparent(true);
  m_shadow.SetVisible(false);
  m_editable = true;
  SizeableX = true;
  SizeableY = true;
  Moveable = false;
  StoreBounds(0, 0, width, 2160);
  m_minWidth = kMinDepartmentSize;
  m_minHeight = minHeight;
  SetLoading(false);
  UpdatePolygon();
}

TFlowLane::~TFlowLane() { Leave(); }

// Runs from destructors, hence free=false: the lane must not be deleted a second time. If removal
// from the chart has already led to OnRemoved, m_managerList is null by then and the second step
// is skipped.
void TFlowLane::Leave() {
  // The chart hears of the lane while it still is one, so the manager lets go of it.
  if (Chart() && Chart()->Items().Contains(this)) Chart()->Items().Remove(this, /*free=*/false);
  if (m_managerList && m_managerList->Contains(this)) m_managerList->Remove(this, /*free=*/false);
  m_managerList = nullptr;
  m_manager = nullptr;
}

// A null argument appends. The manager and its list are set before the insertion because the
// list's added handler lays out the lanes, this one among them.
void TFlowLane::Join(TFlowItem* before) {
  m_manager = &Chart()->CrossFunction();
  m_managerList = ManagerList();
  if (before)
    m_managerList->Insert(this, before, /*before=*/true);
  else
    m_managerList->Add(this);
}

// The member is cleared before the list is told to remove the lane, so a nested call finds null
// and does not remove it twice.
void TFlowLane::OnRemoved() {
  TFlowItems* list = m_managerList;
  m_managerList = nullptr;
  if (list) list->Remove(this, /*free=*/false);
  m_manager = nullptr;
}

// Only stores and repaints; the value is not clamped here, so callers pass it through Sat or take
// it from another lane.
void TFlowLane::SetLength(int length) {
  if (length == m_length) return;
  m_length = length;
  Repaint(ctBounds);
}

// Moving one member can change who belongs to the lane, so a copy is walked and each item is
// looked up again before it is moved.
void TFlowLane::OffsetShapes(int dx, int dy) {
  for (TFlowItem* member : Snapshot(*m_members))
    if (m_members->Contains(member)) member->Offset(dx, dy, /*snap=*/false);
}

void TFlowLane::RestoreMembers(const std::vector<TFlowItem*>& members) {
  for (TFlowItem* member : Snapshot(*m_members)) m_members->Remove(member, /*free=*/false);
  for (TFlowItem* member : members) m_members->Add(member);
}

// Whatever point is asked for, the answer is the farthest one an int can hold, so a lane does not
// come out as the nearest.
TPoint TFlowLane::GetNearestSite(TPoint) { return {INT_MAX, INT_MAX}; }

// Both the lane's own flag and the Alt key are needed. This is how TCarryScope lets layout move a
// lane without its shapes even while Alt is held.
bool TFlowLane::Carrying() const { return m_carryShapes && TFlowCrossFunction::AltKeyDown(); }

bool TFlowLane::CanTrackCommon(THandleFlag handle, THandleFlag byX, THandleFlag byY) const {
  if (!SizeableX && !SizeableY) return false;
  if (handle == hfNone || handle == hfMiddle || handle == hfBottomRight || handle == hfDeadCenter) return true;
  return (SizeableX && handle == byX) || (SizeableY && handle == byY);
}

// The element name is set after the base class has written, so the lane's own name stands. An
// empty lane writes no Nodes child, which LoadFromXml reads as no members.
void TFlowLane::SaveToXml(TDiagramElement& element) {
  TFlowNode::SaveToXml(element);
  element.Name = ElementName();
  element.SetInt("Length", m_length);
  if (m_members->GetCount() == 0) return;
  TDiagramElement* nodes = element.AddChild("Nodes");
  for (int i = 0; i < m_members->GetCount(); ++i)
    nodes->AddChild("Node")->SetInt("NodeID", m_members->GetItem(i)->UniqueID());
}

// Members are resolved at once, but a shape the read state cannot find yet is skipped. The ids
// therefore stay in m_readMembers, and the lane is reported to the read state, so that
// TakeReadMembers can resolve them again. The former loading flag is put back at the end, as the
// lane may be read within a larger load.
void TFlowLane::LoadFromXml(const TDiagramElement& element) {
  const bool wasLoading = Loading();
  SetLoading(true);
  TFlowNode::LoadFromXml(element);
  m_length = Sat(element.GetInt("Length", 0));
  const TDiagramElement* nodes = element.Child("Nodes");
  m_readMembers.clear();
  if (nodes)
    for (const auto& child : nodes->Children) m_readMembers.push_back(child->GetInt("NodeID", 0));
  TakeMembers(m_readMembers);
  if (TDiagramReadState* state = TFlowItems::ReadState()) state->ReadLane(this);
  SetLoading(wasLoading);
}

// Rebuilds the list from the ids kept by LoadFromXml, so its order is that of the file. The ids
// are used up: a second call without a new load leaves the lane empty.
void TFlowLane::TakeReadMembers() {
  for (TFlowItem* member : Snapshot(*m_members)) m_members->Remove(member, /*free=*/false);
  TakeMembers(std::exchange(m_readMembers, {}));
}

// Does nothing outside a read, since ids can be turned into items only through the read state. Ids
// it does not know are passed over.
void TFlowLane::TakeMembers(const std::vector<int>& ids) {
  const TDiagramReadState* state = TFlowItems::ReadState();
  if (!state || !Chart()) return;
  for (const int id : ids) {
    TFlowItem* item = state->Find(id);
    // Only shapes of this chart belong to lanes, whatever the file lists.
    if (item && TFlowCrossFunction::IsMember(item) && Chart()->Items().Contains(item)) m_members->Add(item);
  }
}

// ---------------------------------------------------------------------------------------
// Departments

TFlowDepartment::TFlowDepartment(TFlowChart* chart) : TFlowLane(chart, -2, 0, kMinDepartmentSize) {}

// Leaving here, while the object is still a department, comes before the same call in the base
// destructor, which then finds the list pointer already null.
TFlowDepartment::~TFlowDepartment() { Leave(); }

TFlowItems* TFlowDepartment::ManagerList() const { return &Chart()->CrossFunction().Departments(); }

void TFlowDepartment::OnAdded() {
  if (!Chart()) return;
  TFlowCrossFunction& lanes = Chart()->CrossFunction();
  // Before the first department that starts within this one.
  TFlowItem* before = nullptr;
  // With top 1000 and height 2160 the lane ends at 3160. An existing department that starts at
  // exactly 3160 is moved behind the new one, while one that starts at 1000 too stays ahead of it.
  const long long top = m_top, bottom = Bottom(this);
  for (int i = 0; i < lanes.Departments().GetCount() && !before; ++i) {
    TFlowDepartment* d = lanes.Department(i);
    if (top < d->GetTop() && d->GetTop() <= bottom) before = d;
  }
  Join(before);
}

bool TFlowDepartment::CanTrack(THandleFlag handle) { return CanTrackCommon(handle, hfBottom, hfRight); }

// Any raised minimum height holds only for the base class call and is put back straight after.
// Layout follows each move and the end of the drag; shapes are assigned to lanes again only at the
// end.
void TFlowDepartment::Track(THandleFlag handle, TPoint point, TTrackMode mode, bool proportional) {
  const bool carry = Carrying();
  const int minWidth = m_minWidth, minHeight = m_minHeight;
  if (carry && mode == tmMove && point.Y < m_trackingStart.Y) {
    // Shrinking with its shapes: the lane stops 360 below the lowest of them.
    long long lowest = 0;
    const long long bottom = Bottom(this);
    for (int i = 0; i < m_members->GetCount(); ++i) {
      const TRect b = m_members->GetItem(i)->GetBoundsRect();
      // A shape that reaches out below the lane counts by its top edge, so it does not hold the
      // lane at a height the lane never had.
      lowest = std::max<long long>(lowest, b.Bottom > bottom ? b.Top : b.Bottom);
    }
    // With the lane's top at 1000 and the lowest shape ending at 3000, the least height is 3000 -
    // 1000 + 360 = 2360. Results up to 720 leave the usual minimum in force.
    const long long least = lowest - m_top + kMargin;
    if (lowest > 0 && least > kMinDepartmentSize) m_minHeight = Sat(least);
  }
  TFlowNode::Track(handle, point, mode, proportional);
  m_minWidth = minWidth;
  m_minHeight = minHeight;
  if (!m_manager) return;
  if (mode == tmMove || mode == tmEnd) m_manager->UpdateDepartments(this, TFlowCrossFunction::utLaneDragged);
  if (mode == tmEnd) m_manager->DoItemsChanged();
}

// The distance and the Alt state are taken before the base setter replaces m_top; afterwards the
// old position is gone.
void TFlowDepartment::SetTop(int top) {
  const long long dy = static_cast<long long>(top) - m_top;
  const bool carry = dy != 0 && Carrying();
  TFlowNode::SetTop(top);
  if (carry) OffsetShapes(0, Sat(dy));
}

// The body starts at the header's right edge, so a header that grows by 200 moves the carried
// shapes 200 to the right.
void TFlowDepartment::SetWidth(int width) {
  const long long dx = static_cast<long long>(width) - m_width;
  const bool carry = dx != 0 && Carrying();
  TFlowNode::SetWidth(width);
  if (carry) OffsetShapes(Sat(dx), 0);
}

// The unchanged test looks at the height as requested; a smaller request than 720 is then raised
// to 720.
void TFlowDepartment::SetHeight(int height) {
  if (height == m_height) return;
  TFlowNode::SetHeight(std::max(height, kMinDepartmentSize));
}

// The node's bounds cover only the header. The body lies to the right of them, so the extra space
// on that side takes in the length plus half the pen: 8640 and a pen of 20 give 8650.
TRect TFlowDepartment::GetExtraSpace() {
  TRect space = TFlowNode::GetExtraSpace();
  space.Right = std::max(space.Right, Sat(static_cast<long long>(m_pen.Width() / 2) + m_length));
  return space;
}

void TFlowDepartment::SetShapeSelection(bool select) {
  if (!Chart()) return;
  TFlowItems& selection = Chart()->Selection();
  for (TFlowItem* member : Snapshot(*m_members)) {
    if (select)
      selection.Add(member);
    else
      selection.Remove(member, /*free=*/false);
  }
}

// ---------------------------------------------------------------------------------------
// Phases

TFlowPhase::TFlowPhase(TFlowChart* chart) : TFlowLane(chart, -1, 1440, kMinPhaseHeight) {}

TFlowPhase::~TFlowPhase() { Leave(); }

TFlowItems* TFlowPhase::ManagerList() const { return &Chart()->CrossFunction().Phases(); }

void TFlowPhase::OnAdded() {
  if (!Chart()) return;
  TFlowCrossFunction& lanes = Chart()->CrossFunction();
  TFlowItem* before = nullptr;
  // A phase with left or width 0 has not been placed yet and goes to the end of the list.
  if (m_left != 0 && m_width != 0) {
    const bool loading = Chart()->Items().IsLoading();
    // Outside a load, a phase from 2000 to 3440 goes before the first one that starts after 2000
    // and no later than 3440; one that starts at 2000 stays ahead of it.
    const long long left = m_left, right = Right(this);
    for (int i = 0; i < lanes.Phases().GetCount() && !before; ++i) {
      const int at = lanes.Phase(i)->GetLeft();
      // A load keeps the phases in order; otherwise the phase goes before the one it
      // reaches over.
      if (loading ? at > left : (left < at && at <= right)) before = lanes.Phase(i);
    }
  }
  Join(before);
}

bool TFlowPhase::CanTrack(THandleFlag handle) { return CanTrackCommon(handle, hfRight, hfBottom); }

// With the phase at 1440 and the rightmost member ending at 4000, the result is 4000 - 1440 + 360
// = 2920. LLONG_MIN stands for no members, which gives the plain minimum of 720 and keeps the
// subtraction from overflowing.
int TFlowPhase::CarryMinWidth() const {
  long long right = LLONG_MIN;
  for (int i = 0; i < m_members->GetCount(); ++i)
    right = std::max<long long>(right, m_members->GetItem(i)->GetBoundsRect().Right);
  if (right == LLONG_MIN) return kMinPhaseWidth;
  return Sat(std::max<long long>(kMinPhaseWidth, right - m_left + kMargin));
}

void TFlowPhase::Track(THandleFlag handle, TPoint point, TTrackMode mode, bool proportional) {
  const int minWidth = m_minWidth, minHeight = m_minHeight;
  if (TFlowCrossFunction::AltKeyDown()) {
    // Measured now, from where the shapes are: the phase cannot be narrowed past them.
    m_minWidth = CarryMinWidth();
    m_minHeight = m_carryMinHeight;
  }
  TFlowNode::Track(handle, point, mode, proportional);
  m_minWidth = minWidth;
  m_minHeight = minHeight;
  if (!m_manager) return;
  if (mode == tmMove || mode == tmEnd) m_manager->UpdatePhases(this, TFlowCrossFunction::utLaneDragged);
  // After a carrying drag the shapes have travelled with their phases, so the pass that assigns
  // them to lanes again is left out.
  if (mode == tmEnd && !Carrying()) m_manager->DoItemsChanged();
}

void TFlowPhase::SetLeft(int left) {
  const long long dx = static_cast<long long>(left) - m_left;
  const bool carry = dx != 0 && Carrying();
  TFlowNode::SetLeft(left);
  if (carry) OffsetShapes(Sat(dx), 0);
}

// ---------------------------------------------------------------------------------------
// The manager

TFlowCrossFunction::TFlowCrossFunction(TFlowChart* chart)
    : m_chart(chart),
      m_departments(std::make_unique<TFlowItems>(chart, false, false)),
      m_phases(std::make_unique<TFlowItems>(chart, false, false)) {
  // The lists drive the layout: a lane that enters or leaves one is handled here, whoever put it
  // in or took it out.
  m_departments->OnItemAdded = [this](TFlowItems* list, TFlowItem* item) { DoAddDepartment(list, item); };
  m_departments->OnItemRemoved = [this](TFlowItems* list, TFlowItem* item) { DoRemoveDepartment(list, item); };
  m_phases->OnItemAdded = [this](TFlowItems* list, TFlowItem* item) { DoAddPhase(list, item); };
  m_phases->OnItemRemoved = [this](TFlowItems* list, TFlowItem* item) { DoRemovePhase(list, item); };
  ResetWorkspace();
}

// The handlers capture this, so they are dropped before the lists are destroyed. m_destroying is
// set first, so that Terminating() already holds for anything that still calls in.
TFlowCrossFunction::~TFlowCrossFunction() {
  m_destroying = true;
  for (TFlowItems* list : {m_departments.get(), m_phases.get()}) {
    list->OnItemAdded = nullptr;
    list->OnItemRemoved = nullptr;
    // Lanes that outlive the manager forget it.
    for (TFlowItem* lane : Snapshot(*list)) static_cast<TFlowLane*>(lane)->ForgetManager();
  }
}

// Without this, Leave() in a lane's destructor would reach for a list that no longer exists.
void TFlowLane::ForgetManager() {
  m_manager = nullptr;
  m_managerList = nullptr;
}

// UpdateWorkspace and UpdatePhases ask for index 0 without looking at the count and take a null
// result to mean there are no departments.
TFlowDepartment* TFlowCrossFunction::Department(int index) const {
  return static_cast<TFlowDepartment*>(m_departments->GetItem(index));
}

TFlowPhase* TFlowCrossFunction::Phase(int index) const { return static_cast<TFlowPhase*>(m_phases->GetItem(index)); }

bool TFlowCrossFunction::Terminating() const { return m_destroying || (m_chart && m_chart->Terminating()); }

bool TFlowCrossFunction::Loading() const { return m_chart && m_chart->Items().IsLoading(); }

bool TFlowCrossFunction::Clearing() const { return m_chart && m_chart->Items().IsClearing(); }

// The sizes of a chart without lanes. They are also starting values: the first department added
// outside a load takes its width and length from here.
void TFlowCrossFunction::ResetWorkspace() {
  m_length = kStandardLength;
  m_totalHeight = 0;
  m_departmentWidth = 1440;
  m_phaseHeight = 0;
}

// Derives the shared sizes from the lanes themselves. Width and length come from the first
// department, because layout gives them all the same; heights are summed, so three departments of
// 2160 make 6480.
void TFlowCrossFunction::UpdateWorkspace() {
  ResetWorkspace();
  if (TFlowDepartment* first = Department(0)) {
    m_length = first->Length();
    m_departmentWidth = first->GetWidth();
    long long total = 0;
    for (int i = 0; i < m_departments->GetCount(); ++i) total += Department(i)->GetHeight();
    m_totalHeight = Sat(total);
  }
  if (TFlowPhase* first = Phase(0)) m_phaseHeight = first->GetHeight();
}

// The right and lower reach of the departments' members. It starts at zero, so shapes with
// negative coordinates never make it negative.
TPoint TFlowCrossFunction::MinimumWorkspace() const {
  TPoint extent{0, 0};
  for (int i = 0; i < m_departments->GetCount(); ++i) {
    const TFlowItems& members = Department(i)->Members();
    for (int j = 0; j < members.GetCount(); ++j) {
      const TRect b = members.GetItem(j)->GetBoundsRect();
      extent.X = std::max(extent.X, b.Right);
      extent.Y = std::max(extent.Y, b.Bottom);
    }
  }
  return extent;
}

// Null gives false. Lanes are nodes themselves, so without the last test they would be placed in
// one another.
bool TFlowCrossFunction::IsMember(const TFlowItem* item) {
  return item && item->ItemClass() == TFlowItem::TItemClass::Node && dynamic_cast<const TFlowNode*>(item) &&
         !dynamic_cast<const TFlowLinkText*>(item) && !dynamic_cast<const TFlowLane*>(item);
}

// A grouped item is not shifted by the manager's OffsetShapes or by DoItemChanged, though it is
// still assigned to a lane.
bool TFlowCrossFunction::MovesAlone(const TFlowItem* item) { return !item->Group(); }

// One reader shared by every chart, returned by reference so that it can be replaced. While it is
// set, it is asked in place of the keyboard.
std::function<bool()>& TFlowCrossFunction::AltKeyReader() {
  static std::function<bool()> reader;
  return reader;
}

bool TFlowCrossFunction::AltKeyDown() {
  const auto& reader = AltKeyReader();
  // GetKeyState reports a held key in the sign bit, hence the test for a negative value.
  return reader ? reader() : vcl::GetKeyState(vcl::VK_MENU) < 0;
}

void TFlowCrossFunction::OffsetShapes(int dx, int dy) {
  if (!m_chart) return;
  for (TFlowItem* item : Snapshot(m_chart->Items()))
    if (IsMember(item) && MovesAlone(item) && m_chart->Items().Contains(item)) item->Offset(dx, dy, /*snap=*/false);
}

// Extra space counts as part of the shape: one at 1000 with 100 of it on the left starts at 900.
// With no shapes the result is LLONG_MAX, so a test for less than the header width fails and
// nothing is moved.
long long TFlowCrossFunction::ShapesLeft() const {
  long long left = LLONG_MAX;
  if (!m_chart) return left;
  for (TFlowItem* item : Snapshot(m_chart->Items()))
    if (IsMember(item) && MovesAlone(item))
      left = std::min(left, static_cast<long long>(item->GetBoundsRect().Left) -
                                static_cast<TFlowNode*>(item)->GetExtraSpace().Left);
  return left;
}

void TFlowCrossFunction::DoItemsChanged() {
  if (!m_chart) return;
  TFlowItems& items = m_chart->Items();
  // Over the pass shapes only move right and down, so where they reach is measured once
  // and then only grows: a layout need not walk every shape.
  const bool outermost = m_batch++ == 0;
  // m_batch counts nested passes. Only the outermost one discards the old reach, so an inner pass
  // goes on using what has been measured.
  if (outermost) m_batchReachKnown = false;
  for (TFlowItem* item : Snapshot(items))
    if (items.Contains(item)) DoItemChanged(item);
  --m_batch;
}

// Outside a pass the reach is measured on each call. Within one it is measured on the first
// request, and DoItemChanged raises it afterwards.
int TFlowCrossFunction::ShapesReach() {
  if (m_batch == 0) return MinimumWorkspace().X;
  if (!m_batchReachKnown) {
    m_batchReach = MinimumWorkspace().X;
    m_batchReachKnown = true;
  }
  return m_batchReach;
}

// ---------------------------------------------------------------------------------------
// Lanes joining and leaving

void TFlowCrossFunction::DoAddDepartment(TFlowItems*, TFlowItem* item) {
  auto* department = static_cast<TFlowDepartment*>(item);
  // During a load the lane keeps its stored sizes and the manager adopts them, so the last
  // department read decides. No shape is moved.
  if (Loading()) {
    m_departmentWidth = department->GetWidth();
    m_length = department->Length();
    return;
  }
  if (m_updating) return;
  const platform::AutoReset updating(m_updating, true);
  department->SetLeft(0);
  department->SetWidth(m_departmentWidth);
  department->SetLength(m_length);
  if (m_departments->GetCount() == 1) {
    // The first department turns the chart into lanes. With a header 1440 wide and the leftmost
    // shape at 400, the movable shapes go right by 1040.
    department->SetTop(0);
    // The header column pushes the shapes right all together, as far as the leftmost needs,
    // so that each keeps its distance to the next.
    if (const long long left = ShapesLeft(); left < m_departmentWidth) OffsetShapes(Sat(m_departmentWidth - left), 0);
    DoItemsChanged();
    m_totalHeight = department->GetHeight();
  } else {
    m_totalHeight = Sat(static_cast<long long>(m_totalHeight) + department->GetHeight());
  }
  // Phases run down across the departments, so their length has to follow the total height.
  for (int i = 0; i < m_phases->GetCount(); ++i) Phase(i)->SetLength(m_totalHeight);
}

void TFlowCrossFunction::DoRemoveDepartment(TFlowItems*, TFlowItem* item) {
  if (m_updating || Terminating()) return;
  // Everything goes, phases included: no layout, only the sizes of an empty chart at the end.
  if (Clearing()) {
    if (m_departments->GetCount() == 0) ResetWorkspace();
    return;
  }
  const platform::AutoReset updating(m_updating, true);
  // The members are copied before the layout, which may place shapes and change the lists.
  const std::vector<TFlowItem*> former = Snapshot(static_cast<TFlowLane*>(item)->Members());
  UpdateDepartments(nullptr, utLaneRemoved);
  // The shapes of the lane move to the lanes they now lie in.
  for (TFlowItem* member : former) DoItemChanged(member);
  if (m_departments->GetCount() == 0) {
    // The phases go with the last department. Should deleting one lead back to DoRemovePhase, that
    // call returns at once because m_updating is set.
    for (TFlowItem* phase : Snapshot(*m_phases)) phase->Delete();
    ResetWorkspace();
  } else {
    // UpdateDepartments leaves the phases alone while m_updating is set, so their length is set
    // here, after the shapes have been placed and may have made a lane taller.
    for (int i = 0; i < m_phases->GetCount(); ++i) Phase(i)->SetLength(m_totalHeight);
  }
}

void TFlowCrossFunction::DoAddPhase(TFlowItems*, TFlowItem* item) {
  auto* phase = static_cast<TFlowPhase*>(item);
  // During a load the row takes the height of the tallest phase, and the total height is at least
  // the length of the longest.
  if (Loading()) {
    m_phaseHeight = std::max(m_phaseHeight, phase->GetHeight());
    m_totalHeight = std::max(m_totalHeight, phase->Length());
    return;
  }
  if (m_updating) return;
  const platform::AutoReset updating(m_updating, true);
  if (m_phases->GetCount() == 1) {
    // Room for the header row.
    m_phaseHeight = kMinPhaseHeight;
    phase->SetLeft(m_departmentWidth);
    OffsetShapes(0, kMinPhaseHeight);
  }
  phase->SetTop(0);
  phase->SetHeight(m_phaseHeight);
  phase->SetLength(m_totalHeight);
  // The lanes move down under the new header row before the shapes are placed in them, so
  // that each shape stays in the department it was in.
  UpdatePhases(phase, utPhaseAdded);
  DoItemsChanged();
  // Placing the shapes may have made the departments taller, so the phases get their final length
  // only now.
  for (int i = 0; i < m_phases->GetCount(); ++i) Phase(i)->SetLength(m_totalHeight);
}

void TFlowCrossFunction::DoRemovePhase(TFlowItems*, TFlowItem* item) {
  if (m_updating || Terminating() || Clearing()) return;
  const platform::AutoReset updating(m_updating, true);
  // Kept for later, since UpdatePhases sets m_phaseHeight to 0 once the last phase is gone, while
  // the shapes still have to move up by the old height.
  const int h = m_phaseHeight;
  const std::vector<TFlowItem*> former = Snapshot(static_cast<TFlowLane*>(item)->Members());
  UpdatePhases(nullptr, utLaneRemoved);
  if (m_phases->GetCount() == 0) {
    for (int i = 0; i < m_departments->GetCount(); ++i) {
      TFlowDepartment* d = Department(i);
      d->SetTop(std::max(0, Sat(static_cast<long long>(d->GetTop()) - h)));
    }
    OffsetShapes(0, -h);
  }
  // Stacks the departments again from the present header height, whatever tops the steps above
  // gave them.
  UpdateDepartments(nullptr, utLaneDragged);
  // Placed once the shapes have moved up with the lanes, so each keeps its department.
  for (TFlowItem* member : former)
    if (m_chart->Items().Contains(member)) DoItemChanged(member);
}

// ---------------------------------------------------------------------------------------
// Layout

void TFlowCrossFunction::UpdateDepartments(TFlowDepartment* department, TUpdateTrigger) {
  // A given department sets the header width for all of them, at least 720. With null the present
  // width stays.
  if (department) m_departmentWidth = std::max(kMinDepartmentSize, department->GetWidth());
  const int count = m_departments->GetCount();
  // The longest department sets the length, so a lane that grew for a shape takes the others with
  // it.
  for (int i = 0; i < count; ++i) m_length = std::max(m_length, Department(i)->Length());
  long long total = 0;
  // Where the shapes reach, asked for at most once: shapes move only up and down here.
  bool measured = false;
  int reach = 0;
  for (int i = 0; i < count; ++i) {
    TFlowDepartment* d = Department(i);
    {
      // Lining a lane up must not drag its shapes, so its carrying is off within this block. The
      // next lane is moved after the block ends, with its own flag untouched; when its turn comes
      // it already has that top and does not move again.
      TCarryScope still(d, /*carry=*/false);
      d->SetWidth(m_departmentWidth);
      d->SetLength(m_length);
      d->SetLeft(0);
      // With a header row of 360 and heights of 2160 and 1000, the tops are 360 and 2520 and the
      // total is 3160.
      d->SetTop(i == 0 ? m_phaseHeight : Sat(Bottom(Department(i - 1))));
      if (d->GetHeight() < kMinDepartmentSize) d->SetHeight(kMinDepartmentSize);
    }
    // With Alt held the shapes of the lanes below move with them.
    if (i + 1 < count) Department(i + 1)->SetTop(Sat(Bottom(d)));
    total += d->GetHeight();
    // Without phases, lanes that grew can shrink again. At length 12000, a rightmost shape ending
    // at 7000 brings them back to 8640, while one ending at 9000 leaves them at 12000.
    if (m_phases->GetCount() == 0 && d->Length() > kStandardLength) {
      if (!measured) reach = ShapesReach(), measured = true;
      if (reach < d->Length() && reach < kStandardLength) {
        d->SetLength(kStandardLength);
        m_length = kStandardLength;
      }
    }
  }
  m_totalHeight = Sat(total);
  // While m_updating is set, the handler in charge sees to the phases itself.
  if (m_updating || m_phases->GetCount() == 0) return;
  TFlowPhase* first = Phase(0);
  if (first->GetLeft() != m_departmentWidth || first->Length() != m_totalHeight) {
    // All phases shift by the same distance, which keeps their widths and order.
    const long long dx = static_cast<long long>(m_departmentWidth) - first->GetLeft();
    for (int i = 0; i < m_phases->GetCount(); ++i) {
      TFlowPhase* p = Phase(i);
      p->SetLeft(Sat(p->GetLeft() + dx));
      p->SetLength(m_totalHeight);
    }
  }
  TFlowPhase* last = Phase(m_phases->GetCount() - 1);
  // The last phase always ends where the departments do: 1440 + 8640 with its left edge at 5000
  // gives a width of 5080.
  last->SetWidth(Sat(static_cast<long long>(m_departmentWidth) + m_length - last->GetLeft()));
}

// The phase passed in sets the height of the row; null keeps it. The trigger decides which side
// gives way when the last phase and the departments end at different places: the length of the
// lanes or the width of the phase.
void TFlowCrossFunction::UpdatePhases(TFlowPhase* phase, TUpdateTrigger trigger) {
  const int count = m_phases->GetCount();
  if (count > 0) {
    if (phase) m_phaseHeight = std::max(kMinPhaseHeight, phase->GetHeight());
    for (int i = 0; i < count; ++i) {
      TFlowPhase* p = Phase(i);
      // Shapes move with phases that shift while the user drags, never while lanes are
      // added or removed.
      TCarryScope carry(p, !m_updating);
      if (i == 0) {
        // The right edge is noted before the left one moves, so only the left edge is pinned to
        // the departments. A phase from 1500 to 3000 beside a header ending at 1440 becomes 1560
        // wide.
        const long long right = Right(p);
        const int left = m_departments->GetCount() > 0 ? Sat(Right(Department(0))) : 0;
        p->SetLeft(left);
        p->SetWidth(Sat(right - left));
      }
      if (p->GetWidth() < kMinPhaseWidth) p->SetWidth(kMinPhaseWidth);
      p->SetTop(0);
      p->SetHeight(m_phaseHeight);
      // Each phase starts where the one before it ends, so a wider phase pushes the later ones on
      // and leaves their widths alone.
      if (i + 1 < count) Phase(i + 1)->SetLeft(Sat(Right(p)));
    }
    TFlowPhase* last = Phase(count - 1);
    // Worked out anew at each use, because m_length changes between the tests below.
    const auto lanesEnd = [this] { return static_cast<long long>(m_departmentWidth) + m_length; };
    const long long lastRight = Right(last);
    if ((trigger == utPhaseAdded || trigger == utLaneDragged) && lastRight > lanesEnd())
      m_length = Sat(lastRight - m_departmentWidth);
    if (trigger == utLaneDragged) {
      const TPoint reach = MinimumWorkspace();
      // A drag cannot end the lanes closer than 360 to the rightmost shape. With a header of 1440,
      // shapes reaching 9000 and the last phase ending at 9100, the length becomes 9360 - 1440 =
      // 7920 and the phase is widened to end at 9360.
      if (lastRight < static_cast<long long>(reach.X) + kMargin) {
        m_length = Sat(static_cast<long long>(reach.X) + kMargin - m_departmentWidth);
        last->SetWidth(Sat(lanesEnd() - last->GetLeft()));
      } else if (lastRight < lanesEnd()) {
        // Nothing is in the way, so the departments shorten to the end of the last phase.
        m_length = Sat(lastRight - m_departmentWidth);
      }
    }
    // After a removal the lanes keep their length and the last remaining phase fills the gap.
    if (trigger == utLaneRemoved && lastRight < lanesEnd()) last->SetWidth(Sat(lanesEnd() - last->GetLeft()));
  } else {
    m_phaseHeight = 0;
  }
  TFlowDepartment* first = Department(0);
  // The first department speaks for all, since they share a length and are stacked from it. They
  // shift by one common distance, and lanes and heights stay as they were.
  if (first && (first->GetTop() != m_phaseHeight || first->Length() != m_length)) {
    const long long dy = static_cast<long long>(m_phaseHeight) - first->GetTop();
    for (int i = 0; i < m_departments->GetCount(); ++i) {
      TFlowDepartment* d = Department(i);
      d->SetTop(Sat(d->GetTop() + dy));
      d->SetLength(m_length);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Shapes

void TFlowCrossFunction::LeaveAll(TFlowItems& lanes, TFlowItem* item, TFlowItem* except) {
  for (int i = 0; i < lanes.GetCount(); ++i) {
    auto* lane = static_cast<TFlowLane*>(lanes.GetItem(i));
    if (lane != except) lane->Members().Remove(item, /*free=*/false);
  }
}

// Pushes the shape out of the headers, finds its department by its top edge, stretches the lanes
// if it sticks out, then finds its phase by its left edge. Layout may move shapes and come back
// here, so an item already being placed is passed over.
void TFlowCrossFunction::DoItemChanged(TFlowItem* item) {
  const int count = m_departments->GetCount();
  if (count == 0 || !IsMember(item) || !m_chart || !m_chart->Items().Contains(item)) return;
  // A move below may report this item again.
  if (std::find(m_placing.begin(), m_placing.end(), item) != m_placing.end()) return;
  // Every early return lies above this line, so each push is matched by the pop at the end, also
  // when placing one shape leads to placing another.
  m_placing.push_back(item);
  auto* node = static_cast<TFlowNode*>(item);
  long long left = 0, top = 0, right = 0, bottom = 0;
  const auto measure = [&] {
    const TRect b = node->GetBoundsRect();
    const TRect e = node->GetExtraSpace();
    left = static_cast<long long>(b.Left) - e.Left, top = static_cast<long long>(b.Top) - e.Top;
    right = static_cast<long long>(b.Right) + e.Right, bottom = static_cast<long long>(b.Bottom) + e.Bottom;
  };
  measure();
  if (MovesAlone(item)) {
    // Shapes are pushed only right and down: with a header of 1440, one at 1000 moves by 440, and
    // one further right stays where it is. The pass in DoItemsChanged relies on this when it
    // measures the reach just once.
    const long long dx = left < m_departmentWidth ? m_departmentWidth - left : 0;
    const long long dy = top < m_phaseHeight ? m_phaseHeight - top : 0;
    if (dx != 0 || dy != 0) {
      item->Offset(Sat(dx), Sat(dy), /*snap=*/false);
      // The lanes are chosen and grown for where the shape is now, not where it was.
      measure();
    }
  }

  TFlowDepartment* home = nullptr;
  for (int i = 0; i < count && !home; ++i) {
    TFlowDepartment* d = Department(i);
    // A shape whose top lies on a boundary belongs to the lane that starts there.
    if (d->GetTop() <= top && top < Bottom(d)) home = d;
  }
  // A shape in no department's range, such as one below them all, goes to the last in the list.
  if (!home) home = Department(count - 1);
  LeaveAll(*m_departments, item, home);
  // Already a member: the list keeps its order and the lookup costs nothing.
  if (!home->Members().Contains(item)) home->Members().Add(item);
  if (m_batch > 0 && m_batchReachKnown) m_batchReach = std::max(m_batchReach, node->GetBoundsRect().Right);

  // A load only assigns members; the sizes stay as read.
  if (!Loading()) {
    // Only the lowest department grows downwards. With its bottom at 4320 and a height of 2160, a
    // shape ending at 4500 makes it 2160 + 180 + 360 = 2700. A shape that merely reaches into the
    // next lane changes no height.
    TFlowDepartment* lowest = Department(0);
    for (int i = 1; i < count; ++i)
      if (Department(i)->GetTop() > lowest->GetTop()) lowest = Department(i);
    const long long lowestBottom = Bottom(lowest);
    if ((lowest == home || !DepartmentAtPoint({Sat(left), Sat(bottom)})) && bottom > lowestBottom)
      lowest->SetHeight(Sat(lowest->GetHeight() + (bottom - lowestBottom) + kMargin));
    // Lanes start at 0, so header width plus length is their right end. At 1440 + 8640 = 10080, a
    // shape ending at 10200 gives a length of 8640 + 120 + 360 = 9120, which UpdateDepartments
    // then spreads to the others.
    const long long end = static_cast<long long>(home->GetWidth()) + home->Length();
    if (right > end) home->SetLength(Sat(home->Length() + (right - end) + kMargin));
    UpdateDepartments(home, utShapeChanged);
  }

  if (const int phases = m_phases->GetCount(); phases > 0) {
    TFlowPhase* column = nullptr;
    // Takes the first phase that ends beyond the shape's left edge, which relies on the list
    // running from left to right. A shape past them all goes to the last phase.
    for (int i = 0; i < phases && !column; ++i)
      if (Right(Phase(i)) > left) column = Phase(i);
    if (!column) column = Phase(phases - 1);
    LeaveAll(*m_phases, item, column);
    if (!column->Members().Contains(item)) column->Members().Add(item);
  }
  m_placing.pop_back();
}

void TFlowCrossFunction::DoItemRemoved(TFlowItem* item) {
  // Every item leaves every lane, whatever it is now: an item on its way out of its
  // destructor no longer says what kind it was.
  bool member = false;
  for (TFlowItems* lanes : {m_departments.get(), m_phases.get()}) {
    for (int i = 0; i < lanes->GetCount(); ++i) {
      TFlowItems& members = static_cast<TFlowLane*>(lanes->GetItem(i))->Members();
      if (members.Contains(item)) {
        members.Remove(item, /*free=*/false);
        member = true;
      }
    }
  }
  // Layout follows only if the item counted as a shape of a lane; its absence may let the lanes
  // return to their standard length.
  if ((member || IsMember(item)) && m_departments->GetCount() > 0 && !Terminating() && !Clearing())
    UpdateDepartments(nullptr, utLaneDragged);
}

// Only the height of the point matters, and both edges count. With lanes from 0 to 2160 and from
// 2160 to 4320, a point at 2160 gives the first, whereas DoItemChanged places a shape with that
// top in the second.
TFlowDepartment* TFlowCrossFunction::DepartmentAtPoint(TPoint point) const {
  for (int i = 0; i < m_departments->GetCount(); ++i) {
    TFlowDepartment* d = Department(i);
    if (d->GetTop() <= point.Y && point.Y <= Bottom(d)) return d;
  }
  return nullptr;
}

// Looks only at X, with both edges included, so on a shared edge the earlier phase wins.
TFlowPhase* TFlowCrossFunction::PhaseAtPoint(TPoint point) const {
  for (int i = 0; i < m_phases->GetCount(); ++i) {
    TFlowPhase* p = Phase(i);
    if (p->GetLeft() <= point.X && point.X <= Right(p)) return p;
  }
  return nullptr;
}

TFlowDepartment* TFlowCrossFunction::DepartmentFromItem(const TFlowItem* item) const {
  for (int i = 0; i < m_departments->GetCount(); ++i)
    if (Department(i)->Members().Contains(item)) return Department(i);
  return nullptr;
}

TFlowPhase* TFlowCrossFunction::PhaseFromItem(const TFlowItem* item) const {
  for (int i = 0; i < m_phases->GetCount(); ++i)
    if (Phase(i)->Members().Contains(item)) return Phase(i);
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Lanes of a paste

namespace {

bool Named(const TDiagramElement& element, const char* name) { return platform::EqualsNoCaseAscii(element.Name, name); }

// Reads a lane of the pasted document as a new lane: its id, tag and data are its own
// once it is added.
template <class Lane>
Lane* ReadPastedLane(TFlowChart* chart, const TDiagramElement& element) {
  auto* lane = new Lane(chart);
  lane->LoadFromXml(element);
  // Registered under the id from the document, so this has to come before the id is reset to 0.
  if (TDiagramReadState* state = TFlowItems::ReadState()) state->Read(lane, lane->UniqueID());
  lane->SetUniqueID(0);
  lane->Tag = 0;
  lane->Data = nullptr;
  return lane;
}

}  // namespace

// Notes the lanes first and adds them afterwards, stacked below what the chart has. How far each
// lane moved is left in offsets under the ids of its members, and those ids are gathered in
// memberIds.
void TFlowItems::PasteDepartments(const TDiagramElement& root, std::unordered_map<int, int>& offsets,
                                  std::vector<int>& memberIds) {
  const auto& children = root.Children;
  if (children.empty() || !m_chart) return;
  struct TNoted {
    TFlowDepartment* lane;
    int top;
    std::vector<int> members;
  };
  std::vector<TNoted> noted;
  for (const auto& child : children) {
    if (!Named(*child, "Department")) continue;
    TNoted entry{ReadPastedLane<TFlowDepartment>(m_chart, *child), 0, {}};
    entry.top = entry.lane->GetTop();
    if (const TDiagramElement* nodes = child->Child("Nodes"))
      for (const auto& node : nodes->Children)
        if (const int id = node->GetInt("NodeID", 0); id > 0) entry.members.push_back(id);
    noted.push_back(std::move(entry));
  }
  // Adding from top to bottom keeps the order the lanes had in the document; the stable sort does
  // so for equal tops as well.
  std::stable_sort(noted.begin(), noted.end(), [](const TNoted& a, const TNoted& b) { return a.top < b.top; });
  TFlowCrossFunction& lanes = m_chart->CrossFunction();
  for (TNoted& entry : noted) {
    // Below the lowest department of the chart, or at the top of a chart without lanes.
    TFlowDepartment* lowest = nullptr;
    for (int i = 0; i < lanes.Departments().GetCount(); ++i)
      if (!lowest || lanes.Department(i)->GetTop() > lowest->GetTop()) lowest = lanes.Department(i);
    const int top = lowest ? Sat(Bottom(lowest)) : 0;
    // With the chart's lanes ending at 4320 and the pasted lane read at 360, the shift noted for
    // its members is 3960.
    const int shift = Sat(static_cast<long long>(top) - entry.lane->GetTop());
    entry.lane->SetTop(top);
    for (int id : entry.members) {
      offsets[id] = shift;
      memberIds.push_back(id);
    }
    // The lane takes on the chart's width before it is added, because UpdateDepartments below
    // adopts the width of the department it is given.
    entry.lane->SetWidth(lanes.DepartmentWidth());
    entry.lane->SetLength(lanes.Length());
    Add(entry.lane);
    lanes.UpdateDepartments(entry.lane, TFlowCrossFunction::utPhaseAdded);
  }
}

void TFlowItems::PastePhases(const TDiagramElement& root, std::unordered_map<int, int>& offsets) {
  const auto& children = root.Children;
  if (children.empty() || !m_chart) return;
  TFlowCrossFunction& lanes = m_chart->CrossFunction();
  // Phases span departments, so without any there is nothing to paste them on.
  if (lanes.Departments().GetCount() == 0) return;
  // Remembered so that the move caused by a new header row can be measured at the end.
  const int firstTop = lanes.Department(0)->GetTop();
  std::vector<std::pair<TFlowPhase*, int>> noted;
  for (const auto& child : children) {
    if (!Named(*child, "Phase")) continue;
    TFlowPhase* phase = ReadPastedLane<TFlowPhase>(m_chart, *child);
    noted.emplace_back(phase, phase->GetLeft());
  }
  std::stable_sort(noted.begin(), noted.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  for (auto& [phase, left] : noted) {
    const bool more = lanes.Phases().GetCount() > 0;
    // One unit past the end of the lanes, the new phase reaches over none of the others and is
    // appended; UpdatePhases then draws it back against its neighbour. The first phase starts
    // right at the header column.
    phase->SetLeft(more ? Sat(static_cast<long long>(lanes.Length()) + lanes.DepartmentWidth() + 1)
                        : lanes.DepartmentWidth());
    phase->SetLength(lanes.TotalHeight());
    Add(phase);
    lanes.UpdatePhases(phase, TFlowCrossFunction::utPhaseAdded);
  }
  // A first header row moves the departments down: the chart's shapes go with them, and
  // the pasted members are shifted by as much more, so that every shape keeps its place
  // in its lane.
  const int dy = Sat(static_cast<long long>(lanes.Department(0)->GetTop()) - firstTop);
  if (dy == 0) return;
  lanes.OffsetShapes(0, dy);
  // With a new row of 360, a shift of 3960 becomes 4320.
  for (auto& entry : offsets) entry.second = Sat(static_cast<long long>(entry.second) + dy);
}

// ---------------------------------------------------------------------------------------
// Drawing

void TFlowLane::Draw(vcl::TCanvas* canvas, TDrawMode mode) {
  // The body is drawn only for a visible lane in normal or outline mode. The base class is called
  // in every mode, before or after the body as the header order says, which decides which of them
  // lies on top.
  const bool body = (mode == dmNormal || mode == dmOutline) && GetVisible();
  gfx::DeviceContext* dc = canvas ? canvas->Handle() : nullptr;
  if (HeaderOrder() == THeaderOrder::kHeaderFirst) TFlowNode::Draw(canvas, mode);
  if (body && dc) {
    gfx::Graphics graphics(*dc);
    PrepareItemGraphics(graphics, Chart());
    graphics.SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
    DrawBody(graphics, mode);
  }
  if (HeaderOrder() == THeaderOrder::kBodyFirst) TFlowNode::Draw(canvas, mode);
}

void TFlowDepartment::DrawBody(gfx::Graphics& graphics, TDrawMode mode) {
  // The body begins at the header's right edge and is as wide as the length. In outline mode the
  // fill is fully transparent, leaving just the edge.
  const float left = static_cast<float>(GetLeft() + GetWidth()), top = static_cast<float>(GetTop());
  const float right = left + static_cast<float>(Length()), bottom = top + static_cast<float>(GetHeight());
  const gfx::Brush fill = mode == dmOutline ? gfx::SolidBrush(gfx::Color(0, 0, 0, 0))
                                            : FillBrush(m_background.Color(), m_background.Brush());
  graphics.FillRectangle(fill, left, top, right - left, bottom - top);
  // Open on the header's side.
  const gfx::PointF edge[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  graphics.DrawLines(ItemPen(m_pen), edge, 4);
}

// A phase's body is a single divider at its right edge, running from the bottom of the header down
// by its length: left 1440 and width 2000 put it at 3440.
void TFlowPhase::DrawBody(gfx::Graphics& graphics, TDrawMode) {
  const float x = static_cast<float>(GetLeft() + GetWidth()), y = static_cast<float>(GetTop() + GetHeight());
  graphics.DrawLine(ItemPen(m_pen), x, y, x, y + static_cast<float>(Length()));
}
