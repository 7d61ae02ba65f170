// The chart's pointer: drawing items in each drawing mode, selecting by click, Shift-click
// and rubber band, moving and resizing with the drag threshold and the stop at the page
// origin, connectors attached to sites, group drill-down, the cursors, scrolling at the
// edges and auto-pan on the virtual clock.
#include <gtest/gtest.h>

#include <QCursor>
#include <string>
#include <vector>

#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowInk.h"
#include "lv/diagram/FlowShape.h"
#include "lv/diagram/FlowTable.h"
#include "lv/diagram/tests/ChartTest.h"

namespace {

using lvdiagram_test::SavePicture;
using vcl::TMouseButton;

class ChartMouse : public lvdiagram_test::ChartOnForm {
 protected:
  void SetUp() override {
    ChartOnForm::SetUp();
    chart->OnItemResizeStart = [this](TFlowChart*, TFlowItem* item, THandleFlag) { Log("start", item); };
    chart->OnItemResizing = [this](TFlowChart*, TFlowItem* item) { Log("move", item); };
    chart->OnItemResizeEnd = [this](TFlowChart*, TFlowItem* item, THandleFlag) { Log("end", item); };
  }
  void Log(const char* what, TFlowItem* item) { events.push_back(what + std::to_string(item->UniqueID())); }
  void Drag(TPoint from, TPoint to, vcl::TShiftState shift = 0) {
    Press(from, shift);
    Move({(from.X + to.X) / 2, (from.Y + to.Y) / 2}, shift | vcl::ssLeft);
    Move(to, shift | vcl::ssLeft);
    Release(to, shift);
  }
  // Puts the pointer at a client pixel, for the timer's look at it.
  void PointerAt(TPoint client) {
    const TPoint screen = chart->ClientToScreen(client);
    QCursor::setPos(screen.X, screen.Y);
  }

  std::vector<std::string> events;
};

// ---------------------------------------------------------------------------------------
// Drawing modes

TEST_F(ChartMouse, AClickInShapeModeMakesADefaultShapeCentredOnTheSnappedPoint) {
  chart->Grid().SetSnap(true);
  chart->NodeType = ntEllipse;
  chart->SetMode(mmShape);
  Press({101, 99});
  // While drawn the shape is the current item, outside the diagram.
  TFlowItem* drawn = chart->SelectedItem();
  ASSERT_NE(drawn, nullptr);
  EXPECT_FALSE(chart->Items().Contains(drawn));
  Release({101, 99});
  ASSERT_EQ(chart->Items().GetCount(), 1);
  auto* shape = dynamic_cast<TFlowShape*>(chart->Items().GetItem(0));
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->Type(), ntEllipse);
  EXPECT_EQ(Selected(), (std::vector<TFlowItem*>{shape}));
  const TPoint size = shape->GetDefaultSize();
  const TRect b = shape->GetBoundsRect();
  EXPECT_EQ(b.Width(), size.X);
  EXPECT_EQ(b.Height(), size.Y);
  // 101 × 15 = 1515 and 99 × 15 = 1485 snap to 1440 and 1440 on the 180 grid.
  EXPECT_EQ(b.Left + b.Width() / 2, 1440);
  EXPECT_EQ(b.Top + b.Height() / 2, 1440);

  // The defaults' size when they override; clamped at the page origin.
  chart->Defaults().Override = true;
  chart->Defaults().MinWidth = 2880;
  chart->Defaults().MinHeight = 720;
  Press({2, 2});
  Release({2, 2});
  ASSERT_EQ(chart->Items().GetCount(), 2);
  EXPECT_EQ(chart->Items().GetItem(1)->GetBoundsRect(), (TRect{0, 0, 2880, 720}));
}

