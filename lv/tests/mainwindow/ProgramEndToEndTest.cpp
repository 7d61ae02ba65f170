// The program as a user meets it, in process: the main window starts with a copy of the
// sample on its command line, shows the project tree and the task-pane host, runs the main
// menu's commands and closes without changing the file it opened.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "groundwork/FileUtil.h"
#include "groundwork/ResourceUtil.h"
#include "lv/dialogs/OptionsDialog.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/PaneMgr.h"
#include "lv/mainwindow/ProgramEntry.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/mainwindow/DiagramContents.h"
#include "lv/tests/mainwindow/ProgramWindowKit.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/PageLayout.h"
#include "presenters/application/ApplicationViewModel.h"
#include "presenters/application/CommandLineParser.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

using Texts = std::vector<std::u16string>;

std::vector<std::u16string> ChildTexts(TTreeNode* node) {
  std::vector<std::u16string> texts;
  for (int i = 0; node && i < node->Count(); ++i) texts.push_back(node->Item(i)->Text());
  return texts;
}

TCustomForm* ChildByCaption(TMainForm& main, const std::u16string& caption) {
  for (int i = 0; i < main.MDIChildCount(); ++i)
    if (main.MDIChildren(i)->Caption() == caption) return main.MDIChildren(i);
  return nullptr;
}

// The saved package passes unzip -t, lists its parts, and its Contents.xml passes xmllint
// and holds the layout's entries that python's xml.etree reads: two windows, the last one
// the active brainstorm, and Define collapsed.
void ExpectStoredLayout(const std::string& path) {
  if (!lvtest::RequireTool("unzip") || !lvtest::RequireTool("python3") || !lvtest::RequireTool("xmllint")) return;
  const std::string quoted = lvtest::ShellQuoted(path);
  EXPECT_EQ(lvtest::RunCommand("unzip -tq " + quoted).status, 0);
  EXPECT_EQ(lvtest::RunCommand("unzip -p " + quoted + " Contents.xml | xmllint --noout -").status, 0);
  const auto listed = lvtest::RunCommand(
      "python3 -c \"import sys, zipfile; print(*zipfile.ZipFile(sys.argv[1]).namelist())\" " + quoted);
  EXPECT_NE(listed.output.find("Contents.xml"), std::string::npos) << listed.output;
  // Every stored property is an element with a Name and a Value: the layout's are listed.
  const std::string script = R"(import sys, zipfile, xml.etree.ElementTree as ET
root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read("Contents.xml"))
for e in root.iter():
    name, value = e.findtext("Name"), e.findtext("Value")
    if name and "\\Desktop\\" in name: print(name + "=" + (value or "")))";
  const auto read = lvtest::RunCommand("python3 -c " + lvtest::ShellQuoted(script) + " " + quoted);
  ASSERT_EQ(read.status, 0) << read.output;
  for (const char* entry :
       {"\\Desktop\\Tree\\Phase1\\Expanded=0\n", "\\Desktop\\Tree\\Phase3\\Expanded=1\n",
        "\\Desktop\\OpenWindows\\Window1\\Left=12\n", "\\Desktop\\OpenWindows\\Window2\\Width=460\n",
        "\\Desktop\\OpenWindows\\Window2\\Maximized=0\n"})
    EXPECT_NE(read.output.find(entry), std::string::npos) << entry << " in\n" << read.output;
  EXPECT_EQ(read.output.find("Window3"), std::string::npos) << read.output;
}

