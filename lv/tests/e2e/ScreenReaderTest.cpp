// What a screen reader finds of the program through the desktop's accessibility: the main
// window on the sample project (menu bar, toolbar, project tree, task pane), the File menu
// while it is open, the Options dialog and a form's fields in fill-out mode, each by its
// role and its name, walked as a client walks the tree (Qt's accessibility, no bus).

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QJsonObject>
#include <QRect>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "lv/consensusview/BallotPage.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowNode.h"
#include "lv/dialogs/NewViewDialog.h"
#include "lv/dialogs/OptionsDialog.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/DiagramVw.h"
#include "platform/base/CalendarMath.h"
#include "platform/base/DateTime.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/testkit/AccessibleWalk.h"
#include "platform/vcl/testkit/DisplayTestKit.h"
#include "platform/vcl/testkit/GridTestKit.h"
#include "platform/vcl/testkit/PaintCounter.h"
#include "platform/vcl/testkit/ScreenReaderBus.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace {

using vcltest::AccessibleSeen;

struct Named {
  QAccessible::Role role;
  std::u16string name;
  std::u16string value;  // empty: not checked
  const char* what;
};

class ScreenReader : public e2e::E2eTest {
 protected:
  // Each control of `expected` is in the tree as a client walks it now.
  static void ExpectFound(const std::vector<Named>& expected, const char* where) {
    const std::vector<AccessibleSeen> seen = vcltest::WalkAccessible();
    for (const Named& e : expected) {
      const AccessibleSeen* found = vcltest::FindAccessible(seen, e.role, e.name);
      EXPECT_NE(found, nullptr) << where << ": no " << e.what << " \""
                                << QString::fromStdU16String(e.name).toStdString() << "\"; a client sees:\n"
                                << vcltest::DescribeAccessible(seen);
      if (found && !e.value.empty()) {
        EXPECT_EQ(e2e::Utf8(found->value), e2e::Utf8(e.value)) << where << ": " << e.what;
      }
    }
  }
};

TEST_F(ScreenReader, FindsTheNamedControlsOfTheWindowTheFileMenuTheOptionsAndAFormsFields) {
  Start();
  ExpectFound(
      {
          {QAccessible::Window, u"Demo.lvp - Lumivane", u"", "main window"},
          {QAccessible::MenuBar, u"Menu", u"", "menu bar"},
          {QAccessible::MenuItem, u"File", u"", "menu of the menu bar"},
          {QAccessible::MenuItem, u"Tools", u"", "menu of the menu bar"},
          {QAccessible::ToolBar, u"Standard", u"", "toolbar"},
          {QAccessible::Button, u"Save", u"", "toolbar button"},
          {QAccessible::Tree, u"Project Manager", u"", "project tree, named by its panel"},
          {QAccessible::TreeItem, u"Project Charter", u"", "project tree node"},
          {QAccessible::Document, u"Getting Started", u"", "task pane page"},
          {QAccessible::Link, u"Blank project", u"", "task pane link"},
          {QAccessible::StaticText, u"New Project", u"", "task pane text"},
      },
      "the main window");

  bool looked = false;
  WhileMenuOpen(u"File", [&] {
    looked = true;
    ExpectFound(
        {
            {QAccessible::PopupMenu, u"", u"", "open menu"},
            {QAccessible::MenuItem, u"Save", u"", "item of the open menu"},
            {QAccessible::MenuItem, u"Exit", u"", "item of the open menu"},
        },
        "the File menu");
  });
  EXPECT_TRUE(looked);

  looked = false;
  vcltest::ExpectModal(u"TOptionsDialog", [&](vcl::TCustomForm& form) {
    looked = true;
    ExpectFound(
        {
            {QAccessible::Dialog, u"Options", u"", "dialog"},
            {QAccessible::PageTab, u"General", u"", "tab"},
            {QAccessible::PageTab, u"Spelling", u"", "tab"},
            {QAccessible::EditableText, u"Name", u"Ann Lee", "edit named by its label"},
            {QAccessible::ComboBox, u"Display units", u"", "combo box named by its label"},
            {QAccessible::CheckBox, u"Hide inactive toolbars", u"", "check box"},
            {QAccessible::Button, u"OK", u"", "button"},
            {QAccessible::Button, u"Cancel", u"", "button"},
        },
        "Tools > Options");
    form.SetModalResult(vcl::mrCancel);
  });
  ClickMenu(u"Tools", u"Options...");
  EXPECT_TRUE(looked);

  OpenPageView(u"Project Charter");
  ExpectFound(
      {
          {QAccessible::Document, u"Project Charter", u"", "form page"},
          {QAccessible::EditableText, u"Project name", u"Shorten order cycle time", "form field"},
          {QAccessible::EditableText, u"Sponsor", u"Maria Gomez", "form field"},
          {QAccessible::EditableText, u"Goal statement", u"", "form field"},
      },
      "the charter in fill-out mode");
}

}  // namespace

namespace {

using vcltest::BusEvent;
using vcltest::BusObject;
using vcltest::DescribeBus;

// The same program read over the desktop's accessibility bus by a pyatspi client, as a
// screen reader reads it: what Qt's bridge exports of our interfaces, and the events a
// listener hears.
class ScreenReaderOnBus : public e2e::E2eTest {
 protected:
  void SetUp() override {
    LV_SKIP_OFF_ACCESSIBILITY_BUS();
    E2eTest::SetUp();
  }
  // The sample's process map opened from the tree, its chart with the keys; null when not.
  TFlowChart* OpenTheProcessMap() {
    DoubleClickTreeNode(u"Current Process");
    auto* view = dynamic_cast<TDiagramView*>(ActiveView());
    TFlowChart* chart = view ? view->Flow() : nullptr;
    return chart && WaitFor([&] { return chart->Focused(); }) ? chart : nullptr;
  }
  // The page's form fields and links in reading order, as the reader finds them in the
  // document of that name.
  std::vector<BusObject> PageParts(vcltest::ScreenReaderBus& bus, const std::string& document) {
    std::vector<BusObject> parts;
    for (BusObject& o : bus.Walk("document frame", document))
      if (o.Has("focusable") && o.role != "document frame") parts.push_back(std::move(o));
    return parts;
  }
};

TEST_F(ScreenReaderOnBus, ReadsEveryFieldOfTheCharterByLabelAndValueAndHearsEachTab) {
  Start();
  THtmlView& charter = OpenPageView(u"Project Charter");
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  // The view that opened has the focus on its page, never on one of its scroll bars.
  for (const BusObject& o : bus.Walk())
    if (o.Has("focused")) {
      EXPECT_NE(o.role, "scroll bar") << "the focus rests on a scroll bar";
    }
  const std::vector<BusObject> page = bus.Walk("document frame", "Project Charter");
  ASSERT_FALSE(page.empty()) << bus.Error();
  std::vector<const BusObject*> fields;
  for (const BusObject& o : page)
    if (o.Has("editable")) fields.push_back(&o);
  ASSERT_GE(fields.size(), 10u) << DescribeBus(page);
  for (const BusObject* field : fields) {
    EXPECT_FALSE(field->name.empty()) << "a field without a name:\n" << DescribeBus(page);
    EXPECT_TRUE(field->hasText && field->editable) << field->name << ": no Text or EditableText";
  }
  const BusObject* name = vcltest::FindOnBus(page, fields.front()->role, "Project name");
  const BusObject* sponsor = vcltest::FindOnBus(page, fields.front()->role, "Sponsor");
  ASSERT_TRUE(name && sponsor) << DescribeBus(page);
  EXPECT_EQ(e2e::Utf8(name->text), "Shorten order cycle time");
  EXPECT_EQ(e2e::Utf8(sponsor->text), "Maria Gomez");
  // A one-line field holds no lines; one whose text wraps does.
  const BusObject* problem = vcltest::FindOnBus(page, fields.front()->role, "Problem statement");
  ASSERT_NE(problem, nullptr) << DescribeBus(page);
  for (const BusObject* field : {name, sponsor}) EXPECT_FALSE(field->Has("multi line")) << field->name;
  EXPECT_TRUE(problem->Has("multi line")) << DescribeBus({*problem});

  // Each Tab from the first field is a focus event on the next field of the page.
  bus.Listen();
  ClickPageElement(*charter.wbBrowser, u"F31279CC-2EDD-52AE-87A2-18AB2637C55F");  // Project name
  std::vector<BusEvent> heard;
  auto focusOn = [](const std::string& field) {
    return [field](const BusEvent& e) {
      return e.type == "object:state-changed:focused" && e.detail1 == 1 && e.name == field;
    };
  };
  EXPECT_TRUE(bus.WaitForEvent(focusOn("Project name"), heard)) << DescribeBus(heard);
  for (size_t i = 1; i < 6 && i < fields.size(); ++i) {
    PressKey(vcl::VK_TAB);
    EXPECT_TRUE(bus.WaitForEvent(focusOn(fields[i]->name), heard))
        << "Tab " << i << " to \"" << fields[i]->name << "\"; heard:\n"
        << DescribeBus(heard);
  }
}

// Typing in a field is heard as the reader echoes it, each character inserted where the
// caret was; a reader's own edit (EditableText) types into the field as the user would.
TEST_F(ScreenReaderOnBus, TypingInAFieldIsHeardAndTheReaderEditsAField) {
  Start();
  THtmlView& charter = OpenPageView(u"Project Charter");
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  bus.Listen();
  ClickPageElement(*charter.wbBrowser, u"A4E210E2-6C78-5EE7-A43D-5F3E561722C6");  // Project leader
  const std::u16string before = PageElementText(*charter.wbBrowser, u"A4E210E2-6C78-5EE7-A43D-5F3E561722C6");
  std::vector<BusEvent> heard;
  auto caretAt = [](int offset) {
    return [offset](const BusEvent& e) { return e.type == "object:text-caret-moved" && e.detail1 == offset; };
  };
  PressKey(vcl::VK_HOME);
  EXPECT_TRUE(bus.WaitForEvent(caretAt(0), heard)) << "Home moves the caret:\n" << DescribeBus(heard);
  PressKey(vcl::VK_END);
  EXPECT_TRUE(bus.WaitForEvent(caretAt(static_cast<int>(before.size())), heard)) << "End moves the caret:\n"
                                                                                 << DescribeBus(heard);
  TypeText(u" now");
  heard.clear();
  std::u16string echoed;
  bus.WaitForEvent(
      [&](const BusEvent& e) {
        if (e.type == "object:text-changed:insert" && e.name == "Project leader") {
          EXPECT_EQ(e.detail1, static_cast<int>(before.size() + echoed.size())) << "inserted at the caret";
          echoed += e.data;
        }
        return echoed == u" now";
      },
      heard);
  EXPECT_EQ(e2e::Utf8(echoed), " now") << DescribeBus(heard);

  std::vector<BusObject> page = bus.Walk("document frame", "Project Charter");
  const BusObject* sponsor = vcltest::FindOnBus(page, "text", "Sponsor");
  ASSERT_NE(sponsor, nullptr) << DescribeBus(page);
  EXPECT_TRUE(bus.InsertText(sponsor->path, 0, u"Dr ")) << bus.Error();
  EXPECT_TRUE(bus.DeleteText(sponsor->path, 3, 9)) << bus.Error();  // "Maria "
  Pump();
  EXPECT_EQ(e2e::Utf8(PageElementText(*charter.wbBrowser, u"AD5780DD-A7B6-5920-A6B7-07E3ED09290B")), "Dr Gomez");
  page = bus.Walk("document frame", "Project Charter");
  sponsor = vcltest::FindOnBus(page, "text", "Sponsor");
  ASSERT_NE(sponsor, nullptr);
  EXPECT_EQ(e2e::Utf8(sponsor->text), "Dr Gomez");
  EXPECT_EQ(sponsor->caret, 3) << "the caret stays where the removal was";
}

// A reader asks a field for the character, word and line at the caret, wherever it is: the
// program answers each at once, the end of the text included (a word asked there held the
// program up), and the run of attributes there is the whole text.
TEST_F(ScreenReaderOnBus, AFieldGivesTheCharacterWordAndLineAtAnyOffset) {
  Start();
  OpenPageView(u"Project Charter");
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  std::vector<BusObject> page = bus.Walk("document frame", "Project Charter");
  const BusObject* sponsor = vcltest::FindOnBus(page, "text", "Sponsor");
  ASSERT_NE(sponsor, nullptr) << DescribeBus(page);
  ASSERT_EQ(e2e::Utf8(sponsor->text), "Maria Gomez");
  struct Row {
    int offset;
    const char* boundary;
    const char* text;
    int start, end;
  };
  const Row rows[] = {
      {0, "char", "M", 0, 1},       {10, "char", "z", 10, 11},         {11, "char", "", -2, -2},
      {0, "word", "Maria ", 0, 6},  {5, "word", "Maria ", 0, 6},       {8, "word", "Gomez", 6, 11},
      {11, "word", "Gomez", 6, 11}, {0, "line", "Maria Gomez", 0, 11}, {11, "line", "Maria Gomez", 0, 11},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.boundary) + " at " + std::to_string(row.offset));
    const QJsonObject answer = bus.TextAt(sponsor->path, row.offset, row.boundary);
    ASSERT_EQ(bus.Error(), "") << "no answer";
    EXPECT_EQ(answer.value(QStringLiteral("text")).toString().toStdString(), row.text);
    // One run of attributes over the whole text, wherever it is asked for: a reader reads
    // the text run by run.
    EXPECT_EQ(answer.value(QStringLiteral("runStart")).toInt(), 0);
    EXPECT_EQ(answer.value(QStringLiteral("runEnd")).toInt(), 11);
    if (row.start == -2) continue;  // nothing there: no span to ask of
    EXPECT_EQ(answer.value(QStringLiteral("start")).toInt(), row.start);
    EXPECT_EQ(answer.value(QStringLiteral("end")).toInt(), row.end);
  }
}

