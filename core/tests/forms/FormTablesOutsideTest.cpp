// Outside checks of the data-table operations: the data XML after adding, deleting and
// refreshing rows and columns equals the expected files in canonical form (xmllint --c14n
// on both sides), row and column numbers agree with xmllint's XPath counts, every written
// document passes xmllint --noout, and the serial days of the date fill agree with Python's
// datetime. With LV_WRITE_EXPECTED set, the expected files are written afresh instead (for
// a reviewed change of the format).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "core/catalog/CatalogProperty.h"
#include "core/forms/FormDocUtil.h"
#include "core/forms/FormSharedData.h"
#include "core/globaldata/DataStore.h"
#include "core/tests/DataTestDoubles.h"
#include "core/tests/forms/FormTestKit.h"
#include "testkit/TestFiles.h"
#include "testkit/TestLocale.h"

namespace {

// Runs the table operations in sequence on one parsed document per test, so each expected file
// also holds the effects of the steps before it. ExpectLikeFile checks the whole document against
// a stored file, and XmllintCount checks single row or column counts against numbers that do not
// come from the code under test. The shared-data and date tests first fill a CDataStore with
// catalog properties and items, whose ids differ only in the number given here.
constexpr GUID Guid(uint32_t n) { return GUID{n, 0x1111, 0x2222, {0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA}}; }

std::string Canonical(const std::string& path) { return formtest::RunTool("xmllint --c14n " + path); }

// The document equals the expected file in canonical form and is well-formed for xmllint.
void ExpectLikeFile(_xmlDoc* doc, const std::string& name) {
  const std::string xml = GetXML(doc);
  const std::string expected = lvtest::DataFile("forms/expected/" + name);
  // Only the presence of the variable counts, even with an empty value. The helper then returns
  // before comparing anything, so such a run proves nothing about the expected files.
  if (std::getenv("LV_WRITE_EXPECTED")) {
    std::ofstream(expected, std::ios::binary) << xml;
    return;
  }
  const std::string written = formtest::WriteScratch(name, xml);
  formtest::ExpectWellFormedByXmllint(xml, name);
  const std::string actual = Canonical(written);
  // Two failed xmllint runs could both yield empty text and compare equal, so emptiness is ruled
  // out first.
  EXPECT_FALSE(actual.empty()) << name;
  EXPECT_EQ(actual, Canonical(expected)) << name;
}

// The expression goes between double quotes on a shell command line, so its own literals need
// single quotes. Output that is no number reads as 0 through atoi.
int XmllintCount(_xmlDoc* doc, const std::string& name, const std::string& expression) {
  const std::string path = formtest::WriteScratch(name, GetXML(doc));
  return std::atoi(formtest::RunTool("xmllint --xpath \"" + expression + "\" " + path).c_str());
}

class FormTablesOutsideTest : public ::testing::Test {
 protected:
  // Googletest does not run a test body after a skip or a fatal failure in SetUp, so the bodies
  // can use doc without a null check.
  void SetUp() override {
    FORMTEST_REQUIRE_TOOL("xmllint");
    doc = formtest::Parse(formtest::Fixture("data_tables.xml"));
    ASSERT_TRUE(doc);
  }
  groundwork::XmlDocHandle doc;
};

TEST_F(FormTablesOutsideTest, RowAndColumnOperations) {
  FieldInitialValues initial{{u"B2", u"9.5"}};
  AddRowToXMLDoc(doc.get(), u"T", 2, /*before=*/false, &initial);
  ExpectLikeFile(doc.get(), "add_row.xml");
  EXPECT_EQ(XmllintCount(doc.get(), "rows.xml", "count(/Form/DataTable[@id='T']/Body/Row)"),
            GetNumberOfRepeatingRowsFromXMLDoc(doc.get(), u"T"));
  // The comparison above only shows that both counts agree; this pins the value, the fixture's
  // three rows plus the added one.
  EXPECT_EQ(GetNumberOfRepeatingRowsFromXMLDoc(doc.get(), u"T"), 4);

  AddColumnToXMLDoc(doc.get(), u"T", 1, /*before=*/true);
  ExpectLikeFile(doc.get(), "add_column.xml");
  // Row 1 had three repeating cells, so the added column makes four.
  EXPECT_EQ(XmllintCount(doc.get(), "columns.xml", "count(/Form/DataTable[@id='T']/Body/Row[1]/*[@repeatcol='true'])"),
            4);
  EXPECT_EQ(XmllintCount(doc.get(), "header.xml", "count(/Form/DataTable[@id='T']/Header/Row[1]/*[@repeatcol])"),
            GetNumberOfRepeatingColumnsFromXMLDoc(doc.get(), u"T"));

  DeleteRowFromXMLDoc(doc.get(), u"T", 1);
  // The higher column goes first: deleting 3 leaves the number of column 2 unchanged, while the
  // reverse order would shift it. Four columns become two.
  DeleteColumnFromXMLDoc(doc.get(), u"T", 3);
  DeleteColumnFromXMLDoc(doc.get(), u"T", 2);
  DeleteRowFromXMLDoc(doc.get(), u"U", 1);
  ExpectLikeFile(doc.get(), "deleted.xml");
  EXPECT_EQ(XmllintCount(doc.get(), "left.xml", "count(/Form/DataTable[@id='T']/Body/Row)"), 3);
  EXPECT_EQ(XmllintCount(doc.get(), "left2.xml", "count(/Form/DataTable[@id='T']/Body/Row[1]/*[@repeatcol='true'])"),
            2);
}

// Pastes that grow the table by rows and by copies of a column, then sorts of the body.
TEST_F(FormTablesOutsideTest, PastesAndSorts) {
  // The pasted "1,250.5" is read with the user's locale, where the comma must be a thousands
  // separator.
  lvtest::ScopedUserLocale locale("en-US");
  std::u16string message;
  // Three lines from row 2 on need rows 2 to 4, so the unbound three-row table gains one row. The
  // ampersand and angle brackets must come back escaped in the written XML.
  EXPECT_TRUE(PopulateDataTable(doc.get(), u"T", 2, -1, u"B1", {{u"a & b", u"1,250.5"}, {u"<c>", u"7"}, {u"d", u"0.5"}},
                                message));
  ExpectLikeFile(doc.get(), "paste_rows.xml");
  EXPECT_EQ(XmllintCount(doc.get(), "paste_rows_count.xml", "count(/Form/DataTable[@id='T']/Body/Row)"), 4);

  // Two values from copy 3 on need copies 3 and 4. The missing copy is added in every row, which
  // is why row 1 counts four although the paste starts at row 3.
  EXPECT_TRUE(PopulateDataTable(doc.get(), u"T", 3, 3, u"BC", {{u"5", u"6"}, {u"8", u"9"}}, message));
  ExpectLikeFile(doc.get(), "paste_columns.xml");
  EXPECT_EQ(
      XmllintCount(doc.get(), "paste_cols_count.xml", "count(/Form/DataTable[@id='T']/Body/Row[1]/*[@repeatcol])"), 4);

  // The costs 1.5, 1250.5, 7 and 0.5 sort to 1250.5, 7, 1.5, 0.5; compared as plain text, 7 would
  // come first.
  SortDataTable(doc.get(), u"T", u"B2", /*ascending=*/false, -1);
  ExpectLikeFile(doc.get(), "sorted_by_cost.xml");
  SortDataTable(doc.get(), u"T", u"B1", /*ascending=*/true, -1);
  ExpectLikeFile(doc.get(), "sorted_by_task.xml");
}

TEST_F(FormTablesOutsideTest, SharedDataOverTheFixture) {
  CDataStore store;
  auto* catalog = new CTestCatalogItem(u"risk");
  catalog->AddProperty(u"name", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  catalog->AddProperty(u"level", DATAFORMAT_INT, CONTROLTYPE_LIST);
  catalog->AddProperty(u"due", DATAFORMAT_DATE, CONTROLTYPE_DATE);
  catalog->AddProperty(u"count", DATAFORMAT_INT, CONTROLTYPE_SINGLE);
  catalog->AddProperty(u"cost", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE);
  catalog->lists[u"level"] = {{u"Low", u"1"}, {u"High", u"2"}};
  store.GetCatalogItems()->Add(catalog);
  std::vector<std::unique_ptr<CTestDataItem>> items;
  const char16_t* names[] = {u"rust", u"other", u"rain & <wind>"};
  for (uint32_t i = 0; i < 3; ++i) {
    items.push_back(std::make_unique<CTestDataItem>(u"risk", Guid(i + 1)));
    items.back()->Put(u"name", names[i]);
    // Only the first item has a level found in the catalog's list and a due date; "0" matches
    // neither entry.
    items.back()->Put(u"level", i == 0 ? u"1" : u"0");
    items.back()->Put(u"due", i == 0 ? u"40000" : u"");
    items.back()->Put(u"count", u"3");
    items.back()->Put(u"cost", u"2.5");
    store.GetDataItems()->Add(items.back().get());
  }
  groundwork::XmlDocHandle shared = formtest::Parse(formtest::Fixture("shared_tables.xml"));
  ASSERT_TRUE(shared);
  ExecuteSharedData(shared.get(), &store);
  ExpectLikeFile(shared.get(), "shared.xml");
  EXPECT_EQ(XmllintCount(shared.get(), "shared_rows.xml", "count(/Form/DataTable[@id='R']/Body/Row)"), 2);
  EXPECT_EQ(XmllintCount(shared.get(), "shared_cols.xml", "count(/Form/DataTable[@id='C']/Header/Row/*[@repeatcol])"),
            3);
  // A second run changes nothing.
  const std::string settled = GetXML(shared.get());
  ExecuteSharedData(shared.get(), &store);
  // A run that appended its rows or columns again, instead of settling on those present, would
  // show here.
  EXPECT_EQ(GetXML(shared.get()), settled);
}

TEST(FormTablesOutside, DateFillAgreesWithPythonDatetime) {
  FORMTEST_REQUIRE_TOOL("python3");
  CDataStore store;
  auto* catalog = new CTestCatalogItem(u"risk");
  catalog->AddProperty(u"due", DATAFORMAT_DATE, CONTROLTYPE_DATE);
  store.GetCatalogItems()->Add(catalog);
  CTestDataItem item(u"risk", Guid(1));
  store.GetDataItems()->Add(&item);
  // The serials cover a fraction (40000.75 gives the same day as 40000), day zero, negative days,
  // both sides of the end of February 1900 (60 is 02-28, 61 is 03-01) and the last date Python can
  // hold, 9999-12-31.
  const std::vector<std::string> serials{"40000", "40000.75", "0",  "1",       "60",
                                         "61",    "36526",    "-1", "-109205", "2958465"};
  std::string list;
  // The comma left after the last serial is valid in a Python list.
  for (const std::string& serial : serials) list += serial + ",";
  // One date per line, the day part of each serial counted from 1899-12-30.
  const std::string python =
      formtest::RunTool("python3 -c \"import datetime,math\nfor v in [" + list +
                        "]: print((datetime.date(1899,12,30)+datetime.timedelta(days=math.trunc(v))).isoformat())\"");
  // Collects the dates the form code writes, one per line as Python's print does, so one
  // comparison covers all serials.
  std::string expected;
  for (const std::string& serial : serials) {
    groundwork::XmlDocHandle doc =
        formtest::Parse("<Form><Field datatype='date' dataform='single' datasrc='/risk/due'/></Form>");
    item.Put(u"due", groundwork::FromUtf8(serial));
    PopulateFieldNode(formtest::Find(doc.get(), "//Field"), &item, nullptr);
    expected += GetNodeValue(formtest::Find(doc.get(), "//Field")) + "\n";
  }
  EXPECT_EQ(expected, python);
  // The item is declared after the store and so destroyed before it; removing it first keeps the
  // store from holding a pointer to a dead object.
  store.GetDataItems()->Remove(&item);
}

}  // namespace
