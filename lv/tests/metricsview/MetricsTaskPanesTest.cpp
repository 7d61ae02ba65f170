// The Y Metrics Tasks and Display panes on their own pages in the headless browser, called
// back through window.external as the pages do; the view's pane hosting and its commands
// 123 and 124; and an outside parser's check of both pages.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/document/PropertyMap.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/metricsview/MetricsDialog.h"
#include "lv/metricsview/MetricsTaskPanes.h"
#include "lv/metricsview/MilestonesDialog.h"
#include "lv/tests/metricsview/MetricsViewFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/HtmlPictures.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace {

using metricstest::MetricXml;

// Each test starts with an open view over a document of two metrics, two dated measurements and
// two milestones, and with a fake task pane service in the broker. A test shows a pane's page in
// the fixture's browser with that pane as the page's external object, then drives it by script.
// What came of it is read from three places: the stored metric XML, the property map's display
// keys, and the fake's lists of panes added, removed and shown.
class MetricsTaskPanesTest : public MetricsViewTest {
 protected:
  void SetUp() override {
    MetricsViewTest::SetUp();
    // Registered before the view opens, so whatever the view asks of the task pane service ends up
    // in the fake's lists.
    fake = new CServiceObject<panetest::FakeTaskPanes>();
    GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, fake);
    Fill(MetricXml(2));
    view = OpenView();
  }
  void TearDown() override {
    // The page's external object is one of the view's panes, so the browser lets go of it before
    // the base fixture is taken down. The broker outlives the test, hence the fake is taken out of
    // it as well.
    browser.SetExternal(nullptr);
    browser.Close();
    GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
    MetricsViewTest::TearDown();
  }
  template <class Pane>
  std::string Show(Pane& pane) {
    // The pane goes in twice: once as the task pane that names the page, once as the dispatch
    // object behind window.external. The template keeps the concrete type, which converts to both.
    return panetest::ShowPage(browser, pane, pane);
  }
  std::string Eval(const std::u16string& expression) { return panetest::Eval(browser, expression); }
  // The labels of a list of the display page, each "1 " or "0 " by its box, then its text.
  std::string List(const char16_t* id) {
    // Counts on each label holding its box first and its text last. The blank in "1 DPMO" is the
    // text's own, as the script puts none in; labels are joined by "|", and an empty list gives an
    // empty string.
    return Eval(u"(function(){var r=[];var l=document.getElementById('" + std::u16string(id) +
                u"').getElementsByTagName('label');for(var i=0;i<l.length;i++)"
                u"r.push((l[i].firstChild.checked?'1':'0')+l[i].lastChild.nodeValue);return r.join('|');})()");
  }
  // The angle the page's list shows.
  std::string Angle() {
    // Reads the chosen option's value attribute and not its position: the option at index 4, for
    // one, stands for 90.
    return Eval(
        u"(function(){var s=document.getElementById('label_angle');"
        u"return s.options[s.selectedIndex].getAttribute('value');})()");
  }
  // Clicks the n-th box of a list as the user does: the box changes, then its handler runs.
  void Click(const char16_t* list, int n) {
    // Setting checked from script raises no click event, so the handler is called by hand after
    // the change. n counts from 0.
    Eval(u"(function(){var b=document.getElementById('" + std::u16string(list) + u"').getElementsByTagName('input')[" +
         platform::FromUtf8(std::to_string(n)) + u"];b.checked=!b.checked;b.onclick();})()");
  }
  std::string Value(const char16_t* key) {
    CPropertyMap* map = metrics.GetPropertyMap();
    // Asks for the exact key first, so that a missing key can be told from one holding an empty
    // value.
    return map->Contains(key, false) ? platform::ToUtf8(map->GetValue(key)) : "<absent>";
  }

  TMetricsView* view = nullptr;
  CServiceObject<panetest::FakeTaskPanes>* fake = nullptr;
  html::browser::HtmlBrowser browser;
};