class ProgramEndToEnd : public VclTest {
 protected:
  void SetUp() override {
    const std::string folder = lvtest::FreshFolder("endtoend/");
    sample = platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "samples/Demo.lvp";
    project = folder + "Demo.lvp";
    copy = folder + "Demo saved copy.lvp";
    std::filesystem::copy_file(sample, project);
    SetProgramCommandLine(presenters::JoinCommandLine({u"lv", u"-nosplash", platform::FromUtf8(project)}));
    // The page views' servers, as the program binds them before its window (Project Today
    // opens with the sample).
    BindInprocServers();
  }
  void TearDown() override {
    // The choice a test made in the options goes with it.
    if (main)
      if (auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid))
        settings->DeleteItem(u"General\\StartPage", u"ShowOnOpen");
    delete main;
    delete module;
    SetProgramCommandLine(u"");
    Application->SetMainForm(nullptr);
    UnbindInprocServers();
    VclTest::TearDown();
  }
  // Starts the window as the program does and lets the start-up timer run. The first
  // project opened asks for the user's name, which the user gives. kOff starts as a user
  // who unticked "Display 'Project Today' when project is opened" in the options.
  enum class EStartPage { kAsSet, kOff };
  void Start(EStartPage startPage = EStartPage::kAsSet) {
    lvtest::CreateProgramWindow(module, main);
    if (startPage == EStartPage::kOff)
      servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid)
          ->SetBool(u"General\\StartPage", u"ShowOnOpen", false);
    main->Show();
    Advance(300);
    ASSERT_TRUE(main->IsStarted());
    ASSERT_NE(main->GetApplicationViewModel(), nullptr);
    ASSERT_EQ(PendingScripts(), 0);
  }
  // The file dialog of that name takes the path.
  static void AnswerFileDialog(const char16_t* dialog, const std::string& path) {
    ExpectDialog(dialog, [path](TComponent& form) {
      static_cast<TOpenDialog&>(form).FileName = platform::FromUtf8(path);
      return true;
    });
  }
  std::string LockFile() const { return std::filesystem::path(project).replace_filename("~Demo.lvp").string(); }

  std::string sample, project, copy;
  TMainForm* main = nullptr;
  TUIModule* module = nullptr;
};

TEST_F(ProgramEndToEnd, OpensTheProjectOnItsCommandLineWithTheTreeAndThePaneHost) {
  Start();
  TProjectManager* tree = main->GetProjectManager();
  ASSERT_NE(tree->ProjectNode(), nullptr);
  EXPECT_EQ(tree->ProjectNode()->Text(), u"Shorten order cycle time");
  EXPECT_EQ(ChildTexts(tree->RoadmapNode()),
            (std::vector<std::u16string>{u"Define", u"Measure", u"Analyze", u"Improve", u"Control"}));
  EXPECT_EQ(ChildTexts(tree->RoadmapNode()->Item(0)),
            (std::vector<std::u16string>{u"Current Process", u"Project Charter", u"SIPOC", u"Customer Requirements"}));
  EXPECT_EQ(tree->Parent(), main->pnlDockLeft);
  EXPECT_EQ(main->GetPaneManager()->Parent(), main->pnlDockRight);
  EXPECT_EQ(main->pnlDockLeft->CurrentDock(), main->tbxDockLeft);
  EXPECT_EQ(main->pnlDockRight->CurrentDock(), main->tbxDockRight);
  EXPECT_NE(main->Caption().find(u"Demo.lvp"), std::u16string::npos) << platform::ToUtf8(main->Caption());
  EXPECT_TRUE(groundwork::FileExists(platform::FromUtf8(LockFile())));
  EXPECT_FALSE(SaveScreenshot(*main, "main-window-demo.png").empty());
}

// The sample shows Project Today in its tree, so the page opens with it (a user who
// switched it off in the options opens the project without it: the tests below).
TEST_F(ProgramEndToEnd, ProjectTodayOpensWithTheProject) {
  Start();
  ASSERT_EQ(main->MDIChildCount(), 1);
  EXPECT_EQ(main->MDIChildren(0)->Caption(), u"Project Today");
}

// The layout of the page an HTML view shows.
html::LitehtmlLayout& PageLayoutOf(THtmlView& view) {
  html::Node* node = html::NodeFromInterface(view.wbBrowser->Browser().Document());
  return vcl::PageLayout::Of(node->OwnerDocument())->Layout();
}

