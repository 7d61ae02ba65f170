// What a user types and has not yet left is kept: the recovery copy of a one-minute
// auto-save holds the text being typed into a form field, and every way of ending the
// program with the caret still in a field or a grid cell (File > Exit, the window manager's
// close, SIGTERM) asks first, and Yes saves the typing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <csignal>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "lv/htmlview/HtmlView.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/ProgramEntry.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/FileDialogs.h"
#include "platform/base/Utf.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/QuitRequests.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/AutoSaveWatch.h"
#include "servicehub/ProjectService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/StepSleeper.h"
#include "testkit/TestFiles.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"

namespace {

using e2e::Utf8;

// The charter's "In scope" box (a rich text box) and the team's e-mail cell.
constexpr const char16_t* kInScope = u"D8D976F5-2AAD-5BBD-B921-BEDB1460B184";

// Every part of a project package, one after the other: what a search for typed text reads.
std::string PackageText(const std::string& path) {
  return lvtest::RunCommand("unzip -p " + lvtest::ShellQuoted(path)).output;
}

class UnsavedTyping : public e2e::E2eTest {
 protected:
  void TearDown() override {
    vcl::RemoveQuitRequestHandler();
    E2eTest::TearDown();
  }
  vcl::TCppWebBrowser& Page() {
    auto* view = dynamic_cast<THtmlView*>(ActiveView());
    if (!view) throw vcltest::FindError("the active view shows no page");
    return *view->wbBrowser;
  }
  // A click into the charter's In scope box and the text typed there; the caret stays.
  void TypeIntoInScope(std::u16string_view text) {
    DoubleClickTreeNode(u"Project Charter");
    ClickPageElement(Page(), kInScope);
    TypeText(text);
  }
  // A click on the first member's e-mail cell, F2 and the text typed over its own; the
  // editor stays open.
  void TypeIntoTeamEmail(std::u16string_view text) {
    DoubleClickTreeNode(u"Team Members");
    auto& grid = vcltest::Find<vcl::TNextGrid>(*ActiveView(), u"gvTeam");
    int column = -1;
    for (int i = 0; i < grid.Columns().Count(); ++i)
      if (grid.Columns()[i]->Header().Caption() == u"E-mail") column = i;
    ASSERT_GE(column, 0);
    const vcl::TRect r = grid.GetCellRect(column, 0);
    ClickAt(grid, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    Pump();
    if (!grid.InplaceEditor()) PressKey(vcl::VK_F2);
    PressKey('A', vcl::ssCtrl);
    TypeText(text);
    ASSERT_TRUE(grid.Editing()) << "the caret is still in the cell";
  }
  // The recovery copy of this process, where the auto-save writes it.
  static std::string RecoveryPath() {
    return platform::ToUtf8(GetAppDataPath(u"Corvanta/Lumivane")) + "as" + std::to_string(getpid()) + ".lvp";
  }
};

// A minute of typing into In scope with a recovery copy every minute: the copy holds what
// the box shows, and the typing goes on in the box as it was.
TEST_F(UnsavedTyping, AMinuteOfTypingInAFieldIsInTheRecoveryCopyAndTheTypingGoesOn) {
  if (!lvtest::RequireTool("unzip")) return;
  Start();
  // The one-minute period, counted by a clock the test moves.
  auto* projects =
      dynamic_cast<CProjectService*>(servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid));
  ASSERT_NE(projects, nullptr);
  auto clock = std::make_shared<servicehub::CManualStepSleeper>();
  projects->SetAutoSave(0);
  projects->GetAutoSaveWatch()->SetSleeper(clock);
  projects->SetAutoSave(60);

  TypeIntoInScope(u"Orders of the north depot");
  QWidget* typingInto = QApplication::focusWidget();
  clock->Advance(61 * 1000);
  Pump();
  EXPECT_EQ(QApplication::focusWidget(), typingInto) << "the field keeps the keyboard focus and its caret";
  Screenshot("after-auto-save");
  ASSERT_TRUE(std::filesystem::exists(RecoveryPath())) << "a minute of typing is worth a recovery copy";
  EXPECT_NE(PackageText(RecoveryPath()).find("Orders of the north depot"), std::string::npos)
      << "the copy holds what the box shows";

