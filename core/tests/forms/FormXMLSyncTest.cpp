/*
 * Merges the entries of an old form document into a newly generated one and checks what is carried
 * over. The new document decides which fields, tables and names exist; the old one contributes
 * modified values, selections, rows, repeated cells, data ids and filters where the sources still
 * agree. A separate step marks entries saved without the modified flag by comparing them with
 * their defaults, and it has to run before the merge, which relies on that flag. Input that does
 * not parse must leave the old data as it was.
 */
#include <gtest/gtest.h>

#include "core/forms/FormXMLSync.h"
#include "core/tests/forms/FormTestKit.h"

using namespace formtest;

namespace {

const char kForm[] = "<Form xmlns:clv=\"http://schemas.corvanta.com/clv/2005\">";

std::string Doc(const std::string& content) { return kForm + content + "</Form>"; }

// SyncFormXMLData takes the new document first and uses its second argument both as the old data
// and as the place for the result. Working on a copy keeps oldXml intact, so a test can sync the
// same old text again.
groundwork::XmlDocHandle SyncDocs(const std::string& newXml, const std::string& oldXml) {
  std::string data = oldXml;
  EXPECT_TRUE(SyncFormXMLData(newXml.c_str(), data));
  return Parse(data);
}

// The footer goes last, so that the body's repeating cells are the ones counted.
std::string Table(const std::string& attributes, const std::string& body, const std::string& footer = "") {
  // Old and new tables get the same id and name, so that they count as the same table. All three
  // sections are written even when they are empty.
  return "<DataTable id=\"T\" name=\"t\" " + attributes + "><Header/><Body>" + body + "</Body><Footer>" + footer +
         "</Footer></DataTable>";
}

}  // namespace

TEST(FormXMLSync, FieldValuesCarryOnlyWhenModifiedAndSameSource) {
  // Each id stands for one rule. F1 is modified and carries over, F2 is unmodified, F3 changes its
  // source, C1 is a check and R1 rich text, while N1 exists only in the new document.
  const std::string fresh =
      Doc("<Field id=\"F1\" dataform=\"single\">default</Field>"
          "<Field id=\"F2\" dataform=\"single\">default</Field>"
          "<Field id=\"F3\" dataform=\"single\" datasrc=\"new\">default</Field>"
          "<Field id=\"C1\" dataform=\"true-false\" checked=\"true\"/>"
          "<Field id=\"R1\" dataform=\"single\" datatype=\"richtext\" name=\"new name\"><p>default</p></Field>"
          "<Field id=\"N1\" dataform=\"single\">brand new</Field>"
          "<Graph id=\"G1\" name=\"g\"/>");
  // GONE exists only on the old side. It is modified, yet it must vanish because the new structure
  // has no place for it.
  const std::string old =
      Doc("<Field id=\"F1\" dataform=\"single\" modified=\"true\" dataid=\"D1\">a &lt; b</Field>"
          "<Field id=\"F2\" dataform=\"single\">not modified</Field>"
          "<Field id=\"F3\" dataform=\"single\" datasrc=\"old\" modified=\"true\">other source</Field>"
          "<Field id=\"C1\" dataform=\"true-false\" modified=\"true\"/>"
          "<Field id=\"R1\" dataform=\"single\" datatype=\"richtext\" modified=\"true\" error=\"e\" "
          "name=\"old\"><p>old <b>rich</b></p></Field>"
          "<Field id=\"GONE\" dataform=\"single\" modified=\"true\">dropped</Field>");
  groundwork::XmlDocHandle doc = SyncDocs(fresh, old);
  _xmlDoc* d = doc.get();
  // The old text holds an escaped bracket. Reading back "a < b" shows that the value was decoded
  // and encoded once each; a second encoding would leave the entity visible.
  EXPECT_EQ(GetNodeValue(Find(d, "/Form/Field[@id='F1']")), "a < b");
  EXPECT_EQ(Attr(d, "/Form/Field[@id='F1']", "modified"), "true");
  EXPECT_EQ(Attr(d, "/Form/Field[@id='F1']", "dataid"), "D1");
  EXPECT_EQ(GetNodeValue(Find(d, "/Form/Field[@id='F2']")), "default");
  EXPECT_FALSE(NodeHasAttrib(Find(d, "/Form/Field[@id='F2']"), "modified"));
  EXPECT_EQ(GetNodeValue(Find(d, "/Form/Field[@id='F3']")), "default");
  // The new default is checked, but the user had cleared the box, which the old document expresses
  // by leaving the attribute out. The merge therefore writes an empty attribute, which overrides
  // the default.
  EXPECT_TRUE(NodeHasAttrib(Find(d, "/Form/Field[@id='C1']"), "checked"));
  EXPECT_EQ(Attr(d, "/Form/Field[@id='C1']", "checked"), "") << "reads as unchecked";
  // Rich text is carried as nodes, so the b element survives. The name comes from the new document
  // and the error mark from the old one.
  EXPECT_EQ(GetNodeValue(Find(d, "/Form/Field[@id='R1']/p/b")), "rich");
  EXPECT_EQ(Attr(d, "/Form/Field[@id='R1']", "name"), "new name");
  EXPECT_EQ(Attr(d, "/Form/Field[@id='R1']", "error"), "e");
  EXPECT_EQ(GetNodeValue(Find(d, "/Form/Field[@id='N1']")), "brand new");
  EXPECT_EQ(Count(d, "//*[@id='GONE']"), 0);
  EXPECT_EQ(Count(d, "/Form/Graph"), 1);
}

