/*
 * Edits the metric table held as XML text and checks what each edit leaves behind. The table
 * functions take the text by reference and change it in place; the helpers parse the result anew
 * and read attributes by XPath, so a test sees just what a later reader would see. Rows for the
 * editing calls are the dynamic measurements, counted from 1, and columns are the variables. For
 * pasting, column 0 is the date and column 1 the first variable. Each variable needs an item in
 * every measurement, static ones included, and most checks guard that rule.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreStrings.h"
#include "core/metrics/MetricTable.h"
#include "core/metrics/MetricXml.h"
#include "core/tests/metrics/MetricTestFiles.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "testkit/TestDateTime.h"
#include "testkit/TestFiles.h"
#include "testkit/TestLocale.h"

namespace {

using Cells = std::vector<std::vector<std::u16string>>;

// Three static and five dynamic rows with one variable. The file is read anew for each call, so a
// test may edit its copy freely.
std::string Starter() { return lvtest::ReadAll(lvtest::StarterMetricsFile("Metrics.xml")); }

// The values of an attribute over the nodes an expression selects, in document order.
std::vector<std::string> Attribs(const std::string& xml, const std::string& expression, const char* attribute) {
  // Each call parses the text again. No node survives from one edit to the next, so a test can
  // compare the state before and after without holding pointers into an old document.
  groundwork::XmlDocHandle doc(ParseXML(xml.c_str(), -1));
  std::vector<_xmlNode*> nodes;
  SimpleDoXPath(expression.c_str(), doc.get(), nodes);
  std::vector<std::string> out;
  for (_xmlNode* n : nodes) out.push_back(GetNodeAttrib(n, attribute));
  return out;
}

// Attribs gives one entry for each selected node, whether or not it has an id, so the size is the
// number of nodes.
size_t Count(const std::string& xml, const std::string& expression) { return Attribs(xml, expression, "id").size(); }

// True for 36 characters with dashes at positions 8, 13, 18 and 23 and upper-case hexadecimal
// digits elsewhere. Lower-case letters are refused, so a new id has a single spelling and can be
// compared as text.
bool IsIdForm(const std::string& id) {
  if (id.size() != 36) return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // The casts matter: the character functions are undefined for negative values, which a plain
    // char may hold.
    if (dash ? id[i] != '-'
             : !std::isxdigit(static_cast<unsigned char>(id[i])) || std::islower(static_cast<unsigned char>(id[i])))
      return false;
  }
  return true;
}

// A metric of three variables, two static and two dynamic rows, with values "r.c".
std::string ThreeColumns() {
  // Rows R1 and R2 are static, R3 and R4 dynamic, so dynamic row 1 is R3. The item of V2 in R3 has
  // the value "3.2", which tells after an edit where a value came from.
  std::string xml = "<metrics><metric id='M' selected='true' name='m'>";
  for (int v = 1; v <= 3; ++v) xml += "<variable id='V" + std::to_string(v) + "' name='v' projecty='false'/>";
  for (int r = 1; r <= 4; ++r) {
    xml +=
        "<measurement id='R" + std::to_string(r) + "' date='' name='' type='" + (r <= 2 ? "static" : "dynamic") + "'>";
    for (int v = 1; v <= 3; ++v)
      xml += "<item id='V" + std::to_string(v) + "' value='" + std::to_string(r) + "." + std::to_string(v) + "'/>";
    xml += "</measurement>";
  }
  return xml + "</metric></metrics>";
}

TEST(MetricTable, CountsOfANewProjectAndOfOddDocuments) {
  const std::string xml = Starter();
  // The row count takes in static and dynamic measurements, 3 and 5, unlike the row numbers of the
  // editing calls.
  EXPECT_EQ(GetNumberOfRows(u"t", xml), 8);
  EXPECT_EQ(GetNumberOfColumns(u"t", xml), 1);
  EXPECT_EQ(GetNumberOfRows(u"t", "<metrics"), 0);
  // Without a static measurement there is nothing to count: 0, not an exception.
  EXPECT_EQ(GetNumberOfColumns(u"t",
                               "<metrics><metric selected='true'><measurement type='dynamic'><item/></measurement>"
                               "</metric></metrics>"),
            0);
  // A metric counts as selected by the exact value "true"; with 'yes' there is no selected metric
  // and so no rows.
  EXPECT_EQ(GetNumberOfRows(u"t", "<metrics><metric selected='yes'><measurement/></metric></metrics>"), 0);
}

TEST(MetricTable, AddedRowsAreEmptyCopiesWithNewIds) {
  std::string xml = Starter();
  const std::vector<std::string> before = Attribs(xml, metricxml::kDynamicMeasurements, "id");
  // Row 5 is the last one, so the copy goes behind it and becomes row 6.
  AddRowToXMLData(xml, 5, /*before=*/false);
  const std::vector<std::string> ids = Attribs(xml, metricxml::kDynamicMeasurements, "id");
  ASSERT_EQ(ids.size(), 6u);
  EXPECT_TRUE(IsIdForm(ids[5])) << ids[5];
  EXPECT_EQ(std::count(before.begin(), before.end(), ids[5]), 0);
  EXPECT_EQ(Attribs(xml, metricxml::DynamicMeasurement(6), "date"), std::vector<std::string>{""});
  // The copy brings its item along, so the new row has a cell for the one variable.
  EXPECT_EQ(Count(xml, metricxml::DynamicMeasurement(6) + "/item"), 1u);

  // In front: the copy of row 1 of ThreeColumns has empty values and the old ids of items.
  std::string three = ThreeColumns();
  AddRowToXMLData(three, 1, /*before=*/true);
  EXPECT_EQ(Attribs(three, metricxml::DynamicMeasurement(1) + "/item", "value"),
            (std::vector<std::string>{"", "", ""}));
  // The measurement gets a new id, but its items must keep theirs, because an item's id names the
  // variable it belongs to.
  EXPECT_EQ(Attribs(three, metricxml::DynamicMeasurement(1) + "/item", "id"),
            (std::vector<std::string>{"V1", "V2", "V3"}));
  // The old first row, R3, has moved to position 2.
  EXPECT_EQ(Attribs(three, metricxml::DynamicMeasurement(2), "id"), std::vector<std::string>{"R3"});

  // Positions outside the rows change nothing.
  for (int row : {0, -1, 4}) {
    std::string same = ThreeColumns();
    AddRowToXMLData(same, row, /*before=*/true);
    EXPECT_EQ(Count(same, metricxml::kMeasurements), 4u) << row;
  }
}

