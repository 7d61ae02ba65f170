// The presentation view: opening, the view settings, slides and navigation, the damaged
// drawing of a slide, deleting slides, undo and redo of whole slides, and the Slide List
// pane's rows and methods.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "core/document/DataStorage.h"
#include "core/document/PropertyMap.h"
#include "core/project/ProjectDocument.h"
#include "core/slides/SlideDocument.h"
#include "lv/ViewGuids.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowInk.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowShape.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/projecttree/ViewFactory.h"
#include "lv/slideview/SlideListTaskPane.h"
#include "lv/slideview/SlideView.h"
#include "lv/tests/viewbase/MenuDump.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "platform/base/Launch.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

namespace {

// Runs the presentation view in a real main window on a deck kept in memory, with router actions
// that belong to the test. A test adds its slides first and then opens the view, since opening an
// empty deck adds a slide. It works through router commands or the view's own methods, and reads
// the result from the deck's titles, stored drawings and property map, or from the chart.
class SlideViewTest : public lvtest::MainWindowTest {
 protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    deck.SetParent(&project);
    // The router's items of the values the view reads and publishes.
    list = new vcl::TActionList(vcl::Application);
    // The view publishes values and enabled states through the router, so each command read here
    // needs an item. The action is also kept under its id, where `Enabled` finds it after a
    // command pass.
    for (int id : std::initializer_list<int>{cmd::kZoom, cmd::kZoomPercent, cmd::kSelectSlide, cmd::kCopy, cmd::kCut,
                                             cmd::kDelete, cmd::kPaste, kSlideCmdBold}) {
      auto* action = new vcl::TAction(list);
      action->SetActionList(list);
      CEventHandler::Instance().AddItem(id, action, cmKeepExecute);
      actions[id] = action;
    }
  }
  void TearDown() override { TMainWindowTest::TearDown(); }
  TSlideView* Open(CSlideDocument* document = nullptr) {
    return Activated(static_cast<TSlideView*>(CreateSlideView(main, nullptr, document ? document : &deck)), 960, 680);
  }
  // Without `xml` the slide gets no drawing at all. The slide goes to `deck` unless another
  // document is given.
  CSlide* AddSlide(const char16_t* title, const char* xml = nullptr, CSlideDocument* document = nullptr) {
    auto* slide = new CSlide();
    slide->SetTitle(title);
    if (xml) slide->GetXml()->SetUTF8(xml);
    (document ? document : &deck)->GetSlides()->Add(slide);
    return slide;
  }
  // Each title ends with a semicolon, so "A;B;" checks the titles, their order and their number in
  // one comparison.
  static std::u16string Titles(CSlideDocument& document) {
    std::u16string titles;
    for (int i = 0; i < document.GetSlides()->GetCount(); ++i)
      titles += std::u16string(document.GetSlides()->GetAt(i)->GetTitle()) + u";";
    return titles;
  }
  // The shape goes straight into the chart and no undo record is made for it here. A test that
  // wants to undo it must push a record or start a mouse gesture first.
  static TFlowShape* AddShape(TSlideView* view, const std::string& text, int left = 1440) {
    auto* shape = new TFlowShape(view->fcFlow, ntRectangle, TRect(left, 1440, left + 1440, 2520));
    shape->UpdatePolygon();
    view->fcFlow->Items().Add(shape);
    shape->SetText(text);
    return shape;
  }
  // An absent key reads as "<missing>", which keeps it apart from a key stored with an empty
  // value.
  std::u16string Value(const char16_t* key) {
    const char16_t* value = deck.GetPropertyMap()->FindValue(key);
    return value ? value : u"<missing>";
  }
  std::u16string Title(int index) { return deck.GetSlides()->GetAt(index)->GetTitle(); }
  std::u16string Titles() { return Titles(deck); }
  std::u16string ShownTitle(TSlideView* view) {
    CSlide* slide = view->ActiveSlide();
    return slide ? slide->GetTitle() : u"<none>";
  }
  static std::string Stored(CSlide* slide) {
    const char* text = slide->GetXml()->GetUTF8();
    return text ? text : "";
  }
  void Run(int command) { CEventHandler::Instance().Execute(command, main); }
  // The depth is found by undoing until nothing is left, and everything is then redone, so both
  // stacks end as they began. Use it when nothing waits to be redone, or those steps are redone
  // too.
  static int UndoDepth(TSlideView* view) {
    int steps = 0;
    while (view->UndoRedo().Undo()) ++steps;
    while (view->UndoRedo().Redo()) {
    }
    return steps;
  }

  // Only ids given an item in `SetUp` may be asked for. The map's `[]` would add a null action for
  // another id, and the call would go through that null pointer.
  bool Enabled(int id) { return actions[id]->Enabled(); }
  static constexpr int kSlideCmdBold = 128;
  vcl::TActionList* list = nullptr;
  std::map<int, vcl::TAction*> actions;
  lvtest::CTestClipboard clipboard;
  // Members are destroyed in reverse order, so the project, declared before the decks that have it
  // as parent, outlives them.
  CProjectDocument project;
  CSlideDocument deck;
  // More presentations, which outlive the views the test opens on them.
  std::list<CSlideDocument> decks;
};

