// Pasting blocks of values into data tables, and the questions about a table's shape.

#include <gtest/gtest.h>

#include "core/forms/FormDocUtil.h"
#include "core/tests/forms/FormTestKit.h"
#include "testkit/TestLocale.h"

using formtest::Attr;
using formtest::Count;
using formtest::Find;

namespace {

using Block = std::vector<std::vector<std::u16string>>;

class PopulateDataTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = formtest::Parse(formtest::Fixture("data_tables.xml"));
    ASSERT_TRUE(doc);
  }
  // Binds table T by rows.
  void Bind() { SetNodeAttrib(Find(doc.get(), "//DataTable[@id='T']"), "datasrc-row", "/risk"); }
  bool Paste(int row, int column, const char16_t* field, const Block& values) {
    message.clear();
    return PopulateDataTable(doc.get(), u"T", row, column, field, values, message);
  }
  // The texts of one field in every body row, or of every copy in one body row, "|"-joined.
  std::string Column(const std::string& id, int copy = 1) {
    return Joined("/Form/DataTable[@id='T']/Body/Row/Field[@id='" + id + "'][" + std::to_string(copy) + "]");
  }
  std::string Copies(int row, const std::string& id = "BC") {
    return Joined("/Form/DataTable[@id='T']/Body/Row[" + std::to_string(row) + "]/Field[@id='" + id + "']");
  }
  std::string Joined(const std::string& expression) {
    std::vector<_xmlNode*> nodes;
    SimpleDoXPath(expression.c_str(), doc.get(), nodes);
    std::string text;
    for (size_t i = 0; i < nodes.size(); ++i) text += (i ? "|" : "") + GetNodeValue(nodes[i]);
    return text;
  }
  int BodyRows() { return GetNumberOfRepeatingRowsFromXMLDoc(doc.get(), u"T"); }

  // Pasted numbers are typed in the user's locale.
  lvtest::ScopedUserLocale locale{"en-US"};
  groundwork::XmlDocHandle doc;
  std::u16string message;
};

TEST_F(PopulateDataTableTest, RowsGrowInAnUnboundTableOnly) {
  EXPECT_TRUE(Paste(2, -1, u"B1", {{u"a"}, {u"b"}, {u"c"}, {u"d"}, {u"e"}}));
  EXPECT_EQ(BodyRows(), 6);
  EXPECT_EQ(Column("B1"), "one|a|b|c|d|e");
  // The new rows are copies of the last row with their fields reset.
  EXPECT_EQ(Column("B2"), "1.5|2.5|3.5|0|0|0");
  EXPECT_EQ(Count(doc.get(), "//DataTable[@id='T']/Body/Row[position()>1]/Field[@id='B1'][@modified='true']"), 5);
  EXPECT_EQ(Count(doc.get(), "//DataTable[@id='T']/Body/Row[1]/Field[@id='B1'][@modified]"), 0);

  SetUp();
  Bind();
  EXPECT_TRUE(Paste(2, -1, u"B1", {{u"a"}, {u"b"}, {u"c"}, {u"d"}, {u"e"}}));
  EXPECT_EQ(BodyRows(), 3);
  EXPECT_EQ(Column("B1"), "one|a|b");
  EXPECT_TRUE(Paste(4, -1, u"B1", {{u"z"}})) << "past the end of a bound table nothing is filled";
  EXPECT_EQ(Column("B1"), "one|a|b");
}

TEST_F(PopulateDataTableTest, FieldIdModeSkipsListsAndWalksRepeatingCopies) {
  // From B2 on: B2, then the list B3 is passed over, then the copies of BC one by one.
  EXPECT_TRUE(Paste(1, -1, u"B2", {{u"9", u"1", u"2", u"3", u"dropped"}, {u"8", u"4", u"5", u"6", u"x"}}));
  EXPECT_EQ(Column("B2"), "9|8|3.5");
  EXPECT_EQ(Copies(1), "1|2|3");
  EXPECT_EQ(Copies(2), "4|5|6");
  EXPECT_EQ(Copies(3), "30|31|32");
  EXPECT_EQ(Attr(doc.get(), "//Row[1]/Field[@id='B3']", "modified"), "") << "the list is not touched";
  EXPECT_EQ(BodyRows(), 3);
  // Start row 0: the first body row only, whatever the block holds.
  EXPECT_TRUE(Paste(0, -1, u"B1", {{u"first"}, {u"second"}}));
  EXPECT_EQ(Column("B1"), "first|two|three");
}

