// The process-map view: opening a map, the view state, the binding of shapes to
// activities, undo and redo, the item events and the clipboard.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

#include "core/document/Hyperlink.h"
#include "groundwork/EncodingUtil.h"
#include "lv/diagram/FlowLink.h"
#include "lv/projecttree/ViewFactory.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"
#include "testkit/TestFiles.h"

namespace {

// Exercises the process map view from opening to rendering, mostly by adding shapes to its chart
// and sending it commands by number through Run. Adding, changing or removing a shape creates,
// updates or removes its activity in the map, so the tests compare chart items with activities.
// CommitEdits writes the chart into the stored map, and the next Open reads it back and binds
// shapes to activities by tag. Tests that reopen the map therefore commit, release the first view
// and pump messages before opening another. Pointers to shapes of a released view are dead by
// then, so tags or positions are used to find them again.
constexpr int kUndo = 111, kRedo = 112, kCopy = 113, kPaste = 115, kDelete = 117;

TEST_F(FlowViewTest, AProcessMapOpensThroughTheFactoryOnlyForItsDocument) {
  ViewConstructor construct = nullptr;
  ViewFollowUp followUp = nullptr;
  // Fills construct and followUp through references; the constructor must be the very function the
  // fixture opens views with.
  ASSERT_TRUE(FindViewClass(CLSID_TFlowView, construct, followUp));
  EXPECT_EQ(construct, &CreateFlowView);
  CDocument other;
  EXPECT_EQ(CreateFlowView(main, nullptr, &other), nullptr) << "only process maps";
  TFlowView* view = Open();
  EXPECT_EQ(main->ActiveMDIChild(), view);
  EXPECT_EQ(view->HelpContext(), TFlowView::kHelpContext);
  GUID type;
  view->GetViewTypeId(type);
  EXPECT_EQ(type, CLSID_TFlowView);
}

TEST_F(FlowViewTest, AStoredMapReopensWithEveryShapeBoundToItsActivity) {
  TFlowView* first = Open();
  TFlowShape* decision = AddShape(first, ntDiamond, "Check");
  TFlowShape* process = AddShape(first, ntRectangle, "Ship", 4320);
  ActivityOf(process)->SetCycleTime(u"12");
  ActivityOf(process)->SetComments(u"by truck", /*rich=*/false);
  // Kept as a number, because the shape itself goes with the first view.
  const int processTag = process->Tag;
  first->CommitEdits(ECommitEdits::kKeepEditing);
  const std::string file = lvtest::FreshPath("processmap.xml");
  lvtest::WriteAll(file, Stored());
  EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + lvtest::ShellQuoted(file)).status, 0) << "well-formed";
  // Release only queues the destruction of the form. Pumping the messages carries it out, so the
  // map has no view left when the next one opens.
  first->Release();
  vcl::Application->ProcessMessages();
  // An activity without a shape goes on the next load.
  auto* orphan = new CFlowActivity(&map);
  map.GetActivities()->Add(orphan);
  ASSERT_EQ(Activities(), 3);

  TFlowView* view = Open();
  ASSERT_EQ(view->fcFlow->Items().GetCount(), 2);
  EXPECT_EQ(Activities(), 2) << "the orphan is removed";
  // Looked up by tag, so the test does not depend on the order in which shapes are read back.
  auto* shape = static_cast<TFlowShape*>(view->fcFlow->Items().FindByTag(processTag));
  ASSERT_NE(shape, nullptr);
  CFlowActivity* activity = ActivityOf(shape);
  ASSERT_NE(activity, nullptr);
  EXPECT_EQ(activity->GetTag(), processTag);
  // The shape's ID is the activity's persistent id as text, without the braces.
  EXPECT_EQ(shape->ID, groundwork::GUIDToString(activity->GetPersistID(), /*withoutBraces=*/true));
  EXPECT_EQ(shape->GetProperty("cycletime"), "12") << "the catalog values ride along";
  EXPECT_EQ(shape->Comments(), u"by truck");
  EXPECT_EQ(std::u16string(activity->GetCaption()), u"Ship");
  // 3 is the code of ntRectangle, the kind the shape was drawn with.
  EXPECT_EQ(activity->GetShape(), 3);
  (void)decision;
}

