// The presentation view's clipboard and slide operations: whole slides copied between
// presentations, the titles of pasted slides, pictures and text pasted into a slide and
// from the Slide List, paste special, delete and cut, each change one undo step and undo
// recording left as it was found.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <string>
#include <vector>

#include "core/document/DataStorage.h"
#include "core/project/ProjectDocument.h"
#include "core/slides/SlideDocument.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/FlowSettings.h"
#include "lv/diagram/FlowShape.h"
#include "lv/dialogs/PasteSpecialDialog.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/slideview/SlideClipboard.h"
#include "lv/slideview/SlideListTaskPane.h"
#include "lv/slideview/SlideView.h"
#include "lv/tests/slideview/SlideViewFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

using namespace slideview;

namespace {

// A slide's drawing of one title box.
std::string Drawing(const std::string& text) {
  // The title goes in twice, as RTF and as plain text, so a test can find it through the stored
  // XML or through the node the chart reads from it. It is inserted without escaping: pass plain
  // words, with no markup characters, backslashes or braces.
  return "<Diagram Version=\"2\" NextID=\"2\"><TextArea ID=\"\" PageID=\"1\" Tag=\"1\" Type=\"1\" Left=\"540\" "
         "Top=\"720\" Width=\"7920\" Height=\"1080\"><Text><RichText>{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil "
         "Tahoma;}}\\f0\\fs48 " +
         text + "\\par}</RichText><PlainText>" + text + "</PlainText></Text></TextArea></Diagram>";
}

class SlideClipboardTest : public slidetest::SlideViewFixture {
 protected:
  // The base fixture comes first. The fake task panes are registered as a service before a test
  // opens its first view, and the router items added here are what tests look up in actions, as
  // with cmd::kPasteSpecial.
  void SetUp() override {
    SlideViewFixture::SetUp();
    panes = new CServiceObject<panetest::FakeTaskPanes>();
    GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, panes);
    for (int id : {cmd::kCopy, cmd::kCut, cmd::kDelete, cmd::kPaste, cmd::kPasteSpecial, cmd::kSelectAll, cmd::kZoom,
                   cmd::kZoomPercent, cmd::kSelectSlide})
      AddRouterItem(id);
  }
  // The order matters: the browser drops its external object and closes before the base fixture is
  // torn down, because the pane it may be showing was taken from a view. The task pane service
  // goes last, so it can still be found while the base fixture cleans up.
  void TearDown() override {
    browser.SetExternal(nullptr);
    browser.Close();
    SlideViewFixture::TearDown();
    GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
  }
  CSlideDocument& NewDeck(std::initializer_list<const char16_t*> titles) {
    // A std::list never moves its elements, so the reference returned here stays valid when a test
    // makes a second or third deck.
    CSlideDocument& made = decks.emplace_back();
    made.SetParent(&project);
    for (const char16_t* title : titles) {
      auto* slide = new CSlide();
      slide->SetTitle(title);
      // The title is drawn on the slide as well. After a paste the two can be told apart: a slide
      // titled "Copy of A" still has the text "A" in its drawing.
      slide->GetXml()->SetUTF8(Drawing(platform::ToUtf8(title)).c_str());
      made.GetSlides()->Add(slide);
    }
    return made;
  }
  // Opening a view also gives it the commands, so after a second Open the first view gets none
  // until Focus names it again.
  TSlideView* Open(CSlideDocument& shown) {
    auto* view = static_cast<TSlideView*>(CreateSlideView(main, nullptr, &shown));
    view->SetBounds(0, 0, 960, 680);
    view->Show();
    view->Activate();
    Focus(view);
    return view;
  }
  // Commands go to the view in front.
  void Focus(TSlideView* view) { CEventHandler::Instance().SetActiveView(view); }
  // A semicolon follows each title, the last one too: slides A and B give "A;B;", an untitled
  // slide gives a bare ";" and an empty presentation gives an empty string.
  static std::u16string Titles(CSlideDocument& presentation) {
    std::u16string titles;
    for (int i = 0; i < presentation.GetSlides()->GetCount(); ++i)
      titles += std::u16string(presentation.GetSlides()->GetAt(i)->GetTitle()) + u";";
    return titles;
  }
  static std::u16string Shown(TSlideView* view) {
    CSlide* slide = view->ActiveSlide();
    return slide ? slide->GetTitle() : u"<none>";
  }
  // Whether the context menu's entry of that id is enabled.
  static bool MenuEnabled(const std::u16string& xml, int id) {
    // The closing quote is part of the search, so id 1 does not match id 10. The enabled attribute
    // is looked for between the id and the end of that element, so it has to follow the id. An id
    // that is not in the menu gives false too; position is tested before substr, which would throw
    // for npos.
    const size_t at = xml.find(u"id=\"" + platform::FromUtf8(std::to_string(id)) + u"\"");
    const size_t end = xml.find(u"/>", at);
    return at != std::u16string::npos && xml.substr(at, end - at).find(u"enabled=\"true\"") != std::u16string::npos;
  }
  static std::string Stored(CSlide* slide) {
    // A slide may have no XML text at all; the null pointer becomes an empty string, so callers
    // can search the result directly.
    const char* text = slide->GetXml()->GetUTF8();
    return text ? text : "";
  }
  // The plain texts of the shown slide's items, in order.
  static std::vector<std::u16string> Texts(TSlideView* view) {
    // Items that are not nodes are passed over, so the result can be shorter than the item count.
    // A node without text still adds an empty string.
    std::vector<std::u16string> texts;
    for (int i = 0; i < view->fcFlow->Items().GetCount(); ++i)
      if (auto* node = dynamic_cast<TFlowNode*>(view->fcFlow->Items().GetItem(i)))
        texts.push_back(node->GetPlainText());
    return texts;
  }
  // The records on the undo stack; both stacks are left as they were.
  static int UndoSteps(TSlideView* view) {
    // The count is found by really undoing until Undo returns false, then redoing the same number
    // of times. Redo is not run until it fails, since records that were already undone before the
    // call have to stay on the redo stack.
    int steps = 0;
    while (view->UndoRedo().Undo()) ++steps;
    for (int i = 0; i < steps; ++i) view->UndoRedo().Redo();
    return steps;
  }
  // The shape goes straight into the chart's items and not through a command. It adds no undo
  // record, which is why tests can count steps after calling this.
  static TFlowShape* AddShape(TSlideView* view, const std::string& text) {
    auto* shape = new TFlowShape(view->fcFlow, ntRectangle, vcl::TRect(1440, 1440, 4320, 2160));
    shape->UpdatePolygon();
    view->fcFlow->Items().Add(shape);
    shape->SetText(text);
    return shape;
  }
  // A null item just clears the selection. Tests use that to make Delete or Paste act on the slide
  // instead of on an item.
  static void Select(TSlideView* view, TFlowItem* item) {
    view->fcFlow->Selection().Clear();
    if (item) view->fcFlow->Selection().Add(item);
  }
  void PutBitmap() { vcl::Clipboard().SetBitmap(gfx::Bitmap(40, 30, gfx::Color(0xFF2060C0))); }
  // Paste special: records the entries and the preselected code, then picks `choice` (-1
  // keeps the preselection) and closes with the result.
  void PasteSpecial(TSlideView* view, int choice, vcl::TModalResult result = vcl::mrOk) {
    // The script is queued before the command runs, because the dialog is modal and the call below
    // returns only once it has closed. The check for pending scripts at the end proves that the
    // dialog did appear.
    vcltest::ExpectModal(u"PasteSpecialDialog", [this, choice, result](vcl::TCustomForm& form) {
      auto& dialog = static_cast<TPasteSpecialDialog&>(form);
      offered.clear();
      for (int i = 0; i < dialog.lbFormats->Items().Count(); ++i)
        offered.push_back(dialog.lbFormats->Items().Strings(i));
      preselected = dialog.GetSelectedFormat();
      // List rows have no fixed index, since the entries depend on the clipboard, so rows are
      // selected in turn until the dialog reports the wanted code. With a choice of -1 the loop
      // ends at once and the preselected row stays.
      for (int i = 0; choice >= 0 && i < dialog.lbFormats->Items().Count(); ++i) {
        dialog.lbFormats->SetItemIndex(i);
        if (dialog.GetSelectedFormat() == choice) break;
      }
      dialog.SetModalResult(result);
    });
    view->OnEditPasteSpecial(nullptr);
    EXPECT_EQ(vcltest::PendingScripts(), 0);
  }

