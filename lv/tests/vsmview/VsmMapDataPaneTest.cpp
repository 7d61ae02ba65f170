// The Map Calculations pane on its own page in the headless browser: the page's contract,
// entered values in the user's number form, computed fields through the map data's
// notification (the "*" of a formula without a value is the data panes' common part's),
// a refused value, the sections and the focus, the customer-demand box,
// the timeline help; and a picture of the pane beside the map.

#include <memory>
#include <string>

#include "core/vsm/CatalogVsm.h"
#include "core/vsm/VsmMapData.h"
#include "groundwork/NumberUtil.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "lv/tests/vsmview/VsmViewFixture.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/vsmview/VsmMapDataTaskPane.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/webctl/CppWebBrowser.h"
#include "presenters/tools/TaskPaneViewModel.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace {

// Help answers are fixed except for timelineHelp, which a test can flip between two showings of
// the page.
class CMapHelp final : public presenters::IValueStreamMapMapDataTaskPaneViewModel {
 public:
  int GetHelpCommand() override { return 1; }
  int GetHelpContext() override { return 230; }
  const char16_t* GetHelpText() override { return u"Map calculations help"; }
  bool IsTimelineHelpVisible() override { return timelineHelp; }
  bool timelineHelp = true;
};

// The view comes from the base fixture, the pane from the view and the data from the map; the
// fixture deletes none of them itself. The browser is its own member and is closed in TearDown.
class VsmMapDataPaneTest : public VsmViewTest {
 protected:
  void SetUp() override {
    VsmViewTest::SetUp();
    view = Open();
    pane = view->MapDataPane();
    data = map.GetMapData();
  }
  void TearDown() override {
    // Deleting a form takes it out of the screen's list, so the loop runs from the end down to
    // keep the remaining indexes valid.
    for (int i = vcl::Screen->FormCount() - 1; i >= 0; --i)
      if (auto* balloon = dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i))) delete balloon;
    pane->SaveState("");
    // The page lets go of its external object and closes before the base fixture's TearDown, which
    // takes down the view the pane came from.
    browser.SetExternal(nullptr);
    browser.Close();
    // The service is registered by the focus test alone; in the others fake stays null and there
    // is nothing to unregister.
    if (fake) GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
    VsmViewTest::TearDown();
  }
  std::string Show() { return panetest::ShowPage(browser, *pane, *pane); }
  std::string Eval(const std::u16string& expression) { return panetest::Eval(browser, expression); }
  // The second argument is any property path: "takttime_section" with "style.display" reads that
  // element's inline display. String() turns the result into text, so a check box compares as
  // "true" or "false".
  std::string Field(const char16_t* id, const char16_t* what = u"value") {
    return Eval(u"String(document.getElementById('" + std::u16string(id) + u"')." + what + u")");
  }
  // Assigning value from script raises no change event, so the text stays on the page until the
  // pane reads it in CanLeave. The text goes between single quotes and must contain neither a
  // quote nor a backslash.
  void Type(const char16_t* id, const std::u16string& text) {
    Eval(u"String(document.getElementById('" + std::u16string(id) + u"').value = '" + text + u"')");
  }
  // With no active element this gives "null", and an element without an id gives an empty string.
  std::string Focused() { return Eval(u"String(document.activeElement && document.activeElement.id)"); }
  // The text the pane shows for a stored value of the field.
  static std::string Shown(const char16_t* field, const std::u16string& raw) {
    CCatalogVSMMapData catalog;
    return platform::ToUtf8(catalog.GetDisplayValue(field, raw.c_str()));
  }
  // Writes the number as the user would type it, so the input follows the user's number format,
  // whatever its decimal sign.
  static std::u16string User(double value) { return groundwork::DoubleToStr(value, groundwork::eUserFormat); }
  int Balloons() {
    int count = 0;
    // The comparison adds 1 for a balloon and 0 for any other form.
    for (int i = 0; i < vcl::Screen->FormCount(); ++i) count += dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i)) != 0;
    return count;
  }

  TVsmView* view = nullptr;
  CVsmMapDataTaskPane* pane = nullptr;
  CVsmMapData* data = nullptr;
  CServiceObject<panetest::FakeTaskPanes>* fake = nullptr;
  html::browser::HtmlBrowser browser;
};

