// The value stream map view's menus: the Insert, Format, Actions and View items the main
// window merges and the diagram's context menu, the states a command pass gives them, and
// their clicks reaching the view's handlers.
#include <gtest/gtest.h>

#include "core/document/Hyperlink.h"
#include "core/vsm/VsmActivity.h"
#include "lv/diagram/FlowLink.h"
#include "lv/tests/viewbase/MenuDump.h"
#include "lv/tests/vsmview/VsmViewFixture.h"
#include "lv/viewbase/CommandIds.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Menus.h"

namespace {

class VsmMenusTest : public VsmViewTest {
 protected:
  void SetUp() override {
    VsmViewTest::SetUp();
    view = Open();
    a = AddShape(view, ntVsmProcess, "Cut");
    b = AddShape(view, ntVsmProcess, "Weld", 4320);
    c = AddShape(view, ntVsmInventory, "", 7200);
  }
  void Pass(std::initializer_list<TFlowItem*> items) {
    Select(view, items);
    view->OnUpdateCommands();
  }
  vcl::TMenuItem& Item(const char16_t* name) {
    vcl::TMenuItem* item = view->MenuItem(name);
    EXPECT_NE(item, nullptr) << platform::ToUtf8(name);
    return *item;
  }
  bool Enabled(const char16_t* name) { return Item(name).Enabled(); }
  bool Shown(const char16_t* name) { return Item(name).Visible(); }
  TVsmView* view = nullptr;
  TFlowShape *a = nullptr, *b = nullptr, *c = nullptr;
};

// The main window finds the containers by name without case; the diagram opens the pop-up.
// Every item as built, with the states of a pass over one process shape, is as kept.
TEST_F(VsmMenusTest, TheViewHasTheContainersThePopupAndTheItemsAsKept) {
  EXPECT_EQ(view->GetMenuContainer(u"MAIN"), view->tbiMain);
  EXPECT_EQ(view->GetMenuContainer(u"View"), view->tbiView);
  EXPECT_EQ(view->GetMenuContainer(u"format"), nullptr);
  EXPECT_EQ(view->fcFlow->PopupMenu(), view->pmView);
  EXPECT_EQ(Item(u"miInsertShape").Count(), 19) << "every value stream shape";
  EXPECT_EQ(Item(u"miShapeChange").Count(), 17);
  EXPECT_EQ(Item(u"miInsertHyperlink").ShortCut(), vcl::scCtrl | 'K');
  EXPECT_EQ(Item(u"miInsertLock").ShortCut(), vcl::scCtrl | 'M');
  Pass({a});
  lvtest::ExpectMenusAsKept(*view, "vsm");
}

// Each pass sets the items from the selection: the rules of the menu states, now on items.
TEST_F(VsmMenusTest, TheItemsFollowTheSelection) {
  auto* link = new TFlowLink(view->fcFlow, ltLine, a, hfRight, b, hfLeft, /*withCaption=*/false);
  view->fcFlow->Items().Add(link);
  struct Case {
    const char* what;
    std::initializer_list<TFlowItem*> items;
    const char16_t* item;
    bool enabled;
  };
  const Case cases[] = {
      {"nothing selected: no format dialog", {}, u"miFormatText", false},
      {"one shape: format", {a}, u"miFormatText1", true},
      {"one shape: no align", {a}, u"miShapeAlignLeft", false},
      {"two shapes align", {a, b}, u"miShapeAlignLeft", true},
      {"two shapes do not space", {a, b}, u"miShapeSpacingAcrossEdges", false},
      {"three shapes space", {a, b, c}, u"miShapeSpacingAcrossEdges", true},
      {"two shapes group", {a, b}, u"miShapeGroup", true},
      {"two shapes take the same size", {a, b}, u"miShapeSizeWidth", true},
      {"one shape does not", {a}, u"miShapeSizeHeight", false},
      {"one shape fits its text", {a}, u"miShapeFitToTextHeight", true},
      {"nothing selected: no order", {}, u"miShapeBringToFront", false},
      {"one shape comes to the front", {a}, u"miShapeBringToFront", true},
      {"one shape gives its format", {a}, u"miFormatPainter", true},
      {"two do not", {a, b}, u"miFormatPainter", false},
      {"one shape rotates", {a}, u"miShapeRotateLeft", true},
      {"the inventory keeps its text upright", {c}, u"miShapeRotateText", false},
      {"the inventory's text is not edited", {c}, u"miEditText", false},
      {"a shape's text is", {a}, u"miEditText", true},
      {"one shape takes shape data", {a}, u"miShapeData", true},
      {"two do not", {a, b}, u"miInsertShapeData", false},
      {"one shape takes a hyperlink", {a}, u"miInsertHyperlink", true},
      {"a connector takes none", {link}, u"miDiagramHyperlink", false},
  };
  for (const Case& row : cases) {
    Pass(row.items);
    EXPECT_EQ(Enabled(row.item), row.enabled) << row.what;
  }
  Pass({link});
  EXPECT_TRUE(Shown(u"miPositionLabel")) << "a connector's label has its places";
  EXPECT_FALSE(Shown(u"miShowDataLabels"));
  Pass({a});
  EXPECT_FALSE(Shown(u"miPositionLabel"));
  EXPECT_TRUE(Shown(u"miShowDataLabels"));
  EXPECT_FALSE(Shown(u"miDiagramOpenHyperlink")) << "no link in use";
  ActivityOf(a)->GetHyperlink()->SetupHyperlink(u"Site", u"https://example.org/", nullptr);
  Pass({a});
  EXPECT_TRUE(Shown(u"miDiagramOpenHyperlink"));
  EXPECT_EQ(Item(u"miDiagramHyperlink").Caption(), u"Edit &Hyperlink...");
}

// A click on an item runs the view's handler with the item as sender: its tag reaches the
// handler, a toggle shows checked on the next pass, an arrangement is one undo step.
TEST_F(VsmMenusTest, ClicksReachTheHandlers) {
  vcltest::ClickItem(*view, u"miInsertConnectorKanbanPath");
  EXPECT_EQ(view->fcFlow->Mode(), mmLink);
  vcltest::ClickItem(*view, u"miInsertShapeSupermarket");
  EXPECT_EQ(view->fcFlow->Mode(), mmShape);
  EXPECT_EQ(view->fcFlow->NodeType, ntVsmSupermarket);
  vcltest::ClickItem(*view, u"miInsertSelect");
  EXPECT_EQ(view->fcFlow->Mode(), mmSelect);

  const bool timeline = view->IsTimelineShown();
  vcltest::ClickItem(*view, u"miViewTimeline");
  EXPECT_NE(view->IsTimelineShown(), timeline);
  view->OnUpdateCommands();
  EXPECT_EQ(Item(u"miViewTimeline").Checked(), view->IsTimelineShown());
  vcltest::ClickItem(*view, u"miViewDemandAndTaktTime");
  EXPECT_TRUE(view->IsDataBoxShown());

  Pass({a, b});
  const int steps = UndoDepth(view);
  const int left = b->GetBoundsRect().Left;
  vcltest::ClickItem(*view, u"miShapeAlignLeft");
  EXPECT_NE(b->GetBoundsRect().Left, left) << "aligned to the focused shape";
  EXPECT_EQ(UndoDepth(view), steps + 1);
}

// The Pan Window item and command 159 open and close the pan window, as the process map's do.
TEST_F(VsmMenusTest, ThePanWindowOpensFromTheViewMenuAndTheCommand) {
  EXPECT_TRUE(CEventHandler::Instance().IsHandledByActiveView(cmd::kPanWindow));
  view->OnUpdateCommands();
  ASSERT_TRUE(Enabled(u"miViewBirdsEyeView")) << "the map has items";
  vcltest::ClickItem(*view, u"miViewBirdsEyeView");
  EXPECT_NE(view->GetPanWindow(), nullptr);
  EXPECT_TRUE(Item(u"miPanWindow").Checked());
  Run(cmd::kPanWindow);
  EXPECT_EQ(view->GetPanWindow(), nullptr);
}

}  // namespace
