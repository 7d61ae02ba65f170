// The input rows of the task and team grids, used with the mouse and keys: a click anywhere
// on "Click here to add a task" starts the task, Escape clears what was typed on the team's
// row, the refusal of a nameless member points at that row, rows typed at a typist's speed
// are each kept whole (tasks, members, the process data's inputs), Tab from wherever a
// click started the row goes on to the next field, Ctrl+V in a cell editor pastes once, and
// so does a middle click with the primary selection.

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/BalloonHint.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/testkit/ClipboardInPlace.h"
#include "platform/vcl/testkit/DisplayTestKit.h"

namespace {

using e2e::Utf8;

std::u16string Utf16(int number) {
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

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
  // The middle of the input row's cell of that column, scrolled into view first as a user
  // scrolls a grid wider than its window.
  static vcl::TPoint InputCell(vcl::TNextGrid& grid, int column) {
    grid.ScrollToColumn(column);
    const vcl::TRect r = grid.GetCellRect(column, vcl::kNxInputRow);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // The first `count` columns that Tab visits on the input row from `from` (included).
  static std::vector<int> TabOrder(vcl::TNextGrid& grid, int from, std::size_t count) {
    std::vector<int> columns;
    for (int p = grid.Columns()[from]->Position(); p < grid.Columns().Count() && columns.size() < count; ++p) {
      vcl::TNxCustomColumn* c = grid.Columns().AtPosition(p);
      if (c->Visible() && c->HasOption(vcl::coCanInput)) columns.push_back(c->Index());
    }
    EXPECT_EQ(columns.size(), count) << "fields to type into";
    return columns;
  }
  // The texts of the grid's rows in these columns, one vector per row.
  static std::vector<std::vector<std::u16string>> Rows(vcl::TNextGrid& grid, const std::vector<int>& columns) {
    std::vector<std::vector<std::u16string>> rows;
    for (int row = 0; row < grid.RowCount(); ++row) {
      std::vector<std::u16string>& texts = rows.emplace_back();
      for (int column : columns) texts.push_back(grid.Cells(column, row));
    }
    return rows;
  }
  // Queues a row as a typist types it: a click on the input row's cell of `firstColumn`,
  // the values with Tab between them, Enter, and the pause before the next row's click.
  // After `turnAfter` keys of the row the test pumps: the keys before were waiting while
  // the previous row was stored, the ones after come once the program had its turn.
  void QueueRow(e2e::QueuedInput& typist, vcl::TNextGrid& grid, int firstColumn,
                const std::vector<std::u16string>& values, std::size_t turnAfter) {
    typist.Click(grid, [&grid, firstColumn] { return InputCell(grid, firstColumn); });
    std::size_t keys = 0;
    auto key = [&](auto&& send) {
      if (keys++ == turnAfter) Pump();
      send();
    };
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) key([&] { typist.Key(vcl::VK_TAB); });
      for (char16_t c : values[i]) key([&] { typist.Type(std::u16string(1, c)); });
    }
    key([&] { typist.Key(vcl::VK_RETURN); });
    typist.Pause(400);
  }
  // Types the rows at speed, the program's turn after a different number of keys in each.
  void TypeRowsFast(vcl::TNextGrid& grid, int firstColumn, const std::vector<std::vector<std::u16string>>& rows) {
    e2e::QueuedInput typist;
    for (std::size_t i = 0; i < rows.size(); ++i) QueueRow(typist, grid, firstColumn, rows[i], (i * 7) % 40);
    Pump();
  }
  // Saves, starts the program again on the saved file and opens the view of that node.
  vcl::TNextGrid& SavedAndOpenedAgain(const char16_t* node, const char16_t* grid) {
    Save();
    EXPECT_TRUE(Exit()) << "saved, nothing is left to ask";
    Stop();
    Start();
    DoubleClickTreeNode(node);
    return Grid(grid);
  }
  // The input row's Return added one task whose subject is `text`, and the saved file holds it.
  void ExpectOneTaskAddedAndSaved(vcl::TNextGrid& grid, int subject, int rows, const char* text) {
    ASSERT_EQ(grid.RowCount(), rows + 1);
    EXPECT_EQ(Utf8(grid.Cells(subject, rows)), text);
    vcl::TNextGrid& saved = SavedAndOpenedAgain(u"Tasks", u"gvTasks");
    ASSERT_EQ(saved.RowCount(), rows + 1);
    EXPECT_EQ(Utf8(saved.Cells(subject, rows)), text) << "saved";
  }
  // Each typed row is in the grid once, whole.
  static void ExpectEachRowOnce(const std::vector<std::vector<std::u16string>>& shown,
                                const std::vector<std::vector<std::u16string>>& typed) {
    std::string all;
    for (const std::vector<std::u16string>& row : shown) {
      for (const std::u16string& text : row) all += "[" + Utf8(text) + "]";
      all += "\n";
    }
    for (const std::vector<std::u16string>& row : typed)
      EXPECT_EQ(std::count(shown.begin(), shown.end(), row), 1) << "row " << Utf8(row[0]) << " in\n" << all;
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

// Rows typed at speed while the program is slow to take its turn: the fields with Tab
// between them, Enter, and 0.4 s later the click on the input row for the next one. What
// comes while a row is stored belongs to the next row, and every row is in the saved file.
// Thirty tasks (subject, owner, start and due date); five members (the name and the three
// fields Tab goes to from it, as the grid shows them); eight inputs of the process data by
// name (the grid sorts by it), whose row after Enter is made ready by a step the view leaves
// for after the Enter, what was typed on meanwhile waiting for it.
TEST_F(GridInputRow, RowsTypedAtSpeedAreEachKeptWhole) {
  using TRows = std::vector<std::vector<std::u16string>>;
  struct Case {
    const char16_t* node;
    const char16_t* grid;
    // The columns typed into, in their order.
    std::function<std::vector<int>(vcl::TNextGrid&)> fields;
    std::function<TRows()> rows;
  };
  const Case cases[] = {
      {u"Tasks", u"gvTasks",
       [](vcl::TNextGrid& grid) {
         return std::vector<int>{Column(grid, u"Subject"), Column(grid, u"Assigned To"),
                                 Column(grid, u"Planned Start Date"), Column(grid, u"Due Date")};
       },
       [] {
         TRows typed;
         const char16_t* owners[] = {u"Ana Ruiz", u"Ben Cho", u"Dana Fox"};
         for (int i = 1; i <= 30; ++i)
           typed.push_back({u"Task " + Utf16(i) + u": step " + Utf16(31 - i), owners[i % 3],
                            u"1/" + Utf16(i) + u"/2027", u"3/" + Utf16(i) + u"/2027"});
         return typed;
       }},
      {u"Team Members", u"gvTeam", [](vcl::TNextGrid& grid) { return TabOrder(grid, Column(grid, u"Name"), 4); },
       [] {
         TRows typed;
         for (int i = 1; i <= 5; ++i)
           typed.push_back({u"Member " + Utf16(i), u"m" + Utf16(i) + u"@example.com", u"555-010" + Utf16(i),
                            u"555-020" + Utf16(i)});
         return typed;
       }},
      {u"Process Map Data", u"gvInput", [](vcl::TNextGrid& grid) { return std::vector<int>{Column(grid, u"Name")}; },
       [] {
         TRows typed;
         for (int i = 1; i <= 8; ++i) typed.push_back({u"Scan rate " + Utf16(i)});
         return typed;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.node));
    Start();
    DoubleClickTreeNode(c.node);
    vcl::TNextGrid& grid = Grid(c.grid);
    const int rowsBefore = grid.RowCount();
    const TRows typed = c.rows();
    TypeRowsFast(grid, c.fields(grid)[0], typed);
    Screenshot("typed");
    EXPECT_EQ(grid.RowCount(), rowsBefore + int(typed.size()));
    vcl::TNextGrid& saved = SavedAndOpenedAgain(c.node, c.grid);
    ExpectEachRowOnce(Rows(saved, c.fields(saved)), typed);
    EXPECT_EQ(saved.RowCount(), rowsBefore + int(typed.size()));
    ASSERT_TRUE(Exit()) << "the project is closed before the next case opens it";
    Stop();
  }
}

// A click on the Priority picture of the empty input row, where the row's caption shows,
// starts the subject: what is typed then is the subject, and Tab goes on field by field,
// each value kept in its own field. Once the row holds a value a click there chooses the
// priority.
TEST_F(GridInputRow, AClickOnThePriorityOfTheEmptyTaskRowStartsTheSubject) {
  Start();
  DoubleClickTreeNode(u"Tasks");
  vcl::TNextGrid& grid = Grid(u"gvTasks");
  const int priority = Column(grid, u"Priority");
  ClickAt(grid, InputCell(grid, priority));
  Screenshot("clicked");
  EXPECT_EQ(grid.EditingColumn(), Column(grid, u"Subject")) << "the caption's click starts the subject";
  const std::vector<std::u16string> row = {u"Order labels", u"Ana Ruiz", u"1/4/2027", u"1/8/2027"};
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i > 0) PressKey(vcl::VK_TAB);
    TypeText(row[i]);
  }
  PressKey(vcl::VK_TAB);  // the due date kept before the grid scrolls back to the priority
  ClickAt(grid, InputCell(grid, priority));
  EXPECT_EQ(grid.EditingColumn(), priority) << "the row holds values: the click chooses the priority";
  Screenshot("typed");
  PressKey(vcl::VK_RETURN);
  vcl::TNextGrid& saved = SavedAndOpenedAgain(u"Tasks", u"gvTasks");
  ExpectEachRowOnce(Rows(saved, {Column(saved, u"Subject"), Column(saved, u"Assigned To"),
                                 Column(saved, u"Planned Start Date"), Column(saved, u"Due Date")}),
                    {row});
}

