// The value stream map view: opening a map, the binding of shapes to activities both ways,
// the item events, the view state, the timeline through a paint, and undo and redo.
#include <gtest/gtest.h>

#include "core/vsm/VsmMapData.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/diagram/FlowLink.h"
#include "lv/projecttree/ViewFactory.h"
#include "lv/tests/vsmview/VsmViewFixture.h"
#include "platform/vcl/Dialogs.h"
#include "testkit/TestFiles.h"

namespace {

constexpr int kUndo = 111, kRedo = 112, kDelete = 117;

TEST_F(VsmViewTest, AValueStreamMapOpensThroughTheFactoryOnlyForItsDocument) {
  ViewConstructor construct = nullptr;
  ViewFollowUp followUp = nullptr;
  ASSERT_TRUE(FindViewClass(CLSID_TVsmView, construct, followUp));
  EXPECT_EQ(construct, &CreateVsmView);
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
  const Row rows[] = {{ntVsmProcess, 6, true},        {ntVsmInventory, 0, false},
                      {ntVsmTruck, 2, true},          {ntVsmSupplierOrCustomer, 1, true},
                      {ntVsmLoadLeveling, 10, false}, {ntVsmGoSeeScheduling, 18, false}};
  TVsmView* view = Open();
  int count = 0;
  for (const Row& row : rows) {
    view->fcFlow->SetMode(mmShape);
    TFlowShape* shape = AddShape(view, row.type, "Weld", 1440 + 2000 * count);
    ++count;
    CVsmActivity* activity = ActivityOf(shape);
    ASSERT_NE(activity, nullptr) << row.type;
    EXPECT_EQ(Activities(), count);
    EXPECT_EQ(activity->GetShape(), row.kind) << row.type;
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
  EXPECT_EQ(Value(u"\\View\\Comments"), u"-1");
  EXPECT_EQ(Value(u"\\View\\Hyperlink"), u"0");
  EXPECT_EQ(Value(u"\\View\\Timeline"), u"-1");
  EXPECT_EQ(Value(u"\\View\\DemandAndTaktTime"), u"0");
  EXPECT_EQ(Value(u"\\View\\Data"), u"-1");
  EXPECT_EQ(Value(u"\\View\\SnapToGrid"), u"0");
  EXPECT_EQ(Value(u"\\View\\Ruler"), u"-1");
  EXPECT_NE(Value(u"\\View\\Grid"), u"<missing>");
  EXPECT_NE(Value(u"\\View\\PageBreaks"), u"<missing>");
  EXPECT_TRUE(view->fcFlow->ShowTimeline);
  EXPECT_FALSE(view->fcFlow->ShowVsmDataBox);
  view->OnViewTimeline(nullptr);
  view->OnViewDemandAndTaktTime(nullptr);
  EXPECT_EQ(Value(u"\\View\\Timeline"), u"0");
  EXPECT_EQ(Value(u"\\View\\DemandAndTaktTime"), u"-1");
  EXPECT_FALSE(view->fcFlow->ShowTimeline);
  EXPECT_TRUE(view->IsDataBoxShown());
}

TEST_F(VsmViewTest, StoredKeysAreReadBack) {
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
  const int tag = process->Tag;
  first->CommitEdits(ECommitEdits::kKeepEditing);
  first->Release();
  vcl::Application->ProcessMessages();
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
  drawn->SetProperty("cycletime", "7");
  drawn->SetProperty("nosuchfield", "1");
  first->CommitEdits(ECommitEdits::kKeepEditing);
  first->Release();
  vcl::Application->ProcessMessages();
  map.GetActivities()->Remove(map.GetActivities()->GetAt(0));
  ASSERT_EQ(Activities(), 0);

  TVsmView* view = Open();
  ASSERT_EQ(Activities(), 1);
  auto* shape = static_cast<TFlowShape*>(view->fcFlow->Items().GetItem(0));
  EXPECT_EQ(ActivityOf(shape)->GetTag(), shape->Tag);
  EXPECT_EQ(shape->GetProperty("nosuchfield"), "");
}

TEST_F(VsmViewTest, ADamagedStoredDiagramIsShownReadOnlyAndNeverStoredOver) {
  map.GetData()->SetUTF8("<Diagram><Shape Left=");
  map.GetActivities()->Add(new CVsmActivity(&map));
  vcl::TMsgDlgType shown = vcl::mtCustom;
  vcltest::ExpectModal(u"TMessageForm", [&shown](vcl::TCustomForm& form) {
    shown = static_cast<vcl::TMessageForm&>(form).DialogType();
    form.SetModalResult(vcl::mrOk);
  });
  TVsmView* view = Open();
  EXPECT_EQ(shown, vcl::mtError) << "the user is told";
  EXPECT_EQ(view->DiagramLoad(), EDiagramLoad::kDamaged);
  EXPECT_TRUE(view->fcFlow->ReadOnly());
  EXPECT_EQ(Activities(), 1) << "the activities stay";
  view->CommitEdits(ECommitEdits::kEndEditing);
  EXPECT_EQ(Stored(), "<Diagram><Shape Left=") << "the stored text stays";
  // Even a shape added all the same does not write the empty chart over the user's map.
  AddShape(view, ntVsmProcess, "New");
  view->CommitEdits(ECommitEdits::kEndEditing);
  view->Release();
  vcl::Application->ProcessMessages();
  EXPECT_EQ(Stored(), "<Diagram><Shape Left=");
}

// An upgraded map, or one made from a template, has activities and no drawn diagram: it
// keeps them, and its storage as it is, through opening and closing its view.
TEST_F(VsmViewTest, AMapNeverDrawnKeepsItsActivitiesAcrossOpenAndClose) {
  const struct {
    const char* name;
    void (*fill)(CDataStorage&);
  } cases[] = {
      {"an empty storage", [](CDataStorage&) {}},
      {"empty UTF-8 text", [](CDataStorage& storage) { storage.SetUTF8(""); }},
      {"text of another type", [](CDataStorage& storage) { storage.SetText(u"not a drawing"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CVsmDocument upgraded;
    upgraded.SetParent(&project);
    c.fill(*upgraded.GetData());
    const CDataStorage::CFormatType type = upgraded.GetData()->GetType();
    const std::string before = upgraded.GetData()->GetUTF8() ? upgraded.GetData()->GetUTF8() : "";
    auto* cut = new CVsmActivity(&upgraded);
    cut->SetCycleTime(u"12");
    upgraded.GetActivities()->Add(cut);
    upgraded.GetActivities()->Add(new CVsmActivity(&upgraded));
    for (int round = 0; round < 2; ++round) {
      TVsmView* view = Open(&upgraded);
      EXPECT_EQ(view->fcFlow->Items().GetCount(), 0);
      view->CommitEdits(ECommitEdits::kEndEditing);
      view->Release();
      vcl::Application->ProcessMessages();
      ASSERT_EQ(upgraded.GetActivities()->GetCount(), 2);
      EXPECT_EQ(std::u16string(upgraded.GetActivities()->GetAt(0)->GetCycleTime()), u"12");
      EXPECT_EQ(upgraded.GetData()->GetType(), type) << "nothing drawn, nothing stored";
      EXPECT_EQ(upgraded.GetData()->GetUTF8() ? upgraded.GetData()->GetUTF8() : "", before);
    }
  }
}

// A snapshot that does not parse (past the reader's limits) leaves the map and the record
// as they are; the record still moves, so that the history goes on past it.
TEST_F(VsmViewTest, AnUndoStepWhoseDiagramDoesNotLoadLeavesTheMapAsItIs) {
  TVsmView* view = Open();
  AddShape(view, ntVsmProcess, "Weld");
  const char* broken = "<Diagram><Shape Left=";
  view->UndoRedo().Add(new CSimpleUndoRedo(CSimpleUndoRedo::urtSnapshot, "diagram", broken));
  Run(kUndo);
  EXPECT_EQ(view->fcFlow->Items().GetCount(), 1);
  EXPECT_EQ(Activities(), 1);
  ASSERT_TRUE(view->UndoRedo().CanRedo());
  EXPECT_STREQ(view->UndoRedo().Redo()->GetState(), broken);
}

TEST_F(VsmViewTest, AViewInTheBackgroundRecordsNoUndoStep) {
  TVsmView* back = Open();
  CVsmDocument other;
  other.SetParent(&project);
  TVsmView* front = Open(&other);
  ASSERT_EQ(main->ActiveMDIChild(), front);
  AddShape(back, ntVsmProcess, "Elsewhere");
  back->SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  EXPECT_FALSE(back->UndoRedo().CanUndo());
  front->SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  EXPECT_TRUE(front->UndoRedo().CanUndo());
  front->Release();
  vcl::Application->ProcessMessages();
}

TEST_F(VsmViewTest, UndoRemovesAnInsertedShapeAndItsActivityAndRedoBindsItAgain) {
  TVsmView* view = Open();
  AddShape(view, ntVsmProcess, "Cut");
  view->SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  TFlowShape* shape = AddShape(view, ntVsmProcess, "Weld", 4320);
  {
    const TUserCommand typed;  // as the Shape Data pane commits it
    ActivityOf(shape)->SetCycleTime(u"33");
  }
  const int tag = shape->Tag;
  ASSERT_EQ(Activities(), 2);
  // The change of the activity was a step of its own.
  Run(kUndo);
  EXPECT_EQ(std::u16string(view->FindActivityByTag(tag)->GetCycleTime()), u"");
  Run(kUndo);
  EXPECT_EQ(view->fcFlow->Items().GetCount(), 1);
  EXPECT_EQ(Activities(), 1);
  EXPECT_EQ(view->FindActivityByTag(tag), nullptr);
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

// One command of the user is one undo step however many fields it changes, and the
// program's own updates of an activity (outside any command) record none: a map of many
// shapes is not copied once per field.
TEST_F(VsmViewTest, ActivityChangesRecordOneUndoStepPerUserCommand) {
  TVsmView* view = Open();
  TFlowShape* shape = AddShape(view, ntVsmProcess, "Weld");
  CVsmActivity* activity = ActivityOf(shape);
  activity->SetCycleTime(u"5");
  EXPECT_EQ(UndoDepth(view), 0);
  EXPECT_EQ(shape->GetProperty("cycletime"), "5") << "the shape still follows";
  {
    const TUserCommand command;
    activity->SetCycleTime(u"10");
    activity->SetVACT(u"7");
    activity->SetInventory(u"3");
  }
  {
    const TUserCommand command;
    const TUserCommand nested;
    activity->SetCycleTime(u"20");
  }
  EXPECT_EQ(UndoDepth(view), 2);
  Run(kUndo);
  activity = view->FindActivityByTag(shape->Tag);
  EXPECT_EQ(std::u16string(activity->GetCycleTime()), u"10");
  Run(kUndo);
  activity = view->FindActivityByTag(shape->Tag);
  EXPECT_EQ(std::u16string(activity->GetCycleTime()), u"5");
  EXPECT_EQ(std::u16string(activity->GetVACT()), u"");
  EXPECT_EQ(std::u16string(activity->GetInventory()), u"");
}

// An added shape and the end of a resize give back only what their own start suspended:
// a caller's suspension holds through them, and a resize is one step.
TEST_F(VsmViewTest, ItemEventsResumeOnlyWhatTheirOwnStartSuspended) {
  TVsmView* view = Open();
  CUndoRedoManager<CSimpleUndoRedo>& undo = view->UndoRedo();
  TFlowShape* shape = nullptr;
  {
    const TUndoSuspension caller(undo);
    shape = AddShape(view, ntVsmProcess, "Weld");
    view->OnItemResizeEnd(view->fcFlow, shape, hfRight);  // an end without its start
    EXPECT_TRUE(undo.IsSuspended());
  }
  EXPECT_FALSE(undo.IsSuspended());
  view->OnItemResizeStart(view->fcFlow, shape, hfRight);
  shape->SetWidth(3000);
  view->SaveUndoState(CSimpleUndoRedo::urtSnapshot);  // dropped while resizing
  view->OnItemResizeEnd(view->fcFlow, shape, hfRight);
  view->OnItemResizeEnd(view->fcFlow, shape, hfRight);
  EXPECT_FALSE(undo.IsSuspended());
  EXPECT_EQ(UndoDepth(view), 1);
}

TEST_F(VsmViewTest, APaintWritesTheTotalsIntoTheMapData) {
  TVsmView* view = Open();
  TFlowShape* cut = AddShape(view, ntVsmProcess, "Cut", 1440, 1440);
  TFlowShape* weld = AddShape(view, ntVsmProcess, "Weld", 7200, 1440);
  TFlowShape* stock = AddShape(view, ntVsmInventory, "", 4600, 1440);
  for (auto [shape, seconds] : {std::pair{cut, u"30"}, std::pair{weld, u"90"}}) {
    ActivityOf(shape)->SetCycleTimeUnits(u"0");
    ActivityOf(shape)->SetCycleTime(seconds);
  }
  ActivityOf(stock)->SetInventory(u"20");
  CVsmMapData* data = map.GetMapData();
  data->SetTotalCycleTimeUnits(u"0");
  data->SetLeadTimeUnits(u"1");
  const std::string path = vcltest::SaveScreenshot(*view, "vsm_view_timeline.png");
  EXPECT_FALSE(path.empty());
  EXPECT_EQ(std::u16string(data->GetTotalCycleTime()), u"120");
  // 20 pieces before a 90-second process: 30 minutes, and the cycle's 2 minutes.
  EXPECT_EQ(std::u16string(data->GetLeadTime()), u"32");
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
  int left = 1440;
  for (const auto& [name, seconds] : processes) {
    TFlowShape* shape = AddShape(view, ntVsmProcess, name, left, 1440);
    ActivityOf(shape)->SetCycleTimeUnits(u"0");
    ActivityOf(shape)->SetCycleTime(seconds);
    TFlowShape* stock = AddShape(view, ntVsmInventory, "", left + 1800, 1440);
    ActivityOf(stock)->SetInventoryTime(u"2.5");
    left += 3600;
  }
  view->ToggleDataBox();
  view->SetZoom(75);
  const std::string path = vcltest::SaveScreenshot(*view, "vsm_view_map.png");
  EXPECT_FALSE(path.empty());
  EXPECT_EQ(view->fcFlow->Timeline().Totals().totalCycleTime,
            groundwork::DoubleToStr(0.028333, groundwork::eUserFormat) + u" hr")
      << "in the user's form";
  EXPECT_FALSE(view->fcFlow->Timeline().Totals().workInProcessTime.empty());
  EXPECT_EQ(view->fcFlow->DataBox().Texts().demand, u"460 pieces per day");
}

}  // namespace
