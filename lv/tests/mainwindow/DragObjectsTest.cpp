// View titles by document and view class, the drag picture's hot spot, and the file copy.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/metrics/MetricDocument.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "lv/ViewGuids.h"
#include "lv/mainwindow/DragObjects.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

using namespace vcl;

namespace {

class DragObjects : public vcltest::VclTest {};

// The picture is 40 by 16, which fixes the hot spot expected below: half the width, 20, and the
// full height, 16.
class CBoxProvider : public Corvanta::IDragImageProvider {
 public:
  void DrawDragImage(TBitmap& bitmap) override { bitmap.SetSize(40, 16); }
};

}  // namespace

TEST_F(DragObjects, ViewTitlesFollowTheDocumentAndTheViewClass) {
  CProjectDocument project;
  project.SetName(u"Kiln upgrade");
  CTaskDocument tasks;
  CTeamDocument team;
  CMetricDocument metrics;
  CDataDocument* data = project.GetDataDoc();
  auto* category = new CCustomCatalogItem(data);
  // Flag 1 holds the type that a view name is matched with and flag 3 the title: the rows below
  // pass "risk" and expect "Risks".
  category->SetItemFlag(1, u"risk");
  category->SetItemFlag(3, u"Risks");
  data->GetCustomCatalogItems()->Add(category);

  struct Case {
    CDocument* document;
    GUID view;
    std::u16string viewName, title;
  };
  // The tool documents have no name yet, so their titles come from the pair of document and view
  // class. The project does have one, but among these rows only its project view shows it,
  // whatever view name is passed.
  const Case unnamed[] = {
      {&tasks, CLSID_TTaskView, u"", u"Tasks"},
      {&team, CLSID_TTeamView, u"", u"Team Members"},
      {&metrics, CLSID_TMetricsView, u"", u"Y Metrics"},
      {&tasks, CLSID_TTeamView, u"", u"Unnamed"},  // a view class of another document
      {data, CLSID_TProcessView, u"", u"Process Map Data"},
      {data, CLSID_TCustomDataView, u"risk", u"Risks"},
      {data, CLSID_TCustomGridView, u"risk", u"Risks"},
      {data, CLSID_TCustomDataView, u"site", u""},  // no category of that type
      {&project, CLSID_THomeView, u"", u"Project Today"},
      {&project, CLSID_TProjectView, u"Anything", u"Kiln upgrade"},
      {&project, CLSID_TTaskView, u"", u"Unnamed"},
      {nullptr, CLSID_TTaskView, u"", u"Unnamed"},
  };
  for (const Case& c : unnamed)
    EXPECT_EQ(GetViewTitle(c.document, c.view, c.viewName), c.title) << lvtest::Utf8(c.title);

  tasks.SetName(u"Pilot tasks");  // a named tool document is titled by its name
  EXPECT_EQ(GetViewTitle(&tasks, CLSID_TTaskView, u""), u"Pilot tasks");
  // Once the document has a name the view class no longer matters: this same pair gave "Unnamed"
  // above.
  EXPECT_EQ(GetViewTitle(&tasks, CLSID_TTeamView, u""), u"Pilot tasks");
}

TEST_F(DragObjects, TheDragPictureHangsFromTheMiddleOfItsBottomEdge) {
  auto* form = New<TForm>(Application);
  auto* source = new TLabel(form);
  source->SetParent(form);
  // Declared before the drag object that receives its address, so it is destroyed after it.
  CBoxProvider provider;
  Corvanta::TDataItemDragObject drag(source, &provider);
  TDragImageList* images = drag.GetDragImages();
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images, drag.GetDragImages()) << "built once";
  EXPECT_EQ(images->Count(), 1);
  EXPECT_EQ(images->DragHotspot(), (TPoint{20, 16}));
  EXPECT_EQ(drag.Control(), source);

  // Without a provider there is still an image list, but it is empty, and showing and hiding it
  // must cope with that.
  Corvanta::TDataItemDragObject plain(source, nullptr);
  EXPECT_EQ(plain.GetDragImages()->Count(), 0);
  plain.ShowDragImage();
  plain.HideDragImage();
}

TEST_F(DragObjects, CopyFileOverwritingReplacesTheTarget) {
  const std::string folder = lvtest::FreshFolder("copy-overwriting");
  // Each stream is a temporary that closes at the end of its statement, so both files are complete
  // before the copy reads them.
  std::ofstream(folder + "a") << "new";
  std::ofstream(folder + "b") << "old";
  EXPECT_TRUE(CopyFileOverwriting(platform::FromUtf8(folder + "a"), platform::FromUtf8(folder + "b")));
  std::ifstream in(folder + "b");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "new");
  // A source that does not exist is reported by the result, not by an exception.
  EXPECT_FALSE(CopyFileOverwriting(platform::FromUtf8(folder + "missing"), platform::FromUtf8(folder + "c")));
}
