// The metrics view over a metric document: display defaults, menus and containers, the
// metric list, cell commits through the page with undo and redo, rows, columns and
// clearing, and the chart with its reference lines, milestones, variables and hash.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/document/PropertyMap.h"
#include "groundwork/DateUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/ViewGuids.h"
#include "lv/formdialogs/AddMultipleRowsOrColsDialog.h"
#include "lv/tests/metricsview/MetricsViewFixture.h"
#include "lv/tests/services/ServiceTestSupport.h"
#include "lv/tests/viewbase/MenuDump.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "platform/base/WinTypes.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/QtSurface.h"
#include "platform/html/browser/EditController.h"
#include "platform/html/dom/Editing.h"
#include "platform/html/layout/LitehtmlLayout.h"
#include "platform/html/mshtml/EditEngine.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/PageLayout.h"
#include "testkit/TestLocale.h"
#include "webtext/dom/DesignerTlb.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUtil.h"

namespace metrics_view_test {

using metricstest::MetricXml;

int Count(const std::string& xml, const std::string& path) {
  groundwork::XmlDocHandle doc(ParseXML(xml.c_str(), -1));
  std::vector<_xmlNode*> nodes;
  if (doc) SimpleDoXPath(path.c_str(), doc.get(), nodes);
  return static_cast<int>(nodes.size());
}

void Type(IHTMLElement* element, const std::u16string& text) { element->put_innerText(ATL::CComBSTR(text.c_str())); }

// A date as the user's locale writes it in short form.
std::u16string Inner(IHTMLElement* element) {
  ATL::CComBSTR html;
  if (element) element->get_innerHTML(&html.m_str);
  return html.m_str ? std::u16string(html.m_str) : u"";
}

std::u16string ShortDate(const char16_t* stored) {
  double date = 0;
  std::u16string text;
  groundwork::ConvertStrToDate(stored, &date, LOCALE_USER_DEFAULT);
  groundwork::ConvertDateToStr(date, u"ddddd", text, LOCALE_USER_DEFAULT);
  return text;
}

TEST_F(MetricsViewTest, DisplayDefaultsAreWrittenOnlyWhereMissing) {
  Fill(MetricXml(2));
  CPropertyMap* map = metrics.GetPropertyMap();
  map->SetValue(metricsview::kGoalKey, u"0");
  map->SetValue(metricsview::kMilestoneAngleKey, u"45");
  TMetricsView* view = OpenView();
  EXPECT_EQ(std::u16string(map->GetValue(metricsview::kBaselineKey)), u"1");
  EXPECT_EQ(std::u16string(map->GetValue(metricsview::kGoalKey)), u"0");
  EXPECT_EQ(std::u16string(map->GetValue(metricsview::kStretchGoalKey)), u"1");
  EXPECT_EQ(std::u16string(map->GetValue(metricsview::kMilestoneAngleKey)), u"45");
  EXPECT_FALSE(view->ShowsReferenceLine(TMetricsView::kGoal));
  EXPECT_TRUE(view->ShowsReferenceLine(TMetricsView::kBaseline));
  // A key that went missing later reads as its default, and reading writes nothing.
  map->Remove(metricsview::kGoalKey, /*partial=*/false);
  view->ReadReferenceLineSettings();
  EXPECT_TRUE(view->ShowsReferenceLine(TMetricsView::kGoal));
  EXPECT_FALSE(map->Contains(metricsview::kGoalKey, /*partial=*/false));
  EXPECT_EQ(std::u16string(metrics.GetName()), u"Y Metrics");
  delete view;
}

TEST_F(MetricsViewTest, ContainersToolbarAndIdentity) {
  Fill(MetricXml(2));
  TMetricsView* view = OpenView();
  struct Case {
    const char16_t* name;
    vcl::TComponent* expected;
  };
  for (const Case& c : {Case{u"VIEW", view->tbiView}, Case{u"view", view->tbiView}, Case{u"Main", view->tbiMain},
                        Case{u"tools", nullptr}, Case{u"", nullptr}})
    EXPECT_EQ(view->GetMenuContainer(c.name), c.expected) << platform::ToUtf8(c.name);
  GUID type{};
  view->GetViewTypeId(type);
  EXPECT_EQ(type, CLSID_TMetricsView);
  EViewToolbarType kind = EViewToolbarType::vtNone;
  EXPECT_TRUE(view->GetViewToolbar(kind));
  EXPECT_EQ(kind, EViewToolbarType::vtYMetrics);
  EXPECT_EQ(view->HelpContext(), TMetricsView::kHelpContext);
  // The reference items are captioned with the reference rows' names.
  EXPECT_EQ(view->miViewStandardGoal->Caption(), u"Goal");
  delete view;
}

// The view opens on its page laid out once, by its first paint: the page's own scroll bars
// (the view scrolls it) ask nothing of it, and the controls wired into its cells go in before
// that layout, none laid out again alone. Its chart is built once, for the page, not for the
// blank page it is loaded into nor again after. The view's toolbars, which take their room
// once it shows, leave it shorter: the page is not laid out again for that. Wiring the
// fields records nothing in the page's editing history (the view's undo is its own).
TEST_F(MetricsViewTest, TheViewOpensOnItsPageLaidOutOnce) {
  Fill(metricstest::MetricXml(40));
  std::unique_ptr<TMetricsView> view(OpenView());
  EXPECT_EQ(view->ChartBuildCount(), 1);
  html::Document& page = html::NodeFromInterface(view->Document().get())->OwnerDocument();
  html::LitehtmlLayout& layout = vcl::PageLayout::Of(page)->Layout();
  gfx::ImageSurface screen(1000, 900);
  view->wbBrowser->PaintTo(screen);
  EXPECT_EQ(layout.LayoutCount(), 1);
  EXPECT_EQ(layout.BoxLayoutCount(), 0) << "cells laid out again alone";
  view->SetBounds(0, 0, 1000, 860);
  view->wbBrowser->PaintTo(screen);
  EXPECT_EQ(layout.LayoutCount(), 1) << "laid out again for a new height";
  EXPECT_FALSE(html::EditingOf(page).Undo().CanUndo()) << "the wiring was recorded as edits";
}

// A metric of many variables makes a page wider than the view: the view widens the page's
// window to it, and the page, none of whose boxes follows that width, is not laid out again
// for it (the same boxes as a page laid out at that width anyway).
TEST_F(MetricsViewTest, APageWiderThanTheViewIsLaidOutOnce) {
  std::string xml = metricstest::MetricXml(40);
  const auto replaceAll = [&xml](const std::string& what, const std::string& with) {
    for (size_t at = xml.find(what); at != std::string::npos; at = xml.find(what, at + with.size()))
      xml.replace(at, what.size(), with);
  };
  std::string items, variables;
  for (int v = 3; v <= 8; ++v) {
    items += "<item id='V" + std::to_string(v) + "' value='" + std::to_string(v) + "'/>";
    variables += "<variable id='V" + std::to_string(v) + "' name='Variable " + std::to_string(v) + "'/>";
  }
  replaceAll("<item id='V2' value=''/>", "<item id='V2' value=''/>" + items);
  replaceAll("<variable id='V2' name='Cycle time'/>", "<variable id='V2' name='Cycle time'/>" + variables);
  Fill(xml);
  std::unique_ptr<TMetricsView> view(OpenView());
  html::Document& page = html::NodeFromInterface(view->Document().get())->OwnerDocument();
  html::LitehtmlLayout& layout = vcl::PageLayout::Of(page)->Layout();
  gfx::ImageSurface screen(1000, 900);
  view->wbBrowser->PaintTo(screen);
  view->SetBounds(0, 0, 1000, 860);
  view->wbBrowser->PaintTo(screen);
  ASSERT_GT(layout.PageWidth(), view->GetViewWidth()) << "the page fits the view";
  EXPECT_EQ(view->wbBrowser->Width(), layout.PageWidth());
  EXPECT_EQ(layout.LayoutCount(), 1);
}

// A long table opens without making anything for each field beyond its nodes: the reader
// names are set on the fields themselves (no attribute node gets an interface object), and
// a value already shown as its format keeps the text it was parsed with (only the dates,
// which the formats pass rewrites, get new texts).
TEST_F(MetricsViewTest, OpeningMakesNoObjectsForAFieldsNameNorANewTextForAShownValue) {
  html::ResetSerialNumbers(1);
  Fill(metricstest::MetricXml(30));
  std::unique_ptr<TMetricsView> view(OpenView());
  html::Document& page = html::NodeFromInterface(view->Document().get())->OwnerDocument();
  const html::Element* table = page.FindById(TMetricsView::kMetricTableId);
  ASSERT_TRUE(table);
  // The page was parsed before the formats pass made any node.
  uint32_t parsed = 0;
  int attributeObjects = 0;
  html::ForEachDescendant(*table, [&](const html::Node& n) {
    const auto* e = n.IsElement() ? static_cast<const html::Element*>(&n) : nullptr;
    if (!e) return;
    parsed = std::max(parsed, e->Serial());
    for (const auto& a : e->Attributes()) attributeObjects += a->extension ? 1 : 0;
  });
  int values = 0, valuesKept = 0, dates = 0, datesNew = 0, named = 0;
  html::ForEachDescendant(*table, [&](const html::Node& n) {
    const auto* e = n.IsElement() ? static_cast<const html::Element*>(&n) : nullptr;
    const html::Node* text = e ? e->FirstChild() : nullptr;
    if (!text || text->Type() != html::NodeType::Text) return;
    // The empty fields hold the markup's white space.
    if (static_cast<const html::Text*>(text)->Data().find_first_not_of(u" \n") == std::u16string::npos) return;
    named += e->GetAttribute(u"aria-label") ? 1 : 0;
    if (const std::u16string* type = e->GetAttribute(u"clv:datatype"); type && *type == u"decimal") {
      ++values;
      valuesKept += text->Serial() < parsed ? 1 : 0;
    } else if (e->GetAttribute(u"clv:date-format")) {
      ++dates;
      datesNew += text->Serial() > parsed ? 1 : 0;
    }
  });
  EXPECT_EQ(attributeObjects, 0);
  EXPECT_EQ(values, 33);  // V1 of the 3 reference rows and the 30 measurements
  EXPECT_EQ(valuesKept, values);
  EXPECT_EQ(dates, 30);
  EXPECT_EQ(datesNew, dates) << "the dates are written in their display format";
  EXPECT_EQ(named, values + dates + 5);  // with the 3 reference rows' and the 2 variables' names
  EXPECT_EQ(Section(view.get(), u"M2|V1"), u"11");
  ATL::CComBSTR label;
  VARIANT name;
  ById(view.get(), u"M2|V1")->getAttribute(ATL::CComBSTR(u"aria-label"), 0, &name);
  label.m_str = name.vt == VT_BSTR ? name.bstrVal : nullptr;
  // Named by its measurement's date as the user's settings show it.
  EXPECT_EQ(label.m_str ? std::u16string(label.m_str) : u"", Section(view.get(), u"date|M2") + u", Defects");
}

// The open wires, names and formats the table's fields by walks that look at the page's
// own elements: of the table's elements, only its fields get an interface object (a walk
// that wrapped every row and cell it passed gave each an object it kept, thirteen a row
// more), and the fields are found once for their tab order and their names.
TEST_F(MetricsViewTest, OpeningGivesInterfaceObjectsOnlyToTheTablesFields) {
  struct Bound {
    int fields = 0, fieldsBound = 0, othersBound = 0;
  };
  const auto open = [this](int measurements) {
    Fill(metricstest::MetricXml(measurements));
    std::unique_ptr<TMetricsView> view(OpenView());
    html::Document& page = html::NodeFromInterface(view->Document().get())->OwnerDocument();
    Bound bound;
    if (const html::Element* table = page.FindById(TMetricsView::kMetricTableId))
      html::ForEachDescendant(*table, [&bound](const html::Node& n) {
        if (!n.IsElement()) return;
        const bool field = static_cast<const html::Element&>(n).GetAttribute(u"clv:control") != nullptr;
        bound.fields += field ? 1 : 0;
        (field ? bound.fieldsBound : bound.othersBound) += n.extension ? 1 : 0;
      });
    return bound;
  };
  const Bound few = open(10), more = open(20);
  EXPECT_GT(more.fields, few.fields);
  EXPECT_EQ(more.fieldsBound, more.fields);
  EXPECT_EQ(more.othersBound, few.othersBound)
      << few.othersBound << " elements of 10 rows bound, " << more.othersBound << " of 20";
}

TEST_F(MetricsViewTest, TheMenusAreAsKept) {
  Fill(MetricXml(2));
  TMetricsView* view = OpenView();
  view->OnUpdateCommands();
  lvtest::ExpectMenusAsKept(*view, "metrics");
  lvtest::ExpectCommandsAsKept(view, "metrics");
  delete view;
}

TEST_F(MetricsViewTest, TheMetricListSelectsTheLastMarkedMetricAndSelectingByNameSwitches) {
  std::string xml = MetricXml(2);
  xml.replace(xml.find("selected='false' name='Yield'"), 29, "selected='true' name=\"Yield, O'Neil\"");
  Fill(xml);
  // The toolbar's metric list, as the main window registers it.
  auto list = std::make_unique<vcl::TAction>(nullptr);
  CEventHandler& router = CEventHandler::Instance();
  router.AddItem(cmd::kSelectedMetric, list.get(), 0);
  TMetricsView* view = OpenView();
  view->UpdateMetricList();
  EXPECT_EQ(router.GetValue(cmd::kSelectedMetric), 1);
  EXPECT_EQ(router.GetItems(cmd::kSelectedMetric), u"DPMO,\"Yield, O'Neil\"");
  router.SetText(cmd::kSelectedMetric, u"DPMO");
  view->OnSelectedMetricClick();
  EXPECT_EQ(Count(Stored(), "/metrics/metric[@selected='true']/@id"), 1);
  EXPECT_EQ(Count(Stored(), "/metrics/metric[@id='A'][@selected='true']"), 1);
  router.SetText(cmd::kSelectedMetric, u"Yield, O'Neil");
  view->OnSelectedMetricClick();
  EXPECT_EQ(Count(Stored(), "/metrics/metric[@id='B'][@selected='true']"), 1);
  EXPECT_EQ(Section(view, u"TableTitle"), u"Yield, O'Neil");
  delete view;
}

TEST_F(MetricsViewTest, CellsCommitToTheXmlAndUndoRedoSwapWholeStates) {
  Fill(MetricXml(3));
  TMetricsView* view = OpenView();
  const std::string original = Stored();
  struct Case {
    const char16_t* id;
    std::u16string typed;
    const char* check;
  };
  for (const Case& c : {Case{u"M2|V1", u"99", "//measurement[@id='M2']/item[@id='V1'][@value='99']"},
                        Case{u"date|M3", ShortDate(u"2011-03-04"), "//measurement[@id='M3'][@date='2011-03-04']"},
                        Case{u"date|M1", u"", "//measurement[@id='M1'][@date='']"},
                        Case{u"variable|V2", u"Lead time", "//variable[@id='V2'][@name='Lead time']"},
                        Case{u"name|S1", u"Start", "//metric[@id='B']/measurement[1][@name='Start']"}}) {
    auto element = ById(view, c.id);
    ASSERT_TRUE(element) << platform::ToUtf8(c.id);
    Type(element.get(), c.typed);
    EXPECT_TRUE(view->ValidateCell(element.get())) << platform::ToUtf8(c.id);
    EXPECT_TRUE(view->CommitCell(element.get())) << platform::ToUtf8(c.id);
    EXPECT_EQ(Count(Stored(), c.check), 1) << c.check << "\n" << Stored();
  }
  const std::string edited = Stored();
  for (int i = 0; i < 5; ++i) view->OnUndoOrRedo(cmd::kUndo);
  EXPECT_EQ(Stored(), original);
  EXPECT_FALSE(view->CanUndo());
  for (int i = 0; i < 5; ++i) view->OnUndoOrRedo(cmd::kRedo);
  EXPECT_EQ(Stored(), edited);
  delete view;
}

TEST_F(MetricsViewTest, RefusedCellsStoreNothing) {
  Fill(MetricXml(2));
  TMetricsView* view = OpenView();
  const std::string original = Stored();
  auto date = ById(view, u"date|M1");
  Type(date.get(), u"not a date");
  EXPECT_FALSE(view->ValidateCell(date.get()));
  auto value = ById(view, u"M1|V1");
  Type(value.get(), u"abc");
  EXPECT_FALSE(view->ValidateCell(value.get()));
  std::vector<std::u16string> shown;
  lvtest::AnswerMessageBox(vcl::mrOk, shown);
  auto variable = ById(view, u"variable|V1");
  Type(variable.get(), u"  ");
  EXPECT_FALSE(view->CommitCell(variable.get()));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(u"Cannot have blank variable name."), std::u16string::npos);
  EXPECT_EQ(Section(view, u"variable|V1"), u"Defects");
  EXPECT_EQ(Stored(), original);
  EXPECT_FALSE(view->CanUndo());
  delete view;
}

