// The auto-save and an edit in progress: it comes at an idle moment, which may fall between
// two keys the user types, so it writes what the cell or the shape holds and leaves the
// editor open.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "core/project/ProjectDocument.h"
#include "core/tasks/TaskDocument.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/taskview/TaskView.h"
#include "lv/tests/mainwindow/SampleWindowFixture.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/DiagramVw.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MainWindowHost.h"
#include "platform/base/Utf.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"
#include "testkit/TestFiles.h"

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

class AutoSaveInTheProgram : public lvtest::SampleProgramWindow {
 protected:
  std::string Folder() const override { return "autosave-edit/"; }
  // The project document of this process's recovery file.
  static std::string RecoveryContents() {
    const std::u16string recovery =
        GetAppDataPath(u"Corvanta/Lumivane") + u"as" + platform::FromUtf8(std::to_string(getpid())) + u".lvp";
    return lvtest::RunCommand("unzip -p " + lvtest::ShellQuoted(platform::ToUtf8(recovery)) + " Contents.xml").output;
  }
  // The first shape of the chart with a one-line text.
  static TFlowNode* ShapeWithText(TFlowChart& chart) {
    for (int i = 0; i < chart.Nodes().GetCount(); ++i) {
      auto* shape = dynamic_cast<TFlowShape*>(chart.Nodes().GetItem(i));
      const std::u16string text = shape ? shape->GetPlainText() : u"";
      if (!text.empty() && text.find_first_of(u"\r\n") == std::u16string::npos && shape->Editable()) return shape;
    }
    return nullptr;
  }
};

// Text typed into a shape of each diagram of the sample reaches the recovery file while the
// editor stays open; the typing goes on and one undo takes all of it away.
TEST_F(AutoSaveInTheProgram, TheTextTypedIntoAShapeIsInTheRecoveryFileAndTheTypingGoesOn) {
  if (!lvtest::RequireTool("unzip")) return;
  const struct {
    const char16_t* tool;
    const char16_t* shape;  // null: the first shape with a text
  } cases[] = {{u"Current Process", nullptr}, {u"Order Value Stream", nullptr}, {u"Causes", u"Scanner outages"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.tool));
    auto* view = OpenTool<TDiagramView>(c.tool);
    ASSERT_NE(view, nullptr);
    TFlowChart& chart = *view->Flow();
    TFlowNode* shape = c.shape ? lvtest::NodeWithText(chart, c.shape) : ShapeWithText(chart);
    ASSERT_NE(shape, nullptr);
    const std::u16string text = shape->GetPlainText();
    vcltest::PhysicalDoubleClick(chart, lvtest::CentreOf(chart, *shape));
    Idle();
    ASSERT_TRUE(chart.IsEditing());
    vcltest::PressKey(vcl::VK_END);
    vcltest::TypeText(chart.Editor(), u" zebra");
    main->RequestAutoSave(true);
    Idle();
    ASSERT_FALSE(main->IsAutoSaveRequested()) << "the auto-save ran";
    EXPECT_NE(RecoveryContents().find(platform::ToUtf8(text) + " zebra"), std::string::npos)
        << "the recovery file holds what the shape shows";
    ASSERT_TRUE(chart.IsEditing()) << "the editor stays open under the user";
    vcltest::TypeText(chart.Editor(), u"fish");
    vcltest::PressKey(vcl::VK_ESCAPE);
    Idle();
    ASSERT_NE(lvtest::NodeWithText(chart, text + u" zebrafish"), nullptr)
        << "the typing went on: " << platform::ToUtf8(text) << " | " << platform::ToUtf8(shape->GetPlainText());
    CtrlKey(lvtest::kKeyZ);
    EXPECT_NE(lvtest::NodeWithText(chart, text), nullptr) << "one undo takes the whole typing away";
    EXPECT_EQ(lvtest::NodeWithText(chart, text + u" zebrafish"), nullptr);
  }
  // A normal end, without saving the changes, leaves no recovery file for the next start.
  vcltest::ExpectModalResult(u"TMessageForm", vcl::mrNo);
  vcltest::ClickItem(*main, u"miFileExit");
}

}  // namespace AutoSaveEditTest
