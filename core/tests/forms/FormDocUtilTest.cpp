// Fields of the form data XML and the repeating rows and columns of its data tables.

#include <gtest/gtest.h>

#include "core/forms/FormDocUtil.h"
#include "core/tests/forms/FormTestKit.h"

using formtest::Attr;
using formtest::Count;
using formtest::Find;

namespace {

// Runs the field, row and column functions against the fixture data_tables.xml, parsed afresh for
// each test, so edits made by one test never reach another. Tests change the tree through the
// functions under test and read the result back by XPath. The expected values rest on the
// fixture's table T: three body rows of six fields each, three of those fields being repeating
// cells. Changing the fixture means recounting the numbers below.
class FormDocUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = formtest::Parse(formtest::Fixture("data_tables.xml"));
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use doc without
    // checking it again.
    ASSERT_TRUE(doc);
  }
  _xmlNode* Node(const std::string& expression) { return Find(doc.get(), expression); }
  int Rows() { return GetNumberOfRepeatingRowsFromXMLDoc(doc.get(), u"T"); }
  // Row and column are XPath positions and start at 1. The column counts only the fields marked
  // repeatcol='true', so column 1 is the first repeating cell, not the first field of the row.
  std::string BodyCell(int row, int column) {
    return GetNodeValue(Node("/Form/DataTable/Body/Row[" + std::to_string(row) + "]/Field[@repeatcol='true'][" +
                             std::to_string(column) + "]"));
  }
  // Owns the whole tree. The _xmlNode pointers that Node returns point into it and must not be
  // used once their element has been replaced or deleted.
  groundwork::XmlDocHandle doc;
};

TEST_F(FormDocUtilTest, InitializeSingleCheckAndListFields) {
  _xmlNode* title = Node("//Field[@id='F1']");
  // A value is put in first so that the reset can be seen: initializing empties dataid but keeps
  // the attribute. A single field is changed in place, so the same node comes back.
  SetNodeAttrib(title, "dataid", "{X}");
  EXPECT_EQ(InitializeXMLFieldEntry(title, nullptr, false), title);
  EXPECT_EQ(GetNodeValue(title), "untitled");
  EXPECT_TRUE(NodeHasAttrib(title, "dataid"));
  EXPECT_EQ(GetNodeAttrib(title, "dataid"), "");
  EXPECT_FALSE(NodeHasAttrib(title, "modified"));

  // true-false: only the exact word "checked" checks.
  _xmlNode* done = Node("//Field[@id='F4']");
  InitializeXMLFieldEntry(done, nullptr, /*markModified=*/true);
  EXPECT_EQ(GetNodeAttrib(done, "checked"), "true");
  EXPECT_EQ(GetNodeAttrib(done, "modified"), "true");
  // "true" is not the word "checked", so the next call writes checked="false" over the "true" set
  // above.
  SetNodeAttrib(done, "default-value", "true");
  InitializeXMLFieldEntry(done, nullptr, /*markModified=*/false);
  EXPECT_EQ(GetNodeAttrib(done, "checked"), "false");
  EXPECT_EQ(GetNodeAttrib(done, "modified"), "true");  // never removed

  // List: the default position selects; empty selects none; not a number selects the first.
  struct Case {
    // Positions start at 0: "2" marks the third of the four items, giving "0010". "9" and "-1" are
    // numbers outside the list and mark nothing, unlike "abc", which falls back to the first item.
    const char* defaultValue;
    const char* selected;  // one letter per item, "1" selected
  } cases[] = {{"2", "0010"}, {"", "0000"}, {"abc", "1000"}, {"9", "0000"}, {"-1", "0000"}, {"0", "1000"}};
  for (const Case& c : cases) {
    // All cases reuse one field, so each call must also take away the selection left by the case
    // before it; "" after "2" has to end as "0000".
    _xmlNode* state = Node("/Form/DataTable/Body/Row[1]/Field[@id='B3']");
    SetNodeAttrib(state, "default-value", c.defaultValue);
    InitializeXMLFieldEntry(state, nullptr, /*markModified=*/false);
    std::string selected;
    for (_xmlNode* item : formdoc::ElementChildren(state)) {
      selected += GetNodeAttrib(item, "selected") == "true" ? '1' : '0';
    }
    EXPECT_EQ(selected, c.selected) << c.defaultValue;
    // An unselected item has no selected attribute at all, unlike a check field, which says
    // checked="false".
    EXPECT_EQ(Count(doc.get(), "/Form/DataTable/Body/Row[1]/Field[@id='B3']/Item[@selected and @selected!='true']"), 0);
  }
}

