// The Insert Slide pane through its page in the headless browser, new slides from the page
// layouts (their content, titles and one undo step each), a layout that cannot be used, the
// new slide command, and the slide's title box: adding one, and its text as the title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/Style.h"
#include "groundwork/ResourceUtil.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/FlowShape.h"
#include "lv/slideview/PageLayoutTaskPane.h"
#include "lv/slideview/SlideTaskPane.h"
#include "lv/tests/services/ServiceTestSupport.h"
#include "lv/tests/slideview/SlidePaneFixture.h"
#include "lv/viewbase/CommandIds.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"
#include "testkit/TestFiles.h"

namespace {

// Runs the slide view together with its Insert Slide pane. A test adds its slides, if it needs
// some, and then calls Open. Layouts are inserted by clicking links on the pane's page or by
// calling the view directly. The results are read from the deck's titles, the items in the chart,
// the undo depth and the panes the host was asked to show. The title box is the chart item with
// Tag 1, and ending an edit in it is what passes its text on to the slide's title. Undo recording
// is suspended while a box is edited or a slide is loaded, so several tests check that it was
// resumed.
class PageLayoutPaneTest : public SlidePaneTest {
 protected:
  CPageLayoutTaskPane& Pane() { return *view->LayoutPane(); }
  TFlowItems& Items() { return view->fcFlow->Items(); }
  std::u16string ShownTitle() { return view->ActiveSlide() ? view->ActiveSlide()->GetTitle() : u"<none>"; }
  TFlowItem* TitleBox() { return Items().FindByTag(1); }
  // Edits the item in place to the text, as the user does.
  void Type(TFlowItem* item, const std::u16string& text) {
    // StartEdit takes no item and works on the selection, so the selection must hold this item
    // alone.
    view->fcFlow->Selection().Clear();
    view->fcFlow->Selection().Add(item);
    view->fcFlow->StartEdit();
    // A failed assertion leaves only this helper; the calling test carries on with its next line.
    ASSERT_TRUE(view->fcFlow->IsEditing());
    // Everything is selected so that the new text replaces the old. With an empty text this clears
    // the box.
    view->fcFlow->Editor().SelectAll();
    view->fcFlow->Editor().SetSelText(text);
    view->fcFlow->EndEdit();
  }
};

TEST_F(PageLayoutPaneTest, ThePaneIsInsertSlideOnItsPageBelowTheLocaleFolderAsItIsSpelt) {
  Open();
  TaskPaneInfo info{};
  Pane().GetInfo(&info);
  EXPECT_EQ(std::u16string(info.title), u"Insert Slide");
  EXPECT_EQ(info.kind, 2);
  EXPECT_EQ(info.flags, 4);
  EXPECT_EQ(info.paneId, kInsertSlidePaneId);
  const std::string folder = platform::ToUtf8(groundwork::GetLocaleResourcePath(true));
  EXPECT_EQ(panetest::PagePath(Pane()), folder + "panes/page_layout.htm");
  EXPECT_EQ(PageLayoutPath(5), folder + "Page Gallery/TitlePicture.xml");
  // kPageLayoutCount is one past the last layout number, so it is refused like -1 and 0. A refused
  // number gives an empty path.
  for (int outside : {-1, 0, kPageLayoutCount}) EXPECT_EQ(PageLayoutPath(outside), "") << outside;
  EXPECT_EQ(view->InsertLayoutSlide(kPageLayoutCount, true), nullptr);
  // The one slide is the Title slide that an empty presentation gets when it is opened.
  EXPECT_EQ(deck.GetSlides()->GetCount(), 1) << "no slide for a layout that does not exist";
}

// Every link of the page inserts its layout right after the shown slide, titled by the
// layout, with the layout's items, as one undo step.
TEST_F(PageLayoutPaneTest, EachLinkInsertsItsLayoutAfterTheShownSlide) {
  struct Case {
    const char16_t* link;
    const char16_t* title;
    int items;
    bool titleBox;
  } const cases[] = {
      {u"layout_blank", u"Blank Slide", 0, false},
      {u"layout_title", u"Title Slide", 2, true},
      {u"layout_title_only", u"Title Only Slide", 1, true},
      {u"layout_title_tool", u"Title and Tool Slide", 2, true},
      {u"layout_title_text", u"Title and Text Slide", 2, true},
      {u"layout_title_picture", u"Title and Picture Slide", 2, true},
      {u"layout_title_text_picture", u"Title, Text, and Picture Slide", 3, true},
      {u"layout_tool", u"Tool Slide", 1, false},
      {u"layout_picture", u"Picture Slide", 1, false},
  };
  // The second slide is there to tell inserting after the shown slide from appending at the end.
  AddSlide(u"Start");
  AddSlide(u"End");
  Open();
  ASSERT_FALSE(Show(Pane()).empty());
  int depth = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.link));
    // Each inserted slide becomes the shown one, so the position moves on by one per link.
    // Starting at 0 with "Start", nine links end at index 9, and "End" is pushed to index 10.
    const int before = view->IndexOfSlide(view->ActiveSlide());
    // Emptied in each round so that the last entry checked below belongs to this click.
    host->showing.clear();
    Click(c.link);
    EXPECT_EQ(view->IndexOfSlide(view->ActiveSlide()), before + 1);
    EXPECT_EQ(ShownTitle(), c.title);
    EXPECT_EQ(Items().GetCount(), c.items);
    EXPECT_EQ(view->HasTitleBox(), c.titleBox);
    EXPECT_EQ(view->fcFlow->GetZoom(), 100);
    EXPECT_EQ(view->SlideLoad(), ESlideLoad::kLoaded);
    // Inserting must leave undo recording switched on, or the next link would add no step and the
    // depth would fall behind.
    EXPECT_FALSE(view->UndoRedo().IsSuspended());
    EXPECT_EQ(UndoDepth(view), ++depth);
    ASSERT_FALSE(host->showing.empty());
    EXPECT_EQ(host->showing.back(), static_cast<ITaskPane*>(view->ListPane())) << "the list shows the new slide";
    EXPECT_EQ(host->shown.back(), spOpenDock);
  }
  EXPECT_EQ(deck.GetSlides()->GetAt(deck.GetSlides()->GetCount() - 1)->GetTitle(), std::u16string(u"End"));
  host->showing.clear();
  Click(u"page_list");
  EXPECT_EQ(host->showing, (std::vector<ITaskPane*>{view->ListPane()}));
}

