// The brainstorm view's zoom box, automatic pan and ruler and page-break switches: which
// zoom values are taken, what the box shows afterwards, and which changes mark the project
// dirty.

#include <gtest/gtest.h>

#include "core/model/RuntimeManager.h"
#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "lv/viewbase/EventHandler.h"

namespace {

// The requested zoom goes in under one item and the zoom in force is read back from the other, so
// a refused request can be told from an accepted one.
constexpr int kZoom = 150, kZoomShown = 151, kAutoPan = 158;

class BrainstormViewTogglesTest : public BrainstormViewTest {
 protected:
  void SetUp() override {
    BrainstormViewTest::SetUp();
    view = MakeBrainstormView();
    // The zoom box as the main window's toolbar makes it.
    for (int id : {kZoom, kZoomShown}) CEventHandler::Instance().AddItem(id, nullptr, 0);
    // Opening the view is not what these tests measure, so the flag starts cleared.
    CRuntimeManager::Instance().SetDirty(false);
  }
  TBrainstormView* view = nullptr;
};

TEST_F(BrainstormViewTogglesTest, TheZoomBoxTakesTenToFourHundredAndThePageFitsAndShowsTheZoomAfterwards) {
  struct TCase {
    // The cases share one view and run in order, so a refused value shows the last accepted one: 5
    // leaves 150, and both 401 and 0 leave 400.
    int asked, shown;
    bool dirty;
  } const cases[] = {
      {150, 150, true}, {5, 150, false}, {10, 10, true}, {400, 400, true}, {401, 400, false}, {0, 400, false},
  };
  CEventHandler& router = CEventHandler::Instance();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.asked);
    CRuntimeManager::Instance().SetDirty(false);
    router.SetValue(kZoom, c.asked);
    router.Execute(kZoom, view);
    EXPECT_EQ(router.GetValue(kZoomShown), c.shown);
    EXPECT_EQ(view->Flow()->GetZoom(), c.shown);
    EXPECT_EQ(CRuntimeManager::Instance().IsDirty(), c.dirty);
  }
  // These values lie outside ten to four hundred, yet ask for a fit instead of being refused. The
  // resulting zoom depends on the view, so the box is compared with the chart and not with a
  // number.
  for (int fit : {-2, -3}) {
    router.SetValue(kZoom, fit);
    view->OnZoomEvent();
    EXPECT_EQ(router.GetValue(kZoomShown), view->Flow()->GetZoom()) << "the box shows the fitted zoom";
  }
}

TEST_F(BrainstormViewTogglesTest, AutoPanRulerAndPageBreaksEachSwitchBackAndForth) {
  CEventHandler::Instance().Execute(kAutoPan, view);
  EXPECT_EQ(view->Flow()->Mode(), mmAutoPan);
  // The first switch went through the router, this one calls the handler directly; both must work
  // on the same mode.
  view->OnAutoPanClick();
  EXPECT_EQ(view->Flow()->Mode(), mmSelect);

  ASSERT_TRUE(view->RulerVisible());
  view->OnViewRulerClick();
  EXPECT_FALSE(view->RulerVisible());
  EXPECT_FALSE(view->RulersVisible());
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
  view->OnViewRulerClick();
  EXPECT_TRUE(view->RulersVisible());

  // The ruler switches have already set the flag, so it is cleared for the page breaks to prove
  // their own change.
  CRuntimeManager::Instance().SetDirty(false);
  const bool breaks = view->Flow()->PageBreaks().Visible();
  view->OnViewPageBreaksClick();
  EXPECT_NE(view->Flow()->PageBreaks().Visible(), breaks);
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
}

}  // namespace