TEST_F(VsmMapDataPaneTest, ThePageHasEveryElementAndFunctionThePaneUses) {
  TaskPaneInfo info{};
  pane->GetInfo(&info);
  EXPECT_EQ(std::u16string(info.title), u"Map Calculations");
  EXPECT_EQ(info.paneId, kVsmMapDataPaneId);
  const std::string page = panetest::PagePath(*pane);
  ASSERT_TRUE(page.ends_with("/panes/vsm_mapdata.htm"));
  // The script gathers the ids and the declared function names, then prints the wanted names found
  // in neither, or "all" if none is missing. A failure therefore lists exactly the names the page
  // lacks.
  const std::string script =
      "import sys, html.parser, re\n"
      "ids = set()\n"
      "class P(html.parser.HTMLParser):\n"
      "  def handle_starttag(self, tag, attrs):\n"
      "    d = dict(attrs)\n"
      "    if 'id' in d: ids.add(d['id'])\n"
      "text = open(sys.argv[1], encoding='utf-8').read()\n"
      "P().feed(text)\n"
      "want = sys.argv[2].split()\n"
      "funcs = set(re.findall(r'function (\\w+)', text))\n"
      "print(' '.join(w for w in want if w not in ids and w not in funcs) or 'all')\n";
  const std::string wanted =
      "breakminutespershift customerdemand totaldistance dayspermonth daysperweek hourspershift hoursperday "
      "leadtime shiftsperday takttime totalcycletime wiptime totalvatime totalnvatime customerdemandunits "
      "takttimeunits totaldistanceunits leadtimeunits totalcycletimeunits totalvatimeunits totalnvatimeunits "
      "wiptimeunits takttime_section takttime_toggle vsmsummary_section vsmsummary_toggle togglecustomerdemandbox "
      "timelinehelp helptext set_value set_title hideElement set_showCustomerDemandBox";
  EXPECT_EQ(lvtest::RunTool("python3 -c " + lvtest::ShellQuoted(script) + " " + lvtest::ShellQuoted(page) + " " +
                            lvtest::ShellQuoted(wanted)),
            "all\n");
}

// The commit stores the demand; the takt time then follows through the map data's own
// notification, which refreshes every field.
TEST_F(VsmMapDataPaneTest, AnEnteredDemandIsStoredAndTheTaktTimeFollowsThroughTheNotification) {
  data->SetProperty(u"hourspershift", u"7.5");
  ASSERT_NE(Show(), "");
  EXPECT_EQ(Field(u"shiftsperday"), "1");
  Type(u"customerdemand", User(460.5));
  // CanLeave does the commit: it takes the typed text from the page into the map data and answers
  // whether the host may leave the pane.
  EXPECT_TRUE(pane->CanLeave());
  // The stored form is fixed, with a point, even where the user's form of the same number is
  // written differently.
  EXPECT_EQ(std::u16string(data->GetCustomerDemand()), u"460.5");
  // Without this check, a takt time that was never computed could pass the next comparison as
  // blank against blank.
  ASSERT_NE(std::u16string(data->GetTaktTime()), u"");
  EXPECT_EQ(Field(u"takttime"), Shown(u"takttime", data->GetTaktTime()));
  // A change made elsewhere shows too, with its unit.
  data->SetProperty(u"shiftsperday", u"2");
  data->SetProperty(u"takttimeunits", u"0");
  EXPECT_EQ(Field(u"shiftsperday"), "2");
  EXPECT_EQ(Field(u"takttimeunits"), "0");
  EXPECT_EQ(Field(u"takttime"), Shown(u"takttime", data->GetTaktTime()));
}

TEST_F(VsmMapDataPaneTest, ARefusedValueKeepsTheOldOneAndTheHostOnThePane) {
  ASSERT_NE(Show(), "");
  const std::u16string before = data->GetProperty(u"breakminutespershift");
  // One field is refused and one accepted in the same commit, which shows that a refusal does not
  // hold back the other field.
  Type(u"breakminutespershift", u"600");  // ten hours of a shift of eight
  Type(u"shiftsperday", u"3");
  EXPECT_FALSE(pane->CanLeave());
  EXPECT_EQ(data->GetProperty(u"breakminutespershift"), before);
  EXPECT_EQ(data->GetProperty(u"shiftsperday"), u"3") << "the accepted field is kept";
  // There is one balloon for the one refused field; the accepted field raises none.
  EXPECT_EQ(Balloons(), 1);
  // The accepted field's notification refreshes every field, the refused one too.
  EXPECT_EQ(Field(u"breakminutespershift"), platform::ToUtf8(before));
}

