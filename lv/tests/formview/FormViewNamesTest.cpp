// The names and ids the form view gives new controls, data tables and charts.

#include <set>
#include <string>

#include "groundwork/StringUtil.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "webtext/dom/HtmlAttributes.h"

namespace {

// Checks the names and ids a form view proposes, using pages generated from lists of names already
// in use. FormWith writes the page, OpenForm loads it, and the view is then asked for its next
// free control, table and chart name. Asking inserts nothing, so the same view can be asked again
// after its page has changed.
std::string Utf8(const std::u16string& text) { return groundwork::ToUtf8(text); }

// A form page holding text controls, data tables and charts of the names given.
std::string FormWith(const std::vector<const char*>& controls, const std::vector<const char*>& tables,
                     const std::vector<const char*>& graphs) {
  std::string html = "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>";
  // One counter serves all three kinds, so ids stay unique and their numbers run on: two controls
  // and a table become C1, C2 and T3.
  int id = 0;
  for (const char* name : controls)
    html += "<span clv:control=\"text\" id=\"C" + std::to_string(++id) + "\" clv:controlname=\"" + name + "\">x</span>";
  for (const char* name : tables)
    html += "<table clv:datatable=\"table\" id=\"T" + std::to_string(++id) + "\" clv:controlname=\"" + name +
            "\"><tbody clv:datatable=\"body\"><tr clv:repeatrowindex=\"1\"><td>.</td></tr></tbody></table>";
  for (const char* name : graphs)
    html += "<div clv:control=\"graph\" clv:graphtype=\"bar-chart\" id=\"G" + std::to_string(++id) +
            "\" clv:controlname=\"" + name + "\"></div>";
  return html + "</body></html>";
}

TEST_F(FormViewTest, NewNamesTakeTheFirstNumberFreeInAnyLetterCase) {
  struct Case {
    const char* what;
    std::vector<const char*> controls, tables, graphs;
    const char *control, *table, *graph;
  };
  // With Control1 and Control3 in use the answer is Control2, not Control4. In the last row a text
  // control called DataTable1 does not keep a table from taking that name.
  const Case cases[] = {
      {"an empty form", {}, {}, {}, "Control1", "DataTable1", "Graph1"},
      {"a gap is filled first",
       {"Control1", "Control3"},
       {"DataTable2"},
       {"Graph1", "Graph3"},
       "Control2",
       "DataTable1",
       "Graph2"},
      {"a name taken in lower case", {"control1"}, {"datatable1"}, {"graph1"}, "Control2", "DataTable2", "Graph2"},
      {"the kinds are counted apart", {"DataTable1", "Graph1"}, {"Control1"}, {}, "Control1", "DataTable1", "Graph1"},
  };
  for (const Case& c : cases) {
    TFormView* view = OpenForm(FormWith(c.controls, c.tables, c.graphs).c_str());
    EXPECT_EQ(Utf8(view->NewControlName()), c.control) << c.what;
    EXPECT_EQ(Utf8(view->NewDataTableName()), c.table) << c.what;
    EXPECT_EQ(Utf8(view->NewGraphName()), c.graph) << c.what;
    // Each case ends with its own view gone before the next page is opened.
    delete view;
  }
}

TEST_F(FormViewTest, ANameOnTheDesignPageCountsBeforeTheDocumentHasSeenIt) {
  TFormView* view = OpenForm(FormWith({"Control1"}, {}, {}).c_str(), u"-1");
  ASSERT_TRUE(view->IsDesignMode());
  // Written straight to the element, so only the page knows the new name. C1 has given up
  // Control1, which is free again.
  SetHTMLNodeAttribute(ById(view, u"C1").get(), u"clv:controlname", u"Control2");
  EXPECT_EQ(Utf8(view->NewControlName()), "Control1");
  // The upper-case spelling blocks Control1, so the next free name is Control2.
  SetHTMLNodeAttribute(ById(view, u"C1").get(), u"clv:controlname", u"CONTROL1");
  EXPECT_EQ(Utf8(view->NewControlName()), "Control2");
}

TEST_F(FormViewTest, EveryNewControlIdIsADifferentGuidWithoutBraces) {
  TFormView* view = OpenForm();
  std::set<std::u16string> ids;
  for (int i = 0; i < 20; ++i) {
    const std::u16string id = view->NewControlID();
    // 32 hex digits and 4 hyphens make 36 characters.
    EXPECT_EQ(id.size(), 36u) << Utf8(id);
    EXPECT_EQ(id.find_first_of(u"{}"), std::u16string::npos) << Utf8(id);
    ids.insert(id);
  }
  // The set drops duplicates, so 20 entries mean that no id came twice.
  EXPECT_EQ(ids.size(), 20u);
}

}  // namespace
