// The program's main window with its Getting Started pane, and the help requests of the
// application answered by the edition's help (opened through the desktop's opener, which
// a fake launcher stands in for).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/document/CustomHelp.h"
#include "core/document/Document.h"
#include "core/document/RelatedDocument.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/ResourceUtil.h"
#include "lv/mainwindow/HelpRequests.h"
#include "lv/mainwindow/HomePane.h"
#include "lv/mainwindow/PaneMgr.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/startpage/HelpViewer.h"
#include "lv/tests/mainwindow/ProgramWindowTest.h"
#include "lv/tests/startpage/FixedHelpSettings.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "lv/viewbase/TaskPaneService.h"
#include "platform/base/Launch.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DragInput.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolWin.h"
#include "platform/webctl/CppWebBrowser.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/UICallbacks.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;
using namespace vcltest;

namespace {

// The addresses handed to the desktop's opener.
class OpenedAddresses {
 public:
  OpenedAddresses() {
    m_previous = platform::SetLauncherForTesting([this](const std::vector<std::string>& argv) {
      if (argv.size() >= 2) addresses.push_back(argv[1]);
      return true;
    });
  }
  ~OpenedAddresses() { platform::SetLauncherForTesting(m_previous); }
  std::vector<std::string> addresses;

 private:
  platform::Launcher m_previous;
};

class MainWindowPanes : public ProgramWindowTest {
 protected:
  ITaskPaneService* Panes() { return servicehub::FindService<ITaskPaneService>(servicehub::kTaskPaneServiceGuid); }
  // The help window of the desktop edition, once a request made it.
  static THelpViewer* HelpWindow() {
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (auto* viewer = dynamic_cast<THelpViewer*>(Screen->Forms(i))) return viewer;
    return nullptr;
  }
};

}  // namespace

TEST_F(MainWindowPanes, TheHomePaneIsOfferedAtStartAndAnswersTheRecentFilesCallback) {
  Start();
  ASSERT_NE(Panes(), nullptr);
  EXPECT_EQ(Panes()->FindPaneByGuid(kHomePaneGuid), main->GetHomePane());
  void* callback = nullptr;
  ASSERT_TRUE(main->Resolve(presenters::IID_IMainTaskPaneUpdateRecentFilesCallback, &callback));
  EXPECT_EQ(callback, static_cast<presenters::IMainTaskPaneUpdateRecentFilesCallback*>(main->GetHomePane()));
  Panes()->ShowPane(main->GetHomePane(), spOpenDock);
  EXPECT_EQ(main->GetPaneManager()->Title(), u"Getting Started");
  EXPECT_EQ(Panes()->GetActivePane(), main->GetHomePane());
  SaveScreenshot(*main, "main-window-home-pane.png");
}

// The pane bar as the user sees it: Home hot under the mouse, the Task Panes button
// checked while its menu hangs open below it.
TEST_F(MainWindowPanes, ThePaneBarShowsAHotButtonAndTheOpenMenusButtonChecked) {
  Start();
  Panes()->ShowPane(main->GetHomePane(), spOpenDock);
  TPaneManager* host = main->GetPaneManager();
  host->btnHome->MouseEnter();
  std::string picture;
  ExpectDialog(u"pmPanes", [this, &picture](TComponent&) {
    picture = SaveScreenshot(*main, "main-window-pane-bar.png");
    return false;
  });
  Click(*host->btnPanes);
  EXPECT_FALSE(picture.empty());
}

TEST_F(MainWindowPanes, HelpRequestsShowTheHelpWindowAndNoSystemHelp) {
  Start();
  OpenedAddresses opened;
  struct Case {
    WORD command;
    std::intptr_t data;
    const char* shown;  // the end of the help window's address afterwards
  };
  const std::u16string topic = u"topics/zoom.htm";
  const Case cases[] = {
      {hrContext, 999, "help/window/help_main.htm"},
      {hrContext, 1628, "help/main/topics/zoom.htm"},
      {hrContents, 0, "help/window/help_contents.htm"},
      {hrTopic, reinterpret_cast<std::intptr_t>(topic.c_str()), "help/main/topics/zoom.htm"},
      {hrFinder, 0, "help/window/help_main.htm"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Application->HelpCommand(c.command, c.data));
    THelpViewer* viewer = HelpWindow();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->Visible());
    EXPECT_TRUE(platform::ToUtf8(viewer->wbBrowser->LocationURL()).ends_with(c.shown))
        << c.command << " " << platform::ToUtf8(viewer->wbBrowser->LocationURL());
  }
  EXPECT_TRUE(opened.addresses.empty()) << "nothing goes to the desktop's opener";
  EXPECT_TRUE(Application->HelpCommand(hrQuit, 0));
  EXPECT_FALSE(HelpWindow()->Visible());
}

