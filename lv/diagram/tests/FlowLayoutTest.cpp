// The layout framework: when a pass runs, switching layouts, walking children, balancing
// the two sides, and mirroring an arrangement.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLayout.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/tests/ChartTest.h"

namespace {

// Counts its passes and ends; a handler can run inside a pass.
class TCountingLayout : public TFlowLayout {
 public:
  using TFlowLayout::TFlowLayout;
  // Counted before the handler and the throw below, so a pass that fails still counts.
  int passes = 0;
  int ends = 0;
  bool raise = false;
  // Runs inside LayoutImp, while the pass is in progress. A test uses it to look at the chart or
  // to ask for another layout from there.
  std::function<void(TFlowChart*)> during;

 protected:
  void LayoutImp(TFlowChart* chart) override {
    ++passes;
    if (during) during(chart);
    if (raise) throw std::runtime_error("layout failed");
  }
  // Goes up when the chart lets go of the layout, by replacing or clearing it, and not when a pass
  // finishes: a layout that has run a pass still has ends at 0 until it is unassigned.
  void EndLayoutImp() override { ++ends; }
};

using FlowLayouts = lvdiagram_test::ChartTest;

TEST_F(FlowLayouts, APassRunsOnceAtTheOutermostEndOfAnUpdate) {
  TCountingLayout layout(nullptr);
  chart->SetFlowLayout(&layout);
  EXPECT_EQ(layout.passes, 0) << "assigning does not arrange";
  chart->BeginUpdate();
  chart->BeginUpdate();
  // Asked for two levels deep in a batch, so nothing runs yet. The request and the batch's own
  // closing pass come to one pass, not two.
  layout.Layout(chart.get());
  chart->EndUpdate();
  EXPECT_EQ(layout.passes, 0);
  // Item updates ending inside the batch see it still open.
  layout.during = [](TFlowChart* c) { EXPECT_EQ(c->UpdateCount(), 0); };
  chart->EndUpdate();
  EXPECT_EQ(layout.passes, 1);
  chart->EndUpdate();  // unbalanced: nothing
  EXPECT_EQ(layout.passes, 1);
  // The layout is a local and is destroyed before the fixture's chart, so it is unassigned first.
  chart->SetFlowLayout(nullptr);
}

TEST_F(FlowLayouts, APassIsNotReenteredAndEventsFrameIt) {
  TCountingLayout layout(nullptr);
  std::vector<int> order;
  layout.OnStartLayout = [&](vcl::TObject* sender) {
    EXPECT_EQ(sender, &layout);
    order.push_back(1);
  };
  layout.OnEndLayout = [&](vcl::TObject*) {
    order.push_back(3);
    // The layout is assigned to the chart, so the end of a batch would normally run a pass. Were
    // one started here, it would raise this event again and never come to an end.
    chart->BeginUpdate();
    chart->EndUpdate();  // a handler ending a batch starts no second pass
  };
  layout.during = [&](TFlowChart* c) {
    order.push_back(2);
    EXPECT_TRUE(layout.InLayout());
    // A direct request during a pass is dropped, not queued: passes stays at 1 after the outer
    // call returns.
    layout.Layout(c);
  };
  chart->SetFlowLayout(&layout);
  layout.Layout(chart.get());
  EXPECT_EQ(layout.passes, 1);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(layout.InLayout());
  chart->SetFlowLayout(nullptr);
}

TEST_F(FlowLayouts, AFailedPassEndsWithoutItsEndEvent) {
  TCountingLayout layout(nullptr);
  int ended = 0;
  layout.OnEndLayout = [&](vcl::TObject*) { ++ended; };
  layout.raise = true;
  // The layout is not assigned to the chart here; Layout works on whatever chart it is handed. The
  // exception reaches the caller, but the in-layout state must be cleared on the way out, or the
  // later call would be taken for a nested one and ignored.
  EXPECT_THROW(layout.Layout(chart.get()), std::runtime_error);
  EXPECT_FALSE(layout.InLayout());
  EXPECT_EQ(ended, 0);
  layout.raise = false;
  layout.Layout(chart.get());
  EXPECT_EQ(layout.passes, 2);
  EXPECT_EQ(ended, 1);
}

TEST_F(FlowLayouts, SwitchingLayoutsEndsThePreviousOnce) {
  TCountingLayout a(nullptr), b(nullptr);
  chart->SetFlowLayout(&a);
  // Assigning the layout already in place is no switch, so it must not end it.
  chart->SetFlowLayout(&a);
  EXPECT_EQ(a.ends, 0);
  chart->SetFlowLayout(&b);
  EXPECT_EQ(a.ends, 1);
  EXPECT_EQ(chart->Layout(), &b);
  EXPECT_EQ(a.passes + b.passes, 0);
  // An empty batch is enough to trigger a pass, and only the layout assigned at that moment gets
  // it.
  chart->BeginUpdate();
  chart->EndUpdate();
  EXPECT_EQ(a.passes, 0);
  EXPECT_EQ(b.passes, 1);
  chart->SetFlowLayout(nullptr);
  EXPECT_EQ(b.ends, 1);
}

TEST_F(FlowLayouts, ADestroyedLayoutLeavesTheChart) {
  auto layout = std::make_unique<TCountingLayout>(nullptr);
  chart->SetFlowLayout(layout.get());
  layout.reset();
  EXPECT_EQ(chart->Layout(), nullptr);
  chart->BeginUpdate();
  chart->EndUpdate();  // must not reach the freed layout

  // And a chart that goes first leaves the layout with nothing to call.
  TCountingLayout kept(nullptr);
  chart->SetFlowLayout(&kept);
  chart.reset();
}

TEST_F(FlowLayouts, ChildrenAreTheVisibleEndsOfOutgoingConnectors) {
  TCountingLayout layout(nullptr);
  TFlowNode* root = Node({0, 0, 1000, 500});
  TFlowNode* a = Node({2000, 0, 3000, 500});
  TFlowNode* b = Node({2000, 1000, 3000, 1500});
  TFlowNode* hidden = Node({2000, 2000, 3000, 2500});
  TFlowNode* parent = Node({-3000, 0, -2000, 500});
  Link(root, a);
  Link(parent, root);  // arrives at the root: not a child
  Link(root, hidden);
  Link(root, b);
  // Hidden after linking, so its connector is still in the root's list, between those to a and b.
  // The walk has to skip it and go on to b.
  hidden->SetVisible(false);
  std::vector<TFlowNode*> children{parent};
  layout.GetChildNodes(root, children);
  EXPECT_EQ(children, (std::vector<TFlowNode*>{parent, a, b})) << "appended, in connector order";
  EXPECT_TRUE(layout.HasChildNode(root));
  EXPECT_FALSE(layout.HasChildNode(a));
  EXPECT_FALSE(layout.HasChildNode(nullptr));
  std::vector<TFlowNode*> none;
  layout.GetChildNodes(hidden, none);
  layout.GetChildNodes(nullptr, none);
  EXPECT_TRUE(none.empty());
}

TEST_F(FlowLayouts, SubgroupingBalancesAndStampsTheSides) {
  TCountingLayout layout(nullptr);
  // Each case gives the hints going in, the hints expected on the nodes afterwards, and the size
  // of the head side. Preset hints are kept and the unspecified nodes fill the shorter side, with
  // ties going to the head: five unspecified nodes alternate to 3 and 2, while two preset heads
  // send the third node to the tail.
  struct TCase {
    std::vector<EGroupingHint> hints;
    std::vector<EGroupingHint> stamped;
    size_t head;
  } cases[] = {
      {{lgUnspecified, lgUnspecified, lgUnspecified, lgUnspecified, lgUnspecified},
       {lgHead, lgTail, lgHead, lgTail, lgHead},
       3},
      {{lgHead, lgHead, lgUnspecified}, {lgHead, lgHead, lgTail}, 2},
      {{lgTail, lgUnspecified, lgTail, lgUnspecified}, {lgTail, lgHead, lgTail, lgHead}, 2},
      {{}, {}, 0},
  };
  for (const TCase& c : cases) {
    std::vector<TFlowNode*> nodes, head, tail;
    for (EGroupingHint hint : c.hints) {
      nodes.push_back(Node({0, 0, 100, 100}));
      nodes.back()->LayoutGroupingHint = hint;
    }
    layout.SubgroupNodes(nodes, head, tail);
    EXPECT_EQ(head.size(), c.head);
    // Together with the search below, which finds each node on its stamped side, this total rules
    // out a node being listed twice or on both sides.
    EXPECT_EQ(head.size() + tail.size(), nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
      EXPECT_EQ(nodes[i]->LayoutGroupingHint, c.stamped[i]) << i;
      const auto& side = c.stamped[i] == lgHead ? head : tail;
      EXPECT_NE(std::find(side.begin(), side.end(), nodes[i]), side.end());
    }
  }
}

TEST_F(FlowLayouts, FlippingTwiceRestoresTheArrangement) {
  TFlowNode* a = Node({1000, 0, 2000, 500});
  TFlowNode* b = Node({4000, 1000, 4600, 1400});
  TFlowLink* ab = Link(a, b);
  auto* free = new TFlowLink(chart.get(), ltCustom, TRect{500, 3000, 5500, 3200}, false);
  chart->Items().Add(free);
  free->Points().Add(TPoint{700, 3100});
  // Far to the right on purpose: if it were measured, the extent would reach 91000 and every
  // expected position below would shift.
  TFlowNode* ghost = Node({90000, 0, 91000, 500});
  ghost->SetVisible(false);

  FlipHorizontally(chart.get());
  // Extent 500..5500 (the free connector's ends): mirror about 6000.
  EXPECT_EQ(a->GetLeft(), 6000 - 1000 - 1000);
  // A node's new left edge comes from its old right edge: 6000 - 4600 = 1400. A lone point is
  // simply subtracted, so the bend at 700 goes to 5300.
  EXPECT_EQ(b->GetLeft(), 6000 - 600 - 4000);
  // The sites swap sides along with the nodes. Now a lies to the right of b, so the connector has
  // to leave a by its left to keep facing b.
  EXPECT_EQ(ab->BeginSite(), hfLeft);
  EXPECT_EQ(ab->EndSite(), hfRight);
  EXPECT_EQ(free->BeginPoint().X, 5500) << "a free end at the left edge moves to the right edge";
  EXPECT_EQ(free->EndPoint().X, 500);
  EXPECT_EQ(free->Points().Item(0).X, 5300);
  EXPECT_EQ(ghost->GetLeft(), 90000) << "hidden items are neither measured nor moved";

  // Mirroring keeps the extent at 500 to 5500, so the second flip uses the same axis and undoes
  // the first: 6000 - 5300 = 700.
  FlipHorizontally(chart.get());
  EXPECT_EQ(a->GetLeft(), 1000);
  EXPECT_EQ(b->GetLeft(), 4000);
  EXPECT_EQ(ab->BeginSite(), hfRight);
  EXPECT_EQ(free->BeginPoint(), (TPoint{500, 3000}));
  EXPECT_EQ(free->EndPoint(), (TPoint{5500, 3200}));
  EXPECT_EQ(free->Points().Item(0), (TPoint{700, 3100}));
}

TEST_F(FlowLayouts, FlippingNothingChangesNothing) {
  TFlowNode* hidden = Node({100, 0, 300, 100});
  hidden->SetVisible(false);
  // With every item hidden there is no extent to mirror about, and a null chart is accepted too.
  FlipHorizontally(chart.get());
  FlipHorizontally(nullptr);
  EXPECT_EQ(hidden->GetLeft(), 100);
}

}  // namespace