// A field whose text wraps answers a reader's line as it shows: the lines one after the other
// make up the text, each a piece of it; and each character has its box on the screen, the
// first of a line below the last of the line before, as a magnifier follows the caret.
TEST_F(ScreenReaderOnBus, AWrappedFieldGivesItsShownLinesAndTheBoxOfEachCharacter) {
  Start();
  OpenPageView(u"Project Charter");
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  const std::vector<BusObject> page = bus.Walk("document frame", "Project Charter");
  const BusObject* problem = vcltest::FindOnBus(page, "text", "Problem statement");
  ASSERT_NE(problem, nullptr) << DescribeBus(page);
  const QString whole = QString::fromStdU16String(problem->text);
  ASSERT_GT(whole.size(), 60) << "the sample's problem statement wraps";
  std::vector<std::pair<int, int>> lines;
  QString joined;
  for (int offset = 0; offset < whole.size() && lines.size() < 20;) {
    const QJsonObject line = bus.TextAt(problem->path, offset, "line");
    ASSERT_EQ(bus.Error(), "");
    const int start = line.value("start").toInt(), end = line.value("end").toInt();
    ASSERT_EQ(start, offset) << "the line at " << offset;
    ASSERT_GT(end, start);
    EXPECT_EQ(line.value("text").toString(), whole.mid(start, end - start));
    joined += line.value("text").toString();
    lines.emplace_back(start, end);
    offset = end;
  }
  EXPECT_EQ(joined, whole);
  ASSERT_GE(lines.size(), 2u) << "the whole text is one line";
  // The line asked for in its middle is the same line.
  const QJsonObject middle = bus.TextAt(problem->path, (lines[1].first + lines[1].second) / 2, "line");
  EXPECT_EQ(middle.value("start").toInt(), lines[1].first);

  auto box = [&](int offset) {
    const QJsonObject b = bus.CharacterBox(problem->path, offset);
    EXPECT_EQ(bus.Error(), "") << offset;
    return QRect(b.value("x").toInt(), b.value("y").toInt(), b.value("width").toInt(), b.value("height").toInt());
  };
  const QRect first = box(0), second = box(1), lastOfFirstLine = box(lines[0].second - 2),
              startOfSecondLine = box(lines[1].first);
  for (const QRect& r : {first, second, lastOfFirstLine, startOfSecondLine})
    EXPECT_TRUE(r.width() > 0 && r.height() > 0) << "an empty box";
  EXPECT_EQ(second.x(), first.x() + first.width()) << "the second character follows the first";
  EXPECT_GT(lastOfFirstLine.x(), startOfSecondLine.x());
  EXPECT_GT(startOfSecondLine.y(), first.y() + first.height() / 2) << "the second line lies below the first";
}

// The Tasks grid is a table: its rows, columns and column headers, each cell's text; the
// arrow keys move the focus from cell to cell, each move heard, and the current cell is
// drawn where the focus is.
TEST_F(ScreenReaderOnBus, TheTasksGridIsATableWhoseArrowKeysAreHeard) {
  Start();
  DoubleClickTreeNode(u"Tasks");
  vcl::TNextGrid& grid = vcltest::Find<vcl::TNextGrid>(*ActiveView(), u"gvTasks");
  ASSERT_GT(grid.RowCount(), 1);
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  const std::vector<BusObject> window = bus.Walk();
  const BusObject* table = nullptr;
  for (const BusObject& o : window)
    if (o.role == "table" && o.rows >= 0) table = &o;
  ASSERT_NE(table, nullptr) << "no table with the Table interface:\n" << DescribeBus(window);
  EXPECT_EQ(table->rows, grid.RowCount() + 1) << "the tasks and the input row";
  int shown = 0;
  for (int i = 0; i < grid.Columns().Count(); ++i) shown += grid.Columns()[i]->Visible() ? 1 : 0;
  EXPECT_EQ(table->columns, shown);
  const QJsonObject cell = bus.Cell(table->path, 0, 0);
  EXPECT_EQ(cell.value("header").toString().toStdU16String(), vcl::PlainCaption(grid.Columns()[0]->Header().Caption()))
      << bus.Error();
  EXPECT_EQ(cell.value("text").toString().toStdU16String(), grid.Columns()[0]->DisplayText(grid.Cell(0, 0)))
      << "the first cell's text";

  bus.Listen();
  vcltest::ClickCell(grid, 0, 0);
  Pump();
  std::vector<BusEvent> heard;
  auto focusOnCell = [](const BusEvent& e) {
    return e.type == "object:state-changed:focused" && e.detail1 == 1 && e.role == "table cell";
  };
  EXPECT_TRUE(bus.WaitForEvent(focusOnCell, heard)) << "the click:\n" << DescribeBus(heard);
  for (WORD key : {vcl::VK_DOWN, vcl::VK_RIGHT, vcl::VK_UP}) {
    heard.clear();
    PressKey(key);
    EXPECT_TRUE(bus.WaitForEvent(focusOnCell, heard)) << "key " << key << ":\n" << DescribeBus(heard);
  }
  const std::optional<vcl::TRect> mark = vcl::FocusMarkRect(grid);
  ASSERT_TRUE(mark.has_value());
  EXPECT_EQ(*mark, grid.GetCellRect(grid.SelectedColumn(), grid.SelectedRow())) << "the current cell is drawn";
}

// A reader that hears the focus come to a row reads each of its cells, one question after
// another: its name, states, text and column header. The answers only read the grid, so the
// grid is not painted again while the reader reads: a repaint after each question held the
// next answer up until it was done, and a row was heard more than a second after its key.
TEST_F(ScreenReaderOnBus, ReadingARowOfTheTasksGridPaintsNothing) {
  Start();
  DoubleClickTreeNode(u"Tasks");
  vcl::TNextGrid& grid = vcltest::Find<vcl::TNextGrid>(*ActiveView(), u"gvTasks");
  ASSERT_GT(grid.RowCount(), 1);
  vcltest::ClickCell(grid, 0, 0);
  Pump();
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  const std::vector<BusObject> tables = bus.Walk("table", "", 0);
  ASSERT_EQ(tables.size(), 1u) << bus.Error();
  const BusObject& table = tables.front();
  ASSERT_EQ(table.rows, grid.RowCount() + 1) << "the tasks and the input row";
  bus.Listen();
  PressKey(vcl::VK_DOWN);
  std::vector<BusEvent> heard;
  auto focusOnCell = [](const BusEvent& e) {
    return e.type == "object:state-changed:focused" && e.detail1 == 1 && e.role == "table cell";
  };
  ASSERT_TRUE(bus.WaitForEvent(focusOnCell, heard)) << "Down:\n" << DescribeBus(heard);
  Pump();

  const vcl::TNextGrid& shown = grid;
  std::vector<int> columns;
  for (int i = 0; i < shown.Columns().Count(); ++i)
    if (shown.Columns()[i]->Visible()) columns.push_back(i);
  ASSERT_EQ(static_cast<int>(columns.size()), table.columns);
  vcltest::PaintCounter counter;
  vcl::peer::WidgetOf(grid)->installEventFilter(&counter);
  const int row = shown.SelectedRow();
  for (int at = 0; at < table.columns; ++at) {
    const QJsonObject cell = bus.Cell(table.path, row, at);
    const vcl::TNxCustomColumn& column = *shown.Columns()[columns[at]];
    EXPECT_EQ(cell.value("text").toString().toStdU16String(), column.DisplayText(shown.Cell(columns[at], row)))
        << "cell " << at << " " << bus.Error();
    EXPECT_EQ(cell.value("header").toString().toStdU16String(), vcl::PlainCaption(column.Header().Caption()));
  }
  vcl::peer::WidgetOf(grid)->removeEventFilter(&counter);
  EXPECT_EQ(counter.paints, 0u) << "the grid painted while a reader read the " << table.columns << " cells of row "
                                << row;
}

