// The brainstorm tasks pane on its page in the headless browser: its title by kind, the
// coach link, the variable-store link by the project's process-map switch (also without
// the key), the links to the other panes, the coach and the toggle of the list command.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/document/CustomHelp.h"
#include "core/document/PropertyMap.h"
#include "core/model/Persist.h"
#include "groundwork/ResourceUtil.h"
#include "lv/brainstormview/BrainTaskPane.h"
#include "lv/brainstormview/BrainstormListTaskPane.h"
#include "lv/brainstormview/BrainstormPropertiesTaskPane.h"
#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/tests/brainstormview/BrainstormProjectFixture.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace {

// Loads the tasks pane's page in a headless browser and reads back what it shows by evaluating
// script in it. Settings flow one way: a test changes the shown document or the project's property
// map, then calls Show(), which loads the page again from those values. Clicks flow the other way:
// script calls methods on window.external, and their effect is read from the fixture's host, which
// records the panes shown, added and removed, or from a modal dialog. A change made after Show()
// therefore needs another Show() before it is checked on the page.
constexpr const char16_t* kProcessMapKey = u"\\View\\ProcessMap";

class BrainTaskPaneTest : public BrainstormProjectTest {
 protected:
  // The page holds the view's pane as its external object: it goes before the view.
  void TearDown() override {
    browser.reset();
    BrainstormProjectTest::TearDown();
  }
  CBrainTaskPane& Pane() { return *view->TasksPane(); }
  std::string Show() { return panetest::ShowPage(*browser, Pane(), Pane()); }
  std::string Eval(const std::u16string& expression) { return panetest::Eval(*browser, expression); }
  std::string Text(const char16_t* id) {
    return Eval(u"document.getElementById('" + std::u16string(id) + u"').innerText");
  }
  // Reads the inline style, not the computed one: an empty string means the page put no display
  // value on the section, "none" that it is hidden.
  std::string StoreLinkDisplay() { return Eval(u"document.getElementById('datastorelinksection').style.display"); }
  // GoogleTest builds a new fixture object for each test, so no page or script state passes from
  // one test to the next.
  std::unique_ptr<html::browser::HtmlBrowser> browser = std::make_unique<html::browser::HtmlBrowser>();
};

TEST_F(BrainTaskPaneTest, TheTitleNamesTheKindAndThePageHasEveryElement) {
  struct Case {
    EBrainstormTypes kind;
    const char16_t* title;
  } const cases[] = {{btCTTree, u"CT Tree Tasks"}, {btIdeaMap, u"Idea Map Tasks"}, {btFishbone, u"Fishbone Tasks"}};
  for (const Case& c : cases) {
    // The same pane object serves the three kinds, so the title has to be worked out from the
    // document when GetInfo is called.
    shown->SetType(c.kind);
    TaskPaneInfo info{};
    Pane().GetInfo(&info);
    EXPECT_EQ(std::u16string(info.title), c.title);
    EXPECT_EQ(info.kind, 2);
    EXPECT_EQ(info.flags, 4);
    EXPECT_EQ(info.paneId, kBrainTasksPaneId);
  }
  // The resource path must end in its separator, since the page's folder is appended directly.
  const std::string page = platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "panes/brainstorm_tasks.htm";
  EXPECT_EQ(panetest::PagePath(Pane()), page);
  Show();
  for (const char16_t* id : {u"help_text", u"coach_text", u"coach_blurb", u"datastorelinksection"})
    EXPECT_EQ(Eval(u"String(document.getElementById('" + std::u16string(id) + u"') != null)"), "true")
        << platform::ToUtf8(id);
  // typeof gives "undefined" for an unknown name instead of throwing, so a page without the
  // function fails here with a readable value.
  EXPECT_EQ(Eval(u"typeof hideElement"), "function");
}

TEST_F(BrainTaskPaneTest, TheCoachLinkOffersACoachOrShowsTheCoachTitleAsText) {
  Show();
  EXPECT_EQ(Text(u"coach_text"), "Add a Coach");
  CCustomHelp* coach = shown->GetCustomHelp();
  ASSERT_NE(coach, nullptr);
  // Markup in the title shows how it reaches the page: inserted as HTML, the tag would vanish from
  // innerText and the image count below would be 1.
  coach->SetTitle(u"<img src=x onerror=alert(1)> Root causes");
  coach->SetLocation(u"https://example.org/coach.htm");
  // Checked before the page is loaded again, because the coach's title is expected on the page
  // only for an enabled coach.
  ASSERT_TRUE(coach->IsEnabled());
  Show();
  EXPECT_EQ(Text(u"coach_text"), "Coach (<img src=x onerror=alert(1)> Root causes)");
  EXPECT_EQ(Eval(u"String(document.getElementById('coach_text').getElementsByTagName('img').length)"), "0");
  EXPECT_EQ(Text(u"coach_blurb"), "View coach information associated with the tool.");
}

