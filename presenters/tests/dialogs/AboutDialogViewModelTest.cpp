// The about box's view models of both editions, driven through a recording about box.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>
#include <thread>

#include "platform/base/Process.h"
#include "platform/base/Utf.h"
#include "presenters/dialogs/ApplicationDialogFactory.h"
#include "presenters/tests/dialogs/DialogTestSupport.h"
#include "testkit/TestFiles.h"
#include "testkit/TestLocale.h"

namespace presenters {
namespace {

using test::AboutCollaborators;
using test::FakeMainWindow;
using test::U8;

// Records every call; the texts it was given are kept whole.
struct RecordingAboutBox : IAboutDialogView {
  // The comma runs Note before the assignment. The call list gets only the name, so order checks
  // stay short, while the whole text goes to its own field, where a later call replaces it.
  void SetCreditsText(const char16_t* text) override { Note("SetCreditsText"), credits = text; }
  void SetCreditsCaret(int position) override { Note("SetCreditsCaret(" + std::to_string(position) + ")"); }
  void ScrollCreditsToCaret() override { Note("ScrollCreditsToCaret"); }
  void SetModulesText(const char16_t* text) override { Note("SetModulesText"), modules = text; }
  void SetModulesCaret(int position) override { Note("SetModulesCaret(" + std::to_string(position) + ")"); }
  void ScrollModulesToCaret() override { Note("ScrollModulesToCaret"); }
  void ShowServerEditionImage() override { Note("ShowServerEditionImage"); }
  void ShowDesktopEditionImage() override { Note("ShowDesktopEditionImage"); }
  void SetCaption(const char16_t* caption) override { Note("SetCaption(" + U8(caption) + ")"); }
  // std::to_string writes six decimals, so 0.8 becomes "0.800000" and the first three characters,
  // "0.8", are kept. This cuts rather than rounds: 0.79 would be noted as 0.7.
  void ScaleFonts(double factor) override { Note("ScaleFonts(" + std::to_string(factor).substr(0, 3) + ")"); }
  void ShowSystemInfoButton(bool show) override { Note(show ? "ShowSystemInfoButton(1)" : "ShowSystemInfoButton(0)"); }
  void Note(const std::string& call) { calls.push_back(call); }
  std::vector<std::string> calls;
  std::u16string credits, modules;
};

class AboutDialogTest : public ::testing::Test {
 protected:
  // The factory hands over a raw pointer that the caller must delete, so it goes straight into a
  // unique_ptr. EXPECT_NE does not stop the test: after a failed cast the result is empty, and the
  // tests use it without checking again.
  std::unique_ptr<IAboutDialogViewModel> Create(IDialogFactory& factory) {
    IGenericDialogViewModel* created = factory.CreateDialogViewModel(kAboutDialogId);
    auto* about = dynamic_cast<IAboutDialogViewModel*>(created);
    EXPECT_NE(about, nullptr);
    return std::unique_ptr<IAboutDialogViewModel>(about);
  }