TEST_F(FormDocUtilTest, InitializeRichTextReplacesTheElementAndInitialValuesWin) {
  _xmlNode* notes = Node("//Field[@id='F5']");
  // For rich text a new element takes the old one's place, with its name and datatype carried over
  // and its child elements gone. Callers must go on with the returned pointer, because the one
  // they passed in is no longer the field in the tree.
  _xmlNode* fresh = InitializeXMLFieldEntry(notes, nullptr, /*markModified=*/true);
  EXPECT_NE(fresh, notes);
  EXPECT_EQ(fresh, Node("//Field[@id='F5']"));
  EXPECT_EQ(GetNodeValue(fresh), "none");
  EXPECT_EQ(Count(doc.get(), "//Field[@id='F5']/*"), 0);
  EXPECT_EQ(GetNodeAttrib(fresh, "name"), "Notes");
  EXPECT_EQ(GetNodeAttrib(fresh, "datatype"), "richtext");

  // An initial value replaces a list's items by its plain text, markup kept literally.
  FieldInitialValues initial{{u"F3", u"<b>&"}, {u"F1", u""}};
  _xmlNode* level = InitializeXMLFieldEntry(Node("//Field[@id='F3']"), &initial, /*markModified=*/false);
  EXPECT_EQ(GetNodeValue(level), "<b>&");
  EXPECT_EQ(Count(doc.get(), "//Field[@id='F3']/Item"), 0);
  // An empty initial value counts as none.
  InitializeXMLFieldEntry(Node("//Field[@id='F1']"), &initial, /*markModified=*/false);
  EXPECT_EQ(GetNodeValue(Node("//Field[@id='F1']")), "untitled");
}

TEST_F(FormDocUtilTest, FieldValues) {
  EXPECT_EQ(GetFieldValue(Node("//Field[@id='F1']"), false), "Report");
  EXPECT_EQ(GetFieldValue(Node("//Field[@id='F3']"), true), "m");
  // The flag chooses between two values of this field: true gives the text "Map", false gives
  // "{TOOL}".
  EXPECT_EQ(GetFieldValue(Node("//Field[@id='F7']"), true), "Map");
  EXPECT_EQ(GetFieldValue(Node("//Field[@id='F7']"), false), "{TOOL}");
  _xmlNode* done = Node("//Field[@id='F4']");
  EXPECT_EQ(GetFieldValue(done, false), "no");
  SetNodeAttrib(done, "checked", "true");
  EXPECT_EQ(GetFieldValue(done, false), "yes");
  // The comparison is exact: "TRUE" does not count as checked, so the field answers with its
  // unchecked text.
  SetNodeAttrib(done, "checked", "TRUE");
  EXPECT_EQ(GetFieldValue(done, false), "no");
  // With its selected item unmarked, a list has no value, and the result is empty rather than the
  // first item.
  RemoveNodeAttrib(Node("//Field[@id='F3']/Item[2]"), "selected");
  EXPECT_EQ(GetFieldValue(Node("//Field[@id='F3']"), false), "");

  std::u16string value = u"unchanged";
  // The output is written only when a field is found. An unknown id here, and a null document
  // below, leave the earlier value standing.
  RetrieveFieldData(doc.get(), u"nothing", value);
  EXPECT_EQ(value, u"unchanged");
  // B1 occurs in every body row; the first in document order is the one returned.
  RetrieveFieldData(doc.get(), u"B1", value);
  EXPECT_EQ(value, u"one");
  RetrieveFieldData(nullptr, u"F1", value);
  EXPECT_EQ(value, u"one");

  std::vector<std::string> values{"kept"};
  GetDataFromXML(doc.get(), "B1", "", "Body", values);  // top-level only
  EXPECT_EQ(values, std::vector<std::string>{"kept"});
  // With the table id given, the values of all three rows are appended in row order after what the
  // vector already held.
  GetDataFromXML(doc.get(), "B1", "T", "Body", values);
  EXPECT_EQ(values, (std::vector<std::string>{"kept", "one", "two", "three"}));
}

