// The shared part of the data panes, driven through a page in the headless browser: the
// page records every call of its functions, and calls the pane back through
// window.external as the pane pages do.

#include <string>
#include <vector>

#include "groundwork/NumberUtil.h"
#include "lv/processmap/ProcessPanes.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/TaskPane.h"
#include "lv/viewbase/TaskPaneService.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

namespace process_panes_test {

// The page: every function call is logged as "function:argument=argument"; keys typed into
// a field go through the pane's key filter first.
constexpr char kPage[] = R"page(<html><body>
<textarea id="comments"></textarea>
<input id="cycletime" onkeypress="return on_keypress(this)">
<input id="name" onkeypress="return on_keypress(this)">
<div id="custom_data_section" style="display: none"></div><span id="custom_data_toggle">+</span>
<script>
var calls = [];
function set_value(name, text) { calls.push('v:' + name + '=' + text); }
function set_disabled(name, disabled) { calls.push('d:' + name + '=' + disabled); }
function set_title(name, title) { if (title) calls.push('t:' + name + '=' + title); }
function setErrorMessage(text) { calls.push('m:' + text); }
function takeCalls() { var all = calls.join('|'); calls = []; return all; }
function state(id) {
  var e = document.getElementById(id);
  return e.getAttribute('disabled') + '/' + e.style.backgroundColor + '/' + e.style.display + '/' + e.innerHTML;
}
function valueOf(id) { return document.getElementById(id).value; }
function focusField(id) { document.getElementById(id).focus(); }
var keyLeft = -1;
function on_keypress(field) {
  external.validateData(field.id, field.value);
  keyLeft = event.keyCode;
  return event.keyCode != 0;
}
function setText(what) { var parts = what.split('|'); document.getElementById(parts[0]).value = parts[1]; }
function keyAfterPress() { return String(keyLeft); }
</script></body></html>)page";

// A data pane of activities whose page calls it back.
class TestPane : public CFlowDataPaneFields, public CDispatchImpl<TestPane> {
 public:
  using CFlowDataPaneFields::CFlowDataPaneFields;
  const char16_t* GetItemType() override { return u"activity"; }
  // Counts the request and loads nothing, since the fixture loads the page itself. A test can thus
  // tell when the pane would have wanted a new page.
  void ReloadPage() override { ++reloads; }
  void OnCurrentItemChanged() override { ++changes; }
  // This method and validateData are what the page reaches by name through window.external; they
  // pass the call on to the shared code under test.
  bool setDataProperty(const std::u16string& name, const std::u16string& text) { return SetDataProperty(name, text); }
  void validateData(const std::u16string& name, const std::u16string& text) { ValidateKey(name, text); }
  static const CDispatchEntry<TestPane>* DispatchTable() {
    // Script calls are resolved by the names in this table, so a method that the page is to call
    // needs an entry before the closing one.
    static const CDispatchEntry<TestPane> table[] = {
        DispEntry<&TestPane::setDataProperty>(u"setDataProperty"),
        DispEntry<&TestPane::validateData>(u"validateData"),
        DispEnd<TestPane>(),
    };
    return table;
  }
  int reloads = 0;
  int changes = 0;
};

// Collects the balloons into a list of its own, so a caller may delete them while walking it,
// although each deletion changes the screen's list of forms.
std::vector<TBalloonHint*> OpenBalloons() {
  std::vector<TBalloonHint*> open;
  for (int i = 0; i < vcl::Screen->FormCount(); ++i)
    if (auto* balloon = dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i))) open.push_back(balloon);
  return open;
}

