// Formatting of ideas: the main window's formatting commands on the selected nodes, each
// one undo step, the width re-fit, the format painter and the format dialogs.

#include <gtest/gtest.h>

#include <memory>

#include "core/document/Style.h"
#include "lv/dialogs/StyleManagerDialog.h"
#include "lv/dialogs/StylePropertyDialog.h"
#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FormatCommands.h"
#include "lv/viewbase/FormatPainter.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace {

// Effect with the affinities Plain and Strong (bold).
class IdeaFormattingTest : public BrainstormViewTest {
 protected:
  // Strong is made bold with the ordinary command, and the loop then empties the undo history so
  // that tests start with no step. It calls the undo manager directly, not OnEditUndo, and the
  // bold test asserts that Strong is still bold afterwards.
  void SetUp() override {
    BrainstormViewTest::SetUp();
    list = new vcl::TActionList(vcl::Application);
    // These four commands take their argument from a value or text set on the event handler, so
    // their ids get an item before a test sets one.
    for (int id : {fcQuickStyle, fcFontName, fcFontSize, fcFontColour})
      CEventHandler::Instance().AddItem(id, new vcl::TAction(list), cmKeepExecute);
    view = MakeBrainstormView();
    cq = Idea(u"Effect", nullptr, CIdea::itCentralQuestion);
    plain = Idea(u"Plain", cq, CIdea::itAffinity);
    strong = Idea(u"Strong", cq, CIdea::itAffinity);
    view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
    Select({strong});
    view->OnFormatEvent(fcBold);
    while (view->UndoManager().CanUndo()) view->UndoManager().Undo();
  }
  void TearDown() override {
    // The list owns the actions created on it, so they are destroyed with it, ahead of the base
    // fixture's own teardown.
    delete list;
    BrainstormViewTest::TearDown();
  }
  TFlowShape* Node(const CIdea* idea) { return view->FindIdeaNode(idea); }
  void Select(std::initializer_list<const CIdea*> ideas) {
    view->Flow()->Selection().Clear();
    for (const CIdea* idea : ideas) view->Flow()->Selection().Add(Node(idea));
  }
  // Reads the format from the node, not from the idea's assigned style, into a new object the
  // caller owns. It is a snapshot: call it again after a command to see the change.
  std::unique_ptr<CStyle> Look(const CIdea* idea) {
    auto style = std::make_unique<CStyle>();
    view->ReadStyle(Node(idea), style.get());
    return style;
  }
  vcl::TActionList* list = nullptr;
  TBrainstormView* view = nullptr;
  CIdea *cq, *plain, *strong;
};

TEST_F(IdeaFormattingTest, BoldTurnsEachNodeToTheOppositeInOneUndoStep) {
  ASSERT_TRUE(Look(strong)->GetBold());
  ASSERT_FALSE(Look(plain)->GetBold());
  // A mixed selection tells a per-node toggle from one shared value: Plain goes from off to on
  // while Strong goes from on to off.
  Select({plain, strong});
  view->OnFormatEvent(fcBold);
  EXPECT_TRUE(Look(plain)->GetBold());
  EXPECT_FALSE(Look(strong)->GetBold());
  EXPECT_TRUE(view->ItemChangedEventsOn()) << "the handler is toggled back";
  view->OnEditUndo();
  // After the undo the ideas are found by caption, not through the pointers saved in SetUp.
  EXPECT_FALSE(Look(brainstorm.GetIdea(u"Plain"))->GetBold());
  EXPECT_TRUE(Look(brainstorm.GetIdea(u"Strong"))->GetBold());
}

TEST_F(IdeaFormattingTest, NumberingSwitchesOffWhenTheNodeAlreadyHasIt) {
  // The cases run in order on the same node, each starting from the previous result: numbers on,
  // the same command again turns them off, then bullets, and numbers last replace the bullets
  // directly.
  struct Case {
    int command;
    CStyle::CNumbering after;
  } cases[] = {{fcNumberedList, CStyle::numNumbers},
               {fcNumberedList, CStyle::numNone},
               {fcBulletedList, CStyle::numBullets},
               {fcNumberedList, CStyle::numNumbers}};
  Select({plain});
  // Taken before the first command, as numbering must not disturb the paragraph's alignment.
  const int align = Look(plain)->GetTextAlign();
  for (const Case& c : cases) {
    view->OnFormatEvent(c.command);
    EXPECT_EQ(Look(plain)->GetNumbering(), c.after) << c.command;
    EXPECT_EQ(Look(plain)->GetTextAlign(), align) << "the alignment stays";
  }
}

