// The page layouts of the locale resources: each loads into a diagram and carries the
// title box and the placeholders its name promises.

#include <gtest/gtest.h>

#include <string>

#include "groundwork/ResourceUtil.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcltest;

namespace {

// Loads each page layout of the locale's gallery into a diagram of its own and compares the kinds
// of items found with a table of expected counts. ItemsOf sorts the items by their class, Tag and
// Preview flag. The four counts stand in the same order in the table rows and in TLayoutItems, and
// the rows are filled by position, so a new kind must be added at the same place in both.
struct TLayoutCase {
  const char* file;
  int titleBoxes, textPlaceholders, picturePlaceholders, toolPlaceholders;
};

struct TLayoutItems {
  int titleBoxes = 0, textPlaceholders = 0, picturePlaceholders = 0, toolPlaceholders = 0;
};

TLayoutItems ItemsOf(TFlowChart& chart) {
  TLayoutItems found;
  for (int i = 0; i < chart.Items().GetCount(); ++i) {
    TFlowItem* item = chart.Items().GetItem(i);
    const bool text = dynamic_cast<TFlowText*>(item) != nullptr;
    const bool shape = dynamic_cast<TFlowShape*>(item) != nullptr;
    // Tested before the placeholders, so a text with Tag 1 counts as a title box whatever its
    // Preview flag says.
    if (item->Tag == 1 && text) {
      ++found.titleBoxes;
      EXPECT_EQ(static_cast<TFlowNode*>(item)->GetPlainText(), u"Double-click to add title");
    } else if (item->Preview && text) {
      ++found.textPlaceholders;
    } else if (item->Preview && shape && item->Tag == 5) {
      ++found.picturePlaceholders;
    } else if (item->Preview && shape && item->Tag == 4) {
      ++found.toolPlaceholders;
    } else {
      // An item of no known kind fails the test but does not stop the count. ASSERT macros cannot
      // be used here, as the function returns a value.
      ADD_FAILURE() << "an item that is neither title box nor placeholder";
    }
  }
  return found;
}

class PageLayouts : public VclTest {};

TEST_F(PageLayouts, EachLayoutCarriesItsTitleBoxAndPlaceholders) {
  const TLayoutCase cases[] = {
      {"Title.xml", 1, 1, 0, 0},     {"TitleOnly.xml", 1, 0, 0, 0},    {"TitleTool.xml", 1, 0, 0, 1},
      {"TitleText.xml", 1, 1, 0, 0}, {"TitlePicture.xml", 1, 0, 1, 0}, {"TitleTextPicture.xml", 1, 1, 1, 0},
      {"Tool.xml", 0, 0, 0, 1},      {"Picture.xml", 0, 0, 1, 0},
  };
  const std::string folder = platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "Page Gallery/";
  for (const TLayoutCase& c : cases) {
    SCOPED_TRACE(c.file);
    std::string text;
    // Stops the whole test, not just this case: nothing after it makes sense without the text.
    ASSERT_EQ(platform::ReadFileCapped(folder + c.file, 1 << 20, text), platform::FileRead::kRead);
    TFlowChart chart(nullptr);
    ASSERT_TRUE(chart.Items().LoadFromXml(text, /*paste=*/false));
    const TLayoutItems found = ItemsOf(chart);
    EXPECT_EQ(found.titleBoxes, c.titleBoxes);
    EXPECT_EQ(found.textPlaceholders, c.textPlaceholders);
    EXPECT_EQ(found.picturePlaceholders, c.picturePlaceholders);
    EXPECT_EQ(found.toolPlaceholders, c.toolPlaceholders);
    // Every item lies on the slide's page, right of and below its origin.
    const TRect bounds = chart.WorkspaceRect(0);
    EXPECT_GE(bounds.Left, 0);
    EXPECT_GE(bounds.Top, 0);
    // Only the width has an upper limit; the bottom edge is not checked.
    EXPECT_LE(bounds.Right, 9000);
  }
}

}  // namespace