  panetest::FakeTaskPanes* panes = nullptr;
  std::list<CSlideDocument> decks;  // outlive the views opened on them
  std::vector<std::u16string> offered;
  // Stays at -2 until a Paste Special dialog has been scripted and shown.
  int preselected = -2;
  html::browser::HtmlBrowser browser;
};

TEST(SlideClipboardRules, ThePayloadEndsAtItsFirstZeroByteAndTitlesFollowTheCopiedOne) {
  // The payload is the XML's bytes with a single 0 added at the end. Reading goes up to the first
  // 0, or to the end of the block when there is none, so an unterminated or empty block is
  // accepted as well.
  EXPECT_EQ(SlidePayload("<Diagram/>"),
            (std::vector<std::uint8_t>{'<', 'D', 'i', 'a', 'g', 'r', 'a', 'm', '/', '>', 0}));
  EXPECT_EQ(SlidePayloadText({'a', 'b', 0, 'c', 0}), "ab") << "a longer block is cut at its first 0";
  EXPECT_EQ(SlidePayloadText({'a', 'b'}), "ab");
  EXPECT_EQ(SlidePayloadText({}), "");
  // The prefix is added only when the copied title is already among the titles. The comparison is
  // case-sensitive, so "goals" does not clash with "Goals". An empty title stays empty, and a
  // clash of "Copy of Goals" is prefixed once more rather than numbered.
  struct Case {
    const char16_t* copied;
    std::vector<std::u16string> titles;
    const char16_t* pasted;
  } const cases[] = {
      {u"Goals", {u"Intro", u"Goals"}, u"Copy of Goals"},
      {u"Goals", {u"Intro"}, u"Goals"},
      {u"Goals", {u"goals"}, u"Goals"},
      {u"", {u"", u"Intro"}, u""},
      {u"Copy of Goals", {u"Copy of Goals"}, u"Copy of Copy of Goals"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PastedSlideTitle(c.copied, c.titles, u"Copy of %s"), c.pasted) << platform::ToUtf8(c.copied);
}

TEST(SlideClipboardRules, TextCellsCascadeOneGridStepEachAndAHugeTableIsOneBox) {
  const std::vector<std::vector<std::u16string>> two = {{u"a", u"b"}, {u"c", u"d"}};
  const std::vector<TPastedTextBox> boxes = PastedTextBoxes(two, 180, 120, u"whole");
  ASSERT_EQ(boxes.size(), 4u);
  // The offset grows with the running cell number, not with row and column: "c", the first cell of
  // the second row, is number 2 and sits at 360, 240; "d" sits at 540, 360.
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i].text, std::u16string(1, u"abcd"[i]));
    EXPECT_EQ(boxes[i].dx, static_cast<int>(180 * i)) << "the steps run on across the rows";
    EXPECT_EQ(boxes[i].dy, static_cast<int>(120 * i));
  }
  // The first row's width counts: wider rows lose their extra cells.
  EXPECT_EQ(PastedTextBoxes({{u"a"}, {u"b", u"c"}}, 1, 1, u"").size(), 2u);
  EXPECT_TRUE(PastedTextBoxes({}, 1, 1, u"x").empty());
  // The limit is inclusive. Exactly kMaxPastedTextBoxes cells still give a box each, as the last
  // check shows; one cell more and the whole text passed as the last argument goes into a single
  // box.
  const std::vector<std::vector<std::u16string>> huge(kMaxPastedTextBoxes + 1, std::vector<std::u16string>{u"x"});
  const std::vector<TPastedTextBox> one = PastedTextBoxes(huge, 180, 180, u"all of it");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].text, u"all of it");
  EXPECT_EQ(PastedTextBoxes(std::vector<std::vector<std::u16string>>(kMaxPastedTextBoxes, {u"x"}), 1, 1, u"").size(),
            kMaxPastedTextBoxes);
}

