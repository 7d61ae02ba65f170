// The Presentation Tasks pane through its page in the headless browser: its links, the coach
// link and what the coach opens (the properties' Coach page, the coach pane, one coach
// window), the coach pane following the coach content, and the view's panes in the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/document/CustomHelp.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/ResourceUtil.h"
#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/slideview/PageLayoutTaskPane.h"
#include "lv/slideview/SlideListTaskPane.h"
#include "lv/slideview/SlideTaskPane.h"
#include "lv/tests/slideview/SlidePaneFixture.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "platform/base/Utf.h"

namespace {

// Drives the task panes from both ends: links are clicked in a pane's own page, and the result is
// read from the lists that the test host keeps of panes added, removed, shown and asked for. Those
// lists only grow, so a test clears one before a step whose effect it wants to see alone. The test
// also writes `host->active` itself, to tell the view which pane is in front. Every test starts
// with one slide and an open view, while the coach belongs to the deck and is changed there
// directly.
class SlideTaskPaneTest : public SlidePaneTest {
 protected:
  void SetUp() override {
    SlidePaneTest::SetUp();
    AddSlide(u"Intro");
    Open();
  }
  CSlideTaskPane& Pane() { return *view->TasksPane(); }
  CCustomHelp& Coach() { return *deck.GetCustomHelp(); }
  // The ASSERT leaves only this helper when it fails; the calling test still runs on.
  void EnableCoach(const char16_t* title) {
    Coach().SetTitle(title);
    Coach().SetLocation(u"http://127.0.0.1:1/coach.htm");
    ASSERT_TRUE(Coach().IsEnabled());
  }
  // The page the properties dialog opens on, when the link opens it.
  int PropertiesPageOf(const char16_t* link) {
    // No page has index -1, so a link that opens no dialog cannot pass for one that opened the
    // first page.
    int page = -1;
    // The script must be in place before the click, because the modal dialog holds up Click until
    // something closes it. Here mrCancel does so once the page index is read.
    vcltest::ExpectModal(u"TDocumentPropertyDialog", [&page](vcl::TCustomForm& form) {
      page = static_cast<TDocumentPropertyDialog&>(form).pcPages->ActivePageIndex();
      form.SetModalResult(vcl::mrCancel);
    });
    Click(link);
    // A script still pending would mean that the dialog never came up.
    EXPECT_EQ(vcltest::PendingScripts(), 0);
    return page;
  }
  static int CoachWindows() {
    int count = 0;
    // Each comparison adds 0 or 1, so three forms with one coach viewer among them give 1.
    for (int i = 0; i < vcl::Screen->FormCount(); ++i)
      count += dynamic_cast<TCoachViewer*>(vcl::Screen->Forms(i)) != nullptr;
    return count;
  }
  // Looks at the pane alone and ignores the flag stored beside it.
  bool Added(ITaskPane* pane) {
    return std::any_of(host->added.begin(), host->added.end(),
                       [pane](const auto& entry) { return entry.first == pane; });
  }
  // Tells that the pane was removed at some time since the list was last cleared, even if it has
  // been added again.
  bool Removed(ITaskPane* pane) {
    return std::find(host->removed.begin(), host->removed.end(), pane) != host->removed.end();
  }
};

TEST_F(SlideTaskPaneTest, ThePaneIsTheDefaultPaneShownAtTheFirstActivation) {
  TaskPaneInfo info{};
  Pane().GetInfo(&info);
  EXPECT_EQ(std::u16string(info.title), u"Presentation Tasks");
  EXPECT_EQ(info.kind, 2);
  EXPECT_EQ(info.flags, 4);
  EXPECT_EQ(info.paneId, kPresentationTasksPaneId);
  EXPECT_EQ(panetest::PagePath(Pane()),
            platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "panes/presentation_tasks.htm");
  ASSERT_FALSE(host->added.empty());
  // The tasks pane must come first, and with its flag set to true.
  EXPECT_EQ(host->added[0], std::make_pair(static_cast<ITaskPane*>(view->TasksPane()), true));
  EXPECT_TRUE(Added(view->LayoutPane()));
  EXPECT_TRUE(Added(view->ListPane()));
  EXPECT_FALSE(Added(view->CoachPane())) << "no coach yet";
  ASSERT_FALSE(host->showing.empty());
  EXPECT_EQ(host->showing.back(), static_cast<ITaskPane*>(view->TasksPane()));
  EXPECT_EQ(host->shown.back(), spShow);
  // Left on the Insert Slide pane, the view comes back with it, shown only over another kind.
  host->active = view->LayoutPane();
  view->OnDeactivate();
  for (ITaskPane* pane : {static_cast<ITaskPane*>(view->TasksPane()), static_cast<ITaskPane*>(view->LayoutPane()),
                          static_cast<ITaskPane*>(view->ListPane())})
    EXPECT_TRUE(Removed(pane));
  // With no active pane in the host, the view can only know the Insert Slide pane from what it
  // noted in OnDeactivate.
  host->active = nullptr;
  view->OnActivate();
  EXPECT_EQ(host->showing.back(), static_cast<ITaskPane*>(view->LayoutPane()));
  EXPECT_EQ(host->shown.back(), spOtherKindOnly);
}

TEST_F(SlideTaskPaneTest, TheLinksOpenTheOtherPanesAndTheProperties) {
  ASSERT_FALSE(Show(Pane()).empty());
  for (const char16_t* id : {u"help_text", u"coach_text", u"coach_blurb"})
    EXPECT_EQ(Eval(u"String(document.getElementById('" + std::u16string(id) + u"') != null)"), "true")
        << platform::ToUtf8(id);
  host->showing.clear();
  host->shown.clear();
  Click(u"slide_list");
  Click(u"insert_slide");
  // Comparing whole lists also checks the order of the two requests and that no other pane was
  // shown.
  EXPECT_EQ(host->showing, (std::vector<ITaskPane*>{view->ListPane(), view->LayoutPane()}));
  EXPECT_EQ(host->shown, (std::vector<int>{spOpenDock, spOpenDock}));
  EXPECT_EQ(PropertiesPageOf(u"properties"), TDocumentPropertyDialog::spGeneral);
  // The View menu's Slide List goes back to the tasks when the list is shown.
  host->showing.clear();
  host->active = view->ListPane();
  view->OnViewPresentationListClick();
  EXPECT_EQ(host->showing, (std::vector<ITaskPane*>{view->TasksPane()}));
}

TEST_F(SlideTaskPaneTest, WithoutACoachTheLinkOffersOneAndOpensTheCoachPageOfTheProperties) {
  ASSERT_FALSE(Show(Pane()).empty());
  EXPECT_EQ(Text(u"coach_text"), "Add a Coach");
  EXPECT_EQ(Text(u"coach_blurb"), "Add a coach to the tool.");
  EXPECT_EQ(PropertiesPageOf(u"coach"), TDocumentPropertyDialog::spCoach);
  EXPECT_EQ(CoachWindows(), 0);
}

TEST_F(SlideTaskPaneTest, AnEnabledCoachIsNamedAsTextAndItsPaneFollowsItWhileTheViewIsActive) {
  host->added.clear();
  // Opening the view has already shown a pane, so the count checked below would otherwise include
  // that request.
  host->shown.clear();
  EnableCoach(u"Steps <b>1</b>");
  EXPECT_TRUE(Added(view->CoachPane())) << "added while the view is active";
  EXPECT_EQ(view->CoachPane()->CustomHelp(), &Coach());
  ASSERT_GE(host->shown.size(), 2u);
  EXPECT_EQ(host->showing.back(), static_cast<ITaskPane*>(view->TasksPane()));
  EXPECT_EQ(host->shown.back(), spReload) << "the tasks page is read again";
  ASSERT_FALSE(Show(Pane()).empty());
  EXPECT_EQ(Text(u"coach_text"), "Coach (Steps <b>1</b>)");
  // The title holds markup on purpose: no b element in the link proves that it went in as text and
  // was not parsed.
  EXPECT_EQ(Eval(u"String(document.getElementById('coach_text').getElementsByTagName('b').length)"), "0");
  EXPECT_EQ(Text(u"coach_blurb"), "View coach information associated with the tool.");
  host->showing.clear();
  Click(u"coach");
  ASSERT_EQ(host->asked.size(), 1u);
  EXPECT_EQ(host->asked[0], kPresentationCoachPaneId);
  EXPECT_EQ(host->shown.back(), spShow) << "the coach pane is shown";
  // Disabled while its pane is shown: the host goes back to the tasks and loses the pane.
  host->active = view->CoachPane();
  host->showing.clear();
  host->shown.clear();
  Coach().SetLocation(u"");
  Coach().SetTitle(u"");
  ASSERT_FALSE(Coach().IsEnabled());
  EXPECT_TRUE(Removed(view->CoachPane()));
  ASSERT_GE(host->showing.size(), 2u);
  // Index 0 is the first request since the clearing above, so the tasks pane is shown before
  // anything else.
  EXPECT_EQ(host->showing[0], static_cast<ITaskPane*>(view->TasksPane()));
  EXPECT_EQ(host->shown[0], spShow);
  // A coach pane left on show comes back with the view only while the coach is for a pane.
  EnableCoach(u"Steps");
  host->active = view->CoachPane();
  view->OnDeactivate();
  // The change is made while the view is inactive, so the coach pane it remembers no longer fits
  // when it returns. The list of added panes is then cleared, or the earlier adding of that pane
  // would count.
  Coach().SetSeparateWindow(true);
  host->added.clear();
  host->active = nullptr;
  view->OnActivate();
  EXPECT_FALSE(Added(view->CoachPane()));
  EXPECT_EQ(host->showing.back(), static_cast<ITaskPane*>(view->TasksPane()));
}

TEST_F(SlideTaskPaneTest, ACoachOfItsOwnWindowOpensOnceAndIsThenBroughtToTheFront) {
  EnableCoach(u"Steps");
  Coach().SetSeparateWindow(true);
  ASSERT_FALSE(Show(Pane()).empty());
  Click(u"coach");
  Click(u"coach");
  EXPECT_EQ(CoachWindows(), 1);
  // The manager knows an open coach by the deck's persistent id in text form, not by its title or
  // location.
  EXPECT_TRUE(CCoachManager::Instance().IsOpen(groundwork::GUIDToString(deck.GetPersistID(), false)));
  EXPECT_TRUE(host->asked.empty()) << "no coach pane for a coach of its own window";
}

TEST_F(SlideTaskPaneTest, PictureOfThePane) {
  EnableCoach(u"Presenting results");
  EXPECT_FALSE(PaneScreenshot(Pane(), 420, "slide_tasks_pane.png").empty());
}

}  // namespace
