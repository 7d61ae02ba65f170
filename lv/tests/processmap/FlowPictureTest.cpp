// Insert > Picture of the process map: the bounded picture reader, and the picture going
// into the selected node or a new picture shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "groundwork/FileUtil.h"
#include "lv/diagram/FlowShape.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "lv/viewbase/FlowPicture.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Graphics.h"
#include "testkit/TestFiles.h"

namespace {

using lvtest::FreshPath;
using lvtest::WriteAll;
using Bytes = std::vector<std::uint8_t>;

// A real PNG picture of the size.
Bytes PngOf(int width, int height) {
  vcl::TBitmap bitmap;
  bitmap.SetSize(width, height);
  vcl::TPNGObject png;
  png.Assign(bitmap);
  // The picture goes through a file because the bytes wanted are those the PNG writer itself
  // produces.
  const std::string path = FreshPath("pictures/made.png");
  png.SaveToFile(platform::FromUtf8(path));
  std::vector<char> bytes;
  groundwork::ReadBinaryFile(platform::FromUtf8(path).c_str(), bytes);
  return Bytes(bytes.begin(), bytes.end());
}

// A PNG signature and header claiming the extent, without any picture data.
Bytes PngHeader(std::uint32_t width, std::uint32_t height) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // Each side is appended as four bytes, the most significant first: 7000 becomes 0, 0, 27, 88,
  // since 27 * 256 + 88 = 7000.
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
  b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  return b;
}

// The headers made by PngHeader have no picture data behind them, so a reader that decoded first
// would call them all damaged. That the oversized ones come back as kTooLarge shows that the
// extent is judged first; the 10 by 10 header passes that check and fails only at the decoding.
TEST(FlowPictureReaderTest, PicturesAreSizedFromTheirHeaderBeforeTheyAreDecoded) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char16_t* extension;
    EPictureRead result;
  };
  const Case cases[] = {
      {"a small PNG", PngOf(4, 3), u".PNG", EPictureRead::kRead},
      {"a side past the bound", PngHeader(kMaxPictureSide + 1, 1), u".png", EPictureRead::kTooLarge},
      {"too many pixels", PngHeader(7000, 7000), u".png", EPictureRead::kTooLarge},
      {"no header", Bytes{1, 2, 3}, u".png", EPictureRead::kDamaged},
      {"a header without data", PngHeader(10, 10), u".png", EPictureRead::kDamaged},
      {"text", Bytes{'a'}, u".txt", EPictureRead::kUnknownKind},
  };
  for (const Case& c : cases) {
    vcl::TPicture picture;
    EXPECT_EQ(ReadPictureBytes(c.bytes, c.extension, picture), c.result) << c.what;
    // Any result but kRead must leave the picture without a graphic, so a caller never finds a
    // half-read one.
    EXPECT_EQ(picture.Graphic() != nullptr, c.result == EPictureRead::kRead) << c.what;
  }
  int width = 0, height = 0;
  ASSERT_TRUE(ReadPictureExtent(PngOf(4, 3), width, height));
  // Both sides are checked in one number: width 4 and height 3 give 4 * 10 + 3 = 43, and swapped
  // sides would give 34.
  EXPECT_EQ(width * 10 + height, 43);
  const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC2, 0, 17, 8, 0, 20, 0, 30};
  ASSERT_TRUE(ReadPictureExtent(jpeg, width, height)) << "a progressive frame after an application segment";
  // The frame holds the height before the width, 20 and then 30, so the right order gives 30 * 100
  // + 20 = 3020 and a swapped one 2030.
  EXPECT_EQ(width * 100 + height, 3020);
}

TEST(FlowPictureReaderTest, AFileOverTheBoundIsNotRead) {
  const std::string path = FreshPath("pictures/big.png");
  // The pointer and the length come from two separate calls, which works because both make the
  // same picture and both temporaries live until the string is built.
  std::string content(reinterpret_cast<const char*>(PngOf(2, 2).data()), PngOf(2, 2).size());
  // The file still begins as a real PNG and is one byte over the bound, so only its size can be
  // the reason for refusing it.
  content.resize(kMaxPictureFileBytes + 1, '\0');
  WriteAll(path, content);
  vcl::TPicture picture;
  EXPECT_EQ(ReadPictureFile(platform::FromUtf8(path), picture), EPictureRead::kTooLarge);
  // A file that cannot be opened is reported as damaged; there is no separate result for a missing
  // one.
  EXPECT_EQ(ReadPictureFile(u"/nowhere/none.png", picture), EPictureRead::kDamaged);
}