TEST_F(MainWindowPanes, HelpWithCtrlHeldDoesNothingAndLaterRequestsWork) {
  Start();
  {
    drag::EventShiftScope ctrl(ssCtrl);
    EXPECT_TRUE(Application->HelpContext(1628));  // handled: no system help either
  }
  EXPECT_EQ(HelpWindow(), nullptr);
  Application->HelpContext(1628);
  ASSERT_NE(HelpWindow(), nullptr);
  EXPECT_TRUE(platform::ToUtf8(HelpWindow()->wbBrowser->LocationURL()).ends_with("help/main/topics/zoom.htm"));
}

// The server edition's requests go through the help dispatcher: a context above 999 opens
// its page; smaller contexts, the finder and other commands the current one, which is 0
// until the first view change and 2500 after it; contents, quit and topics open nothing.
TEST(HelpRequests, TheServerHelpOpensTheDispatchersPages) {
  OpenedAddresses opened;
  CFixedHelpSettings settings;
  auto help = MakeHelpProvider(presenters::skuTessarin, &settings);
  ASSERT_TRUE(help);
  const std::u16string topic = u"Index";
  struct Row {
    WORD command;
    std::intptr_t data;
  };
  const auto answer = [&] {
    for (const Row& row : {Row{hrContext, 999}, Row{hrContext, 1621}, Row{hrContents, 0}, Row{hrQuit, 0},
                           Row{hrTopic, reinterpret_cast<std::intptr_t>(topic.c_str())}, Row{hrFinder, 0}})
      AnswerHelpRequest(*help, row.command, row.data);
  };
  const auto page = [](int hid) {
    return "https://help.example.org/lumivane/index.htm?hid=" + std::to_string(hid) + "&lc=en%2DUS&pc=T&vn=3%2E2";
  };
  answer();
  EXPECT_EQ(opened.addresses, (std::vector<std::string>{page(0), page(1621), page(0)}));
  opened.addresses.clear();
  help->ViewChanged(1234);
  answer();
  EXPECT_EQ(opened.addresses, (std::vector<std::string>{page(2500), page(1621), page(2500)}));
  opened.addresses.clear();
  help->ShowHome();
  EXPECT_EQ(opened.addresses, std::vector<std::string>{page(2500)});
  EXPECT_FALSE(MakeHelpProvider(presenters::skuUnknown));
}

namespace {

// A document with coach content, as the tools that offer it make it.
class CCoachedDocument : public CDocument {
 public:
  CCoachedDocument() { SetCustomHelp(new CCustomHelp()); }
  ~CCoachedDocument() override {
    delete GetCustomHelp();
    SetCustomHelp(nullptr);
  }
};

class TCoachedView : public TBaseView {
 public:
  TCoachedView(TComponent* owner, CDocument* document) : TBaseView(owner, document) {}
  bool OnCanLeave() override { return mayLeave; }
  bool mayLeave = true;
};

// The coach pane, as the views offer it: only its id matters here.
class CoachPane : public ITaskPane, public CDispatchImpl<CoachPane> {
 public:
  bool SupportsService(const GUID&, int) override { return false; }
  void OnAdded() override {}
  void OnRemoved() override {}
  void GetInfo(TaskPaneInfo* info) override {
    *info = TaskPaneInfo{};
    std::u16string_view title = u"Coach";
    std::copy(title.begin(), title.end(), info->title);
    info->flags = tpfPageIsHtml;
    info->paneId = kCoachPaneGuid;
  }
  void GetElementEvents(const char16_t*, int*) override {}
  void GetPage(char* page) override { std::strcpy(page, "<p>coach</p>"); }
  void OnDocumentComplete(IHTMLDocument2*) override {}
  void SaveState(const char*) override {}
  void OnElementEvent(int, IHTMLElement*, IHTMLEventObj*, IHTMLDocument2*) override {}
  void GetContextMenu(const char16_t*, char*) override {}
  void OnContextMenuCommand(const char16_t*, IHTMLElement*, int) override {}
  bool CanLeave() override { return mayLeave; }
  void IsDatePickerElement(const char16_t*, int*) override {}
  bool mayLeave = true;
  static const CDispatchEntry<CoachPane>* DispatchTable() {
    static const CDispatchEntry<CoachPane> kTable[] = {DispEnd<CoachPane>()};
    return kTable;
  }
};

}  // namespace