TEST_F(ChartMouse, TextTableAndInkModesDrawTheirItems) {
  struct Case {
    TMouseMode mode;
    TPoint from, to;
    bool made;
  };
  const Case cases[] = {
      {mmText, {100, 100}, {300, 200}, true},  {mmTable, {100, 100}, {300, 200}, true},
      {mmTable, {100, 100}, {100, 100}, true},                                          // a click gets the default size
      {mmInk, {100, 100}, {300, 250}, true},   {mmInk, {100, 100}, {105, 104}, false},  // below one grid cell both ways
  };
  for (const Case& c : cases) {
    chart->Items().Clear();
    chart->SetMode(c.mode);
    Drag(c.from, c.to);
    ASSERT_EQ(chart->Items().GetCount(), c.made ? 1 : 0) << c.mode;
    if (!c.made) {
      EXPECT_EQ(chart->SelectedItem(), nullptr);
      continue;
    }
    TFlowItem* item = chart->Items().GetItem(0);
    EXPECT_EQ(chart->SelectedItem(), item);
    const bool ofTheMode = c.mode == mmText    ? dynamic_cast<TFlowText*>(item) != nullptr
                           : c.mode == mmTable ? dynamic_cast<TFlowTable*>(item) != nullptr
                                               : dynamic_cast<TFlowInk*>(item) != nullptr;
    EXPECT_TRUE(ofTheMode) << c.mode;
    if (c.from == c.to) {
      EXPECT_EQ(item->GetBoundsRect().Width(), item->GetDefaultSize().X);
    }
    EXPECT_EQ(chart->Mode(), c.mode);
  }
}

TEST_F(ChartMouse, ConnectorsStartAndEndOnTheNearestSites) {
  TFlowNode* a = Node({1500, 1500, 3000, 3000});
  TFlowNode* b = Node({6000, 1500, 7500, 3000});
  chart->LinkType = ltLine;
  chart->SetMode(mmLink);
  // A click away from every node makes nothing.
  Press({300, 350});
  Release({300, 350});
  EXPECT_EQ(chart->Items().GetCount(), 2);

  // From a's right side to near b's left side.
  Press({195, 150});
  Move({300, 150});
  Move({395, 152});
  EXPECT_EQ(chart->LinkTarget(), b);
  EXPECT_EQ(b->HighlightSite, hfLeft);
  Release({395, 152});
  ASSERT_EQ(chart->Items().GetCount(), 3);
  auto* link = dynamic_cast<TFlowLink*>(chart->Items().GetItem(2));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->BeginNode(), a);
  EXPECT_EQ(link->EndNode(), b);
  EXPECT_EQ(link->BeginPoint(), a->GetNearestSite({2925, 2250}));
  EXPECT_EQ(link->EndPoint(), b->GetNearestSite({5925, 2280}));
  EXPECT_EQ(chart->LinkTarget(), nullptr);
  EXPECT_EQ(Selected(), (std::vector<TFlowItem*>{link}));
}

TEST_F(ChartMouse, TheItemBeingDrawnIsPaintedBeforeItJoinsTheDiagram) {
  chart->NodeType = ntRectangle;
  chart->SetMode(mmShape);
  Press({100, 100});
  Move({300, 250});
  const gfx::Bitmap drawing = Render();
  SavePicture(drawing, "mouse/drawing_a_shape");
  // Its outline crosses the row between the corners.
  int dark = 0;
  for (int x = 110; x < 290; ++x)
    if (drawing.GetPixel(x, 250).GetR() < 128) ++dark;
  EXPECT_GT(dark, 150);
  Release({300, 250});
}

// ---------------------------------------------------------------------------------------
// Selecting and tracking

