// Ids, stacking order, the collection's lists and hit tests, custom properties and update
// brackets of diagram items in a chart.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/testkit/BoxItem.h"
#include "platform/vcl/DesktopFont.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcltest;

namespace {

using TBox = lvdiagram_test::TBoxItem;

class FlowItems : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    chart = std::make_unique<TFlowChart>(nullptr);
    chart->OnItemChanged = [this](TFlowChart*, TFlowItem* i, TChangeType k) { changes.push_back({i, k}); };
  }
  void TearDown() override {
    chart.reset();
    VclTest::TearDown();
  }
  TBox* Box(TRect r = {0, 0, 100, 100}, TFlowItem::TItemClass kind = TFlowItem::TItemClass::Node) {
    auto* box = new TBox(chart.get(), r, kind);
    chart->Items().Add(box);
    return box;
  }
  std::vector<TFlowItem*> Order() {
    std::vector<TFlowItem*> out;
    for (int i = 0; i < chart->Items().GetCount(); ++i) out.push_back(chart->Items().GetItem(i));
    return out;
  }
  std::unique_ptr<TFlowChart> chart;
  std::vector<std::pair<TFlowItem*, TChangeType>> changes;
};

TEST_F(FlowItems, AddAssignsIdsAndZOrdersAndKeepsAnExistingId) {
  TBox* a = Box();
  TBox* b = Box();
  TBox* c = Box();
  EXPECT_EQ((std::vector<int>{a->UniqueID(), b->UniqueID(), c->UniqueID()}), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ((std::vector<int>{a->ZOrder(), b->ZOrder(), c->ZOrder()}), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(chart->Items().NextID, 3);
  EXPECT_EQ(chart->Items().ZCounter(), 4);

  auto* d = new TBox(chart.get(), {});
  d->SetUniqueID(17);
  d->SetUniqueID(5);  // an id once given stays
  chart->Items().Add(d);
  chart->Items().Add(d);  // twice is ignored
  EXPECT_EQ(d->UniqueID(), 17);
  EXPECT_EQ(chart->Items().NextID, 4);
  EXPECT_EQ(chart->Items().GetCount(), 4);
  d->SetUniqueID(0);
  EXPECT_EQ(d->UniqueID(), 0);
  EXPECT_EQ(chart->Items().IndexOfWithID(2), 1);
  EXPECT_EQ(chart->Items().IndexOfWithID(99), -1);
}

TEST_F(FlowItems, IdsNeverOverflow) {
  chart->Items().NextID = INT_MAX - 1;
  TBox* a = Box();
  TBox* b = Box();
  EXPECT_EQ(chart->Items().NextID, INT_MAX - 1);
  EXPECT_GT(a->UniqueID(), 0);
  EXPECT_GT(b->UniqueID(), 0);
}

TEST_F(FlowItems, StackingOrderMoves) {
  struct Case {
    const char* name;
    int which;
    void (TFlowItem::*move)();
    std::vector<int> order;  // indexes into a, b, c
  };
  const std::vector<Case> cases = {
      {"front", 0, &TFlowItem::BringToFront, {1, 2, 0}},
      {"forward", 0, &TFlowItem::BringForward, {1, 0, 2}},
      {"backward", 2, &TFlowItem::SendBackward, {0, 2, 1}},
      {"back", 2, &TFlowItem::SendToBack, {2, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chart->Items().Clear();
    std::vector<TFlowItem*> items = {Box(), Box(), Box()};
    (items[static_cast<size_t>(c.which)]->*c.move)();
    std::vector<TFlowItem*> expected;
    for (int i : c.order) expected.push_back(items[static_cast<size_t>(i)]);
    EXPECT_EQ(Order(), expected);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Order()[static_cast<size_t>(i)]->ZOrder(), i + 1);
    // The typed node list follows the same order.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(chart->Nodes().GetItem(i), expected[static_cast<size_t>(i)]);
  }
}

// A script of adds (and restacks in between) leaves the same lists, ids and stacking
// whether each add renumbers the list or one bulk renumbers it at its end.
TEST_F(FlowItems, BulkAddsLeaveWhatSingleAddsLeave) {
  using C = TFlowItem::TItemClass;
  struct Step {
    C kind;
    int restack = -1;  // after the add, this earlier item goes to the back
  };
  struct Case {
    const char* name;
    std::vector<Step> script;
    int guards;  // nested bulk guards
  };
  const std::vector<Case> cases = {
      {"adds only", {{C::Node}, {C::Link}, {C::Node}, {C::Node}}, 1},
      {"a restack meanwhile", {{C::Node}, {C::Node}, {C::Link, 1}, {C::Node}, {C::Node, 3}}, 1},
      {"nested guards", {{C::Node}, {C::Link}, {C::Node, 0}, {C::Link}}, 2},
  };
  struct Result {
    std::vector<int> ids, zOrders, nodes, links;
    int nextId = 0, zCounter = 0;
    bool operator==(const Result&) const = default;
  };
  const auto run = [&](const Case& c, bool bulk) {
    chart->Items().Clear();
    chart->Items().NextID = 0;
    std::vector<TFlowItem*> added;
    {
      std::vector<std::unique_ptr<TFlowItems::TBulkAdd>> guards;
      for (int i = 0; bulk && i < c.guards; ++i)
        guards.push_back(std::make_unique<TFlowItems::TBulkAdd>(chart->Items()));
      for (const Step& step : c.script) {
        added.push_back(Box({}, step.kind));
        if (step.restack >= 0) added[static_cast<size_t>(step.restack)]->SendToBack();
      }
      EXPECT_EQ(chart->Items().IsBulkAdding(), bulk);
    }
    EXPECT_FALSE(chart->Items().IsBulkAdding());
    Result r;
    for (TFlowItem* item : Order()) r.ids.push_back(item->UniqueID()), r.zOrders.push_back(item->ZOrder());
    for (int i = 0; i < chart->Nodes().GetCount(); ++i) r.nodes.push_back(chart->Nodes().GetItem(i)->UniqueID());
    for (int i = 0; i < chart->Links().GetCount(); ++i) r.links.push_back(chart->Links().GetItem(i)->UniqueID());
    r.nextId = chart->Items().NextID;
    r.zCounter = chart->Items().ZCounter();
    return r;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result single = run(c, false), bulk = run(c, true);
    EXPECT_EQ(bulk.ids, single.ids);
    EXPECT_EQ(bulk.zOrders, single.zOrders);
    EXPECT_EQ(bulk.nodes, single.nodes);
    EXPECT_EQ(bulk.links, single.links);
    EXPECT_EQ(bulk.nextId, single.nextId);
    EXPECT_EQ(bulk.zCounter, single.zCounter);
  }
}

TEST_F(FlowItems, InsertAndMove) {
  TBox* a = Box();
  TBox* b = Box();
  TBox* c = Box();
  auto* x = new TBox(chart.get(), {});
  chart->Items().Insert(x, b, false);
  EXPECT_EQ(Order(), (std::vector<TFlowItem*>{a, b, x, c}));
  EXPECT_EQ(x->ZOrder(), 3);
  auto* y = new TBox(chart.get(), {});
  chart->Items().Insert(y, c, false);
  EXPECT_EQ(Order().back(), y);
  const int next = chart->Items().NextID;
  chart->Items().Move(0, 4, false);  // a after y
  EXPECT_EQ(Order(), (std::vector<TFlowItem*>{b, x, c, y, a}));
  EXPECT_EQ(chart->Items().NextID, next + 1);
  chart->Items().Move(0, 9, true);  // ignored
  chart->Items().Delete(-1);        // ignored
  EXPECT_EQ(chart->Items().GetCount(), 5);
}

// After restacks the chart's lists of one kind follow the stacking order of all items,
// every item once.
TEST_F(FlowItems, ListsOfOneKindFollowTheStackingOrder) {
  std::vector<TFlowItem*> made;
  for (int i = 0; i < 12; ++i)
    made.push_back(Box({}, i % 3 == 0 ? TFlowItem::TItemClass::Link : TFlowItem::TItemClass::Node));
  for (int i : {5, 0, 9, 3}) made[static_cast<size_t>(i)]->SendToBack();
  for (int i : {7, 2, 10}) made[static_cast<size_t>(i)]->BringToFront();
  chart->Items().Sort();
  std::vector<TFlowItem*> nodes, links;
  for (TFlowItem* item : Order()) (item->ItemClass() == TFlowItem::TItemClass::Link ? links : nodes).push_back(item);
  const auto list = [](TFlowItems& typed) {
    std::vector<TFlowItem*> items;
    for (int i = 0; i < typed.GetCount(); ++i) items.push_back(typed.GetItem(i));
    return items;
  };
  EXPECT_EQ(list(chart->Nodes()), nodes);
  EXPECT_EQ(list(chart->Links()), links);
  for (TFlowItem* item : made) EXPECT_TRUE(chart->Nodes().Contains(item) || chart->Links().Contains(item));
}

TEST_F(FlowItems, RemovalKeepsTheChartsListsInStep) {
  TBox* a = Box();
  TBox* link = Box({}, TFlowItem::TItemClass::Link);
  a->SetSelected(true);
  EXPECT_TRUE(a->GetSelected());
  EXPECT_EQ(chart->SelectedItem(), a);
  EXPECT_EQ(chart->Items().GetHasNodes(), 1);
  EXPECT_EQ(chart->Items().GetLink(1), link);
  EXPECT_EQ(chart->Items().GetNode(1), nullptr);
  EXPECT_EQ(chart->Items().FirstLink(), link);
  EXPECT_EQ(chart->Items().NextNode(a), nullptr);

  // Leaving the selection never frees the item.
  chart->Selection().Remove(a, true);
  EXPECT_EQ(chart->Items().IndexOf(a), 0);
  a->SetSelected(true);
  std::vector<TFlowItem*> removed;
  chart->OnItemRemoved = [&](TFlowChart*, TFlowItem* i) { removed.push_back(i); };
  a->Delete();
  EXPECT_EQ(removed, std::vector<TFlowItem*>{a});
  EXPECT_EQ(chart->Selection().GetCount(), 0);
  EXPECT_EQ(chart->Nodes().GetCount(), 0);
  EXPECT_EQ(link->ZOrder(), 1);
  delete link;  // an item destroyed by its owner's code leaves the chart
  EXPECT_EQ(chart->Items().GetCount(), 0);
  EXPECT_EQ(chart->Links().GetCount(), 0);
}

TEST_F(FlowItems, HitTestsVisitTopmostFirst) {
  TBox* low = Box({0, 0, 100, 100});
  TBox* high = Box({50, 50, 150, 150});
  TBox* link = Box({0, 0, 200, 200}, TFlowItem::TItemClass::Link);
  TFlowItems& items = chart->Items();
  EXPECT_EQ(items.GetItemAtPoint({60, 60}, 0), link);
  EXPECT_EQ(items.GetItemAtPoint({60, 60}, ifNodes), high);
  EXPECT_EQ(items.GetItemAtPoint({10, 10}, ifNodes), low);
  high->SetVisible(false);
  EXPECT_EQ(items.GetItemAtPoint({60, 60}, ifVisible | ifNodes), low);
  EXPECT_EQ(items.GetItemAtPoint({500, 500}, 0), nullptr);
  EXPECT_EQ(items.GetSiteAtPoint({60, 60}, hfDeadCenter, ifVisible), link);
  EXPECT_EQ(items.GetSiteAtPoint({60, 60}, hfTop, 0), nullptr);

  // Nearest site: the centres are (50,50), (100,100), (100,100); on a tie the item
  // visited last, lowest in the stack, wins.
  EXPECT_EQ(items.GetItemWithNearestSite({100, 100}, -1, 0), high);
  EXPECT_EQ(items.GetItemWithNearestSite({60, 60}, -1, 0), low);
  EXPECT_EQ(items.GetItemWithNearestSite({60, 60}, 5, 0), nullptr);
  EXPECT_EQ(items.GetItemWithNearestSite({100, 100}, -1, ifLinks), link);
}

TEST_F(FlowItems, FindsByIdTagAndData) {
  TBox* a = Box();
  TBox* b = Box();
  b->ID = u"Ä1";
  b->Tag = 7;
  int object = 0;
  a->Data = &object;
  EXPECT_EQ(chart->Items().FindByID("Ä1"), b);
  EXPECT_EQ(chart->Items().FindByID("ä1"), nullptr);
  EXPECT_EQ(chart->Items().FindByTag(7), b);
  EXPECT_EQ(chart->Items().FindByData(&object), a);
}

// The owning list finds an item by its data through an index: it must answer as a walk of
// the list would, the first item in the list's order, whatever happened to the list and
// to the items' data since.
TEST_F(FlowItems, FindByDataAnswersTheFirstItemWithTheDataThroughEveryChange) {
  TFlowItems& items = chart->Items();
  int first = 0, second = 0;
  TBox* a = Box();
  TBox* b = Box();
  TBox* c = Box();
  const auto walk = [&](const void* data) -> TFlowItem* {
    for (int i = 0; i < items.GetCount(); ++i)
      if (items.GetItem(i)->Data == data) return items.GetItem(i);
    return nullptr;
  };
  const auto check = [&](const char* step) {
    for (const void* data : {static_cast<const void*>(&first), static_cast<const void*>(&second)})
      EXPECT_EQ(items.FindByData(data), walk(data)) << step;
  };
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"data given after the add", [&] { b->Data = &first; }},
      {"the data moves to another item", [&] { b->Data = nullptr, c->Data = &first; }},
      {"two items share it", [&] { a->Data = &first; }},
      {"the lower one goes on top", [&] { a->BringToFront(); }},
      {"moved back below", [&] { items.Move(items.IndexOf(a), 0, /*before=*/true); }},
      {"one re-linked", [&] { a->Data = &second; }},
      {"copied from another item", [&] { b->Data = a->Data; }},
      {"the first of two removed", [&] { items.Remove(b, /*free=*/false); }},
      {"put back below the others", [&] { items.Insert(b, items.GetItem(0), /*before=*/true); }},
      {"a new item comes with its data",
       [&] {
         auto* d = new TBox(chart.get(), {0, 0, 10, 10}, TFlowItem::TItemClass::Node);
         d->Data = &first;
         items.Add(d);
       }},
      {"an item deleted", [&] { delete c; }},
  };
  for (const auto& [step, change] : steps) {
    change();
    check(step);
  }
  // An item out of the list is not found, and its data may change meanwhile.
  items.Remove(b, /*free=*/false);
  b->Data = &second;
  EXPECT_NE(items.FindByData(&second), b);
  items.Add(b);
  check("added back with new data");
  items.Clear();
  EXPECT_EQ(items.FindByData(&first), nullptr);
  EXPECT_EQ(items.FindByData(&second), nullptr);
}

TEST_F(FlowItems, CustomProperties) {
  TBox* a = Box();
  a->SetProperty("Color", "red");
  a->SetProperty("size", "2");
  a->SetProperty("COLOR", "blue");
  EXPECT_EQ(a->GetProperty("color"), "blue");
  EXPECT_TRUE(a->HasProperty("Size"));
  std::vector<std::string> names;
  a->GetPropertyNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"Color", "size"}));
  a->SetProperty("size", "");
  EXPECT_FALSE(a->HasProperty("size"));
  EXPECT_EQ(a->GetProperty("absent"), "");
  EXPECT_TRUE(a->RemoveProperty("color"));
  EXPECT_FALSE(a->RemoveProperty("color"));
}