// Leaving the view commits the cell being edited, and an invalid one keeps the user there.
TEST_F(MetricsViewTest, LeavingCommitsTheEditedCellOrRefusesAnInvalidOne) {
  Fill(MetricXml(2));
  TMetricsView* view = OpenView();
  auto value = ById(view, u"M1|V1");
  webtext::QueryAs<IHTMLElement2>(value.get(), IID_IHTMLElement2)->focus();
  Type(value.get(), u"abc");
  EXPECT_FALSE(view->OnCanLeave());
  EXPECT_EQ(Count(Stored(), "//measurement[@id='M1']/item[@id='V1'][@value='10']"), 1);
  Type(value.get(), u"42");
  EXPECT_TRUE(view->OnCanLeave());
  EXPECT_EQ(Count(Stored(), "//measurement[@id='M1']/item[@id='V1'][@value='42']"), 1);
  delete view;
}

// The middle of the element's table cell, in the browser control's coordinates.
vcl::TPoint CellMiddle(IHTMLElement* element) {
  platform::ComPtr<IHTMLElement> cell;
  if (element) element->get_parentElement(ComOut(cell));
  auto boxed = webtext::QueryAs<IHTMLElement2>(cell.get(), IID_IHTMLElement2);
  platform::ComPtr<IHTMLRect> box;
  if (boxed) boxed->getBoundingClientRect(ComOut(box));
  LONG left = 0, top = 0, right = 0, bottom = 0;
  if (box) {
    box->get_left(&left);
    box->get_top(&top);
    box->get_right(&right);
    box->get_bottom(&bottom);
  }
  return {static_cast<int>((left + right) / 2), static_cast<int>((top + bottom) / 2)};
}

