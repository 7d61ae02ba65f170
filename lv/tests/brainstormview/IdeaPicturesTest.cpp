// Pictures in idea nodes: a picture from a file makes the node sizeable in height and
// exempt from the width rule; removing it gives the node its automatic size back.

#include <gtest/gtest.h>

#include <string>

#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "lv/viewbase/FileDialogs.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

// Puts pictures into idea nodes by path and through the file dialog, then checks the node's size
// rules, the undo state and the folder that is remembered. The bitmaps are written to a fresh
// folder first. InsertPictureFromFile is given no node and works on the view's selection.
TEST_F(BrainstormViewTest, APictureFromAFileAndItsRemoval) {
  const std::u16string path = platform::FromUtf8(lvtest::FreshFolder("brainstorm-picture") + "dot.bmp");
  TBitmap bitmap;
  bitmap.SetSize(40, 30);
  bitmap.SaveToFile(path);
  brainstorm.GetPropertyMap()->SetValue(u"\\Layout\\GrowMaxWidth", u"2000");
  TBrainstormView* view = MakeBrainstormView();
  CIdea* cq = Idea(u"Effect", nullptr, CIdea::itCentralQuestion);
  TFlowShape* node = view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
  ASSERT_TRUE(view->InsertPictureFromFile(path));
  EXPECT_TRUE(TBrainstormView::HasPicture(*node));
  EXPECT_TRUE(node->SizeableY);
  EXPECT_EQ(node->PictureMode(), pmCustomTwip);
  // 5000 is well over the grow width of 2000, so the width rule would show at once if it still
  // applied to this node.
  node->SetWidth(5000);
  view->ApplyIdeaWidth(node, ESubIdeas::kRemove);
  EXPECT_EQ(node->GetWidth(), 5000) << "a node with a picture keeps its size";
  auto* remove = New<TMenuItem>(main);
  // The handler learns from the sender's tag what to do; 4 takes the picture away, as the checks
  // below show. The item belongs to main and is not freed here.
  remove->SetTag(4);
  view->OnFormatPictureLayoutClick(remove);
  EXPECT_FALSE(TBrainstormView::HasPicture(*node));
  EXPECT_FALSE(node->SizeableY);
  EXPECT_TRUE(node->AutoFitText());
  EXPECT_EQ(node->AutoFitMaxWidth(), 2000);
  EXPECT_LE(node->GetWidth(), 2000) << "the text fits within the grow width again";
  EXPECT_TRUE(view->UndoManager().CanUndo());
}

TEST_F(BrainstormViewTest, InsertingAPictureNeedsASelectedNode) {
  TBrainstormView* view = MakeBrainstormView();
  EXPECT_FALSE(view->InsertPictureFromFile(u"/nonexistent.png"));
  EXPECT_FALSE(view->UndoManager().CanUndo());
}

TEST_F(BrainstormViewTest, InsertPictureAsksForTheFileAndRefusesOneThatIsNoPicture) {
  const std::string folder = lvtest::FreshFolder("brainstorm-picture-dialog");
  TBitmap bitmap;
  bitmap.SetSize(40, 30);
  bitmap.SaveToFile(platform::FromUtf8(folder + "dot.bmp"));
  lvtest::WriteAll(folder + "bad.png", "not a picture");
  TBrainstormView* view = MakeBrainstormView();
  CIdea* cq = Idea(u"Effect", nullptr, CIdea::itCentralQuestion);
  TFlowShape* node = view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
  view->Flow()->SetSelected(node);
  // Runs the menu command once with a scripted file dialog. A null file cancels it; otherwise the
  // name is joined to the test's folder and accepted.
  auto pick = [&](const char* file) {
    ExpectDialog(u"TOpenDialog", [&folder, file](TComponent& c) {
      auto& dialog = static_cast<TOpenDialog&>(c);
      EXPECT_EQ(dialog.Title, u"Insert Picture");
      EXPECT_EQ(dialog.ButtonText(GetFileDialogButtonId(fdbOk)), u"Insert");
      EXPECT_EQ(dialog.FilterPairs().size(), 5u);
      if (!file) return false;
      dialog.FileName = platform::FromUtf8(folder + file);
      return true;
    });
    view->OnInsertPictureClick();
  };
  pick(nullptr);
  EXPECT_FALSE(view->UndoManager().CanUndo()) << "cancelled: no step";
  std::u16string said;
  // Queued before the pick, because the refusal appears while the command is still running; its
  // text ends up in said.
  lvtest::AnswerMessageBox(mrOk, &said);
  pick("bad.png");
  EXPECT_NE(said.find(u"cannot be inserted"), std::u16string::npos);
  EXPECT_FALSE(TBrainstormView::HasPicture(*node));
  // Follows the refused file on the same node, so a failed attempt must not stand in the way of a
  // good one.
  pick("dot.bmp");
  ASSERT_TRUE(TBrainstormView::HasPicture(*node));
  // Checks both offsets in one comparison: 60 for each gives 60 * 100 + 60 = 6060.
  EXPECT_EQ(node->PictureX() * 100 + node->PictureY(), 6060);
  EXPECT_EQ(GetLastFileFolder(), platform::FromUtf8(folder));
}
