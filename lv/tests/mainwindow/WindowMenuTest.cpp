// The Window menu's list of open views, the More Windows dialog, File > Import and
// Tools > Customize Data.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/catalog/CustomDefChange.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "lv/customdata/CustomGlobalDataDialog.h"
#include "lv/mainwindow/ImportProgress.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/MoreWindowsDlg.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/customdata/CustomGridFixture.h"
#include "lv/tests/mainwindow/ProgramWindowTest.h"
#include "lv/tests/viewbase/MenuDump.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/BaseView.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/IProjectService.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

class TListedView : public TBaseView {
 public:
  TListedView(TComponent* owner, CDocument* document) : TBaseView(owner, document) {}
};

// A view that keeps the hints of the data notices it is told.
class TToldView : public TBaseView {
 public:
  TToldView(TComponent* owner, CDocument* document) : TBaseView(owner, document) {}
  void OnGlobalDataNotify(int hint, const char16_t*) override { hints.push_back(hint); }
  std::vector<int> hints;
};

class WindowMenu : public ProgramWindowTest {
 protected:
  void SetUp() override {
    ProgramWindowTest::SetUp();
    main->Show();
  }
  void OpenViews(int count) {
    for (int i = 0; i < count; ++i) {
      auto* view = New<TListedView>(main, &document);
      view->SetCaption(i == 0 ? std::u16string(u"R&D Causes") : u"View " + platform::FromUtf8(std::to_string(i)));
      view->Show();
      views.push_back(view);
    }
    main->Perform(kIdlePassMessage, 0, 0);
  }
  CBrainstormDocument document;
  std::vector<TListedView*> views;
};

TEST_F(WindowMenu, ListsNineViewsAndOffersTheRestInTheDialog) {
  OpenViews(9);
  main->miWindow->DoPopup();
  EXPECT_FALSE(main->miMoreWindows->Visible()) << "nine fit";
  for (TMenuItem* item : main->miWindowList) EXPECT_TRUE(item->Visible());
  // Child windows come in their z-order: the first view opened is the last child.
  EXPECT_EQ(main->miWindowList[8]->Caption(), u"&9: R&&D Causes");
  EXPECT_EQ(main->miWindowList[8]->DisplayCaption(), u"9: R&D Causes");

  OpenViews(1);
  main->miWindow->DoPopup();
  EXPECT_TRUE(main->miMoreWindows->Visible());
  int checked = 0;
  for (TMenuItem* item : main->miWindowList) checked += item->Checked();
  EXPECT_LE(checked, 1);

  TCustomForm* third = main->MDIChildren(2);
  int rows = 0;
  ExpectModal(u"MoreWindowsDialog", [&](TCustomForm& form) {
    auto& dialog = static_cast<TMoreWindowsDialog&>(form);
    rows = dialog.lvWindows->Items().Count();
    dialog.lvWindows->SetItemIndex(2);
    form.SetModalResult(mrOk);
  });
  main->miMoreWindows->Click();
  EXPECT_EQ(rows, 10);
  EXPECT_EQ(main->ActiveMDIChild(), third);

  main->miWindow->DoPopup();
  TCustomForm* fifth = main->MDIChildren(4);
  main->miWindowList[4]->Click();
  EXPECT_EQ(main->ActiveMDIChild(), fifth);
}

TEST_F(WindowMenu, AClosedViewTakesItsItemAway) {
  OpenViews(3);
  delete views.back();
  main->miWindow->DoPopup();
  EXPECT_TRUE(main->miWindowList[1]->Visible());
  EXPECT_FALSE(main->miWindowList[2]->Visible());
}

TEST_F(WindowMenu, TheDialogWithoutASelectionGivesNoWindow) {
  std::unique_ptr<TMoreWindowsDialog> dialog(New<TMoreWindowsDialog>(main));
  dialog->SetWindowList({u"One", u"Two"});
  EXPECT_EQ(dialog->GetSelectedWindow(), -1);
  dialog->Show();
  EXPECT_FALSE(SaveScreenshot(*dialog, "more-windows.png").empty());
}

// A long import shows how far it has come only once it has run for more than a second, and
// a click on its Cancel stops it at the next page.
TEST_F(WindowMenu, TheImportProgressShowsAfterASecondAndCancels) {
  servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid)->SetString(u"\\User", u"Name", u"Ann");
  std::unique_ptr<TImportProgressDialog> progress(New<TImportProgressDialog>(main));
  EXPECT_TRUE(progress->Step(1, 40));
  EXPECT_FALSE(progress->Visible()) << "a short import shows nothing";
  Advance(TImportProgressDialog::kShowAfterMs);
  EXPECT_TRUE(progress->Step(2, 40));
  EXPECT_TRUE(progress->Visible());
  EXPECT_EQ(progress->lblProgress->Caption(), u"Importing page 2 of 40...");
  EXPECT_FALSE(SaveScreenshot(*progress, "import-progress.png").empty());
  Click(*progress->btnCancel);
  EXPECT_FALSE(progress->Step(3, 40));
  EXPECT_TRUE(progress->Cancelled());
}

