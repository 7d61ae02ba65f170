// The project data view: its four sections and the project manager state, values shown,
// stored and undone, the batched refresh of changed data, quick fill, the task pane, the
// exports without the tab strip and the pictures of sections.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/document/PropertyMap.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/MessageText.h"
#include "lv/ViewGuids.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/projecttree/ProjectVw.h"
#include "lv/tests/customdata/CustomGridFixture.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "lv/viewbase/BalloonHint.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/CppWebBrowser.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/tools/TaskPaneViewModel.h"
#include "servicehub/ProjectService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"

using namespace vcl;
using platform::ComPtr;
using presenters::ProjectManagerState;

namespace {

std::string Narrow(const std::u16string& text) { return platform::ToUtf8(text); }

ProjectManagerState AllSections() {
  ProjectManagerState state;
  state.ProjectData = state.ProjectSummary = state.Financial = state.CapabilityMetrics = true;
  return state;
}

// Opens a project data view on the base fixture's project, changes it through the data store, the
// page or the view's own methods, and reads the results back from the HTML page. It holds one view
// at a time. The helpers find page elements by their data path, such as "/project/name", or by id,
// such as "tab_financial".
struct ProjectVwTest : HtmlViewTest {
  void TearDown() override {
    lvtest::CloseBalloons();
    // The view goes before the base fixture is torn down, since it was made on that fixture's
    // project. Deleting null is harmless for tests that open no view.
    delete view;
    HtmlViewTest::TearDown();
  }
  TProjectView* OpenView(const char16_t* section = u"", const ProjectManagerState& state = AllSections()) {
    // Overwrites the pointer without deleting an earlier view, so a test that opens a second one
    // must delete the first. Section and state are set before InitView, so the page comes up with
    // them; a null section is allowed and gives the project section.
    view = static_cast<TProjectView*>(CreateProjectView(Application, nullptr, &project));
    view->SetSection(section);
    view->ApplyProjectManagerState(state);
    view->SetBounds(0, 0, 800, 600);
    view->Show();
    view->InitView();
    return view;
  }
  CDataStore* Store() { return project.GetDataStore(); }
  // The save-as callback the view hands its view model.
  presenters::IToolSaveAsCallback* SaveAs() {
    void* resolved = nullptr;
    EXPECT_TRUE(view->Resolve(presenters::IID_IToolSaveAsCallback, &resolved));
    return static_cast<presenters::IToolSaveAsCallback*>(resolved);
  }
  CDataItem* Item(const char16_t* type) {
    CDataItem* item = nullptr;
    FindCategoryAndItem(type, Store(), nullptr, &item);
    return item;
  }
  ComPtr<IHTMLElement> Control(const std::u16string& path) {
    // A custom field's label carries the same clv:datasrc as its input control, so a match on the
    // path is not enough: the first match that also has clv:control is the one that holds the
    // value. An empty pointer comes back if none has it.
    CHtmlElemFindByAttribute find(u"clv:datasrc", path.c_str(), false);
    IterateHtmlDoc(view->Document().get(), &find);
    for (int i = 0; i < find.GetNumberOfElements(); ++i) {
      ComPtr<IHTMLElement> element;
      find.GetElement(ComOut(element), i);
      if (!GetHTMLNodeAttributeText(element.get(), u"clv:control").empty()) return element;
    }
    return {};
  }
  std::u16string Shown(const std::u16string& path) {
    std::u16string text;
    GetHTMLNodeText(Control(path).get(), text);
    return text;
  }
  std::u16string Display(const std::u16string& id) {
    ComPtr<IHTMLElement> element = ById(view, id.c_str());
    if (!element) return u"(missing)";
    // This is the element's own style and not the computed one, so it gives the display written on
    // the element itself: "block" for a page that shows, "inline" for a visible tab, "none" for a
    // hidden one.
    IHTMLStyle* style = nullptr;
    element->get_style(&style);
    auto held = ComPtr<IHTMLStyle>::Adopt(style);
    ATL::CComBSTR display;
    if (held) held->get_display(&display.m_str);
    return webtext::BstrText(display);
  }
  std::u16string ClassOf(const std::u16string& id) {
    ATL::CComBSTR name;
    if (ComPtr<IHTMLElement> element = ById(view, id.c_str())) element->get_className(&name.m_str);
    return webtext::BstrText(name);
  }
  // The sections whose page shows, in table order.
  std::vector<std::u16string> ShownPages() {
    std::vector<std::u16string> shown;
    // Checks on the way that the tab of a page that shows is marked as selected, so the tests that
    // list pages test the tabs too. Two pages showing at once would give two names and fail the
    // callers' comparison.
    for (const SProjectSection& section : ProjectSections())
      if (Display(u"page_" + std::u16string(section.name)) == u"block") {
        shown.push_back(section.name);
        EXPECT_EQ(ClassOf(u"tab_" + std::u16string(section.name)), u"selected");
      }
    return shown;
  }
  // The summary's custom field "_site" ("Site", text) holding "Leeds".
  CCustomCatalogItem* AddSiteField() {
    CCatalogItem* summary = Store()->GetCatalogItemByType(u"projectsummary");
    auto* custom = new CCustomCatalogItem(project.GetDataDoc());
    // The custom item takes the type and name of the built-in summary, so its property is found
    // under the summary's path, /projectsummary/_site, and its value is stored on the summary's
    // item.
    for (int flag : {IF_UINAME, IF_TYPE, IF_COLLECTIONTYPE, IF_CANCREATE, IF_CANDELETE})
      custom->SetItemFlag(flag, summary->GetItemFlag(flag).c_str());
    project.GetDataDoc()->GetCustomCatalogItems()->Add(custom);
    custom->CreateProperty(u"_site", u"Site", u"Site", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
    project.GetDataDoc()->UpdateCustomDataItems(nullptr);
    Item(u"projectsummary")->SetProperty(u"_site", u"Leeds");
    return custom;
  }
  // The text of the custom field's label, or "(missing)".
  std::u16string LabelOf(const std::u16string& path) {
    CHtmlElemFindByAttribute find(u"clv:datasrc", path.c_str(), false);
    IterateHtmlDoc(view->Document().get(), &find);
    for (int i = 0; i < find.GetNumberOfElements(); ++i) {
      ComPtr<IHTMLElement> element;
      find.GetElement(ComOut(element), i);
      ATL::CComBSTR name;
      element->get_className(&name.m_str);
      if (webtext::BstrText(name) != u"customfield-link") continue;
      std::u16string text;
      GetHTMLNodeText(element.get(), text);
      return text;
    }
    return u"(missing)";
  }
  // Opens the field dialog from the custom field's label, as a click on it does.
  void ClickLabel(const std::u16string& path) {
    CHtmlElemFindByAttribute find(u"clv:datasrc", path.c_str(), false);
    IterateHtmlDoc(view->Document().get(), &find);
    ComPtr<IHTMLElement> label;
    // Takes the first match, as the label stands before its control on the page; the check for an
    // absent clv:control confirms it. ASSERT returns from this helper alone, so the test itself
    // goes on after a failure here.
    find.GetElement(ComOut(label), 0);
    ASSERT_TRUE(label);
    ASSERT_TRUE(GetHTMLNodeAttributeText(label.get(), u"clv:control").empty());
    Fire(label.get(), u"onclick");
  }
  int DataFormatOf(CCatalogItem* category, const char16_t* property) {
    return std::stoi(Narrow(category->GetPropertyFlag(property, PF_DATAFORMAT, nullptr)));
  }
  // The main window's notice that the data document changed.
  void DataDocumentChanged() { view->OnGlobalDataNotify(0, nullptr); }
  // The view's undo or redo, then the notice its definition change sends.
  void Step(EUndoDirection direction) {
    // An undone value refreshes its field by itself, so tests of values call OnUndoOrRedo alone.
    // An undone definition changes which fields the page has, and here the test stands in for the
    // main window that passes the notice on.
    view->OnUndoOrRedo(direction);
    DataDocumentChanged();
  }
  void NotifyChange(CDataItem* changed, const char16_t* property) {
    // Calls the view directly in place of the monitor. The info is on the stack and the property
    // name travels as an integer, so the info is good just for the length of this call, which is
    // enough because the view keeps its pending paths as strings.
    CGlobalDataNotifyInfo info{changed, kNotifyChanged, reinterpret_cast<std::intptr_t>(property)};
    view->OnSubjectNotify(&CGlobalDataMonitor::Instance(), kMonitorItemNotice, reinterpret_cast<std::intptr_t>(&info));
  }

  // Owned by the fixture: a test that deletes it must set it back to null, or TearDown deletes it
  // again.
  TProjectView* view = nullptr;
};

TEST_F(ProjectVwTest, EachSectionOpensOnItsPageWithTheStoredValuesShown) {
  Item(u"project")->SetProperty(u"name", u"Line 4 scrap");
  struct Case {
    const char16_t* start;
    const char16_t* shown;
  } cases[] = {{u"", u"project"}, {nullptr, u"project"}, {u"financial", u"financial"}};
  // An empty and a null start section both mean the project section. The focus waits on the
  // section's first field, so "financial" gives "/financial/trackingperiod".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start ? Narrow(c.start) : "null");
    OpenView(c.start);
    EXPECT_EQ(view->GetSection(), c.shown);
    EXPECT_EQ(view->GetCurrentSection(), c.shown);
    EXPECT_EQ(ShownPages(), std::vector<std::u16string>{c.shown});
    EXPECT_EQ(view->PendingFocusPath(), u"/" + std::u16string(c.shown) + u"/" +
                                            (c.shown == std::u16string(u"project") ? u"name" : u"trackingperiod"));
    delete view;
    view = nullptr;
  }
  OpenView();
  EXPECT_EQ(Shown(u"/project/name"), u"Line 4 scrap");
  EXPECT_EQ(view->GetDisplayName(), u"Project Data");
  for (const SProjectSection& section : ProjectSections()) {
    SCOPED_TRACE(Narrow(section.name));
    EXPECT_TRUE(Control(u"/" + std::u16string(section.name) + u"/" + section.firstField));
    EXPECT_TRUE(ById(view, (u"addnew_" + std::u16string(section.name)).c_str())) << "the custom data table";
  }
  vcltest::SaveScreenshot(*view, "project_data_view.png");
  view->SelectSection(u"capabilitymetric");
  vcltest::SaveScreenshot(*view, "project_data_capability.png");
}

// The view factory's step: the hint as start section, then the state stored in the project.
TEST_F(ProjectVwTest, TheFactoryStepGivesTheHintAndTheProjectsStoredState) {
  ProjectManagerState stored;
  // Two of the four are on, unlike both the all-on state of OpenView and a default state, so the
  // checks below can tell that the state was read from the project.
  stored.Financial = stored.CapabilityMetrics = true;
  stored.WriteTo(*project.GetPropertyMap());
  view = static_cast<TProjectView*>(CreateProjectView(Application, nullptr, &project));
  SetProjectViewSection(view, u"capabilitymetric", &project);
  EXPECT_EQ(view->GetSection(), u"capabilitymetric");
  EXPECT_TRUE(view->AppliedState().Financial);
  EXPECT_FALSE(view->AppliedState().ProjectData);
  // OpenView is not used, because it would apply a state of its own over the stored one.
  view->SetBounds(0, 0, 800, 600);
  view->Show();
  view->OnInitialize();
  EXPECT_EQ(ShownPages(), std::vector<std::u16string>{u"capabilitymetric"});
  EXPECT_EQ(Display(u"tab_project"), u"none");
  EXPECT_EQ(Display(u"tab_financial"), u"inline");
}

// A built-in section without custom fields gets the custom catalog item before the field
// dialog opens; only a confirmed dialog leaves an undo step.
TEST_F(ProjectVwTest, AddingAFieldToABuiltInSectionMakesItsCustomItemAndRecordsOnlyWhenConfirmed) {
  OpenView(u"financial");
  CCatalogItem* financial = Store()->GetCatalogItemByType(u"financial");
  ASSERT_TRUE(financial);
  ASSERT_FALSE(financial->GetAttachedCatalogItem());
  // The result is queued before the call, since AddNewField runs the dialog modally and returns
  // after it closes. A cancel still leaves the custom catalog item in place, because it is made
  // before the dialog opens.
  vcltest::ExpectModalResult(u"NewFieldDialog", mrCancel);
  view->AddNewField(nullptr);
  EXPECT_TRUE(financial->GetAttachedCatalogItem());
  EXPECT_FALSE(view->Undo().CanUndo());
  vcltest::ExpectModalResult(u"NewFieldDialog", mrOk);
  view->Pane()->addNew();
  ASSERT_TRUE(view->Undo().CanUndo());
  PROJVW_COMBINED_UNDOREDO* record = view->Undo().Undo();
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->CatalogSnapshot());
  EXPECT_FALSE(record->ValueChange());
  EXPECT_EQ(record->Name(), u"financial");
}

