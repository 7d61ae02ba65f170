// The task-pane host: the pane collection and its home and view panes, showing and leaving
// panes, the menu, the back and forward history with its delay, the service object, help
// links, element events and the texts that cross the pane contract.

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "lv/mainwindow/PaneMgr.h"
#include "lv/viewbase/TaskPaneService.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlQuery.h"

using namespace vcl;
using namespace vcltest;

namespace {

// A pane with an HTML page of its own that counts what the host asks of it.
class FakePane : public ITaskPane, public CDispatchImpl<FakePane> {
 public:
  FakePane(std::u16string title, int kind, int flags = tpfPageIsHtml, std::string html = "<p>page</p>")
      : title(std::move(title)), kind(kind), flags(flags), html(std::move(html)) {}
  bool SupportsService(const GUID&, int) override { return false; }
  void OnAdded() override { ++added; }
  void OnRemoved() override { ++removed; }
  void GetInfo(TaskPaneInfo* info) override {
    *info = TaskPaneInfo{};
    std::copy(title.begin(), title.end(), info->title);
    info->kind = kind;
    info->flags = flags;
    info->paneId = paneId;
  }
  void GetElementEvents(const char16_t* id, int* bits) override {
    if (std::u16string(id) == u"go") *bits = teClick;
    if (std::u16string(id) == u"field") *bits = teKeyDown;
  }
  void GetPage(char* page) override {
    ++pages;
    std::memcpy(page, html.data(), html.size());
  }
  void OnDocumentComplete(IHTMLDocument2*) override { ++completed; }
  void SaveState(const char* outer) override { saved = outer; }
  void OnElementEvent(int dispId, IHTMLElement*, IHTMLEventObj*, IHTMLDocument2*) override { events.push_back(dispId); }
  void GetContextMenu(const char16_t* id, char* text) override {
    if (std::u16string(id) == menuFor) std::memcpy(text, menu.data(), menu.size());
  }
  void OnContextMenuCommand(const char16_t* id, IHTMLElement*, int command) override {
    commands.push_back(platform::ToUtf8(id) + ":" + std::to_string(command));
  }
  bool CanLeave() override { return mayLeave; }
  void IsDatePickerElement(const char16_t*, int*) override {}
  static const CDispatchEntry<FakePane>* DispatchTable() {
    static const CDispatchEntry<FakePane> kTable[] = {DispEnd<FakePane>()};
    return kTable;
  }

  std::u16string title;
  int kind, flags;
  std::string html;
  GUID paneId{};
  bool mayLeave = true;
  int added = 0, removed = 0, pages = 0, completed = 0;
  std::string saved;
  std::vector<int> events;
  std::u16string menuFor;  // the element id that has the menu
  std::string menu;
  std::vector<std::string> commands;
};

class TaskPaneHost : public VclTest {
 protected:
  void SetUp() override {
    form = New<TForm>(Application);
    dock = new TTBXDock(form);
    dock->SetPosition(dpRight);
    dock->SetParent(form);
    panel = new TTBXDockablePanel(form);
    panel->SetCurrentDock(dock);
    host = new TPaneManager(form);
    host->SetParent(panel);
    host->SetAlign(TAlign::alClient);
    form->Show();
  }
  void TearDown() override {
    Application->OnHelp = nullptr;
    VclTest::TearDown();
  }
  ITaskPaneService* Service() { return servicehub::FindService<ITaskPaneService>(servicehub::kTaskPaneServiceGuid); }
  std::vector<std::u16string> MenuCaptions() {
    std::vector<std::u16string> captions;
    for (int i = 0; i < host->pmPanes->Items()->Count(); ++i)
      captions.push_back(host->pmPanes->Items()->Items(i)->Caption());
    return captions;
  }
  platform::ComPtr<IHTMLElement> Element(const char16_t* id) {
    auto document = webtext::QueryAs<IHTMLDocument3>(host->wbHelp->Document(), IID_IHTMLDocument3);
    IHTMLElement* element = nullptr;
    if (document) document->getElementById(ATL::CComBSTR(id), &element);
    return platform::ComPtr<IHTMLElement>::Adopt(element);
  }
  std::u16string BodyText() {
    IHTMLElement* body = nullptr;
    static_cast<IHTMLDocument2*>(host->wbHelp->Document())->get_body(&body);
    auto held = platform::ComPtr<IHTMLElement>::Adopt(body);
    ATL::CComBSTR text;
    body->get_innerText(&text.m_str);
    return webtext::BstrText(text);
  }
  // A pane that lives as long as the host.
  FakePane& Make(std::u16string title, int kind, int flags = tpfPageIsHtml, std::string html = "<p>page</p>") {
    return extra.emplace_back(std::move(title), kind, flags, std::move(html));
  }
  std::deque<FakePane> extra;
  TForm* form = nullptr;
  TTBXDock* dock = nullptr;
  TTBXDockablePanel* panel = nullptr;
  TPaneManager* host = nullptr;
  FakePane home{u"Home", 0}, view{u"View", 1}, third{u"Third", 2};
};

}  // namespace