TEST_F(SlideClipboardTest, ThreeSlidesCopiedFromOnePresentationArePastedIntoAnotherInOrder) {
  CSlideDocument& source = NewDeck({u"Goals", u"Plan", u"Risks"});
  CSlideDocument& target = NewDeck({u"Intro"});
  TSlideView* from = Open(source);
  TSlideView* to = Open(target);
  // Both views share one clipboard, and Focus decides which of them a command reaches. A paste
  // shows the slide it made, so the next one lands behind it and the order Goals, Plan, Risks is
  // kept without choosing a position.
  for (int i = 0; i < 3; ++i) {
    Focus(from);
    from->LoadSlide(source.GetSlides()->GetAt(i), false);
    Run(cmd::kCopy);
    EXPECT_TRUE(vcl::Clipboard().HasFormat(from->GetSlideClipboardFormat()));
    Focus(to);
    Run(cmd::kPaste);
  }
  // The other view never copied a slide: the pasted slides keep the title they were made
  // with; each follows the slide shown before it and holds its drawing.
  EXPECT_EQ(Titles(target), u"Intro;Slide;Slide;Slide;");
  // Intro is at 0 and the three pastes take 1, 2 and 3, so the last pasted slide is the one
  // showing.
  EXPECT_EQ(to->IndexOfSlide(to->ActiveSlide()), 3);
  const char* texts[] = {"Goals", "Plan", "Risks"};
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(Stored(target.GetSlides()->GetAt(i + 1)).find(texts[i]), std::string::npos) << texts[i];
  EXPECT_EQ(Texts(to), std::vector<std::u16string>{u"Risks"});
  EXPECT_EQ(Titles(source), u"Goals;Plan;Risks;") << "copying changes nothing";
  EXPECT_EQ(UndoSteps(to), 3) << "one record per paste";
  // Pasting may suspend recording while it works, but it has to lift that again, or later changes
  // would go unrecorded.
  EXPECT_FALSE(to->UndoRedo().IsSuspended());
  // Undo removes the slide and also changes what is shown: the view goes back to Plan, the slide
  // pasted before. Redo has to bring back the drawing along with the slide, hence the look into
  // the stored XML.
  Run(cmd::kUndo);
  EXPECT_EQ(target.GetSlides()->GetCount(), 3) << "one undo takes out exactly the last pasted slide";
  EXPECT_EQ(Texts(to), std::vector<std::u16string>{u"Plan"});
  Run(cmd::kRedo);
  EXPECT_EQ(target.GetSlides()->GetCount(), 4);
  EXPECT_NE(Stored(target.GetSlides()->GetAt(3)).find("Risks"), std::string::npos);
  to->fcFlow->Invalidate();
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(*to, "slide_after_paste.png").empty());
}

