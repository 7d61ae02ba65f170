#pragma once
// Swim lanes of a cross-functional map: departments run across the page below one
// another, phases run down the page beside one another. A lane is a node that is only its
// header; its body runs on for the lane's length. The chart's lane manager keeps the lanes
// edge to edge, keeps shapes out of the headers, grows the lanes around their shapes and
// knows the one department and the one phase each shape belongs to. Coordinates are twips.

#include <functional>
#include <memory>
#include <vector>

#include "lv/diagram/FlowNode.h"

class TFlowCrossFunction;
class TFlowDepartment;
class TFlowPhase;

// What departments and phases share: the manager they joined, the body's length, whether
// an Alt drag carries their shapes, and the shapes in the lane.
class TFlowLane : public TFlowNode {
 public:
  ~TFlowLane() override;
  bool BlocksRoutes() const override { return false; }

  TFlowCrossFunction* Manager() const { return m_manager; }
  int Length() const { return m_length; }
  virtual void SetLength(int length);
  bool CarryShapes() const { return m_carryShapes; }
  void SetCarryShapes(bool value) { m_carryShapes = value; }
  // The shapes in the lane; the list does not own them.
  TFlowItems& Members() { return *m_members; }
  const TFlowItems& Members() const { return *m_members; }
  // Moves every shape of the lane.
  void OffsetShapes(int dx, int dy);
  // Puts back the length and the members (in their order) as a record of a move saw them,
  // telling no one, as RestoreBox does the box; the manager's sizes follow from
  // TFlowCrossFunction::UpdateWorkspace once every lane is back.
  void RestoreLength(int length) { m_length = length; }
  void RestoreMembers(const std::vector<TFlowItem*>& members);
  // The manager is going away first.
  void ForgetManager();

  // Lanes keep their layer, lie at the back, offer no site and are placed only by the
  // manager.
  void SetLayer(int) override {}
  void SendToBack() override { TFlowItem::SendToBack(); }
  void BringToFront() override { TFlowItem::SendToBack(); }
  void SendBackward() override { TFlowItem::SendToBack(); }
  void BringForward() override { TFlowItem::SendToBack(); }
  TPoint GetNearestSite(TPoint) override;
  bool CanLink() override { return false; }
  void Offset(int, int, bool) override {}
  // The header as a node and the lane past it: a department's band under its header
  // drawn after it, a phase's line drawn after its header.
  void Draw(vcl::TCanvas* canvas, TDrawMode mode) override;
  void OnRemoved() override;
  // The node part, "Length" and the member ids. A read takes the members read before the
  // lane at once (a paste places them by that); a read of a whole diagram, whose lanes come
  // first, takes them all in the stored order once every item is read (TakeReadMembers), so
  // that the lanes measure their shapes as stored and the diagram writes as it was read.
  void SaveToXml(TDiagramElement& element) override;
  void LoadFromXml(const TDiagramElement& element) override;
  void TakeReadMembers();

 protected:
  TFlowLane(TFlowChart* chart, int layer, int width, int minHeight);
  enum class THeaderOrder { kBodyFirst, kHeaderFirst };
  virtual THeaderOrder HeaderOrder() const = 0;
  virtual void DrawBody(gfx::Graphics& graphics, TDrawMode mode) = 0;
  // The manager's list this kind of lane belongs to.
  virtual TFlowItems* ManagerList() const = 0;
  virtual const char* ElementName() const = 0;
  // Joins the manager's list before `before`, or at its end for none.
  void Join(TFlowItem* before);
  // Leaves the chart and the manager; each kind's destructor calls it while the lane is
  // still of its kind.
  void Leave();
  // The size handles and drags both kinds allow; each adds its own edge handles.
  bool CanTrackCommon(THandleFlag handle, THandleFlag byX, THandleFlag byY) const;
  // Whether the lane's shapes move with it now: carrying is on and Alt is held.
  bool Carrying() const;
  // Adds the shapes of the ids the read knows, in their order.
  void TakeMembers(const std::vector<int>& ids);

  TFlowCrossFunction* m_manager = nullptr;
  TFlowItems* m_managerList = nullptr;
  int m_length = 0;
  bool m_carryShapes = true;
  std::unique_ptr<TFlowItems> m_members;
  std::vector<int> m_readMembers;  // the ids the read listed, until taken
};

class TFlowDepartment : public TFlowLane {
 public:
  explicit TFlowDepartment(TFlowChart* chart);
  ~TFlowDepartment() override;

  void OnAdded() override;
  bool CanTrack(THandleFlag handle) override;
  void Track(THandleFlag handle, TPoint point, TTrackMode mode, bool proportional) override;
  // With Alt held and carrying on, the shapes follow the top edge or the header's width.
  void SetTop(int top) override;
  void SetWidth(int width) override;
  // Never below 720.
  void SetHeight(int height) override;
  // The body counts as the lane's when the chart repaints it.
  TRect GetExtraSpace() override;
  // Adds the lane's shapes to the chart's selection, or takes them out of it.
  void SetShapeSelection(bool select);

 protected:
  TFlowItems* ManagerList() const override;
  const char* ElementName() const override { return "Department"; }
  THeaderOrder HeaderOrder() const override { return THeaderOrder::kBodyFirst; }
  void DrawBody(gfx::Graphics& graphics, TDrawMode mode) override;
};