TEST_F(ChartMouse, ADragMovesOnlyPastTheThresholdAndEveryTrackedItemHearsIt) {
  TFlowNode* a = Node({1500, 1500, 3000, 3000});
  TFlowNode* b = Node({4500, 1500, 6000, 3000});
  chart->SetSelectionOptions(soMultiSelect);
  Press({150, 150});
  Release({150, 150});
  Press({350, 150}, vcl::ssShift);
  Release({350, 150}, vcl::ssShift);
  ASSERT_EQ(Selected(), (std::vector<TFlowItem*>{a, b}));
  EXPECT_TRUE(events.empty()) << "a click that only selects tells no item of a change";

  // Four pixels: nothing moves and nothing is told, not even an end.
  Press({150, 150});
  Move({154, 153});
  EXPECT_EQ(a->GetBoundsRect().Left, 1500);
  EXPECT_TRUE(events.empty());
  Release({154, 153});
  EXPECT_TRUE(events.empty());

  Press({150, 150});
  Move({170, 160});
  Move({190, 170});
  Release({190, 170});
  const std::string ia = std::to_string(a->UniqueID()), ib = std::to_string(b->UniqueID());
  EXPECT_EQ(events,
            (std::vector<std::string>{"start" + ia, "start" + ib, "move" + ia, "move" + ib, "end" + ia, "end" + ib}));
  EXPECT_EQ(a->GetBoundsRect(), (TRect{2100, 1800, 3600, 3300}));
  EXPECT_EQ(b->GetBoundsRect(), (TRect{5100, 1800, 6600, 3300}));
}

TEST_F(ChartMouse, AMovePastThePageOriginStopsOnThatAxisOnly) {
  TFlowNode* a = Node({300, 1500, 1800, 3000});
  Press({50, 150});
  Move({20, 170});  // 30 pixels left would cross x = 0
  EXPECT_EQ(a->GetBoundsRect().Left, 300);
  EXPECT_EQ(a->GetBoundsRect().Top, 1800);
  Move({10, 190});
  Release({10, 190});
  EXPECT_EQ(a->GetBoundsRect().Left, 300);
  EXPECT_EQ(a->GetBoundsRect().Top, 2100);
}

TEST_F(ChartMouse, ACornerResizesEverySelectedNodeButNoConnector) {
  TFlowNode* a = Node({1500, 1500, 3000, 3000});
  TFlowNode* b = Node({4500, 1500, 6000, 3000});
  TFlowLink* link = Link(a, b);
  chart->SetSelectionOptions(soMultiSelect);
  chart->Selection().Add(a);
  chart->Selection().Add(b);
  chart->Selection().Add(link);
  const TRect handle = a->GetHandleRect(hfBottomRight);
  TPoint at{(handle.Left + handle.Right) / 2, (handle.Top + handle.Bottom) / 2};
  chart->PageToClient(at);
  Press(at);
  Move({at.X + 20, at.Y + 10});
  Release({at.X + 20, at.Y + 10});
  EXPECT_EQ(a->GetBoundsRect().Width(), 1800);
  EXPECT_EQ(a->GetBoundsRect().Height(), 1650);
  EXPECT_EQ(b->GetBoundsRect().Width(), 1800);
  EXPECT_EQ(events.size(), 4u) << "start and end for the two nodes only";
}

TEST_F(ChartMouse, ShiftClicksAddAndRemoveOnlyWithMultiSelect) {
  TFlowNode* a = Node({1500, 1500, 3000, 3000});
  TFlowNode* b = Node({4500, 1500, 6000, 3000});
  Press({150, 150});
  Release({150, 150});
  Press({350, 150}, vcl::ssShift);
  Release({350, 150}, vcl::ssShift);
  EXPECT_EQ(Selected(), (std::vector<TFlowItem*>{b})) << "without multi-select Shift replaces";

  chart->SetSelectionOptions(soMultiSelect);
  chart->Selection().Add(b);
  Press({150, 150}, vcl::ssShift);
  Release({150, 150}, vcl::ssShift);
  EXPECT_EQ(Selected(), (std::vector<TFlowItem*>{b, a}));
  EXPECT_EQ(chart->SelectedItem(), b);
  Press({150, 150}, vcl::ssCtrl);
  Release({150, 150}, vcl::ssCtrl);
  EXPECT_EQ(Selected(), (std::vector<TFlowItem*>{b}));
  // On a corner handle Shift keeps the item.
  const TRect corner = b->GetHandleRect(hfTopLeft);
  TPoint at{(corner.Left + corner.Right) / 2, (corner.Top + corner.Bottom) / 2};
  chart->PageToClient(at);
  Press(at, vcl::ssShift);
  Release(at, vcl::ssShift);
  EXPECT_EQ(Selected(), (std::vector<TFlowItem*>{b}));
}