TEST_F(PopulateDataTableTest, RepeatColumnModeFillsAndAddsCopies) {
  // A block that fits: copies 2 and 3 of the first row, none added.
  EXPECT_TRUE(Paste(0, 2, u"BC", {{u"7", u"8"}}));
  EXPECT_EQ(Copies(1), "10|7|8");
  EXPECT_EQ(Copies(2), "20|21|22");

  // Unbound: two copies added in every row, copies 2 to 5 filled.
  EXPECT_TRUE(Paste(2, 2, u"BC", {{u"1", u"2", u"3", u"4"}, {u"5", u"6", u"7", u"8"}}));
  EXPECT_EQ(Copies(1), "10|7|8||");
  EXPECT_EQ(Copies(2), "20|1|2|3|4");
  EXPECT_EQ(Copies(3), "30|5|6|7|8");
  EXPECT_EQ(Count(doc.get(), "//Header/Row/Field[@repeatcol]"), 1) << "the header's one column is not the model";

  // Bound: only what fits.
  SetUp();
  Bind();
  EXPECT_TRUE(Paste(1, 3, u"BC", {{u"1", u"2", u"3"}}));
  EXPECT_EQ(Copies(1), "10|11|1");
  EXPECT_EQ(Copies(2), "20|21|22");

  // A list field is no repeating column to fill; the rows added first stay.
  SetUp();
  EXPECT_TRUE(Paste(3, 1, u"B3", {{u"a"}, {u"b"}, {u"c"}}));
  EXPECT_EQ(BodyRows(), 5);
  EXPECT_EQ(Count(doc.get(), "//Field[@id='B3'][@modified]"), 3) << "only the model row and the two copies";
}

// With two repeating columns in a row the copies are made of the pasted field's own column,
// not of the other one.
TEST(PopulateDataTable, CopiesTheFieldsOwnColumnBesideAnother) {
  const std::string cell = "dataform=\"single\" datatype=\"text\" repeatcol=\"true\" default-value=\"\"";
  std::string row = "<Row>";
  for (const char* p : {"p1", "p2"}) row += std::string("<Field id=\"P\" ") + cell + ">" + p + "</Field>";
  for (const char* q : {"q1", "q2"}) row += std::string("<Field id=\"Q\" ") + cell + ">" + q + "</Field>";
  row += "</Row>";
  groundwork::XmlDocHandle doc =
      formtest::Parse("<Form><DataTable id=\"T\"><Header/><Body>" + row + row + "</Body><Footer/></DataTable></Form>");
  std::u16string message;
  EXPECT_TRUE(PopulateDataTable(doc.get(), u"T", 1, 2, u"Q", {{u"a", u"b", u"c"}, {u"d", u"e", u"f"}}, message));
  for (int r = 1; r <= 2; ++r) {
    const std::string body = "//Body/Row[" + std::to_string(r) + "]/Field";
    EXPECT_EQ(Count(doc.get(), body + "[@id='P']"), 2);
    EXPECT_EQ(Count(doc.get(), body + "[@id='Q']"), 4);
  }
  EXPECT_EQ(GetNodeValue(Find(doc.get(), "//Body/Row[2]/Field[@id='Q'][4]")), "f");
}

TEST_F(PopulateDataTableTest, ValuesAreStoredInStorageFormAndLiterally) {
  SetNodeAttrib(Find(doc.get(), "//Row[2]/Field[@id='B2']"), "format", "type:percent;");
  EXPECT_TRUE(Paste(1, -1, u"B1", {{u"<b>&amp;", u"1,234.5"}, {u"x", u"25%"}}));
  EXPECT_EQ(GetNodeValue(Find(doc.get(), "//Row[1]/Field[@id='B1']")), "<b>&amp;");
  EXPECT_EQ(Count(doc.get(), "//Row[1]/Field[@id='B1']/*"), 0);
  EXPECT_EQ(Column("B2"), "1234.5|0.25|3.5");
  // A spreadsheet's accounting negative is stored as the number it stands for.
  EXPECT_TRUE(Paste(1, -1, u"B1", {{u"y", u"(3.25)"}}));
  EXPECT_EQ(Column("B2"), "-3.25|0.25|3.5");

  // A pasted value that its field refuses is cleared again by the validation.
  EXPECT_FALSE(Paste(1, 1, u"BC", {{u"12.5"}}));
  EXPECT_EQ(message, u"12.5 is an invalid format.  Enter an integer value.");
  EXPECT_EQ(Copies(1), "|11|12");
}