TEST(FormXMLSync, ListSelections) {
  // L changes the order of its items. V can be matched by value only, since its items have no
  // text, and P has neither text nor value, so only the position tells its items apart. Q is
  // matched by a text with both kinds of quote, which would break an XPath literal put together
  // carelessly.
  const std::string fresh =
      Doc("<Field id=\"L\" dataform=\"list\"><Item value=\"3\">C</Item><Item value=\"1\">A</Item><Item "
          "value=\"2\">B</Item></Field>"
          "<Field id=\"V\" dataform=\"list\"><Item value=\"x\"/><Item value=\"y\"/></Field>"
          "<Field id=\"P\" dataform=\"list\"><Item value=\"\"/><Item value=\"\"/></Field>"
          "<Field id=\"Q\" dataform=\"list\"><Item value=\"q\">it's \"quoted\"</Item></Field>"
          "<Field id=\"S\" dataform=\"list\"><Item value=\"a\" selected=\"true\">A</Item></Field>");
  const std::string old =
      Doc("<Field id=\"L\" dataform=\"list\" modified=\"true\"><Item value=\"1\" selected=\"true\">A</Item>"
          "<Item value=\"2\">B</Item><Item value=\"3\" selected=\"true\">C</Item></Field>"
          "<Field id=\"V\" dataform=\"list\" modified=\"true\"><Item value=\"y\" selected=\"true\"/></Field>"
          "<Field id=\"P\" dataform=\"list\" modified=\"true\"><Item/><Item selected=\"true\"/></Field>"
          "<Field id=\"Q\" dataform=\"list\" modified=\"true\"><Item selected=\"true\">it's \"quoted\"</Item></Field>"
          "<Field id=\"S\" dataform=\"single\" modified=\"true\">was text</Field>");
  groundwork::XmlDocHandle doc = SyncDocs(fresh, old);
  _xmlDoc* d = doc.get();
  // Two old selections: the first matching item in the new order wins.
  EXPECT_EQ(Count(d, "/Form/Field[@id='L']/Item[@selected]"), 1);
  // The old document selects values 1 and 3 and the new order is 3, 1, 2, so C is met first and is
  // the only item selected.
  EXPECT_EQ(GetNodeValue(Find(d, "/Form/Field[@id='L']/Item[@selected]")), "C");
  EXPECT_EQ(Attr(d, "/Form/Field[@id='V']/Item[@selected]", "value"), "y");
  EXPECT_EQ(Count(d, "/Form/Field[@id='P']/Item[2][@selected='true']"), 1);
  EXPECT_EQ(Count(d, "/Form/Field[@id='Q']/Item[@selected='true']"), 1);
  // The new document preselects item A, but the modified old field overrides that default although
  // its text matches no item. Nothing stays selected.
  EXPECT_EQ(Count(d, "/Form/Field[@id='S']/Item[@selected]"), 0) << "a field that became a list";
}

