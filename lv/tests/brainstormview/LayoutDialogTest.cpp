// The brainstorm layout dialog: which controls show for the chosen layout, the widths in
// every display unit (shown converted with the unit's suffix and bounds, stored in twips
// cut toward zero), what OK writes and leaves alone, and the view's Layout command, which
// applies the new options to every idea node.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/model/RuntimeManager.h"
#include "groundwork/NumberUtil.h"
#include "lv/brainstormview/LayoutDialog.h"
#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Operates the layout dialog as a user would and checks the layout keys it leaves in the
// document's property map, then runs the view's Layout command and checks the chart's nodes. Every
// test starts from the same stored keys, a fishbone with growing widths, which the dialog reads
// when it is set up and OK writes back. The display unit comes from the settings, so it must be
// set before the dialog opens. In the command tests the dialog's answer has to be registered
// before the command is called, because the command shows the dialog modally.
class LayoutDialogTest : public BrainstormViewTest {
 protected:
  void SetUp() override {
    BrainstormViewTest::SetUp();
    SetKeys({{u"\\Layout\\Type", u"0"},
             {u"\\Layout\\Direction", u"1"},
             {u"\\Layout\\ChangeOutlineLayout", u"1"},
             {u"\\Layout\\ChangeLevel", u"2"},
             {u"\\Layout\\ShapeWidthType", u"0"},
             {u"\\Layout\\GrowMaxWidth", u"1440"},
             {u"\\Layout\\FixWidth", u"2880"},
             {u"\\Layout\\OverrideWidths", u"1"}});
  }
  void SetKeys(std::initializer_list<std::pair<const char16_t*, const char16_t*>> keys) {
    for (const auto& [key, value] : keys) brainstorm.GetPropertyMap()->SetValue(key, value);
  }
  void SetDisplayUnits(int units) { settings->SetNumeric(u"\\General\\Display", u"DisplayUnits", units); }
  // The returned pointer destroys the dialog when it goes out of scope, so each pass of a loop
  // gets a fresh one that reads the current keys and units.
  std::unique_ptr<TLayoutDialog> Open(EEditPermission permission = EEditPermission::kEdit) {
    auto dialog = std::unique_ptr<TLayoutDialog>(New<TLayoutDialog>(main));
    dialog->Setup(permission, &brainstorm);
    return dialog;
  }
};

TEST_F(LayoutDialogTest, AFishboneHidesTheTreeControlsUntilTreeAndTopToBottomAreChosen) {
  auto dialog = Open();
  EXPECT_EQ(dialog->cbLayoutStyle->ItemIndex(), 0);
  EXPECT_FALSE(dialog->cbDirection->Visible());
  EXPECT_FALSE(dialog->lblDirection->Visible());
  EXPECT_FALSE(dialog->xbChangeLevel->Visible());
  dialog->cbLayoutStyle->UserChoose(1);
  EXPECT_TRUE(dialog->cbDirection->Visible());
  EXPECT_TRUE(dialog->lblDirection->Visible());
  // The stored direction is loaded even while the box is hidden, so it is already selected when
  // the tree controls appear.
  EXPECT_EQ(dialog->cbDirection->ItemIndex(), 1);
  EXPECT_FALSE(dialog->xbChangeLevel->Visible()) << "right to left has no outline";
  // Index 3 is top to bottom, the direction that offers the outline level.
  dialog->cbDirection->UserChoose(3);
  EXPECT_TRUE(dialog->xbChangeLevel->Visible());
  EXPECT_TRUE(dialog->seLevel->Visible());
  EXPECT_TRUE(dialog->seLevel->Enabled()) << "the outline switch is stored on";
  dialog->xbChangeLevel->SetChecked(false);
  EXPECT_FALSE(dialog->seLevel->Enabled());
  dialog->cbLayoutStyle->UserChoose(0);
  EXPECT_FALSE(dialog->cbDirection->Visible());
  EXPECT_FALSE(dialog->seLevel->Visible());
}

