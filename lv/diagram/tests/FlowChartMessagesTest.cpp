// The chart's own messages 14269 to 14282 through its dispatch, with null addresses and
// long texts; align, size and space of the selected nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "lv/diagram/FlowShape.h"
#include "lv/diagram/tests/ChartTest.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Forms.h"

namespace {

// Sends the chart its numbered messages and checks the result, the memory written through the
// address argument and the items left in the chart. Numbers and packed pairs travel in the two
// message parameters, and output goes to a buffer, rectangle or point that the test owns. Messages
// sent with Send are handled before it returns, whereas the notices that changes post wait until
// ProcessMessages serves the queue; the auto-delete and batch tests depend on that difference. The
// last tests call the align, size and space commands directly on the selection.
class ChartMessages : public lvdiagram_test::ChartTest {
 protected:
  vcl::LRESULT Send(unsigned msg, WPARAM w = 0, LPARAM l = 0) { return chart->Perform(msg, w, l); }
  template <class T>
  static LPARAM Address(T* p) {
    return reinterpret_cast<LPARAM>(p);
  }
  // The low half carries the first number and the high half the second: Pair(1, 3) is 1 + 3 *
  // 65536 = 196609. Both must lie within 0 to 65535, since nothing is masked and a larger low
  // number would run into the high half.
  static WPARAM Pair(int low, int high) { return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16); }
};

TEST_F(ChartMessages, CountsTextsRectanglesAndHandles) {
  TFlowNode* a = Node({0, 0, 1440, 720});
  TFlowNode* b = Node({2880, 0, 4320, 720});
  TFlowNode* c = Node({5760, 0, 7200, 720});
  Link(a, b);
  Link(b, c)->SetVisible(false);
  TFlowLink* unlabelled = Link(a, c);
  // The first parameter picks the kind, 2 for connectors, 1 for nodes and 0 for all items; a
  // second parameter of 1 leaves out the hidden one of the three links.
  EXPECT_EQ(Send(kFlowGetCountMessage, 2, 1), 2);
  EXPECT_EQ(Send(kFlowGetCountMessage, 2, 0), 3);
  EXPECT_EQ(Send(kFlowGetCountMessage, 1, 0), 3);
  EXPECT_EQ(Send(kFlowGetCountMessage, 0, 0), chart->Items().GetCount());

  // The cut at 255 bytes falls inside a two-byte character: the character goes whole.
  a->SetText(std::string(254, 'a') + "\xc3\xa4\xc3\xa4");
  char buffer[kFlowItemTextBuffer];
  // Filled with x, the buffer holds no zero byte, so the string ends at 254 only if the handler
  // writes the terminator.
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(Send(kFlowGetItemTextMessage, 0, Address(buffer)), 1);
  EXPECT_EQ(std::string(buffer), std::string(254, 'a'));
  // Long text: 300 bytes of 'b', cut at 255.
  b->SetText(std::string(300, 'b'));
  EXPECT_EQ(Send(kFlowGetItemTextMessage, 1, Address(buffer)), 1);
  EXPECT_EQ(std::string(buffer), std::string(255, 'b'));
  // A connector without a label leaves the buffer as it was, with 1.
  std::strcpy(buffer, "kept");
  const int linkIndex = chart->Items().IndexOf(unlabelled);
  EXPECT_EQ(Send(kFlowGetItemTextMessage, linkIndex, Address(buffer)), 1);
  EXPECT_EQ(std::string(buffer), "kept");
  EXPECT_EQ(Send(kFlowGetItemTextMessage, 99, Address(buffer)), 0);

  TRect rect{1, 2, 3, 4};
  EXPECT_EQ(Send(kFlowGetItemRectMessage, 2, Address(&rect)), 1);
  EXPECT_EQ(rect, c->GetBoundsRect());
  EXPECT_EQ(Send(kFlowGetItemRectMessage, 99, Address(&rect)), 0);
  TPoint point;
  // The pair names the item and the handle site; the answer is the centre of that handle's
  // rectangle.
  EXPECT_EQ(Send(kFlowGetItemHandlePointMessage, Pair(0, hfBottomRight), Address(&point)), 1);
  const TRect handle = a->GetHandleRect(hfBottomRight);
  EXPECT_EQ(point, (TPoint{(handle.Left + handle.Right) / 2, (handle.Top + handle.Bottom) / 2}));
  chart->SetScrollX(300);
  EXPECT_EQ(Send(kFlowScrollOffsetMessage, 0, Address(&point)), 1);
  EXPECT_EQ(point, (TPoint{300, 0}));
}

