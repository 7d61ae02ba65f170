// The value stream map view: opening a map, the binding of shapes to activities both ways,
// the item events, the view state, the timeline through a paint, and undo and redo.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataStore.h"
#include "core/vsm/VsmMapData.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/diagram/FlowLink.h"
#include "lv/projecttree/ViewFactory.h"
#include "lv/tests/vsmview/VsmViewFixture.h"
#include "lv/viewbase/DiagramDocumentBinding.h"
#include "platform/vcl/Dialogs.h"
#include "testkit/TestFiles.h"

namespace {

constexpr int kUndo = 111, kRedo = 112, kDelete = 117;

TEST_F(VsmViewTest, AValueStreamMapOpensThroughTheFactoryOnlyForItsDocument) {
  ViewConstructor construct = nullptr;
  ViewFollowUp followUp = nullptr;
  ASSERT_TRUE(FindViewClass(CLSID_TVsmView, construct, followUp));
  EXPECT_EQ(construct, &CreateVsmView);
  // A plain CDocument is not a value stream map, so the factory has to answer null instead of
  // building a view on it.
  CDocument other;
  EXPECT_EQ(CreateVsmView(main, nullptr, &other), nullptr);
  TVsmView* view = Open();
  EXPECT_EQ(view->HelpContext(), TVsmView::kHelpContext);
  GUID type;
  view->GetViewTypeId(type);
  EXPECT_EQ(type, CLSID_TVsmView);
  EXPECT_EQ(view->fcFlow->PageX(), TVsmView::kPageWidth);
  EXPECT_EQ(view->fcFlow->VsmDataUpdater(), view);
}

TEST_F(VsmViewTest, EveryDrawnShapeAddsOneActivityWithItsKind) {
  struct Row {
    TNodeType type;
    int kind;
    bool editable;
  };
  // A row gives the node type, the number that the activity should store for it, and whether the
  // shape's text can be edited. A process, for example, is stored as 6, the number the undo test
  // expects back as well.
  const Row rows[] = {{ntVsmProcess, 6, true},        {ntVsmInventory, 0, false},
                      {ntVsmTruck, 2, true},          {ntVsmSupplierOrCustomer, 1, true},
                      {ntVsmLoadLeveling, 10, false}, {ntVsmGoSeeScheduling, 18, false}};
  TVsmView* view = Open();
  int count = 0;
  for (const Row& row : rows) {
    // An insert drops the chart back to select mode, so insertion mode is set again for the next
    // row. Without this, the last check in the loop would pass from the second row on without
    // testing anything.
    view->fcFlow->SetMode(mmShape);
    TFlowShape* shape = AddShape(view, row.type, "Weld", 1440 + 2000 * count);
    ++count;
    CVsmActivity* activity = ActivityOf(shape);
    ASSERT_NE(activity, nullptr) << row.type;
    EXPECT_EQ(Activities(), count);
    EXPECT_EQ(activity->GetShape(), row.kind) << row.type;
    // The tag is the key that joins a shape to its activity; the reopening and undo tests find the
    // activity again through it.
    EXPECT_EQ(activity->GetTag(), shape->Tag);
    EXPECT_EQ(std::u16string(activity->GetCaption()), u"Weld");
    EXPECT_EQ(shape->Editable(), row.editable) << row.type;
    EXPECT_EQ(view->fcFlow->Mode(), mmSelect) << "one insert, then select mode";
  }
  view->SetMultiInsert(true);
  view->fcFlow->SetMode(mmShape);
  AddShape(view, ntVsmProcess, "Paint", 1440, 5000);
  EXPECT_EQ(view->fcFlow->Mode(), mmShape) << "multi-insert stays";
}

TEST_F(VsmViewTest, ConnectorsAndTextBoxesHaveNoActivity) {
  TVsmView* view = Open();
  TFlowShape* from = AddShape(view, ntVsmProcess, "Cut");
  TFlowShape* to = AddShape(view, ntVsmProcess, "Bend", 5000);
  auto* link = new TFlowLink(view->fcFlow, ltLine, from, hfRight, to, hfLeft, /*withCaption=*/false);
  view->fcFlow->Items().Add(link);
  // A text box is a plain node.
  auto* text = new TFlowNode(view->fcFlow, ntRectangle, TRect(1440, 4000, 3000, 4400));
  view->fcFlow->Items().Add(text);
  EXPECT_EQ(Activities(), 2);
  EXPECT_EQ(link->Data, nullptr);
  EXPECT_EQ(text->Data, nullptr);
  // Deleting the connector changes no activity; deleting a shape deletes its own.
  view->fcFlow->SetSelected(link);
  Run(kDelete);
  EXPECT_EQ(Activities(), 2);
  view->fcFlow->SetSelected(to);
  Run(kDelete);
  // The removed activity must be the one of the deleted shape, so the count alone is not enough:
  // the one left is compared with the first shape's.
  ASSERT_EQ(Activities(), 1);
  EXPECT_EQ(map.GetActivities()->GetAt(0), ActivityOf(from));
}

TEST_F(VsmViewTest, EditingAShapeTextSetsTheTrimmedCaption) {
  TVsmView* view = Open();
  TFlowShape* shape = AddShape(view, ntVsmProcess, "Weld");
  shape->SetText("  Spot weld \t");
  EXPECT_EQ(std::u16string(ActivityOf(shape)->GetCaption()), u"Spot weld");
}

TEST_F(VsmViewTest, TheFirstInitialisationWritesTheViewKeys) {
  TVsmView* view = Open();
  // Switches are stored as text, "-1" for on and "0" for off: Timeline at "-1" goes with
  // ShowTimeline being true below, and DemandAndTaktTime at "0" with ShowVsmDataBox being false.
  EXPECT_EQ(Value(u"\\View\\Comments"), u"-1");
  EXPECT_EQ(Value(u"\\View\\Hyperlink"), u"0");
  EXPECT_EQ(Value(u"\\View\\Timeline"), u"-1");
  EXPECT_EQ(Value(u"\\View\\DemandAndTaktTime"), u"0");
  EXPECT_EQ(Value(u"\\View\\Data"), u"-1");
  EXPECT_EQ(Value(u"\\View\\SnapToGrid"), u"0");
  EXPECT_EQ(Value(u"\\View\\Ruler"), u"-1");
  // For these two keys the test asks just that they were written, and leaves their values open.
  EXPECT_NE(Value(u"\\View\\Grid"), u"<missing>");
  EXPECT_NE(Value(u"\\View\\PageBreaks"), u"<missing>");
  EXPECT_TRUE(view->fcFlow->ShowTimeline);
  EXPECT_FALSE(view->fcFlow->ShowVsmDataBox);
  // The handlers flip the current state, so the timeline goes from "-1" to "0" and the demand box
  // from "0" to "-1". The stored key and the chart have to change together.
  view->OnViewTimeline(nullptr);
  view->OnViewDemandAndTaktTime(nullptr);
  EXPECT_EQ(Value(u"\\View\\Timeline"), u"0");
  EXPECT_EQ(Value(u"\\View\\DemandAndTaktTime"), u"-1");
  EXPECT_FALSE(view->fcFlow->ShowTimeline);
  EXPECT_TRUE(view->IsDataBoxShown());
}

TEST_F(VsmViewTest, StoredKeysAreReadBack) {
  // Both values are the opposite of what a first initialisation writes, so the checks can pass
  // only if the stored keys were read. They must be in the map before the view opens.
  map.GetPropertyMap()->SetValue(u"\\View\\Timeline", u"0");
  map.GetPropertyMap()->SetValue(u"\\View\\DemandAndTaktTime", u"-1");
  TVsmView* view = Open();
  EXPECT_FALSE(view->IsTimelineShown());
  EXPECT_FALSE(view->fcFlow->ShowTimeline);
  EXPECT_TRUE(view->fcFlow->ShowVsmDataBox);
}

TEST_F(VsmViewTest, AStoredMapReopensWithEveryShapeBoundToItsActivity) {
  TVsmView* first = Open();
  TFlowShape* process = AddShape(first, ntVsmProcess, "Stamp");
  AddShape(first, ntVsmInventory, "", 4320);
  ActivityOf(process)->SetCycleTime(u"12");
  ActivityOf(process)->SetComments(u"two presses");
  // The tag is copied as a number because the shape goes away with the first view, and the second
  // view builds a new one.
  const int tag = process->Tag;
  // The drawing has to be in the map before the view closes, as the second view rebuilds its
  // shapes from what is stored there.
  first->CommitEdits(ECommitEdits::kKeepEditing);
  first->Release();
  // Release() defers the destruction of the view to the message loop, so the messages are run here
  // to have it gone before the map is opened again.
  vcl::Application->ProcessMessages();
  // Added while no view is open, so no shape is drawn for it. The map then holds two bound
  // activities and this one, three in all, and reopening brings them down to two.
  auto* orphan = new CVsmActivity(&map);
  map.GetActivities()->Add(orphan);
  ASSERT_EQ(Activities(), 3);

  TVsmView* view = Open();
  ASSERT_EQ(view->fcFlow->Items().GetCount(), 2);
  EXPECT_EQ(Activities(), 2) << "an activity without a shape goes";
  auto* shape = static_cast<TFlowShape*>(view->fcFlow->Items().FindByTag(tag));
  ASSERT_NE(shape, nullptr);
  CVsmActivity* activity = ActivityOf(shape);
  ASSERT_NE(activity, nullptr);
  EXPECT_EQ(view->FindActivityByTag(tag), activity);
  // The shape's ID is the activity's GUID without braces.
  EXPECT_EQ(shape->ID, groundwork::GUIDToString(activity->GetPersistID(), /*withoutBraces=*/true));
  EXPECT_EQ(shape->GetProperty("cycletime"), "12") << "the catalog values ride along";
  EXPECT_EQ(shape->Comments(), u"two presses");
  EXPECT_EQ(shape->GetMarkerIndex(0), 0) << "the comments icon";
  // An activity changed elsewhere shows on its shape at once.
  activity->SetBatchSize(u"40");
  EXPECT_EQ(shape->GetProperty("batchsize"), "40");
}

TEST_F(VsmViewTest, AShapeWithoutAnActivityGetsOneAndUnknownPropertiesArePruned) {
  TVsmView* first = Open();
  TFlowShape* drawn = AddShape(first, ntVsmProcess, "Drill");
  // One name from the catalog and one that is not in it. Both are committed with the drawing, and
  // the unknown one has to be gone after reopening.
  drawn->SetProperty("cycletime", "7");
  drawn->SetProperty("nosuchfield", "1");
  first->CommitEdits(ECommitEdits::kKeepEditing);
  first->Release();
  vcl::Application->ProcessMessages();
  // Takes away the activity but leaves the stored drawing, so the map reopens with a shape that
  // has nothing to bind to.
  map.GetActivities()->Remove(map.GetActivities()->GetAt(0));
  ASSERT_EQ(Activities(), 0);

  TVsmView* view = Open();
  ASSERT_EQ(Activities(), 1);
  auto* shape = static_cast<TFlowShape*>(view->fcFlow->Items().GetItem(0));
  EXPECT_EQ(ActivityOf(shape)->GetTag(), shape->Tag);
  EXPECT_EQ(shape->GetProperty("nosuchfield"), "");
}

TEST_F(VsmViewTest, UndoRemovesAnInsertedShapeAndItsActivityAndRedoBindsItAgain) {
  TVsmView* view = Open();
  AddShape(view, ntVsmProcess, "Cut");
  // Closes the state with one shape as a step, so that undo can later return to "Cut" alone.
  view->PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  TFlowShape* shape = AddShape(view, ntVsmProcess, "Weld", 4320);
  {
    // Lives just to the closing brace, so the change is made inside a user command and the command
    // is over before undo runs.
    const TUserCommand typed;  // as the Shape Data pane commits it
    ActivityOf(shape)->SetCycleTime(u"33");
  }
  // Undo takes the shape away, so its pointer must not be used after that; the tag is what the
  // rest of the test looks things up by.
  const int tag = shape->Tag;
  ASSERT_EQ(Activities(), 2);
  // The change of the activity was a step of its own.
  Run(kUndo);
  EXPECT_EQ(std::u16string(view->FindActivityByTag(tag)->GetCycleTime()), u"");
  // The first undo took back the cycle time, and this one takes back "Weld" with its activity,
  // which leaves one item and one activity.
  Run(kUndo);
  EXPECT_EQ(view->fcFlow->Items().GetCount(), 1);
  EXPECT_EQ(Activities(), 1);
  EXPECT_EQ(view->FindActivityByTag(tag), nullptr);
  // Two redos mirror the two undos: the shape comes back first, then its cycle time.
  Run(kRedo);
  Run(kRedo);
  ASSERT_EQ(Activities(), 2);
  CVsmActivity* back = view->FindActivityByTag(tag);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::u16string(back->GetCaption()), u"Weld");
  EXPECT_EQ(back->GetShape(), 6);
  EXPECT_EQ(std::u16string(back->GetCycleTime()), u"33") << "the data comes back from the shape";
  EXPECT_EQ(view->fcFlow->Items().FindByData(back)->Tag, tag);
}