// The same for every other cell of the empty row that takes no text, each date cell and
// each list: the click starts the subject, the task typed on with Tab is saved whole, and no
// subject becomes a date, so none of the tasks is left "Completed".
TEST_F(GridInputRow, AClickOnADateOrListCellOfTheEmptyTaskRowStartsTheSubject) {
  Start();
  DoubleClickTreeNode(u"Tasks");
  vcl::TNextGrid& grid = Grid(u"gvTasks");
  const int rowsBefore = grid.RowCount();
  std::vector<std::vector<std::u16string>> typed;
  for (const char16_t* header :
       {u"Planned Start Date", u"Due Date", u"Actual Start Date", u"Completion Date", u"Status", u"% Complete"}) {
    SCOPED_TRACE(Utf8(header));
    ClickAt(grid, InputCell(grid, Column(grid, header)));
    EXPECT_EQ(grid.EditingColumn(), Column(grid, u"Subject")) << "the click on the empty row starts the subject";
    typed.push_back({u"Check " + std::u16string(header), u"Ana Ruiz", u"1/4/2027", u"1/8/2027"});
    for (std::size_t i = 0; i < typed.back().size(); ++i) {
      if (i > 0) PressKey(vcl::VK_TAB);
      TypeText(typed.back()[i]);
    }
    PressKey(vcl::VK_RETURN);
  }
  Screenshot("typed");
  vcl::TNextGrid& saved = SavedAndOpenedAgain(u"Tasks", u"gvTasks");
  ASSERT_EQ(saved.RowCount(), rowsBefore + int(typed.size()));
  ExpectEachRowOnce(Rows(saved, {Column(saved, u"Subject"), Column(saved, u"Assigned To"),
                                 Column(saved, u"Planned Start Date"), Column(saved, u"Due Date")}),
                    typed);
  for (int row = rowsBefore; row < saved.RowCount(); ++row)
    EXPECT_EQ(Utf8(saved.Cells(Column(saved, u"Status"), row)), "Not Started") << "row " << row;
}

