// The form view's task panes, each on its own page in the headless browser and called
// back through window.external as its page does, with the view that owns them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/CustomHelp.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/PasswordDialog.h"
#include "lv/formview/FormTaskPanes.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUtil.h"

namespace {

using platform::ComPtr;

// A list with a wizard of each mode and one of another tool.
constexpr char kWizardList[] =
    "<Wizards>"
    "<Wizard id='chart' source='c.htm' type='diagram' caption='Not a form'/>"
    "<Wizard id='risk' source='r.htm' type='form' caption='Risk &lt;b&gt;table&lt;/b&gt;'/>"
    "<Wizard id='layout' source='l.htm' type='form/design' caption='Layout'/>"
    "<Wizard id='sign' source='s.htm' type='form' caption='Sign-off'/>"
    "</Wizards>";

// Fixture that joins a form view, its panes and a headless browser. Open creates the view, Show
// loads a pane's page with the pane as window.external, and Eval and the helpers built on it read
// the page back. Calls run both ways: tests call the pane and look at the page, or run page script
// and look at the form or the host. The page refers to a pane that belongs to the view, so it must
// be closed before the view is deleted.
class FormTaskPanesTest : public FormViewTest {
 protected:
  // The browser lets go of the pane first, since the base teardown comes after it and the panes go
  // with their view. The task pane service is unregistered only if the test had called Fake().
  void TearDown() override {
    browser.SetExternal(nullptr);
    browser.Close();
    SetFormWizardListForTesting("");
    if (fake) GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
    FormViewTest::TearDown();
  }
  // The view also becomes the active one of the event handler, which is a single instance shared
  // by all tests.
  TFormView* Open(const char16_t* mode, const char* html = formviewtest::kFormHtml) {
    view = OpenForm(html, mode);
    CEventHandler::Instance().SetActiveView(view);
    return view;
  }
  // Registers a host that records which panes are added, removed and shown. The pointer is kept
  // for the tests to read, and a non-null value tells TearDown that there is a registration to
  // end.
  panetest::FakeTaskPanes& Fake() {
    fake = new CServiceObject<panetest::FakeTaskPanes>();
    GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, fake);
    return *fake;
  }
  void UseWizardList(const std::string& xml) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "lv_form_wizards_test.xml";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before its path is handed on. Each call overwrites the same file.
    std::ofstream(file) << xml;
    SetFormWizardListForTesting(file.string());
  }
  // The pane is passed twice in two roles: as the task pane that names the page and as the object
  // whose methods the page's scripts call. The tests take an empty result as a failure to show the
  // page.
  template <class Pane>
  std::string Show(Pane& pane) {
    return panetest::ShowPage(browser, pane, pane);
  }
  std::string Eval(const std::u16string& expression) { return panetest::Eval(browser, expression); }
  std::string Display(const char16_t* id) {
    return Eval(u"document.getElementById('" + std::u16string(id) + u"').style.display");
  }
  std::string Text(const char16_t* id) {
    return Eval(u"document.getElementById('" + std::u16string(id) + u"').innerText");
  }
  // How many `tag` elements the element of the id holds.
  std::string Count(const char16_t* id, const char16_t* tag) {
    // Eval returns text, so the number is turned into a string and compared as "0" or "2". A count
    // of "0" for a tag shows that markup in a value was not parsed into elements.
    return Eval(u"String(document.getElementById('" + std::u16string(id) + u"').getElementsByTagName('" +
                std::u16string(tag) + u"').length)");
  }
  // The index starts at 0 and counts the links in the list on the page, not the entries in the
  // wizard file.
  std::string LinkText(int index) {
    return Eval(u"document.getElementById('wizard_list').getElementsByTagName('a')[" +
                platform::FromUtf8(std::to_string(index)) + u"].innerText");
  }
  // Selects the page elements of the ids as one control selection.
  void SelectControls(std::initializer_list<const char16_t*> ids) {
    // The range is created from the body and filled one element at a time. The selection of the
    // page changes only at select(), so two controls become selected together and not one after
    // the other.
    auto document = view->Document();
    ComPtr<IHTMLElement> body;
    document->get_body(ComOut(body));
    ComPtr<IDispatch> made;
    webtext::QueryAs<IHTMLElement2>(body.get(), IID_IHTMLElement2)->createControlRange(ComOut(made));
    auto range = webtext::QueryAs<IHTMLControlRange>(made.get(), IID_IHTMLControlRange);
    for (const char16_t* id : ids)
      range->add(webtext::QueryAs<IHTMLControlElement>(ById(view, id).get(), IID_IHTMLControlElement).get());
    range->select();
  }

  void SwitchToFillOut() { view->SwitchDesignFillout(EHtmlPageMode::kFillOut, TFormView::ESwitch::kIfChanged); }

  TFormView* view = nullptr;
  CServiceObject<panetest::FakeTaskPanes>* fake = nullptr;
  html::browser::HtmlBrowser browser;
};