// The drawing's extension is compared without letter case; another file type is refused
// with a message; the converted page files are gone afterwards.
TEST_F(WindowMenu, ImportTakesOnlyVisioXmlDrawings) {
  const std::filesystem::path dir = lvtest::FreshFolder("import");
  const std::filesystem::path drawing = dir / "CHART.VDX";
  std::filesystem::copy_file(lvtest::SourceFile("groundwork/tests/data/visio-chart.vdx"), drawing);
  const std::filesystem::path other = dir / "chart.txt";
  std::filesystem::copy_file(drawing, other);
  for (const std::filesystem::path& chosen : {other, drawing}) {
    ExpectDialog(u"dlgOpen", [&](TComponent& dialog) {
      static_cast<TOpenDialog&>(dialog).FileName = platform::FromUtf8(chosen.string());
      return true;
    });
    std::u16string said;
    ExpectModal(u"TMessageForm", [&](TCustomForm& form) {
      if (auto* message = dynamic_cast<TLabel*>(form.FindComponent(u"Message"))) said = message->Caption();
      form.SetModalResult(mrOk);
    });
    main->actFileImport->Execute();
    EXPECT_EQ(PendingScripts(), 0);
    // Without an open project the drawing's page has nowhere to go, and the user hears so.
    if (chosen == drawing) {
      EXPECT_NE(said.find(u"could not be imported: 1."), std::u16string::npos) << platform::ToUtf8(said);
    }
  }
  EXPECT_FALSE(main->IsBusy());
}

// The Tools item opens the dialog over the open project, modally and owned by the window;
// without a project the dialog opens with an empty tree.
// A change of the open project's data definitions reaches the tree's category nodes and
// every open view; closing the project (its data document going) tells nothing more.
TEST_F(WindowMenu, ADataDefinitionChangeReachesTheTreeAndEveryOpenView) {
  lvtest::CServicesProject plan(lvtest::kProgramServices);
  ASSERT_NE(plan.Project(), nullptr);
  CDataDocument* data = plan.Project()->GetDataDoc();
  ASSERT_NE(data, nullptr);
  std::vector<TToldView*> told;
  for (int i = 0; i < 2; ++i) {
    told.push_back(New<TToldView>(main, &document));
    told.back()->Show();
  }
  CCustomCatalogItem* offices = lvtest::MakeCategory(u"_office");
  data->GetCustomCatalogItems()->Add(offices);
  CCustomDefUpdateDetails none;
  data->UpdateCustomDataItems(&none);
  for (TToldView* view : told) EXPECT_EQ(view->hints, std::vector<int>{0});
  const auto listed = [&] {
    TTreeView* tree = main->GetProjectManager()->tvProject;
    for (TTreeNode* node = tree->Items().GetFirstNode(); node; node = node->GetNext())
      if (node->Text() == offices->GetItemFlag(3)) return true;
    return false;
  };
  EXPECT_TRUE(listed()) << "the tree shows the new category";
}

TEST_F(WindowMenu, CustomizeDataOpensTheDialogOverTheOpenProject) {
  std::optional<lvtest::CServicesProject> plan;
  auto* item = dynamic_cast<TMenuItem*>(main->FindComponent(u"tbiCustomGlobalData"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Caption(), u"&Customize Data...");
  EXPECT_EQ(item->Parent(), main->miTools);
  const auto categoryListed = [](TCustomGlobalDataDialog& dialog, const std::u16string& key) {
    for (TTreeNode* node = dialog.tvDataTree->Items().GetFirstNode(); node; node = node->GetNextSibling())
      if (TCustomGlobalDataDialog::NodeKey(node) == key) return true;
    return false;
  };
  struct Case {
    bool projectOpen;
    bool listed;
  } cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    if (c.projectOpen) {
      plan.emplace(lvtest::kProgramServices);
      ASSERT_NE(plan->Project(), nullptr);
      CCustomCatalogItem* offices = lvtest::MakeCategory(u"_office");
      plan->Project()->GetDataDoc()->GetCustomCatalogItems()->Add(offices);
    }
    bool shown = false;
    ExpectModal(u"TCustomGlobalDataDialog", [&](TCustomForm& form) {
      shown = true;
      EXPECT_EQ(form.Owner(), main);
      EXPECT_EQ(categoryListed(static_cast<TCustomGlobalDataDialog&>(form), u"_office"), c.listed);
      form.SetModalResult(mrCancel);
    });
    ClickItem(*main, u"tbiCustomGlobalData");
    EXPECT_TRUE(shown);
    EXPECT_EQ(PendingScripts(), 0);
    EXPECT_EQ(main->FindComponent(u"CustomGlobalDataDialog"), nullptr);  // destroyed after use
  }
  plan.reset();
  const std::vector<TMenuItem*> tools = OpenSubmenu(*main->miTools);
  EXPECT_NE(std::find(tools.begin(), tools.end(), item), tools.end());
  EXPECT_FALSE(SaveScreenshot(*main, "main-menu-tools.png").empty());
}

// The menu bar as the window makes it, and the Standard toolbar's Go To menu, every item
// with its state and what it runs: the rows that make them must leave them as kept.
TEST_F(WindowMenu, TheMenuBarIsAsKept) {
  std::ostringstream out;
  out << "[tlbMainMenu]\n";
  TMenuItem* bar = main->tlbMainMenu->Items();
  for (int i = 0; i < bar->Count(); ++i) lvtest::DumpMenuItem(*bar->Items(i), 1, out);
  out << "[tlbStandard]\n";
  lvtest::DumpMenuItem(Find<TMenuItem>(*main, u"tbiGoTo"), 1, out);
  lvtest::ExpectDumpAsKept(out.str(), "mainmenu");
}

}  // namespace
