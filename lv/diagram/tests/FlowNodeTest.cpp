// Diagram nodes: default sizes, setters and the changes they report, update batches,
// attached connectors, pictures and the node element of the diagram XML.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "lv/diagram/DiagramXml.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/testkit/BoxItem.h"
#include "platform/gfx/Image.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcltest;

namespace flow_node_test {

// A connector stand-in: attached to one node, which it leaves when told to.
class TFakeLink : public lvdiagram_test::TBoxItem {
 public:
  // The link enters itself in the node's list, so the node can reach it when it moves, turns or is
  // destroyed. The begin flag decides which of its two ends is the attached one.
  TFakeLink(TFlowChart* chart, TFlowNode* node, bool begin)
      : TBoxItem(chart, {}, TItemClass::Link), node(node), begin(begin) {
    node->Links().Add(this);
  }
  // A link that dies before its node takes itself off the node's list, which would otherwise keep
  // a dangling pointer. If the node went first, Unattach has already set node to null and nothing
  // is touched.
  ~TFakeLink() override {
    if (node) Unattach(node);
  }
  // Just one end is attached at a time: with begin true this returns the node and EndNode returns
  // null, and the other way round.
  TFlowItem* BeginNode() const override { return begin ? node : nullptr; }
  TFlowItem* EndNode() const override { return begin ? nullptr : node; }
  // Both ends share one site and one point. That is enough because a single end is attached, and a
  // test can read the result without asking which end it was.
  THandleFlag BeginSite() const override { return site; }
  THandleFlag EndSite() const override { return site; }
  void SetBeginSite(THandleFlag value) override { site = value; }
  void SetEndSite(THandleFlag value) override { site = value; }
  TPoint BeginPoint() const override { return point; }
  TPoint EndPoint() const override { return point; }
  // The comma stores the point and counts the call, so a test can tell "not moved" from "moved to
  // the same place".
  void SetBeginPoint(TPoint value) override { point = value, ++moves; }
  void SetEndPoint(TPoint value) override { point = value, ++moves; }
  THandleFlag site = hfTop;
  TPoint point;
  int moves = 0;
  // A call from an item other than the attached node, or a second call, does nothing. The link
  // leaves the list before node is cleared, since the list is reached through node.
  void Unattach(TFlowItem* from) override {
    if (from != node) return;
    node->Links().Remove(this);
    node = nullptr;
  }
  TFlowNode* node;
  bool begin;
};

// Counts the text layouts that actually run.
class TCountingNode : public TFlowNode {
 public:
  using TFlowNode::TFlowNode;
  int layouts = 0;

 protected:
  // The base version is not called, so no text is measured. Calls made while the TFlowNode
  // constructor runs do not reach this override, so the count covers the finished object only.
  void LayoutText() override { ++layouts; }
};

// The bitmap has a single colour, so PNG packs it into very few bytes however large it is; the
// picture size limit test further down depends on that.
std::vector<std::uint8_t> EncodedPicture(gfx::ImageFormat format, int width, int height) {
  return gfx::Bitmap(width, height, gfx::Color(0xFF336699)).Encode(format);
}

class FlowNodes : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    chart = std::make_unique<TFlowChart>(nullptr);
    // Kinds are kept as int because one report can combine several flags, such as ctAppearance |
    // ctBounds. The order of the reports is kept too.
    chart->OnItemChanged = [this](TFlowChart*, TFlowItem*, TChangeType kind) { changes.push_back(kind); };
  }
  void TearDown() override {
    // The chart was made after the base set-up, so it goes before the base is torn down. The
    // changes vector is still alive here if the chart reports anything on its way out.
    chart.reset();
    VclTest::TearDown();
  }
  // The node is handed to the chart's items and the tests keep a plain pointer to it. Clearing the
  // list drops what adding reported, and also anything recorded before a second call in the same
  // test.
  TFlowNode* Node(TNodeType type = ntRectangle, TRect bounds = {100, 200, 1540, 1100}) {
    auto* node = new TFlowNode(chart.get(), type, bounds);
    chart->Items().Add(node);
    changes.clear();
    return node;
  }
  std::unique_ptr<TFlowChart> chart;
  std::vector<int> changes;
};

