// Undo and redo of moves and resizes in a process map: a step that puts back only what
// moved leaves the map the whole-map snapshot leaves, and a gesture that changed more than
// boxes, lanes and routes stays a whole-map step.
#include <gtest/gtest.h>
#include <malloc.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "lv/diagram/FlowInk.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/TreeLayout.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "platform/base/AutoReset.h"
#include "platform/vcl/Forms.h"

namespace {

constexpr int kUndo = 111, kRedo = 112;

// What a map holds besides its shapes and connectors.
enum EMapParts : unsigned {
  kPlain = 0,
  kDepartments = 1,  // two, the first shape's and the one below
  kPhases = 2,
  kGroup = 4,        // shapes 4 and 5
  kInk = 8,          // a stroke beside the shapes
  kInkInGroup = 16,  // the stroke in the group
  kLayout = 32,      // a tree layout, which places every node again after a change
};

struct TGesture {
  int shape;
  THandleFlag handle;
  int dx, dy;
};

// What a run of gestures, then as many undos, then as many redos leave: the diagram after
// each, and whether the map counts as changed.
struct TRun {
  std::vector<std::string> before;  // the diagram before each gesture
  std::vector<std::string> steps;   // after each gesture, each undo and each redo
  std::vector<bool> changed;
  std::vector<TFlowItem*> itemsAfterUndo;
  std::vector<TFlowItem*> itemsBefore;
};

class FlowMoveUndoTest : public FlowViewTest {
 protected:
  // Ten shapes in a grid with square and straight connectors between random pairs, some
  // with captions, and the gestures the seed draws.
  static std::vector<TGesture> Draw(unsigned seed) {
    std::mt19937 random(seed);
    const THandleFlag handles[] = {hfMiddle, hfMiddle, hfBottomRight, hfRight, hfLeft, hfTop};
    std::vector<TGesture> gestures;
    for (int i = 0; i < 12; ++i) {
      const int dx = static_cast<int>(random() % 33) * 90 - 1440, dy = static_cast<int>(random() % 33) * 90 - 1440;
      gestures.push_back({static_cast<int>(random() % 10), handles[random() % std::size(handles)], dx, dy});
    }
    return gestures;
  }
  static std::vector<TFlowShape*> Build(TFlowView* view, unsigned seed) {
    std::mt19937 random(seed + 1000);
    std::vector<TFlowShape*> shapes;
    for (int i = 0; i < 10; ++i)
      shapes.push_back(
          AddShape(view, ntRectangle, "Step " + std::to_string(i), 1440 + (i % 4) * 2880, 1440 + (i / 4) * 2160));
    const THandleFlag sites[] = {hfRight, hfLeft, hfTop, hfBottom, hfDeadCenter};
    for (int i = 0; i < 12; ++i) {
      const size_t from = random() % 10, to = (from + 1 + random() % 9) % 10;
      auto* link = new TFlowLink(view->fcFlow, i % 2 ? ltLine : ltOrthogonal, shapes[from], sites[random() % 5],
                                 shapes[to], sites[random() % 5], true);
      view->fcFlow->Items().Add(link);
      if (i % 3 == 0) link->GetTextNode()->SetText("yes");
    }
    view->fcFlow->Invalidate();
    return shapes;
  }
  // The diagram as saved, less the activities' GUIDs, which differ between two maps.
  static std::string Xml(TFlowView* view) {
    std::string xml;
    view->fcFlow->Items().SaveToXml(xml, false);
    static const std::regex guid(" ID=\"[0-9A-F-]{36}\""), next(" NextID=\"[0-9]+\"");
    return std::regex_replace(std::regex_replace(xml, guid, " ID=\"\""), next, "");
  }
  // A lane put down as the user does, by the command and a click at (x, y).
  enum class ELane { kDepartment, kPhase };
  static void InsertLane(TFlowView* view, ELane lane, int x, int y) {
    if (lane == ELane::kDepartment)
      view->OnInsertDepartment(nullptr);
    else
      view->OnInsertPhase(nullptr);
    vcl::TPoint client(x, y);
    view->fcFlow->PageToClient(client);
    view->OnFlowMouseUp(view->fcFlow, vcl::TMouseButton::mbLeft, {}, client.X, client.Y);
  }
  // The lanes of the parts, put down before the shapes: two departments, one phase.
  static void AddLanes(TFlowView* view, unsigned parts) {
    if (parts & kDepartments)
      for (const int y : {2880, 5040}) InsertLane(view, ELane::kDepartment, 3000, y);
    if (parts & kPhases) InsertLane(view, ELane::kPhase, 6000, 2000);
    TFlowCrossFunction& lanes = view->fcFlow->CrossFunction();
    ASSERT_EQ(lanes.Departments().GetCount(), parts & kDepartments ? 2 : 0);
    ASSERT_EQ(lanes.Phases().GetCount() > 0, (parts & kPhases) != 0);
  }
  // The ink stroke and the group of shapes 4 and 5 of the parts, made after the shapes; the
  // group or null.
  static TFlowItem* AddGroupAndInk(TFlowView* view, unsigned parts, const std::vector<TFlowShape*>& shapes) {
    TFlowChart& chart = *view->fcFlow;
    TFlowInk* ink = nullptr;
    if (parts & kInk) {
      ink = new TFlowInk(&chart, TRect{1, 2, 3, 4});
      ink->Points().Add(std::vector<TPoint>{{12000, 9000}, {13000, 9600}, {14000, 9100}});
      chart.Items().Add(ink);
    }
    if (!(parts & kGroup)) return nullptr;
    chart.Selection().Clear();
    chart.Selection().Add(shapes[4]);
    chart.Selection().Add(shapes[5]);
    if (parts & kInkInGroup) chart.Selection().Add(ink);
    chart.GroupSelection();
    TFlowItem* group = chart.SelectedItem();
    EXPECT_TRUE(group && group->IsGroup());
    chart.Selection().Clear();
    return group;
  }
  static std::vector<TFlowItem*> Items(TFlowView* view) {
    std::vector<TFlowItem*> items;
    for (int i = 0; i < view->fcFlow->Items().GetCount(); ++i) items.push_back(view->fcFlow->Items().GetItem(i));
    return items;
  }
  // Drags the handle of the shape with the id by the gesture, as the pointer does.
  static void Drag(TFlowView* view, int id, const TGesture& gesture) {
    TFlowChart& chart = *view->fcFlow;
    TFlowItem* shape = chart.Items().GetItem(chart.Items().IndexOfWithID(id));
    chart.Selection().Clear();
    chart.Selection().Add(shape);
    const TRect r = shape->GetHandleRect(gesture.handle == hfMiddle ? hfDeadCenter : gesture.handle);
    TPoint p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    const auto mode =
        gesture.handle == hfMiddle ? TFlowChart::TDragMode::kSelection : TFlowChart::TDragMode::kSelectedNodes;
    chart.BeginTrack(gesture.handle, p, mode, shape, false);
    p = {p.X + gesture.dx, p.Y + gesture.dy};
    chart.DoTrack(p, false, false);
    chart.EndTrack(p, false);
  }

