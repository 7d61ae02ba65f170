// The Value Stream Map Tasks pane on its own page in the headless browser, called back
// through window.external as the page does, and its place in the task-pane host.

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/document/CustomHelp.h"
#include "groundwork/ResourceUtil.h"
#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "lv/tests/vsmview/VsmViewFixture.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "lv/viewbase/PaneGuids.h"
#include "lv/vsmview/VsmShapeDataTaskPane.h"
#include "lv/vsmview/VsmTaskPanes.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace {

// Opens a value stream map view for each test and checks its task panes from three sides: the page
// as a browser shows it, the view's own state, and the calls recorded by a fake pane host. Show
// loads a pane's page into the fixture's browser, and Eval then runs script there, which reaches
// back into the pane through window.external. A test that calls Fake puts the fake host in the
// service broker, so it must do so before the step whose calls it wants to see. Page state that
// follows the view is pushed by OnUpdateCommands, so tests call that between changing the view and
// reading the page.
class VsmTaskPanesTest : public VsmViewTest {
 protected:
  void SetUp() override {
    VsmViewTest::SetUp();
    view = Open();
    tasks = view->TasksPane();
  }
  // The browser lets go of the pane and closes before the base class takes down its part, so no
  // page is left that could call into a pane of a view that is going away. The service is
  // unregistered only if the test called Fake.
  void TearDown() override {
    browser.SetExternal(nullptr);
    browser.Close();
    if (fake) GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
    VsmViewTest::TearDown();
  }
  // Call it at most once a test: the pointer kept here is the one TearDown goes by. The reference
  // returned is how a test reads the recorded lists and sets the active pane.
  panetest::FakeTaskPanes& Fake() {
    fake = new CServiceObject<panetest::FakeTaskPanes>();
    GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, fake);
    return *fake;
  }
  std::string Show() { return Show(*tasks); }
  // A template, so that the pane keeps its own type and the one object can be passed for both
  // parameters of ShowPage. An empty result means the page did not load, which is why callers
  // assert on it before any Eval.
  template <class Pane>
  std::string Show(Pane& pane) {
    return panetest::ShowPage(browser, pane, pane);
  }
  std::string Eval(const std::u16string& expression) { return panetest::Eval(browser, expression); }
  // The id is pasted between single quotes unescaped, so it must not hold an apostrophe. Reading
  // innerText gives the text as displayed: a tag that had been taken as markup would be missing
  // from it.
  std::string Text(const char16_t* id) {
    return Eval(u"document.getElementById('" + std::u16string(id) + u"').innerText");
  }
  // The page the properties dialog opened on when the script ran, -1 for none.
  int DialogPageOf(const std::u16string& script) {
    int page = -1;
    // The handler has to be in place before the script runs, because the dialog is modal and the
    // script call comes back only after it closes. It notes the page while the dialog is still
    // open, then cancels so that the document stays as it was.
    vcltest::ExpectModal(u"DocumentPropertyDialog", [&](vcl::TCustomForm& form) {
      page = static_cast<TDocumentPropertyDialog&>(form).pcPages->ActivePageIndex();
      form.SetModalResult(vcl::mrCancel);
    });
    Eval(script);
    return page;
  }

  TVsmView* view = nullptr;
  CVsmMainTaskPane* tasks = nullptr;
  CServiceObject<panetest::FakeTaskPanes>* fake = nullptr;
  html::browser::HtmlBrowser browser;
};

TEST_F(VsmTaskPanesTest, NamesItsPageAndTheHostRecord) {
  TaskPaneInfo info{};
  tasks->GetInfo(&info);
  EXPECT_EQ(std::u16string(info.title), u"Value Stream Map Tasks");
  EXPECT_EQ(info.kind, 2);
  EXPECT_EQ(info.paneId, kVsmTasksPaneId);
  // The folder must end in its separator, since the page's relative path is appended to it
  // directly.
  const std::string folder = platform::ToUtf8(groundwork::GetLocaleResourcePath(true));
  EXPECT_EQ(panetest::PagePath(*tasks), folder + "panes/vsm_tasks.htm");
  EXPECT_TRUE(tasks->CanLeave());
  ASSERT_NE(Show(), "");
  for (const char16_t* id : {u"coach_text", u"coach_blurb", u"helptext"})
    EXPECT_EQ(Eval(u"String(document.getElementById('" + std::u16string(id) + u"') != null)"), "true");
}

