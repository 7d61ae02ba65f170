/*
 * Checks how values entered into a form reach its data XML and how they are read back. The
 * document in kData is parsed anew for each Data object, so no test sees another's edits. Update
 * writes and tells whether anything changed, and Get reads the value back. Marks such as modified,
 * selected and checked are looked up in the tree by XPath, as the value read does not show them.
 * Rows and columns count from 1, with 0 for no restriction, while list values count from 0.
 */
#include <gtest/gtest.h>

#include "core/forms/FormXMLUpdate.h"
#include "core/tests/forms/FormTestKit.h"
#include "testkit/TestLocale.h"

using namespace formtest;

namespace {

// The tests depend on the exact shape: rows 1 and 2 of table T1 hold two B fields and rows 3 to 5
// hold one, which makes seven. Item b of L1 starts out selected, and the line break between the
// paragraphs of R1 is there to be ignored.
const char kData[] =
    "<Form xmlns:clv=\"http://schemas.corvanta.com/clv/2005\">"
    "<Field id=\"F1\" dataform=\"single\" disabled=\"true\" error=\"\xC3\xA9rr\">abc</Field>"
    "<Field id=\"D1\" dataform=\"single\" datatype=\"date\">1899-12-30</Field>"
    "<Field id=\"L1\" dataform=\"list\"><Item value=\"a\">A</Item><Item value=\"b\" selected=\"true\">B</Item><Item "
    "value=\"c\">C</Item></Field>"
    "<Field id=\"C1\" dataform=\"true-false\" checked=\"false\"/>"
    "<Field id=\"R1\" dataform=\"single\" datatype=\"richtext\"><p>one</p>\n  <p>two</p></Field>"
    "<Field id=\"x' or '1'='1\" dataform=\"single\">odd id</Field>"
    "<DataTable id=\"T1\"><Header/><Body>"
    "<Row><Field id=\"B\" repeatcol=\"true\">r1c1</Field><Field id=\"B\" repeatcol=\"true\">r1c2</Field></Row>"
    "<Row><Field id=\"B\" repeatcol=\"true\">r2c1</Field><Field id=\"B\" repeatcol=\"true\">r2c2</Field></Row>"
    "<Row><Field id=\"B\" repeatcol=\"true\">r3c1</Field></Row>"
    "<Row><Field id=\"B\" repeatcol=\"true\">r4c1</Field></Row>"
    "<Row><Field id=\"B\" repeatcol=\"true\">r5c1</Field></Row>"
    "</Body><Footer/></DataTable></Form>";

struct Data {
  groundwork::XmlDocHandle doc = Parse(kData);
  // Without a table the section, row and column are ignored; with one, the defaults of 0 address
  // the field in all rows and columns.
  bool Update(EFormXMLControlType type, const char* id, const char* value, const char* table = nullptr, int row = 0,
              int column = 0, int rowCount = 1) {
    bool changed = false;
    UpdateFormXMLData(doc.get(), type, id, value, table, "Body", row, column, rowCount, &changed);
    return changed;
  }
  // The items are thrown away and the two null arguments skip the disabled flag and the error
  // text; tests that need them call GetFormXMLData directly.
  std::string Get(EFormXMLControlType type, const char* id, const char* table = nullptr, int row = 0, int column = 0) {
    std::vector<CListItemInfo> items;
    return GetFormXMLData(doc.get(), type, id, table, "Body", row, column, items, nullptr, nullptr);
  }
};

}  // namespace

TEST(FormXMLUpdate, ControlTypes) {
  // Matching minds case: the capital letter alone makes this an unknown name, and unknown names
  // map to fxctNone, as null does.
  EXPECT_EQ(CtrlStringToCtrlType("Text"), fxctNone);
  EXPECT_EQ(CtrlStringToCtrlType(""), fxctNone);
  EXPECT_EQ(CtrlStringToCtrlType("formula"), fxctNone);
  EXPECT_EQ(CtrlStringToCtrlType(nullptr), fxctNone);
  EXPECT_EQ(CtrlStringToCtrlType("richtext"), fxctRichText);
  EXPECT_EQ(CtrlStringToCtrlType("date"), fxctDate);
  EXPECT_EQ(CtrlStringToCtrlType("optiongroup"), fxctOptionGroup);
}

TEST(FormXMLUpdate, AddressesOfCreateXPath) {
  CFormXMLDataUpdate update(Parse(kData).get());
  EXPECT_EQ(update.CreateXPath("F1", nullptr, "", 0, 0, 1), "/Form/Field[@id='F1']");
  EXPECT_EQ(update.CreateXPath("F1", "", "Body", 3, 2, 1), "/Form/Field[@id='F1']");
  // Row 3 with a count of 2 covers rows 3 and 4, hence the half-open range from 3 to below 3 + 2 =
  // 5. Column 2 picks the second field of that id within each row, not within the table.
  EXPECT_EQ(update.CreateXPath("F1", "T1", "Body", 3, 2, 2),
            "/Form/DataTable[@id='T1']/Body/Row[position() >= 3 and position() < 5]/Field[@id='F1'][2]");
  EXPECT_EQ(update.CreateXPath("F1", "T1", "Body", 0, 0, 1), "/Form/DataTable[@id='T1']/Body/Row/Field[@id='F1']");
  EXPECT_EQ(update.CreateXPath("F1", "T1", "Footer", 4, 0, 1),
            "/Form/DataTable[@id='T1']/Footer/Row[4]/Field[@id='F1']");
  // XPath 1.0 has no escape inside a literal, so an id with an apostrophe must be put in double
  // quotes.
  EXPECT_EQ(update.CreateXPath("x'y", nullptr, "", 0, 0, 1), "/Form/Field[@id=\"x'y\"]");
}

