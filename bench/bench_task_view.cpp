// The task view over n tasks with two custom fields: opening it (a row per task, every
// cell filled from the task category) against a plain walk that reads the same values
// through GetProperty and GetDisplayValue (aim: at most 4x, growth per doubling at most
// 2.3x), and sorting by "% Complete" with the view's comparison against std::stable_sort
// of the same keys (aim: at most 3x), the "Table" page of every task (growth per
// doubling at most 2.2x), and the field-change step's snapshot against saving the same
// tasks into one storage (aim: at most 2x, growth per doubling at most 2.2x): before a
// dialog, and when the dialog changes the fields (every task recorded then). Besides, one key typed in the grid of
// 10,000 tasks, from the key's event to the grid repainted and the idle pass after it, against a QTableView over the
// same rows and columns taking the same key (aim: at most 2x): between the first two rows, and at the end between the
// last task and the input row (the table between its last two rows). The view opens with its input row selected, so the
// keys start from the first task, as the table's start from its first row; they used to start from the input row, so
// that Down stayed on it and Up went to the last task, scrolling the grid there once: work the table did not do.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/DiagramBench.h"
#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/model/XmlStorage2.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/TaskDocument.h"
#include "lv/taskview/TaskView.h"
#include "lv/viewbase/GridUndo.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/PeerApi.h"
#include "platform/vcl/QtPeer.h"

namespace {

const char16_t* const kKeys[] = {
    u"priority",        u"tool",           u"tag",    u"subject",         u"assignedto", u"startdate", u"enddate",
    u"actualstartdate", u"completiondate", u"status", u"percentcomplete", u"_cost",      u"_phase"};

struct TTaskProject {
  explicit TTaskProject(int count) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    vcl::peer::EnsureApplication();
    auto* custom = new CCustomCatalogItem();
    custom->SetItemFlag(IF_TYPE, u"task");
    custom->CreateProperty(u"_cost", u"Cost", u"Cost", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
    custom->CreateProperty(u"_phase", u"Phase", u"Phase", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"",
                           u"");
    project.GetDataDoc()->GetCustomCatalogItems()->Add(custom);
    CTaskDocument* document = project.GetTaskDoc();
    for (int i = 0; i < count; ++i) {
      auto* task = new CTask(document);
      task->SetSubject((u"Task " + std::u16string(1, char16_t(u'a' + i % 26))).c_str());
      task->SetPriority(1 + i % 5);
      task->SetDueDate(45000 + i % 300);
      task->SetPercentComplete((i * 7 % 11) / 10.0);
      document->GetTasks()->Add(task);
      tasks.push_back(task);
    }
  }
  // The baseline: every cell's raw value and display text, read once.
  size_t Walk() {
    CCatalogTask* category = project.GetTaskDoc()->GetCatalogItem();
    size_t length = 0;
    for (CTask* task : tasks)
      for (const char16_t* key : kKeys) length += category->GetDisplayValue(key, task->GetProperty(key).c_str()).size();
    return length;
  }
  std::unique_ptr<TTaskView> Open() {
    std::unique_ptr<TTaskView> view(vcl::New<TTaskView>(nullptr, nullptr, project.GetTaskDoc()));
    view->InitView();
    return view;
  }