TEST_F(PageLayoutPaneTest, ALayoutOnSlideTwoOfThreeBecomesSlideThreeAndOneUndoTakesItOut) {
  AddSlide(u"A");
  CSlide* b = AddSlide(u"B");
  AddSlide(u"C");
  Open();
  // Shows B, at index 1, so that the new slide is due at index 2, between B and C.
  view->LoadSlide(b, false);
  ASSERT_FALSE(Show(Pane()).empty());
  Click(u"layout_title_picture");
  EXPECT_EQ(Titles(), u"A;B;Title and Picture Slide;C;");
  EXPECT_EQ(view->IndexOfSlide(view->ActiveSlide()), 2);
  const char* stored = view->ActiveSlide()->GetXml()->GetUTF8();
  // GetUTF8 may return null, and building a std::string from a null pointer is undefined, hence
  // the fallback to an empty text.
  EXPECT_NE(std::string(stored ? stored : "").find("Double-click to add a picture"), std::string::npos)
      << "the layout's drawing is the slide's";
  view->OnEditUndoClick(nullptr);
  EXPECT_EQ(Titles(), u"A;B;C;");
  // Undo also goes back to the slide that was shown before the insertion.
  EXPECT_EQ(ShownTitle(), u"B");
  EXPECT_FALSE(view->UndoRedo().CanUndo()) << "one step";
  view->OnEditRedoClick(nullptr);
  EXPECT_EQ(Titles(), u"A;B;Title and Picture Slide;C;");
  EXPECT_EQ(Items().GetCount(), 2) << "the slide comes back with its content";
}

