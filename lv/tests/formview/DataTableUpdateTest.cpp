// Rows and repeating columns of a data table changed in the page: insertion with copies of
// the template, deletion with the kept row or column, renumbering, the repair of merged
// cells around the change, and the data-table context of a control.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/htmlview/DataTableUpdate.h"
#include "lv/htmlview/MergedCells.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "webtext/dom/HtmlTable.h"

namespace {

using formviewtest::AttrOf;
using formviewtest::N;
using formviewtest::Page;
using formviewtest::Xml;
using platform::ComPtr;
using Place = CUpdateDataTable::EPlace;
using Merged = CUpdateDataTable::EMergedCells;

// Body rows numbered 1..rows, each a grouped text cell "g" and a plain cell showing the
// row number.
std::string RowsPage(int rows) {
  std::string markup =
      "<table id=T clv:datatable=table><thead clv:datatable=header><tr><td>h</td></tr></thead>"
      "<tbody clv:datatable=body>";
  for (int r = 1; r <= rows; ++r)
    markup += "<tr clv:repeatrowindex=" + std::to_string(r) +
              " style='min-height:30px'><td><span clv:control=text id=g clv:merge-cells=true>v" + std::to_string(r) +
              "</span></td><td><span clv:control=text id=n>" + std::to_string(r) + "</span></td></tr>";
  return markup + "</tbody></table>";
}

struct Table {
  explicit Table(std::string markup) : page(std::move(markup)), update(page.ById(u"T").get()) {}
  ComPtr<IHTMLTable> Html() const { return page.ById<IHTMLTable>(u"T", IID_IHTMLTable); }
  // Per body row: its repeat index and the text of its second cell.
  std::string Rows() const {
    std::string rows;
    for (int i = 0; i < update.GetBodyRowCount(); ++i) {
      IHTMLTableRow* row = nullptr;
      update.GetBodyRow(i, &row);
      auto element = webtext::QueryAs<IHTMLElement>(ComPtr<IHTMLTableRow>::Adopt(row).get(), IID_IHTMLElement);
      std::u16string text;
      GetHTMLNodeText(element.get(), text);
      rows += (i ? " " : "") + N(GetHTMLNodeAttributeText(element.get(), u"clv:repeatrowindex")) + ":" + N(text);
    }
    return rows;
  }
  // The first column's spans ("-" hidden).
  std::string Spans() const {
    BodyCellGrid grid(Html().get());
    std::string spans;
    for (int r = 0; r < grid.Rows(); ++r)
      spans += (r ? " " : "") +
               (IsHiddenCell(grid.At(r, 0)) ? std::string("-") : std::to_string(GetCellRowSpan(grid.At(r, 0))));
    return spans;
  }
  Page page;
  CUpdateDataTable update;
};

void Release(std::vector<IHTMLElement*>& elements) {
  for (IHTMLElement* element : elements) element->Release();
  elements.clear();
}

TEST(CUpdateDataTable, InsertedRowsCopyTheTemplateAndRenumber) {
  Table table(RowsPage(6));
  std::vector<IHTMLElement*> added;
  table.update.InsertRows(3, Place::kBefore, 2, added, Merged::kLeave);
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(table.Rows(), "1:v11 2:v22 3:v33 4:v44 5:v44 6:v44 7:v55 8:v66");
  EXPECT_NE(N(formviewtest::Outer(added[0])).find("min-height"), std::string::npos);
  Release(added);

  table.update.InsertRows(7, Place::kAfter, 1, added, Merged::kLeave);  // after the last: appended
  EXPECT_EQ(table.Rows(), "1:v11 2:v22 3:v33 4:v44 5:v44 6:v44 7:v55 8:v66 9:v66");
  Release(added);
}

TEST(CUpdateDataTable, InsertingInsideAGroupSplitsIt) {
  Table table(RowsPage(5));
  auto data =
      Xml("<Form><DataTable id='T'><Body><Row><Field id='g'>A</Field></Row><Row><Field id='g'>B</Field></Row>"
          "<Row><Field id='g'>B</Field></Row><Row><Field id='g'>B</Field></Row><Row><Field id='g'>C</Field></Row>"
          "</Body></DataTable></Form>");
  MergeEqualCells(table.Html().get(), data.get());
  ASSERT_EQ(table.Spans(), "1 3 - - 1");
  std::vector<IHTMLElement*> added;
  // Edges never change a span.
  table.update.InsertRows(0, Place::kBefore, 1, added, Merged::kAdjust);
  table.update.InsertRows(5, Place::kAfter, 1, added, Merged::kAdjust);
  EXPECT_EQ(table.Spans(), "1 1 3 - - 1 1");
  Release(added);
  // After the second row of the group (its top two rows above the upper row's line).
  table.update.InsertRows(3, Place::kAfter, 1, added, Merged::kAdjust);
  EXPECT_EQ(table.Spans(), "1 1 2 - 1 1 1 1");
  BodyCellGrid grid(table.Html().get());
  EXPECT_EQ(N(GetCellValueText(grid.At(5, 0))), "v2");  // the group's value below the new row
  Release(added);
}

TEST(CUpdateDataTable, DeletedRowsRenumberAndTheLastRowStays) {
  Table table(RowsPage(5));
  IHTMLElement* kept = nullptr;
  table.update.DeleteRows(1, 2, &kept, Merged::kLeave);
  EXPECT_EQ(kept, nullptr);
  EXPECT_EQ(table.Rows(), "1:v11 2:v44 3:v55");

  // Every row asked for: the last one stays and comes back, still in the table.
  table.update.DeleteRows(0, 10, &kept, Merged::kLeave);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(table.Rows(), "1:v55");
  IHTMLElement* parent = nullptr;
  kept->get_parentElement(&parent);
  EXPECT_NE(parent, nullptr);
  if (parent) parent->Release();
  kept->Release();
}

TEST(CUpdateDataTable, DeletingPastTheEndFromTheMiddleKeepsTheRowsAbove) {
  // Asked for more rows than remain below the index, only those go; the rows above stay
  // and no row is handed back as kept.
  Table table(RowsPage(5));
  IHTMLElement* kept = nullptr;
  table.update.DeleteRows(2, 5, &kept, Merged::kLeave);
  EXPECT_EQ(kept, nullptr);
  EXPECT_EQ(table.Rows(), "1:v11 2:v22");
}

TEST(CUpdateDataTable, DeletingInsideGroupsMovesTheirTops) {
  Table table(RowsPage(5));
  auto data =
      Xml("<Form><DataTable id='T'><Body><Row><Field id='g'>A</Field></Row><Row><Field id='g'>A</Field></Row>"
          "<Row><Field id='g'>A</Field></Row><Row><Field id='g'>B</Field></Row><Row><Field id='g'>B</Field></Row>"
          "</Body></DataTable></Form>");
  MergeEqualCells(table.Html().get(), data.get());
  ASSERT_EQ(table.Spans(), "3 - - 2 -");
  IHTMLElement* kept = nullptr;
  table.update.DeleteRows(0, 1, &kept, Merged::kAdjust);  // the top of the first group
  EXPECT_EQ(table.Spans(), "2 - 2 -");
  table.update.DeleteRows(1, 2, &kept, Merged::kAdjust);  // a hidden cell and a group's top
  EXPECT_EQ(table.Spans(), "1 1");
}

constexpr const char* kColumnsPage =
    "<table id=T clv:datatable=table><colgroup><col style='width:50px'>"
    "<col clv:repeatcol=true style='width:40px'><col clv:repeatcol=true style='width:40px'></colgroup>"
    "<tbody clv:datatable=body>"
    "<tr clv:repeatrowindex=1><td>label</td><td clv:repeatcolindex=1>a</td><td clv:repeatcolindex=2>b</td></tr>"
    "<tr clv:repeatrowindex=2><td>label</td><td clv:repeatcolindex=1>c</td><td clv:repeatcolindex=2>d</td></tr>"
    "</tbody></table>";

// Per row: each cell's repeat index and text.
std::string Columns(const Table& table) {
  BodyCellGrid grid(table.Html().get());
  std::string columns;
  for (int r = 0; r < grid.Rows(); ++r) {
    columns += r ? " | " : "";
    for (IHTMLTableCell* cell : grid.cells[static_cast<size_t>(r)]) {
      auto element = webtext::QueryAs<IHTMLElement>(cell, IID_IHTMLElement);
      std::u16string text;
      GetHTMLNodeText(element.get(), text);
      const std::u16string index = GetHTMLNodeAttributeText(element.get(), u"clv:repeatcolindex");
      columns += "[" + N(index) + "]" + N(text);
    }
  }
  return columns;
}

int RepeatCols(const Table& table) {
  std::vector<IHTMLElement*> cols;
  GetTableColElements(table.Html().get(), cols);
  int repeating = 0;
  for (IHTMLElement* col : cols) {
    repeating += GetHTMLNodeAttributeText(col, u"clv:repeatcol") == u"true";
    col->Release();
  }
  return repeating;
}

TEST(CUpdateDataTable, ColumnsAreCopiedRenumberedAndOneAlwaysStays) {
  Table table(kColumnsPage);
  std::vector<IHTMLElement*> cells;
  table.update.InsertColumns(0, Place::kAfter, 1, cells);
  EXPECT_EQ(cells.size(), 2u);
  EXPECT_EQ(RepeatCols(table), 3);
  EXPECT_EQ(Columns(table), "[]label[1]a[2]a[3]b | []label[1]c[2]c[3]d");
  Release(cells);

  table.update.DeleteColumns(1, 2, cells);
  EXPECT_TRUE(cells.empty());
  EXPECT_EQ(RepeatCols(table), 1);
  EXPECT_EQ(Columns(table), "[]label[1]a | []label[1]c");

  table.update.DeleteColumns(0, 1, cells);  // the only one: kept and handed back
  EXPECT_EQ(cells.size(), 2u);
  EXPECT_EQ(RepeatCols(table), 1);
  EXPECT_EQ(Columns(table), "[]label[1]a | []label[1]c");
  Release(cells);
}

TEST(CUpdateDataTable, ColumnsWithoutRepeatingColsStillGetCells) {
  Table table(
      "<table id=T clv:datatable=table><tbody clv:datatable=body>"
      "<tr clv:repeatrowindex=1><td clv:repeatcolindex=1>a</td></tr></tbody></table>");
  std::vector<IHTMLElement*> cells;
  table.update.InsertColumns(0, Place::kBefore, 2, cells);
  EXPECT_EQ(Columns(table), "[1]a[2]a[3]a");
  Release(cells);
}

TEST(CUpdateDataTable, CopiedOptionButtonsAndCheckBoxesGetNewIds) {
  Table table(
      "<table id=T clv:datatable=table><tbody clv:datatable=body><tr clv:repeatrowindex=1><td>"
      "<span clv:control=optionbutton id=OB1><input type=radio name=OB1grp id=r1><label>x</label></span>"
      "<span clv:control=check id=CB1><input type=checkbox id=c1><label for=c1>y</label></span>"
      "</td></tr></tbody></table>");
  std::vector<IHTMLElement*> rows;
  table.update.InsertRows(0, Place::kAfter, 1, rows, Merged::kLeave);
  ASSERT_EQ(rows.size(), 1u);
  const std::string copy = N(formviewtest::Outer(rows[0]));
  EXPECT_EQ(copy.find("OB1"), std::string::npos) << copy;  // id and group name renewed
  EXPECT_EQ(copy.find("\"c1\""), std::string::npos) << copy;
  CHtmlElemFindByTagName inputs(u"INPUT", false);
  CHtmlElemFindByTagName labels(u"LABEL", false);
  IterateHtmlDocDown(rows[0], &inputs);
  IterateHtmlDocDown(rows[0], &labels);
  IHTMLElement* check = nullptr;
  IHTMLElement* label = nullptr;
  inputs.GetElement(&check, 1);
  labels.GetElement(&label, 1);
  ATL::CComBSTR id;
  check->get_id(&id.m_str);
  EXPECT_EQ(GetHTMLNodeAttributeText(label, u"for"), std::u16string(id.m_str, id.Length()));
  check->Release();
  label->Release();
  Release(rows);
}

TEST(CExtractDataTableInfo, KindsAndBindings) {
  Page page(
      "<table id=T clv:datatable=table clv:datasrc-row='/activity' clv:datasrc-col='/team/'><tbody>"
      "<tr><td><span id=plain>p</span></td><td clv:repeatcolindex=1><span id=col>c</span></td></tr>"
      "<tr clv:repeatrowindex=1><td><span id=row>r</span></td><td clv:repeatcolindex=1><span id=both>b</span></td>"
      "</tr></tbody></table><table><tr><td><span id=layout>l</span></td></tr></table><span id=out>o</span>");
  struct Case {
    const char16_t* id;
    int kind;
  };
  for (Case c :
       {Case{u"plain", 1}, Case{u"col", 3}, Case{u"row", 2}, Case{u"both", 4}, Case{u"layout", 0}, Case{u"out", 0}}) {
    CExtractDataTableInfo info;
    info.Extract(page.ById(c.id).get());
    EXPECT_EQ(info.GetKind(), c.kind) << N(c.id);
  }
  CExtractDataTableInfo info;
  info.Extract(page.ById(u"both").get());
  EXPECT_EQ(info.GetRowDataSrc(), u"activity");
  EXPECT_EQ(info.GetColDataSrc(), u"team");
  IHTMLTable* table = nullptr;
  info.GetTable(&table);
  ASSERT_NE(table, nullptr);
  table->Release();
}

}  // namespace