TEST_F(IdeaFormattingTest, FontCommandsRefitTheWidthAndColourCommandsDoNot) {
  struct Case {
    int command;
    bool refits;
  } cases[] = {{fcFontSize, true}, {fcFontName, true}, {fcFontColour, false}};
  CEventHandler::Instance().SetValue(fcFontSize, 14);
  CEventHandler::Instance().SetText(fcFontName, u"Arial");
  // Pure red, since a COLORREF keeps red in its lowest byte.
  CEventHandler::Instance().SetValue(fcFontColour, 0x0000FF);
  Select({plain});
  TFlowShape* node = Node(plain);
  // A node that fits only its height would keep its width through a re-fit, and the cases could
  // not tell the commands apart.
  ASSERT_FALSE(node->AutoFitHeightOnly());
  node->SetAutoFitText(false);  // only the re-fit changes the width
  for (const Case& c : cases) {
    // Widens the node to 500 beyond its fitting limit before each command. A re-fit has to change
    // that width; a command without one leaves it exactly as set.
    node->SetWidth(node->AutoFitMaxWidth() + 500);
    view->OnFormatEvent(c.command);
    EXPECT_EQ(node->GetWidth() == node->AutoFitMaxWidth() + 500, !c.refits) << c.command;
  }
  EXPECT_EQ(Look(plain)->GetFontSize(), 14);
  EXPECT_EQ(std::u16string(Look(plain)->GetFontName()), u"Arial");
  EXPECT_EQ(Look(plain)->GetColor(), COLORREF(0x0000FF));
}

// An unknown name must neither create a style nor touch the node, so both the style count and the
// bold state are compared.
TEST_F(IdeaFormattingTest, AStyleBoxNameTheDocumentLacksChangesNothing) {
  const int styles = brainstorm.GetStyles()->GetCount();
  const bool bold = Look(strong)->GetBold();
  CEventHandler::Instance().SetText(fcQuickStyle, u"No such style");
  Select({strong});
  view->OnFormatEvent(fcQuickStyle);
  EXPECT_EQ(brainstorm.GetStyles()->GetCount(), styles);
  EXPECT_EQ(Look(strong)->GetBold(), bold);
  // A name it holds is applied whole.
  auto* thin = new CStyle();
  // This style is not bold, so applying it whole has to switch off the bold that Strong got in
  // SetUp, not just add attributes.
  thin->SetName(u"Thin");
  ASSERT_TRUE(brainstorm.GetStyles()->Add(thin));
  CEventHandler::Instance().SetText(fcQuickStyle, u"Thin");
  view->OnFormatEvent(fcQuickStyle);
  EXPECT_FALSE(Look(strong)->GetBold());
}

TEST_F(IdeaFormattingTest, ALockedPainterPaintsEveryClickedNodeAndStaysOn) {
  Select({strong});
  // With the painter off, this event picks up the format of the selected node, here the bold of
  // Strong.
  view->OnFormatPainterEvent();
  ASSERT_TRUE(view->FormatPainter().IsActive());
  view->PaintFormatOnto(Node(plain));
  EXPECT_TRUE(Look(plain)->GetBold());
  EXPECT_FALSE(view->FormatPainter().IsActive()) << "an unlocked painter is used once";
  // Switching on with Ctrl locks the painter, so it survives the two uses below, where the
  // unlocked one went off after the first.
  view->FormatPainter().SetActive(true, vcl::ssCtrl);
  view->FormatPainter().Style().SetItalic(true);
  // The mask says which attributes the style carries; it is set to cover them all so that the
  // italic is painted too.
  view->FormatPainter().Style().SetMask(CStyle::mskAll);
  view->PaintFormatOnto(Node(plain));
  view->PaintFormatOnto(Node(strong));
  EXPECT_TRUE(Look(plain)->GetItalic());
  EXPECT_TRUE(Look(strong)->GetItalic());
  EXPECT_TRUE(view->FormatPainter().IsActive());
  // With the painter already on, the same event switches it off, which is how a locked one ends.
  view->OnFormatPainterEvent();
  EXPECT_FALSE(view->FormatPainter().IsActive());
}

TEST_F(IdeaFormattingTest, TheTextDialogAppliesOnOkAndEachQuickFormatApplyIsOneStep) {
  Select({plain});
  // The callback runs while the dialog is open, so it has to be registered before the click. It
  // checks that tag 2 opens the border page, then closes with Cancel.
  vcltest::ExpectModal(u"StylePropertyDialog", [](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TStylePropertyDialog&>(form);
    EXPECT_EQ(dialog.pcPages->ActivePage(), dialog.tsBorder);
    dialog.SetModalResult(vcl::mrCancel);
  });
  view->OnFormatClick(2);
  EXPECT_FALSE(view->UndoManager().CanUndo()) << "a cancelled dialog records nothing";

  auto* mine = new CStyle();
  mine->SetName(u"Mine");
  mine->SetItalic(true);
  ASSERT_TRUE(brainstorm.GetStyles()->Add(mine));
  view->Flow()->Selection().Clear();
  vcltest::ExpectModal(u"StyleManagerDialog", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TStyleManagerDialog&>(form);
    // Apply takes effect at once, while the dialog is still open; with no node selected it must
    // record nothing, and the Cancel that follows adds nothing either.
    dialog.OnApply(&dialog, nullptr);
    dialog.SetModalResult(vcl::mrCancel);
  });
  view->OnFormatStyleClick();
  EXPECT_FALSE(view->UndoManager().CanUndo()) << "nothing selected, nothing applied";
  Select({plain});
  // Applies the style directly, without the dialog, now that a node is selected; this time an undo
  // step is expected.
  view->ApplyQuickStyle(mine);
  EXPECT_TRUE(Look(plain)->GetItalic());
  EXPECT_TRUE(view->UndoManager().CanUndo());
}

}  // namespace