// Reads a page from the locale's panes folder byte for byte. A file that cannot be opened gives an
// empty string, which the caller must check for.
std::string PageText(const std::string& page) {
  std::ifstream in(platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "panes/" + page, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Collects the names a pane answers to through window.external. The dispatch table has no length:
// it ends at the entry whose name is null.
template <class Pane>
std::set<std::string> ScriptMethods() {
  std::set<std::string> names;
  for (const CDispatchEntry<Pane>* entry = Pane::DispatchTable(); entry->name; ++entry)
    names.insert(platform::ToUtf8(entry->name));
  return names;
}

// Every element id and script the panes use is on their page, and every method a page
// calls through window.external is one its pane offers.
TEST(FormTaskPanePages, HoldWhatThePanesUseAndCallOnlyWhatTheyOffer) {
  // One row ties a page to its pane: the ids and scripts that must be on the page, and the methods
  // the pane offers to it. An empty list means that nothing of that sort is required.
  struct Case {
    const char* page;
    std::vector<const char*> ids;
    std::vector<const char*> scripts;
    std::set<std::string> methods;
  } cases[] = {
      {"form_tasks.htm",
       {"coach_text", "coach_blurb", "help_text", "layouttable", "layout_blurb", "datatable", "data_blurb",
        "insertcontrols", "insert_blurb", "controlsummary", "summary_blurb", "datasharesummary", "datashare_blurb",
        "wizards", "wizards_blurb"},
       {"on_enable_insert_layouttable", "on_disable_insert_layouttable", "on_enable_insert_datatable",
        "on_disable_insert_datatable", "on_enable_insert_control", "on_disable_insert_control"},
       ScriptMethods<CFormTaskPane>()},
      {"form_wizards.htm", {}, {"addWizard"}, ScriptMethods<CFormWizardTaskPane>()},
      {"form_controls.htm",
       {"help_text"},
       {"on_enable_insert_control", "on_disable_insert_control", "on_enable_insert_optsection",
        "on_disable_insert_optsection"},
       ScriptMethods<CFormControlTaskPane>()},
      {"form_control_summary.htm",
       {"help_text", "control_type", "control_name", "data_type", "sharing_enabled", "read_only", "formula", "format",
        "editproperties"},
       {"setErrorMessage"},
       ScriptMethods<CFormControlSummaryTaskPane>()},
      {"form_protect_document.htm",
       {"help_text", "start_section", "end_section"},
       {},
       ScriptMethods<CFormProtectionTaskPane>()},
  };
  // Captures the name between "window.external." and the opening bracket, so
  // "window.external.showWizard(1)" gives "showWizard". Only calls written out in this form are
  // found.
  const std::regex called(R"(window\.external\.(\w+)\()");
  for (const Case& c : cases) {
    const std::string html = PageText(c.page);
    ASSERT_FALSE(html.empty()) << c.page;
    // The search is for the literal text with double quotes, so an id written with single quotes
    // on a page would count as absent.
    for (const char* id : c.ids)
      EXPECT_NE(html.find("id=\"" + std::string(id) + "\""), std::string::npos) << c.page << " " << id;
    for (const char* script : c.scripts)
      EXPECT_NE(html.find("function " + std::string(script) + "("), std::string::npos) << c.page << " " << script;
    int calls = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), called); it != std::sregex_iterator(); ++it, ++calls)
      EXPECT_TRUE(c.methods.count((*it)[1].str())) << c.page << " calls " << (*it)[1].str();
    // Without this, a page in which the pattern matches nothing would pass, as the loop above
    // would have checked no call at all.
    EXPECT_GT(calls, 0) << c.page;
  }
}