TEST_F(LayoutDialogTest, WidthsAreShownInTheDisplayUnitAndStoredInTwipsCutTowardZero) {
  // Twips are 1440 to the inch, so 1.5 in gives 2160. The centimetre case shows a factor of 567: 3
  // x 567 is 1701, whereas 3 / 2.54 x 1440 is 1700.79 and would be cut to 1700. In millimetres,
  // 33.33 x 56.7 is 1889.8, stored as 1889.
  struct TCase {
    int units;
    const char16_t* suffix;
    double min, max, step;
    double shown;    // of the stored 1440 twips
    double entered;  // typed into the grow box
    int stored;
  } const cases[] = {
      {0, u" in", 0.5, 4, 0.25, 1, 1.5, 2160},     {1, u" cm", 1, 10, 1, 2.54, 3, 1701},
      {2, u" mm", 10, 100, 10, 25.4, 33.33, 1889}, {3, u" tw", 720, 5760, 360, 1440, 1000.75, 1000},
      {7, u" in", 0.5, 4, 0.25, 1, 2, 2880},  // no width unit: inches
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.units);
    SetDisplayUnits(c.units);
    // The previous case's OK overwrote this width; without the reset the centimetre case would
    // open with 2160 twips instead of 1440.
    SetKeys({{u"\\Layout\\GrowMaxWidth", u"1440"}});
    auto dialog = Open();
    TSpinEdit& box = *dialog->seGrowWidth;
    EXPECT_EQ(box.Suffix(), c.suffix);
    EXPECT_EQ(dialog->seFixWidth->Suffix(), c.suffix);
    EXPECT_DOUBLE_EQ(box.Min(), c.min);
    EXPECT_DOUBLE_EQ(box.Max(), c.max);
    EXPECT_DOUBLE_EQ(box.Increment(), c.step);
    // The expected text goes through the box's own formatting, so the test does not fix the number
    // of decimals itself.
    EXPECT_EQ(box.Text(), box.FormatValue(c.shown) + c.suffix);
    box.SetValue(c.entered);
    dialog->OnOkClick(nullptr);
    EXPECT_EQ(Key(u"\\Layout\\GrowMaxWidth"), groundwork::BaseIntToStr(c.stored, 10));
    EXPECT_EQ(Key(u"\\Layout\\FixWidth"), u"2880") << "only the ticked width is written";
  }
}

TEST_F(LayoutDialogTest, OkOnAFishboneLeavesTheTreeKeysAndWritesTheUntickedOverrideAsZero) {
  auto dialog = Open();
  EXPECT_FALSE(dialog->xbChangeWidths->Checked()) << "whatever is stored";
  dialog->rbFixWidth->SetChecked(true);
  // The width boxes are enabled and disabled during idle processing, so one idle pass is needed
  // before checking them.
  Application->DoIdle();
  EXPECT_TRUE(dialog->seFixWidth->Enabled());
  EXPECT_FALSE(dialog->seGrowWidth->Enabled());
  // Set after the dialog has read its keys. Had OK written the tree values back, these would
  // return to 1, 1 and 2, so a surviving 9 proves they were not touched.
  SetKeys({{u"\\Layout\\Direction", u"9"}, {u"\\Layout\\ChangeOutlineLayout", u"9"}, {u"\\Layout\\ChangeLevel", u"9"}});
  dialog->OnOkClick(nullptr);
  EXPECT_EQ(Key(u"\\Layout\\Type"), u"0");
  for (const char16_t* key : {u"\\Layout\\Direction", u"\\Layout\\ChangeOutlineLayout", u"\\Layout\\ChangeLevel"})
    EXPECT_EQ(Key(key), u"9") << platform::ToUtf8(key);
  EXPECT_EQ(Key(u"\\Layout\\ShapeWidthType"), u"1");
  EXPECT_EQ(Key(u"\\Layout\\OverrideWidths"), u"0");
}

TEST_F(LayoutDialogTest, ATopToBottomTreeWritesItsOutlineLevelOrSwitchesTheOutlineOff) {
  for (bool outline : {true, false}) {
    // The first pass stores level 4. Putting back 2 lets the second pass show that the 4 entered
    // with the outline off is not written.
    SetKeys({{u"\\Layout\\ChangeLevel", u"2"}});
    auto dialog = Open();
    dialog->cbLayoutStyle->UserChoose(1);
    dialog->cbDirection->UserChoose(3);
    dialog->xbChangeLevel->SetChecked(outline);
    dialog->seLevel->SetValue(4);
    dialog->OnOkClick(nullptr);
    EXPECT_EQ(Key(u"\\Layout\\Type"), u"1");
    EXPECT_EQ(Key(u"\\Layout\\Direction"), u"3");
    EXPECT_EQ(Key(u"\\Layout\\ChangeOutlineLayout"), outline ? u"1" : u"0");
    EXPECT_EQ(Key(u"\\Layout\\ChangeLevel"), outline ? u"4" : u"2") << "an outline switched off keeps its level";
  }
}

TEST_F(LayoutDialogTest, WithoutEditPermissionOkIsDisabled) {
  EXPECT_FALSE(Open(EEditPermission::kReadOnly)->btnOk->Enabled());
  EXPECT_TRUE(Open(EEditPermission::kEdit)->btnOk->Enabled());
}

// Adds a view showing a question, an affinity and an idea below it. The base setup runs first, so
// the view is created with the layout keys already stored.
class LayoutCommandTest : public LayoutDialogTest {
 protected:
  void SetUp() override {
    LayoutDialogTest::SetUp();
    view = MakeBrainstormView();
    cq = Idea(u"Effect", nullptr, CIdea::itCentralQuestion);
    people = Idea(u"People", cq, CIdea::itAffinity);
    training = Idea(u"Training of the night shift on the new press", people);
    view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
    view->LayoutDiagram();
  }
  TBrainstormView* view = nullptr;
  CIdea *cq, *people, *training;
};