// What an HTML view's frame shows of its page's size: the browser's extent and both bars.
std::vector<int> PageFrame(THtmlView& view) {
  std::vector<int> frame{view.wbBrowser->Width(), view.wbBrowser->Height(), view.pnlScrollBars->Visible()};
  for (TScrollBar* bar : {view.scbHorz, view.scbVert})
    frame.insert(frame.end(), {bar->Visible(), bar->Enabled(), bar->PageSize(), bar->Position()});
  return frame;
}

// Project Today, filled as the project opens, is laid out by its first paint and not before
// (the blank project the program opens first closes its page unseen); that paint leaves its
// frame as a fresh update of its bars makes it.
TEST_F(ProgramEndToEnd, ProjectTodayIsLaidOutByItsFirstPaint) {
  Start();
  main->Perform(kIdlePassMessage, 0, 0);
  auto* today = dynamic_cast<THtmlView*>(main->ActiveMDIChild());
  ASSERT_NE(today, nullptr);
  html::LitehtmlLayout& layout = PageLayoutOf(*today);
  const int layouts = layout.LayoutCount();
  main->Perform(kIdlePassMessage, 0, 0);
  EXPECT_EQ(layout.LayoutCount(), layouts);
  EXPECT_EQ(today->wbBrowser->Height(), 0) << "the frame waits for the paint";

  EXPECT_FALSE(SaveScreenshot(*main, "main-window-project-today-first-paint.png").empty());
  EXPECT_GT(layout.LayoutCount(), layouts);
  const std::vector<int> shown = PageFrame(*today);
  EXPECT_EQ(today->wbBrowser->Height(), today->pnlBrowser->ClientHeight());
  today->UpdateScrollBars(true);
  EXPECT_EQ(PageFrame(*today), shown);
}

// A tool opened in front of Project Today lays out nothing of its long page, even as the
// window is made smaller behind it; brought to the front again, the page is laid out at the
// size it has then (again only where its width changed: a new height alone moves none of
// its boxes), its frame as a fresh update of its bars makes it.
TEST_F(ProgramEndToEnd, ProjectTodayBehindAToolIsLaidOutOnlyWhenItShowsAgain) {
  Start();
  main->Perform(kIdlePassMessage, 0, 0);
  auto* today = dynamic_cast<THtmlView*>(main->ActiveMDIChild());
  ASSERT_NE(today, nullptr);
  today->SetWindowState(wsMaximized);
  Application->ProcessMessages();
  main->Perform(kIdlePassMessage, 0, 0);
  ASSERT_FALSE(SaveScreenshot(*main, "main-window-project-today-maximised.png").empty());
  html::LitehtmlLayout& layout = PageLayoutOf(*today);
  const int layouts = layout.LayoutCount();
  const TRect bounds = today->BoundsRect();
  const int pageWidth = today->wbBrowser->Width();

  TProjectManager* tree = main->GetProjectManager();
  tree->OpenNode(tree->RoadmapNode()->Item(0)->Item(0));
  main->Perform(kIdlePassMessage, 0, 0);
  ASSERT_EQ(main->ActiveMDIChild()->Caption(), u"Current Process");
  main->SetBounds(main->Left(), main->Top(), main->Width() - 200, main->Height() - 150);
  Application->ProcessMessages();
  main->Perform(kIdlePassMessage, 0, 0);
  ASSERT_NE(today->BoundsRect(), bounds) << "resized behind the tool";
  EXPECT_EQ(layout.LayoutCount(), layouts);

  today->SetFocus();
  Application->ProcessMessages();
  main->Perform(kIdlePassMessage, 0, 0);
  ASSERT_EQ(main->ActiveMDIChild(), today);
  if (today->wbBrowser->Width() != pageWidth)
    EXPECT_GT(layout.LayoutCount(), layouts);
  else
    EXPECT_EQ(layout.LayoutCount(), layouts) << "laid out again for a new height alone";
  const std::vector<int> shown = PageFrame(*today);
  EXPECT_EQ(today->wbBrowser->Height(), today->pnlBrowser->ClientHeight());
  today->UpdateScrollBars(true);
  EXPECT_EQ(PageFrame(*today), shown);
  Application->ProcessMessages();
  EXPECT_FALSE(SaveScreenshot(*main, "main-window-project-today-shown-again.png").empty());
}