// Both links open the same dialog, so only the page it opens on tells them apart.
TEST_F(VsmTaskPanesTest, WithoutACoachTheLinkOffersOneAndOpensThePropertiesAtTheCoachPage) {
  ASSERT_NE(Show(), "");
  EXPECT_EQ(Text(u"coach_text"), "Add a Coach");
  EXPECT_EQ(Text(u"coach_blurb"), "Add a coach to the tool.");
  EXPECT_EQ(DialogPageOf(u"String(window.external.showCoach())"), TDocumentPropertyDialog::spCoach);
  EXPECT_EQ(DialogPageOf(u"String(window.external.showProperties())"), TDocumentPropertyDialog::spGeneral);
}

TEST_F(VsmTaskPanesTest, AnEnabledCoachShowsItsTitleAsTextAndOpensItsPane) {
  CCustomHelp* coach = map.GetCustomHelp();
  ASSERT_NE(coach, nullptr);
  // A title with markup and an ampersand shows whether the page escapes it: inserted as HTML it
  // would read "Coach (Flow & pull)", without the tags.
  coach->SetTitle(u"<b>Flow</b> & pull");
  coach->SetLocation(u"https://example.org/coach.htm");
  ASSERT_TRUE(coach->IsEnabled());
  // Registered after the coach is set up, because changing the coach makes the view ask the host
  // for a reload, and that entry would break the exact comparison of the shown list below.
  panetest::FakeTaskPanes& panes = Fake();
  ASSERT_NE(Show(), "");
  EXPECT_EQ(Text(u"coach_text"), "Coach (<b>Flow</b> & pull)");
  EXPECT_EQ(Text(u"coach_blurb"), "View coach information associated with the tool.");
  Eval(u"String(window.external.showCoach())");
  EXPECT_EQ(panes.asked, (std::vector<GUID>{kCoachPaneGuid}));
  EXPECT_EQ(panes.shown, (std::vector<int>{spShow}));
}

TEST_F(VsmTaskPanesTest, ChangePaneComparesTheNamesExactly) {
  panetest::FakeTaskPanes& panes = Fake();
  ASSERT_NE(Show(), "");
  // Six names go in: four known ones, one that differs only in case, and an empty one. The last
  // two still reach the host, but as GUID_NULL.
  for (const char16_t* name : {u"shape_data", u"map_data", u"insert_shape", u"layout", u"Shape_Data", u""})
    Eval(u"String(window.external.changePane('" + std::u16string(name) + u"'))");
  EXPECT_EQ(panes.asked, (std::vector<GUID>{kVsmShapeDataPaneId, kVsmMapDataPaneId, kVsmInsertShapePaneId,
                                            kVsmLayoutPaneId, GUID_NULL, GUID_NULL}));
  // Six lookups but four shows: a null id finds no pane, so nothing is shown for it. The round
  // brackets matter, as braces would make a list of the two values 4 and spShow.
  EXPECT_EQ(panes.shown, std::vector<int>(4, spShow));
}

TEST_F(VsmTaskPanesTest, CustomizingShowsTheShapeDataPaneAndOpensItsFieldChoice) {
  panetest::FakeTaskPanes& panes = Fake();
  ASSERT_NE(Show(), "");
  // Set only by the handler, so it proves that the dialog really came up and not merely that the
  // pane was shown.
  bool opened = false;
  vcltest::ExpectModal(u"ShapeDataPaneDialog", [&opened](vcl::TCustomForm& form) {
    opened = true;
    form.SetModalResult(vcl::mrCancel);
  });
  Eval(u"String(window.external.customizeShapeDataPane())");
  EXPECT_EQ(panes.asked, (std::vector<GUID>{kVsmShapeDataPaneId}));
  EXPECT_EQ(panes.shown, (std::vector<int>{spShow}));
  EXPECT_TRUE(opened);
}

