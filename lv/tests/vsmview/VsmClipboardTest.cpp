// The value stream map view's clipboard: shapes go with their activities, text and RTF of
// other programs become Process shapes, and an in-place edit keeps the commands to its
// text. Outside programs judge the activity block.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "core/vsm/VsmActivity.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/dialogs/PasteSpecialDialog.h"
#include "lv/tests/vsmview/VsmViewFixture.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/vsmview/VsmActivityFragment.h"
#include "platform/base/Utf.h"
#include "testkit/TestFiles.h"

namespace {

// Goes through the command router by way of Run. Unlike the manager's own Undo(), which only hands
// over a snapshot, the command is expected to restore the chart and the activities.
constexpr int kUndo = 111;
// Has to equal the type under which the view stores its block; otherwise ActivityBlock() finds
// nothing and returns an empty string.
const std::string kActivityMime = "application/x-lv;name=LV VsmActivity Format";

// Adds a second map of the same project, and helpers that read or replace clipboard blocks
// directly, so that a test can play the part of another program.
class VsmClipboardTest : public VsmViewTest {
 protected:
  void SetUp() override {
    VsmViewTest::SetUp();
    other.SetParent(&project);
  }
  // The activity block as copied, without its closing NUL.
  std::string ActivityBlock() {
    const auto block = clipboard.Data(kActivityMime, vcl::kMaxClipboardBlock);
    if (!block || block->empty()) return {};
    EXPECT_EQ(block->back(), 0) << "the block ends with its NUL";
    // The XML tools get the text without the NUL; a test that puts the block back on the clipboard
    // appends it again.
    return std::string(block->begin(), block->end() - 1);
  }
  // As another program would: the clipboard as it is, one block replaced.
  void ReplaceBlock(const std::string& mime, const std::string& bytes) {
    // SetForeign gets the complete new contents, so the present blocks are copied first. Passing
    // the one block alone would lose the diagram that lies beside it.
    vcl::IClipboardStore::Items items;
    for (const std::string& type : clipboard.Types())
      if (auto data = clipboard.Data(type, vcl::kMaxClipboardBlock)) items.emplace(type, vcl::TClipboardData(*data));
    // A plain emplace would keep the block already copied under this type; insert_or_assign
    // overwrites it.
    items.insert_or_assign(mime, vcl::TClipboardData(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
    clipboard.SetForeign(std::move(items));
  }
  void SetText(const std::string& text) {
    clipboard.SetForeign(
        {{"text/plain;charset=utf-8", vcl::TClipboardData(std::vector<std::uint8_t>(text.begin(), text.end()))}});
  }
  // Keeps the chart's item order and leaves out connectors and other items that are not shapes.
  // Tests rely on that order, taking back() for the shape pasted last.
  static std::vector<TFlowShape*> Shapes(TVsmView* view) {
    std::vector<TFlowShape*> shapes;
    for (int i = 0; i < view->fcFlow->Items().GetCount(); ++i)
      if (auto* shape = dynamic_cast<TFlowShape*>(view->fcFlow->Items().GetItem(i))) shapes.push_back(shape);
    return shapes;
  }
  static std::u16string CycleTime(TFlowItem* shape) { return ActivityOf(shape)->GetCycleTime(); }

  CVsmDocument other;
  // A deque, because emplace_back leaves the elements already in it where they are, and the views
  // of earlier cases are still open on them.
  std::deque<CVsmDocument> maps;  // outlive the views, which the main window frees
};

TEST_F(VsmClipboardTest, TheWholeMapPastesIntoAnotherMapWithItsDataAndFreshTags) {
  TVsmView* source = Open();
  TFlowShape* cut = AddShape(source, ntVsmProcess, "Cut");
  TFlowShape* weld = AddShape(source, ntVsmProcess, "Weld", 4320);
  AddShape(source, ntVsmInventory, "", 7200);
  ActivityOf(cut)->SetCycleTime(u"12");
  ActivityOf(weld)->SetCycleTime(u"30");
  // With nothing selected, copying takes the whole map, here all three shapes.
  Select(source, {});
  source->OnEditCopy(nullptr);
  ASSERT_FALSE(ActivityBlock().empty());

  TVsmView* target = Open(&other);
  AddShape(target, ntVsmProcess, "Paint");
  target->OnEditPaste(nullptr);
  // Paint was there before and three activities were pasted, which makes four.
  ASSERT_EQ(other.GetActivities()->GetCount(), 4);
  std::set<int> tags;
  std::vector<std::u16string> cycleTimes;
  for (TFlowShape* shape : Shapes(target)) {
    ASSERT_NE(shape->Data, nullptr);
    EXPECT_EQ(shape->Tag, ActivityOf(shape)->GetTag()) << "each shape is bound to its activity";
    EXPECT_EQ(ActivityOf(shape)->GetDocument(), &other);
    tags.insert(shape->Tag);
    cycleTimes.push_back(CycleTime(shape));
  }
  // The set merges equal tags, so a size of four proves that no two shapes share one, Paint's
  // included.
  EXPECT_EQ(tags.size(), 4u) << "every pasted activity has a tag of its own";
  // Paint comes first with no cycle time, then Cut, Weld and the inventory in the order they were
  // drawn in the source map.
  EXPECT_EQ(cycleTimes, (std::vector<std::u16string>{u"", u"12", u"30", u""}));
}

TEST_F(VsmClipboardTest, OneShapePastedInItsOwnMapIsACopyOneGridStepAwayAndOneUndoStep) {
  TVsmView* view = Open();
  TFlowShape* weld = AddShape(view, ntVsmProcess, "Weld");
  ActivityOf(weld)->SetCycleTime(u"30");
  Select(view, {weld});
  view->OnEditCopy(nullptr);
  view->OnEditPaste(nullptr);
  ASSERT_EQ(Activities(), 2);
  TFlowShape* copy = Shapes(view).back();
  ASSERT_NE(copy, weld);
  // The original is still in the map, so the copy cannot keep its tag.
  EXPECT_NE(copy->Tag, weld->Tag);
  EXPECT_EQ(CycleTime(copy), u"30");
  EXPECT_EQ(std::u16string(ActivityOf(copy)->GetCaption()), u"Weld");
  EXPECT_EQ(copy->GetLeft() - weld->GetLeft(), view->fcFlow->Grid().MajorWidth());
  EXPECT_EQ(copy->GetTop() - weld->GetTop(), view->fcFlow->Grid().MajorHeight());
  // Pasted activities wait here until a shape takes them; one left waiting could bind to a shape
  // drawn later.
  EXPECT_TRUE(view->PendingActivities().empty());
  Run(kUndo);
  EXPECT_EQ(Shapes(view).size(), 1u);
  EXPECT_EQ(Activities(), 1);
}

TEST_F(VsmClipboardTest, PastingTheWholeMapIsOneUndoStep) {
  TVsmView* view = Open();
  // The shapes start at 1440, 4320 and 7200, and each gets a cycle time, so every copied shape
  // brings activity data with it.
  for (int i = 0; i < 3; ++i) ActivityOf(AddShape(view, ntVsmProcess, "Step", 1440 + 2880 * i))->SetCycleTime(u"7");
  Select(view, {});
  view->OnEditCopy(nullptr);
  view->OnEditPaste(nullptr);
  ASSERT_EQ(Shapes(view).size(), 6u);
  Run(kUndo);
  EXPECT_EQ(Shapes(view).size(), 3u) << "one step takes the whole paste back";
  EXPECT_EQ(Activities(), 3);
}

TEST_F(VsmClipboardTest, TheActivityBlockIsXmlWithOneActivityPerCopiedShape) {
  // Without xmllint the test ends here and checks nothing about the block.
  if (!lvtest::RequireTool("xmllint")) return;
  TVsmView* view = Open();
  TFlowShape* a = AddShape(view, ntVsmProcess, "Cut");
  TFlowShape* b = AddShape(view, ntVsmProcess, "Weld", 4320);
  AddShape(view, ntVsmProcess, "Left out", 7200);
  auto* link = new TFlowLink(view->fcFlow, ltLine, a, hfRight, b, hfLeft, /*withCaption=*/false);
  view->fcFlow->Items().Add(link);
  // The connector is copied too but has no activity, so the block must hold two entries for these
  // three items. The unselected third shape must not appear.
  Select(view, {a, link, b});
  view->OnEditCopy(nullptr);
  const std::string file = lvtest::FreshPath("vsm-activities.xml");
  lvtest::WriteAll(file, ActivityBlock());
  EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + lvtest::ShellQuoted(file)).status, 0);
  auto run = [&](const std::string& path) {
    return lvtest::RunTool("xmllint --xpath '" + path + "' " + lvtest::ShellQuoted(file) + " 2>/dev/null");
  };
  EXPECT_EQ(run("name(/*)"), "Package\n");
  EXPECT_EQ(run("count(/Package/VsmActivity)"), "2\n");
  // XPath counts from 1, so [2] is the second activity, that of b.
  EXPECT_NE(run("/Package/VsmActivity[2]/Caption/text()").find("Weld"), std::string::npos) << "in selection order";
}

TEST_F(VsmClipboardTest, ActivitiesNoPastedShapeTakesLeaveTheMapAndBindToNothingLater) {
  TVsmView* view = Open();
  TFlowShape* a = AddShape(view, ntVsmProcess, "Cut");
  TFlowShape* b = AddShape(view, ntVsmProcess, "Weld", 4320);
  TFlowShape* c = AddShape(view, ntVsmProcess, "Paint", 7200);
  ActivityOf(b)->SetCycleTime(u"50");
  ActivityOf(c)->SetCycleTime(u"99");
  Select(view, {a, b, c});
  view->OnEditCopy(nullptr);
  // Kept now, because the next copy replaces the clipboard's contents.
  const std::string three = ActivityBlock();
  // The diagram beside the activities holds one shape only.
  Select(view, {a});
  view->OnEditCopy(nullptr);
  // Three activities now lie beside a diagram with one shape, so two of them find no shape to take
  // them.
  ReplaceBlock(kActivityMime, three + '\0');
  view->OnEditPaste(nullptr);
  EXPECT_TRUE(view->PendingActivities().empty());
  // Three activities of the drawn shapes and one for the pasted shape; the two spare ones are
  // gone.
  EXPECT_EQ(Activities(), 4) << "the pasted shape's activity only";
  // Had a spare activity stayed behind, this shape could pick it up and show a cycle time of 50 or
  // 99.
  TFlowShape* drawn = AddShape(view, ntVsmProcess, "", 10000);
  EXPECT_EQ(CycleTime(drawn), u"") << "a new shape gets a new activity, not a left-over one";
  EXPECT_EQ(Activities(), 5);
}

TEST_F(VsmClipboardTest, ActivitiesWithoutTheDiagramArePastedNever) {
  TVsmView* view = Open();
  TFlowShape* a = AddShape(view, ntVsmProcess, "Cut");
  Select(view, {a});
  view->OnEditCopy(nullptr);
  // The argument is built before SetForeign runs, so ActivityBlock() still reads the copied block.
  // Afterwards that block is alone on the clipboard, with no diagram.
  clipboard.SetForeign({{kActivityMime, vcl::TClipboardData([&] {
                           const std::string block = ActivityBlock() + '\0';
                           return std::vector<std::uint8_t>(block.begin(), block.end());
                         }())}});
  view->OnEditPaste(nullptr);
  EXPECT_EQ(Activities(), 1);
  EXPECT_EQ(Shapes(view).size(), 1u);
}

TEST_F(VsmClipboardTest, TextFromOtherProgramsBecomesProcessShapes) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> texts;  // of the added shapes, in order
  };
  // Line ends and tabs both separate shapes: the two rows of two cells become four shapes, read
  // row by row.
  const Case cases[] = {
      {"one line", "Drill", {"Drill"}},
      {"two lines", "Drill\r\nPress", {"Drill", "Press"}},
      {"a table of two rows", "A\tB\nC\tD", {"A", "B", "C", "D"}},
  };
  for (const Case& row : cases) {
    // Each case gets an empty map, so the number of shapes is exactly what its paste added.
    CVsmDocument& fresh = maps.emplace_back();
    fresh.SetParent(&project);
    TVsmView* view = Open(&fresh);
    SetText(row.text);
    view->OnEditPaste(nullptr);
    const std::vector<TFlowShape*> shapes = Shapes(view);
    ASSERT_EQ(shapes.size(), row.texts.size()) << row.what;
    for (size_t i = 0; i < shapes.size(); ++i) {
      EXPECT_EQ(shapes[i]->Type(), ntVsmProcess) << row.what;
      EXPECT_EQ(platform::ToUtf8(shapes[i]->GetPlainText()), row.texts[i]) << row.what;
      EXPECT_NE(shapes[i]->Data, nullptr) << row.what;
      // The first shape has no predecessor to measure from; each later one lies one major grid
      // step right of and below the one before.
      if (i == 0) continue;
      EXPECT_EQ(shapes[i]->GetLeft() - shapes[i - 1]->GetLeft(), view->fcFlow->Grid().MajorWidth()) << row.what;
      EXPECT_EQ(shapes[i]->GetTop() - shapes[i - 1]->GetTop(), view->fcFlow->Grid().MajorHeight()) << row.what;
    }
    EXPECT_EQ(view->fcFlow->Selection().GetCount(), 1) << row.what;
  }
}