// A table whose rows lack cells, a short block line and an empty block: what exists is
// filled, nothing throws or asks, and the validation's answer comes back.
TEST_F(PopulateDataTableTest, BrokenTablesAndShortBlocksFillWhatExists) {
  DeleteNode(Find(doc.get(), "//Body/Row[2]/Field[@id='B2']"));
  DeleteNode(Find(doc.get(), "//Body/Row[3]/Field[@id='BC'][3]"));
  Bind();
  EXPECT_TRUE(Paste(1, -1, u"B1", {{u"a", u"1"}, {u"b", u"2"}, {u"c"}}));
  EXPECT_EQ(Column("B1"), "a|b|c");
  EXPECT_EQ(Column("B2"), "1|") << "row 2 lacks the field and is skipped; row 3's short line writes empty";

  EXPECT_FALSE(Paste(1, 2, u"BC", {{u"5", u"6"}, {u"7", u"1.5"}, {u"9", u"8"}}));
  EXPECT_EQ(Copies(1), "10|5|6");
  EXPECT_EQ(Copies(2), "20|7|");
  EXPECT_EQ(Copies(3), "30|9");
  EXPECT_EQ(message, u"1.5 is an invalid format.  Enter an integer value.") << "the validation runs all the same";

  const std::string before = GetXML(doc.get());
  EXPECT_TRUE(Paste(1, -1, u"B1", {}));
  EXPECT_TRUE(Paste(1, 1, u"BC", {}));
  EXPECT_TRUE(Paste(1, -1, u"missing", {{u"x"}}));
  EXPECT_TRUE(PopulateDataTable(doc.get(), u"none", 1, -1, u"B1", {{u"x"}}, message));
  EXPECT_EQ(GetXML(doc.get()), before);
  EXPECT_TRUE(PopulateDataTable(nullptr, u"T", 1, -1, u"B1", {{u"x"}}, message));
}

TEST(PopulateDataTable, IdsWithQuotesAreLiterals) {
  groundwork::XmlDocHandle doc = formtest::Parse(
      "<Form><DataTable id=\"it's\"><Body><Row><Field id=\"a'b&quot;c\" dataform=\"single\" datatype=\"text\">x</Field>"
      "</Row></Body></DataTable></Form>");
  std::u16string message;
  EXPECT_TRUE(PopulateDataTable(doc.get(), u"it's", 1, -1, u"a'b\"c", {{u"y"}}, message));
  EXPECT_EQ(GetNodeValue(Find(doc.get(), "//Field")), "y");
  int rows = -1;
  int columns = -1;
  GetDataTableSize(doc.get(), "it's", &rows, &columns);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(columns, 0);
}

TEST(DataTableShape, SizeAndPlaceOfFields) {
  groundwork::XmlDocHandle doc = formtest::Parse(formtest::Fixture("data_tables.xml"));
  int rows = -1;
  int columns = -1;
  GetDataTableSize(doc.get(), "T", &rows, &columns);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(columns, 3);
  GetDataTableSize(doc.get(), "U", &rows, &columns);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(columns, 0);
  GetDataTableSize(doc.get(), "none", &rows, &columns);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(columns, 0);

  const struct {
    const char* name;
    bool inRow;
    bool inColumnOfT;
  } cases[] = {{"Task", true, false}, {"BCol", true, true},    {"HCol", false, true}, {"FCol", false, true},
               {"Only", true, false}, {"Title", false, false}, {"", false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsInsideRepeatRow(doc.get(), c.name), c.inRow) << c.name;
    EXPECT_EQ(IsInsideRepeatCol(doc.get(), c.name, "T"), c.inColumnOfT) << c.name;
    EXPECT_FALSE(IsInsideRepeatCol(doc.get(), c.name, "U")) << c.name;
  }
  EXPECT_FALSE(IsInsideRepeatRow(nullptr, "Task"));
}

TEST(DataTableShape, GroupingValuesOfARow) {
  groundwork::XmlDocHandle doc = formtest::Parse(
      "<Form><DataTable id=\"T\"><Body>"
      "<Row><Field id=\"a\" auto-populate=\"true\">Plant</Field><Field id=\"b\" auto-populate=\"True\">x</Field>"
      "<Field id=\"c\" auto-populate=\"true\"/><Field id=\"d\">y</Field><Field id=\"e\" auto-populate=\"true\">Line "
      "2</Field></Row>"
      "<Row><Field id=\"a\" auto-populate=\"true\">Office</Field></Row></Body></DataTable></Form>");
  std::vector<std::pair<std::u16string, std::u16string>> values{{u"kept", u"first"}};
  GetGroupingFieldValue(doc.get(), u"T", 1, values);
  EXPECT_EQ(values, (std::vector<std::pair<std::u16string, std::u16string>>{
                        {u"kept", u"first"}, {u"a", u"Plant"}, {u"e", u"Line 2"}}));
  values.clear();
  GetGroupingFieldValue(doc.get(), u"T", 2, values);
  GetGroupingFieldValue(doc.get(), u"T", 3, values);
  GetGroupingFieldValue(nullptr, u"T", 1, values);
  EXPECT_EQ(values, (std::vector<std::pair<std::u16string, std::u16string>>{{u"a", u"Office"}}));
}

}  // namespace