// One Escape on an input row whose first value Tab already kept clears the row: Enter then
// adds nothing, and the next row typed there holds only its own values, in the task grid
// as in the team grid.
TEST_F(GridInputRow, OneEscapeClearsTheInputRow) {
  struct Case {
    const char16_t* node;
    const char16_t* grid;
    const char16_t* first;
  };
  const Case cases[] = {{u"Tasks", u"gvTasks", u"Subject"}, {u"Team Members", u"gvTeam", u"Name"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.node));
    Start();
    DoubleClickTreeNode(c.node);
    vcl::TNextGrid& grid = Grid(c.grid);
    const int rows = grid.RowCount();
    const std::vector<int> fields = TabOrder(grid, Column(grid, c.first), 2);
    ClickAt(grid, InputCell(grid, fields[0]));
    TypeText(u"Dropped");
    PressKey(vcl::VK_TAB);
    TypeText(u"Gone");
    PressKey(vcl::VK_ESCAPE);
    Screenshot("escaped");
    EXPECT_EQ(grid.Columns()[fields[0]]->InputValue(), grid.Columns()[fields[0]]->DefaultValue());
    PressKey(vcl::VK_RETURN);
    EXPECT_EQ(grid.RowCount(), rows) << "Enter on the cleared row added one";
    ClickAt(grid, InputCell(grid, fields[1]));
    TypeText(u"Second");
    PressKey(vcl::VK_TAB);
    ClickAt(grid, InputCell(grid, fields[0]));
    TypeText(u"Kept");
    PressKey(vcl::VK_RETURN);
    vcl::TNextGrid& saved = SavedAndOpenedAgain(c.node, c.grid);
    const std::vector<std::vector<std::u16string>> shown = Rows(saved, fields);
    ExpectEachRowOnce(shown, {{u"Kept", u"Second"}});
    EXPECT_EQ(saved.RowCount(), rows + 1);
    ASSERT_TRUE(Exit());
    Stop();
  }
}

