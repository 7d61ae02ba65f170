// Pictures of the task view and its dialog as a user sees them: the grid with an overdue
// task in red and text in the input row, the same grid under a filter, and the General
// and Schedule pages of the property dialog, and the Table and Memo pages drawn as the
// clipboard and the saved pictures show them.

#include <gtest/gtest.h>

#include <string>

#include "lv/customdata/CustomGridSaveAs.h"
#include "lv/taskview/TaskPropertyDialog.h"
#include "lv/tests/taskview/TaskViewFixture.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"

using namespace vcl;

namespace {

using TaskPicturesTest = lvtest::TaskViewFixture;

TEST_F(TaskPicturesTest, TheGridAndTheDialogArePictured) {
  Tasks()->GetTasks()->GetAt(0)->SetAssignedTo(u"Ann Lee");
  Tasks()->GetTasks()->GetAt(1)->SetStatus(-3);
  auto* module = vcl::New<TUIModule>(vcl::Application);  // the program's shared pictures
  Open();
  Grid().Columns()[tcSubject]->SetInputValue(u"Draw the process map");
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "task_grid.png").empty());
  view->SetFilter(tfUncompleted);
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "task_grid_uncompleted.png").empty());
  TTaskPropertyDialog dialog(Application);
  dialog.SetTask(Tasks()->GetTasks()->GetAt(0), ETaskEditing::kEditable);
  dialog.Show();
  EXPECT_FALSE(vcltest::SaveScreenshot(dialog, "task_dialog_general.png").empty());
  dialog.pcPages->SetActivePage(dialog.tsSchedule);
  EXPECT_FALSE(vcltest::SaveScreenshot(dialog, "task_dialog_schedule.png").empty());
  delete module;
}

TEST_F(TaskPicturesTest, TheTableAndMemoPagesArePictured) {
  Tasks()->GetTasks()->GetAt(0)->SetAssignedTo(u"Ann Lee");
  Tasks()->GetTasks()->GetAt(1)->SetPriority(1);
  Tasks()->GetTasks()->GetAt(2)->SetDescription(u"Agreed with the sponsor.", false);
  Open();
  const std::string shot = vcltest::SaveScreenshot(*view, "task_page_grid.png");
  ASSERT_FALSE(shot.empty());
  const std::string folder = shot.substr(0, shot.rfind('/') + 1);
  for (const char16_t* style : {u"Table", u"Memo"}) {
    const std::string file = folder + "task_page_" + platform::ToUtf8(style) + ".png";
    const std::u16string page = view->BuildMarkupText(false, style, 640, false);
    SaveHtmlAsPicture(platform::ToUtf8(page), 640, platform::FromUtf8(file), EPagePicture::kPng);
  }
}

}  // namespace