class ProcessPanesTest : public FlowViewTest {
 protected:
  void SetUp() override {
    FlowViewTest::SetUp();
    view = Open();
    activity = ActivityOf(AddShape(view, ntRectangle, "Drill"));
    pane = std::make_unique<TestPane>(view);
    // The external object is set before the load, so it is in place for the page from the start.
    browser.SetExternal(pane.get());
    ASSERT_EQ(browser.Load(kPage, u"file:///lv/1033/panes/test.htm", /*trusted=*/true), S_OK);
    ASSERT_TRUE(browser.Trusted());
  }
  void TearDown() override {
    for (TBalloonHint* balloon : OpenBalloons()) delete balloon;
    FlowViewTest::TearDown();
  }
  // Calls a page function of one text argument (or none) and gives its result as UTF-8.
  std::string Page(const char16_t* function, const char16_t* argument = nullptr) {
    // Results other than text, such as the undefined of a function without a return, come back as
    // an empty string. An empty result therefore does not prove that the function exists.
    webtext::ScopedVariant result, text(argument);
    HtmlExecScript(browser.Document(), function, &result.v, argument ? &text.v : nullptr);
    return result.v.vt == VT_BSTR ? platform::ToUtf8(webtext::BstrText(ATL::CComBSTR(result.v.bstrVal))) : "";
  }
  std::string Calls() { return Page(u"takeCalls"); }
  // A key pressed in the field holding the text: the key code its handler saw afterwards.
  std::string Press(const char16_t* field, const char16_t* text, char16_t key) {
    // The field and its text travel in one argument, split at the bar by the page, so the text
    // itself must hold no bar. It is set first because the key filter judges a key by the text
    // already in the field.
    Page(u"setText", (std::u16string(field) + u"|" + text).c_str());
    IHTMLElement* element = nullptr;
    if (!FindElementByID(field, browser.Document(), &element) || !element) return "no field";
    html::EventInfo press;
    press.type = u"onkeypress";
    press.keyCode = key;
    // Dispatching runs the page's on_keypress, which hands the text to validateData and then notes
    // event.keyCode. The pane refuses a key by setting that code to 0, so an accepted 5 reads back
    // as 53 and a refused letter as 0.
    html::DispatchEvent(*html::NodeFromInterface(element), press);
    element->Release();
    return Page(u"keyAfterPress");
  }
  static bool Has(const std::string& calls, const std::string& call) {
    // Bars on both sides make the match cover a whole entry: v:cycletime=4 is not found in
    // v:cycletime=45, and m: alone matches just an empty message.
    return ("|" + calls + "|").find("|" + call + "|") != std::string::npos;
  }
  void Attach() {
    pane->AttachDocument(browser.Document());
    // Throws away what attaching logged, so a test sees the calls of its own steps alone.
    Calls();
  }

  TFlowView* view = nullptr;
  CFlowActivity* activity = nullptr;
  std::unique_ptr<TestPane> pane;  // outlives the page, which holds it as its external object
  // Declared after the pane and therefore destroyed before it.
  html::browser::HtmlBrowser browser;
};

TEST_F(ProcessPanesTest, TheActivityFillsEveryFieldWithTheValueAddedPercentagesClearedFirst) {
  activity->SetProperty(u"cycletime", u"2.5");
  pane->AttachDocument(browser.Document());
  pane->SetCurrentItem(activity, u"", false);
  const std::string calls = Calls();
  // The three clearing calls must sit exactly where the first v: entry of the log starts, that is,
  // before any field gets its value.
  EXPECT_EQ(calls.find("v:vapct=|v:bvapct=|v:nvapct=|"), calls.find("v:"));
  EXPECT_TRUE(Has(calls, "v:cycletime=" + platform::ToUtf8(groundwork::DoubleToStr(2.5, groundwork::eUserFormat))))
      << calls;
  EXPECT_TRUE(Has(calls, "d:cycletime=false")) << calls;
  EXPECT_TRUE(Has(calls, "d:path=true")) << calls;  // read-only
  // An empty sequence id shows the shape number.
  EXPECT_TRUE(Has(calls, "v:sequenceid=" + std::to_string(activity->GetTag()))) << calls;
  // Attaching the document counts as no change of item; setting the activity does.
  EXPECT_EQ(pane->changes, 1);
}

