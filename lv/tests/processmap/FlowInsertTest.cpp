// The process-map view's insert modes: shapes, connectors, lanes, the Ctrl key and
// multi-insert.
#include <gtest/gtest.h>

#include "core/document/Style.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "lv/viewbase/Datagraphicsutil.h"

namespace {

// The virtual key code of the Ctrl key, as the key handlers receive it.
constexpr WORD kCtrl = 17;

// A test puts the view into an insert mode with a command, completes the insertion with a mouse
// release or AddShape, and then reads the chart's mode and contents.
class FlowInsertTest : public FlowViewTest {
 protected:
  void SetUp() override {
    FlowViewTest::SetUp();
    view = Open();
  }
  // A mouse release at a page point.
  void ReleaseAt(int x, int y) {
    // The tests think in page coordinates while the mouse handler takes client ones, so the point
    // is converted in place first.
    TPoint client(x, y);
    view->fcFlow->PageToClient(client);
    view->OnFlowMouseUp(view->fcFlow, vcl::TMouseButton::mbLeft, {}, client.X, client.Y);
  }
  // The style has to be in the map, since the result of the search is dereferenced directly.
  CStyle& ConnectorStyle() { return *map.GetStyles()->Find(CStyleFindByName(u"Default Connector")); }
  TFlowCrossFunction& Lanes() { return view->fcFlow->CrossFunction(); }
  TFlowView* view = nullptr;
};

TEST_F(FlowInsertTest, ConnectorTagsGiveRoutingAndArrowsToTheDefaultStyle) {
  // The rows share one style, so each call must also undo what the row before it left: tag 1
  // follows tag 20 and has to take both arrows away again.
  const struct {
    int tag;
    CStyle::CArrowStyle begin, end;
    TLinkType routing;
  } cases[] = {{11, CStyle::arrNone, CStyle::arrFilledArrow, ltOrthogonal},
               {20, CStyle::arrFilledArrow, CStyle::arrFilledArrow, ltLine},
               {1, CStyle::arrNone, CStyle::arrNone, ltOrthogonal},
               {10, CStyle::arrNone, CStyle::arrFilledArrow, ltLine}};
  for (const auto& c : cases) {
    view->SetConnectorMode(c.tag);
    EXPECT_EQ(ConnectorStyle().GetArrowBegin(), c.begin) << c.tag;
    EXPECT_EQ(ConnectorStyle().GetArrowEnd(), c.end) << c.tag;
    // Compared as numbers, so the style's connector values must stay in step with those of
    // TLinkType.
    EXPECT_EQ(static_cast<int>(ConnectorStyle().GetConnectorStyle()), static_cast<int>(c.routing)) << c.tag;
    EXPECT_EQ(view->fcFlow->LinkType, c.routing);
    EXPECT_EQ(view->fcFlow->Mode(), mmLink);
    EXPECT_TRUE(view->fcFlow->ShowAllSites());
  }
}

TEST_F(FlowInsertTest, MultiInsertStartsWithTheStartShapeAndSelectModeEndsIt) {
  view->OnLockMode(nullptr);
  EXPECT_TRUE(view->MultiInsert());
  EXPECT_EQ(view->fcFlow->Mode(), mmShape);
  EXPECT_EQ(view->fcFlow->NodeType, ntTerminator);
  // The same command switches multi-insert off again, and the chart falls back to selecting.
  view->OnLockMode(nullptr);
  EXPECT_FALSE(view->MultiInsert());
  EXPECT_EQ(view->fcFlow->Mode(), mmSelect);
}

TEST_F(FlowInsertTest, CtrlKeepsTheShapeModeUntilItIsReleased) {
  view->SetShapeMode(ntDiamond);
  WORD key = kCtrl;
  view->OnFlowKeyDown(view->fcFlow, key, {});
  // Adding a shape would normally end the insertion; Ctrl is down, so the mode must survive it.
  AddShape(view, ntDiamond, "One");
  EXPECT_EQ(view->fcFlow->Mode(), mmShape);
  // First round: Ctrl goes up while the left button is held, and the mode stays. Second round: the
  // button goes up first and Ctrl after it, and only then does the chart return to select mode.
  view->OnFlowMouseDown(view->fcFlow, vcl::TMouseButton::mbLeft, {}, 10, 10);
  view->OnFlowKeyUp(view->fcFlow, key, {});
  EXPECT_EQ(view->fcFlow->Mode(), mmShape) << "the button is still down";
  view->OnFlowKeyDown(view->fcFlow, key, {});
  view->OnFlowMouseUp(view->fcFlow, vcl::TMouseButton::mbLeft, {}, 10, 10);
  view->OnFlowKeyUp(view->fcFlow, key, {});
  EXPECT_EQ(view->fcFlow->Mode(), mmSelect);
}

TEST_F(FlowInsertTest, ADepartmentInTheUpperHalfOfALaneGoesBeforeIt) {
  for (int y : {1440, 2880, 4320}) {
    view->OnInsertDepartment(nullptr);
    // While a lane waits for its click the chart's own mode is mmNone; the insertion is done by
    // the view's mouse-up handler.
    ASSERT_EQ(view->fcFlow->Mode(), mmNone);
    ReleaseAt(3000, y);
  }
  ASSERT_EQ(Lanes().Departments().GetCount(), 3);
  TFlowDepartment* second = Lanes().Department(1);
  TFlowDepartment* third = Lanes().Department(2);
  // Kept as numbers, because the insertion moves both lanes.
  const int secondTop = second->GetTop(), thirdTop = third->GetTop();
  view->OnInsertDepartment(nullptr);
  // A click 60 below the second lane's top lies in its upper half. The new lane therefore takes
  // secondTop, and the second and third lanes move down by the new lane's height.
  ReleaseAt(3000, secondTop + 60);
  ASSERT_EQ(Lanes().Departments().GetCount(), 4);
  auto* inserted = static_cast<TFlowDepartment*>(view->fcFlow->SelectedItem());
  ASSERT_NE(inserted, nullptr);
  EXPECT_EQ(inserted->GetTop(), secondTop);
  EXPECT_EQ(second->GetTop(), secondTop + inserted->GetHeight());
  EXPECT_EQ(third->GetTop(), thirdTop + inserted->GetHeight());
  EXPECT_EQ(view->fcFlow->Mode(), mmSelect) << "one lane per command";
  EXPECT_EQ(inserted->Data, nullptr) << "lanes have no activity";
}

TEST_F(FlowInsertTest, AFirstPhaseInsideTheLanesMakesTwoCoveringThemAndTheHeaderColumnInsertsNothing) {
  view->OnInsertDepartment(nullptr);
  ReleaseAt(3000, 2880);
  // The lanes begin right of the header column and run on for Length(), so end is their right
  // edge.
  const int header = Lanes().DepartmentWidth(), end = header + Lanes().Length();
  view->OnInsertPhase(nullptr);
  // The click lies 1440 inside the lanes and divides them: phase 0 starts at the header and phase
  // 1 reaches to end, which leaves no part of the lanes uncovered at either side.
  ReleaseAt(header + 1440, 720);
  ASSERT_EQ(Lanes().Phases().GetCount(), 2);
  EXPECT_EQ(Lanes().Phase(0)->GetLeft(), header);
  EXPECT_EQ(Lanes().Phase(1)->GetLeft() + Lanes().Phase(1)->GetWidth(), end);

  while (view->UndoRedo().CanUndo()) view->UndoRedo().Undo();
  view->OnInsertPhase(nullptr);
  ReleaseAt(header / 2, 720);
  EXPECT_EQ(Lanes().Phases().GetCount(), 2);
  EXPECT_TRUE(view->UndoRedo().CanUndo()) << "the click still records a step";
}

TEST_F(FlowInsertTest, ATextShapeIsCentredInTheControl) {
  // The two zeros do not put the shape in the corner: its centre is expected at half the view's
  // width and height.
  view->InsertTextShape("Note", 0, 0);
  auto* shape = static_cast<TFlowShape*>(view->fcFlow->SelectedItem());
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->GetLeft() + shape->GetWidth() / 2, view->fcFlow->ViewWidth() / 2);
  EXPECT_EQ(shape->GetTop() + shape->GetHeight() / 2, view->fcFlow->ViewHeight() / 2);
  EXPECT_NE(ActivityOf(shape), nullptr);
}