TEST_F(ProjectVwTest, ASectionThatIsNotOneHidesEveryPageAndFocusesNoField) {
  OpenView();
  // The name is taken as it stands and matches no row of the section table, so no page or tab is
  // chosen. The focus path is the section and the field joined with slashes, here with an empty
  // field: "/nosuch/".
  view->SelectSection(u"nosuch");
  EXPECT_TRUE(ShownPages().empty());
  for (const SProjectSection& section : ProjectSections())
    EXPECT_EQ(ClassOf(u"tab_" + std::u16string(section.name)), u"");
  EXPECT_EQ(view->PendingFocusPath(), u"/nosuch/");
}

TEST_F(ProjectVwTest, TheProjectManagerStateHidesTabsAndLeavesAHiddenSection) {
  OpenView(u"projectsummary");
  ProjectManagerState state = AllSections();
  // With the first two sections off, the view cannot stay on projectsummary. It moves to the first
  // section still on; the table order is project, projectsummary, financial, capabilitymetric, so
  // that is financial.
  state.ProjectData = state.ProjectSummary = false;
  view->ApplyProjectManagerState(state);
  EXPECT_EQ(Display(u"tab_project"), u"none");
  EXPECT_EQ(Display(u"tab_financial"), u"inline");
  EXPECT_EQ(view->GetCurrentSection(), u"financial") << "the first enabled section in table order";

  view->ApplyProjectManagerState(ProjectManagerState());
  for (const SProjectSection& section : ProjectSections())
    EXPECT_EQ(Display(u"tab_" + std::u16string(section.name)), u"none");
  EXPECT_EQ(view->GetCurrentSection(), u"financial") << "with none enabled the section stays";
}

