// The Shape Data pane on its own page in the headless browser: the standard section built
// from the displayed-fields list, the values of the selected shape's activity, percentages
// in the user's number form, refused values, leaving, sections and focus; and a picture of
// the pane beside the map.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/vsm/VsmActivity.h"
#include "groundwork/NumberUtil.h"
#include "lv/dialogs/ManageDataDisplayDialog.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "lv/tests/vsmview/VsmViewFixture.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/vsmview/ShapeDataPaneDialog.h"
#include "lv/vsmview/VsmShapeDataTaskPane.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace {

// Loads the pane's page into a headless browser with the pane as the page's external object, so
// calls run both ways: scripts call the pane through window.external, and the pane fills and reads
// the page's elements. Display comes before Show, because the standard section is built from the
// stored field list when the page loads. Select then ties the pane to one shape's activity. Values
// are checked on both sides, as text in the page in the user's number form and as raw text in the
// activity.
class VsmShapeDataPaneTest : public VsmViewTest {
 protected:
  void SetUp() override {
    VsmViewTest::SetUp();
    view = Open();
    shape = AddShape(view, ntVsmProcess, "Stamping");
    activity = ActivityOf(shape);
    // The view owns the pane, so it is not deleted here.
    pane = view->ShapeDataPane();
  }
  void TearDown() override {
    // Counts down because deleting a form takes it out of the screen's list and moves the later
    // ones forward; counting up would skip forms.
    for (int i = vcl::Screen->FormCount() - 1; i >= 0; --i)
      if (auto* balloon = dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i))) delete balloon;
    pane->SaveState("");
    // The browser holds the pane as its external object. The two are parted before the base class
    // takes the view, and the pane with it, away.
    browser.SetExternal(nullptr);
    browser.Close();
    VsmViewTest::TearDown();
  }
  // Numbers the keys from 0 in the order given. A page already on show does not change; the next
  // Show picks the list up.
  void Display(std::initializer_list<const char16_t*> fields) {
    int position = 0;
    for (const char16_t* field : fields)
      map.GetPropertyMap()->SetValue((kDisplayedFieldsKey + groundwork::BaseIntToStr(position++, 10)).c_str(), field);
  }
  // Changes the selection directly and then runs the command update, which is what brings the pane
  // to the new shape. Null leaves nothing selected.
  void Select(TFlowShape* selected) {
    view->fcFlow->Selection().Clear();
    if (selected) view->fcFlow->Selection().Add(selected);
    view->OnUpdateCommands();
  }
  // The result is empty when the page could not be shown, so tests check it before they read any
  // element.
  std::string Show() { return panetest::ShowPage(browser, *pane, *pane); }
  std::string Eval(const std::u16string& expression) { return panetest::Eval(browser, expression); }
  // Reads one property of an element as text, so a flag comes back as "true" and a count as "6".
  // The element has to exist, since the script fails on a missing id; tests for a missing element
  // ask for the element itself through Eval.
  std::string Field(const char16_t* id, const char16_t* what = u"value") {
    return Eval(u"String(document.getElementById('" + std::u16string(id) + u"')." + what + u")");
  }
  // Setting the value by script fires no blur event, so the text stays uncommitted until CanLeave
  // or a handler is called. The text goes between single quotes in the script and must hold
  // neither a quote nor a backslash.
  void Type(const char16_t* id, const std::u16string& text) {
    Eval(u"String(document.getElementById('" + std::u16string(id) + u"').value = '" + text + u"')");
  }
  // Builds typed and expected texts in the current number form, so the tests do not depend on the
  // decimal sign of the machine.
  static std::u16string User(double value) { return groundwork::DoubleToStr(value, groundwork::eUserFormat); }
  static std::string UserUtf8(double value) { return platform::ToUtf8(User(value)); }
  int Balloons() {
    int count = 0;
    for (int i = 0; i < vcl::Screen->FormCount(); ++i) count += dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i)) != 0;
    return count;
  }

  TVsmView* view = nullptr;
  TFlowShape* shape = nullptr;
  CVsmActivity* activity = nullptr;
  CVsmShapeDataTaskPane* pane = nullptr;
  html::browser::HtmlBrowser browser;
};

