// The desktop layout: the tree's expansion and the open tool windows stored in the
// project's property map under the user's setting, and restored when the project opens.

#include <memory>
#include <string>
#include <vector>

#include "core/document/PropertyMap.h"
#include "groundwork/EncodingUtil.h"
#include "lv/customdata/CustomDataView.h"
#include "lv/customdata/CustomGridView.h"
#include "lv/mainwindow/ProgramEntry.h"
#include "lv/projecttree/ProjectVw.h"
#include "lv/projecttree/ViewFactory.h"
#include "lv/tests/projecttree/ProjectTreeFixture.h"
#include "platform/base/ComActivation.h"
#include "platform/base/Diagnostics.h"
#include "platform/base/Utf.h"
#include "protohandler/PageProtocolTlb.h"
#include "servicehub/RegistryStore.h"
#include "testkit/TestFiles.h"
#include "webtext/dom/DesignerTlb.h"

using namespace vcl;
using namespace projecttree_test;

namespace {

class DesktopLayout : public ProjectTree {
 protected:
  void SetUp() override {
    ProjectTree::SetUp();
    BindInprocServers();  // the page servers of the views that show HTML, as the program binds them
    settings = new CServiceObject<CRegistryService>();
    ASSERT_TRUE(settings->OpenSettings(platform::FromUtf8(lvtest::FreshPath("desktop/settings.xml")).c_str()));
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
    SaveDesktop(true);
    tree->SetProject(&project);
    tree->RestoreDesktopLayout();  // the default expansion of an opened project
  }
  void TearDown() override {
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
    ProjectTree::TearDown();
    UnbindInprocServers();
  }
  void SaveDesktop(bool on) { settings->SetBool(u"General\\Display", u"SaveDesktop", on); }
  CPropertyMap& Map() { return *project.GetPropertyMap(); }
  std::u16string Value(const std::u16string& key) {
    const char16_t* value = Map().FindValue(key.c_str());
    return value ? value : u"(none)";
  }
  static std::u16string Window(int n, const char16_t* suffix) {
    return u"\\Desktop\\OpenWindows\\Window" + platform::FromUtf8(std::to_string(n)) + suffix;
  }
  static std::u16string Guid(const GUID& guid) { return groundwork::GUIDToString(guid, /*withoutBraces=*/false); }
  TBaseView* Open(CDocument* document, const GUID& type) {
    TBaseView* view = views->ShowDocument(document, &type, u"");
    if (view) view->Show();
    return view;
  }
  // Closes every view and builds the tree afresh, as an opened project has it.
  void Reopen() {
    for (TBaseView* view : views->views) delete view;
    views->views.clear();
    tree->ClearProject();
    tree->SetProject(&project);
    tree->RestoreDesktopLayout();
  }
  std::vector<CDocument*> OpenDocuments() {
    std::vector<CDocument*> out;  // the most recently activated first
    for (int i = 0; i < main->MDIChildCount(); ++i)
      out.push_back(static_cast<TBaseView*>(main->MDIChildren(i))->GetDocument());
    return out;
  }

