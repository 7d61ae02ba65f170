// The task grid as a user sorts, filters and dates its tasks: whatever a Show filter brings
// comes in the order of the sort column's mark, and a due date's calendar turns by keys to
// a month ahead.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "lv/tests/e2e/E2eFixture.h"
#include "platform/base/CalendarMath.h"
#include "platform/base/DateTime.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/testkit/DisplayTestKit.h"

namespace {

using e2e::Utf8;

// On a real display (ctest's .display entry): the task grid's columns, the Due Date column's
// calendar included, all stand inside the window there.
class TaskGridOnDisplay : public e2e::E2eTest {
 protected:
  void SetUp() override {
    LV_SKIP_OFF_REAL_DISPLAY();
    e2e::E2eTest::SetUp();
  }
  vcl::TNextGrid& Tasks() { return vcltest::Find<vcl::TNextGrid>(*ActiveView(), u"gvTasks"); }
  static int Column(vcl::TNextGrid& grid, std::u16string_view header) {
    for (int i = 0; i < grid.Columns().Count(); ++i)
      if (grid.Columns()[i]->Header().Caption() == header) return i;
    ADD_FAILURE() << "no column " << Utf8(header);
    return 0;
  }
  static vcl::TPoint Middle(const vcl::TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
  void ClickHeader(vcl::TNextGrid& grid, int column) {
    ClickAt(grid, Middle(grid.GetCellRect(column, vcl::kNxHeaderRow)));
    Pump();
  }
  // The rows' due dates, and whether they follow the column's mark.
  static std::string DueDates(vcl::TNextGrid& grid, int due) {
    std::string shown;
    for (int row = 0; row < grid.RowCount(); ++row) shown += "[" + Utf8(grid.Cells(due, row)) + "]";
    return shown;
  }
  static double Date(const std::u16string& text) {
    DATE d = 0;
    EXPECT_EQ(platform::VarDateFromStr(text, LOCALE_USER_DEFAULT, 0, &d), S_OK) << Utf8(text);
    return d;
  }
  static bool InMarkedOrder(vcl::TNextGrid& grid, int due) {
    const bool descending = grid.Columns()[due]->SortKind() == vcl::skDescending;
    for (int row = 1; row < grid.RowCount(); ++row) {
      const double before = Date(grid.Cells(due, row - 1)), after = Date(grid.Cells(due, row));
      if (descending ? before < after : before > after) return false;
    }
    return true;
  }
};

// Sorted by due date, latest first; the sample's tasks of Ann Lee lie in the document
// earliest first. Each filter chosen from Actions > Show keeps the latest first.
TEST_F(TaskGridOnDisplay, EachFilterShowsItsRowsInTheOrderOfTheSortMark) {
  Start();
  DoubleClickTreeNode(u"Tasks");
  vcl::TNextGrid& grid = Tasks();
  const int due = Column(grid, u"Due Date");
  ClickHeader(grid, due);
  if (grid.Columns()[due]->SortKind() != vcl::skDescending) ClickHeader(grid, due);
  ASSERT_TRUE(grid.Columns()[due]->Sorted() && grid.Columns()[due]->SortKind() == vcl::skDescending);
  ASSERT_TRUE(InMarkedOrder(grid, due)) << DueDates(grid, due);
  for (const char16_t* filter : {u"My Tasks", u"Uncompleted", u"All Tasks"}) {
    SCOPED_TRACE(Utf8(filter));
    ClickMenuPath(u"Actions", {u"Show", filter});
    Pump();
    ASSERT_GE(grid.RowCount(), 2) << "the sample has two tasks of Ann Lee and two uncompleted";
    EXPECT_TRUE(grid.Columns()[due]->Sorted() && grid.Columns()[due]->SortKind() == vcl::skDescending)
        << "the mark changed";
    EXPECT_TRUE(InMarkedOrder(grid, due)) << DueDates(grid, due);
  }
  Screenshot("all-tasks-latest-first");
}

// F4 on a task's due date opens its calendar; three PageDowns and Enter give the same day
// three months on (the month's last where it has fewer days), kept in the task's row.
TEST_F(TaskGridOnDisplay, ThreePageDownsInADueDatesCalendarGiveADateThreeMonthsAhead) {
  Start();
  DoubleClickTreeNode(u"Tasks");
  vcl::TNextGrid& grid = Tasks();
  const int due = Column(grid, u"Due Date");
  const int row = grid.RowCount() - 1;
  ASSERT_GE(row, 0);
  const std::u16string before = grid.Cells(due, row);
  ClickAt(grid, Middle(grid.GetCellRect(due, row)));
  Pump();
  PressKey(vcl::VK_F4);  // in the cell's editor, or on the selected cell
  Pump();
  vcl::TNxDatePopup* calendar = vcl::DateEditorPopup(grid.InplaceEditor());
  ASSERT_TRUE(calendar && calendar->Opened()) << "F4 opened no calendar";
  namespace cal = platform::calendar;
  const cal::CivilDate from = cal::DateOfAutomationDay(static_cast<std::int64_t>(Date(before)));
  for (int i = 0; i < 3; ++i) PressKey(vcl::VK_NEXT);
  Pump();
  ASSERT_TRUE(calendar->Opened()) << "PageDown closed the calendar";
  Screenshot("calendar-three-months-on");
  PressKey(vcl::VK_RETURN);
  Pump();
  EXPECT_FALSE(grid.Editing());
  const int index = from.year * 12 + from.month - 1 + 3;
  const int year = index / 12, month = index % 12 + 1;
  const double expected = cal::AutomationDay(year, month, std::min(from.day, cal::DaysInMonth(year, month)));
  EXPECT_EQ(Utf8(grid.Cells(due, row)), Utf8(vcl::ShortDateText(expected))) << "was " << Utf8(before);
}

}  // namespace