TEST_F(FlowNodes, DefaultSizesFollowTheTypeUntilTheSizeIsSet) {
  const std::pair<TNodeType, TPoint> cases[] = {
      // clang-format off
      {ntRectangle, {1440, 900}},         {ntEllipse, {540, 540}},         {ntHexagon, {1440, 540}},
      {ntVsmInventory, {648, 648}},       {ntVsmKanbanPost, {648, 1008}},  {ntVsmBufferStock, {432, 1440}},
      {ntVsmKaizenBurst, {1728, 1080}},   {ntVsmInformation, {1152, 576}}, {ntVsmFifoSequenceFlow, {1600, 400}},
      // clang-format on
      {ntVsmWithdrawalKanban, {700, 400}},
      {ntVsmBatchesKanban, {900, 500}},
      {ntVsmOperator, {350, 350}},
      {ntVsmGoSeeScheduling, {720, 450}},
      {ntVsmProcess, {1440, 900}},
  };
  for (const auto& [type, size] : cases) {
    // The node has no chart and empty bounds, so the size can come from the type alone.
    TFlowNode node(nullptr, type, {});
    EXPECT_EQ(node.GetDefaultSize(), size) << type;
  }
  TFlowNode* node = Node(ntVsmWithdrawal);
  EXPECT_EQ(node->GetDefaultSize(), (TPoint{720, 720}));
  node->SetWidth(2000);
  // Setting the width replaces just the horizontal default; the height still follows the type
  // until it is set as well. ResetDefaultSize then drops the stored width.
  EXPECT_EQ(node->GetDefaultSize(), (TPoint{2000, 720}));
  node->ResetDefaultSize();
  EXPECT_EQ(node->GetDefaultSize(), (TPoint{720, 720}));
}

TEST_F(FlowNodes, BoundsAreNormalisedAndTheClientRectIsPadded) {
  TFlowNode* node = Node(ntRectangle, {1000, 1000, 400, 600});  // width and height negative
  // GetWidth keeps the sign, 400 - 1000 = -600, while GetBoundsRect swaps the edges so that left
  // is not beyond right. Code that needs an extent has to use the rectangle.
  EXPECT_EQ(node->GetWidth(), -600);
  EXPECT_EQ(node->GetBoundsRect(), (TRect{400, 600, 1000, 1000}));
  node->UpdatePolygon();
  // The padding is taken from the normalised bounds, 72 at the sides and 36 above and below: 400 +
  // 72 = 472, 600 + 36 = 636, 1000 - 72 = 928, 1000 - 36 = 964.
  EXPECT_EQ(node->GetClientRect(), (TRect{472, 636, 928, 964}));
  EXPECT_EQ(node->Polygon().Count(), 4);
}

TEST_F(FlowNodes, SettersReportTheirKindOfChangeOnlyWhenSomethingChanges) {
  TFlowNode* node = Node();
  auto link = std::make_unique<TFakeLink>(chart.get(), node, true);
  // Setting the value a node already has must stop early: no report, and no call to the attached
  // connector. The setters below likewise pass a current value or a slot that does not exist.
  node->SetLeft(node->GetLeft());
  EXPECT_EQ(link->moves, 0);
  node->SetPictureMode(pmStretch);
  node->SetMarkerIndex(5, 3);  // no such slot
  node->SetMarkerIndex(-1, 3);
  node->SetAutoDelete(false);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(link->node, node);

  node->SetLeft(300);
  node->SetType(ntDiamond);
  node->SetMarkerIndex(2, 7);
  node->SetPen(vcl::TPen());
  node->GetBackground().SetColor(vcl::clRed);  // the owned fill tells the node
  node->SetAutoDelete(true);
  // One entry for each of the six setters above, in call order. A marker reports bounds as well as
  // appearance, and a new type counts as content.
  EXPECT_EQ(changes,
            (std::vector<int>{ctBounds, ctContent, ctAppearance | ctBounds, ctAppearance, ctAppearance, ctGeneral}));
  EXPECT_EQ(node->GetMarkerIndex(2), 7);
  // Reading a slot that does not exist gives -1, the same answer as for an empty slot. For print
  // flags a missing slot reads false, while an untouched real slot reads true.
  EXPECT_EQ(node->GetMarkerIndex(5), -1);
  node->SetPrintMarker(1, false);
  node->SetPrintMarker(9, false);
  EXPECT_FALSE(node->GetPrintMarker(1));
  EXPECT_TRUE(node->GetPrintMarker(0));
  EXPECT_FALSE(node->GetPrintMarker(9));
  // The diamond's first point is the middle of its left side: x = 300, y = 200 + 900 / 2 = 650.
  EXPECT_EQ(node->Polygon()[0], (TPoint{300, 650}));  // the outline (the diamond's left corner) follows at once
  EXPECT_EQ(link->point, (TPoint{300 + 720, 200}));   // and the connector end its site
  link.reset();
}