class TFlowPhase : public TFlowLane {
 public:
  explicit TFlowPhase(TFlowChart* chart);
  ~TFlowPhase() override;

  void OnAdded() override;
  bool CanTrack(THandleFlag handle) override;
  void Track(THandleFlag handle, TPoint point, TTrackMode mode, bool proportional) override;
  // With Alt held and carrying on, the shapes follow the left edge.
  void SetLeft(int left) override;
  // The narrowest the phase may be dragged with Alt held: 720, or 360 past its shapes'
  // right edge, from where they are now.
  int CarryMinWidth() const;
  int CarryMinHeight() const { return m_carryMinHeight; }

 protected:
  TFlowItems* ManagerList() const override;
  const char* ElementName() const override { return "Phase"; }
  THeaderOrder HeaderOrder() const override { return THeaderOrder::kHeaderFirst; }
  void DrawBody(gfx::Graphics& graphics, TDrawMode mode) override;

 private:
  int m_carryMinHeight = 360;
};

// The lanes of one chart, created and owned by the chart.
class TFlowCrossFunction : public vcl::TPersistent {
 public:
  // Why the lanes are laid out again.
  enum TUpdateTrigger : int { utPhaseAdded = 1, utLaneRemoved = 2, utLaneDragged = 3, utShapeChanged = 4 };

  explicit TFlowCrossFunction(TFlowChart* chart);
  ~TFlowCrossFunction() override;
  TFlowCrossFunction(const TFlowCrossFunction&) = delete;
  TFlowCrossFunction& operator=(const TFlowCrossFunction&) = delete;

  TFlowChart* Chart() const { return m_chart; }
  // Top to bottom, and left to right; neither list owns its lanes.
  TFlowItems& Departments() { return *m_departments; }
  TFlowItems& Phases() { return *m_phases; }
  TFlowDepartment* Department(int index) const;
  TFlowPhase* Phase(int index) const;
  // The body length of every department, the sum of their heights (every phase's
  // length), the header column's width and the header row's height.
  int Length() const { return m_length; }
  int TotalHeight() const { return m_totalHeight; }
  int DepartmentWidth() const { return m_departmentWidth; }
  int PhaseHeight() const { return m_phaseHeight; }

  // While the manager or its chart is going away removals change nothing (nor while the
  // chart's items are cleared, but for the sizes of an empty chart).
  bool Terminating() const;
  void ResetWorkspace();
  // The sizes again from the lanes, after a load.
  void UpdateWorkspace();
  // The largest right and bottom edge of the departments' shapes, from (0, 0).
  TPoint MinimumWorkspace() const;

  void DoAddDepartment(TFlowItems* list, TFlowItem* item);
  void DoRemoveDepartment(TFlowItems* list, TFlowItem* item);
  void DoAddPhase(TFlowItems* list, TFlowItem* item);
  void DoRemovePhase(TFlowItems* list, TFlowItem* item);

  void UpdateDepartments(TFlowDepartment* department, TUpdateTrigger trigger);
  void UpdatePhases(TFlowPhase* phase, TUpdateTrigger trigger);
  // Keeps a changed shape out of the headers, puts it in its lanes and grows them to it.
  void DoItemChanged(TFlowItem* item);
  // The same for every item of the chart, in list order.
  void DoItemsChanged();
  // Moves every shape of the chart that moves on its own.
  void OffsetShapes(int dx, int dy);
  // Where the leftmost of those shapes begins, its extra space included (LLONG_MAX for none).
  long long ShapesLeft() const;
  // An item left the chart: it leaves every lane.
  void DoItemRemoved(TFlowItem* item);

  // The first department whose top and bottom enclose the point's y (x is not looked at),
  // and the first phase whose sides enclose its x.
  TFlowDepartment* DepartmentAtPoint(TPoint point) const;
  TFlowPhase* PhaseAtPoint(TPoint point) const;
  TFlowDepartment* DepartmentFromItem(const TFlowItem* item) const;
  TFlowPhase* PhaseFromItem(const TFlowItem* item) const;

  // Whether an item can belong to lanes: a node that is neither a caption nor a lane.
  static bool IsMember(const TFlowItem* item);
  // Whether an item moves on its own when the lanes push shapes: a member outside any
  // group, the outermost group among them. A group inside another moves with it: moved
  // alone, its refit would move the one outside it again, and so on up the chain.
  static bool MovesAlone(const TFlowItem* item);
  // The Alt key as it is held now; the reader can be replaced (tests).
  static bool AltKeyDown();
  static std::function<bool()>& AltKeyReader();

 private:
  bool Loading() const;
  bool Clearing() const;
  // The largest right edge of the departments' shapes (MinimumWorkspace's x).
  int ShapesReach();
  void LeaveAll(TFlowItems& lanes, TFlowItem* item, TFlowItem* except);

  TFlowChart* m_chart;
  std::unique_ptr<TFlowItems> m_departments;
  std::unique_ptr<TFlowItems> m_phases;
  bool m_updating = false;
  bool m_destroying = false;
  int m_length = 8640;
  int m_totalHeight = 0;
  int m_departmentWidth = 1440;
  int m_phaseHeight = 0;
  // Nesting of DoItemsChanged, and where the shapes reach during it once measured.
  int m_batch = 0;
  bool m_batchReachKnown = false;
  int m_batchReach = 0;
  // Items being placed now: a placement that moves its own item does not place it again.
  std::vector<const TFlowItem*> m_placing;
};