TEST_F(FormTaskPanesTest, EachPaneNamesItsRecordAndItsPage) {
  Open(u"-1");
  TFormPanes& panes = view->Panes();
  // The expected record of each pane. `page` is relative to the locale's resource folder, and it
  // is checked both as the path the pane reports and as a file that exists.
  struct Case {
    ITaskPane* pane;
    const char16_t* title;
    int flags;
    GUID id;
    const char* page;
  } cases[] = {
      {&panes.tasks, u"Form Tasks", 4, kFormTasksPaneId, "panes/form_tasks.htm"},
      {&panes.wizards, u"Form Wizards", 0, kFormWizardsPaneId, "panes/form_wizards.htm"},
      {&panes.controls, u"Insert Controls", 4, kFormControlsPaneId, "panes/form_controls.htm"},
      {&panes.summary, u"Control Summary", 0, kFormControlSummaryPaneId, "panes/form_control_summary.htm"},
      {&panes.protection, u"Protect Document", 0, kFormProtectionPaneId, "panes/form_protect_document.htm"},
  };
  const std::string folder = platform::ToUtf8(groundwork::GetLocaleResourcePath(true));
  for (const Case& c : cases) {
    TaskPaneInfo info{};
    c.pane->GetInfo(&info);
    EXPECT_EQ(std::u16string(info.title), c.title);
    EXPECT_EQ(info.kind, 2) << c.page;
    EXPECT_EQ(info.flags, c.flags) << c.page;
    EXPECT_EQ(info.paneId, c.id) << c.page;
    EXPECT_EQ(panetest::PagePath(*c.pane), folder + c.page);
    EXPECT_TRUE(c.pane->CanLeave());
    EXPECT_TRUE(std::filesystem::exists(folder + c.page)) << c.page;
  }
}

// Which links the Form Tasks page shows, by mode and by the wizards of the mode.
TEST_F(FormTaskPanesTest, TheTasksPageShowsTheDesignLinksInDesignModeAndTheWizardsOnlyWhenThereAreAny) {
  // The two results are independent: the design links follow the mode alone, the wizard links need
  // a wizard of that mode. A list with only a form/design wizard therefore shows no wizard link
  // while filling out, and a text that is not XML counts as a list without wizards.
  struct Case {
    const char16_t* mode;
    const char* list;
    const char* designLinks;
    const char* wizards;
  } cases[] = {
      {u"-1", kWizardList, "block", "block"},
      {u"0", kWizardList, "none", "block"},
      {u"0", "<Wizards><Wizard type='form/design' caption='Only design'/></Wizards>", "none", "none"},
      {u"-1", "<Wizards><Wizard type='form' caption='Only fill-out'/></Wizards>", "block", "none"},
      {u"0", "not a list", "none", "none"},
  };
  for (const Case& c : cases) {
    // The list is put in place before the view is opened and the page shown. Each row gets a view
    // of its own.
    UseWizardList(c.list);
    Open(c.mode);
    ASSERT_NE(Show(view->Panes().tasks), "");
    for (const char16_t* id : {u"layouttable", u"layout_blurb", u"datatable", u"data_blurb", u"insertcontrols",
                               u"insert_blurb", u"controlsummary", u"summary_blurb"})
      EXPECT_EQ(Display(id), c.designLinks) << c.list << " " << platform::ToUtf8(id);
    for (const char16_t* id : {u"wizards", u"wizards_blurb"}) EXPECT_EQ(Display(id), c.wizards) << c.list;
    for (const char16_t* id : {u"datasharesummary", u"datashare_blurb"}) EXPECT_EQ(Display(id), "none");
    Eval(u"String(window.external.showDataSharingSummary())");
    EXPECT_EQ(vcltest::PendingScripts(), 0);
    // The page's scripts hold the pane, which goes with the view: the page goes first.
    browser.SetExternal(nullptr);
    browser.Close();
    delete view;
  }
  // The last view was deleted inside the loop, so the member must not keep its address.
  view = nullptr;
}