TEST_F(SlideViewTest, APresentationOpensThroughTheFactoryWithoutRulersAndWithSlideNumbers) {
  ViewConstructor construct = nullptr;
  ViewFollowUp followUp = nullptr;
  ASSERT_TRUE(FindViewClass(CLSID_TSlideView, construct, followUp));
  EXPECT_EQ(construct, &CreateSlideView);
  // A document that is not a presentation gets no view: the constructor function answers null
  // instead of casting it.
  CDocument other;
  EXPECT_EQ(CreateSlideView(main, nullptr, &other), nullptr);
  AddSlide(u"Intro");
  TSlideView* view = Open();
  GUID type;
  view->GetViewTypeId(type);
  EXPECT_EQ(type, CLSID_TSlideView);
  EXPECT_EQ(view->HelpContext(), TSlideView::kHelpContext);
  EXPECT_FALSE(view->RulersVisible());
  EXPECT_TRUE(view->SlideNumbersShown());
  // The setting is stored as "-1" for on and "0" for off. A deck without it shows the numbers, and
  // opening the deck already writes that default.
  EXPECT_EQ(Value(kViewSlideNumbersKey), u"-1") << "an absent setting is written";
  EXPECT_EQ(Value(kActiveSlideKey), SlideGuidText(deck.GetSlides()->GetAt(0)->GetPersistID()));
  // Container names are matched without regard to case, and a name the view does not have, such as
  // "format", gives null.
  EXPECT_EQ(view->GetMenuContainer(u"MAIN"), view->GetMenuContainer(u"main"));
  EXPECT_EQ(view->GetMenuContainer(u"View"), view->GetMenuContainer(u"view"));
  EXPECT_NE(view->GetMenuContainer(u"main"), nullptr);
  EXPECT_EQ(view->GetMenuContainer(u"format"), nullptr);
}