TEST_F(ChartMouse, AClickOnTheOnlySelectedGroupSelectsTheMemberUnderThePointer) {
  TFlowNode* a = Node({1500, 1500, 3000, 3000});
  TFlowNode* b = Node({4500, 1500, 6000, 3000});
  auto* group = new TFlowGroup(chart.get());
  group->Members().Add(a);
  group->Members().Add(b);
  chart->Items().Add(group);
  Press({150, 150});
  Release({150, 150});
  EXPECT_EQ(Selected(), (std::vector<TFlowItem*>{group}));
  Press({350, 150});
  Release({350, 150});
  EXPECT_EQ(Selected(), (std::vector<TFlowItem*>{b}));

  // Moving first keeps the group, and moves it.
  chart->SetSelected(group);
  Press({350, 150});
  Move({380, 150});
  Release({380, 150});
  EXPECT_EQ(Selected(), (std::vector<TFlowItem*>{group}));
  EXPECT_EQ(a->GetBoundsRect().Left, 1950);
}

// A short connector between the centres of two boxes, with heads at both ends: a click in
// either box selects the box, wherever the connector's ends are stored; only the line and
// its heads as drawn, up to the boxes' outlines, select the connector.
TEST_F(ChartMouse, AClickInsideABoxSelectsTheBoxUnlessOnTheDrawnConnector) {
  TFlowNode* a = Node({720, 1440, 2160, 2340});
  TFlowNode* b = Node({2880, 1440, 4320, 2340});
  auto* link = new TFlowLink(chart.get(), ltLine, a, hfDeadCenter, b, hfDeadCenter, true);
  link->BeginArrow().SetType(atFilledArrow);
  link->EndArrow().SetType(atFilledArrow);
  chart->Items().Add(link);
  ASSERT_EQ(link->EffectiveEnd(), (TPoint{2880, 1890}));
  struct TCase {
    const char* name;
    TPoint at;
    TFlowItem* expected;
  };
  for (const TCase& c :
       {TCase{"the end box's middle", {240, 126}, b}, TCase{"just before the end box's middle", {238, 126}, b},
        TCase{"just past the begin box's middle", {98, 126}, a}, TCase{"the line between the boxes", {168, 126}, link},
        TCase{"the end head, drawn against the end box", {190, 126}, link},
        TCase{"the begin head, drawn against the begin box", {146, 126}, link}}) {
    SCOPED_TRACE(c.name);
    chart->Selection().Clear();
    Press(c.at);
    Release(c.at);
    EXPECT_EQ(Selected(), (std::vector<TFlowItem*>{c.expected}));
  }
  // A drag from the end box's middle moves the box.
  Drag({238, 126}, {258, 146});
  EXPECT_EQ(b->GetBoundsRect().Left, 3180);
  EXPECT_EQ(link->EffectiveEnd().X, 3180);
}

