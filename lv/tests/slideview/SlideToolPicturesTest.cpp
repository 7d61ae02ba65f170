// Pictures on slides: a node fitted to its picture, Insert > Picture into a new item and
// into the selected node, a cancelled or unreadable file, the picture and text
// placeholders of the page layouts as the user opens them, and a tool placeholder filled
// through the tool dialog, keeping or taking the slide's title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/tests/slideview/SlideToolsFixture.h"
#include "lv/viewbase/CommandIds.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

namespace {

using namespace slidetools_test;

// Fills slides with pictures the way a user does, through the menu command, the file dialog, the
// tool dialog or a double-click on a placeholder, and then checks the node, the slide and the undo
// steps. The dialogs are modal, so each test first queues the answer and then starts the action
// that uses it up. Nodes are looked up by tag or by index in the chart. Expected sizes are in
// twips and come from the picture's pixels and the screen's resolution.
class SlideToolPicturesTest : public SlideToolsTest {
 protected:
  // The open dialog's next showing chooses the file.
  static void ChoosePictureFile(const std::string& path) {
    // The path is captured by value because the script runs after this function has returned.
    // Returning true accepts the dialog, while false cancels it.
    ExpectDialog(u"TOpenDialog", [path](TComponent& dialog) {
      static_cast<TOpenDialog&>(dialog).FileName = platform::FromUtf8(path);
      return true;
    });
  }
  // The user opens the item as for editing its text (a double-click).
  static void OpenItem(TSlideView* view, TFlowNode* node) {
    // StartEdit is given no node, so the selection must hold just this one.
    view->fcFlow->Selection().Clear();
    node->SetSelected(true);
    view->fcFlow->StartEdit();
  }
  // Gives null both for an unknown tag and for an item that is not a node, so callers check the
  // result before using it.
  static TFlowNode* NodeWithTag(TSlideView* view, int tag) {
    return dynamic_cast<TFlowNode*>(view->fcFlow->Items().FindByTag(tag));
  }
  // The tool dialog's next showing chooses the node of the caption below the group, as a
  // user does: the node clicked, then OK.
  static void ChooseInToolDialog(const std::u16string& group, const std::u16string& caption) {
    // The strings are copied into the script, which runs later. Its ASSERTs leave only the script,
    // not the test that queued it.
    ExpectModal(u"TToolHyperlinkDialog", [group, caption](TCustomForm& form) {
      TTreeView* tree = nullptr;
      TButton* ok = nullptr;
      // The form's components are searched by type and caption, so the script depends on no
      // component names. The loop does not stop at a match: the last tree and the last OK button
      // win.
      for (int i = 0; i < form.ComponentCount(); ++i) {
        if (auto* found = dynamic_cast<TTreeView*>(form.Components(i))) tree = found;
        if (auto* button = dynamic_cast<TButton*>(form.Components(i)); button && button->Caption() == u"OK")
          ok = button;
      }
      ASSERT_TRUE(tree && ok);
      // The group is sought among the top-level nodes only, and the caption only among that
      // group's direct children. Either search ends in null when nothing matches.
      TTreeNode* node = tree->Items().GetFirstNode();
      while (node && node->Text() != group) node = node->GetNextSibling();
      ASSERT_NE(node, nullptr);
      node = node->GetFirstChild();
      while (node && node->Text() != caption) node = node->GetNextSibling();
      ASSERT_NE(node, nullptr);
      tree->Select(node);
      Click(*ok);
    });
  }
};

// ---- Pictures ------------------------------------------------------------------------------

TEST_F(SlideToolPicturesTest, FitNodeToPictureSizesTheNodeToThePicturePlusItsMargin) {
  TSlideView* view = Open();
  struct Case {
    int width, height;
  } cases[] = {{6, 4}, {640, 480}, {1, 1}, {1000, 20}};
  for (const Case& c : cases) {
    auto* node = new TFlowShape(view->fcFlow, ntRectangle, TRect(0, 0, 1440, 1440));
    view->fcFlow->Items().Add(node);
    TBitmap bitmap;
    bitmap.SetSize(c.width, c.height);
    TPicture picture;
    picture.SetGraphic(&bitmap);
    view->FitNodeToPicture(node, &picture);
    // The margin of 10 is in pixels and is added before the conversion to twips. At 96 dpi a
    // picture 6 pixels wide gives (6 + 10) * 1440 / 96 = 240 twips, and one of 640 gives 9750. The
    // division drops any fraction, and each direction uses its own resolution.
    const int dpi = platform::ScreenDpiX();
    EXPECT_EQ(node->GetWidth(), (c.width + 10) * 1440 / dpi) << c.width;
    EXPECT_EQ(node->GetHeight(), (c.height + 10) * 1440 / platform::ScreenDpiY()) << c.height;
  }
  // Passes if the call simply returns; there is no result to compare.
  view->FitNodeToPicture(nullptr, nullptr);  // nothing to size
}

TEST_F(SlideToolPicturesTest, APictureFileBecomesACentredPictureItemOrFillsTheSelectedNode) {
  TSlideView* view = Open();
  const std::string file = PngFile("badge.png", 60, 40);
  // Starts as false, so the check after the command also fails if the dialog never opens.
  bool checkedWhileAsked = false;
  ExpectDialog(u"TOpenDialog", [&](TComponent& c) {
    auto& dialog = static_cast<TOpenDialog&>(c);
    EXPECT_EQ(dialog.ButtonText(1), u"Insert");
    EXPECT_EQ(dialog.FilterPairs().size(), 5u);
    // Read inside the dialog's script, the only moment at which the command is still running.
    checkedWhileAsked = view->PictureInsertRunning() && view->miSlideInsertPicture->Checked();
    dialog.FileName = platform::FromUtf8(file);
    return true;
  });
  CEventHandler::Instance().Execute(cmd::kSlideInsertPicture, main);
  EXPECT_TRUE(checkedWhileAsked) << "the command shows its check mark while it runs";
  EXPECT_FALSE(view->PictureInsertRunning());
  EXPECT_FALSE(view->miSlideInsertPicture->Checked());
  ASSERT_EQ(view->fcFlow->Nodes().GetCount(), 1);
  auto* node = static_cast<TFlowNode*>(view->fcFlow->Nodes().GetItem(0));
  EXPECT_EQ(node->Picture().Width(), 60);
  EXPECT_EQ(TPoint(node->GetWidth(), node->GetHeight()), Fitted(60, 40));
  EXPECT_EQ(node->PictureMode(), pmCustomPercent);
  // Folds both positions into one number: 50 percent across and 50 down give 50 * 100 + 50 = 5050.
  EXPECT_EQ(node->PictureX() * 100 + node->PictureY(), 5050);
  EXPECT_FALSE(node->CanLink());
  EXPECT_TRUE(node->AutoDelete());
  EXPECT_NE(lvtest::Utf8(platform::FromUtf8(view->ActiveSlide()->GetXml()->GetUTF8())).find("<Shape"),
            std::string::npos)
      << "the slide is stored with its picture";
  EXPECT_EQ(UndoDepth(view), 1);

  // With a node selected, the node takes the picture and the picture's size.
  auto* target = new TFlowShape(view->fcFlow, ntRectangle, TRect(4000, 1440, 6880, 4320));
  // Added straight to the chart, not by a command, so it records no undo step. The depth therefore
  // goes from 1 to 2 through the second picture alone.
  view->fcFlow->Items().Add(target);
  view->fcFlow->Selection().Clear();
  target->SetSelected(true);
  const std::string wide = PngFile("wide.png", 200, 30);
  ChoosePictureFile(wide);
  view->OnInsertPicture(nullptr);
  EXPECT_EQ(view->fcFlow->Nodes().GetCount(), 2);
  EXPECT_EQ(target->Picture().Width(), 200);
  EXPECT_EQ(TPoint(target->GetWidth(), target->GetHeight()), Fitted(200, 30));
  EXPECT_EQ(UndoDepth(view), 2);
  view->OnEditUndoClick(nullptr);
  ASSERT_EQ(view->fcFlow->Nodes().GetCount(), 2);
  // The node is fetched again by its index, since undo may have put another object in the place of
  // `target`.
  EXPECT_EQ(static_cast<TFlowNode*>(view->fcFlow->Nodes().GetItem(1))->Picture().Graphic(), nullptr)
      << "undo gives back the node without the picture";
}

TEST_F(SlideToolPicturesTest, ACancelledOrUnreadablePictureAddsNothing) {
  TSlideView* view = Open();
  // Returning false is the user's Cancel.
  ExpectDialog(u"TOpenDialog", [](TComponent&) { return false; });
  view->OnInsertPicture(nullptr);
  EXPECT_EQ(view->fcFlow->Nodes().GetCount(), 0);
  EXPECT_EQ(UndoDepth(view), 0);

  const std::string bad = lvtest::FreshPath("slidetools/notes.png");
  // The name ends in .png but the content is plain text, so the failure comes from reading the
  // file, not from choosing it.
  lvtest::WriteAll(bad, "not a picture");
  ChoosePictureFile(bad);
  std::u16string said;
  // Queued before the command runs, because the message box would otherwise wait for an answer.
  // Its text lands in `said`.
  lvtest::AnswerMessageBox(mrOk, &said);
  view->OnInsertPicture(nullptr);
  EXPECT_NE(said.find(u"cannot be inserted"), std::u16string::npos);
  EXPECT_EQ(view->fcFlow->Nodes().GetCount(), 0);
  // Nothing left over means that the file dialogs and the message box did appear.
  EXPECT_EQ(PendingScripts(), 0);
}

TEST_F(SlideToolPicturesTest, EditingAPicturePlaceholderFillsItAndATextPlaceholderBecomesText) {
  TSlideView* view = Open(Layout("TitleTextPicture.xml").c_str());
  TFlowNode* placeholder = NodeWithTag(view, 5);
  ASSERT_NE(placeholder, nullptr);
  // Preview marks a placeholder that is still unfilled, and it must be set here for the later
  // check to mean anything.
  ASSERT_TRUE(placeholder->Preview);
  const std::string file = PngFile("chart.png", 120, 90);
  ChoosePictureFile(file);
  OpenItem(view, placeholder);
  EXPECT_FALSE(view->fcFlow->IsEditing()) << "a picture placeholder is filled, not edited";
  // The same pointer is read after the filling, so the node itself changes and is not replaced by
  // a new one.
  EXPECT_FALSE(placeholder->Preview);
  EXPECT_EQ(placeholder->Picture().Width(), 120);
  EXPECT_EQ(placeholder->GetPlainText(), u"") << "the prompt goes";
  EXPECT_EQ(placeholder->GetPen().Style(), psClear) << "and the border";
  EXPECT_EQ(placeholder->TextPaddingX() + placeholder->TextPaddingY(), 0);
  EXPECT_EQ(TPoint(placeholder->GetWidth(), placeholder->GetHeight()), Fitted(120, 90));
  EXPECT_EQ(UndoDepth(view), 1);

  // The text placeholder is edited in place as plain text from then on.
  TFlowNode* text = nullptr;
  // The picture placeholder has lost its Preview flag by now, so only a text node still waiting
  // for its content can match.
  for (int i = 0; i < view->fcFlow->Nodes().GetCount(); ++i) {
    auto* node = static_cast<TFlowNode*>(view->fcFlow->Nodes().GetItem(i));
    if (node->Preview && dynamic_cast<TFlowText*>(node)) text = node;
  }
  ASSERT_NE(text, nullptr);
  OpenItem(view, text);
  EXPECT_TRUE(view->fcFlow->IsEditing());
  EXPECT_FALSE(text->Preview);
  EXPECT_EQ(text->GetPen().Style(), psClear);
  // Closes the in-place editor, so that the test does not end in the middle of an edit.
  view->fcFlow->EndEdit();
}

TEST_F(SlideToolPicturesTest, AToolPlaceholderKeepsATitledSlidesTitleAndNamesAnUntitledOne) {
  struct Case {
    const char* layout;
    const char16_t* title;
  } cases[] = {{"TitleTool.xml", u"Agenda"}, {"Tool.xml", u"Team Members"}};
  // The first layout has a title, which must stay "Agenda" although the chosen tool has another
  // name. The second has none, so its slide takes the tool's caption, "Team Members".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    // Leaves the new slide as the only one in the deck, as Titles is compared with a list of
    // exactly one entry.
    deck->GetSlides()->RemoveAll();
    TSlideView* view = Open(Layout(c.layout).c_str());
    TFlowNode* placeholder = NodeWithTag(view, 4);
    ASSERT_NE(placeholder, nullptr);
    ChooseInToolDialog(u"Management", u"Team Members");
    OpenItem(view, placeholder);
    EXPECT_FALSE(view->fcFlow->IsEditing());
    EXPECT_EQ(Titles(), std::vector<std::u16string>{c.title});
    EXPECT_FALSE(placeholder->Preview);
    EXPECT_NE(placeholder->Picture().Graphic(), nullptr);
    EXPECT_EQ(placeholder->GetPlainText(), u"");
    EXPECT_EQ(TPoint(placeholder->GetWidth(), placeholder->GetHeight()), Fitted(320, 220));
    EXPECT_EQ(UndoDepth(view), 1) << "one changed-slide step";
    view->OnEditUndoClick(nullptr);
    // Looked up by tag again, because the pointer from before the undo may no longer be the node
    // on the chart.
    ASSERT_NE(NodeWithTag(view, 4), nullptr);
    EXPECT_TRUE(NodeWithTag(view, 4)->Preview) << "undo gives the placeholder back";
    view->Close();
  }
}

