// File > Import Visio... into the open project: the imported drawing opens as a process map
// whose shapes, texts and connectors are drawn where the drawing had them, and an import
// that cannot run tells the user why.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowItem.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/ProgramEntry.h"
#include "lv/processmap/FlowView.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "lv/tests/mainwindow/ProgramWindowTest.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

class VisioImportView : public ProgramWindowTest {
 protected:
  void SetUp() override {
    ProgramWindowTest::SetUp();
    main->SetBounds(0, 0, 1400, 900);
    main->Show();
    plan = std::make_unique<lvtest::CServicesProject>(lvtest::kProgramServices);
    ASSERT_NE(plan->Project(), nullptr);
  }
  void TearDown() override {
    plan.reset();
    ProgramWindowTest::TearDown();
  }
  // Chooses the drawing in File > Import Visio...'s dialog.
  void Import(const std::string& drawing) {
    ExpectDialog(u"dlgOpen", [&](TComponent& dialog) {
      static_cast<TOpenDialog&>(dialog).FileName = platform::FromUtf8(drawing);
      return true;
    });
    main->actFileImport->Execute();
    Application->ProcessMessages();
  }
  TFlowView* OpenMap() const {
    for (int i = 0; i < main->MDIChildCount(); ++i)
      if (auto* view = dynamic_cast<TFlowView*>(main->MDIChildren(i))) return view;
    return nullptr;
  }
  std::unique_ptr<lvtest::CServicesProject> plan;
};

