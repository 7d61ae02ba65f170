// The shared user-interface module: its components by name, the colour set and the busy
// cursor.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "lv/viewbase/UIModule.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Checks the one TUIModule that SetUp makes before each test with Application as its owner. Name
// and Color put the same question to the colour set's GetColorInfo, and each hands back one of its
// two answers. The picture tests read the image lists pixel by pixel and take a nonzero alpha as
// painted. The cursor test works on Screen and on scoped TAutoCursor objects instead of the
// module's members.
class UIModuleTest : public VclTest {
 protected:
  void SetUp() override { module = New<TUIModule>(Application); }
  // Takes the row first, while GetColorInfo wants the column first, so Name(5, 7) asks for column
  // 7 of row 5.
  std::u16string Name(int row, int col) {
    std::u16string name;
    TColor color = clRed;
    module->tbxColorSet->GetColorInfo(col, row, name, color);
    return name;
  }
  TColor Color(int row, int col) {
    std::u16string name;
    // Starts from a real colour, so an expected clNone can only come from the call writing it.
    TColor color = clRed;
    module->tbxColorSet->GetColorInfo(col, row, name, color);
    return color;
  }
  TUIModule* module = nullptr;
};

}  // namespace

TEST_F(UIModuleTest, HoldsEveryImageListAndTheColourSetByName) {
  EXPECT_EQ(UIModule, module);
  EXPECT_EQ(module->ComponentCount(), 36);
  EXPECT_EQ(module->Components(0), module->imlFlowShapes);
  // Positions count from 0, so index 35 is the last of the 36; a component added or moved ahead of
  // these shifts them.
  EXPECT_EQ(module->Components(27), module->tbxColorSet);
  EXPECT_EQ(module->Components(35), module->imlTessarin);
  for (const char16_t* name : {u"imlInsert", u"imlStandard", u"imlFormatting", u"imlVsmConnectors"})
    EXPECT_EQ(module->ImageList(name), &Find<TImageList>(*module, name)) << platform::ToUtf8(name);
  // The name does exist, as component 27, but it is no image list, so the lookup gives null.
  EXPECT_EQ(module->ImageList(u"tbxColorSet"), nullptr);
  EXPECT_EQ(module->tbxColorSet->ColCount(), 8);
  EXPECT_EQ(module->tbxColorSet->RowCount(), 6);
  // Must stay last: the fixture's pointer still holds the old address after this and may not be
  // followed.
  delete module;
  EXPECT_EQ(UIModule, nullptr);
}

// The coach window's Save, Print and Copy and the tree's coach mark have pictures wherever
// the program runs; an index without a picture of its own is clear.
TEST_F(UIModuleTest, TheStandardImagesArePaintedAndTheOthersClear) {
  ASSERT_EQ(module->imlStandard->Count(), 17);
  auto painted = [this](int index) {
    const gfx::Bitmap image = module->imlStandard->Image(index);
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x)
        if (image.GetPixel(x, y).GetA() != 0) return true;
    return false;
  };
  for (int index : {2, 3, 6, 16}) EXPECT_TRUE(painted(index)) << index;
  EXPECT_FALSE(painted(0));
}

// The diagram control's marks: 0 the comment, 1 the hyperlink, 4 to 8 the priorities 1 to 5,
// each painted and each priority in a colour of its own; 2 and 3 stay empty.
TEST_F(UIModuleTest, TheDiagramMarksArePainted) {
  ASSERT_EQ(module->imlInsert->Count(), 9);
  auto opaque = [&](int index) {
    const gfx::Bitmap image = module->imlInsert->Image(index);
    int count = 0;
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) count += image.GetPixel(x, y).GetA() != 0;
    return count;
  };
  for (int index : {0, 1, 4, 5, 6, 7, 8}) EXPECT_GT(opaque(index), 20) << index;
  for (int index : {2, 3}) EXPECT_EQ(opaque(index), 0) << index;
  std::set<COLORREF> centres;
  for (int index = 4; index <= 8; ++index) {
    // One sample point serves all five priorities, so (3, 8) has to lie on the coloured part of
    // each mark.
    const auto centre = module->imlInsert->Image(index).GetPixel(3, 8);
    centres.insert(centre.ToCOLORREF());
  }
  EXPECT_EQ(centres.size(), 5u);
}

TEST_F(UIModuleTest, TheColourSetNamesItsCellsAndAnswersNoneOutside) {
  EXPECT_EQ(Name(0, 0), u"Black");
  EXPECT_EQ(Color(0, 0), clBlack);
  EXPECT_EQ(Name(5, 7), u"White");
  EXPECT_EQ(Color(5, 7), clWhite);
  EXPECT_EQ(Name(0, 1), u"Brown");
  // Red is the low byte of a TColor: 0x003399 is red 0x99, green 0x33 and blue 0x00.
  EXPECT_EQ(Color(0, 1), 0x003399) << "0x993300 with red in the low byte";
  EXPECT_EQ(Name(1, 5), u"Blue");
  EXPECT_EQ(Color(1, 5), clBlue);
  EXPECT_EQ(Name(3, 7), u"Gray-25%");
  EXPECT_EQ(Color(3, 7), clSilver);
  // With 6 rows and 8 columns, row 6 and column 8 are the first ones past the end.
  for (auto [row, col] : {std::pair{6, 0}, {0, 8}, {-1, 0}}) {
    EXPECT_EQ(Name(row, col), u"");
    EXPECT_EQ(Color(row, col), clNone);
  }
  std::u16string name = u"stale";
  TColor color = clRed;
  // Calls the handler directly with both outputs already filled, so it must overwrite them for a
  // cell outside and not just return.
  module->OnGetColorInfo(nullptr, 9, name, color, 9);
  EXPECT_EQ(name, u"");
  EXPECT_EQ(color, clNone);
}

TEST_F(UIModuleTest, NestedBusyCursorsComeBackInReverseOrder) {
  Screen->SetCursor(crArrow);
  {
    Corvanta::TAutoCursor busy;
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    {
      Corvanta::TAutoCursor drag(crDrag);
      EXPECT_EQ(Screen->Cursor(), crDrag);
    }
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
  }
  EXPECT_EQ(Screen->Cursor(), crArrow);
  try {
    Corvanta::TAutoCursor busy;
    // Unwinding destroys the busy cursor before the handler is entered, which puts the arrow back.
    throw std::runtime_error("the long operation failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Screen->Cursor(), crArrow);
}