TEST_F(FlowNodes, ABatchGivesOneChangeAndOneLayoutEvenAcrossNestedBrackets) {
  // Built by hand because Node() makes a plain TFlowNode, which would not count its layouts.
  auto* node = new TCountingNode(chart.get(), ntRectangle, {0, 0, 1440, 900});
  chart->Items().Add(node);
  changes.clear();
  node->BeginUpdate();
  for (int i = 0; i < 10; ++i) node->SetText("{\\rtf1 " + std::to_string(i) + "}");
  // A nested bracket inside the batch must not drop the batch's pending work.
  node->BeginUpdate();
  node->SetLeft(10);
  node->SetTop(10);
  node->EndUpdate();
  // The inner EndUpdate has run, but the outer bracket is still open, so neither the ten texts nor
  // the two moves may have been reported or laid out yet.
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(node->layouts, 0);
  node->EndUpdate();
  // The batch reports one ctGeneral in place of the separate kinds its setters would have given.
  EXPECT_EQ(changes, (std::vector<int>{ctGeneral}));
  EXPECT_EQ(node->layouts, 1);
  EXPECT_EQ(node->GetBoundsRect(), (TRect{10, 10, 1450, 910}));
  node->SetText("{\\rtf1 x}");
  // With no bracket open, a new text is laid out at once, which also shows that the batch state
  // was fully released.
  EXPECT_EQ(node->layouts, 2);
}

TEST_F(FlowNodes, DestroyingANodeFreesItsConnectors) {
  TFlowNode* node = Node();
  std::vector<std::unique_ptr<TFakeLink>> links;
  // The first link is attached by its begin end and the other two by their end, so both kinds are
  // covered.
  for (int i = 0; i < 3; ++i) links.push_back(std::make_unique<TFakeLink>(chart.get(), node, i == 0));
  EXPECT_EQ(node->Links().GetCount(), 3);
  // Each link removes itself from Links() while the node is being destroyed, so the node has to
  // cope with a list that shrinks under it. The links outlive the node, and their destructors rely
  // on node being null by then.
  chart->Items().Remove(node, true);
  for (const auto& link : links) EXPECT_EQ(link->node, nullptr);
}

TEST_F(FlowNodes, PicturesGetADrawingCache) {
  TFlowNode* node = Node();
  vcl::TPicture picture;
  vcl::TPNGObject png;
  png.LoadFromBytes(EncodedPicture(gfx::ImageFormat::Png, 40, 30));
  picture.SetGraphic(&png);
  node->SetPicture(picture);
  EXPECT_EQ(changes, (std::vector<int>{ctAppearance}));
  ASSERT_NE(node->PictureCache(), nullptr);
  EXPECT_EQ(node->PictureCache()->Width(), 40);
  EXPECT_EQ(node->PictureCache()->Height(), 30);

  vcl::TMetafile metafile;
  metafile.SetWidth(25);
  metafile.SetHeight(15);
  picture.SetGraphic(&metafile);
  node->SetPicture(picture);
  // The cache has to be rebuilt for each new picture: it goes from 40 x 30 to the metafile's 25 x
  // 15.
  EXPECT_EQ(node->PictureCache()->Width(), 25);
  EXPECT_EQ(node->PictureCache()->Height(), 15);

  picture.SetGraphic(nullptr);
  node->SetPicture(picture);
  // Without a graphic the cache object is still there and is merely empty, so callers ask Empty()
  // after a picture has been removed.
  EXPECT_TRUE(node->PictureCache()->Empty());
}

// ---------------------------------------------------------------------------------------
// Handles, dragging, turns and hit tests