// Opening the process map, the brainstorm and the presentation opens their views, which
// show the sample's steps, causes and first slide; the window's end frees them before the
// services and the project.
TEST_F(ProgramEndToEnd, OpeningAToolOpensItsViewWhichTheWindowFreesAtItsEnd) {
  Start(EStartPage::kOff);
  TProjectManager* tree = main->GetProjectManager();
  tree->OpenNode(tree->RoadmapNode()->Item(0)->Item(0));
  ASSERT_EQ(main->MDIChildCount(), 1);
  EXPECT_EQ(main->MDIChildren(0)->Caption(), u"Current Process");
  main->Perform(kIdlePassMessage, 0, 0);
  EXPECT_EQ(lvtest::DiagramShapeTexts(main->ActiveMDIChild()),
            (Texts{u"Order received", u"Check stock", u"In stock?", u"Pick and pack", u"Shipped"}));
  EXPECT_EQ(lvtest::DiagramLinkCount(main->ActiveMDIChild()), 4);
  Application->ProcessMessages();
  EXPECT_FALSE(SaveScreenshot(*main, "main-window-process-map.png").empty());
  tree->OpenNode(tree->RoadmapNode()->Item(2)->Item(0));  // the brainstorm of Analyze
  ASSERT_EQ(main->MDIChildCount(), 2);
  EXPECT_EQ(main->ActiveMDIChild()->Caption(), u"Causes");
  main->Perform(kIdlePassMessage, 0, 0);
  const Texts causes = lvtest::DiagramShapeTexts(main->ActiveMDIChild());
  EXPECT_EQ(causes.size(), 10u);
  for (const char16_t* text : {u"Why are orders late?", u"People", u"Process", u"Equipment", u"Scanner outages"})
    EXPECT_NE(std::find(causes.begin(), causes.end(), text), causes.end()) << platform::ToUtf8(text);
  EXPECT_EQ(lvtest::DiagramLinkCount(main->ActiveMDIChild()), 9) << "each idea hangs from its parent";
  Application->ProcessMessages();
  EXPECT_FALSE(SaveScreenshot(*main, "main-window-brainstorm.png").empty());
  tree->OpenNode(tree->RoadmapNode()->Item(1)->Item(0));  // the presentation of Measure
  ASSERT_EQ(main->MDIChildCount(), 3);
  EXPECT_EQ(main->ActiveMDIChild()->Caption(), u"Findings");
  main->Perform(kIdlePassMessage, 0, 0);
  EXPECT_EQ(lvtest::DiagramShapeTexts(main->ActiveMDIChild()), Texts{u"Measure phase, week 3"}) << "its first slide";
  Application->ProcessMessages();
  EXPECT_FALSE(SaveScreenshot(*main, "main-window-presentation.png").empty());
}

