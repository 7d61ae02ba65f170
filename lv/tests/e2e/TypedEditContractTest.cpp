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
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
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
#include "lv/mainwindow/ProgramEntry.h"
#include "lv/metricsview/MetricsView.h"
#include "lv/processdataview/ProcessView.h"
#include "lv/processmap/FlowView.h"
#include "lv/slideview/SlideView.h"
#include "lv/taskview/TaskView.h"
#include "lv/teamview/TeamView.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/tests/e2e/NodeInk.h"
#include "lv/viewbase/DiagramVw.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/vsmview/VsmView.h"
#include "platform/base/Utf.h"
#include "platform/html/dom/Node.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/QuitRequests.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/DisplayTestKit.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/AutoSaveWatch.h"
#include "servicehub/ProjectService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/StepSleeper.h"
#include "testkit/TestFiles.h"
#include "webtext/dom/HtmlWalkers.h"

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

  // The first control of the active view's page whose attribute has that value; null
  // without one.
  platform::ComPtr<IHTMLElement> PageControl(const char16_t* attribute, const char16_t* value) {
    auto* view = dynamic_cast<THtmlView*>(ActiveView());
    return view ? FirstPageElementWith(*view->wbBrowser, attribute, value) : platform::ComPtr<IHTMLElement>();
  }
  void EnterPageControl(const char16_t* attribute, const char16_t* value) {
    const platform::ComPtr<IHTMLElement> control = PageControl(attribute, value);
    ASSERT_NE(control.get(), nullptr) << "the page has no control of " << Utf8(value);
    ClickPageElement(*dynamic_cast<THtmlView&>(*ActiveView()).wbBrowser, *control, value);
    PressKey(vcl::VK_END);
  }
  void EnterInScope() { EnterPageField(kInScope); }
  // The project data page's keywords, on its Project tab.
  void EnterProjectDataField() {
    ClickPageElement(*dynamic_cast<THtmlView&>(*ActiveView()).wbBrowser, u"tab_project");
    EnterPageControl(u"clv:datasrc", u"/project/keywords");
  }
  // The one field of a new single-value category, in its page; the new category is saved,
  // since it is a change of its own.
  void EnterNewCategoryField() {
    MakeSingleValueCategory(u"Supplier Audit", u"Auditor");
    Save();
    EnterPageControl(u"clv:control", u"text");
  }
  // The first field of the page whose id begins with `prefix`.
  void EnterFirstPageField(std::u16string_view prefix) {
    auto* view = dynamic_cast<THtmlView*>(ActiveView());
    ASSERT_NE(view, nullptr) << "the view shows no page";
    html::Node* page = html::NodeFromInterface(view->wbBrowser->Document());
    ASSERT_NE(page, nullptr);
    for (const html::Element* e : page->OwnerDocument().AllElements())
      if (const std::u16string* id = e->GetAttribute(u"id"); id && id->rfind(prefix, 0) == 0)
        return EnterPageField(id->c_str());
    FAIL() << "no field " << Utf8(std::u16string(prefix)) << "...";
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
  // In the column, or (-1) in the first column whose cell opens an editor.
  void EnterCell(const char16_t* grid, int column) {
    vcl::TNextGrid& g = Grid(grid);
    for (int c = column < 0 ? 0 : column; c < g.Columns().Count() && !g.Editing(); ++c) {
      const vcl::TRect r = g.GetCellRect(c, 0);
      ClickAt(g, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
      Pump();
      if (!g.InplaceEditor()) PressKey(vcl::VK_F2);
      if (column >= 0) break;
    }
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

// A view with an editor: the tree node that opens it (none: `enter` opens it), how a user
// puts the caret at the end of an editor's text there, and the control the open edit types
// into (null once it ended).
struct EditorRow {
  const char* name;
  const char16_t* node;
  std::function<void(TypedEditTest&)> enter;
  std::function<vcl::TWinControl*(TypedEditTest&)> editor;
};

class TypedEditContract : public TypedEditTest, public testing::WithParamInterface<EditorRow> {
 protected:
  void OpenRow() {
    if (GetParam().node) DoubleClickTreeNode(GetParam().node);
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

  Wait(1500);  // the typist pauses: what the stored edit set off runs meanwhile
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
  EXPECT_NE(saved.find("Zanzibar Quokka"), std::string::npos) << "typed after the auto-save, into the same place";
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
    {"ProjectDataField", u"Financial Data", [](TypedEditTest& t) { t.EnterProjectDataField(); }, PageField},
    {"CategoryField", nullptr, [](TypedEditTest& t) { t.EnterNewCategoryField(); }, PageField},
    {"ProcessMapShape", u"Current Process", [](TypedEditTest& t) { t.EnterShape(); }, ShapeEditor},
    {"ValueStreamShape", u"Order Value Stream", [](TypedEditTest& t) { t.EnterShape(); }, ShapeEditor},
    {"SlideText", u"Findings", [](TypedEditTest& t) { t.EnterShape(); }, ShapeEditor},
    {"TaskCell", u"Tasks", [](TypedEditTest& t) { t.EnterCell(u"gvTasks", tcSubject); }, CellEditor(u"gvTasks")},
    {"TeamCell", u"Team Members", [](TypedEditTest& t) { t.EnterCell(u"gvTeam", TTeamView::kNameColumn); },
     CellEditor(u"gvTeam")},
    {"ProcessDataCell", u"Process Map Data", [](TypedEditTest& t) { t.EnterCell(u"gvInput", icName); },
     CellEditor(u"gvInput")},
    {"CustomDataCell", u"Late Orders", [](TypedEditTest& t) { t.EnterCell(u"gvGrid", -1); }, CellEditor(u"gvGrid")},
    // The name of the metric's first reference row (its baseline measurement).
    {"YMetricsField", u"Y Metrics", [](TypedEditTest& t) { t.EnterFirstPageField(u"name|"); }, PageField},
};

void PrintTo(const EditorRow& row, std::ostream* out) { *out << row.name; }

INSTANTIATE_TEST_SUITE_P(Views, TypedEditContract, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<EditorRow>& info) { return std::string(info.param.name); });

// ---- Ends that do not wait ----

// A logout while typing in a slide: SIGTERM, the question left unanswered, then SIGKILL. The
// recovery copy holds the typing when the question comes, and the next start offers it.
class LogoutWhileTyping : public TypedEditTest {
 protected:
  void TearDown() override {
    vcl::RemoveQuitRequestHandler();
    TypedEditTest::TearDown();
  }
  // SIGTERM while the question is asked in `ask`; true when it came.
  bool SigtermAsking(const std::function<void(vcl::TCustomForm&)>& ask) {
    bool asked = false;
    vcltest::ExpectModal(u"TMessageForm", [&](vcl::TCustomForm& box) {
      asked = true;
      ask(box);
      box.SetModalResult(vcl::mrCancel);  // the logout's kill comes before an answer
    });
    std::raise(SIGTERM);
    Pump();
    return asked;
  }
  // The kill: the program goes with its recovery copy left as it is; its hold on the
  // project's file has gone stale by the next start.
  void KillHere() {
    const std::string copy = lvtest::ReadAll(RecoveryPath());
    const std::string origin = lvtest::ReadAll(RecoveryPath() + ".origin");
    CRuntimeManager::Instance().SetDirty(false);
    Stop();
    lvtest::WriteAll(RecoveryPath(), copy);
    lvtest::WriteAll(RecoveryPath() + ".origin", origin);
    const std::filesystem::path file(project);
    std::filesystem::remove(file.parent_path() / ("~" + file.filename().string()));
  }
  // The next start, Open chosen at its question; the slide text of the recovered project.
  std::u16string StartAgainOnTheRecoveryCopy() {
    bool offered = false;
    vcltest::ExpectModal(u"TMessageForm", [&](vcl::TCustomForm& box) {
      offered = true;
      box.SetModalResult(vcl::mrYes);
    });
    StartWith({u"-nosplash"});
    EXPECT_TRUE(offered) << "the next start offers the recovery copy";
    DoubleClickTreeNode(u"Findings");
    std::u16string texts;
    TFlowChart& chart = Chart();
    for (int i = 0; i < chart.Nodes().GetCount(); ++i)
      if (auto* node = dynamic_cast<TFlowNode*>(chart.Nodes().GetItem(i))) texts += node->GetPlainText() + u"|";
    return texts;
  }
};

TEST_F(LogoutWhileTyping, SigtermWritesTheRecoveryCopyWithTheTypingBeforeItAsks) {
  if (!lvtest::RequireTool("unzip")) return;
  Start();
  ASSERT_TRUE(InstallProgramQuitHandler());
  DoubleClickTreeNode(u"Findings");
  EnterShape();
  TFlowNode* box = Chart().EditNode();
  ASSERT_NE(box, nullptr);
  const int inkBefore = e2e::NodeInk(Chart(), *box);
  TypeText(u" Harbour");
  std::string copied;
  int inkAsked = 0;
  ASSERT_TRUE(SigtermAsking([&](vcl::TCustomForm&) {
    if (std::filesystem::exists(RecoveryPath())) copied = PackageText(RecoveryPath());
    inkAsked = e2e::NodeInk(Chart(), *box);
    Screenshot("asked");
  }));
  EXPECT_NE(copied.find("Harbour"), std::string::npos)
      << "the copy was written, with the open edit, before the question";
  EXPECT_GT(inkAsked, inkBefore + 20) << "while the question waits, the box is drawn without the typed words";
  KillHere();
  const std::u16string recovered = StartAgainOnTheRecoveryCopy();
  EXPECT_NE(recovered.find(u" Harbour"), std::u16string::npos) << Utf8(recovered);
  vcltest::ExpectModalResult(u"TMessageForm", vcl::mrNo);  // the recovered work is not saved here
  EXPECT_TRUE(Exit());
}

// ---- Typed through the X server ----

// Text typed by the window system's keyboard as a typist types it (xdotool, 25 ms a key),
// while the program runs its event loop.
class TypedEditOnDisplay : public LogoutWhileTyping {
 protected:
  void SetUp() override {
    LV_SKIP_OFF_REAL_DISPLAY();
    LogoutWhileTyping::SetUp();
  }
  // Types `text` through the X server; `shows` tells whether a part of it has arrived.
  // `midway` runs once the first word has, while the rest still comes.
  void TypeOnScreen(const std::string& text, const std::function<bool(const std::string&)>& shows,
                    const std::function<void()>& midway = nullptr) {
    std::future<int> typing = StartTypingOnScreen(text);
    if (midway) {
      const std::string first = text.substr(0, text.find(' ', 1));
      EXPECT_TRUE(vcltest::WaitOnDisplay([&] { return shows(first); }, "the first word of \"" + text + "\""));
      midway();
    }
    EXPECT_TRUE(vcltest::WaitOnDisplay(
        [&] { return typing.wait_for(std::chrono::seconds(0)) == std::future_status::ready && shows(text); },
        "the typed text \"" + text + "\""));
    EXPECT_EQ(typing.get(), 0);
  }
  static std::future<int> StartTypingOnScreen(const std::string& text) {
    const std::string command = "xdotool type --delay 25 -- " + lvtest::ShellQuoted(text);
    return std::async(std::launch::async, [command] { return std::system(command.c_str()); });
  }
  std::function<bool(const std::string&)> FieldShows(const char16_t* attribute, const char16_t* value) {
    return [this, attribute, value](const std::string& part) {
      ATL::CComBSTR text;
      if (platform::ComPtr<IHTMLElement> field = PageControl(attribute, value)) field->get_innerText(&text.m_str);
      // A field's text shows without the blanks it starts with.
      const std::string words = part.substr(std::min(part.find_first_not_of(' '), part.size()));
      return text.m_str && std::u16string(text.m_str).find(platform::FromUtf8(words)) != std::u16string::npos;
    };
  }
  std::function<bool(const std::string&)> EditorShows() {
    return [this](const std::string& part) {
      return Chart().IsEditing() &&
             Chart().Editor().Editor().PlainText().find(platform::FromUtf8(part)) != std::u16string::npos;
    };
  }
  // The watch's minute passes; the program serves the auto-save it asks for.
  void AutoSaveNow() {
    clock->Advance(61 * 1000);
    EXPECT_TRUE(vcltest::WaitOnDisplay([this] { return !Main().IsAutoSaveRequested(); }, "the auto-save", 20000));
  }
};

// Typing in a page's field past two one-minute auto-saves, Tab into the field below and
// Ctrl+S: each copy holds what was typed before it, and the file every word. The charter's
// In scope box, and the keywords of the project data page.
TEST_F(TypedEditOnDisplay, APageFieldTypedPastTwoAutoSavesKeepsEveryWord) {
  if (!lvtest::RequireTool("unzip")) return;
  struct Case {
    const char16_t* node;
    void (TypedEditTest::*enter)();
    const char16_t* attribute;
    const char16_t* value;
  } const cases[] = {
      {u"Project Charter", &TypedEditTest::EnterInScope, u"id", kInScope},
      {u"Financial Data", &TypedEditTest::EnterProjectDataField, u"clv:datasrc", u"/project/keywords"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.node));
    Start();
    ASSERT_TRUE(vcltest::WaitUntilManaged(Main()));
    AutoSaveEveryMinute();
    DoubleClickTreeNode(c.node);
    (this->*c.enter)();
    const std::string parts[] = {" alpha bravo charlie delta", " echo foxtrot golf hotel", " india juliett"};
    for (int i = 0; i < 3; ++i) {
      TypeOnScreen(parts[i], FieldShows(c.attribute, c.value),
                   i < 2 ? std::function<void()>([this] { AutoSaveNow(); }) : nullptr);
      const std::string firstWord = parts[i].substr(1, parts[i].find(' ', 1) - 1);
      if (i < 2) {
        EXPECT_NE(PackageText(RecoveryPath()).find(firstWord), std::string::npos) << "the copy holds " << firstWord;
      }
    }
    Screenshot("typed");
    vcltest::PressKeysOnScreen("Tab ctrl+s");
    EXPECT_TRUE(vcltest::WaitOnDisplay([] { return !CRuntimeManager::Instance().IsDirty(); }, "the save", 20000));
    const std::string saved = PackageText(project);
    EXPECT_NE(saved.find("alpha bravo charlie delta echo foxtrot golf hotel india juliett"), std::string::npos)
        << "every word, in the order typed";
    EXPECT_TRUE(Exit());
    Stop();
  }
}

// Typing in a slide's text past a one-minute auto-saves, then a kill: the recovery copy holds
// what was typed before it, and the next start offers it.
TEST_F(TypedEditOnDisplay, ASlideTypedPastAnAutoSaveThenKilledLeavesItsTypingForTheNextStart) {
  if (!lvtest::RequireTool("unzip")) return;
  Start();
  ASSERT_TRUE(vcltest::WaitUntilManaged(Main()));
  AutoSaveEveryMinute();
  DoubleClickTreeNode(u"Findings");
  EnterShape();
  TypeOnScreen(" kilo lima mike november", EditorShows(), [this] { AutoSaveNow(); });
  ASSERT_TRUE(std::filesystem::exists(RecoveryPath())) << "a minute of typing in a slide is worth a copy";
  EXPECT_NE(PackageText(RecoveryPath()).find("kilo"), std::string::npos);
  KillHere();
  const std::u16string recovered = StartAgainOnTheRecoveryCopy();
  EXPECT_NE(recovered.find(u"kilo"), std::u16string::npos) << Utf8(recovered);
  vcltest::ExpectModalResult(u"TMessageForm", vcl::mrNo);
  EXPECT_TRUE(Exit());
}

// SIGTERM while the keys still come, the question left unanswered, then the kill: what the
// slide showed when the question came is in the recovery copy.
TEST_F(TypedEditOnDisplay, SigtermThenAKillWhileTypingLeaveTheTypingForTheNextStart) {
  if (!lvtest::RequireTool("unzip")) return;
  Start();
  ASSERT_TRUE(InstallProgramQuitHandler());
  ASSERT_TRUE(vcltest::WaitUntilManaged(Main()));
  DoubleClickTreeNode(u"Findings");
  EnterShape();
  std::future<int> typing = StartTypingOnScreen(" oscar papa quebec romeo");
  EXPECT_TRUE(vcltest::WaitOnDisplay([&] { return EditorShows()("oscar"); }, "the first word"));
  std::string copied;
  EXPECT_TRUE(SigtermAsking([&](vcl::TCustomForm&) {
    if (std::filesystem::exists(RecoveryPath())) copied = PackageText(RecoveryPath());
  }));
  // The keys after the question go where they go; the kill comes once the last is in.
  EXPECT_TRUE(vcltest::WaitOnDisplay(
      [&] { return typing.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, "the typing"));
  EXPECT_NE(copied.find("oscar"), std::string::npos) << "the copy holds what was typed before the question";
  KillHere();
  const std::u16string recovered = StartAgainOnTheRecoveryCopy();
  EXPECT_NE(recovered.find(u"oscar"), std::u16string::npos) << Utf8(recovered);
  vcltest::ExpectModalResult(u"TMessageForm", vcl::mrNo);
  EXPECT_TRUE(Exit());
}

}  // namespace typed_edit_contract
