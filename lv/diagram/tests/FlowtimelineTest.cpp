// The value stream timeline and data box: slots from process and inventory shapes, what
// the data source sees and fills, the base line, the totals box and the data box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "lv/diagram/FlowShape.h"
#include "lv/diagram/Flowtimeline.h"
#include "lv/diagram/tests/ChartTest.h"
#include "platform/gfx/QtSurface.h"
#include "platform/gfx/RecordingSurface.h"

namespace {

using lvdiagram_test::ChartTest;

// Sees what the timeline passes and writes texts of its own.
class TFakeUpdater : public IFlowVsmDataUpdater {
 public:
  void UpdateTimeline(std::vector<TProcessSlot>& processes, std::vector<TInventorySlot>& inventories,
                      TSummaryBox& totals) override {
    ++timelineCalls;
    for (TProcessSlot& slot : processes) {
      slot.upperText = u"C/T " + std::u16string(1, static_cast<char16_t>(u'0' + slot.shapes.size()));
      slot.lowerText = u"VA";
    }
    for (TInventorySlot& slot : inventories) slot.text = u"WIP";
    totals.leadTime = u"12 days";
    seenProcesses = processes;
    seenInventories = inventories;
  }
  void UpdateDataBox(TVsmDataBox& box) override {
    ++boxCalls;
    box.demand = u"Demand 400/day";
    box.taktTime = u"Takt 60 s";
  }
  int timelineCalls = 0;
  int boxCalls = 0;
  std::vector<TProcessSlot> seenProcesses;
  std::vector<TInventorySlot> seenInventories;
};

class Timeline : public ChartTest {
 protected:
  TFlowShape* Shape(TNodeType type, int left, int width, int top = 1440, int height = 1440) {
    auto* shape = new TFlowShape(chart.get(), type, {left, top, left + width, top + height});
    shape->UpdatePolygon();
    shape->GetShadow().SetVisible(false);
    chart->Items().Add(shape);
    return shape;
  }
  void Draw(TTimelineShow show = TTimelineShow::kShown) {
    surface.Clear();
    chart->Timeline().Draw(chart.get(), &updater, &canvas, show);
  }
  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> texts;
    for (const gfx::RecordedCommand& c : surface.Commands())
      if (c.kind == gfx::CommandKind::Text) texts.push_back(c.Text().run.text);
    return texts;
  }
  void SetUp() override {
    ChartTest::SetUp();
    canvas.Attach(surface, 1440);
  }
  TFakeUpdater updater;
  gfx::RecordingSurface surface{gfx::DeviceInfo::Plain(2000, 1000)};
  vcl::TCanvas canvas;
};

TEST_F(Timeline, WithoutProcessesNothingIsDrawnButTheSourceIsAsked) {
  Shape(ntVsmInventory, 1440, 648, 0, 648);  // high on the page
  Draw();
  EXPECT_EQ(updater.timelineCalls, 1);
  EXPECT_TRUE(surface.Commands().empty());
  EXPECT_EQ(chart->Timeline().RightExtent(), 0);
  EXPECT_EQ(chart->Timeline().BaseLine(), 2880);
  ASSERT_EQ(updater.seenInventories.size(), 1u);
  EXPECT_EQ(updater.seenInventories[0].processIndex, -1);
}

