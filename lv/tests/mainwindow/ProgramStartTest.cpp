// The program's start: the start-up mutex between copies, the command-line switch, the
// edition of the installation, the splash window's stay and the main window's start-up
// timer, which releases the mutex.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/ProgramEntry.h"
#include "lv/mainwindow/Splash.h"
#include "platform/base/NamedMutex.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/application/ConfigurationService.h"
#include "presenters/dialogs/SplashScreenViewModel.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/StepSleeper.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Counts the pauses; another holder lets the mutex go after `releaseAfter` of them.
class CCountingSleeper : public servicehub::CStepSleeper {
 public:
  CCountingSleeper(platform::NamedMutex* other, int releaseAfter) : m_other(other), m_releaseAfter(releaseAfter) {}
  // The count goes up before the comparison, so the first pause is number 1 and a `releaseAfter`
  // of 0 or less never matches. The mutex is let go inside the pause, so only a try made after
  // that pause can get it.
  bool Step(int milliseconds) override {
    EXPECT_EQ(milliseconds, 200);
    if (++steps == m_releaseAfter && m_other) m_other->Release();
    return true;
  }
  int steps = 0;

 private:
  platform::NamedMutex* m_other;
  int m_releaseAfter;
};

TEST(StartupMutex, WaitsForTheCopyThatIsStarting) {
  struct Row {
    int releaseAfter;  // 0: the other copy never lets go
    bool acquired;
    int steps;
  };
  // With -1 the mutex is free before the first try, so there is no pause. With 3 it comes free in
  // the third pause and the next try takes it. With 50 it comes free in the last pause, after
  // which no try succeeds, so the result is the same as for 0. Fifty pauses of 200 ms bound the
  // wait at 10 seconds.
  for (const Row& row : {Row{-1, true, 0}, Row{3, true, 3}, Row{50, false, 50}, Row{0, false, 50}}) {
    SCOPED_TRACE(row.releaseAfter);
    auto other = std::make_unique<platform::NamedMutex>("LV2 Startup");
    if (row.releaseAfter < 0) other->Release();
    CCountingSleeper sleeper(other.get(), row.releaseAfter);
    EXPECT_EQ(AcquireStartupMutex(&sleeper), row.acquired);
    EXPECT_EQ(HoldsStartupMutex(), row.acquired);
    EXPECT_EQ(sleeper.steps, row.steps);
    // Called after a failed try as well. The hold is shared by the whole program, and one left
    // over would spoil the next row, which makes a mutex of the same name.
    ReleaseStartupMutex();
    EXPECT_FALSE(HoldsStartupMutex());
  }
}

TEST(CommandLine, SwitchesAreFoundByEitherMarkInAnyCase) {
  struct Row {
    const char16_t* line;
    bool found;
  };
  // Quotes group an argument and are not part of it: a quoted switch counts, while a switch inside
  // a quoted file name does not. The whole word must match, so `-nosplashes` fails, and just one
  // mark is taken off, so `--nosplash` fails too.
  for (const Row& row :
       {Row{u"-nosplash", true}, Row{u"a.lvp /NoSplash", true}, Row{u"\"-NOSPLASH\" x", true}, Row{u"nosplash", false},
        Row{u"-nosplashes", false}, Row{u"\"a -nosplash.lvp\"", false}, Row{u"", false}, Row{u"--nosplash", false}}) {
    EXPECT_EQ(HasCommandLineSwitch(row.line, u"nosplash"), row.found) << platform::ToUtf8(row.line);
  }
}