TEST_F(ProcessPanesTest, WithoutAnItemTheMessageStandsAndTheFieldsAndCommentsAreDisabled) {
  Attach();
  const std::u16string message = u"Select a single shape to enter data.";
  pane->SetCurrentItem(nullptr, message, false);
  std::string calls = Calls();
  EXPECT_TRUE(Has(calls, "m:Select a single shape to enter data.")) << calls;
  EXPECT_TRUE(Has(calls, "d:cycletime=true")) << calls;
  EXPECT_TRUE(Has(calls, "d:name=true")) << calls;
  // The state reads disabled/background/display/content, and the first 11 characters cover the
  // first two parts. After this first call the box is not yet disabled.
  EXPECT_EQ(Page(u"state", u"comments").substr(0, 11), "null/white/");
  // The next command update with the same message disables the comments box, refreshes nothing.
  pane->SetCurrentItem(nullptr, message, false);
  EXPECT_EQ(Calls(), "");
  EXPECT_EQ(Page(u"state", u"comments").substr(0, 15), "true/lightgrey/");
  // Two calls without an item have been made, but the repeated one is not reported as a change.
  EXPECT_EQ(pane->changes, 1);
  // A selected shape clears the message and enables the box at once.
  pane->SetCurrentItem(activity, u"", false);
  calls = Calls();
  // An entry with nothing after the colon is the call that empties the message.
  EXPECT_TRUE(Has(calls, "m:")) << calls;
  EXPECT_EQ(Page(u"state", u"comments").substr(0, 11), "null/white/");
}

TEST_F(ProcessPanesTest, TheSameItemRefreshesOnlyWhenForcedAndNoPageAsksForAReload) {
  Attach();
  pane->SetCurrentItem(activity, u"", false);
  Calls();
  // An unforced call with the item already shown must leave the page alone, or text being typed
  // could be overwritten by a routine update.
  pane->SetCurrentItem(activity, u"", false);
  EXPECT_EQ(Calls(), "");
  pane->SetCurrentItem(activity, u"", /*force=*/true);
  EXPECT_NE(Calls(), "");
  // With the document gone there are no fields to fill, so the change of item asks for a reload.
  // The count of 1 also shows that the earlier calls, made with a page attached, asked for none.
  pane->DetachDocument();
  pane->SetCurrentItem(nullptr, u"", false);
  EXPECT_EQ(pane->reloads, 1);
  EXPECT_EQ(pane->Document(), nullptr);
}

TEST_F(ProcessPanesTest, WritingAValueRefreshesItsFieldAndTheReadOnlyOnesOnly) {
  Attach();
  pane->SetCurrentItem(activity, u"", false);
  Calls();
  // Puts the focus in the field about to be written, as it would be while a user works in it; the
  // written field is refreshed all the same.
  EXPECT_EQ(Page(u"focusField", u"cycletime"), "");
  ASSERT_TRUE(pane->SetDataProperty(u"cycletime", u"4"));
  const std::string calls = Calls();
  EXPECT_TRUE(Has(calls, "v:cycletime=4")) << calls;
  EXPECT_TRUE(Has(calls, "d:vact=true")) << calls;  // computed from the cycle time
  EXPECT_TRUE(Has(calls, "d:path=true")) << calls;
  // The field cost can be edited and was not written, so it must not be touched; the same goes for
  // the clearing of the percentages, which belongs to a full refresh.
  EXPECT_FALSE(Has(calls, "d:cost=false")) << calls;
  EXPECT_FALSE(Has(calls, "v:vapct=")) << calls;
}

