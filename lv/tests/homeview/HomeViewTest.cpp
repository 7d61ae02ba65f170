// The "Project Today" view over a project: the page of the chosen layout filled with the
// sections, one rebuild a second after a burst of changes (on the virtual clock), new
// tasks observed, and the page's section toggles kept in the settings store.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/document/DocumentSchedule.h"
#include "core/project/Phase.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "groundwork/ResourceUtil.h"
#include "lv/homeview/HomeView.h"
#include "lv/htmlview/HtmlViewExport.h"
#include "lv/tests/homeview/HomeViewFixture.h"
#include "lv/tests/viewbase/MenuDump.h"
#include "platform/base/Utf.h"
#include "platform/html/layout/LitehtmlLayout.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Timers.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/PageLayout.h"
#include "servicehub/ProjectService.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/OutsideBrowser.h"
#include "testkit/TestFiles.h"
#include "webtext/io/HtmlControlState.h"

namespace {

TEST_F(HomeViewTest, TheLayoutSettingChoosesThePageAndEverySectionIsFilled) {
  AddTask(u"Measure <cycle> & \"wait\"");
  struct Case {
    double style;
    const char16_t* page;
  };
  // Style 2 has no page of its own and is expected to open the one-column page, as 0 does.
  for (const Case& c : {Case{0, u"views/startpage_1col.htm"}, Case{1, u"views/startpage_2col.htm"},
                        Case{2, u"views/startpage_1col.htm"}}) {
    // Written before the view opens, because the page is chosen from the setting at that point.
    // Each round therefore opens a new view.
    store->SetNumeric(u"General\\StartPage", u"Style", c.style);
    THomeView* view = OpenHome(project);
    EXPECT_EQ(view->StartPagePath(), groundwork::GetLocaleResourcePath(true) + c.page);
    EXPECT_TRUE(view->IsPageLoaded());
    // The subject's markup characters show as typed, once.
    EXPECT_TRUE(Shows(view, u"tasks-content", u"Measure <cycle> & \"wait\""))
        << platform::ToUtf8(Section(view, u"tasks-content"));
    EXPECT_TRUE(Shows(view, u"status-content", u"Add a Tool"));
    EXPECT_TRUE(Shows(view, u"variables-content", u"0 X variables"));
    EXPECT_TRUE(Shows(view, u"ballots-content", u"No ballots assigned to you"));
    EXPECT_TRUE(Shows(view, u"financial-content", u"Tracking Period"));
    EXPECT_FALSE(Section(view, u"today-content").empty());
    delete view;
  }
}

TEST_F(HomeViewTest, ABurstOfChangesRebuildsThePageOnceASecondAfterTheLast) {
  CTask* task = AddTask(u"First");
  THomeView* view = OpenHome(project);
  ASSERT_TRUE(Shows(view, u"tasks-content", u"First"));
  // The ten edits are 90 ms apart, so the burst lasts about as long as the delay itself. Every
  // edit must restart the wait: counted from the first edit, the rebuild would come during the
  // steps below and show too early.
  for (int i = 0; i < 10; ++i) {
    task->SetSubject(platform::FromUtf8("Edit " + std::to_string(i)).c_str());
    vcltest::Advance(90);
  }
  EXPECT_TRUE(Shows(view, u"tasks-content", u"First"));  // still the old page
  // The loop has already let 90 ms pass since the last edit. With a delay of 1000 ms this step
  // adds 909 and stops at 999, one tick short; the next step of 1 ms reaches the delay exactly.
  vcltest::Advance(THomeView::kRefreshDelayMs - 90 - 1);
  EXPECT_TRUE(Shows(view, u"tasks-content", u"First"));
  vcltest::Advance(1);
  EXPECT_TRUE(Shows(view, u"tasks-content", u"Edit 9"));
  // The timer runs once per burst and stays off until the next change.
  EXPECT_FALSE(view->tTimer->Enabled());
  delete view;
}

TEST_F(HomeViewTest, ANewTaskAndANewToolAreWatchedFromThenOn) {
  THomeView* view = OpenHome(project);
  // The task, the phase and the tool are all added after the view has opened, and the tool goes
  // into a phase that is itself new. The view can hear of them only by observing the lists they
  // were added to.
  CTask* task = AddTask(u"Added");
  auto* phase = new CPhase();
  project.GetPhases()->Add(phase);
  auto* tool = new CDocument();
  tool->SetName(u"Charter");
  phase->GetDocs()->Add(tool);
  vcltest::Advance(THomeView::kRefreshDelayMs);
  EXPECT_TRUE(Shows(view, u"tasks-content", u"Added"));
  EXPECT_TRUE(Shows(view, u"status-content", u"Charter"));
  // The second round touches only the new objects and no list, so a rebuild here shows that the
  // objects themselves are observed and not just their being added.
  task->SetSubject(u"Renamed");
  tool->GetSchedule()->SetAssigned(u"Ann");
  vcltest::Advance(THomeView::kRefreshDelayMs);
  EXPECT_TRUE(Shows(view, u"tasks-content", u"Renamed"));
  EXPECT_TRUE(Shows(view, u"status-content", u"Ann"));
  delete view;
}

TEST_F(HomeViewTest, ARefreshWaitsWhileALinkIsBeingHandled) {
  CTask* task = AddTask(u"Before");
  THomeView* view = OpenHome(project);
  view->SetRefreshAllowed(false);
  task->SetSubject(u"After");
  // The full delay passes while refreshes are off, and the page must keep its old text.
  vcltest::Advance(THomeView::kRefreshDelayMs);
  EXPECT_TRUE(Shows(view, u"tasks-content", u"Before"));
  view->SetRefreshAllowed(true);
  // A fresh edit is made once refreshes are allowed again, so the test shows that later changes
  // are drawn; it does not tell whether the held one would appear by itself.
  task->SetSubject(u"After all");
  vcltest::Advance(THomeView::kRefreshDelayMs);
  EXPECT_TRUE(Shows(view, u"tasks-content", u"After all"));
  delete view;
}

TEST_F(HomeViewTest, ThePageToggleFoldsTheSectionAndKeepsItsStateInTheStore) {
  THomeView* view = OpenHome(project);
  auto document = view->Document();
  // The code is run through the page's own eval. The trailing 1 gives eval a plain number to
  // return, whatever toggle_part returns.
  webtext::ScopedVariant result, code(u"toggle_part(document.getElementById('task')); 1");
  ASSERT_TRUE(HtmlExecScript(document.get(), u"eval", &result.v, &code.v));
  // The fallback is the opposite of the expected value, here and in the check after the second
  // toggle. A setting that was never written would therefore fail instead of passing by its
  // default.
  EXPECT_TRUE(store->GetBool(u"General\\StartPage\\Tasks", u"Collapsed", false));
  EXPECT_TRUE(view->Settings().tasks.collapsed);
  EXPECT_EQ(Section(view, u"task"), u"\u25bc");  // the page draws the fold as a down arrow
  ASSERT_TRUE(HtmlExecScript(document.get(), u"eval", &result.v, &code.v));
  EXPECT_FALSE(store->GetBool(u"General\\StartPage\\Tasks", u"Collapsed", true));
  EXPECT_FALSE(view->Settings().tasks.collapsed);
  delete view;
}

// The page's script names each section toggle for screen readers from its heading as
// written and marks the headings with attributes no box reads: it lays nothing out (the
// page is laid out once, by its paint), in either layout of the page.
TEST_F(HomeViewTest, TheStartPagesScriptNamesItsTogglesWithoutLayingThePageOut) {
  AddTask(u"Measure");
  for (double style : {0.0, 1.0}) {
    SCOPED_TRACE(style);
    store->SetNumeric(u"General\\StartPage", u"Style", style);
    THomeView* view = OpenHome(project);
    html::Node* node = html::NodeFromInterface(view->wbBrowser->Browser().Document());
    html::LitehtmlLayout& layout = vcl::PageLayout::Of(node->OwnerDocument())->Layout();
    // Brings the layout up to date before the count is taken, so that work still pending from
    // opening the page is not charged to the script.
    layout.ensureLayout();
    const int layouts = layout.LayoutCount();
    ASSERT_TRUE(HtmlExecScript(view->Document().get(), u"setupBehaviors", nullptr));
    EXPECT_EQ(layout.LayoutCount(), layouts);
    // A missing label is compared as an empty string below, so the test fails with a readable
    // message instead of reading through a null pointer.
    const std::u16string* name = node->OwnerDocument().FindById(u"task")->GetAttribute(u"aria-label");
    EXPECT_EQ(name ? *name : u"", u"Collapse Tasks");
    delete view;
  }
}

TEST_F(HomeViewTest, TheSampleProjectsStartPageAsAPicture) {
  const std::u16string sample = groundwork::GetLocaleResourcePath(true) + u"samples/Demo.lvp";
  auto* service = new CServiceObject<CProjectService>();
  GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, service);
  // Viewer mode is set before the sample is opened, so the file is read in that mode.
  service->SetViewer(true);
  CDocument* document = nullptr;
  ASSERT_EQ(service->OpenFile(sample.c_str(), &document), ocRead);
  // The view needs a project document, and OpenFile hands back the general type. The check stops
  // the test here if the sample turns out to be another kind of document.
  auto* demo = dynamic_cast<CProjectDocument*>(document);
  ASSERT_NE(demo, nullptr);
  for (double style : {0.0, 1.0}) {
    store->SetNumeric(u"General\\StartPage", u"Style", style);
    THomeView* view = OpenHome(*demo);
    EXPECT_TRUE(Shows(view, u"status-content", u"Current Process"));
    // Only the making of the picture is checked, by the nonempty result. What it shows is not
    // compared here.
    EXPECT_FALSE(vcltest::SaveScreenshot(*view, style == 0 ? "home_view_1col.png" : "home_view_2col.png").empty());
    delete view;
  }
  // The fixture's TearDown removes only the settings service, so a service registered by a test
  // has to be removed by that test.
  GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);
}

}  // namespace