// An added shape and the end of a resize give back only what their own start suspended:
// a caller's suspension holds through them, and a resize is one step.
TEST_F(VsmViewTest, ItemEventsResumeOnlyWhatTheirOwnStartSuspended) {
  TVsmView* view = Open();
  CUndoRedoManager<CSimpleUndoRedo>& undo = view->UndoRedo();
  TFlowShape* shape = nullptr;
  {
    // Stands for a caller that holds undo suspended around its own work. Adding the shape and the
    // stray resize end both happen inside it.
    const TUndoSuspension caller(undo);
    shape = AddShape(view, ntVsmProcess, "Weld");
    view->OnItemResizeEnd(view->fcFlow, shape, hfRight);  // an end without its start
    EXPECT_TRUE(undo.IsSuspended());
  }
  EXPECT_FALSE(undo.IsSuspended());
  view->OnItemResizeStart(view->fcFlow, shape, hfRight);
  shape->SetWidth(3000);
  view->PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);  // dropped while resizing
  view->OnItemResizeEnd(view->fcFlow, shape, hfRight);
  // A second end finds no resize open, so it must neither resume again nor record another step.
  // The insert was made under suspension and the snapshot in mid-resize was dropped, which leaves
  // the one step counted below.
  view->OnItemResizeEnd(view->fcFlow, shape, hfRight);
  EXPECT_FALSE(undo.IsSuspended());
  EXPECT_EQ(UndoDepth(view), 1);
}