// The drawing's lanes, shapes, texts and connectors lie on the map's page from near its
// top-left corner, with a size each, and the view paints them there.
TEST_F(VisioImportView, TheImportedChartIsDrawnOnTheMapsPage) {
  Import(lvtest::SourceFile("groundwork/tests/data/visio-chart.vdx"));
  TFlowView* view = OpenMap();
  ASSERT_NE(view, nullptr);
  TFlowChart& chart = *view->Flow();
  ASSERT_EQ(chart.Items().GetCount(), 8) << "two lanes, a connector, four shapes and a group";
  const TRect all = chart.WorkspaceRect(0);
  EXPECT_LT(all.Left, 1440);
  EXPECT_LT(all.Top, 1440);
  for (int i = 0; i < chart.Items().GetCount(); ++i) {
    const TRect bounds = chart.Items().GetItem(i)->GetBoundsRect();
    EXPECT_GE(bounds.Left, 0) << i;
    EXPECT_GE(bounds.Top, 0) << i;
    EXPECT_GT(bounds.Right - bounds.Left, 0) << i;
    EXPECT_GT(bounds.Bottom - bounds.Top, 0) << i;
    // Within a printed page's width and a few pages' height of the corner, never far off.
    EXPECT_LE(bounds.Right, 17 * 1440) << i;
    EXPECT_LE(bounds.Bottom, 22 * 1440) << i;
  }

  // The picture of the view holds ink inside each shape the client area shows.
  const std::string shot = SaveScreenshot(chart, "visio-import-map.png");
  ASSERT_FALSE(shot.empty());
  TPNGObject png;
  png.LoadFromFile(platform::FromUtf8(shot));
  const gfx::Bitmap picture = png.Image();
  int inkedShapes = 0;
  for (int i = 0; i < chart.Items().GetCount(); ++i) {
    TFlowItem* item = chart.Items().GetItem(i);
    if (!dynamic_cast<TFlowShape*>(item)) continue;
    const TRect bounds = item->GetBoundsRect();
    TPoint from(bounds.Left, bounds.Top), to(bounds.Right, bounds.Bottom);
    chart.PageToClient(from);
    chart.PageToClient(to);
    if (from.X < 0 || from.Y < 0 || to.X > picture.Width() || to.Y > picture.Height()) continue;
    bool inked = false;
    for (int y = from.Y; y < to.Y && !inked; ++y)
      for (int x = from.X; x < to.X && !inked; ++x) inked = (picture.GetPixel(x, y).GetValue() & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_TRUE(inked) << "shape " << i << " at " << from.X << "," << from.Y;
    inkedShapes += inked;
  }
  EXPECT_GE(inkedShapes, 2) << "the first shapes of the drawing show without scrolling";
}

// A drawing of two pages and the background page both use: two maps, each in the tree by
// its page's name (a second import of it by the tree's rule for a name already taken);
// the page that gives no height keeps its shapes on the canvas, apart as they were drawn,
// and its connector shows its text.
TEST_F(VisioImportView, EachPageIsAMapNamedAfterItAndTheBackgroundPageIsNone) {
  const auto treeNames = [&] {
    std::vector<std::u16string> names;
    TTreeView* tree = main->GetProjectManager()->tvProject;
    for (TTreeNode* node = tree->Items().GetFirstNode(); node; node = node->GetNext()) names.push_back(node->Text());
    return names;
  };
  const auto listed = [&](const std::u16string& name) {
    const std::vector<std::u16string> names = treeNames();
    return std::count(names.begin(), names.end(), name);
  };
  const std::vector<std::u16string> before = treeNames();
  const std::string drawing = lvtest::SourceFile("groundwork/tests/data/visio-pages.vdx");
  Import(drawing);
  EXPECT_EQ(treeNames().size(), before.size() + 2) << "one node per page, none for the background";
  EXPECT_EQ(listed(u"Flow 1"), 1);
  EXPECT_EQ(listed(u"Returns"), 1);
  EXPECT_EQ(listed(u"Background-1"), 0);

  struct Map {
    std::vector<TRect> shapes;
    std::u16string caption;  // the connector's text, as the map shows it
  };
  const auto map = [&](const std::u16string& name) {
    Map found;
    for (int i = 0; i < main->MDIChildCount(); ++i) {
      auto* view = dynamic_cast<TFlowView*>(main->MDIChildren(i));
      if (!view || view->Caption().find(name) == std::u16string::npos) continue;
      TFlowChart& chart = *view->Flow();
      for (int j = 0; j < chart.Items().GetCount(); ++j) {
        TFlowItem* item = chart.Items().GetItem(j);
        if (dynamic_cast<TFlowShape*>(item)) found.shapes.push_back(item->GetBoundsRect());
        if (auto* link = dynamic_cast<TFlowLink*>(item); link && link->GetHasText())
          found.caption = link->GetTextNode()->GetPlainText();
      }
    }
    return found;
  };
  const Map flow = map(u"Flow 1");
  ASSERT_EQ(flow.shapes.size(), 2u) << "the map of the page Flow 1 is open";
  for (const TRect& bounds : flow.shapes) EXPECT_GE(bounds.Top, 0) << "on the canvas, not above it";
  EXPECT_EQ(flow.shapes[1].Top - flow.shapes[0].Top, 2 * 1440) << "two inches apart, as drawn";
  EXPECT_EQ(flow.caption, u"In stock");
  // Only the first page opens in a view; the others open from their nodes. A connector
  // whose text has no place of its own in the drawing shows it all the same.
  EXPECT_EQ(map(u"Returns").shapes.size(), 0u) << "no view of the second page yet";
  TTreeView* tree = main->GetProjectManager()->tvProject;
  for (TTreeNode* node = tree->Items().GetFirstNode(); node; node = node->GetNext())
    if (node->Text() == u"Returns") main->GetProjectManager()->OpenNode(node);
  EXPECT_EQ(map(u"Returns").caption, u"Refund");

  Import(drawing);
  EXPECT_EQ(listed(u"Flow 1"), 1);
  EXPECT_EQ(listed(u"Flow 1 1"), 1);
  EXPECT_EQ(listed(u"Returns 1"), 1);
}

// An import that cannot run says why: without its template before a drawing is chosen,
// and when the drawing gives no map; nothing opens then.
TEST_F(VisioImportView, AnImportThatCannotRunSaysWhy) {
  const std::filesystem::path dir = lvtest::FreshFolder("import-refused");
  const std::filesystem::path damaged = dir / "damaged.vdx";
  lvtest::WriteAll(damaged.string(), "<VisioDocument");
  struct Case {
    const char* what;
    std::u16string templatePath;
    bool chooses;  // the file dialog opens
    const char16_t* message;
  } cases[] = {
      {"no template", platform::FromUtf8((dir / "missing.lvt").string()), false,
       u"template the import fills is missing"},
      {"a damaged drawing", u"", true, u"No process map could be made"},
  };
  for (const Case& c : cases) {
    main->visioTemplate = c.templatePath;
    if (c.chooses)
      ExpectDialog(u"dlgOpen", [&](TComponent& dialog) {
        static_cast<TOpenDialog&>(dialog).FileName = platform::FromUtf8(damaged.string());
        return true;
      });
    std::u16string asked;
    lvtest::AnswerMessageBox(mrOk, &asked);
    main->actFileImport->Execute();
    EXPECT_NE(asked.find(c.message), std::u16string::npos) << c.what << ": " << platform::ToUtf8(asked);
    EXPECT_EQ(PendingScripts(), 0) << c.what;
    EXPECT_EQ(OpenMap(), nullptr) << c.what;
    EXPECT_FALSE(main->IsBusy()) << c.what;
  }
  main->visioTemplate.clear();
}

}  // namespace