// The chart reports every item it reads as added; showing a slide must not write its
// drawing over the slide shown before (a paste shows the new slide the same way).
TEST_F(SlideClipboardTest, ShowingASlideLeavesTheDrawingOfTheSlideBeforeAlone) {
  CSlideDocument& deck = NewDeck({u"A", u"B"});
  TSlideView* view = Open(deck);
  Run(cmd::kNextSlide);
  // The search includes the tags because a bare "A" would also match names in the XML such as
  // TextArea.
  EXPECT_NE(Stored(deck.GetSlides()->GetAt(0)).find("<PlainText>A<"), std::string::npos);
  Run(cmd::kPrevSlide);
  EXPECT_NE(Stored(deck.GetSlides()->GetAt(1)).find("<PlainText>B<"), std::string::npos);
  EXPECT_EQ(Texts(view), std::vector<std::u16string>{u"A"});
}

TEST_F(SlideClipboardTest, CopyOfNamesAPastedSlideOnlyWhileTheCopiedTitleIsThere) {
  CSlideDocument& deck = NewDeck({u"A", u"B"});
  TSlideView* view = Open(deck);
  // Copy puts the drawing on the clipboard and the title in the view. The title does not travel
  // with the clipboard data, which is why a paste in another view cannot know it.
  Run(cmd::kCopy);
  EXPECT_EQ(view->CopiedSlideTitle(), u"A");
  Run(cmd::kPaste);
  EXPECT_EQ(Titles(deck), u"A;Copy of A;B;");
  EXPECT_EQ(Shown(view), u"Copy of A");
  EXPECT_EQ(Texts(view), std::vector<std::u16string>{u"A"}) << "a duplicate of the drawing";
  // With the original shown and nothing selected, Delete removes the slide itself. "A" is then no
  // longer among the titles, so the second paste of the same clipboard content gets plain "A" and
  // not another "Copy of A".
  view->LoadSlide(deck.GetSlides()->GetAt(0), false);
  Run(cmd::kDelete);
  EXPECT_EQ(Titles(deck), u"Copy of A;B;");
  Run(cmd::kPaste);
  EXPECT_EQ(Titles(deck), u"Copy of A;A;B;") << "the copied slide is gone: its own title";

  // A title this view remembers is not given to a slide another view copied since.
  CSlideDocument& other = NewDeck({u"Elsewhere"});
  TSlideView* second = Open(other);
  // Open gave the commands to the second view, so this copies "Elsewhere". The first view still
  // remembers "A" but must notice that the clipboard no longer holds its own copy.
  Run(cmd::kCopy);
  Focus(view);
  Run(cmd::kPaste);
  EXPECT_EQ(Shown(view), u"Slide");
  EXPECT_EQ(Texts(view), std::vector<std::u16string>{u"Elsewhere"});

  // A slide copied with an empty title keeps the pasted slide's own title.
  Focus(second);
  other.GetSlides()->GetAt(0)->SetTitle(u"");
  Run(cmd::kCopy);
  Run(cmd::kPaste);
  EXPECT_EQ(Titles(other), u";Slide;");
}

TEST_F(SlideClipboardTest, AWholeSlideIsAppendedWhenNoSlideIsActiveAndADamagedOneIsKept) {
  CSlideDocument& deck = NewDeck({u"A"});
  TSlideView* view = Open(deck);
  // The payload is put on the clipboard directly, so the view has no remembered title for it.
  vcl::Clipboard().SetBuffer(view->GetSlideClipboardFormat(), SlidePayload(Drawing("pasted")));
  deck.GetSlides()->Remove(deck.GetSlides()->GetAt(0));
  ASSERT_EQ(view->ActiveSlide(), nullptr);
  // The same paste is tried in two ways. Through the command nothing happens without an active
  // slide; called directly, PasteFormat adds the slide at the end and shows it.
  Run(cmd::kPaste);
  EXPECT_EQ(deck.GetSlides()->GetCount(), 0) << "the paste command needs an active slide";
  view->PasteFormat(spcWholeSlide);
  ASSERT_EQ(deck.GetSlides()->GetCount(), 1);
  EXPECT_EQ(view->ActiveSlide(), deck.GetSlides()->GetAt(0));
  EXPECT_EQ(Texts(view), std::vector<std::u16string>{u"pasted"});

  // An empty payload still makes a slide; a damaged one keeps its text as it came.
  vcl::Clipboard().SetBuffer(view->GetSlideClipboardFormat(), {0});
  Run(cmd::kPaste);
  EXPECT_EQ(deck.GetSlides()->GetCount(), 2);
  EXPECT_TRUE(Texts(view).empty());
  // The answer to the message is queued before the paste, since the message is modal. One answer
  // used up and none pending means that exactly one message appeared.
  vcltest::ExpectModalResult(u"TMessageForm", vcl::mrOk);  // the one message about the damaged drawing
  vcl::Clipboard().SetBuffer(view->GetSlideClipboardFormat(), SlidePayload("<Diagram><Shape"));
  Run(cmd::kPaste);
  EXPECT_EQ(vcltest::PendingScripts(), 0);
  ASSERT_EQ(deck.GetSlides()->GetCount(), 3);
  // The chart could not read this drawing, yet the slide keeps the text byte for byte. Writing the
  // chart's contents back here would lose it.
  EXPECT_EQ(Stored(view->ActiveSlide()), "<Diagram><Shape");
}