TEST_F(ChartMouse, RubberBandsSelectWhatLiesWhollyInsideEitherWay) {
  TFlowNode* a = Node({1500, 1500, 3000, 3000});
  Node({4500, 1500, 6000, 3000});
  TFlowNode* c = Node({1500, 4500, 3000, 6000});
  TFlowNode* d = Node({4500, 4500, 6000, 6000});
  auto* group = new TFlowGroup(chart.get());
  group->Members().Add(c);
  group->Members().Add(d);
  chart->Items().Add(group);
  chart->SetSelectionOptions(soMultiSelect);
  // Around a and half of b, then the same from the other corner.
  for (auto [from, to] : {std::pair<TPoint, TPoint>{{50, 50}, {350, 250}}, {{350, 250}, {50, 50}}}) {
    Press(from);
    Move(to);
    EXPECT_TRUE(chart->RubberBanding());
    Release(to);
    EXPECT_EQ(Selected(), (std::vector<TFlowItem*>{a}));
    EXPECT_FALSE(chart->RubberBanding());
  }
  // Around the grouped nodes: the group, never its members.
  Press({50, 280});
  Move({450, 450});
  const gfx::Bitmap band = Render();
  SavePicture(band, "mouse/rubber_band");
  Release({450, 450});
  EXPECT_EQ(Selected(), (std::vector<TFlowItem*>{group}));
  // The band drawn in the highlight colour, tinted inside.
  const gfx::Color inside = band.GetPixel(70, 440);
  EXPECT_NE(inside, gfx::Color(255, 255, 255));
}

TEST_F(ChartMouse, TheCursorFollowsTheHandleAndTheMode) {
  TFlowNode* a = Node({1500, 1500, 3000, 3000});
  chart->SetFocus();
  chart->SetSelected(a);
  struct Case {
    THandleFlag h;
    vcl::TCursor cursor;
  };
  const Case cases[] = {{hfNone, vcl::crDefault},      {hfHit, vcl::crDefault},
                        {hfMiddle, vcl::crSizeAll},    {hfDeadCenter, vcl::crSizeAll},
                        {hfTopLeft, vcl::crSizeNWSE},  {hfBottomRight, vcl::crSizeNWSE},
                        {hfTopRight, vcl::crSizeNESW}, {hfBottomLeft, vcl::crSizeNESW},
                        {hfTop, vcl::crSizeNS},        {hfBottom, vcl::crSizeNS},
                        {hfLeft, vcl::crSizeWE},       {hfRight, vcl::crSizeWE},
                        {hfBegin, crFlowLink},         {hfEnd, crFlowLink},
                        {hfCustom, crFlowLink}};
  for (const Case& c : cases) {
    chart->SetCursor(c.h);
    EXPECT_EQ(chart->Cursor(), c.cursor) << c.h;
  }
  const std::pair<TMouseMode, vcl::TCursor> modes[] = {
      {mmLink, crFlowCross},      {mmShape, crFlowCross},    {mmText, crFlowCross},   {mmInk, crFlowPen},
      {mmAutoPan, crFlowAutoPan}, {mmTable, vcl::crDefault}, {mmNone, vcl::crDefault}};
  for (auto [mode, cursor] : modes) {
    chart->SetMode(mode);
    chart->SetCursor(hfMiddle);
    EXPECT_EQ(chart->Cursor(), cursor) << mode;
  }
  // Hovering in select mode over the selected node's middle.
  chart->SetMode(mmSelect);
  chart->SetSelected(a);
  Move({150, 150}, 0);
  EXPECT_EQ(chart->Cursor(), vcl::crSizeAll);
}

// ---------------------------------------------------------------------------------------
// The timer

TEST_F(ChartMouse, DraggingNearAnEdgeScrollsUntilThePointerLeavesIt) {
  chart->SetPageX(40000);
  TFlowNode* a = Node({1500, 1500, 3000, 3000});
  Press({150, 150});
  Move({790, 150});
  EXPECT_TRUE(chart->TimerRunning());
  PointerAt({790, 150});
  vcltest::Advance(kTrackTimerInterval);
  EXPECT_EQ(chart->ScrollX(), 300);
  vcltest::Advance(kTrackTimerInterval);
  EXPECT_EQ(chart->ScrollX(), 600);
  // The node follows the pointer in page terms.
  EXPECT_EQ(a->GetBoundsRect().Left, 1500 + 640 * 15 + 600);
  PointerAt({400, 150});
  Move({400, 150});
  vcltest::Advance(kTrackTimerInterval);
  EXPECT_FALSE(chart->TimerRunning());
  Release({400, 150});
  EXPECT_EQ(chart->ScrollX(), 600);
}