TEST_F(ProjectVwTest, TheViewServiceHintSwitchesTheOpenViewToTheSection) {
  OpenView();
  // The view answers for a section it does not show, so a view service can reuse it and then send
  // the section as a hint. A null hint, below, leaves the section as it is.
  EXPECT_TRUE(view->IsViewOf(&project, CLSID_TProjectView, u"financial")) << "no second view for another section";
  view->OnGlobalDataNotify(TProjectView::kShowSectionHint, u"financial");
  EXPECT_EQ(view->GetSection(), u"financial");
  EXPECT_EQ(ShownPages(), std::vector<std::u16string>{u"financial"});
  view->OnGlobalDataNotify(TProjectView::kShowSectionHint, nullptr);
  EXPECT_EQ(view->GetCurrentSection(), u"financial");
}

TEST_F(ProjectVwTest, AnEditIsStoredWithOneUndoStepAndAnEqualValueRecordsNothing) {
  Item(u"project")->SetProperty(u"name", u"Before");
  OpenView();
  const std::u16string path = u"/project/name";
  // Sets the text as typing would, without storing it; CommitElement stores it. Text equal to the
  // stored value counts as a success but adds no undo step, so leaving a field untouched does not
  // fill the undo list.
  Control(path)->put_innerText(ATL::CComBSTR(u"Before"));
  EXPECT_TRUE(view->CommitElement(Control(path).get()));
  EXPECT_FALSE(view->Undo().CanUndo());
  Control(path)->put_innerText(ATL::CComBSTR(u"After"));
  EXPECT_TRUE(view->CommitElement(Control(path).get()));
  EXPECT_EQ(std::u16string(Item(u"project")->GetProperty(u"name")), u"After");
  ASSERT_TRUE(view->Undo().CanUndo());

  view->SelectSection(u"financial");
  view->OnUndoOrRedo(EUndoDirection::kUndo);
  EXPECT_EQ(std::u16string(Item(u"project")->GetProperty(u"name")), u"Before");
  EXPECT_EQ(Shown(path), u"Before") << "undo refreshes the field at once";
  EXPECT_EQ(view->GetCurrentSection(), u"project") << "and shows its section";
  view->OnUndoOrRedo(EUndoDirection::kRedo);
  EXPECT_EQ(std::u16string(Item(u"project")->GetProperty(u"name")), u"After");
}

TEST_F(ProjectVwTest, ARefusedValueShowsItsMessageAndTheViewCannotBeLeft) {
  OpenView(u"financial");
  ComPtr<IHTMLElement> field;
  for (const char16_t* path : {u"/financial/hardsavings-estimate", u"/financial/cashflow-estimate"})
    if (!field) field = Control(path);
  ASSERT_TRUE(field);
  // OnCanLeave stores the field that has the focus, so without this the bad text would not be
  // looked at.
  webtext::QueryAs<IHTMLElement2>(field.get(), IID_IHTMLElement2)->focus();
  field->put_innerText(ATL::CComBSTR(u"12 apples"));
  // The refusal also puts the stored value back in the field, so a second attempt, OnCanClose
  // below, finds nothing to refuse.
  EXPECT_FALSE(view->OnCanLeave());
  const std::vector<std::u16string> balloons = lvtest::OpenBalloons();
  ASSERT_EQ(balloons.size(), 1u);
  EXPECT_EQ(balloons[0], u"Not a valid number.");
  EXPECT_TRUE(view->OnCanClose()) << "the field shows its stored value again";
}

