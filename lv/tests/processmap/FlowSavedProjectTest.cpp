// A process map drawn in its view and saved with its project, judged by outside programs:
// unzip, xmllint and a python check that every shape matches its stored activity.
#include <gtest/gtest.h>

#include "core/processmap/FlowActivity.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/processmap/FlowView.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/EventHandler.h"
#include "testkit/TestFiles.h"

namespace {

// Three shapes are drawn in a real view of a project's map, the project is saved, and the stored
// contents are handed to command line tools. The view must commit its edits before SavedContents
// is called, as the diagram is judged from what was stored and not from the chart in memory. XPath
// pulls the diagram's text out of the contents into a file of its own, so that it can be parsed as
// a document and compared with the activities. TearDown releases the view before the base
// teardown, since the project owns the map it shows.
class FlowSavedProjectTest : public lvtest::TMainWindowTest<lvtest::DataDialogTest> {
 protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    map = new CFlowDocument();
    project->GetDocs()->Add(map);
    map->SetParent(project);
  }
  void TearDown() override {
    if (view) view->Release();
    vcl::Application->ProcessMessages();
    TMainWindowTest::TearDown();
  }
  static std::string XPath(const std::string& file, const std::string& expression) {
    std::string answer =
        lvtest::RunTool("xmllint --xpath " + lvtest::ShellQuoted(expression) + " " + lvtest::ShellQuoted(file));
    // One line end closing the tool's output is dropped, as it is not part of the value asked for.
    if (answer.ends_with('\n')) answer.pop_back();
    return answer;
  }
  TFlowView* view = nullptr;
  CFlowDocument* map = nullptr;  // the project's
};

TEST_F(FlowSavedProjectTest, EveryShapeOfTheSavedDiagramMatchesItsActivity) {
  view = static_cast<TFlowView*>(CreateFlowView(main, nullptr, map));
  view->SetBounds(0, 0, 960, 680);
  view->Show();
  view->Activate();
  CEventHandler::Instance().SetActiveView(view);
  int left = 1440;
  for (const char* caption : {"Cut", "Mill", "Ship"}) {
    auto* shape = new TFlowShape(view->fcFlow, ntRectangle, TRect(left, 1440, left + 1440, 2160));
    view->fcFlow->Items().Add(shape);
    shape->SetText(caption);
    // Data is read as the shape's activity, so the shape must already be in the chart. The digit
    // comes from the position: left is 1440, 4320 and 7200, which gives 11, 13 and 15, so a shape
    // paired with another's activity can be told apart.
    static_cast<CFlowActivity*>(shape->Data)
        ->SetCycleTime((std::u16string(u"1") + char16_t(u'0' + left / 1440)).c_str());
    left += 2880;
  }
  view->CommitEdits(ECommitEdits::kKeepEditing);
  const std::string contents = SavedContents("processmap");
  ASSERT_FALSE(contents.empty());
  const std::string file = lvtest::FreshPath("processmap/Contents.xml");
  lvtest::WriteAll(file, contents);
  const std::string diagram = lvtest::FreshPath("processmap/diagram.xml");
  // The diagram is stored as text inside a Data element; string() returns it with its escapes
  // undone, ready to be parsed by itself.
  lvtest::WriteAll(diagram, XPath(file, "string(//Storage[Name='diagram-xml']/Data)"));
  EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + lvtest::ShellQuoted(diagram)).status, 0);
  const lvtest::CommandResult check =
      lvtest::RunCommand("python3 " + lvtest::SourceFile("lv/tests/processmap/check_map_shapes.py") + " " +
                         lvtest::ShellQuoted(file) + " " + lvtest::ShellQuoted(diagram));
  // The script's output is shown on failure, since its exit status alone does not say which shape
  // differs.
  EXPECT_EQ(check.status, 0) << check.output;
}

}  // namespace