// Ctrl+V in the cell editor of an existing row pastes the clipboard's text once, in the
// task grid (whose key filter also watches Ctrl+V) as in the team grid; a copied table
// gives its first line.
TEST_F(GridInputRow, CtrlVInACellEditorPastesOnce) {
  vcltest::TClipboardInPlace clipboard;  // the process's own, not the desktop's
  struct Case {
    const char16_t* node;
    const char16_t* grid;
    const char16_t* column;
    const char16_t* copied;
    const char16_t* pasted;
  };
  const Case cases[] = {{u"Tasks", u"gvTasks", u"Subject", u"ABC", u"ABC"},
                        {u"Tasks", u"gvTasks", u"Subject", u"Step\tOwner\r\nNext\tOther\r\n", u"Step\tOwner"},
                        {u"Team Members", u"gvTeam", u"Name", u"ABC", u"ABC"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.node) + " " + Utf8(c.copied));
    Start();
    DoubleClickTreeNode(c.node);
    vcl::TNextGrid& grid = Grid(c.grid);
    ASSERT_GT(grid.RowCount(), 0);
    const int column = Column(grid, c.column);
    const vcl::TRect cell = grid.GetCellRect(column, 0);
    ClickAt(grid, {(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
    PressKey(vcl::VK_F2);
    ASSERT_TRUE(grid.Editing()) << "no editor";
    PressKey('A', vcl::ssCtrl);
    vcl::Clipboard().SetAsText(c.copied);
    PressControlKey('V');
    PressKey(vcl::VK_RETURN);
    EXPECT_EQ(grid.Cells(column, 0), c.pasted);
    Save();
    ASSERT_TRUE(Exit());
    Stop();
    Start();
    DoubleClickTreeNode(c.node);
    EXPECT_EQ(Grid(c.grid).Cells(column, 0), c.pasted) << "saved";
    ASSERT_TRUE(Exit());
    Stop();
  }
}

// A middle click in the task input row's cell editor pastes the primary selection's text
// once, where the click fell (the start of what was typed), and the new task keeps it.
TEST_F(GridInputRow, AMiddleClickInACellEditorPastesThePrimarySelection) {
  vcltest::TClipboardInPlace clipboard, selection(vcltest::EClipboardKind::kPrimarySelection);
  Start();
  DoubleClickTreeNode(u"Tasks");
  vcl::TNextGrid& grid = Grid(u"gvTasks");
  const int rows = grid.RowCount(), subject = Column(grid, u"Subject");
  ClickAt(grid, InputCell(grid, subject));
  ASSERT_TRUE(grid.Editing()) << "the click opened no editor";
  TypeText(u"labels");
  vcl::Clipboard().SetAsText(u"not this");
  vcl::PrimarySelection().SetAsText(u"Order \r\nsecond line");
  const vcl::TRect cell = grid.GetCellRect(subject, vcl::kNxInputRow);
  MiddleClickAt(grid, {cell.Left + 3, (cell.Top + cell.Bottom) / 2});
  Pump();
  PressKey(vcl::VK_RETURN);
  ExpectOneTaskAddedAndSaved(grid, subject, rows, "Order labels");
}

// A Chinese input method on the task input row, the row's cell focused with no editor
// open (Escape closed it): "zhongwen" and Space give the characters chosen, whole. The
// input method is played as the window system routes it: while the focused widget takes
// composition each letter goes into the composition shown there, else it goes on as a key;
// Space commits.
TEST_F(GridInputRow, AnInputMethodComposesTheFirstLetterOfACellToo) {
  Start();
  DoubleClickTreeNode(u"Tasks");
  vcl::TNextGrid& grid = Grid(u"gvTasks");
  const int rows = grid.RowCount(), subject = Column(grid, u"Subject");
  ClickAt(grid, InputCell(grid, subject));
  PressKey(vcl::VK_ESCAPE);
  ASSERT_FALSE(grid.Editing()) << "Escape left the editor open";
  QString preedit;
  for (char letter : std::string("zhongwen")) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    if (!focus->inputMethodQuery(Qt::ImEnabled).toBool()) {
      TypeText(std::u16string(1, char16_t(letter)));
      continue;
    }
    preedit += QChar(letter);
    QInputMethodEvent event(preedit, {});
    QApplication::sendEvent(focus, &event);
    Pump();
  }
  ASSERT_TRUE(grid.Editing()) << "the composition opened no editor";
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("中文"));
  QApplication::sendEvent(QApplication::focusWidget(), &commit);
  Pump();
  Screenshot("composed");
  PressKey(vcl::VK_RETURN);
  ExpectOneTaskAddedAndSaved(grid, subject, rows, "中文");
}