// ---- Sorting ----------------------------------------------------------------------------------

namespace {

// A table whose body rows hold a name field "N" and the key field "K" (its attributes and
// content given per row); a header and a footer row frame the body.
groundwork::XmlDocHandle SortFixture(const std::string& keyAttributes, const std::vector<std::string>& keyContents) {
  std::string body;
  for (size_t i = 0; i < keyContents.size(); ++i) {
    body += "<Row><Field id=\"N\" dataform=\"single\" datatype=\"text\">" + std::to_string(i + 1) +
            "</Field><Field id=\"K\" " + keyAttributes + ">" + keyContents[i] + "</Field></Row>";
  }
  return formtest::Parse("<Form><DataTable id=\"T\"><Header><Row><Field id=\"H\">head</Field></Row></Header><Body>" +
                         body + "</Body><Footer><Row><Field id=\"S\">foot</Field></Row></Footer></DataTable></Form>");
}

// The names of the body rows in their order, and the whole table's first and last texts.
std::string RowOrder(_xmlDoc* doc) {
  std::vector<_xmlNode*> names;
  SimpleDoXPath("//Body/Row/Field[@id='N']", doc, names);
  std::string order;
  for (size_t i = 0; i < names.size(); ++i) order += (i ? " " : "") + GetNodeValue(names[i]);
  return order;
}

struct SortCase {
  const char* name;
  std::string attributes;
  std::vector<std::string> contents;
  const char* ascending;
  const char* descending;
};

}  // namespace

TEST(SortDataTable, EveryKeyKindBothWays) {
  lvtest::ScopedUserLocale locale("en-US");
  const std::string single = "dataform=\"single\" ";
  const SortCase cases[] = {
      {"integer", single + "datatype=\"integer\"", {"10", "9", "", "abc"}, "3 4 2 1", "1 2 4 3"},
      {"decimal reads a leading number",
       single + "datatype=\"decimal\"",
       {"2.5x", "-1e1", " 2.25", "+3"},
       "2 3 1 4",
       "4 1 3 2"},
      {"numeric", single + "datatype=\"numeric\"", {"0.5", "0.25"}, "2 1", "1 2"},
      {"text", single + "datatype=\"text\"", {"b", "A", "a", "item 10", "item 9"}, "2 3 1 5 4", "4 5 1 3 2"},
      {"text numbers first by value",
       single + "datatype=\"text\"",
       {"1.7x", "1.10", "1.5", "x", "10", "9"},
       "2 3 6 5 1 4",
       "4 1 5 6 3 2"},
      {"text numbers equal by value", single, {"2.0", "b", "2"}, "1 3 2", "2 3 1"},
      {"list by the selected item's place",
       "dataform=\"list\" datatype=\"text\"",
       {"<Item value=\"z\">Z</Item><Item value=\"a\" selected=\"true\">A</Item>",
        "<Item value=\"z\">Z</Item><Item value=\"a\">A</Item>",
        "<Item value=\"z\" selected=\"true\">Z</Item><Item value=\"a\">A</Item>"},
       "2 3 1",
       "1 3 2"},
      {"true-false", "dataform=\"true-false\" datatype=\"text\" checked=\"true\"", {"", "", ""}, "1 2 3", "3 2 1"},
      {"date",
       single + "datatype=\"date\"",
       {"3/1/2024", "", "12/31/2023", "not a date", "1/15/2024"},
       "2 4 3 5 1",
       "1 5 3 4 2"},
  };
  for (const SortCase& c : cases) {
    for (bool ascending : {true, false}) {
      groundwork::XmlDocHandle doc = SortFixture(c.attributes, c.contents);
      SortDataTable(doc.get(), u"T", u"K", ascending, -1);
      EXPECT_EQ(RowOrder(doc.get()), ascending ? c.ascending : c.descending) << c.name << (ascending ? " up" : " down");
      EXPECT_EQ(GetNodeValue(Find(doc.get(), "//Header/Row/Field")), "head");
      EXPECT_EQ(GetNodeValue(Find(doc.get(), "//Footer/Row/Field")), "foot");
    }
  }
}

