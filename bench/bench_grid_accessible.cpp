// What a screen reader asks of a grid's cells as the focus moves along a row: for each of a
// row's cells, found through the table, its name, role, states, place, text and column
// header, as the accessibility bridge asks them for a focus event. The grid of typed columns
// (12 columns, 40 rows and the input row) against a QTableView over a QStandardItemModel with
// the same texts, whose accessible cells are Qt's own: the outside baseline; and the task
// view's grid over as many tasks. Each iteration reads one row, the rows taken in turn.
// The "Shown" rows ask of a table that shows on the screen (the offscreen platform's) and let
// the event loop run after each cell's questions, as the bridge answers a reader one call at
// a time from it: whatever the answers asked to be painted is painted before the next.

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <memory>
#include <string>

#include "core/project/ProjectDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "lv/taskview/TaskView.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/PeerApi.h"
#include "platform/vcl/QtPeer.h"

namespace {

constexpr int kRows = 40, kColumns = 12;

std::u16string Text(int row, int col) {
  std::u16string s = u"Task ";
  for (char c : std::to_string((row * 7919 + col * 104729) % 100000)) s.push_back(static_cast<char16_t>(c));
  return s;
}

void EnsureApp() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vcl::peer::EnsureApplication();
}

// The questions of one cell; a sum of what came back, so that nothing is left out.
int AskCell(QAccessibleInterface* cell) {
  if (!cell) return 0;
  int answers = cell->text(QAccessible::Name).size() + static_cast<int>(cell->role());
  answers += cell->state().focused ? 1 : 0;
  answers += cell->rect().width();
  if (QAccessibleTextInterface* text = cell->textInterface()) answers += text->characterCount();
  if (QAccessibleTableCellInterface* at = cell->tableCellInterface()) {
    answers += at->rowIndex() + at->columnIndex();
    for (QAccessibleInterface* header : at->columnHeaderCells()) answers += header->text(QAccessible::Name).size();
  }
  return answers;
}

// Whether the event loop runs between the cells' questions.
enum class TLoop { kNone, kBetweenCells };

void ReadRows(benchmark::State& state, QAccessibleInterface* table, TLoop loop = TLoop::kNone) {
  QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
  if (!cells) {
    state.SkipWithError("no table interface");
    return;
  }
  const int columns = cells->columnCount();
  int row = 0;
  for (auto _ : state) {
    int answers = 0;
    for (int column = 0; column < columns; ++column) {
      answers += AskCell(cells->cellAt(row, column));
      if (loop == TLoop::kBetweenCells) QCoreApplication::processEvents();
    }
    benchmark::DoNotOptimize(answers);
    row = (row + 1) % kRows;
  }
  state.SetItemsProcessed(state.iterations() * columns);
}

void BM_GridRowAnswers(benchmark::State& state) {
  EnsureApp();
  vcl::TNextGrid grid(nullptr);
  grid.SetBounds(0, 0, 1200, 900);
  grid.SetShowInput(true);
  grid.SetInputCaption(u"Click here to add a task");
  for (int c = 0; c < kColumns; ++c) {
    auto* column = new vcl::TNxTextColumn(&grid);
    column->SetWidth(90);
    column->Header().SetCaption(u"Column " + Text(0, c));
    grid.Columns().AddColumn(column);
  }
  grid.AddRow(kRows);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) grid.Cell(c, r).SetAsString(Text(r, c));
  ReadRows(state, QAccessible::queryAccessibleInterface(vcl::peer::WidgetOf(grid)));
}

// The task view's grid as the program shows it: its columns and pictures, its tasks.
void TaskGridRows(benchmark::State& state, TLoop loop) {
  EnsureApp();
  CProjectDocument project;
  CTaskDocument* document = project.GetTaskDoc();
  for (int i = 0; i < kRows; ++i) {
    auto* task = new CTask(document);
    task->SetSubject(Text(i, 0).c_str());
    task->SetPriority(1 + i % 5);
    task->SetDueDate(45000 + i % 300);
    document->GetTasks()->Add(task);
  }
  std::unique_ptr<TTaskView> view(vcl::New<TTaskView>(nullptr, nullptr, document));
  view->InitView();
  view->SetBounds(0, 0, 1200, 900);
  if (loop == TLoop::kBetweenCells) {
    view->Show();
    QCoreApplication::processEvents();
  }
  ReadRows(state, QAccessible::queryAccessibleInterface(vcl::peer::WidgetOf(*view->Grid())), loop);
}
void BM_TaskGridRowAnswers(benchmark::State& state) { TaskGridRows(state, TLoop::kNone); }
void BM_TaskGridRowAnswersShown(benchmark::State& state) { TaskGridRows(state, TLoop::kBetweenCells); }

void QTableViewRows(benchmark::State& state, TLoop loop) {
  EnsureApp();
  QStandardItemModel model(kRows, kColumns);
  for (int c = 0; c < kColumns; ++c)
    model.setHorizontalHeaderItem(c, new QStandardItem(QString::fromStdU16String(u"Column " + Text(0, c))));
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) model.setItem(r, c, new QStandardItem(QString::fromStdU16String(Text(r, c))));
  QTableView view;
  view.setModel(&model);
  view.resize(1200, 900);
  if (loop == TLoop::kBetweenCells) {
    view.show();
    QCoreApplication::processEvents();
  }
  ReadRows(state, QAccessible::queryAccessibleInterface(&view), loop);
}
void BM_QTableViewRowAnswers(benchmark::State& state) { QTableViewRows(state, TLoop::kNone); }
void BM_QTableViewRowAnswersShown(benchmark::State& state) { QTableViewRows(state, TLoop::kBetweenCells); }

BENCHMARK(BM_GridRowAnswers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TaskGridRowAnswers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QTableViewRowAnswers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TaskGridRowAnswersShown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QTableViewRowAnswersShown)->Unit(benchmark::kMicrosecond);

}  // namespace