TEST(FormXMLUpdate, TextValues) {
  Data d;
  // Writing the value already stored is no change, so the modified mark stays off.
  EXPECT_FALSE(d.Update(fxctText, "F1", "abc"));
  EXPECT_FALSE(NodeHasAttrib(Find(d.doc.get(), "/Form/Field[@id='F1']"), "modified"));
  EXPECT_TRUE(d.Update(fxctText, "F1", "a < b & c"));
  EXPECT_EQ(Attr(d.doc.get(), "/Form/Field[@id='F1']", "modified"), "true");
  EXPECT_EQ(d.Get(fxctText, "F1"), "a < b & c");
  EXPECT_FALSE(d.Update(fxctText, "nobody", "x"));
  EXPECT_FALSE(d.Update(fxctNone, "F1", "x"));
  EXPECT_FALSE(d.Update(static_cast<EFormXMLControlType>(42), "F1", "x"));
  // A crafted id names one field, never every field.
  EXPECT_TRUE(d.Update(fxctText, "x' or '1'='1", "hit"));
  EXPECT_EQ(d.Get(fxctText, "x' or '1'='1"), "hit");
  // Pasted between single quotes, that id would give [@id='x' or '1'='1'], which holds for every
  // field, and F1 would now read "hit" too.
  EXPECT_EQ(d.Get(fxctText, "F1"), "a < b & c");

  bool disabled = false;
  // Starts with a text the field does not have, so the comparison below proves that the call wrote
  // it. The flag and the error are filled even for fxctNone, which has no value to read.
  std::u16string error = u"stale";
  std::vector<CListItemInfo> items;
  GetFormXMLData(d.doc.get(), fxctNone, "F1", nullptr, "", 0, 0, items, &disabled, &error);
  EXPECT_TRUE(disabled);
  EXPECT_EQ(error, u"\u00e9rr");
  disabled = false;
  EXPECT_EQ(GetFormXMLData(d.doc.get(), fxctText, "nobody", nullptr, "", 0, 0, items, &disabled, &error), "");
  EXPECT_FALSE(disabled);
  EXPECT_EQ(error, u"\u00e9rr") << "untouched without a field";
}

TEST(FormXMLUpdate, DayZeroReadsEmpty) {
  // Dates are shown in the user's format, so the locale is pinned to make "1/2/2020" read back in
  // the same form on every machine.
  lvtest::ScopedUserLocale locale("en-US");
  Data d;
  // 1899-12-30 is day 0 of the OLE date count, which here stands for no date, whether it came with
  // the data or was typed in.
  EXPECT_EQ(d.Get(fxctDate, "D1"), "");
  d.Update(fxctDate, "D1", "12/30/1899");
  EXPECT_EQ(d.Get(fxctDate, "D1"), "");
  d.Update(fxctDate, "D1", "1/2/2020");
  EXPECT_EQ(d.Get(fxctDate, "D1"), "1/2/2020");
  // Text that is not a date is kept as typed rather than dropped.
  d.Update(fxctDate, "D1", "not a date");
  EXPECT_EQ(d.Get(fxctDate, "D1"), "not a date");
}