TEST_F(FlowViewTest, AShapeWhoseTagNoActivityCarriesGetsAFreshActivity) {
  TFlowView* first = Open();
  TFlowShape* shape = AddShape(first, ntRectangle, "Pack");
  shape->SetComments(u"stale");
  shape->SetProperty("unknownfield", "x");
  first->CommitEdits(ECommitEdits::kKeepEditing);
  first->Release();
  vcl::Application->ProcessMessages();
  // Only the activity goes; the stored diagram still has the shape with its old tag, which now
  // matches nothing.
  map.GetActivities()->Remove(map.GetActivities()->GetAt(0));

  TFlowView* view = Open();
  auto* reopened = static_cast<TFlowShape*>(view->fcFlow->Items().GetItem(0));
  ASSERT_NE(ActivityOf(reopened), nullptr);
  EXPECT_EQ(Activities(), 1);
  EXPECT_EQ(reopened->Comments(), u"") << "the new, empty activity wins";
  EXPECT_FALSE(reopened->HasProperty("unknownfield")) << "only the catalog's fields stay";
}

TEST_F(FlowViewTest, TheFirstActivationWritesEverySevenKeysAndStoredValuesAreRead) {
  // Opening is enough: the view writes its defaults into the map's properties, which are read
  // below.
  Open();
  const std::pair<const char16_t*, const char16_t*> written[] = {
      {kViewCommentsKey, u"-1"},   {kViewHyperlinkKey, u"-1"}, {kViewDataKey, u"-1"},      {kViewGridKey, u"0"},
      {kViewSnapToGridKey, u"-1"}, {kViewRulerKey, u"-1"},     {kViewPageBreaksKey, u"0"},
  };
  for (const auto& [key, value] : written) EXPECT_EQ(Value(key), value) << platform::ToUtf8(key);

  CFlowDocument other;
  other.SetParent(&project);
  // Set before the view opens, because these are read on opening. The words count in any case:
  // "False" turns the comment icons off and "TRUE" turns the grid on.
  other.GetPropertyMap()->SetValue(kViewRulerKey, u"0");
  other.GetPropertyMap()->SetValue(kViewCommentsKey, u"False");
  other.GetPropertyMap()->SetValue(kViewGridKey, u"TRUE");
  TFlowView* view = Open(&other);
  EXPECT_FALSE(view->RulersVisible());
  // The top panel goes with the rulers.
  EXPECT_FALSE(view->pnlTop->Visible());
  EXPECT_FALSE(view->ShowCommentIcons());
  EXPECT_TRUE(view->fcFlow->Grid().Visible());
}

TEST_F(FlowViewTest, AViewStateValueThatIsNoBooleanLeavesStateAndKey) {
  // All three settings are on by default, so a bad value taken as false would show. The keys must
  // also keep their odd text and not be overwritten with "-1".
  map.GetPropertyMap()->SetValue(kViewRulerKey, u"maybe");
  map.GetPropertyMap()->SetValue(kViewDataKey, u"");
  map.GetPropertyMap()->SetValue(kViewCommentsKey, u"0x");
  TFlowView* view = Open();
  EXPECT_TRUE(view->RulersVisible());
  EXPECT_TRUE(view->fcFlow->ShowDataGraphics());
  EXPECT_TRUE(view->ShowCommentIcons());
  EXPECT_EQ(Value(kViewRulerKey), u"maybe");
  EXPECT_EQ(Value(kViewDataKey), u"");
  EXPECT_EQ(Value(kViewCommentsKey), u"0x");
}