TEST_F(SlideViewTest, TheActiveSlideIsKeptAsBracedGuidTextAndBadTextMeansTheFirstSlide) {
  GUID guid{0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
  // The last eight bytes are split two and six: 01 23 makes the group "0123" and the other six the
  // final group. Writing uses capitals and braces, while reading also takes small letters and a
  // text without braces.
  EXPECT_EQ(SlideGuidText(guid), u"{01234567-89AB-CDEF-0123-456789ABCDEF}");
  EXPECT_EQ(ParseSlideGuid(u"{01234567-89ab-cdef-0123-456789abcdef}"), guid);
  EXPECT_EQ(ParseSlideGuid(u"01234567-89AB-CDEF-0123-456789ABCDEF"), guid);
  // Text that does not read as a GUID to its very end gives the zero GUID. The last of these is a
  // valid GUID with one character after the closing brace.
  for (const char16_t* bad : {u"", u"{not a guid}", u"{01234567-89AB-CDEF-0123-456789ABCDEF}x"})
    EXPECT_EQ(ParseSlideGuid(bad), GUID{}) << std::string(bad, bad + std::char_traits<char16_t>::length(bad));
  AddSlide(u"A");
  CSlide* b = AddSlide(u"B");
  // The property is set before the view opens, because the view takes its first slide from it.
  deck.GetPropertyMap()->SetValue(kActiveSlideKey, SlideGuidText(b->GetPersistID()).c_str());
  TSlideView* view = Open();
  EXPECT_EQ(ShownTitle(view), u"B") << "a reopened presentation shows the slide last shown";
  deck.GetPropertyMap()->SetValue(kActiveSlideKey, u"{00000000-1111-2222-3333-444444444444}");
  // The active slide is looked up from the property at each call, so changing the property shows
  // at once. A well-formed GUID that no slide has gives null until `ShowActiveSlide` picks the
  // first slide, whereas unreadable text gives the first slide straight away.
  EXPECT_EQ(view->ActiveSlide(), nullptr);
  view->ShowActiveSlide(false);
  EXPECT_EQ(ShownTitle(view), u"A") << "a GUID of no slide shows the first, which becomes active";
  deck.GetPropertyMap()->SetValue(kActiveSlideKey, u"garbage");
  EXPECT_EQ(ShownTitle(view), u"A") << "text that is no GUID counts as none";
}

TEST_F(SlideViewTest, AnEmptyPresentationReceivesOneSlideThatIsNotRecordedForUndo) {
  TSlideView* view = Open();
  ASSERT_EQ(deck.GetSlides()->GetCount(), 1);
  EXPECT_EQ(view->ActiveSlide(), deck.GetSlides()->GetAt(0));
  // The slide comes from opening the deck and not from the user, so there is nothing to undo and
  // the deck cannot be undone back to having no slides.
  EXPECT_FALSE(view->UndoRedo().CanUndo());
}

TEST_F(SlideViewTest, NavigationCommandsAndKeysMoveBetweenSlides) {
  AddSlide(u"A");
  AddSlide(u"B");
  AddSlide(u"C");
  TSlideView* view = Open();
  struct Step {
    int command;  // 0: a key instead
    WORD key;
    const char16_t* shown;
  };
  // Each step starts where the one before ended, so their order matters. Next on C and Previous on
  // A stay put. Of the keys, 36 goes to the first slide and 35 to the last; 34, 32, 39 and 40 go
  // forward, and 33, 8, 37 and 38 go back.
  const Step steps[] = {
      {cmd::kNextSlide, 0, u"B"},
      {cmd::kNextSlide, 0, u"C"},
      {cmd::kNextSlide, 0, u"C"},
      {cmd::kPrevSlide, 0, u"B"},
      {cmd::kFirstSlide, 0, u"A"},
      {cmd::kPrevSlide, 0, u"A"},
      {cmd::kLastSlide, 0, u"C"},
      {0, 36, u"A"},
      {0, 34, u"B"},
      {0, 32, u"C"},
      {0, 33, u"B"},
      {0, 8, u"A"},
      {0, 35, u"C"},
      {0, 37, u"B"},
      {0, 39, u"C"},
      {0, 38, u"B"},
      {0, 40, u"C"},
  };
  int n = 0;
  for (const Step& step : steps) {
    if (step.command) {
      Run(step.command);
    } else {
      WORD key = step.key;
      view->OnSlideKeyDown(view, key, 0);
      // The key is passed by reference, and setting it to 0 tells the caller that it has been
      // used.
      EXPECT_EQ(key, 0) << "a handled key is consumed, step " << n;
    }
    EXPECT_EQ(ShownTitle(view), step.shown) << "step " << n;
    ++n;
  }
  // The menu items get their states in a command pass, so one is run before they are read. The
  // last step left slide C shown, which has no next slide.
  view->OnUpdateCommands();
  vcl::TMenuItem* next = static_cast<vcl::TMenuItem*>(view->FindComponent(u"miViewNextPage"));
  vcl::TMenuItem* prev = static_cast<vcl::TMenuItem*>(view->FindComponent(u"miSlidePrevPage"));
  ASSERT_TRUE(next && prev);
  EXPECT_FALSE(next->Enabled()) << "on the last slide";
  EXPECT_TRUE(prev->Enabled());
  // The command takes a slide's index counted from 0 out of the router's value. With three slides
  // 7 is out of range, and the shown slide stays.
  CEventHandler::Instance().SetValue(cmd::kSelectSlide, 0);
  Run(cmd::kSelectSlide);
  EXPECT_EQ(ShownTitle(view), u"A");
  CEventHandler::Instance().SetValue(cmd::kSelectSlide, 7);
  Run(cmd::kSelectSlide);
  EXPECT_EQ(ShownTitle(view), u"A") << "an index out of range changes nothing";
  // The keys reach the view through the chart.
  view->fcFlow->SetFocus();
  vcltest::PressKey(34);
  EXPECT_EQ(ShownTitle(view), u"B") << "Page Down on the chart";
  Run(cmd::kFirstSlide);
  // With a selected shape the arrows are the chart's.
  TFlowShape* shape = AddShape(view, "x");
  view->fcFlow->Selection().Add(shape);
  WORD key = 39;
  view->OnSlideKeyDown(view, key, 0);
  // The key comes back unchanged, which leaves it to the chart, where the arrows act on the
  // selected shape.
  EXPECT_EQ(key, 39);
  EXPECT_EQ(ShownTitle(view), u"A");
}

TEST_F(SlideViewTest, TheSlideChoicesListEverySlideByNumberAndTitle) {
  AddSlide(u"A");
  AddSlide(u"Big, bold");
  TSlideView* view = Open();
  Run(cmd::kNextSlide);
  EXPECT_EQ(CEventHandler::Instance().GetValue(cmd::kSelectSlide), 1);
  vcl::TStringList list;
  // The choices travel as one comma-separated text, so a title with a comma must be quoted.
  // Reading them through a string list shows that "Big, bold" stays one entry. The labels count
  // from 1, while the value checked above counts from 0.
  list.SetCommaText(CEventHandler::Instance().GetItems(cmd::kSelectSlide));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Strings(0), u"1: A");
  EXPECT_EQ(list.Strings(1), u"2: Big, bold");
  (void)view;
}

