// The Variables and Variable panes on their own pages in the headless browser: the lists
// of the selected activity, opening, moving and copying variables, and naming, editing,
// reverting and deleting one.

#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/ResourceUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DataItemListDialog.h"
#include "lv/dialogs/VariableStatusDialog.h"
#include "lv/processmap/VariablePanes.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "lv/viewbase/BalloonHint.h"
#include "platform/base/Utf.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace variable_panes_test {

// These tests load a pane's page into a headless browser with the pane as the page's external
// object, then act through page script or the pane's methods and check both the page and the data
// store. A variable belongs to an activity through its "activity" property, which holds the
// activity's GUID as text. Modal dialogs are answered by handlers queued before the command that
// opens them. Refusals appear as balloons, which are found by scanning the screen's forms. A fake
// pane host records which panes were added, removed and shown.
std::vector<TBalloonHint*> OpenBalloons() {
  std::vector<TBalloonHint*> open;
  for (int i = 0; i < vcl::Screen->FormCount(); ++i)
    if (auto* balloon = dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i))) open.push_back(balloon);
  return open;
}

class VariablePanesTest : public FlowViewTest {
 protected:
  void SetUp() override {
    FlowViewTest::SetUp();
    // Both services are registered before the view is opened and the lists pane is built, so they
    // are in place for whatever those two look up.
    host = new CServiceObject<panetest::FakeTaskPanes>();
    GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, host);
    // The data selection dialog lists rows only with the settings store it keeps its columns in.
    settings = new CServiceObject<CRegistryService>();
    settings->OpenSettings(platform::FromUtf8(lvtest::FreshPath("variables-settings.xml")).c_str());
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
    view = Open();
    drill = AddShape(view, ntRectangle, "Drill");
    activity = ActivityOf(drill);
    other = ActivityOf(AddShape(view, ntRectangle, "Weld", 4320));
    lists = std::make_unique<CVariableListsPane>(view);
  }
  void TearDown() override {
    // The balloons are gathered into a vector before the first is deleted, because deleting a form
    // changes the screen list that OpenBalloons walks.
    for (TBalloonHint* balloon : OpenBalloons()) delete balloon;
    // The browser lets go of the pane before lists.reset() destroys it, since page script would
    // otherwise still hold a pointer to it. The services go last, so the pane is destroyed while
    // they are still registered.
    browser.SetExternal(nullptr);
    browser.Close();
    lists.reset();
    GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
    FlowViewTest::TearDown();
  }
  CServiceObject<CRegistryService>* settings = nullptr;
  CDataStore& Store() { return *map.GetDataStore(); }
  CCatalogItem& Catalog(const char16_t* type) { return *Store().GetCatalogItemByType(type); }
  // A variable of the type attached to the activity.
  CDataItem* AddVariable(const char16_t* type, const char16_t* name, CDataItem* owner) {
    CCatalogItem& catalog = Catalog(type);
    CDataItem* item = catalog.CreateNewItem();
    item->SetProperty(u"activity", Guid(*owner).c_str(), CDataItem::paoListValue);
    item->SetProperty(u"name", name);
    // The item joins the collection after its activity and name are set, so it is never in there
    // half filled.
    catalog.AddItemToCollection(item);
    return item;
  }
  // The single text form of a GUID used here. Ownership checks compare it as a whole string and
  // the page's link ids end in it, so both sides must be built by this method.
  static std::u16string Guid(CDataItem& item) { return groundwork::GUIDToString(item.GetGUID(), false); }
  static std::string Owner(CDataItem& variable) {
    return platform::ToUtf8(variable.GetProperty(u"activity", CDataItem::paoListValue));
  }
  // Names come back in store order. The owner must equal the whole property, so a variable of
  // another activity is left out even when its name matches.
  std::vector<std::u16string> NamesOf(const char16_t* type, CDataItem* owner) {
    std::vector<std::u16string> names;
    for (CDataItem* item : Store().GetDataItemsOfType(type))
      if (item->GetProperty(u"activity", CDataItem::paoListValue) == Guid(*owner))
        names.push_back(item->GetProperty(u"name"));
    return names;
  }
  std::string Show(ITaskPane& pane, IDispatch& external) { return panetest::ShowPage(browser, pane, external); }
  std::string ShowLists() {
    // The activity is set before the page is loaded, so the page starts with that activity's
    // lists.
    lists->SetCurrentItem(activity, u"", false);
    return Show(*lists, *lists);
  }
  std::string Eval(const std::u16string& expression) { return panetest::Eval(browser, expression); }
  // The entries of a list as "name/id/link" joined by ",".
  std::string List(const char16_t* type) {
    // A row without a link gets "/text" in place of an id, so the placeholder of an empty list
    // reads "None/text", while a list with no rows at all gives "". Using innerText means a name
    // is compared as the user sees it, after any markup has been interpreted.
    return Eval(u"var rows = document.getElementById('" + std::u16string(type) +
                u"_list').childNodes, r = [];"
                u"for (var i = 0; i < rows.length; i++) { var a = rows[i].getElementsByTagName('a');"
                u"  r.push(rows[i].innerText + (a.length ? '/' + a[0].id : '/text')); } r.join(',')");
  }
  // The dialog ticks the rows of the names and closes with OK; `offered` gets its rows.
  void TickInDialog(std::vector<std::u16string> names, std::vector<std::u16string>* offered = nullptr) {
    // This queues the handler and returns, so it has to be called before the command that opens
    // the dialog. The names are copied into the handler because it runs later, but `offered` is
    // kept as a pointer and must still exist by then.
    vcltest::ExpectModal(u"TDataItemListDialog", [names, offered](vcl::TCustomForm& form) {
      auto& dialog = static_cast<TDataItemListDialog&>(form);
      for (int i = 0; i < dialog.RowCount(); ++i) {
        const std::u16string row = dialog.RowText(i);
        if (offered) offered->push_back(row);
        // The comparison is exact and minds case, so "Speed" and "speed" tick two different rows.
        for (const std::u16string& name : names)
          if (row == name) dialog.SetChecked(i, true);
      }
      form.SetModalResult(vcl::mrOk);
    });
  }
  std::string Balloon() {
    // With exactly one balloon open this gives its message. Otherwise it gives the number open,
    // such as "0" or "2", so a failed comparison shows what was there instead.
    const std::vector<TBalloonHint*> open = OpenBalloons();
    return open.size() == 1 ? platform::ToUtf8(open[0]->lblMessage->Caption()) : std::to_string(open.size());
  }

  panetest::FakeTaskPanes* host = nullptr;
  TFlowView* view = nullptr;
  TFlowShape* drill = nullptr;
  CFlowActivity* activity = nullptr;
  CFlowActivity* other = nullptr;
  std::unique_ptr<CVariableListsPane> lists;
  html::browser::HtmlBrowser browser;
};