  TypeText(u" only");
  PressKey(vcl::VK_TAB);
  std::u16string shown;
  if (auto document = webtext::QueryAs<IHTMLDocument3>(Page().Document(), IID_IHTMLDocument3)) {
    IHTMLElement* element = nullptr;
    document->getElementById(ATL::CComBSTR(kInScope), &element);
    if (element) {
      GetHTMLNodeText(element, shown);
      element->Release();
    }
  }
  EXPECT_NE(shown.find(u"Orders of the north depot only"), std::u16string::npos) << Utf8(shown);
  vcltest::ExpectModalResult(u"TMessageForm", vcl::mrNo);
  EXPECT_TRUE(Exit());
}

// The ways a user or the desktop ends the program.
enum class EEnd { kFileExit, kWindowClose, kSigterm };

struct EndCase {
  const char* name;
  EEnd end;
  bool grid;  // the caret in the team's e-mail cell, else in In scope
};

// clang-format off
constexpr EndCase kEnds[] = {
    {"FileExitInAField",     EEnd::kFileExit,    false},
    {"WindowCloseInAField",  EEnd::kWindowClose, false},
    {"SigtermInAField",      EEnd::kSigterm,     false},
    {"FileExitInACell",      EEnd::kFileExit,    true},
    {"WindowCloseInACell",   EEnd::kWindowClose, true},
    {"SigtermInACell",       EEnd::kSigterm,     true},
};
// clang-format on

class EndWhileTyping : public UnsavedTyping, public testing::WithParamInterface<EndCase> {};

// With the caret still where the text was typed, each end asks whether to save the project,
// and Yes saves what was typed.
TEST_P(EndWhileTyping, AsksAndYesSavesTheTyping) {
  if (!lvtest::RequireTool("unzip")) return;
  const EndCase& c = GetParam();
  Start();
  ASSERT_TRUE(InstallProgramQuitHandler());
  const std::u16string typed = c.grid ? u"dana.fox@example.com" : u"Orders of the north depot";
  if (c.grid)
    TypeIntoTeamEmail(typed);
  else
    TypeIntoInScope(typed);
  std::u16string asked;
  vcltest::ExpectModal(u"TMessageForm", [&](vcl::TCustomForm& box) {
    if (auto* message = dynamic_cast<vcl::TLabel*>(box.FindComponent(u"Message"))) asked = message->Caption();
    box.SetModalResult(vcl::mrYes);
  });
  switch (c.end) {
    case EEnd::kFileExit: ClickMenu(u"File", u"Exit"); break;
    case EEnd::kWindowClose: {
      // What the window manager sends for Alt+F4 or the title bar's close button.
      QCloseEvent close;
      QApplication::sendEvent(vcl::peer::WidgetOf(Main())->window(), &close);
      break;
    }
    case EEnd::kSigterm: std::raise(SIGTERM); break;
  }
  Pump();
  EXPECT_NE(asked.find(u"Do you want to save changes to project"), std::u16string::npos) << Utf8(asked);
  EXPECT_TRUE(vcl::Application->Terminated()) << "Yes saved, and the program ended";
  EXPECT_NE(PackageText(project).find(Utf8(typed)), std::string::npos) << "the saved project holds the typing";
}

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(Ends, EndWhileTyping, testing::ValuesIn(kEnds),
                         [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// A click into the box, or F2 on the cell, with nothing typed changes nothing: the end
// asks no question.
TEST_F(UnsavedTyping, ACaretInAFieldOrACellWithNothingTypedIsNoChange) {
  for (const bool grid : {false, true}) {
    SCOPED_TRACE(grid ? "cell" : "field");
    Start();
    if (grid)
      TypeIntoTeamEmail(u"");
    else
      TypeIntoInScope(u"");
    Wait(1000);
    EXPECT_TRUE(Exit()) << "ended without a question";
    Stop();
  }
}

}  // namespace
