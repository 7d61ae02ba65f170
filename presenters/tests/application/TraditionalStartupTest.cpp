// The desktop edition's start-up: every form of the command line, and the offer of the
// recovery files that runs which ended without closing their project left behind.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "core/model/RuntimeManager.h"
#include "platform/base/DateTime.h"
#include "platform/base/SafeFiles.h"
#include "presenters/application/CommandLineParser.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "presenters/commands/Command.h"
#include "presenters/tests/application/TraditionalViewModelFixture.h"
#include "presenters/workflows/TraditionalRecoveryFileLocator.h"
#include "testkit/HttpTestServer.h"

namespace presenters {
namespace {

using test::U;
using test::U8;

class TraditionalStartupTest : public test::TraditionalViewModelFixture {
 protected:
  void Start(const std::vector<std::u16string>& arguments) {
    ViewModel().ProcessCommandLine(JoinCommandLine(arguments).c_str());
  }
  std::u16string Temporary(const std::u16string& name) { return groundwork::GetTempFileDir() + name; }
  // The time of a file as the question writes it (en-US).
  static std::string Time(const std::u16string& file) {
    SYSTEMTIME time{};
    std::u16string date;
    std::u16string clock;
    EXPECT_TRUE(platform::VariantTimeToSystemTime(groundwork::FileGetTime(file), &time));
    platform::GetDateFormat(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date);
    platform::GetTimeFormat(LOCALE_USER_DEFAULT, 0, &time, nullptr, clock);
    return U8(date + u" " + clock);
  }
  static constexpr char16_t kProgram[] = u"/opt/lumivane/lv";
};

TEST_F(TraditionalStartupTest, AProjectPathOpensThatProjectAndAddsItToTheRecentFiles) {
  const std::u16string path = U(Project("My Plan.lvp"));
  Start({kProgram, path});
  EXPECT_EQ(std::u16string(service->GetProjectFile()), path);
  EXPECT_EQ(ViewModel().GetStartupState(), ssFileOpened);
  EXPECT_EQ(window.RecentFiles().front().second, path);
  EXPECT_EQ(window.Calls().back(), "NotifyProjectInfoChanged(My Plan.lvp|writable)");
  // The list as python reads it from the settings file.
  const std::string stored = test::RunPythonOn(
      "import sys, xml.etree.ElementTree as E\n"
      "k = E.parse(sys.argv[1]).getroot().find(\"Key[@name='General']/Key[@name='RecentFiles']\")\n"
      "print(k.find(\"Item[@name='Count']\").text, k.find(\"Item[@name='MRU0']\").text)",
      lvtest::Scratch("settings.xml"));
  if (!stored.empty()) {
    EXPECT_EQ(stored, "1 " + U8(path) + "\n");
  }
  // Lower case is not the switch: the file opens as a plain project.
  const std::u16string other = U(Project("Other.lvp"));
  Start({kProgram, u"-recoverdocument", other});
  EXPECT_EQ(std::u16string(service->GetProjectFile()), other);
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
}

// A project's file is the only file read once the user is named: no blank project is
// opened and closed before it. On the first start the blank project still opens first and
// asks the user's name (the service's own settings here name nobody, so its blank project
// always asks), and a tool's file goes into a blank project, which opens first too.
TEST_F(TraditionalStartupTest, AProjectFileOpensAloneOnceTheUserIsNamed) {
  const std::u16string project = U(Project("Alone.lvp"));
  const std::u16string tool = U(ToolTemplate("Survey.lvt", u"Survey"));
  const struct {
    const char16_t* user;
    std::u16string file;
    std::size_t opened;  // the blank project's template, then the file
  } cases[] = {{u"Ann Lee", project, 1}, {u"", project, 2}, {u"Ann Lee", tool, 2}};
  for (const auto& c : cases) {
    window.Settings().SetString(u"\\User", u"Name", c.user);
    service->opened.clear();
    ui.namesAsked = 0;
    views.calls.clear();
    Start({kProgram, c.file});
    ASSERT_EQ(service->opened.size(), c.opened) << U8(c.file) << " " << U8(c.user);
    EXPECT_EQ(service->opened.back(), c.file);
    ASSERT_NE(service->GetProjectDoc(), nullptr);
    if (c.file == project) {
      EXPECT_EQ(ui.namesAsked, *c.user ? 0 : 1) << U8(c.user);
      EXPECT_EQ(std::u16string(service->GetProjectFile()), project);
    } else {
      EXPECT_EQ(std::u16string(service->GetProjectFile()), u"");
      EXPECT_NE(std::find(views.calls.begin(), views.calls.end(), "show Survey"), views.calls.end());
    }
    service->CloseProject();
  }
  window.Settings().SetString(u"\\User", u"Name", u"");
}

TEST_F(TraditionalStartupTest, AFileThatFailsToOpenShowsItsMessageAndLeavesTheBlankProject) {
  const std::string bad = Fresh("Broken.lvp");
  ASSERT_TRUE(platform::WriteFileAtomically(bad, "not a package"));
  Start({kProgram, U(bad)});
  EXPECT_EQ(ViewModel().GetStartupState(), ssFileOpened);
  ASSERT_NE(service->GetProjectDoc(), nullptr);
  EXPECT_EQ(std::u16string(service->GetProjectFile()), u"");
  EXPECT_EQ(window.Calls().back().rfind("ShowMessage(Error|", 0), 0u);
}

TEST_F(TraditionalStartupTest, WithoutAUsableFileTheMostRecentProjectOrABlankOneOpens) {
  const std::u16string recent = U(Project("Recent.lvp"));
  ViewModel().OpenFile(recent);
  service->CloseProject();
  const std::u16string missing = U(lvtest::Scratch("gone.lvp"));
  Start({kProgram, missing});
  EXPECT_EQ(std::u16string(service->GetProjectFile()), u"");  // blank: the setting is off
  EXPECT_NE(service->GetProjectDoc(), nullptr);
  service->CloseProject();

  window.Settings().SetBool(u"General\\Display", u"OpenMostRecent", true);
  for (const std::vector<std::u16string>& line : {std::vector<std::u16string>{kProgram, missing},
                                                  {kProgram},
                                                  {kProgram, recent, u"extra"},
                                                  {kProgram, u"-EditDocument", u"http://127.0.0.1:9/Plan.lvp"}}) {
    Start(line);
    EXPECT_EQ(std::u16string(service->GetProjectFile()), recent) << U8(JoinCommandLine(line));
    EXPECT_EQ(ViewModel().GetStartupState(), ssNothingOpened);
    service->CloseProject();
  }
}

// A file named on the command line that cannot be opened is said so before the blank
// project opens: one that is not there (also a dangling link), and one whose name is no
// UTF-8 text, which no path the program builds can name again.
TEST_F(TraditionalStartupTest, ANamedFileThatCannotBeOpenedIsSaidSo) {
  const std::string folder = lvtest::FreshFolder("named/");
  ASSERT_EQ(::symlink((folder + "gone.lvp").c_str(), (folder + "Link.lvp").c_str()), 0);
  lvtest::WriteAll(folder + "Plan\xff.lvp", "");
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {folder + "missing.lvp", "Lumivane cannot find the file '" + test::Quoted(folder + "missing.lvp") + "'."},
      {folder + "Link.lvp", "Lumivane cannot find the file '" + test::Quoted(folder + "Link.lvp") + "'."},
      {folder + "Plan\xff.lvp", "The name of the file '" + test::Quoted(folder + "Plan\xEF\xBF\xBD.lvp") +
                                    "' is not valid text (UTF-8), so Lumivane cannot open it. "
                                    "Rename the file, then open it again."},
  };
  for (const auto& c : cases) {
    window.ClearCalls();
    Start({kProgram, U(c.path)});
    EXPECT_EQ(window.Calls(), std::vector<std::string>{"ShowMessage(Error|" + c.message + "|0)"}) << c.path;
    EXPECT_NE(service->GetProjectDoc(), nullptr);
    EXPECT_EQ(std::u16string(service->GetProjectFile()), u"");
    service->CloseProject();
  }
}

TEST_F(TraditionalStartupTest, ASharePointDocumentOpensOverABlankProjectWhenItsAddressAnswers) {
  lvtest::HttpTestServer server;
  server.SetHandler([](const lvtest::HttpTestServer::Request&) { return lvtest::HttpTestServer::Reply::Status(404); });
  const std::u16string url = U(server.Url("/sites/qi/Docs/Plan.lvp"));
  // Without the server's version only the blank project opens.
  Start({kProgram, url, u"-EditDocument", u""});
  EXPECT_EQ(ViewModel().GetStartupState(), ssNothingOpened);
  ASSERT_NE(service->GetProjectDoc(), nullptr);
  EXPECT_TRUE(window.Calls().empty());
  service->CloseProject();

  // A document the library does not give: the blank project stays; a download that
  // brought nothing is the project service's to report, and its code has no text.
  const std::size_t asked = server.RequestCount();
  Start({kProgram, url, u"-EditDocument", u"14.0.0.4762"});
  EXPECT_GT(server.RequestCount(), asked);
  EXPECT_EQ(ViewModel().GetStartupState(), ssFileOpened);
  ASSERT_NE(service->GetProjectDoc(), nullptr);
  EXPECT_EQ(std::u16string(service->GetProjectFile()), u"");
  EXPECT_TRUE(window.Calls().empty());
  EXPECT_NE(std::find(views.calls.begin(), views.calls.end(), "status Opening Project '" + test::Quoted(U8(url)) + "'"),
            views.calls.end());
}

TEST_F(TraditionalStartupTest, ARecoveryCopyOpensChangedAndReadOnlyAndSkipsTheRecoveryOffer) {
  const std::u16string copy = U(Project("as77_1.lvp"));
  const std::string recovered = lvtest::ReadAll(RecoveryFile(u"as77.lvp"));
  RecoveryFile(u"as100.lvp");
  Start({kProgram, u"-RecoverDocument", copy});
  EXPECT_EQ(ViewModel().GetStartupState(), ssRecoveryOpened);
  EXPECT_EQ(std::u16string(service->GetProjectFile()), copy);
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
  EXPECT_EQ(window.RecentFiles().size(), 0u);
  EXPECT_EQ(window.Calls(), (std::vector<std::string>{"NotifyProjectInfoChanged(as77_1.lvp|read-only)"}));
  window.ClearCalls();
  ViewModel().GetStartupCommand()->Execute(nullptr);
  EXPECT_TRUE(window.Calls().empty());  // no question
  EXPECT_TRUE(groundwork::FileExists(RecoveryFolder() + u"as100.lvp"));
  // The recovery file the copy was made of is this process's own now.
  EXPECT_FALSE(groundwork::FileExists(RecoveryFolder() + u"as77.lvp"));
  EXPECT_EQ(lvtest::ReadAll(RecoveryFolder() + u"as4242.lvp"), recovered);
}

TEST_F(TraditionalStartupTest, OpenedRecoveryFilesOpenHereAndInANewInstance) {
  const std::u16string first = RecoveryFile(u"as100.lvp");
  const std::u16string second = RecoveryFile(u"as300.lvp");
  RecoveryFile(u"as200.lvp");
  checker.running = {200};
  Start({kProgram});
  service->CloseProject();
  window.ClearCalls();
  const std::string firstTime = Time(first);
  const std::string secondTime = Time(second);
  window.Script({"ShowRecoverFileMessage", daOk});
  ViewModel().GetStartupCommand()->Execute(nullptr);
  EXPECT_EQ(window.Calls(),
            (std::vector<std::string>{
                "ShowRecoverFileMessage(Lumivane|Lumivane was not shut down properly, would you like to open the "
                "recovery file(s)?  \n\rIf you click \"Delete\", the recovery file(s) will be deleted.\n\nA "
                "project of unknown name, copied " +
                    firstTime + "\nA project of unknown name, copied " + secondTime + ")",
                "NotifyProjectInfoChanged(as100.lvp|read-only)",
                "OpenRecoveryFile(/opt/lumivane/lv|" + U8(Temporary(u"as300.lvp")) + ")"}));
  EXPECT_EQ(std::u16string(service->GetProjectFile()), Temporary(u"as100.lvp"));
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
  // The recovery file opened here is this process's own until the project closes: another
  // crash before then still leaves it for the next start; the other stays for the new
  // instance, which takes it over in turn.
  EXPECT_FALSE(groundwork::FileExists(first));
  const std::u16string own = RecoveryFolder() + u"as4242.lvp";
  EXPECT_EQ(lvtest::ReadAll(own), lvtest::ReadAll(Temporary(u"as100.lvp")));
  EXPECT_TRUE(groundwork::FileExists(second));
  EXPECT_TRUE(groundwork::FileExists(RecoveryFolder() + u"as200.lvp"));  // its process runs
  EXPECT_TRUE(groundwork::IsFileReadOnly(Temporary(u"as100.lvp")));
  EXPECT_TRUE(groundwork::IsFileReadOnly(Temporary(u"as300.lvp")));
  test::ExpectSoundPackage(U8(Temporary(u"as300.lvp")));
  CCloseProjectCommandArgs close;
  ViewModel().GetCloseProjectCommand()->Execute(&close);
  EXPECT_FALSE(groundwork::FileExists(own)) << "closing the recovered project lets it go";
}

// The question names each project, its file and the time of its copy; the recovered project
// shows its own file's name and saves back to that file, after the dialog's replace question.
TEST_F(TraditionalStartupTest, TheQuestionNamesEachProjectAndTheCopySavesBackToItsOwnFile) {
  const std::u16string plan = U(Project("Plan.lvp"));
  ASSERT_EQ(ViewModel().OpenFile(plan), vmcSuccess);
  service->GetProjectDoc()->SetName(u"Warehouse Plan");
  ViewModel().GetAutoSaveCommand()->Execute(nullptr);  // as4242.lvp, then the program dies
  const std::u16string recovery = RecoveryFolder() + u"as4242.lvp";
  service->CloseProject();
  // A crafted name can neither turn the words after it (an unclosed right-to-left
  // override, an isolate's end) nor make lines of its own (a line feed, a separator).
  const std::u16string draft = RecoveryFile(u"as5000.lvp");
  ASSERT_TRUE(CTraditionalRecoveryFileLocator::WriteOrigin(
      draft, SRecoveryOrigin{u"", u"Draft\u202e\u2069\n\"Fake\" (/f.lvp)\u2028\u0007\u0085\u2066"}));
  groundwork::FileSetTime(recovery, 45000.5);  // 3/15/2023 noon
  groundwork::FileSetTime(draft, 45001.25);
  const std::string before = lvtest::ReadAll(U8(plan));

  window.ClearCalls();
  window.Script({"ShowRecoverFileMessage", daOk});
  ViewModel().GetStartupCommand()->Execute(nullptr);
  ASSERT_GE(window.Calls().size(), 2u);
  // The times as the user's locale writes them (the binary also runs under de-DE).
  const char* locale = std::getenv("LV_LOCALE");
  const bool german = locale && std::string(locale) == "de-DE";
  const std::string noon = german ? "15.03.2023 12:00:00" : "3/15/2023 12:00:00 PM";
  const std::string morning = german ? "16.03.2023 06:00:00" : "3/16/2023 6:00:00 AM";
  // Each name and path is isolated: first strong isolate (E2 81 A8) to pop directional
  // isolate (E2 81 A9).
  const std::string fsi = "\xE2\x81\xA8", pdi = "\xE2\x81\xA9", bad = "\xEF\xBF\xBD";
  EXPECT_EQ(window.Calls()[0],
            "ShowRecoverFileMessage(Lumivane|Lumivane was not shut down properly, would you like to open the "
            "recovery file(s)?  \n\rIf you click \"Delete\", the recovery file(s) will be deleted.\n\n\"" +
                fsi + "Warehouse Plan" + pdi + "\" (" + fsi + U8(plan) + pdi + "), copied " + noon + "\n\"" + fsi +
                "Draft" + bad + bad + bad + "\"Fake\" (/f.lvp)" + bad + bad + bad + bad + pdi +
                "\" (never saved), copied " + morning + ")");
  EXPECT_EQ(window.Calls()[1], "NotifyProjectInfoChanged(Plan.lvp|read-only)");
  EXPECT_EQ(std::u16string(service->GetProjectFile()), Temporary(u"as4242.lvp"));
  EXPECT_EQ(lvtest::ReadAll(U8(plan)), before) << "nothing is written over the file before the user saves";

  // Save proposes the project's own file; the dialog's replace question is the user's.
  window.ClearCalls();
  window.Script({"GetSaveFileName", sfkProject, true, plan});
  CSaveCommandArgs save(ESaveKind::kSave);
  ViewModel().GetSaveCommand()->Execute(&save);
  EXPECT_TRUE(save.GetSaved());
  ASSERT_FALSE(window.Calls().empty());
  EXPECT_NE(window.Calls()[0].find("|" + U8(plan) + ")"), std::string::npos) << window.Calls()[0];
  EXPECT_EQ(std::u16string(service->GetProjectFile()), plan);
  EXPECT_FALSE(service->GetReadOnly());
  EXPECT_EQ(window.Calls().back(), "NotifyProjectInfoChanged(Plan.lvp|writable)");
  service->CloseProject();
  CDocument* reopened = nullptr;
  ASSERT_EQ(service->OpenFile(plan.c_str(), &reopened), ocRead);
  EXPECT_EQ(std::u16string(service->GetProjectDoc()->GetName()), u"Warehouse Plan");
}

TEST_F(TraditionalStartupTest, AfterAFileFromTheCommandLineEveryCopyGoesToANewInstance) {
  RecoveryFile(u"as100.lvp");
  Start({kProgram, U(Project("Plan.lvp"))});
  window.ClearCalls();
  window.Script({"ShowRecoverFileMessage", daOk});
  ViewModel().GetStartupCommand()->Execute(nullptr);
  EXPECT_EQ(window.Calls().back(), "OpenRecoveryFile(/opt/lumivane/lv|" + U8(Temporary(u"as100.lvp")) + ")");
  EXPECT_NE(std::u16string(service->GetProjectFile()), Temporary(u"as100.lvp"));
}

TEST_F(TraditionalStartupTest, OnlyTheDeleteButtonDeletesTheRecoveryFiles) {
  const std::u16string first = RecoveryFile(u"as100.lvp");
  const std::u16string second = RecoveryFile(u"as300.lvp");
  // Closed without an answer: everything stays for the next start.
  window.Script({"ShowRecoverFileMessage", 0});
  ViewModel().GetStartupCommand()->Execute(nullptr);
  EXPECT_TRUE(groundwork::FileExists(first));
  EXPECT_TRUE(groundwork::FileExists(second));
  EXPECT_FALSE(groundwork::FileExists(Temporary(u"as100.lvp")));

  window.ClearCalls();
  window.Script({"ShowRecoverFileMessage", daCancel});
  ViewModel().GetStartupCommand()->Execute(nullptr);
  EXPECT_FALSE(groundwork::FileExists(first));
  EXPECT_FALSE(groundwork::FileExists(second));
  EXPECT_EQ(window.Calls().size(), 1u);
  EXPECT_FALSE(service->GetProjectDoc());
  // Nothing left: no question.
  window.ClearCalls();
  ViewModel().GetStartupCommand()->Execute(nullptr);
  EXPECT_TRUE(window.Calls().empty());
}

TEST_F(TraditionalStartupTest, ACopyGoesUnderTheNextFreeNameAndStaysWhenNoNameIsFree) {
  const std::u16string file = RecoveryFile(u"as100.lvp");
  ASSERT_TRUE(CTraditionalProjectServiceProxy::WriteDataToFile("old", Temporary(u"as100.lvp")));
  groundwork::SetFileReadOnly(Temporary(u"as100.lvp"));
  window.Script({"ShowRecoverFileMessage", daOk});
  ViewModel().GetStartupCommand()->Execute(nullptr);
  EXPECT_EQ(std::u16string(service->GetProjectFile()), Temporary(u"as100_1.lvp"));
  EXPECT_FALSE(groundwork::FileExists(file));
  // Taken over under this process's name, which the view model's close deletes.
  EXPECT_TRUE(groundwork::DeleteFile(RecoveryFolder() + u"as4242.lvp"));
  service->CloseProject();

  // Every one of the names taken by a read-only copy: the file stays for the next start.
  const std::u16string stuck = RecoveryFile(u"as500.lvp");
  for (int attempt = 0; attempt < kMaxRecoveryCopyAttempts; ++attempt) {
    const std::u16string name =
        attempt == 0 ? u"as500.lvp" : u"as500_" + platform::FromUtf8(std::to_string(attempt)) + u".lvp";
    ASSERT_TRUE(CTraditionalProjectServiceProxy::WriteDataToFile("old", Temporary(name)));
    groundwork::SetFileReadOnly(Temporary(name));
  }
  window.ClearCalls();
  window.Script({"ShowRecoverFileMessage", daOk});
  ViewModel().GetStartupCommand()->Execute(nullptr);
  EXPECT_TRUE(groundwork::FileExists(stuck));
  EXPECT_EQ(window.Calls().size(), 1u);  // the question only: nothing to open
  EXPECT_FALSE(service->GetProjectDoc());
}

}  // namespace
}  // namespace presenters