TEST(Edition, ComesFromTheInstallationsIniFile) {
  struct Row {
    const char* content;
    presenters::ESKUType edition;
  };
  const std::string ini = lvtest::FreshPath("edition/lvan.ini");
  // The row without content has to come first, while the file does not exist yet; the later rows
  // overwrite the same file. A missing file or section gives the traditional edition, but a number
  // that is present and not known, such as 7, gives `skuUnknown`.
  for (const Row& row :
       {Row{nullptr, presenters::skuTraditional}, Row{"[Lumivane]\nEdition=0\n", presenters::skuTraditional},
        Row{"[Lumivane]\nEdition=1\n", presenters::skuTessarin}, Row{"[Lumivane]\nEdition=7\n", presenters::skuUnknown},
        Row{"[Other]\nEdition=1\n", presenters::skuTraditional}}) {
    if (row.content) lvtest::WriteAll(ini, row.content);
    EXPECT_EQ(ReadProgramEdition(platform::FromUtf8(ini)), row.edition) << (row.content ? row.content : "no file");
  }
}

// Counts the calls; gives the desktop edition's splash view model.
class CSplashConfiguration : public presenters::IConfigurationService {
 public:
  bool IsAvailable() override { return true; }
  void Initialize(presenters::ESKUType, presenters::IDependencyResolver*) override {}
  presenters::IApplicationViewModel* CreateApplicationViewModel() override { return nullptr; }
  presenters::IGenericDialogViewModel* CreateGenericDialogViewModel() override { return nullptr; }
  presenters::ISplashScreenViewModel* CreateSplashScreenViewModel(presenters::ESKUType) override {
    ++splashes;
    return new presenters::CTraditionalSplashScreenViewModel;
  }
  std::u16string GetSharedSettingsLocation(presenters::ESKUType) override { return {}; }
  std::u16string GetLocalSettingsLocation(presenters::ESKUType) override { return {}; }
  const char* GetAppIconResourceId(presenters::ESKUType) override { return ""; }
  std::u16string GetInitialMainWindowCaption(presenters::ESKUType) override { return {}; }
  // Zero shows that a window never asked for a splash, which a null `GetSplash` alone would not
  // prove.
  int splashes = 0;
};

class SplashTest : public VclTest {};

TEST_F(SplashTest, ShowsTheViewModelsChoiceAndStaysItsMinimumTime) {
  presenters::CTraditionalSplashScreenViewModel model;
  // No delete follows, because the splash is given to `Application` as its owner.
  auto* splash = new TSplash(Application, &model);
  splash->Show();
  EXPECT_TRUE(splash->imgSplash->Visible());
  EXPECT_FALSE(splash->imgTessarinSplash->Visible());
  EXPECT_EQ(splash->Width(), presenters::kSplashWidth);
  EXPECT_FALSE(splash->lblCopyright->Caption().empty());
  SaveScreenshot(*splash, "splash.png");

  // The minimum stay is 2000 ms: 500 pass here, and the 1499 and 1 below make up the rest. At 1999
  // ms the splash must still show, and at 2000 ms the timer closes it.
  Advance(500);
  splash->Close();  // 1500 ms left: deferred by exactly that
  ASSERT_TRUE(splash->Visible());
  EXPECT_TRUE(splash->tmrShutdown->Enabled());
  EXPECT_EQ(splash->tmrShutdown->Interval(), 1500u);
  Advance(1499);
  EXPECT_TRUE(splash->Visible());
  Advance(1);
  EXPECT_TRUE(splash->ForcedClose());
}

TEST_F(SplashTest, AClickOrALateCloseEndsItAtOnce) {
  presenters::CTraditionalSplashScreenViewModel model;
  auto* clicked = new TSplash(Application, &model);
  clicked->Show();
  // A click at 0 ms ends the splash although the whole minimum stay is left, so it must not go
  // through the deferral that `Close` uses.
  Click(*clicked->imgSplash);
  EXPECT_TRUE(clicked->ForcedClose());
  EXPECT_FALSE(clicked->tmrShutdown->Enabled());

  auto* late = new TSplash(Application, &model);
  late->Show();
  Advance(1900);  // 100 ms left: no deferral
  late->Close();
  EXPECT_FALSE(late->tmrShutdown->Enabled());
  // `ForcedClose` tells the ways of ending apart: a click or the timer running out sets it, a
  // plain `Close` that goes through does not.
  EXPECT_FALSE(late->ForcedClose());
}

