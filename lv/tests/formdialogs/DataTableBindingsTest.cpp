// The binding check of data tables (which controls keep their data source where they lie)
// and the data ids that the controls of a new row or column take from the data XML.

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstring>
#include <string>

#include "core/catalog/CatalogItem.h"
#include "groundwork/XmlUtil.h"
#include "lv/formdialogs/DataTableBindings.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "webtext/dom/HtmlAttributes.h"

namespace {

using formviewtest::Page;

std::u16string Attr(const Page& page, const char16_t* id, const char16_t* name) {
  std::u16string value;
  GetHTMLNodeAttribute(page.ById(id).get(), name, value);
  return value;
}

bool HasAttr(const Page& page, const char16_t* id, const char16_t* name) {
  std::u16string value;
  return GetHTMLNodeAttribute(page.ById(id).get(), name, value);
}

class DataTableBindingsTest : public lvtest::DataDialogTest {
 protected:
  void SetUp() override {
    lvtest::DataDialogTest::SetUp();
    AddCategory(u"_risk", u"Risk");
    AddCategory(u"_step", u"Step");
    AddCategory(u"_info", u"Info")->SetItemFlag(IF_COLLECTIONTYPE, u"2");
  }
  // A data table with rows from `rowSource` and columns from `colSource`; the repeating
  // column only when `repeatCol`. Cells: "r" repeating row, "c" repeating column in the
  // header, "x" where both meet, "f" a fixed cell of the footer.
  static std::string Table(const std::string& cells, bool repeatCol) {
    return "<html><body><table id=t clv:control=datatable clv:datasrc-row=\"/_risk\" clv:datasrc-col=\"/_step\" "
           "clv:datamode-col=shared clv:filter-col=\"a\" clv:filter-col-manual=\"m\"><colgroup><col><col" +
           std::string(repeatCol ? " clv:repeatcol=true" : "") + "></colgroup>" + cells + "</table></body></html>";
  }
};

TEST_F(DataTableBindingsTest, ControlsThatNoLongerFitTheirPlaceAreUnbound) {
  const struct {
    const char* place;  // the cell's markup around the control
    const char* control;
    bool keeps;
    const char16_t* typeAfter;
  } cases[] = {
      {"<tr clv:repeatrowindex=1><td>%</td></tr>", "clv:control=text clv:datasrc=/_risk/_cost", true, u"decimal"},
      {"<tr clv:repeatrowindex=1><td>%</td></tr>", "clv:control=text clv:datasrc=/_step/_cost", false, u"text"},
      {"<tr clv:repeatrowindex=1><td>%</td></tr>", "clv:control=text clv:datasrc=/_Risk/_cost", false, u"text"},
      {"<tr><td clv:repeatcolindex=1>%</td></tr>", "clv:control=list clv:datasrc=/_step/_cost", true, u"decimal"},
      {"<tr><td clv:repeatcolindex=1>%</td></tr>", "clv:control=dropdown clv:datasrc=/_risk/_cost", false, u"text"},
      {"<tr clv:repeatrowindex=1><td clv:repeatcolindex=1>%</td></tr>", "clv:control=text clv:datasrc=/_risk/_cost",
       false, u"text"},
      {"<tr><td>%</td></tr>", "clv:control=check clv:datasrc=/_risk/_done", false, u"decimal"},
      {"<tr><td>%</td></tr>", "clv:control=text clv:datasrc=/_info/_name", true, u"decimal"},
      {"<tr><td>%</td></tr>", "clv:control=text clv:datasrc=/_unknown/_name", true, u"decimal"},
      {"<tr><td>%</td></tr>", "clv:control=text clv:datasrc=/_risk/_cost clv:invalid-datasrc=true", false, u"text"},
  };
  for (const auto& c : cases) {
    std::string cell = c.place;
    cell.replace(cell.find('%'), 1,
                 std::string("<span id=k clv:datatype=decimal clv:read-only=true ") + c.control + "></span>");
    const Page page(Table("<tbody>" + cell + "</tbody>", /*repeatCol=*/true));
    CheckDataTableBindings(page.ById(u"t").get());
    EXPECT_EQ(HasAttr(page, u"k", u"clv:datasrc"), c.keeps) << c.place << c.control;
    EXPECT_FALSE(!c.keeps && HasAttr(page, u"k", u"clv:invalid-datasrc")) << c.control;
    EXPECT_EQ(Attr(page, u"k", u"clv:read-only"), c.keeps ? u"true" : u"false") << c.control;
    EXPECT_EQ(Attr(page, u"k", u"clv:datatype"), c.typeAfter) << c.place << c.control;
  }
}

TEST_F(DataTableBindingsTest, ATableWithoutARepeatingColumnLosesItsColumnSource) {
  for (const bool repeatCol : {false, true}) {
    const Page page(
        Table("<tbody><tr><td clv:repeatcolindex=1><span id=k clv:control=text "
              "clv:datasrc=/_step/_cost></span></td></tr></tbody>",
              repeatCol));
    CheckDataTableBindings(page.ById(u"t").get());
    for (const char16_t* name : {u"clv:datasrc-col", u"clv:datamode-col", u"clv:filter-col"})
      EXPECT_EQ(HasAttr(page, u"t", name), repeatCol) << lvtest::Utf8(name);
    EXPECT_EQ(Attr(page, u"t", u"clv:filter-col-manual"), u"m");
    EXPECT_EQ(HasAttr(page, u"k", u"clv:datasrc"), repeatCol) << "a column cell with no column source";
  }
}

class DataIdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* xml =
        "<Form><DataTable id=\"t\"><Body>"
        "<Row><Field id=\"a\" dataid=\"\"/><Field id=\"b\" dataid=\"R1\"/></Row>"
        "<Row><Field id=\"a\" dataid=\"R2\"/></Row>"
        "<Row><Field id=\"a\"/><Field id=\"b\" dataid=\"\"/><Field id=\"c\" dataid=\"R3\"/>"
        "<Field id=\"d\" dataid=\"R3b\"/></Row></Body>"
        "<Header><Row><Field id=\"h\"/><Field repeatcol=\"true\" dataid=\"\"/><Field repeatcol=\"true\" "
        "dataid=\"C1\"/><Field repeatcol=\"true\" dataid=\"C2\"/></Row></Header></DataTable>"
        "<DataTable id=\"o'ther\"><Body><Row><Field dataid=\"Q1\"/></Row></Body></DataTable></Form>";
    doc = groundwork::XmlDocHandle(xmlReadMemory(xml, static_cast<int>(strlen(xml)), nullptr, nullptr, 0));
    ASSERT_TRUE(doc.get());
  }
  groundwork::XmlDocHandle doc;
};