// The task rows through the X server: the pointer's click on the input row, then the keys as
// a typist gives them, at full speed with every core busy and at a typist's pace.
class GridInputRowOnDisplay : public GridInputRow {
 protected:
  void SetUp() override {
    LV_SKIP_OFF_REAL_DISPLAY();
    GridInputRow::SetUp();
  }
  struct Pace {
    const char* what;
    int delayMs;
    bool loaded;
  };
  static constexpr Pace kPaces[] = {{"full speed under load", 0, true}, {"a typist's pace", 40, false}};
  // The tasks' view with its window framed by the window manager.
  vcl::TNextGrid& ShownTasks() {
    Start();
    EXPECT_TRUE(vcltest::WaitUntilManaged(Main()));
    DoubleClickTreeNode(u"Tasks");
    return Grid(u"gvTasks");
  }
  // A real click on the input row's cell of that column.
  void ClickInputCell(vcl::TNextGrid& grid, int column) {
    const vcl::TPoint at = InputCell(grid, column);
    Pump();
    vcltest::ClickOnScreen(ShownOnScreen(grid, at));
    vcltest::WaitOnDisplay([&] { return grid.Editing(); }, "the input row's editor", 5000);
  }
  static void Typed(vcltest::ScreenTypist& typist, const std::vector<std::u16string>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) typist.Key("Tab");
      typist.Type(Utf8(values[i]));
    }
    typist.Key("Return");
  }
  // Twenty tasks at 30 ms a key with every core busy, each started by a click on the empty
  // input row's cell of one of `headers` in turn; each is saved whole, and `kept` still
  // shows `value` in every new row.
  void TypeTwentyTasksStartedOn(std::vector<const char16_t*> headers, const char16_t* kept, const char* value) {
    const Pace pace{"30 ms a key under load", 30, true};
    vcl::TNextGrid& grid = ShownTasks();
    const int rowsBefore = grid.RowCount();
    Pump();
    std::vector<vcl::TPoint> cells;
    for (const char16_t* header : headers) cells.push_back(ShownOnScreen(grid, InputCell(grid, Column(grid, header))));
    grid.ScrollToColumn(Column(grid, u"Subject"));
    Pump();
    std::vector<std::vector<std::u16string>> typed;
    const char16_t* owners[] = {u"Ann Lee", u"Ben Ode", u"Carla Diaz"};
    vcltest::ScreenTypist typist(pace.delayMs);
    for (int i = 1; i <= 20; ++i) {
      typed.push_back({u"T" + Utf16(i) + u" Register walk-ins", owners[i % 3], u"1/" + Utf16(i) + u"/2027",
                       u"2/" + Utf16(i) + u"/2027"});
      typist.Click(cells[std::size_t(i) % cells.size()]);
      Typed(typist, typed.back());
    }
    EXPECT_TRUE(TypeAt(pace, typist));
    Screenshot("typed");
    EXPECT_EQ(grid.RowCount(), rowsBefore + 20);
    vcl::TNextGrid& saved = SavedAndOpenedAgain(u"Tasks", u"gvTasks");
    ExpectEachRowOnce(Rows(saved, {Column(saved, u"Subject"), Column(saved, u"Assigned To"),
                                   Column(saved, u"Planned Start Date"), Column(saved, u"Due Date")}),
                      typed);
    const int keptColumn = Column(saved, kept);
    for (int row = rowsBefore; row < saved.RowCount(); ++row)
      EXPECT_EQ(Utf8(saved.Cells(keptColumn, row)), value) << "row " << row;
  }
  static bool TypeAt(const Pace& pace, const vcltest::ScreenTypist& typist) {
    std::unique_ptr<vcltest::EveryCoreBusy> load;
    if (pace.loaded) load = std::make_unique<vcltest::EveryCoreBusy>();
    return vcltest::TypeWhileDelivering(typist, 1500);
  }
};