TEST_F(FlowViewTest, ParseViewBooleanTakesIntegersAndTheTwoWords) {
  // Any nonzero integer is true, so 7 counts like -1. Text that is neither an integer nor one of
  // the two words gives no value, and so does a null pointer.
  const std::pair<const char16_t*, std::optional<bool>> cases[] = {
      {u"0", false},       {u"-1", true},          {u"7", true},           {u"true", true},         {u"FaLsE", false},
      {u"", std::nullopt}, {u"yes", std::nullopt}, {u"1.5", std::nullopt}, {nullptr, std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseViewBoolean(text), expected);
}

// The stored map follows the diagram shown: after a store, undoing back to the map as it
// was opened is a change to store like any other.
TEST_F(FlowViewTest, UndoingBackToTheOpenedMapAfterAStoreStoresItAgain) {
  TFlowView* first = Open();
  AddShape(first, ntRectangle, "Cut");
  first->CommitEdits(ECommitEdits::kEndEditing);
  first->Release();
  vcl::Application->ProcessMessages();
  const std::string opened = Stored();

  TFlowView* view = Open();
  // Records the map with one shape, so the undo below goes from two shapes back to one.
  view->PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  AddShape(view, ntRectangle, "Weld", 4320);
  view->CommitEdits(ECommitEdits::kEndEditing);
  // Makes sure the second shape really was stored; otherwise the rest would prove nothing.
  ASSERT_NE(Stored(), opened);
  Run(kUndo);
  ASSERT_EQ(view->fcFlow->Items().GetCount(), 1);
  // The diagram now equals the map as opened but not as last stored. If it were compared with the
  // opened map, this store would be skipped and "Weld" would return on the next open.
  view->CommitEdits(ECommitEdits::kEndEditing);
  view->Release();
  vcl::Application->ProcessMessages();
  TFlowView* reopened = Open();
  EXPECT_EQ(reopened->fcFlow->Items().GetCount(), 1) << "the undone shape is not stored";
  EXPECT_EQ(Activities(), 1);
}

// The open refreshes a copy the activities left behind (a value changed while no view showed
// the map): that alone is no change, and a change after it is stored.
TEST_F(FlowViewTest, AnOpenThatRefreshesTheActivitiesValuesIsNoChange) {
  TFlowView* first = Open();
  TFlowShape* made = AddShape(first, ntRectangle, "Cut");
  ActivityOf(made)->SetCycleTime(u"12");
  first->CommitEdits(ECommitEdits::kEndEditing);
  first->Release();
  vcl::Application->ProcessMessages();
  const std::string ours = Stored();
  // No view is open, so the stored diagram keeps its copy of 12 while the activity says 15.
  map.GetActivities()->GetAt(0)->SetCycleTime(u"15");
  TFlowView* refreshed = Open();
  ASSERT_EQ(refreshed->fcFlow->Items().GetItem(0)->Data, map.GetActivities()->GetAt(0));
  EXPECT_EQ(static_cast<TFlowShape*>(refreshed->fcFlow->Items().GetItem(0))->GetProperty("cycletime"), "15");
  refreshed->CommitEdits(ECommitEdits::kEndEditing);
  // The shape shows 15 by now, yet the commit leaves the stored text alone, since the user changed
  // nothing.
  EXPECT_EQ(Stored(), ours);
  // A value that appears nowhere else in the stored map, so finding it proves that this change was
  // written.
  map.GetActivities()->GetAt(0)->SetCycleTime(u"16.25");
  refreshed->CommitEdits(ECommitEdits::kEndEditing);
  EXPECT_NE(Stored().find("16.25"), std::string::npos);
}

TEST_F(FlowViewTest, DeleteUndoesAsOneStepWithTheDataAndRedoes) {
  TFlowView* view = Open();
  Run(kUndo);  // right after the load: nothing to undo
  EXPECT_EQ(view->fcFlow->Items().GetCount(), 0);
  TFlowShape* shape = AddShape(view, ntRectangle, "Weld");
  {
    // The block ends the command before the delete starts, which keeps the two as separate undo
    // steps.
    const TUserCommand typed;  // as a pane commits it
    ActivityOf(shape)->SetCycleTime(u"30");
  }
  // The delete removes the shape, so its tag is saved for comparison with the restored one.
  const int tag = shape->Tag;
  view->fcFlow->SetSelected(shape);
  Run(kDelete);
  EXPECT_EQ(view->fcFlow->Items().GetCount(), 0);
  EXPECT_EQ(Activities(), 0);
  EXPECT_TRUE(view->UndoRedo().CanUndo());

  Run(kUndo);
  ASSERT_EQ(view->fcFlow->Items().GetCount(), 1);
  // Undo builds a new shape and a new activity, so both are fetched again instead of using the old
  // pointers.
  auto* back = static_cast<TFlowShape*>(view->fcFlow->Items().GetItem(0));
  ASSERT_EQ(Activities(), 1);
  CFlowActivity* activity = ActivityOf(back);
  ASSERT_NE(activity, nullptr);
  EXPECT_EQ(activity->GetTag(), tag);
  EXPECT_EQ(std::u16string(activity->GetCycleTime()), u"30") << "the data comes back from the shape";
  EXPECT_EQ(std::u16string(activity->GetCaption()), u"Weld");
  EXPECT_TRUE(view->UndoRedo().CanUndo()) << "the data change before the delete is a step of its own";

  Run(kRedo);
  EXPECT_EQ(view->fcFlow->Items().GetCount(), 0);
  EXPECT_EQ(Activities(), 0);
}

TEST_F(FlowViewTest, ShapeCodesFollowTheInsertShapeMenu) {
  // ntTriangleTop stands for the kinds without a code of their own, which give 0, as does a null
  // shape.
  const std::pair<TNodeType, int> cases[] = {
      {ntTerminator, 1},     {ntHexagon, 2},    {ntRectangle, 3}, {ntDiamond, 4},     {ntArrowRight, 5},
      {ntTriangleBottom, 6}, {ntDelay, 7},      {ntData, 8},      {ntDisplay, 9},     {ntDocument, 10},
      {ntStorage, 11},       {ntRoundRect, 12}, {ntEllipse, 13},  {ntTriangleTop, 0},
  };
  TFlowView* view = Open();
  for (const auto& [type, code] : cases) {
    // Never added to the chart, so it gets no activity; the code depends on the shape's kind
    // alone.
    TFlowShape shape(view->fcFlow, type, TRect(0, 0, 100, 100));
    EXPECT_EQ(GetShapeCode(&shape), code) << type;
  }
  EXPECT_EQ(GetShapeCode(nullptr), 0);
}

TEST_F(FlowViewTest, ItemEventsKeepActivitiesInStep) {
  TFlowView* view = Open();
  TFlowShape* shape = AddShape(view, ntDiamond, "  Ask  ");
  CFlowActivity* activity = ActivityOf(shape);
  ASSERT_NE(activity, nullptr);
  // 4 is the code for ntDiamond; the change of kind below must turn it into 10, that of
  // ntDocument.
  EXPECT_EQ(activity->GetShape(), 4);
  EXPECT_EQ(shape->Tag, activity->GetTag());

  shape->SetType(ntDocument);
  EXPECT_EQ(activity->GetShape(), 10) << "a change of kind";
  EXPECT_EQ(std::u16string(activity->GetCaption()), u"Ask") << "trimmed on a change";

  TFlowShape* other = AddShape(view, ntRectangle, "Go", 4320);
  auto* link = new TFlowLink(view->fcFlow, ltLine, shape, hfRight, other, hfLeft, /*withCaption=*/false);
  view->fcFlow->Items().Add(link);
  EXPECT_EQ(link->Data, nullptr) << "connectors have no activity";
  EXPECT_EQ(Activities(), 2);
  // Cleared so that only the removal of the connector can set it again. The qualified call runs
  // CDocument's own version, without virtual dispatch.
  map.CDocument::SetDirty(false);
  view->fcFlow->Items().Remove(link, /*free=*/true);
  // A connector has no activity to take along, so both shapes keep theirs.
  EXPECT_EQ(Activities(), 2);
  EXPECT_TRUE(map.CDocument::IsDirty());
  view->fcFlow->Items().Remove(shape, /*free=*/true);
  EXPECT_EQ(Activities(), 1) << "the shape's activity goes with it";
}

TEST_F(FlowViewTest, InsertModesAreOneShotUnlessMultiInsertIsOn) {
  TFlowView* view = Open();
  view->fcFlow->SetMode(mmShape);
  AddShape(view, ntRectangle, "One");
  // Adding one shape is enough to drop the chart back into select mode.
  EXPECT_EQ(view->fcFlow->Mode(), mmSelect);
  view->SetMultiInsert(true);
  view->fcFlow->SetMode(mmShape);
  TFlowShape* shape = AddShape(view, ntRectangle, "Two", 4320);
  EXPECT_EQ(view->fcFlow->Mode(), mmShape);
  EXPECT_TRUE(shape->AutoFitText());
}

TEST_F(FlowViewTest, TabbedTextPastesAsACascadeOfShapes) {
  TFlowView* view = Open();
  // Two rows, the first with two cells and the second with one. The short row is filled up with an
  // empty cell, which makes 2 x 2 = 4 shapes.
  vcl::Clipboard().SetAsText(u"a\tb\r\nc");
  Run(kPaste);
  TFlowItems& items = view->fcFlow->Items();
  ASSERT_EQ(items.GetCount(), 4);
  const char16_t* texts[] = {u"a", u"b", u"c", u""};
  auto* first = static_cast<TFlowShape*>(items.GetItem(0));
  for (int i = 0; i < 4; ++i) {
    auto* shape = static_cast<TFlowShape*>(items.GetItem(i));
    EXPECT_EQ(shape->GetPlainText(), texts[i]);
    // Each shape sits 180 further right and down than the one before: 0, 180, 360 and 540.
    EXPECT_EQ(shape->GetLeft() - first->GetLeft(), 180 * i);
    EXPECT_EQ(shape->GetTop() - first->GetTop(), 180 * i);
    EXPECT_NE(ActivityOf(shape), nullptr);
  }
  Run(kUndo);
  EXPECT_EQ(items.GetCount(), 0) << "the paste is one step";
}

TEST_F(FlowViewTest, OneCellOfTextReplacesTheTextOfTheSelectedShape) {
  TFlowView* view = Open();
  TFlowShape* shape = AddShape(view, ntRectangle, "Old");
  view->fcFlow->SetSelected(shape);
  // Without a tab or line break this is a single cell, so no shape is added and the selected one
  // keeps its identity.
  vcl::Clipboard().SetAsText(u"New");
  Run(kPaste);
  EXPECT_EQ(view->fcFlow->Items().GetCount(), 1);
  EXPECT_EQ(shape->GetPlainText(), u"New");
  EXPECT_EQ(std::u16string(ActivityOf(shape)->GetCaption()), u"New");
}

TEST_F(FlowViewTest, CopyWithoutSelectionTakesTheWholeDiagramAndPastesWithFreshActivities) {
  TFlowView* view = Open();
  AddShape(view, ntRectangle, "A");
  AddShape(view, ntRectangle, "B", 4320);
  // Cleared explicitly, so that the copy cannot pick up a selection left from adding the shapes.
  view->fcFlow->Selection().Clear();
  Run(kCopy);
  ASSERT_TRUE(vcl::Clipboard().HasFormat(view->fcFlow->ClipboardFormat()));
  view->PasteAs(pkDiagram);
  EXPECT_EQ(view->fcFlow->Items().GetCount(), 4);
  // Two originals and two copies: a pasted shape gets its own activity and does not share that of
  // its source.
  EXPECT_EQ(Activities(), 4);
  EXPECT_NE(view->fcFlow->SelectedItem(), nullptr) << "the pasted items are selected";
}

}  // namespace