TEST_F(VsmViewTest, APaintWritesTheTotalsIntoTheMapData) {
  TVsmView* view = Open();
  TFlowShape* cut = AddShape(view, ntVsmProcess, "Cut", 1440, 1440);
  TFlowShape* weld = AddShape(view, ntVsmProcess, "Weld", 7200, 1440);
  // Created last but placed between the two processes, at 4600 between 1440 and 7200. The stock
  // counts before "Weld" because of its position, not because of the order of creation.
  TFlowShape* stock = AddShape(view, ntVsmInventory, "", 4600, 1440);
  for (auto [shape, seconds] : {std::pair{cut, u"30"}, std::pair{weld, u"90"}}) {
    // The units are set before the value. Code "0" stands for seconds here, as the slot text "90
    // sec" below shows.
    ActivityOf(shape)->SetCycleTimeUnits(u"0");
    ActivityOf(shape)->SetCycleTime(seconds);
  }
  ActivityOf(stock)->SetInventory(u"20");
  CVsmMapData* data = map.GetMapData();
  data->SetTotalCycleTimeUnits(u"0");
  data->SetLeadTimeUnits(u"1");
  // Saving the screenshot paints the view, and the paint is what works out the totals, so the
  // checks on the map data have to come after it.
  const std::string path = vcltest::SaveScreenshot(*view, "vsm_view_timeline.png");
  EXPECT_FALSE(path.empty());
  EXPECT_EQ(std::u16string(data->GetTotalCycleTime()), u"120");
  // 20 pieces before a 90-second process: 30 minutes, and the cycle's 2 minutes.
  EXPECT_EQ(std::u16string(data->GetLeadTime()), u"32");
  // The inventory gets no process slot, so the size is two and slot 1 is "Weld". The assertion
  // guards the index that follows.
  ASSERT_EQ(view->fcFlow->Timeline().ProcessSlots().size(), 2u);
  EXPECT_EQ(view->fcFlow->Timeline().ProcessSlots()[1].lowerText, u"90 sec");
}

}  // namespace