TEST(MetricTable, ColumnsAreAddedAndDeletedInEveryMeasurement) {
  std::string xml = Starter();
  const std::string old = Attribs(xml, metricxml::kVariables, "id").at(0);
  // The returned id is that of the new variable, and the items added to the rows carry the same
  // one.
  const std::string id = AddColumnToXMLData(xml, 1, /*before=*/true);
  ASSERT_TRUE(IsIdForm(id)) << id;
  EXPECT_EQ(Attribs(xml, metricxml::kVariables, "name"), (std::vector<std::string>{"New Variable", "Project Y"}));
  EXPECT_EQ(Attribs(xml, metricxml::kVariables, "projecty"), (std::vector<std::string>{"false", "true"}));
  // Eight items for eight measurements: the static rows get a cell as well.
  EXPECT_EQ(Count(xml, metricxml::ItemsOfVariable(id)), 8u);
  // The step item[1] picks the first item of each measurement. The new items must stand in front,
  // as the new variable does, so that the order of the cells agrees with the order of the columns.
  EXPECT_EQ(Attribs(xml, metricxml::kMeasurements + std::string("/item[1]"), "id"), std::vector<std::string>(8, id));
  EXPECT_EQ(Attribs(xml, metricxml::kMeasurements + std::string("/item[2]"), "id"), std::vector<std::string>(8, old));

  std::string three = ThreeColumns();
  EXPECT_EQ(DeleteColumnFromXMLData(three, 2), "V2");
  EXPECT_EQ(Attribs(three, metricxml::kVariables, "id"), (std::vector<std::string>{"V1", "V3"}));
  // The values ending in ".2" are gone from all four rows, and the others keep their order.
  EXPECT_EQ(Attribs(three, metricxml::kMeasurements + std::string("/item"), "value"),
            (std::vector<std::string>{"1.1", "1.3", "2.1", "2.3", "3.1", "3.3", "4.1", "4.3"}));

  // A single variable stays, and so does its item.
  std::string single = Starter();
  // An empty result says that nothing was deleted. Callers can tell this from success, which
  // returns the id of the removed variable.
  EXPECT_EQ(DeleteColumnFromXMLData(single, 1), "");
  EXPECT_EQ(Count(single, metricxml::kMeasurements + std::string("/item")), 8u);
}