TEST_F(MetricsTaskPanesTest, PanesNameTheirPagesAndHostRecords) {
  // The pages' relative paths are appended as they are, so the folder has to end with its
  // separator.
  const std::string folder = platform::ToUtf8(groundwork::GetLocaleResourcePath(true));
  struct {
    ITaskPane* pane;
    const char16_t* title;
    GUID id;
    int flags;
    const char* page;
  } const cases[] = {
      {view->MainPane(), u"Y Metrics Tasks", kMetricsTasksPaneId, 4, "panes/metrics_tasks.htm"},
      {view->DisplayPane(), u"Display", kMetricsDisplayPaneId, 0, "panes/metrics_display_options.htm"},
  };
  for (const auto& c : cases) {
    TaskPaneInfo info{};
    c.pane->GetInfo(&info);
    EXPECT_EQ(std::u16string(info.title), c.title);
    EXPECT_EQ(info.kind, 2);
    EXPECT_EQ(info.flags, c.flags);
    EXPECT_EQ(info.paneId, c.id);
    EXPECT_EQ(panetest::PagePath(*c.pane), folder + c.page);
    EXPECT_TRUE(c.pane->CanLeave());
  }
}

TEST_F(MetricsTaskPanesTest, ActivationHostsBothPanesAndRestoresTheLastShown) {
  view->OnActivate();
  ASSERT_EQ(fake->added.size(), 2u);
  EXPECT_EQ(fake->added[0], std::make_pair(static_cast<ITaskPane*>(view->MainPane()), true));
  EXPECT_EQ(fake->added[1], std::make_pair(static_cast<ITaskPane*>(view->DisplayPane()), false));
  EXPECT_EQ(fake->showing.back(), view->MainPane());
  // Stands for the user bringing the Display pane to the front. The view has to carry that across
  // the deactivation: the first activation ended on the tasks pane, the next must end on this one.
  fake->active = view->DisplayPane();
  view->OnDeactivate();
  EXPECT_EQ(fake->removed, (std::vector<ITaskPane*>{view->MainPane(), view->DisplayPane()}));
  view->OnActivate();
  EXPECT_EQ(fake->showing.back(), view->DisplayPane());
}

TEST_F(MetricsTaskPanesTest, TasksPageCallsTheViewsCommands) {
  ASSERT_NE(Show(*view->MainPane()), "");
  // The answer is queued before the call, because the dialog runs modally inside Eval and nothing
  // after it runs until the dialog closes.
  vcltest::ExpectModalResult(u"MetricsDialog", vcl::mrCancel);
  Eval(u"window.external.ManageMetrics()");
  vcltest::ExpectModalResult(u"MilestonesDialog", vcl::mrCancel);
  Eval(u"window.external.ManageMilestones()");
  // No answer left over means that both dialogs really opened.
  EXPECT_EQ(vcltest::PendingScripts(), 0);
  Eval(u"window.external.DisplayOptions()");
  EXPECT_EQ(fake->showing.back(), view->DisplayPane());
  EXPECT_EQ(fake->shown.back(), spOpenDock);
  Eval(u"window.external.ManageRows()");
  Eval(u"window.external.ManageCols()");
  const std::string xml = Stored();
  groundwork::XmlDocHandle doc(ParseXML(xml.c_str(), -1));
  std::vector<_xmlNode*> rows, columns;
  // Metric A starts with two dynamic measurements and two variables, and one call of each command
  // makes three. The type test matters: with the three static reference rows the count would be
  // six.
  SimpleDoXPath("/metrics/metric[@id='A']/measurement[@type='dynamic']", doc.get(), rows);
  SimpleDoXPath("/metrics/metric[@id='A']/variable", doc.get(), columns);
  EXPECT_EQ(rows.size(), 3u);
  EXPECT_EQ(columns.size(), 3u);
}