TEST_F(SlideClipboardTest, DeleteTakesTheTextTheItemsOrTheSlideAndLeavesRecordingAsItWas) {
  CSlideDocument& deck = NewDeck({u"A", u"B", u"C"});
  TSlideView* view = Open(deck);
  // Items: one record, the slide stays.
  TFlowShape* shape = AddShape(view, "gone");
  // A selected item takes precedence over the slide, so this Delete leaves all three slides in
  // place.
  Select(view, shape);
  Run(cmd::kDelete);
  EXPECT_TRUE(Texts(view) == std::vector<std::u16string>{u"A"});
  EXPECT_EQ(deck.GetSlides()->GetCount(), 3);
  EXPECT_EQ(UndoSteps(view), 1);
  Run(cmd::kUndo);
  EXPECT_EQ(Texts(view).size(), 2u);

  // The last of three: the second shows; recording is as it was, also when suspended.
  view->LoadSlide(deck.GetSlides()->GetAt(2), false);
  Select(view, nullptr);
  Run(cmd::kDelete);
  EXPECT_EQ(Titles(deck), u"A;B;");
  EXPECT_EQ(Shown(view), u"B");
  EXPECT_FALSE(view->UndoRedo().IsSuspended());
  Run(cmd::kUndo);
  EXPECT_EQ(Titles(deck), u"A;B;C;") << "one undo brings the slide back";
  view->LoadSlide(deck.GetSlides()->GetAt(0), false);
  // Recording is already suspended by the caller. The command must neither resume it nor leave a
  // suspension of its own behind; the single Resume below would otherwise not be enough.
  view->UndoRedo().Suspend();
  Run(cmd::kDelete);
  EXPECT_EQ(Shown(view), u"B") << "the next slide shows";
  EXPECT_TRUE(view->UndoRedo().IsSuspended());
  view->UndoRedo().Resume();
  EXPECT_FALSE(view->UndoRedo().IsSuspended()) << "exactly one suspension was left";

  // During a text edit that suspended recording (a new text box does): Delete takes the
  // selected text, the suspension stays, and the edit's end records no step of its own.
  const int before = UndoSteps(view);
  TFlowShape* box = AddShape(view, "keep this");
  view->UndoRedo().Suspend();
  Select(view, box);
  view->fcFlow->StartEdit();
  ASSERT_TRUE(view->fcFlow->IsEditing());
  // In "keep this" the selection starts at 4 and is 5 long, so it covers " this" and Delete leaves
  // "keep". The shape stays although it is selected, because the text being edited comes first.
  view->fcFlow->Editor().SetSelStart(4);
  view->fcFlow->Editor().SetSelLength(5);
  Run(cmd::kDelete);
  EXPECT_TRUE(view->UndoRedo().IsSuspended());
  // Ending the edit lifts the suspension that was made before it began, so this test does not call
  // Resume itself. Delete must not have used it up earlier.
  view->fcFlow->EndEdit();
  EXPECT_FALSE(view->UndoRedo().IsSuspended());
  EXPECT_EQ(box->GetPlainText(), u"keep");
  EXPECT_EQ(UndoSteps(view), before);
}

TEST_F(SlideClipboardTest, DeletingTheOnlySlideGivesANewTitleSlideAndCutMovesASlide) {
  CSlideDocument& deck = NewDeck({u"Only"});
  TSlideView* view = Open(deck);
  Run(cmd::kDelete);
  ASSERT_EQ(deck.GetSlides()->GetCount(), 1);
  EXPECT_NE(Titles(deck), u"Only;");
  EXPECT_EQ(UndoSteps(view), 1) << "the new slide is not recorded";
  Run(cmd::kUndo);
  // Searched for instead of compared: the new title slide was never recorded, so undo does not
  // take it away and it remains beside the restored one.
  EXPECT_NE(Titles(deck).find(u"Only;"), std::u16string::npos);

  CSlideDocument& three = NewDeck({u"A", u"B", u"C"});
  TSlideView* cut = Open(three);
  // Cut is a copy followed by a delete. B is shown afterwards, so the paste puts the slide behind
  // B, and since "A" is free again it gets no prefix. Cut and paste make one record each.
  Run(cmd::kCut);
  EXPECT_EQ(Titles(three), u"B;C;");
  EXPECT_EQ(Shown(cut), u"B");
  Run(cmd::kPaste);
  EXPECT_EQ(Titles(three), u"B;A;C;") << "the cut slide's title is free again";
  EXPECT_EQ(UndoSteps(cut), 2);
}