  FakeMainWindow window{"about/settings.xml"};  // the user's settings, with the user's name
  // The window has to be declared before these members: the collaborators register pointers to
  // their own fields with it, and both factories take its address. Because the window holds
  // pointers, a test can change the registry values or the screen through this member after the
  // window has been set up.
  AboutCollaborators collaborators{window};
  CTraditionalApplicationDialogFactory desktop{&window};
  CTessarinApplicationDialogFactory server{&window};
};

TEST_F(AboutDialogTest, InitializeFillsTheBoxInOrderForEachEdition) {
  const std::string systemInfo = lvtest::FreshPath("msinfo/msinfo32");
  // An empty file is enough here, since the button depends on the path existing and the recording
  // starter only notes the path without running it.
  lvtest::WriteAll(systemInfo, "");
  collaborators.registry.values["SOFTWARE\\Microsoft\\Shared Tools\\MSInfo|Path"] = platform::FromUtf8(systemInfo);
  // 120 pixels per inch against the usual 96 gives 96 / 120 = 0.8, the factor expected in the last
  // call below.
  collaborators.screen.pixelsPerInch = 120;
  const struct {
    IDialogFactory* factory;
    std::string caption, image;
  } cases[] = {{&desktop, "About Lumivane", "ShowDesktopEditionImage"},
               {&server, "About Tessarin Tools", "ShowServerEditionImage"}};
  for (const auto& c : cases) {
    auto about = Create(*c.factory);
    EXPECT_FALSE(about->IsHelpAvailable());
    RecordingAboutBox box;
    about->Initialize(&box);
    // The whole list is compared, so a missing, extra or reordered call fails. Each text is set
    // before its caret, and the caret goes to 0 before the scroll, which leaves both texts showing
    // their beginning.
    EXPECT_EQ(box.calls, (std::vector<std::string>{"SetCaption(" + c.caption + ")", "ShowSystemInfoButton(1)", c.image,
                                                   "SetCreditsText", "SetCreditsCaret(0)", "ScrollCreditsToCaret",
                                                   "SetModulesText", "SetModulesCaret(0)", "ScrollModulesToCaret",
                                                   "ScaleFonts(0.8)"}));
    // The marker stands in the credits template and has to be replaced before the text reaches the
    // box.
    EXPECT_EQ(box.credits.find(u"<--other-->"), std::u16string::npos);
    EXPECT_NE(box.credits.find(u"Corvanta"), std::u16string::npos);
    about->ShowSystemInformation();
  }
  // The path appears twice because each edition's view model started the program once, with the
  // path read from the registry unchanged.
  EXPECT_EQ(collaborators.systemInfo.started, (std::vector<std::string>{systemInfo, systemInfo}));
  // The first registry read asks for the 32-bit view, which on 64-bit Windows is kept apart from
  // the 64-bit one.
  EXPECT_EQ(collaborators.registry.access.front(), KEY_WOW64_32KEY);
}

TEST_F(AboutDialogTest, TheSystemInfoButtonIsHiddenWithoutAnExistingProgram) {
  // One path is what the registry gives for a missing value, the other names a file that does not
  // exist; in both cases the button is hidden rather than left to fail when pressed.
  for (const char* path : {"", "/no/such/msinfo32"}) {
    collaborators.registry.values["SOFTWARE\\Microsoft\\Shared Tools\\MSInfo|Path"] = platform::FromUtf8(path);
    auto about = Create(desktop);
    RecordingAboutBox box;
    about->Initialize(&box);
    // Index 1 is the call straight after SetCaption, so this relies on the order fixed by the test
    // for Initialize.
    EXPECT_EQ(box.calls[1], "ShowSystemInfoButton(0)") << path;
  }
}

TEST_F(AboutDialogTest, ContactAndProductsSwitchTheLowerTextWithTheCaretAtTheStart) {
  auto about = Create(server);
  about->ShowContactInformation();  // no box yet: nothing happens
  RecordingAboutBox box;
  about->Initialize(&box);
  const std::u16string products = box.modules;
  // Dropping the calls made by Initialize leaves only the two switches in the list. The comparison
  // at the end then also shows that switching leaves the credits, the caption and the fonts alone.
  box.calls.clear();
  about->ShowContactInformation();
  EXPECT_NE(box.modules.find(u"Technical Support"), std::u16string::npos);
  about->ShowInstalledProducts();
  EXPECT_EQ(box.modules, products);
  EXPECT_EQ(box.calls, (std::vector<std::string>{"SetModulesText", "SetModulesCaret(0)", "ScrollModulesToCaret",
                                                 "SetModulesText", "SetModulesCaret(0)", "ScrollModulesToCaret"}));
}

TEST_F(AboutDialogTest, ProductsAreBuiltOnceFromTheTemplate) {
  collaborators.registry.values["SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion|RegisteredOwner"] = u"Ann Lee";
  collaborators.registry.values["SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion|RegisteredOrganization"] = u"Acme";
  auto about = Create(desktop);
  RecordingAboutBox box;
  about->Initialize(&box);
  // In the text itself this is a backslash, "par" and a line feed, the RTF paragraph mark, so the
  // owner and the organization stand in paragraphs that follow each other.
  EXPECT_NE(box.modules.find(u"Ann Lee\\par\nAcme"), std::u16string::npos) << U8(box.modules);
  EXPECT_NE(box.modules.find(u"Lumivane 7.2.0\\par\n"), std::u16string::npos) << "the product by its name";
  // Looking for the opening of a marker alone catches a placeholder of whatever name that was left
  // unfilled.
  EXPECT_EQ(box.modules.find(u"<--"), std::u16string::npos);

  // The same view model has to keep the text of its first Initialize, so the new owner must not
  // show in the second box. A newly created view model does read the registry again.
  collaborators.registry.values["SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion|RegisteredOwner"] = u"Bob";
  RecordingAboutBox again;
  about->Initialize(&again);
  EXPECT_EQ(again.modules, box.modules);
}

// Where the system records no owner and the installation no version, the box is licensed
// to the program's user and shows the version the program was built as.
TEST_F(AboutDialogTest, WithoutRecordedOwnerOrVersionTheUserAndTheProgramsVersionShow) {
  struct NoVersion : IApplicationSettings {
    const char16_t* GetApplicationVersion() override { return u""; }
  } none;
  // This takes the place of the fixture's 7.2.0 settings. It has to come before Create, because
  // the collaborators are looked up while the view model is being constructed.
  window.Provide(IID_IApplicationSettings, static_cast<IApplicationSettings*>(&none));
  window.Settings().SetString(u"\\User", u"Name", u"Ann Lee");
  auto about = Create(desktop);
  RecordingAboutBox box;
  about->Initialize(&box);
  EXPECT_NE(box.modules.find(u"Ann Lee\\par\n"), std::u16string::npos) << U8(box.modules);
  const std::string text = U8(box.modules);
  // Four numbers are required before the paragraph mark, so the three-part 7.2.0 of the fixture
  // could not satisfy the pattern.
  EXPECT_TRUE(std::regex_search(text, std::regex(R"(\b\d+\.\d+\.\d+\.\d+\\par\n)"))) << text;
  // A recorded owner comes first.
  collaborators.registry.values["SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion|RegisteredOwner"] = u"Bob";
  RecordingAboutBox again;
  // A new view model is needed, since the first one keeps its text. The temporary lives only to
  // the end of this statement, which is enough because the box has copied the texts.
  Create(desktop)->Initialize(&again);
  EXPECT_NE(again.modules.find(u"Bob\\par\n"), std::u16string::npos) << U8(again.modules);
}

// The date is that of the running program's own file, wherever the program was started
// from: a file of the edition's program name in the current directory plays no part.
TEST_F(AboutDialogTest, TheDateIsThatOfTheRunningProgramNotOfAFileInTheCurrentDirectory) {
  const std::string folder = lvtest::FreshFolder("elsewhere");
  for (const char* name : {"lv.exe", "Tessarin.exe"}) lvtest::WriteAll(folder + name, "x");
  const std::filesystem::path previous = std::filesystem::current_path();
  // From here on a lookup by bare program name would find the decoys written above.
  std::filesystem::current_path(folder);
  // The decoys are dated 400 days back, which sets them apart from a recently built program. The
  // time is computed once, before either file is changed, so both get the same one.
  const auto decoy = std::filesystem::last_write_time(folder + "lv.exe") - std::chrono::hours(24 * 400);
  for (const char* name : {"lv.exe", "Tessarin.exe"}) std::filesystem::last_write_time(folder + name, decoy);

  const std::u16string expected = ShortFileDate(platform::FromUtf8(platform::ExecutablePath()));
  // An empty date would make the search below match on the version alone, and the test would prove
  // nothing.
  ASSERT_FALSE(expected.empty());
  for (IDialogFactory* factory : {static_cast<IDialogFactory*>(&desktop), static_cast<IDialogFactory*>(&server)}) {
    auto about = Create(*factory);
    RecordingAboutBox box;
    about->Initialize(&box);
    // The date has to begin the paragraph right after the version, so a date elsewhere in the text
    // does not count.
    EXPECT_NE(box.modules.find(u"7.2.0\\par\n" + expected), std::u16string::npos) << U8(box.modules);
  }
  // The current directory belongs to the whole process, so it is put back for the tests that run
  // after this one.
  std::filesystem::current_path(previous);
  EXPECT_EQ(ShortFileDate(u"/no/such/program"), u"");
}

// unrtf reads the text as RTF and shows the version, the program's date in the user
// locale's short form (as python3 writes it) and the owner line.
TEST_F(AboutDialogTest, TheProductsTextReadsAsRtfWithTheLocaleShortDate) {
  if (!lvtest::RequireTool("unrtf") || !lvtest::RequireTool("python3")) return;
  const char* run = std::getenv("LV_LOCALE");
  // Only the exact value de-DE selects German; an unset variable or another value falls back to
  // en-US.
  const std::string tag = run && std::string(run) == "de-DE" ? "de-DE" : "en-US";
  // The locale has to be in force before Initialize, which builds the text and formats the date in
  // it.
  lvtest::ScopedUserLocale locale(tag);
  collaborators.registry.values["SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion|RegisteredOwner"] = u"Ann Lee";
  auto about = Create(server);
  RecordingAboutBox box;
  about->Initialize(&box);
  const std::string rtf = lvtest::FreshPath("about/products.rtf");
  lvtest::WriteAll(rtf, U8(box.modules));
  const std::string text = lvtest::RunTool("unrtf --text " + lvtest::ShellQuoted(rtf));
  // German pads day and month to two digits and American English does not: 5 March 2011 reads
  // 05.03.2011 in one and 3/5/2011 in the other.
  const std::string format =
      tag == "de-DE" ? "f'{t.tm_mday:02}.{t.tm_mon:02}.{t.tm_year}'" : "f'{t.tm_mon}/{t.tm_mday}/{t.tm_year}'";
  const std::string date = test::RunPythonOn(
      "import os, sys, time\n"
      "t = time.localtime(os.path.getmtime(sys.argv[1]))\n"
      "print(" +
          format + ")\n",
      platform::ExecutablePath());
  // Besides reporting a python failure, this guards the subtraction below, where a size of 0 would
  // wrap around.
  ASSERT_FALSE(date.empty());
  EXPECT_NE(text.find("7.2.0"), std::string::npos) << text;
  // The last character is the line feed that python's print adds.
  EXPECT_NE(text.find(date.substr(0, date.size() - 1)), std::string::npos) << text << " in " << tag;
  EXPECT_NE(text.find("Ann Lee"), std::string::npos) << text;
  EXPECT_NE(text.find("Products installed:"), std::string::npos) << text;
}

TEST_F(AboutDialogTest, AMissingCollaboratorStopsTheConstruction) {
  for (const GUID& iid :
       {IID_IApplicationSettings, IID_IDisplaySystemInfoCallback, IID_IScreenInfoProvider, IID_IWindowsRegistryProxy}) {
    FakeMainWindow bare;
    AboutCollaborators some(bare);
    // Everything is provided first and one interface is then taken away, so each round fails for
    // that interface alone. Registering the collaborators after Omit would bring it back.
    bare.Omit(iid);
    CTessarinApplicationDialogFactory factory(&bare);
    EXPECT_THROW(factory.CreateDialogViewModel(kAboutDialogId), std::runtime_error);
  }
}

// The real starter runs the program itself, without a shell.
TEST(DisplaySystemInfoCallbackTest, StartsTheProgramAtThePath) {
  const std::string script = lvtest::FreshPath("sysinfo/show");
  // The shell puts the path the script was started by into $0, so the marker file appears next to
  // the script and shows that this very path was run.
  lvtest::WriteAll(script, "#!/bin/sh\ntouch \"$0.ran\"\n");
  // Without the execute permission the script could not be started directly.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  CDisplaySystemInfoCallback().DisplaySystemInfo(platform::FromUtf8(script).c_str());
  // The started program runs on its own, so the marker may appear only after the call has
  // returned. The loop waits at most 500 times 10 ms, about five seconds, and ends as soon as the
  // file is there.
  for (int wait = 0; wait < 500 && !std::filesystem::exists(script + ".ran"); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(script + ".ran"));
}

}  // namespace
}  // namespace presenters