// A picture for a person to look at: a Title and Tool slide whose placeholder took the
// team list, with a small picture file beside it, fitted to its pixels.
TEST_F(SlideToolPicturesTest, Picture) {
  TSlideView* view = Open(Layout("TitleTool.xml").c_str(), u"Team");
  teamView->caption = u"Team Members";
  teamView->width = 360;
  teamView->height = 200;
  TFlowNode* placeholder = NodeWithTag(view, 4);
  ASSERT_NE(placeholder, nullptr);
  ChooseInToolDialog(u"Management", u"Team Members");
  OpenItem(view, placeholder);
  const std::string file = PngFile("logo.png", 64, 48);
  ChoosePictureFile(file);
  // With the placeholder still selected, the logo would replace the picture it has just taken. An
  // empty selection makes it a new item, which brings the layout's two nodes to three.
  view->fcFlow->Selection().Clear();
  view->OnInsertPicture(nullptr);
  ASSERT_EQ(view->fcFlow->Nodes().GetCount(), 3);
  // Takes the selection off the new picture and lets waiting messages run before the screenshot is
  // saved.
  view->fcFlow->Selection().Clear();
  Application->ProcessMessages();
  EXPECT_FALSE(SaveScreenshot(*view, "slide_tool_pictures.png").empty());
}

}  // namespace