TEST_F(FormTaskPanesTest, TheCoachTitleGoesInAsText) {
  Open(u"0");
  CCustomHelp* coach = form->GetCustomHelp();
  ASSERT_NE(coach, nullptr);
  // Put in as HTML, this title would create an image whose failing source calls back into the
  // pane. The checks below cover each stage: the title reads as typed, no img element exists, and
  // the host was asked to show nothing.
  coach->SetTitle(u"<img src=x onerror=window.external.showWizards()>Risk");
  coach->SetLocation(u"https://example.org/coach.htm");
  // The recording host has to be registered before the page is shown, or a call made while the
  // title goes in would leave no trace.
  panetest::FakeTaskPanes& panes = Fake();
  ASSERT_NE(Show(view->Panes().tasks), "");
  EXPECT_EQ(Text(u"coach_text"), "Coach (<img src=x onerror=window.external.showWizards()>Risk)");
  EXPECT_EQ(Count(u"coach_text", u"img"), "0");
  EXPECT_TRUE(panes.showing.empty());
}

TEST_F(FormTaskPanesTest, TheWizardsPaneListsTheWizardsOfTheModeAndRunsTheOneOfTheWholeList) {
  UseWizardList(kWizardList);
  // The router keeps the value of command 185 on its item.
  auto* list = new vcl::TActionList(vcl::Application);
  auto* action = new vcl::TAction(list);
  action->SetActionList(list);
  CEventHandler::Instance().AddItem(cmd::kFormInsertControl, action, cmKeepExecute);
  Open(u"0");
  ASSERT_NE(Show(view->Panes().wizards), "");
  // Of the four entries only "risk" and "sign" have the type for filling out. Their captions are
  // unescaped once, by the XML reader, and the tags that result must appear as plain characters.
  EXPECT_EQ(Count(u"wizard_list", u"a"), "2");
  EXPECT_EQ(LinkText(0), "Risk <b>table</b>");
  EXPECT_EQ(Count(u"wizard_list", u"b"), "0");
  EXPECT_EQ(LinkText(1), "Sign-off");
  // The second listed is the fourth of the file; the viewer finds no page for it and
  // opens nothing, but the index is recorded under command 185.
  Eval(u"String(window.external.showWizard(1))");
  EXPECT_EQ(CEventHandler::Instance().GetValue(cmd::kFormInsertControl), 1);
}