// The task grid's input row is the table's last row: Down from the last task goes to its
// cell, heard as a cell of the Subject column, its caption told and the cell drawn as the
// current one; what is typed there opens an editor named by its column, and Tab goes on to
// the next field's editor, named by its own.
TEST_F(ScreenReaderOnBus, TheTaskInputRowIsARowOfTheTableAndItsEditorsAreNamedByTheirColumns) {
  Start();
  DoubleClickTreeNode(u"Tasks");
  vcl::TNextGrid& grid = vcltest::Find<vcl::TNextGrid>(*ActiveView(), u"gvTasks");
  int subject = 0;
  while (grid.Columns()[subject]->Header().Caption() != u"Subject") ++subject;
  int shownBefore = 0;
  for (int i = 0; i < subject; ++i) shownBefore += grid.Columns()[i]->Visible() ? 1 : 0;
  vcltest::ClickCell(grid, subject, grid.RowCount() - 1);
  Pump();
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  bus.Listen();
  PressKey(vcl::VK_DOWN);
  // The bridge hands the key to the listening reader first and delivers it after.
  EXPECT_TRUE(vcltest::WaitOnDisplay([&] { return grid.InputSelected(); }, "Down to the input row", 15000));
  std::vector<BusEvent> heard;
  auto focusOn = [](const std::string& role, const std::string& name) {
    return [role, name](const BusEvent& e) {
      return e.type == "object:state-changed:focused" && e.detail1 == 1 && e.role == role && e.name == name;
    };
  };
  EXPECT_TRUE(bus.WaitForEvent(focusOn("table cell", ""), heard)) << "Down to the input row:\n" << DescribeBus(heard);
  const std::vector<BusObject> window = bus.Walk();
  const BusObject* table = nullptr;
  for (const BusObject& o : window)
    if (o.role == "table" && o.rows >= 0) table = &o;
  ASSERT_NE(table, nullptr) << DescribeBus(window);
  ASSERT_EQ(table->rows, grid.RowCount() + 1);
  const QJsonObject cell = bus.Cell(table->path, grid.RowCount(), shownBefore);
  EXPECT_EQ(cell.value("header").toString().toStdString(), "Subject") << bus.Error();
  const std::optional<vcl::TRect> mark = vcl::FocusMarkRect(grid);
  ASSERT_TRUE(mark.has_value());
  EXPECT_EQ(*mark, grid.GetCellRect(subject, vcl::kNxInputRow)) << "the input row's current cell is drawn";
  const BusObject* focused = nullptr;
  for (const BusObject& o : window)
    if (o.role == "table cell" && o.Has("focused")) focused = &o;
  ASSERT_NE(focused, nullptr) << DescribeBus(window);
  EXPECT_EQ(focused->description, "Click here to add a task");

  heard.clear();
  TypeText(u"Order labels");
  EXPECT_TRUE(bus.WaitForEvent(focusOn("text", "Subject"), heard)) << "the subject's editor:\n" << DescribeBus(heard);
  heard.clear();
  PressKey(vcl::VK_TAB);
  EXPECT_TRUE(bus.WaitForEvent(focusOn("combo box", "Assigned To"), heard)) << "the next field's editor:\n"
                                                                            << DescribeBus(heard);
}

// A reader's press on a tree node selects it and gives the tree the keyboard focus, as a
// click does: Return then goes to the tree, not to the task pane's link that had the keys.
TEST_F(ScreenReaderOnBus, PressingATreeNodeGivesTheTreeTheKeys) {
  Start();
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  const std::vector<BusObject> window = bus.Walk();
  const BusObject* node = vcltest::FindOnBus(window, "table cell", "Project Charter");
  if (!node) node = vcltest::FindOnBus(window, "tree item", "Project Charter");
  ASSERT_NE(node, nullptr) << DescribeBus(window);
  EXPECT_TRUE(bus.DoAction(node->path, "Press")) << bus.Error();
  Pump();
  EXPECT_EQ(QApplication::focusWidget(), vcl::peer::WidgetOf(*Tree().NodeTree())) << "the keys go to the tree";
  PressKey(vcl::VK_RETURN);
  Wait(500);
  EXPECT_EQ(e2e::Utf8(Main().Caption()), "Demo.lvp - Lumivane") << "Return went to the task pane's link";
}

// A calendar's day as it is named: its long date.
std::string LongDate(double day) {
  SYSTEMTIME st{};
  std::u16string text;
  platform::VariantTimeToSystemTime(day, &st);
  platform::GetDateFormat(LOCALE_USER_DEFAULT, DATE_LONGDATE, &st, nullptr, text);
  return e2e::Utf8(text);
}

// The focus heard on a day of a calendar: a cell named by the day's long date.
std::function<bool(const BusEvent&)> FocusOnDay(double day) {
  return [name = LongDate(day)](const BusEvent& e) {
    return e.type == "object:state-changed:focused" && e.detail1 == 1 && e.role == "table cell" && e.name == name;
  };
}

// The open calendar tells its marked day alone: that day is its only cell focused or
// selected, and no object holding it is a table a reader reads by rows (a table, tree
// or tree table with the Table interface), for which Orca speaks every day of the week
// the focus comes to in place of the day.
void ExpectTheMarkedDayAlone(vcltest::ScreenReaderBus& bus, double day) {
  const std::vector<BusObject> app = bus.Walk();
  const std::string name = LongDate(day);
  const BusObject* marked = nullptr;
  for (const BusObject& o : app)
    if (o.role == "table cell" && o.name == name && o.Has("focused")) marked = &o;
  ASSERT_NE(marked, nullptr) << "the marked day is no focused cell:\n" << DescribeBus(app);
  EXPECT_TRUE(marked->Has("selected"));
  const std::vector<int> calendar(marked->path.begin(), marked->path.end() - 1);
  for (const BusObject& o : app) {
    const bool holds =
        o.path.size() < marked->path.size() && std::equal(o.path.begin(), o.path.end(), marked->path.begin());
    if (holds) {
      EXPECT_FALSE((o.role == "table" || o.role == "tree" || o.role == "tree table") && o.rows >= 0)
          << "the day is a cell of a " << o.role << " of " << o.rows << " rows read row by row: " << o.name;
    }
    const bool sibling = o.role == "table cell" && o.path.size() == marked->path.size() &&
                         std::equal(calendar.begin(), calendar.end(), o.path.begin());
    if (sibling && &o != marked) {
      EXPECT_FALSE(o.Has("selected") || o.Has("focused")) << o.name;
    }
  }
}

// A date field's calendar button is a button inside the field, named and described by the
// field, where it is drawn; pressing it opens the calendar, whose marked day is heard as the
// focus as the arrows move it, and Return puts that day into the field and the saved file.
// Alt+Down from the field opens the calendar again, and Escape closes it back to the field.
TEST_F(ScreenReaderOnBus, ADateFieldsCalendarButtonOpensACalendarWhoseDaysAreHeard) {
  constexpr char16_t kStartDate[] = u"D84710CE-BC81-573D-94B6-A9B393BB2D49";
  Start();
  THtmlView& charter = OpenPageView(u"Project Charter");
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  const std::vector<BusObject> page = bus.Walk("document frame", "Project Charter");
  const BusObject* field = vcltest::FindOnBus(page, "text", "Start date");
  ASSERT_NE(field, nullptr) << DescribeBus(page);
  const BusObject* button = nullptr;
  for (const BusObject& o : page)
    if (o.role == "push button" && o.description == "Start date") button = &o;
  ASSERT_NE(button, nullptr) << "no calendar button of the Start date:\n" << DescribeBus(page);
  EXPECT_EQ(button->name, "Choose date");
  EXPECT_EQ(button->keys, "Alt+Down");
  EXPECT_EQ(std::vector<int>(button->path.begin(), button->path.end() - 1), field->path) << "inside its field";
  // At the field's bottom-right corner, as drawn.
  const vcl::TRect shown = PageElementOnScreen(*charter.wbBrowser, kStartDate);
  EXPECT_GT(button->width, 8);
  EXPECT_GT(button->height, 8);
  EXPECT_NEAR(button->x + button->width, shown.Right, 2) << "the button's right edge";
  EXPECT_NEAR(button->y + button->height, shown.Bottom, 2) << "the button's bottom edge";
  EXPECT_GE(button->x, shown.Left);

  bus.Listen();
  ASSERT_TRUE(bus.DoAction(button->path, "Press")) << bus.Error();
  Pump();
  vcl::TNxDatePopup* calendar = charter.DatePopup();
  ASSERT_TRUE(calendar && calendar->Opened()) << "the press opened no calendar";
  std::vector<BusEvent> heard;
  const double marked = calendar->Date();
  EXPECT_TRUE(bus.WaitForEvent(FocusOnDay(marked), heard)) << "the marked day:\n" << DescribeBus(heard);
  ExpectTheMarkedDayAlone(bus, marked);
  PressKey(vcl::VK_RIGHT);
  PressKey(vcl::VK_DOWN);
  const double chosen = marked + 8;
  EXPECT_TRUE(bus.WaitForEvent(FocusOnDay(chosen), heard)) << "the day a week on:\n" << DescribeBus(heard);
  ExpectTheMarkedDayAlone(bus, chosen);
  PressKey(vcl::VK_RETURN);
  EXPECT_FALSE(calendar->Opened());
  EXPECT_EQ(e2e::Utf8(PageElementText(*charter.wbBrowser, kStartDate)), e2e::Utf8(vcl::ShortDateText(chosen)));

  // From the field itself: Alt+Down opens the calendar, Escape closes it and the field is
  // heard again.
  PressKey(vcl::VK_DOWN, vcl::ssAlt);
  EXPECT_TRUE(calendar->Opened()) << "Alt+Down in the field opened no calendar";
  EXPECT_TRUE(bus.WaitForEvent(FocusOnDay(chosen), heard)) << DescribeBus(heard);
  PressKey(vcl::VK_ESCAPE);
  EXPECT_FALSE(calendar->Opened());
  EXPECT_TRUE(bus.WaitForEvent(
      [](const BusEvent& e) {
        return e.type == "object:state-changed:focused" && e.detail1 == 1 && e.name == "Start date";
      },
      heard))
      << DescribeBus(heard);

  Save();
  const std::string xml = SavedDocument();
  const platform::calendar::CivilDate day = platform::calendar::DateOfAutomationDay(static_cast<std::int64_t>(chosen));
  char stored[16];
  std::snprintf(stored, sizeof stored, "%04d-%02d-%02d", day.year, day.month, day.day);
  const size_t start = xml.find("<Field name=\"StartDate\"");
  ASSERT_NE(start, std::string::npos);
  EXPECT_NE(xml.find(std::string(">") + stored + "</Field>", start), std::string::npos)
      << "the chosen day is not saved as the start: " << xml.substr(start, 400);
}

