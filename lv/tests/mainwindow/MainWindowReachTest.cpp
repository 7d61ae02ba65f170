// What a user reaches from the main window of the running program, with the sample project
// open: each kind of view links its own menus into the menu bar and the View menu while it
// is active; the window's printing, find, zoom, recent-file, help, window and toolbar
// commands are on its menus and keys; menus are opened by clicks on the menu bar and keys
// are typed into the window, as a user does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "groundwork/FileUtil.h"
#include "groundwork/ResourceUtil.h"
#include "lv/diagram/FlowChart.h"
#include "lv/dialogs/UserInfoDialog.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/ProgramEntry.h"
#include "lv/mainwindow/Toolbars.h"
#include "lv/mainwindow/ZoomDialog.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/startpage/HelpViewer.h"
#include "lv/tests/mainwindow/DiagramContents.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/ServiceInterfaces.h"
#include "lv/viewbase/UIModule.h"
#include "lv/vsmview/VsmView.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/StdActns.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/CppWebBrowser.h"
#include "presenters/application/CommandLineParser.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

using Items = std::vector<TMenuItem*>;
using Texts = std::vector<std::u16string>;

// Every item a user can reach by opening the menus below `menu`, depth first.
void CollectReachable(TMenuItem& menu, Items& out, int depth = 0) {
  if (depth > kMaxItemNesting) return;
  menu.DoPopup();
  for (TMenuItem* item : menu.ShownItems()) {
    if (item->IsSeparator()) continue;
    out.push_back(item);
    if (item->Count() > 0 || item->LinkSubitems()) CollectReachable(*item, out, depth + 1);
  }
}

// The next message box is answered OK; its text is kept in `text`.
void ExpectMessage(std::u16string& text) {
  ExpectModal(u"TMessageForm", [&text](TCustomForm& form) {
    if (auto* message = dynamic_cast<TControl*>(form.FindComponent(u"Message"))) text = message->Caption();
    form.SetModalResult(mrOk);
  });
}

Items Leaves(TMenuItem& root) {
  Items all;
  CollectReachable(root, all);
  Items leaves;
  for (TMenuItem* item : all)
    if (item->Count() == 0 && !item->LinkSubitems()) leaves.push_back(item);
  return leaves;
}

// Every action the component owns, at any depth (the window's action lists own them).
void CollectActions(const TComponent& owner, std::vector<TCustomAction*>& out) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    TComponent* component = owner.Components(i);
    if (auto* action = dynamic_cast<TCustomAction*>(component)) out.push_back(action);
    CollectActions(*component, out);
  }
}

// The window's actions of the router's command: those that take a caption given to it
// (their captions are put back).
std::vector<TCustomAction*> ActionsOfCommand(const std::vector<TCustomAction*>& all, int id) {
  std::vector<std::u16string> captions;
  for (TCustomAction* action : all) captions.push_back(action->Caption());
  CEventHandler::Instance().SetCaption(id, u"\u2020 marked");
  std::vector<TCustomAction*> mine;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i]->Caption() == u"\u2020 marked") {
      mine.push_back(all[i]);
      all[i]->SetCaption(captions[i]);
    }
  return mine;
}

TMenuItem* ContainerItems(TBaseView& view, const char16_t* name) {
  auto* container = dynamic_cast<TTBItemContainer*>(view.GetMenuContainer(name));
  return container ? container->Items() : nullptr;
}