TEST_F(SlideViewTest, EachSlideKeepsItsOwnDrawingAndZoom) {
  CSlide* a = AddSlide(u"A");
  CSlide* b = AddSlide(u"B");
  b->SetZoom(-3);
  TSlideView* view = Open();
  AddShape(view, "on A");
  Run(cmd::kNextSlide);
  EXPECT_EQ(view->fcFlow->Items().GetCount(), 0);
  // Leaving slide A wrote the chart's content into it, and B starts with an empty chart. Without
  // that write the shape would be lost when the chart loads the next slide.
  EXPECT_NE(Stored(a).find("on A"), std::string::npos);
  Run(cmd::kPrevSlide);
  ASSERT_EQ(view->fcFlow->Items().GetCount(), 1);
  Run(cmd::kNextSlide);
  // Negative zoom values are modes and not percentages. B was stored with -3, the whole page, and
  // showing it replaces that with the percentage that fitted.
  EXPECT_EQ(b->GetZoom(), view->fcFlow->GetZoom()) << "whole page is stored as the percentage it gave";
  // 500 is not accepted: the chart keeps its zoom, and the percentage published to the router is
  // the one still in force.
  CEventHandler::Instance().SetValue(cmd::kZoom, 500);
  const int before = view->fcFlow->GetZoom();
  Run(cmd::kZoom);
  EXPECT_EQ(view->fcFlow->GetZoom(), before);
  EXPECT_EQ(CEventHandler::Instance().GetValue(cmd::kZoomPercent), before);
  CEventHandler::Instance().SetValue(cmd::kZoom, -2);
  Run(cmd::kZoom);
  // A mode chosen through the command is stored on the slide as the mode itself, here -2, not as
  // the percentage it results in.
  EXPECT_EQ(b->GetZoom(), -2);
}

TEST_F(SlideViewTest, ADamagedSlideKeepsItsStoredTextAndTheUserIsToldOnce) {
  AddSlide(u"A");
  CSlide* damaged = AddSlide(u"B", "<Diagram><Shape Left=");
  TSlideView* view = Open();
  int told = 0;
  // The handler answers one error box only. The slide is shown twice in this test, so a second box
  // would find no answer prepared.
  vcltest::ExpectModal(u"TMessageForm", [&told](vcl::TCustomForm& form) {
    ++told;
    EXPECT_EQ(static_cast<vcl::TMessageForm&>(form).DialogType(), vcl::mtError);
    form.SetModalResult(vcl::mrOk);
  });
  Run(cmd::kNextSlide);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(view->SlideLoad(), ESlideLoad::kDamaged);
  // Nothing has been changed on the slide, so committing must not write the chart's content over
  // the text that could not be read. Only a real change, like the shape added further down,
  // replaces it.
  view->CommitEdits(ECommitEdits::kEndEditing);
  EXPECT_EQ(Stored(damaged), "<Diagram><Shape Left=") << "committing keeps the text";
  Run(cmd::kPrevSlide);
  EXPECT_EQ(Stored(damaged), "<Diagram><Shape Left=") << "leaving keeps it";
  Run(cmd::kNextSlide);
  EXPECT_EQ(told, 1) << "told once; a second modal would fail the test";
  AddShape(view, "new");
  view->CommitEdits(ECommitEdits::kEndEditing);
  EXPECT_NE(Stored(damaged).find("new"), std::string::npos) << "a changed slide is written";
}

TEST_F(SlideViewTest, DeletingASlideShowsTheNextOneAndAnEmptiedPresentationGetsANewSlide) {
  struct Row {
    int deleted;
    const char16_t* shown;
    const char16_t* left;
  };
  // A is shown when the view opens, whichever slide is deleted. The slide that moves into the
  // deleted place is shown, so deleting B at 1 shows C. Deleting C at 2 leaves nothing in that
  // place, and the new last slide, B, is shown.
  const Row rows[] = {{1, u"C", u"A;C;"}, {2, u"B", u"A;B;"}, {0, u"B", u"B;C;"}};
  for (const Row& row : rows) {
    // A list never moves its elements, so views opened on earlier decks keep valid pointers while
    // more decks are added.
    CSlideDocument& three = decks.emplace_back();
    three.SetParent(&project);
    for (const char16_t* title : {u"A", u"B", u"C"}) AddSlide(title, nullptr, &three);
    TSlideView* view = Open(&three);
    view->DeleteSlide(three.GetSlides()->GetAt(row.deleted));
    EXPECT_EQ(ShownTitle(view), row.shown) << row.deleted;
    EXPECT_EQ(Titles(three), row.left) << row.deleted;
  }
  AddSlide(u"Only");
  TSlideView* view = Open();
  view->DeleteSlide(view->ActiveSlide());
  ASSERT_EQ(deck.GetSlides()->GetCount(), 1);
  EXPECT_NE(Title(0), u"Only");
  // The single step is the deletion. If the slide added in its place were recorded as well, the
  // user would have to undo twice to get the deleted one back.
  EXPECT_EQ(UndoDepth(view), 1) << "the new slide has no record";
  Run(cmd::kUndo);
  EXPECT_NE(Titles().find(u"Only;"), std::u16string::npos);
}

