// The pages the views save for browsers, read by Chromium: every style rule of the page
// the view shows is a rule of its saved page (an XHTML page read as
// HTML loses the rule after the opening of a bare CDATA section).

#include <gtest/gtest.h>

#include <string>

#include "lv/projecttree/ProjectVw.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Forms.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/tools/ToolViewModel.h"
#include "testkit/OutsideBrowser.h"
#include "testkit/TestFiles.h"

namespace {

struct PageStyleRulesTest : HtmlViewTest {
  void TearDown() override {
    delete view;
    HtmlViewTest::TearDown();
  }
  presenters::IToolSaveAsCallback* OpenProjectView(const char16_t* section) {
    delete view;
    view = static_cast<TProjectView*>(CreateProjectView(vcl::Application, nullptr, &project));
    view->SetSection(section);
    presenters::ProjectManagerState state;
    state.ProjectData = state.ProjectSummary = state.Financial = state.CapabilityMetrics = true;
    view->ApplyProjectManagerState(state);
    view->SetBounds(0, 0, 800, 600);
    view->Show();
    view->InitView();
    void* resolved = nullptr;
    EXPECT_TRUE(view->Resolve(presenters::IID_IToolSaveAsCallback, &resolved));
    return static_cast<presenters::IToolSaveAsCallback*>(resolved);
  }
  TProjectView* view = nullptr;
};

// The selectors Chromium reads from the page, as many as it has, "|"-joined.
std::string RulesRead(const std::string& page) { return lvtest::ChromiumStyleRules(page); }

TEST_F(PageStyleRulesTest, EverySectionOfTheProjectDataSavesEveryStyleRuleItShows) {
  if (!lvtest::HaveChromium()) return;
  for (const char* section : {"project", "projectsummary", "financial", "capabilitymetric"}) {
    SCOPED_TRACE(section);
    presenters::IToolSaveAsCallback* saveAs = OpenProjectView(platform::FromUtf8(section).c_str());
    const std::string folder = lvtest::FreshFolder(std::string("rules-") + section);
    lvtest::WriteAll(folder + "shown.htm", view->ExportHtml(false));
    const std::string shown = RulesRead(folder + "shown.htm");
    ASSERT_NE(shown.find('|'), std::string::npos) << "the shown page has its rules: " << shown;
    saveAs->SaveWebPage(platform::FromUtf8(folder + "saved.htm").c_str(), presenters::satAll, presenters::scNone);
    EXPECT_EQ(RulesRead(folder + "saved.htm"), shown);
  }
}

}  // namespace