TEST_F(ChartMouse, AutoPanStepsByTheDistanceFromThePress) {
  chart->SetPageX(100000);
  chart->SetPageY(100000);
  chart->SetScrollX(30000);
  chart->SetScrollY(30000);
  chart->SetMode(mmShape);
  Press({300, 300}, 0, TMouseButton::mbMiddle);
  EXPECT_EQ(chart->Mode(), mmAutoPan);
  EXPECT_TRUE(chart->TimerRunning());
  SavePicture(Render(), "mouse/auto_pan");
  struct Case {
    TPoint pointer;
    int dx, dy;
    vcl::TCursor cursor;
  };
  const Case cases[] = {
      {{400, 300}, 150, 0, crFlowEastPan},  {{500, 300}, 375, 0, crFlowEastPan},
      {{310, 290}, 0, 0, crFlowAutoPan},    {{200, 200}, -150, -150, crFlowNorthWestPan},
      {{300, 420}, 0, 150, crFlowSouthPan}, {{160, 440}, -375, 375, crFlowSouthWestPan},
  };
  for (const Case& c : cases) {
    const int x = chart->ScrollX(), y = chart->ScrollY();
    PointerAt(c.pointer);
    vcltest::Advance(kTrackTimerInterval);
    EXPECT_EQ(chart->ScrollX() - x, c.dx) << c.pointer.X << "," << c.pointer.Y;
    EXPECT_EQ(chart->ScrollY() - y, c.dy) << c.pointer.X << "," << c.pointer.Y;
    EXPECT_EQ(chart->PanCursor(), c.cursor);
  }
  Release({160, 440}, 0, TMouseButton::mbMiddle);
  EXPECT_FALSE(chart->TimerRunning());
  EXPECT_EQ(chart->Mode(), mmSelect) << "the middle button leaves select mode behind";
  EXPECT_EQ(chart->PanCursor(), crFlowAutoPan);

  // The left button pans only in auto-pan mode, which stays.
  chart->SetMode(mmAutoPan);
  Press({300, 300});
  EXPECT_TRUE(chart->TimerRunning());
  Release({300, 300});
  EXPECT_EQ(chart->Mode(), mmAutoPan);
  chart->SetMode(mmSelect);
  Press({300, 300});
  EXPECT_FALSE(chart->TimerRunning());
  Release({300, 300});
}

// The pixels in which two pictures differ; -1 when their sizes differ.
int PixelsDiffering(const gfx::Bitmap& a, const gfx::Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
  int differing = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) differing += a.GetPixel(x, y).GetValue() != b.GetPixel(x, y).GetValue();
  return differing;
}

}  // namespace

