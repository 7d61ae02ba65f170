// Global data changed elsewhere: which data tables are refilled and which bound controls
// reloaded, and that the control being edited keeps its text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/formview/SharedData.h"
#include "lv/tests/formview/FormViewTestKit.h"

namespace {

using formviewtest::N;
using formviewtest::Page;
using formviewtest::Walk;

// Stands in for the view: each request is logged as "table <id>" or "control <id>" in the order it
// arrives, and nothing is reloaded, so a test can compare which elements were asked for, in which
// order and how often.
class RecordingView : public ISharedDataRefresh {
 public:
  void RefreshDataTable(IHTMLElement* table) override { log.push_back("table " + Id(table)); }
  void RefreshBoundControl(IHTMLElement* control) override { log.push_back("control " + Id(control)); }
  std::vector<std::string> log;

 private:
  static std::string Id(IHTMLElement* element) { return N(GetHTMLNodeAttributeText(element, u"id")); }
};

// The fourth span has the same item and path as the first but also has the focus, and no expected
// list names it. The last span repeats the id "name" without any data attributes and is expected
// to be refreshed along with the first. The table "plain" has a row source but no clv:datatable,
// so a change to a task must leave it out.
constexpr const char* kPage =
    "<span id=name clv:control=text clv:dataid='{A1}' clv:datasrc='/activity/name'>old</span>"
    "<span id=other clv:control=text clv:dataid='{B2}' clv:datasrc='/activity/name'>b</span>"
    "<span id=owner clv:control=text clv:dataid='{C3}' clv:datasrc='/risk/activity'>c</span>"
    "<span id=typing clv:control=text clv:dataid='{A1}' clv:datasrc='/activity/name' clv:has-focus=true>typed</span>"
    "<table id=rows clv:datatable=table clv:datasrc-row='/task' clv:filter-row='state is open'><tbody>"
    "<tr><td>x</td></tr></tbody></table>"
    "<table id=cols clv:datatable=table clv:datasrc-col='/risk'><tbody><tr><td>y</td></tr></tbody></table>"
    "<table clv:datatable=table><tbody><tr><td><span id=name clv:control=text>copy</span></td></tr></tbody></table>"
    "<table id=plain clv:datasrc-row='/task'><tbody><tr><td>z</td></tr></tbody></table>";

std::vector<std::string> Refresh(const CDataItemUpdateSet& changed) {
  Page page(kPage);
  auto data = formviewtest::Xml("<Form/>");
  RecordingView view;
  CHtmlUpdateSharedData update(data.get(), changed, &view);
  // The walk has to come first: it shows the page's nodes to the update object, and the apply step
  // then acts on what was gathered there.
  Walk(page, update);
  update.ApplySharedDataUpdates(page.doc.get());
  // HasChanged must agree with the requests really made, also in the cases where nothing is
  // refreshed.
  EXPECT_EQ(update.HasChanged(), !view.log.empty());
  return view.log;
}

TEST(SharedDataTest, OnlyWhatDependsOnAChangedItemIsRefreshed) {
  struct Case {
    const char* what;
    CDataItemUpdateSet changed;
    std::vector<std::string> refreshed;
  };
  // A change is an item id, its type and a property, which is left empty when an item is added or
  // removed. For a task, "state" occurs in the filter 'state is open' and refills "rows", while
  // "cost" does not and refreshes nothing. The control "owner" shows a whole activity through
  // /risk/activity, so it follows a change of "start" as well as one of "name".
  const Case cases[] = {
      {"a renamed activity: its own control and every control showing an activity",
       {{u"{A1}", u"activity", u"name"}},
       {"control name", "control owner", "control name"}},
      {"a task added refills the table of tasks", {{u"{T1}", u"task", u""}}, {"table rows"}},
      {"a property the row filter tests", {{u"{T1}", u"task", u"state"}}, {"table rows"}},
      {"another property of a task", {{u"{T1}", u"task", u"cost"}}, {}},
      {"a risk removed refills the table of risk columns", {{u"{R1}", u"risk", u""}}, {"table cols"}},
      {"any change of an activity reaches the controls showing one",
       {{u"{A1}", u"activity", u"start"}},
       {"control owner"}},
      {"a property nobody shows", {{u"{R1}", u"risk", u"cost"}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Refresh(c.changed), c.refreshed) << c.what;
}

TEST(SharedDataTest, MatchingNeedsItemAndPath) {
  CHtmlUpdateSharedData update(nullptr, {{u"{A1}", u"tool", u"x"}}, nullptr);
  // A path that ends in the changed type matches whatever the item id is, while one that ends in
  // the changed property needs the id as well: {A1} matches /tool/x and {A2} does not. A null id
  // or a null path is no match there.
  EXPECT_TRUE(update.MatchesChangedItem(u"{Z}", u"/doc/tool"));
  EXPECT_TRUE(update.MatchesChangedItem(u"{A1}", u"/tool/x"));
  EXPECT_FALSE(update.MatchesChangedItem(u"{A2}", u"/tool/x"));
  EXPECT_FALSE(update.MatchesChangedItem(nullptr, u"/tool/x"));
  EXPECT_FALSE(update.MatchesChangedItem(u"{A1}", nullptr));

  Page page(kPage);
  RecordingView view;
  // The same change refreshes three controls in the test above; here only the data XML is absent.
  CHtmlUpdateSharedData withoutData(nullptr, {{u"{A1}", u"activity", u"name"}}, &view);
  Walk(page, withoutData);
  withoutData.ApplySharedDataUpdates(page.doc.get());
  EXPECT_TRUE(view.log.empty()) << "nothing is collected without the data XML";
}

}  // namespace