TEST(FormXMLSync, RowsColumnsDataIdsAndFilters) {
  // One template row with a plain field, a repeating field and a repeating placeholder; the merge
  // has to multiply it to the size of the old table.
  const std::string newRow =
      "<Row><Field id=\"A\" dataform=\"single\">dA</Field><Field id=\"B\" dataform=\"single\" name=\"col\" "
      "repeatcol=\"true\">dB</Field>"
      "<Empty1 repeatcol=\"true\"/></Row>";
  std::string oldBody;
  // Builds five old rows, each with one A and three copies of B. Values encode their place, so
  // "b2.3" can only come from the third copy in the second row.
  for (int k = 1; k <= 5; ++k) {
    const std::string n = std::to_string(k);
    oldBody += "<Row><Field id=\"A\" dataform=\"single\" modified=\"true\" dataid=\"D" + n + "\">a" + n + "</Field>";
    for (int j = 1; j <= 3; ++j) {
      oldBody += "<Field id=\"B\" dataform=\"single\" name=\"col\" repeatcol=\"true\" modified=\"true\">b" + n + "." +
                 std::to_string(j) + "</Field>";
    }
    oldBody += "</Row>";
  }
  const std::string footer =
      "<Row><Field id=\"H\" dataform=\"single\" repeatcol=\"true\" modified=\"true\" dataid=\"HD\">h</Field></Row>";
  // The row source stays "rows" while the column source changes from c1 to c2, so one sync shows
  // both outcomes, for the data ids as well as for the filters.
  const std::string fresh = Doc(Table("datasrc-row=\"rows\" filter-row-manual=\"new\" datasrc-col=\"c2\"", newRow,
                                      "<Row><Field id=\"H\" dataform=\"single\" repeatcol=\"true\"/></Row>"));
  const std::string old =
      Doc(Table("datasrc-row=\"rows\" filter-row-manual=\"picked\" datasrc-col=\"c1\" "
                "filter-col-manual=\"cols\"",
                oldBody, footer));
  groundwork::XmlDocHandle doc = SyncDocs(fresh, old);
  _xmlDoc* d = doc.get();
  const std::string body = "/Form/DataTable/Body/Row";
  ASSERT_EQ(Count(d, body), 5);
  EXPECT_EQ(GetNodeValue(Find(d, body + "[4]/Field[@id='A']")), "a4");
  EXPECT_EQ(Attr(d, body + "[4]/Field[@id='A']", "dataid"), "D4") << "same datasrc-row";
  // The old row has three repeating cells, so the single B of the template becomes three. The
  // placeholder is repeated as often, although the old rows contain none, which keeps the columns
  // aligned.
  EXPECT_EQ(Count(d, body + "[2]/Field[@id='B']"), 3);
  EXPECT_EQ(Count(d, body + "[2]/Empty1"), 3);
  EXPECT_EQ(GetNodeValue(Find(d, body + "[2]/Field[@id='B'][3]")), "b2.3");
  EXPECT_EQ(Attr(d, "/Form/DataTable/Footer/Row/Field[@id='H']", "dataid"), "") << "datasrc-col changed";
  EXPECT_EQ(Attr(d, "/Form/DataTable", "filter-row-manual"), "picked");
  // The new document has no column filter, so the attribute reads as empty and the old "cols" is
  // not brought back.
  EXPECT_EQ(Attr(d, "/Form/DataTable", "filter-col-manual"), "") << "column source changed: the new one";

  // Another row source drops the row fields' data items; an empty old body gives one row.
  const std::string moved = Doc(Table("datasrc-row=\"other\"", newRow));
  // The assignment frees the document that d points to, so the lookups from here on go through
  // doc.get().
  doc = SyncDocs(moved, old);
  EXPECT_EQ(Attr(doc.get(), body + "[1]/Field[@id='A']", "dataid"), "");
  // The typed value survives the change of the table's row source; only the link to the old data
  // item is dropped.
  EXPECT_EQ(GetNodeValue(Find(doc.get(), body + "[1]/Field[@id='A']")), "a1");
  // With no old rows to follow, the template row is kept once, so the user still has a row to fill
  // in.
  doc = SyncDocs(moved, Doc(Table("", "")));
  EXPECT_EQ(Count(doc.get(), body), 1);
}