// A value typed into an empty cell of a reference row, after a double click or a single
// click at the cell's place, lands in that cell and is stored; the row's label stays.
TEST_F(MetricsViewTest, AValueTypedIntoAnEmptyReferenceCellIsStoredThere) {
  std::string xml = MetricXml(2);
  const std::string filled = "<item id='V1' value='5'/>";
  xml.replace(xml.find(filled), filled.size(), "<item id='V1' value=''/>");
  Fill(xml);
  TMetricsView* view = OpenView();
  vcl::TBrowserServer& page = *view->wbBrowser->ServerWindow();
  const std::u16string chart = Chart(view);
  struct Case {
    const char* what;
    const char16_t* cell;
    const char* variable;
    const char* typed;
    bool doubleClick;
  } cases[] = {{"double click", u"S1|V1", "V1", "5000", true}, {"single click", u"S1|V2", "V2", "4500", false}};
  for (const Case& c : cases) {
    const vcl::TPoint at = CellMiddle(ById(view, c.cell).get());
    if (c.doubleClick)
      vcltest::PhysicalDoubleClick(page, at);
    else
      vcltest::PhysicalClick(page, at);
    for (const char* k = c.typed; *k; ++k) vcltest::PhysicalKey(page, static_cast<WORD>(*k));
    vcltest::PhysicalKey(page, vcl::VK_RETURN);
    EXPECT_EQ(Count(Stored(),
                    std::string("//measurement[@id='S1']/item[@id='") + c.variable + "'][@value='" + c.typed + "']"),
              1)
        << c.what << "\n"
        << Stored();
    EXPECT_EQ(Count(Stored(), "//measurement[@id='S1'][@name='Baseline']"), 1) << c.what;
    EXPECT_EQ(Section(view, u"name|S1"), u"Baseline") << c.what;
  }
  EXPECT_NE(Chart(view), chart) << "the chart draws the baseline";
  vcltest::SaveScreenshot(*view, "metrics-baseline-typed.png");
  delete view;
}