TEST_F(VsmClipboardTest, TextPastedOnOneSelectedItemReplacesItsTextOnly) {
  TVsmView* view = Open();
  auto* box = new TFlowNode(view->fcFlow, ntRectangle, TRect(1440, 4000, 3000, 4400));
  view->fcFlow->Items().Add(box);
  TFlowShape* inventory = AddShape(view, ntVsmInventory, "", 5000);
  SetText("Note");
  // With exactly one item selected, pasted text goes into that item instead of making a new
  // process shape.
  Select(view, {box});
  view->OnEditPaste(nullptr);
  EXPECT_EQ(box->GetPlainText(), u"Note");
  Select(view, {inventory});
  view->OnEditPaste(nullptr);
  EXPECT_EQ(inventory->GetPlainText(), u"") << "an inventory's text is not editable";
  // The box and the inventory are still the only items, so the refused paste did not fall back to
  // adding a shape.
  EXPECT_EQ(view->fcFlow->Items().GetCount(), 2) << "nothing is added";
}

TEST_F(VsmClipboardTest, AnInPlaceEditKeepsCutAndPasteToItsText) {
  TVsmView* view = Open();
  TFlowShape* shape = AddShape(view, ntVsmProcess, "Weld");
  Select(view, {shape});
  shape->EditText();
  ASSERT_TRUE(view->fcFlow->IsEditing());
  // The whole text is selected so that the cut empties the editor and the later paste leaves only
  // the new text.
  view->fcFlow->Editor().SelectAll();
  view->OnEditCut(nullptr);
  EXPECT_EQ(Shapes(view).size(), 1u) << "the cut took text, not shapes";
  EXPECT_EQ(vcl::Clipboard().AsText(), u"Weld");
  SetText("Spot weld");
  view->OnEditPaste(nullptr);
  // Ending the edit hands the editor's text to the shape, whose own text is compared next.
  view->fcFlow->EndEdit();
  EXPECT_EQ(Shapes(view).size(), 1u);
  EXPECT_EQ(shape->GetPlainText(), u"Spot weld");
}