TEST_F(FlowItems, UpdateBracketsSendOneChangePerItem) {
  TBox* a = Box();
  TBox* b = Box();
  changes.clear();
  chart->BeginUpdate();
  a->SetVisible(false);
  a->SetHighlight(true);
  chart->BeginUpdate();
  chart->EndUpdate();
  EXPECT_TRUE(changes.empty());
  chart->EndUpdate();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].first, a);
  EXPECT_EQ(changes[0].second, ctGeneral);

  changes.clear();
  b->BeginUpdate();
  b->EndUpdate();
  b->EndUpdate();  // below zero resets
  EXPECT_EQ(b->UpdateCount(), 0);
  EXPECT_TRUE(changes.empty());
  b->SetVisible(false);
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(FlowItems, AnItemTakenOutWhileTheBatchEndsIsNotEndedByIt) {
  TBox* a = Box();
  TBox* b = Box();
  TBox* c = Box();
  changes.clear();
  chart->BeginUpdate();
  a->SetHighlight(true);
  b->SetHighlight(true);
  c->SetHighlight(true);
  // The first item's change takes the later one out of the list; the walk over the
  // batch's items leaves it alone, and the one after it still ends.
  chart->OnItemChanged = [&](TFlowChart*, TFlowItem* i, TChangeType k) {
    changes.push_back({i, k});
    if (i == a) chart->Items().Remove(b, /*free=*/false);
  };
  chart->EndUpdate();
  EXPECT_EQ(b->UpdateCount(), 1);
  EXPECT_EQ(c->UpdateCount(), 0);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].first, a);
  EXPECT_EQ(changes[1].first, c);
  delete b;
}