class MainWindowReach : public VclTest {
 protected:
  void SetUp() override {
    const std::string folder = lvtest::FreshFolder("reach/");
    project = folder + "Demo.lvp";
    std::filesystem::copy_file(platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "samples/Demo.lvp", project);
    SetProgramCommandLine(presenters::JoinCommandLine({u"lv", u"-nosplash", platform::FromUtf8(project)}));
    FakePrinterSpec office;
    office.name = u"Office Printer";
    printers.Add(office);
    previousPrinters = SetPrintSystem(&printers);
    BindInprocServers();  // the page servers of the views that show HTML, as the program binds them
  }
  void TearDown() override {
    delete main;
    delete module;
    SetProgramCommandLine(u"");
    Application->SetMainForm(nullptr);
    SetPrintSystem(previousPrinters);
    UnbindInprocServers();
    VclTest::TearDown();
  }
  void Start() {
    module = New<TUIModule>(Application);
    main = New<TMainForm>(Application, EMainWindowSetup::kProgram);
    Application->SetMainForm(main);
    auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
    ASSERT_NE(settings, nullptr);
    settings->SetString(u"\\User", u"Name", u"Ann Lee");
    main->Show();
    Advance(300);
    ASSERT_TRUE(main->IsStarted());
    ASSERT_EQ(PendingScripts(), 0);
  }
  // The active view after an idle pass of the application, which makes the window follow
  // it and updates the actions.
  TBaseView* Idle() {
    Application->DoIdle();
    return dynamic_cast<TBaseView*>(main->ActiveMDIChild());
  }
  // Opens the sample's tool in phase `phase`, as the tree does.
  TBaseView* OpenTool(int phase) {
    TProjectManager* tree = main->GetProjectManager();
    tree->OpenNode(tree->RoadmapNode()->Item(phase)->Item(0));
    return Idle();
  }
  // Opens the sample's tool of that name, as the tree does; null when there is none.
  TBaseView* OpenToolNamed(std::u16string_view name) {
    TProjectManager* tree = main->GetProjectManager();
    TTreeNode* roadmap = tree->RoadmapNode();
    for (int phase = 0; phase < roadmap->Count(); ++phase)
      for (int tool = 0; tool < roadmap->Item(phase)->Count(); ++tool)
        if (TTreeNode* node = roadmap->Item(phase)->Item(tool); node->Text() == name) {
          tree->OpenNode(node);
          return Idle();
        }
    return nullptr;
  }
  // Opens the tree's node of that text, as a double-click does; null when there is none.
  TBaseView* OpenNodeNamed(std::u16string_view text) {
    TProjectManager* tree = main->GetProjectManager();
    TTreeNode* node = tree->FindNodeByText(std::u16string(text));
    if (!node) return nullptr;
    tree->OpenNode(node);
    return Idle();
  }
  // The menu bar's item, opened by a click at its place; `choice` is chosen from its menu.
  void ChooseFromMenuBar(TMenuItem& menu, std::u16string_view choice) {
    ExpectPopup(menu.Name(), choice);
    const TRect r = main->tlbMainMenu->ItemRect(&menu);
    ASSERT_GT(r.Width(), 0) << platform::ToUtf8(menu.Name()) << " is on the menu bar";
    PhysicalClick(*main->tlbMainMenu, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  }
  // The key typed into the active view, as a user types it.
  void TypeKey(WORD key, TShiftState shift) {
    TWinControl* target = Screen->ActiveControl();
    ASSERT_NE(target, nullptr);
    PhysicalKey(*target, key, shift);
  }
  // A click on the first shape of the diagram view: the diagram has the keys and the shape
  // is selected.
  void ClickFirstShape(TBaseView& view) {
    ASSERT_TRUE(lvtest::ClickFirstShape(&view));
    Idle();
  }
  Texts MenuBarCaptions() const {
    Texts captions;
    for (TMenuItem* item : main->tlbMainMenu->Items()->ShownItems()) captions.push_back(item->DisplayCaption());
    return captions;
  }
  TAction& Action(const char16_t* name) { return Find<TAction>(*main, name); }
  // Opens the view of a Go To item.
  TBaseView* GoTo(const char16_t* item) {
    ClickItem(*main, item);
    return Idle();
  }

  std::string project;
  FakePrintSystem printers;
  IPrintSystem* previousPrinters = nullptr;
  TMainForm* main = nullptr;
  TUIModule* module = nullptr;
};

// With each kind of view active, its "main" menus stand between Edit and Window and its
// "view" items in the View menu, each of them reachable by opening menus; the window's
// commands follow what the view serves. Without a view the bar has the window's menus only.
TEST_F(MainWindowReach, EachViewsMenusAreMergedIntoTheMenuBarWhileItIsActive) {
  Start();
  const Texts windowMenus{u"File", u"Edit", u"View", u"Window", u"Tools", u"Help"};
  EXPECT_EQ(MenuBarCaptions(), windowMenus);
  struct Case {
    const char* kind;
    std::function<TBaseView*()> open;
    bool saveAs;  // the view saves itself through File > Save As (tool)
  };
  const Case cases[] = {
      {"process map", [&] { return OpenTool(0); }, true},
      {"presentation", [&] { return OpenTool(1); }, true},
      {"brainstorm", [&] { return OpenTool(2); }, true},
      {"value stream map", [&] { return OpenToolNamed(u"Order Value Stream"); }, true},
      {"home", [&] { return GoTo(u"miViewGoToHome"); }, true},
      {"team", [&] { return GoTo(u"miViewGoToTeam"); }, true},
      {"tasks", [&] { return GoTo(u"miViewGoToTasks"); }, true},
      {"process data", [&] { return GoTo(u"miViewGoToProcessData"); }, true},
      {"metrics", [&] { return GoTo(u"miViewGoToMetrics"); }, true},
      {"form", [&] { return OpenToolNamed(u"Project Charter"); }, true},
      {"ballot", [&] { return OpenToolNamed(u"Choose a Solution"); }, true},
      {"project data", [&] { return GoTo(u"miViewGoToProjectData"); }, true},
      {"custom grid", [&] { return OpenNodeNamed(u"Late Orders"); }, true},
  };
  CEventHandler& router = CEventHandler::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TBaseView* view = c.open();
    ASSERT_NE(view, nullptr);
    Items bar = main->tlbMainMenu->Items()->ShownItems();
    const auto edit = std::find(bar.begin(), bar.end(), main->miEdit);
    const auto window = std::find(bar.begin(), bar.end(), main->miWindow);
    ASSERT_TRUE(edit != bar.end() && window != bar.end() && edit < window);
    ASSERT_EQ(edit[1], main->miView);
    const Items between(edit + 2, window);
    TMenuItem* own = ContainerItems(*view, u"main");
    EXPECT_EQ(between, own ? own->ShownItems() : Items{});
    for (TMenuItem* menu : bar)
      if (!menu->IsRightAlignSpacer()) {  // the gap before a maximised view's buttons
        EXPECT_GT(main->tlbMainMenu->ItemRect(menu).Width(), 0) << platform::ToUtf8(menu->Name()) << " shows";
      }
    const Items reachable = [&] {
      Items all;
      CollectReachable(*main->tlbMainMenu->Items(), all);
      return all;
    }();
    for (const char16_t* name : {u"main", u"view"}) {
      TMenuItem* items = ContainerItems(*view, name);
      if (!items) continue;
      for (TMenuItem* leaf : Leaves(*items))
        EXPECT_NE(std::find(reachable.begin(), reachable.end(), leaf), reachable.end())
            << platform::ToUtf8(leaf->Name()) << " of " << platform::ToUtf8(name) << " has a route";
    }
    // The window's commands of the view's services.
    auto supports = [&](const GUID& sink, const GUID& service, int mode) {
      IBaseEvents* events = view->GetEventSink(sink);
      return events && events->SupportsService(service, mode);
    };
    EXPECT_EQ(Action(u"actFilePrint").Enabled(), supports(IID_IPrintEvents, servicehub::kPrintServiceGuid, 0));
    EXPECT_EQ(Action(u"actFilePrintPreview").Enabled(), Action(u"actFilePrint").Enabled());
    EXPECT_EQ(Action(u"actEditFind").Enabled(),
              supports(IID_IFindReplaceEvents, servicehub::kFindReplaceServiceGuid, 0));
    EXPECT_EQ(Action(u"actToolsSpelling").Enabled(),
              supports(IID_ISpellCheckEvents, servicehub::kSpellCheckServiceGuid, 0));
    EXPECT_EQ(Action(u"actFileSaveAsTool").Enabled(), c.saveAs);
    EXPECT_EQ(router.IsHandledByActiveView(cmd::kSaveToolAs), c.saveAs);
    EXPECT_TRUE(Action(u"actFilePageSetup").Enabled());
    EXPECT_TRUE(Action(u"actWindowCloseAll").Enabled());
  }
  ClickItem(*main, u"miWindowCloseAll");
  Application->ProcessMessages();
  EXPECT_EQ(main->MDIChildCount(), 0);
  Idle();
  EXPECT_EQ(MenuBarCaptions(), windowMenus) << "the last view's menus go with it";
  EXPECT_EQ(main->tbiViewItems->LinkSubitems(), nullptr);
  EXPECT_FALSE(Action(u"actFilePrint").Enabled());
  EXPECT_FALSE(Action(u"actEditFind").Enabled());
}