TEST_F(FormDocUtilTest, NameAndKeyCollectors) {
  std::set<std::u16string> names{u"prior"};
  GetFieldNames(doc.get(), names, 31, 7);
  EXPECT_EQ(names.size(), 17u);  // 16 distinct names and the one held before
  names.clear();
  // The two numbers narrow the result. The collectors add to the set without emptying it, hence
  // the clear before each call.
  GetFieldNames(doc.get(), names, 3, 3);  // numbers, single or list
  EXPECT_EQ(names, (std::set<std::u16string>{u"BCol", u"Cost", u"Count", u"Total"}));
  names.clear();
  GetFieldNames(doc.get(), names, 8, 1);
  EXPECT_EQ(names, std::set<std::u16string>{u"Due"});

  std::set<std::u16string> keys;
  GetFieldKeys(doc.get(), keys);
  EXPECT_EQ(keys, (std::set<std::u16string>{u"COUNT", u"DONE", u"DUE", u"NOTES", u"TITLE"}));
  std::set<std::u16string> tables, tableKeys, graphs, graphKeys;
  GetDataTableNames(doc.get(), tables);
  GetDataTableKeys(doc.get(), tableKeys);
  GetGraphNames(doc.get(), graphs);
  GetGraphKeys(doc.get(), graphKeys);
  EXPECT_EQ(tables, (std::set<std::u16string>{u"Other", u"Tasks"}));
  EXPECT_EQ(tableKeys, std::set<std::u16string>{u"TASKS"});
  EXPECT_EQ(graphs, std::set<std::u16string>{u"Chart"});
  EXPECT_EQ(graphKeys, std::set<std::u16string>{u"CHART"});

  // The vector forms keep document order and repeated names, where the set forms sort and merge
  // them. This one leaves out the columns of the table, such as Task and Cost.
  std::vector<std::u16string> global;
  GetFieldNamesGlobal(doc.get(), global, 31, 7);
  EXPECT_EQ(global, (std::vector<std::u16string>{u"Title", u"Count", u"Level", u"Done", u"Notes", u"Due", u"Tool",
                                                 u"Heading", u"Total"}));
  std::vector<std::u16string> columns;
  // The table is found by its name, "Tasks", not by its id, "T". The six names match the six
  // fields of a single row, so the three rows do not triple the list; BCol appears once for each
  // repeating cell.
  GetFieldNamesInDataTable(doc.get(), u"Tasks", columns, 31, 7);
  EXPECT_EQ(columns, (std::vector<std::u16string>{u"Task", u"Cost", u"State", u"BCol", u"BCol", u"BCol"}));
  // A name with an apostrophe is a literal, not part of the query.
  columns.clear();
  GetFieldNamesInDataTable(doc.get(), u"x' or '1'='1", columns, 31, 7);
  EXPECT_TRUE(columns.empty());

  std::set<std::u16string> untouched{u"a"};
  GetFieldNames(nullptr, untouched, 31, 7);
  GetGraphKeys(nullptr, untouched);
  EXPECT_EQ(untouched, std::set<std::u16string>{u"a"});
}

TEST_F(FormDocUtilTest, AddRowBeforeTheFirst) {
  // Initial values are keyed by field id. Only B2 has one, so B1 and the list B3 in the new row
  // show their defaults.
  FieldInitialValues initial{{u"B2", u"9.5"}};
  AddRowToXMLDoc(doc.get(), u"T", 1, /*before=*/true, &initial);
  EXPECT_EQ(Rows(), 4);
  _xmlNode* added = Node("/Form/DataTable/Body/Row[1]");
  EXPECT_EQ(GetNodeValue(SimpleDoXPath("Field[@id='B1']", added)), "new");
  EXPECT_EQ(GetNodeValue(SimpleDoXPath("Field[@id='B2']", added)), "9.5");
  EXPECT_EQ(GetNodeAttrib(SimpleDoXPath("Field[@id='B3']/Item[3]", added), "selected"), "true");
  // All six fields of the new row are marked as modified and have an empty dataid, so no identity
  // is copied from another row.
  EXPECT_EQ(Count(doc.get(), "/Form/DataTable/Body/Row[1]/Field[@modified='true' and @dataid='']"), 6);
  EXPECT_EQ(Count(doc.get(), "/Form/DataTable/Body/Row[2]/Field[@modified='true']"), 6);
  EXPECT_EQ(GetNodeValue(Node("/Form/DataTable/Body/Row[2]/Field[@id='B1']")), "one");
  EXPECT_EQ(Count(doc.get(), "/Form/DataTable/Body/Row[3]/Field[@modified]"), 0);

  // The callable form hands over each new entry.
  int filled = 0;
  // The table has four rows by now, so adding after row 4 appends a fifth. The callable runs once
  // for each field of the new row.
  AddRowToXMLDoc(doc.get(), u"T", 4, /*before=*/false, nullptr, [&](_xmlNode* entry) { filled += entry != nullptr; });
  EXPECT_EQ(filled, 6);
  EXPECT_EQ(Rows(), 5);
  EXPECT_EQ(GetNodeValue(Node("/Form/DataTable/Body/Row[5]/Field[@id='B1']")), "new");
}

