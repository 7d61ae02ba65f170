// The view base: its lifecycle, close approval, toolbar switching, keys, sinks and
// observers, inside the main window's MDI frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/CustomHelp.h"
#include "core/document/Document.h"
#include "core/document/PageSetup.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/viewbase/ViewServiceStub.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "lv/viewbase/ServiceInterfaces.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// A document with coach content, as the tools that offer it make it.
class CCoachedDocument : public CDocument {
 public:
  CCoachedDocument() { SetCustomHelp(new CCustomHelp()); }
  // The help made by the constructor is freed here. The pointer is cleared before the base
  // destructor runs, so that one finds no dangling help.
  ~CCoachedDocument() override {
    delete GetCustomHelp();
    SetCustomHelp(nullptr);
  }
};

// Records every callback of the view base.
class TLogView : public TBaseView {
 public:
  // The log is kept by reference and has to outlive the view. Views made by one test share it, so
  // their entries appear in one sequence.
  TLogView(TComponent* owner, CDocument* document, std::vector<std::string>& log)
      : TBaseView(owner, document), log(log) {}
  void OnInitialize() override { log.push_back("initialize"); }
  void OnUninitialize() override { log.push_back("uninitialize"); }
  // With closeInsideCallback set, the view asks itself whether it may close while its own
  // activation is still running, and keeps the answer for the test.
  void OnActivate() override {
    log.push_back("activate");
    if (closeInsideCallback) closeAnswer = CloseQuery();
  }
  void OnDeactivate() override { log.push_back("deactivate"); }
  void OnFocusGained() override { log.push_back("focus gained"); }
  void OnFocusLost() override { log.push_back("focus lost"); }
  void OnUpdateCommands() override { log.push_back("update commands"); }
  void OnCommitEdits(ECommitEdits commit) override {
    log.push_back(commit == ECommitEdits::kEndEditing ? "commit, end editing" : "commit");
  }
  void OnApplyOptions() override { log.push_back("apply options"); }
  void AttachDocument(CDocument*) override { log.push_back("attach"); }
  bool OnCanClose() override {
    log.push_back("can close?");
    return canClose;
  }
  void GetToolbars(std::vector<EViewToolbarType>& kinds) override { kinds = toolbars; }
  // Returns false for vtNone, which tells the base that the view has no toolbar of its own.
  bool GetViewToolbar(EViewToolbarType& kind) override {
    kind = ownToolbar;
    return ownToolbar != EViewToolbarType::vtNone;
  }
  // The handler is empty because no test sends the command; what counts is that the router knows
  // 111 for this view.
  void RegisterCommands() override {
    CEventHandler::Instance().RegisterHandler(this, 111, [](TObject*) {});
  }
  void GetViewTypeId(GUID& viewType) override { viewType = kType; }
  void OnCustomHelpNotify(CCustomHelp*, int, std::intptr_t) override { log.push_back("coach changed"); }
  void OnPageSetupNotify(CPageSetup*, int, std::intptr_t) override { log.push_back("page setup changed"); }
  using TBaseView::SetViewAction;

  static constexpr GUID kType = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
  std::vector<std::string>& log;
  bool canClose = true;
  bool closeInsideCallback = false;
  // Starts as true so that false can come from nowhere but the CloseQuery call in OnActivate.
  bool closeAnswer = true;
  std::vector<EViewToolbarType> toolbars;
  EViewToolbarType ownToolbar = EViewToolbarType::vtNone;
};

// The toolbar calls a view makes, and what the view service answers.
class CFakeViewService : public CViewServiceStub {
 public:
  void SetDropInProgress(bool inProgress) override { dropping = inProgress; }
  bool IsDropInProgress() override { return dropping; }
  bool IsToolbarDocked(EViewToolbarType) override { return docked; }
  // Logs the toolbar by its number, so vtExport appears as "show 7" or "hide 7". Order and repeats
  // are kept, and the tests compare both.
  void ShowToolbar(EViewToolbarType toolbar, bool show) override {
    calls.push_back((show ? "show " : "hide ") + std::to_string(toolbar));
  }
  bool dropping = false;
  bool docked = false;
  std::vector<std::string> calls;
};