TEST_F(ProcessPanesTest, ValuesAreStoredInTheRawFormOrRefusedWithABalloonAtTheField) {
  Attach();
  pane->SetCurrentItem(activity, u"", false);
  // Under a decimal comma this is "1,5", while the activity must still receive "1.5".
  const std::u16string userDecimal = groundwork::DoubleToStr(1.5, groundwork::eUserFormat);
  struct Case {
    const char* what;
    const char16_t* property;
    std::u16string text;
    bool accepted;
    const char16_t* stored;
    size_t balloons;
  } cases[] = {
      {"a decimal in the user's form", u"cycletime", userDecimal, true, u"1.5", 0},
      {"no number", u"cycletime", u"abc", false, u"1.5", 1},
      {"a formula", u"vact", u"9", true, u"", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pane->SetDataProperty(c.property, c.text), c.accepted) << c.what;
    // For vact just the result and the balloons are compared; the stored text in its row is not.
    if (c.property != std::u16string(u"vact")) {
      EXPECT_EQ(activity->GetProperty(c.property), c.stored) << c.what;
    }
    // This is the number of balloons open at that moment, not of new ones, so it is still 1 after
    // the third case and they do not pile up.
    EXPECT_EQ(OpenBalloons().size(), c.balloons) << c.what;
  }
  ASSERT_EQ(OpenBalloons().size(), 1u);
  EXPECT_FALSE(OpenBalloons()[0]->lblMessage->Caption().empty());
  // Leaving the page closes every balloon.
  pane->DetachDocument();
  // Closing is given two rounds of the message queue before the balloons are counted, as a form
  // may stay on the screen's list until its messages are handled.
  vcl::Application->ProcessMessages();
  vcl::Application->ProcessMessages();
  EXPECT_EQ(OpenBalloons().size(), 0u);
}

TEST_F(ProcessPanesTest, NumericFieldsTakeRefusedKeysOutOfTheEventAndTextFieldsKeepAll) {
  Attach();
  pane->SetCurrentItem(activity, u"", false);
  // The third and fourth cases show that the text before the key counts: a minus is taken in an
  // empty field and keeps its code 45, but after "-1" it becomes 0.
  struct Case {
    const char16_t* field;
    const char16_t* before;
    char16_t key;
    const char* left;
  } cases[] = {
      {u"cycletime", u"1", u'5', "53"}, {u"cycletime", u"1", u'a', "0"}, {u"cycletime", u"", u'-', "45"},
      {u"cycletime", u"-1", u'-', "0"}, {u"name", u"1", u'a', "97"},     {u"name", u"1", u'-', "45"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Press(c.field, c.before, c.key), c.left) << platform::ToUtf8(c.field) << " " << char(c.key);
  // Without an item nothing is filtered.
  pane->SetCurrentItem(nullptr, u"", false);
  // The same letter that was refused above now keeps its code 97, because there is no item whose
  // property could set a rule.
  EXPECT_EQ(Press(u"cycletime", u"1", u'a'), "97");
}

TEST_F(ProcessPanesTest, ChangePaneKnowsTheThreeTabNamesOnly) {
  // The fake service stands in the broker under the real service's id, so ChangePane finds it by
  // its normal lookup and the fake records what is asked and shown.
  auto* panes = new CServiceObject<panetest::FakeTaskPanes>();
  GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, panes);
  for (const char16_t* name : {u"process_tab", u"lean_tab", u"variables_tab", u"layout"}) pane->ChangePane(name);
  // The unknown name layout still leads to a request, with GUID_NULL, but to no show: four
  // requests, three panes shown.
  EXPECT_EQ(panes->asked, (std::vector<GUID>{kProcessDataPaneId, kLeanDataPaneId, kVariablesPaneId, GUID_NULL}));
  EXPECT_EQ(panes->shown, (std::vector<int>{spShow, spShow, spShow}));
  // The broker outlives this test, so the fake must be taken out again or later tests would reach
  // it.
  GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
}

TEST_F(ProcessPanesTest, AnAcceptedNewFieldExpandsTheCustomSection) {
  Attach();
  vcltest::ExpectModalResult(u"TNewFieldDialog", vcl::mrCancel);
  pane->AddData(u"process");
  // The text means not disabled, no background, hidden and empty, just as the page was written: a
  // cancelled dialog leaves the section folded.
  EXPECT_EQ(Page(u"state", u"custom_data_section"), "null//none/");
  vcltest::ExpectModalResult(u"TNewFieldDialog", vcl::mrOk);
  pane->AddData(u"process");
  EXPECT_EQ(Page(u"state", u"custom_data_section"), "null//block/");
  // An open section offers the minus picture, so the toggle has to change together with the
  // section's display.
  EXPECT_NE(Page(u"state", u"custom_data_toggle").find("minus16.gif"), std::string::npos);
}

}  // namespace process_panes_test