  CRegistryService* settings = nullptr;
};

TEST_F(DesktopLayout, TheTreesExpansionIsStoredPerPhaseAndComesBack) {
  tree->FindNodeByDocument(&Tree(), flow)->Parent()->Collapse(/*recurse=*/false);  // Define
  tree->StoreDesktopLayout();
  EXPECT_EQ(Value(u"\\Desktop\\Tree\\Project\\Expanded"), u"1");
  EXPECT_EQ(Value(u"\\Desktop\\Tree\\Roadmap\\Expanded"), u"1");
  EXPECT_EQ(Value(u"\\Desktop\\Tree\\Phase1\\Expanded"), u"0");
  EXPECT_EQ(Value(u"\\Desktop\\Tree\\Phase3\\Expanded"), u"1");
  EXPECT_EQ(Value(u"\\Desktop\\Tree\\Phase4\\Expanded"), u"(none)");

  Reopen();
  EXPECT_FALSE(Node(u"Define")->Expanded());
  EXPECT_TRUE(Node(u"Analyze")->Expanded());
  EXPECT_TRUE(tree->RoadmapNode()->Expanded());
}

TEST_F(DesktopLayout, MissingOrDamagedTreeValuesReadAsExpanded) {
  tree->StoreDesktopLayout();
  Map().SetValue(u"\\Desktop\\Tree\\Roadmap\\Expanded", u"yes");
  Map().Remove(u"\\Desktop\\Tree\\Phase3\\Expanded", /*partial=*/false);  // a phase added after the store
  Map().SetValue(u"\\Desktop\\Tree\\Phase1\\Expanded", u"0");
  Reopen();
  EXPECT_TRUE(tree->RoadmapNode()->Expanded());
  EXPECT_TRUE(Node(u"Analyze")->Expanded());
  EXPECT_FALSE(Node(u"Define")->Expanded());
}

TEST_F(DesktopLayout, WithTheSettingOffNoLayoutIsStoredAndAStoredOneIsDropped) {
  tree->StoreDesktopLayout();
  ASSERT_TRUE(Map().Contains(u"\\Desktop\\", /*partial=*/true));
  SaveDesktop(false);
  tree->StoreDesktopLayout();
  EXPECT_FALSE(Map().Contains(u"\\Desktop\\", /*partial=*/true));

  SaveDesktop(true);
  Node(u"Define")->Collapse(/*recurse=*/false);
  tree->StoreDesktopLayout();
  SaveDesktop(false);
  Reopen();
  EXPECT_FALSE(Map().Contains(u"\\Desktop\\", /*partial=*/true));
  EXPECT_TRUE(Node(u"Define")->Expanded()) << "the whole roadmap expands without a layout";
}

TEST_F(DesktopLayout, WindowsAreStoredFromTheLeastRecentAndTheActiveOneComesBackLast) {
  Open(flow, CLSID_TFlowView);
  Open(pareto, CLSID_TFlowView);
  TBaseView* active = Open(causes, CLSID_TBrainstormView);
  ASSERT_EQ(OpenDocuments(), (std::vector<CDocument*>{causes, pareto, flow}));
  tree->StoreDesktopLayout();
  const std::u16string expected[] = {Guid(flow->GetPersistID()), Guid(pareto->GetPersistID()),
                                     Guid(causes->GetPersistID())};
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(Value(Window(n, u"\\Document")), expected[n - 1]) << n;
  EXPECT_EQ(Value(Window(3, u"\\View")), Guid(CLSID_TBrainstormView));
  EXPECT_EQ(Value(Window(4, u"\\Maximized")), u"(none)");
  EXPECT_EQ(Value(u"\\Desktop\\ActiveWindow\\Document"), Guid(causes->GetPersistID()));
  EXPECT_EQ(Value(Window(1, u"\\BirdsEyeViewOpen")), u"(none)") << "written for diagram views only";
  (void)active;

  Reopen();
  EXPECT_EQ(OpenDocuments(), (std::vector<CDocument*>{causes, pareto, flow}));
}

TEST_F(DesktopLayout, RecordsThatCannotReopenAreSkippedAndTheOthersStillAre) {
  Open(flow, CLSID_TFlowView);
  Open(causes, CLSID_TBrainstormView);
  Open(&project, CLSID_TProjectView);  // the project data view, active
  tree->StoreDesktopLayout();
  ASSERT_EQ(Value(u"\\Desktop\\ActiveWindow\\View"), Guid(CLSID_TProjectView));
  Map().SetValue(Window(1, u"\\Document").c_str(), Guid(GUID{0x1234, 0, 0, {}}).c_str());  // flow's, deleted
  Reopen();
  EXPECT_EQ(OpenDocuments(), (std::vector<CDocument*>{causes})) << "neither the gone tool nor the project data";
}

// A grid view's record names its category and the grid comes back showing it; the
// process map after it opens with an empty hint.
TEST_F(DesktopLayout, AGridRecordKeepsItsCategoryAndTheRecordAfterItOpensWithoutOne) {
  AddCategory(u"_supplier", u"Suppliers", /*collection=*/true);
  Reopen();
  tree->OpenNode(Node(u"Suppliers"));
  Open(flow, CLSID_TFlowView);
  ASSERT_EQ(views->views.size(), 2u);
  tree->StoreDesktopLayout();
  EXPECT_EQ(Value(Window(1, u"\\View")), Guid(CLSID_TCustomGridView));
  EXPECT_EQ(Value(Window(1, u"\\Hint")), u"_supplier");
  EXPECT_EQ(Value(Window(1, u"\\BirdsEyeViewOpen")), u"(none)");
  EXPECT_EQ(Value(Window(2, u"\\Hint")), u"(none)");

  views->shown.clear();
  Reopen();
  EXPECT_EQ(views->shown, (std::vector<std::u16string>{u"_supplier", u""}));
  ASSERT_EQ(views->views.size(), 2u);
  auto* grid = dynamic_cast<TCustomGridView*>(views->views[0]);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetCategoryName(), u"_supplier");
  EXPECT_EQ(OpenDocuments(), (std::vector<CDocument*>{flow, project.GetDataDoc()}));
}