TEST_F(Timeline, OverlappingProcessesShareASlotAndInventoriesFallBetween) {
  TFlowShape* a = Shape(ntVsmProcess, 2000, 1000);
  TFlowShape* b = Shape(ntVsmProcess, 3000, 1000);  // touches a
  TFlowShape* c = Shape(ntVsmProcess, 8000, 1000);
  Shape(ntVsmInventory, 500, 600);  // before the first process
  Shape(ntVsmSupermarket, 5000, 600);
  Shape(ntVsmBufferStock, 6000, 600);  // with the one before: between the same processes
  Shape(ntVsmInventory, 10000, 600);
  Shape(ntVsmFifoSequenceFlow, 12000, 600);  // after the last process: one slot
  Draw();
  ASSERT_EQ(updater.seenProcesses.size(), 2u);
  EXPECT_EQ(updater.seenProcesses[0].left, 2000);
  EXPECT_EQ(updater.seenProcesses[0].right, 4000);
  EXPECT_EQ(updater.seenProcesses[0].shapes, (std::vector<TFlowShape*>{a, b}));
  EXPECT_EQ(updater.seenProcesses[1].shapes, (std::vector<TFlowShape*>{c}));
  ASSERT_EQ(updater.seenInventories.size(), 3u);
  EXPECT_EQ(updater.seenInventories[0].processIndex, 0);
  EXPECT_EQ(updater.seenInventories[1].processIndex, 1);
  EXPECT_EQ(updater.seenInventories[1].shapes.size(), 2u);
  EXPECT_EQ(updater.seenInventories[2].processIndex, -1);
  EXPECT_EQ(updater.seenInventories[2].limit, INT_MAX);
  EXPECT_EQ(updater.seenInventories[2].right, 12600);
  // Base line 1080 below the lowest bottom; the totals box after the last inventory.
  EXPECT_EQ(chart->Timeline().BaseLine(), 2880 + 1080);
  EXPECT_GT(chart->Timeline().RightExtent(), 12600 + 720);
  const std::vector<std::u16string> texts = Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), u"WIP"), 3);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), u"C/T 2"), 1);
  EXPECT_NE(std::find(texts.begin(), texts.end(), u"Lead Time = 12 days"), texts.end());
  // The workspace takes the timeline in while it is shown.
  chart->ShowTimeline = true;
  EXPECT_EQ(chart->WorkspaceRect(0).Right, chart->Timeline().RightExtent());
  // The chart paints it with the diagram.
  chart->SetVsmDataUpdater(&updater);
  chart->ShowVsmDataBox = true;
  chart->SetBounds(0, 0, 1200, 420);
  chart->SetZoom(70);
  gfx::ImageSurface picture(1200, 420);
  chart->RenderView(picture);
  EXPECT_EQ(updater.boxCalls, 1);
  if (const char* folder = std::getenv("LV_PICTURES_DIR"))
    picture.Save(std::string(folder) + "/timeline.png", gfx::ImageFormat::Png);
}

// The shapes are taken from the left: a box bridging two others widens the first slot,
// which then takes the second box too.
TEST_F(Timeline, ABoxBridgingTwoOthersMakesOneSlot) {
  TFlowShape* a = Shape(ntVsmProcess, 1000, 1000);
  TFlowShape* b = Shape(ntVsmProcess, 3000, 1000);
  TFlowShape* wide = Shape(ntVsmProcess, 1500, 2000);
  Draw(TTimelineShow::kHidden);
  ASSERT_EQ(updater.seenProcesses.size(), 1u);
  EXPECT_EQ(updater.seenProcesses[0].shapes, (std::vector<TFlowShape*>{a, wide, b}));
  EXPECT_EQ(updater.seenProcesses[0].right, 4000);
  EXPECT_TRUE(surface.Commands().empty());  // hidden: asked, not drawn
}

TEST_F(Timeline, TheDataBoxStandsRightOfTheShapesAndNeverLeftOfFourInches) {
  chart->DataBox().Draw(chart.get(), &updater, &canvas);
  EXPECT_EQ(updater.boxCalls, 1);
  EXPECT_GE(chart->DataBox().RightExtent(), 5760);
  Shape(ntRectangle, 9000, 1440);
  chart->DataBox().Draw(chart.get(), &updater, &canvas);
  const std::vector<std::u16string> texts = Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), u"Customer Demand"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), u"Takt 60 s"), texts.end());
  EXPECT_GT(chart->DataBox().RightExtent(), 9000 + 1440 + 720);
  chart->DataBox().Draw(chart.get(), nullptr, &canvas);  // no source: nothing
  EXPECT_EQ(chart->DataBox().RightExtent(), 0);
}

// A copy made before the chart was ever painted still frames the timeline and the data
// box: their extents are known before the metafile's rectangle is taken.
TEST_F(Timeline, TheMetafileOfAnUnpaintedChartFramesTheTimelineAndTheDataBox) {
  Shape(ntVsmProcess, 2000, 1000);
  Shape(ntVsmInventory, 5000, 600);
  Shape(ntVsmProcess, 8000, 1000);
  chart->SetVsmDataUpdater(&updater);
  chart->ShowTimeline = true;
  chart->ShowVsmDataBox = true;
  vcl::TMetafile metafile;
  chart->CopyToMetafile(&metafile, TFlowChart::TCopyScope::kWholeDiagram);
  const TFlowTimeline& timeline = chart->Timeline();
  const TFlowVsmDataBox& box = chart->DataBox();
  ASSERT_GT(timeline.BottomExtent(), 2880);
  ASSERT_GT(box.RightExtent(), 0);
  for (const int right : {timeline.RightExtent(), box.RightExtent()}) EXPECT_GE(metafile.Width() * 15, right);
  for (const int bottom : {timeline.BottomExtent(), box.BottomExtent()}) EXPECT_GE(metafile.Height() * 15, bottom);
}

}  // namespace