class MainWindowStartTest : public VclTest {
 protected:
  // The service, command line, start time and mutex are shared by the whole program and outlive a
  // test's window, so they are put back here. This also runs after tests that set none of them, so
  // each call has to accept that there is nothing to undo.
  void TearDown() override {
    GetServiceBroker()->UnregisterService(servicehub::kConfigurationServiceGuid);
    SetProgramCommandLine(u"");
    SetProgramStartTime(std::nullopt);
    ReleaseStartupMutex();
    VclTest::TearDown();
  }
  // Call this before making the window, which asks for its splash while it is constructed. The
  // pointer returned serves to read the count.
  CSplashConfiguration* Register() {
    auto* configuration = new CServiceObject<CSplashConfiguration>();
    GetServiceBroker()->RegisterService(servicehub::kConfigurationServiceGuid, configuration);
    return configuration;
  }
};

TEST_F(MainWindowStartTest, TheSplashGoesWhenTheWindowShowsAndTheTimerReleasesTheMutex) {
  CSplashConfiguration* configuration = Register();
  ASSERT_TRUE(AcquireStartupMutex());
  TMainForm form(Application);
  EXPECT_EQ(configuration->splashes, 1);
  ASSERT_NE(form.GetSplash(), nullptr);
  form.Show();
  EXPECT_EQ(form.GetSplash(), nullptr);
  // No program start time is set and no time passes before the show, so the full 300 ms are still
  // to come. One step short of that the window must neither have started nor let the mutex go.
  Advance(299);
  EXPECT_FALSE(form.IsStarted());
  EXPECT_TRUE(HoldsStartupMutex());
  Advance(1);
  EXPECT_TRUE(form.IsStarted());
  EXPECT_FALSE(HoldsStartupMutex());
  EXPECT_FALSE(form.tmrInitApp->Enabled());
}

// The program's own start counts: what the window took to be made and shown is not waited
// for again, and a window that came late starts on the next step.
TEST_F(MainWindowStartTest, TheDelayCountsFromTheProgramsStart) {
  struct Row {
    std::uint32_t sinceStart;  // ms from the program's start to the show
    std::uint32_t left;        // ms from the show to the start
  };
  // The time left is 300 less the time since the start, but at least 1: 300 - 120 = 180, and both
  // 300 and 2000 give 1. Even a late window starts from its timer, not inside `Show`.
  for (const Row& row : {Row{120, 180}, Row{299, 1}, Row{300, 1}, Row{2000, 1}}) {
    SCOPED_TRACE(row.sinceStart);
    // Taken anew for each row, since the start in the row before released it.
    ASSERT_TRUE(AcquireStartupMutex());
    TMainForm form(Application);
    // Set before the clock moves, so that the `Advance` below is exactly the time between the
    // program's start and the show.
    SetProgramStartTime(TimerClock().Now());
    Advance(row.sinceStart);
    form.Show();
    if (row.left > 1) {
      Advance(row.left - 1);
      EXPECT_FALSE(form.IsStarted());
      EXPECT_TRUE(HoldsStartupMutex());
    }
    Advance(1);
    EXPECT_TRUE(form.IsStarted());
    EXPECT_FALSE(HoldsStartupMutex());
  }
}

TEST_F(MainWindowStartTest, NoSplashOnRequest) {
  // The service is registered so that a missing splash can be put down to the switch and not to a
  // missing configuration.
  CSplashConfiguration* configuration = Register();
  SetProgramCommandLine(u"/NOSPLASH Demo.lvp");
  TMainForm form(Application);
  EXPECT_EQ(form.GetSplash(), nullptr);
  EXPECT_EQ(configuration->splashes, 0);
}

TEST_F(MainWindowStartTest, TheStartWaitsWhileBusy) {
  TMainForm form(Application);
  form.Show();
  {
    // The block bounds the helper's life. The 300 ms inside it would otherwise be enough to start
    // the window.
    CBusyHelper busy;
    Advance(300);
    EXPECT_FALSE(form.IsStarted());
  }
  EXPECT_FALSE(form.tmrInitApp->Enabled());
}

}  // namespace