TEST_F(VsmShapeDataPaneTest, NamesItsPageInTheLocaleFolderAndItsRecord) {
  TaskPaneInfo info{};
  pane->GetInfo(&info);
  EXPECT_EQ(std::u16string(info.title), u"Shape Data");
  EXPECT_EQ(info.paneId, kVsmShapeDataPaneId);
  EXPECT_TRUE(panetest::PagePath(*pane).ends_with("/panes/vsm_shapedata.htm"));
  EXPECT_NE(Show(), "");
}

TEST_F(VsmShapeDataPaneTest, TheStandardSectionFollowsTheDisplayedFieldsWithUnitsAndSeparators) {
  Display({u"name", u"separator", u"cycletime", u"distance", u"uptimepct"});
  ASSERT_NE(Show(), "");
  EXPECT_EQ(pane->FirstFieldId(), u"name");
  EXPECT_EQ(Eval(u"String(document.getElementById('standard_section').getElementsByTagName('hr').length)"), "1");
  EXPECT_EQ(Field(u"cycletimeunits", u"options.length"), "6");
  // Four imperial units, the separator group, four metric ones.
  EXPECT_EQ(Field(u"distanceunits", u"options.length"), "8");
  // A percentage needs a blur handler of its own, because the typed figure and the stored fraction
  // differ by a factor of 100.
  EXPECT_EQ(Field(u"uptimepct", u"getAttribute('onblur')"), "on_blurPercent(this);");
  EXPECT_EQ(Field(u"name", u"getAttribute('onblur')"), "on_blur(this);");
  // A field not displayed has no element.
  EXPECT_EQ(Eval(u"String(document.getElementById('batchsize'))"), "null");
}

TEST_F(VsmShapeDataPaneTest, AnEmptyListGivesAnEmptyTableAndTheFocusGoesToComments) {
  // No fields were stored beforehand, so the standard section has no rows and comments is the
  // first place left for the focus.
  ASSERT_NE(Show(), "");
  EXPECT_EQ(pane->FirstFieldId(), u"comments");
  EXPECT_EQ(Eval(u"String(document.getElementById('standard_section').getElementsByTagName('tr').length)"), "0");
}

TEST_F(VsmShapeDataPaneTest, WithoutASingleShapeFieldsShowDefaultsDisabledAndTheMessage) {
  Display({u"operators", u"cycletime"});
  Select(nullptr);
  ASSERT_NE(Show(), "");
  // With no activity to read, the field shows its default rather than an empty text.
  EXPECT_EQ(Field(u"operators"), "1");
  EXPECT_EQ(Field(u"operators", u"disabled"), "true");
  EXPECT_EQ(Field(u"cycletimeunits", u"disabled"), "true");
  EXPECT_EQ(Field(u"errormessage", u"innerText"), "Select a single shape to enter data.");
  // The page is not loaded again: the update enables the fields and clears the message in place.
  Select(shape);
  EXPECT_EQ(pane->CurrentItem(), activity);
  EXPECT_EQ(Field(u"operators", u"disabled"), "false");
  EXPECT_EQ(Field(u"cycletimeunits", u"disabled"), "false");
  EXPECT_EQ(Field(u"errormessage", u"innerText"), "");
}

TEST_F(VsmShapeDataPaneTest, ValuesOfTheActivityShowInTheUsersFormAndPercentagesAsPerCent) {
  Display({u"cycletime", u"uptimepct", u"defect"});
  activity->SetProperty(u"cycletime", u"12.5");
  activity->SetProperty(u"cycletimeunits", u"1");
  // Stored as a fraction and shown times 100: "0.25" appears as 25.
  activity->SetProperty(u"uptimepct", u"0.25");
  Select(shape);
  ASSERT_NE(Show(), "");
  EXPECT_EQ(Field(u"cycletime"), UserUtf8(12.5));
  EXPECT_EQ(Field(u"cycletimeunits"), "1");
  EXPECT_EQ(Field(u"uptimepct"), "25");
}