TEST(FormXMLSync, SharedColumnNameElsewhereDoesNotAskForNegativeCopies) {
  // The old table at hand has no repeating cell, another table shares the column name.
  const std::string fresh =
      Doc("<DataTable id=\"T\"><Header/><Body><Row><Field id=\"B\" name=\"col\" repeatcol=\"true\" "
          "dataform=\"single\"/></Row>"
          "</Body><Footer/></DataTable>");
  // Table T has an empty body here, while U, which the new document lacks, owns a repeating cell
  // named "col". Counting by column name across the whole document would let U's cell influence T.
  const std::string old =
      Doc("<DataTable id=\"T\"><Header/><Body/><Footer/></DataTable>"
          "<DataTable id=\"U\"><Header/><Body><Row><Field id=\"X\" name=\"col\" "
          "repeatcol=\"true\"/></Row></Body><Footer/></DataTable>");
  groundwork::XmlDocHandle doc = SyncDocs(fresh, old);
  // The path covers every table of the result, so the counts of 1 also show that nothing of U was
  // taken over.
  EXPECT_EQ(Count(doc.get(), "/Form/DataTable/Body/Row"), 1);
  EXPECT_EQ(Count(doc.get(), "/Form/DataTable/Body/Row/Field"), 1);
}

TEST(FormXMLSync, TwoRepeatingColumnsKeepTheirInstances) {
  // Builds one old row with two copies of A followed by two of B. Copies of a column share id and
  // name, so only their order within the column tells them apart.
  auto row = [](const std::string& a1, const std::string& a2, const std::string& b1, const std::string& b2) {
    return "<Row><Field id=\"A\" name=\"a\" repeatcol=\"true\" dataform=\"single\" modified=\"true\">" + a1 +
           "</Field><Field id=\"A\" name=\"a\" repeatcol=\"true\" dataform=\"single\" modified=\"true\">" + a2 +
           "</Field><Field id=\"B\" name=\"b\" repeatcol=\"true\" dataform=\"single\" modified=\"true\">" + b1 +
           "</Field><Field id=\"B\" name=\"b\" repeatcol=\"true\" dataform=\"single\" modified=\"true\">" + b2 +
           "</Field></Row>";
  };
  const std::string fresh = Doc(Table("",
                                      "<Row><Field id=\"A\" name=\"a\" repeatcol=\"true\" dataform=\"single\"/>"
                                      "<Field id=\"B\" name=\"b\" repeatcol=\"true\" dataform=\"single\"/></Row>"));
  groundwork::XmlDocHandle doc = SyncDocs(fresh, Doc(Table("", row("a1", "a2", "b1", "b2"))));
  // Each column instance has two copies per old first row's four repeating cells.
  EXPECT_EQ(GetNodeValue(Find(doc.get(), "//Row/Field[@id='A'][2]")), "a2");
  // The first B is the third cell of the row. It must read "b1", so the copies are counted for
  // each id and not across the row.
  EXPECT_EQ(GetNodeValue(Find(doc.get(), "//Row/Field[@id='B'][1]")), "b1");
  EXPECT_EQ(GetNodeValue(Find(doc.get(), "//Row/Field[@id='B'][2]")), "b2");
}