TEST_F(SlideViewTest, UndoAndRedoRestoreWholeSlides) {
  AddSlide(u"A");
  AddSlide(u"B");
  TSlideView* view = Open();
  // An added slide: undo takes it out and shows the one before, redo brings it back.
  Run(cmd::kSlideNew);
  ASSERT_EQ(deck.GetSlides()->GetCount(), 3);
  // A new slide goes right after the active one, so from A at 0 it lands at 1, before B.
  EXPECT_EQ(view->IndexOfSlide(view->ActiveSlide()), 1);
  deck.GetSlides()->GetAt(1)->SetTitle(u"New");
  Run(cmd::kUndo);
  EXPECT_EQ(Titles(), u"A;B;");
  EXPECT_EQ(ShownTitle(view), u"A");
  Run(cmd::kRedo);
  EXPECT_EQ(deck.GetSlides()->GetCount(), 3);
  EXPECT_EQ(view->IndexOfSlide(view->ActiveSlide()), 1);
  // A changed slide, undone from another slide: the slide is restored and shown.
  Run(cmd::kFirstSlide);
  // The record holds the slide as it is now, so it must be pushed before the change. Pushed after
  // the shape was added, undo would restore the slide with the shape.
  view->PushSlideUndo(sukChanged, view->ActiveSlide());
  AddShape(view, "drawn");
  // Moving away makes undo work on a slide that is not shown. It has to go back to A and load the
  // restored drawing into the chart.
  Run(cmd::kLastSlide);
  Run(cmd::kUndo);
  EXPECT_EQ(ShownTitle(view), u"A");
  EXPECT_EQ(view->fcFlow->Items().GetCount(), 0);
  Run(cmd::kRedo);
  EXPECT_EQ(view->fcFlow->Items().GetCount(), 1);
  // A moved slide.
  const std::u16string order = Titles();
  // `MoveSlide` changes only the order, and the caller records the move afterwards. By then the
  // slide is at index 2, so it is fetched from there and both indexes are passed along.
  ASSERT_TRUE(view->MoveSlide(0, 2));
  view->PushSlideMoveUndo(deck.GetSlides()->GetAt(2), 0, 2);
  EXPECT_EQ(Title(2), u"A");
  Run(cmd::kUndo);
  EXPECT_EQ(Titles(), order);
  Run(cmd::kRedo);
  EXPECT_EQ(Title(2), u"A");
  // With three slides the last valid target is 2, so 3 is refused and no slide moves.
  EXPECT_FALSE(view->MoveSlide(0, 3));
  // Any new record empties the redo stack.
  Run(cmd::kUndo);
  ASSERT_TRUE(view->UndoRedo().CanRedo());
  view->PushSlideUndo(sukChanged, view->ActiveSlide());
  EXPECT_FALSE(view->UndoRedo().CanRedo());
}

TEST_F(SlideViewTest, AGestureInADrawingModeIsOneRecordAndLeavesRecordingAsItWas) {
  AddSlide(u"A");
  TSlideView* view = Open();
  view->SetShapeMode(ntRectangle);
  view->OnSlideMouseDown(view, vcl::TMouseButton::mbLeft, 0, 10, 10);
  // Pressing the button takes the record for the whole gesture and suspends recording; releasing
  // it resumes. What is drawn in between therefore adds no steps of its own.
  EXPECT_TRUE(view->UndoRedo().IsSuspended());
  AddShape(view, "box");
  view->OnSlideMouseUp(view, vcl::TMouseButton::mbLeft, 0, 10, 10);
  EXPECT_FALSE(view->UndoRedo().IsSuspended());
  EXPECT_EQ(UndoDepth(view), 1);
  Run(cmd::kUndo);
  EXPECT_EQ(view->fcFlow->Items().GetCount(), 0);
  view->OnItemResizeStart(view->fcFlow, nullptr, THandleFlag{});
  // The end of a resize must lift what its start put on, even without an item. A suspension left
  // behind would keep later changes from being recorded.
  view->OnItemResizeEnd(view->fcFlow, nullptr, THandleFlag{});
  EXPECT_FALSE(view->UndoRedo().IsSuspended());
}

TEST_F(SlideViewTest, LockModeAndTheDrawingModes) {
  AddSlide(u"A");
  TSlideView* view = Open();
  // Lock mode needs a tool to repeat, so switching it on in select mode picks the rectangle, and
  // switching it off goes back to select. Where a tool is already active, as with the line below,
  // that tool is kept.
  Run(cmd::kSlideMultiInsert);
  EXPECT_TRUE(view->LockMode());
  EXPECT_EQ(view->fcFlow->Mode(), mmShape) << "select mode turns to the rectangle tool";
  Run(cmd::kSlideMultiInsert);
  EXPECT_FALSE(view->LockMode());
  EXPECT_EQ(view->fcFlow->Mode(), mmSelect);
  view->SetLineMode(0);
  Run(cmd::kSlideMultiInsert);
  EXPECT_EQ(view->fcFlow->Mode(), mmLink) << "an active tool stays";
  Run(cmd::kAutoPan);
  EXPECT_EQ(view->fcFlow->Mode(), mmAutoPan);
  // The command is a toggle: a second call leaves panning for select mode and does not bring back
  // the line tool used before.
  Run(cmd::kAutoPan);
  EXPECT_EQ(view->fcFlow->Mode(), mmSelect);
  Run(cmd::kSlideInsertTextBox);
  EXPECT_EQ(view->fcFlow->Mode(), mmText);
  Run(cmd::kSlideDrawFreehand);
  EXPECT_EQ(view->fcFlow->Mode(), mmInk);
  // Ctrl held while drawing, released with the left button down, keeps the tool.
  view->SetLineMode(0);
  WORD ctrl = 17;
  view->OnSlideKeyDown(view, ctrl, 0);
  // The handler takes the key by reference and may have cleared it, so the code is set again
  // before the release.
  ctrl = 17;
  view->OnSlideKeyUp(view, ctrl, vcl::ssLeft);
  EXPECT_EQ(view->fcFlow->Mode(), mmLink);
}