TEST_F(SlideClipboardTest, PicturesGoIntoTheSelectedNodeAPlaceholderOrANewShape) {
  CSlideDocument& deck = NewDeck({u"A"});
  TSlideView* view = Open(deck);
  PutBitmap();
  Select(view, nullptr);
  Run(cmd::kPaste);
  // The title box is item 0 and the picture is added behind it as item 1.
  ASSERT_EQ(view->fcFlow->Items().GetCount(), 2);
  auto* picture = dynamic_cast<TFlowNode*>(view->fcFlow->Items().GetItem(1));
  ASSERT_NE(picture, nullptr);
  EXPECT_NE(picture->Picture().Graphic(), nullptr);
  EXPECT_EQ(picture->PictureMode(), pmCustomPercent);
  EXPECT_FALSE(picture->CanLink());
  EXPECT_TRUE(picture->AutoDelete());

  // A layout placeholder keeps its place and size and loses its border and prompt.
  TFlowShape* placeholder = AddShape(view, "Double-click to add a picture");
  // Preview is what marks a shape as a layout placeholder. Pasting into it clears the flag, after
  // which it is an ordinary shape.
  placeholder->Preview = true;
  // The rectangle holds left, top, width and height, not four edges. It serves to compare all four
  // values at once.
  const vcl::TRect bounds(placeholder->GetLeft(), placeholder->GetTop(), placeholder->GetWidth(),
                          placeholder->GetHeight());
  Select(view, placeholder);
  Run(cmd::kPaste);
  EXPECT_EQ(view->fcFlow->Items().GetCount(), 3) << "nothing new";
  EXPECT_EQ(
      vcl::TRect(placeholder->GetLeft(), placeholder->GetTop(), placeholder->GetWidth(), placeholder->GetHeight()),
      bounds);
  EXPECT_NE(placeholder->Picture().Graphic(), nullptr);
  EXPECT_FALSE(placeholder->Preview);
  EXPECT_EQ(placeholder->GetPlainText(), u"");
  EXPECT_EQ(placeholder->GetPen().Style(), vcl::TPenStyle::psClear);
  EXPECT_EQ(placeholder->TextPaddingX(), 0);
  EXPECT_EQ(placeholder->PictureX(), 50);
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "slide_pasted_pictures.png").empty());
  EXPECT_EQ(UndoSteps(view), 2);
  // One step takes back the whole change to the placeholder, so its prompt returns while the
  // picture from the first paste stays.
  Run(cmd::kUndo);
  EXPECT_EQ(Texts(view).back(), u"Double-click to add a picture");
}

TEST_F(SlideClipboardTest, TextBecomesTheSelectedNodesTextOrACascadeOfTextBoxes) {
  CSlideDocument& deck = NewDeck({u"A"});
  TSlideView* view = Open(deck);
  // The title box is removed first so that the item count and the texts below cover pasted boxes
  // alone.
  view->fcFlow->Items().Clear();
  // Tabs separate cells and line breaks separate rows, so this is a table of two rows by two
  // columns and gives four boxes.
  vcl::Clipboard().SetAsText(u"one\ttwo\r\nthree\tfour");
  Run(cmd::kPaste);
  TFlowItems& items = view->fcFlow->Items();
  ASSERT_EQ(items.GetCount(), 4);
  EXPECT_EQ(Texts(view), (std::vector<std::u16string>{u"one", u"two", u"three", u"four"}));
  auto* first = static_cast<TFlowNode*>(items.GetItem(0));
  EXPECT_EQ(first->GetLeft() + first->GetWidth() / 2, view->fcFlow->PageBreaks().Width() / 2)
      << "the first box sits on the slide's centre";
  // Each box is one major grid step right of and below the one before it, also from "two" to
  // "three" where a new row starts. All four belong to a single undo record.
  for (int i = 1; i < 4; ++i) {
    auto* previous = static_cast<TFlowNode*>(items.GetItem(i - 1));
    auto* box = static_cast<TFlowNode*>(items.GetItem(i));
    EXPECT_EQ(box->GetLeft() - previous->GetLeft(), view->fcFlow->Grid().MajorWidth()) << i;
    EXPECT_EQ(box->GetTop() - previous->GetTop(), view->fcFlow->Grid().MajorHeight()) << i;
    EXPECT_TRUE(box->GetSelected());
    EXPECT_FALSE(box->CanLink());
  }
  EXPECT_EQ(UndoSteps(view), 1);
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "slide_pasted_text.png").empty());

  // One selected placeholder takes the text and stops being one; its prompt is replaced.
  TFlowShape* placeholder = AddShape(view, "Click to add text");
  placeholder->Preview = true;
  Select(view, placeholder);
  vcl::Clipboard().SetAsText(u"Our aims");
  Run(cmd::kPaste);
  EXPECT_EQ(placeholder->GetPlainText(), u"Our aims");
  EXPECT_FALSE(placeholder->Preview);
  EXPECT_EQ(items.GetCount(), 5);

  // Rich text into the text edited in place keeps its formats.
  Select(view, placeholder);
  view->fcFlow->StartEdit();
  ASSERT_TRUE(view->fcFlow->IsEditing());
  view->fcFlow->Editor().SelectAll();
  const std::string rtf = R"({\rtf1\ansi {\b Bold} aims})";
  // The block continues after its terminating 0 with an "x". Clipboard blocks can be longer than
  // their contents, and the extra byte must not reach the text.
  std::vector<std::uint8_t> block(rtf.begin(), rtf.end());
  block.push_back(0);
  block.push_back('x');
  vcl::TClipboard& board = vcl::Clipboard();
  // Open and Close hold the two formats together as one clipboard content. Set one by one, the
  // second would replace the first and the paste would find only the plain text.
  board.Open();
  board.SetBuffer(vcl::RegisterClipboardFormat(u"Rich Text Format"), block);
  board.SetAsText(u"plain");
  board.Close();
  Run(cmd::kPaste);
  const std::u16string edited = view->fcFlow->Editor().Editor().PlainText();
  EXPECT_EQ(edited.substr(0, 9), u"Bold aims") << "the RTF, not its source, up to its first 0 byte";
  view->fcFlow->EndEdit();
  // Ending the edit writes the editor's RTF back to the shape, and the bold has to survive that as
  // well.
  EXPECT_NE(placeholder->Text().find("\\b"), std::string::npos);
}

