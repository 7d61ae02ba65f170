// The data table's repeating column, sortable controls and fill-out rules.
#include <gtest/gtest.h>

#include "webtext/dom/HtmlAttributes.h"
#include "webtext/tests/tables/TableTestSupport.h"

namespace html_data_table_repeat_test {

using namespace webtexttest;

// Three columns in a header, a body and a footer, with ids made of the section's letter and the
// column number. Column 0 is the repeating one, marked twice over: clv:repeatcol on its COL and
// clv:repeatcolindex on its cell in each section. The other cells supply the special cases:
// rotated texts, an editable and a read-only text control, a check control, a picture and an empty
// cell.
constexpr std::string_view kForm =
    "<table id=t clv:datatable=table><colgroup><col id=k0 clv:repeatcol=true><col id=k1><col id=k2></colgroup>"
    "<tbody clv:datatable=header><tr><td id=h0 clv:repeatcolindex=1>Name</td>"
    "<td id=h1><span clv:control=rotatedtext clv:display-value=Turned>x</span></td><td id=h2>"
    "<span clv:control=rotatedtext clv:display-value=''>Plain</span></td></tr></tbody>"
    "<tbody clv:datatable=body><tr clv:repeatrowindex=1><td id=b0 clv:repeatcolindex=1>"
    "<span id=ro clv:control=text clv:read-only=true>r</span></td>"
    "<td id=b1><span id=box clv:control=text clv:merge-cells=true clv:auto-populate=true>v</span></td>"
    "<td id=b2><span id=tick clv:control=check>c</span></td></tr></tbody>"
    "<tbody clv:datatable=footer><tr><td id=f0 clv:repeatcolindex=1>f</td><td id=f1><img></td><td id=f2></td>"
    "</tr></tbody></table>";

TEST(DataTableRepeat, MovingTheRepeatingColumnMovesItsMarks) {
  TablePage page(kForm);
  // b1 stands in a column that does not repeat yet and may take over the role. b0 is already in
  // the repeating column, so it is refused.
  TABLECELL_VECTOR column = page.Cells({u"b1"}), current = page.Cells({u"b0"});
  CDataTableHelper helper(page.Table().get());
  EXPECT_FALSE(helper.CanSetAsRepeatCol(current, nullptr));
  int x = -1;
  EXPECT_TRUE(helper.CanSetAsRepeatCol(column, &x));
  EXPECT_EQ(x, 1);
  helper.SetAsRepeatCol(column);
  // All marks have to move together: column 0 loses them on its cells and its COL, and column 1
  // gains them. The control in b1 also has merge-cells and auto-populate set to "false"; the
  // attributes are not removed.
  EXPECT_EQ(AttrOrAbsent(page.Cell(u"h0").get(), u"clv:repeatcolindex"), u"<absent>");
  EXPECT_EQ(AttrOrAbsent(page.Cell(u"h1").get(), u"clv:repeatcolindex"), u"1");
  EXPECT_EQ(AttrOrAbsent(page.Cell(u"f1").get(), u"clv:repeatcolindex"), u"1");
  EXPECT_EQ(AttrOrAbsent(page.ById(u"k0").get(), u"clv:repeatcol"), u"<absent>");
  EXPECT_EQ(AttrOrAbsent(page.ById(u"k1").get(), u"clv:repeatcol"), u"true");
  EXPECT_EQ(AttrOrAbsent(page.ById(u"box").get(), u"clv:merge-cells"), u"false");
  EXPECT_EQ(AttrOrAbsent(page.ById(u"box").get(), u"clv:auto-populate"), u"false");
  // The vectors hold raw references to the cells, which the test gives back itself.
  Release(column);
  Release(current);

  // A cell that spans two rows cannot be made the repeating column, even in a table that has no
  // repeating marks at all.
  TablePage spanning("<table id=t><tr><td id=a rowspan=2>a</td><td>b</td></tr><tr><td>c</td></tr></table>");
  TABLECELL_VECTOR a = spanning.Cells({u"a"});
  EXPECT_FALSE(CDataTableHelper(spanning.Table().get()).CanSetAsRepeatCol(a, nullptr));
  Release(a);

  // Without a COL only the cell can be marked. HasRepeatCol still answers false, so a cell's mark
  // alone is not enough for it.
  TablePage bare("<table id=t><tr><td id=a>a</td></tr></table>");
  TABLECELL_VECTOR cell = bare.Cells({u"a"});
  CDataTableHelper(bare.Table().get()).SetAsRepeatCol(cell);
  EXPECT_EQ(AttrOrAbsent(bare.Cell(u"a").get(), u"clv:repeatcolindex"), u"1");
  EXPECT_FALSE(CDataTableHelper(bare.Table().get()).HasRepeatCol(nullptr));
  Release(cell);
}

TEST(DataTableRepeat, SortableControlsOfBodyCells) {
  TablePage page(kForm);
  CDataTableHelper helper(page.Table().get());
  TABLECELL_VECTOR check = page.Cells({u"h2"}), picture = page.Cells({u"f1"}), first = page.Cells({u"h0"});
  std::u16string name;
  // Starting at -7 shows that -1 is written for a column that does not repeat, and is not just a
  // value left alone.
  int index = -7;
  // The selected cell is in the header, yet the name comes from the control in the body cell of
  // the same column: h2 leads to "tick" in b2.
  helper.GetSortableCtrlNameInSelectedCol(check, name, &index);
  EXPECT_EQ(name, u"tick");
  EXPECT_EQ(index, -1);
  // h0 lies in the repeating column, so besides the name "ro" from b0 the index comes back as 1,
  // the same number as in that column's marks.
  helper.GetSortableCtrlNameInSelectedCol(first, name, &index);
  EXPECT_EQ(name, u"ro");
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(helper.CanSortCol(check));
  // The only body cell holds a picture and no control, which leaves nothing to sort by.
  TablePage pictures("<table id=t><tbody clv:datatable=body><tr><td id=p><img></td></tr></tbody></table>");
  TABLECELL_VECTOR only = pictures.Cells({u"p"});
  EXPECT_FALSE(CDataTableHelper(pictures.Table().get()).CanSortCol(only));
  Release(only);
  Release(check);
  Release(picture);
  Release(first);
}

TEST(DataTableRepeat, FillOutRulesKeepTheLastInstance) {
  TablePage page(kForm);
  CDataTableHelper helper(page.Table().get());
  TABLECELL_VECTOR body = page.Cells({u"b1"}), two = page.Cells({u"b1", u"b2"}), empty = page.Cells({u"f2"});
  EXPECT_FALSE(helper.CanDeleteRowInFillout(body));                       // one body row
  EXPECT_FALSE(helper.CanDeleteColInFillout(body));                       // one repeating column
  EXPECT_FALSE(helper.CanPopulateFromClipboard(page.Cell(u"b0").get()));  // read-only
  EXPECT_TRUE(helper.CanPopulateFromClipboard(page.Cell(u"b1").get()));
  EXPECT_FALSE(helper.CanPopulateFromClipboard(page.Cell(u"h1").get()));
  // The result is false for b1, alone or with b2, although both hold controls, and true for the
  // empty f2. A caller has to go by these values and not by the method's name.
  EXPECT_FALSE(helper.DoesContainControl(body));
  EXPECT_FALSE(helper.DoesContainControl(two));
  EXPECT_TRUE(helper.DoesContainControl(empty));
  Release(body);
  Release(two);
  Release(empty);
}

TEST(DataTableRepeat, HeaderTextsPreferARotatedTextsValue) {
  TablePage page(kForm);
  CDataTableHelper helper(page.Table().get());
  // Column 0 has only its cell text. In column 1 the display value "Turned" wins over the inner
  // "x"; in column 2 the display value is empty, so the inner "Plain" is used. A table without a
  // header section gives an empty text.
  EXPECT_EQ(helper.GetColumnHeaderText(0), u"Name");
  EXPECT_EQ(helper.GetColumnHeaderText(1), u"Turned");
  EXPECT_EQ(helper.GetColumnHeaderText(2), u"Plain");
  TablePage none("<table id=t><tbody clv:datatable=body><tr><td>x</td></tr></tbody></table>");
  EXPECT_EQ(CDataTableHelper(none.Table().get()).GetColumnHeaderText(0), u"");
}

}  // namespace html_data_table_repeat_test