// Enter in a page control commits it, also after a table rebuild.
TEST_F(MetricsViewTest, EnterInAControlCommitsIt) {
  Fill(MetricXml(2));
  TMetricsView* view = OpenView();
  auto enter = [&](const char16_t* id, const char16_t* text) {
    webtext::QueryAs<IHTMLElement2>(ById(view, id).get(), IID_IHTMLElement2)->focus();
    Type(ById(view, id).get(), text);
    view->wbBrowser->Browser().Input().PressKey(13);
  };
  enter(u"M1|V1", u"31");
  EXPECT_EQ(Count(Stored(), "//measurement[@id='M1']/item[@id='V1'][@value='31']"), 1);
  view->OnClickAddRow();
  enter(u"variable|V2", u"Lead time");
  EXPECT_EQ(Count(Stored(), "//variable[@id='V2'][@name='Lead time']"), 1);
  EXPECT_EQ(view->miVariables->Items(1)->Caption(), u"Lead time");
  delete view;
}

TEST_F(MetricsViewTest, RowsColumnsAndClearingAreUndoable) {
  Fill(MetricXml(5));
  TMetricsView* view = OpenView();
  const std::string original = Stored();
  const std::string dynamic = "/metrics/metric[@id='A']/measurement[@type='dynamic']";
  view->AddRows(2, 3, TMetricsView::EPlace::kBefore);
  EXPECT_EQ(Count(Stored(), dynamic), 8);
  EXPECT_EQ(Count(Stored(), dynamic + "[position()>=2 and position()<=4][@date='']"), 3);
  EXPECT_TRUE(ById(view, u"date|M2"));
  view->DeleteRow(1);
  EXPECT_EQ(Count(Stored(), dynamic), 7);
  view->AddColumns(1, 2, TMetricsView::EPlace::kAfter);
  EXPECT_EQ(Count(Stored(), "/metrics/metric[@id='A']/variable"), 4);
  groundwork::XmlDocHandle doc(ParseXML(Stored().c_str(), -1));
  std::vector<_xmlNode*> variables;
  SimpleDoXPath("/metrics/metric[@id='A']/variable", doc.get(), variables);
  for (int i : {1, 2})
    EXPECT_EQ(std::u16string(metrics.GetPropertyMap()->GetValue(
                  metricsview::VariableDisplayKey(GetNodeAttrib(variables[static_cast<size_t>(i)], "id")).c_str())),
              u"1");
  view->OnClearMeasurementsClick();
  EXPECT_EQ(Count(Stored(), dynamic), 1);
  EXPECT_EQ(Count(Stored(), "/metrics/metric[@id='A']//item[@value!='']"), 0);
  EXPECT_EQ(Count(Stored(), "/metrics/metric[@id='A']/variable[@name='Defects']"), 1);
  for (int i = 0; i < 4; ++i) view->OnUndoOrRedo(cmd::kUndo);
  EXPECT_EQ(Stored(), original);
  delete view;
}

bool Has(const std::u16string& text, const char16_t* part) { return text.find(part) != std::u16string::npos; }

// A goal left empty is no goal: the chart draws no line for it (it drew one at 0).
TEST_F(MetricsViewTest, AnEmptyGoalDrawsNoReferenceLine) {
  std::string xml = MetricXml(4);
  const std::string stretch = "name='Stretch Goal'><item id='V1' value='40'/>";
  ASSERT_NE(xml.find(stretch), std::string::npos);
  xml.replace(xml.find(stretch), stretch.size(), "name='Stretch Goal'><item id='V1' value=''/>");
  Fill(xml);
  TMetricsView* view = OpenView();
  const std::u16string chart = Chart(view);
  EXPECT_TRUE(Has(chart, u"Goal"));
  EXPECT_FALSE(Has(chart, u"Stretch Goal")) << "a line for the empty stretch goal";
  delete view;
}