TEST_F(ProjectVwTest, ChangesOfShownDataRefreshTheirFieldsOnceASecondAfterTheLast) {
  OpenView();
  CDataItem* item = Item(u"project");
  // The changes come at 0, 400 and 800 ms and the loop ends at 1200 ms, 400 ms after the last. A
  // new notice starts the wait again, so nothing is refreshed yet, and the set of pending paths
  // holds the one path once.
  for (int i = 0; i < 3; ++i) {
    item->SetProperty(u"name", (u"Changed " + std::u16string(1, char16_t(u'0' + i))).c_str());
    NotifyChange(item, u"name");
    vcltest::Advance(400);
  }
  EXPECT_EQ(view->PendingPaths(), std::set<std::u16string>{u"/project/name"});
  // 400 ms of the delay have passed, so this stops 1 ms short of it: 400 + (delay - 401) = delay -
  // 1. The page still shows an older text; the next millisecond completes the wait.
  vcltest::Advance(TProjectView::kSharedDataDelayMs - 401);
  EXPECT_NE(Shown(u"/project/name"), u"Changed 2");
  vcltest::Advance(1);
  EXPECT_EQ(Shown(u"/project/name"), u"Changed 2");
  EXPECT_TRUE(view->PendingPaths().empty());
  EXPECT_FALSE(view->tSharedDataTimer->Enabled());
  // A notice without a property name, empty or null, has no path to refresh, so nothing becomes
  // pending.
  NotifyChange(item, u"");
  NotifyChange(item, nullptr);
  EXPECT_TRUE(view->PendingPaths().empty());
}

TEST_F(ProjectVwTest, QuickFillOffersTheSortedDistinctValuesAndWritesAnAmpersandBack) {
  OpenView(u"projectsummary");
  CDataItem* item = Item(u"projectsummary");
  item->SetProperty(u"organization", u"R&D");
  ComPtr<IHTMLElement> field = Control(u"/projectsummary/organization");
  ASSERT_TRUE(field);
  ASSERT_FALSE(GetHTMLNodeAttributeText(field.get(), u"clv:quick-fill").empty());
  EXPECT_EQ(view->GetQuickFillItems(field.get()), std::vector<std::u16string>{u"R&D"});

  vcltest::ExpectPopup(u"pmQuickFill", u"");
  view->OnQuickFillClick(field.get());
  ASSERT_EQ(view->pmQuickFill->Items()->Count(), 1);
  // A single & in a VCL menu caption marks the access key, so it is doubled for the menu and must
  // be made single again on the click: "R&D" becomes "R&&D" and is stored as "R&D".
  EXPECT_EQ(view->pmQuickFill->Items()->Items(0)->Caption(), u"R&&D");
  item->SetProperty(u"organization", u"Other");
  view->OnQuickFillPopupClick(view->pmQuickFill->Items()->Items(0));
  EXPECT_EQ(std::u16string(item->GetProperty(u"organization")), u"R&D");
}

// Gives the pane a help text with an entity in it, so the test can tell that the page takes the
// text as HTML and shows a plain ampersand.
class FakeHelp : public presenters::ICustomDataMainTaskPaneViewModel {
 public:
  int GetHelpCommand() override { return 0; }
  int GetHelpContext() override { return 0; }
  const char16_t* GetHelpText() override { return u"Project data help &amp; tips"; }
};

TEST_F(ProjectVwTest, ThePaneSwitchesSectionsAndShowsTheViewModelsHelpText) {
  OpenView();
  CProjectVwTaskPane& pane = *view->Pane();
  TaskPaneInfo info{};
  pane.GetInfo(&info);
  EXPECT_EQ(std::u16string(info.title), u"Project Data Tasks");
  EXPECT_EQ(info.kind, 2);
  EXPECT_EQ(info.flags, 4);
  EXPECT_EQ(info.paneId, kProjectDataPaneId);
  // GetPage writes a null-terminated text into the caller's buffer and is not told its size, so
  // the buffer is made large, 262144 bytes. page.c_str() then cuts the string at that null; page
  // itself keeps its full length and would fail ends_with.
  std::string page(0x40000, '\0');
  pane.GetPage(page.data());
  EXPECT_TRUE(std::string(page.c_str()).ends_with("panes/projectvw_tasks.htm")) << page.c_str();

  html::browser::HtmlBrowser browser;
  ASSERT_FALSE(panetest::ShowPage(browser, pane, pane).empty());
  EXPECT_EQ(panetest::Eval(browser, u"document.getElementById('help_text').innerText"), "Project data help")
      << "without a view model the page keeps its text";
  FakeHelp help;
  pane.SetViewModel(&help);
  ASSERT_FALSE(panetest::ShowPage(browser, pane, pane).empty());
  EXPECT_EQ(panetest::Eval(browser, u"document.getElementById('help_text').innerText"), "Project data help & tips");
  panetest::Eval(browser, u"window.external.SELECTTAB('financial')");
  EXPECT_EQ(view->GetCurrentSection(), u"financial");

  auto* form = vcl::New<vcl::TForm>(vcl::Application);
  form->SetBounds(0, 0, 1000, 560);
  auto* host = new vcl::TCppWebBrowser(form);
  host->SetParent(form);
  host->SetAlign(vcl::alRight);
  host->SetWidth(240);
  view->SetParent(form);
  view->SetBounds(0, 0, 760, 560);
  form->Show();
  view->Show();
  ASSERT_FALSE(panetest::ShowPage(host->Browser(), pane, pane).empty());
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(*form, "project_data_pane.png").empty());
  // A VCL form destroys the controls whose parent it is. The view must be taken off first, since
  // TearDown deletes it.
  view->SetParent(nullptr);
  delete form;
}

TEST_F(ProjectVwTest, PicturesOfSectionsComeInTableOrderThenTheStateEnds) {
  OpenView();
  // The caller keeps the position between calls: starting at 1, a call draws one section and moves
  // the state on, and the call that draws the last one sets -1.
  int state = 1;
  std::vector<std::u16string> sections;
  TPicture picture;
  while (state != -1) {
    ASSERT_LE(sections.size(), 4u);
    EXPECT_TRUE(view->RenderToPicture(&picture, &state));
    sections.push_back(view->GetCurrentSection());
    EXPECT_GT(picture.Width(), 0);
  }
  EXPECT_EQ(sections, (std::vector<std::u16string>{u"project", u"projectsummary", u"financial", u"capabilitymetric"}));
  // With no picture to draw in, the call reports failure but still steps the state on, from 2 to
  // 3, so a caller's loop moves forward.
  int again = 2;
  EXPECT_FALSE(view->RenderToPicture(nullptr, &again));
  EXPECT_EQ(again, 3);
}

