#pragma once
// Groups: a node that binds other items of the same diagram so that they move, size,
// format, order and delete together. A group never owns its members (the chart does);
// each member knows its group, and the group's frame always follows its members.

#include <memory>
#include <vector>

#include "lv/diagram/FlowAttributes.h"
#include "lv/diagram/FlowNode.h"

class TFlowGroup;

// The fill of a group: what is set on it reaches the fill of every member node.
class TFlowGroupBackground : public TFlowBackground {
 public:
  explicit TFlowGroupBackground(TFlowItem* node);
  TFlowGroup* Group() const { return m_group; }
  void SetTransparent(bool value) override;
  void SetColor(vcl::TColor value) override;
  void SetBrush(const vcl::TBrush& brush) override;
  void SetOnChange(TFlowChangeEvent handler) override;
  void DoChange() override;

 private:
  void OnBrushChange();
  template <class Apply>
  void ToMembers(Apply apply);

  TFlowGroup* m_group;
};

// The text attributes of a group: each setter reaches the attributes of every member
// node; each getter answers the members' common value, or the indeterminate one
// (kIndeterminateMeasure for the measures) when they differ or there is none to ask.
class TFlowGroupAttributes : public TFlowAttributes {
 public:
  explicit TFlowGroupAttributes(TFlowNode* node);
  TFlowGroup* Group() const { return m_group; }
  void SetHorizontalAlign(THorizontalAlign value) override;
  THorizontalAlign GetHorizontalAlign() const override;
  void SetVerticalAlign(TVerticalAlign value) override;
  TVerticalAlign GetVerticalAlign() const override;
  void SetNumbering(TNumberingStyle2 value) override;
  TNumberingStyle2 GetNumbering() const override;
  void SetSpaceBefore(int value) override;
  int GetSpaceBefore() const override;
  void SetSpaceAfter(int value) override;
  int GetSpaceAfter() const override;
  void SetLineSpacing(TLineSpacing2 value) override;
  TLineSpacing2 GetLineSpacing() const override;
  void SetFirstIndent(int value) override;
  int GetFirstIndent() const override;
  void SetLeftIndent(int value) override;
  int GetLeftIndent() const override;
  void SetRightIndent(int value) override;
  int GetRightIndent() const override;
  // The group's font reaches every member node.
  void OnFontChange(vcl::TObject* sender) override;

  static constexpr int kIndeterminateMeasure = 99999;

 private:
  template <class Apply>
  void ToMembers(Apply apply);
  template <class Value, class Read>
  Value Common(Read read, Value indeterminate) const;

  TFlowGroup* m_group;
};

// Groups nested deeper than this are not made from a file.
inline constexpr int kMaxGroupNesting = 64;

class TFlowGroup : public TFlowNode {
 public:
  explicit TFlowGroup(TFlowChart* chart);
  ~TFlowGroup() override;

  bool IsGroup() const override { return true; }
  bool BlocksRoutes() const override { return false; }
  TFlowItem* Clone() override;
  int HitTest(TPoint point) override;
  THandleFlag HandleTest(TPoint point) override;
  TPoint GetNearestSite(TPoint point) override;
  bool CanLink() override { return false; }
  bool CanTrack(THandleFlag handle) override;
  void Track(THandleFlag handle, TPoint point, TTrackMode mode, bool flag) override;
  void Draw(vcl::TCanvas* canvas, TDrawMode mode) override;
  void Offset(int dx, int dy, bool flag) override;
  void Delete() override;
  void SendToBack() override;
  void BringToFront() override;
  void SendBackward() override;
  void BringForward() override;
  void BeginUpdate() override;
  void EndUpdate() override;
  void SaveToXml(TDiagramElement& element) override;
  void LoadFromXml(const TDiagramElement& element) override;
  std::vector<TFlowItem*> XmlMembers() const override;
  void SetType(TNodeType value) override;
  void SetPen(const vcl::TPen& pen) override;
  TNotifyPen& GetPen() override { return m_groupPen; }
  void SetBackground(const TFlowBackground& fill) override;
  TFlowBackground& GetBackground() override { return *m_groupBackground; }
  void SetAttributes(const TFlowAttributes& attributes) override;
  TFlowAttributes& GetAttributes() override { return *m_groupAttributes; }
  void SetLeft(int value) override;
  void SetTop(int value) override;
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  void SetTextAngle(TTextAngle value) override;
  void SetShapeAngle(TShapeAngle angle) override;
  void RotateShape(bool clockwise) override;
  void FlipShape(bool horizontal) override;

  TFlowItems& Members() { return *m_members; }
  // Whether the group itself takes hits: only while none of its members is selected.
  bool WholeGroupHit() const { return m_wholeGroupHit; }
  // The frame becomes the union of the members' bounds (empty ones add nothing); groups
  // that hold this one follow.
  void UpdateBounds();
  void UpdateSelectable();
  // The member list's notifications.
  void DoAdd(TFlowItems* sender, TFlowItem* item);
  void DoRemove(TFlowItems* sender, TFlowItem* item);
  void OnPenChange();

 private:
  // The frame from the members alone, without telling the groups above.
  void FitToMembers();
  void StackMembersBelow();
  // Scales every member from the diagram's origin, across or down.
  void ScaleMembers(double ratio, bool across);
  template <class Apply>
  void ToMemberNodes(Apply apply);
  std::vector<TFlowItem*> MemberList() const;
  // Whether the chart is clearing and takes this group along.
  bool GoesWithChart() const;
  // Every member leaves the group in one pass.
  void ReleaseMembers();

  bool m_wholeGroupHit = true;
  bool m_updating = false;  // set while the group offsets, adds or removes members
  int m_nesting = 1;        // the depth of groups this one holds, itself included
  std::unique_ptr<TFlowItems> m_members;
  TNotifyPen m_groupPen;
  std::unique_ptr<TFlowGroupBackground> m_groupBackground;
  std::unique_ptr<TFlowGroupAttributes> m_groupAttributes;
};