// Loading a slide's drawing is no change of the slide that was shown before it: that one
// used to receive the loaded drawing, as the chart announces the items it read.
TEST_F(PageLayoutPaneTest, MovingToASlideWithItemsLeavesTheSlideLeftAsItWas) {
  CSlide* intro = AddSlide(u"Intro");
  Open();
  view->InsertLayoutSlide(6, true);  // title, text and picture
  // Leaving the slide and returning makes the chart read the stored drawing again, so the three
  // items counted below come from the slide and not from the insertion.
  view->OnPrevPageClick(nullptr);
  view->OnNextPageClick(nullptr);
  EXPECT_EQ(Items().GetCount(), 3);
  const char* stored = intro->GetXml()->GetUTF8();
  EXPECT_EQ(std::string(stored ? stored : "").find("Double-click"), std::string::npos);
  view->OnPrevPageClick(nullptr);
  EXPECT_EQ(Items().GetCount(), 0);
  // The one step is the insertion; the moves back and forth add none.
  EXPECT_EQ(UndoDepth(view), 1) << "moving records nothing";
}

// The text being typed belongs to the slide left: editing ends before that slide is written.
TEST_F(PageLayoutPaneTest, ABlankSlideInsertedWhileTextIsTypedKeepsTheTextOnTheSlideLeft) {
  AddSlide(u"Intro");
  Open();
  view->InsertLayoutSlide(2, true);
  CSlide* titled = view->ActiveSlide();
  view->fcFlow->Selection().Clear();
  view->fcFlow->Selection().Add(TitleBox());
  // The edit is deliberately left open here, without EndEdit, so that the insertion itself has to
  // finish it.
  view->fcFlow->StartEdit();
  ASSERT_TRUE(view->fcFlow->IsEditing());
  view->fcFlow->Editor().SelectAll();
  view->fcFlow->Editor().SetSelText(u"Typed before the insertion");
  ASSERT_NE(view->InsertBlankSlide(), nullptr);
  // The typed text has also become the title of the slide left, so the edit was ended in the
  // normal way and not just dropped.
  EXPECT_EQ(Titles(), u"Intro;Typed before the insertion;Blank Slide;");
  const char* stored = titled->GetXml()->GetUTF8();
  EXPECT_NE(std::string(stored ? stored : "").find("Typed before the insertion"), std::string::npos);
  EXPECT_FALSE(view->UndoRedo().IsSuspended());
  EXPECT_EQ(Items().GetCount(), 0);
}

TEST_F(PageLayoutPaneTest, TheNewSlideCommandInsertsATitleOnlySlideAtZoom100) {
  Open();
  ASSERT_EQ(Titles(), u"Title Slide;") << "an empty presentation gets a Title slide";
  EXPECT_EQ(Items().GetCount(), 2);
  // The slide supplied for an empty presentation is no undo step; otherwise the user could undo
  // back to a deck without slides.
  EXPECT_FALSE(view->UndoRedo().CanUndo());
  // Set away from 100 so that the zoom checked below can only come from the command.
  view->SetZoom(50);
  CEventHandler::Instance().Execute(cmd::kSlideNew, main);
  EXPECT_EQ(Titles(), u"Title Slide;Title Only Slide;");
  EXPECT_EQ(view->fcFlow->GetZoom(), 100);
  EXPECT_EQ(view->ActiveSlide()->GetZoom(), 100);
  EXPECT_TRUE(view->HasTitleBox());
  EXPECT_EQ(UndoDepth(view), 1);
}

// A layout file that is missing or does not parse leaves the slide as it was and says so.
TEST_F(PageLayoutPaneTest, AnUnusableLayoutFileLeavesTheSlideAsItWasAndTellsTheUser) {
  Open();
  CSlide* slide = view->ActiveSlide();
  const std::string before = slide->GetXml()->GetUTF8();
  const std::string folder = lvtest::FreshFolder("slide_layouts");
  // The markup stops inside a tag, so it cannot be parsed. Missing.xml is never written, which
  // covers the other failure.
  lvtest::WriteAll(folder + "Broken.xml", "<Diagram Version=\"2\"><Shape");
  for (const std::string& path : {folder + "Broken.xml", folder + "Missing.xml"}) {
    SCOPED_TRACE(path);
    std::vector<std::u16string> shown;
    lvtest::AnswerMessageBox(vcl::mrOk, shown);
    EXPECT_FALSE(view->LoadLayoutFile(path, slide));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(platform::FromUtf8(path)), std::u16string::npos);
    EXPECT_EQ(slide->GetXml()->GetUTF8(), before);
    EXPECT_EQ(Items().GetCount(), 2);
  }
  // No queued answer is left over, so each of the two files raised its message box.
  EXPECT_EQ(vcltest::PendingScripts(), 0);
}

