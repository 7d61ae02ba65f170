// The input rows of the task and team grids, used with the mouse and keys: a click anywhere
// on "Click here to add a task" starts the task, Escape clears what was typed on the team's
// row, and the refusal of a nameless member points at that row.

#include <gtest/gtest.h>

#include <string>

#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/BalloonHint.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NxGrid.h"

namespace {

using e2e::Utf8;

class GridInputRow : public e2e::E2eTest {
 protected:
  void TearDown() override {
    for (int i = vcl::Screen->FormCount() - 1; i >= 0; --i)
      if (auto* balloon = dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i))) delete balloon;
    e2e::E2eTest::TearDown();
  }
  vcl::TNextGrid& Grid(const char16_t* name) { return vcltest::Find<vcl::TNextGrid>(*ActiveView(), name); }
  static int Column(vcl::TNextGrid& grid, std::u16string_view header) {
    for (int i = 0; i < grid.Columns().Count(); ++i)
      if (grid.Columns()[i]->Header().Caption() == header) return i;
    ADD_FAILURE() << "no column " << Utf8(header);
    return 0;
  }
  // The middle of the input row's cell of that column.
  static vcl::TPoint InputCell(vcl::TNextGrid& grid, int column) {
    const vcl::TRect r = grid.GetCellRect(column, vcl::kNxInputRow);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  static TBalloonHint* Balloon() {
    for (int i = vcl::Screen->FormCount() - 1; i >= 0; --i)
      if (auto* balloon = dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i))) return balloon;
    return nullptr;
  }
};

// A click on the left part of the row (the ID and the picture columns take no input) opens
// the subject's editor; what is typed becomes the new task.
TEST_F(GridInputRow, AClickAnywhereOnTheTaskInputRowStartsTheSubject) {
  Start();
  DoubleClickTreeNode(u"Tasks");
  vcl::TNextGrid& grid = Grid(u"gvTasks");
  const int rows = grid.RowCount();
  ClickAt(grid, {4, InputCell(grid, 0).Y});
  ASSERT_TRUE(grid.Editing()) << "the click opened no editor";
  EXPECT_EQ(grid.EditingColumn(), Column(grid, u"Subject"));
  TypeText(u"Order labels");
  PressKey(vcl::VK_RETURN);
  ASSERT_EQ(grid.RowCount(), rows + 1);
  EXPECT_EQ(grid.Cells(Column(grid, u"Subject"), rows), u"Order labels");
  Screenshot("task-added");
}

// An e-mail typed on the team's input row, kept by Tab: the first Escape closes the editor
// the row moved to, the next one clears the row.
TEST_F(GridInputRow, EscapeClearsWhatWasTypedOnTheTeamInputRow) {
  Start();
  DoubleClickTreeNode(u"Team Members");
  vcl::TNextGrid& grid = Grid(u"gvTeam");
  const int email = Column(grid, u"E-mail");
  ClickAt(grid, InputCell(grid, email));
  TypeText(u"cy@example.com");
  PressKey(vcl::VK_TAB);
  ASSERT_EQ(grid.Columns()[email]->InputValue(), u"cy@example.com");
  PressKey(vcl::VK_ESCAPE);
  PressKey(vcl::VK_ESCAPE);
  EXPECT_EQ(grid.Columns()[email]->InputValue(), grid.Columns()[email]->DefaultValue());
  Screenshot("team-cleared");
}

// A member with an e-mail and no name is refused by a balloon whose tail points into the
// input row, not at the column headers.
TEST_F(GridInputRow, TheBlankNameBalloonPointsAtTheInputRow) {
  Start();
  DoubleClickTreeNode(u"Team Members");
  vcl::TNextGrid& grid = Grid(u"gvTeam");
  ClickAt(grid, InputCell(grid, Column(grid, u"E-mail")));
  TypeText(u"cy@example.com");
  PressKey(vcl::VK_RETURN);
  TBalloonHint* balloon = Balloon();
  ASSERT_NE(balloon, nullptr) << "no balloon";
  EXPECT_EQ(balloon->lblMessage->Caption(), u"Name cannot be blank.");
  const vcl::TRect row = grid.GetCellRect(Column(grid, u"Name"), vcl::kNxInputRow);
  const int tip = balloon->Top() + balloon->ClientHeight();
  EXPECT_GE(tip, grid.ClientToScreen({0, row.Top}).Y);
  EXPECT_LE(tip, grid.ClientToScreen({0, row.Bottom}).Y);
  Screenshot("balloon");
}

}  // namespace