  CProjectDocument project;
  std::vector<CTask*> tasks;
};

TTaskProject& Project(int count) { return bench::FixtureOfSize<TTaskProject>(count); }

void BM_TaskViewOpen(benchmark::State& state) {
  TTaskProject& p = Project(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::unique_ptr<TTaskView> view = p.Open();
    benchmark::DoNotOptimize(view->Grid()->RowCount());
    state.PauseTiming();
    view.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TaskViewOpen)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_TaskWalkBaseline(benchmark::State& state) {
  TTaskProject& p = Project(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(p.Walk());
}
BENCHMARK(BM_TaskWalkBaseline)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

// Sorting the open view by "% Complete", one way and back per round.
void BM_TaskSortByPercent(benchmark::State& state) {
  TTaskProject& p = Project(static_cast<int>(state.range(0)));
  std::unique_ptr<TTaskView> view = p.Open();
  bool ascending = true;
  for (auto _ : state) {
    view->Grid()->SortColumn(tcPercentComplete, ascending);
    ascending = !ascending;
  }
}
BENCHMARK(BM_TaskSortByPercent)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The baseline: the same keys (the percentages the cells start with) sorted stably.
void BM_PercentKeySortBaseline(benchmark::State& state) {
  TTaskProject& p = Project(static_cast<int>(state.range(0)));
  std::vector<int> keys;
  for (CTask* task : p.tasks) keys.push_back(static_cast<int>(task->GetPercentComplete() * 100));
  bool ascending = true;
  for (auto _ : state) {
    std::vector<int> sorted = keys;
    if (ascending)
      std::stable_sort(sorted.begin(), sorted.end());
    else
      std::stable_sort(sorted.begin(), sorted.end(), std::greater<>());
    benchmark::DoNotOptimize(sorted.data());
    ascending = !ascending;
  }
}
BENCHMARK(BM_PercentKeySortBaseline)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The "Table" page of every task (growth per doubling; aim at most 2.2x): each row's
// template is filled for its own task before it is appended.
void BM_TaskMarkupTable(benchmark::State& state) {
  TTaskProject& p = Project(static_cast<int>(state.range(0)));
  std::unique_ptr<TTaskView> view = p.Open();
  for (auto _ : state) benchmark::DoNotOptimize(view->BuildMarkupText(false, u"Table", 640, false).size());
}
BENCHMARK(BM_TaskMarkupTable)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The field-change step's snapshot before a dialog that may change the custom task fields
// (and dropped again here, as after a dialog that changed none): the category's record;
// the tasks are recorded only when their values are about to change.
void BM_TaskFieldEditSnapshot(benchmark::State& state) {
  TTaskProject& p = Project(static_cast<int>(state.range(0)));
  std::unique_ptr<TTaskView> view = p.Open();
  for (auto _ : state) {
    view->BeginCustomFieldEdit();
    state.PauseTiming();
    view->CancelCustomFieldEdit();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TaskFieldEditSnapshot)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

// A dialog that does change the fields: the step begun, then the project's update of the
// custom values, before which every task is recorded. Less BM_CustomDataUpdate (the same
// update without a step) it is the snapshot of a field change.
void BM_TaskFieldChangeSnapshot(benchmark::State& state) {
  TTaskProject& p = Project(static_cast<int>(state.range(0)));
  std::unique_ptr<TTaskView> view = p.Open();
  for (auto _ : state) {
    view->BeginCustomFieldEdit();
    p.project.GetDataDoc()->UpdateCustomDataItems(nullptr);
    state.PauseTiming();
    view->CancelCustomFieldEdit();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TaskFieldChangeSnapshot)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_CustomDataUpdate(benchmark::State& state) {
  TTaskProject& p = Project(static_cast<int>(state.range(0)));
  std::unique_ptr<TTaskView> view = p.Open();
  for (auto _ : state) p.project.GetDataDoc()->UpdateCustomDataItems(nullptr);
}
BENCHMARK(BM_CustomDataUpdate)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The baseline: the same tasks saved, as undo states are, into one storage made text.
void BM_TaskSaveBaseline(benchmark::State& state) {
  TTaskProject& p = Project(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CXmlStorage2 storage;
    storage.NewDoc();
    CUndoFragmentPass pass;
    for (CTask* task : p.tasks) task->Save(&storage);
    benchmark::DoNotOptimize(std::string(storage.SaveToText()).size());
  }
}
BENCHMARK(BM_TaskSaveBaseline)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

constexpr int kGridRows = 10000, kGridWidth = 1000, kGridHeight = 700;

// Down and Up in turn, so that the selection moves every time and stays where it started.
void SendKey(QWidget* widget, int round) {
  const int key = round % 2 ? Qt::Key_Up : Qt::Key_Down;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QApplication::sendEvent(widget, &release);
}

// The key goes to the grid's widget as the window system hands it over; the grid moves,
// repaints, and the program's idle pass follows as after any input.
void TaskGridKeys(benchmark::State& state, int firstRow) {
  TTaskProject& p = Project(kGridRows);
  std::unique_ptr<TTaskView> view = p.Open();
  view->SetBounds(0, 0, kGridWidth, kGridHeight);
  view->Show();
  vcl::TNextGrid* grid = view->Grid();
  QWidget* widget = vcl::peer::WidgetOf(*grid);
  if (!widget || grid->RowCount() != kGridRows) {
    state.SkipWithError("the grid did not fill");
    return;
  }
  widget->setFocus();
  grid->SelectCell(0, firstRow);
  vcl::Application->ProcessMessages();
  vcl::Application->DoIdle();
  int round = 0;
  for (auto _ : state) {
    SendKey(widget, round++);
    QApplication::processEvents();
    vcl::Application->DoIdle();
    QApplication::processEvents();
  }
}

void BM_TaskGridKey(benchmark::State& state) { TaskGridKeys(state, 0); }
BENCHMARK(BM_TaskGridKey)->Unit(benchmark::kMillisecond);

// From the last task Down reaches the input row, and Up comes back.
void BM_TaskGridKeyAtInputRow(benchmark::State& state) { TaskGridKeys(state, kGridRows - 1); }
BENCHMARK(BM_TaskGridKeyAtInputRow)->Unit(benchmark::kMillisecond);

// The baseline: a QTableView of the same rows and columns and texts, shown at the size.
void QtTableKeys(benchmark::State& state, int firstRow) {
  TTaskProject& p = Project(kGridRows);
  CCatalogTask* category = p.project.GetTaskDoc()->GetCatalogItem();
  QStandardItemModel model(kGridRows, static_cast<int>(std::size(kKeys)));
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < static_cast<int>(std::size(kKeys)); ++c) {
      const std::u16string text = category->GetDisplayValue(kKeys[c], p.tasks[r]->GetProperty(kKeys[c]).c_str());
      model.setItem(r, c, new QStandardItem(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()))));
    }
  QTableView table;
  table.setModel(&model);
  table.resize(kGridWidth, kGridHeight);
  table.setSelectionBehavior(QAbstractItemView::SelectRows);
  table.show();
  table.setFocus();
  table.setCurrentIndex(model.index(firstRow, 0));
  QApplication::processEvents();
  int round = 0;
  for (auto _ : state) {
    SendKey(&table, round++);
    QApplication::processEvents();
  }
}

void BM_QtTableKey(benchmark::State& state) { QtTableKeys(state, 0); }
BENCHMARK(BM_QtTableKey)->Unit(benchmark::kMillisecond);

void BM_QtTableKeyAtEnd(benchmark::State& state) { QtTableKeys(state, kGridRows - 2); }
BENCHMARK(BM_QtTableKeyAtEnd)->Unit(benchmark::kMillisecond);

}  // namespace