namespace {

// Whether the picture has a dark pixel within the box (client pixels).
bool HasInkIn(const QImage& picture, const TRect& box) {
  // The box is inclusive and cut to the picture, so pixels outside are never read. A box wholly
  // outside leaves the loops empty and gives false. Dark means a gray value below 128 on the scale
  // from 0 to 255.
  for (int y = std::max(0, box.Top); y <= std::min(picture.height() - 1, box.Bottom); ++y)
    for (int x = std::max(0, box.Left); x <= std::min(picture.width() - 1, box.Right); ++x)
      if (qGray(picture.pixel(x, y)) < 128) return true;
  return false;
}

TEST_F(FlowViewTest, ASmallMapRendersWithItsShapesAndConnectors) {
  TFlowView* view = Open();
  TFlowShape* start = AddShape(view, ntTerminator, "Order in", 720, 720);
  TFlowShape* check = AddShape(view, ntDiamond, "In stock?", 3600, 720);
  TFlowShape* ship = AddShape(view, ntRectangle, "Ship", 6480, 720);
  // Joins the shapes from right side to left side, in the order start, check, ship, which keeps
  // the tops of the outlines clear for the check below.
  for (auto [from, to] : {std::pair{start, check}, std::pair{check, ship}})
    view->fcFlow->Items().Add(new TFlowLink(view->fcFlow, ltLine, from, hfRight, to, hfLeft, /*withCaption=*/false));
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "processmap_view.png").empty());
  // Taken of the chart alone, because PageToClient gives positions within the chart and not within
  // the whole view.
  const QImage chart(QString::fromStdString(vcltest::SaveScreenshot(*view->fcFlow, "processmap_chart.png")));
  ASSERT_FALSE(chart.isNull());
  for (TFlowShape* shape : {start, check, ship}) {
    // The top of the outline (no connector comes near it) and the text inside.
    TPoint top{(shape->GetLeft() * 2 + shape->GetWidth()) / 2, shape->GetTop()};
    TPoint topLeft{shape->GetLeft(), shape->GetTop()};
    TPoint bottomRight{shape->GetLeft() + shape->GetWidth(), shape->GetTop() + shape->GetHeight()};
    // Converts in place, from page units to pixels of the picture.
    for (TPoint* point : {&top, &topLeft, &bottomRight}) view->fcFlow->PageToClient(*point);
    const std::string name = platform::ToUtf8(shape->GetPlainText());
    // A box of 5 x 5 pixels around the middle of the top edge, a point that the terminator, the
    // diamond and the rectangle all touch. The margin of 2 allows for rounding in the conversion.
    EXPECT_TRUE(HasInkIn(chart, {top.X - 2, top.Y - 2, top.X + 2, top.Y + 2})) << name << ": its outline";
    EXPECT_TRUE(HasInkIn(chart, {topLeft.X + 4, topLeft.Y + 4, bottomRight.X - 4, bottomRight.Y - 4}))
        << name << ": its text";
  }
}

}  // namespace