TEST_F(MetricsTaskPanesTest, CommandsOpenTheDialogsAndOkRefreshesTheDisplayPane) {
  view->RegisterCommands();
  // Execute goes through the one shared event handler, which has to know the active view before
  // the commands can reach it.
  CEventHandler::Instance().SetActiveView(view);
  vcltest::ExpectModal(u"MetricsDialog", [](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TMetricsDialog&>(form);
    // Entering the grid has opened the input row's name cell: the user types there.
    ASSERT_TRUE(dialog.gvMetrics->Editing());
    // The typed name has to be accepted into the grid before OK, which then stores the metric.
    dialog.gvMetrics->InputColumn(TMetricsDialog::kMetric, u"Sales");
    EXPECT_TRUE(dialog.gvMetrics->AcceptInput());
    dialog.OnOkClick(nullptr);
  });
  CEventHandler::Instance().Execute(cmd::kEditMetrics, nullptr);
  EXPECT_EQ(vcltest::PendingScripts(), 0);
  EXPECT_NE(Stored().find("name=\"Sales\""), std::string::npos);
  EXPECT_EQ(fake->showing.back(), view->DisplayPane());
  EXPECT_EQ(fake->shown.back(), spReload);
  vcltest::ExpectModalResult(u"MilestonesDialog", vcl::mrCancel);
  CEventHandler::Instance().Execute(cmd::kEditMilestones, nullptr);
  EXPECT_EQ(vcltest::PendingScripts(), 0);
  // The event handler is shared by the whole process, so the view is withdrawn both as the active
  // one and from the registered ones; otherwise it would still be known there after this test.
  CEventHandler::Instance().SetActiveView(nullptr);
  CEventHandler::Instance().UnregisterView(view);
}

TEST_F(MetricsTaskPanesTest, DisplayPageListsTheStoredState) {
  // Set before the page is shown, as the lists are filled from the stored state when it loads.
  // Metrics and milestones have no key here: their boxes follow the XML's selected and display
  // attributes.
  metrics.GetPropertyMap()->SetValue(u"\\Graph\\Display\\V2", u"0");
  metrics.GetPropertyMap()->SetValue(u"\\Graph\\Display\\Goal", u"0");
  metrics.GetPropertyMap()->SetValue(u"\\Graph\\Display\\MilestoneLabelAngle", u"45");
  ASSERT_NE(Show(*view->DisplayPane()), "");
  EXPECT_EQ(List(u"metric_list"), "1 DPMO|0 Yield");
  EXPECT_EQ(List(u"variable_list"), "1 Defects|0 Cycle time");
  EXPECT_EQ(List(u"standard_list"), "1 Baseline|0 Goal|1 Stretch Goal");
  EXPECT_EQ(List(u"milestone_list"), "1 Kick-off|0 Hidden");
  EXPECT_EQ(Angle(), "45");
}

// A key that is absent reads as its default, and reading it writes nothing.
TEST_F(MetricsTaskPanesTest, AbsentDisplayKeysReadAsDefaultsAndStayAbsent) {
  CPropertyMap* map = metrics.GetPropertyMap();
  // Opening the view has already written these keys with their defaults, so they must be removed
  // to be absent.
  for (const char16_t* key : {u"\\Graph\\Display\\Baseline", u"\\Graph\\Display\\MilestoneLabelAngle",
                              u"\\Graph\\Display\\V1", u"\\Graph\\Display\\V2"})
    map->Remove(key, false);
  ASSERT_NE(Show(*view->DisplayPane()), "");
  EXPECT_EQ(List(u"variable_list"), "1 Defects|1 Cycle time");
  EXPECT_EQ(List(u"standard_list"), "1 Baseline|1 Goal|1 Stretch Goal");
  EXPECT_EQ(Angle(), "0");
  EXPECT_EQ(Value(u"\\Graph\\Display\\Baseline"), "<absent>");
  EXPECT_EQ(Value(u"\\Graph\\Display\\MilestoneLabelAngle"), "<absent>");
  EXPECT_EQ(Value(u"\\Graph\\Display\\V2"), "<absent>");
}

// Names from the file reach the page as text: markup in them is shown, never run.
TEST_F(MetricsTaskPanesTest, NamesReachThePageAsText) {
  std::string xml = MetricXml(2);
  xml.replace(xml.find("name='Defects'"), 14, "name='&lt;b&gt;x&lt;/b&gt; &amp; &quot;q&quot;'");
  xml.resize(xml.find("<measurement id='S2'")), xml += "</metric></metrics>";
  Fill(xml);
  ASSERT_NE(Show(*view->DisplayPane()), "");
  EXPECT_EQ(List(u"variable_list"), "");
  EXPECT_EQ(List(u"standard_list"), "1 Baseline");
  EXPECT_EQ(Eval(u"String(document.getElementsByTagName('b').length)"), "0");
}