TEST_F(ChartMessages, ANullAddressAnswersZeroAndWritesNothing) {
  // Item 0 exists, so a zero from the item messages comes from the null address and not from a bad
  // index.
  Node({0, 0, 1440, 720});
  const int count = chart->Items().GetCount();
  for (unsigned msg : {kFlowGetItemTextMessage, kFlowGetItemRectMessage, kFlowGetItemHandlePointMessage,
                       kFlowScrollOffsetMessage, kFlowInsertNodeMessage})
    EXPECT_EQ(Send(msg, 0, 0), 0) << msg;
  EXPECT_EQ(chart->Items().GetCount(), count);
}

TEST_F(ChartMessages, SelectingAndInserting) {
  TFlowNode* a = Node({0, 0, 1440, 720});
  TFlowNode* b = Node({2880, 0, 4320, 720});
  EXPECT_EQ(Send(kFlowSelectItemMessage, 0, 0), 1);
  // A second parameter of 1 adds to the selection; with 0, as further down, the item replaces it.
  EXPECT_EQ(Send(kFlowSelectItemMessage, 1, 1), 1);
  EXPECT_EQ(Send(kFlowGetSelCountMessage), 2);
  EXPECT_EQ(Send(kFlowGetSelItemIndexMessage, 1), 1);
  EXPECT_EQ(Send(kFlowGetSelItemIndexMessage, 5), -1);
  EXPECT_EQ(Send(kFlowSelectItemMessage, 1, 0), 1);
  EXPECT_EQ(Send(kFlowGetSelCountMessage), 1);
  EXPECT_EQ(Send(kFlowSelectItemMessage, 9, 0), 0);
  EXPECT_EQ(Send(kFlowUnselectAllMessage), 1);
  EXPECT_EQ(Send(kFlowGetSelCountMessage), 0);
  EXPECT_EQ(Send(kFlowSelectAllMessage), 1);
  EXPECT_EQ(Send(kFlowGetSelCountMessage), 2);

  // Node types outside 1 to 18 insert rectangles; small rectangles get the default size.
  for (int type : {0, 19, 3}) {
    TRect r{100, 100, 200, 200};
    // The result is the index of the new item. The 100 by 100 rectangle gives way to the default
    // size of the shape, and types 0 and 19 lie just outside the accepted range.
    const vcl::LRESULT index = Send(kFlowInsertNodeMessage, type, Address(&r));
    auto* shape = dynamic_cast<TFlowShape*>(chart->Items().GetItem(static_cast<int>(index)));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Type(), type == 3 ? static_cast<TNodeType>(3) : ntRectangle);
    EXPECT_EQ(shape->GetBoundsRect().Width(), shape->GetDefaultSize().X);
    EXPECT_EQ(chart->SelectedItem(), shape);
    EXPECT_EQ(chart->Selection().GetCount(), 1);
  }
  const int count = chart->Items().GetCount();
  const vcl::LRESULT link = Send(kFlowInsertStraightLinkMessage, Pair(0, hfRight), Pair(1, hfLeft));
  auto* straight = dynamic_cast<TFlowLink*>(chart->Items().GetItem(static_cast<int>(link)));
  ASSERT_NE(straight, nullptr);
  EXPECT_EQ(straight->BeginNode(), a);
  EXPECT_EQ(straight->EndNode(), b);
  EXPECT_EQ(straight->Type(), ltLine);
  const vcl::LRESULT bent = Send(kFlowInsertOrthogonalLinkMessage, Pair(0, hfBottom), Pair(1, hfBottom));
  EXPECT_EQ(dynamic_cast<TFlowLink*>(chart->Items().GetItem(static_cast<int>(bent)))->Type(), ltOrthogonal);
  // A connector as an end, or a site of no meaning: nothing.
  EXPECT_EQ(Send(kFlowInsertStraightLinkMessage, Pair(static_cast<int>(link), hfRight), Pair(1, hfLeft)), -1);
  EXPECT_EQ(Send(kFlowInsertStraightLinkMessage, Pair(0, 999), Pair(1, hfLeft)), -1);
  EXPECT_EQ(chart->Items().GetCount(), count + 2);
}