TEST(ProjectTabStrip, TheTextFromTheFirstBeginToTheLastEndMarkerGoesAcrossLines) {
  // The cases show that the cut is greedy: with two end markers the text up to the second goes,
  // and "x", the first end marker and "y" go with it. A begin without an end, or an end ahead of
  // the begin, leaves the page as it was.
  struct Case {
    std::string page, expected;
  } cases[] = {
      {"a<!--PROJECTVW_TAB_BEGIN-->\n<div>t</div>\n<!--PROJECTVW_TAB_END-->b", "ab"},
      {"a<!--PROJECTVW_TAB_BEGIN-->x<!--PROJECTVW_TAB_END-->y<!--PROJECTVW_TAB_END-->b", "ab"},
      {"a<!--PROJECTVW_TAB_BEGIN-->x", "a<!--PROJECTVW_TAB_BEGIN-->x"},
      {"a<!--PROJECTVW_TAB_END-->x<!--PROJECTVW_TAB_BEGIN-->", "a<!--PROJECTVW_TAB_END-->x<!--PROJECTVW_TAB_BEGIN-->"},
      {"plain", "plain"},
  };
  for (Case& c : cases) {
    RemoveProjectTabStrip(c.page);
    EXPECT_EQ(c.page, c.expected);
  }
}

// With -c the script is not a file, so the path arrives as sys.argv[1]. Both texts are quoted for
// the shell, which lets the scripts hold quotes and line breaks.
std::string Python(const std::string& script, const std::string& path) {
  return lvtest::RunTool("/usr/bin/python3 -c " + lvtest::ShellQuoted(script) + " " + lvtest::ShellQuoted(path));
}

TEST_F(ProjectVwTest, ExportsOfASectionLeaveOutTheTabStripAndPassTheirFormatsCheckers) {
  Item(u"project")->SetProperty(u"name", u"Exported");
  OpenView();
  const std::string base = lvtest::FreshPath("projectdata");
  const std::u16string target = platform::FromUtf8(base);
  presenters::IToolSaveAsCallback* saveAs = SaveAs();
  saveAs->SaveWebPage(target.c_str(), presenters::satAll, presenters::scNone);
  saveAs->SaveWebArchive(target.c_str(), presenters::satAll, presenters::scNone);
  saveAs->SaveDataDefinitionsFile(target.c_str());
  saveAs->SavePngPicture(target.c_str(), presenters::satAll);
  saveAs->SaveJpegPicture(target.c_str(), presenters::satAll);
  saveAs->SaveBitmapPicture(target.c_str(), presenters::satAll);
  if (!lvtest::RequireTool("python3")) return;
  if (lvtest::RunCommand("/usr/bin/python3 -c 'import html5lib'").status != 0)
    return lvtest::ReportMissingTool("python3 with html5lib (python3-html5lib)");
  // utf-8-sig drops a byte order mark if there is one. Expected are no marker and no tab_group
  // element, but the project's page and the stored name still there, so the cut did not take the
  // page with it.
  EXPECT_EQ(Python("import sys,html5lib\n"
                   "t=open(sys.argv[1],encoding='utf-8-sig').read()\n"
                   "d=html5lib.parse(t,namespaceHTMLElements=False)\n"
                   "print('PROJECTVW_TAB' in t, d.find(\".//*[@id='tab_group']\") is not None,"
                   " d.find(\".//*[@id='page_project']\") is not None, 'Exported' in t)",
                   base + ".htm"),
            "False False True True\n");
  // The first part that is not a container is the page. Its transfer encoding is undone before the
  // search, because encoded text may be escaped or broken across lines and would hide a tab strip
  // that is still there.
  EXPECT_EQ(Python("import sys,email\n"
                   "m=email.message_from_bytes(open(sys.argv[1],'rb').read())\n"
                   "parts=[p for p in m.walk() if not p.is_multipart()]\n"
                   "h=parts[0].get_payload(decode=True).decode('utf-8','replace')\n"
                   "import re\n"
                   "print(m.is_multipart(), parts[0].get_content_type(),"
                   " bool(re.search(r'id=.?tab_group', h, re.I)), 'PROJECTVW_TAB' in h)",
                   base + ".mht"),
            "True text/html False False\n");
  if (lvtest::RequireTool("xmllint")) {
    EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + lvtest::ShellQuoted(base + ".lvd")).status, 0);
  }
  if (lvtest::RequireTool("pngcheck")) {
    EXPECT_EQ(lvtest::RunCommand("pngcheck -q " + lvtest::ShellQuoted(base + ".png")).status, 0);
  }
  const std::string width =
      std::to_string(view->PageContentSize().first > 0 ? view->PageContentSize().first : view->wbBrowser->Width());
  // Reads the widths from the files themselves. A BMP holds it in four bytes from offset 18, low
  // byte first. In the JPEG the loop starts after the two-byte start marker and steps over
  // segments: a segment's length counts its own two bytes but not the marker, so one at 2 with
  // length 16 is followed by one at 20. The frame header, C0 to C2, has the width 7 bytes from its
  // marker; without one the width stays 0.
  EXPECT_EQ(Python("import sys,struct\n"
                   "b=open(sys.argv[1]+'.bmp','rb').read()\n"
                   "bw=struct.unpack('<i',b[18:22])[0]\n"
                   "j=open(sys.argv[1]+'.jpg','rb').read(); i=2; jw=0\n"
                   "while i<len(j):\n"
                   "  m=j[i+1]; n=struct.unpack('>H',j[i+2:i+4])[0]\n"
                   "  if m in (0xC0,0xC1,0xC2): jw=struct.unpack('>H',j[i+7:i+9])[0]; break\n"
                   "  i+=2+n\n"
                   "print(bw, jw)",
                   base),
            width + " " + width + "\n");
}

