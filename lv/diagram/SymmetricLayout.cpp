/*
 * Lays a tree out in nested circles. A TPass first works from the leaves up, giving each subtree
 * the radius of a circle round its node, and then places from the root down, turning those radii
 * into angles and distances. LayoutImp runs one pass from RootNode, shifts the chart's nodes to
 * the margins and turns the connectors into straight lines. CalcRadius, CalcBody and PositionNode
 * each build a pass of their own, so each call measures the whole subtree again. The radii stay
 * valid only while the node sizes and GapFraction do not change.
 */
#include "lv/diagram/SymmetricLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/LayoutTree.h"
#include "platform/base/Saturate.h"

namespace {

using platform::SaturatedInt;
using platform::TruncatedInt;

constexpr double kTwoPi = 2 * std::numbers::pi;

}  // namespace

// One pass: the tree below its root and every subtree's circle, measured once bottom up.
class TSymmetricLayout::TPass {
 public:
  struct TBody {
    std::vector<int> radii;
    std::vector<double> angles;
    std::vector<int> distances;
  };

  TPass(TSymmetricLayout& layout, TFlowNode* root)
      : m_layout(layout), m_tree(layout, root), m_radii(static_cast<size_t>(m_tree.Count())) {
    // Children follow their parent in pre-order: walking back measures them first.
    for (int i = m_tree.Count() - 1; i >= 0; --i) {
      // Body reads the radii of the children, already filled in by this backward walk. A leaf
      // takes half its diagonal; a parent takes the farthest reach of a child, its distance plus
      // its radius, so with children at 200 of radius 100 it gets 300.
      const TBody body = Body(i);
      int radius = m_tree.Children(i).empty() ? m_layout.GetRadius(m_tree.Node(i)) : 0;
      for (size_t c = 0; c < body.radii.size(); ++c)
        radius = std::max(radius, SaturatedInt(static_cast<long long>(body.radii[c]) + body.distances[c]));
      m_radii[static_cast<size_t>(i)] = LayoutPosition(radius);
    }
  }

  const TLayoutTree& Tree() const { return m_tree; }
  int Radius(int index) const { return m_radii[static_cast<size_t>(index)]; }

  // The children's wedges in proportion to their radii; with no radius at all, equal
  // wedges. A child's distance keeps its circle inside its wedge and at least one and a
  // half of its radii beyond the node; a child of no radius has no wedge to fit, only that.
  TBody Body(int index) const {
    TBody body;
    const std::vector<int>& children = m_tree.Children(index);
    if (children.empty()) return body;
    const int own = m_layout.GetRadius(m_tree.Node(index));
    long long sum = 0;
    for (int child : children) {
      body.radii.push_back(m_radii[static_cast<size_t>(child)]);
      sum += body.radii.back();
    }
    // With GapFraction 0.2 the wedges share 80% of the circle, about 5.03 radians. Two children of
    // radius 100 get 2.51 each, the tangent of half of that is 3.08 and fit is 32; round a node of
    // radius 50, clear is 200 and wins.
    const double circle = kTwoPi - kTwoPi * m_layout.GapFraction;
    for (int r : body.radii) {
      const double wedge =
          sum > 0 ? r * circle / static_cast<double>(sum) : circle / static_cast<double>(children.size());
      body.angles.push_back(wedge);
      const int clear = TruncatedInt(1.5 * r + own);
      const double tangent = std::tan(wedge / 2);
      // A wedge wider than pi, as a lone child gets at that fraction, has a negative tangent and
      // so a negative fit, and clear is taken.
      const int fit = r > 0 && tangent != 0 ? TruncatedInt(r / tangent) : clear;
      body.distances.push_back(std::max(fit, clear));
    }
    return body;
  }

