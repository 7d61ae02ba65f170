// Every installed tool template as a user takes it: the program starts with a copy of the
// sample, the project tree's New item of the tool's kind opens the new-from-template
// dialog, which lists the template with its description; chosen, it opens in its view
// (saved as a picture for a look), the project is saved, and opened again it holds the
// tool with its content and its template key.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/document/Document.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/ResourceUtil.h"
#include "lv/dialogs/NewViewDialog.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/ProgramEntry.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/mainwindow/DiagramContents.h"
#include "lv/tests/mainwindow/ProgramWindowKit.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/application/CommandLineParser.h"
#include "servicehub/ProjectService.h"
#include "servicehub/RegistryService.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

struct STool {
  const char16_t* item;   // the New item of the tree's menu
  const char16_t* name;   // the template, and the new tool's name
  const char16_t* key;    // its template key
  const char16_t* shows;  // a shape text its diagram view shows; null for a page
};
// clang-format off
const STool kTools[] = {
    {u"miNewFlowchart",       u"Blank Process Map",              u"Process Map",            nullptr},
    {u"miNewFlowchart",       u"Swim Lane Process Map",          u"Process Map",            u"Do the work"},
    {u"miNewFlowchart",       u"High-Level Process Map",         u"Process Map",            u"Trigger"},
    {u"miNewVsm",             u"Current State Value Stream Map", u"Value Stream Map",       u"Process 2"},
    {u"miNewVsm",             u"Future State Value Stream Map",  u"Value Stream Map",       u"Combined process"},
    {u"miNewForm",            u"Project Charter",                u"Form",                   nullptr},
    {u"miNewForm",            u"SIPOC",                          u"Form",                   nullptr},
    {u"miNewForm",            u"Voice of the Customer and CTQs", u"Form",                   nullptr},
    {u"miNewForm",            u"Data Collection Plan",           u"Form",                   nullptr},
    {u"miNewForm",            u"FMEA",                           u"Form",                   nullptr},
    {u"miNewForm",            u"Cause and Effect Matrix",        u"Form",                   nullptr},
    {u"miNewForm",            u"Control Plan",                   u"Form",                   nullptr},
    {u"miNewForm",            u"Stakeholder Analysis",           u"Form",                   nullptr},
    {u"miNewForm",            u"Communication Plan",             u"Form",                   nullptr},
    {u"miNewForm",            u"Pugh Matrix",                    u"Form",                   nullptr},
    {u"miNewForm",            u"Lessons Learned",                u"Form",                   nullptr},
    {u"miNewAnalysisCapture", u"Hypothesis Test Summary",        u"Form\\Analysis Capture", nullptr},
    {u"miNewAnalysisCapture", u"Graphical Analysis Summary",     u"Form\\Analysis Capture", nullptr},
    {u"miNewIdeaMap",         u"Blank Idea Map",                 u"Brainstorm\\Idea Map",   u"What could we try?"},
    {u"miNewFishbone",        u"Fishbone (6M)",                  u"Brainstorm\\Fishbone",   u"Mother Nature"},
    {u"miNewCTTree",          u"CTQ Tree",                       u"Brainstorm\\CT Tree",    u"Driver 2"},
    {u"miNewBallot",          u"Rating Ballot",                  u"Ballot",                 nullptr},
    {u"miNewBallot",          u"Multi-Vote Ballot",              u"Ballot",                 nullptr},
    {u"miNewPresentation",    u"Blank Presentation",             u"Presentation",           nullptr},
    {u"miNewPresentation",    u"Phase Review",                   u"Presentation",           nullptr},
};
// clang-format on

// A tool's name is unique in its project: a second charter is "Project Charter 1".
bool IsNamedFor(const std::u16string& name, const STool& tool) {
  return name == tool.name || name == std::u16string(tool.name) + u" 1";
}

std::string PictureName(const char16_t* name) {
  std::string file = "template-" + platform::ToUtf8(name) + ".png";
  std::replace_if(
      file.begin(), file.end(), [](char c) { return c == ' ' || c == '(' || c == ')'; }, '_');
  return file;
}

// The saved project, opened by the program's services alone, holds every new tool in its
// Measure phase with its template key.
void ExpectSavedTools(const std::string& path) {
  auto* settings = new CServiceObject<CRegistryService>();
  ASSERT_TRUE(settings->OpenSettings(platform::FromUtf8(lvtest::FreshPath("newfromtemplate/reopen.xml")).c_str()));
  auto* service = new CServiceObject<CProjectService>();
  GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
  GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, service);
  service->SetViewer(true);
  CDocument* document = nullptr;
  EXPECT_EQ(service->OpenFile(platform::FromUtf8(path).c_str(), &document), ocRead);
  if (auto* reopened = dynamic_cast<CProjectDocument*>(document)) {
    auto* tools = reopened->GetPhases()->GetAt(1)->GetDocs();
    for (const STool& tool : kTools) {
      CDocument* found = tools->Find([&](CDocument* d) {
        return IsNamedFor(d->GetName(), tool) && std::u16string(d->GetTemplateKey()) == tool.key;
      });
      EXPECT_NE(found, nullptr) << platform::ToUtf8(tool.name);
    }
  } else {
    ADD_FAILURE() << "the saved project opens";
  }
  service->CloseProject();
  GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);
  GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
}