// FNV-1a of the bytes: a short, stable name for a written file's content.
std::string Digest(const std::string& bytes) {
  // The standard start value and multiplier of 64-bit FNV-1a; unsigned overflow wraps, as the
  // algorithm needs. An empty input gives cbf29ce484222325.
  std::uint64_t hash = 14695981039346656037ull;
  // The byte is read as unsigned: a negative char would be widened with ones and change the upper
  // bits of the hash.
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// The page's controls are given new ids each time it is built, and the test's home folder
// is another each run: both are taken out so that pages can be compared.
std::string WithoutRunStamps(std::string page) {
  static const std::regex kGuid("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}");
  page = std::regex_replace(page, kGuid, "#id#");
  const std::string& home = lvtest::HomeDir();
  // Searches on from the place just replaced, which works as long as the replacement does not hold
  // the folder's own text. The folder must not be empty: an empty text is found at any place and
  // the loop would not end.
  for (size_t at = page.find(home); at != std::string::npos; at = page.find(home, at))
    page.replace(at, home.size(), "#home#/");
  return page;
}

// An archive names its parts by a boundary and carries the time it was made; both are
// taken out too.
std::string WithoutArchiveStamps(std::string archive) {
  // Reads the value once, where the field names it, and then replaces it wherever it occurs, since
  // a boundary comes back ahead of the parts. With boundary="abc" the line --abc becomes --#.
  for (const char* field : {"boundary=\"", "Date: "}) {
    const size_t begin = archive.find(field);
    if (begin == std::string::npos) continue;
    const size_t valueBegin = begin + std::strlen(field);
    const size_t valueEnd = archive.find_first_of("\"\r\n", valueBegin);
    const std::string value = archive.substr(valueBegin, valueEnd - valueBegin);
    // An empty value would match at any place, so it is left alone.
    for (size_t at = archive.find(value); !value.empty() && at != std::string::npos; at = archive.find(value, at))
      archive.replace(at, value.size(), "#");
  }
  return archive;
}

// Every file the save-as writes, byte for byte as kept with the tests (recorded with
// LV_WRITE_SAVEAS_DIGESTS=1): a change to the page, the width or the writers shows here.
TEST_F(ProjectVwTest, EachTargetOfTheSaveAsIsWrittenAsKept) {
  Item(u"project")->SetProperty(u"name", u"Kept");
  AddSiteField();
  OpenView(u"projectsummary");
  presenters::IToolSaveAsCallback* saveAs = SaveAs();
  const std::string base = lvtest::FreshPath("kept");
  const std::u16string target = platform::FromUtf8(base);
  saveAs->SaveWebPage(target.c_str(), presenters::satAll, presenters::scNone);
  saveAs->SaveWebArchive(target.c_str(), presenters::satAll, presenters::scNone);
  saveAs->SaveDataDefinitionsFile(target.c_str());
  saveAs->SavePngPicture(target.c_str(), presenters::satAll);
  saveAs->SaveJpegPicture(target.c_str(), presenters::satAll);
  saveAs->SaveBitmapPicture(target.c_str(), presenters::satAll);
  std::string digests;
  for (const char* extension : {".htm", ".mht", ".lvd", ".png", ".jpg", ".bmp"}) {
    std::string bytes = lvtest::ReadAll(base + extension);
    // The stamps go before size and digest are taken, as both could change with them. The archive
    // loses its own stamps first and then those it shares with the web page.
    if (std::string(extension) == ".mht") bytes = WithoutArchiveStamps(bytes);
    if (std::string(extension) == ".htm" || std::string(extension) == ".mht") bytes = WithoutRunStamps(bytes);
    digests += std::string(extension) + " " + std::to_string(bytes.size()) + " " + Digest(bytes) + "\n";
  }
  const std::string kept = lvtest::SourceFile("lv/tests/data/projecttree/saveas.txt");
  // With the variable set to a value that starts with 1, the test writes the digests as the new
  // reference and compares nothing, so such a run passes whatever the files hold.
  if (const char* write = std::getenv("LV_WRITE_SAVEAS_DIGESTS"); write && *write == '1') {
    std::filesystem::create_directories(std::filesystem::path(kept).parent_path());
    std::ofstream(kept, std::ios::binary) << digests;
    return;
  }
  EXPECT_EQ(digests, lvtest::ReadAll(kept));
}

// A file of the project data that cannot be written is said with its name (the web page and
// the pictures failed without a word), an archive with the archive error; the tool file,
// template, text and cards are not the project data's and write nothing.
TEST_F(ProjectVwTest, AFileTheSaveAsCannotWriteIsSaidAndOtherFormatsWriteNothing) {
  OpenView();
  presenters::IToolSaveAsCallback* saveAs = SaveAs();
  const std::string folder = lvtest::FreshFolder("projectdata-failures");
  const auto at = [&](const char* name) { return platform::FromUtf8(folder + name); };
  // An empty said stands for the general message with the file's name; the archive has a text of
  // its own.
  const struct {
    const char* target;
    std::function<void(const char16_t*)> save;
    std::u16string said;
  } cases[] = {
      {"p.htm", [&](const char16_t* path) { saveAs->SaveWebPage(path, presenters::satAll, presenters::scNone); }, {}},
      {"a.mht", [&](const char16_t* path) { saveAs->SaveWebArchive(path, presenters::satAll, presenters::scNone); },
       u"An error occurred while saving this file in mht format."},
      {"d.lvd", [&](const char16_t* path) { saveAs->SaveDataDefinitionsFile(path); }, {}},
      {"q.png", [&](const char16_t* path) { saveAs->SavePngPicture(path, presenters::satAll); }, {}},
      {"j.jpg", [&](const char16_t* path) { saveAs->SaveJpegPicture(path, presenters::satAll); }, {}},
      {"b.bmp", [&](const char16_t* path) { saveAs->SaveBitmapPicture(path, presenters::satAll); }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    std::filesystem::create_directory(folder + c.target);  // a folder where the file would go
    std::u16string said;
    lvtest::AnswerMessageBox(vcl::mrOk, &said);
    c.save(at(c.target).c_str());
    EXPECT_EQ(said, c.said.empty() ? u"Error saving file:\n'" + groundwork::Isolated(at(c.target)) + u"'" : c.said);
    EXPECT_EQ(vcltest::PendingScripts(), 0) << "said nothing";
    EXPECT_TRUE(std::filesystem::is_directory(folder + c.target));
  }
  // The view's callback takes these four calls too, but no file may come of them. The template
  // callback is not offered at all.
  saveAs->SaveToolFile(at("t").c_str(), presenters::satAll);
  saveAs->SaveTemplateFile(at("t").c_str());
  saveAs->SaveTextFile(at("t").c_str(), presenters::satAll);
  saveAs->SaveVCardFile(at("t").c_str(), presenters::satAll);
  void* unused = nullptr;
  EXPECT_FALSE(view->Resolve(presenters::IID_ISaveAsTemplateCallback, &unused));
  for (const char* extension : {".lvf", ".lvt", ".txt", ".vcf"})
    EXPECT_FALSE(std::filesystem::exists(folder + "t" + extension)) << extension;
}

}  // namespace

// ---- Find, replace and spelling ----

TEST_F(ProjectVwTest, FindStoresTheFieldBeingEditedAndAReplacementGoesThroughItsFieldWithAnUndoStep) {
  Item(u"project")->SetProperty(u"name", u"Line 4 scrap");
  OpenView();
  char16_t selection[kFindSelectionMax + 1] = u"";
  int scope = 0;
  void* context = nullptr;
  view->BeginFind(selection, &scope, &context);
  ASSERT_NE(context, nullptr);
  ComPtr<IHTMLElement> keywords = Control(u"/project/keywords");
  ASSERT_TRUE(keywords);
  webtext::QueryAs<IHTMLElement2>(keywords.get(), IID_IHTMLElement2)->focus();
  keywords->put_innerText(ATL::CComBSTR(u"kaizen"));
  FINDREPLACEINFO options{0, 0, 1, 0};
  EXPECT_TRUE(view->FindNext(u"scrap", &options, context));
  EXPECT_EQ(std::u16string(Item(u"project")->GetProperty(u"keywords")), u"kaizen")
      << "the typed value is stored before the match is selected";

  view->ReplaceNext(u"scrap", u"waste", &options, false, context);
  view->EndFind(context);
  EXPECT_EQ(std::u16string(Item(u"project")->GetProperty(u"name")), u"Line 4 waste");
  view->OnUndoOrRedo(EUndoDirection::kUndo);
  EXPECT_EQ(std::u16string(Item(u"project")->GetProperty(u"name")), u"Line 4 scrap");
  EXPECT_EQ(Shown(u"/project/name"), u"Line 4 scrap");
  EXPECT_EQ(std::u16string(Item(u"project")->GetProperty(u"keywords")), u"kaizen") << "one step per field";
}

// The speller reports the element around the word; in a rich-text field that is the run of
// formatting, and the value is stored through the field that holds it.
TEST_F(ProjectVwTest, AWordTheSpellerChangesInsideFormattingIsStoredThroughItsField) {
  const std::u16string path = u"/project/description";
  Item(u"project")->SetProperty(u"description", u"<b>Scarp</b> rate");
  OpenView();
  ComPtr<IHTMLElement> field = Control(path);
  ASSERT_TRUE(field);
  ASSERT_EQ(GetHTMLNodeAttributeText(field.get(), u"clv:control"), u"richtext");
  void* context = nullptr;
  view->BeginSpellCheck(&context);
  ASSERT_NE(context, nullptr);
  char16_t word[kSpellWordMax];
  bool found = false;
  // found is tested before GetNextWord is called, so the search does not move past the word that
  // ReplaceWord is to change. The limit of 200 ends the loop if the words do not run out.
  for (int i = 0; i < 200 && !found && view->GetNextWord(word, context); ++i) found = std::u16string(word) == u"Scarp";
  ASSERT_TRUE(found);
  view->SelectWord(context);
  view->ReplaceWord(u"Scrap", false, context);
  view->EndSpellCheck(context);
  // Looks for the words and not for the whole text, since the page may write the markup around
  // them in another form. The undo, by contrast, must give back the stored text exactly.
  const std::u16string stored = Item(u"project")->GetProperty(u"description");
  EXPECT_NE(stored.find(u"Scrap"), std::u16string::npos) << Narrow(stored);
  EXPECT_EQ(stored.find(u"Scarp"), std::u16string::npos) << Narrow(stored);
  ASSERT_TRUE(view->Undo().CanUndo());
  view->OnUndoOrRedo(EUndoDirection::kUndo);
  EXPECT_EQ(std::u16string(Item(u"project")->GetProperty(u"description")), u"<b>Scarp</b> rate");
}

// ---- Custom fields: definitions with their values, undone and redone ----

// The field dialog finds the catalog through the open project.
class COpenProjectService : public CProjectService {
 public:
  CProjectDocument* GetProjectDoc() override { return open; }
  CProjectDocument* open = nullptr;
};

struct ProjectVwFieldsTest : ProjectVwTest {
  void SetUp() override {
    ProjectVwTest::SetUp();
    auto* service = new CServiceObject<COpenProjectService>();
    service->open = &project;
    GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, service);
  }
  void TearDown() override {
    // The view goes first, while the project service is still registered.
    ProjectVwTest::TearDown();
    GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);
  }
};