TEST_F(FlowNodes, HandlesKeepTheirScreenSizeAndSitesSitOnTheSides) {
  TFlowNode* node = Node(ntRectangle, {0, 0, 1440, 900});
  // At 100 percent a handle is 90 twips square, centred on its site: the right site (1440, 450)
  // gives 1395 to 1485 by 405 to 495.
  EXPECT_EQ(node->GetHandleRect(hfRight), (TRect{1395, 405, 1485, 495}));
  EXPECT_EQ(node->GetHandleRect(hfTopLeft), (TRect{-45, -45, 45, 45}));
  EXPECT_EQ(node->GetNearestSite({1500, 450}), (TPoint{1440, 450}));
  // The centre is a site too, so a point in the middle is not drawn to a side.
  EXPECT_EQ(node->GetNearestSite({720, 450}), (TPoint{720, 450}));
  // Equally far from the top and the right site: the top wins.
  TFlowNode* square = Node(ntRectangle, {0, 0, 900, 900});
  EXPECT_EQ(square->GetNearestSite({900, 0}), (TPoint{450, 0}));
  chart->SetZoom(50);
  // The size in twips runs against the zoom to keep the handle equally large on screen: 90 * 100 /
  // 50 = 180, and 90 * 100 / 200 = 45.
  EXPECT_EQ(node->GetHandleRect(hfTopLeft).Width(), 180);
  chart->SetZoom(200);
  EXPECT_EQ(node->GetHandleRect(hfTopLeft).Width(), 45);
  chart->SetZoom(100);
  chart->Handles().SetStyle(hsEdges);
  // In the edge style the top handle fills the side between the two corner handles, from 45 to
  // 1440 - 45 = 1395.
  EXPECT_EQ(node->GetHandleRect(hfTop), (TRect{45, -45, 1395, 45}));
  EXPECT_EQ(node->GetHandleRect(hfCustom), TRect{});
}

TEST_F(FlowNodes, DraggingMovesAndResizes) {
  TFlowNode* node = Node(ntRectangle, {0, 0, 1440, 720});
  node->Track(hfTopLeft, {0, 0}, tmBegin, true);
  node->Track(hfTopLeft, {-300, -100}, tmMove, true);
  // The aspect 1440:720 is kept and the horizontal drag leads: 300 to the left asks for 300 * 720
  // / 1440 = 150 upwards, replacing the pointer's 100.
  EXPECT_EQ(node->GetBoundsRect(), (TRect{-300, -150, 1440, 720}));
  node->Track(hfTopLeft, {-300, -100}, tmEnd, true);
  EXPECT_TRUE(node->Modified);
  // The whole drag, from tmBegin to tmEnd, gives a single bounds report. The size it ends with
  // also becomes the default size: 1440 + 300 by 720 + 150.
  EXPECT_EQ(changes, (std::vector<int>{ctBounds}));
  EXPECT_EQ(node->GetDefaultSize(), (TPoint{1740, 870}));

  node->Modified = false;
  node->Track(hfMiddle, {0, 0}, tmBegin, false);
  node->Track(hfMiddle, {100, 50}, tmMove, false);
  node->Track(hfMiddle, {100, 50}, tmEnd, false);
  EXPECT_EQ(node->GetBoundsRect(), (TRect{-200, -100, 1540, 770}));
  EXPECT_FALSE(node->Modified);

  // A minimum size holds the dragged edge.
  node->SetMinWidth(500);
  node->Track(hfRight, {1540, 0}, tmBegin, false);
  node->Track(hfRight, {0, 0}, tmMove, false);
  // The left edge is at -200, so a right edge dragged to 0 would leave a width of 200; the minimum
  // holds it at 500.
  EXPECT_EQ(node->GetWidth(), 500);

  // A node of no extent has no aspect to keep: no division by zero.
  TFlowNode* flat = Node(ntRectangle, {0, 0, 0, 400});
  flat->Track(hfBottomRight, {0, 400}, tmBegin, true);
  flat->Track(hfBottomRight, {200, 500}, tmMove, true);
  // Keeping the aspect is asked for, but with a width of 0 there is no ratio, so both deltas, 200
  // and 100, apply as they come.
  EXPECT_EQ(flat->GetBoundsRect(), (TRect{0, 0, 200, 500}));
  int dy = 30, dx = 10;
  flat->SetWidth(0);
  // The deltas are passed by reference, vertical before horizontal, and must come back unchanged
  // when the width is 0.
  flat->AdjustDeltasProportionally(true, hfTopRight, dy, dx);
  EXPECT_EQ(dx, 10);
  EXPECT_EQ(dy, 30);
}

TEST_F(FlowNodes, WhichHandlesMayBeDragged) {
  TFlowNode* node = Node();
  // A side handle needs its own axis to be sizeable and a corner needs both. The middle handle
  // moves the node, so it is allowed even when neither axis is.
  const std::tuple<bool, bool, THandleFlag, bool> cases[] = {
      // clang-format off
      {false, true, hfTop, true},    {false, true, hfLeft, false},   {false, true, hfTopLeft, false},
      {true, false, hfLeft, true},   {true, false, hfBottom, false}, {false, false, hfMiddle, true},
      // clang-format on
      {false, false, hfRight, false},
      {true, true, hfBottomLeft, true},
  };
  for (const auto& [x, y, flag, allowed] : cases) {
    node->SizeableX = x;
    node->SizeableY = y;
    EXPECT_EQ(node->CanTrack(flag), allowed) << x << y << flag;
  }
}