TEST(MetricTable, PositionsBelowOneOrBeyondTheEndChangeNothing) {
  // ThreeColumns has columns 1 to 3, so 4 is the first position beyond the end.
  for (int column : {0, -3, 4}) {
    std::string xml = ThreeColumns();
    EXPECT_EQ(AddColumnToXMLData(xml, column, false), "") << column;
    EXPECT_EQ(DeleteColumnFromXMLData(xml, column), "") << column;
    EXPECT_EQ(Count(xml, metricxml::kVariables), 3u) << column;
    EXPECT_EQ(Count(xml, metricxml::kMeasurements + std::string("/item")), 12u) << column;
  }
  // Just two of the four measurements are dynamic, so row 3 does not exist here, although the
  // table has a third measurement.
  for (int row : {0, -1, 3}) {
    std::string xml = ThreeColumns();
    DeleteRowFromXMLData(xml, row);
    EXPECT_EQ(Count(xml, metricxml::kDynamicMeasurements), 2u) << row;
  }
  std::string xml = ThreeColumns();
  DeleteRowFromXMLData(xml, 2);
  EXPECT_EQ(Attribs(xml, metricxml::kDynamicMeasurements, "id"), std::vector<std::string>{"R3"});
  // The last dynamic row is not deleted: the count stays at 1, as a single variable stays for
  // columns. There is always a row left to copy a new one from.
  DeleteRowFromXMLData(xml, 1);
  EXPECT_EQ(Count(xml, metricxml::kDynamicMeasurements), 1u);
  // A text that does not parse stays as it is.
  std::string broken = "<metrics><metric";
  DeleteRowFromXMLData(broken, 1);
  EXPECT_EQ(AddColumnToXMLData(broken, 1, false), "");
  EXPECT_EQ(broken, "<metrics><metric");
}

// Fixes what the paste checks depend on. The locale decides how numbers and dates are read and how
// the date in a message is written. The clock stands at 14 March 2026, the day the message for an
// invalid date gives as its pattern. The message string is shared by the calls within a test, so a
// test with several cases clears it.
class MetricPaste : public ::testing::Test {
 protected:
  lvtest::ScopedUserLocale locale{"en-US"};
  lvtest::ScopedLocalTime now{lvtest::MakeSystemTime(2026, 3, 14, 9, 30)};
  std::u16string message;
};

