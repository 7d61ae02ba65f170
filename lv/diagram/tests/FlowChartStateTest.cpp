// The chart's links to other components: an image list or a layout that goes away leaves
// the chart without it, and the hint is the control's own Unicode text.
#include <gtest/gtest.h>

#include <memory>

#include "lv/diagram/FlowLayout.h"
#include "lv/diagram/tests/ChartTest.h"
#include "platform/vcl/ImgList.h"

namespace {

using lvdiagram_test::ChartTest;

class ChartState : public ChartTest {};

// A layout that arranges nothing.
class TIdleLayout : public TFlowLayout {
 public:
  using TFlowLayout::TFlowLayout;

 protected:
  void LayoutImp(TFlowChart*) override {}
};

TEST_F(ChartState, FreedImagesAndLayoutsAreDropped) {
  auto images = std::make_unique<vcl::TCustomImageList>(nullptr);
  chart->SetImages(images.get());
  images.reset();
  EXPECT_EQ(chart->Images(), nullptr);

  // A replaced image list no longer reaches the chart when it goes.
  auto first = std::make_unique<vcl::TCustomImageList>(nullptr);
  auto second = std::make_unique<vcl::TCustomImageList>(nullptr);
  chart->SetImages(first.get());
  chart->SetImages(second.get());
  first.reset();
  EXPECT_EQ(chart->Images(), second.get());

  auto layout = std::make_unique<TIdleLayout>(nullptr);
  chart->SetFlowLayout(layout.get());
  layout.reset();
  EXPECT_EQ(chart->Layout(), nullptr);
}

TEST_F(ChartState, TheHintKeepsUnicodeText) {
  chart->SetHint(u"Gr\u00f6\u00dfe \u2713 \U0001F4C8");
  EXPECT_EQ(chart->Hint(), u"Gr\u00f6\u00dfe \u2713 \U0001F4C8");
}

}  // namespace