TEST_F(FormDocUtilTest, RowNumbersOutsideTheTableChangeNothing) {
  const std::string before = GetXML(doc.get());
  // T has three body rows and three repeating body cells, so 4 is the first number past the end
  // for rows and columns alike. Comparing the whole serialized document also catches a stray mark
  // on a neighbouring field.
  for (int row : {-1, 0, 4, 100}) {
    AddRowToXMLDoc(doc.get(), u"T", row, /*before=*/false, nullptr);
    DeleteRowFromXMLDoc(doc.get(), u"T", row);
    AddColumnToXMLDoc(doc.get(), u"T", row, /*before=*/false);
    DeleteColumnFromXMLDoc(doc.get(), u"T", row);
  }
  AddRowToXMLDoc(doc.get(), u"T' or '1'='1", 1, /*before=*/false, nullptr);
  DeleteRowFromXMLDoc(nullptr, u"T", 1);
  EXPECT_EQ(GetXML(doc.get()), before);
  EXPECT_EQ(GetNumberOfRepeatingRowsFromXMLDoc(nullptr, u"T"), 0);
  EXPECT_EQ(GetNumberOfRepeatingColumnsFromXMLDoc(doc.get(), u"none"), 0);
}

TEST(FormDocUtilIds, IdsWithApostrophesAndQuotesAreLiterals) {
  // The id x"y'z holds both kinds of quote, so neither kind alone can delimit it as an XPath 1.0
  // literal. Table t, with two rows, is there to be hit by mistake if an id were read as query
  // text.
  groundwork::XmlDocHandle doc = formtest::Parse(
      "<Form><Field id=\"a'b\">one</Field><Field id='x\"y&apos;z'>two</Field><DataTable id=\"t'1\" name=\"n'1\">"
      "<Body><Row><Field id='c' name='col' datatype='text' dataform='single'/></Row></Body></DataTable><DataTable "
      "id='t'><Body><Row/><Row/></Body>"
      "</DataTable></Form>");
  ASSERT_TRUE(doc);
  std::u16string value;
  RetrieveFieldData(doc.get(), u"a'b", value);
  EXPECT_EQ(value, u"one");
  RetrieveFieldData(doc.get(), u"x\"y'z", value);
  EXPECT_EQ(value, u"two");
  EXPECT_EQ(GetNumberOfRepeatingRowsFromXMLDoc(doc.get(), u"t'1"), 1);
  // Read as a query, this id would select table t and give 2; taken literally, it matches no table
  // and gives 0.
  EXPECT_EQ(GetNumberOfRepeatingRowsFromXMLDoc(doc.get(), u"t' or @id='t"), 0);
  AddRowToXMLDoc(doc.get(), u"t'1", 1, /*before=*/false, nullptr);
  EXPECT_EQ(GetNumberOfRepeatingRowsFromXMLDoc(doc.get(), u"t'1"), 2);
  // Table t still has its own two rows: the row added above went into t'1 alone.
  EXPECT_EQ(GetNumberOfRepeatingRowsFromXMLDoc(doc.get(), u"t"), 2);
  std::vector<std::u16string> names;
  GetFieldNamesInDataTable(doc.get(), u"n'1", names, 31, 7);
  EXPECT_EQ(names, std::vector<std::u16string>{u"col"});
}

