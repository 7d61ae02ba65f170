// The window on the screen and the files around the project: where the main window
// starts, what opening a project writes and where, and what the file lists show.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <filesystem>
#include <map>
#include <string>

#include "lv/mainwindow/MainFrm.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/StdCtrls.h"
#include "testkit/TestFiles.h"

namespace {

using e2e::Utf8;
using html::Element;

class WindowAndFiles : public e2e::E2eTest {};

// A first start (no place saved) puts the whole window, its frame with the title bar, on
// the screen's work area, however small the screen.
TEST_F(WindowAndFiles, AFreshStartPutsTheWholeFrameOnTheWorkArea) {
  Start();
  const vcl::TRect area = vcl::Screen->WorkAreaRect();
  const vcl::TRect bounds = Main().BoundsRect();
  EXPECT_TRUE(area.Contains({bounds.Left, bounds.Top}) && bounds.Right <= area.Right && bounds.Bottom <= area.Bottom)
      << "window " << bounds.Left << "," << bounds.Top << " to " << bounds.Right << "," << bounds.Bottom << " on "
      << area.Right << "x" << area.Bottom;
  // The window system puts the frame, title bar included, where the window's place is.
  const QRect frame = vcl::peer::WidgetOf(Main())->frameGeometry();
  EXPECT_EQ(frame.topLeft(), QPoint(bounds.Left, bounds.Top));
  EXPECT_GE(frame.top(), QGuiApplication::primaryScreen()->availableGeometry().top());
  Screenshot("fresh-start");
}

// The files of a folder with the time each was last written.
std::map<std::string, std::filesystem::file_time_type> Listing(const std::string& folder) {
  std::map<std::string, std::filesystem::file_time_type> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files[entry.path().filename().string()] = entry.last_write_time();
  return files;
}

// The installed sample opens as the user's own copy: no lock file, no backup and no save
// is written into the program's folder, and the sample stays as installed.
TEST_F(WindowAndFiles, TheInstalledSampleOpensAsTheUsersCopyAndNothingIsWrittenBesideIt) {
  const std::string samples = std::filesystem::path(sample).parent_path().string();
  const auto before = Listing(samples);
  const std::string installed = lvtest::ReadAll(sample);
  StartWith({platform::FromUtf8(sample)});
  EXPECT_EQ(Listing(samples), before) << "opening wrote into the installation";
  EXPECT_NE(Main().Caption().find(u"Demo"), std::u16string::npos) << Utf8(Main().Caption());
  DoubleClickTreeNode(u"Causes");
  Save();
  EXPECT_EQ(Listing(samples), before) << "saving wrote into the installation";
  EXPECT_EQ(lvtest::ReadAll(sample), installed);
  Screenshot("sample-copy");
}

// A project named relatively on the command line is known by its absolute path: the
// recent files keep that, and list it from any folder.
TEST_F(WindowAndFiles, ARelativePathOnTheCommandLineIsKeptAbsoluteInTheRecentFiles) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  StartWith({u"./Demo.lvp"});
  std::filesystem::current_path(previous);
  ASSERT_NE(Tree().ProjectNode(), nullptr);
  Stop();
  vcltest::ExpectModalResult(u"TMessageForm", vcl::mrOk);  // the absent file is named
  Start({platform::FromUtf8(sample) + u".absent"});        // a start that opens nothing shows the list
  Element* recent = nullptr;
  for (IHTMLElement* element = PaneElement(u"recent_file"); element; element = nullptr)
    recent = static_cast<Element*>(html::NodeFromInterface(element));
  ASSERT_NE(recent, nullptr);
  const std::u16string* title = recent->GetAttribute(u"title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(*title, platform::FromUtf8(project));
}

// A file named on the start's command line (a double click in the file manager) that is not
// there, whose name holds an unclosed right-to-left override: the message names it between
// FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE, so the override ends with the name and
// the words after it ("'.") read as written.
TEST_F(WindowAndFiles, AFileThatCannotBeOpenedIsNamedApartFromTheMessagesWords) {
  const std::u16string path = platform::FromUtf8(folder) + u"Q3 \u202Esecret.lvp";
  std::u16string said;
  vcltest::ExpectModal(u"TMessageForm", [&](vcl::TCustomForm& form) {
    if (auto* message = dynamic_cast<vcl::TLabel*>(form.FindComponent(u"Message"))) said = message->Caption();
    form.SetModalResult(vcl::mrOk);
  });
  Start({path});
  EXPECT_EQ(said, u"Lumivane cannot find the file '\u2068" + path + u"\u2069'.") << Utf8(said);
}

}  // namespace

namespace {

// The folder a file dialog opens in: its file name's, when the name has one.
std::u16string StartFolder(const vcl::TOpenDialog& dialog) {
  const size_t slash = dialog.FileName.rfind(u'/');
  return slash == std::u16string::npos ? dialog.InitialDir : dialog.FileName.substr(0, slash + 1);
}

// A project opened from a folder of its own, from the command line with a fresh home and
// no file dialog used yet: Project Today's Save As and a tool's both start beside it.
TEST_F(WindowAndFiles, SaveAsOfProjectTodayAndOfAToolStartInTheProjectsFolder) {
  Start();
  const std::u16string projectFolder = platform::FromUtf8(std::filesystem::path(project).parent_path().string() + "/");
  struct Row {
    const char16_t* node;
    const char16_t* command;
    const char16_t* dialog;
  };
  for (const Row& row : {Row{u"Project Today", u"Save Project Today As...", u"dlgSaveAs"},
                         Row{u"Current Process", u"Save Process Map As...", u"dlgSave"}}) {
    const char16_t* node = row.node;
    DoubleClickTreeNode(node);
    std::u16string started;
    vcltest::ExpectDialog(row.dialog, [&](vcl::TComponent& dialog) {
      started = StartFolder(static_cast<vcl::TOpenDialog&>(dialog));
      return false;
    });
    ClickMenu(u"File", row.command);
    EXPECT_EQ(Utf8(started), Utf8(projectFolder)) << Utf8(node);
  }
}

}  // namespace