// Leaving and blurring both read the typed percentage in the user's form: under de-DE
// "30,5" must store 0.305, not a value read up to the comma.
TEST_F(VsmShapeDataPaneTest, ATypedPercentageIsStoredAsItsFractionInEveryLocale) {
  Display({u"uptimepct", u"firstpassyield"});
  Select(shape);
  ASSERT_NE(Show(), "");
  Type(u"uptimepct", User(30.5));
  Type(u"firstpassyield", User(99.5));
  // Neither field was blurred, so it is CanLeave that reads and stores them both.
  EXPECT_TRUE(pane->CanLeave());
  // Read back in the raw form, since the stored text must not depend on the user's locale: 30.5
  // typed gives 0.305.
  EXPECT_DOUBLE_EQ(groundwork::StrToDouble(activity->GetProperty(u"uptimepct").c_str(), groundwork::eRawFormat, 0),
                   0.305);
  EXPECT_DOUBLE_EQ(groundwork::StrToDouble(activity->GetProperty(u"firstpassyield").c_str(), groundwork::eRawFormat, 0),
                   0.995);
  Type(u"uptimepct", User(12.5));
  // Calls the blur handler by hand, as Type does not set it off. This is the second way a
  // percentage is stored, and it has to agree with CanLeave.
  Eval(u"String(on_blurPercent(document.getElementById('uptimepct')))");
  EXPECT_DOUBLE_EQ(groundwork::StrToDouble(activity->GetProperty(u"uptimepct").c_str(), groundwork::eRawFormat, 0),
                   0.125);
  EXPECT_EQ(Field(u"uptimepct"), UserUtf8(12.5));
}

// Each field the user commits is one undo step, a copy of the map before it, never one per
// notification; leaving the pane commits every typed field as one step.
TEST_F(VsmShapeDataPaneTest, EachCommitIsOneUndoStepAndLeavingCommitsAllAsOne) {
  Display({u"cycletime", u"vact", u"inventory"});
  Select(shape);
  ASSERT_NE(Show(), "");
  EXPECT_TRUE(pane->setDataProperty(u"cycletime", u"10"));
  EXPECT_TRUE(pane->setDataProperty(u"vact", u"7"));
  EXPECT_TRUE(pane->setDataProperty(u"inventory", u"3"));
  EXPECT_TRUE(pane->setDataProperty(u"inventory", u"3")) << "the same value again";
  // Four calls but three changes: storing 3 in the inventory again adds no step.
  EXPECT_EQ(UndoDepth(view), 3);
  Type(u"cycletime", u"11");
  Type(u"vact", u"8");
  Type(u"inventory", u"4");
  EXPECT_TRUE(pane->CanLeave());
  // Three fields were typed and committed together, which takes the depth from 3 to 4.
  EXPECT_EQ(UndoDepth(view), 4);
  // The undo loads the map anew: the shape and its activity are new objects then.
  const auto tag = shape->Tag;
  view->OnEditUndo(nullptr);
  // Both would point to freed objects after the undo, so they are cleared against later use.
  shape = nullptr;
  activity = nullptr;
  // The tag survives the reload and is the way to find the same activity again.
  CVsmActivity* back = view->FindActivityByTag(tag);
  ASSERT_NE(back, nullptr);
  // Back to the values of the three single commits, not to those before them: one undo takes back
  // the leaving alone.
  EXPECT_EQ(std::u16string(back->GetCycleTime()), u"10");
  EXPECT_EQ(std::u16string(back->GetVACT()), u"7");
  EXPECT_EQ(std::u16string(back->GetInventory()), u"3");
}

TEST_F(VsmShapeDataPaneTest, ARefusedValueKeepsTheOldOneAndTheHostOnThePane) {
  Display({u"uptimepct", u"operators"});
  activity->SetProperty(u"uptimepct", u"0.5");
  Select(shape);
  ASSERT_NE(Show(), "");
  Type(u"uptimepct", u"150");
  Type(u"operators", u"2");
  // "uptimepct" is refused, but "operators", displayed after it, is stored all the same. One
  // refused field makes the answer false without stopping the others.
  EXPECT_FALSE(pane->CanLeave());
  EXPECT_EQ(activity->GetProperty(u"uptimepct"), u"0.5");
  EXPECT_EQ(activity->GetProperty(u"operators"), u"2");  // the accepted field is kept
  EXPECT_EQ(Balloons(), 1);
  EXPECT_EQ(Field(u"uptimepct"), "150");  // the typed text stays
}

