#pragma once
// A chart to lay out: boxes and the connectors between them, plus a random tree.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/tests/ChartTest.h"

namespace lvlayout_test {

class LayoutFixture : public lvdiagram_test::ChartTest {
 protected:
  using ChartTest::Node;
  TFlowNode* Node(int width, int height, int left = 0, int top = 0) {
    return Node(TRect{left, top, left + width, top + height});
  }
  // A tree of `count` nodes of random sizes; each node after the first hangs below a
  // random earlier one. Returned in creation order, the root first.
  std::vector<TFlowNode*> RandomTree(std::mt19937& random, int count) {
    std::uniform_int_distribution<int> width(200, 1600), height(150, 900);
    std::vector<TFlowNode*> nodes;
    for (int i = 0; i < count; ++i) {
      nodes.push_back(Node(width(random), height(random)));
      if (i > 0) Link(nodes[std::uniform_int_distribution<int>(0, i - 1)(random)], nodes.back());
    }
    return nodes;
  }
  // A root over two nodes that share a child, which links back to the root.
  struct TDiamond {
    TFlowNode *root, *first, *second, *shared;
    TFlowLink* secondToShared;
  };
  TDiamond Diamond(TPoint rootSize, TPoint size, TPoint sharedSize, bool closed = true) {
    TDiamond d{Node(rootSize.X, rootSize.Y), Node(size.X, size.Y), Node(size.X, size.Y),
               Node(sharedSize.X, sharedSize.Y), nullptr};
    Link(d.root, d.first);
    Link(d.root, d.second);
    Link(d.first, d.shared);
    d.secondToShared = Link(d.second, d.shared);
    if (closed) Link(d.shared, d.root);
    return d;
  }
  static TPoint TopLeft(const TFlowNode* node) { return {node->GetLeft(), node->GetTop()}; }
  // True when the interiors of two boxes meet.
  static bool Overlap(const TFlowNode* a, const TFlowNode* b) {
    return a->GetLeft() < b->GetLeft() + b->GetWidth() && b->GetLeft() < a->GetLeft() + a->GetWidth() &&
           a->GetTop() < b->GetTop() + b->GetHeight() && b->GetTop() < a->GetTop() + a->GetHeight();
  }
};

}  // namespace lvlayout_test