TEST(SortDataTable, TrueFalseSortsCheckedFirst) {
  groundwork::XmlDocHandle doc = SortFixture("dataform=\"true-false\"", {"", "", "", ""});
  const char* checked[] = {"false", "true", "", "true"};
  std::vector<_xmlNode*> keys;
  SimpleDoXPath("//Body/Row/Field[@id='K']", doc.get(), keys);
  for (size_t i = 0; i < keys.size(); ++i) SetNodeAttrib(keys[i], "checked", checked[i]);
  SortDataTable(doc.get(), u"T", u"K", /*ascending=*/true, -1);
  EXPECT_EQ(RowOrder(doc.get()), "2 4 1 3");
}

TEST(SortDataTable, RepeatingColumnsAndRowsWithoutTheField) {
  const std::string cell = "<Field id=\"C\" dataform=\"single\" datatype=\"integer\" repeatcol=\"true\">";
  auto row = [&](const char* name, const char* first, const char* second) {
    return std::string("<Row><Field id=\"N\">") + name + "</Field>" + cell + first + "</Field>" + cell + second +
           "</Field></Row>";
  };
  groundwork::XmlDocHandle doc = formtest::Parse("<Form><DataTable id=\"T\"><Body>" + row("1", "1", "30") +
                                                 "<Row><Field id=\"N\">free</Field></Row>" + row("2", "2", "10") +
                                                 row("3", "3", "20") + "</Body></DataTable></Form>");
  SortDataTable(doc.get(), u"T", u"C", /*ascending=*/true, 2);
  EXPECT_EQ(RowOrder(doc.get()), "free 2 3 1") << "by the second copies; the row without the field stays first";
  // Without a position a row matches once per copy, yet moves once, by its first copy.
  SortDataTable(doc.get(), u"T", u"C", /*ascending=*/false, -1);
  EXPECT_EQ(RowOrder(doc.get()), "free 3 2 1");
  EXPECT_EQ(Count(doc.get(), "//Body/Row"), 4);
  EXPECT_EQ(Count(doc.get(), "//Body/Row/Field[@id='C']"), 6);
}

// The table is the first "DataTable" with the id in document order, however deep: not one
// in another namespace, not one whose id is in a namespace, not a later one.
TEST(SortDataTable, SortsTheFirstTableWithTheIdInDocumentOrder) {
  auto table = [](const char* tag, const char* id, const char* name) {
    std::string rows;
    for (const char* key : {"2", "1"})
      rows += std::string("<Row><Field id=\"N\">") + name + key + "</Field><Field id=\"K\" datatype=\"integer\">" +
              key + "</Field></Row>";
    return std::string("<") + tag + " " + id + "><Body>" + rows + "</Body></" + tag + ">";
  };
  groundwork::XmlDocHandle doc =
      formtest::Parse("<Form xmlns:o=\"urn:o\">" + table("o:DataTable", "id=\"T\"", "a") +
                      table("DataTable", "o:id=\"T\"", "b") + "<Section><Part>" + table("DataTable", "id=\"T\"", "c") +
                      "</Part></Section>" + table("DataTable", "id=\"T\"", "d") + "</Form>");
  SortDataTable(doc.get(), u"T", u"K", /*ascending=*/true, -1);
  EXPECT_EQ(RowOrder(doc.get()), "a2 a1 b2 b1 c1 c2 d2 d1");
}

TEST(SortDataTable, NothingToSortChangesNothing) {
  groundwork::XmlDocHandle doc = SortFixture("dataform=\"single\" datatype=\"integer\"", {"5"});
  const std::string one = GetXML(doc.get());
  SortDataTable(doc.get(), u"T", u"K", /*ascending=*/false, -1);
  EXPECT_EQ(GetXML(doc.get()), one);

  doc = SortFixture("dataform=\"single\" datatype=\"integer\"", {"5", "4"});
  const std::string two = GetXML(doc.get());
  SortDataTable(doc.get(), u"none", u"K", /*ascending=*/true, -1);
  SortDataTable(doc.get(), u"T", u"missing", /*ascending=*/true, -1);
  SortDataTable(doc.get(), u"T", u"K", /*ascending=*/true, 3);
  SortDataTable(doc.get(), u"T'", u"K']|//*[", /*ascending=*/true, -1);
  SortDataTable(nullptr, u"T", u"K", /*ascending=*/true, -1);
  EXPECT_EQ(GetXML(doc.get()), two);
}