// Y Metrics read over the bus: each value is named by its row (a reference row's name or a
// measurement's date) and its variable, the names of rows and of the variable as what they
// are, the chart by what it shows, and each measurement's calendar button is described by
// its measurement.
TEST_F(ScreenReaderOnBus, YMetricsFieldsAreNamedByTheirRowsAndColumns) {
  Start();
  THtmlView& metrics = OpenPageView(u"Y Metrics");
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  const std::vector<BusObject> page = bus.Walk();  // the page's own title aside
  const std::string variable = "Order cycle time";
  for (const std::string& row : {std::string("Baseline"), std::string("Goal"), std::string("Stretch Goal"),
                                 e2e::Utf8(PageElementText(*metrics.wbBrowser, u"1/31/2026"))})
    EXPECT_NE(vcltest::FindOnBus(page, "text", row + ", " + variable), nullptr) << "no value named by " << row << ":\n"
                                                                                << DescribeBus(page);
  int rowNames = 0, variableNames = 0, unnamed = 0, buttons = 0;
  for (const BusObject& o : page) {
    if (o.role == "text") {
      rowNames += o.name == "Row name" && (o.text == u"Baseline" || o.text == u"Goal" || o.text == u"Stretch Goal");
      variableNames += o.name == "Y variable name" && o.text == u"Order cycle time";
      unnamed += o.name.empty();
      EXPECT_FALSE(o.name == "Date" && o.text == u"Order cycle time")
          << "the variable's field is named by the cell before";
    }
    if (o.role == "push button" && o.name == "Choose date") {
      EXPECT_EQ(o.description, "Date of measurement " + std::to_string(++buttons));
    }
  }
  EXPECT_EQ(rowNames, 3) << DescribeBus(page);
  EXPECT_EQ(variableNames, 1);
  EXPECT_EQ(unnamed, 0) << DescribeBus(page);
  EXPECT_EQ(buttons, 6);
  bool chart = false;
  for (const BusObject& o : page) chart = chart || o.name.rfind("Chart of ", 0) == 0;
  EXPECT_TRUE(chart) << "the chart has no name:\n" << DescribeBus(page);
}

// A date cell of the Tasks grid tells the key that opens its calendar; Alt+Down opens it,
// the same calendar as a page's: its marked day is heard as the arrows move it, and Return
// puts that day into the cell.
TEST_F(ScreenReaderOnBus, ATaskDateCellOpensTheCalendarByItsKeyAndItsDaysAreHeard) {
  Start();
  DoubleClickTreeNode(u"Tasks");
  vcl::TNextGrid& grid = vcltest::Find<vcl::TNextGrid>(*ActiveView(), u"gvTasks");
  int due = 0;
  while (due < grid.Columns().Count() && grid.Columns()[due]->Header().Caption() != u"Due Date") ++due;
  ASSERT_LT(due, grid.Columns().Count());
  ASSERT_GT(grid.RowCount(), 0);
  vcltest::ClickCell(grid, due, 0);
  Pump();
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  const std::vector<BusObject> window = bus.Walk();
  const BusObject* cell = nullptr;
  for (const BusObject& o : window)
    if (o.role == "table cell" && o.Has("focused")) cell = &o;
  ASSERT_NE(cell, nullptr) << DescribeBus(window);
  EXPECT_EQ(cell->keys, "Alt+Down") << "the date cell tells no key for its calendar";

  bus.Listen();
  PressKey(vcl::VK_DOWN, vcl::ssAlt);
  Pump();
  vcl::TNxDatePopup* calendar = vcl::DateEditorPopup(grid.InplaceEditor());
  ASSERT_TRUE(calendar && calendar->Opened()) << "Alt+Down opened no calendar";
  std::vector<BusEvent> heard;
  const double marked = calendar->Date();
  EXPECT_TRUE(bus.WaitForEvent(FocusOnDay(marked), heard)) << "the marked day:\n" << DescribeBus(heard);
  ExpectTheMarkedDayAlone(bus, marked);
  PressKey(vcl::VK_LEFT);
  EXPECT_TRUE(bus.WaitForEvent(FocusOnDay(marked - 1), heard)) << "the day before:\n" << DescribeBus(heard);
  PressKey(vcl::VK_RETURN);
  Pump();
  EXPECT_EQ(e2e::Utf8(grid.Columns()[due]->DisplayText(grid.Cell(due, 0))), e2e::Utf8(vcl::ShortDateText(marked - 1)));
}

// The keys reaching the tree, by Shift+F6 from the view or by F6 round the window's regions,
// are heard on the tree's current node by its text, after the tree itself: the node is where
// a reader says the focus is.
TEST_F(ScreenReaderOnBus, TheTreeReachedByF6IsHeardOnItsCurrentNode) {
  Start();
  DoubleClickTreeNode(u"Project Charter");
  ASSERT_EQ(e2e::Utf8(Tree().NodeTree()->Selected()->Text()), "Project Charter");
  // The view that opened takes the keys once it has loaded its page, for the window system
  // and for the program's forms alike.
  ASSERT_TRUE(WaitFor([&] {
    QWidget* focused = QApplication::focusWidget();
    return focused && ActiveView() && vcl::peer::WidgetOf(*ActiveView())->isAncestorOf(focused) &&
           vcl::Screen->ActiveControl() != Tree().NodeTree();
  })) << "the charter never took the keys";
  Wait(500);
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  bus.Listen();
  auto focusOn = [](const std::string& name) {
    return [name](const BusEvent& e) {
      return e.type == "object:state-changed:focused" && e.detail1 == 1 && e.name == name;
    };
  };
  // Where the focus is last heard once the keys have settled.
  auto lastFocus = [&](std::vector<BusEvent>& heard) {
    Wait(500);
    for (const BusEvent& e : bus.Events()) heard.push_back(e);
    const auto last = std::find_if(heard.rbegin(), heard.rend(), [](const BusEvent& e) {
      return e.type == "object:state-changed:focused" && e.detail1 == 1;
    });
    return last == heard.rend() ? std::string("<none>") : last->role + " \"" + last->name + "\"";
  };
  enum class EReaches { kTree, kElsewhere };
  struct Step {
    vcl::TShiftState shift;
    EReaches reaches;
    const char* what;
  };
  const Step steps[] = {{vcl::ssShift, EReaches::kTree, "Shift+F6 from the view"},
                        {0, EReaches::kElsewhere, "F6 from the tree to the view"},
                        {0, EReaches::kElsewhere, "F6 from the view to the task pane"},
                        {0, EReaches::kTree, "F6 from the task pane"}};
  for (const Step& step : steps) {
    PressKey(vcl::VK_F6, step.shift);
    std::vector<BusEvent> heard;
    if (step.reaches == EReaches::kElsewhere) {
      lastFocus(heard);  // what leaving was heard as
      continue;
    }
    EXPECT_EQ(QApplication::focusWidget(), vcl::peer::WidgetOf(*Tree().NodeTree())) << step.what << [] {
      std::string chain;
      for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        chain += std::string(" < ") + w->metaObject()->className() + ":" + w->objectName().toStdString();
      return chain;
    }();
    EXPECT_TRUE(bus.WaitForEvent(focusOn("Project Charter"), heard)) << step.what << "; heard:\n" << DescribeBus(heard);
    const std::string last = lastFocus(heard);
    EXPECT_TRUE(last == "table cell \"Project Charter\"" || last == "tree item \"Project Charter\"")
        << step.what << ": the focus is last heard on " << last << ":\n"
        << DescribeBus(heard);
  }
  EXPECT_EQ(QApplication::focusWidget(), vcl::peer::WidgetOf(*Tree().NodeTree())) << "F6 came back to the tree";
  const std::vector<BusObject> window = bus.Walk();
  int focusedNodes = 0;
  for (const BusObject& o : window)
    if ((o.role == "table cell" || o.role == "tree item") && o.Has("focused")) {
      ++focusedNodes;
      EXPECT_EQ(o.name, "Project Charter") << "the focused node";
    }
  EXPECT_EQ(focusedNodes, 1) << DescribeBus(window);
}