// Twenty tasks, each started by the pointer's click on the Priority picture of the empty
// input row and typed at 30 ms a key with every core busy (subject, owner, start and due
// with Tab, Enter): every value is saved in its own column, and no priority changes.
TEST_F(GridInputRowOnDisplay, TwentyTasksStartedOnThePriorityPictureKeepEachValueInItsColumn) {
  TypeTwentyTasksStartedOn({u"Priority"}, u"Priority", "Normal");
}

// Twenty tasks, each started by the pointer's click on a date cell of the empty input row
// (the four in turn), typed the same way: every value is saved in its own column, and every
// task is still "Not Started".
TEST_F(GridInputRowOnDisplay, TwentyTasksStartedOnADateCellKeepEachValueInItsColumn) {
  TypeTwentyTasksStartedOn({u"Planned Start Date", u"Due Date", u"Actual Start Date", u"Completion Date"}, u"Status",
                           "Not Started");
}

// Forty tasks typed without a pause (subject, owner, start and due with Tab, Enter): every
// key of every row lands, and each task is saved whole.
TEST_F(GridInputRowOnDisplay, FortyTasksTypedAtFullSpeedAreEachSavedWhole) {
  for (const Pace& pace : {kPaces[0]}) {
    SCOPED_TRACE(pace.what);
    vcl::TNextGrid& grid = ShownTasks();
    const int rowsBefore = grid.RowCount();
    ClickInputCell(grid, Column(grid, u"Subject"));
    std::vector<std::vector<std::u16string>> typed;
    // The team's members, as the owner's list offers them while they are typed.
    const char16_t* owners[] = {u"Ann Lee", u"Ben Ode", u"Carla Diaz", u"Dev Patel"};
    const std::u16string pane = PaneCaption();
    vcltest::ScreenTypist typist(pace.delayMs);
    for (int i = 1; i <= 40; ++i) {
      typed.push_back({u"T" + Utf16(i) + u" check step " + Utf16(41 - i), owners[i % 3],
                       u"1/" + Utf16(1 + i % 28) + u"/2027", u"3/" + Utf16(1 + i % 28) + u"/2027"});
      Typed(typist, typed.back());
    }
    EXPECT_TRUE(TypeAt(pace, typist));
    Screenshot("typed");
    EXPECT_EQ(Utf8(PaneCaption()), Utf8(pane)) << "the task pane stays";
    EXPECT_EQ(grid.RowCount(), rowsBefore + 40);
    vcl::TNextGrid& saved = SavedAndOpenedAgain(u"Tasks", u"gvTasks");
    ExpectEachRowOnce(Rows(saved, {Column(saved, u"Subject"), Column(saved, u"Assigned To"),
                                   Column(saved, u"Planned Start Date"), Column(saved, u"Due Date")}),
                      typed);
    ASSERT_TRUE(Exit());
    Stop();
  }
}

}  // namespace