TEST_F(MetricsTaskPanesTest, DisplaySwitchesWriteKeysAndMilestones) {
  CMetricsDisplayOptionsTaskPane& pane = *view->DisplayPane();
  ASSERT_NE(Show(pane), "");
  // Box 1 is the second variable, V2, whose key was "1" from the chart's first drawing; the click
  // turns it to "0".
  Click(u"variable_list", 1);
  EXPECT_EQ(Value(u"\\Graph\\Display\\V2"), "0");
  Click(u"standard_list", 0);
  EXPECT_EQ(Value(u"\\Graph\\Display\\Baseline"), "0");
  // The switch reaches the view's own setting too, not just the stored key.
  EXPECT_FALSE(view->ShowsReferenceLine(TMetricsView::kBaseline));
  // Selecting an option from script raises no change event, so the page's handler is called
  // directly.
  Eval(u"(function(){var s=document.getElementById('label_angle');s.selectedIndex=4;angleChanged();})()");
  EXPECT_EQ(Value(u"\\Graph\\Display\\MilestoneLabelAngle"), "90");

  // Milestones of one name switch together; no undo is recorded.
  std::string xml = MetricXml(2);
  xml.replace(xml.find("name='Hidden'"), 13, "name='Kick-off'");
  // Written straight to the document, since the stylesheet from SetUp still stands. Both
  // milestones now bear one name but differ in state.
  metrics.GetMetricsXML()->SetUTF8(xml.c_str());
  // Each milestone is inverted from its own state and not set to a common one: the first goes from
  // true to false, the second from false to true.
  Eval(u"window.external.onMilestoneClicked('Kick-off')");
  EXPECT_NE(Stored().find("name=\"Kick-off\" date=\"2011-01-04\" display=\"false\""), std::string::npos);
  EXPECT_NE(Stored().find("name=\"Kick-off\" date=\"2011-01-06\" display=\"true\""), std::string::npos);
  // Emptied so that the comparison below proves exactly one reload for the whole selection, not
  // one per milestone.
  fake->shown.clear();
  Eval(u"window.external.onSelectAllMilestonesClicked()");
  EXPECT_EQ(Stored().find("display=\"false\""), std::string::npos);
  EXPECT_EQ(fake->shown, std::vector<int>{spReload});
  Eval(u"window.external.onClearAllMilestonesClicked()");
  EXPECT_EQ(Stored().find("display=\"true\""), std::string::npos);
  EXPECT_FALSE(view->CanUndo());
}

TEST_F(MetricsTaskPanesTest, ChoosingAMetricReloadsThePageAtTheNextCommandUpdate) {
  CMetricsDisplayOptionsTaskPane& pane = *view->DisplayPane();
  ASSERT_NE(Show(pane), "");
  fake->shown.clear();
  // Box 1 is metric B. The choice is stored within the click, but the reload is only marked as
  // pending, so the page is not replaced while its own handler is still running; OnUpdateCommands
  // then reloads it once and clears the mark.
  Click(u"metric_list", 1);
  EXPECT_NE(Stored().find("id=\"B\" selected=\"true\""), std::string::npos);
  EXPECT_TRUE(pane.RefreshPending());
  EXPECT_TRUE(fake->shown.empty());
  view->OnUpdateCommands();
  EXPECT_EQ(fake->shown, std::vector<int>{spReload});
  EXPECT_FALSE(pane.RefreshPending());
  ASSERT_NE(Show(pane), "");
  // B has a single variable, so the list shows that the page was built anew for the chosen metric.
  EXPECT_EQ(List(u"variable_list"), "1 Yield");
}