// The process data view's Actions > Add a Column..., reached through the merged menu, asks
// for the new column as the column menu's item does.
TEST_F(MainWindowReach, TheProcessDataViewsAddAColumnItemAsksForTheColumn) {
  Start();
  TBaseView* data = GoTo(u"miViewGoToProcessData");
  ASSERT_NE(data, nullptr);
  ExpectModalResult(u"NewFieldDialog", mrCancel);
  ClickItem(*data, u"miActionsAddColumn");
  EXPECT_EQ(PendingScripts(), 0);
}

// File > Print and Ctrl+P show the print dialog; the Standard toolbar's button prints at
// once. Each prints the active view's pages on the chosen printer.
TEST_F(MainWindowReach, PrintFromTheMenuAndCtrlPShowTheDialogAndTheButtonPrintsAtOnce) {
  Start();
  ASSERT_NE(OpenTool(0), nullptr);
  ExpectModalResult(u"CustomPrintDialog", mrCancel);
  ChooseFromMenuBar(*main->miFile, u"miFilePrint");
  EXPECT_EQ(PendingScripts(), 0);
  EXPECT_TRUE(printers.Jobs().empty()) << "cancelled";

  ExpectModalResult(u"CustomPrintDialog", mrOk);
  TypeKey(u'P', ssCtrl);
  EXPECT_EQ(PendingScripts(), 0);
  ASSERT_EQ(printers.Jobs().size(), 1u);
  EXPECT_TRUE(printers.Jobs()[0].finished);
  EXPECT_FALSE(printers.Jobs()[0].pages.empty());

  auto& button = Find<TMenuItem>(*main, u"TBXItem5");
  TTBXToolbar* standard = nullptr;
  for (int i = 0; i < main->ComponentCount() && !standard; ++i)
    if (auto* bar = dynamic_cast<TTBXToolbar*>(main->Components(i)); bar && bar->ItemRect(&button).Width() > 0)
      standard = bar;
  ASSERT_NE(standard, nullptr);
  const TRect r = standard->ItemRect(&button);
  PhysicalClick(*standard, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  EXPECT_EQ(printers.Jobs().size(), 2u) << "no dialog";
}

// Print Preview opens the preview of every view that prints; without any printer the user
// is told to choose one, and nothing opens.
TEST_F(MainWindowReach, PrintPreviewShowsEachPrintingViewAndWithoutAPrinterTellsTheUser) {
  Start();
  const std::function<TBaseView*()> views[] = {
      [&] { return OpenTool(0); },
      [&] { return OpenTool(1); },
      [&] { return OpenTool(2); },
      [&] { return GoTo(u"miViewGoToTeam"); },
      [&] { return GoTo(u"miViewGoToTasks"); },
  };
  for (const auto& open : views) {
    TBaseView* view = open();
    ASSERT_NE(view, nullptr);
    SCOPED_TRACE(platform::ToUtf8(view->Caption()));
    ASSERT_TRUE(Action(u"actFilePrintPreview").Enabled());
    ExpectModalResult(u"PrintPreviewForm", mrCancel);
    ChooseFromMenuBar(*main->miFile, u"miFilePrintPreview");
    EXPECT_EQ(PendingScripts(), 0);
  }
  FakePrintSystem none;
  SetPrintSystem(&none);
  std::u16string told;
  ExpectMessage(told);
  TypeKey(VK_F2, ssCtrl);
  EXPECT_EQ(PendingScripts(), 0);
  EXPECT_NE(told.find(u"printer"), std::u16string::npos) << platform::ToUtf8(told);
  SetPrintSystem(&printers);
}

// Page Setup edits the page setup of the active view's document.
TEST_F(MainWindowReach, PageSetupOpensForTheActiveViewsDocument) {
  Start();
  ASSERT_NE(OpenTool(0), nullptr);
  ExpectModalResult(u"PrintPageSetupDialog", mrCancel);
  ChooseFromMenuBar(*main->miFile, u"miFilePageSetup");
  EXPECT_EQ(PendingScripts(), 0);
}

// Ctrl+F and Edit > Replace open the find dialog for the active view; F7 checks spelling.
TEST_F(MainWindowReach, FindAndReplaceOpenTheFindDialogForTheActiveView) {
  Start();
  ASSERT_NE(OpenTool(0), nullptr);
  ASSERT_TRUE(Action(u"actEditFind").Enabled());
  ExpectModal(u"FindAndReplaceDialog", [](TCustomForm& form) {
    EXPECT_TRUE(form.Visible() || form.IsModal());
    form.SetModalResult(mrCancel);
  });
  TypeKey(u'F', ssCtrl);
  EXPECT_EQ(PendingScripts(), 0);
  ExpectModalResult(u"FindAndReplaceDialog", mrCancel);
  ChooseFromMenuBar(*main->miEdit, u"miEditReplace");
  EXPECT_EQ(PendingScripts(), 0);
}

// View > Zoom > Zoom... opens the zoom dialog at the view's zoom and zooms to the choice;
// a fixed zoom zooms at once and is checked while it is the view's.
TEST_F(MainWindowReach, ZoomItemsZoomTheActiveView) {
  Start();
  TBaseView* map = OpenTool(0);
  ASSERT_NE(map, nullptr);
  ClickFirstShape(*map);
  CEventHandler& router = CEventHandler::Instance();
  ExpectModal(u"ZoomDialog", [](TCustomForm& form) {
    auto& dialog = static_cast<TZoomDialog&>(form);
    Check(*dialog.rbZoom200);
    Click(*dialog.btnOk);
  });
  ClickItem(*main, u"miViewZoomZoom");
  EXPECT_EQ(PendingScripts(), 0);
  EXPECT_EQ(router.GetValue(cmd::kZoom), 200);
  Idle();
  EXPECT_EQ(router.GetValue(cmd::kZoomPercent), 200) << "the view zoomed";

  ClickItem(*main, u"miViewZoom75");
  Idle();
  EXPECT_EQ(router.GetValue(cmd::kZoomPercent), 75);
  Action(u"actViewZoom75").Update();
  EXPECT_TRUE(Action(u"actViewZoom75").Checked());
  Action(u"actViewZoom200").Update();
  EXPECT_FALSE(Action(u"actViewZoom200").Checked());
}

// The project opened at the start is the first recent file: its item shows it with its
// number as the access key. Files other tests of this process opened may follow, each with
// its own number; the items past them stay hidden.
TEST_F(MainWindowReach, TheRecentFilesAreOnTheFileMenu) {
  Start();
  main->miFile->DoPopup();
  TMenuItem* first = main->miFileMru[0];
  ASSERT_TRUE(first->Visible());
  EXPECT_TRUE(first->Caption().starts_with(u"&1: ")) << platform::ToUtf8(first->Caption());
  EXPECT_NE(first->Caption().find(u"Demo"), std::u16string::npos) << platform::ToUtf8(first->Caption());
  bool hidden = false;
  for (int i = 1; i < int(std::size(main->miFileMru)); ++i) {
    TMenuItem* item = main->miFileMru[i];
    if (!item->Visible()) {
      hidden = true;
      continue;
    }
    EXPECT_FALSE(hidden) << "a shown recent file after a hidden one";
    EXPECT_TRUE(item->Caption().starts_with(u"&" + platform::FromUtf8(std::to_string(i + 1)) + u": "))
        << platform::ToUtf8(item->Caption());
  }
  const Items shown = main->miFile->ShownItems();
  EXPECT_NE(std::find(shown.begin(), shown.end(), first), shown.end());
}

// Keys that several commands share go to the one the active view serves (Ctrl+M of the
// presentation), and keys of the view's merged items fire (Ctrl+K of the process map's
// Insert > Hyperlink).
TEST_F(MainWindowReach, SharedAndMergedShortcutsReachTheActiveView) {
  Start();
  ASSERT_NE(OpenTool(1), nullptr);
  TAction& multiInsert = Action(u"actSlidesMultiInsertMode");
  ASSERT_TRUE(multiInsert.Enabled());
  ASSERT_FALSE(Action(u"actFlowLock").Enabled()) << "listed first with the same key";
  int runs = 0;
  auto previous = multiInsert.OnExecute;
  multiInsert.OnExecute = [&](TObject* s) {
    ++runs;
    if (previous) previous(s);
  };
  TypeKey(u'M', ssCtrl);
  EXPECT_EQ(runs, 1);
  multiInsert.OnExecute = previous;

  TBaseView* map = OpenTool(0);
  ASSERT_NE(map, nullptr);
  auto& hyperlink = Find<TMenuItem>(*map, u"miInsertHyperlink");
  ASSERT_EQ(hyperlink.ShortCut(), TextToShortCut(u"Ctrl+K"));
  int clicks = 0;
  hyperlink.OnClick = [&](TObject*) { ++clicks; };
  ClickFirstShape(*map);
  TypeKey(u'K', ssCtrl);
  EXPECT_EQ(clicks, 1) << "the merged item answers its key";
}

// The value stream map's own menus stand in the menu bar while it is active: a View item
// and an Actions item chosen there, and the Insert menu's Ctrl+K, reach the view.
TEST_F(MainWindowReach, TheValueStreamMapsMenusAndKeysReachTheView) {
  Start();
  auto* map = dynamic_cast<TVsmView*>(OpenToolNamed(u"Order Value Stream"));
  ASSERT_NE(map, nullptr);
  const bool timeline = map->IsTimelineShown();
  ChooseFromMenuBar(*main->miView, u"miViewTimeline");
  EXPECT_EQ(PendingScripts(), 0);
  EXPECT_NE(map->IsTimelineShown(), timeline);

  TMenuItem* actions = nullptr;
  for (TMenuItem* item : main->tlbMainMenu->Items()->ShownItems())
    if (item->Name() == u"miActions") actions = item;
  ASSERT_NE(actions, nullptr) << "the view's Actions menu is on the bar";
  const bool snap = map->fcFlow->Grid().Snap();
  ChooseFromMenuBar(*actions, u"miShapeSnapToGrid");
  EXPECT_EQ(PendingScripts(), 0);
  EXPECT_NE(map->fcFlow->Grid().Snap(), snap);

  ClickFirstShape(*map);
  ExpectModalResult(u"HyperlinkDialog", mrCancel);
  TypeKey(u'K', ssCtrl);
  EXPECT_EQ(PendingScripts(), 0) << "Insert > Hyperlink answers its key";
  // The window goes without a value stream map open: its observers of the project's
  // documents would be told of the project's end after the tree has gone.
  ClickItem(*main, u"miWindowCloseAll");
  Application->ProcessMessages();
}

// Every command a view serves has a route a user takes in the running program: an item of
// the menu bar (the window's menus with the view's merged into them), a button of a shown
// toolbar or a key. The exceptions are reached otherwise, each for the reason given.
TEST_F(MainWindowReach, EveryCommandAViewServesHasARoute) {
  Start();
  struct Exception {
    int id;
    const char* reason;
  };
  // clang-format off
  static const Exception kExceptions[] = {
      {cmd::kSaveAsTemplate, "File > Save As Template shows where the edition offers it (to template authors)"},
      {cmd::kQuickFormat, "the Formatting toolbar's style box sets it by its value"},
      {cmd::kFontName, "the Formatting toolbar's font box"},
      {cmd::kFontSize, "the Formatting toolbar's size box"},
      {cmd::kFontColor, "the Formatting toolbar's font colour palette"},
      {cmd::kLineColor, "the Formatting toolbar's line colour palette"},
      {cmd::kFillColor, "the Formatting toolbar's fill colour palette"},
      {cmd::kSetBorder, "the Formatting toolbar's border palette of the pages"},
      {cmd::kZoom, "the Standard toolbar's zoom box and View > Zoom's items set it"},
      {cmd::kZoomPercent, "a value the zoom box reads, not a command of its own"},
      {cmd::kSelectedMetric, "the metrics view's chosen metric: a value the metric box shows"},
      {cmd::kYVariables, "the Y Variables submenu's own items carry the command"},
      {cmd::kSelectSlide, "the slide box of the Presentation toolbar chooses the slide"},
      {cmd::kExportWord, "a value saying whether a word processor is there; the Export toolbar's button runs it"},
      {cmd::kExportPowerPoint, "as Word: the Export toolbar's button and the Actions menu run it"},
      // The view's own Insert menu runs the same handlers, each item with its shape or kind.
      {cmd::kFlowInsertShape, "Insert > Shape of the process map"},
      {cmd::kFlowInsertConnector, "Insert > Connector of the process map"},
      {cmd::kSlideInsertShape, "Insert > Rectangle and Oval of the presentation's pop-up"},
      {cmd::kVsmInsertShape, "Insert > Shape of the value stream map"},
      {cmd::kVsmInsertConnector, "Insert > Connector of the value stream map"},
      {cmd::kFormInsertControl, "Insert > Control of the form"},
  };
  // clang-format on
  auto excepted = [&](int id) {
    return std::any_of(std::begin(kExceptions), std::end(kExceptions), [id](const Exception& e) { return e.id == id; });
  };
  struct Case {
    const char* kind;
    std::function<TBaseView*()> open;
  };
  const Case cases[] = {
      {"process map", [&] { return OpenTool(0); }},
      {"presentation", [&] { return OpenTool(1); }},
      {"brainstorm", [&] { return OpenTool(2); }},
      {"value stream map", [&] { return OpenToolNamed(u"Order Value Stream"); }},
      {"form", [&] { return OpenToolNamed(u"Project Charter"); }},
      {"ballot", [&] { return OpenToolNamed(u"Choose a Solution"); }},
      {"home", [&] { return GoTo(u"miViewGoToHome"); }},
      {"team", [&] { return GoTo(u"miViewGoToTeam"); }},
      {"tasks", [&] { return GoTo(u"miViewGoToTasks"); }},
      {"process data", [&] { return GoTo(u"miViewGoToProcessData"); }},
      {"metrics", [&] { return GoTo(u"miViewGoToMetrics"); }},
  };
  CEventHandler& router = CEventHandler::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TBaseView* view = c.open();
    ASSERT_NE(view, nullptr);
    // The actions a user reaches: by the menu bar's items, the shown toolbars' buttons.
    std::set<const TComponent*> reached;
    Items menus;
    CollectReachable(*main->tlbMainMenu->Items(), menus);
    for (TMenuItem* item : menus) reached.insert(item->Action());
    for (int i = 0; i < main->ComponentCount(); ++i)
      if (auto* bar = dynamic_cast<TTBXToolbar*>(main->Components(i)); bar && bar->Visible()) {
        Items buttons;
        CollectReachable(*bar->Items(), buttons);
        for (TMenuItem* button : buttons) reached.insert(button->Action());
      }
    std::vector<TCustomAction*> actions;
    CollectActions(*main, actions);
    // The router's ids run from Print (104) to the last command of the window's table.
    for (int id = cmd::kPrint; id <= cmd::kInsertAffinity; ++id) {
      if (!router.IsHandledByActiveView(id) || excepted(id)) continue;
      bool routed = false;
      std::string names;
      for (TCustomAction* action : ActionsOfCommand(actions, id)) {
        routed = routed || reached.count(action) > 0 || action->ShortCut() != 0;
        names += platform::ToUtf8(action->Name()) + (action->Visible() ? "+" : "-") + " ";
      }
      EXPECT_TRUE(routed) << "command " << id << " has no menu item, button or key " << names;
    }
  }
  // The window goes without views open (see the value stream map's test above).
  ClickItem(*main, u"miWindowCloseAll");
  Application->ProcessMessages();
}