TEST_F(SlideViewTest, TheCommandStatesFollowTheSelectionAndTheClipboard) {
  AddSlide(u"A");
  TSlideView* view = Open();
  TFlowShape* shape = AddShape(view, "box");
  auto* link = new TFlowLink(view->fcFlow, TLinkType{}, TRect(0, 0, 1440, 1440), false);
  view->fcFlow->Items().Add(link);
  auto* ink = new TFlowInk(view->fcFlow, TRect(3000, 3000, 4000, 4000));
  view->fcFlow->Items().Add(ink);
  // The selection is replaced as a whole and a command pass follows, because the actions keep
  // their old states until one has run.
  auto select = [&](std::initializer_list<TFlowItem*> items) {
    view->fcFlow->Selection().Clear();
    for (TFlowItem* item : items) view->fcFlow->Selection().Add(item);
    view->OnUpdateCommands();
  };
  select({});
  EXPECT_TRUE(Enabled(cmd::kCopy)) << "without a selection the slide is copied";
  EXPECT_FALSE(Enabled(cmd::kPaste)) << "nothing on the clipboard";
  EXPECT_FALSE(Enabled(kSlideCmdBold));
  select({link});
  // A lone connector or ink item blocks inserting a picture, but the rule looks at a single
  // selected item only. Ink together with a shape does not block it.
  EXPECT_FALSE(view->PictureInsertAllowed()) << "one connector";
  select({ink});
  EXPECT_FALSE(view->PictureInsertAllowed()) << "one ink item";
  EXPECT_FALSE(Enabled(kSlideCmdBold)) << "no text formats on ink";
  select({shape, ink});
  EXPECT_TRUE(view->PictureInsertAllowed()) << "two items, one of them ink";
  select({shape});
  EXPECT_TRUE(Enabled(kSlideCmdBold));
  vcl::Clipboard().SetAsText(u"words");
  // Putting text on the clipboard does not touch the action itself; Paste becomes available with
  // the next command pass.
  view->OnUpdateCommands();
  EXPECT_TRUE(Enabled(cmd::kPaste));
}

TEST_F(SlideViewTest, TheSlideNumberSettingIsWrittenWhenToggled) {
  AddSlide(u"A");
  TSlideView* view = Open();
  view->OnViewSlideNumbersClick(nullptr);
  EXPECT_FALSE(view->SlideNumbersShown());
  EXPECT_EQ(Value(kViewSlideNumbersKey), u"0");
  // The second click turns the numbers on again, so that the screenshot is taken with them. The
  // messages are processed first to let the chart paint the new shape, and the check asks only
  // that a picture was saved.
  view->OnViewSlideNumbersClick(nullptr);
  AddShape(view, "Our goals for the year", 2880);
  view->fcFlow->Invalidate();
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "slide_view.png").empty());
}

TEST_F(SlideViewTest, TheSlideListRowsCarryTheSlidesIdsNumbersAndEscapedTitles) {
  CSlide* a = AddSlide(u"R&D <plan> \"now\"");
  CSlide* b = AddSlide(u"B");
  // A row's three elements carry the same GUID behind different prefixes, which lets the pane find
  // the slide from any of them. The number comes from the slide's place in the list, counted from
  // 1.
  const std::u16string rows = SlideListRows({a, b});
  const std::u16string g = SlideGuidText(a->GetPersistID());
  EXPECT_NE(rows.find(u"id=\"slide:" + g + u"\""), std::u16string::npos);
  EXPECT_NE(rows.find(u"id=\"span:" + g + u"\""), std::u16string::npos);
  EXPECT_NE(rows.find(u"id=\"textarea:" + g + u"\""), std::u16string::npos);
  // The title becomes part of HTML, so `&`, `<`, `>` and the quotes must be written as entities. A
  // title with raw tags would change the page's structure.
  EXPECT_NE(rows.find(u">R&amp;D &lt;plan&gt; &quot;now&quot;</textarea>"), std::u16string::npos);
  EXPECT_NE(rows.find(u">2:</span>"), std::u16string::npos);
  EXPECT_EQ(rows.find(u"<plan>"), std::u16string::npos);
}

