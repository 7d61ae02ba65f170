// The auto-save and an edit in progress: it comes at an idle moment, which may fall between
// two keys the user types, so it writes what the cell holds and leaves the editor open.

#include <gtest/gtest.h>

#include "core/project/ProjectDocument.h"
#include "core/tasks/TaskDocument.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/taskview/TaskView.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/MainWindowHost.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"

namespace AutoSaveEditTest {

using MainWindowAutoSave = lvtest::MainWindowTest;

TEST_F(MainWindowAutoSave, AnAutoSaveWritesTheTypedCellAndLeavesItsEditorOpenUnderTheUser) {
  CProjectDocument project;
  auto* task = new CTask(project.GetTaskDoc());
  task->SetSubject(u"Charter");
  project.GetTaskDoc()->GetTasks()->Add(task);
  auto* view = vcl::New<TTaskView>(main, nullptr, project.GetTaskDoc());
  view->InitView();
  view->Show();
  main->Perform(kIdlePassMessage, 0, 0);
  vcl::TNextGrid* grid = view->Grid();
  ASSERT_TRUE(grid->EditCell(tcSubject, 0));
  auto* editor = dynamic_cast<vcl::TCustomEdit*>(grid->InplaceEditor());
  ASSERT_NE(editor, nullptr);
  editor->SetFocus();
  editor->SetText(u"Charter draft");
  main->RequestAutoSave(true);
  main->Perform(kIdlePassMessage, 0, 0);
  EXPECT_FALSE(main->IsAutoSaveRequested()) << "the auto-save ran";
  EXPECT_EQ(std::u16string(task->GetSubject()), u"Charter draft") << "what the cell shows is saved";
  ASSERT_TRUE(grid->Editing()) << "the editor stays open under the user";
  EXPECT_EQ(static_cast<vcl::TCustomEdit*>(grid->InplaceEditor())->Text(), u"Charter draft");
  delete view;
}

}  // namespace AutoSaveEditTest