class FlowPictureTest : public FlowViewTest {
 protected:
  void SetUp() override {
    FlowViewTest::SetUp();
    view = Open();
    path = FreshPath("pictures/dot.png");
    const Bytes png = PngOf(6, 4);
    WriteAll(path, std::string(png.begin(), png.end()));
  }
  TFlowView* view = nullptr;
  std::string path;
};

TEST_F(FlowPictureTest, ThePictureGoesIntoTheSelectedNodeOrANewCentredPictureShape) {
  // The handler stands in for the user: it is set before the command that opens the dialog, fills
  // in the file name and returns true to accept. Returning false cancels, as the last test does.
  vcltest::ExpectDialog(u"TOpenDialog", [&](vcl::TComponent& c) {
    auto& dialog = static_cast<vcl::TOpenDialog&>(c);
    EXPECT_EQ(dialog.Title, u"Insert Picture");
    EXPECT_EQ(dialog.ButtonText(1), u"Insert");
    EXPECT_EQ(dialog.FilterPairs().size(), 5u);
    dialog.FileName = platform::FromUtf8(path);
    return true;
  });
  view->OnInsertPicture(nullptr);
  ASSERT_EQ(view->fcFlow->Nodes().GetCount(), 1);
  auto* shape = static_cast<TFlowShape*>(view->fcFlow->Nodes().GetItem(0));
  EXPECT_EQ(shape->Picture().Graphic()->Width(), 6);
  EXPECT_EQ(shape->PictureMode(), pmCustomPercent);
  // X and Y are both 50, packed as 50 * 100 + 50 = 5050; in the percent mode checked above that is
  // the middle of the shape.
  EXPECT_EQ(shape->PictureX() * 100 + shape->PictureY(), 5050);
  EXPECT_TRUE(view->UndoRedo().CanUndo());

  TFlowShape* target = AddShape(view, ntRectangle, "Cut", 5000);
  // The picture goes into the selected node, so the selection is emptied first to leave target as
  // the only candidate.
  view->fcFlow->Selection().Clear();
  target->SetSelected(true);
  ASSERT_EQ(view->fcFlow->GetSelectedNode(), target);
  EXPECT_TRUE(view->InsertPictureFile(platform::FromUtf8(path)));
  EXPECT_EQ(view->fcFlow->Nodes().GetCount(), 2) << "no shape is added";
  ASSERT_NE(target->Picture().Graphic(), nullptr);

  // A file that is no picture is refused with a message and adds nothing.
  const std::string bad = FreshPath("pictures/bad.png");
  WriteAll(bad, "not a picture");
  // With nothing selected, a file wrongly accepted would add a third node, which the count below
  // would show; with target still selected it would go unnoticed.
  view->fcFlow->Selection().Clear();
  std::u16string said;
  // The answer has to be in place before the insertion shows its message box; the box's text is
  // left in said.
  lvtest::AnswerMessageBox(vcl::mrOk, &said);
  EXPECT_FALSE(view->InsertPictureFile(platform::FromUtf8(bad)));
  EXPECT_EQ(view->fcFlow->Nodes().GetCount(), 2);
  EXPECT_NE(said.find(u"cannot be inserted"), std::u16string::npos);
}

TEST_F(FlowPictureTest, CancellingTheDialogRecordsNoStep) {
  vcltest::ExpectDialog(u"TOpenDialog", [](vcl::TComponent&) { return false; });
  view->OnInsertPicture(nullptr);
  EXPECT_FALSE(view->UndoRedo().CanUndo());
  EXPECT_EQ(view->fcFlow->Nodes().GetCount(), 0);
}

}  // namespace
