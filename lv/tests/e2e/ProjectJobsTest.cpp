// A team's first jobs on the sample, driven as a user drives the window: open the tools
// from the project tree, close them, open another project, end the program.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCursor>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>

#include "core/model/RuntimeManager.h"
#include "groundwork/FileUtil.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/AboutDialog.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SystemFacts.h"
#include "testkit/TestFiles.h"

namespace {

using e2e::Utf8;
using Texts = std::vector<std::u16string>;

class ProjectJobs : public e2e::E2eTest {
 protected:
  // A real change: the tool "Causes" renamed in the tree, with F2 and typed keys.
  void RenameCausesInTheTree() {
    ClickTreeNode(u"Causes");
    PressKey(vcl::VK_F2);
    PressKey('A', vcl::ssCtrl);
    TypeText(u"Root causes");
    PressKey(vcl::VK_RETURN);
  }
};

TEST_F(ProjectJobs, ADoubleClickOnATreeNodeOpensItsToolInAView) {
  Start();
  Screenshot("started");
  DoubleClickTreeNode(u"Current Process");
  ASSERT_EQ(ViewCaptions(), Texts{u"Current Process"});
  Screenshot("process-map");
  DoubleClickTreeNode(u"Causes");
  EXPECT_EQ(ActiveView()->Caption(), u"Causes");
  EXPECT_EQ(ViewCaptions().size(), 2u);
  Screenshot("brainstorm");
}

}  // namespace

namespace {

// Help > About shows the version, the user the program is licensed to and the products;
// Contact Us and Installed Products switch the lower text.
TEST_F(ProjectJobs, HelpAboutShowsTheVersionAndTheUserItIsLicensedTo) {
  Start();
  std::u16string products, contact, again;
  vcltest::ExpectModal(u"TAboutDialog", [&](vcl::TCustomForm& form) {
    auto& about = static_cast<TAboutDialog&>(form);
    products = about.reModules->Text();
    vcltest::SaveScreenshot(form, "e2e-HelpAbout-box.png");
    vcltest::Click(*about.btnContact);
    contact = about.reModules->Text();
    vcltest::Click(*about.btnModules);
    again = about.reModules->Text();
    form.SetModalResult(vcl::mrOk);
  });
  ClickMenu(u"Help", u"About Lumivane");
  EXPECT_NE(products.find(u"Ann Lee"), std::u16string::npos) << Utf8(products);
  EXPECT_NE(products.find(u"Products installed"), std::u16string::npos) << Utf8(products);
  EXPECT_TRUE(std::regex_search(Utf8(products), std::regex(R"(Products installed:\s*Lumivane \d+\.\d+\.\d+\.\d+)")))
      << "the product by its name and version: " << Utf8(products);
  EXPECT_NE(contact, products);
  EXPECT_EQ(again, products) << "Installed Products shows the products again";
}

}  // namespace

namespace {

// A view closes with Ctrl+F4 and another with the Window menu's item; the tree and the
// window list follow, and the program still ends without a question.
TEST_F(ProjectJobs, ViewsCloseAndTheProgramEndsWithoutAQuestion) {
  Start();
  DoubleClickTreeNode(u"Current Process");
  DoubleClickTreeNode(u"Causes");
  ASSERT_EQ(ViewCaptions().size(), 2u);
  PressKey(vcl::VK_F4, vcl::ssCtrl);
  EXPECT_EQ(ViewCaptions(), Texts{u"Current Process"});
  Screenshot("one-closed");
  PressKey(vcl::VK_F4, vcl::ssCtrl);
  EXPECT_TRUE(ViewCaptions().empty());
  EXPECT_TRUE(Exit());
  EXPECT_TRUE(vcltest::MessageBoxes().empty());
  EXPECT_EQ(lvtest::ReadAll(project), lvtest::ReadAll(sample));
}

// A real change (a tool renamed in the tree, with F2 and typed keys) makes Exit ask; Yes
// saves, and the next start shows the new name.
TEST_F(ProjectJobs, ExitAfterAChangeAsksAndYesSavesIt) {
  Start();
  RenameCausesInTheTree();
  ASSERT_NO_THROW(TreeNode(u"Root causes"));
  Screenshot("renamed");
  bool asked = false;
  vcltest::ExpectModal(u"TMessageForm", [&](vcl::TCustomForm& form) {
    asked = true;
    vcltest::SaveScreenshot(form, "e2e-ExitAfterAChange-question.png");
    form.SetModalResult(vcl::mrYes);
  });
  EXPECT_TRUE(Exit());
  EXPECT_TRUE(asked) << "the change is worth a question";
  EXPECT_NE(lvtest::ReadAll(project), lvtest::ReadAll(sample));
  Reopen();
  EXPECT_NO_THROW(TreeNode(u"Root causes"));
  EXPECT_TRUE(Exit());
}

}  // namespace