TEST_F(FlowItems, ChangesGrowThePage) {
  TBox* a = Box();
  a->box = {0, 0, 20000, 100};
  a->SetHighlight(true);
  // The page starts empty until the control has a size; the item grows it by an inch.
  EXPECT_EQ(chart->PageX(), 21440);
  EXPECT_EQ(chart->PageY(), 1540);
}

TEST_F(FlowItems, MakeVisibleScrollsWithAMargin) {
  chart->SetBounds(0, 0, 200, 100);
  const int width = chart->VisibleWidth();
  TBox* a = Box({width + 1000, 0, width + 1500, 100});
  a->MakeVisible();
  EXPECT_EQ(chart->ScrollX(), 1500 + 360);
  a->box = {100, 0, 200, 50};
  a->MakeVisible();
  EXPECT_EQ(chart->ScrollX(), 0);  // never scrolls before the page
}

TEST(TwipConversions, FactorsPerScreen) {
  for (auto [ppi, factor] : std::vector<std::pair<int, int>>{{96, 15}, {120, 12}, {144, 10}, {150, 9}}) {
    SetTwipsPerPixel(1440 / ppi, 1440 / ppi);
    TPoint p{3, -7};
    PixelsToTwips(p);
    EXPECT_EQ(p, (TPoint{3 * factor, -7 * factor}));
    TPoint q{31, -31};
    TwipsToPixels(q);
    EXPECT_EQ(q, (TPoint{31 / factor, -31 / factor}));
    TRect r{1, 2, 3, 4};
    RectPixelsToTwips(r);
    EXPECT_EQ(r, (TRect{factor, 2 * factor, 3 * factor, 4 * factor}));
  }
  SetTwipsPerPixel(15, 15);
}