// A reader's action on a menu-bar item answers at once; the menu opens after, and stays
// open while the user reads it.
TEST_F(ScreenReaderOnBus, AMenuBarItemsActionAnswersBeforeItsMenuCloses) {
  Start();
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  const std::vector<BusObject> window = bus.Walk();
  const BusObject* file = vcltest::FindOnBus(window, "menu item", "File");
  ASSERT_NE(file, nullptr) << DescribeBus(window);
  bool opened = false;
  vcltest::ExpectDialog(u"miFile", [&](vcl::TComponent&) {
    opened = true;
    vcltest::WaitOnDisplay([] { return false; }, 3000);  // the user reads the menu
    return false;
  });
  double seconds = -1;
  EXPECT_TRUE(bus.DoAction(file->path, "Press", &seconds)) << bus.Error();
  EXPECT_TRUE(vcltest::WaitOnDisplay([&] { return opened; }, 10000)) << "the menu opens";
  EXPECT_GE(seconds, 0);
  EXPECT_LT(seconds, 2) << "the action's call waited for the menu to close";
}

// A menu opened by its key and closed again leaves the main window the active one: a reader
// hears no activation of the frame (it would say the window's title after the menu's first
// entry), while a dialog that opens is heard activated.
TEST_F(ScreenReaderOnBus, AMenuOpenedByItsKeyTellsNoActivationOfTheWindow) {
  Start();
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  bus.Listen();
  bool shown = false;
  vcltest::ExpectDialog(u"miFile", [&](vcl::TComponent& dialog) {
    auto& popup = static_cast<vcl::TPopupMenu&>(dialog);
    QTimer::singleShot(1500, [&] {
      shown = true;
      for (int i = 0; i < 10 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();
    });
    const vcl::TPoint at = popup.PopupPoint();
    vcl::peer::RunPopupMenu(popup, {vcl::TControl::ScaleToPixels(at.X), vcl::TControl::ScaleToPixels(at.Y)});
    return false;
  });
  PressKey('F', vcl::ssAlt);
  ASSERT_TRUE(vcltest::WaitOnDisplay([&] { return shown; }, 20000)) << "Alt+F opened no menu";
  std::vector<BusEvent> heard;
  auto windowEvent = [](const BusEvent& e) { return e.type.rfind("window:", 0) == 0 && e.type != "window:create"; };
  bus.WaitForEvent([](const BusEvent&) { return false; }, heard, 1500);  // after the menu closed
  EXPECT_TRUE(
      std::any_of(heard.begin(), heard.end(),
                  [](const BusEvent& e) { return e.type == "object:state-changed:focused" && e.name == "New"; }))
      << "the menu's first entry is heard:\n"
      << DescribeBus(heard);
  EXPECT_FALSE(std::any_of(heard.begin(), heard.end(), windowEvent)) << DescribeBus(heard);

  heard.clear();
  vcltest::ExpectModal(u"TOptionsDialog", [&](vcl::TCustomForm& form) {
    EXPECT_TRUE(
        bus.WaitForEvent([](const BusEvent& e) { return e.type == "window:activate" && e.name == "Options"; }, heard))
        << "the dialog's activation:\n"
        << DescribeBus(heard);
    form.SetModalResult(vcl::mrCancel);
  });
  ClickMenu(u"Tools", u"Options...");
}

// A balloon that refuses a value is a notification, named by its message and heard as it
// shows (a reader reads an alert only when its window is activated).
TEST_F(ScreenReaderOnBus, ARefusingBalloonIsANotificationThatIsHeard) {
  Start();
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  bus.Listen();
  ShowBalloonHintForControl(u"Not a valid number.", bkError, Tree().NodeTree());
  std::vector<BusEvent> heard;
  EXPECT_TRUE(bus.WaitForEvent(
      [](const BusEvent& e) {
        return e.role == "notification" && e.type == "object:state-changed:showing" && e.detail1 == 1;
      },
      heard))
      << "no showing of the notification:\n"
      << DescribeBus(heard);
  const std::vector<BusObject> shown = bus.Walk();
  const BusObject* alert = vcltest::FindOnBus(shown, "notification", "Not a valid number.");
  EXPECT_NE(alert, nullptr) << DescribeBus(shown);
  for (int i = vcl::Screen->FormCount() - 1; i >= 0; --i)
    if (auto* balloon = dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i))) delete balloon;
}