TEST_F(VsmTaskPanesTest, TheViewShowsItsTasksFirstAndAgainThePaneItLeftOn) {
  panetest::FakeTaskPanes& panes = Fake();
  view->OnActivate();
  // An assertion rather than an expectation, because the next lines index and call back() on lists
  // that must not be empty.
  ASSERT_GE(panes.added.size(), 2u);
  EXPECT_EQ(panes.added[0], std::make_pair(static_cast<ITaskPane*>(tasks), true));
  EXPECT_EQ(panes.showing.back(), tasks);
  // Plays the user switching panes. It must be set before OnDeactivate, which is when the view
  // notes the pane to return to.
  panes.active = view->ShapeDataPane();
  view->OnDeactivate();
  EXPECT_NE(std::find(panes.removed.begin(), panes.removed.end(), tasks), panes.removed.end());
  view->OnActivate();
  EXPECT_EQ(panes.showing.back(), view->ShapeDataPane());
  // On the return the pane is requested with spOtherKindOnly rather than a plain show.
  EXPECT_EQ(panes.shown.back(), spOtherKindOnly);
}

// The coach pane joins the panes for a coach shown in a pane, follows the coach switched on
// and off while the view is active (a coach pane on show hands the host to the tasks pane
// first), and leaves with the panes only when the host holds it.
TEST_F(VsmTaskPanesTest, TheCoachPaneFollowsTheCoachWhileTheViewIsActive) {
  panetest::FakeTaskPanes& panes = Fake();
  ITaskPane* coachPane = &view->CoachPane();
  const auto count = [](const auto& list, const auto& entry) { return std::count(list.begin(), list.end(), entry); };
  CCustomHelp* coach = map.GetCustomHelp();
  coach->SetTitle(u"Flow");
  coach->SetLocation(u"https://example.org/coach.htm");
  // Title and location are set by two calls, yet the pane may be added only once.
  EXPECT_EQ(count(panes.added, std::make_pair(coachPane, false)), 1);
  EXPECT_EQ(view->CoachPane().CustomHelp(), coach);
  EXPECT_EQ(panes.showing.back(), tasks) << "the coach link follows";
  EXPECT_EQ(panes.shown.back(), spReload);
  // Puts the coach pane on show, then empties two lists so that they hold only what the next
  // change causes. The added and removed lists are left alone, so the counts below run over the
  // whole test.
  panes.active = coachPane;
  panes.showing.clear();
  panes.shown.clear();
  coach->SetSeparateWindow(true);
  EXPECT_EQ(count(panes.removed, coachPane), 1);
  // The tasks pane appears twice for two reasons: first it takes over the host from the coach pane
  // (spShow), then its page is reloaded because the coach link has changed (spReload).
  EXPECT_EQ(panes.showing, (std::vector<ITaskPane*>{tasks, tasks}));
  EXPECT_EQ(panes.shown, (std::vector<int>{spShow, spReload}));
  view->Deactivate();
  EXPECT_EQ(count(panes.removed, coachPane), 1) << "not taken out twice";
  coach->SetSeparateWindow(false);  // while the view is away: nothing now
  EXPECT_EQ(count(panes.added, std::make_pair(coachPane, false)), 1);
  // Activation picks up the change made while the view was away, which brings the running count of
  // additions from one to two.
  view->Activate();
  EXPECT_EQ(count(panes.added, std::make_pair(coachPane, false)), 2);
  view->Deactivate();
  EXPECT_EQ(count(panes.removed, coachPane), 2);
}

TEST_F(VsmTaskPanesTest, TheInsertAndLayoutPanesNameTheirPagesAndRecords) {
  struct Case {
    ITaskPane* pane;
    const char16_t* title;
    GUID id;
    const char* page;
  } cases[] = {
      {view->InsertShapePane(), u"Insert Shapes & Connectors", kVsmInsertShapePaneId, "panes/vsm_insertshape.htm"},
      {view->LayoutPane(), u"Layout", kVsmLayoutPaneId, "panes/processmap_layout.htm"},
  };
  const std::string folder = platform::ToUtf8(groundwork::GetLocaleResourcePath(true));
  for (const Case& c : cases) {
    TaskPaneInfo info{};
    c.pane->GetInfo(&info);
    EXPECT_EQ(std::u16string(info.title), c.title);
    EXPECT_EQ(info.kind, 2);
    EXPECT_EQ(info.paneId, c.id);
    EXPECT_EQ(panetest::PagePath(*c.pane), folder + c.page);
    // The path alone could name a page that is not there, so the file is opened as well.
    EXPECT_TRUE(std::ifstream(folder + c.page).good()) << c.page;
    EXPECT_TRUE(c.pane->CanLeave());
  }
}