// A project without the process-map switch used to stop the page load: reading an absent
// key throws. It now counts as 0.
TEST_F(BrainTaskPaneTest, TheVariableStoreLinkNeedsTheProcessMapSwitchAndAnAbsentOneCountsAsOff) {
  CPropertyMap& properties = *project->GetPropertyMap();
  struct Case {
    const char16_t* value;  // null: no key
    const char* display;
  } const cases[] = {{u"1", ""}, {u"0", "none"}, {nullptr, "none"}, {u"yes", "none"}};
  for (const Case& c : cases) {
    // Removed first in each pass, so that the null case finds no key although earlier passes
    // stored one, and no case depends on the value before it.
    properties.Remove(kProcessMapKey, /*partial=*/false);
    if (c.value) properties.SetValue(kProcessMapKey, c.value);
    if (!c.value) {
      EXPECT_ANY_THROW(properties.GetValue(kProcessMapKey)) << "the strict read of an absent key";
    }
    // Only "1" leaves the section visible; "0", an absent key and the non-numeric "yes" hide it,
    // and none of them may stop the load.
    EXPECT_NO_THROW(Show());
    EXPECT_EQ(StoreLinkDisplay(), c.display) << (c.value ? platform::ToUtf8(c.value) : "absent");
  }
}

TEST_F(BrainTaskPaneTest, TheLinksShowTheOtherPanesAndTheListCommandTogglesWithTheTasks) {
  Show();
  // The closing '' gives the expression a plain string as its value, whatever the calls return.
  Eval(u"window.external.ShowProperties(); window.external.ShowBrainstormList(); ''");
  // Fatal when it fails, because the next lines index both entries.
  ASSERT_EQ(host->showing.size(), 2u);
  EXPECT_EQ(host->showing[0], static_cast<ITaskPane*>(view->PropertiesPane()));
  EXPECT_EQ(host->showing[1], static_cast<ITaskPane*>(view->ListPane()));
  host->showing.clear();
  // The command decides by the active pane: with the list active it asks for the tasks pane,
  // otherwise, as with the tasks pane active below, for the list.
  host->active = view->ListPane();
  view->OnViewBrainstormListClick();
  host->active = view->TasksPane();
  view->OnViewBrainstormListClick();
  EXPECT_EQ(host->showing, (std::vector<ITaskPane*>{view->TasksPane(), view->ListPane()}));
  EXPECT_EQ(host->shown.back(), spOpenDock);
}

TEST_F(BrainTaskPaneTest, TheTasksPaneIsAddedFirstToShowAndRemovedOnDeactivation) {
  // The fixture has already activated the view, so the host holds its panes before the test does
  // anything.
  ASSERT_FALSE(host->added.empty());
  EXPECT_EQ(host->added[0], std::make_pair(static_cast<ITaskPane*>(view->TasksPane()), true));
  view->OnDeactivate();
  EXPECT_NE(std::find(host->removed.begin(), host->removed.end(), view->TasksPane()), host->removed.end());
}

TEST_F(BrainTaskPaneTest, TheCoachOfAToolWithoutOneOpensTheCoachPageOfItsProperties) {
  // Stays -1 if the dialog never opens, which no page index can match by accident.
  int page = -1;
  // Has to be in place before the script runs: ShowCoach opens the dialog modally, and this
  // handler reads the page and closes it again with mrCancel.
  vcltest::ExpectModal(u"TDocumentPropertyDialog", [&page](vcl::TCustomForm& form) {
    page = static_cast<TDocumentPropertyDialog&>(form).pcPages->ActivePageIndex();
    form.SetModalResult(vcl::mrCancel);
  });
  Show();
  Eval(u"window.external.ShowCoach(); ''");
  EXPECT_EQ(page, TDocumentPropertyDialog::spCoach);
  // A script still pending would mean that the expected dialog did not appear.
  EXPECT_EQ(vcltest::PendingScripts(), 0);
}

}  // namespace