TEST_F(SlideClipboardTest, PasteSpecialOffersWhatTheClipboardHoldsTheSlideFirst) {
  CSlideDocument& deck = NewDeck({u"A"});
  TSlideView* view = Open(deck);
  vcl::TClipboard& board = vcl::Clipboard();
  // Slide and bitmap are set between Open and Close so that the clipboard offers both, which Paste
  // Special lists and a plain paste has to choose between.
  board.Open();
  board.SetBuffer(view->GetSlideClipboardFormat(), SlidePayload(Drawing("copied")));
  board.SetBitmap(gfx::Bitmap(20, 10, gfx::Color(0xFF000000)));
  board.Close();
  view->OnUpdateCommands();
  EXPECT_TRUE(actions[cmd::kPasteSpecial]->Enabled());
  PasteSpecial(view, -1, vcl::mrCancel);
  EXPECT_EQ(offered, (std::vector<std::u16string>{u"Lumivane Slide Format", u"Bitmap"}));
  EXPECT_EQ(preselected, spcWholeSlide);
  EXPECT_EQ(deck.GetSlides()->GetCount(), 1) << "cancelled: nothing changes";
  EXPECT_FALSE(view->UndoRedo().CanUndo());
  // The slide is preselected, so the bitmap has to be picked. It goes onto the shown slide as a
  // second item beside the title box, and no slide is added.
  PasteSpecial(view, spcBitmap);
  EXPECT_EQ(deck.GetSlides()->GetCount(), 1);
  EXPECT_EQ(view->fcFlow->Items().GetCount(), 2) << "the picture on the shown slide";
  Run(cmd::kPaste);
  EXPECT_EQ(deck.GetSlides()->GetCount(), 2) << "a plain paste takes the slide";
  EXPECT_EQ(Texts(view), std::vector<std::u16string>{u"copied"});

  // Without Open this replaces everything set above, so text is the one format left to offer.
  board.SetAsText(u"words");
  PasteSpecial(view, -1, vcl::mrCancel);
  EXPECT_EQ(offered, std::vector<std::u16string>{u"Unformatted Unicode Text"});
}