// The values beside the points are written in the user's number format, as the axis and
// the table write theirs; a value that is no number stays as typed.
TEST_F(MetricsViewTest, DataLabelsFollowTheLocalesNumberFormat) {
  std::string xml = MetricXml(3);
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"value='10'", "value='6.83'"},
                                 {"value='11'", "value='-6.47'"},
                                 {"value='12'", "value='7 approx.'"}})
    xml.replace(xml.find(from), from.size(), to);
  struct Case {
    const char* locale;
    const char16_t *first, *second, *wrong;
  } cases[] = {{"de-DE", u"\"6,83\"", u"\"-6,47\"", u"6.83"},
               {"fr-FR", u"\"6,83\"", u"\"-6,47\"", u"6.83"},
               {"en-US", u"\"6.83\"", u"\"-6.47\"", u"6,83"}};
  for (const Case& c : cases) {
    lvtest::ScopedUserLocale locale(c.locale);
    Fill(xml);
    TMetricsView* view = OpenView();
    const std::u16string chart = Chart(view);
    EXPECT_TRUE(Has(chart, c.first)) << c.locale;
    EXPECT_TRUE(Has(chart, c.second)) << c.locale;
    EXPECT_TRUE(Has(chart, u"\"7 approx.\"")) << c.locale;
    EXPECT_FALSE(Has(chart, c.wrong)) << c.locale;
    delete view;
  }
}

TEST_F(MetricsViewTest, TheChartFollowsReferenceLinesMilestonesAndVariables) {
  Fill(MetricXml(10));
  TMetricsView* view = OpenView();
  std::u16string chart = Chart(view);
  EXPECT_TRUE(Has(chart, u"Kick-off")) << platform::ToUtf8(chart.substr(0, 400));
  EXPECT_FALSE(Has(chart, u"Hidden"));
  EXPECT_TRUE(Has(chart, u"Stretch Goal"));
  EXPECT_TRUE(Has(chart, u"Defects"));
  // The empty variable has a key from the first redraw: without a value it is not drawn.
  EXPECT_EQ(std::u16string(metrics.GetPropertyMap()->GetValue(metricsview::VariableDisplayKey("V2").c_str())), u"1");
  EXPECT_FALSE(Has(chart, u"Cycle time"));
  // A variable without a key is a series at the next redraw, once, and gets its key.
  metrics.GetPropertyMap()->Remove(metricsview::VariableDisplayKey("V2").c_str(), /*partial=*/false);
  view->UpdateGraph();
  EXPECT_TRUE(Has(Chart(view), u"Cycle time"));
  EXPECT_EQ(std::u16string(metrics.GetPropertyMap()->GetValue(metricsview::VariableDisplayKey("V2").c_str())), u"1");
  view->UpdateGraph();
  EXPECT_FALSE(Has(Chart(view), u"Cycle time"));

  view->OnViewDisplaySettingsClick(view->miViewStandardStretchGoal);
  EXPECT_EQ(std::u16string(metrics.GetPropertyMap()->GetValue(metricsview::kStretchGoalKey)), u"0");
  chart = Chart(view);
  EXPECT_FALSE(Has(chart, u"Stretch Goal"));
  EXPECT_TRUE(Has(chart, u"Kick-off"));

  // Clear All, then one variable again by its position.
  vcl::TMenuItem* clearAll = view->miVariables->Items(view->miVariables->Count() - 1);
  view->OnVariableItemClick(clearAll);
  EXPECT_FALSE(view->miVariables->Items(0)->Checked());
  EXPECT_FALSE(Has(Chart(view), u"Defects"));
  view->OnVariableItemClick(view->miVariables->Items(0));
  EXPECT_TRUE(Has(Chart(view), u"Defects"));
  delete view;
}

// Ids come from the file: a reference row whose id holds quotes still finds its values.
TEST_F(MetricsViewTest, AReferenceRowWithQuotesInItsIdStillDrawsItsLine) {
  std::string xml = MetricXml(3);
  xml.replace(xml.find("id='S3'"), 7, "id=\"S'3&quot;\"");
  Fill(xml);
  TMetricsView* view = OpenView();
  EXPECT_TRUE(Has(Chart(view), u"Stretch Goal"));
  view->OnViewDisplaySettingsClick(view->miViewStandardStretchGoal);
  EXPECT_FALSE(Has(Chart(view), u"Stretch Goal"));
  delete view;
}

TEST_F(MetricsViewTest, AnUnchangedChartIsNotWrittenAgain) {
  Fill(MetricXml(4));
  TMetricsView* view = OpenView();
  auto graph = ById(view, u"MetricGraph");
  const std::u16string hash = GetHTMLNodeAttributeText(graph.get(), u"clv:graph-hash");
  EXPECT_EQ(hash.size(), 32u);
  graph->put_innerHTML(ATL::CComBSTR(u"<b>kept</b>"));
  const std::u16string kept = Chart(view);
  view->UpdateGraph();
  EXPECT_EQ(Chart(view), kept);
  auto value = ById(view, u"M2|V1");
  Type(value.get(), u"55");
  ASSERT_TRUE(view->CommitCell(value.get()));
  view->UpdateGraph();
  EXPECT_NE(Chart(view), kept);
  EXPECT_NE(GetHTMLNodeAttributeText(graph.get(), u"clv:graph-hash"), hash);
  // The same value committed again stores nothing and leaves the chart as it is.
  const std::string stored = Stored();
  graph->put_innerHTML(ATL::CComBSTR(u"<i>again</i>"));
  const std::u16string again = Chart(view);
  Type(value.get(), u"55");
  ASSERT_TRUE(view->CommitCell(value.get()));
  view->UpdateGraph();
  EXPECT_EQ(Stored(), stored);
  EXPECT_EQ(Chart(view), again);
  view->OnUndoOrRedo(cmd::kUndo);
  EXPECT_FALSE(view->CanUndo());
  delete view;
}

