// The sample a user opens first looks as a process map should: each step's text centred
// inside its shape, the steps joined by connectors that end in arrow heads on the shapes'
// outlines, and the slide boxes tall enough for their wrapped text.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "groundwork/ResourceUtil.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "lv/diagram/Flowhelpers.h"
#include "platform/base/Utf.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

namespace {

// The diagrams stored in the sample's project document, in document order.
std::vector<std::string> SampleDiagrams() {
  const std::string sample = platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "samples/Demo.lvp";
  const std::string contents = lvtest::RunTool("unzip -p '" + sample + "' Contents.xml");
  std::vector<std::string> diagrams;
  const std::string open = "<![CDATA[", close = "]]>";
  for (size_t at = contents.find(open); at != std::string::npos; at = contents.find(open, at + 1)) {
    const size_t end = contents.find(close, at);
    if (end == std::string::npos) break;
    std::string data = contents.substr(at + open.size(), end - at - open.size());
    if (data.find("<Diagram") != std::string::npos) diagrams.push_back(std::move(data));
  }
  return diagrams;
}

class SampleLook : public vcltest::VclTest {
 protected:
  // The first stored diagram holding the text, loaded into the chart.
  void Load(const std::string& text) {
    for (const std::string& diagram : SampleDiagrams())
      if (diagram.find(text) != std::string::npos) {
        ASSERT_TRUE(chart->Items().LoadFromXml(diagram, /*paste=*/false));
        return;
      }
    FAIL() << "no diagram with " << text;
  }
  template <class T>
  std::vector<T*> All() {
    std::vector<T*> found;
    for (int i = 0; i < chart->Items().GetCount(); ++i)
      if (auto* item = dynamic_cast<T*>(chart->Items().GetItem(i))) found.push_back(item);
    return found;
  }
  std::unique_ptr<TFlowChart> chart = std::make_unique<TFlowChart>(nullptr);
};

TEST_F(SampleLook, TheProcessMapsStepsAreCentredInsideTheirShapesAndJoinedByArrows) {
  Load("Order received");
  const std::vector<TFlowShape*> steps = All<TFlowShape>();
  ASSERT_EQ(steps.size(), 5u);
  for (TFlowShape* step : steps) {
    const std::string name = platform::ToUtf8(step->GetPlainText());
    EXPECT_EQ(step->GetAttributes().GetHorizontalAlign(), haCenter) << name;
    EXPECT_EQ(step->GetAttributes().GetVerticalAlign(), vaMiddle) << name;
    gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(2000, 400), gfx::TextMetricsKind::Font);
    gfx::Graphics graphics(surface);
    step->DrawText(graphics);
    // The placed text picture, unclipped, inside the text area and inside the outline.
    const TRect c = step->GetClientRect(), image = step->TextImageRect();
    const TRect drawn{c.Left + (c.Width() - image.Width()) / 2, c.Top + (c.Height() - image.Height()) / 2,
                      c.Left + (c.Width() + image.Width()) / 2, c.Top + (c.Height() + image.Height()) / 2};
    EXPECT_LE(image.Width(), c.Width()) << name;
    EXPECT_LE(image.Height(), c.Height()) << name;
    EXPECT_EQ(step->TextDrawRect(), drawn) << name;
    for (TPoint corner : {TPoint{drawn.Left, drawn.Top}, TPoint{drawn.Right, drawn.Bottom}})
      EXPECT_TRUE(IsPointInPolygon(step->Polygon(), corner)) << name;
  }
  const std::vector<TFlowLink*> links = All<TFlowLink>();
  ASSERT_EQ(links.size(), 4u);
  for (TFlowLink* link : links) {
    EXPECT_EQ(link->EndArrow().Type(), atFilledArrow);
    // Each ends where it meets the next step's outline, on its left side, not at its middle.
    const TFlowNode* next = link->GetEndNode();
    ASSERT_NE(next, nullptr);
    const TPoint end = link->EffectiveEnd();
    EXPECT_NEAR(end.X, next->GetLeft(), 1) << platform::ToUtf8(next->GetPlainText());
    EXPECT_EQ(end.Y, next->GetTop() + next->GetHeight() / 2) << platform::ToUtf8(next->GetPlainText());
  }
}

TEST_F(SampleLook, TheSlidesBoxesHoldTheirWrappedText) {
  Load("Where the time goes");
  const std::vector<TFlowShape*> boxes = All<TFlowShape>();
  ASSERT_EQ(boxes.size(), 3u);
  for (TFlowShape* box : boxes)
    EXPECT_LE(box->TextImageRect().Height(), box->GetClientRect().Height()) << platform::ToUtf8(box->GetPlainText());
}

}  // namespace