TEST_F(SlideClipboardTest, TheSlideListPastesSlidesAndPicturesOnlyAndCopiesTheShownSlide) {
  CSlideDocument& deck = NewDeck({u"Goals", u"Plan", u"Risks"});
  TSlideView* view = Open(deck);
  CPresentationListTaskPane& pane = *view->ListPane();
  // The list is a script-driven page, so the test loads it in a browser; the row count and the
  // selection of all rows further down are run in that page.
  ASSERT_FALSE(panetest::ShowPage(browser, pane, pane).empty());
  // The fake service reports this pane as the active one, as it would be while the list is shown.
  panes->active = &pane;
  // These are the ids of the list's own context menu, local to this test and separate from the
  // cmd:: values.
  enum { kCut = 0, kCopy = 1, kPaste = 2 };
  const std::u16string list = u"slidediv";
  const std::u16string row = u"slide:" + SlideGuidText(deck.GetSlides()->GetAt(0)->GetPersistID());
  // Text and drawing objects are not pasted from the list.
  vcl::Clipboard().SetAsText(u"words");
  EXPECT_FALSE(MenuEnabled(pane.ContextMenuXml(list), kPaste));
  pane.OnContextMenuCommand(list.c_str(), nullptr, kPaste);
  vcl::Clipboard().SetBuffer(view->fcFlow->ClipboardFormat(), SlidePayload(Drawing("item")));
  pane.OnContextMenuCommand(list.c_str(), nullptr, kPaste);
  EXPECT_EQ(deck.GetSlides()->GetCount(), 3);
  EXPECT_EQ(Texts(view).size(), 1u);
  // The view raises this flag for a paste that comes from the list, and it must be down again
  // afterwards, whether something was pasted or refused.
  EXPECT_FALSE(view->SlideListPaste());

  // A picture becomes a slide of its own, undone in one step.
  PutBitmap();
  EXPECT_TRUE(MenuEnabled(pane.ContextMenuXml(list), kPaste));
  EXPECT_FALSE(MenuEnabled(pane.ContextMenuXml(list), kCopy)) << "the list itself copies nothing";
  pane.OnContextMenuCommand(list.c_str(), nullptr, kPaste);
  ASSERT_EQ(deck.GetSlides()->GetCount(), 4);
  EXPECT_EQ(Shown(view), u"Picture Slide");
  // Goals at 0 is showing, so the picture's slide goes to 1. It holds the picture alone, without a
  // title box.
  EXPECT_EQ(view->IndexOfSlide(view->ActiveSlide()), 1);
  ASSERT_EQ(view->fcFlow->Items().GetCount(), 1);
  EXPECT_NE(static_cast<TFlowNode*>(view->fcFlow->Items().GetItem(0))->Picture().Graphic(), nullptr);
  EXPECT_EQ(panetest::Eval(browser, u"String(rows().length)"), "4") << "the list is rebuilt";
  EXPECT_FALSE(view->SlideListPaste());
  Run(cmd::kUndo);
  EXPECT_EQ(Titles(deck), u"Goals;Plan;Risks;");

  // Copy and cut of a row take the shown slide; its copy is pasted from the list.
  view->LoadSlide(deck.GetSlides()->GetAt(0), false);
  // The view has changed slides, and the pane has to be told before its menu reflects the one now
  // shown.
  pane.UpdateActiveSlide();
  EXPECT_TRUE(MenuEnabled(pane.ContextMenuXml(row), kCopy));
  EXPECT_TRUE(MenuEnabled(pane.ContextMenuXml(row), kCut));
  pane.OnContextMenuCommand(row.c_str(), nullptr, kCopy);
  pane.OnContextMenuCommand(list.c_str(), nullptr, kPaste);
  EXPECT_EQ(Titles(deck), u"Goals;Copy of Goals;Plan;Risks;");
  view->LoadSlide(deck.GetSlides()->GetAt(2), false);
  pane.UpdateActiveSlide();
  // The row still names Goals, while Plan is the slide showing. Plan is what gets cut, because the
  // row's commands work on the shown slide and not on the row's id.
  pane.OnContextMenuCommand(row.c_str(), nullptr, kCut);
  EXPECT_EQ(Titles(deck), u"Goals;Copy of Goals;Risks;");
  EXPECT_EQ(view->CopiedSlideTitle(), u"Plan");

  // With several rows selected in the shown list, Delete takes them all in one step.
  panetest::Eval(browser, u"SelectAll(); ''");
  // All three slides go, and an emptied presentation gets a title slide, so one remains. A single
  // undo restores the three in front of it.
  Run(cmd::kDelete);
  EXPECT_EQ(deck.GetSlides()->GetCount(), 1) << "the title slide of an emptied presentation";
  Run(cmd::kUndo);
  EXPECT_EQ(Titles(deck), u"Goals;Copy of Goals;Risks;Title Slide;") << "the title slide, never recorded, stays";
}

TEST_F(SlideClipboardTest, TheSlideMenusClipboardItemsFollowTheCommands) {
  CSlideDocument& deck = NewDeck({u"A"});
  TSlideView* view = Open(deck);
  AddShape(view, "second");
  // With no text being edited, Select All takes the chart's items: the title box and the added
  // shape.
  Run(cmd::kSelectAll);
  EXPECT_EQ(view->fcFlow->Selection().GetCount(), 2);
  view->OnUpdateCommands();
  EXPECT_EQ(view->miSlideCopy->Caption(), u"&Copy");
  EXPECT_TRUE(view->miSlideDelete->Enabled());
  EXPECT_FALSE(view->miSlidePaste->Enabled()) << "an empty clipboard";
  Select(view, nullptr);
  vcl::Clipboard().SetAsText(u"words");
  view->OnUpdateCommands();
  // The caption says what Copy will take: the selected items before, and the whole slide now that
  // the selection is empty.
  EXPECT_EQ(view->miSlideCopy->Caption(), u"&Copy Slide");
  EXPECT_TRUE(view->miSlidePaste->Enabled());
  // In-place editing: select all selects the editor's text; without a selection copy,
  // cut and delete are off.
  Select(view, view->fcFlow->Items().GetItem(1));
  view->fcFlow->StartEdit();
  ASSERT_TRUE(view->fcFlow->IsEditing());
  // While text is edited, the state follows the editor's selection and not the chart's. The shape
  // itself is still selected, yet Cut is off because no characters are.
  view->fcFlow->Editor().SetSelLength(0);
  view->OnUpdateCommands();
  EXPECT_FALSE(view->miSlideCut->Enabled());
  Run(cmd::kSelectAll);
  // The editor holds "second", which has six characters.
  EXPECT_EQ(view->fcFlow->Editor().SelLength(), 6);
  view->fcFlow->EndEdit();
}

}  // namespace