// The message comes after a tool was opened: the idle pass first makes the new view the
// active one, so the coach shown is the new view's.
TEST_F(MainWindowPanes, TheCoachMessageShowsTheNewlyActiveViewsCoachInTheTaskPane) {
  Start();
  CoachPane coach;
  Panes()->AddPane(&coach, false);
  main->pnlDockRight->SetVisible(false);
  CCoachedDocument document;
  auto* view = New<TCoachedView>(main, &document);
  view->Show();
  main->Perform(kIdlePassMessage, 0, 0);
  EXPECT_EQ(Panes()->GetActivePane(), &coach);
  EXPECT_TRUE(main->pnlDockRight->Visible());
  Panes()->ShowPane(main->GetHomePane(), spShow);
  view->mayLeave = false;
  main->Perform(kIdlePassMessage, 0, 0);
  EXPECT_EQ(Panes()->GetActivePane(), main->GetHomePane()) << "a view that refuses to be left keeps the pane";
  Panes()->RemovePane(&coach);
  delete view;
}

// A pane that refuses to be left (a value it cannot take) keeps its view in front and
// active when another view comes forward; once it may be left, the other view follows.
TEST_F(MainWindowPanes, AShownPaneThatRefusesToBeLeftKeepsItsViewInFront) {
  Start();
  CoachPane pane;
  Panes()->AddPane(&pane, false);
  CCoachedDocument firstDocument, secondDocument;
  auto* first = New<TCoachedView>(main, &firstDocument);
  first->Show();
  main->Perform(kIdlePassMessage, 0, 0);
  Panes()->ShowPane(&pane, spOpenDock);
  ASSERT_EQ(Panes()->GetActivePane(), &pane);
  pane.mayLeave = false;
  auto* second = New<TCoachedView>(main, &secondDocument);
  second->Show();
  ASSERT_EQ(main->ActiveMDIChild(), second);
  main->Perform(kIdlePassMessage, 0, 0);
  EXPECT_EQ(main->ActiveMDIChild(), first) << "the pane's view comes back to the front";
  EXPECT_TRUE(first->IsActive());
  EXPECT_FALSE(second->IsActive());
  pane.mayLeave = true;
  static_cast<TCustomForm*>(second)->Activate();  // the window, as a click on it
  main->Perform(kIdlePassMessage, 0, 0);
  EXPECT_EQ(main->ActiveMDIChild(), second);
  EXPECT_TRUE(second->IsActive());
  EXPECT_FALSE(first->IsActive());
  Panes()->RemovePane(&pane);
  delete second;
  delete first;
}