TEST_F(VsmTaskPanesTest, TheLayoutPageFollowsTheSelectionOnlyWhileItIsLoaded) {
  CVsmLayoutTaskPane& layout = *view->LayoutPane();
  ASSERT_NE(Show(layout), "");
  TFlowShape* a = AddShape(view, ntVsmProcess, "A", 1440);
  TFlowShape* b = AddShape(view, ntVsmProcess, "B", 4320);
  TFlowShape* c = AddShape(view, ntVsmProcess, "C", 7200);
  // Joins the two class names with a slash, so "/off" means that aligning is offered and spacing
  // is not.
  const std::u16string classes =
      u"document.getElementById('align').className + '/' + document.getElementById('spacing').className";
  struct Case {
    std::initializer_list<TFlowItem*> selection;
    const char* classes;
  } cases[] = {{{a}, "off/off"}, {{a, b}, "/off"}, {{a, b, c}, "/"}};
  // Aligning needs two shapes and spacing needs three, so one, two and three selected shapes cover
  // each step.
  for (const Case& row : cases) {
    Select(view, row.selection);
    view->OnUpdateCommands();
    EXPECT_EQ(Eval(classes), row.classes) << row.selection.size();
  }
  // Stands for the host leaving the page. With one shape selected a live page would turn to
  // "off/off", so the "/" left from three shapes shows that no script ran.
  layout.SaveState("");
  Select(view, {a});
  view->OnUpdateCommands();
  EXPECT_EQ(Eval(classes), "/") << "no script runs once the host has left the page";
}

// Each link of the page aligns the side it names: the shapes, apart in both directions,
// meet on that side of the current shape.
TEST_F(VsmTaskPanesTest, EachAlignLinkOfTheLayoutPageAlignsTheSideItNames) {
  struct Case {
    const char16_t* label;
    int (*side)(const TRect&);
  } cases[] = {
      {u"Left", [](const TRect& r) { return r.Left; }},
      {u"Right", [](const TRect& r) { return r.Right; }},
      {u"Top", [](const TRect& r) { return r.Top; }},
      {u"Bottom", [](const TRect& r) { return r.Bottom; }},
      {u"Centre", [](const TRect& r) { return (r.Left + r.Right) / 2; }},
      {u"Middle", [](const TRect& r) { return (r.Top + r.Bottom) / 2; }},
  };
  ASSERT_NE(Show(*view->LayoutPane()), "");
  // Each round adds a new pair, since the last pair already shares a side. The new shapes differ
  // in both directions, so a link that is missing or does nothing fails the comparison.
  for (const Case& row : cases) {
    TFlowShape* a = AddShape(view, ntVsmProcess, "A", 1440, 1440);
    TFlowShape* b = AddShape(view, ntVsmProcess, "B", 5760, 4320);
    Select(view, {a, b});
    // Finds the link by its visible text and runs its onclick attribute as a function, so the
    // page's own wiring is tested and not just the pane's method.
    Eval(
        u"(function() { var links = document.getElementById('align').getElementsByTagName('a'); for (var i = 0; "
        u"i < links.length; ++i) if (links[i].innerText == '" +
        std::u16string(row.label) + u"') (new Function(links[i].getAttribute('onclick')))(); return ''; })()");
    EXPECT_EQ(row.side(b->GetBoundsRect()), row.side(a->GetBoundsRect())) << platform::ToUtf8(row.label);
  }
}