// The main window as a reader meets it: a menu opened by Alt and a letter highlights its
// first entry, its entries are named without their shortcuts and give them as their key
// bindings; the project tree, a tool bar's box and a dialog's tabs are named, tool-bar
// buttons described by the long part of their hints; the status bar holds no empty label;
// the Options dialog says "User information" once; a view under a maximised one does not
// show.
TEST_F(ScreenReaderOnBus, TheMainWindowIsNamedAndDescribedAsAReaderNeedsIt) {
  Start();
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  std::vector<BusObject> menu;
  vcltest::ExpectDialog(u"miFile", [&](vcl::TComponent& dialog) {
    auto& popup = static_cast<vcl::TPopupMenu&>(dialog);
    QTimer::singleShot(500, [&] {
      menu = bus.Walk("menu item", "File");
      for (int i = 0; i < 10 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();
    });
    const vcl::TPoint at = popup.PopupPoint();
    vcl::peer::RunPopupMenu(popup, {vcl::TControl::ScaleToPixels(at.X), vcl::TControl::ScaleToPixels(at.Y)});
    return false;
  });
  PressKey('F', vcl::ssAlt);
  ASSERT_TRUE(vcltest::WaitOnDisplay([&] { return !menu.empty(); }, 20000)) << "Alt+F opened no menu";
  ASSERT_GE(menu.size(), 3u) << DescribeBus(menu);
  EXPECT_EQ(menu[1].role, "popup menu") << DescribeBus(menu);
  EXPECT_TRUE(menu[2].Has("selected")) << "the first entry is highlighted:\n" << DescribeBus(menu);
  const BusObject* open = vcltest::FindOnBus(menu, "menu item", "Open...");
  ASSERT_NE(open, nullptr) << DescribeBus(menu);
  EXPECT_EQ(open->keys, "Ctrl+O");
  for (const BusObject& o : menu) EXPECT_EQ(o.name.find('\t'), std::string::npos) << o.name;

  const std::vector<BusObject> window = bus.Walk();
  struct Expected {
    std::string role, name, description;  // description: "" not checked
  };
  for (const Expected& e :
       {Expected{"tree", "Project Manager", ""}, Expected{"combo box", "Zoom", "Shows the view larger or smaller"},
        Expected{"push button", "Copy", "Copies the selection to the clipboard"}}) {
    const BusObject* found = vcltest::FindOnBus(window, e.role, e.name);
    EXPECT_NE(found, nullptr) << "no " << e.role << " \"" << e.name << "\":\n" << DescribeBus(window);
    if (found && !e.description.empty()) {
      EXPECT_EQ(found->description, e.description) << e.name;
    }
  }
  const BusObject* status = nullptr;
  for (const BusObject& o : window) {
    EXPECT_EQ(o.description.find('|'), std::string::npos) << o.role << " \"" << o.name << "\": " << o.description;
    if (o.role == "status bar") status = &o;
    const bool inStatus = status && o.path.size() > status->path.size() &&
                          std::equal(status->path.begin(), status->path.end(), o.path.begin());
    if (inStatus) {
      EXPECT_FALSE(o.name.empty()) << "an empty " << o.role << " in the status bar";
    }
  }

  bool looked = false;
  vcltest::ExpectModal(u"TOptionsDialog", [&](vcl::TCustomForm& form) {
    looked = true;
    const std::vector<BusObject> options = bus.Walk("dialog", "Options");
    EXPECT_NE(vcltest::FindOnBus(options, "page tab list", "Options"), nullptr) << DescribeBus(options);
    const auto said = std::count_if(options.begin(), options.end(),
                                    [](const BusObject& o) { return o.name.rfind("User information", 0) == 0; });
    EXPECT_EQ(said, 1) << DescribeBus(options);
    for (const BusObject& o : options)
      EXPECT_TRUE(o.name.empty() || o.name.back() != ' ') << o.role << " \"" << o.name << "\" ends in a blank";
    form.SetModalResult(vcl::mrCancel);
  });
  ClickMenu(u"Tools", u"Options...");
  EXPECT_TRUE(looked);

  OpenPageView(u"Project Charter");
  OpenPageView(u"SIPOC");
  const std::vector<BusObject> views = bus.Walk();
  const BusObject* covered = vcltest::FindOnBus(views, "document frame", "Project Charter");
  const BusObject* shown = vcltest::FindOnBus(views, "document frame", "SIPOC");
  ASSERT_TRUE(covered && shown) << DescribeBus(views);
  EXPECT_FALSE(covered->Has("showing")) << "the covered view's page shows";
  EXPECT_TRUE(shown->Has("showing"));
}

// Project Today as a reader meets it: the page's title and its sections' titles are
// headings, the Tasks section a table whose cells know their column's header, and each
// section's toggle a button named by what pressing it does, the name following the state.
TEST_F(ScreenReaderOnBus, ProjectTodaysTitlesAreHeadingsItsTasksATableAndItsTogglesSayWhatTheyDo) {
  Start();
  DoubleClickTreeNode(u"Project Today");
  Wait(1000);
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  std::vector<BusObject> page = bus.Walk("document frame", "Project Today");
  for (const char* heading : {"Project Today", "Tasks \u00bb", "Status"})
    EXPECT_NE(vcltest::FindOnBus(page, "heading", heading), nullptr) << heading << ":\n" << DescribeBus(page);
  const auto tasks = std::find_if(page.begin(), page.end(), [](const BusObject& o) { return o.role == "table"; });
  ASSERT_NE(tasks, page.end()) << DescribeBus(page);
  EXPECT_EQ(tasks->columns, 6);
  ASSERT_GE(tasks->rows, 2) << "the sample's tasks and the closing row";
  const QJsonObject first = bus.Cell(tasks->path, 0, 0);
  EXPECT_EQ(first.value("header").toString().toStdString(), "Subject") << bus.Error();
  EXPECT_EQ(first.value("role").toString().toStdString(), "table cell");
  EXPECT_FALSE(first.value("name").toString().isEmpty()) << "the first task's subject";

  // The toggle renamed as it folds its section is heard renamed, as the reader reads the
  // button again only when told.
  const BusObject* toggle = vcltest::FindOnBus(page, "push button", "Collapse Tasks");
  ASSERT_NE(toggle, nullptr) << DescribeBus(page);
  bus.Listen();
  EXPECT_TRUE(bus.DoAction(toggle->path, "Press")) << bus.Error();
  std::vector<BusEvent> heard;
  EXPECT_TRUE(bus.WaitForEvent(
      [](const BusEvent& e) {
        return e.type == "object:property-change:accessible-name" && e.role == "push button" &&
               e.name == "Expand Tasks";
      },
      heard))
      << "no name change heard:\n"
      << DescribeBus(heard);
  page = bus.Walk("document frame", "Project Today");
  EXPECT_NE(vcltest::FindOnBus(page, "push button", "Expand Tasks"), nullptr) << DescribeBus(page);
}

// The tables that only lay out Project Today's Welcome, Variables and Ballots are no tables to
// a reader: it meets their headings, links and text, never a cell named by all its text run
// together; the Tasks table stays a table. A section's toggle is a button beside its heading,
// never inside it (a heading named by the toggle's glyph).
TEST_F(ScreenReaderOnBus, ProjectTodaysLayoutTablesReadAsTheirContentAndItsTogglesStandBesideTheHeadings) {
  Start();
  DoubleClickTreeNode(u"Project Today");
  Wait(1000);
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  const std::vector<BusObject> page = bus.Walk("document frame", "Project Today");
  int tables = 0;
  for (const BusObject& o : page) {
    tables += o.role == "table" ? 1 : 0;
    if (o.role != "table cell") continue;
    for (const char* text : {"Get Started", "X variables", "Y variables", "Ballot", "Tracking Period"})
      EXPECT_EQ(o.name.find(text), std::string::npos) << "a layout cell \"" << o.name << "\"";
  }
  EXPECT_GE(tables, 1) << "the Tasks table:\n" << DescribeBus(page);
  for (const char* link : {"Overview", "Start a project"})
    EXPECT_NE(vcltest::FindOnBus(page, "link", link), nullptr) << link << ":\n" << DescribeBus(page);

  EXPECT_NE(vcltest::FindOnBus(page, "heading", "Welcome"), nullptr) << DescribeBus(page);
  int toggles = 0;
  for (const BusObject& button : page) {
    if (button.role != "push button" || button.name.rfind("Collapse ", 0) != 0) continue;
    ++toggles;
    const std::vector<int> parent(button.path.begin(), button.path.end() - 1);
    for (const BusObject& o : page)
      if (o.path == parent) {
        EXPECT_NE(o.role, "heading") << button.name << " in heading \"" << o.name << "\"";
      }
  }
  EXPECT_GE(toggles, 4) << DescribeBus(page);
}

// The charter's tables as a reader meets them: each row has its own box, from its first
// cell's top to its last cell's bottom (never from the table's top); the Team and Milestones
// tables' header rows are column headers, and their text fields are one line each.
TEST_F(ScreenReaderOnBus, TheChartersTablesGiveEachRowItsBoxTheirHeadersAndOneLineFields) {
  Start();
  OpenPageView(u"Project Charter");
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  const std::vector<BusObject> page = bus.Walk("document frame", "Project Charter");
  int rows = 0;
  for (const BusObject& row : page) {
    if (row.role != "table row") continue;
    ++rows;
    for (const BusObject& cell : page)
      if (cell.path.size() == row.path.size() + 1 && std::equal(row.path.begin(), row.path.end(), cell.path.begin())) {
        EXPECT_EQ(row.y, cell.y) << "row at " << row.y << " of height " << row.height << ", its cell \"" << cell.name
                                 << "\" at " << cell.y;
        EXPECT_LE(row.height, cell.height + 2) << cell.name;
        break;
      }
  }
  EXPECT_GE(rows, 12) << DescribeBus(page);
  for (const char* header : {"Name", "Role", "Time committed", "Milestone", "Planned", "Actual"})
    EXPECT_NE(vcltest::FindOnBus(page, "table column header", header), nullptr) << header << ":\n" << DescribeBus(page);
  int fields = 0;
  for (const BusObject& o : page)
    for (const char* name : {"Name", "Role", "Time committed", "Milestone"})
      if (o.Has("editable") && o.name == name) {
        ++fields;
        EXPECT_FALSE(o.Has("multi line")) << name;
      }
  EXPECT_GE(fields, 12) << DescribeBus(page);
}

// The process map as a reader meets it: a canvas named by its map, each Tab heard as the
// focus on the shape it selects (its text, its kind as the description), and F2's editor a
// text field holding the shape's text, named by the kind of shape it edits.
TEST_F(ScreenReaderOnBus, TheProcessMapTellsTheShapeTabSelectsAndItsEditorIsAText) {
  Start();
  TFlowChart* map = OpenTheProcessMap();
  ASSERT_NE(map, nullptr) << "the map never took the keys";
  TFlowChart& chart = *map;
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  const std::vector<BusObject> canvas = bus.Walk("canvas", "Current Process");
  ASSERT_FALSE(canvas.empty()) << "no canvas named by its map:\n" << DescribeBus(bus.Walk());

  bus.Listen();
  std::vector<BusEvent> heard;
  auto focusOnSelected = [&chart](const BusEvent& e) {
    const TFlowItem* item = chart.SelectedItem();
    const auto* node = dynamic_cast<const TFlowNode*>(item);
    return e.type == "object:state-changed:focused" && e.detail1 == 1 && e.role == "image" && node &&
           e.name == e2e::Utf8(node->GetPlainText());
  };
  const TFlowNode* step = nullptr;
  // Tabs until one reaches a shape with text, which is heard as the focus on it.
  for (int tab = 0; tab < 8 && !step; ++tab) {
    heard.clear();
    PressKey(vcl::VK_TAB);
    const auto* node = dynamic_cast<const TFlowNode*>(chart.SelectedItem());
    ASSERT_NE(chart.SelectedItem(), nullptr) << "Tab " << tab << " selects nothing";
    if (!node || node->GetPlainText().empty()) continue;
    EXPECT_TRUE(bus.WaitForEvent(focusOnSelected, heard))
        << "Tab " << tab << " to \"" << e2e::Utf8(node->GetPlainText()) << "\"; heard:\n"
        << DescribeBus(heard);
    step = node;
  }
  ASSERT_NE(step, nullptr) << "no Tab reached a shape with text";
  const std::string text = e2e::Utf8(step->GetPlainText());
  const std::vector<BusObject> shapes = bus.Walk("canvas", "Current Process");
  const BusObject* told = vcltest::FindOnBus(shapes, "image", text);
  ASSERT_NE(told, nullptr) << DescribeBus(shapes);
  EXPECT_TRUE(told->Has("focused") && told->Has("selected")) << DescribeBus({*told});
  EXPECT_FALSE(told->description.empty()) << "the shape's kind: " << DescribeBus({*told});

  heard.clear();
  PressKey(vcl::VK_F2);
  ASSERT_TRUE(chart.IsEditing()) << "F2 opens no editor";
  auto focusOnEditor = [](const BusEvent& e) {
    return e.type == "object:state-changed:focused" && e.detail1 == 1 && e.role == "text";
  };
  EXPECT_TRUE(bus.WaitForEvent(focusOnEditor, heard)) << "F2; heard:\n" << DescribeBus(heard);
  const std::vector<BusObject> editing = bus.Walk("canvas", "Current Process");
  const auto editor = std::find_if(editing.begin(), editing.end(),
                                   [](const BusObject& o) { return o.role == "text" && o.Has("focused"); });
  ASSERT_NE(editor, editing.end()) << DescribeBus(editing);
  EXPECT_TRUE(editor->hasText && editor->editable) << DescribeBus({*editor});
  EXPECT_EQ(e2e::Utf8(editor->text), text) << "the editor reads the shape's text";
  EXPECT_EQ(editor->name, told->description) << "the editor is named by the kind of shape it edits";
  // Escape ends the edit: the keys, and the focus heard, are back on the shape.
  heard.clear();
  PressKey(vcl::VK_ESCAPE);
  ASSERT_FALSE(chart.IsEditing());
  EXPECT_TRUE(bus.WaitForEvent(focusOnSelected, heard)) << "Escape; heard:\n" << DescribeBus(heard);
}

// A shape moved by the arrow keys is told again, as a reader speaks it: the focus comes to it
// afresh, its description giving its kind and its new place from the page's top left.
TEST_F(ScreenReaderOnBus, ANudgedShapeIsToldAgainWithItsNewPlace) {
  Start();
  TFlowChart* map = OpenTheProcessMap();
  ASSERT_NE(map, nullptr) << "the map never took the keys";
  TFlowChart& chart = *map;
  PressKey(vcl::VK_TAB);
  const auto* node = dynamic_cast<const TFlowNode*>(chart.SelectedItem());
  ASSERT_TRUE(node && !node->GetPlainText().empty()) << "the first Tab selects no shape with text";
  const std::string name = e2e::Utf8(node->GetPlainText());
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  bus.Listen();
  std::string last = e2e::Utf8(chart.ItemKind(*node));
  for (WORD key : {vcl::VK_RIGHT, vcl::VK_DOWN}) {
    const TRect before = node->GetBoundsRect();
    std::vector<BusEvent> heard;
    PressKey(key);
    ASSERT_FALSE(node->GetBoundsRect() == before) << "no nudge";
    EXPECT_TRUE(bus.WaitForEvent(
        [&](const BusEvent& e) {
          return e.type == "object:state-changed:focused" && e.detail1 == 1 && e.role == "image" && e.name == name;
        },
        heard))
        << "the nudge was not told:\n"
        << DescribeBus(heard);
    const std::vector<BusObject> shapes = bus.Walk("canvas", "Current Process");
    const BusObject* told = vcltest::FindOnBus(shapes, "image", name);
    ASSERT_NE(told, nullptr) << DescribeBus(shapes);
    EXPECT_TRUE(told->Has("focused")) << DescribeBus({*told});
    const std::string said = told->description;
    EXPECT_EQ(said.rfind(e2e::Utf8(chart.ItemKind(*node)) + ", ", 0), 0u) << said;
    EXPECT_NE(said.find(" in from the left, "), std::string::npos) << said;
    EXPECT_NE(said, last) << "the place told is the one before the nudge";
    last = said;
  }
}

}  // namespace