// With the desktop kept, the windows the user arranged and the tree's expansion travel in
// the project: saved, and opened again by the next start, they come back as they were left,
// the window active at the save active again.
TEST_F(ProgramEndToEnd, ASavedProjectOpensAgainWithItsWindowsAndTreeAsTheyWereLeft) {
  Start(EStartPage::kOff);
  servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid)
      ->SetBool(u"General\\Display", u"SaveDesktop", true);
  TProjectManager* tree = main->GetProjectManager();
  tree->OpenNode(tree->RoadmapNode()->Item(0)->Item(0));  // the process map of Define
  tree->OpenNode(tree->RoadmapNode()->Item(2)->Item(0));  // the brainstorm of Analyze
  ASSERT_EQ(main->MDIChildCount(), 2);
  struct Window {
    const char16_t* caption;
    TRect bounds;  // left, top, right, bottom, in the MDI client area
  } const windows[] = {{u"Current Process", {12, 8, 452, 318}}, {u"Causes", {96, 60, 556, 400}}};
  // A child's own bounds count from the frame's client area.
  const auto framed = [this](const TRect& r) {
    return r.Offset(main->MDIClientRect().Left, main->MDIClientRect().Top);
  };
  for (const Window& window : windows) {
    TCustomForm* form = ChildByCaption(*main, window.caption);
    ASSERT_NE(form, nullptr) << platform::ToUtf8(window.caption);
    form->SetWindowState(wsNormal);
    form->SetBoundsRect(framed(window.bounds));
    form->BringToFront();
    form->SetFocus();
    Application->ProcessMessages();
  }
  ASSERT_EQ(main->ActiveMDIChild()->Caption(), u"Causes");
  tree->RoadmapNode()->Item(0)->Collapse(/*recurse=*/false);
  tree->RoadmapNode()->Item(2)->Expand(/*recurse=*/false);
  ClickItem(*main, u"miFileSave");
  ASSERT_EQ(PendingScripts(), 0);
  ExpectStoredLayout(project);

  // Saved as a copy, the project is let go; opened again, its layout comes back.
  AnswerFileDialog(u"dlgSaveAs", copy);
  ClickItem(*main, u"miFileSaveAs");
  AnswerFileDialog(u"dlgOpen", project);
  ClickItem(*main, u"miFileOpen");
  ASSERT_EQ(PendingScripts(), 0);
  ASSERT_EQ(main->MDIChildCount(), 2);
  EXPECT_EQ(main->ActiveMDIChild()->Caption(), u"Causes");
  for (const Window& window : windows) {
    TCustomForm* form = ChildByCaption(*main, window.caption);
    ASSERT_NE(form, nullptr) << platform::ToUtf8(window.caption);
    EXPECT_EQ(form->WindowState(), wsNormal) << platform::ToUtf8(window.caption);
    EXPECT_EQ(form->BoundsRect(), framed(window.bounds)) << platform::ToUtf8(window.caption);
  }
  EXPECT_FALSE(tree->RoadmapNode()->Item(0)->Expanded());
  EXPECT_TRUE(tree->RoadmapNode()->Item(2)->Expanded());
  Application->ProcessMessages();
  EXPECT_FALSE(SaveScreenshot(*main, "main-window-restored-layout.png").empty());
}

// An auto-save asked for by the project service waits for an idle moment without a dialog.
TEST_F(ProgramEndToEnd, AnAutoSaveRequestIsServedAtIdleOnlyWhileNoDialogIsOpen) {
  Start();
  main->RequestAutoSave(true);
  ExpectModal(u"TMessageForm", [&](TCustomForm& form) {
    Application->DoIdle();
    EXPECT_TRUE(main->IsAutoSaveRequested());
    form.SetModalResult(mrOk);
  });
  ShowMessageBox(u"a dialog", mtInformation, MsgDlgSet({mbOK}));
  main->RequestAutoSave(false);  // nothing: a request is only ever raised
  EXPECT_TRUE(main->IsAutoSaveRequested());
  Application->DoIdle();
  EXPECT_FALSE(main->IsAutoSaveRequested());
  const std::u16string recovery =
      GetAppDataPath(u"Corvanta/Lumivane") + u"as" + platform::FromUtf8(std::to_string(getpid())) + u".lvp";
  EXPECT_TRUE(groundwork::FileExists(recovery)) << "the view model's auto-save ran";
  ClickItem(*main, u"miFileExit");  // a normal end leaves no recovery file for the next start
}

