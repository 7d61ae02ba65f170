// The metric XML edits of the metrics view, without a page: cell addresses (ids from the
// file are quoted, so a hostile id selects nothing but its own node), storing a cell,
// shared reference-row names, clearing, the metric list, and the display keys.

#include <gtest/gtest.h>

#include <string>

#include "core/document/PropertyMap.h"
#include "core/metrics/MetricXml.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/metricsview/MetricCells.h"
#include "lv/tests/metricsview/MetricsViewFixture.h"

namespace {

using metricsview::ECellKind;
using metricsview::EStoreResult;

groundwork::XmlDocHandle Parse(const std::string& xml) { return groundwork::XmlDocHandle(ParseXML(xml.c_str(), -1)); }

// Counts over the whole document, so a test can prove both that an edit reached its node and that
// it reached no other.
int Count(_xmlDoc* doc, const std::string& path) {
  std::vector<_xmlNode*> nodes;
  SimpleDoXPath(path.c_str(), doc, nodes);
  return static_cast<int>(nodes.size());
}

TEST(MetricCells, EachCellIdAddressesItsNodeAndAttribute) {
  struct Case {
    const char16_t* id;
    ECellKind kind;
    const char* attribute;
    const char* before;
  };
  // An id is two parts around a bar. A leading "date", "name" or "variable" names the kind and the
  // second part is the node's id; otherwise the parts are row and variable, so M3|V1 is the value
  // of V1 in measurement M3. M3|V2 is a cell that exists but is empty, which still has to be
  // found.
  const auto doc = Parse(metricstest::MetricXml(3));
  for (const Case& c :
       {Case{u"date|M2", ECellKind::kDate, "date", "2011-01-02"}, Case{u"name|S2", ECellKind::kName, "name", "Goal"},
        Case{u"variable|V1", ECellKind::kVariable, "name", "Defects"}, Case{u"M3|V1", ECellKind::kValue, "value", "12"},
        Case{u"M3|V2", ECellKind::kValue, "value", ""}}) {
    metricsview::SCellId cell;
    ASSERT_TRUE(metricsview::ParseCellId(c.id, cell));
    EXPECT_EQ(cell.kind, c.kind);
    EXPECT_EQ(std::string(metricsview::CellAttribute(cell.kind)), c.attribute);
    EXPECT_EQ(Count(doc.get(), metricsview::CellNodePath(cell)), 1);
    EXPECT_EQ(metricsview::CellValue(doc.get(), cell), c.before);
  }
  metricsview::SCellId none;
  EXPECT_FALSE(metricsview::ParseCellId(u"no bar here", none));
}

TEST(MetricCells, IdsWithQuotesSelectOnlyTheirOwnMeasurement) {
  // An XPath 1.0 string literal has no escape for its own delimiter, so an id holding both kinds
  // of quote can't be written as one literal. Pasted between single quotes, the third id would
  // turn the test into @id='x' or '1'='1', which is true for every measurement, and the count
  // below would not be 1.
  for (const std::string id : {"M'1", "M\"1'", "x' or '1'='1", "a\"b"}) {
    std::string xml = metricstest::MetricXml(3, "M1");
    // The first measurement's id as the file gives it, escaped for the XML text.
    std::string escaped;
    // The attribute is delimited by double quotes, so only those need escaping; an apostrophe may
    // stand as it is.
    for (char ch : id) escaped += ch == '"' ? std::string("&quot;") : std::string(1, ch);
    // 7 is the length of id="M1", the text being replaced.
    xml.replace(xml.find("id=\"M1\""), 7, "id=\"" + escaped + "\"");
    const auto doc = Parse(xml);
    ASSERT_TRUE(doc) << id;
    metricsview::SCellId cell;
    ASSERT_TRUE(metricsview::ParseCellId(groundwork::FromUtf8(id + "|V1"), cell));
    EXPECT_EQ(Count(doc.get(), metricsview::CellNodePath(cell)), 1) << id;
    EXPECT_EQ(metricsview::StoreCellValue(doc.get(), cell, "77"), EStoreResult::kChanged) << id;
    // Counting the new value in the whole document shows that no other cell was written along with
    // the addressed one.
    EXPECT_EQ(Count(doc.get(), "//item[@value='77']"), 1) << id;
    ASSERT_TRUE(metricsview::ParseCellId(groundwork::FromUtf8("date|" + id), cell));
    EXPECT_EQ(metricsview::StoreCellValue(doc.get(), cell, "2012-05-06"), EStoreResult::kChanged) << id;
    EXPECT_EQ(Count(doc.get(), "//measurement[@date='2012-05-06']"), 1) << id;
  }
}

// The view's walks find what the cell, variable and reference-row paths select: only the
// selected metrics, only elements and attributes without a namespace, the first match in
// document order, and a value only where it is not empty.
TEST(MetricCells, TheChartsWalksFindWhatThePathsSelect) {
  // Most nodes here are near misses: an unselected metric, or a p: prefix on the element or on the
  // attribute that decides. For S1|V1 the walk must pass value 1 (metric A is not selected), 2 (a
  // p:item) and 3 (only a p:id), and stop at 4, before the second match 5.
  const auto doc = Parse(
      "<metrics xmlns:p='urn:p'>"
      "<metric id='A' selected='false'><measurement id='S1'><item id='V1' value='1'/></measurement></metric>"
      "<metric id='B' selected='true'>"
      "<measurement id='S1' type='static'><item id='V2' value=''/><p:item id='V1' value='2'/></measurement>"
      "<measurement id='S1' type='dynamic'><item p:id='V1' value='3'/><item id='V1' value='4'/>"
      "<item id='V1' value='5'/></measurement>"
      "<measurement id='S2' p:type='static'><item id='V3' p:value='6'/></measurement>"
      "<p:measurement id='S3' type='static'><item id='V4' value='7'/></p:measurement>"
      "<variable id='V1'/><p:variable id='V2'/>"
      "</metric>"
      "<metric id='C' p:selected='true'><measurement id='S4' type='static'><item id='V5' value='8'/></measurement>"
      "<variable id='V5'/></metric>"
      "<metric id='D' selected='true'><measurement id='S5' type='static'><item id='V6' value='9'/></measurement>"
      "<variable id='V6'/></metric>"
      "</metrics>");
  ASSERT_TRUE(doc);
  // S9, and V9 further down, occur nowhere in the document, so the case without a match is
  // compared too; both sides then give null.
  for (const char* row : {"S1", "S2", "S3", "S4", "S5", "S9"}) {
    for (const char* variable : {"V1", "V2", "V3", "V4", "V5", "V6"}) {
      SCOPED_TRACE(std::string(row) + "|" + variable);
      EXPECT_EQ(metricsview::FindCell(doc.get(), row, variable),
                SimpleDoXPath(metricxml::Cell(row, variable).c_str(), doc.get()));
    }
  }
  for (const char* variable : {"V1", "V2", "V3", "V4", "V5", "V6", "V9"}) {
    std::vector<_xmlNode*> items;
    SimpleDoXPath(metricxml::ItemsOfVariable(variable).c_str(), doc.get(), items);
    bool expected = false;
    // One item with a value is enough. V2 has an item, but its value is empty, so it counts as
    // having no data.
    for (_xmlNode* item : items) expected = expected || !GetNodeAttrib(item, "value").empty();
    EXPECT_EQ(metricsview::VariableHasData(doc.get(), variable), expected) << variable;
  }
  // Fixed answers next to the comparisons above, which would also pass if the walk and the path
  // were wrong in the same way.
  EXPECT_TRUE(metricsview::VariableHasData(doc.get(), "V1"));
  EXPECT_FALSE(metricsview::VariableHasData(doc.get(), "V2"));
  EXPECT_EQ(metricsview::FindCell(nullptr, "S1", "V1"), nullptr);
  const auto selected = [&](const char* path) {
    std::vector<_xmlNode*> nodes;
    SimpleDoXPath(path, doc.get(), nodes);
    return nodes;
  };
  // The vectors hold node pointers, so equality means the same nodes in the same order, not just
  // equal content.
  EXPECT_EQ(metricsview::StaticMeasurements(doc.get()), selected(metricxml::kStaticMeasurements));
  EXPECT_EQ(metricsview::Variables(doc.get()), selected(metricxml::kVariables));
  // The two are S1 in metric B and S5 in metric D. S2 has only a p:type, S3 is a p:measurement,
  // and metric C, which holds S4, has only a p:selected.
  EXPECT_EQ(metricsview::StaticMeasurements(doc.get()).size(), 2u);
  EXPECT_TRUE(metricsview::Variables(nullptr).empty());
}

TEST(MetricCells, StoringReportsMissingUnchangedAndChanged) {
  const auto doc = Parse(metricstest::MetricXml(2));
  metricsview::SCellId cell;
  metricsview::ParseCellId(u"M9|V1", cell);
  EXPECT_EQ(metricsview::StoreCellValue(doc.get(), cell, "1"), EStoreResult::kMissing);
  metricsview::ParseCellId(u"M2|V1", cell);
  // M2|V1 already holds 11, so storing 11 again must be told apart from a real edit; this has to
  // come before 12.5 is stored.
  EXPECT_EQ(metricsview::StoreCellValue(doc.get(), cell, "11"), EStoreResult::kUnchanged);
  EXPECT_EQ(metricsview::StoreCellValue(doc.get(), cell, "12.5"), EStoreResult::kChanged);
  EXPECT_EQ(metricsview::CellValue(doc.get(), cell), "12.5");
  // A cell of the other metric is not the selected metric's.
  metricsview::ParseCellId(u"T4|W1", cell);
  EXPECT_EQ(metricsview::StoreCellValue(doc.get(), cell, "3"), EStoreResult::kMissing);
}

TEST(MetricCells, RenamingAReferenceRowRenamesItInEveryMetric) {
  const auto doc = Parse(metricstest::MetricXml(2));
  metricsview::SCellId cell;
  metricsview::ParseCellId(u"name|S2", cell);
  EXPECT_EQ(metricsview::StoreCellValue(doc.get(), cell, "Target"), EStoreResult::kChanged);
  // In XPath the [2] counts within each parent, so this selects the second static row of each
  // metric, and 2 means that both metrics were renamed. The Baseline count shows that the first
  // rows kept their name.
  EXPECT_EQ(Count(doc.get(), "//measurement[@type='static'][2][@name='Target']"), 2);
  EXPECT_EQ(Count(doc.get(), "//measurement[@name='Goal']"), 0);
  EXPECT_EQ(Count(doc.get(), "//measurement[@name='Baseline']"), 2);
}

TEST(MetricCells, ClearingKeepsOneEmptyMeasurementAndTheVariables) {
  const auto doc = Parse(metricstest::MetricXml(5));
  metricsview::ClearMeasurements(doc.get());
  // Metric A is the selected one. Its five dynamic measurements shrink to one with no date, and
  // the item check covers its static rows as well, so their values are emptied too. Metric B keeps
  // its four measurements, since clearing stops at the selected metric.
  EXPECT_EQ(Count(doc.get(), "/metrics/metric[@id='A']/measurement[@type='dynamic']"), 1);
  EXPECT_EQ(Count(doc.get(), "/metrics/metric[@id='A']/measurement[@date!='']"), 0);
  EXPECT_EQ(Count(doc.get(), "/metrics/metric[@id='A']//item[@value!='']"), 0);
  EXPECT_EQ(Count(doc.get(), "/metrics/metric[@id='A']/variable[@name='Defects']"), 1);
  EXPECT_EQ(Count(doc.get(), "/metrics/metric[@id='B']/measurement"), 4);
}

TEST(MetricCells, TheListSelectsTheLastMarkedMetricAndNamesMayHoldQuotes) {
  std::string xml = metricstest::MetricXml(1);
  // 29 is the length of the text searched for. Metric B becomes selected while A still is, so two
  // metrics are marked and the last one, index 1, has to win. The new name holds both kinds of
  // quote, which the lookup by name must also cope with.
  xml.replace(xml.find("selected='false' name='Yield'"), 29, "selected='true' name=\"O'Brien, &quot;Q&quot;\"");
  const auto doc = Parse(xml);
  const metricsview::SMetricList list = metricsview::ReadMetricList(doc.get());
  ASSERT_EQ(list.names.size(), 2u);
  EXPECT_EQ(list.names[1], "O'Brien, \"Q\"");
  EXPECT_EQ(list.selected, 1);
  EXPECT_EQ(metricsview::MetricIdByName(doc.get(), "O'Brien, \"Q\""), "B");
  metricsview::SelectMetricById(doc.get(), "A");
  // Selecting A must also take the mark off B; otherwise two would remain and the list would still
  // report index 1.
  EXPECT_EQ(Count(doc.get(), "/metrics/metric[@selected='true']"), 1);
  EXPECT_EQ(metricsview::ReadMetricList(doc.get()).selected, 0);
}

TEST(MetricCells, AnAbsentDisplayKeyReadsAsItsDefaultAndIsNotWritten) {
  CPropertyMap map;
  EXPECT_EQ(metricsview::ReadDisplayValue(&map, metricsview::kGoalKey, 1), 1);
  EXPECT_EQ(metricsview::ReadDisplayValue(&map, metricsview::kMilestoneAngleKey, 0), 0);
  // Reading must leave the map as it was: a default that was stored on reading would look like a
  // value someone had set.
  EXPECT_FALSE(map.Contains(metricsview::kGoalKey, /*partial=*/false));
  EXPECT_EQ(metricsview::ReadDisplayValue(nullptr, metricsview::kGoalKey, 1), 1);
  // The stored 0 differs from the default 1, so it shows that filling in defaults goes by whether
  // the key is present and not by whether its value is zero. Baseline and stretch goal are absent
  // and receive "1".
  map.SetValue(metricsview::kGoalKey, u"0");
  map.SetValue(metricsview::kMilestoneAngleKey, u"45");
  metricsview::WriteMissingDisplayDefaults(&map);
  EXPECT_EQ(metricsview::ReadDisplayValue(&map, metricsview::kGoalKey, 1), 0);
  EXPECT_EQ(metricsview::ReadDisplayValue(&map, metricsview::kMilestoneAngleKey, 0), 45);
  EXPECT_EQ(std::u16string(map.GetValue(metricsview::kBaselineKey)), u"1");
  EXPECT_EQ(std::u16string(map.GetValue(metricsview::kStretchGoalKey)), u"1");
}

}  // namespace