// The project data view's record names the section it shows; the view itself is not
// reopened, and the hint reaches the activation of the window stored as active.
TEST_F(DesktopLayout, AProjectDataRecordKeepsItsSectionWhileTheViewIsNotReopened) {
  RegisterViewClass(CLSID_TProjectView, CreateProjectView, SetProjectViewSection);
  // The page's protocol and behaviours as the program binds them; the table editors, which
  // this page does not use, are not served here.
  platform::RegisterInprocServer(CLSID_PageProtocol, "libprotohandler.so");
  platform::RegisterInprocServer(CLSID_BehaviorFactory, "libeditsurface.so");
  platform::MessageBoxHandler previous = platform::SetMessageBoxHandler(nullptr);
  platform::SetMessageBoxHandler([&](std::u16string_view text, std::u16string_view caption, UINT flags) {
    const bool tableEditor = text.find(u"m_pTableDesigner") != text.npos || text.find(u"m_pTableSelector") != text.npos;
    return tableEditor ? IDNO : previous(text, caption, flags);
  });
  Open(flow, CLSID_TFlowView);
  TBaseView* data = Open(&project, CLSID_TProjectView);
  ASSERT_NE(dynamic_cast<TProjectView*>(data), nullptr);
  data->InitView();
  static_cast<TProjectView*>(data)->SelectSection(u"financial");
  tree->StoreDesktopLayout();
  EXPECT_EQ(Value(Window(2, u"\\View")), Guid(CLSID_TProjectView));
  EXPECT_EQ(Value(Window(2, u"\\Hint")), u"financial");
  EXPECT_EQ(Value(Window(1, u"\\Hint")), u"(none)");

  views->shown.clear();
  Reopen();
  EXPECT_EQ(OpenDocuments(), (std::vector<CDocument*>{flow}));
  EXPECT_EQ(views->shown, (std::vector<std::u16string>{u""})) << "the project data record opens nothing";
  platform::SetMessageBoxHandler(previous);
  platform::UnregisterInprocServer(CLSID_PageProtocol);
  platform::UnregisterInprocServer(CLSID_BehaviorFactory);
}

// Both views of a category store it as their hint, whichever kind the category is, and
// come back on it: a single-value category as its data page, a collection as its grid.
TEST_F(DesktopLayout, EachCustomDataViewReopensOnItsCategory) {
  AddCategory(u"_site", u"Site", /*collection=*/false);
  AddCategory(u"_supplier", u"Suppliers", /*collection=*/true);
  struct Case {
    const char16_t* type;
    const char16_t* caption;
    GUID viewClass;
  } cases[] = {{u"_site", u"Site", CLSID_TCustomDataView}, {u"_supplier", u"Suppliers", CLSID_TCustomGridView}};
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.type));
    Map().Remove(u"\\Desktop\\", /*partial=*/true);  // the case before stored its window
    Reopen();
    tree->OpenNode(Node(c.caption));
    ASSERT_EQ(views->views.size(), 1u);
    tree->StoreDesktopLayout();
    EXPECT_EQ(Value(Window(1, u"\\View")), Guid(c.viewClass));
    EXPECT_EQ(Value(Window(1, u"\\Hint")), c.type);

    views->shown.clear();
    Reopen();
    EXPECT_EQ(views->shown, std::vector<std::u16string>{c.type});
    ASSERT_EQ(views->views.size(), 1u);
    GUID reopened = GUID_NULL;
    views->views[0]->GetViewTypeId(reopened);
    EXPECT_EQ(reopened, c.viewClass);
    const auto* page = dynamic_cast<TCustomDataView*>(views->views[0]);
    const auto* grid = dynamic_cast<TCustomGridView*>(views->views[0]);
    EXPECT_EQ(page ? page->GetDataItemName() : grid->GetCategoryName(), c.type);
  }
}

TEST_F(DesktopLayout, AMaximisedWindowIgnoresItsBoundsAndANormalOneGetsThemUnscaled) {
  struct Case {
    const char* what;
    const char16_t *maximized, *minimized;
    TWindowState state;
  };
  const Case cases[] = {
      {"normal", u"0", u"0", wsNormal},
      {"maximised", u"1", u"0", wsMaximized},
      {"minimised", u"0", u"1", wsMinimized},
      {"maximised wins", u"1", u"1", wsMaximized},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(flow, CLSID_TFlowView)->SetWindowState(wsNormal);
    tree->StoreDesktopLayout();
    Map().SetValue(Window(1, u"\\Maximized").c_str(), c.maximized);
    Map().SetValue(Window(1, u"\\Minimized").c_str(), c.minimized);
    for (const auto& [suffix, value] : {std::pair{u"\\Top", u"37"}, std::pair{u"\\Left", u"41"},
                                        std::pair{u"\\Width", u"333"}, std::pair{u"\\Height", u"222"}})
      Map().SetValue(Window(1, suffix).c_str(), value);
    Reopen();
    ASSERT_EQ(views->views.size(), 1u);
    TBaseView* view = views->views[0];
    EXPECT_EQ(view->WindowState(), c.state);
    if (c.state == wsNormal) {  // counted from the MDI client area
      EXPECT_EQ(view->Top(), main->MDIClientRect().Top + 37);
      EXPECT_EQ(view->Left(), main->MDIClientRect().Left + 41);
      EXPECT_EQ(view->Width(), 333);
      EXPECT_EQ(view->Height(), 222);
    }
    Reopen();  // closes it again
    for (TBaseView* v : views->views) delete v;
    views->views.clear();
  }
}

}  // namespace