TEST_F(MetricPaste, ABlockAddsTheRowsAndColumnsItNeeds) {
  std::string xml = Starter();
  Cells cells;
  for (int i = 1; i <= 7; ++i) {
    const std::u16string n = groundwork::FromUtf8(std::to_string(i));
    // Three cells a row: a date, a whole number and one with a fraction. Row 3 holds 2026-01-03, 3
    // and 3.5. The zero in the date is fixed, which works because i has a single digit.
    cells.push_back({u"2026-01-0" + n, n, n + u".5"});
  }
  // The block starts in row 1 at the date column. It needs seven rows and two variables where the
  // starter table has five and one, so two rows and one variable are added before the values fit.
  ASSERT_TRUE(PopulateMetricTable(xml, u"t", 1, 0, u"f", cells, message)) << groundwork::ToUtf8(message);
  EXPECT_EQ(Count(xml, metricxml::kDynamicMeasurements), 7u);
  EXPECT_EQ(Attribs(xml, metricxml::kVariables, "name"), (std::vector<std::string>{"Project Y", "New Variable"}));
  EXPECT_EQ(Attribs(xml, metricxml::kDynamicMeasurements, "date")[6], "2026-01-07");
  EXPECT_EQ(Attribs(xml, metricxml::kDynamicMeasurements + std::string("/item[1]"), "value")[2], "3");
  EXPECT_EQ(Attribs(xml, metricxml::kDynamicMeasurements + std::string("/item[2]"), "value")[6], "7.5");
  // The static rows got an item for the new variable too, and kept their empty values.
  EXPECT_EQ(Attribs(xml, metricxml::kStaticMeasurements + std::string("/item"), "value"),
            std::vector<std::string>(6, ""));
}