TEST_F(VsmClipboardTest, PasteSpecialOffersWhatTheClipboardHoldsTheFirstChosen) {
  TVsmView* view = Open();
  // Answers the dialog: its entries and the one chosen, then OK.
  auto expect = [&](std::vector<std::u16string> entries, int chosen) {
    // The answer is set up before Run opens the dialog, because a modal dialog holds up the caller
    // until it is closed. The lambda captures by copy, so it keeps its own entries and choice.
    vcltest::ExpectModal(u"PasteSpecialDialog", [=](vcl::TCustomForm& form) {
      auto& dialog = static_cast<TPasteSpecialDialog&>(form);
      std::vector<std::u16string> shown;
      for (int i = 0; i < dialog.lbFormats->Items().Count(); ++i) shown.push_back(dialog.lbFormats->Items().Strings(i));
      EXPECT_EQ(shown, entries);
      EXPECT_EQ(dialog.GetSelectedFormat(), chosen);
      dialog.SetModalResult(vcl::mrOk);
    });
    Run(cmd::kPasteSpecial);
  };
  SetText("Drill");
  expect({u"Unformatted Unicode Text"}, TVsmView::kPastePlainText);
  ASSERT_EQ(Shapes(view).size(), 1u);
  EXPECT_EQ(Shapes(view)[0]->GetPlainText(), u"Drill");
  Select(view, {Shapes(view)[0]});
  view->OnEditCopy(nullptr);
  // The copy needed the shape selected; the selection is cleared again so that the paste adds a
  // shape and has no selected item to act on.
  Select(view, {});
  // The copy replaced the text from before, so the shape format is the only entry left and is the
  // one chosen.
  expect({u"Lumivane Value Stream Map Shape"}, TVsmView::kPasteActivities);
  EXPECT_EQ(Shapes(view).size(), 2u);
  EXPECT_EQ(Activities(), 2);
}

TEST_F(VsmClipboardTest, Picture) {
  TVsmView* view = Open();
  TFlowShape* cut = AddShape(view, ntVsmProcess, "Cut", 1440, 1440);
  TFlowShape* weld = AddShape(view, ntVsmProcess, "Weld", 5760, 1440);
  // Stands between the two selected shapes but stays unselected, so the first picture shows both
  // states side by side.
  AddShape(view, ntVsmInventory, "Coils", 3600, 1440);
  ActivityOf(cut)->SetCycleTime(u"45");
  ActivityOf(weld)->SetCycleTime(u"30");
  Select(view, {cut, weld});
  view->OnUpdateCommands();
  // Lets waiting messages, repaints among them, be handled before the window is captured. The test
  // checks that a picture was saved, not what it shows.
  vcl::Application->ProcessMessages();
  EXPECT_NE(vcltest::SaveScreenshot(*main, "vsm-selection.png"), "");
  view->OnEditCopy(nullptr);
  view->OnEditPaste(nullptr);
  view->OnUpdateCommands();
  vcl::Application->ProcessMessages();
  EXPECT_NE(vcltest::SaveScreenshot(*main, "vsm-after-paste.png"), "");
}

}  // namespace