// A text field made a decimal one loses a value that is no number; one step back gives
// the definition and the value back, and the page shows both on the field's section.
TEST_F(ProjectVwFieldsTest, ARedefinedCustomFieldIsUndoneAndRedoneWithItsValueAndThePageFollows) {
  CCustomCatalogItem* custom = AddSiteField();
  const std::u16string path = u"/projectsummary/_site";
  OpenView(u"projectsummary");
  ASSERT_EQ(LabelOf(path), u"Site");
  ASSERT_EQ(Shown(path), u"Leeds");
  // The script is queued before the click, because ClickLabel returns after the dialog has closed.
  // It runs with the dialog open and presses OK itself; its first check shows that the dialog
  // opened on the existing definition.
  vcltest::ExpectModal(u"NewFieldDialog", [](TCustomForm& form) {
    auto& field = static_cast<TNewFieldDialog&>(form);
    EXPECT_EQ(field.GetDisplayName(), u"Site");
    vcltest::Choose(*field.cbFieldType, u"Decimal");
    field.ebDisplayName->SetText(u"Site area");
    vcltest::Click(*field.btnOk);
    EXPECT_EQ(field.ModalResult(), mrOk);
  });
  ClickLabel(path);
  DataDocumentChanged();
  EXPECT_EQ(vcltest::PendingScripts(), 0);
  EXPECT_EQ(DataFormatOf(custom, u"_site"), DATAFORMAT_FLOAT);
  EXPECT_EQ(LabelOf(path), u"Site area");
  // "Leeds" is not a number, so the change of format empties it; the undo below has to bring the
  // old value back along with the definition.
  EXPECT_EQ(std::u16string(Item(u"projectsummary")->GetProperty(u"_site")), u"");
  ASSERT_TRUE(view->Undo().CanUndo());

  view->SelectSection(u"financial");
  Step(EUndoDirection::kUndo);
  EXPECT_EQ(view->GetCurrentSection(), u"projectsummary");
  EXPECT_EQ(DataFormatOf(custom, u"_site"), DATAFORMAT_STRING);
  EXPECT_EQ(LabelOf(path), u"Site");
  EXPECT_EQ(std::u16string(Item(u"projectsummary")->GetProperty(u"_site")), u"Leeds");
  EXPECT_EQ(Shown(path), u"Leeds");
  EXPECT_FALSE(view->Undo().CanUndo());

  Step(EUndoDirection::kRedo);
  EXPECT_EQ(DataFormatOf(custom, u"_site"), DATAFORMAT_FLOAT);
  EXPECT_EQ(LabelOf(path), u"Site area");
  EXPECT_EQ(std::u16string(Item(u"projectsummary")->GetProperty(u"_site")), u"");
  EXPECT_EQ(Shown(path), u"");
}

