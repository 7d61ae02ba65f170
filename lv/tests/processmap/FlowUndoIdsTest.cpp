// Whole-map undo steps and the ids of a process map: undoing and redoing a step that reads
// the whole map back leaves the chart's counter of ids, and the ids the map saves, as they
// were at that step, however often it is done.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "lv/diagram/FlowLink.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "lv/tests/viewbase/SavedDiagramIds.h"
#include "lv/viewbase/CommandIds.h"
#include "platform/vcl/Controls.h"

namespace {

using lvtest::SavedDiagramIds;

class FlowUndoIdsTest : public FlowViewTest {};

TEST_F(FlowUndoIdsTest, UndoAndRedoOfWholeMapStepsKeepTheCounterAndTheIds) {
  struct TStep {
    const char* name;
    std::function<void(TFlowView*, TFlowShape*)> run;
  };
  const TStep steps[] = {
      {"a shape drawn",
       [](TFlowView* view, TFlowShape*) {
         TFlowChart& chart = *view->fcFlow;
         chart.SetMode(mmShape);
         vcl::input::MouseDown(chart, vcl::TMouseButton::mbLeft, vcl::ssLeft, {400, 300});
         vcl::input::MouseUp(chart, vcl::TMouseButton::mbLeft, 0, {400, 300});
       }},
      {"a shape deleted",
       [this](TFlowView* view, TFlowShape* shape) {
         view->fcFlow->SetSelected(shape);
         Run(cmd::kDelete);
       }},
      {"a shape copied and pasted",
       [this](TFlowView* view, TFlowShape* shape) {
         view->fcFlow->SetSelected(shape);
         Run(cmd::kCopy);
         Run(cmd::kPaste);
       }},
      {"a shape's text made bold",
       [this](TFlowView* view, TFlowShape* shape) {
         view->fcFlow->SetSelected(shape);
         Run(cmd::kBold);
       }},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.name);
    CFlowDocument document;
    document.SetParent(&project);
    TFlowView* view = Open(&document);
    TFlowShape* a = AddShape(view, ntRectangle, "A", 1440, 1440);
    TFlowShape* b = AddShape(view, ntRectangle, "B", 5760, 1440);
    view->fcFlow->Items().Add(new TFlowLink(view->fcFlow, ltOrthogonal, a, hfRight, b, hfLeft, true));
    TFlowChart& chart = *view->fcFlow;
    std::string saved[2];
    chart.Items().SaveToXml(saved[0], /*reset=*/false);
    const std::vector<int> before = SavedDiagramIds(chart);
    step.run(view, b);
    const std::vector<int> after = SavedDiagramIds(chart);
    chart.Items().SaveToXml(saved[1], /*reset=*/false);
    ASSERT_NE(saved[1], saved[0]) << "the step changed the map";
    for (int round = 0; round < 4; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      Run(cmd::kUndo);
      EXPECT_EQ(SavedDiagramIds(chart), before);
      Run(cmd::kRedo);
      EXPECT_EQ(SavedDiagramIds(chart), after);
    }
    // A shape added now takes the id after the highest one.
    chart.SetMode(mmSelect);
    int highest = 0;
    for (int i = 0; i < chart.Items().GetCount(); ++i)
      highest = std::max(highest, chart.Items().GetItem(i)->UniqueID());
    EXPECT_EQ(AddShape(view, ntRectangle, "C", 1440, 5760)->UniqueID(), std::max(highest, after[0]) + 1);
  }
}

}  // namespace