// The printing flag is the part a test steers; the other members are there to satisfy the
// interface.
class CFakePrintService : public IPrintService {
 public:
  bool IsAvailable() override { return true; }
  bool IsPrinting() override { return printing; }
  void Print(bool) override {}
  void PrintPreview() override {}
  void SetPrintSource(IPrintEvents*) override {}
  IPrintEvents* GetPrintSource() override { return nullptr; }
  void SetUIHandler(IPrintUIHandler*) override {}
  IPrintUIHandler* GetUIHandler() override { return nullptr; }
  void SetView(TBaseView*) override {}
  TBaseView* GetView() override { return nullptr; }
  bool printing = false;
};

class CFakeFindService : public IFindReplaceService {
 public:
  bool IsAvailable() override { return available; }
  // Keeps the sink and the mode instead of opening a dialog. A null shownFor therefore means that
  // no dialog was asked for.
  void ShowDialog(IFindReplaceEvents* sink, int mode) override {
    shownFor = sink;
    shownMode = mode;
  }
  void SetDialogViewModel(IFindReplaceDialogViewModel*) override {}
  bool available = true;
  IFindReplaceEvents* shownFor = nullptr;
  int shownMode = -1;
};

class ViewBase : public lvtest::MainWindowTest {
 protected:
  void SetUp() override { TMainWindowTest::SetUp(); }
  // The fakes leave the broker before the main window's own teardown, so a later test does not
  // find a service it has not registered.
  void TearDown() override {
    for (const GUID& guid : registered) GetServiceBroker()->UnregisterService(guid);
    TMainWindowTest::TearDown();
  }
  template <class Service>
  Service* Register(const GUID& guid) {
    // The view reaches the service through the broker, while the returned pointer lets the test
    // steer the same object. The id is remembered for TearDown.
    auto* service = new CServiceObject<Service>();
    GetServiceBroker()->RegisterService(guid, service);
    registered.push_back(guid);
    return service;
  }
  CRegistryService* RegisterSettings(bool hideInactive) {
    auto* settings = Register<CRegistryService>(servicehub::kRegistryServiceGuid);
    // A fresh folder keeps values saved by an earlier run out of the test. The option is then
    // written in both cases, so no test depends on its default.
    settings->OpenSettings(platform::FromUtf8(lvtest::FreshFolder("view-base") + "settings.xml").c_str());
    settings->SetBool(u"General\\Display", u"HideInactiveToolbars", hideInactive);
    return settings;
  }
  // Shows the view without activating it, so the log stays empty until the test calls Activate.
  // The main window is its owner.
  TLogView* MakeView(CDocument* document) {
    auto* view = New<TLogView>(main, document, log);
    view->Show();
    return view;
  }
  // As members of the fixture, the document and the log live until TearDown has finished, longer
  // than the locals of a test body. The views keep a reference to the log.
  CDocument document;
  std::vector<std::string> log;
  std::vector<GUID> registered;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(ViewBase, IsAnMdiChildCaptionedWithTheDocumentsName) {
  document.SetName(u"Kaizen plan");
  TLogView* named = MakeView(&document);
  EXPECT_EQ(named->FormStyle(), fsMDIChild);
  EXPECT_EQ(named->Caption(), u"Kaizen plan");
  CDocument unnamed;
  // A document without a name leaves the view with its general caption.
  EXPECT_EQ(MakeView(&unnamed)->Caption(), u"BaseView");
  EXPECT_TRUE(named->IsEditable());
  EXPECT_TRUE(log.empty()) << "nothing is attached before the first activation";
}

TEST_F(ViewBase, TheFirstActivationInitialisesOnceAndLaterOnesOnlyActivate) {
  TLogView* view = MakeView(&document);
  view->Activate();
  // The document is attached and the options applied before OnInitialize, so a view can rely on
  // both there. The last two entries are the ordinary activation, which the second round below
  // shows alone.
  EXPECT_EQ(log, (Log{"attach", "apply options", "initialize", "activate", "update commands"}));
  EXPECT_TRUE(view->IsInitialised());
  EXPECT_EQ(CEventHandler::Instance().ActiveView(), view);
  log.clear();
  view->Deactivate();
  view->Activate();
  EXPECT_EQ(log, (Log{"deactivate", "activate", "update commands"}));
  EXPECT_TRUE(view->IsActive());
  EXPECT_TRUE(view->IsIdle());
}

TEST_F(ViewBase, DeactivatingUnbindsTheRouterAndFocusCallsFollowTheFrameState) {
  TLogView* view = MakeView(&document);
  view->Activate();
  view->Deactivate();
  EXPECT_EQ(CEventHandler::Instance().ActiveView(), nullptr);
  EXPECT_FALSE(view->IsActive());
  log.clear();
  view->LoseFocus();  // not frame-active yet: nothing
  view->GainFocus();
  // The second call adds no entry, because the view is already frame-active. Each gain is paired
  // with one loss.
  view->GainFocus();
  view->LoseFocus();
  EXPECT_EQ(log, (Log{"focus gained", "focus lost"}));
  log.clear();
  view->UpdateCommandState();  // inactive: nothing
  // Committing does not depend on the view being active, unlike the command update above: the hook
  // is reached after Deactivate too.
  view->CommitEdits(ECommitEdits::kKeepEditing);
  EXPECT_EQ(log, (Log{"commit"}));
}

TEST_F(ViewBase, ClosingIsRefusedWhilePrintingAndApprovalIsCached) {
  auto* print = Register<CFakePrintService>(servicehub::kPrintServiceGuid);
  TLogView* view = MakeView(&document);
  print->printing = true;
  EXPECT_FALSE(view->CanCloseView());
  EXPECT_TRUE(log.empty()) << "OnCanClose is not asked while a print runs";
  print->printing = false;
  EXPECT_TRUE(view->CanCloseView());
  EXPECT_TRUE(view->CanCloseView());
  EXPECT_EQ(log, (Log{"can close?"})) << "an approval is not asked again";
  // A running print overrules the cached approval and also drops it. That is why the refusal set
  // by canClose below takes effect; with the approval still cached, OnCanClose would not be asked
  // and the answer would stay true.
  print->printing = true;
  EXPECT_FALSE(view->CanCloseView());
  print->printing = false;
  view->canClose = false;
  EXPECT_FALSE(view->CanCloseView());
  EXPECT_EQ(log, (Log{"can close?", "can close?"})) << "after a refused print the view is asked again";
}

TEST_F(ViewBase, AViewNeverAgreesToCloseFromInsideItsOwnCallback) {
  TLogView* view = MakeView(&document);
  view->closeInsideCallback = true;
  view->Activate();  // the first activation, with InitView inside it
  EXPECT_FALSE(view->closeAnswer);
  view->Deactivate();
  // Reset so that the second check proves something about the second activation and does not
  // repeat the answer of the first.
  view->closeAnswer = true;
  view->Activate();
  EXPECT_FALSE(view->closeAnswer);
  // The same question from outside a callback is answered with yes, so the refusals above came
  // from the moment of asking.
  EXPECT_TRUE(view->CloseQuery());
}

TEST_F(ViewBase, ClosingCommitsDeactivatesDetachesAndTellsTheMainWindow) {
  TLogView* view = MakeView(&document);
  view->Activate();
  log.clear();
  std::vector<LPARAM> closed;
  // OnMessage sees posted messages when they are taken from the queue, so the hook is in place
  // before Close, and the list fills during ProcessMessages. The window handle is checked to count
  // only what is sent to the main window.
  Application->OnMessage = [&](TMsg& msg, bool&) {
    if (msg.message == WM_VIEW_CLOSED && msg.hwnd == main->Handle()) closed.push_back(msg.lParam);
  };
  view->Close();
  // The edits are committed while the view is still active and has its document. Deactivation and
  // uninitialising follow, and the document pointer is null once Close returns.
  EXPECT_EQ(log, (Log{"can close?", "commit, end editing", "deactivate", "uninitialize"}));
  EXPECT_EQ(view->GetDocument(), nullptr);
  Application->ProcessMessages();  // the 3027 message, then the deferred free
  ASSERT_EQ(closed.size(), 1u);
  // The view has been freed by now. Its address is compared as a number and must not be followed.
  EXPECT_EQ(closed[0], reinterpret_cast<LPARAM>(view));
  EXPECT_EQ(main->MDIChildCount(), 0);
}

TEST_F(ViewBase, AViewWithoutADocumentKeepsTheChildWindowsCloseAction) {
  TLogView* view = MakeView(nullptr);
  view->Close();
  Application->ProcessMessages();
  // A VCL child window is minimised on closing unless told otherwise. The view therefore still
  // exists after the messages have run and can be read here.
  EXPECT_EQ(view->WindowState(), wsMinimized);
  EXPECT_EQ(log, (Log{"can close?"})) << "no commit, no detach";
}

TEST_F(ViewBase, ActivationShowsTheViewsToolbarsAndHidesTheOthersInAscendingOrder) {
  RegisterSettings(/*hideInactive=*/true);
  auto* views = Register<CFakeViewService>(servicehub::kViewServiceGuid);
  TLogView* view = MakeView(&document);
  view->toolbars = {EViewToolbarType::vtFormatting, EViewToolbarType::vtProcessMap};
  view->Activate();
  // The two toolbars the view asks for are 2 and 8. They are shown first, then the remaining six
  // of the eight are hidden in order of their numbers.
  EXPECT_EQ(views->calls, (Log{"show 2", "show 8", "hide 1", "hide 3", "hide 4", "hide 5", "hide 6", "hide 7"}));
  views->calls.clear();
  view->Deactivate();
  EXPECT_TRUE(views->calls.empty()) << "deactivating leaves the toolbars to the next view";
  // The toolbar list is unchanged, so a missing call on the next activation can be put down to the
  // drop alone.
  views->dropping = true;
  view->Activate();
  EXPECT_TRUE(views->calls.empty()) << "a drop in progress keeps the toolbars";
}

TEST_F(ViewBase, WithoutHideInactiveToolbarsOrTheSettingsNoToolbarChanges) {
  auto* views = Register<CFakeViewService>(servicehub::kViewServiceGuid);
  TLogView* view = MakeView(&document);
  // The view does ask for a toolbar, so any switching would leave an entry in the calls.
  view->toolbars = {EViewToolbarType::vtFormatting};
  view->Activate();
  EXPECT_TRUE(views->calls.empty()) << "no settings service";
  // The second round has a settings service with the option turned off, and it must end like the
  // first round without any service.
  RegisterSettings(/*hideInactive=*/false);
  view->Deactivate();
  view->Activate();
  EXPECT_TRUE(views->calls.empty());
}

TEST_F(ViewBase, TheViewsOwnToolbarFollowsActivationUnlessDocked) {
  auto* views = Register<CFakeViewService>(servicehub::kViewServiceGuid);
  TLogView* view = MakeView(&document);
  view->Activate();
  view->Deactivate();
  EXPECT_TRUE(views->calls.empty()) << "a view without its own toolbar";
  // No settings service is registered in this test, so the calls below come from the view's own
  // toolbar and not from hiding inactive ones.
  view->ownToolbar = EViewToolbarType::vtExport;
  view->Activate();
  view->Deactivate();
  EXPECT_EQ(views->calls, (Log{"show 7", "hide 7"}));
  views->calls.clear();
  views->docked = true;
  view->Activate();
  view->Deactivate();
  EXPECT_TRUE(views->calls.empty()) << "a docked toolbar keeps its visibility";
}

TEST_F(ViewBase, AnInvalidViewActionAssertsAndChangesNothing) {
  auto* views = Register<CFakeViewService>(servicehub::kViewServiceGuid);
  TLogView* view = MakeView(&document);
  // Gives the view a toolbar of its own, so that an action let through by mistake would reach the
  // view service and be logged.
  view->ownToolbar = EViewToolbarType::vtExport;
  // The assertion asks its question in a message box. The prepared answer must exist before the
  // call, or the test would wait for a user.
  lvtest::ScopedMessageBoxAnswer answer(IDNO);
  view->SetViewAction(static_cast<eViewAction>(2));
  EXPECT_TRUE(views->calls.empty());
}

TEST_F(ViewBase, CtrlTabInsideAPageControlSwitchesItsTabsNotTheChildWindows) {
  // Gives Ctrl+Tab another child window to go to. With a single child, the unchanged active window
  // would prove nothing.
  TLogView* other = MakeView(&document);
  TLogView* view = MakeView(&document);
  auto* pages = new TPageControl(view);
  pages->SetParent(view);
  for (const char16_t* caption : {u"One", u"Two"}) {
    auto* sheet = new TTabSheet(view);
    sheet->SetCaption(caption);
    sheet->SetPageControl(pages);
  }
  pages->SetActivePageIndex(0);
  auto* edit = new TEdit(view);
  edit->SetParent(pages->Pages(0));
  // The focus has to be inside a sheet, because the place of the focused control decides who gets
  // Ctrl+Tab.
  edit->SetFocus();
  ASSERT_EQ(main->ActiveMDIChild(), view);
  PressKey(VK_TAB, ssCtrl);
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  EXPECT_EQ(main->ActiveMDIChild(), view);

  // This edit sits on the view itself, beside the page control and not inside it, so the same key
  // now reaches the frame.
  auto* plain = new TEdit(view);
  plain->SetParent(view);
  plain->SetFocus();
  PressKey(VK_TAB, ssCtrl);
  EXPECT_EQ(main->ActiveMDIChild(), other) << "outside a page control Ctrl+Tab is the frame's";
}

TEST_F(ViewBase, SinksAnswerTheirIdsAndTheBaseTakesPartInPrintingOnly) {
  TLogView* view = MakeView(&document);
  // Each pointer is cast to the interface whose id was asked for; the id and the cast have to
  // match.
  auto* find = static_cast<IFindReplaceEvents*>(view->GetEventSink(IID_IFindReplaceEvents));
  auto* spell = static_cast<ISpellCheckEvents*>(view->GetEventSink(IID_ISpellCheckEvents));
  auto* print = static_cast<IPrintEvents*>(view->GetEventSink(IID_IPrintEvents));
  ASSERT_TRUE(find && spell && print);
  EXPECT_EQ(view->GetEventSink(IID_IDispatch), nullptr);
  EXPECT_EQ(view->GetEventSink(GUID_NULL), nullptr);
  EXPECT_TRUE(print->SupportsService(servicehub::kPrintServiceGuid, 0));
  EXPECT_FALSE(print->SupportsService(IID_IPrintEvents, 0)) << "asked with the service's id, not the sink's";
  EXPECT_FALSE(find->SupportsService(servicehub::kFindReplaceServiceGuid, 0));
  EXPECT_FALSE(spell->SupportsService(servicehub::kSpellCheckServiceGuid, 0));

  // The starting values make any write visible. BeginFind sets the scope from -1 to fsNoDirection
  // and leaves the selection and the context as they were.
  char16_t selection[kFindSelectionMax + 1] = u"keep";
  int scope = -1;
  void* context = &scope;
  find->BeginFind(selection, &scope, &context);
  EXPECT_EQ(scope, fsNoDirection);
  EXPECT_EQ(std::u16string(selection), u"keep");
  EXPECT_EQ(context, &scope);
  FINDREPLACEINFO options{1, 0, 1, 0};
  EXPECT_FALSE(find->FindNext(u"x", &options, context));
  // In contrast to BeginFind, this clears the context. GetNextWord then gets a null context and
  // reports that there is no word.
  spell->BeginSpellCheck(&context);
  EXPECT_EQ(context, nullptr);
  char16_t word[kSpellWordMax + 1] = {};
  EXPECT_FALSE(spell->GetNextWord(word, context));
  // -5 cannot be a real number of pages, so finding it unchanged shows that the base did not write
  // to the structure.
  PRINTPAGEINFO pages{-5, 12240, 15840};
  PRINTJOBINFO job = MakePrintJobInfo(EPrintJobCreator::kPrintService, u"t", 0);
  print->GetPageCount(&pages, &job);
  EXPECT_EQ(pages.nPages, -5) << "the base prints no page and writes nothing";
}

TEST_F(ViewBase, AForwarderWithoutAViewAnswersFalse) {
  CFindReplaceEventsHelper<TLogView> find;
  CPrintEventsHelper<TLogView> print;
  int scope = 7;
  // Without a view the call returns before it touches its arguments, so the null pointers do no
  // harm and the scope keeps its 7.
  find.BeginFind(nullptr, &scope, nullptr);
  EXPECT_EQ(scope, 7);
  EXPECT_FALSE(find.SupportsService(servicehub::kFindReplaceServiceGuid, 0));
  EXPECT_FALSE(print.SupportsService(servicehub::kPrintServiceGuid, 0));
}

TEST_F(ViewBase, FindAndReplaceOpensOnlyThroughAnAvailableService) {
  TLogView* view = MakeView(&document);
  view->ShowFindReplace(1);  // no service: nothing
  auto* service = Register<CFakeFindService>(servicehub::kFindReplaceServiceGuid);
  // The service is found this time but says it is not available, which must have the same result
  // as no service at all.
  service->available = false;
  view->ShowFindReplace(1);
  EXPECT_EQ(service->shownFor, nullptr);
  service->available = true;
  view->ShowFindReplace(1);
  // The dialog receives the very sink that GetEventSink returns, so a view hands out the same
  // object on repeated requests.
  EXPECT_EQ(service->shownFor, view->GetEventSink(IID_IFindReplaceEvents));
  EXPECT_EQ(service->shownMode, 1);
}

TEST_F(ViewBase, IsViewOfMatchesTheDocumentAndTheViewTypeOrTheNullType) {
  TLogView* view = MakeView(&document);
  CDocument other;
  // The null type stands for any view of the document, and the third argument does not change the
  // result: null and a text both match.
  EXPECT_TRUE(view->IsViewOf(&document, GUID_NULL, nullptr));
  EXPECT_TRUE(view->IsViewOf(&document, TLogView::kType, u"any"));
  // Any id other than the view's own type would do here; the print service's is simply at hand.
  EXPECT_FALSE(view->IsViewOf(&document, servicehub::kPrintServiceGuid, nullptr));
  EXPECT_FALSE(view->IsViewOf(&other, GUID_NULL, nullptr));
}

TEST_F(ViewBase, ObserversForwardCoachAndPageSetupChangesUntilTheViewGoes) {
  CCoachedDocument coached;
  TLogView* view = MakeView(&coached);
  coached.GetCustomHelp()->SetTitle(u"Coach");
  // Setting the title of the coach content notifies by itself, while the page setup is made to
  // notify by hand.
  coached.GetPageSetup()->Notify(coached.GetPageSetup(), kNotifyChanged, 0);
  EXPECT_EQ(log, (Log{"coach changed", "page setup changed"}));
  TLogView* plain = MakeView(&document);  // no coach content: only the page setup is observed
  // The views are deleted without being closed first, so their destruction alone has to end the
  // observing. An observer left behind would call into freed memory on the next notification.
  delete view;
  delete plain;
  // Cleared after the deletions, so entries made while the views go away are not mistaken for
  // notifications. The log belongs to the fixture and can still be read.
  log.clear();
  coached.GetCustomHelp()->SetTitle(u"Again");
  coached.GetPageSetup()->Notify(coached.GetPageSetup(), kNotifyChanged, 0);
  document.GetPageSetup()->Notify(document.GetPageSetup(), kNotifyChanged, 0);
  EXPECT_TRUE(log.empty()) << "no notification reaches a destroyed view";
}

TEST_F(ViewBase, DetachingStopsTheObserversAndEndsTheActiveState) {
  CCoachedDocument coached;
  TLogView* view = MakeView(&coached);
  view->Activate();
  view->DetachDocument();
  EXPECT_FALSE(view->IsActive());
  // Detaching an active view runs callbacks of its own. They are removed here, and what follows
  // must add nothing.
  log.clear();
  coached.GetCustomHelp()->SetTitle(u"Coach");
  coached.GetPageSetup()->Notify(coached.GetPageSetup(), kNotifyChanged, 0);
  // Without a document there is nothing to commit, and a second detach has no further effect.
  view->CommitEdits(ECommitEdits::kEndEditing);
  view->DetachDocument();
  EXPECT_TRUE(log.empty());
}

TEST_F(ViewBase, ConstructionRegistersTheViewsCommandsWithTheRouter) {
  TLogView* view = MakeView(&document);
  // The router answers for the view it holds as active, so registering the command is not enough
  // for the check below.
  view->Activate();
  EXPECT_TRUE(CEventHandler::Instance().IsHandledByActiveView(111));
  // Deleted while still active. The router has to let go of the view, or its pointer would dangle.
  delete view;
  EXPECT_EQ(CEventHandler::Instance().ActiveView(), nullptr);
}

TEST_F(ViewBase, APictureOfAViewInTheFrame) {
  // The view service shows the main window's toolbars, as the program's does.
  class CFrameToolbars : public CFakeViewService {
   public:
    // Passes the call on to the real toolbars instead of logging it, so the picture shows the
    // effect of the switching.
    void ShowToolbar(EViewToolbarType toolbar, bool show) override { MainForm->SetToolbarVisible(toolbar, show); }
  };
  // With the option on, activation hides the toolbars the view does not ask for, which the check
  // of the client area below needs.
  RegisterSettings(/*hideInactive=*/true);
  Register<CFrameToolbars>(servicehub::kViewServiceGuid);
  document.SetName(u"Fishbone: late deliveries");
  TLogView* view = MakeView(&document);
  view->toolbars = {EViewToolbarType::vtFormatting};
  view->SetColor(clWindow);
  auto* label = new TLabel(view);
  label->SetParent(view);
  label->SetBounds(12, 12, 300, 20);
  label->SetCaption(u"A tool view of the document");
  auto* images = new TImageList(main);
  for (TColor color : {clNavy, clMaroon}) {
    TBitmap glyph;
    // Each glyph is a white square of 16 pixels with a coloured one from 3 up to 13, so 10 wide,
    // in its middle. White is also the mask colour, so the border becomes transparent in the list.
    glyph.SetSize(16, 16);
    glyph.Canvas().Brush().SetColor(clWhite);
    glyph.Canvas().FillRect(Rect(0, 0, 16, 16));
    glyph.Canvas().Brush().SetColor(color);
    glyph.Canvas().FillRect(Rect(3, 3, 13, 13));
    images->AddMasked(&glyph, clWhite);
  }
  main->tlbFormatting->SetImages(images);
  for (int image : {0, 1}) {
    auto* item = new TTBXItem(main);
    item->SetImageIndex(image);
    main->tlbFormatting->Items()->Add(item);
  }
  view->Activate();
  // Read after the activation, because hiding toolbars gives their rows to the client area. Before
  // it, the top would lie lower and the view would be placed too far down.
  const TRect client = main->MDIClientRect();
  view->SetBounds(client.Left + 10, client.Top + 10, 420, 260);
  Application->ProcessMessages();
  EXPECT_EQ(client.Top, main->tlbFormatting->DockedThickness()) << "one row of toolbars is left";
  std::string path = SaveScreenshot(*main, "view-base.png");
  ASSERT_FALSE(path.empty());
  // The file is checked from outside only where the tool can be had; without it, the test ends
  // with the check that a picture was saved.
  if (lvtest::RequireTool("pngcheck")) {
    EXPECT_NE(lvtest::RunTool("pngcheck '" + path + "'").find("OK"), std::string::npos);
  }
}
