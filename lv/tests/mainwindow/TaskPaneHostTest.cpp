// The task-pane host: the pane collection and its home and view panes, showing and leaving
// panes, the menu, the back and forward history with its delay, the service object, help
// links, element events and the texts that cross the pane contract.

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "core/document/CustomHelp.h"
#include "lv/mainwindow/PaneMgr.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Http.h"
#include "platform/base/Launch.h"
#include "platform/base/Utf.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Themes.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TestKit.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUtil.h"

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
  void IsDatePickerElement(const char16_t* id, int* bits) override {
    if (std::u16string_view(id).starts_with(u"dateimage")) *bits |= kDatePickerElement;
  }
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
  // The picture's cell of a date field page, in the frame's client units.
  TRect CellInHost() {
    gfx::Rect box;
    GetElementPosition(Element(u"cell").get(), &box);
    const TPoint at = host->ScreenToClient(host->wbHelp->ClientToScreen(TPoint{box.left, box.top}));
    return Bounds(at.X, at.Y, box.Width(), box.Height());
  }
  // The date popup's corner in the frame's client units (it stands on the window).
  TPoint PopupInHost() {
    TNxDatePopup* popup = host->DatePopup();
    return host->ScreenToClient(popup->Parent()->ClientToScreen(TPoint{popup->Left(), popup->Top()}));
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

// A pane whose page is a web address hands it to the desktop once for one showing; a coach
// on the web shows the page that names its host, and nothing is opened or asked of the
// address before the user clicks it there.
TEST_F(TaskPaneHost, AWebAddressOpensOnceAndAWebCoachWaitsForAClick) {
  std::vector<std::vector<std::string>> launched;
  const platform::Launcher previous = platform::SetLauncherForTesting([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  int asked = 0;
  platform::SetHttpWireSource([&](const platform::HttpRequest&) {
    ++asked;
    return std::string("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
  });
  lvtest::ScopedEnv browser("BROWSER", "firefox");
  FakePane& web = Make(u"Web", 1, /*flags=*/0, "http://coach.example/page.htm");
  host->AddPane(&web, false);
  host->UpdatePane(&web, spShow);
  EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", "http://coach.example/page.htm"}}));

  launched.clear();
  CCustomHelp coach;
  coach.SetTitle(u"Guide");
  coach.SetLocation(u"https://coach.example:8443/guide.htm");
  CCustomTaskPane pane;
  pane.SetCustomHelp(&coach, kToolCoachPaneGuid);
  host->AddPane(&pane, false);
  host->UpdatePane(&pane, spShow);
  ASSERT_EQ(host->ShownPane(), &pane);
  EXPECT_TRUE(launched.empty()) << "shown, not opened";
  EXPECT_EQ(asked, 0) << "no connection the user did not ask for";
  EXPECT_NE(BodyText().find(u"web page on coach.example."), std::u16string::npos) << lvtest::Utf8(BodyText());
  ASSERT_TRUE(Element(u"coach_open"));
  Element(u"coach_open")->click();
  Application->ProcessMessages();
  EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", "https://coach.example:8443/guide.htm"}}));
  EXPECT_EQ(asked, 0);
  host->RemovePane(&pane);
  platform::SetHttpWireSource({});
  platform::SetLauncherForTesting(previous);
}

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

namespace {

// A date field above its picture's cell; `lead` is the space left of the cell, `above` the
// space over the field.
std::string DateFieldPage(const std::string& value, int lead = 20, int above = 0,
                          const std::string& fieldAttributes = "") {
  return "<div style=\"height:" + std::to_string(above) + "px\"></div><input id=\"Due\" type=\"text\" value=\"" +
         value + "\" " + fieldAttributes + "><div id=\"cell\" style=\"margin-left:" + std::to_string(lead) +
         "px;width:20px;height:20px\"><img id=\"dateimageDue\" style=\"width:16px;height:16px\"></div>"
         "<p id=\"other\">other</p>";
}

std::u16string FieldValue(IHTMLElement* field) {
  ATL::CComBSTR value;
  webtext::QueryAs<IHTMLInputElement>(field, IID_IHTMLInputElement)->get_value(&value.m_str);
  return webtext::BstrText(value);
}

}  // namespace

// The picture "dateimageDue" opens the calendar under its cell at the date of the field
// "Due"; a day chosen there, Today and None write the field, focus it and close.
TEST_F(TaskPaneHost, ADatePictureOpensTheCalendarAndTheChosenDateGoesIntoItsField) {
  form->SetBounds(0, 0, 640, 500);
  panel->SetDockedWidth(260);
  const double date = 46000;  // 9 December 2025
  FakePane& pane = Make(u"Dates", 0, tpfPageIsHtml, DateFieldPage(platform::ToUtf8(ShortDateText(date))));
  host->AddPane(&pane, true);
  host->UpdatePane(&pane, spShow);
  EXPECT_EQ(host->DatePopup(), nullptr) << "made on first use";
  host->wbHelp->Browser().Click(Element(u"dateimageDue").get());
  TNxDatePopup* popup = host->DatePopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->Opened());
  EXPECT_EQ(popup->Date(), date);
  EXPECT_EQ(popup->Width(), kPaneDatePopupWidth);
  EXPECT_EQ(popup->TodayCaption(), u"Today");
  EXPECT_EQ(popup->NoneCaption(), u"None");
  const TRect cell = CellInHost();
  EXPECT_EQ(PopupInHost(), (TPoint{cell.Left, cell.Bottom}));
  popup->UserChooseDate(date + 3);
  EXPECT_EQ(FieldValue(Element(u"Due").get()), ShortDateText(date + 3));
  EXPECT_FALSE(popup->Opened());
  host->wbHelp->Browser().Click(Element(u"dateimageDue").get());
  EXPECT_EQ(popup->Date(), date + 3);
  popup->UserNone();
  EXPECT_EQ(FieldValue(Element(u"Due").get()), u"");
  host->wbHelp->Browser().Click(Element(u"dateimageDue").get());
  std::string picture = SaveScreenshot(*form, "task-pane-date-popup.png");
  EXPECT_FALSE(picture.empty());
  popup->UserToday();
  EXPECT_EQ(FieldValue(Element(u"Due").get()), ShortDateText(TodayDate()));
}

// The calendar starts at the field's date, read trimmed in the user's format, else today.
TEST_F(TaskPaneHost, TheCalendarStartsAtTheFieldsDateOrToday) {
  const double date = 45000;
  const struct {
    std::u16string value;
    double start;
  } cases[] = {
      {u"", TodayDate()},
      {u"no date", TodayDate()},
      {ShortDateText(date), date},
      {u"  " + ShortDateText(date) + u" ", date},
  };
  for (const auto& c : cases) {
    FakePane& pane = Make(u"Start", 0, tpfPageIsHtml, DateFieldPage(platform::ToUtf8(c.value)));
    host->AddPane(&pane, false);
    host->UpdatePane(&pane, spShow);
    host->wbHelp->Browser().Click(Element(u"dateimageDue").get());
    ASSERT_NE(host->DatePopup(), nullptr);
    EXPECT_TRUE(host->DatePopup()->Opened()) << platform::ToUtf8(c.value);
    EXPECT_EQ(host->DatePopup()->Date(), c.start) << platform::ToUtf8(c.value);
  }
}

// A read-only field gets no calendar; a new page closes an open one.
TEST_F(TaskPaneHost, AReadOnlyFieldGetsNoCalendarAndANewPageClosesIt) {
  FakePane& fixed = Make(u"Fixed", 0, tpfPageIsHtml, DateFieldPage("", 20, 0, "readonly"));
  FakePane& open = Make(u"Open", 0, tpfPageIsHtml, DateFieldPage(""));
  host->AddPane(&fixed, true);
  host->AddPane(&open, false);
  host->UpdatePane(&fixed, spShow);
  host->wbHelp->Browser().Click(Element(u"dateimageDue").get());
  EXPECT_TRUE(host->DatePopup() == nullptr || !host->DatePopup()->Opened());
  host->UpdatePane(&open, spShow);
  host->wbHelp->Browser().Click(Element(u"dateimageDue").get());
  ASSERT_NE(host->DatePopup(), nullptr);
  EXPECT_TRUE(host->DatePopup()->Opened());
  host->UpdatePane(&fixed, spShow);
  EXPECT_FALSE(host->DatePopup()->Opened());
  host->DatePopup()->UserToday();  // the old page's field is gone
  EXPECT_EQ(FieldValue(Element(u"Due").get()), u"");
}

// Near the page's right edge the calendar ends there; near its bottom it opens above the
// cell; a pane narrower than the calendar keeps it inside the window.
TEST_F(TaskPaneHost, TheCalendarStaysInsideThePage) {
  form->SetBounds(0, 0, 640, 400);
  panel->SetDockedWidth(260);
  FakePane& pane = Make(u"Edges", 0, tpfPageIsHtml, DateFieldPage(""));
  host->AddPane(&pane, true);
  host->UpdatePane(&pane, spShow);
  const int pageWidth = host->pnlPage->Width();
  const struct {
    int lead, above;
    bool atRightEdge, aboveCell;
  } cases[] = {
      {10, 0, false, false},
      {pageWidth - 60, 0, true, false},
      {10, host->pnlPage->Height() - 60, false, true},
  };
  for (const auto& c : cases) {
    pane.html = DateFieldPage("", c.lead, c.above);
    host->UpdatePane(&pane, spReload);
    host->wbHelp->Browser().Click(Element(u"dateimageDue").get());
    TNxDatePopup* popup = host->DatePopup();
    ASSERT_NE(popup, nullptr);
    const TRect cell = CellInHost();
    const TPoint at = PopupInHost();
    EXPECT_EQ(at.X + popup->Width() == host->pnlPage->BoundsRect().Right, c.atRightEdge) << c.lead;
    EXPECT_EQ(at.X == cell.Left, !c.atRightEdge) << c.lead;
    EXPECT_EQ(at.Y == cell.Top - kPaneDatePopupHeight, c.aboveCell) << c.above;
    EXPECT_EQ(at.Y == cell.Bottom, !c.aboveCell) << c.above;
    popup->UserNone();
  }
  // A pane narrower than the calendar: it ends at the window's right edge.
  panel->SetDockedWidth(120);
  host->UpdatePane(&pane, spReload);
  host->wbHelp->Browser().Click(Element(u"dateimageDue").get());
  TNxDatePopup* popup = host->DatePopup();
  EXPECT_EQ(popup->Parent(), form);
  EXPECT_EQ(popup->Left() + popup->Width(), form->ClientWidth());
}

namespace {

// The themed element a bar button draws: its kind and state.
gfx::ElementInfo BarButtonLook(TControl& button) {
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(button.Width(), button.Height(), 96, 96));
  button.PaintTo(surface);
  const std::vector<gfx::ElementInfo> elements = surface.Elements();
  return elements.empty() ? gfx::ElementInfo{} : elements.front();
}

// The texts a control draws.
std::vector<std::u16string> DrawnTexts(TControl& control) {
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(control.Width(), control.Height(), 96, 96));
  control.PaintTo(surface);
  std::vector<std::u16string> texts;
  for (const auto& command : surface.Commands())
    if (command.kind == gfx::CommandKind::Text) texts.push_back(command.Text().run.text);
  return texts;
}

}  // namespace

// The bar's buttons are the style's tool buttons: flat at rest, hot under the mouse,
// pressed while held, checked while the Task Panes menu hangs below its button; a
// disabled one is never hot.
TEST_F(TaskPaneHost, TheBarButtonsAreDrawnAsToolButtonsInEachState) {
  host->AddPane(&home, true);
  host->AddPane(&view, false);
  host->UpdatePane(&home, spShow);
  host->UpdatePane(&view, spShow);
  TSpeedButton* back = host->btnBack;
  EXPECT_EQ(BarButtonLook(*back).kind, int(teToolButton));
  EXPECT_EQ(BarButtonLook(*back).state, int(tsNormal));
  back->MouseEnter();
  EXPECT_EQ(BarButtonLook(*back).state, int(tsHot));
  MouseDown(*back, TPoint{3, 3});
  EXPECT_EQ(BarButtonLook(*back).state, int(tsHot | tsPressed));
  MouseUp(*back, TPoint{3, 3});
  back->MouseLeave();
  EXPECT_EQ(BarButtonLook(*back).state, int(tsNormal));
  TSpeedButton* forward = host->btnForward;
  forward->MouseEnter();
  EXPECT_EQ(BarButtonLook(*forward).state, int(tsDisabled)) << "nothing to go forward to";
  unsigned dropped = 0;
  ExpectDialog(u"pmPanes", [this, &dropped](TComponent&) {
    dropped = BarButtonLook(*host->btnPanes).state;
    return false;
  });
  host->btnPanes->MouseEnter();
  Click(*host->btnPanes);
  EXPECT_EQ(dropped & tsChecked, unsigned(tsChecked));
  EXPECT_EQ(BarButtonLook(*host->btnPanes).state, int(tsHot));
}

// The Task Panes button and the close button are bold; the title stands at the left and
// ends in an ellipsis when the bar is too narrow for it.
TEST_F(TaskPaneHost, TheTitleStandsLeftInBoldAndEndsInAnEllipsisWhereItDoesNotFit) {
  // As wide inside as a default panel, its sizing border aside.
  panel->SetDockedWidth(128 + TTBXDockablePanel::kSizingBorder);
  FakePane& longTitle = Make(u"A title far too long for the narrow bar of the pane", 0);
  host->AddPane(&longTitle, true);
  host->UpdatePane(&longTitle, spShow);
  EXPECT_TRUE(host->btnPanes->Font().Style() & fsBold);
  EXPECT_TRUE(host->btnClose->Font().Style() & fsBold);
  EXPECT_FALSE(host->btnBack->Font().Style() & fsBold);
  const std::vector<std::u16string> texts = DrawnTexts(*host->btnPanes);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts[0].ends_with(u"\u2026")) << platform::ToUtf8(texts[0]);
  EXPECT_TRUE(longTitle.title.starts_with(texts[0].substr(0, texts[0].size() - 1)));
  longTitle.title = u"Short";
  host->UpdatePane(&longTitle, spReload);
  EXPECT_EQ(DrawnTexts(*host->btnPanes), std::vector<std::u16string>{u"Short"});
}