namespace {

TEST_F(VsmViewTest, AMapRendersWithItsTimelineTotalsAndDemandBox) {
  CVsmMapData* data = map.GetMapData();
  data->SetHoursPerShift(u"7.5");
  data->SetCustomerDemandUnits(u"3");
  data->SetCustomerDemand(u"460");
  TVsmView* view = Open();
  const std::pair<const char*, const char16_t*> processes[] = {{"Stamp", u"1"}, {"Weld", u"39"}, {"Assemble", u"62"}};
  // Each pass puts a process at left and its stock 1800 further on, then moves 3600. Processes
  // thus start at 1440, 5040 and 8640, and stocks at 3240, 6840 and 10440, with 360 between
  // neighbours.
  int left = 1440;
  for (const auto& [name, seconds] : processes) {
    TFlowShape* shape = AddShape(view, ntVsmProcess, name, left, 1440);
    ActivityOf(shape)->SetCycleTimeUnits(u"0");
    ActivityOf(shape)->SetCycleTime(seconds);
    TFlowShape* stock = AddShape(view, ntVsmInventory, "", left + 1800, 1440);
    ActivityOf(stock)->SetInventoryTime(u"2.5");
    left += 3600;
  }
  // The box is off in a newly initialised map, so one toggle shows it.
  view->ToggleDataBox();
  view->SetZoom(75);
  const std::string path = vcltest::SaveScreenshot(*view, "vsm_view_map.png");
  EXPECT_FALSE(path.empty());
  // 1 + 39 + 62 is 102 seconds, and 102 / 3600 is 0.028333 hours. The expected text goes through
  // the same number formatting, so the test holds whatever the user's decimal sign is.
  EXPECT_EQ(view->fcFlow->Timeline().Totals().totalCycleTime,
            groundwork::DoubleToStr(0.028333, groundwork::eUserFormat) + u" hr")
      << "in the user's form";
  EXPECT_FALSE(view->fcFlow->Timeline().Totals().workInProcessTime.empty());
  EXPECT_EQ(view->fcFlow->DataBox().Texts().demand, u"460 pieces per day");
}

}  // namespace