TEST(FormXMLUpdate, SelectionsAndChecks) {
  struct Case {
    const char* value;
    int selected;  // 1-based, 0 for none
  };
  // The value is a 0-based index read as a leading number: "1" selects item 2, "" reads as 0 and
  // selects item 1, and " +2x" reads as 2 and selects item 3. An index outside the list, 7 or -1,
  // clears the selection.
  for (const Case& c : {Case{"1", 2}, Case{"7", 0}, Case{"-1", 0}, Case{"", 1}, Case{" +2x", 3}}) {
    Data d;
    // The case "1" picks item b, which is selected already, and still counts as a change, unlike
    // an unchanged text.
    EXPECT_TRUE(d.Update(fxctDropDown, "L1", c.value)) << c.value;
    const std::string field = "/Form/Field[@id='L1']";
    // Counts the attribute whatever its value, so items that lose the selection must lose the
    // attribute and not just have it set to "false".
    EXPECT_EQ(Count(d.doc.get(), field + "/Item[@selected]"), c.selected ? 1 : 0) << c.value;
    if (c.selected) {
      EXPECT_EQ(Count(d.doc.get(), field + "/Item[" + std::to_string(c.selected) + "][@selected='true']"), 1);
    }
    EXPECT_EQ(Attr(d.doc.get(), field, "modified"), "true");
  }
  Data d;
  std::vector<CListItemInfo> items;
  EXPECT_EQ(GetFormXMLData(d.doc.get(), fxctList, "L1", nullptr, "", 0, 0, items, nullptr, nullptr), "B");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[2].m_strValue, "c");
  EXPECT_TRUE(items[1].m_bSelected);
  d.Update(fxctList, "L1", "9");
  // Emptied first, so the three items below can only come from the second read, which lists them
  // even with none selected.
  items.clear();
  EXPECT_EQ(GetFormXMLData(d.doc.get(), fxctOptionGroup, "L1", nullptr, "", 0, 0, items, nullptr, nullptr), "");
  EXPECT_EQ(items.size(), 3u);

  EXPECT_EQ(d.Get(fxctCheck, "C1"), "unchecked");
  EXPECT_TRUE(d.Update(fxctCheck, "C1", "checked"));
  EXPECT_EQ(Attr(d.doc.get(), "/Form/Field[@id='C1']", "checked"), "true");
  EXPECT_EQ(d.Get(fxctCheck, "C1"), "checked");
  EXPECT_TRUE(d.Update(fxctCheck, "C1", "unchecked"));
  // Unchecking removes the attribute, although the checked="false" of the initial data reads as
  // unchecked as well.
  EXPECT_FALSE(NodeHasAttrib(Find(d.doc.get(), "/Form/Field[@id='C1']"), "checked"));
}

TEST(FormXMLUpdate, TableRowsAndColumns) {
  Data d;
  EXPECT_TRUE(d.Update(fxctText, "B", "all", "T1"));
  // Row 0 and column 0 reach each B field of the table: 2 + 2 + 1 + 1 + 1 = 7.
  EXPECT_EQ(Count(d.doc.get(), "//Field[@id='B'][.='all']"), 7);
  Data spans;
  // Row 2 with a count of 3 writes column 1 of rows 2, 3 and 4. Row 5 and the second column keep
  // their texts, as the reads below show.
  EXPECT_TRUE(spans.Update(fxctText, "B", "x", "T1", 2, 1, 3));
  EXPECT_EQ(Count(spans.doc.get(), "//Row/Field[1][.='x']"), 3);
  EXPECT_EQ(spans.Get(fxctText, "B", "T1", 2, 1), "x");
  EXPECT_EQ(spans.Get(fxctText, "B", "T1", 5, 1), "r5c1");
  EXPECT_EQ(spans.Get(fxctText, "B", "T1", 1, 2), "r1c2");
  EXPECT_EQ(spans.Get(fxctText, "B", "T1", 1, 3), "");
  // Row 9 is past the last row; no row is created for it and nothing is reported as changed.
  EXPECT_FALSE(spans.Update(fxctText, "B", "y", "T1", 9, 1));
}

TEST(FormXMLUpdate, RichText) {
  Data d;
  EXPECT_EQ(d.Get(fxctRichText, "R1"), "<p>one</p><p>two</p>");
  EXPECT_FALSE(d.Update(fxctRichText, "R1", "<p>one</p>\n    <p>two</p>")) << "only line indents differ";
  EXPECT_TRUE(d.Update(fxctRichText, "R1",
                       "<p>new <a href=\"x\" hyperlink-url=\"http://u/\" hyperlink-type=\"web\">link</a></p>"));
  _xmlNode* field = Find(d.doc.get(), "/Form/Field[@id='R1']");
  EXPECT_EQ(GetNodeAttrib(field, "modified"), "true");
  EXPECT_EQ(GetNodeAttrib(field, "datatype"), "richtext");
  _xmlNode* link = Find(d.doc.get(), "/Form/Field[@id='R1']/p/a");
  ASSERT_TRUE(link) << GetXML(d.doc.get());
  // A null namespace makes libxml2 look for the attribute without a namespace only, so this proves
  // that the plain one was moved into the clv namespace and not copied.
  EXPECT_EQ(xmlHasNsProp(link, groundwork::ToXmlChar("hyperlink-url"), nullptr), nullptr);
  const xmlChar* clv = groundwork::ToXmlChar(groundwork::kClvNamespaceURI);
  // xmlGetNsProp returns a newly allocated string that the caller must free, hence the handle.
  groundwork::XmlStringHandle url(xmlGetNsProp(link, groundwork::ToXmlChar("hyperlink-url"), clv));
  ASSERT_TRUE(url);
  EXPECT_STREQ(groundwork::FromXmlChar(url.get()), "http://u/");
  EXPECT_EQ(xmlHasNsProp(link, groundwork::ToXmlChar("hyperlink-toolname"), clv), nullptr) << "nothing for absent ones";
  EXPECT_EQ(GetNodeAttrib(link, "href"), "x");
  EXPECT_NE(GetXML(d.doc.get()).find("clv:hyperlink-type=\"web\""), std::string::npos);

  // A form whose data did not parse has no document: no failed check.
  lvtest::ScopedMessageBoxAnswer answer(IDNO);
  CFormXMLDataUpdate nothing(nullptr);
  EXPECT_TRUE(answer.shown().empty());
}
