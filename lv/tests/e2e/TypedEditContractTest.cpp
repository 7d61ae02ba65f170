// The contract of "typing is a change" (lv/viewbase/TypedEdit.h), one row per view with an
// editor: text typed into the editor and not left makes the project changed, the recovery
// copy of a one-minute auto-save holds it while the edit stays open under the user (the
// same control keeps the keyboard focus and the typing goes on into the same place), and
// File > Exit asks about it; Yes saves all of it. A caret put into the editor with nothing
// typed is no change: Exit asks nothing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "core/model/RuntimeManager.h"
#include "lv/customdata/CustomGridView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/formview/FormView.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/processdataview/ProcessView.h"
#include "lv/processmap/FlowView.h"
#include "lv/slideview/SlideView.h"
#include "lv/taskview/TaskView.h"
#include "lv/teamview/TeamView.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/DiagramVw.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/vsmview/VsmView.h"
#include "platform/base/Utf.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/AutoSaveWatch.h"
#include "servicehub/ProjectService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/StepSleeper.h"
#include "testkit/TestFiles.h"

namespace typed_edit_contract {

using e2e::Utf8;

class TypedEditTest : public e2e::E2eTest {
 public:
  // The charter's "In scope" box (rich text).
  static constexpr const char16_t* kInScope = u"D8D976F5-2AAD-5BBD-B921-BEDB1460B184";

  // ---- Page fields ----
  void EnterPageField(const char16_t* id) {
    auto* view = dynamic_cast<THtmlView*>(ActiveView());
    ASSERT_NE(view, nullptr) << "the view shows no page";
    ClickPageElement(*view->wbBrowser, id);
    PressKey(vcl::VK_END);
  }

  // The page's window while a field of it has the caret.
  vcl::TWinControl* PageField() {
    auto* view = dynamic_cast<THtmlView*>(ActiveView());
    return view && view->wbBrowser->ContainsControl(vcl::Screen->ActiveControl()) ? view->wbBrowser->ServerWindow()
                                                                                  : nullptr;
  }

  // ---- Shapes: the first one with a text, F2 and End ----
  TFlowChart& Chart() {
    auto* view = dynamic_cast<TDiagramView*>(ActiveView());
    if (!view) throw vcltest::FindError("the active view is no diagram");
    return *view->Flow();
  }
  void EnterShape() {
    TFlowChart& chart = Chart();
    TFlowNode* node = nullptr;
    for (int i = 0; i < chart.Nodes().GetCount() && !node; ++i)
      if (auto* n = dynamic_cast<TFlowNode*>(chart.Nodes().GetItem(i)); n && !n->GetPlainText().empty()) node = n;
    ASSERT_NE(node, nullptr) << "the diagram has a shape with a text";
    const vcl::TRect r = node->GetBoundsRect();
    vcl::TPoint at{r.Left + r.Width() / 2, r.Top + r.Height() / 2};
    chart.PageToClient(at);
    ClickAt(chart, at);
    Wait(600);  // a second click would be a double click
    PressKey(vcl::VK_F2);
    ASSERT_TRUE(chart.IsEditing());
    PressKey(vcl::VK_END);
  }

  // ---- Grid cells: a click on the first row's cell, F2 and End ----
  vcl::TNextGrid& Grid(const char16_t* name) { return vcltest::Find<vcl::TNextGrid>(*ActiveView(), name); }
  void EnterCell(const char16_t* grid, int column) {
    vcl::TNextGrid& g = Grid(grid);
    const vcl::TRect r = g.GetCellRect(column, 0);
    ClickAt(g, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    Pump();
    if (!g.InplaceEditor()) PressKey(vcl::VK_F2);
    ASSERT_TRUE(g.Editing());
    PressKey(vcl::VK_END);
  }

  // The one-minute period, on a clock the test moves.
  void AutoSaveEveryMinute() {
    auto* projects =
        dynamic_cast<CProjectService*>(servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid));
    ASSERT_NE(projects, nullptr);
    projects->SetAutoSave(0);
    projects->GetAutoSaveWatch()->SetSleeper(clock);
    projects->SetAutoSave(60);
  }
  static std::string PackageText(const std::string& path) {
    return lvtest::RunCommand("unzip -p " + lvtest::ShellQuoted(path)).output;
  }
  static std::string RecoveryPath() {
    return platform::ToUtf8(GetAppDataPath(u"Corvanta/Lumivane")) + "as" + std::to_string(getpid()) + ".lvp";
  }