// A new Field ID moves the value to the new key; undo moves it back under the old one.
TEST_F(ProjectVwFieldsTest, ARenamedCustomFieldIsUndoneAndRedoneWithItsValueUnderEachKey) {
  AddSiteField();
  const std::u16string before = u"/projectsummary/_site", after = u"/projectsummary/_plant";
  OpenView(u"projectsummary");
  vcltest::ExpectModal(u"NewFieldDialog", [](TCustomForm& form) {
    auto& field = static_cast<TNewFieldDialog&>(form);
    // The dialog shows the key without its leading underscore and puts it back on OK: "plant"
    // becomes "_plant".
    EXPECT_EQ(field.ebCodeName->Text(), u"site");
    field.ebCodeName->SetText(u"plant");
    field.ebDisplayName->SetText(u"Plant");
    vcltest::Click(*field.btnOk);
    EXPECT_EQ(field.ModalResult(), mrOk);
  });
  ClickLabel(before);
  DataDocumentChanged();
  CDataItem* summary = Item(u"projectsummary");
  EXPECT_EQ(std::u16string(summary->GetProperty(u"_plant")), u"Leeds");
  EXPECT_EQ(LabelOf(after), u"Plant");
  EXPECT_EQ(LabelOf(before), u"(missing)");
  EXPECT_EQ(Shown(after), u"Leeds");

  Step(EUndoDirection::kUndo);
  EXPECT_EQ(std::u16string(summary->GetProperty(u"_site")), u"Leeds");
  EXPECT_EQ(LabelOf(before), u"Site");
  EXPECT_EQ(LabelOf(after), u"(missing)");
  EXPECT_EQ(Shown(before), u"Leeds");

  Step(EUndoDirection::kRedo);
  EXPECT_EQ(std::u16string(summary->GetProperty(u"_plant")), u"Leeds");
  EXPECT_EQ(LabelOf(after), u"Plant");
  EXPECT_EQ(Shown(after), u"Leeds");
  view->OnScroll(view->scbVert, view->scbVert->Max() - view->scbVert->PageSize());
  vcltest::SaveScreenshot(*view, "project_data_renamed_field.png");
}

// A field added through the section's link and one deleted through its label are a step
// each, back and forth, with the deleted field's value.
TEST_F(ProjectVwFieldsTest, AnAddedAndADeletedCustomFieldAreAStepEachWithTheDeletedValue) {
  AddSiteField();
  const std::u16string site = u"/projectsummary/_site", owner = u"/projectsummary/_owner";
  OpenView(u"projectsummary");
  vcltest::ExpectModal(u"NewFieldDialog", [](TCustomForm& form) {
    auto& field = static_cast<TNewFieldDialog&>(form);
    // Just the display name is filled in; the key comes from it, "Owner" giving "_owner".
    field.ebDisplayName->SetText(u"Owner");
    vcltest::Click(*field.btnOk);
  });
  Fire(ById(view, u"addnew_projectsummary").get(), u"onclick");
  DataDocumentChanged();
  EXPECT_EQ(LabelOf(owner), u"Owner");
  vcltest::ExpectModal(u"NewFieldDialog", [](TCustomForm& form) {
    // The answer to the delete question is queued from inside the dialog's script, just before the
    // click that asks it.
    vcltest::ExpectModalResult(u"TMessageForm", mrYes);
    vcltest::Click(*static_cast<TNewFieldDialog&>(form).btnDeleteField);
  });
  ClickLabel(site);
  DataDocumentChanged();
  EXPECT_EQ(vcltest::PendingScripts(), 0);
  EXPECT_EQ(LabelOf(site), u"(missing)");

  // The steps so far are: add Owner, delete Site. The first undo brings Site back and the second
  // takes Owner away; the redos run the other way, so Owner returns first and Site goes last.
  Step(EUndoDirection::kUndo);
  EXPECT_EQ(LabelOf(site), u"Site");
  EXPECT_EQ(Shown(site), u"Leeds");
  Step(EUndoDirection::kUndo);
  EXPECT_EQ(LabelOf(owner), u"(missing)");
  EXPECT_EQ(LabelOf(site), u"Site");
  Step(EUndoDirection::kRedo);
  EXPECT_EQ(LabelOf(owner), u"Owner");
  Step(EUndoDirection::kRedo);
  EXPECT_EQ(LabelOf(site), u"(missing)");
  // Undoes the delete a second time, after its redo, to show that the value survives a full round
  // and not just the first undo.
  Step(EUndoDirection::kUndo);
  EXPECT_EQ(Shown(site), u"Leeds") << "the value comes back each time";
}