// The view reads the parse of its own last change; metric XML stored by any other writer
// is what the next commit and the chart read, as a view opened afresh reads it.
TEST_F(MetricsViewTest, MetricXmlStoredBesideTheViewIsWhatItReadsNext) {
  Fill(MetricXml(4));
  TMetricsView* view = OpenView();
  auto value = ById(view, u"M2|V1");
  Type(value.get(), u"55");
  ASSERT_TRUE(view->CommitCell(value.get()));
  view->UpdateGraph();
  std::string outside = Stored();
  const std::string old = "value=\"12\"";
  const std::size_t at = outside.find(old);
  ASSERT_NE(at, std::string::npos);
  metrics.GetMetricsXML()->SetUTF8(outside.replace(at, old.size(), "value=\"77\"").c_str());
  Type(value.get(), u"56");
  ASSERT_TRUE(view->CommitCell(value.get()));
  view->UpdateGraph();
  EXPECT_NE(Stored().find("value=\"77\""), std::string::npos);
  EXPECT_NE(Stored().find("value=\"56\""), std::string::npos);
  TMetricsView* fresh = OpenView();
  EXPECT_EQ(Chart(view), Chart(fresh));
  delete fresh;
  delete view;
}

// A changed value rewrites only the parts of the chart that differ, and the page then
// holds exactly what writing the whole chart gives, also when a value far off the others
// changes the scale, the plot area and the labelled points; where the page was changed
// behind the view's back, the whole chart is written.
TEST_F(MetricsViewTest, AChangedValueRewritesOnlyTheChangedPartsOfTheChart) {
  Fill(MetricXml(6));
  TMetricsView* view = OpenView();
  auto graph = ById(view, u"MetricGraph");
  auto value = ById(view, u"M2|V1");
  const auto firstChild = [&] {
    auto node = webtext::QueryAs<IHTMLDOMNode>(graph.get(), IID_IHTMLDOMNode);
    IHTMLDOMNode* child = nullptr;
    if (node) node->get_firstChild(&child);
    return platform::ComPtr<IHTMLDOMNode>::Adopt(child);
  };
  struct Case {
    const char16_t* typed;
    bool kept;  // the chart's unchanged first element stays the page's same node
  };
  for (const Case& c : {Case{u"7", true}, Case{u"8", true}, Case{u"9", true}, Case{u"250", true}, Case{u"8", true}}) {
    SCOPED_TRACE(platform::ToUtf8(c.typed));
    const platform::ComPtr<IHTMLDOMNode> before = firstChild();
    Type(value.get(), c.typed);
    ASSERT_TRUE(view->CommitCell(value.get()));
    view->UpdateGraph();
    EXPECT_EQ(webtext::SameObject(before.get(), firstChild().get()), c.kept);
    const std::u16string patched = Inner(graph.get());
    SetHTMLNodeAttribute(graph.get(), u"clv:graph-hash", u"");
    view->UpdateGraph();
    EXPECT_EQ(Inner(graph.get()), patched);
  }
  // A page changed behind the view's back is written whole.
  auto first = webtext::QueryAs<IHTMLElement>(firstChild().get(), IID_IHTMLElement);
  ASSERT_TRUE(first);
  first->put_outerHTML(ATL::CComBSTR(u"<b>changed</b>"));
  Type(value.get(), u"7");
  ASSERT_TRUE(view->CommitCell(value.get()));
  view->UpdateGraph();
  const std::u16string written = Inner(graph.get());
  EXPECT_EQ(written.find(u"changed"), std::u16string::npos);
  SetHTMLNodeAttribute(graph.get(), u"clv:graph-hash", u"");
  view->UpdateGraph();
  EXPECT_EQ(Inner(graph.get()), written);
  delete view;
}

// A value far off the others changes the chart's scale, its plot area and its labelled
// points, and back: the chart rewritten in place shows, pixel for pixel, what writing it
// whole shows.
TEST_F(MetricsViewTest, ARescaledChartRewrittenInPlaceShowsTheWholeWritesPicture) {
  Fill(MetricXml(6));
  TMetricsView* view = OpenView();
  view->SetBounds(0, 0, 1000, 900);
  auto graph = ById(view, u"MetricGraph");
  auto value = ById(view, u"M2|V1");
  const auto picture = [&](const char* file) {
    std::optional<gfx::Bitmap> image = gfx::Bitmap::Load(vcltest::SaveScreenshot(*view, file));
    EXPECT_TRUE(image);
    return image ? std::move(*image) : gfx::Bitmap(1, 1);
  };
  for (const char16_t* typed : {u"900", u"3"}) {
    SCOPED_TRACE(platform::ToUtf8(typed));
    const std::u16string chart = Inner(graph.get());
    Type(value.get(), typed);
    ASSERT_TRUE(view->CommitCell(value.get()));
    view->UpdateGraph();
    ASSERT_NE(Inner(graph.get()), chart);
    const gfx::Bitmap patched = picture("metrics-rescaled-in-place.png");
    SetHTMLNodeAttribute(graph.get(), u"clv:graph-hash", u"");
    view->UpdateGraph();
    const gfx::Bitmap whole = picture("metrics-rescaled-whole.png");
    ASSERT_EQ(patched.Width(), whole.Width());
    ASSERT_EQ(patched.Height(), whole.Height());
    int differing = 0;
    for (int y = 0; y < whole.Height(); ++y)
      for (int x = 0; x < whole.Width(); ++x)
        differing += patched.GetPixel(x, y).GetValue() != whole.GetPixel(x, y).GetValue();
    EXPECT_EQ(differing, 0);
  }
  delete view;
}

