// A value stream map drawn in its view and saved with its project, read back by unzip and
// xmllint: one stored activity per shape, tag for tag, and the totals of the last paint.
#include <gtest/gtest.h>

#include "core/vsm/VsmMapData.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/tests/vsmview/VsmViewFixture.h"

namespace {

class VsmSavedProjectTest : public lvtest::TMainWindowTest<lvtest::DataDialogTest> {
 protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    map = new CVsmDocument();
    project->GetDocs()->Add(map);
    map->SetParent(project);
  }
  void TearDown() override {
    // The view goes before the project closes and takes the map with it.
    if (view) view->Release();
    vcl::Application->ProcessMessages();
    TMainWindowTest::TearDown();
  }
  TVsmView* view = nullptr;
  CVsmDocument* map = nullptr;  // the project's
};

// xmllint's answer without its final line break.
std::string XPath(const std::string& file, const std::string& expression) {
  std::string answer =
      lvtest::RunTool("xmllint --xpath " + lvtest::ShellQuoted(expression) + " " + lvtest::ShellQuoted(file));
  if (answer.ends_with('\n')) answer.pop_back();
  return answer;
}

TEST_F(VsmSavedProjectTest, TheSavedProjectHoldsOneActivityPerShapeAndThePaintedTotals) {
  view = static_cast<TVsmView*>(CreateVsmView(main, nullptr, map));
  view->SetBounds(0, 0, 960, 680);
  view->Show();
  view->Activate();
  int left = 1440;
  for (const char16_t* seconds : {u"20", u"45", u"30"}) {
    TFlowShape* shape = AddVsmShape(view, ntVsmProcess, "Step", left);
    auto* activity = static_cast<CVsmActivity*>(shape->Data);
    activity->SetCycleTimeUnits(u"0");
    activity->SetCycleTime(seconds);
    left += 2880;
  }
  map->GetMapData()->SetTotalCycleTimeUnits(u"0");
  view->fcFlow->Repaint();
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "vsm_saved_map.png").empty());
  ASSERT_EQ(std::u16string(map->GetMapData()->GetTotalCycleTime()), u"95");
  view->CommitEdits(ECommitEdits::kKeepEditing);
  const std::string contents = SavedContents("vsm");
  ASSERT_FALSE(contents.empty());
  const std::string file = lvtest::FreshPath("vsmview/Contents.xml");
  lvtest::WriteAll(file, contents);
  const std::string diagram = lvtest::FreshPath("vsmview/diagram.xml");
  lvtest::WriteAll(diagram, XPath(file, "string(//Storage[Name='diagram-xml']/Data)"));
  ASSERT_EQ(XPath(diagram, "count(//*[@Tag or Tag])"), "3");
  ASSERT_EQ(XPath(file, "count(//VsmActivity)"), "3");
  for (int i = 1; i <= 3; ++i) {
    const std::string tag = XPath(file, "string((//VsmActivity)[" + std::to_string(i) + "]/Tag)");
    EXPECT_EQ(XPath(diagram, "count(//*[@Tag='" + tag + "' or Tag='" + tag + "'])"), "1") << "activity tag " << tag;
  }
  EXPECT_EQ(XPath(file, "string(//VsmMapData/VsmMapData/TotalCycleTime)"), "95");
  EXPECT_EQ(XPath(file, "string(//VsmMapData/VsmMapData/TotalVATime)"), "0.026389") << "in hours, cut to five digits";
}

}  // namespace
