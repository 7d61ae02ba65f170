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
#include "lv/LvStrings.h"
#include "lv/ViewGuids.h"
#include "lv/tests/viewbase/ViewServiceStub.h"
#include "lv/viewbase/DragObjects.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

using namespace vcl;

namespace {

// Checks the free functions and the drag object that views share, each test on its own objects.
// Titles are looked up from a table of document, view class and view name. The drag object gets
// its picture from a provider or, without one, an empty image list. Status texts travel through
// the service broker to a stub view service that records them, so the order of registering and
// calling matters there. The attribute test loads a page into a browser control and reads the
// element back through COM interfaces.
class DragObjects : public vcltest::VclTest {};

class CBoxProvider : public Corvanta::IDragImageProvider {
 public:
  // Width and height differ on purpose: a hot spot worked out with swapped axes would come out as
  // (8, 40) and not (20, 16).
  TPoint DragImageExtent() override { return {40, 16}; }
  void DrawDragImage(TCanvas&) override {}
};

}  // namespace

TEST_F(DragObjects, ViewTitlesFollowTheDocumentAndTheViewClass) {
  CProjectDocument project;
  project.SetName(u"Kiln upgrade");
  CTaskDocument tasks;
  CTeamDocument team;
  CMetricDocument metrics;
  CDataDocument* data = project.GetDataDoc();
  // Flag 1 holds the type that the view name is matched against, flag 3 the title to show: view
  // name "risk" gives "Risks". The category has to be in the document's list before the table
  // below runs.
  auto* category = new CCustomCatalogItem(data);
  category->SetItemFlag(1, u"risk");
  category->SetItemFlag(3, u"Risks");
  data->GetCustomCatalogItems()->Add(category);

  struct Case {
    CDocument* document;
    GUID view;
    std::u16string viewName, title;
  };
  // These rows rely on the tool documents still having no name, so they must run before tasks is
  // named further down. The project does have one, yet its name is used for the project view
  // alone; the home view has a fixed title and the task view gives "Unnamed".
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
  // The name wins even for a view class of another document: the same call gave "Unnamed" in the
  // table.
  EXPECT_EQ(GetViewTitle(&tasks, CLSID_TTeamView, u""), u"Pilot tasks");
}

TEST_F(DragObjects, TheDragPictureHangsFromTheMiddleOfItsBottomEdge) {
  auto* form = New<TForm>(Application);
  auto* source = new TLabel(form);
  source->SetParent(form);
  // Declared before the drag object that is given its address, so it is destroyed after it.
  CBoxProvider provider;
  Corvanta::TDataItemDragObject drag(source, &provider);
  TDragImageList* images = drag.GetDragImages();
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images, drag.GetDragImages()) << "built once";
  EXPECT_EQ(images->Count(), 1);
  // The extent is 40 by 16, so the middle is 40 / 2 = 20 across and the bottom edge is 16 down.
  EXPECT_EQ(images->DragHotspot(), (TPoint{20, 16}));
  EXPECT_EQ(drag.Control(), source);

  // Without a provider the list still exists but holds no image, and showing or hiding it must
  // cope with that.
  Corvanta::TDataItemDragObject plain(source, nullptr);
  EXPECT_EQ(plain.GetDragImages()->Count(), 0);
  plain.ShowDragImage();
  plain.HideDragImage();
}

TEST_F(DragObjects, CopyFileOverwritingReplacesTheTarget) {
  const std::string folder = lvtest::FreshFolder("copy-overwriting");
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before the copy reads it.
  std::ofstream(folder + "a") << "new";
  std::ofstream(folder + "b") << "old";
  // The target already exists with other text; a copy that refused would leave "old", and one that
  // appended would give "oldnew".
  EXPECT_TRUE(CopyFileOverwriting(platform::FromUtf8(folder + "a"), platform::FromUtf8(folder + "b")));
  std::ifstream in(folder + "b");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "new");
  // The target "c" does not exist either, so the failure comes from the missing source and not
  // from a clash of names.
  EXPECT_FALSE(CopyFileOverwriting(platform::FromUtf8(folder + "missing"), platform::FromUtf8(folder + "c")));
}