TEST_F(TaskPaneHost, RegistersItselfAsTheServiceForItsLife) {
  ASSERT_NE(Service(), nullptr);
  Service()->AddPane(&home, /*show=*/true);
  EXPECT_EQ(Service()->FindPaneByGuid(home.paneId), &home);
  EXPECT_EQ(host->FindPaneByCaption(u"Home"), &home);
  EXPECT_EQ(host->FindPaneByCaption(u"home"), nullptr);  // the caption matches exactly
  delete host;
  EXPECT_EQ(Service(), nullptr);
}

TEST_F(TaskPaneHost, AddsAPaneOnceAndMakesTheFirstTwoActivatedOnesHomeAndView) {
  host->AddPane(&home, true);
  host->AddPane(&home, false);
  host->AddPane(&view, true);
  host->AddPane(&third, true);
  EXPECT_EQ(home.added, 1);
  EXPECT_EQ(host->ShownPane(), nullptr);  // adding shows nothing
  Click(*host->btnHome);
  EXPECT_EQ(host->ShownPane(), &view);  // the view pane is home while it is set
  host->RemovePane(&view);
  Click(*host->btnHome);
  EXPECT_EQ(host->ShownPane(), &home);
  EXPECT_EQ(MenuCaptions(), (std::vector<std::u16string>{u"Home", u"-", u"Third"}));
}

TEST_F(TaskPaneHost, RemovingTheShownPaneFallsBackToViewThenHomeThenHidesThePanel) {
  host->AddPane(&home, true);
  host->AddPane(&view, true);
  host->AddPane(&third, false);
  host->UpdatePane(&home, spShow);
  host->UpdatePane(&third, spShow);
  EXPECT_EQ(host->BackCount(), 1);
  host->RemovePane(&home);  // its history entry goes with it
  EXPECT_EQ(host->BackCount(), 0);
  EXPECT_FALSE(host->btnBack->Enabled());
  host->RemovePane(&third);
  EXPECT_EQ(host->ShownPane(), &view);
  host->RemovePane(&view);
  EXPECT_EQ(host->ShownPane(), nullptr);
  EXPECT_FALSE(panel->Visible());
  EXPECT_EQ(view.removed, 1);
}