TEST_F(ChartMessages, AnEmptiedAutoDeleteNodeGoesAfterTheCurrentMessage) {
  struct Case {
    const char* what;
    bool text, pen, fill, autoDelete, goes;
  };
  const Case cases[] = {
      {"empty", false, false, false, true, true},
      {"with text", true, false, false, true, false},
      {"with a border", false, true, false, true, false},
      {"with a fill", false, false, true, true, false},
      {"not auto-delete", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    TFlowNode* node = Node({0, 0, 1440, 720});
    // Text of blanks alone counts as empty, so the first case goes although its text has two
    // characters.
    node->SetText(c.text ? "Words" : "  ");
    node->GetPen().SetStyle(c.pen ? vcl::psSolid : vcl::psClear);
    node->GetBackground().Brush().SetStyle(c.fill ? vcl::bsSolid : vcl::bsClear);
    node->SetAutoDelete(c.autoDelete);
    // The id is taken beforehand because the message may delete the node.
    const int id = node->UniqueID();
    Send(kFlowEditEndedMessage, 0, id);
    EXPECT_EQ(chart->Items().IndexOfWithID(id) < 0, c.goes) << c.what;
    chart->Items().Clear();
  }
  // Posted by a change in select mode: the node goes once the queue is served.
  TFlowNode* node = Node({0, 0, 1440, 720});
  node->GetPen().SetStyle(vcl::psClear);
  node->GetBackground().Brush().SetStyle(vcl::bsClear);
  node->SetAutoDelete(true);
  node->SetText("");
  const int id = node->UniqueID();
  // The notice is posted, not sent, so the node outlives the change that emptied it until the
  // queue runs.
  EXPECT_GE(chart->Items().IndexOfWithID(id), 0);
  vcl::Application->ProcessMessages();
  EXPECT_LT(chart->Items().IndexOfWithID(id), 0);
  Send(kFlowEditEndedMessage, 0, id);  // gone already: nothing
}

// A chart that keeps the auto-remove notices it is sent, each with the ids it names.
class TNoticeChart : public TFlowChart {
 public:
  using TFlowChart::TFlowChart;
  std::vector<std::pair<WPARAM, std::vector<int>>> notices;
  // The ids are copied before the base class handles the message, as the list is empty once the
  // batch notice has been served.
  void WndProc(vcl::TMessage& message) override {
    if (message.Msg == kFlowEditEndedMessage)
      notices.emplace_back(message.WParam, message.WParam == kFlowBatchEnded
                                               ? ChangedInBatches()
                                               : std::vector<int>{static_cast<int>(message.LParam)});
    TFlowChart::WndProc(message);
  }
};

TEST_F(ChartMessages, ABatchNamesEveryItemItChangedInOneNotice) {
  auto* noticing = new TNoticeChart(nullptr);
  // The fixture's pointer takes over the new chart and deletes the former one; noticing stays as a
  // second way to reach the recorded notices.
  chart.reset(noticing);
  chart->Grid().SetSnap(false);
  TFlowNode* a = Node({0, 0, 1440, 720});
  TFlowNode* b = Node({2880, 0, 4320, 720});
  TFlowLink* link = Link(a, b);
  TFlowNode* emptied = Node({0, 2000, 1440, 2720});
  emptied->GetPen().SetStyle(vcl::psClear);
  emptied->GetBackground().Brush().SetStyle(vcl::bsClear);
  emptied->SetAutoDelete(true);
  // The words keep the node alive while the queue is emptied here, though it has no border or
  // fill; afterwards the record starts afresh.
  emptied->SetText("Words");
  vcl::Application->ProcessMessages();
  noticing->notices.clear();
  std::vector<int> changed;
  chart->OnItemChanged = [&](TFlowChart*, TFlowItem* item, TChangeType) { changed.push_back(item->UniqueID()); };

  chart->BeginUpdate();
  a->SetLeft(5000);
  b->SetTop(3000);
  emptied->SetText("");
  chart->EndUpdate();
  // The link was not touched itself but counts as changed because both its end nodes moved.
  for (const TFlowItem* item : {static_cast<TFlowItem*>(a), static_cast<TFlowItem*>(b), static_cast<TFlowItem*>(link),
                                static_cast<TFlowItem*>(emptied)})
    EXPECT_NE(std::find(changed.begin(), changed.end(), item->UniqueID()), changed.end()) << item->UniqueID();
  const int emptiedID = emptied->UniqueID();
  vcl::Application->ProcessMessages();
  ASSERT_EQ(noticing->notices.size(), 1u);
  EXPECT_EQ(noticing->notices[0].first, kFlowBatchEnded);
  // The notice names the same ids in the same order as the change events of the batch.
  EXPECT_EQ(noticing->notices[0].second, changed);
  EXPECT_TRUE(chart->ChangedInBatches().empty());
  // The emptied node goes as its own notice would have taken it; the others stay.
  EXPECT_LT(chart->Items().IndexOfWithID(emptiedID), 0);
  EXPECT_GE(chart->Items().IndexOf(a), 0);
  EXPECT_GE(chart->Items().IndexOf(b), 0);

  // Outside a batch each change has a notice of its own again.
  noticing->notices.clear();
  a->SetLeft(6000);
  vcl::Application->ProcessMessages();
  bool named = false;
  for (const auto& [word, ids] : noticing->notices) {
    EXPECT_EQ(word, 0u);
    // Moving a may also bring a notice for the link, so one that names a is enough.
    named |= ids == std::vector<int>{a->UniqueID()};
  }
  EXPECT_TRUE(named);
}

TEST_F(ChartMessages, AlignAndSizeFollowTheReference) {
  TFlowNode* reference = Node({720, 1000, 2160, 2000});
  TFlowNode* other = Node({5000, 3000, 5720, 3500});
  chart->Selection().Add(reference);
  chart->Selection().Add(other);
  struct Case {
    TAlignOption option;
    TPoint at;
  };
  // Each case starts where the last one left the node of 720 by 500. Right gives 2160 - 720 =
  // 1440, bottom 2000 - 500 = 1500, centre 1440 - 360 = 1080 and middle 1500 - 250 = 1250, while
  // the other coordinate stays.
  const Case cases[] = {{TAlignOption::kLeft, {720, 3000}},    {TAlignOption::kRight, {1440, 3000}},
                        {TAlignOption::kTop, {1440, 1000}},    {TAlignOption::kBottom, {1440, 1500}},
                        {TAlignOption::kCentre, {1080, 1500}}, {TAlignOption::kMiddle, {1080, 1250}}};
  for (const Case& c : cases) {
    chart->AlignNodes(reference, c.option);
    EXPECT_EQ((TPoint{other->GetBoundsRect().Left, other->GetBoundsRect().Top}), c.at) << static_cast<int>(c.option);
  }
  chart->SizeNodes(reference, TSizeOption::kWidth);
  EXPECT_EQ(other->GetBoundsRect().Width(), 1440);
  EXPECT_EQ(other->GetBoundsRect().Height(), 500);
  chart->SizeNodes(reference, TSizeOption::kBoth);
  EXPECT_EQ(other->GetBoundsRect().Height(), 1000);
  EXPECT_EQ(reference->GetBoundsRect(), (TRect{720, 1000, 2160, 2000}));
}

TEST_F(ChartMessages, SpacingMovesTheMiddleNodesAndNeedsThree) {
  // Centres at 1000, 1500 and 4000, each 400 wide: the selection runs from 800 to 4200.
  TFlowNode* a = Node({800, 0, 1200, 400});
  TFlowNode* b = Node({1300, 0, 1700, 400});
  TFlowNode* c = Node({3800, 0, 4200, 400});
  // Added out of order, so the spacing has to go by position and not by the order of selection.
  chart->Selection().Add(c);
  chart->Selection().Add(a);
  chart->Selection().Add(b);
  chart->SpaceNodes(TSpaceOption::kCentresAcross);
  EXPECT_EQ(a->GetBoundsRect().Left, 800);
  EXPECT_EQ(b->GetBoundsRect().Left, 2300) << "centred at 2500";
  EXPECT_EQ(c->GetBoundsRect().Left, 3800);
  // Between 800 and 4200 the three nodes take 1200, leaving 2200 for two gaps of 1100, so b starts
  // at 1200 + 1100 = 2300, the same place because the widths are equal.
  chart->SpaceNodes(TSpaceOption::kGapsAcross);
  EXPECT_EQ(b->GetBoundsRect().Left, 2300);
  // One or two nodes: nothing to divide among, nothing moves.
  for (int keep : {2, 1}) {
    chart->Selection().Clear();
    chart->Selection().Add(a);
    if (keep == 2) chart->Selection().Add(c);
    for (TSpaceOption option :
         {TSpaceOption::kCentresAcross, TSpaceOption::kCentresDown, TSpaceOption::kGapsAcross, TSpaceOption::kGapsDown})
      chart->SpaceNodes(option);
    EXPECT_EQ(a->GetBoundsRect(), (TRect{800, 0, 1200, 400}));
    EXPECT_EQ(c->GetBoundsRect(), (TRect{3800, 0, 4200, 400}));
  }
}

}  // namespace