TEST_F(VsmShapeDataPaneTest, ACollapsedSectionStaysCollapsedAndKeepsTheFocusWhereItIs) {
  Display({u"name"});
  ASSERT_NE(Show(), "");
  pane->setSectionDisplay(u"standard_section", u"none");
  // The page's section id becomes part of a key in the map's properties, which is how the next
  // Show finds the state again.
  EXPECT_EQ(Value(u"\\Pane\\VsmShape\\Expand\\standard_section\\"), u"none");
  ASSERT_NE(Show(), "");
  EXPECT_EQ(Field(u"standard_section", u"style.display"), "none");
  EXPECT_NE(Field(u"standard_toggle", u"innerHTML").find("plus16.gif"), std::string::npos);
  // The other section has no state stored, so its style is left unset.
  EXPECT_EQ(Field(u"custom_data_section", u"style.display"), "");
  pane->FocusFirstField();
  // The first field, "name", lies in the collapsed section and cannot be seen, so the focus is not
  // sent there.
  EXPECT_NE(Eval(u"String(document.activeElement && document.activeElement.id)"), "name");
  pane->FocusComments();
  EXPECT_EQ(Eval(u"String(document.activeElement.id)"), "comments");
}

TEST_F(VsmShapeDataPaneTest, ParseFloatReadsTheUsersFormAndAnEmptyTextAsZero) {
  EXPECT_EQ(pane->parseFloat(u""), 0);
  EXPECT_DOUBLE_EQ(pane->parseFloat(User(2.75)), 2.75);
}

// The map with the pane beside it, filled for the selected process box.
TEST_F(VsmShapeDataPaneTest, Picture) {
  auto* web = new vcl::TCppWebBrowser(main);
  web->SetParent(main);
  web->SetAlign(vcl::alRight);
  web->SetWidth(300);
  // The map is given a width of 660 so that the pane, 300 wide, stands beside it and does not
  // cover it.
  view->SetBounds(0, 0, 660, 680);
  Display(
      {u"name", u"cycletime", u"changeovertime", u"uptimepct", u"separator", u"operators", u"distance", u"batchsize"});
  activity->SetProperty(u"cycletime", u"45");
  activity->SetProperty(u"changeovertime", u"10");
  activity->SetProperty(u"changeovertimeunits", u"1");
  activity->SetProperty(u"uptimepct", u"0.85");
  activity->SetProperty(u"operators", u"2");
  activity->SetProperty(u"comments", u"Press line 2");
  AddShape(view, ntVsmInventory, "Coils", 4320, 1440);
  shape->SetSelected(true);
  view->OnUpdateCommands();
  panetest::ShowPage(web->Browser(), *pane, *pane);
  vcl::Application->ProcessMessages();
  EXPECT_NE(vcltest::SaveScreenshot(*main, "vsm-pane-shapedata.png"), "");
  // This page runs in a browser of its own, and TearDown parts the pane from the fixture's browser
  // alone. Without these lines the second browser would keep the pane as its external object.
  pane->SaveState("");
  web->Browser().SetExternal(nullptr);
  web->Browser().Close();
}

}  // namespace

namespace {

// The pane on show follows a change made elsewhere, and lets go of an activity that is
// deleted: without that it would keep a pointer to a freed activity until the next update.
TEST_F(VsmShapeDataPaneTest, ThePaneOnShowFollowsAChangedActivityAndLetsGoOfADeletedOne) {
  auto* panes = new CServiceObject<panetest::FakeTaskPanes>();
  GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, panes);
  // The fake service names this pane as the active one, which makes it count as the pane on show.
  panes->active = pane;
  Display({u"cycletime"});
  Select(shape);
  ASSERT_NE(Show(), "");
  // Neither Select nor Show follows, so the new value can reach the page only through the change
  // itself.
  activity->SetProperty(u"cycletime", u"77");
  EXPECT_EQ(Field(u"cycletime"), UserUtf8(77));
  // From here the pane is no longer the active one, and it still has to let go of the activity.
  panes->active = nullptr;
  // The selection is set directly and not through Select, whose command update would touch the
  // pane before the deletion does.
  view->fcFlow->Selection().Clear();
  view->fcFlow->Selection().Add(shape);
  view->OnEditDelete(nullptr);
  EXPECT_EQ(pane->CurrentItem(), nullptr);
  EXPECT_EQ(Field(u"errormessage", u"innerText"), "Select a single shape to enter data.");
  // The service is registered outside the fixture, so the fake has to be taken out before the next
  // test.
  GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
}

}  // namespace