namespace {

TEST_F(HomeViewTest, TheCopyCaptionTellsWhetherTheSelectionOrThePageIsCopied) {
  AddTask(u"Order parts");
  THomeView* view = OpenHome(project);
  EXPECT_EQ(view->Caption(), u"Project Today");
  // The caption changes only when the commands are updated, so the update is called again after
  // the selection is made.
  view->OnUpdateCommands();
  EXPECT_EQ(view->miCopy->Caption(), u"&Copy Project Today");
  view->OnEditEvent(view->miSelectAll);
  EXPECT_TRUE(view->HasSelection());
  view->OnUpdateCommands();
  EXPECT_EQ(view->miCopy->Caption(), u"&Copy");
  delete view;
}

TEST_F(HomeViewTest, TheMenusAndCommandsAreAsKept) {
  THomeView* view = OpenHome(project);
  // The commands are updated first, so that the menus are compared in the state that belongs to
  // the open page.
  view->OnUpdateCommands();
  lvtest::ExpectMenusAsKept(*view, "home");
  lvtest::ExpectCommandsAsKept(view, "home");
  delete view;
}

// Save Project Today As writes the page in the chosen format under its extension; the
// archive holds the page as one multipart message.
TEST_F(HomeViewTest, SaveAsWritesThePageInEachFormatUnderItsExtension) {
  AddTask(u"Order parts");
  THomeView* view = OpenHome(project);
  const std::string folder = lvtest::FreshFolder("home-save-as");
  // An extension is added unless the name already ends in the one of the chosen format. "today.v2"
  // becomes "today.v2.mht", because ".v2" counts as part of the name, while "pic.bmp" stays as it
  // is.
  const struct {
    int filter;
    const char* name;
    const char* written;
  } cases[] = {{1, "today", "today.htm"},
               {2, "today.v2", "today.v2.mht"},
               {3, "pic", "pic.jpg"},
               {4, "pic", "pic.png"},
               {5, "pic.bmp", "pic.bmp"}};
  for (const auto& c : cases) {
    std::u16string title, offered;
    // The handler has to be in place before OnFileExport, which opens the dialog and returns only
    // after it closes. The title and the offered name are copied out while the dialog exists and
    // compared afterwards.
    vcltest::ExpectDialog(u"dlgSaveAs", [&](vcl::TComponent& component) {
      auto& dialog = static_cast<vcl::TSaveDialog&>(component);
      title = dialog.Title;
      offered = dialog.FileName;
      dialog.FilterIndex = c.filter;
      dialog.FileName = platform::FromUtf8(folder + c.name);
      return true;
    });
    view->OnFileExport();
    EXPECT_EQ(title, u"Save Project Today As");
    EXPECT_NE(offered.find(u"Project Today"), std::u16string::npos) << platform::ToUtf8(offered);
    EXPECT_TRUE(std::filesystem::exists(folder + c.written)) << c.written;
  }
  EXPECT_NE(lvtest::ReadAll(folder + "today.htm").find("Order parts"), std::string::npos);
  EXPECT_NE(lvtest::ReadAll(folder + "today.v2.mht").find("multipart/related"), std::string::npos);
  // No expected dialog may be left over: a script still waiting would mean that one of the saves
  // never opened its dialog.
  EXPECT_EQ(vcltest::PendingScripts(), 0);
  delete view;
}

// The saved page and archive, as a browser shows them: the section icons saved beside
// the page (and into the archive) and drawn, the links only the program can follow
// (its commands) turned into their texts.
TEST_F(HomeViewTest, TheSavedPageKeepsItsIconsAndLinksOnlyWhereABrowserFollowsThem) {
  AddTask(u"Order parts");
  THomeView* view = OpenHome(project);
  const std::string folder = lvtest::FreshFolder("home-for-browsers");
  const std::string page = SavedPageHtml(*view, false);
  // Makes sure that the source page holds a command link at all; otherwise the later check that
  // the saved page has none would prove nothing.
  ASSERT_NE(page.find("href=\"add:\""), std::string::npos) << "the program's own page has its commands";
  // The format numbers are those of the dialog's filter in the test above: 1 for the page, 2 for
  // the archive.
  ASSERT_TRUE(view->ExportPage(page, 1, platform::FromUtf8(folder + "today.htm")));
  ASSERT_TRUE(view->ExportPage(page, 2, platform::FromUtf8(folder + "today.mht")));
  delete view;
  // Without the browser the test ends here and has checked only that both exports report success.
  if (!lvtest::HaveChromium()) return;
  // Each picture with its width as drawn (0: broken), and every link.
  const std::string pictures = lvtest::ChromiumProbe(
      folder + "today.htm",
      "Array.from(document.images).map(function(i){return i.getAttribute('src')+'='+i.naturalWidth}).join(' ')");
  EXPECT_NE(pictures.find("today_files/status.gif=16"), std::string::npos) << pictures;
  EXPECT_NE(pictures.find("today_files/tasks16.gif=16"), std::string::npos) << pictures;
  // Each entry reads source=width, so "=0" can occur only where a width begins with 0, that is for
  // a picture that did not load. A width such as 10 does not match.
  EXPECT_EQ(pictures.find("=0"), std::string::npos) << pictures;
  // A backslash in a picture's address would be a file path carried into the page, where an
  // address needs forward slashes.
  EXPECT_EQ(pictures.find('\\'), std::string::npos) << pictures;
  const std::string links = lvtest::ChromiumProbe(
      folder + "today.htm", "Array.from(document.links).map(function(a){return a.getAttribute('href')}).join(' ')");
  // The attribute is read as written in the page, not as resolved by the browser, so a command
  // scheme would show up unchanged.
  for (const char* command : {"add:", "consensusview:", "projectview:", "property:", "task:", "tool:"})
    EXPECT_EQ(links.find(command), std::string::npos) << command << " in " << links;
  EXPECT_NE(lvtest::ChromiumDom("file://" + folder + "today.htm").find("Order parts"), std::string::npos);
  // The archive carries the icons as parts of their own.
  if (!lvtest::RequireTool("python3")) return;
  // The script walks the parts of the message, keeps the GIF images and prints the last segment of
  // each Content-Location: an address ending in "/today_files/status.gif" gives "status.gif".
  const std::string parts = lvtest::RunTool(
      "/usr/bin/python3 -c " +
      lvtest::ShellQuoted("import sys, email\n"
                          "m = email.message_from_binary_file(open(sys.argv[1], 'rb'))\n"
                          "print(' '.join(sorted(p.get('Content-Location', '').rsplit('/', 1)[-1] for p in m.walk()\n"
                          "  if p.get_content_type() == 'image/gif')))\n") +
      " " + lvtest::ShellQuoted(folder + "today.mht"));
  EXPECT_NE(parts.find("status.gif"), std::string::npos) << parts;
  EXPECT_NE(parts.find("tasks16.gif"), std::string::npos) << parts;
}

TEST_F(HomeViewTest, ThePageOffersFindAndPrintButNoSpellCheckOrReplace) {
  THomeView* view = OpenHome(project);
  struct Case {
    GUID service;
    int mode;
    bool supported;
  };
  // The mode separates the two uses of one service: find and replace is supported in mode 0 and
  // refused in mode 1. The last row asks for a registered service that the page does not offer, so
  // being registered is not enough.
  const Case cases[] = {{servicehub::kFindReplaceServiceGuid, 0, true},
                        {servicehub::kFindReplaceServiceGuid, 1, false},
                        {servicehub::kPrintServiceGuid, 0, true},
                        {servicehub::kSpellCheckServiceGuid, 0, false},
                        {servicehub::kRegistryServiceGuid, 0, false}};
  for (const Case& c : cases) EXPECT_EQ(view->SupportsService(c.service, c.mode), c.supported) << c.mode;
  // The flags are compared as a whole, so any further flag set by the view would fail here too.
  EXPECT_EQ(view->GetRenderFlags(), THtmlView::kRenderSelectionPicture);
  delete view;
}

// A format the plain dialog's filter does not have writes nothing.
TEST_F(HomeViewTest, AFormatTheFilterDoesNotHaveWritesNothing) {
  THomeView* view = OpenHome(project);
  const std::string folder = lvtest::FreshFolder("home-save-failures");
  // Format 6 lies past the five used in the save test above. The export must report failure and
  // not fall back on one of them.
  EXPECT_FALSE(view->ExportPage("<p>x</p>", 6, platform::FromUtf8(folder + "t")));
  EXPECT_FALSE(std::filesystem::exists(folder + "t.txt"));
  delete view;
}

}  // namespace