TEST_F(MetricPaste, ShortRowsAndMissingTargetsAreSkipped) {
  // The second dynamic row lacks its items, as a damaged file may; the second pasted row is
  // shorter than the first.
  std::string xml =
      "<metrics><metric selected='true'><variable id='A'/><variable id='B'/>"
      "<measurement id='S' type='static'><item id='A'/><item id='B'/></measurement>"
      "<measurement id='D1' type='dynamic'><item id='A'/><item id='B'/></measurement>"
      "<measurement id='D2' type='dynamic'/>"
      "<measurement id='D3' type='dynamic'><item id='A'/><item id='B'/></measurement></metric></metrics>";
  // Values go to the items that exist in a column. D2 has none, so the second pasted row lands in
  // D3: A gets 3, and B stays empty because that row has a single cell. The third row finds no
  // item left, and 5 and 6 are dropped without an error.
  ASSERT_TRUE(PopulateMetricTable(xml, u"t", 1, 1, u"f", Cells{{u"1", u"2"}, {u"3"}, {u"5", u"6"}}, message));
  EXPECT_EQ(Attribs(xml, metricxml::kDynamicMeasurements + std::string("/item[@id='A']"), "value"),
            (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(Attribs(xml, metricxml::kDynamicMeasurements + std::string("/item[@id='B']"), "value"),
            (std::vector<std::string>{"2", ""}));
  // Nothing pasted, nothing broken.
  EXPECT_TRUE(PopulateMetricTable(xml, u"t", 1, 1, u"f", Cells{}, message));
  std::string broken = "<metrics";
  // A text that does not parse is left as it is and still reported as success, so the result alone
  // does not prove that anything was stored.
  EXPECT_TRUE(PopulateMetricTable(broken, u"t", 1, 1, u"f", Cells{{u"x"}}, message));
  EXPECT_EQ(broken, "<metrics");
}

TEST_F(MetricPaste, InvalidTextIsClearedAndNamed) {
  struct Case {
    int column;
    std::u16string text;
    bool valid;
    std::u16string message;
    std::string stored;  // what the project keeps of an accepted value
  };
  // Plain numbers are stored as typed, so "-0.250" keeps its last zero and "2e3" its exponent. The
  // comma is refused, since in this locale it is no decimal point. A two-digit year becomes a full
  // one: "09-Feb-26" is stored as 2026-02-09.
  const Case cases[] = {
      {1, u"1.5", true, u"", "1.5"},
      {1, u"-0.250", true, u"", "-0.250"},
      {1, u"2e3", true, u"", "2e3"},
      // Other forms of a number are kept as the number accepted, so the chart reads it.
      {1, u"(3.25)", true, u"", "-3.25"},
      {1, u"3.25-", true, u"", "-3.25"},
      {1, u" +7 ", true, u"", "7"},
      {1, u"1,5", false, u"1,5 is an invalid format.  Enter a numeric value.", ""},
      {1, u"abc", false, u"abc is an invalid format.  Enter a numeric value.", ""},
      // A spreadsheet's percentage stands for another number than the column's own: refused
      // and named, never stored as its fraction.
      {1, u"12.5%", false, u"12.5% is an invalid format.  Enter a numeric value.", ""},
      // A date in another form than the stored one is kept in the stored form, which every
      // locale reads alike.
      {0, u"3/14/2026", true, u"", "2026-03-14"},
      {0, u"2026-01-12", true, u"", "2026-01-12"},
      {0, u"09-Feb-26", true, u"", "2026-02-09"},
      {0, u"not a date", false, u"not a date is an invalid date format, use format: 3/14/2026.", ""},
  };
  for (const Case& c : cases) {
    std::string xml = Starter();
    // The message belongs to the fixture. Without this, the text from a refused case would still
    // be there when the next accepted one expects none.
    message.clear();
    EXPECT_EQ(PopulateMetricTable(xml, u"t", 2, c.column, u"f", Cells{{c.text}}, message), c.valid)
        << groundwork::ToUtf8(c.text);
    EXPECT_EQ(message, c.message);
    // A date is an attribute of the measurement itself, while a number is the value of one of its
    // items, so the column decides where to look. Refused text must have been cleared there, not
    // just reported.
    const std::string stored = c.column == 0 ? Attribs(xml, metricxml::DynamicMeasurement(2), "date").at(0)
                                             : Attribs(xml, metricxml::DynamicMeasurement(2) + "/item", "value").at(0);
    EXPECT_EQ(stored, c.stored) << groundwork::ToUtf8(c.text);
  }
}

TEST_F(MetricPaste, ValidationCoversTheDynamicRowsOfEveryMetricAndStopsAtTheFirst) {
  std::string xml =
      "<metrics><metric selected='false'><measurement type='static' date=''><item value='bad'/></measurement>"
      "<measurement type='dynamic' date=''><item value='x1'/><item value='x2'/></measurement></metric>"
      "<metric selected='true'/></metrics>";
  // The metric is not selected and is validated all the same. Its static value "bad" is passed
  // over, "x1" is cleared as the first invalid value, and "x2" remains because the check stops
  // there. A caller that wants each bad value cleared has to call again until the result is true.
  EXPECT_FALSE(ValidateMetricXMLData(xml, message));
  EXPECT_EQ(Attribs(xml, "//item", "value"), (std::vector<std::string>{"bad", "", "x2"}));
}

TEST(MetricTableOutside, XmllintCountsTheEditedRowsAndItems) {
  if (!lvtest::RequireTool("xmllint")) return;
  std::string xml = Starter();
  // The row edits lead from five dynamic rows to six, seven and back to six. With the three static
  // ones that makes nine measurements, each with two items after the added column.
  AddRowToXMLData(xml, 5, /*before=*/false);
  AddRowToXMLData(xml, 1, /*before=*/true);
  AddColumnToXMLData(xml, 1, /*before=*/false);
  DeleteRowFromXMLData(xml, 3);
  const std::string path = lvtest::FreshPath("metrics/edited.xml");
  lvtest::WriteAll(path, xml);
  // The tool ends its output with a line break, so the expected texts do too.
  const auto count = [&](const std::string& expression) {
    return lvtest::RunTool("xmllint --xpath " + lvtest::ShellQuoted(expression) + " " + lvtest::ShellQuoted(path));
  };
  EXPECT_EQ(count("count(/metrics/metric[@selected='true']/measurement)"), "9\n");
  // Counts the rows whose number of items differs from the number of variables; zero means that
  // the added rows and the added column fit together.
  EXPECT_EQ(count("count(/metrics/metric[@selected='true']/measurement[count(item) != 2])"), "0\n");
  EXPECT_EQ(count("count(/metrics/metric[@selected='true']/variable)"), "2\n");
}

}  // namespace