TEST_F(DataIdTest, ANewRowTakesTheFirstDataIdOfItsRecordRow) {
  const struct {
    const char16_t* table;
    int row;
    const char16_t* dataId;
  } cases[] = {
      {u"t", 0, u"R1"}, {u"t", 1, u"R2"},      {u"t", 2, u"R3"},
      {u"t", 3, u""},   {u"o'ther", 0, u"Q1"}, {u"x' or @id='t", 0, u""},  // an id never widens the query
  };
  for (const auto& c : cases)
    EXPECT_EQ(CHtmlElemResetDataIDForRow(doc.get(), c.table, c.row).DataID(), c.dataId)
        << lvtest::Utf8(c.table) << " " << c.row;
  EXPECT_EQ(CHtmlElemResetDataIDForRow(nullptr, u"t", 0).DataID(), u"");
}

TEST_F(DataIdTest, ANewColumnCountsOnlyFieldsWithADataId) {
  const struct {
    int column;
    const char16_t* dataId;
  } cases[] = {{0, u"C1"}, {1, u"C2"}, {2, u""}};
  for (const auto& c : cases)
    EXPECT_EQ(CHtmlElemResetDataIDForCol(doc.get(), u"t", c.column).DataID(), c.dataId) << c.column;
}

TEST_F(DataIdTest, OnlyControlsWithAKindAndADataIdTakeTheNewOne) {
  const Page page(
      "<html><body><table><tr id=row><td><span id=a clv:control=text clv:dataid=old></span>"
      "<span id=b clv:dataid=old></span><span id=c clv:control=text></span></td></tr></table></body></html>");
  CHtmlElemResetDataIDForRow visitor(doc.get(), u"t", 2);
  IterateHtmlDocDown(page.ById(u"row").get(), &visitor);
  EXPECT_EQ(Attr(page, u"a", u"clv:dataid"), u"R3");
  EXPECT_EQ(Attr(page, u"b", u"clv:dataid"), u"old");
  EXPECT_FALSE(HasAttr(page, u"c", u"clv:dataid"));
  CHtmlElemResetDataIDForRow empty(doc.get(), u"t", 9);
  IterateHtmlDocDown(page.ById(u"row").get(), &empty);
  EXPECT_EQ(Attr(page, u"a", u"clv:dataid"), u"") << "an empty id is handed out too";
}

}  // namespace