// python3's strict html5lib parses both pages and finds every id and function the panes use.
TEST(MetricsPagesCheckTest, PagesParseAndHoldTheirIdsAndFunctions) {
  if (lvtest::RunCommand("/usr/bin/python3 -c 'import html5lib'").status != 0) {
    lvtest::ReportMissingTool("python3 with html5lib (python3-html5lib)");
    return;
  }
  // Takes the page, the ids and the function names as arguments, prints what is missing and exits
  // with 1 if anything is. The strict parser raises an exception at the first markup error, which
  // also ends the script with a failing status.
  constexpr const char* kCheck = R"PY(
import re, sys, html5lib
path, ids, functions = sys.argv[1], sys.argv[2].split(","), sys.argv[3].split(",")
with open(path, "rb") as page:
    tree = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(page)
found = {element.get("id") for element in tree.iter() if element.get("id")}
script = "\n".join(element.text or "" for element in tree.iter("script"))
missing = [i for i in ids if i and i not in found]
missing += [f + "()" for f in functions if f and not re.search(r"function\s+" + f + r"\s*\(", script)]
print(" ".join(missing))
sys.exit(1 if missing else 0)
)PY";
  const std::string script = lvtest::FreshFolder("metrics-pages") + "check.py";
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before python reads it.
  std::ofstream(script) << kCheck;
  const std::string panes = platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "panes/";
  struct {
    const char* file;
    const char* ids;
    const char* functions;
  } const pages[] = {
      {"metrics_tasks.htm", "help_text", "-"},
      {"metrics_display_options.htm", "help_text,metric_list,variable_list,standard_list,milestone_list,label_angle",
       "AddMetric,AddMilestone,SetMilestoneLabelAngle,AddStandard,AddVariable"},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.file);
    // A "-" means no functions. It becomes a quoted empty argument, so the script still gets its
    // third argument; without the quotes the shell would drop it. The check skips empty names.
    const std::string functions = std::string(page.functions) == "-" ? "''" : page.functions;
    // The lists go in unquoted and so must hold no blanks or shell characters. Error output is
    // joined to the normal output, so a parser exception shows in the failure message.
    const lvtest::CommandResult result =
        lvtest::RunCommand("/usr/bin/python3 " + lvtest::ShellQuoted(script) + " " +
                           lvtest::ShellQuoted(panes + page.file) + " " + page.ids + " " + functions + " 2>&1");
    EXPECT_EQ(result.status, 0) << result.output;
    if (lvtest::RequireTool("tidy")) {
      // tidy exits with 0 only when it has neither errors nor warnings, so a mere warning fails
      // the page.
      EXPECT_EQ(lvtest::RunCommand("tidy -q -e " + lvtest::ShellQuoted(panes + page.file) + " 2>&1").status, 0);
    }
  }
}

}  // namespace

namespace {

// Pictures of both dialogs and of both filled pane pages, for looking at.
TEST_F(MetricsTaskPanesTest, PicturesOfTheDialogsAndThePanes) {
  std::string folder;
  {
    TMetricsDialog dialog(vcl::Application);
    dialog.Setup(view);
    dialog.Show();
    dialog.gvMetrics->SetSelected(1, true);
    folder = vcltest::SaveScreenshot(dialog, "metrics_dialog.png");
    ASSERT_FALSE(folder.empty());
  }
  {
    TMilestonesDialog dialog(vcl::Application);
    dialog.Setup(view);
    dialog.Show();
    EXPECT_FALSE(vcltest::SaveScreenshot(dialog, "milestones_dialog.png").empty());
  }
  // Until here folder holds the first picture's full path; cutting after the last slash leaves the
  // directory, where the pane pictures go too.
  folder.resize(folder.rfind('/') + 1);
  struct {
    ITaskPane* pane;
    // The same object as pane, kept through its second interface because the loop no longer knows
    // the concrete type.
    IDispatch* external;
    const char* file;
  } const panes[] = {
      {view->DisplayPane(), view->DisplayPane(), "metrics_display_pane.png"},
      {view->MainPane(), view->MainPane(), "metrics_tasks_pane.png"},
  };
  for (const auto& entry : panes) {
    ASSERT_NE(panetest::ShowPage(browser, *entry.pane, *entry.external), "");
    // Taken after the page's scripts have filled the lists, so the picture is drawn from the
    // finished markup and not from the page file.
    const std::string html = Eval(u"document.documentElement.outerHTML");
    std::unique_ptr<vcl::TBitmap> bitmap = vcl::HtmlToBitmap(html, 220);
    ASSERT_TRUE(bitmap);
    vcl::TPNGObject png;
    png.Assign(*bitmap);
    png.SaveToFile(platform::FromUtf8(folder + entry.file));
  }
}

}  // namespace