TEST_F(DragObjects, StatusTextsArePushedAndTakenOffThroughTheViewService) {
  ShowStatusText(IDS_UNNAMED);  // no view service: nothing
  struct CStatusViews : CViewServiceStub {
    void SetStatusText(const std::u16string& text, int kind) override {
      // Mirrors a status bar that stacks its texts: a text is pushed and an empty one takes the
      // top off. The inner check is needed because pop_back on an empty vector is undefined.
      if (text.empty()) {
        if (!stack.empty()) stack.pop_back();
      } else {
        stack.push_back(text);
      }
      kinds.push_back(kind);
    }
    std::vector<std::u16string> stack;
    std::vector<int> kinds;
  };
  // The raw pointer is read only up to the unregistering at the end of the test, so a check added
  // later belongs before that call.
  auto* views = new CServiceObject<CStatusViews>();
  GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, views);
  ShowStatusText(IDS_UNNAMED);
  EXPECT_EQ(views->stack, (std::vector<std::u16string>{u"Unnamed"}));
  ShowStatusText(IDS_STATUS_CLEAR);  // an id without a text
  EXPECT_TRUE(views->stack.empty()) << "the status bar is as it was";
  // Two entries show that both calls after the registration arrived and that the one made before
  // it did not.
  EXPECT_EQ(views->kinds, (std::vector<int>{0, 0}));
  // The broker is reached through a global function; a service left behind would break the first
  // call of this test, which counts on there being none.
  GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
}

TEST_F(DragObjects, HtmlAttributesAreReadAndWrittenAsText) {
  auto* form = New<TForm>(Application);
  auto* browser = new TCppWebBrowser(form);
  browser->SetParent(form);
  ASSERT_EQ(browser->Browser().Load("<p id='p' title='Kaizen'>x</p>", u"res://lv/attr.htm", true), S_OK);
  void* doc3 = nullptr;
  ASSERT_EQ(browser->Document()->QueryInterface(IID_IHTMLDocument3, &doc3), S_OK);
  // QueryInterface hands out a counted reference, so the pointer adopts it and releases it once,
  // without counting again.
  auto document = platform::ComPtr<IHTMLDocument3>::Adopt(static_cast<IHTMLDocument3*>(doc3));
  IHTMLElement* found = nullptr;
  ATL::CComBSTR id(u"p");
  ASSERT_EQ(document->getElementById(id, &found), S_OK);
  auto element = platform::ComPtr<IHTMLElement>::Adopt(found);

  // Starts with a wrong text so that a read that reports success without storing the value is
  // noticed.
  std::u16string value = u"stale";
  EXPECT_TRUE(GetHtmlAttributeText(element.get(), u"title", value));
  EXPECT_EQ(value, u"Kaizen");
  // A missing attribute is reported by the result. Writing it next creates it, after which the
  // same read succeeds.
  EXPECT_FALSE(GetHtmlAttributeText(element.get(), u"lang", value));
  EXPECT_TRUE(SetHtmlAttributeText(element.get(), u"lang", u"de"));
  EXPECT_TRUE(GetHtmlAttributeText(element.get(), u"lang", value));
  EXPECT_EQ(value, u"de");
  EXPECT_TRUE(SetHtmlAttributeText(element.get(), u"title", u""));
  EXPECT_TRUE(GetHtmlAttributeText(element.get(), u"title", value));
  EXPECT_EQ(value, u"") << "an empty value is written as an empty text";
  // A null element is answered with false by both functions, not dereferenced.
  EXPECT_FALSE(GetHtmlAttributeText(nullptr, u"title", value));
  EXPECT_FALSE(SetHtmlAttributeText(nullptr, u"title", u"x"));
}