// A box of Tag 1 names the slide; its prompt and an empty text never do, nor another item.
TEST_F(PageLayoutPaneTest, TheTitleBoxsTextBecomesTheSlidesTitleExceptItsPromptOrNothing) {
  // The router's item of the slide choices, which the view fills.
  auto* actions = new vcl::TActionList(vcl::Application);
  auto* choices = new vcl::TAction(actions);
  choices->SetActionList(actions);
  CEventHandler::Instance().AddItem(cmd::kSelectSlide, choices, cmKeepExecute);
  AddSlide(u"Intro");
  Open();
  view->InsertLayoutSlide(4, true);  // title and text
  CSlide* slide = view->ActiveSlide();
  // A title that differs from the layout's prompt and from every typed text, so that a wrong
  // change would be seen.
  slide->SetTitle(u"Agenda");
  TFlowItem* text = nullptr;
  for (int i = 0; i < Items().GetCount(); ++i)
    if (Items().GetItem(i)->Tag != 1) text = Items().GetItem(i);
  ASSERT_NE(text, nullptr);
  // The cases run in this order on the same slide and build on each other. The first three must
  // leave "Agenda", the fourth sets "Results", and the fifth is trimmed of its outer spaces.
  struct Case {
    bool titleBox;
    const char16_t* typed;
    const char16_t* title;
  } const cases[] = {
      {true, u"Double-click to add title", u"Agenda"},
      {true, u"", u"Agenda"},
      {false, u"Results", u"Agenda"},
      {true, u"Results", u"Results"},
      {true, u"  Next steps  ", u"Next steps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.typed));
    // Looked up again in each round. The assertion after it also shows that emptying the box in
    // the second case did not remove it.
    TFlowItem* box = TitleBox();
    ASSERT_NE(box, nullptr);
    Type(c.titleBox ? box : text, c.typed);
    EXPECT_EQ(std::u16string(slide->GetTitle()), c.title);
    EXPECT_FALSE(view->UndoRedo().IsSuspended());
  }
  // The number in a choice is the slide's position counted from 1: "Intro" is 1 and this slide is
  // 2.
  EXPECT_NE(CEventHandler::Instance().GetItems(cmd::kSelectSlide).find(u"2: Next steps"), std::u16string::npos)
      << "the slide choices follow";
  view->OnEditUndoClick(nullptr);
  EXPECT_EQ(std::u16string(view->ActiveSlide()->GetTitle()), u"Results") << "the title goes back with its edit";
}

TEST_F(PageLayoutPaneTest, ANewTitleBoxIsSizedByTheTitleStyleAndItsMenuItemFollowsTheSlide) {
  AddSlide(u"Intro");
  Open();
  view->InsertLayoutSlide(2, true);  // title only
  view->OnUpdateCommands();
  ASSERT_NE(view->miInsertTitle, nullptr);
  EXPECT_FALSE(view->miInsertTitle->Enabled()) << "the layout brought a title box";
  EXPECT_FALSE(view->miSlideInsertTitle->Enabled());
  // Deleting the item also takes it out of the chart, so the view no longer finds a title box and
  // offers to insert one.
  delete TitleBox();
  view->OnUpdateCommands();
  EXPECT_TRUE(view->miInsertTitle->Enabled());
  // Taken after the deletion, so that the count at the end covers only the new box and its text.
  const int before = UndoDepth(view);
  view->DefaultStyle(1)->SetFontSize(24);
  view->OnInsertTitle(nullptr);
  TFlowItem* box = TitleBox();
  ASSERT_NE(box, nullptr);
  auto* node = dynamic_cast<TFlowText*>(box);
  ASSERT_NE(node, nullptr);
  const TRect bounds = node->GetBoundsRect();
  // The height follows the font size of the title style: 24 points are 480 twips, and the box is
  // 40 higher. The width does not depend on it: 540 + 7920 puts the right edge at 8460.
  EXPECT_EQ(bounds.Height(), 520);
  EXPECT_EQ(bounds.Left, 540);
  EXPECT_EQ(bounds.Width(), 7920);
  EXPECT_EQ(node->Style(), view->DefaultStyle(1)->GetName());
  EXPECT_TRUE(node->AutoDelete());
  ASSERT_TRUE(view->fcFlow->IsEditing()) << "the new box is being edited";
  EXPECT_TRUE(view->UndoRedo().IsSuspended()) << "until the edit ends";
  // Nothing is selected first, and the title still becomes exactly "Agenda", so the new box's
  // editor holds no text that would remain beside the typed one.
  view->fcFlow->Editor().SetSelText(u"Agenda");
  view->fcFlow->EndEdit();
  EXPECT_FALSE(view->UndoRedo().IsSuspended());
  EXPECT_EQ(std::u16string(view->ActiveSlide()->GetTitle()), u"Agenda");
  view->OnUpdateCommands();
  EXPECT_FALSE(view->miInsertTitle->Enabled());
  EXPECT_EQ(UndoDepth(view), before + 1) << "the box and its text are one step";
  view->OnEditUndoClick(nullptr);
  EXPECT_FALSE(view->HasTitleBox());
  // Undoing the one step also gives the slide its layout title back, not an empty one.
  EXPECT_EQ(std::u16string(view->ActiveSlide()->GetTitle()), u"Title Only Slide");
}

TEST_F(PageLayoutPaneTest, TheViewMenusInsertSlideTogglesWithTheTasksPane) {
  Open();
  ASSERT_NE(view->miViewPageLayout, nullptr);
  vcl::TMenuItem& menu = *view->tbiView->Items();
  // The item must stand directly after the Slide List item in the View menu.
  EXPECT_EQ(menu.IndexOf(view->miViewPageLayout), menu.IndexOf(menu.Find(u"miViewPresentationList")) + 1);
  host->showing.clear();
  host->shown.clear();
  view->OnViewPageLayoutClick(nullptr);
  // The test sets the active pane by hand, because the check marks follow what the host reports as
  // active and not which item was clicked.
  host->active = view->LayoutPane();
  view->OnUpdateCommands();
  auto* list = static_cast<vcl::TMenuItem*>(view->FindComponent(u"miViewPresentationList"));
  EXPECT_TRUE(view->miViewPageLayout->Checked());
  EXPECT_FALSE(list->Checked());
  host->active = view->ListPane();
  view->OnUpdateCommands();
  EXPECT_FALSE(view->miViewPageLayout->Checked());
  EXPECT_TRUE(list->Checked()) << "the Slide List item shows its pane is up";
  host->active = view->LayoutPane();
  // The layout pane is up now, so the same click shows the tasks pane instead. The two clicks
  // therefore leave the layout pane and then the tasks pane in the list.
  view->OnViewPageLayoutClick(nullptr);
  EXPECT_EQ(host->showing, (std::vector<ITaskPane*>{view->LayoutPane(), view->TasksPane()}));
  EXPECT_EQ(host->shown, (std::vector<int>{spOpenDock, spOpenDock}));
}

TEST_F(PageLayoutPaneTest, PicturesOfThePaneAndOfSlidesFromLayouts) {
  AddSlide(u"Intro");
  Open();
  EXPECT_FALSE(PaneScreenshot(Pane(), 620, "slide_insert_pane.png").empty());
  for (int layout : {1, 5, 6, 7}) {
    view->InsertLayoutSlide(layout, true);
    // Lets pending messages such as repaints run first, so that the picture shows the slide just
    // inserted.
    vcl::Application->ProcessMessages();
    EXPECT_FALSE(vcltest::SaveScreenshot(*view, "slide_layout_" + std::to_string(layout) + ".png").empty());
  }
}

}  // namespace