TEST_F(FlowNodes, OffsetStopsAtThePageEdge) {
  TFlowNode* node = Node(ntRectangle, {100, 100, 200, 200});
  node->Offset(-500, 50, false);
  // Left would be 100 - 500 = -400 and stops at 0 with the width kept, while the vertical move of
  // 50 applies in full. Dragging has no such stop: the drag test above ends at negative
  // coordinates.
  EXPECT_EQ(node->GetBoundsRect(), (TRect{0, 150, 100, 250}));
  EXPECT_TRUE(changes.empty());
}

TEST_F(FlowNodes, TurnsAndMirrorsReSiteTheConnectors) {
  TFlowNode* node = Node(ntRectangle, {0, 0, 1440, 900});
  TFakeLink top(chart.get(), node, true);
  TFakeLink left(chart.get(), node, false);
  left.site = hfLeft;
  node->SetShapeAngle(90);
  // Angles run counter-clockwise, so at 90 degrees the top site becomes the left one and the left
  // site the bottom one. The connectors stay on the same part of the picture.
  EXPECT_EQ(top.site, hfLeft);
  EXPECT_EQ(left.site, hfBottom);
  EXPECT_EQ(changes, (std::vector<int>{ctContent}));
  node->RotateShape(true);
  // RotateShape(true) steps back by 90 degrees and wraps below zero: 90 to 0, then 0 to 270. With
  // false it steps forward, 270 to 0.
  EXPECT_EQ(node->ShapeAngle(), 0);
  EXPECT_EQ(top.site, hfTop);
  EXPECT_EQ(left.site, hfLeft);
  node->RotateShape(true);
  EXPECT_EQ(node->ShapeAngle(), 270);
  node->RotateShape(false);
  EXPECT_EQ(node->ShapeAngle(), 0);

  node->FlipShape(true);
  EXPECT_TRUE(node->ShapeFlipHorizontal());
  EXPECT_EQ(left.site, hfRight);
  changes.clear();
  node->SetShapeFlipHorizontal(true);  // already set: nothing changes
  // A repeated mirror must not swap the sites again, or the connector would jump back to the left
  // while the shape stays mirrored.
  EXPECT_EQ(left.site, hfRight);
  EXPECT_TRUE(changes.empty());
  node->FlipShape(false);
  EXPECT_EQ(top.site, hfBottom);
  // An angle that is no quarter turn leaves the site alone, and so does a half turn for a corner
  // handle.
  EXPECT_EQ(TFlowNode::_rotateHandle(45, hfTop), hfTop);
  EXPECT_EQ(TFlowNode::_rotateHandle(180, hfTopLeft), hfTopLeft);
}

TEST_F(FlowNodes, HitTestsTellBodyHandleAndMiss) {
  TFlowNode* node = Node(ntRectangle, {0, 0, 1440, 900});
  node->UpdatePolygon();
  EXPECT_EQ(node->HitTest({400, 300}), 1);
  // The point lies both on the outline and in the right handle, and the handle wins: 2 stands for
  // a handle, 1 for the body, 0 for a miss.
  EXPECT_EQ(node->HitTest({1440, 450}), 2);
  EXPECT_EQ(node->HitTest({3000, 3000}), 0);
  EXPECT_EQ(node->HandleTest({400, 300}), hfMiddle);
  EXPECT_EQ(node->HandleTest({0, 0}), hfTopLeft);
  node->GetBackground().SetTransparent(true);
  EXPECT_EQ(node->HitTest({400, 300}), 0);   // far from every edge of a hollow node
  // This point is 40 twips from the right edge and above the right handle, which starts at y =
  // 405, so it is the outline that is hit.
  EXPECT_EQ(node->HitTest({1400, 300}), 1);  // near its outline
  EXPECT_EQ(node->HandleTest({400, 300}), hfNone);
  chart->SetSelectionOptions(soIgnoreTransparent);
  EXPECT_EQ(node->HitTest({400, 300}), 1);
  node->GetBackground().SetTransparent(false);
  node->Moveable = false;
  // A body that may not be moved still reports a hit, but as hfHit instead of hfMiddle, so no move
  // starts from it.
  EXPECT_EQ(node->HandleTest({400, 300}), hfHit);
  // Without an image list there are no markers.
  node->SetMarkerIndex(0, 1);
  EXPECT_EQ(node->GetImageRect(0), TRect{});
  EXPECT_EQ(node->GetMarkerIndexAtPoint({0, -100}), -1);
  node->GetPen().SetWidth(30);
  node->GetShadow().SetOffset(100);
  // Half the pen, 30 / 2 = 15, is needed on every side. At the right and bottom the shadow's 100
  // is larger and replaces the 15 rather than adding to it.
  EXPECT_EQ(node->GetExtraSpace(), (TRect{15, 15, 100, 100}));
}