// Entries saved without the entered mark: what differs from the structure they were made
// from is marked (text, check, selection, in tables by row section and id), what equals it
// is left to take a new default, and a field the structure lacks stays as it is.
TEST(FormXMLSync, EntriesWithoutTheMarkAreMarkedWhereTheyDifferFromTheirDefaults) {
  // The field id A occurs in the body and in the footer, so a default has to be looked up by
  // section as well as by id.
  const std::string structure =
      Doc("<Field id=\"S\" dataform=\"single\">default</Field>"
          "<Field id=\"U\" dataform=\"single\">default</Field>"
          "<Field id=\"C\" dataform=\"true-false\"/>"
          "<Field id=\"L\" dataform=\"list\"><Item>a</Item><Item>b</Item></Field>" +
          Table("", "<Row><Field id=\"A\" dataform=\"single\">0</Field></Row>",
                "<Row><Field id=\"A\" dataform=\"single\">0</Field></Row>"));
  // The entries have two body rows against one in the structure, and both are compared with that
  // one: "0" equals the default and stays unmarked, "7" differs and gets the mark. X has no
  // counterpart to compare with.
  const std::string entries =
      Doc("<Field id=\"S\" dataform=\"single\">typed</Field>"
          "<Field id=\"U\" dataform=\"single\">default</Field>"
          "<Field id=\"C\" dataform=\"true-false\" checked=\"true\"/>"
          "<Field id=\"L\" dataform=\"list\"><Item>a</Item><Item selected=\"true\">b</Item></Field>"
          "<Field id=\"X\" dataform=\"single\">no counterpart</Field>" +
          Table("",
                "<Row><Field id=\"A\" dataform=\"single\">0</Field></Row>"
                "<Row><Field id=\"A\" dataform=\"single\">7</Field></Row>",
                "<Row><Field id=\"A\" dataform=\"single\">0</Field></Row>"));
  groundwork::XmlDocHandle data = Parse(entries), defaults = Parse(structure);
  // Writes the marks into the first document in place; the second only supplies the defaults.
  MarkEntriesMadeWithoutMark(data.get(), defaults.get());
  _xmlDoc* d = data.get();
  for (const char* marked :
       {"/Form/Field[@id='S']", "/Form/Field[@id='C']", "/Form/Field[@id='L']", "//Body/Row[2]/Field[@id='A']"})
    EXPECT_EQ(Attr(d, marked, "modified"), "true") << marked;
  // The footer field equals its default even though a body field with the same id differs, so a
  // mark there would mean that the sections were mixed up.
  for (const char* unmarked :
       {"/Form/Field[@id='U']", "/Form/Field[@id='X']", "//Body/Row[1]/Field[@id='A']", "//Footer/Row/Field"})
    EXPECT_FALSE(NodeHasAttrib(Find(d, unmarked), "modified")) << unmarked;
  // Carried over as entries: the changed default reaches only the untouched field.
  const std::string changed =
      Doc("<Field id=\"S\" dataform=\"single\">new</Field>"
          "<Field id=\"U\" dataform=\"single\">new</Field>");
  // The marked document is turned back into text and used as the old side. S now counts as
  // modified and keeps "typed", while U was never touched and takes the new default.
  groundwork::XmlDocHandle synced = SyncDocs(changed, GetXML(d));
  EXPECT_EQ(GetNodeValue(Find(synced.get(), "/Form/Field[@id='S']")), "typed");
  EXPECT_EQ(GetNodeValue(Find(synced.get(), "/Form/Field[@id='U']")), "new");
}

TEST(FormXMLSync, UnparsableInputKeepsTheOldData) {
  std::string data = Doc("<Field id=\"F\" modified=\"true\">kept</Field>");
  const std::string before = data;
  // The new document is the broken one here. The call reports failure, and data, which would
  // otherwise receive the result, keeps its exact text.
  EXPECT_FALSE(SyncFormXMLData("<Form>", data));
  EXPECT_EQ(data, before);
  // Here the old text is broken. The class itself has no flag to return, so an empty string stands
  // for failure.
  EXPECT_EQ(CFormXMLSync().Sync(Doc("").c_str(), "<broken"), "");
}

TEST(FormXMLSync, OutsideCheck) {
  FORMTEST_REQUIRE_TOOL("xmllint");
  // The old value contains an escaped ampersand. If the merge wrote it out unescaped, xmllint
  // would reject the result.
  std::string data =
      Doc(Table("", "<Row><Field id=\"A\" dataform=\"single\" modified=\"true\">x &amp; y</Field></Row>"));
  ASSERT_TRUE(SyncFormXMLData(Doc(Table("", "<Row><Field id=\"A\" dataform=\"single\"/></Row>")).c_str(), data));
  ExpectWellFormedByXmllint(data, "synced.xml");
}