// The window's commands that no router id names, each where a user finds it: on a menu,
// pop-up or toolbar that opens, shown, and bound to what it runs. The home view is open
// (maximised, as every view opens): the window buttons and the home view's own Customize
// items show.
TEST_F(MainWindowReach, EveryWindowCommandWithoutACommandIdIsOnAMenuAndRuns) {
  Start();
  enum class EWhere { kMenuBar, kStandardToolbar, kTreeMenu, kHomeMenu };
  struct Row {
    const char16_t* item;
    EWhere where;
  };
  using enum EWhere;
  // clang-format off
  static constexpr Row kRows[] = {
      {u"mdiSystemMenu", kMenuBar},        {u"mdiSystemRestore", kMenuBar},     {u"mdiSystemMinimize", kMenuBar},
      {u"mdiSystemClose", kMenuBar},       {u"mdiMinimize", kMenuBar},          {u"mdiRestore", kMenuBar},
      {u"mdiClose", kMenuBar},
      {u"miWindowCascade", kMenuBar},      {u"miWindowTile", kMenuBar},         {u"miWindowArrange", kMenuBar},
      {u"miWindowMinimizeAll", kMenuBar},  {u"miWindowRestore", kMenuBar},      {u"miWindowClose", kMenuBar},
      {u"miWindowCloseAll", kMenuBar},     {u"miWindow1", kMenuBar},
      {u"miViewGoToHome", kMenuBar},       {u"miViewGoToTeam", kMenuBar},       {u"miViewGoToTasks", kMenuBar},
      {u"miViewGoToProcessData", kMenuBar}, {u"miViewGoToMetrics", kMenuBar},   {u"miViewGoToProjectData", kMenuBar},
      {u"miViewGoToFinancial", kMenuBar},
      {u"tbiGoToProjectToday", kStandardToolbar}, {u"tbiGoToProjectData", kStandardToolbar},
      {u"tbiGoToTeam", kStandardToolbar},  {u"tbiGoToTasks", kStandardToolbar}, {u"tbiGoToFinancial", kStandardToolbar},
      {u"tbiGoToProcessData", kStandardToolbar}, {u"tbiGoToMetrics", kStandardToolbar},
      {u"miViewCustomize", kMenuBar},      {u"miCustomize", kHomeMenu},
      {u"miNewPhase", kTreeMenu},          {u"miNewRelatedDocument", kTreeMenu},
  };
  // (The tree's "User Defined Tool..." shows only while a template of the user's own exists.)
  // clang-format on
  TBaseView* home = GoTo(u"miViewGoToHome");
  ASSERT_NE(home, nullptr);
  TProjectManager* tree = main->GetProjectManager();
  tree->tvProject->SetSelected(tree->RoadmapNode()->Item(0));  // a phase: its New menu shows
  Idle();
  auto reachable = [&](EWhere where) {
    Items items;
    switch (where) {
      case kMenuBar: CollectReachable(*main->tlbMainMenu->Items(), items); break;
      case kStandardToolbar: CollectReachable(*main->Toolbars()->tlbStandard->Items(), items); break;
      case kTreeMenu: CollectReachable(*tree->pmManager->Items(), items); break;
      case kHomeMenu: CollectReachable(*Find<TPopupMenu>(*home, u"pmView").Items(), items); break;
    }
    return items;
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(platform::ToUtf8(row.item));
    const Items items = reachable(row.where);
    const auto found = std::find_if(items.begin(), items.end(), [&](TMenuItem* i) { return i->Name() == row.item; });
    ASSERT_NE(found, items.end()) << "a user reaches the item";
    TMenuItem& item = **found;
    auto* action = dynamic_cast<TCustomAction*>(item.Action());
    const bool runs =
        item.OnClick || item.Count() > 0 || (action && (action->OnExecute || dynamic_cast<TWindowAction*>(action)));
    EXPECT_TRUE(runs) << "a click runs something";
  }
  ClickItem(*main, u"miWindowCloseAll");
  Application->ProcessMessages();
}