TEST_F(TaskPaneHost, QuickBackClicksAddUpToOneMoveShownOnce) {
  FakePane* panes[] = {&Make(u"A", 0), &Make(u"B", 0), &Make(u"C", 0), &Make(u"D", 0)};
  for (FakePane* pane : panes) {
    host->AddPane(pane, false);
    host->UpdatePane(pane, spShow);
  }
  ASSERT_EQ(host->BackCount(), 3);
  const int pagesBefore = panes[0]->pages;
  for (int i = 0; i < 3; ++i) {
    Click(*host->btnBack);
    Advance(kBackForwardDelay - 100);
  }
  EXPECT_EQ(host->ShownPane(), panes[3]);  // nothing moved while clicks kept coming
  Advance(100);
  EXPECT_EQ(host->ShownPane(), panes[0]);
  EXPECT_EQ(panes[0]->pages, pagesBefore + 1);
  EXPECT_EQ(host->BackCount(), 0);
  EXPECT_TRUE(host->btnForward->Enabled());
  Click(*host->btnForward);
  Advance(kBackForwardDelay);
  EXPECT_EQ(host->ShownPane(), panes[3]);
}

TEST_F(TaskPaneHost, AnUnlistedPaneIsShownButNeverListedOrRecorded) {
  FakePane& hidden = Make(u"Hidden", 0, tpfPageIsHtml | tpfUnlisted);
  host->AddPane(&home, true);
  host->AddPane(&hidden, false);
  host->UpdatePane(&hidden, spShow);
  host->UpdatePane(&home, spShow);
  EXPECT_EQ(host->ShownPane(), &home);
  EXPECT_EQ(host->BackCount(), 0);
  EXPECT_EQ(MenuCaptions(), (std::vector<std::u16string>{u"Home", u"-"}));
}

TEST_F(TaskPaneHost, APaneThatRefusesToBeLeftKeepsTheHostOnIt) {
  host->AddPane(&home, true);
  host->AddPane(&view, false);
  host->UpdatePane(&home, spShow);
  home.mayLeave = false;
  host->UpdatePane(&view, spShow);
  host->pmPanes->Items()->Items(1)->Click();
  EXPECT_EQ(host->ShownPane(), &home);
  EXPECT_EQ(host->btnPanes->Caption(), u"Home");
  host->pmPanes->Items()->Items(0)->Click();  // the same pane is never asked
  EXPECT_EQ(host->ShownPane(), &home);
}

TEST_F(TaskPaneHost, FlagsDecideWhenUpdatePaneShows) {
  host->AddPane(&home, true);
  host->AddPane(&view, false);
  host->UpdatePane(&view, spOtherKindOnly);  // nothing shown yet
  EXPECT_EQ(host->ShownPane(), &view);
  FakePane& sameKind = Make(u"Same", 1);
  host->AddPane(&sameKind, false);
  host->UpdatePane(&sameKind, spOtherKindOnly);
  EXPECT_EQ(host->ShownPane(), &view);
  view.title = u"Renamed";
  const int pages = view.pages;
  host->UpdatePane(&view, spReload);  // the shown pane is read again and reloaded
  EXPECT_EQ(view.pages, pages + 1);
  EXPECT_EQ(host->Title(), u"Renamed");
  panel->SetVisible(false);
  EXPECT_EQ(host->GetActivePane(), nullptr);
  host->UpdatePane(&home, spOpenDock);
  EXPECT_TRUE(panel->Visible());
  EXPECT_EQ(host->GetActivePane(), &home);
}

// Texts cross the pane contract as UTF-8: the page in, and the page the pane keeps out.
TEST_F(TaskPaneHost, PageTextsStayUtf8BothWaysAndTheHtmlRootIsReplaced) {
  FakePane& accents =
      Make(u"Accents", 0, tpfPageIsHtml, "<p id=\"t\">Café – 東京 €</p><img id=\"i\" src=\"<%HTML_ROOT%>logo.png\">");
  host->AddPane(&accents, true);
  host->AddPane(&home, false);
  host->UpdatePane(&accents, spShow);
  EXPECT_EQ(accents.completed, 1);
  EXPECT_NE(BodyText().find(u"Café – 東京 €"), std::u16string::npos);
  host->UpdatePane(&home, spShow);
  EXPECT_NE(accents.saved.find("Café – 東京 €"), std::string::npos) << accents.saved;
  EXPECT_NE(accents.saved.find("res://lv/HTML/logo.png"), std::string::npos) << accents.saved;
}