// ---------------------------------------------------------------------------------------
// The node element

TEST_F(FlowNodes, ANodeRoundTripsThroughItsElement) {
  TFlowNode* node = Node(ntVsmTruck, {-50, 70, 1390, 970});
  node->ID = u"n1";
  node->Tag = 5;
  node->SetLinkable(false);
  node->Collapse();
  node->GetPen().SetColor(vcl::clBlue);
  node->GetPen().SetWidth(30);
  node->GetBackground().SetColor(0x123456);
  node->GetShadow().SetOffset(60);
  node->SetText("{\\rtf1 caf\\'e9}");
  // The last character lies outside the 16-bit range and takes two UTF-16 units, so the pair has
  // to survive the way through the XML.
  node->SetPlainText(u"caf\u00e9 \U0001F600");
  node->SetTextAngle(ta270);
  node->SetTextPaddingX(10);
  node->SetEditable(false);
  node->SetAutoFitMaxWidth(3000);
  node->SetMarkerIndex(4, 11);
  vcl::TPicture picture;
  vcl::TJPEGImage jpeg;
  jpeg.LoadFromBytes(EncodedPicture(gfx::ImageFormat::Jpeg, 8, 6));
  picture.SetGraphic(&jpeg);
  node->SetPicture(picture);
  node->SetPictureMode(pmCustomTwip);
  node->SetPictureX(-4);
  auto link = std::make_unique<TFakeLink>(chart.get(), node, true);
  link->SetUniqueID(77);

  const std::string text = node->GetStateAsXml();
  TDiagramElement root;
  ASSERT_TRUE(ParseDiagramXml(text, root));
  EXPECT_EQ(root.Name, "Node");
  const TDiagramElement* data = root.Child("Background")->Child("Image")->Child("Data");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(*data->Attribute("Type"), "image/jpeg");
  // The picture bytes are written as hexadecimal with capital letters.
  EXPECT_EQ(data->Text.find_first_of("abcdef"), std::string::npos);
  EXPECT_EQ(root.Child("Links")->Child("Link")->GetInt("LinkID", 0), 77);
  EXPECT_EQ(root.Child("Links")->Child("Link")->GetInt("Type", 0), 1);

  TFlowNode copy(chart.get(), ntNone, {});
  ASSERT_TRUE(copy.SetStateAsXml(text));
  EXPECT_EQ(copy.Type(), ntVsmTruck);
  EXPECT_EQ(copy.GetBoundsRect(), (TRect{-50, 70, 1390, 970}));
  // The default size comes from the extent that was read: 1390 + 50 = 1440 and 970 - 70 = 900.
  EXPECT_EQ(copy.GetDefaultSize(), (TPoint{1440, 900}));
  EXPECT_FALSE(copy.CanLink());
  EXPECT_FALSE(copy.IsExpanded());
  EXPECT_EQ(copy.GetPen().Color(), vcl::clBlue);
  EXPECT_EQ(copy.GetPen().Width(), 30);
  EXPECT_EQ(copy.GetBackground().Color(), 0x123456);
  EXPECT_EQ(copy.GetShadow().Offset(), 60);
  EXPECT_EQ(copy.Text(), node->Text());
  EXPECT_EQ(copy.GetPlainText(), node->GetPlainText());
  EXPECT_EQ(copy.TextAngle(), ta270);
  EXPECT_EQ(copy.TextPaddingX(), 10);
  EXPECT_FALSE(copy.Editable());
  // A missing attribute reads as true here, as the next test shows, so a node with this switched
  // off has to write it out.
  EXPECT_FALSE(copy.AutoFitText());
  EXPECT_EQ(copy.AutoFitMaxWidth(), 3000);
  EXPECT_EQ(copy.GetMarkerIndex(4), 11);
  EXPECT_EQ(copy.GetMarkerIndex(0), -1);
  EXPECT_EQ(copy.PictureMode(), pmCustomTwip);
  EXPECT_EQ(copy.PictureX(), -4);
  ASSERT_NE(dynamic_cast<vcl::TJPEGImage*>(copy.Picture().Graphic()), nullptr);
  EXPECT_EQ(copy.Picture().Width(), 8);
  // The bytes read are the bytes written back, not a new encoding of the pixels.
  TDiagramElement again;
  ASSERT_TRUE(ParseDiagramXml(copy.GetStateAsXml(), again));
  EXPECT_EQ(again.Child("Background")->Child("Image")->Child("Data")->Text, data->Text);
  // Reading the element does not attach the connectors it lists, so the copy has none and writes
  // no "Links".
  EXPECT_EQ(again.Child("Links"), nullptr);
  link.reset();
}

