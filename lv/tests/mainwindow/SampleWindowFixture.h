#pragma once
// The program's main window over a copy of the sample, as a user starts it, for the tests
// that edit the sample's tools through input events: a tool opened from the project tree,
// the idle passes between two inputs, toolbar clicks and keys where the focus is, and the
// diagram helpers such tests look shapes up with.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "groundwork/ResourceUtil.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/dialogs/UserInfoDialog.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/ProgramEntry.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/application/CommandLineParser.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace lvtest {

using namespace vcl;
using namespace vcltest;

inline constexpr WORD kKeyZ = 'Z';
inline constexpr WORD kKeyY = 'Y';

inline std::vector<std::u16string> ShapeTexts(TFlowChart& chart) {
  std::vector<std::u16string> texts;
  for (int i = 0; i < chart.Items().GetCount(); ++i)
    if (auto* node = dynamic_cast<TFlowNode*>(chart.Items().GetItem(i))) texts.push_back(node->GetPlainText());
  return texts;
}

inline int NodeCount(TFlowChart& chart) { return static_cast<int>(ShapeTexts(chart).size()); }

// The centre of a node, in the chart's client pixels.
inline TPoint CentreOf(TFlowChart& chart, TFlowItem& item) {
  const TRect bounds = item.GetBoundsRect();
  TPoint centre{(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2};
  chart.PageToClient(centre);
  return centre;
}

inline TFlowNode* NodeWithText(TFlowChart& chart, std::u16string_view text) {
  for (int i = 0; i < chart.Items().GetCount(); ++i)
    if (auto* node = dynamic_cast<TFlowNode*>(chart.Items().GetItem(i)); node && node->GetPlainText() == text)
      return node;
  return nullptr;
}

class SampleProgramWindow : public VclTest {
 protected:
  // The test's own folder for its copy of the sample.
  virtual std::string Folder() const { return "viewediting/"; }
  void SetUp() override {
    const std::string folder = lvtest::FreshFolder(Folder());
    project = folder + "Demo.lvp";
    std::filesystem::copy_file(platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "samples/Demo.lvp", project);
    BindInprocServers();  // the page servers of the views that show HTML, as the program binds them
    SetProgramCommandLine(presenters::JoinCommandLine({u"lv", u"-nosplash", platform::FromUtf8(project)}));
    module = New<TUIModule>(Application);
    main = New<TMainForm>(Application, EMainWindowSetup::kProgram);
    Application->SetMainForm(main);
    auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
    ASSERT_NE(settings, nullptr);
    if (!*settings->GetString(u"\\User", u"Name", u"")) {
      ExpectModal(u"TUserInfoDialog", [](TCustomForm& form) {
        auto& dialog = static_cast<TUserInfoDialog&>(form);
        dialog.ebName->SetText(u"Ann Lee");
        Click(*dialog.btnOk);
      });
    }
    main->SetBounds(0, 0, 1400, 900);
    main->Show();
    Advance(300);
    ASSERT_TRUE(main->IsStarted());
  }
  void TearDown() override {
    // A plain click lets go of the modifiers the last key events left held in the window
    // system, so that the next test starts with none.
    if (main) PhysicalClick(*main->sbMain, TPoint{2, 2});
    delete main;
    delete module;
    SetProgramCommandLine(u"");
    UnbindInprocServers();
    Application->SetMainForm(nullptr);
    VclTest::TearDown();
  }
  // The idle passes between two inputs of a user.
  void Idle() {
    Application->ProcessMessages();
    Application->DoIdle();
  }
  // Opens a tool of the sample by a double click on its node in the project tree.
  template <class View>
  View* OpenTool(const char16_t* caption) {
    auto& tree = Find<TTreeView>(*main, u"tvProject");
    TTreeNode* tool = tree.Items().GetFirstNode();
    while (tool && tool->Text() != caption) tool = tool->GetNext();
    EXPECT_NE(tool, nullptr) << platform::ToUtf8(caption);
    if (!tool) return nullptr;
    tool->MakeVisible();
    const TRect r = tool->DisplayRect(true);
    PhysicalDoubleClick(tree, TPoint{r.Left + r.Width() / 2, r.Top + r.Height() / 2});
    Idle();
    auto* view = dynamic_cast<View*>(main->ActiveMDIChild());
    EXPECT_NE(view, nullptr) << platform::ToUtf8(caption);
    if (view) view->SetWindowState(wsMaximized);
    Idle();
    return view;
  }
  // A click on a toolbar's button where it is drawn; the toolbar must be showing.
  void ClickButton(TTBXToolbar& bar, const char16_t* name) {
    ASSERT_TRUE(bar.Showing()) << platform::ToUtf8(bar.Name()) << " is hidden";
    auto& item = Find<TMenuItem>(*main, name);
    ASSERT_TRUE(item.Enabled()) << platform::ToUtf8(name) << " is disabled";
    const TRect r = bar.ItemRect(&item);
    ASSERT_GT(r.Width(), 0) << platform::ToUtf8(name) << " is not on " << platform::ToUtf8(bar.Name());
    PhysicalClick(bar, TPoint{r.Left + r.Width() / 2, r.Top + r.Height() / 2});
    Idle();
  }
  bool ActionEnabled(const char16_t* name) { return main->CommandAction(name)->Enabled(); }
  // Ctrl and a letter, pressed where the focus is.
  void CtrlKey(WORD key) {
    PhysicalKey(KeyTarget(), key, ssCtrl);
    Idle();
  }

  std::string project;
  TMainForm* main = nullptr;
  TUIModule* module = nullptr;
};

}  // namespace lvtest