TEST_F(LayoutCommandTest, CancelChangesNothingAndOkGivesEveryIdeaNodeTheNewRule) {
  // Unit 3 is twips, so the 2160 entered below is also the expected node width, with no
  // conversion.
  SetDisplayUnits(3);
  ExpectModalResult(u"LayoutDialog", mrCancel);
  view->OnFormatLayoutClick();
  EXPECT_EQ(Key(u"\\Layout\\ShapeWidthType"), u"0");
  EXPECT_EQ(view->Options().shapeWidthType, swGrow);

  // Building the map may have marked the project changed; clearing the flag ties the later check
  // to the command.
  CRuntimeManager::Instance().SetDirty(false);
  ExpectModal(u"LayoutDialog", [](TCustomForm& form) {
    auto& dialog = static_cast<TLayoutDialog&>(form);
    dialog.cbLayoutStyle->UserChoose(1);
    dialog.cbDirection->UserChoose(0);
    dialog.rbFixWidth->SetChecked(true);
    dialog.seFixWidth->SetValue(2160);
    dialog.btnOk->Click();
  });
  view->OnFormatLayoutClick();
  // No script left over means the dialog really opened and ran its answer; otherwise the checks
  // inside it could be skipped unnoticed.
  EXPECT_EQ(PendingScripts(), 0);
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
  EXPECT_EQ(view->Options().layoutType, blTree);
  EXPECT_EQ(view->Options().fixWidth, 2160);
  EXPECT_TRUE(view->ItemChangedEventsOn()) << "the handler is toggled back";
  for (const CIdea* idea : {cq, people, training}) {
    TFlowShape* node = view->FindIdeaNode(idea);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetWidth(), 2160) << platform::ToUtf8(idea->GetCaption());
    EXPECT_TRUE(node->AutoFitHeightOnly());
    // With a fixed width only the height follows the text, so the growing limit is 0.
    EXPECT_EQ(node->AutoFitMaxWidth(), 0);
  }
}

// The chart marks a node the user resized; the layout command keeps its width unless the
// dialog's override is ticked, which gives it the rule again and clears the mark.
TEST_F(LayoutCommandTest, ANodeSizedByHandKeepsItsWidthUnlessTheOverrideIsTicked) {
  TFlowShape* resized = view->FindIdeaNode(people);
  // The drag starts at the node's right edge and goes through begin, move and end, 1500 twips
  // outward, as a mouse resize would.
  const TPoint edge(resized->GetLeft() + resized->GetWidth(), resized->GetTop());
  resized->Track(hfRight, edge, tmBegin, false);
  resized->Track(hfRight, {edge.X + 1500, edge.Y}, tmMove, false);
  resized->Track(hfRight, {edge.X + 1500, edge.Y}, tmEnd, false);
  ASSERT_TRUE(resized->Modified);
  SetDisplayUnits(3);
  // Read after the drag, so it is the width the user gave the node.
  const int width = resized->GetWidth();
  auto layout = [&](bool override) {
    ExpectModal(u"LayoutDialog", [override](TCustomForm& form) {
      auto& dialog = static_cast<TLayoutDialog&>(form);
      dialog.rbFixWidth->SetChecked(true);
      dialog.seFixWidth->SetValue(2160);
      dialog.xbChangeWidths->SetChecked(override);
      dialog.btnOk->Click();
    });
    view->OnFormatLayoutClick();
  };
  // The run without the override must come first: the other one clears the mark, and the node
  // would no longer count as sized by hand.
  layout(false);
  EXPECT_EQ(resized->GetWidth(), width);
  EXPECT_TRUE(resized->Modified);
  EXPECT_TRUE(resized->AutoFitHeightOnly()) << "the rule's fitting still applies";
  EXPECT_EQ(view->FindIdeaNode(training)->GetWidth(), 2160);
  layout(true);
  EXPECT_EQ(resized->GetWidth(), 2160);
  EXPECT_FALSE(resized->Modified);
}

TEST_F(LayoutCommandTest, Picture) {
  SetDisplayUnits(1);
  ExpectModal(u"LayoutDialog", [](TCustomForm& form) {
    auto& dialog = static_cast<TLayoutDialog&>(form);
    dialog.cbLayoutStyle->UserChoose(1);
    dialog.cbDirection->UserChoose(3);
    // Handles pending messages so that the newly shown controls are in place before the picture is
    // taken.
    Application->ProcessMessages();
    EXPECT_NE(SaveScreenshot(form, "brainstorm-layout-dialog.png"), "");
    form.SetModalResult(mrCancel);
  });
  view->OnFormatLayoutClick();
}

}  // namespace