TEST_F(FormDocUtilTest, DeleteRowsDownToTheLastWhichIsCleared) {
  DeleteRowFromXMLDoc(doc.get(), u"T", 2);
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(GetNodeValue(Node("/Form/DataTable/Body/Row[2]/Field[@id='B1']")), "three");
  DeleteRowFromXMLDoc(doc.get(), u"T", 1);
  DeleteRowFromXMLDoc(doc.get(), u"T", 2);  // beyond the end now
  EXPECT_EQ(Rows(), 1);
  // Only B1 is marked before the last row is cleared. Clearing restores the default "new" and
  // neither removes this mark nor adds one to the other fields, so exactly one modified field
  // remains.
  SetNodeAttrib(Node("/Form/DataTable/Body/Row/Field[@id='B1']"), "modified", "true");
  DeleteRowFromXMLDoc(doc.get(), u"T", 1);
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(GetNodeValue(Node("/Form/DataTable/Body/Row/Field[@id='B1']")), "new");
  EXPECT_EQ(Attr(doc.get(), "/Form/DataTable/Body/Row/Field[@id='B1']", "modified"), "true");
  EXPECT_EQ(Count(doc.get(), "/Form/DataTable[@id='T']/Body/Row/Field[@modified]"), 1);
}

TEST_F(FormDocUtilTest, ColumnsAddDeleteAndCount) {
  // The header decides the count while it has repeating cells: the answer is 1 although each body
  // row has three.
  EXPECT_EQ(GetNumberOfRepeatingColumnsFromXMLDoc(doc.get(), u"T"), 1);  // the header's
  // Column 2: header and footer rows have one repeating cell and stay as they are.
  AddColumnToXMLDoc(doc.get(), u"T", 2, /*before=*/false);
  EXPECT_EQ(Count(doc.get(), "/Form/DataTable/Header/Row/*[@repeatcol]"), 1);
  EXPECT_EQ(Count(doc.get(), "/Form/DataTable/Body/Row[2]/*[@repeatcol]"), 4);
  // Adding after column 2 puts an empty, modified cell between "21" and "22", which moves "22"
  // from column 3 to column 4.
  EXPECT_EQ(BodyCell(2, 2), "21");
  EXPECT_EQ(BodyCell(2, 3), "");
  EXPECT_EQ(Attr(doc.get(), "/Form/DataTable/Body/Row[2]/Field[@repeatcol][2]", "modified"), "true");
  EXPECT_EQ(BodyCell(2, 4), "22");

  // The body rows drop from four repeating cells to three, and "11" moves into column 1 of the
  // first row. The header's only repeating cell is emptied instead of removed, so a later column
  // still has a cell to start from.
  DeleteColumnFromXMLDoc(doc.get(), u"T", 1);  // header and footer cells are cleared
  EXPECT_EQ(Count(doc.get(), "/Form/DataTable/Header/Row/*[@repeatcol]"), 1);
  EXPECT_EQ(Attr(doc.get(), "/Form/DataTable/Header/Row/Field[@id='HC']", "dataid"), "");
  EXPECT_EQ(GetNodeValue(Node("/Form/DataTable/Header/Row/Field[@id='HC']")), "");
  EXPECT_EQ(BodyCell(1, 1), "11");
  EXPECT_EQ(Count(doc.get(), "/Form/DataTable/Body/Row[1]/*[@repeatcol]"), 3);

  // Without repeating header cells the first body row counts.
  DeleteNode(Node("/Form/DataTable/Header/Row/Field[@id='HC']"));
  EXPECT_EQ(GetNumberOfRepeatingColumnsFromXMLDoc(doc.get(), u"T"), 3);

  // Sections one by one, by their UTF-8 table id.
  DeleteColumnFromSection(doc.get(), "T", "Body", 3);
  EXPECT_EQ(GetNumberOfRepeatingColumnsFromXMLDoc(doc.get(), u"T"), 2);
  int filled = 0;
  AddColumnToSection(doc.get(), u"T", u"Body", 1, /*before=*/true, [&](_xmlNode*) { ++filled; });
  // One new cell for each of the three body rows; the callable is not run for other sections.
  EXPECT_EQ(filled, 3);
  EXPECT_EQ(BodyCell(3, 1), "");
  EXPECT_EQ(BodyCell(3, 2), "31");
}

}  // namespace
