#pragma once
// The symmetric layout: the tree below a root arranged radially, each node's children
// spread on a circle around it in wedges as wide as their own subtrees need.

#include <vector>

#include "lv/diagram/FlowLayout.h"
#include "platform/vcl/Types.h"

class TSymmetricLayout : public TFlowLayout {
 public:
  explicit TSymmetricLayout(vcl::TComponent* owner);
  ~TSymmetricLayout() override;

  // Half the node's diagonal.
  int GetRadius(TFlowNode* node) const;
  // The circle the node's subtree needs around the node's centre.
  int CalcRadius(TFlowNode* node, bool isRoot);
  // The children's radii, wedges (radians) and distances from the node's centre.
  void CalcBody(TFlowNode* node, bool isRoot, std::vector<int>& radii, std::vector<double>& angles,
                std::vector<int>& distances);
  // Centres the node on the point and spreads its subtree from the start angle, measured
  // clockwise from straight up.
  void PositionNode(TFlowNode* node, vcl::TPoint centre, double startAngle, bool isRoot);
  // Moves every node of the chart so the arrangement starts at the margins.
  void AdjustLeftTop(TFlowChart* chart);
  // Every connector of the chart becomes a straight line between node centres.
  void ResetLinkAttrib(TFlowChart* chart);

  // The share of each full circle left empty between the children of a node.
  double GapFraction = 0.2;
  TFlowNode* RootNode = nullptr;

 protected:
  void LayoutImp(TFlowChart* chart) override;

 private:
  class TPass;
};