TEST_F(VsmMapDataPaneTest, TheFocusGoesToTheDemandOnlyWhileTheTaktTimeSectionIsOpen) {
  // The service is kept in the fixture's member as well, because TearDown looks there to know that
  // it must unregister it.
  auto& panes = *(fake = new CServiceObject<panetest::FakeTaskPanes>());
  GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, fake);
  panes.active = pane;
  ASSERT_NE(Show(), "");
  EXPECT_EQ(Focused(), "customerdemand");
  // The focus is moved off the demand first, so that finding it there after the messages ran
  // proves the pane put it back.
  Eval(u"String(document.getElementById('shiftsperday').focus())");
  vcl::Application->ProcessMessages();  // the view's focus message
  EXPECT_EQ(Focused(), "customerdemand");
  pane->setSectionDisplay(u"takttime_section", u"none");
  EXPECT_EQ(Value(u"\\Pane\\VsmMap\\Expand\\takttime_section\\"), u"none");
  // The page is shown a second time so that the closed section comes from the stored setting and
  // not from the earlier page.
  ASSERT_NE(Show(), "");
  vcl::Application->ProcessMessages();
  EXPECT_EQ(Field(u"takttime_section", u"style.display"), "none");
  // The demand field lies in the closed section, so it must not receive the focus there.
  EXPECT_NE(Focused(), "customerdemand");
}

TEST_F(VsmMapDataPaneTest, TheDemandBoxSwitchFollowsTheViewAndSwitchesIt) {
  ASSERT_NE(Show(), "");
  EXPECT_EQ(Field(u"togglecustomerdemandbox", u"checked"), "false");
  // First the view switches the box and the page follows, then a click on the page switches the
  // view.
  view->OnViewDemandAndTaktTime(nullptr);
  EXPECT_TRUE(view->IsDataBoxShown());
  EXPECT_EQ(Field(u"togglecustomerdemandbox", u"checked"), "true");
  Eval(u"String(document.getElementById('togglecustomerdemandbox').click())");
  EXPECT_FALSE(view->IsDataBoxShown());
  EXPECT_EQ(Value(kViewDemandAndTaktTimeKey), u"0");
  EXPECT_EQ(Field(u"togglecustomerdemandbox", u"checked"), "false");
}

TEST_F(VsmMapDataPaneTest, TheTimelineHelpIsHiddenWhenTheViewModelOffersNone) {
  CMapHelp help;
  for (const bool offered : {true, false}) {
    SCOPED_TRACE(offered);
    help.timelineHelp = offered;
    pane->SetHelpViewModel(&help);
    ASSERT_NE(Show(), "");
    // An empty inline display leaves the element to the page's own styles, so it is shown; "none"
    // hides it.
    EXPECT_EQ(Field(u"timelinehelp", u"style.display"), offered ? "" : "none");
    EXPECT_EQ(Field(u"helptext", u"innerHTML"), "Map calculations help");
  }
  // The help object is local to this test while the pane lives on into TearDown, so the pane must
  // let go of it here.
  pane->SetHelpViewModel(nullptr);
}

// The map with the pane beside it, the demand entered and the totals painted.
TEST_F(VsmMapDataPaneTest, Picture) {
  auto* web = new vcl::TCppWebBrowser(main);
  web->SetParent(main);
  web->SetAlign(vcl::alRight);
  web->SetWidth(300);
  view->SetBounds(0, 0, 660, 680);
  // The three shapes get the left positions 1440, 4320 and 7200, one step of 2880 apart.
  int left = 1440;
  for (const char16_t* seconds : {u"40", u"55", u"30"}) {
    TFlowShape* shape = AddShape(view, ntVsmProcess, "Step", left);
    ActivityOf(shape)->SetCycleTime(seconds);
    left += 2880;
  }
  data->SetProperty(u"customerdemand", u"460");
  view->OnViewDemandAndTaktTime(nullptr);
  view->fcFlow->Repaint();
  panetest::ShowPage(web->Browser(), *pane, *pane);
  vcl::Application->ProcessMessages();
  EXPECT_NE(vcltest::SaveScreenshot(*main, "vsm-pane-mapdata.png"), "");
  // This browser belongs to the window and is not the fixture's member, so TearDown does not close
  // it; the same release steps are done here by hand.
  pane->SaveState("");
  web->Browser().SetExternal(nullptr);
  web->Browser().Close();
}

}  // namespace