TEST_F(VariablePanesTest, BothPanesNameTheirPagesAndTheVariablePaneStaysOutOfTheMenu) {
  CVariablePane& single = lists->VariablePane();
  struct Case {
    ITaskPane* pane;
    const char16_t* title;
    GUID id;
    int flags;
    const char* page;
  } cases[] = {
      {lists.get(), u"Variables", kVariablesPaneId, 0, "processmap_variablelists.htm"},
      {&single, u"Variable", kVariablePaneId, tpfUnlisted, "processmap_variable.htm"},
  };
  const std::string folder = platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "panes/";
  for (const Case& c : cases) {
    TaskPaneInfo info{};
    c.pane->GetInfo(&info);
    EXPECT_EQ(std::u16string(info.title), c.title);
    EXPECT_EQ(info.kind, 2);
    EXPECT_EQ(info.flags, c.flags);
    EXPECT_EQ(info.paneId, c.id);
    EXPECT_EQ(panetest::PagePath(*c.pane), folder + c.page);
    // std::system returns a wait status, not the exit code, hence the two macros. A shell that
    // can't find tidy exits with 127, which also fails the check below instead of passing
    // unnoticed.
    const int status = std::system(("tidy -q -e '" + folder + c.page + "' > /dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_LT(WEXITSTATUS(status), 2) << c.page;  // 1: warnings only
  }
  // The Variable pane joins and leaves the host with the lists.
  lists->OnAdded();
  lists->OnRemoved();
  // Stops the test here if nothing was added, because back() on an empty vector is undefined.
  ASSERT_FALSE(host->added.empty());
  EXPECT_EQ(host->added.back(), std::make_pair(static_cast<ITaskPane*>(&single), false));
  EXPECT_EQ(host->removed, std::vector<ITaskPane*>{&single});
}

TEST_F(VariablePanesTest, TheListsShowTheActivitysVariablesAsTextAndNoneForAnEmptyList) {
  // The name holds tags, an ampersand and quotes. If it were written into the page as markup, the
  // <b> would vanish from innerText and the comparison below would fail.
  CDataItem* speed = AddVariable(u"xvariable", u"<b>Speed & 'feed'</b>", activity);
  AddVariable(u"xvariable", u"Heat", other);
  // The only Y variable belongs to the other activity, so the current one's Y list falls back to
  // "None".
  AddVariable(u"yvariable", u"Depth", other);
  ShowLists();
  EXPECT_EQ(List(u"xvariable"), "<b>Speed & 'feed'</b>/variable_" + platform::ToUtf8(Guid(*speed)));
  EXPECT_EQ(List(u"yvariable"), "None/text");
  EXPECT_EQ(Eval(u"document.getElementById('new_xvariable').className"), "");
  // Without a current activity the lists are empty and the new links disabled.
  lists->SetCurrentItem(nullptr, u"Select a shape", false);
  EXPECT_EQ(List(u"xvariable"), "");
  EXPECT_EQ(Eval(u"document.getElementById('new_xvariable').className"), "disabled");
  // The ids of further page elements, checked while no activity is set. A missing element makes
  // the expression "false".
  for (const char16_t* id :
       {u"helptext", u"datastorelinksection", u"move_xvariable", u"move_yvariable", u"copy_xvariable_fromx",
        u"copy_xvariable_fromy", u"copy_yvariable_fromx", u"copy_yvariable_fromy"})
    EXPECT_EQ(Eval(u"String(document.getElementById('" + std::u16string(id) + u"') != null)"), "true");
}

TEST_F(VariablePanesTest, EditVariableOpensAVariableByItsGuidOrStartsOneOfTheTypeGiven) {
  CDataItem* speed = AddVariable(u"xvariable", u"Speed", activity);
  ShowLists();
  CVariablePane& single = lists->VariablePane();
  // Drops what was recorded while the lists were being shown, so the check below sees just the
  // pane opened by the link.
  host->showing.clear();
  // The trailing '' makes the script's result an empty string, whatever onclick returns.
  Eval(u"document.getElementById('variable_" + Guid(*speed) + u"').onclick(); ''");
  EXPECT_EQ(single.CurrentItem(), speed);
  EXPECT_EQ(std::u16string(single.GetItemType()), u"xvariable");
  EXPECT_EQ(host->showing, std::vector<ITaskPane*>{&single});
  // A type name in place of a GUID starts a new variable. There is no current item yet, but the
  // type and the owning activity are already set, ready for the moment it is named.
  lists->editVariable(u"yvariable");
  EXPECT_EQ(single.CurrentItem(), nullptr);
  EXPECT_EQ(std::u16string(single.GetItemType()), u"yvariable");
  EXPECT_EQ(single.Owner(), activity);
}

TEST_F(VariablePanesTest, MovingOffersOnlyUnattachedNamesAndMovesOneOfTwoNamesDifferingInCase) {
  AddVariable(u"xvariable", u"Feed", activity);
  AddVariable(u"xvariable", u"FEED", other);  // shares a name with an attached one
  CDataItem* speed = AddVariable(u"xvariable", u"Speed", other);
  CFlowActivity* third = ActivityOf(AddShape(view, ntRectangle, "Cut", 7200));
  CDataItem* lower = AddVariable(u"xvariable", u"speed", third);
  ShowLists();
  std::vector<std::u16string> offered;
  // Offered are "Speed" and "speed" but not "FEED", since the activity already has "Feed" and
  // names are compared without regard to case. Both rows are ticked. "Speed" moves first, which
  // makes the name taken, so "speed" stays with the third activity and the balloon reports it.
  TickInDialog({u"Speed", u"speed"}, &offered);
  // Goes through window.external, so the call takes the same path as the page's own script.
  Eval(u"String(window.external.moveVariable('xvariable'))");
  EXPECT_EQ(offered, (std::vector<std::u16string>{u"Speed", u"speed"}));
  EXPECT_EQ(Owner(*speed), platform::ToUtf8(Guid(*activity)));
  EXPECT_EQ(Owner(*lower), platform::ToUtf8(Guid(*third)));
  EXPECT_EQ(Balloon(), platform::ToUtf8(LoadLvString(IDS_FLOW_VARIABLES_NOT_MOVED)));
  EXPECT_NE(List(u"xvariable").find("Speed/"), std::string::npos);  // the lists were rebuilt
}

TEST_F(VariablePanesTest, CopyingAYAsXMakesANewXVariableWithTheSourcesValues) {
  CDataItem* flow = AddVariable(u"yvariable", u"Flow", other);
  flow->SetProperty(u"units", u"l/min");
  flow->SetProperty(u"target", u"12.5");
  CFlowActivity* third = ActivityOf(AddShape(view, ntRectangle, "Cut", 7200));
  // Differs from "Flow" in case alone. Neither clashes with the activity's X variables at the
  // start, but once "Flow" is copied the second one does and is refused.
  AddVariable(u"yvariable", u"flow", third);
  ShowLists();
  TickInDialog({u"Flow", u"flow"});
  lists->copyVariable(u"yvariable", u"xvariable");
  // An ASSERT, because the line below calls back() and needs at least one X variable.
  ASSERT_EQ(NamesOf(u"xvariable", activity), std::vector<std::u16string>{u"Flow"});
  CDataItem* copy = Store().GetDataItemsOfType(u"xvariable").back();
  EXPECT_EQ(copy->GetProperty(u"units"), u"l/min");
  EXPECT_EQ(copy->GetProperty(u"target"), u"12.5");
  EXPECT_EQ(Owner(*copy), platform::ToUtf8(Guid(*activity)));
  EXPECT_EQ(Owner(*flow), platform::ToUtf8(Guid(*other)));  // the source stays
  // Counts the whole store, so a second copy would be noticed even if it were attached to some
  // other activity.
  EXPECT_EQ(Store().GetDataItemsOfType(u"xvariable").size(), 1u);
  EXPECT_EQ(Balloon(), platform::ToUtf8(LoadLvString(IDS_FLOW_VARIABLES_NOT_COPIED)));
  // The balloon stands at the command's element.
  EXPECT_EQ(Eval(u"document.activeElement ? document.activeElement.id : ''"), "copy_xvariable_fromy");
}

TEST_F(VariablePanesTest, CancellingTheDialogMovesAndCopiesNothing) {
  CDataItem* speed = AddVariable(u"xvariable", u"Speed", other);
  ShowLists();
  // One handler for the move and one for the copy, as each command opens the dialog once.
  for (int i = 0; i < 2; ++i)
    vcltest::ExpectModal(u"TDataItemListDialog", [](vcl::TCustomForm& form) {
      // Every row is ticked before cancelling, so the ticks are there to be ignored and the result
      // can't come from an empty choice.
      static_cast<TDataItemListDialog&>(form).OnSelectAllClick(nullptr);
      form.SetModalResult(vcl::mrCancel);
    });
  lists->moveVariable(u"xvariable");
  lists->copyVariable(u"xvariable", u"yvariable");
  EXPECT_EQ(Owner(*speed), platform::ToUtf8(Guid(*other)));
  EXPECT_TRUE(Store().GetDataItemsOfType(u"yvariable").empty());
}

// ---- The Variable pane -----------------------------------------------------------------

class VariablePaneTest : public VariablePanesTest {
 protected:
  CVariablePane& Single() { return lists->VariablePane(); }
  // Opens the variable (null: a new one of the type) of `activity` on its page.
  void Open(CDataItem* variable, const char16_t* type = u"xvariable") {
    // The variable is set before the page is loaded, so the page shows its values from the start.
    // This overload hides the fixture's Open() for the view, which SetUp has already called by
    // then.
    Single().SetVariable(variable, u"", true, type, activity);
    Show(Single(), Single());
  }
  std::string Value(const char16_t* id) {
    return Eval(u"String(document.getElementById('" + std::u16string(id) + u"').value)");
  }
  void Type(const char16_t* id, const char16_t* text) {
    // Assigning the value from script fires no change event, so the variable keeps its old value
    // until the pane reads the fields, as CanLeave and newVariable do. The text goes between
    // single quotes unescaped, so it must not contain an apostrophe.
    Eval(u"String(document.getElementById('" + std::u16string(id) + u"').value = '" + text + u"')");
  }
};

TEST_F(VariablePaneTest, NamingANewVariableCreatesItOnlyForANameTheCatalogTakes) {
  AddVariable(u"xvariable", u"Speed", activity);
  Open(nullptr);
  EXPECT_EQ(Value(u"status"), "1");  // the catalog's default, Potential
  // The rows run in order on the same pane and build on each other. `variables` counts the
  // activity's X variables after the row, and `listsShown` is a running total of how often the
  // host was asked to show a pane: the empty name with close makes it 1, the two refusals leave it
  // there, and creating "Feed" makes it 2.
  struct Case {
    const char16_t* name;
    const char16_t* element;
    bool close;
    bool valid;
    size_t variables;
    std::string balloon;
    size_t listsShown;
  } cases[] = {
      {u"", u"", true, false, 1, "0", 1},            // nothing typed: back to the lists
      {u"speed", u"", false, false, 1, "0", 1},      // refused, nowhere to show it
      {u"SPEED", u"name", false, false, 1, "1", 1},  // refused, shown at the name
      {u"Feed", u"name", true, true, 2, "0", 2},     // created, back to the lists
  };
  host->active = &Single();
  // Opening the panes may already have been recorded, so the totals are measured from here.
  const size_t before = host->showing.size();
  for (const Case& c : cases) {
    // Clears the previous row's balloon, so the number counted below belongs to this row.
    for (TBalloonHint* balloon : OpenBalloons()) delete balloon;
    const bool valid = Single().confirmVariableName(c.name, c.element, c.close);
    const std::string what = platform::ToUtf8(c.name);
    EXPECT_EQ(valid, c.valid) << what;
    EXPECT_EQ(NamesOf(u"xvariable", activity).size(), c.variables) << what;
    EXPECT_EQ(std::to_string(OpenBalloons().size()), c.balloon) << what;
    EXPECT_EQ(host->showing.size() - before, c.listsShown) << what;
  }
  // The lines below dereference the item, so the test stops here if the name created nothing.
  ASSERT_NE(Single().CurrentItem(), nullptr);
  EXPECT_EQ(Single().CurrentItem()->GetProperty(u"name"), u"Feed");
  EXPECT_EQ(Owner(*Single().CurrentItem()), platform::ToUtf8(Guid(*activity)));
  EXPECT_EQ(host->showing.back(), lists.get());
}

TEST_F(VariablePaneTest, RevertRestoresTheValuesTheVariableHadWhenShown) {
  CDataItem* speed = AddVariable(u"xvariable", u"Speed", activity);
  speed->SetProperty(u"units", u"rpm");
  speed->SetProperty(u"target", u"40");
  Open(speed);
  EXPECT_EQ(Eval(u"String(document.getElementById('revert').disabled)"), "false");
  EXPECT_EQ(Value(u"units"), "rpm");
  Type(u"units", u"m/s");
  Type(u"lowerlimit", u"3");
  // Leaving the page is what writes its fields into the variable, so "m/s" and "3" reach the store
  // here and not when they were typed.
  EXPECT_TRUE(Single().CanLeave());
  EXPECT_EQ(speed->GetProperty(u"units"), u"m/s");
  // The name takes its own path into the store, apart from the other fields, so the revert below
  // has to undo both kinds of change.
  EXPECT_TRUE(Single().confirmVariableName(u"Velocity", u"name", false));
  Eval(u"String(window.external.revertVariable())");
  EXPECT_EQ(speed->GetProperty(u"name"), u"Speed");
  EXPECT_EQ(speed->GetProperty(u"units"), u"rpm");
  // The limit was empty when the variable was shown, so reverting has to clear it again and not
  // merely skip it.
  EXPECT_EQ(speed->GetProperty(u"lowerlimit"), u"");
  EXPECT_EQ(speed->GetProperty(u"target"), u"40");
  EXPECT_EQ(Value(u"units"), "rpm");
}

TEST_F(VariablePaneTest, NewVariableKeepsTheCurrentOneWhileAFieldHoldsARefusedValue) {
  CDataItem* speed = AddVariable(u"xvariable", u"Speed", activity);
  Open(speed);
  // The target takes a number, so "fast" is refused. newVariable saves the current fields first
  // and, when that fails, stays where it is and shows a balloon. With "5" the save succeeds, the
  // current item becomes null and the page is blank.
  Type(u"target", u"fast");
  Single().newVariable();
  EXPECT_EQ(Single().CurrentItem(), speed);
  EXPECT_EQ(OpenBalloons().size(), 1u);
  Type(u"target", u"5");
  Single().newVariable();
  EXPECT_EQ(Single().CurrentItem(), nullptr);
  EXPECT_EQ(speed->GetProperty(u"target"), u"5");
  EXPECT_EQ(Value(u"units"), "");
}

TEST_F(VariablePaneTest, DeletingTheVariableHereOrElsewhereForgetsItAndReturnsToTheLists) {
  CDataItem* speed = AddVariable(u"xvariable", u"Speed", activity);
  Open(speed);
  // The first way out: the page's own command deletes the variable and the pane forgets it.
  Eval(u"String(window.external.deleteVariable())");
  EXPECT_EQ(Single().CurrentItem(), nullptr);
  EXPECT_TRUE(NamesOf(u"xvariable", activity).empty());
  CDataItem* feed = AddVariable(u"yvariable", u"Feed", activity);
  Open(feed, u"yvariable");
  host->active = &Single();
  // No pane method is called here, so the pane has to notice the deletion itself. It must drop its
  // pointer, which would otherwise dangle, and send the user back to the lists.
  delete feed;  // as the data view deletes it
  EXPECT_EQ(Single().CurrentItem(), nullptr);
  EXPECT_EQ(host->showing.back(), lists.get());
}

TEST_F(VariablePaneTest, TheStatusDialogEditsTheStatusFields) {
  CDataItem* speed = AddVariable(u"xvariable", u"Speed", activity);
  speed->SetProperty(u"analysis", u"DOE");
  Open(speed);
  std::u16string seen;
  vcltest::ExpectModal(u"TVariableStatusDialog", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TVariableStatusDialog&>(form);
    // Read before anything is changed, so it shows what the pane passed into the dialog.
    seen = dialog.GetAnalysisTool();
    dialog.cbStatus->SetItemIndex(vsEliminated);
    dialog.ebResult->SetText(u"No effect");
    form.SetModalResult(vcl::mrOk);
  });
  Single().updateStatus();
  EXPECT_EQ(seen, u"DOE");
  // The status is stored as the text of its list index, so vsEliminated arrives as "2".
  EXPECT_EQ(speed->GetProperty(u"status"), u"2");
  EXPECT_EQ(speed->GetProperty(u"results"), u"No effect");
  EXPECT_EQ(Value(u"results"), "No effect");
  // The second run is cancelled, so the "2" saved by the first must remain.
  vcltest::ExpectModalResult(u"TVariableStatusDialog", vcl::mrCancel);
  Single().updateStatus();
  EXPECT_EQ(speed->GetProperty(u"status"), u"2");
}

TEST_F(VariablePaneTest, TheYPageHidesTheXOnlyRowsAndFoldsStoredSections) {
  CDataItem* depth = AddVariable(u"yvariable", u"Depth", activity);
  Single().SetVariable(depth, u"", true, u"yvariable", activity);
  // Called between setting the variable and loading the page, which is why Open isn't used here.
  // The folded state must be kept by the pane and applied when the page comes up.
  Single().setSectionDisplay(u"measures_section", u"none");
  Show(Single(), Single());
  // The field itself isn't hidden; the element two levels above it is, so its label goes with it.
  EXPECT_EQ(Eval(u"document.getElementById('status').parentNode.parentNode.style.display"), "none");
  EXPECT_EQ(Eval(u"document.getElementById('measures_section').style.display"), "none");
  EXPECT_EQ(Value(u"name"), "Depth");
}

// ---- Pictures ---------------------------------------------------------------------------

// The map with the lists, then with one variable, beside it; and the selection dialog.
TEST_F(VariablePanesTest, Pictures) {
  auto* panel = new vcl::TCppWebBrowser(main);  // owned by the main form
  panel->SetParent(main);
  panel->SetAlign(vcl::alRight);
  panel->SetWidth(300);
  view->SetBounds(0, 0, 580, 600);
  CDataItem* speed = AddVariable(u"xvariable", u"Spindle speed", activity);
  speed->SetProperty(u"units", u"rpm");
  speed->SetProperty(u"target", u"1200");
  AddVariable(u"xvariable", u"Feed rate", activity);
  AddVariable(u"yvariable", u"Hole depth", other);
  drill->SetSelected(true);
  lists->SetCurrentItem(activity, u"", false);
  panetest::ShowPage(panel->Browser(), *lists, *lists);
  // Lets pending paint messages run, so the screenshot shows the finished page.
  vcl::Application->ProcessMessages();
  EXPECT_NE(vcltest::SaveScreenshot(*main, "processmap-pane-variablelists.png"), "");
  lists->SaveState("");
  CVariablePane& single = lists->VariablePane();
  single.SetVariable(speed, u"", true, u"xvariable", activity);
  panetest::ShowPage(panel->Browser(), single, single);
  vcl::Application->ProcessMessages();
  EXPECT_NE(vcltest::SaveScreenshot(*main, "processmap-pane-variable.png"), "");
  single.SaveState("");
  // TearDown detaches only the fixture's own browser. This one points at a pane too and must let
  // go before the lists pane is destroyed.
  panel->Browser().SetExternal(nullptr);
  panel->Browser().Close();
  // Stays empty if the dialog never opens, so the last check covers the opening as well as the
  // saved picture. It is taken inside the handler, while the dialog exists.
  std::string dialogPicture;
  vcltest::ExpectModal(u"TDataItemListDialog", [&](vcl::TCustomForm& form) {
    static_cast<TDataItemListDialog&>(form).SetChecked(0, true);
    dialogPicture = vcltest::SaveScreenshot(form, "processmap-variable-selection.png");
    form.SetModalResult(vcl::mrCancel);
  });
  lists->copyVariable(u"xvariable", u"yvariable");
  EXPECT_NE(dialogPicture, "");
}

}  // namespace variable_panes_test