TEST_F(FormTaskPanesTest, WizardListsAreReadByTypeInDocumentOrder) {
  // `wanted` pairs a caption with the wizard's number, which starts at 1 and counts the entries of
  // other types too. In kWizardList "chart" is 1, so the two fill-out wizards are 2 and 4 and the
  // design one is 3. The root and element names and the type are matched with case, and a missing
  // caption gives an empty one without dropping the entry.
  struct Case {
    const char* xml;
    EWizardMode mode;
    std::vector<std::pair<std::string, int>> wanted;
  } cases[] = {
      {kWizardList, EWizardMode::kFillOut, {{"Risk <b>table</b>", 2}, {"Sign-off", 4}}},
      {kWizardList, EWizardMode::kDesign, {{"Layout", 3}}},
      {"<Other><Wizard type='form' caption='x'/></Other>", EWizardMode::kFillOut, {}},
      {"<Wizards><wizard type='form' caption='lower'/><Wizard type='Form' caption='case'/></Wizards>",
       EWizardMode::kFillOut,
       {}},
      {"<Wizards><Wizard type='form'/></Wizards>", EWizardMode::kFillOut, {{"", 1}}},
      {"", EWizardMode::kFillOut, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, int>> got;
    for (const TFormWizard& wizard : FormWizardCaptions(c.xml, c.mode))
      got.emplace_back(platform::ToUtf8(wizard.caption), wizard.number);
    EXPECT_EQ(got, c.wanted) << c.xml;
  }
  std::string many = "<Wizards>";
  // Ten entries more than the limit, to show that the surplus is cut off and the list is not
  // rejected as a whole.
  for (size_t i = 0; i < kMaxFormWizards + 10; ++i) many += "<Wizard type='form' caption='w'/>";
  EXPECT_EQ(FormWizardCaptions(many + "</Wizards>", EWizardMode::kFillOut).size(), kMaxFormWizards);
}

// The command update: one control selected enables the properties button with no message;
// two, or none, disable it with the message.
TEST_F(FormTaskPanesTest, TheSummaryFollowsASingleSelectedControl) {
  Open(u"-1");
  CFormControlSummaryTaskPane& summary = view->Panes().summary;
  ASSERT_NE(Show(summary), "");
  const std::string message = platform::ToUtf8(LoadLvString(IDS_FORM_SELECT_SINGLE_CONTROL));
  // Compared with its literal text, because an empty or wrong resource string would otherwise be
  // compared with itself below. The steps keep message.c_str(), so `message` must stay alive and
  // unchanged until they are done.
  ASSERT_EQ(message, "Select a single control to view the summary.");
  struct Step {
    std::vector<const char16_t*> selected;
    const char* disabled;
    const char* error;
    const char* name;
  } steps[] = {
      {{u"A1", u"A2"}, "true", message.c_str(), ""},
      {{u"A2"}, "false", "", "Total"},
      {{u"A1", u"A5"}, "true", message.c_str(), ""},
      {{u"A1"}, "false", "", "Owner"},
  };
  for (const Step& step : steps) {
    // SelectControls takes an initializer list, which cannot be made from a vector, hence one call
    // for each size.
    if (step.selected.size() == 1)
      SelectControls({step.selected[0]});
    else
      SelectControls({step.selected[0], step.selected[1]});
    // The summary is brought up to date by the command update, so it has to run after each
    // selection and before the page is read.
    view->OnUpdateCommands();
    EXPECT_EQ(Eval(u"String(document.getElementById('editproperties').disabled)"), step.disabled);
    EXPECT_EQ(Text(u"error_message"), step.error);
    EXPECT_EQ(Text(u"control_name"), step.name);
  }
}

TEST_F(FormTaskPanesTest, TheSummaryReadsOutTheControlAsText) {
  // The attributes carry escaped tags that become real ones once the page is parsed. If the pane
  // wrote a value as HTML, it would create i, b or u elements in the summary.
  Open(u"-1",
       "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>"
       "<span clv:control=\"formula\" id=\"F\" clv:controlname=\"&lt;i&gt;Sum&lt;/i&gt;\" clv:datatype=\"decimal\" "
       "clv:formula=\"&lt;b&gt;1&lt;/b&gt;+2\" clv:read-only=\"true\" "
       "clv:format=\"type:currency;currency-symbol:1031;dec-place:&lt;u&gt;2&lt;/u&gt;\"></span>"
       "<span clv:control=\"text\" id=\"T\" clv:controlname=\"Owner\" clv:datatype=\"text\" "
       "clv:datasrc=\"/gone/owner\"></span>"
       "<div clv:control=\"optionalsection\" id=\"O\" clv:controlname=\"Hidden\"></div>"
       "</body></html>");
  CFormControlSummaryTaskPane& summary = view->Panes().summary;
  ASSERT_NE(Show(summary), "");
  // What is shown differs from the attributes: "decimal" reads "numeric", a control without a data
  // source is not shared, and one whose source leads nowhere says so. The format begins with the
  // type in the attribute but ends with it in the text, and currency symbol 1031 appears as the
  // euro sign. The optional section shows no name although it has one.
  struct Case {
    const char16_t* id;
    std::vector<std::pair<const char16_t*, const char*>> fields;
  } cases[] = {
      {u"F",
       {{u"control_type", "formula"},
        {u"control_name", "<i>Sum</i>"},
        {u"data_type", "numeric"},
        {u"sharing_enabled", "N"},
        {u"read_only", "Y"},
        {u"formula", "<b>1</b>+2"},
        {u"format",
         "currency-symbol: \u20ac"
         "dec-place: <u>2</u>type: currency"}}},
      {u"T", {{u"control_name", "Owner"}, {u"data_type", "text"}, {u"sharing_enabled", "Invalid data source"}}},
      {u"O", {{u"control_type", "optionalsection"}, {u"control_name", ""}}},
  };
  // The same page is used for all rows, so values of the control before must be replaced. The
  // optional section comes last and has to empty the name left by the text control.
  for (const Case& c : cases) {
    summary.UpdateSummary(ById(view, c.id).get());
    for (const auto& [field, text] : c.fields) EXPECT_EQ(Text(field), text) << platform::ToUtf8(field);
    for (const char16_t* tag : {u"i", u"b", u"u"}) EXPECT_EQ(Count(u"summary", tag), "0");
  }
  EXPECT_EQ(Count(u"format", u"br"), "0");  // the optional section has no format
  // The formula control has a format of three parts, and each adds one line break element. Going
  // back to it also fills fields that the optional section had emptied.
  summary.UpdateSummary(ById(view, u"F").get());
  EXPECT_EQ(Count(u"format", u"br"), "3");
  // Null stands for no control and must clear the fields that the formula control has just filled.
  summary.UpdateSummary(nullptr);
  for (const char16_t* field : {u"control_type", u"control_name", u"data_type", u"formula", u"format"})
    EXPECT_EQ(Text(field), "");
}

TEST_F(FormTaskPanesTest, InsertStatesRunThePageScriptsOnlyWhenTheyChange) {
  Open(u"-1");
  CFormTaskPane& tasks = view->Panes().tasks;
  ASSERT_NE(Show(tasks), "");
  EXPECT_EQ(Eval(u"document.getElementById('datatable').className"), "");
  // The page's scripts set this class to "off" or to nothing. A value they never use survives only
  // as long as no script runs, so it reveals a call that was not needed.
  Eval(u"document.getElementById('datatable').className = 'marked'");
  tasks.EnableInsertDataTable(true);  // unchanged: the page keeps its mark
  EXPECT_EQ(Eval(u"document.getElementById('datatable').className"), "marked");
  tasks.EnableInsertDataTable(false);
  EXPECT_EQ(Eval(u"document.getElementById('datatable').className"), "off");
  tasks.EnableInsertDataTable(true);
  EXPECT_EQ(Eval(u"document.getElementById('datatable').className"), "");
  CFormControlTaskPane& controls = view->Panes().controls;
  // The browser now shows the other pane's page, so from here on the ids are those of
  // form_controls.htm. Both of its insert states start as enabled, which makes the first false a
  // change.
  ASSERT_NE(Show(controls), "");
  controls.EnableInsertOptionalSection(false);
  EXPECT_EQ(Eval(u"document.getElementById('optsection').className"), "off");
  controls.EnableInsertControl(false);
  EXPECT_EQ(Eval(u"document.getElementById('controls').className"), "off");
}

TEST_F(FormTaskPanesTest, TheViewAddsItsPanesByModeAndShowsAgainThePaneItLeftOn) {
  // The host is registered before the view is activated, so that the panes added on activation are
  // recorded.
  panetest::FakeTaskPanes& panes = Fake();
  Open(u"-1");
  TFormPanes& own = view->Panes();
  view->OnActivate();
  auto added = [&](ITaskPane* pane) {
    for (const auto& [p, show] : panes.added)
      if (p == pane) return true;
    return false;
  };
  // The tasks pane must be the first one added, and the only check on the flag that comes with it
  // is made here. The order of the others is left open.
  EXPECT_EQ(panes.added.front(), std::make_pair(static_cast<ITaskPane*>(&own.tasks), true));
  EXPECT_TRUE(added(&own.controls) && added(&own.summary) && added(&own.protection));
  EXPECT_EQ(panes.showing.back(), &own.tasks);
  // Stands for a user who has moved to the wizards pane. The view asks the host for the active
  // pane when it is deactivated, and must return to that one instead of the tasks.
  panes.active = &own.wizards;
  view->OnDeactivate();
  EXPECT_EQ(panes.removed.size(), 5u);
  // Only the additions are cleared. The panes shown keep accumulating, so the checks look at the
  // last entry.
  panes.added.clear();
  view->OnActivate();
  EXPECT_EQ(panes.showing.back(), &own.wizards);
  EXPECT_EQ(panes.shown.back(), spOtherKindOnly);
  // Fill-out mode takes the design panes away and shows the tasks.
  panes.removed.clear();
  view->OnFillOutClick(nullptr);
  EXPECT_NE(std::find(panes.removed.begin(), panes.removed.end(), &own.controls), panes.removed.end());
  EXPECT_NE(std::find(panes.removed.begin(), panes.removed.end(), &own.summary), panes.removed.end());
  EXPECT_EQ(panes.showing.back(), &own.tasks);
}

// A coach switched on or off while the form is active comes into the host or leaves it at
// once, not at the next activation.
TEST_F(FormTaskPanesTest, TheCoachPaneFollowsTheCoachWhileTheFormIsActive) {
  panetest::FakeTaskPanes& panes = Fake();
  Open(u"0");
  view->Activate();
  ITaskPane* coachPane = &view->Panes().coach;
  // Counts instead of a yes or no, so that a coach pane added or removed twice would be noticed.
  auto added = [&] {
    return std::count_if(panes.added.begin(), panes.added.end(),
                         [&](const auto& entry) { return entry.first == coachPane; });
  };
  auto removed = [&] { return std::count(panes.removed.begin(), panes.removed.end(), coachPane); };
  ASSERT_EQ(added(), 0);
  CCustomHelp* coach = form->GetCustomHelp();
  // Two properties are set, but the pane must come into the host exactly once. A title alone does
  // not make a coach; the location is what the later steps switch on and off.
  coach->SetTitle(u"Guide");
  coach->SetLocation(u"https://example.org/coach.htm");
  EXPECT_EQ(added(), 1) << "added while the view is active";
  // The coach is made the pane in front, so that switching it off obliges the view to show another
  // one, the tasks.
  panes.active = coachPane;
  coach->SetLocation(u"");
  EXPECT_EQ(removed(), 1) << "a coach switched off leaves the host";
  EXPECT_NE(std::find(panes.showing.begin(), panes.showing.end(), &view->Panes().tasks), panes.showing.end());
  view->Deactivate();
  // Cleared after the deactivation, so any addition counted below can only come from the new
  // location.
  panes.added.clear();
  coach->SetLocation(u"https://example.org/coach.htm");
  EXPECT_EQ(added(), 0) << "an inactive view waits for its activation";
}

TEST_F(FormTaskPanesTest, AProtectedFormRefusesDesignModeAndItsPaneEndsTheProtectionWithThePassword) {
  panetest::FakeTaskPanes& panes = Fake();
  Open(u"0");
  CFormProtectionTaskPane& protection = view->Panes().protection;
  ASSERT_NE(Show(protection), "");
  EXPECT_EQ(Display(u"start_section"), "block");
  EXPECT_EQ(Display(u"end_section"), "none");
  // The form keeps the hash of the password, while the dialog further down is given the plain
  // word. Ending the protection works only if both go through the same hash.
  form->SetPassword(groundwork::HashString(u"secret").c_str());
  form->SetProtection(1);
  ASSERT_EQ(form->GetProtection(), 1);
  // The answer to the refusal must be waiting before the click, since the message is modal. The
  // count of pending scripts then shows whether the message appeared.
  vcltest::ExpectModalResult(u"TMessageForm", vcl::mrOk);
  view->OnDesignClick(nullptr);
  EXPECT_FALSE(view->IsDesignMode());
  EXPECT_EQ(vcltest::PendingScripts(), 0) << "the refusal is said";
  EXPECT_EQ(platform::ToUtf8(LoadLvString(IDS_FORM_PROTECTED_NO_DESIGN)),
            "This form is protected. You must turn off protection to enter design mode.");
  // The refusal also leads to the way out: the protection pane is brought forward with the dock
  // opened, and its page, already loaded, switches to the section that ends the protection.
  EXPECT_EQ(panes.showing.back(), &protection);
  EXPECT_EQ(panes.shown.back(), spOpenDock);
  EXPECT_EQ(Display(u"start_section"), "none");
  EXPECT_EQ(Display(u"end_section"), "block");
  vcltest::ExpectModal(u"TPasswordDialog", [](vcl::TCustomForm& made) {
    auto& dialog = static_cast<TPasswordDialog&>(made);
    dialog.ebPassword->SetText(u"secret");
    dialog.btnOk->Click();
    vcltest::TryCloseModal(made);
  });
  // The page has one method for both directions. On a protected form it asks for the password and
  // lifts the protection; the next click on design mode then goes through.
  Eval(u"String(window.external.protectDocument())");
  EXPECT_EQ(form->GetProtection(), 0);
  EXPECT_EQ(Display(u"start_section"), "block");
  view->OnDesignClick(nullptr);
  EXPECT_TRUE(view->IsDesignMode());
}

// The password is optional: without one the form is protected all the same, and the pane
// lifts that protection again without asking.
TEST_F(FormTaskPanesTest, StartingProtectionStoresTheLevelAndPasswordOfTheDialog) {
  // `*typed` is the first character, so it is zero for the empty password. The checks use it to
  // tell the two rounds apart.
  for (const char16_t* typed : {u"secret", u""}) {
    SCOPED_TRACE(groundwork::ToUtf8(typed));
    Open(u"0");
    CFormProtectionTaskPane& protection = view->Panes().protection;
    ASSERT_NE(Show(protection), "");
    // Inside this script `form` is the dialog and hides the fixture's form of the same name. The
    // password is typed into both boxes, as a new one has to be confirmed.
    vcltest::ExpectModal(u"TPasswordDialog", [typed](vcl::TCustomForm& form) {
      auto& dialog = static_cast<TPasswordDialog&>(form);
      dialog.ebPassword->SetText(typed);
      dialog.ebConfirm->SetText(typed);
      dialog.btnOk->Click();
      vcltest::TryCloseModal(form);
    });
    Eval(u"String(window.external.protectDocument())");
    EXPECT_EQ(form->GetProtection(), 1);
    EXPECT_EQ(std::u16string(form->GetPassword()).empty(), !*typed);
    EXPECT_TRUE(protection.IsProtected());
    EXPECT_EQ(Display(u"end_section"), "block");
    if (!*typed) {
      Eval(u"String(window.external.protectDocument())");  // no dialog is expected
      EXPECT_EQ(form->GetProtection(), 0);
      EXPECT_FALSE(protection.IsProtected());
    }
    // The next round opens another view, so this one is taken down here in the same order as in
    // TearDown: the page first, then the view with its panes.
    browser.SetExternal(nullptr);
    browser.Close();
    delete view;
    view = nullptr;
  }
}

// Each pane as the host shows it, beside a design page with one control selected.
TEST_F(FormTaskPanesTest, PicturesOfThePanes) {
  UseWizardList(kWizardList);
  Open(u"-1");
  auto* host = vcl::New<vcl::TForm>(vcl::Application);
  host->SetBounds(0, 0, 260, 420);
  // The browser control is owned by the host window, so deleting the host at the end frees it as
  // well.
  auto* pane = new vcl::TCppWebBrowser(host);
  pane->SetParent(host);
  pane->SetAlign(vcl::alClient);
  host->Show();
  SelectControls({u"A2"});
  TFormPanes& panes = view->Panes();
  // A fatal check inside a lambda leaves only the lambda. A pane that fails to load is reported
  // under its picture's name, and the remaining pictures are still taken.
  auto picture = [&](ITaskPane& shown, IDispatch& external, const char* name) {
    ASSERT_FALSE(panetest::ShowPage(pane->Browser(), shown, external).empty()) << name;
    // The command update passes the selection and the insert states on to the page, and processing
    // the messages lets the window paint before it is captured.
    view->OnUpdateCommands();
    vcl::Application->ProcessMessages();
    EXPECT_FALSE(vcltest::SaveScreenshot(*host, name).empty());
  };
  picture(panes.tasks, panes.tasks, "form_pane_tasks.png");
  picture(panes.controls, panes.controls, "form_pane_controls.png");
  picture(panes.summary, panes.summary, "form_pane_summary.png");
  picture(panes.protection, panes.protection, "form_pane_protection.png");
  // The wizards pane lists the wizards of the current mode, so the switch decides which captions
  // are in the picture. The tasks pane is taken a second time to show it without the design links.
  SwitchToFillOut();
  picture(panes.wizards, panes.wizards, "form_pane_wizards.png");
  picture(panes.tasks, panes.tasks, "form_pane_tasks_fillout.png");
  // The page must drop its reference to the pane before the control goes. The view and its panes
  // are still alive here and are left to TearDown.
  pane->Browser().SetExternal(nullptr);
  delete host;
}

}  // namespace