// A drag step draws again only where the moved items were and are, over the picture the
// window shows: that picture must be what a whole repaint draws, also when a handler
// changes an item that does not move.
TEST_F(ChartMouse, ADragStepShowsWhatAWholeRepaintDraws) {
  struct TCase {
    const char* name;
    bool recolourOther;
  };
  for (const TCase& c : {TCase{"moved items only", false}, TCase{"a handler recolours another node", true}}) {
    SCOPED_TRACE(c.name);
    chart->Items().Clear();
    std::vector<TFlowShape*> shapes;
    for (int i = 0; i < 6; ++i) {
      auto* shape = new TFlowShape(
          chart.get(), i % 2 ? ntEllipse : ntRectangle,
          TRect{900 + (i % 3) * 3000, 900 + (i / 3) * 2400, 2700 + (i % 3) * 3000, 2100 + (i / 3) * 2400});
      shape->UpdatePolygon();
      shape->GetBackground().SetColor(static_cast<vcl::TColor>(0x99E6FF + i));
      shape->GetBackground().Brush().SetStyle(i % 3 == 1 ? vcl::bsCross : vcl::bsSolid);
      shape->GetShadow().SetVisible(i % 2 == 0);
      chart->Items().Add(shape);
      shape->SetText("Step " + std::to_string(i));
      shapes.push_back(shape);
    }
    for (int i = 0; i + 1 < 6; ++i) {
      auto* link = new TFlowLink(chart.get(), ltOrthogonal, shapes[i], hfRight, shapes[i + 1], hfLeft, true);
      chart->Items().Add(link);
      link->GetTextNode()->SetText("yes");
    }
    chart->SetSelectionOptions(soMultiSelect);
    chart->Selection().Clear();
    chart->Selection().Add(shapes[0]);
    chart->Selection().Add(shapes[4]);
    chart->OnItemResizing = [&](TFlowChart*, TFlowItem*) {
      if (c.recolourOther)
        shapes[2]->GetBackground().SetColor(shapes[2]->GetBackground().Color() == vcl::clRed ? vcl::clBlue
                                                                                             : vcl::clRed);
    };
    // The window is exposed once the show is handled; then a repaint paints at once.
    vcl::Application->ProcessMessages();
    chart->Repaint();
    TPoint p{1800, 1500};
    chart->BeginTrack(hfMiddle, p, TFlowChart::TDragMode::kSelection, shapes[0], false);
    for (TPoint step : {TPoint{300, 0}, TPoint{450, 600}, TPoint{-1500, -300}, TPoint{2400, 150}}) {
      p = {p.X + step.X, p.Y + step.Y};
      chart->DoTrack(p, false, false);
      ASSERT_NE(chart->ShownPicture(), nullptr);
      EXPECT_EQ(PixelsDiffering(chart->ShownPicture()->ToBitmap(), Render()), 0) << p.X << "," << p.Y;
    }
    chart->EndTrack(p, false);
  }
}

// Deleting a connector shows what a diagram drawn without it shows: the shadows of the
// boxes it joined, and of the box after it in the list, stay, on screen as in a repaint.
TEST_F(ChartMouse, DeletingAConnectorShowsTheDiagramAsDrawnWithoutIt) {
  // Three shadowed boxes in a row, joined centre to centre by short connectors with heads,
  // each connector listed before the box it leads to.
  const auto build = [&](int skipped) {
    chart->Items().Clear();
    std::vector<TFlowLink*> links;
    TFlowShape* previous = nullptr;
    for (int i = 0; i < 3; ++i) {
      auto* shape = new TFlowShape(chart.get(), i == 1 ? ntDiamond : ntRectangle,
                                   TRect{720 + i * 2160, 1440, 2160 + i * 2160, 2340});
      shape->UpdatePolygon();
      shape->GetShadow().SetVisible(true);
      shape->GetShadow().SetOffset(120);
      if (previous && i - 1 != skipped) {
        auto* link = new TFlowLink(chart.get(), ltLine, previous, hfDeadCenter, shape, hfDeadCenter, true);
        link->EndArrow().SetType(atFilledArrow);
        chart->Items().Add(link);
        links.push_back(link);
      } else if (previous) {
        links.push_back(nullptr);
      }
      chart->Items().Add(shape);
      shape->SetText("Step " + std::to_string(i));
      previous = shape;
    }
    return links;
  };
  for (int deleted = 0; deleted < 2; ++deleted) {
    SCOPED_TRACE(deleted);
    build(-1);
    const gfx::Bitmap without = [&] {
      build(deleted);
      return Render();
    }();
    const std::vector<TFlowLink*> links = build(-1);
    chart->Selection().Clear();
    chart->Selection().Add(links[static_cast<size_t>(deleted)]);
    vcl::Application->ProcessMessages();
    chart->Repaint();
    chart->DeleteSelection();
    vcl::Application->ProcessMessages();
    chart->Repaint();
    ASSERT_NE(chart->ShownPicture(), nullptr);
    const gfx::Bitmap shown = chart->ShownPicture()->ToBitmap();
    EXPECT_EQ(PixelsDiffering(shown, Render()), 0);
    EXPECT_EQ(PixelsDiffering(shown, without), 0);
  }
}