// Help > Help and Contents show the local help in the help window; Check for Updates says
// where updates come from.
TEST_F(MainWindowReach, HelpItemsShowTheLocalHelpAndTheUpdateCheckAnswers) {
  Start();
  auto helpWindow = [] {
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (auto* viewer = dynamic_cast<THelpViewer*>(Screen->Forms(i))) return viewer;
    return static_cast<THelpViewer*>(nullptr);
  };
  struct Case {
    const char16_t* item;
    const char* page;
  };
  for (const Case& c :
       {Case{u"miHelpMain", "help/window/help_main.htm"}, Case{u"miHelpContents", "help/window/help_contents.htm"}}) {
    ChooseFromMenuBar(*main->miHelp, c.item);
    THelpViewer* viewer = helpWindow();
    ASSERT_NE(viewer, nullptr) << platform::ToUtf8(c.item);
    EXPECT_TRUE(viewer->Visible());
    EXPECT_TRUE(platform::ToUtf8(viewer->wbBrowser->LocationURL()).ends_with(c.page))
        << platform::ToUtf8(viewer->wbBrowser->LocationURL());
  }
  ExpectModalResult(u"TMessageForm", mrOk);
  ChooseFromMenuBar(*main->miHelp, u"miHelpCheckForUpdates");
  EXPECT_EQ(PendingScripts(), 0);
}