TEST_F(FlowNodes, AnElementWithoutAttributesReadsTheDefaults) {
  TFlowNode node(chart.get(), ntRectangle, {0, 0, 10, 10});
  node.GetPen().SetWidth(7);
  // The element's name is not checked here, and an empty element is enough to succeed. Values
  // without an attribute are reset, such as the type from ntRectangle to ntNone, rather than kept.
  ASSERT_TRUE(node.SetStateAsXml("<Shape><Text/><Markers/></Shape>"));
  EXPECT_EQ(node.Type(), ntNone);
  EXPECT_TRUE(node.GetVisible());
  EXPECT_TRUE(node.Selectable && node.Moveable && node.SizeableX && node.SizeableY);
  EXPECT_EQ(node.Tag, -1);
  EXPECT_EQ(node.TextPaddingX(), 72);
  EXPECT_EQ(node.TextPaddingY(), 36);
  EXPECT_TRUE(node.AutoFitText());
  EXPECT_TRUE(node.AutoFitHeightOnly());
  EXPECT_TRUE(node.Editable());
  for (int slot = 0; slot < kNodeMarkerSlots; ++slot) EXPECT_EQ(node.GetMarkerIndex(slot), -1);
  EXPECT_EQ(node.GetPen().Width(), 7);  // no "Pen": the pen keeps what it had
  EXPECT_EQ(node.Picture().Graphic(), nullptr);
}

TEST_F(FlowNodes, OutOfRangeNumbersReadAsTheirDefaults) {
  TFlowNode node(chart.get(), ntNone, {});
  ASSERT_TRUE(node.SetStateAsXml(
      "<Node Type=\"39\" ShapeAngle=\"720\"><Background><Image Mode=\"9\"><Data Type=\"image/png\">00</Data>"
      "</Image></Background><Text TextAngle=\"-1\" VerticalAlign=\"x\"/></Node>"));
  // Each bad number falls back on its own and the read as a whole still succeeds; the one-byte
  // picture is dropped in the same way.
  EXPECT_EQ(node.Type(), ntNone);
  EXPECT_EQ(node.ShapeAngle(), 0);
  EXPECT_EQ(node.TextAngle(), taNone);
  EXPECT_EQ(node.VerticalAlign(), vaTop);
  EXPECT_EQ(node.PictureMode(), pmStretch);
  EXPECT_EQ(node.Picture().Graphic(), nullptr);
}

