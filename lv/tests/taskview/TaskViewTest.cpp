// The task view's frame and grid: construction, the grid state read from and written into
// the document, rows following the task list, the filters, sorting, the header menu and
// the red text of overdue tasks.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/document/PageSetup.h"
#include "core/globaldata/DataDocument.h"
#include "groundwork/NumberUtil.h"
#include "lv/ViewGuids.h"
#include "lv/projecttree/ViewFactory.h"
#include "lv/tests/taskview/TaskViewFixture.h"
#include "lv/tests/viewbase/MenuDump.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/testkit/GridTestKit.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"

using namespace vcl;

namespace {

using TaskViewTest = lvtest::TaskViewFixture;

TEST_F(TaskViewTest, OpensWithTheFixedColumnsAndARowPerTaskSortedById) {
  // Opening the view replaces whatever name the document had.
  Tasks()->SetName(u"Old");
  Open();
  EXPECT_EQ(Tasks()->GetName(), std::u16string(u"Tasks"));
  // The loop below indexes the columns, so a wrong count has to end the test here.
  ASSERT_EQ(Grid().Columns().Count(), kTaskFixedColumns);
  // The position in this list is the column index: the picture column 0 has no caption, and
  // Subject is 4.
  const std::vector<std::u16string> headers = {u"",
                                               u"Priority",
                                               u"Tool",
                                               u"ID",
                                               u"Subject",
                                               u"Assigned To",
                                               u"Planned Start Date",
                                               u"Due Date",
                                               u"Actual Start Date",
                                               u"Completion Date",
                                               u"Status",
                                               u"% Complete"};
  for (int column = 0; column < kTaskFixedColumns; ++column)
    EXPECT_EQ(Grid().Columns()[column]->Header().Caption(), headers[column]) << column;
  // The ID column is hidden and still the one the rows are sorted by.
  EXPECT_FALSE(Grid().Columns()[tcID]->Visible());
  EXPECT_TRUE(Grid().Columns()[tcSubject]->Visible());
  EXPECT_EQ(Subjects(), u"Write the charter|Measure the baseline|Pick the team");
  EXPECT_EQ(view->GetSortColumn(), tcID);
  EXPECT_TRUE(Grid().Columns()[tcID]->Sorted());
  EXPECT_EQ(Grid().Cells(tcPriority, 1), u"High");
  EXPECT_EQ(Grid().Cell(tcPriority, 1).Hint(), u"High - Click to edit priority.");
  // Completion is stored as a fraction, so the fixture's 1 shows as 100%.
  EXPECT_EQ(Grid().Cells(tcPercentComplete, 2), u"100%");
  EXPECT_EQ(Grid().Cells(tcStatus, 2), u"Completed");  // the status rules ran on the task
  EXPECT_EQ(Grid().InputCaption(), u"Click here to add a task");
  EXPECT_EQ(view->Caption(), u"Tasks");
  EXPECT_EQ(std::u16string(Tasks()->GetPageSetup()->GetLayoutStyle()), u"Table");
  EXPECT_EQ(view->GetPrintStyles(), (std::vector<std::u16string>{u"Memo", u"Table"}));
  GUID type{};
  view->GetViewTypeId(type);
  EXPECT_EQ(type, CLSID_TTaskView);
  EXPECT_NE(view->GetMenuContainer(u"MAIN"), nullptr);
  // Container names are found regardless of case, and an unknown name such as "file" gives null.
  EXPECT_EQ(view->GetMenuContainer(u"main"), view->GetMenuContainer(u"Main"));
  EXPECT_NE(view->GetMenuContainer(u"view"), nullptr);
  EXPECT_EQ(view->GetMenuContainer(u"file"), nullptr);
}

TEST_F(TaskViewTest, TheViewFactoryMakesTheTaskView) {
  ViewConstructor construct = nullptr;
  ViewFollowUp followUp = nullptr;
  ASSERT_TRUE(FindViewClass(CLSID_TTaskView, construct, followUp));
  ASSERT_NE(construct, nullptr);
  // Stored in the fixture's view so that TearDown deletes it. The static_cast checks nothing; the
  // dynamic_cast on the next line shows what class was really made.
  view = static_cast<TTaskView*>(construct(nullptr, nullptr, Tasks()));
  EXPECT_NE(dynamic_cast<TTaskView*>(view), nullptr);
}

TEST_F(TaskViewTest, AnotherDocumentGivesAViewWithoutRows) {
  // The data document is no task document, so the view has to cope without a task list.
  view = vcl::New<TTaskView>(nullptr, nullptr, static_cast<CDocument*>(project.GetDataDoc()));
  view->InitView();
  EXPECT_EQ(view->GetTaskDocument(), nullptr);
  EXPECT_EQ(Grid().RowCount(), 0);
  view->SaveGridState();  // nothing to write into
}

TEST_F(TaskViewTest, TheStoredGridStateIsReadBackAndBadValuesAreIgnored) {
  struct Case {
    const char* what;
    std::map<std::u16string, std::u16string> state;
    const char16_t* subjects;
    int sortColumn;
    const char16_t* caption;
  };
  // The values are stored as text. Sort kind 0 is ascending and 1 descending, and column 4 is
  // Subject, so kind 1 with column 4 gives Write, Pick, Measure. A bad kind or column means no
  // sorting at all (-1, rows in list order), while a missing column falls back to the ID.
  const Case cases[] = {
      {"no state", {}, u"Write the charter|Measure the baseline|Pick the team", tcID, u"Tasks"},
      {"the overdue filter", {{u"\\Filter", u"2"}}, u"Write the charter", tcID, u"Tasks - (Overdue)"},
      {"the completed filter", {{u"\\Filter", u"4"}}, u"Pick the team", tcID, u"Tasks - (Completed)"},
      {"high priority", {{u"\\Filter", u"1"}}, u"Measure the baseline", tcID, u"Tasks - (High Priority)"},
      {"an unknown filter shows nothing", {{u"\\Filter", u"9"}}, u"", tcID, u"Tasks"},
      {"sort by subject, descending",
       {{u"\\Sort\\Kind", u"1"}, {u"\\Sort\\Column", u"4"}},
       u"Write the charter|Pick the team|Measure the baseline",
       tcSubject,
       u"Tasks"},
      {"a sort column outside the grid",
       {{u"\\Sort\\Kind", u"0"}, {u"\\Sort\\Column", u"40"}},
       u"Write the charter|Measure the baseline|Pick the team",
       -1,
       u"Tasks"},
      {"a sort kind other than 0 and 1",
       {{u"\\Sort\\Kind", u"7"}, {u"\\Sort\\Column", u"4"}},
       u"Write the charter|Measure the baseline|Pick the team",
       -1,
       u"Tasks"},
      {"a kind without a column gives the default sort",
       {{u"\\Sort\\Kind", u"1"}},
       u"Write the charter|Measure the baseline|Pick the team",
       tcID,
       u"Tasks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The state must be in the document before Open, which is when the view reads it.
    for (const auto& [key, value] : c.state) State()->SetValue(key.c_str(), value.c_str());
    Open();
    EXPECT_EQ(Subjects(), c.subjects);
    EXPECT_EQ(view->GetSortColumn(), c.sortColumn);
    EXPECT_EQ(view->Caption(), c.caption);
    delete view;
    // TearDown deletes view too, so after the last case it must find null.
    view = nullptr;
    // Cleared once the view is gone, so neither the case's own values nor any the view wrote reach
    // the next case.
    State()->Clear();
  }
}

TEST_F(TaskViewTest, ColumnVisibilityPositionAndWidthComeFromTheState) {
  // The number at the end of a key is the column index. Column 3 is the ID, hidden by default, and
  // "1" shows it.
  State()->SetValue(u"\\Visible\\3", u"1");
  // A value of "2" reads as hidden, not as visible.
  State()->SetValue(u"\\Visible\\5", u"2");
  State()->SetValue(u"\\Width\\4", u"300");
  State()->SetValue(u"\\Position\\10", u"1");
  State()->SetValue(u"\\Width\\6", u"abc");
  Open();
  EXPECT_TRUE(Grid().Columns()[tcID]->Visible());
  EXPECT_FALSE(Grid().Columns()[tcAssignedTo]->Visible());
  EXPECT_EQ(Grid().Columns()[tcSubject]->Width(), 300);
  EXPECT_EQ(Grid().Columns()[tcStatus]->Position(), 1);
  EXPECT_EQ(Grid().Columns()[tcStartDate]->Width(), 0);  // no number reads as 0
}

TEST_F(TaskViewTest, TheGridStateIsWrittenBackForEveryColumn) {
  Open();
  Grid().Columns()[tcAssignedTo]->SetVisible(false);
  Grid().ClickHeader(tcSubject);
  view->SetFilter(tfUncompleted);
  // After this call the view's state is expected in the document, although editing goes on.
  view->CommitEdits(ECommitEdits::kKeepEditing);
  // A key that is absent reads as "(none)", which keeps it apart from a key with an empty value.
  auto value = [this](const std::u16string& key) {
    const char16_t* found = State()->FindValue(key.c_str());
    return found ? std::u16string(found) : u"(none)";
  };
  for (int column = 0; column < kTaskFixedColumns; ++column) {
    const std::u16string index = groundwork::BaseIntToStr(column, 10);
    // The conditional binds more loosely than ||, so both comparisons choose "0": column 5 was
    // hidden above, and column 3 is hidden from the start.
    EXPECT_EQ(value(u"\\Visible\\" + index), column == tcAssignedTo || column == tcID ? u"0" : u"1") << column;
    EXPECT_EQ(value(u"\\Position\\" + index), index);
    EXPECT_EQ(value(u"\\Width\\" + index), u"(none)");  // widths are written on a resize
  }
  EXPECT_EQ(value(u"\\Sort\\Column"), u"4");
  // The first click on a header sorts ascending, which is kind 0.
  EXPECT_EQ(value(u"\\Sort\\Kind"), u"0");
  EXPECT_EQ(value(u"\\Filter"), u"5");
  // A resize writes the widths at once, without another CommitEdits.
  Grid().UserResizeColumn(tcSubject, 250);
  EXPECT_EQ(value(u"\\Width\\4"), u"250");
  // every column, not only the resized one
  EXPECT_EQ(value(u"\\Width\\11"), groundwork::BaseIntToStr(Grid().Columns()[tcPercentComplete]->Width(), 10));
}

TEST_F(TaskViewTest, RowsFollowTheTaskListWhateverTheFilter) {
  State()->SetValue(u"\\Filter", u"2");
  Open();
  EXPECT_TRUE(view->FilterItem(tfOverdue)->Checked());
  EXPECT_FALSE(view->FilterItem(tfAll)->Checked());
  ASSERT_EQ(Grid().RowCount(), 1);
  // The filter decides which rows show when it is set; a task added afterwards gets a row without
  // being tested against it.
  CTask* later = AddTask(u"Later", 3, 0);  // not overdue, and still shown
  ASSERT_EQ(Grid().RowCount(), 2);
  EXPECT_EQ(RowTask(1), later);
  // The row follows the task's own change, with no call to the view.
  later->SetSubject(u"Renamed");
  EXPECT_EQ(Grid().Cells(tcSubject, 1), u"Renamed");
  Tasks()->GetTasks()->Remove(later);
  EXPECT_EQ(Grid().RowCount(), 1);
  // A task hidden by the filter is still followed: once shown, its row is current.
  CTask* hidden = Tasks()->GetTasks()->GetAt(1);
  hidden->SetSubject(u"Measured");
  // Setting the filter to all shows the two other tasks again, and the one renamed while hidden
  // appears with its new subject.
  view->SetFilter(tfAll);
  EXPECT_EQ(view->Caption(), u"Tasks");
  EXPECT_EQ(Subjects(), u"Write the charter|Measured|Pick the team");
}

TEST_F(TaskViewTest, MyTasksMatchesTheUserNameAsACaseSensitiveSubstring) {
  // The session lives on the stack, so AddRef and Release return a constant and never free it.
  struct CSession : ISessionService {
    bool IsAvailable() override { return true; }
    int AddRef() override { return 1; }
    int Release() override { return 1; }
    const char16_t* GetName() override { return u"Ann"; }
    const char16_t* GetProject() override { return u""; }
  } session;
  GetServiceBroker()->RegisterService(servicehub::kSessionServiceGuid, &session);
  // With the user "Ann", "Ann Lee" matches because it contains the name, "ann" fails on case and
  // "Bob" has nothing in common.
  Tasks()->GetTasks()->GetAt(0)->SetAssignedTo(u"Ann Lee");
  Tasks()->GetTasks()->GetAt(1)->SetAssignedTo(u"ann");
  Tasks()->GetTasks()->GetAt(2)->SetAssignedTo(u"Bob");
  Open();
  view->SetFilter(tfMyTasks);
  EXPECT_EQ(Subjects(), u"Write the charter");
  EXPECT_EQ(view->Caption(), u"Tasks - (My Tasks)");
  // The broker must let go of the session before the test ends, since the object goes out of scope
  // with it.
  GetServiceBroker()->UnregisterService(servicehub::kSessionServiceGuid);
  // Setting the filter that is already in force still tests the tasks afresh.
  view->SetFilter(tfMyTasks);  // without the service no task is the user's
  EXPECT_EQ(Grid().RowCount(), 0);
}

TEST_F(TaskViewTest, CustomComparisonsOrderPriorityAndPercentComplete) {
  Open();
  // A higher number is a lower priority, so ascending order runs 5, 3, 1, and the tasks come out
  // as first, third, second.
  Tasks()->GetTasks()->GetAt(0)->SetPriority(5);
  Tasks()->GetTasks()->GetAt(1)->SetPriority(1);
  Tasks()->GetTasks()->GetAt(2)->SetPriority(3);
  Grid().SortColumn(tcPriority, /*ascending=*/true);
  EXPECT_EQ(Subjects(), u"Write the charter|Pick the team|Measure the baseline");  // Lowest first
  // The texts go straight into the cells, so the tasks keep their values and the sort sees just
  // these three.
  Grid().Cell(tcPercentComplete, 0).SetAsString(u"");
  Grid().Cell(tcPercentComplete, 1).SetAsString(u"50%");
  Grid().Cell(tcPercentComplete, 2).SetAsString(u"0%");
  Grid().ClickHeader(tcPercentComplete);
  EXPECT_EQ(Grid().Cells(tcPercentComplete, 0), u"");  // empty before 0%
  EXPECT_EQ(Grid().Cells(tcPercentComplete, 1), u"0%");
  EXPECT_EQ(Grid().Cells(tcPercentComplete, 2), u"50%");
  EXPECT_EQ(view->GetSortColumn(), tcPercentComplete);
}

TEST_F(TaskViewTest, TheHeaderMenuListsTheColumnsButImageAndSubject) {
  Open();
  std::vector<int> tags;
  TMenuItem* items = view->HeaderMenu()->Items();
  for (int i = 0; i < items->Count(); ++i) tags.push_back(static_cast<int>(items->Items(i)->Tag()));
  // The tag of a column's item is its column index; 0 and 4 are left out, being the picture and
  // Subject. That makes 10 column items out of 12 columns, followed by four other items.
  EXPECT_EQ(tags, (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 22, 22, 12345, 12345}));
  EXPECT_EQ(view->ColumnsMenu()->Count(), 10);
  view->OnHeaderMenuColumnClick(tcStatus);
  EXPECT_FALSE(Grid().Columns()[tcStatus]->Visible());
  // The check marks are brought up to date by the command pass, so it has to run before they are
  // read.
  view->OnUpdateCommands();
  // Position and column differ because two columns are skipped: item 8 carries tag 10, which is
  // Status.
  EXPECT_FALSE(items->Items(8)->Checked());
  EXPECT_FALSE(view->ColumnsMenu()->Items(8)->Checked());
  EXPECT_TRUE(items->Items(0)->Checked());
}

TEST_F(TaskViewTest, OverdueTasksAreRedExceptInSelectedCells) {
  Open();
  // Calls the grid's formatting event directly. The colour goes in black and is passed by
  // reference, so black coming back means that the event left it alone.
  auto colour = [this](int row, TNxCellState state) {
    TColor color = clBlack;
    TFontStyles style{};
    Grid().OnCellFormating(nullptr, tcSubject, row, color, style, state);
    return color;
  };
  // In a TColor the lowest byte is red, so 255 is pure red.
  EXPECT_EQ(colour(0, 0), TColor(255));
  EXPECT_EQ(colour(0, csSelected), clBlack);
  EXPECT_EQ(colour(1, 0), clBlack);  // due later
  EXPECT_EQ(colour(2, 0), clBlack);  // finished
  // The cast to a whole number cuts off the time of day: 45000.75 becomes 45000, the start of that
  // day.
  const double today = static_cast<double>(static_cast<long long>(groundwork::GetCurrentDate()));
  RowTask(1)->SetDueDate(today);
  EXPECT_EQ(colour(1, 0), clBlack);  // due today is not overdue
}

// Every caption is drawn whole: its text with padding and the sort mark fits the column,
// also for the narrow picture columns whose stored width is the old 20 pixels.
TEST_F(TaskViewTest, EveryHeaderCaptionFitsItsColumn) {
  // Columns 1 and 2 are Priority and Tool; their stored widths are too small for the captions and
  // have to be widened on opening.
  State()->SetValue(u"\\Width\\1", u"20");
  State()->SetValue(u"\\Width\\2", u"20");
  Open();
  TCanvas& canvas = Grid().Canvas();
  // Text can be measured properly only with the font the grid draws in.
  canvas.Font().Assign(Grid().Font());
  // Starts at 1 because the picture column has no caption to fit.
  for (int column = 1; column < kTaskFixedColumns; ++column) {
    const TNxCustomColumn* col = Grid().Columns()[column];
    // The 16 pixels leave room for padding and sort mark: a caption 40 pixels wide needs a column
    // of at least 56.
    EXPECT_GE(col->Width(), canvas.TextWidth(col->Header().Caption()) + 16) << column;
  }
  EXPECT_EQ(Grid().Columns()[tcSubject]->Width(), 213);  // wide enough already
}

// Every item of the containers and the pop-ups as built, with the states of a command pass.
TEST_F(TaskViewTest, TheMenusAreAsKept) {
  Clipboard().Clear();  // Paste follows what earlier tests left there
  Open();
  // Checked and enabled states are set by the command pass, so it runs before the menus are
  // compared.
  view->OnUpdateCommands();
  lvtest::ExpectMenusAsKept(*view, "task");
}

}  // namespace
