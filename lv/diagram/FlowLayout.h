#pragma once
// The base of the automatic diagram layouts. A layout arranges the nodes and connectors
// of one chart from who is connected to whom, and may paint before and after the items.
// The chart refers to at most one layout (TFlowChart::SetFlowLayout); the layout belongs
// to its owner component, never to the chart.

#include <functional>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Types.h"

class TFlowChart;
class TFlowItem;
class TFlowNode;

namespace vcl {
class TCanvas;
}

// Where a layout puts the children of a node: the fishbone keeps the first two, the tree
// layout uses all of them.
enum ELayoutDirection : int {
  ldHeadLeft = 0,
  ldHeadRight = 1,
  ldCenterLeftRight = 2,
  ldTopToBottom = 3,
  ldBottomToTop = 4,
  ldCenterTopBottom = 5,
  ldOutline = 6,
};

class TFlowLayout : public vcl::TComponent {
 public:
  explicit TFlowLayout(vcl::TComponent* owner);
  // Charts still using the layout let go of it here. A concrete layout frees what it
  // added for its own purposes in its own destructor: by the time this one runs, its
  // EndLayoutImp is no longer reachable.
  ~TFlowLayout() override;
  TFlowLayout(const TFlowLayout&) = delete;
  TFlowLayout& operator=(const TFlowLayout&) = delete;

  // One layout pass: nothing while a pass runs or the chart is inside an update batch.
  // An exception from the arrangement passes on; the pass then counts as ended and
  // OnEndLayout is not fired.
  void Layout(TFlowChart* chart);
  // The end of the layout's use by a chart.
  void EndLayout();
  bool InLayout() const { return m_inLayout; }

  // The visible end nodes of the connectors that begin at the node, in the node's
  // connector order; appended to the list.
  void GetChildNodes(TFlowNode* node, std::vector<TFlowNode*>& children) const;
  bool HasChildNode(TFlowNode* node) const;
  // Splits the nodes by their grouping hint; nodes without one balance the two groups and
  // keep the side they got (written straight into the item, no change notification).
  void SubgroupNodes(const std::vector<TFlowNode*>& nodes, std::vector<TFlowNode*>& head,
                     std::vector<TFlowNode*>& tail) const;

  virtual void OnPrePaint(vcl::TCanvas* canvas, bool selectedOnly);
  virtual void OnPostPaint(vcl::TCanvas* canvas, TFlowChart* chart, bool selectedOnly);
  // What the two paints draw of the layout's own, in page twips (empty: nothing), which a
  // picture of the diagram holds with the items.
  virtual vcl::TRect PaintedExtent(bool selectedOnly) const;

  int HorzMargin = 720;
  int VertMargin = 720;
  vcl::TNotifyEvent OnStartLayout;
  vcl::TNotifyEvent OnEndLayout;

 protected:
  virtual void LayoutImp(TFlowChart* chart) = 0;
  virtual void EndLayoutImp() {}

 private:
  friend class TFlowChart;
  void Attach(TFlowChart* chart);
  void Detach(TFlowChart* chart);

  bool m_inLayout = false;
  std::vector<TFlowChart*> m_charts;
};

// Mirrors the chart's visible arrangement left to right within its own horizontal extent.
void FlipHorizontally(TFlowChart* chart);
