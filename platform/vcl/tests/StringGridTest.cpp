// The string grid: cells and their geometry without fixed rows or columns, the choice of
// a cell that OnSelectCell may refuse, the selection rectangle (none at all -1), and the
// focused cell drawn as selected in the grid's font.

#include <gtest/gtest.h>

#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

class StringGrid : public VclTest {
 protected:
  void SetUp() override {
    form = new TForm(Application);
    form->SetBounds(0, 0, 500, 400);
    form->Show();
    grid = new TStringGrid(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 15 * 25, 13 * 25);
    grid->SetColCount(15);
    grid->SetRowCount(13);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    grid->SetDefaultColWidth(24);
    grid->SetDefaultRowHeight(24);
    grid->SetOptions(grid->Options() | goDrawFocusSelected);
    grid->Font().SetName(u"Times New Roman");
    for (int i = 0; i < 190; ++i) grid->SetCells(i % 15, i / 15, std::u16string(1, char16_t(i < 95 ? 32 + i : 66 + i)));
  }
  // The fills in the highlight colour, as their device rectangles' left-top corners.
  std::vector<std::pair<int, int>> Highlighted() {
    gfx::RecordingSurface s(gfx::DeviceInfo::Plain(grid->Width(), grid->Height()));
    grid->PaintTo(s);
    std::vector<std::pair<int, int>> at;
    gfx::Color highlight = gfx::Color::FromCOLORREF(ColorToRGB(clHighlight));
    for (const auto& c : s.Commands())
      if (c.kind == gfx::CommandKind::Fill && c.Shape().fill.color == highlight && !c.Shape().device.empty() &&
          !c.Shape().device[0].points.empty())
        at.push_back(
            {static_cast<int>(c.Shape().device[0].points[0].x), static_cast<int>(c.Shape().device[0].points[0].y)});
    return at;
  }
  TForm* form = nullptr;
  TStringGrid* grid = nullptr;
};

TEST_F(StringGrid, CellsLieRowByRowWithoutFixedCells) {
  EXPECT_EQ(grid->Cells(0, 0), u" ");
  EXPECT_EQ(grid->Cells(4, 6), u"~");  // code point 126 ends the first run
  EXPECT_EQ(grid->Cells(5, 6), u"\u00A1");
  EXPECT_EQ(grid->Cells(10, 12), u"");  // the five cells after the last symbol stay empty
  EXPECT_EQ(grid->Cells(15, 0), u"");   // outside reads empty
  EXPECT_THROW(grid->SetCells(0, 13, u"x"), EListError);
  EXPECT_EQ(grid->CellRect(2, 1), Rect(50, 25, 74, 49));  // 24 units and a grid line each
  int col = -1, row = -1;
  grid->MouseToCell(60, 30, col, row);
  EXPECT_EQ(col, 2);
  EXPECT_EQ(row, 1);
  // A smaller grid keeps the texts of the cells that remain.
  grid->SetColCount(3);
  EXPECT_EQ(grid->Cells(2, 1), std::u16string(1, char16_t(32 + 17)));
}

TEST_F(StringGrid, OnSelectCellMayRefuseTheCellTheUserChose) {
  std::vector<std::pair<int, int>> asked;
  grid->OnSelectCell = [&](TObject*, int col, int row, bool& can) {
    asked.push_back({col, row});
    can = col + row * 15 < 190;
  };
  input::MouseDown(*grid, TMouseButton::mbLeft, ssLeft, {60, 30});
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(grid->Selection(), (TGridRect{2, 1, 2, 1}));
  grid->SetFocus();
  grid->SetCol(12);
  grid->SetRow(12);  // an empty cell: refused
  EXPECT_EQ(grid->Row(), 1);
  WORD key = VK_RIGHT;
  grid->KeyDown(key, 0);
  EXPECT_EQ(grid->Col(), 13);
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{2, 1}, {12, 1}, {12, 12}, {13, 1}}));
}

TEST_F(StringGrid, TheFocusedCellIsDrawnSelectedUnlessThereIsNoSelection) {
  grid->SetSelection({3, 2, 3, 2});
  EXPECT_EQ(grid->Col(), 3);
  EXPECT_EQ(Highlighted(), (std::vector<std::pair<int, int>>{{75, 50}}));
  grid->SetSelection({-1, -1, -1, -1});
  EXPECT_TRUE(grid->Selection().Empty());
  EXPECT_TRUE(Highlighted().empty());

  gfx::RecordingSurface s(gfx::DeviceInfo::Plain(grid->Width(), grid->Height()));
  grid->PaintTo(s);
  int texts = 0;
  for (const auto& c : s.Commands())
    if (c.kind == gfx::CommandKind::Text) {
      ++texts;
      EXPECT_EQ(c.Text().run.font.family, u"Times New Roman");
    }
  EXPECT_EQ(texts, 190);
}

}  // namespace
