#pragma once
// The fixture of the task view tests: a project with three tasks (one overdue, one done,
// one of high priority) and the task view opened and initialised on its task list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/document/PropertyMap.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/TaskDocument.h"
#include "groundwork/DateUtil.h"
#include "lv/taskview/TaskView.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace lvtest {

// The texts of the open balloons, newest first; CloseBalloons frees them.
inline std::vector<std::u16string> OpenBalloons() {
  std::vector<std::u16string> open;
  for (int i = vcl::Screen->FormCount() - 1; i >= 0; --i)
    if (auto* balloon = dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i)))
      open.push_back(balloon->lblMessage->Caption());
  return open;
}
inline void CloseBalloons() {
  for (int i = vcl::Screen->FormCount() - 1; i >= 0; --i)
    if (auto* balloon = dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i))) delete balloon;
}

struct TaskViewFixture : TViewTest<::testing::Test> {
  void SetUp() override {
    TViewTest::SetUp();
    const double today = static_cast<double>(static_cast<long long>(groundwork::GetCurrentDate()));
    AddTask(u"Write the charter", 3, today - 3);  // overdue
    AddTask(u"Measure the baseline", 2, today + 10);
    CTask* done = AddTask(u"Pick the team", 3, today - 5);
    done->SetPercentComplete(1);
  }
  void TearDown() override {
    delete view;
    TViewTest::TearDown();
  }
  CTaskDocument* Tasks() { return project.GetTaskDoc(); }
  CPropertyMap* State() { return Tasks()->GetPropertyMap(); }
  CTask* AddTask(const char16_t* subject, int priority, double due) {
    auto* task = new CTask(Tasks());
    task->SetSubject(subject);
    task->SetPriority(priority);
    task->SetDueDate(due);
    Tasks()->GetTasks()->Add(task);
    return task;
  }
  TTaskView* Open() {
    view = vcl::New<TTaskView>(nullptr, nullptr, Tasks());
    view->SetBounds(0, 0, 1200, 300);  // every fixed column in sight
    view->InitView();
    view->Show();
    return view;
  }
  // The project's custom task category, made empty.
  CCustomCatalogItem* MakeCustom() {
    auto* custom = new CCustomCatalogItem();
    custom->SetItemFlag(IF_TYPE, u"task");
    custom->SetItemFlag(IF_UINAME, u"Task");
    project.GetDataDoc()->GetCustomCatalogItems()->Add(custom);
    return custom;
  }
  vcl::TNextGrid& Grid() { return *view->Grid(); }
  CTask* RowTask(int row) { return view->RowTask(row); }
  std::u16string Subjects() {
    std::u16string text;
    for (int row = 0; row < Grid().RowCount(); ++row) text += (row ? u"|" : u"") + Grid().Cells(tcSubject, row);
    return text;
  }

  CProjectDocument project;
  TTaskView* view = nullptr;
};

}  // namespace lvtest