// View > Coach follows the project tree's selected item: off without a coach; with one,
// a coach that is on opens and one without its page is edited.
TEST_F(MainWindowPanes, ViewCoachOpensOrEditsTheSelectedItemsCoach) {
  main->Show();
  TProjectManager* tree = main->GetProjectManager();
  std::vector<std::string> clicks;
  tree->miOpenCoach->OnClick = [&clicks](TObject*) { clicks.push_back("open"); };
  tree->miEditCoach->OnClick = [&clicks](TObject*) { clicks.push_back("edit"); };
  CDocument plain;
  CCoachedDocument coached;
  TTreeNode *plainNode = nullptr, *coachedNode = nullptr;
  tree->AddFixedNode(u"Plain", nullptr, EFixedNodePlace::kLast, plainNode, GUID_NULL, &plain, ENodeType::ntTool, 0, 0);
  tree->AddFixedNode(u"Coached", nullptr, EFixedNodePlace::kLast, coachedNode, GUID_NULL, &coached, ENodeType::ntTool,
                     0, 0);

  tree->tvProject->SetSelected(plainNode);
  main->actViewCoach->Update();
  EXPECT_FALSE(main->actViewCoach->Enabled());
  tree->tvProject->SetSelected(coachedNode);
  main->actViewCoach->Update();
  EXPECT_TRUE(main->actViewCoach->Enabled());
  ClickItem(*main, u"miViewCoach");
  coached.GetCustomHelp()->SetTitle(u"Coach");
  coached.GetCustomHelp()->SetLocation(u"https://example.org/coach.htm");
  ClickItem(*main, u"miViewCoach");
  EXPECT_EQ(clicks, (std::vector<std::string>{"edit", "open"}));
  // The Standard toolbar's Coach button is the same command.
  auto* button = dynamic_cast<TTBXItem*>(main->FindComponent(u"tbiViewCoach"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Action(), main->actViewCoach);
  EXPECT_EQ(GetShortHint(button->Hint()), u"Coach");  // its tooltip
  ClickItem(*main, u"tbiViewCoach");
  EXPECT_EQ(clicks, (std::vector<std::string>{"edit", "open", "open"}));
  tree->tvProject->SetSelected(plainNode);
  main->actViewCoach->Update();
  EXPECT_FALSE(button->Enabled());
  tree->ClearProject();
}

// The tree's project coach pane comes up for a coach that is on and meant for the pane;
// one that is off, or opens in a window of its own, shows nothing.
TEST_F(MainWindowPanes, ShowCoachPaneShowsTheTreesCoachPaneForACoachMeantForThePane) {
  Start();
  CProjectDocument project;
  TProjectManager* tree = main->GetProjectManager();
  tree->SetProject(&project);
  CCustomHelp* coach = project.GetCustomHelp();
  struct Row {
    const char* what;
    const char16_t* location;
    bool separate;
    bool shown;
  } const rows[] = {
      {"off", u"", false, false},
      {"in its own window", u"https://example.org/coach.htm", true, false},
      {"in the pane", u"https://example.org/coach.htm", false, true},
  };
  for (const Row& row : rows) {
    coach->SetTitle(u"Guide");
    coach->SetLocation(row.location);
    coach->SetSeparateWindow(row.separate);
    main->pnlDockRight->SetVisible(false);
    main->ShowCoachPane(&project);
    ITaskPane* active = Panes()->GetActivePane();
    EXPECT_EQ(active != nullptr && active == static_cast<ITaskPane*>(tree->ProjectCoachPane()), row.shown) << row.what;
  }
  main->ShowCoachPane(nullptr);
  tree->ClearProject();
}

// The project's coach is in the task pane's list, without being shown, while it is on and
// meant for the pane: from the opening of the project, and as the coach changes later.
TEST_F(MainWindowPanes, TheProjectsCoachPaneFollowsTheCoachFromTheOpening) {
  Start();
  CProjectDocument project;
  CCustomHelp* coach = project.GetCustomHelp();
  coach->SetTitle(u"Guide");
  coach->SetLocation(u"https://example.org/coach.htm");
  main->OnProjectOpened(&project, u"");
  TProjectManager* tree = main->GetProjectManager();
  ITaskPane* listed = Panes()->FindPaneByGuid(kProjectCoachPaneGuid);
  ASSERT_NE(listed, nullptr) << "the opening adds it";
  EXPECT_NE(Panes()->GetActivePane(), listed) << "without showing it";
  coach->SetTitle(u"Steps");
  TaskPaneInfo info{};
  tree->ProjectCoachPane()->GetInfo(&info);
  EXPECT_NE(std::u16string(info.title).find(u"Steps"), std::u16string::npos) << "its title follows";
  coach->SetSeparateWindow(true);
  EXPECT_EQ(Panes()->FindPaneByGuid(kProjectCoachPaneGuid), nullptr) << "a coach of its own window";
  coach->SetSeparateWindow(false);
  EXPECT_NE(Panes()->FindPaneByGuid(kProjectCoachPaneGuid), nullptr);
  coach->SetLocation(u"");
  EXPECT_EQ(Panes()->FindPaneByGuid(kProjectCoachPaneGuid), nullptr) << "a coach switched off";
  main->OnProjectClosed(&project);
}

// The tree asks the main window for the coach pane: Open Coach on the project node, a
// double click in the project row's mark column and Open Coach on a related document
// whose coach is meant for the pane each bring that coach up in the main window's project
// coach pane, which goes with the project.
TEST_F(MainWindowPanes, TheTreesCoachCommandsShowTheNodesCoachInTheMainWindowsCoachPane) {
  Start();
  CProjectDocument project;
  auto* related = new CRelatedDocument(&project);
  related->SetName(u"Charter");
  project.GetDocs()->Add(related);
  project.GetProjectDocs()->Add(related);
  TProjectManager* tree = main->GetProjectManager();
  tree->SetProject(&project);
  tree->tvProject->FullExpand();
  enum class EWay { kOpenCoach, kMarkColumnDoubleClick };
  struct Row {
    const char* what;
    CDocument* document;
    EWay way;
  } const rows[] = {
      {"Open Coach on the project", &project, EWay::kOpenCoach},
      {"a double click in the project's mark column", &project, EWay::kMarkColumnDoubleClick},
      {"Open Coach on a related document", related, EWay::kOpenCoach},
  };
  for (const Row& row : rows) {
    CCustomHelp* coach = row.document->GetCustomHelp();
    coach->SetTitle(u"Guide");
    coach->SetLocation(u"https://example.org/coach.htm");
    coach->SetSeparateWindow(false);
    main->pnlDockRight->SetVisible(false);
    TTreeNode* node =
        row.document == &project ? tree->ProjectNode() : TProjectManager::FindNodeByDocument(tree->tvProject, related);
    ASSERT_NE(node, nullptr) << row.what;
    if (row.way == EWay::kOpenCoach) {
      tree->tvProject->Select(node);
      tree->OnOpenCoachClick(nullptr);
    } else {
      const TRect at = node->DisplayRect(false);
      PhysicalDoubleClick(*tree->tvProject, {8, (at.Top + at.Bottom) / 2});
    }
    CCustomTaskPane* pane = tree->ProjectCoachPane();
    ASSERT_NE(pane, nullptr) << row.what;
    EXPECT_EQ(Panes()->GetActivePane(), static_cast<ITaskPane*>(pane)) << row.what;
    EXPECT_EQ(pane->CustomHelp(), coach) << row.what;
    EXPECT_TRUE(main->pnlDockRight->Visible()) << row.what;
  }
  TaskPaneInfo info{};
  tree->ProjectCoachPane()->GetInfo(&info);
  EXPECT_EQ(info.paneId, kProjectCoachPaneGuid);
  EXPECT_EQ(info.kind, 0);
  tree->ClearProject();
  EXPECT_EQ(tree->ProjectCoachPane(), nullptr);
  EXPECT_EQ(Panes()->FindPaneByGuid(kProjectCoachPaneGuid), nullptr);
}

// Project Today shows the project but has no coach of its own: View > Coach stays off
// there while it is on for the project node.
TEST_F(MainWindowPanes, ViewCoachIsOffOnTheProjectsOwnViewsButTheProjectNode) {
  main->Show();
  CProjectDocument project;
  TProjectManager* tree = main->GetProjectManager();
  tree->SetProject(&project);
  TTreeNode* today = nullptr;
  for (TTreeNode* node = tree->tvProject->Items().GetFirstNode(); node && !today; node = node->GetNext())
    if (const CNodeData* data = NodeDataOf(node); data && data->m_nType == ENodeType::ntProjectToday) today = node;
  ASSERT_NE(today, nullptr);
  tree->tvProject->SetSelected(tree->ProjectNode());
  main->actViewCoach->Update();
  EXPECT_TRUE(main->actViewCoach->Enabled());
  tree->tvProject->SetSelected(today);
  main->actViewCoach->Update();
  EXPECT_FALSE(main->actViewCoach->Enabled());
  tree->ClearProject();
}

// A view that becomes active selects its node once; a click back into the tree then
// stays where it went.
TEST_F(MainWindowPanes, TheIdlePassSelectsTheNewlyActiveViewsNodeOnce) {
  main->Show();
  TProjectManager* tree = main->GetProjectManager();
  CCoachedDocument first, second;
  TTreeNode *firstNode = nullptr, *secondNode = nullptr;
  tree->AddFixedNode(u"First", nullptr, EFixedNodePlace::kLast, firstNode, GUID_NULL, &first, ENodeType::ntTool, 0, 0);
  tree->AddFixedNode(u"Second", nullptr, EFixedNodePlace::kLast, secondNode, GUID_NULL, &second, ENodeType::ntTool, 0,
                     0);
  auto* view = New<TCoachedView>(main, &second);
  NodeDataOf(secondNode)->m_pView = view;
  tree->tvProject->SetSelected(firstNode);
  view->Show();
  main->Perform(kIdlePassMessage, 0, 0);
  EXPECT_TRUE(secondNode->Selected());
  EXPECT_FALSE(firstNode->Selected());
  tree->tvProject->SetSelected(firstNode);
  main->Perform(kIdlePassMessage, 0, 0);
  EXPECT_TRUE(firstNode->Selected()) << "the same active view selects nothing again";
  EXPECT_FALSE(main->DeleteViewDocument(nullptr));
  NodeDataOf(secondNode)->m_pView = nullptr;
  delete view;
  tree->ClearProject();
}