// Tools > Options takes its view model from the application's dialogs; OK with another
// workgroup folder leaves the synchronisation to the next idle pass. The spelling options
// reach the same dialogs while the window lives.
TEST_F(ProgramEndToEnd, ToolsOptionsWithANewWorkgroupFolderSynchronisesAtIdle) {
  Start();
  EXPECT_NE(OptionsDialogFactory(), nullptr);
  ExpectModalResult(u"TOptionsDialog", mrCancel);
  ClickItem(*main, u"miToolsOptions");
  EXPECT_FALSE(main->IsWorkgroupSyncRequested());

  auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  const std::u16string before = settings->GetString(u"\\General\\Folders", u"WorkgroupTemplates", u"");
  const std::u16string workgroup = platform::FromUtf8(lvtest::FreshFolder("endtoend/workgroup"));
  ExpectModal(u"TOptionsDialog", [&](TCustomForm& form) {
    auto& dialog = static_cast<TOptionsDialog&>(form);
    EXPECT_EQ(dialog.pcPages->ActivePageIndex(), TOptionsDialog::kGeneralPage);
    dialog.ebMainLibrary->SetText(workgroup);
    SaveScreenshot(form, "main-window-tools-options.png");
    Click(*dialog.btnOk);
  });
  ClickItem(*main, u"miToolsOptions");
  EXPECT_EQ(PendingScripts(), 0);
  EXPECT_TRUE(main->IsWorkgroupSyncRequested());
  Application->DoIdle();
  EXPECT_FALSE(main->IsWorkgroupSyncRequested());
  settings->SetString(u"\\General\\Folders", u"WorkgroupTemplates", before.c_str());  // the folder goes with the test
  delete main;
  main = nullptr;
  EXPECT_EQ(OptionsDialogFactory(), nullptr) << "the factory goes with the view model";
}

TEST_F(ProgramEndToEnd, WalksTheMainMenuAndClosesWithTheFileUnchanged) {
  Start();
  struct Row {
    const char16_t* item;
    const char16_t* dialog;  // the modal it shows
    std::function<bool(TComponent&)> answer;
  };
  const std::u16string savedCopy = platform::FromUtf8(copy);
  const Row rows[] = {
      {u"miFileOpen", u"dlgOpen", [](TComponent&) { return false; }},
      {u"miFileSaveAs", u"dlgSaveAs",
       [&](TComponent& dialog) {
         static_cast<TSaveDialog&>(dialog).FileName = savedCopy;
         return true;
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(platform::ToUtf8(row.item));
    ExpectDialog(row.dialog, row.answer);
    ClickItem(*main, row.item);
    EXPECT_EQ(PendingScripts(), 0);
  }
  // The items whose modal forms are answered by their result.
  const std::pair<const char16_t*, const char16_t*> forms[] = {{u"miToolsOptions", u"TOptionsDialog"},
                                                               {u"miHelpAbout", u"TAboutDialog"}};
  for (const auto& [item, form] : forms) {
    ExpectModalResult(form, mrCancel);
    ClickItem(*main, item);
    EXPECT_EQ(PendingScripts(), 0) << platform::ToUtf8(item);
  }

  // Options left by Cancel changed nothing, so the close asks nothing and the saved copy
  // stays as it was saved.
  ClickItem(*main, u"miFileExit");
  EXPECT_EQ(PendingScripts(), 0);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(groundwork::FileExists(platform::FromUtf8(LockFile())));
  EXPECT_EQ(lvtest::ReadAll(project), lvtest::ReadAll(sample));
  ASSERT_TRUE(groundwork::FileExists(savedCopy));
  if (lvtest::RequireTool("unzip")) {
    EXPECT_EQ(lvtest::RunCommand("unzip -tq " + lvtest::ShellQuoted(copy)).status, 0);
  }
  if (lvtest::RequireTool("python3")) {
    const auto check = lvtest::RunCommand(
        "python3 -c \"import sys, zipfile; sys.exit(zipfile.ZipFile(sys.argv[1]).testzip() is not None)\" " +
        lvtest::ShellQuoted(copy));
    EXPECT_EQ(check.status, 0) << check.output;
  }
}

}  // namespace