namespace {

// A run that ended without closing its project: at the next start the question names the
// project, its file and the time of the copy; Open shows the project under its own file's
// name, and File > Save proposes that file and replaces it after the dialog's question.
TEST_F(ProjectJobs, ARecoveredProjectIsNamedAtStartAndSavesBackToItsOwnFile) {
  Start();
  RenameCausesInTheTree();
  ASSERT_NO_THROW(TreeNode(u"Root causes"));
  Main().RequestAutoSave(true);  // the auto-save period has passed
  Pump();
  const std::string recovery =
      Utf8(groundwork::GetSpecialFolder(26)) + "Corvanta/Lumivane/as" + std::to_string(::getpid()) + ".lvp";
  ASSERT_TRUE(std::filesystem::exists(recovery));
  // The program dies here: its recovery copy stays behind, with its record inside.
  const std::string copy = lvtest::ReadAll(recovery);
  CRuntimeManager::Instance().SetDirty(false);
  Stop();
  lvtest::WriteAll(recovery, copy);
  // The dead run's hold on its file has gone stale by the next start.
  const std::filesystem::path file(project);
  std::filesystem::remove(file.parent_path() / ("~" + file.filename().string()));
  const std::string before = lvtest::ReadAll(project);

  std::u16string question;
  vcltest::ExpectModal(u"TMessageForm", [&](vcl::TCustomForm& form) {
    if (auto* message = dynamic_cast<vcl::TLabel*>(form.FindComponent(u"Message"))) question = message->Caption();
    vcltest::SaveScreenshot(form, "e2e-ARecoveredProject-question.png");
    form.SetModalResult(vcl::mrYes);  // Open
  });
  StartWith({u"-nosplash"});  // a plain start, no file named
  EXPECT_NE(question.find(u"\" (\u2068" + platform::FromUtf8(project) + u"\u2069), copied "), std::u16string::npos)
      << Utf8(question);
  Screenshot("recovered");
  EXPECT_NO_THROW(TreeNode(u"Root causes"));
  const std::u16string name = platform::FromUtf8(std::filesystem::path(project).filename().string());
  EXPECT_NE(Main().Caption().find(name), std::u16string::npos) << Utf8(Main().Caption());
  EXPECT_TRUE(lvtest::ReadAll(project) == before) << "nothing written before the user saves";

  std::u16string proposed;
  vcltest::ExpectDialog(u"dlgSaveAs", [&](vcl::TComponent& dialog) {
    auto& save = dynamic_cast<vcl::TSaveDialog&>(dialog);
    proposed = save.Folder() + save.GetInputFileName();
    return save.PressOk();
  });
  std::u16string replace;
  vcltest::ExpectModal(u"TMessageForm", [&](vcl::TCustomForm& form) {
    if (auto* message = dynamic_cast<vcl::TLabel*>(form.FindComponent(u"Message"))) replace = message->Caption();
    form.SetModalResult(vcl::mrYes);  // replace the file
  });
  Save();
  Pump();
  EXPECT_EQ(Utf8(proposed), project);
  EXPECT_NE(replace.find(u"already exists"), std::u16string::npos) << Utf8(replace);
  EXPECT_TRUE(lvtest::ReadAll(project) != before) << "the recovered project replaced its file";
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
  EXPECT_TRUE(Exit());
  Reopen();
  EXPECT_NO_THROW(TreeNode(u"Root causes"));
  EXPECT_TRUE(Exit());
}

}  // namespace