TEST_F(TaskPaneHost, HelpLinksBecomeHelpRequestsAndNeverNavigate) {
  struct Request {
    WORD command;
    std::u16string data;
  };
  std::vector<Request> requests;
  Application->OnHelp = [&](WORD command, std::intptr_t data, bool& callHelp) {
    callHelp = false;
    requests.push_back(
        {command, command == 258 ? reinterpret_cast<const char16_t*>(data) : platform::FromUtf8(std::to_string(data))});
    return true;
  };
  host->AddPane(&home, true);
  host->UpdatePane(&home, spShow);
  const std::u16string location = host->wbHelp->LocationURL();
  for (const char16_t* link : {u"clv:showhelp/42", u"clv:showhelp/Index", u"clv:showhelp/-1", u"clv:showhelp/"})
    host->wbHelp->Navigate(std::u16string_view(link));
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].command, 1);
  EXPECT_EQ(requests[0].data, u"42");
  EXPECT_EQ(requests[1].command, 258);
  EXPECT_EQ(requests[1].data, u"Index");
  EXPECT_EQ(host->wbHelp->LocationURL(), location);
}

TEST_F(TaskPaneHost, ElementEventsReachThePaneOncePerClick) {
  FakePane& clicks = Make(u"Clicks", 0, tpfPageIsHtml, "<button id=\"go\">Go</button><button id=\"no\">No</button>");
  host->AddPane(&clicks, true);
  host->UpdatePane(&clicks, spShow);
  host->wbHelp->Browser().Click(Element(u"go").get());
  host->wbHelp->Browser().Click(Element(u"no").get());
  EXPECT_EQ(clicks.events, (std::vector<int>{kDispIdClick}));
}

namespace {

// A right click on the element of that id: pressed and released inside it.
void RightClickOn(TPaneManager& host, IHTMLElement* element) {
  LONG left = 0, top = 0;
  element->get_offsetLeft(&left);
  element->get_offsetTop(&top);
  const TPoint at{int(left) + 3, int(top) + 3};
  MouseDown(*host.wbHelp, at, TMouseButton::mbRight);
  MouseUp(*host.wbHelp, at, TMouseButton::mbRight);
}

std::vector<std::u16string> Captions(TPopupMenu& menu) {
  std::vector<std::u16string> captions;
  for (int i = 0; i < menu.Items()->Count(); ++i) captions.push_back(menu.Items()->Items(i)->Caption());
  return captions;
}

constexpr char kFieldsPage[] =
    "<div id=\"item\" style=\"height:30px\">Item</div><input id=\"name\" type=\"text\" value=\"Ann\">"
    "<p id=\"plain\">plain</p>";

}  // namespace

// The pane's menu for the element under the click, each item at its id, a separator by
// its caption, the picture from the id or a "Delete" caption; the choice reaches the pane
// with the element's id.
TEST_F(TaskPaneHost, ARightClickShowsThePanesOwnMenuForTheElementUnderIt) {
  FakePane& pane = Make(u"Menu", 0, tpfPageIsHtml, kFieldsPage);
  pane.menuFor = u"item";
  pane.menu =
      "<Menu><MenuItem id=\"0\" caption=\"Cut\" enabled=\"true\"/>"
      "<MenuItem id=\"2\" caption=\"Paste\" enabled=\"false\"/>"
      "<MenuItem id=\"1\" caption=\"separator\" enabled=\"true\"/>"
      "<MenuItem id=\"3\" caption=\"Delete Row\" enabled=\"true\"/></Menu>";
  host->AddPane(&pane, true);
  host->UpdatePane(&pane, spShow);
  std::string picture;
  ExpectDialog(u"pmPaneContext", [this, &picture](TComponent&) {
    picture = SaveScreenshot(*form, "task-pane-context-menu.png");
    return false;
  });
  RightClickOn(*host, Element(u"item").get());
  EXPECT_FALSE(picture.empty());
  ASSERT_EQ(Captions(*host->pmPaneContext), (std::vector<std::u16string>{u"Cut", u"-", u"Paste", u"Delete Row"}));
  TMenuItem* items = host->pmPaneContext->Items();
  EXPECT_FALSE(items->Items(2)->Enabled());
  EXPECT_EQ(items->Items(0)->ImageIndex(), 5);
  EXPECT_EQ(items->Items(3)->ImageIndex(), 8);
  ExpectPopup(u"pmPaneContext", u"miPaneContext3");
  RightClickOn(*host, Element(u"item").get());
  EXPECT_EQ(pane.commands, std::vector<std::string>{"item:3"});
}

