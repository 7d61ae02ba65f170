// Pictures of the process map with each of its panes beside it, filled for a selected
// shape, as a user sees them (written to the build's screenshot folder).

#include <memory>
#include <string>

#include "core/document/CustomHelp.h"
#include "lv/diagram/FlowChart.h"
#include "lv/processmap/FlowTaskPanes.h"
#include "lv/processmap/ProcessDataPanes.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "lv/viewbase/UIModule.h"
#include "platform/vcl/ImgList.h"
#include "platform/webctl/CppWebBrowser.h"
#include "testkit/TestFiles.h"

namespace {

class FlowPanePicturesTest : public FlowViewTest {
 protected:
  void SetUp() override {
    FlowViewTest::SetUp();
    browser = new vcl::TCppWebBrowser(main);
    browser->SetParent(main);
    browser->SetAlign(vcl::alRight);
    browser->SetWidth(300);
    view = Open();
    view->SetBounds(0, 0, 580, 600);
    shape = AddShape(view, ntRectangle, "Drill holes");
    AddShape(view, ntDiamond, "Fits?", 1440, 3600);
    ActivityOf(shape)->SetProperty(u"cycletime", u"12.5");
    ActivityOf(shape)->SetProperty(u"scrap", u"0.04");
    ActivityOf(shape)->SetProperty(u"vapct", u"0.6");
    shape->SetSelected(true);
  }
  // Shows the pane's page beside the map and writes the picture; its path.
  std::string Picture(ITaskPane& pane, IDispatch& external, const char* name) {
    // The host lets the shown pane save its state before it loads another page.
    if (shown) shown->SaveState("");
    shown = &pane;
    panetest::ShowPage(browser->Browser(), pane, external);
    vcl::Application->ProcessMessages();
    return vcltest::SaveScreenshot(*main, name);
  }

  TFlowView* view = nullptr;
  TFlowShape* shape = nullptr;
  vcl::TCppWebBrowser* browser = nullptr;  // owned by the main form
  ITaskPane* shown = nullptr;
};

TEST_F(FlowPanePicturesTest, EachPaneBesideTheMap) {
  CProcessDataPane process(view);
  CLeanDataPane lean(view);
  process.SetCurrentItem(ActivityOf(shape), u"", false);
  lean.SetCurrentItem(ActivityOf(shape), u"", false);
  CFlowTaskPane tasks(view);
  CFlowLayoutTaskPane layout(view);
  CFlowInsertTaskPane insert(view);
  EXPECT_NE(Picture(tasks, tasks, "processmap-pane-tasks.png"), "");
  EXPECT_NE(Picture(process, process, "processmap-pane-processdata.png"), "");
  EXPECT_NE(Picture(lean, lean, "processmap-pane-leandata.png"), "");
  EXPECT_NE(Picture(layout, layout, "processmap-pane-layout.png"), "");
  layout.UpdateCommands(false, false);
  EXPECT_NE(vcltest::SaveScreenshot(*main, "processmap-pane-layout-disabled.png"), "");
  EXPECT_NE(Picture(insert, insert, "processmap-pane-insert.png"), "");
  // Without a single selected shape the data pane shows the message.
  process.SetCurrentItem(nullptr, u"Select a single shape to enter data.", false);
  EXPECT_NE(Picture(process, process, "processmap-pane-processdata-message.png"), "");
  process.SaveState("");
  browser->Browser().SetExternal(nullptr);
  browser->Browser().Close();
}

// The program's pictures module gives the map's chart the pictures of the shapes' comment
// and hyperlink marks; the coach pane shows the tool's coach beside the map.
TEST_F(FlowPanePicturesTest, TheMapShowsTheMarksOfItsShapesAndTheCoachPaneBesideIt) {
  const std::unique_ptr<TUIModule> module(vcl::New<TUIModule>(vcl::Application));
  delete view;  // made before the pictures module
  view = Open();
  view->SetBounds(0, 0, 580, 600);
  EXPECT_EQ(view->fcFlow->Images(), static_cast<vcl::TCustomImageList*>(module->imlInsert));
  TFlowShape* marked = AddShape(view, ntRectangle, "Drill holes");
  AddShape(view, ntDiamond, "Fits?", 1440, 3600);
  ActivityOf(marked)->SetComments(u"Check the jig first.", /*rich=*/false);
  marked->SetMarkerIndex(1, 1);
  const std::string page = lvtest::FreshPath("processmap/coach/steps.htm");
  lvtest::WriteAll(page, "<html><body><h2>Drilling coach</h2><p>Clamp the part, then drill.</p></body></html>");
  CCustomHelp* coach = map.GetCustomHelp();
  coach->SetTitle(u"Drilling coach");
  coach->SetLocation(platform::FromUtf8(page).c_str());
  CCustomTaskPane pane;
  pane.SetCustomHelp(coach, kToolCoachPaneGuid);
  EXPECT_NE(Picture(pane, pane, "processmap-marks-and-coach-pane.png"), "");
  browser->Browser().SetExternal(nullptr);
  browser->Browser().Close();
  delete view;  // before the pictures it shows
}

}  // namespace
