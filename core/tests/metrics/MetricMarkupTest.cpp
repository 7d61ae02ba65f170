// The printed page of the metric document: the table made read-only and each chart
// placeholder filled with the scatterplot of the selected metric. The charts are read back
// through the scatterplot's own option reader.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/charts/ScatterplotProxy.h"
#include "core/charts/VMLHelper.h"
#include "core/document/DataStorage.h"
#include "core/document/PropertyMap.h"
#include "core/metrics/MetricDocument.h"
#include "core/tests/metrics/MetricTestFiles.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "testkit/TestFiles.h"
#include "testkit/TestLocale.h"

namespace metric_markup_test {

// Namespace of the attribute that marks a chart placeholder. The stylesheets and the wrapper in
// Charts bind the prefix clv to it, and both must use the same URI for the charts to be found and
// read back.
constexpr char kClv[] = "http://schemas.corvanta.com/clv/2005";

using lvtest::MetricData;
constexpr auto Fill = lvtest::FillMetricDocument;

// A page of n chart placeholders and an editable region of each given contenteditable value.
std::string Stylesheet(int placeholders, const std::vector<std::string>& editable = {}) {
  // The regions are written before the placeholders. With two placeholders and one region "true",
  // the body holds one SPAN and then two DIV elements. Tests that need other content replace the
  // <BODY> tag or a DIV in the returned text, so they depend on its exact spelling.
  std::string out =
      std::string("<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:clv='") + kClv +
      "'><xsl:template match='/metrics'><HTML><BODY>";
  for (const std::string& value : editable) out += "<SPAN contenteditable='" + value + "'>x</SPAN>";
  for (int i = 0; i < placeholders; ++i) out += "<DIV clv:control='graph'/>";
  return out + "</BODY></HTML></xsl:template></xsl:stylesheet>";
}

// The charts of a page, in document order, read back by the scatterplot.
std::vector<std::unique_ptr<CScatterplotProxy>> Charts(const std::string& markup) {
  std::vector<std::unique_ptr<CScatterplotProxy>> charts;
  groundwork::XmlDocHandle page(ParseXML(markup.c_str(), -1));
  // A page that does not parse gives an empty list, so callers check the number of charts before
  // they index it.
  if (!page) return charts;
  std::vector<_xmlNode*> nodes;
  DoXPath("//*[@clv:control='graph']", page.get(), nodes);
  for (_xmlNode* node : nodes) {
    const std::string inner = GetInnerXml(node);
    // A placeholder left without content counts as no chart. One that kept other content still
    // gets an entry, whose chart then has no series, so the length of the list alone does not
    // prove that each placeholder was filled.
    if (inner.empty()) continue;
    charts.push_back(std::make_unique<CScatterplotProxy>());
    // The inner XML is a fragment, and the prefixes it uses may be declared on the placeholder or
    // further up the page. The wrapper element binds v and clv again so that the fragment can be
    // parsed by itself.
    charts.back()->LoadOptions(
        (std::string("<chart xmlns:v='urn:schemas-microsoft-com:vml' xmlns:clv='") + kClv + "'>" + inner + "</chart>")
            .c_str());
  }
  return charts;
}

// Each series as "name|yvariable|xvariable". Variable A named "a" and plotted over the date reads
// "a|A|Date", which lets one vector comparison cover the names, the bindings and the order.
std::vector<std::string> SeriesNames(const CScatterplotProxy& chart) {
  std::vector<std::string> names;
  for (int i = 0; i < chart.GetNumberOfSeries(); ++i) {
    CScatterplotProxy::CSeriesData series;
    chart.GetSeries(i, series);
    names.push_back(series.name + "|" + series.yvariable + "|" + series.xvariable);
  }
  return names;
}

// "label|value|colour|kind" of each line of the direction.
std::vector<std::string> Lines(const CScatterplotProxy& chart, CScatterplotProxy::ERefLineDirection direction) {
  // The kind is printed as its enumerator's number, so a line ends in "|0" when its type has the
  // value 0. The order is the chart's own, and the comparisons below depend on it.
  std::vector<std::string> lines;
  for (int i = 0; i < chart.GetNumberOfRefLines(direction); ++i) {
    CScatterplotProxy::CRefLineData line;
    chart.GetRefLine(direction, i, line);
    lines.push_back(line.label + "|" + line.value + "|" + line.color + "|" + std::to_string(line.type));
  }
  return lines;
}

// GetMarkup writes a display key for a shown variable that has none. Comparing this count before
// and after a call shows whether it wrote any.
std::size_t PropertyCount(const CMetricDocument& doc) { return doc.GetPropertyMap()->GetProperties()->GetCount(); }

TEST(MetricMarkup, NewProjectGivesOneEmptySeriesAndAReadOnlyTable) {
  lvtest::ScopedUserLocale locale("en-US");
  CMetricDocument project;
  project.SetName(u"Plant A");
  // The chart title ends with the name of the project passed here. The documents built without one
  // below get a title that stops after "for ".
  CMetricDocument doc(&project);
  const std::string xml = MetricData("Metrics.xml");
  Fill(doc, MetricData("Metrics.xsl"), xml);
  // The searched text is 14 characters long, so the position is that of the id itself, which takes
  // the next 36 characters.
  const std::size_t at = xml.find("<variable id=\"") + 14;
  const std::string variableId = xml.substr(at, 36);
  const std::u16string key = u"\\Graph\\Display\\" + groundwork::FromUtf8(variableId);
  // The key exists before the page is made, so GetMarkup has nothing to add and the property count
  // must stay equal.
  doc.GetPropertyMap()->SetValue(key.c_str(), u"1");
  const std::size_t properties = PropertyCount(doc);

  const std::string markup = doc.GetMarkup(0);
  // The part number does not matter: 1 and 7 give the page of part 0. Equal text also shows that
  // making the page again changes nothing in it.
  EXPECT_EQ(doc.GetMarkup(1), markup);
  EXPECT_EQ(doc.GetMarkup(7), markup);
  ASSERT_EQ(markup.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << markup;
  EXPECT_EQ(PropertyCount(doc), properties);

  groundwork::XmlDocHandle page(ParseXML(markup.c_str(), -1));
  ASSERT_TRUE(page);
  std::vector<_xmlNode*> spans;
  SimpleDoXPath("//*[local-name()='SPAN']", page.get(), spans);
  ASSERT_FALSE(spans.empty());
  // Each SPAN of the starter table must carry the attribute with the value "false"; a region that
  // had lost the attribute would fail here too.
  for (_xmlNode* span : spans) EXPECT_EQ(GetNodeAttrib(span, "contenteditable"), "false");
  _xmlNode* graph = SimpleDoXPath("//*[@id='MetricGraph']", page.get());
  ASSERT_TRUE(graph);
  EXPECT_EQ(GetNodeAttrib(graph, "control"), "graph");

  const auto charts = Charts(markup);
  ASSERT_EQ(charts.size(), 1u);
  const CScatterplotProxy& chart = *charts[0];
  // The variable has no values yet, but its series is still written, bound to the variable's id
  // and the date.
  EXPECT_EQ(SeriesNames(chart), std::vector<std::string>{"Project Y|" + variableId + "|Date"});
  EXPECT_TRUE(Lines(chart, CScatterplotProxy::rldY).empty());
  EXPECT_TRUE(Lines(chart, CScatterplotProxy::rldX).empty());
  EXPECT_EQ(chart.GetDataSource(), "CMetricsDataSrc");
  EXPECT_TRUE(chart.GetConnectPoints());
  EXPECT_TRUE(chart.GetPlotDateOnX());
  EXPECT_TRUE(chart.GetShowLegendBelowGraph());
  EXPECT_EQ(chart.GetXScaleTickLabelAngle(false), 0);
  EXPECT_EQ(chart.GetYAxisLabel(), "DPMO");
  EXPECT_EQ(chart.GetXAxisLabel(), "Date");
  EXPECT_EQ(chart.GetTitle(), "DPMO for Plant A");

  // A second parser reads the page from disk, so the result does not rest on the library's own XML
  // functions alone. Where the tool is absent, this part is skipped and the checks above still
  // count.
  if (lvtest::RequireTool("xmllint")) {
    const std::string path = lvtest::FreshPath("metrics/markup.html");
    lvtest::WriteAll(path, markup);
    const auto check = lvtest::RunCommand("xmllint --noout " + lvtest::ShellQuoted(path));
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_EQ(lvtest::RunTool("xmllint --xpath \"count(//*[@contenteditable='true'])\" " + lvtest::ShellQuoted(path)),
              "0\n");
  }
}

// A, C and E have no display key, B holds "0" and D a text that is no number. Four static
// measurements: the fourth never draws; S2 is empty for A.
constexpr char kVariables[] =
    "<metrics>"
    "<milestone id='M1' name='Launch' date='2026-03-01' display='true'/>"
    "<milestone id='M2' name='Shown?' date='2026-04-01' display='True'/>"
    "<milestone id='M3' name='Day zero' date='1899-12-30' display='true'/>"
    "<milestone id='M4' name='Undated' date='' display='true'/>"
    "<milestone id='M5' name='Garbled' date='soon' display='true'/>"
    "<metric id='Q' selected='false' name='Other'><variable id='Z' name='z'/></metric>"
    "<metric id='P' selected='true' name='Yield &amp; scrap'>"
    "<measurement id='S1' type='static' name='Baseline'><item id='A' value='10'/><item id='C' value='11'/>"
    "<item id='E' value='12'/></measurement>"
    "<measurement id='S2' type='static' name='Goal'><item id='A' value=''/><item id='C' value='21'/></measurement>"
    "<measurement id='S3' type='static' name='Stretch'><item id='A' value='30'/><item id='B' value='31'/></measurement>"
    "<measurement id='S4' type='static' name='Fourth'><item id='A' value='40'/></measurement>"
    "<measurement id='D1' type='dynamic' date='2026-02-01'><item id='A' value='15'/></measurement>"
    "<variable id='A' name='a'/><variable id='B' name='b'/><variable id='C' name='c'/>"
    "<variable id='D' name='d'/><variable id='E' name='e'/></metric></metrics>";

TEST(MetricMarkup, ShownVariablesTakeTheSeriesIndexAndTheirStaticLines) {
  lvtest::ScopedUserLocale locale("en-US");
  CMetricDocument doc;
  CPropertyMap& map = *doc.GetPropertyMap();
  // Both values hide their variable: "0" is zero, and "shown" is not a number. A, C and E have no
  // key and count as shown.
  map.SetValue(u"\\Graph\\Display\\B", u"0");
  map.SetValue(u"\\Graph\\Display\\D", u"shown");
  // Two placeholders, which must both receive the same chart.
  Fill(doc, Stylesheet(2), kVariables);

  const std::string markup = doc.GetMarkup(0);
  const auto charts = Charts(markup);
  ASSERT_EQ(charts.size(), 2u) << markup;
  for (const auto& chart : charts) {
    EXPECT_EQ(SeriesNames(*chart), (std::vector<std::string>{"a|A|Date", "c|C|Date", "e|E|Date"}));
    const std::vector<std::string>& colors = CVMLHelper::GetMarkerColors();
    // Lines are grouped by shown variable and follow the order of the static measurements within
    // each. A gives 10 and 30, since its Goal is empty and the fourth measurement is left out; C
    // gives 11 and 21; E gives 12. The colour index counts shown variables only: C is the third
    // variable but the second shown, so it takes colors[1].
    EXPECT_EQ(Lines(*chart, CScatterplotProxy::rldY),
              (std::vector<std::string>{"Baseline|10|" + colors[0] + "|0", "Stretch|30|" + colors[0] + "|0",
                                        "Baseline|11|" + colors[1] + "|0", "Goal|21|" + colors[1] + "|0",
                                        "Baseline|12|" + colors[2] + "|0"}));
    // Only the displayed milestone with a readable date after day 0.
    EXPECT_EQ(Lines(*chart, CScatterplotProxy::rldX), std::vector<std::string>{"Launch|2026-03-01|black|0"});
    // The entity in the metric's name comes back as a plain ampersand, so the name was escaped
    // once and not twice. Nothing follows "for " because this document has no project.
    EXPECT_EQ(chart->GetTitle(), "Yield & scrap for ");
  }
  // The lines of the second shown variable are drawn in its colour and the second style.
  EXPECT_NE(markup.find("color=\"" + CVMLHelper::GetMarkerColors()[1] + "\" dashstyle=\"shortdash\""),
            std::string::npos);

  // The keys of A, C and E were written once, with "1"; the hidden ones are left alone.
  for (const char16_t* key : {u"\\Graph\\Display\\A", u"\\Graph\\Display\\C", u"\\Graph\\Display\\E"}) {
    ASSERT_TRUE(map.Contains(key, false));
    EXPECT_EQ(std::u16string(map.GetValue(key)), u"1");
  }
  EXPECT_EQ(std::u16string(map.GetValue(u"\\Graph\\Display\\B")), u"0");
  // Z belongs to a metric that is not selected, so no key is written for it.
  EXPECT_FALSE(map.Contains(u"\\Graph\\Display\\Z", false));
  const std::size_t properties = PropertyCount(doc);
  // The first call stored the missing keys as "1", which means the same as their absence did. The
  // second call therefore draws the same page and adds no property.
  EXPECT_EQ(doc.GetMarkup(0), markup);
  EXPECT_EQ(PropertyCount(doc), properties);

  // Hiding the first variable moves the others up one colour.
  map.SetValue(u"\\Graph\\Display\\A", u"0");
  const auto after = Charts(doc.GetMarkup(0));
  ASSERT_EQ(after.size(), 2u);
  // With A hidden, C is the first shown variable. Its Baseline of 11 moves from colour 1 to colour
  // 0, so a colour belongs to the position among the shown variables and not to the variable.
  EXPECT_EQ(Lines(*after[0], CScatterplotProxy::rldY).front(),
            "Baseline|11|" + CVMLHelper::GetMarkerColors()[0] + "|0");
}

// The chart goes into the written page in place of the placeholder's content. The
// placeholder keeps its attributes, binds the chart's prefix unless an ancestor does, and
// one that binds that prefix to something else itself cannot take the chart.
TEST(MetricMarkup, PlaceholdersLoseTheirContentAndKeepTheirAttributes) {
  lvtest::ScopedUserLocale locale("en-US");
  CMetricDocument doc;
  std::string stylesheet = Stylesheet(0);
  // The six characters of <BODY> are replaced by the tag and three placeholders: one with old
  // content, one below an element that already binds v, and one that binds v to another namespace.
  stylesheet.replace(stylesheet.find("<BODY>"), 6,
                     "<BODY><DIV id='g1' clv:control='graph'>old <B>text</B></DIV>"
                     "<P xmlns:v='urn:schemas-microsoft-com:vml'><DIV id='g2' clv:control='graph'/></P>"
                     "<DIV id='g3' xmlns:v='urn:other' clv:control='graph'>kept</DIV>");
  Fill(doc, stylesheet, kVariables);
  const std::string markup = doc.GetMarkup(0);
  const auto charts = Charts(markup);
  ASSERT_EQ(charts.size(), 3u) << markup;
  // No display key was set, so all five variables of the selected metric are drawn.
  EXPECT_EQ(SeriesNames(*charts[0]).size(), 5u);
  EXPECT_EQ(SeriesNames(*charts[1]), SeriesNames(*charts[0]));
  // The third placeholder still holds the text "kept". Charts therefore lists it, but there is no
  // series to read from it.
  EXPECT_TRUE(SeriesNames(*charts[2]).empty());
  EXPECT_EQ(markup.find("old "), std::string::npos);
  EXPECT_NE(markup.find("<DIV xmlns:v=\"urn:schemas-microsoft-com:vml\" id=\"g1\" clv:control=\"graph\">"),
            std::string::npos)
      << markup;
  // The P element around it already binds v to the chart's namespace, so the tag is written
  // without a second declaration.
  EXPECT_NE(markup.find("<DIV id=\"g2\" clv:control=\"graph\">"), std::string::npos);
  EXPECT_NE(markup.find("<DIV xmlns:v=\"urn:other\" id=\"g3\" clv:control=\"graph\">kept</DIV>"), std::string::npos);
  EXPECT_EQ(markup.find("<!--"), std::string::npos);
}

TEST(MetricMarkup, MilestoneLabelAngleComesFromTheDisplaySettings) {
  struct Case {
    const char16_t* value;  // null: no key
    int angle;
  };
  // A value outside the accepted range falls back to 0 and is not clamped: 120 gives 0, not 90.
  // Text that is no number does the same, while the blank in front of 90 is accepted.
  for (const Case& c :
       {Case{nullptr, 0}, Case{u"abc", 0}, Case{u"120", 0}, Case{u"-5", 0}, Case{u"45", 45}, Case{u" 90", 90}}) {
    CMetricDocument doc;
    if (c.value) doc.GetPropertyMap()->SetValue(u"\\Graph\\Display\\MilestoneLabelAngle", c.value);
    Fill(doc, Stylesheet(1), kVariables);
    const auto charts = Charts(doc.GetMarkup(0));
    ASSERT_EQ(charts.size(), 1u);
    EXPECT_EQ(charts[0]->GetXScaleTickLabelAngle(false), c.angle) << (c.value ? groundwork::ToUtf8(c.value) : "none");
  }
}

TEST(MetricMarkup, WithoutASelectedMetricOnlyMilestonesAreDrawn) {
  lvtest::ScopedUserLocale locale("en-US");
  CMetricDocument doc;
  std::string xml = kVariables;
  // The replaced text is 15 characters long. The first metric is marked 'false', so the search
  // lands on P, and afterwards no metric has the exact value "true".
  xml.replace(xml.find("selected='true'"), 15, "selected='no'");
  Fill(doc, Stylesheet(1), xml);
  const std::size_t properties = PropertyCount(doc);
  const auto charts = Charts(doc.GetMarkup(0));
  ASSERT_EQ(charts.size(), 1u);
  EXPECT_EQ(charts[0]->GetNumberOfSeries(), 0);
  EXPECT_EQ(charts[0]->GetNumberOfRefLines(CScatterplotProxy::rldY), 0);
  // Milestones stand outside the metrics, so Launch is still drawn without a selection.
  EXPECT_EQ(charts[0]->GetNumberOfRefLines(CScatterplotProxy::rldX), 1);
  EXPECT_EQ(charts[0]->GetYAxisLabel(), "");
  // Both the metric's name and the project's name are empty, which leaves just the fixed middle of
  // the title.
  EXPECT_EQ(charts[0]->GetTitle(), " for ");
  // Without a selected metric there are no variables to show, so no display key is written.
  EXPECT_EQ(PropertyCount(doc), properties);
}

TEST(MetricMarkup, PagesWithoutChartsOnlyLoseTheirEditableRegions) {
  CMetricDocument doc;
  // Exact "true" only; other spellings and a style text naming the attribute stay.
  std::string stylesheet = Stylesheet(0, {"true", "TRUE", "True", "false"});
  stylesheet.replace(stylesheet.find("<BODY>"), 6, "<BODY><P style='contenteditable: true'/>");
  Fill(doc, stylesheet, kVariables);
  // This page has no placeholder. The count must hold although the selected metric has five
  // variables without a key: the keys are written when a chart is drawn, not whenever a page is
  // made.
  const std::size_t properties = PropertyCount(doc);
  std::string markup = doc.GetMarkup(0);
  EXPECT_NE(markup.find("<P style=\"contenteditable: true\"/>"), std::string::npos) << markup;
  // The first region was "true" and is now "false"; the fourth was "false" from the start. The two
  // between them keep their spelling, because the comparison respects case.
  EXPECT_NE(markup.find("<SPAN contenteditable=\"false\">x</SPAN>\n    <SPAN contenteditable=\"TRUE\">x</SPAN>\n"
                        "    <SPAN contenteditable=\"True\">x</SPAN>\n    <SPAN contenteditable=\"false\">x</SPAN>"),
            std::string::npos)
      << markup;
  EXPECT_EQ(PropertyCount(doc), properties);

  // An output that does not declare the prefix: no chart, the regions still read-only.
  std::string undeclared = Stylesheet(1, {"true"});
  undeclared.replace(undeclared.find(" xmlns:clv="), 0, "");
  undeclared.replace(undeclared.find("<DIV clv:control='graph'/>"), 26, "<DIV control='graph'/>");
  Fill(doc, undeclared, kVariables);
  markup = doc.GetMarkup(0);
  EXPECT_NE(markup.find("<SPAN contenteditable=\"false\">x</SPAN>"), std::string::npos) << markup;
  // A DIV whose control attribute has no prefix is not taken as a placeholder, so nothing is drawn
  // and the property count stays as it was.
  EXPECT_EQ(markup.find("v:group"), std::string::npos);
  EXPECT_EQ(PropertyCount(doc), properties);
}

TEST(MetricMarkup, BrokenInputsGiveNoPage) {
  const std::string good = Stylesheet(1);
  struct Case {
    const char* what;
    std::string stylesheet;
    std::string xml;
  };
  // Each case fails at another stage: reading the stylesheet, reading the metric XML, parsing the
  // output, or getting any output at all. The text output turns into tags once its entities are
  // resolved, but BR and P are not closed, so it does not parse as XML.
  const Case cases[] = {
      {"stylesheet does not parse", "<xsl:stylesheet", kVariables},
      {"metric XML does not parse", good, "<metrics>"},
      {"output is not XML",
       "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
       "<xsl:output method='text'/><xsl:template match='/'>&lt;HTML&gt;&lt;BR&gt;"
       "&lt;P clv:control='graph'&gt;a</xsl:template></xsl:stylesheet>",
       kVariables},
      {"output is empty",
       "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
       "<xsl:template match='/'/></xsl:stylesheet>",
       kVariables},
  };
  for (const Case& c : cases) {
    CMetricDocument doc;
    Fill(doc, c.stylesheet, c.xml);
    EXPECT_EQ(doc.GetMarkup(0), "") << c.what;
    // A failed page must leave no trace in the project, so not even the missing display keys may
    // be written.
    EXPECT_EQ(PropertyCount(doc), 0u) << c.what;
  }
  CMetricDocument missing;
  Fill(missing, good, kVariables);
  // The storage is found by its name. Once renamed, it counts as missing even though its content
  // is still good, and the page is empty.
  missing.GetMetricsXSLT()->SetName(u"OTHER");
  EXPECT_EQ(missing.GetMarkup(0), "");
}

}  // namespace metric_markup_test