class NewFromTemplate : public VclTest {
 protected:
  void SetUp() override {
    const std::string folder = lvtest::FreshFolder("newfromtemplate/");
    project = folder + "Demo.lvp";
    std::filesystem::copy_file(platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "samples/Demo.lvp", project);
    SetProgramCommandLine(presenters::JoinCommandLine({u"lv", u"-nosplash", platform::FromUtf8(project)}));
    BindInprocServers();  // the form and page designers, as the program binds them
  }
  void TearDown() override {
    delete main;
    delete module;
    UnbindInprocServers();
    SetProgramCommandLine(u"");
    Application->SetMainForm(nullptr);
    VclTest::TearDown();
  }
  void Start() {
    lvtest::CreateProgramWindow(module, main);
    // Project Today is opened by the walk below, not by the project's opening.
    servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid)
        ->SetBool(u"\\General\\StartPage", u"ShowOnOpen", false);
    main->SetBounds(0, 0, 1400, 1000);  // room for a whole page in each picture
    main->Show();
    Advance(300);
    ASSERT_TRUE(main->IsStarted());
  }
  // The dialog lists the template with its description; the user picks it and confirms.
  static void ChooseInDialog(const STool& tool) {
    ExpectModal(u"TNewViewDialog", [&tool](TCustomForm& form) {
      auto& dialog = static_cast<TNewViewDialog&>(form);
      Application->DoIdle();
      TListItems& items = dialog.lvTemplates->Items();
      TListItem* chosen = nullptr;
      for (int i = 0; i < items.Count(); ++i) {
        items.Item(i)->SetSelected(false);
        if (items.Item(i)->Caption() == tool.name) chosen = items.Item(i);
      }
      ASSERT_NE(chosen, nullptr) << platform::ToUtf8(tool.name) << " is listed";
      chosen->SetSelected(true);
      chosen->SetFocused(true);
      EXPECT_GT(dialog.mmDescription->Lines().Text().size(), 60u) << platform::ToUtf8(tool.name);
      Click(*dialog.btnOk);
    });
  }

  std::string project;
  TMainForm* main = nullptr;
  TUIModule* module = nullptr;
};

TEST_F(NewFromTemplate, EachToolTemplateOpensInItsViewAndComesBackAfterASave) {
  Start();
  TProjectManager* tree = main->GetProjectManager();
  TTreeNode* measure = tree->RoadmapNode()->Item(1);
  for (const STool& tool : kTools) {
    SCOPED_TRACE(platform::ToUtf8(tool.name));
    ClickNode(*tree->tvProject, *measure);
    ChooseInDialog(tool);
    Find<TMenuItem>(*tree, tool.item).Click();
    ASSERT_EQ(PendingScripts(), 0);
    TCustomForm* view = main->ActiveMDIChild();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(IsNamedFor(view->Caption(), tool)) << platform::ToUtf8(view->Caption());
    view->SetBounds(0, 0, 1200, 860);
    main->Perform(kIdlePassMessage, 0, 0);
    Advance(50);
    Application->ProcessMessages();
    if (tool.shows) {
      const auto texts = lvtest::DiagramShapeTexts(view);
      EXPECT_NE(std::find(texts.begin(), texts.end(), tool.shows), texts.end());
    }
    EXPECT_FALSE(SaveScreenshot(*view, PictureName(tool.name)).empty());
  }
  ClickItem(*main, u"miFileSave");
  ASSERT_EQ(PendingScripts(), 0);
  ClickItem(*main, u"miFileExit");
  delete main;
  main = nullptr;

  // Opened again, Measure holds every new tool with its template key.
  ExpectSavedTools(project);
}

}  // namespace

namespace {

// The sample as a new user meets it: every node of its tree that opens a view opens one,
// which is saved as a picture; between them they show every kind of tool and the
// project's own views.
TEST_F(NewFromTemplate, EveryNodeOfTheSampleOpensInItsView) {
  Start();
  TProjectManager* tree = main->GetProjectManager();
  EXPECT_EQ(tree->ProjectNode()->Text(), u"Shorten order cycle time");
  tree->tvProject->FullExpand();
  std::vector<std::u16string> opened;
  for (int i = 0; i < tree->tvProject->Items().Count(); ++i) {
    TTreeNode* node = tree->tvProject->Items().Item(i);
    if (node == tree->RelatedDocumentsNode()) continue;  // it adds a link, it shows none
    const int before = main->MDIChildCount();
    tree->OpenNode(node);
    if (main->MDIChildCount() == before) continue;
    TCustomForm* view = main->ActiveMDIChild();
    view->SetBounds(0, 0, 1200, 860);
    main->Perform(kIdlePassMessage, 0, 0);
    Advance(50);
    Application->ProcessMessages();
    opened.push_back(node->Text());
    EXPECT_FALSE(SaveScreenshot(*view, "sample-" + PictureName(node->Text().c_str()).substr(9)).empty());
  }
  for (const char16_t* caption :
       {u"Project Today", u"Team Members", u"Tasks", u"Process Map Data", u"Y Metrics", u"Late Orders",
        u"Current Process", u"Project Charter", u"SIPOC", u"Customer Requirements", u"Findings", u"Order Value Stream",
        u"Causes", u"Solution Ideas", u"Choose a Solution", u"Order Risks", u"Control Plan"})
    EXPECT_NE(std::find(opened.begin(), opened.end(), caption), opened.end()) << platform::ToUtf8(caption);
  // Opening views is no change: the program ends with every view open, asking nothing.
  ClickItem(*main, u"miFileExit");
  EXPECT_TRUE(Application->Terminated());
}

}  // namespace