// A web page of the Help menu with no browser on the computer is not opened silently.
TEST_F(MainWindowReach, AWebPageWithoutABrowserSaysSo) {
  Start();
  const char* path = std::getenv("PATH");
  const std::string savedPath = path ? path : "";
  const char* browser = std::getenv("BROWSER");
  const std::string savedBrowser = browser ? browser : "";
  setenv("PATH", lvtest::FreshFolder("reach-no-browser/").c_str(), 1);
  unsetenv("BROWSER");
  std::u16string told;
  ExpectMessage(told);
  ChooseFromMenuBar(*main->miHelp, u"miHelpOnTheWeb");
  setenv("PATH", savedPath.c_str(), 1);
  if (browser) setenv("BROWSER", savedBrowser.c_str(), 1);
  EXPECT_EQ(PendingScripts(), 0);
  EXPECT_NE(told.find(u"web browser"), std::u16string::npos) << platform::ToUtf8(told);
}

// A hidden toolbar comes back through View > Toolbars; the project manager and the task
// pane through their View items.
TEST_F(MainWindowReach, HiddenToolbarsAndPanelsComeBackFromTheViewMenu) {
  Start();
  auto& standard = Find<TTBXToolbar>(*main, u"tlbStandard");
  standard.SetVisible(false);
  auto& toolbars = Find<TMenuItem>(*main, u"miViewToolbars");
  const Items entries = OpenSubmenu(toolbars);
  ASSERT_FALSE(entries.empty());
  EXPECT_FALSE(entries.front()->Checked());
  ClickItem(*main, u"miToolbarStandard");
  EXPECT_TRUE(standard.Visible());

  for (TTBXDockablePanel* panel : {main->pnlDockLeft, main->pnlDockRight}) {
    const char16_t* item = panel == main->pnlDockLeft ? u"miViewProject" : u"miViewPane";
    ASSERT_TRUE(panel->Visible());
    ClickItem(*main, item);
    EXPECT_FALSE(panel->Visible()) << platform::ToUtf8(item);
    ClickItem(*main, item);
    EXPECT_TRUE(panel->Visible()) << platform::ToUtf8(item);
  }
}

}  // namespace
