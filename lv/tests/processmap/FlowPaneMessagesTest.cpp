// What the process map tells its task panes: the single selected shape's activity, the
// arrangement the selection allows, and a delete.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/diagram/FlowLink.h"
#include "lv/processmap/FlowPaneLink.h"
#include "lv/tests/processmap/FlowViewFixture.h"

namespace {

// Two recording panes are put on a map view, and the tests read back what the view sent them. One
// double serves as both the data pane and the layout pane, the other as the variable pane. Select
// changes the selection, empties both records and then runs OnUpdateCommands, so a record begins
// with what that one update sent. The doubles are members of the fixture, so TearDown takes them
// off the view before the base teardown.
struct CPaneDouble : IFlowDataPane, IFlowLayoutPane {
  struct Call {
    CDataItem* item;
    std::u16string message;
    bool refresh;
  };
  void ShowDataItem(CDataItem* item, const std::u16string& message, bool refresh) override {
    calls.push_back({item, message, refresh});
  }
  void SetArrangeable(bool canAlign, bool canSpace) override { align = canAlign, space = canSpace; }
  std::vector<Call> calls;
  bool align = false, space = false;
};

class FlowPaneMessagesTest : public FlowViewTest {
 protected:
  void SetUp() override {
    FlowViewTest::SetUp();
    view = Open();
    view->AddDataPane(&data, EPaneKind::kDataPane);
    view->AddDataPane(&variable, EPaneKind::kVariablePane);
    view->SetLayoutPane(&data);
    a = AddShape(view, ntRectangle, "Cut");
    b = AddShape(view, ntRectangle, "Mill", 4320);
  }
  void TearDown() override {
    view->RemoveDataPane(&data);
    view->RemoveDataPane(&variable);
    view->SetLayoutPane(nullptr);
    FlowViewTest::TearDown();
  }
  void Select(std::initializer_list<TFlowItem*> items) {
    // The qualified name is needed because this Select hides the base one; unqualified, the call
    // would not reach it.
    FlowViewTest::Select(view, items);
    data.calls.clear(), variable.calls.clear();
    view->OnUpdateCommands();
  }
  TFlowView* view = nullptr;
  TFlowShape *a = nullptr, *b = nullptr;
  CPaneDouble data, variable;
};

TEST_F(FlowPaneMessagesTest, TheDataPanesShowTheSingleShapesActivityOrAskForOne) {
  Select({a});
  ASSERT_EQ(data.calls.size(), 1u);
  EXPECT_EQ(data.calls[0].item, ActivityOf(a));
  EXPECT_EQ(data.calls[0].message, u"");
  EXPECT_FALSE(data.calls[0].refresh);
  EXPECT_TRUE(variable.calls.empty()) << "the variable pane follows only deletes here";

  // The connector makes the selection two items with one node in it, so the activity is withheld
  // although only one shape is selected.
  auto* link = new TFlowLink(view->fcFlow, ltLine, a, hfRight, b, hfLeft, /*withCaption=*/false);
  view->fcFlow->Items().Add(link);
  Select({a, link});
  ASSERT_EQ(data.calls.size(), 1u);
  EXPECT_EQ(data.calls[0].item, nullptr) << "one node and a connector are no single shape";
  EXPECT_EQ(data.calls[0].message, u"Select a single shape to enter data.");
  EXPECT_FALSE(data.align) << "one node";

  Select({a, b});
  EXPECT_TRUE(data.align);
  EXPECT_FALSE(data.space) << "spacing needs three nodes";
}

TEST_F(FlowPaneMessagesTest, ADeleteTellsEveryPaneAtOnce) {
  Select({a});
  view->OnEditDelete(nullptr);
  ASSERT_EQ(variable.calls.size(), 1u);
  EXPECT_EQ(variable.calls[0].item, nullptr);
  EXPECT_TRUE(variable.calls[0].refresh);
  // Select's own update already left a call without refresh in this record, so only the last call
  // can show the delete; the variable pane's record was empty, so its count is exact.
  ASSERT_FALSE(data.calls.empty());
  EXPECT_TRUE(data.calls.back().refresh);
}

}  // namespace