TEST_F(SlideViewTest, TheSlideListPaneRetitlesReordersAndDeletesAsOneStepEach) {
  CSlide* a = AddSlide(u"A");
  CSlide* b = AddSlide(u"B");
  CSlide* c = AddSlide(u"C");
  TSlideView* view = Open();
  CPresentationListTaskPane& pane = *view->ListPane();
  auto row = [](CSlide* slide) { return u"slide:" + SlideGuidText(slide->GetPersistID()); };
  // The slide is found by the GUID after the prefix, whichever prefix it is. An id without a
  // readable GUID gives null.
  EXPECT_EQ(pane.SlideOfId(u"textarea:" + SlideGuidText(b->GetPersistID())), b);
  EXPECT_EQ(pane.SlideOfId(u"slide:nonsense"), nullptr);
  pane.SetElementSelected(row(c));
  EXPECT_EQ(view->ActiveSlide(), c);
  pane.UpdateSlideTitle(row(c), u"Third");
  EXPECT_EQ(Title(2), u"Third");
  Run(cmd::kUndo);
  EXPECT_EQ(Title(2), u"C");
  // Dragging slide 3 to the first place, as the page does it.
  pane.BeginMoveUndo(row(c));
  // The deck is really empty from here until the slides are attached again in their new order.
  // Begin and end of the move enclose all of this, so one undo gives back A, B, C.
  pane.DetachAllSlides();
  EXPECT_EQ(deck.GetSlides()->GetCount(), 0);
  for (CSlide* slide : {c, a, b}) pane.ReattachSlide(row(slide));
  pane.EndMoveUndo(row(c));
  pane.RedrawPresentationList();
  EXPECT_EQ(Titles(), u"C;A;B;");
  Run(cmd::kUndo);
  EXPECT_EQ(Titles(), u"A;B;C;");
  Run(cmd::kRedo);
  EXPECT_EQ(Titles(), u"C;A;B;");
  // A page that reattaches only some slides loses none.
  pane.DetachAllSlides();
  pane.ReattachSlide(row(a));
  // Redrawing puts back the slides still detached, here B and C. Without it they would be missing
  // from the deck after an incomplete drop.
  pane.RedrawPresentationList();
  EXPECT_EQ(deck.GetSlides()->GetCount(), 3);
  // Two deletions in one batch are one step.
  const std::u16string before = Titles();
  pane.BeginBatchUndo();
  pane.DeleteSlide(row(a));
  pane.DeleteSlide(row(b));
  // Closing the batch makes one record of both deletions. One undo brings back the two slides in
  // their places, and one redo removes both again.
  pane.EndBatchUndo();
  EXPECT_EQ(deck.GetSlides()->GetCount(), 1);
  Run(cmd::kUndo);
  EXPECT_EQ(Titles(), before);
  Run(cmd::kRedo);
  EXPECT_EQ(deck.GetSlides()->GetCount(), 1);
}

// Printing runs in a chart of its own: the current slide (the second, two pages wide) is
// pages 2 and 3 of 4, and the view's diagram, active slide and zoom are as before.
TEST_F(SlideViewTest, PrintingTheCurrentSlideLeavesTheShownSlideAlone) {
  const auto drawing = [](bool wide) {
    TFlowChart chart(nullptr);
    chart.Items().Add(new TFlowShape(&chart, ntRectangle, TRect(720, 720, 3600, 2160)));
    // A page is 12240 wide in the page info used below, so a shape starting at 13000 lies on a
    // second page. The slides thus take 1, 2 and 1 pages, and B has pages 2 and 3 of 4.
    if (wide) chart.Items().Add(new TFlowShape(&chart, ntRectangle, TRect(13000, 720, 15880, 2160)));
    std::string text;
    chart.Items().SaveToXml(text, false);
    return text;
  };
  AddSlide(u"A", drawing(false).c_str());
  CSlide* b = AddSlide(u"B", drawing(true).c_str());
  AddSlide(u"C", drawing(false).c_str());
  deck.GetPropertyMap()->SetValue(kActiveSlideKey, SlideGuidText(b->GetPersistID()).c_str());
  TSlideView* view = Open();
  ASSERT_EQ(ShownTitle(view), u"B");
  view->fcFlow->SetZoom(150);
  const int items = view->fcFlow->Items().GetCount();
  view->BeginPrint();
  PRINTJOBINFO settings = MakePrintJobInfo(EPrintJobCreator::kPrintService, u"Talk", 0);
  view->GetPrintSettings(&settings);
  EXPECT_EQ(settings.nToPage, 3);
  // The current slide is asked for as a selection. Counting the pages turns that into a page range
  // and fills in its first and last page, so the settings change along with the count.
  settings.nRange = EPrintRange::prSelection;
  PRINTPAGEINFO pages{0, 12240, 15840};
  view->GetPageCount(&pages, &settings);
  EXPECT_EQ(pages.nPages, 4);
  EXPECT_EQ(settings.nRange, prPages);
  EXPECT_EQ(settings.nFromPage, 2);
  EXPECT_EQ(settings.nToPage, 3);
  view->EndPrint();
  EXPECT_EQ(ShownTitle(view), u"B");
  EXPECT_EQ(view->fcFlow->GetZoom(), 150);
  EXPECT_EQ(view->fcFlow->Items().GetCount(), items);
}