TEST_F(FlowInsertTest, AMapWithLanesAndDataGraphicsIsPictured) {
  for (int y : {1440, 4320}) {
    view->OnInsertDepartment(nullptr);
    ReleaseAt(3000, y);
  }
  ASSERT_EQ(Lanes().Departments().GetCount(), 2);
  // The shapes are placed from the lane's actual top, since a lane need not start at the height
  // that was clicked.
  const int top = Lanes().Department(0)->GetTop();
  TFlowShape* cut = AddShape(view, ntRectangle, "Cut", 2880, top + 720);
  TFlowShape* weld = AddShape(view, ntDiamond, "Weld?", 6480, top + 720);
  view->fcFlow->Items().Add(new TFlowLink(view->fcFlow, ltLine, cut, hfRight, weld, hfLeft, /*withCaption=*/false));
  for (TFlowShape* shape : {cut, weld}) {
    // The value must be set before the texts are updated, because the graphic's ValueText is
    // filled from the activity; the last check looks for this 45 in it.
    ActivityOf(shape)->SetCycleTime(u"45");
    shape->DataGraphics().Add(MakeDataGraphic(u"activity", u"cycletime", 2));
    view->UpdateDataGraphicTexts(shape);
  }
  // Without a selection the picture shows the map free of selection marks, and handling the
  // waiting messages lets the repaint finish first.
  view->fcFlow->Selection().Clear();
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "processmap_lanes.png").empty());
  EXPECT_NE(cut->DataGraphics().Item(0).ValueText.find(u"45"), std::u16string::npos);
}

}  // namespace
