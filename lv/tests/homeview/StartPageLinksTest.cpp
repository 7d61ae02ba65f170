// The start page's links: which command an address names, the numbers it carries, the web
// pages that only http and https addresses may open, and the links run from the page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/DocumentSchedule.h"
#include "core/project/Phase.h"
#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/homeview/HomeView.h"
#include "lv/startpage/CustomizeHomepageDialog.h"
#include "lv/startpage/StartPageLinks.h"
#include "lv/tests/homeview/HomeViewFixture.h"
#include "platform/base/Launch.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Menus.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/HomeViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"

namespace {

TEST(StartPageLinks, TheFirstSchemeFoundAnywhereInTheAddressWins) {
  struct Case {
    const char16_t* address;
    EStartPageLink link;
  };
  // The colon is part of what is matched. "taskspage:3" and "taskview:" begin with "task" but do
  // not contain "task:", so they are not taken for a task link, and "toolspage:2" is likewise no
  // tool link. A web address becomes an anchor link only through its "#".
  const Case cases[] = {
      {u"task:12", EStartPageLink::kTask},
      {u"about:blanktask:3", EStartPageLink::kTask},  // found anywhere, as the browser reports it
      {u"tool:0:7", EStartPageLink::kTool},
      {u"property:2:9", EStartPageLink::kProperty},
      {u"customize:", EStartPageLink::kCustomize},
      {u"taskview:", EStartPageLink::kTaskView},
      {u"variablestore:", EStartPageLink::kVariableStore},
      {u"financialview:", EStartPageLink::kFinancialView},
      {u"projectview:", EStartPageLink::kProjectView},
      {u"https://example.org/page#part", EStartPageLink::kAnchor},
      {u"add:", EStartPageLink::kAddTool},
      {u"consensusview:", EStartPageLink::kNewBallot},
      {u"help:3100", EStartPageLink::kHelp},
      {u"clv:showhow/", EStartPageLink::kShowHow},
      {u"clv:gettingstarted/", EStartPageLink::kGettingStarted},
      {u"toolspage:2", EStartPageLink::kToolsPage},
      {u"taskspage:3", EStartPageLink::kTasksPage},
      {u"https://example.org/page", EStartPageLink::kNone},
      {u"TASK:1", EStartPageLink::kNone},  // the search counts letter case
      {u"", EStartPageLink::kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyStartPageLink(c.address), c.link) << platform::ToUtf8(std::u16string(c.address));
}

TEST(StartPageLinks, NumbersFollowTheSchemeAndAnythingElseReadsMinusOne) {
  struct Case {
    EStartPageLink link;
    const char16_t* address;
    std::int64_t number;
    int page;
  };
  // Tool and property links carry two numbers, and the item is the second: "property:2:33" means
  // item 33 on page 2. The whole rest of the address must be digits, so a letter, a minus sign or
  // a trailing space gives -1. Serial numbers go beyond a signed 32-bit integer, as 4294967295
  // shows, while 99999999999 is refused for a help link.
  const Case cases[] = {
      {EStartPageLink::kTask, u"task:12", 12, 0},
      {EStartPageLink::kTask, u"task:x1", -1, 0},
      {EStartPageLink::kTask, u"task:", -1, 0},
      {EStartPageLink::kTool, u"tool:0:7", 7, 0},
      {EStartPageLink::kProperty, u"property:2:33", 33, 2},
      {EStartPageLink::kProperty, u"property:0:5", 5, 0},
      {EStartPageLink::kProperty, u"property:", -1, 0},
      {EStartPageLink::kHelp, u"help:3100", 3100, 0},
      {EStartPageLink::kHelp, u"help:99999999999", -1, 0},
      {EStartPageLink::kTool, u"tool:0:4294967295", 4294967295, 0},
      {EStartPageLink::kTool, u"tool:0:-3", -1, 0},
      {EStartPageLink::kHelp, u"help:12 ", -1, 0},
      {EStartPageLink::kToolsPage, u"toolspage:21", 21, 0},
      {EStartPageLink::kToolsPage, u"toolspage:", -1, 0},
      {EStartPageLink::kTasksPage, u"taskspage:4", 4, 0},
  };
  for (const Case& c : cases) {
    const std::string what = platform::ToUtf8(std::u16string(c.address));
    EXPECT_EQ(StartPageLinkNumber(c.link, c.address), c.number) << what;
    // Only property links name a page. In the other rows the 0 merely fills the field and is not
    // compared.
    if (c.link == EStartPageLink::kProperty) {
      EXPECT_EQ(StartPageLinkPage(c.address), c.page) << what;
    }
  }
}

// Configured addresses went to the shell's "open", which starts files and programs too;
// only http and https addresses may reach the desktop's opener, each as one argument.
TEST(StartPageLinks, OnlyWebAddressesReachTheDesktopsOpener) {
  std::vector<std::vector<std::string>> launched;
  // The replacement records the arguments and starts nothing. It reports success, so the result of
  // OpenWebAddress depends on the address alone.
  auto previous = platform::SetLauncherForTesting([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  struct Case {
    const char16_t* address;
    bool opened;
  };
  // The scheme counts in either letter case, and the address is passed on as it was given. The "&"
  // in the first row must stay inside one argument, and "--help" must not arrive at the opener,
  // which would read it as an option.
  const Case cases[] = {
      {u"https://example.org/webinars?a=1&b=2", true},
      {u"HTTP://example.org/docs", true},
      {u"file:///etc/passwd", false},
      {u"/usr/bin/xterm", false},
      {u"--help", false},
      {u"mailto:someone@example.org", false},
      {u"javascript:alert(1)", false},
      {u"", false},
  };
  for (const Case& c : cases) {
    launched.clear();
    EXPECT_EQ(OpenWebAddress(c.address), c.opened) << platform::ToUtf8(std::u16string(c.address));
    // An accepted address means exactly one launch with exactly these two arguments; a refused one
    // means no launch at all, not just a false result.
    const std::vector<std::vector<std::string>> expected{{"xdg-open", platform::ToUtf8(std::u16string(c.address))}};
    EXPECT_EQ(launched, c.opened ? expected : std::vector<std::vector<std::string>>{});
  }
  // The launcher is set for the whole program and the replacement refers to the local list, so the
  // former one has to be back before this test returns.
  platform::SetLauncherForTesting(std::move(previous));
}

using StartPageLinkViewTest = HomeViewTest;

TEST_F(StartPageLinkViewTest, LinksAreCancelledAndOtherAddressesNavigate) {
  THomeView* view = OpenHome(project);
  struct Case {
    const char16_t* address;
    bool cancelled;
  };
  // Without the view and project services the view links do nothing, but stay cancelled.
  const Case cases[] = {{u"task:abc", true},
                        {u"tool:0:424242", true},
                        {u"taskview:", true},
                        {u"projectview:", true},
                        {u"https://example.org/#top", true},
                        {u"https://example.org/", false},
                        {u"zid://page/x", false}};
  for (const Case& c : cases) {
    // Reset for each address, so that true can come only from the handler.
    bool cancel = false;
    view->HandleStartPageLink(c.address, cancel);
    EXPECT_EQ(cancel, c.cancelled) << platform::ToUtf8(std::u16string(c.address));
  }
  delete view;
}

TEST_F(StartPageLinkViewTest, APropertyLinkOpensTheToolsPropertiesOnItsPageAndHoldsTheRefresh) {
  auto* phase = new CPhase();
  project.GetPhases()->Add(phase);
  auto* tool = new CDocument();
  tool->SetName(u"Charter");
  phase->GetDocs()->Add(tool);
  THomeView* view = OpenHome(project);
  // Links name a tool by its serial number, which the page's builder turns back into the document.
  // The next line checks that step by itself, so that a failure there is not mistaken for one of
  // the dialog.
  const std::u16string id = platform::FromUtf8(std::to_string(tool->GetSerialNumber()));
  ASSERT_EQ(view->Builder().DocumentOfLink(tool->GetSerialNumber()), tool);
  // Stays -1 if the dialog never opens, which then fails the comparison with the schedule page.
  int shownPage = -1;
  // The handler runs inside HandleStartPageLink, while the dialog is showing, so it has to be
  // registered before the link is followed.
  vcltest::ExpectModal(u"DocumentPropertyDialog", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TDocumentPropertyDialog&>(form);
    shownPage = dialog.pcPages->ActivePageIndex();
    tool->GetSchedule()->SetAssigned(u"Raj");  // a change while the dialog is open
    // The whole delay passes with the dialog open, so a rebuild that was not held would already
    // have drawn the new assignee.
    vcltest::Advance(THomeView::kRefreshDelayMs);
    EXPECT_EQ(Section(view, u"status-content").find(u"Raj"), std::u16string::npos);  // held while the dialog shows
    form.SetModalResult(vcl::mrCancel);
  });
  bool cancel = false;
  view->HandleStartPageLink(u"property:2:" + id, cancel);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(shownPage, TDocumentPropertyDialog::spSchedule);
  // No further edit is made after the dialog closes: the change from inside it has to reach the
  // page within one more delay.
  vcltest::Advance(THomeView::kRefreshDelayMs);
  EXPECT_NE(Section(view, u"status-content").find(u"Raj"), std::u16string::npos);
  delete view;
}

// A page link of the tools list shows that page, and the page stays through a refresh.
TEST_F(StartPageLinkViewTest, AToolsOrTasksPageLinkShowsThatPageOfItsList) {
  auto* phase = new CPhase();
  project.GetPhases()->Add(phase);
  // With 100 rows to a page, 150 tools and 150 tasks make two pages each, the second with 50 rows.
  for (int i = 1; i <= 150; ++i) {
    auto* tool = new CDocument();
    tool->SetName(platform::FromUtf8("Tool " + std::to_string(i)).c_str());
    phase->GetDocs()->Add(tool);
    AddTask(platform::FromUtf8("Task " + std::to_string(i)).c_str());
  }
  THomeView* view = OpenHome(project);
  EXPECT_TRUE(Shows(view, u"status-content", u"Tools 1-100 of 150"));
  // Shows looks for a substring, so the row tested has to be one that no name on the first page
  // contains. "Tool 101" qualifies; "Tool 1" would also be found in "Tool 10".
  EXPECT_FALSE(Shows(view, u"status-content", u"Tool 101"));
  EXPECT_TRUE(Shows(view, u"tasks-content", u"Tasks 1-100 of 150"));
  EXPECT_FALSE(Shows(view, u"tasks-content", u"Task 101"));
  bool cancel = false;
  view->HandleStartPageLink(u"taskspage:2", cancel);
  EXPECT_TRUE(cancel);
  EXPECT_TRUE(Shows(view, u"tasks-content", u"Tasks 101-150 of 150"));
  EXPECT_TRUE(Shows(view, u"tasks-content", u"Task 150"));
  EXPECT_TRUE(Shows(view, u"status-content", u"Tools 1-100 of 150")) << "the other list keeps its page";
  // Reset so that the second check sees the answer of this link and not that of the one before.
  cancel = false;
  view->HandleStartPageLink(u"toolspage:2", cancel);
  EXPECT_TRUE(cancel);
  EXPECT_TRUE(Shows(view, u"status-content", u"Tools 101-150 of 150"));
  EXPECT_TRUE(Shows(view, u"status-content", u"Tool 150"));
  // The builder resolves links only for the tools on the page being shown. The first tool is on
  // page 1 while page 2 is open, so its number finds nothing.
  EXPECT_EQ(view->Builder().DocumentOfLink(phase->GetDocs()->GetAt(0)->GetSerialNumber()), nullptr);
  // The renamed tool is not among the rows shown, but its change still rebuilds the page, and the
  // rebuild must not go back to the first rows.
  phase->GetDocs()->GetAt(0)->SetName(u"Charter");  // a change: the page is rebuilt
  vcltest::Advance(THomeView::kRefreshDelayMs);
  EXPECT_TRUE(Shows(view, u"status-content", u"Tools 101-150 of 150"));
  delete view;
}

// What leaves the program (a saved page, a printout) cannot turn the pages: it lists every
// tool and every task, and the view shows its pages again afterwards.
TEST_F(StartPageLinkViewTest, ASaveAndAPrintoutListEveryRowAndTheViewKeepsItsPage) {
  auto* phase = new CPhase();
  project.GetPhases()->Add(phase);
  for (int i = 1; i <= 150; ++i) {
    auto* tool = new CDocument();
    tool->SetName(platform::FromUtf8("Tool " + std::to_string(i)).c_str());
    phase->GetDocs()->Add(tool);
    AddTask(platform::FromUtf8("Task " + std::to_string(i)).c_str());
  }
  THomeView* view = OpenHome(project);
  const std::string saved = view->SavedPageOfEveryRow(/*selectionOnly=*/false);
  // The angle brackets tie the match to the whole text of an element: ">Tool 1<" is not found in
  // "Tool 10" or "Tool 150". The first and the last row together show that both pages were
  // written.
  for (const char* row : {">Tool 150<", ">Tool 1<", ">Task 150<", ">Task 1<"})
    EXPECT_NE(saved.find(row), std::string::npos) << row;
  EXPECT_EQ(saved.find("toolspage:"), std::string::npos) << "no pager in a saved page";
  EXPECT_EQ(saved.find("taskspage:"), std::string::npos) << "no pager in a saved page";
  // Checks both the pager's text and the absence of the last row, since a list left at full length
  // after a save or a printout would still hold row 150.
  const auto showsPages = [&] {
    return Shows(view, u"status-content", u"Tools 1-100 of 150") &&
           Shows(view, u"tasks-content", u"Tasks 1-100 of 150") && !Shows(view, u"status-content", u"Tool 150") &&
           !Shows(view, u"tasks-content", u"Task 150");
  };
  EXPECT_TRUE(showsPages()) << "the view shows its pages again";
  // BeginPrint puts every row on the page and EndPrint brings the paged lists back. The two belong
  // together: without the second the view would keep the long lists.
  view->BeginPrint();
  EXPECT_TRUE(Shows(view, u"status-content", u"Tool 150"));
  EXPECT_TRUE(Shows(view, u"tasks-content", u"Task 150"));
  view->EndPrint();
  EXPECT_TRUE(showsPages());
  delete view;
}

// OK rereads the settings and loads the page again; Cancel changes nothing.
TEST_F(StartPageLinkViewTest, TheCustomizeLinkOpensTheDialogAndOkLoadsThePageItChose) {
  THomeView* view = OpenHome(project);
  ASSERT_NE(Section(view, u"ballots-content"), u"<missing>");
  // The same choices are made in the dialog whichever button follows, so the only difference
  // between the two runs is the button. A Cancel that kept any choice would be seen in the style.
  const auto customize = [&](vcl::TModalResult result) {
    vcltest::ExpectModal(u"CustomizeHomepageDialog", [&](vcl::TCustomForm& form) {
      auto& dialog = static_cast<TCustomizeHomepageDialog&>(form);
      dialog.cbStyle->SetItemIndex(1);
      dialog.xbDisplayConsensus->SetChecked(false);
      vcltest::Click(result == vcl::mrOk ? *dialog.btnOk : *dialog.btnCancel);
    });
    bool cancel = false;
    view->HandleStartPageLink(u"customize:", cancel);
    EXPECT_TRUE(cancel);
  };
  // Cancel goes first, while the style is still 0. After OK the style would be 1 in any case and a
  // faulty Cancel could not be told apart.
  customize(vcl::mrCancel);
  EXPECT_EQ(view->Settings().style, 0);
  customize(vcl::mrOk);
  EXPECT_EQ(view->Settings().style, 1);
  EXPECT_FALSE(view->Settings().ballots.shown);
  // The settings alone do not prove a reload, so the browser's address is checked for the
  // two-column page as well.
  EXPECT_NE(view->wbBrowser->LocationURL().find(u"startpage_2col.htm"), std::u16string::npos);
  delete view;
}

}  // namespace

namespace {

// A new-tool command that records the templates it was run with.
class CRecordingNewCommand final : public presenters::ICommand {
 public:
  void Execute(presenters::ICommandArg* arg) override {
    // Arguments of another type, and null, fail the cast and leave no entry, so the list holds
    // only requests that name a template.
    if (auto* args = dynamic_cast<presenters::CNewTemplateCommandArgs*>(arg)) run.push_back(args->GetTemplateType());
  }
  bool IsEnabled(presenters::ICommandArg*) override { return true; }
  // The answer is the same for whatever argument is asked about; the tests use it to show or hide
  // the user-defined tool.
  bool IsAvailable(presenters::ICommandArg*) override { return userDefinedAvailable; }
  const char16_t* GetCaption() override { return u""; }
  std::vector<std::u16string> run;
  bool userDefinedAvailable = false;
};

class CRecordingHomeViewModel final : public presenters::IHomeViewModel {
 public:
  explicit CRecordingHomeViewModel(CRecordingNewCommand& command) : m_command(command) {}
  const char16_t* GetWelcomeHtml(presenters::EWelcomeSection) override { return u"<b id='welcome'>Welcome</b>"; }
  presenters::ICustomizeHomepageDialogViewModel* CreateCustomizeHomepageDialogViewModel() override { return nullptr; }
  // Hands out the address of the test's own command, so what the view runs can be read from the
  // fixture afterwards.
  presenters::ICommand* GetNewCommand() override { return &m_command; }
  const char16_t* GetProductName() override { return u"Lumivane"; }

 private:
  CRecordingNewCommand& m_command;
};

// Only the home view model is asked for.
class CHomeOnlyFactory final : public presenters::IToolViewModelFactory {
 public:
  // Keeps only a reference, which is passed on to each home view model, so the command must
  // outlive the factory and the models it makes.
  explicit CHomeOnlyFactory(CRecordingNewCommand& command) : m_command(command) {}
  presenters::IBallotViewModel* CreateBallotViewModel() override { return nullptr; }
  presenters::IBrainstormViewModel* CreateBrainstormViewModel() override { return nullptr; }
  presenters::CFormViewModel* CreateFormViewModel() override { return nullptr; }
  presenters::IHomeViewModel* CreateHomeViewModel() override { return new CRecordingHomeViewModel(m_command); }
  presenters::IMultiValueDataViewModel* CreateMultiValueDataViewModel(presenters::IDependencyResolver*) override {
    return nullptr;
  }
  presenters::IMultiValueDataViewModel* CreateSingleValueDataViewModel(presenters::IDependencyResolver*) override {
    return nullptr;
  }
  presenters::IMultiValueDataViewModel* CreateProjectDataViewModel(presenters::IDependencyResolver*) override {
    return nullptr;
  }
  presenters::IPresentationViewModel* CreatePresentationViewModel() override { return nullptr; }
  presenters::IProcessMapDataViewModel* CreateProcessMapDataViewModel(presenters::IDependencyResolver*) override {
    return nullptr;
  }
  presenters::IProcessMapViewModel* CreateProcessMapViewModel() override { return nullptr; }
  presenters::ITasksViewModel* CreateTasksViewModel(presenters::IDependencyResolver*) override { return nullptr; }
  presenters::ITeamViewModel* CreateTeamViewModel(presenters::IDependencyResolver*) override { return nullptr; }
  presenters::IValueStreamMapViewModel* CreateValueStreamMapViewModel() override { return nullptr; }
  presenters::IYMetricsViewModel* CreateYMetricsViewModel() override { return nullptr; }
  presenters::IDependencyResolver* GetDependencyResolver() override { return nullptr; }

 private:
  CRecordingNewCommand& m_command;
};

class StartPageToolsMenuTest : public HomeViewTest {
 protected:
  // Differs from OpenHome in passing the factory. Through it the view gets a view model, and with
  // that the welcome text and the command that makes new tools.
  THomeView* OpenWithViewModel() {
    auto* view = static_cast<THomeView*>(CreateHomeView(vcl::Application, &factory, &project));
    view->SetBounds(0, 0, 800, 600);
    view->Show();
    view->OnInitialize();
    return view;
  }
  // Declared before the factory, which takes a reference to it: members are built in this order
  // and destroyed in reverse, so the command is there for as long as the factory is.
  CRecordingNewCommand command;
  CHomeOnlyFactory factory{command};
};

TEST_F(StartPageToolsMenuTest, AddAToolOffersTheToolsAndMakesTheChosenOne) {
  THomeView* view = OpenWithViewModel();
  EXPECT_TRUE(Shows(view, u"welcome-content", u"Welcome"));
  std::vector<std::u16string> captions;
  // Only the items shown are listed. The list ends in a separator because the user-defined tool is
  // hidden when its template is not available.
  for (vcl::TMenuItem* item : view->pmTools->Items()->ShownItems()) captions.push_back(item->Caption());
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"Process &Map...", u"&Value Stream Map...", u"-", u"&Form...",
                                                   u"&Analysis Capture...", u"-", u"&Idea Map...", u"Fi&shbone...",
                                                   u"&CT Tree...", u"-", u"&Ballot...", u"-", u"&Presentation...",
                                                   u"-"}));  // no user-defined template here
  // The choice is set up before the link is followed, since "add:" opens the menu and the script
  // then picks this item from it.
  vcltest::ExpectPopup(u"pmTools", u"miNewFishbone");
  bool cancel = false;
  view->HandleStartPageLink(u"add:", cancel);
  EXPECT_TRUE(cancel);
  // This link opens no menu: it runs the command at once with the ballot template, which gives the
  // second entry below.
  view->HandleStartPageLink(u"consensusview:", cancel);
  EXPECT_EQ(command.run, (std::vector<std::u16string>{u"Brainstorm\\Fishbone", u"Ballot"}));
  delete view;
}

TEST_F(StartPageToolsMenuTest, TheUserDefinedToolShowsWhereItsTemplateExists) {
  // Set before the view opens, because the item must already be visible when the view is ready,
  // without a further update of the commands.
  command.userDefinedAvailable = true;
  THomeView* view = OpenWithViewModel();
  EXPECT_TRUE(view->miNewUserDefinedTool->Visible());
  delete view;
}

}  // namespace