// The browser menu by what lies under the mouse: a cell offers the table selections, the
// chart offers Graph and the chart window, elsewhere Select All; nothing selected copies the
// whole page.
TEST_F(MetricsViewTest, ThePopupFollowsWhatLiesUnderTheMouse) {
  Fill(MetricXml(2));
  TMetricsView* view = OpenView();
  view->UpdateViewPopup(ById(view, u"M1|V1").get());
  EXPECT_TRUE(view->miSelect->Visible());
  for (vcl::TMenuItem* item : {view->miSelectTable, view->miSelectRow, view->miSelectColumn, view->miSelectCell})
    EXPECT_TRUE(item->Visible()) << platform::ToUtf8(item->Name());
  EXPECT_FALSE(view->miSelectGraph->Visible());
  EXPECT_FALSE(view->miSelectAllRoot->Visible());
  EXPECT_FALSE(view->miOpenChartInWindow->Visible());
  EXPECT_NE(view->ContextCell(), nullptr);
  EXPECT_EQ(view->miStandardGoal->Caption(), u"Goal");

  view->UpdateViewPopup(ById(view, u"MetricGraph").get());
  EXPECT_TRUE(view->miSelect->Visible());
  EXPECT_TRUE(view->miSelectGraph->Visible());
  EXPECT_FALSE(view->miSelectTable->Visible());
  EXPECT_TRUE(view->miOpenChartInWindow->Visible());
  EXPECT_TRUE(view->miOpenChartInWindow->Enabled());

  view->UpdateViewPopup(nullptr);
  EXPECT_FALSE(view->miSelect->Visible());
  EXPECT_EQ(view->ContextCell(), nullptr);
  EXPECT_EQ(view->miCopy->Caption(), u"&Copy Y Metrics");
  EXPECT_TRUE(view->miCopy->Enabled());
  for (vcl::TMenuItem* item : {view->miMetrics, view->miMilestones, view->miAddRow, view->miAddCol})
    EXPECT_TRUE(item->Visible() && item->Enabled()) << platform::ToUtf8(item->Name());
  delete view;
}

// The handle menus add before or after the clicked measurement or variable; deleting is
// offered only while one would be left.
TEST_F(MetricsViewTest, HandleMenusAddAndDeleteRowsAndColumns) {
  Fill(MetricXml(3));
  TMetricsView* view = OpenView();
  const std::string dynamic = "/metrics/metric[@id='A']/measurement[@type='dynamic']";
  auto table = ById(view, TMetricsView::kMetricTableId);
  vcltest::ExpectPopup(u"pmTableRow", u"miAddRowBefore");
  view->OnTablePainterClick(5, 5, table.get(), tpeRowIconClick, 2, false);
  EXPECT_EQ(Count(Stored(), dynamic), 4);
  EXPECT_EQ(Count(Stored(), dynamic + "[2][@date='']"), 1);
  EXPECT_EQ(Count(Stored(), dynamic + "[3][@id='M2']"), 1);
  EXPECT_TRUE(view->miDeleteRow->Enabled());

  table = ById(view, TMetricsView::kMetricTableId);
  vcltest::ExpectPopup(u"pmTableRow", u"miDeleteRow");
  view->OnTablePainterClick(5, 5, table.get(), tpeRowIconClick, 4, false);
  EXPECT_EQ(Count(Stored(), dynamic), 3);
  EXPECT_EQ(Count(Stored(), dynamic + "[@id='M3']"), 0);

  table = ById(view, TMetricsView::kMetricTableId);
  vcltest::ExpectPopup(u"pmTableCol", u"miAddColumnAfter");
  view->OnTablePainterClick(5, 5, table.get(), tpeColIconClick, 1, false);
  const std::string variables = "/metrics/metric[@id='A']/variable";
  EXPECT_EQ(Count(Stored(), variables), 3);
  EXPECT_EQ(Count(Stored(), variables + "[2][@name='New Variable']"), 1);
  EXPECT_EQ(Count(Stored(), dynamic + "[1]/item"), 3);

  // The browser menu's items add after the last measurement and the last variable.
  view->OnClickAddRow();
  EXPECT_EQ(Count(Stored(), dynamic + "[last()][@date='']"), 1);
  EXPECT_EQ(Count(Stored(), dynamic), 4);
  view->AddColumnAtEnd();
  EXPECT_EQ(Count(Stored(), variables + "[4][@name='New Variable']"), 1);
  EXPECT_EQ(Count(Stored(), variables + "[1][@name='Defects']"), 1);
  // Each add leaves the caret on the first new row's date or the first new column's name,
  // whether the handle's menu or the browser menu asked (the new column's, not the one
  // clicked: typing renames the new variable).
  const auto caretOn = [&] {
    IHTMLTxtRange* range = nullptr;
    view->QuerySelection(nullptr, &range);
    IHTMLElement* parent = nullptr;
    if (range) range->parentElement(&parent);
    if (range) range->Release();
    const std::u16string id = parent ? GetHTMLNodeAttributeText(parent, u"id") : u"";
    if (parent) parent->Release();
    return platform::ToUtf8(id);
  };
  const auto idOf = [&](const std::string& path) {
    groundwork::XmlDocHandle doc(ParseXML(Stored().c_str(), -1));
    _xmlNode* node = SimpleDoXPath(path.c_str(), doc.get());
    return node ? GetNodeAttrib(node, "id") : std::string("none");
  };
  EXPECT_EQ(caretOn(), "variable|" + idOf(variables + "[4]"));
  view->OnClickAddRow();
  EXPECT_EQ(caretOn(), "date|" + idOf(dynamic + "[last()]"));
  for (auto [item, added] : {std::pair{u"miAddColumnBefore", 2}, {u"miAddColumnAfter", 3}}) {
    vcltest::ExpectPopup(u"pmTableCol", item);
    view->OnTablePainterClick(5, 5, ById(view, TMetricsView::kMetricTableId).get(), tpeColIconClick, 2, false);
    EXPECT_EQ(caretOn(), "variable|" + idOf(variables + "[" + std::to_string(added) + "]")) << platform::ToUtf8(item);
  }
  delete view;
}

