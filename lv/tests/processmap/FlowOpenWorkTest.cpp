// What a process map's open does for each shape beyond reading its diagram, counted: the
// catalog look-ups of the binding pass and the heap blocks the pass takes and keeps. A map
// of thousands of shapes opens as fast as its diagram reads only while the pass adds little
// to each shape: what it makes and keeps per shape is what falls out of the cache at the
// larger sizes.
#include <gtest/gtest.h>

#include <string>

#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/processmap/CatalogInputOutput.h"
#include "core/processmap/ProcessVariables.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowDataGraphics.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "lv/viewbase/Datagraphicsutil.h"
#include "testkit/HeapBlocks.h"

namespace {

using lvtest::HeapBlocksOf;
using lvtest::HeapBytesInUse;

constexpr int kShapes = 200;

class FlowOpenWork : public FlowViewTest {
 protected:
  // A stored map of kShapes shapes as the program writes it: each bound to its activity with
  // a cycle time, two X variables, and the graphics of the activity's and the variables'
  // fields with their texts made.
  void SetUp() override {
    FlowViewTest::SetUp();
    TFlowView* view = Open();
    CDataDocument* data = project.GetDataDoc();
    for (int i = 0; i < kShapes; ++i) {
      TFlowShape* shape = AddShape(view, ntRectangle, "Step", (i % 20) * 1500, (i / 20) * 1000);
      CFlowActivity* activity = ActivityOf(shape);
      activity->SetCycleTime(u"12");
      for (int v = 0; v < 2; ++v) {
        auto* input = static_cast<CProcessInput*>(data->GetCatalogInput()->CreateNewItem());
        input->SetProperty(u"name", u"Feed");
        input->SetActivityGUID(activity->GetGUID());
        data->GetCatalogInput()->AddItemToCollection(input);
      }
      shape->DataGraphics().Add(MakeDataGraphic(u"activity", u"cycletime|units", 2));
      shape->DataGraphics().Add(MakeDataGraphic(u"xvariable", u"name|units", 3));
      view->UpdateDataGraphicTexts(shape);
    }
    view->CommitEdits(ECommitEdits::kKeepEditing);
    m_view = view;
  }

  // The view's chart emptied as a view about to open its map finds it, the activities left
  // bound.
  void Empty() {
    TFlowChart& chart = *m_view->fcFlow;
    auto removed = std::exchange(chart.OnItemRemoved, nullptr);
    chart.Items().Clear();
    chart.OnItemRemoved = std::move(removed);
  }

  TFlowView* m_view = nullptr;
};

// The pass finds an activity's catalog once for the open, not for every field of every
// shape, and makes no strings to find, compare or build what a shape shows: the blocks a
// shape takes beyond its diagram's read are few (20 before: each look-up made two, the
// identity's text and the data texts the rest), and those it keeps are what it shows (its
// data texts, which are not stored) and the chart's entry of its record.
TEST_F(FlowOpenWork, TheBindingPassFindsTheCatalogsOnceAndKeepsFewBlocksAShape) {
  if (!lvtest::kHeapBlocksCounted) GTEST_SKIP() << "the sanitizer's own operators serve every block";
  const std::string stored = Stored();
  ASSERT_FALSE(stored.empty());
  // The floor: the same diagram read into a chart of no view.
  TFlowChart floor(nullptr);
  const long floorBytesBefore = HeapBytesInUse();
  const auto [floorTaken, floorGiven] = HeapBlocksOf([&] { ASSERT_TRUE(floor.Items().LoadFromXml(stored, false)); });
  const long floorBytes = HeapBytesInUse() - floorBytesBefore;

  auto* first = static_cast<TFlowShape*>(m_view->fcFlow->Nodes().GetItem(0));
  const TFlowDataGraphic shown[] = {first->DataGraphics().Item(0), first->DataGraphics().Item(1)};
  const unsigned writes = m_view->fcFlow->Items().Writes();
  Empty();
  CDataStore* store = project.GetDataStore();
  const int lookUpsBefore = store->CatalogLookUps();
  const long bytesBefore = HeapBytesInUse();
  const auto [taken, given] = HeapBlocksOf([&] { m_view->LoadDiagram(); });
  const long bytes = HeapBytesInUse() - bytesBefore;
  const int lookUps = store->CatalogLookUps() - lookUpsBefore;
  ASSERT_EQ(m_view->fcFlow->Nodes().GetCount(), kShapes);
  EXPECT_EQ(m_view->fcFlow->Items().Writes(), writes) << "the open changed no shape";
  first = static_cast<TFlowShape*>(m_view->fcFlow->Nodes().GetItem(0));
  ASSERT_EQ(first->DataGraphics().Count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(first->DataGraphics().Item(i).LabelText, shown[i].LabelText) << i;
    EXPECT_EQ(first->DataGraphics().Item(i).ValueText, shown[i].ValueText) << i;
  }

  EXPECT_LT(lookUps, 10) << "catalog look-ups for " << kShapes << " shapes";
  const long takenAShape = (taken - floorTaken) / kShapes;
  const long keptAShape = ((taken - given) - (floorTaken - floorGiven)) / kShapes;
  EXPECT_LE(takenAShape, 10) << taken << " taken, " << floorTaken << " by the read alone";
  EXPECT_LE(keptAShape, 3) << taken - given << " kept, " << floorTaken - floorGiven << " by the read alone";
  // Beyond its blocks, the open keeps the text it read (for the close's comparison) and
  // little else.
  const long bytesAShape = (bytes - floorBytes - static_cast<long>(stored.size())) / kShapes;
  EXPECT_LT(bytesAShape, 300) << bytes << " bytes, " << floorBytes << " by the read alone";
}

// A change of one activity makes the texts of its one shape from that activity's variables,
// not from an index of every variable of the store (all 400 of them before, sorted for each
// change: a formula run that changes every activity sorted them once an activity).
TEST_F(FlowOpenWork, AnActivitysChangeIndexesOnlyItsOwnVariables) {
  auto* shape = static_cast<TFlowShape*>(m_view->fcFlow->Nodes().GetItem(kShapes / 2));
  const TFlowDataGraphic variables = shape->DataGraphics().Item(1);
  ASSERT_NE(variables.LabelText.find(u"Feed"), std::u16string::npos);
  const int indexed = m_view->VariablesIndexed();
  ActivityOf(shape)->SetCycleTime(u"14");
  EXPECT_EQ(m_view->VariablesIndexed() - indexed, 2);
  EXPECT_NE(shape->DataGraphics().Item(0).ValueText.find(u"14"), std::u16string::npos);
  EXPECT_EQ(shape->DataGraphics().Item(1).LabelText, variables.LabelText);
  EXPECT_EQ(shape->DataGraphics().Item(1).ValueText, variables.ValueText);
}

}  // namespace