  // Places the subtree of the pass's first node; `root` when that node is the centre of
  // the whole arrangement.
  void Place(vcl::TPoint centre, double startAngle, bool root) {
    struct TTask {
      int index;
      vcl::TPoint centre;
      double start;
      bool root;
    };
    std::vector<TTask> stack{{0, centre, startAngle, root}};
    while (!stack.empty()) {
      const TTask t = stack.back();
      stack.pop_back();
      TFlowNode* node = m_tree.Node(t.index);
      node->SetLeft(LayoutPosition(static_cast<long long>(t.centre.X) - node->GetWidth() / 2));
      node->SetTop(LayoutPosition(static_cast<long long>(t.centre.Y) - node->GetHeight() / 2));
      const std::vector<int>& children = m_tree.Children(t.index);
      if (children.empty()) continue;
      const TBody body = Body(t.index);
      const double n = static_cast<double>(children.size());
      // Away from the root, one gap more keeps the way back to the parent free.
      const double gap = kTwoPi * m_layout.GapFraction / (t.root ? n : n + 1);
      double theta = t.root ? t.start : t.start + gap;
      std::vector<TTask> placed;
      for (size_t i = 0; i < children.size(); ++i) {
        theta += body.angles[i] / 2;
        const double d = body.distances[i];
        const vcl::TPoint p{LayoutPosition(TruncatedInt(t.centre.X + d * std::sin(theta))),
                            LayoutPosition(TruncatedInt(t.centre.Y - d * std::cos(theta)))};
        // Seen from the child, its parent lies half a turn from theta, so the child starts there
        // and its first gap leaves that side open.
        placed.push_back({children[i], p, theta + std::numbers::pi, false});
        theta += body.angles[i] / 2 + gap;
      }
      // Pushed in reverse so that the first child is taken from the stack next.
      stack.insert(stack.end(), placed.rbegin(), placed.rend());
    }
  }

 private:
  TSymmetricLayout& m_layout;
  TLayoutTree m_tree;
  std::vector<int> m_radii;
};

TSymmetricLayout::TSymmetricLayout(vcl::TComponent* owner) : TFlowLayout(owner) {}

TSymmetricLayout::~TSymmetricLayout() = default;

void TSymmetricLayout::LayoutImp(TFlowChart* chart) {
  if (!RootNode || !chart) return;
  const TItemsUpdate update(*chart);
  TPass pass(*this, RootNode);
  const long long r = pass.Radius(0);
  // The centre is chosen so that the circle would start at the margins. The boxes need not touch
  // the circle, so AdjustLeftTop closes what is left.
  pass.Place({SaturatedInt(HorzMargin + r), SaturatedInt(VertMargin + r)}, std::numbers::pi / 4, /*root=*/true);
  AdjustLeftTop(chart);
  ResetLinkAttrib(chart);
}

int TSymmetricLayout::GetRadius(TFlowNode* node) const {
  if (!node) return 0;
  const double w = node->GetWidth(), h = node->GetHeight();
  return TruncatedInt(std::sqrt(w * w + h * h) / 2);
}

int TSymmetricLayout::CalcRadius(TFlowNode* node, bool) {
  if (!node) return 0;
  return TPass(*this, node).Radius(0);
}

void TSymmetricLayout::CalcBody(TFlowNode* node, bool, std::vector<int>& radii, std::vector<double>& angles,
                                std::vector<int>& distances) {
  if (!node) return;
  TPass::TBody body = TPass(*this, node).Body(0);
  radii = std::move(body.radii);
  angles = std::move(body.angles);
  distances = std::move(body.distances);
}

void TSymmetricLayout::PositionNode(TFlowNode* node, vcl::TPoint centre, double startAngle, bool isRoot) {
  if (node) TPass(*this, node).Place(centre, startAngle, isRoot);
}

void TSymmetricLayout::AdjustLeftTop(TFlowChart* chart) {
  if (!chart) return;
  TFlowItems& nodes = chart->Nodes();
  if (nodes.GetCount() == 0) return;
  long long minLeft = LLONG_MAX, minTop = LLONG_MAX;
  for (int i = 0; i < nodes.GetCount(); ++i)
    if (auto* node = dynamic_cast<TFlowNode*>(nodes.GetItem(i))) {
      minLeft = std::min<long long>(minLeft, node->GetLeft());
      minTop = std::min<long long>(minTop, node->GetTop());
    }
  // The start value survives when no item is a TFlowNode; there is then nothing to shift.
  if (minLeft == LLONG_MAX) return;
  // The least left and top must be known before the first node moves, and one common shift keeps
  // the shape of the arrangement.
  const long long dx = HorzMargin - minLeft, dy = VertMargin - minTop;
  for (int i = 0; i < nodes.GetCount(); ++i)
    if (auto* node = dynamic_cast<TFlowNode*>(nodes.GetItem(i))) {
      node->SetLeft(LayoutPosition(node->GetLeft() + dx));
      node->SetTop(LayoutPosition(node->GetTop() + dy));
    }
}

void TSymmetricLayout::ResetLinkAttrib(TFlowChart* chart) {
  if (!chart) return;
  TFlowItems& links = chart->Links();
  for (int i = 0; i < links.GetCount(); ++i)
    if (auto* link = dynamic_cast<TFlowLink*>(links.GetItem(i))) {
      link->SetType(ltLine);
      link->SetBeginHandle(hfDeadCenter);
      link->SetEndHandle(hfDeadCenter);
    }
}