TEST(FlowPoints, ListOperations) {
  TFlowPoints points;
  points.Add(TPoint{1, 2});
  points.Add(std::vector<TPoint>{{3, 4}, {5, 6}});
  ASSERT_EQ(points.Count(), 3);
  points.Item(1).X = 9;
  EXPECT_EQ(points.Item(1), (TPoint{9, 4}));
  points.Clear();
  EXPECT_EQ(points.Count(), 0);
}

}  // namespace

namespace {

// The chart's pixels are its control's 96-dpi units, which the window layer scales to the
// screen: an inch of the page is 96 of them, and fewer where the desktop's font grows the
// forms beyond the screen's resolution, so that the page keeps the screen's own inch.
TEST_F(FlowItems, ChartTakesItsFactorsFromTheScreen) {
  struct Row {
    int ppi;
    double fontScale;
    int factor;
  };
  for (const Row& row : {Row{120, 1, 15}, Row{154, 1.6, 24}, Row{96, 1, 15}}) {
    SCOPED_TRACE(row.ppi);
    vcl::Screen->SetPixelsPerInch(row.ppi);
    vcl::SetDesktopFontScale(row.fontScale);
    TFlowChart other(nullptr);
    EXPECT_EQ(TwipsPerPixelX(), row.factor);
    EXPECT_EQ(TwipsPerPixelY(), row.factor);
  }
}

TEST_F(FlowItems, ZoomLevelsAndFits) {
  for (int ignored : {0, -1, 401, -4}) {
    chart->SetZoom(ignored);
    EXPECT_EQ(chart->GetZoom(), 100) << ignored;
  }
  chart->SetZoom(250);
  EXPECT_EQ(chart->GetZoom(), 250);
  SetTwipsPerPixel(15, 15);
  chart->SetBounds(0, 0, 408, 264);  // 6120 x 3960 twips: half the width, a quarter of the height of a letter page
  chart->SetZoom(-2);
  EXPECT_EQ(chart->ZoomLevel(), -2);
  EXPECT_EQ(chart->GetZoom(), 50);
  chart->SetZoom(-3);
  EXPECT_EQ(chart->GetZoom(), 25);
  EXPECT_EQ(chart->ZoomedPageX(), 6120);  // never below the view
  auto* tracked = Box();
  chart->SetTrackedItem(tracked);
  chart->SetBounds(0, 0, 816, 1056);
  EXPECT_EQ(chart->GetZoom(), 25);  // held while tracking
  chart->SetTrackedItem(nullptr);
  EXPECT_EQ(chart->GetZoom(), 100);
  chart->SetBounds(0, 0, 1, 1);
  EXPECT_EQ(chart->GetZoom(), 1);  // never below one
  chart->SetPageX(0);
  EXPECT_EQ(chart->PageX(), 15);
}

}  // namespace
