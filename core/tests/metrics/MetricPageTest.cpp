// The metric document's page and markup over the starter files, and the chart's data
// source over the metric XML.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/DataStorage.h"
#include "core/metrics/MetricDocument.h"
#include "core/metrics/MetricTable.h"
#include "core/metrics/MetricXml.h"
#include "core/metrics/MetricsDataSrc.h"
#include "core/tests/metrics/MetricTestFiles.h"
#include "testkit/TestFiles.h"
#include "testkit/TestLocale.h"

namespace metric_page_test {

// The mark takes three bytes, so the page proper starts at offset 3.
constexpr char kBom[] = "\xEF\xBB\xBF";

using lvtest::MetricData;
constexpr auto Fill = lvtest::FillMetricDocument;

TEST(MetricPage, OnePartOfHtmlWhateverThePartNumber) {
  CMetricDocument doc;
  // The calls go through the interface, as a user of any markup source would make them.
  IMarkupSource& source = doc;
  EXPECT_EQ(source.GetPartCount(), 1u);
  EXPECT_EQ(source.GetMarkupType(0), ".html");
  EXPECT_EQ(source.GetMarkupType(7), ".html");
  // Both storages are still empty, so there is no page; the result is an empty string and not a
  // page without content.
  EXPECT_EQ(source.GetMarkup(0), "");
  Fill(doc, MetricData("Metrics.xsl"), MetricData("Metrics.xml"));
  // Part 3 lies beyond the part count of 1 and still gives the page.
  const std::string markup = source.GetMarkup(3);
  EXPECT_NE(markup.find("id=\"MetricGraph\""), std::string::npos) << markup;
  EXPECT_NE(markup.find(">DPMO<"), std::string::npos) << markup;
}

TEST(MetricPage, TheStylesheetReadsNothingButTheMetricXml) {
  // A stylesheet from a project file that tries to pull a local file into the page.
  const std::string secret = lvtest::FreshPath("metrics/secret.xml");
  // The file has to exist with this text. Without it document() would have nothing to deliver, and
  // the checks below would pass whether or not the stylesheet can read files.
  lvtest::WriteAll(secret, "<secret>kept out</secret>");
  const std::string stylesheet =
      "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
      "<xsl:template match='/'><HTML><xsl:value-of select=\"document('" +
      secret +
      "')\"/></HTML></xsl:template>"
      "</xsl:stylesheet>";
  CMetricDocument doc;
  Fill(doc, stylesheet, MetricData("Metrics.xml"));
  std::string page;
  doc.GetData(page);
  EXPECT_EQ(page.find("kept out"), std::string::npos) << page;
  // GetData and GetMarkup are separate ways to a page, so each one is checked.
  EXPECT_EQ(doc.GetMarkup(0).find("kept out"), std::string::npos);
}

TEST(MetricPage, XsltprocGivesTheSamePage) {
  if (!lvtest::RequireTool("xsltproc")) return;
  CMetricDocument doc;
  Fill(doc, MetricData("Metrics.xsl"), MetricData("Metrics.xml"));
  std::string page;
  doc.GetData(page);
  ASSERT_EQ(page.compare(0, 3, kBom), 0);
  // An independent processor runs the starter stylesheet over the starter XML, and its output
  // serves as the reference for the whole page, blanks and line breaks included.
  std::string reference = lvtest::RunTool("xsltproc " + lvtest::ShellQuoted(lvtest::StarterMetricsFile("Metrics.xsl")) +
                                          " " + lvtest::ShellQuoted(lvtest::StarterMetricsFile("Metrics.xml")));
  const std::size_t declarationEnd = reference.find("?>\n");
  ASSERT_NE(declarationEnd, std::string::npos) << reference;
  // The reference starts with an XML declaration, which GetData leaves out. It is cut up to and
  // including its line break, three characters from the position found, and the page is then
  // compared without its mark.
  reference.erase(0, declarationEnd + 3);
  EXPECT_EQ(page.substr(3), reference);
}

// A metric whose rows run backwards in time, with rows lacking a date or a value.
constexpr char kSeries[] =
    "<metrics><milestone id='X' name='m' date='2026-01-01' display='true'/>"
    "<metric id='M' selected='true' name='Yield'>"
    "<measurement id='S' type='static' date='' name='Baseline'><item id='A' value='10'/><item id='B' "
    "value='1'/></measurement>"
    "<measurement id='D1' type='dynamic' date='2026-02-03'><item id='A' value='12abc'/><item id='B' "
    "value='2'/></measurement>"
    "<measurement id='D2' type='dynamic' date='2026-01-05'><item id='A' value='-3.5'/><item id='B' "
    "value=''/></measurement>"
    "<measurement id='D3' type='dynamic' date=''><item id='A' value='4'/><item id='B' value='4'/></measurement>"
    "<measurement id='D4' type='dynamic' date='2025-12-31'><item id='B' value='5'/></measurement>"
    "<variable id='A' name='a'/><variable id='B' name='b'/></metric>"
    "<metric id='N' selected='false'><measurement type='dynamic' date='2026-01-01'><item id='A' "
    "value='99'/></measurement>"
    "</metric></metrics>";

// Days since 30 December 1899, as python3's datetime counts them.
double OleDate(const char* isoDate) {
  // Python prints the number of days and a line break, which stod ignores. 5 January 2026 gives
  // 46027. If the tool prints nothing the result is -1, which matches none of the dates used
  // below.
  const std::string out =
      lvtest::RunTool(std::string("python3 -c \"import datetime as d; print((d.date.fromisoformat('") + isoDate +
                      "') - d.date(1899, 12, 30)).days)\"");
  return out.empty() ? -1 : std::stod(out);
}

TEST(MetricsDataSrc, PointsAreTheDatedValuesInRowOrder) {
  if (!lvtest::RequireTool("python3")) return;
  lvtest::ScopedUserLocale locale("en-US");
  CMetricsDataSrc source;
  std::vector<IXYDataSrc::CXYData> points;
  source.GetSeriesData("", "", "A", "", points);
  EXPECT_TRUE(points.empty());
  // Both flags start with the opposite of the expected value, so the checks prove that the call
  // sets each of them.
  bool xDate = false, yDate = true;
  source.GetAxisDateData("", "", "", xDate, yDate);
  EXPECT_TRUE(xDate);
  EXPECT_FALSE(yDate);

  source.SetData(kSeries);
  // The item of A is missing from row D4: that row gives no point, the others theirs.
  source.GetSeriesData("", "", "A", "", points);
  // Variable A has two points: row D3 has no date, D4 has no item for A, and the static row has no
  // date either. Metric N is not selected, so its 99 does not appear.
  ASSERT_EQ(points.size(), 2u);
  EXPECT_DOUBLE_EQ(points[0].m_dX, OleDate("2026-02-03"));
  EXPECT_DOUBLE_EQ(points[0].m_dY, 12.0);
  // The y value is the number the text begins with, 12, while the label keeps the whole text.
  EXPECT_EQ(points[0].m_sLabel, "12abc");
  EXPECT_DOUBLE_EQ(points[1].m_dX, OleDate("2026-01-05"));
  EXPECT_DOUBLE_EQ(points[1].m_dY, -3.5);
  source.GetSeriesData("", "", "B", "", points);
  // GetSeriesData appends and does not clear the vector. B adds two points, from D1 and D4,
  // because its value in D2 is empty and D3 has no date; two and two make four. The same call for
  // A then makes six.
  ASSERT_EQ(points.size(), 4u);
  EXPECT_DOUBLE_EQ(points[3].m_dX, OleDate("2025-12-31"));
  EXPECT_EQ(points[3].m_sLabel, "5");
  source.GetSeriesData("", "", "A", "", points);
  EXPECT_EQ(points.size(), 6u);
  // The id is compared as plain text. Taken as part of an expression, this one would select both A
  // and B and add points; as text it matches no item.
  source.GetSeriesData("", "", "A' or @id='B", "", points);
  EXPECT_EQ(points.size(), 6u);
  CRefLineList lines;
  source.GetRefLineData("", "", "", lines);
  EXPECT_TRUE(lines.empty());

  // A new project's only variable has no values yet.
  std::vector<IXYDataSrc::CXYData> none;
  const std::string starter = MetricData("Metrics.xml");
  source.SetData(starter);
  const std::size_t at = starter.find("<variable id=\"") + 14;
  source.GetSeriesData("", "", starter.substr(at, 36).c_str(), "", none);
  EXPECT_TRUE(none.empty());
  source.SetData("<metrics");
  source.GetSeriesData("", "", "A", "", none);
  EXPECT_TRUE(none.empty());
}

// A measurement's value of a variable is its first child "item" in no namespace whose own
// "id" is the variable's: not a nested item, an item of another namespace, an id of another
// namespace or a later duplicate.
TEST(MetricsDataSrc, AVariablesValueIsTheFirstPlainItemWithItsId) {
  lvtest::ScopedUserLocale locale("en-US");
  CMetricsDataSrc source;
  source.SetData(
      "<metrics xmlns:o='urn:other'><metric selected='true'>"
      "<measurement date='2026-01-05'><group><item id='A' value='1'/></group><o:item id='A' value='2'/>"
      "<item o:id='A' value='3'/><item id='A&amp;B' value='4'/><item value='5'/><item id='A' value='6'/>"
      "<item id='A' value='7'/></measurement>"
      "<measurement date='2026-01-06'><item id='a' value='8'/><item id='A ' value='9'/></measurement>"
      "<measurement date='2026-01-07'><item id='A&amp;B' value='10'/><item id='' value='11'/></measurement>"
      "</metric></metrics>");
  const auto labels = [&source](const char* variable) {
    // A fresh vector for each call, since GetSeriesData would otherwise add to the points of the
    // previous variable.
    std::vector<IXYDataSrc::CXYData> points;
    source.GetSeriesData("", "", variable, "", points);
    std::string text;
    for (const auto& point : points) text += point.m_sLabel + ";";
    return text;
  };
  // The first row has four items before the one with value 6, and none of them matches: they are
  // nested, in another namespace, without a plain id, or have another id. The 7 is a duplicate. In
  // the second row 'a' and 'A ' differ by case and by a trailing blank, so that row gives no
  // point.
  EXPECT_EQ(labels("A"), "6;");
  // The entity is resolved when the XML is parsed, so the id is passed here with a plain
  // ampersand.
  EXPECT_EQ(labels("A&B"), "4;10;");
  // An empty id matches the item whose id is present and empty, but not the item with value 5,
  // which has no id.
  EXPECT_EQ(labels(""), "11;");
  EXPECT_EQ(labels("B"), "");
}

}  // namespace metric_page_test
