#pragma once
// The tree layout: every visible node below a root, placed in one of seven directions
// (outline rows from a chosen depth when the tree grows downward), its connectors given
// their routing, sites and expand marks; while a node is dragged over the tree, a ghost
// connector and box show where it would land.

#include <memory>
#include <vector>

#include "lv/diagram/FlowLayout.h"
#include "lv/diagram/FlowLink.h"
#include "platform/gfx/Types.h"

namespace gfx {
class Graphics;
class Pen;
}  // namespace gfx

class TTreeLayout : public TFlowLayout {
 public:
  // Where a child lies from its parent, as the sites of their connector say.
  enum EDirection : int { edNone = 0, edRight = 1, edLeft = 2, edDown = 3, edUp = 4, edOutline = 5 };

  explicit TTreeLayout(vcl::TComponent* owner);
  ~TTreeLayout() override;

  // The drop feedback, while a drop target is set.
  void OnPostPaint(vcl::TCanvas* canvas, TFlowChart* chart, bool selectedOnly) override;

  // The rectangle the node's subtree needs in the direction.
  void CalcArea(TFlowNode* node, int& width, int& height, ELayoutDirection direction);
  // CalcArea of each node, in outline form where the outline rule applies to it; appends a
  // single 0 to each list for no nodes.
  void CalcAreaGroup(const std::vector<TFlowNode*>& nodes, std::vector<int>& widths, std::vector<int>& heights,
                     ELayoutDirection direction);
  // Places the node and its subtree inside the rectangle.
  void SetPosition(TFlowNode* node, const TRect& rect, ELayoutDirection direction);
  // Routing type, sites and marks of the connectors below the node.
  void SetHandlePosition(TFlowNode* node, ELayoutDirection direction);

  TLinkType LinkType() const { return m_linkType; }
  // Only straight and right-angle connectors; anything else is ignored.
  void SetLinkType(TLinkType value);

  // The begin node of the first connector that ends at the node.
  TFlowNode* GetParent(TFlowNode* node) const;
  // Parent steps up to a node without one, at most as many as the chart has nodes.
  int GetLevel(TFlowNode* node) const;
  TFlowLink* GetLink(TFlowNode* from, TFlowNode* to) const;
  // Where the node's children go: from its connectors to the child, or, without a child,
  // from the connectors that enter it.
  EDirection GetNodePosition(TFlowNode* node, TFlowNode* child, bool = false) const;
  // Whether the node is laid out as outline rows.
  bool OutlineRuleApplies(TFlowNode* node) const;

  // Drop feedback, in page twips; `pixel` is the twips of one screen pixel.
  gfx::PointF CalcLinkEndPoint(TFlowNode* node, TFlowLink* link, EDirection direction) const;
  gfx::PointF DrawLink(gfx::Graphics& graphics, const gfx::Pen& pen, TFlowChart* chart, TFlowLink* link,
                       TFlowNode* parent, TFlowNode* reference, EDirection direction, double pixel);
  gfx::PointF DrawFirstChildLink(gfx::Graphics& graphics, const gfx::Pen& pen, TFlowChart* chart, TFlowLink* link,
                                 TFlowNode* node, EDirection direction, double pixel);
  gfx::PointF DrawNextChildLink(gfx::Graphics& graphics, const gfx::Pen& pen, TFlowChart* chart, TFlowLink* link,
                                EDirection direction, double pixel);
  gfx::PointF DrawFirstOnSideLink(gfx::Graphics& graphics, const gfx::Pen& pen, TFlowChart* chart, TFlowNode* node,
                                  EDirection direction, double pixel);
  void CalcLinkMidPoints(gfx::PointF begin, gfx::PointF end, EDirection direction,
                         std::vector<gfx::PointF>& points) const;
  // The last visible child in the direction and the connector to it; null when none.
  TFlowNode* DetermineNextChildPosition(EDirection direction, TFlowNode* parent, std::vector<TFlowNode*> children,
                                        TFlowNode*& child, TFlowLink*& link) const;

  ELayoutDirection LayoutDirection = ldHeadLeft;
  TFlowNode* RootNode = nullptr;
  TFlowNode* DropTargetNode = nullptr;
  TFlowNode* DropReferenceNode = nullptr;
  // 0 before DropReferenceNode, 1 after it, 2 as its child.
  int DropPosition = 0;
  int LevelSpacing = 720;
  int AdjacentSpacing = 360;
  bool OutlineEnabled = true;
  int OutlineStartLevel = 1;

 protected:
  void LayoutImp(TFlowChart* chart) override;

 private:
  class TPass;
  // The first-child ghost from a reference point standing for the entering connector's end.
  gfx::PointF DrawFirstChildFrom(gfx::Graphics& graphics, const gfx::Pen& pen, gfx::PointF from, TFlowNode* node,
                                 EDirection direction, double pixel);
  void DrawGhost(gfx::Graphics& graphics, const gfx::Pen& pen, gfx::PointF begin, gfx::PointF end,
                 EDirection direction);

  TLinkType m_linkType = ltOrthogonal;
};