namespace {

// Copies of runs that are long gone (no process has a number this high), planted in the
// recovery folder as a crash leaves them.
class RecoveryCopies : public ProjectJobs {
 protected:
  static std::filesystem::path Folder() {
    return std::filesystem::path(Utf8(groundwork::GetSpecialFolder(26))) / "Corvanta" / "Lumivane";
  }
  static std::filesystem::path OwnCopy() { return Folder() / ("as" + std::to_string(::getpid()) + ".lvp"); }
  void Plant(const std::string& name) {
    std::filesystem::create_directories(Folder());
    std::filesystem::copy_file(project, Folder() / name, std::filesystem::copy_options::overwrite_existing);
  }
};

// Escape on the start's question only closes it, as its close box does: the copies stay for
// the next start, and only the Delete button deletes them.
TEST_F(RecoveryCopies, EscapeOnTheQuestionKeepsEveryCopy) {
  Plant("as4194400.lvp");
  Plant("as4194401.lvp");
  std::string focused = "<the question did not come>";
  vcl::TModalResult answer = vcl::mrNone;
  vcltest::ExpectModal(u"TMessageForm", [&](vcl::TCustomForm& form) {
    auto* open = dynamic_cast<vcl::TButton*>(form.FindComponent(u"Yes"));
    WaitFor([&] { return open && vcltest::QtFocusedControl() == open; });
    vcl::TWinControl* focus = vcltest::QtFocusedControl();
    focused = focus ? Utf8(focus->Name()) : "<none>";
    PressKey(vcl::VK_ESCAPE);
    answer = form.ModalResult();
    if (answer == vcl::mrNone) form.SetModalResult(vcl::mrCancel);
  });
  StartWith({u"-nosplash"});
  EXPECT_EQ(focused, "Yes") << "the question opens on its Open button";
  EXPECT_EQ(answer, vcl::mrCancel) << "Escape closes the question unanswered";
  EXPECT_TRUE(std::filesystem::exists(Folder() / "as4194400.lvp"));
  EXPECT_TRUE(std::filesystem::exists(Folder() / "as4194401.lvp"));
  EXPECT_TRUE(Exit());
}

// A link in the recovery folder is no copy of the program's: the start neither lists nor
// claims it, and an auto-save whose place holds a link puts its copy there in the link's
// stead, writing nothing through it.
TEST_F(RecoveryCopies, ALinkInTheRecoveryFolderIsNeverListedClaimedOrWrittenThrough) {
  const std::filesystem::path precious = std::filesystem::path(project).parent_path() / "precious.lvp";
  std::filesystem::copy_file(project, precious);
  std::filesystem::permissions(precious, std::filesystem::perms(0644));
  std::filesystem::create_directories(Folder());
  std::filesystem::create_symlink(precious, Folder() / "as4194402.lvp");
  std::filesystem::create_symlink(precious, OwnCopy());
  const std::string before = lvtest::ReadAll(precious.string());
  Start();  // no question: nothing to recover
  RenameCausesInTheTree();
  Main().RequestAutoSave(true);
  Pump();
  EXPECT_TRUE(lvtest::ReadAll(precious.string()) == before) << "the user's file is as it was";
  EXPECT_EQ(std::filesystem::status(precious).permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0644));
  EXPECT_TRUE(std::filesystem::is_symlink(Folder() / "as4194402.lvp")) << "the link is not claimed";
  EXPECT_FALSE(std::filesystem::is_symlink(OwnCopy()));
  const std::string copy = lvtest::RunCommand("unzip -p " + lvtest::ShellQuoted(OwnCopy().string())).output;
  EXPECT_NE(copy.find("Root causes"), std::string::npos) << "the copy is in its place";
  CRuntimeManager::Instance().SetDirty(false);
  Stop();
}

}  // namespace

namespace {

// The override cursor the program shows, the arrow when it shows none.
Qt::CursorShape ShownCursor() {
  return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
}

// Seen as the saves write their files: the cursor at each new file they make.
class CursorAtEachWrite {
 public:
  CursorAtEachWrite()
      : m_previous(platform::SetTemporaryFilePolicyForTesting({/*unnamedFirst=*/false, [this] {
                                                                 seen.push_back(ShownCursor());
                                                                 return "c0ffee" +
                                                                        std::to_string(10 + seen.size() % 90);
                                                               }})) {}
  ~CursorAtEachWrite() { platform::SetTemporaryFilePolicyForTesting(m_previous); }
  std::vector<Qt::CursorShape> seen;

 private:
  platform::TemporaryFilePolicy m_previous;
};

// While a project is saved (Ctrl+S) and while its recovery copy is written, the program shows
// the hourglass, and the arrow again afterwards; the Open and Save As dialogs show the arrow,
// though the Home pane's link that opens one holds the hourglass around it.
TEST_F(ProjectJobs, TheHourglassShowsWhileAProjectIsSavedAndTheFileDialogsShowTheArrow) {
  Start();
  const std::vector<Qt::CursorShape> busy = {Qt::WaitCursor};
  const auto writes = [&](const std::function<void()>& step) {
    CursorAtEachWrite watch;
    step();
    std::vector<Qt::CursorShape> seen = watch.seen;
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    return seen;
  };
  RenameCausesInTheTree();
  EXPECT_EQ(writes([&] { PressControlKey('S'); }), busy) << "Ctrl+S";
  EXPECT_EQ(ShownCursor(), Qt::ArrowCursor);
  ClickTreeNode(u"Root causes");  // another change, for the recovery copy
  PressKey(vcl::VK_F2);
  TypeText(u"Causes");
  PressKey(vcl::VK_RETURN);
  EXPECT_EQ(writes([&] {
              Main().RequestAutoSave(true);
              Pump();
            }),
            busy)
      << "the auto-save";
  EXPECT_EQ(ShownCursor(), Qt::ArrowCursor);

  Qt::CursorShape inOpen = Qt::BlankCursor, inSaveAs = Qt::BlankCursor;
  vcltest::ExpectDialog(u"dlgOpen", [&](vcl::TComponent&) {
    inOpen = ShownCursor();
    return false;
  });
  ClickPaneLink(u"More files...");
  vcltest::ExpectDialog(u"dlgSaveAs", [&](vcl::TComponent&) {
    inSaveAs = ShownCursor();
    return false;
  });
  PressMenuKeys(u"File", "ee\r");  // Save As... (E is Open's key too: the second E, then Return)
  EXPECT_EQ(inOpen, Qt::ArrowCursor);
  EXPECT_EQ(inSaveAs, Qt::ArrowCursor);
  EXPECT_EQ(ShownCursor(), Qt::ArrowCursor);
  CRuntimeManager::Instance().SetDirty(false);
  Stop();
}

}  // namespace

