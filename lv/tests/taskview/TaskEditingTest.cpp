// The task grid's editing: typed values of existing rows and their refusals, the status
// rules after an edit, the input row with its checks, and the undo records both push.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "groundwork/DateUtil.h"
#include "lv/tests/taskview/TaskViewFixture.h"
#include "lv/viewbase/BalloonHint.h"
#include "platform/base/CalendarMath.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/GridTestKit.h"

using namespace vcl;

namespace {

// Drives the task grid as a user would, by typing into cells, filling the input row and clicking,
// then reads the outcome from the task objects, the cells, the open balloons and the undo steps.
// An added row is finished by a posted message, so a test that enters one pumps the messages
// before it looks at the task list. A balloon can still be open from an earlier edit, so the
// table-driven tests close them before each case and TearDown closes what is left.
constexpr LCID kUserLocale = 1024;

// Builds both the text that is typed and the text expected in the cell, so the comparison holds
// whatever order of day and month the user locale has.
std::u16string DateText(double date) {
  std::u16string text;
  groundwork::ConvertDateToStr(date, u"ddddd", text, kUserLocale);
  return text;
}

// A whole number of days, so the date carries no time of day and two dates compare by day alone.
double Day(int year, int month, int day) {
  return static_cast<double>(platform::calendar::AutomationDay(year, month, day));
}

struct TaskEditingTest : lvtest::TaskViewFixture {
  void TearDown() override {
    // Comes before the base teardown, so that no balloon is still open when the fixture goes.
    lvtest::CloseBalloons();
    lvtest::TaskViewFixture::TearDown();
  }
  // Runs the posted completion of an added row.
  void CompletePostedRow() { Application->ProcessMessages(); }
};

TEST_F(TaskEditingTest, TypedValuesOfExistingRowsReachTheTask) {
  Open();
  CTask* task = RowTask(1);
  // The blanks around the text are dropped before it is stored, and the cell is refilled with the
  // stored text.
  ASSERT_TRUE(vcltest::EditCell(Grid(), tcSubject, 1, u"  Measure again  "));
  EXPECT_EQ(std::u16string(task->GetSubject()), u"Measure again");
  EXPECT_EQ(Grid().Cells(tcSubject, 1), u"Measure again");
  ASSERT_TRUE(vcltest::EditCell(Grid(), tcPriority, 1, u"Lowest"));
  EXPECT_EQ(task->GetPriority(), 5);
  EXPECT_EQ(Grid().Cell(tcPriority, 1).Hint(), u"Lowest - Click to edit priority.");
  ASSERT_TRUE(vcltest::EditCell(Grid(), tcAssignedTo, 1, u"Carol"));
  EXPECT_EQ(std::u16string(task->GetAssignedTo()), u"Carol");
  // The percentage is stored as a fraction: "100%" becomes 1.0, and "0%" is 0.0.
  ASSERT_TRUE(vcltest::EditCell(Grid(), tcPercentComplete, 1, u"100%"));
  EXPECT_DOUBLE_EQ(task->GetPercentComplete(), 1.0);
  EXPECT_EQ(Grid().Cells(tcStatus, 1), u"Completed");  // the status rule refilled the row
  EXPECT_NE(Grid().Cells(tcCompletionDate, 1), u"");
  // Each accepted edit is one step back.
  for (int i = 0; i < 4; ++i) view->OnEditUndoClick();
  // The undo steps run backwards: percentage, assignee, priority, subject. The subject returns
  // only if the fourth step reaches the first edit, so the status and completion date that the
  // rule filled in must share the step of the percentage edit.
  EXPECT_EQ(std::u16string(task->GetSubject()), u"Measure the baseline");
  EXPECT_EQ(task->GetPriority(), 2);
  EXPECT_DOUBLE_EQ(task->GetPercentComplete(), 0.0);
}

TEST_F(TaskEditingTest, DatesOutOfOrderGoBackAndOtherDatesAreNormalised) {
  Open();
  CTask* task = RowTask(1);
  // Taken before the edits, because the last cases clear the due date and the typed dates are all
  // relative to this one.
  const double due = task->GetDueDate();
  struct Case {
    const char* what;
    int column;
    std::u16string typed;
    std::u16string shown;  // the cell afterwards
    // Null where the edit is accepted; the loop then demands that no balloon is open.
    const char16_t* balloon;
  };
  // The cases run on one row and build on each other, so their order matters. With the due date on
  // day D, a start of D+2 is refused and the cell returns to empty, and D-2 is accepted. Only
  // because of that start is a due date of D-4 refused, and its cell returns to D. The last two
  // cases then clear both dates.
  const Case cases[] = {
      {"a start after the due date", tcStartDate, DateText(due + 2), u"",
       u"The start date cannot occur after the due date."},
      {"a start before it", tcStartDate, DateText(due - 2), DateText(due - 2), nullptr},
      {"a due date before the start", tcDueDate, DateText(due - 4), DateText(due),
       u"The due date cannot occur before the start date."},
      {"clearing the due date", tcDueDate, u"None", u"", nullptr},
      {"no date clears it", tcStartDate, u"soon", u"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lvtest::CloseBalloons();
    vcltest::EditCell(Grid(), c.column, 1, c.typed);
    EXPECT_EQ(Grid().Cells(c.column, 1), c.shown);
    const std::vector<std::u16string> balloons = lvtest::OpenBalloons();
    if (c.balloon)
      EXPECT_EQ(balloons, std::vector<std::u16string>{c.balloon});
    else
      EXPECT_TRUE(balloons.empty());
  }
  // A cleared date is stored as 0, for "None" as well as for text that is not a date.
  EXPECT_EQ(task->GetDueDate(), 0);
  EXPECT_EQ(task->GetStartDate(), 0);
}

TEST_F(TaskEditingTest, TheInputRowMakesATaskOnlyWithASubjectAndOrderedDates) {
  Open();
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::u16string>> values;
    const char16_t* balloon;  // null: accepted
  };
  // The balloon has three meanings: null for an accepted row, an empty text for a row refused
  // silently, and any other text for a refusal with that message. The last case shows that a start
  // date alone has nothing to be out of order with.
  const Case cases[] = {
      {"untouched", {}, u""},
      // (a click on a date of the empty row starts the subject: a blank one opens the row)
      {"a blank subject and a due date",
       {{tcSubject, u" "}, {tcDueDate, DateText(Day(2030, 5, 1))}},
       u"A valid 'subject' is required."},
      {"start after due",
       {{tcSubject, u"Plan"}, {tcStartDate, DateText(Day(2030, 5, 5))}, {tcDueDate, DateText(Day(2030, 5, 1))}},
       u"The due date cannot occur before the start date."},
      {"completion before actual start",
       {{tcSubject, u"Plan"},
        {tcActualStartDate, DateText(Day(2030, 5, 5))},
        {tcCompletionDate, DateText(Day(2030, 5, 1))}},
       u"The completion date cannot occur before the actual start date."},
      {"one date only", {{tcSubject, u"Plan"}, {tcStartDate, DateText(Day(2030, 5, 5))}}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lvtest::CloseBalloons();
    // Counted anew for each case, since an accepted row leaves its task in the list.
    const int before = Tasks()->GetTasks()->GetCount();
    if (c.values.empty())
      Grid().AcceptInput();
    else
      vcltest::EnterInputRow(Grid(), c.values);
    // Has to come before the balloons and the task count are read, as the row is completed only
    // when the posted message is handled.
    CompletePostedRow();
    const std::vector<std::u16string> balloons = lvtest::OpenBalloons();
    if (!c.balloon) {
      EXPECT_EQ(Tasks()->GetTasks()->GetCount(), before + 1);
      EXPECT_TRUE(balloons.empty());
    } else {
      EXPECT_EQ(Tasks()->GetTasks()->GetCount(), before);
      EXPECT_EQ(balloons, *c.balloon ? std::vector<std::u16string>{c.balloon} : std::vector<std::u16string>{});
    }
    // Puts the defaults back into the input row, so that a date or subject typed for one case
    // cannot take part in the checks of the next.
    for (int column = 0; column < Grid().Columns().Count(); ++column)
      Grid().Columns()[column]->SetInputValue(Grid().Columns()[column]->DefaultValue());
  }
}

TEST_F(TaskEditingTest, ANewTaskTakesOverTheInputTaskAndIsOneUndoStep) {
  Open();
  // Remembered before the entry, because the view has another input task afterwards.
  CTask* input = view->InputTask();
  ASSERT_TRUE(vcltest::EnterInputRow(Grid(), {{tcSubject, u"Draw the map"}, {tcPriority, u"High"}}));
  CompletePostedRow();
  ASSERT_EQ(Tasks()->GetTasks()->GetCount(), 4);
  CTask* task = Tasks()->GetTasks()->GetAt(3);
  // The same object moves into the list instead of being copied, so a pointer to the input task
  // must not be kept as one across an accepted row.
  EXPECT_EQ(task, input);
  EXPECT_NE(view->InputTask(), input);
  EXPECT_EQ(task->GetTag(), 4);
  EXPECT_EQ(std::u16string(task->GetSubject()), u"Draw the map");
  EXPECT_EQ(task->GetPriority(), 2);
  // Looked up by the task object, so the test does not depend on where the grid places the new
  // row.
  const int row = Grid().FindObjectRow(tcImage, task);
  ASSERT_GE(row, 0);
  EXPECT_EQ(Grid().Cells(tcID, row), u"4");
  EXPECT_EQ(Grid().Cells(tcTool, row), u"0");
  EXPECT_EQ(Grid().Cell(tcTool, row).Hint(), u"Click to add a value");
  EXPECT_EQ(Grid().Cells(tcStatus, row), u"Not Started");
  view->OnEditUndoClick();
  EXPECT_EQ(Tasks()->GetTasks()->GetCount(), 3);
  EXPECT_EQ(Grid().RowCount(), 3);
  view->OnEditRedoClick();
  ASSERT_EQ(Tasks()->GetTasks()->GetCount(), 4);
  // Fetched from the list again, so the check does not rely on redo bringing back the same object.
  EXPECT_EQ(std::u16string(Tasks()->GetTasks()->GetAt(3)->GetSubject()), u"Draw the map");
}

TEST_F(TaskEditingTest, AddedUnderAFilterTheTaskStaysAndTheCaptionCounts) {
  Open();
  view->SetFilter(tfHighPriority);
  ASSERT_TRUE(vcltest::EnterInputRow(Grid(), {{tcSubject, u"Normal one"}}));
  CompletePostedRow();
  // One row passed the filter before, and the new one is shown in addition: 1 + 1 rows of 3 + 1
  // tasks.
  EXPECT_EQ(Grid().RowCount(), 2);
  EXPECT_EQ(view->Caption(), u"Tasks - showing 2 of 4");
}

// The window of a combo box's open list; null while it is closed.
TControl* OpenList(TCustomComboBox& combo) {
  auto* window = dynamic_cast<TControl*>(combo.FindComponent(u"DropDownList"));
  // Finding the window is not enough: it must be visible and the combo box must report its list as
  // dropped.
  return window && window->Visible() && combo.DroppedDown() ? window : nullptr;
}

// Assigned To drops its list on screen, from a click on the editor's arrow and from
// Alt+Down on the cell, and a click on a name assigns the task.
TEST_F(TaskEditingTest, TheAssignedToListOpensFromItsArrowAndAltDown) {
  Open();
  auto& column = static_cast<TNxComboBoxColumn&>(*Grid().Columns()[tcAssignedTo]);
  // Known entries in a known order, so that a click position can be worked out for one of them.
  column.Items().Clear();
  for (const char16_t* name : {u"Ann Lee", u"Ben Ode", u"Cy Dale"}) column.Items().Add(name);
  const TRect cell = Grid().GetCellRect(tcAssignedTo, 0);
  const TPoint middle{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2};
  vcltest::PhysicalClick(Grid(), middle);
  vcltest::PhysicalDoubleClick(Grid(), middle);
  auto* combo = dynamic_cast<TCustomComboBox*>(Grid().InplaceEditor());
  ASSERT_NE(combo, nullptr);
  // Five pixels in from the right edge and at half height, which is on the arrow.
  vcltest::PhysicalClick(*combo, {combo->Width() - 5, combo->Height() / 2});
  TControl* list = OpenList(*combo);
  ASSERT_NE(list, nullptr) << "a click on the arrow opens the list";
  vcltest::SaveScreenshot(*view, "task-assigned-to-list.png");
  // One item height down skips the first name, and the few extra pixels put the click inside the
  // second, "Ben Ode".
  vcltest::PhysicalClick(*list, {10, 1 + combo->ItemHeight() + 3});
  EXPECT_EQ(OpenList(*combo), nullptr);
  // The click only picks the name in the editor; Return ends the editing before the task is read.
  vcltest::PhysicalKey(*combo, VK_RETURN);
  EXPECT_EQ(std::u16string(RowTask(0)->GetAssignedTo()), u"Ben Ode");

  vcltest::PhysicalKey(Grid(), VK_DOWN, ssAlt);
  // Asked for again, because the earlier pointer belongs to an edit that has ended.
  combo = dynamic_cast<TCustomComboBox*>(Grid().InplaceEditor());
  ASSERT_NE(combo, nullptr) << "Alt+Down opens the cell's editor";
  EXPECT_NE(OpenList(*combo), nullptr) << "with its list";
}

TEST_F(TaskEditingTest, InTheInputRowTheStatusRulesAdjustTheOtherValues) {
  Open();
  // A failed ASSERT leaves only this lambda, not the test, so the checks after the call still run.
  auto choose = [this](int column, const std::u16string& text) {
    ASSERT_TRUE(Grid().EditCell(column, kNxInputRow));
    auto* combo = dynamic_cast<TCustomComboBox*>(Grid().InplaceEditor());
    ASSERT_NE(combo, nullptr);
    combo->SetText(text);
    Grid().ApplyEditing();
  };
  choose(tcPercentComplete, u"100%");
  EXPECT_EQ(Grid().Columns()[tcStatus]->InputValue(), u"Completed");
  EXPECT_NE(Grid().Columns()[tcCompletionDate]->InputValue(), u"");
  // Relies on the step before: the status has to take back the percentage and the completion date
  // that "100%" brought in. The values are read from the columns' input values because the row has
  // not been accepted.
  choose(tcStatus, u"Not Started");
  EXPECT_EQ(Grid().Columns()[tcPercentComplete]->InputValue(), u"0%");
  EXPECT_EQ(Grid().Columns()[tcCompletionDate]->InputValue(), u"");
}

}  // namespace