namespace {

using vcltest::BusEvent;
using vcltest::BusObject;
using vcltest::DescribeBus;

class DialogsOnBus : public e2e::E2eTest {
 protected:
  void SetUp() override {
    LV_SKIP_OFF_ACCESSIBILITY_BUS();
    E2eTest::SetUp();
  }
  static std::function<bool(const BusEvent&)> FocusOn(const std::string& role, const std::string& name) {
    return [role, name](const BusEvent& e) {
      return e.type == "object:state-changed:focused" && e.detail1 == 1 && e.role == role && e.name == name;
    };
  }
};

// A combo box reads as its choice (its text and its entries, the chosen one selected), and
// each choice the arrow keys make is heard as the focus on that entry.
TEST_F(DialogsOnBus, AComboBoxGivesItsChoiceAndEachChoiceTheKeysMakeIsHeard) {
  Start();
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  bool looked = false;
  vcltest::ExpectModal(u"TOptionsDialog", [&](vcl::TCustomForm& form) {
    looked = true;
    Pump();
    std::vector<BusObject> options = bus.Walk("dialog", "Options");
    const BusObject* units = vcltest::FindOnBus(options, "combo box", "Display units");
    ASSERT_NE(units, nullptr) << DescribeBus(options);
    ASSERT_TRUE(units->hasText) << "the combo box has no text";
    const std::string first = e2e::Utf8(units->text);
    EXPECT_TRUE(first == "Inches" || first == "Centimeters") << first;
    const std::string other = first == "Inches" ? "Centimeters" : "Inches";
    const BusObject* entry = vcltest::FindOnBus(options, "list item", first);
    ASSERT_NE(entry, nullptr) << "no entry of the choice:\n" << DescribeBus(options);
    EXPECT_TRUE(entry->Has("selected")) << DescribeBus(options);
    EXPECT_NE(vcltest::FindOnBus(options, "list item", other), nullptr) << DescribeBus(options);

    bus.Listen();
    PressKey('I', vcl::ssAlt);  // the label's key: "D&isplay units"
    std::vector<BusEvent> heard;
    EXPECT_TRUE(bus.WaitForEvent(FocusOn("combo box", "Display units"), heard)) << DescribeBus(heard);
    for (const std::string& now : {other, first}) {
      heard.clear();
      PressKey(now == other ? (first == "Inches" ? vcl::VK_DOWN : vcl::VK_UP)
                            : (first == "Inches" ? vcl::VK_UP : vcl::VK_DOWN));
      EXPECT_TRUE(bus.WaitForEvent(FocusOn("list item", now), heard)) << "to " << now << ":\n" << DescribeBus(heard);
      options = bus.Walk("dialog", "Options");
      units = vcltest::FindOnBus(options, "combo box", "Display units");
      ASSERT_NE(units, nullptr);
      EXPECT_EQ(e2e::Utf8(units->text), now);
    }
    form.SetModalResult(vcl::mrCancel);
  });
  ClickMenu(u"Tools", u"Options...");
  EXPECT_TRUE(looked);
}

// The New dialog is a dialog whose template list is named and whose view buttons are named by
// what they show; each item the arrows or a typed letter move to is heard as the focus on it.
TEST_F(DialogsOnBus, TheNewDialogsTemplatesAreHeardAsTheKeysMoveThroughThem) {
  Start();
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  bool looked = false;
  vcltest::ExpectModal(u"TNewViewDialog", [&](vcl::TCustomForm& form) {
    looked = true;
    auto& dialog = static_cast<TNewViewDialog&>(form);
    Pump();
    const std::vector<BusObject> shown = bus.Walk("dialog", "New");
    ASSERT_FALSE(shown.empty()) << "the New dialog is no dialog: " << bus.Error();
    for (const auto& [role, name] :
         {std::pair{"list", "Templates"}, std::pair{"push button", "Large Icons"}, std::pair{"push button", "List"}})
      EXPECT_NE(vcltest::FindOnBus(shown, role, name), nullptr) << role << " " << name << ":\n" << DescribeBus(shown);
    vcl::TListView& list = *dialog.lvTemplates;
    ASSERT_EQ(vcltest::QtFocusedControl(), &list);
    ASSERT_GT(list.Items().Count(), 2);
    bus.Listen();
    auto caption = [&list](int i) { return e2e::Utf8(list.Items().Item(i)->Caption()); };
    const int from = list.ItemFocused() ? list.ItemFocused()->Index() : 0;
    std::vector<BusEvent> heard;
    PressKey(vcl::VK_DOWN);
    EXPECT_TRUE(bus.WaitForEvent(FocusOn("list item", caption(from + 1)), heard)) << "Down:\n" << DescribeBus(heard);
    // A letter (another than the current item's first) moves to the next item it starts.
    const int count = list.Items().Count();
    auto initial = [&](int i) { return std::tolower(static_cast<unsigned char>(caption(i)[0])); };
    int lettered = -1;
    for (int i = 0; i < count && lettered < 0; ++i)
      if (initial(i) != initial(from + 1)) lettered = i;
    ASSERT_GE(lettered, 0);
    const int letter = initial(lettered);
    for (int step = 1; step <= count; ++step)
      if (initial((from + 1 + step) % count) == letter) {
        lettered = (from + 1 + step) % count;
        break;
      }
    heard.clear();
    TypeText(std::u16string(1, static_cast<char16_t>(letter)));
    EXPECT_TRUE(bus.WaitForEvent(FocusOn("list item", caption(lettered)), heard)) << "the letter:\n"
                                                                                  << DescribeBus(heard);
    EXPECT_EQ(list.Selected() ? e2e::Utf8(list.Selected()->Caption()) : "<none>", caption(lettered));
    vcltest::Click(*dialog.btnCancel);
  });
  ClickMenuPath(u"File", {u"New", u"Project..."});
  EXPECT_TRUE(looked);
}

// With a reader's synchronous key listener on the bus (the registry waits for its answer to
// each key, and it reads where the focus is meanwhile), letters typed in the New dialog's
// list, opened by the menu's keys, each arrive: the listener hears every one, and each moves
// the list to the template it starts, heard as the focus on that item.
TEST_F(DialogsOnBus, EveryLetterTypedInTheNewListArrivesWhileAReaderListensToTheKeys) {
  Start();
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  bus.Listen();
  bus.ListenToKeys();
  bool looked = false;
  vcltest::ExpectModal(u"TNewViewDialog", [&](vcl::TCustomForm& form) {
    looked = true;
    auto& dialog = static_cast<TNewViewDialog&>(form);
    vcl::TListView& list = *dialog.lvTemplates;
    ASSERT_TRUE(vcltest::WaitOnDisplay([&] { return vcltest::QtFocusedControl() == &list; }, "the list's focus"));
    // The items whose first letter no other item starts with, after the current one and
    // round to it: each such letter goes to its item.
    auto caption = [&list](int i) { return e2e::Utf8(list.Items().Item(i)->Caption()); };
    auto initial = [&](int i) { return static_cast<char>(std::tolower(static_cast<unsigned char>(caption(i)[0]))); };
    const int count = list.Items().Count();
    const int from = list.ItemFocused() ? list.ItemFocused()->Index() : 0;
    std::vector<int> targets;
    for (int step = 1; step <= count; ++step) {
      const int i = (from + step) % count;
      int same = 0;
      for (int j = 0; j < count; ++j) same += initial(j) == initial(i);
      if (same == 1) targets.push_back(i);
    }
    ASSERT_GE(targets.size(), 2u) << "the list has too few items of their own letter";
    bus.Events();  // the keys that opened the dialog
    std::vector<BusEvent> all;
    std::string typed;
    for (int target : targets) {
      Wait(1500);  // the user's pause between letters: each starts a search of its own
      const char letter = initial(target);
      typed += letter;
      std::vector<BusEvent> heard;
      TypeText(std::u16string(1, static_cast<char16_t>(letter)));
      EXPECT_TRUE(bus.WaitForEvent(FocusOn("list item", caption(target)), heard)) << "the letter " << letter << ":\n"
                                                                                  << DescribeBus(heard);
      EXPECT_EQ(list.Selected() ? e2e::Utf8(list.Selected()->Caption()) : "<none>", caption(target));
      all.insert(all.end(), heard.begin(), heard.end());
    }
    bus.WaitForEvent([](const BusEvent&) { return false; }, all, 1000);  // the last release
    std::string pressed;
    for (const BusEvent& e : all)
      if (e.type == "key:press") pressed += e.name;
    EXPECT_EQ(pressed, typed) << "the keys the reader heard:\n" << DescribeBus(all);
    vcltest::Click(*dialog.btnCancel);
  });
  PressMenuKeys(u"File", "np");
  EXPECT_TRUE(looked);
}

// A message box is heard whole: the question after its first line (the project's name, the
// folder, the advice) is the dialog's description, as a reader reads a dialog that opens.
TEST_F(DialogsOnBus, AMessageBoxIsHeardWholeNotByItsFirstLineOnly) {
  Start();
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  ClickTreeNode(u"Causes");  // a change, so that the end asks whether to save it
  PressKey(vcl::VK_F2);
  TypeText(u"Root causes");
  PressKey(vcl::VK_RETURN);
  std::string message = "<the question did not come>";
  std::vector<BusObject> shown;
  vcltest::ExpectModal(u"TMessageForm", [&](vcl::TCustomForm& form) {
    Pump();
    if (auto* label = dynamic_cast<vcl::TLabel*>(form.FindComponent(u"Message"))) message = e2e::Utf8(label->Caption());
    shown = bus.Walk("dialog", e2e::Utf8(form.Caption()), 1);
    form.SetModalResult(vcl::mrCancel);
  });
  ClickMenu(u"File", u"Exit");
  ASSERT_NE(message.find('\n'), std::string::npos) << message;
  ASSERT_FALSE(shown.empty()) << "no dialog on the bus: " << bus.Error();
  EXPECT_EQ(shown.front().description, message) << DescribeBus(shown);
}

// The small things a reader needs of the main window and two dialogs: the task pane's close
// button is named "Close" (not by its drawn sign), the Coach button says what it does, a view
// left behind keeps no object focused, Page Setup's scale box is named, and the user
// information dialog's Details button is heard in words as it turns.
// The ballot set-up's lists as a reader hears them by keys: after Next the voters' new row's
// name; each cell of the row by its column (no combo box without a name); Ctrl+Tab and a
// second Escape heard on the page's next control, never on a page of the wizard; the
// candidates' new row by its column, and Tab past it heard on the choices per voter.
TEST_F(DialogsOnBus, TheBallotSetupsListsAreHeardByTheirColumnsAndLeftByKeys) {
  Start();
  vcltest::ExpectModal(u"TNewViewDialog", [&](vcl::TCustomForm&) { PressKey(vcl::VK_RETURN); });
  ClickMenuPath(u"File", {u"New", u"Ballot"});
  auto* ballot = dynamic_cast<TConsensusView*>(ActiveView());
  ASSERT_TRUE(ballot && ballot->BallotPage);
  TBallotPage& setup = *ballot->BallotPage;
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  bus.Listen();
  std::vector<BusEvent> heard;
  auto expectHeard = [&](const char* after, const std::string& role, const std::string& name) {
    EXPECT_TRUE(bus.WaitForEvent(FocusOn(role, name), heard)) << after << "; heard:\n" << DescribeBus(heard);
    heard.clear();
  };
  PressKey('N', vcl::ssAlt);
  expectHeard("Next", "combo box", "Name");
  TypeText(u"Zed");
  PressKey(vcl::VK_TAB);
  expectHeard("Tab", "combo box", "Can Abstain");
  for (const BusObject& o : bus.Walk()) {
    if (o.role == "combo box") {
      EXPECT_NE(o.name, "") << "an unnamed combo box: " << DescribeBus({o});
    }
  }
  PressKey(vcl::VK_TAB, vcl::ssCtrl);
  expectHeard("Ctrl+Tab", "push button", "Add all team members");
  EXPECT_EQ(setup.ActivePage(), TBallotPage::kVoters);

  setup.gvVoters->SetFocus();
  setup.gvVoters->EditCell(0, vcl::kNxInputRow);
  TypeText(u"Amy");
  PressKey(vcl::VK_ESCAPE);
  EXPECT_FALSE(setup.gvVoters->Editing());
  heard.clear();
  PressKey(vcl::VK_ESCAPE);
  expectHeard("the second Escape", "push button", "Add all team members");

  // Next: heard on the candidates' new row's text, where the keys are, and on nothing after.
  PressKey('N', vcl::ssAlt);
  ASSERT_EQ(setup.ActivePage(), TBallotPage::kCandidates);
  expectHeard("Next to the candidates", "text", "Candidate");
  bus.WaitForEvent([](const BusEvent& e) { return e.type == "object:state-changed:focused" && e.detail1 == 1; }, heard,
                   1000);
  EXPECT_TRUE(heard.empty()) << "heard after the candidate's text:\n" << DescribeBus(heard);
  TypeText(u"Pick in waves");
  PressKey(vcl::VK_RETURN);
  const int rows = setup.gvCandidates->RowCount();
  EXPECT_EQ(e2e::Utf8(rows > 0 ? setup.gvCandidates->Cells(1, rows - 1) : u""), "Pick in waves");
  PressKey(vcl::VK_TAB);
  EXPECT_TRUE(bus.WaitForEvent(
      [](const BusEvent& e) {
        return e.type == "object:state-changed:focused" && e.detail1 == 1 && e.name == "Choices per voter";
      },
      heard))
      << "Tab past the candidates; heard:\n"
      << DescribeBus(heard);
}

TEST_F(DialogsOnBus, ButtonsBoxesAndViewsLeftBehindAreToldAsAReaderNeeds) {
  Start();
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  DoubleClickTreeNode(u"Tasks");
  DoubleClickTreeNode(u"Team Members");
  Pump();
  const std::vector<BusObject> shown = bus.Walk();
  EXPECT_NE(vcltest::FindOnBus(shown, "push button", "Close"), nullptr) << DescribeBus(shown);
  EXPECT_EQ(vcltest::FindOnBus(shown, "push button", "\u00D7"), nullptr);
  const BusObject* coach = vcltest::FindOnBus(shown, "push button", "Coach");
  ASSERT_NE(coach, nullptr);
  EXPECT_NE(coach->description, "");
  // What is focused is one control of the view in front, and its current part.
  std::vector<const BusObject*> focused;
  std::string said;
  for (const BusObject& o : shown)
    if (o.Has("focused")) {
      focused.push_back(&o);
      said += o.role + " \"" + o.name + "\"\n";
    }
  ASSERT_FALSE(focused.empty());
  const std::vector<int>& deepest = focused.back()->path;
  for (const BusObject* o : focused)
    EXPECT_TRUE(o->path.size() <= deepest.size() && std::equal(o->path.begin(), o->path.end(), deepest.begin()))
        << "focused:\n"
        << said;

  std::vector<BusObject> setup;
  vcltest::ExpectModal(u"TPrintPageSetupDialog", [&](vcl::TCustomForm& form) {
    Pump();
    setup = bus.Walk("dialog", e2e::Utf8(form.Caption()));
    form.SetModalResult(vcl::mrCancel);
  });
  ClickMenu(u"File", u"Page Setup...");
  EXPECT_TRUE(std::any_of(setup.begin(), setup.end(), [](const BusObject& o) {
    return o.role != "label" && o.name == "% normal size";
  })) << DescribeBus(setup);

  std::vector<BusEvent> turned;
  vcltest::ExpectModal(u"TOptionsDialog", [&](vcl::TCustomForm& options) {
    vcltest::ExpectModal(u"TUserInfoDialog", [&](vcl::TCustomForm& form) {
      ASSERT_TRUE(vcltest::WaitOnDisplay([&] { return vcltest::QtFocusedControl() != nullptr; }, "the dialog's focus"));
      bus.Listen();
      for (int turn = 0; turn < 2; ++turn) {
        PressKey('D', vcl::ssAlt);
        const std::string now = turn == 0 ? "Hide details" : "Show details";
        bus.WaitForEvent(
            [&](const BusEvent& e) { return e.type == "object:property-change:accessible-name" && e.name == now; },
            turned, 5000);
      }
      form.SetModalResult(vcl::mrCancel);
    });
    vcltest::Click(*static_cast<TOptionsDialog&>(options).btnModify);
    options.SetModalResult(vcl::mrCancel);
  });
  ClickMenu(u"Tools", u"Options...");
  std::vector<std::string> names;
  for (const BusEvent& e : turned)
    if (e.type == "object:property-change:accessible-name" && e.role == "push button") names.push_back(e.name);
  names.erase(std::unique(names.begin(), names.end()), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Hide details", "Show details"})) << DescribeBus(turned);
}

}  // namespace

namespace {

// A voter's multi-vote ballot is heard as it opens, on its first box named by its candidate;
// a box ticked by Space is heard checked.
TEST_F(ScreenReaderOnBus, AMultiVoteBallotOpensOnItsFirstBoxAndEachBoxTickedIsHeard) {
  Start();
  TConsensusView& view = OpenMultiVoteBallot(3);
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  bus.Listen();
  ClickPageElement(*view.wbBrowser, u"Ann Lee");
  std::vector<BusEvent> heard;
  EXPECT_TRUE(bus.WaitForEvent(
      [](const BusEvent& e) {
        return e.type == "object:state-changed:focused" && e.detail1 == 1 && e.role == "check box" &&
               e.name == "Check stock at order entry";
      },
      heard))
      << "the ballot opened unheard:\n"
      << DescribeBus(heard);
  const std::vector<BusObject> page = bus.Walk("document frame", "Ballot");
  for (const char* candidate : {"Check stock at order entry", "Key each order once", "Pick in waves"})
    EXPECT_NE(vcltest::FindOnBus(page, "check box", candidate), nullptr) << candidate << ":\n" << DescribeBus(page);
  PressKey(vcl::VK_TAB);
  PressKey(vcl::VK_SPACE);
  EXPECT_TRUE(bus.WaitForEvent(
      [](const BusEvent& e) {
        return e.type == "object:state-changed:checked" && e.detail1 == 1 && e.name == "Key each order once";
      },
      heard))
      << "the tick was not heard:\n"
      << DescribeBus(heard);
}

// A ballot cast by Return leaves the keys on what the voter needs next, and the reader hears
// it: the next voter's name on the voter list, then, the last voter's ballot cast, the
// results page. Tab goes on from there through no unnamed part.
TEST_F(ScreenReaderOnBus, ACastBallotLeavesTheKeysOnWhatComesNextAndIsHeard) {
  Start();
  TConsensusView& view = OpenMultiVoteBallot(3);
  CRespondents* voters = view.PaneBallot()->GetRespondents();
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  bus.Listen();
  auto focused = [](const BusEvent& e) { return e.type == "object:state-changed:focused" && e.detail1 == 1; };
  // Three boxes ticked by Space, Tab to Cast ballot and Return: what is heard then, and on
  // two Tabs after.
  auto castAndHear = [&](const std::string& role, const std::string& name) {
    SCOPED_TRACE(name);
    std::vector<BusEvent> heard;
    for (WORD key : {vcl::VK_SPACE, vcl::VK_TAB, vcl::VK_SPACE, vcl::VK_TAB, vcl::VK_SPACE, vcl::VK_TAB}) PressKey(key);
    bus.Events();
    PressKey(vcl::VK_RETURN);
    EXPECT_TRUE(
        bus.WaitForEvent([&](const BusEvent& e) { return focused(e) && e.role == role && e.name == name; }, heard))
        << "the cast ballot left the keys unheard:\n"
        << DescribeBus(heard);
    for (int tab = 1; tab <= 2; ++tab) {
      heard.clear();
      PressKey(vcl::VK_TAB);
      bus.WaitForEvent(focused, heard, 3000);
      for (const BusEvent& e : heard)
        if (focused(e)) {
          EXPECT_FALSE(e.name.empty()) << "Tab " << tab << " reached an unnamed " << e.role << ":\n"
                                       << DescribeBus(heard);
        }
    }
  };
  ClickPageElement(*view.wbBrowser, u"Ann Lee");
  Wait(100);
  castAndHear("link", "Ben Ode");
  ASSERT_TRUE(voters->GetAt(0)->GetFinished()) << "the ballot was not cast";
  for (uint32_t i = 2; CRespondent* voter = voters->GetAt(i); ++i) voter->SetFinished(true);
  ClickPageElement(*view.wbBrowser, u"Ben Ode");
  Wait(100);
  castAndHear("document frame", "Ballot Results");
  EXPECT_TRUE(voters->GetAt(1)->GetFinished()) << "the last ballot was not cast";
}

}  // namespace