namespace {

// A warning's or an error's status text sounds the bell as it shows; other texts and the
// empty one do not.
TEST_F(ProjectJobs, AWarningsOrAnErrorsStatusTextRingsTheBell) {
  Start();
  int rung = 0;
  const std::function<void()> before = vcl::SetBellForTesting([&rung] { ++rung; });
  const struct {
    const char16_t* text;
    int kind;
    int rings;
  } cases[] = {{u"Saving", 0, 0}, {u"Disk nearly full", 1, 1}, {u"Not saved", 2, 1}, {u"", 2, 0}};
  for (const auto& c : cases) {
    rung = 0;
    Main().SetStatusText(c.text, c.kind);
    EXPECT_EQ(rung, c.rings) << Utf8(c.text) << " of kind " << c.kind;
  }
  vcl::SetBellForTesting(before);
  Stop();
}

}  // namespace

namespace {

// The project's Save As starts in the folder the dialogs last showed: after a tool was
// saved elsewhere, there, not in the project's own folder (only a recovered copy starts
// beside its file, as ARecoveredProjectIsNamedAtStartAndSavesBackToItsOwnFile shows).
TEST_F(ProjectJobs, SaveAsStartsInTheFolderTheDialogsLastShowed) {
  Start();
  const std::u16string elsewhere =
      platform::FromUtf8((std::filesystem::path(project).parent_path() / "Elsewhere").string()) + u"/";
  std::filesystem::create_directories(Utf8(elsewhere));
  DoubleClickTreeNode(u"Causes");
  vcltest::ExpectDialog(u"dlgSaveAs", [&](vcl::TComponent& dialog) {
    auto& save = dynamic_cast<vcl::TSaveDialog&>(dialog);
    save.SetFolder(elsewhere);
    return save.PressOk();
  });
  ClickMenu(u"File", vcltest::Find<vcl::TMenuItem>(Main(), u"miFileSaveAsTool").Caption());
  std::u16string started;
  vcltest::ExpectDialog(u"dlgSaveAs", [&](vcl::TComponent& dialog) {
    started = dynamic_cast<vcl::TSaveDialog&>(dialog).Folder();
    return false;
  });
  PressMenuKeys(u"File", "ee\r");  // the project's Save As... (past Open, which shares E)
  EXPECT_EQ(Utf8(started), Utf8(elsewhere));
  CRuntimeManager::Instance().SetDirty(false);
  Stop();
}

}  // namespace

namespace {

// A relative name typed in Save Project As is taken in the folder the dialog shows, whatever
// the program's working folder.
TEST_F(ProjectJobs, ARelativeNameTypedInSaveAsLiesInTheFolderTheDialogShows) {
  Start();
  const std::filesystem::path shown = std::filesystem::path(project).parent_path();
  std::filesystem::create_directories(shown / "Documents");
  vcltest::ExpectDialog(u"dlgSaveAs", [&](vcl::TComponent& dialog) {
    auto& save = dynamic_cast<vcl::TSaveDialog&>(dialog);
    save.SetFolder(platform::FromUtf8(shown.string()));
    save.SetInputFileName(u"Documents/Faster.lvp");
    return save.PressOk();
  });
  PressMenuKeys(u"File", "ee\r");  // Save As... (past Open, which shares E)
  EXPECT_TRUE(std::filesystem::exists(shown / "Documents" / "Faster.lvp"));
  EXPECT_NE(Main().Caption().find(u"Faster.lvp"), std::u16string::npos) << Utf8(Main().Caption());
  EXPECT_TRUE(Exit());
}

}  // namespace
