// The view factory: what it constructs for each view class, the first view maximised,
// and the MDI area's drawing lock released on every path.

#include <stdexcept>

#include "lv/tests/projecttree/ProjectTreeFixture.h"

using namespace vcl;
using namespace projecttree_test;

namespace {
// Carries the lock seen inside the failing constructor out to the last test. CreateView has left
// by exception when the test looks again, so the state during construction has to be recorded from
// within.
HWND lockedWhileBuilding = 0;
// Has the signature of a ViewConstructor, so it can stand in a row of the view table. It returns
// no view; its one way out is the exception.
TBaseView* FailingView(TComponent*, presenters::IToolViewModelFactory*, CDocument*) {
  lockedWhileBuilding = LockedWindow();
  throw std::runtime_error("the view could not be built");
}
}  // namespace

TEST_F(ProjectTree, TheFirstViewOpensMaximisedAndLaterOnesKeepTheAreasState) {
  tree->SetProject(&project);
  TBaseView* first = nullptr;
  ASSERT_TRUE(tree->CreateView(flow, first, u"", CLSID_TFlowView));
  EXPECT_EQ(first->WindowState(), wsMaximized);
  // The first view is shown and then taken out of the maximised state. Otherwise the second view
  // could be maximised simply because the active MDI child is, and the check below would say
  // nothing about the factory.
  first->Show();
  first->SetWindowState(wsNormal);
  TBaseView* second = nullptr;
  ASSERT_TRUE(tree->CreateView(causes, second, u"", CLSID_TBrainstormView));
  EXPECT_NE(second->WindowState(), wsMaximized);
  EXPECT_EQ(first->WindowState(), wsNormal) << "the first view is left alone";
  EXPECT_EQ(LockedWindow(), 0u);
}

TEST_F(ProjectTree, AViewPassedInIsKeptAndNoOtherIsMade) {
  tree->SetProject(&project);
  TBaseView* given = MakeFlowView(Application, nullptr, flow);
  given->Show();
  TBaseView* view = given;
  // The class asked for differs from that of the view passed in, so a factory that built one
  // anyway would show up as a changed pointer or a second MDI child.
  EXPECT_TRUE(tree->CreateView(flow, view, u"", CLSID_TBrainstormView));
  EXPECT_EQ(view, given);
  EXPECT_EQ(main->MDIChildCount(), 1);
}

TEST_F(ProjectTree, TheProjectDataViewTakesItsSectionFromTheHint) {
  tree->SetProject(&project);
  // The hint picks the section: an empty hint gives kProjectSection, "financial" gives
  // kFinancialSection.
  for (const auto& [hint, section] : {std::pair{u"", kProjectSection}, std::pair{u"financial", kFinancialSection}}) {
    TBaseView* view = nullptr;
    ASSERT_TRUE(tree->CreateView(&project, view, hint, CLSID_TProjectView));
    EXPECT_EQ(static_cast<TToolView*>(view)->section, section);
  }
}

TEST_F(ProjectTree, AClassOutsideTheTableOrWithoutItsViewConstructsNothing) {
  tree->SetProject(&project);
  for (const GUID& viewClass : {CLSID_TRelatedDocumentView, CLSID_TSlideView, GUID_NULL}) {
    TBaseView* view = nullptr;
    EXPECT_FALSE(tree->CreateView(flow, view, u"", viewClass));
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(LockedWindow(), 0u);
  }
  // Registration fills a row that exists and adds none, so a class without a row is refused with
  // false.
  EXPECT_FALSE(RegisterViewClass(CLSID_TRelatedDocumentView, MakeFlowView)) << "no row to fill";
  EXPECT_EQ(main->MDIChildCount(), 0);
}

TEST_F(ProjectTree, AFailingConstructorReleasesTheDrawingLock) {
  tree->SetProject(&project);
  // The value stream map's row lends itself to the failing constructor and gets its own back.
  ViewConstructor own = nullptr;
  ViewFollowUp ownFollowUp = nullptr;
  // Both the constructor and the follow-up are saved, because the row is overwritten below and has
  // to be put back whole.
  FindViewClass(CLSID_TVsmView, own, ownFollowUp);
  RegisterViewClass(CLSID_TVsmView, FailingView);
  TBaseView* view = nullptr;
  EXPECT_THROW(tree->CreateView(flow, view, u"", CLSID_TVsmView), std::runtime_error);
  EXPECT_EQ(lockedWhileBuilding, main->ClientHandle()) << "the empty MDI area is locked while the view is built";
  // Guards the check before it: two null handles would compare equal there and prove no lock at
  // all.
  EXPECT_NE(lockedWhileBuilding, 0u);
  EXPECT_EQ(LockedWindow(), 0u);
  // The checks above are EXPECTs, which do not end the test, so the row is restored even when one
  // of them fails.
  RegisterViewClass(CLSID_TVsmView, own, ownFollowUp);
}