namespace {

// The field choice and the data display dialog, opened from the page.
TEST_F(VsmShapeDataPaneTest, TheFieldChoiceRebuildsTheStandardSectionOnOkOnly) {
  Display({u"cycletime"});
  Select(shape);
  // Set while the field is not on display, so the value seen later shows that the rebuilt section
  // is filled from the activity.
  activity->SetProperty(u"batchsize", u"12");
  ASSERT_NE(Show(), "");
  // Cancel comes first with the very same edits, so the check after it would catch anything the
  // dialog wrote without OK.
  for (const vcl::TModalResult answer : {vcl::mrCancel, vcl::mrOk}) {
    vcltest::ExpectModal(u"ShapeDataPaneDialog", [answer](vcl::TCustomForm& form) {
      auto& dialog = static_cast<TShapeDataPaneDialog&>(form);
      for (int i = 0; i < dialog.lbAvailable->Items().Count(); ++i)
        dialog.lbAvailable->SetSelected(i, TShapeDataPaneDialog::EntryName(*dialog.lbAvailable, i) == u"batchsize");
      dialog.OnMakeDisplayed(nullptr);
      // "batchsize" arrives at index 1, behind "cycletime". Choosing it alone and moving it up
      // gives the order batchsize, cycletime.
      dialog.lbDisplayed->SetSelected(0, false);
      dialog.lbDisplayed->SetSelected(1, true);
      dialog.OnMoveUp(nullptr);
      if (answer == vcl::mrOk) dialog.OnOkClick(nullptr);
      form.SetModalResult(answer);
    });
    // Takes the way of the page's own link: the script calls the pane, which runs the dialog and
    // returns once it is closed.
    Eval(u"String(window.external.editDisplay())");
    if (answer == vcl::mrCancel) {
      EXPECT_EQ(Eval(u"String(document.getElementById('batchsize'))"), "null");
    }
  }
  EXPECT_EQ(DisplayedFields(&map), (std::vector<std::u16string>{u"batchsize", u"cycletime"}));
  EXPECT_EQ(pane->FirstFieldId(), u"batchsize");
  EXPECT_EQ(Field(u"batchsize"), "12");
  // After the rebuild the focus goes to the new first field.
  EXPECT_EQ(Eval(u"document.activeElement.id"), "batchsize");
}

TEST_F(VsmShapeDataPaneTest, TheManageLinkOpensTheDataDisplayDialogAtThePanesFields) {
  Display({u"name", u"separator", u"cycletime"});
  Select(shape);
  ASSERT_NE(Show(), "");
  int scope = 0;
  std::u16string paneFields;
  vcltest::ExpectModal(u"ManageDataDisplayDialog", [&](vcl::TCustomForm& form) {
    scope = static_cast<TManageDataDisplayDialog&>(form).GetDefaultType();
    form.SetModalResult(vcl::mrCancel);
  });
  Eval(u"String(window.external.manageDataDisplay())");
  // The dialog opens at the task pane's fields and not at those of a shape kind.
  EXPECT_EQ(scope, ddtTaskPane);
  std::map<std::u16string, std::u16string> defaults;
  view->GetDataDisplayDefaults(defaults);
  // Of name, separator and cycletime just the last remains, as the name and the separators are
  // left out of the pane's entry.
  EXPECT_EQ(defaults[u"\\Defaults\\Display\\TaskPane\\Bottom"], u"vsmshapedata:cycletime");
}

}  // namespace