  std::shared_ptr<servicehub::CManualStepSleeper> clock = std::make_shared<servicehub::CManualStepSleeper>();
};

// A view with an editor: the tree node that opens it, how a user puts the caret at the end
// of an editor's text there, and the control the open edit types into (null once it ended).
struct EditorRow {
  const char* name;
  const char16_t* node;
  std::function<void(TypedEditTest&)> enter;
  std::function<vcl::TWinControl*(TypedEditTest&)> editor;
};

class TypedEditContract : public TypedEditTest, public testing::WithParamInterface<EditorRow> {
 protected:
  void OpenRow() {
    DoubleClickTreeNode(GetParam().node);
    GetParam().enter(*this);
  }
};

TEST_P(TypedEditContract, TypingIsAChangeThatTheRecoveryCopyHoldsWithTheEditLeftOpenAndExitAsksAbout) {
  if (!lvtest::RequireTool("unzip")) return;
  Start();
  AutoSaveEveryMinute();
  OpenRow();
  ASSERT_FALSE(CRuntimeManager::Instance().IsDirty()) << "opening the view and the editor is no change";
  TypeText(u" Zanzibar");
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty()) << "the first keys make the project changed";

  clock->Advance(61 * 1000);
  Pump();
  Screenshot("after-auto-save");
  ASSERT_TRUE(std::filesystem::exists(RecoveryPath())) << "a minute of typing is worth a recovery copy";
  EXPECT_NE(PackageText(RecoveryPath()).find("Zanzibar"), std::string::npos) << "the copy holds the open edit";
  vcl::TWinControl* editor = GetParam().editor(*this);
  ASSERT_NE(editor, nullptr) << "the edit is still open";
  EXPECT_EQ(QApplication::focusWidget(), vcl::peer::WidgetOf(*editor)) << "and has the keyboard focus";

  TypeText(u" Quokka");
  std::u16string asked;
  vcltest::ExpectModal(u"TMessageForm", [&](vcl::TCustomForm& box) {
    if (auto* message = dynamic_cast<vcl::TLabel*>(box.FindComponent(u"Message"))) asked = message->Caption();
    box.SetModalResult(vcl::mrYes);
  });
  EXPECT_TRUE(Exit());
  EXPECT_NE(asked.find(u"Do you want to save changes to project"), std::u16string::npos) << Utf8(asked);
  const std::string saved = PackageText(project);
  EXPECT_NE(saved.find("Zanzibar"), std::string::npos) << "typed before the auto-save";
  EXPECT_NE(saved.find("Quokka"), std::string::npos) << "typed after the auto-save, into the same edit";
}

TEST_P(TypedEditContract, ACaretInTheEditorWithNothingTypedIsNoChange) {
  Start();
  OpenRow();
  Wait(1000);
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
  EXPECT_TRUE(Exit()) << "ended without a question";
}

vcl::TWinControl* PageField(TypedEditTest& t) { return t.PageField(); }
vcl::TWinControl* ShapeEditor(TypedEditTest& t) { return t.Chart().IsEditing() ? &t.Chart().Editor() : nullptr; }
// The editor of the first row's cell; a grid that commits reopens it as it was.
auto CellEditor(const char16_t* grid) {
  return [grid](TypedEditTest& t) { return t.Grid(grid).Editing() ? t.Grid(grid).InplaceEditor() : nullptr; };
}

const EditorRow kRows[] = {
    {"CharterField", u"Project Charter", [](TypedEditTest& t) { t.EnterPageField(TypedEditTest::kInScope); },
     PageField},
    {"ProcessMapShape", u"Current Process", [](TypedEditTest& t) { t.EnterShape(); }, ShapeEditor},
    {"ValueStreamShape", u"Order Value Stream", [](TypedEditTest& t) { t.EnterShape(); }, ShapeEditor},
    {"SlideText", u"Findings", [](TypedEditTest& t) { t.EnterShape(); }, ShapeEditor},
    {"TaskCell", u"Tasks", [](TypedEditTest& t) { t.EnterCell(u"gvTasks", tcSubject); }, CellEditor(u"gvTasks")},
    {"TeamCell", u"Team Members", [](TypedEditTest& t) { t.EnterCell(u"gvTeam", TTeamView::kNameColumn); },
     CellEditor(u"gvTeam")},
    {"ProcessDataCell", u"Process Map Data", [](TypedEditTest& t) { t.EnterCell(u"gvInput", icName); },
     CellEditor(u"gvInput")},
};

void PrintTo(const EditorRow& row, std::ostream* out) { *out << row.name; }

INSTANTIATE_TEST_SUITE_P(Views, TypedEditContract, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<EditorRow>& info) { return std::string(info.param.name); });

}  // namespace typed_edit_contract
