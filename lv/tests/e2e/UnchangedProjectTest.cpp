// A project is changed only by what the user changed: a dialog left by Cancel or Escape,
// a new project nobody touched yet (also on the program's very first start), and a click
// that only selects a shape of a map leave nothing to ask about when the program ends.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "core/model/RuntimeManager.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowNode.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/ProgramEntry.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/DiagramVw.h"
#include "lv/viewbase/FileDialogs.h"
#include "platform/base/Utf.h"
#include "platform/vcl/QuitRequests.h"
#include "platform/vcl/StdCtrls.h"
#include "testkit/TestFiles.h"

namespace {

using e2e::Utf8;

class UnchangedProject : public e2e::E2eTest {
 protected:
  void TearDown() override {
    vcl::RemoveQuitRequestHandler();
    E2eTest::TearDown();
  }
  // The program ends by SIGTERM or by File > Exit. A question would be a modal nobody
  // expects: the test kit fails the test with it and cancels it, so the program stays.
  void End(bool sigterm) {
    if (sigterm) {
      std::raise(SIGTERM);
      Pump();
    } else {
      Exit();
    }
    EXPECT_TRUE(vcl::Application->Terminated()) << "ended without a question";
    EXPECT_TRUE(vcltest::MessageBoxes().empty());
  }
};

struct CancelCase {
  const char* name;
  const char16_t* dialog;  // the dialog's class
  const char16_t* menu;
  std::vector<std::u16string> path;
  bool escape;   // left by Escape, else by a click on Cancel
  bool sigterm;  // the program ends by SIGTERM, else by File > Exit
};

const CancelCase kCancels[] = {
    {"OptionsByCancel", u"TOptionsDialog", u"Tools", {u"Options..."}, false, true},
    {"OptionsByEscape", u"TOptionsDialog", u"Tools", {u"Options..."}, true, false},
    {"RelatedDocumentByCancel", u"TRelatedDialog", u"File", {u"New", u"Related Document..."}, false, true},
};

class CancelledDialog : public UnchangedProject, public testing::WithParamInterface<CancelCase> {};

TEST_P(CancelledDialog, LeavesNothingToAskAboutAtTheEnd) {
  const CancelCase& c = GetParam();
  Start();
  ASSERT_TRUE(InstallProgramQuitHandler());
  bool shown = false;
  vcltest::ExpectModal(c.dialog, [&](vcl::TCustomForm& form) {
    shown = true;
    if (c.escape) {
      vcltest::PressKey(vcl::VK_ESCAPE);
    } else {
      auto* cancel = dynamic_cast<vcl::TButton*>(form.FindComponent(u"btnCancel"));
      ASSERT_NE(cancel, nullptr);
      vcltest::Click(*cancel);
    }
    EXPECT_EQ(form.ModalResult(), vcl::mrCancel);
  });
  ClickMenuPath(c.menu, c.path);
  Pump();
  ASSERT_TRUE(shown);
  End(c.sigterm);
  EXPECT_EQ(lvtest::ReadAll(project), lvtest::ReadAll(sample));
}

void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(Cancels, CancelledDialog, testing::ValuesIn(kCancels),
                         [](const testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

// The blank project of a start without a file, with Tools > Options left by Cancel, and
// the new project made from the first template: neither was changed, so File > New and
// File > Exit ask nothing.
TEST_F(UnchangedProject, FileNewOnAnUntouchedBlankProjectAsksNothing) {
  StartWith({u"-nosplash"});
  ASSERT_EQ(main->Caption().rfind(u"Untitled", 0), 0u) << Utf8(main->Caption());
  vcltest::ExpectModalResult(u"TOptionsDialog", vcl::mrCancel);
  ClickMenu(u"Tools", u"Options...");
  Pump();
  vcltest::ExpectModal(u"TNewViewDialog", [&](vcl::TCustomForm& form) {
    Pump();  // the dialog selects the first template when it is idle
    auto* ok = dynamic_cast<vcl::TButton*>(form.FindComponent(u"btnOk"));
    ASSERT_NE(ok, nullptr);
    vcltest::Click(*ok);
  });
  ClickMenuPath(u"File", {u"New", u"Project..."});
  Pump();
  EXPECT_TRUE(vcltest::MessageBoxes().empty()) << "an untouched 'Untitled' is not worth a question";
  EXPECT_EQ(main->Caption().rfind(u"Untitled", 0), 0u) << "the new project came: " << Utf8(main->Caption());
  End(false);  // nor is the new project nobody touched
}

// The program's very first start (no settings yet) on its blank project: Tools > Options
// left by OK changes the user's settings, not the project, so File > New asks nothing about
// the untouched "Untitled".
TEST_F(UnchangedProject, TheVeryFirstStartsUntitledIsNoChangeForFileNew) {
  std::filesystem::remove(platform::ToUtf8(GetAppDataPath(u"Corvanta/Lumivane")) + "settings.xml");
  askName = true;
  const auto answerName = [](vcl::TCustomForm& dialog) {
    vcltest::TypeText(vcltest::Find<vcl::TEdit>(dialog, u"ebName"), u"Ann Lee");
    dialog.SetModalResult(vcl::mrOk);
  };
  vcltest::ExpectModal(u"TUserInfoDialog", answerName);  // the blank project's user
  StartWith({u"-nosplash"});
  EXPECT_EQ(vcltest::PendingScripts(), 0) << "the first start asks for the user's name";
  ASSERT_EQ(main->Caption().rfind(u"Untitled", 0), 0u) << Utf8(main->Caption());
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
  vcltest::ExpectModal(u"TOptionsDialog", [&](vcl::TCustomForm& form) {
    Pump();
    auto& name = vcltest::Find<vcl::TEdit>(form, u"ebName");
    if (name.Text().empty()) vcltest::TypeText(name, u"Ann Lee");  // OK needs a name
    vcltest::Click(vcltest::Find<vcl::TButton>(form, u"btnOk"));
  });
  ClickMenu(u"Tools", u"Options...");
  Pump();
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty()) << "the options are no change to the project";
  vcltest::ExpectModal(u"TNewViewDialog", [&](vcl::TCustomForm& form) {
    Pump();  // the dialog selects the first template when it is idle
    vcltest::Click(vcltest::Find<vcl::TButton>(form, u"btnOk"));
  });
  // The name given in the options serves the new project too: it asks for none.
  ClickMenuPath(u"File", {u"New", u"Project..."});
  Pump();
  EXPECT_TRUE(vcltest::MessageBoxes().empty()) << "an untouched 'Untitled' is not worth a question";
  End(false);
}

// A click on a shape of the process map or the value stream map selects it and changes
// nothing, nor does a click on the empty canvas.
TEST_F(UnchangedProject, AClickThatOnlySelectsAShapeOfAMapIsNoChange) {
  for (const char16_t* map : {u"Current Process", u"Order Value Stream"}) {
    SCOPED_TRACE(Utf8(map));
    Start();
    DoubleClickTreeNode(map);
    auto* view = dynamic_cast<TDiagramView*>(ActiveView());
    ASSERT_NE(view, nullptr);
    TFlowChart& chart = *view->Flow();
    ClickAt(chart, {chart.ClientWidth() - 20, chart.ClientHeight() - 20});
    Wait(600);
    auto* node = dynamic_cast<TFlowNode*>(chart.Nodes().GetItem(0));
    ASSERT_NE(node, nullptr);
    const vcl::TRect r = node->GetBoundsRect();
    vcl::TPoint at{r.Left + r.Width() / 2, r.Top + r.Height() / 2};
    chart.PageToClient(at);
    ClickAt(chart, at);
    Wait(600);
    EXPECT_EQ(chart.SelectedItem(), node) << "the click selected the shape";
    EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
    End(false);
    Stop();
  }
}

}  // namespace
