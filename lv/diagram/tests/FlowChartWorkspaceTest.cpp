// The diagram's extent: nodes widened by their extra space, connector captions counted
// sideways, hidden connectors whose heads are forced visible.
#include <gtest/gtest.h>

#include <climits>

#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/tests/ChartTest.h"

namespace {

class Workspace : public lvdiagram_test::ChartTest {
 protected:
  TFlowLink* Free(TPoint from, TPoint to) {
    auto* link = new TFlowLink(chart.get(), ltLine, TRect{from.X, from.Y, to.X, to.Y}, true);
    chart->Items().Add(link);
    link->UpdatePoints();
    return link;
  }
};

TEST_F(Workspace, NodesCaptionsAndForcedHeadsCount) {
  auto* node = new TFlowNode(chart.get(), ntRectangle, {1000, 1000, 2000, 2000});
  chart->Items().Add(node);
  node->GetPen().SetWidth(40);
  node->GetShadow().SetVisible(true);
  node->GetShadow().SetOffset(60);
  // Half the pen on the left and top, the shadow on the right and bottom.
  EXPECT_EQ(chart->WorkspaceRect(0), (TRect{1000, 1000, 2000, 2000}));
  EXPECT_EQ(chart->WorkspaceRect(wrExtraSpace), (TRect{980, 980, 2060, 2060}));
  EXPECT_EQ(chart->WorkspaceRect(wrExtraSpace | wrFromOrigin), (TRect{0, 0, 2060, 2060}));

  // A short connector under the node with a wide caption: the caption widens the extent
  // to both sides, but not downward.
  TFlowLink* link = Free({1400, 3000}, {1500, 3000});
  TFlowLinkText* caption = link->GetTextNode();
  caption->SetText("Yes, with a caption wider than the node");
  const TRect c = caption->GetBoundsRect();
  ASSERT_LT(c.Left, 1000);
  ASSERT_GT(c.Right, 2000);
  ASSERT_GT(c.Bottom, 3000);
  EXPECT_EQ(chart->WorkspaceRect(0), (TRect{c.Left, 1000, c.Right, 3000}));
  caption->SetText(" ");  // no label: the connector alone
  EXPECT_EQ(chart->WorkspaceRect(0), (TRect{1000, 1000, 2000, 3000}));

  // A hidden connector counts while one of its heads is forced visible.
  TFlowLink* hidden = Free({8000, 8000}, {9000, 8500});
  hidden->SetVisible(false);
  EXPECT_EQ(chart->WorkspaceRect(0).Right, 2000);
  hidden->EndArrow().SetForceVisible(true);
  EXPECT_EQ(chart->WorkspaceRect(0), (TRect{1000, 1000, 9000, 8500}));
  node->SetSelected(true);
  EXPECT_EQ(chart->WorkspaceRect(wrSelected | wrExtraSpace), (TRect{980, 980, 2060, 2060}));
}

TEST_F(Workspace, FarOutItemsStayWithinInt) {
  auto* node = new TFlowNode(chart.get(), ntRectangle, {INT_MIN, INT_MIN, INT_MIN + 10, INT_MIN + 10});
  chart->Items().Add(node);
  node->GetPen().SetWidth(400);
  auto* far = new TFlowNode(chart.get(), ntRectangle, {INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX});
  chart->Items().Add(far);
  far->GetShadow().SetVisible(true);
  far->GetShadow().SetOffset(500);
  EXPECT_EQ(chart->WorkspaceRect(wrExtraSpace), (TRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}));
}

}  // namespace