  TRun Play(CFlowDocument& document, unsigned seed, unsigned parts) {
    TFlowView* view = Open(&document);
    view->fcFlow->Grid().SetSnap(false);
    AddLanes(view, parts);
    const std::vector<TFlowShape*> shapes = Build(view, seed);
    AddGroupAndInk(view, parts, shapes);
    std::vector<int> ids;
    for (TFlowShape* shape : shapes) ids.push_back(shape->UniqueID());
    TRun run;
    const std::vector<TGesture> gestures = Draw(seed);
    for (const TGesture& gesture : gestures) {
      run.before.push_back(Xml(view));
      Drag(view, ids[static_cast<size_t>(gesture.shape)], gesture);
      run.steps.push_back(Xml(view));
    }
    run.itemsBefore = Items(view);
    for (size_t i = 0; i < gestures.size(); ++i) {
      Run(kUndo);
      run.steps.push_back(Xml(view));
      run.changed.push_back(document.CDocument::IsDirty());
    }
    run.itemsAfterUndo = Items(view);
    for (size_t i = 0; i < gestures.size(); ++i) {
      Run(kRedo);
      run.steps.push_back(Xml(view));
      run.changed.push_back(document.CDocument::IsDirty());
    }
    return run;
  }
};

TEST_F(FlowMoveUndoTest, UndoAndRedoOfMovesPutBackWhatMovedAndLeaveWhatTheWholeMapStepLeaves) {
  // Seed 5 has departments without phases, whose lengths and members' order a whole-map step
  // reads back as stored.
  const struct {
    unsigned seed, parts;
  } runs[] = {{1, kPlain}, {2, kPlain}, {3, kPlain}, {4, kDepartments | kPhases | kGroup}, {5, kDepartments | kInk}};
  for (const auto [seed, parts] : runs) {
    SCOPED_TRACE(seed);
    CFlowDocument plainMap, movedMap;
    plainMap.SetParent(&project);
    movedMap.SetParent(&project);
    TRun plain;
    {
      const platform::AutoReset<bool> off(DiagramShortcuts(), false);
      plain = Play(plainMap, seed, parts);
    }
    const TRun moved = Play(movedMap, seed, parts);
    ASSERT_EQ(moved.steps.size(), plain.steps.size());
    for (size_t i = 0; i < moved.steps.size(); ++i) EXPECT_EQ(moved.steps[i], plain.steps[i]) << "step " << i;
    EXPECT_EQ(moved.changed, plain.changed);
    // Each undo leads back to the map as it was before its gesture, and redo forward again.
    const size_t n = moved.before.size();
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(moved.steps[n + i], moved.before[n - 1 - i]) << "undo " << i;
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(moved.steps[2 * n + i], moved.steps[i]) << "redo " << i;
    // The moves were undone in place: the shapes and connectors are the ones moved, not a
    // map read again.
    EXPECT_EQ(moved.itemsAfterUndo, moved.itemsBefore);
  }
}

TEST_F(FlowMoveUndoTest, AConnectorEndDraggedOffItsShapeIsUndoneAsAWholeMapStep) {
  TFlowView* view = Open();
  view->fcFlow->Grid().SetSnap(false);
  TFlowShape* a = AddShape(view, ntRectangle, "A", 1440, 1440);
  TFlowShape* b = AddShape(view, ntRectangle, "B", 5760, 1440);
  auto* link = new TFlowLink(view->fcFlow, ltOrthogonal, a, hfRight, b, hfLeft, true);
  view->fcFlow->Items().Add(link);
  const std::string before = Xml(view);
  TFlowChart& chart = *view->fcFlow;
  chart.Selection().Clear();
  chart.Selection().Add(link);
  TPoint p = link->EndPoint();
  chart.BeginTrack(hfEnd, p, TFlowChart::TDragMode::kOneItem, link, false);
  p = {9000, 7200};
  chart.DoTrack(p, false, false);
  chart.EndTrack(p, false);
  ASSERT_EQ(link->EndNode(), nullptr) << "the end let go of its shape";
  const std::string after = Xml(view);
  Run(kUndo);
  EXPECT_EQ(Xml(view), before);
  Run(kRedo);
  EXPECT_EQ(Xml(view), after);
}

// In a map with lanes: a shape moved inside its lane, or into another (which changes the
// lanes' members too), is put back in place, without reading the map again.
TEST_F(FlowMoveUndoTest, AShapeMovedInsideItsLaneOrIntoAnotherIsUndoneToTheMapBefore) {
  TFlowView* view = Open();
  view->fcFlow->Grid().SetSnap(false);
  for (const int y : {1440, 4320}) InsertLane(view, ELane::kDepartment, 3000, y);
  TFlowCrossFunction& lanes = view->fcFlow->CrossFunction();
  ASSERT_EQ(lanes.Departments().GetCount(), 2);
  const int height = lanes.Department(0)->GetHeight(), top = lanes.Department(0)->GetTop() + 200;
  TFlowShape* shape = AddShape(view, ntRectangle, "In a lane", 3000, top);
  TFlowShape* other = AddShape(view, ntRectangle, "Beside it", 7200, top);
  view->fcFlow->Items().Add(new TFlowLink(view->fcFlow, ltOrthogonal, shape, hfRight, other, hfLeft, true));
  const int id = shape->UniqueID();
  const struct {
    const char* what;
    int dy;
  } cases[] = {{"inside its lane", 90}, {"into the next lane", height + 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = Xml(view);
    const std::vector<TFlowItem*> items = Items(view);
    Drag(view, id, {0, hfMiddle, 0, c.dy});
    const std::string after = Xml(view);
    ASSERT_NE(after, before);
    Run(kUndo);
    EXPECT_EQ(Xml(view), before);
    EXPECT_EQ(Items(view), items);
    Run(kRedo);
    EXPECT_EQ(Xml(view), after);
    Run(kUndo);
  }
}

// The heap in use, its mapped blocks included.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Down arrow on one selected shape of a map of 300, sixty times: each nudge is a step of
// its own that undoes, and the steps hold what the nudges moved, not a map each.
TEST_F(FlowMoveUndoTest, NudgesWithTheKeyboardHoldWhatTheyMovedAndEachUndoes) {
  TFlowView* view = Open();
  TFlowChart& chart = *view->fcFlow;
  std::vector<TFlowShape*> shapes;
  for (int i = 0; i < 300; ++i)
    shapes.push_back(
        AddShape(view, ntRectangle, "Step " + std::to_string(i), 1440 + (i % 20) * 2160, 1440 + (i / 20) * 1440));
  TFlowShape* nudged = shapes[0];
  const std::size_t mapBytes = Xml(view).size();
  chart.SetSelected(nudged);
  const int top = nudged->GetTop();
  constexpr int kNudges = 60;
  const std::size_t before = HeapInUse();
  for (int i = 0; i < kNudges; ++i) vcl::input::KeyDown(chart, vcl::VK_DOWN, 0);
  const std::size_t held = HeapInUse() - std::min(before, HeapInUse());
  ASSERT_GT(nudged->GetTop(), top) << "the nudges move the shape";
  EXPECT_LT(held, 3 * mapBytes) << kNudges << " nudges hold " << held << " bytes, a map is " << mapBytes;
  for (int i = 0; i < kNudges; ++i) Run(kUndo);
  EXPECT_EQ(nudged->GetTop(), top) << "each nudge undoes";
  EXPECT_EQ(chart.Items().GetItem(0), nudged) << "undone in place, not read again";
}

// Fifty arrow-key nudges, as the view takes them, in maps of each kind: where a move can
// change nothing but boxes, lanes and routes no nudge writes the map; where it may change
// more (a connector taken off its shapes, ink moved with its group, a layout) each writes
// it once; either way every nudge undoes to the map before it and redoes to the map after
// it.
TEST_F(FlowMoveUndoTest, NudgesWriteNoMapWhereOnlyGeometryCanChangeAndEachUndoesAndRedoes) {
  enum class ENudged { kShape, kGroupMember, kGroup, kLane, kConnector };
  const struct {
    const char* what;
    unsigned parts;
    ENudged nudged;
    uint64_t writesPerNudge;
  } cases[] = {{"a shape among square and straight connectors", kPlain, ENudged::kShape, 0},
               {"a shape across departments", kDepartments, ENudged::kShape, 0},
               {"a shape across departments and phases", kDepartments | kPhases, ENudged::kShape, 0},
               {"a department", kDepartments | kPhases, ENudged::kLane, 0},
               {"a shape of a group", kGroup, ENudged::kGroupMember, 0},
               {"a group in a department", kGroup | kDepartments, ENudged::kGroup, 0},
               {"a shape beside ink", kInk | kGroup | kDepartments, ENudged::kShape, 0},
               {"a group holding ink", kInk | kInkInGroup | kGroup, ENudged::kGroup, 1},
               {"a connector, taken off its shapes", kPlain, ENudged::kConnector, 1},
               {"a shape under a layout", kLayout, ENudged::kShape, 1}};
  constexpr int kNudges = 50;
  // Down by more than up, so that a shape crosses lanes and runs on past the lowest.
  const WORD keys[] = {vcl::VK_DOWN, vcl::VK_DOWN, vcl::VK_RIGHT, vcl::VK_DOWN, vcl::VK_LEFT, vcl::VK_UP};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TFlowView* view = Open();
    TFlowChart& chart = *view->fcFlow;
    AddLanes(view, c.parts);
    const std::vector<TFlowShape*> shapes = Build(view, 7);
    TFlowItem* group = AddGroupAndInk(view, c.parts, shapes);
    // A nudge moves by the major grid, so that fifty cross lanes.
    chart.Grid().SetSnap(true);
    TFlowItem* link = chart.Links().GetItem(chart.Links().GetCount() - 1);
    ASSERT_NE(dynamic_cast<TFlowLink*>(link), nullptr);
    TTreeLayout layout(nullptr);
    if (c.parts & kLayout) chart.SetFlowLayout(&layout);
    switch (c.nudged) {
      case ENudged::kShape: chart.SetSelected(shapes[0]); break;
      case ENudged::kGroupMember: chart.SetSelected(shapes[4]); break;
      case ENudged::kGroup: chart.SetSelected(group); break;
      case ENudged::kLane: chart.SetSelected(chart.CrossFunction().Department(0)); break;
      case ENudged::kConnector: chart.SetSelected(link); break;
    }
    std::vector<std::string> before, after;
    uint64_t writes = 0;
    bool crossed = false;
    for (int i = 0; i < kNudges; ++i) {
      before.push_back(Xml(view));
      const TFlowItem* lane = chart.CrossFunction().DepartmentFromItem(shapes[0]);
      const uint64_t written = chart.Items().Writes();
      vcl::input::KeyDown(chart, keys[static_cast<size_t>(i) % std::size(keys)], 0);
      writes += chart.Items().Writes() - written;
      crossed = crossed || lane != chart.CrossFunction().DepartmentFromItem(shapes[0]);
      after.push_back(Xml(view));
      // A layout may put the shape back where it was.
      if (!(c.parts & kLayout)) {
        ASSERT_NE(after.back(), before.back()) << "nudge " << i << " moves the shape";
      }
    }
    if ((c.parts & kDepartments) && c.nudged == ENudged::kShape) {
      EXPECT_TRUE(crossed) << "the shape changes lanes";
    }
    EXPECT_EQ(writes, c.writesPerNudge * kNudges);
    for (int i = kNudges - 1; i >= 0; --i) {
      Run(kUndo);
      ASSERT_TRUE(Xml(view) == before[static_cast<size_t>(i)]) << "undo of nudge " << i;
    }
    for (int i = 0; i < kNudges; ++i) {
      Run(kRedo);
      ASSERT_TRUE(Xml(view) == after[static_cast<size_t>(i)]) << "redo of nudge " << i;
    }
    chart.SetFlowLayout(nullptr);
  }
}

// The down arrow 500 times on a shape of a map of 300 with lanes and connectors, running
// across the lanes and on past the lowest (which grows at every nudge): the nudges hold
// within a few MB of what a hundred drags hold, not a map each, and every one undoes.
// Neither the drags nor the nudges write the map.
TEST_F(FlowMoveUndoTest, FiveHundredNudgesAcrossLanesHoldWhatAHundredDragsHoldAndEachUndoes) {
  const auto build = [this](TFlowView* view) {
    TFlowChart& chart = *view->fcFlow;
    chart.Grid().SetSnap(false);
    for (const int y : {1440, 4320, 7200}) InsertLane(view, ELane::kDepartment, 3000, y);
    InsertLane(view, ELane::kPhase, 20000, 2000);
    std::vector<TFlowShape*> shapes;
    for (int i = 0; i < 300; ++i) {
      shapes.push_back(
          AddShape(view, ntRectangle, "Step " + std::to_string(i), 3000 + (i % 20) * 2160, 1800 + (i / 20) * 1440));
      if (i > 0)
        chart.Items().Add(
            new TFlowLink(&chart, i % 2 ? ltLine : ltOrthogonal, shapes[i - 1], hfRight, shapes[i], hfLeft, true));
    }
    return shapes;
  };
  constexpr int kNudges = 500, kDrags = 100;
  std::size_t dragsHeld = 0;
  {
    TFlowView* view = Open();
    const std::vector<TFlowShape*> shapes = build(view);
    const std::size_t before = HeapInUse();
    const uint64_t written = view->fcFlow->Items().Writes();
    // Side to side along its lane.
    for (int i = 0; i < kDrags; ++i) Drag(view, shapes[21]->UniqueID(), {0, hfMiddle, i % 2 ? -180 : 180, 0});
    dragsHeld = HeapInUse() - std::min(before, HeapInUse());
    EXPECT_EQ(view->fcFlow->Items().Writes(), written) << "the drags write no map";
  }
  TFlowView* view = Open();
  TFlowChart& chart = *view->fcFlow;
  const std::vector<TFlowShape*> shapes = build(view);
  TFlowShape* nudged = shapes[20];
  const std::string saved = Xml(view);
  const TFlowItem* firstLane = chart.CrossFunction().DepartmentFromItem(nudged);
  chart.SetSelected(nudged);
  const std::size_t before = HeapInUse();
  const uint64_t written = chart.Items().Writes();
  for (int i = 0; i < kNudges; ++i) vcl::input::KeyDown(chart, vcl::VK_DOWN, 0);
  const std::size_t held = HeapInUse() - std::min(before, HeapInUse());
  EXPECT_EQ(chart.Items().Writes(), written) << "the nudges write no map";
  ASSERT_NE(chart.CrossFunction().DepartmentFromItem(nudged), firstLane) << "the nudges cross lanes";
  EXPECT_LT(held, dragsHeld + (std::size_t{4} << 20)) << kNudges << " nudges hold " << held << " bytes, " << kDrags
                                                      << " drags " << dragsHeld << ", a map is " << saved.size();
  for (int i = 0; i < kNudges; ++i) Run(kUndo);
  EXPECT_TRUE(Xml(view) == saved) << "every nudge undoes";
}

}  // namespace