// The export writes one PowerPoint slide per slide, the second (without a title box) on
// the layout without a title, and opens the file; the view's slide and zoom stay.
TEST_F(SlideViewTest, ExportingToPowerPointWritesEverySlideAndLeavesTheViewAlone) {
  std::vector<std::string> opened;
  // The launcher is replaced so that no program starts, and the last argument, the exported file's
  // path, is kept. The earlier launcher is put back right after the export, before an assertion
  // can leave the test.
  const platform::Launcher previous = platform::SetLauncherForTesting([&opened](const std::vector<std::string>& argv) {
    opened.push_back(argv.back());
    return true;
  });
  const auto drawing = [](const char* title) {
    TFlowChart chart(nullptr);
    if (title) {
      auto* box = new TFlowText(&chart, TRect(540, 20, 8460, 740));
      // The tag 1 marks the title box. The export takes the slide's title from that box, so slide
      // B counts as untitled although the deck has a title for it.
      box->Tag = 1;
      box->SetText(title);
      chart.Items().Add(box);
    }
    chart.Items().Add(new TFlowShape(&chart, ntRectangle, TRect(1440, 1440, 4320, 2880)));
    std::string text;
    chart.Items().SaveToXml(text, false);
    return text;
  };
  deck.SetName(u"Review");
  AddSlide(u"A", drawing("Agenda").c_str());
  CSlide* b = AddSlide(u"B", drawing(nullptr).c_str());
  AddSlide(u"C", drawing("Results").c_str());
  deck.GetPropertyMap()->SetValue(kActiveSlideKey, SlideGuidText(b->GetPersistID()).c_str());
  TSlideView* view = Open();
  view->fcFlow->SetZoom(150);
  const int items = view->fcFlow->Items().GetCount();
  view->OnExportToPowerPointClick(nullptr);
  platform::SetLauncherForTesting(previous);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("Review"), std::string::npos) << opened[0];
  EXPECT_EQ(ShownTitle(view), u"B");
  EXPECT_EQ(view->fcFlow->GetZoom(), 150);
  EXPECT_EQ(view->fcFlow->Items().GetCount(), items);
  // Reading the file back needs Python. Without it the test ends here, and the checks on the view
  // and the opened file have already been made.
  if (!lvtest::RequireTool("python3")) return;
  const std::string slides =
      lvtest::RunTool("python3 " + lvtest::ShellQuoted(lvtest::SourceFile("lv/tests/slideview/data/pptx_slides.py")) +
                      " " + lvtest::ShellQuoted(opened[0]));
  EXPECT_NE(slides.find("slide 1 obj title=Agenda\n  picture"), std::string::npos) << slides;
  EXPECT_NE(slides.find("slide 2 objOnly untitled\n  picture"), std::string::npos) << slides;
  EXPECT_NE(slides.find("slide 3 obj title=Results\n  picture"), std::string::npos) << slides;
}

// The web page: a picture per slide, the viewer's script and one list entry per title.
TEST_F(SlideViewTest, SavingAsAWebPageWritesEverySlidePictureAndTheViewer) {
  const std::string shape = [] {
    TFlowChart chart(nullptr);
    chart.Items().Add(new TFlowShape(&chart, ntRectangle, TRect(1440, 1440, 4320, 2880)));
    std::string text;
    chart.Items().SaveToXml(text, false);
    return text;
  }();
  AddSlide(u"Agenda", shape.c_str());
  AddSlide(u"Cost < Plan", shape.c_str());
  AddSlide(u"Results", shape.c_str());
  TSlideView* view = Open();
  const std::string folder = lvtest::FreshFolder("slides web");
  // The pictures and the script go into a folder named after the page, "talk_files" for
  // "talk.htm", and the page refers to them by a relative path.
  ASSERT_TRUE(view->SaveAsWebPage(platform::FromUtf8(folder + "talk.htm"), eiAll, 0));
  for (const char* file : {"Slide1.png", "Slide2.png", "Slide3.png", "Viewer.js"})
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "talk_files/" + file)) << file;
  const std::string page = lvtest::ReadAll(folder + "talk.htm");
  EXPECT_NE(page.find(">Cost &lt; Plan</A>"), std::string::npos);
  EXPECT_NE(page.find("src=\"talk_files/Slide3.png\""), std::string::npos);
  // Pictures were made of all three slides, yet the view must still show the one it showed before.
  EXPECT_EQ(ShownTitle(view), u"Agenda");
}

// Every item of the containers and the pop-up as built, with the states of a command pass.
TEST_F(SlideViewTest, TheMenusAreAsKept) {
  AddSlide(u"Agenda");
  TSlideView* view = Open();
  // The kept menus include the items' states, so a command pass has to set them before the
  // comparison.
  view->OnUpdateCommands();
  lvtest::ExpectMenusAsKept(*view, "slide");
}

}  // namespace