// Without a menu of the pane, a text field gets the edit commands, usable as the page
// allows them; other elements get no menu at all.
TEST_F(TaskPaneHost, ATextFieldWithoutAPaneMenuGetsTheEditCommands) {
  FakePane& pane = Make(u"Fields", 0, tpfPageIsHtml, kFieldsPage);
  host->AddPane(&pane, true);
  host->UpdatePane(&pane, spShow);
  ExpectPopup(u"pmStandardContext", u"");
  RightClickOn(*host, Element(u"name").get());
  EXPECT_EQ(Captions(*host->pmStandardContext),
            (std::vector<std::u16string>{u"Cu&t", u"&Copy", u"&Paste", u"&Delete", u"-", u"Select &All"}));
  EXPECT_TRUE(host->pmStandardContext->Items()->Find(u"miStandardSelectAll")->Enabled());
  EXPECT_FALSE(host->pmStandardContext->Items()->Find(u"miStandardCut")->Enabled()) << "nothing is selected";
  RightClickOn(*host, Element(u"plain").get());  // a popup here would find no expectation
  EXPECT_TRUE(pane.commands.empty());
}

// A page taller than the pane makes the browser as tall as the page, scrolled by the
// scroller; a short page fills the scroller, and a new page starts at the top.
TEST_F(TaskPaneHost, TheBrowserIsAsTallAsItsPageAndTheScrollerScrollsIt) {
  form->SetHeight(400);
  FakePane& tall = Make(u"Tall", 0, tpfPageIsHtml, "<div style=\"height:2000px\">tall</div>");
  FakePane& small = Make(u"Short", 0, tpfPageIsHtml, "<p>short</p>");
  host->AddPane(&tall, true);
  host->AddPane(&small, true);
  host->UpdatePane(&tall, spShow);
  EXPECT_GE(host->wbHelp->Height(), 2000);
  EXPECT_EQ(host->wbHelp->Width(), host->psContent->ClientWidth());
  host->psContent->SetVertPosition(500);
  EXPECT_GT(host->psContent->VertScrollBar().Position, 0) << "the scroller scrolls the page";
  host->UpdatePane(&small, spShow);
  EXPECT_EQ(host->psContent->VertScrollBar().Position, 0);
  EXPECT_EQ(host->wbHelp->Height(), host->psContent->ClientHeight());
  EXPECT_EQ(host->wbHelp->Top(), 0);
}

// Enter in a field of the page reaches the page's key handler, and so the pane: the
// browser control hands every key of its own to the page.
TEST_F(TaskPaneHost, EnterInAFieldReachesThePage) {
  FakePane& pane = Make(u"Keys", 0, tpfPageIsHtml, "<input id=\"field\" type=\"text\">");
  host->AddPane(&pane, true);
  host->UpdatePane(&pane, spShow);
  host->wbHelp->SetFocus();
  webtext::QueryAs<IHTMLElement2>(Element(u"field").get(), IID_IHTMLElement2)->focus();
  pane.events.clear();
  PressKey(VK_RETURN);
  EXPECT_EQ(pane.events, (std::vector<int>{kDispIdKeyDown}));
  EXPECT_EQ(Screen->ActiveControl(), host->wbHelp);
}