TEST_F(FlowNodes, PictureDataThatCannotBeReadLeavesNoPicture) {
  const std::string png = [] {
    const auto bytes = EncodedPicture(gfx::ImageFormat::Png, 4, 4);
    return BytesToHex(std::string(bytes.begin(), bytes.end()));
  }();
  const auto hex = [](gfx::ImageFormat format, int side) {
    const auto bytes = EncodedPicture(format, side, side);
    return BytesToHex(std::string(bytes.begin(), bytes.end()));
  };
  // A plain picture packs many pixels into few bytes: 2000 x 2000 is read, 3000 x 3000
  // from a few kilobytes is not.
  const std::string large = hex(gfx::ImageFormat::Png, 2000);
  const std::string bomb = hex(gfx::ImageFormat::Png, 3000);
  // Two hex digits stand for a byte, so this makes sure that the picture has less than one byte
  // for every 64 of its 9,000,000 pixels: under 281,250 digits.
  ASSERT_LT(bomb.size(), 2 * 9'000'000u / 64);
  // The type is compared without regard to case and has to match the data. Cutting the first digit
  // leaves an odd number of them, which is not readable as bytes.
  const std::pair<std::string, bool> cases[] = {
      {"<Data Type=\"image/png\">" + png + "</Data>", true},
      {"<Data Type=\"IMAGE/PNG\">" + png + "</Data>", true},
      {"<Data Type=\"image/gif\">" + png + "</Data>", false},
      {"<Data Type=\"\">" + png + "</Data>", false},
      {"<Data>" + png + "</Data>", false},
      {"<Data Type=\"image/png\">" + png.substr(1) + "</Data>", false},
      {"<Data Type=\"image/png\">" + large + "</Data>", true},
      {"<Data Type=\"image/png\">" + bomb + "</Data>", false},
      {"<Data Type=\"image/emf\">0102</Data>", false},
  };
  for (const auto& [data, readable] : cases) {
    TFlowNode node(chart.get(), ntNone, {});
    // Unreadable picture data does not fail the node: the call returns true and just the picture
    // is missing.
    ASSERT_TRUE(node.SetStateAsXml("<Node><Background><Image>" + data + "</Image></Background></Node>"));
    EXPECT_EQ(node.Picture().Graphic() != nullptr, readable) << data.substr(0, 40);
  }
}

TEST_F(FlowNodes, ADocumentOfNodesLoadsAndSavesTheSame) {
  const std::string text =
      "<?xml version=\"1.0\"?><Diagram NextID=\"9\">"
      "<Node PageID=\"4\" Type=\"2\" Left=\"10\" Width=\"500\" Height=\"300\">"
      "<Links><Link LinkID=\"8\" Type=\"1\"/><Link LinkID=\"8\" Type=\"1\"/></Links></Node>"
      "<node PageID=\"5\"/></Diagram>";
  // The text has a link named twice whose target is not in the document, and an element name in
  // lower case; none of this may stop the load.
  ASSERT_TRUE(chart->Items().LoadFromXml(text, false));
  ASSERT_EQ(chart->Items().GetCount(), 2);
  auto* first = dynamic_cast<TFlowNode*>(chart->Items().GetItem(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Type(), ntEllipse);
  // The missing "Top" reads as 0, and the width and height count from there: 10 + 500 = 510 and 0
  // + 300 = 300.
  EXPECT_EQ(first->GetBoundsRect(), (TRect{10, 0, 510, 300}));
  EXPECT_EQ(first->GetDefaultSize(), (TPoint{500, 300}));
  EXPECT_EQ(first->UniqueID(), 4);
  EXPECT_EQ(chart->Items().GetNode(1)->UniqueID(), 5);
  // Saved and read again, the document is the same.
  std::string saved;
  chart->Items().SaveToXml(saved, false);
  // This load has to replace the two items already there; if it added to them, the second save
  // would hold four nodes and differ from the first.
  ASSERT_TRUE(chart->Items().LoadFromXml(saved, false));
  std::string again;
  chart->Items().SaveToXml(again, false);
  // Only the counter moves on (each item read raises it).
  EXPECT_EQ(again.substr(again.find("<Node")), saved.substr(saved.find("<Node")));
}

TEST_F(FlowNodes, NodesFarOutStayWithinInt) {
  TFlowNode node(chart.get(), ntRectangle, {});
  node.SetTop(INT_MAX - 100);
  node.SetHeight(1000);
  // The top is INT_MAX - 100 and the height 1000, so the sum would overflow; the bottom edge stops
  // at INT_MAX instead.
  EXPECT_EQ(node.GetBoundsRect().Bottom, INT_MAX);
  node.Offset(0, 5000, true);
  EXPECT_EQ(node.GetTop(), INT_MAX);
  node.Offset(0, INT_MIN, true);
  // INT_MAX + INT_MIN is -1, which the stop at the page edge raises to 0.
  EXPECT_EQ(node.GetTop(), 0);
  // A file's bounds stay within the coordinate limit, so that no edge or span leaves int.
  ASSERT_TRUE(
      node.SetStateAsXml("<Node Left='-2147483648' Top='2147483000' Width='2147483647' Height='-2147483648'/>"));
  // All four numbers are first cut to the limit L. Left -L plus width L gives a right edge of 0;
  // top L plus height -L gives 0, and normalising swaps those two edges.
  EXPECT_EQ(node.GetBoundsRect(), (TRect{-kDiagramCoordinateLimit, 0, 0, kDiagramCoordinateLimit}));
}

}  // namespace flow_node_test