// "Multiple..." asks how many and where; the caret goes to the first new row's date.
TEST_F(MetricsViewTest, SeveralRowsAboveAMeasurementTakeItsPlaceWithTheCaretOnTheFirst) {
  Fill(MetricXml(3));
  TMetricsView* view = OpenView();
  const std::string dynamic = "/metrics/metric[@id='A']/measurement[@type='dynamic']";
  vcltest::ExpectModal(u"TAddMutipleRowsOrColsDialog", [](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TAddMutipleRowsOrColsDialog&>(form);
    dialog.seNumberOf->SetText(u"3");
    dialog.rbBefore->SetChecked(true);
    dialog.SetModalResult(vcl::mrOk);
  });
  vcltest::ExpectPopup(u"pmTableRow", u"miAddRowMultiple");
  view->OnTablePainterClick(5, 5, ById(view, TMetricsView::kMetricTableId).get(), tpeRowIconClick, 2, false);
  EXPECT_EQ(Count(Stored(), dynamic), 6);
  EXPECT_EQ(Count(Stored(), dynamic + "[position()>=2 and position()<=4][@date='']"), 3);
  EXPECT_EQ(Count(Stored(), dynamic + "[5][@id='M2']"), 1);
  // The caret is in the first new row's date.
  groundwork::XmlDocHandle doc(ParseXML(Stored().c_str(), -1));
  _xmlNode* first = SimpleDoXPath((dynamic + "[2]").c_str(), doc.get());
  ASSERT_TRUE(first);
  platform::ComPtr<IHTMLElement> active;
  view->GetActiveElement(ComOut(active));
  ASSERT_TRUE(active);
  ATL::CComBSTR id;
  active->get_id(&id.m_str);
  EXPECT_EQ(platform::ToUtf8(id.m_str ? std::u16string(id.m_str) : u""), "date|" + GetNodeAttrib(first, "id"));
  delete view;
}

TEST_F(MetricsViewTest, TheOnlyMeasurementAndTheOnlyVariableAreNotOfferedForDeletion) {
  Fill(MetricXml(1));
  TMetricsView* view = OpenView();
  // Remove the second variable first: one variable left.
  view->DeleteColumn(2);
  auto table = ById(view, TMetricsView::kMetricTableId);
  vcltest::ExpectPopup(u"pmTableRow", u"");
  view->OnTablePainterClick(5, 5, table.get(), tpeRowIconClick, 1, false);
  EXPECT_FALSE(view->miDeleteRow->Enabled());
  vcltest::ExpectPopup(u"pmTableCol", u"");
  view->OnTablePainterClick(5, 5, table.get(), tpeColIconClick, 1, false);
  EXPECT_FALSE(view->miDeleteColumn->Enabled());
  // The keyboard's delete on the only row leaves the XML as it is.
  view->DeleteRow(table.get(), 1);
  EXPECT_EQ(Count(Stored(), "/metrics/metric[@id='A']/measurement[@type='dynamic']"), 1);
  // The keyboard's insert adds below the row.
  view->AddRow(ById(view, TMetricsView::kMetricTableId).get(), 1);
  EXPECT_EQ(Count(Stored(), "/metrics/metric[@id='A']/measurement[@type='dynamic']"), 2);
  delete view;
}

// The chart opens in a window of its own once; the window follows the chart's changes and
// the view's deactivation.
TEST_F(MetricsViewTest, TheChartWindowOpensOnceAndFollowsTheChart) {
  Fill(MetricXml(3));
  TMetricsView* view = OpenView();
  view->UpdateViewPopup(ById(view, u"MetricGraph").get());
  view->OnOpenChartInWindowClick();
  vcl::Application->ProcessMessages();
  TGraphViewer* viewer = view->ChartWindows().GetViewer(u"MetricGraph");
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->Visible());
  // Without a remembered chart nothing opens; on the chart again the same window comes.
  view->OnOpenChartInWindowClick();
  view->UpdateViewPopup(ById(view, u"MetricGraph").get());
  view->OnOpenChartInWindowClick();
  EXPECT_EQ(view->ChartWindows().GetViewer(u"MetricGraph"), viewer);

  auto value = ById(view, u"M2|V1");
  Type(value.get(), u"77");
  ASSERT_TRUE(view->CommitCell(value.get()));
  view->UpdateGraph();
  IHTMLDocument3* page = viewer->Page();
  ASSERT_NE(page, nullptr);
  platform::ComPtr<IHTMLElement> shown;
  page->getElementById(ATL::CComBSTR(u"MetricGraph"), ComOut(shown));
  ASSERT_TRUE(shown);
  ATL::CComBSTR html;
  shown->get_innerHTML(&html.m_str);
  EXPECT_TRUE(Has(html.m_str ? std::u16string(html.m_str) : u"", u"77"));

  view->OnDeactivate();
  EXPECT_FALSE(viewer->Visible());
  delete view;
}

// A table on the clipboard fills the cells from the caret on, as one undo step; a block
// the metric refuses changes nothing.
TEST_F(MetricsViewTest, PastingCellsFillsTheMeasurementsFromTheCaret) {
  Fill(MetricXml(2));
  TMetricsView* view = OpenView();
  const std::string original = Stored();
  auto caretIn = [&](const char16_t* id) {
    platform::ComPtr<IHTMLTxtRange> range;
    CreateTxtRange(ById(view, id).get(), ComOut(range));
    range->collapse(VARIANT_TRUE);
    range->select();
  };
  vcl::Clipboard().SetAsText(u"21\t22\r\n23\t24");
  view->RefreshClipboardTable();
  caretIn(u"M1|V1");
  view->Paste();
  EXPECT_EQ(Count(Stored(), "//measurement[@id='M1']/item[@id='V1'][@value='21']"), 1) << Stored();
  EXPECT_EQ(Count(Stored(), "//measurement[@id='M1']/item[@id='V2'][@value='22']"), 1);
  EXPECT_EQ(Count(Stored(), "//measurement[@id='M2']/item[@id='V2'][@value='24']"), 1);
  const std::string pasted = Stored();
  vcl::Clipboard().SetAsText(u"abc\tx\r\n1\t2");
  view->RefreshClipboardTable();
  caretIn(u"M1|V1");
  view->Paste();
  EXPECT_EQ(Stored(), pasted);
  view->OnUndoOrRedo(cmd::kUndo);
  EXPECT_EQ(Stored(), original);
  delete view;
}

TEST_F(MetricsViewTest, PictureOfTenMeasurements) {
  Fill(MetricXml(10));
  TMetricsView* view = OpenView();
  const std::string file = vcltest::SaveScreenshot(*view, "metrics_view.png");
  EXPECT_FALSE(file.empty());
  delete view;
}

}  // namespace metrics_view_test