TEST_F(VsmTaskPanesTest, TheInsertPageSetsTheModesAndMarksTheCurrentTool) {
  CVsmInsertShapeTaskPane& insert = *view->InsertShapePane();
  ASSERT_NE(Show(insert), "");
  // Gives the ids of the marked items joined by commas. An old mark left beside the new one would
  // give two ids and fail, and no mark gives an empty string.
  const std::u16string current =
      u"(function() { var items = document.getElementsByTagName('li'), marked = []; for (var i = 0; i < items.length; "
      u"++i) if (items[i].className == 'current') marked.push(items[i].id); return String(marked); })()";
  struct Case {
    const char16_t* script;
    TMouseMode mode;
    const char* marked;
  } cases[] = {
      {u"window.external.insertShape(26)", mmShape, "shape_26"},
      {u"window.external.insertShape(-1)", mmText, "shape_text"},
      {u"window.external.insertConnector(71)", mmLink, "link_71"},
      {u"window.external.insertShape(28)", mmShape, "shape_28"},
  };
  // The rows build on each other on one loaded page, so each also checks that the mark of the row
  // before is gone.
  for (const Case& row : cases) {
    Eval(u"String(" + std::u16string(row.script) + u")");
    EXPECT_EQ(view->fcFlow->Mode(), row.mode) << row.marked;
    view->OnUpdateCommands();
    EXPECT_EQ(Eval(current), row.marked);
  }
  // Left by the last row, whose shape number 28 must arrive as this node type.
  EXPECT_EQ(view->fcFlow->NodeType, ntVsmKaizenBurst);
  view->OnSelectMode(nullptr);
  view->OnUpdateCommands();
  EXPECT_EQ(Eval(current), "") << "no tool is marked in select mode";
}

TEST_F(VsmTaskPanesTest, AFoldedInsertSectionStaysFoldedOnTheNextLoad) {
  CVsmInsertShapeTaskPane& insert = *view->InsertShapePane();
  ASSERT_NE(Show(insert), "");
  // Calls the page's own function, not window.external. The style value it sets is what gets
  // stored under the section's key.
  Eval(u"String(toggle('connectors'))");
  EXPECT_EQ(Value(u"\\Pane\\VsmInsertShape\\Expand\\connectors_section\\"), u"none");
  // Loads the page afresh, so the folded state can come only from the stored value. The other
  // section, never toggled, keeps an empty inline style.
  ASSERT_NE(Show(insert), "");
  EXPECT_EQ(Eval(u"document.getElementById('connectors_section').style.display"), "none");
  EXPECT_EQ(Eval(u"document.getElementById('shapes_section').style.display"), "");
}

// The map with the tasks pane, and with the insert pane marking the current tool, beside it.
TEST_F(VsmTaskPanesTest, Pictures) {
  // A browser control inside the main form, because the pictures need map and page side by side.
  // The form owns the control.
  auto* web = new vcl::TCppWebBrowser(main);
  web->SetParent(main);
  web->SetAlign(vcl::alRight);
  web->SetWidth(300);
  view->SetBounds(0, 0, 660, 680);
  AddShape(view, ntVsmSupplierOrCustomer, "Steel Co.", 1440, 720);
  AddShape(view, ntVsmProcess, "Stamping", 1440, 2880);
  AddShape(view, ntVsmInventory, "Coils", 4320, 2880);
  AddShape(view, ntVsmProcess, "Welding", 7200, 2880);
  panetest::ShowPage(web->Browser(), *tasks, *tasks);
  // Lets pending paint messages run, so that the picture shows the page just loaded.
  vcl::Application->ProcessMessages();
  EXPECT_NE(vcltest::SaveScreenshot(*main, "vsm-pane-tasks.png"), "");
  CVsmInsertShapeTaskPane& insert = *view->InsertShapePane();
  panetest::ShowPage(web->Browser(), insert, insert);
  view->SetShapeMode(ntVsmKaizenBurst);
  view->OnUpdateCommands();
  vcl::Application->ProcessMessages();
  EXPECT_NE(vcltest::SaveScreenshot(*main, "vsm-pane-insertshape.png"), "");
  // TearDown looks after the fixture's browser only, so this one is detached and closed here,
  // while its pane still exists.
  web->Browser().SetExternal(nullptr);
  web->Browser().Close();
}

}  // namespace
