#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "upgrade/tests/StepTestSupport.h"

namespace {

using namespace upgradetest;

std::string MetricDocument(const std::string& metricsData, const std::string& properties) {
  return "<MetricDocument><Document><Storages><Storage><Name>METRICSXML</Name><Data><![CDATA[" + metricsData +
         "]]></Data></Storage><Storage><Name>METRICSXSLT</Name><Data><![CDATA[<xsl:stylesheet "
         "xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:for-each select='./variable'/>"
         "<xsl:for-each select='./variable[1]'/></xsl:stylesheet>]]></Data></Storage></Storages><PropertyMap>"
         "<PropertyMap><Propertys count='1'>" +
         properties +
         "</Propertys></PropertyMap></PropertyMap></Document>"
         "</MetricDocument>";
}

constexpr char kData[] = "//Storage[Name='METRICSXML']/Data";

TEST(UpgradeStep58Test, EveryMetricGetsItsOwnVariables) {
  const std::string data =
      "<metrics><variable id='A' name='a' projecty='1'/><variable id='B' name='b'/><variable id='C' name='c'/>"
      "<metric id='m1'><measurement><item id='A'/></measurement></metric>"
      "<metric id='m2'><measurement><item id='A'/><item id='B'/><item id='Z'/></measurement></metric></metrics>";
  const StepRun run(58, MetricDocument(data, "<Property><Name>\\Graph\\Display\\A</Name><Value>on</Value></Property>"));
  for (const Check& check : std::vector<Check>{
           {"/metrics/variable", "#0", kData},
           {"/metrics/metric[1]/variable", "#3", kData},
           {"/metrics/metric[1]/variable[1]/@id", "A", kData},
           {"/metrics/metric[1]/variable[1]/@projecty", "1", kData},
           {"/metrics/metric[1]/measurement/item/@id", "A", kData},
           {"/metrics/metric[2]/variable", "#3", kData},
           {"/metrics/metric[2]/variable[2]/@name", "b", kData},
           {"/metrics/metric[2]/variable[2]/@projecty", "", kData},
           {"/metrics/metric[2]/measurement/item[3]/@id", "Z", kData},
           {"//xsl:for-each[@select=\"./metric[@selected='true']/variable\"]", "#1",
            "//Storage[Name='METRICSXSLT']/Data"},
           {"//xsl:for-each[@select='./variable[1]']", "#1", "//Storage[Name='METRICSXSLT']/Data"},
           {"//Propertys/@count", "4"},
           {"//Property[@id='88888888']", "#3"},
           {"//Property[@id='88888888'][1]/Value", "on"},
           {"//Property[@id='88888888'][2]/Value", ""},
       })
    run.Verify(check, "step 58");

  // The copies' ids are new, distinct GUIDs without braces, and the second metric's items
  // name them; the display properties name them too.
  xmlDoc* metrics = ParseXML(Upgrade::GetStorageText(Upgrade::XPathNodes(kData, run.Doc()).front()).c_str(), -1);
  ASSERT_NE(metrics, nullptr);
  const Upgrade::NodeList copies = Upgrade::XPathNodes("/metrics/metric[2]/variable", metrics);
  const std::regex guid("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
  std::set<std::string> ids;
  for (xmlNode* copy : copies) {
    ids.insert(GetNodeAttrib(copy, "id"));
    EXPECT_TRUE(std::regex_match(GetNodeAttrib(copy, "id"), guid));
  }
  EXPECT_EQ(ids.size(), 3u);
  const Upgrade::NodeList items = Upgrade::XPathNodes("/metrics/metric[2]/measurement/item", metrics);
  EXPECT_EQ(GetNodeAttrib(items[0], "id"), GetNodeAttrib(copies[0], "id"));
  EXPECT_EQ(GetNodeAttrib(items[1], "id"), GetNodeAttrib(copies[1], "id"));
  run.Verify({"//Property[Name='\\Graph\\Display\\" + GetNodeAttrib(copies[0], "id") + "']/Value", "on"}, "step 58");
  FreeXMLDoc(metrics);
}

TEST(UpgradeStep58Test, FewMetricsOrVariables) {
  RunStepCases({
      {"one metric keeps its ids",
       58,
       MetricDocument("<metrics><variable id='A'/><metric id='m'/></metrics>", ""),
       {{"/metrics/metric/variable/@id", "A", kData}, {"//Propertys/@count", "1"}}},
      {"no variables",
       58,
       MetricDocument("<metrics><metric id='m'/><metric id='n'/></metrics>", ""),
       {{"//variable", "#0", kData}, {"//Property", "#0"}}},
      {"no metric leaves the variables",
       58,
       MetricDocument("<metrics><variable id='A'/></metrics>", ""),
       {{"/metrics/variable/@id", "A", kData}}},
  });
}

}  // namespace
